// Feeds arbitrary bytes to the Photo CD reader: once as they are (almost always too short),
// and once as a file of the full size whose orientation byte is the first input byte and
// whose base image repeats the input.
#include "FuzzCheck.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/PcdImage.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr size_t BaseImageOffset = 0x30000;
constexpr size_t FileSize = BaseImageOffset + 256 * 3 * 768;

bool Loads(std::span<const uint8_t> bytes, TPCDImage& image)
{
    TMemoryStream stream(bytes);
    try {
        image.LoadFromStream(stream);
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPCDImage image;
    const bool marked = size >= 0x807 && std::memcmp(data + 0x800, "PCD_IPI", 7) == 0;
    Check(Loads(std::span<const uint8_t>(data, size), image) == (size >= FileSize && marked));
    if (size == 0)
        return 0;

    std::vector<uint8_t> file(FileSize);
    std::memcpy(file.data() + 0x800, "PCD_IPI", 7);
    file[72] = data[0];
    for (size_t i = BaseImageOffset; i < FileSize; ++i)
        file[i] = data[i % size];
    Check(Loads(file, image));
    Check(image.PixelFormat() == TPixelFormat::pf24bit);
    Check((image.Width() == 768 && image.Height() == 512) ||
          (image.Width() == 512 && image.Height() == 768));
    return 0;
}
