#pragma once

class TDoc;
class TField;

// Whether the field is still part of the document: a field that the navigation history
// or the last bookmark jumped to refers to may have been deleted since.
bool FieldStillExists(const TDoc& doc, const TField* field);

// The field is about to be freed: the navigation history and the last bookmark jumped
// to let go of it, so that they never follow a freed field. Entries become empty and
// are skipped like those of deleted fields.
void ForgetNavigationField(TDoc& doc, const TField& field);

// Leaves header/footer editing when it is active, as following a link into the main
// text needs.
void EndHeaderFooterEditing(TDoc& doc);
