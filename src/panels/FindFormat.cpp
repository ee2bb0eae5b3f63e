/*
 * Resets and tests a find or replace format record, which counts as empty when its character and
 * paragraph formats are unset and no style is named.
 */
#include "FindFormat.h"

#include "model/FormatDescriptions.h"

void ResetFindFormat(TFindFormat& format)
{
    format.Char = UnsetCharFormat();
    format.Par = UnsetParFormat();
    format.StyleName.clear();
}

bool IsFindFormatEmpty(const TFindFormat& format)
{
    return IsFontFormatUnset(format.Char) && IsParaFormatUnset(format.Par) &&
           format.StyleName.empty();
}

bool HasParagraphCondition(const TFindFormat& format)
{
    return !IsParaFormatUnset(format.Par) || !format.StyleName.empty();
}
