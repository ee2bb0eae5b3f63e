#pragma once

#include "foundation/Stream.h"

#include <cstdint>
#include <memory>
#include <string>

// How the samples of a wave are laid out, from its "fmt " chunk.
struct TWaveFormat
{
    static constexpr uint16_t PcmTag = 1;
    static constexpr uint16_t FloatTag = 3;
    static constexpr uint16_t ExtensibleTag = 0xFFFE;

    uint16_t FormatTag { 0 };
    uint16_t Channels { 0 };
    uint32_t SamplesPerSec { 0 };
    uint32_t AvgBytesPerSec { 0 };
    uint16_t BlockAlign { 0 };
    uint16_t BitsPerSample { 0 };
    // The tag an extensible format names as its real one (the start of its sub-format);
    // the plain tag otherwise.
    uint16_t SampleTag { 0 };

    bool IsPcm() const { return SampleTag == PcmTag; }
    bool IsFloat() const { return SampleTag == FloatTag; }
    // What a stretch of silence is made of: unsigned 8-bit samples rest at their middle.
    uint8_t SilenceByte() const { return BitsPerSample == 8 ? 128 : 0; }
};

// The sound data of a RIFF/WAVE image, read as a stream of its own: reads and seeks stay
// inside the "data" chunk. A source that is not a wave, or whose chunks do not hold a
// format and sound data that can be played, gives a stream without data (size 0).
class TWaveStream : public TStream
{
public:
    // "fmt " chunks larger than this are refused: the formats known are far smaller, and a
    // size read from a damaged file must not decide what is allocated or read.
    static constexpr uint32_t MaxFormatSize = 4096;

    // Parses the source, which must outlive the stream.
    explicit TWaveStream(TStream& source);
    // Parses the source and keeps it.
    explicit TWaveStream(std::unique_ptr<TStream> source);
    // A wave file, opened for reading; throws std::runtime_error when it cannot be opened.
    static std::unique_ptr<TWaveStream> OpenFile(const std::string& fileName);

    bool HasData() const { return m_dataSize > 0; }
    const TWaveFormat& Format() const { return m_format; }
    // Where the sound data starts in the source.
    int64_t DataOffset() const { return m_dataOffset; }

    int64_t Size() const override { return m_dataSize; }
    int64_t Position() const override { return m_position; }
    void Seek(int64_t position) override;
    int32_t Read(void* buffer, int32_t count) override;
    // The stream is read-only: throws std::runtime_error.
    void Write(const void* buffer, int32_t count) override;

private:
    void Parse();
    bool ReadFormat(int64_t at, uint32_t size);

    std::unique_ptr<TStream> m_ownedSource;
    TStream& m_source;
    TWaveFormat m_format;
    int64_t m_dataOffset { 0 };
    int64_t m_dataSize { 0 };
    int64_t m_position { 0 };
};
