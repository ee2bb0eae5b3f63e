/*
 * Tests the user-facing save commands of TDoc (Save, SaveAs, SaveCopyAs and SaveAsTemplate) and
 * the checks they run before writing: files changed on disk, read-only, temporary and encrypted
 * documents, formats without a writer, the names of other open documents and the templates folder.
 * They also check what a save carries over: file mode and group, and the editing time. The fixture
 * replaces the save dialog with a scripted one, answers messages through TRecordedMessages (Cancel
 * unless a test says otherwise) and points the documents folder at an isolated data folder.
 * Documents live in the dispatcher's list, so the open-document checks see them, and teardown
 * clears that list before restoring options and services.
 */
#include "PlainTextSupport.h"
#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "documents/DocumentDialogServices.h"
#include "documents/Templates.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "platform/Files.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The save dialog answers from a script: each entry is the name chosen (none: Cancel);
// an empty script cancels. It remembers what it was shown.
class TScriptedSaveDialog : public TDocumentDialogServices
{
public:
    // Each call is recorded before answering, so tests can count dialogs even when they were
    // cancelled; filterIndex is only read.
    std::optional<std::string> ShowSaveDialog(const std::string& title,
                                              const std::string& proposedName,
                                              int32_t& filterIndex) override
    {
        Titles.push_back(title);
        Proposed.push_back(proposedName);
        Filters.push_back(filterIndex);
        if (Answers.empty())
            return std::nullopt;
        // The front entry is copied before pop_front, since a reference to it would dangle.
        const std::optional<std::string> answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    // A nullopt entry answers Cancel in the middle of a script; running out of entries does the
    // same.
    std::deque<std::optional<std::string>> Answers;
    std::vector<std::string> Titles;
    std::vector<std::string> Proposed;
    std::vector<int32_t> Filters;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

using TSaveResult = TDoc::TSaveResult;

// Tests compare it as a prefix with rfind(prefix, 0) == 0.
const std::string OpenDocumentWarningStart = "You cannot overwrite open documents.";

class SaveCommandsTest : public ::testing::Test
{
protected:
    // Cancel as the default answer makes any unexpected question end the command; the documents
    // folder gets a trailing slash.
    SaveCommandsTest() : m_savedOptions(GetOptions())
    {
        ClearProgramFolderCache();
        SetDocumentDialogServices(&dialog);
        TRecordedMessages::Answer() = mrCancel;
        GetOptions().LoadSave.DocFolder = m_folders.Data() + "/";
        GetDocDispatcher().RecentDocs.Paths.clear();
    }
    ~SaveCommandsTest() override
    {
        // Documents are cleared first, which destroys every document a test holds a reference to.
        GetDocDispatcher().Documents.clear();
        GetDocDispatcher().RecentDocs.Paths.clear();
        SetDocumentDialogServices(nullptr);
        GetOptions() = m_savedOptions;
        ClearProgramFolderCache();
    }

    // Outside the temporary folder, where documents are saved in place.
    std::string File(const std::string& name) const { return m_folders.Data() + "/" + name; }

    // A document read from an RTF file and changed since, open in the dispatcher.
    TDoc& OpenChanged(const std::string& fileName, const std::string& text = "one\r\ntwo")
    {
        // Each document is owned by a unique_ptr in the dispatcher, so the returned reference
        // stays valid when the vector grows.
        auto& documents = GetDocDispatcher().Documents;
        documents.push_back(std::make_unique<TDoc>());
        TDoc& doc = *documents.back();
        // EXPECT, not ASSERT, because ASSERT cannot return from a function that returns a
        // reference.
        EXPECT_TRUE(OpenText(doc, text));
        doc.FileName = fileName;
        doc.FormatCode = fmtRtf;
        // Cleared so that Save writes under FileName instead of going through Save As.
        doc.SetFlag(dfUntitled, false);
        doc.SetModified(true);
        return doc;
    }

    IsolatedUserFolders m_folders;
    TScriptedSaveDialog dialog;

private:
    TRecordedMessages m_messages;
    TOptions m_savedOptions;
};

TEST_F(SaveCommandsTest, SaveWritesTheOwnFileInPlace)
{
    TDoc& doc = OpenChanged(File("letter.rtf"));

    EXPECT_EQ(doc.Save(), TSaveResult::Saved);
    EXPECT_TRUE(dialog.Titles.empty());
    EXPECT_EQ(doc.Modified, 0);
    EXPECT_EQ(doc.FileName, File("letter.rtf"));
    const std::string rtf = ReadFile(File("letter.rtf"));
    EXPECT_NE(rtf.find("two"), std::string::npos) << rtf;
    // FileSize is updated to the size actually written.
    EXPECT_EQ(doc.FileSize, static_cast<int64_t>(rtf.size()));
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

// A file someone else changed since the document read it is not written over without
// asking: Yes saves under the name, No goes to Save As, Cancel leaves everything as it is.
// The file as a save leaves it is what the next save compares against.
TEST_F(SaveCommandsTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    // Longer than the first content, so the file differs from the stamp by size even if the file
    // times look the same.
    const std::string theirs = "{\\rtf1 changed by someone else, and longer than before\\par}";
    struct Case
    {
        int32_t answer;
        TSaveResult result;
        bool writtenInPlace;
    };
    const Case cases[] = {
        { mrYes, TSaveResult::Saved, true },
        { mrNo, TSaveResult::Saved, false },
        { mrCancel, TSaveResult::Cancelled, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TRecordedMessages::Clear();
        // This answer is used only when No leads on to Save As.
        dialog.Answers = { File("elsewhere.rtf") };
        dialog.Titles.clear();
        const std::string name = File("shared.rtf");
        std::ofstream(name, std::ios::binary | std::ios::trunc) << "{\\rtf1 first\\par}";
        TDoc& doc = OpenChanged(name);
        // The stamp is taken from the first content, and the file is then rewritten behind the
        // document's back.
        doc.FileStamp = ReadFileStamp(name);
        std::ofstream(name, std::ios::binary | std::ios::trunc) << theirs;

        TRecordedMessages::Answer() = c.answer;
        EXPECT_EQ(doc.Save(), c.result);
        ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
        EXPECT_EQ(TRecordedMessages::Texts()[0],
                  FormatMessageText(OptionalMessage(3).Text, { name }));
        // The other writer's content survives unless Yes was answered.
        EXPECT_EQ(ReadFile(name) == theirs, !c.writtenInPlace);
        EXPECT_EQ(dialog.Titles.size(), c.answer == mrNo ? 1u : 0u);
        if (c.answer == mrNo) {
            EXPECT_NE(ReadFile(File("elsewhere.rtf")).find("two"), std::string::npos);
        }

        // Once saved, the file is the document's own again: the next save asks nothing.
        if (c.result == TSaveResult::Saved) {
            TRecordedMessages::Clear();
            doc.SetModified(true);
            EXPECT_EQ(doc.Save(), TSaveResult::Saved);
            EXPECT_TRUE(TRecordedMessages::Texts().empty());
        }
        // Clearing the list keeps this case's document from counting as another open document with
        // the same name in the next case.
        GetDocDispatcher().Documents.clear();
    }
}

// A save writes a new file and renames it over the old one: the new file takes the old
// one's mode and group first.
TEST_F(SaveCommandsTest, SavingKeepsTheFilesModeAndGroup)
{
    // A group the user is in other than the one new files get; the super-user may give any.
    gid_t group = ::getegid();
    // getgroups(0, nullptr) returns the count, and the second call fills the list; max with 0
    // turns an error result of -1 into an empty list.
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    // The last supplementary group that differs from the effective one is chosen.
    for (const gid_t candidate : groups)
        if (candidate != ::getegid())
            group = candidate;
    // Only the super-user may give a group it is not in, so any id other than its own will do.
    if (group == ::getegid() && ::geteuid() == 0)
        group = ::getegid() + 4242;
    if (group == ::getegid())
        GTEST_SKIP() << "the user is in no second group";

    const std::string name = File("shared.rtf");
    std::ofstream(name) << "{\\rtf1 old\\par}";
    // An owner id of -1 leaves the owner unchanged and sets only the group.
    ASSERT_EQ(::chown(name.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    TDoc& doc = OpenChanged(name);
    EXPECT_EQ(doc.Save(), TSaveResult::Saved);
    struct stat info
    {};
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    // The 07777 mask keeps permission and setuid, setgid and sticky bits and drops the file type.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_NE(ReadFile(name).find("two"), std::string::npos);
}

// An untitled document's Save opens Save As, and the empty script cancels it, so the name
// Doc01.rtf is never created.
TEST_F(SaveCommandsTest, ANeverSavedDocumentGoesThroughSaveAs)
{
    TDoc& doc = OpenChanged(File("Doc01.rtf"));
    doc.SetFlag(dfUntitled, true);

    // Cancelled: nothing written, nothing changed.
    EXPECT_EQ(doc.Save(), TSaveResult::Cancelled);
    ASSERT_EQ(dialog.Titles.size(), 1u);
    EXPECT_EQ(dialog.Titles[0], "Save Document As");
    // Named after its first sentence ("one").
    EXPECT_EQ(dialog.Proposed[0], File("one.rtf"));
    EXPECT_FALSE(fs::exists(File("Doc01.rtf")));
    EXPECT_TRUE(doc.Flag(dfUntitled));
    EXPECT_EQ(doc.Modified, 1);

    dialog.Answers = { File("Chosen.rtf") };
    EXPECT_EQ(doc.Save(), TSaveResult::Saved);
    EXPECT_EQ(doc.FileName, File("Chosen.rtf"));
    EXPECT_TRUE(fs::exists(File("Chosen.rtf")));
    EXPECT_FALSE(doc.Flag(dfUntitled));
    EXPECT_EQ(doc.Modified, 0);
    EXPECT_EQ(GetDocDispatcher().RecentDocs.Paths.at(0), File("Chosen.rtf"));
}

// The name of another open document is refused with a warning answered OK, and the dialog opens
// again. The second answer, the document's own name, is accepted, so there are two titles and one
// message.
TEST_F(SaveCommandsTest, SaveAsRefusesTheNameOfAnotherOpenDocumentAndAsksAgain)
{
    TDoc& other = OpenChanged(File("other.rtf"));
    TDoc& doc = OpenChanged(File("mine.rtf"));
    TRecordedMessages::Answer() = mrOk;

    // Another document's name is refused; the document's own name is fine.
    dialog.Answers = { File("other.rtf"), File("mine.rtf") };
    EXPECT_EQ(doc.SaveAs(doc.FileName, true), TSaveResult::Saved);
    EXPECT_EQ(dialog.Titles.size(), 2u);
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts()[0].rfind(OpenDocumentWarningStart, 0), 0u)
        << TRecordedMessages::Texts()[0];
    EXPECT_NE(TRecordedMessages::Texts()[0].find("(\"" + File("other.rtf") + "\")"),
              std::string::npos);
    // other.rtf was never written, and the other document stays modified.
    EXPECT_FALSE(fs::exists(File("other.rtf")));
    EXPECT_TRUE(fs::exists(File("mine.rtf")));
    EXPECT_EQ(other.Modified, 1);
}

// Writing into a missing folder raises "Cannot create file", which the default answer cancels. The
// result is Failed, with no partial target, the old file unchanged and the old name kept.
TEST_F(SaveCommandsTest, AFailedWriteLeavesNoNewFileAndKeepsTheOldName)
{
    TDoc& doc = OpenChanged(File("letter.rtf"));
    std::ofstream(File("letter.rtf"), std::ios::binary) << "earlier";
    const std::string target = File("missing/letter.rtf");

    // "Cannot create file" answered Cancel.
    EXPECT_EQ(doc.SaveAs(target, false), TSaveResult::Failed);
    EXPECT_EQ(doc.FileName, File("letter.rtf"));
    EXPECT_EQ(doc.Modified, 1);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(ReadFile(File("letter.rtf")), "earlier");
    ASSERT_FALSE(TRecordedMessages::Texts().empty());
    EXPECT_EQ(TRecordedMessages::Texts()[0].rfind("Cannot create file", 0), 0u)
        << TRecordedMessages::Texts()[0];
    EXPECT_TRUE(GetDocDispatcher().RecentDocs.Paths.empty());
}

// A document of a format the program cannot write (read from one, or made from a
// template of one) is told so on Save and offered Save As in RTF; nothing is written
// until the user picks a name.
TEST_F(SaveCommandsTest, SavingInAFormatWithoutAWriterOffersRtfInstead)
{
    // Walks every code from fmtRtf to fmtPlainText and skips those with a writer. Each remaining
    // format is refused with its own text, and Save As proposes the same name with an .rtf
    // extension and the RTF filter.
    for (int32_t format = fmtRtf; format <= fmtPlainText; ++format) {
        if (CanWriteFormat(format))
            continue;
        SCOPED_TRACE(format);
        const std::string name =
            File(std::string("letter.") + DocumentFormatExtension(static_cast<uint8_t>(format)));
        TDoc& doc = OpenChanged(name);
        doc.FormatCode = static_cast<uint8_t>(format);
        std::ofstream(name, std::ios::binary) << "earlier";
        TRecordedMessages::Clear();
        dialog.Proposed.clear();
        dialog.Filters.clear();

        // The empty script cancels that Save As, so nothing is written.
        EXPECT_EQ(doc.Save(), TSaveResult::Cancelled);
        EXPECT_EQ(TRecordedMessages::Texts(),
                  std::vector<std::string> { UnwritableFormatText(format) +
                                             " Please choose another format." });
        ASSERT_EQ(dialog.Proposed.size(), 1u);
        EXPECT_EQ(dialog.Proposed[0], File("letter.rtf"));
        EXPECT_EQ(dialog.Filters[0], FormatToSaveFilterIndex(fmtRtf));
        EXPECT_EQ(ReadFile(name), "earlier");
        EXPECT_EQ(doc.Modified, 1);
        GetDocDispatcher().Documents.clear();
    }
}

// Each block is a different reason for Save to go through Save As; each leaves its documents in
// the dispatcher until teardown.
TEST_F(SaveCommandsTest, ReadOnlyTemporaryAndEncryptedFilesGoThroughSaveAs)
{
    // A read-only document is told so and may not take its own name again.
    {
        TDoc& doc = OpenChanged(File("fixed.rtf"));
        doc.SetFlag(dfReadOnly, true);
        TRecordedMessages::Answer() = mrOk;
        // The read-only file's own name is offered first: it draws the same read-only message a
        // second time before free.rtf is accepted, which also clears dfReadOnly.
        dialog.Answers = { File("fixed.rtf"), File("free.rtf") };
        EXPECT_EQ(doc.Save(), TSaveResult::Saved);
        ASSERT_EQ(TRecordedMessages::Texts().size(), 2u);
        EXPECT_EQ(TRecordedMessages::Texts()[0],
                  "Document \"" + File("fixed.rtf") + "\" was opened as read-only.");
        EXPECT_EQ(TRecordedMessages::Texts()[1], TRecordedMessages::Texts()[0]);
        EXPECT_FALSE(fs::exists(File("fixed.rtf")));
        EXPECT_EQ(doc.FileName, File("free.rtf"));
        EXPECT_FALSE(doc.Flag(dfReadOnly));
    }
    // A file in the temporary folder is offered Save As in the documents folder.
    {
        // The proposed name keeps the file's name but moves it into the documents folder; the
        // empty script cancels.
        const std::string temporary = m_folders.Temp() + "/download.rtf";
        TDoc& doc = OpenChanged(temporary);
        dialog.Proposed.clear();
        EXPECT_EQ(doc.Save(), TSaveResult::Cancelled);
        ASSERT_EQ(dialog.Proposed.size(), 1u);
        EXPECT_EQ(dialog.Proposed[0], File("download.rtf"));
        EXPECT_FALSE(fs::exists(temporary));
    }
    // An encrypted document, whose password is not kept, goes through Save As too.
    {
        // The password is not kept, so Save cannot rewrite the file in place; Save As proposes the
        // encrypted filter, and the script cancels, leaving "sealed" on disk.
        TDoc& doc = OpenChanged(File("secret.cod"));
        doc.FormatCode = fmtEncrypted;
        std::ofstream(File("secret.cod"), std::ios::binary) << "sealed";
        dialog.Proposed.clear();
        EXPECT_EQ(doc.Save(), TSaveResult::Cancelled);
        ASSERT_EQ(dialog.Proposed.size(), 1u);
        EXPECT_EQ(dialog.Filters[dialog.Filters.size() - 1], FormatToSaveFilterIndex(fmtEncrypted));
        EXPECT_EQ(ReadFile(File("secret.cod")), "sealed");
    }
}

// A path counts as inside only when the temporary folder is one of its whole leading components. A
// sibling such as temp + "-other" shares the text prefix but is outside, and so is a path that
// leaves through "..".
TEST_F(SaveCommandsTest, TemporaryFoldersAreWholePathComponents)
{
    const std::string temp = m_folders.Temp();
    const struct
    {
        std::string Path;
        bool InTemp;
    } cases[] = {
        { temp + "/a.rtf", true },
        { temp + "/deeper/a.rtf", true },
        { temp + "-other/a.rtf", false },
        { temp + "/../data/a.rtf", false },
        { File("a.rtf"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(TDoc::IsFileInTempFolder(c.Path), c.InTemp);
    }
}

// A copy may not take any open document's file, its own included; the warning is answered OK and
// copy.rtf is written. The document keeps its name and modified state, while the copy enters the
// recent list.
TEST_F(SaveCommandsTest, CopiesNeverTakeAnOpenDocumentsFileAndLeaveTheDocumentAlone)
{
    TDoc& doc = OpenChanged(File("mine.rtf"));
    TRecordedMessages::Answer() = mrOk;

    // Its own file too: a copy over it would pass for the document saved.
    dialog.Answers = { File("mine.rtf"), File("copy.rtf") };
    EXPECT_EQ(doc.SaveCopyAs(), TSaveResult::Saved);
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts()[0].rfind(OpenDocumentWarningStart, 0), 0u);
    EXPECT_EQ(dialog.Titles.at(0), "Save Copy As...");
    EXPECT_FALSE(fs::exists(File("mine.rtf")));
    EXPECT_NE(ReadFile(File("copy.rtf")).find("two"), std::string::npos);
    EXPECT_EQ(doc.FileName, File("mine.rtf"));
    EXPECT_EQ(doc.Modified, 1);
    EXPECT_EQ(GetDocDispatcher().RecentDocs.Paths.at(0), File("copy.rtf"));
}

TEST_F(SaveCommandsTest, TemplatesStayUnderTheTemplatesFolder)
{
    TDoc& doc = OpenChanged(File("letter.rtf"));
    // Clearing the cached folder makes GetTemplatesFolder compute it afresh, and the guard clears
    // it again on exit so the path does not leak into other tests.
    GetDocDispatcher().TemplatesFolder.clear();
    const TScopeGuard forgetFolder([] { GetDocDispatcher().TemplatesFolder.clear(); });
    const std::string templates = GetTemplatesFolder();
    ASSERT_FALSE(templates.empty());
    TRecordedMessages::Answer() = mrOk;

    // outside.rtf is refused with the templates-folder message, and the dialog opens again;
    // Letter.rtf under the folder is accepted.
    dialog.Answers = { File("outside.rtf"), templates + "Letter.rtf" };
    EXPECT_EQ(doc.SaveAsTemplate(), TSaveResult::Saved);
    EXPECT_EQ(dialog.Titles.at(0), "Save Document As Template...");
    EXPECT_EQ(dialog.Proposed.at(0), templates + "letter.rtf");
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts()[0],
              "Document templates should be stored under this folder (or any "
              "of its subfolders):\r\r" +
                  templates);
    EXPECT_FALSE(fs::exists(File("outside.rtf")));
    EXPECT_TRUE(fs::exists(templates + "Letter.rtf"));
    // Saving as a template writes the file but leaves the document under its own name.
    EXPECT_EQ(doc.FileName, File("letter.rtf"));
}

// Each successful save adds an entry to WritingData under the name written, holding the editing
// time and keystrokes.
TEST_F(SaveCommandsTest, SavingRemembersTheEditingTimeUnderTheNameWritten)
{
    GetOptions().WritingData.clear();
    TDoc& doc = OpenChanged(File("timed.rtf"));
    doc.EditingTime = 61400;
    doc.Keystrokes = 12;

    EXPECT_EQ(doc.Save(), TSaveResult::Saved);
    ASSERT_EQ(GetOptions().WritingData.size(), 1u);
    EXPECT_EQ(GetOptions().WritingData[0].FileName, File("timed.rtf"));
    // 61400 is expected to give 61, a thousandth of the editing time.
    EXPECT_EQ(GetOptions().WritingData[0].Values[0], 61);
    EXPECT_EQ(GetOptions().WritingData[0].Values[1], 12);

    dialog.Answers = { File("renamed.rtf") };
    // Renaming adds a second entry instead of replacing the first.
    EXPECT_EQ(doc.SaveAs(doc.FileName, true), TSaveResult::Saved);
    ASSERT_EQ(GetOptions().WritingData.size(), 2u);
    EXPECT_EQ(GetOptions().WritingData[1].FileName, File("renamed.rtf"));

    // A failed write remembers nothing.
    dialog.Answers = { File("missing-folder/x.rtf") };
    EXPECT_NE(doc.SaveAs(doc.FileName, true), TSaveResult::Saved);
    EXPECT_EQ(GetOptions().WritingData.size(), 2u);
}

} // namespace
