#pragma once

#include <cstdint>
#include <string_view>

// This program's name and version, as files it writes name their producer.
inline constexpr std::string_view ProgramNameText = "Pelorind Word Processor";
inline constexpr std::string_view ProgramVersionText = "1.4.2.1";

// A dotted version text as one number: major x 10,000,000 + minor x 100,000 + release x
// 1,000 + build, every further part added with weight 1 ("1.4.2.1" gives 10,402,001). A
// part that is not a decimal number counts as 0; a result beyond 2,147,483,647 stays
// there.
int32_t VersionTextToNumber(std::string_view text);
