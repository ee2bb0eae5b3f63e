/*
 * Tests TFileCommands through the process-wide document dispatcher, with fake windows: handled
 * ids, closing, saving, opening, templates, page orientation, word count, document projects and
 * favourites. The fixture resets the options, sends messages to a scripted answerer that replies
 * Cancel once its script runs out, and lets each test set the Ctrl and hot-key state that the
 * commands read through callbacks. Documents are real RTF files written into isolated user folders
 * and opened by the dispatcher. The destructor closes them all and clears the dispatcher's
 * counters, flags, recent list, current project and active document, so no test sees another's
 * state. Dialog services are installed per test and removed by scope guards.
 */
#include "commands/FileCommands.h"

#include "commands/CommandManager.h"
#include "commands/FavoritesDialogServices.h"
#include "documents/DocDispatcher.h"
#include "documents/DocProject.h"
#include "documents/DocumentDialogServices.h"
#include "documents/FakeDocWindows.h"
#include "documents/Templates.h"
#include "foundation/Links.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/Section.h"
#include "support/IsolatedUserFolders.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The questions in the order asked and the scripted answers, shared by AnswerInTurn and the tests.
std::vector<std::string> g_questions;
std::deque<int32_t> g_answers;

// Answers the questions in turn; Cancel once the script is used up.
int32_t AnswerInTurn(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_questions.push_back(text);
    if (g_answers.empty())
        return mrCancel;
    const int32_t answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// The open dialog chooses the files given, with the read-only box as given.
class TChosenFiles : public TDocumentDialogServices
{
public:
    std::vector<std::string> ShowOpenDialog(int32_t& filterIndex, bool& readOnly) override
    {
        filterIndex = 9; // all files: the format is detected
        readOnly = ReadOnly;
        return Files;
    }

    // Records every title it is called with; an empty Template means the dialog was cancelled.
    bool ChooseTemplateFile(std::string& name, const std::string& title) override
    {
        Titles.push_back(title);
        if (Template.empty())
            return false;
        name = Template;
        return true;
    }

    // Records each proposed name; an empty ChosenProject acts as a cancelled save dialog.
    std::optional<std::string> ShowSaveProjectDialog(const std::string& proposedName) override
    {
        ProposedProjects.push_back(proposedName);
        return ChosenProject;
    }

    std::vector<std::string> Files;
    bool ReadOnly { false };
    std::string Template;
    std::vector<std::string> Titles;
    std::optional<std::string> ChosenProject;
    std::vector<std::string> ProposedProjects;
};

// The favourites folder chooser picks Choice and notes the folders it was offered.
class TChosenFavoritesFolder : public TFavoritesDialogServices
{
public:
    // Records the folders offered and stores Choice as the last favourites subfolder in the
    // options, where the tests expect the new link to land.
    bool ChooseFavoritesFolder(const std::vector<std::string>& folders) override
    {
        Offered = folders;
        GetOptions().Internal.LastFavoritesSubfolder = Choice;
        return true;
    }

    std::string Choice;
    std::vector<std::string> Offered;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class FileCommandsTest : public ::testing::Test
{
protected:
    FileCommandsTest()
    {
        // All options go back to their defaults before each test, and again in the destructor.
        GetOptions() = TOptions();
        SetMessagePresenter(AnswerInTurn);
        g_questions.clear();
        g_answers.clear();
        windows.Logic = true;
        dispatcher.WindowFactory = &windows;
        // The callbacks read fixture members, so a test changes the Ctrl and hot-key state just by
        // setting ctrlHeld and byHotKey.
        commands.IsCtrlHeld = [this] { return ctrlHeld; };
        commands.IsHotKeyExecuting = [this] { return byHotKey; };
    }
    ~FileCommandsTest() override
    {
        // Documents are closed while the fake window factory is still set; only then is the
        // factory detached and the dispatcher's other state cleared.
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        dispatcher.Flags = 0;
        dispatcher.RecentDocs.Paths.clear();
        SetCurrentDocProject(nullptr);
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
        GetOptions() = TOptions();
    }

    // A project, current, whose file is not written yet.
    TDocProject& StartProject(const std::string& name)
    {
        // The file name is under the isolated data folder and nothing is written, so Exists stays
        // false until a command saves the project. The returned reference stays valid while the
        // project is current.
        auto project = std::make_unique<TDocProject>();
        project->FileName = folders.Data() + "/" + name;
        TDocProject& current = *project;
        SetCurrentDocProject(std::move(project));
        return current;
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

    // A document read from a file outside the temporary folder; changed when asked.
    TDoc& Open(const std::string& name, bool changed)
    {
        const std::string path = folders.Data() + "/" + name;
        // The file holds a minimal RTF whose only text is its own name. Modified is then forced,
        // so whether closing asks a question depends only on the argument.
        std::ofstream(path, std::ios::binary) << "{\\rtf1 " << name << "\\par}";
        EXPECT_TRUE(dispatcher.OpenDocument(path, 7, 0));
        TDoc& doc = *dispatcher.Documents.back();
        doc.Modified = changed ? 1 : 0;
        return doc;
    }
    size_t Count() const { return dispatcher.Documents.size(); }

    IsolatedUserFolders folders;
    // A reference to the global dispatcher, not a copy, so the state it clears is the one the
    // commands use.
    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
    TCommandManager manager;
    TFileCommands commands;
    bool ctrlHeld { false };
    bool byHotKey { false };
};

TEST_F(FileCommandsTest, HandlesOnlyTheCommandsItCanCarryOut)
{
    const struct
    {
        int32_t Id;
        bool Handled;
    } cases[] = {
        { 100, true },   { 120, true },   { 140, true },   { 160, true },  { 180, true },
        { 200, true },   { 220, true },   { 290, true },   { 343, true },  { 360, true },
        { 1000, true },  { 1006, true },  { 1007, false }, { 1099, false }, { 105, true },
        { 202, true },   { 235, true },  { 122, true },  { 240, false },  { 280, true },  { 300, true },
        { 1260, true },  { 1311, true },  { 1316, true }, { 351, true },   { 1401, true },
        { 1270, false }, // no Organize Favorites dialog
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(commands.Handles(c.Id), c.Handled);
    }
    // New by format (1000 + the format) only for the formats that can be saved: a new DOC
    // or DOCX document waits for its format's writer.
    for (int32_t format = 0; format <= 6; ++format)
        EXPECT_EQ(commands.Handles(1000 + format), CanWriteFormat(format)) << format;
    EXPECT_TRUE(commands.Handles(1004)); // encrypted
}

TEST_F(FileCommandsTest, CloseAllClosesNothingWhenOneQuestionIsRefused)
{
    Open("a.rtf", true);
    Open("b.rtf", true);
    Open("c.rtf", true);

    // Each changed document is asked about in turn. The No for the first does not close it on its
    // own, and the Cancel at the second aborts the whole command, so nothing is closed.
    g_answers = { mrNo, mrCancel };
    commands.Execute(manager, 160);
    EXPECT_EQ(g_questions.size(), 2u);
    EXPECT_EQ(Count(), 3u);
    EXPECT_TRUE(windows.Destroyed.empty());

    // Agreed all round: closed from the last to the first.
    g_answers = { mrNo, mrNo, mrNo };
    // The first destroyed window belongs to the last document, so the command closes from the end
    // of the list.
    const TDoc* last = dispatcher.Documents.back().get();
    commands.Execute(manager, 160);
    EXPECT_EQ(Count(), 0u);
    ASSERT_EQ(windows.Destroyed.size(), 3u);
    EXPECT_EQ(windows.Destroyed[0].Doc, last);
}

TEST_F(FileCommandsTest, CtrlKeepsTheTargetOpenUnlessTheHotKeyRanTheCommand)
{
    const struct
    {
        bool Ctrl;
        bool HotKey;
        size_t Left;
    } cases[] = {
        { false, false, 0 },
        { true, false, 1 },
        { true, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ctrl " << c.Ctrl << ", hot key " << c.HotKey);
        Open("a.rtf", false);
        TDoc& target = Open("b.rtf", false);
        Open("c.rtf", false);
        SetActiveDoc(&target);
        ctrlHeld = c.Ctrl;
        byHotKey = c.HotKey;
        commands.Execute(manager, 160);
        ASSERT_EQ(Count(), c.Left);
        if (c.Left == 1) {
            EXPECT_EQ(dispatcher.Documents[0].get(), &target);
        }
        dispatcher.CloseAll();
    }
}

TEST_F(FileCommandsTest, CloseAsksAndClosesTheTarget)
{
    Open("a.rtf", false);
    TDoc& target = Open("b.rtf", true);

    // No document is made active here; the command still acts on the changed last one. Cancel
    // keeps both, and No closes the target without saving.
    g_answers = { mrCancel };
    commands.Execute(manager, 140);
    EXPECT_EQ(Count(), 2u);

    g_answers = { mrNo };
    commands.Execute(manager, 140);
    ASSERT_EQ(Count(), 1u);
    EXPECT_NE(dispatcher.Documents[0].get(), &target);
}

TEST_F(FileCommandsTest, SaveAllStopsAtTheFirstDocumentNotSaved)
{
    TDoc& first = Open("first.rtf", true);
    TDoc& untitled = Open("untitled.rtf", true);
    untitled.SetFlag(dfUntitled, true); // Save As, whose dialog is absent: cancelled
    TDoc& third = Open("third.rtf", true);
    const std::string thirdBefore = ReadFile(third.FileName);

    // The first document is saved. The untitled one stops the run because its Save As has no
    // dialog, so the third is left changed and its file untouched.
    EXPECT_FALSE(commands.SaveAllDocuments());
    EXPECT_EQ(first.Modified, 0);
    EXPECT_EQ(untitled.Modified, 1);
    EXPECT_EQ(third.Modified, 1);
    EXPECT_EQ(ReadFile(third.FileName), thirdBefore);

    // Without the document that cannot be saved, every one is.
    dispatcher.CloseDoc(untitled, true);
    // With only saveable documents left, all are saved and no question is asked.
    EXPECT_TRUE(commands.SaveAllDocuments());
    EXPECT_EQ(third.Modified, 0);
    EXPECT_TRUE(g_questions.empty());
}

TEST_F(FileCommandsTest, SaveWorksOnTheCommandTarget)
{
    TDoc& target = Open("target.rtf", true);
    TDoc& other = Open("other.rtf", true);
    SetActiveDoc(&target);
    // Only the target is saved; the other document stays changed.
    commands.Execute(manager, 180);
    EXPECT_EQ(target.Modified, 0);
    EXPECT_EQ(other.Modified, 1);
}

TEST_F(FileCommandsTest, OpenOpensTheChosenFilesInTheirOrder)
{
    TChosenFiles chosen;
    SetDocumentDialogServices(&chosen);
    const TScopeGuard restore([] { SetDocumentDialogServices(nullptr); });
    const std::string first = folders.Data() + "/first.txt";
    const std::string second = folders.Data() + "/second.rtf";
    std::ofstream(first, std::ios::binary) << "plain";
    std::ofstream(second, std::ios::binary) << "{\\rtf1 rich\\par}";
    chosen.Files = { second, first };
    chosen.ReadOnly = true;

    commands.Execute(manager, 120);
    ASSERT_EQ(Count(), 2u);
    // The documents open in the order the dialog returned them, not in name order.
    EXPECT_EQ(dispatcher.Documents[0]->FileName, second);
    EXPECT_EQ(dispatcher.Documents[1]->FileName, first);
    EXPECT_EQ(dispatcher.Documents[1]->FormatCode, 6);
    // The read-only mode lasts only while the chosen files open.
    EXPECT_FALSE(dispatcher.Has(TDocDispatcher::ddReadOnly));

    // Cancelled: nothing opens.
    chosen.Files.clear();
    commands.Execute(manager, 120);
    EXPECT_EQ(Count(), 2u);
}

TEST_F(FileCommandsTest, TheDialogsForgetThePreviewedFileAndItsPassword)
{
    TChosenFiles chosen;
    SetDocumentDialogServices(&chosen);
    const TScopeGuard restore([] { SetDocumentDialogServices(nullptr); });
    for (const int32_t id : { 105, 120, 125 }) {
        SCOPED_TRACE(id);
        // Each of the three dialog commands must clear the reopen name and password, even when the
        // fake dialog returns nothing.
        dispatcher.ReopenFileName = "/somewhere/secret.cod";
        dispatcher.ReopenPassword = "protected";
        commands.Execute(manager, id);
        EXPECT_EQ(dispatcher.ReopenFileName, "");
        EXPECT_EQ(dispatcher.ReopenPassword, "");
    }
}

TEST_F(FileCommandsTest, TemplatesMakeNewDocumentsAndOpenForEditing)
{
    TChosenFiles chosen;
    SetDocumentDialogServices(&chosen);
    const TScopeGuard restore([] { SetDocumentDialogServices(nullptr); });
    ASSERT_TRUE(EnsureTemplatesFolder());
    std::filesystem::create_directories(GetTemplatesFolder() + "Letters");
    const std::string invoice = GetTemplatesFolder() + "Letters/Invoice.rtf";
    std::ofstream(invoice, std::ios::binary) << "{\\rtf1 Invoice text\\par}";
    // The template name is relative to the templates folder and lies inside a subfolder.
    chosen.Template = "Letters/Invoice.rtf";

    commands.Execute(manager, 105);
    ASSERT_EQ(Count(), 1u);
    // The new document does not take the template's file name, but it does carry the template's
    // text.
    EXPECT_NE(dispatcher.Documents[0]->FileName, invoice);
    TDoc& made = *dispatcher.Documents[0];
    TTextSpan span;
    // Length() - 1 leaves out the paragraph end.
    span.Length = made.Par(0)->Length() - 1;
    EXPECT_EQ(made.GetSpanTextW(span, 0), u"Invoice text");
    made.Modified = 1; // kept open beside the template

    commands.Execute(manager, 125);
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(dispatcher.Documents[1]->FileName, invoice);
    // A template opened for editing stays out of the recent documents.
    EXPECT_TRUE(std::find(dispatcher.RecentDocs.Paths.begin(), dispatcher.RecentDocs.Paths.end(),
                          invoice) == dispatcher.RecentDocs.Paths.end());
    const std::vector<std::string> titles = { "Create Document From Template",
                                              "Choose Document Template" };
    // The dialog titles come in the order the two commands ran.
    EXPECT_EQ(chosen.Titles, titles);

    // Cancelled: nothing more opens.
    chosen.Template.clear();
    commands.Execute(manager, 105);
    commands.Execute(manager, 125);
    EXPECT_EQ(Count(), 2u);
}

TEST_F(FileCommandsTest, PageOrientationTurnsTheSectionsOfTheScope)
{
    TDoc& doc = Open("pages.rtf", false);
    SetActiveDoc(&doc);
    using P = TPageParams;
    const auto landscape = [&doc] {
        const TPageParams& page = doc.SectionAt(0)->PageParams;
        // Landscape means the width is greater than the height and the low byte of the orientation
        // value is 1.
        return page[P::ppWidth] > page[P::ppHeight] && (page[P::ppOrientation] & 0xFF) == 1;
    };
    ASSERT_FALSE(landscape());
    commands.Execute(manager, 265);
    EXPECT_TRUE(landscape());
    commands.Execute(manager, 265);
    EXPECT_FALSE(landscape());
    // One undo reverts only the last toggle, so the page goes back to landscape.
    doc.Undo(true);
    EXPECT_TRUE(landscape());
}

TEST_F(FileCommandsTest, WordCountShowsTheStatisticsOfTheTargetDocument)
{
    EXPECT_TRUE(commands.Handles(600));
    TDoc& target = Open("counted.rtf", false);
    SetActiveDoc(&target);
    commands.Execute(manager, 600);
    ASSERT_EQ(g_questions.size(), 1u);
    // The document's only text is its file name, which is counted as two words; the statistics
    // lines are separated by "\r".
    EXPECT_NE(g_questions[0].find("Words: 2\r"), std::string::npos) << g_questions[0];
}

// --- Document projects -------------------------------------------------------------

TEST_F(FileCommandsTest, ClosingAProjectUnsavedStillLetsEachChangedDocumentAsk)
{
    Open("changed.rtf", true);
    Open("unchanged.rtf", false);
    const std::string file = StartProject("Work.vzdj").FileName;

    // Not saving the project is no answer about the changed document: its own question
    // comes, and its Cancel keeps the project and both documents.
    g_answers = { mrNo, mrCancel };
    // The first question is about the project and the second is about the changed document; the
    // unchanged one is not asked about.
    commands.Execute(manager, 1315);
    ASSERT_EQ(g_questions.size(), 2u);
    EXPECT_EQ(g_questions[0],
              "Would you like to save the active document project \"Work\" before closing?");
    EXPECT_EQ(Count(), 2u);
    EXPECT_NE(GetCurrentDocProject(), nullptr);

    g_answers = { mrNo, mrNo };
    commands.Execute(manager, 1315);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(GetCurrentDocProject(), nullptr);
    // Both No answers close everything without saving, so the project file is never written.
    EXPECT_FALSE(Exists(file));
}

TEST_F(FileCommandsTest, ClosingAProjectButLeavingTheDocumentsSavesBothFirst)
{
    TDoc& changed = Open("changed.rtf", true);
    TDoc& other = Open("other.rtf", false);
    const std::string file = StartProject("Work.vzdj").FileName;

    g_answers = { mrYes };
    commands.Execute(manager, 1316);
    EXPECT_EQ(g_questions.size(), 1u);
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(changed.Modified, 0);
    EXPECT_EQ(GetCurrentDocProject(), nullptr);
    // Yes saves the changed document and then the project, while the documents stay open. The file
    // lists the paths joined by "\r\n", with "*" before the second.
    EXPECT_EQ(ReadFile(file), changed.FileName + "\r\n*" + other.FileName);
}

TEST_F(FileCommandsTest, AProjectWhoseDocumentIsNotSavedStaysOpenAndUnwritten)
{
    Open("untitled.rtf", true).SetFlag(dfUntitled, true); // Save As cancelled
    const std::string file = StartProject("Work.vzdj").FileName;
    for (const int32_t command : { 1313, 1315 }) {
        SCOPED_TRACE(command);
        // Yes tries to save the untitled document, whose Save As is cancelled, so the project is
        // neither closed nor written by either command.
        g_answers = { mrYes };
        commands.Execute(manager, command);
        EXPECT_NE(GetCurrentDocProject(), nullptr);
        EXPECT_EQ(Count(), 1u);
        EXPECT_FALSE(Exists(file));
    }
}

TEST_F(FileCommandsTest, ClosingTheLastDocumentOffersToCloseTheProject)
{
    Open("a.rtf", false);
    StartProject("Work.vzdj");
    // Closing the only document first offers to close the project; Yes to that and No to the
    // second question leave no current project.
    g_answers = { mrYes, mrNo };
    commands.Execute(manager, 140);
    ASSERT_EQ(g_questions.size(), 2u);
    EXPECT_EQ(g_questions[0], "Would you like to close the active document project \"Work\"?");
    EXPECT_EQ(GetCurrentDocProject(), nullptr);

    // With documents left, nobody asks.
    Open("b.rtf", false);
    Open("c.rtf", false);
    StartProject("Work.vzdj");
    // No answers are scripted here, and with other documents left no question is asked and the
    // project stays.
    g_questions.clear();
    commands.Execute(manager, 140);
    EXPECT_TRUE(g_questions.empty());
    EXPECT_NE(GetCurrentDocProject(), nullptr);
}

TEST_F(FileCommandsTest, SaveProjectAsTheSameNameDoesNothing)
{
    TChosenFiles dialogs;
    SetDocumentDialogServices(&dialogs);
    const TScopeGuard restore([] { SetDocumentDialogServices(nullptr); });
    Open("a.rtf", false);
    TDocProject& project = StartProject("Work.vzdj");
    const std::string file = project.FileName;

    dialogs.ChosenProject = file;
    // The save dialog is offered the current file name. Choosing that same name writes nothing.
    commands.Execute(manager, 1314);
    EXPECT_EQ(dialogs.ProposedProjects, std::vector<std::string> { file });
    EXPECT_FALSE(Exists(file));

    const std::string other = folders.Data() + "/Other.vzdj";
    dialogs.ChosenProject = other;
    // A different name renames the project and writes it; the old file is still never created.
    commands.Execute(manager, 1314);
    EXPECT_EQ(project.FileName, other);
    EXPECT_TRUE(Exists(other));
    EXPECT_FALSE(Exists(file));
}

TEST_F(FileCommandsTest, NewProjectClosesTheCurrentOneFirst)
{
    TChosenFiles dialogs;
    SetDocumentDialogServices(&dialogs);
    const TScopeGuard restore([] { SetDocumentDialogServices(nullptr); });
    StartProject("Old.vzdj");
    const std::string chosen = folders.Data() + "/New.vzdj";
    dialogs.ChosenProject = chosen;

    // Cancel at the old project's question keeps it.
    g_answers = { mrCancel };
    // The save dialog comes before the question about the old project, so a name is proposed even
    // when that question is then cancelled.
    commands.Execute(manager, 1311);
    EXPECT_EQ(GetCurrentDocProject()->FileName, folders.Data() + "/Old.vzdj");
    EXPECT_TRUE(dialogs.ProposedProjects.at(0).ends_with("/New project"));

    g_answers = { mrNo };
    // No closes the old project without saving it, and the chosen file becomes the current
    // project.
    commands.Execute(manager, 1311);
    ASSERT_NE(GetCurrentDocProject(), nullptr);
    EXPECT_EQ(GetCurrentDocProject()->FileName, chosen);
}

TEST_F(FileCommandsTest, SaveAllWritesTheProjectToo)
{
    TDoc& changed = Open("a.rtf", true);
    const std::string file = StartProject("Work.vzdj").FileName;
    commands.Execute(manager, 220);
    EXPECT_EQ(changed.Modified, 0);
    // A single document in the project is written as "*" followed by its path.
    EXPECT_EQ(ReadFile(file), "*" + changed.FileName);
}

TEST_F(FileCommandsTest, ProjectHistoryCommandsCleanTheProjectList)
{
    const std::string kept = folders.Data() + "/kept.vzdj";
    std::ofstream(kept) << "";
    dispatcher.DocProjectFiles.Paths = { folders.Data() + "/gone.vzdj", kept };
    // The first command drops paths whose files do not exist; the second empties the list.
    commands.Execute(manager, 351);
    EXPECT_EQ(dispatcher.DocProjectFiles.Paths, std::vector<std::string> { kept });
    commands.Execute(manager, 352);
    EXPECT_TRUE(dispatcher.DocProjectFiles.Paths.empty());
}

// --- Favourites --------------------------------------------------------------------

TEST_F(FileCommandsTest, AddToFavoritesAsksForAFolderOnlyWhenThereAreSubfolders)
{
    // The folder cache is cleared before and after, so the favourites folder is looked up again.
    ClearProgramFolderCache();
    const TScopeGuard forget([] { ClearProgramFolderCache(); });
    TChosenFavoritesFolder chooser;
    SetFavoritesDialogServices(&chooser);
    const TScopeGuard restore([] { SetFavoritesDialogServices(nullptr); });
    const std::string favorites = GetFavoritesFolder();
    TDoc& doc = Open("Report.rtf", false);

    // With no subfolders, the chooser is never called and the link goes straight into the
    // favourites folder.
    commands.Execute(manager, 1260);
    EXPECT_TRUE(chooser.Offered.empty());
    EXPECT_EQ(ResolveShellLink(favorites + "Report.rtf.lnk"), doc.FileName);

    std::filesystem::create_directories(favorites + "Work");
    chooser.Choice = "Work";
    commands.Execute(manager, 1260);
    // Once a subfolder exists, the chooser is offered the top folder as "" followed by "Work".
    EXPECT_EQ(chooser.Offered, (std::vector<std::string> { "", "Work" }));
    EXPECT_EQ(ResolveShellLink(favorites + "Work/Report.rtf.lnk"), doc.FileName);

    // With a project open, Yes adds the project.
    const std::string project = StartProject("Plan.vzdj").FileName;
    g_answers = { mrYes };
    // With a project current, one question naming the document's path is asked; Yes links the
    // project instead, into the remembered "Work" subfolder.
    commands.Execute(manager, 1260);
    ASSERT_EQ(g_questions.size(), 1u);
    EXPECT_NE(g_questions[0].find("(\"" + doc.FileName + "\")"), std::string::npos);
    EXPECT_EQ(ResolveShellLink(favorites + "Work/Plan.vzdj.lnk"), project);
}

TEST_F(FileCommandsTest, AddToFavoritesRefusesDocumentsWithoutAFile)
{
    ClearProgramFolderCache();
    const TScopeGuard forget([] { ClearProgramFolderCache(); });
    StartProject("Plan.vzdj");
    Open("new.rtf", false).SetFlag(dfUntitled, true);
    g_answers = { mrNo };
    // No chooses the document over the project. The second message refuses it because it was newly
    // created, and the favourites folder is never made.
    commands.Execute(manager, 1260);
    ASSERT_EQ(g_questions.size(), 2u);
    EXPECT_NE(g_questions[1].find("newly created"), std::string::npos);
    EXPECT_FALSE(Exists(GetFavoritesFolder()));
}

} // namespace
