/*
 * Answers which commands have a picture or a drop-down part. The picture lookups find nothing, so
 * no command reads as having a picture, while the drop-down commands come from a fixed table.
 */
#include "commandbars/ToolbarImages.h"

#include <algorithm>
#include <array>

namespace {

// HasDropDownPart scans this list from start to end; DropDownCommandIds hands it out in this
// order.
constexpr std::array<int32_t, 28> DropDownCommands { 100,   120,   200,   300,   640,    850,
                                                     1260,  3360,  3485,  3960,  3540,   3560,
                                                     3580,  3600,  3620,  3740,  702,    704,
                                                     705,   12440, 15600, 15900, 9320,   9321,
                                                     9322,  12160, 100000, 101120 };

} // namespace

// Stand-in until the image strip is built: no command has a picture.
std::span<const uint32_t> ToolbarImageIds()
{
    // With an empty span, IsStripIndex fails for every index, so the strip draws only its
    // placeholder.
    return {};
}

int32_t ToolbarImageIndexOfCommand(int32_t)
{
    return -1;
}

int32_t GlyphImageIndex(int32_t)
{
    return -1;
}

std::span<const int32_t> DropDownCommandIds()
{
    return DropDownCommands;
}

bool HasDropDownPart(int32_t commandId)
{
    return std::find(DropDownCommands.begin(), DropDownCommands.end(), commandId) !=
           DropDownCommands.end();
}
