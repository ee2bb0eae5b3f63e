#include "commands/ToolbarImages.h"

#include "foundation/Resources.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::array<int32_t, 28> DropDownCommands {
    100,  120,  200, 300, 640, 850,   1260,  3360,  3485, 3960, 3540, 3560,  3580,   3600,
    3620, 3740, 702, 704, 705, 12440, 15600, 15900, 9320, 9321, 9322, 12160, 100000, 101120
};

// Commands that show another command's picture: the Close commands of Print Preview, the
// hyperlink history and the spotlight show "Close header/footer"; the Control Board's page
// commands show its page buttons; panel and dialog variants show their main command.
struct TBorrowedPicture
{
    int32_t Command;
    int32_t PictureOf;
};
constexpr TBorrowedPicture BorrowedPictures[] = {
    { 291, 7410 },    { 4548, 7410 },   { 8122, 7410 },   { 4230, 3640 },   { 4231, 150200 },
    { 4232, 150230 }, { 4233, 150233 }, { 4234, 100 },    { 4235, 3630 },   { 4236, 4540 },
    { 4237, 4531 },   { 4238, 5051 },   { 4239, 5052 },   { 4242, 15900 },  { 5315, 4534 },
    { 9001, 9000 },   { 9002, 9000 },   { 9301, 9300 },   { 9302, 9300 },   { 150234, 9300 },
    { 9502, 9332 },   { 9505, 6582 },   { 9506, 6583 },   { 9562, 9330 },   { 9609, 9310 },
    { 12001, 12000 }, { 12002, 12000 }, { 12441, 12440 }, { 12442, 12440 }, { 15641, 15662 },
    { 15642, 15663 }, { 15825, 9508 },  { 90402, 90020 }, { 90403, 90040 }, { 150232, 5295 },
    { 150235, 9315 }, { 9503, 9334 },   { 9560, 9334 },   { 9504, 9335 },   { 9535, 9335 },
    // The page toolbars of the Control Board: new, go to, sort, copy, delete and options
    // look as the commands they stand beside.
    { 4530, 4500 },   { 4537, 4531 },   { 5301, 5300 },   { 5316, 4535 },   { 5320, 4500 },
    { 5354, 3340 },   { 5205, 3200 },   { 5213, 3340 },   { 5215, 640 },
    // The Format Palette page: add, edit, delete, load into the brush, apply.
    { 15800, 100 },   { 15810, 5210 },  { 15820, 3200 },  { 15830, 702 },   { 15835, 16180 },
    // The Sections and Styles pages: the section break, the selection of a section and the
    // style's editing look as the commands of the menus.
    { 15670, 3081 },  { 15661, 3810 },  { 9601, 9300 },
};

constexpr size_t ImageIdBytes = sizeof(uint32_t);

std::vector<uint32_t> ReadToolbarImageIds()
{
    const auto data = LoadResourceData("TOOLBARIMAGECOMMANDS", "TOOLBARIMAGECOMMANDS");
    std::vector<uint32_t> ids;
    if (!data)
        return ids;
    ids.reserve(data->size() / ImageIdBytes);
    for (size_t at = 0; at + ImageIdBytes <= data->size(); at += ImageIdBytes) {
        uint32_t id = 0;
        for (size_t k = 0; k < ImageIdBytes; ++k)
            id |= static_cast<uint32_t>((*data)[at + k]) << (8 * k);
        ids.push_back(id);
    }
    return ids;
}

// The index of the identifier among the list's entries from `first` on (the list is
// ascending); -1 when it is not there.
int32_t IndexOfImageId(std::span<const uint32_t> imageIds, size_t first, uint32_t id)
{
    if (first >= imageIds.size())
        return -1;
    const auto found =
        std::lower_bound(imageIds.begin() + static_cast<ptrdiff_t>(first), imageIds.end(), id);
    if (found == imageIds.end() || *found != id)
        return -1;
    return static_cast<int32_t>(found - imageIds.begin());
}

} // namespace

std::span<const uint32_t> ToolbarImageIds()
{
    static const std::vector<uint32_t> Ids = ReadToolbarImageIds();
    return Ids;
}

int32_t PictureCommandOf(int32_t commandId)
{
    for (const TBorrowedPicture& borrowed : BorrowedPictures) {
        if (borrowed.Command == commandId)
            return borrowed.PictureOf;
    }
    return commandId;
}

// Entry 0 holds the placeholder's 0, which is no command's picture: it is never searched.
int32_t ToolbarImageIndexOfCommand(std::span<const uint32_t> imageIds, int32_t commandId)
{
    const int32_t pictureCommand = PictureCommandOf(commandId);
    if (pictureCommand < 0)
        return -1;
    return IndexOfImageId(imageIds, 1, static_cast<uint32_t>(pictureCommand));
}

int32_t GlyphImageIndex(std::span<const uint32_t> imageIds, int32_t glyph)
{
    if (glyph < 0 || glyph >= GlyphImageCount)
        return -1;
    return IndexOfImageId(imageIds, 0, FirstGlyphImageId + static_cast<uint32_t>(glyph));
}

int32_t ToolbarImageIndexOfCommand(int32_t commandId)
{
    return ToolbarImageIndexOfCommand(ToolbarImageIds(), commandId);
}

int32_t GlyphImageIndex(int32_t glyph)
{
    return GlyphImageIndex(ToolbarImageIds(), glyph);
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
