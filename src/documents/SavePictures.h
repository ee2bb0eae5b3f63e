#pragma once

#include <cstdint>
#include <string>

class TDoc;
class TDocObject;

// The picture file types of the save-picture dialog, in the order of its filters.
enum TPictureFileType : int32_t
{
    pftBitmap = 0,
    pftEnhancedMetafile = 1,
    pftWindowsMetafile = 2,
    pftJpeg = 3,
    pftGif = 4,
    pftPng = 5,
    pftTiff = 6,
};
inline constexpr int32_t PictureFileTypeCount = 7;

// The extension of a picture file type ("bmp", "emf", "wmf", "jpg", "gif", "png", "tif");
// "bmp" for a type out of range.
const char* PictureFileExtension(int32_t type);

// The save-picture dialog's filters, one per type in their order, as a
// "name|masks|name|masks" string.
const char* SavePictureFilter();

// Writes the object's picture into the file as the type: a picture already in that format
// is a copy of its stored file; any other is converted (a metafile drawn at the object's
// pixel size). A failure is reported; returns whether the file was written.
bool SavePictureToFile(TDoc& doc, TDocObject& picture, const std::string& fileName, int32_t type);

// The picture name template filled in: its last two "%s" take the index (left-padded with
// "0" to digits) and the extension; everything else is taken literally, "%" included. A
// template without them gets the number and "." + extension appended.
std::string FormatPictureName(const std::string& pattern, int32_t index, int32_t digits,
                              const std::string& extension);
