#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Decides whether a text (UTF-8) entered into a prompt is acceptable.
using TStringValidator = std::function<bool(const std::string& text)>;

// Asks for a line of text (a name) under the caption, starting from text; a validator,
// when given, may refuse a text and keep the prompt open. maxLength limits the characters
// (0: no limit). On OK the text is replaced and true is returned; on Cancel, and while no
// prompt is installed (no windows), the text stays as it was and the answer is false.
bool PromptForString(std::string& text, const std::string& caption,
                     const TStringValidator& validator = {}, int32_t maxLength = 0);

using TStringPromptRunner = bool (*)(std::string& text, const std::string& caption,
                                     const TStringValidator& validator, int32_t maxLength);
// The windows install their prompt here (tests a stand-in); nullptr removes it.
void SetStringPromptRunner(TStringPromptRunner runner);
