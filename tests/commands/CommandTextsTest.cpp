/*
 * Checks the texts the command manager builds for commands: short hints with their hot keys and
 * toolbar categories, long tooltips with help ids and remarks, value captions and category lists.
 * The fixture packs its own hint tables into the program's indexed resource layout with
 * IndexedTable and installs them through ReplaceResourceTable. Every text a test expects therefore
 * comes from ShortHints or from the long hints a test passes to SetLongHints. The options, the
 * format clipboards, the active document and the main window are global, so the fixture sets them
 * in its constructor and puts them back in its destructor. CommandTooltipTest only groups the
 * tests that change the long hints.
 */
#include "RuleFixture.h"
#include "commands/CommandCategories.h"
#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Resources.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/MainFormServices.h"
#include "model/RangeText.h"
#include "platform/Locale.h"
#include "support/ParagraphBuilder.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TTexts = std::map<uint32_t, std::string>;

// Writes the value low byte first, four bytes in all: 0x01020304 goes in as 04 03 02 01.
void AppendUint32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The texts in the layout of the program's indexed text resources.
std::vector<uint8_t> IndexedTable(const TTexts& texts)
{
    // The table is a count, then every id, then one packed entry per text, then the texts back to
    // back; std::map hands the texts out by ascending id, so the ids come sorted.
    std::vector<uint8_t> bytes;
    AppendUint32(bytes, static_cast<uint32_t>(texts.size()));
    for (const auto& [id, text] : texts)
        AppendUint32(bytes, id);
    // Texts start after a header of 4 bytes for the count and 8 per text for its id and entry:
    // with two texts the first starts at byte 20.
    uint32_t offset = static_cast<uint32_t>(4 + 8 * texts.size());
    for (const auto& [id, text] : texts) {
        // The offset sits above the low ten bits and the length in them, so a text may be at most
        // 1023 bytes. With the texts "ab" and "xyz" the entries are 20 << 10 | 2 and 22 << 10 | 3.
        AppendUint32(bytes, offset << 10 | static_cast<uint32_t>(text.size()));
        offset += static_cast<uint32_t>(text.size());
    }
    // Texts are copied as raw bytes with no terminator; only the entries mark where each one ends.
    for (const auto& [id, text] : texts)
        bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Ids the tests look up, some directly and some through commands that show another command's text;
// the smallest and largest, 100 and 12500, are the bounds the first test probes from both sides.
const TTexts ShortHints {
    { 100, "Create a new document" },
    { 291, "Close Print Preview" },
    { 702, "Format Brush" },
    { 704, "Highlight" },
    { 3485, "Duvave Zidu collects" },
    { 3510, "Increase indent" },
    { 4531, "Insert bookmark" },
    { 4601, "Update table of contents" },
    { 5300, "Mark index entry" },
    { 8121, "Spotlight settings" },
    { 9020, "Space before" },
    { 9080, "Align left" },
    { 12120, "Bold" },
    { 12500, "Caf\xE9 sizes" }, // code page 1252
};

// Every "." of the text as the user's decimal separator writes it.
std::string WithDecimalSeparator(std::string text)
{
    // The separator comes from the user's locale as one UTF-16 unit and is turned into UTF-8 to
    // match the manager's texts.
    const std::string separator = WideToUtf8(std::u16string(1, GetUserDecimalSeparator()));
    // find takes only the first '.', which covers the texts passed here, each holding one.
    const size_t at = text.find('.');
    if (at != std::string::npos)
        text.replace(at, 1, separator);
    return text;
}

// A manager over hint tables of the test's own, every command range run by an executor
// that takes everything, and a main window whose mouse tool the test sets.
class CommandTextsTest : public testing::Test
{
protected:
    // Members are built before this body runs, in declaration order, so savedOptions already holds
    // the options as they were before any test changed them.
    CommandTextsTest()
    {
        // The hot-key manager reads the program's own key table once: before the test's
        // tables stand in for the program's resources.
        GetHotKeyManager();
        // Installs the short table and an empty long one, so a test that never calls SetLongHints
        // finds no long descriptions.
        SetLongHints({});
        SetMainForm(&mainForm);
        // doc stays the active document for the whole test, so remarks that look at the current
        // formatting or selection read its state.
        SetActiveDoc(&doc);
        // Range 0 is skipped; each other range gets the accepting executor, so commands count as
        // enabled unless a test takes an executor away.
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &executor);
        // The clipboards are global; starting and ending with the default formats keeps one test's
        // brush state out of the next.
        FontFormatClipboard().Format = DefaultCharFormat();
        ParFormatClipboard().Format = DefaultParFormat();
    }
    ~CommandTextsTest() override
    {
        SetActiveDoc(nullptr);
        SetMainForm(nullptr);
        // The resource entries point into shortTable and longTable, which are destroyed only after
        // this body, so the entries are cleared first.
        ReplaceResourceTable({});
        // Options changed by any test are undone from the copy taken before the test ran.
        GetOptions() = savedOptions;
        FontFormatClipboard().Format = DefaultCharFormat();
        ParFormatClipboard().Format = DefaultParFormat();
    }

    // Must run before the manager's first text is asked for: it reads the tables once.
    void SetLongHints(const TTexts& texts)
    {
        // Both tables are rebuilt and registered again on every call: the new vectors may live at
        // other addresses, and the entries must point at the current data.
        shortTable = IndexedTable(ShortHints);
        longTable = IndexedTable(texts);
        resources[0] = { "COMMANDHINTS", "COMMANDHINTS", shortTable.data(), shortTable.size() };
        // Two entries under one group name: COMMANDHINTS holds the short hints and COMMANDEXTHINTS
        // the long ones.
        resources[1] = { "COMMANDHINTS", "COMMANDEXTHINTS", longTable.data(), longTable.size() };
        ReplaceResourceTable(resources);
    }

    // GetCommandTooltip also reports a help id; tests that only want the text drop it here,
    // starting it at -1.
    std::string Tooltip(int32_t commandId)
    {
        int32_t helpId = -1;
        return manager.GetCommandTooltip(commandId, helpId);
    }

    const TOptions savedOptions { GetOptions() };
    std::vector<uint8_t> shortTable;
    std::vector<uint8_t> longTable;
    TResourceEntry resources[2];
    TRuleMainForm mainForm;
    TAcceptingExecutor executor;
    TDoc doc;
    // Declared after doc and executor, so it is built after them and destroyed before them.
    TCommandManager manager;
};

// True when text ends with end; an empty end always matches.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// GetCommandHint is called with no hot keys and no category. Quiet decides whether an id without
// text gives "Unknown command" or an empty string; 4537 and 5301 show the texts of 4531 and 5300,
// yet 4536 gets none.
TEST_F(CommandTextsTest, ShortHintsComeFromTheTableByIdentifier)
{
    struct Case
    {
        int32_t Id;
        bool Quiet;
        std::string Expected;
    };
    const Case cases[] = {
        { 100, false, "Create a new document" }, // the smallest key
        { 12500, true, "Caf\xC3\xA9 sizes" },    // the largest key, made UTF-8
        { 4537, false, "Insert bookmark" },      // shows the text of 4531
        { 5301, false, "Mark index entry" },     // shows the text of 5300
        { 99, false, "Unknown command" },        // below the smallest key
        { 99, true, "" },
        { 12501, false, "Unknown command" }, // above the largest key
        { 12501, true, "" },
        { 4536, true, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.GetCommandHint(c.Id, false, false, c.Quiet), c.Expected)
            << c.Id << (c.Quiet ? " quiet" : "");
}

// With the category flag set, a found command gets its toolbar row's name in brackets; a command
// in no row, or one with no text, gets none.
TEST_F(CommandTextsTest, TheCategoryIsTheFirstToolbarRowThatHoldsTheCommand)
{
    struct Case
    {
        int32_t Id;
        std::string Expected;
    };
    const Case cases[] = {
        { 3510, "Increase indent (Category: Font)" }, // also in the Paragraph row
        { 291, "Close Print Preview (Category: Print Preview)" },
        { 4601, "Update table of contents (Category: Table of Contents)" },
        { 3485, "Duvave Zidu collects (Category: Edit)" }, // the 65th slot of its row
        { 12500, "Caf\xC3\xA9 sizes" },                    // in no row
        { 99, "Unknown command" },                         // no text: no category either
    };
    // Keys are off here, so only the category is added.
    for (const Case& c : cases)
        EXPECT_EQ(manager.GetCommandHint(c.Id, false, true, false), c.Expected) << c.Id;
    // The key comes before the category; 291 shows the keys of 290.
    EXPECT_EQ(manager.GetCommandHint(291, true, true, false),
              "Close Print Preview (Ctrl+F2) (Category: Print Preview)");
    // 12500 has no keys and no row, so asking for both adds nothing.
    EXPECT_EQ(manager.GetCommandHint(12500, true, false, false), "Caf\xC3\xA9 sizes");
}

// Command 660 offers the other kind of install than the current one: a non-portable run offers the
// removable drive, a portable one the PC.
TEST_F(CommandTextsTest, ComputedHintsFollowTheDriveAndTheBrowseObject)
{
    // The program paths are global; the copy in saved is put back before the browse-object part.
    TProgramPaths paths = GetProgramPaths();
    const TProgramPaths saved = paths;
    paths.Portable = false;
    SetProgramPaths(paths);
    EXPECT_EQ(manager.GetCommandHint(660, false, false, false), "Install to removable drive");
    paths.Portable = true;
    SetProgramPaths(paths);
    EXPECT_EQ(manager.GetCommandHint(660, false, false, false), "Install to PC");
    SetProgramPaths(saved);

    // 4225 and 4226 take their noun from the browse object: type 0 gives find, 12 gives table, and
    // 13 is past the end and leaves no text.
    GetOptions().Internal.NavigationObjectType = 0;
    EXPECT_EQ(manager.GetCommandHint(4225, false, false, false), "Previous find");
    GetOptions().Internal.NavigationObjectType = 12;
    EXPECT_EQ(manager.GetCommandHint(4226, false, false, false), "Next table");
    GetOptions().Internal.NavigationObjectType = 13; // out of range: no text
    EXPECT_EQ(manager.GetCommandHint(4226, false, false, false), "Unknown command");
}

TEST_F(CommandTextsTest, BorrowedHotKeysAreThoseOfTheLender)
{
    // Each pair is borrower then lender; the test compares the two texts rather than given keys,
    // so it holds whatever keys the lender has.
    const std::pair<int32_t, int32_t> borrowed[] = {
        { 291, 290 },     { 7410, 7200 },    { 206100, 6160 },
        { 209050, 9060 }, { 212100, 12060 }, { 212200, 12080 },
    };
    for (const auto& [borrower, lender] : borrowed)
        EXPECT_EQ(manager.GetCommandHotKeyText(borrower), manager.GetCommandHotKeyText(lender))
            << borrower;
}

// Long descriptions and the help id at their end.
class CommandTooltipTest : public CommandTextsTest
{};

// A number counts as a help id only after a '#' and only if it fits in int32_t, and then the hash
// and number are cut from the shown text. Otherwise the id stays 0 and the text is shown whole,
// hash and all.
TEST_F(CommandTooltipTest, AHelpIdIsTakenOnlyAfterAHash)
{
    SetLongHints({
        { 100, "Opens a new document.#31000" },
        { 291, "Shows 12 pages at most 2000" },
        { 702, "Ends in a hash#" },
        { 704, "Too large#99999999999" },
        { 3485, "#2500" },
    });
    struct Case
    {
        int32_t Id;
        std::string Shown;
        int32_t HelpId;
    };
    const Case cases[] = {
        { 100, "^bCreate a new document^d     ^b^CCtrl+N^d^p^pOpens a new document.", 31000 },
        { 291, "^bClose Print Preview^d     ^b^CCtrl+F2^d^p^pShows 12 pages at most 2000", 0 },
        { 702, "^bFormat Brush^d^p^pEnds in a hash#", 0 },
        { 704, "^bHighlight^d^p^pToo large#99999999999", 0 },
        { 3485, "^bDuvave Zidu collects^d", 2500 }, // nothing left to show
    };
    // Tooltips with a help id end with this line; the loop checks that it is there exactly when
    // the id is not 0.
    const std::string pressF1 = "^p^pPress ^bF1^d for more details.";
    for (const Case& c : cases) {
        int32_t helpId = -1;
        const std::string tooltip = manager.GetCommandTooltip(c.Id, helpId);
        EXPECT_EQ(helpId, c.HelpId) << c.Id;
        // Only the start is compared, so remarks after the description do not matter here.
        EXPECT_EQ(tooltip.substr(0, c.Shown.size()), c.Shown) << c.Id;
        EXPECT_EQ(EndsWith(tooltip, pressF1), c.HelpId != 0) << c.Id;
    }
}

TEST_F(CommandTooltipTest, TheSizeBoxWritesTheDecimalSeparatorOfTheLocale)
{
    // The '%' of the resource text is expected to come out as the locale's decimal separator, so
    // the expected text is built with the same separator.
    SetLongHints({ { 212200, "Steps of 8%5 points" } });
    EXPECT_NE(Tooltip(212200).find(WithDecimalSeparator("Steps of 8.5 points")), std::string::npos);
}

TEST_F(CommandTooltipTest, StandInCommandsShowTheWholeTooltipOfTheirCommand)
{
    // 4537 and 5301 stand in for 4531 and 5300: the whole tooltip and the help id must match those
    // of the command itself, and the id must have been found.
    SetLongHints({ { 4531, "Marks a place.#4500" }, { 5300, "Marks an entry.#5300" } });
    for (const auto& [standIn, command] : { std::pair { 4537, 4531 }, std::pair { 5301, 5300 } }) {
        int32_t standInHelp = 0;
        int32_t commandHelp = 0;
        EXPECT_EQ(manager.GetCommandTooltip(standIn, standInHelp),
                  manager.GetCommandTooltip(command, commandHelp));
        EXPECT_EQ(standInHelp, commandHelp);
        EXPECT_NE(standInHelp, 0);
    }
}

TEST_F(CommandTooltipTest, ADisabledCommandWithoutAReasonShowsNoReasonLine)
{
    // Without an executor the Font range is disabled, but no reason is given, so the tooltip ends
    // right after the name and keys.
    manager.SetExecutor(TCommandRange::Font, nullptr); // disabled with no reason
    EXPECT_FALSE(manager.IsCommandEnabled(12120));
    EXPECT_EQ(Tooltip(12120), "^bBold^d     ^b^CCtrl+B^d");
    // While customizing, 9080 too shows only its name and keys, with nothing after them.
    mainForm.Customizing = true;
    EXPECT_EQ(Tooltip(9080), "^bAlign left^d     ^b^CCtrl+L^d");
}

TEST_F(CommandTooltipTest, RemarksFollowTheFormatBrushAndTheSelection)
{
    const std::string brushChanges =
        "Since the Format Brush mode is on, this command changes the formatting borne by the "
        "Format Brush.";
    const std::string excluded =
        "This formatting attribute is currently excluded from the Format Brush. The Format "
        "Brush will not modify the corresponding formatting of document text.";
    struct Case
    {
        const char* Name;
        int32_t Id;
        uint8_t Tool;
        bool BrushFieldUnset;
        bool DocFieldMixed;
        std::string Remark; // what the tooltip ends with
    };
    const Case cases[] = {
        { "bold under the brush", 12120, mtFormatBrush, false, false, "^p^p" + brushChanges },
        { "bold left out of the brush", 12120, mtFormatBrush, true, false,
          "^p^p" + brushChanges + "^p^p" + excluded },
        { "mixed bold", 12120, mtNormal, false, true,
          "dialog, this command has no immediate effect. New formatting would be automatically "
          "applied to any new text you type at the current location in the document.^p^pThe "
          "selected text contains both bold and non-bold fragments." },
        { "paragraph left out of the brush", 9080, mtFormatBrush, true, false,
          "^p^p" + brushChanges + "^p^p" + excluded },
        { "mixed alignment", 9080, mtNormal, false, true,
          "^p^pWould be applied to the current paragraph.^p^pThe selected text contains "
          "paragraphs with different align." },
        // Commands outside the brush's set are unavailable while it is on: the reason shows
        // in place of a remark.
        { "not carried by the brush", 9020, mtFormatBrush, true, true,
          "^p^pThis command is currently unavailable because the Format Brush mode is on." },
        { "lists the brush leaves out", 9320, mtFormatBrush, true, true,
          "^p^pThis command is currently unavailable because the Format Brush mode is on." },
        { "the brush itself", 702, mtFormatBrush, false, false, "^bFormat Brush^d" },
        { "starting the brush", 702, mtNormal, false, false,
          "You can also start the Format Brush mode by choosing an item from the drop-down menu "
          "of this command." },
        { "highlight left out of the brush", 704, mtFormatBrush, true, false,
          "^p^p" + brushChanges + "^p^p" + excluded +
              "^pTo include highlight in the Format Brush, choose the desired color from the "
              "drop-down menu of this command." },
        { "highlight carried by the brush", 704, mtFormatBrush, false, false,
          "^pTo change the highlight color borne by the Format Brush, use the drop-down menu of "
          "this command." },
        { "highlight mode", 704, mtHighlight, false, false,
          "or choose another color for the Highlight mode from the drop-down list of this "
          "command." },
    };
    // With this option off, a remark made without a selection speaks of new text typed at the
    // caret, as the "mixed bold" case expects, rather than of the current word.
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efFmtWithoutSel);
    for (const Case& c : cases) {
        mainForm.Tool = c.Tool;
        // BrushFieldUnset empties both brush clipboards; DocFieldMixed makes the document's
        // current formats unset, which is how a mixed selection reads.
        FontFormatClipboard().Format = c.BrushFieldUnset ? UnsetCharFormat() : DefaultCharFormat();
        ParFormatClipboard().Format = c.BrushFieldUnset ? UnsetParFormat() : DefaultParFormat();
        doc.CurrentCharFormat = c.DocFieldMixed ? UnsetCharFormat() : DefaultCharFormat();
        doc.CurrentParFormat = c.DocFieldMixed ? UnsetParFormat() : DefaultParFormat();
        const std::string tooltip = Tooltip(c.Id);
        EXPECT_TRUE(EndsWith(tooltip, c.Remark)) << c.Name << ": " << tooltip;
    }
}

TEST_F(CommandTooltipTest, RemarksWithASelectionSpeakOfTheSelection)
{
    // "0:0-0:3" selects the first three characters of paragraph 0, so every remark takes its
    // selection form.
    TParagraphBuilder(*doc.Par(0)).Text("hello").End();
    SetRanges(*doc.Selection, "0:0-0:3");
    ASSERT_TRUE(doc.HasSelection());
    struct Case
    {
        int32_t Id;
        uint8_t Tool;
        std::string Remark;
    };
    const Case cases[] = {
        { 702, mtNormal,
          "^p^pAlternatively, choose an item from the drop-down menu of this command to apply "
          "the corresponding formatting to the document selection without starting the Format "
          "Brush mode." },
        { 704, mtNormal,
          "^p^pClick this command to apply the current highlight color to the selected text. To "
          "apply a different color, choose it from the drop-down list of this command." },
        { 9080, mtNormal, "^p^pWould be applied to the selected paragraphs." },
        { 12120, mtNormal, "^p^pWould be applied to the current selection." },
        { 12120, mtFormatBrush,
          "^p^pSince the Format Brush mode is on, this command changes the formatting borne by "
          "the Format Brush." },
    };
    for (const Case& c : cases) {
        mainForm.Tool = c.Tool;
        const std::string tooltip = Tooltip(c.Id);
        EXPECT_TRUE(EndsWith(tooltip, c.Remark)) << c.Id << ": " << tooltip;
    }
}

TEST_F(CommandTooltipTest, FormattingWithoutASelectionNamesTheOption)
{
    // With the option on, a command used without a selection names the option in its remark.
    GetOptions().Edit.Flags |= TEditOptions::efFmtWithoutSel;
    EXPECT_TRUE(EndsWith(Tooltip(12120),
                         "^p^pWould be applied to the current word because the \"Format without "
                         "selection\" option is checked on the \"Edit\" tab of the \"Tools | "
                         "Options...\" dialog."));
}

TEST_F(CommandTooltipTest, SavingTheDuvaveZiduTellsWhenItIsSavedByItself)
{
    // The saving remark appears only while the document carries dfIsDuvaveZidu, and with
    // AutoSaveMinutes 0 it speaks only of saving on close.
    doc.SetFlag(dfIsDuvaveZidu, true);
    GetOptions().LoadSave.AutoSaveMinutes = 7;
    EXPECT_NE(Tooltip(180).find("^p^pThe Duvave Zidu is automatically saved to file every 7 "
                                "minute(s) and on Pelorind close."),
              std::string::npos);
    GetOptions().LoadSave.AutoSaveMinutes = 0;
    EXPECT_NE(Tooltip(220).find("^p^pThe Duvave Zidu is automatically saved to file on Pelorind "
                                "close. If you enable"),
              std::string::npos);
    doc.SetFlag(dfIsDuvaveZidu, false);
    // Once the flag is cleared, 180 has no such remark.
    EXPECT_EQ(Tooltip(180).find("Duvave Zidu"), std::string::npos);
}

TEST_F(CommandTextsTest, ValueCaptionsWriteTheirValue)
{
    struct Case
    {
        uint8_t Kind;
        std::string Text;
        int32_t Value;
        std::string Expected;
    };
    // Kind picks the caption: 0 shows the font name from Text, 1 the size from Value in half
    // points (24 is 12 pt, 21 is 10.5 pt), and 2 and 3 the colors, with ColorAuto shown as Auto or
    // (None). Kind 4 has no caption.
    const Case cases[] = {
        { 0, "Liberation Serif", 0, "Font (Liberation Serif)" },
        { 1, "", 24, "Font size (12 pt)" },
        { 1, "", 21, WithDecimalSeparator("Font size (10.5 pt)") },
        { 2, "", ColorAuto, "Font color (Auto)" },
        { 3, "", ColorAuto, "Highlight color ((None))" },
        { 4, "", 24, "" },
    };
    for (const Case& c : cases) {
        TVarCommand_Param param;
        param.Text = c.Text;
        param.Value = c.Value;
        EXPECT_EQ(manager.GetVarCommandCaption(c.Kind, param), c.Expected)
            << int(c.Kind) << " " << c.Value;
    }
}

TEST_F(CommandTextsTest, CategoryListsTakeEachCommandOnce)
{
    // The list is added to, not replaced: commands already in it, like 703, are skipped, and its
    // first entries stay in front.
    TCommandList list { { "Print Preview", 703 } };
    // Bits 26, 27 and 31 pick the rows whose commands make up the expected list; 8122 has no hint
    // text and comes with an empty name.
    manager.AddCategoryCommands(list, 1u << 26 | 1u << 27 | 1u << 31);
    const TCommandList expected {
        { "Print Preview", 703 },
        { "Spotlight settings", 8121 },
        { "", 8122 },
        { "Close Print Preview", 291 }, // 703 of the same row is listed already
    };
    EXPECT_EQ(list, expected);

    TCommandList edit;
    // Bit 1 gives the Edit row, which fills every slot, its last being 3485.
    manager.AddCategoryCommands(edit, 1u << 1);
    ASSERT_EQ(edit.size(), CategorySlotCount);
    EXPECT_EQ(edit.back(), (std::pair<std::string, int32_t> { "Duvave Zidu collects", 3485 }));
}

} // namespace
