/*
 * Keeps one registered properties editor as a plain function pointer and runs it on a copy of a
 * document's properties record. Registration can change at any time; each call reads the pointer
 * as it stands then. EditDocumentProperties edits that copy, so a cancelled dialog leaves the
 * document untouched.
 */
#include "documents/DocumentPropertiesDialog.h"

#include "model/Doc.h"
#include "model/DocProps.h"

namespace {

TDocumentPropertiesEditor g_documentPropertiesEditor = nullptr;

} // namespace

void SetDocumentPropertiesEditor(TDocumentPropertiesEditor editor)
{
    g_documentPropertiesEditor = editor;
}

bool HasDocumentPropertiesEditor()
{
    return g_documentPropertiesEditor != nullptr;
}

TDocProps DocumentPropertiesOf(const TDoc& doc)
{
    TDocProps properties;
    properties.Title = doc.Title;
    properties.Subject = doc.Subject;
    properties.Author = doc.Author;
    properties.LastSavedBy = doc.LastAuthor;
    properties.Keywords = doc.Keywords;
    properties.Comments = doc.Comments;
    properties.CreationTime = doc.CreationTime;
    properties.PrintTime = doc.PrintTime;
    return properties;
}

bool EditDocumentPropertiesRecord(TDocProps& properties)
{
    return g_documentPropertiesEditor && g_documentPropertiesEditor(properties);
}

bool EditDocumentProperties(TDoc& doc)
{
    if (!g_documentPropertiesEditor)
        return true;
    TDocProps properties = DocumentPropertiesOf(doc);
    if (!g_documentPropertiesEditor(properties))
        return false;
    // Only the five fields the dialog edits go back to the document; the record's last-saved-by,
    // creation and print times are not written back.
    doc.Title = properties.Title;
    doc.Subject = properties.Subject;
    doc.Author = properties.Author;
    doc.Keywords = properties.Keywords;
    doc.Comments = properties.Comments;
    return true;
}
