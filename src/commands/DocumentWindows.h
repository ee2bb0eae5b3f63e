#pragma once

#include <string>

class QMdiArea;
class TDoc;
class TDocForm;
class TMainForm;

// The window of the document in the area, or nullptr.
TDocForm* DocumentWindowOf(const QMdiArea& area, const TDoc& doc);

// Opens the file into a new document window of the main window; false when it could not
// be read (the user has been told).
// Stand-in until the document dispatcher opens files: RTF and plain text only, no checks.
bool OpenDocumentWindow(TMainForm& mainForm, const std::string& fileName);
// Creates a new empty document in a window of the main window.
// Stand-in until the document dispatcher creates documents: no template.
TDoc& NewDocumentWindow(TMainForm& mainForm);
