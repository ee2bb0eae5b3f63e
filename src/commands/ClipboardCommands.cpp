/*
 * Carries out the commands that move content between documents, the system clipboard, the Duvave
 * Zidu and the clip library. A fixed table says which command numbers belong here and which need a
 * document. RunClipboardCommand first handles those that need none, then, given a document, the
 * copies, cuts and pastes. Copy and Cut share CopyToClipboard, which also stores in the command
 * manager whether whole table cells were selected; the cut deletions read that stored kind to
 * choose between deleting cells and deleting text. Appending to the Duvave Zidu first ends its
 * last paragraph, then joins the appended piece to that step for undo.
 */
#include "commands/ClipboardCommands.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FormattingDialogServices.h"
#include "commands/NameChecks.h"
#include "commands/PanelServices.h"
#include "documents/ClipLibActions.h"
#include "documents/ClipLibFolder.h"
#include "documents/ClipLibrary.h"
#include "documents/ClipboardManager.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "documents/DuvaveZidu.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/StringPrompt.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/UndoNames.h"
#include "platform/Keyboard.h"
#include "platform/LinkOpener.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace {

// Sound events.
enum : int32_t
{
    // seAppendToDuvaveZidu has the same number the idle collection plays, so both ways of adding
    // to the Duvave Zidu sound alike.
    seCopy = 2320,
    sePaste = 2340,
    seCut = 2360,
    seAppendToDuvaveZidu = 2380,
    seCutToDuvaveZidu = 2385,
    seEmptyDuvaveZidu = 2400,
    sePasteDuvaveZidu = 2420,
};

// How long a copy started by the user waits for the clipboard to open, in milliseconds; the idle
// collection tries with 0 and gives up at once.
constexpr int32_t UserCommandTimeoutMs = 10000;

const char* const CopyFailedMessage = "Error copying data to the clipboard. This error might be "
                                      "caused by lack of system resources.";

// Kinds 1 to 3 are deleted with cmDeleteCells by DeleteCutSelection; any value outside that range,
// NoTableSelection included, goes to the text deletion.
bool IsTablePartKind(uint8_t kind)
{
    return kind >= 1 && kind <= 3;
}

// Copies the document's selection onto the clipboard with every format at once; false
// when the clipboard could not take it. What a copy of whole table cells is, the paste
// learns from the kind recorded here.
bool CopyToClipboard(TCommandManager& manager, TDoc& doc)
{
    // Stored before the clipboard is opened, so a failed open or copy still leaves this
    // selection's kind behind for the cut that follows.
    manager.CopyTableKind = doc.IsWholeCellsSelection(*doc.Selection) ? doc.GetTableSelectionKind()
                                                        : TCommandManager::NoTableSelection;
    TClipboardManager& clipboard = GetClipboardManager();
    if (!clipboard.Open(UserCommandTimeoutMs))
        return false;
    // Closes the clipboard on either return below and also when CopySelection throws.
    const TScopeGuard close([&clipboard] { clipboard.Close(); });
    // Only runtime_error becomes a false result; any other exception passes on to the caller once
    // the guard has closed the clipboard.
    try {
        clipboard.CopySelection(doc);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

void Copy(TCommandManager& manager, TDoc& doc)
{
    // A failed copy still refreshes the interface below.
    if (!CopyToClipboard(manager, doc)) {
        ShowError(CopyFailedMessage);
    } else if (!GetOptions().Edit.DuvaveZiduCollects) {
        // A collecting Duvave Zidu makes its own sound when the copy reaches it.
        PlayEventSound(seCopy);
    }
    // Runs after success and failure alike.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

// Deletes the selection as Cut does: whole rows, columns or tables as table parts, the
// rest as text. Returns whether the deletion leaves two tables meeting.
bool DeleteCutSelection(TCommandManager& manager, TDoc& doc)
{
    // Reads the kind the preceding copy stored, so the copy has to run first; deleting cells
    // reports no meeting tables.
    if (IsTablePartKind(manager.CopyTableKind)) {
        manager.ExecuteCommand(cmDeleteCells);
        return false;
    }
    return DeleteSelectionGuarded(manager, doc);
}

bool Cut(TCommandManager& manager, TDoc& doc)
{
    // What could not be copied is not deleted either: it would be lost.
    if (!CopyToClipboard(manager, doc)) {
        ShowError(CopyFailedMessage);
        return false;
    }
    // The result travels up through RunClipboardCommand to its caller.
    const bool joinTables = DeleteCutSelection(manager, doc);
    // No sound while a selection remains after the deletion.
    if (!doc.HasSelection())
        PlayEventSound(seCut);
    return joinTables;
}

void Paste(TDoc& doc, int32_t commandId, int32_t format)
{
    // PasteSpecial passes the format the user chose; the default case of RunClipboardCommand
    // passes 0 together with its own command number, so each paste variant such as
    // cmPasteAsNewRows reaches the request with its command.
    TPasteData data;
    data.SourceKind = TPasteData::psClipboard;
    data.Command = commandId;
    data.ClipboardFormat = format;
    doc.Perform(TPasteRequest { .Data = data });
    // Perform gives no result here, so the sound plays however the paste went.
    PlayEventSound(sePaste);
}

void PasteSpecial(TDoc& doc)
{
    int32_t format = 0;
    // A cancelled dialog returns before any paste takes place.
    if (!GetFormattingDialogServices().ChoosePasteFormat(format))
        return;
    Paste(doc, cmEditPaste, format);
}

// Ends the bank's last paragraph when it holds text, so that the appended piece begins a
// paragraph of its own; returns whether it did.
bool StartNewBankParagraph(TCommandManager& manager, TDoc& bank)
{
    const int32_t last = bank.StoryLast(siMainText);
    const int32_t end = bank.Par(last)->Length() - 1;
    // The caret goes to the end whether or not a paragraph is added.
    bank.SetCursorPos(last, end, 0, TDoc::scRemoveSelection);
    // Example: a last paragraph holding only its mark has length 1, so end is 0 and nothing is
    // added; with "abc" and its mark, end is 3 and the paragraph end is typed after the c.
    if (end == 0)
        return false;
    // An unchanged undo stamp or a missing last step means the command recorded nothing, so there
    // is no step to rename.
    const int32_t before = bank.GetUndoStamp();
    {
        // Sounds, as-you-type autocorrect and the command target are set aside for this one
        // command only; the bank as target makes cmParagraphEnd act on it rather than on the
        // active document, and everything returns at the closing brace.
        const TMutedSounds quiet;
        const TClearedBits<uint16_t> noAutoCorrect(GetOptions().Autocorrect.Flags,
                                                   TAutocorrectOptions::acAsYouType);
        const TCommandTargetScope target(&bank);
        manager.ExecuteCommand(cmParagraphEnd);
    }
    if (bank.GetUndoStamp() == before || !bank.LastStep())
        return false;
    // Named as a paste, so the paragraph end and the piece joined to it show as one paste in the
    // undo list.
    bank.LastStep()->UndoName = unPaste;
    return true;
}

void AppendToDuvaveZidu(TCommandManager& manager, TDoc& doc)
{
    TDuvaveZidu& zidu = GetDuvaveZidu();
    TDoc* bank = zidu.Document();
    if (!bank)
        return;
    const bool newParagraph = StartNewBankParagraph(manager, *bank);
    // Taken after the paragraph end, so a changed stamp shows that CopyFrom itself recorded a
    // step.
    const int32_t before = bank->GetUndoStamp();
    zidu.CopyFrom(doc);
    // The paragraph end and the piece undo together.
    if (newParagraph && bank->GetUndoStamp() != before && bank->LastStep())
        bank->LastStep()->Join = 1;
    PlayEventSound(seAppendToDuvaveZidu);
}

bool CutToDuvaveZidu(TCommandManager& manager, TDoc& doc)
{
    // The piece goes to the bank first, while the selection still exists to be copied.
    AppendToDuvaveZidu(manager, doc);
    bool joinTables = false;
    {
        // Muted so the deletion adds no sounds of its own; the table kind is stored here because
        // no CopyToClipboard ran to store it.
        const TMutedSounds quiet;
        manager.CopyTableKind = doc.IsWholeCellsSelection(*doc.Selection) ? doc.GetTableSelectionKind()
                                                            : TCommandManager::NoTableSelection;
        joinTables = DeleteCutSelection(manager, doc);
    }
    if (!doc.HasSelection())
        PlayEventSound(seCutToDuvaveZidu);
    return joinTables;
}

void EmptyDuvaveZidu()
{
    // Without a Duvave Zidu the command does nothing and stays silent.
    if (!HasDuvaveZidu())
        return;
    GetDuvaveZidu().Clear();
    PlayEventSound(seEmptyDuvaveZidu);
}

void RequestUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

std::string SelectedClip()
{
    // The clip commands act on the clip last chosen in the library, kept in the options as a file
    // name that EditClip and RenameSelectedClip treat as a path.
    return GetOptions().ClipLibrary.RecentClip;
}

void InsertSelectedClip(TDoc& doc)
{
    // Holding Control while the command runs changes how InsertClip inserts the clip.
    const TClipCtrl ctrl =
        IsModifierKeyDown(TModifierKey::Control) ? TClipCtrl::Yes : TClipCtrl::No;
    InsertClip(doc, SelectedClip(), ctrl);
    doc.Repaint();
}

// An open clip is brought to the front; a document clip opens as a document; any other
// clip goes to the program the desktop opens its kind with.
void EditClip()
{
    const std::string clip = SelectedClip();
    TDocDispatcher& documents = GetDocDispatcher();
    // A document already open under the clip's name is reused, so the clip is not opened twice.
    if (TDoc* open = documents.FindDoc(clip)) {
        open->ActivateWindow();
        return;
    }
    // A picture clip goes to the desktop's program even when its extension is a document's.
    if (!IsPictureClip(clip) && HasDocumentExtension(clip)) {
        documents.OpenFile(clip);
        return;
    }
    // The opener takes a wide path, hence the conversion from the UTF-8 name.
    const std::u16string path = Utf8ToWide(clip);
    if (GetLinkOpener().OpenFile(path) != TLinkOpenResult::Opened)
        ShowError(FormatMessageText("Unable to launch editor for clip \"%s\".",
                                    { ExtractFileName(clip) }));
}

void RenameSelectedClip()
{
    const std::string clip = SelectedClip();
    // The prompt starts from the bare name without folder or extension; CheckClipName vets what
    // the user types.
    std::string name = RemoveFileExt(ExtractFileName(clip));
    if (!PromptForString(name, "Rename Clip", CheckClipName))
        return;
    // The interface updates only when the rename succeeded.
    if (RenameClip(clip, name))
        RequestUpdate();
}

void ShowQuickTables(TCommandManager& manager)
{
    // The Quick Tables are edited as clips on the Control Board's Clip Library page.
    if (!GetPanelServices().HasClipLibraryPage()) {
        ShowInformation("This command is not available yet.");
        return;
    }
    // A hidden Control Board is shown first, so the folder has a place to appear.
    if (GetOptions().View.ControlBoard == 0)
        manager.ExecuteCommand(cmShowControlBoard);
    GetPanelServices().ShowClipFolder(GetClipLibraryFolder() + "Tables/");
    ShowInformation("Quick Tables are stored under the \"Tables\" folder of the Clip Library. "
                    "They can be inserted directly from the Clip Library panel. Quick Tables "
                    "can be also edited as any other clip of the Clip Library.");
}

struct TClipboardCommand
{
    int32_t Id;
    bool NeedsDocument;
};

// NeedsDocument false marks exactly the nine commands that RunClipboardCommand handles in its
// first switch, before its document check; the array's size must match the entries.
constexpr std::array<TClipboardCommand, 22> ClipboardCommands { {
    { cmEditCopy, true },
    { cmCut, true },
    { cmEditPaste, true },
    { cmPasteAsEnvironment, true },
    { cmPasteAsNewRows, true },
    { cmPasteAsNewColumns, true },
    { cmPasteCells, true },
    { cmPasteCellContents, true },
    { cmPasteSpecial, true },
    { cmAppendToDuvaveZidu, true },
    { cmCutToDuvaveZidu, true },
    { cmEmptyDuvaveZidu, false },
    { cmPasteDuvaveZidu, true },
    { cmDuvaveZiduCollects, false },
    { cmCollectPlainText, false },
    { cmInsertClip, true },
    { cmDeleteClip, false },
    { cmEditClip, false },
    { cmRenameClip, false },
    { cmCopyClip, false },
    { cmClipLibraryOptions, false },
    { cmQuickTables, false },
} };

const TClipboardCommand* FindClipboardCommand(int32_t commandId)
{
    // Linear search by the Id member; a number not in the table gives nullptr.
    const auto found = std::ranges::find(ClipboardCommands, commandId, &TClipboardCommand::Id);
    return found != ClipboardCommands.end() ? &*found : nullptr;
}

} // namespace

bool IsClipboardCommand(int32_t commandId)
{
    return FindClipboardCommand(commandId) != nullptr;
}

bool RunsWithoutDocument(int32_t commandId)
{
    const TClipboardCommand* command = FindClipboardCommand(commandId);
    // An unknown number answers false, the same as a command that needs a document.
    return command && !command->NeedsDocument;
}

bool RunClipboardCommand(TCommandManager& manager, TDoc* doc, int32_t commandId)
{
    // Commands that need no document come first, so they run even when doc is nullptr, and none of
    // them reports meeting tables.
    switch (commandId) {
    case cmEmptyDuvaveZidu:
        EmptyDuvaveZidu();
        return false;
    case cmDuvaveZiduCollects:
        // Toggles the switch that Collect checks before putting clips into the Duvave Zidu.
        GetOptions().Edit.DuvaveZiduCollects = !GetOptions().Edit.DuvaveZiduCollects;
        RequestUpdate();
        return false;
    case cmCollectPlainText:
        // Flips the plain-text bit; the cast brings the int that ^ produces back to the 16-bit
        // flags.
        GetOptions().Edit.Flags = static_cast<uint16_t>(GetOptions().Edit.Flags ^
                                                        TEditOptions::efClipBankPlainText);
        RequestUpdate();
        return false;
    case cmDeleteClip:
        DeleteClip(SelectedClip());
        RequestUpdate();
        return false;
    case cmEditClip:
        EditClip();
        return false;
    case cmRenameClip:
        RenameSelectedClip();
        return false;
    case cmCopyClip:
        CopyClipToClipboard(SelectedClip());
        return false;
    case cmClipLibraryOptions:
        ShowClipLibOptions();
        return false;
    case cmQuickTables:
        ShowQuickTables(manager);
        return false;
    default:
        break;
    }
    // A document command without a document does nothing and reports no meeting tables.
    if (!doc)
        return false;
    switch (commandId) {
    case cmEditCopy:
        Copy(manager, *doc);
        return false;
    case cmCut:
        return Cut(manager, *doc);
    case cmPasteSpecial:
        PasteSpecial(*doc);
        return false;
    case cmAppendToDuvaveZidu:
        AppendToDuvaveZidu(manager, *doc);
        return false;
    case cmCutToDuvaveZidu:
        return CutToDuvaveZidu(manager, *doc);
    case cmPasteDuvaveZidu:
        doc->Perform(TPasteDuvaveZiduRequest { .Bank = GetDuvaveZidu() });
        PlayEventSound(sePasteDuvaveZidu);
        return false;
    case cmInsertClip:
        InsertSelectedClip(*doc);
        return false;
    default:
        // Every remaining number lands here: the paste variants from the table and any number that
        // is not a clipboard command.
        Paste(*doc, commandId, 0);
        return false;
    }
}
