#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

// A sequence of bytes read and written from a current position, as the picture codecs
// and the document readers and writers take them: in memory or in a file.
class TStream
{
public:
    virtual ~TStream() = default;

    virtual int64_t Size() const = 0;
    virtual int64_t Position() const = 0;
    // Moves to a position, kept within 0..Size.
    virtual void Seek(int64_t position) = 0;
    // Reads up to count bytes; returns how many were read (fewer at the end).
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Writes count bytes at the position; a stream that cannot take them throws
    // std::runtime_error.
    virtual void Write(const void* buffer, int32_t count) = 0;

    // Reads exactly count bytes, or throws EAbort when the stream ends before.
    void ReadExact(void* buffer, int32_t count);
    // Everything from the position to the end.
    std::vector<uint8_t> ReadRest();
    int64_t Remaining() const { return Size() - Position(); }
};

// Bytes in memory: either a growing buffer of its own, or a read-only view of bytes the
// caller keeps alive while the stream lives.
class TMemoryStream : public TStream
{
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::span<const uint8_t> view) : m_view(view), m_readOnly(true) {}

    int64_t Size() const override { return static_cast<int64_t>(Bytes().size()); }
    int64_t Position() const override { return m_position; }
    void Seek(int64_t position) override;
    int32_t Read(void* buffer, int32_t count) override;
    void Write(const void* buffer, int32_t count) override;

    std::span<const uint8_t> Bytes() const
    {
        return m_readOnly ? m_view : std::span<const uint8_t>(m_buffer);
    }
    // The bytes of a stream of its own, for the caller to keep.
    std::vector<uint8_t> TakeBytes();

private:
    std::vector<uint8_t> m_buffer;
    std::span<const uint8_t> m_view;
    bool m_readOnly { false };
    int64_t m_position { 0 };
};

// A file opened for reading, or created (replacing what was there) for writing.
class TFileStream : public TStream
{
public:
    enum class TMode
    {
        Read,
        Create,
    };
    // Throws std::runtime_error when the file cannot be opened.
    TFileStream(const std::string& path, TMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Size() const override;
    int64_t Position() const override;
    void Seek(int64_t position) override;
    int32_t Read(void* buffer, int32_t count) override;
    void Write(const void* buffer, int32_t count) override;
    // Writes what is buffered to the disk; throws std::runtime_error on failure.
    void Flush();

private:
    std::FILE* m_file { nullptr };
};
