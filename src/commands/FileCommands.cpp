/*
 * Handles the file, document-project and history-list commands. Handles reports which ids are
 * taken, dropping those whose dialog service or format writer is missing, and Execute sends each
 * id to a private step and then asks the main form for an update unless the step reports a
 * refusal. The steps work on the command target document, the dispatcher's list of open documents
 * and its history lists, the current document project and the global options. Closing and saving
 * ask first: questions or saves run for every document before any is closed, and a refusal stops
 * the command. Event sounds mark new, open, close, save and preview.
 */
#include "commands/FileCommands.h"

#include "commands/BackupDialogServices.h"
#include "commands/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/FavoritesDialogServices.h"
#include "commands/FavoritesFolders.h"
#include "commands/HotKeys.h"
#include "commands/ObjectDialogServices.h"
#include "commands/ToolsCommands.h"
#include "commands/ZipMailCommands.h"
#include "documents/BatchConversion.h"
#include "documents/ClipboardManager.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "documents/DocProject.h"
#include "documents/DocumentDialogServices.h"
#include "documents/DocumentPropertiesDialog.h"
#include "documents/DuvaveZidu.h"
#include "documents/PublishingDialogServices.h"
#include "documents/SaveAsWebPage.h"
#include "documents/Templates.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/FileList.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocProps.h"
#include "model/EngineUtils.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/SectionSettings.h"
#include "output/PrintEngine.h"
#include "platform/Keyboard.h"
#include "platform/LinkOpener.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The ids handed to PlayEventSound for each kind of file event.
enum : int32_t
{
    sndNewDocument = 2000,
    sndOpenDocument = 2020,
    sndCloseDocument = 2040,
    sndSaveDocument = 2060,
    sndPrintPreview = 2100,
};

// True for the commands that create a document of one format: one id per entry of the format
// table, starting at cmFirstNewByFormat, so the format code is the id's offset from it.
constexpr bool IsNewByFormat(int32_t id)
{
    return InCommandRange(id, cmFirstNewByFormat,
                          cmFirstNewByFormat + DocumentFormatTableSize - 1);
}

// The file the dialogs' preview opened, with its password: the open routine takes the
// password from there only while the dialog that previewed it runs.
void ForgetPreviewedFile()
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    dispatcher.ReopenFileName.clear();
    dispatcher.ReopenPassword.clear();
}

void RequestMainFormUpdate()
{
    // Both helpers do nothing when there is no main form; RequestUpdate asks for an update,
    // UpdateUI performs one at once.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

void UpdateMainFormNow()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

// The window's close question (it offers to save changes); a document without a window
// has nobody to ask.
bool CloseQueryAgrees(TDoc& doc)
{
    // With no window there is no question, so the answer counts as agreement.
    return doc.DocForm == nullptr || doc.DocForm->CloseQuery();
}

} // namespace

// The two checks are held as callables that CloseAllDocuments reads; by default they query the
// live Control key and the hot-key manager.
TFileCommands::TFileCommands()
    : IsCtrlHeld([] { return IsModifierKeyDown(TModifierKey::Control); })
    , IsHotKeyExecuting([] { return GetHotKeyManager().IsExecuting(); })
{
}

bool TFileCommands::Handles(int32_t commandId) const
{
    // The ids listed first are always taken; the dialog commands only when their service reports
    // the dialog present; the rest by format or by the zip-mail and tools groups.
    switch (commandId) {
    case cmNewDocument:
    case cmNewFromTemplate:
    case cmEditTemplates:
    case cmTogglePageOrientation:
    case cmOpen:
    case cmClose:
    case cmCloseAll:
    case cmSave:
    case cmSaveAs:
    case cmSaveCopyAs:
    case cmSaveAsTemplate:
    case cmSaveAll:
    case cmSaveToBackups:
    case cmPrintPreview:
    case cmClosePrintPreview:
    case cmPrintDocument:
    case cmRecentRemoveObsolete:
    case cmRecentRemoveAll:
    case cmInsertFilesRemoveObsolete:
    case cmInsertFilesRemoveAll:
    case cmInsertPicturesRemoveObsolete:
    case cmInsertPicturesRemoveAll:
    case cmProjectsRemoveObsolete:
    case cmProjectsRemoveAll:
    case cmClearClipboardHistory:
    case cmAddToFavorites:
    case cmNewProject:
    case cmOpenProject:
    case cmSaveProject:
    case cmSaveProjectAs:
    case cmCloseProject:
    case cmCloseProjectLeaveDocuments:
    case cmExit:
    case cmWordCount:
    case cmResetWritingCounters:
    case cmResetAllWritingCounters:
    case cmViewBackups:
        return true;
    case cmBackupOptions:
        return GetBackupDialogServices().HasBackupFilesDialog();
    case cmPageSettings:
        return GetObjectDialogServices().HasPageSettingsDialog();
    case cmDocumentProperties:
        return HasDocumentPropertiesEditor();
    case cmBatchConversion:
        return GetPublishingDialogServices().HasBatchConversionDialog();
    case cmSaveAsWebPage:
        return GetPublishingDialogServices().HasSaveAsWebDialog();
    case cmOrganizeFavorites:
        return GetFavoritesDialogServices().HasOrganizeFavorites();
    default:
        // A new document of a format that cannot be saved waits for the format's writer.
        if (IsNewByFormat(commandId))
            return IsSavableFormat(commandId - cmFirstNewByFormat);
        return IsZipMailCommand(commandId) || IsToolsCommand(commandId);
    }
}

void TFileCommands::Execute(TCommandManager& manager, int32_t commandId)
{
    // The target may be null; each step that needs a document checks it, and the others run
    // without one.
    TDoc* target = GetCommandTargetDocument();
    if (commandId == cmNewDocument) {
        // With this option set, a new document always goes through the template chooser instead of
        // being a blank document of the default format.
        if (GetOptions().General.Flags & TGeneralOptions::gfAlwaysShowTemplateWindow)
            NewDocumentFromTemplate();
        else
            NewDocument(GetOptions().General.DefDocTemplates.DefaultFormat);
    } else if (IsNewByFormat(commandId)) {
        NewDocument(static_cast<uint8_t>(commandId - cmFirstNewByFormat));
    } else if (commandId == cmNewFromTemplate) {
        NewDocumentFromTemplate();
    } else if (commandId == cmOpen) {
        OpenDocuments();
    } else if (commandId == cmEditTemplates) {
        OpenTemplateForEditing();
    } else if (commandId == cmPageSettings) {
        if (target)
            EditPageSettings(*target);
    } else if (commandId == cmDocumentProperties) {
        if (target)
            EditDocumentProperties(*target);
    } else if (commandId == cmTogglePageOrientation) {
        if (target)
            TogglePageOrientation(*target);
    } else if (commandId == cmViewBackups) {
        const std::string folder = GetBackupFolder();
        // The folder is opened only when one is set and it exists or could be created.
        if (!folder.empty() && ForceDirectories(folder))
            GetLinkOpener().OpenFile(Utf8ToWide(folder));
    } else if (IsZipMailCommand(commandId)) {
        if (target)
            ExecuteZipMailCommand(commandId, *target);
    } else if (commandId == cmBatchConversion) {
        ShowBatchConversion();
    } else if (commandId == cmSaveAsWebPage) {
        if (target)
            SaveAsWebPage(*target);
    } else if (commandId == cmBackupOptions) {
        GetBackupDialogServices().ShowBackupFilesDialog(GetOptions().LoadSave);
    } else if (commandId == cmClose) {
        if (target)
            CloseDocument(*target);
        // The project offer runs even when there was no target to close.
        OfferToCloseProject();
    } else if (commandId == cmCloseAll) {
        // A refused close skips the project offer and the main form update.
        if (!CloseAllDocuments(target))
            return;
        OfferToCloseProject();
    } else if (commandId == cmSave || commandId == cmSaveAs || commandId == cmSaveCopyAs ||
               commandId == cmSaveAsTemplate) {
        if (target)
            SaveDocument(*target, commandId);
    } else if (commandId == cmSaveAll) {
        SaveAllDocuments();
    } else if (commandId == cmSaveToBackups) {
        if (target)
            target->SaveToBackups(true);
    } else if (commandId == cmPrintDocument) {
        if (target)
            PrintDocument(*target);
    } else if (commandId == cmPrintPreview || commandId == cmClosePrintPreview) {
        if (target)
            TogglePrintPreview(manager, *target);
    } else if (InCommandRange(commandId, cmRecentRemoveObsolete, cmProjectsRemoveAll)) {
        CleanHistoryList(manager, commandId);
    } else if (commandId == cmClearClipboardHistory) {
        GetClipboardManager().ClearHistory();
    } else if (commandId == cmAddToFavorites) {
        // A refusal or failure returns here and skips the main form update, as with projects and
        // tools below.
        if (!AddToFavorites(manager, target))
            return;
    } else if (commandId == cmOrganizeFavorites) {
        GetFavoritesDialogServices().ShowOrganizeFavorites();
    } else if (commandId == cmNewProject) {
        NewProject();
    } else if (commandId == cmOpenProject) {
        if (const std::optional<std::string> chosen =
                GetDocumentDialogServices().ShowOpenProjectDialog())
            GetDocDispatcher().OpenFile(*chosen);
    } else if (commandId == cmSaveProject) {
        SaveProject();
    } else if (commandId == cmSaveProjectAs) {
        SaveProjectAs();
    } else if (commandId == cmCloseProject || commandId == cmCloseProjectLeaveDocuments) {
        if (!CloseProject(commandId == cmCloseProject))
            return;
    } else if (commandId == cmExit) {
        // CloseMainWindow may be unset; then Exit does nothing.
        if (CloseMainWindow)
            CloseMainWindow();
    } else if (commandId == cmWordCount) {
        if (target)
            target->ShowStatisticsReport();
    } else if (commandId == cmResetWritingCounters) {
        if (target)
            ResetWritingCounters(target);
    } else if (commandId == cmResetAllWritingCounters) {
        ResetWritingCounters(nullptr);
    } else if (IsToolsCommand(commandId)) {
        if (!RunToolsCommand(manager, target, commandId))
            return;
    }
    // Every command that does not return early ends with the update request.
    RequestMainFormUpdate();
}

void TFileCommands::NewDocument(uint8_t formatCode)
{
    if (GetDocDispatcher().NewDocument("", formatCode, false))
        PlayEventSound(sndNewDocument);
}

void TFileCommands::NewDocumentFromTemplate()
{
    // The guard clears the previewed file on every exit, a cancelled dialog included.
    const TScopeGuard forgetPreview(ForgetPreviewedFile);
    // A reference: the chosen template is written back as the last used one.
    // OpenTemplateForEditing works on a copy, so opening a template to edit leaves that choice
    // unchanged.
    std::string& name = GetOptions().Internal.LastUsedDocTemplate;
    if (!GetDocumentDialogServices().ChooseTemplateFile(name, "Create Document From Template"))
        return;
    TDocDispatcher& dispatcher = GetDocDispatcher();
    if (dispatcher.NewDocument(name, GetOptions().General.DefDocTemplates.DefaultFormat, true))
        PlayEventSound(sndNewDocument);
}

void TFileCommands::OpenTemplateForEditing()
{
    const TScopeGuard forgetPreview(ForgetPreviewedFile);
    std::string name = GetOptions().Internal.LastUsedDocTemplate;
    if (!GetDocumentDialogServices().ChooseTemplateFile(name, "Choose Document Template"))
        return;
    // The template is opened from the templates folder with its format detected, and kept out of
    // the recent-documents history.
    if (GetDocDispatcher().OpenDocument(GetTemplatesFolder() + name, DetectDocumentFormatCode,
                                        TDocDispatcher::ofKeepOutOfHistory))
        PlayEventSound(sndOpenDocument);
}

void TFileCommands::OpenDocuments()
{
    const TScopeGuard forgetPreview(ForgetPreviewedFile);
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // Checked before the dialog and again before each file, so opening many chosen files stops at
    // the dispatcher's limit.
    if (!dispatcher.CanOpenMoreDocuments())
        return;
    int32_t filterIndex = 0;
    bool readOnly = false;
    const std::vector<std::string> files =
        GetDocumentDialogServices().ShowOpenDialog(filterIndex, readOnly);
    // The dialog's read-only box sets the dispatcher flag for these opens only; the guard puts
    // back the earlier value, so a flag that was already on stays on.
    const bool wasReadOnly = dispatcher.Has(TDocDispatcher::ddReadOnly);
    dispatcher.SetFlag(TDocDispatcher::ddReadOnly, readOnly || wasReadOnly);
    const TScopeGuard endReadOnly([&dispatcher, wasReadOnly] {
        dispatcher.SetFlag(TDocDispatcher::ddReadOnly, wasReadOnly);
    });
    // Every chosen file is opened in the one format taken from the dialog's filter.
    const auto format = static_cast<uint8_t>(OpenFilterIndexToFormat(filterIndex));
    for (const std::string& file : files) {
        if (!dispatcher.CanOpenMoreDocuments())
            break;
        if (dispatcher.OpenDocument(file, format, 0))
            PlayEventSound(sndOpenDocument);
    }
}

void TFileCommands::CloseDocument(TDoc& doc)
{
    if (!CloseQueryAgrees(doc))
        return;
    GetDocDispatcher().CloseDoc(doc, true);
    PlayEventSound(sndCloseDocument);
}

bool TFileCommands::CloseAllDocuments(TDoc* target)
{
    // Ctrl from the menu keeps the document the command works on; the same chord as the
    // command's hot key does not.
    const TDoc* kept = IsCtrlHeld() && !IsHotKeyExecuting() ? target : nullptr;
    TDocDispatcher& dispatcher = GetDocDispatcher();
    std::vector<TDoc*> closing;
    // Null entries in the dispatcher's list are skipped.
    for (const auto& doc : dispatcher.Documents)
        if (doc && doc.get() != kept)
            closing.push_back(doc.get());
    // All or nothing: every question is asked before the first document closes.
    for (TDoc* doc : closing)
        if (!CloseQueryAgrees(*doc))
            return false;
    // The documents close in the reverse of the dispatcher's order.
    for (auto doc = closing.rbegin(); doc != closing.rend(); ++doc)
        dispatcher.CloseDoc(**doc, true);
    // The sound and the immediate update follow even when no document needed closing.
    PlayEventSound(sndCloseDocument);
    UpdateMainFormNow();
    return true;
}

void TFileCommands::SaveDocument(TDoc& doc, int32_t commandId)
{
    TDoc::TSaveResult result = TDoc::TSaveResult::Cancelled;
    switch (commandId) {
    case cmSave:
        result = doc.Save();
        break;
    case cmSaveAs:
        result = doc.SaveAs(doc.FileName, true);
        break;
    case cmSaveCopyAs:
        result = doc.SaveCopyAs();
        break;
    case cmSaveAsTemplate:
        result = doc.SaveAsTemplate();
        break;
    default:
        // An id that is not a save command returns without a sound.
        return;
    }
    if (result == TDoc::TSaveResult::Saved)
        PlayEventSound(sndSaveDocument);
}

bool TFileCommands::SaveAllDocuments()
{
    bool anySaved = false;
    // A document that needs no saving counts as a success; a save that does not report Saved stops
    // the whole command with false and no sound.
    const auto saveOne = [&anySaved](TDoc& doc) {
        if (!doc.NeedsSaving())
            return true;
        if (doc.Save() != TDoc::TSaveResult::Saved)
            return false;
        anySaved = true;
        return true;
    };
    // A save may let other code run (its questions): the list is read again at every step.
    const auto& documents = GetDocDispatcher().Documents;
    for (size_t index = 0; index < documents.size(); ++index) {
        if (documents[index] && !saveOne(*documents[index]))
            return false;
    }
    // The Duvave Zidu document is saved after the list, and only when it reports that it needs
    // saving.
    if (HasDuvaveZidu()) {
        const TDuvaveZidu& zidu = GetDuvaveZidu();
        if (zidu.NeedsSaving() && zidu.Document() && !saveOne(*zidu.Document()))
            return false;
    }
    // The project file is saved last; its result does not change the answer.
    if (TDocProject* project = GetCurrentDocProject())
        project->Save(project->FileName);
    if (anySaved)
        PlayEventSound(sndSaveDocument);
    return true;
}

void TFileCommands::TogglePrintPreview(TCommandManager& manager, TDoc& doc)
{
    // Entering preview while a header or footer is being edited first runs cmHeaderFooter; leaving
    // preview skips this.
    if (doc.PrintPreview == 0 && doc.EditedHeaderFooter)
        manager.ExecuteCommand(cmHeaderFooter);
    // A PrintPreview of 0 means no preview, so this turns preview on from 0 and off otherwise.
    doc.SetPrintPreview(doc.PrintPreview == 0);
    PlayEventSound(sndPrintPreview);
}

void TFileCommands::EditDocumentProperties(TDoc& doc)
{
    // The editor works on a copy; the document changes only on OK, through one request.
    TDocProps properties = DocumentPropertiesOf(doc);
    if (EditDocumentPropertiesRecord(properties))
        doc.Perform(TChangeDocumentPropertiesRequest { .Properties = properties });
}

void TFileCommands::EditPageSettings(TDoc& doc)
{
    TSectionSettings settings;
    settings.PageParams = doc.GetPageParams();
    // The dialog starts on the whole document with no range (start paragraph NotSet), and may
    // change either.
    int32_t scope = atWholeDocument;
    TTextRange range {};
    range.Start.Paragraph = NotSet;
    if (!GetObjectDialogServices().EditPageSettings(doc, settings.PageParams, scope, range))
        return;
    // A range is passed only when the dialog gave it a start paragraph.
    const bool ranged = range.Start.Paragraph != NotSet;
    doc.ApplySectionSettings(scope, ranged ? &range : nullptr, settings, skPageSetup);
}

// Every section of the scope turns between portrait and landscape: a page record with
// nothing set asks the page-setup step to turn each section the other way.
void TFileCommands::TogglePageOrientation(TDoc& doc)
{
    std::vector<TScopeListEntry> scopes;
    int32_t chosen = NoApplyToScope;
    doc.ListApplyToScopes(skPageSetup, scopes, chosen);
    const auto offers = [&scopes](int32_t code) {
        return std::any_of(scopes.begin(), scopes.end(),
                           [code](const TScopeListEntry& entry) { return entry.Code == code; });
    };
    // The first scope the document offers among selected sections and this section; otherwise the
    // whole document.
    const int32_t scope = offers(atSelectedSections) ? atSelectedSections
                          : offers(atThisSection)    ? atThisSection
                                                     : atWholeDocument;
    TSectionSettings settings;
    settings.PageParams.Values.fill(NotSet);
    std::optional<TTextRange> range;
    if (scope == atThisSection) {
        range = TTextRange {};
        // For this section, an empty range at the start of the caret's paragraph, which is then
        // widened to whole sections.
        range->Start = { doc.Caret.Paragraph, 0 };
        range->End = range->Start;
    } else if (scope == atSelectedSections && doc.Selection->Count() > 0) {
        range = doc.Selection->Item(0);
    }
    if (range)
        range = ExtendRangeToSections(doc, *range);
    doc.ApplySectionSettings(scope, range ? &*range : nullptr, settings, skPageSetup);
}

void TFileCommands::CleanHistoryList(TCommandManager& manager, int32_t commandId)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    TFileList* list = nullptr;
    bool removeAll = false;
    switch (commandId) {
    case cmRecentRemoveObsolete:
    case cmRecentRemoveAll:
        list = &dispatcher.RecentDocs;
        removeAll = commandId == cmRecentRemoveAll;
        // Only the recent-documents list tells the manager that it changed.
        manager.Flags |= TCommandManager::cfRecentDocumentsChanged;
        break;
    case cmInsertFilesRemoveObsolete:
    case cmInsertFilesRemoveAll:
        list = &dispatcher.InsertDocFiles;
        removeAll = commandId == cmInsertFilesRemoveAll;
        break;
    case cmInsertPicturesRemoveObsolete:
    case cmInsertPicturesRemoveAll:
        list = &dispatcher.InsertPictureFolders;
        removeAll = commandId == cmInsertPicturesRemoveAll;
        break;
    case cmProjectsRemoveObsolete:
    case cmProjectsRemoveAll:
        list = &dispatcher.DocProjectFiles;
        removeAll = commandId == cmProjectsRemoveAll;
        break;
    default:
        return;
    }
    // Remove all trims the list to zero entries; the other command calls RemoveMissing on it.
    if (removeAll)
        list->Trim(0);
    else
        list->RemoveMissing();
}

// The writing-time counters are remembered per file in "WritingData"; a document's own
// counters are kept there too until it keeps them itself.
void TFileCommands::ResetWritingCounters(TDoc* doc)
{
    std::vector<TWritingDataEntry>& remembered = GetOptions().WritingData;
    const auto zero = [](TDoc& counted) {
        counted.EditingTime = 0;
        counted.LastEditingTick = 0;
        counted.Keystrokes = 0;
    };
    // Null means every document: all remembered entries are forgotten and every open document's
    // counters are zeroed.
    if (doc == nullptr) {
        remembered.clear();
        for (const auto& open : GetDocDispatcher().Documents)
            zero(*open);
        return;
    }
    // One document: its counters are zeroed and the entries remembered under its exact file name
    // are dropped.
    zero(*doc);
    std::erase_if(remembered,
                  [doc](const TWritingDataEntry& entry) { return entry.FileName == doc->FileName; });
}

// --- Favourites --------------------------------------------------------------------

bool TFileCommands::AddToFavorites(TCommandManager& manager, TDoc* doc)
{
    const TDocProject* project = GetCurrentDocProject();
    // With a document but no project, the answer stays No and only the document is added; with
    // neither, false is returned.
    int32_t answer = mrNo;
    if (project && doc) {
        answer = MessageDialog(
            FormatMessageText("Would you like to add the active document project \"%s\" to "
                              "your Pelorind Favorites?\r\rIf you click \"No\", only the active "
                              "document (\"%s\") will be added to your Pelorind Favorites.",
                              { DocProjectName(*project), doc->FileName }),
            mtConfirm, ButtonSet({ mbYes, mbNo, mbCancel }));
    } else if (project) {
        answer = mrYes; // without a document only the project can be meant
    }
    if (answer == mrYes)
        return AddFilesToFavorites(manager, { project->FileName });
    // Cancel, any answer other than Yes or No, and a missing document all return false, which
    // skips Execute's update.
    if (answer != mrNo || !doc)
        return false;
    // The Duvave Zidu document and untitled documents are refused with a message.
    if (doc->Flag(dfIsDuvaveZidu)) {
        ShowInformation("The Duvave Zidu cannot be added to Favorites.");
        return false;
    }
    if (doc->Flag(dfUntitled)) {
        ShowInformation("The active document is newly created, and doesn't have a "
                        "corresponding file on a disk yet. It cannot be added to Favorites.");
        return false;
    }
    return AddFilesToFavorites(manager, { doc->FileName });
}

// --- Document projects -------------------------------------------------------------

void TFileCommands::OfferToCloseProject()
{
    const TDocProject* project = GetCurrentDocProject();
    // Offered only when a project is open and no document is left.
    if (!project || !GetDocDispatcher().Documents.empty())
        return;
    if (MessageDialog(FormatMessageText("Would you like to close the active document project "
                                        "\"%s\"?",
                                        { DocProjectName(*project) }),
                      mtConfirm, ButtonSet({ mbYes, mbNo })) == mrYes)
        CloseProject(true);
}

void TFileCommands::NewProject()
{
    const std::optional<std::string> chosen =
        GetDocumentDialogServices().ShowSaveProjectDialog(GetDocumentsFolder() + "New project");
    if (!chosen)
        return;
    // An open project must close first; if that is refused, or a project is still current
    // afterwards, no new project is made.
    if (GetCurrentDocProject() && (!CloseProject(true) || GetCurrentDocProject()))
        return;
    auto project = std::make_unique<TDocProject>();
    project->FileName = *chosen;
    SetCurrentDocProject(std::move(project));
    UpdateMainFormNow();
}

bool TFileCommands::SaveProject()
{
    TDocProject* project = GetCurrentDocProject();
    if (!project)
        return false;
    // A save may let other code run (its questions): the list is read again at every step.
    const auto& documents = GetDocDispatcher().Documents;
    for (size_t index = 0; index < documents.size(); ++index) {
        TDoc* doc = documents[index].get();
        // Null entries, the Duvave Zidu document and documents without changes are skipped; the
        // first failed save stops before the project file is written.
        if (!doc || doc->Flag(dfIsDuvaveZidu) || !doc->NeedsSaving())
            continue;
        if (doc->Save() != TDoc::TSaveResult::Saved)
            return false;
    }
    return project->Save(project->FileName);
}

void TFileCommands::SaveProjectAs()
{
    TDocProject* project = GetCurrentDocProject();
    if (!project)
        return;
    const std::optional<std::string> chosen =
        GetDocumentDialogServices().ShowSaveProjectDialog(project->FileName);
    // Choosing the project's own path does nothing; any other path becomes the project's name and
    // everything is saved under it.
    if (!chosen || SamePath(*chosen, project->FileName))
        return;
    project->FileName = *chosen;
    SaveProject();
    UpdateMainFormNow();
}

bool TFileCommands::CloseProject(bool closeDocuments)
{
    TDocProject* project = GetCurrentDocProject();
    // With no project there is nothing to close, which counts as success.
    if (!project)
        return true;
    const int32_t answer = MessageDialog(
        FormatMessageText(
            "Would you like to save the active document project \"%s\" before closing?",
            { DocProjectName(*project) }),
        mtConfirm, ButtonSet({ mbYes, mbNo, mbCancel }));
    // Any answer but Yes or No cancels and keeps the project open.
    if (answer != mrYes && answer != mrNo)
        return false;
    // Yes saves every document and the project first; a failure of either keeps the project open.
    if (answer == mrYes && (!SaveAllDocuments() || !project->Save(project->FileName)))
        return false;
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // Not saving the project is no answer about the documents: each window still offers to
    // save its changes, and a refusal keeps the project and every document open.
    if (closeDocuments && !dispatcher.CloseQueryAll())
        return false;
    // With cmCloseProjectLeaveDocuments, closeDocuments is false and the documents stay open after
    // the project is dropped.
    SetCurrentDocProject(nullptr);
    if (closeDocuments)
        CloseProjectDocuments(dispatcher);
    UpdateMainFormNow();
    return true;
}
