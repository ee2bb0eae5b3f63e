#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

// The layout of the sample bytes an output plays.
struct TAudioFormat
{
    uint16_t Channels { 0 };
    uint32_t SampleRate { 0 };
    uint16_t BitsPerSample { 0 };
    // Bytes of one frame (one sample of every channel).
    uint16_t BlockAlign { 0 };
    // IEEE floating-point samples instead of integers.
    bool Float { false };
};

// What became of opening an output.
enum class TAudioOpen
{
    Opened,
    // The device cannot play bytes of this format; another way may.
    Unsupported,
    // There is no device to play on (no sound server, no application).
    NoDevice,
};

// One sound's way to the speakers: a ring of bytes that the output plays from its start
// round and round, while its owner writes the part already played anew. Everything runs
// on the GUI thread: the output calls its owner's tick there while it plays.
class TAudioOutput
{
public:
    virtual ~TAudioOutput() = default;

    // Makes the ring for bytes of the format. Unless it opened, the output is only to be
    // destroyed.
    virtual TAudioOpen Open(const TAudioFormat& format, int32_t ringSize) = 0;
    // Copies bytes into the ring at the offset; the range lies inside the ring.
    virtual void Write(int32_t offset, std::span<const uint8_t> bytes) = 0;
    // Plays the ring from its start, calling tick every intervalMs milliseconds until Stop.
    // Tick may call Stop.
    virtual void Play(int32_t intervalMs, std::function<void()> tick) = 0;
    virtual void Stop() = 0;
    // The bytes heard since Play, every round of the ring counted.
    virtual int64_t Played() const = 0;
    // The device gave up while playing (the sound server went away): nothing more will be
    // heard, and the owner is to stop.
    virtual bool Failed() const { return false; }
};

using TAudioOutputFactory = std::function<std::unique_ptr<TAudioOutput>()>;

// A new output: from the factory set by SetAudioOutputFactory, else the system's (Qt
// Multimedia, which cannot open without a GUI application or a sound device).
std::unique_ptr<TAudioOutput> CreateAudioOutput();
// Replaces the system's outputs (tests, benchmarks); an empty factory brings it back.
void SetAudioOutputFactory(TAudioOutputFactory factory);
