#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TSettingsStorage;

// The user's own wave file for an event.
struct TSoundOverride
{
    int32_t EventId { 0 };
    std::string FileName;

    bool operator==(const TSoundOverride&) const = default;
};

// The user's sound choices: the scheme, the events switched off and the events that play
// a wave file of the user's own. Kept in the settings below the "Sounds" key.
class TSoundSettings
{
public:
    // The most entries a list reads from the settings: a damaged count must not make the
    // start-up read millions of missing values.
    static constexpr int32_t MaxCount = 10000;

    std::string SchemePath;
    std::vector<int32_t> DisabledEvents;
    std::vector<TSoundOverride> Overrides;

    bool IsDisabled(int32_t eventId) const;
    // The user's file for the event, or empty. The double click takes the click's file and
    // every typing sound (12000 to 12450) the keystroke's.
    std::string GetOverride(int32_t eventId) const;

    // Reads the settings, replacing these; entries without a file are left out.
    void Load(TSettingsStorage& store);
    // Writes them. Entries beyond a shorter list's count are left in the store unread.
    void Save(TSettingsStorage& store) const;

    bool operator==(const TSoundSettings&) const = default;
};
