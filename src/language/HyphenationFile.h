#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The hyphenation data file ("Hyphenation.dat"), little-endian throughout: a 4-byte
// signature, one zlib stream per language, then a directory of 12-byte entries (language
// id, offset of the stream from the start of the file, its exact compressed size) and
// last the directory's size in bytes. A size of 0 marks a language present without data.
//
// Inflated, a language's section holds the pattern text (its 32-bit length first), the
// exception text (likewise), 4 bytes nobody reads, then one position mask per exception
// line. Texts are 8-bit in the language's code page; lines end at CR LF, CR or LF. An
// exception line whose first byte is below 'Z' takes (byte - '0') leading characters over
// from the line before; any other line is a whole word. A mask is 1, 2, 3 or 4 bytes for
// words of 1-8, 9-16, 17-24 and any other number of characters; bit k allows a break
// after the first k characters.
//
// The file comes from outside the program: every size, offset and length is checked, a
// section inflates to no more than MaxInflatedHyphenationSection bytes, and a section that
// breaks the layout reads as none. Standard C++ and zlib only: the tool that makes the
// file links it without the program.

inline constexpr uint32_t HyphenationSignature = 0xAA07C3D2;
inline constexpr size_t HyphenationSignatureSize = 4;
inline constexpr size_t HyphenationDirectoryEntrySize = 12;
// The directory's size at the end of the file.
inline constexpr size_t HyphenationTrailerSize = 4;
inline constexpr size_t MaxInflatedHyphenationSection = 16u << 20;
// A language's primary id: the low bits of a language id.
inline constexpr int32_t PrimaryLanguageMask = 0x3FF;
// Breaks after more characters than this cannot be stored in a mask.
inline constexpr size_t MaxMaskedBreak = 31;
// Front coding takes over at most this many characters ('0' + count stays below 'Z').
inline constexpr size_t MaxHyphenationSharedPrefix = 'Z' - '0' - 1;

struct THyphenationDirectoryEntry
{
    uint32_t Language { 0 };
    uint32_t Offset { 0 };
    uint32_t Size { 0 };
};

// An exception word with the breaks stored for it (bit k: a break after k characters).
struct THyphenationException
{
    std::string Word;
    uint32_t Mask { 0 };
};

struct THyphenationSection
{
    std::vector<std::string> Patterns;
    // In file order.
    std::vector<THyphenationException> Exceptions;
};

// Lines ending at CR LF, CR or LF; a last line without its end counts, an end at the
// very end adds no empty line.
std::vector<std::string> SplitHyphenationLines(std::string_view text);

// Whether the first bytes of a file are the signature.
bool HasHyphenationSignature(std::string_view firstBytes);
// The directory's size from the file's last 4 bytes, when the directory fits between the
// signature and those bytes of a file of fileSize bytes.
std::optional<uint32_t> HyphenationDirectorySize(std::string_view lastBytes, uint64_t fileSize);
// The entries of the directory's bytes (a remainder of fewer than 12 bytes is ignored).
std::vector<THyphenationDirectoryEntry> DecodeHyphenationDirectory(std::string_view directory);
// The first entry for the primary id of language, or none.
std::optional<THyphenationDirectoryEntry> FindHyphenationEntry(
    std::span<const THyphenationDirectoryEntry> directory, int32_t language);
// Whether the entry's section lies between the signature and the directory of a file of
// fileSize bytes whose directory is directorySize bytes.
bool HyphenationSectionInside(const THyphenationDirectoryEntry& entry, uint64_t fileSize,
                              uint32_t directorySize);

// The inflated bytes of a section; none when they do not inflate completely within the cap.
std::optional<std::string> InflateHyphenationSection(std::string_view compressed);

// Where the parts of an inflated section lie in it.
struct THyphenationSectionLayout
{
    size_t PatternsBegin { 0 };
    size_t PatternsSize { 0 };
    size_t LinesBegin { 0 }; // the exception lines
    size_t LinesSize { 0 };
    size_t MasksBegin { 0 }; // up to the end
};
// None when the lengths run past the section's end.
std::optional<THyphenationSectionLayout> LayOutHyphenationSection(std::string_view inflated);

// Reads a section's exception lines and masks one word at a time, expanding the front
// coding; from the start, or from a place a pass before noted with the word read there.
class THyphenationExceptionReader
{
public:
    THyphenationExceptionReader(std::string_view lines, std::string_view masks,
                                size_t lineOffset = 0, size_t maskOffset = 0,
                                std::string_view previousWord = {});

    // Reads the next word and its mask: false at the end of the lines, or when a line
    // takes over more characters than the word before holds or its mask runs past the
    // masks (then Damaged()).
    bool Next();
    bool Damaged() const { return m_damaged; }
    const std::string& Word() const { return m_word; }
    uint32_t Mask() const { return m_mask; }
    // The word does not come before the word read before it (CompareHyphenationWords).
    bool InOrder() const { return m_inOrder; }
    // Where the next line and its mask begin.
    size_t LineOffset() const { return m_lineOffset; }
    size_t MaskOffset() const { return m_maskOffset; }

private:
    std::string_view m_lines;
    std::string_view m_masks;
    size_t m_lineOffset { 0 };
    size_t m_maskOffset { 0 };
    std::string m_word;
    uint32_t m_mask { 0 };
    bool m_inOrder { true };
    bool m_damaged { false };
};

// A section from its exact compressed bytes; none when it does not inflate completely
// within the cap or its lengths and masks run past what it inflated to, or a front-coded
// line takes over more characters than the line before holds.
std::optional<THyphenationSection> DecodeHyphenationSection(std::string_view compressed);
// The same from the inflated bytes.
std::optional<THyphenationSection> ParseHyphenationSection(std::string_view inflated);

// The width in bytes of the mask of a word of the given length.
size_t HyphenationMaskWidth(size_t wordLength);
// The mask of ascending breaks; breaks beyond MaxMaskedBreak are left out.
uint32_t BreaksToMask(std::span<const int32_t> breaks);

// The exception lines, front-coded in the order given, and their masks. Throws
// std::invalid_argument for a word holding CR or LF.
void EncodeExceptionLines(std::span<const THyphenationException> exceptions, std::string& lines,
                          std::string& masks);
// A compressed section: the patterns as CR LF lines, the exceptions front-coded in the
// order given. Throws std::invalid_argument for a line holding CR or LF.
std::string EncodeHyphenationSection(const THyphenationSection& section);
// A whole file of (language, compressed section) pairs; an empty section marks a language
// present without data.
std::string EncodeHyphenationFile(
    std::span<const std::pair<uint32_t, std::string>> sections);

// The order of exception words and user keys that hyphenation bisects: their
// HyphenationKey compared byte by byte, so words differing only in case are equal.
// -1, 0 or 1.
int32_t CompareHyphenationWords(std::string_view a, std::string_view b);
