#pragma once

#include <cstdint>

class TDoc;

// Layout units are eighths of a layout pixel, so that line breaks do not depend on the
// zoom; while a line is measured for the screen (dfMeasuringLine) they are device
// units at the zoom instead. The document may be null.
int32_t ToLayoutUnitsV(int32_t n, const TDoc* doc);
int32_t FromLayoutUnitsV(int32_t n, const TDoc* doc);
int32_t ToLayoutUnitsH(int32_t n, const TDoc* doc);
int32_t FromLayoutUnitsH(int32_t n, const TDoc* doc);
int32_t LayoutUnitsToPixels(int32_t n);
