/*
 * Loads a PNG or JPEG image from a program resource found by name and type, through an in-memory
 * stream, and reports any failure as false.
 */
#include "imaging/PictureResources.h"

#include "foundation/Resources.h"
#include "foundation/Stream.h"
#include "imaging/JpegImage.h"
#include "imaging/PngImage.h"

#include <exception>

namespace {

template <typename TImage>
bool LoadPicture(std::string_view name, std::string_view type, TImage& image)
{
    // A missing resource returns false before any stream is made.
    const auto data = LoadResourceData(name, type);
    if (!data)
        return false;
    TMemoryStream stream(*data);
    try {
        image.LoadFromStream(stream);
    } catch (const std::exception&) { // EAbort for bad data, or no memory for it
        return false;
    }
    return true;
}

} // namespace

bool LoadPngResource(std::string_view name, TPNGImage& image)
{
    return LoadPicture(name, "PNG", image);
}

bool LoadJpegResource(std::string_view name, TJPEGImage& image)
{
    return LoadPicture(name, "JPEG", image);
}
