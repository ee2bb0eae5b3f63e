#pragma once

class TBitmap;
class TStream;

// Reads a "BM" bitmap file at the stream's position into the bitmap: 1-, 4- and 8-bit
// palette pictures (also run-length encoded at 4 and 8 bits), 16-, 24- and 32-bit ones
// (bit-field masks included), stored bottom-up or top-down, with the 40-byte info
// header, its longer versions or the old 12-byte one. Palette pictures stay palette
// bitmaps, 16-bit ones become 24-bit, 32-bit ones stay 32-bit. Any header field out of
// range, an unsupported compression and truncated pixel data throw EAbort and leave the
// bitmap as it was.
void LoadBmpFromStream(TStream& stream, TBitmap& bitmap);

// Writes the bitmap as a "BM" file at the stream's position: the file header, a 40-byte
// info header, the colour table of a palette bitmap and the rows bottom-up, uncompressed.
// An empty bitmap throws EAbort.
void SaveBmpToStream(const TBitmap& bitmap, TStream& stream);
