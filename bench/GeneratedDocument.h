#pragma once

#include "model/Doc.h"

#include <cstdint>
#include <memory>

// Whether the generated text holds misspelt words besides its dictionary words.
enum class TGeneratedTypos
{
    None,
    // As prose: one word in fifty misspelt, and no word doubled.
    OneWordInFifty,
};

// A generated document of about `pages` letter pages, laid out and paginated once:
// plain paragraphs of 10 to 130 words with bold, italic and size changes, a heading of
// one of three outline levels that keeps with the next paragraph every ninth paragraph,
// spacing and widow control.
std::unique_ptr<TDoc> MakeLongDocument(int32_t pages, TDocVisibility visibility,
                                       TGeneratedTypos typos = TGeneratedTypos::None);

// Drops every page and every paragraph's line layout, and paginates the whole document
// again: pagination lays all lines out anew.
void LayOutAndPaginateFromScratch(TDoc& doc);

// The first body paragraph of a page (the middle paragraph when none is found).
int32_t ParagraphOnPage(TDoc& doc, int32_t page);
