#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

// Writes sound scheme files: a data-plugin container (a four-byte signature, then elements
// of a 32-bit length, a kind byte, a name length byte, the name and the data) whose
// "SOUND" elements each hold an "EVENT" name and a deflated "WAVE" file image. The program
// only reads schemes; this is for the scheme generator and the tests.
namespace scheme {

inline constexpr uint32_t Signature = 0xAFE54C04;

inline std::string Le32(uint32_t v)
{
    return { static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
             static_cast<char>(v >> 24) };
}

// One element; lengthDelta makes its length lie.
inline std::string Element(std::string_view name, std::string_view data, int64_t lengthDelta = 0)
{
    const auto length = static_cast<uint32_t>(2 + name.size() + data.size() + lengthDelta);
    return Le32(length) + '\x01' + static_cast<char>(name.size()) + std::string(name) +
           std::string(data);
}

inline std::string Deflate(std::string_view bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflate failed");
    packed.resize(size);
    return packed;
}

// A "SOUND" element for the event's scheme name and a wave file image.
inline std::string Sound(std::string_view event, std::string_view wave)
{
    return Element("SOUND", Element("EVENT", event) + Element("WAVE", Deflate(wave)));
}

// A whole scheme file of the given elements.
inline std::string File(std::string_view elements)
{
    return Le32(Signature) + std::string(elements);
}

} // namespace scheme
