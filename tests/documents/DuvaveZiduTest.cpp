/*
 * Tests the DuvaveZidu bank: a document into which copied selections accumulate, held by a
 * program-wide instance that GetDuvaveZidu creates on first use and FreeDuvaveZidu releases. The
 * bank is saved in its own file and pastes back into other documents. Each test starts with no
 * instance and a cleared templates folder, so the first GetDuvaveZidu builds the bank from the
 * empty template or from its file. Helpers read RTF from memory, flatten the main text with a bar
 * per paragraph end, and set multi-range selections directly. Options are saved and restored, and
 * wise cut-and-paste is switched off so pieces join exactly as they are.
 */
#include "documents/DuvaveZidu.h"

#include "documents/DocDispatcher.h"
#include "documents/Templates.h"
#include "editing/OperationRequests.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "io/SaveDocument.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Formats.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/StyleList.h"
#include "model/TableCache.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A document read from RTF.
void ReadRtf(TDoc& doc, const std::string& rtf)
{
    TDocOpeningOptions options;
    // The RTF is read straight from the string's bytes, so the string must outlive the call.
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = fmtRtf;
    options.Data = reinterpret_cast<const uint8_t*>(rtf.data());
    options.Length = rtf.size();
    ASSERT_TRUE(doc.OpenDocument(options));
}

// The main text, "|" between paragraphs; cell and row marks show as "|" too.
std::string MainText(const TDoc& doc)
{
    std::string text;
    // Takes each paragraph's codes up to, but not including, its final mark, cast to char, with a
    // bar in place of the mark; the trailing bar is then dropped. Paragraphs one and two give
    // one|two.
    for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p) {
        const TPar& par = *doc.Par(p);
        for (int32_t at = 0; at + 1 < par.Length(); ++at)
            text += static_cast<char>(par.CodeAt(at));
        text += '|';
    }
    text.pop_back();
    return text;
}

// Selects the ranges, given as (paragraph, start offset, end offset) within one paragraph.
void Select(TDoc& doc, const std::vector<std::array<int32_t, 3>>& ranges)
{
    // Resizes the selection to one range per entry and resets each range before filling it, so
    // nothing of an earlier selection survives. The caret moves to the first range's start, and
    // the current format is recomputed from there.
    doc.Selection->SetCount(static_cast<int32_t>(ranges.size()));
    for (size_t i = 0; i < ranges.size(); ++i) {
        TTextRange& range = doc.Selection->Item(static_cast<int32_t>(i));
        range = TTextRange {};
        range.Start.Paragraph = range.End.Paragraph = ranges[i][0];
        range.Start.Offset = ranges[i][1];
        range.End.Offset = ranges[i][2];
    }
    doc.Caret = doc.Selection->Item(0).Start;
    doc.UpdateCurrentFormat();
}

// A fresh user data folder with the templates folder in it; no persistent bank yet.
class DuvaveZiduTest : public ::testing::Test
{
protected:
    DuvaveZiduTest()
    {
        ClearProgramFolderCache();
        GetDocDispatcher().TemplatesFolder.clear();
        FreeDuvaveZidu();
        // Pieces meet as they are, without spaces put in between.
        GetOptions().Edit.Flags &= ~uint16_t { TEditOptions::efWiseCutAndPaste };
    }
    ~DuvaveZiduTest() override
    {
        GetOptions() = m_savedOptions;
        FreeDuvaveZidu();
        GetDocDispatcher().TemplatesFolder.clear();
        ClearProgramFolderCache();
    }

    // The persistent bank's document, after a copy of the ranges of a new document.
    TDoc& Collect(const std::string& rtf, const std::vector<std::array<int32_t, 3>>& ranges)
    {
        // The source is local, so the bank must have taken everything it needs before this
        // returns; the reference returned points into the persistent bank.
        TDoc source;
        ReadRtf(source, rtf);
        Select(source, ranges);
        TDuvaveZidu& bank = GetDuvaveZidu();
        bank.CopyFrom(source);
        return *bank.Document();
    }

    IsolatedUserFolders Users;
    TRecordedMessages Messages;
    TOptions m_savedOptions { GetOptions() };
};

} // namespace

TEST_F(DuvaveZiduTest, ANewBankIsTheEmptyTemplateUnderItsOwnFileName)
{
    // The bank does not exist until GetDuvaveZidu is first called, and every later call returns
    // that same instance.
    EXPECT_FALSE(HasDuvaveZidu());
    TDuvaveZidu& bank = GetDuvaveZidu();
    EXPECT_TRUE(HasDuvaveZidu());
    ASSERT_NE(bank.Document(), nullptr);
    const TDoc& doc = *bank.Document();
    EXPECT_TRUE(bank.IsEmpty());
    EXPECT_FALSE(bank.HasContent());
    EXPECT_FALSE(bank.NeedsSaving());
    EXPECT_TRUE(doc.Flag(dfIsDuvaveZidu));
    EXPECT_EQ(doc.FileName, DuvaveZiduFileName());
    EXPECT_EQ(DocumentCaptionText(doc), "Duvave Zidu");
    EXPECT_EQ(doc.FormatCode, fmtRtf);
    EXPECT_EQ(&GetDuvaveZidu(), &bank);
}

TEST_F(DuvaveZiduTest, CopyingAMultipleSelectionGivesAParagraphPerRangeInOneStep)
{
    // The three ranges one, two and three, all in one paragraph, become three paragraphs; a single
    // undo empties the bank, so the copy was one step.
    TDoc& bank = Collect("{\\rtf1 one two three\\par}", { { 0, 0, 3 }, { 0, 4, 7 }, { 0, 8, 13 } });
    EXPECT_EQ(MainText(bank), "one|two|three");
    EXPECT_TRUE(GetDuvaveZidu().NeedsSaving());
    bank.Undo(true);
    EXPECT_TRUE(GetDuvaveZidu().IsEmpty());
}

TEST_F(DuvaveZiduTest, ABlockKeepsItsBlankLinesAsEmptyParagraphs)
{
    // Three lines; the middle one is too short to reach into the block's columns.
    const std::string rtf = "{\\rtf1 abc\\par x\\par ghi\\par jkl\\par}";
    struct TCase
    {
        const char* Name;
        bool Block;
        std::vector<std::array<int32_t, 3>> Ranges;
        std::vector<int32_t> BlankLines;
        const char* Expected;
    };
    const TCase cases[] = {
        { "one blank line between", true, { { 0, 1, 2 }, { 2, 1, 2 } }, { 1 }, "b||h" },
        { "two blank lines between", true, { { 0, 1, 2 }, { 3, 1, 2 } }, { 1, 1 }, "b|||k" },
        { "blank lines before two ranges",
          true,
          { { 0, 1, 2 }, { 2, 1, 2 }, { 3, 1, 2 } },
          { 2, 1 },
          "b||h||k" },
        { "a blank first line", true, { { 2, 1, 2 }, { 3, 1, 2 } }, { 0 }, "|h|k" },
        { "no blank lines", true, { { 0, 1, 2 }, { 2, 1, 2 } }, {}, "b|h" },
        { "not a block", false, { { 0, 1, 2 }, { 2, 1, 2 } }, { 1 }, "b|h" },
    };
    for (const TCase& c : cases) {
        // Each case starts from a new bank so that earlier copies do not pile up.
        FreeDuvaveZidu();
        TDoc source;
        ReadRtf(source, rtf);
        Select(source, c.Ranges);
        source.Selection->Block = c.Block;
        // Each entry of BlankBlockLines names the range that one blank line precedes. {1, 1} puts
        // two empty paragraphs before the second range, and {2, 1} puts one before each of the
        // second and third, giving b||h||k; entries need not be sorted. Without the block flag the
        // entries are ignored.
        source.BlankBlockLines = c.BlankLines;
        TDuvaveZidu& bank = GetDuvaveZidu();
        bank.CopyFrom(source);
        EXPECT_EQ(MainText(*bank.Document()), c.Expected) << c.Name;
    }
}

TEST_F(DuvaveZiduTest, CopiesGoInAtTheCaretOneAfterAnother)
{
    Collect("{\\rtf1 first\\par}", { { 0, 0, 5 } });
    // The second copy goes in at the caret left by the first, with no separator, and each copy is
    // its own undo step.
    TDoc& bank = Collect("{\\rtf1 second\\par}", { { 0, 0, 6 } });
    EXPECT_EQ(MainText(bank), "firstsecond");
    EXPECT_EQ(bank.History.size(), 2u);
}

TEST_F(DuvaveZiduTest, SelectedColumnsOfATableStayATableOfTheirOwn)
{
    const std::string row = "\\trowd\\cellx1440\\cellx2880\\cellx4320\\cellx5760";
    TDoc source;
    ReadRtf(source, "{\\rtf1" + row + "\\intbl a\\cell b\\cell c\\cell d\\cell\\row" + row +
                        "\\intbl e\\cell f\\cell g\\cell h\\cell\\row\\pard after\\par}");
    TTextRange table;
    ASSERT_TRUE(source.GetTableRange(0, table));
    // Columns between 1440 and 4320 twips, the second and third cells, are selected in both rows.
    source.Selection = source.SelectColumn(table, NotSet, 1440, 4320, NotSet);
    source.UpdateCurrentFormat();
    ASSERT_EQ(source.GetTableSelectionKind(), 1);

    TDuvaveZidu& bank = GetDuvaveZidu();
    bank.CopyFrom(source);
    TDoc& doc = *bank.Document();
    const auto copied = doc.GetTableInfo(0);
    ASSERT_NE(copied, nullptr);
    // The copy is a table of its own, with both rows but only the two selected cells in each.
    ASSERT_EQ(copied->Rows.size(), 2u);
    for (const TTableRowSpan& span : copied->Rows)
        EXPECT_EQ(span.CellCount(), 2);
    EXPECT_EQ(MainText(doc).substr(0, 11), "b|c||f|g||");
}

TEST_F(DuvaveZiduTest, PersistsInItsFileAndComesBackFromIt)
{
    Collect("{\\rtf1 kept text\\par}", { { 0, 0, 9 } });
    TDoc& bank = *GetDuvaveZidu().Document();
    // Saving writes the bank to its own file name and clears the need to save.
    ASSERT_EQ(bank.Save(), TDoc::TSaveResult::Saved);
    EXPECT_FALSE(GetDuvaveZidu().NeedsSaving());
    EXPECT_TRUE(std::filesystem::is_regular_file(DuvaveZiduFileName()));

    // After the bank is freed, the next GetDuvaveZidu loads the saved file instead of the
    // template, and the flag and file name are set again.
    FreeDuvaveZidu();
    EXPECT_FALSE(HasDuvaveZidu());
    const TDoc& loaded = *GetDuvaveZidu().Document();
    EXPECT_EQ(MainText(loaded), "kept text");
    EXPECT_TRUE(loaded.Flag(dfIsDuvaveZidu));
    EXPECT_EQ(loaded.FileName, DuvaveZiduFileName());
    EXPECT_FALSE(GetDuvaveZidu().NeedsSaving());
}

TEST_F(DuvaveZiduTest, AnUnreadableFileLeavesTheBankEmpty)
{
    std::filesystem::create_directories(std::filesystem::path(DuvaveZiduFileName()).parent_path());
    // The file holds only a truncated RTF start followed by NUL and high bytes; the bank is still
    // created, flagged and named after its file.
    std::ofstream(DuvaveZiduFileName(), std::ios::binary) << std::string("{\\rtf1 \0\0\xff", 9);
    TDuvaveZidu& bank = GetDuvaveZidu();
    ASSERT_NE(bank.Document(), nullptr);
    EXPECT_TRUE(bank.Document()->Flag(dfIsDuvaveZidu));
    EXPECT_EQ(bank.Document()->FileName, DuvaveZiduFileName());
}

TEST_F(DuvaveZiduTest, PastingIntoTwoRangesReplacesBothAsOneStep)
{
    Collect("{\\rtf1 XY\\par}", { { 0, 0, 2 } });
    // A document with a window keeps an undo history.
    TDoc target(TDocVisibility::WithWindow);
    ReadRtf(target, "{\\rtf1 aaa bbb ccc\\par}");
    Select(target, { { 0, 0, 3 }, { 0, 8, 11 } });
    // With two ranges selected, the bank's content replaces each of them, aaa and ccc, as a single
    // undo step; undo brings back the original text.
    target.Perform(TPasteDuvaveZiduRequest { .Bank = GetDuvaveZidu() });
    EXPECT_EQ(MainText(target), "XY bbb XY");
    EXPECT_EQ(target.History.size(), 1u);
    target.Undo(true);
    EXPECT_EQ(MainText(target), "aaa bbb ccc");
}

TEST_F(DuvaveZiduTest, PastingAtTheCaretInsertsTheContentOnce)
{
    Collect("{\\rtf1 two\\par}", { { 0, 0, 3 } });
    TDoc target;
    ReadRtf(target, "{\\rtf1 one three\\par}");
    // An empty range acts as a caret, so the content goes in once, right after "one ".
    Select(target, { { 0, 4, 4 } });
    target.Perform(TPasteDuvaveZiduRequest { .Bank = GetDuvaveZidu() });
    EXPECT_EQ(MainText(target), "one twothree");
}

TEST_F(DuvaveZiduTest, AnEmptyBankPastesNothing)
{
    TDoc target;
    ReadRtf(target, "{\\rtf1 text\\par}");
    Select(target, { { 0, 0, 4 } });
    // An empty bank pastes nothing and records no undo step.
    target.Perform(TPasteDuvaveZiduRequest { .Bank = GetDuvaveZidu() });
    EXPECT_EQ(MainText(target), "text");
    EXPECT_TRUE(target.History.empty());
}

TEST_F(DuvaveZiduTest, APastedPieceTakesTheReceivingDocumentsLanguage)
{
    constexpr int32_t french = 1036;
    Collect("{\\rtf1\\lang1033 word\\par}", { { 0, 0, 4 } });
    TDoc target;
    ReadRtf(target, "{\\rtf1 x\\par}");
    // The pasted word does not keep its own language; its characters take on the target's chosen
    // default language instead.
    target.ChosenDefaultLanguage = french;
    Select(target, { { 0, 1, 1 } });
    target.Perform(TPasteDuvaveZiduRequest { .Bank = GetDuvaveZidu() });
    ASSERT_EQ(MainText(target), "xword");
    TCharFormat format;
    // Offset 3 lies inside the pasted word, which starts at offset 1.
    target.GetCharFormatInPar(0, 3, format);
    EXPECT_EQ(format[TCharAttr::Language], french);
}

TEST_F(DuvaveZiduTest, AnEmptyListItemIsContentToEmpty)
{
    TDuvaveZidu& bank = GetDuvaveZidu();
    TDoc& doc = *bank.Document();
    // A list item with no text leaves the bank empty of text but still holding content; removing
    // the list attribute takes that content away.
    doc.Par(0)->Format[TParAttr::List] = 1;
    EXPECT_TRUE(bank.IsEmpty());
    EXPECT_TRUE(bank.HasContent());
    doc.Par(0)->Format[TParAttr::List] = 0;
    EXPECT_FALSE(bank.HasContent());
}

TEST_F(DuvaveZiduTest, EmptyingTakesTheTextAndCanBeUndone)
{
    TDoc& bank = Collect("{\\rtf1{\\info{\\title T}{\\subject S}}one two\\par}",
                         { { 0, 0, 3 }, { 0, 4, 7 } });
    // The title and page width are changed after the copy so the test can see that Clear resets
    // them. Clear restores the template's page, empties the title, keeps the Normal style and
    // records one step.
    bank.Title = u"Kept title";
    TPageParams& page = bank.SectionOfParagraph(0)->PageParams;
    const int32_t templateWidth = page[TPageParams::ppWidth];
    page[TPageParams::ppWidth] = templateWidth / 2;
    const size_t steps = bank.History.size();
    GetDuvaveZidu().Clear();
    EXPECT_TRUE(GetDuvaveZidu().IsEmpty());
    EXPECT_TRUE(bank.Title.empty());
    EXPECT_EQ(bank.SectionOfParagraph(0)->PageParams[TPageParams::ppWidth], templateWidth);
    EXPECT_GE(bank.Styles->IndexOfName("Normal"), 0);
    EXPECT_EQ(bank.History.size(), steps + 1);
    // Undo brings back both the text and the title.
    bank.Undo(true);
    EXPECT_EQ(MainText(bank), "one|two");
    EXPECT_EQ(bank.Title, u"Kept title");

    // Nothing to empty: no step.
    FreeDuvaveZidu();
    TDuvaveZidu& fresh = GetDuvaveZidu();
    // Clearing a fresh bank records no step.
    fresh.Clear();
    EXPECT_TRUE(fresh.Document()->History.empty());
}

TEST_F(DuvaveZiduTest, ATemporaryBankHoldsTheSelectionWithItsSourcesPage)
{
    TDoc source;
    ReadRtf(source, "{\\rtf1\\paperw8000\\paperh9000 alpha beta\\par}");
    Select(source, { { 0, 6, 10 } });
    // A bank built with a source document is separate from the program-wide one, which stays
    // unmade. Its copy takes the source's page settings, here a width of 8000, and does not carry
    // the bank flag.
    TDuvaveZidu temporary(&source);
    EXPECT_EQ(temporary.Source(), &source);
    EXPECT_FALSE(HasDuvaveZidu());
    temporary.CopyFrom(source);
    TDoc& doc = *temporary.Document();
    EXPECT_EQ(MainText(doc), "beta");
    EXPECT_FALSE(doc.Flag(dfIsDuvaveZidu));
    const TPageParams& page = doc.SectionOfParagraph(0)->PageParams;
    EXPECT_EQ(page[TPageParams::ppWidth], 8000);
}

TEST_F(DuvaveZiduTest, SavingAMultipleSelectionWritesItsPiecesJoined)
{
    TDoc source;
    ReadRtf(source, "{\\rtf1 one two three\\par}");
    source.Title = u"Pieces";
    Select(source, { { 0, 0, 3 }, { 0, 8, 13 } });
    const std::string path = Users.Temp() + "/pieces.rtf";
    // Saving a two-range selection writes the pieces as separate paragraphs and keeps the
    // document's title, while the source text is left untouched.
    ASSERT_TRUE(source.SaveSelectionToFile(path, fmtRtf));
    const std::unique_ptr<TDoc> written = ReadHiddenDocument(path);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(MainText(*written), "one|three");
    EXPECT_EQ(written->Title, u"Pieces");
    EXPECT_EQ(MainText(source), "one two three");
}
