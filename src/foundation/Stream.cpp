/*
 * Implements both streams on top of TStream's helpers, which use only the virtual Size, Position
 * and Read and so behave the same for either kind. TMemoryStream reads from Bytes(), which is its
 * own vector or the caller's view, and writes only into its own vector. TFileStream wraps a stdio
 * FILE that the constructor opens and the destructor closes.
 */
#include "foundation/Stream.h"

#include "foundation/Abort.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

void TStream::ReadExact(void* buffer, int32_t count)
{
    // A negative count throws at once; a short read means the stream ended before count bytes
    // arrived.
    if (count < 0 || Read(buffer, count) != count)
        throw EAbort();
}

std::vector<uint8_t> TStream::ReadRest()
{
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(Remaining(), 0)));
    size_t done = 0;
    while (done < bytes.size()) {
        // Each chunk is at most 2^30 bytes so that it fits Read's int32_t count. A short or failed
        // read ends the loop, and the resize keeps only the bytes that arrived.
        const auto chunk = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, 1 << 30));
        const int32_t read = Read(bytes.data() + done, chunk);
        if (read <= 0)
            break;
        done += static_cast<size_t>(read);
    }
    bytes.resize(done);
    return bytes;
}

void TMemoryStream::Seek(int64_t position)
{
    m_position = std::clamp<int64_t>(position, 0, Size());
}

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    // Example: with size 10, position 8 and count 5, n is 2. At the end n is 0 and nothing is
    // copied.
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, Size() - m_position));
    if (n <= 0)
        return 0;
    std::memcpy(buffer, Bytes().data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

void TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (m_readOnly)
        throw std::runtime_error("the stream is read-only");
    if (count <= 0)
        return;
    const auto end = static_cast<size_t>(m_position) + static_cast<size_t>(count);
    // Writing past the end grows the buffer to fit: position 8, size 10 and count 5 resize it to
    // 13.
    if (end > m_buffer.size())
        m_buffer.resize(end);
    std::memcpy(m_buffer.data() + m_position, buffer, static_cast<size_t>(count));
    m_position = static_cast<int64_t>(end);
}

std::vector<uint8_t> TMemoryStream::TakeBytes()
{
    if (m_readOnly)
        return { m_view.begin(), m_view.end() };
    // The position goes back to 0 because the buffer has been moved out to the caller.
    m_position = 0;
    return std::move(m_buffer);
}

TFileStream::TFileStream(const std::string& path, TMode mode)
    : m_file(std::fopen(path.c_str(), mode == TMode::Read ? "rb" : "wb"))
{
    if (!m_file)
        throw std::runtime_error("cannot open " + path);
}

TFileStream::~TFileStream()
{
    std::fclose(m_file);
}

int64_t TFileStream::Size() const
{
    // The size is found by seeking to the end and back to the saved position. Seek clamps to Size,
    // so it does this on every call.
    const int64_t here = Position();
    std::fseek(m_file, 0, SEEK_END);
    const int64_t size = std::ftell(m_file);
    std::fseek(m_file, static_cast<long>(here), SEEK_SET);
    return size;
}

int64_t TFileStream::Position() const
{
    return std::ftell(m_file);
}

void TFileStream::Seek(int64_t position)
{
    std::fseek(m_file, static_cast<long>(std::clamp<int64_t>(position, 0, Size())), SEEK_SET);
}

int32_t TFileStream::Read(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(count), m_file));
}

void TFileStream::Write(const void* buffer, int32_t count)
{
    if (count > 0 &&
        std::fwrite(buffer, 1, static_cast<size_t>(count), m_file) != static_cast<size_t>(count))
        throw std::runtime_error("cannot write the file");
}

void TFileStream::Flush()
{
    if (std::fflush(m_file) != 0)
        throw std::runtime_error("cannot write the file");
}
