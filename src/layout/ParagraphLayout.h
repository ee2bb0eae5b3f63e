#pragma once

#include "foundation/Memory.h"
#include "model/ParagraphStream.h"

#include <cstdint>
#include <vector>

class TLine;
class TPar;

enum class TRelayout
{
    No,  // drop the lines: the paragraph is normalised and laid out when next needed
    Yes, // lay the paragraph out again at once
};

// Releases the paragraph's lines and, with TRelayout::Yes, normalises its stream and
// lays it out for a text width in twips (less its right indent).
void ReformatParagraph(TPar& paragraph, TRelayout relayout, int32_t width);

// Lays the paragraph out again from line n on, for an available width in layout units;
// the lines before n stay as they are.
void LayoutParagraphFrom(TPar& paragraph, int32_t n, int32_t width);

int32_t ParagraphLineCount(const TPar& paragraph);

// A paragraph's layout put aside while it is laid out temporarily (the header or
// footer being edited during pagination). Lines still held here are released with it.
class TSavedParagraphLayout
{
public:
    TSavedParagraphLayout() = default;
    TSavedParagraphLayout(const TSavedParagraphLayout&) = delete;
    TSavedParagraphLayout& operator=(const TSavedParagraphLayout&) = delete;
    ~TSavedParagraphLayout();

    std::vector<TLine*> Lines;
    TMemory Stream;
    TMemory Codes;
    uint16_t Flags { 0 };
};

void SaveParagraphLayout(TPar& paragraph, TSavedParagraphLayout& saved);
void RestoreParagraphLayout(TPar& paragraph, TSavedParagraphLayout& saved);
