#pragma once

struct TDocProps;
class TDoc;

// The Document Properties dialog lives with the formatting dialogs and registers itself
// here: it edits the record's title, subject, author, keywords and comments and returns
// true on OK.
using TDocumentPropertiesEditor = bool (*)(TDocProps& properties);
// nullptr removes it.
void SetDocumentPropertiesEditor(TDocumentPropertiesEditor editor);
bool HasDocumentPropertiesEditor();

// A copy of the document's properties record.
TDocProps DocumentPropertiesOf(const TDoc& doc);
// Runs the registered dialog on the record; without one the answer is Cancel.
bool EditDocumentPropertiesRecord(TDocProps& properties);

// The save routine's offer: runs the dialog on the document's own record, which takes
// what was confirmed at once (no undo step: the document is being saved). False when the
// user cancelled; true without a registered dialog, so that the save proceeds.
bool EditDocumentProperties(TDoc& doc);
