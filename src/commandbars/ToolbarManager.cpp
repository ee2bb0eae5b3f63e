/*
 * Fills the drop-down menus of toolbar buttons, reports the colours the palette should show, and
 * applies values that are typed or picked in the toolbar's combo boxes. It keeps two settings sets
 * (band and classic), chosen on each call by the view option, plus a cache of quick-table files
 * with their previews. A file-level pointer holds the registered manager. All commands go through
 * the two Run overloads; when a RunCommand or RunValueCommand hook is set, the command goes there
 * instead of to the command manager. FillCommandMenu clears the menu, picks a filler by command,
 * adjusts some menus afterwards and always marks empty ones.
 */
#include "commandbars/ToolbarManager.h"

#include "commandbars/ComboValues.h"
#include "commandbars/ToolbarMenus.h"
#include "commands/CommandManager.h"
#include "commands/CommandMenus.h"
#include "commands/FormatBrush.h"
#include "commands/ParagraphDialogServices.h"
#include "commands/ToolbarImages.h"
#include "commands/ValueCommandActions.h"
#include "documents/ClipHistory.h"
#include "documents/ClipLibrary.h"
#include "documents/ClipboardManager.h"
#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/DateFormatting.h"
#include "foundation/DateTimeFormats.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuResources.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SettingsStorage.h"
#include "foundation/UiScale.h"
#include "layout/PageSetupPreview.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/FormatDescriptions.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "model/LayoutManager.h"
#include "model/ListSupport.h"
#include "model/MainFormServices.h"
#include "model/SectionSettings.h"
#include "model/Style.h"
#include "panels/FormatPalette.h"
#include "platform/Locale.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Set by SetToolbarManager. The destructor clears it only while it still points to that manager.
TToolbarManager* Manager = nullptr;

// The conversion kind of the keyboard-layout pairs.
constexpr int32_t ConvertKeyboardLayouts = 2;
// The underline style switched on when an underline colour is picked while the text has no
// underline.
constexpr int32_t SingleUnderline = 1;
// The mouse tool of a pen command (704 highlighter, 705 font colour).
constexpr int32_t PenToolBase = 700;
// View mode of page layout.
constexpr uint8_t PageLayoutView = 0;

// The item of the menu tree whose child carries the tag, with that child's index.
std::pair<TMenuNode*, size_t> FindParentOfTag(TMenuNode& node, int32_t tag)
{
    // Depth first: child i is checked, then its subtree, before child i + 1, so the first match in
    // menu order wins. Returns {nullptr, 0} when no child carries the tag.
    for (size_t i = 0; i < node.Children.size(); ++i) {
        if (node.Children[i].Tag == tag)
            return { &node, i };
        if (auto found = FindParentOfTag(node.Children[i], tag); found.first)
            return found;
    }
    return { nullptr, 0 };
}

// The Format Brush's copied character format.
TCharFormat& BrushFormat()
{
    return FontFormatClipboard().Format;
}

// Whether a typed value is to be applied; a text that is no number, or a number out of
// range, is refused with a warning.
bool ShouldApply(const TComboValue& value, const std::string& rangeMessage)
{
    // Only the Apply kind returns true. Invalid gets the general number warning and OutOfRange
    // gets the caller's message; any other kind is refused without a warning.
    if (value.Kind == TComboValue::TKind::Invalid)
        ShowWarning(InvalidNumberMessage);
    else if (value.Kind == TComboValue::TKind::OutOfRange)
        ShowWarning(rangeMessage);
    return value.Kind == TComboValue::TKind::Apply;
}

// The gallery kind of a list gallery command (Bullets, Numbering, Outline list).
int32_t GalleryKindOf(int32_t command)
{
    // An offset from cmBullets, so cmBullets itself gives kind 0.
    return command - cmBullets;
}

// The options' current list of a gallery kind, which the list commands apply.
int32_t& GalleryChoice(int32_t kind)
{
    TInternalOptions& options = GetOptions().Internal;
    // Any kind other than bullets or numbered falls through to the outline list.
    return kind == TParagraphDialogServices::lgBullets    ? options.DefaultBulletedList
           : kind == TParagraphDialogServices::lgNumbered ? options.DefaultNumberedList
                                                          : options.DefaultOutlineList;
}

} // namespace

TToolbarManager* GetToolbarManager()
{
    return Manager;
}

void SetToolbarManager(TToolbarManager* manager)
{
    Manager = manager;
}

TToolbarManager::TToolbarManager()
{
    // Each set gets its layout kind before Reset, so Reset works from the right kind.
    m_toolBands.LayoutKind = lkToolBands;
    m_toolBands.Reset();
    m_classic.LayoutKind = lkClassic;
    m_classic.Reset();
}

TToolbarManager::~TToolbarManager()
{
    // A manager registered later keeps its registration when this one is destroyed.
    if (Manager == this)
        Manager = nullptr;
}

TToolbarSettings& TToolbarManager::CurrentSettings()
{
    // Reads the option on every call, so switching the toolbar style switches sets without
    // reloading them.
    return GetOptions().View.ToolbarStyle == lkClassic ? m_classic : m_toolBands;
}

void TToolbarManager::LoadSettings(TSettingsStorage& storage)
{
    // Both sets live in section "Internal", under the keys "Toolbars" and "ToolbarsClassic";
    // saving uses the same layout.
    storage.OpenSection("Internal");
    m_toolBands.Load(storage, "Toolbars");
    m_classic.Load(storage, "ToolbarsClassic");
}

void TToolbarManager::SaveSettings(TSettingsStorage& storage)
{
    storage.OpenSection("Internal");
    m_toolBands.Save(storage, "Toolbars");
    m_classic.Save(storage, "ToolbarsClassic");
}

void TToolbarManager::RegisterWithOptions(TOptionsHolder& holder)
{
    // The hook's lambdas capture this manager, so loading and saving options reach its two
    // settings sets.
    holder.SetHook(TSettingsHook::Toolbars,
                   { [this](TSettingsStorage& store) { LoadSettings(store); },
                     [this](TSettingsStorage& store) { SaveSettings(store); } });
}

// --- Menus ------------------------------------------------------------------------------

void TToolbarManager::FillCommandMenu(int32_t command, TMenuNode& menu)
{
    // The menu is rebuilt from scratch on every open; the command is recorded first.
    CurrentDropDownCommand = command;
    menu.Children.clear();
    switch (command) {
    case cmToolbarInsertDate:
    case cmToolbarInsertTime:
        FillDateTimeMenu(command, menu);
        break;
    case cmToolbarConvertLayout:
        FillKeyboardLayoutMenu(menu);
        break;
    case cmToolbarUnderline:
        FillUnderlineMenu(menu);
        break;
    case cmToolbarLanguage:
        FillLanguageMenu(menu);
        break;
    case cmToolbarColumns:
        FillColumnsMenu(menu);
        break;
    case cmEditPaste:
        FillPasteMenu(menu);
        break;
    case cmToolbarQuickTables:
        FillQuickTablesMenu(menu);
        break;
    case cmToolbarFormatBrush:
        FillFormatPaletteMenu(menu);
        break;
    case cmBullets:
    case cmToolbarNumbering:
    case cmToolbarOutlineList:
        FillListGalleryMenu(command, menu);
        break;
    case cmToolbarInsertFile:
        // The menu lists the inserted documents above its commands; the document
        // dispatcher keeps no such history yet, so the menu says there is none.
        break;
    default:
        // Any other command loads its menu resource if it has one; otherwise the menu stays empty
        // and gets the empty mark below.
        if (const std::string_view resource = ToolbarMenuResource(command); !resource.empty())
            FillResourceMenu(resource, menu);
        break;
    }
    if (command == cmToolbarOpen) {
        // Recent documents go right after the placeholder item, at index + 1 within its parent.
        if (auto [parent, index] = FindParentOfTag(menu, cmRecentDocumentsPlaceholder); parent)
            if (TCommandManager* commands = GetCommandManager())
                commands->BuildRecentDocumentsMenu(*parent, index + 1);
    }
    if (command == cmToolbarCellAlignment)
        for (TMenuNode& item : menu.Children)
            item.ImageIndex = ToolbarImageIndexOfCommand(item.Tag);
    if (command == cmToolbarFavorites) {
        if (auto [parent, index] = FindParentOfTag(menu, cmFavoritesPlaceholder); parent)
            if (TCommandManager* commands = GetCommandManager())
                commands->BuildFavoritesMenu(*parent, index + 1);
        // Runs after the favourites are inserted, so it sees the final list of items.
        HideRedundantMenuSeparators(menu);
    }
    // Also reached when a filler returned early (no document, no gallery), which leaves that menu
    // marked empty.
    AddEmptyMenuMark(menu, command);
}

void TToolbarManager::FillResourceMenu(std::string_view resource, TMenuNode& menu)
{
    // Without a command manager, the items stay exactly as loaded, neither prepared nor updated.
    LoadMenuFromResource(menu, resource);
    if (TCommandManager* commands = GetCommandManager()) {
        commands->PrepareMenu(menu);
        commands->UpdateMenu(menu, TMenuKind::Other);
    }
}

void TToolbarManager::FillPasteMenu(TMenuNode& menu)
{
    FillResourceMenu(ToolbarMenuResource(cmEditPaste), menu);
    std::vector<std::string> captions;
    // Captions are converted to UTF-8 in history order; a click pastes the history item named by
    // the item's tag.
    for (const auto& entry : GetClipboardManager().History)
        captions.push_back(WideToUtf8(entry->Caption));
    AddClipboardHistory(menu, captions, [](const TMenuNode& item) {
        GetClipboardManager().PasteHistoryItem(item.Tag);
    });
}

void TToolbarManager::FillDateTimeMenu(int32_t command, TMenuNode& menu)
{
    TDoc* doc = GetActiveDoc();
    // Without a document the menu stays empty and FillCommandMenu marks it.
    if (!doc)
        return;
    const int32_t language = doc->GetTypingLanguage();
    const TLangDateTimeFormatInfo& info = GetOptions().DateTimeFormats.LangInfo(language);
    const bool dates = command == cmToolbarInsertDate;
    const TDateTime now = Now();
    std::vector<TDateTimeMenuEntry> entries;
    // Each entry pairs the current moment formatted in the typing language with its format index;
    // DateIndex or TimeIndex marks the current choice, and dates are laid out in two columns.
    for (const TDateTimeFormatItem& format : info.FormatList(dates ? dtkDates : dtkTimes, false))
        entries.push_back(
            { WideToUtf8(FormatDateTimeForLanguage(format.Format, language, now)), format.Index });
    AddDateTimeItems(menu, entries, dates ? info.DateIndex : info.TimeIndex,
                     dates ? TDateTimeColumns::Two : TDateTimeColumns::One);
}

void TToolbarManager::FillKeyboardLayoutMenu(TMenuNode& menu)
{
    TLayoutManager& layouts = GetLayoutManager();
    // Refreshes before listing, so the names and the active index describe the current layouts.
    layouts.Refresh();
    std::vector<std::string> names;
    for (const TLayout& layout : layouts.Layouts())
        names.push_back(layout.LanguageName);
    AddKeyboardLayoutPairs(menu, names, layouts.ActiveIndex(), [this](const TMenuNode& item) {
        TVarCommand_Param param;
        param.Value = ConvertKeyboardLayouts;
        // The item's tag encodes a source and target pair, which LayoutPairSource and
        // LayoutPairTarget decode; Value 2 selects the keyboard-layout conversion.
        param.ConvertKind = LayoutPairSource(item.Tag);
        param.ConvertOption = LayoutPairTarget(item.Tag);
        Run(vcConvert, param);
    });
}

void TToolbarManager::FillLanguageMenu(TMenuNode& menu)
{
    // Without a command manager, the plain "LNGHIST" resource menu is loaded.
    if (TCommandManager* commands = GetCommandManager())
        commands->BuildLanguageHistoryMenu(menu, TCommandManager::TLanguageMenuOwner::Toolbar);
    else
        LoadMenuFromResource(menu, "LNGHIST");
}

int32_t TToolbarManager::CurrentUnderlineStyle() const
{
    // While the Format Brush is on, its copied format, not the document, decides the marked style.
    if (IsFormatBrushOn())
        return BrushFormat()[TCharAttr::Underline];
    const TDoc* doc = GetActiveDoc();
    return doc ? doc->CurrentCharFormat[TCharAttr::Underline] : 0;
}

void TToolbarManager::FillUnderlineMenu(TMenuNode& menu)
{
    AddUnderlineItems(menu, CurrentUnderlineStyle());
    for (TMenuNode& item : menu.Children)
        item.OnClick = [this](const TMenuNode& node) {
            TVarCommand_Param param;
            param.Value = node.Tag;
            Run(vcUnderline, param);
        };
}

namespace {

// The section format at the caret with the preset's columns, and the "Apply to" scope
// the columns menu applies it to.
struct TPresetTarget
{
    TSectionFormat Format;
    int32_t Scope { atWholeDocument };
};

TPresetTarget PresetTarget(TDoc& doc, int32_t preset)
{
    // Starts from the selection's section format and applies the chosen preset over it. The preset
    // is clamped first: with five presets, preset 7 becomes 4 and -1 becomes 0.
    TPresetTarget target;
    target.Format = doc.GetSelectionSectionFormat();
    const auto presets = ColumnMenuPresets(doc.GetPageParams());
    ApplyColumnPreset(presets[static_cast<size_t>(std::clamp(preset, 0, ColumnMenuPresetCount - 1))],
                      target.Format);
    std::vector<TScopeListEntry> scopes;
    int32_t scope = NoApplyToScope;
    // The scope stays the whole document when the document reports no "Apply to" scope.
    doc.ListApplyToScopes(skSectionFormat, scopes, scope);
    if (scope != NoApplyToScope)
        target.Scope = scope;
    return target;
}

} // namespace

void TToolbarManager::FillColumnsMenu(TMenuNode& menu)
{
    AddColumnPresetItems(menu, [](const TMenuNode& item) {
        TDoc* doc = GetActiveDoc();
        if (!doc)
            return;
        // Switches to page layout before the target is worked out, so the format and scope are
        // read in that view.
        doc->SwitchViewMode(PageLayoutView);
        const TPresetTarget target = PresetTarget(*doc, item.Tag);
        TSectionSettings settings;
        settings.Format = target.Format;
        doc->ApplySectionSettings(target.Scope, nullptr, settings, skSectionFormat);
        RequestMainFormUpdate();
    });
}

std::vector<uint32_t> TToolbarManager::ColumnPresetPreview(int32_t preset, int32_t width,
                                                           int32_t height, int32_t background) const
{
    TDoc* doc = GetActiveDoc();
    // No document or a non-positive size gives an empty vector.
    if (!doc || width <= 0 || height <= 0)
        return {};
    const TPresetTarget target = PresetTarget(*doc, preset);
    TServiceBitmap bitmap;
    bitmap.Allocate(width, height);
    PaintPageSetupPreview(bitmap, background, doc->GetPageParams(), 0, target.Scope, nullptr,
                          &target.Format);
    // A bitmap with no pixel memory also gives an empty preview.
    if (!bitmap.Bits())
        return {};
    // The pixel count is multiplied in size_t, so large sizes cannot overflow int32_t.
    return { bitmap.Bits(),
             bitmap.Bits() + static_cast<size_t>(width) * static_cast<size_t>(height) };
}

double TToolbarManager::PageAspect() const
{
    // A portrait page of the usual proportions when there is nothing to measure.
    constexpr double PortraitAspect = 210.0 / 297.0;
    TDoc* doc = GetActiveDoc();
    // Width over height: 21000 by 29700 gives about 0.707. A zero or negative side falls back to
    // the portrait ratio.
    if (!doc)
        return PortraitAspect;
    const TPageParams params = doc->GetPageParams();
    const int32_t pageWidth = params[TPageParams::ppWidth];
    const int32_t pageHeight = params[TPageParams::ppHeight];
    return pageWidth > 0 && pageHeight > 0 ? static_cast<double>(pageWidth) / pageHeight
                                           : PortraitAspect;
}

bool TToolbarManager::RefreshQuickTables(std::vector<TQuickTableFile> files)
{
    // Equality compares the path and the time of day, so an edited file at the same path counts as
    // a change.
    if (files == m_quickTables)
        return false;
    m_quickTables = std::move(files);
    return true;
}

void TToolbarManager::FillQuickTablesMenu(TMenuNode& menu)
{
    // Previews are drawn again only when the file list changed, and stay index-aligned with
    // m_quickTables.
    if (RefreshQuickTables(ListQuickTableFiles(GetClipLibraryFolder()))) {
        m_quickTablePreviews.clear();
        for (const TQuickTableFile& file : m_quickTables)
            m_quickTablePreviews.push_back(
                RenderQuickTablePreview(file.Path, QuickTableBackground));
    }
    // No files gives one disabled item, with no Edit item and no column breaks.
    if (m_quickTables.empty()) {
        TMenuNode empty;
        empty.Caption = EmptyMenuCaption;
        empty.Enabled = false;
        menu.Children.push_back(std::move(empty));
        return;
    }
    for (size_t i = 0; i < m_quickTables.size(); ++i) {
        TMenuNode item;
        item.Caption = QuickTableCaption(m_quickTables[i].Path);
        item.Tag = static_cast<int32_t>(i);
        // The path is captured by value, so a later refresh of the cache cannot change what this
        // item inserts.
        item.OnClick = [this, path = m_quickTables[i].Path](const TMenuNode&) {
            // The clip command inserts the library's current clip.
            std::string& clip = GetOptions().ClipLibrary.RecentClip;
            // RecentClip is swapped for the table file only while cmInsertClip runs, then given
            // back its old value.
            const std::string previous = clip;
            clip = path;
            Run(cmInsertClip);
            clip = previous;
        };
        menu.Children.push_back(std::move(item));
    }
    TMenuNode edit;
    edit.Caption = "Edit Quick Tables...";
    edit.Tag = cmEditQuickTables;
    menu.Children.push_back(std::move(edit));
    // Rows per column come from the room above and below the button and the scaled item height.
    // Columns that fit across the screen: 1920 / 250 gives 7, and at least 1.
    const int32_t rows =
        MenuRowsPerColumn(MenuRoom.Below, MenuRoom.Above, ScaleToUiFont(QuickTableItemHeight));
    const int32_t fitting = std::max(1, MenuRoom.ScreenWidth / QuickTablePreviewWidth);
    // The count includes the Edit item. When items are cut, that item goes too, and "More..."
    // takes over its command.
    const size_t shown = QuickTableItemsShown(menu.Children.size(), fitting, rows);
    if (shown < menu.Children.size()) {
        menu.Children.resize(shown);
        TMenuNode more;
        more.Caption = "More...";
        more.Tag = cmEditQuickTables;
        menu.Children.push_back(std::move(more));
    }
    BreakMenuColumns(menu.Children, rows);
}

void TToolbarManager::FillFormatPaletteMenu(TMenuNode& menu)
{
    // The menu is prepared before the palette entries are added, so the preparation sees only the
    // menu's own items.
    if (TCommandManager* commands = GetCommandManager())
        commands->PrepareMenu(menu);
    const TFormatPalette& palette = GetFormatPalette();
    // Entries are numbered from 1 through EntryCount inclusive.
    for (int32_t entry = 1; entry <= palette.EntryCount(); ++entry) {
        TMenuNode item;
        item.Caption = palette.Entry(entry)->Name;
        // A negative tag names an entry, never a command.
        item.Tag = -entry;
        item.OnClick = [entry](const TMenuNode&) { UseFormatPaletteEntry(entry); };
        menu.Children.push_back(std::move(item));
    }
    BreakMenuColumns(menu.Children, MenuRowsPerColumn(MenuRoom.Below, MenuRoom.Above,
                                                      ScaleToUiFont(FormatPaletteItemHeight)));
}

void TToolbarManager::FillListGalleryMenu(int32_t command, TMenuNode& menu)
{
    TParagraphDialogServices& gallery = GetParagraphDialogServices();
    // Without a gallery the menu is marked empty.
    if (!gallery.HasListGallery())
        return;
    // The gallery is loaded before its list count is read.
    gallery.LoadListGallery();
    const int32_t count = gallery.GalleryListCount(GalleryKindOf(command));
    // The first item carries NoListGalleryTag, the tag that MatchingListGalleryTag gives a
    // paragraph without a list; the rest run up to count - 1.
    for (int32_t tag = NoListGalleryTag; tag < count; ++tag) {
        TMenuNode item;
        item.Tag = tag;
        item.OnClick = [this, command](const TMenuNode& node) {
            ApplyListGalleryItem(command, node.Tag);
        };
        menu.Children.push_back(std::move(item));
    }
    BreakMenuColumns(menu.Children,
                     MenuRowsPerColumn(MenuRoom.Below, MenuRoom.Above,
                                       ScaleToUiFont(ListGalleryItemSize(command).Height)));
}

void TToolbarManager::ApplyListGalleryItem(int32_t command, int32_t tag)
{
    // The option's default list is set to the tag only while the command runs. The guard, declared
    // before the change, puts the previous value back when the function leaves.
    int32_t& choice = GalleryChoice(GalleryKindOf(command));
    const int32_t previous = choice;
    const TScopeGuard restoreChoice([&choice, previous] { choice = previous; });
    choice = tag;
    const TRaisedBits<uint32_t> fromGallery(GetCommandState().Flags,
                                            TCommandState::cfApplyingListGallery);
    Run(command);
}

std::optional<int32_t> TToolbarManager::MatchingListGalleryTag(int32_t command) const
{
    const TDoc* doc = GetActiveDoc();
    if (!doc)
        return std::nullopt;
    // List id 0 means the paragraph has no list. Otherwise the first gallery list equal to the
    // current one wins. The result is nullopt when there is no document, no current list or no
    // equal list.
    const int32_t listId = doc->CurrentParFormat[TParAttr::List];
    if (listId == 0)
        return NoListGalleryTag;
    const TAutoList* current = CurrentList(*doc);
    if (!current)
        return std::nullopt;
    const TParagraphDialogServices& gallery = GetParagraphDialogServices();
    const int32_t kind = GalleryKindOf(command);
    for (int32_t tag = 0; tag < gallery.GalleryListCount(kind); ++tag) {
        const TAutoList* list = gallery.GalleryList(kind, tag);
        if (list && AutoListsEqual(*current, *list, 0))
            return tag;
    }
    return std::nullopt;
}

// --- Colours ----------------------------------------------------------------------------

int32_t TToolbarManager::CurrentPaletteColor(int32_t command) const
{
    const bool brush = IsFormatBrushOn();
    const TDoc* doc = GetActiveDoc();
    switch (command) {
    case cmToolbarHighlight:
        // Highlight and font colour come from the brush format while it is on; otherwise from the
        // stored option colours, not from the selection.
        return brush ? BrushFormat()[TCharAttr::Highlight] : GetOptions().Internal.HighlightColor;
    case cmToolbarFontColor:
        return brush ? BrushFormat()[TCharAttr::Color] : GetOptions().Internal.FontColor;
    case cmToolbarUnderlineColor: {
        const TCharFormat* format = brush ? &BrushFormat()
                                    : doc ? &doc->CurrentCharFormat
                                          : nullptr;
        // Auto when there is no format, no underline, or no set underline colour.
        if (!format || (*format)[TCharAttr::Underline] == 0 ||
            (*format)[TCharAttr::UnderlineColor] == NotSet)
            return ColorAuto;
        return (*format)[TCharAttr::UnderlineColor];
    }
    default:
        return ColorAuto;
    }
}

void TToolbarManager::PickColor(int32_t command, int32_t color)
{
    // Commands outside the palette are ignored.
    if (!IsColorPaletteCommand(command))
        return;
    TCommandManager* commands = GetCommandManager();
    TVarCommand_Param param;
    param.Value = color;
    // Cell shading always runs vcCellShading, whatever the state of the brush.
    if (command == cmToolbarCellShading) {
        Run(vcCellShading, param);
        return;
    }
    const bool brush = IsFormatBrushOn();
    if (command == cmToolbarUnderlineColor) {
        if (brush) {
            TCharFormat& format = BrushFormat();
            format[TCharAttr::UnderlineColor] = color;
            const int32_t style = format[TCharAttr::Underline];
            // With the brush on, a colour other than Auto also switches on a missing underline:
            // style 0 or NotSet becomes 1.
            if (color != ColorAuto && (style == 0 || style == NotSet))
                format[TCharAttr::Underline] = SingleUnderline;
            if (commands)
                commands->RefreshToolbars();
            return;
        }
        Run(vcUnderlineColor, param);
        const TDoc* doc = GetActiveDoc();
        // With no selection and no underline at the caret, a single underline is switched on as
        // well, so the picked colour takes effect.
        if (doc && !doc->HasSelection() && doc->CurrentCharFormat[TCharAttr::Underline] == 0) {
            param.Value = SingleUnderline;
            Run(vcUnderline, param);
        }
        return;
    }
    const bool highlight = command == cmToolbarHighlight;
    if (brush) {
        // With the brush on, only the brush format changes; the options and the toolbars stay as
        // they are.
        BrushFormat()[highlight ? TCharAttr::Highlight : TCharAttr::Color] = color;
        return;
    }
    (highlight ? GetOptions().Internal.HighlightColor : GetOptions().Internal.FontColor) = color;
    if (commands)
        commands->RefreshToolbars();
    // The pen command's number minus 700 is its mouse tool, so 704 is tool 4. When that tool is
    // not the current one, the command itself runs. When it is, the colour is applied only to an
    // existing selection.
    if (CurrentMouseTool() != command - PenToolBase) {
        Run(command);
        return;
    }
    const TDoc* doc = GetActiveDoc();
    if (doc && doc->HasSelection())
        Run(highlight ? cmHighlightSelection : cmFontColorSelection);
}

// --- Combos -----------------------------------------------------------------------------

void TToolbarManager::Run(int32_t command, const TVarCommand_Param& param)
{
    // A set hook takes over the call completely; the command manager is used only when no hook is
    // set.
    if (RunValueCommand) {
        RunValueCommand(command, param);
        return;
    }
    if (TCommandManager* commands = GetCommandManager())
        commands->ExecuteVarCommand(command, param);
}

void TToolbarManager::Run(int32_t command)
{
    if (RunCommand) {
        RunCommand(command);
        return;
    }
    ExecuteCommand(command);
}

void TToolbarManager::ApplyComboValue(int32_t command, std::string_view text,
                                      std::optional<int32_t> selectedValue)
{
    ApplyTypedValue(command, text, selectedValue);
    // The main form is asked to update even when the value was refused.
    RequestMainFormUpdate();
}

void TToolbarManager::ApplyTypedValue(int32_t command, std::string_view text,
                                      std::optional<int32_t> selectedValue)
{
    TVarCommand_Param param;
    switch (command) {
    case vcZoom: {
        // A picked list value skips parsing and counts as valid.
        const TComboValue value = selectedValue
                                      ? TComboValue { TComboValue::TKind::Apply, *selectedValue }
                                      : ReadZoomText(Utf8ToWide(text));
        if (!ShouldApply(value, ZoomRangeMessage()))
            return;
        // One parsed value carries both the zoom percent and the zoom kind, which are split here.
        param.Value = ZoomPercentOf(value.Value);
        param.ZoomMode = ZoomKindOf(value.Value);
        break;
    }
    case vcStyle:
        // Text is dropped when the style list has changed since the box was filled.
        if (StyleListChanged)
            return;
        // The box shows UTF-8; the style list keeps its names in the code page.
        param.Text = StyleNameFromWide(Utf8ToWide(text));
        break;
    case vcOutlineLevel:
        // The outline level applies only when picked from the list; typed text is ignored.
        if (!selectedValue)
            return;
        param.Value = *selectedValue;
        break;
    case vcFontName:
        param.Text = text;
        break;
    case vcFontSize: {
        const TDoc* doc = GetActiveDoc();
        // The size counts as mixed when the selection has no single size (NotSet). The text is
        // parsed with the user's decimal separator and the brush state.
        const bool mixed = doc && doc->CurrentCharFormat[TCharAttr::Size] == NotSet;
        const TComboValue value =
            ReadFontSizeText(Utf8ToWide(text), GetUserDecimalSeparator(),
                             IsFormatBrushOn() ? TBrushTool::On : TBrushTool::Off,
                             mixed ? TSizeState::Mixed : TSizeState::Single);
        if (!ShouldApply(value, FontSizeRangeMessage()))
            return;
        param.Value = value.Value;
        break;
    }
    default:
        // Other commands are not applied from a combo box.
        return;
    }
    Run(command, param);
}
