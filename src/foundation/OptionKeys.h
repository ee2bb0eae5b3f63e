#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class TSettingsStorage;
struct TOptions;
class TOptionsHolder;

// Loaders and savers of the option sections, one pair per section. The options holder
// calls them in its fixed orders; each opens its own section.

// An on/off option that older settings kept as a value of its own.
struct TLegacyFlag
{
    uint32_t Bit { 0 };
    const char* Key { nullptr };
    bool Default { false };
};

// Reads the section's "Flags". Settings without it start from startValue and take
// each bit from its legacy value.
uint32_t ReadFlagWord(const TSettingsStorage& store, uint32_t startValue,
                      std::span<const TLegacyFlag> legacy);

void LoadInternalSection(TSettingsStorage& store, TOptions& options);
void SaveInternalSection(TSettingsStorage& store, const TOptions& options);

void LoadGeneralSection(TSettingsStorage& store, TOptions& options);
void SaveGeneralSection(TSettingsStorage& store, const TOptions& options);

void LoadLoadSaveSection(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder);
void SaveLoadSaveSection(TSettingsStorage& store, const TOptions& options,
                         const TOptionsHolder& holder);
