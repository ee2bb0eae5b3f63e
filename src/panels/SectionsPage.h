#pragma once

#include "model/Section.h"
#include "model/TextPosition.h"
#include "panels/SectionReport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDoc;

// The rules of the Sections page of the Control Board, apart from its widgets: which
// section the page highlights, what its list and report show, and what the report's
// links do to the document.

// The report's link identifiers as numbers.
constexpr int32_t SectionLinkId(TSectionReportLink link)
{
    return static_cast<int32_t>(link);
}
// The last header/footer link: the last action on the last slot.
inline constexpr int32_t LastHeaderFooterLink =
    SectionReportHeaderFooterLink(HeaderFooterSlotCount - 1, hfaDelete);

// The cursor numbers over links: the arrow over check boxes and category buttons, the
// pointing hand over the rest.
inline constexpr int32_t ArrowLinkCursor = 1;
inline constexpr int32_t HandLinkCursor = 20;
int32_t SectionLinkCursor(int32_t linkId);
std::string SectionLinkHint(int32_t linkId);

// The text of a list row ("Section %d", numbered from 1).
std::string SectionRowText(int32_t row);
// The report when no section is highlighted.
extern const char* const NoSectionReport;

// The section the page and the section commands act on: an index into the document's
// sections, -1 when none (or when the remembered one is gone).
int32_t TargetSection(TDoc& doc);
void SetTargetSection(TDoc& doc, int32_t section);

// What the page shows: its rows (the sections' ids, in order), the highlighted row, the
// first visible row and the report.
struct TSectionsPageView
{
    std::vector<int32_t> SectionIds;
    int32_t Highlight { -1 };
    int32_t FirstRow { 0 };
    std::string Report;

    bool operator==(const TSectionsPageView&) const = default;
};

// What the page should show now, given how many rows its list has room for. The highlight
// follows the target section, else the one section the caret (or the selection, or the
// header or footer being edited) is in, which becomes the target and is scrolled into
// view. Reads no pagination that is not there: the report leaves out what needs it.
TSectionsPageView ReadSectionsPage(TDoc& doc, int32_t visibleRows);
// Whether the list must be filled again to show the view.
bool SectionRowsDiffer(const TSectionsPageView& shown, const TSectionsPageView& wanted);

// The range that hovering over a row previews: the section from its first paragraph to
// the end of its last; false when there is no such row, or when the caret (the one a
// running preview saved) is inside it, so that nothing needs showing.
bool SectionRowPreviewRange(TDoc& doc, int32_t row, TTextRange& range);

// What the link actions need of the widgets.
struct TSectionLinkHost
{
    // Pops up the "SECTBREAK" menu where the link was clicked (the caret is on the break).
    std::function<void()> PopUpBreakMenu;
    // Shows a laid-out document in the preview window; the document is freed afterwards.
    std::function<void(TDoc& preview)> ShowPreview;
};

// Runs a link of the report of the section. Links that name a section or a slot the
// document no longer has (the report was laid out before an undo) do nothing. Changes to
// sections are one undoable "format sections" step each.
void RunSectionLink(TDoc& doc, int32_t section, int32_t linkId, const TSectionLinkHost& host);

// The commands of the report's pop-up menu (HyperBoxExpandAllCommand, ...CollapseAllCommand).
void RunSectionReportCommand(int32_t commandId);
