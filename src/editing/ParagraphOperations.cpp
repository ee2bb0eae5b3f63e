#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Joins the paragraphs into one.
void TDoc::JoinParagraphs(int32_t, int32_t) {}

// Ends a paragraph at every line end.
void TDoc::SplitParagraphsAtLines(int32_t, int32_t) {}

// Sorts runs of paragraphs.
uint8_t TDoc::SortParagraphs(int32_t, int32_t, uint8_t)
{
    return 0;
}

// Moves the selected paragraphs or rows up or down.
void TDoc::MoveParagraphs(int32_t) {}
