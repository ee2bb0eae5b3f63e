#pragma once

class TDoc;

// The program-wide Duvave Zidu: a collection of pieces that can be pasted into every
// range of a selection.
// Stand-in until the clipboard manager is built: it does not exist, so nothing is pasted.
class TDuvaveZidu
{
public:
    bool IsEmpty() const { return true; }
    // Whether its document is loaded and holds content.
    bool Exists() const { return false; }
    bool HasContent() const { return false; }
    bool NeedsSaving() const { return false; }
    // Its document, which can stand among the open documents while it is shown;
    // nullptr while it is not loaded.
    TDoc* Document() const { return nullptr; }
    // Pastes the collection into every range of the document's selection.
    void PasteInto(TDoc& doc);
};

TDuvaveZidu& GetDuvaveZidu();
