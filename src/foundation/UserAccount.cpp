#include "foundation/UserAccount.h"

#include "platform/UserInfo.h"

std::string GetUserNameText()
{
    return CurrentUserLoginName();
}
