/*
 * Reads and writes the View and Edit settings sections, and converts control board pages between
 * the page indexes the options keep and the stored keys in ControlBoardPageKeys. LoadViewSection
 * works out screen-dependent limits and defaults from the first desktop screen before reading. For
 * settings older than the given versions, it replaces the stored toolbar set and document bar
 * alignment, and it hands the ruler, scroll bar and status bar values to the holder as its normal
 * view record. SaveViewSection writes the same keys, turns the page index and the hidden-page set
 * back into keys, and takes the ruler group from the holder's NormalView.
 */
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/SettingsStorage.h"
#include "foundation/StartupTables.h"
#include "foundation/UiScale.h"
#include "platform/Screen.h"

#include <algorithm>
#include <array>

namespace {

using V = TViewOptions;
using E = TEditOptions;

constexpr TLegacyFlag ViewLegacyFlags[] = {
    { V::vfPicturePlaceholders, "PicPlchld", false },
    { V::vfCenteredDraft, "CenteredDraft", true },
    { V::vfTableGridLines, "TableGridLines", true },
    { V::vfHideWhiteSpace, "HideWhiteSpace", false },
    { V::vfMarginBorders, "MarginBorders", true },
    { V::vfSpecialSymbols, "SpecSymbols", false },
    { V::vfDocBarFileExts, "DocBarFileExts", false },
    { V::vfDocBarHideForOneDoc, "DocBarHideForOneDoc", true },
    { V::vfControlBoardPreviews, "ControlBoardPreviews", true },
};

constexpr TLegacyFlag EditLegacyFlags[] = {
    { E::efDragAndDrop, "Drag&Drop", true },
    { E::efGroupUndo, "GroupUndo", true },
    { E::efUndoAfterSave, "UndoAfterSave", true },
    { E::efFindWordAtCursor, "FindWordAtCursor", true },
    { E::efSelWholeWords, "SelWholeWords", true },
    { E::efWiseCutAndPaste, "WiseCut&Paste", true },
    { E::efDiscreteVertScroll, "DiscrVerScroll", false },
    { E::efFmtWithoutSel, "FmtWithoutSel", true },
    { E::efTreatURLsAsWords, "TreatURLsAsWords", true },
    { E::efClipBankPlainText, "DuvaveZiduCollectsPlainText", false },
    { E::efTabChangesListLevel, "TabLstLvl", true },
    { E::efClipboardHistory, "ClprdHstr", false },
    { E::efWordCompletion, "RoduzIdod", true },
    { E::efWordCompletionAutoOff, "RoduzIdod_AutoDisabled", false },
    { E::efNoCompletionFromEncrypted, "RoduzIdod_DontCollectEncDoc", false },
    { E::efCtrlClickFollowsLinks, "CtrlClkToFollowHLink", true },
};

// The table and the page count must agree: the loader accepts pages below the count, and the saver
// indexes the table with a page clamped to the count.
static_assert(ControlBoardPageKeys.size() == V::ControlBoardPageCount);

// Older programs chose the small toolbar set on low screens and put the document bar at
// the top of wide ones, whatever was stored.
constexpr int32_t StoredToolbarsVersion = 30000000;
constexpr int32_t StoredDocBarAlignVersion = 30002000;
// For settings older than StoredToolbarsVersion, a screen under 768 pixels high gets toolbar set 2
// without the stored value being read.
constexpr int32_t LowScreenHeight = 768;
// Compared with the screen width scaled to 96 pixels per inch. For example, a 2560-pixel screen at
// 192 pixels per inch counts as 1280 wide, so it is not wide.
constexpr int32_t WideScreenWidthAt96Dpi = 1300;

} // namespace

// Returns the page whose key matches, or NoControlBoardPage when none does. Because the search
// runs from the end, if two pages shared a key, the higher page index would win.
uint8_t ControlBoardPageFromKey(int32_t key)
{
    // From the last page down, as the settings have always been read.
    for (size_t page = ControlBoardPageKeys.size(); page-- > 0;) {
        if (ControlBoardPageKeys[page] == key)
            return static_cast<uint8_t>(page);
    }
    return NoControlBoardPage;
}

// Each set bit k of the stored word names key k, and the page for that key sets its own bit in the
// result. Keys above 15 and pages above 15 are dropped. For example, if key 3 maps to page 1, a
// stored 8 gives 2.
uint32_t ControlBoardPagesFromKeys(uint32_t keys)
{
    // The set is held in 16 bits.
    constexpr int32_t LastKey = 15;
    uint32_t pages = 0;
    for (int32_t key = LastKey; key >= 0; --key) {
        const uint8_t page = ControlBoardPageFromKey(key);
        if ((keys & (1u << key)) != 0 && page <= LastKey)
            pages |= 1u << page;
    }
    return pages;
}

// The reverse mapping. Page bits at or past the table's size are ignored, and each page's key must
// be below 32 for the shift to be defined.
uint32_t ControlBoardKeysFromPages(uint32_t pages)
{
    uint32_t keys = 0;
    for (size_t page = 0; page < ControlBoardPageKeys.size(); ++page) {
        if (pages & (1u << page))
            keys |= 1u << ControlBoardPageKeys[page];
    }
    return keys;
}

void LoadViewSection(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder)
{
    TViewOptions& view = options.View;
    // Uses the first screen listed by DesktopScreens, so the list must not be empty.
    const TScreenRect screen = DesktopScreens().front();
    // Floored at 1 so that the document bar width check below never divides by zero.
    const int32_t pixelsPerInch = std::max(ScreenPixelsPerInch(), 1);
    const int32_t version = options.Internal.SettingsVersion;
    // Limits that depend on the screen are known before the reads, so that a value kept
    // on a larger screen is brought within this one.
    const int32_t docBarMaxWidth = std::max(screen.Width / 3, DocBarMinimumSideWidth);
    const int32_t docBarDefaultWidth =
        std::clamp(std::min(170, screen.Width / 4), DocBarMinimumSideWidth, docBarMaxWidth);
    // A negative screen height gives a cap of 0.
    const int32_t spotlightMaxHeight = std::max(screen.Height, 0);

    store.OpenSection("View");
    view.Flags = static_cast<uint16_t>(ReadFlagWord(store, 806, ViewLegacyFlags));
    view.SpecialSymbolTypes = OptionByte(store.ReadInteger("SpecSymbTypesEx", 0, 255, 255));
    view.FieldShading = OptionByte(store.ReadInteger("FldShading", 0, 2, 2));
    if (IsOlderSettingsVersion(version, StoredToolbarsVersion) && screen.Height < LowScreenHeight)
        view.Toolbars = 2;
    else
        view.Toolbars = OptionByte(store.ReadInteger("Toolbars", 0, 2, 1));
    view.ToolbarStyle = OptionByte(store.ReadInteger("ToolbarStyle", 0, 1, 0));
    view.ToolbarAlign = OptionByte(store.ReadInteger("ToolbarAlign", 0, 2, 0));
    view.DocBar = store.ReadBool("DocBar", true);
    // Widened to 64 bits so that multiplying a large width by 96 cannot overflow.
    if (IsOlderSettingsVersion(version, StoredDocBarAlignVersion) &&
        int64_t { screen.Width } * 96 / pixelsPerInch > WideScreenWidthAt96Dpi)
        view.DocBarAlign = 0;
    else
        view.DocBarAlign = OptionByte(store.ReadInteger("DocBarAlign", 0, 4, 2));
    view.DocBarWidth =
        store.ReadInteger("DocBarWidth", DocBarMinimumSideWidth, docBarMaxWidth, docBarDefaultWidth);
    view.DocBarRows = store.ReadInteger("DocBarRows", 1, 5, 1);
    view.StatusBarPanels =
        store.ReadInteger("SBarPanels3", INT32_MIN, INT32_MAX, DefaultStatusBarPanels());
    view.ControlBoard = store.ReadBool("ControlBoard", true);
    view.ControlBoardAlign = OptionByte(store.ReadInteger("ControlBoardAlign", 0, 5, 3));
    view.ControlBoardWidth = store.ReadInteger("ControlBoardWidthEx", 0, INT32_MAX, 0);
    // Every key of the range names a page; the check keeps a changed table honest.
    const uint8_t page = ControlBoardPageFromKey(store.ReadInteger("ControlBoardTab", 0, 9, 0));
    view.ControlBoardPage = page < V::ControlBoardPageCount ? page : 0;
    view.HiddenControlBoardPages = ControlBoardPagesFromKeys(
        static_cast<uint32_t>(store.ReadInteger("DisabledControlBoardTabs", 0, INT32_MAX, 0)));
    view.EnsureControlBoardTab();
    view.DocMapLevels = store.ReadInteger("DocMap_Lvls", 0, 8, 8);
    view.DocMapFontSize = OptionByte(store.ReadInteger("DocMap_FntSize", 0, 4, 2));
    view.ListManagerShowLists = OptionByte(store.ReadInteger("LstMan_ShowLists", 0, 3, 3));
    view.FullScreenInterface = OptionByte(store.ReadInteger("FS_GUI", 0, INT32_MAX, 128));
    view.DefaultZoom = store.ReadInteger("DefZoom", -4, 500, 0);
    // A stored zoom of 1 to 9 becomes 0. Values from -4 to 0 and from 10 to 500 stand.
    if (view.DefaultZoom >= 1 && view.DefaultZoom <= 9)
        view.DefaultZoom = 0;
    view.Spotlight = static_cast<uint16_t>(store.ReadInteger("Spotlight", 0, INT32_MAX, 201));
    // Capped at the screen height found before the section was opened. After that, 1 to 15 becomes
    // 0, so a stored 12 is saved back as 0.
    view.SpotlightHeight = std::min(
        store.ReadInteger("SpotlightH", 0, INT32_MAX, ScaleToUiFont(72)), spotlightMaxHeight);
    if (view.SpotlightHeight >= 1 && view.SpotlightHeight <= 15)
        view.SpotlightHeight = 0;

    // The ruler group is kept in the holder, both as NormalView, which the saver writes back, and
    // through SetViewOptions.
    TViewOptionRecord record;
    record.Ruler = store.ReadBool("Ruler", false);
    record.VerticalRuler = store.ReadBool("VerRuler", false);
    record.ScrollBars = OptionByte(store.ReadInteger("ScrollBars", 0, 3, 3));
    record.StatusBar = store.ReadBool("StatusBar", true);
    holder.NormalView = record;
    holder.SetViewOptions(record);
}

void SaveViewSection(TSettingsStorage& store, const TOptions& options, const TOptionsHolder& holder)
{
    const TViewOptions& view = options.View;
    const TViewOptionRecord& record = holder.NormalView;
    store.OpenSection("View");
    // The clipboard windows' bit (command 6400) is set by the main window as it closes.
    store.WriteInteger("Flags", view.Flags);
    store.WriteInteger("SpecSymbTypesEx", view.SpecialSymbolTypes);
    store.WriteInteger("FldShading", view.FieldShading);
    store.WriteInteger("Toolbars", view.Toolbars);
    store.WriteInteger("ToolbarStyle", view.ToolbarStyle);
    store.WriteInteger("ToolbarAlign", view.ToolbarAlign);
    store.WriteBool("DocBar", view.DocBar != 0);
    store.WriteInteger("DocBarAlign", view.DocBarAlign);
    store.WriteInteger("DocBarWidth", view.DocBarWidth);
    store.WriteInteger("DocBarRows", view.DocBarRows);
    store.WriteInteger("SBarPanels3", view.StatusBarPanels);
    store.WriteBool("ControlBoard", view.ControlBoard != 0);
    store.WriteInteger("ControlBoardAlign", view.ControlBoardAlign);
    store.WriteInteger("ControlBoardWidthEx", view.ControlBoardWidth);
    // Clamped so that an out-of-range page still indexes ControlBoardPageKeys within bounds.
    const int32_t page = std::clamp(view.ControlBoardPage, 0, V::ControlBoardPageCount - 1);
    store.WriteInteger("ControlBoardTab", ControlBoardPageKeys[static_cast<size_t>(page)]);
    store.WriteInteger("DisabledControlBoardTabs",
                       static_cast<int32_t>(ControlBoardKeysFromPages(view.HiddenControlBoardPages)));
    store.WriteInteger("DocMap_Lvls", view.DocMapLevels);
    store.WriteInteger("DocMap_FntSize", view.DocMapFontSize);
    store.WriteInteger("LstMan_ShowLists", view.ListManagerShowLists);
    store.WriteInteger("FS_GUI", view.FullScreenInterface);
    store.WriteInteger("DefZoom", view.DefaultZoom);
    store.WriteInteger("Spotlight", view.Spotlight);
    store.WriteInteger("SpotlightH", view.SpotlightHeight);
    store.WriteBool("Ruler", record.Ruler != 0);
    store.WriteBool("VerRuler", record.VerticalRuler != 0);
    store.WriteInteger("ScrollBars", record.ScrollBars);
    store.WriteBool("StatusBar", record.StatusBar != 0);
}

void LoadEditSection(TSettingsStorage& store, TOptions& options)
{
    TEditOptions& edit = options.Edit;
    store.OpenSection("Edit");
    edit.Flags = static_cast<uint16_t>(ReadFlagWord(store, 38335, EditLegacyFlags));
    edit.HLinkULine = store.ReadInteger("HLinkULine", INT32_MIN, INT32_MAX, 1);
    edit.HLinkColor = store.ReadInteger("HLinkColor", INT32_MIN, INT32_MAX, 16711680);
    // The suggestion length is kept within 1 to 20 on load, with 2 as the default.
    edit.SuggestionAddedLength = store.ReadInteger("RoduzIdod_SuggAddedLength", 1, 20, 2);
}

void SaveEditSection(TSettingsStorage& store, const TOptions& options)
{
    const TEditOptions& edit = options.Edit;
    store.OpenSection("Edit");
    store.WriteInteger("Flags", edit.Flags);
    store.WriteInteger("HLinkULine", edit.HLinkULine);
    store.WriteInteger("HLinkColor", edit.HLinkColor);
    store.WriteInteger("RoduzIdod_SuggAddedLength", edit.SuggestionAddedLength);
}
