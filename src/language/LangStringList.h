#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLocaleCollator;

// A list of 8-bit strings of one language, each with a number, compared in one of three
// ways: ignoring case under the language's collation (the default), with case under it,
// or byte by byte. A sorted list keeps its order on Add and finds by bisection.
class TLangStringList
{
public:
    struct TItem
    {
        std::string Text;
        int32_t Object { 0 };
    };

    // The half-open index range of the entries that compare equal to a key.
    struct TRun
    {
        int32_t First { 0 };
        int32_t End { 0 };
        bool Empty() const { return First >= End; }
        int32_t Count() const { return End - First; }
    };

    // langId 0: the compare language in force when two strings are compared.
    explicit TLangStringList(int32_t langId = 0);

    int32_t Language() const { return LanguageId; }
    void SetLanguage(int32_t langId);
    bool CaseSensitive() const { return CaseSensitiveFlag; }
    void SetCaseSensitive(bool caseSensitive);
    bool Ordinal() const { return OrdinalFlag; }
    void SetOrdinal(bool ordinal);
    bool Sorted() const { return SortedFlag; }
    // Turning sorting on sorts the entries.
    void SetSorted(bool sorted);

    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    bool IsEmpty() const { return Items.empty(); }
    const std::string& operator[](int32_t index) const { return Items[index].Text; }
    int32_t Object(int32_t index) const { return Items[index].Object; }
    void SetObject(int32_t index, int32_t object) { Items[index].Object = object; }
    const std::vector<TItem>& Entries() const { return Items; }

    // Inserts at the sorted place (after the entries equal to it) or appends; returns the
    // index.
    int32_t Add(std::string_view text, int32_t object = 0);
    // Places the entry at an index of an unsorted list.
    void Insert(int32_t index, std::string_view text, int32_t object = 0);
    void Delete(int32_t index);
    void Clear() { Items.clear(); }
    void Sort();

    // -1, 0 or 1 under the list's comparison.
    int32_t CompareStrings(std::string_view a, std::string_view b) const;
    // A key that equals another text's exactly when CompareStrings finds the two equal.
    std::string CompareKey(std::string_view text) const;
    // Sorted lists: whether an entry equals the key, and in index the first such entry,
    // or the place where the key would be inserted. Unsorted lists search from the start.
    bool Find(std::string_view key, int32_t& index) const;
    // The first entry equal to the key; -1 when none.
    int32_t IndexOf(std::string_view key) const;
    // Every entry equal to the key: a list that ignores case holds "Apple" and "apple"
    // side by side, and a caller that wants one spelling must look at all of them.
    // Unsorted lists answer the first equal entry and those that directly follow it.
    TRun FindEqualRun(std::string_view key) const;

    // Lines end with CR, LF or CR LF; a line ending at the very end adds no empty line.
    void SetText(std::string_view text);
    // The entries joined with CR LF, none after the last.
    std::string Text() const;

private:
    const TLocaleCollator& Collator() const;
    // The collator of a whole search or sort, fetched once (the fetch takes a lock); none
    // for an ordinal list.
    const TLocaleCollator* SearchCollator() const;
    int32_t Compare(const TLocaleCollator* collator, std::string_view a, std::string_view b) const;
    int32_t LowerBound(std::string_view key) const;
    int32_t UpperBound(std::string_view key) const;

    std::vector<TItem> Items;
    int32_t LanguageId { 0 };
    bool CaseSensitiveFlag { false };
    bool OrdinalFlag { false };
    bool SortedFlag { false };
};
