/*
 * Paints the text runs of a line for TLinePainter. It turns layout positions into device x
 * coordinates and works out baselines and text tops from the paragraph's line spacing and the
 * run's vertical offset and position. It selects the paint font, scaled for small capitals and
 * raised or lowered text, and draws each run with its shadow, outline, emboss or engrave effect
 * and its strike-through bars. A run is the m_n positions starting at m_l that share m_format;
 * FlushRun draws it and moves m_l past it. The font is reselected lazily through m_fontDirty, so
 * any code that changes m_format must set that flag.
 */
#include "foundation/MulDiv.h"
#include "layout/Box.h"
#include "layout/CharTables.h"
#include "layout/Line.h"
#include "layout/LineBuilder.h"
#include "layout/LineGeometry.h"
#include "layout/LinePaintState.h"
#include "layout/MeasuringState.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/FontManager.h"
#include "model/SharedFont.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace {

// Text colours for the shadow copy and for the grey layer under embossed or engraved text.
constexpr int32_t ShadowGrey = 0xC0C0C0;
constexpr int32_t EmbossGrey = 0x808080;

// An attribute is on only when positive; zero and any negative value mean off.
bool IsOn(const TCharFormat& format, TCharAttr attr)
{
    return format[attr] > 0;
}

// Multiple spacing of the paragraph, in 240ths of a line; 0 for exact or at-least
// spacing.
int32_t MultipleSpacing(const TParFormat& format)
{
    // NotSet means single spacing (240); otherwise the value counts as multiple spacing only when
    // the multiple flag is positive.
    const int32_t spacing = format[TParAttr::LineSpacing];
    if (spacing == NotSet)
        return 240;
    return format[TParAttr::LineSpacingMultiple] > 0 ? spacing : 0;
}

// The exact line height in twips; 0 unless the spacing is exact.
int32_t ExactHeight(const TParFormat& format)
{
    const int32_t spacing = format[TParAttr::LineSpacing];
    if (spacing == NotSet || format[TParAttr::LineSpacingMultiple] > 0)
        return 0;
    // Exact spacing is stored as a negative twip value; a positive value gives 0.
    const int32_t twips = CheckedTwips(spacing);
    return twips < 0 ? -twips : 0;
}

} // namespace

uint8_t AreaKindOf(const TBox* box)
{
    // Walks up the parent chain to the nearest box flagged as an area.
    for (; box; box = box->Parent) {
        if (box->Has(bfArea))
            return box->AreaKind;
    }
    return NoArea;
}

// --- Geometry -----------------------------------------------------------------------

int32_t TLinePainter::XAt(int32_t position) const
{
    const auto& xs = m_scratch.X;
    if (xs.empty())
        return m_x + m_inset;
    // The position is clamped into the table, so positions before the line map to its first entry
    // and positions past the end to its last.
    const auto i = static_cast<size_t>(std::clamp<int64_t>(position, 0, int64_t(xs.size()) - 1));
    return xs[i];
}

int32_t TLinePainter::LayoutXAt(int32_t position) const
{
    const auto& xs = m_scratch.LayoutX;
    if (xs.empty())
        return 0;
    const auto i = static_cast<size_t>(std::clamp<int64_t>(position, 0, int64_t(xs.size()) - 1));
    return xs[i];
}

bool TLinePainter::IsParagraphMarkAt(int32_t position) const
{
    // Only the paragraph's last position, on its last line, is the paragraph mark.
    return m_line.FirstPosition + position == m_par.Length() - 1 &&
           m_line.IndexInParagraph + 1 >= static_cast<int32_t>(m_par.Lines.size());
}

uint8_t TLinePainter::OriginalCodeAt(int32_t position) const
{
    if (position < 0 || position >= m_count)
        return 0;
    // When codes are translated and the scratch array covers the position, the code comes from
    // m_scratch.Codes instead of m_codes.
    if (m_translated && static_cast<size_t>(position) < m_scratch.Codes.size())
        return m_scratch.Codes[static_cast<size_t>(position)];
    return m_codes[position];
}

int32_t TLinePainter::Ascent() const
{
    // Zero until a font has been selected.
    return m_font ? m_font->Ascent : 0;
}

int32_t TLinePainter::Descent() const
{
    return m_font ? m_font->Descent : 0;
}

int32_t TLinePainter::MultipleSpacingCorrection() const
{
    const int32_t spacing = MultipleSpacing(m_par.Format);
    // Only multiple spacing below single (1 to 239) raises the text. Example: spacing 180 on a
    // text ascent of 40 gives MulDiv(40, 60, 240) = 10 layout pixels, then zoomed.
    if (spacing <= 0 || spacing >= 240)
        return 0;
    return m_doc.ZoomScale(MulDiv(m_line.TextAscent, 240 - spacing, 240));
}

int32_t TLinePainter::RunBaseline() const
{
    const int32_t points = m_format[TCharAttr::VertOffset];
    // The vertical offset is in points, clamped to the 16-bit range and turned into twips (times
    // 20); NotSet means no offset.
    const int32_t offset = points == NotSet ? 0 : std::clamp(points, -0x7FFF, 0x7FFF) * 20;
    const int32_t spaceBefore = LineSpaceBeforePixels(m_line);
    // With exact spacing the baseline sits 80% of the exact height below the space before; a
    // positive offset raises it.
    if (const int32_t exact = ExactHeight(m_par.Format); exact > 0)
        return m_doc.ZoomScale(spaceBefore) +
               m_doc.TwipsToPixelsVert(MulDiv(exact, 80, 100) - offset);
    // Space before is multiplied by 8 to match the raw ascent's units, and it is summed in 64
    // bits; MulDiv by VertZoom over 800 removes the factor 8 and applies the zoom per 100.
    const int64_t units = int64_t { 8 } * spaceBefore + m_line.RawAscent -
                          m_doc.ScaledTwipsToLayoutPixels(offset, 800);
    const int32_t baseline = MulDiv(ClampToInt32(units), m_doc.VertZoom, 800);
    return baseline - MultipleSpacingCorrection();
}

int32_t TLinePainter::LineBaseline() const
{
    const int32_t spaceBefore = LineSpaceBeforePixels(m_line);
    if (const int32_t exact = ExactHeight(m_par.Format); exact > 0)
        return m_doc.ZoomScale(spaceBefore) + m_doc.TwipsToPixelsVert(MulDiv(exact, 80, 100));
    const int32_t above = spaceBefore + m_line.Ascent;
    int32_t baseline = m_doc.ZoomScale(above);
    // Ascent and descent never both round up.
    const int64_t aboveRest = int64_t { above } * m_doc.VertZoom % 100;
    const int64_t descentRest = int64_t { m_line.Descent } * m_doc.VertZoom % 100;
    if (aboveRest >= 50 && aboveRest < descentRest)
        --baseline;
    return baseline - MultipleSpacingCorrection();
}

int32_t TLinePainter::TextTopY()
{
    // The run's font is selected first, since the top depends on its ascent and descent.
    SelectPaintFont();
    const int32_t a = Ascent();
    const int32_t d = Descent();
    const int32_t baseline = m_y + RunBaseline();
    switch (m_format[TCharAttr::VertPosition]) {
    // Example: small caps with ascent 52 give a full-size ascent of 65 and a top at baseline - 100
    // + 13.
    case 1: {
        // The cell top of raised text is the top of the full-size font.
        const bool smallCaps = IsOn(m_format, TCharAttr::SmallCaps);
        const int32_t reduced = smallCaps ? MulDiv(a, 100, 80) : a;
        return baseline - MulDiv(reduced, 100, 65) + (smallCaps ? reduced - a : 0);
    }
    // Example: ascent 52 and descent 13 give a top at baseline + 20 - 65.
    case 2:
        // Lowered text ends at the bottom of the full-size font.
        return baseline + MulDiv(d, 100, 65) - a - d;
    default:
        return baseline - a;
    }
}

// --- Fonts and colours -----------------------------------------------------------------

void TLinePainter::SelectPaintFont()
{
    // Reselection is skipped only when nothing changed and the cached font is still the one
    // selected in the context.
    if (!m_fontDirty && m_font && m_dc.Font() == m_font->Font.get())
        return;
    int32_t size = CheckedHalfPoints(m_format[TCharAttr::Size]);
    const bool smallCaps = IsOn(m_format, TCharAttr::SmallCaps);
    const int32_t position = m_format[TCharAttr::VertPosition];
    const bool raisedOrLowered = position == 1 || position == 2;
    // The factors multiply: 80% for small capitals times 65% for raised or lowered text gives 52%.
    if (smallCaps && raisedOrLowered)
        size = MulDiv(size, 5200, 10000);
    else if (smallCaps)
        size = MulDiv(size, 80, 100);
    else if (raisedOrLowered)
        size = MulDiv(size, 65, 100);
    m_font = &GetFontManager().SelectFont(m_format, m_doc.FontHeightZoomedPixels(size), m_dc,
                                          SelectIntoContext::Yes, RetryMode::No);
    m_fontDirty = false;
}

int32_t TLinePainter::TextColorFor(int32_t color, const TCharFormat& format) const
{
    // Dimmed text ignores its colour and takes one grey, or the other grey when its highlight is
    // that same grey, so it does not vanish against the highlight.
    if (m_dimmed)
        return format[TCharAttr::Highlight] == 0xC0C0C0 ? 0x808080 : 0xC0C0C0;
    // In a shaded cell, automatic text adapts black to the cell background and explicit colours
    // pass unchanged. Elsewhere, automatic text takes the palette's auto-text colour and explicit
    // colours are adapted against ColorAuto.
    const bool shadedCell = m_cellBackground != ColorAuto;
    if (color == ColorAuto) {
        return shadedCell ? AdaptColorToBackground(0, m_cellBackground)
                          : GetColorManager().ActivePalette().Color(psAutoText);
    }
    return shadedCell ? color : AdaptColorToBackground(color, ColorAuto);
}

// --- Runs ---------------------------------------------------------------------------

void TLinePainter::FlushRun()
{
    if (m_n < 1)
        return;
    SelectPaintFont();
    // Underline is only collected as a segment here, while strike-through is drawn at once.
    if (m_format[TCharAttr::Underline] != 0)
        AddUnderlineSegment();
    // Decoration-only passes skip the glyphs but still draw strike-through bars.
    if (!m_decorationsOnly)
        DrawEffects();
    DrawStrikeThrough();
    m_l += m_n;
    m_n = 0;
    m_scratch.Wide.clear();
    // A SYMBOL override lasts for one run: the saved font comes back and forces reselection.
    if (m_symbolOverride) {
        m_format[TCharAttr::Font] = m_symbolSavedFont;
        m_fontDirty = true;
        m_symbolOverride = false;
    }
}

void TLinePainter::DrawEffects()
{
    const int32_t height = Ascent() + Descent();
    const bool outline = IsOn(m_format, TCharAttr::Outline);
    // The shadow is drawn first, so the run's own text lands on top of it. It is offset by the
    // same amount in x and y, one pixel further when outlined.
    if (IsOn(m_format, TCharAttr::Shadow)) {
        const int32_t d = std::max(1, PercentOf(height, 4)) + (outline ? 1 : 0);
        DrawRunText(d, d, ShadowGrey);
    }
    if (outline) {
        // The outline draws the text in the current colour at all eight one-pixel neighbours, then
        // hollows it out by drawing it in the page background colour at the centre, and finally
        // restores the run's text colour.
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0)
                    DrawRunText(dx, dy, std::nullopt);
            }
        }
        DrawRunText(0, 0, GetColorManager().ActivePalette().Color(psPageBackground));
        m_dc.SetTextColor(RunTextColor());
        return;
    }
    const bool emboss = IsOn(m_format, TCharAttr::Emboss);
    if (emboss || IsOn(m_format, TCharAttr::Engrave)) {
        // Emboss and engrave draw a grey base copy, then the text shifted by 2% of the height (at
        // least 1 pixel): towards negative x and y for emboss, positive for engrave.
        DrawRunText(0, 0, EmbossGrey);
        const int32_t e = std::max(1, PercentOf(height, 2));
        DrawRunText(emboss ? -e : e, emboss ? -e : e, std::nullopt);
        return;
    }
    DrawRunText(0, 0, std::nullopt);
}

void TLinePainter::DrawRunText(int32_t dx, int32_t dy, std::optional<int32_t> color)
{
    if (m_n < 1)
        return;
    SelectPaintFont();
    const int32_t saved = m_dc.TextColor();
    if (color)
        m_dc.SetTextColor(TextColorFor(*color, m_format));

    // A filled wide buffer, or no byte codes at all, means the run is drawn from m_scratch.Wide.
    const bool wide = !m_scratch.Wide.empty();
    const bool smallCaps = IsOn(m_format, TCharAttr::SmallCaps);
    const uint8_t* bytes = m_codes ? m_codes + m_l : nullptr;
    if (wide || !bytes) {
        DrawTextPiece(m_l, m_n, nullptr, dx, dy);
    } else if (smallCaps || IsOn(m_format, TCharAttr::AllCaps)) {
        // Capitals come from mapping each byte through the language's upper-case table into
        // m_scratch.Text.
        const std::array<uint8_t, 256>& upper = UpperCaseTable(m_format[TCharAttr::Language]);
        std::string& text = m_scratch.Text;
        text.resize(static_cast<size_t>(m_n));
        for (int32_t i = 0; i < m_n; ++i)
            text[static_cast<size_t>(i)] = static_cast<char>(upper[bytes[i]]);
        const auto* upperBytes = reinterpret_cast<const uint8_t*>(text.data());
        if (!smallCaps) {
            DrawTextPiece(m_l, m_n, upperBytes, dx, dy);
        } else {
            // Capitals keep their full size; lower-case letters become small capitals.
            const int32_t value = m_format[TCharAttr::SmallCaps];
            for (int32_t i = 0; i < m_n;) {
                // A byte counts as lower case when the table changes it. The run is cut into
                // maximal same-case pieces, and each piece is drawn with small caps on only if it
                // is lower case.
                const bool lower = upper[bytes[i]] != bytes[i];
                int32_t j = i + 1;
                while (j < m_n && (upper[bytes[j]] != bytes[j]) == lower)
                    ++j;
                m_format[TCharAttr::SmallCaps] = lower ? value : 0;
                m_fontDirty = true;
                DrawTextPiece(m_l + i, j - i, upperBytes + i, dx, dy);
                i = j;
            }
            // Once all pieces are drawn, the run's own small-caps value is put back and the font
            // is marked for reselection.
            m_format[TCharAttr::SmallCaps] = value;
            m_fontDirty = true;
        }
    } else {
        DrawTextPiece(m_l, m_n, bytes, dx, dy);
    }

    // A line broken at a hyphenation point shows the hyphen in the room layout left.
    if ((m_line.Flags & lfHyphenated) && m_l + m_n == m_line.Count) {
        SelectPaintFont();
        const int32_t x = XAt(m_line.Count) + dx - m_font->Widths['-'];
        m_dc.TextOut(x, TextTopY() + dy, "-");
    }
    if (color)
        m_dc.SetTextColor(saved);
}

void TLinePainter::DrawTextPiece(int32_t start, int32_t count, const uint8_t* bytes, int32_t dx,
                                 int32_t dy)
{
    SelectPaintFont();
    const int32_t x = XAt(start) + m_extraX + dx;
    const int32_t y = TextTopY() + dy;
    std::span<const int32_t> advances;
    // Zoomed widths are passed as advances only when the whole piece lies within the line;
    // otherwise the span stays empty.
    if (m_line.ZoomWidths && start >= 0 && start + count <= m_line.Count)
        advances = { m_line.ZoomWidths.get() + start, static_cast<size_t>(count) };

    if (!bytes) {
        m_dc.TextOutW(x, y, m_scratch.Wide, advances);
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    const int32_t font = m_format[TCharAttr::Font];
    if (!FontNeedsWideMeasure(font)) {
        m_dc.TextOut(x, y, text, advances);
        return;
    }
    // Bytes of a font in another character set are drawn as the characters they
    // stand for in its code page, as layout measured them.
    const std::array<char16_t, 256>& table = ByteToWideTable(FontStreamCodePage(font));
    // One UTF-16 unit per byte, so the advances still line up with positions.
    std::u16string wide(text.size(), u' ');
    for (size_t i = 0; i < text.size(); ++i)
        wide[i] = table[static_cast<uint8_t>(text[i])];
    m_dc.TextOutW(x, y, wide, advances);
}

int32_t TLinePainter::RunEndWithoutMark() const
{
    const int32_t end = m_l + m_n;
    // A paragraph mark at the line's end is left out of the run's end.
    return end == m_line.Count && IsParagraphMarkAt(end - 1) ? end - 1 : end;
}

void TLinePainter::DrawStrikeThrough()
{
    const bool single = IsOn(m_format, TCharAttr::Strike);
    if (!single && !IsOn(m_format, TCharAttr::DoubleStrike))
        return;
    const int32_t end = RunEndWithoutMark();
    // A run made only of the paragraph mark gets no bar.
    if (end <= m_l)
        return;
    const int32_t saved = m_dc.TextColor();
    const bool relief = IsOn(m_format, TCharAttr::Emboss) || IsOn(m_format, TCharAttr::Engrave);
    // White relief text would leave a white bar: the bar takes the automatic colour.
    if (relief && saved == 0xFFFFFF)
        m_dc.SetTextColor(TextColorFor(ColorAuto, m_format));
    const int32_t color = m_dc.TextColor();
    const int32_t a = Ascent();
    const int32_t top = TextTopY();
    // Bars are 7% of the ascent thick (at least 1 pixel). A single bar sits 70% of the ascent
    // below the text top; a double pair starts at 60%, with a gap equal to the thickness.
    const int32_t thickness = std::max(1, PercentOf(a, 7));
    const int32_t left = XAt(m_l);
    const int32_t right = XAt(end);
    if (single) {
        const int32_t bar = top + PercentOf(a, 70);
        m_dc.FillRect({ left, bar, right, bar + thickness }, color);
    } else {
        const int32_t bar = top + PercentOf(a, 60);
        const int32_t second = bar + thickness + std::max(1, PercentOf(a, 7));
        m_dc.FillRect({ left, bar, right, bar + thickness }, color);
        m_dc.FillRect({ left, second, right, second + thickness }, color);
    }
    // The context's text colour is restored whether or not it was changed for relief text.
    m_dc.SetTextColor(saved);
}
