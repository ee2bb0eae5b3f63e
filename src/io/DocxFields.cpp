// Fields, bookmarks, hyperlinks, notes, headers and footers of a DOCX package.

#include "formats/ReaderLimits.h"
#include "foundation/CodePages.h"
#include "io/DocxReader.h"
#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"
#include "model/Section.h"
#include "platform/Locale.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int NoteFootnote = 1;
constexpr int NoteEndnote = 2;

bool HasFieldStart(const TPar& par)
{
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag() && item.Tag.Kind == tkFieldStart)
            return true;
    }
    return false;
}

int32_t ParagraphIndexOf(const TDoc& doc, const TPar* par)
{
    return !doc.Paragraphs.empty() && doc.Paragraphs.back() == par ? doc.ParCount() - 1 : 0;
}

std::string ToAnsi(std::string_view utf8)
{
    return WideToAnsi(Utf8ToWide(utf8), GetDefaultCodePage());
}

} // namespace

// --- Stories ---------------------------------------------------------------------------

// While it lives, paragraphs go to the end of the document's list as usual, starting
// with a fresh one; Finish takes them out again. The fields, the pending note mark, the
// part and the flags of the text around the story wait meanwhile, so that nothing
// opened outside ends inside the story or the other way round.
class TDocxReader::TStoryScope
{
public:
    TStoryScope(TDocxReader& reader, const TXML& part)
        : m_reader(reader), m_current(reader.m_state.CurrentParagraph),
          m_storyStart(reader.m_storyStart), m_inStory(reader.m_inStory),
          m_inParagraph(reader.m_inParagraph), m_part(reader.m_currentPart),
          m_fields(std::move(reader.m_complexFields)), m_uncounted(reader.m_uncountedFields),
          m_pending(reader.m_pendingNoteReference),
          m_pendingParagraph(reader.m_pendingNoteParagraph), m_parBase(reader.m_parBase),
          m_runFormat(reader.m_runFormat), m_formatInForce(reader.m_formatInForce),
          m_cnfStyle(std::move(reader.m_cnfStyle)), m_table(std::exchange(reader.m_table, nullptr)),
          m_tableDepth(std::exchange(reader.m_tableDepth, 0))
    {
        TDoc& doc = reader.m_doc;
        // Tables inside notes, headers and footers are built as tables.
        doc.PushFlagOff(dfFlattenTables);
        reader.m_complexFields.clear();
        reader.m_uncountedFields = 0;
        reader.m_pendingNoteReference = nullptr;
        reader.m_pendingNoteParagraph = nullptr;
        reader.m_cnfStyle.clear();
        reader.m_inStory = true;
        reader.m_inParagraph = false;
        reader.m_currentPart = &part;
        TPar* par = NewParagraph(&doc);
        par->Format = reader.m_state.DefaultParFormat;
        reader.m_storyStart = doc.Paragraphs.size();
        doc.Paragraphs.push_back(par);
        reader.m_state.CurrentParagraph = par;
    }

    ~TStoryScope()
    {
        if (!m_finished) {
            for (TPar* par : TakeParagraphs())
                FreeParagraph(par);
        }
    }

    TStoryScope(const TStoryScope&) = delete;
    TStoryScope& operator=(const TStoryScope&) = delete;

    // The story's paragraphs, each finished with its mark. Fields it left open end with
    // its text. The unfinished paragraph the last mark left behind goes, unless it holds
    // something (text outside any paragraph, or a field start).
    std::vector<TPar*> Finish()
    {
        m_finished = true;
        TDocxReader& reader = m_reader;
        while (!reader.m_complexFields.empty()) {
            if (const TField* field = reader.m_complexFields.back().Field) {
                reader.AppendZeroWidthTag(tkFieldEnd, field->Id);
                reader.ForgetOpenField(field);
            }
            reader.m_complexFields.pop_back();
        }
        TPar& last = reader.CurrentParagraph();
        const TPar* previous = reader.PreviousParagraph();
        // After a table the story needs a paragraph of its own to end with.
        const bool afterTable = previous != nullptr && previous->IsTableParagraph();
        if (last.Length() == 0 && !HasFieldStart(last) && !afterTable) {
            TDoc& doc = reader.m_doc;
            doc.Paragraphs.pop_back();
            FreeParagraph(&last);
            reader.m_state.CurrentParagraph =
                doc.Paragraphs.size() > reader.m_storyStart ? doc.Paragraphs.back() : nullptr;
        } else {
            // No paragraph was read into it: it takes the document's paragraph format. A
            // story with nothing at all in it still shows one blank.
            if (last.Length() == 0)
                last.Format = reader.m_state.DefaultParFormat;
            if (last.Length() == 0 && previous == nullptr)
                reader.AppendCharacters(" ");
            last.Format[TParAttr::InTable] = 0;
            reader.AppendSpecialChar(ccParagraphMark);
        }
        return TakeParagraphs();
    }

private:
    std::vector<TPar*> TakeParagraphs()
    {
        TDocxReader& reader = m_reader;
        std::vector<TPar*>& pars = reader.m_doc.Paragraphs;
        const auto first =
            pars.begin() + static_cast<std::ptrdiff_t>(std::min(reader.m_storyStart, pars.size()));
        std::vector<TPar*> taken(first, pars.end());
        pars.erase(first, pars.end());
        // A field the story opened and an exception left open must not end elsewhere.
        for (const TComplexField& entry : reader.m_complexFields)
            reader.ForgetOpenField(entry.Field);
        reader.m_complexFields = std::move(m_fields);
        reader.m_uncountedFields = m_uncounted;
        reader.m_pendingNoteReference = m_pending;
        reader.m_pendingNoteParagraph = m_pendingParagraph;
        reader.m_state.CurrentParagraph = m_current;
        reader.m_storyStart = m_storyStart;
        reader.m_inStory = m_inStory;
        reader.m_inParagraph = m_inParagraph;
        reader.m_currentPart = m_part;
        // The text after the story goes on in the formats it was written in.
        reader.m_parBase = m_parBase;
        reader.m_runFormat = m_runFormat;
        reader.m_formatInForce = m_formatInForce;
        reader.m_cnfStyle = std::move(m_cnfStyle);
        // A note read in a table cell: its own tables are tables of the first level.
        reader.m_table = std::move(m_table);
        reader.m_tableDepth = m_tableDepth;
        reader.m_doc.PopFlag();
        return taken;
    }

    TDocxReader& m_reader;
    TPar* m_current;
    size_t m_storyStart;
    bool m_inStory;
    bool m_inParagraph;
    const TXML* m_part;
    std::vector<TComplexField> m_fields;
    int32_t m_uncounted;
    TField* m_pending;
    TPar* m_pendingParagraph;
    TCharFormat m_parBase;
    TCharFormat m_runFormat;
    TCharFormat m_formatInForce;
    std::string m_cnfStyle;
    decltype(TDocxReader::m_table) m_table;
    int32_t m_tableDepth;
    bool m_finished { false };
};

TPar* TDocxReader::PreviousParagraph() const
{
    const std::vector<TPar*>& pars = m_doc.Paragraphs;
    const auto begin =
        pars.begin() + static_cast<std::ptrdiff_t>(std::min(m_storyStart, pars.size()));
    const auto it = std::find(std::make_reverse_iterator(pars.end()),
                              std::make_reverse_iterator(begin), m_state.CurrentParagraph);
    if (it == std::make_reverse_iterator(begin) ||
        std::next(it) == std::make_reverse_iterator(begin))
        return nullptr;
    return *std::next(it);
}

bool TDocxReader::ResultIsEmpty(const TPar* startParagraph, int32_t startOffset) const
{
    return m_state.CurrentParagraph == startParagraph && CurrentParagraph().Length() == startOffset;
}

void TDocxReader::ForgetOpenField(const TField* field)
{
    if (field == nullptr)
        return;
    std::vector<TField*>& open = m_state.OpenFields;
    const auto it = std::find(open.rbegin(), open.rend(), field);
    if (it != open.rend())
        open.erase(std::next(it).base());
}

void TDocxReader::AppendFieldEnd(const TField& field, bool stayInCurrent)
{
    TPar* target = m_state.CurrentParagraph;
    if (!stayInCurrent && target->Length() == 0) {
        if (TPar* previous = PreviousParagraph())
            target = previous;
    }
    AppendObjectItem(target->Stream, tkFieldEnd, field.Id);
    target->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

// --- Complex fields --------------------------------------------------------------------

bool TDocxReader::InFieldInstruction() const
{
    return std::any_of(m_complexFields.begin(), m_complexFields.end(),
                       [](const TComplexField& entry) { return entry.InInstruction; });
}

bool TDocxReader::InsideTocField() const
{
    return std::any_of(m_complexFields.begin(), m_complexFields.end(),
                       [](const TComplexField& entry) {
                           return entry.Field != nullptr && entry.Field->TypeCode == ftToc;
                       });
}

bool TDocxReader::EnclosingFieldInInstruction() const
{
    return m_complexFields.size() > 1 &&
           std::any_of(m_complexFields.begin(), m_complexFields.end() - 1,
                       [](const TComplexField& entry) { return entry.InInstruction; });
}

void TDocxReader::CreateComplexField(TComplexField& entry)
{
    entry.Separated = true;
    entry.StartParagraph = m_state.CurrentParagraph;
    entry.StartOffset = CurrentParagraph().Length();
    entry.Field = BeginImportedField(m_state, entry.Instruction, UnknownFieldType, m_inStory);
}

void TDocxReader::ReadDocxFieldChar(const TXML& fldChar)
{
    if (m_state.CurrentParagraph == nullptr)
        return;
    switch (LookupDocxValueName(fldChar.Attr("w:fldCharType"))) {
    case TDocxValue::Begin:
        if (m_uncountedFields > 0 || m_complexFields.size() >= static_cast<size_t>(MaxFieldNesting))
            ++m_uncountedFields;
        else
            m_complexFields.emplace_back();
        return;
    case TDocxValue::Separate:
        if (m_uncountedFields > 0 || m_complexFields.empty())
            return;
        if (TComplexField& entry = m_complexFields.back(); entry.InInstruction) {
            entry.InInstruction = false;
            // A field inside another field's instruction is part of that instruction.
            if (!EnclosingFieldInInstruction())
                CreateComplexField(entry);
        }
        return;
    case TDocxValue::End:
        if (m_uncountedFields > 0)
            --m_uncountedFields;
        else if (!m_complexFields.empty())
            EndComplexField();
        return;
    default:
        return;
    }
}

void TDocxReader::EndComplexField()
{
    TComplexField& entry = m_complexFields.back();
    entry.InInstruction = false;
    if (EnclosingFieldInInstruction()) {
        // Its instruction joins that of the field whose instruction it stands in.
        const auto outer = std::find_if(m_complexFields.rbegin() + 1, m_complexFields.rend(),
                                        [](const TComplexField& e) { return e.InInstruction; });
        outer->Instruction += entry.Instruction;
        m_complexFields.pop_back();
        return;
    }
    if (entry.Field != nullptr && ResultIsEmpty(entry.StartParagraph, entry.StartOffset))
        AppendCharacters(" ");
    else if (!entry.Separated)
        CreateComplexField(entry);
    if (TField* field = entry.Field) {
        // An index entry keeps its end where it is, and so does a field that begins in
        // the current paragraph.
        AppendFieldEnd(*field, field->TypeCode == ftIndexEntry ||
                                   entry.StartParagraph == m_state.CurrentParagraph);
        ForgetOpenField(field);
    }
    m_complexFields.pop_back();
}

void TDocxReader::ReadDocxInstrText(const TXML& instrText)
{
    // Instructions of fields nested beyond the limit go to the innermost kept field.
    if (!m_complexFields.empty() && m_complexFields.back().InInstruction)
        m_complexFields.back().Instruction += instrText.Text();
}

// --- Simple fields, page numbers, hyperlinks -------------------------------------------

void TDocxReader::ReadDocxSimpleField(const TXML& fldSimple)
{
    if (m_state.CurrentParagraph == nullptr)
        return;
    std::u16string instruction;
    fldSimple.FindWAttrW("instr", instruction);
    TPar* startParagraph = m_state.CurrentParagraph;
    const int32_t startOffset = CurrentParagraph().Length();
    TField* field = BeginImportedField(m_state, instruction, UnknownFieldType, m_inStory);
    ReadDocxBlock(fldSimple, false);
    if (field == nullptr)
        return;
    if (ResultIsEmpty(startParagraph, startOffset))
        AppendCharacters(" ");
    AppendZeroWidthTag(tkFieldEnd, field->Id);
    ForgetOpenField(field);
}

void TDocxReader::ReadDocxPageNumber(const TXML&)
{
    if (m_state.CurrentParagraph == nullptr)
        return;
    TField* field = AddReadField(m_doc, fkField);
    field->TypeCode = ftPage;
    field->Instruction = u"PAGE";
    AppendZeroWidthTag(tkFieldStart, field->Id);
    AppendCharacters("1");
    AppendZeroWidthTag(tkFieldEnd, field->Id);
}

void TDocxReader::ReadDocxHyperlink(const TXML& hyperlink)
{
    if (m_state.CurrentParagraph == nullptr)
        return;
    std::string address;
    if (const std::string_view relId = hyperlink.Attr("r:id"); !relId.empty())
        address = ToAnsi(m_package.ExternalTarget(*m_currentPart, relId));
    std::u16string tooltip;
    hyperlink.FindWAttrW("tooltip", tooltip);
    TField* field = AddReadField(m_doc, fkField);
    field->TypeCode = ftHyperlink;
    field->Instruction =
        BuildHyperlinkInstruction(address, ToAnsi(hyperlink.Attr("w:anchor")), tooltip);
    TPar* startParagraph = m_state.CurrentParagraph;
    const int32_t startOffset = CurrentParagraph().Length();
    field->Range.Start.Paragraph = ParagraphIndexOf(m_doc, startParagraph);
    field->Range.Start.Offset = startOffset;
    field->Range.End = field->Range.Start;
    AppendZeroWidthTag(tkFieldStart, field->Id);
    ReadDocxBlock(hyperlink, false);
    if (ResultIsEmpty(startParagraph, startOffset))
        AppendCharacters(" ");
    AppendZeroWidthTag(tkFieldEnd, field->Id);
}

// --- Bookmarks -------------------------------------------------------------------------

void TDocxReader::ReadDocxBookmarkStart(const TXML& bookmarkStart)
{
    std::u16string name;
    if (m_inStory || m_state.CurrentParagraph == nullptr ||
        !bookmarkStart.FindWAttrW("name", name) || name.empty())
        return;
    if (!m_bookmarkNamesLoaded) {
        m_bookmarkNamesLoaded = true;
        const int32_t codePage = GetDefaultCodePage();
        for (const auto* names : { &m_doc.BookmarkNames, &m_doc.SortedBookmarkNames }) {
            for (const TBookmarkName& entry : *names)
                m_bookmarkNames.try_emplace(ToLowerLocale(AnsiToWide(entry.Name, codePage), 0),
                                            entry.Field);
        }
    }
    // Names differing only in case are the same bookmark: the first one wins.
    const auto [slot, added] = m_bookmarkNames.try_emplace(ToLowerLocale(name, 0), nullptr);
    if (!added)
        return;
    TField* field = AddReadField(m_doc, fkBookmark);
    slot->second = field;
    field->Instruction = name;
    m_state.OpenFields.push_back(field);
    AppendZeroWidthTag(tkFieldStart, field->Id);
    m_doc.BookmarkNames.push_back(TBookmarkName { WideToAnsi(name, GetDefaultCodePage()), field });
    m_openBookmarks.push_back({ DocxIntAttr(bookmarkStart, "w:id", 0), field });
}

void TDocxReader::ReadDocxBookmarkEnd(const TXML& bookmarkEnd)
{
    if (m_inStory || m_state.CurrentParagraph == nullptr)
        return;
    const int32_t id = DocxIntAttr(bookmarkEnd, "w:id", 0);
    const auto open = std::find_if(m_openBookmarks.rbegin(), m_openBookmarks.rend(),
                                   [id](const TOpenBookmark& entry) { return entry.FileId == id; });
    if (open == m_openBookmarks.rend())
        return;
    TField* field = open->Field;
    m_openBookmarks.erase(std::next(open).base());
    // A bookmark that ends where a paragraph begins ends with the paragraph before,
    // unless it also begins there.
    AppendFieldEnd(*field, HasLeadingFieldStart(m_state, *field));
    ForgetOpenField(field);
}

// --- Notes -----------------------------------------------------------------------------

const TXML& TDocxReader::FindNote(int noteKind, std::string_view id)
{
    const size_t kind = noteKind == NoteEndnote ? 1 : 0;
    std::unordered_map<std::string, const TXML*>& notes = m_notesById[kind];
    if (!m_notesMapped[kind]) {
        m_notesMapped[kind] = true;
        const TXML* part = kind == 1 ? m_endnotesPart : m_footnotesPart;
        const std::string_view name = kind == 1 ? "w:endnote" : "w:footnote";
        if (part != nullptr) {
            for (const TXML& note : part->Children()) {
                if (note.Name() == name)
                    notes.try_emplace(std::string(note.Attr("w:id")), &note);
            }
        }
    }
    const auto it = notes.find(std::string(id));
    return it == notes.end() ? EmptyXmlNode() : *it->second;
}

void TDocxReader::ReadDocxNoteReference(const TXML& reference, int noteKind)
{
    if (m_currentPart != m_mainPart || m_doc.Flag(dfInsertOutsideMainText) ||
        m_state.CurrentParagraph == nullptr)
        return;
    // A custom mark that no text followed ends where the next reference begins.
    ClosePendingNoteReference();
    const bool endnote = noteKind == NoteEndnote;
    bool customMark = false;
    ReadDocxOnOff(reference, "customMarkFollows", customMark);
    TField* mark = AddReadField(m_doc, fkNoteReference);
    AppendZeroWidthTag(tkFieldStart, mark->Id);
    if (!customMark) {
        mark->Flags |= TField::ffAutoNumbered;
        AppendSpecialChar(ccNoteNumber);
        AppendZeroWidthTag(tkFieldEnd, mark->Id);
    }

    TField* text = AddReadField(m_doc, fkNoteText);
    text->ReferenceMark = mark;
    text->Endnote = endnote ? 1 : 0;
    mark->NoteContainer = text;
    const TXML* part = endnote ? m_endnotesPart : m_footnotesPart;
    std::vector<TPar*> pars;
    {
        TStoryScope story(*this, part != nullptr ? *part : EmptyXmlNode());
        AppendZeroWidthTag(tkFieldStart, text->Id);
        ReadDocxBlock(FindNote(noteKind, reference.Attr("w:id")), false);
        pars = story.Finish();
    }
    // A note's text belongs to one reference: another reference to the same note gets
    // an empty one, so that a small file cannot make a long note be read again and again.
    m_notesById[endnote ? 1 : 0].erase(std::string(reference.Attr("w:id")));
    // The first paragraph holds the container's start, so the story is never empty.
    TPar* last = pars.back();
    AppendObjectItem(last->Stream, tkFieldEnd, text->Id);
    std::vector<TPar*>& story = endnote ? m_state.EndnoteParagraphs : m_state.FootnoteParagraphs;
    story.insert(story.end(), pars.begin(), pars.end());

    if (customMark) {
        m_pendingNoteReference = mark;
        m_pendingNoteParagraph = m_state.CurrentParagraph;
        m_state.OpenFields.push_back(mark);
    }
}

void TDocxReader::ClosePendingNoteReference()
{
    TField* mark = m_pendingNoteReference;
    if (mark == nullptr)
        return;
    m_pendingNoteReference = nullptr;
    ForgetOpenField(mark);
    TPar* par = m_pendingNoteParagraph;
    if (par == m_state.CurrentParagraph) {
        AppendZeroWidthTag(tkFieldEnd, mark->Id);
        return;
    }
    // Its paragraph ended without a mark: the reference ends before that paragraph's
    // own mark.
    const int32_t at = LastItemOffset(*par);
    if (at < 0)
        AppendObjectItem(par->Stream, tkFieldEnd, mark->Id);
    else
        InsertObjectItem(par->Stream, at, tkFieldEnd, mark->Id);
    par->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void TDocxReader::CloseFieldsLeftOpen()
{
    // The paragraph after the last mark holds nothing and goes once the read is done:
    // what is still open ends with the paragraph before it.
    TPar* current = m_state.CurrentParagraph;
    if (current != nullptr && current->Length() == 0) {
        if (TPar* previous = PreviousParagraph())
            m_state.CurrentParagraph = previous;
    }
    m_pendingNoteReference = nullptr;
    CloseOpenFields(m_state);
    m_state.CurrentParagraph = current;
}

// --- Headers and footers ---------------------------------------------------------------

void TDocxReader::ReadDocxHeaderFooter(int slot, std::string_view relId)
{
    if (slot < 0 || slot >= HeaderFooterSlotCount || m_doc.Flag(dfInsertOutsideMainText) ||
        m_doc.Flag(dfInsertIntoTable) || m_currentPart != m_mainPart || m_doc.Sections.empty() ||
        m_state.CurrentParagraph == nullptr)
        return;
    // The part is parsed once; every reference reads it again into a story of its own.
    const TXML& part = m_package.OpenPartByRelId(*m_mainPart, relId, true);
    if (part.IsEmpty())
        return;
    std::vector<TPar*> pars;
    {
        TStoryScope story(*this, part);
        ReadDocxBlock(part, false);
        pars = story.Finish();
    }
    // A part without paragraphs leaves the slot as it was.
    if (pars.empty())
        return;
    TField* container = AddReadField(m_doc, fkHeaderFooter);
    InsertObjectItem(pars.front()->Stream, 0, tkFieldStart, container->Id);
    AppendObjectItem(pars.back()->Stream, tkFieldEnd, container->Id);
    m_doc.Sections.back()->HeadersFooters[static_cast<size_t>(slot)] = container;
    m_state.HeaderFooterParagraphs.insert(m_state.HeaderFooterParagraphs.end(), pars.begin(),
                                          pars.end());
}
