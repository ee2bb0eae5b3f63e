#pragma once

#include <cstdint>

// What the keys and typed characters of a document window ask of the sound manager. The
// default answers through the program's sound manager (none: no sounds); a test may put
// its own in.
class TKeySounds
{
public:
    // Whether a new sound stops the one still playing.
    enum class TInterrupt
    {
        No,
        Yes,
    };

    virtual ~TKeySounds() = default;

    // The user's scheme or own files have a sound for the event.
    virtual bool HasSound(int32_t eventId) const;
    // The "keystroke" sounds are switched on.
    virtual bool KeystrokeSoundsOn() const;
    // Sounds are mixed (several play at once) instead of one stopping the other.
    virtual bool Mixes() const;
    virtual void Play(int32_t eventId, TInterrupt interrupt);
    // An auto-repeated key: its sound is not started again while it still plays.
    virtual void MarkPlaying(int32_t eventId);
    virtual void SetMuted(bool muted);
    // Whether the last playback on the player blocked (took 100 ms or more); asking
    // forgets it.
    virtual bool LastPlaybackBlocked() const;
    // The answers to the question the fifth blocked playback asks: keystrokes and
    // deletion fall silent, or every event the user can choose a sound for.
    virtual void DisableKeystrokeSounds();
    virtual void DisableAllSounds();
};

// The sounds the document windows use; a test may put its own in (nullptr: the default).
TKeySounds& GetKeySounds();
void SetKeySounds(TKeySounds* sounds);
