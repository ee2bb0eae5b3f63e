#include "services/WaveStream.h"

#include "foundation/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr uint32_t ChunkId(const char (&id)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(id[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(id[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(id[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(id[3])) << 24;
}

constexpr uint32_t RiffId = ChunkId("RIFF");
constexpr uint32_t WaveId = ChunkId("WAVE");
constexpr uint32_t FormatId = ChunkId("fmt ");
constexpr uint32_t DataId = ChunkId("data");

// The fixed part of a format record, and the extensible record up to its sub-format.
constexpr uint32_t PlainFormatSize = 16;
constexpr uint32_t ExtensibleFormatSize = 26;

bool ReadAt(TStream& stream, int64_t at, void* buffer, int32_t count)
{
    stream.Seek(at);
    return stream.Position() == at && stream.Read(buffer, count) == count;
}

} // namespace

TWaveStream::TWaveStream(TStream& source) : m_source(source)
{
    Parse();
}

TWaveStream::TWaveStream(std::unique_ptr<TStream> source)
    : m_ownedSource(std::move(source)), m_source(*m_ownedSource)
{
    Parse();
}

std::unique_ptr<TWaveStream> TWaveStream::OpenFile(const std::string& fileName)
{
    return std::make_unique<TWaveStream>(
        std::make_unique<TFileStream>(fileName, TFileStream::TMode::Read));
}

void TWaveStream::Parse()
{
    const int64_t end = m_source.Size();
    uint8_t header[12];
    if (!ReadAt(m_source, 0, header, 12) || GetLE32(header) != RiffId ||
        GetLE32(header + 8) != WaveId)
        return;
    // The RIFF size is not trusted: writers that stream leave it 0 or at its maximum.
    bool haveFormat = false;
    bool haveData = false;
    int64_t pos = 12;
    while (pos + 8 <= end) {
        uint8_t chunk[8];
        if (!ReadAt(m_source, pos, chunk, 8))
            break;
        const uint32_t id = GetLE32(chunk);
        const uint32_t size = GetLE32(chunk + 4);
        if (id == 0)
            break;
        const int64_t body = pos + 8;
        const int64_t available = end - body;
        if (id == FormatId) {
            // A format cut off by the file's end is as unusable as one too short.
            if (!ReadFormat(body, size) || size > available) {
                m_dataOffset = 0;
                m_dataSize = 0;
                return;
            }
            haveFormat = true;
        } else if (id == DataId && !haveData) {
            // A size beyond the file is cut to what the file holds.
            m_dataOffset = body;
            m_dataSize = std::min<int64_t>(size, available);
            haveData = true;
        }
        // Chunks of odd size are followed by a pad byte that their size does not count.
        pos = body + int64_t { size } + (size & 1);
    }
    const bool playable = haveFormat && haveData && m_format.BlockAlign > 0 &&
                          m_format.Channels > 0 && m_format.SamplesPerSec > 0 &&
                          m_format.BitsPerSample > 0;
    // Only whole sample frames are data: a frame cut off by the file's end is dropped.
    m_dataSize = playable ? m_dataSize - m_dataSize % m_format.BlockAlign : 0;
    if (m_dataSize == 0)
        m_dataOffset = 0;
}

bool TWaveStream::ReadFormat(int64_t at, uint32_t size)
{
    m_format = {};
    if (size < PlainFormatSize || size > MaxFormatSize)
        return false;
    uint8_t record[ExtensibleFormatSize] = {};
    const auto count = static_cast<int32_t>(std::min(size, ExtensibleFormatSize));
    if (!ReadAt(m_source, at, record, count))
        return false;
    m_format.FormatTag = GetLE16(record);
    m_format.Channels = GetLE16(record + 2);
    m_format.SamplesPerSec = GetLE32(record + 4);
    m_format.AvgBytesPerSec = GetLE32(record + 8);
    m_format.BlockAlign = GetLE16(record + 12);
    m_format.BitsPerSample = GetLE16(record + 14);
    m_format.SampleTag = m_format.FormatTag;
    // An extensible format names its real one at the start of the sub-format's GUID;
    // one too short to hold it names none.
    if (m_format.FormatTag == TWaveFormat::ExtensibleTag)
        m_format.SampleTag = size >= ExtensibleFormatSize ? GetLE16(record + 24) : 0;
    return true;
}

void TWaveStream::Seek(int64_t position)
{
    m_position = std::clamp<int64_t>(position, 0, m_dataSize);
}

int32_t TWaveStream::Read(void* buffer, int32_t count)
{
    const int64_t wanted = std::min<int64_t>(std::max(count, 0), m_dataSize - m_position);
    if (wanted <= 0)
        return 0;
    m_source.Seek(m_dataOffset + m_position);
    const int32_t got = m_source.Read(buffer, static_cast<int32_t>(wanted));
    if (got <= 0)
        return 0;
    m_position += got;
    return got;
}

void TWaveStream::Write(const void*, int32_t)
{
    throw std::runtime_error("a wave stream is read-only");
}
