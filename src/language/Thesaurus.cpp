/*
 * Keeps the unowned provider pointer and the running flag in file-level globals that only these
 * plain getters and setters read and write.
 */
#include "language/Thesaurus.h"

namespace {

TThesaurusProvider* g_provider = nullptr;
bool g_running = false;

} // namespace

TThesaurusProvider* GetThesaurusProvider()
{
    return g_provider;
}

void SetThesaurusProvider(TThesaurusProvider* provider)
{
    g_provider = provider;
}

bool IsThesaurusLoaded()
{
    return g_provider != nullptr;
}

bool IsThesaurusRunning()
{
    return g_running;
}

void SetThesaurusRunning(bool running)
{
    g_running = running;
}
