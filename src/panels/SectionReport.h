#pragma once

#include <cstdint>
#include <string>

class TDoc;

// The properties report of one section, in the hyperlink-box markup the Sections page shows;
// its link identifiers are the ones the page acts on.
// Stand-in until the report is built: an empty text.
std::string BuildSectionReport(const TDoc& doc, int32_t section);
