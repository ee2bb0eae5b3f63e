/*
 * Gives milliseconds from a steady clock, or from the function set by SetTickCountSource while one
 * is set.
 */
#include "platform/TickCount.h"

#include <chrono>

namespace {

TTickSource g_tickSource = nullptr;

} // namespace

int64_t TickCount()
{
    if (g_tickSource)
        return g_tickSource();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void SetTickCountSource(TTickSource source)
{
    g_tickSource = source;
}
