#include "model/Doc.h"
#include "platform/TickCount.h"

namespace {

// A longer pause than this was no editing: it counts as one second.
constexpr int64_t LongestEditingGap = 30000;
constexpr int64_t PauseCredit = 1000;

} // namespace

void TDoc::AccountEditingTime(int64_t now)
{
    const int64_t gap = now - LastEditingTick;
    if (LastEditingTick != 0 && gap >= 0 && gap <= LongestEditingGap)
        EditingTime += gap;
    else
        EditingTime += PauseCredit;
    LastEditingTick = now;
}

void TDoc::AccountEditingTime()
{
    AccountEditingTime(TickCount());
}
