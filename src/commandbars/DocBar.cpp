/*
 * One button per open document, in the dispatcher's order, each with an icon, a caption fitted to
 * its width and marks for the active and modified document; a click activates the document, a
 * hover shows a close button and a double click saves. TDocBar rebuilds its buttons from
 * GetDocDispatcher(), hands sizes to LayoutDocBar or SplitEmbeddedDocBar and applies the
 * rectangles they return. Embedded in a band, the documents that do not fit go to a linked
 * overflow bar in its own frameless window, shown on hover; the two bars point at each other
 * through m_linked. Buttons report presses, drags and hovers back to their bar, which reorders
 * documents by dragging over snapshot images, closes them by a drop on the remove target and sizes
 * its own width or rows. Drags from other programs can activate a document by resting over its
 * button, but nothing is ever dropped.
 */
#include "commandbars/DocBar.h"

#include "commandbars/ButtonPainting.h"
#include "commandbars/CommandBar.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"
#include "commands/ToolbarImages.h"
#include "controls/DocCursors.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "platform/ColorRef.h"
#include "platform/PixelRectQt.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextDocument>
#include <QUrl>

namespace {

// Glyphs of the toolbar image strip that belong to no command.
constexpr int32_t CloseGlyph = 0;
// Image strip indices for the dfIsDuvaveZidu document; the second is used while
// cmDuvaveZiduCollects is checked.
constexpr int32_t DuvaveZiduGlyph = 22;
constexpr int32_t DuvaveZiduCollectingGlyph = 23;
constexpr int32_t RestBeforeActivation = 1000; // ms over a button during an outside drag
// ColorRef values, turned into QColor by Color() below; ModifiedCaptionColor paints the caption of
// a document whose Modified is not zero.
constexpr uint32_t CaptionColor = 0x000000;
constexpr uint32_t ModifiedCaptionColor = 0x0000FF;
constexpr uint32_t EdgeLineColor = 0xA0A0A0;
// Tags of the two scroll buttons, passed on as the direction to Scroll and ScrollDocBar.
constexpr int32_t ScrollBack = -1;
constexpr int32_t ScrollForward = 1;
// Caption of the document-less button of the overflow bar, which runs cmActivateDocument through
// its Tag.
const char* const MoreCaption = "More...";
const char* const CloseHint = "Close";

// The embedded bar stands this far inside the band's bar, and the overflow bar inside its
// window.
constexpr int32_t HostInset = 3;

QColor Color(uint32_t colorRef)
{
    return ColorRefToQColor(colorRef);
}

// Lower-cased extension with its dot, e.g. "Notes.TXT" gives ".txt"; a path without an extension
// gives an empty string, which then becomes one shared key of the icon cache.
std::string LowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// A page with a folded corner, for file types the icon theme has no picture of.
QIcon DrawnDocumentIcon(int32_t size)
{
    // Drawn at twice the size with a device pixel ratio of 2, so the logical size stays size while
    // the pixels are twice as dense.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The page spans 15% to 85% of the width and the fold cuts 30% of the size off its top right
    // corner, e.g. size 16 gives a fold of 4.8 pixels.
    const qreal fold = s * 0.3;
    QPainterPath page;
    page.moveTo(s * 0.15, 0.5);
    page.lineTo(s * 0.85 - fold, 0.5);
    page.lineTo(s * 0.85, fold + 0.5);
    page.lineTo(s * 0.85, s - 0.5);
    page.lineTo(s * 0.15, s - 0.5);
    page.closeSubpath();
    painter.setPen(QPen(QColor(96, 96, 96), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    // These two lines draw the edges of the folded flap over the cut corner.
    painter.drawLine(QPointF(s * 0.85 - fold, 0.5), QPointF(s * 0.85 - fold, fold + 0.5));
    painter.drawLine(QPointF(s * 0.85 - fold, fold + 0.5), QPointF(s * 0.85, fold + 0.5));
    painter.setPen(QPen(QColor(120, 150, 200), 1));
    // Text lines start at 45% of the height and step by 15% while below 85%, so lines are drawn at
    // 45%, 60% and 75%.
    for (qreal y = s * 0.45; y < s * 0.85; y += s * 0.15)
        painter.drawLine(QPointF(s * 0.3, y), QPointF(s * 0.7, y));
    painter.end();
    return QIcon(pixmap);
}

// The document when it is still open, else nullptr.
TDoc* OpenDocument(const TDoc* doc)
{
    // A button can still hold the pointer of a document that has closed; it is only returned when
    // the dispatcher still lists it.
    const TDocDispatcher& dispatcher = GetDocDispatcher();
    const int32_t index = dispatcher.IndexOf(doc);
    return index < 0 ? nullptr : dispatcher.Documents[static_cast<size_t>(index)].get();
}

// The hint shows the path as it is: a name that looks like markup is escaped and kept
// whole, so that a file name never turns into formatting.
QString PlainHint(const std::string& text)
{
    const QString hint = QString::fromStdString(text);
    // Plain text comes back unchanged; only text Qt would take for rich text is escaped and
    // wrapped in a paragraph whose white-space:pre keeps spaces and line breaks as they are.
    if (!Qt::mightBeRichText(hint))
        return hint;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(hint.toHtmlEscaped());
}

std::string ButtonCaption(const TDoc& doc, bool extensions)
{
    // The dfIsDuvaveZidu document takes its document caption; the others take the file name, or
    // the default name while unsaved, with or without extension as the option says.
    if (doc.Flag(dfIsDuvaveZidu))
        return DocumentCaptionText(doc);
    return DocBarCaption(doc.FileName.empty() ? doc.DefaultName() : doc.FileName, extensions);
}

// Shows the bar's image with the insertion mark over the buttons while a button is dragged.
class TDocBarDragImage : public QWidget
{
public:
    // A child covering the whole bar that lets mouse events through to the widgets below, so the
    // drag keeps working while it paints over them.
    TDocBarDragImage(QWidget& bar, const QImage& image) : QWidget(&bar), m_image(image)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(bar.rect());
    }
    // Replaced on each drag move by ShowDragImages with a fresh copy of the bar's snapshot plus
    // the insertion mark.
    QImage m_image;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_image); }
};

} // namespace

// --- TDocBarButton ------------------------------------------------------------------------

TDocBarButton::TDocBarButton(TDocBar& bar) : TCommandBarButton(&bar), m_bar(bar)
{
    // Opaque: paintEvent fills its whole rectangle itself, so Qt need not clear the background
    // first.
    Framed = true;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDocBarButton::RefreshIcon()
{
    // paintEvent prefers Glyph over Icon, so both are cleared first and at most one of them is set
    // again.
    Glyph = QImage();
    Icon = QIcon();
    // A closed document leaves both empty, and the button paints only its caption.
    const TDoc* doc = OpenDocument(Document);
    if (doc && doc->Flag(dfIsDuvaveZidu)) {
        TCommandManager* commands = GetCommandManager();
        // The glyph follows the check state of cmDuvaveZiduCollects; without a command manager the
        // plain glyph is shown.
        const bool collecting =
            commands && commands->GetCommandCheckState(cmDuvaveZiduCollects) == csChecked;
        Glyph = GlyphImage(collecting ? DuvaveZiduCollectingGlyph : DuvaveZiduGlyph,
                           devicePixelRatioF());
    } else if (doc) {
        // Icons come from the bar's cache, shared by every document with the same extension.
        Icon = m_bar.IconForPath(IconPath);
    }
    update();
}

void TDocBarButton::FitCaption()
{
    const QFontMetrics metrics(font());
    // FitDocBarCaption shortens FullCaption to the button's width, measuring each text it tries
    // with this button's font.
    const std::string fitted = FitDocBarCaption(
        FullCaption, width(),
        [&metrics](std::string_view text) {
            return metrics.horizontalAdvance(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        },
        TDocBar::Metrics());
    ShownCaption = QString::fromStdString(fitted);
}

void TDocBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    // Hot only while no mouse button is down anywhere, so a press or drag elsewhere does not light
    // the button up.
    const bool hot = MouseInside && QApplication::mouseButtons() == Qt::NoButton;
    painter.fillRect(area, Color(ToolbarBackColor()));
    // State 1 marks the active document's button, as ApplyLayout sets it; it and a dragged button
    // get the checked tint inside a 1-pixel margin.
    if (State == 1 || m_dragging)
        painter.fillRect(area.adjusted(1, 1, -1, -1),
                         QColor(CheckedTintRed, CheckedTintGreen, CheckedTintBlue));
    TButtonFrameInput frameInput;
    frameInput.Hot = hot;
    frameInput.HoldsCapture = Pressed;
    frameInput.CapturedOrDragged = Pressed || m_dragging;
    frameInput.AnyCapture = QApplication::mouseButtons() != Qt::NoButton;
    frameInput.BackColor = ToolbarBackColor();
    // ChooseButtonFrame decides whether an outer frame is drawn and in which colour; without one,
    // the active button still gets the inner frame colour.
    const TButtonFrame frame = ChooseButtonFrame(frameInput);
    painter.setBrush(Qt::NoBrush);
    if (frame.Outer) {
        painter.setPen(Color(*frame.Outer));
        // adjusted(0, 0, -1, -1) keeps the outline's right and bottom lines inside the widget.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    } else if (State == 1) {
        painter.setPen(Color(InnerFrameColor));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }

    const int32_t iconSize = TDocBar::Metrics().IconSize;
    // The icon is centred vertically and set the same distance from the left, e.g. height 24 and
    // icon 16 give offset 4; a button lower than the icon gets offset 0.
    const int32_t offset = std::max(0, (height() - iconSize) / 2);
    const QRect iconRect(offset, offset, iconSize, iconSize);
    if (!Glyph.isNull())
        painter.drawImage(iconRect, Glyph);
    else if (!Icon.isNull())
        Icon.paint(&painter, iconRect);
    // A document that closed keeps its button until the next refresh rebuilds the bar.
    const TDoc* doc = OpenDocument(Document);
    painter.setPen(Color(doc && doc->Modified != 0 ? ModifiedCaptionColor : CaptionColor));
    // A button without a document, such as More..., centres its caption and leaves no room for an
    // icon.
    if (!Document) {
        painter.drawText(area, Qt::AlignCenter, ShownCaption);
        return;
    }
    // The caption starts after the icon and both margins, e.g. 16 + 2 * 4 = 24 pixels in.
    const int32_t left = iconSize + 2 * offset;
    painter.drawText(QRect(left, 0, std::max(0, width() - left), height()),
                     Qt::AlignLeft | Qt::AlignVCenter, ShownCaption);
}

void TDocBarButton::enterEvent(QEnterEvent*)
{
    MouseInside = true;
    // The bar moves the close button onto this button.
    m_bar.ButtonHovered(*this);
    update();
}

void TDocBarButton::leaveEvent(QEvent*)
{
    MouseInside = false;
    // The bar checks whether the cursor really left, since moving onto the close button also sends
    // a leave.
    m_bar.ButtonLeft(*this);
    update();
}

void TDocBarButton::mousePressEvent(QMouseEvent* event)
{
    // While the toolbars are customized the press chooses the bar, not the document.
    if (m_bar.Customizing()) {
        event->ignore();
        return;
    }
    // A right click during a drag cancels it, which removes the drag images and restores the
    // cursor.
    if (event->button() == Qt::RightButton && m_dragging) {
        CancelDrag();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // m_pressed is this button's own record of the press for click and drag detection; Pressed is
    // the base field the frame painting reads.
    m_pressed = true;
    Pressed = true;
    // Kept in global coordinates, since the drag compares it with global positions.
    m_pressPoint = event->globalPosition().toPoint();
    update();
}

void TDocBarButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    // Without a held left press a move is plain hovering; it also shows the close button again,
    // e.g. after a press elsewhere ended over this button.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        m_bar.ButtonHovered(*this);
        return;
    }
    const int32_t threshold = TDocBar::Metrics().DragThreshold;
    // A drag starts once the cursor moves more than DragThreshold pixels on either axis, e.g.
    // threshold 4 and a move of 5 pixels right; buttons without a document and customize mode
    // never drag.
    if (!m_dragging && Document && !m_bar.Customizing() &&
        (std::abs(global.x() - m_pressPoint.x()) > threshold ||
         std::abs(global.y() - m_pressPoint.y()) > threshold)) {
        m_dragging = true;
        m_bar.BeginButtonDrag(*this);
    }
    if (m_dragging)
        m_bar.MoveButtonDrag(*this, global);
}

void TDocBarButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Both flags are cleared before the bar is told, since EndButtonDrag may reorder or rebuild
    // the buttons.
    const bool wasPressed = std::exchange(m_pressed, false);
    Pressed = false;
    update();
    if (std::exchange(m_dragging, false)) {
        m_bar.EndButtonDrag(*this, event->globalPosition().toPoint(), false);
        return;
    }
    // A click needs the press on this button and the release inside it; a release that ends a drag
    // never counts as a click.
    if (wasPressed && rect().contains(event->position().toPoint()))
        m_bar.ButtonClicked(*this);
}

void TDocBarButton::CancelDrag()
{
    // Only a running drag is cancelled; EndButtonDrag with cancelled true removes the images and
    // cursor but moves nothing.
    if (!std::exchange(m_dragging, false))
        return;
    m_pressed = false;
    Pressed = false;
    // No event carries a position here, so the cursor's current one is used.
    m_bar.EndButtonDrag(*this, QCursor::pos(), true);
}

void TDocBarButton::keyPressEvent(QKeyEvent* event)
{
    // Escape reaches this button during a drag because BeginButtonDrag grabbed the keyboard for
    // it.
    if (m_dragging && event->key() == Qt::Key_Escape) {
        CancelDrag();
        return;
    }
    TCommandBarButton::keyPressEvent(event);
}

bool TDocBarButton::event(QEvent* event)
{
    switch (event->type()) {
    // A drag whose button hides, loses the mouse grab or loses the active window ends as
    // cancelled, so the override cursor and images never stay behind.
    case QEvent::Hide:
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
        CancelDrag();
        break;
    default:
        break;
    }
    return TCommandBarButton::event(event);
}

void TDocBarButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Ignored events go on to the bar, whose own double click handler acts on its sizing edges.
    if (m_bar.Customizing() || event->button() != Qt::LeftButton || !Document) {
        event->ignore();
        return;
    }
    // The first click activated the document: the second saves it.
    ExecuteCommand(cmSaveActiveDocument);
}

// --- TDocBar ------------------------------------------------------------------------------

const TDocBarMetrics& TDocBar::Metrics()
{
    // Computed once, on first use, at the screen DPI of that moment; later DPI changes do not
    // alter it.
    static const TDocBarMetrics metrics =
        ScaledDocBarMetrics([](int32_t size) { return ScaleToScreenDpi(size); });
    return metrics;
}

TDocBar::TDocBar(QWidget* owner, bool isOverflow) : QWidget(owner), m_isOverflow(isOverflow)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Only the main bar accepts outside drags; the overflow bar's buttons are reached through
    // VisibleButtonAt.
    setAcceptDrops(!isOverflow);
    setMinimumWidth(Metrics().MinimumBarWidth);
    m_widthEdge.Command = BarCommand;
    // Dragging the width edge stores each new width in the view options.
    m_widthEdge.OnSized = [](int32_t width) { GetOptions().View.DocBarWidth = width; };
    // Two scroll buttons, back and forward, share one handler that passes their Tag as the
    // direction.
    for (size_t i = 0; i < m_scrollButtons.size(); ++i) {
        auto* button = new TCommandBarButton(this);
        button->Tag = i == 0 ? ScrollBack : ScrollForward;
        button->hide();
        button->OnClick = [this](TCommandBarButton& clicked) { Scroll(clicked.Tag); };
        m_scrollButtons[i] = button;
    }
    m_closeButton = new TCommandBarButton(this);
    m_closeButton->resize(Metrics().CloseButtonSize, Metrics().CloseButtonSize);
    m_closeButton->ImageWidth = m_closeButton->ImageHeight = Metrics().CloseButtonSize;
    // Painted from the image strip's close glyph at the bar's device pixel ratio.
    m_closeButton->OnPaintImage = [this](QPainter& painter, const QRect& imageRect) {
        painter.drawImage(imageRect, GlyphImage(CloseGlyph, devicePixelRatioF()));
    };
    m_closeButton->setToolTip(QString::fromUtf8(CloseHint));
    // Acts on whichever button the close button was last placed on; with no hovered button nothing
    // happens.
    m_closeButton->OnClick = [this](TCommandBarButton&) {
        if (TDocBarButton* button = m_hovered)
            CloseDocumentOf(*button);
    };
    // eventFilter watches the close button's leave, so hover is checked again once the cursor is
    // off it.
    m_closeButton->installEventFilter(this);
    m_closeButton->hide();
    // Started while an outside drag rests over a button; after RestBeforeActivation it activates
    // that document with sounds muted.
    m_activationTimer = new QTimer(this);
    m_activationTimer->setSingleShot(true);
    m_activationTimer->setInterval(RestBeforeActivation);
    connect(m_activationTimer, &QTimer::timeout, this, [this] {
        // The pointer is taken and cleared, then looked up again, since the document may have
        // closed while the timer ran.
        TDoc* doc = OpenDocument(std::exchange(m_dragHoverDoc, nullptr));
        if (!doc)
            return;
        const TMutedSounds muted;
        doc->ActivateWindow();
    });
}

TDocBar::~TDocBar()
{
    // The overflow window's parent is the top-level window rather than this bar, so this bar
    // deletes it itself.
    if (m_overflowWindow)
        delete m_overflowWindow.data();
}

bool TDocBar::Customizing() const
{
    return ToolbarCustomization().Active;
}

QSize TDocBar::sizeHint() const
{
    // The current size, so layouts keep the bar at the size it has been given.
    return size();
}

QIcon TDocBar::IconForPath(const std::string& path)
{
    // Cached per lower-cased extension: every document of one type shares a single icon.
    const std::string extension = LowerExtension(path);
    if (const auto cached = m_iconCache.find(extension); cached != m_iconCache.end())
        return cached->second;
    // Looked up by the name only: the file need not exist, and its contents are not read.
    const QMimeDatabase database;
    // An empty path is looked up by an rtf name; FillButtons gives unsaved documents the path
    // ".rtf" for the same reason.
    const QString name = QString::fromStdString(path.empty() ? std::string("document.rtf") : path);
    const QMimeType type = database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // The type's own theme icon first, then its generic one, then the drawn page.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = DrawnDocumentIcon(Metrics().IconSize);
    m_iconCache.emplace(extension, icon);
    return icon;
}

// --- Buttons --------------------------------------------------------------------------------

int32_t TDocBar::IndexOfDocument(const TDoc* doc) const
{
    // A linear search through this bar's own buttons; -1 when the document has none here.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->Document == doc)
            return static_cast<int32_t>(i);
    return -1;
}

TDocBarButton* TDocBar::FindButton(const TDoc* doc) const
{
    const int32_t index = IndexOfDocument(doc);
    if (index >= 0)
        return m_buttons[static_cast<size_t>(index)];
    // The main bar also searches its overflow bar, but the overflow bar never searches back, so
    // the two cannot recurse into each other.
    if (!m_isOverflow && m_linked)
        return m_linked->FindButton(doc);
    return nullptr;
}

void TDocBar::DeleteButton(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_buttons.size())
        return;
    TDocBarButton* button = m_buttons[static_cast<size_t>(index)];
    // Hover is forgotten first, so the close button is not left over a button that is going away.
    if (m_hovered == button)
        ForgetHover();
    m_buttons.erase(m_buttons.begin() + index);
    // Its own events may still be on the way (a close from its drag).
    button->hide();
    button->deleteLater();
}

TDocBarButton* TDocBar::AddButton(const std::string& name, const std::string& hint, TDoc* doc,
                                  const std::string& path)
{
    auto* button = new TDocBarButton(*this);
    button->Document = doc;
    button->FullCaption = name;
    button->IconPath = path;
    button->setToolTip(PlainHint(hint));
    // Hidden until ApplyLayout gives it a place.
    button->hide();
    button->RefreshIcon();
    m_buttons.push_back(button);
    return button;
}

void TDocBar::ForgetHover()
{
    m_hovered = nullptr;
    m_closeButton->hide();
}

void TDocBar::ClearButtons()
{
    // The close button is hidden before any button goes.
    ForgetHover();
    // Deleting from the end keeps every remaining index valid while the vector shrinks.
    while (!m_buttons.empty())
        DeleteButton(static_cast<int32_t>(m_buttons.size()) - 1);
    // The More... button is kept outside m_buttons and so is removed separately.
    if (m_more) {
        m_more->hide();
        m_more->deleteLater();
        m_more = nullptr;
    }
}

void TDocBar::FillButtons(size_t first, size_t count)
{
    const auto& documents = GetDocDispatcher().Documents;
    const bool extensions = GetOptions().View.Has(TViewOptions::vfDocBarFileExts);
    // Adds the documents from first up to first + count - 1, clipped at the list's end, e.g. first
    // 5 and count 10 with 8 documents adds three.
    for (size_t i = first; i < std::min(documents.size(), first + count); ++i) {
        TDoc& doc = *documents[i];
        const std::string& path = doc.FileName;
        // The tooltip shows the full path, or the default name while unsaved; an unsaved document
        // gets the path ".rtf" so its icon comes from that extension.
        AddButton(ButtonCaption(doc, extensions), path.empty() ? doc.DefaultName() : path, &doc,
                  path.empty() ? std::string(".rtf") : path);
    }
}

void TDocBar::Rebuild()
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // With sorting on, the dispatcher is sorted first; when that changed the order, the window
    // list is marked as changed too.
    if (GetOptions().View.Has(TViewOptions::vfDocBarSorted) && dispatcher.SortDocumentsByName()) {
        if (TCommandManager* commands = GetCommandManager())
            commands->Flags |= TCommandManager::cfWindowListChanged;
    }
    // Painting is off while buttons are deleted and created; the guard turns it back on and
    // repaints on every return path.
    setUpdatesEnabled(false);
    TScopeGuard repaint([this] {
        setUpdatesEnabled(true);
        update();
    });
    ClearButtons();
    // The overflow bar is emptied as well, since only the embedded path fills it again.
    if (m_linked)
        m_linked->ClearButtons();
    const size_t count = dispatcher.Documents.size();
    // Embedded, the documents are split between this bar and the overflow window.
    if (Align == daEmbedded) {
        RebuildEmbedded(count);
        return;
    }
    // Other alignments show all buttons here and scroll through them, so the overflow window
    // hides.
    if (m_overflowWindow)
        m_overflowWindow->hide();
    FillButtons(0, count);
    m_activeIndex = IndexOfDocument(GetActiveDoc());
    Relayout(false);
}

void TDocBar::RebuildEmbedded(size_t documents)
{
    if (!Host)
        return;
    // Fills the host less HostInset on every side, e.g. a 200 by 30 host gives 194 by 24 at (3,
    // 3).
    setGeometry(HostInset, HostInset, std::max(0, Host->width() - 2 * HostInset),
                std::max(0, Host->height() - 2 * HostInset));
    TEmbeddedDocBarInput input;
    input.Count = static_cast<int32_t>(documents);
    input.BarWidth = width();
    input.Rows = HostRows;
    input.BandVertical = BandVertical;
    // Without a screen, the screen size keeps the input's default values.
    if (const QScreen* shown = screen()) {
        input.ScreenWidth = shown->geometry().width();
        input.ScreenHeight = shown->geometry().height();
    }
    input.ButtonSize = ToolbarButtonSize();
    input.ButtonGap = ToolbarButtonGap();
    const TEmbeddedDocBarSplit split = SplitEmbeddedDocBar(input, Metrics());
    // Columns are set before Relayout, which hands them on to LayoutDocBar.
    m_layout.Columns = split.Columns;
    // The first MainCount documents go here and the next OverflowCount to the overflow bar, e.g.
    // MainCount 8 and OverflowCount 4 put documents 0 to 7 here and 8 to 11 there.
    FillButtons(0, static_cast<size_t>(split.MainCount));
    m_activeIndex = IndexOfDocument(GetActiveDoc());
    Relayout(false);
    // Nothing overflows: the overflow bar collapses to height 0, which DragAreas and
    // ShowDragImages skip, and its window hides.
    if (split.OverflowCount == 0) {
        if (m_linked)
            m_linked->setFixedHeight(0);
        if (m_overflowWindow)
            m_overflowWindow->hide();
        return;
    }
    TDocBar& overflow = EnsureOverflowBar();
    overflow.Align = daEmbedded;
    overflow.BandVertical = BandVertical;
    overflow.m_layout.Columns = split.OverflowColumns;
    // Its width is fixed to the split's result; the minimum width set by the constructor would
    // otherwise keep it wider.
    overflow.setMinimumWidth(0);
    overflow.setFixedWidth(split.OverflowWidth);
    overflow.FillButtons(static_cast<size_t>(split.MainCount),
                         static_cast<size_t>(split.OverflowCount));
    // The More... button has no document, so a click runs its Tag command through ButtonClicked.
    if (split.MoreButton) {
        overflow.m_more = new TDocBarButton(overflow);
        overflow.m_more->Tag = cmActivateDocument;
        overflow.m_more->FullCaption = MoreCaption;
    }
    overflow.m_activeIndex = overflow.IndexOfDocument(GetActiveDoc());
    overflow.Relayout(false);
    // Placed now, so the window is already in position when the next hover shows it.
    PlaceOverflowWindow();
}

TDocBar& TDocBar::EnsureOverflowBar()
{
    // Created on the first overflow and reused by every later rebuild.
    if (m_linked)
        return *m_linked;
    // A window of its own at the band's bar, shown while the cursor is over either.
    auto* overflowWindow = new QWidget(window(), Qt::ToolTip | Qt::FramelessWindowHint);
    // Shown without activating itself, so the active window keeps the focus.
    overflowWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    m_overflowWindow = overflowWindow;
    // The two bars point at each other; the overflow bar shares the main bar's context menu
    // handler.
    m_linked = new TDocBar(overflowWindow, true);
    m_linked->m_linked = this;
    m_linked->OnContextMenu = OnContextMenu;
    m_linked->move(HostInset, HostInset);
    // Leaving the window is caught in eventFilter, which decides whether it should hide.
    overflowWindow->installEventFilter(this);
    return *m_linked;
}

void TDocBar::ShowOverflowWindow()
{
    // Nothing to show without an overflow bar, with an empty one, or while the main bar is hidden.
    if (!m_linked || !m_overflowWindow || m_linked->m_buttons.empty() || !isVisible())
        return;
    // A hover window never hangs over an open menu or drop-down list.
    if (IsMenuActive())
        return;
    PlaceOverflowWindow();
    m_overflowWindow->show();
    m_overflowWindow->raise();
}

void TDocBar::enterEvent(QEnterEvent*)
{
    // Only the main bar, when embedded and not in customize mode, opens the overflow window on
    // entry.
    if (!m_isOverflow && Align == daEmbedded && !Customizing())
        ShowOverflowWindow();
}

void TDocBar::hideEvent(QHideEvent*)
{
    // The overflow window belongs to the band's bar: it goes with it.
    if (m_overflowWindow)
        m_overflowWindow->hide();
    m_activationTimer->stop();
    m_dragHoverDoc = nullptr;
}

void TDocBar::PlaceOverflowWindow()
{
    if (!m_linked || !m_overflowWindow || !Host)
        return;
    // HostInset on each side around the overflow bar, one pixel less in height.
    m_overflowWindow->resize(m_linked->width() + 2 * HostInset,
                             m_linked->height() + 2 * HostInset - 1);
    // Below the band's bar, or beside it when the band stands at the left or right.
    const QPoint at = BandVertical ? Host->mapToGlobal(QPoint(Host->width(), 0))
                                   : Host->mapToGlobal(QPoint(0, Host->height()));
    m_overflowWindow->move(at);
}

void TDocBar::Relayout(bool scrollToActive)
{
    TDocBarLayoutInput input;
    input.Align = Align;
    input.Width = width();
    input.Height = height();
    input.Count = static_cast<int32_t>(m_buttons.size());
    input.Rows = GetOptions().View.DocBarRows;
    input.FirstVisible = m_firstVisible;
    input.ActiveIndex = m_activeIndex;
    input.ScrollToActive = scrollToActive;
    input.Columns = m_layout.Columns;
    input.ButtonSize = ToolbarButtonSize();
    input.ButtonGap = ToolbarButtonGap();
    input.BandVertical = BandVertical;
    input.IsOverflow = m_isOverflow;
    input.MoreButton = m_more != nullptr;
    m_layout = LayoutDocBar(input, Metrics());
    // The layout may clamp or move the first visible button, e.g. to bring the active one into
    // view.
    m_firstVisible = m_layout.FirstVisible;
    // A horizontal bar outside a band, and the overflow bar, take the height the layout computed
    // for their rows; the others keep theirs.
    if (Align != daEmbedded && IsHorizontalDocBar(Align) && height() != m_layout.BarHeight)
        setFixedHeight(m_layout.BarHeight);
    if (m_isOverflow && height() != m_layout.BarHeight)
        setFixedHeight(m_layout.BarHeight);
    ApplyLayout();
}

void TDocBar::ApplyLayout()
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        TDocBarButton& button = *m_buttons[i];
        const TPixelRect& place = m_layout.Buttons[i];
        // Buttons the layout gives no place, scrolled out or not fitting, are hidden.
        if (place.IsEmpty()) {
            button.hide();
            continue;
        }
        button.setGeometry(ToQRect(place));
        button.State = static_cast<int32_t>(i) == m_activeIndex ? 1 : 0;
        // The caption is fitted after setGeometry, since it depends on the new width.
        button.FitCaption();
        button.show();
        button.update();
    }
    if (m_more) {
        m_more->setGeometry(ToQRect(m_layout.More));
        m_more->FitCaption();
        m_more->setVisible(!m_layout.More.IsEmpty());
    }
    const bool horizontal = IsHorizontalDocBar(Align);
    // The scroll pictures follow the bar's direction: left and right when horizontal, up and down
    // otherwise.
    const int32_t pictures[2] { horizontal ? cmScrollLeft : cmScrollUp,
                                horizontal ? cmScrollRight : cmScrollDown };
    for (size_t i = 0; i < m_scrollButtons.size(); ++i) {
        TCommandBarButton& button = *m_scrollButtons[i];
        const TDocBarScrollPlace& place = m_layout.Scroll[i];
        if (!place.Shown) {
            button.hide();
            continue;
        }
        // A command without an image gives index 0 rather than a negative one.
        button.ImageIndex = std::max(0, ToolbarImageIndexOfCommand(pictures[i]));
        button.ImageWidth = button.ImageHeight = ToolbarImageSize();
        button.setGeometry(ToQRect(place.Rect));
        button.setEnabled(place.Enabled);
        button.show();
        button.update();
    }
    // A hovered button that is now hidden would leave the close button floating over nothing.
    if (m_hovered && m_hovered->isHidden())
        ForgetHover();
}

void TDocBar::SetActiveDocument(const TDoc* doc, bool scrollToActive)
{
    const int32_t index = IndexOfDocument(doc);
    if (index == m_activeIndex && !scrollToActive) {
        // Every refresh comes here: with the same active button and no scroll asked for,
        // the buttons only repaint (a document's modified mark shows at paint time).
        for (TDocBarButton* button : m_buttons)
            button->update();
    } else {
        m_activeIndex = index;
        Relayout(scrollToActive);
    }
    // The main bar passes the change on to its overflow bar, which marks the document if it holds
    // it.
    if (!m_isOverflow && m_linked)
        m_linked->SetActiveDocument(doc, scrollToActive);
}

void TDocBar::Scroll(int32_t direction)
{
    // ScrollDocBar computes the new first visible index from the page size and button count;
    // Relayout then places the buttons from there.
    m_firstVisible = ScrollDocBar(m_firstVisible, direction, m_layout.Page,
                                  static_cast<int32_t>(m_buttons.size()));
    Relayout(false);
}

void TDocBar::CheckHover()
{
    // The hovered button loses its hot state once the cursor is outside it; called on leaving a
    // button, the close button or the overflow window.
    if (m_hovered && !m_hovered->rect().contains(m_hovered->mapFromGlobal(QCursor::pos()))) {
        m_hovered->MouseInside = false;
        m_hovered->update();
        ForgetHover();
    }
    // Only the main bar goes on to check its overflow bar and window.
    if (m_isOverflow || !m_linked)
        return;
    m_linked->CheckHover();
    // The overflow window goes when the cursor is over neither it nor the band's bar. The
    // cursor is asked for only then: each question is a round trip to the display.
    if (!m_overflowWindow || !m_overflowWindow->isVisible())
        return;
    const QPoint cursor = QCursor::pos();
    const auto over = [&cursor](const QWidget* widget) {
        return widget && widget->isVisible() &&
               widget->rect().contains(widget->mapFromGlobal(cursor));
    };
    // The window stays while any mouse button is down, so a drag running from it is not cut off.
    if (!over(m_overflowWindow) && !over(Host ? Host : this) &&
        QApplication::mouseButtons() == Qt::NoButton)
        m_overflowWindow->hide();
}

// --- Clicks, hovering and closing -----------------------------------------------------------

void TDocBar::ButtonClicked(TDocBarButton& button)
{
    // A button without a document, such as More..., runs its command instead of activating a
    // document.
    if (!button.Document) {
        if (TCommandManager* commands = GetCommandManager())
            commands->CommandClick(button.Tag, false);
        return;
    }
    if (TDoc* doc = OpenDocument(button.Document))
        doc->ActivateWindow();
}

void TDocBar::ButtonHovered(TDocBarButton& button)
{
    // No close button during a drag, while any mouse button is down, in customize mode, or on a
    // button without a document.
    if (!button.Document || button.Dragging() || QApplication::mouseButtons() != Qt::NoButton ||
        Customizing())
        return;
    if (m_hovered != &button) {
        if (m_hovered)
            m_hovered->update();
        m_hovered = &button;
    }
    const TDocBarMetrics& m = Metrics();
    // At the button's top right, CloseButtonInset in from the top and right, e.g. a button at x
    // 100 and 120 wide with inset 2 and size 12 puts it at x 206.
    m_closeButton->move(button.x() + button.width() - m.CloseButtonInset - m.CloseButtonSize,
                        button.y() + m.CloseButtonInset);
    m_closeButton->show();
    m_closeButton->raise();
}

void TDocBar::ButtonLeft(TDocBarButton& button)
{
    // Moving onto the close button stays within the button.
    if (m_hovered == &button && !button.rect().contains(button.mapFromGlobal(QCursor::pos())))
        CheckHover();
}

void TDocBar::CloseDocumentOf(TDocBarButton& button)
{
    // Only the active document can be closed, so another document is activated first and its
    // button hidden meanwhile.
    m_closeButton->hide();
    TDoc* doc = OpenDocument(button.Document);
    if (!doc)
        return;
    if (doc != GetActiveDoc()) {
        button.hide();
        doc->ActivateWindow();
    }
    ExecuteCommand(cmCloseActiveDocument);
}

// --- Dragging a button ------------------------------------------------------------------------

std::vector<TDocBarDragArea> TDocBar::DragAreas() const
{
    // One area per visible bar with a height, main bar first, each with its visible buttons and
    // their dispatcher indices; the area index is what target.Area refers to.
    std::vector<TDocBarDragArea> areas;
    const TDocBar* bars[2] { this, m_linked.data() };
    for (const TDocBar* bar : bars) {
        if (!bar || !bar->isVisible() || bar->height() == 0)
            continue;
        // Everything in this bar's coordinates, also the overflow bar's window.
        TDocBarDragArea area;
        // The overflow bar's rectangle is mapped through global coordinates into this bar's, so
        // one drop search covers both windows.
        area.Rect = FromQRect(QRect(mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size()));
        for (const TDocBarButton* button : bar->m_buttons) {
            if (button->isHidden())
                continue;
            const QPoint topLeft = mapFromGlobal(button->mapToGlobal(QPoint(0, 0)));
            area.Buttons.push_back({ GetDocDispatcher().IndexOf(button->Document),
                                     FromQRect(QRect(topLeft, button->size())) });
        }
        areas.push_back(std::move(area));
    }
    return areas;
}

void TDocBar::TakeSnapshots()
{
    TDocBar* bars[2] { this, m_linked.data() };
    for (TDocBar* bar : bars) {
        if (!bar || !bar->isVisible())
            continue;
        // Each visible bar is grabbed once when the drag starts; moves then draw on copies of this
        // snapshot instead of the live bar.
        bar->m_snapshot = bar->grab().toImage();
        // An image left from an earlier drag is replaced.
        delete bar->m_dragImage;
        bar->m_dragImage = new TDocBarDragImage(*bar, bar->m_snapshot);
        bar->m_dragImage->show();
        bar->m_dragImage->raise();
    }
}

void TDocBar::ShowDragImages(const TDocBarDropTarget& target, const TDocBarButton& source)
{
    // Whether dropping here would move the document, judged from the source index and the sorted
    // option.
    const bool move = IsDocBarMove(target, GetDocDispatcher().IndexOf(source.Document),
                                   GetOptions().View.Has(TViewOptions::vfDocBarSorted));
    TDocBar* bars[2] { this, m_linked.data() };
    int32_t areaIndex = 0;
    for (TDocBar* bar : bars) {
        if (!bar || !bar->isVisible() || bar->height() == 0)
            continue;
        auto* image = static_cast<TDocBarDragImage*>(bar->m_dragImage);
        if (!image)
            continue;
        // A fresh copy on each move, so the previous mark is not left behind; the pixel ratio is
        // copied too so it draws at the right size.
        image->m_image = bar->m_snapshot.copy();
        image->m_image.setDevicePixelRatio(bar->m_snapshot.devicePixelRatio());
        if (move && target.Area == areaIndex) {
            // The mark's place in this bar's own coordinates, inverted on the copy.
            const QPoint origin = bar->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
            const TPixelRect at = target.MarkAt.Offset(origin.x(), origin.y());
            QPainter painter(&image->m_image);
            // XOR with white inverts the pixels under the mark, so it shows on any background.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            for (const TPixelRect& part :
                 DocBarInsertionMark(at, IsHorizontalDocBar(Align), Align == daEmbedded, Metrics()))
                painter.fillRect(ToQRect(part), Qt::white);
        }
        image->update();
        ++areaIndex;
    }
    // The cursor tells the outcome: remove, move, or forbidden.
    if (target.Kind == TDocBarDropKind::Remove)
        QApplication::changeOverrideCursor(DocCursor("DragRmv"));
    else if (move)
        QApplication::changeOverrideCursor(DocCursor("DragText"));
    else
        QApplication::changeOverrideCursor(QCursor(Qt::ForbiddenCursor));
}

void TDocBar::EndDragImages()
{
    TDocBar* bars[2] { this, m_linked.data() };
    for (TDocBar* bar : bars) {
        if (!bar)
            continue;
        delete bar->m_dragImage;
        bar->m_dragImage = nullptr;
        bar->m_snapshot = QImage();
        bar->update();
    }
}

void TDocBar::BeginButtonDrag(TDocBarButton& button)
{
    m_closeButton->hide();
    button.update();
    TakeSnapshots();
    // The override cursor set here is undone by the restoreOverrideCursor in EndButtonDrag;
    // ShowDragImages only changes it.
    QApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
    // Escape reaches the button while it drags.
    button.grabKeyboard();
}

void TDocBar::MoveButtonDrag(TDocBarButton& button, const QPoint& globalPos)
{
    // Positions go through this bar's coordinates, as DragAreas gives them.
    const QPoint at = mapFromGlobal(globalPos);
    const std::vector<TDocBarDragArea> areas = DragAreas();
    ShowDragImages(
        FindDocBarDropTarget(at.x(), at.y(), areas, IsHorizontalDocBar(Align), Metrics()), button);
}

void TDocBar::EndButtonDrag(TDocBarButton& button, const QPoint& globalPos, bool cancelled)
{
    const QPoint at = mapFromGlobal(globalPos);
    const std::vector<TDocBarDragArea> areas = DragAreas();
    const TDocBarDropTarget target =
        FindDocBarDropTarget(at.x(), at.y(), areas, IsHorizontalDocBar(Align), Metrics());
    // Images, cursor and keyboard grab are released first, on cancel as well as on a drop.
    EndDragImages();
    QApplication::restoreOverrideCursor();
    button.releaseKeyboard();
    button.update();
    if (cancelled)
        return;
    // The document may have closed during the drag.
    TDoc* doc = OpenDocument(button.Document);
    if (!doc)
        return;
    // A drop on the remove target closes the document by activating it and closing the active one.
    if (target.Kind == TDocBarDropKind::Remove) {
        doc->ActivateWindow();
        ExecuteCommand(cmCloseActiveDocument);
        return;
    }
    const int32_t source = GetDocDispatcher().IndexOf(doc);
    if (!IsDocBarMove(target, source, GetOptions().View.Has(TViewOptions::vfDocBarSorted)))
        return;
    // DocBarMoveDestination turns the insertion index into the document's index once the source is
    // taken out.
    const int32_t destination = DocBarMoveDestination(source, target.InsertIndex);
    if (!GetDocDispatcher().MoveDocument(static_cast<size_t>(source),
                                         static_cast<size_t>(destination)))
        return;
    // Dropped from the overflow bar, the main bar is the one rebuilt or reordered.
    TDocBar& main = m_isOverflow && m_linked ? *m_linked.data() : *this;
    if (main.Align == daEmbedded) {
        // An embedded bar splits documents by count, so a rebuild redoes the split.
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestDocBarRebuild(false);
    } else {
        // The buttons follow the dispatcher's new order.
        const auto from = static_cast<size_t>(main.IndexOfDocument(doc));
        // The same move is made on the buttons instead of rebuilding them.
        auto& buttons = main.m_buttons;
        TDocBarButton* moved = buttons[from];
        buttons.erase(buttons.begin() + static_cast<ptrdiff_t>(from));
        buttons.insert(buttons.begin() + destination, moved);
        // Indices have shifted, so the active index is looked up again.
        main.m_activeIndex = main.IndexOfDocument(GetActiveDoc());
        main.Relayout(false);
    }
    if (TCommandManager* commands = GetCommandManager())
        commands->Flags |= TCommandManager::cfWindowListChanged;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// --- The bar's own mouse: sizing by the inner edge ------------------------------------------

TSizingEdge& TDocBar::WidthEdge()
{
    const TDocBarMetrics& m = Metrics();
    // Only a bar at the left or right has a width edge, on its inner side; other alignments get
    // none.
    m_widthEdge.Side = Align == daLeft    ? TSizingEdge::TSide::Right
                       : Align == daRight ? TSizingEdge::TSide::Left
                                          : TSizingEdge::TSide::None;
    m_widthEdge.Thickness = m.SizingEdge;
    m_widthEdge.MinimumWidth = m.MinimumSideWidth;
    // The largest width ClampDocBarWidth allows on the current screen, or no limit without one.
    m_widthEdge.MaximumWidth =
        screen() ? ClampDocBarWidth(QWIDGETSIZE_MAX, screen()->geometry().width(), m)
                 : QWIDGETSIZE_MAX;
    return m_widthEdge;
}

void TDocBar::mousePressEvent(QMouseEvent* event)
{
    if (Customizing() || event->button() != Qt::LeftButton || m_isOverflow) {
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    // A press on the row sizing edge starts row sizing; otherwise the width edge may take it.
    m_rowSizing = IsOnDocBarSizingEdge(Align, point.x(), point.y(), width(), height(), Metrics());
    if (!m_rowSizing)
        WidthEdge().Press(*this, *event);
}

void TDocBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    if (m_rowSizing) {
        // Measured from the outer edge, which stays where it is.
        const int32_t distance = Align == daTop ? global.y() - mapToGlobal(QPoint(0, 0)).y()
                                                : mapToGlobal(QPoint(0, height())).y() - global.y();
        // Rows change only when the distance crosses a row step, so the bar is laid out again only
        // then.
        const int32_t rows = DocBarRowsForDistance(distance, Metrics());
        if (rows != GetOptions().View.DocBarRows) {
            GetOptions().View.DocBarRows = rows;
            Relayout(false);
        }
        return;
    }
    // The width edge handles its own drag and cursor first; otherwise the cursor shows whether it
    // is over the row edge.
    if (WidthEdge().Move(*this, *event))
        return;
    if (IsOnDocBarSizingEdge(Align, point.x(), point.y(), width(), height(), Metrics()))
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void TDocBar::mouseReleaseEvent(QMouseEvent*)
{
    // Ends both kinds of sizing, whichever was running.
    m_widthEdge.Release(*this);
    m_rowSizing = false;
}

void TDocBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (Customizing() || m_isOverflow) {
        event->ignore();
        return;
    }
    m_rowSizing = false;
    // A double click on the width edge is left to it; on the row edge it runs BarCommand;
    // elsewhere it goes on to the parent.
    if (WidthEdge().DoubleClick(*this, *event))
        return;
    if (!IsOnDocBarSizingEdge(Align, point.x(), point.y(), width(), height(), Metrics())) {
        event->ignore();
        return;
    }
    ExecuteCommand(BarCommand);
}

void TDocBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (Customizing()) {
        event->ignore();
        return;
    }
    if (OnContextMenu)
        OnContextMenu(event->globalPos());
}

void TDocBar::resizeEvent(QResizeEvent*)
{
    // An empty bar skips layout; Rebuild lays it out when buttons arrive.
    if (!m_buttons.empty())
        Relayout(false);
}

bool TDocBar::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the close button or the overflow window may leave the cursor off every button, so
    // hover is checked again.
    if (watched == m_closeButton && event->type() == QEvent::Leave)
        CheckHover();
    else if (watched == m_overflowWindow && event->type() == QEvent::Leave)
        CheckHover();
    return QWidget::eventFilter(watched, event);
}

void TDocBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Color(ToolbarBackColor()));
    // Edge lines only for a bar outside a band: the top one always, the left one when not at x 0,
    // the right one at the left side.
    if (Align != daEmbedded && !m_isOverflow) {
        painter.setPen(Color(EdgeLineColor));
        painter.drawLine(0, 0, width() - 1, 0);
        if (x() > 0)
            painter.drawLine(0, 0, 0, height() - 1);
        if (Align == daLeft)
            painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
}

// --- Data dragged from elsewhere ------------------------------------------------------------

namespace {

Qt::DropAction ChosenAction(Qt::DropActions allowed, Qt::KeyboardModifiers keys)
{
    // Copy when Ctrl alone is held or moving is not offered, move otherwise; nothing when neither
    // is offered.
    if (!(allowed & (Qt::CopyAction | Qt::MoveAction)))
        return Qt::IgnoreAction;
    if (keys == Qt::ControlModifier || !(allowed & Qt::MoveAction))
        return Qt::CopyAction;
    return Qt::MoveAction;
}

bool HoldsFiles(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    // True when at least one URL is a local file.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

TDocBarButton* TDocBar::VisibleButtonAt(const QPoint& globalPos) const
{
    // The main bar first, then the overflow bar, by global position since they are separate
    // windows.
    const TDocBar* bars[2] { this, m_linked.data() };
    for (const TDocBar* bar : bars) {
        if (!bar || !bar->isVisible())
            continue;
        for (TDocBarButton* button : bar->m_buttons)
            if (button->isVisible() && button->rect().contains(button->mapFromGlobal(globalPos)))
                return button;
    }
    return nullptr;
}

void TDocBar::RestOver(TDoc* doc)
{
    // Staying over the same document keeps the timer running.
    if (doc == m_dragHoverDoc)
        return;
    m_activationTimer->stop();
    m_dragHoverDoc = doc;
    // The active document is never activated again, and null just stops the wait.
    if (doc && doc != GetActiveDoc())
        m_activationTimer->start();
}

void TDocBar::dragEnterEvent(QDragEnterEvent* event)
{
    m_allowedActions = event->possibleActions();
    // Refused when drag and drop is off in the edit options or neither copy nor move is offered.
    if (!GetOptions().Edit.Has(TEditOptions::efDragAndDrop) ||
        ChosenAction(m_allowedActions, event->modifiers()) == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(ChosenAction(m_allowedActions, event->modifiers()));
    event->accept();
}

void TDocBar::dragMoveEvent(QDragMoveEvent* event)
{
    // Only positions over a visible button are accepted, and resting there starts the activation
    // timer.
    const TDocBarButton* button = VisibleButtonAt(mapToGlobal(event->position().toPoint()));
    RestOver(button ? button->Document : nullptr);
    if (!button) {
        event->ignore();
        return;
    }
    event->setDropAction(ChosenAction(m_allowedActions, event->modifiers()));
    event->accept();
}

void TDocBar::dragLeaveEvent(QDragLeaveEvent*)
{
    m_activationTimer->stop();
    m_dragHoverDoc = nullptr;
}

void TDocBar::dropEvent(QDropEvent* event)
{
    m_activationTimer->stop();
    m_dragHoverDoc = nullptr;
    // Nothing is ever dropped here: only the way to do it is explained, and files need no
    // explanation.
    if (!HoldsFiles(*event->mimeData()) && OnRefusedDrop)
        OnRefusedDrop();
    // Accepted with IgnoreAction, so the drag source removes nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}
