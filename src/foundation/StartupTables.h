#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Constant tables that several subsystems share, and the few defaults that depend on the
// screen the program starts on.

// Builds the character-class tables (for the user's language) and the screen-dependent
// defaults. The program's start-up calls it once; every table is also built on first
// use, so that tests and tools need not.
void InitStartupTables();

// --- Screen-dependent defaults -------------------------------------------------------
// The status-bar panels shown by default ("SBarPanels3"): more of them on wider screens.
int32_t DefaultStatusBarPanels();
// The pixel width that shortened paths are fitted to in the recent-documents menu and
// similar lists: half the screen, 300 to 800 pixels.
int32_t PathDisplayWidth();

// --- Characters ----------------------------------------------------------------------
// The paragraph character code that a typed or pasted 8-bit control character stands for
// (a tab, 11 a line break, 12 a page break, 160 a no-break space, ...); 0 for none.
uint8_t ControlCharInputCode(uint8_t character);

// The paragraph character code of a UTF-16 character that has one (tab, dashes, no-break
// space and hyphen, the typographic spaces); 255 for every other character.
uint8_t MapSpecialChar(char16_t character);

// The accented capitals that comparisons accepting unaccented capitals fold.
inline constexpr std::u16string_view AccentedCapitals = u"ÀÁÂÈÉÊÌÍÎÒÓÔÙÚÛ";
// The plain capital of one of AccentedCapitals; any other character unchanged.
char16_t FoldAccentedCapital(char16_t character);

// --- Names -----------------------------------------------------------------------------
// A field switch written in French, German or Spanish, replaced by the name the program
// uses ("ALPHABETIQUE" gives "ALPHABETIC"); compared in upper case. Empty for any other
// text.
std::u16string_view FieldSwitchFromLocalized(std::u16string_view name);

// The French name of a built-in style type (0-91), which readers translate to the English
// name of the same type; empty outside the table.
std::u16string_view FrenchBuiltInStyleName(int32_t type);
// The built-in type of a French style name, compared without regard to case; -1 when none.
int32_t FindFrenchBuiltInStyleType(std::u16string_view name);

// The file extension of a picture format index (0 "bmp" ... 9 "tga"); empty outside.
inline constexpr int32_t PictureFormatCount = 10;
std::string_view PictureExtension(int32_t format);

// --- Languages -------------------------------------------------------------------------
// The set of built-in date and time formats a language gets: 2 French, 1 US English,
// 0 all others.
int32_t DateFormatLangGroup(int32_t langId);
