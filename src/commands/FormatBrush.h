#pragma once

#include <cstdint>

// The Format Brush: a mouse tool that carries the copied font and paragraph formats.
// While it is the mouse tool, the commands of its set show and change the brush's
// formats instead of the document's.

// Whether the Format Brush is the main window's mouse tool.
bool IsFormatBrushOn();
// Whether the command's check state and application follow the brush's formats while the
// brush is on.
bool IsFormatBrushCommand(int32_t commandId);
