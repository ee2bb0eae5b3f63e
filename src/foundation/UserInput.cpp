#include "foundation/UserInput.h"

#include "foundation/OptionsHolder.h"

#include <optional>

namespace {

std::optional<int64_t> g_lastInputTick;

} // namespace

void NoteUserInput(int64_t tick)
{
    g_lastInputTick = tick;
    // Settings change through the user's commands: each may have changed one.
    NoteSettingsChanged();
}

bool InputIdleFor(int64_t milliseconds)
{
    return MillisecondsSinceUserInput() >= milliseconds;
}

int64_t MillisecondsSinceUserInput()
{
    return g_lastInputTick ? TickCount() - *g_lastInputTick : INT64_MAX / 2;
}
