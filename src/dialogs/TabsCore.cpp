/*
 * Applies the Tabs dialog rules to a TTabsWorkingTable, a copied tab table plus the list index of
 * its selected stop. OpenTabsWorkingTable makes the copy and chooses the first selection.
 * AddTabStop, ModifyTabStop and DeleteTabStop then change the table and leave Selected at -1 or a
 * valid index, and SetTabStopKind clamps Selected to the table's end. TabsControlState turns the
 * table and selection into the enabled and checked states of the controls. Positions go through
 * StoredTabPosition before every lookup, so comparisons match what a packed stop holds.
 */
#include "dialogs/TabsCore.h"

#include "foundation/DisplayText.h"
#include "foundation/Units.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The table with stop index replaced by value; the order stays.
TTabTable Replaced(const TTabTable& table, int32_t index, uint32_t value)
{
    // Rebuilds the table stop by stop in the same order; an index outside the list copies every
    // stop unchanged.
    TTabTable result;
    for (int32_t i = 0; i < table.Count(); ++i)
        result.Add(i == index ? value : table[i], TTabStopLimit::Lifted);
    return result;
}

TTabTable Without(const TTabTable& table, int32_t index)
{
    // Copies every stop but the one at index; an index outside the list drops nothing.
    TTabTable result;
    for (int32_t i = 0; i < table.Count(); ++i) {
        if (i != index)
            result.Add(table[i], TTabStopLimit::Lifted);
    }
    return result;
}

// The list index of the first stop at the position; -1 when none.
int32_t FirstAt(const TTabTable& table, int32_t position)
{
    // Compares unpacked positions only, so a stop's alignment and leader play no part in the
    // match.
    for (int32_t i = 0; i < table.Count(); ++i) {
        if (UnpackTabStop(table[i]).Position == position)
            return i;
    }
    return -1;
}

bool HasSelection(const TTabsWorkingTable& working)
{
    return working.Selected >= 0 && working.Selected < working.Table.Count();
}

} // namespace

TTabsWorkingTable OpenTabsWorkingTable(const TTabManager& tabs, int32_t tableIndex,
                                       int32_t selectPreset)
{
    TTabsWorkingTable working;
    if (const TTabTable* shared = tabs.Table(tableIndex))
        working.Table = *shared;
    // SelectFirstTabStop is negative as an int32_t, so it reaches the last branch like any
    // out-of-range preset.
    if (working.Table.Count() == 0)
        working.Selected = -1;
    else if (selectPreset >= 0 && selectPreset < working.Table.Count())
        working.Selected = selectPreset;
    else
        working.Selected = 0;
    return working;
}

std::string TabLimitMessage()
{
    return "The Number of Tab Positions in a Tab Table cannot exceed " +
           std::to_string(MaxTabStops) + ".";
}

bool TabTableFull(const TTabTable& table)
{
    return table.Count() >= MaxTabStops;
}

int32_t StoredTabPosition(int32_t position)
{
    // Packing and unpacking again applies whatever limit the packed form puts on a position, so
    // lookups by this value find stops made by EnteredTabStop.
    return UnpackTabStop(PackTabStop(position, taLeft, tlNone)).Position;
}

uint32_t EnteredTabStop(int32_t position)
{
    return PackTabStop(position, taLeft, tlNone);
}

bool AddTabStop(TTabsWorkingTable& working, int32_t position)
{
    if (TabTableFull(working.Table))
        return false;
    const int32_t stored = StoredTabPosition(position);
    if (FirstAt(working.Table, stored) < 0) {
        working.Table.Add(EnteredTabStop(stored), TTabStopLimit::Lifted);
        working.Table.Sort();
    }
    // The stop is looked up after the sort, which may have moved it. When a stop was already at
    // the position, that stop is selected and true is still returned.
    working.Selected = FirstAt(working.Table, stored);
    return true;
}

void ModifyTabStop(TTabsWorkingTable& working, int32_t position)
{
    if (!HasSelection(working))
        return;
    const TTabStop old = UnpackTabStop(working.Table[working.Selected]);
    const int32_t stored = StoredTabPosition(position);
    // The stop is removed first. Moving it onto its own position therefore re-adds it, and moving
    // it onto another stop's position simply deletes it.
    working.Table = Without(working.Table, working.Selected);
    if (FirstAt(working.Table, stored) < 0) {
        working.Table.Add(PackTabStop(stored, old.Alignment, old.Leader), TTabStopLimit::Lifted);
        working.Table.Sort();
    }
    working.Selected = FirstAt(working.Table, stored);
}

void DeleteTabStop(TTabsWorkingTable& working)
{
    if (!HasSelection(working))
        return;
    working.Table = Without(working.Table, working.Selected);
    // The selection falls back to the first stop, not to a neighbour of the deleted one.
    working.Selected = working.Table.Count() > 0 ? 0 : -1;
}

void SetTabStopKind(TTabsWorkingTable& working, int32_t alignment, int32_t leader)
{
    // An alignment of -1, as when no alignment button is checked, changes nothing at all.
    if (!HasSelection(working) || alignment < taLeft || alignment > taBar)
        return;
    const TTabStop old = UnpackTabStop(working.Table[working.Selected]);
    int32_t kept = old.Leader;
    // The rule reads the old alignment. A left stop turned into a bar stop still takes the leader,
    // a bar stop turned into a left stop keeps its stored leader, and a leader of -1 keeps the
    // stored one.
    if (old.Alignment != taBar && leader >= tlNone && leader <= tlUnderline)
        kept = leader;
    working.Table =
        Replaced(working.Table, working.Selected, PackTabStop(old.Position, alignment, kept));
    // Two stops of one position that became equal are kept once.
    if (working.Selected >= working.Table.Count())
        working.Selected = working.Table.Count() - 1;
}

TTabsControlState TabsControlState(const TTabsWorkingTable& working)
{
    TTabsControlState state;
    // Without a selection every group stays disabled and nothing is checked, which are the
    // struct's defaults.
    if (!HasSelection(working))
        return state;
    const TTabStop stop = UnpackTabStop(working.Table[working.Selected]);
    state.StopsEnabled = true;
    // A file may store kinds the buttons do not have: then none is checked.
    if (stop.Alignment <= taBar)
        state.CheckedAlignment = stop.Alignment;
    // A bar stop leaves the leader buttons disabled and CheckedLeader at -1.
    if (stop.Alignment != taBar) {
        state.LeaderEnabled = true;
        if (stop.Leader <= tlUnderline)
            state.CheckedLeader = stop.Leader;
    }
    return state;
}

std::string TabPositionText(int32_t twips, uint8_t unit, char16_t decimalSeparator)
{
    // Example: 254 hundredths print as "2.54" and 5 as "0.05"; the dot is then swapped for the
    // given separator and the unit's suffix is appended.
    const int32_t hundredths = TwipsToUnits(twips, unit);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    return LocalizeDecimalSeparator(text, decimalSeparator) + std::string(GetUnitSuffix(unit));
}
