/*
 * Keeps each paragraph's spelling state tied to the spellcheck manager's generation, and decides
 * which apostrophe-like bytes split words. A state from another generation is emptied the next
 * time it is written, not when the generation changes. The checked span grows only by spans that
 * overlap or touch it. Marks with the same start and end are kept once. Apostrophes split words
 * only in elision languages, and byte 180 counts as one only where the language's code page maps
 * it to the acute accent.
 */
#include "language/ParagraphSpelling.h"

#include "foundation/CharClasses.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "platform/Locale.h"

#include <algorithm>
#include <memory>

TParSpellingState& ResetParagraphSpellState(TPar& paragraph)
{
    // The state is made here on first use, so the writers below never see a null state.
    if (!paragraph.Spelling)
        paragraph.Spelling = std::make_unique<TParSpellingState>();
    TParSpellingState& state = *paragraph.Spelling;
    const int32_t generation = SpellcheckManager().Generation;
    // Any mismatch replaces the whole state (marks, span and both flags), including a 0 written by
    // InvalidateParagraphSpellState when the manager's generation is not 0.
    if (state.Generation != generation) {
        state = TParSpellingState();
        state.Generation = generation;
    }
    return state;
}

void InvalidateParagraphSpellState(TPar& paragraph)
{
    // The marks' memory stays for the next check.
    if (paragraph.Spelling)
        paragraph.Spelling->Generation = 0;
}

void AddParagraphCheckedSpan(TPar& paragraph, int32_t from, int32_t to)
{
    TParSpellingState& state = ResetParagraphSpellState(paragraph);
    // 0..0 means nothing checked. Example: checked 10..20, new 20..30 touches and gives 10..30;
    // new 30..40 touches neither end and is dropped; on an empty state, 5..9 becomes the span.
    const bool touches = (to >= state.CheckedFrom && to <= state.CheckedTo) ||
                         (from >= state.CheckedFrom && from <= state.CheckedTo) ||
                         (from <= state.CheckedFrom && to >= state.CheckedTo);
    if (touches) {
        state.CheckedFrom = std::min(state.CheckedFrom, from);
        state.CheckedTo = std::max(state.CheckedTo, to);
    } else if (state.CheckedFrom == 0 && state.CheckedTo == 0) {
        state.CheckedFrom = from;
        state.CheckedTo = to;
    }
}

bool ParagraphSpellingValid(const TPar& paragraph, int32_t from, int32_t to)
{
    const TParSpellingState* state = paragraph.Spelling.get();
    // A paragraph never checked has no state and reads as not valid.
    return state && state->Generation == SpellcheckManager().Generation &&
           state->CheckedFrom <= from && to <= state->CheckedTo;
}

void AddParagraphSpellMark(TPar& paragraph, int32_t start, int32_t end, int32_t kind)
{
    TParSpellingState& state = ResetParagraphSpellState(paragraph);
    const auto same = [&](const TSpellMark& mark) {
        return mark.Start == start && mark.End == end;
    };
    // Only start and end are compared, so a second mark on the same range with another kind is
    // dropped and leaves the flags as they were.
    if (std::find_if(state.Marks.rbegin(), state.Marks.rend(), same) != state.Marks.rend())
        return;
    state.Marks.push_back({ start, end, kind });
    // The flags are only ever set here; they are cleared when the state is reset for a new
    // generation.
    if (kind == UnsupportedLanguageMark)
        state.HasUnsupportedLanguage = 1;
    else
        state.HasMisspellings = 1;
}

bool IsApostropheChar(uint8_t code, int32_t language)
{
    switch (code) {
    case 39:
    case 96:
    case 145:
    case 146:
        return true;
    case 180:
        // The acute accent of the Western and Central European code pages; Cyrillic
        // has a letter there.
        if (const int32_t codePage = GetLocaleAnsiCodePage(language); codePage != 0)
            return ByteToWideTable(codePage)[180] == u'\u00B4';
        return false;
    default:
        return false;
    }
}

bool IsElisionLanguage(int32_t language)
{
    const int32_t primary = PrimaryLanguage(language);
    return primary == 12 || primary == 16;
}

bool IsWordSeparatorAt(TDoc& doc, int32_t paragraph, uint8_t code, int32_t offset)
{
    if (IsWordSeparator(code))
        return true;
    // Only these five bytes can separate words beyond the table, so other bytes skip the language
    // lookup.
    if (code != 39 && code != 96 && code != 145 && code != 146 && code != 180)
        return false;
    // The language of the character itself: the format in effect after it.
    const int32_t language = doc.GetLanguageAt(paragraph, offset + 1);
    return IsElisionLanguage(language) && IsApostropheChar(code, language);
}
