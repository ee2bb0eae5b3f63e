/*
 * Handles the release of a text drag. CommitTextDrag reads the drop position from the caret and
 * picks one of three outcomes: a drop inside the selection only clears it, a drop with the drop
 * caret shown moves or copies the text through DropSelectionAt, and any other release with a
 * clicked character removes that character's range from a multiple selection. The dwDragCopies
 * flag makes the drop a copy rather than a move and also decides how the selection's own ends
 * count.
 */
#include "docwindow/DocFormCore.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "services/SoundManager.h"

#include <vector>

// What releasing the button after dragging selected text does: the text moves or is
// copied to the drop caret, or the release only ends a click on the selection.

namespace {

// "End of a dragging operation"
constexpr int32_t DragEndSound = 10020;

// The copy of a drop keeps the story's final mark movable and ends up selected.
constexpr uint16_t DropFlags = dlFinalMark | mcSelectPasted;

bool IsNoteStory(int32_t story)
{
    return story == siFootnotes || story == siEndnotes;
}

bool IsBreakCode(uint8_t code)
{
    return code == ccSectionBreak || code == ccColumnBreak || code == ccPageBreak;
}

// The selected text holds a section, column or page break, or a note reference: none of
// them can stand in a note.
bool SelectionUnfitForNotes(TDoc& doc, const TCompoundFragment& selection)
{
    for (int32_t r = 0; r < selection.Count(); ++r) {
        const TTextRange& range = selection.Item(r);
        // The range is also bounded by the document's paragraph count, so a range reaching past
        // the last paragraph stops there.
        for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph && p < doc.ParCount();
             ++p) {
            const TPar& par = *doc.Par(p);
            const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
            const int32_t to = p == range.End.Paragraph ? range.End.Offset : par.Length();
            // A range from offset 3 of one paragraph to offset 5 of a later one scans [3, length)
            // of the first, whole middle paragraphs and [0, 5) of the last.
            for (int32_t i = std::max(from, 0); i < std::min(to, par.Length()); ++i)
                if (IsBreakCode(par.CodeAt(i)))
                    return true;
        }
    }
    std::vector<TField*> references;
    doc.CollectFieldsInFragment(selection, fkNoteReference, references, -1);
    return !references.empty();
}

} // namespace

bool TDocFormCore::DropInsideSelection(const TTextPosition& drop) const
{
    const TCompoundFragment& selection = *m_doc.Selection;
    // A selection of several ranges never counts as a drop inside it.
    if (selection.Count() != 1)
        return false;
    const TTextRange& range = selection.Item(0);
    // Example: with a selection from offset 4 to 9, a drop at 4 gives afterStart 0, so a move is
    // taken as inside while a copy goes ahead.
    const int afterStart = ComparePositions(drop, range.Start);
    const int beforeEnd = ComparePositions(range.End, drop);
    // A copy right at either end of the text is a copy; a move there changes nothing.
    if (Flag(dwDragCopies))
        return afterStart > 0 && beforeEnd > 0;
    return afterStart >= 0 && beforeEnd >= 0;
}

void TDocFormCore::CommitTextDrag(const TTextPosition* clickedCharacter)
{
    if (!m_doc.HasSelection())
        return;
    const TTextPosition drop = m_doc.Caret;
    if (DropInsideSelection(drop)) {
        // Nothing is moved; the release only drops the selection.
        m_doc.ClearSelection(0);
        return;
    }
    if (Flag(dwDropCaretShown)) {
        DropSelectionAt(drop);
        return;
    }
    // Without a shown drop caret the release was a click, and only a known clicked character
    // changes the selection.
    if (clickedCharacter)
        DeselectClickedRange(*clickedCharacter);
}

void TDocFormCore::DropSelectionAt(const TTextPosition& drop)
{
    TCompoundFragment& selection = *m_doc.Selection;
    if (m_doc.SelectionHasNoteEndMark()) {
        ShowInformation("This operation is not possible when the selection includes the last "
                        "paragraph mark of a footnote/endnote.");
        return;
    }
    if (IsNoteStory(m_doc.StoryOfParagraph(drop.Paragraph)) &&
        SelectionUnfitForNotes(m_doc, selection)) {
        ShowInformation("This operation is not possible on footnotes/endnotes.");
        return;
    }
    uint16_t flags = DropFlags;
    // Several ranges get the whole-words spacing flag; a single range gets smart spacing only when
    // it holds whole words.
    if (GetOptions().Edit.Has(TEditOptions::efWiseCutAndPaste)) {
        if (selection.Count() > 1)
            flags |= dlSmartSpacingWholeWords;
        else if (m_doc.IsWholeWordsSelection(selection))
            flags |= dlSmartSpacing;
    }
    if (!Flag(dwDragCopies))
        flags |= mcMove;
    const TPooledFragment source = m_doc.CopySelection();
    const bool single = source->Count() == 1;
    // Item(0) relies on the selection being non-empty, which CommitTextDrag checks before calling
    // here.
    const TTextPosition sourceStart = source->Item(0).Start;
    const TTextPosition sourceEnd = source->Last().End;
    // A single range is sent only as its two ends; several ranges send the fragment itself,
    // spanning from the first range's start to the last range's end.
    m_doc.Perform(TMoveOrCopyFragmentRequest { .Fragment = single ? nullptr : source.get(),
                                               .SourceStart = sourceStart,
                                               .SourceEnd = sourceEnd,
                                               .Target = drop,
                                               .Flags = flags });
    if (Flag(dwDragFeedback))
        PlayEventSound(DragEndSound);
}

void TDocFormCore::DeselectClickedRange(const TTextPosition& clicked)
{
    TCompoundFragment& selection = *m_doc.Selection;
    // With one range or none, clearing removes the whole selection.
    if (selection.Count() <= 1) {
        m_doc.ClearSelection(0);
        return;
    }
    for (int32_t r = 0; r < selection.Count(); ++r) {
        const TTextRange& range = selection.Item(r);
        // Ranges are half-open: a click at a range's end is outside it, and only the first range
        // holding the click is deleted.
        if (ComparePositions(range.Start, clicked) <= 0 &&
            ComparePositions(clicked, range.End) < 0) {
            selection.Delete(r);
            break;
        }
    }
    m_doc.UpdateCurrentFormat();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    m_doc.Repaint();
}
