/*
 * Builds, for a document's main text, footnotes and endnotes, the list of distinct words and
 * phrases with their occurrences, and keeps it while the document is unchanged. A pass runs three
 * stages in order, each using what the previous one left. Collect hashes each entry of every
 * paragraph's word lists by its lower-case text. Gather turns texts equal but for case into runs
 * and leaves out phrases that cannot be listed. DropCoveredPhrases marks phrases held by a longer
 * kept phrase. Update runs the pass again when the document changed during it.
 */
#include "language/WordFrequencies.h"

#include "foundation/CharClasses.h"
#include "language/LangStringList.h"
#include "language/LanguageCollation.h"
#include "language/OverusedLangData.h"
#include "language/ParagraphWords.h"
#include "language/WordForms.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <tuple>

namespace {

constexpr int32_t English = 9;
constexpr int32_t PrimaryLanguageMask = 0x3FF;
// Long passes report and let events through this often (paragraphs or entries).
constexpr int32_t StepInterval = 50;
// Where each stage of the computation ends on the progress scale.
constexpr int32_t CollectedProgress = 100;
constexpr int32_t GatheredProgress = 300;
constexpr int32_t CoveredProgress = 400;

// One word or phrase of a paragraph's lists, keyed by its text folded to lower case.
struct TOccurrenceKey
{
    // Hash and Length together form the grouping key, but keys alike in both may still hold
    // different texts, which GatherEqualHashes separates. Paragraph and Entry locate the text, so
    // no text is copied while collecting.
    uint64_t Hash { 0 };
    int32_t Length { 0 };
    int32_t Paragraph { 0 };
    int32_t Entry { 0 };
};

// Lowering each byte before mixing gives texts that differ only in case, such as "The" and "the",
// one hash.
uint64_t FoldedHash(const TLocaleCollator& collator, std::string_view text)
{
    // FNV-1a over the lower-case bytes.
    uint64_t hash = 1469598103934665603ull;
    for (const char c : text) {
        hash ^= collator.ToLower(static_cast<uint8_t>(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// The entries of one distinct text while the data is computed.
struct TRun
{
    std::vector<TParWordRecord> Occurrences;
    std::string Text;
    TOccurrenceKey First; // where the first occurrence stands in its paragraph's lists
    bool Unwanted { false };
    bool Dropped { false };
};

// One computation over a document; it gives up (nullopt) when cancelled or when the
// document changed while events were let through.
class TFrequencyPass
{
public:
    // The change counter is taken here for Go to compare against. The step is held by reference,
    // so it must outlive the pass.
    TFrequencyPass(TDoc& doc, int32_t language, const TFrequencyPassStep& step)
        : m_doc(doc), m_language(language), m_step(step), m_collator(LanguageCollator(language)),
          m_data(GetOverusedLangData(language)), m_changes(doc.ChangeCounter)
    {}

    std::optional<std::vector<TWordFrequencyEntry>> Run()
    {
        if (!Collect() || !Gather() || !DropCoveredPhrases())
            return std::nullopt;
        std::vector<TWordFrequencyEntry> entries;
        for (TRun& run : m_runs)
            if (!run.Dropped)
                entries.push_back(
                    { std::move(run.Text), std::move(run.Occurrences), run.Unwanted });
        std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
            return m_collator.CompareIgnoreCase(a.Text, b.Text) < 0;
        });
        return entries;
    }

private:
    // False when the step callback reports a cancel, or when the document's ChangeCounter moved
    // since the pass began. With no callback, only the change is checked.
    bool Go(int32_t progress)
    {
        if (m_step && !m_step(progress))
            return false;
        return m_doc.ChangeCounter == m_changes;
    }

    const TParWordLists& Lists(int32_t paragraph) const { return *m_doc.Par(paragraph)->WordLists; }
    std::string_view Word(const TOccurrenceKey& key) const
    {
        return Lists(key.Paragraph).Words[static_cast<size_t>(key.Entry)];
    }

    // Progress grows as the scan nears paragraph 0: with last = 200, paragraph 150 reports 100 *
    // 50 / 200 = 25. Only indexes divisible by StepInterval report, 0 among them. max(1, last)
    // avoids dividing by zero when last is 0.
    bool Collect()
    {
        const int32_t last = m_doc.StoryFirst(siHeadersFooters) - 1;
        for (int32_t p = last; p >= 0; --p) {
            const TParWordLists& lists = CollectParagraphWords(m_doc, p);
            for (size_t i = 0; i < lists.Words.size(); ++i)
                m_keys.push_back({ FoldedHash(m_collator, lists.Words[i]),
                                   static_cast<int32_t>(lists.Words[i].size()), p,
                                   static_cast<int32_t>(i) });
            if (p % StepInterval == 0 && !Go(CollectedProgress * (last - p) / std::max(1, last)))
                return false;
        }
        return true;
    }

    // Equal texts (ignoring case) become one run each; runs that can never be listed are
    // not kept.
    bool Gather()
    {
        // Sorting by hash and length puts each candidate group side by side. Paragraph and entry
        // break ties, leaving each group in paragraph order.
        std::sort(m_keys.begin(), m_keys.end(), [](const auto& a, const auto& b) {
            return std::tie(a.Hash, a.Length, a.Paragraph, a.Entry) <
                   std::tie(b.Hash, b.Length, b.Paragraph, b.Entry);
        });
        m_runOf.resize(static_cast<size_t>(m_doc.StoryFirst(siHeadersFooters)));
        for (size_t first = 0; first < m_keys.size();) {
            size_t end = first + 1;
            while (end < m_keys.size() && m_keys[end].Hash == m_keys[first].Hash &&
                   m_keys[end].Length == m_keys[first].Length)
                ++end;
            GatherEqualHashes(first, end);
            first = end;
        }
        m_keys = {};
        return Go(GatheredProgress);
    }

    void GatherEqualHashes(size_t first, size_t end)
    {
        // When every text equals the first ignoring case, the keys form one run. oneForm stays
        // true only while each text matches the first byte for byte; "The" beside "the" makes
        // FirstWrittenForm choose the text instead.
        const std::span<const TOccurrenceKey> keys(m_keys.data() + first, end - first);
        const std::string_view head = Word(keys.front());
        bool oneForm = true;
        const auto sameText = [&](const TOccurrenceKey& key) {
            const std::string_view text = Word(key);
            if (text == head)
                return true;
            oneForm = false;
            return m_collator.CompareIgnoreCase(text, head) == 0;
        };
        if (std::all_of(keys.begin() + 1, keys.end(), sameText)) {
            AddRun(keys, oneForm ? head : FirstWrittenForm(keys));
            return;
        }
        // Equal hashes of unequal texts are rare: split them off and gather them apart.
        std::vector<TOccurrenceKey> rest(keys.begin(), keys.end());
        // Each round moves the keys equal to the first remaining text, ignoring case, into one
        // run. The first key always leaves, so the loop ends.
        while (!rest.empty()) {
            const std::string_view text = Word(rest.front());
            std::vector<TOccurrenceKey> equal, other;
            for (const TOccurrenceKey& key : rest)
                (m_collator.CompareIgnoreCase(Word(key), text) == 0 ? equal : other).push_back(key);
            AddRun(equal, FirstWrittenForm(equal));
            rest = std::move(other);
        }
    }

    // The first of the forms in which a text is written, in sorted order.
    std::string_view FirstWrittenForm(std::span<const TOccurrenceKey> keys) const
    {
        std::string_view text = Word(keys.front());
        for (const TOccurrenceKey& key : keys)
            if (const std::string_view form = Word(key);
                form != text && m_collator.Compare(form, text) < 0)
                text = form;
        return text;
    }

    void AddRun(std::span<const TOccurrenceKey> keys, std::string_view text)
    {
        const TParWordRecord& firstRecord =
            Lists(keys.front().Paragraph).Records[static_cast<size_t>(keys.front().Entry)];
        const bool phrase = firstRecord.Phrase != 0;
        const bool unwanted =
            !m_data.UnwantedWords.IsEmpty() && m_data.UnwantedWords.IndexOf(text) >= 0;
        // A phrase met once, or one IsFunctionWordPhrase accepts such as "the end", gets no run.
        // This does not apply to the unwanted words, which are always kept.
        if (phrase && !unwanted && (keys.size() == 1 || IsFunctionWordPhrase(text, m_language)))
            return;
        TRun run;
        run.Text = std::string(text);
        run.Unwanted = unwanted;
        for (const TOccurrenceKey& key : keys)
            run.Occurrences.push_back(Lists(key.Paragraph).Records[static_cast<size_t>(key.Entry)]);
        std::sort(run.Occurrences.begin(), run.Occurrences.end(), OccursBefore);
        run.First = FirstKey(keys);
        // Every occurrence entry of a phrase maps to this index in m_runOf, so IsCovered can reach
        // a longer phrase's run from its entry. A paragraph's table is made on first need, with -1
        // for the other entries.
        const int32_t index = static_cast<int32_t>(m_runs.size());
        if (phrase) {
            for (const TOccurrenceKey& key : keys) {
                std::vector<int32_t>& runs = m_runOf[static_cast<size_t>(key.Paragraph)];
                if (runs.empty())
                    runs.assign(Lists(key.Paragraph).Words.size(), -1);
                runs[static_cast<size_t>(key.Entry)] = index;
            }
            // Unwanted phrases can cover others, but they are never tested themselves, so they are
            // never dropped.
            if (!unwanted)
                m_phrases.push_back(index);
        }
        m_runs.push_back(std::move(run));
    }

    TOccurrenceKey FirstKey(std::span<const TOccurrenceKey> keys) const
    {
        const auto record = [&](const TOccurrenceKey& key) {
            return Lists(key.Paragraph).Records[static_cast<size_t>(key.Entry)];
        };
        return *std::min_element(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            return OccursBefore(record(a), record(b));
        });
    }

    // Longer phrases first, so that whether a longer one stays is settled before a
    // shorter one is tested against it.
    bool DropCoveredPhrases()
    {
        std::stable_sort(m_phrases.begin(), m_phrases.end(), [&](int32_t a, int32_t b) {
            return m_runs[static_cast<size_t>(a)].Text.size() >
                   m_runs[static_cast<size_t>(b)].Text.size();
        });
        const int32_t count = static_cast<int32_t>(m_phrases.size());
        // With 200 phrases, the one at i = 100 reports 300 + 100 * 100 / 200 = 350.
        for (int32_t i = 0; i < count; ++i) {
            TRun& run = m_runs[static_cast<size_t>(m_phrases[static_cast<size_t>(i)])];
            // A cover must be strictly longer, and longer phrases were sorted earlier, so every
            // possible cover has already been settled.
            run.Dropped = IsCovered(run);
            if (i % StepInterval == 0 &&
                !Go(GatheredProgress +
                    (CoveredProgress - GatheredProgress) * i / std::max(1, count)))
                return false;
        }
        return Go(CoveredProgress);
    }

    // A longer phrase that stays, occurs at least as often and holds every occurrence of
    // the phrase: the candidates are the longer phrases of the sentence around its first
    // occurrence.
    bool IsCovered(const TRun& run) const
    {
        // Only the sentence around the first occurrence is searched for candidates. HoldsEvery
        // then checks a candidate against every other occurrence.
        const TParWordLists& lists = Lists(run.First.Paragraph);
        const std::vector<int32_t>& runOf = m_runOf[static_cast<size_t>(run.First.Paragraph)];
        const size_t own = static_cast<size_t>(run.First.Entry);
        const TParWordRecord& first = lists.Records[own];
        const int32_t sentence = lists.Sentences[own];
        const auto covers = [&](size_t j) {
            const TParWordRecord& record = lists.Records[j];
            if (j == own || record.End < first.End || lists.Words[j].size() <= run.Text.size())
                return false;
            const int32_t other = runOf.empty() ? -1 : runOf[j];
            if (other < 0)
                return false;
            const TRun& longer = m_runs[static_cast<size_t>(other)];
            return !longer.Dropped && longer.Occurrences.size() >= run.Occurrences.size() &&
                   HoldsEvery(longer.Occurrences, run.Occurrences);
        };
        // Walks backwards from the phrase's own entry to entry 0, stopping at another sentence.
        // Testing j-- > 0 before the step keeps the unsigned index from wrapping.
        for (size_t j = own + 1; j-- > 0;) {
            if (lists.Sentences[j] != sentence)
                break;
            if (covers(j))
                return true;
        }
        // Walks forwards only while entries start no later than the first occurrence, since an
        // entry that starts later cannot hold it.
        for (size_t j = own + 1; j < lists.Words.size(); ++j) {
            if (lists.Sentences[j] != sentence || lists.Records[j].Start > first.Start)
                break;
            if (covers(j))
                return true;
        }
        return false;
    }

    // Every inner occurrence lies within some outer one (both in document order).
    static bool HoldsEvery(const std::vector<TParWordRecord>& outer,
                           const std::vector<TParWordRecord>& inner)
    {
        // upper_bound finds the first outer occurrence that starts after the inner one. Stepping
        // back through earlier ones in the same paragraph, any that ends at or after the inner end
        // holds it. Outer (paragraph 3, 10 to 30) holds inner (3, 12 to 20): the step back lands
        // on it, and 30 >= 20.
        for (const TParWordRecord& occurrence : inner) {
            auto at = std::upper_bound(
                outer.begin(), outer.end(), occurrence, [](const auto& a, const auto& b) {
                    return std::tie(a.Paragraph, a.Start) < std::tie(b.Paragraph, b.Start);
                });
            bool held = false;
            while (at != outer.begin() && !held) {
                --at;
                if (at->Paragraph != occurrence.Paragraph)
                    break;
                held = at->End >= occurrence.End;
            }
            if (!held)
                return false;
        }
        return true;
    }

    TDoc& m_doc;
    const int32_t m_language;
    const TFrequencyPassStep& m_step;
    const TLocaleCollator& m_collator;
    const TOverusedWords_LangData& m_data;
    const int32_t m_changes;
    std::vector<TOccurrenceKey> m_keys;
    std::vector<TRun> m_runs;
    // The run of each phrase entry of each paragraph (-1: not kept); empty for a
    // paragraph without kept phrases.
    std::vector<std::vector<int32_t>> m_runOf;
    std::vector<int32_t> m_phrases; // runs to test for a covering phrase
};

} // namespace

TWordFrequencies::TStamp TWordFrequencies::StampOf(const TDoc& doc)
{
    return { doc.SerialNumber, doc.GetUndoStamp(), doc.GetRedoStamp(), doc.ChangeCounter };
}

// Invalidate comes first, so a cancelled update leaves no data. A failed pass whose document still
// has the stamp's change count was cancelled by the user. A pass that failed because the document
// changed runs again, with the stamp and language taken anew.
TWordFrequencies::TResult TWordFrequencies::Update(TDoc& doc, const TFrequencyPassStep& step)
{
    if (m_valid && StampOf(doc) == m_stamp)
        return TResult::Reused;
    Invalidate();
    // A document changed while the user's events went through is counted again.
    for (;;) {
        const TStamp stamp = StampOf(doc);
        const int32_t language = DominantLanguage(doc);
        std::optional<std::vector<TWordFrequencyEntry>> entries =
            TFrequencyPass(doc, language, step).Run();
        if (entries) {
            m_entries = std::move(*entries);
            m_language = language;
            m_stamp = stamp;
            m_valid = true;
            return TResult::Computed;
        }
        if (doc.ChangeCounter == stamp.Changes)
            return TResult::Cancelled;
    }
}

void TWordFrequencies::Invalidate()
{
    m_entries = {};
    m_valid = false;
}

// FirstMet grows during the backward scan, so at equal counts the larger FirstMet wins. With
// paragraph 0 English and paragraph 1 French, French is met first (0) and English second (1); both
// count 1, and English wins. With no paragraph, the default character format's language is used.
int32_t DominantLanguage(TDoc& doc)
{
    struct TTally
    {
        int32_t Count { 0 };
        int32_t FirstMet { 0 }; // in the backward scan
    };
    std::map<int32_t, TTally> tallies;
    int32_t met = 0;
    for (int32_t p = doc.StoryFirst(siHeadersFooters) - 1; p >= 0; --p) {
        TTally& tally = tallies[doc.GetLanguageAt(p, 0)];
        if (tally.Count++ == 0)
            tally.FirstMet = met++;
    }
    if (tallies.empty())
        return doc.DefaultCharFormat[TCharAttr::Language];
    const auto best =
        std::max_element(tallies.begin(), tallies.end(), [](const auto& a, const auto& b) {
            return std::tie(a.second.Count, a.second.FirstMet) <
                   std::tie(b.second.Count, b.second.FirstMet);
        });
    return best->first;
}

// A function word at the end decides at once. At the start it counts, unless it is "to" followed
// by a space and at least one more space: "to go home" leaves " go home" and does not count, while
// "to go" does. A phrase without separators is one word, both first and last.
bool IsFunctionWordPhrase(std::string_view phrase, int32_t language)
{
    if ((language & PrimaryLanguageMask) != English)
        return false;
    static constexpr std::array<std::string_view, 6> FunctionWords { "a",    "and", "or",
                                                                     "that", "the", "to" };
    const TLocaleCollator& collator = LanguageCollator(language);
    const auto isFunctionWord = [&](std::string_view word) {
        return std::any_of(FunctionWords.begin(), FunctionWords.end(), [&](std::string_view f) {
            return collator.CompareIgnoreCase(word, f) == 0;
        });
    };
    const auto separator = [](char c) { return IsWordSeparator(static_cast<uint8_t>(c)); };
    const auto firstEnd = std::find_if(phrase.begin(), phrase.end(), separator);
    // base() of the last separator is the position just after it; with no separator, it is the
    // phrase's start.
    const auto lastStart = std::find_if(phrase.rbegin(), phrase.rend(), separator).base();
    const std::string_view first(phrase.begin(), firstEnd);
    const std::string_view last(lastStart, phrase.end());
    if (isFunctionWord(last))
        return true;
    if (!isFunctionWord(first))
        return false;
    // "to go home" names an action: a leading "to" with two or more words after it counts.
    const std::string_view rest(firstEnd, phrase.end());
    const bool toAndTwoWords = collator.CompareIgnoreCase(first, "to") == 0 &&
                               rest.starts_with(' ') &&
                               std::count(rest.begin() + 1, rest.end(), ' ') >= 1;
    return !toAndTwoWords;
}

bool OccursBefore(const TParWordRecord& a, const TParWordRecord& b)
{
    return std::tie(a.Paragraph, a.Start, a.End) < std::tie(b.Paragraph, b.Start, b.End);
}
