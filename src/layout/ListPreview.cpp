#include "layout/ListPreview.h"

#include "platform/DeviceContext.h"

// Stand-in until the list preview painter is built: the rectangle takes the background.
void DrawListPreview(TPreviewedList /*list*/, int32_t /*currentLevel*/, TDoc& /*doc*/,
                     TDeviceContext& dc, const TPixelRect& rect, int32_t /*levelCount*/,
                     int32_t /*flags*/, const TGenerateListPreviewOptions& /*options*/,
                     TListPreviewMetrics* metrics, int32_t background)
{
    dc.FillRect(rect, background);
    if (metrics)
        *metrics = { false, rect.Width(), rect.Height(), 0, metrics->ItemIndex };
}
