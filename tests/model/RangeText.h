/*
 * Converts between the test text forms of positions, ranges and fragment sets and the model
 * objects, so tests can set up and compare selections as plain strings.
 */
#pragma once

// Ranges and sets written as text in the tests: "p:o-p:o" per range, ranges
// separated by blanks, e.g. "0:5-0:9 1:0-1:0".

#include "model/CompoundFragment.h"
#include "model/TextPosition.h"

#include <cstdio>
#include <sstream>
#include <string>

inline TTextPosition Pos(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    return position;
}

inline TTextRange ParseRange(const std::string& text)
{
    TTextRange range;
    // The result of sscanf is not checked; any field the text lacks keeps the value TTextRange was
    // constructed with.
    std::sscanf(text.c_str(), "%d:%d-%d:%d", &range.Start.Paragraph, &range.Start.Offset,
                &range.End.Paragraph, &range.End.Offset);
    return range;
}

inline std::string RangeText(const TTextRange& range)
{
    return std::to_string(range.Start.Paragraph) + ":" + std::to_string(range.Start.Offset) + "-" +
           std::to_string(range.End.Paragraph) + ":" + std::to_string(range.End.Offset);
}

inline void SetRanges(TCompoundFragment& set, const std::string& text)
{
    std::istringstream words(text);
    std::string word;
    // The first range is assigned to item 0 directly, and each later range is inserted at the end
    // before being assigned.
    set.SetCount(0);
    int32_t count = 0;
    while (words >> word) {
        if (count > 0)
            set.Insert(count, {});
        set.Item(count++) = ParseRange(word);
    }
}

inline std::string FragmentText(const TCompoundFragment& set)
{
    std::string text;
    for (int32_t i = 0; i < set.Count(); ++i)
        text += (i ? " " : "") + RangeText(set.Item(i));
    return text;
}
