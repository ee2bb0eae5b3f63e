#pragma once

// The default printer's minimum margins per paper size and orientation. Asking a printer
// is slow (the print system is reached, the printer's description read) and page painting
// asks for every page, so the answers are kept for the printer that was default when they
// were asked; another default printer empties them.

#include "platform/PrinterSetup.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Where the answers come from: the print system, or a test's fake.
class TPrinterMarginsSource
{
public:
    virtual ~TPrinterMarginsSource() = default;
    // Empty when there is no default printer.
    virtual std::string DefaultPrinterName() = 0;
    virtual TPrinterMargins MinimumMargins(const std::string& printer, int32_t widthTwips,
                                           int32_t heightTwips, bool landscape) = 0;
};

class TPrinterMarginsCache
{
public:
    // Even the default printer's name costs a round trip to the print system, so it is
    // asked again only when the last answer is older than this.
    static constexpr int64_t NameLifetimeMilliseconds = 2000;

    explicit TPrinterMarginsCache(TPrinterMarginsSource& source) : m_source(source) {}

    // `now` in milliseconds of a steady clock.
    TPrinterMargins Get(int32_t widthTwips, int32_t heightTwips, bool landscape, int64_t now);

private:
    struct TEntry
    {
        int32_t Width { 0 };
        int32_t Height { 0 };
        bool Landscape { false };
        TPrinterMargins Margins;
    };

    const std::string& DefaultPrinter(int64_t now);

    TPrinterMarginsSource& m_source;
    std::mutex m_mutex;
    std::string m_printer;
    bool m_nameKnown { false };
    int64_t m_nameAskedAt { 0 };
    // The printer the entries belong to.
    std::string m_entriesPrinter;
    std::vector<TEntry> m_entries;
};
