/*
 * Smart spacing inserts or trims spaces at a text position according to the characters on either
 * side. TSpacingClassifier reads a paragraph's codes and sorts each into space, opening, closing
 * or other, using copies of the language's opening and closing tables. ClassifySpacingContext
 * turns the classes around a position into five entries. AdjustSpacingAt uses those entries to put
 * one space between two word-like neighbours, or else to trim a run of spaces down to what the
 * neighbours allow. No edit is made next to a field marker.
 */
#include "model/PushedFlags.h"
#include "foundation/Memory.h"
#include "language/AutocorrectManager.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <algorithm>

namespace {

// Classes of a character for spacing; "opening" wants no space after it and "closing" wants none
// before it.
enum : uint8_t
{
    scSpace = 0,
    scOpening = 1,
    scClosing = 2,
    scOther = 3,
};

// The user locale's time separator.
constexpr uint8_t TimeSeparator = ':';

bool IsSpaceCode(uint8_t c)
{
    return c == ' ' || c == ccNoBreakSpace || c == ccEnSpace || c == ccEmSpace ||
           c == ccQuarterEmSpace;
}

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// A field or bookmark marker stands between the items before and at the offset.
bool FieldMarkerAt(const TPar& par, int32_t offset)
{
    const int32_t from = ParagraphItemEndBefore(par, offset);
    const int32_t to = ParagraphStreamOffset(par, offset);
    // Only field start and end tags found in the stream between the item before the offset and the
    // offset's own position count as markers.
    for (const TStreamItem& item : TStreamItems(par.Stream.Data(), to, from)) {
        if (item.IsTag() && (item.Tag.Kind == tkFieldStart || item.Tag.Kind == tkFieldEnd))
            return true;
    }
    return false;
}

class TSpacingClassifier
{
public:
    // The length leaves out the paragraph's last code and is zero for an empty paragraph. The
    // tables are copies, so the quote adjustments below never touch the shared options.
    TSpacingClassifier(const TPar& par, const TAutocorrectLangOptions& options)
        : m_codes(par.Codes.Data()), m_length(std::max(0, par.Length() - 1)), m_options(options),
          m_left(options.SepL), m_right(options.SepR)
    {
        // Quote setting 2 gives one code the classes of another, and setting 3 swaps the classes
        // of two codes.
        if (options.Quotes == 2) {
            m_left[147] = m_left[148];
            m_right[147] = m_right[148];
        } else if (options.Quotes == 3) {
            std::swap(m_left[171], m_left[187]);
            std::swap(m_right[171], m_right[187]);
        }
    }

    int32_t Length() const { return m_length; }
    uint8_t Code(int32_t i) const { return m_codes[i]; }

    // The class of the character at index i; at the paragraph's start or end the
    // position counts as opening (nothing before) or closing (nothing after).
    uint8_t ClassAt(int32_t i, bool beforePosition) const
    {
        if (i < 0)
            return scOpening;
        if (i >= m_length)
            return scClosing;
        const uint8_t c = Effective(i);
        if (IsSpaceCode(c))
            return scSpace;
        // A time separator between two digits, as in "10:30", counts as opening before the
        // position and closing after it, so neither side asks for a space.
        if (c == TimeSeparator && i > 0 && i + 1 < m_length && IsDigit(m_codes[i - 1]) &&
            IsDigit(m_codes[i + 1]))
            return beforePosition ? scOpening : scClosing;
        // The left table is checked first, so a code found in both tables reads as opening.
        if (m_left[c])
            return scOpening;
        if (m_right[c])
            return scClosing;
        return scOther;
    }

private:
    // Straight and single typographic quotes read as the double ones their place
    // makes them.
    uint8_t Effective(int32_t i) const
    {
        const uint8_t c = m_codes[i];
        if (c == 145)
            return 147;
        if (c == 146)
            return 148;
        if (c != '"' && c != '\'')
            return c;
        // A quote opens at paragraph start and closes right after another quote or an opening
        // quote character. Otherwise it opens after a space or an opening character and closes
        // after anything else.
        if (i == 0)
            return 147;
        const uint8_t before = m_codes[i - 1];
        if (before == '"' || before == '\'' || before == 145 ||
            IsOpeningQuoteChar(m_options, before))
            return 148;
        return IsSpaceCode(before) || m_left[before] ? 147 : 148;
    }

    const uint8_t* m_codes;
    int32_t m_length;
    const TAutocorrectLangOptions& m_options;
    std::array<bool, 256> m_left;
    std::array<bool, 256> m_right;
};

bool EndsSentence(uint8_t c)
{
    return c == '.' || c == '!' || c == '?';
}

} // namespace

void TDoc::ClassifySpacingContext(int32_t paragraph, int32_t offset,
                                  const TAutocorrectLangOptions& options,
                                  std::array<uint8_t, 5>& classes)
{
    const TPar& par = *Par(paragraph);
    const TSpacingClassifier classifier(par, options);
    uint8_t before = classifier.ClassAt(offset - 1, true);
    // A position strictly inside a link never reads as opening on its left, so a word typed inside
    // a link can still get a space before it.
    if (before == scOpening && offset > 0) {
        TTextPosition at;
        MakePosition(paragraph, offset, at);
        const TTextSpan link = LinkAt(at);
        if (link.Length > 0 && link.Start.Offset < offset &&
            link.Start.Offset + link.Length > offset)
            before = scOther;
    }
    const uint8_t after = classifier.ClassAt(offset, false);
    const bool atEnd = offset >= classifier.Length();
    // The entries are: class before, class after, then flags for after being opening, after being
    // closing or the position being at the end, and after being other.
    classes = { before, after, static_cast<uint8_t>(after == scOpening),
                static_cast<uint8_t>(after == scClosing || atEnd),
                static_cast<uint8_t>(after == scOther) };
}

void TDoc::InsertSpaceBetweenWords(const TTextPosition& position)
{
    // The space continues the text before it, and the word after it keeps its own look
    // (the restoring tags give it back); the formats prepared for typing stay as they were.
    const TCharFormat before = TypingBefore;
    const TCharFormat after = TypingAfter;
    const TCharFormat typing = TypingFormat;
    const TTextPosition preparedFor = TypingFormatPosition;
    PrepareTypingFormat(position, TForceTyping::Yes);
    TMemory space;
    space.AppendByte(' ');
    InsertTextMemory(space, position, 0);
    TypingBefore = before;
    TypingAfter = after;
    TypingFormat = typing;
    TypingFormatPosition = preparedFor;
}

void TDoc::AdjustSpacingAt(const TTextPosition& position, TSpacingResult& result)
{
    // The result starts at zero, so an out-of-range paragraph or any early return reports that
    // nothing changed.
    result = {};
    if (position.Paragraph < 0 || position.Paragraph >= ParCount())
        return;
    TPushedFlags running(*this, { dfSmartSpacing });
    const TPar& par = *Par(position.Paragraph);
    const TAutocorrectLangOptions& options =
        TAutocorrectManager::GetLangOptions(GetLanguageAt(position.Paragraph, position.Offset));
    // Clamping keeps the offset inside the paragraph: offset 50 in a paragraph of length 10
    // becomes 9.
    const int32_t offset = std::clamp(position.Offset, 0, std::max(0, par.Length() - 1));
    std::array<uint8_t, 5> around {};
    ClassifySpacingContext(position.Paragraph, offset, options, around);
    const bool beforeWantsSpace = around[0] == scClosing || around[0] == scOther;
    const bool afterWantsSpace = around[1] == scOpening || around[1] == scOther;
    // Two word-like neighbours with no field marker between them get one space, and nothing else
    // is done.
    if (beforeWantsSpace && afterWantsSpace && !FieldMarkerAt(par, offset)) {
        InsertSpaceBetweenWords(position);
        result.Inserted = 1;
        return;
    }

    const TSpacingClassifier classifier(par, options);
    int32_t spacesBefore = 0;
    // Only plain spaces are counted, so runs of no-break or fixed-width spaces are never trimmed.
    while (offset - spacesBefore > 0 && classifier.Code(offset - spacesBefore - 1) == ' ')
        ++spacesBefore;
    int32_t spacesAfter = 0;
    while (offset + spacesAfter < classifier.Length() &&
           classifier.Code(offset + spacesAfter) == ' ')
        ++spacesAfter;
    if (spacesBefore + spacesAfter == 0)
        return;

    int32_t removeBefore = spacesBefore;
    int32_t removeAfter = spacesAfter;
    // The index of the last character before the run is -1 at the paragraph's start, which ClassAt
    // reads as opening.
    const int32_t beforeSpaces = offset - spacesBefore - 1;
    const uint8_t outerBefore = classifier.ClassAt(beforeSpaces, true);
    const uint8_t outerAfter = classifier.ClassAt(offset + spacesAfter, false);
    const bool twoAfterSentence = options.TwoSentSpcs && beforeSpaces >= 0 &&
                                  EndsSentence(classifier.Code(beforeSpaces));
    // For "ab   cd" with the position after the three spaces, spacesBefore is 3 and both
    // neighbours are other, so removeBefore becomes 2 and one space stays. When the neighbours are
    // not both word-like, the whole run is removed.
    if ((outerBefore == scClosing || outerBefore == scOther) &&
        (outerAfter == scOpening || outerAfter == scOther)) {
        // One space stays between the two words.
        if (spacesBefore == 0)
            removeAfter = spacesAfter == 2 && twoAfterSentence ? 0 : spacesAfter - 1;
        else if (spacesBefore == 2 && twoAfterSentence)
            removeBefore = 0;
        else
            removeBefore = spacesBefore - 1;
    }
    if (removeBefore + removeAfter <= 0)
        return;
    // A field marker at either end of the span stops the deletion, leaving the result at zero.
    if (FieldMarkerAt(par, offset - removeBefore) || FieldMarkerAt(par, offset + removeAfter))
        return;
    TTextPosition start;
    TTextPosition end;
    MakePosition(position.Paragraph, offset - removeBefore, start);
    MakePosition(position.Paragraph, offset + removeAfter, end);
    // Both sides go in one deletion from offset minus removeBefore to offset plus removeAfter.
    DeleteRange(nullptr, start, end, 0);
    result.RemovedBefore = removeBefore;
    result.RemovedAfter = removeAfter;
}
