#pragma once

#include "DocumentIoSupport.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"

#include <string>
#include <string_view>

// Opens the bytes as plain text from memory (as UTF-16 when asked).
inline bool OpenText(TDoc& doc, const std::string& bytes, bool utf16 = false)
{
    if (utf16)
        doc.SetFlag(dfPlainTextUtf16, true);
    return OpenFromMemory(doc, bytes, fmtPlainText);
}

// The text as UTF-16 little-endian bytes.
inline std::string Utf16(std::u16string_view text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}
