/*
 * Turns a document's style list into what the Styles page shows: rows sorted by shown name and a
 * based-on tree. The model keeps a copy of each style's shown fields and the document's serial
 * number. Refresh compares the document against that copy and rebuilds rows and tree only when
 * they differ. It then picks the highlighted style: the one the document remembers if it still
 * exists, else the caret's. It fixes the list's first visible row and writes the chosen style back
 * into the document's panel state.
 */
#include "panels/StylesPage.h"

#include "model/Doc.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "panels/PanelRules.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

// A style whose display name is empty is shown and sorted by its Name.
const std::string& ShownName(const TStyle& style)
{
    return style.DisplayName.empty() ? style.Name : style.DisplayName;
}

bool IsStyle(const TStyleList& styles, int32_t index)
{
    return index >= 0 && index < styles.Count();
}

// The style's based-on style, -1 for a root (a style based on itself is one too).
int32_t ParentOf(const TStyleList& styles, int32_t index)
{
    // A BasedOn outside the list, such as -1, also makes the style a root.
    const int32_t parent = styles[index].BasedOn;
    return parent != index && IsStyle(styles, parent) ? parent : -1;
}

// Adds the style's node under nodes, with every style below it not placed yet.
void AddSubtree(std::vector<TStyleTreeNode>& nodes, int32_t style,
                const std::vector<std::vector<int32_t>>& children, std::vector<bool>& placed)
{
    // Marking before recursing ends a based-on loop, and skipping placed children keeps each style
    // to one node.
    placed[static_cast<size_t>(style)] = true;
    TStyleTreeNode& node = nodes.emplace_back(TStyleTreeNode { style, {} });
    for (int32_t child : children[static_cast<size_t>(style)]) {
        if (!placed[static_cast<size_t>(child)])
            AddSubtree(node.Children, child, children, placed);
    }
}

} // namespace

std::vector<TStyleNameRow> SortedStyleNames(const TStyleList& styles)
{
    std::vector<TStyleNameRow> rows;
    std::vector<std::u16string> keys;
    // Before sorting rows[i].Style equals i, so keys is indexed by style index and the comparator
    // finds each row's key through its Style.
    for (int32_t i = 0; i < styles.Count(); ++i) {
        rows.push_back({ StyleNameToUtf8(ShownName(styles[i])), i });
        keys.push_back(StyleNameToWide(ShownName(styles[i])));
    }
    // A stable sort keeps styles whose names compare equal in style-list order.
    std::stable_sort(rows.begin(), rows.end(), [&keys](const auto& a, const auto& b) {
        return CompareTextLocale(keys[static_cast<size_t>(a.Style)],
                                 keys[static_cast<size_t>(b.Style)], TLetterCase::Ignore) < 0;
    });
    return rows;
}

std::vector<TStyleTreeNode> BuildStyleTree(const TStyleList& styles)
{
    const std::vector<TStyleNameRow> order = SortedStyleNames(styles);
    std::vector<std::vector<int32_t>> children(static_cast<size_t>(styles.Count()));
    // Walking the rows in name order fills each children list already sorted, so every level of
    // the tree comes out in name order.
    for (const TStyleNameRow& row : order) {
        if (const int32_t parent = ParentOf(styles, row.Style); parent >= 0)
            children[static_cast<size_t>(parent)].push_back(row.Style);
    }
    std::vector<TStyleTreeNode> roots;
    std::vector<bool> placed(static_cast<size_t>(styles.Count()), false);
    for (const TStyleNameRow& row : order) {
        if (ParentOf(styles, row.Style) < 0)
            AddSubtree(roots, row.Style, children, placed);
    }
    // What is left hangs in a based-on loop, which no root reaches.
    for (const TStyleNameRow& row : order) {
        // With A based on B and B based on A, neither is a root; A comes first by name, so A
        // becomes a root and B hangs below it.
        if (!placed[static_cast<size_t>(row.Style)])
            AddSubtree(roots, row.Style, children, placed);
    }
    return roots;
}

int32_t CaretStyleForPage(TDoc& doc)
{
    const int32_t style = doc.CurrentParFormat[TParAttr::Style];
    // Also none when the document has no style list or the caret's style index lies outside it.
    if (style == NotSet || doc.IsOnRowMarksOnly() || !doc.Styles || !IsStyle(*doc.Styles, style))
        return -1;
    return style;
}

// --- The model ------------------------------------------------------------------------

bool TStylesPageModel::StylesDiffer(const TDoc& doc) const
{
    // Refresh only calls this after checking that doc.Styles is set.
    const TStyleList& styles = *doc.Styles;
    // A serial other than the kept one means another document, or that ForceRebuild set it to -1.
    if (doc.SerialNumber != m_docSerial || static_cast<size_t>(styles.Count()) != m_shown.size())
        return true;
    for (int32_t i = 0; i < styles.Count(); ++i) {
        const TStyle& style = styles[i];
        const TShownStyle& shown = m_shown[static_cast<size_t>(i)];
        // Comparing the object's address catches a style list rebuilt with the same values.
        if (shown.Object != &style || shown.Name != style.Name ||
            shown.DisplayName != style.DisplayName || shown.BasedOn != style.BasedOn ||
            shown.HotKey != style.HotKey || !(shown.CharDiffs == style.CharDiffs) ||
            !(shown.ParDiffs == style.ParDiffs))
            return true;
    }
    return false;
}

void TStylesPageModel::TakeStyles(const TStyleList& styles)
{
    m_shown.clear();
    for (int32_t i = 0; i < styles.Count(); ++i) {
        const TStyle& style = styles[i];
        m_shown.push_back({ &style, style.Name, style.DisplayName, style.BasedOn, style.HotKey,
                            style.CharDiffs, style.ParDiffs });
    }
    // Rows and tree come from the same styles, so RowOfStyle and Tree agree.
    m_rows = SortedStyleNames(styles);
    m_tree = BuildStyleTree(styles);
}

TStylesRefreshPlan TStylesPageModel::Refresh(TDoc& doc, bool stylesChanged,
                                             const TStylesView& shown)
{
    // Without a style list the plan is empty and the document's panel state is left as it was.
    if (!doc.Styles)
        return {};
    TStylesRefreshPlan plan;
    plan.Changed = stylesChanged || StylesDiffer(doc);
    if (plan.Changed) {
        TakeStyles(*doc.Styles);
        // The serial is kept only after taking the styles, so Shows turns true only once the rows
        // come from this document.
        m_docSerial = doc.SerialNumber;
    }

    TPanelViewState& state = doc.Panels;
    int32_t& firstRow = state.StyleFirstRow;
    int32_t style = IsStyle(*doc.Styles, state.CurrentStyle) ? state.CurrentStyle : -1;
    // The caret is consulted only when the remembered style is missing or no longer exists.
    const bool fromCaret = style < 0;
    if (fromCaret)
        style = CaretStyleForPage(doc);
    const int32_t row = RowOfStyle(style);
    const int32_t visibleRows = std::max(shown.VisibleRows, 1);
    // Only a style taken from the caret scrolls the list to it, so a remembered style keeps the
    // user's scrolling.
    if (fromCaret && row >= 0)
        firstRow = FirstRowShowing(row, std::max(firstRow, 0), visibleRows);
    // With 30 rows and 10 visible, firstRow ends in 0..20; with fewer rows than visible it is
    // always 0.
    firstRow =
        std::clamp(firstRow, 0, std::max(0, static_cast<int32_t>(m_rows.size()) - visibleRows));

    // An unlisted style is stored as -1, so the next refresh falls back on the caret.
    plan.CurrentStyle = row >= 0 ? style : -1;
    plan.HighlightRow = row;
    plan.FirstVisibleRow = firstRow;
    // Compared against the widgets' state, so a refresh that finds the same highlight, scroll and
    // tree selection asks for no update.
    plan.Update = plan.Changed || row != shown.HighlightRow || firstRow != shown.FirstVisibleRow ||
                  plan.CurrentStyle != shown.TreeStyle;
    state.CurrentStyle = plan.CurrentStyle;
    return plan;
}

int32_t TStylesPageModel::RowOfStyle(int32_t style) const
{
    if (style < 0)
        return -1;
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(),
                     [style](const TStyleNameRow& row) { return row.Style == style; });
    // A linear search over the rows; the row number is the position in name order, not the style
    // index.
    return found == m_rows.end() ? -1 : static_cast<int32_t>(found - m_rows.begin());
}

bool TStylesPageModel::Shows(const TDoc& doc) const
{
    return doc.SerialNumber == m_docSerial;
}

int32_t TStylesPageModel::StyleOfRow(int32_t row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_rows.size()
               ? m_rows[static_cast<size_t>(row)].Style
               : -1;
}
