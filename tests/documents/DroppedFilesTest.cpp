/*
 * Tests what the dispatcher does with files dropped or pasted into documents: several files
 * inserted as hyperlinks, shortcut files opened through their targets, and whether a file's
 * content or only a link to it goes in. Files are written under isolated user folders, and every
 * target document is new and untitled. The fixture creates the clipboard manager because pasting
 * reads through it, and it clears the temp folder cache before and after each test.
 */
#include "FakeDocWindows.h"
#include "documents/ClipboardManager.h"
#include "documents/DocDispatcher.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "foundation/Links.h"
#include "foundation/Options.h"
#include "foundation/TempFiles.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/UndoNames.h"
#include "support/FakeClipboard.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

class DroppedFilesTest : public ::testing::Test
{
protected:
    DroppedFilesTest()
    {
        ClearTempFolderCache();
        GetOptions() = TOptions();
        dispatcher.WindowFactory = &windows;
        // A paste reads the clipboard through the program's clipboard manager, which
        // start-up makes.
        GetClipboardManager();
    }
    ~DroppedFilesTest() override
    {
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        SetActiveDoc(nullptr);
        ClearTempFolderCache();
    }

    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = folders.Root().File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The main text's first paragraph without its mark.
    static std::string FirstParagraph(const TDoc& doc)
    {
        // Reads the paragraph's codes as bytes and drops the final mark; std::max keeps the length
        // from going negative on an empty paragraph.
        const TPar& par = *doc.Par(0);
        const auto* codes = reinterpret_cast<const char*>(par.Codes.Data());
        return std::string(codes, static_cast<size_t>(std::max(0, par.Length() - 1)));
    }

    IsolatedUserFolders folders;
    TRecordedMessages messages;
    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
};

} // namespace

TEST_F(DroppedFilesTest, HyperlinksToSeveralFilesUndoAsOneStep)
{
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    TDoc& doc = *dispatcher.Documents.back();
    const std::vector<std::string> files { WriteFile("a.rtf", "{\\rtf1 a}"),
                                           WriteFile("b.rtf", "{\\rtf1 b}"),
                                           WriteFile("c.rtf", "{\\rtf1 c}") };
    // The three dropped files become three hyperlink fields in one paragraph, separated by single
    // spaces.
    dispatcher.HandleDroppedFiles(files, TDocDispatcher::TDropMode::InsertHyperlinks);

    EXPECT_EQ(FirstParagraph(doc), files[0] + " " + files[1] + " " + files[2]);
    EXPECT_EQ(doc.FieldList.size(), 3u);
    // The history names the step after what the user sees done to the links.
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_STREQ(UndoName(doc.LastStep()->UndoName), "format hyperlinks");
    // One undo removes all three links and leaves nothing more to undo, so the whole drop was
    // recorded as a single step.
    doc.Undo(true);
    EXPECT_EQ(FirstParagraph(doc), "");
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DroppedFilesTest, DroppedShortcutsOpenTheFilesTheyPointTo)
{
    const std::string target = WriteFile("letter.txt", "Dear reader");
    const std::string link = folders.Root().File("letter.LNK");
    ASSERT_TRUE(CreateShellLink(link, target, "", "", ""));
    // Dropping the shortcut opens its target, not the shortcut itself; the empty entry in the
    // dropped list is passed over without a message.
    dispatcher.HandleDroppedFiles({ "", link }, TDocDispatcher::TDropMode::Open);
    ASSERT_EQ(dispatcher.Documents.size(), 1u);
    EXPECT_EQ(dispatcher.Documents[0]->FileName, target);
    EXPECT_TRUE(messages.Texts().empty());
}

// Pasting or dropping a file puts in its content only when it is a document or a picture:
// any other file (here one holding a password line) goes in as a link to it, its bytes
// unread.
TEST_F(DroppedFilesTest, OnlyDocumentsAndPicturesGoInWithTheirContent)
{
    // Text that must never reach the document; every case checks that it does not appear.
    const std::string secret = "root:$6$secret-hash:19000:0:99999:7:::";
    struct TCase
    {
        const char* Name;
        std::string File;
        std::string Content;
        bool Linked;
    };
    const TCase cases[] = {
        { "a file without an extension", "shadow", secret, true },
        { "a settings file", "mail.conf", secret, true },
        { "a key", "id_rsa", secret, true },
        { "a text document", "letter.txt", "Dear reader", false },
        { "an RTF document", "note.RTF", "{\\rtf1 Dear reader}", false },
    };
    // Each case runs twice, pasted and then dropped, each time into a fresh document that is
    // closed at the end of the round.
    for (const bool dropped : { false, true }) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (dropped ? ", dropped" : ", pasted"));
            const std::string path = WriteFile(c.File, c.Content);
            ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
            TDoc& doc = *dispatcher.Documents.back();
            if (dropped) {
                dispatcher.HandleDroppedFiles({ path }, TDocDispatcher::TDropMode::Insert);
            } else {
                // Another program copied the file: a file manager offers its address.
                TFakeSystemClipboard clipboard;
                // The file is offered only as a file URI list ending in CRLF, the form a file
                // manager puts on the clipboard.
                clipboard.OfferMime({ { "text/uri-list", "file://" + path + "\r\n" } });
                TPasteData data;
                data.SourceKind = TPasteData::psClipboard;
                // A clipboard paste reads the offer through the clipboard manager created in the
                // fixture.
                doc.Perform(TPasteRequest { .Data = data });
            }
            const std::string text = FirstParagraph(doc);
            // A linked file shows its path as the text, inside a single HYPERLINK field; a
            // document brings in its text and no field at all.
            if (c.Linked) {
                EXPECT_EQ(text, path);
                ASSERT_EQ(doc.FieldList.size(), 1u);
                EXPECT_NE(doc.FieldList[0]->Instruction.find(u"HYPERLINK"), std::u16string::npos);
            } else {
                EXPECT_EQ(text, "Dear reader");
                EXPECT_TRUE(doc.FieldList.empty());
            }
            EXPECT_EQ(text.find("secret"), std::string::npos);
            dispatcher.CloseAll();
        }
    }
    EXPECT_TRUE(messages.Texts().empty());
}
