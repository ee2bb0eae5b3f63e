#pragma once

#include "services/SoundEvents.h"
#include "services/SoundSettings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TAudioStream;
class TSoundScheme;

// Decides whether and what an event sounds: nothing while sounds are muted or the event is
// switched off; else the user's own wave file for it, else the scheme's sample, else for
// the four message types the desktop's message sound. Sounds stream into audio outputs,
// several at once; what a stream cannot play goes to the sound player. One lives while
// the program runs (SetSoundManager); everything happens on the GUI thread.
class TSoundManager
{
public:
    // More sounds than this at once drop every event but the exempt ones.
    static constexpr int32_t MaxPlayingSounds = 6;

    TSoundManager();
    ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // The user's choices; a dialog that changes them calls LoadScheme afterwards.
    TSoundSettings Settings;
    // Set by a caller: the next sound on the player does not cut off the one it plays.
    bool KeepLastSound { false };
    // Set when the last sound handed to the player took 100 ms or more; callers read and
    // clear it.
    bool SlowPlay { false };
    // An event that is not started again while a sound of it still plays; cleared by
    // every sound started.
    int32_t CurrentSoundId { 0 };

    void PlayEvent(int32_t eventId);
    // Whether the event has a sound of the user's or of the scheme (loaded first when it
    // is not); muting does not matter.
    bool HasSound(int32_t eventId);
    bool KeystrokeSoundsEnabled() const { return !Settings.IsDisabled(se::Keystroke); }
    // The counter MuteSounds raises: callers pair them around work that must stay silent.
    static void Mute();
    static void Unmute();

    // Plays a wave file (fileName given) or a wave image in memory (kept alive by the
    // caller, not copied); true when it started or still plays.
    bool PlaySample(const std::string& fileName, std::span<const uint8_t> data, int32_t eventId);

    // Loads the scheme the settings name; one that cannot be read asks whether to keep it
    // for a later attempt (No forgets it) and leaves an empty scheme.
    void LoadScheme();
    // Frees the scheme, and the sounds that play from its memory.
    void UnloadScheme();
    bool SchemeLoaded() const { return m_schemeLoaded; }
    const TSoundScheme* Scheme() const { return m_scheme.get(); }
    TSoundScheme* Scheme() { return m_scheme.get(); }

    // Streams still play into audio outputs, so sounds mix; false once the outputs
    // failed for want of a device, and the player plays every sound.
    bool Streaming() const { return m_streaming; }
    // The sounds still streaming.
    int32_t PlayingCount() const;

private:
    struct TPlayingSound
    {
        std::unique_ptr<TAudioStream> Stream;
        int32_t EventId { 0 };
    };

    bool StreamSample(const std::string& fileName, std::span<const uint8_t> data, int32_t eventId,
                      bool& handled);
    bool PlayOnPlayer(const std::string& fileName, std::span<const uint8_t> data);
    void StopSounds();

    std::vector<TPlayingSound> m_playing;
    std::unique_ptr<TSoundScheme> m_scheme;
    bool m_schemeLoaded { false };
    bool m_streaming { true };
    // The scheme's waves written out for the player, by their memory.
    std::map<const uint8_t*, std::string> m_sampleFiles;
};

// The program's sound manager; null before start-up made it and after shut-down.
TSoundManager* GetSoundManager();
void SetSoundManager(TSoundManager* manager);

// Whether a key auto-repeats in the active document's window (at least two key-downs
// since the last key-up); the document windows install the question at start-up.
void SetKeyRepeatQuery(std::function<bool()> query);

// Plays the sound of a sound event through the sound manager; nothing while sounds are
// muted, and without a manager only the message events' desktop sounds. AutoSave, and Delete, Copy, Paste and the break key while a
// key auto-repeats, do not restart their sound while it still plays.
void PlayEventSound(int32_t eventId);

// Whether the user switched the event off in the sound settings.
bool IsSoundEventDisabled(int32_t eventId);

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
