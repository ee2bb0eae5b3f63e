/*
 * Shows a preview of a chosen file: either a picture (picture mode) or a document in one of the
 * modes the list offers (none, readable, page layout, properties). ShowFile is the entry point: it
 * calls LoadPicture or LoadDocument unless the same name is already loaded with an unchanged file
 * stamp, then UpdateView shows or hides the label, button, caption, scroll bar and paint box to
 * match m_valid. TPreviewPaintBox draws by calling back PaintPreview, which renders the loaded
 * document at the scroll bar's position or centres the picture. The mode lives either in a byte
 * handed to SetModeOption or in the global options, and a change made in the list stores it and
 * reloads the last name. m_busy keeps ShowFile from re-entering and keeps painting from running
 * while a load is under way.
 */
#include "dialogs/FilePreviewPanel.h"

#include "controls/ScrollBar95.h"
#include "dialogs/DocPreviewForm.h"
#include "dialogs/ImagePreviewForm.h"
#include "foundation/DisplayText.h"
#include "foundation/Links.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Margin, in pixels, around the list row and around the sunken frame.
constexpr int32_t PanelBorder = 6;
// Margin inside the frame's contents that PreviewRect leaves; the loaders size their output to
// that smaller rectangle.
constexpr int32_t FrameInset = 2;
// Room the readable preview leaves beside the text, pixels.
constexpr int32_t ReadableSpare = 20;
// Room the properties sheet leaves beside its text, subtracted together with the scroll bar's
// width.
constexpr int32_t SheetSpare = 6;
// Left shift of the readable preview in pixels, scaled to the UI font when painting; page layout
// uses none.
constexpr int32_t ReadableShift = 16;

// The position of each item is the mode value stored, since OnModeChange writes the list index as
// the mode.
const char* const ModeItems[] = { "No preview", "Readable preview", "Page layout preview",
                                  "Document properties" };

// A typed pattern such as "*.doc" names no single file, so LoadDocument loads nothing for it.
bool IsWildcardName(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}

} // namespace

// The frame's drawing surface: the preview, focus to the scroll bar on a click, the
// enlarged preview on a double click.
class TPreviewPaintBox : public QWidget
{
public:
    // PaintPreview covers the whole box with an image or a fill, so the widget is marked opaque
    // and Qt need not erase it first.
    TPreviewPaintBox(TFilePreviewPanel& panel, TScrollBar95& scrollBar, QWidget* parent)
        : QWidget(parent), m_panel(panel), m_scrollBar(scrollBar)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_panel.PaintPreview(painter, size());
    }
    // Focus goes to the scroll bar so the keyboard scrolls the preview.
    void mousePressEvent(QMouseEvent*) override { m_scrollBar.setFocus(); }
    // ShowFullPreview itself ignores this when nothing valid is loaded or the properties sheet is
    // shown.
    void mouseDoubleClickEvent(QMouseEvent*) override { m_panel.ShowFullPreview(); }
    // The scroll bar moves and its OnChange repaints this box.
    void wheelEvent(QWheelEvent* event) override
    {
        QCoreApplication::sendEvent(&m_scrollBar, event);
    }

private:
    TFilePreviewPanel& m_panel;
    TScrollBar95& m_scrollBar;
};

// Builds every control; the button, scroll bar and paint box stay hidden until UpdateView finds a
// valid preview.
TFilePreviewPanel::TFilePreviewPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    m_infoLabel = new QLabel(this);
    m_modeCombo = new QComboBox(this);
    for (const char* item : ModeItems)
        m_modeCombo->addItem(QString::fromUtf8(item));
    m_previewButton = new QToolButton(this);
    m_previewButton->setToolTip(QStringLiteral("Preview"));
    m_previewButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_previewButton->setAutoRaise(true);
    m_previewButton->hide();
    connect(m_previewButton, &QToolButton::clicked, this, [this] { ShowFullPreview(); });

    m_frame = new QFrame(this);
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_frame->setLineWidth(2);
    m_frame->setAutoFillBackground(true);
    m_frameCaption = new QLabel(QStringLiteral("(None)"), m_frame);
    m_frameCaption->setAlignment(Qt::AlignCenter);
    m_scrollBar = new TScrollBar95(Qt::Vertical, m_frame);
    // PaintPreview reads the bar's position, so any change only needs a repaint.
    m_scrollBar->OnChange = [this](QObject*) { m_paintBox->update(); };
    m_scrollBar->hide();
    // Made after the scroll bar because it keeps a reference to it.
    m_paintBox = new TPreviewPaintBox(*this, *m_scrollBar, m_frame);
    m_paintBox->hide();

    // Set before the handler is connected, so showing the stored mode writes nothing back and
    // loads nothing.
    m_modeCombo->setCurrentIndex(Mode());
    connect(m_modeCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { OnModeChange(index); });
    resize(ScaleToUiFont(200), ScaleToUiFont(260));
    LayoutControls();
    m_initialized = true;
}

TFilePreviewPanel::~TFilePreviewPanel() = default;

// Pictures are shown whatever the mode, so the mode list is hidden; the layout is redone because
// the paint box loses the scroll bar's room in picture mode.
void TFilePreviewPanel::SetPictureMode(bool on)
{
    m_pictureMode = on;
    m_modeCombo->setVisible(!on);
    LayoutControls();
}

// Points the panel at a byte holding the mode instead of the global option; nullptr goes back to
// the option.
void TFilePreviewPanel::SetModeOption(uint8_t* mode)
{
    const uint8_t before = Mode();
    m_modeOption = mode;
    // What is loaded was made for the mode of before.
    if (Mode() != before)
        m_valid = false;
    // Showing the option's mode is no choice of the user's.
    m_initialized = false;
    m_modeCombo->setCurrentIndex(Mode());
    m_initialized = true;
}

// A stored value above pmProperties reads as pmProperties, so the list index is always in range.
uint8_t TFilePreviewPanel::Mode() const
{
    const uint8_t mode = m_modeOption ? *m_modeOption : GetOptions().Internal.OpenDialogPreview;
    return std::min<uint8_t>(mode, pmProperties);
}

// Goes through the list so OnModeChange stores the mode and reloads.
void TFilePreviewPanel::ChangeMode(uint8_t mode)
{
    m_modeCombo->setCurrentIndex(std::min<uint8_t>(mode, pmProperties));
}

// Index -1 comes from a cleared list, and m_initialized is false while SetModeOption sets the
// list; neither is a choice to store. A changed mode drops m_valid so ShowFile loads the last name
// again instead of reusing it.
void TFilePreviewPanel::OnModeChange(int index)
{
    if (!m_initialized || index < 0)
        return;
    const auto mode = static_cast<uint8_t>(index);
    if (mode != Mode())
        m_valid = false;
    if (m_modeOption)
        *m_modeOption = mode;
    else
        GetOptions().Internal.OpenDialogPreview = mode;
    ShowFile(m_lastName);
    if (mode == pmReadable || mode == pmPageLayout)
        m_scrollBar->setFocus();
}

// For example, contents of 200x300 give 196x296.
QRect TFilePreviewPanel::PreviewRect() const
{
    return m_frame->contentsRect().adjusted(FrameInset, FrameInset, -FrameInset, -FrameInset);
}

// With a row height of 26 the frame starts at 6 + 26 + 2 = 34 and ends 6 pixels above the bottom.
// The list is capped so the preview button fits to its right; the info label takes the same place
// and shows when the list is hidden in picture mode.
void TFilePreviewPanel::LayoutControls()
{
    // Wide enough for the longest item in the font the list really has.
    const int32_t comboWidth = std::max(ScaleToUiFont(130), m_modeCombo->sizeHint().width());
    const int32_t buttonSize = ScaleToUiFont(26);
    const int32_t rowHeight = std::max(m_modeCombo->sizeHint().height(), buttonSize);
    const int32_t frameTop = PanelBorder + rowHeight + 2;
    m_frame->setGeometry(PanelBorder, frameTop, std::max(1, width() - 2 * PanelBorder),
                         std::max(1, height() - frameTop - PanelBorder));
    m_modeCombo->setGeometry(PanelBorder, PanelBorder,
                             std::min(comboWidth, std::max(1, m_frame->width() - buttonSize)),
                             m_modeCombo->sizeHint().height());
    m_infoLabel->setGeometry(PanelBorder, PanelBorder, ScaleToUiFont(145), rowHeight);
    m_previewButton->setGeometry(m_frame->geometry().right() + 1 - buttonSize, PanelBorder,
                                 buttonSize, buttonSize);
    const QRect client = m_frame->contentsRect();
    const int32_t barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_scrollBar->setGeometry(client.right() + 1 - barWidth, client.top(), barWidth,
                             client.height());
    m_frameCaption->setGeometry(client);
    // The bar is shown only for a valid document, and only then is the paint box narrowed to leave
    // it room.
    const bool withBar = !m_pictureMode && m_valid;
    m_paintBox->setGeometry(client.left(), client.top(),
                            std::max(1, client.width() - (withBar ? barWidth : 0)),
                            client.height());
}

// Only the layout changes here; a picture is rescaled to the new rectangle on the next ShowFile,
// which compares it with m_lastRect.
void TFilePreviewPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayoutControls();
}

void TFilePreviewPanel::wheelEvent(QWheelEvent* event)
{
    if (m_scrollBar->isVisible())
        QCoreApplication::sendEvent(m_scrollBar, event);
}

void TFilePreviewPanel::ShowFile(const std::string& name)
{
    if (m_busy)
        return;
    m_busy = true;
    // Clears m_busy on every return below.
    TScopeGuard notBusy([this] { m_busy = false; });
    const QRect rect = PreviewRect();
    const uint8_t mode = Mode();
    // Nothing is loaded for an empty name or for the "No preview" mode, except that pictures
    // ignore the mode.
    const bool wanted = !name.empty() && (m_pictureMode || mode != pmNone);
    if (wanted) {
        // A file rewritten in place under the same name is another file to show.
        const bool unchanged = m_valid && name == m_lastName && m_lastStamp.Exists &&
                               ReadFileStamp(m_pictureMode ? name : m_docFile) == m_lastStamp;
        if (!unchanged) {
            if (m_pictureMode)
                LoadPicture(name, rect);
            else
                LoadDocument(name, rect);
        }
    }
    // Nothing loaded for another name leaves nothing valid for it.
    if (!wanted && name != m_lastName)
        m_valid = false;
    // Kept even when nothing was loaded, so a mode change can reload this name.
    m_lastName = name;
    // A picture already loaded is fitted again when the frame has changed size.
    if (m_pictureMode && m_valid && rect != m_lastRect)
        MakeScaledPicture(rect);
    m_lastRect = rect;
    UpdateView();
}

// Everything is cleared first, so any failed step leaves m_valid false and UpdateView shows
// "(None)".
void TFilePreviewPanel::LoadPicture(const std::string& name, const QRect& rect)
{
    m_scaledPicture = QImage();
    m_picture = QImage();
    m_valid = false;
    m_lastStamp = ReadFileStamp(name);
    if (!m_lastStamp.Exists)
        return;
    // Counts only the attempts on files that exist.
    ++m_loadCount;
    // Qt's readers stay within their allocation limit: a damaged or huge file only fails.
    QImageReader reader(QString::fromStdString(name));
    // Applies the orientation stored in the image's metadata.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    m_picture = std::move(picture);
    MakeScaledPicture(rect);
    m_valid = true;
}

// A scaled copy is made only when the picture is larger than the rectangle; otherwise
// m_scaledPicture stays null and m_picture is drawn as it is.
void TFilePreviewPanel::MakeScaledPicture(const QRect& rect)
{
    m_scaledPicture = QImage();
    if (m_picture.isNull())
        return;
    const QSize size = FitPictureSize(m_picture.size(), rect.size());
    if (size == m_picture.size())
        return;
    m_scaledPicture = m_picture.convertToFormat(QImage::Format_RGB32)
                          .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Both documents are dropped first so a failure leaves nothing stale, and the enlarged preview is
// opened again for the new file.
void TFilePreviewPanel::LoadDocument(const std::string& name, const QRect& rect)
{
    m_doc.reset();
    m_fullDoc.reset();
    m_valid = false;
    m_docFile = name;
    if (IsWildcardName(name))
        return;
    if (IsShortcutFile(name))
        m_docFile = ResolveShellLink(name);
    std::error_code error;
    if (std::filesystem::is_directory(m_docFile, error))
        return;
    m_lastStamp = ReadFileStamp(m_docFile);
    if (!m_lastStamp.Exists)
        return;
    ++m_loadCount;
    const uint8_t mode = Mode();
    // A PreviewFormat callback, when set, chooses the format; otherwise it is detected. The
    // properties mode is passed on to the opener.
    m_format = PreviewFormat ? PreviewFormat() : DetectDocumentFormatCode;
    std::unique_ptr<TDoc> doc =
        OpenPreviewDocument(m_docFile, m_format, PanelOpenFlags, mode == pmProperties);
    if (!doc)
        return;
    // The format actually found is kept so ShowFullPreview opens the file the same way.
    m_format = doc->FormatCode;
    const int32_t barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int32_t viewWidth = std::max(1, rect.width() - barWidth);
    const int32_t viewHeight = std::max(1, rect.height());
    switch (mode) {
    case pmReadable:
        // Text width leaves room for the bar and ReadableSpare: with a rectangle 196 wide and a
        // 16-pixel bar the text gets 160 and the view 180.
        PrepareReadablePreview(*doc, rect.width() - barWidth - ReadableSpare, viewWidth,
                               viewHeight);
        break;
    case pmPageLayout:
        PreparePageLayoutPreview(*doc, viewWidth, viewHeight);
        break;
    default:
        // The properties mode replaces the opened document with a sheet built from it in the
        // application font; a failed sheet loads nothing.
        doc = MakePropertiesSheet(*doc, rect.width() - barWidth - SheetSpare, viewWidth, viewHeight,
                                  QApplication::font().family().toStdString());
        if (!doc)
            return;
        break;
    }
    m_doc = std::move(doc);
    // The scroll range runs from 0 to the document's full height.
    m_scrollBar->SetParams(0, 0, std::max(0, PreviewDocHeight(*m_doc)));
    m_valid = true;
}

void TFilePreviewPanel::UpdateView()
{
    const uint8_t mode = Mode();
    const bool shown = m_valid && (m_pictureMode || mode != pmNone);
    if (shown) {
        // The button is hidden for the properties sheet because ShowFullPreview refuses it.
        m_previewButton->setVisible(m_pictureMode || mode != pmProperties);
        if (m_pictureMode) {
            // Gives " (640x480), " followed by the file size for a 640x480 picture.
            m_infoLabel->setText(QString::fromStdString(" (" + std::to_string(m_picture.width()) +
                                                        "x" + std::to_string(m_picture.height()) +
                                                        "), " + FormatSizeOfFile(m_lastName)));
        }
        m_frameCaption->hide();
        QPalette palette = m_frame->palette();
        palette.setColor(QPalette::Window,
                         m_pictureMode
                             ? QApplication::palette().color(QPalette::Button)
                             : ColorRefToQColor(static_cast<uint32_t>(
                                   GetColorManager().ActivePalette().Color(psPageBackground))));
        m_frame->setPalette(palette);
        const int32_t height = m_frame->height();
        // With a frame 300 high, an arrow scrolls 15 pixels and a page click 270.
        m_scrollBar->SetSmallChange(std::max(1, height * 5 / 100));
        m_scrollBar->SetLargeChange(std::max(1, height * 90 / 100));
        m_scrollBar->SetPageSize(height);
        m_scrollBar->setVisible(!m_pictureMode);
        // Laid out again because the paint box's width depends on m_valid.
        LayoutControls();
        m_paintBox->show();
        // Cleared before the repaint is asked for, or PaintPreview would skip it.
        m_busy = false;
        m_paintBox->update();
        return;
    }
    // Nothing to show: the "(None)" caption on a neutral background replaces the preview.
    m_infoLabel->clear();
    m_previewButton->hide();
    m_frameCaption->show();
    QPalette palette = m_frame->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    m_frame->setPalette(palette);
    m_paintBox->hide();
    m_scrollBar->hide();
    m_busy = false;
}

// Painting while a load is under way is skipped.
void TFilePreviewPanel::PaintPreview(QPainter& painter, const QSize& size)
{
    if (m_busy)
        return;
    const QRect box(QPoint(0, 0), size);
    if (m_pictureMode) {
        DrawPictureCentered(painter, m_scaledPicture.isNull() ? m_picture : m_scaledPicture, box,
                            QApplication::palette().color(QPalette::Button));
        return;
    }
    const uint8_t mode = Mode();
    const TColorPalette& colors = GetColorManager().ActivePalette();
    const int32_t background =
        colors.Color(mode == pmPageLayout ? psInterpageSpace : psPageBackground);
    // The document is drawn into an image of the box's size first and then copied in one draw.
    QImage image(size, QImage::Format_RGB32);
    image.fill(ColorRefToQColor(static_cast<uint32_t>(background)));
    if (m_doc && mode != pmNone) {
        QPainter imagePainter(&image);
        imagePainter.setRenderHint(QPainter::SmoothPixmapTransform);
        TDeviceContext dc(imagePainter, m_doc->BaseResolution, m_doc->BaseResolution);
        TPreviewPaintView view;
        view.Width = size.width();
        view.Height = size.height();
        // Clamped so the last screen ends at the document's end: with Max 1000 and PageSize 300
        // the view starts at most at 700.
        view.ScrollY = std::clamp(m_scrollBar->Position(), 0,
                                  std::max(0, m_scrollBar->Max() - m_scrollBar->PageSize()));
        view.ShiftLeft = mode == pmPageLayout ? 0 : ScaleToUiFont(ReadableShift);
        view.FramePages = mode == pmPageLayout;
        view.PageColor = colors.Color(psPageBackground);
        view.FrameColor = colors.Color(psPageBorder);
        PaintPreviewPages(*m_doc, dc, view);
        dc.Flush();
    }
    painter.drawImage(0, 0, image);
}

// With m_valid false, the next ShowFile loads even the same name again.
void TFilePreviewPanel::ForgetLastName()
{
    m_lastName.clear();
    m_valid = false;
}

void TFilePreviewPanel::ShowFullPreview()
{
    if (!m_valid || (!m_pictureMode && Mode() == pmProperties))
        return;
    if (m_pictureMode) {
        ShowPicturePreviewWindow(m_picture, m_lastName, true);
        return;
    }
    // The enlarged document is opened once with its own flags and kept until LoadDocument drops
    // it; a failed open is tried again on the next call.
    if (!m_fullDoc) {
        m_fullDoc = OpenPreviewDocument(m_docFile, m_format, FullPreviewOpenFlags);
        if (m_fullDoc)
            LayOutPreview(*m_fullDoc, 0, 100, width(), height());
    }
    if (m_fullDoc)
        CreateDocPreviewForm(*m_fullDoc);
}

QSize TFilePreviewPanel::ShownPictureSize() const
{
    return m_scaledPicture.isNull() ? m_picture.size() : m_scaledPicture.size();
}

QString TFilePreviewPanel::FrameCaption() const
{
    // Measured against the frame, so the answer does not depend on whether the panel's window is
    // shown.
    return m_frameCaption->isVisibleTo(m_frame) ? m_frameCaption->text() : QString();
}

QString TFilePreviewPanel::InfoText() const
{
    return m_infoLabel->text();
}

int32_t TFilePreviewPanel::ScrollPosition() const
{
    return m_scrollBar->Position();
}

bool TFilePreviewPanel::PreviewButtonShown() const
{
    return m_previewButton->isVisibleTo(this);
}

// Both sides are divided by the larger overflow, keeping the aspect ratio: 800x400 in a 200x300
// box gives a ratio of 4 and a size of 200x100. Neither side goes below 2, and an empty box counts
// as 1 pixel.
QSize FitPictureSize(const QSize& picture, const QSize& box)
{
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    double ratio = 1.0;
    if (picture.height() > box.height())
        ratio = static_cast<double>(picture.height()) / std::max(1, box.height());
    if (picture.width() > box.width())
        ratio = std::max(ratio, static_cast<double>(picture.width()) / std::max(1, box.width()));
    return { std::max(2, static_cast<int>(std::lround(picture.width() / ratio))),
             std::max(2, static_cast<int>(std::lround(picture.height() / ratio))) };
}

// Fills the box with the brush first, so any room around the picture takes that colour.
void DrawPictureCentered(QPainter& painter, const QImage& picture, const QRect& box,
                         const QColor& brush)
{
    painter.fillRect(box, brush);
    if (picture.isNull() || picture.width() <= 0) {
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("(None)"));
        return;
    }
    const QSize size = FitPictureSize(picture.size(), box.size());
    // A 200x100 picture in a 200x300 box is placed 100 pixels down.
    const QRect target(box.left() + (box.width() - size.width()) / 2,
                       box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
    // A picture that already fits, such as the panel's copy scaled for the slightly smaller
    // PreviewRect, is drawn without scaling.
    if (size == picture.size()) {
        painter.drawImage(target.topLeft(), picture);
        return;
    }
    painter.drawImage(target,
                      picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
