#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TDoc;
class TLocaleCollator;
class TPar;

// The word just typed at the caret of the active document, while the live check judges it.
struct TTypedWordUnderCheck
{
    // Where the word starts.
    TTextPosition Position;
    // The document is kept encrypted: its words stay out of the typed-word counts when the
    // user asks for that.
    bool Encrypted { false };
};
// Asked by the word check whether the word it judges is the one just typed; none when no
// word typed at a caret is being judged. The live check installs it; until then no word
// counts as typed.
using TTypedWordQuery = std::function<std::optional<TTypedWordUnderCheck>()>;
void SetTypedWordQuery(TTypedWordQuery query);
// The word just typed that the live check judges now, when there is one.
std::optional<TTypedWordUnderCheck> TypedWordUnderCheck();
// Whether the word at the position is the word just typed and its spelling may be counted
// for the typed-word statistics.
bool IsCountedTypedWord(const TTextPosition& position);

// Whether a typed word may stand for a dictionary entry that equals it ignoring case:
// "paris" is not "Paris", "PARIS" is (a word in capitals stands for any entry), and a word
// of mixed case such as "pARIS" matches only itself.
bool CaseMatches(const TLocaleCollator& collator, std::string_view typed, std::string_view entry);

// Typographic double quotes become '"' and every apostrophe becomes "'".
std::string NormalizeQuotes(std::string_view text, int32_t langId);
// The word as the check reads it: line breaks as hyphens, one apostrophe, and, with
// stripEndings, English and Dutch without their possessive and contracted endings.
std::string NormalizeWordForCheck(std::string_view word, int32_t langId, bool stripEndings);
bool HasUpperCaseLetter(const TLocaleCollator& collator, std::string_view text);

// Whether the word is a plural ending written in parentheses after a word, "(s)" or "(es)"
// in English, "(e)" or "(s)" in French, so that "book(s)" and "ami(e)" read as words. span:
// the word's place in the paragraph.
bool IsParenthesizedEnding(const TPar& paragraph, const TTextSpan& span, std::string_view word, int32_t langId);
// The 8-bit text of a span for the spellchecker of the language: the document's own 8-bit
// text, except for Turkish, Latvian and Lithuanian, whose letters are taken from the
// Unicode text into the language's code page (the document's character sets may not hold
// them at the bytes the language's tables use).
std::string GetWordTextForLanguage(TDoc& doc, const TTextSpan& span, int32_t langId);

// Whether the word is a Roman numeral in capitals of a value up to 2500 ("MMXX").
bool IsRomanNumeral(std::string_view word);

// Whether the byte is a straight or typographic quote mark or apostrophe (Western code
// page), which the spell check takes apart from the words it surrounds.
bool IsQuoteCode(uint8_t code);
