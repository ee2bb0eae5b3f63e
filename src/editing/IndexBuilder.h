#pragma once

#include "foundation/Memory.h"
#include "model/FieldInstructions.h"
#include "model/TextPosition.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The pieces of TDoc::GenerateIndex (IndexBuilder.cpp): reading and grouping the
// entries (IndexEntries.cpp) and writing the index text (IndexText.cpp).

class TDoc;
class TField;
class TSection;
struct TIndexEntryPage;

// A stretch of index text with the emphasis it is shown in.
struct TIndexRun
{
    std::u16string Text;
    bool Bold { false };
    bool Italic { false };
    bool Alert { false }; // dark red: what the index could not resolve
};
using TIndexRuns = std::vector<TIndexRun>;

// One index-entry field as the builder reads it.
struct TIndexSource
{
    std::u16string Text; // levels separated by ":"
    TXEOptions Options;
    int32_t Page { 0 }; // page index of the field's start before the build
    TTextPosition Position;
};

// One line of the index: an entry text with its pages and cross-references.
struct TIndexGroup
{
    std::u16string Text;
    TIndexRuns Pages;
};

// --- IndexEntries.cpp ----------------------------------------------------------------

// The languages whose words the index writes: the cross-reference word ("See", "Voir")
// and the French spacing before a colon.
enum class TIndexLanguage
{
    Other,
    English,
    French,
};
// By the primary language of a language identifier.
TIndexLanguage IndexLanguageOf(int32_t language);

// The entry text as the index takes it: "::" read as ":" and no ":" at either end.
std::u16string NormalizeIndexEntryText(std::u16string_view text);
// The levels of an entry text: the parts between ":".
std::vector<std::u16string_view> IndexLevels(std::u16string_view text);
// The index order of two entry texts (-1, 0, 1): level by level, letter case counting
// only where the texts are otherwise equal; a text whose levels run out first comes
// first.
int32_t CompareIndexTexts(std::u16string_view a, std::u16string_view b);
// The entries of the fields, last field first, without those of empty text.
std::vector<TIndexSource> ReadIndexEntries(const std::vector<TIndexEntryPage>& entries);
// Sorts the entries and makes one group of each run of equal texts, with its page text.
std::vector<TIndexGroup> GroupIndexEntries(TDoc& doc, std::vector<TIndexSource> entries,
                                           int32_t language);
// The page number that a page index shows, in the numbering of its section.
std::u16string IndexPageNumber(TDoc& doc, int32_t pageIndex);

// --- IndexText.cpp -------------------------------------------------------------------

// The styles the index paragraphs take, as indexes into the document's style list.
struct TIndexStyles
{
    std::array<int32_t, 9> Levels {}; // Index 1 to Index 9
    int32_t Heading { 0 };
    int32_t Normal { 0 };
};

// What the index is written into.
struct TIndexFrame
{
    TField* Field { nullptr }; // the INDEX field around it
    // The sections whose breaks open and close the index's own column section; none in
    // a table or without columns.
    TSection* Opening { nullptr };
    TSection* Closing { nullptr };
    int32_t InTable { 0 }; // the in-table value of the insertion paragraph
};

// Appends the index to an insert memory; returns the number of paragraphs it holds.
int32_t WriteIndex(TDoc& doc, const TIndexOptions& options, const TIndexStyles& styles,
                   const TIndexFrame& frame, const std::vector<TIndexGroup>& groups,
                   TMemory& memory);
