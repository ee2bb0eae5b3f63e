#pragma once

class TDoc;

// Content collected elsewhere that the Paste Duvave Zidu operation inserts. The bank
// belongs to the program's documents, so whoever runs the operation hands it in.
class TPasteBank
{
public:
    virtual ~TPasteBank() = default;

    // Whether there is nothing to paste.
    virtual bool IsEmpty() const = 0;
    // Inserts the content at the document's caret, or into every range of its multiple
    // selection, as changes of the document's open operation.
    virtual void PasteInto(TDoc& doc) = 0;
};
