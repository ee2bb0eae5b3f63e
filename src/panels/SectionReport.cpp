/*
 * Builds one section's properties report as a single string in hyperlink-box markup.
 * BuildSectionReport checks the index and hands it to a TSectionReportBuilder. Build walks the
 * categories in enum order. For each one it appends a title with an expand/collapse link, then the
 * body lines, but only when the category's bit is set in the user's stored expanded set. Links
 * carry TSectionReportLink ids, or ids computed from a slot and action, that the Sections page
 * decodes to act on. The builder reads the document's sorted sections, the options and, for one
 * note, the current pagination.
 */
#include "panels/SectionReport.h"

#include "foundation/DisplayText.h"
#include "foundation/HyperBoxLayout.h"
#include "foundation/MessageDialog.h"
#include "foundation/NumberTexts.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/HeaderFooters.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace {

using std::to_string;

// Indexed by TSectionReportCategory value, so the order must match the enum; each entry is the
// title shown after that category's expand box.
constexpr std::array<std::string_view, SectionReportCategoryCount> CategoryNames {
    "Breaks",         "Page Settings",   "Column Settings",
    "Page Numbering", "Headers/Footers", "Footnotes/Endnotes",
};
// Indexed through NameAt by a section's BreakKind; a kind outside 0..3 shows as the first entry.
constexpr std::array<std::string_view, 4> BreakNames {
    "continuous section break",
    "next page section break",
    "even page section break",
    "odd page section break",
};
// Entry 1 is chosen when the low byte of the orientation parameter is 1; every other value shows
// portrait.
constexpr std::array<std::string_view, 2> OrientationNames {
    "portrait orientation",
    "landscape orientation",
};
// Indexed by the low byte of a note restart setting: footnotes can reach all three entries through
// NameAt, while endnotes are mapped onto the first two only.
constexpr std::array<std::string_view, 3> NoteRestartNames {
    "numbering continues from previous section",
    "numbering restarts with each new section",
    "numbering restarts on each new page",
};

// How each header/footer slot is named in the report's texts.
struct TSlotTexts
{
    std::string_view Name;  // "Even Page header"
    std::string_view Pages; // the pages that use it, as the inherited text names them
    // "is" or "are", chosen to agree with Pages in the inherited-slot sentence ("First page is",
    // "Odd pages are").
    std::string_view Verb;
};
// Indexed directly by slot number, so the rows must stay in the order of the slot values.
constexpr std::array<TSlotTexts, HeaderFooterSlotCount> SlotTexts { {
    { "Even Page header", "Even pages", "are" },
    { "Odd Page header", "Odd pages", "are" },
    { "Even Page footer", "Even pages", "are" },
    { "Odd Page footer", "Odd pages", "are" },
    { "First Page header", "First page", "is" },
    { "First Page footer", "First page", "is" },
} };
// Odd pages first: they are the ones every document has.
constexpr std::array<int, HeaderFooterSlotCount> SlotDisplayOrder {
    hfHeader, hfFooter, hfEvenHeader, hfEvenFooter, hfFirstHeader, hfFirstFooter,
};

// The same character appears literally around "Note:" in the message templates below, so both mark
// bold text the same way.
constexpr std::string_view BoldToggle = "\v";
// Put before every category title except the first, which gets a single "\r" instead.
constexpr std::string_view CategorySeparator = "\r\r\020\r";
constexpr std::string_view ViewEdit = "View\240/\240Edit";
constexpr std::string_view ChangeText = "Change...";
// With 5, a page-number sample reads "1, 2, 3, 4, 5, ..." rendered in the section's number style.
constexpr int32_t PageNumberSampleCount = 5;
// Notes show one number fewer: "1, 2, 3, 4, ...".
constexpr int32_t NoteNumberSampleCount = 4;

// The entry of a name table; the first one for a value that a damaged file put out of
// range.
template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int32_t index)
{
    // For example, NameAt(BreakNames, 7) and NameAt(BreakNames, -1) both give "continuous section
    // break".
    return index >= 0 && static_cast<size_t>(index) < N ? names[static_cast<size_t>(index)]
                                                        : names[0];
}

// Uppercases only the first character. The cast to unsigned char keeps std::toupper defined for
// bytes above 127. The result is used to start a break link at the head of a line.
std::string Capitalized(std::string_view text)
{
    std::string result(text);
    if (!result.empty())
        result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    return result;
}

std::string Link(TSectionReportLink id, std::string_view text)
{
    return MakeHyperBoxLink(static_cast<int32_t>(id), text);
}

std::string CheckBox(TSectionReportLink id, bool on)
{
    // The link text is a single box character, checked or not; callers append the label after the
    // link, so only the box is clickable.
    return Link(id, std::string(1, static_cast<char>(on ? hbm::CheckedBox : hbm::CheckBox)));
}

std::string SectionName(int32_t index)
{
    // Converts the 0-based index to the 1-based number users see: index 0 gives "Section 1".
    return "Section " + to_string(index + 1);
}

// "1, 2, 3, ..." for a numbering sample.
template <typename TFormat>
std::string NumberSample(int32_t count, TFormat format)
{
    // Every number is followed by ", ", so the ellipsis comes after the last separator; a count of
    // 0 yields just "...".
    std::string sample;
    for (int32_t n = 1; n <= count; ++n)
        sample += format(n) + ", ";
    return sample + "...";
}

bool PaginationSettled(const TDoc& doc)
{
    // Pagination counts as settled only when the document has been paginated and no repagination
    // is waiting.
    return doc.Flag(dfPaginated) && !doc.Flag(dfRepaginationPending);
}

bool AnyPageShows(const TDoc& doc, const TField* container)
{
    // Matches by pointer identity against each page's header and footer field; an empty page list
    // gives false.
    return std::any_of(doc.Pages.begin(), doc.Pages.end(), [container](const TPage* page) {
        return page->HeaderField == container || page->FooterField == container;
    });
}

// One-shot builder for one section: constructed with a valid index, then Build is called. Build
// moves m_text out, leaving it valid but unspecified, so a second call would not repeat the
// report.
class TSectionReportBuilder
{
public:
    // The index must be inside SortedSections; BuildSectionReport checks this. m_sections refers
    // to the document's own vector, so the document must outlive the builder and keep that vector
    // unchanged while it runs. The options are read once, here.
    TSectionReportBuilder(const TDoc& doc, int32_t index, char16_t decimalSeparator)
        : m_doc(doc), m_sections(doc.SortedSections), m_n(index),
          m_section(*m_sections[static_cast<size_t>(index)]),
          m_expanded(GetOptions().Internal.SectionManagerCategories),
          m_unit(GetOptions().General.Measurements), m_decimalSeparator(decimalSeparator)
    {}

    std::string Build()
    {
        // A document with one section has no breaks to describe, so its report starts at page
        // settings.
        if (m_sections.size() > 1)
            AppendSectionCategory(srcBreaks);
        // The remaining categories follow in enum order, starting after srcBreaks.
        for (int32_t category = srcPageSettings; category < SectionReportCategoryCount; ++category)
            AppendSectionCategory(category);
        m_text += "\r\r";
        return std::move(m_text);
    }

private:
    // The title is always appended; the body is added only when the title reports the category
    // expanded. The default case covers srcNotes.
    void AppendSectionCategory(int32_t category)
    {
        if (!AppendSectionCategoryHeader(category))
            return;
        // Separates the title line from the body.
        m_text += '\r';
        switch (category) {
        case srcBreaks:
            AppendBreaks();
            break;
        case srcPageSettings:
            AppendPageSettings();
            break;
        case srcColumns:
            AppendColumns();
            break;
        case srcPageNumbering:
            AppendPageNumbering();
            break;
        case srcHeadersFooters:
            AppendHeadersFooters();
            break;
        default:
            AppendNotes();
            break;
        }
    }

    // Returns whether the category is expanded.
    bool AppendSectionCategoryHeader(int32_t category)
    {
        // Bit n of the stored set is category n: with 0b000110, page settings and columns are
        // expanded and the rest collapsed. The six categories fit in the uint8_t.
        const bool expanded = (m_expanded >> category & 1) != 0;
        m_text += m_text.empty() ? "\r" : CategorySeparator;
        // The expand/collapse link id is the category number itself (0..5), the range
        // TSectionReportLink leaves free below BreakBefore.
        m_text += MakeHyperBoxLink(
            category,
            std::string(1, static_cast<char>(expanded ? hbm::CollapseBox : hbm::ExpandBox)));
        m_text += BoldToggle;
        m_text += static_cast<char>(hbm::InactiveLink);
        m_text += static_cast<char>(hbm::LinkTarget);
        m_text += to_string(category);
        m_text += static_cast<char>(hbm::LinkTargetEnd);
        m_text += CategoryNames[static_cast<size_t>(category)];
        // The colon appears only when a body follows the title.
        if (expanded)
            m_text += ':';
        m_text += BoldToggle;
        m_text += static_cast<char>(hbm::InactiveLink);
        return expanded;
    }

    void AppendBreaks()
    {
        // From the second section on, the break before this one is the previous section's
        // BreakKind, so the link shows that section's break.
        if (m_n > 0) {
            const TSection& previous = SectionOf(m_n - 1);
            Line(BreakLink(TSectionReportLink::BreakBefore, previous) + " before.");
            // When the previous section has BandMark set, the message explains why this section
            // starts on a new page.
            if (previous.BandMark) {
                Block(FormatMessageText(
                    "\vNote:\v %s includes bottom-aligned footnotes on its last page. To avoid "
                    "mixing footnotes from different sections on the same page, Section %s will "
                    "start on a new page despite the fact that a continuous section break "
                    "precedes it.",
                    { SectionLink(m_n - 1), to_string(m_n + 1) }));
            }
        }
        // The last section has no break after it, so the category ends here.
        if (IsLast())
            return;
        // The break after a section is its own BreakKind.
        Line(BreakLink(TSectionReportLink::BreakAfter, m_section) + " after.");
        if (m_section.BandMark) {
            Block(FormatMessageText(
                "\vNote:\v Section %s includes bottom-aligned footnotes on its last page. To "
                "avoid mixing footnotes from different sections on the same page, %s will start "
                "on a new page despite the fact that a continuous section break precedes it.",
                { to_string(m_n + 1), SectionLink(m_n + 1) }));
        }
    }

    void AppendPageSettings()
    {
        const TPageParams& params = m_section.PageParams;
        // Only a low byte of 1 counts as landscape; it picks the entry of OrientationNames and the
        // named paper size text.
        const bool landscape = (params[TPageParams::ppOrientation] & 0xFF) == 1;
        Line(FormatMessageText("Paper format: %s, %s. %s",
                               { PaperText(), NameAt(OrientationNames, landscape ? 1 : 0),
                                 Link(TSectionReportLink::Paper, ChangeText) }));
        // All six margins are stored in twips and go through Length, so they show in the user's
        // unit with its suffix.
        Block(FormatMessageText(
            "Margins: left %s, top %s, right %s, bottom %s, header %s, footer %s. %s",
            { Length(params[TPageParams::ppLeftMargin]), Length(params[TPageParams::ppTopMargin]),
              Length(params[TPageParams::ppRightMargin]),
              Length(params[TPageParams::ppBottomMargin]),
              Length(params[TPageParams::ppHeaderDistance]),
              Length(params[TPageParams::ppFooterDistance]),
              Link(TSectionReportLink::Margins, ChangeText) }));
        // Pages that follow a continuous break display another section's setup, so the shown
        // settings need the note that explains this.
        if (FollowsContinuousBreak())
            AppendGoverningSectionNote();
        m_text += "\r\r";
        // The box shows this section's flag, while the label speaks of all sections.
        m_text +=
            CheckBox(TSectionReportLink::MirrorMargins, params.Flag(TPageParams::pfMirrorMargins));
        m_text += "Mirror margins in all the document sections";
    }

    // The pages of a section after a continuous break take the page setup of the
    // section that started them.
    void AppendGoverningSectionNote()
    {
        // Walks back past each section that ends in a continuous break. Example: m_n = 4 where
        // sections 3 and 2 (0-based) both end in continuous breaks and section 1 does not;
        // governing ends at 2, so the text names Section 3, and adjacent is false.
        int32_t governing = m_n;
        while (governing > 0 && SectionOf(governing - 1).Format.BreakKind == sbContinuous)
            --governing;
        const std::string self = to_string(m_n + 1);
        const std::string governingLink = SectionLink(governing);
        // Adjacent picks the singular "a Continuous Section Break" wording. In the series case,
        // the break to change is the one right before this section, so the eighth argument links
        // to m_n - 1 rather than to the governing section.
        const bool adjacent = m_n - governing == 1;
        std::string_view format =
            adjacent
                ? "\vNote:\v The above settings are those of Section %s. Even so, the pages of "
                  "Section %s currently display with the margins and page format of %s. This is "
                  "because Section %s is separated from %s by a \vContinuous\v Section Break. If "
                  "you want the Section %s pages to display with their own individual settings, "
                  "you need to change the \vtype\v of section break separating Section %s from "
                  "%s.\r%s"
                : "\vNote:\v The above settings are those of Section %s. Even so, the pages of "
                  "Section %s currently display with the margins and page format of %s. This is "
                  "because Section %s is separated from %s by a series of \vContinuous\v Section "
                  "Breaks. If you want the Section %s pages to display with their own individual "
                  "settings, you need to change the \vtype\v of section break separating Section "
                  "%s from %s.\r%s";
        // The last placeholder is a BreakBefore link, the same id that opens the break menu from
        // the Breaks category.
        Block(FormatMessageText(
            format, { self, self, governingLink, self, governingLink, self, self,
                      adjacent ? governingLink : SectionLink(m_n - 1),
                      Link(TSectionReportLink::BreakBefore, "Click here to change break type.") }));
    }

    void AppendColumns()
    {
        const TSectionFormat& format = m_section.Format;
        const std::string change = Link(TSectionReportLink::Columns, ChangeText);
        // A ColumnCount of 0 or 1 is both reported as one column.
        if (format.ColumnCount <= 1) {
            Line("1 column. " + change);
            return;
        }
        // Example: 3 columns, equal widths, line between gives "3 columns; equal column width;
        // line between columns. Change...".
        Line(FormatMessageText(
            "%s columns; %s%s. %s",
            { to_string(format.ColumnCount),
              format.EqualWidths ? "equal column width" : "columns can have different widths",
              format.LineBetween ? "; line between columns" : "", change }));
    }

    void AppendPageNumbering()
    {
        const int32_t style = m_section.PageNumberFormat;
        const std::string sample = NumberSample(
            PageNumberSampleCount, [style](int32_t n) { return FormatNumberInStyle(n, style); });
        // A PageNumberStart of -1 means numbering continues; any other value is shown in the
        // section's own number style.
        const std::string start =
            m_section.PageNumberStart == -1
                ? std::string("numbering continues from previous section")
                : "numbering starts at " + FormatNumberInStyle(m_section.PageNumberStart, style);
        Line(FormatMessageText(
            "Default number format: %s; %s. %s",
            { sample, start, Link(TSectionReportLink::PageNumbering, ChangeText) }));
    }

    void AppendHeadersFooters()
    {
        // After a continuous break the pages show the previous section's headers and footers, so
        // this section's own are listed as unused instead of slot by slot.
        if (FollowsContinuousBreak())
            AppendUnusedHeadersFooters();
        else
            AppendUsedHeadersFooters();
        m_text += "\r\r";
        m_text += CheckBox(TSectionReportLink::DifferentOddEven,
                           m_section.PageParams.Flag(TPageParams::pfFacingPages));
        // The box reflects this section's facing-pages flag, while the label speaks of all
        // sections.
        m_text += "Different headers/footers on odd and even pages in all the document sections";
    }

    void AppendUsedHeadersFooters()
    {
        // Slots are separated by one "\r", with none before the first slot.
        bool first = true;
        for (const int slot : SlotDisplayOrder) {
            if (!first)
                m_text += '\r';
            first = false;
            // A slot with its own container is described as such; otherwise the text traces where
            // its content comes from.
            if (const TField* own = Container(m_section, slot))
                AppendOwnSlot(slot, *own);
            else
                AppendInheritedSlot(slot);
        }
        m_text += "\r\r";
        m_text += CheckBox(TSectionReportLink::DifferentFirstPage,
                           m_section.PageParams.Flag(TPageParams::pfTitlePage));
        // Unlike the odd/even box, this label names only the current section.
        m_text += "Different header and footer on the first page of Section " + to_string(m_n + 1);
    }

    void AppendOwnSlot(int slot, const TField& container)
    {
        const bool empty = IsEmptyHeaderFooter(m_doc, container);
        // Section 0's empty containers are reported as "No own" without View/Edit or Delete links.
        if (empty && m_n == 0) {
            // The first section's empty containers are the ones header editing makes for
            // every slot; they count as none.
            Line(NoOwnText(slot));
            return;
        }
        // An empty container in a later section is reported as "Blank", with the same links as a
        // filled one.
        Line(FormatMessageText(empty ? "Blank %s. %s or %s" : "%s. %s or %s",
                               { SlotTexts[static_cast<size_t>(slot)].Name,
                                 HeaderFooterLink(slot, hfaViewEdit, ViewEdit),
                                 HeaderFooterLink(slot, hfaDelete, "Delete") }));
        // The note is skipped in draft view, where pages do not apply, and for empty containers.
        if (!empty && !m_doc.IsDraftView() && PaginationSettled(m_doc) &&
            !AnyPageShows(m_doc, &container)) {
            Line(FormatMessageText("\016\vNote:\v currently, none of the document pages use "
                                   "this %s.\016",
                                   { ContainerWord(slot) }));
        }
    }

    void AppendInheritedSlot(int slot)
    {
        // Searches back for the nearest earlier section that has its own container in this slot.
        int32_t source = m_n - 1;
        while (source >= 0 && !Container(SectionOf(source), slot))
            --source;
        // Both no earlier owner and an owner that is only section 0's empty container report "No
        // own". Reaching source 0 means sections 1 to m_n - 1 lack the slot.
        if (source < 0 ||
            (source == 0 && IsEmptyHeaderFooter(m_doc, *Container(SectionOf(0), slot)))) {
            Line(NoOwnText(slot));
            return;
        }
        const TSlotTexts& texts = SlotTexts[static_cast<size_t>(slot)];
        const std::string self = to_string(m_n + 1);
        // Example, with source 0 and a slot whose texts are "Odd Page header", "Odd pages", "are",
        // for m_n = 2: "Section 3 has no defined individual Odd Page header. The Odd pages of
        // Section 3 are currently using the Odd Page header of Section 1. Create own ...".
        Line(FormatMessageText(
            "Section %s has no defined individual %s. The %s of Section %s %s currently using "
            "the %s of %s. %s.",
            { self, texts.Name, texts.Pages, self, texts.Verb, texts.Name, SectionLink(source),
              HeaderFooterLink(
                  slot, hfaCreateOwn,
                  FormatMessageText("Create own %s for Section %s", { texts.Name, self })) }));
    }

    // The section shows the headers and footers of the one before it; its own are kept
    // but unused.
    void AppendUnusedHeadersFooters()
    {
        const std::string self = to_string(m_n + 1);
        m_text += FormatMessageText(
            "\rThe document pages of Section %s use headers and footers of previous section "
            "because Section %s is separated from previous section by a \vContinuous\v Section "
            "Break.",
            { self, self });
        // Without own containers the explanation stands alone and the slot list is skipped.
        const bool hasOwn = std::any_of(SlotDisplayOrder.begin(), SlotDisplayOrder.end(),
                                        [this](int slot) { return Container(m_section, slot); });
        if (!hasOwn)
            return;
        m_text += FormatMessageText(" But Section %s still has its own headers/footers that are "
                                    "not used by any of the document pages:\r",
                                    { self });
        // Unused containers get a "View" link rather than "View / Edit", since no page shows them
        // for editing.
        for (const int slot : SlotDisplayOrder) {
            if (!Container(m_section, slot))
                continue;
            Line(
                FormatMessageText("%s. %s or %s", { SlotTexts[static_cast<size_t>(slot)].Name,
                                                    HeaderFooterLink(slot, hfaViewEdit, "View"),
                                                    HeaderFooterLink(slot, hfaDelete, "Delete") }));
        }
    }

    void AppendNotes()
    {
        const TNoteSettings& footnotes = m_section.FootnoteSettings;
        const TNoteSettings& endnotes = m_section.EndnoteSettings;
        m_text += '\r';
        // Only npPageBottom reads "bottom of page"; every other position reads "below text".
        m_text += FormatMessageText(
            "Footnote location: %s; number format: %s; footnote numbering starts at: %s; %s. %s",
            { footnotes.Position == npPageBottom ? "bottom of page" : "below text",
              NoteSample(footnotes),
              FormatNoteNumber(footnotes.StartNumber, footnotes.NumberFormat),
              NameAt(NoteRestartNames, footnotes.Restart & 0xFF),
              Link(TSectionReportLink::FootnoteOptions, ChangeText) });
        m_text += "\r\r";
        // Only npEndOfDocument reads "end of document". For the restart text, only a low byte of 1
        // maps to "restarts with each new section"; every other value reads "continues", so
        // endnotes never show the per-page entry.
        m_text += FormatMessageText(
            "Endnote location: %s; number format: %s; endnote numbering starts at: %s; %s. %s",
            { endnotes.Position == npEndOfDocument ? "end of document" : "end of section",
              NoteSample(endnotes), FormatNoteNumber(endnotes.StartNumber, endnotes.NumberFormat),
              NoteRestartNames[(endnotes.Restart & 0xFF) == 1 ? 1 : 0],
              Link(TSectionReportLink::EndnoteOptions, ChangeText) });
        // Suppressing endnotes is a flag of this section; the two separator boxes read
        // document-wide bits.
        AppendCheckBoxLine(TSectionReportLink::SuppressEndnotes,
                           m_section.PageParams.Flag(TPageParams::pfNoEndnotesHere),
                           "Suppress endnotes");
        AppendCheckBoxLine(TSectionReportLink::FootnoteSeparators,
                           (m_doc.NoteSeparatorFlags & FootnoteSeparatorBit) != 0,
                           "Footnote separators in all the document sections");
        AppendCheckBoxLine(TSectionReportLink::EndnoteSeparators,
                           (m_doc.NoteSeparatorFlags & EndnoteSeparatorBit) != 0,
                           "Endnote separators in all the document sections");
    }

    void AppendCheckBoxLine(TSectionReportLink id, bool on, std::string_view text)
    {
        m_text += "\r\r";
        m_text += CheckBox(id, on);
        m_text += text;
    }

    // --- Texts ---------------------------------------------------------------------

    void Line(std::string_view text)
    {
        // Line starts on the next line; Block leaves a blank line before its text.
        m_text += '\r';
        m_text += text;
    }

    void Block(std::string_view text)
    {
        m_text += "\r\r";
        m_text += text;
    }

    std::string Length(int32_t twips) const
    {
        return Number(twips) + std::string(GetUnitSuffix(m_unit));
    }

    std::string Number(int32_t twips) const
    {
        // The result of TwipsToUnits is treated as hundredths of the unit: 254 would show as 2.54,
        // written with the chosen decimal separator.
        return FormatGeneralNumber(TwipsToUnits(twips, m_unit) / 100.0, m_decimalSeparator);
    }

    std::string PaperText() const
    {
        const TPageParams& params = m_section.PageParams;
        const int32_t width = params[TPageParams::ppWidth];
        const int32_t height = params[TPageParams::ppHeight];
        // The page size is looked up by width and height alone. A custom size shows both numbers
        // with the unit suffix once, after the height.
        const int32_t size = FindPredefinedPageSize(width, height);
        if (size == CustomPageSize) {
            return FormatMessageText("custom, %s x %s%s",
                                     { Number(width), Number(height), GetUnitSuffix(m_unit) });
        }
        // Named sizes get the orientation too, using the same low-byte test as AppendPageSettings.
        return GetPageSizeText(size, (params[TPageParams::ppOrientation] & 0xFF) == 1);
    }

    std::string BreakLink(TSectionReportLink id, const TSection& section) const
    {
        return Link(id, Capitalized(NameAt(BreakNames, section.Format.BreakKind)));
    }

    static std::string SectionLink(int32_t index)
    {
        // The id is Section plus the 0-based index: index 2 gives link 46, which the Sections page
        // turns back into index 2.
        return MakeHyperBoxLink(static_cast<int32_t>(TSectionReportLink::Section) + index,
                                SectionName(index));
    }

    static std::string HeaderFooterLink(int slot, int32_t action, std::string_view text)
    {
        // SectionReportHeaderFooterLink gives 16 + 4 × slot + action: for example, slot 1 with
        // hfaDelete gives 23.
        return MakeHyperBoxLink(SectionReportHeaderFooterLink(slot, action), text);
    }

    static std::string NoOwnText(int slot)
    {
        return FormatMessageText("No own %s. %s", { SlotTexts[static_cast<size_t>(slot)].Name,
                                                    HeaderFooterLink(slot, hfaCreate, "Create") });
    }

    static std::string_view ContainerWord(int slot)
    {
        return IsHeaderSlot(slot) ? "header" : "footer";
    }

    static std::string NoteSample(const TNoteSettings& settings)
    {
        return NumberSample(NoteNumberSampleCount, [&settings](int32_t n) {
            return FormatNoteNumber(n, settings.NumberFormat);
        });
    }

    static const TField* Container(const TSection& section, int slot)
    {
        // Null when the section has no container of its own in the slot.
        return section.HeadersFooters[static_cast<size_t>(slot)];
    }

    const TSection& SectionOf(int32_t index) const
    {
        return *m_sections[static_cast<size_t>(index)];
    }

    // True for the last index, including when the document has a single section.
    bool IsLast() const { return static_cast<size_t>(m_n) + 1 >= m_sections.size(); }

    bool FollowsContinuousBreak() const
    {
        // The first section follows no break, so it never counts.
        return m_n > 0 && SectionOf(m_n - 1).Format.BreakKind == sbContinuous;
    }

    // Bits of the document's note-separator flags.
    static constexpr uint8_t FootnoteSeparatorBit = 1;
    // These bits must stay equal to the ones SectionsPage.cpp toggles on the document's separator
    // flags.
    static constexpr uint8_t EndnoteSeparatorBit = 2;

    const TDoc& m_doc;
    const std::vector<TSection*>& m_sections;
    const int32_t m_n;
    const TSection& m_section;
    // Bit set of expanded categories, read from the options once per report.
    const uint8_t m_expanded;
    // The user's measurement unit, used for every length and its suffix.
    const uint8_t m_unit;
    const char16_t m_decimalSeparator;
    std::string m_text;
};

} // namespace

bool IsEmptyHeaderFooter(const TDoc& doc, const TField& container)
{
    // The container spans exactly one valid paragraph, and that paragraph's length is 1. A
    // paragraph index outside the document counts as not empty.
    const int32_t paragraph = container.Range.Start.Paragraph;
    return paragraph == container.Range.End.Paragraph && paragraph >= 0 &&
           paragraph < doc.ParCount() && doc.Par(paragraph)->Length() == 1;
}

std::string BuildSectionReport(const TDoc& doc, int32_t section)
{
    // Uses the user's decimal separator.
    return BuildSectionReport(doc, section, GetUserDecimalSeparator());
}

std::string BuildSectionReport(const TDoc& doc, int32_t section, char16_t decimalSeparator)
{
    // An index outside the sorted sections gives an empty report, since the builder would
    // otherwise index past the vector.
    if (section < 0 || static_cast<size_t>(section) >= doc.SortedSections.size())
        return {};
    return TSectionReportBuilder(doc, section, decimalSeparator).Build();
}
