#pragma once

#include <cstdint>
#include <optional>

// The tables of typed keys and characters: which keystroke sound a key plays, which
// characters end a word for AutoCorrect, and how a typed character becomes a byte of
// the typing code page.

// The keystroke sound event of the last key-down's virtual key; 0 when it has none.
// The keypad's digits 1 to 9 (97 to 105) share the letters' events, its 0 the digit 0's.
int32_t KeystrokeSoundId(int32_t virtualKey);

// The character (a byte of the document's code page, or an engine code below 32) ends
// the word before it, so that AutoCorrect looks at that word.
bool IsAutocorrectTrigger(uint8_t character);
// Space, ASCII punctuation and digits and the code page's quotes: typed without the
// keyboard's own typing format, so that they keep the text's font.
bool IsTypingPunctuation(uint8_t character);

// The code page that typed characters arrive in: the active keyboard layout's, else the
// program's default.
int32_t TypingCodePage();
// The byte of the code page that stands for the character, when exactly one byte does
// and converts back to the same character; nothing otherwise (the character then goes
// in by its code).
std::optional<uint8_t> CharacterInCodePage(char32_t character, int32_t codePage);
