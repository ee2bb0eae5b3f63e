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

inline void PutQuad(std::vector<uint8_t>& out, uint64_t value)
{
    PutLong(out, static_cast<uint32_t>(value));
    PutLong(out, static_cast<uint32_t>(value >> 32));
}

// How a ZIP64 archive is written: which central-record fields hold the 0xFFFFFFFF
// marker (their values then follow in the ZIP64 extra field), whether the classic end
// record is saturated too, and the offset the locator gives for the ZIP64 end record
// (its true place when negative).
struct TZip64Shape
{
    bool BigUncompressed { true };
    bool BigCompressed { true };
    bool BigOffset { true };
    bool SaturatedEnd { true };
    bool ExtraMissing { false };
    int64_t LocatorTarget { -1 };
};

// An archive as a writer that streams its members writes it: local headers without
// sizes (flag bit 3) but with a ZIP64 extra field, data descriptors after the data, the
// sizes and offsets in the central records' ZIP64 extra fields, and a ZIP64 end record
// with its locator before the classic end record.
inline std::vector<uint8_t> MakeZip64(const std::vector<TZipMember>& members,
                                      const TZip64Shape& shape)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> directory;
    for (const TZipMember& member : members) {
        const std::string packed = member.Deflate ? RawDeflate(member.Data) : member.Data;
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.Data.data()),
                                        static_cast<uInt>(member.Data.size())));
        const uint64_t offset = out.size();
        const uint16_t method = member.Deflate ? 8 : 0;
        PutLong(out, 0x04034B50);
        PutWord(out, 45);
        PutWord(out, 8);
        PutWord(out, method);
        PutLong(out, 0);
        PutLong(out, 0);
        PutLong(out, 0xFFFFFFFFu);
        PutLong(out, 0xFFFFFFFFu);
        PutWord(out, static_cast<uint16_t>(member.Name.size()));
        PutWord(out, 20);
        out.insert(out.end(), member.Name.begin(), member.Name.end());
        PutWord(out, 1);
        PutWord(out, 16);
        PutQuad(out, 0);
        PutQuad(out, 0);
        out.insert(out.end(), packed.begin(), packed.end());
        PutLong(out, 0x08074B50);
        PutLong(out, crc);
        PutQuad(out, packed.size());
        PutQuad(out, member.Data.size());

        std::vector<uint8_t> extra;
        if (shape.BigUncompressed)
            PutQuad(extra, member.Data.size());
        if (shape.BigCompressed)
            PutQuad(extra, packed.size());
        if (shape.BigOffset)
            PutQuad(extra, offset);
        std::vector<uint8_t> extraField;
        if (!extra.empty() && !shape.ExtraMissing) {
            PutWord(extraField, 0x5455); // another field first: a time stamp
            PutWord(extraField, 5);
            extraField.insert(extraField.end(), 5, 0);
            PutWord(extraField, 1);
            PutWord(extraField, static_cast<uint16_t>(extra.size()));
            extraField.insert(extraField.end(), extra.begin(), extra.end());
        }
        PutLong(directory, 0x02014B50);
        PutWord(directory, 45);
        PutWord(directory, 45);
        PutWord(directory, 8);
        PutWord(directory, method);
        PutLong(directory, 0);
        PutLong(directory, crc);
        PutLong(directory,
                shape.BigCompressed ? 0xFFFFFFFFu : static_cast<uint32_t>(packed.size()));
        PutLong(directory,
                shape.BigUncompressed ? 0xFFFFFFFFu : static_cast<uint32_t>(member.Data.size()));
        PutWord(directory, static_cast<uint16_t>(member.Name.size()));
        PutWord(directory, static_cast<uint16_t>(extraField.size()));
        PutWord(directory, 0);
        PutWord(directory, 0);
        PutWord(directory, 0);
        PutLong(directory, 0);
        PutLong(directory, shape.BigOffset ? 0xFFFFFFFFu : static_cast<uint32_t>(offset));
        directory.insert(directory.end(), member.Name.begin(), member.Name.end());
        directory.insert(directory.end(), extraField.begin(), extraField.end());
    }
    const uint64_t directoryOffset = out.size();
    out.insert(out.end(), directory.begin(), directory.end());
    const uint64_t recordOffset = out.size();
    PutLong(out, 0x06064B50);
    PutQuad(out, 44);
    PutWord(out, 45);
    PutWord(out, 45);
    PutLong(out, 0);
    PutLong(out, 0);
    PutQuad(out, members.size());
    PutQuad(out, members.size());
    PutQuad(out, directory.size());
    PutQuad(out, directoryOffset);
    PutLong(out, 0x07064B50);
    PutLong(out, 0);
    PutQuad(out,
            shape.LocatorTarget < 0 ? recordOffset : static_cast<uint64_t>(shape.LocatorTarget));
    PutLong(out, 1);
    PutLong(out, 0x06054B50);
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, shape.SaturatedEnd ? 0xFFFF : static_cast<uint16_t>(members.size()));
    PutWord(out, shape.SaturatedEnd ? 0xFFFF : static_cast<uint16_t>(members.size()));
    PutLong(out, shape.SaturatedEnd ? 0xFFFFFFFFu : static_cast<uint32_t>(directory.size()));
    PutLong(out, shape.SaturatedEnd ? 0xFFFFFFFFu : static_cast<uint32_t>(directoryOffset));
    PutWord(out, 0);
    return out;
}
