#pragma once

#include "model/Formats.h"

#include <cstdint>
#include <string>

class TMemory;
class TPar;

// An insert memory is a paragraph content stream extended by two bytes: 29 ends a
// paragraph, and 30 directly after it introduces that paragraph's 80-byte format.
// Content after the last paragraph end is the tail, which joins the paragraph at the
// insertion point.
inline constexpr uint8_t imParagraphEnd = 29;
inline constexpr uint8_t imParagraphFormat = 30;
inline constexpr int32_t ParFormatRecordSize = TParFormat::Count * 4;

// Flags of TDoc::InsertMemory and TDoc::InsertTextMemory.
enum : uint16_t
{
    imNoRestoringTags = 0x0001, // the memory itself restores the format after it
    imSelect = 0x0002,          // the inserted text is selected afterwards
    imNotOwned = 0x0004,        // the step does not own the memory's objects
    imSmartSpacing = 0x0020,
    imUtf16 = 0x0800,
    imKeepBreaksInTable = 0x4000, // page, column and section breaks stay in a table
};

// Appends the paragraph's whole stream and byte 29, then byte 30 and its format when
// that differs from previous, which then becomes the paragraph's format. Start
// previous at UnsetParFormat() so that the first block carries its format.
void AppendParagraphToMemory(TMemory& memory, const TPar& paragraph, TParFormat& previous);
void AppendParagraphBlock(TMemory& memory, const uint8_t* stream, int32_t size,
                          const TParFormat& format, TParFormat& previous);

// One paragraph block, or the tail (Ended false), of an insert memory.
struct TInsertBlock
{
    int32_t Offset { 0 }; // of the content within the memory
    int32_t Size { 0 };   // content bytes, without the end byte and the format
    bool Ended { false }; // closed by byte 29
    bool HasFormat { false };
    TParFormat Format;
};

// Walks an insert memory block by block. A tag cut off at the end and a format record
// cut short are taken as content and as no format, so a damaged memory reads as far
// as it goes.
class TInsertMemoryReader
{
public:
    TInsertMemoryReader(const uint8_t* data, int32_t size) : m_data(data), m_size(size) {}
    explicit TInsertMemoryReader(const TMemory& memory);

    // False when nothing is left: the tail, possibly empty, is the last block.
    bool Next(TInsertBlock& block);

private:
    const uint8_t* m_data { nullptr };
    int32_t m_size { 0 };
    int32_t m_at { 0 };
    bool m_done { false };
};

// Number of paragraph ends (bytes 29 outside tags and format records).
int32_t CountParagraphEnds(const TMemory& memory);

// Number of text positions in a stretch of content (format and field tags take none).
int32_t CountPositions(const uint8_t* data, int32_t size);

// Appends 8-bit text for character codes: breaks, tabs and special characters as the
// plain-text bytes that stand for them, the special spaces as blanks. Codes that no
// byte stands for (marks, objects, note numbers) are left out; a Unicode character
// becomes "?".
void CharCodesToPlainText(const uint8_t* codes, int32_t count, std::string& text);

// Appends a tag for every attribute in which format differs from base, with format's
// value.
void AppendFormatDifferences(TMemory& memory, const TCharFormat& format, const TCharFormat& base);
// Appends one tag per attribute: the whole format.
void AppendWholeFormat(TMemory& memory, const TCharFormat& format);
