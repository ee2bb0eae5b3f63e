#pragma once

#include "model/Section.h"

class TDoc;
class TField;

// Header slots are the even, default and first-page headers; the rest are footers.
inline bool IsHeaderSlot(int slot)
{
    return slot == hfEvenHeader || slot == hfHeader || slot == hfFirstHeader;
}

// Takes a header/footer container's paragraphs, and the container with them, out of the
// story (recorded).
void DeleteHeaderFooterContainer(TDoc& doc, TField* container);

// The slot of the section that holds the container itself; -1 when none does.
int FindOwnHeaderFooterSlot(const TSection& section, const TField* container);

// What the "Same as previous" command asks before it runs operation 45: linking throws
// the section's own header or footer away, so the user confirms it; unlinking needs no
// question. Returns whether the operation is to run.
bool ConfirmSameAsPrevious(TDoc& doc);

// Inserts a new container of one empty paragraph in the Header or Footer style (by the
// slot) at the start of the header/footer story (recorded).
TField* CreateHeaderFooterContainer(TDoc& doc, int slot);

// Inserts a copy of the container's text as a new container at the start of the
// header/footer story (recorded); nullptr, with nothing changed, when the text cannot
// be copied.
TField* CopyHeaderFooterContainer(TDoc& doc, TField& container);
