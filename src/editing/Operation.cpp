/*
 * An undoable editing step: a list of sub-operations together with the selection and caret before
 * and after it. When a header or footer is being edited, it also keeps snapshots of the
 * auto-updated field results there. Exchange first restores those results, then runs the
 * sub-operations (newest first on undo, oldest first on redo) under a progress bar for large
 * steps, and then hands the saved selection and caret to the document's post actions. Two steps in
 * different documents can be linked for drag and drop, and each exchange follows its partner when
 * that partner is next in its own history.
 */
#include "editing/Operation.h"

#include "foundation/ScopeGuard.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/UndoNames.h"

#include <cstdio>

namespace {

// Each new TOperation takes the next number; LastOperationSerial reports the most recent one.
int32_t g_operationSerial = 0;

// Keeps the main window's progress bar over the sub-operations of a large step,
// unless a longer action shows its own.
class TProgress
{
public:
    TProgress(const TOperation& step, const char* format)
    {
        TMainFormServices* mainForm = GetMainForm();
        // No bar is shown without a main window, while another bar is already up, or for a step
        // that is not large.
        if (!mainForm || mainForm->IsProgressShown() || !step.IsLarge())
            return;
        char text[160];
        // The text is cut to 159 characters plus the terminator when the name is long.
        std::snprintf(text, sizeof text, format, UndoName(step.UndoName));
        // The bar's range is the sub-operation count, and Step advances it by one per
        // sub-operation.
        mainForm->BeginProgress(static_cast<int32_t>(step.SubOperations.size()), text);
        m_mainForm = mainForm;
    }
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;
    ~TProgress()
    {
        // Only a bar that this object began is ended.
        if (m_mainForm)
            m_mainForm->EndProgress();
    }
    void Step()
    {
        if (m_mainForm)
            m_mainForm->SetProgressPosition(++m_position);
    }

private:
    TMainFormServices* m_mainForm { nullptr };
    int32_t m_position { 0 };
};

} // namespace

int32_t LastOperationSerial()
{
    return g_operationSerial;
}

TOperation::TOperation(TDoc& doc, TUndoName undoName)
    : SerialNumber(++g_operationSerial), Document(doc), UndoName(undoName),
      SelectionBefore(NewFragment()), SelectionAfter(NewFragment()), CaretBefore(doc.Caret)
{
    // The selection's ranges and its Block setting are both kept so undo can bring back the same
    // kind of selection.
    SelectionBefore->CopyRanges(*doc.Selection);
    SelectionBefore->Block = doc.Selection->Block;
    // Field results are snapshotted only while a header or footer is being edited; otherwise
    // ResultsBefore stays empty and restoring it does nothing.
    if (doc.EditedHeaderFooter) {
        HeaderFooterBefore = doc.EditedHeaderFooter;
        ResultsBefore.emplace();
        SnapshotFieldResults(*ResultsBefore);
    }
}

TOperation::~TOperation()
{
    // The partner step forgets this one only if it still points here, so it is not left holding a
    // destroyed step.
    if (Linked && Linked->Linked == this)
        Linked->Linked = nullptr;
    // Newest first: a later change may lean on what an earlier one put in place.
    while (!SubOperations.empty())
        SubOperations.pop_back();
}

void TOperation::SnapshotFieldResults(TFieldResultSnapshot& snapshot) const
{
    const TTextRange range = Document.GetHeaderFooterRange();
    if (IsEmptyRange(range))
        return;
    const TFieldTypeSet autoUpdated = AutoUpdatedFieldTypes();
    for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph && p < Document.ParCount();
         ++p) {
        TPar& par = *Document.Par(p);
        // The paragraph's stream is normalized before it is walked for field start tags.
        NormalizeParagraphStream(par);
        for (const TStreamItem& item : TStreamItems(par)) {
            if (!item.IsTag() || item.Tag.Kind != tkFieldStart)
                continue;
            TField* field = Document.FieldById(item.Tag.Value);
            // Only plain fields count whose type code is at most 95 and is in the auto-updated
            // set; the code is range-checked before the set is tested.
            if (!field || field->Kind != fkField || field->TypeCode > 95 ||
                !autoUpdated.test(field->TypeCode))
                continue;
            // Each entry pairs the field's current head text with the field itself.
            snapshot.push_back({ Document.GetRangeHeadTextW(field->Range, 0), field });
        }
    }
}

void TOperation::RestoreFieldResults(const std::optional<TFieldResultSnapshot>& snapshot,
                                     TField* headerFooter)
{
    if (!snapshot)
        return;
    // Saved results are written back from the last entry to the first.
    for (auto entry = snapshot->rbegin(); entry != snapshot->rend(); ++entry)
        entry->Field->SavedResult = entry->Text;
    // Without a header or footer, only the saved texts are put back; nothing is recomputed.
    if (!headerFooter)
        return;
    // Recomputed without recording: the results are part of the state being restored.
    Document.SetFlag(dfRestoringFieldResults, true);
    // The guard ends the nested operation and clears the flag however the update ends.
    Document.BeginOperation(nullptr);
    TScopeGuard end([this] {
        Document.EndOperation();
        Document.SetFlag(dfRestoringFieldResults, false);
    });
    TTextRange range = headerFooter->Range;
    TFieldTypeSet types = AutoUpdatedFieldTypes();
    Document.UpdateFieldResults(nullptr, range, types);
}

void TOperation::SnapshotFieldResultsAfter()
{
    if (!Document.EditedHeaderFooter)
        return;
    HeaderFooterAfter = Document.EditedHeaderFooter;
    ResultsAfter.emplace();
    SnapshotFieldResults(*ResultsAfter);
}

void TOperation::Exchange(TDirection direction)
{
    const bool undo = direction == TDirection::Undo;
    {
        // The caret survives putting field results back, which may move it.
        TScopeGuard keepCaret([this, caret = Document.Caret] { Document.Caret = caret; });
        if (undo)
            RestoreFieldResults(ResultsAfter, HeaderFooterAfter);
        else
            RestoreFieldResults(ResultsBefore, HeaderFooterBefore);
    }
    {
        TProgress progress(*this, undo ? "Undoing %s ..." : "Redoing %s ...");
        TPostActions& post = Document.GetPostActions();
        const size_t count = SubOperations.size();
        for (size_t i = 0; i < count; ++i) {
            // The anchor is reset before every sub-operation, so one sub-operation's anchor does
            // not carry into the next.
            post.AnchorX = NoAnchor;
            if (undo)
                SubOperations[count - 1 - i]->Undo();
            else
                SubOperations[i]->Redo();
            progress.Step();
        }
    }
    TPostActions& post = Document.GetPostActions();
    // The post actions receive the selection, its Block setting and the caret of the side being
    // returned to: before the step on undo, after it on redo.
    post.Selection->CopyRanges(undo ? *SelectionBefore : *SelectionAfter);
    post.Selection->Block = (undo ? SelectionBefore : SelectionAfter)->Block;
    post.Caret = undo ? CaretBefore : CaretAfter;
    FollowLinkedStep(direction);
}

void TOperation::FollowLinkedStep(TDirection direction)
{
    // The flag is set on the partner's document while it runs, so when the partner's step tries to
    // follow its link back here, it finds the flag on its own document and stops; this keeps the
    // two from calling each other endlessly.
    if (!Linked || Document.Flag(dfLinkedStepRunning))
        return;
    TDoc& other = Linked->Document;
    const bool undo = direction == TDirection::Undo;
    // Only in strict history order: the linked step must be the one that undo (redo)
    // of its document would take next.
    const bool current = undo ? other.IsCurrentUndoStep(*Linked) : other.IsCurrentRedoStep(*Linked);
    if (!current)
        return;
    other.SetFlag(dfLinkedStepRunning, true);
    TScopeGuard clear([&other] { other.SetFlag(dfLinkedStepRunning, false); });
    if (undo)
        other.Undo(true);
    else
        other.Redo();
    // After undo, the document named by DocAfterUndo is activated; after redo, the one named by
    // DocAfterRedo. A null value activates nothing.
    TDoc* activate = undo ? DocAfterUndo : DocAfterRedo;
    if (TMainFormServices* mainForm = GetMainForm(); mainForm && activate)
        mainForm->RequestActivation(activate);
}

void TOperation::Undo()
{
    Exchange(TDirection::Undo);
}

void TOperation::Redo()
{
    Exchange(TDirection::Redo);
}

void TOperation::LinkDragAndDrop(TOperation& sourceStep, TOperation& dropStep)
{
    // Redoing the source step activates the drop document, and undoing the drop step activates the
    // source document; the drop step is also given the drag-and-drop name.
    sourceStep.Linked = &dropStep;
    sourceStep.DocAfterRedo = &dropStep.Document;
    dropStep.Linked = &sourceStep;
    dropStep.DocAfterUndo = &sourceStep.Document;
    dropStep.UndoName = unDragAndDrop;
}
