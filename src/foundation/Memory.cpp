/*
 * Implements the byte buffer. Every append, insert and copy goes through SetSize, which records
 * the new size and grows the malloc'd block in powers of two. Grow returns the start of the new
 * tail for the writers to fill. Values are written one byte at a time, low byte first, so they
 * land little-endian at any offset with no alignment needed.
 */
#include "foundation/Memory.h"

#include "platform/Files.h"

#include <cstdlib>
#include <cstring>
#include <new>

TMemory::~TMemory()
{
    std::free(m_data);
}

void TMemory::SetSize(int32_t n)
{
    if (n == m_size)
        return;
    const int32_t oldSize = m_size;
    m_size = n;
    if (n == 0) {
        std::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        return;
    }
    // Shrinking keeps the block and drops only the size, so growing again up to the capacity needs
    // no reallocation.
    if (n <= m_capacity)
        return;
    // Doubling from 128: for n = 300 the capacity goes 128, 256, 512, so the block holds 512
    // bytes.
    int64_t capacity = 128;
    while (capacity < n)
        capacity *= 2;
    // Sizes are 32-bit: the largest block is capped at the largest int32 rather than 2 GiB.
    if (capacity > INT32_MAX)
        capacity = INT32_MAX;
    // With no capacity there is no block yet, so malloc is used; realloc keeps the bytes already
    // there.
    void* block = m_capacity ? std::realloc(m_data, capacity) : std::malloc(capacity);
    // The old size is put back before throwing, so a failed grow leaves the buffer with its old
    // block and size.
    if (!block) {
        m_size = oldSize;
        throw std::bad_alloc();
    }
    m_data = static_cast<uint8_t*>(block);
    m_capacity = static_cast<int32_t>(capacity);
}

void TMemory::Attach(void* block, int32_t n)
{
    // Clear frees the current block first, so the old one is released before the new one is taken
    // over.
    Clear();
    m_data = static_cast<uint8_t*>(block);
    m_capacity = n;
    m_size = n;
}

uint8_t* TMemory::Grow(int32_t n)
{
    const int32_t oldSize = m_size;
    // SetSize may move the block, so the returned pointer is taken from m_data after it.
    SetSize(oldSize + n);
    return m_data + oldSize;
}

void TMemory::AppendByte(uint8_t b)
{
    *Grow(1) = b;
}

void TMemory::AppendWord(uint16_t w)
{
    uint8_t* p = Grow(2);
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
}

void TMemory::AppendInteger(int32_t i)
{
    const auto u = static_cast<uint32_t>(i);
    uint8_t* p = Grow(4);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

void TMemory::AppendString(std::string_view s)
{
    Append(s.data(), static_cast<int32_t>(s.size()));
}

void TMemory::AppendWideString(std::u16string_view s)
{
    uint8_t* p = Grow(static_cast<int32_t>(s.size() * 2));
    for (char16_t c : s) {
        *p++ = static_cast<uint8_t>(c);
        *p++ = static_cast<uint8_t>(c >> 8);
    }
}

void TMemory::Append(const void* source, int32_t n)
{
    if (n <= 0)
        return;
    std::memcpy(Grow(n), source, n);
}

void TMemory::AppendMemory(const TMemory& other)
{
    Append(other.m_data, other.m_size);
}

void TMemory::Insert(const void* source, int32_t position, int32_t n)
{
    if (n <= 0)
        return;
    const int32_t oldSize = m_size;
    SetSize(oldSize + n);
    // The bytes from position on shift up by n before the copy fills the gap: size 5, position 2,
    // n 3 moves 3 bytes from offset 2 to offset 5.
    std::memmove(m_data + position + n, m_data + position, oldSize - position);
    std::memcpy(m_data + position, source, n);
}

void TMemory::Delete(int32_t position, int32_t n)
{
    if (n <= 0)
        return;
    // The tail after the deleted run moves down before the size drops, while it still lies inside
    // the block.
    std::memmove(m_data + position, m_data + position + n, m_size - position - n);
    SetSize(m_size - n);
}

void TMemory::SetData(const void* source, int32_t n)
{
    SetSize(n);
    if (n > 0)
        std::memcpy(m_data, source, n);
}

void TMemory::Assign(const TMemory& other)
{
    // Copying onto itself is skipped: source and destination would be the same bytes.
    if (&other != this)
        SetData(other.m_data, other.m_size);
}

void TMemory::LoadFromFile(const std::string& fileName)
{
    // The whole file is read before the buffer changes, so a read that throws leaves the content
    // as it was.
    std::string content = ReadWholeFile(fileName);
    SetData(content.data(), static_cast<int32_t>(content.size()));
}

void TMemory::SaveToFile(const std::string& fileName) const
{
    WriteFileAtomically(fileName, std::string_view(reinterpret_cast<const char*>(m_data), m_size));
}
