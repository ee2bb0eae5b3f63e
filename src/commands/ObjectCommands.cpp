/*
 * Decides which object, section and Sections-page commands can run and carries them out on the
 * command-target document. HandlesObjectCommand answers whether an id is run here, and for dialog
 * and page commands also whether the needed dialog or page exists. RunObjectCommand routes by id
 * ranges and then by single ids to the helpers in the anonymous namespace. Several helpers run
 * other commands through the manager, such as cmSelectPicture before a copy or delete. While they
 * do, they push dfNoPiecewiseSelectionRepaint so that SelectObjects leaves revealing the selection
 * to the outer command. Section helpers refresh the document's section bounds before reading
 * SortedSections, and they resolve the page's highlighted index against that list.
 */
#include "commands/ObjectCommands.h"

#include "commands/CommandManager.h"
#include "commands/FieldCommandGroups.h"
#include "commands/FieldDialogServices.h"
#include "commands/InsertCommandSteps.h"
#include "commands/ObjectDialogServices.h"
#include "commands/PanelServices.h"
#include "documents/CommandTarget.h"
#include "editing/OperationRequests.h"
#include "editing/OwnedOperation.h"
#include "editing/SectionSubOperations.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Memory.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/UndoNames.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int32_t sndFormatBrush = 10080;
constexpr int32_t sndDeletion = 2300;

// The buttons that open a drop-down menu or a colour palette on the command bars: the
// bar does the work, the command itself has nothing to do.
bool IsDropDownButton(int32_t commandId)
{
    switch (commandId) {
    case cmReducePictureQuality:
    case cmInsertSectionBreak:
    case cmEditHighlightedFormat:
    case cmCellShading:
        return true;
    default:
        return false;
    }
}

// The commands that open their button's drop-down menu on the toolbar band.
bool OpensBandMenu(int32_t commandId)
{
    switch (commandId) {
    case cmChangeSectionBreak:
    case cmInsertItem:
    case cmSelectItem:
    case cmCellAlignment:
        return true;
    default:
        return false;
    }
}

// --- Pictures and horizontal lines ------------------------------------------------------

int32_t ObjectKind(int32_t commandId)
{
    // Relies on the order of the command numbers: every horizontal-line command passed here must
    // be numbered at or above cmHorizontalLineFormat, and every picture command below it.
    return commandId >= cmHorizontalLineFormat ? TDoc::coHorzRules : TDoc::coPictures;
}

// The objects of the kind in the selection, the one at the caret first.
std::vector<TDocObject*> CollectObjects(TDoc& doc, int32_t kind)
{
    std::vector<TDocObject*> objects;
    TPooledFragment ranges(NewFragment());
    doc.CollectSelectionObjects(objects, *ranges, kind);
    // std::rotate over [begin, atCaret + 1) moves only the caret's object to the front and keeps
    // the rest in order; e.g. [a, b, c] with b at the caret becomes [b, a, c].
    const auto atCaret = std::find(objects.begin(), objects.end(), doc.GetObjectAt(doc.Caret));
    if (atCaret != objects.end())
        std::rotate(objects.begin(), atCaret, atCaret + 1);
    return objects;
}

// Picture Format edits one format per object. The horizontal-line dialog edits only the first
// format, which belongs to the object at the caret if there is one, and that format is then copied
// to every other object.
void FormatSelectionObjects(TDoc& doc, int32_t commandId)
{
    std::vector<TDocObject*> objects = CollectObjects(doc, ObjectKind(commandId));
    if (objects.empty())
        return;
    // The vector holds copies of the formats, so a cancelled dialog leaves the objects unchanged.
    std::vector<TDocObjFormatParams> formats;
    for (const TDocObject* object : objects)
        formats.push_back(object->Format);
    if (commandId == cmPictureFormat) {
        if (GetObjectDialogServices().EditPictureFormat(objects, formats))
            doc.Perform(TFormatObjectsRequest { .Formats = formats, .Objects = &objects });
        return;
    }
    TFieldDialogServices& dialogs = GetFieldDialogServices();
    if (!dialogs.EditHorizontalLine(formats.front(), AvailableLineWidth(doc)))
        return;
    SetHorizontalLineDefaults(formats.front());
    // Copies the caret object's edited format over the others, so all selected lines end up alike;
    // with a single object the range is empty.
    std::fill(formats.begin() + 1, formats.end(), formats.front());
    doc.UndoNameOverride = unHorizontalLine;
    // The guard resets the override when the function leaves, even if Perform throws, so later
    // undo steps keep their own names.
    const TScopeGuard clear([&doc] { doc.UndoNameOverride = NoUndoNameOverride; });
    doc.Perform(TFormatObjectsRequest { .Formats = formats, .Objects = &objects });
}

void SelectObjects(TDoc& doc, int32_t commandId)
{
    std::vector<TDocObject*> objects;
    TPooledFragment ranges(NewFragment());
    // The returned count is zero when no object of the kind lies in the selection; in that case
    // the selection is left as it is.
    if (doc.CollectSelectionObjects(objects, *ranges, ObjectKind(commandId)) == 0)
        return;
    SelectFragments(doc, *ranges);
    // Inside another command the caller shows the outcome.
    if (!doc.Flag(dfNoPiecewiseSelectionRepaint))
        RevealSelection(doc);
}

// The copy runs on the selection that cmSelectPicture makes, so the two commands must run in this
// order. The pushed flag keeps SelectObjects from revealing the picture selection while it is only
// a step of the copy.
void CopyPictures(TCommandManager& manager, TDoc& doc)
{
    if (CollectObjects(doc, TDoc::coPictures).empty())
        return;
    TPushedFlags inside(doc, { dfNoPiecewiseSelectionRepaint });
    const TSavedSelection saved(doc);
    manager.ExecuteCommand(cmSelectPicture);
    manager.ExecuteCommand(cmEditCopy);
}

// Without an object of the kind in it, the selection stays: it is text the user chose.
void DeleteObjects(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    if (CollectObjects(doc, ObjectKind(commandId)).empty())
        return;
    TPushedFlags inside(doc, { dfNoPiecewiseSelectionRepaint });
    manager.ExecuteCommand(commandId == cmDeletePicture ? cmSelectPicture
                                                        : cmSelectHorizontalLine);
    // Deletes only when selecting the objects produced a selection.
    if (doc.HasSelection())
        DeleteSelectedText(doc);
}

// --- Format Brush -------------------------------------------------------------------------

void ApplyFormatBrush(TCommandManager& manager, TDoc& doc)
{
    doc.Perform(TApplyFormatBrushRequest {});
    // A palette entry applied through the brush keeps the selection it formatted.
    if ((manager.Flags & TCommandManager::cfApplyingPaletteEntry) == 0)
        doc.SetCursor(doc.Caret, TDoc::scRemoveSelection);
    PlayEventSound(sndFormatBrush);
}

// --- Sections -----------------------------------------------------------------------------

TSection* CaretSection(TDoc& doc)
{
    // Bounds are refreshed first so that a paragraph index maps to the current sections.
    doc.UpdateSectionBounds();
    return doc.SectionOfParagraph(doc.Caret.Paragraph);
}

// The section the Sections page highlights; nullptr for none.
TSection* HighlightedSection(TDoc& doc)
{
    doc.UpdateSectionBounds();
    const int32_t index = GetPanelServices().HighlightedSection();
    // An index of -1 or one past the list after an edit gives nullptr rather than an out-of-range
    // read.
    if (index < 0 || index >= static_cast<int32_t>(doc.SortedSections.size()))
        return nullptr;
    return doc.SortedSections[static_cast<size_t>(index)];
}

int32_t SectionIndex(const TDoc& doc, const TSection* section)
{
    const auto found = std::find(doc.SortedSections.begin(), doc.SortedSections.end(), section);
    // Gives -1 when the section is not in the list, including for nullptr.
    return found == doc.SortedSections.end()
               ? -1
               : static_cast<int32_t>(found - doc.SortedSections.begin());
}

void MergeSections(TDoc& doc, TSection* target, TSection* source)
{
    // Either section may be nullptr, e.g. SectionAfter of the last section; the merge is then
    // skipped.
    if (target && source)
        doc.Perform(TAssignSectionFormatRequest { .Target = *target, .Source = *source });
}

void ChangeSectionBreakKind(TDoc& doc, int32_t commandId)
{
    // The break kind is the offset from cmFirstBreakKind; e.g. cmFirstBreakKind + 2 gives kind 2.
    doc.Perform(TChangeSectionBreakRequest {
        .Paragraph = doc.Caret.Paragraph, .Kind = static_cast<uint8_t>(commandId - cmFirstBreakKind) });
    TSectionsPageServices& page = GetSectionsPageServices();
    if (!page.IsSectionsPageCurrent())
        return;
    const int32_t highlighted = GetPanelServices().HighlightedSection();
    // Re-remembers the highlighted index after the change, so the Sections page keeps the same
    // entry in front.
    if (highlighted >= 0)
        page.RememberSection(doc, highlighted);
}

void ShowSectionProperties(TCommandManager& manager, TDoc& doc)
{
    TSectionsPageServices& page = GetSectionsPageServices();
    // The caret's section is remembered before the page is shown so that the page opens on it; an
    // unknown section passes -1.
    page.RememberSection(doc, SectionIndex(doc, CaretSection(doc)));
    if (!page.IsControlBoardShown())
        manager.ExecuteCommand(cmShowControlBoard);
    page.ShowSectionsPage();
}

// The Sections page's commands work in the main text.
void LeaveHeaderFooter(TCommandManager& manager, TDoc& doc)
{
    if (doc.EditedHeaderFooter)
        manager.ExecuteCommand(cmEndHeaderFooterEditing);
}

void GoToHighlightedSection(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    LeaveHeaderFooter(manager, doc);
    const TSection* section = HighlightedSection(doc);
    if (!section)
        return;
    {
        // Caret scrolling is held off while the caret moves, so the view scrolls once, centred,
        // after the flags are popped.
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        const bool inside = doc.Caret.Paragraph >= section->FirstParagraph &&
                            doc.Caret.Paragraph <= section->LastParagraph;
        // cmGoToHighlightedSection leaves a caret that is already inside the section where it is;
        // cmGoToSectionStart always moves to the section's first paragraph.
        if (commandId != cmGoToHighlightedSection || !inside)
            doc.SetCursorPos(section->FirstParagraph, 0, 0, TDoc::scRemoveSelection);
    }
    doc.ScrollCaretIntoView(TDoc::svCentre);
    FocusDocumentWindow(doc);
}

void SelectSection(TCommandManager& manager, TDoc& doc)
{
    LeaveHeaderFooter(manager, doc);
    const TSection* section = HighlightedSection(doc);
    if (!section)
        return;
    {
        // Painting is suppressed while the caret moves, the view scrolls and the selection is set;
        // the single Repaint after the scope shows the result.
        TPushedFlags quiet(doc, { dfScrollWithoutPaint, dfNoPiecewiseSelectionRepaint });
        doc.SetCursorPos(section->FirstParagraph, 0, 0, TDoc::scRemoveSelection);
        doc.ScrollCaretIntoView(TDoc::svCentre);
        const int32_t last = section->LastParagraph;
        // The selection runs from the start of the first paragraph to the full length of the last
        // one.
        doc.SetSelection(section->FirstParagraph, 0, last, doc.Par(last)->Length(), 0);
    }
    doc.Repaint();
    // The section stays selected, caret and anchor at its start, so that moving the
    // caret starts from there.
    MakePosition(section->FirstParagraph, 0, doc.Anchor);
    FocusDocumentWindow(doc);
}

void MergeHighlightedSection(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    LeaveHeaderFooter(manager, doc);
    TSection* section = HighlightedSection(doc);
    if (!section)
        return;
    const int32_t index = SectionIndex(doc, section);
    // e.g. with sections 0..3, merging section 0 with the previous one gives -1, and merging
    // section 3 with the next one gives 4; both are out of range and do nothing.
    const int32_t other = commandId == cmMergeWithPrevious ? index - 1 : index + 1;
    if (other < 0 || other >= static_cast<int32_t>(doc.SortedSections.size()))
        return;
    MergeSections(doc, section, doc.SortedSections[static_cast<size_t>(other)]);
}

// Deleting the last section leaves its page settings to nothing: the section before it
// becomes the last one, keeping its own settings, and its break goes with the deleted
// text.
void DeleteSection(TCommandManager& manager, TDoc& doc)
{
    LeaveHeaderFooter(manager, doc);
    TSection* section = HighlightedSection(doc);
    if (!section)
        return;
    const bool last = SectionIndex(doc, section) + 1 == static_cast<int32_t>(doc.SortedSections.size());
    TSection* previous = doc.SectionBefore(*section);
    // A last section with no section before it is the only section, which is never deleted.
    if (last && !previous)
        return;
    int32_t first = section->FirstParagraph;
    int32_t end = section->LastParagraph;
    {
        // Every edit below belongs to one undo step named for deleting text; Finish closes it.
        TOwnedOperation operation(doc, unDeleteText);
        if (last) {
            const int32_t breakParagraph = first - 1;
            // The caret goes just before the final character of the paragraph before the section,
            // and a new paragraph break is inserted there.
            doc.SetCursorPos(breakParagraph, doc.Par(breakParagraph)->Length() - 1, 0,
                             TDoc::scRemoveSelection);
            doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::Yes);
            TMemory paragraphBreak;
            paragraphBreak.AppendString("\r\n");
            doc.InsertAtCaret(paragraphBreak, 0);
            auto exchange =
                std::make_unique<TExchangeSectFormattingOperation>(doc, *previous, *section);
            // Redo applies the exchange of section formatting now, and adding it as a
            // sub-operation makes undo reverse it together with the text.
            exchange->Redo();
            doc.AddSubOperation(std::move(exchange));
            // The inserted break adds a paragraph before the section, shifting the section's
            // paragraphs down by one; e.g. a section 10..14 becomes 11..15, so end moves to 15
            // while first stays 10.
            ++end;
        }
        TTextPosition start;
        TTextPosition stop;
        MakePosition(first, 0, start);
        // The document's last paragraph mark never goes: the deletion starts at the mark
        // that now ends the previous section's text, which takes its place.
        if (last)
            MakePosition(first - 1, doc.Par(first - 1)->Length() - 1, start);
        // Stops at the end of the section's last paragraph.
        MakePosition(end, doc.Par(end)->Length(), stop);
        doc.DeleteRange(nullptr, start, stop, 0);
        operation.Finish();
    }
    PlayEventSound(sndDeletion);
    FocusDocumentWindow(doc);
}

bool IsSectionsPageCommand(int32_t commandId)
{
    // Assumes the Sections-page command ids from cmGoToHighlightedSection to cmDeleteSection are
    // contiguous, with cmGoToSectionStart lying outside that run.
    return (commandId >= cmGoToHighlightedSection && commandId <= cmDeleteSection) ||
           commandId == cmGoToSectionStart;
}

} // namespace

bool HandlesObjectCommand(int32_t commandId)
{
    // Drop-down buttons count as handled, but RunObjectCommand lets them fall through to its
    // default case, so running them does nothing.
    if (IsDropDownButton(commandId) || OpensBandMenu(commandId))
        return true;
    if (commandId >= cmFirstColorReduction && commandId <= cmLastColorReduction)
        return true;
    if (commandId >= cmFirstBreakKind && commandId <= cmLastBreakKind)
        return true;
    // Sections-page commands and cmSectionProperties are handled only while a Sections page
    // exists, so they stay disabled otherwise.
    if (IsSectionsPageCommand(commandId) || commandId == cmSectionProperties)
        return GetSectionsPageServices().HasSectionsPage();
    const TObjectDialogServices& dialogs = GetObjectDialogServices();
    switch (commandId) {
    case cmPictureFormat:
        return dialogs.HasPictureFormatDialog();
    case cmHorizontalLineFormat:
        return GetFieldDialogServices().HasEditHorizontalLine();
    case cmApplyTemplate:
        return dialogs.HasApplyTemplateDialog();
    case cmColumns:
        return dialogs.HasColumnsDialog();
    case cmSelectPicture:
    case cmCopyPicture:
    case cmDeletePicture:
    case cmSelectHorizontalLine:
    case cmDeleteHorizontalLine:
    case cmApplyFormatBrush:
    case cmMergeNextIntoPrevious:
    case cmMergePreviousIntoNext:
        return true;
    default:
        return false;
    }
}

void RunObjectCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    if (OpensBandMenu(commandId)) {
        // Without a main form the band menu is not opened and the command does nothing.
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->ActivateBandCommandControl(commandId);
        return;
    }
    if (commandId >= cmFirstColorReduction && commandId <= cmLastColorReduction) {
        // The colour depth passed is the offset from cmFirstColorReduction.
        doc.Perform(TProcessImagesRequest {
            .ColorDepth = static_cast<uint8_t>(commandId - cmFirstColorReduction) });
        return;
    }
    if (commandId >= cmFirstBreakKind && commandId <= cmLastBreakKind) {
        ChangeSectionBreakKind(doc, commandId);
        return;
    }
    switch (commandId) {
    case cmPictureFormat:
    case cmHorizontalLineFormat:
        FormatSelectionObjects(doc, commandId);
        break;
    case cmSelectPicture:
    case cmSelectHorizontalLine:
        SelectObjects(doc, commandId);
        break;
    case cmCopyPicture:
        CopyPictures(manager, doc);
        break;
    case cmDeletePicture:
    case cmDeleteHorizontalLine:
        DeleteObjects(manager, doc, commandId);
        break;
    case cmApplyTemplate:
        GetObjectDialogServices().ShowApplyTemplateDialog();
        break;
    case cmApplyFormatBrush:
        ApplyFormatBrush(manager, doc);
        break;
    case cmColumns:
        GetObjectDialogServices().ShowColumnsDialog(doc);
        break;
    case cmMergeNextIntoPrevious:
        if (TSection* caret = CaretSection(doc))
            MergeSections(doc, doc.SectionAfter(*caret), caret);
        break;
    case cmMergePreviousIntoNext:
        if (TSection* caret = CaretSection(doc))
            MergeSections(doc, caret, doc.SectionAfter(*caret));
        break;
    case cmSectionProperties:
        ShowSectionProperties(manager, doc);
        break;
    case cmGoToHighlightedSection:
    case cmGoToSectionStart:
        GoToHighlightedSection(manager, doc, commandId);
        break;
    case cmSelectHighlightedSection:
        SelectSection(manager, doc);
        break;
    case cmMergeWithPrevious:
    case cmMergeWithNext:
        MergeHighlightedSection(manager, doc, commandId);
        break;
    case cmDeleteSection:
        DeleteSection(manager, doc);
        break;
    default:
        break;
    }
}
