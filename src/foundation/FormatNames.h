#pragma once

#include <cstdint>
#include <string_view>

// The document format code (0..6) of a format's short name as Safe Copies record it:
// "RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT", in upper case. Any other name
// gives NotSet (0x80000000).
int32_t FormatIndexOfName(std::string_view upperCaseName);
// The short name of a document format code, the inverse of FormatIndexOfName; every
// plain-text code is "TXT".
std::string_view FormatShortName(int32_t format);
