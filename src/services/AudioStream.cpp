#include "services/AudioStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Bytes copied into the ring at a time.
constexpr int32_t ChunkSize = 16384;

} // namespace

TAudioStream::TAudioStream(std::unique_ptr<TAudioOutput> output) : m_output(std::move(output)) {}

TAudioStream::~TAudioStream()
{
    Stop();
}

void TAudioStream::LoadFromMemory(std::span<const uint8_t> data)
{
    Prepare(std::make_unique<TWaveStream>(std::make_unique<TMemoryStream>(data)));
}

bool TAudioStream::LoadFromFile(const std::string& fileName)
{
    try {
        Prepare(TWaveStream::OpenFile(fileName));
        return true;
    } catch (const std::runtime_error&) {
        Prepare(std::make_unique<TWaveStream>(std::make_unique<TMemoryStream>()));
        return false;
    }
}

void TAudioStream::Prepare(std::unique_ptr<TWaveStream> wave)
{
    Stop();
    m_wave = std::move(wave);
    m_bufferSize = 0;
    m_writeCursor = 0;
    m_lastPlayed = 0;
    m_totalPlayed = 0;
    m_refillPosition = 0;
    m_readPosition = 0;
    m_underruns = 0;
    m_openResult = TAudioOpen::Unsupported;
    if (!m_output || !m_wave->HasData())
        return;
    const TWaveFormat& format = m_wave->Format();
    // The ring's size follows the frames, not the format's stated byte rate, which a file
    // may give wrongly; whole frames only, so every round starts on a frame.
    const int64_t bytesPerSecond = int64_t { format.BlockAlign } * format.SamplesPerSec;
    // A short sound needs no 8 seconds of ring: its length and a second of silence after
    // it (more than the output reads ahead) keep the start of a keystroke's click cheap.
    const int64_t shortRing = DataSize() + bytesPerSecond * ShortSoundTailMs / 1000;
    int64_t size = std::min({ bytesPerSecond * BufferLengthMs / 1000, shortRing,
                              int64_t { MaxRingSize } });
    size -= size % format.BlockAlign;
    if (size <= 0 || !(format.IsPcm() || format.IsFloat()))
        return;
    const TAudioFormat audio { .Channels = format.Channels,
                               .SampleRate = format.SamplesPerSec,
                               .BitsPerSample = format.BitsPerSample,
                               .BlockAlign = format.BlockAlign,
                               .Float = format.IsFloat() };
    m_openResult = m_output->Open(audio, static_cast<int32_t>(size));
    if (m_openResult == TAudioOpen::Opened)
        m_bufferSize = static_cast<int32_t>(size);
}

void TAudioStream::Play()
{
    if (!HasBuffer() || DataSize() == 0)
        return;
    m_playing = true;
    Seek(0);
}

void TAudioStream::Stop()
{
    if (!m_playing)
        return;
    m_playing = false;
    m_output->Stop();
}

void TAudioStream::Seek(int64_t position)
{
    if (!m_wave || DataSize() == 0)
        return;
    const int64_t blockAlign = m_wave->Format().BlockAlign;
    position = std::clamp<int64_t>(position, 0, DataSize() - 1);
    position -= position % blockAlign;
    m_refillPosition = position;
    if (!m_playing)
        return;
    m_output->Stop();
    m_writeCursor = 0;
    m_lastPlayed = 0;
    m_totalPlayed = 0;
    m_readPosition = position;
    WriteRing(m_bufferSize);
    m_output->Play(RefillIntervalMs, [this] { Refill(); });
}

void TAudioStream::Refill()
{
    if (!m_playing)
        return;
    // A device that gave up plays nothing more: the sound ends rather than tick forever.
    if (m_output->Failed()) {
        Stop();
        return;
    }
    const int64_t played = m_output->Played();
    const int64_t moved = std::max<int64_t>(played - m_lastPlayed, 0);
    m_lastPlayed = std::max(played, m_lastPlayed);
    m_totalPlayed += moved;
    // The ring was written one round ahead of what was heard: more than a round since the
    // last refill means the output played old sound again.
    if (moved > m_bufferSize)
        ++m_underruns;
    if (m_refillPosition < DataSize()) {
        const int64_t free = std::min<int64_t>(moved, m_bufferSize);
        if (free > 0) {
            WriteRing(free);
            m_refillPosition = std::min(m_refillPosition + free, DataSize());
        }
    }
    // The first fill of the ring is not counted: the refill position follows what was
    // heard, and reaches the end when the wave's end has been heard.
    if (m_refillPosition >= DataSize())
        Stop();
}

void TAudioStream::WriteRing(int64_t count)
{
    const uint8_t silence = m_wave->Format().SilenceByte();
    m_chunk.resize(ChunkSize);
    while (count > 0) {
        const auto piece =
            static_cast<int32_t>(std::min<int64_t>({ count, ChunkSize, m_bufferSize - m_writeCursor }));
        int32_t got = 0;
        if (m_readPosition < DataSize()) {
            m_wave->Seek(m_readPosition);
            got = std::max(m_wave->Read(m_chunk.data(), piece), 0);
        }
        std::memset(m_chunk.data() + got, silence, static_cast<size_t>(piece - got));
        m_output->Write(m_writeCursor, std::span<const uint8_t>(m_chunk.data(), static_cast<size_t>(piece)));
        m_readPosition += piece;
        m_writeCursor = (m_writeCursor + piece) % m_bufferSize;
        count -= piece;
    }
}
