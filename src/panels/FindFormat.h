#pragma once

#include "model/Formats.h"

#include <string>

// The format part of a find (conditions the found text must meet) or of a replacement
// (formatting given to the new text). Fields of NotSet take no part; the style is named
// by its display name, empty for none.
struct TFindFormat
{
    TCharFormat Char;
    TParFormat Par;
    std::string StyleName; // UTF-8

    bool operator==(const TFindFormat&) const = default;
};

// Every field unset, no style.
void ResetFindFormat(TFindFormat& format);
// Nothing set and no style.
bool IsFindFormatEmpty(const TFindFormat& format);
// The paragraph part holds a condition or a style is named.
bool HasParagraphCondition(const TFindFormat& format);
