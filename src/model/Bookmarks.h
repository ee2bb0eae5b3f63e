#pragma once

#include <string>
#include <string_view>

// The longest bookmark name the program suggests; the file formats keep no longer ones.
inline constexpr size_t MaxBookmarkNameLength = 40;

// A bookmark name made of a text: characters beyond 8 bits dropped, blanks,
// punctuation, control codes and quotes turned into "_", a "_" before a leading digit,
// no trailing "_", at most MaxBookmarkNameLength characters. May come back empty.
std::string BookmarkNameFromText(std::u16string_view text);
