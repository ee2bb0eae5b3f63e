// The documents of a start: Safe Copies left by a run that ended without closing its
// documents, the previous run's documents, and the command line's.
#include "documents/DocDispatcher.h"
#include "documents/Templates.h"
#include "foundation/CommandLine.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TempFiles.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "services/SoundManager.h"

#include <filesystem>

namespace {

constexpr int32_t RestoreQuestionEntry = 4;
constexpr int32_t SoundSafeCopiesFound = 2070;
constexpr int32_t SoundSafeCopiesRestored = 2075;

void RemoveFiles(const std::vector<std::string>& files)
{
    std::error_code ignored;
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        std::filesystem::remove(*file, ignored);
}

} // namespace

bool TDocDispatcher::FindSafeCopies()
{
    SafeCopies.clear();
    std::vector<std::string> empty;
    for (std::string& path : ListOrphanedSafeCopies()) {
        // A copy whose first write never finished holds nothing to restore.
        if (GetFileSizeByName(path) == 0)
            empty.push_back(std::move(path));
        else
            SafeCopies.push_back(std::move(path));
    }
    RemoveFiles(empty);
    return !SafeCopies.empty();
}

namespace {

bool AskToRestore(int32_t count)
{
    PlayEventSound(SoundSafeCopiesFound);
    const TMutedSounds muted;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
    const std::string question =
        FillPlaceholder(OptionalMessage(RestoreQuestionEntry).Text, "%d", std::to_string(count));
    return MessageDialogOptional(question, mtConfirm, RestoreQuestionEntry) == mrYes;
}

} // namespace

void TDocDispatcher::RestoreSafeCopies()
{
    bool lastRestored = false;
    for (const std::string& path : SafeCopies)
        lastRestored = OpenDocument(path, DetectFormat, ofRestoredSafeCopy);
    if (lastRestored)
        PlayEventSound(SoundSafeCopiesRestored);
}

void TDocDispatcher::ReopenLastSession()
{
    SetFlag(ddReopening, true);
    const TScopeGuard done([this] {
        SetFlag(ddReopening, false);
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->ClearStatusText();
    });
    TLoadSaveOptions& options = GetOptions().LoadSave;
    const std::string list = std::move(options.DocsToReload);
    options.DocsToReload.clear();
    for (const std::string& stored : SplitStoredPaths(list)) {
        std::error_code error;
        const std::filesystem::path path =
            std::filesystem::absolute(ExpandStoredPath(stored), error);
        if (!error)
            OpenFile(path.string());
    }
    ActivateDocToActivate();
}

void TDocDispatcher::ActivateDocToActivate()
{
    if (DocToActivate.empty())
        return;
    TDoc* doc = FindDoc(ExpandStoredPath(DocToActivate), true);
    if (!doc) {
        DocToActivate.clear();
        return;
    }
    const TMutedSounds muted;
    doc->ActivateWindow();
}

bool TDocDispatcher::StartUp(const std::vector<std::string>& commandLineDocuments, uint8_t mode)
{
    SetFlag(ddStartingUp, true);
    const TScopeGuard done([this] { SetFlag(ddStartingUp, false); });
    InstallBuiltinTemplates();
    // Printing from the command line leaves the Safe Copies for the next interactive start:
    // restored documents would be printed and their copies lost.
    if (!SafeCopies.empty() && mode != clmPrint) {
        if (AskToRestore(static_cast<int32_t>(SafeCopies.size())))
            RestoreSafeCopies();
        else
            RemoveFiles(SafeCopies);
    }
    SafeCopies.clear();

    DocToActivate = GetOptions().LoadSave.DocToActivate;
    if (mode == clmNoDocuments || mode == clmOpen)
        ReopenLastSession();
    if (mode == clmOpen || mode == clmPrint) {
        for (const std::string& path : commandLineDocuments) {
            if (!OpenFile(path))
                break;
            DocToActivate = path;
        }
    }
    if (mode == clmPrint && PrintOpenDocuments())
        return true;
    const bool newDocAtStartUp =
        (GetOptions().General.Flags & TGeneralOptions::gfNewDocAtStartUp) != 0;
    if (Documents.empty() && mode != clmPrint && newDocAtStartUp &&
        !HasCommandLineOption(clDontCreateNewDoc))
        NewDocument({}, GetOptions().General.DefDocTemplates.DefaultFormat, false);
    return false;
}

bool TDocDispatcher::PrintOpenDocuments()
{
    TCommandState& commands = GetCommandState();
    // Where printing cannot run, the documents stay open for the user instead of the
    // program ending as if they had been printed.
    if (!commands.RunsCommands() || Documents.empty())
        return false;
    // Printing may close documents: the list is read again at every step.
    for (size_t index = 0; index < Documents.size(); ++index) {
        Documents[index]->ActivateWindow();
        if (!commands.IsCommandEnabled(cmPrintDocument))
            return false;
        commands.ExecuteCommand(cmPrintDocument);
    }
    return true;
}
