// Feeds arbitrary bytes to the hyphenation data file's reader, as a whole file (signature,
// directory, every section it names) and as one inflated section. No input may crash,
// read outside what it holds or stall the reader; a section it accepts comes back the
// same through the writer, and its patterns and exception words read in place find what
// it holds.
#include "FuzzCheck.h"
#include "language/HyphenationExceptions.h"
#include "language/HyphenationFile.h"
#include "language/HyphenationPatterns.h"

#include <cstdint>
#include <memory>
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

void ReadInPlace(std::string_view inflated)
{
    const std::optional<THyphenationSectionLayout> layout = LayOutHyphenationSection(inflated);
    if (!layout)
        return;
    const auto section = std::make_shared<const std::string>(inflated);
    const THyphenationPatterns patterns =
        THyphenationPatterns::FromText(section, layout->PatternsBegin, layout->PatternsSize);
    for (const std::string_view word : { ".a.", ".banana.", ".\xE4ndern." })
        Check(patterns.Levels(word).size() == word.size());
    const std::optional<THyphenationExceptions> exceptions =
        THyphenationExceptions::Read(section, *layout);
    if (!exceptions)
        return;
    for (const THyphenationException& exception : exceptions->Words())
        Check(exceptions->Find(exception.Word).has_value());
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
        const std::string_view compressed = file.substr(entry.Offset, entry.Size);
        if (const auto section = DecodeHyphenationSection(compressed))
            CheckRoundTrip(*section);
        if (const auto inflated = InflateHyphenationSection(compressed))
            ReadInPlace(*inflated);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadFile(bytes);
    if (const auto section = ParseHyphenationSection(bytes))
        CheckRoundTrip(*section);
    ReadInPlace(bytes);
    return 0;
}
