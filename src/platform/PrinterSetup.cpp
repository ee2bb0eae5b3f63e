/*
 * Connects the print system to the margins cache through a source that forwards to the
 * print-system functions, with one cache shared by every caller of GetPrinterMinMargins.
 */
#include "platform/PrinterSetup.h"

#include "platform/PrinterDevice.h"
#include "platform/PrinterMarginsCache.h"
#include "platform/PrinterQt.h"
#include "platform/TickCount.h"

namespace {

class TSystemPrinterMargins final : public TPrinterMarginsSource
{
public:
    std::string DefaultPrinterName() override { return ::DefaultPrinterName(); }
    TPrinterMargins MinimumMargins(const std::string& printer, int32_t widthTwips,
                                   int32_t heightTwips, bool landscape) override
    {
        return QueryPrinterMinimumMargins(printer, widthTwips, heightTwips, landscape);
    }
};

} // namespace

TPrinterMargins GetPrinterMinMargins(int32_t pageWidth, int32_t pageHeight, bool landscape)
{
    // Both are built on the first call, and the source is declared first so it outlives the cache
    // that refers to it.
    static TSystemPrinterMargins source;
    static TPrinterMarginsCache cache(source);
    return cache.Get(pageWidth, pageHeight, landscape, TickCount());
}
