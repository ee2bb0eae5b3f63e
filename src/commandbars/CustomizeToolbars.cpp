/*
 * Backs the Customize Toolbars dialog. Free functions build the list of toolbars, the category
 * choices and the palette of commands that can be added, and TCustomizeToolbars edits whichever
 * settings object the current toolbar style selects. The constructor copies both settings objects
 * and the style and Document Bar options, and Close puts those copies back unless the dialog was
 * accepted. The control setters write one setting, mostly mark the settings customized and call
 * the Apply hook; the caller refreshes when a setter returns true. Refresh rebuilds m_view, and
 * ChangeBarChecks reads its items by index. A resized value combo waits for RunPendingApply
 * instead of applying at once.
 */
#include "commandbars/CustomizeToolbars.h"

#include "commandbars/ToolbarManager.h"
#include "commands/ToolbarImages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"

#include <algorithm>
#include <utility>

namespace {

bool IsCustomToolbar(size_t toolbar)
{
    // Assumes the custom toolbars are numbered in one run from tbCustom1 to tbCustom3.
    return toolbar >= tbCustom1 && toolbar <= tbCustom3;
}

bool Contains(std::span<const int32_t> list, int32_t command)
{
    return std::find(list.begin(), list.end(), command) != list.end();
}

bool CommandHasPicture(int32_t command)
{
    // Strip index 0 is the placeholder of commands without a picture.
    return ToolbarImageIndexOfCommand(command) > 0;
}

// Builds one list entry. The Document Bar's tick comes from the view options, the classic style's
// custom toolbar stands for all classic toolbars, and every other toolbar is ticked unless
// HiddenBars holds it.
TCustomizeBarItem BarItem(const TToolbarSettings& settings, const TViewOptions& view,
                          uint8_t toolbar)
{
    TCustomizeBarItem item;
    item.Toolbar = toolbar;
    if (toolbar == tbDocumentBar) {
        item.Caption = ToolbarListName(toolbar);
        // Only the Document Bar that stands in the band counts as one of its toolbars.
        item.Check = view.DocBar != 0 && view.DocBarAlign == 0 ? TBarCheck::Checked
                                                                 : TBarCheck::Unchecked;
    } else if (view.ToolbarStyle == lkClassic && toolbar == tbCustom1) {
        item.Caption = ClassicToolbarsCaption;
        // Grayed counts as on, both in IsOn and in ChangeBarChecks, so this entry cannot be
        // switched off.
        item.Check = TBarCheck::Grayed;
    } else {
        item.Caption = ToolbarListName(toolbar);
        item.Check = settings.IsHidden(toolbar) ? TBarCheck::Unchecked : TBarCheck::Checked;
    }
    return item;
}

} // namespace

std::vector<uint8_t> CustomizeCategoryToolbars()
{
    std::vector<uint8_t> toolbars;
    for (size_t toolbar = 0; toolbar < ToolbarCount; ++toolbar) {
        // Custom toolbars and the Document Bar hold no command set of their own to pick from.
        if (!IsCustomToolbar(toolbar) && toolbar != tbDocumentBar)
            toolbars.push_back(static_cast<uint8_t>(toolbar));
    }
    return toolbars;
}

std::vector<TCustomizeBarItem> CustomizeBarItems(const TToolbarSettings& settings,
                                                 const TViewOptions& view)
{
    std::vector<uint8_t> toolbars;
    if (view.ToolbarStyle == lkClassic) {
        // The classic style lists only these two entries, whatever the settings hold.
        toolbars = { tbCustom1, tbDocumentBar };
    } else {
        for (uint8_t toolbar = 0; toolbar < ToolbarCount; ++toolbar) {
            const bool context = toolbar >= tbFirstContext && toolbar <= tbLastContext;
            // The context toolbars are listed only while CustomizeContextBars is set.
            if (!context || settings.CustomizeContextBars)
                toolbars.push_back(toolbar);
        }
    }
    std::vector<TCustomizeBarItem> items;
    items.reserve(toolbars.size());
    for (const uint8_t toolbar : toolbars)
        items.push_back(BarItem(settings, view, toolbar));
    return items;
}

std::vector<int32_t> CustomizePaletteCommands(const TToolbarSettings& settings, size_t toolbar,
                                              size_t category,
                                              const std::function<bool(int32_t)>& hasPicture)
{
    const std::vector<int32_t> onToolbar = settings.ToolbarButtons(toolbar);
    std::vector<int32_t> commands;
    for (const int32_t command : ToolbarCategoryCommands(category)) {
        // A 0 entry ends the category's command list.
        if (command == 0)
            break;
        // Commands already on the toolbar are left out, so the palette offers only additions.
        if (Contains(onToolbar, command))
            continue;
        const bool valueCombo = Contains(PaletteValueCombos, command);
        // A HasPicture hook, when given, takes precedence over the image strip lookup.
        if (valueCombo || (hasPicture ? hasPicture(command) : CommandHasPicture(command)))
            commands.push_back(command);
    }
    // These two are appended every time, so even an empty category leaves two entries to drag.
    commands.push_back(cmToolbarSeparator);
    commands.push_back(cmToolbarRowBreak);
    return commands;
}

TCustomizeToolbars::TCustomizeToolbars(TToolbarManager& manager, TViewOptions& view, THooks hooks)
    : m_manager(manager),
      m_options(view),
      m_hooks(std::move(hooks)),
      m_savedToolBands(manager.ToolBandSettings()),
      m_savedClassic(manager.ClassicSettings()),
      m_savedStyle(view.ToolbarStyle),
      m_savedDocBar(view.DocBar),
      m_savedDocBarAlign(view.DocBarAlign)
{
}

// Chosen anew on each call, so after SetToolbarStyle every setter and Refresh work on the other
// settings object.
TToolbarSettings& TCustomizeToolbars::Settings() const
{
    return m_options.ToolbarStyle == lkClassic ? m_manager.ClassicSettings()
                                               : m_manager.ToolBandSettings();
}

const TCustomizeView& TCustomizeToolbars::Refresh()
{
    const TToolbarSettings& settings = Settings();
    TCustomizeView view;
    view.ToolbarStyle = m_options.ToolbarStyle;
    view.Items = CustomizeBarItems(settings, m_options);
    const auto count = static_cast<int32_t>(view.Items.size());
    view.SelectedItem = m_view.SelectedItem;
    // An invalid index arises at the first refresh (-1) or when a style switch shortens the list.
    // The first item that is on is chosen, else item 0. For ticks Unchecked, Checked, Checked the
    // result is 1, and -1 remains only for an empty list.
    if (view.SelectedItem < 0 || view.SelectedItem >= count) {
        const auto on = std::find_if(view.Items.begin(), view.Items.end(),
                                     [](const TCustomizeBarItem& item) { return item.IsOn(); });
        view.SelectedItem =
            count == 0 ? -1 : static_cast<int32_t>(on == view.Items.end() ? 0 : on - view.Items.begin());
    }
    // A selected item that is off leaves SelectedToolbar at -1, which hides the palette and the
    // resize hint below.
    if (view.SelectedItem >= 0 && view.Items[static_cast<size_t>(view.SelectedItem)].IsOn())
        view.SelectedToolbar = view.Items[static_cast<size_t>(view.SelectedItem)].Toolbar;

    const int32_t selected = view.SelectedToolbar;
    // The Help toolbar in a band at the top gets no resize hint.
    view.ResizeHintShown = selected >= 0 && !(selected == tbHelp && IsHorizontalBand());
    view.DragHintsShown = selected != tbDocumentBar;
    if (selected >= 0 && selected != tbDocumentBar) {
        const auto toolbar = static_cast<size_t>(selected);
        view.CategoryShown = IsCustomToolbar(toolbar);
        if (view.CategoryShown) {
            const std::vector<uint8_t> categories = CustomizeCategoryToolbars();
            // Keeps the stored category within the combo's range, so an index past the end picks
            // the last category.
            m_categoryItem = std::clamp(m_categoryItem, 0, static_cast<int32_t>(categories.size()) - 1);
            view.PaletteCategory = categories[static_cast<size_t>(m_categoryItem)];
        } else {
            // A toolbar that is not custom offers only its own category's commands.
            view.PaletteCategory = selected;
        }
        view.PaletteShown = true;
        view.PaletteCommands = CustomizePaletteCommands(
            settings, toolbar, static_cast<size_t>(view.PaletteCategory), m_hooks.HasPicture);
        // Rich tooltips are shown in the palette for every category except Help.
        view.PaletteRichTooltips = view.PaletteCategory != tbHelp;
    }

    view.CustomizeContextBars = settings.CustomizeContextBars;
    view.ButtonSize = settings.ButtonSize;
    view.CompactSpacing = settings.CompactSpacing;
    view.ShowBanners = settings.ShowBanners;
    view.AdvancedTooltips = settings.AdvancedTooltips;
    view.CommandRows = settings.CommandRows;
    view.RowsShown = IsHorizontalBand();
    view.IconBrightness = settings.IconBrightness;
    const auto color = std::find(CustomizeBackgroundColors.begin(), CustomizeBackgroundColors.end(),
                                 settings.BackgroundColor);
    // A colour that is not in the table leaves the combo without a selection.
    view.ColorIndex = color == CustomizeBackgroundColors.end()
                          ? -1
                          : static_cast<int32_t>(color - CustomizeBackgroundColors.begin());
    view.RestoreDefaultEnabled = settings.Customized;
    // Stored so that ChangeBarChecks and later refreshes match list indexes to this very list.
    m_view = std::move(view);
    return m_view;
}

void TCustomizeToolbars::Apply()
{
    if (m_hooks.Apply)
        m_hooks.Apply();
}

bool TCustomizeToolbars::Customized(TRefresh refresh)
{
    MarkCustomized();
    Apply();
    return refresh == TRefresh::Yes;
}

bool TCustomizeToolbars::IsHorizontalBand() const
{
    // Align 0 is taken as the band at the top, where toolbars run horizontally.
    return m_options.GetToolbarAlign() == 0;
}

int32_t TCustomizeToolbars::MinWidth(size_t toolbar) const
{
    return m_hooks.MinWidth ? m_hooks.MinWidth(toolbar) : GetToolbarMinWidth(toolbar);
}

bool TCustomizeToolbars::SetToolbarStyle(uint8_t style)
{
    // A value above lkClassic becomes lkClassic. The style switch does not mark either settings
    // object customized.
    m_options.ToolbarStyle = std::min<uint8_t>(style, lkClassic);
    Apply();
    return true;
}

void TCustomizeToolbars::SetDocumentBarOn(bool on)
{
    // Switching on always moves the Document Bar into the band at align 0.
    if (on) {
        m_options.DocBar = 1;
        m_options.DocBarAlign = 0;
        return;
    }
    // A Document Bar that stood on its own at opening goes back to its place, switched
    // as it was then: one that was off stays off rather than appear at an edge.
    if (m_savedDocBarAlign != 0) {
        m_options.DocBarAlign = m_savedDocBarAlign;
        m_options.DocBar = m_savedDocBar;
    } else {
        m_options.DocBar = 0;
    }
}

bool TCustomizeToolbars::ChangeBarChecks(const std::vector<bool>& checked, int32_t selectedItem)
{
    TToolbarSettings& settings = Settings();
    // Ticks beyond the current list, and items without a tick, are left alone.
    const size_t count = std::min(checked.size(), m_view.Items.size());
    for (size_t index = 0; index < count; ++index) {
        const TCustomizeBarItem& item = m_view.Items[index];
        const bool on = checked[index] || item.Check == TBarCheck::Grayed;
        if (item.Toolbar == tbDocumentBar) {
            SetDocumentBarOn(on);
            continue;
        }
        const bool wasHidden = settings.IsHidden(item.Toolbar);
        // Erasing first keeps at most one HiddenBars entry per toolbar, however often the list is
        // applied.
        std::erase(settings.HiddenBars, item.Toolbar);
        if (!on)
            settings.HiddenBars.push_back(item.Toolbar);
        // wasHidden equal to on means the visibility really changed. For example, a hidden toolbar
        // that is now ticked gives true == true, while re-applying an unchanged tick does not mark
        // the settings customized.
        if (wasHidden == on)
            MarkCustomized();
    }
    // A selection index outside the list keeps the previous selection.
    if (selectedItem >= 0 && static_cast<size_t>(selectedItem) < m_view.Items.size())
        m_view.SelectedItem = selectedItem;
    Apply();
    // A toolbar that is on may still be scrolled out of the band; the band knows whether
    // it is on screen.
    if (m_view.SelectedItem >= 0 && m_hooks.BringIntoView) {
        const size_t selected = static_cast<size_t>(m_view.SelectedItem);
        const TCustomizeBarItem& item = m_view.Items[selected];
        // Only a selected toolbar that is ticked, or the grayed classic entry, is scrolled into
        // view.
        if ((selected < count && checked[selected]) || item.Check == TBarCheck::Grayed)
            m_hooks.BringIntoView(item.Toolbar);
    }
    return true;
}

bool TCustomizeToolbars::SetCustomizeContextBars(bool on)
{
    Settings().CustomizeContextBars = on;
    return Customized(TRefresh::Yes);
}

bool TCustomizeToolbars::SetButtonSize(int32_t itemIndex)
{
    // Indexes outside the combo are clamped to the smallest or largest button size.
    Settings().ButtonSize = static_cast<uint8_t>(std::clamp<int32_t>(itemIndex, bsSmall, bsLarge));
    return Customized(TRefresh::Yes);
}

bool TCustomizeToolbars::SetCategory(int32_t itemIndex)
{
    // Negative indexes become 0; Refresh clamps the upper end. A category choice does not mark the
    // settings customized.
    m_categoryItem = std::max(itemIndex, 0);
    Apply();
    return true;
}

bool TCustomizeToolbars::SetCompactSpacing(bool on)
{
    TToolbarSettings& settings = Settings();
    settings.CompactSpacing = on;
    // A VerticalBandWidth of 0 means the default width, which needs no correction; only a width
    // set by hand is widened.
    if (settings.VerticalBandWidth > 0) {
        // A band width set by hand must still hold every toolbar it shows.
        const uint32_t shown = m_hooks.ShownToolbars ? m_hooks.ShownToolbars() : 0;
        for (size_t toolbar = 0; toolbar < ToolbarCount; ++toolbar) {
            // Each bit of the hook's mask stands for the toolbar with that number. Without the
            // hook the mask is 0 and nothing is widened.
            if (shown & (1u << toolbar))
                settings.VerticalBandWidth = std::max(settings.VerticalBandWidth, MinWidth(toolbar));
        }
    }
    return Customized(TRefresh::Yes);
}

bool TCustomizeToolbars::SetShowBanners(bool on)
{
    Settings().ShowBanners = on;
    return Customized(TRefresh::No);
}

bool TCustomizeToolbars::SetAdvancedTooltips(bool on)
{
    Settings().AdvancedTooltips = on;
    return Customized(TRefresh::No);
}

bool TCustomizeToolbars::SetCommandRows(int32_t rows)
{
    // Out-of-range rows change nothing, apply nothing and ask for no refresh.
    if (rows < MinCommandRows || rows > MaxCommandRows)
        return false;
    Settings().CommandRows = static_cast<uint8_t>(rows);
    return Customized(TRefresh::No);
}

bool TCustomizeToolbars::SetIconBrightness(int32_t brightness)
{
    Settings().IconBrightness = static_cast<uint8_t>(std::clamp(brightness, 0, MaxIconBrightness));
    return Customized(TRefresh::No);
}

bool TCustomizeToolbars::SetBackgroundColor(int32_t itemIndex)
{
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= CustomizeBackgroundColors.size())
        return false;
    Settings().BackgroundColor = CustomizeBackgroundColors[static_cast<size_t>(itemIndex)];
    return Customized(TRefresh::No);
}

bool TCustomizeToolbars::RestoreDefaults()
{
    // Any answer but Yes leaves everything untouched.
    if (MessageDialog(RestoreDefaultsQuestion, mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return false;
    // The Document Bar goes back to its state at opening, not to a default. The toolbar style is
    // not reset.
    Settings().Reset();
    m_options.DocBar = m_savedDocBar;
    m_options.DocBarAlign = m_savedDocBarAlign;
    Apply();
    return true;
}

void TCustomizeToolbars::SetBarRows(size_t toolbar, int32_t rows)
{
    if (toolbar >= ToolbarCount)
        return;
    // Negative rows are stored as 0, the default.
    Settings().VerticalRows[toolbar] = std::max(rows, 0);
    MarkCustomized();
    Apply();
}

void TCustomizeToolbars::ResetBarRows(size_t toolbar)
{
    SetBarRows(toolbar, 0);
}

bool TCustomizeToolbars::ToolbarResized(size_t toolbar, int32_t size)
{
    if (toolbar >= ToolbarCount)
        return false;
    TToolbarSettings& settings = Settings();
    if (IsHorizontalBand()) {
        // A drag that ends at the current length changes nothing and skips Apply and the
        // scrolling.
        if (size == GetToolbarWidth(toolbar))
            return false;
        // The default length is stored as 0, so that it keeps following the default table.
        settings.BarLengths[toolbar] = size == GetDefaultToolbarWidth(settings, toolbar) ? 0 : size;
    } else {
        // At a side, the toolbars share one band width, so any toolbar's border sets it for all of
        // them.
        if (size == GetVerticalToolbarBandWidth())
            return false;
        settings.VerticalBandWidth = size;
    }
    MarkCustomized();
    Apply();
    if (m_hooks.BringIntoView)
        m_hooks.BringIntoView(toolbar);
    return true;
}

bool TCustomizeToolbars::ToolbarBorderDoubleClicked(size_t toolbar)
{
    if (toolbar >= ToolbarCount)
        return false;
    TToolbarSettings& settings = Settings();
    if (IsHorizontalBand()) {
        // A toolbar already at its default size reports no change.
        if (settings.BarLengths[toolbar] == 0)
            return false;
        settings.BarLengths[toolbar] = 0;
    } else {
        if (settings.VerticalBandWidth == 0)
            return false;
        settings.VerticalBandWidth = 0;
    }
    MarkCustomized();
    Apply();
    if (m_hooks.BringIntoView)
        m_hooks.BringIntoView(toolbar);
    return true;
}

bool TCustomizeToolbars::ControlResized(size_t toolbar, int32_t command, int32_t width)
{
    if (toolbar >= ToolbarCount)
        return false;
    TToolbarSettings& settings = Settings();
    // A width of 0, from a double click, always reaches SetToolbarControlWidth; an unchanged
    // positive width does not.
    if (width > 0 && width == GetToolbarControlWidth(settings, toolbar, command))
        return false;
    SetToolbarControlWidth(settings, toolbar, command, width);
    if (IsHorizontalBand()) {
        // A wider combo can make the toolbar shorter than its minimum. With a default length of
        // 200 and a new minimum of 240, BarLengths becomes 240, while a longer stored length is
        // kept.
        const int32_t length = settings.BarLengths[toolbar] != 0
                                   ? settings.BarLengths[toolbar]
                                   : GetDefaultToolbarWidth(settings, toolbar);
        const int32_t shortest = MinWidth(toolbar);
        if (length < shortest)
            settings.BarLengths[toolbar] = shortest;
    }
    MarkCustomized();
    // No Apply here; RunPendingApply rebuilds the bars later.
    m_reapplyPending = true;
    return true;
}

bool TCustomizeToolbars::RunPendingApply()
{
    // exchange clears the flag, so each pending request leads to a single Apply.
    if (!std::exchange(m_reapplyPending, false))
        return false;
    Apply();
    return true;
}

void TCustomizeToolbars::Close(bool accepted)
{
    // Later calls do nothing, so restoring and applying happen only once.
    if (m_closed)
        return;
    m_closed = true;
    if (!accepted) {
        m_manager.ToolBandSettings() = m_savedToolBands;
        m_manager.ClassicSettings() = m_savedClassic;
        m_options.ToolbarStyle = m_savedStyle;
        m_options.DocBar = m_savedDocBar;
        m_options.DocBarAlign = m_savedDocBarAlign;
    }
    // Applied in both cases, so the bars follow either the accepted or the restored settings.
    Apply();
}
