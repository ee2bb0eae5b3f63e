// Section properties of the DOCX body, with the header and footer parts they refer to.

#include "formats/DocxPackage.h"
#include "io/DocxWriter.h"
#include "io/DocxWriterStory.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Section.h"

#include <array>
#include <string>
#include <string_view>

namespace {

using P = TPageParams;

// Indexed by the model's break kind. WriteStartKind looks up the kind of the section before this
// one, not this section's own kind.
constexpr std::array<std::string_view, 4> BreakKindNames = { "continuous", "nextPage", "evenPage",
                                                             "oddPage" };
// Indexed by the section's PageNumberFormat. When the lookup gives an empty name,
// WritePageNumbering writes the first entry, decimal.
constexpr std::array<std::string_view, 5> PageNumberFormatNames = { "decimal", "lowerLetter",
                                                                    "upperLetter", "lowerRoman",
                                                                    "upperRoman" };
// Indexed by the Position of the footnote or endnote settings.
constexpr std::array<std::string_view, 4> NotePositionNames = { "sectEnd", "pageBottom",
                                                                "beneathText", "docEnd" };
// Indexed by the low byte of the note settings' Restart.
constexpr std::array<std::string_view, 3> NoteRestartNames = { "continuous", "eachSect",
                                                               "eachPage" };

// One of the six places a section's header or footer container can take: whether it is a header or
// a footer, and the reference type written for it.
struct THeaderFooterSlot
{
    // Picks the part's file name, root element, counter, content type and reference element.
    bool Header;
    // The "type" attribute of the header or footer reference.
    std::string_view Type;
};
// By THeaderFooterSlot value.
constexpr std::array<THeaderFooterSlot, HeaderFooterSlotCount> HeaderFooterSlots = { {
    { true, "even" },
    { true, "default" },
    { false, "even" },
    { false, "default" },
    { true, "first" },
    { false, "first" },
} };

// Notes are numbered in the roman, letter and Chicago formats, else in digits.
std::string_view NoteNumberFormatName(int32_t format)
{
    constexpr int32_t ChicagoFormat = 9;
    constexpr int32_t FirstRomanOrLetter = 1;
    constexpr int32_t LastRomanOrLetter = 4;
    // For example, format 2 lies in 1 to 4 and gives "lowerRoman" through DocxNumberFormatName.
    // Formats 0 and 5, and any value other than 1 to 4 and 9, give "decimal".
    if (format == ChicagoFormat)
        return "chicago";
    if (format >= FirstRomanOrLetter && format <= LastRomanOrLetter)
        return DocxNumberFormatName(format);
    return "decimal";
}

void WriteNotePr(const TNoteSettings& settings, TXML& element)
{
    AddDocxNamedVal(element, "pos", DocxNameAt(NotePositionNames, settings.Position));
    AddDocxNamedVal(element, "numFmt", NoteNumberFormatName(settings.NumberFormat));
    AddDocxNamedVal(element, "numStart", std::to_string(settings.StartNumber));
    // Only the low byte picks the name. For example, Restart 0x101 gives index 1, "eachSect".
    AddDocxNamedVal(element, "numRestart", DocxNameAt(NoteRestartNames, settings.Restart & 0xFF));
}

// Does nothing when the slot has no container or the save leaves this container out. Otherwise it
// adds a new part for the container, a reference to it in sectPr, and the container's text inside
// the part.
void WriteHeaderFooter(TDocxWriter& writer, const TSection& section, int slot, TXML& sectPr)
{
    TField* container = section.HeadersFooters[static_cast<size_t>(slot)];
    if (container == nullptr || !SavesHeaderFooter(writer.Save(), section, *container))
        return;
    const THeaderFooterSlot& kind = HeaderFooterSlots[static_cast<size_t>(slot)];
    // A reference, so the post-increment below advances the writer's counter. The next header or
    // footer, in this section or a later one, then gets a new file name. For example, a counter of
    // 3 gives "header3.xml" and leaves 4.
    int32_t& counter = kind.Header ? writer.HeaderCounter : writer.FooterCounter;
    const std::string fileName =
        std::string(kind.Header ? "header" : "footer") + std::to_string(counter++) + ".xml";
    TXML& root = writer.AddPart("word/" + fileName, kind.Header ? "w:hdr" : "w:ftr", true);
    TDocxWriter::AddPartNamespaces(root);
    // Registers the new part's content type under its path in the package.
    writer.AddOverrideContentType("/word/" + fileName,
                                  DocxOfficeType(kind.Header ? DocxHeaderType : DocxFooterType));

    TXML& reference = sectPr.AddChildW(kind.Header ? "headerReference" : "footerReference");
    reference.AddWAttr("type", kind.Type);
    // The relationship runs from the main document to the new part, and its id links the reference
    // to the file.
    reference.AddAttr(
        "r:id", writer.AddRelationship(writer.Document(),
                                       DocxOfficeRelationship(kind.Header ? "header" : "footer"),
                                       fileName));
    // The container's text range is written with the part's root as both the part and the
    // container.
    WriteDocxNestedStory(writer, writer.Doc().GetFieldRange(container), root, root);
}

void WritePage(const TSection& section, TXML& sectPr)
{
    const P& page = section.PageParams;
    TXML& size = sectPr.AddChildW("pgSz");
    size.AddWAttr("w", std::to_string(page[P::ppWidth]));
    size.AddWAttr("h", std::to_string(page[P::ppHeight]));
    // Only a low byte of 1 marks landscape; any other value leaves "orient" out.
    if ((page[P::ppOrientation] & 0xFF) == 1)
        size.AddWAttr("orient", "landscape");

    TXML& margins = sectPr.AddChildW("pgMar");
    margins.AddWAttr("top", std::to_string(page[P::ppTopMargin]));
    margins.AddWAttr("right", std::to_string(page[P::ppRightMargin]));
    margins.AddWAttr("bottom", std::to_string(page[P::ppBottomMargin]));
    margins.AddWAttr("left", std::to_string(page[P::ppLeftMargin]));
    margins.AddWAttr("header", std::to_string(page[P::ppHeaderDistance]));
    margins.AddWAttr("footer", std::to_string(page[P::ppFooterDistance]));
    // Required by the format; the program has no gutter.
    margins.AddWAttr("gutter", "0");
}

// "cols" and its spacing are always written. "num" is written only for more than one column, and
// one "col" per column only when the widths are unequal.
void WriteColumns(const TSectionFormat& format, TXML& sectPr)
{
    TXML& columns = sectPr.AddChildW("cols");
    const bool equal = format.EqualWidths != 0;
    if (!equal)
        columns.AddWAttr("equalWidth", "0");
    if (format.LineBetween != 0)
        columns.AddWAttr("sep", "1");
    columns.AddWAttr("space", std::to_string(format.Spacing));
    if (format.ColumnCount <= 1)
        return;
    columns.AddWAttr("num", std::to_string(format.ColumnCount));
    if (equal)
        return;
    // No more than MaxTextColumns entries are read from Columns, however large ColumnCount is.
    const int32_t count = std::min(format.ColumnCount, MaxTextColumns);
    for (int32_t n = 0; n < count; ++n) {
        const TColumnInfo& info = format.Columns[static_cast<size_t>(n)];
        TXML& column = columns.AddChildW("col");
        column.AddWAttr("w", std::to_string(info.Width));
        // The last column gets no spacing, since no column follows it. For example, 3 unequal
        // columns give three "col" elements, and only the first two have "space".
        if (n + 1 < count)
            column.AddWAttr("space", std::to_string(info.Spacing));
    }
}

// How the section starts: the kind of the break that ends the one before it. A new page
// is what readers assume.
void WriteStartKind(TDoc& doc, const TSection& section, TXML& sectPr)
{
    // A section that starts at paragraph 0 gets no "type".
    if (section.FirstParagraph <= 0)
        return;
    const TSection* before = doc.SectionOfParagraph(section.FirstParagraph - 1);
    // Also skipped when no section holds the paragraph before this one.
    if (before == nullptr || before->Format.BreakKind == sbNextPage)
        return;
    AddDocxNamedVal(sectPr, "type", DocxNameAt(BreakKindNames, before->Format.BreakKind));
}

void WritePageNumbering(const TSection& section, TXML& sectPr)
{
    // Always written, even when only the default format applies.
    TXML& numbering = sectPr.AddChildW("pgNumType");
    const std::string_view format = DocxNameAt(PageNumberFormatNames, section.PageNumberFormat);
    numbering.AddWAttr("fmt", format.empty() ? PageNumberFormatNames[0] : format);
    // The value -1 means no start number, so "start" is left out.
    if (section.PageNumberStart != -1)
        numbering.AddWAttr("start", std::to_string(section.PageNumberStart));
}

} // namespace

void WriteDocxSectPr(TDocxWriter& writer, const TSection& section, TXML& parent)
{
    TDoc& doc = writer.Doc();
    // Section bounds and the containers' ranges are measured against the range; edits
    // leave both stale until renewed.
    doc.UpdateSectionBounds();
    doc.UpdateFieldList();
    // The children of sectPr are added in the order of the calls below.
    TXML& sectPr = parent.AddChildW("sectPr");
    // Slots are visited in the order of HeaderFooterSlots. For example, a section with a default
    // header and a first-page header numbers the default header before the first-page one.
    for (int slot = 0; slot < HeaderFooterSlotCount; ++slot)
        WriteHeaderFooter(writer, section, slot, sectPr);
    WriteNotePr(section.FootnoteSettings, sectPr.AddChildW("footnotePr"));
    WriteNotePr(section.EndnoteSettings, sectPr.AddChildW("endnotePr"));
    WriteStartKind(doc, section, sectPr);
    WritePage(section, sectPr);
    WritePageNumbering(section, sectPr);
    WriteColumns(section.Format, sectPr);
    if (section.PageParams.Flag(P::pfNoEndnotesHere))
        sectPr.AddChildW("noEndnote");
    // Only the flag adds "titlePg"; the first-page parts are written whether it is set or not.
    if (section.PageParams.Flag(P::pfTitlePage))
        sectPr.AddChildW("titlePg");
}
