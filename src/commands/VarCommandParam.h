#pragma once

#include <cstdint>
#include <string>

// The parameter of a value command: a text (font name, style name, file path, address)
// and a number (size in half points, colour 0x00BBGGRR with 0xFF000000 for automatic or
// none, outline level...). Commands that need more read the fields below.
struct TVarCommand_Param
{
    std::string Text;
    int32_t Value { 0 };
};
