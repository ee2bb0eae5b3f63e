#include "documents/DocDispatcher.h"

#include "documents/CommandTarget.h"
#include "documents/DocFormats.h"
#include "documents/DocProject.h"
#include "documents/DocWindowFactory.h"
#include "documents/DuvaveZidu.h"
#include "documents/Templates.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "foundation/Abort.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/EventGuard.h"
#include "foundation/FileUtils.h"
#include "foundation/Links.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TempFiles.h"
#include "io/SavingPassword.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentFormat.h"
#include "model/FieldInstructions.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Pictures.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <system_error>

namespace {

constexpr int32_t AlreadyOpenQuestion = 1;

// The path made absolute from the current folder, with "." and ".." taken out.
std::string AbsolutePath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    return absolute.lexically_normal().string();
}

void RequestDocumentBarUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm()) {
        mainForm->RequestDocumentBarUpdate();
        mainForm->RequestUpdate();
    }
}

// The recent documents and the folder of the open dialog.
void AddToHistory(TDocDispatcher& dispatcher, const std::string& path)
{
    dispatcher.RecentDocs.Add(path);
    const std::string folder = ExtractFilePath(path);
    if (!folder.empty())
        dispatcher.OpenDocFolders.Add(folder);
}

// The names of dropped files as they are used: empty names dropped, shortcuts resolved to
// their targets and, for inserting, an internet shortcut replaced by a temporary file
// that holds only its address, so that the address is what goes in.
std::vector<std::string> DroppedFileNames(const std::vector<std::string>& fileNames,
                                          TDocDispatcher::TDropMode mode)
{
    std::vector<std::string> names;
    for (std::string name : fileNames) {
        if (name.empty())
            continue;
        std::string extension = ExtractFileExt(name);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".lnk") {
            name = ResolveShellLink(name);
        } else if (extension == ".url" && mode == TDocDispatcher::TDropMode::Insert) {
            const std::string address = GetInternetShortcutURL(name);
            name = MakeUniqueTempFileName(".url");
            SaveStringToFile(name, address);
        }
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

// Whether an inserted file goes in with its content: a document or a picture the program
// opens, or the address of an internet shortcut. Any other file (a setting, a key, a
// password file) goes in as a link to it: a paste or drop never puts its bytes into the
// text unseen.
bool InsertsFileContent(const std::string& name)
{
    return HasDocumentExtension(name) || PictureTypeOfFile(name) != 255 ||
           ExtractFileExt(name) == ".url";
}

} // namespace

const std::string TDocDispatcher::DuvaveZiduPath = std::string(1, '\0') + "duvavezidu";

void TDocDeleter::operator()(TDoc* doc) const
{
    if (Owns)
        delete doc;
}

TDocDispatcher::TDocDispatcher()
{
    InstallDocumentHost(this);
}

TDocDispatcher::~TDocDispatcher()
{
    // Closing the documents unloads their pictures, which updates the members here:
    // they go while the dispatcher is still whole and the installed host. The windows
    // went with the main window before this, so none is asked for.
    WindowFactory = nullptr;
    while (!Documents.empty())
        Documents.pop_back();
    RemoveDocumentHost(this);
}

void RestoreWritingTime(TDoc& doc, const std::string& path)
{
    const std::vector<TWritingDataEntry>& remembered = GetOptions().WritingData;
    const auto entry =
        std::find_if(remembered.begin(), remembered.end(),
                     [&path](const TWritingDataEntry& e) { return e.FileName == path; });
    if (entry == remembered.end())
        return;
    doc.EditingTime = int64_t { std::max(0, entry->Values[0]) } * 1000;
    doc.Keystrokes = std::max(0, entry->Values[1]);
}

uint8_t NewDocViewMode()
{
    return std::min<uint8_t>(GetOptions().NewDoc.ViewMode, 2);
}

std::string DocumentCaptionText(const TDoc& doc)
{
    // The Duvave Zidu is named for what it is, not for the file it keeps its content in.
    if (doc.Flag(dfIsDuvaveZidu))
        return "Duvave Zidu";
    const std::string& path = doc.FileName.empty() ? doc.DefaultName() : doc.FileName;
    const bool fullPaths = (GetOptions().General.Flags & TGeneralOptions::gfFullPaths) != 0;
    std::string caption = fullPaths ? path : ExtractFileName(path);
    if (doc.Flag(dfOpenedFromCopy))
        return FormatMessageText("%s (copy)", { caption });
    if (doc.Flag(dfReadOnly))
        return FormatMessageText("%s (read-only)", { caption });
    if (doc.Flag(dfRestoredSafeCopy))
        return FormatMessageText("%s (restored)", { caption });
    return caption;
}

int32_t TDocDispatcher::IndexOf(const TDoc* doc) const
{
    const auto found = std::find_if(Documents.begin(), Documents.end(),
                                    [doc](const auto& open) { return open.get() == doc; });
    return found == Documents.end() ? -1 : static_cast<int32_t>(found - Documents.begin());
}

TDoc* TDocDispatcher::FindDoc(const std::string& fileName, bool expand) const
{
    std::string path = fileName;
    if (expand) {
        path = AbsolutePath(path);
        FixPortableDriveLetter(path);
    }
    for (auto doc = Documents.rbegin(); doc != Documents.rend(); ++doc) {
        if ((*doc)->FileName == path)
            return doc->get();
    }
    return nullptr;
}

void TDocDispatcher::ReformatAllDocuments()
{
    for (const auto& doc : Documents)
        doc->ReformatAll();
}

std::vector<TDoc*> TDocDispatcher::OpenDocuments() const
{
    std::vector<TDoc*> documents;
    for (const auto& doc : Documents)
        documents.push_back(doc.get());
    return documents;
}

void TDocDispatcher::ApplyDocDisplayOptions(TDoc* doc)
{
    ::ApplyDocDisplayOptions(doc);
}

TTemplateDoc TDocDispatcher::OpenTemplate(const std::string& name)
{
    return ::OpenTemplate(name);
}

std::string TDocDispatcher::TemplateForFormat(int32_t format) const
{
    return ::TemplateForFormat(format);
}

void TDocDispatcher::RefreshAllViews()
{
    TMainFormServices* mainForm = GetMainForm();
    for (const auto& doc : Documents) {
        TDocFormServices* form = doc->DocForm;
        if (form && form->IsMinimized())
            continue;
        if (form) {
            const TPixelRect client = form->ClientRect();
            form->ArrangeControls(client);
            form->SetViewRect(client);
        }
        {
            // The caret and rulers are put right once, below, not at every step.
            const TPushedFlags quiet(*doc, { dfWindowFeedback }, TPushedFlags::TValue::Off);
            doc->ReformatAll();
            if (form && !(mainForm && mainForm->IsFullScreen()))
                form->RefreshRulers();
        }
        if (form)
            form->RecreateCaret();
    }
    if (mainForm)
        mainForm->UpdateUI();
}

bool TDocDispatcher::CanOpenMoreDocuments() const
{
    if (Documents.size() < static_cast<size_t>(MaxDocuments))
        return true;
    ShowInformation(FormatMessageText(
        "In order to spare your system resources and to ensure that editing in Pelorind "
        "remains fluid, no more than %s documents can be opened together. Please close some "
        "of the presently opened documents before opening or creating any new document.",
        { std::to_string(MaxDocuments) }));
    return false;
}

bool TDocDispatcher::OpenFile(const std::string& fileName)
{
    std::string path = fileName;
    // A project replaces the open documents: the document limit does not stop it.
    if (IsProjectFile(path)) {
        FixPortableDriveLetter(path);
        return OpenDocProject(*this, path);
    }
    if (!CanOpenMoreDocuments())
        return false;
    FixPortableDriveLetter(path);
    if (FileKindOf(path) == TFileKind::Picture)
        return OpenPictureAsDocument(path);
    const uint32_t flags = Has(ddReopening) ? uint32_t(ofKeepOutOfHistory) : 0u;
    return OpenDocument(path, DetectDocumentFormatCode, flags);
}

bool TDocDispatcher::OpenPictureAsDocument(const std::string& path)
{
    const size_t before = Documents.size();
    {
        const TMutedSounds quiet;
        if (!NewDocument("", GetOptions().General.DefDocTemplates.DefaultFormat, false))
            return false;
    }
    if (Documents.size() == before)
        return false;
    TDoc& doc = *Documents.back();
    if (GetActiveDoc() == &doc) {
        ExecuteCommand(cmCenterParagraph);
        ExecuteCommand(cmCenterViewHorizontally);
    }
    // A file that is no picture after all opens by its detected format.
    constexpr int32_t DetectedFormat = 7;
    doc.InsertPictureFile(path, DetectedFormat);
    // The new document holds what the file holds: nothing to undo, nothing to save yet.
    doc.ClearUndo();
    doc.SaveMarker = -1;
    doc.SetModified(false);
    // Named after the picture, in the new document's folder and format: photo.jpg gives
    // photo.rtf, unless a document of that name is open.
    const std::filesystem::path own(doc.FileName);
    const std::string name =
        (own.parent_path() / (std::filesystem::path(path).stem().string() + own.extension().string()))
            .string();
    if (!FindDoc(name)) {
        doc.FileName = name;
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->UpdateDocumentCaptions();
        RequestDocumentBarUpdate();
    }
    return true;
}

bool TDocDispatcher::OpenDocument(const std::string& fileName, uint8_t formatCode, uint32_t flags)
{
    TDoc* const previousActive = GetActiveDoc();
    if (fileName == DuvaveZiduPath)
        return ShowDuvaveZidu(previousActive);
    // Any other name that is empty as a C string names no file.
    if (fileName.c_str()[0] == '\0')
        return false;
    const std::string path = AbsolutePath(fileName);

    if (TDoc* open = FindDoc(path, true)) {
        open->ActivateWindow();
        const bool unchanged =
            open->Modified == 0 && !open->Flag(dfUntitled) && !open->Flag(dfRestoredSafeCopy);
        const bool revert =
            !Has(ddStartingUp) && !unchanged &&
            MessageDialogOptional(
                FormatMessageText(OptionalMessage(AlreadyOpenQuestion).Text, { path, path }),
                mtConfirm, AlreadyOpenQuestion) == mrYes;
        if (!revert) {
            if (!(flags & ofKeepOutOfHistory))
                AddToHistory(*this, path);
            RequestDocumentBarUpdate();
            return false;
        }
        // The old instance goes before the file is read again. A failure goes to the
        // caller, who shows it: reading the file beside a half-closed instance would
        // leave two of it.
        CloseDoc(*open, true);
    }
    if (!(flags & ofRestoredSafeCopy) && !CanOpenMoreDocuments())
        return false;

    auto doc = std::make_unique<TDoc>(TDocVisibility::WithWindow);
    doc->ViewMode = NewDocViewMode();
    if (flags & ofRestoredSafeCopy)
        doc->SetFlag(dfRestoredSafeCopy, true);
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osFile;
    options.Format = formatCode;
    options.FileName = path;
    bool opened = false;
    {
        const bool wasLoading = Has(ddLoading);
        SetFlag(ddLoading, true);
        TScopeGuard loading([this, wasLoading] { SetFlag(ddLoading, wasLoading); });
        opened = doc->OpenDocument(options);
    }
    // The open routine or the reader has said why.
    if (!opened)
        return false;
    if (doc->FileName.empty())
        doc->FileName = path;
    // A restored copy holds what its document's file lacks.
    if (flags & ofRestoredSafeCopy)
        doc->SetModified(true);
    RestoreWritingTime(*doc, path);
    if (!(flags & (ofRestoredSafeCopy | ofKeepOutOfHistory)))
        AddToHistory(*this, path);

    TDoc& shown = *doc;
    Documents.push_back(std::move(doc));
    const bool maximized = GetOptions().NewDoc.Maximize != 0 && !previousActive;
    if (WindowFactory)
        WindowFactory->CreateWindow(shown, maximized);
    RequestDocumentBarUpdate();

    // The empty document made at start-up gives way to the first file the user opens.
    TDoc& first = *Documents.front();
    if (OpenedCount == 1 && (GetOptions().General.Flags & TGeneralOptions::gfNewDocAtStartUp) &&
        &first != &shown && first.Flag(dfUntitled) && first.History.empty() &&
        first.Modified == 0) {
        // The file is open by now: a start-up document left behind does not undo that.
        RunGuarded([this, &first] { CloseDoc(first, true); });
    }
    ++OpenedCount;
    if (TMainFormServices* mainForm = GetMainForm(); mainForm && !Has(ddReopening))
        mainForm->ClearStatusText();
    return true;
}

bool TDocDispatcher::ShowDuvaveZidu(const TDoc* previousActive)
{
    TDoc* const doc = GetDuvaveZidu().Document();
    if (!doc)
        return false;
    // Shown already: a second entry would be closed twice.
    const auto shown = std::find_if(Documents.begin(), Documents.end(),
                                    [doc](const auto& open) { return open.get() == doc; });
    if (shown != Documents.end()) {
        doc->ActivateWindow();
        return false;
    }
    // The bank is a document of its own, not a file: it is not loaded, counts against no
    // limit and stays out of the history lists. Its writing time is kept under the name
    // of the file it is saved to, as for any document (a made-up name would be dropped
    // from the settings as a file that no longer exists).
    RestoreWritingTime(*doc, doc->FileName);
    Documents.push_back(TDocPtr(doc, TDocDeleter::Borrowed()));
    if (WindowFactory)
        WindowFactory->ShowWindow(*doc, GetOptions().NewDoc.Maximize != 0 && !previousActive);
    RequestDocumentBarUpdate();
    ++OpenedCount;
    if (TMainFormServices* mainForm = GetMainForm(); mainForm && !Has(ddReopening))
        mainForm->ClearStatusText();
    return true;
}

bool TDocDispatcher::NewDocument(const std::string& templateName, uint8_t formatCode,
                                 bool byTemplate)
{
    if (!CanOpenMoreDocuments())
        return false;
    const bool anyActive = GetActiveDoc() != nullptr;
    auto doc = std::make_unique<TDoc>(TDocVisibility::WithWindow);
    doc->ViewMode = NewDocViewMode();
    if (!LoadFromTemplate(*doc, templateName, formatCode, byTemplate))
        return false;
    // An encrypted document gets its password when it is made (kept protected), so that
    // its first save asks no more; without one there is no document.
    if (doc->FormatCode == fmtEncrypted && !AskPasswordForSaving(*doc, doc->Password))
        return false;
    doc->SetFlag(dfUntitled, true);
    doc->InitNew();
    // A template's date and similar fields show the day the document is made.
    const TTextRange mainText = doc->GetMainTextRange();
    doc->UpdateFields(nullptr, &mainText);
    doc->ClearUndo();
    doc->SaveMarker = -1;
    doc->SetModified(false);

    TDoc& shown = *doc;
    Documents.push_back(std::move(doc));
    if (WindowFactory)
        WindowFactory->CreateWindow(shown, GetOptions().NewDoc.Maximize != 0 && !anyActive);
    ++OpenedCount;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->ClearStatusText();
    RequestDocumentBarUpdate();
    return true;
}

void TDocDispatcher::CloseDoc(TDoc& doc, bool freeWindow)
{
    const auto found = std::find_if(Documents.begin(), Documents.end(),
                                    [&doc](const auto& open) { return open.get() == &doc; });
    if (found == Documents.end())
        return;
    // The partner gets its own placement and zoom back.
    if (Has(ddSideBySide) && (SideBySideDocs[0] == &doc || SideBySideDocs[1] == &doc))
        ArrangeSideBySide(nullptr, nullptr);
    // The next first window opens the way the last one was left.
    if (Documents.size() == 1 && WindowFactory && doc.DocForm) {
        // Only the next window's state is lost: the close goes on.
        RunGuarded([this, &doc] {
            if (WindowFactory->IsActiveWindow(doc)) {
                if (doc.PrintPreview != 0)
                    doc.RestoreSavedZoom();
                GetOptions().NewDoc.Maximize = WindowFactory->IsMaximized(doc) ? 1 : 0;
            }
        });
    }
    TDocPtr closed = std::move(*found);
    Documents.erase(found);
    // The file is free for the next open now, not only once the window is gone: opening
    // it again (a revert) must not find this instance's own claim.
    doc.FileLock.Release();
    GetCommandState().Flags |= TCommandState::cfWindowListChanged;
    // The document may outlive this call until its window is gone; nothing may take it
    // for the active one meanwhile.
    if (GetActiveDoc() == &doc)
        SetActiveDoc(nullptr);
    for (TDoc*& pair : SideBySideDocs) {
        if (pair == &doc)
            pair = nullptr;
    }
    // The document is out of the list already: the close still runs to its end, so that
    // it is no longer the active one and the bars forget it.
    RunGuarded([this, &doc, &closed, freeWindow] {
        if (!closed.get_deleter().Owns) {
            // The Duvave Zidu's window is only put out of sight; its bank keeps the
            // document, which the user shows again as it was left.
            if (WindowFactory && doc.DocForm)
                WindowFactory->HideWindow(doc);
        } else if (WindowFactory && doc.DocForm) {
            WindowFactory->DestroyWindow(std::unique_ptr<TDoc>(closed.release()), freeWindow);
        } else {
            closed.reset();
        }
    });
    TMainFormServices* mainForm = GetMainForm();
    if (Documents.empty()) {
        SetActiveDoc(nullptr);
        if (mainForm)
            mainForm->UpdateUI();
    }
    RequestDocumentBarUpdate();
}

bool TDocDispatcher::CloseQueryAll()
{
    // A question may let other code run: the list is read again at every step.
    for (size_t index = Documents.size(); index-- > 0;) {
        if (index >= Documents.size())
            continue;
        TDoc& doc = *Documents[index];
        if (doc.DocForm && !doc.DocForm->CloseQuery())
            return false;
    }
    return true;
}

void TDocDispatcher::CloseAll()
{
    while (!Documents.empty())
        CloseDoc(*Documents.back(), true);
}

bool TDocDispatcher::MoveDocument(size_t from, size_t to)
{
    if (from >= Documents.size() || to >= Documents.size() || from == to)
        return false;
    const auto first = Documents.begin();
    if (from < to)
        std::rotate(first + static_cast<ptrdiff_t>(from), first + static_cast<ptrdiff_t>(from) + 1,
                    first + static_cast<ptrdiff_t>(to) + 1);
    else
        std::rotate(first + static_cast<ptrdiff_t>(to), first + static_cast<ptrdiff_t>(from),
                    first + static_cast<ptrdiff_t>(from) + 1);
    return true;
}

bool TDocDispatcher::SortDocumentsByName()
{
    // The comparison works on positions: sort the positions, then take the documents over.
    std::vector<size_t> order(Documents.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return CompareDocumentsByName(a, b) < 0; });
    if (std::is_sorted(order.begin(), order.end()))
        return false;
    std::vector<TDocPtr> sorted;
    sorted.reserve(Documents.size());
    for (const size_t index : order)
        sorted.push_back(std::move(Documents[index]));
    Documents = std::move(sorted);
    return true;
}

void TDocDispatcher::HandleDroppedFiles(const std::vector<std::string>& fileNames, TDropMode mode)
{
    const std::vector<std::string> names = DroppedFileNames(fileNames, mode);
    if (mode == TDropMode::Open) {
        for (const std::string& name : names) {
            if (!CanOpenMoreDocuments())
                break;
            OpenFile(name);
        }
        return;
    }
    if (Documents.empty()) {
        ExecuteCommand(cmNewDocument);
    }
    TDoc* target = GetCommandTargetDocument();
    if (!target)
        return;
    // The files go in as one step of the undo history: every step after the first is
    // joined to the one before.
    int32_t counted = 0;
    for (size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        const TPushedFlags pasting(*target, { dfPastingDuvaveZidu });
        const int32_t stamp = target->GetUndoStamp();
        if (mode == TDropMode::Insert && InsertsFileContent(name)) {
            TPasteData data;
            data.SetFilePaste(name, DetectFormat);
            data.ClipboardFormat = 1;
            target->Perform(TPasteRequest { .Data = data });
        } else {
            if (index > 0) {
                const int32_t beforeSpace = target->GetUndoStamp();
                {
                    const TPushedFlags plain(*target, { dfNoKeyboardTypingFormat });
                    TMemory space;
                    space.AppendByte(' ');
                    target->Perform(TInsertAtCaretRequest { .Text = space, .Flags = 0 });
                }
                if (target->GetUndoStamp() != beforeSpace && target->LastStep())
                    target->LastStep()->Join = 1;
            } else {
                // Ends any selection: the links go at the caret.
                target->SetCursor(target->Caret, 4);
            }
            target->UndoNameOverride = unFormatHyperlinks;
            const std::u16string instruction = BuildHyperlinkInstruction(name, {}, {});
            const std::u16string display = Utf8ToWide(name);
            target->Perform(
                TInsertHyperlinkRequest { .Instruction = instruction, .DisplayText = display });
        }
        if (target->GetUndoStamp() != stamp) {
            if (counted > 0 && target->LastStep())
                target->LastStep()->Join = 1;
            ++counted;
        }
    }
}

TDocDispatcher& GetDocDispatcher()
{
    static TDocDispatcher dispatcher;
    return dispatcher;
}

