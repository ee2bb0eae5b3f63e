#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// RIFF/WAVE images built byte by byte, so that a test can make them lie.
namespace wave {

inline std::string Le16(uint32_t v)
{
    return { static_cast<char>(v), static_cast<char>(v >> 8) };
}

inline std::string Le32(uint32_t v)
{
    return { static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
             static_cast<char>(v >> 24) };
}

// One chunk; its size may be given to lie, and an odd body gets its pad byte unless told.
inline std::string Chunk(std::string_view id, std::string_view body, int64_t sizeDelta = 0,
                         bool pad = true)
{
    std::string chunk = std::string(id) + Le32(static_cast<uint32_t>(body.size() + sizeDelta)) +
                        std::string(body);
    if (pad && body.size() % 2 == 1)
        chunk += '\xAA';
    return chunk;
}

// The 16-byte format record of integer PCM (tag 1) or another tag.
inline std::string Format(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1,
                          int32_t blockAlign = -1)
{
    const uint16_t align =
        blockAlign >= 0 ? static_cast<uint16_t>(blockAlign) : static_cast<uint16_t>(channels * bits / 8);
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

inline std::string Riff(std::string_view chunks)
{
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + std::string(chunks);
}

// A plain wave: format, then data.
inline std::string Pcm(uint16_t channels, uint32_t rate, uint16_t bits, std::string_view data)
{
    return Riff(Chunk("fmt ", Format(channels, rate, bits)) + Chunk("data", data));
}

// Sound bytes that never repeat within a few megabytes: any byte out of place shows.
inline std::string Pattern(size_t size, uint32_t seed = 1)
{
    std::string bytes(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return bytes;
}

inline std::vector<uint8_t> Bytes(std::string_view s)
{
    return { s.begin(), s.end() };
}

} // namespace wave
