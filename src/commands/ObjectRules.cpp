#include "commands/EnablingRules.h"

bool ObjectsAndTablesRule(TEnableTest& /*test*/)
{
    return true;
}
