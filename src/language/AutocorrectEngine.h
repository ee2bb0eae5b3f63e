#pragma once

#include "model/TextPosition.h"

#include <array>
#include <cstdint>
#include <string>

// The AutoCorrect rules, by number: each looks at the text just before a position in a
// paragraph and corrects it. TDoc::AutocorrectAt runs those of a mask in this order.
enum TAutocorrectRule : uint8_t
{
    arReplaceText = 0,
    arInitialCaps = 1,
    arCapsLock = 2,
    arSentenceCapital = 3,
    arQuotes = 4,
    arSpareSpaces = 5,
    arMissingSpaces = 6,
    arNoBreakSpace = 7,
    arOrdinals = 8,
    arFractions = 9,
    arHyperlinks = 10,
    arAutomaticLists = 11,
    arLanguageFlag0 = 12, // Spanish ordinal letters, French ligatures
    arLanguageFlag1 = 13, // French thousands
    arLanguageFlag2 = 14, // steers comparisons only
    arTables = 15,
    arHorizontalRule = 16,
};
inline constexpr int AutocorrectRuleCount = 17;

constexpr uint32_t AutocorrectRuleBit(TAutocorrectRule rule)
{
    return uint32_t { 1 } << rule;
}

// Where the rules run: a pass over text selects what each change touched, typing selects
// nothing and may use the keyboard.
enum class TAutocorrectMode : uint8_t
{
    Pass = 1,
    Typing = 2,
};

// What a pass has decided about a rule: ask, take every change, or skip the rule.
enum class TAutocorrectRuleState : uint8_t
{
    Ask = 0,
    AcceptAll = 1,
    RejectAll = 2,
};
using TAutocorrectRuleStates = std::array<TAutocorrectRuleState, AutocorrectRuleCount>;

// The replacement pair that rule 0 applied.
struct TAutocorrectReplacement
{
    int32_t Index { -1 };      // in the language's replacement list; -1 none
    std::string Key;           // the text to replace as the list holds it
    std::u16string MarkedUp;   // the replacement with its "^s^" and "^^" marks
    std::u16string Final;      // what went into the text
    std::string Typed;         // the text that stood there
    TTextRange Superscript {}; // the part given superscript; empty when none
};

// One run of the rules at a position: what the caller asks, and what the rules leave for
// it to read afterwards.
struct TAutocorrectCall
{
    // In and out: where the rules look back from; it follows the text before it as
    // rules make that longer or shorter.
    TTextPosition Position {};
    uint32_t RuleMask { 0 };
    int32_t Language { 0 };
    TAutocorrectMode Mode { TAutocorrectMode::Typing };
    // The pass's decisions; nullptr outside a pass (every rule asks, none is skipped).
    const TAutocorrectRuleStates* RuleStates { nullptr };

    // The text of the last change, which a pass offers for the exception list.
    std::u16string Subject;
    TAutocorrectReplacement Replacement;
    // Rule 5's removed blanks, and the spaces rule 6 put in before and after the sign.
    TTextRange RemovedBlanks {};
    int32_t SpacesInsertedBefore { 0 };
    int32_t SpacesInsertedAfter { 0 };
    // Rule 4's straight mark and the mark it became.
    char16_t StraightQuote { 0 };
    char16_t TypographicQuote { 0 };
    // Rule 15 made a table: the caret belongs at the start of the paragraph.
    bool CaretToParagraphStart { false };
    // Some rule changed the text or its format.
    bool Changed { false };
    // The last changed range, as the change left it.
    TTextRange ChangedRange {};
};
