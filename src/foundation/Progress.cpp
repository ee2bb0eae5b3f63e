/*
 * Holds the installed progress display as a plain pointer that it does not own.
 */
#include "foundation/Progress.h"

namespace {

TProgressServices* g_progress = nullptr;

} // namespace

TProgressServices* GetProgress()
{
    return g_progress;
}

void SetProgress(TProgressServices* progress)
{
    g_progress = progress;
}
