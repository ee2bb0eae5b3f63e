/*
 * Implements the TEnableTest helpers. Each tests one condition and, when the test fails, stores a
 * disabled reason in the command manager through Fail and answers false, which lets rules chain
 * them with &&.
 */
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

bool TEnableTest::NotInPrintPreview() const
{
    return Doc->PrintPreview == 0 || Fail(drPrintPreview);
}

bool TEnableTest::InPrintLayout() const
{
    return !Doc->IsDraftView() || Fail(drNotPrintLayout);
}

bool TEnableTest::NotEditingHeaderFooter() const
{
    return !Doc->EditedHeaderFooter || Fail(drEditingHeaderFooter);
}
