#include "model/FieldInstructions.h"

namespace {

// Beyond every character code; a longer digit run must not overflow.
constexpr int32_t MaxSymbolCode = 0x10FFFF;

} // namespace

int32_t ParseSymbolInstruction(std::string_view instruction, std::string& fontName)
{
    fontName.clear();
    const size_t blank = instruction.find(' ');
    if (blank == std::string_view::npos)
        return '?';

    int32_t code = 0;
    for (size_t i = blank + 1; i < instruction.size(); ++i) {
        const char c = instruction[i];
        if (c < '0' || c > '9')
            break;
        code = code * 10 + (c - '0');
        if (code > MaxSymbolCode)
            code = MaxSymbolCode;
    }

    const size_t font = instruction.find("\\f ");
    if (font != std::string_view::npos) {
        // The character after "\f " is the opening quote.
        const size_t nameStart = font + 4;
        const size_t quote = nameStart <= instruction.size() ? instruction.find('"', nameStart)
                                                             : std::string_view::npos;
        if (quote != std::string_view::npos)
            fontName = instruction.substr(nameStart, quote - nameStart);
    }
    return code;
}
