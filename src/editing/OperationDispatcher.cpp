#include "editing/CallState.h"
#include "editing/Operation.h"
#include "editing/OperationMethod.h"
#include "editing/OperationMethods.h"
#include "editing/OperationRequests.h"
#include "editing/OperationSteps.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"

#include <memory>

namespace {

// The editing method of a typed call.
template <class TRequest>
class TTypedMethod final : public TOperationMethod
{
public:
    explicit TTypedMethod(const TRequest& request) : m_request(request) {}

    void Run(TDoc& doc, TCallState& state, TOperation& step) const override
    {
        RunMethod(doc, m_request, state, step);
    }

private:
    const TRequest& m_request;
};

// Undoes what the step recorded so far, the last change first, so that a failing
// editing method leaves the text as it found it.
void RollBack(TOperation& step)
{
    while (!step.SubOperations.empty()) {
        try {
            step.SubOperations.back()->Undo();
        } catch (...) {
            // The earlier changes may lean on this one: leave them alone. The
            // sensitive-operation mark lets the application offer an emergency save.
            return;
        }
        step.SubOperations.pop_back();
    }
}

// Opens the step as the document's open operation until it is closed.
class TOpenStep
{
public:
    TOpenStep(TDoc& doc, TOperation& step) : m_doc(doc) { doc.BeginOperation(&step); }
    TOpenStep(const TOpenStep&) = delete;
    TOpenStep& operator=(const TOpenStep&) = delete;
    ~TOpenStep() { Close(); }
    void Close()
    {
        if (m_open)
            m_doc.EndOperation();
        m_open = false;
    }

private:
    TDoc& m_doc;
    bool m_open { true };
};

// Runs the method in the step; a failure takes back what it recorded and goes on to the
// caller.
void RunInStep(TDoc& doc, const TOperationMethod& method, TCallState& state,
               std::unique_ptr<TOperation>& step)
{
    TOpenStep open(doc, *step);
    try {
        method.Run(doc, state, *step);
    } catch (...) {
        open.Close();
        RollBack(*step);
        // The step is freed with what remains of it; the rolled-back text needs laying
        // out again like any change.
        step.reset();
        throw;
    }
}

void FinishStep(TDoc& doc, bool noScroll)
{
    if (!noScroll) {
        doc.FinishOperation();
        return;
    }
    TPushedFlags flag(doc, { dfNoCaretScroll });
    doc.FinishOperation();
}

// Everything of one call while the call's own flags are pushed: the step, its re-layout
// and its place in the history.
void RunRecorded(TDoc& doc, TOperationCode code, const TOperationMethod& method, TCallState& state,
                 uint8_t nameOverride)
{
    BeginSensitiveOperation(&doc);
    TScopeGuard endSensitive([&doc] {
        doc.SetFlag(dfRepaintDeferred, false);
        EndSensitiveOperation();
    });
    TPushedFlags running(doc, { dfOperationRunning, dfPaintDeferred });
    // Whatever the editing method pushed and could not pop goes too.
    const int32_t flagDepth = doc.FlagDepth();
    TScopeGuard leftovers([&doc, flagDepth] { doc.PopFlags(doc.FlagDepth() - flagDepth); });

    doc.SetFlag(dfStepRecorded, false);
    doc.SetFlag(dfRecreateCaret, false);
    if (!doc.Flag(dfKeepLabelSelection))
        doc.SetFlag(dfSelectionCoversLabels, false);

    auto step = std::make_unique<TOperation>(doc, DefaultUndoName(code));
    RunInStep(doc, method, state, step);
    if (doc.Flag(dfRepaintDeferred)) {
        if (doc.DocForm)
            doc.DocForm->RefreshRulers();
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestDeferredRepaint();
    }
    // An empty step is dropped, and a hidden document keeps no history (its changes
    // stand).
    if (step->IsEmpty() || doc.Flag(dfHidden))
        return;
    step->SnapshotFieldResultsAfter();
    FinishStep(doc, state.NoScroll);
    if (nameOverride != NoUndoNameOverride)
        step->UndoName = nameOverride;
    doc.PushOperation(std::move(step));
    doc.SetFlag(dfStepRecorded, true);
    doc.SetFlag(dfUntouched, false);
    RunFollowUp(doc, code, state);
    doc.SetFlag(dfStepRecorded, true);
}

} // namespace

void RunOperation(TDoc& doc, TOperationCode code, const TOperationMethod& method)
{
    TCallState state;
    // Taken now, so that an operation nested in the editing method cannot take the
    // caller's name for its own step.
    const uint8_t nameOverride = doc.UndoNameOverride;
    doc.UndoNameOverride = NoUndoNameOverride;
    // Begun before the call's own flags, so that it outlasts them until the after-step.
    if (code == TOperationCode::GenerateIndex && doc.ViewMode != 0)
        state.PageView.emplace(doc);
    RunRecorded(doc, code, method, state, nameOverride);
    RunAfterStep(doc, code, state);
    if (doc.Flag(dfRecreateCaret) && doc.DocForm)
        doc.DocForm->RecreateCaret();
}

template <class TRequest>
void TDoc::Perform(const TRequest& request)
{
    RunOperation(*this, TRequest::Code, TTypedMethod<TRequest>(request));
}

#define OPERATION(code, name, undoName, followUp, afterStep)                                       \
    template void TDoc::Perform(const T##name##Request&);
#include "editing/Operations.def"
#undef OPERATION
