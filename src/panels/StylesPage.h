#pragma once

#include "foundation/Options.h"
#include "foundation/ServiceTable.h"
#include "model/Formats.h"

#include <cstdint>
#include <string>
#include <vector>

class TDoc;
class TStyle;
class TStyleList;

// The rules of the Styles page of the Control Board, apart from its widgets: the styles
// by name for the list view, the based-on tree, and the refresh that follows the active
// document and rebuilds only on a change.

// Bits of the "Internal" flags the page shows: the list view (else the tree; the style
// manager keeps its view kind in the same bit) and the pop-up descriptions.
inline constexpr uint32_t StylesPageListViewBit = TInternalOptions::ifStyleManagerTree;
inline constexpr uint32_t StylesPageDescriptionsBit = TInternalOptions::ifStylePaletteDescriptions;

// One row of the list view: a style's display name and its index in the style list.
struct TStyleNameRow
{
    std::string Name;
    int32_t Style { -1 };

    bool operator==(const TStyleNameRow&) const = default;
};

// The rows of every style, sorted by display name (ignoring case).
std::vector<TStyleNameRow> SortedStyleNames(const TStyleList& styles);

// A style of the tree and the styles based on it, in name order.
struct TStyleTreeNode
{
    int32_t Style { -1 };
    std::vector<TStyleTreeNode> Children;
};

// The based-on tree: its roots are the styles based on no style, in name order, with the
// styles based on each below it, recursively. The styles of a based-on chain that loops
// (a damaged document) hang from the first of them in name order, each shown once.
std::vector<TStyleTreeNode> BuildStyleTree(const TStyleList& styles);

// What the page shows of a style: enough to see that the document's style changed.
struct TShownStyle
{
    const TStyle* Object { nullptr };
    std::string Name;
    std::string DisplayName;
    int32_t BasedOn { -1 };
    int32_t HotKey { 0 };
    TCharFormat CharDiffs;
    TParFormat ParDiffs;

    bool operator==(const TShownStyle&) const = default;
};

// What the page's views show now, as the refresh reads them from the widgets.
struct TStylesView
{
    int32_t HighlightRow { -1 }; // -1: none
    int32_t FirstVisibleRow { 0 };
    // Whole rows the list view's height holds.
    int32_t VisibleRows { 1 };
    // The style of the tree's selected node, -1 for none.
    int32_t TreeStyle { -1 };
};

// What a refresh found and where the views go.
struct TStylesRefreshPlan
{
    // The styles differ from those shown: the list is filled and the tree built again.
    bool Changed { false };
    // Something the views show must change (always with Changed).
    bool Update { false };
    int32_t HighlightRow { -1 };
    int32_t FirstVisibleRow { 0 };
    // The highlighted style, -1 for none.
    int32_t CurrentStyle { -1 };
};

// Keeps the styles the page shows and compares the document's with them.
class TStylesPageModel
{
public:
    // Compares the document's styles with the page's copy (another document, another
    // count, the styles-changed flag or any style that differs) and plans the views.
    // The document remembers the highlighted style and the first visible row.
    TStylesRefreshPlan Refresh(TDoc& doc, bool stylesChanged, const TStylesView& shown);

    const std::vector<TStyleNameRow>& Rows() const { return m_rows; }
    const std::vector<TStyleTreeNode>& Tree() const { return m_tree; }
    // The row of a style in the list view; -1 when it is not listed.
    int32_t RowOfStyle(int32_t style) const;
    // The style of a row; -1 outside the list.
    int32_t StyleOfRow(int32_t row) const;
    // The next refresh builds the views again, whatever it finds.
    void ForceRebuild() { m_docSerial = -1; }
    // Whether the rows were taken from the document.
    bool Shows(const TDoc& doc) const;

private:
    bool StylesDiffer(const TDoc& doc) const;
    void TakeStyles(const TStyleList& styles);

    int32_t m_docSerial { -1 };
    std::vector<TShownStyle> m_shown;
    std::vector<TStyleNameRow> m_rows;
    std::vector<TStyleTreeNode> m_tree;
};

// The style the page highlights when the document remembers none that exists: that of
// the caret's paragraph, none when it is mixed or the caret is on table row marks only.
int32_t CaretStyleForPage(TDoc& doc);

// The Styles page's commands, which the page answers while it exists; the paragraph
// commands reach them through the program's paragraph dialog table. The page installs
// itself (SetServiceTable); the neutral table does nothing.
class TStylesPageCommands
{
public:
    virtual ~TStylesPageCommands() = default;

    // 9600 new, 9601 modify, 9625 import.
    virtual void ExecuteCommand(int32_t /*commandId*/) {}
    virtual void DeleteSelectedStyle() {}
    // Selects the paragraphs of the highlighted style, or with countOnly only counts
    // them; the number of paragraphs.
    virtual int32_t SelectStyleParagraphs(bool /*countOnly*/) { return 0; }
};
