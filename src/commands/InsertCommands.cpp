/*
 * Runs the insert, find, go-to, view and browse commands that are not date and time commands.
 * IsHandledHere decides whether a command is offered, mostly by whether the dialog, panel or
 * toolbar service it needs is present. RunInsertCommand checks date and time ids first, then find
 * ids, then browse-kind ids, and sends every other id through one switch to a helper. Some helpers
 * change shared state only for the length of one operation: the dispatcher's clip flag, the
 * document's undo-name override, its field language or its pushed flags. Scope guards or scoped
 * objects put that state back on every way out.
 */
#include "commands/InsertCommands.h"

#include "commands/BrowseToolbarServices.h"
#include "commands/CommandManager.h"
#include "commands/EditCommandSteps.h"
#include "commands/FieldDialogServices.h"
#include "commands/FormattingDialogServices.h"
#include "commands/InsertCommandSteps.h"
#include "commands/PanelServices.h"
#include "documents/ClipLibrary.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Folders.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/FieldResults.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/UndoNames.h"
#include "model/VarCommandParam.h"
#include "output/AddressBookServices.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Tab indexes handed to ShowFindReplace: cmFind opens the first tab and cmReplace the second.
enum : int32_t
{
    ftabFind = 0,
    ftabReplace = 1,
};

// What marks the stored shape properties as a horizontal line.
constexpr const char* HorizontalRuleMark = "{\\sp{\\sn fHorizRule}{\\sv 1}}";
// An RTF paragraph break: a backslash before a carriage return.
constexpr const char* RtfParagraphBreak = "\\\r";
// The clip library's folder of pictures.
constexpr const char* ClipartFolder = "Images";

// --- Fields -------------------------------------------------------------------------------

bool IsDateFieldType(int32_t type)
{
    // The creation-to-print date types are tested as one contiguous range of type codes, and the
    // DATE and TIME types are added one by one.
    return (type >= ftCreateDate && type <= ftPrintDate) || type == ftDate || type == ftTime;
}

// 3630: every step the dialog's field pushed is named "insert field" and undone as one,
// with the bookmark the dialog puts on a note a new note reference points to.
void InsertFieldByDialog(TDoc& doc)
{
    // The type stays -1 unless the dialog picks one, and the instruction list starts with one
    // empty entry for the dialog to fill. Cancelling the dialog or leaving the type negative
    // inserts nothing.
    int32_t type = -1;
    std::vector<std::u16string> instructions { std::u16string() };
    // The stamp is taken before the dialog opens, so NameStepsAsOne groups every step pushed after
    // it, including any the dialog itself pushes.
    const int32_t stamp = doc.GetUndoStamp();
    if (!GetFieldDialogServices().EditFieldDialog(doc, type, instructions) || type < 0)
        return;
    // Only the first instruction is used, and an empty list gives an empty instruction.
    const std::u16string instruction = instructions.empty() ? std::u16string() : instructions[0];
    {
        // A date field takes the typing language rather than the keyboard's.
        std::optional<TFieldLanguageScope> dateLanguage;
        if (IsDateFieldType(type))
            dateLanguage.emplace(doc, doc.GetTypingLanguage());
        // The inner block ends before the steps are named, so the language scope has already given
        // back the saved field language by then.
        doc.Perform(TInsertFieldOfTypeRequest { .TypeCode = static_cast<uint8_t>(type),
                                                .Instruction = instruction });
    }
    NameStepsAsOne(doc, stamp, unInsertField);
}

// --- Horizontal line ----------------------------------------------------------------------

int32_t TextWidthAt(TDoc& doc, int32_t paragraph)
{
    // For example, a page 12240 twips wide with 1800-twip margins on both sides leaves 12240 -
    // 1800 - 1800 = 8640 twips.
    const TPageParams& page = doc.SectionAt(paragraph)->PageParams;
    return page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
           page[TPageParams::ppRightMargin];
}

} // namespace

int32_t AvailableLineWidth(TDoc& doc)
{
    // With no selection, only the caret's section counts.
    if (!doc.HasSelection())
        return TextWidthAt(doc, doc.Caret.Paragraph);
    // Starting from 0 and taking the maximum means a selection whose ranges start in sections 8640
    // and 12000 twips wide yields 12000.
    int32_t width = 0;
    for (int32_t i = 0; i < doc.Selection->Count(); ++i)
        width = std::max(width, TextWidthAt(doc, doc.Selection->Item(i).Start.Paragraph));
    return width;
}

namespace {

std::string HorizontalLineRtf(TDoc& doc, const TDocObjFormatParams& params)
{
    std::string before;
    std::string after;
    // With a selection, no breaks are added and the pasted line replaces the selected text.
    if (!doc.HasSelection()) {
        // The line stands in a paragraph of its own: a break before it unless the caret
        // starts its paragraph, and one after it unless the caret ends it (the pasted
        // text's last paragraph joins the text after the caret).
        if (doc.Caret.Offset != 0)
            before = RtfParagraphBreak;
        // For a paragraph of Length() 6, offsets 0 to 4 get a break after the line and offset 5
        // does not.
        if (doc.Caret.Offset < doc.Par(doc.Caret.Paragraph)->Length() - 1)
            after = RtfParagraphBreak;
    }
    return "{\\rtf1\\ansi" + before + "{\\pict{\\*\\picprop" + params.GetShapePropsRtf() + "}}" +
           after + "}";
}

void InsertHorizontalLine(TDoc& doc)
{
    TDocObjFormatParams params;
    // The stored shape properties get the horizontal-rule mark appended before they are read, so
    // the parameters always describe a line. The defaults are then applied on top of them.
    params.ReadPicPropRtf(GetOptions().Internal.HorizontalRuleProperties + HorizontalRuleMark);
    TFieldDialogServices& dialogs = GetFieldDialogServices();
    SetHorizontalLineDefaults(params);
    const bool withoutDialog =
        (GetOptions().Internal.Flags & TInternalOptions::ifOmitHRDialog) != 0;
    // The dialog is given the available width. A cancelled dialog inserts nothing, and when the
    // option to skip the dialog is set, the stored properties are used directly.
    if (!withoutDialog && !dialogs.EditHorizontalLine(params, AvailableLineWidth(doc)))
        return;

    TPasteData data;
    data.SourceKind = TPasteData::psMemory;
    data.Command = TPasteData::pcPaste;
    data.Memory.AppendString(HorizontalLineRtf(doc, params));
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // The flag's earlier value is kept so the guard can put it back rather than clear it.
    const bool wasInsertingClip = dispatcher.Has(TDocDispatcher::ddInsertingClip);
    dispatcher.SetFlag(TDocDispatcher::ddInsertingClip, true);
    // The guard is declared before the override is set, so the flag and the undo name are put back
    // even if Perform throws.
    const TScopeGuard endClip([&dispatcher, &doc, wasInsertingClip] {
        dispatcher.SetFlag(TDocDispatcher::ddInsertingClip, wasInsertingClip);
        doc.UndoNameOverride = NoUndoNameOverride;
    });
    // The paste's undo step is named as a horizontal line instead of a paste.
    doc.UndoNameOverride = unHorizontalLine;
    doc.Perform(TPasteRequest { .Data = data });
}

// --- Pictures, files and addresses --------------------------------------------------------

void InsertPictures(TCommandManager& manager, int32_t commandId)
{
    TVarCommand_Param param;
    // Only the clip-art command passes a folder. The clip library's pictures folder is created if
    // missing before the picture command opens it, while the plain picture command passes an empty
    // parameter.
    if (commandId == cmClipartGallery) {
        param.Text = GetClipLibraryFolder() + ClipartFolder;
        ForceDirectories(param.Text);
    }
    manager.ExecuteVarCommand(vcInsertPictures, param);
}

void InsertFiles(TDoc& doc)
{
    // The file the dialog's preview opened, and its password, are forgotten at the end.
    const TScopeGuard forgetPreview([] {
        TDocDispatcher& dispatcher = GetDocDispatcher();
        dispatcher.ReopenFileName.clear();
        dispatcher.ReopenPassword.clear();
    });
    // The dialog reports a 1-based filter index, so filter 1 is passed on as 0.
    int32_t filterIndex = 1;
    bool readOnly = false;
    std::vector<std::string> files =
        GetDocumentDialogServices().ShowOpenDialog(filterIndex, readOnly);
    if (files.empty())
        return;
    // Each file would replace the ranges of a multiple selection one after another.
    if (doc.HasSelection() && doc.Selection->Count() > 1)
        files.resize(1);
    for (const std::string& file : files)
        doc.InsertPictureFile(file, filterIndex - 1);
    // The main form may be absent, in which case the captions are not updated.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateDocumentCaptions();
}

// The addresses in order, each ending in a line end, with an empty paragraph between two.
std::u16string AddressesText(const std::vector<std::u16string>& addresses)
{
    static constexpr std::u16string_view LineEnd = u"\n\r";
    std::u16string text;
    // For two addresses A and B the text is A, LineEnd, LineEnd, B, LineEnd.
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (i > 0)
            text += LineEnd;
        text += addresses[i];
        text += LineEnd;
    }
    return text;
}

void InsertAddresses(TDoc& doc)
{
    TAddressBookServices& books = GetAddressBookServices();
    std::vector<std::u16string> addresses;
    // The chooser is reached only if the address books are ready, and a cancelled or empty choice
    // inserts nothing.
    if (!books.EnsureAddressBooks() || !books.ChooseAddresses(addresses) || addresses.empty())
        return;
    TMemory text;
    text.AppendWideString(AddressesText(addresses));
    // The flag stays pushed for the life of typed, which covers the insert.
    const TPushedFlags typed(doc, { dfNoKeyboardTypingFormat });
    doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = inUtf16 });
}

// --- View ---------------------------------------------------------------------------------

void CenterHorizontally(TDoc& doc)
{
    // For a document 12000 wide in a view 8000 wide, x = (12000 - 8000) / 2 = 2000. The vertical
    // scroll position is kept.
    const int32_t x = (doc.DocWidth - doc.ViewRect.Width()) / 2;
    doc.SetScrollPos({ x, doc.ScrollOrigin.Y });
}

void SelectBrowseKind(int32_t commandId)
{
    // The command's offset from cmFirstBrowseKind is stored as the browse kind, so
    // cmFirstBrowseKind + 4 stores 4, which is boPage.
    GetOptions().Internal.NavigationObjectType =
        static_cast<uint8_t>(commandId - cmFirstBrowseKind);
    GetBrowseToolbarServices().HideBrowseToolbar();
}

bool IsFindCommand(int32_t commandId)
{
    // Besides Find and Replace, every id from cmFindNext to cmLastRepeatKind is a repeat command.
    return commandId == cmFind || commandId == cmReplace ||
           (commandId >= cmFindNext && commandId <= cmLastRepeatKind);
}

bool IsHandledHere(int32_t commandId)
{
    // Find commands depend only on the find and replace panel.
    if (IsFindCommand(commandId))
        return GetPanelServices().HasFindReplace();
    if (commandId >= cmFirstBrowseKind && commandId <= cmLastBrowseKind)
        return true;
    switch (commandId) {
    case cmPageNumber:
    case cmNumberOfPages:
    case cmFile:
    case cmCenterHorizontally:
    case cmBrowsePrevious:
    case cmBrowseNext:
        return true;
    case cmPicture:
    case cmClipartGallery:
        return GetDocumentDialogServices().HasPictureOpenDialog();
    case cmSymbol:
        return GetFieldDialogServices().HasInsertSymbolDialog();
    case cmHorizontalLine:
        // The horizontal line stays available without its dialog when the options say to skip that
        // dialog.
        return GetFieldDialogServices().HasEditHorizontalLine() ||
               (GetOptions().Internal.Flags & TInternalOptions::ifOmitHRDialog) != 0;
    case cmField:
        return GetFieldDialogServices().HasEditFieldDialog();
    case cmGoTo:
        return GetFormattingDialogServices().HasGoToDialog();
    case cmSelectBrowseObject:
        return GetBrowseToolbarServices().HasBrowseToolbar();
    case cmAddresses:
    case cmAddressBooks:
        return GetAddressBookServices().HasAddressBooks();
    default:
        return false;
    }
}

void RunFindCommand(int32_t commandId)
{
    TPanelServices& panels = GetPanelServices();
    if (commandId == cmFind || commandId == cmReplace)
        panels.ShowFindReplace(commandId == cmFind ? ftabFind : ftabReplace);
    else
        panels.RepeatLastFindReplace(commandId - cmFindNext);
}

} // namespace

bool IsInsertCommand(int32_t commandId)
{
    return IsDateTimeCommand(commandId) || IsHandledHere(commandId);
}

bool IsDocumentlessInsertCommand(int32_t commandId)
{
    // Only the address book manager qualifies, and only when address books are available.
    return commandId == cmAddressBooks && IsHandledHere(commandId);
}

void RunDocumentlessInsertCommand(int32_t commandId)
{
    if (IsDocumentlessInsertCommand(commandId))
        GetAddressBookServices().ShowAddressBookManager();
}

void RunInsertCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    // Ranges are tested before the switch, and the date and time commands come first so their ids
    // never reach the cases below.
    if (IsDateTimeCommand(commandId)) {
        InsertDateTime(doc, commandId);
        return;
    }
    if (IsFindCommand(commandId)) {
        RunFindCommand(commandId);
        return;
    }
    if (commandId >= cmFirstBrowseKind && commandId <= cmLastBrowseKind) {
        SelectBrowseKind(commandId);
        return;
    }
    switch (commandId) {
    case cmPageNumber:
    case cmNumberOfPages: {
        // Page-number fields are inserted with an empty instruction and no dialog.
        const std::u16string noInstruction;
        doc.Perform(TInsertFieldOfTypeRequest {
            .TypeCode = commandId == cmPageNumber ? uint8_t { ftPage } : uint8_t { ftNumPages },
            .Instruction = noInstruction });
        break;
    }
    case cmField:
        InsertFieldByDialog(doc);
        break;
    case cmSymbol:
        GetFieldDialogServices().ActivateInsertSymbolDialog();
        break;
    case cmHorizontalLine:
        InsertHorizontalLine(doc);
        break;
    case cmPicture:
    case cmClipartGallery:
        InsertPictures(manager, commandId);
        break;
    case cmFile:
        InsertFiles(doc);
        break;
    case cmAddresses:
        InsertAddresses(doc);
        break;
    case cmAddressBooks:
        GetAddressBookServices().ShowAddressBookManager();
        break;
    case cmGoTo:
        GetFormattingDialogServices().ShowGoToDialog(0);
        break;
    case cmCenterHorizontally:
        CenterHorizontally(doc);
        break;
    case cmBrowsePrevious:
    case cmBrowseNext:
        BrowseToObject(manager, doc, commandId == cmBrowseNext);
        break;
    case cmSelectBrowseObject:
        GetBrowseToolbarServices().ShowBrowseToolbar();
        break;
    // Ids that IsHandledHere does not accept do nothing here.
    default:
        break;
    }
}
