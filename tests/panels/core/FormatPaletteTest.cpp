/*
 * Tests the program-wide format palette and its page: the default entries, adding, deleting,
 * moving and renaming entries, name checks, saving to settings and reading back, sample sizes and
 * widths, the brush format and hot-key lookup. A settings store kept in a map stands in for real
 * storage, so saved values can be read back directly. A second fixture runs the page's commands
 * through a command manager on a one-paragraph document, with a panel-services object that
 * registers itself globally so the commands reach the palette page. A last test checks that moving
 * a style in a style list renumbers every link that names it.
 */
#include "panels/FormatPalette.h"

#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMenus.h"
#include "commands/CommandManager.h"
#include "commands/PanelServices.h"
#include "commands/TableCommands.h"
#include "editing/EditingTestSupport.h"
#include "editing/OperationTestSupport.h"
#include "foundation/CommandNumbers.h"
#include "foundation/HotKeyText.h"
#include "foundation/MenuNode.h"
#include "foundation/OptionsHolder.h"
#include "foundation/SettingsStorage.h"
#include "foundation/StringPrompt.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/FontManager.h"
#include "model/FormatDescriptions.h"
#include "model/StyleList.h"
#include "platform/Fonts.h"
#include "support/RecordedMessages.h"
#include "support/StyleBuilder.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Settings kept in a map by section and name, as the long strings need them.
class TMapStore : public TSettingsStorage
{
public:
    // Later reads and writes use keys made of the prefixed section, "|" and the name, so equal
    // names in different sections do not collide.
    void OpenSection(std::string_view section) override
    {
        m_section = KeyPrefix + std::string(section);
    }
    // The stored text goes through std::stoi, which throws on text that is not a number; the range
    // arguments are not used.
    int32_t ReadInteger(std::string_view name, int32_t, int32_t,
                        int32_t defaultValue) const override
    {
        const auto found = Values.find(m_section + "|" + std::string(name));
        return found == Values.end() ? defaultValue : std::stoi(found->second);
    }
    std::string ReadString(std::string_view name, std::string_view defaultValue) const override
    {
        const auto found = Values.find(m_section + "|" + std::string(name));
        return found == Values.end() ? std::string(defaultValue) : found->second;
    }
    void WriteInteger(std::string_view name, int32_t value) override
    {
        Values[m_section + "|" + std::string(name)] = std::to_string(value);
    }
    // Writes overwrite any earlier value under the same key.
    void WriteString(std::string_view name, std::string_view value) override
    {
        Values[m_section + "|" + std::string(name)] = value;
    }

    std::map<std::string, std::string> Values;

private:
    std::string m_section;
};

// The hot key that several tests assign to an entry.
constexpr uint32_t CtrlQ = MakeHotKey(hkCtrl, 'Q');

// Entries are numbered from 1 to EntryCount, while page rows count from 0.
std::vector<std::string> EntryNames(const TFormatPalette& palette)
{
    std::vector<std::string> names;
    for (int32_t entry = 1; entry <= palette.EntryCount(); ++entry)
        names.push_back(palette.Entry(entry)->Name);
    return names;
}

// Saves the palette, then reads the palette setting under the root key prefix; an absent setting
// returns "(none)", so an empty result means an empty value was written.
std::string StoredPalette(TMapStore& store, const TFormatPalette& palette)
{
    palette.Save(store);
    TKeyPrefixScope root(store, SettingsKeyPrefix);
    return store.ReadLongString(FormatPaletteSetting, "(none)");
}

// The program-wide palette and page, with the defaults loaded and the first row highlighted.
class FormatPaletteTest : public testing::Test
{
protected:
    // Each test starts from the defaults with row 0 highlighted, confirmations answered Yes and no
    // copied font format.
    FormatPaletteTest()
    {
        GetFormatPalette().LoadDefaults();
        GetFormatPalPage().SetHighlightedRow(0);
        RecordedMessages.Answer() = mrYes;
        FontFormatClipboard().Present = false;
    }
    ~FormatPaletteTest() override
    {
        // Frees the program-wide palette and clears both format clipboards, so the next test
        // starts from scratch.
        FreeFormatPalette();
        FontFormatClipboard().Present = false;
        ParFormatClipboard().Present = false;
    }

    // Leaves entries of these names only.
    void Entries(const std::vector<std::string>& names)
    {
        // Entry 1 is deleted until none are left, then one entry with no format is added for each
        // name, in the given order.
        TFormatPalette& palette = GetFormatPalette();
        while (palette.EntryCount() > 0)
            palette.DeleteEntry(1);
        for (const std::string& name : names)
            palette.Entry(palette.AddEntry(nullptr))->Name = name;
    }

    // Answers the palette's confirmations and records their texts.
    TRecordedMessages RecordedMessages;
};

TEST_F(FormatPaletteTest, DefaultsAreTheTwentyTwoNamedFormatsUnchanged)
{
    const TFormatPalette& palette = GetFormatPalette();
    // A freshly loaded default palette does not count as changed.
    EXPECT_FALSE(palette.Changed());
    EXPECT_EQ(EntryNames(palette),
              (std::vector<std::string> { "No formatting",    "Bold",
                                          "Italic",           "Bold Italic",
                                          "Bold Red",         "Underline",
                                          "Strikethrough",    "Arial",
                                          "Verdana",          "Times New Roman",
                                          "Font Size 8pt",    "Font Size 10pt",
                                          "Font Size 12pt",   "Font Size 14pt",
                                          "Condensed",        "Expanded",
                                          "Internet Address", "Shadow",
                                          "Outline",          "Shadow+Outline",
                                          "Embossed",         "Engraved" }));
    const auto format = [&palette](int32_t entry, TCharAttr attr) {
        return palette.Entry(entry)->CharDiffs[attr];
    };
    // Entry 1, "No formatting", leaves bold unset.
    EXPECT_EQ(format(1, TCharAttr::Bold), NotSet);
    EXPECT_EQ(format(2, TCharAttr::Bold), 1);
    EXPECT_EQ(format(5, TCharAttr::Color), 0x0000FF);
    EXPECT_EQ(format(17, TCharAttr::Color), 0xFF0000);
    EXPECT_NE(format(17, TCharAttr::Underline), NotSet);
    // Sizes are stored as twice the point size: the 8-point entry holds 16 and the 12-point entry
    // holds 24.
    EXPECT_EQ(format(11, TCharAttr::Size), 16);
    // 12 points is the default size, yet the entry sets it.
    EXPECT_EQ(format(13, TCharAttr::Size), 24);
    // "Condensed" narrows character spacing and "Expanded" widens it.
    EXPECT_LT(format(15, TCharAttr::CharSpacing), 0);
    EXPECT_GT(format(16, TCharAttr::CharSpacing), 0);
    // The font entries hold the font manager's index for the named font.
    const TFontManager& fonts = GetFontManager();
    EXPECT_EQ(format(8, TCharAttr::Font), fonts.IndexOfFont("Arial"));
    EXPECT_EQ(format(9, TCharAttr::Font), fonts.IndexOfFont("Verdana"));
    EXPECT_EQ(format(10, TCharAttr::Font), fonts.IndexOfFont("Times New Roman"));
}

// With "Format 1" and "Format 3" taken, the new entry gets the smallest free number, 2, is
// appended at the end and highlighted at row 2.
TEST_F(FormatPaletteTest, AddTakesTheSmallestFreeFormatNumberAndHighlightsTheNewEntry)
{
    Entries({ "Format 1", "Format 3" });
    TCharFormat bold = UnsetCharFormat();
    bold[TCharAttr::Bold] = 1;
    GetFormatPalPage().AddFormat(&bold);
    const TFormatPalette& palette = GetFormatPalette();
    EXPECT_EQ(EntryNames(palette),
              (std::vector<std::string> { "Format 1", "Format 3", "Format 2" }));
    EXPECT_EQ(palette.Entry(3)->CharDiffs, bold);
    EXPECT_EQ(GetFormatPalPage().HighlightedRow(), 2);
    EXPECT_TRUE(palette.Changed());
}

// Deleting row 1 ("b") keeps row 1, now "c"; deleting that last row moves the highlight back to
// row 0.
TEST_F(FormatPaletteTest, DeletingKeepsTheRowOrTakesTheOneBeforeAtTheEnd)
{
    Entries({ "a", "b", "c" });
    TFormatPalPage& page = GetFormatPalPage();
    page.SetHighlightedRow(1);
    page.DeleteEntry();
    EXPECT_EQ(EntryNames(GetFormatPalette()), (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(page.HighlightedRow(), 1);
    page.DeleteEntry();
    EXPECT_EQ(EntryNames(GetFormatPalette()), (std::vector<std::string> { "a" }));
    EXPECT_EQ(page.HighlightedRow(), 0);
    EXPECT_EQ(RecordedMessages.Texts().back(),
              "Are you sure that you want to delete the highlighted format?");

    // Answering No to the confirmation leaves the palette as it was.
    RecordedMessages.Answer() = mrNo;
    page.DeleteEntry();
    EXPECT_EQ(GetFormatPalette().EntryCount(), 1);
}

// Once the last entry is gone, row 0 maps to entry 0, meaning none, and the listed commands must
// do nothing.
TEST_F(FormatPaletteTest, AfterTheOnlyEntryIsDeletedNoEntryCommandDoesAnything)
{
    Entries({ "only" });
    TFormatPalPage& page = GetFormatPalPage();
    page.DeleteEntry();
    EXPECT_EQ(GetFormatPalette().EntryCount(), 0);
    EXPECT_EQ(page.HighlightedRow(), 0);
    EXPECT_EQ(page.HighlightedEntry(), 0);

    RecordedMessages.Clear();
    bool prompted = false;
    // The editor records whether it was called at all.
    page.HotKeyEditor = [&prompted](uint32_t&, const std::string&) { return prompted = true; };
    // These command numbers are run on the empty palette; none of them may prompt, show a message,
    // fill the font clipboard or change the palette.
    for (const int32_t command : { 15811, 15812, 15813, 15814, 15820, 15830, 15835 })
        page.RunCommand(command);
    page.HotKeyEditor = nullptr;
    EXPECT_FALSE(prompted);
    EXPECT_TRUE(RecordedMessages.Texts().empty());
    EXPECT_FALSE(FontFormatClipboard().Present);
    EXPECT_FALSE(page.MoveHighlighted(1));
    EXPECT_EQ(GetFormatPalette().EntryCount(), 0);
}

// A name is compared with every entry except the one being renamed, ignoring case; blank names and
// names over 255 characters are refused.
TEST_F(FormatPaletteTest, ANameIsCheckedAgainstTheOtherEntriesIgnoringCase)
{
    Entries({ "Bold", "Italic" });
    const TFormatPalette& palette = GetFormatPalette();
    // The refusal quotes the name as it was typed, here "bold".
    const std::string taken = "The Format Palette already includes a format with the \"bold\" "
                              "name.\rPlease choose another name.";
    const struct
    {
        int32_t Entry;
        std::string Name;
        std::string Refusal;
    } cases[] {
        { 2, "bold", taken },
        { 1, "bold", "" },
        { 1, "", "Format name cannot be blank." },
        { 1, std::string(255, 'x'), "" },
        { 1, std::string(256, 'x'), "Format name cannot be longer than 255 characters." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(palette.NameRefusal(c.Entry, c.Name), c.Refusal) << c.Name.substr(0, 8);
}

TEST_F(FormatPaletteTest, RenamingThroughThePromptKeepsItOpenOnARefusal)
{
    Entries({ "Bold", "Italic" });
    GetFormatPalPage().SetHighlightedRow(1);
    // The prompt stays open while the validator refuses: the runner gives up if "BOLD" is
    // accepted, then returns the result for "Slanted".
    SetStringPromptRunner([](std::string& text, const std::string& caption,
                             const TStringValidator& validator, int32_t) {
        EXPECT_EQ(caption, "Format Name");
        // The user first types a name in use, then one that is free.
        if (validator("BOLD"))
            return false;
        text = "Slanted";
        return validator(text);
    });
    // Row 1 ("Italic") is renamed, and the single refusal message was shown as information.
    EXPECT_TRUE(GetFormatPalPage().EditEntry(15813));
    SetStringPromptRunner(nullptr);
    EXPECT_EQ(EntryNames(GetFormatPalette()), (std::vector<std::string> { "Bold", "Slanted" }));
    ASSERT_EQ(RecordedMessages.Texts().size(), 1u);
    EXPECT_EQ(RecordedMessages.Types().front(), mtInformation);
}

// Adding a 23rd entry with a hot key makes the palette changed, so saving writes a non-empty
// string on a single line.
TEST_F(FormatPaletteTest, AnUnchangedPaletteIsSavedEmptyAndAChangedOneReadsBack)
{
    TMapStore store;
    TFormatPalette& palette = GetFormatPalette();
    palette.Entry(palette.AddEntry(nullptr))->HotKey = static_cast<int32_t>(CtrlQ);
    const std::string stored = StoredPalette(store, palette);
    ASSERT_NE(stored, "");
    EXPECT_EQ(stored.find('\n'), std::string::npos);

    TFormatPalette reread;
    // The stored string is read back from its bytes.
    ASSERT_TRUE(
        reread.LoadStored({ reinterpret_cast<const uint8_t*>(stored.data()), stored.size() }));
    EXPECT_EQ(EntryNames(reread), EntryNames(palette));
    // Entry 23 is the added one, following the 22 defaults, and keeps its hot key.
    EXPECT_EQ(reread.Entry(23)->HotKey, static_cast<int32_t>(CtrlQ));
    EXPECT_EQ(reread.Entry(2)->CharDiffs[TCharAttr::Bold], 1);

    // Restoring the defaults asks first (answered Yes by the fixture); the unchanged palette then
    // saves as an empty string.
    GetFormatPalPage().RestoreDefaults();
    EXPECT_EQ(RecordedMessages.Texts().back(),
              "Are you sure that you want to restore the default Format Palette?");
    EXPECT_EQ(StoredPalette(store, palette), "");
    EXPECT_EQ(palette.EntryCount(), 22);
    EXPECT_EQ(GetFormatPalPage().HighlightedRow(), 0);
}

// An empty stored value cannot be read and leaves no entries, so loading the defaults afterwards
// gives all 22.
TEST_F(FormatPaletteTest, AnUnreadableStoredPaletteIsEmptySoTheDefaultsTakeOver)
{
    TFormatPalette palette;
    EXPECT_FALSE(palette.LoadStored({}));
    EXPECT_EQ(palette.EntryCount(), 0);
    palette.LoadDefaults();
    EXPECT_EQ(palette.EntryCount(), 22);
}

// Sample sizes: 96 is drawn at 28, 4 at 8, unset at 22, and 20 unchanged.
TEST_F(FormatPaletteTest, SamplesAreDrawnAtReadableSizesInAFontWithLetters)
{
    const struct
    {
        int32_t Size;
        int32_t Drawn;
    } cases[] { { 96, 28 }, { 4, 8 }, { NotSet, 22 }, { 20, 20 } };
    for (const auto& c : cases) {
        TCharFormat format = UnsetCharFormat();
        format[TCharAttr::Size] = c.Size;
        EXPECT_EQ(SampleCharFormat(format)[TCharAttr::Size], c.Drawn) << c.Size;
    }
    // A symbol font is replaced in the sample by the default font, so the sample shows letters.
    TCharFormat symbol = UnsetCharFormat();
    symbol[TCharAttr::Font] = GetFontManager().FindFont("Symbol", csSymbol, false);
    ASSERT_TRUE(IsSymbolFont(symbol[TCharAttr::Font]));
    EXPECT_EQ(SampleCharFormat(symbol)[TCharAttr::Font], DefaultCharFormat()[TCharAttr::Font]);
}

TEST_F(FormatPaletteTest, ASampleIsAsWideAsItsTextAtTheZoom)
{
    TFormatPalette& palette = GetFormatPalette();
    // The width of entry 3 without its hot key at the normal zoom must exceed the text inset by
    // more than 20.
    const int32_t italic = palette.SampleWidth(3, false); // "Italic"
    EXPECT_GT(italic, SampleTextInset + 20);
    // The hot key's text widens it; at double zoom the text is twice as wide.
    palette.Entry(3)->HotKey = static_cast<int32_t>(CtrlQ);
    // Including the hot key's text adds more than 20 to the width.
    EXPECT_GT(palette.SampleWidth(3, true), italic + 20);
    // At zoom 200 the width less the inset is twice the normal width less the inset, within 4.
    EXPECT_NEAR(palette.SampleWidth(3, false, 200) - SampleTextInset,
                2 * (italic - SampleTextInset), 4);
}

// After entry 2's character and paragraph differences are copied, entry 2 matches the brush, entry
// 3 does not, and entry 40, which does not exist, answers false.
TEST_F(FormatPaletteTest, TheBrushFormatIsTheEntrysFormatWithoutStyleAndList)
{
    TFormatPalette& palette = GetFormatPalette();
    const TStyle& bold = *palette.Entry(2);
    StoreCopiedFontFormat(bold.CharDiffs);
    StoreCopiedParaFormat(bold.ParDiffs, {});
    EXPECT_TRUE(palette.IsBrushFormat(2));
    EXPECT_FALSE(palette.IsBrushFormat(3));
    EXPECT_FALSE(palette.IsBrushFormat(40));
}

// Moving swaps the highlighted entry with its neighbour, and the highlight follows it; moving the
// last row further down fails.
TEST_F(FormatPaletteTest, MovingAnEntryKeepsTheOthersInOrder)
{
    Entries({ "a", "b", "c" });
    TFormatPalPage& page = GetFormatPalPage();
    page.SetHighlightedRow(0);
    EXPECT_TRUE(page.MoveHighlighted(+1));
    EXPECT_EQ(EntryNames(GetFormatPalette()), (std::vector<std::string> { "b", "a", "c" }));
    EXPECT_EQ(page.HighlightedRow(), 1);
    page.SetHighlightedRow(2);
    EXPECT_FALSE(page.MoveHighlighted(+1));
    EXPECT_TRUE(page.MoveHighlighted(-1));
    EXPECT_EQ(EntryNames(GetFormatPalette()), (std::vector<std::string> { "b", "c", "a" }));
}

// A hot key finds its entry's number; an unassigned key and key 0 both give 0.
TEST_F(FormatPaletteTest, HotKeysFindTheirEntry)
{
    TFormatPalette& palette = GetFormatPalette();
    palette.Entry(4)->HotKey = static_cast<int32_t>(CtrlQ);
    EXPECT_EQ(FormatPaletteEntryOfKey(CtrlQ), 4);
    EXPECT_EQ(FormatPaletteEntryOfKey(MakeHotKey(hkCtrl, 'W')), 0);
    EXPECT_EQ(FormatPaletteEntryOfKey(0), 0);
}

// The palette as the board's services offer it to the commands.
class TPaletteServices : public TPanelServices
{
public:
    // Registers itself as the panel services for the object's lifetime and unregisters on
    // destruction.
    TPaletteServices() { SetPanelServices(this); }
    ~TPaletteServices() override { SetPanelServices(nullptr); }
    TPaletteServices(const TPaletteServices&) = delete;
    TPaletteServices& operator=(const TPaletteServices&) = delete;

    // Counts and commands are passed straight to the program-wide palette and page.
    int32_t FormatPaletteCount() const override { return GetFormatPalette().EntryCount(); }
    bool HasFormatPalette() const override { return true; }
    void RunFormatPaletteCommand(int32_t commandId) override
    {
        GetFormatPalPage().RunCommand(commandId);
    }
};

// The commands of the page run through the command manager on a document with text.
class FormatPaletteCommandsTest : public EditingTest
{
protected:
    // Defaults are loaded, the document and command manager are made active, the table commands
    // serve the Objects range, and the document holds the single paragraph "alpha beta".
    FormatPaletteCommandsTest()
    {
        GetFormatPalette().LoadDefaults();
        SetActiveDoc(&doc);
        SetCommandManager(&manager);
        manager.SetExecutor(TCommandRange::Objects, &executor);
        Paragraphs({ "alpha beta" });
    }
    ~FormatPaletteCommandsTest() override
    {
        // Runs before the members are destroyed, so the manager and document are unregistered
        // while they still exist.
        SetCommandManager(nullptr);
        SetActiveDoc(nullptr);
        FreeFormatPalette();
        FontFormatClipboard().Present = false;
        ParFormatClipboard().Present = false;
    }

    // Reads one character attribute at the given offset of paragraph 0.
    int32_t CharAttrAt(int32_t offset, TCharAttr attr)
    {
        TCharFormat format;
        doc.GetCharFormatInPar(0, offset, format);
        return format[attr];
    }

    TRecordingMainForm form;
    // Built after form and before the manager, so the page's commands can reach the palette as
    // soon as the fixture exists.
    TPaletteServices services;
    TTableCommands executor;
    TCommandManager manager;
};

TEST_F(FormatPaletteCommandsTest, ApplyingAnEntryFormatsTheSelectionAndKeepsIt)
{
    // Selects "alpha"; offset 2 lies inside it and offset 7 inside "beta".
    Select(0, 0, 0, 5);
    // Row 4 is entry 5.
    GetFormatPalPage().SetHighlightedRow(4); // "Bold Red"
    ASSERT_TRUE(manager.IsCommandEnabled(15835));
    manager.ExecuteCommand(15835);
    EXPECT_EQ(CharAttrAt(2, TCharAttr::Bold), 1);
    EXPECT_EQ(CharAttrAt(2, TCharAttr::Color), 0x0000FF);
    EXPECT_EQ(CharAttrAt(7, TCharAttr::Bold), 0);
    EXPECT_TRUE(doc.HasSelection());
    // The applying flag is cleared once the command has finished.
    EXPECT_EQ(manager.Flags & TCommandManager::cfApplyingPaletteEntry, 0u);

    // A hot key's entry applies the same way while text is selected.
    UseFormatPaletteEntry(3); // "Italic"
    EXPECT_EQ(CharAttrAt(2, TCharAttr::Italic), 1);
}

TEST_F(FormatPaletteCommandsTest, TheFormatBrushMenuAppliesOrLoadsEveryEntry)
{
    TToolbarManager toolbars;
    // The menu room is ten rows high plus a margin, so a column holds eight entries here.
    toolbars.MenuRoom = { 10 * FormatPaletteItemHeight + 6, 0, 1000 };
    TMenuNode menu;
    toolbars.FillCommandMenu(cmFormatBrush, menu);
    ASSERT_EQ(menu.Children.size(), 22u);
    // Italic is entry 3 and carries tag -3.
    EXPECT_EQ(menu.Children[2].Caption, "Italic");
    EXPECT_EQ(menu.Children[2].Tag, -3);
    // Ten rows fit: 22 entries stand in three columns of eight.
    EXPECT_TRUE(menu.Children[8].BreakColumn);
    EXPECT_TRUE(menu.Children[16].BreakColumn);
    EXPECT_FALSE(menu.Children[9].BreakColumn);

    // With a selection the entry formats it; without one it goes into the brush.
    Select(0, 0, 0, 5);
    TMenuNode& italic = menu.Children[2];
    italic.OnClick(italic);
    EXPECT_EQ(CharAttrAt(2, TCharAttr::Italic), 1);
    // With only a caret, Bold Red goes into the brush and the text stays unbolded.
    PlaceCaret(0, 0);
    TMenuNode& boldRed = menu.Children[4];
    boldRed.OnClick(boldRed);
    EXPECT_TRUE(GetFormatPalette().IsBrushFormat(5));
    EXPECT_EQ(CharAttrAt(2, TCharAttr::Bold), 0);
}

// Once every entry is deleted, the listed commands are disabled while the add command stays
// enabled and creates "Format 1".
TEST_F(FormatPaletteCommandsTest, AnEmptyPaletteOffersOnlyItsAddCommand)
{
    GetFormatPalPage().SetHighlightedRow(0);
    while (GetFormatPalette().EntryCount() > 0)
        GetFormatPalette().DeleteEntry(1);
    for (const int32_t command : { 15811, 15820, 15830, 15835 })
        EXPECT_FALSE(manager.IsCommandEnabled(command)) << command;
    ASSERT_TRUE(manager.IsCommandEnabled(15800));
    manager.ExecuteCommand(15800);
    EXPECT_EQ(EntryNames(GetFormatPalette()), (std::vector<std::string> { "Format 1" }));
}

// Styles are added with their based-on and next-style indexes, as the comments on each line give.
TEST(StyleListMoveTest, LinksFollowTheStylesTheyName)
{
    TStyleList list;
    AddStyle(list, "Normal");
    AddStyle(list, "A", 0, 3); // based on Normal, next C
    AddStyle(list, "B", 1, 1); // based on A, next A
    AddStyle(list, "C", 2, 0); // based on B, next Normal
    // Moving A from index 1 to 3 shifts B and C down one place; each style's own style number
    // follows its new index.
    list.Move(1, 3);
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.Count(); ++i) {
        names.push_back(list[i].Name);
        EXPECT_EQ(list[i].ParDiffs[TParAttr::Style], i);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Normal", "B", "C", "A" }));
    // Every link is renumbered: A's next style, C, is now 2, and B's based-on, A, is now 3.
    EXPECT_EQ(list[3].BasedOn, 0);   // A on Normal
    EXPECT_EQ(list[3].NextStyle, 2); // A then C
    EXPECT_EQ(list[1].BasedOn, 3);   // B on A
    EXPECT_EQ(list[1].NextStyle, 3);
    EXPECT_EQ(list[2].BasedOn, 1); // C on B

    // Moving back restores the original indexes and links.
    list.Move(3, 1); // and back
    EXPECT_EQ(list[1].Name, "A");
    EXPECT_EQ(list[1].NextStyle, 3);
    EXPECT_EQ(list[2].BasedOn, 1);
    EXPECT_EQ(list[3].BasedOn, 2);

    // A target beyond the list changes nothing.
    list.Move(1, 9); // outside: nothing
    EXPECT_EQ(list[1].Name, "A");
}

} // namespace
