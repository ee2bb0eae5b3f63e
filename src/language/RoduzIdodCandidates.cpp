/*
 * Builds the word-completion list shown while typing. RoduzIdodOnChar checks the options and the
 * caret, then a TCandidatePass finds the longest run of words before the caret that begins entries
 * of the spellchecker's typed-words list. It ranks those entries by statistics counts in the same
 * context, by words met in nearby paragraphs and by number agreement, then drops weak, short and
 * repeated ones. For English, the other variant's list is ranked the same way and merged in; for
 * French and Italian, a second pass treats apostrophes as word ends. The result goes into the
 * manager's candidate list together with the prefix position and the spellchecker used.
 */
#include "language/RoduzIdodCandidates.h"

#include "foundation/CharClasses.h"
#include "foundation/Options.h"
#include "language/LanguageCollation.h"
#include "language/LiveSpelling.h"
#include "language/OverusedLangData.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordCheck.h"
#include "language/WordForms.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "platform/Locale.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int32_t French = 12;
constexpr int32_t Italian = 16;
constexpr int32_t English = 9;
constexpr int32_t EnglishUs = 1033;
constexpr int32_t EnglishUk = 2057;
// How many candidates are kept: FrenchCandidates for French, OtherCandidates for every other
// language.
constexpr int32_t FrenchCandidates = 10;
constexpr int32_t OtherCandidates = 6;
// Weights of the context counts and of the words met nearby.
constexpr int32_t TwoWordContextWeight = 60;
// A two-word context count weighs three times as much as a one-word one: 60 against 20.
constexpr int32_t OneWordContextWeight = 20;
// A candidate found as a single word nearby gains 3; one found as a longer run of words gains 1.
constexpr int32_t NearbyWordScore = 3;
constexpr int32_t NearbyExtensionScore = 1;
// The neighbourhood scan gives up after this long: typing must not wait for it.
constexpr int64_t NeighbourhoodScanMs = 50;
// The longest run of words the scan compares with a collocation.
constexpr size_t LongestScannedCollocation = 62;
// How many leading characters of the candidates a paragraph must hold to be read whole.
constexpr size_t ScanHeadLength = 3;

bool IsApostrophe(uint8_t code)
{
    // Linear search through the ApostropheCodes table.
    return std::find(ApostropheCodes.begin(), ApostropheCodes.end(), code) != ApostropheCodes.end();
}

bool IsQuoteCode(uint8_t code)
{
    return code == '"' || IsQuotationMark(code);
}

bool CandidateHasSpace(std::string_view text)
{
    return text.find(' ') != std::string_view::npos;
}

bool StartsWithExactly(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool StartsWithIgnoringCase(const TLocaleCollator& collator, std::string_view text,
                            std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           collator.CompareIgnoreCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The caret's paragraph as the completion reads it: its codes, which of them end a word,
// and where the prefix being completed starts.
class TTypedText
{
public:
    // Copies the paragraph's codes and collects the positions of symbol-font and Unicode
    // characters, so later checks do not go back to the document.
    TTypedText(TDoc& doc, int32_t paragraph)
    {
        TPar& par = *doc.Par(paragraph);
        m_text.assign(reinterpret_cast<const char*>(par.Codes.Data()),
                      static_cast<size_t>(par.Length()));
        for (const int32_t position : ParagraphSymbolPositions(par))
            m_symbols.insert(position);
    }

    const std::string& Text() const { return m_text; }
    int32_t Length() const { return static_cast<int32_t>(m_text.size()); }
    uint8_t Code(int32_t i) const { return static_cast<uint8_t>(m_text[static_cast<size_t>(i)]); }

    // Symbol-font and Unicode characters end words like separators.
    bool IsSeparator(int32_t i) const
    {
        // Positions outside the paragraph count as separators, so walks stop at its ends; for
        // example IsSeparator(-1) is true.
        if (i < 0 || i >= Length())
            return true;
        const uint8_t code = Code(i);
        return IsWordSeparator(code) || (ApostrophesSeparate && IsApostrophe(code)) ||
               m_symbols.contains(i);
    }
    bool IsWordChar(int32_t i) const { return !IsSeparator(i); }
    // What the prefix skips at its start and after a dropped word.
    bool IsGap(int32_t i) const { return IsSeparator(i) || IsQuoteCode(Code(i)); }

    bool ApostrophesSeparate { false };

private:
    std::string m_text;
    std::unordered_set<int32_t> m_symbols;
};

// The word that ends where the text ends, with the separators after it: "saw " of "I saw ".
std::string_view LastWordWithGap(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && IsWordSeparator(static_cast<uint8_t>(text[end - 1])))
        --end;
    size_t start = end;
    while (start > 0 && !IsWordSeparator(static_cast<uint8_t>(text[start - 1])))
        --start;
    return end == 0 ? std::string_view() : text.substr(start);
}

// Everything one pass needs to know about the typing.
struct TPassInput
{
    TDoc* Doc { nullptr };
    TTypedText* Text { nullptr };
    // Paragraph and Caret are an index into the document and an offset into that paragraph.
    int32_t Paragraph { 0 };
    int32_t Caret { 0 };
    int32_t Language { 0 };
    int32_t MaxCandidates { OtherCandidates };
};

struct TPrefix
{
    int32_t Start { 0 };
    std::string Text;
    // SentenceStart says the prefix begins a sentence; AfterDot says the byte just before it is
    // '.'.
    bool SentenceStart { false };
    bool AfterDot { false };
};

class TCandidatePass
{
public:
    // The pass holds references, so input and checker must outlive it. The collator follows the
    // checker's language, not the document's.
    TCandidatePass(const TPassInput& input, TSpellchecker& checker)
        : m_in(input), m_checker(checker), m_collator(LanguageCollator(checker.Language))
    {}

    // The longest run of words before the caret that begins some entries, and those entries.
    TPrefix FindPrefix(TRoduzIdodCandidates& candidates) const;
    // Steps after the look-up: filters, number agreement, ranking, the cut.
    void Rank(const TPrefix& prefix, TRoduzIdodCandidates& candidates) const;
    void KeepBest(TRoduzIdodCandidates& candidates) const
    {
        // Truncates the list to MaxCandidates and keeps the current order.
        if (static_cast<int32_t>(candidates.size()) > m_in.MaxCandidates)
            candidates.resize(static_cast<size_t>(m_in.MaxCandidates));
    }

private:
    void FilterCollocations(const TPrefix& prefix, TRoduzIdodCandidates& candidates) const;
    void AgreeInNumber(const TPrefix& prefix, TRoduzIdodCandidates& candidates) const;
    void ScoreByContext(const TPrefix& prefix, TRoduzIdodCandidates& candidates) const;
    void ScoreByNeighbourhood(const TPrefix& prefix, TRoduzIdodCandidates& candidates) const;
    // The candidates in lower case, for the scan to find by hash.
    struct TTargets
    {
        std::vector<std::string> Texts;
        std::unordered_map<std::string_view, int32_t> Index;
        std::string Lead; // the prefix in lower case
        size_t Longest { 0 };
        // Each byte as the scan reads it: quotes made plain, letters lowered.
        std::array<char, 256> Fold {};
        // Which folded bytes belong to words (hyphens do).
        std::array<bool, 256> WordCode {};
        // What every candidate begins with (a few characters), and the bytes that fold to
        // its first one: a paragraph without it holds no candidate and is not read whole.
        std::string Head;
        std::vector<char> HeadStarts;
    };
    TTargets MakeTargets(const TPrefix& prefix, const TRoduzIdodCandidates& candidates) const;
    void ScanParagraph(const std::string& lowered, int32_t skipEnd, const TTargets& targets,
                       TRoduzIdodCandidates& candidates) const;
    void DropRepeatedFirstWords(const TPrefix& prefix, TRoduzIdodCandidates& candidates) const;
    bool IsKnown(std::string_view word) const
    {
        return m_checker.CheckWord(word, nullptr, m_in.Language) == TSpellchecker::crCorrect;
    }
    std::string Lowered(std::string_view text) const { return LowerCaseOf(m_collator, text); }

    const TPassInput& m_in;
    TSpellchecker& m_checker;
    const TLocaleCollator& m_collator;
};

TPrefix TCandidatePass::FindPrefix(TRoduzIdodCandidates& candidates) const
{
    const TTypedText& text = *m_in.Text;
    // Only the last RoduzIdodMaxPrefix bytes before the caret are looked at.
    int32_t start = std::max(0, m_in.Caret - RoduzIdodMaxPrefix);
    // A word cut by the window is no part of the prefix.
    if (start > 0 && text.IsWordChar(start - 1) && text.IsWordChar(start))
        while (start < m_in.Caret && text.IsWordChar(start))
            ++start;
    // Advances over separators and quotes, never past the caret.
    const auto skipGaps = [&](int32_t i) {
        while (i < m_in.Caret && text.IsGap(i))
            ++i;
        return i;
    };
    start = skipGaps(start);
    while (start < m_in.Caret) {
        const std::string prefix = NormalizeQuotes(
            std::string_view(text.Text())
                .substr(static_cast<size_t>(start), static_cast<size_t>(m_in.Caret - start)),
            m_in.Language);
        // Each try replaces the candidates; the loop ends on the first non-empty result.
        candidates = LookupRoduzIdodCandidates(m_checker.RoduzIdodWords, prefix, m_collator);
        if (!candidates.empty())
            break;
        while (start < m_in.Caret && !text.IsGap(start))
            ++start;
        start = skipGaps(start);
    }
    TPrefix prefix;
    prefix.Start = start;
    // No run matched: start has reached the caret and Text stays empty.
    if (candidates.empty())
        return prefix;
    prefix.Text = NormalizeQuotes(
        std::string_view(text.Text())
            .substr(static_cast<size_t>(start), static_cast<size_t>(m_in.Caret - start)),
        m_in.Language);
    // The dot check is done on the raw byte before the prefix, so a prefix right after "." can be
    // refused.
    prefix.SentenceStart = m_in.Doc->IsSentenceStart({ m_in.Paragraph, start, 0, 0 });
    prefix.AfterDot = start > 0 && text.Code(start - 1) == '.';
    return prefix;
}

void TCandidatePass::Rank(const TPrefix& prefix, TRoduzIdodCandidates& candidates) const
{
    // The order matters. Filtering and number agreement change texts before scoring; sorting needs
    // the scores; grouping reorders the sorted list; the drops and the cut come last.
    FilterCollocations(prefix, candidates);
    AgreeInNumber(prefix, candidates);
    if (candidates.size() > 1) {
        ScoreByContext(prefix, candidates);
        ScoreByNeighbourhood(prefix, candidates);
        SortRoduzIdodCandidates(candidates);
        GroupInflectedRoduzIdodCandidates(candidates, &m_checker, m_in.Language);
    } else if (candidates.size() == 1) {
        // A lone candidate is ranked by its use, as an uncontested one would be.
        candidates.front().Score = candidates.front().Count + 1;
    }
    // Candidates that add fewer than SuggestionAddedLength bytes to the prefix go, along with much
    // weaker ones just below them.
    DropShortRoduzIdodCandidates(candidates, prefix.Text.size(),
                                 GetOptions().Edit.SuggestionAddedLength);
    DropRepeatedFirstWords(prefix, candidates);
    KeepBest(candidates);
}

// A collocation gives way where the statistics say that the prefix usually goes on
// differently.
void TCandidatePass::FilterCollocations(const TPrefix& prefix,
                                        TRoduzIdodCandidates& candidates) const
{
    // Statistics entries that begin with the prefix; with none, every collocation stays.
    const TLangStringList& statistics = m_checker.RoduzIdodStatistics;
    const TLangStringList::TRun run = RoduzIdodPrefixRun(statistics, prefix.Text);
    if (run.Empty())
        return;
    std::erase_if(candidates, [&](const TRoduzIdodCandidate& candidate) {
        // Single words and candidates not longer than the prefix are never filtered here.
        if (candidate.Text.size() <= prefix.Text.size() || !CandidateHasSpace(candidate.Text))
            return false;
        // A capitalised candidate whose beginning the user typed exactly, as in a name, is kept,
        // unless the capital may only come from a sentence start.
        if (HasUpperCaseLetter(m_collator, candidate.Text) &&
            StartsWithExactly(candidate.Text, prefix.Text) && !prefix.SentenceStart)
            return false;
        // The candidate goes when a longer entry continues differently and is counted more often.
        // For prefix "in the", "in the end" with count 2 gives way to "in the morning" with count
        // 5.
        for (int32_t i = run.First; i < run.End; ++i) {
            const std::string& entry = statistics[i];
            if (entry.size() > prefix.Text.size() &&
                !StartsWithIgnoringCase(m_collator, entry, candidate.Text) &&
                statistics.Object(i) > candidate.Count)
                return true;
        }
        return false;
    });
}

// "these word" asks for "words", "a words" for "word".
void TCandidatePass::AgreeInNumber(const TPrefix& prefix, TRoduzIdodCandidates& candidates) const
{
    // A prefix at the paragraph's start has no word before it to agree with.
    if (prefix.Start == 0 || candidates.empty())
        return;
    const std::string_view before =
        std::string_view(m_in.Text->Text()).substr(0, static_cast<size_t>(prefix.Start));
    // For "all of these wo|", last is "these" and earlier is "of", so "of these" is also tried
    // against the determiner lists.
    const std::string_view lastWithGap = LastWordWithGap(before);
    const std::string_view earlierWithGap =
        LastWordWithGap(before.substr(0, before.size() - lastWithGap.size()));
    const auto trimmed = [](std::string_view word) {
        while (!word.empty() && IsWordSeparator(static_cast<uint8_t>(word.back())))
            word.remove_suffix(1);
        return word;
    };
    const std::string last = Lowered(trimmed(lastWithGap));
    const std::string earlier = Lowered(trimmed(earlierWithGap));
    const std::string both = earlier.empty() ? std::string() : earlier + " " + last;
    const auto isIn = [](const TLangStringList& list, const std::string& word) {
        return !word.empty() && list.IndexOf(word) >= 0;
    };
    const auto anyIn = [&](const TLangStringList& list) {
        return isIn(list, last) || isIn(list, earlier) || isIn(list, both);
    };
    const bool singular = anyIn(m_checker.SingularDeterminers);
    // Singular determiners take precedence; plural is looked at only when no singular one matched.
    const bool plural = !singular && anyIn(m_checker.PluralDeterminers);
    if (!singular && !plural)
        return;
    const auto present = [&](const std::string& text) {
        return std::any_of(candidates.begin(), candidates.end(),
                           [&](const TRoduzIdodCandidate& each) { return each.Text == text; });
    };
    const bool english = PrimaryLanguage(m_in.Language) == English;
    // Walks backwards, so an insertion after i or an erasure at i leaves the unvisited candidates
    // in place.
    for (size_t i = candidates.size(); i-- > 0;) {
        const std::string& text = candidates[i].Text;
        const bool endsInS = !text.empty() && (text.back() == 's' || text.back() == 'S');
        if (plural && !endsInS) {
            // An all-capitals word takes "S": "WORD" becomes "WORDS".
            const std::string form = text + (IsAllUpperCase(m_collator, text) ? "S" : "s");
            // The spellchecker decides whether adding s makes a real word; "mouse" becomes
            // "mouses" only if that is accepted.
            if (!IsKnown(form))
                continue;
            // English keeps the singular and adds the plural just after it, with score 0 and the
            // singular's count. Other languages replace the singular, or drop it when the plural
            // is already listed.
            if (english) {
                if (!present(form))
                    candidates.insert(
                        candidates.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        TRoduzIdodCandidate { form, candidates[i].Index, 0, candidates[i].Count });
            } else if (present(form)) {
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                candidates[i].Text = form;
            }
        } else if (singular && endsInS) {
            // Removes the final s: "words" becomes "word", if the spellchecker knows it.
            const std::string form = text.substr(0, text.size() - 1);
            if (!IsKnown(form))
                continue;
            if (present(form))
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            else
                candidates[i].Text = form;
        }
    }
}

// What was typed before in the same words' company counts most.
void TCandidatePass::ScoreByContext(const TPrefix& prefix, TRoduzIdodCandidates& candidates) const
{
    // Quotes are normalised here as in the prefix, so contexts match how statistics entries are
    // written.
    const std::string before = NormalizeQuotes(
        std::string_view(m_in.Text->Text()).substr(0, static_cast<size_t>(prefix.Start)),
        m_in.Language);
    const std::string_view context1 = LastWordWithGap(before);
    const std::string_view rest =
        std::string_view(before).substr(0, before.size() - context1.size());
    const std::string_view earlier = LastWordWithGap(rest);
    // With one word before the prefix both contexts are that word.
    const std::string context2 = std::string(earlier) + std::string(context1);
    // Maps lower-cased texts to candidate indexes. Several candidates can lower to the same text,
    // and each of them gets the count.
    std::unordered_map<std::string, std::vector<size_t>> byText;
    for (size_t i = 0; i < candidates.size(); ++i) {
        candidates[i].Score = 0;
        byText[Lowered(candidates[i].Text)].push_back(i);
    }
    // Only the entries that begin with the context and the prefix can count: each adds its
    // count to the candidate it ends with.
    const TLangStringList& statistics = m_checker.RoduzIdodStatistics;
    const auto addCounts = [&](const std::string& context, int32_t weight) {
        // Entries beginning with context and prefix, e.g. "saw the " + "ca" finds "saw the cat".
        // Removing the context then leaves "cat" to look up.
        const TLangStringList::TRun run = RoduzIdodPrefixRun(statistics, context + prefix.Text);
        for (int32_t e = run.First; e < run.End; ++e) {
            const auto found =
                byText.find(Lowered(std::string_view(statistics[e]).substr(context.size())));
            if (found == byText.end())
                continue;
            for (const size_t i : found->second)
                candidates[i].Score += weight * statistics.Object(e);
        }
    };
    if (!context2.empty())
        addCounts(context2, TwoWordContextWeight);
    // Counted only when it differs from the two-word context. With one word before the prefix both
    // are equal, and its counts would be added twice.
    if (!context1.empty() && context1.size() < context2.size())
        addCounts(std::string(context1), OneWordContextWeight);
    const bool anyContext =
        std::any_of(candidates.begin(), candidates.end(),
                    [](const TRoduzIdodCandidate& candidate) { return candidate.Score > 0; });
    // Without any context evidence the score falls back to count + 1, the same as a lone
    // candidate.
    if (!anyContext)
        for (TRoduzIdodCandidate& candidate : candidates)
            candidate.Score = candidate.Count + 1;
}

TCandidatePass::TTargets TCandidatePass::MakeTargets(const TPrefix& prefix,
                                                     const TRoduzIdodCandidates& candidates) const
{
    TTargets targets;
    // The prefix and candidates are lower-cased once here, so the scan compares bytes only.
    targets.Lead = Lowered(prefix.Text);
    targets.Texts.reserve(candidates.size());
    for (const TRoduzIdodCandidate& candidate : candidates) {
        targets.Texts.push_back(Lowered(candidate.Text));
        // Longest limits how many words the scan joins when it looks for a collocation.
        targets.Longest = std::max(targets.Longest, candidate.Text.size());
    }
    // The first of equal texts takes the score.
    for (size_t i = targets.Texts.size(); i-- > 0;)
        targets.Index[targets.Texts[i]] = static_cast<int32_t>(i);

    // Passes all 256 byte values through quote normalisation and lowering together, which makes a
    // table read by byte value during the scan.
    std::string bytes(targets.Fold.size(), '\0');
    for (size_t b = 0; b < bytes.size(); ++b)
        bytes[b] = static_cast<char>(b);
    const std::string folded = Lowered(NormalizeQuotes(bytes, m_in.Language));
    std::copy(folded.begin(), folded.end(), targets.Fold.begin());
    for (size_t b = 0; b < targets.WordCode.size(); ++b)
        targets.WordCode[b] = b == '-' || !IsWordSeparator(static_cast<uint8_t>(b));

    if (!targets.Texts.empty()) {
        // Head becomes the longest common start of all texts, at most ScanHeadLength bytes: "cat",
        // "car" and "cab" give "ca".
        targets.Head = targets.Texts.front().substr(0, ScanHeadLength);
        for (const std::string& text : targets.Texts) {
            const auto [differs, unused] = std::ranges::mismatch(targets.Head, text);
            targets.Head.erase(differs, targets.Head.end());
        }
    }
    // Every raw byte that folds to the head's first byte, typically the upper- and lower-case
    // forms of a letter.
    if (!targets.Head.empty())
        for (size_t b = 0; b < targets.Fold.size(); ++b)
            if (targets.Fold[b] == targets.Head.front())
                targets.HeadStarts.push_back(static_cast<char>(b));
    return targets;
}

// Whether the paragraph's folded text holds the head somewhere.
bool HoldsHead(std::string_view raw, const std::array<char, 256>& fold, std::string_view head,
               const std::vector<char>& headStarts)
{
    // With no common head every paragraph is read whole.
    if (head.empty())
        return true;
    // Finds each possible first byte in the raw text, then folds and compares the head's length
    // from there.
    for (const char start : headStarts) {
        for (size_t at = raw.find(start); at != std::string_view::npos;
             at = raw.find(start, at + 1)) {
            const std::string_view rest = raw.substr(at, head.size());
            if (rest.size() == head.size() && std::ranges::equal(rest, head, {}, [&fold](char c) {
                    return fold[static_cast<uint8_t>(c)];
                }))
                return true;
        }
    }
    return false;
}

// Words typed nearby are likely to be typed again: paragraphs alternately before and after
// the caret's, until the time is up. Only paragraphs that hold what the candidates begin
// with are read word by word, so that a long document is gone through in time.
void TCandidatePass::ScoreByNeighbourhood(const TPrefix& prefix,
                                          TRoduzIdodCandidates& candidates) const
{
    // Targets are built once per pass, not per paragraph.
    const TTargets targets = MakeTargets(prefix, candidates);
    const int64_t started = TickCount();
    // Alternates from the caret's paragraph outward. For paragraph 5 the order is 5, 6, 4, 7, 3…;
    // when one side runs out, the other takes every turn.
    int32_t backward = m_in.Paragraph;
    int32_t forward = m_in.Paragraph + 1;
    const int32_t count = m_in.Doc->ParCount();
    bool takeBackward = true;
    std::string lowered;
    while (backward >= 0 || forward < count) {
        // Checked before each paragraph; the scores gained so far stay when time runs out.
        if (TickCount() - started >= NeighbourhoodScanMs)
            return;
        int32_t paragraph = -1;
        if ((takeBackward && backward >= 0) || forward >= count)
            paragraph = backward--;
        else
            paragraph = forward++;
        takeBackward = !takeBackward;
        const TPar& par = *m_in.Doc->Par(paragraph);
        const std::string_view raw(reinterpret_cast<const char*>(par.Codes.Data()),
                                   static_cast<size_t>(par.Length()));
        if (!HoldsHead(raw, targets.Fold, targets.Head, targets.HeadStarts))
            continue;
        // The buffer is reused across paragraphs and only resized.
        lowered.resize(raw.size());
        std::ranges::transform(raw, lowered.begin(), [&targets](char c) {
            return targets.Fold[static_cast<uint8_t>(c)];
        });
        // The word ending at the caret is the prefix being typed and must not count for itself.
        const int32_t skipEnd = paragraph == m_in.Paragraph ? m_in.Caret : -1;
        ScanParagraph(lowered, skipEnd, targets, candidates);
    }
}

void TCandidatePass::ScanParagraph(const std::string& lowered, int32_t skipEnd,
                                   const TTargets& targets, TRoduzIdodCandidates& candidates) const
{
    // Words for this walk hold their hyphens.
    const auto isWordCode = [&targets](char c) {
        return targets.WordCode[static_cast<uint8_t>(c)];
    };
    struct TWord
    {
        size_t Start;
        size_t End;
    };
    std::vector<TWord> words;
    // Splits the folded paragraph into runs of word bytes and records their offsets.
    for (size_t i = 0; i < lowered.size();) {
        if (!isWordCode(lowered[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < lowered.size() && isWordCode(lowered[i]))
            ++i;
        words.push_back({ start, i });
    }
    const std::string_view view(lowered);
    const auto matchOf = [&](std::string_view text) -> int32_t {
        const auto found = targets.Index.find(text);
        return found == targets.Index.end() ? -1 : found->second;
    };
    for (size_t w = 0; w < words.size(); ++w) {
        if (static_cast<int32_t>(words[w].End) == skipEnd)
            continue;
        // Every candidate begins as the prefix does: a word that begins otherwise, and
        // its runs of words, match none.
        const size_t common = std::min(targets.Lead.size(), words[w].End - words[w].Start);
        if (view.substr(words[w].Start, common) != std::string_view(targets.Lead).substr(0, common))
            continue;
        int32_t matched = matchOf(view.substr(words[w].Start, words[w].End - words[w].Start));
        if (matched >= 0)
            candidates[static_cast<size_t>(matched)].Score += NearbyWordScore;
        // Grows the run one word at a time. Words must be joined by exactly one space, and the run
        // may not be longer than the longest candidate or LongestScannedCollocation.
        for (size_t next = w + 1; next < words.size(); ++next) {
            const bool singleSpace =
                words[next].Start == words[next - 1].End + 1 && lowered[words[next - 1].End] == ' ';
            const size_t length = words[next].End - words[w].Start;
            if (!singleSpace || length > std::min(LongestScannedCollocation, targets.Longest))
                break;
            const int32_t extension = matchOf(view.substr(words[w].Start, length));
            // Does not stop: "in the end" may be a candidate even when "in the" is not.
            if (extension < 0)
                continue;
            candidates[static_cast<size_t>(extension)].Score += NearbyExtensionScore;
            // The longer text stands for the shorter one it holds.
            if (matched >= 0)
                candidates[static_cast<size_t>(matched)].Score -= NearbyWordScore;
            matched = extension;
        }
    }
}

// A collocation ranked below its own first word adds little.
void TCandidatePass::DropRepeatedFirstWords(const TPrefix& prefix,
                                            TRoduzIdodCandidates& candidates) const
{
    // Walks from the end down to index 1; the first candidate has nothing above it to repeat.
    for (size_t i = candidates.size(); i-- > 1;) {
        const std::string& text = candidates[i].Text;
        // Only collocations, which hold a space, are examined.
        const size_t space = text.find(' ');
        if (space == std::string::npos)
            continue;
        const std::string_view first = std::string_view(text).substr(0, space);
        for (size_t above = 0; above < i; ++above) {
            const std::string& word = candidates[above].Text;
            if (m_collator.CompareIgnoreCase(word, first) != 0)
                continue;
            // The collocation's capitals are its own when it is capitalised and the user typed its
            // beginning exactly.
            const bool ownCapitals =
                HasUpperCaseLetter(m_collator, text) && StartsWithExactly(text, prefix.Text);
            // At a sentence start the collocation goes whenever its first word is listed above it.
            // Otherwise it goes when that word is all lower case and the collocation's capitals
            // are not its own: "new year" goes below "new".
            if (prefix.SentenceStart || (IsAllLowerCase(m_collator, word) && !ownCapitals)) {
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

// Whether the word, or each of its parts between spaces and hyphens, is known.
bool KnownWholeOrInParts(TSpellchecker& checker, const std::string& text, int32_t language)
{
    if (checker.CheckWord(text, nullptr, language) == TSpellchecker::crCorrect)
        return true;
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at spaces and hyphens, skipping empty parts: "colour-blind" gives "colour" and
    // "blind".
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ' ' || text[i] == '-') {
            if (i > start)
                parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    // At least two parts are required, so a single unknown word is not checked twice.
    return parts.size() > 1 &&
           std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
               return checker.CheckWord(part, nullptr, language) == TSpellchecker::crCorrect;
           });
}

// The other English variant's candidates join the list where the document's own
// spellchecker accepts them: a British document is offered no American-only spelling.
void MergeVariantCandidates(TSpellchecker& checker, int32_t language, TRoduzIdodCandidates& merged,
                            const TRoduzIdodCandidates& variant)
{
    // Each variant candidate is inserted before the first merged candidate with a lower score.
    for (auto each = variant.rbegin(); each != variant.rend(); ++each) {
        const auto same =
            std::find_if(merged.begin(), merged.end(), [&](const TRoduzIdodCandidate& candidate) {
                return candidate.Text == each->Text;
            });
        // When the same text is already listed with at least the same score, the variant's copy is
        // ignored.
        if (same != merged.end() && same->Score >= each->Score)
            continue;
        if (same != merged.end())
            merged.erase(same);
        if (!KnownWholeOrInParts(checker, each->Text, language))
            continue;
        TRoduzIdodCandidate taken = *each;
        // Its index points into the other variant's list, not into the checker's.
        taken.Index = -1;
        const auto lower =
            std::find_if(merged.begin(), merged.end(), [&](const TRoduzIdodCandidate& candidate) {
                return candidate.Score < taken.Score;
            });
        merged.insert(lower, std::move(taken));
    }
}

// Typing inside a word completes it only when the word is not known yet while its rest
// after the caret is: "comp|ter" may become "compu|ter", "comp|uter" is left alone.
bool CompletesInsideWord(const TTypedText& text, int32_t caret, TSpellchecker& checker,
                         int32_t language)
{
    // Extends from the caret to the gaps on both sides to find the whole word and the part after
    // the caret.
    int32_t end = caret;
    while (end < text.Length() && !text.IsGap(end))
        ++end;
    int32_t start = caret;
    while (start > 0 && !text.IsGap(start - 1))
        --start;
    const std::string_view all(text.Text());
    const std::string word(
        all.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
    const std::string rest(
        all.substr(static_cast<size_t>(caret), static_cast<size_t>(end - caret)));
    const auto known = [&](const std::string& each) {
        return checker.CheckWord(each, nullptr, language) == TSpellchecker::crCorrect;
    };
    if (known(word))
        return false;
    // The rest counts as known when the spellchecker accepts it or it is itself a typed word.
    return known(rest) || checker.RoduzIdodWords.IndexOf(rest) >= 0;
}

bool CompletionAllowed(const TDoc& doc)
{
    // Needs the option, as-you-type checking, no selection and at least RoduzIdodMinPrefix bytes
    // before the caret, the least a look-up accepts.
    return GetOptions().Edit.Has(TEditOptions::efWordCompletion) && CheckingAsYouType() &&
           !doc.HasSelection() && doc.Caret.Offset >= RoduzIdodMinPrefix;
}

// A spellchecker whose typed words can be read now: loaded and not empty.
bool Usable(const TSpellchecker* checker)
{
    // While a cache load runs, the lists belong to the loading thread, so they must not be read.
    return checker && !checker->RoduzIdodLoading() && !checker->RoduzIdodWords.IsEmpty();
}

} // namespace

int32_t RoduzIdodMaxCandidates(int32_t language)
{
    return PrimaryLanguage(language) == French ? FrenchCandidates : OtherCandidates;
}

TLangStringList::TRun RoduzIdodPrefixRun(const TLangStringList& list, std::string_view prefix)
{
    TLangStringList::TRun run;
    // An empty prefix gives an empty run, not the whole list.
    if (prefix.empty() || list.IsEmpty())
        return run;
    // An entry's beginning, as long as the prefix, against the prefix: the entries that
    // begin with it stand together in the sorted list, both ends found by bisection.
    const auto compare = [&](int32_t i) {
        const std::string_view entry = list[i];
        return list.CompareStrings(entry.substr(0, std::min(entry.size(), prefix.size())), prefix);
    };
    // Lower-bound bisection: the first index at which past holds, or Count when it never does.
    const auto firstWhere = [&](auto&& past) {
        int32_t low = 0;
        int32_t high = list.Count();
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            if (past(middle))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    // First is the first entry not below the prefix; End is the first entry above it.
    run.First = firstWhere([&](int32_t i) { return compare(i) >= 0; });
    run.End = firstWhere([&](int32_t i) { return compare(i) > 0; });
    // Keeps the run non-negative even if the two searches disagree.
    run.End = std::max(run.End, run.First);
    return run;
}

std::string FitCandidateCase(const TLocaleCollator& collator, std::string_view prefix,
                             std::string_view entry)
{
    // Examples: prefix "ca" with "Paris" stays "Paris", prefix "CA" with "cat" gives "CAT", and
    // prefix "Ca" with "cat" gives "Cat".
    if (StartsWithExactly(entry, prefix))
        return std::string(entry);
    if (IsAllUpperCase(collator, prefix))
        return UpperCaseOf(collator, entry);
    // Only an all-lower-case entry takes the typed capital, so "iPhone"-like mixed case is kept as
    // stored.
    if (!prefix.empty() && collator.IsUpper(static_cast<uint8_t>(prefix.front())) &&
        IsAllLowerCase(collator, entry)) {
        std::string fitted(entry);
        fitted.front() = static_cast<char>(collator.ToUpper(static_cast<uint8_t>(fitted.front())));
        return fitted;
    }
    return std::string(entry);
}

TRoduzIdodCandidates LookupRoduzIdodCandidates(const TLangStringList& words,
                                               std::string_view prefix,
                                               const TLocaleCollator& collator)
{
    TRoduzIdodCandidates candidates;
    // A prefix shorter than RoduzIdodMinPrefix yields no candidates.
    if (static_cast<int32_t>(prefix.size()) < RoduzIdodMinPrefix)
        return candidates;
    const TLangStringList::TRun run = RoduzIdodPrefixRun(words, prefix);
    for (int32_t i = run.First; i < run.End; ++i)
        if (words[i].size() >= prefix.size())
            candidates.push_back(
                { FitCandidateCase(collator, prefix, words[i]), i, 0, words.Object(i) });
    return candidates;
}

void SortRoduzIdodCandidates(TRoduzIdodCandidates& candidates)
{
    // Stable, so equal score, count and length keep their order. Ties on score go to the higher
    // count, then to the shorter text.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TRoduzIdodCandidate& a, const TRoduzIdodCandidate& b) {
                         if (a.Score != b.Score)
                             return a.Score > b.Score;
                         if (a.Count != b.Count)
                             return a.Count > b.Count;
                         return a.Text.size() < b.Text.size();
                     });
}

void GroupInflectedRoduzIdodCandidates(TRoduzIdodCandidates& candidates, TSpellchecker* checker,
                                       int32_t language)
{
    // Fewer are grouped already.
    constexpr size_t MinGrouped = 3;
    // Grouping needs the inflection data and at least three candidates.
    if (!OverusedLangDataLoaded() || candidates.size() < MinGrouped)
        return;
    const TOverusedWords_LangData& data = GetOverusedLangData(language);
    const TPrefixStrippingOff wholeWords;
    std::vector<TLangStringList> forms;
    std::vector<int32_t> classes;
    for (const TRoduzIdodCandidate& candidate : candidates) {
        // User inflections come first, then the dictionary's. Generated word forms are used only
        // when the dictionary added none.
        TLangStringList own(data.LangId);
        data.AddInflectedForms(candidate.Text, 0, own, data.UserInflectedIndex,
                               data.UserInflectedGroups);
        const int32_t userForms = own.Count();
        data.AddInflectedForms(candidate.Text, 0, own, data.InflectedIndex, data.InflectedGroups);
        if (own.Count() == userForms)
            AddWordForms(candidate.Text, data, 0, own);
        // Sorted so that Find can search the forms of the other candidate.
        own.SetSorted(true);
        forms.push_back(std::move(own));
        const std::string spelling =
            checker ? checker->GetDictionaryCase(candidate.Text) : candidate.Text;
        // The dictionary's case of the word decides its case class, so "Polish" and "polish" are
        // not grouped.
        classes.push_back(WordCaseClass(spelling, language));
    }
    // Two candidates count as one word when their case classes match and they share a form.
    const auto formsOfOneWord = [&](size_t a, size_t b) {
        int32_t at = 0;
        return classes[a] == classes[b] &&
               std::any_of(forms[a].Entries().begin(), forms[a].Entries().end(),
                           [&](const TLangStringList::TItem& form) {
                               return !form.Text.empty() && forms[b].Find(form.Text, at);
                           });
    };
    // The order of the candidates, as indexes into the three lists.
    std::vector<size_t> order(candidates.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Moves each later form of a word to just behind it, keeping their order. For cat, dog, cats,
    // dogs the result is cat, cats, dog, dogs.
    for (size_t i = 0; i < order.size(); ++i) {
        size_t behind = i + 1;
        for (size_t j = i + 1; j < order.size(); ++j) {
            if (!formsOfOneWord(order[i], order[j]))
                continue;
            std::rotate(order.begin() + static_cast<std::ptrdiff_t>(behind),
                        order.begin() + static_cast<std::ptrdiff_t>(j),
                        order.begin() + static_cast<std::ptrdiff_t>(j + 1));
            ++behind;
        }
    }
    TRoduzIdodCandidates grouped;
    for (const size_t index : order)
        grouped.push_back(std::move(candidates[index]));
    candidates = std::move(grouped);
}

void DropShortRoduzIdodCandidates(TRoduzIdodCandidates& candidates, size_t prefixLength,
                                  int32_t minAdded)
{
    // Walks backwards, so an erasure never skips an unvisited candidate.
    for (size_t i = candidates.size(); i-- > 0;) {
        // Signed, so a candidate shorter than the prefix gives a negative difference rather than a
        // wrap-around.
        if (static_cast<int64_t>(candidates[i].Text.size()) - static_cast<int64_t>(prefixLength) >=
            minAdded)
            continue;
        const int32_t score = candidates[i].Score;
        size_t end = i + 1;
        // Candidates just after it that score less than half its score go with it. With a score of
        // 10, following scores 4 and 3 go, and a following 7 stops the run.
        while (end < candidates.size() && candidates[end].Score * 2 < score)
            ++end;
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i),
                         candidates.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

int32_t RoduzIdodCountOf(const TLangStringList& list, std::string_view text)
{
    const TLangStringList::TRun run = list.FindEqualRun(text);
    int32_t count = 0;
    // The highest count among equal entries; 0 when the text is absent.
    for (int32_t i = run.First; i < run.End; ++i)
        count = std::max(count, list.Object(i));
    return count;
}

void TSpellcheckManager::RoduzIdodOnChar(TDoc& doc)
{
    // Cleared first, so every early return leaves no completion offered.
    RoduzIdodCandidates.Clear();
    RoduzIdodSpellchecker = nullptr;
    RoduzIdodPrefix = {};
    if (!CompletionAllowed(doc))
        return;
    const TTextPosition caret = doc.Caret;
    // The language of the byte just before the caret, the last one typed.
    const int32_t language = doc.GetLanguageAt(caret.Paragraph, caret.Offset - 1);
    TSpellchecker* checker = FindSpellchecker(language, true);
    if (!Usable(checker))
        return;
    TTypedText text(doc, caret.Paragraph);
    // Nothing is offered past the paragraph's end or right after a separator.
    if (caret.Offset > text.Length() || text.IsSeparator(caret.Offset - 1))
        return;
    // Within a word, completing is allowed only in the case CompletesInsideWord describes.
    if (text.IsWordChar(caret.Offset) &&
        !CompletesInsideWord(text, caret.Offset, *checker, language))
        return;
    const int32_t primary = PrimaryLanguage(language);
    TSpellchecker* variant = nullptr;
    if (primary == English) {
        variant = FindSpellchecker(language == EnglishUs ? EnglishUk : EnglishUs, true);
        // The variant is merged only when it is a different, usable spellchecker.
        if (variant == checker || !Usable(variant))
            variant = nullptr;
    }
    const TPassInput input { &doc,         &text,    caret.Paragraph,
                             caret.Offset, language, RoduzIdodMaxCandidates(language) };
    TCandidatePass pass(input, *checker);
    TRoduzIdodCandidates candidates;
    TPrefix prefix = pass.FindPrefix(candidates);
    // After a dot nothing is offered, not even from the variant.
    if (prefix.AfterDot) {
        candidates.clear();
        variant = nullptr;
    }
    pass.Rank(prefix, candidates);
    if (variant) {
        TCandidatePass variantPass(input, *variant);
        TRoduzIdodCandidates others;
        // The variant is looked up with the prefix the main pass found, through its own collator.
        if (!prefix.Text.empty())
            others = LookupRoduzIdodCandidates(variant->RoduzIdodWords, prefix.Text,
                                               LanguageCollator(variant->Language));
        variantPass.Rank(prefix, others);
        // Merging may add candidates, so the cut is made again.
        MergeVariantCandidates(*checker, language, candidates, others);
        pass.KeepBest(candidates);
    } else if (candidates.empty() && (primary == French || primary == Italian)) {
        // After an elision ("l'hab") the word alone is the prefix.
        text.ApostrophesSeparate = true;
        // The pass reads this same TTypedText through its input pointer, so the flag now makes
        // apostrophes end words.
        prefix = pass.FindPrefix(candidates);
        if (prefix.AfterDot)
            candidates.clear();
        pass.Rank(prefix, candidates);
        text.ApostrophesSeparate = false;
    }
    if (candidates.empty())
        return;
    RoduzIdodSpellchecker = checker;
    RoduzIdodPrefix.Start = { caret.Paragraph, prefix.Start, 0, 0 };
    // Prefix length in bytes, from its start up to the caret.
    RoduzIdodPrefix.Length = caret.Offset - prefix.Start;
    // Unsorted, so each Insert at the end keeps the rank order; the list index is stored as the
    // object.
    RoduzIdodCandidates.SetSorted(false);
    for (const TRoduzIdodCandidate& candidate : candidates)
        RoduzIdodCandidates.Insert(RoduzIdodCandidates.Count(), candidate.Text, candidate.Index);
}
