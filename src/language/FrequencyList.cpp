/*
 * Turns word-frequency data into the rows of the overused-words list, and finds which occurrence
 * of a row to move to. BuildFrequencyList copies the entries the flags allow. It can merge rows
 * whose words are forms of one another through TInflectionGrouping, then sorts with
 * SortFrequencyList, which can also be called alone to reorder existing rows. Grouping tags every
 * form of every word row with its row and source in one sorted list. It then walks the rows from
 * last to first, merges each head's matches into it, and rebuilds the head's text from its group
 * lines. NextOccurrence expects occurrences in document order and wraps around at either end.
 */
#include "language/FrequencyList.h"

#include "foundation/Options.h"
#include "language/LangStringList.h"
#include "language/LanguageCollation.h"
#include "language/OverusedLangData.h"
#include "language/WordForms.h"
#include "language/WordFrequencies.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace {

using TOptionFlags = TOverusedWordsOptions;

// A grouped row names at most this many words.
constexpr size_t MaxGroupWords = 256;
constexpr std::string_view GroupJoiner = " / ";
// The user's own locale: the order of the words no group line names.
constexpr int32_t UserLocale = 1024;

// Where a form of a word came from, kept beside the row in a form's object.
enum TFormSource : int32_t
{
    fsUserGroup,
    fsBuiltInGroup,
    fsRule,
    // fsSourceCount is the multiplier of a form's tag: tag t means row t / fsSourceCount and
    // source t % fsSourceCount, so row 4 by rule is tagged 4 * 3 + 2 = 14.
    fsSourceCount,
};

// Splits at commas and skips empty pieces, so "a,,b," yields {"a", "b"}; find's npos is clamped to
// the size, and the loop ends once start passes the end.
std::vector<std::string> SplitGroupLine(std::string_view line)
{
    std::vector<std::string> words;
    for (size_t start = 0; start <= line.size();) {
        const size_t comma = std::min(line.find(',', start), line.size());
        if (comma > start)
            words.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return words;
}

// Groups the rows whose words are forms of one word.
class TInflectionGrouping
{
public:
    // Phrase rows, told by their first occurrence, add no forms to m_forms, so no row can ever
    // match them. m_texts keeps each row's own word apart from m_rows because Merge rewrites a
    // head's Text. m_forms is marked sorted only after every form is added, so Group can look up
    // runs of equal forms.
    TInflectionGrouping(std::vector<TFrequencyListEntry>& rows, const TOverusedWords_LangData& data)
        : m_rows(rows), m_data(data), m_forms(data.LangId), m_dropped(rows.size(), false),
          m_phrase(rows.size(), false)
    {
        for (size_t i = 0; i < rows.size(); ++i) {
            m_phrase[i] = !rows[i].Occurrences.empty() && rows[i].Occurrences.front().Phrase;
            m_texts.push_back(rows[i].Text);
            if (!m_phrase[i])
                AddForms(rows[i].Text, static_cast<int32_t>(i), m_forms);
        }
        m_forms.SetSorted(true);
    }

    void Run()
    {
        // Rows are taken from last to first, so a later row becomes the head and absorbs earlier
        // ones; a row already merged into a head is skipped and never heads a group.
        for (size_t i = m_rows.size(); i-- > 0;)
            if (!m_dropped[i] && !m_phrase[i])
                Group(i);
        // Dropped rows are removed only after all grouping, since Group and Merge address rows by
        // index.
        std::vector<TFrequencyListEntry> kept;
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (!m_dropped[i])
                kept.push_back(std::move(m_rows[i]));
        m_rows = std::move(kept);
    }

private:
    // The forms of a word, each tagged with the row and the source: its user group, its
    // built-in group, or when the built-in lists have none, the forms by rule.
    void AddForms(std::string_view word, int32_t row, TLangStringList& list) const
    {
        const auto tag = [&](TFormSource source) { return row * fsSourceCount + source; };
        m_data.AddInflectedForms(word, tag(fsUserGroup), list, m_data.UserInflectedIndex,
                                 m_data.UserInflectedGroups);
        const int32_t before = list.Count();
        m_data.AddInflectedForms(word, tag(fsBuiltInGroup), list, m_data.InflectedIndex,
                                 m_data.InflectedGroups);
        // Rule forms are added only when the built-in groups add nothing, whatever the user groups
        // added.
        if (list.Count() == before)
            AddWordForms(word, m_data, tag(fsRule), list);
    }

    void Group(size_t head)
    {
        std::vector<size_t> members { head };
        // The head's case class is the reference for every match made by rule.
        const int32_t caseClass = WordCaseClass(m_texts[head], m_data.LangId);
        // pending stays unsorted and may grow inside the loop below, which rereads Count() each
        // pass, so forms added for user-group members are visited as well.
        TLangStringList pending(m_data.LangId);
        AddForms(m_texts[head], static_cast<int32_t>(head), pending);
        // Forms already looked up; a form reached twice, for instance through two members, is
        // searched only once, which also lets the loop end.
        TLangStringList looked(m_data.LangId);
        looked.SetSorted(true);
        for (int32_t f = 0; f < pending.Count(); ++f) {
            const std::string form = pending[f];
            // The source of the form being followed, taken from its tag.
            const TFormSource source = static_cast<TFormSource>(pending.Object(f) % fsSourceCount);
            int32_t at = 0;
            if (looked.Find(form, at))
                continue;
            looked.Add(form);
            const TLangStringList::TRun run = m_forms.FindEqualRun(form);
            for (int32_t k = run.First; k < run.End; ++k) {
                const size_t row = static_cast<size_t>(m_forms.Object(k) / fsSourceCount);
                // A match counts as by rule when the form came from rules on either side; such
                // matches join only words of the head's case class, while matches between groups
                // join regardless of case.
                const bool byRule = source == fsRule || m_forms.Object(k) % fsSourceCount == fsRule;
                // Rows merged elsewhere or already members are skipped, which also skips the head
                // itself.
                if (m_dropped[row] ||
                    std::find(members.begin(), members.end(), row) != members.end())
                    continue;
                if (byRule && WordCaseClass(m_texts[row], m_data.LangId) != caseClass)
                    continue;
                members.push_back(row);
                // User groups link further: the member's own forms are looked at in turn.
                if (source == fsUserGroup)
                    AddForms(m_texts[row], static_cast<int32_t>(row), pending);
            }
        }
        // A head that found no other row keeps its row unchanged.
        if (members.size() == 1)
            return;
        Merge(head, members);
    }

    void Merge(size_t head, const std::vector<size_t>& members)
    {
        TFrequencyListEntry& entry = m_rows[head];
        for (size_t m = 1; m < members.size(); ++m) {
            TFrequencyListEntry& member = m_rows[members[m]];
            // Occurrences are appended and then re-sorted with OccursBefore to restore document
            // order; the merged row is unwanted if any member was.
            entry.Occurrences.insert(entry.Occurrences.end(), member.Occurrences.begin(),
                                     member.Occurrences.end());
            entry.Unwanted = entry.Unwanted || member.Unwanted;
            // Dropped members stay in m_rows until Run filters them out.
            m_dropped[members[m]] = true;
        }
        std::sort(entry.Occurrences.begin(), entry.Occurrences.end(), OccursBefore);
        entry.Text = GroupText(head, members);
    }

    // Each index entry equal to the word points, through its object, at a line of groups; the
    // words of every such line are collected in line order, duplicates included.
    std::vector<std::string> GroupLineWords(std::string_view word, const TLangStringList& index,
                                            const TLangStringList& groups) const
    {
        std::vector<std::string> words;
        const TLangStringList::TRun run = index.FindEqualRun(word);
        for (int32_t i = run.First; i < run.End; ++i)
            for (std::string& w : SplitGroupLine(groups[index.Object(i)]))
                words.push_back(std::move(w));
        return words;
    }

    // The words of the head's group lines as they spell them, then the members they do
    // not name, without the words no member has.
    std::string GroupText(size_t head, const std::vector<size_t>& members) const
    {
        // Example: head "ran" with members "ran", "runs", "running" and a built-in line
        // "run,ran,runs" gives run, ran, runs; "running" is unnamed and appended; "run" matches no
        // member and is left out, so the text is "ran / runs / running".
        const std::string& word = m_texts[head];
        std::vector<std::string> words =
            GroupLineWords(word, m_data.InflectedIndex, m_data.InflectedGroups);
        for (std::string& w :
             GroupLineWords(word, m_data.UserInflectedIndex, m_data.UserInflectedGroups))
            words.push_back(std::move(w));
        const auto named = [&](std::string_view text) {
            return std::any_of(words.begin(), words.end(),
                               [&](const std::string& w) { return m_data.SameWord(w, text); });
        };
        std::vector<std::string> others;
        for (const size_t m : members)
            if (!named(m_texts[m]))
                others.push_back(m_texts[m]);
        OrderUnnamed(others);
        words.insert(words.end(), others.begin(), others.end());

        // A word is shown once, compared with SameWord, and no more than MaxGroupWords are kept.
        std::vector<std::string> shown;
        for (const std::string& w : words) {
            const bool member = std::any_of(members.begin(), members.end(), [&](size_t m) {
                return m_data.SameWord(m_texts[m], w);
            });
            const bool repeated =
                std::any_of(shown.begin(), shown.end(),
                            [&](const std::string& s) { return m_data.SameWord(s, w); });
            if (member && !repeated && shown.size() < MaxGroupWords)
                shown.push_back(w);
        }
        std::string text;
        for (const std::string& w : shown)
            text += (text.empty() ? "" : std::string(GroupJoiner)) + w;
        return text;
    }

    // The words sharing the first letter of the shortest come first, shorter before longer
    // among those with one first letter; otherwise alphabetically.
    static void OrderUnnamed(std::vector<std::string>& words)
    {
        if (words.empty())
            return;
        // min_element keeps the first of equal lengths, so a tie goes to the earliest word.
        const auto shortest =
            std::min_element(words.begin(), words.end(),
                             [](const auto& a, const auto& b) { return a.size() < b.size(); });
        // With an empty shortest word the lead is '\0', which no non-empty word starts with, so
        // the first rule orders nothing.
        const char lead = shortest->empty() ? '\0' : shortest->front();
        const TLocaleCollator& collator = LanguageCollator(UserLocale);
        std::stable_sort(
            words.begin(), words.end(), [&](const std::string& a, const std::string& b) {
                const bool aLead = !a.empty() && a.front() == lead;
                const bool bLead = !b.empty() && b.front() == lead;
                if (aLead != bLead)
                    return aLead;
                // Example: "ran", "runs", "rung" all start with 'r': "ran" comes first by length,
                // while "runs" and "rung", equal in length, fall to the collator.
                if (!a.empty() && !b.empty() && a.front() == b.front() && a.size() != b.size())
                    return a.size() < b.size();
                return collator.CompareIgnoreCase(a, b) < 0;
            });
    }

    // Rows are edited in place; Run replaces the whole vector with the rows it keeps.
    std::vector<TFrequencyListEntry>& m_rows;
    const TOverusedWords_LangData& m_data;
    TLangStringList m_forms; // the forms of every word row, sorted
    // Rows merged into a head; only Merge sets them.
    std::vector<bool> m_dropped;
    // Rows whose first occurrence is a phrase; they neither head nor join a group.
    std::vector<bool> m_phrase;
    std::vector<std::string> m_texts; // each row's own word
};

} // namespace

std::vector<TFrequencyListEntry> BuildFrequencyList(const TWordFrequencies& data, uint8_t flags)
{
    std::vector<TFrequencyListEntry> list;
    for (const TWordFrequencyEntry& entry : data.Entries()) {
        // A numeral or phrase entry is kept only when its report flag is set.
        if ((entry.Number() && !(flags & TOptionFlags::owReportNumerals)) ||
            (entry.Phrase() && !(flags & TOptionFlags::owReportPhrases)))
            continue;
        list.push_back({ entry.Text, entry.Occurrences, entry.Unwanted });
    }
    // Grouping uses the language's overused-words data and runs before sorting, so merged counts
    // take part in the order.
    if (flags & TOptionFlags::owGroupInflected)
        TInflectionGrouping(list, GetOverusedLangData(data.Language())).Run();
    SortFrequencyList(list, flags, data.Language());
    return list;
}

void SortFrequencyList(std::vector<TFrequencyListEntry>& list, uint8_t flags, int32_t language)
{
    const TLocaleCollator& collator = LanguageCollator(language);
    const auto alphabetical = [&](const auto& a, const auto& b) {
        return collator.CompareIgnoreCase(a.Text, b.Text) < 0;
    };
    if (flags & TOptionFlags::owAlphabeticalOrder)
        std::stable_sort(list.begin(), list.end(), alphabetical);
    else
        std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
            // Higher counts first; equal counts fall back to the case-insensitive order of the
            // list's language.
            return a.Count() != b.Count() ? a.Count() > b.Count() : alphabetical(a, b);
        });
    // stable_partition moves unwanted rows to the front and keeps the order just sorted within
    // each part.
    if (flags & TOptionFlags::owUnwantedFirst)
        std::stable_partition(list.begin(), list.end(),
                              [](const auto& entry) { return entry.Unwanted; });
}

int32_t NextOccurrence(const std::vector<TParWordRecord>& occurrences, int32_t paragraph,
                       int32_t offset, bool forwards)
{
    const int32_t count = static_cast<int32_t>(occurrences.size());
    if (count == 0)
        return -1;
    // Positions compare as (paragraph, start) pairs, so an occurrence exactly at the caret is
    // neither after nor before it and is passed over.
    const auto startsAfter = [&](const TParWordRecord& r) {
        return std::tie(r.Paragraph, r.Start) > std::tie(paragraph, offset);
    };
    const auto startsBefore = [&](const TParWordRecord& r) {
        return std::tie(r.Paragraph, r.Start) < std::tie(paragraph, offset);
    };
    if (forwards) {
        const auto at = std::find_if(occurrences.begin(), occurrences.end(), startsAfter);
        // Forwards with nothing after the caret wraps to the first occurrence.
        return at == occurrences.end() ? 0 : static_cast<int32_t>(at - occurrences.begin());
    }
    const auto at = std::find_if(occurrences.rbegin(), occurrences.rend(), startsBefore);
    // A reverse iterator at index i has rend() - at = i + 1. Example: occurrences (0,5), (1,2),
    // (1,9) with the caret at (1,2): backwards finds (0,5), giving 1 - 1 = 0; forwards finds
    // (1,9), index 2.
    return at == occurrences.rend() ? count - 1 : static_cast<int32_t>(occurrences.rend() - at) - 1;
}
