#include "commands/ProgramHooks.h"
#include "controls/KeyStateTracker.h"
#include "controls/MessageDlgForm.h"
#include "controls/StrEditForm.h"
#include "foundation/CommandLine.h"
#include "mainwindow/ProgramApplication.h"
#include "mainwindow/ProgramStartup.h"

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    InstallProgramHooks();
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
