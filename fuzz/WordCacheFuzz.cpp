// Feeds arbitrary bytes to the typed-word cache reader. No input may crash or stall it; a
// cache it accepts holds as many counts as lines and comes back the same through the
// writer, and one it refuses leaves both lists empty.
#include "FuzzCheck.h"
#include "language/LangStringList.h"
#include "language/RoduzIdodCache.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

constexpr int32_t EnglishUS = 1033;

using TEntries = std::vector<std::pair<std::string, int32_t>>;

// What the writer keeps of a list: the entries a line of text can carry.
TEntries Carried(const TLangStringList& list)
{
    TEntries entries;
    for (const auto& item : list.Entries())
        if (!item.Text.empty())
            entries.emplace_back(item.Text, item.Object);
    return entries;
}

TEntries EntriesOf(const TLangStringList& list)
{
    TEntries entries;
    for (const auto& item : list.Entries())
        entries.emplace_back(item.Text, item.Object);
    return entries;
}

TLangStringList SortedList()
{
    TLangStringList list(EnglishUS);
    list.SetSorted(true);
    return list;
}

uint32_t ReadUInt32(std::string_view bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return value;
}

// Most inputs are no zlib stream: the odd ones are taken as the header's four lengths and
// the inflated data, compressed here, so that the checks after inflating get the fuzzing.
std::string CacheFrom(std::string_view bytes)
{
    if (bytes.empty() || (static_cast<uint8_t>(bytes[0]) & 1) == 0 || bytes.size() < 17)
        return std::string(bytes);
    std::string file;
    for (int i = 0; i < 4; ++i)
        file += static_cast<char>((RoduzIdodCacheSignature >> (8 * i)) & 0xFF);
    file.append(bytes.substr(1, 16));
    const std::string_view data = bytes.substr(17);
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string stream(size, '\0');
    Check(compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
                    reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                    1) == Z_OK);
    stream.resize(size);
    return file + stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = CacheFrom(std::string_view(reinterpret_cast<const char*>(data), size));
    TLangStringList words = SortedList();
    TLangStringList statistics = SortedList();
    words.Add("stale", 1);
    statistics.Add("stale pair", 1);
    if (!DecodeRoduzIdodCache(file, words, statistics)) {
        Check(words.IsEmpty() && statistics.IsEmpty());
        return 0;
    }
    Check(words.Sorted() && statistics.Sorted());
    Check(static_cast<uint64_t>(words.Count()) * 4 == ReadUInt32(file, 8));
    Check(static_cast<uint64_t>(statistics.Count()) * 4 == ReadUInt32(file, 16));

    const TEntries carriedWords = Carried(words);
    const TEntries carriedStatistics = Carried(statistics);
    const std::string written = EncodeRoduzIdodCache(words, statistics);
    Check(written.empty() == (carriedWords.empty() || carriedStatistics.empty()));
    if (written.empty())
        return 0;
    TLangStringList wordsAgain = SortedList();
    TLangStringList statisticsAgain = SortedList();
    Check(DecodeRoduzIdodCache(written, wordsAgain, statisticsAgain));
    Check(EntriesOf(wordsAgain) == carriedWords);
    Check(EntriesOf(statisticsAgain) == carriedStatistics);
    return 0;
}
