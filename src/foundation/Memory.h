#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A growable, owned block of bytes: the common container for binary data that is
// built up piece by piece (paragraph streams, selections, kerning tables, scratch
// buffers). There are no read operations: readers address the bytes through Data()
// and Size(). Multi-byte values are stored little-endian at any byte position.
//
// The capacity is a power of two of at least 128 and never shrinks except to 0:
// setting the size to 0 frees the block, so a cleared buffer starts afresh.
class TMemory
{
public:
    TMemory() = default;
    TMemory(const TMemory&) = delete;
    TMemory& operator=(const TMemory&) = delete;
    virtual ~TMemory();

    uint8_t* Data() { return m_data; }
    const uint8_t* Data() const { return m_data; }
    int32_t Size() const { return m_size; }
    int32_t Capacity() const { return m_capacity; }

    void SetSize(int32_t n);
    void Clear() { SetSize(0); }
    // Takes over a block from std::malloc as the whole content; the buffer frees it later.
    void Attach(void* block, int32_t n);

    void AppendByte(uint8_t b);
    void AppendWord(uint16_t w);
    void AppendInteger(int32_t i);
    void AppendString(std::string_view s);
    void AppendWideString(std::u16string_view s);
    void Append(const void* source, int32_t n);
    void AppendMemory(const TMemory& other);

    // The source must not point into this buffer: growing may move the block.
    void Insert(const void* source, int32_t position, int32_t n);
    void Delete(int32_t position, int32_t n);
    void SetData(const void* source, int32_t n);
    virtual void Assign(const TMemory& other);

    // Throws std::system_error when the file cannot be read; the content is then unchanged.
    void LoadFromFile(const std::string& fileName);
    // Replaces the file atomically; throws std::system_error on failure, leaving it as it was.
    void SaveToFile(const std::string& fileName) const;

private:
    // Grows by n bytes and returns where they start.
    uint8_t* Grow(int32_t n);

    uint8_t* m_data { nullptr };
    int32_t m_size { 0 };
    int32_t m_capacity { 0 };
};
