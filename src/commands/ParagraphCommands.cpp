/*
 * Runs the Paragraph commands on the command-target document. Each command builds a
 * TParagraphCommandRun. Its constructor takes a copy of the current paragraph format and of the
 * selection. Prepare then either fills Change and returns true, or does the whole job itself (a
 * step request, a dialog, a Styles page action) and returns false. On true, Apply drops from
 * Change what equals Current and performs one format request, or with the brush on stores Change
 * in the brush. The tables below map identifiers to switched fields, line spacings and step
 * operations, and Handles keeps a command off while the dialog or window it needs is absent.
 */
#include "commands/ParagraphCommands.h"

#include "commands/CommandManager.h"
#include "commands/FormatBrush.h"
#include "commands/FormattingDialogServices.h"
#include "commands/PanelServices.h"
#include "commands/ParagraphCommandRun.h"
#include "commands/ParagraphDialogServices.h"
#include "commands/ValueCommandActions.h"
#include "documents/CommandTarget.h"
#include "editing/OperationRequests.h"
#include "editing/StyleListOperation.h"
#include "foundation/CommandNumbers.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/Formats.h"
#include "model/MainFormServices.h"
#include "model/UndoNames.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The paragraph format commands of the range; the list commands have a table of their
// own (ListCommands.cpp).
constexpr std::array<int32_t, 48> FormatCommandIds {
    9000, 9001, 9002, 9020, 9040, 9060, 9080, 9081, 9082, 9083, 9100, 9120, 9140, 9160, 9170, 9180,
    9200, 9220, 9235, 9240, 9243, 9246, 9250, 9251, 9255, 9256, 9260, 9270, 9271, 9272, 9273, 9274,
    9280, 9300, 9301, 9302, 9310, 9340, 9341, 9342, 9343, 9600, 9601, 9609, 9610, 9615, 9620, 9625,
};

// The keep and widow switches and the field each one flips.
struct TSwitch
{
    int32_t Id;
    // The field of the paragraph format, indexed through TParFormat's operator[], that
    // SwitchedValue flips.
    TParAttr Attr;
};

constexpr std::array<TSwitch, 5> Switches { {
    { 9270, TParAttr::KeepWithNext },
    { 9271, TParAttr::KeepTogether },
    { 9272, TParAttr::PageBreakBefore },
    { 9273, TParAttr::WidowControl },
    { 9274, TParAttr::ContextualSpacing },
} };

// Line spacing in 240ths of a line, as a multiple.
struct TLineSpacing
{
    int32_t Id;
    // Stored into the LineSpacing field; LineSpacingMultiple is set to 1 alongside it.
    int32_t Value;
};

constexpr std::array<TLineSpacing, 3> LineSpacings { {
    { 9180, 240 },
    { 9200, 360 },
    { 9220, 480 },
} };

// Steps of the indents, the spacing and the list level: operation kind and amount in
// twips (0 where the operation decides the amount).
struct TFormatStep
{
    int32_t Id;
    // Passed unchanged to TStepParagraphFormatRequest; only the promote and demote kinds get the
    // lists undo name.
    uint8_t Kind;
    int32_t Step;
};

// 360 twips, a quarter inch, added to or taken from the indent per command.
constexpr int32_t IndentStep = 360;
constexpr uint8_t PromoteKind = 6;
constexpr uint8_t DemoteKind = 7;

// Every command found here is performed at once and Prepare returns false, so Apply never runs for
// it.
constexpr std::array<TFormatStep, 12> FormatSteps { {
    { 9100, 0, IndentStep },
    { 9120, 0, -IndentStep },
    { 9140, 1, IndentStep },
    { 9160, 1, -IndentStep },
    { 9250, 2, 0 },
    { 9251, 3, 0 },
    { 9255, 4, 0 },
    { 9256, 5, 0 },
    { 9340, PromoteKind, 0 },
    { 9342, PromoteKind, 0 },
    { 9341, DemoteKind, 0 },
    { 9343, DemoteKind, 0 },
} };

// 9080 to 9083 give alignments 0 to 3 in the same order.
constexpr int32_t FirstAlignCommand = 9080;
// The sound of an alignment command is its identifier less this.
constexpr int32_t AlignSoundOffset = 5080;
// 720 twips, half an inch, the first-line indent that 9170 switches on.
constexpr int32_t FirstLineIndent = 720;
constexpr int32_t ParagraphSpacing = 240;

// Only the 9000 dialog picks between the two help topics, by whether the brush is on; the find and
// replace variant always uses this one.
constexpr int32_t ParagraphDialogHelpTopic = 10000;
constexpr int32_t BrushParagraphDialogHelpTopic = 10100;
// Bit 0: fields may stay unset; bit 1: the selection holds a heading.
constexpr uint8_t PartialFormatDialog = 1;
constexpr uint8_t HeadingFormatDialog = 2;
// Both bits, 3: the brush's format may stay partly unset and is shown as a heading's.
constexpr uint8_t BrushFormatDialog = PartialFormatDialog | HeadingFormatDialog;

// What a switch command makes of the field's current value: on for a mixed selection,
// else flipped; the brush cycles unset, on, off, unset.
int32_t SwitchedValue(int32_t current, bool brush)
{
    if (current == NotSet)
        return 1;
    if (brush && current == 0)
        return NotSet;
    // Bits above 0x7F are dropped before the flip, so 0x81 gives 0 and 0 gives 1.
    return (current & 0x7F) ^ 1;
}

// Spacing 240 where it is not, else none.
int32_t ToggledSpacing(int32_t current)
{
    // Any value other than exactly 240, including NotSet, becomes 240.
    return current == ParagraphSpacing ? 0 : ParagraphSpacing;
}

// Edits the Find and Replace window's find or replace paragraph format in the paragraph
// dialog, with every field allowed to stay unset.
void EditFindReplaceParFormat(TDoc& doc, bool replace)
{
    TParFormat* format = GetPanelServices().FindReplaceParFormat(replace);
    // Null while the Find and Replace window is not there; then nothing happens.
    if (!format)
        return;
    // The format is edited in place; the result is ignored, so the controls are arranged again
    // after Cancel as well.
    GetParagraphDialogServices().ShowParagraphFormatDialog(
        *format, doc.GetPageParams(), PartialFormatDialog, ParagraphDialogHelpTopic);
    GetPanelServices().ArrangeFindReplaceControls();
}

void AskFindReplaceStyleName(bool replace)
{
    std::string* name = GetPanelServices().FindReplaceStyleName(replace);
    // Null while the Find and Replace window is not there; then no dialog is shown.
    if (!name)
        return;
    GetParagraphDialogServices().AskStyleName(*name);
    GetPanelServices().ArrangeFindReplaceControls();
}

// The style manager on the document's styles; its changes become one undoable step.
void RunStyleSheetDialog(TDoc& doc, int32_t currentStyle)
{
    // A document without a style list runs no style manager.
    if (!doc.Styles)
        return;
    TFormatStyleListInfo info;
    if (!GetParagraphDialogServices().EditStyleList(info, *doc.Styles, currentStyle))
        return;
    // Set before Perform so the step from the style list request takes the document styles name.
    doc.UndoNameOverride = unFormatDocumentStyles;
    doc.Perform(TFormatStyleListRequest { .Info = info });
}

bool RunStylesPageCommand(TCommandManager& manager, TDoc& doc, int32_t id)
{
    TParagraphDialogServices& page = GetParagraphDialogServices();
    switch (id) {
    case 9600:
    case 9601:
    case 9625:
        page.ExecuteStylePanelCommand(id);
        return true;
    case 9610:
        page.DeleteSelectedStyle();
        return true;
    case 9620:
        page.SelectStyleParagraphs();
        return true;
    case 9609: {
        // -1 when no style is highlighted, the same value that 9310 passes.
        const int32_t style = GetPanelServices().HighlightedStyle();
        doc.Perform(TUpdateStyleFromSelectionRequest { .Style = style });
        page.NoteUpdatedStyle(doc, style);
        return true;
    }
    case 9615: {
        // The style is applied by its name through the value-command path, as choosing it in the
        // style box would.
        TVarCommand_Param param;
        param.Text = GetPanelServices().HighlightedStyleName();
        manager.ExecuteVarCommand(vcApplyStyle, param);
        FocusDocumentWindow(doc);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Current starts as the document's caret format and Change as a record of unset fields, so only
// the fields a command sets reach Apply.
TParagraphCommandRun::TParagraphCommandRun(TCommandManager& manager, TDoc& doc, int32_t id)
    : Manager(manager), Doc(doc), Id(id),
      BrushCommand(IsFormatBrushOn() && IsFormatBrushCommand(id)), Current(doc.CurrentParFormat),
      Change(UnsetParFormat())
{
    doc.AccountEditingTime();
    doc.EndMultiSelectionOvertype();
    doc.SetFlag(dfTypingFormatSet, true);
    // Taken before any change, so the request in Apply or Prepare works on the selection as it was
    // when the command started.
    SelectionCopy = doc.CopySelection();
    if (BrushCommand) {
        // A brush that carries no paragraph format yet starts from nothing, not zeros.
        const TParFormatClipboard& copied = ParFormatClipboard();
        // In brush mode both records start equal, so a brush command that sets nothing leaves the
        // brush's format as it was.
        Current = copied.Present ? copied.Format : UnsetParFormat();
        Change = Current;
    }
}

TParagraphCommandRun::~TParagraphCommandRun()
{
    // Runs however Prepare ended, so both flags are off again after every command.
    Doc.SetFlag(dfTypingFormatSet, false);
    Doc.SetFlag(dfNoCaretScroll, false);
}

void TParagraphCommandRun::Run()
{
    // A false Prepare means the command either finished on its own or was cancelled, so Apply is
    // skipped.
    if (Prepare())
        Apply();
}

void TParagraphCommandRun::Apply()
{
    if (BrushCommand) {
        // The brush takes the whole of Change, unset fields included, with no document step.
        StoreCopiedParaFormat(Change, {});
        RequestMainFormUpdate();
        Manager.ValidateCopiedFormats();
        return;
    }
    // Fields equal to Current are unset here, so a switch or toggle that changes nothing makes an
    // empty request.
    StripEqualParFormat(Change, Current);
    // A change of nothing makes an empty step, which the dispatcher drops.
    Doc.Perform(TFormatParagraphsRequest {
        .Fragment = SelectionCopy.get(), .Range = nullptr, .Format = Change });
}

bool TParagraphCommandRun::Prepare()
{
    // List commands have their own preparation and decide for themselves whether Apply follows.
    if (IsListCommand(Id))
        return PrepareListCommand(*this);
    for (const TSwitch& entry : Switches) {
        if (entry.Id == Id) {
            Change[entry.Attr] = SwitchedValue(Current[entry.Attr], BrushCommand);
            return true;
        }
    }
    for (const TLineSpacing& entry : LineSpacings) {
        if (entry.Id != Id)
            continue;
        // Only the brush clears: with it, choosing the spacing it already holds, e.g. 360 twice,
        // sets both fields back to NotSet.
        const bool clear = BrushCommand && Change[TParAttr::LineSpacing] == entry.Value;
        Change[TParAttr::LineSpacing] = clear ? NotSet : entry.Value;
        Change[TParAttr::LineSpacingMultiple] = clear ? NotSet : 1;
        return true;
    }
    for (const TFormatStep& step : FormatSteps) {
        if (step.Id != Id)
            continue;
        // The step request is performed here directly, under the lists undo name for promote and
        // demote.
        if (step.Kind == PromoteKind || step.Kind == DemoteKind)
            Doc.UndoNameOverride = unLists;
        Doc.Perform(TStepParagraphFormatRequest { .Fragment = SelectionCopy.get(),
                                                  .Range = nullptr,
                                                  .Kind = step.Kind,
                                                  .Step = step.Step });
        return false;
    }
    if (Id >= FirstAlignCommand && Id <= FirstAlignCommand + 3) {
        const int32_t alignment = Id - FirstAlignCommand;
        // With the brush, choosing the alignment it already holds unsets it; without it Change
        // starts unset, so the alignment is always set.
        const bool clear = BrushCommand && Change[TParAttr::Alignment] == alignment;
        Change[TParAttr::Alignment] = clear ? NotSet : alignment;
        // The sound follows from the identifier, e.g. 9081 plays sound 4001.
        PlayEventSound(Id - AlignSoundOffset);
        return true;
    }
    // Styles page commands are done by the page or a request and never go through Apply.
    if (RunStylesPageCommand(Manager, Doc, Id))
        return false;
    switch (Id) {
    case 9000: {
        // The dialog opens on the current format and edits Change in place; OK returns true, and
        // Apply then keeps only the fields the user changed.
        Change = Current;
        const bool brush = IsFormatBrushOn();
        // The brush flag is read again here rather than taken from BrushCommand, so the brush's
        // dialog flags follow the mouse tool alone.
        const uint8_t flags = brush                       ? BrushFormatDialog
                              : Doc.SelectionHasHeading() ? HeadingFormatDialog
                                                          : 0;
        return GetParagraphDialogServices().ShowParagraphFormatDialog(
            Change, Doc.GetPageParams(), flags,
            brush ? BrushParagraphDialogHelpTopic : ParagraphDialogHelpTopic);
    }
    case 9001:
    case 9002:
        EditFindReplaceParFormat(Doc, Id == 9002);
        return false;
    case 9301:
    case 9302:
        AskFindReplaceStyleName(Id == 9302);
        return false;
    case 9020:
        // Copies the caret format into the brush's clipboard and refreshes the Format Palette list
        // that shows it.
        StoreCopiedParaFormat(Doc.CurrentParFormat, {});
        RequestMainFormUpdate();
        Manager.ValidateCopiedFormats();
        GetPanelServices().InvalidateFormatPaletteList();
        return false;
    case 9040:
        // Pastes the copied format; Apply then keeps only the fields that differ from the
        // selection's.
        Change = ParFormatClipboard().Format;
        return true;
    case 9060:
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->OpenBandValueControl(vcApplyStyle);
        return false;
    case 9235:
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->ActivateBandCommandControl(cmSpacingMenuButton);
        return false;
    case 9170:
        // Any first indent above zero is removed; zero or a negative (hanging) indent becomes 720.
        Change[TParAttr::FirstIndent] = Current[TParAttr::FirstIndent] > 0 ? 0 : FirstLineIndent;
        return true;
    case 9240:
        Change[TParAttr::SpaceBefore] = ToggledSpacing(Current[TParAttr::SpaceBefore]);
        return true;
    case 9243:
        Change[TParAttr::SpaceAfter] = ToggledSpacing(Current[TParAttr::SpaceAfter]);
        return true;
    case 9246: {
        // Both spacings exactly 240 clear both; any other pair, e.g. 240 before and 0 after, sets
        // both to 240.
        const bool both = Current[TParAttr::SpaceBefore] == ParagraphSpacing &&
                          Current[TParAttr::SpaceAfter] == ParagraphSpacing;
        Change[TParAttr::SpaceBefore] = both ? 0 : ParagraphSpacing;
        Change[TParAttr::SpaceAfter] = both ? 0 : ParagraphSpacing;
        return true;
    }
    case 9260:
        // Resets the selection's paragraphs to their style as a request of its own, so nothing is
        // left for Apply.
        Doc.Perform(TResetToStyleRequest {
            .Fragment = SelectionCopy.get(), .Range = nullptr, .Character = 0 });
        return false;
    case 9280: {
        TVarCommand_Param param;
        // NotSet as the value makes the tabs command run without a value given.
        param.Value = NotSet;
        Manager.ExecuteVarCommand(vcTabs, param);
        return false;
    }
    case 9300: {
        const int32_t style = Current[TParAttr::Style];
        // A mixed style selection (NotSet) opens the style manager with no style preselected.
        RunStyleSheetDialog(Doc, style == NotSet ? -1 : style);
        return false;
    }
    case 9310:
        // -1 passes no highlighted style to the request.
        Doc.Perform(TUpdateStyleFromSelectionRequest { .Style = -1 });
        return false;
    default:
        return false;
    }
}

bool TParagraphCommands::Handles(int32_t commandId) const
{
    // List commands are answered by their own table and need no entry in FormatCommandIds.
    if (IsListCommand(commandId))
        return ListCommandHandled(commandId);
    if (std::find(FormatCommandIds.begin(), FormatCommandIds.end(), commandId) ==
        FormatCommandIds.end())
        return false;
    TParagraphDialogServices& dialogs = GetParagraphDialogServices();
    switch (commandId) {
    case 9000:
        return dialogs.HasParagraphFormatDialog();
    case 9001:
    case 9002:
        // Needs both the dialog and the window's find or replace format, which is null while the
        // window is absent.
        return dialogs.HasParagraphFormatDialog() &&
               GetPanelServices().FindReplaceParFormat(commandId == 9002) != nullptr;
    case 9301:
    case 9302:
        return dialogs.HasStyleNameDialog() &&
               GetPanelServices().FindReplaceStyleName(commandId == 9302) != nullptr;
    case 9280:
        return GetFormattingDialogServices().HasTabsDialog();
    case 9300:
        return dialogs.HasStyleManager();
    case 9600:
    case 9601:
    case 9610:
    case 9620:
    case 9625:
        return dialogs.HasStylesPage();
    // Every other identifier in the table is handled, 9609 and 9615 included, without checking for
    // the Styles page.
    default:
        return true;
    }
}

void TParagraphCommands::Execute(TCommandManager& manager, int32_t commandId)
{
    ExecuteParagraphCommand(manager, commandId);
}

void ExecuteParagraphCommand(TCommandManager& manager, int32_t commandId)
{
    TDoc* doc = GetCommandTargetDocument();
    // Without a command-target document nothing is run.
    if (!doc)
        return;
    // The temporary run is destroyed at the end of this statement, so the document flags are reset
    // before this function returns.
    TParagraphCommandRun(manager, *doc, commandId).Run();
}
