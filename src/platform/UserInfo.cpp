/*
 * Reads the real user's password entry for the login name, and compares the effective user id with
 * root's zero.
 */
#include "platform/UserInfo.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

std::string CurrentUserLoginName()
{
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // Any lookup error, including an entry larger than the fixed buffer, or a uid without an entry
    // gives the empty name.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->pw_name ? found->pw_name : "";
}

bool IsRunningAsAdministrator()
{
    // The effective id is checked, so a set-uid program running with root rights counts too.
    return ::geteuid() == 0;
}
