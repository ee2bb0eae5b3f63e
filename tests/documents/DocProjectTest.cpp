/*
 * Tests saving and opening document projects, which are text files listing one document path per
 * line. A leading star marks the document to activate, a leading percent sign replaces a program
 * folder, and a double percent replaces the program's drive in portable mode. Each test runs
 * against the program-wide document dispatcher, with fake windows and isolated user folders. The
 * fixture resets the dispatcher's documents, flags, pending activation, path lists, current
 * project and program paths afterwards. Tests call the dispatcher's OpenFile, TDocProject's Save
 * and Load, and the free helpers ReadProjectEntries, MoveToDrive and DecodeProjectText, then check
 * the bytes written, the documents opened and the messages shown.
 */
#include "documents/DocProject.h"

#include "FakeDocWindows.h"
#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Reads the whole file as raw bytes, so CR/LF pairs are compared exactly; a file that cannot be
// opened gives an empty string, because the stream iterators meet at once.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class DocProjectTest : public ::testing::Test
{
protected:
    // Program folders are cached, so the cache is cleared to pick up the isolated folders. The
    // dispatcher is shared by the whole program, so it is pointed at the fake window factory here
    // and unhooked in the destructor.
    DocProjectTest()
    {
        ClearProgramFolderCache();
        windows.Logic = true;
        dispatcher.WindowFactory = &windows;
    }
    // Puts the shared dispatcher back as it was before the test. The current project is dropped
    // first, then documents close and counters, flags, pending activation and both path lists are
    // emptied. The saved program paths are restored before the folder cache is cleared again, so a
    // portable-mode test does not leak into the next one.
    ~DocProjectTest() override
    {
        SetCurrentDocProject(nullptr);
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        dispatcher.Flags = 0;
        dispatcher.DocToActivate.clear();
        dispatcher.DocProjectFiles.Paths.clear();
        dispatcher.RecentDocs.Paths.clear();
        SetActiveDoc(nullptr);
        SetProgramPaths(savedPaths);
        ClearProgramFolderCache();
    }

    // A small document file; its folders are made.
    std::string Document(const std::string& path)
    {
        fs::create_directories(fs::path(path).parent_path());
        // The body is minimal RTF holding the file name, quoted by the path's stream operator, so
        // each document has distinct content.
        std::ofstream(path, std::ios::binary)
            << "{\\rtf1 " << fs::path(path).filename() << "\\par}";
        return path;
    }
    std::string Write(const std::string& path, const std::string& content)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    TDoc& Open(const std::string& path)
    {
        // Reports the failing path; the newest document is taken to be the one just opened, since
        // OpenDocument appends to Documents.
        EXPECT_TRUE(dispatcher.OpenDocument(path, 7, 0)) << path;
        return *dispatcher.Documents.back();
    }
    std::vector<std::string> OpenNames() const
    {
        std::vector<std::string> names;
        for (const auto& doc : dispatcher.Documents)
            names.push_back(ExtractFileName(doc->FileName));
        return names;
    }
    // Matches the fake form to the document by comparing it, viewed as the form-services
    // interface, with the document's DocForm pointer. Returns how many times that form was brought
    // to front, or 0 when the document has no fake form.
    size_t BroughtToFront(const TDoc& doc) const
    {
        for (const auto& form : windows.Forms)
            if (static_cast<TDocFormServices*>(form.get()) == doc.DocForm)
                return static_cast<size_t>(form->BroughtToFront);
        return 0;
    }

    // Members are built in declaration order, so the isolated folders exist before the program
    // paths are captured below.
    IsolatedUserFolders folders;
    // Captured at construction so the destructor can restore whatever a portable-mode test
    // replaced.
    TProgramPaths savedPaths { GetProgramPaths() };
    TRecordedMessages messages;
    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
};

TEST_F(DocProjectTest, SavesStoredPathsWithTheActiveOneStarredAndReopensThem)
{
    // A document under the program folder is stored with the percent prefix in place of that
    // folder; one elsewhere keeps its full path.
    const std::string inUserData = Document(GetProgramFolder(4) + "letters/a.rtf");
    const std::string elsewhere = Document(folders.Data() + "/b.rtf");
    TDoc& first = Open(inUserData);
    Open(elsewhere);
    // Untitled, and active: left out, and no line is starred.
    dispatcher.NewDocument("", 0, false);

    const std::string path = folders.Data() + "/Work.vzdj";
    TDocProject project;
    ASSERT_TRUE(project.Save(path));
    // With no stored document active, no line is starred; lines are joined by CRLF and the last
    // has no line end.
    EXPECT_EQ(ReadFile(path), "%letters/a.rtf\r\n" + elsewhere);

    SetActiveDoc(&first);
    ASSERT_TRUE(project.Save(path));
    // Making the first document active stars its line and changes nothing else.
    EXPECT_EQ(ReadFile(path), "*%letters/a.rtf\r\n" + elsewhere);

    // Unchanged: the file is not written again.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Backdating the file makes a rewrite visible: Save must compare the new content with the file
    // and skip writing when they are equal.
    fs::last_write_time(path, old);
    ASSERT_TRUE(project.Save(path));
    EXPECT_EQ(fs::last_write_time(path), old);

    // Everything closes, and the project brings the two documents back, the starred one
    // active.
    dispatcher.CloseAll();
    // Opening the project reopens each listed path in order, makes the project current and adds it
    // to the list of project files.
    ASSERT_TRUE(dispatcher.OpenFile(path));
    EXPECT_EQ(OpenNames(), (std::vector<std::string> { "a.rtf", "b.rtf" }));
    ASSERT_NE(GetCurrentDocProject(), nullptr);
    EXPECT_EQ(GetCurrentDocProject()->FileName, path);
    // The starred document's window is brought to front exactly once.
    EXPECT_EQ(BroughtToFront(*dispatcher.Documents[0]), 1u);
    EXPECT_EQ(dispatcher.DocProjectFiles.Paths, std::vector<std::string> { path });
    EXPECT_TRUE(messages.Texts().empty());

    // The same project again does nothing.
    EXPECT_FALSE(dispatcher.OpenFile(path));
    // Opening the current project again returns false and leaves the two documents alone.
    EXPECT_EQ(dispatcher.Documents.size(), 2u);
}

TEST_F(DocProjectTest, StoresPathsOnTheProgramsDriveRelativeToItInPortableMode)
{
    const std::string drive = folders.Root().File("stick");
    // The program is placed on the stick with the portable flag set; the folder cache must be
    // cleared again for the new paths to take effect.
    SetProgramPaths({ drive + "/Pelorind/pelorind", drive + "/Pelorind/", drive, true });
    ClearProgramFolderCache();
    const std::string onDrive = Document(drive + "/docs/c.rtf");
    Open(onDrive);
    SetActiveDoc(nullptr);

    const std::string path = folders.Data() + "/Portable.vzdj";
    ASSERT_TRUE(TDocProject().Save(path));
    // In portable mode a document on the program's drive is written as the double percent followed
    // by its path relative to that drive.
    EXPECT_EQ(ReadFile(path), "%%/docs/c.rtf");
}

TEST_F(DocProjectTest, AnEmptyProjectIsAnEmptyFile)
{
    const std::string path = folders.Data() + "/Empty.vzdj";
    // Saving with no documents still creates the file, zero bytes long.
    ASSERT_TRUE(TDocProject().Save(path));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(DocProjectTest, ReadAndWriteFailuresAskWhetherToGoOn)
{
    const std::string missing = folders.Data() + "/missing/p.vzdj";
    // Saving into a folder that does not exist fails, and the answer to the error message decides
    // the result: Cancel makes Save return false, while Ignore makes it report success.
    const struct
    {
        int32_t Answer;
        bool Saved;
    } cases[] = { { mrCancel, false }, { mrIgnore, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        messages.Clear();
        // The recorded message box returns this answer without any user input.
        messages.Answer() = c.Answer;
        EXPECT_EQ(TDocProject().Save(missing), c.Saved);
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string> { "Error writing file \"" + missing + "\"." });
    }

    messages.Clear();
    messages.Answer() = mrCancel;
    std::string text = "left over";
    TDocProject project;
    // Load fails on a missing file and shows the cannot-open message; FileName stays empty, so a
    // failed load never takes on the path.
    EXPECT_FALSE(project.Load(missing, text));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string> { "Cannot open file \"" + missing + "\"." });
    EXPECT_TRUE(project.FileName.empty());
}

TEST_F(DocProjectTest, ReadsLinesEndedByCrOrLfOrBoth)
{
    // Only the project's folder is used, to resolve bare names; the file itself need not exist.
    const std::string project = "/p/proj.vzdj";
    const struct
    {
        const char* Text;
        std::vector<std::string> Paths;
        const char* ToActivate;
    } cases[] = {
        { "/a/1.rtf\r\n/a/2.rtf", { "/a/1.rtf", "/a/2.rtf" }, "" },
        { "/a/1.rtf\r/a/2.rtf\n/a/3.rtf\r\n", { "/a/1.rtf", "/a/2.rtf", "/a/3.rtf" }, "" },
        { "\r\n\n/a/1.rtf\n\n", { "/a/1.rtf" }, "" },
        // The last starred line wins; a bare name lies in the project's folder.
        { "*/a/1.rtf\n*report.rtf\n/a/2.rtf",
          { "/a/1.rtf", "/p/report.rtf", "/a/2.rtf" },
          "/p/report.rtf" },
        { "*", {}, "" },
        { "", {}, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Lone CR, lone LF and CRLF each end a line, and empty lines are skipped. A star alone
        // gives neither a path nor a document to activate. The empty drive argument means no path
        // is moved.
        const TProjectEntries entries = ReadProjectEntries(c.Text, project, "");
        EXPECT_EQ(entries.Paths, c.Paths);
        EXPECT_EQ(entries.ToActivate, c.ToActivate);
    }
}

TEST_F(DocProjectTest, OnlyTheFirstHundredLinesCountBlankOnesIncluded)
{
    std::string text = "\r\n";
    for (int line = 2; line <= 150; ++line)
        text += "/d/" + std::to_string(line) + ".rtf\r\n";
    const TProjectEntries entries = ReadProjectEntries(text, "/p/x.vzdj", "");
    ASSERT_EQ(entries.Paths.size(), 99u);
    EXPECT_EQ(entries.Paths.back(), "/d/100.rtf");
}

TEST_F(DocProjectTest, MovesThePathsToTheProjectsDriveOnlyWhenAllAreThere)
{
    // A project and its documents copied from one stick to another mounted beside it.
    const std::string oldDrive = folders.Root().File("media/E");
    const std::string newDrive = folders.Root().File("media/F");
    Document(newDrive + "/docs/a.rtf");
    Document(newDrive + "/docs/b.rtf");
    const std::string project = newDrive + "/p.vzdj";
    // The stored paths name the old drive, where no document exists yet; the project and both
    // documents now lie on the new drive.
    const std::string text = oldDrive + "/docs/a.rtf\r\n*" + oldDrive + "/docs/b.rtf";

    // Every path misses on the old drive and exists on the new one, so all of them, the starred
    // one included, move by swapping the drive prefix.
    TProjectEntries entries = ReadProjectEntries(text, project, newDrive);
    EXPECT_EQ(entries.Paths,
              (std::vector<std::string> { newDrive + "/docs/a.rtf", newDrive + "/docs/b.rtf" }));
    EXPECT_EQ(entries.ToActivate, newDrive + "/docs/b.rtf");

    // One of them missing on the new drive: nothing moves.
    const std::string withMissing = text + "\r\n" + oldDrive + "/docs/c.rtf";
    // c.rtf exists on neither drive, so no path moves and the first keeps the old drive.
    entries = ReadProjectEntries(withMissing, project, newDrive);
    EXPECT_EQ(entries.Paths.front(), oldDrive + "/docs/a.rtf");

    // Every one still where it was: nothing moves either.
    Document(oldDrive + "/docs/a.rtf");
    Document(oldDrive + "/docs/b.rtf");
    // Paths that still resolve where they are stay put, even though copies exist on the new drive.
    entries = ReadProjectEntries(text, project, newDrive);
    EXPECT_EQ(entries.Paths.front(), oldDrive + "/docs/a.rtf");

    // On the root file system there is no drive to move to.
    EXPECT_EQ(MoveToDrive("/media/E/docs/a.rtf", ""), "/media/E/docs/a.rtf");
    EXPECT_EQ(MoveToDrive("/media/E", "/media/F"), "/media/E");
    EXPECT_EQ(MoveToDrive("/media/E/x", "/media/F"), "/media/F/x");
}

TEST_F(DocProjectTest, ABinaryFileIsIgnoredAndNothingCloses)
{
    TDoc& open = Open(Document(folders.Data() + "/kept.rtf"));
    // A modified document would make closing ask a question; since no message shows, none of these
    // files got as far as closing documents.
    open.Modified = 1;
    // Too big to be a project, though it is text.
    const std::string huge(MaxProjectFileSize + 1, 'a');
    // Each file is refused before being read as a project: one holds a NUL, one a tab, one an
    // escape byte, and one is a byte longer than MaxProjectFileSize.
    for (const std::string& content : { "/a/1.rtf\0/a/2.rtf"s, "/a/1.rtf\t"s, "\x1b[0m"s, huge }) {
        const std::string path = Write(folders.Data() + "/binary.vzdj", content);
        EXPECT_FALSE(dispatcher.OpenFile(path));
    }
    EXPECT_EQ(dispatcher.Documents.size(), 1u);
    EXPECT_EQ(GetCurrentDocProject(), nullptr);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DocProjectTest, AChangedDocumentThatRefusesToCloseKeepsEverythingOpen)
{
    TDoc& changed = Open(Document(folders.Data() + "/changed.rtf"));
    changed.Modified = 1;
    // The project's only line is the full path that Document returns for other.rtf.
    const std::string project =
        Write(folders.Data() + "/p.vzdj", Document(folders.Data() + "/other.rtf"));
    // Cancel on the save-changes question stops the whole open: the changed document stays and no
    // project becomes current.
    messages.Answer() = mrCancel;
    EXPECT_FALSE(dispatcher.OpenFile(project));
    EXPECT_EQ(OpenNames(), std::vector<std::string> { "changed.rtf" });
    EXPECT_EQ(GetCurrentDocProject(), nullptr);

    // Agreed (without saving): the project's documents take its place.
    messages.Answer() = mrNo;
    // Answering no closes the changed document unsaved, and the project's document then opens in
    // its place.
    EXPECT_TRUE(dispatcher.OpenFile(project));
    EXPECT_EQ(OpenNames(), std::vector<std::string> { "other.rtf" });
}

TEST_F(DocProjectTest, ReadsProjectsOfTheOld8BitCodePage)
{
    const int32_t savedCodePage = GetDefaultCodePage();
    // The scope guard restores the default code page even when an assertion leaves the test early.
    SetDefaultCodePage(1252);
    const TScopeGuard restore([savedCodePage] { SetDefaultCodePage(savedCodePage); });
    // Text that is already valid UTF-8 passes through unchanged, while a lone 8-bit byte is
    // converted from the default code page into its two-byte UTF-8 form.
    EXPECT_EQ(DecodeProjectText("/d/caf\xC3\xA9.rtf"), "/d/caf\xC3\xA9.rtf");
    EXPECT_EQ(DecodeProjectText("/d/caf\xE9.rtf"), "/d/caf\xC3\xA9.rtf");

    const std::string document = Document(folders.Data() + "/caf\xC3\xA9.rtf");
    // The bare name is decoded first and then resolved into the project's folder, so the
    // old-encoding line opens the UTF-8 named document.
    const std::string project = Write(folders.Data() + "/old.vzdj", "*caf\xE9.rtf\r\n");
    ASSERT_TRUE(dispatcher.OpenFile(project));
    ASSERT_EQ(dispatcher.Documents.size(), 1u);
    EXPECT_EQ(dispatcher.Documents[0]->FileName, document);
}

TEST_F(DocProjectTest, AProjectInsideAProjectIsNotFollowed)
{
    const std::string inner =
        Write(folders.Data() + "/inner.vzdj", Document(folders.Data() + "/i.rtf"));
    const std::string outer =
        Write(folders.Data() + "/outer.vzdj", inner + "\r\n" + Document(folders.Data() + "/o.rtf"));
    // The inner project's line is skipped, neither opened nor followed, and the loading-project
    // flag is cleared once the outer load ends.
    ASSERT_TRUE(dispatcher.OpenFile(outer));
    EXPECT_EQ(OpenNames(), std::vector<std::string> { "o.rtf" });
    EXPECT_EQ(GetCurrentDocProject()->FileName, outer);
    EXPECT_FALSE(dispatcher.Has(TDocDispatcher::ddLoadingProject));
}

TEST_F(DocProjectTest, OpeningAnotherProjectWritesTheCurrentOneFirst)
{
    const std::string first =
        Write(folders.Data() + "/first.vzdj", Document(folders.Data() + "/1.rtf"));
    const std::string second =
        Write(folders.Data() + "/second.vzdj", Document(folders.Data() + "/2.rtf"));
    ASSERT_TRUE(dispatcher.OpenFile(first));
    Open(Document(folders.Data() + "/extra.rtf"));
    // Before switching, the first project is written with its current state: its original line
    // plus the document opened since, starred because it was active.
    ASSERT_TRUE(dispatcher.OpenFile(second));
    EXPECT_EQ(ReadFile(first), folders.Data() + "/1.rtf\r\n*" + folders.Data() + "/extra.rtf");
    EXPECT_EQ(OpenNames(), std::vector<std::string> { "2.rtf" });
}

TEST_F(DocProjectTest, AtStartUpTheStarredDocumentIsLeftToActivateLater)
{
    const std::string project = Write(folders.Data() + "/s.vzdj",
                                      "*" + Document(folders.Data() + "/s.rtf") + "\r\n/gone.rtf");
    // At start-up the starred document is not activated at once; its path waits in DocToActivate.
    // The missing second path does not make the open fail.
    dispatcher.SetFlag(TDocDispatcher::ddStartingUp, true);
    ASSERT_TRUE(dispatcher.OpenFile(project));
    EXPECT_EQ(dispatcher.DocToActivate, folders.Data() + "/s.rtf");

    // A project none of whose documents opens is dropped at start-up.
    dispatcher.CloseAll();
    SetCurrentDocProject(nullptr);
    const std::string empty = Write(folders.Data() + "/e.vzdj", "/gone.rtf");
    // With the start-up flag still set and no document opened, OpenFile returns false and no
    // project becomes current.
    EXPECT_FALSE(dispatcher.OpenFile(empty));
    EXPECT_EQ(GetCurrentDocProject(), nullptr);
}

} // namespace
