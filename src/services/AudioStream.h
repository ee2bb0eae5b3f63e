#pragma once

#include "platform/AudioOutput.h"
#include "services/WaveStream.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Streams one wave into the looping ring of an audio output: the ring holds 8.192 seconds
// of sound (a shorter sound's ring its length and a second more); it is filled whole at
// the start and the part already heard is written anew every 50 ms, until the wave's end
// has been heard. Short sounds fit at once, longer ones stream; what follows the wave's
// end is silence. Runs on the GUI thread only.
class TAudioStream
{
public:
    static constexpr int32_t BufferLengthMs = 8192;
    static constexpr int32_t RefillIntervalMs = std::min(BufferLengthMs / 4, 50);
    // The silence a short sound's ring holds after it.
    static constexpr int32_t ShortSoundTailMs = 1000;
    // The ring of a wave whose rate and frame size ask for more is cut to this.
    static constexpr int32_t MaxRingSize = 32 << 20;

    explicit TAudioStream(std::unique_ptr<TAudioOutput> output);
    ~TAudioStream();
    TAudioStream(const TAudioStream&) = delete;
    TAudioStream& operator=(const TAudioStream&) = delete;

    // A wave image in memory, kept alive by the caller while the stream lives; not copied.
    void LoadFromMemory(std::span<const uint8_t> data);
    // A wave file; false (and no data) when it cannot be opened.
    bool LoadFromFile(const std::string& fileName);

    // The output took the wave's format: the wave can play.
    bool HasBuffer() const { return m_bufferSize > 0; }
    // What the output said to the wave's format; Unsupported also for a wave without data
    // or that is no integer or floating-point sound.
    TAudioOpen OpenResult() const { return m_openResult; }
    // The bytes of sound data; 0 when the source is no wave that can be played.
    int64_t DataSize() const { return m_wave ? m_wave->Size() : 0; }
    const TWaveFormat* Format() const { return m_wave ? &m_wave->Format() : nullptr; }

    void Play();
    void Stop();
    // Goes on from a byte of the sound data (rounded down to a whole frame).
    void Seek(int64_t position);
    bool Playing() const { return m_playing; }

    // Writes anew what the output has played since the last refill, and stops the stream
    // once the wave's end has been heard. The output calls it every RefillIntervalMs.
    void Refill();

    int32_t BufferSize() const { return m_bufferSize; }
    // The bytes heard since the last Play or Seek.
    int64_t TotalPlayed() const { return m_totalPlayed; }
    // How often the output played round the whole ring between two refills, repeating
    // sound that was not yet written anew.
    int32_t Underruns() const { return m_underruns; }

private:
    void Prepare(std::unique_ptr<TWaveStream> wave);
    // Writes count bytes at the write cursor: wave data from the read position, then silence.
    void WriteRing(int64_t count);

    std::unique_ptr<TAudioOutput> m_output;
    int32_t m_writeCursor { 0 };
    int64_t m_lastPlayed { 0 };
    int32_t m_bufferSize { 0 };
    int64_t m_totalPlayed { 0 };
    int64_t m_refillPosition { 0 };
    std::unique_ptr<TWaveStream> m_wave;
    int64_t m_readPosition { 0 };
    bool m_playing { false };
    int32_t m_underruns { 0 };
    TAudioOpen m_openResult { TAudioOpen::Unsupported };
    std::vector<uint8_t> m_chunk;
};
