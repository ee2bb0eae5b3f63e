// Fields, bookmarks and notes of the DOCX stories: every field is a complex field of
// "fldChar" runs, a bookmark a start and an end beside the runs, a note its own element
// of a notes part with a reference run in the text.

#include "io/DocxWriter.h"
#include "io/DocxWriterStory.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"

#include <algorithm>
#include <string>

namespace {

// A bookmark's id: its index in the document's field list, which every bookmark of
// the document has apart.
std::string BookmarkId(TDocxWriter& writer, const TField& field)
{
    if (writer.BookmarkIds.empty()) {
        TDoc& doc = writer.Doc();
        doc.UpdateFieldList();
        for (size_t i = 0; i < doc.FieldList.size(); ++i)
            writer.BookmarkIds.emplace(doc.FieldList[i], static_cast<int32_t>(i));
    }
    const auto found = writer.BookmarkIds.find(&field);
    return std::to_string(found != writer.BookmarkIds.end() ? found->second : 0);
}

bool IsWrittenBookmark(const TField& field)
{
    return field.Kind == fkBookmark && (field.Flags & TField::ffHiddenBookmark) == 0;
}

} // namespace

void TDocxParagraphWriter::AddFieldCharRun(std::string_view type)
{
    EndRun();
    CurrentRun().AddChildW("fldChar").AddWAttr("fldCharType", type);
    EndRun();
}

void TDocxParagraphWriter::AddInstructionRun(std::u16string_view instruction)
{
    EndRun();
    std::u16string text = u" ";
    text += instruction;
    text += u' ';
    CurrentRun().AddChildW("instrText").SetText(text);
    EndRun();
}

void TDocxParagraphWriter::WriteFieldStart(const TField& field)
{
    switch (field.Kind) {
    case fkField:
        // The code's runs name no font; the result that follows is ordinary text.
        Writer.FieldCodeRun = true;
        AddFieldCharRun("begin");
        AddInstructionRun(field.Instruction);
        // An index entry shows nothing: it has no result.
        if (field.TypeCode != ftIndexEntry)
            AddFieldCharRun("separate");
        Writer.FieldCodeRun = false;
        break;
    case fkBookmark:
        if (IsWrittenBookmark(field)) {
            EndRun();
            TXML& start = Paragraph.AddChildW("bookmarkStart");
            start.AddWAttr("id", BookmarkId(Writer, field));
            start.AddAttrW("w:name", field.Instruction);
        }
        break;
    case fkNoteReference:
        WriteNote(field);
        break;
    case fkNoteNumber:
        EndRun();
        if (Story.StoryIndex == siFootnotes)
            Writer.FootnoteReferencePending = true;
        else if (Story.StoryIndex == siEndnotes)
            Writer.EndnoteReferencePending = true;
        break;
    default:
        break;
    }
    Writer.OpenFields.push_back(&field);
}

void TDocxParagraphWriter::WriteFieldEnd(const TField& field)
{
    // A field that started before the range has nothing to end.
    if (std::find(Writer.OpenFields.begin(), Writer.OpenFields.end(), &field) ==
        Writer.OpenFields.end())
        return;
    if (m_endMarkPassed && !m_lastOfStory) {
        Story.PendingFieldEnds.push_back(&field);
        return;
    }
    CloseField(field);
}

void TDocxParagraphWriter::CloseField(const TField& field)
{
    switch (field.Kind) {
    case fkField:
        Writer.FieldCodeRun = true;
        AddFieldCharRun("end");
        Writer.FieldCodeRun = false;
        break;
    case fkBookmark:
        if (IsWrittenBookmark(field)) {
            EndRun();
            Paragraph.AddChildW("bookmarkEnd").AddWAttr("id", BookmarkId(Writer, field));
        }
        break;
    case fkNoteReference:
    case fkNoteNumber:
        // The text after the mark is no longer in the reference style.
        Writer.FootnoteReferencePending = false;
        Writer.EndnoteReferencePending = false;
        EndRun();
        break;
    default:
        break;
    }
    const auto open = std::find(Writer.OpenFields.rbegin(), Writer.OpenFields.rend(), &field);
    if (open != Writer.OpenFields.rend())
        Writer.OpenFields.erase(std::next(open).base());
}

// The note's text goes into its notes part; the text gets the reference, followed by
// the custom mark, if any, as ordinary text inside the field.
void TDocxParagraphWriter::WriteNote(const TField& reference)
{
    TField* container = reference.NoteContainer;
    if (container == nullptr)
        return;
    const bool endnote = container->Endnote != 0;
    const auto kind = endnote ? TDocxWriter::nkEndnotes : TDocxWriter::nkFootnotes;
    TXML& part = Writer.CreateNotesPart(kind);
    const std::string id = std::to_string(Writer.NextNoteId(kind)++);
    TXML& note = Writer.Blocks(part).AddChildW(endnote ? "endnote" : "footnote");
    note.AddWAttr("id", id);
    WriteDocxNestedStory(Writer, Doc.GetFieldRange(container), part, note);
    Writer.EndBlock(part);

    EndRun();
    (endnote ? Writer.EndnoteReferencePending : Writer.FootnoteReferencePending) = true;
    TXML& mark = AppendRunElement(endnote ? "endnoteReference" : "footnoteReference");
    if ((reference.Flags & TField::ffAutoNumbered) == 0)
        mark.AddWAttr("customMarkFollows", "1");
    mark.AddWAttr("id", id);
}
