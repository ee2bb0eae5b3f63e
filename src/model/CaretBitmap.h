#pragma once

#include <cstdint>
#include <vector>

// The one-bit picture of the slanted caret for italic text, shared by every document:
// white pixels are the ones the caret inverts, black ones leave the view alone.
class TCaretBitmap
{
public:
    // A new size makes a new picture whose pixels are not set yet.
    void SetSize(int32_t width, int32_t height);
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    void Fill(bool white);
    // Sets the pixels of a rectangle that lie inside the picture.
    void FillRect(int32_t left, int32_t top, int32_t width, int32_t height, bool white);
    bool IsWhite(int32_t x, int32_t y) const;

private:
    int32_t m_width { 0 };
    int32_t m_height { 0 };
    std::vector<uint8_t> m_pixels; // one byte per pixel, row by row
};

TCaretBitmap& GetCaretBitmap();
