#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

// Small ZIP archives for tests, written field by field so that a test can damage any
// of them.
struct TZipMember
{
    std::string Name;
    std::string Data;
    bool Deflate { true };
    std::string LocalName {}; // when not empty, the local header names the member so
    // When not empty, the member's deflated bytes as they are stored, Data unused, and
    // the size they inflate to.
    std::string Packed {};
    uint32_t PackedSize { 0 };
};

inline void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutLong(std::vector<uint8_t>& out, uint32_t value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

// The data as a raw deflate stream, closed (Z_FINISH) or, with Z_FULL_FLUSH, left open
// after a part that stands alone, to which more such parts may be appended.
inline std::string RawDeflate(const std::string& data, int flush = Z_FINISH)
{
    z_stream stream {};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, data.size()) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A raw deflate stream of head followed by mebibytes MiB of zeros, without the zeros
// ever being held: each part is deflated and flushed so that it stands alone, one
// deflated mebibyte is repeated as often as needed, and an empty final block closes it.
inline std::string DeflateHeadAndZeros(const std::string& head, uint32_t mebibytes)
{
    std::string out = head.empty() ? std::string() : RawDeflate(head, Z_FULL_FLUSH);
    const std::string zeros = RawDeflate(std::string(1 << 20, '\0'), Z_FULL_FLUSH);
    for (uint32_t i = 0; i < mebibytes; ++i)
        out += zeros;
    return out + std::string("\x03\x00", 2);
}

inline std::vector<uint8_t> MakeZip(const std::vector<TZipMember>& members,
                                    const std::string& comment = {})
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> directory;
    for (const TZipMember& member : members) {
        const bool given = !member.Packed.empty();
        const std::string packed = given            ? member.Packed
                                   : member.Deflate ? RawDeflate(member.Data)
                                                    : member.Data;
        const uint32_t size = given ? member.PackedSize : static_cast<uint32_t>(member.Data.size());
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.Data.data()),
                                        static_cast<uInt>(member.Data.size())));
        const std::string& localName = member.LocalName.empty() ? member.Name : member.LocalName;
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint16_t method = member.Deflate ? 8 : 0;
        PutLong(out, 0x04034B50);
        PutWord(out, 20);
        PutWord(out, member.Deflate ? 2 : 0);
        PutWord(out, method);
        PutLong(out, 0);
        PutLong(out, crc);
        PutLong(out, static_cast<uint32_t>(packed.size()));
        PutLong(out, size);
        PutWord(out, static_cast<uint16_t>(localName.size()));
        PutWord(out, 0);
        out.insert(out.end(), localName.begin(), localName.end());
        out.insert(out.end(), packed.begin(), packed.end());

        PutLong(directory, 0x02014B50);
        PutWord(directory, 20);
        PutWord(directory, 20);
        PutWord(directory, member.Deflate ? 2 : 0);
        PutWord(directory, method);
        PutLong(directory, 0);
        PutLong(directory, crc);
        PutLong(directory, static_cast<uint32_t>(packed.size()));
        PutLong(directory, size);
        PutWord(directory, static_cast<uint16_t>(member.Name.size()));
        PutWord(directory, 0);
        PutWord(directory, 0);
        PutWord(directory, 0);
        PutWord(directory, 0);
        PutLong(directory, 0);
        PutLong(directory, offset);
        directory.insert(directory.end(), member.Name.begin(), member.Name.end());
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    PutLong(out, 0x06054B50);
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, static_cast<uint16_t>(members.size()));
    PutWord(out, static_cast<uint16_t>(members.size()));
    PutLong(out, static_cast<uint32_t>(directory.size()));
    PutLong(out, directoryOffset);
    PutWord(out, static_cast<uint16_t>(comment.size()));
    out.insert(out.end(), comment.begin(), comment.end());
    return out;
}

// The offset of the end record's field at relative offset field (an archive without a
// comment).
inline size_t EndRecordField(const std::vector<uint8_t>& zip, size_t field)
{
    return zip.size() - 22 + field;
}
