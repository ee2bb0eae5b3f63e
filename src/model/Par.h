#pragma once

#include "foundation/Memory.h"
#include "model/Formats.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDoc;
class TLine;
class TPar;
struct TParSpellingState;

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
TParTag ReadParTag(const uint8_t* p);

// The character code a tag contributes, or -1 for a tag that takes no position.
int CharCodeOfTag(TParTag tag);

// Calls onTag(tag, position) for every whole tag of a content stream, with the text
// position it stands at (the characters and positional tags before it); stops early
// when onTag returns false. A cut-off tag at the end is not read.
// The paragraph code of a text control character with a meaning of its own (tab, line,
// page and column breaks, hyphens); 0 for a control character that text drops, 255 for
// an ordinary character.
uint8_t ControlCharCode(uint16_t c);

template <typename OnTag>
void ForEachStreamTag(const uint8_t* data, int32_t size, OnTag onTag)
{
    int32_t position = 0;
    for (int32_t at = 0; at < size;) {
        if (data[at] != 0) {
            ++position;
            ++at;
            continue;
        }
        if (size - at < ParTagSize)
            return;
        const TParTag tag = ReadParTag(data + at);
        if (!onTag(tag, position))
            return;
        if (CharCodeOfTag(tag) >= 0)
            ++position;
        at += ParTagSize;
    }
}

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
// Number of paragraphs waiting in the pool.
int32_t ParagraphPoolCount();

// Tag writers. Neither touches the codes array: the caller adds the matching code
// (none for a zero-width kind) and clears pfNormalized.
void AppendObjectItem(TMemory& stream, int kind, int32_t value);
// The offset must be an item boundary. Byte 2 of the new tag keeps what stood there.
void InsertObjectItem(TMemory& stream, int32_t offset, int kind, int32_t value);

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
