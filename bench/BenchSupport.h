#pragma once

#include <chrono>
#include <string>
#include <vector>

class TDoc;

using TBenchClock = std::chrono::steady_clock;

// The value below which the fraction of the measurements lies (0.5 the median).
double Percentile(std::vector<double> values, double fraction);
double MicrosecondsSince(TBenchClock::time_point start);

// Reads RTF text into the document as opening a file does, from memory.
bool OpenRtfFromMemory(TDoc& doc, const std::string& rtf);
