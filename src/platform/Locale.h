#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Locale information by Windows language identifier, in place of GetLocaleInfo and
// the user's and system's default language and code page.

// The language's default ANSI code page (1250-1258, 874, 932, 936, 949, 950), or 0
// when the language is unknown or its script has no ANSI code page (Hindi, Armenian).
int32_t GetLocaleAnsiCodePage(int32_t langId);

// The language's name in English, such as "English (United States)"; empty when the
// language is unknown.
std::u16string GetLocaleLanguageName(int32_t langId);

// The language identifier of a POSIX locale name such as "de_DE.UTF-8"; 1033 (English,
// United States) for "C", "POSIX" and names that have none.
int32_t LocaleNameToLangId(std::string_view localeName);

// The user's language, from the process locale (LC_ALL, LC_MESSAGES, LANG).
int32_t GetUserDefaultLangId();

// The primary language of a language identifier: its low ten bits (English 9, French 12).
constexpr int32_t PrimaryLanguage(int32_t langId)
{
    return langId & 0x3FF;
}

// The ANSI code page of the user's language; 1252 when that language has none.
int32_t GetSystemAnsiCodePage();

// The OEM code page of the user's locale among those the program converts: 850 for the
// Western European languages, 437 for United States English and every other language.
int32_t GetOemCodePage();

// Whether the user's locale measures in metric units.
bool LocaleUsesMetricSystem();

// The text in upper case under the casing rules of the language (a Turkish "i" becomes
// a dotted capital), in place of LCMapString with LCMAP_UPPERCASE; languages unknown
// to the system take the root rules.
std::u16string ToUpperLocale(std::u16string_view text, int32_t langId);
// The same for lower case, in place of LCMAP_LOWERCASE.
std::u16string ToLowerLocale(std::u16string_view text, int32_t langId);

// The text with every character split into its canonical parts, a base letter followed
// by its combining marks ("\u00C9" becomes "E\u0301"), in place of FoldString with
// MAP_COMPOSITE. Characters without a canonical decomposition stay as they are.
std::u16string DecomposeCanonical(std::u16string_view text);

// The decimal separator of the user's locale, in place of LOCALE_SDECIMAL.
char16_t GetUserDecimalSeparator();
// The list separator of the user's locale, in place of LOCALE_SLIST: the mark the
// locale puts between the items of a list (a comma in English, the Arabic comma in
// Arabic); a semicolon where that mark is the decimal separator too (German, French).
char16_t GetUserListSeparator();

// Character classes of single UTF-16 units by Unicode properties, in place of
// IsCharAlphaNumericW, IsCharAlphaW and IsCharUpperW. Surrogates are none of them.
bool IsAlphaNumericW(char16_t c);
bool IsLetterW(char16_t c);
bool IsUpperCaseW(char16_t c);

// Whether the system knows the language identifier itself, sublanguage included. ICU
// answers an identifier of an unknown sublanguage with its primary language's locale,
// so GetLocaleLanguageName names it even though the system does not.
bool IsKnownLanguageId(int32_t langId);
