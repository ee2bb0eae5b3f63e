/*
 * Tests value commands, which TCommandManager::ExecuteVarCommand runs with a TVarCommand_Param
 * carrying a number, text, or zoom, convert or Favorites fields. The cases cover zoom, outline
 * level, font size and underline under the format brush, styles chosen by name, enabling and
 * disabled reasons, keyboard-layout convert, and the Go To, picture and tabs dialogs. The fixture
 * holds "one", "two" and "three" with Normal as the only style; its presenter counts questions and
 * replies with g_answer. Editing-time accounting is tested on a bare TDoc. Favorites shortcuts are
 * tested in isolated user folders, with the program folder cache cleared around each test.
 */
#include "commands/CommandManager.h"
#include "commands/DisabledReasons.h"
#include "commands/FormattingDialogServices.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Links.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "model/FormatDescriptions.h"
#include "model/LayoutManager.h"
#include "model/MainFormServices.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/IsolatedUserFolders.h"
#include "support/ScopedEnvironment.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A main window whose mouse tool the test sets, and whose UI refresh can fail.
class TToolMainForm : public TRecordingMainForm
{
public:
    uint8_t MouseTool() const override { return Tool; }
    // Counts full refreshes and can throw, which simulates a refresh that fails partway through a
    // command.
    void UpdateUI() override
    {
        ++FullUpdates;
        if (ThrowOnUpdate)
            throw std::runtime_error("refresh failed");
    }
    uint8_t Tool { mtNormal };
    int32_t FullUpdates { 0 };
    bool ThrowOnUpdate { false };
};

int32_t g_answer = mrNo;
int32_t g_questions = 0;
// Replaces the message dialog: counts each question and replies with the scripted answer.
int32_t AnswerScripted(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    ++g_questions;
    return g_answer;
}

class ValueCommandsTest : public EditingTest
{
protected:
    // The style list is replaced so every paragraph uses a known Normal style. Both brush
    // clipboards are global and reset here and in the destructor.
    ValueCommandsTest()
    {
        Paragraphs({ "one", "two", "three" });
        NormalStyleOnly();
        SetActiveDoc(&doc);
        FontFormatClipboard() = {};
        ParFormatClipboard().Present = false;
        g_questions = 0;
        SetMessagePresenter(AnswerScripted);
    }
    ~ValueCommandsTest() override
    {
        SetMessagePresenter(nullptr);
        SetActiveDoc(nullptr);
        FontFormatClipboard() = {};
        ParFormatClipboard().Present = false;
    }

    // A style list of Normal alone, which every paragraph uses.
    void NormalStyleOnly()
    {
        // Style list replaced outright, discarding whatever styles the paragraphs were built with.
        doc.Styles = std::make_unique<TStyleList>(&doc);
        auto normal = std::make_unique<TStyle>(doc.Styles.get());
        normal->Name = "Normal";
        normal->DisplayName = "Normal";
        normal->BuiltInType = 0;
        doc.Styles->Add(std::move(normal));
    }

    // Runs a value command with Value and, optionally, Text, through the manager's normal
    // dispatch, which checks enabling first.
    void Run(int32_t id, int32_t value, const std::string& text = "")
    {
        TVarCommand_Param param;
        param.Value = value;
        param.Text = text;
        manager.ExecuteVarCommand(id, param);
    }

    // The scope makes target the command target only for this call and restores the previous
    // target when it ends.
    void RunZoom(TDoc& target, int32_t percent, uint8_t mode)
    {
        TVarCommand_Param param;
        param.Value = percent;
        param.ZoomMode = mode;
        const TCommandTargetScope scope(&target);
        manager.ExecuteVarCommand(206100, param);
    }

    // Paragraphs in this fixture start at level 9, as the outline tests assert.
    int32_t OutlineLevel(int32_t paragraph) const
    {
        return doc.Par(paragraph)->Format[TParAttr::OutlineLevel];
    }

    TToolMainForm form;
    TCommandManager manager;
};

TEST_F(ValueCommandsTest, ZoomClampsThePercentageAndTakesAZoomMode)
{
    struct Case
    {
        int32_t Percent;
        uint8_t Mode;
        int32_t Zoom;
        uint8_t ZoomMode;
    };
    // The percentage is clamped to 10 through 500, so 5 becomes 10 and 900 becomes 500. With mode
    // 3 the percentage is ignored: the zoom stays at the previous 150 and the mode becomes 3. Mode
    // 9 is ignored altogether, so 120 leaves the previous 75 and mode 0 in place.
    for (const Case c :
         { Case { 5, 0, 10, 0 }, Case { 900, 0, 500, 0 }, Case { 150, 0, 150, 0 },
           Case { 200, 3, 150, 3 }, Case { 75, 0, 75, 0 }, Case { 120, 9, 75, 0 } }) {
        RunZoom(doc, c.Percent, c.Mode);
        EXPECT_EQ(doc.VertZoom, c.Zoom) << c.Percent << " mode " << int { c.Mode };
        EXPECT_EQ(doc.ZoomMode, c.ZoomMode) << c.Percent << " mode " << int { c.Mode };
    }
    // Zooming is not editing.
    EXPECT_EQ(doc.EditingTime, 0);
}

// While print preview is on, the zoom goes to the preview options instead of the document. Those
// options are global, so the test restores them.
TEST_F(ValueCommandsTest, ZoomInPrintPreviewBecomesThePreviewZoom)
{
    const TPreviewOptions saved = GetOptions().Preview;
    doc.PrintPreview = 1;
    RunZoom(doc, 120, 0);
    doc.PrintPreview = 0;
    EXPECT_EQ(GetOptions().Preview.ZoomFactor, 120);
    EXPECT_EQ(GetOptions().Preview.ZoomKind, 0);
    GetOptions().Preview = saved;
}

// A step in at 500 stays at 500 and triggers no full refresh. A step out of 1000 from 500 stops at
// 10 and clears the zoom mode.
TEST_F(ValueCommandsTest, ZoomStepStaysWithinTheLimitsAndLeavesTheZoomModes)
{
    TVarCommand_Param in;
    in.ZoomIn = true;
    in.Value = 10;
    doc.SetZoom(500);
    const int32_t updates = form.FullUpdates;
    manager.ExecuteVarCommand(206200, in);
    EXPECT_EQ(doc.VertZoom, 500);
    EXPECT_EQ(form.FullUpdates, updates) << "a step that changes nothing refreshes nothing";

    TVarCommand_Param out;
    out.ZoomIn = false;
    out.Value = 1000;
    doc.ZoomMode = 3;
    manager.ExecuteVarCommand(206200, out);
    EXPECT_EQ(doc.VertZoom, 10);
    EXPECT_EQ(doc.ZoomMode, 0);
}

// With side-by-side sync scrolling on, zooming one document zooms its partner and records the
// shared zoom. The side-by-side flag and the command target are restored after the partner's run,
// even when its refresh throws.
TEST_F(ValueCommandsTest, SideBySideZoomFollowsOnceAndTheFlagComesBackEvenOnFailure)
{
    TDoc partner { TDocVisibility::WithWindow };
    TDocDispatcher& dispatcher = GetDocDispatcher();
    TInternalOptions& internal = GetOptions().Internal;
    const TInternalOptions saved = internal;
    internal.Flags |= TInternalOptions::ifSideBySideSyncScroll;
    dispatcher.SideBySideDocs = { &doc, &partner };
    dispatcher.SetFlag(TDocDispatcher::ddSideBySide, true);

    RunZoom(doc, 140, 0);
    EXPECT_EQ(partner.VertZoom, 140);
    EXPECT_EQ(internal.SideBySideZoom, 140);
    EXPECT_TRUE(dispatcher.Has(TDocDispatcher::ddSideBySide));
    EXPECT_EQ(GetCommandTargetDocument(), &doc);

    // The partner's run fails at its refresh: the flag and the target are back all the same.
    form.ThrowOnUpdate = true;
    EXPECT_THROW(RunZoom(doc, 160, 0), std::runtime_error);
    EXPECT_EQ(partner.VertZoom, 160);
    EXPECT_TRUE(dispatcher.Has(TDocDispatcher::ddSideBySide));
    EXPECT_EQ(GetCommandTargetDocument(), &doc);

    // Dispatcher state and internal options are global, so they are put back by hand.
    dispatcher.SetFlag(TDocDispatcher::ddSideBySide, false);
    dispatcher.SideBySideDocs = { nullptr, nullptr };
    internal = saved;
}

// Setting level 9 on paragraphs already at 9 records nothing. Setting 2 changes all three as one
// history step and counts editing time; a single undo restores every level.
TEST_F(ValueCommandsTest, OutlineLevelRecordsOneStepOnlyWhenSomethingChanges)
{
    Select(0, 0, 2, 2);
    ASSERT_EQ(OutlineLevel(0), 9);
    Run(209150, 9);
    EXPECT_FALSE(doc.CanUndo());

    Run(209150, 2);
    EXPECT_EQ(OutlineLevel(0), 2);
    EXPECT_EQ(OutlineLevel(2), 2);
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.History.size(), 1u);
    EXPECT_GT(doc.EditingTime, 0);
    doc.Undo(true);
    EXPECT_EQ(OutlineLevel(0), 9);
    EXPECT_EQ(OutlineLevel(2), 9);
}

TEST_F(ValueCommandsTest, OutlineLevelMovesHeadingsToTheHeadingStyleOfTheLevel)
{
    // Each heading style is based on Normal and carries outline level type minus 1. Add returns
    // the style's index.
    auto addHeading = [this](int32_t type) {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = "heading " + std::to_string(type);
        style->DisplayName = "Heading " + std::to_string(type);
        style->BuiltInType = type;
        style->BasedOn = 0;
        style->ParDiffs[TParAttr::OutlineLevel] = type - 1;
        return doc.Styles->Add(std::move(style));
    };
    const int32_t heading1 = addHeading(1);
    const int32_t heading2 = addHeading(2);
    doc.Par(1)->Format[TParAttr::Style] = heading1;
    doc.Par(1)->Format[TParAttr::OutlineLevel] = 0;
    PlaceCaret(1, 0);
    Run(209150, 1);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], heading2);
    EXPECT_EQ(OutlineLevel(1), 1);
    EXPECT_EQ(OutlineLevel(0), 9) << "only the caret's paragraph";
}

// With the brush on, a font size changes only the copied format, keeping its other attributes, and
// the text stays as it was. With the brush off the selection takes the size as an undoable edit.
TEST_F(ValueCommandsTest, FontSizeUnderTheFormatBrushChangesOnlyTheCopiedFormat)
{
    TFontFormatClipboard& copied = FontFormatClipboard();
    copied.Present = true;
    copied.Format = UnsetCharFormat();
    copied.Format[TCharAttr::Bold] = 1;
    form.Tool = mtFormatBrush;
    Select(0, 0, 0, 3);
    Run(212200, 28);
    EXPECT_EQ(copied.Format[TCharAttr::Size], 28);
    EXPECT_EQ(copied.Format[TCharAttr::Bold], 1);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_NE(CharAttr(0, 1, TCharAttr::Size), 28);

    // Without the brush the text takes it.
    form.Tool = mtNormal;
    Run(212200, 28);
    EXPECT_EQ(CharAttr(0, 1, TCharAttr::Size), 28);
    EXPECT_TRUE(doc.CanUndo());
}

// With no copied format, the brush starts from an unset format, so only the underline value is set
// and the copy becomes present.
TEST_F(ValueCommandsTest, ABrushWithoutACopiedFontFormatStartsFromNothing)
{
    form.Tool = mtFormatBrush;
    Run(212400, 3);
    const TFontFormatClipboard& copied = FontFormatClipboard();
    EXPECT_TRUE(copied.Present);
    TCharFormat expected = UnsetCharFormat();
    expected[TCharAttr::Underline] = 3;
    EXPECT_EQ(copied.Format, expected);
}

// An unknown name asks once. No changes nothing. Yes adds the style, based on the paragraph's
// current style, and applies it as an undoable edit. The third run finds the name and asks
// nothing, so the count stays at 2.
TEST_F(ValueCommandsTest, UnknownStyleNameAsksAndAddsTheStyleOnlyOnYes)
{
    const int32_t styles = doc.Styles->Count();
    const int32_t current = doc.Par(1)->Format[TParAttr::Style];
    PlaceCaret(1, 1);
    g_answer = mrNo;
    Run(209050, 1, "Quote");
    EXPECT_EQ(g_questions, 1);
    EXPECT_EQ(doc.Styles->Count(), styles);
    EXPECT_FALSE(doc.CanUndo());

    g_answer = mrYes;
    Run(209050, 1, "Quote");
    ASSERT_EQ(doc.Styles->Count(), styles + 1);
    const int32_t added = doc.Styles->IndexOfName("Quote");
    ASSERT_GE(added, 0);
    EXPECT_EQ((*doc.Styles)[added].BasedOn, current);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], added);
    EXPECT_TRUE(doc.CanUndo());

    // A known name asks nothing.
    Run(209050, 1, "Quote");
    EXPECT_EQ(g_questions, 2);
}

TEST_F(ValueCommandsTest, ANewStyleTakesACopyOfAListThatOtherParagraphsNumberWith)
{
    g_answer = mrYes;
    // The style shares the list when only its own paragraph numbers with it. When paragraph 2 also
    // uses the list, the style gets a separate list that ListById can find.
    for (const bool usedElsewhere : { false, true }) {
        Paragraphs({ "one", "two", "three" });
        NormalStyleOnly();
        const int32_t listId = doc.ListTable.Add(std::make_unique<TAutoList>());
        doc.Par(0)->Format[TParAttr::List] = listId;
        doc.Par(2)->Format[TParAttr::List] = usedElsewhere ? listId : 0;
        PlaceCaret(0, 1);
        const std::string name = usedElsewhere ? "Own list" : "Shared list";
        Run(209050, 0, name);
        const int32_t added = doc.Styles->IndexOfName(name);
        ASSERT_GE(added, 0) << name;
        const int32_t styleList = (*doc.Styles)[added].ParDiffs[TParAttr::List];
        if (usedElsewhere) {
            EXPECT_NE(styleList, listId);
            EXPECT_NE(doc.ListById(styleList), nullptr);
        } else {
            EXPECT_EQ(styleList, listId);
        }
    }
}

// An empty name with the brush on resets both brush formats to unset and clears the style name. It
// neither asks nor edits the document.
TEST_F(ValueCommandsTest, EmptyStyleNameUnderTheBrushClearsTheBrushFormats)
{
    ParFormatClipboard().Format[TParAttr::Alignment] = 2;
    FontFormatClipboard().Present = true;
    FontFormatClipboard().Format[TCharAttr::Bold] = 1;
    form.Tool = mtFormatBrush;
    Run(209050, 0, "");
    EXPECT_TRUE(ParFormatClipboard().Present);
    EXPECT_EQ(ParFormatClipboard().Format, UnsetParFormat());
    EXPECT_EQ(ParFormatClipboard().StyleName, "");
    EXPECT_EQ(FontFormatClipboard().Format, UnsetCharFormat());
    EXPECT_EQ(g_questions, 0);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ValueCommandsTest, EnablingFollowsTheDocumentTheBrushAndTheMissingDialogs)
{
    struct Case
    {
        int32_t Id;
        bool WithDoc;
        uint8_t Tool;
        bool Enabled;
        uint8_t Reason;
    };
    // DisabledReasonAt(0) gives the reason for the last check. The last three commands are
    // disabled without any reason while their dialogs are absent.
    const Case cases[] = {
        { 200600, false, mtNormal, true, drNoReason },
        { 206100, false, mtNormal, false, drNoDocument },
        { 206100, true, mtNormal, true, drNoReason },
        { 209150, true, mtFormatBrush, false, drFormatBrushOn },
        { 212200, true, mtFormatBrush, true, drNoReason },
        { 212200, false, mtNormal, false, drNoDocument },
        { 203600, true, mtNormal, false, drNoReason }, // no Go To dialog yet
        { 209100, true, mtNormal, false, drNoReason }, // no Tabs dialog yet
        { 204500, true, mtNormal, false, drNoReason }, // no picture-open dialog yet
    };
    for (const Case& c : cases) {
        SetActiveDoc(c.WithDoc ? &doc : nullptr);
        form.Tool = c.Tool;
        EXPECT_EQ(manager.IsCommandEnabled(c.Id), c.Enabled) << c.Id;
        EXPECT_EQ(manager.DisabledReasonAt(0), c.Reason) << c.Id;
    }
}

// Convert, from the keyboard-layout pairs menu: the selection is retyped as its keys type
// on the target layout, as one undo step.
TEST_F(ValueCommandsTest, ConvertRetypesTheSelectionBetweenTheChosenKeyboardLayouts)
{
    // Declared first so it is destroyed last, refreshing the layouts after the environment
    // variables below are back.
    const TScopeGuard systemLayouts([] { GetLayoutManager().Refresh(); });
    // With DISPLAY removed and XKB_DEFAULT_LAYOUT set, Refresh is given exactly the two layouts
    // named here.
    const TScopedEnvironment display("DISPLAY", nullptr);
    const TScopedEnvironment layouts("XKB_DEFAULT_LAYOUT", "us,ru");
    const TScopedEnvironment variants("XKB_DEFAULT_VARIANT", nullptr);
    GetLayoutManager().Refresh();
    Paragraphs({ "ghbdtn" });
    Select(0, 0, 0, 6);

    SetActiveDoc(nullptr);
    EXPECT_FALSE(manager.IsCommandEnabled(204000));
    EXPECT_EQ(manager.DisabledReasonAt(0), drNoDocument);
    SetActiveDoc(&doc);
    EXPECT_TRUE(manager.IsCommandEnabled(204000));

    TVarCommand_Param param;
    param.Value = 2; // between the two layouts given
    param.ConvertKind = 0;
    param.ConvertOption = 1;
    manager.ExecuteVarCommand(204000, param);
    std::u16string text;
    // Reads each position except the last one of the paragraph.
    for (int32_t i = 0; i + 1 < doc.Par(0)->Length(); ++i)
        text.push_back(doc.WideCharAt(0, i));
    EXPECT_EQ(text, u"\u043F\u0440\u0438\u0432\u0435\u0442");
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo(true);
    EXPECT_EQ(Text(), "ghbdtn");
}

// With the brush on, outline level is disabled, so the manager runs nothing: no level, undo step
// or editing time changes.
TEST_F(ValueCommandsTest, ADisabledValueCommandChangesNothing)
{
    form.Tool = mtFormatBrush;
    Select(0, 0, 2, 2);
    Run(209150, 3);
    EXPECT_EQ(OutlineLevel(0), 9);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.EditingTime, 0);
}

TEST_F(ValueCommandsTest, GoToRunsTheDialogOnceItExists)
{
    struct TGoToDialog : TFormattingDialogServices
    {
        bool HasGoToDialog() const override { return true; }
        void ShowGoToDialog(uint8_t kind) override { Kinds.push_back(kind); }
        std::vector<uint8_t> Kinds;
    } dialogs;
    SetFormattingDialogServices(&dialogs);
    // Value 4 reaches the dialog as its kind.
    Run(203600, 4);
    SetFormattingDialogServices(nullptr);
    EXPECT_EQ(dialogs.Kinds, std::vector<uint8_t> { 4 });
}

TEST_F(ValueCommandsTest, PictureDialogStartsInTheGivenFolderAndLeavesTheCurrentDirectory)
{
    struct TPictureDialog : TDocumentDialogServices
    {
        bool HasPictureOpenDialog() const override { return true; }
        // Changes the working directory the way a real dialog may; the command must restore it.
        std::vector<std::string> ShowPictureOpenDialog(const std::string& folder) override
        {
            Folders.push_back(folder);
            fs::current_path(fs::temp_directory_path());
            return {};
        }
        std::vector<std::string> Folders;
    } dialogs;
    const fs::path before = fs::current_path();
    SetDocumentDialogServices(&dialogs);
    Run(204500, 0, "/pictures/holiday");
    SetDocumentDialogServices(nullptr);
    EXPECT_EQ(dialogs.Folders, std::vector<std::string> { "/pictures/holiday" });
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(doc.CanUndo()) << "a cancelled dialog changes nothing";
}

TEST_F(ValueCommandsTest, TabsDialogGetsTheDocumentsTabSettingsAndTheMixedTable)
{
    struct TTabsDialog : TFormattingDialogServices
    {
        bool HasTabsDialog() const override { return true; }
        // Returning false simulates a cancelled dialog, so no undo step may appear.
        bool ShowTabsDialog(int32_t preset, TTabsDialogRecord& record) override
        {
            Presets.push_back(preset);
            Records.push_back(record);
            return false;
        }
        std::vector<int32_t> Presets;
        std::vector<TTabsDialogRecord> Records;
    } dialogs;
    doc.DefaultTabStop = 567;
    // A mixed tab table (NotSet) reaches the dialog as index -1.
    doc.CurrentParFormat[TParAttr::TabTable] = NotSet;
    SetFormattingDialogServices(&dialogs);
    Run(209100, 2);
    SetFormattingDialogServices(nullptr);
    ASSERT_EQ(dialogs.Records.size(), 1u);
    EXPECT_EQ(dialogs.Presets[0], 2);
    EXPECT_EQ(dialogs.Records[0].DefaultTabInterval, 567);
    EXPECT_EQ(dialogs.Records[0].TabTableIndex, -1);
    EXPECT_FALSE(doc.CanUndo());
}

// The first call counts 1000 ms. A gap of up to 30000 ms counts in full: 100000 to 130000 adds
// 30000, giving 31000. A gap of 30001 counts only 1000, giving 32000. A 500 ms gap gives 32500,
// and a clock going back adds 1000, giving 33500.
TEST(EditingTimeTest, ShortGapsCountInFullAndLongOnesAsOneSecond)
{
    TDoc doc;
    doc.AccountEditingTime(100000); // the first command
    EXPECT_EQ(doc.EditingTime, 1000);
    doc.AccountEditingTime(130000); // exactly 30 s
    EXPECT_EQ(doc.EditingTime, 31000);
    doc.AccountEditingTime(160001); // just over
    EXPECT_EQ(doc.EditingTime, 32000);
    doc.AccountEditingTime(160501);
    EXPECT_EQ(doc.EditingTime, 32500);
    doc.AccountEditingTime(150000); // a clock that went back
    EXPECT_EQ(doc.EditingTime, 33500);
}

class FavoritesTest : public testing::Test
{
protected:
    // Cleared on both sides so no folder cached by another test is used here or left behind for
    // the next one.
    FavoritesTest() { ClearProgramFolderCache(); }
    ~FavoritesTest() override { ClearProgramFolderCache(); }

    // Writes a minimal RTF file under the isolated root, creating its folders, and returns its
    // path.
    std::string File(const std::string& folder, const std::string& name)
    {
        const fs::path path = fs::path(folders.Root().File(folder)) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "{\\rtf1 }";
        return path.string();
    }

    // Runs command 200600 with the file's path and the Favorites subfolder to add it to.
    void Add(const std::string& path, const std::string& subfolder)
    {
        TVarCommand_Param param;
        param.Text = path;
        param.FavoritesSubfolder = subfolder;
        manager.ExecuteVarCommand(200600, param);
    }

    std::string Favorites() const { return GetProgramFolder(4) + "Favorites/"; }

    IsolatedUserFolders folders;
    TCommandManager manager;
};

// The shortcut is named after the file plus ".lnk" and marks the favourites as changed. A
// different file of the same name gets " (2)", and re-adding the first file reuses its own
// shortcut.
TEST_F(FavoritesTest, AddsAShortcutInTheSubfolderWithoutReplacingAnother)
{
    const std::string report = File("docs", "Report.rtf");
    manager.Flags = 0;
    Add(report, "Work");
    const std::string shortcut = Favorites() + "Work/Report.rtf.lnk";
    ASSERT_TRUE(fs::exists(shortcut));
    EXPECT_EQ(ResolveShellLink(shortcut), report);
    EXPECT_TRUE(manager.Flags & TCommandManager::cfFavoritesChanged);

    // Another file of the same name gets a numbered shortcut; the first one stays.
    const std::string other = File("elsewhere", "Report.rtf");
    Add(other, "Work");
    EXPECT_EQ(ResolveShellLink(shortcut), report);
    ASSERT_TRUE(fs::exists(Favorites() + "Work/Report.rtf (2).lnk"));
    EXPECT_EQ(ResolveShellLink(Favorites() + "Work/Report.rtf (2).lnk"), other);

    // The same file again reuses its shortcut.
    Add(report, "Work");
    EXPECT_FALSE(fs::exists(Favorites() + "Work/Report.rtf (3).lnk"));
}

// Parent steps in the subfolder must not create anything outside the Favorites folder.
TEST_F(FavoritesTest, ASubfolderCannotLeadOutOfTheFavourites)
{
    const std::string report = File("docs", "Report.rtf");
    Add(report, "../../escaped");
    EXPECT_FALSE(fs::exists(fs::path(Favorites()) / "../../escaped/Report.rtf.lnk"));
    EXPECT_FALSE(fs::exists(fs::path(Favorites()).parent_path().parent_path() / "escaped"));
}

// A plain file named Blocked sits where the subfolder must go, so the shortcut cannot be written
// and the changed flag stays clear.
TEST_F(FavoritesTest, AShortcutThatCannotBeWrittenChangesNoFavourites)
{
    const std::string report = File("docs", "Report.rtf");
    fs::create_directories(Favorites());
    std::ofstream(Favorites() + "Blocked") << "a file where the folder would go";
    manager.Flags = 0;
    Add(report, "Blocked");
    EXPECT_FALSE(manager.Flags & TCommandManager::cfFavoritesChanged);
}

} // namespace
