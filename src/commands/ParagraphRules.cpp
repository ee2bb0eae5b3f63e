#include "commands/EnablingRules.h"

bool ParagraphRule(TEnableTest& /*test*/)
{
    return true;
}
