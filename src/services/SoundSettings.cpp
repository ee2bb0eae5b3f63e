/*
 * Reads and writes TSoundSettings in three sections below the "Sounds" key. "General Settings"
 * holds the scheme path, "Disabled Events" a "Count" and ids named "0", "1" and so on, and
 * "Overrides" a "Count" with ids under "0"… and files under "Wav0"…. TSoundsKey swaps the store's
 * key prefix for the length of Load or Save and puts the old one back when it goes out of scope,
 * an exception included.
 */
#include "services/SoundSettings.h"

#include "foundation/OptionsHolder.h"
#include "foundation/SettingsStorage.h"
#include "services/SoundEvents.h"

#include <algorithm>
#include <limits>

namespace {

// The upper bound of every integer read, so any non-negative int32_t passes.
constexpr int32_t MaxValue = std::numeric_limits<int32_t>::max();
constexpr char GeneralSection[] = "General Settings";
constexpr char DisabledSection[] = "Disabled Events";
constexpr char OverridesSection[] = "Overrides";

// The store's sections below the "Sounds" key while it lives; the key prefix comes back
// afterwards.
class TSoundsKey
{
public:
    // The prefix is copied before being replaced, so the destructor can bring it back.
    explicit TSoundsKey(TSettingsStorage& store) : m_store(store), m_prefix(store.KeyPrefix)
    {
        store.KeyPrefix = std::string(SettingsKeyPrefix) + "Sounds\\";
    }
    ~TSoundsKey() { m_store.KeyPrefix = m_prefix; }
    TSoundsKey(const TSoundsKey&) = delete;
    TSoundsKey& operator=(const TSoundsKey&) = delete;

private:
    TSettingsStorage& m_store;
    std::string m_prefix;
};

// The count is clamped to MaxCount after reading: a damaged count of 2000000 makes Load read only
// 10000 entries.
int32_t ReadCount(const TSettingsStorage& store)
{
    return std::min(store.ReadInteger("Count", 0, MaxValue, 0), TSoundSettings::MaxCount);
}

} // namespace

bool TSoundSettings::IsDisabled(int32_t eventId) const
{
    return std::find(DisabledEvents.begin(), DisabledEvents.end(), eventId) != DisabledEvents.end();
}

std::string TSoundSettings::GetOverride(int32_t eventId) const
{
    // The double click and the typing range are folded into their shared event before the search,
    // and the first matching override wins.
    if (eventId == se::MouseDoubleClick)
        eventId = se::MouseClick;
    else if (eventId >= se::Keystroke && eventId <= se::LastTypingSound)
        eventId = se::Keystroke;
    const auto found = std::find_if(Overrides.begin(), Overrides.end(),
                                    [eventId](const TSoundOverride& o) { return o.EventId == eventId; });
    return found == Overrides.end() ? std::string() : found->FileName;
}

void TSoundSettings::Load(TSettingsStorage& store)
{
    const TSoundsKey key(store);
    store.OpenSection(GeneralSection);
    SchemePath = store.ReadString("SoundScheme", "");
    DisabledEvents.clear();
    store.OpenSection(DisabledSection);
    const int32_t disabled = ReadCount(store);
    for (int32_t i = 0; i < disabled; ++i) {
        // A missing entry yields the default -1 and is skipped, so a gap in the numbering adds no
        // event.
        const int32_t id = store.ReadInteger(std::to_string(i), 0, MaxValue, -1);
        if (id >= 0)
            DisabledEvents.push_back(id);
    }
    Overrides.clear();
    store.OpenSection(OverridesSection);
    const int32_t overrides = ReadCount(store);
    for (int32_t i = 0; i < overrides; ++i) {
        // Only the file name decides whether the pair is kept.
        TSoundOverride entry { store.ReadInteger(std::to_string(i), 0, MaxValue, -1),
                               store.ReadString("Wav" + std::to_string(i), "") };
        if (!entry.FileName.empty())
            Overrides.push_back(std::move(entry));
    }
}

void TSoundSettings::Save(TSettingsStorage& store) const
{
    const TSoundsKey key(store);
    store.OpenSection(GeneralSection);
    store.WriteString("SoundScheme", SchemePath);
    store.OpenSection(DisabledSection);
    // Each count is written from the vector's size before its entries, under the same names Load
    // reads.
    store.WriteInteger("Count", static_cast<int32_t>(DisabledEvents.size()));
    for (size_t i = 0; i < DisabledEvents.size(); ++i)
        store.WriteInteger(std::to_string(i), DisabledEvents[i]);
    store.OpenSection(OverridesSection);
    store.WriteInteger("Count", static_cast<int32_t>(Overrides.size()));
    for (size_t i = 0; i < Overrides.size(); ++i) {
        store.WriteInteger(std::to_string(i), Overrides[i].EventId);
        store.WriteString("Wav" + std::to_string(i), Overrides[i].FileName);
    }
}
