// What the spell check takes as the word at a document position.

#include "foundation/CharClasses.h"
#include "foundation/NumberTexts.h"
#include "foundation/Options.h"
#include "language/LanguageCollation.h"
#include "language/ParagraphSpelling.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordCheck.h"
#include "language/WordCheckInContext.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t PrimaryEnglish = 9;
constexpr int32_t PrimaryFrench = 12;
// The address option, in the same Flags2 word as the ignore options.
constexpr uint16_t IgnoreAddresses = 0x010;
// The options that make kinds of words right: a compound is judged on its letters.
constexpr uint16_t IgnoreKindsOfWords = 0x00F;
// Some languages count this byte as an apostrophe, and TextOf then reads it as "'".
constexpr uint8_t AcuteAccent = 180;

// Fields whose results are numbers the program writes ("IV" as a page number).
constexpr std::array<uint8_t, 9> NumericFieldTypes { 26, 27, 28, 33, 37, 65, 66, 69, 72 };

using TAs = TSeparatorOverride::TAs;

// Punctuation between two words that may belong to one unit ("e.g.", "Yahoo!").
bool IsJoinerCode(uint8_t code)
{
    // Besides the listed codes, every quote code joins.
    switch (code) {
    case 33:
    case 40:
    case 41:
    case 44:
    case 46:
    case 58:
    case 59:
    case 63:
        return true;
    default:
        return IsQuoteCode(code);
    }
}

bool IsApostropheCode(uint8_t code)
{
    return code == 39 || code == 96 || code == 145 || code == 146;
}

bool IsHyphenCode(uint8_t code)
{
    return code == '-' || code == ccNoBreakHyphen;
}

// What may be trimmed off the front of a unit, and off its end.
bool IsLeadingTrim(uint8_t code)
{
    // A leading stop is trimmed, but a trailing one is not: trailing stops are dropped only where
    // Run weighs the dots.
    return IsHyphenCode(code) || code == '.' || IsQuoteCode(code);
}

bool IsTrailingTrim(uint8_t code)
{
    return IsHyphenCode(code) || IsQuoteCode(code);
}

bool IsTrailingTrimWithDots(uint8_t code)
{
    return IsTrailingTrim(code) || code == '.';
}

// Every character of a dotted abbreviation ("U.S.A.") is a single character between
// dots; "etc." is not one.
bool IsDottedAbbreviation(std::string_view text)
{
    // Leading hyphens, stops and quotes and trailing hyphens and quotes are skipped, and what is
    // left must end with a stop.
    while (!text.empty() && (text.front() == '-' || text.front() == '.' ||
                             IsQuoteCode(static_cast<uint8_t>(text.front()))))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '-' || IsQuoteCode(static_cast<uint8_t>(text.back()))))
        text.remove_suffix(1);
    if (text.empty() || text.back() != '.')
        return false;
    // One non-stop character must alternate with one run of hyphens or stops: "U.S.A." passes,
    // while "etc." fails at its second letter.
    bool expectLetter = true;
    for (const char c : text) {
        const bool stop = c == '-' || c == '.';
        if (expectLetter) {
            if (stop)
                return false;
            expectLetter = false;
        } else if (!stop) {
            return false;
        } else {
            // Runs of stops are one.
            expectLetter = true;
        }
    }
    return true;
}

bool IsIn(const TWordSpan& unit, int32_t offset)
{
    // Both ends are inclusive, so an offset just behind the last character, such as a caret after
    // the word, is in the unit.
    return unit.Start.Offset <= offset && offset <= unit.Start.Offset + unit.Length;
}

// One search for the unit at a position in one language.
class TUnitSearch
{
public:
    // Paragraph is bound here, so position.Paragraph must be a valid index; GetWordAt checks it
    // before building a search.
    TUnitSearch(TSpellcheckManager& manager, TDoc& doc, const TTextPosition& position,
                int32_t language)
        : Manager(manager), Doc(doc), Position(position), Language(language),
          Paragraph(*doc.Par(position.Paragraph))
    {}

    // Run looks up Checker before anything else; every private method that uses Checker relies on
    // Run having found one.
    TWordSpan Run();

    // The unit before the extension across joiners; Extended when the extension changed it.
    TWordSpan BeforeExtension;
    bool Extended { false };

private:
    std::string TextOf(const TWordSpan& unit) const;
    bool Known(std::string_view text) const;
    // Whether a hyphenated unit is checked as one word rather than split at its hyphens; each
    // answer is cached in the checker's good or bad compound list.
    bool CompoundIsWhole(const TWordSpan& unit, const std::string& text) const;
    // Narrows the unit to the part between cut characters that holds the position.
    void CutAt(TWordSpan& unit, bool (*isCut)(uint8_t)) const;
    // Drops trailing characters of the test; false when nothing is left.
    static void TrimEnd(TWordSpan& unit, const TPar& paragraph, bool (*test)(uint8_t));
    void TrimStart(TWordSpan& unit) const;
    void ExtendAcrossJoiners(TWordSpan& unit);
    bool IsOneLetterException(const TWordSpan& unit, const std::string& text) const;

    TSpellcheckManager& Manager;
    TDoc& Doc;
    TTextPosition Position;
    int32_t Language;
    const TPar& Paragraph;
    // Null until Run finds the spellchecker.
    TSpellchecker* Checker { nullptr };
};

std::string TUnitSearch::TextOf(const TWordSpan& unit) const
{
    // A unit of stops and hyphens alone reads as empty text, which the callers treat as no word.
    std::string text = GetWordTextForLanguage(Doc, unit, Language);
    if (IsApostropheChar(AcuteAccent, Language))
        std::ranges::replace(text, static_cast<char>(AcuteAccent), '\'');
    // Stops alone are no word.
    if (std::ranges::all_of(text, [](char c) { return c == '-' || c == '.'; }))
        text.clear();
    return text;
}

bool TUnitSearch::Known(std::string_view text) const
{
    // The good-word cache and the ignore options of CheckWordInContext apply here, so with those
    // options on a capitalised unit counts as known.
    return !text.empty() && Checker->CheckWordInContext(text, nullptr, true, nullptr, Language) ==
                                TSpellchecker::crCorrect;
}

bool TUnitSearch::CompoundIsWhole(const TWordSpan& unit, const std::string& text) const
{
    // Under 3 characters a unit such as "a-b" is whole only when the dictionary knows it.
    if (text.size() < 3)
        return Known(text);
    // The word being typed stays whole: half of it is no word yet ("well-kno"). It is the
    // tracked word, or while that is being looked for, the word at the caret.
    if (Doc.SpellWordTracked && ComparePositions(Doc.TrackedWord.Start, unit.Start) == 0)
        return true;
    if (Doc.DeterminingTrackedWord && Doc.Caret.Paragraph == unit.Start.Paragraph &&
        IsIn(unit, Doc.Caret.Offset))
        return true;
    int32_t index = 0;
    if (Checker->CompoundGoodCache.Find(text, index))
        return true;
    if (Checker->CompoundBadCache.Find(text, index))
        return false;
    // With a forced spellchecker that uses Hunspell every compound not already cached is split.
    if (Manager.ForcedSpellchecker && Checker->UsesHunspell)
        return false;

    std::vector<std::string> parts;
    // Splits at every '-' and keeps empty parts, so "well--known" gives "well", "" and "known";
    // Known never accepts an empty part.
    for (size_t from = 0;;) {
        const size_t hyphen = text.find('-', from);
        parts.push_back(
            text.substr(from, hyphen == std::string::npos ? std::string::npos : hyphen - from));
        if (hyphen == std::string::npos)
            break;
        from = hyphen + 1;
    }
    const auto partsKnown = [&] {
        return std::ranges::all_of(parts, [&](const std::string& part) { return Known(part); });
    };

    bool whole = false;
    {
        TOptions& options = GetOptions();
        const uint16_t saved = options.SpellCheck.Flags2;
        // The ignore options are switched off for the whole-word check so that "Blue-Green" is not
        // right for its capital alone; they are restored before Known uses them again below.
        options.SpellCheck.Flags2 = static_cast<uint16_t>(saved & ~IgnoreKindsOfWords);
        std::vector<std::string> suggestions;
        const TSpellchecker::TCheckResult result =
            Checker->CheckWordInContext(text, &unit, false, &suggestions, Language);
        options.SpellCheck.Flags2 = saved;
        if (result == TSpellchecker::crCorrect) {
            whole = true;
        } else {
            const TLocaleCollator& collator = LanguageCollator(Language);
            const int32_t primary = PrimaryLanguage(Language);
            const auto lettersOf = [](std::string written) {
                std::erase_if(written, [](char c) { return c == '-' || c == ' '; });
                return written;
            };
            const std::string letters = lettersOf(text);
            // English compounds of more than five characters ending in "-like", such as
            // "cat-like".
            const bool like = primary == PrimaryEnglish && text.size() > 5 &&
                              collator.CompareIgnoreCase(
                                  std::string_view(text).substr(text.size() - 5), "-LIKE") == 0;
            // For those and for French, known parts mean the suggestions are dropped, so the
            // compound is split and its parts are checked alone.
            if ((like || primary == PrimaryFrench) && partsKnown()) {
                suggestions.clear();
            } else if (partsKnown()) {
                // "bluegreen" and "blue green" are the compound itself written otherwise,
                // no sign that "blue-green" is a misspelling.
                std::erase_if(suggestions, [&](const std::string& suggestion) {
                    return collator.CompareIgnoreCase(lettersOf(suggestion), letters) == 0;
                });
            }
            // Otherwise the compound stays whole only when the checker still suggests something
            // other than the same letters, a sign that the hyphenated form as a whole is misspelt.
            whole = !suggestions.empty();
        }
    }
    // The two-unknown-parts rule does not apply to a unit ending in a stop.
    if (!whole && text.back() != '.') {
        // A compound of words the dictionaries do not know is one unknown word.
        const auto unknown =
            std::ranges::count_if(parts, [&](const std::string& part) { return !Known(part); });
        if (unknown >= 2)
            whole = true;
    }
    (whole ? Checker->CompoundGoodCache : Checker->CompoundBadCache).Add(text);
    return whole;
}

// Cut characters in front of Position move the start behind them, and the first one at or after
// Position ends the unit: "l'homme" with Position in "homme" gives "homme".
void TUnitSearch::CutAt(TWordSpan& unit, bool (*isCut)(uint8_t)) const
{
    int32_t start = unit.Start.Offset;
    int32_t end = unit.Start.Offset + unit.Length;
    for (int32_t o = start; o < end; ++o) {
        if (!isCut(Paragraph.CodeAt(o)))
            continue;
        if (o < Position.Offset) {
            start = o + 1;
        } else {
            end = o;
            break;
        }
    }
    unit.Start.Offset = start;
    unit.Length = end - start;
}

// Optional hyphens are trimmed along with the tested codes.
void TUnitSearch::TrimEnd(TWordSpan& unit, const TPar& paragraph, bool (*test)(uint8_t))
{
    while (unit.Length > 0) {
        const uint8_t code = paragraph.CodeAt(unit.Start.Offset + unit.Length - 1);
        if (code != ccOptionalHyphen && !test(code))
            break;
        --unit.Length;
    }
}

// Leading optional hyphens are trimmed too; a unit of nothing else ends with length 0.
void TUnitSearch::TrimStart(TWordSpan& unit) const
{
    while (unit.Length > 0) {
        const uint8_t code = Paragraph.CodeAt(unit.Start.Offset);
        if (code != ccOptionalHyphen && !IsLeadingTrim(code))
            break;
        ++unit.Start.Offset;
        --unit.Length;
    }
}

bool TUnitSearch::IsOneLetterException(const TWordSpan& unit, const std::string& text) const
{
    return IsParenthesizedEnding(Paragraph, unit, text, Language);
}

void TUnitSearch::ExtendAcrossJoiners(TWordSpan& unit)
{
    // BeforeExtension is set first, so it holds the unit even when nothing is joined.
    BeforeExtension = unit;
    if (unit.Length == 0)
        return;
    const std::string text = TextOf(unit);
    // Empty units, numbers and parenthesised endings are never joined with their neighbours.
    if (text.empty() || IsNumberText(text) || IsOneLetterException(unit, text))
        return;
    const bool elision = IsElisionLanguage(Language);
    const int32_t length = Paragraph.Length();
    const int32_t end = unit.Start.Offset + unit.Length;
    // In elision languages a unit followed by an apostrophe, as "l" in "l'homme", is left as it
    // is.
    if (elision && end < length && IsApostropheChar(Paragraph.CodeAt(end), Language))
        return;

    const auto joinable = [&](const TTextSpan& word, bool front) {
        if (word.Length <= 0)
            return false;
        TWordSpan candidate;
        static_cast<TTextSpan&>(candidate) = word;
        const std::string wordText = TextOf(candidate);
        // A neighbour that is empty, a number or starts with an apostrophe is not joined; in
        // elision languages neither is a front neighbour ending in an apostrophe.
        if (wordText.empty() || IsNumberText(wordText) ||
            IsApostropheCode(static_cast<uint8_t>(wordText.front())))
            return false;
        if (front && elision && IsApostropheCode(static_cast<uint8_t>(wordText.back())))
            return false;
        return !IsOneLetterException(candidate, wordText);
    };

    int32_t o = end;
    // Joiners behind the unit are skipped, stopping two codes before the paragraph end, and the
    // word found there is joined only when it starts right after them.
    while (o < length - 2 && IsJoinerCode(Paragraph.CodeAt(o)))
        ++o;
    if (o > end) {
        TTextPosition at = unit.Start;
        at.Offset = o;
        // WordAt runs here with the separators as the caller has them.
        const TTextSpan next = Doc.WordAt(at);
        if (next.Start.Offset == o && joinable(next, false))
            unit.Length = next.Start.Offset + next.Length - unit.Start.Offset;
    }
    o = unit.Start.Offset;
    // o stays above 1, so WordAt always has a character at o - 1 to look at.
    while (o > 1 && IsJoinerCode(Paragraph.CodeAt(o - 1)))
        --o;
    if (o < unit.Start.Offset) {
        TTextPosition at = unit.Start;
        at.Offset = o - 1;
        const TTextSpan previous = Doc.WordAt(at);
        if (previous.Start.Offset + previous.Length == o && joinable(previous, true)) {
            unit.Length += unit.Start.Offset - previous.Start.Offset;
            unit.Start.Offset = previous.Start.Offset;
        }
    }
    // A join always makes the unit longer, so comparing lengths is enough to tell that one took
    // place.
    Extended = unit.Length != BeforeExtension.Length;
}

TWordSpan TUnitSearch::Run()
{
    TWordSpan unit;
    Checker = Manager.FindSpellchecker(Language, true);
    // Without a spellchecker the plain word at Position is returned, unjoined.
    if (!Checker) {
        static_cast<TTextSpan&>(unit) = Doc.WordAt(Position);
        BeforeExtension = unit;
        return unit;
    }
    {
        // Hyphenated words, line-end hyphens and abbreviations are taken whole first.
        TSeparatorOverride wordCharacters({ '-', ccNoBreakHyphen, '.' }, TAs::WordCharacters);
        // While the override lasts, hyphens and stops are word characters, so "well-known" and
        // "U.S.A." are found whole.
        static_cast<TTextSpan&>(unit) = Doc.WordAt(Position);
    }
    std::string text = TextOf(unit);
    if (text.empty())
        unit.Length = 0;

    // Every return of Run goes through finish except the one without a spellchecker and the
    // ellipsis case.
    const auto finish = [&] {
        ExtendAcrossJoiners(unit);
        return unit;
    };
    // An empty or known unit is kept as found.
    if (text.empty() || Known(text))
        return finish();

    const TLocaleCollator& collator = LanguageCollator(Language);
    // "O'" is the start of a name, not a possessive.
    if (PrimaryLanguage(Language) == PrimaryEnglish && text.size() > 1 &&
        (text.back() == '"' || IsApostropheCode(static_cast<uint8_t>(text.back()))) &&
        UpperCaseOf(collator, std::string_view(text).substr(0, text.size() - 1)) == "O")
        return finish();

    {
        // Quotes, hyphens and stops are trimmed in front, quotes and hyphens behind. The unit is
        // returned when nothing is left, when Position has fallen outside it, or when trimming
        // made a known word.
        const std::string untrimmed = text;
        TrimStart(unit);
        TrimEnd(unit, Paragraph, IsTrailingTrim);
        text = TextOf(unit);
        if (text.empty())
            unit.Length = 0;
        if (text.empty() || !IsIn(unit, Position.Offset) || (text != untrimmed && Known(text)))
            return finish();
    }
    // A unit known with a stop added is kept as it is.
    if (Known(text + "."))
        return finish();

    const auto count = [&](auto test) {
        return std::ranges::count_if(text, [&](char c) { return test(static_cast<uint8_t>(c)); });
    };
    const bool hasApostrophes = count(IsApostropheCode) > 0;
    const bool hasHyphens = count([](uint8_t c) { return c == '-'; }) > 0;
    const auto dots = [&] { return count([](uint8_t c) { return c == '.'; }); };
    // The unit without trailing stops and quotes, when that is a known word or a whole
    // compound.
    const auto tryWithoutTrailingStops = [&](bool wordsWithoutHyphens) {
        TWordSpan shorter = unit;
        TrimEnd(shorter, Paragraph, IsTrailingTrimWithDots);
        const std::string shorterText = TextOf(shorter);
        if (shorterText.empty())
            return false;
        const bool hyphenated = shorterText.find('-') != std::string::npos;
        const bool good = hyphenated ? CompoundIsWhole(shorter, shorterText)
                                     : wordsWithoutHyphens && Known(shorterText);
        if (good) {
            unit = shorter;
            text = shorterText;
        }
        return good;
    };

    if (hasApostrophes && IsElisionLanguage(Language)) {
        // In elision languages a unit ending in a stop is first tried without its trailing stops,
        // and a hyphenated one as a whole compound, before it is cut at its apostrophes.
        if (dots() > 0 && text.back() == '.') {
            if (tryWithoutTrailingStops(true))
                return finish();
        } else if (hasHyphens && CompoundIsWhole(unit, text)) {
            return finish();
        }
        // "l'homme": each side is a word.
        CutAt(unit, [](uint8_t c) { return IsApostropheCode(c) || c == AcuteAccent; });
        text = TextOf(unit);
    }
    // Set once the unit has been cut at hyphens or holds stops, so stops and hyphens the cut
    // leaves in front are trimmed at the end.
    bool trimFront = false;
    if (text.find('-') != std::string::npos) {
        if (dots() > 0 && text.back() == '.') {
            if (tryWithoutTrailingStops(false))
                return finish();
        } else if (CompoundIsWhole(unit, text)) {
            return finish();
        }
        // The compound is not whole: only the part holding Position remains.
        CutAt(unit, IsHyphenCode);
        text = TextOf(unit);
        trimFront = true;
    }
    if (const auto n = dots(); n > 0) {
        trimFront = true;
        // A single final stop on an unknown unit is sentence punctuation and is dropped.
        if (n == 1 && text.back() == '.' && !Known(text)) {
            // "end." at the end of a sentence.
            TrimEnd(unit, Paragraph, [](uint8_t c) { return c == '.'; });
            text = TextOf(unit);
        } else if (n > 1 && !Known(text)) {
            // Here the word is looked up again with stops as separators, apostrophes too in
            // elision languages; a lone quote found becomes an empty unit, and the result is not
            // joined.
            if (n > 2 && text.find("...") != std::string::npos) {
                // "Wait...what": the ellipsis parts two words.
                TSeparatorOverride hyphens({ '-', ccNoBreakHyphen }, TAs::WordCharacters);
                TSeparatorOverride dot({ '.' }, TAs::Separators);
                const TSeparatorOverride apostrophes(
                    IsElisionLanguage(Language) ? TAs::Separators : TAs::WordCharacters);
                TWordSpan part;
                static_cast<TTextSpan&>(part) = Doc.WordAt(Position);
                if (part.Length == 1 && IsQuoteCode(Paragraph.CodeAt(part.Start.Offset)))
                    part.Length = 0;
                BeforeExtension = part;
                return part;
            }
            // Otherwise trailing stops and quotes are dropped when what is left is known or the
            // unit is no dotted abbreviation, so an unknown "U.S.A." keeps its stops.
            TWordSpan shorter = unit;
            TrimEnd(shorter, Paragraph, IsTrailingTrimWithDots);
            const std::string shorterText = TextOf(shorter);
            if (!shorterText.empty() && (Known(shorterText) || !IsDottedAbbreviation(text))) {
                unit = shorter;
                return finish();
            }
        }
    }
    if (trimFront)
        TrimStart(unit);
    return finish();
}

} // namespace

TWordSpan TSpellcheckManager::GetWordAt(TDoc& doc, const TTextPosition& position, int32_t& language)
{
    TWordSpan result;
    result.Start = position;
    // For a paragraph outside the document the result is empty, starts at position and has
    // language 0.
    language = 0;
    if (position.Paragraph < 0 || position.Paragraph >= doc.ParCount())
        return result;

    // With the address option on, a URL, or else a file path, at the position is returned whole
    // and marked NotToBeChecked.
    if (GetOptions().SpellCheck.Flags2 & IgnoreAddresses) {
        TTextSpan address = doc.UrlAt(position);
        if (address.Length == 0)
            address = doc.FilePathAt(position);
        if (address.Length > 0) {
            static_cast<TTextSpan&>(result) = address;
            result.NotToBeChecked = true;
            // The language is read one character into the span, as it is for words below.
            language = doc.GetLanguageAt(position.Paragraph, address.Start.Offset + 1);
            return result;
        }
    }

    // Addresses are no words here: the option that moves over them whole is off.
    TEditOptions& edit = GetOptions().Edit;
    // The URL flag is cleared for the search, and TRestore puts the saved flags back on every
    // return from here on.
    const uint16_t savedEdit = edit.Flags;
    edit.Flags = static_cast<uint16_t>(edit.Flags & ~TEditOptions::efTreatURLsAsWords);
    struct TRestore
    {
        TEditOptions& Edit;
        uint16_t Flags;
        ~TRestore() { Edit.Flags = Flags; }
    } restore { edit, savedEdit };
    TPushedFlags plainFormats(doc, { dfPlainStreamFormat });

    // A forced spellchecker's language takes the place of the language at the position.
    language = ForcedSpellchecker ? ForcedSpellchecker->Language
                                  : doc.GetLanguageAt(position.Paragraph, position.Offset);
    // optional lets the search be rebuilt in place, because TUnitSearch holds references and
    // cannot be assigned.
    std::optional<TUnitSearch> search;
    search.emplace(*this, doc, position, language);
    TWordSpan unit = search->Run();
    // When the word's own language differs from the one at the position, the search runs again in
    // that language.
    if (unit.Length > 0 && !ForcedSpellchecker) {
        // The word's own language, when the position lay before its first character.
        const int32_t own = doc.GetLanguageAt(position.Paragraph, unit.Start.Offset + 1);
        if (own != language) {
            language = own;
            search.emplace(*this, doc, position, language);
            unit = search->Run();
        }
    }
    // The final unit must hold the position, with IsIn's inclusive end.
    if (unit.Length <= 0 || !IsIn(unit, position.Offset))
        return result;

    // A page number is no word, even "IV".
    const std::string text = doc.GetSpanText(unit);
    // A non-zero RomanToInt marks a Roman numeral, which is no word when one of the numeric fields
    // starting at the unit ends beyond its last character.
    if (const std::string upper = UpperCaseOf(LanguageCollator(language), text);
        RomanToInt(upper, 0) != 0) {
        TTextPosition end = unit.Start;
        end.Offset += unit.Length - 1;
        for (const uint8_t type : NumericFieldTypes) {
            TTextRange range;
            if (doc.FindFieldAt(unit.Start, &range, type, fkField, nullptr) &&
                ComparePositions(range.End, end) > 0)
                return result;
        }
    }

    // A word typed straight before a note reference or a field ends where it begins.
    TTextPosition last = unit.Start;
    last.Offset += unit.Length - 1;
    TTextRange fieldRange;
    const int32_t story = doc.StoryOfParagraph(position.Paragraph);
    // The field is looked for at the unit's last character: a note reference first, a note number
    // only in footnote and endnote stories, then any field.
    TField* field = doc.FindFieldAt(last, &fieldRange, 255, fkNoteReference, nullptr);
    if (!field && (story == siFootnotes || story == siEndnotes))
        field = doc.FindFieldAt(last, &fieldRange, 255, fkNoteNumber, nullptr);
    if (!field)
        field = doc.FindFieldAt(last, &fieldRange, 255, fkField, nullptr);
    if (field) {
        // When the unit was joined, the unit as it was before the join is cut instead.
        if (search->Extended)
            unit = search->BeforeExtension;
        // Only a field starting in the same paragraph after the unit's start shortens it; when the
        // unit starts at or inside the field, it is no word.
        if (fieldRange.Start.Paragraph == unit.Start.Paragraph &&
            fieldRange.Start.Offset > unit.Start.Offset) {
            unit.Length = std::min(unit.Length, fieldRange.Start.Offset - unit.Start.Offset);
        } else {
            return result;
        }
        // The shortened unit must still hold the position.
        if (!IsIn(unit, position.Offset))
            return result;
    }
    return unit;
}
