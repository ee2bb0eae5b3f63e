#include "commands/ProgramApplication.h"
#include "commands/ProgramStartup.h"
#include "foundation/CommandLine.h"
#include "foundation/KeyStateTracker.h"
#include "foundation/MessageDlgForm.h"
#include "foundation/StrEditForm.h"

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    TProgramApplication application(argc, argv);
    InstallMessageDialog();
    InstallStringPrompt();
    TKeyStateTracker::Install();
    QApplication::setApplicationName(QStringLiteral("Pelorind"));
    // Taken after QApplication, which removes the options that are its own ("-style"...).
    SetCommandLineArguments(std::vector<std::string>(argv + 1, argv + argc));
    // Also builds the shared character tables.
    ParseCommandLine();
    TProgramStartup startup;
    return RunProgram(startup);
}
