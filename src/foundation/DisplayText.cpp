#include "foundation/DisplayText.h"

#include "platform/DeviceContext.h"
#include "platform/Fonts.h"

int32_t GetWideCharWidth(const TDeviceContext& dc, char16_t c)
{
    const TPlatformFont* font = dc.Font();
    return font ? font->GetCharWidthW(c) : 0;
}

std::string EscapeAmpersands(std::string_view caption)
{
    if (caption == "-")
        return "- ";
    std::string escaped;
    escaped.reserve(caption.size());
    for (const char c : caption) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}
