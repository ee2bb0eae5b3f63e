#pragma once

#include "editing/PageViewScope.h"
#include "model/Doc.h"
#include "model/Formats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one operation call keeps between running the editing method and its follow-up
// and after-step.
struct TCallState
{
    bool NoScroll { false };
    uint8_t Result { 1 }; // ShrinkPageCount and SortParagraphs: the method's answer
    int32_t First { 0 };  // SortParagraphs: the sorted run
    int32_t Last { -1 };
    std::vector<TIndexEntryPage> IndexEntries; // GenerateIndex: before the build
    std::optional<TPageViewScope> PageView;    // GenerateIndex
    // GenerateIndex: the caller's instruction, which outlives the call, for a re-run.
    const std::u16string* IndexInstruction { nullptr };
    int32_t Count { 0 }; // GenerateToc: entries made
    TField* NewField { nullptr };
    TCharFormat FormatBefore;              // InsertSymbol
    std::vector<std::u16string> Bookmarks; // RemoveToc
};
