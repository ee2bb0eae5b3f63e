#pragma once

#include "foundation/Stream.h"
#include "imaging/BmpFile.h"
#include "imaging/PngImage.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <functional>
#include <string>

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

inline void WriteTestPng(const std::string& path, const TBitmap& bitmap)
{
    TPNGImage png;
    static_cast<TBitmap&>(png) = bitmap;
    TFileStream file(path, TFileStream::TMode::Create);
    png.SaveToStream(file);
}

inline void WriteTestBmp(const std::string& path, const TBitmap& bitmap)
{
    TFileStream file(path, TFileStream::TMode::Create);
    SaveBmpToStream(bitmap, file);
}
