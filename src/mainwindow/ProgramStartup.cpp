#include "mainwindow/ProgramStartup.h"

#include "commandbars/CustomizeToolbarsForm.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/BackupDialogServices.h"
#include "commands/CommandManager.h"
#include "commands/EmergencyShutDown.h"
#include "commands/FavoritesDialogServices.h"
#include "commands/HotKeys.h"
#include "commands/StatusBarActions.h"
#include "controls/ColorPal.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/AddressBookDialogs.h"
#include "dialogs/BackupFilesDialog.h"
#include "dialogs/BatchConversionDialog.h"
#include "dialogs/ClipLibOptionsDialog.h"
#include "dialogs/DocumentFileDialogs.h"
#include "dialogs/FavoritesDialogs.h"
#include "dialogs/FormattingDialogs.h"
#include "dialogs/PrintDialogTable.h"
#include "dialogs/OpeningPasswordDialog.h"
#include "dialogs/PersonalizeForm.h"
#include "dialogs/LanguageDialogs.h"
#include "dialogs/PreferencesDialogs.h"
#include "dialogs/SavingPasswordDialog.h"
#include "dialogs/ThesaurusDialog.h"
#include "dialogs/WritingTargetDialog.h"
#include "documents/ClipLibrary.h"
#include "documents/ClipboardManager.h"
#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "documents/PublishingDialogServices.h"
#include "docwindow/ClipNamePopup.h"
#include "docwindow/RoduzIdodPopup.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/Ruler.h"
#include "docwindow/WindowCommands.h"
#include "editing/SpellcheckTyping.h"
#include "foundation/CommandLine.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/OtherInstance.h"
#include "foundation/ProcessFlags.h"
#include "foundation/TempFiles.h"
#include "io/Encryption.h"
#include "io/SavingPassword.h"
#include "language/DocumentSpellCheck.h"
#include "language/AutocorrectManager.h"
#include "language/HyphManager.h"
#include "language/MythesThesaurus.h"
#include "language/SpellcheckManager.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormFloating.h"
#include "mainwindow/MainFormTimers.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/SharedManagers.h"
#include "panels/FindReplaceForm.h"
#include "panels/BoardServices.h"
#include "panels/FormatPalette.h"
#include "platform/LocalInstanceChannel.h"
#include "platform/TerminationSignals.h"
#include "services/SoundManager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>

namespace {

constexpr int32_t StartSound = 200;
constexpr int32_t ExitSound = 220;
// The exit sound plays to its end before the sound manager goes, but a long file of the
// user's must not hold the program's end for longer than this.
constexpr int ExitSoundLimitMs = 5000;
constexpr unsigned long ExitSoundPollMs = 10;

// Plays the exit sound and lets it finish: its stream is refilled from this thread's
// events, so they keep running while it plays.
void PlayExitSound(const TSoundManager& sounds)
{
    PlayEventSound(ExitSound);
    const QDeadlineTimer deadline(ExitSoundLimitMs);
    while (sounds.PlayingCount() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(ExitSoundPollMs);
    }
}

void ShowDuvaveZiduAfterStartUp()
{
    TCommandManager* commands = GetCommandManager();
    if (!commands)
        return;
    commands->ExecuteCommand(cmDuvaveZiduWindow);
    GetDocDispatcher().ActivateDocToActivate();
}

// The complex-command kinds of a font colour and a highlight colour.
constexpr int32_t FontColorKeyKind = 2;
constexpr int32_t HighlightColorKeyKind = 3;

// The key the user gave the colour of the font or highlight colour palette, for the hint
// of its button; empty without one.
std::string ColorHotKeyText(int32_t commandId, uint32_t color)
{
    const int32_t kind =
        commandId == TColorPal::FontColorCommand ? FontColorKeyKind : HighlightColorKeyKind;
    int32_t line = -1;
    const uint32_t key = GetHotKeyManager().FindComplexCmdKey(
        kind, std::to_string(static_cast<int32_t>(color)), line);
    return key == 0 ? std::string() : THotKeyManager::KeyToText(key);
}

} // namespace

TProgramStartup::TProgramStartup() = default;

TProgramStartup::~TProgramStartup()
{
    // Whichever way the run ended: the windows go before their documents, the documents
    // before the managers they use.
    FreeAll();
}

bool TProgramStartup::HandOverToRunningInstance()
{
    // A second start hands its documents to the running instance and ends; what that one
    // did not take stays for this instance to open.
    if (::HandOverToRunningInstance(m_documents))
        return true;
    ListenToOtherInstances();
    // What a crashed run left in the temporary folder goes now.
    CleanUpTempFolder();
    return false;
}

void TProgramStartup::ListenToOtherInstances()
{
    m_receiver.IsClosing = [this] {
        return !m_mainForm || QApplication::closingDown() || m_mainForm->InEmergency();
    };
    m_receiver.ComeToFront = [this](const std::string&) {
        if (!m_mainForm)
            return;
        if (m_mainForm->isMinimized())
            m_mainForm->showNormal();
        m_mainForm->raise();
        m_mainForm->activateWindow();
    };
    m_receiver.CanTakeDocuments = [this] {
        return m_mainForm && m_mainForm->Timers().CanTakeDocuments();
    };
    m_receiver.OpenFile = [this](const std::string& path, TAfterOpen afterOpen) {
        // Printing is not built: a file to print is refused, so the sender keeps it.
        return m_mainForm && afterOpen == TAfterOpen::Keep && GetDocDispatcher().OpenFile(path);
    };
    m_receiver.IsMinimized = [this] { return m_mainForm && m_mainForm->isMinimized(); };
    m_receiver.Minimize = [this] {
        if (m_mainForm)
            m_mainForm->showMinimized();
    };
    GetLocalInstanceChannel().Listen(m_receiver);
    m_listening = true;
}

void TProgramStartup::LoadHotKeys()
{
    LoadHotKeySettings(GetOptionsHolder());
}

void TProgramStartup::CreateSoundManager()
{
    m_sounds = std::make_unique<TSoundManager>();
    // "dls" starts with the default settings (the store is the null one then too).
    if (!HasCommandLineOption(clDontLoadSettings))
        m_sounds->Settings.Load(GetOptionsHolder().Storage());
    SetSoundManager(m_sounds.get());
    GetOptionsHolder().SetHook(TSettingsHook::Sounds, { nullptr, [](TSettingsStorage& store) {
                                   if (const TSoundManager* sounds = GetSoundManager())
                                       sounds->Settings.Save(store);
                               } });
    // A key auto-repeats while the active document's window counts several key-downs.
    SetKeyRepeatQuery([] {
        const TDoc* doc = GetActiveDoc();
        const TDocFormCore* core = doc && doc->DocForm ? doc->DocForm->FormCore() : nullptr;
        return core && core->KeyDownCount() > 1;
    });
}

void TProgramStartup::CreateManagers()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/program/pelorind.svg")));
    CreateSoundManager();
    PlayEventSound(StartSound);
    CreateSharedManagers();
    m_sharedManagers = true;
    m_commands = std::make_unique<TCommandManager>();
    SetCommandManager(m_commands.get());
    // The engine pastes through the clipboard manager, which is made on first use: made
    // now, it is there for the engine before any document opens.
    GetClipboardManager();
    TAutocorrectManager::Create();
    InstallHyphenationSettingsHook();
    m_commands->SetExecutor(TCommandRange::File, &m_fileCommands);
    m_commands->SetExecutor(TCommandRange::Edit, &m_editCommands);
    m_commands->SetExecutor(TCommandRange::Paragraph, &m_paragraphCommands);
    m_commands->SetExecutor(TCommandRange::Font, &m_fontCommands);
    m_commands->SetExecutor(TCommandRange::Help, &m_helpCommands);
    m_commands->SetExecutor(TCommandRange::Objects, &m_tableCommands);
    m_commands->SetExecutor(TCommandRange::View, &m_viewCommands);
    m_toolbars = std::make_unique<TToolbarManager>();
    SetToolbarManager(m_toolbars.get());
    TColorPal::SetHotKeyTextProvider(ColorHotKeyText);
    // The toolbar layouts load with the options, at the holder's place for them.
    m_toolbars->RegisterWithOptions(GetOptionsHolder());
    SetSystemScrollBarWidth(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // --- rulers: their drawing sizes follow the screen's logical resolution.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        ScaleRulerMetrics(qRound(screen->logicalDotsPerInch()));
}

void TProgramStartup::CreateMainForm()
{
    m_mainForm = std::make_unique<TMainForm>();
    m_mainForm->LoadMenus();
    m_windowCommands = std::make_unique<TWindowCommands>(m_mainForm->DocumentArea());
    m_commands->SetExecutor(TCommandRange::Window, m_windowCommands.get());
    m_fileCommands.CloseMainWindow = [form = m_mainForm.get()] { form->close(); };
    m_fileDialogs = std::make_unique<TDocumentFileDialogs>(m_mainForm.get());
    SetDocumentDialogServices(m_fileDialogs.get());
    SetOpeningPasswordSource(ShowEncPswdForOpening);
    SetSavingPasswordSource(ShowEncPswdForSaving);
    SetBackupDialogServices(&BackupFilesDialogServices());
    SetHelpDialogServices(&AboutDialogServices());
    SetFavoritesDialogServices(&FavoritesDialogServices());
    SetPublishingDialogServices(&PublishingDialogServices());
    SetClipLibOptionsRunner(RunClipLibOptionsDialog);
    // The Customize Toolbars dialog and Quick Personalization open from the Tools commands.
    SetToolsDialogServices(&PersonalizeToolsServices());
    // The "Select object" palette and the Writing Target dialog of the status bar.
    SetBrowseToolbarServices(&m_mainForm->FloatingWindows());
    SetWritingTargetDialogRunner(RunWritingTargetDialog);
    // The clip-name pop-up of typed "*name".
    InstallClipNamePopup(m_mainForm.get());
    // The word-completion pop-up of the typing.
    InstallRoduzIdodPopup(m_mainForm.get());
    // The Hot Keys and Sounds dialogs of Tools and the string-list editor.
    SetPreferencesDialogServices(&PreferencesDialogs());
    // The print dialog and the two-sided printing wizard and prompt.
    SetPrintingDialogServices(&PrintingDialogs());
    // The language chooser.
    SetLanguageDialogServices(&LanguageDialogs());
    // The spell check's replacements, typed as steps that undo together.
    SetSpellcheckTyper(TypeSpellcheckReplacement);
    // The thesaurus over the installed thesauri, and its window.
    static TMythesThesaurusProvider thesauri;
    SetThesaurusProvider(&thesauri);
    SetThesaurusWindowServices(&ThesaurusWindow());
    // The formatting dialogs, and the List Gallery of the Bullets, Numbering and Outline
    // list commands.
    m_formattingDialogs = std::make_unique<TFormattingDialogs>();
    // The address books of the Addresses and Address Books commands.
    m_addressBookDialogs = std::make_unique<TAddressBookDialogs>();
    // The Find and Replace window, hidden until Find or Replace opens it, and the answers
    // of the window and the Control Board (made by the main window on first need) in the
    // panel and view services.
    m_findReplaceForm = std::make_unique<TFindReplaceForm>(m_mainForm.get(), FindReplaceCore());
    m_boardServices = std::make_unique<TBoardServices>(m_findReplaceForm.get(), m_mainForm.get());
}

void TProgramStartup::LoadOptions()
{
    GetOptionsHolder().Load();
    m_findReplaceForm->LoadSettings(GetOptionsHolder().Windows.FindReplace);
    // The pictures and metrics follow the loaded toolbar settings.
    const TToolbarSettings& toolbars = m_toolbars->CurrentSettings();
    LoadToolbarImages(toolbars.CompactSpacing ? 1 : 0, toolbars.ButtonSize);
}

void TProgramStartup::ShowMainForm()
{
    m_mainForm->ApplySavedPlacement();
    // Printing from the command line keeps the window out of sight.
    if (HasCommandLineOption(clPrintTo)) {
        m_mainForm->setWindowState(Qt::WindowMinimized);
        return;
    }
    m_mainForm->UpdateUI();
    m_mainForm->show();
    // The "fs" option starts in full screen, without the sound of the switch.
    if (HasCommandLineOption(clFullScreen)) {
        const TMutedSounds quiet;
        m_commands->ExecuteCommand(cmFullScreenMode);
        m_mainForm->update();
    }
}

void TProgramStartup::StartSavingSettings()
{
    m_settingsSaveTimer = std::make_unique<QTimer>();
    m_settingsSaveTimer->setSingleShot(true);
    QObject::connect(m_settingsSaveTimer.get(), &QTimer::timeout,
                     [] { GetOptionsHolder().SaveIfChanged(); });
    // The holder asks once per burst of changes: the first change starts the timer, later
    // ones find the save scheduled. Nothing runs while nothing changes.
    GetOptionsHolder().SetSaveScheduler(
        [timer = m_settingsSaveTimer.get()](int32_t milliseconds) { timer->start(milliseconds); });
    // An error that ends the program from here on saves the work on the way out.
    InstallEmergencyTerminateHandler();
    ArmEmergencySave(true);
}

void TProgramStartup::OpenStartupDocuments()
{
    // The documents of the command line enter the recent lists: a change to keep.
    StartSavingSettings();
    TDocDispatcher& dispatcher = GetDocDispatcher();
    dispatcher.FindSafeCopies();
    if (dispatcher.StartUp(m_documents, CommandLineMode())) {
        // The documents named have been printed: the program's work is done.
        QMetaObject::invokeMethod(m_mainForm.get(), &QWidget::close, Qt::QueuedConnection);
        return;
    }
    m_mainForm->RequestUpdate();
    m_mainForm->Timers().PostStartupNotices();
    // The Duvave Zidu shown at the last exit shows again once start-up is over; the
    // document start-up meant to activate stays the active one.
    if (GetOptions().View.Flags & TViewOptions::vfClipboardWindows)
        QMetaObject::invokeMethod(m_mainForm.get(), &ShowDuvaveZiduAfterStartUp,
                                  Qt::QueuedConnection);
}

int TProgramStartup::RunMessageLoop()
{
    // From here on, not before: a signal during start-up could answer the offer of the
    // last run's Safe Copies with "no" and have them deleted.
    m_signals = std::make_unique<TTerminationSignals>([this](int) { EndRunKeepingWork(); });
    return QApplication::exec();
}

void TProgramStartup::EndRunKeepingWork()
{
    if (m_endingOnSignal)
        return;
    m_endingOnSignal = true;
    if (m_mainForm)
        m_mainForm->RememberDuvaveZiduShown();
    KeepWorkForNextStart();
    // Every event loop returns, a dialog's too; no window is asked whether it may close.
    QCoreApplication::exit(0);
}

void TProgramStartup::StopHotKeys()
{
    GetHotKeyManager().UnregisterSystemHotKeys();
}

void TProgramStartup::SaveOptions()
{
    // The settings file may have gone with the program's filesystem.
    if (GetProcessFlags().ProgramDriveRemoved)
        return;
    if (m_findReplaceForm)
        m_findReplaceForm->SaveSettings(GetOptionsHolder().Windows.FindReplace);
    GetOptionsHolder().Save();
}

void TProgramStartup::FreeAll()
{
    // The save at exit has written what the timer would have.
    ArmEmergencySave(false);
    m_signals.reset();
    GetOptionsHolder().SetSaveScheduler({});
    m_settingsSaveTimer.reset();
    GetOptionsHolder().CloseStorage();
    if (m_listening) {
        GetLocalInstanceChannel().StopListening();
        m_listening = false;
    }
    if (m_commands) {
        for (TCommandRange range :
             { TCommandRange::File, TCommandRange::Edit, TCommandRange::View, TCommandRange::Paragraph,
               TCommandRange::Font,
               TCommandRange::Objects, TCommandRange::Help, TCommandRange::Window })
            m_commands->SetExecutor(range, nullptr);
    }
    m_windowCommands.reset();
    m_fileCommands.CloseMainWindow = nullptr;
    SetDocumentDialogServices(nullptr);
    SetOpeningPasswordSource(nullptr);
    SetSavingPasswordSource(nullptr);
    SetBackupDialogServices(nullptr);
    SetHelpDialogServices(nullptr);
    SetFavoritesDialogServices(nullptr);
    SetPublishingDialogServices(nullptr);
    SetClipLibOptionsRunner(nullptr);
    SetToolsDialogServices(nullptr);
    SetLanguageDialogServices(nullptr);
    SetSpellcheckTyper(nullptr);
    SetThesaurusProvider(nullptr);
    SetThesaurusWindowServices(nullptr);
    SetPreferencesDialogServices(nullptr);
    SetPrintingDialogServices(nullptr);
    m_boardServices.reset();
    m_findReplaceForm.reset();
    // The gallery's document uses the shared managers.
    m_formattingDialogs.reset();
    SetBrowseToolbarServices(nullptr);
    SetWritingTargetDialogRunner(nullptr);
    UninstallClipNamePopup();
    UninstallRoduzIdodPopup();
    m_fileDialogs.reset();
    m_mainForm.reset();
    // Saved with the options; its document goes while the managers it uses are there.
    FreeFormatPalette();
    TAutocorrectManager::Destroy();
    RemoveHyphenationSettingsHook();
    if (m_toolbars) {
        TColorPal::SetHotKeyTextProvider({});
        GetOptionsHolder().SetHook(TSettingsHook::Toolbars, {});
        SetToolbarManager(nullptr);
        m_toolbars.reset();
    }
    GetDocDispatcher().Documents.clear();
    // The bank's document uses the shared managers too.
    FreeDuvaveZidu();
    // The spellcheckers write back what changed in their descriptions and dictionaries.
    FreeSpellcheckGlobals();
    SetActiveDoc(nullptr);
    if (m_commands) {
        SetCommandManager(nullptr);
        m_commands.reset();
    }
    // The shared managers hold fonts and images: they go before the application does.
    if (m_sharedManagers) {
        ReleaseSharedManagers();
        m_sharedManagers = false;
    }
    // Last: shut-down's own messages may still sound.
    if (m_sounds) {
        PlayExitSound(*m_sounds);
        SetKeyRepeatQuery(nullptr);
        GetOptionsHolder().SetHook(TSettingsHook::Sounds, {});
        SetSoundManager(nullptr);
        m_sounds.reset();
    }
}

void TProgramStartup::AfterRun()
{
    CleanUpTempFolder();
}

void TProgramStartup::ShowException(const std::string& text)
{
    ShowError(text);
}
