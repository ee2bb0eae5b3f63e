#pragma once

#include "model/CompoundFragment.h"
#include "model/TextPosition.h"

#include <cstdint>

// What the search commands keep in each document: which part of it they search, whether
// the selection is an occurrence they selected, and the last whole match.
struct TSearchState
{
    enum TScope : uint8_t
    {
        WholeBody = 0,
        InSelection = 1, // the selection as it was when the search began
        Remainder = 2,   // the body after the selection was searched
    };
    uint8_t Scope { WholeBody };
    // The ranges that bound the search: the body range, the searched selection, or the
    // body without it.
    TPooledFragment ScopeFragment { NewFragment() };
    // The selection is an occurrence a search selected.
    bool Found { false };
    // The last whole match, its context parts included.
    TTextRange LastMatch {};
    // Set while the search commands move the caret: other caret moves end the scope.
    uint8_t KeepScope { 0 };
    // Set while a found occurrence is being replaced, and while "^c" pastes into it.
    uint8_t Replacing { 0 };
    uint8_t PastingInReplace { 0 };
};
