#pragma once

#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "commands/HelpCommands.h"
#include "commands/ParagraphCommands.h"
#include "commands/Startup.h"
#include "commands/TableCommands.h"
#include "commands/ViewCommands.h"
#include "foundation/InstanceReceiver.h"

#include <memory>
#include <string>
#include <vector>

class QTimer;
class TCommandManager;
class TSoundManager;
class TDocumentFileDialogs;
class TDoc;
class TFindReplaceForm;
class TBoardServices;
class TAddressBookDialogs;
class TFormattingDialogs;
class TMainForm;
class TTerminationSignals;
class TToolbarManager;
class TWindowCommands;

// The program's own start-up steps: its managers, the main window and the documents of
// the command line, freed again in the reverse order.
class TProgramStartup : public TStartupSteps
{
public:
    TProgramStartup();
    ~TProgramStartup() override;

    bool HandOverToRunningInstance() override;
    void LoadHotKeys() override;
    void CreateManagers() override;
    void CreateMainForm() override;
    void LoadOptions() override;
    void ShowMainForm() override;
    void OpenStartupDocuments() override;
    int RunMessageLoop() override;
    void StopHotKeys() override;
    void SaveOptions() override;
    void FreeAll() override;
    void AfterRun() override;
    void ShowException(const std::string& text) override;

protected:
    // Tests run their own steps in place of the message loop on this window.
    TMainForm* MainForm() const { return m_mainForm.get(); }

private:
    // Made before anything can sound, with the user's sound settings, and saved with the
    // options.
    void CreateSoundManager();
    void ListenToOtherInstances();
    // From here on the settings are written a few seconds after they change.
    void StartSavingSettings();
    // A signal asked the program to end (SIGTERM, SIGHUP, SIGINT): the work is kept for
    // the next start (KeepWorkForNextStart) and the event loop ends without a question.
    void EndRunKeepingWork();

    std::vector<std::string> m_documents;
    TInstanceReceiver m_receiver;
    bool m_listening { false };
    bool m_sharedManagers { false };
    std::unique_ptr<TSoundManager> m_sounds;
    std::unique_ptr<TCommandManager> m_commands;
    // Made before the main window, whose bars read its settings, and freed after it.
    std::unique_ptr<TToolbarManager> m_toolbars;
    // The executors of the command ranges that need no window of their own.
    TEditCommands m_editCommands;
    TFileCommands m_fileCommands;
    TFontCommands m_fontCommands;
    TParagraphCommands m_paragraphCommands;
    THelpCommands m_helpCommands;
    TTableCommands m_tableCommands;
    TViewCommands m_viewCommands;
    std::unique_ptr<TMainForm> m_mainForm;
    std::unique_ptr<TWindowCommands> m_windowCommands;
    std::unique_ptr<TDocumentFileDialogs> m_fileDialogs;
    std::unique_ptr<TFormattingDialogs> m_formattingDialogs;
    std::unique_ptr<TAddressBookDialogs> m_addressBookDialogs;
    // Owned by the main window as a Qt child too: freed before it.
    std::unique_ptr<TFindReplaceForm> m_findReplaceForm;
    std::unique_ptr<TBoardServices> m_boardServices;
    // The single-shot timer of the settings' save while the program runs.
    std::unique_ptr<QTimer> m_settingsSaveTimer;
    // Catches the signals that end the program while the event loop runs.
    std::unique_ptr<TTerminationSignals> m_signals;
    bool m_endingOnSignal { false };
};
