#pragma once

#include <cstdint>

class TDoc;
struct TInternalOptions;

// What the Writing Target dialog shows and what its OK does, kept free of widgets.

inline constexpr int32_t MinWritingTarget = 10;
inline constexpr int32_t MaxWritingTarget = 1000000;

struct TWritingTargetChoice
{
    bool Set { false };   // the box "Set the target amount..." is checked
    int32_t Amount { 0 }; // the number in the box
    uint8_t Kind { 0 };   // TWritingTarget::TKind, the index in the list

    friend bool operator==(const TWritingTargetChoice&, const TWritingTargetChoice&) = default;
};

// The document's target when it has one (none for nullptr), else the amount and kind
// last chosen, with the box unchecked. Values the settings file could hold beyond the
// ranges are brought into them.
TWritingTargetChoice InitialWritingTargetChoice(const TDoc* doc, const TInternalOptions& options);

// The count of the kind over the whole document, whatever is selected: the number the
// progress of a target is measured from.
int32_t WholeDocumentCount(TDoc& doc, uint8_t kind);

// Applies an accepted choice to the document. A set target keeps its start count when
// only the amount changes; a new target or another kind starts from the document's count
// now. The amount and kind are remembered in the options, and the document's count
// starts again. An unchecked box removes the target.
void ApplyWritingTargetChoice(TDoc& doc, const TWritingTargetChoice& choice,
                              TInternalOptions& options);
