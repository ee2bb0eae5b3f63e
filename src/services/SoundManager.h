#pragma once

#include <cstdint>

// Plays the sound of a sound event of the user's sound scheme through the sound
// manager; nothing while sounds are muted.
// Stand-in until sound schemes are built: only the message events sound (desktop sounds).
void PlayEventSound(int32_t eventId);

// Whether the user switched the event off in the sound settings.
// Stand-in until the sound settings are built: no event is switched off.
inline bool IsSoundEventDisabled(int32_t /*eventId*/)
{
    return false;
}

// Silences every event sound until the matching UnmuteSounds; mutes nest, so that work
// muted inside muted work does not make the outer work sound.
void MuteSounds();
void UnmuteSounds();
bool SoundsMuted();

// Every event sound is silent while one lives.
class TMutedSounds
{
public:
    TMutedSounds() { MuteSounds(); }
    ~TMutedSounds() { UnmuteSounds(); }
    TMutedSounds(const TMutedSounds&) = delete;
    TMutedSounds& operator=(const TMutedSounds&) = delete;
};
