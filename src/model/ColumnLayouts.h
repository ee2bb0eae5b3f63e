#pragma once

#include "model/Section.h"

// Freezes the equal-width geometry of a format of two or more columns into explicit
// per-column widths and spacings, measured against the page. The equal-widths flag is
// left as it is: the caller decides when the explicit widths take over.
void ExpandEqualColumns(TSectionFormat& format, const TPageParams& params);
