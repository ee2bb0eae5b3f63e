#pragma once

class TDeviceContext;
class TDoc;

// The caret is drawn by the view, by inverting it on the window's context: the slanted
// picture of an italic caret where its pixels are white, else the caret's rectangle.
// Drawing it twice takes it away again.
void InvertCaret(const TDoc& doc, TDeviceContext& dc);

// Tells the document's window the size of the caret it is to show.
void CreateDocumentCaret(const TDoc& doc);
