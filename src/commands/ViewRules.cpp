#include "commands/EnablingRules.h"

bool ViewRule(TEnableTest& /*test*/)
{
    return true;
}
