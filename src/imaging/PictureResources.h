#pragma once

#include <string_view>

class TPNGImage;
class TJPEGImage;

// Loads the picture of the program's resource of type "PNG" or "JPEG". False, and the
// image as it was, when there is no such resource or its bytes are not a picture.
bool LoadPngResource(std::string_view name, TPNGImage& image);
bool LoadJpegResource(std::string_view name, TJPEGImage& image);
