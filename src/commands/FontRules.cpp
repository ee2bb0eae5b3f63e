/*
 * Decides whether a Font command is enabled. One command is always on; every other command needs a
 * document and a cursor off row marks. The brush commands then only need the Format Brush off, and
 * two commands add their own checks, whose reasons are given through Fail.
 */
#include "commands/EnablingRules.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"

#include <algorithm>
#include <iterator>

namespace {

// Font commands whose only condition is that the Format Brush is off.
constexpr int32_t BrushCommands[] = {
    12020, 12220, 12240, 12260, 12280, 12300, 12320, 12340, 12360, 12380, 12400,
};

} // namespace

bool FontRule(TEnableTest& test)
{
    const int32_t id = test.Id;
    if (id == 12600)
        return true;
    if (!test.NeedsDocument() || !test.NotOnRowMarks())
        return false;
    if (std::find(std::begin(BrushCommands), std::end(BrushCommands), id) !=
        std::end(BrushCommands))
        return test.NotBrush();
    TDoc& doc = *test.Doc;
    switch (id) {
    case 12040:
        return test.NotBrush() &&
               (FontFormatClipboard().Present || test.Fail(drNoFontFormatCopied));
    case 12310:
        if (!test.InPrintLayout())
            return false;
        // While pagination is still running the page count may still grow, so the command stays
        // enabled until pagination has completed with one page.
        if (doc.PaginationComplete() && doc.PageCount() == 1)
            return test.Fail(drOnlyOnePage);
        return true;
    default:
        return true;
    }
}
