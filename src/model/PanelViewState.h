#pragma once

#include "model/HeadingList.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What the Control Board's pages remember of each document, so that switching documents
// brings each one's view back. Objects are named by ids (FieldTable) and resolved at use:
// an operation may have freed them since.
struct TPanelViewState
{
    // The Headings page's outline; nullptr until first built.
    std::unique_ptr<TDocMapItems> Headings;

    // A first visible row below zero holds the complement of a row and asks the next
    // refresh to bring the highlighted item into view.
    static int32_t AskToScroll(int32_t firstVisibleRow)
    {
        return firstVisibleRow < 0 ? firstVisibleRow : ~firstVisibleRow;
    }

    // Bookmarks page: the highlighted bookmark (a field id, 0 for none), its first row.
    int32_t CurrentBookmark { 0 };
    int32_t BookmarkFirstRow { 0 };
    // Index page: the highlighted index entry (a field id, 0 for none), its first row.
    int32_t CurrentIndexEntry { 0 };
    int32_t IndexFirstRow { 0 };

    // Styles page: the highlighted style (an index into the document's styles, -1 for
    // none) and the list view's first visible row. Lists page: the highlighted list (a
    // list id, 0 for none) and its first visible row.
    int32_t CurrentStyle { -1 };
    int32_t StyleFirstRow { 0 };
    int32_t CurrentList { 0 };
    int32_t ListFirstRow { 0 };

    // Reveal formatting page: the formatting comparison's state (0 none, 1 waiting for
    // the first fragment, 2 for the second, 3 showing the result) and its two recorded
    // fragments, kept as ranges that later edits may leave past the text (clipped at
    // use); the fragments the report's links name (a link's argument is an index here);
    // the report's expanded item keys and its first visible line.
    int32_t RevealCompareState { 0 };
    std::vector<TTextRange> RevealFragment1;
    std::vector<TTextRange> RevealFragment2;
    std::vector<std::vector<TTextRange>> RevealLinkFragments;
    std::set<std::string> RevealExpandedKeys;
    int32_t RevealFirstLine { 0 };

    // Sections page: the target section, which the page highlights and the section
    // commands act on (a section id, 0 for none), the list's first visible row and the
    // report's first visible line.
    int32_t TargetSection { 0 };
    int32_t SectionFirstRow { 0 };
    int32_t SectionReportTopLine { 0 };
};
