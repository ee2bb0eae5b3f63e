#include "BenchSupport.h"

#include "io/DocumentFormat.h"
#include "io/OpenDocument.h"
#include "model/Doc.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const auto at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

double MicrosecondsSince(TBenchClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(TBenchClock::now() - start).count();
}

bool OpenRtfFromMemory(TDoc& doc, const std::string& rtf)
{
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = fmtRtf;
    options.Data = reinterpret_cast<const uint8_t*>(rtf.data());
    options.Length = rtf.size();
    return doc.OpenDocument(options);
}
