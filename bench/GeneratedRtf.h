#pragma once

#include <cstdint>
#include <string>

// The RTF text of a generated document of about `pages` letter pages, the same text for
// the same count: a font and colour table, a stylesheet with two heading levels, body
// paragraphs with bold, italic, underlined, sized, coloured and font-changed runs and
// footnotes, a bulleted list every fourth page, a bordered and shaded table every fifth
// and a small PNG picture every eighth.
std::string MakeLongRtf(int32_t pages);

// What a navigation document holds besides its text, spread evenly over the pages.
struct TNavigationMarks
{
    int32_t Headings { 0 };
    int32_t Bookmarks { 0 };
    int32_t IndexEntries { 0 };
};

// A generated document of about `pages` pages of plain body paragraphs with headings of
// three outline levels, bookmarks and index entries (XE fields).
std::string MakeNavigationRtf(int32_t pages, const TNavigationMarks& marks);
