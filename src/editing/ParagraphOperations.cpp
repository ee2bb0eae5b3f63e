#include "model/Doc.h"
#include "model/Par.h"

#include <algorithm>

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Joins the paragraphs into one.
void TDoc::JoinParagraphs(int32_t, int32_t) {}

// Ends a paragraph at every line end.
void TDoc::SplitParagraphsAtLines(int32_t, int32_t) {}

// Sorts runs of paragraphs. Not built yet: the run stays as it is, and the answer
// tells whether neighbours in it already have identical text, as a sorted run would.
uint8_t TDoc::SortParagraphs(int32_t first, int32_t last, uint8_t)
{
    first = std::max(first, 0);
    last = std::min(last, ParCount() - 1);
    for (int32_t p = first + 1; p <= last; ++p) {
        if (SameCharacterCodes(*Par(p - 1), *Par(p)))
            return 1;
    }
    return 0;
}

// Moves the selected paragraphs or rows up or down.
void TDoc::MoveParagraphs(int32_t) {}
