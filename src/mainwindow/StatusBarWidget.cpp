/*
 * Draws and drives the main window's status bar: per-document panels, a message or progress line
 * that takes their place, a zoom slider with repeating buttons, and hover and press tinting.
 * Update gathers a TStatusInfo from the active document, and ApplyInfo turns it into panel texts
 * and widths; the widths only grow, except that the position and line widths are reset when the
 * view mode changes. Relayout lets ComputeHiddenStatusPanels drop panels that do not fit.
 * PanelRect then places the left group from the left edge and the fixed group from the right edge.
 * Mouse, tooltip and context-menu events go through HitTest and PanelRect and pass clicks to
 * m_actions. paintEvent draws into an off-screen image, tints it pixel by pixel, and copies it to
 * the widget. The clock can be replaced, so repeat and double-click timing can be driven without
 * real time.
 */
#include "mainwindow/StatusBarWidget.h"

#include "commands/MainTimers.h"
#include "controls/CommandMenuWidgets.h"
#include "dialogs/StringListPopup.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "foundation/EventGuard.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/VarCommandParam.h"

#include <algorithm>
#include <chrono>

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>

namespace {

// Kinds of the Go To dialog's target.
constexpr int32_t GoToPage = 0;
constexpr int32_t GoToSection = 1;
constexpr int32_t GoToLine = 3;

constexpr int32_t FirstRepeatDelay = 350; // ms before a held zoom button repeats
// The repeat timer's period and also the gap between steps after the first. ZoomRepeatTick
// measures elapsed time with m_clock, so the timer only polls.
constexpr int32_t RepeatInterval = 50;

// The icon panel holds IconCount cells of this width, centred in the panel. Painting and hint
// hit-testing both scale it with ScaleToUiFont, so they agree on which cell is where.
constexpr int32_t IconCellWidth = 15;
constexpr int32_t IconCount = 3;

const QColor GreyLine(128, 128, 128);
const QColor ProgressFrame(105, 105, 105);
const QColor ProgressFill(123, 104, 238);
const QColor TargetReached(0, 208, 0);
const QColor TargetReachedBlink(0, 240, 0);
const QColor TargetFill(0, 224, 0);
const QColor TargetFrame(0, 160, 0);
const QColor PassiveFrame(128, 128, 192);
const QColor HotColour(0, 102, 204);

// steady_clock never goes backwards, so repeat and double-click intervals cannot turn negative
// when the system time changes.
int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// TRect has exclusive Right and Bottom edges, while QRect's two-point form is inclusive, hence the
// -1. Left 10 and Right 20 give a QRect 10 pixels wide.
QRect ToQt(const TZoomSlider::TRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

// panels is a bit set indexed by panel number; panel 2 tests the bit 1 << 2 = 4.
bool Shows(uint32_t panels, int32_t panel) { return (panels & (1u << panel)) != 0; }

// Picks the view button drawn as active: view mode 1 is draft, 2 is wrap, and any other value is
// print layout.
int32_t ActiveViewPanel(const TStatusInfo& info)
{
    switch (info.ViewMode) {
    case 1: return spDraftView;
    case 2: return spWrapView;
    default: return spPrintLayout;
    }
}

// PanelText returns a reference, so an out-of-range panel needs a string that outlives the call.
const std::string EmptyText;

} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent), m_clock(SteadyMilliseconds)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Panels start at their scaled minimum widths; ApplyInfo only ever widens them from there.
    for (int32_t i = 0; i < StatusPanelCount; ++i)
        m_widths[static_cast<size_t>(i)] = ScaleToUiFont(StatusPanelMinWidth(i));
    m_repeatTimer.setInterval(RepeatInterval);
    // Each tick passes the current clock time, and ZoomRepeatTick decides whether enough time has
    // passed to step.
    QObject::connect(&m_repeatTimer, &QTimer::timeout, this, [this] { ZoomRepeatTick(m_clock()); });
}

TStatusBar::~TStatusBar() = default;

// Scaled by the logical DPI against 96 and never below 1; at 144 dpi the margin is MulDiv(6, 144,
// 96) = 9.
int32_t TStatusBar::PanelMargin() const { return std::max(1, MulDiv(6, logicalDpiY(), 96)); }

int32_t TStatusBar::TextTop() const { return std::max(1, MulDiv(3, logicalDpiY(), 96)); }

int32_t TStatusBar::Unit() const { return std::max(1, ScaleToUiFont(1)); }

QSize TStatusBar::sizeHint() const
{
    // One line of text, TextTop above and below it, and one pixel for the grey line that
    // paintEvent draws on row 0.
    return QSize(400, fontMetrics().height() + 2 * TextTop() + 1);
}

void TStatusBar::SetActions(TStatusBarActions* actions)
{
    // Null brings back the built-in default actions, so m_actions is never null.
    m_actions = actions != nullptr ? actions : &m_defaultActions;
}

void TStatusBar::SetClock(std::function<int64_t()> clock)
{
    // An empty function falls back to the steady clock, so m_clock can always be called.
    m_clock = clock ? std::move(clock) : std::function<int64_t()>(SteadyMilliseconds);
}

// --- Texts ------------------------------------------------------------------------------

void TStatusBar::Update(TDoc* doc)
{
    // Bits beyond the 19 panels may come from a stored value and mean nothing.
    const uint32_t shown = static_cast<uint32_t>(GetOptions().View.StatusBarPanels) & StatusPanelMask;
    // Without a document every text is cleared and m_hasDocument is false, so paintEvent draws no
    // panels.
    if (doc == nullptr) {
        ApplyInfo(nullptr, shown);
        return;
    }
    TStatusInfo info = GatherStatusInfo(*doc, shown);
    // Overwrite mode and the spell animation phase belong to the window, not the document, so they
    // are filled in only when a main form exists.
    if (const TMainFormServices* mainForm = GetMainForm()) {
        info.Overwrite = mainForm->IsOvertypeMode();
        info.SpellAnimationPhase = mainForm->SpellAnimationPhase();
    }
    ApplyInfo(&info, shown);
}

void TStatusBar::ApplyInfo(const TStatusInfo* info, uint32_t shownPanels)
{
    // Masked again because ApplyInfo can also be called directly with an unmasked set.
    m_shownPanels = shownPanels & StatusPanelMask;
    m_hasDocument = info != nullptr;
    if (info == nullptr) {
        for (std::string& text : m_texts)
            text.clear();
        Relayout();
        update();
        return;
    }
    m_info = *info;
    // The position texts of print layout and draft views differ much in length.
    if (m_lastViewMode != info->ViewMode) {
        m_lastViewMode = info->ViewMode;
        // Resetting to 0 lets these two panels shrink to the new view's text; every other width
        // only grows.
        m_widths[spPosition] = 0;
        m_widths[spLine] = 0;
    }
    const QFontMetrics metrics = fontMetrics();
    const int32_t margin = PanelMargin();
    // Panels that are switched off keep their old text and width. An empty text leaves the width
    // as it was.
    for (int32_t i = StatusPanelCount - 1; i >= 0; --i) {
        if (!Shows(m_shownPanels, i))
            continue;
        std::string& text = m_texts[static_cast<size_t>(i)];
        text = StatusPanelText(i, *info);
        if (text.empty())
            continue;
        int32_t& width = m_widths[static_cast<size_t>(i)];
        // Text advance plus a margin on each side, never less than before. A 50-pixel text with
        // margin 6 makes the panel at least 62 wide, and it stays that wide when the text gets
        // shorter.
        width = std::max(width, 2 * margin + metrics.horizontalAdvance(ToQt(text)));
    }
    Relayout();
    update();
}

const std::string& TStatusBar::PanelText(int32_t panel) const
{
    // Out-of-range panels get the shared empty string rather than an index past the array.
    return panel >= 0 && panel < StatusPanelCount ? m_texts[static_cast<size_t>(panel)] : EmptyText;
}

int32_t TStatusBar::PanelWidth(int32_t panel) const
{
    return panel >= 0 && panel < StatusPanelCount ? m_widths[static_cast<size_t>(panel)] : 0;
}

// --- Messages and progress ------------------------------------------------------------------

void TStatusBar::SetStatusText(TStatusMessageKind kind, const std::string& text)
{
    // Whatever the program shows next replaces a command hint for good.
    m_hintShown = false;
    // An unchanged message skips the repaint, but the hint flag has already been cleared above.
    if (kind == m_messageKind && text == m_messageText)
        return;
    m_messageKind = kind;
    m_messageText = text;
    update();
}

void TStatusBar::PushStatusText() { m_textStack.Push(m_messageKind, m_messageText); }

void TStatusBar::PopStatusText()
{
    // The saved message is restored only when Pop reports that there was one.
    if (m_textStack.Pop())
        SetStatusText(m_textStack.SavedKind(), m_textStack.SavedText());
}

void TStatusBar::BeginProgress(int32_t maximum, const std::string& text)
{
    // A negative maximum counts as 0, and SetProgressPosition's clamp then keeps the position at
    // 0.
    m_progressMaximum = std::max(0, maximum);
    m_progressPosition = 0;
    m_messageText = text;
    m_messageKind = TStatusMessageKind::Progress;
    update();
}

void TStatusBar::EndProgress(bool fillFirst)
{
    // The full bar is painted synchronously with repaint, so it appears before the message is
    // cleared.
    if (fillFirst) {
        SetProgressPosition(m_progressMaximum);
        repaint();
    }
    SetStatusText(TStatusMessageKind::None, {});
}

void TStatusBar::SetProgressPosition(int32_t position)
{
    // Out-of-range positions are clamped into 0 to maximum, and an unchanged position does
    // nothing.
    position = std::clamp(position, 0, m_progressMaximum);
    if (position == m_progressPosition)
        return;
    // When the old and new positions fill the same number of cells, the picture would not change,
    // so nothing is repainted.
    const bool sameCells = FilledProgressCells(position, m_progressMaximum)
                           == FilledProgressCells(m_progressPosition, m_progressMaximum);
    m_progressPosition = position;
    if (!sameCells)
        update();
}

// --- Layout -----------------------------------------------------------------------------

void TStatusBar::Relayout()
{
    // ComputeHiddenStatusPanels chooses, from the widths, the shown set and the bar width, which
    // panels to drop. A repaint follows only when that set changes.
    const uint32_t hidden = ComputeHiddenStatusPanels(m_widths, m_shownPanels, width());
    if (hidden == m_hiddenPanels)
        return;
    m_hiddenPanels = hidden;
    update();
}

void TStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

QRect TStatusBar::PanelRect(int32_t panel) const
{
    // An empty rectangle means the panel is out of range, switched off or dropped for room;
    // callers treat isEmpty as not drawn.
    if (panel < 0 || panel >= StatusPanelCount || !Shows(m_shownPanels, panel)
        || Shows(m_hiddenPanels, panel))
        return {};
    // Starting at 1 leaves row 0 for the grey line.
    const int32_t top = 1;
    const int32_t bottom = height();
    int32_t x = 0;
    // Each left panel has a 1-pixel gap before it and 1 pixel after it for its separator. With
    // widths 40 and 60, the first starts at x 1 and the second at 1 + 40 + 1 + 1 = 43.
    for (int32_t i = 0; i < FirstFixedStatusPanel; ++i) {
        if (!Shows(m_shownPanels, i) || Shows(m_hiddenPanels, i))
            continue;
        x += 1;
        if (i == panel)
            return QRect(x, top, m_widths[static_cast<size_t>(i)], bottom - top);
        x += m_widths[static_cast<size_t>(i)] + 1;
    }
    // The right-hand group ends at the right edge.
    int32_t right = width();
    // The fixed group is laid out leftward from the right edge and does not consult the hidden
    // set. With a bar 500 wide, a last panel 80 wide starts at 420, and a 30-wide panel before it
    // ends at 419 and starts at 389.
    for (int32_t i = StatusPanelCount - 1; i >= FirstFixedStatusPanel; --i) {
        if (!Shows(m_shownPanels, i))
            continue;
        const int32_t w = m_widths[static_cast<size_t>(i)];
        if (i == panel)
            return QRect(right - w, top, w, bottom - top);
        right -= w + 1;
    }
    return {};
}

TZoomSlider TStatusBar::ZoomSlider() const
{
    const QRect r = PanelRect(spZoomSlider);
    // Converted to the slider's exclusive edges. When the slider panel is not shown, the rectangle
    // is empty and so is the slider.
    return TZoomSlider({ r.left(), r.top(), r.left() + r.width(), r.top() + r.height() },
                       PanelMargin(), Unit(), fontMetrics().height());
}

// --- Mouse ------------------------------------------------------------------------------------

int32_t TStatusBar::HitTest(const QPoint& point) const
{
    // No panel is hit while a message or progress is shown or no document is open. The same holds
    // when the application is inactive, the window is disabled or toolbars are being customised,
    // so none of these states allows hover, clicks or panel tooltips.
    if (!rect().contains(point) || !m_hasDocument || m_messageKind != TStatusMessageKind::None)
        return spNone;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return spNone;
    if (const TMainFormServices* mainForm = GetMainForm()) {
        if (!mainForm->IsWindowEnabled() || mainForm->IsCustomizingToolbars())
            return spNone;
    }
    // Returns the first panel, from the right, whose rectangle holds the point.
    for (int32_t i = StatusPanelCount - 1; i >= 0; --i) {
        if (PanelRect(i).contains(point))
            return i;
    }
    return spNone;
}

bool TStatusBar::IsPanelClickable(int32_t panel)
{
    if (!IsStatusPanelClickable(panel))
        return false;
    // The modified panel is clickable only while its command is enabled. The spelling panel is not
    // clickable in print preview, where nothing is drawn for it.
    if (panel == spModified)
        return m_actions->IsCommandEnabled(StatusPanelCommand(spModified));
    if (panel == spSpelling)
        return !m_info.PrintPreview;
    return true;
}

void TStatusBar::SetHot(int32_t panel, uint8_t zoomPart)
{
    // Repaints only when the hot panel or zoom part actually changes.
    if (panel == m_hotPanel && zoomPart == m_hotZoomPart)
        return;
    m_hotPanel = panel;
    m_hotZoomPart = zoomPart;
    update();
}

void TStatusBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_mouseInside = rect().contains(point);
    const int32_t panel = HitTest(point);
    // A zoom part is only looked up over the slider; elsewhere the part is none.
    const uint8_t part = panel == spZoomSlider
                             ? uint8_t(ZoomSlider().HitTest(point.x(), point.y(), m_info.Zoom))
                             : uint8_t(TZoomSlider::zpNone);
    SetHot(panel, part);
    // While the thumb is held, the zoom follows the pointer's x. This does not depend on the hit
    // test, so the drag goes on outside the slider.
    if (m_pressedZoomPart == TZoomSlider::zpThumb) {
        const int32_t zoom = ZoomSlider().ZoomAt(point.x());
        if (zoom != m_info.Zoom)
            SetZoom(zoom);
    }
}

void TStatusBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // Cleared for each press so that only repeat ticks of this press can suppress the release
    // step.
    m_zoomStepped = false;
    const int32_t panel = HitTest(point);
    if (panel == spZoomSlider) {
        const uint8_t part = ZoomSlider().HitTest(point.x(), point.y(), m_info.Zoom);
        SetHot(panel, part);
        m_pressedPanel = spZoomSlider;
        // A press on the track is not held: the release sets the zoom.
        m_pressedZoomPart = part == TZoomSlider::zpTrack ? uint8_t(TZoomSlider::zpNone) : part;
        // The repeat starts counting from the press. The timer runs only for the two buttons.
        m_repeatTime = m_clock();
        m_repeatCount = 0;
        if (part == TZoomSlider::zpZoomIn || part == TZoomSlider::zpZoomOut)
            m_repeatTimer.start();
    } else if (panel != spNone && IsPanelClickable(panel)) {
        m_pressedPanel = panel;
    }
    update();
}

void TStatusBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const int32_t panel = HitTest(point);
    const int32_t pressed = m_pressedPanel;
    if (pressed == spZoomSlider) {
        // A button that the repeat ticks have already stepped does not step again on release. A
        // held zoom-in that repeated twice ends at two steps, while a quick click steps once on
        // release.
        if (panel == spZoomSlider && !m_zoomStepped)
            ReleaseOnZoomSlider(point);
    } else if (pressed != spNone && panel == pressed) {
        RunPanelAction(panel, point);
    }
    // Ends any repeat and clears all press state, whatever was hit.
    m_repeatTimer.stop();
    m_pressedPanel = spNone;
    m_pressedZoomPart = TZoomSlider::zpNone;
    m_zoomStepped = false;
    update();
}

void TStatusBar::ReleaseOnZoomSlider(const QPoint& point)
{
    const TZoomSlider slider = ZoomSlider();
    const uint8_t part = slider.HitTest(point.x(), point.y(), m_info.Zoom);
    // A track press that was not held sets the zoom to the clicked position.
    if (part == TZoomSlider::zpTrack && m_pressedZoomPart == TZoomSlider::zpNone) {
        SetZoom(slider.ZoomAt(point.x()));
        return;
    }
    // Two thumb clicks within the double-click interval run the Zoom command. After a pair, the
    // stored time is moved far into the past, so a third click starts a new pair; INT64_MIN / 2
    // keeps now - m_lastThumbClick from overflowing.
    if (part == TZoomSlider::zpThumb && m_pressedZoomPart == TZoomSlider::zpThumb) {
        const int64_t now = m_clock();
        const int64_t doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const bool second = now - m_lastThumbClick <= doubleClick;
        m_lastThumbClick = second ? INT64_MIN / 2 : now;
        if (second)
            m_actions->ExecuteCommand(StatusPanelCommand(spZoom));
        return;
    }
    // A button released on the same button that was pressed steps the zoom once.
    if (part == m_pressedZoomPart
        && (part == TZoomSlider::zpZoomIn || part == TZoomSlider::zpZoomOut))
        SetZoom(TZoomSlider::StepZoom(m_info.Zoom, part == TZoomSlider::zpZoomIn));
}

void TStatusBar::ZoomRepeatTick(int64_t nowMs)
{
    const uint8_t part = m_pressedZoomPart;
    if (part != TZoomSlider::zpZoomIn && part != TZoomSlider::zpZoomOut)
        return;
    // The button repeats only while the mouse stays on it.
    if (m_hotZoomPart != part)
        return;
    // The first step needs 350 ms, later ones 50 ms. Pressed at 0, the ticks up to 300 do nothing,
    // 350 steps, and then 400, 450 and so on.
    const int32_t delay = m_repeatCount == 0 ? FirstRepeatDelay : RepeatInterval;
    if (nowMs - m_repeatTime < delay)
        return;
    m_repeatTime = nowMs;
    ++m_repeatCount;
    m_zoomStepped = true;
    SetZoom(TZoomSlider::StepZoom(m_info.Zoom, part == TZoomSlider::zpZoomIn));
}

void TStatusBar::SetZoom(int32_t zoom)
{
    // The zoom is kept within the slider's range, and an unchanged zoom sends no command.
    zoom = std::clamp(zoom, TZoomSlider::MinZoom, TZoomSlider::MaxZoom);
    if (zoom == m_info.Zoom)
        return;
    TVarCommand_Param param;
    param.Value = zoom;
    // The document's zoom is changed through the vcZoomPercent command.
    m_actions->ExecuteVarCommand(vcZoomPercent, param);
    // Shown at once; the next refresh reads the document's own zoom.
    m_info.Zoom = zoom;
    // The zoom text is rebuilt only when its panel is shown.
    if (Shows(m_shownPanels, spZoom))
        m_texts[spZoom] = StatusPanelText(spZoom, m_info);
    update();
}

void TStatusBar::RunPanelAction(int32_t panel, const QPoint& point)
{
    TVarCommand_Param param;
    switch (panel) {
    case spPosition: {
        const QRect r = PanelRect(panel);
        // Outside view mode 0 the Go To targets a section. In mode 0 a click on the right half
        // targets a section only when there are several; with 3 sections it targets a section,
        // with 1 a page.
        const bool rightHalf = point.x() >= r.left() + r.width() / 2;
        const bool noPages = m_info.ViewMode != 0;
        param.Value = noPages || (rightHalf && m_info.SectionCount > 1) ? GoToSection : GoToPage;
        m_actions->ExecuteVarCommand(vcGoToLocation, param);
        break;
    }
    case spLine:
        param.Value = GoToLine;
        m_actions->ExecuteVarCommand(vcGoToLocation, param);
        break;
    case spSpelling: m_actions->SpellStatusClick(); break;
    case spWritingTarget:
        // A click on a reached target sets its amount to 0 and asks the window to refresh before
        // the dialog opens.
        if (m_info.TargetReached) {
            if (TDoc* doc = GetActiveDoc())
                doc->WritingTarget.Amount = 0;
            if (TMainFormServices* mainForm = GetMainForm())
                mainForm->RequestUpdate();
        }
        m_actions->ShowWritingTargetDialog();
        break;
    default:
        // Any other panel runs its mapped command; 0 means the panel has none.
        if (const int32_t command = StatusPanelCommand(panel))
            m_actions->ExecuteCommand(command);
        break;
    }
}

void TStatusBar::SetWritingTargetBlink(bool secondPhase)
{
    // A phase change repaints only the writing-target panel, and only when it is shown.
    if (secondPhase == m_targetBlink)
        return;
    m_targetBlink = secondPhase;
    const QRect r = PanelRect(spWritingTarget);
    if (!r.isEmpty())
        update(r);
}

// Ends any press or repeat without running its action and drops the hover look.
void TStatusBar::CancelMode()
{
    m_repeatTimer.stop();
    m_pressedPanel = spNone;
    m_pressedZoomPart = TZoomSlider::zpNone;
    m_mouseInside = false;
    update();
}

void TStatusBar::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_mouseInside = true;
    update();
}

void TStatusBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_mouseInside = false;
    // Leaving drops the hot panel and part, so no hover tint stays behind.
    m_hotPanel = spNone;
    m_hotZoomPart = TZoomSlider::zpNone;
    update();
}

void TStatusBar::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    const int32_t panel = HitTest(event->pos());
    RunGuarded([&] {
        // A menu still open from an earlier right-click is closed first.
        if (m_popupMenu)
            m_popupMenu->close();
        // The position panels offer the document's bookmarks in the pop-up string chooser.
        const std::vector<std::string> bookmarks = m_actions->BookmarkChoices(panel, m_info);
        if (!bookmarks.empty()) {
            ShowStringListPopup(bookmarks, event->globalPos(), TStatusBarActions::GoToChosenBookmark);
            return;
        }
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        auto* commands = new TCommandMenu(TMenuKind::Other, menu);
        m_actions->FillPanelMenu(panel, m_info, commands->Root());
        // A panel with no menu items gets nothing: the menu is deleted and never shown.
        if (commands->Root().Children.empty()) {
            delete menu;
            return;
        }
        commands->BuildInto(*menu);
        m_popupMenu = menu;
        menu->popup(event->globalPos());
    });
}

QMenu* TStatusBar::PopupMenu() const
{
    return m_popupMenu.data();
}

void TStatusBar::ShowCommandHint(const std::string& text)
{
    // A hint never hides a message or progress the program shows; it only takes the place
    // of the panels, and gives it back when the pointer leaves.
    if (text.empty()) {
        // An empty text clears the status line only when a hint put it there.
        if (m_hintShown)
            ClearStatusText();
        m_hintShown = false;
        return;
    }
    // A message or progress from the program blocks the hint, but an earlier hint may be replaced.
    if (m_messageKind != TStatusMessageKind::None && !m_hintShown)
        return;
    SetStatusText(TStatusMessageKind::Text, text);
    m_hintShown = true;
}

// --- Hints ----------------------------------------------------------------------------------

std::string TStatusBar::ViewButtonHint(int32_t panel)
{
    return m_actions->CommandHint(StatusPanelCommand(panel));
}

std::string TStatusBar::HintAt(const QPoint& point)
{
    std::string hint = PanelHintAt(point);
    // A panel whose click is greyed tells why, after what the panel is.
    const int32_t command = StatusPanelCommand(HitTest(point));
    if (!hint.empty() && command != 0) {
        // The two \r become line breaks in event(), leaving a blank line between the panel's hint
        // and the reason.
        if (const std::string why = m_actions->DisabledHint(command); !why.empty())
            hint += "\r\r" + why;
    }
    return hint;
}

std::string TStatusBar::PanelHintAt(const QPoint& point)
{
    const int32_t panel = HitTest(point);
    switch (panel) {
    case spNone:
        return {};
    case spIcons: {
        const QRect r = PanelRect(panel);
        const int32_t cell = ScaleToUiFont(IconCellWidth);
        // Cells are centred in the panel. With a panel 60 wide and cells of 15, left is 7 pixels
        // in, so a point 20 pixels past left is in cell 1.
        const int32_t left = r.left() + (r.width() - IconCount * cell) / 2;
        const int32_t index = point.x() < left ? -1 : (point.x() - left) / cell;
        const std::array<std::pair<bool, const char*>, IconCount> icons { {
            { m_info.SafeCopyCreated, "Safe Copy created" },
            { m_info.RestoredFromSafeCopy, "Restored from Safe Copy" },
            { m_info.Encrypted, "Encrypted" },
        } };
        // Only icons that are currently shown have hints.
        if (index < 0 || index >= IconCount || !icons[static_cast<size_t>(index)].first)
            return {};
        return icons[static_cast<size_t>(index)].second;
    }
    case spDraftView:
    case spWrapView:
    case spPrintLayout:
        return ViewButtonHint(panel);
    case spZoomSlider: {
        const TZoomSlider slider = ZoomSlider();
        switch (slider.HitTest(point.x(), point.y(), m_info.Zoom)) {
        case TZoomSlider::zpZoomOut: return "Zoom out";
        case TZoomSlider::zpZoomIn: return "Zoom in";
        case TZoomSlider::zpThumb: return "Zoom";
        // The track hint names the zoom that a click at the pointer would set.
        case TZoomSlider::zpTrack: return "Zoom " + std::to_string(slider.ZoomAt(point.x())) + "%";
        default: return {};
        }
    }
    default:
        return StatusPanelHint(panel, m_info);
    }
}

bool TStatusBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::string hint = HintAt(help->pos());
    // An empty hint hides any tooltip still showing.
    if (hint.empty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Below the bar: at the panel's left edge, at a zoom part, or at the cursor on the track.
    const int32_t panel = HitTest(help->pos());
    int32_t x = PanelRect(panel).left();
    if (panel == spZoomSlider) {
        const TZoomSlider slider = ZoomSlider();
        switch (slider.HitTest(help->pos().x(), help->pos().y(), m_info.Zoom)) {
        case TZoomSlider::zpZoomOut: x = slider.ZoomOutButton().Left; break;
        case TZoomSlider::zpZoomIn: x = slider.ZoomInButton().Left; break;
        case TZoomSlider::zpThumb: x = slider.Thumb(m_info.Zoom).Left; break;
        default: x = help->pos().x(); break;
        }
    }
    QString text = ToQt(hint);
    text.replace(QChar('\r'), QChar('\n'));
    QToolTip::showText(mapToGlobal(QPoint(x, height())), text, this);
    return true;
}

// --- Painting -------------------------------------------------------------------------------

void TStatusBar::paintEvent(QPaintEvent* /*event*/)
{
    // The buffer is in device pixels and is remade only when the widget's size or pixel ratio
    // changes.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (m_buffer.size() != pixels) {
        m_buffer = QImage(pixels, QImage::Format_RGB32);
        m_buffer.setDevicePixelRatio(ratio);
    }
    {
        QPainter painter(&m_buffer);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(GreyLine);
        painter.drawLine(0, 0, width() - 1, 0);
        painter.setFont(font());
        if (m_messageKind == TStatusMessageKind::Progress)
            PaintProgress(painter);
        else if (m_messageKind == TStatusMessageKind::Text) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(PanelMargin(), 1, width() - PanelMargin(), height() - 1),
                             Qt::AlignVCenter | Qt::AlignLeft, ToQt(m_messageText));
        } else if (m_hasDocument)
            PaintPanels(painter);
    }
    // Tinting runs after the first painter has closed, because TintPanel writes pixels directly
    // and opens its own painter.
    if (m_messageKind == TStatusMessageKind::None && m_hasDocument) {
        for (int32_t i = 0; i < StatusPanelCount; ++i) {
            const QRect r = PanelRect(i);
            if (!r.isEmpty())
                TintPanel(m_buffer, i, r);
        }
    }
    QPainter(this).drawImage(0, 0, m_buffer);
}

void TStatusBar::PaintProgress(QPainter& painter)
{
    const int32_t u = Unit();
    const int32_t barHeight = height();
    const int32_t cell = std::max(1, ProgressCellSize(barHeight));
    // Each cell takes its size plus a gap of u, with one more u and a 2-pixel border; N cells of 8
    // with u = 1 give N × 9 + 3.
    const int32_t frameWidth = ProgressCellCount * (cell + u) + u + 2;
    const int32_t frameHeight = cell + 2 * u + 2;
    const int32_t left = PanelMargin();
    // The +1 keeps the frame centred below the grey top line.
    const int32_t top = (barHeight - frameHeight) / 2 + 1;
    painter.setPen(ProgressFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(left, top, frameWidth - 1, frameHeight - 1);
    const int32_t filled = FilledProgressCells(m_progressPosition, m_progressMaximum);
    for (int32_t i = 0; i < filled; ++i)
        painter.fillRect(left + 1 + u + i * (cell + u), top + 1 + u, cell, cell, ProgressFill);
    painter.setPen(Qt::black);
    const int32_t textLeft = left + frameWidth + 2 * PanelMargin();
    painter.drawText(QRect(textLeft, 1, std::max(0, width() - textLeft), barHeight - 1),
                     Qt::AlignVCenter | Qt::AlignLeft, ToQt(m_messageText));
}

void TStatusBar::PaintPanels(QPainter& painter)
{
    for (int32_t i = 0; i < StatusPanelCount; ++i) {
        const QRect r = PanelRect(i);
        if (r.isEmpty())
            continue;
        PaintPanel(painter, i, r);
        // Separators follow only the panels of the left group.
        if (i < FirstFixedStatusPanel) {
            painter.setPen(QColor(160, 160, 160));
            painter.drawLine(r.right() + 1, r.top() + 2, r.right() + 1, r.bottom() - 2);
        }
    }
}

void TStatusBar::PaintPanel(QPainter& painter, int32_t panel, const QRect& r)
{
    const int32_t u = Unit();
    const int32_t margin = PanelMargin();
    const QString text = ToQt(m_texts[static_cast<size_t>(panel)]);
    switch (panel) {
    case spIcons: {
        const int32_t cell = ScaleToUiFont(IconCellWidth);
        const int32_t left = r.left() + (r.width() - IconCount * cell) / 2;
        // The icon side fits both the cell width and the panel height, with room for margins.
        const int32_t side = std::min(cell - 3 * u, r.height() - 6 * u);
        const int32_t top = r.top() + (r.height() - side) / 2;
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (m_info.SafeCopyCreated) {
            const QRect box(left + (cell - side) / 2, top, side, side);
            painter.fillRect(box, QColor(40, 120, 200));
            painter.fillRect(box.adjusted(side / 4, 0, -side / 4, -side / 2), Qt::white);
        }
        if (m_info.RestoredFromSafeCopy) {
            const QRect box(left + cell + (cell - side) / 2, top, side, side);
            painter.setPen(QPen(QColor(220, 120, 0), 2 * u));
            painter.drawArc(box.adjusted(u, u, -u, -u), 90 * 16, 270 * 16);
        }
        if (m_info.Encrypted) {
            const QRect box(left + 2 * cell + (cell - side) / 2, top, side, side);
            painter.setPen(QPen(QColor(90, 90, 90), u));
            painter.setBrush(Qt::NoBrush);
            painter.drawArc(box.adjusted(side / 4, 0, -side / 4, -side / 3), 0, 180 * 16);
            painter.fillRect(box.adjusted(0, side / 2 - u, 0, 0), QColor(200, 160, 0));
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        return;
    }
    case spSpelling: {
        if (m_info.PrintPreview)
            return;
        // state indexes Colours; state 0 also draws the text grey.
        const int32_t state = SpellIconState(m_info);
        static const std::array<QColor, 6> Colours { QColor(150, 150, 150), QColor(90, 90, 90),
                                                     QColor(0, 150, 0), QColor(200, 140, 0),
                                                     QColor(210, 0, 0), QColor(40, 120, 200) };
        painter.setPen(state == 0 ? QColor(150, 150, 150) : QColor(Qt::black));
        QFont small = font();
        // The label is 75 % of the bar font, never below 5 points.
        small.setPointSizeF(std::max(5.0, small.pointSizeF() * 0.75));
        painter.setFont(small);
        painter.drawText(r.adjusted(0, 0, 0, -r.height() / 3), Qt::AlignCenter, "abc");
        painter.setFont(font());
        const int32_t y = r.bottom() - r.height() / 3;
        painter.setPen(QPen(Colours[static_cast<size_t>(state)], 2 * u));
        painter.drawLine(r.left() + margin, y, r.right() - margin, y);
        if (m_info.SpellChecking) {
            // A darker stretch runs along the line, one step a tick of the animation.
            constexpr int32_t Steps = TMainTimerWork::AnimationPhases;
            const int32_t width = r.width() - 2 * margin;
            // The line is cut into AnimationPhases equal steps. Phase p starts the darker stretch
            // p/AnimationPhases of the way along, one step long; out-of-range phases are clamped.
            const int32_t phase = std::clamp(m_info.SpellAnimationPhase, 0, Steps - 1);
            const int32_t from = r.left() + margin + width * phase / Steps;
            painter.setPen(QPen(Colours[static_cast<size_t>(state)].darker(170), 2 * u));
            painter.drawLine(from, y, from + width / Steps, y);
        }
        return;
    }
    case spDraftView:
    case spWrapView:
    case spPrintLayout: {
        const int32_t pageHeight = r.height() - 6 * u;
        // The page icon is about 3 wide for 4 high plus 2u, capped by the panel width.
        const int32_t pageWidth = std::min(r.width() - 6 * u, pageHeight * 3 / 4 + 2 * u);
        const QRect page(r.left() + (r.width() - pageWidth) / 2,
                         r.top() + (r.height() - pageHeight) / 2, pageWidth, pageHeight);
        if (panel == spPrintLayout) {
            painter.fillRect(page, Qt::white);
            painter.setPen(QColor(90, 90, 90));
            painter.drawRect(page.adjusted(0, 0, -1, -1));
        }
        // The line length tells the views apart: 60 % of the page for draft, 45 % for wrap, and
        // nearly the full page for print layout.
        const int32_t column = panel == spDraftView  ? page.width() * 60 / 100
                               : panel == spWrapView ? page.width() * 45 / 100
                                                     : page.width() - 4 * u;
        const int32_t lineLeft = page.left() + (page.width() - column) / 2;
        painter.setPen(QColor(70, 70, 70));
        for (int32_t y = page.top() + 2 * u; y < page.bottom() - u; y += 2 * u)
            painter.drawLine(lineLeft, y, lineLeft + column - 1, y);
        return;
    }
    case spZoomSlider:
        PaintZoomSlider(painter);
        return;
    case spWritingTarget: {
        const QRect bar = r.adjusted(2 * u, 2 * u, -2 * u, -2 * u);
        // A bar is drawn only when a target amount is set. The fill is proportional and capped at
        // the amount; 250 of 1000 on an 80-pixel bar fills 20 pixels.
        if (m_info.TargetAmount > 0) {
            if (m_info.TargetReached)
                painter.fillRect(bar, m_targetBlink ? TargetReachedBlink : TargetReached);
            else if (m_info.TargetProgress > 0)
                painter.fillRect(bar.left(), bar.top(),
                                 MulDiv(bar.width(), std::min(m_info.TargetProgress, m_info.TargetAmount),
                                        m_info.TargetAmount),
                                 bar.height(), TargetFill);
            painter.setBrush(Qt::NoBrush);
            // Negative progress that has not reached the target gets a double red frame.
            if (!m_info.TargetReached && m_info.TargetProgress < 0) {
                painter.setPen(Qt::red);
                painter.drawRect(bar.adjusted(0, 0, -1, -1));
                painter.drawRect(bar.adjusted(1, 1, -2, -2));
            } else {
                painter.setPen(TargetFrame);
                painter.drawRect(bar.adjusted(0, 0, -1, -1));
            }
        }
        painter.setPen(Qt::black);
        painter.drawText(r, Qt::AlignCenter, text);
        return;
    }
    default:
        break;
    }
    QColor colour = Qt::black;
    // Modified, and Insert in overwrite mode, are red. The count panels turn blue while there is a
    // selection.
    if (panel == spModified || (panel == spInsertMode && m_info.Overwrite))
        colour = Qt::red;
    else if (panel >= spCharsNoSpaces && panel <= spWords && m_info.HasSelection)
        colour = Qt::blue;
    painter.setPen(colour);
    painter.drawText(r.adjusted(margin, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void TStatusBar::PaintZoomSlider(QPainter& painter)
{
    const TZoomSlider slider = ZoomSlider();
    const int32_t u = Unit();
    // A part is drawn hot when the pointer is over it with nothing pressed, or while that part is
    // held.
    const auto partColour = [this](uint8_t part) {
        const bool hot = (m_hotZoomPart == part && m_pressedZoomPart == TZoomSlider::zpNone
                          && m_pressedPanel == spNone && m_mouseInside)
                         || m_pressedZoomPart == part;
        return hot ? HotColour : QColor(60, 60, 60);
    };
    const QRect out = ToQt(slider.ZoomOutButton());
    const QRect in = ToQt(slider.ZoomInButton());
    // Bars are 1.5 units thick, at least 1 pixel.
    const int32_t bar = std::max(1, u + u / 2);
    painter.fillRect(out.left() + 2 * u, out.center().y() - bar / 2, out.width() - 4 * u, bar,
                     partColour(TZoomSlider::zpZoomOut));
    const QColor inColour = partColour(TZoomSlider::zpZoomIn);
    painter.fillRect(in.left() + 2 * u, in.center().y() - bar / 2, in.width() - 4 * u, bar, inColour);
    painter.fillRect(in.center().x() - bar / 2, in.top() + 2 * u, bar, in.height() - 4 * u, inColour);

    const TZoomSlider::TRect& track = slider.Track();
    const int32_t y = (track.Top + track.Bottom) / 2;
    painter.setPen(partColour(TZoomSlider::zpTrack));
    painter.drawLine(track.Left, y, track.Right - 1, y);
    // A short tick marks the slider's middle.
    painter.drawLine(slider.Middle(), y - 2 * u, slider.Middle(), y + 2 * u);
    const TZoomSlider::TRect thumb = slider.Thumb(m_info.Zoom);
    painter.fillRect(QRect(thumb.Left, track.Top, thumb.Right - thumb.Left, track.Bottom - track.Top),
                     partColour(TZoomSlider::zpThumb));
}

void TStatusBar::TintPanel(QImage& image, int32_t panel, const QRect& r)
{
    const bool pressed = panel == m_pressedPanel;
    const bool hovered = panel == m_hotPanel && m_pressedPanel == spNone && m_mouseInside;
    const bool activeView = panel == ActiveViewPanel(m_info);
    const bool tintable = panel != spIcons && panel != spZoomSlider;
    if (!tintable || (!pressed && !hovered && !activeView))
        return;
    // Hovered or pressed gives 8, active view alone 9, active and pressed 7, active and hovered 6;
    // lower factors darken more.
    const int32_t factor = 10 - (pressed || hovered ? 2 : 0) - (activeView ? 1 : 0)
                           - (activeView && hovered ? 1 : 0);
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(qRound(r.left() * ratio), qRound(r.top() * ratio), qRound(r.width() * ratio),
                       qRound(r.height() * ratio));
    const QRect area = pixels.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = line[x];
            // Red and green are scaled while blue is kept, which gives a blue cast; factor 8 turns
            // white (255, 255, 255) into (204, 204, 255).
            line[x] = qRgb(qRed(p) * factor / 10, qGreen(p) * factor / 10, qBlue(p));
        }
    }
    QPainter painter(&image);
    // A blue frame marks a clickable panel, the muted frame one that is not.
    painter.setPen(IsStatusPanelClickable(panel) ? QColor(Qt::blue) : PassiveFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}
