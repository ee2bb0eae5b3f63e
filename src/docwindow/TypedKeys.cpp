/*
 * Classifies typed input by fixed ranges. Virtual keys are mapped to keystroke sound ids, and byte
 * values are tested as AutoCorrect triggers or typing punctuation. A character is matched to a
 * single code-page byte only if it converts back to the same character.
 */
#include "docwindow/TypedKeys.h"

#include "foundation/CodePages.h"
#include "model/LayoutManager.h"

#include <array>
#include <string>

namespace {

constexpr int32_t SpaceSound = 12300;
constexpr int32_t DigitSounds = 12200;
constexpr int32_t LetterSounds = 12100;

} // namespace

int32_t KeystrokeSoundId(int32_t virtualKey)
{
    // Digit and letter sounds are offsets from a base id, so 'C' (67) gives LetterSounds + 2.
    if (virtualKey == 32)
        return SpaceSound;
    if (virtualKey >= '0' && virtualKey <= '9')
        return DigitSounds + (virtualKey - '0');
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return LetterSounds + (virtualKey - 'A');
    if (virtualKey == 96) // keypad 0
        return DigitSounds;
    // 97 to 122: the keypad's 1 to 9 and its operators, and F1 to F11, sound as letters.
    if (virtualKey >= 97 && virtualKey <= 122)
        return LetterSounds + (virtualKey - 97);
    return 0;
}

bool IsAutocorrectTrigger(uint8_t character)
{
    static constexpr std::array<uint8_t, 11> HighSeparators { 128, 130, 132, 133, 147, 148,
                                                              153, 169, 171, 174, 187 };
    // The apostrophe triggers even though Separators leaves it out.
    if (character == '\'')
        return true;
    if ((character >= 2 && character <= 15) || character == 17 ||
        (character >= 19 && character <= 21))
        return true;
    // In printable ASCII only the listed separators trigger, so letters, digits, '&' and '`' do
    // not. Byte 127 falls through to the high table.
    if (character >= 32 && character < 128) {
        static constexpr std::string_view Separators = " !\"#$%()*+,-./:;<=>?@[\\]^_{|}~";
        return Separators.find(static_cast<char>(character)) != std::string_view::npos;
    }
    // From 128 up, only bytes listed in HighSeparators trigger.
    for (uint8_t c : HighSeparators) {
        if (c == character)
            return true;
    }
    return false;
}

bool IsTypingPunctuation(uint8_t character)
{
    if (character == ' ')
        return true;
    // These ranges cover the digits and ASCII punctuation but skip the letters, 65 to 90 and 97 to
    // 122.
    if ((character >= 33 && character <= 64) || (character >= 91 && character <= 96) ||
        (character >= 123 && character <= 127))
        return true;
    return character == 132 || (character >= 145 && character <= 148) || character == 171 ||
           character == 187;
}

int32_t TypingCodePage()
{
    return ActiveKeyboardLayoutCodePage();
}

std::optional<uint8_t> CharacterInCodePage(char32_t character, int32_t codePage)
{
    // ASCII is taken as the same byte without any conversion.
    if (character < 128)
        return static_cast<uint8_t>(character);
    // Characters above the 16-bit range and lone surrogates cannot form a one-unit UTF-16 string,
    // so they are refused.
    if (character > 0xFFFF || (character >= 0xD800 && character <= 0xDFFF))
        return std::nullopt;
    const std::u16string text(1, static_cast<char16_t>(character));
    const std::string bytes = WideToAnsi(text, codePage);
    // The round trip rejects conversions that map a character to a byte which converts back to a
    // different character.
    if (bytes.size() != 1 || AnsiToWide(bytes, codePage) != text)
        return std::nullopt;
    return static_cast<uint8_t>(bytes[0]);
}
