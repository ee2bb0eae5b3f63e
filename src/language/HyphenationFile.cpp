/*
 * Reads and writes the hyphenation data file: a 32-bit little-endian signature, one
 * zlib-compressed section per language, a directory of language, offset and size entries, and a
 * trailer holding the directory's size. An inflated section holds a length-prefixed field of
 * pattern lines and one of front-coded exception lines. A length the reader skips follows, after
 * which the exception masks run to the end. The decoders check every length against the bytes
 * present and answer none on damage; the encoders throw on input they cannot write.
 */
#include "language/HyphenationFile.h"

#include "language/HyphenationPatterns.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace {

constexpr size_t LengthFieldSize = 4;
constexpr size_t InflateChunk = 16384;
constexpr int ZlibWindowBits = 15;
constexpr int BestCompression = 9;
constexpr int DefaultMemoryLevel = 8;
// The first byte of an exception line from which on the line is a whole word.
constexpr uint8_t WholeWordFirstByte = 'Z';
constexpr uint8_t CountDigitZero = '0';

// Little-endian: bytes 01 02 03 04 give 0x04030201. The caller ensures that four bytes exist at
// at.
uint32_t ReadUint32(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

void AppendUint32(std::string& out, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads a 32-bit length and that many bytes at pos; none when they run past the end.
std::optional<std::string_view> ReadField(std::string_view bytes, size_t& pos)
{
    // Written as a subtraction, so pos plus a length cannot overflow; pos never passes the end.
    if (bytes.size() - pos < LengthFieldSize)
        return std::nullopt;
    const uint32_t length = ReadUint32(bytes, pos);
    pos += LengthFieldSize;
    if (bytes.size() - pos < length)
        return std::nullopt;
    const std::string_view field = bytes.substr(pos, length);
    pos += length;
    return field;
}

// An exception line read after a word of previousLength characters: how many characters
// it takes over from that word, and its own; none for a count beyond the word.
struct TExceptionLine
{
    size_t Shared { 0 };
    std::string_view Rest;
};
// An empty line, or one starting at byte 'Z' or above, is a whole word; otherwise the first byte
// minus '0' is the shared count. After "abbey", "3ot" gives shared 3 and rest "ot", that is
// "abbot". A byte below '0', or a count past the previous word's length, gives none.
std::optional<TExceptionLine> ReadExceptionLine(std::string_view line, size_t previousLength)
{
    if (line.empty() || static_cast<uint8_t>(line[0]) >= WholeWordFirstByte)
        return TExceptionLine { 0, line };
    const int shared = static_cast<uint8_t>(line[0]) - CountDigitZero;
    if (shared < 0 || static_cast<size_t>(shared) > previousLength)
        return std::nullopt;
    return TExceptionLine { static_cast<size_t>(shared), line.substr(1) };
}

// Deflated in one Z_FINISH call into a buffer sized by deflateBound, which holds the whole output,
// then trimmed to total_out. Window bits 15 give the zlib stream that InflateHyphenationSection
// reads.
std::string Deflate(std::string_view data)
{
    z_stream stream {};
    if (deflateInit2(&stream, BestCompression, Z_DEFLATED, ZlibWindowBits, DefaultMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start compressing");
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("cannot compress a hyphenation section");
    return out;
}

// Lines are separated by CR LF, so a break inside one would read back as two lines.
void AppendLine(std::string& text, std::string_view line)
{
    if (line.find_first_of("\r\n") != std::string_view::npos)
        throw std::invalid_argument("a hyphenation line holds a line break");
    text.append(line);
    text.append("\r\n");
}

// The line of a word written after the word before it.
std::string FrontCodedLine(std::string_view previous, std::string_view word)
{
    size_t shared = 0;
    const size_t most = std::min({ previous.size(), word.size(), MaxHyphenationSharedPrefix });
    while (shared < most && previous[shared] == word[shared])
        ++shared;
    // A whole word must not begin with a byte that reads as a count.
    if (shared == 0 && !word.empty() && static_cast<uint8_t>(word[0]) >= WholeWordFirstByte)
        return std::string(word);
    return static_cast<char>(CountDigitZero + shared) + std::string(word.substr(shared));
}

} // namespace

std::vector<std::string> SplitHyphenationLines(std::string_view text)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (size_t offset = 0; offset < text.size();)
        lines.emplace_back(NextHyphenationLine(text, offset));
    return lines;
}

bool HasHyphenationSignature(std::string_view firstBytes)
{
    return firstBytes.size() >= HyphenationSignatureSize &&
           ReadUint32(firstBytes, 0) == HyphenationSignature;
}

// Reads the directory size from the last trailer-sized bytes. The file must hold at least a
// signature and a trailer, and the directory must fit between them.
std::optional<uint32_t> HyphenationDirectorySize(std::string_view lastBytes, uint64_t fileSize)
{
    if (lastBytes.size() < HyphenationTrailerSize ||
        fileSize < HyphenationSignatureSize + HyphenationTrailerSize)
        return std::nullopt;
    const uint32_t size = ReadUint32(lastBytes, lastBytes.size() - HyphenationTrailerSize);
    if (size > fileSize - HyphenationSignatureSize - HyphenationTrailerSize)
        return std::nullopt;
    return size;
}

// Each entry is three little-endian 32-bit fields: language, offset and size. Bytes left over that
// fill no whole entry are ignored.
std::vector<THyphenationDirectoryEntry> DecodeHyphenationDirectory(std::string_view directory)
{
    std::vector<THyphenationDirectoryEntry> entries;
    for (size_t at = 0; directory.size() - at >= HyphenationDirectoryEntrySize;
         at += HyphenationDirectoryEntrySize)
        entries.push_back({ ReadUint32(directory, at), ReadUint32(directory, at + 4),
                            ReadUint32(directory, at + 8) });
    return entries;
}

// A linear search; with two entries for one id, the first wins.
std::optional<THyphenationDirectoryEntry> FindHyphenationEntry(
    std::span<const THyphenationDirectoryEntry> directory, int32_t language)
{
    const uint32_t id = static_cast<uint32_t>(language & PrimaryLanguageMask);
    for (const THyphenationDirectoryEntry& entry : directory) {
        if (entry.Language == id)
            return entry;
    }
    return std::nullopt;
}

bool HyphenationSectionInside(const THyphenationDirectoryEntry& entry, uint64_t fileSize,
                              uint32_t directorySize)
{
    const uint64_t sectionsEnd = fileSize - HyphenationTrailerSize - directorySize;
    if (fileSize < HyphenationTrailerSize + directorySize)
        return false;
    // Sections lie after the signature and end before the directory. The sum is taken in 64 bits,
    // so a large offset plus size cannot wrap.
    return entry.Offset >= HyphenationSignatureSize &&
           uint64_t { entry.Offset } + entry.Size <= sectionsEnd;
}

// Any zlib error, a truncated stream, or output past MaxInflatedHyphenationSection gives none. The
// loop runs while inflate reports Z_OK, and only Z_STREAM_END counts as success.
std::optional<std::string> InflateHyphenationSection(std::string_view compressed)
{
    z_stream stream {};
    if (inflateInit2(&stream, ZlibWindowBits) != Z_OK)
        return std::nullopt;
    // Inflated a chunk at a time and appended, so that only the bytes produced are touched:
    // the room reserved for the usual ratio costs nothing until used.
    std::string out;
    out.reserve(std::min(MaxInflatedHyphenationSection, compressed.size() * 4 + InflateChunk));
    std::array<char, InflateChunk> chunk;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = chunk.size() - stream.avail_out;
        // Checked before appending, so the output never exceeds the cap, not even by one chunk.
        if (MaxInflatedHyphenationSection - out.size() < produced) {
            status = Z_MEM_ERROR;
            break;
        }
        out.append(chunk.data(), produced);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// Returns offsets rather than views, so they stay valid after the bytes are moved, as LoadSection
// moves them into a shared string.
std::optional<THyphenationSectionLayout> LayOutHyphenationSection(std::string_view inflated)
{
    size_t pos = 0;
    const std::optional<std::string_view> patterns = ReadField(inflated, pos);
    if (!patterns)
        return std::nullopt;
    const std::optional<std::string_view> exceptions = ReadField(inflated, pos);
    if (!exceptions || inflated.size() - pos < LengthFieldSize)
        return std::nullopt;
    pos += LengthFieldSize; // nothing the reader needs
    return THyphenationSectionLayout { static_cast<size_t>(patterns->data() - inflated.data()),
                                       patterns->size(),
                                       static_cast<size_t>(exceptions->data() - inflated.data()),
                                       exceptions->size(), pos };
}

THyphenationExceptionReader::THyphenationExceptionReader(std::string_view lines,
                                                         std::string_view masks, size_t lineOffset,
                                                         size_t maskOffset,
                                                         std::string_view previousWord)
    : m_lines(lines)
    , m_masks(masks)
    , m_lineOffset(lineOffset)
    , m_maskOffset(maskOffset)
    , m_word(previousWord)
{}

// Each call decodes one line against the previous word, rebuilds the word in m_word, and reads its
// mask in HyphenationMaskWidth bytes, little-endian. m_inOrder compares only past the shared
// prefix, since the prefix is equal: after "abbey", "3ot" compares "ey" with "ot". Once damaged,
// every later call returns false.
bool THyphenationExceptionReader::Next()
{
    if (m_damaged || m_lineOffset >= m_lines.size())
        return false;
    const std::string_view line = NextHyphenationLine(m_lines, m_lineOffset);
    const std::optional<TExceptionLine> read = ReadExceptionLine(line, m_word.size());
    if (!read) {
        m_damaged = true;
        return false;
    }
    // The words share their first characters, so their order is decided after them.
    m_inOrder =
        CompareHyphenationWords(std::string_view(m_word).substr(read->Shared), read->Rest) <= 0;
    m_word.resize(read->Shared);
    m_word.append(read->Rest);
    const size_t width = HyphenationMaskWidth(m_word.size());
    // The subtraction keeps the check from overflowing; the offset never passes the masks' end.
    if (m_masks.size() - m_maskOffset < width) {
        m_damaged = true;
        return false;
    }
    m_mask = 0;
    for (size_t i = 0; i < width; ++i)
        m_mask |= static_cast<uint32_t>(static_cast<uint8_t>(m_masks[m_maskOffset + i])) << (8 * i);
    m_maskOffset += width;
    return true;
}

// Copies every pattern line and exception into owned strings, the form EncodeHyphenationSection
// takes, unlike the in-place reading of THyphenationExceptions. Exceptions keep their file order.
std::optional<THyphenationSection> ParseHyphenationSection(std::string_view inflated)
{
    const std::optional<THyphenationSectionLayout> layout = LayOutHyphenationSection(inflated);
    if (!layout)
        return std::nullopt;
    THyphenationSection section;
    section.Patterns =
        SplitHyphenationLines(inflated.substr(layout->PatternsBegin, layout->PatternsSize));
    THyphenationExceptionReader reader(inflated.substr(layout->LinesBegin, layout->LinesSize),
                                       inflated.substr(layout->MasksBegin));
    while (reader.Next())
        section.Exceptions.push_back({ reader.Word(), reader.Mask() });
    if (reader.Damaged())
        return std::nullopt;
    return section;
}

std::optional<THyphenationSection> DecodeHyphenationSection(std::string_view compressed)
{
    const std::optional<std::string> inflated = InflateHyphenationSection(compressed);
    if (!inflated)
        return std::nullopt;
    return ParseHyphenationSection(*inflated);
}

// A word of 1 to 8 characters takes one mask byte, 9 to 16 two, 17 to 24 three, and any other
// length, 0 included, four.
size_t HyphenationMaskWidth(size_t wordLength)
{
    if (wordLength >= 1 && wordLength <= 8)
        return 1;
    if (wordLength >= 9 && wordLength <= 16)
        return 2;
    if (wordLength >= 17 && wordLength <= 24)
        return 3;
    return 4;
}

// Bit k is set for a break after k characters, so {2, 5} gives 0x24. Negative breaks and those
// past MaxMaskedBreak are dropped.
uint32_t BreaksToMask(std::span<const int32_t> breaks)
{
    uint32_t mask = 0;
    for (const int32_t at : breaks) {
        if (at >= 0 && static_cast<size_t>(at) <= MaxMaskedBreak)
            mask |= 1u << at;
    }
    return mask;
}

// Appends to lines and masks without clearing them. Each word is front-coded against the one
// before it, in the span's order.
void EncodeExceptionLines(std::span<const THyphenationException> exceptions, std::string& lines,
                          std::string& masks)
{
    std::string_view previous;
    for (const THyphenationException& exception : exceptions) {
        AppendLine(lines, FrontCodedLine(previous, exception.Word));
        for (size_t i = 0; i < HyphenationMaskWidth(exception.Word.size()); ++i)
            masks.push_back(static_cast<char>((exception.Mask >> (8 * i)) & 0xFF));
        previous = exception.Word;
    }
}

// Lays out the three fields in the order LayOutHyphenationSection reads them, writing zero for the
// skipped length. The size cap is checked before compressing, so the reader's inflate limit
// accepts the section.
std::string EncodeHyphenationSection(const THyphenationSection& section)
{
    std::string patterns;
    for (const std::string& line : section.Patterns)
        AppendLine(patterns, line);
    std::string exceptions;
    std::string masks;
    EncodeExceptionLines(section.Exceptions, exceptions, masks);
    std::string inflated;
    AppendUint32(inflated, static_cast<uint32_t>(patterns.size()));
    inflated += patterns;
    AppendUint32(inflated, static_cast<uint32_t>(exceptions.size()));
    inflated += exceptions;
    AppendUint32(inflated, 0);
    inflated += masks;
    if (inflated.size() > MaxInflatedHyphenationSection)
        throw std::invalid_argument("a hyphenation section beyond the size the reader takes");
    return Deflate(inflated);
}

// Offsets are absolute positions in the file, with the first section starting right after the
// 4-byte signature. The 4 GiB check keeps every offset and section end within 32 bits.
std::string EncodeHyphenationFile(std::span<const std::pair<uint32_t, std::string>> sections)
{
    std::string file;
    AppendUint32(file, HyphenationSignature);
    std::string directory;
    for (const auto& [language, compressed] : sections) {
        if (file.size() + compressed.size() > std::numeric_limits<uint32_t>::max())
            throw std::invalid_argument("hyphenation sections beyond 4 GiB");
        AppendUint32(directory, language);
        AppendUint32(directory, static_cast<uint32_t>(file.size()));
        AppendUint32(directory, static_cast<uint32_t>(compressed.size()));
        file += compressed;
    }
    file += directory;
    AppendUint32(file, static_cast<uint32_t>(directory.size()));
    return file;
}

// Equal bytes are skipped and differing ones compared after LowerCase1252, so "Abc" equals "abc".
// When one word is a prefix of the other, the shorter comes first: "ab" before "abc".
int32_t CompareHyphenationWords(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] == b[i])
            continue;
        const uint8_t x = LowerCase1252(static_cast<uint8_t>(a[i]));
        const uint8_t y = LowerCase1252(static_cast<uint8_t>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
