/*
 * Tests what TDoc::SaveToFile does to a document and its surroundings once the bytes are written:
 * the format it keeps, its modified state and flags, the recent-documents list, author and time
 * metadata, undo history and the status-bar progress. The fixture copies the global options and
 * installs a message presenter that cancels everything and a recording main form. Its destructor
 * reverses all of this, so each test starts with an empty recent list inside isolated user
 * folders. OpenChanged builds a three-paragraph document that poses as read from RTF and modified,
 * and Save wraps SaveToFile over the whole main text.
 */
#include "PlainTextSupport.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/DateTime.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "support/IsolatedUserFolders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Answers every question a save asks with Cancel, so no dialog can block a test and any prompt
// takes its cancelling branch.
int32_t CancelEverything(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrCancel;
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, because the iterators meet at once on
    // a stream with no open buffer.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Records what a save shows in the status bar.
class TProgressForm : public TMainFormServices
{
public:
    void RequestUpdate() override { ++Updates; }
    bool IsProgressShown() const override { return Shown; }
    // Shown lets a test check that an EndProgress followed each BeginProgress, including after a
    // failed save.
    void BeginProgress(int32_t maximum, const std::string& text) override
    {
        ++Begins;
        Maximum = maximum;
        Text = text;
        Shown = true;
    }
    void SetProgressPosition(int32_t position) override { Positions.push_back(position); }
    void EndProgress() override
    {
        ++Ends;
        Shown = false;
    }

    // Plain counters and last values; a test resets them by assigning a fresh TProgressForm to the
    // member the main form points at.
    int32_t Updates { 0 };
    int32_t Begins { 0 };
    int32_t Ends { 0 };
    int32_t Maximum { 0 };
    std::string Text;
    bool Shown { false };
    std::vector<int32_t> Positions;
};

class SaveAfterTest : public ::testing::Test
{
protected:
    // m_savedOptions is copied before any test changes the options and is put back in the
    // destructor; the folder cache is cleared on both ends so no path cached by another test
    // carries over.
    SaveAfterTest() : m_savedOptions(GetOptions())
    {
        ClearProgramFolderCache();
        SetMessagePresenter(CancelEverything);
        SetMainForm(&form);
        GetOptions().General.UserName = "Ada Byron";
        GetOptions().General.DocsToKeep = 10;
        Recent().clear();
    }
    ~SaveAfterTest() override
    {
        // Teardown runs in reverse order, and the main form is unset before the member form is
        // destroyed, so the global pointer never dangles.
        Recent().clear();
        SetMainForm(nullptr);
        SetMessagePresenter(nullptr);
        GetOptions() = m_savedOptions;
        ClearProgramFolderCache();
    }

    // Returns a reference so tests can both seed and inspect the dispatcher's list.
    static std::vector<std::string>& Recent() { return GetDocDispatcher().RecentDocs.Paths; }

    std::string File(const std::string& name) const { return m_folders.Root().File(name); }

    // A document of three paragraphs that was read from an RTF file and changed since.
    void OpenChanged(TDoc& doc, const std::string& fileName)
    {
        // ASSERT in a void helper returns only from the helper, so the calling test goes on with
        // whatever state the document has.
        ASSERT_TRUE(OpenText(doc, "one\r\ntwo\r\nthree"));
        doc.FileName = fileName;
        // fmtRtf differs from the fmtPlainText the tests save in, so a changed FormatCode shows
        // which saves adopt the new format.
        doc.FormatCode = fmtRtf;
        doc.SetModified(true);
    }

    static bool Save(TDoc& doc, int32_t format, uint16_t flags = 0, std::string target = {})
    {
        TDocSavingOptions options;
        options.Format = format;
        options.Flags = flags;
        options.FileName = std::move(target);
        // The whole main text; the selection-export test narrows the range itself.
        options.Range = doc.GetMainTextRange();
        return doc.SaveToFile(options);
    }

    IsolatedUserFolders m_folders;
    TProgressForm form;

private:
    TOptions m_savedOptions;
};

} // namespace

// A real save under the document's own name adopts the format, clears the modified, untitled and
// restored-safe-copy flags, and moves the file to the front of the recent list.
TEST_F(SaveAfterTest, RealSaveTakesTheNewFormatAndEntersTheRecentList)
{
    TDoc doc;
    OpenChanged(doc, File("letter.txt"));
    doc.SetFlag(dfUntitled, true);
    doc.SetFlag(dfRestoredSafeCopy, true);
    // Cleared first so that the later EXPECT_TRUE proves the save set it.
    doc.SetFlag(dfStatisticsPending, false);
    Recent() = { File("older.rtf"), File("letter.txt") };

    ASSERT_TRUE(Save(doc, fmtPlainText));
    EXPECT_EQ(doc.FormatCode, fmtPlainText);
    EXPECT_FALSE(doc.Modified);
    EXPECT_FALSE(doc.Flag(dfUntitled));
    EXPECT_FALSE(doc.Flag(dfRestoredSafeCopy));
    EXPECT_TRUE(doc.Flag(dfStatisticsPending));
    // The saved name was second and moves to the front without a duplicate: {older, letter}
    // becomes {letter, older}.
    EXPECT_EQ(Recent(), (std::vector<std::string> { File("letter.txt"), File("older.rtf") }));
    EXPECT_GT(form.Updates, 0);
}

TEST_F(SaveAfterTest, SavedFileCarriesTheSaveTimeAndWhoSavedIt)
{
    TDoc doc;
    OpenChanged(doc, File("letter.rtf"));
    doc.Author = u"First Writer";
    doc.LastAuthor = u"First Writer";
    doc.CreationTime = 36925.0; // 2001-02-03
    doc.ModificationTime = doc.CreationTime;
    // Taken before saving, so ModificationTime >= before proves the save stamped the current time.
    const TDateTime before = Now();

    ASSERT_TRUE(Save(doc, fmtRtf));
    EXPECT_EQ(doc.LastAuthor, u"Ada Byron");
    EXPECT_GE(doc.ModificationTime, before);
    const std::string rtf = ReadFile(doc.FileName);
    // The RTF info group must name the user from the options as operator and carry a revision
    // time.
    EXPECT_NE(rtf.find("{\\operator Ada Byron}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\revtim"), std::string::npos) << rtf;

    // No user name in the options keeps the name the document brought.
    GetOptions().General.UserName.clear();
    doc.LastAuthor = u"Someone Else";
    ASSERT_TRUE(Save(doc, fmtRtf));
    EXPECT_EQ(doc.LastAuthor, u"Someone Else");
}

// Each case leaves the document untouched: copies, saves into another name without sfCopy, and a
// save into a folder that does not exist, which fails.
TEST_F(SaveAfterTest, CopiesAndFailedSavesLeaveTheDocumentAsItWas)
{
    const struct
    {
        const char* Name;
        uint16_t Flags;
        const char* Target; // empty: the document's own file
        bool Written;
        bool KeepsSaveTime;
    } cases[] = {
        { "a copy into its own file", sfCopy, "", true, true },
        { "a copy into another file", sfCopy, "copy.txt", true, true },
        { "into another file", 0, "other.txt", true, false },
        { "into a missing folder", 0, "missing/other.txt", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        OpenChanged(doc, File("own.txt"));
        doc.SetFlag(dfUntitled, true);
        doc.ModificationTime = 5;
        // An empty target leaves FileName empty in the options, so the save goes to doc.FileName.
        const std::string target = *c.Target != 0 ? File(c.Target) : std::string();
        EXPECT_EQ(Save(doc, fmtPlainText, c.Flags, target), c.Written);
        EXPECT_TRUE(doc.Modified);
        EXPECT_EQ(doc.FormatCode, fmtRtf);
        EXPECT_TRUE(doc.Flag(dfUntitled));
        EXPECT_EQ(doc.FileName, File("own.txt"));
        // Neither copies nor failed saves enter the recent list.
        EXPECT_TRUE(Recent().empty());
        // Only the copy cases pin the save time; the plain save into another file is left
        // unchecked here.
        if (c.KeepsSaveTime) {
            EXPECT_EQ(doc.ModificationTime, 5);
        }
        EXPECT_FALSE(form.Shown);
    }
}

// An stMemory target writes into the TMemory buffer and leaves the document, the recent list, the
// progress display and the disk alone.
TEST_F(SaveAfterTest, MemorySaveTouchesNeitherDocumentNorStatusBar)
{
    TDoc doc;
    OpenChanged(doc, File("own.txt"));
    doc.ModificationTime = 5;
    TMemory memory;
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &memory;
    options.Format = fmtPlainText;
    options.Range = doc.GetMainTextRange();
    ASSERT_TRUE(doc.SaveToFile(options));
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.FormatCode, fmtRtf);
    EXPECT_EQ(doc.ModificationTime, 5);
    EXPECT_TRUE(Recent().empty());
    EXPECT_EQ(form.Begins, 0);
    EXPECT_TRUE(form.Positions.empty());
    // own.txt never existed, so its absence shows nothing went to disk.
    EXPECT_FALSE(fs::exists(File("own.txt")));
}

TEST_F(SaveAfterTest, UndoHistoryIsKeptOrClearedAsTheOptionSays)
{
    // The efUndoAfterSave bit is set or cleared on the live options; the fixture destructor
    // restores them.
    for (const bool keep : { true, false }) {
        SCOPED_TRACE(keep ? "kept" : "cleared");
        uint16_t& editFlags = GetOptions().Edit.Flags;
        editFlags = keep ? (editFlags | TEditOptions::efUndoAfterSave)
                         : (editFlags & static_cast<uint16_t>(~TEditOptions::efUndoAfterSave));
        TDoc doc(TDocVisibility::WithWindow);
        OpenChanged(doc, File("sorted.txt"));
        // Deleting "ne" of "one": one undo step.
        TTextPosition start;
        start.Offset = 1;
        TTextPosition end;
        end.Offset = 3;
        // Offsets 1 to 3 of the first paragraph remove "ne", leaving "o".
        doc.Perform(TDeleteRangeRequest { .Start = start, .End = end, .Flags = 0 });
        ASSERT_TRUE(doc.CanUndo());
        ASSERT_TRUE(doc.Modified);

        ASSERT_TRUE(Save(doc, fmtPlainText));
        EXPECT_FALSE(doc.Modified);
        // The save records its place in the undo history whether or not the history is kept.
        EXPECT_EQ(doc.SaveMarker, doc.UndoPosition);
        EXPECT_EQ(doc.CanUndo(), keep);
        if (!keep)
            continue;
        // The document counts as changed once the history moves away from the save.
        doc.Undo(true);
        EXPECT_TRUE(doc.Modified);
        doc.Redo();
        EXPECT_FALSE(doc.Modified);
    }
}

// Exporting a selection writes only that range and records the file as recent, but the document
// keeps its format, modified state and untitled flag.
TEST_F(SaveAfterTest, ExportedSelectionOnlyEntersTheRecentList)
{
    TDoc doc;
    OpenChanged(doc, File("part.txt"));
    doc.SetFlag(dfUntitled, true);
    doc.SetFlag(dfExportingSelection, true);
    TDocSavingOptions options;
    options.Format = fmtPlainText;
    options.Range = doc.GetMainTextRange();
    options.Range.End = options.Range.Start;
    // The end is put on the start paragraph at offset 3, so the range is "one" alone.
    options.Range.End.Offset = 3;
    ASSERT_TRUE(doc.SaveToFile(options));
    EXPECT_EQ(ReadFile(File("part.txt")), "one");
    EXPECT_EQ(Recent(), std::vector<std::string> { File("part.txt") });
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.FormatCode, fmtRtf);
    EXPECT_TRUE(doc.Flag(dfUntitled));
}

// A document flagged dfIsDuvaveZidu clears its modified state only when it is written to the file
// built from GetProgramFolder(4); then it also stays out of the recent list. Unlike ordinary
// copies, a copy there counts as well.
TEST_F(SaveAfterTest, DuvaveZiduStaysModifiedUnlessSavedToItsOwnFile)
{
    const struct
    {
        const char* Name;
        bool OwnFile;
        uint16_t Flags;
        bool Modified;
        bool Recent;
    } cases[] = {
        { "under another name", false, 0, true, true },
        { "to its own file", true, 0, false, false },
        { "a copy to its own file", true, sfCopy, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Recent().clear();
        TDoc doc;
        OpenChanged(doc,
                    c.OwnFile ? GetProgramFolder(4) + "Duvave Zidu.rtf" : File("collection.rtf"));
        doc.SetFlag(dfIsDuvaveZidu, true);
        ASSERT_TRUE(Save(doc, fmtRtf, c.Flags));
        // Modified is compared via != 0 because the table holds a bool.
        EXPECT_EQ(doc.Modified != 0, c.Modified);
        EXPECT_EQ(Recent().size(), c.Recent ? 1u : 0u);
    }
}

// The progress text depends on whether a backup, a Safe Copy or the document itself is written.
// The maximum is the paragraph count (3), and positions rise to it.
TEST_F(SaveAfterTest, StatusBarFollowsTheSaveParagraphByParagraph)
{
    const struct
    {
        std::optional<TDocFlag> Flag;
        const char* Text;
    } cases[] = {
        { std::nullopt, "Saving document \"%s\" ..." },
        { dfWritingBackup, "Creating backup for \"%s\" ..." },
        { dfWritingSafeCopy, "Creating a Safe Copy for \"%s\" ..." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // A fresh recorder is assigned into the same member, so the main form pointer set by the
        // fixture stays valid.
        form = TProgressForm();
        TDoc doc;
        OpenChanged(doc, File("own.txt"));
        if (c.Flag)
            doc.SetFlag(*c.Flag, true);
        // Backups and Safe Copies go to files of their own, told by the document's name.
        const std::string target = c.Flag ? File("extra.txt") : std::string();
        // The flagged cases save as copies to extra.txt, yet the text still names own.txt, the
        // document's file.
        ASSERT_TRUE(Save(doc, fmtPlainText, c.Flag ? sfCopy : 0, target));
        EXPECT_EQ(form.Text, FormatMessageText(c.Text, { File("own.txt") }));
        EXPECT_EQ(form.Begins, 1);
        EXPECT_EQ(form.Maximum, 3);
        ASSERT_FALSE(form.Positions.empty());
        // Positions may repeat but never go back.
        EXPECT_TRUE(std::is_sorted(form.Positions.begin(), form.Positions.end()));
        EXPECT_EQ(form.Positions.back(), 3);
        EXPECT_EQ(form.Ends, 1);
    }

    // A failed save closes the progress all the same.
    form = TProgressForm();
    TDoc doc;
    OpenChanged(doc, File("missing/own.txt"));
    EXPECT_FALSE(Save(doc, fmtPlainText));
    EXPECT_EQ(form.Begins, 1);
    EXPECT_EQ(form.Ends, 1);
    EXPECT_FALSE(form.Shown);
}
