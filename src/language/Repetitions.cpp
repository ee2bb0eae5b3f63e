/*
 * Finds words repeated too soon and overlong sentences in the main text, and shows each one by
 * selecting it. StepToRepetition reads the options and takes a start from RepetitionSearchStart.
 * FindRepetition then moves a TWordWalk, a deque of word steps each prepared once, and hands each
 * candidate word to RepetitionAfterWord, which compares it with the next Distance words and grows
 * a match into a phrase through ExtendRepetition and GrowPhrases. ShowRepetition selects the two
 * ranges and stores them in one static record; ShownRepetition, IgnoreShownRepetition and
 * RepetitionSearchStart read that record. FindOverlongSentence moves by sentence through paragraph
 * offsets, and ShowOverlongSentence selects the sentence it finds.
 */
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
#include <deque>
#include <string>
#include <vector>

namespace {

// Text marked as not to be proofed takes no part.
constexpr int32_t NoProofing = 1024;
// LangDataOf and IgnoreShownRepetition look up language data by only the low ten bits of a
// language value, so values that differ only above those bits share one data set.
constexpr int32_t PrimaryLanguageMask = 0x3FF;

// A word prepared for comparing: its range without apostrophes at either end, its text
// with plain quotes, and its language.
struct TPreparedWord
{
    // Starts after any leading apostrophes and is as long as the trimmed text, so it can be
    // shorter than the span it came from.
    TTextRange Range;
    std::string Text;
    // Read at the span's second character (Offset + 1), not its first.
    int32_t Language { 0 };
};

// The repetition last shown, valid while its document still selects the two occurrences.
struct TShownRepetition
{
    // Compared only by address with the document asked about, so a record from another document
    // never counts as shown.
    const TDoc* Doc { nullptr };
    TRepetition Repetition;
};
// One record shared by every document: ShowRepetition writes it, IgnoreShownRepetition clears it,
// and ShownRepetition reads it.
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

// False when the span starts at or past the paragraph's end or on a separator, so such spans are
// never taken as words.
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
    // A span of length 0 or less, or one starting on a separator, gives no word before any text is
    // read.
    if (span.Length <= 0 || !StartsWithWordCharacter(doc, span))
        return std::nullopt;
    const int32_t language = doc.GetLanguageAt(span.Start.Paragraph, span.Start.Offset + 1);
    if (language == NoProofing)
        return std::nullopt;
    // Quotes are normalized before trimming so that only plain apostrophes need stripping below.
    std::string text = NormalizeQuotes(doc.GetSpanText(span), language);
    int32_t start = span.Start.Offset;
    // Example: span text "'tis'" gives first 1 and last 3, so the text becomes "tis", the start
    // moves on by 1 and the range ends 3 characters later; a span of only apostrophes gives npos
    // and no word.
    const size_t first = text.find_first_not_of('\'');
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of('\'');
    start += static_cast<int32_t>(first);
    // last cannot be npos here, because first found a character that is not an apostrophe.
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
    // Each byte is tested on its own; any character outside this set, such as a comma, stops a
    // phrase from growing across it.
    return c == ' ' || c == '-' || IsQuotationMark(c);
}

bool IsGlueBetween(TDoc& doc, int32_t paragraph, int32_t from, int32_t to)
{
    // An empty gap (from equal to to) counts as glue, because all_of over no characters is true.
    const std::string gap = doc.GetSpanText(TTextSpan { At(paragraph, from), to - from });
    return std::ranges::all_of(gap, [](char c) { return IsPhraseGlue(static_cast<uint8_t>(c)); });
}

// The word just before a phrase that starts at the position, in its paragraph, with only
// glue between them.
std::optional<TPreparedWord> PhraseWordBefore(TDoc& doc, const TTextPosition& phraseStart)
{
    const int32_t paragraph = phraseStart.Paragraph;
    int32_t offset = phraseStart.Offset;
    // The paragraph's text before the phrase, so the glue can be skipped backwards by index.
    const std::string head = doc.GetSpanText(TTextSpan { At(paragraph, 0), offset });
    while (offset > 0 && IsPhraseGlue(static_cast<uint8_t>(head[offset - 1])))
        --offset;
    // Only glue lies between the paragraph's start and the phrase, so there is no word to add.
    if (offset == 0)
        return std::nullopt;
    std::optional<TPreparedWord> word = WordAtPosition(doc, At(paragraph, offset - 1));
    // The word must stay in the paragraph and end no later than where the glue began, and its gap
    // to the phrase must be pure glue. In "red, red" the gap ", " holds a comma, so the second
    // "red" does not grow back to the first.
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
    // Clamped at 0 so that a phrase ending at or past the paragraph's end asks for an empty tail.
    const std::string tail =
        doc.GetSpanText(TTextSpan { phraseEnd, std::max(0, length - phraseEnd.Offset) });
    size_t skipped = 0;
    while (skipped < tail.size() && IsPhraseGlue(static_cast<uint8_t>(tail[skipped])))
        ++skipped;
    const int32_t offset = phraseEnd.Offset + static_cast<int32_t>(skipped);
    // Only glue remains up to the paragraph's end.
    if (offset >= length)
        return std::nullopt;
    std::optional<TPreparedWord> word = WordAtPosition(doc, At(paragraph, offset));
    // Mirrors the check in PhraseWordBefore: the word must start at or after the phrase's end,
    // with only glue before it.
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
    // Uses only the offset difference, so both positions must lie in one paragraph; the PhraseWord
    // functions ensure this by rejecting words of other paragraphs.
    return doc.GetSpanText(TTextSpan { from, to.Offset - from.Offset });
}

// A step whose words may join the phrases but must not end them: a number, or a pair the
// user does not want reported.
bool IsWeakStep(const TPreparedWord& a, const TPreparedWord& b, const TOverusedWords_LangData& data)
{
    // Only the first word is tested for digits; the ignore pair is checked in both orders.
    return IsAllDigits(a.Text) || IsIgnoredPair(a.Text, b.Text, data);
}

// Grows both phrases word by word in one direction while the neighbouring words repeat
// each other; weak steps at the end of the growth are given back.
void GrowPhrases(TDoc& doc, TPhrase& a, TPhrase& b, TSearchDirection direction,
                 const TOverusedWords_LangData& data, uint8_t flags)
{
    const bool forward = direction == TSearchDirection::Next;
    // The last state that ended on a strong step; the phrases are reset to it when growth stops.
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
        // Going forwards, the first phrase may not reach the second's start; going back, the
        // second may not reach back to the first's end.
        if (sameParagraph && forward && wordA->Range.End.Offset >= b.Range.Start.Offset)
            break;
        if (sameParagraph && !forward && a.Range.End.Offset >= wordB->Range.Start.Offset)
            break;
        // Compares the texts again through the language data, not through the walk's precomputed
        // keys.
        if (!IsRepetitionOf(wordA->Text, wordB->Text, data, flags))
            break;
        const bool weak = IsWeakStep(*wordA, *wordB, data);
        // The same step extends both phrases, taking the gap text between each phrase and its new
        // word from the document.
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
        // Example: "the 3 cats" against "the 3 dogs" from "the": the step "3"/"3" is weak and
        // grows the phrases without being kept; "cats"/"dogs" then stops growth, and both phrases
        // go back to "the".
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
    // Grows backwards first, then forwards from the widened phrases.
    GrowPhrases(doc, a, b, TSearchDirection::Previous, data, flags);
    GrowPhrases(doc, a, b, TSearchDirection::Next, data, flags);
    // Every kept step adds at least one word's characters, so a change in length shows growth;
    // weak steps that were given back leave the length unchanged.
    return a.Text.size() != first.size();
}

// A word of the walk with what every comparison of it needs, found once: its key for
// equality and, when homophones count, the sound groups that hold it.
struct TWalkWord
{
    TPreparedWord Word;
    // Words with equal keys always count as repeats.
    std::string Key;
    // Empty unless homophones are reported; an empty list shares no group with any other.
    std::vector<int32_t> SoundGroups;
    std::vector<int32_t> UserSoundGroups;
    // When inflected forms count.
    std::optional<TWordRelationFacts> Relations;
};

bool ShareAGroup(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    // True when any group number of a also appears in b.
    return std::ranges::any_of(
        a, [&b](int32_t group) { return std::ranges::find(b, group) != b.end(); });
}

// IsRepetitionOf for two words of the walk.
bool Repeats(const TWalkWord& w1, const TWalkWord& w2, const TOverusedWords_LangData& data,
             uint8_t flags)
{
    // Matches IsRepetitionOf's three tests in order, using values StepAt computed once for each
    // word.
    if (w1.Key == w2.Key)
        return true;
    // Relations is set only when inflected forms are reported, so this test has the
    // owReportInflected option built in.
    if (w1.Relations && w2.Relations && AreWordsRelated(*w1.Relations, *w2.Relations))
        return true;
    return (flags & TOverusedWordsOptions::owReportHomophones) != 0 &&
           (ShareAGroup(w1.SoundGroups, w2.SoundGroups) ||
            ShareAGroup(w1.UserSoundGroups, w2.UserSoundGroups));
}

// The words of a stretch of the main text, one step of word-wise movement each (a step
// may find no word), found and prepared once however often they are compared.
class TWordWalk
{
public:
    struct TStep
    {
        // Where the word-wise movement stopped; Word is empty when nothing there could be
        // prepared.
        TTextPosition Position;
        std::optional<TWalkWord> Word;
    };

    TWordWalk(TDoc& doc, const TTextPosition& start, const TTextRange& body, uint8_t flags)
        : m_doc(doc), m_body(body), m_flags(flags)
    {
        // A walk always holds at least its start step until the caller drops it.
        m_steps.push_back(StepAt(start));
    }

    const TStep& operator[](size_t index) const { return m_steps[index]; }
    size_t Size() const { return m_steps.size(); }

    // Adds the step after the last; false at the end of the main text.
    bool GrowForwards()
    {
        const TTextPosition& last = m_steps.back().Position;
        const TTextPosition next = m_doc.WordRight(last);
        // Stops when WordRight does not move on, or when the new position reaches the body's end.
        if (!Before(last, next) || !Before(next, m_body.End))
            return false;
        m_steps.push_back(StepAt(next));
        return true;
    }
    // Adds the step before the first; false at the start of the main text.
    bool GrowBackwards()
    {
        const TTextPosition& first = m_steps.front().Position;
        const TTextPosition previous = m_doc.WordLeft(first);
        // A previous position equal to the body's start is still accepted; only one before it ends
        // the walk.
        if (!Before(previous, first) || Before(previous, m_body.Start))
            return false;
        m_steps.push_front(StepAt(previous));
        return true;
    }
    // Dropping renumbers the steps, and callers always examine index 0 afterwards.
    void DropFirst() { m_steps.pop_front(); }
    void DropLast() { m_steps.pop_back(); }

private:
    TStep StepAt(const TTextPosition& position)
    {
        std::optional<TPreparedWord> word = WordAtPosition(m_doc, position);
        if (!word)
            return TStep { position, std::nullopt };
        const TOverusedWords_LangData& data = LangDataOf(*word);
        // Each step's key, sound groups and relations are computed here once, and again only if
        // the step is dropped and rebuilt.
        std::string key = data.InflectedIndex.CompareKey(word->Text);
        TWalkWord walkWord { std::move(*word), std::move(key), {}, {}, std::nullopt };
        if ((m_flags & TOverusedWordsOptions::owReportHomophones) != 0) {
            walkWord.SoundGroups = GroupsOf(walkWord.Word.Text, data.HomophoneIndex);
            walkWord.UserSoundGroups = GroupsOf(walkWord.Word.Text, data.UserHomophoneIndex);
        }
        if ((m_flags & TOverusedWordsOptions::owReportInflected) != 0)
            walkWord.Relations = WordRelationFacts(walkWord.Word.Text, walkWord.Word.Language);
        return TStep { position, std::move(walkWord) };
    }

    TDoc& m_doc;
    TTextRange m_body;
    uint8_t m_flags;
    std::deque<TStep> m_steps;
};

// Compares the word of the walk's step with the words after it; the repetition when one
// of them repeats it.
std::optional<TRepetition> RepetitionAfterWord(TDoc& doc, TWordWalk& walk, size_t index,
                                               const TRepetitionSettings& settings)
{
    // The caller ensures the step holds a word (IsCandidate).
    const TWalkWord& first = *walk[index].Word;
    const TPreparedWord& word = first.Word;
    const TOverusedWords_LangData& data = LangDataOf(word);
    size_t next = index + 1;
    // Only words after the first one's start count toward Distance; steps without a word are
    // skipped for free, and numbers count. The walk grows lazily as comparisons need more steps.
    for (int32_t compared = 0; compared < settings.Distance; ++next) {
        if (next == walk.Size() && !walk.GrowForwards())
            return std::nullopt;
        const std::optional<TWalkWord>& second = walk[next].Word;
        // A step whose word starts at or before the first word, such as one landing in that same
        // word, is neither compared nor counted.
        if (!second || !Before(word.Range.Start, second->Word.Range.Start))
            continue;
        ++compared;
        const TPreparedWord& other = second->Word;
        if (!Repeats(first, *second, data, settings.Flags) ||
            IsIgnoredPair(word.Text, other.Text, data))
            continue;
        TPhrase a { word.Range, word.Text };
        TPhrase b { other.Range, other.Text };
        // A pair that grew is tested again as a phrase against the ignore pairs; a pair that did
        // not grow was already tested as single words above.
        if (ExtendRepetition(doc, a, b, data, settings.Flags) &&
            IsIgnoredPair(a.Text, b.Text, data))
            continue;
        // The language recorded is the first occurrence's.
        return TRepetition { a.Range, b.Range, word.Language };
    }
    return std::nullopt;
}

// Whether the walk's steps but the last hold the words the first step is compared with.
bool LastStepUnneeded(const TWordWalk& walk, int32_t distance)
{
    int32_t words = 0;
    // Counts words in the steps strictly between the first and the last. Example with distance 2:
    // steps w0 to w3 hold w1 and w2 in between, so w3 is dropped; w0 to w2 hold only w1, so w2
    // stays.
    for (size_t i = 1; i + 1 < walk.Size(); ++i)
        words += walk[i].Word ? 1 : 0;
    return words >= distance;
}

bool IsCandidate(const std::optional<TWalkWord>& word)
{
    // Numbers never start a repetition, though they can be the second occurrence.
    return word && !IsAllDigits(word->Word.Text);
}

// The word at the caret, when the caret stands in or at the end of one.
std::optional<TTextSpan> WordAroundCaret(TDoc& doc)
{
    const TTextSpan span = doc.WordAt(doc.Caret);
    // A span from another paragraph or one starting on a separator means the caret is in no word.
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
    // Skipped when there is no main form.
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
    // Going forwards from the body's end or beyond finds nothing; going back from there still
    // walks.
    if (!Before(from, body.End) && direction == TSearchDirection::Next)
        return std::nullopt;
    TWordWalk walk(doc, from, body, settings.Flags);
    if (direction == TSearchDirection::Next) {
        do {
            const std::optional<TWalkWord>& word = walk[0].Word;
            // A word that starts before from, such as the one from stands inside, is passed over.
            if (IsCandidate(word) && !Before(word->Word.Range.Start, from))
                if (auto found = RepetitionAfterWord(doc, walk, 0, settings))
                    return found;
            // A second step is made before the first is dropped, so the walk is never empty while
            // words remain.
            if (walk.Size() == 1 && !walk.GrowForwards())
                return std::nullopt;
            // Steps already grown for comparisons stay, so each word is prepared once as the walk
            // moves on.
            walk.DropFirst();
        } while (walk.Size() > 0);
        return std::nullopt;
    }
    // Each pass prepends one earlier step; the first repetition found is the one whose first word
    // lies nearest before from.
    while (walk.GrowBackwards()) {
        const std::optional<TWalkWord>& word = walk[0].Word;
        // Strictly before from, so a shown repetition whose first word starts at from is not found
        // again.
        if (IsCandidate(word) && Before(word->Word.Range.Start, from))
            if (auto found = RepetitionAfterWord(doc, walk, 0, settings))
                return found;
        // Trims the tail to the steps the new first word can be compared with, which keeps the
        // deque about Distance words long.
        while (walk.Size() > 1 && LastStepUnneeded(walk, settings.Distance))
            walk.DropLast();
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
    // At the word's start the search begins at the caret, so that word can be a first occurrence;
    // otherwise it begins after the word. Example: a word at offset 10 of length 5 with the caret
    // at 12 gives offset 15.
    if (word->Start.Offset == doc.Caret.Offset)
        return doc.Caret;
    return At(word->Start.Paragraph, word->Start.Offset + word->Length);
}

void ShowRepetition(TDoc& doc, const TRepetition& repetition)
{
    const TTextRange& first = repetition.First;
    const TTextRange& second = repetition.Second;
    // The first range is set and saved, then the second is added, which gives the two-range
    // selection that ShownRepetition checks for.
    doc.SetSelection(first.Start.Paragraph, first.Start.Offset, first.End.Paragraph,
                     first.End.Offset, TDoc::ssNoFormatRefresh);
    doc.SaveSelection();
    doc.SetSelection(second.Start.Paragraph, second.Start.Offset, second.End.Paragraph,
                     second.End.Offset, TDoc::ssAddRange);
    {
        const TPushedFlags quiet(doc, { dfScrollWithoutPaint });
        // The caret visits the first end and then the second so that both scroll into view, the
        // second centred; it is then put back at the first end without scrolling. The pushed flags
        // last only for this block.
        doc.SetCursorPos(first.End.Paragraph, first.End.Offset, 0, 0);
        doc.ScrollCaretIntoView(TDoc::svTwoLines);
        doc.SetCursorPos(second.End.Paragraph, second.End.Offset, 0, 0);
        doc.ScrollCaretIntoView(TDoc::svCentre);
        const TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(first.End.Paragraph, first.End.Offset, 0, 0);
    }
    // Recorded after the selection is set, so ShownRepetition finds the two ranges it expects.
    LastShown() = TShownRepetition { &doc, repetition };
    RefreshMainWindow();
    doc.Repaint();
}

std::optional<TRepetition> ShownRepetition(const TDoc& doc)
{
    const TShownRepetition& shown = LastShown();
    // Another document, no selection, or any number of ranges other than two means nothing is
    // shown.
    if (shown.Doc != &doc || !doc.HasSelection() || doc.Selection->Count() != 2)
        return std::nullopt;
    const TTextRange& a = doc.Selection->Item(0);
    const TTextRange& b = doc.Selection->Item(1);
    const TRepetition& r = shown.Repetition;
    // Either order of the two ranges is accepted.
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
    // Stored as "First,Second"; IsIgnoredPair checks both orders, so the reversed pair is ignored
    // too.
    data.IgnorePairs.Add(textOf(shown->First) + "," + textOf(shown->Second));
    doc.ClearSelection(0);
    // Clearing the record too keeps a later two-range selection of the same text from counting as
    // shown.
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
        // The search start, the search and the showing all run with notes included; the message
        // waits until the flag is released.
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
    // Only the start paragraph is counted, from start to end offset, so the range must lie within
    // one paragraph.
    return doc.CountParagraphText(range.Start.Paragraph, range.Start.Offset, range.End.Offset)
        .Words;
}

std::optional<TOverlongSentence> FindOverlongSentence(TDoc& doc, TSearchDirection direction,
                                                      int32_t minWords)
{
    const bool forward = direction == TSearchDirection::Next;
    // The selection's first range start when there is one, else the caret.
    const TTextPosition origin = doc.HasSelection() ? doc.Selection->Item(0).Start : doc.Caret;
    const TTextRange atOrigin = doc.SentenceAt(origin);
    TTextPosition position = origin;
    const bool emptySentence = !Before(atOrigin.Start, atOrigin.End);
    // Going forwards from a caret at or before its sentence's start, that sentence itself can be
    // found. In every other case with a non-empty sentence, the walk starts past the origin's
    // sentence, at its end going forwards and its start going backwards.
    const bool fromCaret = !doc.HasSelection() && forward && !Before(atOrigin.Start, doc.Caret);
    if (!emptySentence && !fromCaret)
        position = forward ? atOrigin.End : atOrigin.Start;

    const TTextRange body = doc.GetBodyRange();
    int32_t paragraph = position.Paragraph;
    int32_t offset = position.Offset;
    for (;;) {
        // Only an offset past the paragraph's length moves on to the next paragraph at offset 0;
        // beyond the body's last paragraph nothing is found.
        if (forward && offset > ParagraphEnd(doc, paragraph)) {
            if (++paragraph > body.End.Paragraph)
                return std::nullopt;
            offset = 0;
        }
        // At offset 0 going backwards, the walk moves to the previous paragraph's end.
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
        // Jumps to the far end of the sentence just looked at, so the next pass does not count it
        // again.
        offset = forward ? sentence.End.Offset : sentence.Start.Offset;
        const int32_t words = CountSentenceWords(doc, sentence);
        // A sentence of exactly minWords words counts as overlong.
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
        // Scrolls the end into view and then the start with room above and below, and leaves the
        // caret at the start without scrolling again.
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
    // SentenceSize is the least word count that counts as overlong.
    const int32_t minWords = GetOptions().OverusedWords.SentenceSize;
    const std::optional<TOverlongSentence> found = FindOverlongSentence(doc, direction, minWords);
    if (found)
        ShowOverlongSentence(doc, *found);
    else if (message == TNotFoundMessage::Shown)
        ShowInformation(NoOverlongSentencesMessage);
    return found.has_value();
}
