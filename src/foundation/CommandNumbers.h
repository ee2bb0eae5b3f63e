#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// The command numbers, as constants named cm… (plain commands and the other numbers menus
// and toolbars carry) and vc… (value commands), from the one list in Commands.def. Every
// layer names commands through this header, so that a number is written down only once.

#define COMMAND(name, number) inline constexpr int32_t name = number;
#define VALUE_COMMAND(name, number) inline constexpr int32_t name = number;
#define COMMAND_ALIAS(name, primary) inline constexpr int32_t name = primary;
#include "foundation/Commands.def"
#undef COMMAND
#undef VALUE_COMMAND
#undef COMMAND_ALIAS

namespace CommandNumbers {

// Every number of the list once: COMMAND and VALUE_COMMAND lines, not the aliases. A plain
// array: deducing a std::array from hundreds of values nests deeper than some compilers
// allow.
inline constexpr int32_t All[] = {
#define COMMAND(name, number) name,
#define VALUE_COMMAND(name, number) name,
#define COMMAND_ALIAS(name, primary)
#include "foundation/Commands.def"
#undef COMMAND
#undef VALUE_COMMAND
#undef COMMAND_ALIAS
};

// A number written on two lines would make two commands one: the second would run, check
// and store as the first. A further name for the same command is a COMMAND_ALIAS.
consteval bool NumbersAreDistinct()
{
    std::array sorted = std::to_array(All);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}
static_assert(NumbersAreDistinct(), "two lines of Commands.def share a number");

// Value commands run with a parameter only inside their range; a number outside it would
// run as a plain command.
#define COMMAND(name, number)
#define VALUE_COMMAND(name, number)                                                                \
    static_assert(name >= 200000 && name <= 217999, #name " is outside the value commands");
#define COMMAND_ALIAS(name, primary)
#include "foundation/Commands.def"
#undef COMMAND
#undef VALUE_COMMAND
#undef COMMAND_ALIAS

} // namespace CommandNumbers
