#pragma once

// What the printer device and the minimum-margins query share: Qt's page sizes and
// layouts turned into the program's papers and margins.

#include "platform/PrinterDevice.h"

#include <string>
#include <vector>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

// The printer's papers, the smaller side first, in the order the printer lists them.
struct TPrinterPapers
{
    std::vector<TPaperSize> Sizes;
    std::vector<QPageSize> PageSizes; // Qt's own, beside each size
};
TPrinterPapers PapersOfPrinter(const QPrinterInfo& printer);

// A page's own size (twips, as it lies), as a custom paper.
QPageSize OwnPaperOfPage(int32_t widthTwips, int32_t heightTwips);
// The smallest of the printer's papers that holds the page, or its own size when none does.
QPageSize FittingPaperOfPage(const TPrinterPapers& papers, int32_t widthTwips, int32_t heightTwips);

// The layout's unprintable border in twips.
TPrinterMargins MinimumMarginsOf(const QPageLayout& layout);

// Asks the named printer for its minimum margins on the paper that would hold such a page.
TPrinterMargins QueryPrinterMinimumMargins(const std::string& printer, int32_t widthTwips,
                                           int32_t heightTwips, bool landscape);

// Whether the print system may be asked: Qt needs its application object for that.
bool PrintSystemReachable();
