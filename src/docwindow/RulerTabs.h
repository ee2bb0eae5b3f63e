#pragma once

#include <cstdint>
#include <vector>

// The rulers' view of the shared tab tables: a table's stops unpacked, and the stops a
// click or a drag leaves shared as a table again.

// The sound of a stop added by a click, as by a drag back onto the ruler.
inline constexpr int32_t RulerTabAddSound = 11060;

struct TRulerTabStop
{
    int32_t Position { 0 };
    int32_t Alignment { 0 };
    int32_t Leader { 0 };
};

// The stops of a shared table in table order; none for -1, a mixed index or an index
// never handed out.
std::vector<TRulerTabStop> RulerTabStops(int32_t tableIndex);
// Whether one of the stops stands at the position.
bool HasTabStopAt(const std::vector<TRulerTabStop>& stops, int32_t position);
// The shared index of a table of the stops, sorted by position; -1 for no stops. The
// caller keeps to the stop limit: a moved stop of a full table must not be lost.
int32_t ShareRulerTabStops(const std::vector<TRulerTabStop>& stops);
