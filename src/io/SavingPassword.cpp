#include "io/SavingPassword.h"

#include "io/Encryption.h"

#include <algorithm>

namespace {

TSavingPasswordSource PasswordSource = nullptr;

std::string& SuggestedPassword()
{
    static std::string password;
    return password;
}

} // namespace

bool AskPasswordForSaving(const TDoc& /*doc*/, std::string& protectedPassword)
{
    std::string typed;
    // A blank password would make a file that anyone opens: the dialog refuses one, and
    // one that came through anyway counts as cancelled.
    if (PasswordSource == nullptr || !PasswordSource(typed) || typed.empty())
        return false;
    protectedPassword = GetEncryptionManager().EncryptString(typed);
    std::fill(typed.begin(), typed.end(), '\0');
    return true;
}

void SetSavingPasswordSource(TSavingPasswordSource source)
{
    PasswordSource = source;
}

const std::string& GetSuggestedSavingPassword()
{
    return SuggestedPassword();
}

void SetSuggestedSavingPassword(std::string protectedPassword)
{
    SuggestedPassword() = std::move(protectedPassword);
}
