/*
 * Builds one line of a paragraph. Build resets the line and then reads the stream window item by
 * item: text runs byte by byte, and tags by kind. Each measured position goes to AddLinePosition,
 * which may end the line or send it back to its last break point. Font and symbol-field changes
 * save the format first, so a cut back can restore it, and EnsureFont reselects the font lazily
 * before the next measurement. Breaks end the line through EndLine, otherwise the window's end
 * does, and CompleteLine runs last.
 */
#include "layout/LineLayout.h"

#include "foundation/CodePages.h"
#include "foundation/DisplayText.h"
#include "foundation/MulDiv.h"
#include "layout/DeviceScaling.h"
#include "layout/LayoutState.h"
#include "layout/LineBuilder.h"
#include "layout/LineQueries.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/Kerning.h"
#include "model/SharedFont.h"

#include <cstring>
#include <optional>

// The builder holds the state of this one call and is dropped when the call returns.
void BuildLine(TLine& line, TStreamWindow& window, TLayoutState& layout)
{
    TLineBuilder builder(line, window, layout);
    builder.Build();
}

int32_t VertOffsetShift(const TDoc& doc, int32_t points)
{
    // Points are clamped to ±0x7FFF before the ×20 into twips, so the product stays within int32;
    // 3 points become 60 twips.
    const int32_t twips = std::clamp(points, -0x7FFF, 0x7FFF) * 20;
    return doc.TwipsToLayoutPixels(ToLayoutUnitsH(twips, &doc));
}

// Requires the line's Paragraph and its Owner to be set, since both are dereferenced here.
TLineBuilder::TLineBuilder(TLine& line, TStreamWindow& window, TLayoutState& layout)
    : m_line(line), m_window(window), m_state(layout.Measuring), m_hyphenation(layout.Hyphenation),
      m_paragraph(*line.Paragraph), m_doc(*line.Paragraph->Owner)
{}

void TLineBuilder::Build()
{
    m_measuringPass = m_doc.Flag(dfMeasuringPass);
    const TParFormat& format = m_paragraph.Format;
    // A negative line spacing is an exact height (as SpacedHeight reads it); with it, raised text
    // leaves the line's metrics alone.
    m_exactSpacing = format[TParAttr::LineSpacing] < 0;
    m_hyphenation.Retrying = false;
    m_watchHyphenation = HyphenationWatchesLine(m_line, m_hyphenation);

    // Count and StreamLength start at 0 on every call, so a line built again starts over. Boundary
    // 0 holds the start x from the indents, and later positions add to it.
    m_line.Count = 0;
    m_line.StreamLength = 0;
    m_line.ReserveBoundaries(80);
    m_line.Boundaries[0] = LineStartX(m_line);
    m_line.Ascent = m_line.Descent = m_line.TextAscent = 0;
    m_line.Flags &= ~lfHorzRule;
    // Measuring at the zoom keeps where the line ends; building it anew decides again
    // whether it ends at a hyphenation point.
    if (!m_measuringPass)
        m_line.Flags &= ~lfHyphenated;
    m_line.LayoutKey = StaleLayoutKey;
    EnsureFont();
    RefreshRunValues();
    // Blank positions keep their metrics here rather than on the line; they start from the current
    // run's.
    m_pendingAscent = m_state.RunAscent;
    m_pendingDescent = m_state.RunDescent;
    // Count 0 means there is no break point yet. The note references recorded are those the line
    // holds at its start, and LastClass keeps its default of -1.
    m_breakPoint = { 0, m_line.FootnoteReference, m_line.EndnoteReference, 0 };
    if (m_state.Format[TCharAttr::Highlight] != ColorAuto)
        m_line.Flags |= lfHighlight;

    // A text run or a tag starts at m_offset, and its reader moves m_offset past what it takes.
    while (!m_complete && m_offset < m_window.Length) {
        if (StreamRunAt(Data(), m_window.Length, m_offset))
            ReadTextRun();
        else if (const std::optional<TParTag> tag = StreamTagAt(Data(), m_window.Length, m_offset))
            ReadTag(*tag);
        else
            m_offset = m_window.Length; // a cut-off tag holds nothing to read
    }
    // A window read to its end without a break still ends the line, at the window's length.
    if (!m_complete)
        EndLine(m_window.Length);
    CompleteLine();
}

void TLineBuilder::EnsureFont()
{
    // A font is selected only when a tag asked for one or none is set. Selecting also refreshes
    // the character spacing, which comes from the same format.
    if (!m_state.Reselect && m_state.Font)
        return;
    m_doc.SelectRunFont(m_state.Format, rfMeasuring);
    m_state.Reselect = false;
    RefreshRunValues();
}

void TLineBuilder::RefreshRunValues()
{
    const int32_t spacing = CheckedTwips(m_state.Format[TCharAttr::CharSpacing]);
    // The character spacing in twips is clamped and turned into layout units and then pixels; 0
    // skips the conversion.
    m_spacing = spacing == 0 ? 0 : m_doc.TwipsToLayoutPixels(ToLayoutUnitsH(spacing, &m_doc));
}

int32_t TLineBuilder::HyphenWidth() const
{
    // With no font selected, the hyphen has no width.
    return m_state.Font ? m_state.Font->Widths['-'] : 0;
}

// --- Tags ---------------------------------------------------------------------------

void TLineBuilder::ReadTag(const TParTag& tag)
{
    // Every case moves m_offset past the tag, either directly or through the reader it calls,
    // unless a position is refused.
    switch (tag.Kind) {
    case static_cast<int>(TCharAttr::Font):
        // While a symbol field's font is in force, a font tag only sets the font to return to
        // after the symbol character; the format keeps the symbol font.
        if (m_state.SymbolOverride) {
            m_state.SymbolRestoreFont = tag.Value;
            m_offset += ParTagSize;
        } else {
            ChangeFormat(tag.Kind, tag.Value, true);
        }
        return;
    case static_cast<int>(TCharAttr::Size):
        // Half points are clamped to 1..3276 before conversion, so a damaged size cannot overflow
        // the layout units.
        ChangeFormat(tag.Kind, ToLayoutUnitsV(CheckedHalfPoints(tag.Value), &m_doc), true);
        return;
    case static_cast<int>(TCharAttr::KerningThreshold):
        // A threshold of 0 or less turns kerning off and is stored as 0 without conversion.
        ChangeFormat(tag.Kind,
                     tag.Value > 0 ? ToLayoutUnitsV(CheckedHalfPoints(tag.Value), &m_doc) : 0,
                     true);
        return;
    case static_cast<int>(TCharAttr::Color):
    // Colour and vertical offset keep the font, so no reselection is asked for.
    case static_cast<int>(TCharAttr::VertOffset):
        ChangeFormat(tag.Kind, tag.Value, false);
        return;
    case static_cast<int>(TCharAttr::Highlight):
        ChangeFormat(tag.Kind, tag.Value, true);
        // Any highlight other than automatic marks the whole line.
        if (tag.Value != ColorAuto)
            m_line.Flags |= lfHighlight;
        return;
    case static_cast<int>(TCharAttr::CharStyle):
    case static_cast<int>(TCharAttr::Language):
        // Style and language tags are stepped over; only the offset moves.
        m_offset += ParTagSize;
        return;
    case tkSpecialChar:
        ReadSpecialChar(tag.Value);
        return;
    case tkUnicodeChar:
        // Only the low 16 bits of the value are the UTF-16 unit.
        ReadUnicodeChar(static_cast<char16_t>(tag.Value & 0xFFFF));
        return;
    case tkSectionBreak:
        ReadSpecialChar(ccSectionBreak);
        return;
    case tkCellEnd:
        ReadSpecialChar(ccCellEnd);
        return;
    case tkRowEnd:
        ReadSpecialChar(ccRowEnd);
        return;
    case tkPicture:
    case tkOleObject:
        ReadObject(tag.Value);
        return;
    case tkFieldStart:
        ReadFieldStart(tag.Value);
        return;
    case tkFieldEnd:
        ReadFieldEnd(tag.Value);
        return;
    default:
        // Kinds up to tkLastCharAttr are format attributes and are stored with a reselection.
        if (tag.Kind <= tkLastCharAttr)
            ChangeFormat(tag.Kind, tag.Value, true);
        else
            m_offset += ParTagSize; // a kind no writer produces
        return;
    }
}

void TLineBuilder::ChangeFormat(int kind, int32_t value, bool reselect)
{
    // Saving before the change keeps the format as it was before the first change after the last
    // break point, for a cut back to that point.
    SaveFormatState();
    m_state.Format[kind] = value;
    if (reselect)
        m_state.Reselect = true;
    m_offset += ParTagSize;
}

void TLineBuilder::ReadFieldStart(int32_t id)
{
    // The offset moves past the tag first, so every early return still leaves the tag read.
    m_offset += ParTagSize;
    const TField* field = m_doc.FieldById(id);
    // Only symbol fields that name a font change anything; other fields and unknown ids are
    // stepped over.
    if (!field || field->Kind != fkField || field->TypeCode != ftSymbol)
        return;
    std::string fontName;
    ParseSymbolInstruction(WideToAnsi(field->Instruction, GetDefaultCodePage()), fontName);
    if (fontName.empty())
        return;
    // The field's one result character is measured in the font the field names.
    const int32_t restore = m_state.Format[TCharAttr::Font];
    // The current font is kept as the one to restore. The override stays on until
    // EndSymbolOverride runs after the next text or Unicode character is taken.
    SaveFormatState();
    m_state.Format[TCharAttr::Font] = GetFontManager().FindFont(fontName, NotSet, false);
    m_state.Reselect = true;
    m_state.SymbolRestoreFont = restore;
    m_state.SymbolOverride = true;
}

void TLineBuilder::ReadFieldEnd(int32_t id)
{
    m_offset += ParTagSize;
    TField* field = m_doc.FieldById(id);
    // Only note references matter here. A later reference on the same line replaces an earlier
    // one, and a container marked Endnote makes it the endnote reference.
    if (!field || field->Kind != fkNoteReference)
        return;
    if (field->NoteContainer && field->NoteContainer->Endnote)
        m_line.EndnoteReference = field;
    else
        m_line.FootnoteReference = field;
}

void TLineBuilder::EndSymbolOverride()
{
    // Does nothing outside a symbol field, so every taken character can call it.
    if (!m_state.SymbolOverride)
        return;
    SaveFormatState();
    m_state.Format[TCharAttr::Font] = m_state.SymbolRestoreFont;
    m_state.Reselect = true;
    m_state.SymbolOverride = false;
}

// --- Text ---------------------------------------------------------------------------

void TLineBuilder::ReadTextRun()
{
    EnsureFont();
    const TCharFormat& format = m_state.Format;
    // Small or all capitals, a symbol font and wide measuring need work for each byte, so such
    // runs go through ReadTextByte.
    const bool plain = format[TCharAttr::SmallCaps] <= 0 && format[TCharAttr::AllCaps] <= 0 &&
                       !m_state.SymbolOverride && !m_state.WideMeasure;
    if (!plain) {
        // The run ends at the End of the first item at the current offset.
        const int32_t end = TStreamItems(Data(), m_window.Length, m_offset).begin()->End();
        while (m_offset < end) {
            const int32_t before = m_offset;
            ReadTextByte(Data()[m_offset]);
            // A taken byte moves the offset by exactly one; any other change means AddLinePosition
            // refused it.
            if (m_offset != before + 1)
                return; // refused: the line ended or restarts at its break point
        }
        return;
    }

    // The common case, a run in one font measured by byte, without per-byte font work.
    // The quick loop stops at the 0 byte that ends the run.
    const TSharedFont& font = *m_state.Font;
    // Font, kerning and metrics are read once, since a plain run does not change them.
    const TKerningPairs* kerning = m_state.Kerning;
    const int32_t ascent = m_state.RunAscent;
    const int32_t descent = m_state.RunDescent;
    while (m_offset < m_window.Length) {
        AppendFittingBytes(m_window.Length);
        if (!StreamRunAt(Data(), m_window.Length, m_offset))
            return; // the run ends: a tag or the window's end follows
        // A byte that does not fit, or needs more than the quick loop does.
        const uint8_t byte = Data()[m_offset];
        // Kerning pairs the previous position with this byte; the line's first position has none.
        const int32_t pair =
            kerning && m_line.Count > 0 ? kerning->GetKerning(m_previousChar, byte) : 0;
        if (!AddLinePosition(byte, font.Widths[byte] + m_spacing, ascent, ascent, descent, pair, 1))
            return;
    }
}

void TLineBuilder::AppendFittingBytes(int32_t end)
{
    // What AddLinePosition does for a byte that fits, with the line's state in locals:
    // it runs for nearly every byte of a document. A byte below the blank (the 0 that
    // starts a tag among them) stops it.
    const bool vertOffset = m_state.Format[TCharAttr::VertOffset] != 0 && !m_exactSpacing;
    // Each of these makes AddLinePosition do more than append: it reserves hyphen room, forces a
    // break or shifts the metrics. The fast path then steps aside, and every byte takes the full
    // path.
    if (m_watchHyphenation || m_metFittedOrRule || (m_line.Flags & lfHorzRule) || vertOffset)
        return;
    const uint8_t* data = Data();
    const int32_t* widths = m_state.Font->Widths.data();
    const TKerningPairs* kerning = m_state.Kerning;
    const int32_t spacing = m_spacing;
    // The measuring pass never overflows, matching the m_measuringPass test in AddLinePosition.
    const int64_t limit = m_measuringPass ? INT64_MAX : m_line.AvailableWidth;
    const int32_t capacity = m_line.BoundariesCapacity;
    int32_t* boundaries = m_line.Boundaries.get();
    int32_t count = m_line.Count;
    int32_t offset = m_offset;
    int32_t previous = m_previousChar;
    int32_t x = boundaries[count];
    bool text = false;
    bool blank = false;
    while (offset < end) {
        const uint8_t byte = data[offset];
        // count + 2 must fit so that boundaries[count + 1] can be written without growing the
        // array. At capacity, the byte goes to AddLinePosition, which reserves more.
        if (byte < ' ' || count + 2 > capacity)
            break;
        const int32_t pair = kerning && count > 0 ? kerning->GetKerning(previous, byte) : 0;
        const int32_t width = widths[byte] + spacing;
        // Example: x 980, width 25 and kerning -2 give 1003. With an available width of 1000 the
        // loop stops, and AddLinePosition decides the overflow.
        if (x + static_cast<int64_t>(width) + pair > limit)
            break;
        // The kerning moves the previous position's right boundary, and a negative width adds
        // nothing, as in AddLinePosition.
        x += pair;
        boundaries[count] = x;
        x += std::max(0, width);
        boundaries[++count] = x;
        ++offset;
        previous = byte;
        const uint8_t bits = CharClassTables::Bits[byte];
        if (bits & CharClassTables::Blank)
            blank = true;
        else
            text = true;
        // A byte the line may end after becomes the break point at once, with the line's current
        // note references. The save slot is cleared because the format now in force is the one to
        // keep there.
        if (bits & CharClassTables::BreakAfter) {
            m_breakPoint = { count, m_line.FootnoteReference, m_line.EndnoteReference, offset,
                             byte };
            m_slot.Taken = false;
        }
    }
    if (offset == m_offset)
        return;
    // Only text bytes raise the line's metrics, and blanks set the pending values instead. The
    // unchanged m_line.Count tells whether these bytes start the line.
    if (text) {
        const int32_t ascent = m_state.RunAscent;
        if (m_line.Count == 0) {
            m_line.Ascent = ascent;
            m_line.Descent = m_state.RunDescent;
            m_line.TextAscent = ascent;
        } else {
            m_line.Ascent = std::max(m_line.Ascent, ascent);
            m_line.Descent = std::max(m_line.Descent, m_state.RunDescent);
            m_line.TextAscent = std::max(m_line.TextAscent, ascent);
        }
    }
    if (blank) {
        m_pendingAscent = m_state.RunAscent;
        m_pendingDescent = m_state.RunDescent;
    }
    m_line.Count = count;
    m_offset = offset;
    m_previousChar = previous;
}

// The position's class stays the stream byte, while width and kerning use the mapped character.
void TLineBuilder::ReadTextByte(uint8_t byte)
{
    EnsureFont();
    const TCharFormat& format = m_state.Format;
    const bool smallCaps = format[TCharAttr::SmallCaps] > 0;
    uint8_t c = byte;
    if (smallCaps || format[TCharAttr::AllCaps] > 0)
        c = UpperCaseTable(format[TCharAttr::Language])[byte];
    const int32_t pair = m_state.Kerning && m_line.Count > 0 && m_previousChar >= 0
                             ? m_state.Kerning->GetKerning(m_previousChar, c)
                             : 0;
    // A byte the table leaves unchanged (a capital or a non-letter) is measured with a font
    // selected for a copy of the format without small capitals. Reselect then makes the next byte
    // select the format's own font again.
    if (smallCaps && c == byte) {
        // Capitals keep their full size; lower-case letters are measured as capitals at
        // the small-capitals size.
        TCharFormat fullSize = format;
        fullSize[TCharAttr::SmallCaps] = 0;
        m_doc.SelectRunFont(fullSize, rfMeasuring);
        m_state.Reselect = true;
    }

    int32_t width = 0;
    if (m_state.WideMeasure) {
        // The mapped byte becomes a UTF-16 unit through the code page. It is measured in the
        // context, which first gets the run's font if it holds another.
        const char16_t unit = ByteToWideTable(m_state.WideCodePage)[c];
        if (m_state.Context.Font() != m_state.Font->Font.get()) {
            m_state.Context.SelectFont(m_state.Font->Font);
            GetFontManager().ForgetSelectedContext();
        }
        width = GetWideCharWidth(m_state.Context, unit);
    } else {
        width = m_state.Font->Widths[c];
    }
    const int32_t ascent = m_state.RunAscent;
    if (AddLinePosition(byte, width + m_spacing, ascent, ascent, m_state.RunDescent, pair, 1)) {
        // AddLinePosition stored the stream byte; the mapped character replaces it, so the next
        // kerning pair uses what was measured.
        m_previousChar = c;
        // The symbol field's one character has been taken, so its font ends here.
        EndSymbolOverride();
    }
}

namespace {

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

} // namespace

void TLineBuilder::ReadUnicodeChar(char16_t unit)
{
    EnsureFont();
    if (m_state.Context.Font() != m_state.Font->Font.get()) {
        m_state.Context.SelectFont(m_state.Font->Font);
        GetFontManager().ForgetSelectedContext();
    }
    // A character beyond the first plane (most emoji) comes as two units: the first
    // position takes the character's whole width and the second none, as it is drawn.
    const bool secondOfPair = IsLowSurrogate(unit) && m_offset == m_pairedLowAt;
    // Cleared on each call, so only the unit straight after a combined high surrogate counts as
    // its second half.
    m_pairedLowAt = -1;
    char32_t c = unit;
    if (IsHighSurrogate(unit)) {
        const std::optional<TParTag> next =
            StreamTagAt(Data(), m_window.Length, m_offset + ParTagSize);
        // The next tag is read ahead. A missing tag or another kind gives 0, which is no low
        // surrogate, and the high unit is then measured alone.
        const char32_t low = next && next->Kind == tkUnicodeChar ? next->Value & 0xFFFF : 0;
        if (IsLowSurrogate(low))
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    const int32_t width = secondOfPair ? 0 : GetWideCharWidth(m_state.Context, c) + m_spacing;
    const int32_t ascent = m_state.RunAscent;
    if (AddLinePosition(ccUnicodeChar, width, ascent, ascent, m_state.RunDescent, 0, ParTagSize)) {
        if (c > 0xFFFF)
            m_pairedLowAt = m_offset;
        EndSymbolOverride();
    }
}

// --- Special characters ---------------------------------------------------------------

void TLineBuilder::ReadSpecialChar(int32_t value)
{
    // Marks, breaks and tabs have readers of their own; the measured kinds fall through to the
    // width switch below.
    switch (value) {
    case ccParagraphMark:
    case ccCellEnd:
    case ccRowEnd:
        ReadMark(value);
        return;
    case ccSectionBreak:
    case ccColumnBreak:
    case ccLineBreak:
    case ccPageBreak:
        ReadBreak(value);
        return;
    case ccTab:
        ReadTab();
        return;
    case ccNoBreakSpace:
    case ccNoBreakHyphen:
    case ccEmDash:
    case ccEnDash:
    case ccOptionalHyphen:
    case ccNoteNumber:
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace:
        break;
    default:
        // A value no writer produces still holds a position in the codes: it takes no
        // width, so that lines and codes stay in step.
        AppendUnchecked(value, 0, ParTagSize);
        return;
    }

    EnsureFont();
    const TSharedFont& font = *m_state.Font;
    // Fixed spaces are sized from the em height, which is the font's height less its internal
    // leading. An em height of 40 gives 20 for an en space and 10 for a quarter-em space.
    const int32_t emHeight = font.Metrics.Height - font.Metrics.InternalLeading;
    int32_t width = 0;
    switch (value) {
    case ccNoBreakSpace:
        width = font.Widths[' '];
        break;
    case ccNoBreakHyphen:
    case ccOptionalHyphen:
        // An optional hyphen's width here only decides whether it fits.
        width = font.Widths['-'];
        break;
    case ccEmDash:
        width = font.Widths[151];
        break;
    case ccEnDash:
        width = font.Widths[150];
        break;
    case ccNoteNumber:
        width = NoteNumberWidth();
        break;
    case ccEnSpace:
        width = MulDiv(emHeight, 50, 100);
        break;
    case ccEmSpace:
        width = emHeight;
        break;
    default: // quarter-em space
        width = MulDiv(emHeight, 25, 100);
        break;
    }
    const int32_t ascent = m_state.RunAscent;
    AddLinePosition(value, width + m_spacing, ascent, ascent, m_state.RunDescent, 0, ParTagSize);
}

int32_t TLineBuilder::NoteNumberWidth()
{
    // Takes the number of the nearest note reference before this position; without one, the width
    // of '?' is used.
    const TField* reference =
        NoteReferenceBefore(m_doc, m_paragraph, m_line.StreamOffset + m_offset);
    const TSharedFont& font = *m_state.Font;
    return reference ? font.TextWidth(reference->NoteNumberText) : font.Widths['?'];
}

void TLineBuilder::ReadMark(int32_t code)
{
    // A pending tab is resolved first, so its width is settled by the text before the mark.
    ResolvePendingTab();
    EnsureFont();
    // A mark is appended without the fit check, so it stays on this line even past the available
    // width.
    AppendUnchecked(code, m_state.Font->Widths[MarkGlyph(code)], ParTagSize);
    // Pending metrics are reset to the run's, as after a blank.
    m_pendingAscent = m_state.RunAscent;
    m_pendingDescent = m_state.RunDescent;
}

void TLineBuilder::ReadBreak(int32_t code)
{
    ResolvePendingTab();
    // A line ending on an optional hyphen or a hyphenation point gets its hyphen's width; an empty
    // line passes -1, which is no class.
    AddTrailingHyphenWidth(m_line.Count > 0 ? m_previousChar : -1);
    // The draft views show a page, column or section break on a line of its own.
    const bool draft = m_doc.ViewMode != 0;
    // In the draft views, a page, column or section break that follows other positions is not
    // appended: the line ends before it, and the break starts the next line. A line break is
    // always appended.
    if (!draft || m_line.Count == 0 || code == ccLineBreak) {
        int32_t width = 0;
        if (code == ccLineBreak) {
            width = ToLayoutUnitsH(11, &m_doc);
        } else {
            // Room for the label the painter draws on the break.
            const int32_t alignment = m_paragraph.Format[TParAttr::Alignment];
            // Centred and right-aligned paragraphs give the break 150; others give it the rest of
            // the line, with a minimum of 150.
            width = alignment == 1 || alignment == 2
                        ? 150
                        : std::max(150, m_line.AvailableWidth - m_line.LastBoundary());
        }
        AppendUnchecked(code, width, ParTagSize);
        // Reselecting refreshes the run metrics, which become the pending ones after the break.
        m_state.Reselect = true;
        EnsureFont();
        m_pendingAscent = m_state.RunAscent;
        m_pendingDescent = m_state.RunDescent;
        // Field-end tags straight after the break are read into this line, so a note reference
        // that closes there is recorded here rather than on the next line.
        for (auto tag = StreamTagAt(Data(), m_window.Length, m_offset);
             tag && tag->Kind == tkFieldEnd; tag = StreamTagAt(Data(), m_window.Length, m_offset))
            ReadFieldEnd(tag->Value);
    }
    // m_offset is now past the break and any field ends, so the line ends after them.
    EndLine(m_offset);
}
