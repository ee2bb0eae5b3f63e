/*
 * Tests deletion and replacement through the EditingTest helpers Delete, Replace, Text and
 * Streams, with flag bits that change how a deletion treats final marks, spacing and paragraph
 * formats. Most cases rebuild the paragraphs, act, compare the text and caret, then undo and redo
 * while comparing Streams() snapshots taken before and after. FreeHistory at the end of a case
 * keeps later cases from undoing into earlier ones. The fixtures cover tables (cell marks are kept
 * and cell-breaking ranges are refused), multiple selections with overtype marker bookmarks, and
 * fields cut by a deletion.
 */
#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The tests below show the effect of each bit. dlFinalMark lets a deletion to the story's end take
// the final paragraph mark. dlKeepEndFormat gives a joined paragraph the format of the last
// paragraph. The two smart-spacing bits tidy spaces around a deleted word, the second only when
// whole words are deleted.
constexpr uint16_t dlFinalMark = 0x80;
constexpr uint16_t dlKeepEndFormat = 0x8;
constexpr uint16_t dlSmartSpacing = 0x20;
constexpr uint16_t dlSmartSpacingWholeWords = 0x40;

using DeletionTest = EditingTest;

TEST_F(DeletionTest, DeletesWithinAndAcrossParagraphs)
{
    struct TCase
    {
        const char* Name;
        TTextPosition Start;
        TTextPosition End;
        uint16_t Flags;
        const char* Result;
        TTextPosition Caret;
    };
    // "abcd" has the length 5 with its mark, so the range 0:1-0:5 ends past that mark and joins
    // "ef" onto "a". The position 9:0 lies beyond the last paragraph and is handled as the story's
    // end.
    const TCase cases[] = {
        { "inside a paragraph", At(0, 1), At(0, 3), 0, "ad|ef|gh", At(0, 1) },
        { "middle to middle", At(0, 2), At(1, 1), 0, "abf|gh", At(0, 2) },
        { "after a mark takes the mark", At(0, 1), At(0, 5), 0, "aef|gh", At(0, 1) },
        { "whole paragraph", At(1, 0), At(2, 0), 0, "abcd|gh", At(1, 0) },
        { "to the end keeps the final mark", At(1, 1), At(2, 3), 0, "abcd|e", At(1, 1) },
        { "to the end past the last paragraph", At(0, 2), At(9, 0), 0, "ab", At(0, 2) },
        { "final mark allowed", At(1, 0), At(2, 3), dlFinalMark, "abcd", At(0, 4) },
        { "final mark of the story's first paragraph stays", At(0, 0), At(2, 3), dlFinalMark, "",
          At(0, 0) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "abcd", "ef", "gh" });
        const std::string before = Streams();
        Delete(c.Start, c.End, c.Flags);
        EXPECT_EQ(Text(), c.Result);
        EXPECT_EQ(doc.Caret.Paragraph, c.Caret.Paragraph);
        EXPECT_EQ(doc.Caret.Offset, c.Caret.Offset);
        const std::string after = Streams();
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        doc.Redo();
        EXPECT_EQ(Streams(), after);
        // The history is emptied so the next case starts with no steps.
        doc.FreeHistory();
    }
}

TEST_F(DeletionTest, SmartSpacingLeavesOneSpaceBetweenTheWords)
{
    struct TCase
    {
        const char* Name;
        int32_t Start;
        int32_t End;
        uint16_t Flags;
        const char* Result;
        int32_t Caret;
    };
    // In "one two three", deleting "two" (4-7) would leave two spaces, and smart spacing removes
    // one of them. Deleting only the space (3-4) leaves the text unchanged, with the caret at 4. A
    // partial word (5-6) under the whole-words bit gets no spacing change.
    const TCase cases[] = {
        { "a word", 4, 7, dlSmartSpacing, "one three", 4 },
        { "a word with its space", 3, 7, dlSmartSpacing, "one three", 3 },
        { "without smart spacing", 4, 7, 0, "one  three", 4 },
        { "a space", 3, 4, dlSmartSpacing, "one two three", 4 },
        { "part of a word, whole words only", 5, 6, dlSmartSpacingWholeWords, "one to three", 5 },
        { "a word, whole words only", 4, 7, dlSmartSpacingWholeWords, "one three", 4 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "one two three" });
        const std::string before = Streams();
        // The whole-words flag is read per range of a fragment.
        TPooledFragment ranges(NewFragment());
        // The fragment has the same single range as the deletion, so the per-range whole-words
        // check sees that range.
        ranges->SetRange(0, c.Start, 0, c.End);
        Delete(At(0, c.Start), At(0, c.End), c.Flags, ranges.get());
        EXPECT_EQ(Text(), c.Result);
        EXPECT_EQ(doc.Caret.Offset, c.Caret);
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
    }
}

TEST_F(DeletionTest, SmartSpacingKeepsTheSpaceThatTheLanguagePutsBeforePunctuation)
{
    struct TCase
    {
        int32_t Language;
        const char* Result;
    };
    // French sets "!" off with a space; English closes up to the word.
    for (const TCase& c : { TCase { 1033, "one!" }, TCase { 1036, "one !" } }) {
        SCOPED_TRACE(c.Language);
        Paragraphs({ "" });
        // The language attribute is set before the text, so the whole paragraph carries it.
        TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Language, c.Language).Text("one two!").End();
        // Deleting "two" leaves the space before "!". Whether it stays depends only on the
        // language.
        Delete(At(0, 4), At(0, 7), dlSmartSpacing);
        EXPECT_EQ(Text(), c.Result);
        doc.FreeHistory();
    }
}

TEST_F(DeletionTest, AJoinedParagraphKeepsTheFirstParagraphsFormat)
{
    struct TCase
    {
        const char* Name;
        TTextPosition Start;
        uint16_t Flags;
        int32_t Alignment;
    };
    const TCase cases[] = {
        { "from the middle", At(0, 1), 0, 2 },
        { "with the last paragraph's format asked for", At(0, 1), dlKeepEndFormat, 1 },
        { "from the paragraph's start", At(0, 0), 0, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "ab", "cd", "ef" });
        // The two alignment values differ so that the format of the joined paragraph shows which
        // paragraph it came from.
        doc.Par(0)->Format[TParAttr::Alignment] = 2;
        doc.Par(1)->Format[TParAttr::Alignment] = 1;
        const std::string before = Streams();
        // The range from the start (0:0) takes all of paragraph 0, so what remains is paragraph 1
        // and keeps its format.
        Delete(c.Start, At(1, 1), c.Flags);
        EXPECT_EQ(doc.ParCount(), 2);
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::Alignment], c.Alignment);
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::Alignment], 2);
        EXPECT_EQ(doc.Par(1)->Format[TParAttr::Alignment], 1);
        doc.FreeHistory();
    }
}

TEST_F(DeletionTest, ReplacingKeepsTheReplacedTextsFormat)
{
    // Paragraph 0 is "a" followed by bold "bc".
    TParagraphBuilder(*doc.Par(0))
        .Text("a")
        .Attr(TCharAttr::Bold, 1)
        .Text("bc")
        .Attr(TCharAttr::Bold, 0)
        .End();
    // The builder appends a paragraph "de" after paragraph 0.
    TTableBuilder(doc).Text("de");
    Settle();
    struct TCase
    {
        const char* Name;
        TTextPosition End;
        const char* Text;
        const char* Result;
    };
    // Each case starts at 0:1, inside the bold run. The check on offset 2 expects the new text to
    // be bold as well.
    const TCase cases[] = {
        { "within a paragraph", At(0, 2), "XY", "aXYc|de" },
        { "across paragraphs", At(1, 1), "XY", "aXYe" },
        { "with a paragraph break", At(0, 3), "X\rY", "aX|Y|de" },
        { "to the end keeps the final mark", At(1, 3), "X", "aX" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string before = Streams();
        Replace(At(0, 1), c.End, c.Text);
        EXPECT_EQ(Text(), c.Result);
        EXPECT_EQ(CharAttr(0, 2, TCharAttr::Bold), 1);
        const std::string after = Streams();
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        doc.Redo();
        EXPECT_EQ(Streams(), after);
        // The extra Undo restores the starting document, because the cases share it instead of
        // rebuilding it.
        doc.Undo(true);
        doc.FreeHistory();
    }
}

} // namespace

namespace {

class TableDeletionTest : public EditingTest
{
protected:
    // "ab", a row of cells "c" and "d", "ef": paragraphs 0, 1-2 (cells), 3 (row end), 4.
    TableDeletionTest()
    {
        Paragraphs({ "ab" });
        TTableBuilder table(doc);
        table.Row({ { "c" }, { "d" } });
        table.Text("ef");
        Settle();
    }
};

TEST_F(TableDeletionTest, CellsAreEmptiedAndTheirMarksKept)
{
    struct TCase
    {
        const char* Name;
        TTextPosition Start;
        TTextPosition End;
        const char* Result;
    };
    // The expected strings show a cell's end as "]" and the row end as "#". A cell's mark survives
    // even when the range takes it ("one whole cell"). Only a range that takes the row whole
    // removes the table.
    const TCase cases[] = {
        { "inside a cell", At(1, 0), At(1, 1), "ab|]d]#ef" },
        { "one whole cell", At(1, 0), At(1, 2), "ab|]d]#ef" },
        { "two whole cells", At(1, 0), At(2, 2), "ab|]]#ef" },
        { "whole row and text after it", At(1, 0), At(4, 1), "ab|f" },
        { "text before the table and the row", At(0, 0), At(4, 0), "ef" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string before = Streams();
        Delete(c.Start, c.End);
        EXPECT_EQ(Text(), c.Result);
        const std::string after = Streams();
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        doc.Redo();
        EXPECT_EQ(Streams(), after);
        doc.Undo(true);
        doc.FreeHistory();
    }
}

TEST_F(TableDeletionTest, RangesThatWouldBreakCellsAreRefused)
{
    struct TCase
    {
        const char* Name;
        TTextPosition Start;
        TTextPosition End;
    };
    // Each range has one end inside a cell and the other outside that cell, or starts in the
    // middle of a paragraph.
    const TCase cases[] = {
        { "from inside a paragraph into the table", At(0, 1), At(1, 1) },
        { "from inside one cell into the next", At(1, 1), At(2, 1) },
        { "from a cell out of the table", At(2, 0), At(4, 1) },
        { "from a paragraph's start into a row", At(0, 0), At(2, 1) },
    };
    // A single snapshot is enough, since a refused deletion changes nothing.
    const std::string before = Streams();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Delete(c.Start, c.End);
        EXPECT_EQ(Streams(), before);
        // A refusal records no step and leaves the history empty, so there is nothing to undo.
        EXPECT_FALSE(doc.Flag(dfStepRecorded));
        EXPECT_TRUE(doc.History.empty());
    }
}

} // namespace

namespace {

class MultipleSelectionTest : public EditingTest
{
protected:
    MultipleSelectionTest()
    {
        Paragraphs({ "abcdef", "ghij" });
        PlaceCaret(1, 3);
        // The ranges are b (0:1-0:2), e (0:4-0:5) and "hi" (1:1-1:3). The caret at 1:3 is replaced
        // by the first range.
        doc.Selection->SetRange(0, 1, 0, 2);
        for (const TTextRange& range :
             { TTextRange { At(0, 4), At(0, 5) }, TTextRange { At(1, 1), At(1, 3) } })
            doc.Selection->Insert(doc.Selection->Count(), range);
    }

    // Where the overtype markers stand in the streams, in the order of their indexes.
    std::vector<std::string> Markers()
    {
        std::vector<std::string> markers;
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            // A marker is the start tag of a bookmark field whose instruction is u'\001' followed
            // by a decimal index.
            for (const TStreamItem& item : TStreamItems(*doc.Par(p))) {
                const TField* field = item.IsTag() && item.Tag.Kind == tkFieldStart
                                          ? doc.FieldById(item.Tag.Value)
                                          : nullptr;
                if (!field || field->Kind != fkBookmark || field->Instruction.size() < 2 ||
                    field->Instruction[0] != u'\001')
                    continue;
                // The digits after the first character give the marker's index. The vector grows
                // to fit, so markers land at their index, and any gap stays an empty string.
                const size_t index = std::stoul(
                    std::string(field->Instruction.begin() + 1, field->Instruction.end()));
                markers.resize(std::max(markers.size(), index + 1));
                markers[index] = std::to_string(p) + ":" + std::to_string(item.Position);
            }
        }
        return markers;
    }
};

TEST_F(MultipleSelectionTest, DeletingTakesEveryRange)
{
    ASSERT_EQ(doc.Selection->Count(), 3);
    const std::string before = Streams();
    // The empty range together with the selection as fragment makes every range of the selection
    // go.
    Delete(At(0, 0), At(0, 0), 0, doc.Selection.get());
    EXPECT_EQ(Text(), "acdf|gj");
    const std::string after = Streams();
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    doc.Redo();
    EXPECT_EQ(Streams(), after);
}

TEST_F(MultipleSelectionTest, OvertypeStartMarksEveryPlaceAndDeletesTheRanges)
{
    const std::string before = Streams();
    doc.Perform(TOvertypeMultipleSelectionRequest {});
    ASSERT_TRUE(doc.Flag(dfStepRecorded));
    EXPECT_EQ(Text(), "acdf|gj");
    EXPECT_TRUE(doc.Flag(dfMultiSelectionOvertype));
    // The markers stand where the ranges were after the deletions: e's place moves from 4 to 3
    // once b is gone.
    EXPECT_EQ(Markers(), (std::vector<std::string> { "0:1", "0:3", "1:1" }));

    // Undoing the start takes the markers and the mode away with the deletions.
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_FALSE(doc.Flag(dfMultiSelectionOvertype));
    EXPECT_TRUE(Markers().empty());
}

TEST_F(MultipleSelectionTest, OvertypeStartDeletesTheMarkersOfAnEarlierOne)
{
    doc.Perform(TOvertypeMultipleSelectionRequest {});
    ASSERT_EQ(Markers().size(), 3u);
    const std::string first = Streams();
    // The window never typed at those places; a new multiple selection is typed over.
    Select(0, 0, 0, 1);
    // The new selection is "a" (0:0-0:1) and "g" (1:1-1:2) in "acdf|gj".
    doc.Selection->Insert(1, TTextRange { At(1, 1), At(1, 2) });
    doc.Perform(TOvertypeMultipleSelectionRequest {});
    EXPECT_EQ(Text(), "cdf|g");
    // Only the new places are marked. The three earlier markers are gone.
    EXPECT_EQ(Markers(), (std::vector<std::string> { "0:0", "1:1" }));
    doc.Undo(true);
    EXPECT_EQ(Streams(), first);
    EXPECT_EQ(Markers(), (std::vector<std::string> { "0:1", "0:3", "1:1" }));
}

TEST_F(EditingTest, DeletingAcrossAFieldTakesTheFieldWithItsText)
{
    auto field = std::make_unique<TField>();
    field->Kind = fkBookmark;
    field->Instruction = u"mark";
    // The field is added once and reused, because each case rebuilds the paragraphs with markers
    // carrying the same id.
    const int32_t id = doc.FieldTable.Add(std::move(field));
    struct TCase
    {
        const char* Name;
        TTextPosition Start;
        TTextPosition End;
        const char* Result;
        bool FieldStays;
    };
    // "ef" and "gh" are untouched by the first case. A range that starts inside the field keeps
    // the field, even when it runs into the next paragraph.
    const TCase cases[] = {
        { "the whole field", At(0, 1), At(0, 5), "af|gh", false },
        { "inside the field", At(0, 3), At(0, 4), "abcef|gh", true },
        { "across paragraphs", At(0, 3), At(1, 1), "abch", true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "", "gh" });
        TParagraphBuilder(*doc.Par(0))
            .Text("ab")
            .Tag(tkFieldStart, id)
            .Text("cd")
            .Tag(tkFieldEnd, id)
            .Text("ef")
            .End();
        Settle();
        const std::string before = Streams();
        Delete(c.Start, c.End);
        EXPECT_EQ(Text(), c.Result);
        EXPECT_EQ(doc.FieldById(id) != nullptr, c.FieldStays);
        const std::string after = Streams();
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        // Undo always brings the field back.
        ASSERT_NE(doc.FieldById(id), nullptr);
        doc.Redo();
        EXPECT_EQ(Streams(), after);
        doc.Undo(true);
    }
}

} // namespace

namespace {

TEST_F(EditingTest, ReplacingParagraphsCanKeepTheirFormats)
{
    struct TCase
    {
        bool Keep;
        std::vector<int32_t> Alignments;
    };
    const TCase cases[] = {
        { true, { 1, 2, 2, 0 } },
        { false, { 1, 1, 1, 0 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Keep);
        Paragraphs({ "ab", "cd", "ef" });
        doc.Par(0)->Format[TParAttr::Alignment] = 1;
        doc.Par(1)->Format[TParAttr::Alignment] = 2;
        const std::string before = Streams();
        if (c.Keep)
            doc.PushFlagOn(dfKeepReplacedParFormats);
        Replace(At(0, 1), At(1, 1), "X\rY\rZ");
        if (c.Keep)
            doc.PopFlag();
        EXPECT_EQ(Text(), "aX|Y|Zd|ef");
        std::vector<int32_t> alignments;
        for (int32_t p = 0; p < doc.ParCount(); ++p)
            alignments.push_back(doc.Par(p)->Format[TParAttr::Alignment]);
        EXPECT_EQ(alignments, c.Alignments);
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        EXPECT_EQ(doc.Par(1)->Format[TParAttr::Alignment], 2);
    }
}

} // namespace
