#include "editing/RowFormatRequest.h"
#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Applies row records to the rows of a table.
void TDoc::FormatRows(TRowFormatRequest&) {}

// Records new contents for one row.
void TDoc::SetRowFormat(TTableRow&, int32_t, const TTableRow&) {}

// Gives the selected rows equal heights.
void TDoc::DistributeRows() {}

// Gives the selected columns equal widths.
void TDoc::DistributeColumns() {}
