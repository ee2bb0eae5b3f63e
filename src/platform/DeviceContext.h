#pragma once

#include <cstdint>
#include <memory>

class TPlatformFont;

// What text is measured (and later drawn) on: its resolution and the font selected
// into it. Fonts are made at device pixel heights, so the resolution only tells
// callers how to turn points into pixels.
class TDeviceContext
{
public:
    explicit TDeviceContext(int32_t xResolution = 96, int32_t yResolution = 96);

    int32_t XResolution() const { return m_xResolution; }
    int32_t YResolution() const { return m_yResolution; }

    // Selects the font and returns the one selected before. The context shares the
    // font, so a font stays usable while it is selected anywhere.
    std::shared_ptr<TPlatformFont> SelectFont(std::shared_ptr<TPlatformFont> font);
    TPlatformFont* Font() const { return m_font.get(); }

private:
    int32_t m_xResolution { 96 };
    int32_t m_yResolution { 96 };
    std::shared_ptr<TPlatformFont> m_font;
};
