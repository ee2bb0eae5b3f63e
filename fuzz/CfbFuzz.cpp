// Opens arbitrary bytes as a compound file, lists the root storage and reads every stream
// and every property set in it. Nothing may crash, hang or allocate beyond the file's
// size; a damaged file or stream may only be refused. What was read must survive the
// writer: the streams written again read back as they were, and so do the property sets.
// scripts/fuzz starts the corpus with the small compound files of the tests.
#include "FuzzCheck.h"
#include "formats/CompoundFile.h"
#include "formats/PropertySet.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The streams of the root storage that read, each name once.
using TStreams = std::vector<std::pair<std::u16string, std::vector<uint8_t>>>;

TStreams ReadableStreams(const TCompoundFile& file)
{
    TStreams streams;
    for (const std::u16string& name : file.RootEntryNames()) {
        std::optional<std::vector<uint8_t>> bytes;
        try {
            bytes = file.ReadStream(name);
        } catch (const ECompoundFileError&) {
            continue;
        }
        if (!bytes)
            continue; // a storage
        const std::optional<std::vector<uint8_t>> start = file.ReadStreamStart(name, 100);
        Check(start && std::equal(start->begin(), start->end(), bytes->begin()) &&
              start->size() == std::min<size_t>(bytes->size(), 100));
        const bool seen = std::any_of(streams.begin(), streams.end(), [&](const auto& stream) {
            return CompareCompoundFileNames(stream.first, name) == 0;
        });
        if (!seen && !name.empty())
            streams.emplace_back(name, std::move(*bytes));
    }
    return streams;
}

void CheckPropertySet(const std::vector<uint8_t>& stream)
{
    const auto properties = ReadPropertySet(stream, SummaryInformationFormatId);
    if (!properties)
        return;
    const std::vector<uint8_t> written = WritePropertySet(SummaryInformationFormatId, *properties);
    Check(ReadPropertySet(written, SummaryInformationFormatId) == properties);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TStreams streams;
    try {
        const TCompoundFile file(std::vector<uint8_t>(data, data + size));
        streams = ReadableStreams(file);
    } catch (const ECompoundFileError&) {
        return 0;
    }
    // Any stream may hold a property set: the summary's is looked for in each.
    TCompoundFileWriter writer;
    for (const auto& [name, bytes] : streams) {
        CheckPropertySet(bytes);
        writer.AddStream(name, bytes);
    }
    const TCompoundFile written(writer.Finish());
    for (const auto& [name, bytes] : streams)
        Check(written.ReadStream(name) == bytes);
    return 0;
}
