/*
 * Tests inserting notes, moving them between the footnote and endnote stories, formatting note
 * settings per section and finding NOTEREF targets, all through the document's requests and undo.
 * NotesTest sends insertion and conversion as requests, and reads a note story back as text with
 * '#' for the automatic number so expectations stay short. FormatNotesTest builds three sections
 * and runs FormatNotes inside a step it assembles itself, so a test can see whether anything was
 * recorded. NoteRefTargetTest puts bookmark fields around text to check which bookmarks lead to a
 * note reference. Many tests end by undoing and comparing with the streams captured before the
 * change.
 */
#include "model/Notes.h"

#include "EditingTestSupport.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "model/Section.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

class NotesTest : public EditingTest
{
protected:
    // Kind is passed through as given: in these tests 1 puts the note text in the footnote story
    // and 2 in the endnote story. An empty mark gives an automatically numbered reference. With
    // the font "Symbol" the mark becomes a symbol field. Every call uses charset 2.
    void InsertNote(uint8_t kind, const std::u16string& mark = u"",
                    const std::string& symbolFont = "")
    {
        TInsertNote_Options options;
        options.Kind = kind;
        options.CustomMark = mark;
        options.SymbolFont = symbolFont;
        options.SymbolCharset = 2;
        doc.Perform(TInsertNoteRequest { .Options = options });
    }

    // Each container is a note's text field, taken from a reference's NoteContainer; the request
    // moves that note to the other note story.
    void Convert(std::vector<TField*> containers)
    {
        doc.Perform(TConvertNotesRequest { .Containers = containers });
    }

    // A story's characters, "|" between paragraphs, the automatic number as "#".
    std::string StoryText(int32_t story)
    {
        std::string text;
        // Walks the story's paragraphs from first to last inclusive. i + 1 < Length() stops before
        // each paragraph's last code, so the end mark is left out and '|' stands in its place.
        for (int32_t p = doc.StoryFirst(story); p <= doc.StoryLast(story); ++p) {
            const TPar& par = *doc.Par(p);
            for (int32_t i = 0; i + 1 < par.Length(); ++i)
                text += par.CodeAt(i) == ccNoteNumber ? '#' : static_cast<char>(par.CodeAt(i));
            text += '|';
        }
        // Drops the separator after the last paragraph; a story with no paragraphs yields "", as
        // the deletion tests expect.
        if (!text.empty())
            text.pop_back();
        return text;
    }

    // The note references of the document in text order.
    std::vector<TField*> References()
    {
        // The field list is refreshed first so references made by the last request are in it; only
        // note references are kept, in the list's order.
        doc.UpdateFieldList();
        std::vector<TField*> list;
        for (TField* field : doc.FieldList) {
            if (field->Kind == fkNoteReference)
                list.push_back(field);
        }
        return list;
    }

    TTextRange RangeOf(TField* field) { return doc.GetFieldRange(field); }
};

TEST_F(NotesTest, AutomaticFootnoteReplacesTheSelection)
{
    Paragraphs({ "Hello world" });
    Select(0, 6, 0, 11);
    // Captured before the insert so the final undo can be checked against every stream.
    const std::string before = Streams();

    InsertNote(1);

    // The selected "world" (offsets 6 to 11) becomes one reference character at offset 6, and the
    // footnote story gains one paragraph holding the number and a blank.
    EXPECT_EQ(Text(), "Hello \x11");
    EXPECT_EQ(StoryText(siFootnotes), "# ");
    EXPECT_EQ(doc.StoryCounts[siEndnotes], 0);
    const std::vector<TField*> references = References();
    ASSERT_EQ(references.size(), 1u);
    TField* reference = references.front();
    EXPECT_TRUE(reference->Flags & TField::ffAutoNumbered);
    EXPECT_EQ(RangeOf(reference).Start.Offset, 6);
    ASSERT_NE(reference->NoteContainer, nullptr);
    EXPECT_EQ(reference->NoteContainer->Endnote, 0);
    EXPECT_EQ(reference->NoteContainer->ReferenceMark, reference);
    EXPECT_EQ(RangeOf(reference->NoteContainer).Start.Paragraph, doc.StoryFirst(siFootnotes));
    // The mark is superscript, the text after it is not.
    const std::string superscript =
        "<" + std::to_string(static_cast<int>(TCharAttr::VertPosition)) + ":1>";
    const std::string normal =
        "<" + std::to_string(static_cast<int>(TCharAttr::VertPosition)) + ":0>";
    // Stream text writes attribute settings as <attribute:value>; the superscript setting must
    // come directly before the reference's other settings.
    EXPECT_NE(StreamText(*doc.Par(0)).find(superscript + "<23:17><31:"), std::string::npos);
    EXPECT_NE(StreamText(*doc.Par(0)).find(normal), std::string::npos);
    // Typing goes on after the note's number and blank.
    EXPECT_EQ(doc.Caret.Paragraph, doc.StoryFirst(siFootnotes));
    EXPECT_EQ(doc.Caret.Offset, 2);
    EXPECT_FALSE(doc.HasSelection());

    // One undo takes back the reference, the note paragraph and the formatting together.
    doc.Undo(true);
    EXPECT_EQ(Text(), "Hello world");
    EXPECT_EQ(doc.StoryCounts[siFootnotes], 0);
    EXPECT_EQ(Streams(), before);
}

TEST_F(NotesTest, CustomMarkLeavesTheCaretBehindItsCharacters)
{
    struct TCase
    {
        const char* Font;
        bool SymbolField;
    };
    // The same insertion runs twice: with no font, and with "Symbol", where symbol fields must
    // appear both in the text and in the note.
    for (const TCase& c : { TCase { "", false }, TCase { "Symbol", true } }) {
        SCOPED_TRACE(c.Font);
        Paragraphs({ "See" });
        PlaceCaret(0, 3);
        InsertNote(2, u"*+", c.Font);

        EXPECT_EQ(Text(), "See*+");
        EXPECT_EQ(StoryText(siEndnotes), "*+ ");
        const int32_t note = doc.StoryFirst(siEndnotes);
        EXPECT_EQ(doc.Caret.Paragraph, note);
        // Offset 3 is past the two mark characters and the blank of "*+ ".
        EXPECT_EQ(doc.Caret.Offset, 3);
        TField* reference = References().front();
        EXPECT_FALSE(reference->Flags & TField::ffAutoNumbered);
        EXPECT_EQ(reference->NoteContainer->Endnote, 1);
        // Offset 3 of paragraph 0 is the first mark character, right after "See".
        TTextPosition inMark = At(0, 3);
        EXPECT_EQ(doc.FindFieldAt(inMark, nullptr, ftSymbol, fkField) != nullptr, c.SymbolField);
        TTextPosition inNote = At(note, 0);
        EXPECT_EQ(doc.FindFieldAt(inNote, nullptr, ftSymbol, fkField) != nullptr, c.SymbolField);
        // Undo inside the loop leaves no endnote paragraphs for the next case.
        doc.Undo(true);
        EXPECT_EQ(doc.StoryCounts[siEndnotes], 0);
    }
}

TEST_F(NotesTest, ControlCharactersOfACustomMarkAreLeftOut)
{
    Paragraphs({ "x" });
    PlaceCaret(0, 1);
    // The explicit length of 4 keeps the embedded null in the string. Both control characters are
    // dropped from the reference and the note, so offset 3 counts only "ab" and the blank.
    InsertNote(1, std::u16string(u"a\0\x1E"
                                 u"b",
                                 4));
    EXPECT_EQ(Text(), "xab");
    EXPECT_EQ(StoryText(siFootnotes), "ab ");
    EXPECT_EQ(doc.Caret.Offset, 3);
}

TEST_F(NotesTest, NoteTextsFollowTheOrderOfTheirReferences)
{
    struct TCase
    {
        int32_t FirstAt;
        const char* FirstText;
        int32_t SecondAt;
        const char* SecondText;
    };
    // A new note text always goes to the story's start, before the notes there.
    const TCase cases[] = { { 3, "early", 8, "late" }, { 7, "late", 3, "early" } };
    // Case one inserts at 3 and then at 8, which is the end of the text once the first reference
    // has added a character. Case two inserts at 7 and then at 3, ahead of the existing reference.
    // Both must give "early" for the reference after "one".
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.FirstText);
        Paragraphs({ "one two" });
        PlaceCaret(0, c.FirstAt);
        InsertNote(1);
        Type(c.FirstText);
        PlaceCaret(0, c.SecondAt);
        InsertNote(1);
        Type(c.SecondText);

        EXPECT_EQ(Text(), "one\x11 two\x11");
        EXPECT_EQ(StoryText(siFootnotes), "# early|# late");
        const std::vector<TField*> references = References();
        ASSERT_EQ(references.size(), 2u);
        const int32_t first = doc.StoryFirst(siFootnotes);
        for (int32_t i = 0; i < 2; ++i) {
            const TTextRange range = RangeOf(references[static_cast<size_t>(i)]->NoteContainer);
            EXPECT_EQ(range.Start.Paragraph, first + i);
            EXPECT_EQ(range.Start.Offset, 0);
            // Each note text starts a paragraph at offset 0 and ends no later than the next
            // paragraph, so the i-th reference owns the i-th note paragraph.
            EXPECT_LE(range.End.Paragraph, first + i + 1);
        }
        // UndoAll takes back the typing and both insertions.
        doc.UndoAll();
        EXPECT_EQ(doc.StoryCounts[siFootnotes], 0);
    }
}

TEST_F(NotesTest, ConvertingMovesTheNoteBetweenStoriesAndBack)
{
    Paragraphs({ "a b" });
    PlaceCaret(0, 1);
    InsertNote(1);
    Type("first");
    PlaceCaret(0, 4);
    InsertNote(1);
    Type("second");
    const std::string before = Streams();
    // References() is in text order, so back() is the reference after "b".
    TField* second = References().back()->NoteContainer;

    // The last note of the footnote story, then the endnote story's only one back.
    Convert({ second });
    EXPECT_EQ(StoryText(siFootnotes), "# first");
    EXPECT_EQ(StoryText(siEndnotes), "# second");
    EXPECT_EQ(second->Endnote, 1);
    // After a conversion the caret is at the start of the moved note.
    EXPECT_EQ(doc.Caret.Paragraph, doc.StoryFirst(siEndnotes));
    EXPECT_EQ(doc.Caret.Offset, 0);

    Convert({ second });
    EXPECT_EQ(StoryText(siFootnotes), "# first|# second");
    EXPECT_EQ(doc.StoryCounts[siEndnotes], 0);
    EXPECT_EQ(second->Endnote, 0);

    // Each conversion is a step of its own. The first undo takes back the move to footnotes, the
    // second restores the streams from before any conversion, and redo reapplies only the first
    // conversion, Endnote flag included.
    doc.Undo(true);
    EXPECT_EQ(StoryText(siEndnotes), "# second");
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_EQ(second->Endnote, 0);
    doc.Redo();
    EXPECT_EQ(StoryText(siEndnotes), "# second");
    EXPECT_EQ(second->Endnote, 1);
}

TEST_F(NotesTest, ConvertingIntoAStoryWithNotesKeepsReferenceOrder)
{
    Paragraphs({ "a b" });
    PlaceCaret(0, 1);
    InsertNote(2);
    Type("endnote");
    PlaceCaret(0, 4);
    InsertNote(1);
    Type("footnote");
    // The footnote's reference lies after the endnote's in the text (offset 4 against 1), so the
    // converted note must follow the existing endnote.
    Convert({ References().back()->NoteContainer });
    EXPECT_EQ(StoryText(siEndnotes), "# endnote|# footnote");
    EXPECT_EQ(doc.StoryCounts[siFootnotes], 0);
}

TEST_F(NotesTest, NoteSeparatorIsExchangedAndUndone)
{
    Paragraphs({ "text" });
    // Set directly, outside any operation, so undo can return 3 only if the request recorded the
    // old value.
    doc.NoteSeparatorFlags = 3;
    doc.Perform(TSetNoteSeparatorRequest { .Separator = 1 });
    EXPECT_EQ(doc.NoteSeparatorFlags, 1);
    doc.Undo(true);
    EXPECT_EQ(doc.NoteSeparatorFlags, 3);
    doc.Redo();
    EXPECT_EQ(doc.NoteSeparatorFlags, 1);
}

class FormatNotesTest : public NotesTest
{
protected:
    // Three paragraphs, each in a section of its own.
    void ThreeSections()
    {
        Paragraphs({ "one", "two", "three" });
        // Paragraphs 0 and 1 each end with a break tag naming a new section; paragraph 2 gets no
        // tag.
        for (int32_t p = 0; p < 2; ++p) {
            TSection* section = doc.NewSection();
            TParagraphBuilder(*doc.Par(p))
                .Text(p == 0 ? "one" : "two")
                .Tag(tkSectionBreak, section->Id)
                .Finish();
        }
        // Marks the section bounds stale so Settle works out again which paragraphs belong to
        // which section.
        doc.SetFlag(dfSectionBoundsDirty, true);
        Settle();
    }

    // FormatNotes over the paragraph's section, in an operation of its own; returns
    // whether the operation recorded anything.
    bool FormatNotes(int32_t paragraph, const TNoteSettings& footnotes,
                     const TNoteSettings& endnotes, const std::array<TCharFormat, 2>& marks)
    {
        // Begin, end, finish and push are called in that order by hand, so the step can be
        // inspected before it enters the history.
        auto step = std::make_unique<TOperation>(doc, unFormatSections);
        TOperation* recorded = step.get();
        doc.BeginOperation(recorded);
        doc.FormatNotes(SectionRange(paragraph), footnotes, marks, endnotes);
        doc.EndOperation();
        doc.FinishOperation();
        // Read while the step is still held here, before PushOperation takes it.
        const bool changed = !recorded->IsEmpty();
        doc.PushOperation(std::move(step));
        return changed;
    }

    bool FormatNotes(int32_t paragraph, const TNoteSettings& footnotes,
                     const TNoteSettings& endnotes)
    {
        // The document's current reference formats are passed as the marks, so only the settings
        // can make a change.
        return FormatNotes(paragraph, footnotes, endnotes,
                           { doc.FootnoteRefFormat, doc.EndnoteRefFormat });
    }

    TTextRange SectionRange(int32_t paragraph)
    {
        TTextRange range;
        // Offset 0 to 1 of the one paragraph is enough to name its section.
        MakeRange(paragraph, 0, paragraph, 1, range);
        return range;
    }

    TSection& SectionOf(int32_t paragraph) { return *doc.SectionOfParagraph(paragraph); }
};

TEST_F(FormatNotesTest, EndnotePositionReachesEverySection)
{
    ThreeSections();
    TNoteSettings footnotes = SectionOf(1).FootnoteSettings;
    TNoteSettings endnotes = SectionOf(1).EndnoteSettings;
    footnotes.Restart = 1;
    endnotes.Position = npEndOfSection;
    // Only section 1 is asked for. The endnote position still lands in all three sections, while
    // the footnote restart stays in section 1 and section 0 keeps 0.
    ASSERT_TRUE(FormatNotes(1, footnotes, endnotes));

    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(SectionOf(p).EndnoteSettings.Position, npEndOfSection) << p;
    EXPECT_EQ(SectionOf(1).FootnoteSettings.Restart, 1);
    EXPECT_EQ(SectionOf(0).FootnoteSettings.Restart, 0);

    doc.Undo(true);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(SectionOf(p).EndnoteSettings.Position, npEndOfDocument) << p;
    EXPECT_EQ(SectionOf(1).FootnoteSettings.Restart, 0);
}

TEST_F(FormatNotesTest, UnchangedSettingsRecordNothing)
{
    ThreeSections();
    const size_t history = doc.History.size();
    // A section's own settings passed back change nothing, so History must not grow.
    EXPECT_FALSE(FormatNotes(1, SectionOf(1).FootnoteSettings, SectionOf(1).EndnoteSettings));
    EXPECT_EQ(doc.History.size(), history);
}

TEST_F(FormatNotesTest, MarkFormatAloneIsAChange)
{
    ThreeSections();
    PlaceCaret(2, 5);
    InsertNote(1);
    // Taken before the format change, so the check is on a mark that already existed.
    TTextPosition mark = doc.GetFieldRange(References().front()).Start;
    TCharFormat bold = UnsetCharFormat();
    bold[TCharAttr::Bold] = 1;
    // Both settings are the section's own, so the bold footnote mark format is the only
    // difference.
    ASSERT_TRUE(FormatNotes(0, SectionOf(0).FootnoteSettings, SectionOf(0).EndnoteSettings,
                            std::array<TCharFormat, 2> { bold, doc.EndnoteRefFormat }));
    EXPECT_EQ(doc.FootnoteRefFormat[TCharAttr::Bold], 1);
    // The marks already in the text take the new format.
    EXPECT_EQ(CharAttr(mark.Paragraph, mark.Offset + 1, TCharAttr::Bold), 1);
    doc.Undo(true);
    EXPECT_EQ(doc.FootnoteRefFormat[TCharAttr::Bold], NotSet);
}

class NoteRefTargetTest : public NotesTest
{
protected:
    TField* Bookmark(const std::u16string& name, TTextPosition start, TTextPosition end)
    {
        // The bookmark is a field with markers at both ends; the list is marked dirty so later
        // lookups rebuild it.
        TField* bookmark = NewTestField(doc, fkBookmark, 0, name);
        doc.AddFieldMarkers(bookmark, start.Paragraph, start.Offset, end.Paragraph, end.Offset);
        doc.SetFlag(dfFieldListDirty, true);
        return bookmark;
    }
};

TEST_F(NoteRefTargetTest, BookmarkMustHoldANoteReference)
{
    Paragraphs({ "plain text", "next" });
    PlaceCaret(0, 5);
    InsertNote(1);
    TField* inText = References().front();
    PlaceCaret(1, 0);
    InsertNote(1);
    // The markers are added inside an operation opened without a step.
    doc.BeginOperation(nullptr);
    Bookmark(u"atNote", At(0, 5), At(0, 6));
    Bookmark(u"endsAtNote", At(0, 0), At(0, 6));
    Bookmark(u"elsewhere", At(0, 0), At(0, 4));
    Bookmark(u"empty", At(0, 2), At(0, 2));
    // Its last character is paragraph 0's mark, not the note opening paragraph 1.
    Bookmark(u"wholeParagraph", At(0, 7), At(1, 0));
    doc.EndOperation();

    struct TCase
    {
        const char16_t* Instruction;
        TField* Target;
    };
    // A target is found when the bookmark's last character is the reference at offset 5, as in
    // "atNote" (5 to 6) and "endsAtNote" (0 to 6). A bookmark ending before it, an empty one, an
    // unknown name or one ending on a paragraph mark finds none.
    const TCase cases[] = {
        { u"NOTEREF atNote", inText },     { u"NOTEREF endsAtNote", inText },
        { u"NOTEREF elsewhere", nullptr }, { u"NOTEREF empty", nullptr },
        { u"NOTEREF missing", nullptr },   { u"NOTEREF wholeParagraph", nullptr },
    };
    for (const TCase& c : cases) {
        TField field;
        field.Instruction = c.Instruction;
        // The instruction is narrowed to chars only for the failure message.
        EXPECT_EQ(FindNoteRefTarget(field, doc), c.Target) << std::string(
            c.Instruction, c.Instruction + std::char_traits<char16_t>::length(c.Instruction));
    }
}

} // namespace

namespace {

TEST_F(NotesTest, DeletingTheOnlyReferenceEmptiesTheNoteStory)
{
    Paragraphs({ "one", "two" });
    PlaceCaret(0, 2);
    InsertNote(1);
    Type("gone");
    ASSERT_EQ(StoryText(siFootnotes), "# gone");
    const std::string before = Streams();

    // After insertion paragraph 0 is "on", the reference, then "e"; deleting offsets 1 to 4
    // removes the only reference, and its note text goes with it.
    Delete(At(0, 1), At(0, 4));
    EXPECT_EQ(Text(), "o|two");
    EXPECT_EQ(StoryText(siFootnotes), "");
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
}

TEST_F(NotesTest, DeletingParagraphsWithAReferenceDeletesThatNotesTextOnly)
{
    Paragraphs({ "one", "two", "three" });
    PlaceCaret(1, 2);
    InsertNote(1);
    Type("gone");
    PlaceCaret(2, 2);
    InsertNote(1);
    Type("kept");
    ASSERT_EQ(StoryText(siFootnotes), "# gone|# kept");
    const std::string before = Streams();

    // The paragraphs that go move the note story up before its texts are deleted.
    Delete(At(0, 1), At(1, 4));
    // The deletion removes the reference in "two", so only the note whose reference is in "three"
    // remains.
    EXPECT_EQ(Text(), "o|th\x11ree");
    EXPECT_EQ(StoryText(siFootnotes), "# kept");
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
}

} // namespace
