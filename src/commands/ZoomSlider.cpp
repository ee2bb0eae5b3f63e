/*
 * Lays out a zoom slider in a status panel and maps between zoom percent and horizontal position.
 * The constructor centres square buttons vertically at both ends and places the track between
 * them. ThumbCentre and ZoomAt are inverse mappings around the track's middle, which stands for
 * 100 percent: the left half spans 10 to 100 and the right half spans 100 to 500, each linearly.
 */
#include "commands/ZoomSlider.h"

#include "foundation/MulDiv.h"

#include <algorithm>
#include <cstdlib>

TZoomSlider::TZoomSlider(const TRect& panel, int32_t margin, int32_t unit, int32_t textHeight)
    : m_unit(std::max(1, unit))
{
    int32_t side = textHeight + 2 * m_unit;
    // The side takes the parity of the unit: with unit 3 and text height 14, side 20 becomes 21.
    if (side % 2 != m_unit % 2)
        ++side;
    const int32_t top = panel.Top + (panel.Bottom - panel.Top - side) / 2;
    m_zoomOut = { panel.Left + margin, top, panel.Left + margin + side, top + side };
    m_zoomIn = { panel.Right - margin - side, top, panel.Right - margin, top + side };
    m_track = { m_zoomOut.Right + 4 * m_unit, panel.Top + 3 * m_unit,
                m_zoomIn.Left - 4 * m_unit, panel.Bottom - 3 * m_unit };
    // A panel too narrow for its buttons still gets a track that maps every point.
    if (m_track.Right < m_track.Left)
        m_track.Right = m_track.Left;
}

int32_t TZoomSlider::ThumbCentre(int32_t zoom) const
{
    const int32_t half = Half();
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (zoom >= 100)
        return Middle() + MulDiv(half, zoom - 100, 400);
    return Middle() + MulDiv(half, zoom - 10, 90) - half;
}

TZoomSlider::TRect TZoomSlider::Thumb(int32_t zoom) const
{
    const int32_t left = ThumbCentre(zoom) - 2 * m_unit;
    return { left, m_zoomOut.Top, left + 4 * m_unit, m_zoomOut.Bottom };
}

int32_t TZoomSlider::ZoomAt(int32_t x) const
{
    const int32_t half = Half();
    const int32_t middle = Middle();
    // Within two units of the middle, or on a track with no width, the slider snaps to 100.
    if (half <= 0 || std::abs(x - middle) <= 2 * m_unit)
        return 100;
    if (x < middle) {
        const int32_t zoom = std::max(MinZoom, MulDiv(x - m_track.Left, 90, half) + 10);
        // Left of the middle the zoom rounds to the nearest 5 (47 gives 45); right of it, to the
        // nearest 10 (123 gives 120).
        return (zoom + 2) / 5 * 5;
    }
    const int32_t zoom = std::min(MaxZoom, MulDiv(x - middle + 1, 400, half) + 100);
    return (zoom + 5) / 10 * 10;
}

TZoomSlider::TPart TZoomSlider::HitTest(int32_t x, int32_t y, int32_t zoom) const
{
    // Zoom In is tested first, then the thumb, so a thumb lying over the track or over Zoom Out
    // wins there.
    if (m_zoomIn.Contains(x, y))
        return zpZoomIn;
    if (Thumb(zoom).Contains(x, y))
        return zpThumb;
    if (m_track.Contains(x, y))
        return zpTrack;
    if (m_zoomOut.Contains(x, y))
        return zpZoomOut;
    return zpNone;
}

int32_t TZoomSlider::StepZoom(int32_t zoom, bool zoomIn)
{
    return zoomIn ? std::min(MaxZoom, zoom + Step) : std::max(MinZoom, zoom - Step);
}
