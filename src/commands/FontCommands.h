#pragma once

#include "commands/CommandExecutors.h"

#include <cstdint>

// The Font commands (12000-14999) on the command-target document: the font dialog and
// its find and replace variants, copying and pasting font formats, the attribute toggles,
// size, spacing and offset steps, language, and the highlight and font colours. With the
// Format Brush on, the brush's commands change the brush's copied font format instead.
// The commands whose dialog or window is not there yet are not handled, so they stay
// disabled.
class TFontCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;
};

// Runs a Font command the command manager found enabled.
void ExecuteFontCommand(TCommandManager& manager, int32_t commandId);
