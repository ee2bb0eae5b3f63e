// Section properties: the page, its margins, header and footer distances, the columns,
// the break the section starts after, page numbering and note settings. Values equal to
// what a reader assumes for a section are left out where the format allows it.

#include "io/WordWriterSections.h"

#include "formats/WinWord.h"
#include "foundation/ByteOrder.h"
#include "io/WordWriterProperties.h"
#include "model/Doc.h"
#include "model/Section.h"

#include <algorithm>

namespace {

namespace Sprm = WordSprmCode;

constexpr uint8_t LandscapeOrientation = 2;

// Break kinds as the section properties name them.
constexpr uint8_t WordBreakContinuous = 0;
constexpr uint8_t WordBreakNewPage = 2;
constexpr uint8_t WordBreakEvenPage = 3;
constexpr uint8_t WordBreakOddPage = 4;

// Any kind other than continuous, next page or even page, including values outside those, becomes
// the odd-page code.
uint8_t WordBreakCode(uint8_t kind)
{
    switch (kind) {
    case sbContinuous:
        return WordBreakContinuous;
    case sbNextPage:
        return WordBreakNewPage;
    case sbEvenPage:
        return WordBreakEvenPage;
    default:
        return WordBreakOddPage;
    }
}

// Reads the value a reader assumes for a section property, so the callers can leave out properties
// that equal it.
int32_t Default(TWordSectionValue value)
{
    return DefaultWordSectionProps()[value];
}

// A property of one column: its index, then a word.
void AddColumnWord(std::vector<uint8_t>& out, uint16_t code, size_t column, int32_t value)
{
    // The column index takes a single byte, and the value is written as its low 16 bits.
    PutLE16(out, code);
    out.push_back(static_cast<uint8_t>(column));
    PutLE16(out, static_cast<uint16_t>(value));
}

void AddPage(const TPageParams& page, std::vector<uint8_t>& out)
{
    using P = TPageParams;
    // Only the low byte is tested. A value of 1 writes the landscape code (2); any other value
    // writes no orientation at all.
    if ((page[P::ppOrientation] & 0xFF) == 1)
        AppendByteSprm(out, Sprm::SBOrientation, LandscapeOrientation);
    // The page size and the four margins are written whatever their values; only the header and
    // footer distances are compared with the defaults.
    AppendWordSprm(out, Sprm::SXaPage, page[P::ppWidth]);
    AppendWordSprm(out, Sprm::SYaPage, page[P::ppHeight]);
    AppendWordSprm(out, Sprm::SDxaLeft, page[P::ppLeftMargin]);
    AppendWordSprm(out, Sprm::SDxaRight, page[P::ppRightMargin]);
    AppendWordSprm(out, Sprm::SDyaTop, page[P::ppTopMargin]);
    AppendWordSprm(out, Sprm::SDyaBottom, page[P::ppBottomMargin]);
    if (page[P::ppHeaderDistance] != Default(wsHeaderDistance))
        AppendWordSprm(out, Sprm::SDyaHdrTop, page[P::ppHeaderDistance]);
    if (page[P::ppFooterDistance] != Default(wsFooterDistance))
        AppendWordSprm(out, Sprm::SDyaHdrBottom, page[P::ppFooterDistance]);
    if (page.Flag(P::pfTitlePage))
        AppendByteSprm(out, Sprm::SFTitlePage, 1);
    // The endnote flag is written, as 0, only when the page says no endnotes go here; otherwise
    // nothing is written.
    if (page.Flag(P::pfNoEndnotesHere))
        AppendByteSprm(out, Sprm::SFEndnote, 0);
}

int32_t ColumnCount(const TSectionFormat& format)
{
    // A zero or negative count becomes one column, and a count above MaxTextColumns is cut to it.
    // This keeps AddColumns' indexing into Columns within that many entries.
    return std::clamp(format.ColumnCount, 1, MaxTextColumns);
}

void AddColumns(const TSectionFormat& format, std::vector<uint8_t>& out)
{
    const int32_t count = ColumnCount(format);
    // A single column writes no column properties, matching BuildSectionSprms, which then also
    // skips the column count.
    if (count == 1)
        return;
    const int32_t evenly = format.EqualWidths != 0 ? 1 : 0;
    if (evenly != Default(wsEvenlySpaced))
        AppendByteSprm(out, Sprm::SFEvenlySpaced, evenly);
    if (format.Spacing != Default(wsColumnSpacing))
        AppendWordSprm(out, Sprm::SDxaColumns, format.Spacing);
    // Each column gets a width and a spacing property, indexed from 0. For example, three columns
    // give six per-column entries.
    for (size_t n = 0; n < static_cast<size_t>(count); ++n) {
        AddColumnWord(out, Sprm::SDxaColWidth, n, format.Columns[n].Width);
        AddColumnWord(out, Sprm::SDxaColSpacing, n, format.Columns[n].Spacing);
    }
    if (format.LineBetween != 0)
        AppendByteSprm(out, Sprm::SLBetween, 1);
}

void AddNumbering(const TSection& section, std::vector<uint8_t>& out)
{
    // The number format is always written. A restart (flag plus start number) is added only when
    // PageNumberStart is not -1.
    AppendByteSprm(out, Sprm::SNfcPgn, PageNumberFormatToWord(section.PageNumberFormat));
    if (section.PageNumberStart != -1) {
        AppendByteSprm(out, Sprm::SFPgnRestart, 1);
        AppendWordSprm(out, Sprm::SPgnStart97, section.PageNumberStart);
    }
}

void AddNotes(const TSection& section, std::vector<uint8_t>& out)
{
    const TNoteSettings& footnotes = section.FootnoteSettings;
    // The note settings are written whatever their values, with no comparison against defaults.
    AppendByteSprm(out, Sprm::SFpc, footnotes.Position);
    AppendWordSprm(out, Sprm::SNfcFtnRef, footnotes.NumberFormat);
    AppendWordSprm(out, Sprm::SNFtn, footnotes.StartNumber);
    AppendByteSprm(out, Sprm::SRncFtn, footnotes.Restart);
    // Where endnotes go is a setting of the document, not of its sections.
    const TNoteSettings& endnotes = section.EndnoteSettings;
    AppendWordSprm(out, Sprm::SNfcEdnRef, endnotes.NumberFormat);
    AppendWordSprm(out, Sprm::SNEdn, endnotes.StartNumber);
    AppendByteSprm(out, Sprm::SRncEdn, endnotes.Restart);
}

} // namespace

void BuildSectionSprms(const TSection& section, uint8_t startBreakKind, std::vector<uint8_t>& out)
{
    AddPage(section.PageParams, out);
    if (ColumnCount(section.Format) != 1)
        AppendWordSprm(out, Sprm::SCcolumns, ColumnCount(section.Format) - 1);
    const uint8_t breakCode = WordBreakCode(startBreakKind);
    // The mapped code is compared with the default, so a section starting after a break of the
    // default kind writes no break property.
    if (breakCode != Default(wsBreakKind))
        AppendByteSprm(out, Sprm::SBkc, breakCode);
    AddColumns(section.Format, out);
    AddNumbering(section, out);
    AddNotes(section, out);
}

uint8_t SectionStartBreakKind(TDoc& doc, const TSection& section)
{
    // A section whose first paragraph is 0, or whose preceding paragraph has no section, falls
    // back to its own break kind.
    const TSection* before =
        section.FirstParagraph > 0 ? doc.SectionOfParagraph(section.FirstParagraph - 1) : nullptr;
    return (before != nullptr ? *before : section).Format.BreakKind;
}

TWordTableBlock WriteSections(TDoc& doc, const std::vector<TWordSectionPiece>& pieces,
                              std::vector<uint8_t>& main, std::vector<uint8_t>& table)
{
    // Bounds are refreshed first, since SectionStartBreakKind reads FirstParagraph and looks up
    // sections by paragraph.
    doc.UpdateSectionBounds();
    std::vector<uint32_t> sepxOffsets;
    std::vector<uint8_t> sprms;
    for (const TWordSectionPiece& piece : pieces) {
        sprms.clear();
        BuildSectionSprms(*piece.Section, SectionStartBreakKind(doc, *piece.Section), sprms);
        // Each SEPX is a 16-bit byte count followed by the properties, and the recorded offset
        // points at that count.
        sepxOffsets.push_back(static_cast<uint32_t>(main.size()));
        PutLE16(main, static_cast<uint16_t>(sprms.size()));
        main.insert(main.end(), sprms.begin(), sprms.end());
    }

    // Lcb is filled in once the table is complete. For two pieces, the table holds three CPs (0
    // and both end CPs) of 4 bytes, plus two 12-byte descriptors: 36 bytes.
    TWordTableBlock block { static_cast<uint32_t>(table.size()), 0 };
    PutLE32(table, 0);
    for (const TWordSectionPiece& piece : pieces)
        PutLE32(table, piece.EndCp);
    // A descriptor per piece: fn, fcSepx, fnMpr, fcMpr.
    for (uint32_t offset : sepxOffsets) {
        // Only fcSepx carries a value; fn, fnMpr and fcMpr are written as zero.
        PutLE16(table, 0);
        PutLE32(table, offset);
        PutLE16(table, 0);
        PutLE32(table, 0);
    }
    block.Lcb = static_cast<uint32_t>(table.size()) - block.Fc;
    return block;
}
