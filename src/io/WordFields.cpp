// Fields, bookmarks, notes, headers and footers, and text boxes of a DOC file: the
// structures the file keeps beside the text become fields of the model and their start
// and end tags in the paragraphs while the stories are read.

#include "foundation/CodePages.h"
#include "foundation/StartupTables.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/WordDocReader.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Section.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Special characters.
constexpr char16_t SpecialPicture = 1;
constexpr char16_t SpecialNoteNumber = 2;
constexpr char16_t SpecialDrawnObject = 8;
constexpr char16_t FieldBeginMark = 19;
constexpr char16_t FieldSeparatorMark = 20;
constexpr char16_t FieldEndMark = 21;
constexpr char16_t FirstPrintable = 32;

// The field character a field descriptor (FLD) names in its low five bits.
constexpr uint8_t FieldCharMask = 0x1F;

// Sizes of the plexes' data entries.
constexpr size_t BookmarkDescriptorSize = 4; // FBKF
constexpr size_t NoteReferenceSize = 2;
constexpr size_t FieldDescriptorSize = 2;    // FLD
constexpr size_t TextBoxDescriptorSize = 22; // FTXBXS
constexpr size_t SectionDescriptorSize = 12; // SED
constexpr size_t SectionPropsOffset = 2;     // of the SEPX's file offset in a SED

// The stories of the header plex: six note separators, then six per section.
constexpr int32_t StoriesPerSection = HeaderFooterSlotCount;
constexpr size_t NoteSeparatorStories = 6;
constexpr size_t FootnoteSeparatorStory = 0;
constexpr size_t EndnoteSeparatorStory = 3;
// The program's own writer stores a hidden separator as two paragraph marks.
constexpr int32_t HiddenSeparatorLength = 2;
constexpr uint8_t FootnoteSeparatorShown = 1;
constexpr uint8_t EndnoteSeparatorShown = 2;
// Word 6 says in bits 5 to 7 of the document properties' second byte which of the three
// footnote separators it stores; it has no endnote separators.
constexpr int Word6SeparatorBitsShift = 5;
constexpr int Word6SeparatorStories = 3;
constexpr size_t DopHeaderMaskByte = 1;

// A header story ends with a guard paragraph of its own besides the one it starts in.
constexpr int32_t HeaderStoryParagraphsWithGuard = 2;

bool IsSymbolCode(char16_t c)
{
    return c == 9 || c == 13 || c == 17 || c == 18 || c == 31 || c == 32 || c == 40 || c > 41;
}

// What a guard paragraph holds: its mark and nothing else.
bool HoldsOnlyParagraphMark(const TPar& par)
{
    return par.Length() == 1 && par.CodeAt(0) == ccParagraphMark;
}

std::string NarrowInstruction(const std::u16string& instruction)
{
    return WideToAnsi(instruction, GetDefaultCodePage());
}

} // namespace

// --- Plexes ----------------------------------------------------------------------------

size_t TWordDocReader::TWordPlex::Count() const
{
    const size_t cpSize = 4;
    if (Bytes.Size() < cpSize)
        return 0;
    return (Bytes.Size() - cpSize) / (cpSize + DataSize);
}

int32_t TWordDocReader::TWordPlex::Cp(size_t i) const
{
    return Bytes.S32(4 * i);
}

TCheckedBytes TWordDocReader::TWordPlex::Data(size_t i) const
{
    return Bytes.Sub(4 * (Count() + 1) + DataSize * i, DataSize);
}

TWordDocReader::TWordPlex TWordDocReader::TablePlex(const TWordFib::TBlock& block,
                                                    size_t dataSize) const
{
    return TWordPlex { ReadBlock(m_table, block), dataSize };
}

// --- Bookmark names --------------------------------------------------------------------

void TWordDocReader::ReadBookmarkNames()
{
    // The names come before the plexes are read.
    const TWordPlex ends = TablePlex(m_fib.PlcfBkl, 0);
    if (ends.Bytes.Size() < 8)
        return;
    const std::vector<std::u16string> names = ReadStringTable(ReadBlock(m_table, m_fib.SttbfBkmk));
    const size_t count = ends.Count();
    m_bookmarks.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TField* bookmark = AddReadField(m_doc, fkBookmark);
        if (i < names.size())
            bookmark->Instruction = names[i];
        m_bookmarks.push_back(bookmark);
    }
    m_bookmarkStarted.assign(count, 0);
    m_bookmarkOfEnd.assign(count, -1);
}

// --- Stories ---------------------------------------------------------------------------

void TWordDocReader::ReadFieldPlex(TWordStory story)
{
    if (m_storyOpen) {
        // The story before ended without saying so: its paragraphs are counted already.
        m_storyCounted = true;
        EndStoryFields();
        m_storyCounted = false;
    }
    if (!m_eventsBuilt)
        BuildEvents();
    m_fieldStory = story;
    m_storyOpen = true;
    m_storyFirstParagraph = std::max(0, m_doc.ParCount() - 1);
    m_storyStartCp = StoryStart(story);
    m_storyEndCp = m_storyStartCp + std::max(0, m_fib.StoryLengths[story]);

    m_fieldTypes.clear();
    const TWordPlex plex = TablePlex(m_fib.PlcfFld[story], FieldDescriptorSize);
    for (size_t i = 0; i < plex.Count(); ++i) {
        const TCheckedBytes descriptor = plex.Data(i);
        if ((descriptor.U8(0) & FieldCharMask) == FieldBeginMark)
            m_fieldTypes.emplace_back(plex.Cp(i), descriptor.U8(1));
    }
    std::stable_sort(m_fieldTypes.begin(), m_fieldTypes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    for (int kind = 0; kind < WordEventKindCount; ++kind) {
        const std::vector<TWordEvent>& events = m_events[static_cast<size_t>(kind)];
        m_eventCursors[static_cast<size_t>(kind)] = static_cast<size_t>(
            std::lower_bound(events.begin(), events.end(), m_storyStartCp,
                             [](const TWordEvent& e, int32_t cp) { return e.Cp < cp; }) -
            events.begin());
    }
    ComputeNextEvent(m_storyStartCp);
}

void TWordDocReader::EndStoryFields()
{
    if (!m_storyOpen)
        return;
    m_storyOpen = false;
    EndPendingNoteReference();
    CloseFieldsOfStory();
    // What begins where the story ends belongs to the next one; what ends there ends it.
    while (HandleEventsThrough(m_storyEndCp - 1, ~0u))
        EndPendingNoteReference();
    HandleEventsThrough(m_storyEndCp, 1u << ekBookmarkEnd | 1u << ekFootnoteText |
                                          1u << ekEndnoteText | 1u << ekHeader | 1u << ekTextBox |
                                          1u << ekHeaderTextBox);
    EndNoteText(wnFootnote);
    EndNoteText(wnEndnote);
    if (m_openHeader != nullptr)
        StartHeaderStory(-1, false);
    if (m_fieldStory == wsTextBoxes || m_fieldStory == wsHeaderTextBoxes) {
        // Text after the last text box (the story's closing mark) belongs to none.
        RemoveParagraphs(m_storyFirstParagraph, m_doc.ParCount() - 2);
    }
    m_nextEvent = NoWordEvent;
}

void TWordDocReader::EndNotePiece()
{
    if (m_piece == nullptr || !m_storyOpen)
        return;
    // The closing mark of a note story is not read: the text ends one CP before it.
    if (m_piece->CpStart + m_piece->Count() < m_storyEndCp - 1)
        return;
    EndStoryFields();
    // An empty paragraph after the last note belongs to none of them.
    const int32_t before = m_doc.ParCount() - 2;
    if (before < m_storyFirstParagraph || CurrentParagraph().Length() > 0)
        return;
    const TPar& par = *m_doc.Par(before);
    for (const TStreamItem& item : TStreamTagsBefore(par.Stream.Data(), par.Stream.Size())) {
        if (item.Tag.Kind != tkFieldEnd)
            break;
        const TField* field = m_doc.FieldById(item.Tag.Value);
        if (field != nullptr && field->Kind == fkNoteText)
            return;
    }
    if (HoldsOnlyParagraphMark(par))
        RemoveParagraphs(before, before);
}

void TWordDocReader::FinishFields()
{
    if (m_storyOpen) {
        m_storyCounted = true;
        EndStoryFields();
        m_storyCounted = false;
    }
    // Bookmarks whose start was never read (or lay in a header) have no place.
    for (size_t i = 0; i < m_bookmarks.size(); ++i) {
        if (!m_bookmarkStarted[i])
            DropBookmark(static_cast<int32_t>(i));
    }
    m_textBoxes.Free();
    m_headerTextBoxes.Free();
}

TPar& TWordDocReader::PreviousParagraph() const
{
    const std::vector<TPar*>& pars = m_doc.Paragraphs;
    TPar* current = m_state.CurrentParagraph;
    if (pars.size() >= 2 && pars.back() == current && m_doc.ParCount() - 1 > m_storyFirstParagraph)
        return *pars[pars.size() - 2];
    return *current;
}

void TWordDocReader::AppendTagAtEnd(TPar& par, int kind, int32_t value)
{
    AppendObjectItem(par.Stream, kind, value);
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void TWordDocReader::AppendEndTag(const TField& field, bool stayInCurrent)
{
    TPar& current = CurrentParagraph();
    AppendTagAtEnd(stayInCurrent || current.Length() > 0 ? current : PreviousParagraph(),
                   tkFieldEnd, field.Id);
}

void TWordDocReader::RemoveParagraphs(int32_t first, int32_t last)
{
    first = std::max(first, 0);
    last = std::min(last, m_doc.ParCount() - 2); // never the current paragraph
    if (first > last)
        return;
    std::vector<TPar*>& pars = m_doc.Paragraphs;
    const auto begin = pars.begin() + first;
    const auto end = pars.begin() + last + 1;
    std::for_each(begin, end, FreeParagraph);
    pars.erase(begin, end);
    if (m_openHeader != nullptr && m_openHeaderParagraph > last)
        m_openHeaderParagraph -= last - first + 1;
    if (!m_storyCounted)
        return;
    const int32_t removed = last - first + 1;
    int32_t* count = nullptr;
    switch (m_fieldStory) {
    case wsFootnotes:
        count = &m_doc.StoryCounts[siFootnotes];
        break;
    case wsEndnotes:
        count = &m_doc.StoryCounts[siEndnotes];
        break;
    case wsHeaders:
        count = &m_doc.StoryCounts[siHeadersFooters];
        break;
    default:
        break;
    }
    if (count != nullptr)
        *count = std::max(0, *count - removed);
}

void TWordDocReader::ForgetOpenField(const TField* field)
{
    std::vector<TField*>& open = m_state.OpenFields;
    const auto it = std::find(open.rbegin(), open.rend(), field);
    if (it != open.rend())
        open.erase(std::next(it).base());
}

// --- Events ----------------------------------------------------------------------------

void TWordDocReader::BuildEvents()
{
    m_eventsBuilt = true;
    AddEvents(ekBookmarkStart, { m_plcBkf, BookmarkDescriptorSize }, wsMain, false);
    AddEvents(ekBookmarkEnd, { m_plcBkl, 0 }, wsMain, true);
    AddEvents(ekFootnoteReference, { m_plcFndRef, NoteReferenceSize }, wsMain, false);
    AddEvents(ekFootnoteText, { m_plcFndTxt, 0 }, wsFootnotes, true);
    AddEvents(ekEndnoteReference, { m_plcEndRef, NoteReferenceSize }, wsMain, false);
    AddEvents(ekEndnoteText, { m_plcEndTxt, 0 }, wsEndnotes, true);
    AddEvents(ekTextBox, { m_plcTxbxTxt, TextBoxDescriptorSize }, wsTextBoxes, true);
    AddEvents(ekHeaderTextBox, { m_plcHdrTxbxTxt, TextBoxDescriptorSize }, wsHeaderTextBoxes, true);
    m_noteReferences[wnFootnote].assign(TWordPlex { m_plcFndRef, NoteReferenceSize }.Count(), {});
    m_noteReferences[wnEndnote].assign(TWordPlex { m_plcEndRef, NoteReferenceSize }.Count(), {});
}

// Entries are events at the CP of their story's start plus their own; those that point
// outside the CP space go. lastCp: the CP after the last entry is an event too.
void TWordDocReader::AddEvents(TWordEventKind kind, const TWordPlex& plex, TWordStory story,
                               bool lastCp)
{
    std::vector<TWordEvent>& events = m_events[static_cast<size_t>(kind)];
    events.clear();
    const size_t count = plex.Count() + (lastCp && plex.Bytes.Size() >= 4 ? 1 : 0);
    const int64_t start = StoryStart(story);
    for (size_t i = 0; i < count; ++i) {
        const int64_t cp = start + plex.Cp(i);
        if (plex.Cp(i) >= 0 && cp < NoWordEvent)
            events.push_back({ static_cast<int32_t>(cp), static_cast<int32_t>(i), false });
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const TWordEvent& a, const TWordEvent& b) { return a.Cp < b.Cp; });
}

bool TWordDocReader::EventKindActive(TWordEventKind kind) const
{
    switch (kind) {
    case ekBookmarkStart:
    case ekBookmarkEnd:
        return true;
    case ekFootnoteReference:
    case ekEndnoteReference:
        return m_fieldStory == wsMain && !m_doc.Flag(dfInsertOutsideMainText);
    case ekFootnoteText:
        return m_fieldStory == wsFootnotes;
    case ekEndnoteText:
        return m_fieldStory == wsEndnotes;
    case ekHeader:
        return m_fieldStory == wsHeaders;
    case ekTextBox:
        return m_fieldStory == wsTextBoxes;
    case ekHeaderTextBox:
        return m_fieldStory == wsHeaderTextBoxes;
    default:
        return false;
    }
}

void TWordDocReader::ComputeNextEvent(int32_t cp)
{
    int32_t next = NoWordEvent;
    for (int kind = 0; kind < WordEventKindCount; ++kind) {
        if (!EventKindActive(static_cast<TWordEventKind>(kind)))
            continue;
        const std::vector<TWordEvent>& events = m_events[static_cast<size_t>(kind)];
        size_t& cursor = m_eventCursors[static_cast<size_t>(kind)];
        while (cursor < events.size() && events[cursor].Done)
            ++cursor;
        // One the text passed without it (a gap between pieces) is due at once.
        if (cursor < events.size() && events[cursor].Cp <= m_storyEndCp)
            next = std::min(next, std::max(events[cursor].Cp, cp));
    }
    if (m_pendingNote != nullptr)
        next = std::min(next, std::max(m_pendingNoteEnd, cp));
    m_nextEvent = next;
}

void TWordDocReader::HandleEvents(const TWordPieceText& piece)
{
    const int32_t cp = piece.Cp();
    if (m_pendingNote != nullptr && cp >= m_pendingNoteEnd)
        EndPendingNoteReference();
    if (HandleEventsThrough(cp, ~0u)) {
        m_nextEvent = cp + 1;
        return;
    }
    ComputeNextEvent(cp + 1);
}

bool TWordDocReader::HandleEventsThrough(int32_t cp, uint32_t kinds)
{
    for (int kind = 0; kind < WordEventKindCount; ++kind) {
        const auto eventKind = static_cast<TWordEventKind>(kind);
        if ((kinds & (1u << kind)) == 0 || !EventKindActive(eventKind))
            continue;
        if (eventKind == ekHeader) {
            HandleHeaderEvents(cp);
            continue;
        }
        std::vector<TWordEvent>& events = m_events[static_cast<size_t>(kind)];
        size_t& cursor = m_eventCursors[static_cast<size_t>(kind)];
        for (; cursor < events.size() && events[cursor].Cp <= cp; ++cursor) {
            TWordEvent& event = events[cursor];
            if (event.Done)
                continue;
            event.Done = true;
            if (HandleEvent(eventKind, event.Index, event.Cp)) {
                ++cursor;
                return true;
            }
        }
    }
    return false;
}

bool TWordDocReader::HandleEvent(TWordEventKind kind, int32_t index, int32_t cp)
{
    switch (kind) {
    case ekBookmarkStart:
        if (m_fieldStory == wsHeaders)
            DropBookmark(index);
        else
            StartBookmark(index);
        return false;
    case ekBookmarkEnd:
        EndBookmark(index);
        return false;
    case ekFootnoteReference:
        StartNoteReference(wnFootnote, index, cp);
        return true;
    case ekEndnoteReference:
        StartNoteReference(wnEndnote, index, cp);
        return true;
    case ekFootnoteText:
        StartNoteText(wnFootnote, index);
        return false;
    case ekEndnoteText:
        StartNoteText(wnEndnote, index);
        return false;
    case ekTextBox:
    case ekHeaderTextBox:
        CutOutTextBox();
        return false;
    default:
        return false;
    }
}

// Of several header entries at one CP only the last one starts a story: the others are
// empty.
void TWordDocReader::HandleHeaderEvents(int32_t cp)
{
    std::vector<TWordEvent>& events = m_events[ekHeader];
    size_t& cursor = m_eventCursors[ekHeader];
    int32_t last = -1;
    for (; cursor < events.size() && events[cursor].Cp <= cp; ++cursor) {
        if (!events[cursor].Done)
            last = events[cursor].Index;
        events[cursor].Done = true;
    }
    if (last < 0)
        return;
    if (!std::exchange(m_headerStoriesBegun, true)) {
        // What was read before the first header, the note separators, belongs to none.
        RemoveParagraphs(m_storyFirstParagraph, m_doc.ParCount() - 2);
    }
    StartHeaderStory(last, true);
}

// --- Bookmarks -------------------------------------------------------------------------

void TWordDocReader::StartBookmark(int32_t index)
{
    const auto i = static_cast<size_t>(index);
    if (i >= m_bookmarks.size() || m_bookmarks[i] == nullptr || m_bookmarkStarted[i])
        return;
    m_bookmarkStarted[i] = 1;
    AppendZeroWidthTag(tkFieldStart, m_bookmarks[i]->Id);
    const TWordPlex starts { m_plcBkf, BookmarkDescriptorSize };
    const size_t end = starts.Data(i).U16(0);
    // An end the list does not hold leaves the bookmark without one.
    if (end < m_bookmarkOfEnd.size())
        m_bookmarkOfEnd[end] = std::max(m_bookmarkOfEnd[end], index);
}

void TWordDocReader::EndBookmark(int32_t index)
{
    const auto end = static_cast<size_t>(index);
    if (end >= m_bookmarkOfEnd.size() || m_bookmarkOfEnd[end] < 0)
        return;
    const int32_t bookmark = std::exchange(m_bookmarkOfEnd[end], -1);
    TField* field = m_bookmarks[static_cast<size_t>(bookmark)];
    if (field == nullptr)
        return;
    if (m_fieldStory == wsHeaders) {
        DropBookmark(bookmark);
        return;
    }
    AppendEndTag(*field, HasLeadingFieldStart(m_state, *field));
}

void TWordDocReader::DropBookmark(int32_t index)
{
    const auto i = static_cast<size_t>(index);
    if (i >= m_bookmarks.size() || m_bookmarks[i] == nullptr)
        return;
    TField* field = std::exchange(m_bookmarks[i], nullptr);
    m_doc.RemoveFromFieldList(field);
    m_doc.FieldTable.Remove(field->Id);
}

// --- Notes -----------------------------------------------------------------------------

void TWordDocReader::StartNoteReference(TWordNoteKind kind, int32_t index, int32_t cp)
{
    std::vector<TWordNoteReference>& references = m_noteReferences[kind];
    const auto i = static_cast<size_t>(index);
    if (i >= references.size() || references[i].Met)
        return;
    references[i].Met = true;
    // A deleted reference has no note: its text is dropped with it.
    if (m_char.Extras[wcDeleted] > 0)
        return;
    EndPendingNoteReference();
    const TWordPlex plex { kind == wnEndnote ? m_plcEndRef : m_plcFndRef, NoteReferenceSize };
    TField* reference = AddReadField(m_doc, fkNoteReference);
    if (plex.Data(i).S16(0) != 0)
        reference->Flags |= TField::ffAutoNumbered;
    references[i].Field = reference;
    AppendZeroWidthTag(tkFieldStart, reference->Id);
    m_pendingNote = reference;
    m_pendingNoteEnd = cp + 1;
}

void TWordDocReader::EndPendingNoteReference()
{
    if (m_pendingNote == nullptr)
        return;
    AppendEndTag(*std::exchange(m_pendingNote, nullptr), true);
}

size_t TWordDocReader::NoteTextCpCount(TWordNoteKind kind) const
{
    const TWordPlex plex { kind == wnEndnote ? m_plcEndTxt : m_plcFndTxt, 0 };
    return plex.Bytes.Size() < 4 ? 0 : plex.Count() + 1;
}

void TWordDocReader::StartNoteText(TWordNoteKind kind, int32_t index)
{
    EndNoteText(kind);
    // The last two CPs end the last note and the story.
    const auto i = static_cast<size_t>(index);
    if (i + 2 >= NoteTextCpCount(kind))
        return;
    const std::vector<TWordNoteReference>& references = m_noteReferences[kind];
    if (i >= references.size() || !references[i].Met)
        throw EFormatError("a note text without its reference");
    TWordOpenNote& note = m_openNotes[kind];
    note.Index = index;
    note.FirstParagraph = m_doc.ParCount() - 1;
    note.Container = nullptr;
    TField* reference = references[i].Field;
    if (reference == nullptr)
        return;
    TField* text = AddReadField(m_doc, fkNoteText);
    text->Endnote = kind == wnEndnote ? 1 : 0;
    text->ReferenceMark = reference;
    reference->NoteContainer = text;
    note.Container = text;
    AppendZeroWidthTag(tkFieldStart, text->Id);
}

void TWordDocReader::EndNoteText(TWordNoteKind kind)
{
    TWordOpenNote& note = m_openNotes[kind];
    if (note.Index < 0)
        return;
    if (note.Container != nullptr)
        AppendEndTag(*note.Container, false);
    else
        RemoveParagraphs(note.FirstParagraph, m_doc.ParCount() - 2);
    note = TWordOpenNote {};
}

// --- Headers and footers ---------------------------------------------------------------

void TWordDocReader::PrepareHeaderPlex()
{
    const TWordPlex plex { m_plcHdd, 0 };
    std::vector<int32_t> cps;
    if (m_plcHdd.Size() >= 4) {
        for (size_t i = 0; i <= plex.Count(); ++i)
            cps.push_back(plex.Cp(i));
    }
    if (!m_word97)
        cps = WidenWord6HeaderPlex(cps);
    if (cps.size() >= NoteSeparatorStories) {
        const auto length = [&cps](size_t story) {
            return int64_t { cps[story + 1] } - cps[story];
        };
        if (length(FootnoteSeparatorStory) == HiddenSeparatorLength)
            m_doc.NoteSeparatorFlags &= static_cast<uint8_t>(~FootnoteSeparatorShown);
        if (length(EndnoteSeparatorStory) == HiddenSeparatorLength)
            m_doc.NoteSeparatorFlags &= static_cast<uint8_t>(~EndnoteSeparatorShown);
        cps.erase(cps.begin(), cps.begin() + NoteSeparatorStories);
    }
    m_headerCps = cps;

    std::vector<TWordEvent>& events = m_events[ekHeader];
    events.clear();
    const int64_t start = StoryStart(wsHeaders);
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] >= 0 && start + cps[i] < NoWordEvent)
            events.push_back(
                { static_cast<int32_t>(start + cps[i]), static_cast<int32_t>(i), false });
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const TWordEvent& a, const TWordEvent& b) { return a.Cp < b.Cp; });
}

int32_t TWordDocReader::HeaderStoriesCp() const
{
    const int32_t start = StoryStart(wsHeaders);
    if (m_headerCps.empty())
        return start;
    return start + std::clamp(m_headerCps.front(), 0, m_fib.StoryLengths[wsHeaders]);
}

// For each story that the file does not store, an entry equal to the next one: the
// story is empty.
std::vector<int32_t> TWordDocReader::WidenWord6HeaderPlex(const std::vector<int32_t>& cps)
{
    if (cps.empty())
        return cps;
    std::vector<int32_t> widened;
    size_t next = 0;
    const auto take = [&](bool stored) {
        widened.push_back(cps[std::min(next, cps.size() - 1)]);
        if (stored && next < cps.size())
            ++next;
    };
    const int separators = m_dop[DopHeaderMaskByte] >> Word6SeparatorBitsShift;
    for (size_t story = 0; story < NoteSeparatorStories; ++story)
        take(story < Word6SeparatorStories && (separators >> story & 1) != 0);
    for (size_t section = 0; section < m_doc.Sections.size(); ++section) {
        const int32_t stored = Word6HeaderBits(section);
        for (int32_t story = 0; story < StoriesPerSection; ++story)
            take((stored >> story & 1) != 0);
    }
    widened.insert(widened.end(), cps.begin() + static_cast<std::ptrdiff_t>(next), cps.end());
    return widened;
}

// The header stories a Word 6 section stores, one bit per slot.
int32_t TWordDocReader::Word6HeaderBits(size_t section)
{
    const TWordPlex plex { m_plcfSed, SectionDescriptorSize };
    if (section >= plex.Count())
        return 0;
    const int32_t fc = plex.Data(section).S32(SectionPropsOffset);
    if (fc < 0)
        return DefaultWordSectionProps()[wsHeaderStories];
    const uint16_t size = m_main.U16(static_cast<size_t>(fc));
    return BuildSectionProps(m_main.Sub(static_cast<size_t>(fc) + 2, size))[wsHeaderStories];
}

// Ends the open header or footer (its guard paragraph goes when it has one besides its
// text) and starts the story of a header entry (-1: none) in its section's slot.
void TWordDocReader::StartHeaderStory(int32_t entry, bool removeGuard)
{
    if (TField* open = std::exchange(m_openHeader, nullptr)) {
        const int32_t current = m_doc.ParCount() - 1;
        if (removeGuard && current - m_openHeaderParagraph + 1 > HeaderStoryParagraphsWithGuard &&
            HoldsOnlyParagraphMark(*m_doc.Par(current - 1)))
            RemoveParagraphs(current - 1, current - 1);
        TPar& last =
            m_doc.ParCount() - 1 > m_openHeaderParagraph ? PreviousParagraph() : CurrentParagraph();
        AppendTagAtEnd(last, tkFieldEnd, open->Id);
    }
    if (entry < 0)
        return;
    const auto section = static_cast<size_t>(entry / StoriesPerSection);
    if (section >= m_doc.Sections.size())
        return;
    TField* container = AddReadField(m_doc, fkHeaderFooter);
    m_doc.Sections[section]->HeadersFooters[static_cast<size_t>(entry % StoriesPerSection)] =
        container;
    AppendZeroWidthTag(tkFieldStart, container->Id);
    m_openHeader = container;
    m_openHeaderParagraph = m_doc.ParCount() - 1;
}

// --- Text boxes ------------------------------------------------------------------------

void TWordDocReader::CutOutTextBox()
{
    const int32_t current = m_doc.ParCount() - 1;
    if (current <= m_storyFirstParagraph)
        return;
    std::vector<TPar*>& pars = m_doc.Paragraphs;
    const auto begin = pars.begin() + m_storyFirstParagraph;
    const auto end = pars.begin() + current;
    TWordTextBoxes& boxes = m_fieldStory == wsHeaderTextBoxes ? m_headerTextBoxes : m_textBoxes;
    boxes.Lists.emplace_back(begin, end);
    pars.erase(begin, end);
}

TWordDocReader::TWordTextBoxes::~TWordTextBoxes()
{
    Free();
}

void TWordDocReader::TWordTextBoxes::Free()
{
    for (std::vector<TPar*>& list : Lists)
        std::for_each(list.begin(), list.end(), FreeParagraph);
    Lists.clear();
}

// --- Fields ----------------------------------------------------------------------------

bool TWordDocReader::IsCollectingInstruction() const
{
    return std::any_of(m_fieldStack.begin(), m_fieldStack.end(),
                       [](const TWordFieldLevel& level) { return level.Collecting; });
}

bool TWordDocReader::IsTocFieldOpen() const
{
    return std::any_of(m_fieldStack.begin(), m_fieldStack.end(), [](const TWordFieldLevel& level) {
        return level.Field != nullptr && level.Field->TypeCode == ftToc;
    });
}

// The innermost level that collects: a field nested in another's instruction gives its
// result to that instruction.
void TWordDocReader::CollectInstructionChar(const TWordPieceText& piece)
{
    const auto level = std::find_if(m_fieldStack.rbegin(), m_fieldStack.rend(),
                                    [](const TWordFieldLevel& l) { return l.Collecting; });
    if (level == m_fieldStack.rend())
        return;
    const auto position = static_cast<size_t>(piece.Position);
    if (piece.Wide) {
        if (piece.Units[position] >= FirstPrintable)
            level->Instruction += piece.Units[position];
        return;
    }
    const char byte = piece.Bytes[position];
    if (static_cast<uint8_t>(byte) < FirstPrintable)
        return;
    const int32_t codePage =
        piece.CodePage() == NoCodePage ? GetDefaultCodePage() : piece.CodePage();
    level->Instruction += AnsiToWide(std::string_view(&byte, 1), codePage);
}

void TWordDocReader::HandleSpecialChar(TWordPieceText& piece)
{
    const auto position = static_cast<size_t>(piece.Position);
    const char16_t c =
        piece.Wide ? piece.Units[position] : static_cast<uint8_t>(piece.Bytes[position]);
    switch (c) {
    case SpecialPicture:
        ReadInlinePicture();
        return;
    case SpecialNoteNumber:
        AppendSpecialChar(ccNoteNumber);
        return;
    case SpecialDrawnObject:
        ReadDrawnObject();
        return;
    case FieldBeginMark:
        BeginWordField(piece.Cp());
        return;
    case FieldSeparatorMark:
        SeparateWordField();
        return;
    case FieldEndMark:
        EndWordField(piece);
        return;
    default:
        if (IsSymbolCode(c))
            AppendSymbol(piece, c);
        return;
    }
}

uint8_t TWordDocReader::FieldTypeAt(int32_t cp) const
{
    const int32_t inStory = cp - m_storyStartCp;
    const auto it =
        std::lower_bound(m_fieldTypes.begin(), m_fieldTypes.end(), inStory,
                         [](const auto& entry, int32_t at) { return entry.first < at; });
    return it != m_fieldTypes.end() && it->first == inStory ? it->second : UnknownFieldType;
}

// The instruction's characters reach the level through CollectInstructionChar.
void TWordDocReader::BeginWordField(int32_t cp)
{
    if (m_fieldsBeyondNesting > 0 || m_fieldStack.size() >= static_cast<size_t>(MaxFieldNesting)) {
        ++m_fieldsBeyondNesting;
        return;
    }
    TWordFieldLevel& level = m_fieldStack.emplace_back();
    level.BeginCp = cp;
}

void TWordDocReader::SeparateWordField()
{
    if (m_fieldsBeyondNesting > 0 || m_fieldStack.empty() || !m_fieldStack.back().Collecting)
        return;
    TWordFieldLevel& level = m_fieldStack.back();
    level.Collecting = false;
    level.Separated = true;
    // A field inside another's instruction stays part of that instruction.
    if (!IsCollectingInstruction())
        MakeWordField(level, FieldTypeAt(level.BeginCp));
}

void TWordDocReader::MakeWordField(TWordFieldLevel& level, uint8_t type)
{
    level.ResultParagraph = m_state.CurrentParagraph;
    level.ResultStart = CurrentParagraph().Length();
    level.Field = BeginImportedField(m_state, level.Instruction, type, m_fieldStory == wsHeaders);
}

void TWordDocReader::EndWordField(const TWordPieceText& piece)
{
    if (m_fieldsBeyondNesting > 0) {
        --m_fieldsBeyondNesting;
        return;
    }
    if (m_fieldStack.empty())
        return;
    TWordFieldLevel& level = m_fieldStack.back();
    level.Collecting = false;
    if (IsCollectingInstruction()) {
        // Nested in an instruction: a field without result leaves its own instruction there.
        if (!level.Separated) {
            const std::u16string instruction = std::move(level.Instruction);
            m_fieldStack.pop_back();
            const auto outer = std::find_if(m_fieldStack.rbegin(), m_fieldStack.rend(),
                                            [](const TWordFieldLevel& l) { return l.Collecting; });
            outer->Instruction += instruction;
        } else {
            m_fieldStack.pop_back();
        }
    } else {
        if (!level.Separated) {
            const uint8_t type = FieldTypeAt(level.BeginCp);
            const bool symbol = m_fieldStack.size() == 1 && type == ftSymbol;
            MakeWordField(level, symbol ? uint8_t { ftSymbol } : UnknownFieldType);
            if (symbol && level.Field != nullptr)
                InsertSymbolOfField(*level.Field);
        }
        EndWordFieldResult(level);
        m_fieldStack.pop_back();
    }

    if (piece.Position + 1 < piece.Count() &&
        LookUpParagraphProps(piece.Fc() + (piece.Wide ? 2 : 1))) {
        ResetParagraphState();
        ResetCharState();
    }
    WriteCharValues(false);
    if (m_pendingNote != nullptr) {
        m_pendingNoteEnd = piece.Cp() + 1;
        m_nextEvent = std::min(m_nextEvent, m_pendingNoteEnd);
    }
}

void TWordDocReader::EndWordFieldResult(TWordFieldLevel& level)
{
    TField* field = level.Field;
    if (field == nullptr)
        return;
    const bool indexEntry = field->TypeCode == ftIndexEntry;
    if (!indexEntry && m_state.CurrentParagraph == level.ResultParagraph &&
        CurrentParagraph().Length() == level.ResultStart)
        AppendCharacters(" ");
    AppendEndTag(*field, indexEntry || m_doc.ParCount() == 1);
    ForgetOpenField(field);
}

// A SYMBOL field without result: the character its instruction names, in its font.
void TWordDocReader::InsertSymbolOfField(const TField& field)
{
    std::string fontName;
    const int32_t code = ParseSymbolInstruction(NarrowInstruction(field.Instruction), fontName);
    if (code < FirstPrintable || code > 0xFFFF)
        return;
    const int font = static_cast<int>(TCharAttr::Font);
    const int32_t symbolFont =
        fontName.empty() ? -1 : GetFontManager().FindFont(fontName, GetDefaultCharset(), false);
    if (symbolFont >= 0)
        AppendZeroWidthTag(font, symbolFont);
    AppendSymbolCharacter(code);
    if (symbolFont >= 0)
        AppendZeroWidthTag(font, m_lastWritten[font]);
}

void TWordDocReader::AppendSymbolCharacter(int32_t code)
{
    if (code > 0xFF) {
        AppendWideChar(static_cast<char16_t>(code));
        return;
    }
    const char byte = static_cast<char>(code);
    AppendCharacters(std::string_view(&byte, 1));
}

// A symbol character: with a symbol property a SYMBOL field of its font and character,
// else a special character of the UTF-16 text where it has one.
void TWordDocReader::AppendSymbol(const TWordPieceText& piece, char16_t c)
{
    const int32_t symbol = m_char.Extras[wcSymbol];
    if (symbol == 0 || symbol == NotSet) {
        if (m_word97 && piece.Wide) {
            const uint8_t code = MapSpecialChar(c);
            if (code != 0xFF)
                AppendSpecialChar(code);
        }
        return;
    }
    int32_t code = static_cast<int32_t>((static_cast<uint32_t>(symbol) >> 16) & 0xFFFF);
    if (code == 0)
        code = c;
    if (code < FirstPrintable)
        return;
    const int32_t index = symbol & 0xFFFF;
    const int32_t font = IsFontIndex(index) ? FontOfIndex(index) : m_char.Format[TCharAttr::Font];
    TField* field = AddReadField(m_doc, fkField);
    field->TypeCode = ftSymbol;
    field->Instruction = AnsiToWide(
        BuildSymbolInstruction(code, GetFontManager().GetFontRefName(font)), GetDefaultCodePage());
    AppendZeroWidthTag(tkFieldStart, field->Id);
    AppendSymbolCharacter(code);
    AppendZeroWidthTag(tkFieldEnd, field->Id);
}

// Fields left open end with their story, so that none spans two stories.
void TWordDocReader::CloseFieldsOfStory()
{
    while (!m_fieldStack.empty()) {
        if (TField* field = m_fieldStack.back().Field) {
            AppendEndTag(*field, false);
            ForgetOpenField(field);
        }
        m_fieldStack.pop_back();
    }
    m_fieldsBeyondNesting = 0;
}
