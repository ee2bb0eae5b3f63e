/*
 * Converts between a shared tab table's packed stops and the plain stops the rulers edit.
 * RulerTabStops unpacks a table fetched by index, HasTabStopAt searches such a list by position,
 * and ShareRulerTabStops packs an edited list into a fresh sorted table and hands it to the tab
 * manager for its shared index.
 */
#include "docwindow/RulerTabs.h"

#include "model/TabManager.h"

#include <algorithm>

std::vector<TRulerTabStop> RulerTabStops(int32_t tableIndex)
{
    std::vector<TRulerTabStop> stops;
    // A negative index never reaches the tab manager, and a null table yields the empty list.
    const TTabTable* table = tableIndex >= 0 ? GetTabManager().Table(tableIndex) : nullptr;
    if (!table)
        return stops;
    for (const uint32_t packed : table->Stops()) {
        const TTabStop stop = UnpackTabStop(packed);
        stops.push_back({ stop.Position, stop.Alignment, stop.Leader });
    }
    return stops;
}

bool HasTabStopAt(const std::vector<TRulerTabStop>& stops, int32_t position)
{
    return std::any_of(stops.begin(), stops.end(),
                       [position](const TRulerTabStop& stop) { return stop.Position == position; });
}

int32_t ShareRulerTabStops(const std::vector<TRulerTabStop>& stops)
{
    TTabTable table;
    for (const TRulerTabStop& stop : stops)
        table.Add(PackTabStop(stop.Position, stop.Alignment, stop.Leader), TTabStopLimit::Lifted);
    table.Sort();
    return GetTabManager().FindOrAddTable(table);
}
