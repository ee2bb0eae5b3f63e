#include "docwindow/DocView.h"

#include "commands/CommandManager.h"
#include "docwindow/ContextMenuPieces.h"
#include "docwindow/DocContextMenu.h"
#include "docwindow/DocForm.h"
#include "docwindow/HintWindow.h"
#include "docwindow/RulerWidget.h"
#include "foundation/CommandNumbers.h"
#include "foundation/EventGuard.h"
#include "layout/Caret.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "output/PrintEngine.h"
#include "platform/CurrentScreen.h"
#include "platform/DeviceContext.h"
#include "platform/PixelRectQt.h"
#include "platform/ServiceBitmap.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleHints>
#include <QToolButton>

namespace {

// The off-screen bitmap that views paint into is this much larger than the screen.
constexpr int32_t BitmapMargin = 32;
constexpr int SmallScrollStep = 16;

// The navigation buttons, top to bottom: previous browse object, select browse object,
// next browse object.
constexpr std::array<int32_t, 3> NavCommands { 4225, 4227, 4226 };
// "Easy Hand release"
constexpr int32_t HandReleaseSound = 10060;

std::string NavHint(int32_t command, bool withHotKey)
{
    TCommandManager* commands = GetCommandManager();
    return commands ? commands->GetCommandHint(command, withHotKey, false, true) : std::string();
}

// Every document view keeps its picture for a print job.
void SetPrintSnapshots(bool take)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* view = dynamic_cast<TDocView*>(widget))
            view->SetPrintSnapshot(take);
    }
}

void RequestMainFormUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

QRegion ToQRegion(const TRegion& region)
{
    QRegion result;
    for (const TPixelRect& rect : region.Rects())
        result += ToQRect(rect);
    return result;
}

TRegion ToRegion(const QRegion& region)
{
    TRegion result;
    for (const QRect& rect : region)
        result.AddRect(
            { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() });
    return result;
}

// The shared bitmap covers the screen and the window, so that any view fits.
void GrowServiceBitmap(int32_t width, int32_t height)
{
    const TScreenRect screen = CurrentScreen();
    const int32_t needWidth = std::max(screen.Width, width) + BitmapMargin;
    const int32_t needHeight = std::max(screen.Height, height) + BitmapMargin;
    TServiceBitmap& bitmap = GetServiceBitmap();
    if (bitmap.Width() < needWidth || bitmap.Height() < needHeight)
        bitmap.Allocate(std::max(bitmap.Width(), needWidth), std::max(bitmap.Height(), needHeight));
}

} // namespace

TDocView::TDocView(TDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc), m_core(doc, *this)
{
    // The document paints every pixel of the view: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    SetPrintSnapshotHook(&SetPrintSnapshots);
    setFocusPolicy(Qt::StrongFocus);
    // Text, pictures, clips and files dragged from elsewhere can be dropped here.
    setAcceptDrops(true);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : { m_horizontal, m_vertical }) {
        bar->setSingleStep(SmallScrollStep);
        // Keys keep going to the document, whatever the user clicked.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    // The document decides where the view goes and moves the bars there; while it does,
    // the bars are silenced (UpdateScrollBars), so a move here is always the user's.
    connect(m_horizontal, &QScrollBar::valueChanged, this,
            [this](int value) { m_core.HorScrollBarChange(value); });
    connect(m_vertical, &QScrollBar::valueChanged, this, [this](int value) {
        m_core.VerScrollBarChange(value, m_verticalRange.Maximum);
    });
    connect(m_vertical, &QScrollBar::sliderMoved, this,
            [this](int position) { m_core.ShowThumbHint(position); });
    connect(m_vertical, &QScrollBar::sliderReleased, this, [this] { m_core.HideThumbHint(); });
    CreateNavButtons();
    // --- rulers: hidden until the arrangement shows them.
    m_horRuler = new TRulerWidget(m_core, false, this);
    m_verRuler = new TRulerWidget(m_core, true, this);
    m_horRuler->hide();
    m_verRuler->hide();
    EnableInput();
    for (QScrollBar* bar : { m_horizontal, m_vertical })
        bar->installEventFilter(this);
    m_autoscrollTimer.setParent(this);
    connect(&m_autoscrollTimer, &QTimer::timeout, this, [this] { AutoscrollTimerTick(); });
    m_dragScrollTimer.setParent(this);
    connect(&m_dragScrollTimer, &QTimer::timeout, this, [this] { DragScrollTick(); });
    // Moves without a button show the cursor of what lies under the pointer.
    setMouseTracking(true);
    m_hintRequery.setParent(this);
    m_hintRequery.setSingleShot(true);
    connect(&m_hintRequery, &QTimer::timeout, this, [this] { RequeryDocHint(); });

    m_blinkTimer.setParent(this);
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        if (m_blinkFrozen)
            return;
        m_blinkOn = !m_blinkOn;
        InvalidateCaret();
    });
    m_doc.DocForm = this;
    m_doc.SetFlag(dfHasWindow, true);
    // From now on a zoom or a new view size arranges the pages for the window.
    m_doc.SetFlag(dfNoViewUpdate, false);
}

TDocView::~TDocView()
{
    m_core.BeginDestroy();
    // --- rulers: they refer to the window's logic, which goes before the child widgets.
    delete m_horRuler;
    delete m_verRuler;
    m_horRuler = m_verRuler = nullptr;
    if (m_doc.DocForm == this) {
        m_doc.DocForm = nullptr;
        m_doc.SetFlag(dfHasWindow, false);
    }
}

TPixelRect TDocView::ClientRect() const
{
    return { 0, 0, width(), height() };
}

TDocFormMetrics TDocView::Metrics() const
{
    TDocFormMetrics metrics;
    metrics.ScrollBarExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // --- rulers: as thick as the band with the left indent's box under it, and the
    // corner that holds the tab selector.
    const TRulerMetrics& ruler = RulerMetrics();
    metrics.RulerSize = std::max(RulerCornerSize(),
                                 ruler.BandOffset + ruler.BandHeight + ruler.LeftIndentBoxHeight);
    return metrics;
}

void TDocView::ArrangeControls(const TPixelRect& clientRect)
{
    m_controls = m_core.VisibleControls();
    const TDocFormBounds bounds = m_core.ControlBounds(clientRect, m_controls, Metrics());
    const auto place = [](QWidget* widget, bool visible, const TPixelRect& rect) {
        if (visible && !rect.IsEmpty())
            widget->setGeometry(ToQRect(rect));
        widget->setVisible(visible && !rect.IsEmpty());
    };
    place(m_horizontal, m_controls.HorScrollBar, bounds.HorScrollBar);
    place(m_vertical, m_controls.VerScrollBar, bounds.VerScrollBar);
    place(m_navPanel, m_controls.NavPanel, bounds.NavPanel);
    if (m_horRuler && m_verRuler) {
        place(m_horRuler, m_controls.Ruler, bounds.Ruler);
        place(m_verRuler, m_controls.VerRuler, bounds.VerRuler);
    }
    // The buttons are squares as wide as the panel, stacked from its top.
    const int side = m_navPanel->width();
    for (size_t i = 0; i < m_navButtons.size(); ++i)
        m_navButtons[i]->setGeometry(0, static_cast<int>(i) * side, side, side);
    UpdateScrollPageSizes();
}

// --- rulers ------------------------------------------------------------------------------

void TDocView::RefreshRulers()
{
    RefreshHorizontalRuler();
    if (m_verRuler && m_verRuler->isVisible())
        m_verRuler->Ruler().UpdateFromDocument();
}

void TDocView::RefreshHorizontalRuler()
{
    if (m_horRuler && m_horRuler->isVisible())
        m_horRuler->Ruler().UpdateFromDocument();
}

bool TDocView::IsRulerDragging() const
{
    return DraggedRuler() != nullptr;
}

void TDocView::SetViewRect(const TPixelRect& clientRect)
{
    m_doc.ViewRect = m_core.CalcViewRect(clientRect, m_controls, Metrics());
}

QScrollBar* TDocView::Bar(TScrollBarKind kind) const
{
    return kind == TScrollBarKind::Horizontal ? m_horizontal : m_vertical;
}

void TDocView::SetScrollBarRange(TScrollBarKind kind, int32_t maximum, int32_t largeChange)
{
    (kind == TScrollBarKind::Horizontal ? m_horizontalRange : m_verticalRange).Maximum = maximum;
    QScrollBar* bar = Bar(kind);
    const QSignalBlocker blocker(bar);
    bar->setPageStep(std::max(1, largeChange));
    ApplyScrollRange(kind);
}

void TDocView::UpdateScrollPageSizes()
{
    ApplyScrollRange(TScrollBarKind::Horizontal);
    ApplyScrollRange(TScrollBarKind::Vertical);
}

// The bar runs over the positions of the view's top-left corner: the extent less the
// part the view shows.
void TDocView::ApplyScrollRange(TScrollBarKind kind)
{
    const bool horizontal = kind == TScrollBarKind::Horizontal;
    const int32_t shown = horizontal ? m_doc.ViewRect.Width() : m_doc.ViewRect.Height();
    const int32_t maximum = (horizontal ? m_horizontalRange : m_verticalRange).Maximum;
    QScrollBar* bar = Bar(kind);
    const QSignalBlocker blocker(bar);
    bar->setRange(0, std::max(0, maximum - shown));
}

void TDocView::UpdateScrollBars()
{
    const QSignalBlocker horizontal(m_horizontal);
    const QSignalBlocker vertical(m_vertical);
    m_horizontal->setValue(m_doc.ScrollOrigin.X);
    m_vertical->setValue(m_doc.ScrollOrigin.Y);
}

void TDocView::ScrollWindow(int32_t dx, int32_t dy)
{
    const QRect view = ToQRect(m_doc.ViewRect);
    // The moved pixels carry the caret along: both places are drawn again.
    const bool caretDrawn = IsCaretDrawn();
    scroll(dx, dy, view);
    m_exposed += QRegion(view) - QRegion(view.translated(dx, dy).intersected(view));
    if (caretDrawn && !m_painting) {
        update(CaretRect());
        update(CaretRect().translated(dx, dy));
    }
    // The origin mark stands still in the window: its moved copy goes, and it comes back
    // where it was.
    if (m_core.Flag(dwMiddleAutoscroll)) {
        const QRect mark = ToQRect(m_core.AutoscrollOriginRect());
        update(mark);
        update(mark.translated(dx, dy));
    }
    // So does the drag feedback: the moved copy goes, and the paint draws it where it is.
    const QRegion feedback = DragOverlayRegion(m_shownOverlays);
    if (!feedback.isEmpty()) {
        update(feedback);
        update(feedback.translated(dx, dy));
    }
}

void TDocView::UpdateWindow()
{
    if (m_exposed.isEmpty())
        return;
    const QRegion exposed = m_exposed;
    m_exposed = QRegion();
    // Keys that scroll the view one after the other paint what came into view once.
    if (m_takingKeys > 0)
        update(exposed);
    else
        repaint(exposed);
}

QEvent::Type TDocView::DeferredPaintEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool TDocView::DeferPaint(const TCompoundFragment* fragment)
{
    if (m_takingKeys == 0) {
        // A paint of the whole view now shows what waited too. Any other paint meanwhile
        // follows a change that the keys did not make, after which the waiting fragment
        // may name other text: the whole view is painted then.
        if (m_deferredPaint != TDeferredPaint::None)
            m_deferredPaint = fragment ? TDeferredPaint::View : TDeferredPaint::None;
        return false;
    }
    if (m_deferredPaint == TDeferredPaint::None && fragment) {
        m_deferredFragment.reset(NewFragment());
        m_deferredFragment->CopyRanges(*fragment);
        m_deferredPaint = TDeferredPaint::Fragment;
    } else {
        m_deferredPaint = TDeferredPaint::View;
    }
    // Posted behind the input already queued, so that it runs once the run of keys ends.
    if (!m_deferredPaintPosted) {
        m_deferredPaintPosted = true;
        QCoreApplication::postEvent(this, new QEvent(DeferredPaintEventType()),
                                    Qt::LowEventPriority);
    }
    return true;
}

void TDocView::RunDeferredPaint()
{
    m_deferredPaintPosted = false;
    const TDeferredPaint paint = std::exchange(m_deferredPaint, TDeferredPaint::None);
    const TPooledFragment fragment = std::move(m_deferredFragment);
    if (paint == TDeferredPaint::None || !m_core.IsUsable())
        return;
    m_doc.Paint(nullptr, paint == TDeferredPaint::Fragment ? fragment.get() : nullptr);
}

void TDocView::PaintNow(const TRegion& clip, const std::function<void(TDeviceContext&)>& paint)
{
    if (m_activePainter) {
        TDeviceContext dc(*m_activePainter, Resolution(), Resolution());
        dc.SetClipRegion(clip);
        paint(dc);
        return;
    }
    if (!isVisible())
        return;
    m_pendingPaint = &paint;
    m_pendingClip = ToQRegion(clip);
    repaint(m_pendingClip);
    m_pendingPaint = nullptr;
    m_pendingClip = QRegion();
}

bool TDocView::IsShowing() const
{
    return isVisible();
}

QWidget* TDocView::FrameWindow() const
{
    // Inside a document area the frame is the sub-window, which is no window of its own
    // to Qt: window() would answer the main window.
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(widget))
            return subWindow;
    }
    return window();
}

bool TDocView::IsMinimized() const
{
    return FrameWindow()->isMinimized();
}

bool TDocView::IsMaximized() const
{
    return FrameWindow()->isMaximized();
}

void TDocView::Restore()
{
    FrameWindow()->showNormal();
}

void TDocView::Maximize()
{
    FrameWindow()->showMaximized();
}

void TDocView::BringToFront()
{
    QWidget* frame = FrameWindow();
    frame->raise();
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(frame); subWindow && subWindow->mdiArea())
        subWindow->mdiArea()->setActiveSubWindow(subWindow);
    else
        activateWindow();
}

bool TDocView::IsMinimizedByMinimizeAll() const
{
    auto* subWindow = qobject_cast<QMdiSubWindow*>(FrameWindow());
    return subWindow && StateBeforeMinimizeAll(*subWindow).has_value();
}

int32_t TDocView::HintTextWidth(const std::u16string& text) const
{
    return QFontMetrics(THintWindow::HintFont(font()))
        .horizontalAdvance(QString::fromStdU16String(text));
}

int32_t TDocView::ScreenWidth() const
{
    return CurrentScreen().Width;
}

// The hint stands at the view's top right, as wide as its text needs up to half the
// screen, and never narrower than it was earlier in the same drag.
void TDocView::ShowThumbHint(const std::u16string& text)
{
    if (!m_hint)
        m_hint = new THintWindow(this);
    const QRect view = ToQRect(m_doc.ViewRect);
    const QPoint topRight = mapToGlobal(QPoint(view.right() + 1, view.top()));
    // The hint's lines end with carriage returns, which Qt draws as spaces.
    QString lines = QString::fromStdU16String(text);
    lines.replace(u'\r', u'\n');
    const int width = m_hint->ShowText(lines, topRight, m_widestHint, ScreenWidth() / 2);
    m_widestHint = std::max(m_widestHint, width);
}

void TDocView::HideThumbHint()
{
    delete m_hint;
    m_hint = nullptr;
    m_widestHint = 0;
}

// --- Navigation buttons ------------------------------------------------------------------

void TDocView::CreateNavButtons()
{
    m_navPanel = new QWidget(this);
    m_navPanel->hide();
    const int extent = Metrics().ScrollBarExtent;
    const int side = std::max(1, extent - 6);
    for (size_t i = 0; i < NavCommands.size(); ++i) {
        const int32_t command = NavCommands[i];
        auto* button = new QToolButton(m_navPanel);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(side, side));
        button->setIcon(QIcon(NavGlyph(command, side, palette())));
        button->setToolTip(QString::fromStdString(NavHint(command, false)));
        connect(button, &QToolButton::clicked, this, [command] {
            if (TCommandManager* commands = GetCommandManager())
                commands->CommandClick(command, false);
        });
        m_navButtons[i] = button;
    }
}

void TDocView::UpdateNavButtonHints()
{
    m_navButtons[0]->setToolTip(QString::fromStdString(NavHint(cmBrowsePrevious, true)));
    m_navButtons[2]->setToolTip(QString::fromStdString(NavHint(cmBrowseNext, true)));
}

// Previous: two triangles pointing up; next: two pointing down; browse object: a circle.
// Each triangle has max(4, side / 3) rows, each row one pixel wider on both sides than the
// one before. What lies around the shapes stays transparent.
QPixmap TDocView::NavGlyph(int32_t command, int side, const QPalette& colours)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap glyph(QSize(side, side) * ratio);
    glyph.setDevicePixelRatio(ratio);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    if (command != cmBrowsePrevious && command != cmBrowseNext) {
        const int inset = std::max(2, side / 4);
        painter.setPen(colours.color(QPalette::Text));
        painter.drawEllipse(QRectF(inset, inset, side - 2 * inset - 1, side - 2 * inset - 1));
        return glyph;
    }
    const int rows = std::max(4, side / 3);
    const int top = (side - 2 * rows) / 2;
    const int centre = side / 2;
    const QColor ink = colours.color(QPalette::ButtonText);
    for (int triangle = 0; triangle < 2; ++triangle) {
        for (int row = 0; row < rows; ++row) {
            const int halfWidth = command == cmBrowsePrevious ? row : rows - 1 - row;
            painter.fillRect(centre - halfWidth, top + triangle * rows + row, 2 * halfWidth + 1,
                             1, ink);
        }
    }
    return glyph;
}

// --- Caret ---------------------------------------------------------------------------------

bool TDocView::HasFocus() const
{
    return hasFocus();
}

QRect TDocView::CaretRect() const
{
    return m_caretCreated ? QRect(m_caretPos, m_caretSize) : QRect();
}

QPoint TDocView::EngineCaretPoint() const
{
    const TPixelPoint client = m_core.DocToClient(m_doc.CaretPos);
    return { client.X, client.Y };
}

bool TDocView::IsCaretDrawn() const
{
    return m_caretCreated && m_core.Flag(dwCaretShown) && m_blinkOn;
}

void TDocView::InvalidateCaret()
{
    // The paint in progress draws the caret as it stands when it ends.
    if (m_painting || !m_caretCreated)
        return;
    update(CaretRect());
}

void TDocView::RestartBlink()
{
    m_blinkOn = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of 0 means a caret that does not blink.
    if (flashTime > 0 && m_core.Flag(dwCaretShown))
        m_blinkTimer.start(flashTime / 2);
    else
        m_blinkTimer.stop();
}

void TDocView::FreezeCaretBlink(bool frozen)
{
    m_blinkFrozen = frozen;
    if (frozen && !m_blinkOn) {
        m_blinkOn = true;
        InvalidateCaret();
    }
}

void TDocView::CreateCaret(int32_t width, int32_t height)
{
    // A new caret replaces the old one and starts hidden.
    if (IsCaretDrawn())
        InvalidateCaret();
    m_core.SetFlag(dwCaretShown, false);
    m_caretCreated = true;
    m_caretSize = QSize(std::max(1, width), std::max(1, height));
    m_blinkTimer.stop();
}

void TDocView::DestroyCaret()
{
    if (IsCaretDrawn())
        InvalidateCaret();
    m_core.SetFlag(dwCaretShown, false);
    m_caretCreated = false;
    m_blinkTimer.stop();
}

void TDocView::SetCaretPos(TPixelPoint point)
{
    if (IsCaretDrawn())
        InvalidateCaret();
    m_caretPos = QPoint(point.X, point.Y);
    RestartBlink();
    if (IsCaretDrawn())
        InvalidateCaret();
}

void TDocView::HideCaret()
{
    if (!m_core.Flag(dwCaretShown))
        return;
    if (IsCaretDrawn())
        InvalidateCaret();
    m_core.SetFlag(dwCaretShown, false);
    m_blinkTimer.stop();
}

// The engine shows the caret wherever it placed it; the window's rules (focus, no
// selection, no narrow mouse tracking) decide whether it really shows.
void TDocView::ShowCaret()
{
    if (!m_caretCreated || !m_core.CanShowCaret())
        return;
    if (const TMainFormServices* mainForm = GetMainForm(); mainForm && mainForm->IsCustomizingToolbars())
        return;
    m_core.SetFlag(dwCaretAllowed, false);
    if (m_core.Flag(dwCaretShown))
        return;
    m_core.SetFlag(dwCaretShown, true);
    RestartBlink();
    InvalidateCaret();
}

void TDocView::UpdateCaretAllowed()
{
    m_core.UpdateCaretAllowed();
}

void TDocView::RecreateCaret()
{
    if (!m_core.IsUsable() || !m_doc.Flag(dfWindowFeedback))
        return;
    const bool focused = hasFocus();
    if (focused) {
        HideCaret();
        DestroyCaret();
    }
    m_doc.UpdateCaretShape();
    if (focused)
        CreateDocumentCaret(m_doc);
    m_doc.UpdateCaretCoordinates();
    if (!focused)
        return;
    m_doc.PlaceSystemCaret();
    if (m_core.UpdateCaretAllowed())
        ShowCaret();
}

// Over what the document painted, inside clip: inverting twice would take it away, so it
// is drawn only on pixels this paint renewed.
void TDocView::PaintCaret(QPainter& painter, const QRegion& clip)
{
    if (!IsCaretDrawn() || !clip.intersects(CaretRect()))
        return;
    TDeviceContext dc(painter, Resolution(), Resolution());
    dc.SetClipRegion(ToRegion(clip));
    // The slanted caret of italic text comes from the document, where it stands; a caret
    // the document has moved since it placed it is still drawn where the window has it.
    if (EngineCaretPoint() == m_caretPos &&
        m_caretSize == QSize(m_doc.CaretWidth, m_doc.CaretHeight))
        InvertCaret(m_doc, dc);
    else
        dc.InvertRect(FromQRect(CaretRect()));
}

QRect TDocView::UnfocusedCaretRect() const
{
    return { EngineCaretPoint(),
             QSize(std::max(1, m_doc.CaretWidth), std::max(1, m_doc.CaretHeight)) };
}

void TDocView::ShowCaretWithoutFocus(bool shown)
{
    if (!m_unfocusedCaret.isNull())
        update(m_unfocusedCaret);
    m_caretWithoutFocus = shown;
    m_unfocusedCaret = shown ? UnfocusedCaretRect() : QRect();
    if (shown)
        update(m_unfocusedCaret);
}

// The caret the focused window blinks is drawn by PaintCaret; this one stands still.
void TDocView::PaintUnfocusedCaret(QPainter& painter, const QRegion& clip)
{
    if (!m_caretWithoutFocus || hasFocus() || m_doc.HasSelection())
        return;
    const QRect caret = UnfocusedCaretRect();
    // A caret that moved since it was drawn leaves its old place to be painted again.
    if (caret != m_unfocusedCaret) {
        update(m_unfocusedCaret);
        m_unfocusedCaret = caret;
    }
    if (!clip.intersects(caret))
        return;
    TDeviceContext dc(painter, Resolution(), Resolution());
    dc.SetClipRegion(ToRegion(clip));
    InvertCaret(m_doc, dc);
}

void TDocView::EndDragFeedback()
{
    // The feedback is overlay state: taking it off is repainting without it.
    m_core.CancelDragFeedback();
    EndRulerDragFeedback();
    update();
}

void TDocView::CancelMode()
{
    const bool wasTracking = m_doc.IsWindowTrackingNarrow();
    EndDragFeedback();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->ClearStatusText();
    if (m_core.Flag(dwHandPanning))
        PlayEventSound(HandReleaseSound);
    if (m_core.Flag(dwSelecting))
        m_doc.AdjustAnchorToSelection();
    EndAutoscrollFeedback();
    m_core.Flags &= ~DocFormCancelledStates;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    // --- rulers: a drag on either ends with the window's mode.
    CancelRulerDrags();
    if (wasTracking)
        RecreateCaret();
}

void TDocView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The window's own caret takes over.
    if (m_caretWithoutFocus)
        ShowCaretWithoutFocus(false);
    if (!m_core.IsUsable())
        return;
    if (m_core.CanShowCaret())
        RecreateCaret();
    RequestMainFormUpdate();
}

void TDocView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    HideCaret();
    DestroyCaret();
    if (!m_core.IsUsable())
        return;
    // A drag to another program runs on without the focus.
    EndAutoscrollFeedback();
    if (!m_core.Flag(dwSourceDragRuns))
        m_core.Flags &= ~DocFormCancelledStates;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    // A ruler drag needs the window's keys and focus: without them it ends unapplied.
    CancelRulerDrags();
    EndDragFeedback();
}

void TDocView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The glyphs are drawn in the palette's colours.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        const int side = std::max(1, Metrics().ScrollBarExtent - 6);
        for (size_t i = 0; i < m_navButtons.size(); ++i) {
            m_navButtons[i]->setIconSize(QSize(side, side));
            m_navButtons[i]->setIcon(QIcon(NavGlyph(NavCommands[i], side, palette())));
        }
    }
}

int32_t TDocView::Resolution() const
{
    return m_doc.BaseResolution;
}

void TDocView::SetPrintSnapshot(bool take)
{
    m_printSnapshot = take ? grab() : QPixmap();
    if (!take)
        update();
}

void TDocView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // While a job runs the document stands at the printer's zoom: it is not painted.
    if (IsPrintingDocument()) {
        if (m_printSnapshot.isNull())
            painter.fillRect(event->rect(), palette().window());
        else
            painter.drawPixmap(0, 0, m_printSnapshot);
        return;
    }
    const bool caretWasDrawn = IsCaretDrawn();
    const QRect caretBefore = CaretRect();
    m_painting = true;
    QRegion painted = event->region();
    if (m_pendingPaint) {
        TDeviceContext dc(painter, Resolution(), Resolution());
        dc.SetClipRegion(ToRegion(m_pendingClip));
        (*m_pendingPaint)(dc);
        painted = m_pendingClip;
        // Other areas that waited came along: they get a paint of their own.
        const QRegion rest = event->region() - m_pendingClip;
        if (!rest.isEmpty())
            update(rest);
    } else {
        // The corner between the scroll bars is not the document's.
        const QRegion outside = event->region() - QRegion(ToQRect(m_doc.ViewRect));
        for (const QRect& rect : outside)
            painter.fillRect(rect, palette().window());

        m_activePainter = &painter;
        {
            TDeviceContext dc(painter, Resolution(), Resolution());
            m_doc.UpdateRegion = ToRegion(event->region());
            m_doc.Paint(&dc, nullptr);
        }
        m_activePainter = nullptr;
    }
    // The caret stands where the document's caret is, also after the view scrolled.
    if (m_caretCreated)
        m_caretPos = EngineCaretPoint();
    // Painting hides the caret; the document allows it again when it may show.
    if (m_core.Flag(dwCaretAllowed) && hasFocus())
        ShowCaret();
    m_painting = false;
    painter.setClipRegion(painted);
    PaintCaret(painter, painted & ToQRect(m_doc.ViewRect));
    PaintUnfocusedCaret(painter, painted & ToQRect(m_doc.ViewRect));
    PaintDragFeedback(painter);
    PaintRulerGuides(painter);
    // Where the caret was or now is, outside what was painted, gets a paint of its own.
    if (caretWasDrawn != IsCaretDrawn() || caretBefore != CaretRect()) {
        const QRegion stale = (QRegion(caretBefore) + QRegion(CaretRect())) - painted;
        if (!stale.isEmpty())
            update(stale);
    }
}

void TDocView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    GrowServiceBitmap(width(), height());
    if (!m_core.IsUsable())
        return;
    const TPixelRect client = ClientRect();
    ArrangeControls(client);
    SetViewRect(client);
    m_doc.UpdateCaretCoordinates();
    {
        TPushedFlags arranging(m_doc, { dfArrangingControls });
        if (m_doc.ViewMode == 2) {
            // The view's width is the lines' width: every line breaks anew.
            TPushedFlags noPaint(m_doc, { dfScrollWithoutPaint });
            m_doc.InvalidateAllLayouts();
            m_doc.ClearPages();
            TTextPosition caret = m_doc.Caret;
            m_doc.LocatePosition(caret);
            m_doc.SetCursor(caret, TDoc::scKeepAfterBreak);
            m_doc.ArrangePages();
        } else {
            // Fitted zooms follow the view's new size.
            m_doc.SetZoom(m_doc.VertZoom);
        }
    }
    update();
    RequestMainFormUpdate();
}

bool TDocView::SelectMisspeltWordAtCaret()
{
    return ::SelectMisspeltWordAtCaret(m_doc, ProgramSpelling());
}

void TDocView::PopupContextMenuAtCaret()
{
    ShowKeyboardContextMenu(*this);
}

void TDocView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (event->reason() != QContextMenuEvent::Keyboard)
        return;
    RunGuarded([this] { ShowKeyboardContextMenu(*this); });
}
