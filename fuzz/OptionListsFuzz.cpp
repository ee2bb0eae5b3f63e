// Feeds arbitrary bytes to the readers of the binary option lists, both as the stored
// (compressed) value and as the stream inside it. No input may crash or stall them, and
// what they read must survive writing and reading again unchanged.
#include "FuzzCheck.h"
#include "foundation/OptionLists.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

template <typename Entry, typename Read, typename Write>
void CheckStable(std::span<const uint8_t> packed, Read read, Write write)
{
    const std::vector<Entry> once = read(packed);
    const std::vector<Entry> twice = read(write(once));
    // Writing leaves out only what it cannot hold; everything else comes back in order.
    auto next = once.begin();
    for (const Entry& entry : twice) {
        next = std::find(next, once.end(), entry);
        Check(next != once.end());
        ++next;
    }
    Check(read(write(twice)) == twice);
}

void CheckAll(std::span<const uint8_t> packed)
{
    CheckStable<TWritingDataEntry>(
        packed, [](auto bytes) { return ReadWritingData(bytes); },
        [](const auto& entries) { return WriteWritingData(entries); });
    CheckStable<TEbookMetaEntry>(
        packed, [](auto bytes) { return ReadEbookMeta(bytes); },
        [](const auto& entries) { return WriteEbookMeta(entries); });
    CheckStable<TLangCustomData>(
        packed, [](auto bytes) { return ReadLangCustomData(bytes); },
        [](const auto& languages) { return WriteLangCustomData(languages); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    CheckAll(bytes);
    CheckAll(DeflateOptionList(bytes));
    return 0;
}
