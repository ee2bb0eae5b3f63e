#pragma once

class TDoc;
class TServiceBitmap;

// Tints the bitmap's pixels in the document's selection region with the selection
// colour, so that paper takes the colour exactly and text keeps its contrast; then,
// when the document shows locked fragments, theirs with a lighter colour in diagonal
// stripes. While the selection preview asks for it, the selection also gets a frame.
void TintSelection(TDoc& doc, TServiceBitmap& bitmap);
