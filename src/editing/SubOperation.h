#pragma once

class TDoc;

// One recorded change of an editing operation. It holds the document state that the
// change replaced; undoing exchanges that state with the document's, so afterwards it
// holds what the document had a moment ago and the same call re-applies the change.
// Redo therefore calls Undo unless a member needs to differ.
class TSubOperation
{
public:
    explicit TSubOperation(TDoc& doc) : Doc(doc) {}
    TSubOperation(const TSubOperation&) = delete;
    TSubOperation& operator=(const TSubOperation&) = delete;
    virtual ~TSubOperation() = default;

    virtual void Undo() = 0;
    virtual void Redo() { Undo(); }

protected:
    TDoc& Doc;
};
