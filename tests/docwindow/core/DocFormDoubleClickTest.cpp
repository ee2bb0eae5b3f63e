/*
 * Tests what a left double click does through WMLButtonDblClk. Over text it selects the word or
 * single mark under the pointer and starts selecting by words, and Ctrl adds the word to the
 * existing selection. The hand and format picker tools leave the text alone. Over a table cell, a
 * picture, a note mark, a header or space outside the pages, it acts on that object or runs a
 * command, recorded in commands.Ran. Mouse builds each message from a client point, held keys and
 * a time.
 */
#include "MouseButtonFixture.h"
#include "model/DocObject.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "support/ParagraphBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class DocFormDoubleClickTest : public MouseButtonTest
{
protected:
    // The offset of the first character of the code in the paragraph; -1 for none.
    int32_t OffsetOfCode(int32_t paragraph, uint8_t code)
    {
        const TPar& par = *doc.Par(paragraph);
        // Scans from the paragraph's start, so the first match wins.
        for (int32_t i = 0; i < par.Length(); ++i) {
            if (par.CodeAt(i) == code)
                return i;
        }
        return -1;
    }
};

// "alpha beta, gamma": alpha 0-5, beta 6-10, the comma 10, gamma 12-17.
TEST_F(DocFormDoubleClickTest, TheWordOrTheMarkUnderThePointerIsSelectedAndHeld)
{
    AddText("alpha beta, gamma");
    Lay();
    struct TCase
    {
        const char* What;
        int32_t Offset;
        uint8_t Keys;
        const char* Selected;
    };
    // Offset 7 lies in beta and 12 on the g of gamma, and the comma at 10 is a one-character word.
    // With Ctrl the word joins the earlier selection instead of replacing it.
    const TCase cases[] = {
        { "inside a word", 7, 0, "0:6-0:10" },
        { "the word's first letter", 12, 0, "0:12-0:17" },
        { "a comma stands alone", 10, 0, "0:10-0:11" },
        { "Ctrl adds the word to what was selected", 13, skCtrl, "0:0-0:5 0:12-0:17" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case starts from 0:0-0:5, cleared flags and a character unit, so the checks show
        // only what the double click changed.
        Select(0, 0, 5);
        Core().Flags = 0;
        Core().WordExtension.Unit = suCharacters;
        Core().WMLButtonDblClk(Mouse(PointAt(0, c.Offset), c.Keys, 5000));
        EXPECT_EQ(Ranges(), c.Selected);
        EXPECT_EQ(Core().WordExtension.Unit, suWords);
        EXPECT_TRUE(Core().Flag(dwSelecting));
        // DoubleClickWord is the word just selected: with Ctrl the second, added range, otherwise
        // the only one. The anchor is placed at its start.
        const TTextSpan word = Core().WordExtension.DoubleClickWord;
        const TTextRange& last = doc.Selection->Item(doc.Selection->Count() - 1);
        EXPECT_EQ(word.Start.Offset,
                  c.Keys ? doc.Selection->Item(1).Start.Offset : last.Start.Offset);
        EXPECT_EQ(doc.Anchor.Offset, word.Start.Offset);
        // The next click within the double-click time is a triple click, until three
        // moves have passed.
        EXPECT_EQ(Core().Click.LastDoubleClick, std::optional<int64_t>(5000));
        EXPECT_EQ(Core().Click.MovesBeforeForget, TripleClickMoves);
    }
    // Selecting words ran no command in any case.
    EXPECT_TRUE(commands.Ran.empty());
}

TEST_F(DocFormDoubleClickTest, ToolsThatDoNotSelectLeaveTheTextAlone)
{
    AddText("alpha beta");
    Lay();
    // These tools neither select nor record the double click, so a following click cannot count as
    // a triple click.
    for (const uint8_t tool : { mtEasyHand, mtFormatPicker }) {
        mainForm.Tool = tool;
        Core().WMLButtonDblClk(Mouse(PointAt(0, 7)));
        EXPECT_EQ(Ranges(), "none") << int(tool);
        EXPECT_FALSE(Core().Click.LastDoubleClick.has_value()) << int(tool);
    }
    // The colouring tools select as the normal tool does.
    mainForm.Tool = mtHighlight;
    Core().WMLButtonDblClk(Mouse(PointAt(0, 7)));
    EXPECT_EQ(Ranges(), "0:6-0:10");
}

TEST_F(DocFormDoubleClickTest, ACellBorderTakesNothingWhileTheCellsZonesSelectRowAndTable)
{
    SetPageSize(600, 300);
    AddTableBetweenParagraphs(); // before 0, a1 1, b1 2, row end 3, a2 4, b2 5, end 6, after 7
    Lay();
    TCellBox* a1 = FindBoxAncestorCell(doc.Par(1)->Lines.front()->Box);
    ASSERT_NE(a1, nullptr);
    // One pixel past a1's right edge at mid height lies on the border between a1 and b1.
    const TPoint origin = BoxToViewOrigin(a1, {});
    const int32_t w = a1->PixelRect.Width();
    const int32_t h = a1->PixelRect.Height();

    Select(7, 0, 2);
    // A double click on the border keeps the selection on paragraph 7, starts no selection and
    // runs no command.
    Core().WMLButtonDblClk(Mouse(Client(origin.X + w + 1, origin.Y + h / 2)));
    EXPECT_EQ(Ranges(), "7:0-7:2") << "the border between a1 and b1";
    EXPECT_FALSE(Core().Flag(dwSelecting));
    EXPECT_TRUE(commands.Ran.empty());

    // Just inside a1's left edge lies its cell zone: the row.
    Core().WMLButtonDblClk(Mouse(Client(origin.X + 3, origin.Y + h / 2)));
    // The row covers paragraphs 1 to 3 (a1, b1 and the row end), and a1 anchors the row-by-row
    // selection.
    EXPECT_EQ(doc.Selection->Item(0).Start.Paragraph, 1);
    EXPECT_EQ(doc.Selection->Item(0).End.Paragraph, 3);
    EXPECT_EQ(Core().WordExtension.Unit, suRows);
    EXPECT_EQ(Core().Click.AnchorCell, a1);
    EXPECT_TRUE(Core().Flag(dwSelecting));
}

TEST_F(DocFormDoubleClickTest, APictureIsSelectedAloneAndItsFormatDialogOpens)
{
    SetPageSize(600, 300);
    auto object = std::make_unique<TDocObject>(&doc);
    object->Format.Width = 1440; // 96 x 48 pixels
    object->Format.Height = 720;
    TDocObject& picture = *object;
    doc.ObjectTable.Add(std::move(object));
    // The picture's tag sits at offset 1, between a and b, so selecting it alone gives 0:1-0:2.
    TParagraphBuilder(Add()).Text("a").Tag(tkPicture, picture.Id).Text("b").End();
    Lay();
    Select(0, 0, 3);
    Core().WMLButtonDblClk(Mouse(PointAt(0, 1, 40)));
    EXPECT_EQ(Ranges(), "0:1-0:2");
    // Exactly one command runs, 15000, after the picture is selected.
    EXPECT_EQ(commands.Ran, std::vector<int32_t> { 15000 });
}

TEST_F(DocFormDoubleClickTest, ANoteMarkLeadsToTheOtherEndOfItsNote)
{
    SetPageSize(600, 300);
    // "see " and the reference mark in the main text; the note's number mark and text in
    // the footnotes.
    TField* container = NewField(doc, fkNoteText);
    TField* reference = NewField(doc, fkNoteReference);
    TField* number = NewField(doc, fkNoteNumber);
    // Reference and container point at each other, and that link is what the double click follows
    // between the two ends of the note.
    reference->NoteContainer = container;
    container->ReferenceMark = reference;
    // A numbered mark, so that it has a width to point at.
    reference->Flags = TField::ffAutoNumbered;
    reference->NoteNumberText = "1";
    doc.SetFlag(dfFieldListDirty, true);
    TParagraphBuilder(Add())
        .Text("see ")
        .Tag(tkFieldStart, reference->Id)
        .Special(ccNoteNumber)
        .Tag(tkFieldEnd, reference->Id)
        .Text(" more")
        .End();
    TParagraphBuilder(Add(siFootnotes))
        .Tag(tkFieldStart, container->Id)
        .Tag(tkFieldStart, number->Id)
        .Special(ccNoteNumber)
        .Tag(tkFieldEnd, number->Id)
        .Text(" the note")
        .Special(ccParagraphMark)
        .Tag(tkFieldEnd, container->Id)
        .Finish();
    Lay();
    const int32_t note = doc.StoryFirst(siFootnotes);
    ASSERT_FALSE(doc.Par(note)->Lines.empty());
    // The first note-number character in each paragraph is its mark: the reference in the main
    // text, the number in the note.
    const int32_t referenceMark = OffsetOfCode(0, ccNoteNumber);
    const int32_t numberMark = OffsetOfCode(note, ccNoteNumber);

    Select(0, 0, 3);
    Core().WMLButtonDblClk(Mouse(PointAt(0, referenceMark, 2)));
    // From the reference mark the caret jumps into the note, at or before its number mark, and the
    // selection is emptied.
    EXPECT_EQ(doc.Caret.Paragraph, note);
    EXPECT_LE(doc.Caret.Offset, numberMark);
    EXPECT_EQ(Ranges(), "none");

    Core().WMLButtonDblClk(Mouse(PointAt(note, numberMark, 2)));
    // From the number mark the caret comes back to the main text, between the end of "see " at
    // offset 4 and the reference mark.
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    EXPECT_LE(doc.Caret.Offset, referenceMark);
    EXPECT_GE(doc.Caret.Offset, 4);

    // With Ctrl the mark is only a word to select.
    Core().WMLButtonDblClk(Mouse(PointAt(0, referenceMark, 2), skCtrl));
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    EXPECT_TRUE(Core().Flag(dwSelecting));
}

TEST_F(DocFormDoubleClickTest, HeaderEditingStartsInItsAreaAndEndsOutsideIt)
{
    TField* header = AddHeaderedPages(2);
    ASSERT_EQ(doc.EditedHeaderFooter, nullptr);

    // A double click in page 1's header area opens that page's header for editing and puts the
    // caret in the headers and footers story.
    Core().WMLButtonDblClk(Mouse(HeaderPoint(1)));
    EXPECT_EQ(doc.EditedHeaderFooter, header);
    EXPECT_EQ(doc.EditedPage, 1);
    EXPECT_EQ(doc.StoryOfParagraph(doc.Caret.Paragraph), siHeadersFooters);

    // Back to the main text with the caret at the double click.
    Core().WMLButtonDblClk(Mouse(PointAt(0, 3)));
    EXPECT_EQ(doc.EditedHeaderFooter, nullptr);
    EXPECT_EQ(Caret(), "0:3");
    EXPECT_TRUE(commands.Ran.empty());
}

TEST_F(DocFormDoubleClickTest, APointOverNoBoxRunsTheWhiteSpaceOrPageCommand)
{
    MakePages(600, 300, 3);
    Lay();
    const TPixelRect second = PageRect(1);
    // The gap above the second page, and the grey beside it.
    Core().WMLButtonDblClk(Mouse(Client(second.Left + 50, second.Top - 3)));
    Core().WMLButtonDblClk(Mouse(Client(second.Right + 40, second.Top + 50)));
    // The gap runs 8110 and the grey 260, each once and in click order.
    EXPECT_EQ(commands.Ran, (std::vector<int32_t> { 8110, 260 }));
}

} // namespace
