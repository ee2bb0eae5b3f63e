/*
 * Passes the login name and the administrator test through to platform calls, and keeps one
 * program to start later in a file-level slot that SetPendingProgram replaces and
 * RunPendingProgram reads.
 */
#include "foundation/UserAccount.h"

#include "platform/ProcessStarter.h"
#include "platform/UserInfo.h"

namespace {

TPendingProgram g_pendingProgram;

} // namespace

std::string GetUserNameText()
{
    return CurrentUserLoginName();
}

bool IsProcessElevated()
{
    return IsRunningAsAdministrator();
}

void RestartElevated() {}

void SetPendingProgram(const TPendingProgram& program)
{
    g_pendingProgram = program;
}

const TPendingProgram& GetPendingProgram()
{
    return g_pendingProgram;
}

void RunPendingProgram()
{
    std::string path = g_pendingProgram.Path;
    // Callers have always written the path quoted for a command line.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    // A path that was only a pair of quotes is empty here too, and nothing starts.
    if (path.empty())
        return;
    GetProcessStarter().StartDetached(path, g_pendingProgram.Arguments);
}
