#include "model/FieldInstructions.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldInstructions, SymbolCodeAndFont)
{
    const struct
    {
        const char* Instruction;
        int32_t Code;
        const char* Font;
    } cases[] = {
        { "SYMBOL 183 \\f \"Symbol\" \\s 10", 183, "Symbol" },
        { "SYMBOL 61607 \\f \"Wingdings\" \\u", 61607, "Wingdings" },
        { "SYMBOL 65", 65, "" },
        { "SYMBOL", '?', "" },
        { "SYMBOL x \\f \"Arial\"", 0, "Arial" },
        { "SYMBOL 66 \\f \"Unclosed", 66, "" },
        { "SYMBOL 67 \\f ", 67, "" },
        { "SYMBOL 99999999999999999999", 0x10FFFF, "" },
    };
    for (const auto& c : cases) {
        std::string font = "left over";
        EXPECT_EQ(ParseSymbolInstruction(c.Instruction, font), c.Code) << c.Instruction;
        EXPECT_EQ(font, c.Font) << c.Instruction;
    }
}

} // namespace
