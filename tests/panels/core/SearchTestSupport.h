#pragma once

#include "foundation/CodePages.h"
#include "io/DocumentIoSupport.h"
#include "model/Doc.h"
#include "panels/FindReplaceCore.h"
#include "panels/SearchPattern.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

// A document for searches: the body is RTF inside a document with one font, so that a
// test writes "Smith {\b John}\par next" rather than building paragraphs by hand.
inline void OpenRtfBody(TDoc& doc, std::string_view body)
{
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}" +
                            std::string(body) + "}";
    ASSERT_TRUE(OpenFromMemory(doc, rtf));
}

// The main text with special characters as caret escapes ("^p" between paragraphs), UTF-8.
inline std::string MainTextWithEscapes(TDoc& doc)
{
    return WideToUtf8(doc.GetRangeFullTextW(doc.GetMainTextRange(), TDoc::stFindEscapes));
}

inline std::u16string U16(std::string_view utf8)
{
    return Utf8ToWide(utf8);
}
