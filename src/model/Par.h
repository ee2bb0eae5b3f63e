#pragma once

#include "foundation/Memory.h"
#include "model/Formats.h"
#include "model/TextCounts.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

class TDoc;
class TLine;
class TPar;
struct TParSpellingState;
struct TParWordLists;

// Holds a paragraph taken from the pool and gives it back (FreeParagraph).
struct TParagraphReleaser
{
    void operator()(TPar* par) const;
};
using TPooledParagraph = std::unique_ptr<TPar, TParagraphReleaser>;

// Kinds of the 8-byte tags in a paragraph's content stream. Kinds 0-22 set the
// character attribute of the same number (TCharAttr); the others are listed here.
enum TParTagKind : uint8_t
{
    tkLastCharAttr = 22,
    tkSpecialChar = 23,  // value: its character code
    tkUnicodeChar = 24,  // value: a UTF-16 code unit in the low 16 bits
    tkSectionBreak = 25, // value: id of the section that ends here
    tkCellEnd = 26,
    tkRowEnd = 27,     // value: id of the row's table row record
    tkPicture = 28,    // value: id of the picture object
    tkOleObject = 29,  // value: id of the OLE object
    tkFieldStart = 30, // value: id of the field
    tkFieldEnd = 31,   // value: id of the field
};

// Bit n set: tags of kind n take no text position.
inline constexpr uint32_t ZeroWidthTagKinds = 0xC07FFFFF;

inline bool IsZeroWidthTagKind(int kind)
{
    return kind >= 0 && kind < 32 && (ZeroWidthTagKinds >> kind) & 1;
}

// One byte per text position: a character byte (32-255) or one of these codes.
enum TParCharCode : uint8_t
{
    ccParagraphMark = 2,
    ccSectionBreak = 3,
    ccCellEnd = 4,
    ccRowEnd = 5,
    ccColumnBreak = 6,
    ccLineBreak = 7,
    ccPageBreak = 8,
    ccTab = 9,
    ccPicture = 10,
    ccOleObject = 11,
    ccNoBreakSpace = 12,
    ccNoBreakHyphen = 13,
    ccEmDash = 14,
    ccEnDash = 15,
    ccOptionalHyphen = 16,
    ccNoteNumber = 17,
    ccUnicodeChar = 18,
    ccEnSpace = 19,
    ccEmSpace = 20,
    ccQuarterEmSpace = 21,
};

// Stories follow one another in the document's paragraph list in this order.
enum TStoryIndex : int32_t
{
    siMainText = 0,
    siFootnotes = 1,
    siEndnotes = 2,
    siHeadersFooters = 3,
};
inline constexpr int StoryCount = 4;

inline constexpr int ParTagSize = 8;

// One decoded content-stream tag.
struct TParTag
{
    uint8_t Kind { 0 };
    int32_t Value { 0 };
};

// Reads the tag that starts at p (p[0] is 0).
inline TParTag ReadParTag(const uint8_t* p)
{
    const uint32_t value = p[3] | (p[4] << 8) | (p[5] << 16) | (static_cast<uint32_t>(p[6]) << 24);
    return { p[1], static_cast<int32_t>(value) };
}

// The character code a tag contributes, or -1 for a tag that takes no position.
inline int CharCodeOfTag(TParTag tag)
{
    switch (tag.Kind) {
    case tkSpecialChar:
        return static_cast<uint8_t>(tag.Value);
    case tkUnicodeChar:
        return ccUnicodeChar;
    case tkSectionBreak:
        return ccSectionBreak;
    case tkCellEnd:
        return ccCellEnd;
    case tkRowEnd:
        return ccRowEnd;
    case tkPicture:
        return ccPicture;
    case tkOleObject:
        return ccOleObject;
    default:
        return -1;
    }
}

// The paragraph code of a text control character with a meaning of its own (tab, line,
// page and column breaks, hyphens); 0 for a control character that text drops, 255 for
// an ordinary character.
uint8_t ControlCharCode(uint16_t c);

// One paragraph: its text as a content stream of character bytes and tags, and the
// character-code array with one byte per text position.
class TPar
{
public:
    // State bits in Flags.
    enum : uint16_t
    {
        pfLaidOut = 0x0001,
        pfNormalized = 0x0002,
        pfListLabel = 0x0004,
        pfPerCharText = 0x0008, // Unicode characters, a symbol font or a SYMBOL field
        pfWideTextValid = 0x0010,
        pfWordListsValid = 0x0020,
        pfVertOffset = 0x0040,
        pfHasObject = 0x0080, // a picture or OLE object other than a horizontal rule
        pfHasHorzRule = 0x0100,
        pfHasNoteReference = 0x0200, // a footnote or endnote reference
    };

    TPar();
    TPar(const TPar&) = delete;
    TPar& operator=(const TPar&) = delete;
    ~TPar();

    // Number of text positions; the last one is the paragraph's end mark.
    int32_t Length() const { return Codes.Size(); }
    uint8_t CodeAt(int32_t position) const { return Codes.Data()[position]; }
    bool IsTableParagraph() const { return Format[TParAttr::InTable] > 0; }

    TDoc* Owner { nullptr };
    uint16_t Flags { 0 };
    std::vector<TLine*> Lines; // owned; returned to the line pool
    TParFormat Format;
    int32_t SpaceBeforeApplied { 0 };
    int32_t SpaceAfterApplied { 0 };
    TMemory Stream;
    TMemory Codes;
    std::unique_ptr<TMemory> WideText; // one UTF-16 unit per position, made on first use
    TPooledParagraph ListLabel;
    // What the spell checker found in the paragraph; made on first use.
    std::unique_ptr<TParSpellingState> Spelling;
    // The words and phrases of the paragraph (valid with pfWordListsValid); made on first use.
    std::unique_ptr<TParWordLists> WordLists;
    // The counts of the whole paragraph, kept for as long as its wide text: every change
    // of the text rebuilds that, so the background count touches only changed paragraphs.
    std::optional<TTextCounts> Counts;

    // List numbering: the level and number in effect for a list paragraph; for a
    // label paragraph its alignment shift, picture scale, number alignment and owner.
    int32_t ListLevelInEffect { 0 };
    int32_t ListNumber { 0 };
    int32_t LabelShift { 0 };
    int32_t LabelPictureScale { 0 };
    int32_t LabelNumberAlignment { 0 };
    TPar* LabelOwner { nullptr };
    // The paragraph's index in its document's list, cached by box layout and
    // TDoc::RenumberParagraphs; a label paragraph keeps its owner's.
    int32_t ParagraphIndex { 0 };
};

// Takes a paragraph from the pool (the one released last) or makes a new one. Its
// format is not set: the caller copies one in.
TPar* NewParagraph(TDoc* owner);
// Empties a paragraph, releases its lines and list label, and pools it.
void FreeParagraph(TPar* par);
// Gives the paragraph's lines back to the line pool, the last first, and empties its
// list of lines. The pool is line layout's, which defines this.
void ReleaseParagraphLines(TPar& paragraph);
// Number of paragraphs waiting in the pool.
int32_t ParagraphPoolCount();

// One item of a content stream: a run of character bytes or one tag.
struct TStreamItem
{
    enum class TKind : uint8_t
    {
        Run,
        Tag,
    };

    bool IsTag() const { return Kind == TKind::Tag; }
    bool IsRun() const { return Kind == TKind::Run; }
    // Whether a tag takes a text position (a run's characters always do).
    bool TakesPosition() const { return IsRun() || Code >= 0; }
    // The number of text positions the item takes.
    int32_t Positions() const { return IsRun() ? Length : (Code >= 0 ? 1 : 0); }
    // The byte just behind the item.
    int32_t End() const { return Offset + Length; }

    TKind Kind { TKind::Run };
    int32_t Offset { 0 };             // of its first byte in the stream
    int32_t Position { 0 };           // the text position of its first byte; -1 walking backwards
    int32_t Length { 0 };             // in bytes: ParTagSize for a tag
    const uint8_t* Bytes { nullptr }; // its first byte
    TParTag Tag;                      // tags only
    int Code { -1 }; // a tag's character code (CharCodeOfTag); -1 for a zero-width tag
};

// How a walk over a content stream yields its characters.
enum class TRuns : uint8_t
{
    Whole,       // one item for each run, cut only at the end of the walk
    ByCharacter, // one item for each character (a run of one)
};

// The items of a content stream, or of the bytes [from, end) of one with the text position
// its first byte stands at, in stream order: `for (const TStreamItem& item :
// TStreamItems(par))`. A tag cut off by the end is not an item, and the walk stops there.
class TStreamItems
{
public:
    class TIterator
    {
    public:
        TIterator(const uint8_t* data, int32_t end, int32_t from, int32_t position, TRuns runs)
            : m_data(data), m_end(end), m_runs(runs)
        {
            Read(from, position);
        }

        const TStreamItem& operator*() const { return m_item; }
        const TStreamItem* operator->() const { return &m_item; }
        TIterator& operator++()
        {
            Read(m_item.End(), m_item.Position + m_item.Positions());
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return m_done; }

    private:
        void Read(int32_t at, int32_t position)
        {
            if (at >= m_end) {
                m_done = true;
                return;
            }
            const uint8_t* bytes = m_data + at;
            m_item.Offset = at;
            m_item.Position = position;
            m_item.Bytes = bytes;
            if (bytes[0] != 0) {
                m_item.Kind = TStreamItem::TKind::Run;
                m_item.Length = m_runs == TRuns::Whole ? RunLength(bytes, m_end - at) : 1;
                m_item.Code = -1;
                return;
            }
            if (m_end - at < ParTagSize) {
                m_done = true;
                return;
            }
            m_item.Kind = TStreamItem::TKind::Tag;
            m_item.Length = ParTagSize;
            m_item.Tag = ReadParTag(bytes);
            m_item.Code = CharCodeOfTag(m_item.Tag);
        }

        static int32_t RunLength(const uint8_t* bytes, int32_t count)
        {
            const void* zero = std::memchr(bytes, 0, static_cast<size_t>(count));
            return zero ? static_cast<int32_t>(static_cast<const uint8_t*>(zero) - bytes) : count;
        }

        const uint8_t* m_data { nullptr };
        int32_t m_end { 0 };
        TRuns m_runs { TRuns::Whole };
        TStreamItem m_item;
        bool m_done { false };
    };

    TStreamItems(const uint8_t* data, int32_t end, int32_t from = 0, int32_t position = 0,
                 TRuns runs = TRuns::Whole)
        : m_data(data), m_end(end), m_from(from), m_position(position), m_runs(runs)
    {}
    explicit TStreamItems(const TMemory& stream, TRuns runs = TRuns::Whole)
        : TStreamItems(stream.Data(), stream.Size(), 0, 0, runs)
    {}
    explicit TStreamItems(const TPar& par, TRuns runs = TRuns::Whole)
        : TStreamItems(par.Stream, runs)
    {}

    TIterator begin() const { return TIterator(m_data, m_end, m_from, m_position, m_runs); }
    std::default_sentinel_t end() const { return std::default_sentinel; }

private:
    const uint8_t* m_data { nullptr };
    int32_t m_end { 0 };
    int32_t m_from { 0 };
    int32_t m_position { 0 };
    TRuns m_runs { TRuns::Whole };
};

// The item that starts at a byte of a stream that ends at end, a character alone (for walks
// that move on by themselves); none at the end or where a cut-off tag starts. Its position
// counts from there (0).
inline std::optional<TStreamItem> StreamItemAt(const uint8_t* data, int32_t end, int32_t at)
{
    if (at < 0)
        return std::nullopt;
    const TStreamItems::TIterator item = TStreamItems(data, end, at, 0, TRuns::ByCharacter).begin();
    if (item == std::default_sentinel)
        return std::nullopt;
    return *item;
}

// Whether a run of characters starts at a byte of a stream that ends at end: the quick
// test for hot loops that read runs themselves and ask for items only at tags.
inline bool StreamRunAt(const uint8_t* data, int32_t end, int32_t at)
{
    return at >= 0 && at < end && data[at] != 0;
}

// The tag that starts at a byte of a stream; none where a character or a cut-off tag
// starts, or outside the stream.
inline std::optional<TParTag> StreamTagAt(const uint8_t* data, int32_t end, int32_t at)
{
    // The line builder asks at every tag, so this reads the tag alone, not a whole item.
    if (at < 0 || end - at < ParTagSize || data[at] != 0)
        return std::nullopt;
    return ReadParTag(data + at);
}

inline std::optional<TParTag> StreamTagAt(const TMemory& stream, int32_t at)
{
    return StreamTagAt(stream.Data(), stream.Size(), at);
}

// The tags that stand right before a byte of a content stream, nearest first. The walk
// cannot tell characters from tag bytes backwards: it takes eight bytes that start with 0
// and end with 1 (as every written tag does) for a tag, and stops at the first that do not.
class TStreamTagsBefore
{
public:
    class TIterator
    {
    public:
        TIterator(const uint8_t* data, int32_t before) : m_data(data) { Read(before); }

        const TStreamItem& operator*() const { return m_item; }
        const TStreamItem* operator->() const { return &m_item; }
        TIterator& operator++()
        {
            Read(m_item.Offset);
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return m_done; }

    private:
        void Read(int32_t before)
        {
            const int32_t at = before - ParTagSize;
            if (at < 0 || m_data[at] != 0 || m_data[before - 1] != 1) {
                m_done = true;
                return;
            }
            m_item.Kind = TStreamItem::TKind::Tag;
            m_item.Offset = at;
            m_item.Position = -1;
            m_item.Length = ParTagSize;
            m_item.Bytes = m_data + at;
            m_item.Tag = ReadParTag(m_item.Bytes);
            m_item.Code = CharCodeOfTag(m_item.Tag);
        }

        const uint8_t* m_data { nullptr };
        TStreamItem m_item;
        bool m_done { false };
    };

    TStreamTagsBefore(const uint8_t* data, int32_t before) : m_data(data), m_before(before) {}

    TIterator begin() const { return TIterator(m_data, m_before); }
    std::default_sentinel_t end() const { return std::default_sentinel; }

private:
    const uint8_t* m_data { nullptr };
    int32_t m_before { 0 };
};

// Tag writers. Neither touches the codes array: the caller adds the matching code
// (none for a zero-width kind) and clears pfNormalized.
void AppendObjectItem(TMemory& stream, int kind, int32_t value);
// The offset must be an item boundary. Byte 2 of the new tag keeps what stood there.
void InsertObjectItem(TMemory& stream, int32_t offset, int kind, int32_t value);
// Puts a picture item in front of the paragraph's first character, with its code, and
// marks the paragraph as holding an object that is not yet normalised.
void InsertPictureAtStart(TPar& par, int32_t pictureId);

// Recomputes the character codes of a whole stream.
void DeriveCharCodes(const TMemory& stream, TMemory& codes);

// A break that ends a column or a page.
inline bool IsColumnOrPageBreak(uint8_t code)
{
    return code == ccColumnBreak || code == ccPageBreak;
}

// Whether the codes hold a column, line or page break.
bool HasBreakCodes(const uint8_t* codes, int32_t count);
// Whether the codes hold a page, column or section break.
bool HasPaginationBreakCodes(const uint8_t* codes, int32_t count);

// The two paragraphs hold the same characters, position by position; their formatting
// does not count.
bool SameCharacterCodes(const TPar& a, const TPar& b);
