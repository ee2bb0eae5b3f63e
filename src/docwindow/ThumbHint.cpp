/*
 * Computes the texts of the scroll-thumb hint: the page the thumb lands on, the heading paragraph
 * that names it, the chain of outline headings around that heading, and the joined multi-line
 * string. Each function's result feeds the next: the page goes to ThumbHintHeading, the heading to
 * GetHeadingPath, and the path to JoinThumbHintLines. The caller passes the text-measuring
 * function, so the joining step never deals with fonts. Headings are recognised by paragraph style
 * through HeadingLevelOf, and only lines of the main text are considered.
 */
#include "docwindow/ThumbHint.h"

#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/CaretGeometry.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t MaxHeadingChars = 100;
constexpr int32_t IndentPerLevel = 7;
// Room the hint window keeps beside a line of text.
constexpr int32_t LineMargin = 6;
constexpr char16_t Ellipsis = u'\u2026';

// Only the main text names headings: headers, footers and notes do not.
const TAreaKinds MainText = AreaKindBit(siMainText);

int64_t CentreDistance(const TDoc& doc, int32_t page, int64_t target)
{
    const TPixelRect rect = doc.GetPageRect(page);
    // The midpoint is taken in 64 bits so that Top + Bottom cannot overflow.
    return std::llabs((int64_t { rect.Top } + rect.Bottom) / 2 - target);
}

bool PageHoldsLines(const TDoc& doc, int32_t page)
{
    return FirstLineInBoxTree(doc.Pages[static_cast<size_t>(page)], MainText) != nullptr;
}

} // namespace

int32_t ThumbHintPage(const TDoc& doc, int32_t thumbPosition, int32_t viewHeight)
{
    if (doc.PageCount() == 0)
        return -1;
    // Pages not laid out yet have their placeholders, so the scan may pass the last
    // laid-out page.
    const int32_t known = std::max(
        doc.PageCount(), doc.FirstVirtualPage + static_cast<int32_t>(doc.VirtualPageRects.size()));
    // When pages sit side by side the scan steps a whole row at a time, comparing pages 0, step, 2
    // * step and so on.
    const int32_t step = std::max(1, doc.PagesPerRow);
    // Example: a thumb at 5000 with an 800-pixel view gives a target of 5400.
    const int64_t target = int64_t { thumbPosition } + viewHeight / 2;
    int32_t page = 0;
    int64_t distance = CentreDistance(doc, 0, target);
    // The scan stops at the first page whose centre is no nearer to the target than the previous
    // page's.
    while (page + step < known) {
        const int64_t next = CentreDistance(doc, page + step, target);
        if (next >= distance)
            break;
        distance = next;
        page += step;
    }
    // A placeholder page beyond the laid-out ones is clamped back to the last real page before its
    // lines are checked.
    page = std::min(page, doc.PageCount() - 1);
    while (page > 0 && !PageHoldsLines(doc, page))
        --page;
    return page;
}

int32_t HeadingLevelOf(const TDoc& doc, int32_t paragraph)
{
    if (!doc.Styles || paragraph < 0 || paragraph >= doc.ParCount())
        return -1;
    const TStyle* style = doc.Styles->Find(doc.Par(paragraph)->Format[TParAttr::Style]);
    if (!style || !IsHeadingStyleType(*style))
        return -1;
    // BuiltInType is shifted down by one, so a BuiltInType of 1 gives level 0.
    return style->BuiltInType - 1;
}

std::u16string GetHeadingHintLine(TDoc& doc, int32_t paragraph)
{
    std::u16string text = doc.GetParagraphTextW(paragraph);
    // Example: a 130-character heading keeps its first 100 characters plus one ellipsis, 101
    // characters in all.
    if (text.size() > MaxHeadingChars) {
        text.resize(MaxHeadingChars);
        text += Ellipsis;
    }
    return text;
}

int32_t ThumbHintHeading(TDoc& doc, int32_t page, int32_t viewMiddle)
{
    if (page < 0 || page >= doc.PageCount())
        return -1;
    const std::vector<TLine*> lines =
        CollectBoxLines(doc.Pages[static_cast<size_t>(page)], MainText);
    int32_t heading = -1;
    for (const TLine* line : lines) {
        const int32_t p = line->Paragraph->ParagraphIndex;
        if (HeadingLevelOf(doc, p) < 0)
            continue;
        // Outside draft view the first heading line on the page wins at once. In draft view the
        // loop goes on, and the last heading whose top is above viewMiddle is the one kept.
        if (!doc.IsDraftView()) {
            heading = p;
            break;
        }
        if (LineViewTop(*line) < viewMiddle)
            heading = p;
    }
    if (heading >= 0)
        return heading;
    // With no heading on the page, the search runs backward from the paragraph before the page's
    // first line. The start is capped by StoryCounts[siMainText].
    const int32_t first = lines.empty() ? 0 : lines.front()->Paragraph->ParagraphIndex;
    for (int32_t p = std::min(first, doc.StoryCounts[siMainText]) - 1; p >= 0; --p) {
        if (HeadingLevelOf(doc, p) >= 0)
            return p;
    }
    return -1;
}

THeadingPath GetHeadingPath(TDoc& doc, int32_t heading, int32_t page)
{
    THeadingPath path;
    const int32_t level = HeadingLevelOf(doc, heading);
    if (level < 0)
        return path;
    // The heading's own level is filled first. The backward scan then fills only levels shallower
    // than the last one filled, nearest heading first, and stops once level 0 is set: from a
    // level-2 heading it finds a level 1, then a level 0.
    path[static_cast<size_t>(level)] = GetHeadingHintLine(doc, heading);
    int32_t shallowest = level;
    for (int32_t p = heading - 1; p >= 0 && shallowest > 0; --p) {
        const int32_t l = HeadingLevelOf(doc, p);
        if (l >= 0 && l < shallowest) {
            path[static_cast<size_t>(l)] = GetHeadingHintLine(doc, p);
            shallowest = l;
        }
    }
    if (page < 0 || page >= doc.PageCount())
        return path;
    // The headings after it on the page, as long as each goes one step deeper.
    int32_t deepest = level;
    int32_t previous = heading;
    bool after = false;
    // Lines up to and including the heading's first line are passed over, and further lines of an
    // already seen paragraph are skipped through previous.
    for (const TLine* line : CollectBoxLines(doc.Pages[static_cast<size_t>(page)], MainText)) {
        const int32_t p = line->Paragraph->ParagraphIndex;
        if (!after) {
            after = p == heading;
            continue;
        }
        if (p == previous)
            continue;
        previous = p;
        const int32_t l = HeadingLevelOf(doc, p);
        if (l < 0)
            continue;
        // A heading at the same or a shallower level ends the chain: after a level-2 heading,
        // headings at levels 3, 4 and then 3 fill only levels 3 and 4.
        if (l <= deepest)
            break;
        path[static_cast<size_t>(l)] = GetHeadingHintLine(doc, p);
        deepest = l;
    }
    return path;
}

std::u16string JoinThumbHintLines(int32_t pageNumber, const THeadingPath& path,
                                  int32_t maxLineWidth,
                                  const std::function<int32_t(const std::u16string&)>& textWidth)
{
    std::u16string text;
    if (pageNumber > 0) {
        const std::string page = "Page " + std::to_string(pageNumber);
        text.assign(page.begin(), page.end());
    }
    // shown counts the lines filled so far, not their levels, so the indent grows by one step per
    // shown line even where levels are skipped; the third shown heading gets 14 spaces.
    size_t shown = 0;
    for (const std::u16string& heading : path) {
        if (heading.empty())
            continue;
        std::u16string line(IndentPerLevel * shown++, u' ');
        const size_t indent = line.size();
        line += heading;
        // Trimming stops at the indent, so a line too narrow for even one character ends up as its
        // indent plus an ellipsis.
        if (textWidth(line) + LineMargin > maxLineWidth) {
            while (line.size() > indent && textWidth(line + Ellipsis) + LineMargin > maxLineWidth)
                line.pop_back();
            line += Ellipsis;
        }
        text += u'\r';
        text += line;
    }
    // Without a page line the text would start with a separator, which is removed here.
    if (!text.empty() && text.front() == u'\r')
        text.erase(0, 1);
    return text;
}
