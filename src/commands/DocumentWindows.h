#pragma once

#include <string>

class TDoc;
class TMainForm;

// Opens the file into a new document window of the main window; false when it could not
// be read (the user has been told).
// Stand-in until the document dispatcher opens files: RTF and plain text only, no checks.
bool OpenDocumentWindow(TMainForm& mainForm, const std::string& fileName);
// Creates a new empty document in a window of the main window.
// Stand-in until the document dispatcher creates documents: no template.
TDoc& NewDocumentWindow(TMainForm& mainForm);
