/*
 * Draws the formatting marks of a line for TLinePainter. It swaps special character codes for
 * display bytes, draws arrows and bars as filled rectangles, draws break labels with dotted rules,
 * note numbers and bookmark or index-entry brackets. The methods share the painter's run cursor:
 * m_m is the current position and m_n the length of the pending run. FlushRun paints that run with
 * the current m_format and colour, so each mark that changes font or colour flushes before the
 * change and again after it. TranslateMarks and RestoreCodes bracket the painting of a line's
 * codes.
 */
#include "layout/FormattingMarks.h"

#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/CharTables.h"
#include "layout/Line.h"
#include "layout/LineBuilder.h"
#include "layout/LineGeometry.h"
#include "layout/LinePaintState.h"
#include "layout/LineQueries.h"
#include "layout/LineZoom.h"
#include "layout/MeasuringState.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Field.h"
#include "model/FontDescriptions.h"
#include "model/FontManager.h"
#include "model/Section.h"
#include "model/SharedFont.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Indexed through BreakLabelText: 0 and 1 are page and column breaks, 2 to 5 are section breaks.
constexpr std::array<std::string_view, 6> BreakLabels { "Page Break",
                                                        "Column Break",
                                                        "Section Break (Continuous)",
                                                        "Section Break (Next Page)",
                                                        "Section Break (Even Page)",
                                                        "Section Break (Odd Page)" };

// Drawn for blanks when the spaces type is on; Bullet stands in for the typographic spaces.
constexpr uint8_t MiddleDot = 183;
constexpr uint8_t Bullet = 149;
// The note numbering format that deals out symbols (*, **, ...).
constexpr int32_t SymbolNoteNumbering = 9;
// A bookmark's field flag: it shows its position while dfBookmarkPositions is set.
constexpr uint8_t ShownPositionBookmark = 0x04;

// Filled rectangles of a shape mark, as (x, y, width, height) from its corner.
struct TMarkPiece
{
    // Unzoomed pixels.
    int32_t X, Y, Width, Height;
};
// The pieces fill a box 12 pixels wide and 5 high; DrawTab centres it using 10 and 5.
constexpr std::array<TMarkPiece, 4> TabArrow {
    { { 0, 2, 6, 1 }, { 6, 0, 2, 5 }, { 8, 1, 2, 3 }, { 9, 2, 3, 1 } }
};
// The pieces fill a box 10 pixels wide and 7 high; DrawLineBreakMark centres it using 11 and 7.
constexpr std::array<TMarkPiece, 4> ReturnArrow {
    { { 0, 4, 9, 1 }, { 1, 3, 2, 3 }, { 2, 2, 2, 5 }, { 9, 0, 1, 4 } }
};

// Takes the font of the first style, resolved over the default format. It falls back to the
// default format's font when there are no styles or that style leaves the font unset. Marks whose
// own font cannot show them are drawn in this font.
int32_t FirstStyleFont(const TDoc& doc)
{
    if (doc.Styles && doc.Styles->Count() > 0) {
        TCharFormat format = DefaultCharFormat();
        ResolveStyleFormat((*doc.Styles)[0], &format, nullptr, 0);
        if (format[TCharAttr::Font] != NotSet)
            return format[TCharAttr::Font];
    }
    return DefaultCharFormat()[TCharAttr::Font];
}

// Whether the registered font's own character map holds the character; the map is
// read from the font selected into dc on first use and kept with the registered font.
bool FontCovers(TDeviceContext& dc, int32_t fontIndex, char16_t c)
{
    // An unregistered index counts as not covering, which sends the caller to the fallback font.
    TRegFont* font = GetFontManager().RegFont(fontIndex);
    if (!font)
        return false;
    // The map comes from whatever font dc holds at the first call, so the caller selects the font
    // beforehand, as UseMarkFont does with SelectPaintFont.
    if (!font->Coverage) {
        std::vector<char16_t> codes;
        ReadFontUnicodeRanges(dc, codes);
        font->Coverage = std::move(codes);
    }
    // binary_search relies on the codes being in ascending order.
    return std::binary_search(font->Coverage->begin(), font->Coverage->end(), c);
}

} // namespace

uint8_t DisplayChar(uint8_t code, bool spacesShown)
{
    switch (code) {
    case ccParagraphMark:
        return 182;
    case ccCellEnd:
    case ccRowEnd:
        return 164;
    case ccNoBreakSpace:
        return 176;
    case ccNoBreakHyphen:
    case ccEnDash:
        return 150;
    case ccEmDash:
        return 151;
    case ccOptionalHyphen:
        return '-';
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace:
        return spacesShown ? Bullet : ' ';
    // A plain blank maps to 0 with spaces off, so it is drawn unchanged.
    case ' ':
        return spacesShown ? MiddleDot : 0;
    default:
        return 0;
    }
}

std::string_view BreakLabelText(int32_t index)
{
    // Out-of-range indexes are pinned to the ends: -1 gives the page label and 7 gives the last
    // section label.
    return BreakLabels[static_cast<size_t>(std::clamp(index, 0, 5))];
}

// --- Colours and codes ---------------------------------------------------------------

int32_t TLinePainter::ShapeMarkColour() const
{
    // Dimmed lines, or a scheme without a symbol colour, use the current text colour.
    if (m_dimmed || !m_schemeSymbolColour)
        return m_dc.TextColor();
    return GetColorManager().ActivePalette().Color(psSpecialSymbol);
}

int32_t TLinePainter::SymbolMarkColour() const
{
    if (m_dimmed)
        return m_dc.TextColor();
    // Unlike ShapeMarkColour, the text colour is used only when dimmed; otherwise the colour comes
    // from the palette.
    return GetColorManager().ActivePalette().Color(m_schemeSymbolColour ? psSpecialSymbol
                                                                        : psAutoText);
}

void TLinePainter::FillMarkRect(int32_t left, int32_t top, int32_t width, int32_t height,
                                int32_t color)
{
    // Empty or negative sizes are skipped, for example a hyphen bar whose Ascent + Descent is
    // under 4.
    if (width > 0 && height > 0)
        FillShape({ left, top, left + width, top + height }, color);
}

void TLinePainter::TranslateMarks()
{
    if (m_count <= 0)
        return;
    // The original codes are kept in scratch so RestoreCodes can write them back; m_translated
    // tells it whether there is anything to restore.
    m_scratch.Codes.assign(m_codes, m_codes + m_count);
    m_translated = true;
    const bool spaces = (m_symbolTypes & TViewOptions::stSpaces) != 0;
    for (int32_t i = 0; i < m_count; ++i) {
        if (const uint8_t shown = DisplayChar(m_codes[i], spaces))
            m_codes[i] = shown;
    }
}

void TLinePainter::RestoreCodes()
{
    if (!m_translated)
        return;
    std::copy(m_scratch.Codes.begin(), m_scratch.Codes.end(), m_codes);
    m_translated = false;
}

// For a non-symbol font, the code is looked up through its display byte and the font's code page.
// The current font stays if its map holds the result. Otherwise, and for symbol fonts, the pending
// run is flushed in the old font and m_format switches to the first style's font. The font is not
// switched back here.
void TLinePainter::UseMarkFont(int32_t code)
{
    const int32_t font = m_format[TCharAttr::Font];
    if (!IsSymbolFont(font)) {
        SelectPaintFont();
        const uint8_t shown = DisplayChar(static_cast<uint8_t>(code), true);
        // Codes without a display byte are looked up as themselves.
        const char16_t c = ByteToWideTable(FontStreamCodePage(font))[shown ? shown : code];
        if (FontCovers(m_dc, font, c))
            return;
    }
    FlushRun();
    m_format[TCharAttr::Font] = FirstStyleFont(m_doc);
    m_fontDirty = true;
}

// --- Character marks --------------------------------------------------------------------

void TLinePainter::DrawParagraphEndMark(int32_t code)
{
    // Without the special colour, the mark joins the pending run. The run is flushed first only if
    // it holds wide text or a symbol override.
    if (!m_specialColour) {
        if (!m_scratch.Wide.empty() || m_symbolOverride)
            FlushRun();
        UseMarkFont(code);
        ++m_n;
        ++m_m;
        return;
    }
    // With the special colour, the mark is flushed as a run of its own, so only the mark takes the
    // palette colour before the run colour returns.
    FlushRun();
    UseMarkFont(code);
    ++m_n;
    ++m_m;
    m_dc.SetTextColor(GetColorManager().ActivePalette().Color(psSpecialSymbol));
    FlushRun();
    m_dc.SetTextColor(RunTextColor());
}

void TLinePainter::DrawCharacterMark(int32_t code)
{
    // Unlike the paragraph end, this mark is always painted on its own. The font UseMarkFont may
    // have changed is put back afterwards, so the following text keeps its own font.
    FlushRun();
    const int32_t font = m_format[TCharAttr::Font];
    UseMarkFont(code);
    ++m_n;
    ++m_m;
    if (m_specialColour)
        m_dc.SetTextColor(GetColorManager().ActivePalette().Color(psSpecialSymbol));
    FlushRun();
    m_dc.SetTextColor(RunTextColor());
    if (m_format[TCharAttr::Font] != font) {
        m_format[TCharAttr::Font] = font;
        m_fontDirty = true;
    }
}

// --- Paragraph property marker --------------------------------------------------------------

void TLinePainter::DrawParagraphPropertyMarker()
{
    const TParFormat& format = m_par.Format;
    // Only on the paragraph's first line, never for list-label lines, and only when
    // keep-with-next, keep-together or page-break-before is positive.
    if (m_label || m_line.IndexInParagraph != 0)
        return;
    if (format[TParAttr::KeepWithNext] <= 0 && format[TParAttr::KeepTogether] <= 0 &&
        format[TParAttr::PageBreakBefore] <= 0)
        return;
    // A square 60 twips high in vertical pixels, at least 1.
    const int32_t side = std::max(1, m_doc.TwipsToPixelsVert(60));
    const int32_t color = m_dimmed ? AdaptColorToBackground(0xC0C0C0, ColorAuto)
                                   : GetColorManager().ActivePalette().Color(psSpecialSymbol);
    // It follows a hanging first character (or list label) into the margin.
    int32_t first = LayoutXAt(0);
    if (LineShowsListLabel(m_line) && !m_par.ListLabel->Lines.empty()) {
        TLine& label = *m_par.ListLabel->Lines.front();
        // The label's width is subtracted so the marker moves left along with a hanging label.
        first -= LineCharX(label, label.Count) - LineCharX(label, 0);
    }
    // Example: with side 6, inset 20 and first 0, max(2, 20 - 12) places it at m_x + 8. With first
    // -30 at 100% zoom, 20 - 30 - 12 is negative, so it sits at m_x + 2.
    const int32_t left = m_x + std::max(std::max(2, side / 3),
                                        m_inset + m_doc.ZoomScale(std::min(0, first)) - 2 * side);
    const int32_t spaceBefore = m_doc.ZoomScale(LineSpaceBeforePixels(m_line));
    const int32_t top =
        m_y + spaceBefore + (m_doc.ZoomScale(m_line.Ascent + m_line.Descent) - side) / 2;
    FillMarkRect(left, top, side, side, color);
}

// --- Tabs --------------------------------------------------------------------------------

void TLinePainter::DrawTab(int32_t alignment, int32_t leader)
{
    SelectPaintFont();
    const int32_t left = XAt(m_m);
    // The layout distance to the next position, zoomed.
    const int32_t width = m_doc.ZoomScale(LayoutXAt(m_m + 1) - LayoutXAt(m_m));
    if (MarksShown(TViewOptions::stTabs)) {
        // Example: a 40 pixel tab puts the arrow's corner at left + 15.
        const int32_t cornerX = left + (width - 10) / 2;
        const int32_t cornerY = TextTopY() + (Ascent() - 5) / 2;
        const int32_t color = ShapeMarkColour();
        for (const TMarkPiece& piece : TabArrow)
            FillMarkRect(cornerX + piece.X, cornerY + piece.Y, piece.Width, piece.Height, color);
    }
    // The leader is drawn whether or not the tab mark is shown.
    DrawTabLeader(alignment, leader, left, width);
}

void TLinePainter::DrawTabLeader(int32_t alignment, int32_t leader, int32_t left, int32_t width)
{
    // Leader codes 1, 2 and 3 are dots, hyphens and underscores; any other code draws nothing.
    char fill = 0;
    if (leader == 1)
        fill = '.';
    else if (leader == 2)
        fill = '-';
    else if (leader == 3)
        fill = '_';
    if (!fill || width <= 0)
        return;
    const int32_t smallCaps = m_format[TCharAttr::SmallCaps];
    // Small caps are turned off so the leader uses the full-size font and its widths; the setting
    // is restored at the end.
    if (smallCaps > 0) {
        m_format[TCharAttr::SmallCaps] = 0;
        m_fontDirty = true;
    }
    SelectPaintFont();
    const int32_t step = m_font->Widths[static_cast<uint8_t>(fill)];
    if (step > 0) {
        // The leader is right-aligned: a width of 50 with step 4 gives 12 characters starting at
        // left + 2.
        int32_t count = width / step;
        int32_t start = left + width % step;
        const std::optional<TRegion> clip = m_dc.ClipRegion();
        if (leader == 3) {
            // Underscores run into each other: one more, cut off at the tab's end.
            count += std::max(1, MulDiv(count, 20, 100));
            start = left;
            m_dc.IntersectClipRect({ left, m_y, left + width, m_y + LineHeightPixels(m_line) });
        } else if (alignment == 1) {
            // Alignment 1 splits the remainder: a width of 50 with step 4 starts at left + 1.
            start = left + width % step / 2;
        }
        const std::string text(static_cast<size_t>(count), fill);
        const std::vector<int32_t> advances(static_cast<size_t>(count), step);
        m_dc.TextOut(start, TextTopY(), text, advances);
        if (leader == 3)
            m_dc.SetClipRegion(clip);
    }
    if (smallCaps > 0) {
        m_format[TCharAttr::SmallCaps] = smallCaps;
        m_fontDirty = true;
    }
}

// --- Breaks -------------------------------------------------------------------------------

int32_t TLinePainter::SectionBreakIndex() const
{
    // The label names how the section after the break starts.
    TSection* ending = m_doc.SectionById(m_breakSection);
    // A missing section, or no section after it, gives index 2.
    if (!ending)
        return 2;
    const TSection* after = m_doc.SectionAfter(*ending);
    if (!after)
        return 2;
    // The following section's break kind is clamped to the section range and offset past the page
    // and column labels.
    return 2 + std::clamp<int32_t>(after->Format.BreakKind, sbContinuous, sbOddPage);
}

void TLinePainter::DrawBreakLabel(int32_t index)
{
    const std::string_view text = BreakLabelText(index);
    const int32_t saved = m_dc.TextColor();
    const int32_t color = ShapeMarkColour();
    m_dc.SetTextColor(color);
    const TSharedFont& font =
        GetFontManager().SelectFont(LabelCharFormat(), m_doc.FontHeightZoomedPixels(16), m_dc,
                                    SelectIntoContext::Yes, RetryMode::No);
    m_fontDirty = true;
    const TDeviceContext::TTextExtent extent = m_dc.GetTextExtent(text);
    const int32_t w = extent.Width;
    const int32_t h = extent.Height;
    // A break narrower than its label grows to hold it with room for the lines.
    const int32_t d = std::max(m_doc.ZoomScale(LayoutXAt(m_m + 1) - LayoutXAt(m_m)), w + 30);
    const int32_t left = XAt(m_m);
    const int32_t baseline = m_y + RunBaseline();
    TServiceBitmap* bitmap = m_dc.Bitmap();
    // The dotted rules are written into the bitmap directly. They are drawn only when there is a
    // bitmap, which is flushed first so queued text lands before them.
    if (std::min(d, w) < d - 2 && bitmap) {
        const int32_t f = std::max(1, m_doc.ZoomScale(1));
        // Leaves a gap of w + 2 pixels around the centred label.
        const int32_t gapLeft = left + (d - w) / 2 - 1;
        const int32_t gapRight = gapLeft + w + 2;
        const int32_t row = baseline + h / 2 - font.Ascent - f / 2;
        const int32_t pattern = index == 0 ? dpEvery2 : dpEvery3;
        m_dc.Flush();
        // Section breaks get two rules 2 pixels apart; page breaks use the every-second-pixel
        // pattern.
        for (int32_t i = 0; i < (index >= 2 ? 2 : 1); ++i) {
            bitmap->DrawDottedHLine(left, gapLeft, pattern, color, row + 2 * i);
            bitmap->DrawDottedHLine(gapRight, left + d, pattern, color, row + 2 * i);
        }
    }
    m_dc.TextOut(left + (d - std::min(d, w)) / 2, baseline - font.Ascent, text);
    m_dc.SetTextColor(saved);
}

void TLinePainter::DrawLineBreakMark()
{
    SelectPaintFont();
    // At 200% zoom the box is 22, so the 11 pixel arrow starts 5 pixels in.
    const int32_t box = m_doc.ZoomScale(11);
    const int32_t cornerX = XAt(m_m) + (box - 11) / 2;
    const int32_t cornerY = TextTopY() + (Ascent() - 7) / 2;
    const int32_t color = ShapeMarkColour();
    for (const TMarkPiece& piece : ReturnArrow)
        FillMarkRect(cornerX + piece.X, cornerY + piece.Y, piece.Width, piece.Height, color);
}

// --- Optional hyphens ---------------------------------------------------------------------------

void TLinePainter::ReadOptionalHyphen()
{
    FlushRun();
    const bool mark = MarksShown(TViewOptions::stOptionalHyphens);
    // The position has width only when its boundaries are at least one pixel apart, which is where
    // the line breaks at the hyphen.
    const bool hasWidth = m_m + 1 <= m_line.Count && m_line.Boundaries &&
                          m_line.Boundary(m_m + 1) - m_line.Boundary(m_m) >= 1;
    if (!hasWidth) {
        // A hyphenation point inside the line.
        if (mark)
            DrawOptionalHyphenMark();
        // An inside hyphenation point takes no room, so it is passed over without extending the
        // run.
        SkipPosition();
        return;
    }
    // The line breaks here: the hyphen belongs to the text.
    if (mark) {
        DrawOptionalHyphenMark();
        ++m_n;
        ++m_m;
        return;
    }
    // Temporarily writes a real hyphen as a one-position run, then restores the code so the
    // paragraph keeps its optional hyphen.
    CodeAt(m_m) = '-';
    ++m_n;
    ++m_m;
    FlushRun();
    CodeAt(m_m - 1) = ccOptionalHyphen;
}

void TLinePainter::DrawOptionalHyphenMark()
{
    SelectPaintFont();
    // At the midpoint of the position's layout span, zoomed.
    const int32_t x = m_x + m_inset + m_doc.ZoomScale(LayoutXAt(m_m) + LayoutXAt(m_m + 1)) / 2;
    const int32_t top = TextTopY() + 2;
    const int32_t height = Ascent() + Descent() - 4;
    const int32_t color = ShapeMarkColour();
    FillMarkRect(x, top, 1, height, color);
    // A cap one pixel above, running right, and a cap below the bar, running left.
    FillMarkRect(x, top - 1, 3, 1, color);
    FillMarkRect(x - 2, top + height, 3, 1, color);
}

// --- Note marks --------------------------------------------------------------------------------

void TLinePainter::DrawNoteMark()
{
    SelectPaintFont();
    // The reference layout measured the number by.
    const TField* reference = NoteReferenceBefore(m_doc, m_par, m_tagOffset);
    // Without a reference the mark shows "?".
    const std::string text = reference ? reference->NoteNumberText : std::string("?");

    const int32_t a = Ascent();
    const int32_t d = Descent();
    const int32_t left = XAt(m_m);
    const int32_t width = PositionWidth(m_m);
    if (MarksShown(TViewOptions::stNoteMarks)) {
        // The focus rectangle never starts above the line's space before.
        const int32_t top =
            std::max(TextTopY(), m_doc.ZoomScale(LineSpaceBeforePixels(m_line)) + m_y);
        m_dc.DrawFocusRect({ left, top, left + width, top + a + d - 1 });
    }

    std::vector<int32_t> widths(text.size(), 0);
    const TSection* section = m_doc.SectionOfParagraph(m_paragraph);
    const bool endnote = reference && reference->NoteContainer && reference->NoteContainer->Endnote;
    // Endnote references take the section's endnote format; all others take the footnote format; a
    // paragraph with no section takes 0.
    const int32_t numbering = !section  ? 0
                              : endnote ? section->EndnoteSettings.NumberFormat
                                        : section->FootnoteSettings.NumberFormat;
    if (text.size() > 1 && numbering == SymbolNoteNumbering) {
        // Repeated symbols share the position's width pixel by pixel.
        for (int32_t pixel = 0; pixel < width; ++pixel)
            ++widths[static_cast<size_t>(pixel) % widths.size()];
    } else {
        for (size_t i = 0; i < text.size(); ++i)
            widths[i] = m_dc.GetTextExtent(std::string_view(&text[i], 1)).Width;
    }

    // The mark's code stands in for each character of its text while it is drawn; the
    // paragraph gets its own code back however the drawing ends.
    TScopeGuard restoreCode([this, saved = CodeAt(m_m)] { CodeAt(m_m) = saved; });
    int32_t offset = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each character is painted as a one-code run at m_m, shifted right by m_extraX.
        CodeAt(m_m) = static_cast<uint8_t>(text[i]);
        m_l = m_m;
        m_n = 1;
        m_extraX = offset;
        DrawRunText(0, 0, std::nullopt);
        offset += widths[i];
    }
    // Leaves an empty run at this position with no extra shift.
    m_n = 0;
    m_l = m_m;
    m_extraX = 0;
}

// --- Bookmark and index-entry marks
// ---------------------------------------------------------------

void TLinePainter::DrawFieldMark(int32_t position, bool isStart, bool isIndexEntry, bool isBookmark,
                                 uint8_t fieldFlags)
{
    const int32_t left = XAt(position);
    const TParFormat& format = m_par.Format;
    // Exact negative line spacing sets the top from 80% of the spacing instead: -300 twips gives
    // 240 twips in pixels, minus the zoomed ascent.
    int32_t shift = -MultipleSpacingCorrection();
    const int32_t spacing = format[TParAttr::LineSpacing];
    if (spacing != NotSet && format[TParAttr::LineSpacingMultiple] <= 0 &&
        CheckedTwips(spacing) < 0)
        shift = m_doc.TwipsToPixelsVert(MulDiv(-CheckedTwips(spacing), 80, 100)) -
                m_doc.ZoomScale(m_line.Ascent);
    const int32_t top = m_y + m_doc.ZoomScale(LineSpaceBeforePixels(m_line)) + shift;
    const int32_t height = m_doc.ZoomScale(m_line.Ascent + m_line.Descent);

    // Bookmarks that show their position get a 2 pixel wide framed bar at their start, and only
    // while the document flag is set. The end draws nothing.
    if (isBookmark && (fieldFlags & ShownPositionBookmark)) {
        if (!isStart || !m_doc.Flag(dfBookmarkPositions))
            return;
        // A fixed colour adapted to the cell background, or the text colour when dimmed.
        const int32_t color =
            m_dimmed ? m_dc.TextColor() : AdaptColorToBackground(0x0000FF, m_cellBackground);
        const TPixelRect bar { left - 1, top, left + 1, top + height };
        if (TServiceBitmap* bitmap = m_dc.Bitmap()) {
            m_dc.Flush();
            bitmap->FrameRect(bar, color);
        } else {
            m_dc.FrameRect(bar, color);
        }
        return;
    }
    if (isBookmark) {
        if (!MarksShown(TViewOptions::stBookmarks))
            return;
        const int32_t color = SymbolMarkColour();
        // A bracket 5 pixels wide with 2 pixel bars at the top and bottom. Its stroke is on the
        // left at a start and on the right at an end, so it opens toward the bookmarked text.
        const int32_t x = isStart ? left - 1 : left - 4;
        FillMarkRect(x, top, 5, 2, color);
        FillMarkRect(x, top + height - 2, 5, 2, color);
        FillMarkRect(isStart ? x : x + 3, top + 2, 2, height - 4, color);
        return;
    }
    // Index entries are marked only at their start.
    if (!isIndexEntry || !isStart || !MarksShown(TViewOptions::stIndexEntries))
        return;
    const int32_t color = SymbolMarkColour();
    const int32_t x = left - 4;
    // Two strokes converge over four rows, from x - 1 and x + 7 toward x + 2 and x + 4, limited to
    // the line height.
    for (int32_t row = 0; row < 4 && row < height; ++row) {
        FillMarkRect(x + row - 1, top + row, 2, 1, color);
        FillMarkRect(x + 7 - row, top + row, 2, 1, color);
    }
    if (height - 2 - 4 >= 1)
        FillMarkRect(x + 3, top + 4, 2, height - 2 - 4, color);
    FillMarkRect(x, top + height - 2, 8, 2, color);
}
