/*
 * Writes and reads a word table: a header followed by a zlib stream of front-coded words.
 * EncodeWordTable stores each word after the first as a count of bytes shared with the previous
 * word, its own bytes, an optional case mark and WordEnd. SortForWordTable gives an order in which
 * neighbours share much. DecodeWordTable checks the header's counts and inflates to exactly the
 * stated length. It then rebuilds the words zero-terminated in Data, with their offsets in
 * WordStarts and, per first byte, the first and last index, merged for byte pairs that switch
 * case.
 */
#include "language/WordTableCodec.h"

#include "foundation/ByteOrder.h"
#include "platform/LocaleCollator.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <zlib.h>

namespace {

constexpr uint8_t WordEnd = 0x7F;
// A byte at or below this that opens any word but the first is read as the shared-prefix count. So
// the encoder writes an explicit count before own text that starts in this range.
constexpr uint8_t MaxPrefix = 0x3F;
// As the byte just before WordEnd, it tells the decoder to switch the word's first byte.
constexpr uint8_t CaseSwitchMark = 0x00;
constexpr char Tab = '\t';

// Inflates a zlib stream into exactly length bytes; false when it ends early, runs
// longer, or is damaged.
bool InflateExactly(std::string_view stream, uint32_t length, std::vector<uint8_t>& out)
{
    out.assign(static_cast<size_t>(length) + 1, 0);
    z_stream inflater {};
    if (inflateInit(&inflater) != Z_OK)
        return false;
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    inflater.avail_in = static_cast<uInt>(stream.size());
    // One byte more than the header says, so that a longer stream shows.
    inflater.next_out = out.data();
    inflater.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    // Runs until the end of the stream or an error. A full buffer or an exhausted input ends it
    // with Z_BUF_ERROR, which counts as failure.
    while (status == Z_OK)
        status = inflate(&inflater, Z_NO_FLUSH);
    // A stream exactly one byte too long ends with total_out of length + 1 and fails here. The
    // resize then drops that byte.
    const bool whole = status == Z_STREAM_END && inflater.total_out == length;
    inflateEnd(&inflater);
    out.resize(length);
    return whole;
}

size_t SharedLength(std::string_view a, std::string_view b)
{
    const size_t limit = std::min(a.size(), b.size());
    size_t shared = 0;
    while (shared < limit && a[shared] == b[shared])
        ++shared;
    return shared;
}

// The merged index ranges of a byte and its other case.
void MergeCaseRanges(const TCaseSwitchTable& caseSwitch, TWordTable& table)
{
    // For each pair of bytes that switch to each other, taken once from the lower byte and only
    // above 31, both get the union of their ranges. Words at 10 to 19 for one byte and 12 to 14
    // for its pair give both 10 to 19; a byte with no words takes its pair's range.
    for (int32_t byte = 32; byte < 256; ++byte) {
        const int32_t other = caseSwitch[byte];
        if (other == byte || other < 32 || caseSwitch[other] != byte || other < byte)
            continue;
        int32_t& firstA = table.FirstIndex[byte];
        int32_t& lastA = table.LastIndex[byte];
        int32_t& firstB = table.FirstIndex[other];
        int32_t& lastB = table.LastIndex[other];
        if (firstA == NoWordIndex && firstB == NoWordIndex)
            continue;
        if (firstA == NoWordIndex) {
            firstA = firstB;
            lastA = lastB;
        } else if (firstB == NoWordIndex) {
            firstB = firstA;
            lastB = lastA;
        } else {
            firstA = firstB = std::min(firstA, firstB);
            lastA = lastB = std::max(lastA, lastB);
        }
    }
}

// Decodes the front-coded words of the inflated stream into the table; false on the
// first breach of the layout or of the header's counts.
bool DecodeWords(const std::vector<uint8_t>& stream, const TCaseSwitchTable& caseSwitch,
                 TWordTable& table)
{
    const TWordTableHeader& header = table.Header;
    // Data gets DataSize bytes plus four zeros past the end. WordStarts has room for the closing
    // offset added after the loop.
    table.Data.assign(static_cast<size_t>(header.DataSize) + 4, 0);
    table.WordStarts.clear();
    table.WordStarts.reserve(static_cast<size_t>(header.WordCount) + 1);
    table.FirstIndex.fill(NoWordIndex);
    table.LastIndex.fill(NoWordIndex);

    size_t written = 0;
    size_t previousStart = 0;
    size_t previousLength = 0;
    size_t pos = 0;
    while (pos < stream.size()) {
        const auto index = static_cast<int32_t>(table.WordStarts.size());
        if (static_cast<uint32_t>(index) >= header.WordCount)
            return false;
        size_t prefix = 0;
        // The first word never carries a count, and a count may not exceed the previous word's
        // length.
        if (index > 0 && stream[pos] <= MaxPrefix) {
            prefix = stream[pos];
            ++pos;
            if (prefix > previousLength)
                return false;
        }
        // At least one byte of its own; the end mark is looked for after it.
        if (pos >= stream.size())
            return false;
        const auto end = std::find(stream.begin() + static_cast<ptrdiff_t>(pos) + 1, stream.end(),
                                   WordEnd);
        if (end == stream.end())
            return false;
        size_t ownLength = static_cast<size_t>(end - stream.begin()) - pos;
        // The case mark, when present, is the last byte before WordEnd and is not part of the
        // word.
        const bool switchCase = stream[pos + ownLength - 1] == CaseSwitchMark;
        if (switchCase)
            --ownLength;
        const size_t length = prefix + ownLength;
        // Room for the word and its zero is checked against what DataSize leaves. So written never
        // passes DataSize, and the subtraction cannot wrap.
        if (length == 0 || length + 1 > header.DataSize - written)
            return false;
        char* word = table.Data.data() + written;
        std::memmove(word, table.Data.data() + previousStart, prefix);
        std::memcpy(word + prefix, stream.data() + pos, ownLength);
        if (switchCase)
            word[0] = static_cast<char>(caseSwitch[static_cast<uint8_t>(word[0])]);
        word[length] = 0;

        table.WordStarts.push_back(static_cast<uint32_t>(written));
        const auto first = static_cast<uint8_t>(word[0]);
        if (table.FirstIndex[first] == NoWordIndex)
            table.FirstIndex[first] = index;
        table.LastIndex[first] = index;

        previousStart = written;
        previousLength = length;
        written += length + 1;
        pos = static_cast<size_t>(end - stream.begin()) + 1;
    }
    // The counts must match the header exactly. The final offset lets Entry take the last word's
    // length from WordStarts[index + 1].
    if (table.WordStarts.size() != header.WordCount || written != header.DataSize)
        return false;
    table.WordStarts.push_back(static_cast<uint32_t>(written));
    MergeCaseRanges(caseSwitch, table);
    // With corrections, Word then stops at the first tab's zero, while Entry keeps the whole
    // entry.
    if (header.HasCorrections)
        std::replace(table.Data.begin(), table.Data.begin() + static_cast<ptrdiff_t>(written), Tab,
                     '\0');
    return true;
}

} // namespace

std::string_view TWordTable::Word(int32_t index) const
{
    // Only an entry with corrections holds a zero before its end.
    if (!Header.HasCorrections)
        return Entry(index);
    return { Data.data() + WordStarts[index] };
}

std::string_view TWordTable::Entry(int32_t index) const
{
    return { Data.data() + WordStarts[index], WordStarts[index + 1] - WordStarts[index] - 1 };
}

std::optional<TWordTableHeader> ReadWordTableHeader(std::string_view file)
{
    if (file.size() < WordTableHeaderSize || GetLE32(file, 0) != WordTableSignature)
        return std::nullopt;
    TWordTableHeader header;
    header.WordCount = GetLE32(file, 4);
    header.StreamLength = GetLE32(file, 8);
    header.DataSize = GetLE32(file, 12);
    header.Language = static_cast<int32_t>(GetLE32(file, 16));
    header.HasCorrections = file[20] != 0;
    return header;
}

TWordTableRead DecodeWordTable(std::string_view file, const TCaseSwitchTable& caseSwitch,
                               TWordTable& table)
{
    const std::optional<TWordTableHeader> header = ReadWordTableHeader(file);
    if (!header)
        return TWordTableRead::NotATable;
    table = TWordTable();
    table.Header = *header;
    // Every word takes at least two bytes of the stream (a byte and its end) and two of
    // the data (a byte and its zero); the counts are checked before anything is made.
    if (header->StreamLength > WordTableSizeCap || header->DataSize > WordTableSizeCap ||
        header->WordCount > header->StreamLength / 2 || header->WordCount > header->DataSize / 2) {
        table = TWordTable();
        return TWordTableRead::CannotInflate;
    }
    std::vector<uint8_t> stream;
    if (!InflateExactly(file.substr(WordTableHeaderSize), header->StreamLength, stream) ||
        !DecodeWords(stream, caseSwitch, table)) {
        table = TWordTable();
        return TWordTableRead::CannotInflate;
    }
    return TWordTableRead::Decoded;
}

void SortForWordTable(std::vector<std::string>& words, const TLocaleCollator& collator)
{
    // Comparing ignoring case first puts words that differ only in case side by side. The
    // case-sensitive collator order and then byte order settle the rest.
    std::sort(words.begin(), words.end(), [&collator](const std::string& a, const std::string& b) {
        if (const int32_t order = collator.CompareIgnoreCase(a, b); order != 0)
            return order < 0;
        if (const int32_t order = collator.Compare(a, b); order != 0)
            return order < 0;
        return a < b;
    });
}

std::string EncodeWordTable(std::span<const std::string> words, int32_t language,
                            bool hasCorrections, const TCaseSwitchTable& caseSwitch)
{
    std::string stream;
    uint64_t dataSize = 0;
    std::string_view previous;
    std::string switched;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // The decoder needs at least one byte of a word's own text, a zero ends each word in Data,
        // and WordEnd ends it in the stream; a word breaking any of these is rejected.
        if (word.empty() || word.find('\0') != std::string::npos ||
            word.find(static_cast<char>(WordEnd)) != std::string::npos)
            throw std::invalid_argument("a word table cannot hold the word \"" + word + "\"");
        dataSize += word.size() + 1;
        // The first word is stored without a count, because the decoder reads none for index 0.
        if (i == 0) {
            stream += word;
            stream += static_cast<char>(WordEnd);
            previous = word;
            continue;
        }
        // Shared text, leaving at least one byte of the word's own.
        size_t prefix = std::min<size_t>({ SharedLength(previous, word), MaxPrefix, word.size() - 1 });
        std::string_view own = std::string_view(word).substr(prefix);
        bool switchCase = false;
        const auto first = static_cast<uint8_t>(word[0]);
        // Only a byte paired both ways is tried, and the switched prefix may take the whole word.
        // With 'a' and 'A' paired, previous "apple" and word "Apple" give prefix 5, no own bytes,
        // and the stream 5, CaseSwitchMark, WordEnd.
        if (caseSwitch[first] != first && caseSwitch[caseSwitch[first]] == first) {
            switched = word;
            switched[0] = static_cast<char>(caseSwitch[first]);
            const size_t switchedPrefix =
                std::min<size_t>(SharedLength(previous, switched), MaxPrefix);
            // The case mark costs a byte.
            if (switchedPrefix > prefix + 1) {
                prefix = switchedPrefix;
                own = std::string_view(switched).substr(prefix);
                switchCase = true;
            }
        }
        const bool ownStartsLow = !own.empty() && static_cast<uint8_t>(own[0]) <= MaxPrefix;
        // A count is written when there is a prefix, when own text starts in the count range, or
        // when own text is empty.
        if (prefix > 0 || ownStartsLow || own.empty())
            stream += static_cast<char>(prefix);
        stream += own;
        if (switchCase)
            stream += static_cast<char>(CaseSwitchMark);
        stream += static_cast<char>(WordEnd);
        previous = word;
    }
    if (stream.size() > WordTableSizeCap || dataSize > WordTableSizeCap)
        throw std::invalid_argument("the words are too many for a word table");

    uLongf compressedSize = compressBound(static_cast<uLong>(stream.size()));
    std::string compressed(compressedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                  reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::invalid_argument("the words could not be compressed");
    compressed.resize(compressedSize);

    std::string file;
    // The fields are written at the offsets ReadWordTableHeader reads, with three zero bytes after
    // the flag.
    PutLE32(file, WordTableSignature);
    PutLE32(file, static_cast<uint32_t>(words.size()));
    PutLE32(file, static_cast<uint32_t>(stream.size()));
    PutLE32(file, static_cast<uint32_t>(dataSize));
    PutLE32(file, static_cast<uint32_t>(language));
    file += static_cast<char>(hasCorrections ? 1 : 0);
    file.append(3, '\0');
    return file + compressed;
}
