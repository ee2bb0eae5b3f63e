#pragma once

#include "imaging/Metafile.h"
#include "platform/Region.h"

#include <cstdint>

class TBitmap;
class TDeviceContext;

// Plays the metafile onto the canvas so that its picture fills the rectangle: a WMF's
// window, an EMF's frame, is mapped onto it. The records documents commonly hold are
// drawn (lines, polylines, polygons, rectangles, ellipses, text, device-independent
// bitmaps and pattern fills, with the pens, brushes and fonts they select); any other
// record draws nothing, and so does a record whose contents do not fit it. Drawing is
// clipped to the rectangle.
void PlayMetafile(const TMetafile& metafile, TDeviceContext& dc, const TPixelRect& rect);

// Renders the metafile on white into a bitmap of width x height pixels, or of the
// metafile's own size in pixels when width is 0, then packs its colours (a picture of
// few colours becomes a palette bitmap). Leaves the bitmap empty when no size results.
void MetafileToBitmap(const TMetafile& metafile, TBitmap& bitmap, int32_t width, int32_t height);

// A placeable WMF of the bitmap's size (at 96 pixels per inch) whose one StretchDIBits
// record holds the bitmap: palette bitmaps keep their palette, others become 24-bit; a
// transparent bitmap shows its transparent colour as white.
TMetafile BitmapToMetafile(const TBitmap& bitmap);
