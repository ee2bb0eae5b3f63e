#pragma once

#include <cstdint>
#include <string>

class TDoc;
class TField;

// Link identifiers of the section report, the ones the Sections page acts on.
enum class TSectionReportLink : int32_t
{
    // 0-5: expand or collapse the category of that number.
    BreakBefore = 6,
    BreakAfter = 7,
    Columns = 8,
    Paper = 9,
    Margins = 10,
    MirrorMargins = 11,
    SuppressEndnotes = 12,
    FootnoteSeparators = 13,
    EndnoteSeparators = 14,
    PageNumbering = 15,
    HeaderFooter = 16, // + 4 x slot + the TSectionReportHeaderFooterAction
    DifferentFirstPage = 40,
    DifferentOddEven = 41,
    FootnoteOptions = 42,
    EndnoteOptions = 43,
    Section = 44, // + the section's index: highlight that section
};

enum TSectionReportHeaderFooterAction : int32_t
{
    hfaCreate = 0,
    hfaViewEdit = 1,
    hfaCreateOwn = 2, // a copy of the inherited container
    hfaDelete = 3,
};

// The report's categories; bit c of the expanded set ("SectMan_PropCategories") is
// category c.
enum TSectionReportCategory : int32_t
{
    srcBreaks = 0,
    srcPageSettings = 1,
    srcColumns = 2,
    srcPageNumbering = 3,
    srcHeadersFooters = 4,
    srcNotes = 5,
};
inline constexpr int32_t SectionReportCategoryCount = 6;

constexpr int32_t SectionReportHeaderFooterLink(int32_t slot, int32_t action)
{
    return static_cast<int32_t>(TSectionReportLink::HeaderFooter) + 4 * slot + action;
}

// Whether a header or footer container holds nothing: one paragraph with only its mark.
bool IsEmptyHeaderFooter(const TDoc& doc, const TField& container);

// The properties report of the section of that index (in document order), in the
// hyperlink-box markup the Sections page shows; empty for an index outside the document.
// The section bounds and the field list must be up to date. Lengths are in the user's
// unit; the decimal separator is the user's unless one is given.
//
// The note that no page uses a header or footer reads the pagination only once it is
// complete, and never paginates: until then the note is left out, and the main window's
// update that follows the end of background pagination refreshes the page, which builds
// the report again with the note.
std::string BuildSectionReport(const TDoc& doc, int32_t section);
std::string BuildSectionReport(const TDoc& doc, int32_t section, char16_t decimalSeparator);
