/*
 * Answers margin questions from a list of paper size and orientation entries kept for one printer,
 * asking the source only when no entry matches. Get holds the mutex for the whole call,
 * DefaultPrinter refreshes the printer name at most once per NameLifetimeMilliseconds, and a new
 * name empties the list before the lookup.
 */
#include "platform/PrinterMarginsCache.h"

const std::string& TPrinterMarginsCache::DefaultPrinter(int64_t now)
{
    // A clock reading earlier than the last ask also forces a fresh name.
    if (!m_nameKnown || now - m_nameAskedAt >= NameLifetimeMilliseconds || now < m_nameAskedAt) {
        m_printer = m_source.DefaultPrinterName();
        m_nameKnown = true;
        m_nameAskedAt = now;
    }
    return m_printer;
}

TPrinterMargins TPrinterMarginsCache::Get(int32_t widthTwips, int32_t heightTwips, bool landscape,
                                          int64_t now)
{
    const std::lock_guard lock(m_mutex);
    const std::string& printer = DefaultPrinter(now);
    // With no default printer the answer is zeros and nothing is stored.
    if (printer.empty())
        return {};
    if (printer != m_entriesPrinter) {
        m_entries.clear();
        m_entriesPrinter = printer;
    }
    for (const TEntry& entry : m_entries) {
        if (entry.Width == widthTwips && entry.Height == heightTwips &&
            entry.Landscape == landscape)
            return entry.Margins;
    }
    // A printer that cannot answer gives zeros, and they are kept like any answer.
    const TPrinterMargins margins =
        m_source.MinimumMargins(printer, widthTwips, heightTwips, landscape);
    m_entries.push_back({ widthTwips, heightTwips, landscape, margins });
    return margins;
}
