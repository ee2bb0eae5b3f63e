#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TDoc;

// The texts of the hint that follows the vertical scroll bar's thumb while it is dragged:
// the page the thumb would show and the headings that lead to the text there.

// One line of text per outline level 0 to 8; empty where no heading fills it.
using THeadingPath = std::array<std::u16string, 9>;

// The page whose vertical centre lies nearest to the middle of a view of the height
// scrolled to thumbPosition, moved back over pages that hold no lines; -1 without pages.
int32_t ThumbHintPage(const TDoc& doc, int32_t thumbPosition, int32_t viewHeight);

// The outline level 0..8 of a heading paragraph (its style is a heading style), or -1.
int32_t HeadingLevelOf(const TDoc& doc, int32_t paragraph);

// A heading paragraph's text as one hint line: at most 100 characters, and a cut text
// ends in an ellipsis.
std::u16string GetHeadingHintLine(TDoc& doc, int32_t paragraph);

// The heading the hint names for the page: in page layout the first heading line on the
// page, in the continuous views the last one whose top lies above viewMiddle (document
// pixels); without one the nearest heading before the page's text. -1 for none.
int32_t ThumbHintHeading(TDoc& doc, int32_t page, int32_t viewMiddle);

// The heading's line, the nearest earlier headings of each shallower level, and the
// headings that follow it on the page, each deeper than the one before.
THeadingPath GetHeadingPath(TDoc& doc, int32_t heading, int32_t page);

// The hint text: "Page n" when pageNumber is positive, then the path's filled lines,
// the k-th indented by 7 * k spaces, each on a line of its own ("\r"); a line wider than
// maxLineWidth (textWidth measures, 6 pixels of margin included) loses characters from
// its end and gets an ellipsis.
std::u16string JoinThumbHintLines(int32_t pageNumber, const THeadingPath& path,
                                  int32_t maxLineWidth,
                                  const std::function<int32_t(const std::u16string&)>& textWidth);
