#pragma once

#include <QColor>

#include <cstdint>

// The program keeps colours as 0x00BBGGRR values (settings and documents carry them); the
// windows and the painter take QColor. One pair of conversions for both directions.
inline QColor ColorRefToQColor(uint32_t color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                  static_cast<int>(color >> 16 & 0xFF));
}

inline uint32_t QColorToColorRef(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
}
