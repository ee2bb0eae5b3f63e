#pragma once

#include <cstdint>

// The format a document was read from and is saved in.
enum TDocumentFormatCode : uint8_t
{
    fmtRtf = 0,
    fmtWordBinary = 1,
    fmtOfficeOpenXml = 2,
    fmtOpenDocument = 3,
    fmtEncrypted = 4,
    fmtWindowsWrite = 5,
    fmtPlainText = 6,
};

// The format code that asks the open routine to find a file's format by itself.
inline constexpr uint8_t DetectFormat = 7;

// The file extension of a format, without the dot; "txt" for every plain-text variant.
const char* DocumentFormatExtension(uint8_t code);
