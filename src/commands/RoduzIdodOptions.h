#pragma once

#include <cstdint>

// The Roduz Idod options that the Roduz Idod dialog shows beside its word list. Each change
// takes effect at once; the Roduz Idod command puts the old values back when the dialog is
// cancelled.

// Which of the dialog's other controls may be used.
struct TRoduzIdodControlStates
{
    bool Collect { false };
    bool ExcludeEncrypted { false };
    bool SuggestionLength { false };
};
TRoduzIdodControlStates RoduzIdodControlStates(bool enabled, bool collecting);

// Switches word completion on or off. Switching it on while spelling is not checked as the
// user types first asks to switch that on too; without it word completion stays off. Returns
// whether word completion is on afterwards.
bool SetRoduzIdodEnabled(bool on);
void SetRoduzIdodCollecting(bool on);
void SetRoduzIdodExcludeEncrypted(bool on);
void SetRoduzIdodSuggestionLength(int32_t length);

// The bounds of the extra length of a suggestion over the typed word.
inline constexpr int32_t MinRoduzIdodSuggestionLength = 1;
inline constexpr int32_t MaxRoduzIdodSuggestionLength = 20;
