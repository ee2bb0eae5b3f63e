#pragma once

#include <string>

#include <QDialog>
#include <QImage>

class QScrollArea;
class TImageView;

// A picture in a window of its own. Sizeable, the window keeps the picture's proportions
// as far as a window can: the picture is drawn as large as the client area lets it with
// its proportions kept, and the caption shows the zoom. Not sizeable, the window fills the
// screen and shows the picture at its size in a scroll box. Esc or a click closes it.
class TImagePreviewForm : public QDialog
{
    Q_OBJECT

public:
    TImagePreviewForm(const QImage& picture, const std::string& fileName, bool sizeable,
                      QWidget* parent = nullptr);
    ~TImagePreviewForm() override;

    // The zoom the picture is shown at, percent.
    int Zoom() const;
    // The client size the sizeable window starts with (before it may be maximized) and
    // whether it opens maximized.
    QSize StartSize() const { return m_startSize; }
    bool StartsMaximized() const { return m_startMaximized; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateCaption();

    QImage m_picture;
    bool m_sizeable { true };
    TImageView* m_view { nullptr };
    QScrollArea* m_scrollBox { nullptr };
    QSize m_startSize;
    bool m_startMaximized { false };
};

// The client size a sizeable picture window takes for a picture on a screen area of the
// given size: the picture reduced to fit (never enlarged), at least 120 pixels wide.
QSize PicturePreviewClientSize(const QSize& picture, const QSize& available);

// Shows the picture modally and frees the window.
void ShowPicturePreviewWindow(const QImage& picture, const std::string& fileName, bool sizeable);
