#pragma once

#include "model/Style.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TStyleList;

enum TImportMode : uint8_t
{
    imAddMissing = 0, // only styles the destination lacks
    imReplace = 1,    // also same-named styles, after asking
};

// A request to import styles from another list.
struct TImportStylesInfo
{
    uint8_t Mode { imAddMissing };
    const TStyleList* Source { nullptr };
    std::vector<int32_t> Requested; // indexes into Source
    std::vector<int32_t> Added;     // destination indexes the import appended
    std::vector<int32_t> Replaced;  // destination indexes the import overwrote
    // Styles pulled in only as based-on or next styles of requested ones are never
    // replaced.
    uint8_t ReplaceRequestedOnly { 0 };
};

enum class TAskUser
{
    No,
    Yes,
};

enum class TRecursive
{
    No,
    Yes,
};

struct TStyleName
{
    std::string Name;
    int32_t Index { 0 };
};

// A document's styles (or the built-in set, or a loose list). Paragraph field Style
// of every style equals its index in the list; Add, Delete and Import keep it so.
// Lookups return -1 when nothing matches; a based-on or next index outside the list
// counts as none.
class TStyleList
{
public:
    explicit TStyleList(TDoc* owner = nullptr);
    TStyleList(const TStyleList&) = delete;
    TStyleList& operator=(const TStyleList&) = delete;
    ~TStyleList();

    int32_t Count() const { return static_cast<int32_t>(m_styles.size()); }
    TStyle& operator[](int32_t index) { return *m_styles[static_cast<size_t>(index)]; }
    const TStyle& operator[](int32_t index) const { return *m_styles[static_cast<size_t>(index)]; }
    // The style at an index; nullptr outside the list.
    TStyle* Find(int32_t index);
    const TStyle* Find(int32_t index) const;
    int32_t IndexOf(const TStyle& style) const;

    // Appends and takes ownership; returns the new index.
    int32_t Add(std::unique_ptr<TStyle> style);
    // Styles based on the deleted one take its based-on style; links to it as next
    // style go to "Normal" (index 0). The paragraphs of documents are not touched.
    void Delete(int32_t index);
    // Moves the style to another place, the styles between shifting by one; based-on and
    // next-style links follow the styles they name. Nothing when either index is outside.
    void Move(int32_t from, int32_t to);
    // Replaces every style by a copy of the other list's.
    void Assign(const TStyleList& other);
    // Imports the requested styles with the based-on and next styles they need.
    // All or nothing: on failure or Cancel the list is unchanged and the result false.
    bool Import(TImportStylesInfo& info, TAskUser ask);

    // By stored name, ignoring case by the user's locale; the last match.
    int32_t IndexOfName(std::string_view name) const;
    int32_t IndexOfDisplayName(std::string_view name) const;
    int32_t IndexOfType(int32_t builtInType) const;
    int32_t IndexOfHotKey(int32_t key) const;
    bool HotKeyUsed(int32_t key) const { return key != 0 && IndexOfHotKey(key) >= 0; }
    // The first style that controls that list at that level.
    int32_t IndexOfListStyle(int32_t list, int32_t level) const;

    // Appends the styles the style is based on, nearest first, up to the root; a chain
    // that loops ends before the first style it repeats.
    void GetBasedOnChain(int32_t index, std::vector<int32_t>& chain) const;
    // Appends the styles based on it in list order; recursively, each followed by its
    // own derived styles.
    void CollectDerived(int32_t index, std::vector<int32_t>& derived, TRecursive recursive) const;
    std::vector<TStyleName> GetDisplayNames() const;

    TDoc* Owner { nullptr };

private:
    int32_t IndexOfNameIn(std::string_view name, std::string TStyle::*field) const;

    std::vector<std::unique_ptr<TStyle>> m_styles;
};
