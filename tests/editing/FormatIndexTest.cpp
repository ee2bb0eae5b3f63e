/*
 * Tests the format index that the document builds over a fragment. The index is a set of tables of
 * entries, each entry pairing an attribute type and value with the ranges it covers, for character
 * attributes, paragraph attributes and special characters, together with the fields and tables met
 * on the way. The fixture fixes the reveal options and puts the user's flags back afterwards. The
 * helpers print ranges as "paragraph:offset" pairs so that whole entries compare as strings. The
 * last tests cover the similar-formatting search, which selects every place formatted like the
 * selection, reports what it found as a message and leaves the index empty.
 */
#include "editing/FormatIndex.h"

#include "EditingTestSupport.h"
#include "model/DocObject.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "support/RecordedMessages.h"

#include <string>
#include <vector>

namespace {

// Entry types are plain ints, so the attributes are converted once for comparison.
constexpr int Bold = static_cast<int>(TCharAttr::Bold);
constexpr int Italic = static_cast<int>(TCharAttr::Italic);
constexpr int LeftIndent = static_cast<int>(TParAttr::LeftIndent);

class FormatIndexTest : public EditingTest
{
protected:
    // The Internal flags are saved before SetRevealOptions changes them, and the destructor writes
    // them back so that one test's reveal choice does not carry into the next. A Normal style is
    // added only when the style list is empty.
    FormatIndexTest() : m_savedInternalFlags(GetOptions().Internal.Flags)
    {
        if (doc.Styles->Count() == 0)
            GetStyleManager().EnsureNormalStyle(*doc.Styles);
        SetRevealOptions(true, false);
    }
    ~FormatIndexTest() override { GetOptions().Internal.Flags = m_savedInternalFlags; }

    static void SetRevealOptions(bool forDoc, bool direct)
    {
        uint32_t& flags = GetOptions().Internal.Flags;
        // Both reveal bits are cleared first, so each call sets exactly the pair it is given
        // instead of adding to earlier settings.
        flags &= ~(TInternalOptions::ifRevealForDoc | TInternalOptions::ifRevealDirect);
        if (forDoc)
            flags |= TInternalOptions::ifRevealForDoc;
        if (direct)
            flags |= TInternalOptions::ifRevealDirect;
    }

    void BuildForBody()
    {
        TPooledFragment body(NewFragment());
        doc.GetBodyRanges(*body);
        doc.BuildFormatIndex(*body);
    }

    void BuildForSelection() { doc.BuildFormatIndex(*doc.Selection); }

    static std::string Describe(const TTextPosition& position)
    {
        return std::to_string(position.Paragraph) + ":" + std::to_string(position.Offset);
    }

    static std::string Describe(const TCompoundFragment& set)
    {
        std::string text;
        for (int32_t i = 0; i < set.Count(); ++i) {
            text +=
                (i > 0 ? " " : "") + Describe(set.Item(i).Start) + "-" + Describe(set.Item(i).End);
        }
        return text;
    }

    // The ranges of every entry of the table with the type and value, entries separated
    // by " | "; empty when there is none.
    std::string Entries(int table, int32_t type, int32_t value)
    {
        // Types, Values and Ranges are parallel, so the same i picks out each part of one entry.
        // Ranges within an entry are joined by spaces.
        const TRevealedFormatting& entries = doc.FormatIndex[table];
        std::string text;
        for (int32_t i = 0; i < entries.Count(); ++i) {
            const size_t at = static_cast<size_t>(i);
            if (entries.Types[at] != type || entries.Values[at] != value)
                continue;
            text += (text.empty() ? "" : " | ") + Describe(*entries.Ranges[at]);
        }
        return text;
    }

    // The ranges of all entries of the type, whatever their values.
    std::string EntriesOfType(int table, int32_t type)
    {
        const TRevealedFormatting& entries = doc.FormatIndex[table];
        std::string text;
        for (int32_t i = 0; i < entries.Count(); ++i) {
            if (entries.Types[static_cast<size_t>(i)] == type)
                text +=
                    (text.empty() ? "" : " | ") + Describe(*entries.Ranges[static_cast<size_t>(i)]);
        }
        return text;
    }

    TRecordedMessages messages;

private:
    uint32_t m_savedInternalFlags;
};

// "aa bb cc dd|ee ff": "bb", "dd" and "ee" bold, "dd" running on into the next paragraph.
void WriteBoldPlaces(TDoc& doc)
{
    // Paragraph 0 offsets: "aa " is 0-2, "bb" is 3-4, " cc " is 5-8 and "dd" is 9-10. The mark at
    // 11 is still bold.
    TParagraphBuilder(*doc.Par(0))
        .Text("aa ")
        .Attr(TCharAttr::Bold, 1)
        .Text("bb")
        .Attr(TCharAttr::Bold, 0)
        .Text(" cc ")
        .Attr(TCharAttr::Bold, 1)
        .Text("dd")
        .End();
    TTableBuilder(doc).Text("");
    TParagraphBuilder(*doc.Par(1))
        .Attr(TCharAttr::Bold, 1)
        .Text("ee")
        .Attr(TCharAttr::Bold, 0)
        .Text(" ff")
        .End();
}

TEST_F(FormatIndexTest, RunsOfOneValueShareAnEntryAndContinueOverParagraphEnds)
{
    WriteBoldPlaces(doc);
    Settle();
    BuildForBody();

    // The run of "dd" takes the paragraph mark along and goes on in "ee".
    EXPECT_EQ(Entries(fiCharAttributes, Bold, 1), "0:3-0:5 0:9-1:2");
    // Paragraph 1 is "ee ff" plus its mark, six positions, so its plain run ends at 1:6.
    EXPECT_EQ(Entries(fiCharAttributes, Bold, 0), "0:0-0:3 0:5-0:9 1:2-1:6");
    // One font everywhere: one entry, one range.
    EXPECT_EQ(Entries(fiCharAttributes, static_cast<int>(TCharAttr::Font),
                      IndexedFont(DefaultCharFormat()[TCharAttr::Font])),
              "0:0-1:6");
    EXPECT_EQ(EntriesOfType(fiCharAttributes, static_cast<int>(TCharAttr::CharStyle)), "");
    EXPECT_EQ(Entries(fiParAttributes, static_cast<int>(TParAttr::Alignment), 0), "0:0-1:6");
}

TEST_F(FormatIndexTest, PartOfAParagraphIndexesOnlyThatPart)
{
    WriteBoldPlaces(doc);
    Settle();
    Select(0, 4, 0, 10); // "b cc d"
    BuildForSelection();

    // Runs are clipped at the selection's edges: 0:3-0:5 becomes 0:4-0:5, and the run from 0:9
    // stops at 0:10.
    EXPECT_EQ(Entries(fiCharAttributes, Bold, 1), "0:4-0:5 0:9-0:10");
    EXPECT_EQ(Entries(fiCharAttributes, Bold, 0), "0:5-0:9");
    EXPECT_EQ(Entries(fiParAttributes, static_cast<int>(TParAttr::Alignment), 0), "0:4-0:10");
}

TEST_F(FormatIndexTest, ABuildForTheSetIndexedLastKeepsTheIndex)
{
    WriteBoldPlaces(doc);
    Settle();
    Select(0, 0, 0, 5);
    BuildForSelection();
    // A mark the build would not make: it stays only while no build runs.
    doc.FormatIndex[fiSpecialChars].Add(99, 99);

    TPooledFragment copy(NewFragment());
    copy->Assign(*doc.Selection);
    // A copy with the same ranges counts as the set indexed last, so the planted entry survives.
    doc.BuildFormatIndex(*copy);
    EXPECT_EQ(Entries(fiSpecialChars, 99, 99), "0:0-0:0");

    // One more character makes a different set. The index is built again from scratch, the planted
    // entry is gone, and the plain run now ends at 0:6.
    Select(0, 0, 0, 6);
    BuildForSelection();
    EXPECT_EQ(Entries(fiSpecialChars, 99, 99), "");
    EXPECT_EQ(Entries(fiCharAttributes, Bold, 0), "0:0-0:3 0:5-0:6");
}

TEST_F(FormatIndexTest, EveryOperationUndoAndRedoMakesTheNextBuildIndexAfresh)
{
    Paragraphs({ "plain words" });
    Select(0, 0, 0, 5);
    BuildForSelection();
    ASSERT_EQ(Entries(fiCharAttributes, Italic, 0), "0:0-0:5");

    TCharFormat italic = UnsetCharFormat();
    italic[TCharAttr::Italic] = 1;
    doc.Perform(TFormatFontRequest { .Fragment = doc.Selection.get(), .Format = italic });
    ASSERT_EQ(Describe(*doc.Selection), "0:0-0:5");
    // The request resets the indexed fragment to a caret, so the build that follows cannot reuse
    // the old index, which still shows no italic.
    EXPECT_TRUE(IsCaretOnly(*doc.IndexedFragment));
    BuildForSelection();
    EXPECT_EQ(Entries(fiCharAttributes, Italic, 1), "0:0-0:5");
    EXPECT_EQ(Entries(fiCharAttributes, Italic, 0), "");

    doc.Undo(true);
    Select(0, 0, 0, 5);
    BuildForSelection();
    EXPECT_EQ(Entries(fiCharAttributes, Italic, 0), "0:0-0:5");

    doc.Redo();
    Select(0, 0, 0, 5);
    BuildForSelection();
    EXPECT_EQ(Entries(fiCharAttributes, Italic, 1), "0:0-0:5");

    doc.Undo(false);
    Select(0, 0, 0, 5);
    BuildForSelection();
    EXPECT_EQ(Entries(fiCharAttributes, Italic, 0), "0:0-0:5");
}

TEST_F(FormatIndexTest, SpecialCharactersAreOnePositionEntriesNeverMerged)
{
    const int32_t picture = doc.ObjectTable.Add(std::make_unique<TDocObject>(&doc));
    auto ruleObject = std::make_unique<TDocObject>(&doc);
    ruleObject->Format.SetProp(spWidthHR, 1440);
    const int32_t rule = doc.ObjectTable.Add(std::move(ruleObject));
    const int32_t missing = rule + 100;
    TParagraphBuilder builder(*doc.Par(0));
    // Offsets: "a" is 0, tabs are 1 and 2, "b" is 3, a tab is 4, the eleven codes are 5-15, the
    // Unicode character is 16, "c" is 17, the three objects are 18-20 and the mark is 21.
    builder.Text("a").Tab().Tab().Text("b").Tab();
    const std::vector<uint8_t> indexed { ccColumnBreak,  ccLineBreak,      ccPageBreak,
                                         ccNoBreakSpace, ccNoBreakHyphen,  ccEmDash,
                                         ccEnDash,       ccOptionalHyphen, ccEnSpace,
                                         ccEmSpace,      ccQuarterEmSpace };
    for (uint8_t code : indexed)
        builder.Special(code);
    builder.Tag(tkUnicodeChar, 0x263A).Text("c");
    builder.Tag(tkPicture, picture).Tag(tkOleObject, rule).Tag(tkPicture, missing).End();
    Settle();
    BuildForBody();

    // All tabs share one entry but keep one range each, so the neighbouring tabs at 1 and 2 are
    // not joined into 1-3.
    EXPECT_EQ(Entries(fiSpecialChars, ccTab, ccTab), "0:1-0:2 0:2-0:3 0:4-0:5");
    int32_t offset = 5;
    for (uint8_t code : indexed) {
        EXPECT_EQ(Entries(fiSpecialChars, code, code),
                  "0:" + std::to_string(offset) + "-0:" + std::to_string(offset + 1))
            << int(code);
        ++offset;
    }
    // After the Unicode character and "c": objects, a rule apart; an object that is not
    // there is taken for a picture.
    EXPECT_EQ(Entries(fiSpecialChars, ccPicture, ccPicture), "0:18-0:19 0:20-0:21");
    // The OLE object given a horizontal-rule width is indexed as a rule, apart from the pictures.
    EXPECT_EQ(Entries(fiSpecialChars, HorizontalRuleCode, HorizontalRuleCode), "0:19-0:20");
    // The Unicode character, the paragraph mark and the text are no special characters.
    EXPECT_EQ(doc.FormatIndex[fiSpecialChars].Count(), static_cast<int32_t>(indexed.size()) + 3);
    // They all take positions in the character runs, which the tags do not cut.
    EXPECT_EQ(Entries(fiCharAttributes, Bold, 0), "0:0-0:22");
}

TEST_F(FormatIndexTest, FieldMarkersInsideARunDoNotCutIt)
{
    TField* field = NewTestField(doc, fkField, ftPage, u"PAGE");
    // Positions: "x" is 0, "ab" is 1-2, "cd" is 3-4, "ef" is 5-6 and "y" is 7. The field tags take
    // no position, so the bold run is exactly 0:1-0:7.
    TParagraphBuilder(*doc.Par(0))
        .Text("x")
        .Attr(TCharAttr::Bold, 1)
        .Text("ab")
        .Tag(tkFieldStart, field->Id)
        .Text("cd")
        .Tag(tkFieldEnd, field->Id)
        .Text("ef")
        .Attr(TCharAttr::Bold, 0)
        .Text("y")
        .End();
    Settle();
    // With the field list marked dirty, the build gathers the field it meets into IndexedFields.
    doc.SetFlag(dfFieldListDirty, true);
    BuildForBody();

    EXPECT_EQ(Entries(fiCharAttributes, Bold, 1), "0:1-0:7");
    EXPECT_EQ(doc.IndexedFields, std::vector<TField*> { field });
}

TEST_F(FormatIndexTest, ALeftIndentEntryHoldsParagraphsOfOneFirstLineIndent)
{
    Paragraphs({ "one", "two", "three" });
    for (int32_t p = 0; p < 3; ++p)
        doc.Par(p)->Format[TParAttr::LeftIndent] = 720;
    doc.Par(1)->Format[TParAttr::FirstIndent] = 360;
    BuildForBody();

    // Paragraphs 0 and 2 share one entry, and paragraph 1, with its 360 first-line indent, gets a
    // second entry of the same value. Each range runs through the mark, so "one" gives 0:0-0:4.
    EXPECT_EQ(Entries(fiParAttributes, LeftIndent, 720), "0:0-0:4 2:0-2:6 | 1:0-1:4");
    // The first-line indent has no entry of its own.
    EXPECT_EQ(EntriesOfType(fiParAttributes, static_cast<int>(TParAttr::FirstIndent)), "");
}

TEST_F(FormatIndexTest, DirectFormattingLeavesOutWhatTheStyleGives)
{
    const int32_t quote = [&] {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = style->DisplayName = "Quote";
        style->BasedOn = 0;
        style->ParDiffs[TParAttr::LeftIndent] = 360;
        style->CharDiffs[TCharAttr::Italic] = 1;
        return doc.Styles->Add(std::move(style));
    }();
    Paragraphs({ "styled", "moved", "plain" });
    for (int32_t p : { 0, 1 }) {
        doc.Par(p)->Format[TParAttr::Style] = quote;
        doc.Par(p)->Format[TParAttr::LeftIndent] = 360;
    }
    // Paragraph 1 moves to 720, away from its style's 360, which makes its indent the only direct
    // one.
    doc.Par(1)->Format[TParAttr::LeftIndent] = 720;
    TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Italic, 1).Text("styled").End();
    TParagraphBuilder(*doc.Par(1)).Attr(TCharAttr::Italic, 1).Text("moved").End();
    TParagraphBuilder(*doc.Par(2)).Attr(TCharAttr::Italic, 1).Text("plain").End();
    // Direct reveal is on, so only formatting that differs from what the style gives is indexed.
    SetRevealOptions(true, true);
    BuildForBody();

    // Only the paragraph indented apart from its style has an indent entry.
    EXPECT_EQ(EntriesOfType(fiParAttributes, LeftIndent), "1:0-1:6");
    // The style's italic is no direct formatting; italic text of a plain style is.
    EXPECT_EQ(EntriesOfType(fiCharAttributes, Italic), "2:0-2:6");
    // Each paragraph names its style, and runs of one style stay together.
    EXPECT_EQ(Entries(fiParAttributes, static_cast<int>(TParAttr::Style), quote), "0:0-1:6");
}

TEST_F(FormatIndexTest, TablesAreIndexedWithTheirRowEndsAndCoveredCellsLeftOut)
{
    Paragraphs({ "x" });
    TTableBuilder table(doc);
    table.Row({ { "a" }, { "b" } });
    // The paragraphs are 0 "x", 1 "a", 2 "b", 3 the first row's mark, 4 "c", 5 "d", 6 the second
    // row's mark and 7 "y".
    TTableRow& second = table.Row({ { "c" }, { "d" } });
    table.Text("y");
    // This cell continues the merge that cell 1 of the first row starts, so "d" becomes a covered
    // cell.
    second.Cells[1].MergeContinuation = 1;
    TTableRow& first = *doc.GetTableRow(1);
    first.Cells[1].MergeStart = 1;
    Settle();
    BuildForBody();

    // The covered cell "d" (paragraph 5) is no part of the text, so the run stops before
    // it; the first row's end joins the run that reaches it.
    EXPECT_EQ(Entries(fiCharAttributes, Bold, 0), "0:0-4:2 7:0-7:2");
    // The indexed tables span from the first cell's paragraph to the second row's mark.
    EXPECT_EQ(Describe(*doc.IndexedTables), "1:0-6:1");
}

class SimilarFormattingTest : public FormatIndexTest
{
protected:
    std::vector<std::string>& Messages() { return TRecordedMessages::Texts(); }
};

TEST_F(SimilarFormattingTest, SelectsEveryPlaceOfTheFontFormattingAndThenHasNoMoreToFind)
{
    WriteBoldPlaces(doc);
    Settle();
    Select(0, 3, 0, 5); // "bb"

    // Searching by font from "bb" finds both bold places. The caret goes to the start of the first
    // one, and the index is emptied afterwards.
    doc.FindSimilarFormatting(true, false);
    EXPECT_EQ(Describe(*doc.Selection), "0:3-0:5 0:9-1:2");
    EXPECT_EQ(Describe(doc.Caret), "0:3");
    EXPECT_EQ(Messages(), std::vector<std::string> { "2 similarly formatted fragment(s) found." });
    EXPECT_TRUE(IsCaretOnly(*doc.IndexedFragment));
    EXPECT_EQ(doc.FormatIndex[fiCharAttributes].Count(), 0);

    // The selection already holds every bold place, so a second search finds nothing new and
    // leaves it as it was.
    doc.FindSimilarFormatting(true, false);
    EXPECT_EQ(Describe(*doc.Selection), "0:3-0:5 0:9-1:2");
    EXPECT_EQ(Messages().back(),
              "The document contains no fragments formatted similarly to the current selection.");
}

TEST_F(SimilarFormattingTest, ParagraphSearchIgnoresStyleListAndFirstLineIndentOnTheirOwn)
{
    const int32_t styled = [&] {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = style->DisplayName = "Other";
        style->BasedOn = 0;
        return doc.Styles->Add(std::move(style));
    }();
    Paragraphs({ "base", "first line", "styled", "listed", "right" });
    for (int32_t p = 0; p < 5; ++p)
        doc.Par(p)->Format[TParAttr::LeftIndent] = 720;
    doc.Par(1)->Format[TParAttr::FirstIndent] = 360;
    doc.Par(2)->Format[TParAttr::Style] = styled;
    doc.Par(3)->Format[TParAttr::ListLevel] = 2;
    doc.Par(4)->Format[TParAttr::Alignment] = 2;
    PlaceCaret(0, 1);
    // Starting from forDoc off and direct on lets the check below see that these exact bits come
    // back after the search.
    SetRevealOptions(false, true);

    // Paragraphs 2 and 3 differ only in style and list level, which do not stop a match on their
    // own, and being next to each other they form one range. Paragraph 4 differs in alignment.
    doc.FindSimilarFormatting(false, true);
    // Paragraph 1 shares the left indent but not with this first-line indent.
    EXPECT_EQ(Describe(*doc.Selection), "0:0-0:5 2:0-3:7");
    EXPECT_EQ(Messages(), std::vector<std::string> { "2 similarly formatted fragment(s) found." });
    // The reveal options are the user's again.
    EXPECT_EQ(GetOptions().Internal.Flags &
                  (TInternalOptions::ifRevealForDoc | TInternalOptions::ifRevealDirect),
              TInternalOptions::ifRevealDirect);
}

TEST_F(SimilarFormattingTest, FindsNothingWhereNoOtherTextLooksAlike)
{
    struct TCase
    {
        const char* Name;
        bool ByFont;
        bool ByParagraph;
        bool Select;
    };
    const TCase cases[] = {
        // The caret's whole paragraph is all that has its paragraph formatting.
        { "paragraph at caret", false, true, false },
        // "cc" looks like "aa " but is centred.
        { "font and paragraph", true, true, true },
    };
    for (const TCase& c : cases) {
        Paragraphs({ "aa bb", "cc" });
        TParagraphBuilder(*doc.Par(0)).Text("aa ").Attr(TCharAttr::Bold, 1).Text("bb").End();
        doc.Par(1)->Format[TParAttr::Alignment] = 1;
        Settle();
        if (c.Select)
            Select(0, 0, 0, 3);
        // Cleared each round so that the check sees only this case's message.
        TRecordedMessages::Clear();
        const std::string before = Describe(*doc.Selection);

        doc.FindSimilarFormatting(c.ByFont, c.ByParagraph);
        EXPECT_EQ(Messages(), std::vector<std::string> { "The document contains no fragments "
                                                         "formatted similarly to the current "
                                                         "selection." })
            << c.Name;
        EXPECT_EQ(Describe(*doc.Selection), before) << c.Name;
    }
}

} // namespace
