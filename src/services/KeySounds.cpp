/*
 * Implements the document windows' sound requests on top of the global sound manager, the mute
 * counter and the settings' disabled-event list. With no sound manager set, the queries answer
 * false and the disabling calls do nothing. Play still goes to PlayEventSound, which then falls
 * back to the desktop's message sounds. A test may swap in its own object through SetKeySounds.
 */
#include "services/KeySounds.h"

#include "foundation/IndexedTexts.h"
#include "foundation/Resources.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <vector>

namespace {

TKeySounds g_defaultSounds;
TKeySounds* g_sounds = nullptr;

void Disable(TSoundManager& manager, int32_t eventId)
{
    std::vector<int32_t>& disabled = manager.Settings.DisabledEvents;
    // Adding only absent ids keeps the disabled list free of duplicates, however often the same
    // event is disabled.
    if (std::find(disabled.begin(), disabled.end(), eventId) == disabled.end())
        disabled.push_back(eventId);
}

} // namespace

bool TKeySounds::HasSound(int32_t eventId) const
{
    TSoundManager* manager = GetSoundManager();
    return manager && manager->HasSound(eventId);
}

bool TKeySounds::KeystrokeSoundsOn() const
{
    const TSoundManager* manager = GetSoundManager();
    return manager && manager->KeystrokeSoundsEnabled();
}

bool TKeySounds::Mixes() const
{
    const TSoundManager* manager = GetSoundManager();
    return manager && manager->Streaming();
}

void TKeySounds::Play(int32_t eventId, TInterrupt interrupt)
{
    if (TSoundManager* manager = GetSoundManager())
        manager->KeepLastSound = interrupt == TInterrupt::No;
    PlayEventSound(eventId);
}

void TKeySounds::MarkPlaying(int32_t eventId)
{
    TSoundManager* manager = GetSoundManager();
    if (!manager)
        return;
    // Marking the id lets StreamSample leave an instance of this event that is still playing,
    // rather than start it again.
    manager->CurrentSoundId = eventId;
    manager->KeepLastSound = true;
    PlayEventSound(eventId);
}

void TKeySounds::SetMuted(bool muted)
{
    if (muted)
        MuteSounds();
    else
        UnmuteSounds();
}

bool TKeySounds::LastPlaybackBlocked() const
{
    TSoundManager* manager = GetSoundManager();
    // Although the method is const, it clears SlowPlay through the manager pointer, so a second
    // call returns false until another slow playback.
    if (!manager || !manager->SlowPlay)
        return false;
    manager->SlowPlay = false;
    return true;
}

void TKeySounds::DisableKeystrokeSounds()
{
    if (TSoundManager* manager = GetSoundManager()) {
        Disable(*manager, se::Keystroke);
        Disable(*manager, se::Delete);
    }
}

void TKeySounds::DisableAllSounds()
{
    TSoundManager* manager = GetSoundManager();
    if (!manager)
        return;
    // Without the event-name table nothing is disabled. Otherwise every id the table lists is
    // added.
    const auto table = LoadResourceData("EVENTNAMES", "EVENTNAMES");
    if (!table)
        return;
    std::vector<TIndexedText> events;
    LoadIndexedTexts(*table, events);
    for (const TIndexedText& event : events)
        Disable(*manager, event.Id);
}

TKeySounds& GetKeySounds()
{
    // A null replacement falls back to the default object built at start-up.
    return g_sounds ? *g_sounds : g_defaultSounds;
}

void SetKeySounds(TKeySounds* sounds)
{
    g_sounds = sounds;
}
