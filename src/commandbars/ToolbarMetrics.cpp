#include "commandbars/ToolbarMetrics.h"

// Stand-in until the image strip is built: the default metrics and colours only.
namespace {

TToolbarMetrics CurrentMetrics;
TToolbarColors CurrentColors;
int32_t ScrollBarWidth = 16;

} // namespace

TToolbarMetrics ComputeToolbarMetrics(uint8_t, uint8_t, int32_t)
{
    return {};
}

const TToolbarMetrics& ToolbarMetrics()
{
    return CurrentMetrics;
}

void SetToolbarMetrics(const TToolbarMetrics& metrics)
{
    CurrentMetrics = metrics;
}

TToolbarColors ComputeToolbarColors(uint32_t)
{
    return {};
}

const TToolbarColors& ToolbarColors()
{
    return CurrentColors;
}

void UpdateToolbarColors() {}

int32_t SystemScrollBarWidth()
{
    return ScrollBarWidth;
}

void SetSystemScrollBarWidth(int32_t width)
{
    ScrollBarWidth = width;
}
