/*
 * Finds where sentences begin and end inside one paragraph, for selecting a sentence and for
 * testing a position. Every check reads through a TParScan of a single paragraph, so a sentence
 * never crosses a paragraph boundary. IsSentenceStartIn is the core test: it steps back over
 * opening marks, the gap and closing quotes to the word before the gap. It then accepts list
 * numbers and note numbers, and rejects ellipses, initialisms, listed abbreviations and quoted "?"
 * or "!". SentenceAt walks left word by word until that test holds, then right until the next
 * start, and trims what belongs to neither sentence. Language-dependent rules compare the
 * primary-language bits of the language at the character.
 */
#include "model/AbbreviationLists.h"
#include "model/Doc.h"
#include "model/TextScan.h"
#include "platform/Locale.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t PrimaryLanguageMask = 0x3FF;
constexpr int32_t EnglishPrimaryLanguage = 9;
constexpr int32_t SpanishPrimaryLanguage = 10;

constexpr std::u16string_view UnicodeBullets = u"\u2022\u2023\u2043\u25AA\u25CF\u25E6";

bool IsLanguage(int32_t langId, int32_t primary)
{
    // Only the bits under PrimaryLanguageMask are compared, and an id of NotSet never matches.
    return langId != NotSet && (langId & PrimaryLanguageMask) == primary;
}

// The language of the character at the offset.
int32_t LanguageOfChar(const TParScan& scan, int32_t offset)
{
    return scan.Doc().GetLanguageAt(scan.Paragraph(), offset + 1);
}

bool IsOpeningMark(const TParScan& scan, int32_t offset)
{
    const uint8_t code = scan.Code(offset);
    if (IsQuotationMark(code))
        return true;
    // Inverted marks open a sentence only in a Spanish-primary language; elsewhere a start is not
    // moved back over them.
    return IsInvertedMark(code) && IsLanguage(LanguageOfChar(scan, offset), SpanishPrimaryLanguage);
}

// "* ", a symbol-font bullet or a Unicode bullet, then a gap: a hand-made list item,
// whose text starts a sentence.
bool IsBulletGap(uint8_t code)
{
    return code == ccTab || code == ccNoBreakSpace || code == ' ' ||
           (code >= ccEnSpace && code <= ccQuarterEmSpace);
}

bool StartsAfterBullet(const TParScan& scan)
{
    // Needs at least three characters: the bullet at 0, the gap at 1 and text from 2.
    // IsSentenceStartIn asks this only when the offset has come back to 2.
    if (scan.Length() < 3 || !IsBulletGap(scan.Code(1)))
        return false;
    const uint8_t first = scan.Code(0);
    if (first == '*')
        return true;
    // A Unicode character counts when it is one of UnicodeBullets; any other code counts only when
    // the scan says it is in a symbol font.
    if (first == ccUnicodeChar)
        return UnicodeBullets.find(scan.Wide(0)) != std::u16string_view::npos;
    return scan.IsSymbol(0);
}

bool IsSpacedEllipsisGap(uint8_t code)
{
    return code == ' ' || code == ccNoBreakSpace || (code >= ccEnSpace && code <= ccQuarterEmSpace);
}

// ". . ." right before the end offset.
bool EndsInSpacedEllipsis(const TParScan& scan, int32_t end)
{
    if (end < 5)
        return false;
    // Checks offsets end-5 to end-1: even steps must be '.', odd steps a space kind. For example,
    // ". . ." ending at 10 reads offsets 5 to 9.
    for (int32_t i = 0; i < 5; ++i) {
        const uint8_t code = scan.Code(end - 5 + i);
        if (i % 2 == 0 ? code != '.' : !IsSpacedEllipsisGap(code))
            return false;
    }
    return true;
}

bool EndsInThreePeriods(const TParScan& scan, int32_t start, int32_t end)
{
    // Only the last three characters are checked, so "so..." blocks a start just as "..." does.
    return end - start >= 3 && scan.Code(end - 1) == '.' && scan.Code(end - 2) == '.' &&
           scan.Code(end - 3) == '.';
}

// "U.S.", "e.g.": read from the end, periods alternate with single characters that are
// neither periods nor digits ("3.5." is a number, not an initialism).
bool IsInitialism(const TParScan& scan, int32_t start, int32_t end)
{
    // Example "U.S." (0 to 4): '.' at 3 then 'S', '.' at 1 then 'U', giving two periods. For
    // "3.5." the '5' stops the loop after one period, and for "end." only one period is found.
    int32_t periods = 0;
    int32_t i = end - 1;
    while (i >= start && scan.Code(i) == '.') {
        ++periods;
        --i;
        if (i < start)
            break;
        const uint8_t code = scan.Code(i);
        if (code == '.' || (code >= '0' && code <= '9'))
            break;
        --i;
    }
    return periods >= 2;
}

int32_t RomanDigitValue(char16_t c)
{
    switch (c) {
    case u'I':
        return 1;
    case u'V':
        return 5;
    case u'X':
        return 10;
    case u'L':
        return 50;
    case u'C':
        return 100;
    case u'D':
        return 500;
    case u'M':
        return 1000;
    default:
        return 0;
    }
}

std::u16string ToRoman(int32_t value)
{
    // Greedy from the largest part, including the subtractive pairs, so the result is the
    // canonical spelling: 14 gives "X" then "IV".
    constexpr std::pair<int32_t, std::u16string_view> parts[] = {
        { 1000, u"M" }, { 900, u"CM" }, { 500, u"D" }, { 400, u"CD" }, { 100, u"C" },
        { 90, u"XC" },  { 50, u"L" },   { 40, u"XL" }, { 10, u"X" },   { 9, u"IX" },
        { 5, u"V" },    { 4, u"IV" },   { 1, u"I" },
    };
    std::u16string roman;
    for (const auto& [part, letters] : parts) {
        for (; value >= part; value -= part)
            roman += letters;
    }
    return roman;
}

// A well-formed numeral in one case: "iv" and "XII" are, "iiii", "Xii" and "civil" not.
bool IsRomanNumeral(std::u16string_view text)
{
    // Long texts are rejected before any value is summed.
    if (text.empty() || text.size() > 15)
        return false;
    // The case comes from the first character; a later letter of the other case fails, and the
    // rest is read through an uppercased copy.
    const bool lower = text[0] >= u'a' && text[0] <= u'z';
    std::u16string upper;
    for (char16_t c : text) {
        if ((c >= u'a' && c <= u'z') != lower)
            return false;
        upper += lower ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    int32_t value = 0;
    for (size_t i = 0; i < upper.size(); ++i) {
        const int32_t digit = RomanDigitValue(upper[i]);
        if (digit == 0)
            return false;
        const int32_t next = i + 1 < upper.size() ? RomanDigitValue(upper[i + 1]) : 0;
        // A digit smaller than the next one is subtracted. "civil" sums to 153, and ToRoman(153) =
        // "CLIII" differs from "CIVIL", so it fails; "IIII" sums to 4, which is spelled "IV".
        value += digit < next ? -digit : digit;
    }
    return value > 0 && ToRoman(value) == upper;
}

bool IsDecimalNumber(std::u16string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// The word separators without the marks that belong to abbreviations and compounds
// ("e.g.", "well-known"), for the word before a possible sentence start.
TByteTable SentenceWordSeparators()
{
    TByteTable separators = CharClassTable(TCharClass::WordSeparators);
    separators['-'] = 0;
    separators['.'] = 0;
    separators[ccNoBreakHyphen] = 0;
    return separators;
}

std::u16string SpanText(const TParScan& scan, int32_t start, int32_t end)
{
    TTextSpan span;
    MakePosition(scan.Paragraph(), start, span.Start);
    span.Length = end - start;
    return scan.Doc().GetSpanTextW(span, 0);
}

bool IsListNumberSpan(const TParScan& scan, const TScanSpan& word)
{
    if (word.Length() <= 0)
        return false;
    TTextSpan span;
    MakePosition(scan.Paragraph(), word.Start, span.Start);
    span.Length = word.Length();
    return scan.Doc().IsListNumberWord(span, SpanText(scan, word.Start, word.End));
}

bool IsSentenceStartIn(const TParScan& scan, int32_t offset)
{
    // The offset is clamped into the paragraph. Stepping back over opening marks lets a start just
    // after a quote be judged from before it.
    int32_t o = std::clamp(offset, 0, scan.Length());
    while (o > 0 && IsOpeningMark(scan, o - 1))
        --o;
    if (o == 0 || (o == 2 && StartsAfterBullet(scan)))
        return true;
    // Apart from the paragraph start and a bullet, a start needs a blank or break right before it.
    if (!IsBlankOrBreak(scan.Code(o - 1)))
        return false;
    // Skips the gap and any closing quotes, so in `end." He` the test moves back from 'H' to just
    // after the '.'.
    while (o > 0 && (IsBlankOrBreak(scan.Code(o - 1)) || IsQuotationMark(scan.Code(o - 1))))
        --o;
    if (o == 0)
        return true;
    // The punctuation before the gap ends at markEnd.
    const int32_t markEnd = o;

    // WordLeftIn not moving back means there is no word before the gap, and that counts as a
    // start.
    const int32_t before = WordLeftIn(scan, markEnd, TUrlWords::Yes);
    if (before >= markEnd)
        return true;
    const TScanSpan word = WordSpanIn(scan, before, SentenceWordSeparators());
    int32_t end = word.End;
    // The token is widened to its end, first over ordinary characters and then over sentence-end
    // marks; a token with nothing in it means a start.
    while (end < scan.Last() && !IsSentenceEnd(scan.Code(end)) && !IsBlankOrBreak(scan.Code(end)))
        ++end;
    while (end < scan.Last() && IsSentenceEnd(scan.Code(end)))
        ++end;
    if (end == word.Start)
        return true;
    // Read again with the ordinary separators, so that "1." yields "1"; text after a list number
    // starts a sentence.
    const TScanSpan number =
        WordSpanIn(scan, word.Start, CharClassTable(TCharClass::WordSeparators));
    if (number.Start == word.Start && IsListNumberSpan(scan, number))
        return true;
    if (word.Start == 0 && scan.Code(0) == ccNoteNumber)
        return true;

    // Beyond the cases above, only a sentence-end mark just before the gap can end a sentence.
    const uint8_t mark = scan.Code(markEnd - 1);
    if (!IsSentenceEnd(mark))
        return false;
    // After a quoted "?" or "!" the sentence usually goes on ("Why?" he asked).
    if (IsQuotationMark(scan.Code(markEnd)) && mark != '.')
        return false;

    const int32_t marksEnd = std::max(markEnd, word.Start);
    const int32_t language = LanguageOfChar(scan, word.Start);
    if (EndsInThreePeriods(scan, word.Start, marksEnd))
        return false;
    if (IsLanguage(language, EnglishPrimaryLanguage) && EndsInSpacedEllipsis(scan, marksEnd))
        return false;
    if (IsInitialism(scan, word.Start, marksEnd))
        return false;
    // Only a word after a blank or at the paragraph start is looked up in the abbreviation list of
    // its character's language.
    const bool standsFree = word.Start == 0 || IsBlankOrBreak(scan.Code(word.Start - 1));
    if (standsFree && IsListedAbbreviation(language, SpanText(scan, word.Start, marksEnd)))
        return false;
    return true;
}

// Moves back over the quotation marks (and Spanish inverted marks) that open a sentence.
int32_t BeforeOpeningMarks(const TParScan& scan, int32_t offset, int32_t limit)
{
    // The limit stops the walk at the sentence's own start when this is used for an end.
    while (offset > limit && IsOpeningMark(scan, offset - 1))
        --offset;
    return offset;
}

} // namespace

bool TDoc::IsListNumberWord(const TTextSpan& span, std::u16string_view text)
{
    const int32_t p = span.Start.Paragraph;
    if (p < 0 || p >= ParCount() || span.Length <= 0)
        return false;
    const TPar& par = *Par(p);
    const int32_t start = span.Start.Offset;
    const int32_t end = start + span.Length;
    // The character at end is read next, so the word must end before the paragraph's last
    // character.
    if (start < 0 || end >= par.Length())
        return false;
    if (start > 0 && !IsBreakMark(par.CodeAt(start - 1)))
        return false;
    const uint8_t after = par.CodeAt(end);
    if (after != ')' && after != '.')
        return false;
    // A single letter, a decimal number or a well-formed Roman numeral counts, as in "b)", "12."
    // or "iv)".
    return (text.size() == 1 && IsLetterW(text[0])) || IsDecimalNumber(text) ||
           IsRomanNumeral(text);
}

bool TDoc::IsSentenceStart(const TTextPosition& position)
{
    if (position.Paragraph < 0 || position.Paragraph >= ParCount())
        return false;
    const TParScan scan(*this, position.Paragraph);
    return IsSentenceStartIn(scan, position.Offset);
}

TTextRange TDoc::SentenceAt(const TTextPosition& position)
{
    TTextRange range;
    // An invalid paragraph returns an empty range at the position.
    range.Start = range.End = position;
    const int32_t p = position.Paragraph;
    if (p < 0 || p >= ParCount())
        return range;
    const TParScan scan(*this, p);
    const int32_t last = scan.Last();
    const int32_t o = std::clamp(position.Offset, 0, std::max(0, last));

    // A list number is a sentence of its own, with its ")" or ".".
    const TTextSpan word = WordAt(position);
    // The search starts after the word under the position. For a list number its ")" or "." is
    // included: "12" at 0..2 gives from = 3.
    int32_t from = o;
    if (word.Length > 0) {
        from = word.Start.Offset + word.Length;
        if (IsListNumberWord(word, GetSpanTextW(word, 0)))
            ++from;
    }

    int32_t start = from;
    // Inside a word, or where from is no start, it walks left word by word until a start is found;
    // when WordLeftIn cannot move back, the start becomes the paragraph start.
    if (word.Length > 0 || !IsSentenceStartIn(scan, start)) {
        while (start > 0) {
            const int32_t previous = WordLeftIn(scan, start, TUrlWords::Yes);
            if (previous >= start) {
                start = 0;
                break;
            }
            start = previous;
            if (IsSentenceStartIn(scan, start))
                break;
        }
    }
    // The sentence takes its own opening marks.
    start = BeforeOpeningMarks(scan, start, 0);

    int32_t end = std::max(from, start);
    while (end < last) {
        // A start reached over the sentence's own opening marks is the sentence's.
        if (end > start && IsSentenceStartIn(scan, end) &&
            BeforeOpeningMarks(scan, end, start) > start)
            break;
        const int32_t next = WordRightIn(scan, end, TUrlWords::Yes);
        // When WordRightIn cannot advance, end jumps to the last offset, so the loop always ends.
        end = next > end ? next : last;
    }
    end = std::clamp(end, start, std::max(start, last));
    // The next sentence's opening marks are its own; the gap before it belongs to neither.
    if (end < last)
        end = BeforeOpeningMarks(scan, end, start);
    // Trailing blanks and breaks are left out of the range.
    while (end > start && IsBlankOrBreak(scan.Code(end - 1)))
        --end;

    MakeRange(p, start, p, end, range);
    return range;
}
