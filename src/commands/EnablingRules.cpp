#include "commands/EnablingRules.h"

#include "commands/CommandManager.h"
#include "commands/FormatBrush.h"
#include "model/Doc.h"

bool TEnableTest::Fail(uint8_t reason) const
{
    Manager.SetDisabledReason(reason);
    return false;
}

bool TEnableTest::NeedsDocument() const
{
    return Doc || Fail(drNoDocument);
}

bool TEnableTest::NotBrush() const
{
    return !IsFormatBrushOn() || Fail(drFormatBrushOn);
}

bool TEnableTest::NotOnRowMarks() const
{
    return !Doc->IsOnRowMarksOnly() || Fail(drOnlyRowMarks);
}
