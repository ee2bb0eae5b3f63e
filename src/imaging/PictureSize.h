#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The pixel size of a picture as its file's header states it: read without decoding a
// pixel, so that opening a document costs nothing for its pictures, whatever they claim.
struct TPictureSize
{
    int32_t Width { 0 };
    int32_t Height { 0 };

    int64_t Pixels() const { return int64_t { Width } * Height; }
    bool operator==(const TPictureSize&) const = default;
};

// The size from the header of a PNG, JPEG, GIF, BMP, TIFF, PCX or Targa file (found by
// its signature; Targa, which has none, is tried last); nothing when the bytes are none
// of these or the header is cut short or states a size of nothing.
std::optional<TPictureSize> ReadPictureSize(std::span<const uint8_t> bytes);

// The most pixels one picture is decoded with: a picture covering the largest page
// (22 x 22 inches) at 300 dots per inch, 6600 x 6600 pixels, 125 MB at 24 bits. A larger
// picture is decoded at a reduced size or shown as its placeholder, never at its full size.
inline constexpr int64_t MaxDecodedPicturePixels = int64_t { 6600 } * 6600;

// How many PNG and JPEG pictures the codecs have begun to decode since start-up: what
// merely opening or reading a document costs in decoding shows here.
int64_t PicturesDecoded();
void CountPictureDecode();
