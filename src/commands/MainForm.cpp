/*
 * Builds and runs the program's main window: a frame with the status bar at the bottom and a
 * multiple-document area filling the rest, whose window activations request a UI refresh.
 * Refreshes are coalesced: RequestUpdate queues at most one UpdateUI call on the event loop, and
 * UpdateUI brings the menu, status bar and caption up to date for the active document. Closing
 * first passes FormCloseQuery, then leaves each document window to its own close. AppException
 * turns an exception raised during a sensitive operation into an offer of an emergency copy and a
 * forced close of that document.
 */
#include "commands/MainForm.h"

#include "commands/AlignLayout.h"
#include "commands/CommandManager.h"
#include "commands/CommandTarget.h"
#include "commands/MainFormTimers.h"
#include "commands/StatusBarModel.h"
#include "commands/StatusBarWidget.h"
#include "commands/ViewCommands.h"
#include "documents/ClipboardManager.h"
#include "documents/DocDispatcher.h"
#include "documents/DocProject.h"
#include "documents/DuvaveZidu.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocWindows.h"
#include "foundation/CommandLine.h"
#include "foundation/MenuResources.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "foundation/ScopeGuard.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"

#include <algorithm>
#include <filesystem>

#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

TMainForm* GetMainFormWidget()
{
    // Null when no main form is registered or the registered one is not a TMainForm.
    return dynamic_cast<TMainForm*>(GetMainForm());
}

std::string EmergencyFileName(const std::string& fileName)
{
    // For "notes/Report.rtf" the result is "notes/Report_Emergency saving.rtf"; a name with no
    // folder gives a bare file name, since parent_path is then empty.
    const std::filesystem::path path(fileName);
    std::filesystem::path result = path.parent_path();
    result /= path.stem().string() + "_Emergency saving" + path.extension().string();
    return result.string();
}

TMainForm::TMainForm(QWidget* owner) : TCommandForm(owner)
{
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setMinimumSize(MinimumSize, MinimumSize);
    auto* frame = new QWidget(this);
    m_frame = new TAlignLayout(frame);
    // The bars are made before the document area, so that they stand outside it.
    m_statusBar = new TStatusBar(frame);
    m_frame->AddWidget(m_statusBar, TFrameAlign::Bottom);
    m_area = new QMdiArea(frame);
    m_area->setViewMode(QMdiArea::SubWindowView);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_frame->AddWidget(m_area, TFrameAlign::Client);
    setCentralWidget(frame);
    ConnectDocumentArea(*m_area);
    // Document windows the dispatcher opens are made in this area; the destructor clears the
    // factory only while it still points here.
    m_docWindows = std::make_unique<TMdiDocWindows>(*m_area);
    GetDocDispatcher().WindowFactory = m_docWindows.get();
    // A change of the active document changes what the commands work on.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { RequestUpdate(); });
    m_timers = new TMainTimers(*this);
    // Registered last, so code reaching the form through GetMainForm finds the status bar, area
    // and timers already made.
    SetMainForm(this);
}

TMainForm::~TMainForm()
{
    // Nothing may reach the window while it goes: hiding the document area on the way
    // out still activates and deactivates its windows.
    disconnect(m_area, nullptr, this, nullptr);
    // Only hooks that still point at this form are cleared, so a registration made by another form
    // is left alone.
    if (GetDocDispatcher().WindowFactory == m_docWindows.get())
        GetDocDispatcher().WindowFactory = nullptr;
    if (GetMainForm() == this)
        SetMainForm(nullptr);
}

void TMainForm::LoadMenus()
{
    // The tree is reset first, so the resource is loaded into an empty root.
    m_mainMenu.Root() = TMenuNode();
    LoadMenuFromResource(m_mainMenu.Root(), "MAIN");
    if (TCommandManager* manager = GetCommandManager())
        manager->PrepareMenu(m_mainMenu.Root());
    m_mainMenu.BuildInto(*menuBar());
}

void TMainForm::PrepareMenus()
{
    // Unlike LoadMenus, the loaded tree is kept: it is only prepared again and rebuilt into the
    // menu bar.
    if (TCommandManager* manager = GetCommandManager())
        manager->PrepareMenu(m_mainMenu.Root());
    m_mainMenu.BuildInto(*menuBar());
}

QSize TMainForm::GetDocumentArea() const
{
    return m_area->size();
}

void TMainForm::UpdateFrameBars()
{
    const bool wanted =
        IsStatusBarWanted(GetOptions().View, IsCustomizingToolbars(), IsFullScreen());
    m_statusBar->setVisible(wanted);
    // The bar is only filled from the active document while it is visible.
    if (wanted)
        m_statusBar->Update(GetActiveDoc());
}

void TMainForm::RunDeferredRepaints()
{
    // std::exchange reads and clears each flag; a refresh of all views includes the active
    // document, so its own repaint is dropped. With both flags set, only RefreshAllViews runs.
    if (std::exchange(m_refreshAllViewsRequested, false)) {
        m_repaintRequested = false;
        GetDocDispatcher().RefreshAllViews();
    }
    if (std::exchange(m_repaintRequested, false)) {
        if (TDoc* doc = GetActiveDoc())
            doc->Repaint();
    }
}

void TMainForm::ActivateRequestedDocument()
{
    // The request is used up even when its document is gone; the pointer is only compared against
    // the open documents, never followed.
    const TDoc* requested = std::exchange(m_activationRequest, nullptr);
    if (!requested)
        return;
    for (const auto& doc : GetDocDispatcher().Documents) {
        if (doc.get() == requested) {
            doc->ActivateWindow();
            return;
        }
    }
}

void TMainForm::SetWritingTargetBlink(bool secondPhase)
{
    m_statusBar->SetWritingTargetBlink(secondPhase);
}

void TMainForm::SetStatusText(const std::string& text)
{
    m_statusBar->SetStatusText(TStatusMessageKind::Text, text);
    // repaint draws at once, so the text shows even while the event loop is busy.
    m_statusBar->repaint();
}

void TMainForm::ClearStatusText()
{
    m_statusBar->ClearStatusText();
}

void TMainForm::PushStatusText()
{
    m_statusBar->PushStatusText();
}

void TMainForm::PopStatusText()
{
    m_statusBar->PopStatusText();
}

void TMainForm::BeginProgress(int32_t maximum, const std::string& text)
{
    m_progressShown = true;
    m_statusBar->BeginProgress(maximum, text);
}

void TMainForm::SetProgressPosition(int32_t position)
{
    m_statusBar->SetProgressPosition(position);
}

void TMainForm::EndProgress()
{
    m_progressShown = false;
    m_statusBar->EndProgress(false);
}

void TMainForm::UpdateCaption()
{
    const TDocProject* project = GetCurrentDocProject();
    // With a project named Thesis, the caption is the application title followed by - [Project
    // "Thesis"].
    const std::string caption =
        project ? FormatMessageText("%s - [Project \"%s\"]",
                                    { ApplicationTitle, DocProjectName(*project) })
                : std::string(ApplicationTitle);
    setWindowTitle(QString::fromStdString(caption));
}

bool TMainForm::FormCloseQuery()
{
    // A shutdown request or a leaving program drive closes at once, with no clipboard check and no
    // project save.
    if (HasCommandLineOption(clShutDown) || GetProcessFlags().ProgramDriveLeaving)
        return true;
    if (IsCustomizingToolbars() || !GetClipboardManager().CheckBeforeExit())
        return false;
    // The project records the documents open now; one that cannot be written keeps the
    // program open rather than lose the list.
    TDocProject* project = GetCurrentDocProject();
    return !project || project->Save(project->FileName);
}

void TMainForm::RememberDuvaveZiduShown()
{
    TCommandManager* commands = GetCommandManager();
    if (!commands)
        return;
    uint16_t& flags = GetOptions().View.Flags;
    if (commands->GetCommandCheckState(cmDuvaveZiduWindow) == csChecked)
        flags |= TViewOptions::vfClipboardWindows;
    else
        flags &= static_cast<uint16_t>(~TViewOptions::vfClipboardWindows);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    RememberDuvaveZiduShown();
    // Every document window asks about its unsaved changes; one that stays keeps the
    // program running.
    m_area->closeAllSubWindows();
    // The Duvave Zidu's window only hides when it closes.
    const QList<QMdiSubWindow*> remaining = m_area->subWindowList();
    // A window that only hid after closeAllSubWindows does not count; any window still visible
    // cancels the close.
    if (std::any_of(remaining.begin(), remaining.end(),
                    [](const QMdiSubWindow* window) { return !window->isHidden(); })) {
        event->ignore();
        return;
    }
    event->accept();
}

void TMainForm::RequestUpdate()
{
    // Three requests before the event loop runs queue one call, which runs UpdateUI once.
    m_updateRequested = true;
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    // A refresh that could not run (suspended, or the document in an operation) stays
    // requested, and the next request queues it again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updateQueued = false;
            if (m_updateRequested)
                UpdateUI();
        },
        Qt::QueuedConnection);
}

void TMainForm::UpdateUI()
{
    const TDoc* active = GetActiveDoc();
    // Skipped refreshes leave m_updateRequested set, so the next RequestUpdate queues them again.
    if (m_updateRunning || QApplication::closingDown() || m_emergency || UpdateSuspended ||
        (active && active->Flag(dfOperationRunning)))
        return;
    // Every mark taken here is given back on every path, so that a failure in one
    // refresh does not stop all the later ones or leave commands on the wrong document.
    m_updateRunning = true;
    TScopeGuard notRunning([this] { m_updateRunning = false; });
    m_updateRequested = false;
    TCommandTargetScope target(GetActiveDoc());
    // The frame's alignment is held while the menu and bars change, and the guard resumes it on
    // every exit, exceptions included.
    m_frame->Suspend();
    TScopeGuard resumeAlignment([this] { m_frame->Resume(); });
    m_mainMenu.Update();
    UpdateFrameBars();
    UpdateCaption();
}

void TMainForm::CloseActivePopupMenu()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

bool TMainForm::IsWindowEnabled() const
{
    // False while the form is disabled or any modal dialog is open.
    return isEnabled() && !QApplication::activeModalWidget();
}

int32_t TMainForm::MenuTextWidth(std::string_view text) const
{
    const QFontMetrics metrics(menuBar()->font());
    // The length is passed explicitly because a string_view need not end in a null character; the
    // width is measured in the menu bar's font.
    return metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string TMainForm::DocumentWindowCaption(const TDoc& doc) const
{
    const TDocForm* form = DocumentWindowOf(*m_area, doc);
    // An empty caption when the document has no window in this area.
    if (!form || !form->SubWindow())
        return {};
    return form->SubWindow()->windowTitle().toStdString();
}

void TMainForm::UpdateDocumentCaptions()
{
    const auto& documents = GetDocDispatcher().Documents;
    for (auto doc = documents.rbegin(); doc != documents.rend(); ++doc) {
        const TDocForm* form = DocumentWindowOf(*m_area, **doc);
        if (form && form->SubWindow())
            form->SubWindow()->setWindowTitle(QString::fromStdString(DocumentCaptionText(**doc)));
    }
    // Both flags are set for the command manager before the refresh requested below.
    if (TCommandManager* commands = GetCommandManager())
        commands->Flags |= TCommandManager::cfWindowListChanged | TCommandManager::cfRecentDocumentsChanged;
    RequestUpdate();
}

void TMainForm::AppException(const std::exception& error)
{
    TDoc* doc = SensitiveDocument();
    // An exception raised during the emergency itself, outside any sensitive operation, or with no
    // sensitive document only gets the plain error message.
    if (m_emergency || SensitiveOperationDepth() == 0 || !doc) {
        ShowError(FormatMessageText("Exception:\r%s", { error.what() }));
        return;
    }
    // m_emergency blocks UpdateUI and nested handling; the guard resets the sensitive operations
    // and the flag on every exit, including the early return after a failed save.
    m_emergency = true;
    TScopeGuard endEmergency([this] {
        ResetSensitiveOperations();
        m_emergency = false;
    });
    const std::string name = doc->FileName.empty() ? doc->DefaultName() : doc->FileName;
    ShowError(FormatMessageText("Exception with message\r\"%s\"\rraised while executing "
                                "sensitive operation. Document \"%s\" will be closed.",
                                { error.what(), name }));
    // Documents marked dfIsDuvaveZidu are never offered a copy; a No answer goes straight to the
    // close.
    if (doc->NeedsSaving() && !doc->Flag(dfIsDuvaveZidu)) {
        const int32_t answer = MessageDialog(
            FormatMessageText("Document \"%s\" was modified. Pelorind could try to save it "
                              "under a different name. Would you like to save this "
                              "document under a different name?",
                              { name }),
            mtError, ButtonSet({ mbYes, mbNo }));
        if (answer == mrYes) {
            std::string written;
            if (!SaveEmergencyCopy(*doc, written)) {
                // Closing now would lose the work the user just asked to keep.
                ShowError(FormatMessageText("Error writing file \"%s\".", { written }));
                // The document stays open on this path.
                return;
            }
        }
    }
    CloseDocumentAtRisk(*doc);
}

bool TMainForm::SaveEmergencyCopy(TDoc& doc, std::string& fileName)
{
    // Set before the try, so the caller's error message names the file even when saving throws; an
    // unnamed document with default name Doc1 gives "Doc1_Emergency saving.rtf" with no folder.
    fileName = EmergencyFileName(doc.FileName.empty() ? doc.DefaultName() + ".rtf" : doc.FileName);
    try {
        TDocSavingOptions options;
        options.Range = doc.GetMainTextRange();
        options.Format = doc.FormatCode;
        options.FileName = fileName;
        options.Flags = sfCopy;
        return doc.SaveToFile(options);
    } catch (const std::exception&) {
        // The document may be damaged beyond writing: the caller reports it.
        return false;
    }
}

void TMainForm::CloseDocumentAtRisk(TDoc& doc)
{
    // Decided before CloseDoc, while the document is still known to be the Duvave Zidu's.
    const bool bank = HasDuvaveZidu() && GetDuvaveZidu().Document() == &doc;
    // Without its close query: the document is not asked about its changes again.
    GetDocDispatcher().CloseDoc(doc, true);
    // Closing only hides the Duvave Zidu; a damaged one goes, and its next use starts it
    // again from its file.
    if (bank)
        FreeDuvaveZidu();
    RequestUpdate();
}
