#pragma once

#include "commands/CommandManager.h"
#include "foundation/CommandNumbers.h"

#include <cstdint>

struct TMenuNode;

// After the item's Enabled was set from its enabling test: its checked, visible, default
// and computed caption by the rule of its Tag. A Tag without a rule changes nothing.
void ApplyMenuRule(TCommandManager& manager, TMenuNode& item, TMenuKind kind);
