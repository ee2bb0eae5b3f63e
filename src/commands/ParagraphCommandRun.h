#pragma once

#include "model/CompoundFragment.h"
#include "model/Formats.h"

#include <cstdint>

class TCommandManager;
class TDoc;

// One run of a Paragraph command on the command-target document. The command fills in
// Change, a record of unset fields; Apply then gives the selection what Change holds
// that differs from Current, as one undoable step. With the Format Brush on, a brush
// command edits the brush's copied paragraph format instead.
class TParagraphCommandRun
{
public:
    TParagraphCommandRun(TCommandManager& manager, TDoc& doc, int32_t id);
    ~TParagraphCommandRun();
    TParagraphCommandRun(const TParagraphCommandRun&) = delete;
    TParagraphCommandRun& operator=(const TParagraphCommandRun&) = delete;

    void Run();
    // Gives the selection the change (or the brush takes it).
    void Apply();

    TCommandManager& Manager;
    TDoc& Doc;
    const int32_t Id;
    // The Format Brush is the mouse tool and the command works on its format.
    const bool BrushCommand;
    TParFormat Current;
    TParFormat Change;
    // The selection as the command started, or the caret paragraph's start.
    TPooledFragment SelectionCopy;

private:
    // False when the command ended at once.
    bool Prepare();
};

// The list commands (ListCommands.cpp): whether the identifier is one of them, whether
// what it needs is there, and its own step (false when it ended at once).
bool IsListCommand(int32_t id);
bool ListCommandHandled(int32_t id);
bool PrepareListCommand(TParagraphCommandRun& run);
