#pragma once

class TDoc;

// The program-wide Duvave Zidu: a collection of pieces that can be pasted into every
// range of a selection.
// Stand-in until the clipboard manager is built: always empty, so nothing is pasted.
class TDuvaveZidu
{
public:
    bool IsEmpty() const { return true; }
    // Pastes the collection into every range of the document's selection.
    void PasteInto(TDoc& doc);
};

TDuvaveZidu& GetDuvaveZidu();
