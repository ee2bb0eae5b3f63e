/*
 * Keeps the three lists the same length, and each appended entry's range set comes fresh from the
 * fragment pool.
 */
#include "model/RevealedFormatting.h"

TCompoundFragment& TRevealedFormatting::Add(int32_t type, int32_t value)
{
    Types.push_back(type);
    Values.push_back(value);
    Ranges.emplace_back(NewFragment());
    return *Ranges.back();
}

void TRevealedFormatting::Clear()
{
    Types.clear();
    Values.clear();
    Ranges.clear();
}
