#include "io/SavingPassword.h"

bool AskPasswordForSaving(const TDoc& /*doc*/, std::string& /*protectedPassword*/)
{
    return false;
}
