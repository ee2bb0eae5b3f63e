/*
 * Answers questions about a paragraph: which line shows a text position, whether it is laid out
 * and boxed, which section its closing break names, and whether it carries an automatic note
 * number or list numbering. ParagraphLineOfChar binary-searches the line list by first position
 * and count, then may step back one line at a wrapped boundary.
 */
#include "layout/ParagraphQueries.h"

#include "layout/Line.h"
#include "layout/LineLayout.h"
#include "layout/LineQueries.h"
#include "layout/ParagraphLayout.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Par.h"

#include <algorithm>
#include <cstring>

int32_t ParagraphLineOfChar(const TPar& paragraph, int32_t offset, int32_t hint,
                            TPreferPrevious preferPrevious)
{
    const std::vector<TLine*>& lines = paragraph.Lines;
    // The search needs lines ordered by FirstPosition; each covers positions FirstPosition up to,
    // but not including, FirstPosition + Count.
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(lines.size()) - 1;
    int32_t mid = 0;
    while (low <= high) {
        mid = (low + high) / 2;
        const TLine& line = *lines[static_cast<size_t>(mid)];
        if (offset < line.FirstPosition) {
            high = mid - 1;
        } else if (offset >= line.FirstPosition + line.Count) {
            low = mid + 1;
        } else {
            if (hint < mid && mid >= 1 && offset == line.FirstPosition &&
                (preferPrevious == TPreferPrevious::Yes ||
                 !LineEndsWithBreak(*lines[static_cast<size_t>(mid) - 1])))
                return mid - 1;
            return mid;
        }
    }
    // An offset in no line returns the last line probed: past the end that is the last line,
    // before the first it is 0, and with no lines it is 0.
    return mid;
}

bool ParagraphIsPlaced(const TPar& paragraph)
{
    return (paragraph.Flags & TPar::pfLaidOut) && !paragraph.Lines.empty() &&
           paragraph.Lines.front()->Box;
}

TSection* ParagraphSectionTag(const TPar& paragraph)
{
    const TDoc* doc = paragraph.Owner;
    if (!doc)
        return nullptr;
    // The section whose break is the last item that is not a field boundary.
    std::optional<int32_t> ending;
    // Any item other than a field start or end clears the result unless it is a section break, so
    // a break counts only when nothing but field boundaries follows it.
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (item.IsTag() && (item.Tag.Kind == tkFieldStart || item.Tag.Kind == tkFieldEnd))
            continue;
        if (item.IsTag() && item.Tag.Kind == tkSectionBreak)
            ending = item.Tag.Value;
        else
            ending.reset();
    }
    return ending ? doc->SectionById(*ending) : nullptr;
}

bool ParagraphHasAutoNoteNumber(const TPar& paragraph)
{
    // The raw code bytes are scanned for the note-number code.
    return std::memchr(paragraph.Codes.Data(), ccNoteNumber,
                       static_cast<size_t>(paragraph.Codes.Size())) != nullptr;
}

bool ParagraphHasNumbering(const TPar& paragraph)
{
    const TDoc* doc = paragraph.Owner;
    const TAutoList* list = doc ? doc->ListById(paragraph.Format[TParAttr::List]) : nullptr;
    return list && list->LevelIsNumbered(paragraph.Format[TParAttr::ListLevel]);
}
