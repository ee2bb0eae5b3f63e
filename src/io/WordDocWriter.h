#pragma once

// The DOC writer: a document, or a range of it, as a Word 97-2003 file. Its streams are
// built in memory and stored in one compound file, which goes out through the save
// routine's output in one piece (the save routine makes the replacement atomic).

#include "formats/WinWord.h"
#include "io/SaveStyles.h"
#include "io/WordWriterFields.h"
#include "io/WordWriterProperties.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class TDoc;
struct TSaveState;

// One stream of the file while it is written: bytes appended in order, and the position of
// the next one, which the offsets pointing into the stream take.
class TWordStream
{
public:
    uint32_t Position() const { return static_cast<uint32_t>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }
    void Append(std::span<const uint8_t> bytes);
    void AppendByte(uint8_t value) { m_bytes.push_back(value); }
    void AppendWord(uint16_t value);
    void AppendLong(uint32_t value);
    // Zeros up to the next multiple of the alignment.
    void PadTo(uint32_t alignment);
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The 4-byte counts of the file information block, by offset.
enum class TWordFibCount : uint16_t
{
    FcMin = 24,
    FcMac = 28,
    CbMac = 64,
    CcpText = 76,
    CcpFtn = 80,
    CcpHdd = 84,
    CcpEdn = 96,
    CpnBteChp = 116,
    CpnBtePap = 128,
    CpnBteLvc = 140,
};

// The file information block: 1,536 bytes at the start of "WordDocument" that locate
// everything else. A new one holds the values every file of this writer has.
class TWordFibBlock
{
public:
    static constexpr size_t Size = 1536;

    TWordFibBlock();
    void Set(TWordFibCount field, uint32_t value);
    // An fc/lcb pair, by its index in the block's pairs.
    void Set(TWordFibPair pair, uint32_t fc, uint32_t lcb);
    // The pair's fc is the table stream's position now; its lcb what was written since.
    void MarkPair(TWordFibPair pair, uint32_t fc, const TWordStream& table)
    {
        Set(pair, fc, table.Position() - fc);
    }
    // The file holds a picture.
    void SetHasPictures();
    std::span<const uint8_t> Bytes() const { return m_bytes; }

private:
    void SetWord(size_t offset, uint16_t value);
    void SetLong(size_t offset, uint32_t value);

    std::array<uint8_t, Size> m_bytes {};
};

// The single piece the text is written as: its characters and where it starts in
// "WordDocument", in the piece table's form (8-bit text flagged as compressed).
struct TWordTextPiece
{
    uint32_t CpCount { 0 };
    uint32_t StoredFc { 0 };
};

// Where a section of the main text ends: the character position behind its break, and the
// section (its id) that ends there. The last section's end is the end of the text.
struct TWordSectionEnd
{
    uint32_t Cp { 0 };
    int32_t SectionId { 0 };
};

// The text starts right after the block.
inline constexpr uint32_t WordTextStart = TWordFibBlock::Size;

// One run of the writer: the streams, the file information block, and what the property
// lists need to name fonts, styles and lists by their numbers in the file.
class TWordDocWriter
{
public:
    explicit TWordDocWriter(TSaveState& save);
    TWordDocWriter(const TWordDocWriter&) = delete;
    TWordDocWriter& operator=(const TWordDocWriter&) = delete;

    TSaveState& Save() { return m_save; }
    TDoc& Doc();

    // Puts the file information block at the start of "WordDocument", with the stream's
    // size, once everything else is written.
    void FinishMainStream();
    // The file's compound-file form, the streams moved into it: "WordDocument", "1Table",
    // "Data" when something was written to it, and the summary information when made.
    std::vector<uint8_t> TakeContainer();

    TWordStream Main;  // the text and the formatted disk pages, after the block
    TWordStream Table; // every table structure ("1Table")
    TWordStream Data;  // pictures and over-long paragraph lists; stored only when used
    TWordFibBlock Fib;
    // The styles the file holds: the document's and the save's own; Indexes names them.
    TSaveStyles Styles;
    TWordPropertyIndexes Indexes;
    TWordHugePapxMemo HugePapx;
    // The text: two bytes a character when it needs them, else one.
    bool UnicodeText { false };
    TWordTextPiece Piece;
    std::vector<TWordSectionEnd> SectionEnds;
    // The fields, notes and bookmarks of the stories, and each story's length.
    TWordFieldMarks Marks;
    std::array<uint32_t, WordStoryKindCount> StoryLengths {};
    // The summary-information stream; stored only when written.
    std::vector<uint8_t> Summary;

private:
    TSaveState& m_save;
};

// Writes the save's range as a DOC file through the save's output; returns 0. A failure
// throws, and the save routine's guard makes it a failed save.
uint8_t WriteWordDoc(TSaveState& save);
