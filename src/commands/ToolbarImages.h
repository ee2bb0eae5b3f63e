#pragma once

#include <cstdint>

// Stand-in until the toolbar image strip is built: no command has a picture (-1).
inline int32_t ToolbarImageIndexOfCommand(int32_t /*commandId*/)
{
    return -1;
}
