#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// A small hint that stands at a place of the caller's choosing while the user drags (the
// page and heading hint of the vertical scroll bar's thumb). It never takes the focus
// and shows its text as plain text, word-wrapped, in the tooltip colours and a bold font.
class THintWindow : public QWidget
{
public:
    explicit THintWindow(QWidget* owner);

    // Shows the text with the hint's top-right corner at topRight (global pixels), at least
    // minWidth wide and at most maxWidth (half the screen); an empty text hides the hint.
    // Answers the width the hint took, so a drag can keep it from shrinking.
    int ShowText(const QString& text, QPoint topRight, int minWidth, int maxWidth);
    QString Text() const { return m_text; }
    // The font of hints shown over a widget of the font: the same, bold.
    static QFont HintFont(const QFont& base);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The room between the frame and the text.
    static constexpr int Margin = 4;

    QRect TextRect() const;

    QString m_text;
};
