#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TLocaleCollator;

// The compressed word tables (".zlx"): a 24-byte little-endian header (signature, word
// count, length of the inflated stream, bytes of the decoded words with their ending
// zeros, language, corrections flag) and a zlib stream of the words front-coded in table
// order. Each word after the first may start with a byte of at most 0x3F, the number of
// leading bytes it shares with the word before; its own bytes follow (at least one), then
// 0x7F. Own bytes ending in 0x00 stand for the shared text with its first letter's case
// switched ("Paris" after "paris": 5, 0x00, 0x7F).
//
// Standard C++ and zlib only (and the collator for the order): the tools that make the
// tables link it without the program.

inline constexpr uint32_t WordTableSignature = 0xBFE54C02;
inline constexpr size_t WordTableHeaderSize = 24;
// No table holds more than this many bytes of stream or of decoded words.
inline constexpr uint32_t WordTableSizeCap = 64u << 20;
// The first and last index of a byte that begins no word.
inline constexpr int32_t NoWordIndex = INT32_MIN;

// Per byte, the byte with its case switched (itself when it has no other case).
using TCaseSwitchTable = std::array<uint8_t, 256>;

struct TWordTableHeader
{
    uint32_t WordCount { 0 };
    uint32_t StreamLength { 0 };
    uint32_t DataSize { 0 };
    int32_t Language { 0 };
    // Entries are misspellings with their corrections, separated by TAB bytes.
    bool HasCorrections { false };
};

// The header; none when the bytes are too short or carry another signature (the file is
// then no word table at all).
std::optional<TWordTableHeader> ReadWordTableHeader(std::string_view file);

struct TWordTable
{
    TWordTableHeader Header;
    // The words in table order, each ended by a zero byte, then 4 zero bytes. Words of a
    // table with corrections hold a zero in place of each TAB.
    std::vector<char> Data;
    // The start of each word in Data, and the end of the words last.
    std::vector<uint32_t> WordStarts;
    // Per first byte, the first and last index of the words that begin with that byte or
    // with its other case (NoWordIndex when none).
    std::array<int32_t, 256> FirstIndex {};
    std::array<int32_t, 256> LastIndex {};

    int32_t WordCount() const
    {
        return WordStarts.empty() ? 0 : static_cast<int32_t>(WordStarts.size() - 1);
    }
    // The entry's text up to its first zero byte (the misspelling of a correction entry).
    std::string_view Word(int32_t index) const;
    // The entry's stored bytes, corrections included, without the ending zero.
    std::string_view Entry(int32_t index) const;
};

enum class TWordTableRead
{
    Decoded,
    // Too short, or another signature.
    NotATable,
    // The header is right but the rest breaks the layout: a size beyond the cap, a
    // stream that does not inflate to its length, a shared prefix longer than the word
    // before, a word without its ending, or counts and sizes unlike the header's.
    CannotInflate,
};

// Decodes a whole ".zlx" file; caseSwitch is that of the header's language.
TWordTableRead DecodeWordTable(std::string_view file, const TCaseSwitchTable& caseSwitch,
                               TWordTable& table);

// The order of a table: ignoring case under the collator, then with case, then bytes.
void SortForWordTable(std::vector<std::string>& words, const TLocaleCollator& collator);

// A ".zlx" file of the words, which must be in table order (SortForWordTable). Throws
// std::invalid_argument for an empty word, a word holding a zero or 0x7F byte, or words
// beyond the size cap.
std::string EncodeWordTable(std::span<const std::string> words, int32_t language,
                            bool hasCorrections, const TCaseSwitchTable& caseSwitch);
