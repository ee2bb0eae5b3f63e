// Section properties and the header and footer groups of the RTF output.

#include "io/RtfWriter.h"
#include "io/RtfWriterParts.h"
#include "io/SaveDocument.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/Section.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

using P = TPageParams;

// A header or footer distance of exactly this value is left out; the one constant serves both
// distances.
constexpr int32_t DefaultHeaderDistance = 720;
constexpr int32_t DefaultColumnSpacing = 720;

// Pairs a page slot with the word used when the section opens the output and the word used for any
// later section.
struct TPageWord
{
    P::Slot Slot;
    TRtfWordId DocumentWord; // the first section's
    TRtfWordId SectionWord;  // later sections'
};

// WritePageSetup walks these six slots in this order, so the margins always follow the paper size
// in the output.
constexpr std::array<TPageWord, 6> PageWords { {
    { P::ppWidth, rwPaperw, rwPgwsxn },
    { P::ppHeight, rwPaperh, rwPghsxn },
    { P::ppLeftMargin, rwMargl, rwMarglsxn },
    { P::ppRightMargin, rwMargr, rwMargrsxn },
    { P::ppTopMargin, rwMargt, rwMargtsxn },
    { P::ppBottomMargin, rwMargb, rwMargbsxn },
} };

// The first five are footnote words and the last five endnote words, both in the same format
// order; NoteNumberWord adds a base of 0 or 5 to the format.
constexpr std::array<TRtfWordId, 10> NoteNumberWords { {
    rwSftnnar,
    rwSftnnruc,
    rwSftnnrlc,
    rwSftnnauc,
    rwSftnnalc, //
    rwSaftnnar,
    rwSaftnnruc,
    rwSaftnnrlc,
    rwSaftnnauc,
    rwSaftnnalc,
} };

// The range is measured against section bounds and header/footer stories against
// their containers' ranges, both of which edits leave stale until renewed.
const TSection* FindSection(TRtfWriter& w, int32_t sectionId)
{
    // Each public entry point renews both, so writing one section's properties renews them twice:
    // once here and again through WriteRtfHeadersFooters.
    w.Doc().UpdateSectionBounds();
    w.Doc().UpdateFieldList();
    return w.Doc().SectionById(sectionId);
}

const TSection* RangeStartSection(TRtfWriter& w)
{
    // This can be null when no section holds the start paragraph; then no section counts as first,
    // and WritePageSetup writes every section word.
    return w.Doc().SectionOfParagraph(w.Save().Options.Range.Start.Paragraph);
}

// The section that opens the output is written in full with the document's words; later
// ones only where they differ from it.
bool IsFirstWritten(TRtfWriter& w, const TSection& section)
{
    return &section == RangeStartSection(w);
}

// True when the range ends past the section's last paragraph, or inside it at or beyond its
// length: with a length of 10, offset 10 gives true and offset 9 false. A missing last paragraph
// gives false.
bool SectionEndInRange(TRtfWriter& w, const TSection& section)
{
    const TTextPosition& end = w.Save().Options.Range.End;
    if (end.Paragraph != section.LastParagraph)
        return end.Paragraph > section.LastParagraph;
    const TPar* last = w.Doc().Par(section.LastParagraph);
    return last != nullptr && end.Offset >= last->Length();
}

void WritePageSetup(TRtfWriter& w, const TSection& section, bool first)
{
    const P& page = section.PageParams;
    // Only later sections need the start section to compare against.
    const TSection* start = first ? nullptr : RangeStartSection(w);
    for (const TPageWord& word : PageWords) {
        // The first section writes all six slots with document words; a later one writes a section
        // word only where its value differs from the start section's.
        if (first)
            w.Word(word.DocumentWord, page[word.Slot]);
        else if (start == nullptr || start->PageParams[word.Slot] != page[word.Slot])
            w.Word(word.SectionWord, page[word.Slot]);
    }
    // Only the low byte of the orientation is compared, and only the value 1 means landscape.
    if ((page[P::ppOrientation] & 0xFF) == 1)
        w.Word(rwLndscpsxn);
    // Mirror margins and facing pages are written only for the first section.
    if (first && page.Flag(P::pfMirrorMargins))
        w.Word(rwMargmirror);
    if (page[P::ppHeaderDistance] != DefaultHeaderDistance)
        w.Word(rwHeadery, page[P::ppHeaderDistance]);
    if (page[P::ppFooterDistance] != DefaultHeaderDistance)
        w.Word(rwFootery, page[P::ppFooterDistance]);
    if (first && page.Flag(P::pfFacingPages))
        w.Word(rwFacingp);
    if (page.Flag(P::pfTitlePage))
        w.Word(rwTitlepg);
    // The word says the section collects the endnotes before it, which the flag denies.
    if (!page.Flag(P::pfNoEndnotesHere))
        w.Word(rwEndnhere);
}

// Lower-case letters also take any format not listed.
TRtfWordId PageNumberWord(uint8_t format)
{
    switch (format) {
    case pnDecimal:
        return rwPgndec;
    case pnUpperLetters:
        return rwPgnucltr;
    case pnLowerRoman:
        return rwPgnlcrm;
    case pnUpperRoman:
        return rwPgnucrm;
    default:
        return rwPgnlcltr;
    }
}

void WritePageNumbering(TRtfWriter& w, const TSection& section)
{
    w.Word(PageNumberWord(section.PageNumberFormat));
    // A negative start continues the numbering; any other value, 0 included, restarts at that
    // value.
    if (section.PageNumberStart < 0) {
        w.Word(rwPgncont);
        return;
    }
    w.Word(rwPgnrestart);
    w.Word(rwPgnstarts, section.PageNumberStart);
}

void WriteColumns(TRtfWriter& w, const TSectionFormat& format)
{
    // With one column or fewer nothing is written, not even the line between columns.
    if (format.ColumnCount <= 1)
        return;
    w.Word(rwCols, format.ColumnCount);
    if (format.Spacing != DefaultColumnSpacing)
        w.Word(rwColsx, format.Spacing);
    if (format.EqualWidths == 0) {
        // Per-column words stop at MaxTextColumns even when the count written above is larger.
        // Each column gets its 1-based number and width, and every column but the last also gets
        // the space to its right.
        const int32_t count = std::min(format.ColumnCount, MaxTextColumns);
        for (int32_t n = 0; n < count; ++n) {
            const TColumnInfo& column = format.Columns[static_cast<size_t>(n)];
            w.Word(rwColno, n + 1);
            w.Word(rwColw, column.Width);
            if (n + 1 < count)
                w.Word(rwColsr, column.Spacing);
        }
    }
    if (format.LineBetween != 0)
        w.Word(rwLinebetcol);
}

// Numbering formats 0 to 4 and 9 have words; others fall back to arabic.
TRtfWordId NoteNumberWord(int32_t format, bool endnote)
{
    // Example: an endnote with format 2 reads index 5 + 2 = 7, rwSaftnnrlc; an endnote with format
    // 7 falls back to index 5, rwSaftnnar.
    const size_t base = endnote ? 5 : 0;
    if (format >= 0 && format <= 4)
        return NoteNumberWords[base + static_cast<size_t>(format)];
    if (format == 9)
        return endnote ? rwSaftnnchi : rwSftnnchi;
    return NoteNumberWords[base];
}

void WriteSectionNoteSettings(TRtfWriter& w, const TSection& section)
{
    const TNoteSettings& foot = section.FootnoteSettings;
    // Any other position writes no position word.
    if (foot.Position == npPageBottom)
        w.Word(rwSftnbj);
    else if (foot.Position == npBeneathText)
        w.Word(rwSftntj);
    w.Word(rwSftnstart, foot.StartNumber);
    // Only the low byte counts: 0 continues, 1 restarts each section, and any other value restarts
    // each page.
    const int32_t footRestart = foot.Restart & 0xFF;
    w.Word(footRestart == 0 ? rwSftnrstcont : footRestart == 1 ? rwSftnrestart : rwSftnrstpg);
    w.Word(NoteNumberWord(foot.NumberFormat, false));

    const TNoteSettings& end = section.EndnoteSettings;
    w.Word(rwSaftnstart, end.StartNumber);
    // Endnotes have only two choices: a low byte of 0 continues, and any other value restarts.
    w.Word((end.Restart & 0xFF) == 0 ? rwSaftnrstcont : rwSaftnrestart);
    w.Word(NoteNumberWord(end.NumberFormat, true));
}

// One header or footer group: the story starts from plain formats, and the body's
// formats are back in effect after the group.
void WriteHeaderFooter(TRtfWriter& w, const TSection& section, bool first, int slot,
                       TRtfWordId word)
{
    const TField* container = section.HeadersFooters[static_cast<size_t>(slot)];
    if (container == nullptr)
        return;
    TDoc& doc = w.Doc();
    // While a selection is exported and a header or footer is being edited, no header or footer
    // group is written.
    if (doc.Flag(dfExportingSelection) && doc.EditedHeaderFooter != nullptr)
        return;
    // Only the section that opens the output skips empty stories; later sections write them even
    // when empty.
    if (first && w.Save().IsStoryEmpty(container))
        return;
    // The saved formats are put back only after the group closes, so the body goes on from the
    // formats it had before the group.
    const TCharFormat savedChar = w.CurChar;
    const TParFormat savedPar = w.CurPar;
    w.Open();
    w.Word(word);
    // The reader is reset to plain formats with the document's default font and size, and CurChar
    // and CurPar are set to match, so the story is written against those defaults.
    w.Word(rwPard);
    w.Word(rwPlain);
    const TCharFormat& defaults = doc.DefaultCharFormat;
    w.Word(rwF, defaults[TCharAttr::Font]);
    w.Word(rwFs, defaults[TCharAttr::Size]);
    w.CurChar = defaults;
    w.CurPar = DefaultParFormat();
    WriteRtfContainerText(w, *container);
    w.Close();
    w.CurChar = savedChar;
    w.CurPar = savedPar;
}

// The default slot is written alone unless an even-page container is in use; then it
// stands for the right-hand pages.
void WriteHeaderFooterKind(TRtfWriter& w, const TSection& section, bool first, int evenSlot,
                           int defaultSlot, int firstSlot, const std::array<TRtfWordId, 4>& words)
{
    const TField* even = section.HeadersFooters[static_cast<size_t>(evenSlot)];
    // The kind is split when an even-page container exists, unless this is the first section and
    // that container's story is empty. The words are taken as single, right-hand, left-hand, then
    // first page.
    const bool split = even != nullptr && !(first && w.Save().IsStoryEmpty(even));
    if (!split) {
        WriteHeaderFooter(w, section, first, defaultSlot, words[0]);
    } else {
        WriteHeaderFooter(w, section, first, defaultSlot, words[1]);
        WriteHeaderFooter(w, section, first, evenSlot, words[2]);
    }
    // The first-page slot is tried whether or not the kind was split.
    WriteHeaderFooter(w, section, first, firstSlot, words[3]);
}

} // namespace

void WriteRtfSectionProperties(TRtfWriter& w, int32_t sectionId)
{
    const TSection* section = FindSection(w, sectionId);
    if (section == nullptr)
        return;
    // Page setup, numbering, columns, headers and footers, then note settings are written in that
    // order.
    const bool first = IsFirstWritten(w, *section);
    WritePageSetup(w, *section, first);
    WritePageNumbering(w, *section);
    WriteColumns(w, section->Format);
    WriteRtfHeadersFooters(w, sectionId);
    WriteSectionNoteSettings(w, *section);
    // The word is written only when the section's end lies inside the saved range.
    if (SectionEndInRange(w, *section))
        w.Word(rwSectfullsaved);
}

void WriteRtfHeadersFooters(TRtfWriter& w, int32_t sectionId)
{
    const TSection* section = FindSection(w, sectionId);
    // A section whose end lies outside the range gets no header or footer groups.
    if (section == nullptr || !SectionEndInRange(w, *section))
        return;
    const bool first = IsFirstWritten(w, *section);
    WriteHeaderFooterKind(w, *section, first, hfEvenHeader, hfHeader, hfFirstHeader,
                          { rwHeader, rwHeaderr, rwHeaderl, rwHeaderf });
    WriteHeaderFooterKind(w, *section, first, hfEvenFooter, hfFooter, hfFirstFooter,
                          { rwFooter, rwFooterr, rwFooterl, rwFooterf });
}

void WriteRtfSectionBreakKind(TRtfWriter& w, int32_t sectionId)
{
    const TSection* section = FindSection(w, sectionId);
    if (section == nullptr)
        return;
    // Continuous, even-page and odd-page breaks each have a word; any other kind writes none.
    switch (section->Format.BreakKind) {
    case sbContinuous:
        w.Word(rwSbknone);
        break;
    case sbEvenPage:
        w.Word(rwSbkeven);
        break;
    case sbOddPage:
        w.Word(rwSbkodd);
        break;
    default: // a new page is what a reader assumes
        break;
    }
}
