#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence at the position, or 0 when there is none
// (overlong forms, surrogates and code points above U+10FFFF are not well-formed).
size_t Utf8SequenceLength(std::string_view text, size_t position);
