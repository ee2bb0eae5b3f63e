#pragma once

#include "editing/SubOperation.h"
#include "model/CompoundFragment.h"
#include "model/TextPosition.h"
#include "model/UndoNames.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDoc;
class TField;

// The result text of an automatically updated field of a header or footer, with the
// field it belongs to.
struct TFieldResultEntry
{
    std::u16string Text;
    TField* Field { nullptr };
};
using TFieldResultSnapshot = std::vector<TFieldResultEntry>;

// One undoable step: the sub-operations its editing methods recorded, in order, with
// the selection and caret before and after it. Undo takes the sub-operations back
// from the last to the first; redo replays them from the first.
class TOperation
{
public:
    // Takes the selection and the caret as they are now, and the results of the fields
    // of the header or footer being edited.
    TOperation(TDoc& doc, TUndoName undoName);
    TOperation(const TOperation&) = delete;
    TOperation& operator=(const TOperation&) = delete;
    // Breaks the link of a step in another document to this one.
    ~TOperation();

    bool IsEmpty() const { return SubOperations.empty(); }
    // Long enough to show progress while it is undone or redone.
    bool IsLarge() const { return SubOperations.size() > 49; }

    void SnapshotFieldResults(TFieldResultSnapshot& snapshot) const;
    void RestoreFieldResults(const std::optional<TFieldResultSnapshot>& snapshot,
                             TField* headerFooter);
    void SnapshotFieldResultsAfter();

    void Undo();
    void Redo();

    // Joins two steps of different documents that one drag and drop made (the text
    // dropped into target, and its removal from the source): undoing or redoing
    // either takes the other along while it is its document's current step.
    static void LinkDragAndDrop(TOperation& sourceStep, TOperation& dropStep);

    std::optional<TFieldResultSnapshot> ResultsBefore;
    std::optional<TFieldResultSnapshot> ResultsAfter;
    TField* HeaderFooterBefore { nullptr };
    TField* HeaderFooterAfter { nullptr };
    int32_t SerialNumber { 0 };
    // Set by the window and the Delete and Backspace commands on single-character
    // steps, for grouping them in undo.
    uint8_t Typing { 0 };
    uint8_t Space { 0 };
    uint8_t Deletion { 0 };
    // Undo and redo take this step and the one before it as one.
    uint8_t Join { 0 };
    std::vector<std::unique_ptr<TSubOperation>> SubOperations;
    TDoc& Document;
    uint8_t UndoName { 0 };
    TPooledFragment SelectionBefore;
    TPooledFragment SelectionAfter;
    TTextPosition CaretBefore;
    TTextPosition CaretAfter;
    // 1 when the caret was allowed to scroll into view when the step was recorded.
    uint8_t ScrollFlag { 1 };
    TOperation* Linked { nullptr };
    TDoc* DocAfterUndo { nullptr };
    TDoc* DocAfterRedo { nullptr };

private:
    enum class TDirection
    {
        Undo,
        Redo,
    };
    void Exchange(TDirection direction);
    void FollowLinkedStep(TDirection direction);
};

// The serial number the next step will get, minus one.
int32_t LastOperationSerial();
