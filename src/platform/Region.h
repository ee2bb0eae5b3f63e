#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A rectangle in device pixels; right and bottom are exclusive.
struct TPixelRect
{
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
    TPixelRect Offset(int32_t dx, int32_t dy) const
    {
        return { Left + dx, Top + dy, Right + dx, Bottom + dy };
    }
    // The common part; an empty rectangle when they do not meet.
    TPixelRect Intersected(const TPixelRect& other) const;
    bool Intersects(const TPixelRect& other) const { return !Intersected(other).IsEmpty(); }

    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Right { 0 };
    int32_t Bottom { 0 };

    friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

struct TPixelPoint
{
    int32_t X { 0 };
    int32_t Y { 0 };

    friend bool operator==(const TPixelPoint&, const TPixelPoint&) = default;
};

// A set of device pixels made of rectangles: update, selection and clip regions.
// Copies are cheap (shared until changed).
class TRegion
{
public:
    TRegion();
    explicit TRegion(const TPixelRect& rect);
    TRegion(const TRegion& other);
    TRegion& operator=(const TRegion& other);
    ~TRegion();

    bool IsEmpty() const;
    void Clear();
    void AddRect(const TPixelRect& rect);
    void SubtractRect(const TPixelRect& rect);
    void IntersectRect(const TPixelRect& rect);
    void Add(const TRegion& other);
    void Offset(int32_t dx, int32_t dy);
    bool Intersects(const TPixelRect& rect) const;
    bool Contains(int32_t x, int32_t y) const;
    // The smallest rectangle holding every pixel; empty for an empty region.
    TPixelRect BoundingRect() const;
    // Non-overlapping rectangles covering exactly the region, top to bottom.
    std::vector<TPixelRect> Rects() const;

    friend bool operator==(const TRegion& a, const TRegion& b);

    struct TImpl;
    const TImpl& Impl() const { return *m_impl; }

private:
    std::unique_ptr<TImpl> m_impl;
};
