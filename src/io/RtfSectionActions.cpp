// Section words: page setup, columns, breaks, page numbering and note settings of the
// section being read.

#include "io/RtfActionsInternal.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/Section.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

using P = TPageParams;

// Upper bound for the note start numbers that DispatchNoteWord reads; the lower bound is 1, so
// "ftnstart0" gives 1 and "ftnstart20000" gives 16383.
constexpr int32_t MaxNoteStart = 16383;
// Upper bound for "pgnstarts"; the lower bound is 0.
constexpr int32_t MaxPageNumberStart = 32767;
// The flags every section shares with the first one.
constexpr int32_t DocumentWidePageFlags = P::pfMirrorMargins | P::pfFacingPages;

// Callers rely on the document holding at least one section, as front() needs.
TSection& FirstSection(TRtfReader& reader)
{
    return *reader.Doc.Sections.front();
}

// "sectd" starts a section over from the defaults, but page size and margins, the
// note settings and the document-wide flags stay what the document set.
void ResetSection(TRtfReader& reader)
{
    // With a single section the section being read is the first, whose page values are the
    // document's own, so nothing is reset; the word is also ignored while reading a header or
    // footer or once FootnoteIsEndnote is set.
    if (reader.Doc.Sections.size() < 2 || reader.InHeaderFooter || reader.FootnoteIsEndnote)
        return;
    TSection& section = CurrentRtfSection(reader);
    const TSection& first = FirstSection(reader);
    // The note settings and the section's own document-wide flags are saved first because
    // SetDefaults overwrites them.
    const TNoteSettings footnotes = section.FootnoteSettings;
    const TNoteSettings endnotes = section.EndnoteSettings;
    const int32_t sharedFlags = section.PageParams[P::ppFlags] & DocumentWidePageFlags;
    section.SetDefaults();
    section.FootnoteSettings = footnotes;
    section.EndnoteSettings = endnotes;
    int32_t& flags = section.PageParams[P::ppFlags];
    // A section collects the endnotes before it only when "endnhere" says so; the
    // defaults would let every section after this word collect them.
    flags = (flags & ~DocumentWidePageFlags) | sharedFlags | P::pfNoEndnotesHere;
    // Page size and margins come from the first section; the header and footer distances and the
    // orientation keep the defaults.
    for (P::Slot slot : { P::ppWidth, P::ppHeight, P::ppLeftMargin, P::ppRightMargin,
                          P::ppTopMargin, P::ppBottomMargin })
        section.PageParams[slot] = first.PageParams[slot];
    // A later "pgnrestart" without its own "pgnstarts" then restarts at 1 instead of a value left
    // over from an earlier section.
    reader.PageNumberStartValue = 1;
}

// Each document word and its "sxn" section form map to the same slot, and both write the section
// being read.
std::optional<P::Slot> PageSlot(int32_t index)
{
    switch (index) {
    case rwPaperw:
    case rwPgwsxn:
        return P::ppWidth;
    case rwPaperh:
    case rwPghsxn:
        return P::ppHeight;
    case rwMargl:
    case rwMarglsxn:
        return P::ppLeftMargin;
    case rwMargr:
    case rwMargrsxn:
        return P::ppRightMargin;
    case rwMargt:
    case rwMargtsxn:
        return P::ppTopMargin;
    case rwMargb:
    case rwMargbsxn:
        return P::ppBottomMargin;
    case rwHeadery:
        return P::ppHeaderDistance;
    case rwFootery:
        return P::ppFooterDistance;
    default:
        return std::nullopt;
    }
}

bool DispatchPageWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    if (const std::optional<P::Slot> slot = PageSlot(word.Index)) {
        // Margins may come negative (the open routine zeroes them); sizes may not.
        const bool margin = *slot >= P::ppLeftMargin && *slot <= P::ppBottomMargin;
        // The lower limit passed is minus MaxImportLength for margins and 0 for paper sizes and
        // header and footer distances.
        CurrentRtfSection(reader).PageParams[*slot] =
            ClampImportLength(word.N, margin ? -MaxImportLength : 0);
        return true;
    }
    switch (word.Index) {
    case rwLandscape:
    case rwLndscpsxn: {
        int32_t& orientation = CurrentRtfSection(reader).PageParams[P::ppOrientation];
        // Only the low byte is replaced, so other bits survive: 0x0300 becomes 0x0301.
        orientation = (orientation & ~0xFF) | 1;
        return true;
    }
    case rwTitlepg:
        CurrentRtfSection(reader).PageParams[P::ppFlags] |= P::pfTitlePage;
        return true;
    case rwMargmirror:
        // Mirror margins and facing pages are document-wide, so they are set on the first section
        // whichever section is being read.
        FirstSection(reader).PageParams[P::ppFlags] |= P::pfMirrorMargins;
        return true;
    case rwFacingp:
        FirstSection(reader).PageParams[P::ppFlags] |= P::pfFacingPages;
        return true;
    case rwEndnhere:
        // Clearing the flag lets this section collect the endnotes before it; ResetSection sets it
        // again for each new section.
        CurrentRtfSection(reader).PageParams[P::ppFlags] &= ~P::pfNoEndnotesHere;
        return true;
    case rwSectd:
        ResetSection(reader);
        return true;
    case rwSectfullsaved:
        CurrentRtfSection(reader).FullySaved = 1;
        return true;
    default:
        return false;
    }
}

TColumnInfo& CurrentColumn(TRtfReader& reader)
{
    // "colno" counts from 1; before any, the words describe the first column.
    const int32_t index = std::clamp(reader.CurrentColumn - 1, 0, MaxTextColumns - 1);
    return CurrentRtfSection(reader).Format.Columns[static_cast<size_t>(index)];
}

bool DispatchColumnWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    TSectionFormat& format = CurrentRtfSection(reader).Format;
    switch (word.Index) {
    case rwCols:
        format.ColumnCount = std::clamp(word.N, 1, MaxTextColumns);
        return true;
    case rwColno:
        // The clamp uses the column count read so far, so "colno" before "cols" is bounded by the
        // old count: with 2 columns, "colno5" gives 2.
        reader.CurrentColumn = std::clamp(word.N, 1, std::max(format.ColumnCount, 1));
        return true;
    case rwColsx:
        format.Spacing = ClampImportLength(word.N, 0);
        return true;
    case rwColsr:
        // Per-column spacing or width means the columns are no longer of equal width.
        CurrentColumn(reader).Spacing = ClampImportLength(word.N, 0);
        format.EqualWidths = 0;
        return true;
    case rwColw:
        CurrentColumn(reader).Width = ClampImportLength(word.N, 0);
        format.EqualWidths = 0;
        return true;
    case rwLinebetcol:
        format.LineBetween = 1;
        return true;
    default:
        return false;
    }
}

std::optional<uint8_t> BreakKind(int32_t index)
{
    switch (index) {
    case rwSbknone:
        return sbContinuous;
    case rwSbkpage:
        return sbNextPage;
    case rwSbkeven:
        return sbEvenPage;
    case rwSbkodd:
        return sbOddPage;
    default:
        return std::nullopt;
    }
}

std::optional<uint8_t> PageNumberFormat(int32_t index)
{
    switch (index) {
    case rwPgndec:
        return pnDecimal;
    case rwPgnlcltr:
        return pnLowerLetters;
    case rwPgnucltr:
        return pnUpperLetters;
    case rwPgnlcrm:
        return pnLowerRoman;
    case rwPgnucrm:
        return pnUpperRoman;
    default:
        return std::nullopt;
    }
}

bool DispatchNumberingWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    TSection& section = CurrentRtfSection(reader);
    // With three sections, "sbkpage" while reading the third sets the break kind of the second.
    if (const std::optional<uint8_t> kind = BreakKind(word.Index)) {
        // A section's break kind says how the section after its break starts: the
        // words describe the break before the section being read, and the first
        // section has none.
        std::vector<std::unique_ptr<TSection>>& sections = reader.Doc.Sections;
        // With only one section there is no earlier break, and the word is consumed without
        // effect.
        if (sections.size() >= 2)
            sections[sections.size() - 2]->Format.BreakKind = *kind;
        return true;
    }
    if (const std::optional<uint8_t> format = PageNumberFormat(word.Index)) {
        section.PageNumberFormat = *format;
        return true;
    }
    switch (word.Index) {
    case rwPgncont:
        // -1 marks numbering that continues from the previous section.
        section.PageNumberStart = -1;
        return true;
    case rwPgnrestart:
        // Uses the last "pgnstarts" value, which ResetSection sets back to 1 on "sectd".
        section.PageNumberStart = reader.PageNumberStartValue;
        return true;
    case rwPgnstarts:
        // The start number counts only where numbering restarts: other programs write
        // it into every section, continuing ones too.
        reader.PageNumberStartValue = std::clamp(word.N, 0, MaxPageNumberStart);
        // Unless the section continues (-1), the value applies at once, so "pgnstarts" after
        // "pgnrestart" still counts; either way it is kept for a later "pgnrestart".
        if (section.PageNumberStart != -1)
            section.PageNumberStart = reader.PageNumberStartValue;
        return true;
    default:
        return false;
    }
}

// One row of NoteWords: the word's id, whether it sets the endnote or the footnote settings, the
// member it writes through a pointer to member, and the value to store or the Start marker.
struct TNoteWord
{
    int32_t Index;
    bool Endnote;
    int32_t TNoteSettings::*Field;
    int32_t Value;
};

// No fixed value in the table is -1, so this marker cannot be mistaken for a setting.
constexpr int32_t Start = -1; // the word's parameter, as a start number

// Note settings by word; the "s" forms act as the plain ones.
constexpr TNoteWord NoteWords[] = {
    { rwFtnbj, false, &TNoteSettings::Position, npPageBottom },
    { rwSftnbj, false, &TNoteSettings::Position, npPageBottom },
    { rwFtntj, false, &TNoteSettings::Position, npBeneathText },
    { rwSftntj, false, &TNoteSettings::Position, npBeneathText },
    { rwAenddoc, true, &TNoteSettings::Position, npEndOfDocument },
    { rwAendnotes, true, &TNoteSettings::Position, npEndOfSection },
    { rwFtnnar, false, &TNoteSettings::NumberFormat, 0 },
    { rwFtnnruc, false, &TNoteSettings::NumberFormat, 1 },
    { rwFtnnrlc, false, &TNoteSettings::NumberFormat, 2 },
    { rwFtnnauc, false, &TNoteSettings::NumberFormat, 3 },
    { rwFtnnalc, false, &TNoteSettings::NumberFormat, 4 },
    { rwFtnnchi, false, &TNoteSettings::NumberFormat, 9 },
    { rwSftnnar, false, &TNoteSettings::NumberFormat, 0 },
    { rwSftnnruc, false, &TNoteSettings::NumberFormat, 1 },
    { rwSftnnrlc, false, &TNoteSettings::NumberFormat, 2 },
    { rwSftnnauc, false, &TNoteSettings::NumberFormat, 3 },
    { rwSftnnalc, false, &TNoteSettings::NumberFormat, 4 },
    { rwSftnnchi, false, &TNoteSettings::NumberFormat, 9 },
    { rwAftnnar, true, &TNoteSettings::NumberFormat, 0 },
    { rwAftnnruc, true, &TNoteSettings::NumberFormat, 1 },
    { rwAftnnrlc, true, &TNoteSettings::NumberFormat, 2 },
    { rwAftnnauc, true, &TNoteSettings::NumberFormat, 3 },
    { rwAftnnalc, true, &TNoteSettings::NumberFormat, 4 },
    { rwAftnnchi, true, &TNoteSettings::NumberFormat, 9 },
    { rwSaftnnar, true, &TNoteSettings::NumberFormat, 0 },
    { rwSaftnnruc, true, &TNoteSettings::NumberFormat, 1 },
    { rwSaftnnrlc, true, &TNoteSettings::NumberFormat, 2 },
    { rwSaftnnauc, true, &TNoteSettings::NumberFormat, 3 },
    { rwSaftnnalc, true, &TNoteSettings::NumberFormat, 4 },
    { rwSaftnnchi, true, &TNoteSettings::NumberFormat, 9 },
    { rwFtnrstcont, false, &TNoteSettings::Restart, 0 },
    { rwFtnrestart, false, &TNoteSettings::Restart, 1 },
    { rwFtnrstpg, false, &TNoteSettings::Restart, 2 },
    { rwSftnrstcont, false, &TNoteSettings::Restart, 0 },
    { rwSftnrestart, false, &TNoteSettings::Restart, 1 },
    { rwSftnrstpg, false, &TNoteSettings::Restart, 2 },
    { rwAftnrstcont, true, &TNoteSettings::Restart, 0 },
    { rwAftnrestart, true, &TNoteSettings::Restart, 1 },
    { rwSaftnrstcont, true, &TNoteSettings::Restart, 0 },
    { rwSaftnrestart, true, &TNoteSettings::Restart, 1 },
    { rwFtnstart, false, &TNoteSettings::StartNumber, Start },
    { rwSftnstart, false, &TNoteSettings::StartNumber, Start },
    { rwAftnstart, true, &TNoteSettings::StartNumber, Start },
    { rwSaftnstart, true, &TNoteSettings::StartNumber, Start },
};

bool DispatchNoteWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    // "ftnalt" changes no section; it only sets the reader's flag, which ResetSection also checks.
    if (word.Index == rwFtnalt) {
        reader.FootnoteIsEndnote = true;
        return true;
    }
    // A linear search over the table; the first row with the word's id decides.
    for (const TNoteWord& note : NoteWords) {
        if (note.Index != word.Index)
            continue;
        TSection& section = CurrentRtfSection(reader);
        TNoteSettings& settings = note.Endnote ? section.EndnoteSettings : section.FootnoteSettings;
        // Start rows store the clamped parameter, the other rows their fixed value regardless of
        // the parameter.
        settings.*note.Field =
            note.Value == Start ? std::clamp(word.N, 1, MaxNoteStart) : note.Value;
        return true;
    }
    return false;
}

} // namespace

// The last section is looked up once and cached in the reader; later calls return the cached
// section until CurrentSection is cleared, and the document must hold at least one section.
TSection& CurrentRtfSection(TRtfReader& reader)
{
    if (reader.CurrentSection == nullptr)
        reader.CurrentSection = reader.Doc.Sections.back().get();
    return *reader.CurrentSection;
}

bool DispatchRtfSectionWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    // The dispatchers run in order and stop at the first that knows the word; false means none of
    // the section words matched, so the caller can try other word groups.
    return DispatchPageWord(reader, word) || DispatchColumnWord(reader, word) ||
           DispatchNumberingWord(reader, word) || DispatchNoteWord(reader, word);
}
