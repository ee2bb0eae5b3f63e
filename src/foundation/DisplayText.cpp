#include "foundation/DisplayText.h"

#include "platform/DeviceContext.h"
#include "platform/Fonts.h"

int32_t GetWideCharWidth(const TDeviceContext& dc, char16_t c)
{
    const TPlatformFont* font = dc.Font();
    return font ? font->GetCharWidthW(c) : 0;
}
