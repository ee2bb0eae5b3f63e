/*
 * Shows a picture in a modal window of its own. The constructor builds one of two layouts:
 * sizeable, where a TImageView fills the client area and draws the picture scaled to it, and the
 * start size comes from PicturePreviewClientSize; or frameless, where the view has the picture's
 * exact size inside a centred scroll area. The view draws from the form's own copy of the picture
 * and closes the form on a click. Each resize recomputes the zoom shown in the caption.
 * ShowPicturePreviewWindow applies the maximized start state before exec.
 */
#include "dialogs/ImagePreviewForm.h"

#include "foundation/MulDiv.h"
#include "platform/CurrentScreen.h"

#include <algorithm>
#include <cmath>

#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The border around the picture of the sizeable window, pixels.
constexpr int FrameExtra = 6;
// Smallest client width the sizeable window gets, and the fallback size for an empty picture.
constexpr int MinClientWidth = 120;
// Room kept free around the window on the screen, pixels.
constexpr int ScreenSpare = 50;

} // namespace

// The picture, drawn as large as the widget lets it with its proportions kept, centred;
// a click closes the window.
class TImageView : public QWidget
{
public:
    TImageView(const QImage& picture, QDialog& form, QWidget* parent)
        : QWidget(parent), m_picture(picture), m_form(form)
    {}

    QRect PictureRect() const
    {
        if (m_picture.isNull())
            return {};
        // QSize::scaled with KeepAspectRatio can enlarge as well as reduce, so the picture grows
        // with the window.
        const QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
        return { (width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                 size.height() };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(PictureRect(), m_picture);
    }
    void mousePressEvent(QMouseEvent*) override { m_form.close(); }

private:
    // Refers to the form's m_picture, which lives as long as the form; the view is the form's
    // child, or the child of the form's scroll area.
    const QImage& m_picture;
    QDialog& m_form;
};

QSize PicturePreviewClientSize(const QSize& picture, const QSize& available)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return { MinClientWidth, MinClientWidth };
    double ratio = 1.0;
    // Takes the larger of the two reduction ratios, so both sides fit. For a 2000x1000 picture in
    // 1000x800, height needs no reduction (ratio 1) and width gives 2, so the result is 1000+6 by
    // 500+6. A picture that already fits keeps ratio 1 and is never enlarged.
    if (picture.height() > available.height())
        ratio = static_cast<double>(picture.height()) / std::max(1, available.height());
    if (picture.width() > available.width())
        ratio =
            std::max(ratio, static_cast<double>(picture.width()) / std::max(1, available.width()));
    const int width = static_cast<int>(std::lround(picture.width() / ratio)) + FrameExtra;
    const int height = static_cast<int>(std::lround(picture.height() / ratio)) + FrameExtra;
    // Only the width has the 120 pixel floor; the height only has to be at least 1.
    return { std::max(MinClientWidth, width), std::max(1, height) };
}

TImagePreviewForm::TImagePreviewForm(const QImage& picture, const std::string& fileName,
                                     bool sizeable, QWidget* parent)
    : QDialog(parent), m_picture(picture), m_sizeable(sizeable)
{
    const QString name = QString::fromStdString(fileName);
    if (!name.isEmpty())
        setWindowIcon(QFileIconProvider().icon(QFileInfo(name)));
    auto* layout = new QVBoxLayout(this);
    const TScreenRect screen = CurrentScreen();
    if (sizeable) {
        setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowCloseButtonHint);
        layout->setContentsMargins(FrameExtra / 2, FrameExtra / 2, FrameExtra / 2, FrameExtra / 2);
        m_view = new TImageView(m_picture, *this, this);
        layout->addWidget(m_view);
        const QSize available(screen.Width - ScreenSpare, screen.Height - ScreenSpare);
        m_startSize = PicturePreviewClientSize(m_picture.size(), available);
        // A picture larger than the screen area on either side opens maximized instead of at the
        // reduced start size.
        m_startMaximized =
            m_picture.width() > available.width() || m_picture.height() > available.height();
        resize(m_startSize);
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        layout->setContentsMargins(0, 0, 0, 0);
        m_scrollBox = new QScrollArea(this);
        m_scrollBox->setAlignment(Qt::AlignCenter);
        m_view = new TImageView(m_picture, *this, m_scrollBox);
        m_view->setFixedSize(m_picture.size());
        m_scrollBox->setWidget(m_view);
        // Doubles the step of the arrow keys and the wheel on the vertical bar.
        m_scrollBox->verticalScrollBar()->setSingleStep(
            2 * m_scrollBox->verticalScrollBar()->singleStep());
        layout->addWidget(m_scrollBox);
        // The frameless window is always shown maximized, so it fills the screen.
        m_startMaximized = true;
    }
    // paintEvent fills the whole view with the Base colour itself.
    m_view->setAutoFillBackground(false);
    UpdateCaption();
}

TImagePreviewForm::~TImagePreviewForm() = default;

int TImagePreviewForm::Zoom() const
{
    if (m_picture.width() <= 0)
        return 100;
    // Sizeable: drawn width over picture width, for example 500 of 2000 gives 25. Frameless: the
    // picture is shown at its size, so the result is 100.
    return MulDiv(m_sizeable ? m_view->PictureRect().width() : m_picture.width(), 100,
                  m_picture.width());
}

void TImagePreviewForm::UpdateCaption()
{
    setWindowTitle(QStringLiteral("Preview (zoom: %1%)").arg(Zoom()));
}

void TImagePreviewForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    UpdateCaption();
}

void TImagePreviewForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The page keys jump straight to the top or bottom; this only applies to the frameless window,
    // the only one with a scroll box.
    if (m_scrollBox) {
        QScrollBar* bar = m_scrollBox->verticalScrollBar();
        switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_Home:
            bar->setValue(bar->minimum());
            return;
        case Qt::Key_PageDown:
        case Qt::Key_End:
            bar->setValue(bar->maximum());
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

void ShowPicturePreviewWindow(const QImage& picture, const std::string& fileName, bool sizeable)
{
    TImagePreviewForm form(picture, fileName, sizeable);
    // Set before exec, so the window opens already maximized.
    if (form.StartsMaximized())
        form.setWindowState(Qt::WindowMaximized);
    form.exec();
}
