#pragma once

class TDoc;
class TRegion;
class TServiceBitmap;

// Dims, and with blurring also blurs, the view's pixels in the bitmap outside the band
// of the lines that hold the document's focus range. With a fragment region, only the
// rows that region spans are touched. When a centring request is pending, the view
// is scrolled to centre the band instead and true is returned: the whole view must be
// painted again.
bool PaintSpotlight(TDoc& doc, TServiceBitmap& bitmap, const TRegion* fragmentRegion);
