// Feeds arbitrary bytes to the hyphenation data file's reader, as a whole file (signature,
// directory, every section it names) and as one inflated section. No input may crash,
// read outside what it holds or stall the reader; a section it accepts comes back the
// same through the writer.
#include "FuzzCheck.h"
#include "language/HyphenationFile.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

void CheckRoundTrip(const THyphenationSection& section)
{
    // Written with CR LF after every line, a section of bare CRs may grow beyond what the
    // writer takes; the reader's part is done then.
    std::string written;
    try {
        written = EncodeHyphenationSection(section);
    } catch (const std::invalid_argument&) {
        return;
    }
    const std::optional<THyphenationSection> again = DecodeHyphenationSection(written);
    Check(again.has_value());
    Check(again->Patterns.size() == section.Patterns.size());
    Check(again->Exceptions.size() == section.Exceptions.size());
    for (size_t i = 0; i < section.Exceptions.size(); ++i) {
        Check(again->Exceptions[i].Word == section.Exceptions[i].Word);
        const size_t width = HyphenationMaskWidth(section.Exceptions[i].Word.size());
        const uint32_t kept = width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
        Check(again->Exceptions[i].Mask == (section.Exceptions[i].Mask & kept));
    }
}

void ReadFile(std::string_view file)
{
    if (!HasHyphenationSignature(file))
        return;
    const std::optional<uint32_t> directorySize = HyphenationDirectorySize(file, file.size());
    if (!directorySize)
        return;
    const std::string_view directory =
        file.substr(file.size() - HyphenationTrailerSize - *directorySize, *directorySize);
    for (const THyphenationDirectoryEntry& entry : DecodeHyphenationDirectory(directory)) {
        if (!HyphenationSectionInside(entry, file.size(), *directorySize))
            continue;
        if (const auto section = DecodeHyphenationSection(file.substr(entry.Offset, entry.Size)))
            CheckRoundTrip(*section);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadFile(bytes);
    if (const auto section = ParseHyphenationSection(bytes))
        CheckRoundTrip(*section);
    return 0;
}
