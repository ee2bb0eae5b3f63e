/*
 * Tidies a paragraph's content stream and derives views of it. NormalizeParagraphStream splits the
 * stream into items, reorders field-boundary tags, merges and drops redundant format tags while
 * recomputing the content flags, drops format tags at the end, then compacts the bytes and sets
 * pfNormalized; while that flag is set it returns at once. BuildParagraphWideText normalises first
 * and fills one UTF-16 unit per position from byte tables that ByteToWideTable caches per code
 * page. The other functions map text positions to stream offsets, list the positions drawn per
 * character and build a list label's text.
 */
#include "model/ParagraphStream.h"

#include "foundation/CodePages.h"
#include "foundation/KeyedTableCache.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "platform/CodePageConverter.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The flags the normaliser recomputes (and the wide text and word lists, which any
// change of the stream makes stale).
constexpr uint16_t ContentFlags = 0x03F8;

using TItem = TNormalizerItem;

// Returns whether the stream holds a field boundary.
bool SplitItems(const TMemory& stream, std::vector<TItem>& items)
{
    // Items keep stream order and byte offsets; later passes only mark them Deleted, and Compact
    // moves the bytes in that order.
    items.clear();
    bool fields = false;
    int32_t walked = 0;
    for (const TStreamItem& item : TStreamItems(stream)) {
        fields = fields ||
                 (item.IsTag() && (item.Tag.Kind == tkFieldStart || item.Tag.Kind == tkFieldEnd));
        items.push_back({ item.Offset, item.Length, item.IsTag(), false });
        walked = item.End();
    }
    // Bytes left after the walk are a cut-off tag: kept as a non-tag item, Compact preserves them
    // and the format pass treats them as a position.
    if (walked < stream.Size())
        items.push_back({ walked, stream.Size() - walked, false, false }); // a cut-off tag
    return fields;
}

bool IsFieldBoundary(int kind)
{
    return kind == tkFieldStart || kind == tkFieldEnd;
}

bool IsIndexEntry(const TField* field)
{
    return field && field->Kind == fkField && field->TypeCode == ftIndexEntry;
}

// Whether the field boundary m moves back over the tag p directly before it.
bool MovesBefore(const TDoc* doc, const uint8_t* m, const uint8_t* p)
{
    const TParTag mTag = ReadParTag(m);
    const TParTag pTag = ReadParTag(p);
    // Any character-attribute tag is passed over, so [Font][FieldStart] becomes
    // [FieldStart][Font].
    if (pTag.Kind <= tkLastCharAttr)
        return true;
    // Tags that take a position stop the move, as does the lack of a document to look the fields
    // up in.
    if (!IsFieldBoundary(pTag.Kind) || !doc)
        return false;
    const TField* f = doc->FieldById(mTag.Value);
    const TField* g = doc->FieldById(pTag.Value);
    // An id the document does not know stops the move.
    if (!f || !g)
        return false;
    const bool mStarts = mTag.Kind == tkFieldStart;
    const bool pStarts = pTag.Kind == tkFieldStart;

    // Note marks open before the other fields at one place...
    if (mStarts && f->IsNoteKind()) {
        if (pStarts && !g->IsNoteKind())
            return true;
        if (f->Kind == fkNoteText && !pStarts && (g->Kind == fkBookmark || IsIndexEntry(g)))
            return true;
    }
    // ...and close after them.
    if (!mStarts && !f->IsNoteKind() && !pStarts && g->IsNoteKind())
        return true;
    // An index entry ends before the boundaries of other fields, but not before another
    // entry (two entries would swap back and forth with every normalisation) nor before
    // a note text that opens there (which the rule above puts first).
    if (!mStarts && IsIndexEntry(f) && f != g && !IsIndexEntry(g) &&
        !(pStarts && g->Kind == fkNoteText))
        return true;
    return false;
}

void MoveFieldBoundaries(const TDoc* doc, uint8_t* data, const std::vector<TItem>& items)
{
    // Each field boundary bubbles back through the tags just before it for as long as MovesBefore
    // allows; a run of characters or the first item ends the walk.
    for (size_t k = 1; k < items.size(); ++k) {
        if (!items[k].Tag || !IsFieldBoundary(ReadParTag(data + items[k].Offset).Kind))
            continue;
        for (size_t j = k; j > 0 && items[j - 1].Tag; --j) {
            uint8_t* m = data + items[j].Offset;
            uint8_t* p = data + items[j - 1].Offset;
            if (!MovesBefore(doc, m, p))
                break;
            // Tags are all 8 bytes, so swapping their bytes in place leaves every item's offset
            // and size valid.
            std::array<uint8_t, ParTagSize> swap;
            std::memcpy(swap.data(), m, ParTagSize);
            std::memcpy(m, p, ParTagSize);
            std::memcpy(p, swap.data(), ParTagSize);
        }
    }
}

// Keeps one tag per attribute between two positions, drops those that restate the
// format in effect, and notes what the paragraph holds.
class TFormatPass
{
public:
    // The format in effect starts as the default character format, with no tag waiting for any
    // attribute.
    TFormatPass(const TDoc* doc, uint16_t& flags) : m_doc(doc), m_flags(flags)
    {
        m_committed = DefaultCharFormat();
        m_pendingItem.fill(-1);
    }

    void Run(const uint8_t* data, std::vector<TItem>& items)
    {
        // A run or a cut-off tag is a position: the tags waiting before it take effect there.
        for (size_t i = 0; i < items.size(); ++i) {
            TItem& item = items[i];
            if (!item.Tag) {
                Commit();
                continue;
            }
            const TParTag tag = ReadParTag(data + item.Offset);
            // Kinds 23-29 take a position; field ends are skipped, and field starts take no
            // position, so they do not commit waiting format tags.
            if (tag.Kind <= tkLastCharAttr)
                ReadFormatTag(tag, items, i);
            else if (tag.Kind >= tkSpecialChar && tag.Kind <= tkOleObject)
                ReadPositionTag(tag);
            else if (tag.Kind == tkFieldStart)
                ReadFieldStart(tag);
        }
    }

private:
    void ReadFormatTag(const TParTag& tag, std::vector<TItem>& items, size_t i)
    {
        // E.g. with bold 0 in effect, [Bold 1][Bold 0] then 'a': the first tag waits, the second
        // deletes it and, restating 0, deletes itself and clears the bit, so both go. With [Bold
        // 1][Bold 2] then 'a', only the first is deleted and 2 takes effect at 'a'.
        int32_t& pending = m_pendingItem[tag.Kind];
        // The later tag of an attribute wins.
        if (pending >= 0)
            items[static_cast<size_t>(pending)].Deleted = true;
        pending = -1;
        if (tag.Value == m_committed[tag.Kind]) {
            // A tag that takes the attribute back also cancels the earlier one's value.
            m_pendingKinds &= ~(1u << tag.Kind);
            items[i].Deleted = true;
            return;
        }
        pending = static_cast<int32_t>(i);
        m_pendingValue[tag.Kind] = tag.Value;
        m_pendingKinds |= 1u << tag.Kind;
    }

    // Commits first, so the format in effect before the character or object is settled.
    void ReadPositionTag(const TParTag& tag)
    {
        Commit();
        if (tag.Kind == tkUnicodeChar)
            m_flags |= TPar::pfPerCharText;
        if (tag.Kind != tkPicture && tag.Kind != tkOleObject)
            return;
        // An id the document does not know, or no document at all, counts as an object rather than
        // a horizontal rule.
        const TDocObject* object = m_doc ? m_doc->ObjectById(tag.Value) : nullptr;
        m_flags |= object && object->IsHorizontalRule() ? TPar::pfHasHorzRule : TPar::pfHasObject;
    }

    void ReadFieldStart(const TParTag& tag)
    {
        // A SYMBOL field makes the paragraph per-character text, and a note reference start sets
        // pfHasNoteReference.
        const TField* field = m_doc ? m_doc->FieldById(tag.Value) : nullptr;
        if (field && field->Kind == fkField && field->TypeCode == ftSymbol)
            m_flags |= TPar::pfPerCharText;
        if (field && field->Kind == fkNoteReference)
            m_flags |= TPar::pfHasNoteReference;
    }

    // A position: the tags since the last one are the format in effect from here.
    void Commit()
    {
        // Takes the set bits lowest first; kinds &= kinds - 1 clears the lowest, so 0b1010 commits
        // kind 1, then kind 3.
        for (uint32_t kinds = m_pendingKinds; kinds != 0; kinds &= kinds - 1) {
            const int kind = __builtin_ctz(kinds);
            m_committed[kind] = m_pendingValue[kind];
            m_pendingItem[kind] = -1;
        }
        // Only attributes that changed at this position are checked for a symbol font or a
        // non-zero vertical offset.
        if (m_pendingKinds & (1u << static_cast<int>(TCharAttr::Font)) &&
            IsSymbolFont(m_committed[TCharAttr::Font]))
            m_flags |= TPar::pfPerCharText;
        if (m_pendingKinds & (1u << static_cast<int>(TCharAttr::VertOffset)) &&
            m_committed[TCharAttr::VertOffset] != 0)
            m_flags |= TPar::pfVertOffset;
        m_pendingKinds = 0;
    }

    const TDoc* m_doc;
    uint16_t& m_flags;
    TCharFormat m_committed;
    // Per attribute: the index in items of the tag waiting for the next position (-1 for none) and
    // its value; m_pendingKinds holds one bit per attribute that has one.
    std::array<int32_t, TCharFormat::Count> m_pendingItem {};
    std::array<int32_t, TCharFormat::Count> m_pendingValue {};
    uint32_t m_pendingKinds { 0 };
};

// Format tags at the very end set nothing; a stream of two tags or less keeps them.
void DropTrailingFormatTags(const uint8_t* data, int32_t size, std::vector<TItem>& items)
{
    // size becomes the bytes still kept; the walk back from the end then drops undeleted format
    // tags until a character, another kind of tag or 15 kept bytes or fewer stops it. E.g. ten
    // text bytes and two format tags: 26, then 18, then 10, and the walk ends.
    for (auto& item : items)
        size -= item.Deleted ? item.Size : 0;
    for (size_t i = items.size(); i-- > 0 && size > 15;) {
        TItem& item = items[i];
        if (item.Deleted)
            continue;
        if (!item.Tag || data[item.Offset + 1] > tkLastCharAttr)
            return;
        item.Deleted = true;
        size -= item.Size;
    }
}

// to never passes item.Offset, so memmove only copies over bytes already consumed; the stream then
// shrinks to the kept bytes.
void Compact(TMemory& stream, const std::vector<TItem>& items)
{
    uint8_t* data = stream.Data();
    int32_t to = 0;
    for (const TItem& item : items) {
        if (item.Deleted)
            continue;
        if (to != item.Offset)
            std::memmove(data + to, data + item.Offset, static_cast<size_t>(item.Size));
        to += item.Size;
    }
    if (to != stream.Size())
        stream.SetSize(to);
}

// nullptr without an owning document, with a list id the document does not know, or when Level
// finds nothing.
const TListLevel* ParagraphListLevel(const TPar& paragraph)
{
    const TDoc* doc = paragraph.Owner;
    const TAutoList* list = doc ? doc->ListById(paragraph.Format[TParAttr::List]) : nullptr;
    return list ? list->Level(paragraph.Format[TParAttr::ListLevel]) : nullptr;
}

// Converts each byte 1-255 on its own; one that does not give exactly one UTF-16 unit maps to
// U+FFFD, and byte 0 stays 0.
std::array<char16_t, 256> BuildWideTable(int32_t codePage)
{
    std::array<char16_t, 256> table {};
    for (int b = 1; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const std::u16string wide = MultiByteToWide(codePage, std::string_view(&byte, 1));
        table[static_cast<size_t>(b)] = wide.size() == 1 ? wide[0] : u'\xFFFD';
    }
    return table;
}

} // namespace

void NormalizeParagraphStream(TPar& paragraph)
{
    // Any writer that changes the stream must clear pfNormalized, or this returns the stale
    // result.
    if (paragraph.Flags & TPar::pfNormalized)
        return;
    // ContentFlags covers bits 0x0008-0x0200; clearing pfWideTextValid and pfWordListsValid with
    // them makes the wide text and word lists rebuild.
    paragraph.Flags &= ~ContentFlags;
    // A document's paragraphs reuse its buffer, so that normalising allocates nothing
    // once it has grown; a paragraph outside any document makes do with its own.
    std::vector<TItem> ownItems;
    std::vector<TItem>& items = paragraph.Owner ? paragraph.Owner->NormalizerItems : ownItems;
    // Reordering runs only when a field boundary exists.
    if (SplitItems(paragraph.Stream, items))
        MoveFieldBoundaries(paragraph.Owner, paragraph.Stream.Data(), items);
    // Nothing moves before Compact, so the item offsets stay valid through these steps.
    TFormatPass(paragraph.Owner, paragraph.Flags).Run(paragraph.Stream.Data(), items);
    DropTrailingFormatTags(paragraph.Stream.Data(), paragraph.Stream.Size(), items);
    Compact(paragraph.Stream, items);
    paragraph.Flags |= TPar::pfNormalized;
}

void BuildParagraphWideText(TPar& paragraph)
{
    // Normalising may clear pfWideTextValid, so the check comes after it.
    NormalizeParagraphStream(paragraph);
    if (paragraph.Flags & TPar::pfWideTextValid)
        return;
    // The cached counts go with the wide text they were made from.
    paragraph.Counts.reset();
    if (!paragraph.WideText)
        paragraph.WideText = std::make_unique<TMemory>();
    const int32_t length = paragraph.Length();
    paragraph.WideText->SetSize(2 * length);
    auto* wide = reinterpret_cast<char16_t*>(paragraph.WideText->Data());

    const TFontManager& fonts = GetFontManager();
    // A font's charset chooses the code page whose table decodes its run bytes; a font the manager
    // does not know reads as ANSI.
    const auto tableOf = [&](int32_t fontIndex) -> const std::array<char16_t, 256>& {
        const TRegFont* font = fonts.RegFont(fontIndex);
        return ByteToWideTable(StreamCodePage(font ? font->Charset : csAnsi));
    };
    // Runs before any font tag are read in the default format's font.
    const std::array<char16_t, 256>* table = &tableOf(DefaultCharFormat()[TCharAttr::Font]);
    int32_t position = 0;
    // put keeps counting past length but writes no further, so a stream with more positions than
    // codes cannot overrun the buffer.
    const auto put = [&](char16_t unit) {
        if (position < length)
            wide[position] = unit;
        ++position;
    };
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (item.IsRun()) {
            for (int32_t i = 0; i < item.Length; ++i)
                put((*table)[item.Bytes[i]]);
            continue;
        }
        const TParTag& tag = item.Tag;
        // A font tag changes the table for later runs; a special character gives its value's low
        // 16 bits and other position tags their code, e.g. a picture gives ccPicture (10).
        if (tag.Kind == static_cast<int>(TCharAttr::Font))
            table = &tableOf(tag.Value);
        else if (tag.Kind == tkUnicodeChar)
            put(static_cast<char16_t>(tag.Value & 0xFFFF));
        else if (const int code = CharCodeOfTag(tag); code >= 0)
            put(static_cast<char16_t>(tag.Kind == tkSpecialChar ? tag.Value & 0xFFFF : code));
    }
    // Positions the stream did not fill become 0.
    for (; position < length; ++position)
        wide[position] = 0;
    paragraph.Flags |= TPar::pfWideTextValid;
}

// Clamps the position to 0..Length-1, then finds the item that holds it; zero-width tags take no
// position and are passed over. E.g. 'ab', a zero-width tag, then 'c': position 2 falls in the 'c'
// run at byte 10, giving 10. Past every item it gives the end of the last whole item.
int32_t ParagraphStreamOffset(const TPar& paragraph, int32_t offset)
{
    offset = std::clamp(offset, 0, std::max(0, paragraph.Length() - 1));
    int32_t walked = 0;
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (offset < item.Position + item.Positions())
            return item.Offset + (offset - item.Position);
        walked = item.End();
    }
    return walked;
}

// The stream byte just behind the item that holds position offset - 1, one byte for a character; 0
// for offset 0 or below. In the stream above, offset 2 maps to byte 1 and gives 2, in front of the
// tag.
int32_t ParagraphItemEndBefore(const TPar& paragraph, int32_t offset)
{
    if (offset <= 0)
        return 0;
    const TMemory& stream = paragraph.Stream;
    const int32_t at = ParagraphStreamOffset(paragraph, offset - 1);
    const std::optional<TStreamItem> item = StreamItemAt(stream.Data(), stream.Size(), at);
    return item ? item->End() : stream.Size();
}

std::vector<int32_t> ParagraphSymbolPositions(TPar& paragraph)
{
    // Lists every run character drawn while a symbol font is in effect and every Unicode tag's
    // position; empty when normalisation found no per-character text.
    NormalizeParagraphStream(paragraph);
    std::vector<int32_t> positions;
    if (!(paragraph.Flags & TPar::pfPerCharText))
        return positions;
    const TDoc* doc = paragraph.Owner;
    bool symbolFont = IsSymbolFont(DefaultCharFormat()[TCharAttr::Font]);
    // Inside a SYMBOL field the result is a symbol whatever its font; the font tags there
    // set what holds after the field.
    const TField* symbolField = nullptr;
    bool savedSymbolFont = false;
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (item.IsRun()) {
            for (int32_t i = 0; i < item.Length && symbolFont; ++i)
                positions.push_back(item.Position + i);
            continue;
        }
        const TParTag& tag = item.Tag;
        const bool boundary = tag.Kind == tkFieldStart || tag.Kind == tkFieldEnd;
        const TField* field = boundary && doc ? doc->FieldById(tag.Value) : nullptr;
        // Inside a SYMBOL field a font tag changes only the saved font, and another SYMBOL field
        // start does not open a new span.
        if (tag.Kind == static_cast<int>(TCharAttr::Font)) {
            (symbolField ? savedSymbolFont : symbolFont) = IsSymbolFont(tag.Value);
        } else if (tag.Kind == tkFieldStart && !symbolField && field && field->Kind == fkField &&
                   field->TypeCode == ftSymbol) {
            symbolField = field;
            savedSymbolFont = symbolFont;
            symbolFont = true;
        } else if (tag.Kind == tkFieldEnd && field && field == symbolField) {
            symbolField = nullptr;
            symbolFont = savedSymbolFont;
        } else if (tag.Kind == tkUnicodeChar) {
            positions.push_back(item.Position);
        }
    }
    return positions;
}

std::u16string ParagraphListLabel(TPar& paragraph, TLabelFollower follower)
{
    const TListLevel* level = ParagraphListLevel(paragraph);
    TPar* label = paragraph.ListLabel.get();
    if (!level || !label || label->Length() == 0)
        return {};
    BuildParagraphWideText(*label);
    const bool follows = level->Follow != lfNothing;
    // When the level has a follower, the label's last position holds it and is cut off; Blank puts
    // a space in its place, but only when the paragraph has more than its end mark.
    const int32_t count = label->Length() - (follows ? 1 : 0);
    const auto* wide = reinterpret_cast<const char16_t*>(label->WideText->Data());
    std::u16string text(wide, static_cast<size_t>(count));
    if (follows && follower == TLabelFollower::Blank && paragraph.Length() > 1)
        text += u' ';
    return text;
}

// The symbol charset and any charset whose code page is below 1250 read as 1252; a charset giving
// 1251 keeps 1251.
int32_t StreamCodePage(int32_t charset)
{
    if (charset == csSymbol)
        return 1252;
    const int32_t codePage = CodePageOfCharset(static_cast<uint8_t>(charset));
    return codePage < 1250 ? 1252 : codePage;
}

const std::array<char16_t, 256>& ByteToWideTable(int32_t codePage)
{
    // Built by BuildWideTable on the first request for a code page, then served from this
    // function-local cache.
    static TKeyedTableCache<std::array<char16_t, 256>> cache;
    return cache.Get(codePage, BuildWideTable);
}
