/*
 * Exercises RenameClip, DeleteClip, InsertClip and CopyClipToClipboard on clip files made by
 * ClipLibFixture, checking the recorded messages, the files left on disk and the RecentClip
 * option. The fixture answers Yes to every question unless a test changes the answer. For copying,
 * a TRecordingCommandManager is installed as the command manager. It logs each command with the
 * first paragraph of the target document's selection and whether the plain-copy flag was set, so
 * the test sees what would be copied without a clipboard.
 */
#include "documents/ClipLibActions.h"

#include "ClipLibSupport.h"
#include "commands/CommandManager.h"
#include "documents/CommandTarget.h"
#include "foundation/ScopeGuard.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ClipLibActionsTest : public ClipLibFixture
{
protected:
    ClipLibActionsTest() { TRecordedMessages::Answer() = mrYes; }

    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    std::string& RecentClip() { return GetOptions().ClipLibrary.RecentClip; }
};

TEST_F(ClipLibActionsTest, RenamingRefusesTakenNamesAndNamesAFileCannotHold)
{
    const std::string clip = Clip("Letters/old.rtf", "old");
    const std::string other = Clip("Letters/taken.rtf", "taken");
    RecentClip() = clip;
    struct TCase
    {
        const char* Name;
        const char* Message;
    };
    // Each refused name must give exactly one message and leave both files and RecentClip
    // unchanged; the messages are cleared per case, so the count covers that case alone.
    for (const TCase& c : {
             TCase { "taken", "A clip with same name (\"taken\") is already present in the current "
                              "clip folder. Please choose a different name." },
             TCase { "../escaped", "The clip name contains invalid character: \".\"" },
             TCase { "sub/name", "The clip name contains invalid character: \"/\"" },
             TCase { "a:b", "The clip name contains invalid character: \":\"" },
             TCase { ".hidden", "The clip name contains invalid character: \".\"" },
             TCase { "", "Please specify a non-blank clip name." },
         }) {
        TRecordedMessages::Clear();
        EXPECT_FALSE(RenameClip(clip, c.Name)) << c.Name;
        ASSERT_EQ(TRecordedMessages::Texts().size(), 1u) << c.Name;
        EXPECT_EQ(TRecordedMessages::Texts()[0], c.Message);
    }
    EXPECT_EQ(Contents(clip), "old");
    EXPECT_EQ(Contents(other), "taken");
    EXPECT_EQ(RecentClip(), clip);

    TRecordedMessages::Clear();
    // A valid name, even one containing a space, moves the file within its folder and keeps its
    // extension; RecentClip follows it.
    EXPECT_TRUE(RenameClip(clip, "new name"));
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    EXPECT_FALSE(fs::exists(clip));
    EXPECT_EQ(Contents(Library() + "Letters/new name.rtf"), "old");
    EXPECT_EQ(RecentClip(), Library() + "Letters/new name.rtf");
}

TEST_F(ClipLibActionsTest, ADeletedClipIsFollowedByItsNextNeighbourElseThePreviousOne)
{
    const std::string a = Clip("Letters/a.rtf");
    const std::string b = Clip("Letters/b.rtf");
    const std::string c = Clip("Letters/c.rtf");
    // Rescans after the files are written and before any delete.
    GetClipLibrary().Rescan();

    TRecordedMessages::Answer() = mrNo;
    EXPECT_FALSE(DeleteClip(b));
    EXPECT_TRUE(fs::exists(b));
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts()[0],
              "Are you sure that you want to delete the \"b\" clip?");

    TRecordedMessages::Answer() = mrYes;
    RecentClip() = b;
    // Deleting b moves RecentClip to the next clip, c. Deleting c, the last one, falls back to a,
    // and deleting the only clip left clears RecentClip.
    EXPECT_TRUE(DeleteClip(b));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(RecentClip(), c);
    EXPECT_TRUE(DeleteClip(c));
    EXPECT_EQ(RecentClip(), a);
    EXPECT_TRUE(DeleteClip(a));
    EXPECT_EQ(RecentClip(), "");
    EXPECT_TRUE(fs::is_empty(Library() + "Letters"));
}

TEST_F(ClipLibActionsTest, InsertingAClipPutsTheInsertionMarksAndOptionsBack)
{
    const std::string symbol = Clip("Symbols/star.rtf", "{\\rtf1\\ansi *\\par}");
    TOptions& options = GetOptions();
    options.Edit.Flags |= TEditOptions::efWiseCutAndPaste;
    const uint16_t editFlags = options.Edit.Flags;
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const uint32_t marks = dispatcher.Flags;
    TDoc doc;
    ASSERT_TRUE(OpenRtfBody(doc, "text\\par"));

    // The edit flags and the dispatcher's flags must be the same after the insert as before it,
    // whatever the insert changes while it works.
    InsertClip(doc, symbol, TClipCtrl::Yes);

    EXPECT_EQ(options.Edit.Flags, editFlags);
    EXPECT_EQ(dispatcher.Flags, marks);
}

// Records the commands run and what they would copy.
class TRecordingCommandManager : public TCommandManager
{
public:
    struct TRun
    {
        int32_t Command { 0 };
        std::u16string FirstParagraph; // of the target document's selection
        bool Plain { false };
    };

    // Records the command instead of running it. For a selection spanning paragraphs, the text
    // stops at the first paragraph's Length() - 1.
    void ExecuteCommand(int32_t commandId) override
    {
        TDoc* doc = GetCommandTargetDocument();
        TRun run { commandId, {}, (Flags & cfPlainCopy) != 0 };
        // Only a selection of exactly one range is captured; otherwise FirstParagraph stays empty.
        if (doc && doc->HasSelection() && doc->Selection->Count() == 1) {
            const TTextRange range = doc->Selection->Item(0);
            const int32_t end = range.End.Paragraph == range.Start.Paragraph
                                    ? range.End.Offset
                                    : doc->Par(range.Start.Paragraph)->Length() - 1;
            run.FirstParagraph = doc->GetSpanTextW({ range.Start, end - range.Start.Offset }, 0);
        }
        Runs.push_back(run);
    }

    std::vector<TRun> Runs;
};

TEST_F(ClipLibActionsTest, CopyingAClipCopiesItWholeFromAHiddenDocument)
{
    TRecordingCommandManager manager;
    SetCommandManager(&manager);
    // The guard unsets the manager even when an assertion returns early, since the manager lives
    // only in this test.
    const TScopeGuard unset([] { SetCommandManager(nullptr); });
    const std::string rtf = Clip("Letters/dear.rtf", "{\\rtf1\\ansi Dear Sir,\\par Yours\\par}");
    const std::string text = Clip("Letters/plain.txt", "Plain words\nmore");

    CopyClipToClipboard(rtf);
    CopyClipToClipboard(text);
    CopyClipToClipboard(Library() + "Letters/missing.rtf");

    // The missing clip runs no command and shows no message, so three calls give two runs.
    ASSERT_EQ(manager.Runs.size(), 2u);
    EXPECT_EQ(manager.Runs[0].Command, cmEditCopy);
    EXPECT_EQ(manager.Runs[0].FirstParagraph, u"Dear Sir,");
    EXPECT_FALSE(manager.Runs[0].Plain);
    EXPECT_EQ(manager.Runs[1].FirstParagraph, u"Plain words");
    EXPECT_TRUE(manager.Runs[1].Plain);
    // The plain-copy flag was set only while the plain-text clip was copied, and no target
    // document is left behind.
    EXPECT_EQ(manager.Flags & TCommandManager::cfPlainCopy, 0u);
    EXPECT_EQ(GetCommandTargetDocument(), nullptr);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

} // namespace
