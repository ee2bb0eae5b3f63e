#pragma once

#include "platform/Region.h"

#include <climits>
#include <cstdint>

// A point of the document that a zoom change keeps where it is in the view.
struct TZoomAnchor
{
    static constexpr int32_t NoPage = INT32_MIN;
    // View pixels at the old zoom; relative to the page's top-left corner when a page
    // is given, else to the document's.
    TPixelPoint Point;
    int32_t Page { NoPage };
    // Where the point must stay, relative to the view's top-left corner.
    TPixelPoint ViewPoint;
};
