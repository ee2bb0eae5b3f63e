#include "foundation/CommandLine.h"
#include "foundation/InstanceReceiver.h"
#include "foundation/KeyStateTracker.h"
#include "foundation/MessageDlgForm.h"
#include "foundation/OtherInstance.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TempFiles.h"
#include "model/SharedManagers.h"
#include "platform/LocalInstanceChannel.h"

#include <QApplication>

// The program's start-up sequence grows here as the main window and its managers arrive.
// Stand-in until the start-up sequence is built: reads the command line and ends.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    InstallMessageDialog();
    TKeyStateTracker::Install();
    QApplication::setApplicationName(QStringLiteral("Pelorind"));
    // Taken after QApplication, which removes the options that are its own ("-style"...).
    SetCommandLineArguments(std::vector<std::string>(argv + 1, argv + argc));
    // Also builds the shared character tables.
    ParseCommandLine();
    // A second start hands its documents to the running instance and ends; what that one did
    // not take stays for this instance to open.
    std::vector<std::string> documentsHere;
    if (HandOverToRunningInstance(documentsHere))
        return 0;
    TInstanceReceiver instanceReceiver;
    GetLocalInstanceChannel().Listen(instanceReceiver);
    TScopeGuard stopListening([] { GetLocalInstanceChannel().StopListening(); });
    // What a crashed run left in the temporary folder (and beside the documents it was
    // saving) goes now; what this run leaves goes when it ends, whichever way main ends.
    CleanUpTempFolder();
    TScopeGuard cleanUpAtExit([] { CleanUpTempFolder(); });
    // The shared managers hold fonts and images: they go before the application does.
    CreateSharedManagers();
    TScopeGuard releaseSharedManagers([] { ReleaseSharedManagers(); });
    return 0;
}
