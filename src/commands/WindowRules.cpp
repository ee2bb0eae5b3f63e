#include "commands/EnablingRules.h"

bool WindowRule(TEnableTest& /*test*/)
{
    return true;
}

bool HelpRule(TEnableTest& /*test*/)
{
    return true;
}
