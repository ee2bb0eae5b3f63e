/*
 * Keeps a vector of text-and-number entries and orders or searches them by one comparison chosen
 * per list: byte order when ordinal, else the language's collator, with or without case. Each sort
 * or search fetches the collator once through SearchCollator and hands it to Compare for every
 * step. Language, case and ordinal together fix the order, so changing any of them re-sorts a
 * sorted list. Add, Find, IndexOf and FindEqualRun bisect while the list is sorted and scan from
 * the start otherwise.
 */
#include "language/LangStringList.h"

#include "language/LanguageCollation.h"

#include <algorithm>

TLangStringList::TLangStringList(int32_t langId)
    : LanguageId(langId)
{
}

void TLangStringList::SetLanguage(int32_t langId)
{
    LanguageId = langId;
    // A sorted list is ordered under the old language, so it must be re-sorted for Find and Add to
    // keep bisecting correctly.
    if (SortedFlag)
        Sort();
}

void TLangStringList::SetCaseSensitive(bool caseSensitive)
{
    CaseSensitiveFlag = caseSensitive;
    if (SortedFlag)
        Sort();
}

void TLangStringList::SetOrdinal(bool ordinal)
{
    OrdinalFlag = ordinal;
    if (SortedFlag)
        Sort();
}

void TLangStringList::SetSorted(bool sorted)
{
    // Only the change from off to on sorts; turning sorting off leaves the entries where they
    // stand.
    if (sorted && !SortedFlag) {
        SortedFlag = true;
        Sort();
    }
    SortedFlag = sorted;
}

const TLocaleCollator& TLangStringList::Collator() const
{
    // Language 0 takes CompareLanguage at the moment of the call, so the same list collates
    // differently inside different TCompareLanguageScope objects.
    return LanguageCollator(LanguageId != 0 ? LanguageId : CompareLanguage());
}

const TLocaleCollator* TLangStringList::SearchCollator() const
{
    return OrdinalFlag ? nullptr : &Collator();
}

int32_t TLangStringList::Compare(const TLocaleCollator* collator, std::string_view a,
                                 std::string_view b) const
{
    if (!collator) {
        // string_view::compare may answer any negative or positive value; it is folded to -1, 0 or
        // 1.
        const int order = a.compare(b);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    return CaseSensitiveFlag ? collator->Compare(a, b) : collator->CompareIgnoreCase(a, b);
}

int32_t TLangStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    return Compare(SearchCollator(), a, b);
}

std::string TLangStringList::CompareKey(std::string_view text) const
{
    const TLocaleCollator* collator = SearchCollator();
    // Ordinal lists compare bytes, so the text itself is its key.
    if (!collator)
        return std::string(text);
    return CaseSensitiveFlag ? collator->SortKey(text) : collator->SortKeyIgnoreCase(text);
}

void TLangStringList::Sort()
{
    const TLocaleCollator* collator = SearchCollator();
    const auto before = [this, collator](const TItem& a, const TItem& b) {
        return Compare(collator, a.Text, b.Text) < 0;
    };
    // Lists read back in the order they were stored in are sorted already: one pass
    // tells, where sorting would compare every entry many times.
    if (std::is_sorted(Items.begin(), Items.end(), before))
        return;
    // stable_sort keeps entries that compare equal, such as "Apple" and "apple" when case is
    // ignored, in the order they had.
    std::stable_sort(Items.begin(), Items.end(), before);
}

int32_t TLangStringList::LowerBound(std::string_view key) const
{
    const TLocaleCollator* collator = SearchCollator();
    // The first entry not before the key: for "b" among "a", "b", "b", "c" this is index 1.
    const auto found = std::lower_bound(Items.begin(), Items.end(), key,
                                        [this, collator](const TItem& item, std::string_view k) {
                                            return Compare(collator, item.Text, k) < 0;
                                        });
    return static_cast<int32_t>(found - Items.begin());
}

int32_t TLangStringList::UpperBound(std::string_view key) const
{
    const TLocaleCollator* collator = SearchCollator();
    // The first entry after the key: for "b" among "a", "b", "b", "c" this is index 3, so Add puts
    // a new "b" after the existing ones.
    const auto found = std::upper_bound(Items.begin(), Items.end(), key,
                                        [this, collator](std::string_view k, const TItem& item) {
                                            return Compare(collator, k, item.Text) < 0;
                                        });
    return static_cast<int32_t>(found - Items.begin());
}

int32_t TLangStringList::Add(std::string_view text, int32_t object)
{
    const int32_t index = SortedFlag ? UpperBound(text) : Count();
    Items.insert(Items.begin() + index, TItem { std::string(text), object });
    return index;
}

void TLangStringList::Insert(int32_t index, std::string_view text, int32_t object)
{
    // Out-of-range indexes go to the nearest end: -5 inserts at the front, Count() + 3 appends.
    index = std::clamp(index, 0, Count());
    Items.insert(Items.begin() + index, TItem { std::string(text), object });
}

void TLangStringList::Delete(int32_t index)
{
    // An index out of range deletes nothing.
    if (index >= 0 && index < Count())
        Items.erase(Items.begin() + index);
}

bool TLangStringList::Find(std::string_view key, int32_t& index) const
{
    if (!SortedFlag) {
        index = IndexOf(key);
        if (index >= 0)
            return true;
        // Not found: index reports the end of the list, where an appended entry would go.
        index = Count();
        return false;
    }
    index = LowerBound(key);
    // LowerBound's entry counts as found only if it compares equal; otherwise index stays as the
    // insertion place.
    return index < Count() && CompareStrings(Items[index].Text, key) == 0;
}

int32_t TLangStringList::IndexOf(std::string_view key) const
{
    if (SortedFlag) {
        int32_t index = 0;
        // Find calls IndexOf only for unsorted lists and IndexOf calls Find only for sorted ones,
        // so the two never call each other back and forth.
        return Find(key, index) ? index : -1;
    }
    for (int32_t i = 0; i < Count(); ++i)
        if (CompareStrings(Items[i].Text, key) == 0)
            return i;
    return -1;
}

TLangStringList::TRun TLangStringList::FindEqualRun(std::string_view key) const
{
    if (SortedFlag) {
        const int32_t first = LowerBound(key);
        // The max keeps End no smaller than First, so the run's Count() is never negative.
        return { first, std::max(first, UpperBound(key)) };
    }
    const int32_t first = IndexOf(key);
    if (first < 0)
        return { Count(), Count() };
    int32_t end = first + 1;
    while (end < Count() && CompareStrings(Items[end].Text, key) == 0)
        ++end;
    return { first, end };
}

void TLangStringList::SetText(std::string_view text)
{
    Items.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        Items.push_back(TItem { std::string(text.substr(start, end - start)), 0 });
        // CR followed by LF is one line end; a lone CR or LF ends a line by itself. For "a\r\nb\n"
        // the entries are "a" and "b", and the final LF adds nothing because start then equals the
        // size.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    // Loaded lines keep their text order unless the list is sorted.
    if (SortedFlag)
        Sort();
}

std::string TLangStringList::Text() const
{
    std::string text;
    // For SetText("a\nb") this gives back "a\r\nb".
    for (size_t i = 0; i < Items.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += Items[i].Text;
    }
    return text;
}
