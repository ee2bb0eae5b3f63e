#include "commands/EnablingRules.h"

bool FileAndToolsRule(TEnableTest& /*test*/)
{
    return true;
}
