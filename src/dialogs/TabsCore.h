#pragma once

#include "model/TabManager.h"

#include <cstdint>
#include <string>

// The rules of the "Tabs" and "Tab position" dialogs, on a private working copy of one
// shared tab table. The dialog holds no rule of its own: it shows what these return.

// A selection preset meaning "the first stop".
inline constexpr int32_t SelectFirstTabStop = static_cast<int32_t>(0x80000000u);

// The range the position edits accept, in twips.
inline constexpr int32_t MinTabEditPosition = 15;
inline constexpr int32_t MaxTabEditPosition = 31680;
inline constexpr int32_t MinDefaultTabDistance = 15;
inline constexpr int32_t MaxDefaultTabDistance = 31680;

// The table being edited and the list index of its selected stop (-1 with no stops).
struct TTabsWorkingTable
{
    TTabTable Table;
    int32_t Selected { -1 };
};

// A copy of the shared table (empty for -1 or an index that names none), with the stop
// of the preset selected: SelectFirstTabStop or an index outside the list selects the
// first stop.
TTabsWorkingTable OpenTabsWorkingTable(const TTabManager& tabs, int32_t tableIndex,
                                       int32_t selectPreset);

// What Add answers when the table is full.
std::string TabLimitMessage();
bool TabTableFull(const TTabTable& table);

// Adds a left stop without leader at the position unless one is there already, keeps the
// table sorted and selects the stop at that position. False, and nothing changes, when
// the table is full.
bool AddTabStop(TTabsWorkingTable& working, int32_t position);

// Moves the selected stop to the position, keeping its alignment and leader. A stop
// already at the new position stays and the moved one goes. Selects the stop at the new
// position; nothing happens without a selection.
void ModifyTabStop(TTabsWorkingTable& working, int32_t position);

// Removes the selected stop and selects the first one that is left.
void DeleteTabStop(TTabsWorkingTable& working);

// The radio buttons' choice for the selected stop: the alignment always, the leader only
// when the stop was not a bar stop (a bar stop keeps the leader it stores).
void SetTabStopKind(TTabsWorkingTable& working, int32_t alignment, int32_t leader);

// What the controls show: which groups are enabled and which buttons are checked (-1 for
// none).
struct TTabsControlState
{
    bool StopsEnabled { false };  // the alignment buttons, Modify and Delete
    bool LeaderEnabled { false }; // the leader buttons
    int32_t CheckedAlignment { -1 };
    int32_t CheckedLeader { -1 };
};
TTabsControlState TabsControlState(const TTabsWorkingTable& working);

// The stop a "Tab position" OK makes of an entered position: left, no leader.
uint32_t EnteredTabStop(int32_t position);

// The stored position of a position as entered (below 16 becomes 15).
int32_t StoredTabPosition(int32_t position);

// A list entry: the position in hundredths of the unit with two decimals, then the
// unit's suffix ("2.54 cm").
std::string TabPositionText(int32_t twips, uint8_t unit, char16_t decimalSeparator);
