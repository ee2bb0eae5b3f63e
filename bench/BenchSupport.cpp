#include "BenchSupport.h"

#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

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

double ProcessorSeconds()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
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

bool OpenDocumentFile(TDoc& doc, const std::string& path)
{
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osFile;
    options.FileName = path;
    options.Format = DetectDocumentFormatCode;
    return doc.OpenDocument(options);
}

// The resident memory now, from the kernel's page counts; 0 where they cannot be read.
double ResidentMemoryMebibytes()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Starts a new peak of the resident memory where the kernel allows it, so that a step
// reports its own peak rather than that of the steps before it. Returns the resident
// memory at the start, to tell the step's own share of the peak.
double ResetPeakMemory()
{
    malloc_trim(0); // what earlier runs freed would otherwise hide the step's growth
    std::ofstream("/proc/self/clear_refs") << "5";
    return ResidentMemoryMebibytes();
}

double PeakMemoryMebibytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}
