/*
 * The bar runs its hover behaviour from one repeating timer. StartTicking arms it when the mouse
 * enters or a control is hovered, and each Tick runs CheckExpansion and then the rich-tooltip
 * step. The timer stops itself once NeedsTicking finds nothing pending. The choices are made by
 * step and placement functions (StepExpansion, StepRichTooltip, PlaceOverflowWindow,
 * PlaceRichTooltip); this code collects their inputs from the widgets, the options and the desktop
 * hooks, then acts on the answers. An overflow bar hands its hover calls to its owner. The shared
 * banner and tooltip record in their Bar field which bar holds them, and a bar takes them over by
 * collapsing or cancelling the holder.
 */
#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarBanner.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CommandBarControlInfo.h"
#include "commandbars/CommandBarHintWindows.h"
#include "commandbars/CommandBarPlacement.h"
#include "commandbars/CommandBarTiming.h"
#include "commandbars/ExtCommandBarForm.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "controls/RichViewer.h"
#include "foundation/Options.h"
#include "model/MainFormServices.h"
#include "platform/CurrentScreen.h"
#include "platform/TickCount.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QToolTip>

// The bar's behaviour in time and under the mouse: the overflow window that opens while
// the mouse rests on the bar, the banner under it, the rich tooltip of the control under
// the mouse, and the row count of a customized toolbar in a vertical band, changed by
// dragging its bottom border.

namespace {

// The banner and the rich tooltip belong to the main window, whichever bar first shows them,
// so that a dialog's bar does not take them along when it closes.
QWidget& HintWindowOwner(QWidget& bar)
{
    // Falls back to the bar's own top-level window when there is no main form or it is not a
    // QWidget.
    if (auto* main = dynamic_cast<QWidget*>(GetMainForm()))
        return *main;
    return *bar.window();
}

// The bottom rows a horizontal bar leaves undrawn while expanded.
constexpr int ExpandedEdgeRows = 3;
// The grab zone of a vertical toolbar's bottom border, inset from the sides.
constexpr int ResizeZoneHeight = 3;
constexpr int ResizeZoneInset = 3;
constexpr int ResizeLineHeight = 2;

// While no toolbar manager exists this returns a function-local default object, so callers always
// get a reference that outlives the call.
const TToolbarSettings& CurrentToolbarSettings()
{
    static const TToolbarSettings defaults;
    TToolbarManager* manager = GetToolbarManager();
    return manager ? manager->CurrentSettings() : defaults;
}

// Maps the align option: 1 is the left band, 2 the right band, and any other value, 0 included,
// the top band.
TBandSide BandSide()
{
    switch (GetOptions().View.GetToolbarAlign()) {
    case 1:
        return TBandSide::Left;
    case 2:
        return TBandSide::Right;
    default:
        return TBandSide::Top;
    }
}

bool IsClassicBar(const TCommandBar& bar)
{
    return CurrentToolbarSettings().LayoutKind == lkClassic && bar.Tag == tbCustom1;
}

// A negative tag is clamped to 0 before it is used as the index given to CanShowBanner.
bool BannerApplies(const TCommandBar& bar)
{
    const TToolbarSettings& settings = CurrentToolbarSettings();
    return CanShowBanner(settings.ShowBanners, settings.LayoutKind == lkClassic,
                         static_cast<size_t>(std::max(bar.Tag, 0)));
}

// Turns width and height into exclusive right and bottom edges: a QRect at (10,20) of size 30x5
// becomes left 10, top 20, right 40, bottom 25, where QRect::right() would give 39.
TPixelRect ToPixelRect(const QRect& rect)
{
    return { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() };
}

// The inverse of ToPixelRect, built from TPixelRect's Width and Height.
QRect ToQRect(const TPixelRect& rect)
{
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// The current screen as a rectangle with exclusive right and bottom edges, like the bar rectangles
// it is compared with.
TPixelRect Monitor()
{
    const TScreenRect screen = CurrentScreen();
    return { screen.Left, screen.Top, screen.Left + screen.Width, screen.Top + screen.Height };
}

// The widget's rectangle in global coordinates: its origin mapped to the screen, with its size.
QRect ScreenRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Any widget holding the mouse grab counts, including a bar that is dragging its resize line.
bool IsMouseCaptured()
{
    return QWidget::mouseGrabber() != nullptr;
}

// A button held in a document window (a selection being dragged out) follows the mouse.
bool IsMouseTracked()
{
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

// A null or hidden widget never contains the cursor, so a hover control that has gone away or a
// closed overflow window reads as not under the mouse.
bool ContainsCursor(const QWidget* widget, const QPoint& cursor)
{
    return widget && widget->isVisible() && ScreenRect(*widget).contains(cursor);
}

// Button size and gap are read on each call, so the row arithmetic follows the current metrics.
TRowMetrics RowMetrics()
{
    return { ToolbarButtonSize(), ToolbarButtonGap() };
}

} // namespace

// A call while the timer runs leaves it alone instead of restarting it, so repeated enter events
// do not push back the next tick.
void TCommandBar::StartTicking()
{
    if (!m_tickTimer.isActive())
        m_tickTimer.start(CommandBarTickInterval, this);
}

// A zero timestamp means nothing is pending. The timer stays on while the bar is open, any of the
// three timestamps is set, customization runs, or this bar's rich tooltip is visible.
bool TCommandBar::NeedsTicking() const
{
    if (Expanded || HoverStart != 0 || EnterTime != 0 || LeaveTime != 0 ||
        ToolbarCustomization().Active)
        return true;
    const TCommandBarExtHintWindow* tooltip = RichTooltipWindow();
    if (tooltip && tooltip->Bar == this && tooltip->isVisible())
        return true;
    // The cursor resting on the bar opens it after a while.
    return CanExpand && underMouse();
}

// Wakes every visible command bar in the application; hidden bars are skipped.
void StartCommandBarTicks()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* bar = qobject_cast<TCommandBar*>(widget); bar && bar->isVisible())
            bar->StartTicking();
    }
}

// Stopping also drops a running resize without applying its rows, and Collapse closes the overflow
// window and the banner and ends the hover, so nothing is left open without a tick to close it.
void TCommandBar::StopTicking()
{
    m_tickTimer.stop();
    if (Resizing)
        EndResize(false);
    Collapse();
}

// An overflow bar forwards the hover to its owner, so the owner's fields and timer serve both
// bars.
void TCommandBar::NoteHover(QWidget* control)
{
    if (IsOverflowBar && OwnerBar) {
        OwnerBar->NoteHover(control);
        return;
    }
    const int32_t tag = CommandBarControlTag(control);
    // ArmsRichTooltip decides from the tooltip option, the mouse capture, whether the control is a
    // separator, and customization. A refused hover returns early and leaves any earlier hover
    // state as it was.
    if (!control || !ArmsRichTooltip(RichTooltips, IsMouseCaptured(), tag == cmToolbarSeparator,
                                     ToolbarCustomization().Active))
        return;
    HoverControl = control;
    // m_hoverControl is the copy that Tick tests the cursor against through ContainsCursor.
    m_hoverControl = control;
    HoverCommand = tag;
    // The start time begins the rest that StepRichTooltip measures, and being nonzero it also
    // keeps NeedsTicking true.
    HoverStart = static_cast<uint64_t>(TickCount());
    StartTicking();
}

void TCommandBar::CancelHover()
{
    if (IsOverflowBar && OwnerBar) {
        OwnerBar->CancelHover();
        return;
    }
    // Only a tooltip held by this bar is hidden, so cancelling one bar's hover cannot close
    // another bar's tooltip; the help context goes back to 0 with it.
    HoverStart = 0;
    TCommandBarExtHintWindow* tooltip = RichTooltipWindow();
    if (!tooltip || tooltip->Bar != this)
        return;
    tooltip->hide();
    tooltip->Bar = nullptr;
    GetHotKeyManager().SetHelpContext(0);
}

bool TCommandBar::OwnsActiveMenu() const
{
    // True when an open menu comes from a button on this bar or on its overflow bar, or when the
    // focus is inside a combo box on either bar whose list view is visible.
    if (!IsMenuActive())
        return false;
    const TCommandBar* overflow = OverflowBar();
    if (const TCommandBarButton* open = OpenMenuButton()) {
        const TCommandBar* bar = open->Bar();
        if (bar && (bar == this || bar == overflow))
            return true;
    }
    // The focus lies in the combo's edit while its list is dropped.
    const TCommandBarComboBox* combo = nullptr;
    // Walks up from the focus widget to the nearest enclosing combo box, if any.
    for (QWidget* w = QApplication::focusWidget(); w && !combo; w = w->parentWidget())
        combo = qobject_cast<const TCommandBarComboBox*>(w);
    if (!combo || !combo->view() || !combo->view()->isVisible())
        return false;
    return isAncestorOf(combo) || (overflow && overflow->isAncestorOf(combo));
}

bool TCommandBar::IsCursorOver(const QPoint& cursor) const
{
    // While collapsed only the bar itself counts. Once expanded, the overflow window counts too,
    // and so does this bar's banner when banners apply to it, so moving from the bar into the
    // overflow window keeps it open.
    if (ContainsCursor(this, cursor))
        return true;
    if (!Expanded)
        return false;
    if (ContainsCursor(m_overflowForm.data(), cursor))
        return true;
    const TCommandBarCatHintWindow* banner = BannerWindow();
    return BannerApplies(*this) && banner && banner->Bar == this && ContainsCursor(banner, cursor);
}

void TCommandBar::CheckExpansion()
{
    // Gathers one snapshot of inputs and passes it to StepExpansion together with the enter and
    // leave timestamps. The step may rewrite those timestamps, so they are stored back before its
    // answer is acted on.
    if (!CanExpand)
        return;
    const TToolbarCustomization& customization = ToolbarCustomization();
    // A modal dialog blocks the main window; the customization dialog's own modality does
    // not count, since the bar it edits stays open beside it.
    const bool modal = QApplication::activeModalWidget() && !customization.Active;
    TExpansionInputs inputs;
    inputs.Now = TickCount();
    inputs.Available =
        isVisible() && window()->isEnabled() && !modal && CommandBarApplicationActive();
    inputs.Customizing = customization.Active;
    inputs.SelectedForCustomization = customization.IsSelected(*this);
    inputs.Expanded = Expanded;
    const QPoint cursor = CommandBarCursorPos();
    const bool ownMenu = OwnsActiveMenu();
    // A menu opened from this bar counts as the cursor being over the bar even after the cursor
    // has left it.
    inputs.Over = IsCursorOver(cursor) || ownMenu;
    const int gap = ToolbarButtonGap();
    // The bar's rectangle shrunk by one button gap on each side: a 200x30 bar with gap 2 tests the
    // cursor against x 2 to 197 and y 2 to 27 in local coordinates.
    inputs.InsideShrunkBar = rect().adjusted(gap, gap, -gap, -gap).contains(mapFromGlobal(cursor));
    inputs.OtherBarMenuActive = IsMenuActive() && !ownMenu;
    inputs.OwnMenuActive = ownMenu;
    inputs.MouseCaptured = IsMouseCaptured();
    inputs.DocumentTracking = IsMouseTracked();
    inputs.FocusInOverflow =
        m_overflowForm && m_overflowForm->isAncestorOf(QApplication::focusWidget());

    // The timestamps are converted to signed values for StepExpansion and back again; 0 still
    // means no pending enter or leave.
    TExpansionTimes times { static_cast<int64_t>(EnterTime), static_cast<int64_t>(LeaveTime) };
    const TExpansionStep step = StepExpansion(times, inputs);
    EnterTime = static_cast<uint64_t>(times.EnterTime);
    LeaveTime = static_cast<uint64_t>(times.LeaveTime);
    switch (step) {
    case TExpansionStep::Expand:
        Expand();
        break;
    case TExpansionStep::Collapse:
        Collapse();
        break;
    case TExpansionStep::KeepOpenForCustomizing:
        // An open bar only has its overflow window and banner placed again; a closed bar is
        // opened.
        if (Expanded)
            ShowOverflow();
        else
            Expand();
        break;
    case TExpansionStep::None:
        break;
    }
}

QRect TCommandBar::OverflowRect() const
{
    // The overflow bar's current size and the band side go to PlaceOverflowWindow; without an
    // overflow bar the size passed is 0x0.
    const TCommandBar* overflow = OverflowBar();
    const TToolbarSettings& settings = CurrentToolbarSettings();
    TOverflowPlaceInputs inputs;
    inputs.Bar = ToPixelRect(ScreenRect(*this));
    inputs.Monitor = Monitor();
    inputs.Side = BandSide();
    inputs.OverflowWidth = overflow ? overflow->width() : 0;
    inputs.OverflowHeight = overflow ? overflow->height() : 0;
    inputs.BannersOn = settings.ShowBanners;
    // The banner's text width is only measured for left and right bands, where an empty overflow
    // window takes its width from it.
    if (settings.ShowBanners && inputs.Side != TBandSide::Top)
        inputs.BannerTextWidth = BannerTextWidth(*this);
    // For the document bar with overflow controls, the overflow window starts one pixel higher,
    // over the bar's bottom edge.
    inputs.OverlapBottomRow = Tag == tbDocumentBar && HasOverflowControls();
    return ToQRect(PlaceOverflowWindow(inputs));
}

void TCommandBar::ShowOverflow()
{
    const QRect overflow = OverflowRect();
    // Without overflow controls (a vertical band with banners) only the banner shows.
    if (m_overflowForm && overflow.height() <= 0)
        m_overflowForm->hide();
    else if (m_overflowForm) {
        // Shown without activation, so the focus stays in the document.
        m_overflowForm->setAttribute(Qt::WA_ShowWithoutActivating);
        m_overflowForm->setGeometry(overflow);
        m_overflowForm->show();
        OverflowBar()->show();
    }
    if (!CurrentToolbarSettings().ShowBanners)
        return;
    // The banner is claimed for this bar before the BannerApplies check. It therefore keeps this
    // bar in Bar while hidden, and Collapse clears it.
    TCommandBarCatHintWindow& banner = EnsureBannerWindow(HintWindowOwner(*this));
    banner.Bar = this;
    banner.Place(overflow);
    if (!BannerApplies(*this)) {
        banner.hide();
        return;
    }
    banner.setGeometry(banner.BannerRect);
    banner.show();
}

void TCommandBar::Expand()
{
    // When banners are on, the bar that holds the banner is collapsed first, so only one bar is
    // open through it.
    if (!CanExpand || Expanded)
        return;
    Expanded = true;
    if (CurrentToolbarSettings().ShowBanners) {
        TCommandBarCatHintWindow& banner = EnsureBannerWindow(HintWindowOwner(*this));
        if (banner.Bar && banner.Bar != this)
            banner.Bar->Collapse();
    }
    // The overflow bar takes the owner's grip side before ShowOverflow shows it.
    if (TCommandBar* overflow = OverflowBar())
        overflow->GripOnLeft = GripOnLeft;
    // The bottom border is not drawn while the overflow window hangs from it.
    if (BandSide() == TBandSide::Top)
        update(0, height() - ExpandedEdgeRows, width(), ExpandedEdgeRows);
    ShowOverflow();
    // Clearing both timestamps leaves no enter or leave pending once the bar is open.
    EnterTime = LeaveTime = 0;
}

void TCommandBar::Collapse()
{
    // Only an open bar has windows to close. The hover cancel and the timestamp reset run either
    // way, so Collapse also serves as the general reset used by StopTicking.
    if (Expanded) {
        TCommandBarCatHintWindow* banner = BannerWindow();
        if (banner && banner->Bar == this) {
            banner->hide();
            banner->Bar = nullptr;
        }
        if (m_overflowForm)
            m_overflowForm->hide();
        Expanded = false;
        // Repaints the same bottom rows as Expand, so the border is drawn again.
        if (BandSide() == TBandSide::Top)
            update(0, height() - ExpandedEdgeRows, width(), ExpandedEdgeRows);
    }
    CancelHover();
    EnterTime = LeaveTime = 0;
}

void TCommandBar::ShowRichTooltip()
{
    // The tooltip is taken from any other holder by cancelling that bar's hover. It is filled with
    // the command's text and fitted first, because the placement below needs its final width and
    // height.
    TCommandBarExtHintWindow& tooltip = EnsureRichTooltipWindow(HintWindowOwner(*this));
    if (tooltip.Bar && tooltip.Bar != this)
        tooltip.Bar->CancelHover();
    tooltip.Bar = this;

    int32_t helpId = 0;
    TCommandManager* commands = GetCommandManager();
    // Without a command manager the text is empty and the help context is set to 0.
    const std::string text = commands ? commands->GetCommandTooltip(HoverCommand, helpId) : "";
    GetHotKeyManager().SetHelpContext(helpId);
    tooltip.FitText(text);

    const TToolbarSettings& settings = CurrentToolbarSettings();
    const TToolbarCustomization& customization = ToolbarCustomization();
    const TCommandBar* overflow = OverflowBar();
    const TCommandBarCatHintWindow* banner = BannerWindow();
    TTooltipPlaceInputs inputs;
    inputs.Bar = ToPixelRect(ScreenRect(*this));
    inputs.Monitor = Monitor();
    const QPoint cursor = CommandBarCursorPos();
    inputs.Cursor = { cursor.x(), cursor.y() };
    inputs.Width = tooltip.width();
    inputs.Height = tooltip.height();
    inputs.Side = BandSide();
    inputs.CanExpand = CanExpand;
    inputs.Expanded = Expanded;
    inputs.CustomizePlacement = CustomizePlacement;
    inputs.BannersOn = settings.ShowBanners;
    inputs.BannerApplies = BannerApplies(*this);
    inputs.ClassicBar = IsClassicBar(*this);
    inputs.OverflowHasControls = overflow && HasOverflowControls();
    inputs.Customizing = customization.Active;
    inputs.SelectedForCustomization = customization.IsSelected(*this);
    if (banner && banner->Bar == this)
        inputs.Banner = ToPixelRect(banner->BannerRect);
    if (m_overflowForm)
        inputs.Overflow = ToPixelRect(Expanded ? ScreenRect(*m_overflowForm) : OverflowRect());
    const TPixelPoint place = PlaceRichTooltip(inputs);

    tooltip.Viewer->show();
    tooltip.move(place.X, place.Y);
    tooltip.show();
    tooltip.raise();
}

void TCommandBar::Tick()
{
    // Expansion is stepped first, so a tooltip shown on this tick is placed against the bar's
    // updated Expanded state.
    CheckExpansion();
    const TCommandBarExtHintWindow* tooltip = RichTooltipWindow();
    TRichTooltipInputs inputs;
    inputs.Now = TickCount();
    inputs.HoverStart = static_cast<int64_t>(HoverStart);
    inputs.ApplicationActive = CommandBarApplicationActive();
    inputs.ShowsForThisBar = tooltip && tooltip->Bar == this && tooltip->isVisible();
    inputs.MouseCaptured = IsMouseCaptured();
    inputs.MenuActive = IsMenuActive();
    inputs.CursorOverHoverControl = ContainsCursor(m_hoverControl.data(), CommandBarCursorPos());
    switch (StepRichTooltip(inputs)) {
    case TRichTooltipStep::Show:
        // The standard Qt tooltip is hidden before the rich one shows, so the two are not up
        // together.
        QToolTip::hideText();
        ShowRichTooltip();
        break;
    case TRichTooltipStep::CancelHover:
        CancelHover();
        break;
    case TRichTooltipStep::None:
        break;
    }
}

void TCommandBar::timerEvent(QTimerEvent* event)
{
    // After each tick the timer stops itself once NeedsTicking finds nothing pending; other timers
    // go on to QWidget.
    if (event->timerId() == m_tickTimer.timerId()) {
        Tick();
        if (!NeedsTicking())
            m_tickTimer.stop();
        return;
    }
    QWidget::timerEvent(event);
}

void TCommandBar::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Entering the bar wakes the timer; from then on CheckExpansion measures the rest before
    // opening.
    StartTicking();
}

// --- Rows of a toolbar in a vertical band ---------------------------------------------

bool TCommandBar::InResizeZone(const QPoint& point) const
{
    // Only a bar selected in customization that is not an overflow bar and stands in a left or
    // right band has a resize zone.
    if (!ToolbarCustomization().IsSelected(*this) || IsOverflowBar || BandSide() == TBandSide::Top)
        return false;
    // The zone is the bottom 3 rows, inset 3 pixels from each side: a 40x100 bar gets x 3 to 36
    // and y 97 to 99.
    const QRect zone(ResizeZoneInset, height() - ResizeZoneHeight, width() - 2 * ResizeZoneInset,
                     ResizeZoneHeight);
    return zone.contains(point);
}

void TCommandBar::PlaceResizeLine()
{
    // The line is made once, parented to the bar's window, and on each call it is moved to
    // ResizeLineY across the bar's width.
    if (!m_resizeLine) {
        // A thin dark window over everything stands for the inverted line.
        auto* line = new QWidget(window(), Qt::ToolTip | Qt::FramelessWindowHint |
                                               Qt::WindowDoesNotAcceptFocus);
        line->setAttribute(Qt::WA_ShowWithoutActivating);
        // The line lets mouse events through, so it does not come between the cursor and the bar
        // during the drag.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, Qt::black);
        line->setPalette(palette);
        line->setAutoFillBackground(true);
        m_resizeLine = line;
    }
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    m_resizeLine->setGeometry(origin.x(), ResizeLineY, width(), ResizeLineHeight);
    m_resizeLine->show();
}

void TCommandBar::StartResize(int y)
{
    // The offset keeps the press point's distance from the zone's top, so the line does not jump
    // when the drag starts: on a 100-high bar a press at y 98 gives 100 - 98 - 3 = -1.
    ResizeGrabOffset = height() - y - ResizeZoneHeight;
    ResizeLineY = mapToGlobal(QPoint(0, 0)).y() + height() - ResizeZoneHeight;
    PlaceResizeLine();
    // The grabs send moves, the release and Escape to this bar until EndResize. They also make
    // IsMouseCaptured true for the whole drag.
    grabMouse();
    grabKeyboard();
    GetHotKeyManager().RegisterEscapeKey();
    Resizing = true;
}

void TCommandBar::TrackResize(int y)
{
    const int top = mapToGlobal(QPoint(0, 0)).y();
    const int32_t current = RowsAtResizeLine(ResizeLineY, top, RowMetrics());
    const int32_t wanted = WantedRows(y, ResizeGrabOffset, RowMetrics());
    // The line moves only when the rounded row count changes, so it snaps from row to row instead
    // of following the mouse pixel by pixel.
    if (current == wanted)
        return;
    ResizeLineY = ::ResizeLineY(top, wanted, RowMetrics());
    PlaceResizeLine();
}

void TCommandBar::EndResize(bool apply)
{
    // The grabs and the Escape registration are released in every case. Only apply true reads the
    // rows at the line's last place; Escape and StopTicking pass false.
    if (m_resizeLine)
        m_resizeLine->hide();
    Resizing = false;
    releaseMouse();
    releaseKeyboard();
    GetHotKeyManager().UnregisterEscapeKey();
    if (!apply)
        return;
    const int top = mapToGlobal(QPoint(0, 0)).y();
    const int32_t rows = RowsAtResizeLine(ResizeLineY, top, RowMetrics());
    const TToolbarCustomization& customization = ToolbarCustomization();
    // Without a SetBarRows handler the new count is dropped.
    if (customization.SetBarRows)
        customization.SetBarRows(*this, rows);
}

void TCommandBar::mousePressEvent(QMouseEvent* event)
{
    // Any press first cancels the hover, hiding this bar's rich tooltip before the press is
    // handled.
    CancelHover();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !Resizing && InResizeZone(point)) {
        StartResize(point.y());
        return;
    }
    QWidget::mousePressEvent(event);
}

void TCommandBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (Resizing) {
        TrackResize(point.y());
        return;
    }
    // The vertical size cursor shows only over the zone and is cleared anywhere else on the bar.
    if (InResizeZone(point))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void TCommandBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left button's release ends the drag; other buttons go to QWidget even while
    // resizing.
    if (Resizing && event->button() == Qt::LeftButton) {
        EndResize(true);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TCommandBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    const TToolbarCustomization& customization = ToolbarCustomization();
    // A double click in the zone resets the rows through ResetBarRows, when that handler is set.
    if (InResizeZone(event->position().toPoint()) && customization.ResetBarRows) {
        customization.ResetBarRows(*this);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TCommandBar::keyPressEvent(QKeyEvent* event)
{
    // Escape during a drag discards it and leaves the row count as it was.
    if (Resizing && event->key() == Qt::Key_Escape) {
        EndResize(false);
        return;
    }
    QWidget::keyPressEvent(event);
}
