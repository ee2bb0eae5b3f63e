#include "language/HyphenationFile.h"

#include "language/HyphenationPatterns.h"

#include <zlib.h>

#include <algorithm>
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

// Calls take(line) for each line of the text, as SplitLines cuts them; stops and returns
// false as soon as take does.
template <typename TTake>
bool ForEachLine(std::string_view text, TTake take)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (!take(text.substr(start, end - start)))
            return false;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return true;
}

// The word of an exception line written after the word before; none for a count beyond it.
std::optional<std::string> ExpandExceptionLine(std::string_view line, std::string_view previous)
{
    if (line.empty() || static_cast<uint8_t>(line[0]) >= WholeWordFirstByte)
        return std::string(line);
    const int shared = static_cast<uint8_t>(line[0]) - CountDigitZero;
    if (shared < 0 || static_cast<size_t>(shared) > previous.size())
        return std::nullopt;
    std::string word;
    word.reserve(static_cast<size_t>(shared) + line.size() - 1);
    word.append(previous.substr(0, static_cast<size_t>(shared)));
    word.append(line.substr(1));
    return word;
}

std::optional<std::string> Inflate(std::string_view compressed)
{
    z_stream stream {};
    if (inflateInit2(&stream, ZlibWindowBits) != Z_OK)
        return std::nullopt;
    // Inflated straight into the result, which grows a step at a time up to the cap.
    std::string out;
    size_t produced = 0;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == out.size()) {
            if (out.size() >= MaxInflatedHyphenationSection) {
                status = Z_MEM_ERROR;
                break;
            }
            out.resize(std::min(MaxInflatedHyphenationSection,
                                std::max(out.size() * 2, compressed.size() * 4 + InflateChunk)));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        status = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return out;
}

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
    ForEachLine(text, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

bool HasHyphenationSignature(std::string_view firstBytes)
{
    return firstBytes.size() >= HyphenationSignatureSize &&
           ReadUint32(firstBytes, 0) == HyphenationSignature;
}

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

std::vector<THyphenationDirectoryEntry> DecodeHyphenationDirectory(std::string_view directory)
{
    std::vector<THyphenationDirectoryEntry> entries;
    for (size_t at = 0; directory.size() - at >= HyphenationDirectoryEntrySize;
         at += HyphenationDirectoryEntrySize)
        entries.push_back({ ReadUint32(directory, at), ReadUint32(directory, at + 4),
                            ReadUint32(directory, at + 8) });
    return entries;
}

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
    return entry.Offset >= HyphenationSignatureSize &&
           uint64_t { entry.Offset } + entry.Size <= sectionsEnd;
}

std::optional<THyphenationSection> ParseHyphenationSection(std::string_view inflated)
{
    size_t pos = 0;
    const std::optional<std::string_view> patterns = ReadField(inflated, pos);
    if (!patterns)
        return std::nullopt;
    const std::optional<std::string_view> exceptions = ReadField(inflated, pos);
    if (!exceptions || inflated.size() - pos < LengthFieldSize)
        return std::nullopt;
    pos += LengthFieldSize; // nothing the reader needs

    THyphenationSection section;
    section.Patterns = SplitHyphenationLines(*patterns);
    section.Exceptions.reserve(static_cast<size_t>(std::count(exceptions->begin(), exceptions->end(), '\n')) + 1);
    const bool whole = ForEachLine(*exceptions, [&](std::string_view line) {
        const std::string_view previous =
            section.Exceptions.empty() ? std::string_view() : section.Exceptions.back().Word;
        std::optional<std::string> word = ExpandExceptionLine(line, previous);
        if (!word)
            return false;
        const size_t width = HyphenationMaskWidth(word->size());
        if (inflated.size() - pos < width)
            return false;
        uint32_t mask = 0;
        for (size_t i = 0; i < width; ++i)
            mask |= static_cast<uint32_t>(static_cast<uint8_t>(inflated[pos + i])) << (8 * i);
        pos += width;
        section.Exceptions.push_back({ std::move(*word), mask });
        return true;
    });
    if (!whole)
        return std::nullopt;
    return section;
}

std::optional<THyphenationSection> DecodeHyphenationSection(std::string_view compressed)
{
    const std::optional<std::string> inflated = Inflate(compressed);
    if (!inflated)
        return std::nullopt;
    return ParseHyphenationSection(*inflated);
}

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

uint32_t BreaksToMask(std::span<const int32_t> breaks)
{
    uint32_t mask = 0;
    for (const int32_t at : breaks) {
        if (at >= 0 && static_cast<size_t>(at) <= MaxMaskedBreak)
            mask |= 1u << at;
    }
    return mask;
}

std::string EncodeHyphenationSection(const THyphenationSection& section)
{
    std::string patterns;
    for (const std::string& line : section.Patterns)
        AppendLine(patterns, line);
    std::string exceptions;
    std::string masks;
    std::string_view previous;
    for (const THyphenationException& exception : section.Exceptions) {
        AppendLine(exceptions, FrontCodedLine(previous, exception.Word));
        for (size_t i = 0; i < HyphenationMaskWidth(exception.Word.size()); ++i)
            masks.push_back(static_cast<char>((exception.Mask >> (8 * i)) & 0xFF));
        previous = exception.Word;
    }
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

int32_t CompareHyphenationWords(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const uint8_t x = LowerCase1252(static_cast<uint8_t>(a[i]));
        const uint8_t y = LowerCase1252(static_cast<uint8_t>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
