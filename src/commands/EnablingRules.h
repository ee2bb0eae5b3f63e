#pragma once

#include "commands/DisabledReasons.h"

#include <cstdint>

class TCommandManager;
class TDoc;

// What an enabling rule works with: the command, the command-target document (nullptr
// when there is none) and the manager that keeps the reason. A rule changes nothing but
// the reason of its depth; the helpers below answer false after recording their code, so
// that a rule reads as a chain of conditions: `return test.NeedsDocument() && ...`.
class TEnableTest
{
public:
    TEnableTest(TCommandManager& manager, int32_t commandId, TDoc* doc)
        : Manager(manager), Id(commandId), Doc(doc)
    {
    }

    // Records the code and answers false.
    bool Fail(uint8_t reason) const;
    // False with drNoDocument when there is no command-target document.
    bool NeedsDocument() const;
    // False with drFormatBrushOn while the Format Brush is the mouse tool.
    bool NotBrush() const;
    // False with drOnlyRowMarks when the selection or caret stands on end-of-row marks
    // only. Needs the document, as the three below do.
    bool NotOnRowMarks() const;
    // False with drPrintPreview in Print Preview.
    bool NotInPrintPreview() const;
    // False with drNotPrintLayout outside the Print Layout view.
    bool InPrintLayout() const;
    // False with drEditingHeaderFooter while a header or footer is edited.
    bool NotEditingHeaderFooter() const;

    TCommandManager& Manager;
    const int32_t Id;
    TDoc* const Doc;
};

// The rules of the ranges. Each is called with the reason of its depth set to
// drNoReason; an answer of false that records nothing shows no reason.
bool FileAndToolsRule(TEnableTest& test);      // 100-2999
bool EditAndInsertRule(TEnableTest& test);     // 3000-5999
bool ViewRule(TEnableTest& test);              // 6000-8999
bool ParagraphRule(TEnableTest& test);         // 9000-11999
bool FontRule(TEnableTest& test);              // 12000-14999
bool ObjectsAndTablesRule(TEnableTest& test);  // 15000-17999
bool WindowRule(TEnableTest& test);            // 90000-92999
bool HelpRule(TEnableTest& test);              // 100000-102999
bool ValueCommandRule(TEnableTest& test);      // 200000 and above
