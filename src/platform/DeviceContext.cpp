#include "platform/DeviceContext.h"

#include "platform/Fonts.h"

#include <utility>

TDeviceContext::TDeviceContext(int32_t xResolution, int32_t yResolution)
    : m_xResolution(xResolution > 0 ? xResolution : 96),
      m_yResolution(yResolution > 0 ? yResolution : 96)
{}

std::shared_ptr<TPlatformFont> TDeviceContext::SelectFont(std::shared_ptr<TPlatformFont> font)
{
    return std::exchange(m_font, std::move(font));
}
