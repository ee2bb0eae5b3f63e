#pragma once

class TDoc;

// Runs the Document Properties dialog on the document's title, subject, author, keywords
// and comments; false when the user cancelled it.
// Stand-in until the Document Properties dialog is built: absent, so the caller proceeds.
inline bool EditDocumentProperties(TDoc& /*doc*/)
{
    return true;
}
