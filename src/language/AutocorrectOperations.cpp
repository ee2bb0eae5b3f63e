// The two AutoCorrect operations: the rules after a typed character, and one rule at a
// position for the passes over text.

#include "foundation/CharClasses.h"
#include "foundation/Links.h"
#include "language/AutocorrectEngine.h"
#include "language/AutocorrectRules.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/PostActions.h"

#include <algorithm>

namespace {

constexpr uint8_t TypedTab = 9;
constexpr uint8_t TypedLineBreak = 11;
constexpr uint8_t TypedPageBreak = 12;
constexpr uint8_t TypedEnter = 13;
constexpr uint8_t TypedColumnBreak = 15;
constexpr uint8_t TypedSpace = 32;
constexpr uint8_t TypedEnDash = 150;
constexpr uint8_t TypedEmDash = 151;

// The rules of typing: replacement, capitals, quotes and the formatting rules; addresses
// only once they are ended by a blank, a break or a dash.
constexpr uint32_t TypingRules = 0x1FF17;
constexpr uint32_t TypingRulesInsideWords = 0x1FB17;
// Lists, tables and horizontal rules react only to Enter.
constexpr uint32_t EnterOnlyRules = AutocorrectRuleBit(arAutomaticLists) |
                                    AutocorrectRuleBit(arTables) |
                                    AutocorrectRuleBit(arHorizontalRule);

bool EndsAnAddress(uint8_t typed)
{
    switch (typed) {
    case TypedTab:
    case TypedLineBreak:
    case TypedPageBreak:
    case TypedEnter:
    case TypedColumnBreak:
    case TypedSpace:
    case TypedEnDash:
    case TypedEmDash:
        return true;
    default:
        return false;
    }
}

// The text before the position back to the previous blank begins with a web scheme or
// "www": a sentence capital there would spoil an address being typed.
bool TypingAnAddress(TDoc& doc, const TTextPosition& position)
{
    const TPar& par = *doc.Par(position.Paragraph);
    int32_t from = std::min(position.Offset, par.Length());
    while (from > 0 && !IsAutocorrectBlank(par.CodeAt(from - 1)))
        --from;
    TTextSpan span;
    span.Start = position;
    span.Start.Offset = from;
    span.Length = position.Offset - from;
    return span.Length > 0 && HasURLScheme(doc.GetSpanTextW(span, 0));
}

} // namespace

void TDoc::AutocorrectTypedWord(uint8_t typed, const TTextPosition& position)
{
    if (position.Paragraph < 0 || position.Paragraph >= ParCount())
        return;
    uint32_t mask = EndsAnAddress(typed) ? TypingRules : TypingRulesInsideWords;
    if (typed != TypedEnter)
        mask &= ~EnterOnlyRules;
    const bool typingAnAddress = TypingAnAddress(*this, position);
    const TCharFormat savedTyping = TypingFormat;
    const TTextPosition caret = Caret;
    const int32_t language = savedTyping[TCharAttr::Language];

    // The word the character ended, found back over the separators before the position.
    TTextPosition wordAt = position;
    const TPar& par = *Par(position.Paragraph);
    wordAt.Offset = std::min(wordAt.Offset, par.Length());
    while (wordAt.Offset > 0 && IsWordSeparator(par.CodeAt(wordAt.Offset - 1)))
        --wordAt.Offset;
    const TTextSpan word = WordAt(wordAt);
    const int32_t wordStart = word.Length > 0 ? word.Start.Offset : wordAt.Offset;

    TAutocorrectCall call;
    call.Position = position;
    call.RuleMask = mask;
    call.Language = language;
    call.Mode = TAutocorrectMode::Typing;
    AutocorrectAt(call);

    // Sentence capitals are decided on the word as the other rules left it.
    TTextPosition startOfWord = position;
    startOfWord.Offset = wordStart;
    const TTextSpan corrected = WordAt(startOfWord);
    if (corrected.Length > 0 && !typingAnAddress && typed != '@') {
        TAutocorrectCall capital;
        capital.Position = corrected.Start;
        capital.Position.Offset += corrected.Length + 1;
        capital.RuleMask = AutocorrectRuleBit(arSentenceCapital);
        capital.Language = language;
        capital.Mode = TAutocorrectMode::Typing;
        AutocorrectAt(capital);
        call.Changed |= capital.Changed;
    }

    TPostActions& post = GetPostActions();
    // The rules prepared the typing format at what they changed; typing goes on in the
    // format it had.
    TypingFormat = savedTyping;
    if (call.Changed)
        SetFlag(dfTypingFormatSet, true);
    if (call.CaretToParagraphStart) {
        MakePosition(call.Position.Paragraph, 0, post.Caret);
    } else if (call.Changed && call.Position.Paragraph == caret.Paragraph) {
        TTextPosition after = call.Position;
        if (typed == TypedLineBreak || typed == TypedPageBreak || typed == TypedColumnBreak)
            ++after.Offset;
        post.Caret = after;
    } else {
        post.Caret = caret;
    }
    Caret = post.Caret;
    post.Selection->Clear();
}

void TDoc::AutocorrectRangeRule(const TTextPosition& position, uint8_t rule)
{
    if (position.Paragraph < 0 || position.Paragraph >= ParCount() || rule >= AutocorrectRuleCount)
        return;
    TAutocorrectCall call;
    call.Position = position;
    call.RuleMask = AutocorrectRuleBit(static_cast<TAutocorrectRule>(rule));
    TCharFormat format;
    GetCharFormatAt(position, format);
    call.Language = format[TCharAttr::Language];
    call.Mode = TAutocorrectMode::Pass;
    AutocorrectAt(call);
    if (AutocorrectRuleResult)
        *AutocorrectRuleResult = call;
    TPostActions& post = GetPostActions();
    post.Caret = call.Position;
    Caret = call.Position;
}
