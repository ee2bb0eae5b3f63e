/*
 * Keeps the caret picture as one byte per pixel, row by row. A change of size reallocates the
 * pixels, and each pixel access is clipped or checked against the current size.
 */
#include "model/CaretBitmap.h"

#include <algorithm>

void TCaretBitmap::SetSize(int32_t width, int32_t height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    // An unchanged size keeps the pixels; any other size sets all of them to 0, which IsWhite
    // reads as black.
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

void TCaretBitmap::Fill(bool white)
{
    std::fill(m_pixels.begin(), m_pixels.end(), white ? 1 : 0);
}

void TCaretBitmap::FillRect(int32_t left, int32_t top, int32_t width, int32_t height, bool white)
{
    // The rectangle is clipped to the picture: left -2 with width 5 on a 4-wide picture fills x 0
    // to 2, and a zero or negative width fills nothing.
    const int32_t x1 = std::max(0, left);
    const int32_t y1 = std::max(0, top);
    const int32_t x2 = std::min(m_width, left + width);
    const int32_t y2 = std::min(m_height, top + height);
    for (int32_t y = y1; y < y2; ++y) {
        for (int32_t x = x1; x < x2; ++x)
            m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) +
                     static_cast<size_t>(x)] = white ? 1 : 0;
    }
}

bool TCaretBitmap::IsWhite(int32_t x, int32_t y) const
{
    // Pixels outside the picture read as black.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) +
                    static_cast<size_t>(x)] != 0;
}
