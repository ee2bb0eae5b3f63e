#pragma once

class TDoc;
struct TRowFormatRequest;

// The "Table Properties" dialog on copies of the current table's rows (the request's
// contents, one per row id, in table order); on OK the copies hold the edited rows and
// the answer is true.
// Stand-in until the dialog is built: cancelled.
bool ShowTablePropertiesForm(TDoc& doc, TRowFormatRequest& request);
