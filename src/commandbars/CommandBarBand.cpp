/*
 * Lays out the band's command bars along the top or a side of the window and paints the band
 * behind them. Arrange reads the align option, the bars' lengths and VisibleBars, and hands them
 * to ArrangeBand. It then applies the result through PlaceScrollButtons and PlaceBar, and repaints
 * only the collected dirty region. Scroll and ActivateCommandControl change ScrollFirst and then
 * run Arrange again, so the scroll position survives between arrangements. ActivateCommandControl
 * also opens a hot key's control, and IsIdle reports whether any bar holds a menu, an expansion or
 * the focus.
 */
#include "commandbars/CommandBarBand.h"

#include "commandbars/BandArrangement.h"
#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CommandBarHintWindows.h"
#include "commandbars/ExtCommandBarForm.h"
#include "commandbars/ToolbarMetrics.h"
#include "commandbars/ToolbarPopupMenus.h"
#include "commandbars/ToolbarSettings.h"
#include "commands/CommandManager.h"
#include "commands/ToolbarImages.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "platform/ColorRef.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <QStyle>

namespace {

// The constructor scales this side with ScaleToScreenDpi, and Arrange passes the scaled width on
// as the scroll button size.
constexpr int32_t ScrollButtonSide = 24; // at 96 dpi
const QColor EdgeGrey(128, 128, 128);
// Values of the view option's toolbar align that make the band vertical; any other value lays it
// out horizontally.
constexpr int32_t LeftAligned = 1;
constexpr int32_t RightAligned = 2;

// Commands whose hot key drops their button's menu.
constexpr int32_t MenuHotKeyCommands[] { 4040, 9235, 15640, 15940, 15950, 16170 };

// Reads the option on every call, so Arrange and paintEvent follow a changed setting without
// keeping a copy.
int32_t Align()
{
    return GetOptions().View.GetToolbarAlign();
}

// One bit per band bar: a mask of 0b101 shows bars 0 and 2, so bar 1 gives false.
bool IsVisibleBar(uint32_t mask, size_t bar)
{
    return (mask & (1u << bar)) != 0;
}

} // namespace

// The band paints its whole rectangle in paintEvent, which is why it can be marked opaque; the two
// scroll buttons start hidden until an arrangement scrolls.
TCommandBarBand::TCommandBarBand(QWidget* owner) : QWidget(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    const int32_t side = ScaleToScreenDpi(ScrollButtonSide);
    const int32_t tags[] { cmScrollLeft, cmScrollRight };
    for (size_t i = 0; i < m_scrollButtons.size(); ++i) {
        auto* button = new TCommandBarButton(this);
        button->Framed = false;
        button->Tag = tags[i];
        button->resize(side, side);
        button->hide();
        const bool forward = i == 1;
        // Index 1 is the forward button, so it passes true to Scroll and index 0 passes false.
        button->OnClick = [this, forward](TCommandBarButton&) { Scroll(forward); };
        m_scrollButtons[i] = button;
    }
}

void TCommandBarBand::PlaceScrollButtons(bool vertical, const TBandArrangement& arrangement)
{
    const int32_t pictures[2][2] { { cmScrollLeft, cmScrollRight }, { cmScrollUp, cmScrollDown } };
    for (size_t i = 0; i < m_scrollButtons.size(); ++i) {
        TCommandBarButton& button = *m_scrollButtons[i];
        if (!arrangement.Scrolling) {
            button.hide();
            continue;
        }
        const TScrollButtonPlace& place = arrangement.ScrollButtons[i];
        // The picture row follows the orientation (left/right when horizontal, up/down when
        // vertical), and an image index below zero falls back to 0.
        button.ImageIndex = std::max(0, ToolbarImageIndexOfCommand(pictures[vertical ? 1 : 0][i]));
        button.ImageWidth = button.ImageHeight = ToolbarImageSize();
        button.move(place.Left, place.Top);
        button.setEnabled(place.Enabled);
        button.show();
        // Raised so a scroll button stays above any bar placed under it.
        button.raise();
        button.update();
    }
}

// Offsets each Help button from its HomeLeft rather than its current x, so repeated arrangements
// do not add the extra up; combos of the bar are not moved.
void TCommandBarBand::MoveHelpControls(int32_t extra)
{
    TCommandBar* help = Bars[HelpBarIndex];
    if (!help)
        return;
    for (QWidget* control : help->Controls())
        if (auto* button = qobject_cast<TCommandBarButton*>(control))
            button->move(button->HomeLeft + extra, button->y());
}

// Returns the area to repaint: empty when the bar did not move, else old and new places united.
// For example, a bar moving from x 0–100 to 40–140 dirties 0–140. A hidden slot returns the bar's
// old place.
QRect TCommandBarBand::PlaceBar(int32_t index, const TBandArrangement& arrangement, bool vertical,
                                bool keepExpansion)
{
    TCommandBar* bar = Bars[static_cast<size_t>(index)];
    if (!bar)
        return {};
    const TBandSlot& slot = arrangement.Bars[static_cast<size_t>(index)];
    bar->GripOnLeft = slot.GripOnLeft;
    // A bar that was not visible counts as an empty rectangle, so uniting it with the new place
    // dirties only the new place.
    const QRect before = bar->isVisible() ? bar->geometry() : QRect();
    if (!slot.Shown) {
        if (bar->Expanded)
            bar->Collapse();
        bar->hide();
        return before;
    }
    // A vertical band keeps the bar's own size; a horizontal one takes the slot's length unless
    // keepExpansion keeps the current width.
    QRect place = vertical ? QRect(0, slot.Position, bar->width(), bar->height())
                           : QRect(slot.Position, 0, keepExpansion ? bar->width() : slot.Length,
                                   bar->height());
    bar->setGeometry(place);
    if (index == HelpBarIndex && !vertical)
        MoveHelpControls(arrangement.HelpExtra);
    bar->show();
    // An expanded bar that moved opens its overflow window and banner at the new place.
    if (bar->Expanded && before != place) {
        bar->Collapse();
        bar->Expand();
    }
    return before == place ? QRect() : before.united(place);
}

void TCommandBarBand::Arrange(bool keepExpansion)
{
    // Rich tooltips belong to the old places.
    for (TCommandBar* bar : Bars)
        if (bar)
            bar->CancelHover();
    const int32_t align = Align();
    const bool vertical = align == LeftAligned || align == RightAligned;
    const bool fullScreen = window() && window()->isFullScreen();
    // Lengths run along the band: bar heights when vertical, configured toolbar widths when
    // horizontal. The inset is the style's frame width, applied only to a horizontal band in full
    // screen.
    TBandArrangeInput in;
    in.VisibleBars = VisibleBars;
    for (size_t j = 0; j < Bars.size(); ++j)
        if (Bars[j])
            in.Lengths[j] = vertical ? Bars[j]->height() : GetToolbarWidth(j);
    in.Vertical = vertical;
    in.RightAligned = align == RightAligned;
    in.Inset = fullScreen && !vertical ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    in.BandLength = vertical ? height() : width();
    in.BandBreadth = vertical ? width() : height();
    in.ScrollFirst = ScrollFirst;
    in.ScrollButtonSize = m_scrollButtons[0]->width();
    // A band without room yet (the frame lays it out later) keeps its scroll position for
    // the arrangement its real size brings.
    if (in.BandLength <= 0)
        return;
    const TBandArrangement arrangement = ArrangeBand(in);

    const bool wasScrolling = Scrolling;
    Scrolling = arrangement.Scrolling;
    ScrollFirst = arrangement.ScrollFirst;
    // Moving the bars one by one would flicker: the band is repainted once.
    const bool visible = isVisible();
    if (visible)
        setUpdatesEnabled(false);
    // Scroll buttons appearing or vanishing shift the room of every bar, so a change of Scrolling
    // dirties the whole band.
    QRegion dirty = wasScrolling != Scrolling ? QRegion(rect()) : QRegion();
    PlaceScrollButtons(vertical, arrangement);
    for (int32_t j = 0; j < BandBarCount; ++j)
        dirty += PlaceBar(j, arrangement, vertical, keepExpansion);
    if (visible) {
        setUpdatesEnabled(true);
        update(dirty);
    }
}

void TCommandBarBand::UpdateAllBars()
{
    // Only bars whose bit is set in VisibleBars refresh their controls.
    for (size_t j = 0; j < Bars.size(); ++j)
        if (Bars[j] && IsVisibleBar(VisibleBars, j))
            Bars[j]->UpdateControls();
}

void TCommandBarBand::CollapseAll()
{
    for (TCommandBar* bar : Bars)
        if (bar && bar->Expanded)
            bar->Collapse();
    // Clears the button whose dropped menu the band tracks, as well as the expansions.
    SetOpenMenuButton(nullptr);
}

// Returns false when the command manager reports the command disabled. Without a manager the
// search still runs. The first visible bar holding the command, directly or in its overflow bar,
// wins, and true is returned once it is found, even if the button has no click handler.
bool TCommandBarBand::ActivateCommandControl(int32_t command)
{
    TCommandManager* manager = GetCommandManager();
    if (manager && !manager->IsCommandEnabled(command))
        return false;
    for (size_t j = 0; j < Bars.size(); ++j) {
        TCommandBar* bar = Bars[j];
        if (!bar || !IsVisibleBar(VisibleBars, j))
            continue;
        QWidget* control = bar->FindControl(command);
        const bool inOverflow = !control && bar->OverflowBar();
        if (inOverflow)
            control = bar->OverflowBar()->FindControl(command);
        if (!control)
            continue;
        if (!bar->isVisible()) {
            // A bar scrolled out of view becomes the first one shown. For example, a command on
            // bar 5 while the band starts at bar 7 sets ScrollFirst to 5 before arranging.
            ScrollFirst = static_cast<int32_t>(j);
            Arrange(true);
        }
        if (inOverflow) {
            bar->Expand();
            bar->OverflowBar()->window()->update();
        }
        if (auto* combo = qobject_cast<TCommandBarComboBox*>(control)) {
            combo->update();
            combo->setFocus();
            combo->showPopup();
        } else if (auto* button = qobject_cast<TCommandBarButton*>(control)) {
            // Only the listed commands drop a menu, and only when their button has one; other
            // buttons run their click.
            const bool dropsMenu =
                std::find(std::begin(MenuHotKeyCommands), std::end(MenuHotKeyCommands), command) !=
                std::end(MenuHotKeyCommands);
            if (dropsMenu && button->DropDownMenu != TToolbarMenu::None) {
                button->MouseInside = true;
                SetOpenMenuButton(button);
                PopupToolbarMenu(*button);
            } else if (button->OnClick) {
                button->OnClick(*button);
            }
        }
        return true;
    }
    return false;
}

// The band is busy while a menu is active, while any bar is expanded, or while the focus sits
// inside a bar or its overflow bar.
bool TCommandBarBand::IsIdle() const
{
    if (IsMenuActive())
        return false;
    QWidget* focus = QApplication::focusWidget();
    for (TCommandBar* bar : Bars) {
        if (!bar)
            continue;
        if (bar->Expanded)
            return false;
        if (focus && (bar->isAncestorOf(focus) ||
                      (bar->OverflowBar() && bar->OverflowBar()->isAncestorOf(focus))))
            return false;
    }
    return true;
}

void TCommandBarBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Clipping out every visible child keeps the fill from painting over the bars and scroll
    // buttons.
    QRegion open(rect());
    for (const QObject* child : children())
        if (const auto* widget = qobject_cast<const QWidget*>(child); widget && widget->isVisible())
            open -= widget->geometry();
    painter.setClipRegion(open);
    painter.fillRect(rect(), ColorRefToQColor(ToolbarBackColor()));
    // The top line always shows. A left-aligned band adds a line at its right edge, a
    // right-aligned band one at its left edge, and a horizontal band a bottom line only when
    // DocumentEdgeLine is set.
    painter.fillRect(0, 0, width(), 1, EdgeGrey);
    switch (Align()) {
    case LeftAligned:
        painter.fillRect(width() - 1, 0, 1, height(), EdgeGrey);
        break;
    case RightAligned:
        painter.fillRect(0, 0, 1, height(), EdgeGrey);
        break;
    default:
        if (DocumentEdgeLine)
            painter.fillRect(0, height() - 1, width(), 1, EdgeGrey);
        break;
    }
    painter.setClipping(false);
}

void TCommandBarBand::Scroll(bool forward)
{
    // ScrollBandPosition picks the new first bar from the visible ones. Arranging with false lets
    // expanded bars take their slot lengths again.
    ScrollFirst = ScrollBandPosition(VisibleBars, ScrollFirst, forward);
    Arrange(false);
    update();
}

// The banner belongs to the hover behaviour; the band has none to refresh without it.
void TCommandBarBand::RefreshBanner()
{
    TCommandBarCatHintWindow* banner = BannerWindow();
    if (!banner || !banner->isVisible() || !banner->Bar)
        return;
    // An unchanged text leaves the banner and all expansions as they are.
    const std::string text = TCommandBarCatHintWindow::BannerText(*banner->Bar);
    if (text == banner->Text)
        return;
    // Expanding again places the banner for its new text.
    for (TCommandBar* bar : Bars) {
        if (bar && bar->Expanded) {
            bar->Collapse();
            bar->Expand();
        }
    }
    banner->update();
}
