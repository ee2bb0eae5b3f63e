#pragma once

#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Small lookups that the list queries and list operations share.

// The list a paragraph names; nullptr for none.
inline TAutoList* ListOfParagraph(const TDoc& doc, int32_t paragraph)
{
    return doc.ListById(doc.Par(paragraph)->Format[TParAttr::List]);
}

// The level a paragraph of the list uses: 0 for a single-level list.
inline int32_t ListLevelOfParagraph(const TAutoList& list, const TPar& par)
{
    if (list.SingleLevel)
        return 0;
    return std::clamp(par.Format[TParAttr::ListLevel], 0, ListLevelCount - 1);
}

// Paragraphs of a style that carries a list are numbered by the style: direct list
// operations leave them alone.
inline bool StyleCarriesList(const TDoc& doc, int32_t style)
{
    const TStyle* record = doc.Styles ? doc.Styles->Find(style) : nullptr;
    return record && record->HasList();
}

inline bool ParagraphStyleCarriesList(const TDoc& doc, int32_t paragraph)
{
    return StyleCarriesList(doc, doc.Par(paragraph)->Format[TParAttr::Style]);
}

// The format without the attributes that place a paragraph in a list, style or table:
// a list level's look may not move paragraphs into another list, style or table.
inline TParFormat WithoutListPlacement(TParFormat format)
{
    for (TParAttr a : { TParAttr::Style, TParAttr::List, TParAttr::ListLevel, TParAttr::InTable })
        format[a] = NotSet;
    return format;
}

// Calls f(list) for every list definition of the document.
template <typename F>
void ForEachDocList(const TDoc& doc, F f)
{
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id) {
        if (TAutoList* list = doc.ListById(id))
            f(*list);
    }
}

// First and last paragraph of one selected range.
struct TParagraphSpan
{
    int32_t First { 0 };
    int32_t Last { 0 };
};

// The paragraphs that the ranges of a set touch, range by range in set order (the
// set normalised first); a caret-only set gives the caret's paragraph.
std::vector<TParagraphSpan> ParagraphSpansOf(const TDoc& doc, const TCompoundFragment& set);
// The same for the selection, or the caret's paragraph without one.
std::vector<TParagraphSpan> SelectedParagraphSpans(const TDoc& doc);
// The set's paragraphs as whole-paragraph ranges.
void SelectParagraphs(TDoc& doc, const std::vector<int32_t>& paragraphs, TCompoundFragment& set);

// The list of the current paragraph format; nullptr when the selection mixes lists or
// has none.
inline TAutoList* CurrentList(const TDoc& doc)
{
    const int32_t id = doc.CurrentParFormat[TParAttr::List];
    return id == NotSet || id == 0 ? nullptr : doc.ListById(id);
}

// The list takes the indents its paragraphs really use: each level whose paragraphs
// have both indents set (and agree on them) gets their first-line and left indents.
void TakeIndentsInUse(TDoc& doc, TAutoList& list);

// The first paragraph of the selection's first span, or the caret's paragraph.
int32_t FirstSelectedParagraph(const TDoc& doc);

// The list of the nearest paragraph before the selection, in its story, that the
// predicate accepts; nullptr when none.
template <typename Predicate>
TAutoList* FindListBeforeSelection(const TDoc& doc, Predicate accepts)
{
    const int32_t first = FirstSelectedParagraph(doc);
    const int32_t storyFirst = std::max(doc.StoryFirst(doc.StoryOfParagraph(first)), 0);
    for (int32_t p = std::min(first, doc.ParCount()) - 1; p >= storyFirst; --p) {
        TAutoList* candidate = ListOfParagraph(doc, p);
        if (candidate && accepts(*candidate))
            return candidate;
    }
    return nullptr;
}

// Accepts another list with the same kinds of levels: one that a list's paragraphs may
// resume.
inline auto OtherListOfSameKind(const TAutoList& list)
{
    return [&list](const TAutoList& other) {
        return &other != &list && AutoListsEqual(other, list, leTypesOnly);
    };
}
