// Feeds arbitrary bytes to the wave reader, and what it accepts to the streaming player
// over an output that only counts: the data must lie inside the input and read back as
// the input's bytes, and streaming it must stay inside the ring and end.
#include "FuzzCheck.h"
#include "services/AudioStream.h"
#include "services/WaveStream.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace {

// Plays a fixed stretch of bytes between ticks, as a steady device does.
class TCountingOutput final : public TAudioOutput
{
public:
    TAudioOpen Open(const TAudioFormat& format, int32_t ringSize) override
    {
        Check(ringSize > 0 && ringSize % format.BlockAlign == 0);
        m_ringSize = ringSize;
        m_step = std::max<int64_t>(format.BlockAlign, int64_t { format.BlockAlign } * format.SampleRate / 20);
        return TAudioOpen::Opened;
    }
    void Write(int32_t offset, std::span<const uint8_t> bytes) override
    {
        Check(offset >= 0 && static_cast<int64_t>(offset) + static_cast<int64_t>(bytes.size()) <= m_ringSize);
    }
    void Play(int32_t, std::function<void()>) override { m_played = 0; }
    void Stop() override {}
    int64_t Played() const override { return m_played; }
    void Step() { m_played += m_step; }

private:
    int64_t m_ringSize { 0 };
    int64_t m_step { 0 };
    int64_t m_played { 0 };
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    TMemoryStream source(bytes);
    TWaveStream wave(source);
    Check(wave.Size() >= 0);
    if (wave.HasData()) {
        Check(wave.DataOffset() >= 12 && wave.DataOffset() + wave.Size() <= static_cast<int64_t>(size));
        Check(wave.Format().BlockAlign > 0 && wave.Size() % wave.Format().BlockAlign == 0);
        std::vector<uint8_t> read(static_cast<size_t>(wave.Size()) + 16);
        Check(wave.Read(read.data(), static_cast<int32_t>(read.size())) == wave.Size());
        Check(std::memcmp(read.data(), data + wave.DataOffset(), static_cast<size_t>(wave.Size())) == 0);
    }

    auto output = std::make_unique<TCountingOutput>();
    TCountingOutput& device = *output;
    TAudioStream stream(std::move(output));
    stream.LoadFromMemory(bytes);
    Check(stream.DataSize() == wave.Size());
    // Rings of many megabytes are written whole on every start: too slow to fuzz.
    if (!stream.HasBuffer() || stream.BufferSize() > (1 << 20))
        return 0;
    stream.Play();
    Check(stream.Playing());
    // Every tick hears at least a frame: the stream must stop by the end of its data.
    for (int64_t tick = 0; stream.Playing(); ++tick) {
        Check(tick <= stream.DataSize());
        device.Step();
        stream.Refill();
    }
    return 0;
}
