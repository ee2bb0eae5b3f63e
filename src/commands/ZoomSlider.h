#pragma once

#include <cstdint>

// The zoom slider of the status bar: a zoom-out button, a track whose middle is 100 %
// (10 % at the left end, 500 % at the right end) with a thumb, and a zoom-in button.
class TZoomSlider
{
public:
    struct TRect
    {
        int32_t Left { 0 };
        int32_t Top { 0 };
        int32_t Right { 0 };
        int32_t Bottom { 0 };
        bool Contains(int32_t x, int32_t y) const
        {
            return x >= Left && x < Right && y >= Top && y < Bottom;
        }
    };

    enum TPart : uint8_t
    {
        zpZoomOut = 0,
        zpTrack = 1,
        zpThumb = 2,
        zpZoomIn = 3,
        zpNone = 255,
    };

    static constexpr int32_t MinZoom = 10;
    static constexpr int32_t MaxZoom = 500;
    static constexpr int32_t Step = 10;

    // The slider inside the panel rectangle; margin is the bar's panel margin, unit the
    // interface-scaled pixel and textHeight the bar font's text height.
    TZoomSlider(const TRect& panel, int32_t margin, int32_t unit, int32_t textHeight);

    const TRect& ZoomOutButton() const { return m_zoomOut; }
    const TRect& ZoomInButton() const { return m_zoomIn; }
    const TRect& Track() const { return m_track; }
    int32_t Middle() const { return (m_track.Left + m_track.Right) / 2; }
    // The thumb's centre for the zoom, and its rectangle.
    int32_t ThumbCentre(int32_t zoom) const;
    TRect Thumb(int32_t zoom) const;
    // The zoom a click at x on the track sets: 100 near the middle, multiples of 5 left
    // of it and of 10 right of it.
    int32_t ZoomAt(int32_t x) const;
    // The part under the point, tested in the order zoom-in, thumb, track, zoom-out.
    TPart HitTest(int32_t x, int32_t y, int32_t zoom) const;
    // One button step from the zoom, kept within 10..500.
    static int32_t StepZoom(int32_t zoom, bool zoomIn);

private:
    int32_t Half() const { return (m_track.Right - m_track.Left) / 2; }

    int32_t m_unit { 1 };
    TRect m_zoomOut;
    TRect m_zoomIn;
    TRect m_track;
};
