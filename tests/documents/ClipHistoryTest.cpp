/*
 * Tests the clipboard history kept by TClipboardManager against a fake system clipboard. It covers
 * captions made from copied text, numbered captions for pictures and blank text, the DocsToKeep
 * limit and the item files it deletes, pasting from history, and copies from encrypted documents.
 * Copy offers formats as another program would, then opens, adds and closes as the idle handler
 * does. CopyOwn publishes the program's own content and only sets the source format, leaving the
 * adding to the test. The fixture turns history on with room for ten items and restores the
 * options afterwards.
 */
#include "documents/ClipHistory.h"

#include "documents/ClipboardManager.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TempFiles.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/Par.h"
#include "platform/ClipboardFormats.h"
#include "support/FakeClipboard.h"
#include "support/IsolatedUserFolders.h"
#include "support/ParagraphBuilder.h"
#include "support/RecordedMessages.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ClipHistoryTest : public ::testing::Test
{
protected:
    ClipHistoryTest()
    {
        // The temp folder cache is cleared on both ends, so no cached folder carries over between
        // tests.
        ClearTempFolderCache();
        GetOptions().General.DocsToKeep = 10;
        GetOptions().Edit.Flags |= TEditOptions::efClipboardHistory;
        GetOptions().Edit.DuvaveZiduCollects = false;
    }
    ~ClipHistoryTest() override
    {
        Manager.ClearHistory();
        GetOptions() = m_savedOptions;
        ClearTempFolderCache();
    }

    // Another program copies; the idle handler keeps it.
    void Copy(std::vector<std::pair<int32_t, std::optional<std::string>>> formats)
    {
        Clipboard.Offer(std::move(formats));
        // Open(0) must succeed or the test stops here; the item is added while the clipboard is
        // open.
        ASSERT_TRUE(Manager.Open(0));
        Manager.AddHistoryItem();
        Manager.Close();
    }
    void CopyText(std::u16string_view text) { Copy({ { CF_UNICODETEXT, ClipboardUnicodeBytes(text) } }); }

    // The program's own copy from a document of the format.
    void CopyOwn(std::u16string_view text, uint8_t format)
    {
        // The owner marker goes next to the text so the content counts as the program's own.
        // CopySourceFormat records which kind of document it came from.
        Clipboard.Publish(MimeItemsForFormats(
            { { CF_UNICODETEXT, ClipboardUnicodeBytes(text) }, { OwnerClipFormat, OwnerMarker(1) } }));
        Manager.CopySourceFormat = format;
    }

    std::vector<std::u16string> Captions() const
    {
        std::vector<std::u16string> captions;
        for (const auto& item : Manager.History)
            captions.push_back(item->Caption);
        return captions;
    }

    IsolatedUserFolders Users;
    TFakeSystemClipboard Clipboard;
    TClipboardManager Manager;

private:
    TOptions m_savedOptions { GetOptions() };
};

} // namespace

TEST(ClipCaptionTest, ShowsTheFirstLineQuotedAndMarksALongerText)
{
    const std::u16string a75(75, u'a');
    struct TCase
    {
        std::u16string Text;
        std::u16string Caption;
    };
    // Leading blanks and empty lines are skipped, and only the first line is shown, quoted. Over
    // 75 characters it is cut to 75 and marked; a first line is also marked when more text follows
    // it. Blank or empty text gives no caption.
    const TCase cases[] = {
        { u"  Hello world\r\nsecond line", u"\"Hello world\"" },
        { u"\n\n  first\nsecond", u"\"first\"" },
        { std::u16string(80, u'x'), u"\"" + std::u16string(75, u'x') + u"...\"" },
        // Exactly 75 characters are the whole text: no "...".
        { a75, u"\"" + a75 + u"\"" },
        { u"short\t \r\n" + std::u16string(100, u'b'), u"\"short...\"" },
        // A character of two units is not cut in half.
        { std::u16string(74, u'a') + u"\U0001F600" + u"tail",
          u"\"" + std::u16string(74, u'a') + u"...\"" },
        { u"   \t \r\n ", u"" },
        { u"", u"" },
    };
    // In the two-unit case, 74 units plus the character would end at unit 76, so the cut falls
    // back to 74.
    for (const TCase& c : cases)
        EXPECT_EQ(TextCaption(c.Text), c.Caption) << c.Text.size();
}

TEST_F(ClipHistoryTest, NumbersCaptionsOfPicturesAndBlankTexts)
{
    Copy({ { CF_BITMAP, "png" }, { CF_DIB, "png" } });
    CopyText(u"   ");
    CopyText(u"  Hello world\r\nsecond line");
    Copy({ { CF_UNICODETEXT, std::nullopt } }); // no data: no item
    // Captions run newest first. The picture and the blank text get numbered captions, 1 and 2, in
    // the order copied; the offer without data adds no item.
    EXPECT_EQ(Captions(), (std::vector<std::u16string> { u"\"Hello world\"", u"Clip 2",
                                                         u"Clip 1 (picture)" }));
    // The picture item keeps the first format offered.
    EXPECT_EQ(Manager.History[2]->Format, CF_BITMAP);
}

TEST_F(ClipHistoryTest, KeepsDocsToKeepItemsAndDeletesTheDroppedOnesFiles)
{
    GetOptions().General.DocsToKeep = 3;
    CopyText(u"one");
    const std::string oldest = Manager.History.front()->FileName;
    ASSERT_TRUE(fs::exists(oldest));
    CopyText(u"two");
    CopyText(u"three");
    CopyText(u"four");
    // A fourth copy under a limit of three drops the oldest item and deletes its file.
    EXPECT_EQ(Captions(),
              (std::vector<std::u16string> { u"\"four\"", u"\"three\"", u"\"two\"" }));
    EXPECT_FALSE(fs::exists(oldest));

    GetOptions().General.DocsToKeep = 1;
    // ApplyHistoryOptions trims at once to a lowered limit. With history switched off it empties
    // the list and removes the last file.
    Manager.ApplyHistoryOptions();
    EXPECT_EQ(Captions(), (std::vector<std::u16string> { u"\"four\"" }));
    const std::string last = Manager.History.front()->FileName;
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efClipboardHistory);
    Manager.ApplyHistoryOptions();
    EXPECT_TRUE(Manager.History.empty());
    EXPECT_FALSE(fs::exists(last));

    GetOptions().General.DocsToKeep = 0;
    // With history off and a limit of 0, a copy keeps nothing.
    CopyText(u"kept nowhere");
    EXPECT_TRUE(Manager.History.empty());
}

TEST_F(ClipHistoryTest, PastingAnItemMovesItToTheTop)
{
    for (const char16_t* text : { u"1", u"2", u"3", u"4" })
        CopyText(text);
    // Indexes count from the newest, so 2 is the text 2, which moves to the top. The paste pointer
    // is cleared afterwards.
    Manager.PasteHistoryItem(2);
    EXPECT_EQ(Captions(),
              (std::vector<std::u16string> { u"\"2\"", u"\"4\"", u"\"3\"", u"\"1\"" }));
    EXPECT_EQ(Manager.PastingHistoryItem, nullptr);
    // An index past the end changes nothing.
    Manager.PasteHistoryItem(7);
    EXPECT_EQ(Captions().front(), u"\"2\"");
}

// A pasted item goes in with its own content, whatever the clipboard holds by then; an
// item whose file is gone pastes nothing.
TEST_F(ClipHistoryTest, APastedItemGoesInWithItsOwnContent)
{
    CopyText(u"kept");
    CopyText(u"newer");
    Clipboard.Offer({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"other") } });
    TDoc doc;
    doc.InitNew();
    SetActiveDoc(&doc);
    SetClipboardManager(&Manager);
    // The guard resets the global document and manager even when an assertion ends the test early.
    const TScopeGuard restore([] {
        SetClipboardManager(nullptr);
        SetActiveDoc(nullptr);
    });
    // Item 1 is kept, just under newer. The clipboard holds other, yet kept is what goes in.
    Manager.PasteHistoryItem(1);
    EXPECT_EQ(PlainText(*doc.Par(0)), "kept");

    ASSERT_EQ(Captions().back(), u"\"newer\"");
    // After that paste, newer is the last item. With its file deleted, pasting it leaves the
    // paragraph unchanged.
    fs::remove(Manager.History.back()->FileName);
    Manager.PasteHistoryItem(1);
    EXPECT_EQ(PlainText(*doc.Par(0)), "kept");
}

TEST_F(ClipHistoryTest, LoadsTextUpToItsZeroAndFileListsWhole)
{
    // The two zero bytes form one UTF-16 zero, so loading text stops before zz. A file list keeps
    // its zero separators.
    Copy({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"ab") + std::string(2, '\0') + "zz" } });
    Copy({ { CF_HDROP, std::string("/a\0/b\0", 6) } });
    TMemory memory;
    Manager.History[1]->LoadData(memory);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.Data()), memory.Size()),
              ClipboardUnicodeBytes(u"ab"));
    Manager.History[0]->LoadData(memory);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.Data()), memory.Size()),
              std::string("/a\0/b\0", 6));
}

TEST_F(ClipHistoryTest, KeepsTheHtmlAndItsSourceAddressWithTheItem)
{
    const std::string html = "Version:0.9\r\nSourceURL:http://example.org/\r\n<b>x</b>";
    Copy({ { HtmlClipFormat, html }, { CF_UNICODETEXT, ClipboardUnicodeBytes(u"x") } });
    ASSERT_EQ(Manager.History.size(), 1u);
    EXPECT_EQ(Manager.History[0]->HtmlText, html);
    EXPECT_EQ(Manager.History[0]->SourceUrl, "http://example.org/");
    // The HTML text and its source address go into the item, and the manager's own fields are
    // empty after Close.
    EXPECT_TRUE(Manager.HtmlText.empty());
    EXPECT_TRUE(Manager.SourceUrl.empty());
}

TEST_F(ClipHistoryTest, ACopyFromAnEncryptedDocumentNeverReachesAFile)
{
    CopyOwn(u"secret", fmtEncrypted);
    ASSERT_TRUE(Manager.Open(0));
    Manager.AddHistoryItem();
    Manager.Close();
    // A copy from an encrypted document adds no item.
    EXPECT_TRUE(Manager.History.empty());
    // Another program's copy afterwards is kept.
    CopyText(u"public");
    EXPECT_EQ(Captions(), (std::vector<std::u16string> { u"\"public\"" }));
    // So is the program's copy from a plain document.
    CopyOwn(u"plain", fmtRtf);
    ASSERT_TRUE(Manager.Open(0));
    Manager.AddHistoryItem();
    Manager.Close();
    EXPECT_EQ(Manager.History.size(), 2u);
}

TEST_F(ClipHistoryTest, TheExitAsksOnceAboutAnEncryptedCopy)
{
    TRecordedMessages messages;
    CopyOwn(u"secret", fmtEncrypted);
    TRecordedMessages::Answer() = mrCancel;
    // Cancel keeps the program open. After Yes the answer holds, so the third check asks nothing
    // and the data stay on the clipboard: two questions in all.
    EXPECT_FALSE(Manager.CheckBeforeExit());
    TRecordedMessages::Answer() = mrYes;
    EXPECT_TRUE(Manager.CheckBeforeExit());
    EXPECT_TRUE(Manager.CheckBeforeExit());
    EXPECT_EQ(TRecordedMessages::Texts().size(), 2u);
    EXPECT_FALSE(Clipboard.Items.empty());

    // No: the data go.
    TClipboardManager other;
    other.CopySourceFormat = fmtEncrypted;
    TRecordedMessages::Answer() = mrNo;
    // No clears the clipboard, which the fake counts once.
    EXPECT_TRUE(other.CheckBeforeExit());
    EXPECT_TRUE(Clipboard.Items.empty());
    EXPECT_EQ(Clipboard.ClearCount, 1);

    // Not the program's content, or not from an encrypted document: no question.
    TRecordedMessages::Clear();
    Clipboard.Offer({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"x") } });
    // Content without the owner marker is not the program's own, so no question comes even with an
    // encrypted source format.
    EXPECT_TRUE(other.CheckBeforeExit());
    CopyOwn(u"plain", fmtRtf);
    EXPECT_TRUE(Manager.CheckBeforeExit());
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}
