/*
 * Checks that automatic note numbers follow pagination. AddNote writes a note paragraph into a
 * note story and a main paragraph ending with the note's reference. Paginate refreshes the field
 * list before laying out every page, and results are read from the NoteNumberText of the reference
 * and number fields. PageOf maps a reference to the page of its paragraph's last line, so the
 * per-page expectations can be worked out from the layout. The last tests call UpdateNoteNumbers
 * and SyncNoteNumberMarks directly, and compare placement cost per line for paragraphs of two
 * lengths.
 */
#include "layout/NoteNumbers.h"

#include "PaginationFixture.h"
#include "model/Notes.h"
#include "model/Section.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Automatically numbered notes as the notes operation writes them: a reference mark
// with the number code in the text, and a note paragraph that opens with its own
// number mark.
class NoteNumbersTest : public PaginationTest
{
protected:
    // The two fields that carry one note's number text: the reference mark in the main text and
    // the number mark at the start of the note paragraph. Both are owned by the document's field
    // table.
    struct TNote
    {
        TField* Reference { nullptr };
        TField* Number { nullptr };
    };

    // A main paragraph of lines ending with a reference to a new note of the story.
    TNote AddNote(int32_t lines, int32_t story = siFootnotes)
    {
        // Container and reference point at each other. Endnote is 1 only for the endnote story, so
        // every other story gives a footnote.
        TField* container = NewField(fkNoteText);
        container->Endnote = story == siEndnotes ? 1 : 0;
        TField* reference = NewField(fkNoteReference);
        reference->Flags = TField::ffAutoNumbered;
        reference->NoteContainer = container;
        container->ReferenceMark = reference;
        TField* number = NewField(fkNoteNumber);

        // The container's tags enclose the whole note paragraph, mark included, while the number
        // field wraps only the single note-number code.
        TParagraphBuilder(Add(story))
            .Tag(tkFieldStart, container->Id)
            .Tag(tkFieldStart, number->Id)
            .Special(ccNoteNumber)
            .Tag(tkFieldEnd, number->Id)
            .Text(" note")
            .Special(ccParagraphMark)
            .Tag(tkFieldEnd, container->Id)
            .Finish();
        TParagraphBuilder builder(Add());
        for (int32_t i = 0; i < lines; ++i) {
            builder.Text("line " + std::to_string(i));
            if (i + 1 < lines)
                builder.Special(ccLineBreak);
        }
        builder.Text(" ")
            .Tag(tkFieldStart, reference->Id)
            .Special(ccNoteNumber)
            .Tag(tkFieldEnd, reference->Id)
            .End();
        // The new fields are not in the field list yet; Paginate's UpdateFieldList rebuilds it.
        doc.SetFlag(dfFieldListDirty, true);
        return { reference, number };
    }

    // A section break after the last main paragraph; the new section has the settings.
    TSection* BreakSection(uint8_t kind)
    {
        // The returned section is the one whose break tag ends the last main paragraph, so the
        // callers treat it as the section before the break.
        TSection* section = doc.NewSection();
        section->Format.BreakKind = kind;
        TPar& last = *doc.Par(doc.StoryLast(siMainText));
        // The paragraph mark becomes the break that ends the section.
        last.Stream.SetSize(last.Stream.Size() - ParTagSize);
        AppendObjectItem(last.Stream, tkSectionBreak, section->Id);
        DeriveCharCodes(last.Stream, last.Codes);
        last.Flags &= static_cast<uint16_t>(~(TPar::pfLaidOut | TPar::pfNormalized));
        doc.SetFlag(dfSectionBoundsDirty, true);
        return section;
    }

    // The field list has to be current before pagination numbers the references.
    void Paginate()
    {
        doc.UpdateFieldList();
        PaginateAll();
    }

    static std::vector<std::string> Texts(const std::vector<TNote>& notes)
    {
        std::vector<std::string> texts;
        for (const TNote& note : notes)
            texts.push_back(note.Reference->NoteNumberText);
        return texts;
    }

    // AddNote puts the reference at the end of its paragraph's last line, so that line's page is
    // the reference's page.
    int32_t PageOf(const TNote& note)
    {
        const int32_t p = doc.GetFieldRange(note.Reference).Start.Paragraph;
        return PageOfLine(p, static_cast<int32_t>(doc.Par(p)->Lines.size()) - 1);
    }

private:
    // Ownership passes to the field table; the raw pointer is returned for linking.
    TField* NewField(uint8_t kind)
    {
        auto field = std::make_unique<TField>();
        field->Kind = kind;
        TField* raw = field.get();
        doc.FieldTable.Add(std::move(field));
        return raw;
    }
};

// At eight lines a page, four three-line paragraphs cannot share one page, yet the numbers run on
// from 1 to 4.
TEST_F(NoteNumbersTest, FootnotesAreNumberedAcrossPages)
{
    PageHoldingLines(8);
    std::vector<TNote> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back(AddNote(3));
    Paginate();

    EXPECT_EQ(Texts(notes), (std::vector<std::string> { "1", "2", "3", "4" }));
    EXPECT_GT(PageOf(notes.back()), PageOf(notes.front()));
    // The note's own number follows its reference.
    for (const TNote& note : notes)
        EXPECT_EQ(note.Number->NoteNumberText, note.Reference->NoteNumberText);
}

TEST_F(NoteNumbersTest, EachPageRestartsAtTheStartNumber)
{
    PageHoldingLines(8);
    // With this restart setting, numbering starts again on every page. For references on pages 0,
    // 0, 1 and 1, the loop below expects 1, 2, 1 and 2.
    doc.Sections.back()->FootnoteSettings.Restart = 2;
    std::vector<TNote> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back(AddNote(3));
    Paginate();

    int32_t previousPage = -1;
    int32_t expected = 0;
    for (const TNote& note : notes) {
        const int32_t page = PageOf(note);
        expected = page == previousPage ? expected + 1 : 1;
        previousPage = page;
        EXPECT_EQ(note.Reference->NoteNumberText, std::to_string(expected)) << "page " << page;
    }
    // A last page above 0 proves the notes spread over more than one page, so a restart was
    // actually exercised.
    EXPECT_GT(previousPage, 0);
}

TEST_F(NoteNumbersTest, EachSectionRestartsAfterItsBreak)
{
    PageHoldingLines(20);
    const TNote a = AddNote(1);
    const TNote b = AddNote(1);
    TSection* first = BreakSection(sbContinuous);
    // The section before the break keeps the default settings; only the section after it restarts.
    first->FootnoteSettings = doc.Sections.back()->FootnoteSettings;
    TNoteSettings& second = doc.Sections.back()->FootnoteSettings;
    second.Restart = 1;
    second.StartNumber = 5;
    // Starting at 5 in upper-case letters gives E for the first note after the break and F for the
    // next.
    second.NumberFormat = 3; // upper-case letters
    const TNote c = AddNote(1);
    const TNote d = AddNote(1);
    Paginate();

    EXPECT_EQ(Texts({ a, b, c, d }), (std::vector<std::string> { "1", "2", "E", "F" }));
}

TEST_F(NoteNumbersTest, EndnotesCountOnTheirOwnInRomanNumerals)
{
    PageHoldingLines(20);
    // The endnotes a and c count 1 and 2 between themselves, ignoring footnote b.
    const TNote a = AddNote(1, siEndnotes);
    const TNote b = AddNote(1, siFootnotes);
    const TNote c = AddNote(1, siEndnotes);
    Paginate();

    EXPECT_EQ(Texts({ a, b, c }), (std::vector<std::string> { "i", "1", "ii" }));
}

TEST_F(NoteNumbersTest, ChangedNumberTextIsReported)
{
    PageHoldingLines(20);
    const TNote note = AddNote(1);
    const int32_t p = doc.StoryLast(siMainText);
    // The fields must be listed and the paragraph laid out before its references can be numbered.
    doc.UpdateFieldList();
    ReformatParagraph(*doc.Par(p), TRelayout::Yes, 8640);

    // The first call changes the reference's text and reports true; the repeat finds nothing to
    // change and reports false.
    EXPECT_TRUE(UpdateNoteNumbers(doc, p, 0, 7, 1));
    EXPECT_EQ(note.Reference->NoteNumberText, "7");
    EXPECT_FALSE(UpdateNoteNumbers(doc, p, 0, 7, 1));
    const int32_t notePar = doc.StoryFirst(siFootnotes);
    // The number mark in the note paragraph takes on its reference's text, and again only the
    // first call reports a change.
    EXPECT_TRUE(SyncNoteNumberMarks(doc, notePar));
    EXPECT_EQ(note.Number->NoteNumberText, "7");
    EXPECT_FALSE(SyncNoteNumberMarks(doc, notePar));
}

} // namespace

namespace {

// Every word toggles bold, so the paragraph is full of format changes. If the steps per line grew
// with the paragraph's length, four times the words would give well over 1.5 times the steps.
TEST_F(NoteNumbersTest, LongFormattedParagraphIsNotWalkedForNoteNumbersOnEveryPage)
{
    // The note numbers of a page are brought up to date from its first line on; a
    // paragraph without references, however many pages and format changes it has,
    // takes no walk through its stream for them.
    PageHoldingLines(10);
    const auto stepsPerLine = [&](int32_t words) {
        RestartDocument();
        // A note ahead of the paragraph keeps note numbering in play on the pages that follow.
        AddNote(1);
        TPar& par = Add();
        TParagraphBuilder builder(par);
        for (int32_t i = 0; i < words; ++i) {
            builder.Attr(TCharAttr::Bold, i % 2).Text("word" + std::to_string(i % 7) + " ");
        }
        builder.End();
        const double steps = PlacementStepsPerLine(par);
        // Past twenty pages, the paragraph is walked on many pages.
        EXPECT_GT(doc.PageCount(), 20);
        return steps;
    };
    const double small = stepsPerLine(6'000);
    const double large = stepsPerLine(24'000);
    EXPECT_LT(large, 1.5 * small) << "small " << small << ", large " << large;
}

} // namespace
