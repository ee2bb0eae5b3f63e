#pragma once

#include "platform/LocaleCollator.h"

#include <cstdint>
#include <string>
#include <string_view>

// The collation and letter case of each language's 8-bit text (its ANSI code page), one
// collator per language made on first use and kept for the program's life.

// The language whose collation serves an identifier: identifiers below 1024 (no
// sublanguage) compare as the user's locale (1024), Latin (118) as English (1033).
int32_t CollationLanguage(int32_t langId);
const TLocaleCollator& LanguageCollator(int32_t langId);

// The language that the word lists without one of their own compare in, set for a scope
// and restored on every path when the scope ends.
int32_t CompareLanguage();
class TCompareLanguageScope
{
public:
    explicit TCompareLanguageScope(int32_t langId);
    ~TCompareLanguageScope();
    TCompareLanguageScope(const TCompareLanguageScope&) = delete;
    TCompareLanguageScope& operator=(const TCompareLanguageScope&) = delete;

private:
    int32_t Previous;
};

// Case of 8-bit words under a language. Parts of a word are the stretches between
// spaces, apostrophes and hyphens, and the stretch after the last of them.
std::string UpperCaseOf(const TLocaleCollator& collator, std::string_view text);
std::string LowerCaseOf(const TLocaleCollator& collator, std::string_view text);
// No upper-case letter (non-letters allowed).
bool IsAllLowerCase(const TLocaleCollator& collator, std::string_view text);
// No lower-case letter.
bool IsAllUpperCase(const TLocaleCollator& collator, std::string_view text);
// Some part begins with an upper-case letter and holds no other.
bool HasCapitalizedPart(const TLocaleCollator& collator, std::string_view text);
// Some part holds both cases and begins with a lower-case letter, or begins with an
// upper-case letter and holds at least two.
bool HasMixedCasePart(const TLocaleCollator& collator, std::string_view text);
