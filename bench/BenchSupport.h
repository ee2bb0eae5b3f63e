#pragma once

#include <chrono>
#include <string>
#include <vector>

class TDoc;

using TBenchClock = std::chrono::steady_clock;

// The value below which the fraction of the measurements lies (0.5 the median).
double Percentile(std::vector<double> values, double fraction);
double MicrosecondsSince(TBenchClock::time_point start);
// The processor time the process has used so far, all its threads together.
double ProcessorSeconds();

// Reads RTF text into the document as opening a file does, from memory.
bool OpenRtfFromMemory(TDoc& doc, const std::string& rtf);
// Opens a file the way the program opens files, its format detected.
bool OpenDocumentFile(TDoc& doc, const std::string& path);

// The resident memory now, from the kernel's page counts; 0 where they cannot be read.
double ResidentMemoryMebibytes();
// Starts a new peak of the resident memory where the kernel allows it, so that a step
// reports its own peak rather than that of the steps before it. Returns the resident
// memory at the start, to tell the step's own share of the peak.
double ResetPeakMemory();
// The peak of the resident memory.
double PeakMemoryMebibytes();
