#pragma once

#include "commands/CommandExecutors.h"

#include <cstdint>

// The Paragraph commands (9000-11999) on the command-target document: the paragraph
// dialog and its find and replace variants, alignment, indents, spacing, borders,
// keeping together, lists and styles. With the Format Brush on, the brush's commands
// change the brush's copied paragraph format instead. The commands whose dialog or
// window is not there yet are not handled, so they stay disabled.
class TParagraphCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;
};

// Runs a Paragraph command the command manager found enabled.
void ExecuteParagraphCommand(TCommandManager& manager, int32_t commandId);
