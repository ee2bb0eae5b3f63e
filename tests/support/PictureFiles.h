#pragma once

#include "foundation/Stream.h"
#include "imaging/BmpFile.h"
#include "imaging/PngImage.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <zlib.h>

// Small pictures that tests make on the spot instead of keeping files.

// A 24-bit bitmap whose pixel (x, y) has the colour (0x00RRGGBB) the function gives.
inline TBitmap MakeTestBitmap(int32_t width, int32_t height,
                              const std::function<uint32_t(int32_t, int32_t)>& color)
{
    TBitmap bitmap;
    bitmap.SetSize(width, height, TPixelFormat::pf24bit);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, color(x, y));
    return bitmap;
}

// The bytes of a PNG file of the bitmap, as the program's encoder writes them.
inline std::vector<uint8_t> PngFileBytes(const TBitmap& bitmap)
{
    TPNGImage png;
    static_cast<TBitmap&>(png) = bitmap;
    TMemoryStream stream;
    png.SaveToStream(stream);
    return stream.TakeBytes();
}

inline void WriteTestPng(const std::string& path, const TBitmap& bitmap)
{
    TPNGImage png;
    static_cast<TBitmap&>(png) = bitmap;
    TFileStream file(path, TFileStream::TMode::Create);
    png.SaveToStream(file);
}

// The bitmap as an RTF picture group of PNG data, shown at the size in twips.
inline std::string RtfPngPicture(const TBitmap& bitmap, int32_t widthTwips, int32_t heightTwips)
{
    std::string hex;
    for (uint8_t b : PngFileBytes(bitmap)) {
        hex += "0123456789abcdef"[b >> 4];
        hex += "0123456789abcdef"[b & 15];
    }
    return "{\\pict\\pngblip\\picwgoal" + std::to_string(widthTwips) + "\\pichgoal" +
           std::to_string(heightTwips) + " " + hex + "}";
}

inline void WriteTestBmp(const std::string& path, const TBitmap& bitmap)
{
    TFileStream file(path, TFileStream::TMode::Create);
    SaveBmpToStream(bitmap, file);
}

// A PNG file that claims a size: its signature, its header and two bytes of data that
// never decode to any picture. Nothing about it depends on the size it claims.
inline std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R' };
    for (const uint32_t side : { width, height })
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(side >> shift));
    bytes.insert(bytes.end(), { 8, 2, 0, 0, 0,   0x12, 0x34, 0x56, 0x78, // 8-bit RGB; any CRC
                                0, 0, 0, 2, 'I', 'D',  'A',  'T',  0x78, 0x9C, 0, 0, 0, 0 });
    return bytes;
}

// The zlib data of one PNG row (its filter byte first) repeated count times, packed row
// by row so that a picture of any size costs no more than one row to make.
inline std::vector<uint8_t> DeflateRepeatedRow(const std::vector<uint8_t>& row, uint32_t count)
{
    std::vector<uint8_t> packed(1 << 20);
    z_stream z {};
    if (deflateInit(&z, 9) != Z_OK)
        return {};
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    bool ended = false;
    for (uint32_t y = 0; y < count; ++y) {
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = static_cast<uInt>(row.size());
        const bool last = y + 1 == count;
        const int result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        ended = result == Z_STREAM_END;
        if (result != (last ? Z_STREAM_END : Z_OK))
            break;
    }
    packed.resize(ended ? packed.size() - z.avail_out : 0);
    deflateEnd(&z);
    return packed;
}
