#include "language/Repetitions.h"

#include "foundation/CharClasses.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "language/OverusedLangData.h"
#include "language/ParagraphSpelling.h"
#include "language/WordCheck.h"
#include "language/WordForms.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocFlags.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TextCounts.h"

#include <algorithm>
#include <string>

namespace {

// Text marked as not to be proofed takes no part.
constexpr int32_t NoProofing = 1024;
constexpr int32_t PrimaryLanguageMask = 0x3FF;

// A word prepared for comparing: its range without apostrophes at either end, its text
// with plain quotes, and its language.
struct TPreparedWord
{
    TTextRange Range;
    std::string Text;
    int32_t Language { 0 };
};

// The repetition last shown, valid while its document still selects the two occurrences.
struct TShownRepetition
{
    const TDoc* Doc { nullptr };
    TRepetition Repetition;
};
TShownRepetition& LastShown()
{
    static TShownRepetition shown;
    return shown;
}

bool Before(const TTextPosition& a, const TTextPosition& b)
{
    return ComparePositions(a, b) < 0;
}

TTextPosition At(int32_t paragraph, int32_t offset)
{
    return TTextPosition { paragraph, offset, 0, 0 };
}

bool StartsWithWordCharacter(TDoc& doc, const TTextSpan& span)
{
    const TPar& par = *doc.Par(span.Start.Paragraph);
    const int32_t offset = span.Start.Offset;
    return offset < par.Length() &&
           !IsWordSeparatorAt(doc, span.Start.Paragraph, par.CodeAt(offset), offset);
}

// The word of the span prepared for comparing; none when the span holds no word, the word
// is of no-proofing text or nothing is left once its apostrophes are removed.
std::optional<TPreparedWord> PrepareWord(TDoc& doc, const TTextSpan& span)
{
    if (span.Length <= 0 || !StartsWithWordCharacter(doc, span))
        return std::nullopt;
    const int32_t language = doc.GetLanguageAt(span.Start.Paragraph, span.Start.Offset + 1);
    if (language == NoProofing)
        return std::nullopt;
    std::string text = NormalizeQuotes(doc.GetSpanText(span), language);
    int32_t start = span.Start.Offset;
    const size_t first = text.find_first_not_of('\'');
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of('\'');
    start += static_cast<int32_t>(first);
    text = text.substr(first, last - first + 1);
    const int32_t paragraph = span.Start.Paragraph;
    return TPreparedWord { { At(paragraph, start),
                             At(paragraph, start + static_cast<int32_t>(text.size())) },
                           std::move(text),
                           language };
}

// The word at a walk position: a candidate for a repetition unless it is a number.
std::optional<TPreparedWord> WordAtPosition(TDoc& doc, const TTextPosition& position)
{
    return PrepareWord(doc, doc.WordAt(position));
}

const TOverusedWords_LangData& LangDataOf(const TPreparedWord& word)
{
    return GetOverusedLangData(word.Language & PrimaryLanguageMask);
}

// Characters that may stand between the words of a phrase: spaces, hyphens and quotation
// marks.
bool IsPhraseGlue(uint8_t c)
{
    return c == ' ' || c == '-' || IsQuotationMark(c);
}

bool IsGlueBetween(TDoc& doc, int32_t paragraph, int32_t from, int32_t to)
{
    const std::string gap = doc.GetSpanText(TTextSpan { At(paragraph, from), to - from });
    return std::ranges::all_of(gap, [](char c) { return IsPhraseGlue(static_cast<uint8_t>(c)); });
}

// The word just before a phrase that starts at the position, in its paragraph, with only
// glue between them.
std::optional<TPreparedWord> PhraseWordBefore(TDoc& doc, const TTextPosition& phraseStart)
{
    const int32_t paragraph = phraseStart.Paragraph;
    int32_t offset = phraseStart.Offset;
    const std::string head = doc.GetSpanText(TTextSpan { At(paragraph, 0), offset });
    while (offset > 0 && IsPhraseGlue(static_cast<uint8_t>(head[offset - 1])))
        --offset;
    if (offset == 0)
        return std::nullopt;
    std::optional<TPreparedWord> word = WordAtPosition(doc, At(paragraph, offset - 1));
    if (!word || word->Range.Start.Paragraph != paragraph || word->Range.End.Offset > offset ||
        !IsGlueBetween(doc, paragraph, word->Range.End.Offset, phraseStart.Offset))
        return std::nullopt;
    return word;
}

// The word just after a phrase that ends at the position, in its paragraph, with only
// glue between them.
std::optional<TPreparedWord> PhraseWordAfter(TDoc& doc, const TTextPosition& phraseEnd)
{
    const int32_t paragraph = phraseEnd.Paragraph;
    const int32_t length = doc.Par(paragraph)->Length();
    const std::string tail =
        doc.GetSpanText(TTextSpan { phraseEnd, std::max(0, length - phraseEnd.Offset) });
    size_t skipped = 0;
    while (skipped < tail.size() && IsPhraseGlue(static_cast<uint8_t>(tail[skipped])))
        ++skipped;
    const int32_t offset = phraseEnd.Offset + static_cast<int32_t>(skipped);
    if (offset >= length)
        return std::nullopt;
    std::optional<TPreparedWord> word = WordAtPosition(doc, At(paragraph, offset));
    if (!word || word->Range.Start.Paragraph != paragraph ||
        word->Range.Start.Offset < phraseEnd.Offset ||
        !IsGlueBetween(doc, paragraph, phraseEnd.Offset, word->Range.Start.Offset))
        return std::nullopt;
    return word;
}

// One occurrence of a growing phrase: its range and its text with the separators.
struct TPhrase
{
    TTextRange Range;
    std::string Text;
};

std::string GapText(TDoc& doc, const TTextPosition& from, const TTextPosition& to)
{
    return doc.GetSpanText(TTextSpan { from, to.Offset - from.Offset });
}

// A step whose words may join the phrases but must not end them: a number, or a pair the
// user does not want reported.
bool IsWeakStep(const TPreparedWord& a, const TPreparedWord& b, const TOverusedWords_LangData& data)
{
    return IsAllDigits(a.Text) || IsIgnoredPair(a.Text, b.Text, data);
}

// Grows both phrases word by word in one direction while the neighbouring words repeat
// each other; weak steps at the end of the growth are given back.
void GrowPhrases(TDoc& doc, TPhrase& a, TPhrase& b, TSearchDirection direction,
                 const TOverusedWords_LangData& data, uint8_t flags)
{
    const bool forward = direction == TSearchDirection::Next;
    TPhrase keptA = a;
    TPhrase keptB = b;
    for (;;) {
        const std::optional<TPreparedWord> wordA =
            forward ? PhraseWordAfter(doc, a.Range.End) : PhraseWordBefore(doc, a.Range.Start);
        const std::optional<TPreparedWord> wordB =
            forward ? PhraseWordAfter(doc, b.Range.End) : PhraseWordBefore(doc, b.Range.Start);
        if (!wordA || !wordB)
            break;
        // The two phrases never meet.
        const bool sameParagraph = a.Range.End.Paragraph == b.Range.Start.Paragraph;
        if (sameParagraph && forward && wordA->Range.End.Offset >= b.Range.Start.Offset)
            break;
        if (sameParagraph && !forward && a.Range.End.Offset >= wordB->Range.Start.Offset)
            break;
        if (!IsRepetitionOf(wordA->Text, wordB->Text, data, flags))
            break;
        const bool weak = IsWeakStep(*wordA, *wordB, data);
        for (auto [phrase, word] : { std::pair { &a, &*wordA }, std::pair { &b, &*wordB } }) {
            if (forward) {
                phrase->Text += GapText(doc, phrase->Range.End, word->Range.Start) + word->Text;
                phrase->Range.End = word->Range.End;
            } else {
                phrase->Text =
                    word->Text + GapText(doc, word->Range.End, phrase->Range.Start) + phrase->Text;
                phrase->Range.Start = word->Range.Start;
            }
        }
        if (!weak) {
            keptA = a;
            keptB = b;
        }
    }
    a = keptA;
    b = keptB;
}

// Grows the two occurrences to the longest phrase they both stand in. Returns whether
// they grew.
bool ExtendRepetition(TDoc& doc, TPhrase& a, TPhrase& b, const TOverusedWords_LangData& data,
                      uint8_t flags)
{
    const std::string first = a.Text;
    GrowPhrases(doc, a, b, TSearchDirection::Previous, data, flags);
    GrowPhrases(doc, a, b, TSearchDirection::Next, data, flags);
    return a.Text.size() != first.size();
}

// Compares the word with the words after it; the repetition when one of them repeats it.
std::optional<TRepetition> RepetitionAfterWord(TDoc& doc, const TPreparedWord& word,
                                               const TTextPosition& wordPosition,
                                               const TTextPosition& limit,
                                               const TRepetitionSettings& settings)
{
    const TOverusedWords_LangData& data = LangDataOf(word);
    TTextPosition position = wordPosition;
    for (int32_t compared = 0; compared < settings.Distance;) {
        const TTextPosition next = doc.WordRight(position);
        if (!Before(position, next) || !Before(next, limit))
            return std::nullopt;
        position = next;
        const std::optional<TPreparedWord> other = WordAtPosition(doc, position);
        if (!other || !Before(word.Range.Start, other->Range.Start))
            continue;
        ++compared;
        if (!IsRepetitionOf(word.Text, other->Text, data, settings.Flags) ||
            IsIgnoredPair(word.Text, other->Text, data))
            continue;
        TPhrase a { word.Range, word.Text };
        TPhrase b { other->Range, other->Text };
        if (ExtendRepetition(doc, a, b, data, settings.Flags) &&
            IsIgnoredPair(a.Text, b.Text, data))
            continue;
        return TRepetition { a.Range, b.Range, word.Language };
    }
    return std::nullopt;
}

bool IsCandidate(const std::optional<TPreparedWord>& word)
{
    return word && !IsAllDigits(word->Text);
}

// The word at the caret, when the caret stands in or at the end of one.
std::optional<TTextSpan> WordAroundCaret(TDoc& doc)
{
    const TTextSpan span = doc.WordAt(doc.Caret);
    if (span.Length <= 0 || span.Start.Paragraph != doc.Caret.Paragraph ||
        !StartsWithWordCharacter(doc, span))
        return std::nullopt;
    return span;
}

// Bits of the options' flags that the repetition search reads.
constexpr uint8_t RepetitionFlags =
    TOverusedWordsOptions::owReportInflected | TOverusedWordsOptions::owReportHomophones;

bool SameRange(const TTextRange& a, const TTextRange& b)
{
    return ComparePositions(a.Start, b.Start) == 0 && ComparePositions(a.End, b.End) == 0;
}

void RefreshMainWindow()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// Paragraph end and start positions of the sentence walk.
int32_t ParagraphEnd(TDoc& doc, int32_t paragraph)
{
    return doc.Par(paragraph)->Length();
}

} // namespace

bool IsRepetitionOf(std::string_view w1, std::string_view w2, const TOverusedWords_LangData& data,
                    uint8_t flags)
{
    if (data.SameWord(w1, w2))
        return true;
    if ((flags & TOverusedWordsOptions::owReportInflected) != 0 &&
        AreWordsRelated(w1, w2, data.LangId))
        return true;
    return (flags & TOverusedWordsOptions::owReportHomophones) != 0 &&
           (data.ShareGroup(w1, w2, data.HomophoneIndex) ||
            data.ShareGroup(w1, w2, data.UserHomophoneIndex));
}

bool IsIgnoredPair(std::string_view w1, std::string_view w2, const TOverusedWords_LangData& data)
{
    int32_t index = 0;
    const std::string pair = std::string(w1) + "," + std::string(w2);
    const std::string reversed = std::string(w2) + "," + std::string(w1);
    return data.IgnorePairs.Find(pair, index) || data.IgnorePairs.Find(reversed, index);
}

bool IsAllDigits(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<TRepetition> FindRepetition(TDoc& doc, const TTextPosition& from,
                                          TSearchDirection direction,
                                          const TRepetitionSettings& settings)
{
    const TTextRange body = doc.GetBodyRange();
    TTextPosition position = from;
    if (direction == TSearchDirection::Next) {
        while (Before(position, body.End)) {
            const std::optional<TPreparedWord> word = WordAtPosition(doc, position);
            if (IsCandidate(word) && !Before(word->Range.Start, from))
                if (auto found = RepetitionAfterWord(doc, *word, position, body.End, settings))
                    return found;
            const TTextPosition next = doc.WordRight(position);
            if (!Before(position, next))
                break;
            position = next;
        }
        return std::nullopt;
    }
    while (Before(body.Start, position)) {
        const TTextPosition previous = doc.WordLeft(position);
        if (!Before(previous, position) || Before(previous, body.Start))
            break;
        position = previous;
        const std::optional<TPreparedWord> word = WordAtPosition(doc, position);
        if (IsCandidate(word) && Before(word->Range.Start, from))
            if (auto found = RepetitionAfterWord(doc, *word, position, body.End, settings))
                return found;
    }
    return std::nullopt;
}

TTextPosition RepetitionSearchStart(TDoc& doc, TSearchDirection direction)
{
    if (direction == TSearchDirection::Previous)
        if (const std::optional<TRepetition> shown = ShownRepetition(doc))
            return shown->First.Start;
    const std::optional<TTextSpan> word = WordAroundCaret(doc);
    if (!word)
        return doc.Caret;
    if (direction == TSearchDirection::Previous)
        return word->Start;
    if (word->Start.Offset == doc.Caret.Offset)
        return doc.Caret;
    return At(word->Start.Paragraph, word->Start.Offset + word->Length);
}

void ShowRepetition(TDoc& doc, const TRepetition& repetition)
{
    const TTextRange& first = repetition.First;
    const TTextRange& second = repetition.Second;
    doc.SetSelection(first.Start.Paragraph, first.Start.Offset, first.End.Paragraph,
                     first.End.Offset, TDoc::ssNoFormatRefresh);
    doc.SaveSelection();
    doc.SetSelection(second.Start.Paragraph, second.Start.Offset, second.End.Paragraph,
                     second.End.Offset, TDoc::ssAddRange);
    {
        const TPushedFlags quiet(doc, { dfScrollWithoutPaint });
        doc.SetCursorPos(first.End.Paragraph, first.End.Offset, 0, 0);
        doc.ScrollCaretIntoView(TDoc::svTwoLines);
        doc.SetCursorPos(second.End.Paragraph, second.End.Offset, 0, 0);
        doc.ScrollCaretIntoView(TDoc::svCentre);
        const TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(first.End.Paragraph, first.End.Offset, 0, 0);
    }
    LastShown() = TShownRepetition { &doc, repetition };
    RefreshMainWindow();
    doc.Repaint();
}

std::optional<TRepetition> ShownRepetition(const TDoc& doc)
{
    const TShownRepetition& shown = LastShown();
    if (shown.Doc != &doc || !doc.HasSelection() || doc.Selection->Count() != 2)
        return std::nullopt;
    const TTextRange& a = doc.Selection->Item(0);
    const TTextRange& b = doc.Selection->Item(1);
    const TRepetition& r = shown.Repetition;
    const bool same = (SameRange(a, r.First) && SameRange(b, r.Second)) ||
                      (SameRange(a, r.Second) && SameRange(b, r.First));
    if (!same)
        return std::nullopt;
    return r;
}

bool IgnoreShownRepetition(TDoc& doc)
{
    const std::optional<TRepetition> shown = ShownRepetition(doc);
    if (!shown)
        return false;
    auto textOf = [&doc, &shown](const TTextRange& range) {
        return NormalizeQuotes(doc.GetRangeHeadText(range), shown->Language);
    };
    TOverusedWords_LangData& data = GetOverusedLangData(shown->Language & PrimaryLanguageMask);
    data.IgnorePairs.Add(textOf(shown->First) + "," + textOf(shown->Second));
    doc.ClearSelection(0);
    LastShown() = {};
    return true;
}

bool StepToRepetition(TDoc& doc, TSearchDirection direction, TNotFoundMessage message)
{
    const TOverusedWordsOptions& options = GetOptions().OverusedWords;
    const TRepetitionSettings settings { options.MinDistance,
                                         static_cast<uint8_t>(options.Flags & RepetitionFlags) };
    std::optional<TRepetition> found;
    {
        const TPushedFlags acrossNotes(doc, { dfAcrossNotes });
        found = FindRepetition(doc, RepetitionSearchStart(doc, direction), direction, settings);
        if (found)
            ShowRepetition(doc, *found);
    }
    if (!found && message == TNotFoundMessage::Shown)
        ShowInformation(NoRepetitionsMessage);
    return found.has_value();
}

int32_t CountSentenceWords(TDoc& doc, const TTextRange& range)
{
    return doc.CountParagraphText(range.Start.Paragraph, range.Start.Offset, range.End.Offset)
        .Words;
}

std::optional<TOverlongSentence> FindOverlongSentence(TDoc& doc, TSearchDirection direction,
                                                      int32_t minWords)
{
    const bool forward = direction == TSearchDirection::Next;
    const TTextPosition origin = doc.HasSelection() ? doc.Selection->Item(0).Start : doc.Caret;
    const TTextRange atOrigin = doc.SentenceAt(origin);
    TTextPosition position = origin;
    const bool emptySentence = !Before(atOrigin.Start, atOrigin.End);
    const bool fromCaret = !doc.HasSelection() && forward && !Before(atOrigin.Start, doc.Caret);
    if (!emptySentence && !fromCaret)
        position = forward ? atOrigin.End : atOrigin.Start;

    const TTextRange body = doc.GetBodyRange();
    int32_t paragraph = position.Paragraph;
    int32_t offset = position.Offset;
    for (;;) {
        if (forward && offset > ParagraphEnd(doc, paragraph)) {
            if (++paragraph > body.End.Paragraph)
                return std::nullopt;
            offset = 0;
        }
        if (!forward && offset <= 0) {
            if (--paragraph < body.Start.Paragraph)
                return std::nullopt;
            offset = ParagraphEnd(doc, paragraph);
        }
        const TTextRange sentence = doc.SentenceAt(At(paragraph, offset));
        // A sentence counts when some of it lies on the walk's side of the position.
        const bool found =
            Before(sentence.Start, sentence.End) && sentence.Start.Paragraph == paragraph &&
            (forward ? sentence.End.Offset > offset : sentence.Start.Offset < offset);
        if (!found) {
            offset += forward ? 1 : -1;
            continue;
        }
        offset = forward ? sentence.End.Offset : sentence.Start.Offset;
        const int32_t words = CountSentenceWords(doc, sentence);
        if (words >= minWords)
            return TOverlongSentence { sentence, words };
    }
}

void ShowOverlongSentence(TDoc& doc, const TOverlongSentence& sentence)
{
    const TTextRange& range = sentence.Range;
    doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                     range.End.Offset, 0);
    {
        const TPushedFlags quiet(doc, { dfScrollWithoutPaint });
        doc.SetCursorPos(range.End.Paragraph, range.End.Offset, 0, 0);
        doc.ScrollCaretIntoView(TDoc::svTwoLines);
        doc.SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, 0);
        doc.ScrollCaretIntoView(TDoc::svRoomAbove);
        doc.ScrollCaretIntoView(TDoc::svRoomBelow);
        const TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, 0);
    }
    RefreshMainWindow();
    doc.Repaint();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->SetStatusText(
            FillPlaceholder("Words in sentence: %d", "%d", std::to_string(sentence.Words)));
}

bool StepToOverlongSentence(TDoc& doc, TSearchDirection direction, TNotFoundMessage message)
{
    const int32_t minWords = GetOptions().OverusedWords.SentenceSize;
    const std::optional<TOverlongSentence> found = FindOverlongSentence(doc, direction, minWords);
    if (found)
        ShowOverlongSentence(doc, *found);
    else if (message == TNotFoundMessage::Shown)
        ShowInformation(NoOverlongSentencesMessage);
    return found.has_value();
}
