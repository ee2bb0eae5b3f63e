#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A sound event's id and the name sound schemes give its sample.
struct TEventName
{
    std::string_view Name;
    int32_t Id;
};

// Every event a scheme can name, sorted by name in ascending byte order.
std::span<const TEventName> EventNames();
// The event of a scheme's name, compared byte for byte (case matters); -1 when none.
int32_t EventIdOfName(std::string_view name);

// Event ids the sound rules single out.
namespace se {
inline constexpr int32_t Start = 200;
inline constexpr int32_t Exit = 220;
inline constexpr int32_t WarningMessage = 1000;
inline constexpr int32_t ErrorMessage = 1001;
inline constexpr int32_t InformationMessage = 1002;
inline constexpr int32_t ConfirmationMessage = 1003;
inline constexpr int32_t AutoSave = 2065;
inline constexpr int32_t MisspelledWord = 2180;
inline constexpr int32_t RoduzIdod = 2190;
inline constexpr int32_t AutoCorrect = 2200;
inline constexpr int32_t Delete = 2300;
inline constexpr int32_t Copy = 2320;
inline constexpr int32_t Paste = 2340;
inline constexpr int32_t Keystroke = 12000;
inline constexpr int32_t LastTypingSound = 12450;
inline constexpr int32_t TypeBreak = 12400;
inline constexpr int32_t EndOfLineWarning = 12500;
inline constexpr int32_t MouseClick = 13000;
inline constexpr int32_t MouseDoubleClick = 13100;
} // namespace se
