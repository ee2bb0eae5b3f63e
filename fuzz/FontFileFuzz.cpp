// Feeds arbitrary bytes to the font file reader (as a font file or collection) and to
// the reader of a font's Unicode map: both read bytes that come from font files.
#include "FuzzCheck.h"
#include "foundation/FontFiles.h"
#include "model/FontDescriptions.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);

    TMemoryFontSource source(bytes);
    for (const TFontFileFace& face : ReadFontFileFaces(source)) {
        Check(!face.Families.empty());
        Check(face.Style >= fsRegular && face.Style <= fsBoldItalic);
        for (const std::string& family : face.Families)
            Check(!family.empty());
    }

    std::vector<char16_t> codes;
    ReadCmapUnicodeRanges(bytes, codes);
    Check(codes.size() <= 0x10000);
    for (size_t i = 1; i < codes.size(); ++i)
        Check(codes[i - 1] < codes[i]);
    return 0;
}
