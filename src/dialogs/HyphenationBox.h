#pragma once

#include "dialogs/HyphenationCore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

class QPainter;

// The word of the manual hyphenation dialog: drawn letter by letter in Arial 12 pt bold
// with a pixel between letters, the characters held by the limits on silver, red lines at
// the suggested breaks and blue marks at the chosen one, which a click moves.
class THyphenationBox : public QWidget
{
    Q_OBJECT

public:
    explicit THyphenationBox(QWidget* parent = nullptr);
    ~THyphenationBox() override;

    // The word as shown, its suggested breaks and limits; measures the gaps. No break is
    // chosen afterwards (NotChosenYet).
    void SetWord(const QString& word, std::vector<int32_t> breaks, int32_t rightLimit,
                 int32_t leftLimit);
    const THyphBoxCore& Core() const { return *m_core; }
    // New suggestions (after the user's list changed); the choice stays.
    void SetBreaks(std::vector<int32_t> breaks);
    // Chooses a break as a click would (kept within the limits; NoBreak allowed).
    void SetBreak(int32_t k);
    // Chooses the rightmost suggested break that fits, else NoBreak.
    void ChooseSuggested();
    // The box's own size: the word with room for the frame and marks.
    QSize sizeHint() const override;
    // The x of the middle of gap k (the pixel between two letters), for tests and clicks.
    int32_t GapX(int32_t k) const;

    // After every change of the choice.
    std::function<void(int32_t chosen)> OnBreakChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BreakChanged();
    void PaintMark(QPainter& painter, int32_t k) const;

    QString m_word;
    std::unique_ptr<THyphBoxCore> m_core;
};
