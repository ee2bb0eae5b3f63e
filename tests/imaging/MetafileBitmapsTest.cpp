/*
 * Checks ReadDibLayout against a table of BITMAPINFO headers that Info builds from a few fields.
 * An accepted header must give its info size (header, masks and colour table), row bytes,
 * orientation and height. A rejected header must give no layout. Each accepted header is also fed
 * its bytes ending one short of its info, and must then be rejected.
 */
#include "imaging/MetafileBitmaps.h"

#include "foundation/ByteOrder.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <gtest/gtest.h>

namespace {

using MetafilePlayback::BiBitfields;
using MetafilePlayback::ReadDibLayout;
using MetafilePlayback::TDibLayout;

// The run-length compression value, used only by a case that must be rejected.
constexpr uint32_t BiRle8 = 1;

struct TInfoHeader
{
    uint32_t HeaderSize { 40 };
    int32_t Width { 3 };
    int32_t Height { 2 };
    uint16_t BitCount { 24 };
    uint32_t Compression { 0 };
    uint32_t ColorsUsed { 0 };
};

// A BITMAPINFO: the header (12 bytes, or 40 and more) and room for whatever masks and
// colour table it may claim.
std::vector<uint8_t> Info(const TInfoHeader& header)
{
    std::vector<uint8_t> info;
    PutLE32(info, header.HeaderSize);
    // A 12-byte core header holds width and height in 16 bits. The longer form holds them in 32
    // bits, then compression, three unused fields, colours used and colours important: 40 bytes in
    // all.
    if (header.HeaderSize == 12) {
        PutLE16(info, static_cast<uint32_t>(header.Width));
        PutLE16(info, static_cast<uint32_t>(header.Height));
        PutLE16(info, 1);
        PutLE16(info, header.BitCount);
    } else {
        PutLE32(info, static_cast<uint32_t>(header.Width));
        PutLE32(info, static_cast<uint32_t>(header.Height));
        PutLE16(info, 1);
        PutLE16(info, header.BitCount);
        PutLE32(info, header.Compression);
        for (int i = 0; i < 3; ++i)
            PutLE32(info, 0);
        PutLE32(info, header.ColorsUsed);
        PutLE32(info, 0);
        // Pads a larger header size with zeros or cuts a smaller one, so a size of 20 ends inside
        // the fields.
        info.resize(header.HeaderSize);
    }
    // Room for three 4-byte masks and 256 four-byte colours, so a header that claims them never
    // runs out of bytes here. The loop's last check shortens the bytes instead.
    info.resize(info.size() + 12 + 4 * 256);
    return info;
}

TEST(MetafileBitmaps, DibLayoutsAreReadAndDamagedOnesRejected)
{
    struct TCase
    {
        const char* Name;
        TInfoHeader Header;
        uint32_t Usage { 0 };
        std::optional<size_t> InfoSize {}; // none: rejected
        uint64_t RowBytes { 0 };
        bool TopDown { false };
    };
    // Colours add 4 bytes each after a 40-byte header (3 colours: 52) and 3 after a core header
    // (12 + 768). Masks add 12 unless the header is 108 bytes. Rows round up to 4 bytes: three
    // 24-bit pixels are 9, so 12; three 4-bit pixels are 12 bits, so 4.
    const TCase cases[] = {
        { "24-bit", {}, 0, 40, 12 },
        { "top-down", { .Height = -2 }, 0, 40, 12, true },
        { "core header, 3-byte colours", { 12, 3, 2, 8 }, 0, 12 + 3 * 256, 4 },
        { "4-bit with a short colour table", { .BitCount = 4, .ColorsUsed = 3 }, 0, 40 + 4 * 3, 4 },
        { "16-bit bit fields", { .BitCount = 16, .Compression = BiBitfields }, 0, 52, 8 },
        { "bit fields after a longer header", { 108, 3, 2, 32, BiBitfields }, 0, 108, 12 },
        { "header of no known size", { .HeaderSize = 20 } },
        { "2 bits a pixel", { .BitCount = 2 } },
        { "run-length encoded", { .BitCount = 8, .Compression = BiRle8 } },
        { "24-bit bit fields", { .Compression = BiBitfields } },
        { "palette-index colours", {}, 1 },
        { "no width", { .Width = 0 } },
        { "most negative height", { .Height = std::numeric_limits<int32_t>::min() } },
        { "too many pixels", { .Width = 1 << 16, .Height = 1 << 16 } },
        { "more than 256 colours", { .BitCount = 8, .ColorsUsed = 257 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> info = Info(c.Header);
        const std::optional<TDibLayout> dib = ReadDibLayout(info, c.Usage);
        ASSERT_EQ(dib.has_value(), c.InfoSize.has_value());
        if (!dib)
            continue;
        EXPECT_EQ(dib->InfoSize, *c.InfoSize);
        EXPECT_EQ(dib->RowBytes, c.RowBytes);
        EXPECT_EQ(dib->TopDown, c.TopDown);
        // Height comes out positive for the top-down header too.
        EXPECT_EQ(dib->Height, 2);
        // The same header in bytes that end before its colour table or masks do.
        EXPECT_FALSE(ReadDibLayout(std::span(info).first(*c.InfoSize - 1), c.Usage));
    }
}

} // namespace
