#pragma once

#include <array>
#include <cstdint>
#include <string>

class TDoc;
class TDocObject;
class TDocPicture;

// Flags of TDoc::LoadPictureFile and TDoc::InsertPictureFile.
enum : int32_t
{
    plQuiet = 0x01, // no error message
    // A PNG file is taken without decoding, and a decoded JPEG is not kept in memory.
    plFast = 0x02,
};

// Picture format indexes (as PictureTypeOfFile gives them); the two "unknown" values
// make LoadPictureFile look at the file's signature first.
enum : int32_t
{
    pfBmp = 0,
    pfEmf = 1,
    pfWmf = 2,
    pfJpeg = 3,
    pfGif = 4,
    pfPng = 5,
    pfTiff = 6,
    pfPcd = 7,
    pfPcx = 8,
    pfTga = 9,
    pfUnknown = 10,
    pfUnknownToo = 11,
    pfLastFormat = pfTga,
};

// The picture format of a file by its extension (lower-cased): 0 bmp, 1 emf, 2 wmf,
// 3 jpg/jpeg, 4 gif, 5 png, 6 tif/tiff, 7 pcd, 8 pcx, 9 tga; 255 not a picture.
uint8_t PictureTypeOfFile(const std::string& fileName);

// The file a picture is decoded from.
struct TPictureSource
{
    std::string Path;
    std::array<uint8_t, 24> Header {}; // the file's first bytes
    int32_t HeaderLength { 0 };
    TDoc* Doc { nullptr };
    int32_t Flags { 0 };
};

// Decodes the file into the picture as the format, or, when that fails, as each other
// format in turn. The picture's holder gets its file and kind, and the picture its size
// in twips.
bool DecodePicture(TDocPicture& picture, int32_t formatIndex, const TPictureSource& source);
// Decodes the file as the one format; false when it is not a picture of that format.
bool DecodePictureAs(TDocPicture& picture, int32_t formatIndex, const TPictureSource& source);

// Both scales of the picture become the largest percentage (at most 100) at which it
// fits into the room (twips): a picture never grows.
void FitPictureToRoom(TDoc& doc, TDocObject& picture, int32_t roomWidth, int32_t roomHeight);
