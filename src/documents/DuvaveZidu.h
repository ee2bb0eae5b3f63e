#pragma once

class TDoc;

// The program-wide Duvave Zidu: a collection of pieces that can be pasted into every
// range of a selection.
// Stand-in until the clipboard manager is built: it does not exist, so nothing is pasted.
class TDuvaveZidu
{
public:
    virtual ~TDuvaveZidu() = default;

    virtual bool IsEmpty() const { return true; }
    // Whether its document is loaded and holds content.
    virtual bool Exists() const { return false; }
    virtual bool HasContent() const { return false; }
    virtual bool NeedsSaving() const { return false; }
    // Its document, which can stand among the open documents while it is shown;
    // nullptr while it is not loaded.
    virtual TDoc* Document() const { return nullptr; }
    // Pastes the collection into every range of the document's selection.
    virtual void PasteInto(TDoc& doc);
};

TDuvaveZidu& GetDuvaveZidu();
// Puts another Duvave Zidu in place (tests); nullptr puts the program's back. Not owned.
void SetDuvaveZidu(TDuvaveZidu* zidu);
