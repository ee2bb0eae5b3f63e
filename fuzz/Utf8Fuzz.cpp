// Feeds arbitrary bytes to the text decoders: UTF-8 and the double-byte code pages,
// whose lead and trail bytes give malformed input the most ways to go wrong.
#include "FuzzCheck.h"
#include "foundation/CodePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::u16string UpToFirstZero(const std::u16string& text)
{
    return text.substr(0, text.find(u'\0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Decoded text, written as UTF-8 and decoded again, comes back unchanged up to a
    // zero unit (an overlong sequence may decode to one; decoding stops there).
    const std::u16string decoded = Utf8ToWide(bytes);
    Check(decoded.size() <= size);
    Check(Utf8ToWide(WideToUtf8(decoded)) == UpToFirstZero(decoded));

    // So does any UTF-16 text, lone surrogate halves included.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const std::string utf8 = WideToUtf8(units);
    Check(utf8.size() <= MaxUtf8Size(units.size()));
    Check(Utf8ToWide(utf8) == UpToFirstZero(units));

    for (int32_t codePage : { 932, 936, 949, 950, 1252, 10000, 65001 }) {
        const std::u16string wide = AnsiToWide(bytes, codePage);
        WideToAnsi(wide, codePage);
    }

    std::vector<int32_t> runEnds;
    std::vector<int32_t> runCodePages;
    SetDefaultCodePage(size % 2 ? 932 : 1252);
    Check(WideToAnsiRuns(units, runEnds, runCodePages).size() == units.size());
    Check(runEnds.empty() || runEnds.back() == static_cast<int32_t>(units.size()));
    WideToAnsiGuessCodePage(units);
    Check(MacRomanToAnsi(bytes).size() == size);
    return 0;
}
