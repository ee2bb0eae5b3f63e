/*
 * Implements pixel rectangles and a region whose QRegion sits behind a TImpl pointer. Each TRegion
 * owns its own TImpl, and a copy copies the QRegion, which Qt shares until one side changes. Empty
 * rectangles are filtered out before reaching Qt.
 */
#include "platform/Region.h"

#include "platform/RegionImpl.h"

#include <algorithm>

TPixelRect TPixelRect::Intersected(const TPixelRect& other) const
{
    const TPixelRect result { std::max(Left, other.Left), std::max(Top, other.Top),
                              std::min(Right, other.Right), std::min(Bottom, other.Bottom) };
    // Rectangles that only touch or miss give a degenerate result, which becomes all zeros; for
    // example, {0,0,10,10} and {10,0,20,10} give Left 10 equal to Right 10.
    return result.IsEmpty() ? TPixelRect {} : result;
}

TRegion::TRegion() : m_impl(std::make_unique<TImpl>()) {}

TRegion::TRegion(const TPixelRect& rect) : TRegion()
{
    AddRect(rect);
}

TRegion::TRegion(const TRegion& other) : m_impl(std::make_unique<TImpl>(*other.m_impl)) {}

TRegion& TRegion::operator=(const TRegion& other)
{
    // Assigns into the existing TImpl instead of allocating a new one.
    if (this != &other)
        *m_impl = *other.m_impl;
    return *this;
}

// Defined here, where TImpl is complete, as unique_ptr needs in order to delete it.
TRegion::~TRegion() = default;

bool TRegion::IsEmpty() const
{
    return m_impl->Region.isEmpty();
}

void TRegion::Clear()
{
    m_impl->Region = QRegion();
}

void TRegion::AddRect(const TPixelRect& rect)
{
    if (!rect.IsEmpty())
        m_impl->Region += ToQRect(rect);
}

void TRegion::SubtractRect(const TPixelRect& rect)
{
    if (!rect.IsEmpty())
        m_impl->Region -= ToQRect(rect);
}

void TRegion::IntersectRect(const TPixelRect& rect)
{
    // Intersecting with an empty rectangle empties the whole region.
    m_impl->Region &= rect.IsEmpty() ? QRegion() : QRegion(ToQRect(rect));
}

void TRegion::Add(const TRegion& other)
{
    m_impl->Region += other.m_impl->Region;
}

void TRegion::Offset(int32_t dx, int32_t dy)
{
    m_impl->Region.translate(dx, dy);
}

bool TRegion::Intersects(const TPixelRect& rect) const
{
    return !rect.IsEmpty() && m_impl->Region.intersects(ToQRect(rect));
}

bool TRegion::Contains(int32_t x, int32_t y) const
{
    return m_impl->Region.contains(QPoint(x, y));
}

TPixelRect TRegion::BoundingRect() const
{
    // An empty region reports all zeros, matching the empty TPixelRect.
    return IsEmpty() ? TPixelRect {} : FromQRect(m_impl->Region.boundingRect());
}

std::vector<TPixelRect> TRegion::Rects() const
{
    std::vector<TPixelRect> rects;
    // The rectangles come in the order the QRegion iterates them.
    for (const QRect& rect : m_impl->Region)
        rects.push_back(FromQRect(rect));
    return rects;
}

bool operator==(const TRegion& a, const TRegion& b)
{
    // Compares the pixel sets through QRegion's own equality.
    return a.m_impl->Region == b.m_impl->Region;
}
