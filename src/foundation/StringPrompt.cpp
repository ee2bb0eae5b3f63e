/*
 * Forwards every prompt to one runner held in a namespace-scope pointer; while none is set, every
 * prompt answers false.
 */
#include "foundation/StringPrompt.h"

namespace {

TStringPromptRunner g_runner = nullptr;

} // namespace

bool PromptForString(std::string& text, const std::string& caption,
                     const TStringValidator& validator, int32_t maxLength)
{
    return g_runner && g_runner(text, caption, validator, maxLength);
}

void SetStringPromptRunner(TStringPromptRunner runner)
{
    g_runner = runner;
}
