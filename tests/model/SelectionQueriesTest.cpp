/*
 * Exercises TDoc's selection and range queries on small documents assembled from stories. Stories
 * (main text, footnotes, endnotes, headers) are consecutive runs of paragraphs, placed by
 * StoryFirst and StoryCounts. Fixtures add paragraphs and fields, then ask for body and story
 * ranges, word and control-code tests, object lookup and collection, heading detection, field and
 * note end-mark checks and table-row queries. Fields and objects are located through the
 * document's tables and the tags in paragraph streams.
 */
#include "SelectionFixtures.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Appends a paragraph of the text to a story.
int32_t AddQueryParagraph(TDoc& doc, int32_t story, const std::string& text)
{
    TPar* par = NewParagraph(&doc);
    par->Format = DefaultParFormat();
    TParagraphBuilder(*par).Text(text).End();
    // The new paragraph goes after the story's last paragraph, so every later story shifts down by
    // one index.
    const int32_t index = doc.StoryFirst(story) + doc.StoryCounts[static_cast<size_t>(story)];
    doc.Paragraphs.insert(doc.Paragraphs.begin() + index, par);
    ++doc.StoryCounts[static_cast<size_t>(story)];
    ++doc.ChangeCounter;
    return index;
}

TField& AddField(TDoc& doc, uint8_t kind, const std::string& range)
{
    auto field = std::make_unique<TField>();
    field->Kind = kind;
    field->Range = ParseRange(range);
    // The reference is taken before ownership moves into FieldTable; the object stays where it is
    // because only the unique_ptr moves.
    TField& added = *field;
    doc.FieldTable.Add(std::move(field));
    return added;
}

// --- Story ranges ----------------------------------------------------------------------

// Main text "main 0" (paragraph 0), "main 1"; then as many footnote, endnote and header
// paragraphs as a test adds.
class StoryRanges : public testing::Test
{
protected:
    StoryRanges()
    {
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("main 0").End();
        AddQueryParagraph(doc, siMainText, "main 1");
    }

    std::string BodyRanges(const std::string& before)
    {
        TPooledFragment set(NewFragment());
        SetRanges(*set, before);
        doc.GetBodyRanges(*set);
        return FragmentText(*set);
    }

    TDoc doc;
};

TEST_F(StoryRanges, BodyRangesSkipEmptyNoteStories)
{
    AddQueryParagraph(doc, siHeadersFooters, "header");
    // The header story is left out of the body. "main 1" has six characters, so the end offset 7
    // includes its paragraph mark, and the whole range extends to the header.
    EXPECT_EQ(BodyRanges("0:0-0:0"), "0:0-1:7");
    EXPECT_EQ(RangeText(doc.GetBodyRange()), "0:0-1:7");
    EXPECT_EQ(RangeText(doc.GetWholeRange()), "0:0-2:7");

    AddQueryParagraph(doc, siEndnotes, "end");
    // Empty note stories add nothing. A footnote added later lands before the endnotes and pushes
    // the endnote from paragraph 2 to paragraph 3.
    EXPECT_EQ(BodyRanges("0:0-0:0"), "0:0-1:7 2:0-2:4");
    AddQueryParagraph(doc, siFootnotes, "foot");
    EXPECT_EQ(BodyRanges("0:0-0:0"), "0:0-1:7 2:0-2:5 3:0-3:4");
    // A set that holds something keeps it and gets the stories after it.
    EXPECT_EQ(BodyRanges("1:2-1:3"), "1:2-1:3 0:0-1:7 2:0-2:5 3:0-3:4");
    EXPECT_EQ(RangeText(doc.GetMainTextRange()), "0:0-1:7");
    EXPECT_EQ(RangeText(doc.GetBodyRange()), "0:0-3:4");
}

TEST_F(StoryRanges, CaretMovesWithinItsStoryOrAcrossNotesWithFlag40)
{
    AddQueryParagraph(doc, siFootnotes, "foot 1");
    AddQueryParagraph(doc, siFootnotes, "foot 2");
    AddQueryParagraph(doc, siEndnotes, "end");
    doc.Caret = Pos(3, 1);
    // The caret in paragraph 3 lies in the footnote story (2 to 3). With dfAcrossNotes the caret
    // may move from the main text through the endnotes.
    EXPECT_EQ(RangeText(doc.GetStoryRange()), "2:0-3:7");
    EXPECT_EQ(RangeText(doc.GetCaretMoveRange()), "2:0-3:7");
    doc.SetFlag(dfAcrossNotes, true);
    EXPECT_EQ(RangeText(doc.GetCaretMoveRange()), "0:0-4:4");

    doc.SelectStory();
    EXPECT_EQ(FragmentText(*doc.Selection), "2:0-3:7");
}

TEST_F(StoryRanges, AnEditedHeaderOrFooterBoundsEverything)
{
    AddQueryParagraph(doc, siFootnotes, "foot");
    ASSERT_EQ(AddQueryParagraph(doc, siHeadersFooters, "header"), 3);
    TField& container = AddField(doc, fkHeaderFooter, "3:0-3:7");
    doc.EditedHeaderFooter = &container;
    // While a header or footer field is being edited, story and body ranges shrink to that field.
    // Ranges already in the set are kept, and the field's range replaces the body stories.
    EXPECT_EQ(RangeText(doc.GetStoryRange()), "3:0-3:7");
    EXPECT_EQ(RangeText(doc.GetBodyRange()), "3:0-3:7");
    EXPECT_EQ(BodyRanges("0:0-0:2 1:0-1:1"), "0:0-0:2 3:0-3:7");
}

// --- Text queries ----------------------------------------------------------------------

// Paragraph 0 "one two, three"; 1 "x" picture "y" rule "z"; 2 "a" tab "b".
class TextQueries : public testing::Test
{
protected:
    // Paragraph 1 places a picture tag at offset 1 and a rule tag at offset 3; the flags on that
    // paragraph mark that it holds objects.
    TextQueries()
    {
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("one two, three").End();

        auto picture = std::make_unique<TDocObject>(&doc);
        pictureObject = picture.get();
        const int32_t pictureId = doc.ObjectTable.Add(std::move(picture));
        auto rule = std::make_unique<TDocObject>(&doc);
        rule->Format.SetProp(spWidthHR, 1440);
        ruleObject = rule.get();
        const int32_t ruleId = doc.ObjectTable.Add(std::move(rule));
        const int32_t objects = AddQueryParagraph(doc, siMainText, "");
        TParagraphBuilder(*doc.Par(objects))
            .Text("x")
            .Tag(tkPicture, pictureId)
            .Text("y")
            .Tag(tkOleObject, ruleId)
            .Text("z")
            .End();
        doc.Par(objects)->Flags |= TPar::pfHasObject | TPar::pfHasHorzRule;

        const int32_t tab = AddQueryParagraph(doc, siMainText, "");
        TParagraphBuilder(*doc.Par(tab)).Text("a").Tab().Text("b").End();
    }

    TDoc doc;
    TDocObject* pictureObject { nullptr };
    TDocObject* ruleObject { nullptr };
};

TEST_F(TextQueries, WholeWordsNeedSeparatorsAtInnerEnds)
{
    struct TCase
    {
        const char* Range;
        bool Whole;
    };
    // "one two, three": a whole-word range starts and ends at word boundaries. 0:8 is the blank
    // after the comma, and 0:1 and 0:2 fall inside "one". An empty range is never whole words.
    const TCase cases[] = {
        { "0:0-0:3", true },  { "0:1-0:3", false }, { "0:4-0:7", true },
        { "0:4-0:6", false }, { "0:9-0:15", true }, { "0:3-0:3", false },
        { "0:2-1:1", false }, { "0:8-1:1", true }, // across paragraphs
        { "1:1-1:2", false },                      // a picture is no word
        { "1:0-1:2", true },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(doc.IsWholeWordsRange(ParseRange(c.Range)), c.Whole) << c.Range;

    TPooledFragment set(NewFragment());
    SetRanges(*set, "0:0-0:3 0:4-0:7");
    EXPECT_TRUE(doc.IsWholeWordsSelection(*set));
    SetRanges(*set, "0:0-0:3 0:4-0:6");
    EXPECT_FALSE(doc.IsWholeWordsSelection(*set));
}

TEST_F(TextQueries, ControlCodesIncludeMarksAndTabs)
{
    // Offsets 0 to 13 are text and the paragraph mark sits at 14. In paragraph 2 the tab is at
    // offset 1.
    EXPECT_FALSE(doc.RangeHasControlCodes(ParseRange("0:0-0:14")));
    EXPECT_TRUE(doc.RangeHasControlCodes(ParseRange("0:10-0:15")));
    EXPECT_TRUE(doc.RangeHasControlCodes(ParseRange("0:10-1:0")));
    EXPECT_FALSE(doc.RangeHasControlCodes(ParseRange("2:0-2:1")));
    EXPECT_TRUE(doc.RangeHasControlCodes(ParseRange("2:0-2:2")));
}

TEST_F(TextQueries, ObjectsAreFoundByTheirTags)
{
    EXPECT_EQ(doc.GetObjectAt(Pos(1, 1)), pictureObject);
    EXPECT_EQ(doc.GetObjectAt(Pos(1, 3)), ruleObject);
    // y at offset 2 is text, and offset 99 is past the paragraph, so both give nullptr.
    // IsObjectRange requires exactly one object tag.
    EXPECT_EQ(doc.GetObjectAt(Pos(1, 2)), nullptr);
    EXPECT_EQ(doc.GetObjectAt(Pos(1, 99)), nullptr);
    EXPECT_TRUE(doc.IsObjectRange(ParseRange("1:1-1:2")));
    EXPECT_FALSE(doc.IsObjectRange(ParseRange("1:1-1:3")));
    EXPECT_FALSE(doc.IsObjectRange(ParseRange("1:0-1:1")));

    SetRanges(*doc.Selection, "1:3-1:4");
    EXPECT_TRUE(doc.IsObjectSelected());
    // A second range makes the selection more than one object.
    SetRanges(*doc.Selection, "1:3-1:4 0:0-0:1");
    EXPECT_FALSE(doc.IsObjectSelected());
}

TEST_F(TextQueries, SelectedObjectsAreCollectedByKind)
{
    struct TCase
    {
        int32_t Kinds;
        std::vector<TDocObject*> Objects;
        const char* Ranges;
    };
    const std::vector<TCase> cases = {
        { TDoc::coPictures, { pictureObject }, "1:1-1:2" },
        { TDoc::coHorzRules, { ruleObject }, "1:3-1:4" },
        { TDoc::coPictures | TDoc::coHorzRules, { pictureObject, ruleObject }, "1:1-1:2 1:3-1:4" },
    };
    // The selection covers both objects. Each call fills the list and the set with the objects
    // whose kinds are in the mask and returns how many were found.
    SetRanges(*doc.Selection, "0:2-1:5");
    for (const TCase& c : cases) {
        std::vector<TDocObject*> list;
        TPooledFragment set(NewFragment());
        EXPECT_EQ(doc.CollectSelectionObjects(list, *set, c.Kinds),
                  static_cast<int32_t>(c.Objects.size()));
        EXPECT_EQ(list, c.Objects);
        EXPECT_EQ(FragmentText(*set), c.Ranges);
    }
    EXPECT_EQ(pictureObject->ParagraphIndex, 1);

    doc.Selection->Clear();
    std::vector<TDocObject*> list;
    TPooledFragment set(NewFragment());
    // An empty selection collects nothing.
    EXPECT_EQ(doc.CollectSelectionObjects(list, *set, TDoc::coPictures), 0);
}

TEST_F(TextQueries, SelectionShapes)
{
    doc.Caret = Pos(2, 1);
    // A caret is not a single selection; copying it gives one empty range at its paragraph's
    // start.
    EXPECT_FALSE(doc.HasSingleSelection());
    EXPECT_EQ(doc.GetSelectionStartPar(), 2);
    EXPECT_EQ(FragmentText(*doc.CopySelection()), "2:0-2:0");

    SetRanges(*doc.Selection, "0:4-0:7 0:7-0:9");
    EXPECT_FALSE(doc.HasSingleSelection());
    // Two ranges that meet at 0:7 form one continuous range, though they are two items.
    // Containment includes the start and excludes the end.
    EXPECT_TRUE(doc.IsSingleRangeSelection());
    EXPECT_EQ(doc.GetSelectionStartPar(), 0);
    EXPECT_EQ(FragmentText(*doc.CopySelection()), "0:4-0:7 0:7-0:9");
    EXPECT_TRUE(doc.PositionInSelection(Pos(0, 8)));
    EXPECT_FALSE(doc.PositionInSelection(Pos(0, 9)));

    SetRanges(*doc.Selection, "0:4-0:7");
    EXPECT_TRUE(doc.HasSingleSelection());
}

TEST_F(TextQueries, HeadingsComeFromTheParagraphStyle)
{
    // The first style added sits where paragraphs already point; the heading is recognised by its
    // BuiltInType.
    doc.Styles->Add(std::make_unique<TStyle>(doc.Styles.get())); // what paragraphs have
    auto heading = std::make_unique<TStyle>(doc.Styles.get());
    heading->BuiltInType = 2;
    const int32_t index = doc.Styles->Add(std::move(heading));
    doc.Par(1)->Format[TParAttr::Style] = index;

    TPooledFragment set(NewFragment());
    SetRanges(*set, "0:0-0:3 2:0-2:1");
    EXPECT_FALSE(doc.FragmentHasHeading(*set));
    SetRanges(*set, "0:0-2:1");
    EXPECT_TRUE(doc.FragmentHasHeading(*set));
    // A range ending at 1:0 reaches only the start of paragraph 1, not its text.
    SetRanges(*set, "0:0-1:0"); // nothing of paragraph 1
    EXPECT_FALSE(doc.FragmentHasHeading(*set));

    doc.Caret = Pos(1, 0);
    EXPECT_TRUE(doc.SelectionHasHeading());
}

TEST_F(TextQueries, FieldsOverSeveralParagraphsAreCut)
{
    // Only the bookmark spans paragraphs, so only it can be cut.
    AddField(doc, fkBookmark, "0:3-2:1");
    AddField(doc, fkField, "1:0-1:2"); // within one paragraph: never cut
    struct TCase
    {
        const char* Range;
        bool Cuts;
    };
    const TCase cases[] = {
        { "0:0-0:5", true },  // takes the field's start
        { "1:0-1:2", false }, // inside, away from its ends' paragraphs
        { "0:0-2:3", true },  // all of it
        { "2:2-2:3", false }, // after its end
        { "1:1-1:1", false },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(doc.RangeCutsField(ParseRange(c.Range)), c.Cuts) << c.Range;
}

// --- Notes -----------------------------------------------------------------------------

// Main text "see note" (0); footnotes: a note of two paragraphs (1, 2) and one of one (3);
// endnotes: none.
class NoteQueries : public testing::Test
{
protected:
    NoteQueries()
    {
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("see note").End();
        AddQueryParagraph(doc, siFootnotes, "first");
        AddQueryParagraph(doc, siFootnotes, "second");
        AddQueryParagraph(doc, siFootnotes, "other");
        // The first note spans paragraphs 1 and 2; the other is paragraph 3 alone.
        first = &AddField(doc, fkNoteText, "1:0-2:7");
        other = &AddField(doc, fkNoteText, "3:0-3:6");
        AddField(doc, fkNoteReference, "0:3-0:4");
    }

    TDoc doc;
    TField* first { nullptr };
    TField* other { nullptr };
};

TEST_F(NoteQueries, TheLastMarkOfANoteIsItsEndMark)
{
    // "second" has six characters, so its mark is at 2:6; "other"'s mark is at 3:5.
    EXPECT_TRUE(doc.IsNoteEndMark(Pos(2, 6)));
    EXPECT_TRUE(doc.IsNoteEndMark(Pos(3, 5)));
    EXPECT_FALSE(doc.IsNoteEndMark(Pos(1, 5))); // ends only the note's first paragraph
    EXPECT_FALSE(doc.IsNoteEndMark(Pos(0, 8)));

    // The first range stops just before 2:6; the second and third include it or 3:5.
    EXPECT_FALSE(doc.RangeHasNoteEndMark(ParseRange("1:0-2:6")));
    EXPECT_TRUE(doc.RangeHasNoteEndMark(ParseRange("2:5-3:1")));
    EXPECT_TRUE(doc.RangeHasNoteEndMark(ParseRange("0:0-3:0")));
    EXPECT_FALSE(doc.RangeHasNoteEndMark(ParseRange("0:0-0:9")));

    SetRanges(*doc.Selection, "0:1-0:2 3:0-3:6");
    EXPECT_TRUE(doc.SelectionHasNoteEndMark());
    SetRanges(*doc.Selection, "0:1-0:2 3:0-3:5");
    EXPECT_FALSE(doc.SelectionHasNoteEndMark());
}

TEST_F(NoteQueries, StoryFieldsAreTheNotesInOrder)
{
    // The list's earlier contents are replaced, and the notes come in story order. Stories without
    // notes give an empty list.
    std::vector<TField*> list { first };
    doc.CollectStoryFields(list, siFootnotes);
    EXPECT_EQ(list, (std::vector<TField*> { first, other }));
    doc.CollectStoryFields(list, siEndnotes);
    EXPECT_TRUE(list.empty());
    doc.CollectStoryFields(list, siMainText);
    EXPECT_TRUE(list.empty());
}

TEST_F(NoteQueries, StoryOfTheSelection)
{
    doc.Caret = Pos(0, 2);
    EXPECT_EQ(doc.GetSelectionStory(), siMainText);
    EXPECT_FALSE(doc.IsInNotes());
    SetRanges(*doc.Selection, "1:0-1:2 3:0-3:1");
    EXPECT_EQ(doc.GetSelectionStory(), siFootnotes);
    EXPECT_TRUE(doc.IsInNotes());
    SetRanges(*doc.Selection, "0:0-0:2 3:0-3:1");
    // A selection across stories reports 255, and it still counts as in the notes if any range is.
    EXPECT_EQ(doc.GetSelectionStory(), 255);
    EXPECT_TRUE(doc.IsInNotes());
}

// --- Tables ----------------------------------------------------------------------------

TEST_F(TableSelection, WholeCellsSelections)
{
    struct TCase
    {
        const char* Set;
        bool Whole;
    };
    // A set is whole cells only if every range runs from a cell's start through its end mark.
    // 13:0-14:1 stops inside the two-paragraph cell, and 0:2-1:2 starts in "before".
    const TCase cases[] = {
        { "1:0-1:2", true },         { "1:0-1:1", false },   { "1:0-2:2", true },
        { "2:0-2:2 6:0-6:2", true }, { "13:0-14:1", false }, { "13:0-14:3", true },
        { "0:2-1:2", false },        { "0:0-0:0", false },
    };
    for (const TCase& c : cases) {
        TPooledFragment set(NewFragment());
        SetRanges(*set, c.Set);
        EXPECT_EQ(doc.IsWholeCellsSelection(*set), c.Whole) << c.Set;
    }
}

TEST_F(TableSelection, RangesThatCutARow)
{
    struct TCase
    {
        const char* Range;
        bool Cuts;
    };
    // Whole cells taken from only part of a row cut it. Whole rows, including their row end, do
    // not, even when the range starts outside the table.
    const TCase cases[] = {
        { "1:0-1:1", false }, // inside one cell
        { "1:0-1:2", true },  { "1:0-4:1", false }, { "0:2-8:1", false },
        { "2:0-8:1", true },  { "5:0-6:1", true },  { "17:0-17:3", false },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(doc.RangeCutsTableRow(ParseRange(c.Range)), c.Cuts) << c.Range;
}

TEST_F(TableSelection, RowMarks)
{
    struct TCase
    {
        const char* Set;
        const char* WithoutMarks;
    };
    // Row-end paragraphs (4, 8, 16) are taken out of each range. A set made only of row marks
    // comes back as one empty range.
    const TCase cases[] = {
        { "1:0-8:1", "1:0-3:2 5:0-7:2" },
        { "0:2-6:1", "0:2-3:2 5:0-6:1" },
        { "4:0-4:1 8:0-8:1", "0:0-0:0" },
        { "15:0-17:2", "15:0-15:2 17:0-17:2" },
    };
    for (const TCase& c : cases) {
        TPooledFragment set(NewFragment());
        SetRanges(*set, c.Set);
        EXPECT_EQ(FragmentText(*doc.SplitAtRowMarks(*set)), c.WithoutMarks) << c.Set;
    }

    Select("4:0-4:1 8:0-8:1");
    EXPECT_TRUE(doc.SelectionHasOnlyRowMarks());
    EXPECT_TRUE(doc.IsOnRowMarksOnly());
    Select("3:0-4:1");
    EXPECT_FALSE(doc.SelectionHasOnlyRowMarks());
    Select("0:0-0:0");
    doc.Caret = Pos(4, 0);
    // SelectionHasOnlyRowMarks looks at the selection's ranges and fails for an empty one.
    // IsOnRowMarksOnly also accepts a caret standing in a row-end paragraph.
    EXPECT_FALSE(doc.SelectionHasOnlyRowMarks());
    EXPECT_TRUE(doc.IsOnRowMarksOnly());
    doc.Caret = Pos(3, 0);
    EXPECT_FALSE(doc.IsOnRowMarksOnly());
}

TEST_F(TableSelection, WithinOneTableFollowsTheCurrentFormat)
{
    doc.SetSelection(2, 0, 2, 1, 0);
    EXPECT_TRUE(doc.IsWithinOneTable());
    doc.SetSelection(1, 0, 16, 1, 0);
    EXPECT_TRUE(doc.IsWithinOneTable());
    // A selection starting in paragraph 0, outside the table, is not within one table; one cell or
    // the whole table is.
    doc.SetSelection(0, 2, 6, 1, 0);
    EXPECT_FALSE(doc.IsWithinOneTable());
}

} // namespace
