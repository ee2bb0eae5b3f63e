#pragma once

#include <cstdint>

// The format a document was read from and is saved in.
enum TDocumentFormatCode : uint8_t
{
    dfRtf = 0,
    dfWordBinary = 1,
    dfOfficeOpenXml = 2,
    dfOpenDocument = 3,
    dfEncrypted = 4,
    dfWindowsWrite = 5,
    dfPlainText = 6,
};

// The file extension of a format, without the dot; "txt" for every plain-text variant.
const char* DocumentFormatExtension(uint8_t code);
