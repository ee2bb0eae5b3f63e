// Fields, notes and bookmarks of the DOC text: a field is its begin character, the
// instruction, a separator and the result, then its end character, each character listed
// in its story's field list; a note's reference is listed with its text's place in the notes
// story; a bookmark is a name and a start and an end position.

#include "io/WordWriterFields.h"

#include "io/WordDocWriter.h"
#include "io/WordWriterText.h"
#include "model/Field.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t FieldBeginChar = 0x13;
constexpr uint16_t FieldSeparatorChar = 0x14;
constexpr uint16_t FieldEndChar = 0x15;
constexpr uint16_t BlankChar = 0x20;

// A note reference's descriptor: numbered automatically, or with a mark of its own.
constexpr uint16_t AutoNumberedNote = 1;
constexpr uint16_t CustomMarkNote = 0;

// The extended form of a string table: a marker, the count, and no extra data per string.
constexpr uint16_t ExtendedStringTable = 0xFFFF;

bool IsWrittenBookmark(const TField& field)
{
    return field.Kind == fkBookmark && (field.Flags & TField::ffHiddenBookmark) == 0;
}

bool IsIndexEntry(const TField& field)
{
    return field.Kind == fkField && field.TypeCode == ftIndexEntry;
}

void AppendCps(TWordStream& table, const std::vector<uint32_t>& cps)
{
    for (const uint32_t cp : cps)
        table.AppendLong(cp);
}

// The characters before the endnotes: the main text, the footnotes and the headers.
uint32_t CpsBeforeEndnotes(const TWordDocWriter& writer)
{
    const auto length = [&writer](TWordStoryKind story) {
        return writer.StoryLengths[static_cast<size_t>(story)];
    };
    return length(TWordStoryKind::Main) + length(TWordStoryKind::Footnotes) +
           length(TWordStoryKind::Headers);
}

void WriteNotePlc(TWordDocWriter& writer, const TWordNotes& notes, bool endnotes)
{
    if (notes.IsEmpty())
        return;
    TWordStream& table = writer.Table;
    uint32_t fc = table.Position();
    AppendCps(table, notes.ReferenceCps);
    table.AppendLong(CpsBeforeEndnotes(writer) + 1);
    for (const bool automatic : notes.AutoNumbered)
        table.AppendWord(automatic ? AutoNumberedNote : CustomMarkNote);
    writer.Fib.MarkPair(endnotes ? fpPlcfendRef : fpPlcffndRef, fc, table);
    fc = table.Position();
    AppendCps(table, notes.TextCps);
    writer.Fib.MarkPair(endnotes ? fpPlcfendTxt : fpPlcffndTxt, fc, table);
}

} // namespace

// --- Marks in the text ---------------------------------------------------------------

void TWordTextWriter::WriteFieldChar(uint8_t character, const TField& field, uint8_t descriptor,
                                     uint8_t flags)
{
    FlushCharRun();
    if (!IsIndexEntry(field))
        m_writer.Marks.StoryFields().push_back({ StoryCp(), { descriptor, flags } });
    std::vector<uint8_t> extra;
    // An index entry shows nothing in the text.
    if (IsIndexEntry(field))
        AppendByteSprm(extra, WordSprmCode::CFFldVanish, 1);
    AppendByteSprm(extra, WordSprmCode::CFSpec, 1);
    WriteSpecialRun(character, extra);
}

void TWordTextWriter::SetPendingReference(TWordNoteReference reference)
{
    if (m_writer.Marks.PendingReference == reference)
        return;
    FlushCharRun();
    m_writer.Marks.PendingReference = reference;
}

void TWordTextWriter::AddBookmark(const TField* field, std::u16string name)
{
    TWordBookmarks& bookmarks = m_writer.Marks.Bookmarks;
    bookmarks.Fields.push_back(field);
    bookmarks.StartCps.push_back(Cp());
    bookmarks.EndIndexes.push_back(0);
    if (name.size() > MaxWordBookmarkName)
        name.resize(MaxWordBookmarkName);
    bookmarks.Names.push_back(std::move(name));
}

// The bookmark started last with this field (the latest, for the hidden ones without one).
void TWordTextWriter::EndBookmark(const TField* field)
{
    TWordBookmarks& bookmarks = m_writer.Marks.Bookmarks;
    const auto started = std::find(bookmarks.Fields.rbegin(), bookmarks.Fields.rend(), field);
    if (started == bookmarks.Fields.rend())
        return;
    const auto index = static_cast<size_t>(bookmarks.Fields.rend() - started - 1);
    bookmarks.EndIndexes[index] = static_cast<uint32_t>(bookmarks.EndCps.size());
    bookmarks.EndCps.push_back(Cp());
}

void TWordTextWriter::WriteFieldStart(const TField& field)
{
    TWordFieldMarks& marks = m_writer.Marks;
    switch (field.Kind) {
    case fkField:
        WriteFieldChar(FieldBeginChar, field, WordFieldBegin, field.TypeCode);
        WriteChar(BlankChar, BlankChar);
        WriteText(field.Instruction);
        WriteChar(BlankChar, BlankChar);
        // An index entry has no result: its instruction runs to its end.
        if (!IsIndexEntry(field))
            WriteFieldChar(FieldSeparatorChar, field, WordFieldSeparatorDescriptor,
                           WordFieldSeparatorFlags);
        break;
    case fkBookmark:
        if (IsWrittenBookmark(field))
            AddBookmark(&field, field.Instruction);
        break;
    case fkNoteReference:
        if (const TField* container = field.NoteContainer) {
            TWordNotes& notes = marks.NotesOf(container->Endnote != 0);
            notes.ReferenceCps.push_back(Cp());
            notes.AutoNumbered.push_back((field.Flags & TField::ffAutoNumbered) != 0);
            notes.Containers.push_back(field.NoteContainer);
            SetPendingReference(container->Endnote != 0 ? TWordNoteReference::Endnote
                                                        : TWordNoteReference::Footnote);
        }
        break;
    case fkNoteNumber:
        if (marks.Story == TWordStoryKind::Footnotes)
            SetPendingReference(TWordNoteReference::Footnote);
        else if (marks.Story == TWordStoryKind::Endnotes)
            SetPendingReference(TWordNoteReference::Endnote);
        break;
    default:
        break;
    }
    marks.OpenFields.push_back(&field);
}

bool TWordTextWriter::WriteFieldEnd(const TField& field)
{
    std::vector<const TField*>& open = m_writer.Marks.OpenFields;
    // A field that started before the range has nothing to end.
    const auto found = std::find(open.rbegin(), open.rend(), &field);
    if (found == open.rend())
        return false;
    open.erase(std::next(found).base());
    switch (field.Kind) {
    case fkField:
        WriteFieldChar(FieldEndChar, field, WordFieldEndDescriptor, WordFieldEndFlags);
        return true;
    case fkBookmark:
        if (IsWrittenBookmark(field))
            EndBookmark(&field);
        return false;
    case fkNoteReference:
    case fkNoteNumber:
        SetPendingReference(TWordNoteReference::None);
        return false;
    default:
        return false;
    }
}

uint32_t TWordTextWriter::CloseOpenFields()
{
    std::vector<const TField*>& open = m_writer.Marks.OpenFields;
    uint32_t written = 0;
    while (open.size() > m_openFieldsBefore) {
        if (WriteFieldEnd(*open.back()))
            ++written;
    }
    return written;
}

// The pictures of the picture bullets go hidden into their bookmark; the caret's and the
// writing target's bookmarks are empty, their names say what they keep.
void TWordTextWriter::WriteHiddenBookmarks()
{
    m_hiddenWritten = true;
    FlushCharRun();
    if (!m_hidden->Pictures.empty()) {
        AddBookmark(nullptr, u"_PictureBullets");
        for (const TDocObject* picture : m_hidden->Pictures)
            WritePicture(*picture, true);
        EndBookmark(nullptr);
    }
    for (const std::u16string* name : { &m_hidden->Caret, &m_hidden->WritingTarget }) {
        if (name->empty())
            continue;
        AddBookmark(nullptr, *name);
        EndBookmark(nullptr);
    }
}

// --- Tables ----------------------------------------------------------------------------

void WriteNotePlcs(TWordDocWriter& writer)
{
    WriteNotePlc(writer, writer.Marks.Footnotes, false);
    WriteNotePlc(writer, writer.Marks.Endnotes, true);
}

void WriteBookmarks(TWordDocWriter& writer)
{
    const TWordBookmarks& bookmarks = writer.Marks.Bookmarks;
    if (bookmarks.StartCps.empty())
        return;
    TWordStream& table = writer.Table;
    uint32_t fc = table.Position();
    table.AppendWord(ExtendedStringTable);
    table.AppendWord(static_cast<uint16_t>(bookmarks.Names.size()));
    table.AppendWord(0);
    for (const std::u16string& name : bookmarks.Names) {
        table.AppendWord(static_cast<uint16_t>(name.size()));
        for (const char16_t unit : name)
            table.AppendWord(static_cast<uint16_t>(unit));
    }
    writer.Fib.MarkPair(fpSttbfBkmk, fc, table);

    const uint32_t finalCp = CpsBeforeEndnotes(writer) +
                             writer.StoryLengths[static_cast<size_t>(TWordStoryKind::Endnotes)];
    fc = table.Position();
    AppendCps(table, bookmarks.StartCps);
    table.AppendLong(finalCp);
    for (const uint32_t end : bookmarks.EndIndexes) {
        table.AppendWord(static_cast<uint16_t>(end));
        table.AppendWord(0);
    }
    writer.Fib.MarkPair(fpPlcfBkf, fc, table);
    fc = table.Position();
    AppendCps(table, bookmarks.EndCps);
    table.AppendLong(finalCp);
    writer.Fib.MarkPair(fpPlcfBkl, fc, table);
}

void WriteFieldPlcs(TWordDocWriter& writer)
{
    struct TStoryList
    {
        TWordStoryKind Story;
        TWordFibPair Pair;
    };
    constexpr std::array<TStoryList, WordStoryKindCount> Lists { {
        { TWordStoryKind::Main, fpPlcfFldMom },
        { TWordStoryKind::Headers, fpPlcfFldHdr },
        { TWordStoryKind::Footnotes, fpPlcfFldFtn },
        { TWordStoryKind::Endnotes, fpPlcfFldEdn },
    } };
    TWordStream& table = writer.Table;
    for (const TStoryList& list : Lists) {
        const std::vector<TWordFieldEntry>& fields =
            writer.Marks.Fields[static_cast<size_t>(list.Story)];
        if (fields.empty())
            continue;
        const uint32_t fc = table.Position();
        for (const TWordFieldEntry& entry : fields)
            table.AppendLong(entry.Cp);
        table.AppendLong(writer.StoryLengths[static_cast<size_t>(list.Story)]);
        for (const TWordFieldEntry& entry : fields)
            table.Append(entry.Descriptor);
        writer.Fib.MarkPair(list.Pair, fc, table);
    }
}
