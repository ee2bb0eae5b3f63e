/*
 * Tests that the reserved bank document is shown and hidden through the dispatcher instead of
 * being opened and closed like a file. The fixture points the process-wide dispatcher at fake
 * windows and resets its lists, and Show asks it to open the reserved path. Each test then checks
 * the document list, the active document and the calls the fake windows recorded. The destructor
 * undoes every dispatcher, option and folder-cache change, so the next test starts from the same
 * state.
 */
#include "documents/DocDispatcher.h"

#include "FakeDocWindows.h"
#include "documents/DuvaveZidu.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "support/IsolatedUserFolders.h"
#include "support/ParagraphBuilder.h"
#include "support/RecordedMessages.h"

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// Assumes the document has at least one paragraph.
std::string FirstParagraph(const TDoc& doc)
{
    return PlainText(*doc.Par(0));
}

// The persistent bank shown among the dispatcher's documents, with windows that keep no
// widgets; a fresh user data folder, so that the bank starts from its template.
class DuvaveZiduWindowTest : public ::testing::Test
{
protected:
    DuvaveZiduWindowTest()
    {
        // The members, the isolated user folders among them, are built before this body runs, so
        // folder lookups made after this clear are made afresh.
        ClearProgramFolderCache();
        dispatcher.TemplatesFolder.clear();
        // Drops any bank that an earlier test in this process left behind.
        FreeDuvaveZidu();
        dispatcher.WindowFactory = &windows;
        dispatcher.RecentDocs.Paths.clear();
        dispatcher.OpenDocFolders.Paths.clear();
    }
    ~DuvaveZiduWindowTest() override
    {
        // Documents are closed while the fake windows still serve the dispatcher; the factory
        // pointer is cleared only afterwards, because the windows die with the fixture.
        dispatcher.CloseAll();
        FreeDuvaveZidu();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        dispatcher.TemplatesFolder.clear();
        SetActiveDoc(nullptr);
        // The copy was taken when the fixture was built, before any test changed the options.
        GetOptions() = m_savedOptions;
        ClearProgramFolderCache();
    }

    bool Show()
    {
        // Returns true when the bank is newly listed and false when it is already shown, in which
        // case it is only activated.
        return dispatcher.OpenDocument(TDocDispatcher::DuvaveZiduPath, DetectDocumentFormatCode, 0);
    }
    bool Listed(const TDoc* doc) const
    {
        // Compares by address, so the document's place in the list does not matter.
        return std::any_of(dispatcher.Documents.begin(), dispatcher.Documents.end(),
                           [doc](const auto& open) { return open.get() == doc; });
    }
    // The bank's document holding the words.
    static TDoc& BankHolding(const std::string& words)
    {
        // The words written into paragraph 0 let a test tell that the same document survived being
        // hidden.
        TDoc& bank = *GetDuvaveZidu().Document();
        TParagraphBuilder(*bank.Par(0)).Text(words).End();
        return bank;
    }

    IsolatedUserFolders users;
    TRecordedMessages messages;
    TOptions m_savedOptions { GetOptions() };
    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
};

} // namespace

TEST_F(DuvaveZiduWindowTest, ClosingOnlyHidesTheBankAndShowingBringsBackTheSameDocument)
{
    TDoc& bank = BankHolding("kept words");
    // The entry is matched by file name: after Show, the value 90 becomes an EditingTime of 90000
    // and 7 becomes the Keystrokes.
    GetOptions().WritingData.push_back({ .FileName = bank.FileName, .Values = { 90, 7, 0 } });

    ASSERT_TRUE(Show());
    ASSERT_EQ(dispatcher.Documents.size(), 1u);
    EXPECT_EQ(dispatcher.Documents[0].get(), &bank);
    EXPECT_EQ(DocumentCaptionText(bank), "Duvave Zidu");
    EXPECT_EQ(GetActiveDoc(), &bank);
    EXPECT_EQ(dispatcher.OpenedCount, 1);
    // Showing the bank adds nothing to the recent documents or folders.
    EXPECT_TRUE(dispatcher.RecentDocs.Paths.empty());
    EXPECT_TRUE(dispatcher.OpenDocFolders.Paths.empty());
    EXPECT_EQ(bank.EditingTime, 90000);
    EXPECT_EQ(bank.Keystrokes, 7);
    // Shown already: only activated, never listed twice.
    EXPECT_FALSE(Show());
    EXPECT_EQ(dispatcher.Documents.size(), 1u);

    // Closing hides the bank's window instead of destroying it, and the bank stays held outside
    // the list.
    dispatcher.CloseDoc(bank, true);
    EXPECT_TRUE(dispatcher.Documents.empty());
    EXPECT_EQ(GetActiveDoc(), nullptr);
    ASSERT_EQ(windows.Hidden.size(), 1u);
    EXPECT_EQ(windows.Hidden[0], &bank);
    EXPECT_TRUE(windows.Destroyed.empty());
    ASSERT_TRUE(HasDuvaveZidu());
    ASSERT_EQ(GetDuvaveZidu().Document(), &bank);
    EXPECT_EQ(FirstParagraph(bank), "kept words");

    // The window made the first time is shown again, not a second one.
    ASSERT_TRUE(Show());
    EXPECT_TRUE(Listed(&bank));
    EXPECT_EQ(windows.Created.size(), 1u);
    EXPECT_TRUE(windows.Hidden.empty());
    EXPECT_EQ(FirstParagraph(bank), "kept words");

    // Closing everything hides the bank too, and frees only the documents the list owns.
    ASSERT_TRUE(dispatcher.NewDocument("", fmtRtf, false));
    dispatcher.CloseAll();
    EXPECT_TRUE(dispatcher.Documents.empty());
    ASSERT_EQ(windows.Destroyed.size(), 1u);
    // The one destroyed window belongs to the new document, not to the bank.
    EXPECT_NE(windows.Destroyed[0].Doc, &bank);
    EXPECT_EQ(FirstParagraph(*GetDuvaveZidu().Document()), "kept words");
}

TEST_F(DuvaveZiduWindowTest, ShowsBeyondTheDocumentLimitAndSparesTheStartUpDocument)
{
    // With this flag, the untitled document below counts as the start-up document, and showing the
    // bank must leave it listed.
    GetOptions().General.Flags |= TGeneralOptions::gfNewDocAtStartUp;
    ASSERT_TRUE(dispatcher.NewDocument("", fmtRtf, false));
    TDoc* startUp = dispatcher.Documents[0].get();
    ASSERT_TRUE(startUp->Flag(dfUntitled));
    ASSERT_EQ(dispatcher.OpenedCount, 1);

    ASSERT_TRUE(Show());
    EXPECT_TRUE(Listed(startUp));
    EXPECT_EQ(dispatcher.OpenedCount, 2);
    dispatcher.CloseDoc(*GetDuvaveZidu().Document(), true);

    // Bare documents fill the list up to the limit; the bank is still shown, giving MaxDocuments +
    // 1 entries, with no message.
    while (dispatcher.Documents.size() < static_cast<size_t>(TDocDispatcher::MaxDocuments))
        dispatcher.Documents.push_back(std::make_unique<TDoc>());
    EXPECT_TRUE(Show());
    EXPECT_EQ(dispatcher.Documents.size(), static_cast<size_t>(TDocDispatcher::MaxDocuments) + 1);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DuvaveZiduWindowTest, OnlyTheWholeReservedPathShowsTheBank)
{
    // Each path is either empty or starts with a NUL byte, and the explicit lengths keep the bytes
    // after it; SCOPED_TRACE labels a failure by length (0, 7 or 12).
    const std::string notTheBank[] = { "", std::string("\0duvave", 7),
                                       std::string("\0duvavezidu2", 12) };
    for (const std::string& path : notTheBank) {
        SCOPED_TRACE(path.size());
        EXPECT_FALSE(dispatcher.OpenDocument(path, DetectDocumentFormatCode, 0));
        EXPECT_TRUE(dispatcher.Documents.empty());
    }
    EXPECT_FALSE(HasDuvaveZidu());
}

TEST_F(DuvaveZiduWindowTest, FreeingTheBankWhileShownLeavesNoEntryBehind)
{
    TDoc& bank = BankHolding("going");
    ASSERT_TRUE(dispatcher.NewDocument("", fmtRtf, false));
    ASSERT_TRUE(Show());
    ASSERT_EQ(dispatcher.Documents.size(), 2u);

    // Freeing the bank while it is listed must also take it out of the list.
    FreeDuvaveZidu();
    EXPECT_FALSE(HasDuvaveZidu());
    ASSERT_EQ(dispatcher.Documents.size(), 1u);
    EXPECT_NE(dispatcher.Documents[0].get(), &bank);
    // Its window went with it, taking the document along.
    ASSERT_EQ(windows.Destroyed.size(), 1u);
    EXPECT_EQ(windows.Destroyed[0].Doc, &bank);
    // Every list walk still meets only live documents (ASan watches this).
    for (const auto& doc : dispatcher.Documents)
        EXPECT_FALSE(doc->Flag(dfIsDuvaveZidu));
}
