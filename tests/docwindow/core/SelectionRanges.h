#pragma once

#include "model/CompoundFragment.h"
#include "model/Doc.h"

#include <string>

// Every selected range of the document as "paragraph:offset-paragraph:offset", joined by
// spaces; "none" without a selection.
inline std::string SelectionRanges(const TDoc& doc)
{
    if (!doc.HasSelection())
        return "none";
    std::string text;
    for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
        const TTextRange& r = doc.Selection->Item(i);
        text += (i ? " " : "") + std::to_string(r.Start.Paragraph) + ":" +
                std::to_string(r.Start.Offset) + "-" + std::to_string(r.End.Paragraph) + ":" +
                std::to_string(r.End.Offset);
    }
    return text;
}
