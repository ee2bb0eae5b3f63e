#pragma once

#include "editing/Operation.h"
#include "model/PushedFlags.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/PostActions.h"

#include <memory>

// The caret and selection at the start of an operation, which it ends with again.
struct TSelectionSnapshot
{
    explicit TSelectionSnapshot(const TDoc& doc) : Caret(doc.Caret), Selection(NewFragment())
    {
        Selection->CopyRanges(*doc.Selection);
        Selection->Block = doc.Selection->Block;
    }
    TTextPosition Caret;
    TPooledFragment Selection;
};

// An undoable operation that an editing method runs by itself rather than through the
// operation dispatcher. It is open from construction; on every way out it is closed,
// and when it was neither pushed nor discarded (a failure) its changes are taken back.
class TOwnedOperation
{
public:
    TOwnedOperation(TDoc& doc, TUndoName undoName)
        : m_doc(doc), m_step(std::make_unique<TOperation>(doc, undoName))
    {
        BeginSensitiveOperation(&doc);
        doc.BeginOperation(m_step.get());
    }
    TOwnedOperation(const TOwnedOperation&) = delete;
    TOwnedOperation& operator=(const TOwnedOperation&) = delete;
    ~TOwnedOperation()
    {
        Close();
        if (m_step) {
            auto& steps = m_step->SubOperations;
            try {
                while (!steps.empty()) {
                    steps.back()->Undo();
                    steps.pop_back();
                }
            } catch (...) {
                // The steps before lean on the one that failed: leave them.
            }
        }
        EndSensitiveOperation();
    }

    TOperation& Step() { return *m_step; }
    void Close()
    {
        if (m_open)
            m_doc.EndOperation();
        m_open = false;
    }
    // The step is finished: the caret and selection go where they were, and it joins
    // the undo history.
    void Push(const TTextPosition& caret, const TCompoundFragment& selection)
    {
        Close();
        TPostActions& post = m_doc.GetPostActions();
        post.Caret = caret;
        post.Selection->CopyRanges(selection);
        post.Selection->Block = selection.Block;
        TPushedFlags noScroll(m_doc, { dfNoCaretScroll });
        Finish();
    }
    // The step is finished where the post actions say, and joins the undo history.
    void Finish()
    {
        Close();
        m_doc.FinishOperation();
        m_doc.PushOperation(std::move(m_step));
    }
    // Nothing worth keeping was recorded.
    void Discard()
    {
        Close();
        m_step.reset();
    }

private:
    TDoc& m_doc;
    std::unique_ptr<TOperation> m_step;
    bool m_open { true };
};
