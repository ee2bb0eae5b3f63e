#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The character code of a SYMBOL field ("SYMBOL 183 \f "Symbol" \s 10"): the digits
// after the first blank, 0 when none stand there, 63 ("?") for an instruction without
// a blank. fontName receives the quoted name after "\f ", empty when there is none.
int32_t ParseSymbolInstruction(std::string_view instruction, std::string& fontName);
