#pragma once

#include <cstdint>
#include <string>

// The RTF text of a document of `count` short sections of one paragraph each: every
// third starts a new page, the others are continuous, and every tenth has a header of
// its own that the ones after it inherit (no section has a footer, so every page looks
// back for one). The benchmarks use it too.
inline std::string ManySectionsRtf(int32_t count)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n";
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            rtf += i % 3 == 0 ? "\\sect\\sectd\\sbkpage\n" : "\\sect\\sectd\\sbknone\n";
        if (i % 10 == 0)
            rtf += "{\\header\\pard Header " + std::to_string(i) + "\\par}\n";
        rtf += "\\pard Section " + std::to_string(i) + " text.\\par\n";
    }
    return rtf + "}";
}
