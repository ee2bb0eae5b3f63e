/*
 * Answers whether the Format Brush is the current mouse tool, and whether a command id belongs to
 * the fixed set whose state follows the brush.
 */
#include "commands/FormatBrush.h"

#include "model/MainFormServices.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int32_t, 43> FormatBrushCommandIds {
    702,   9000,  9080,  9081,  9082,   9083,   9180,  9200,   9220,   9270,   9271,
    9272,  9273,  9274,  12000, 704,    705,    12120, 12140,  12160,  12161,  12162,
    12163, 12164, 12165, 12166, 12167,  12168,  12169, 12170,  12171,  12180,  12200,
    12210, 12215, 12520, 12150, 212100, 212200, 12285, 209050, 212400, 212500,
};

} // namespace

bool IsFormatBrushOn()
{
    return CurrentMouseTool() == mtFormatBrush;
}

bool IsFormatBrushCommand(int32_t commandId)
{
    // The ids are in no particular order, so the set is searched linearly.
    return std::find(FormatBrushCommandIds.begin(), FormatBrushCommandIds.end(), commandId) !=
           FormatBrushCommandIds.end();
}
