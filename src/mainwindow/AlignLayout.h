#pragma once

#include "commands/FrameAlignment.h"

#include <vector>

#include <QLayout>

// The main window's frame: the bars stand at the edges in the order they were added and
// the document area takes the rest (ArrangeFrame). A top or bottom child is as high as
// its size hint, a left or right one as wide; unaligned children are left where their
// owner puts them. While suspended, nothing moves; resuming arranges once.
class TAlignLayout : public QLayout
{
    Q_OBJECT

public:
    explicit TAlignLayout(QWidget* parent = nullptr);
    ~TAlignLayout() override;

    void AddWidget(QWidget* widget, TFrameAlign align);
    TFrameAlign AlignOf(const QWidget* widget) const;
    void SetAlign(QWidget* widget, TFrameAlign align);
    // Puts the replacement in the place and alignment of the widget; the widget is no
    // longer laid out (its owner deletes it). False when the widget is not here.
    bool ReplaceWidget(QWidget* widget, QWidget* replacement);

    // Suspends arranging; pairs with Resume, which arranges when the last suspension ends.
    void Suspend();
    void Resume();
    bool IsSuspended() const { return m_suspended > 0; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct TEntry
    {
        QLayoutItem* Item { nullptr };
        TFrameAlign Align { TFrameAlign::Client };
    };

    void Arrange();

    std::vector<TEntry> m_entries;
    int m_suspended { 0 };
};
