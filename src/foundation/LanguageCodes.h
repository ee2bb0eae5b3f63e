#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A language code or locale tag with its Windows language identifier.
struct TLangStrAndIntCode
{
    std::string_view Code;
    int32_t Id { 0 };
};

// The two-letter ISO 639-1 codes, sorted by code, each with its primary language
// identifier (no sublanguage bits).
std::span<const TLangStrAndIntCode> LanguageCodeTable();

// Locale tags ("en-US", "az-AZ-Latn") with their full language identifiers. They are
// in byte order except that "kok-IN" stands before "ko-KR", so the exact search never
// finds "ko-KR"; its look-up succeeds through "ko", which has the same identifier.
std::span<const TLangStrAndIntCode> LocaleTagTable();

// The language identifier of a locale tag, a two-letter code (default sublanguage) or
// a decimal number; 0 when the text is none of these. Tags and codes are matched
// case-sensitively; a tag of an unknown region falls back to its language code
// ("fr-XX" gives French (France)).
int32_t LanguageTagToLangId(std::string_view tag);

// The first locale tag with that identifier, or the identifier in decimal.
std::string LangIdToLanguageTag(int32_t langId);
