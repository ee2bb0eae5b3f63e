#include "commands/EnablingRules.h"

bool FontRule(TEnableTest& /*test*/)
{
    return true;
}
