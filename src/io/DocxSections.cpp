// Sections and page setup of a DOCX package: page size and orientation, margins, text
// columns, page numbering, note settings, the first-page switch and the header and
// footer slots.
//
// The section being read is always the document's last one: a section break makes the
// next section only after the ending section's properties were read.

#include "formats/ReaderLimits.h"
#include "io/DocxReader.h"
#include "model/Doc.h"
#include "model/Section.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

using P = TPageParams;

// The unit of a column's or the columns' spacing when the file's is not a number.
constexpr int32_t DocxDefaultColumnSpacing = 720;
constexpr int32_t DocxMaxPageNumberStart = 32767;
constexpr int32_t DocxImpliedSideMargin = 1440;

} // namespace

TDocxNoteProps NotePropsOf(const TNoteSettings& settings)
{
    return { settings.Position, settings.NumberFormat, settings.StartNumber, settings.Restart };
}

TNoteSettings NoteSettingsOf(const TDocxNoteProps& props)
{
    TNoteSettings settings;
    settings.Position =
        std::clamp(props.Placement, int32_t { npEndOfSection }, int32_t { npEndOfDocument });
    settings.NumberFormat = props.NumberFormat;
    settings.StartNumber = std::clamp(props.StartNumber, 0, MaxImportListStart);
    settings.Restart = props.Restart;
    return settings;
}

namespace {

// A length attribute, when present: fallback when it is not a number.
void ReadDocxPageLength(const TXML& element, std::string_view attribute, int32_t fallback,
                        int32_t& value)
{
    if (element.HasAttr(attribute))
        value = ClampImportLength(DocxIntAttr(element, attribute, fallback));
}

void ReadDocxColumns(const TXML& cols, TSectionFormat& format, int32_t& filled)
{
    bool equal = format.EqualWidths != 0;
    ReadDocxOnOff(cols, "equalWidth", equal);
    format.EqualWidths = equal ? 1 : 0;
    if (cols.HasAttr("w:num"))
        format.ColumnCount = std::clamp(DocxIntAttr(cols, "w:num", 1), 1, MaxImportColumns);
    bool line = format.LineBetween != 0;
    ReadDocxOnOff(cols, "sep", line);
    format.LineBetween = line ? 1 : 0;
    if (cols.HasAttr("w:space"))
        format.Spacing =
            ClampImportLength(DocxIntAttr(cols, "w:space", DocxDefaultColumnSpacing), 0);
    if (equal)
        return;
    for (const TXML& col : cols.Children()) {
        // A section holds at most 64 columns: further ones are not read.
        if (filled >= MaxImportColumns)
            break;
        if (col.Name() != "w:col" || !col.HasAttr("w:w"))
            continue;
        const int32_t width = ClampImportLength(DocxIntAttr(col, "w:w", 0), 0);
        if (width == 0)
            continue;
        TColumnInfo& column = format.Columns[static_cast<size_t>(filled++)];
        column.Width = width;
        if (col.HasAttr("w:space"))
            column.Spacing =
                ClampImportLength(DocxIntAttr(col, "w:space", DocxDefaultColumnSpacing), 0);
    }
}

void ReadDocxPageMargins(const TXML& pgMar, TPageParams& params)
{
    // Top and bottom margins may be written negative (text over a header): their size
    // counts.
    for (const auto& [attribute, slot] :
         { std::pair { "w:top", P::ppTopMargin }, std::pair { "w:bottom", P::ppBottomMargin } }) {
        if (pgMar.HasAttr(attribute))
            params[slot] = std::abs(ClampImportLength(DocxIntAttr(pgMar, attribute, 1440)));
    }
    ReadDocxPageLength(pgMar, "w:left", 1800, params[P::ppLeftMargin]);
    ReadDocxPageLength(pgMar, "w:right", 1800, params[P::ppRightMargin]);
    ReadDocxPageLength(pgMar, "w:header", 720, params[P::ppHeaderDistance]);
    ReadDocxPageLength(pgMar, "w:footer", 720, params[P::ppFooterDistance]);
}

void ReadDocxPageNumbering(const TXML& pgNumType, TSection& section)
{
    if (pgNumType.HasAttr("w:start")) {
        const int32_t start = DocxIntAttr(pgNumType, "w:start", -1);
        section.PageNumberStart = start < 0 ? -1 : std::min(start, DocxMaxPageNumberStart);
    }
    if (pgNumType.HasAttr("w:fmt")) {
        const std::string_view format = pgNumType.Attr("w:fmt");
        if (format == "lowerLetter")
            section.PageNumberFormat = pnLowerLetters;
        else if (format == "upperLetter")
            section.PageNumberFormat = pnUpperLetters;
        else if (format == "lowerRoman")
            section.PageNumberFormat = pnLowerRoman;
        else if (format == "upperRoman")
            section.PageNumberFormat = pnUpperRoman;
        else
            section.PageNumberFormat = pnDecimal;
    }
}

uint8_t DocxBreakKind(std::string_view type)
{
    if (type == "continuous")
        return sbContinuous;
    if (type == "evenPage")
        return sbEvenPage;
    if (type == "oddPage")
        return sbOddPage;
    return sbNextPage;
}

} // namespace

void TDocxReader::ReadDocxSectionProps(const TXML& sectPr)
{
    if (m_doc.Sections.empty())
        return;
    TSection& section = *m_doc.Sections.back();
    TPageParams& page = section.PageParams;
    section.FootnoteSettings = NoteSettingsOf(m_footnoteProps);
    section.EndnoteSettings = NoteSettingsOf(m_endnoteProps);
    int32_t columnsFilled = 0;
    // Producers leave out the margins they take as given: an inch on each side, narrower
    // than the model's own side margins. Reading the model's would widen every line and
    // lengthen the document by a sixth.
    if (sectPr.FindChild("w:pgMar").IsEmpty()) {
        page[P::ppLeftMargin] = DocxImpliedSideMargin;
        page[P::ppRightMargin] = DocxImpliedSideMargin;
    }

    for (const TXML& child : sectPr.Children()) {
        switch (LookupDocxElementName(child.Name())) {
        case TDocxElement::Cols:
            ReadDocxColumns(child, section.Format, columnsFilled);
            break;
        case TDocxElement::FootnotePr: {
            TDocxNoteProps props = NotePropsOf(section.FootnoteSettings);
            ReadDocxNoteProps(child, props);
            section.FootnoteSettings = NoteSettingsOf(props);
            break;
        }
        case TDocxElement::EndnotePr: {
            TDocxNoteProps props = NotePropsOf(section.EndnoteSettings);
            ReadDocxNoteProps(child, props);
            section.EndnoteSettings = NoteSettingsOf(props);
            break;
        }
        case TDocxElement::HeaderReference:
        case TDocxElement::FooterReference: {
            if (!child.HasAttr("w:type") || !child.HasAttr("r:id"))
                break;
            const bool header = child.Name() == "w:headerReference";
            const std::string_view type = child.Attr("w:type");
            int slot = header ? hfHeader : hfFooter;
            if (type == "even")
                slot = header ? hfEvenHeader : hfEvenFooter;
            else if (type == "first")
                slot = header ? hfFirstHeader : hfFirstFooter;
            ReadDocxHeaderFooter(slot, child.Attr("r:id"));
            break;
        }
        case TDocxElement::NoEndnote:
            page.SetFlag(P::pfNoEndnotesHere, ReadDocxBoolean(child) != 0);
            break;
        case TDocxElement::PgMar:
            ReadDocxPageMargins(child, page);
            break;
        case TDocxElement::PgNumType:
            ReadDocxPageNumbering(child, section);
            break;
        case TDocxElement::PgSz:
            ReadDocxPageLength(child, "w:w", 12240, page[P::ppWidth]);
            ReadDocxPageLength(child, "w:h", 15840, page[P::ppHeight]);
            if (child.Attr("w:orient") == "landscape")
                page[P::ppOrientation] = (page[P::ppOrientation] & ~0xFF) | 1;
            break;
        case TDocxElement::TitlePg:
            page.SetFlag(P::pfTitlePage, ReadDocxBoolean(child) != 0);
            break;
        case TDocxElement::Type:
            // How this section starts is the kind of the break that ends the one before;
            // the first section has none.
            if (m_doc.Sections.size() >= 2)
                m_doc.Sections[m_doc.Sections.size() - 2]->Format.BreakKind =
                    DocxBreakKind(ReadDocxVal(child));
            break;
        default:
            break;
        }
    }
    if (section.Format.EqualWidths == 0)
        section.Format.ColumnCount = std::max(columnsFilled, 1);
    ClampPageParams(page);
}
