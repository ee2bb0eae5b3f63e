#pragma once

#include <QDialog>
#include <QImage>

class QKeyEvent;
class QMouseEvent;
class QResizeEvent;
class TDoc;
class TScrollBar95;

// The enlarged preview of a document: a borderless window that fills the screen and shows
// the laid-out pages at their zoom, with both scroll bars. The keys scroll; Esc or a click
// closes it.
class TDocPreviewForm : public QDialog
{
    Q_OBJECT

public:
    // The document stays the caller's; it must be laid out.
    explicit TDocPreviewForm(TDoc& doc, QWidget* parent = nullptr);
    ~TDocPreviewForm() override;

    TScrollBar95& VertBar() const { return *m_vertBar; }
    TScrollBar95& HorzBar() const { return *m_horzBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TDoc& m_doc;
    TScrollBar95* m_vertBar { nullptr };
    TScrollBar95* m_horzBar { nullptr };
    QWidget* m_corner { nullptr };
    QImage m_paintBitmap;
};

// Shows the laid-out document modally in a TDocPreviewForm and frees the window
// afterwards.
void CreateDocPreviewForm(TDoc& doc);
