// Page layouts, master pages, sections and tables of an ODT package. A paragraph whose
// style names a master page starts a section of its own with that page's layout, headers
// and footers; a text section becomes a section with continuous breaks around it; tables
// arrive as their cells' paragraphs.
//
// The section being filled is always the document's final one: a break hands the final
// section's settings to a new section that the break carries, and the final section goes
// on with the text after it.

#include "formats/ReaderLimits.h"
#include "foundation/CodePages.h"
#include "foundation/MulDiv.h"
#include "io/FixUpFieldMarkers.h"
#include "io/OdtReader.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using P = TPageParams;

// The master page used when a paragraph or table forces a new page, or the document's first
// paragraph begins, without naming a master page.
constexpr std::u16string_view StandardMasterPage = u"Standard";

// The header and footer elements of a master page and the slots they fill, in the order
// they are read.
struct THeaderFooterElement
{
    std::string_view Name;
    int Slot;
};
// The plain elements fill hfHeader and hfFooter and the -left ones the even slots;
// ApplyOdtMasterPage reads them in this order and then sets facing pages from the two even slots.
constexpr std::array<THeaderFooterElement, 4> HeaderFooterElements { {
    { "style:header", hfHeader },
    { "style:header-left", hfEvenHeader },
    { "style:footer", hfFooter },
    { "style:footer-left", hfEvenFooter },
} };

struct TPageLengthAttribute
{
    std::string_view Name;
    P::Slot Slot;
};
// Only attributes present on the page-layout properties overwrite their slot; the other slots keep
// the section's values.
constexpr std::array<TPageLengthAttribute, 6> PageLengthAttributes { {
    { "fo:page-width", P::ppWidth },
    { "fo:page-height", P::ppHeight },
    { "fo:margin-left", P::ppLeftMargin },
    { "fo:margin-right", P::ppRightMargin },
    { "fo:margin-top", P::ppTopMargin },
    { "fo:margin-bottom", P::ppBottomMargin },
} };

// False for an empty paragraph; true only when its last code is a section break.
bool EndsWithSectionBreak(const TPar& par)
{
    return par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccSectionBreak;
}

// The paragraph's final mark becomes a break that carries the section.
void EndParagraphWithSection(TPar& par, const TSection& section)
{
    // Does nothing unless the paragraph ends in a paragraph mark. Otherwise its final item,
    // ParTagSize long at mark, is replaced by a section break item carrying the section id, the
    // last code is changed to match, and pfNormalized is cleared.
    const int32_t mark = LastItemOffset(par);
    if (mark < 0 || par.CodeAt(par.Length() - 1) != ccParagraphMark)
        return;
    par.Stream.Delete(mark, ParTagSize);
    InsertObjectItem(par.Stream, mark, tkSectionBreak, section.Id);
    par.Codes.Data()[par.Length() - 1] = ccSectionBreak;
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

// How one page-layout length or the growth of a margin reads: within the import limits.
int32_t PageLength(const TXML& element, std::string_view attribute)
{
    return ClampImportLength(OdfLengthToTwips(element.Attr(attribute)), 0);
}

// The space a header or footer takes from the page: its margin towards the text, or its
// least height when that is larger; none without that margin.
bool HeaderFooterSpace(const TXML& layout, std::string_view styleName, std::string_view margin,
                       int32_t& space)
{
    // Example: fo:margin-bottom 288 with fo:min-height 720 gives a space of 720. Without the
    // margin attribute it returns false and leaves space untouched, even when a least height is
    // given.
    const TXML& properties =
        layout.FindChild(styleName).FindChild("style:header-footer-properties");
    if (!properties.HasAttr(margin))
        return false;
    space = PageLength(properties, margin);
    if (properties.HasAttr("fo:min-height"))
        space = std::max(space, PageLength(properties, "fo:min-height"));
    return true;
}

// Whether the pages of the section show a header or footer in the slot: its own, or the
// one it takes over from the sections before it.
bool ShowsHeaderFooter(const TDoc& doc, const TSection* section, int slot)
{
    // Finds the section from the end and walks back towards the first. Any non-null container
    // counts, including the empty ones ReadOdtHeaderFooter makes; a null or unknown section gives
    // false.
    const auto& sections = doc.Sections;
    auto at = std::find_if(sections.rbegin(), sections.rend(),
                           [section](const auto& s) { return s.get() == section; });
    for (; at != sections.rend(); ++at) {
        if ((*at)->HeadersFooters[static_cast<size_t>(slot)] != nullptr)
            return true;
    }
    return false;
}

} // namespace

// --- Master pages ------------------------------------------------------------------------

void TOdtReader::ApplyOdtMasterPageAtParagraph(const TStyle* style, const TParFormat& format)
{
    // Chooses a master page only when a table has not already left one pending. The order is the
    // style's own master page, else Standard for a page break once a master page has been applied,
    // else Standard for the document's first paragraph.
    if (m_pendingMasterPage.empty()) {
        if (style != nullptr && !style->MasterPageName.empty())
            m_pendingMasterPage = style->MasterPageName;
        else if (format[TParAttr::PageBreakBefore] > 0 && !m_finalMasterPage.empty())
            m_pendingMasterPage = StandardMasterPage;
        else if (m_doc.Paragraphs.size() == 1)
            m_pendingMasterPage = StandardMasterPage;
    }
    // With no pending master page, or no section to fill, the paragraph stays in the current
    // section.
    if (m_pendingMasterPage.empty() || m_doc.Sections.empty())
        return;
    // The paragraph before this one ends the current section with a next-page break, unless it
    // already ends a section. For the first paragraph there is no previous one, and the final
    // section simply takes the master page.
    if (TPar* previous = PreviousParagraph();
        previous != nullptr && !EndsWithSectionBreak(*previous))
        BreakOdtSectionAfter(*previous, sbNextPage);
    // A master page starts on a page of its own, also after the continuous break that
    // ends a text section.
    if (m_doc.Sections.size() >= 2 && PreviousParagraph() != nullptr)
        m_doc.Sections[m_doc.Sections.size() - 2]->Format.BreakKind = sbNextPage;
    TSection& final = *m_doc.Sections.back();
    // The pending name is cleared and becomes m_finalMasterPage, which the page-break case above
    // checks.
    m_finalMasterPage = std::exchange(m_pendingMasterPage, {});

    // Its headers and footers are read apart from the paragraph (SuspendOdtWalk).
    ApplyOdtMasterPage(m_finalMasterPage, final);
}

// Splits the text at the paragraph: a new section copying the final one's settings, headers and
// footers is carried by the paragraph's break, so the text so far belongs to it. The final section
// then goes on after the break.
void TOdtReader::BreakOdtSectionAfter(TPar& paragraph, uint8_t breakKind)
{
    TSection& final = *m_doc.Sections.back();
    TSection* ended = m_doc.NewSection();
    ended->Assign(final);
    ended->HeadersFooters = final.HeadersFooters;
    EndParagraphWithSection(paragraph, *ended);
    if (breakKind == sbNextPage) {
        // The text after the break starts on a page of its own master page; the notes
        // are configured for the whole document.
        final.SetDefaults();
        final.FootnoteSettings = ended->FootnoteSettings;
        final.EndnoteSettings = ended->EndnoteSettings;
    } else {
        // A continuous break keeps the final section's layout but drops its own headers and
        // footers, so the final section has none of its own and ShowsHeaderFooter reaches the
        // ended section's.
        ended->Format.BreakKind = breakKind;
        final.HeadersFooters = {};
    }
    m_doc.SetFlag(dfSectionBoundsDirty, true);
}

void TOdtReader::ApplyOdtMasterPage(std::u16string_view name, TSection& section)
{
    // previous is the section just before the given one, or nullptr when the given one is the
    // first or is not in the document.
    const auto index = std::find_if(m_doc.Sections.begin(), m_doc.Sections.end(),
                                    [&section](const auto& s) { return s.get() == &section; });
    const TSection* previous = index == m_doc.Sections.begin() || index == m_doc.Sections.end()
                                   ? nullptr
                                   : std::prev(index)->get();
    const TXML& masterPage = FindOdtNamedChild(m_stylesRoot->FindChild("office:master-styles"),
                                               "style:master-page", WideToUtf8(name));

    // Headers and footers are not read when inserting outside the main text.
    if (!m_doc.Flag(dfInsertOutsideMainText)) {
        for (const THeaderFooterElement& kind : HeaderFooterElements)
            ReadOdtHeaderFooter(masterPage.FindChild(kind.Name), kind.Slot, section, previous);
        // Facing pages are decided by the first section alone: they are on when it has an even
        // header or footer.
        if (previous == nullptr)
            section.PageParams.SetFlag(P::pfFacingPages,
                                       section.HeadersFooters[hfEvenHeader] != nullptr ||
                                           section.HeadersFooters[hfEvenFooter] != nullptr);
    }
    // A master page without a layout name changes no page settings.
    const std::string_view layoutName = masterPage.Attr("style:page-layout-name");
    if (layoutName.empty())
        return;
    const TXML& layout = FindOdtNamedChild(m_stylesRoot->FindChild("office:automatic-styles"),
                                           "style:page-layout", layoutName);
    ReadOdfPageLayout(layout, section, previous);
}

void TOdtReader::ReadOdfPageLayout(const TXML& layout, TSection& section, const TSection* previous)
{
    TPageParams& page = section.PageParams;
    const TXML& properties = layout.FindChild("style:page-layout-properties");
    for (const TPageLengthAttribute& attribute : PageLengthAttributes) {
        if (properties.HasAttr(attribute.Name))
            page[attribute.Slot] = PageLength(properties, attribute.Name);
    }
    // Only the low byte of the orientation slot is replaced: 0 for portrait and 1 for any other
    // value.
    if (properties.HasAttr("style:print-orientation"))
        page[P::ppOrientation] = (page[P::ppOrientation] & ~0xFF) |
                                 (properties.Attr("style:print-orientation") == "portrait" ? 0 : 1);
    if (properties.HasAttr("style:num-format")) {
        section.PageNumberFormat =
            static_cast<uint8_t>(OdfNumFormatKind(properties.Attr("style:num-format")));
        // Page numbering restarts at 1 when the format differs from the previous section's; the
        // first section keeps its start.
        if (previous != nullptr && previous->PageNumberFormat != section.PageNumberFormat)
            section.PageNumberStart = 1;
    }
    ReadOdfColumns(properties, section);

    int32_t space = 0;
    // The space is added after the layout's own margins are read, and the old top margin becomes
    // the header distance. Example: a top margin of 1440 and a space of 720 give a header distance
    // of 1440 and a top margin of 2160; the footer works the same way at the bottom.
    if (HeaderFooterSpace(layout, "style:header-style", "fo:margin-bottom", space)) {
        page[P::ppHeaderDistance] = page[P::ppTopMargin];
        page[P::ppTopMargin] = ClampImportLength(page[P::ppTopMargin] + space, 0);
    }
    if (HeaderFooterSpace(layout, "style:footer-style", "fo:margin-top", space)) {
        page[P::ppFooterDistance] = page[P::ppBottomMargin];
        page[P::ppBottomMargin] = ClampImportLength(page[P::ppBottomMargin] + space, 0);
    }
    // ClampPageParams runs last, after the margins have grown.
    ClampPageParams(page);
}

// --- Headers and footers -----------------------------------------------------------------

void TOdtReader::ReadOdtHeaderFooter(const TXML& element, int slot, TSection& section,
                                     const TSection* previous)
{
    // The slot is cleared first, so reading a master page again never keeps an old container.
    TField*& container = section.HeadersFooters[static_cast<size_t>(slot)];
    container = nullptr;
    if (element.IsEmpty()) {
        // An empty one, so that the previous section's does not carry over.
        if (!ShowsHeaderFooter(m_doc, previous, slot))
            return;
        // The empty story is one paragraph with default formatting: field start, a paragraph mark,
        // then field end.
        TPar* par = NewParagraph(&m_doc);
        par->Format = DefaultParFormat();
        container = AddReadField(m_doc, fkHeaderFooter);
        AppendObjectItem(par->Stream, tkFieldStart, container->Id);
        AppendReadItem(*par, tkSpecialChar, ccParagraphMark, ccParagraphMark);
        AppendObjectItem(par->Stream, tkFieldEnd, container->Id);
        m_state.HeaderFooterParagraphs.push_back(par);
        return;
    }

    // The element is walked as a story of its own; any fields it leaves open are closed before the
    // main walk state comes back.
    TOdtWalkState outer = SuspendOdtWalk(TOdtContext::HeaderFooter);
    WalkOdtElements(element);
    CloseOdtFieldsLeftOpen();
    std::vector<TPar*> pars = ResumeOdtWalk(outer);
    // The open paragraph after the last mark goes; a story without paragraphs is none.
    FreeParagraph(pars.back());
    pars.pop_back();
    if (pars.empty())
        return;
    // The field spans the whole story: its start goes at offset 0 of the first paragraph and its
    // end after the last item of the last paragraph. The first paragraph is then marked as not
    // normalized.
    container = AddReadField(m_doc, fkHeaderFooter);
    InsertObjectItem(pars.front()->Stream, 0, tkFieldStart, container->Id);
    AppendObjectItem(pars.back()->Stream, tkFieldEnd, container->Id);
    pars.front()->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    m_state.HeaderFooterParagraphs.insert(m_state.HeaderFooterParagraphs.end(), pars.begin(),
                                          pars.end());
}

// --- Stories read apart from the text -------------------------------------------------

TOdtReader::TOdtWalkState TOdtReader::SuspendOdtWalk(TOdtContext context)
{
    // Saves all walk state into outer and resets it for a fresh story; ResumeOdtWalk must get this
    // same object back to restore it. The main paragraphs leave m_doc.Paragraphs in the meantime,
    // so the story's paragraphs collect there.
    TOdtWalkState outer;
    outer.Context = std::exchange(m_context, context);
    outer.CurrentParagraph = m_state.CurrentParagraph;
    outer.Paragraphs = std::exchange(m_doc.Paragraphs, {});
    outer.SpanFormat = m_spanFormat;
    outer.LastWrittenFormat = std::exchange(m_lastWrittenFormat, DefaultCharFormat());
    outer.ParagraphCharFormat = m_paragraphCharFormat;
    outer.CurrentList = std::exchange(m_currentList, nullptr);
    // -1 means outside any list, so the story's first list element chooses a list for itself.
    outer.ListDepth = std::exchange(m_listDepth, -1);
    outer.ItemPending = std::exchange(m_itemPending, false);
    outer.ListHeader = std::exchange(m_listHeader, false);
    outer.DeferredElements = std::exchange(m_deferredElements, {});
    outer.ProcessingDeferred = std::exchange(m_processingDeferred, false);
    outer.OpenFields = std::exchange(m_state.OpenFields, {});
    outer.OpenBookmarks = std::exchange(m_openBookmarks, {});
    outer.TabScan = std::exchange(m_tabScan, {});
    outer.RepeatedSpaces = std::exchange(m_repeatedSpaces, 0);
    outer.AfterWhiteSpace = std::exchange(m_afterWhiteSpace, true);
    outer.InsideParagraph = std::exchange(m_insideParagraph, false);

    // The story starts with one open paragraph with default formatting, which becomes the current
    // paragraph.
    TPar* first = NewParagraph(&m_doc);
    first->Format = DefaultParFormat();
    m_doc.Paragraphs.push_back(first);
    m_state.CurrentParagraph = first;
    return outer;
}

std::vector<TPar*> TOdtReader::ResumeOdtWalk(TOdtWalkState& outer)
{
    // One exchange both takes the story out and puts the main paragraphs back.
    std::vector<TPar*> story = std::exchange(m_doc.Paragraphs, std::move(outer.Paragraphs));
    m_context = outer.Context;
    m_state.CurrentParagraph = outer.CurrentParagraph;
    m_spanFormat = outer.SpanFormat;
    m_lastWrittenFormat = outer.LastWrittenFormat;
    m_paragraphCharFormat = outer.ParagraphCharFormat;
    m_currentList = outer.CurrentList;
    m_listDepth = outer.ListDepth;
    m_itemPending = outer.ItemPending;
    m_listHeader = outer.ListHeader;
    m_deferredElements = std::move(outer.DeferredElements);
    m_processingDeferred = outer.ProcessingDeferred;
    m_state.OpenFields = std::move(outer.OpenFields);
    m_openBookmarks = std::move(outer.OpenBookmarks);
    m_tabScan = outer.TabScan;
    m_repeatedSpaces = outer.RepeatedSpaces;
    m_afterWhiteSpace = outer.AfterWhiteSpace;
    m_insideParagraph = outer.InsideParagraph;
    return story;
}

// --- Columns -----------------------------------------------------------------------------

namespace {

// Each column gets its share of the text width by relative width, less half the spacing towards
// each neighbour. Example: a text width of 9000, relative widths 1 and 2 and a spacing of 360
// after the first column give 3000 - 180 = 2820 and 6000 - 180 = 5820.
void SetOdfColumnWidths(TSectionFormat& format,
                        const std::array<int32_t, MaxTextColumns>& relativeWidths,
                        const TPageParams& page)
{
    const auto count = static_cast<size_t>(format.ColumnCount);
    int64_t total = 0;
    for (size_t i = 0; i < count; ++i)
        total += relativeWidths[i];
    const int32_t textWidth =
        std::max(page[P::ppWidth] - page[P::ppLeftMargin] - page[P::ppRightMargin], 0);
    // Columns that give no widths share the text equally.
    if (total <= 0 || total > INT32_MAX) {
        // A zero total, or one too large for MulDiv's divisor, gives equal widths instead, and the
        // widths keep the values ReadOdfColumnSet reset them to.
        format.EqualWidths = 1;
        return;
    }
    // Columns within the count beyond the last width given have a relative width of 0, so their
    // width comes out as 0.
    for (size_t i = count; i-- > 0;) {
        TColumnInfo& column = format.Columns[i];
        int32_t width = MulDiv(relativeWidths[i], textWidth, static_cast<int32_t>(total));
        if (i + 1 < count)
            width -= column.Spacing / 2;
        if (i > 0)
            width -= format.Columns[i - 1].Spacing / 2;
        column.Width = std::max(width, 0);
    }
}

void ReadOdfColumnSet(const TXML& columns, TSection& section)
{
    TSectionFormat& format = section.Format;
    // A section holds at most 64 columns.
    format.ColumnCount =
        std::clamp(OdfIntegerOr(columns.Attr("fo:column-count"), 1), 1, MaxImportColumns);
    // The gap becomes each column's default spacing; without it, columns have no spacing unless
    // their own indents give some.
    format.Spacing = columns.HasAttr("fo:column-gap")
                         ? ClampImportLength(OdfLengthToTwips(columns.Attr("fo:column-gap")), 0)
                         : 0;
    // Widths, spacings and the equal-width setting are reset, so a later columns element replaces
    // an earlier one entirely.
    format.EqualWidths = 0;
    format.Columns = {};

    std::array<int32_t, MaxTextColumns> relativeWidths {};
    int32_t read = 0;
    for (const TXML& child : columns.Children()) {
        if (child.Name() == "style:column-sep") {
            // Any separator style other than none draws a line between the columns.
            format.LineBetween = child.Attr("style:style") == "none" ? 0 : 1;
            continue;
        }
        // At most MaxTextColumns column children are read; further ones, and any other elements,
        // are ignored.
        if (child.Name() != "style:column" || read >= MaxTextColumns)
            continue;
        // A relative width such as 2* loses its final character before it is parsed; a value one
        // character long or shorter leaves 0, and a negative value becomes 0.
        const std::string_view width = child.Attr("style:rel-width");
        if (width.size() > 1)
            relativeWidths[static_cast<size_t>(read)] =
                std::max(OdfIntegerOr(width.substr(0, width.size() - 1), 0), 0);
        TColumnInfo& column = format.Columns[static_cast<size_t>(read)];
        // The spacing after a column is its end-indent, or the gap when it has none.
        column.Spacing = child.HasAttr("fo:end-indent")
                             ? ClampImportLength(OdfLengthToTwips(child.Attr("fo:end-indent")), 0)
                             : format.Spacing;
        // A column's start-indent is added to the spacing after the column before it. Example: an
        // end-indent of 144 on the first column and a start-indent of 144 on the second give the
        // first a spacing of 288.
        if (read > 0 && child.HasAttr("fo:start-indent"))
            format.Columns[static_cast<size_t>(read - 1)].Spacing = ClampImportLength(
                format.Columns[static_cast<size_t>(read - 1)].Spacing +
                    ClampImportLength(OdfLengthToTwips(child.Attr("fo:start-indent")), 0),
                0);
        ++read;
    }
    SetOdfColumnWidths(format, relativeWidths, section.PageParams);
}

} // namespace

// Reads each style:columns child that has a column count; a later one replaces an earlier one, and
// if there is none the section's columns stay as they were.
void TOdtReader::ReadOdfColumns(const TXML& properties, TSection& section)
{
    for (const TXML& columns : properties.Children()) {
        if (columns.Name() != "style:columns" || !columns.HasAttr("fo:column-count"))
            continue;
        ReadOdfColumnSet(columns, section);
    }
}

// --- Text sections and tables ------------------------------------------------------------

void TOdtReader::ReadOdtSection(const TXML& element)
{
    // For nested text sections, stories other than the main text, insertion outside the main text,
    // or a document with no section, the content is read as plain paragraphs.
    if (m_insideSection || m_context != TOdtContext::MainText ||
        m_doc.Flag(dfInsertOutsideMainText) || m_doc.Sections.empty()) {
        WalkOdtElements(element);
        return;
    }
    m_insideSection = true;
    // before counts the open paragraph in which the section's text starts; a section that adds no
    // paragraph makes no breaks.
    const size_t before = m_doc.Paragraphs.size();
    WalkOdtElements(element);
    m_insideSection = false;
    if (m_doc.Paragraphs.size() == before)
        return;

    // The paragraph before the section's first ends the section before it.
    if (before > 1) {
        // before - 1 is that open paragraph, so before - 2 is the last paragraph finished before
        // the section; when before is 1 there is no such paragraph.
        TPar& ending = *m_doc.Paragraphs[before - 2];
        if (!EndsWithSectionBreak(ending))
            BreakOdtSectionAfter(ending, sbContinuous);
    }
    TSection& final = *m_doc.Sections.back();
    // after copies the settings in force before the section's columns are read; once the section
    // is broken off, they are put back into the final section with a continuous break.
    TSection after(&m_doc);
    after.Assign(final);
    after.Format.BreakKind = sbContinuous;
    const TXML& style = FindOdtNamedChild(m_contentRoot->FindChild("office:automatic-styles"),
                                          "style:style", element.Attr("text:style-name"));
    // The columns go into the final section, which becomes the text section's own when its last
    // paragraph breaks it off below.
    if (!style.IsEmpty())
        ReadOdfColumns(style.FindChild("style:section-properties"), final);

    // The section's last paragraph is the one before the open, still empty one.
    TPar& last = *m_doc.Paragraphs[m_doc.Paragraphs.size() - 2];
    // If that paragraph already ends a section, no new break is made, and the final section is
    // still set from after below.
    if (!EndsWithSectionBreak(last))
        BreakOdtSectionAfter(last, sbContinuous);
    m_doc.Sections.back()->Assign(after);
}

void TOdtReader::ReadOdtTableElement(const TXML& element)
{
    // A table's style can start a new page: its master page name, or a page break before it (which
    // gives Standard), becomes pending for the next paragraph. Otherwise any pending name stays as
    // it was.
    const TXML& style = FindOdtNamedChild(m_contentRoot->FindChild("office:automatic-styles"),
                                          "style:style", element.Attr("table:style-name"));
    if (style.HasAttr("style:master-page-name"))
        m_pendingMasterPage = Utf8ToWide(style.Attr("style:master-page-name"));
    else if (style.FindChild("style:table-properties").Attr("fo:break-before") == "page")
        m_pendingMasterPage = StandardMasterPage;
    WalkOdtElements(element);
}
