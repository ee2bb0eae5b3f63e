/*
 * Routes the field commands. The link, note and index groups go to their own runners, and the rest
 * are split by command-number range into table-of-contents, fields-of-one-kind and
 * locked-selection handlers. IsFieldCommand decides which commands are offered, dropping those
 * whose dialog service reports no dialog. Most handlers first gather the fields at the selection
 * from the document's lists, then act through requests passed to the document's Perform. The
 * remembered table-of-contents options in the global options are shared between the dialog and the
 * builder.
 */
#include "commands/FieldCommands.h"

#include "commands/CommandManager.h"
#include "commands/EditCommandSteps.h"
#include "commands/FieldCommandGroups.h"
#include "commands/FieldDialogServices.h"
#include "commands/PanelServices.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FieldResults.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The commands that need no dialog or other check to be offered; IsFieldCommand falls back on this
// list for any id not handled before it.
constexpr std::array PlainCommands {
    cmUpdateToc,     cmUpdateTocPageNumbers, cmSelectToc,
    cmCopyToc,       cmDeactivateToc,        cmDeleteToc,
    cmUpdateField,   cmSelectField,          cmCopyField,
    cmFieldToText,   cmDeleteField,          cmUpdateFields,
    cmLockSelection, cmIncludeInLocked,      cmExcludeFromLocked,
    cmDeleteLocked,  cmCopyLocked,           cmReselectLocked,
};

// Field types whose results depend on the page layout: their update paginates first.
constexpr std::array<int32_t, 6> PageDependentTypes { ftStyleRef, ftNumPages,     ftPage,
                                                      ftPageRef,  ftSectionPages, ftNoteRef };
// FieldAtSelection's type code for a field of any type.
constexpr int32_t AnyFieldType = 255;

// A linear search comparing each element with an int32_t, so arrays of command ids and of field
// type codes can both be searched.
template <typename T, size_t N>
bool Contains(const std::array<T, N>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// --- Table of contents ------------------------------------------------------------------

void BuildToc(TDoc& doc, TGenerateTOC_Options& options)
{
    doc.Perform(TGenerateTocRequest { .Options = options });
}

void ModifyTocProperties(TDoc& doc, TField& toc)
{
    TGenerateTOC_Options& remembered = GetOptions().Internal.Toc;
    // The instruction's values are shown for this table only; the remembered ones come
    // back whether or not the dialog was confirmed, but for the template the user chose.
    const TGenerateTOC_Options saved = remembered;
    // The guard runs on every exit, whether the dialog was confirmed, cancelled or left by an
    // exception: it keeps only the template name the dialog left and puts back every other
    // remembered option.
    const TScopeGuard restore([&remembered, &saved] {
        std::string chosenTemplate = std::move(remembered.TemplateName);
        remembered = saved;
        remembered.TemplateName = std::move(chosenTemplate);
    });
    // The table's own instruction overwrites the remembered options, so the dialog opens on this
    // table's switches rather than the last used ones.
    ParseTocInstruction(toc.Instruction, remembered);
    if (GetFieldDialogServices().ShowTOCDialog(remembered))
        BuildToc(doc, remembered);
}

void UpdateTocPageNumbers(TDoc& doc, TField& toc)
{
    // Pagination comes first so the PAGEREF results pick up the current page numbers.
    doc.PaginateAll();
    TTextRange range = doc.GetFieldRange(&toc);
    // Only PAGEREF fields inside the table's range are updated; the entries themselves are not
    // rebuilt.
    TFieldTypeSet types;
    types.set(ftPageRef);
    doc.Perform(TUpdateFieldResultsRequest { .Fragment = nullptr, .Range = range, .Types = types });
}

void DeleteToc(TDoc& doc, const std::vector<TField*>& tocs)
{
    // The tables are selected first so the text deletion after the removal request takes them out.
    SelectFieldList(doc, tocs);
    // The override gives the steps pushed here the text-deletion undo name, and it is reset once
    // both steps are done.
    doc.UndoNameOverride = unDeleteText;
    const int32_t before = doc.GetUndoStamp();
    doc.Perform(TRemoveTocRequest {});
    // The stamp after the removal: if the removal pushed a step, the deletion's step is joined to
    // it so one undo takes back both; if the stamp did not move, the deletion stays a step of its
    // own.
    const int32_t removed = doc.GetUndoStamp();
    DeleteSelectedText(doc);
    doc.UndoNameOverride = NoUndoNameOverride;
    if (removed != before)
        JoinNewStepToPrevious(doc, removed);
}

void RunTocCommand(TDoc& doc, TCommandManager& manager, int32_t commandId)
{
    if (commandId == cmTableOfContents) {
        TGenerateTOC_Options& remembered = GetOptions().Internal.Toc;
        if (GetFieldDialogServices().ShowTOCDialog(remembered))
            BuildToc(doc, remembered);
        return;
    }
    const std::vector<TField*> tocs = doc.SelectedTocFields;
    // Every command but cmTableOfContents needs a table at the selection; with none it does
    // nothing.
    if (tocs.empty())
        return;
    switch (commandId) {
    case cmTocProperties:
        ModifyTocProperties(doc, *tocs.front());
        break;
    case cmUpdateToc: {
        // The builder rebuilds the table at the caret with its own switches.
        TGenerateTOC_Options options = GetOptions().Internal.Toc;
        options.Update = 1;
        BuildToc(doc, options);
        break;
    }
    case cmUpdateTocPageNumbers:
        UpdateTocPageNumbers(doc, *tocs.front());
        break;
    case cmSelectToc:
        SelectFieldList(doc, tocs);
        break;
    case cmCopyToc:
        CopyFieldList(manager, doc, tocs);
        break;
    case cmDeactivateToc:
        doc.Perform(TRemoveTocRequest {});
        break;
    // Reached by cmDeleteToc and by any other id of the range that RunFieldCommand sends here
    // without a case above.
    default:
        DeleteToc(doc, tocs);
        break;
    }
}

// --- Fields of one kind -----------------------------------------------------------------

// The fields of the kind of the first field at the selection (or the caret), at or in the
// selection.
std::vector<TField*> CurrentKindFields(TDoc& doc)
{
    // First a field of any type at the selection or caret; if there is none and text is selected,
    // the first field found in the selection fragment is used instead.
    TField* first = doc.FieldAtSelection(fkField, AnyFieldType);
    if (!first && doc.HasSelection()) {
        std::vector<TField*> touching;
        doc.CollectFieldsInFragment(*doc.Selection, fkField, touching, -1);
        if (!touching.empty())
            first = touching.front();
    }
    if (!first)
        return {};
    // Fills SelectedFieldsOfType with the fields of that type code; the list is copied before the
    // flag is cleared.
    doc.CollectSelectionFields(first->TypeCode);
    std::vector<TField*> fields = doc.SelectedFieldsOfType;
    // The scan leaves the lists of the other kinds to be renewed for any type again.
    doc.SetFlag(dfSelectionFieldsValid, false);
    return fields;
}

void UpdateCurrentKind(TDoc& doc, const std::vector<TField*>& fields)
{
    // Needs a non-empty list, which RunCurrentKindCommand ensures. A field of type ftPage, for
    // example, paginates the whole document first; a type not in PageDependentTypes goes straight
    // to the update.
    const uint8_t type = fields.front()->TypeCode;
    if (Contains(PageDependentTypes, type))
        doc.PaginateAll();
    TFieldTypeSet types;
    types.set(type);
    // With a selection, the update covers the selection fragment, restricted to this one type;
    // without one, only the first field's own range is updated.
    if (doc.HasSelection()) {
        const TPooledFragment selection = doc.CopySelection();
        TTextRange range = selection->Item(0);
        doc.Perform(TUpdateFieldResultsRequest {
            .Fragment = selection.get(), .Range = range, .Types = types });
        return;
    }
    TTextRange range = doc.GetFieldRange(fields.front());
    doc.Perform(TUpdateFieldResultsRequest { .Fragment = nullptr, .Range = range, .Types = types });
}

void ModifyFieldProperties(TDoc& doc, const std::vector<TField*>& fields)
{
    // Every field is edited as the type of the first one, and the dialog may change that type,
    // which then becomes the request's Kind.
    int32_t type = fields.front()->TypeCode;
    std::vector<std::u16string> instructions;
    for (const TField* field : fields)
        instructions.push_back(field->Instruction);
    // Taken before the dialog: the bookmark a note reference needs joins the change.
    const int32_t stamp = doc.GetUndoStamp();
    // The dialog answers with what follows each field's new keyword; the operation puts
    // the keyword in front.
    if (!GetFieldDialogServices().EditFieldDialog(doc, type, instructions))
        return;
    doc.Perform(TChangeFieldFormatsRequest {
        .Fields = &fields, .Kind = static_cast<uint8_t>(type), .Switches = &instructions });
    // One undo takes the whole change back.
    NameStepsAsOne(doc, stamp, unInsertField);
}

void UpdateAllFields(TDoc& doc)
{
    // With a selection, the fields in it are updated; otherwise the whole body range is.
    if (doc.HasSelection()) {
        doc.UpdateFields(doc.Selection.get(), nullptr);
        return;
    }
    const TTextRange body = doc.GetBodyRange();
    doc.UpdateFields(nullptr, &body);
}

void RunCurrentKindCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    const std::vector<TField*> fields = CurrentKindFields(doc);
    if (fields.empty())
        return;
    switch (commandId) {
    case cmUpdateField:
        UpdateCurrentKind(doc, fields);
        break;
    case cmSelectField:
        SelectFieldList(doc, fields);
        break;
    case cmCopyField:
        CopyFieldList(manager, doc, fields);
        break;
    case cmFieldToText:
        // Unlike cmDeleteField, no text deletion follows this request.
        doc.Perform(TDeleteFieldsRequest { .Fields = fields });
        break;
    case cmDeleteField:
        DeleteFieldList(doc, fields);
        break;
    // cmFieldProperties, the last id of the range RunFieldCommand sends here.
    default:
        ModifyFieldProperties(doc, fields);
        break;
    }
}

// --- Locked selection -------------------------------------------------------------------

void ToggleLock(TDoc& doc, const std::vector<TField*>* unlock)
{
    // A null list asks the request to lock; a list names the locked fragments to unlock. The view
    // is repainted after either.
    doc.Perform(TToggleSelectionLockRequest { .Unlock = unlock });
    doc.Repaint();
}

void LockSelection(TDoc& doc)
{
    // The field list is brought up to date so LockedFields matches the document.
    doc.UpdateFieldList();
    // With fragments present the command unlocks all of them; it locks only when none is.
    const std::vector<TField*> locked = doc.LockedFields;
    ToggleLock(doc, locked.empty() ? nullptr : &locked);
}

// Delete, Copy and Reselect work on the fragments chosen on the Selection page.
void RunChosenFragmentsCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    if (commandId == cmReselectLocked && doc.EditedHeaderFooter)
        manager.ExecuteCommand(cmToggleHeaderFooter);
    const std::vector<TField*> chosen = GetPanelServices().ChosenLockedFragments();
    if (chosen.empty())
        return;
    // Only Copy gives the selection back.
    TSavedSelection saved(doc);
    if (commandId != cmCopyLocked)
        saved.Dismiss();
    {
        // The flag is pushed only while the fragments are selected and is popped at the end of the
        // block.
        TPushedFlags noPiecewise(doc, { dfNoPiecewiseSelectionRepaint });
        SelectFragments(doc, *FieldRanges(doc, chosen));
    }
    switch (commandId) {
    case cmDeleteLocked:
        manager.ExecuteCommand(cmBackspace);
        doc.Repaint();
        return;
    case cmCopyLocked:
        manager.ExecuteCommand(cmEditCopy);
        return;
    default: {
        // The caret goes to the start of the first fragment without painting or scrolling; one
        // centring scroll and one repaint follow.
        const TTextPosition start = doc.Selection->Item(0).Start;
        {
            TPushedFlags inPlace(doc, { dfScrollWithoutPaint, dfNoCaretScroll });
            doc.SetCursorPos(start.Paragraph, start.Offset, 0, 0);
        }
        doc.ScrollCaretIntoView(TDoc::svCentre);
        doc.Repaint();
        break;
    }
    }
    // Only Reselect gets here; Delete and Copy return from the switch.
    RequestUpdateAfterFieldCommand();
}

void RunLockCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    switch (commandId) {
    case cmLockSelection:
        LockSelection(doc);
        break;
    case cmIncludeInLocked:
        ToggleLock(doc, nullptr);
        break;
    case cmExcludeFromLocked: {
        const std::vector<TField*> chosen = GetPanelServices().ChosenLockedFragments();
        if (!chosen.empty())
            ToggleLock(doc, &chosen);
        break;
    }
    default:
        RunChosenFragmentsCommand(manager, doc, commandId);
        break;
    }
}

} // namespace

bool IsFieldCommand(int32_t commandId)
{
    // The three groups' own tests come first, so an id they claim is never checked against the
    // dialogs or the list below.
    if (IsLinkCommand(commandId) || IsNoteCommand(commandId) || IsIndexCommand(commandId))
        return true;
    // The dialogs of these are not there yet.
    switch (commandId) {
    case cmTableOfContents:
    case cmTocProperties:
        return GetFieldDialogServices().HasTocDialog();
    case cmFieldProperties:
        return GetFieldDialogServices().HasEditFieldDialog();
    default:
        return Contains(PlainCommands, commandId);
    }
}

void RunFieldCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    // The group tests come first, then ranges of command numbers, each of which relies on its
    // commands being numbered in one consecutive run; an id matching none is ignored.
    // cmUpdateFields is picked out before the cmUpdateField range, so even if its number falls in
    // that range it never reaches the one-kind handler.
    if (IsLinkCommand(commandId))
        RunLinkCommand(manager, doc, commandId);
    else if (IsNoteCommand(commandId))
        RunNoteCommand(doc, commandId);
    else if (IsIndexCommand(commandId))
        RunIndexCommand(manager, doc, commandId);
    else if (commandId >= cmTableOfContents && commandId <= cmDeleteToc)
        RunTocCommand(doc, manager, commandId);
    else if (commandId == cmUpdateFields)
        UpdateAllFields(doc);
    else if (commandId >= cmUpdateField && commandId <= cmFieldProperties)
        RunCurrentKindCommand(manager, doc, commandId);
    else if (commandId >= cmLockSelection && commandId <= cmReselectLocked)
        RunLockCommand(manager, doc, commandId);
}
