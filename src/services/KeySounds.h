#pragma once

#include <cstdint>

// What the keys and typed characters of a document window ask of the sound manager.
// Stand-in until sound schemes are built: no event has a sound of its own
// (the message sounds aside), keystroke sounds are off and playback never blocks.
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

    // The user's scheme has a sound for the event.
    virtual bool HasSound(int32_t /*eventId*/) const { return false; }
    // The "keystroke" sounds are switched on.
    virtual bool KeystrokeSoundsOn() const { return false; }
    // Sounds are mixed (several play at once) instead of one stopping the other.
    virtual bool Mixes() const { return false; }
    virtual void Play(int32_t eventId, TInterrupt interrupt);
    // An auto-repeated key: the event is still playing, so it is not started again.
    virtual void MarkPlaying(int32_t /*eventId*/) {}
    virtual void SetMuted(bool /*muted*/) {}
    // Whether the last asynchronous playback blocked (took 100 ms or more).
    virtual bool LastPlaybackBlocked() const { return false; }
    // The answers to the question the fifth blocked playback asks.
    virtual void DisableKeystrokeSounds() {}
    virtual void DisableAllSounds() {}
};

// The sounds the document windows use; a test may put its own in (nullptr: the default).
TKeySounds& GetKeySounds();
void SetKeySounds(TKeySounds* sounds);
