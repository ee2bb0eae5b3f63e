/*
 * Tests how the document counts words, characters and more. It covers the one-shot GetStatistics
 * in its Full, Quick and Fields modes, and the background count that CountSlice advances slice by
 * slice with per-paragraph cached Counts. It also covers writing targets, the statistics report
 * shown through a replaced message dialog runner, and how editing time is collected and stored in
 * the options. CountToTheEnd calls RestartCountWhenChanged before slicing, and that call starts a
 * new pass only when the text or selection has changed. The report and editing-time fixtures undo
 * their changes to global state in their destructors.
 */
#include "EditingTestSupport.h"
#include "editing/DocStatistics.h"
#include "foundation/CodePages.h"
#include "foundation/DateFormatting.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "support/ParagraphBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

class DocumentStatisticsTest : public EditingTest
{
protected:
    // "one<tab>two<no-break space>three<em dash><picture>", then "Last words".
    DocumentStatisticsTest()
    {
        Paragraphs({ "", "Last words" });
        // Offsets in paragraph 0 run: "one" 0-2, tab 3, "two" 4-6, no-break space 7, "three" 8-12,
        // em dash 13, picture 14.
        TParagraphBuilder(*doc.Par(0))
            .Text("one")
            .Tab()
            .Text("two")
            .Special(ccNoBreakSpace)
            .Text("three")
            .Special(ccEmDash)
            .Tag(tkPicture, 0)
            .End();
        Settle();
    }
};

TEST_F(DocumentStatisticsTest, CountsTheSelectionOrElseTheWholeText)
{
    struct TCase
    {
        const char* Name;
        TTextRange Selected; // nothing selected when empty
        int32_t Words;
        int32_t WithSpaces;
        int32_t WithoutSpaces;
        int32_t Pictures;
    };
    const TCase cases[] = {
        // Tabs and pictures are no characters; a no-break space is one, but a space.
        { "whole text", { At(0, 0), At(0, 0) }, 5, 23, 21, 1 },
        { "words cut by the selection count", { At(1, 2), At(1, 7) }, 2, 5, 4, 0 },
        { "two paragraphs", { At(0, 6), At(1, 4) }, 3, 12, 11, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Placing the caret clears the previous case's selection, so an empty Selected means the
        // whole text.
        PlaceCaret(0, 0);
        if (!IsEmptyRange(c.Selected))
            Select(c.Selected.Start.Paragraph, c.Selected.Start.Offset, c.Selected.End.Paragraph,
                   c.Selected.End.Offset);
        TDocStatistics statistics;
        doc.GetStatistics(TStatisticsMode::Full, TStatisticsProgress::Hidden, statistics);
        EXPECT_EQ(statistics.Words, c.Words);
        EXPECT_EQ(statistics.CharsWithSpaces, c.WithSpaces);
        EXPECT_EQ(statistics.CharsWithoutSpaces, c.WithoutSpaces);
        EXPECT_EQ(statistics.Pictures, c.Pictures);
    }
}

} // namespace

namespace {

// Runs the background count to the end of its pass.
void CountToTheEnd(TDoc& doc)
{
    doc.RestartCountWhenChanged();
    // Each slice has a budget of 1000. The cap of 100 slices stops the loop if a pass never
    // reports that it is done.
    for (int slices = 0; slices < 100 && !doc.CountSlice(1000); ++slices) {
    }
}

TEST_F(DocumentStatisticsTest, TheBackgroundCountAgreesWithTheFullCount)
{
    CountToTheEnd(doc);
    TDocStatistics statistics;
    doc.GetStatistics(TStatisticsMode::Full, TStatisticsProgress::Hidden, statistics);
    EXPECT_EQ(doc.Counts, (TTextCounts { statistics.CharsWithoutSpaces,
                                         statistics.CharsWithSpaces, statistics.Words }));
    // A negative cursor means that no pass is running.
    EXPECT_LT(doc.CountCursor, 0);

    // A selection is counted alone; dropping it counts the whole text again.
    Select(1, 0, 1, 4);
    CountToTheEnd(doc);
    // Selecting "Last" counts 4 characters and one word.
    EXPECT_EQ(doc.Counts, (TTextCounts { 4, 4, 1 }));
    PlaceCaret(0, 0);
    CountToTheEnd(doc);
    EXPECT_EQ(doc.Counts.Words, statistics.Words);
}

TEST_F(DocumentStatisticsTest, TypingRecountsOnlyTheChangedParagraph)
{
    CountToTheEnd(doc);
    const TTextCounts before = doc.Counts;
    ASSERT_TRUE(doc.Par(0)->Counts.has_value());

    PlaceCaret(1, 10);
    Type(" more");
    // The untouched paragraph keeps its cached counts, so the new pass recounts only paragraph 1.
    EXPECT_TRUE(doc.Par(0)->Counts.has_value());
    doc.RestartCountWhenChanged();
    EXPECT_EQ(doc.CountCursor, TDoc::NewCountPass);
    CountToTheEnd(doc);
    EXPECT_EQ(doc.Counts.Words, before.Words + 1);
    // " more" adds one word and five characters, the space included.
    EXPECT_EQ(doc.Counts.CharsWithSpaces, before.CharsWithSpaces + 5);

    // Nothing changed: no new pass.
    doc.RestartCountWhenChanged();
    EXPECT_LT(doc.CountCursor, 0);
}

TEST_F(DocumentStatisticsTest, AWritingTargetIsReachedOnce)
{
    doc.WritingTarget.Kind = TWritingTarget::wtWords;
    doc.WritingTarget.StartCount = 3;
    doc.WritingTarget.Amount = 4;
    CountToTheEnd(doc);
    // The text has 5 words and the start is 3, so progress is 5 - 3 = 2 of 4.
    EXPECT_EQ(doc.WritingTarget.Progress, 2);
    EXPECT_NE(doc.WritingTarget.Progress, TWritingTarget::Reached);

    PlaceCaret(1, 10);
    Type(" and more");
    CountToTheEnd(doc);
    // " and more" brings the text to 7 words, and the progress of 4 reaches the amount.
    EXPECT_EQ(doc.WritingTarget.Progress, TWritingTarget::Reached);
    CountToTheEnd(doc);
    // Once reached, the target stays Reached on later passes.
    EXPECT_EQ(doc.WritingTarget.Progress, TWritingTarget::Reached);
}

// A slice stops inside a long paragraph and the next one goes on from there: the pass
// takes many slices, and its counts are those of counting the paragraph in one go, with
// words, web addresses and characters met at every kind of stopping place.
TEST_F(DocumentStatisticsTest, ALongParagraphIsCountedOverManySlicesToTheSameCounts)
{
    std::string text;
    // The piece repeats until the paragraph holds at least 1 MiB, so the count cannot finish in
    // one slice.
    while (text.size() < 1024 * 1024)
        text += "word www.example.com/a.b don't x-y, (end). \\host\\a.txt ";
    Paragraphs({ text });
    for (const bool urlsAreWords : { false, true }) {
        SCOPED_TRACE(urlsAreWords ? "web addresses are words" : "web addresses are not words");
        if (urlsAreWords)
            GetOptions().Edit.Flags |= TEditOptions::efTreatURLsAsWords;
        else
            GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efTreatURLsAsWords);
        TDocStatistics oneGo;
        doc.GetStatistics(TStatisticsMode::Quick, TStatisticsProgress::Hidden, oneGo);
        ASSERT_GT(oneGo.Words, 100000);

        // Clearing the paragraph's cache and forcing a new pass makes the slices count it from
        // scratch.
        doc.Par(0)->Counts.reset();
        doc.CountCursor = TDoc::NewCountPass;
        // A spent budget still counts a piece, but not the whole paragraph.
        EXPECT_FALSE(doc.CountSlice(0));
        EXPECT_EQ(doc.CountProgress.Paragraph, 0);
        EXPECT_GT(doc.CountProgress.Offset, 0);
        EXPECT_LT(doc.CountProgress.Offset, doc.Par(0)->Length());
        int slices = 1;
        // A budget of 0 still makes progress on each slice. The cap of 1,000,000 keeps a stalled
        // pass from looping forever.
        while (!doc.CountSlice(0) && slices < 1000000)
            ++slices;
        EXPECT_GT(slices, 2);
        EXPECT_EQ(doc.Counts,
                  (TTextCounts { oneGo.CharsWithoutSpaces, oneGo.CharsWithSpaces, oneGo.Words }));
        // The paragraph's cache holds the same totals as the document, since it is the only
        // paragraph.
        EXPECT_EQ(*doc.Par(0)->Counts, doc.Counts);
    }
}

// The count finds its words with one scanner per paragraph that remembers the runs it
// walked; it must find the words that moving word by word with TDoc::WordAt and WordRight
// finds, in text where runs of address, path and word characters overlap and go on long.
TEST_F(DocumentStatisticsTest, TheCountFindsTheWordsThatWordMovementFinds)
{
    const auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const std::string texts[] = {
        "see www.example.com/a.b, then mail@x.org. (http://x.y/?q=1) end",
        "C:\\dir\\file.txt and \\\\host\\share\\a.doc, x-y--z...w!!(q)",
        "\xFC"
        "ber gr\xF6\xDF"
        "e \xABquoted\xBB \x96 dash",
        repeated("don't", 400),               // no blank at all: one long run
        repeated("ab+cd/ef=", 300) + " tail", // a long blob of address characters
        repeated("www.a.com/", 200) + "x y",  // one long address
    };
    for (const bool urlsAreWords : { false, true }) {
        if (urlsAreWords)
            GetOptions().Edit.Flags |= TEditOptions::efTreatURLsAsWords;
        else
            GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efTreatURLsAsWords);
        for (const std::string& text : texts) {
            SCOPED_TRACE(testing::Message()
                         << (urlsAreWords ? "addresses are words: " : "") << text.substr(0, 40));
            Paragraphs({ text });
            // The expected count walks the paragraph with WordRight. A word counts only when its
            // start lies past the last counted start, so landing twice in the same word counts it
            // once.
            int32_t expected = 0;
            int32_t lastCounted = -1;
            const int32_t length = doc.Par(0)->Length();
            for (int32_t offset = 0; offset < length;) {
                const TTextSpan word = doc.WordAt({ 0, offset });
                if (word.Length > 0 && word.Start.Offset > lastCounted)
                    ++expected;
                if (word.Length > 0)
                    lastCounted = word.Start.Offset;
                const TTextPosition next = doc.WordRight({ 0, offset });
                // The walk ends when WordRight leaves paragraph 0 or does not move forward.
                if (next.Paragraph != 0 || next.Offset <= offset)
                    break;
                offset = next.Offset;
            }
            TDocStatistics statistics;
            doc.GetStatistics(TStatisticsMode::Quick, TStatisticsProgress::Hidden, statistics);
            EXPECT_EQ(statistics.Words, expected);
        }
    }
}

} // namespace

namespace {

class StatisticsTest : public EditingTest
{
protected:
    // Defaults to a full count with no progress shown.
    TDocStatistics Count(TStatisticsMode mode = TStatisticsMode::Full,
                         TStatisticsProgress progress = TStatisticsProgress::Hidden)
    {
        TDocStatistics statistics;
        doc.GetStatistics(mode, progress, statistics);
        return statistics;
    }

    void InsertNote(uint8_t kind)
    {
        TInsertNote_Options options;
        options.Kind = kind;
        // The note is inserted at the caret, with the kind given.
        doc.Perform(TInsertNoteRequest { .Options = options });
    }

    // Two rows of two one-word cells between two paragraphs.
    void TableBetweenParagraphs()
    {
        Paragraphs({ "Before it." });
        TTableBuilder table(doc);
        table.Row({ { "a" }, { "b" } });
        table.Row({ { "c" }, { "d" } });
        table.Text("After it.");
        Settle();
    }
};

TEST_F(StatisticsTest, FullCountsOfTheEdgeCases)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Make;
        TDocStatistics Expected;
    };
    // Pages, words, sentences, without spaces, with spaces, paragraphs, lines, footnotes,
    // endnotes, pictures, tables; file size and format are the document's.
    const TCase cases[] = {
        { "empty document", [] {}, { 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0 } },
        { "two one-letter words selected",
          [this] {
              Paragraphs({ "a b cd" });
              Select(0, 0, 0, 3);
          },
          { 1, 2, 1, 2, 3, 1, 1, 0, 0, 0, 0 } },
        { "tabs, marks and line breaks are no characters",
          [this] {
              Paragraphs({ "", "w" });
              TParagraphBuilder(*doc.Par(0))
                  .Text("x")
                  .Tab()
                  .Text("y")
                  .Special(ccLineBreak)
                  .Text("z")
                  .End();
              Settle();
          },
          { 1, 4, 2, 4, 4, 2, 3, 0, 0, 0, 0 } },
        { "no-break space only with spaces, em dash in both",
          [this] {
              Paragraphs({ "" });
              TParagraphBuilder(*doc.Par(0))
                  .Text("x")
                  .Special(ccNoBreakSpace)
                  .Text("y")
                  .Special(ccEmDash)
                  .Text("z")
                  .End();
              Settle();
          },
          { 1, 3, 1, 4, 5, 1, 1, 0, 0, 0, 0 } },
        { "a 2 x 2 table is one table; its row marks are no paragraphs",
          [this] { TableBetweenParagraphs(); },
          { 1, 8, 6, 21, 23, 6, 6, 0, 0, 0, 1 } },
        { "sentences",
          [this] {
              Paragraphs({ "One two. Three? Four", "", "Five." });
          },
          { 1, 5, 4, 22, 25, 3, 3, 0, 0, 0, 0 } },
        { "a selection that ends where a paragraph starts takes nothing of it",
          [this] {
              Paragraphs({ "one", "two" });
              Select(0, 0, 1, 0);
          },
          { 1, 1, 1, 3, 3, 1, 1, 0, 0, 0, 0 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "" });
        c.Make();
        const TDocStatistics s = Count();
        const TDocStatistics& e = c.Expected;
        EXPECT_EQ(s.Pages, e.Pages);
        EXPECT_EQ(s.Words, e.Words);
        EXPECT_EQ(s.Sentences, e.Sentences);
        EXPECT_EQ(s.CharsWithoutSpaces, e.CharsWithoutSpaces);
        EXPECT_EQ(s.CharsWithSpaces, e.CharsWithSpaces);
        EXPECT_EQ(s.Paragraphs, e.Paragraphs);
        EXPECT_EQ(s.Lines, e.Lines);
        EXPECT_EQ(s.Tables, e.Tables);
    }
}

TEST_F(StatisticsTest, NotesCountByTheirKindAndAsTextOfTheBody)
{
    Paragraphs({ "Body text" });
    PlaceCaret(0, 4);
    // The two kinds each add one note, one counted as a footnote and the other as an endnote.
    InsertNote(1);
    PlaceCaret(0, 0);
    InsertNote(2);
    PlaceCaret(0, 0);
    const TDocStatistics statistics = Count();
    EXPECT_EQ(statistics.Footnotes, 1);
    EXPECT_EQ(statistics.Endnotes, 1);
    // "Body text" alone gives two words.
    EXPECT_GE(statistics.Words, 2);
}

TEST_F(StatisticsTest, AWordInTwoRangesOfASelectionCountsOnce)
{
    Paragraphs({ "alphabet soup" });
    Select(0, 0, 0, 2);
    // The ranges "al" and "abet s" both touch "alphabet", which counts once. The characters add up
    // to 2 + 6 = 8.
    doc.Selection->Insert(1, Range(0, 4, 0, 10));
    ASSERT_EQ(doc.Selection->Count(), 2);
    const TDocStatistics statistics = Count();
    EXPECT_EQ(statistics.Words, 2);
    EXPECT_EQ(statistics.CharsWithSpaces, 8);
    EXPECT_EQ(statistics.Paragraphs, 1);
    EXPECT_EQ(statistics.Lines, 1);
}

TEST_F(StatisticsTest, TheReducedModesLeaveOutWhatTheyDoNotNeed)
{
    TableBetweenParagraphs();
    PlaceCaret(0, 0);
    InsertNote(1);
    PlaceCaret(0, 0);
    const TDocStatistics full = Count();

    // Resetting pagination shows whether a mode paginates again.
    doc.ResetPagination();
    const TDocStatistics quick = Count(TStatisticsMode::Quick);
    // A quick count does without pagination.
    EXPECT_FALSE(doc.Flag(dfPaginated));
    const TDocStatistics fields = Count(TStatisticsMode::Fields);
    EXPECT_TRUE(doc.Flag(dfPaginated));

    for (const TDocStatistics* reduced : { &quick, &fields }) {
        EXPECT_EQ(reduced->Words, full.Words);
        EXPECT_EQ(reduced->CharsWithSpaces, full.CharsWithSpaces);
        EXPECT_EQ(reduced->CharsWithoutSpaces, full.CharsWithoutSpaces);
        EXPECT_EQ(reduced->Sentences, 0);
        EXPECT_EQ(reduced->Paragraphs, 0);
        EXPECT_EQ(reduced->Lines, 0);
        EXPECT_EQ(reduced->Tables, 0);
    }
    EXPECT_EQ(fields.Pages, full.Pages);
    EXPECT_EQ(fields.Footnotes, 1);
    // Only the fields mode supplies pages and footnotes.
    EXPECT_EQ(quick.Pages, 0);
    EXPECT_EQ(quick.Footnotes, 0);
}

TEST_F(StatisticsTest, ACountWithProgressShowsItOverTheParagraphs)
{
    Paragraphs({ "one", "two", "three" });
    TRecordingMainForm mainForm;
    Count(TStatisticsMode::Full, TStatisticsProgress::Shown);
    EXPECT_EQ(mainForm.ProgressText, "Preparing statistics...");
    // The progress maximum equals the number of paragraphs, 3.
    EXPECT_EQ(mainForm.ProgressMaximum, 3);
}

// --- The report -------------------------------------------------------------------

struct TShownReport
{
    std::string Text;
    std::string Caption;
    TMsgDlgType Type { mtWarning };
    TMsgDlgButtons Buttons { 0 };
    // This is the number of dialogs shown. The other fields hold the last one.
    int Count { 0 };
};

class StatisticsReportTest : public StatisticsTest
{
protected:
    StatisticsReportTest()
    {
        // The dialog runner, unlike a presenter, is handed the caption.
        SetMessageDialogRunner([this](const TMessageDlgRequest& request) {
            const TMessageDlgInfo& info = request.Info;
            report = { info.Text, info.Caption, info.DlgType, info.Buttons, report.Count + 1 };
            return std::optional<TMessageDlgOutcome>(TMessageDlgOutcome { mrOk, mbOK });
        });
        // Fixed times let Date() produce the exact dates the report is expected to show.
        doc.CreationTime = doc.ModificationTime = 46000.5;
    }
    // The lambda captures this, so the runner is removed before the fixture is destroyed.
    ~StatisticsReportTest() override { SetMessageDialogRunner(nullptr); }

    TShownReport report;

    static std::string Date(TDateTime value) { return WideToUtf8(FormatShortDateTime(value)); }
};

TEST_F(StatisticsReportTest, AnEmptyNewDocumentInPageView)
{
    doc.SetFlag(dfUntitled, true);
    doc.ViewMode = 0;
    doc.ShowStatisticsReport();
    EXPECT_EQ(report.Count, 1);
    // With page view and an untitled document, the report starts with Pages and shows no file
    // size.
    EXPECT_EQ(report.Text,
              "Pages: 1\rWords: 0\rSentences: 0\rChar. (without spaces): 0\r"
              "Char. (with spaces): 0\rParagraphs: 1\rLines: 1\rFootnotes: 0\rEndnotes: 0\r"
              "Tables: 0\rPictures: 0\r\r\rFile size: (unsaved document)\r"
              "Format: Rich Text Format\r\rCreated: " +
                  Date(doc.CreationTime));
    EXPECT_EQ(report.Caption, "Document Statistics");
    EXPECT_EQ(report.Type, mtCustom);
    EXPECT_EQ(report.Buttons, ButtonSet({ mbOK }));
    // The caption served this one message only.
    EXPECT_EQ(MessageDlgInfo().Caption, "");
}

TEST_F(StatisticsReportTest, ASavedFileWithItsDatesAndASelectionInDraftView)
{
    const std::string file = std::filesystem::temp_directory_path() / "statistics-report.rtf";
    // The file holds exactly 1234 bytes, which the report groups as "1 234".
    std::ofstream(file, std::ios::binary) << std::string(1234, 'x');
    // The guard deletes the file even when an assertion ends the test early.
    const TScopeGuard removeFile([&file] { std::remove(file.c_str()); });
    Paragraphs({ "Two words." });
    doc.FileName = file;
    doc.FormatCode = 6;
    doc.ViewMode = 1;
    doc.ModificationTime = 46001.25;
    doc.PrintTime = 46002.75;
    doc.Author = u"Ann";
    Select(0, 0, 0, 3);

    doc.ShowStatisticsReport();
    const std::string& text = report.Text;
    // The rfind at position 0 checks that the report starts with the selection's lines.
    EXPECT_EQ(text.rfind("Selected fragments: 1\rWords: 1\r", 0), 0u) << text;
    // Outside page view and with a selection, the report has no Pages line.
    EXPECT_EQ(text.find("Pages:"), std::string::npos);
    EXPECT_NE(text.find("\rFile size: 1 234 bytes\rFormat: Plain Text\r\rCreated: " +
                        Date(doc.CreationTime) + "\rModified: " + Date(doc.ModificationTime) +
                        "\rLast saved by: Ann\rLast printed: " + Date(doc.PrintTime)),
              std::string::npos)
        << text;
    EXPECT_EQ(report.Caption, "Selection Statistics");
}

TEST_F(StatisticsReportTest, ThousandsAreGroupedWithBlanksAndUnknownDatesLeftOut)
{
    Paragraphs({ "" });
    std::string words;
    for (int i = 0; i < 1234; ++i)
        words += "w ";
    Paragraphs({ words });
    // A restored safe copy is reported as an unsaved document even though it has text.
    doc.SetFlag(dfRestoredSafeCopy, true);
    // No dates known, no author: the report ends with the format.
    doc.CreationTime = doc.ModificationTime = 0;
    doc.ShowStatisticsReport();
    EXPECT_NE(report.Text.find("Words: 1 234\r"), std::string::npos) << report.Text;
    const std::string end = "File size: (unsaved document)\rFormat: Rich Text Format";
    // The min keeps substr valid if the report is shorter than the expected ending.
    EXPECT_EQ(report.Text.substr(report.Text.size() - std::min(report.Text.size(), end.size())),
              end);
}

// --- Editing time ---------------------------------------------------------------------

class EditingTimeTest : public ::testing::Test
{
protected:
    // The shared list of writing data is saved and emptied here and put back in the destructor, so
    // the records of one test don't leak into another.
    EditingTimeTest() : m_saved(GetOptions().WritingData) { GetOptions().WritingData.clear(); }
    ~EditingTimeTest() override { GetOptions().WritingData = m_saved; }

    TDoc doc;

private:
    std::vector<TWritingDataEntry> m_saved;
};

TEST_F(EditingTimeTest, CommandsCloseTogetherCountInFullLongPausesAsOneSecond)
{
    doc.AccountEditingTime(50000);
    doc.AccountEditingTime(60000); // 10 s later
    // Times are in milliseconds. The first call counts 1000. The 10-second gap is below the
    // threshold and counts in full.
    EXPECT_EQ(doc.EditingTime, 1000 + 10000);
    doc.AccountEditingTime(100000); // 40 s later
    // The 40-second gap counts as a single 1000.
    EXPECT_EQ(doc.EditingTime, 1000 + 10000 + 1000);
}

TEST_F(EditingTimeTest, StoringKeepsOneRoundedRecordPerFile)
{
    doc.FileName = "/docs/a.rtf";
    doc.EditingTime = 12499;
    doc.Keystrokes = 7;
    doc.StoreEditingTime();
    const std::vector<TWritingDataEntry>& list = GetOptions().WritingData;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].FileName, "/docs/a.rtf");
    // The 12499 ms are stored as 12 seconds, along with the keystrokes and today's day key.
    EXPECT_EQ(list[0].Values, (std::array<int32_t, 3> { 12, 7, DateToDayKey(Now()) }));

    // The same file again: the record is renewed, half seconds round up.
    doc.EditingTime = 12500;
    doc.StoreEditingTime();
    ASSERT_EQ(list.size(), 1u);
    // 12500 ms rounds up to 13, and the record for the same path is replaced, not added.
    EXPECT_EQ(list[0].Values[0], 13);

    // Paths differ by case on this system.
    doc.FileName = "/docs/A.rtf";
    doc.StoreEditingTime();
    // A path that differs only by case counts as another file.
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
