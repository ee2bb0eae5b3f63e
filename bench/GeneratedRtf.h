#pragma once

#include <cstdint>
#include <string>

// The RTF text of a generated document of about `pages` letter pages, the same text for
// the same count: a font and colour table, a stylesheet with two heading levels, body
// paragraphs with bold, italic, underlined, sized, coloured and font-changed runs and
// footnotes, a bulleted list every fourth page, a bordered and shaded table every fifth
// and a small PNG picture every eighth.
std::string MakeLongRtf(int32_t pages);
