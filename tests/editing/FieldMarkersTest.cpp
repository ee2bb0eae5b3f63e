/*
 * Tests how field markers behave when text inside and around a hyperlink field is deleted,
 * replaced or typed, and how inserting and deleting fields, locking ranges and editing
 * instructions are recorded for undo. The fixture builds a first paragraph with the field around
 * "cd" and a second paragraph "gh". Each test then compares the text, the field's paragraph:offset
 * range and the document's streams. ExpectUndoRedo takes the streams after a step, undoes and
 * redoes it, and so leaves the document in the redone state; a test that needs the fresh document
 * again calls Undo once more.
 */
#include "EditingTestSupport.h"
#include "editing/FieldSubOperations.h"
#include "editing/OperationRequests.h"
#include "model/PushedFlags.h"

#include <climits>

namespace {

// A main text whose first paragraph is "ab" [link "cd"] "ef", then "gh".
class FieldMarkersTest : public EditingTest
{
protected:
    FieldMarkersTest()
    {
        // The field object exists before any marker carries its Id, and Paragraphs leaves
        // paragraph 0 empty so that the builder writes all of it.
        link = NewField(fkField, ftHyperlink, u"HYPERLINK \"x\"");
        Paragraphs({ "", "gh" });
        TParagraphBuilder(*doc.Par(0))
            .Text("ab")
            .Tag(tkFieldStart, link->Id)
            .Text("cd")
            .Tag(tkFieldEnd, link->Id)
            .Text("ef")
            .End();
        Settle();
        // Every test here sets this flag after writing markers with the builder and before any
        // field lookup.
        doc.SetFlag(dfFieldListDirty, true);
    }

    TField* NewField(uint8_t kind, uint8_t type, const std::u16string& instruction)
    {
        return NewTestField(doc, kind, type, instruction);
    }

    // "p:o-p:o", or "gone" when the field is no longer in the document.
    std::string RangeOf(TField* field)
    {
        // A field removed by an edit no longer maps from its Id to this object; after an undo the
        // same object maps again, which is why RangeOf on it can read "0:2-0:4" once more.
        if (doc.FieldById(field->Id) != field)
            return "gone";
        const TTextRange r = doc.GetFieldRange(field);
        // Offsets count characters only: "a" and "b" take offsets 0 and 1, so the fresh field
        // around "cd" reads "0:2-0:4".
        return std::to_string(r.Start.Paragraph) + ":" + std::to_string(r.Start.Offset) + "-" +
               std::to_string(r.End.Paragraph) + ":" + std::to_string(r.End.Offset);
    }

    // Undo brings back the streams before the step, redo those after it.
    void ExpectUndoRedo(const std::string& before)
    {
        const std::string after = Streams();
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        doc.Redo();
        EXPECT_EQ(Streams(), after);
    }

    // The hyperlink every test here works against, set by the constructor.
    TField* link { nullptr };
};

TEST_F(FieldMarkersTest, DeletionKeepsCutFieldsAndTakesWholeOnes)
{
    struct TCase
    {
        const char* Name;
        TTextPosition Start;
        TTextPosition End;
        const char* Text;
        const char* Range;
    };
    // Traces over "abcdef": deleting 3-5 takes "de" and leaves "c" at 2-3; deleting 1-3 takes "bc"
    // and leaves "d" at 1-2; any deletion covering both 2 and 4 removes the field; 0:3 to 1:1
    // takes "def", the paragraph break and "g". Text joins paragraphs with "|".
    const TCase cases[] = {
        { "from inside to beyond the end", At(0, 3), At(0, 5), "abcf|gh", "0:2-0:3" },
        { "from before into it", At(0, 1), At(0, 3), "adef|gh", "0:1-0:2" },
        { "the whole field and more", At(0, 1), At(0, 5), "af|gh", "gone" },
        { "exactly the field", At(0, 2), At(0, 4), "abef|gh", "gone" },
        { "inside only", At(0, 2), At(0, 3), "abdef|gh", "0:2-0:3" },
        { "across paragraphs from inside", At(0, 3), At(1, 1), "abch", "0:2-0:3" },
    };
    const std::string fresh = Streams();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Delete(c.Start, c.End);
        EXPECT_EQ(Text(), c.Text);
        EXPECT_EQ(RangeOf(link), c.Range);
        // ExpectUndoRedo ends in the redone state, so a second Undo is needed before the next case
        // starts from the fresh streams.
        ExpectUndoRedo(fresh);
        doc.Undo(true);
        ASSERT_EQ(Streams(), fresh);
        EXPECT_EQ(RangeOf(link), "0:2-0:4");
    }
}

TEST_F(FieldMarkersTest, ReplacingTheFieldTextKeepsItOnlyWhenAskedTo)
{
    const std::string fresh = Streams();
    Replace(At(0, 2), At(0, 4), "XYZ");
    EXPECT_EQ(Text(), "abXYZef|gh");
    EXPECT_EQ(RangeOf(link), "gone");
    doc.Undo(true);
    ASSERT_EQ(Streams(), fresh);

    {
        // keepEmptied lives only for this Replace, and the checks below run after the block.
        TPushedFlags keepEmptied(doc, { dfKeepEmptiedField });
        Replace(At(0, 2), At(0, 4), "XYZ");
    }
    EXPECT_EQ(Text(), "abXYZef|gh");
    // Kept, the field spans exactly the three new characters, offsets 2 to 5.
    EXPECT_EQ(RangeOf(link), "0:2-0:5");
    ExpectUndoRedo(fresh);
}

TEST_F(FieldMarkersTest, ReplacingACutFieldMovesItsMarkerBehindTheNewText)
{
    const std::string fresh = Streams();
    // "de" at 3-5 holds the field's last character and the one after it; the field grows from "c"
    // to "cXYZ", 2-6, because its end marker lands behind the inserted text.
    Replace(At(0, 3), At(0, 5), "XYZ");
    EXPECT_EQ(Text(), "abcXYZf|gh");
    EXPECT_EQ(RangeOf(link), "0:2-0:6");
    ExpectUndoRedo(fresh);
}

TEST_F(FieldMarkersTest, TextTypedAtAFieldsStartStaysOutsideIt)
{
    const std::string fresh = Streams();
    PlaceCaret(0, 2);
    // "X" goes in front of the start marker, which moves the field from 2-4 to 3-5.
    Type("X");
    EXPECT_EQ(Text(), "abXcdef|gh");
    EXPECT_EQ(RangeOf(link), "0:3-0:5");
    ExpectUndoRedo(fresh);
    // Back at the fresh document; typing at offset 4, the field's end, leaves its range at 2-4, so
    // text typed there stays outside too.
    doc.Undo(true);

    PlaceCaret(0, 4);
    Type("Y");
    EXPECT_EQ(RangeOf(link), "0:2-0:4");
}

TEST_F(FieldMarkersTest, ContainersAtAnInsertionPointTakeTheText)
{
    // Unlike the hyperlink, a locked fragment whose start marker sits at the caret takes the typed
    // text: its range grows from 1:0-1:2 to 1:0-1:3.
    TField* locked = NewField(fkLockedFragment, 0, u"");
    TParagraphBuilder(*doc.Par(1))
        .Tag(tkFieldStart, locked->Id)
        .Text("gh")
        .Tag(tkFieldEnd, locked->Id)
        .End();
    Settle();
    doc.SetFlag(dfFieldListDirty, true);
    PlaceCaret(1, 0);
    Type("X");
    EXPECT_EQ(RangeOf(locked), "1:0-1:3");
}

TEST_F(FieldMarkersTest, NewFieldGoesAroundItsPlaceholderBehindTheMarkersThere)
{
    // A bookmark ends at the caret and an empty one stands there.
    TField* before = NewField(fkBookmark, 0, u"before");
    TField* empty = NewField(fkBookmark, 0, u"empty");
    TParagraphBuilder(*doc.Par(1))
        .Tag(tkFieldStart, before->Id)
        .Text("g")
        .Tag(tkFieldEnd, before->Id)
        .Tag(tkFieldStart, empty->Id)
        .Tag(tkFieldEnd, empty->Id)
        .Text("h")
        .End();
    Settle();
    doc.SetFlag(dfFieldListDirty, true);
    const std::string fresh = Streams();
    PlaceCaret(1, 1);
    // The request gives only a type code and a switch; the checks below show that the stored
    // instruction gains the type's keyword in front of the switch.
    doc.Perform(TInsertFieldOfTypeRequest { .TypeCode = 33, .Instruction = u"\\* Arabic" });

    // The placeholder has become the field's computed result, the page number.
    EXPECT_EQ(Text(), "abcdef|g1h");
    doc.UpdateFieldList();
    TField* page = doc.FindFieldAt(At(1, 1), nullptr, 33, fkField);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Instruction, u"PAGE \\* Arabic");
    EXPECT_EQ(RangeOf(page), "1:1-1:2");
    EXPECT_EQ(doc.Caret.Offset, 2);
    EXPECT_EQ(RangeOf(before), "1:0-1:1");
    EXPECT_EQ(RangeOf(empty), "1:1-1:1");
    const std::string stream = StreamText(*doc.Par(1));
    const std::string id = std::to_string(page->Id);
    // The expected stream shows the empty bookmark's marker first, then the new field's markers
    // around "1", then "h", so the new field goes behind markers already at the caret.
    EXPECT_NE(stream.find("<31:" + std::to_string(empty->Id) + "><30:" + id + ">1<31:" + id + ">h"),
              std::string::npos)
        << stream;
    ExpectUndoRedo(fresh);
}

TEST_F(FieldMarkersTest, InsertingAndDeletingAFieldRoundTrips)
{
    TField* empty = NewField(fkField, 31, u"DATE");
    const std::string fresh = Streams();
    PlaceCaret(0, 1);
    doc.Perform(TInsertFieldRequest { .Field = *empty });
    const std::string inserted = Streams();
    // The inserted field holds no text, so its range is empty at 0:1 and the hyperlink's offsets
    // stay at 2-4.
    EXPECT_EQ(RangeOf(empty), "0:1-0:1");
    EXPECT_EQ(RangeOf(link), "0:2-0:4");
    ExpectUndoRedo(fresh);

    std::vector<TField*> fields { empty, link };
    // Deleting fields takes out their markers but not their text, so "cd" stays and the text
    // matches the fresh one.
    doc.Perform(TDeleteFieldsRequest { .Fields = fields });
    EXPECT_EQ(Streams().find("<30:"), std::string::npos);
    EXPECT_EQ(RangeOf(link), "gone");
    EXPECT_EQ(Text(), "abcdef|gh");
    // The step undone here is the deletion, so the streams with the inserted field are what Undo
    // must bring back.
    ExpectUndoRedo(inserted);
}

TEST_F(FieldMarkersTest, LockingSelectedRangesAndUnlockingThem)
{
    const std::string fresh = Streams();
    Select(0, 1, 1, 1);
    doc.Perform(TToggleSelectionLockRequest {});
    doc.UpdateFieldList();
    ASSERT_EQ(doc.LockedFields.size(), 1u);
    TField* locked = doc.LockedFields[0];
    // The lock spans the selection exactly, 0:1 to 1:1, reaching across the hyperlink without
    // changing it.
    EXPECT_EQ(RangeOf(locked), "0:1-1:1");
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(RangeOf(link), "0:2-0:4");
    ExpectUndoRedo(fresh);

    // Locking the same range again adds nothing.
    const std::string lockedStreams = Streams();
    Select(0, 1, 1, 1);
    doc.Perform(TToggleSelectionLockRequest {});
    EXPECT_EQ(Streams(), lockedStreams);

    std::vector<TField*> unlock { locked };
    // Given a list through Unlock, the same request removes those locks instead of adding one.
    doc.Perform(TToggleSelectionLockRequest { .Unlock = &unlock });
    EXPECT_EQ(Streams(), fresh);
    EXPECT_EQ(RangeOf(locked), "gone");
    ExpectUndoRedo(lockedStreams);
}

TEST_F(FieldMarkersTest, EditingAnInstructionIsUndone)
{
    doc.Perform(TEditFieldCodeRequest { .Field = *link, .Instruction = u"HYPERLINK \"y\"" });
    EXPECT_EQ(link->Instruction, u"HYPERLINK \"y\"");
    doc.Undo(true);
    EXPECT_EQ(link->Instruction, u"HYPERLINK \"x\"");
    doc.Redo();
    EXPECT_EQ(link->Instruction, u"HYPERLINK \"y\"");
}

} // namespace
