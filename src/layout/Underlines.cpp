/*
 * Draws the underlines of a painted line in two phases. While the text is drawn,
 * AddUnderlineSegment records each underlined run's extent, font metrics and format in the
 * painter's scratch list. Afterwards DrawUnderlines merges the neighbours that continue each other
 * and strokes each result, first splitting word underlines into single-underlined pieces at blanks
 * and control codes. DrawUnderlineWithEffects lays shadow or emboss and engrave copies around the
 * main stroke. DrawUnderlineKind then derives offset and thickness from the segment's ascent and
 * draws bars, waves, or a dot and dash pattern repeated by FillPattern.
 */
#include "layout/Underlines.h"

#include "foundation/DrawingHelpers.h"
#include "foundation/MulDiv.h"
#include "layout/Line.h"
#include "layout/LinePaintState.h"
#include "model/Doc.h"
#include "platform/DeviceContext.h"

#include <algorithm>

namespace {

int32_t PerMilleOf(int32_t value, int32_t perMille)
{
    // Scales by perMille / 1000 through MulDiv, so an ascent of 1000 at 68 per mille gives 68.
    return MulDiv(value, perMille, 1000);
}

bool IsOn(const TCharFormat& format, TCharAttr attr)
{
    // Only a positive attribute value counts as on.
    return format[attr] > 0;
}

int32_t VertOffsetOf(const TCharFormat& format)
{
    const int32_t offset = format[TCharAttr::VertOffset];
    // An unset offset counts as zero, so it joins text with an explicit zero offset.
    return offset == NotSet ? 0 : offset;
}

bool Continues(const TUnderlineSegment& current, const TUnderlineSegment& next)
{
    const TCharFormat& a = current.Format;
    const TCharFormat& b = next.Format;
    // The segments must touch and agree on underline kind, text colour and underline colour before
    // the vertical checks below.
    if (next.Start != current.End || a[TCharAttr::Underline] != b[TCharAttr::Underline] ||
        a[TCharAttr::Color] != b[TCharAttr::Color] ||
        a[TCharAttr::UnderlineColor] != b[TCharAttr::UnderlineColor])
        return false;
    // Superscript and normal text share a line; subscript text has its own.
    if ((a[TCharAttr::VertPosition] == 2) != (b[TCharAttr::VertPosition] == 2))
        return false;
    const int32_t offsetA = VertOffsetOf(a);
    const int32_t offsetB = VertOffsetOf(b);
    // Lowered text of any depth joins other lowered text, but never raised or unshifted text.
    if ((offsetA < 0) != (offsetB < 0))
        return false;
    // Two raised segments join only at equal offsets, while a raised segment does join one with
    // offset zero.
    return !(offsetA > 0 && offsetB > 0 && offsetA != offsetB);
}

bool IsWavy(int32_t kind)
{
    return kind == ukWave || kind == ukHeavyWave || kind == ukDoubleWave;
}

bool IsHeavyPattern(int32_t kind)
{
    return kind == ukThickDotted || kind == ukThickDash || kind == ukThickDashDot ||
           kind == ukThickDashDotDot || kind == ukThickLongDash;
}

// The remainder of value / period in 0 .. period - 1, also for negative values.
int32_t FloorMod(int64_t value, int32_t period)
{
    // The % operator truncates toward zero, so value -3 with period 10 gives -3, which becomes 7
    // here; period must be positive.
    const auto rest = static_cast<int32_t>(value % period);
    return rest < 0 ? rest + period : rest;
}

} // namespace

std::vector<TUnderlineSegment>
MergeUnderlineSegments(const std::vector<TUnderlineSegment>& segments)
{
    std::vector<TUnderlineSegment> merged;
    // Merging never yields more segments than it is given.
    merged.reserve(segments.size());
    for (const TUnderlineSegment& segment : segments) {
        // The first segment and each one that breaks the run start a new merged segment as a copy.
        if (merged.empty() || !Continues(merged.back(), segment)) {
            merged.push_back(segment);
            continue;
        }
        TUnderlineSegment& current = merged.back();
        current.End = segment.End;
        // The strict comparison keeps the first of equal ascents; top, ascent and descent move
        // together, so the stroke is placed by a single font.
        if (segment.Ascent > current.Ascent) {
            current.Top = segment.Top;
            current.Ascent = segment.Ascent;
            current.Descent = segment.Descent;
        }
        // One non-bold member clears bold for the whole merged stroke, which the drawing then
        // makes thinner.
        if (!IsOn(segment.Format, TCharAttr::Bold))
            current.Format[TCharAttr::Bold] = 0;
    }
    return merged;
}

TUnderlinePattern UnderlinePattern(int32_t kind, int32_t ascent)
{
    const bool dashDot = kind == ukDashDot || kind == ukDashDotDot || kind == ukThickDashDot ||
                         kind == ukThickDashDotDot;
    // With ascent 100, dot is 4 for dotted kinds and 12 for dash-dot kinds, never below 2.
    const int32_t dot = std::max(2, PercentOf(ascent, dashDot ? 12 : 4));
    const bool longDash = kind == ukLongDash || kind == ukThickLongDash;
    // With ascent 100, a dash is 60 with a gap of 15, or 130 with a gap of 35 for long dashes.
    const int32_t dash =
        longDash ? std::max(18, PercentOf(ascent, 130)) : std::max(7, PercentOf(ascent, 60));
    const int32_t gap =
        longDash ? std::max(5, PercentOf(ascent, 35)) : std::max(2, PercentOf(ascent, 15));
    switch (kind) {
    case ukDotted:
    case ukThickDotted:
        // A dot followed by an equal gap.
        return { 2 * dot, { 0, dot }, 1 };
    case ukDash:
    case ukThickDash:
    case ukLongDash:
    case ukThickLongDash:
        return { dash + gap, { 0, dash }, 1 };
    case ukDashDot:
    case ukThickDashDot:
        // Dash, a one-dot gap, dot, a one-dot gap; with ascent 100 the period is 96 and the pieces
        // are (0, 60) and (72, 12).
        return { dash + 3 * dot, { 0, dash, dash + dot, dot }, 2 };
    case ukDashDotDot:
    case ukThickDashDotDot:
        return { dash + 5 * dot, { 0, dash, dash + dot, dot, dash + 3 * dot, dot }, 3 };
    default:
        // Period 0 tells the caller there is nothing to draw.
        return {};
    }
}

// --- Collecting ------------------------------------------------------------------------

void TLinePainter::AddUnderlineSegment()
{
    // A run that reaches the line's end stops before a paragraph mark there, except when m_label
    // is set.
    int32_t end = m_l + m_n;
    // The paragraph mark is never underlined.
    if (!m_label && end == m_line.Count && IsParagraphMarkAt(end - 1))
        --end;
    // A run holding only the paragraph mark records nothing.
    if (end <= m_l)
        return;
    // The paint font is selected first, so the metrics below are those of the run's font.
    SelectPaintFont();
    TUnderlineSegment segment;
    segment.Start = m_l;
    segment.End = end;
    segment.Top = TextTopY();
    segment.Ascent = Ascent();
    segment.Descent = Descent();
    segment.Format = m_format;
    m_scratch.Segments.push_back(segment);
}

void TLinePainter::AddUnderlineAt(int32_t position)
{
    // The fields are saved and restored around the one-position segment, so the caller's run is
    // left as it was.
    const int32_t l = m_l;
    const int32_t n = m_n;
    m_l = position;
    m_n = 1;
    AddUnderlineSegment();
    m_l = l;
    m_n = n;
}

// --- Drawing ------------------------------------------------------------------------------

void TLinePainter::DrawUnderlines()
{
    // Drawing uses a merged copy; the scratch list stays as collected.
    for (const TUnderlineSegment& segment : MergeUnderlineSegments(m_scratch.Segments)) {
        if (segment.Format[TCharAttr::Underline] != ukWords) {
            DrawUnderlineWithEffects(segment);
            continue;
        }
        // Word underlines leave out blanks, tabs and the other control positions.
        const auto isWord = [&](int32_t p) {
            const uint8_t code = OriginalCodeAt(p);
            // Blanks and codes below 13 end a word; every other code belongs to one.
            return code != ' ' && code >= 13;
        };
        TUnderlineSegment piece = segment;
        // Word pieces draw as single underlines with the rest of the format kept.
        piece.Format[TCharAttr::Underline] = ukSingle;
        for (int32_t p = segment.Start; p < segment.End;) {
            if (!isWord(p)) {
                ++p;
                continue;
            }
            int32_t q = p + 1;
            // q stops at the first gap or at the segment's end, giving the half-open piece p to q.
            while (q < segment.End && isWord(q))
                ++q;
            piece.Start = p;
            piece.End = q;
            DrawUnderlineWithEffects(piece);
            p = q;
        }
    }
}

void TLinePainter::DrawUnderlineWithEffects(const TUnderlineSegment& segment)
{
    const TCharFormat& format = segment.Format;
    const int32_t kind = format[TCharAttr::Underline];
    const int32_t height = segment.Ascent + segment.Descent;
    const int32_t underlineColor = format[TCharAttr::UnderlineColor];
    // An automatic or unset underline colour falls back to the text colour.
    const int32_t color = underlineColor == ColorAuto || underlineColor == NotSet
                              ? format[TCharAttr::Color]
                              : underlineColor;
    if (IsOn(format, TCharAttr::Shadow)) {
        // The grey shadow is offset right and down by 4% of the height, at least 1 and one more
        // with outline, and drawn before the main stroke so the stroke covers it.
        const int32_t s =
            std::max(1, PercentOf(height, 4)) + (IsOn(format, TCharAttr::Outline) ? 1 : 0);
        DrawUnderlineKind(segment, kind, segment.Start, segment.End, s, s, 0xC0C0C0);
    }
    const bool emboss = IsOn(format, TCharAttr::Emboss);
    if (emboss || IsOn(format, TCharAttr::Engrave)) {
        // A grey copy sits in place, and the coloured stroke is shifted up-left for emboss or
        // down-right for engrave; the return skips the plain stroke.
        DrawUnderlineKind(segment, kind, segment.Start, segment.End, 0, 0, 0x808080);
        const int32_t e = std::max(1, PercentOf(height, 2)) * (emboss ? -1 : 1);
        DrawUnderlineKind(segment, kind, segment.Start, segment.End, e, e, color);
        return;
    }
    DrawUnderlineKind(segment, kind, segment.Start, segment.End, 0, 0, color);
}

void TLinePainter::DrawUnderlineKind(const TUnderlineSegment& segment, int32_t kind, int32_t start,
                                     int32_t end, int32_t dx, int32_t dy, int32_t color)
{
    const TCharFormat& format = segment.Format;
    // Dimmed text gets a dimmed underline.
    const int32_t brush = TextColorFor(color, format);
    const int32_t x1 = XAt(start) + dx;
    const int32_t x2 = XAt(end) + dx;
    const int32_t a = segment.Ascent;
    const int32_t bold = IsOn(format, TCharAttr::Bold) ? 1 : 0;
    const auto pct = [a](int32_t percent) { return PercentOf(a, percent); };

    // Below the baseline, out of the way of the copies the effects draw.
    int32_t t =
        segment.Top + a + dy +
        std::max(
            { IsOn(format, TCharAttr::Outline) ? 1 : 0,
              IsOn(format, TCharAttr::Shadow) ? pct(4) : 0,
              IsOn(format, TCharAttr::Emboss) || IsOn(format, TCharAttr::Engrave) ? pct(2) : 0 });
    // t starts at the baseline, pushed down by the largest offset that outline, shadow or emboss
    // and engrave add.
    switch (kind) {
    case ukSingle:
        t += std::max(1, pct(12));
        // With ascent 100 the bar lies 12 below t and is 7 thick, or 11 when bold.
        FillUnderlineBar(x1, x2, t, std::max(1, pct(7 + 4 * bold)), brush);
        return;
    case ukDouble: {
        t += std::max(1, PerMilleOf(a, 68));
        const int32_t thickness = std::max(1, PerMilleOf(a, bold ? 53 : 33));
        FillUnderlineBar(x1, x2, t, thickness, brush);
        // The second bar's top lies 155 per mille of the ascent (163 when bold, at least 2) below
        // the first bar's top.
        t += std::max(2, PerMilleOf(a, bold ? 163 : 155));
        FillUnderlineBar(x1, x2, t, thickness, brush);
        return;
    }
    case ukThick:
        t += std::max(1, pct(7));
        FillUnderlineBar(x1, x2, t, std::max(2, pct(12)), brush);
        return;
    default:
        break;
    }

    if (IsWavy(kind)) {
        // The period is 18% of the ascent (20% for double waves), at least 4, rounded up to even:
        // ascent 50 gives 9, then 10.
        int32_t period = std::max(4, pct(kind == ukDoubleWave ? 20 : 18));
        period += period % 2;
        const int32_t pen =
            kind == ukHeavyWave ? std::max(2, pct(5 + bold)) : std::max(1, pct(3 + bold));
        const int32_t amplitude = std::max(1, pct(kind == ukDoubleWave ? 4 : 6));
        // When m_window is set, the horizontal scroll origin is passed to DrawWavyLine; otherwise
        // 0 is passed.
        const int32_t origin = m_window ? m_doc.ScrollOrigin.X : 0;
        if (kind == ukDoubleWave) {
            const int32_t y = t + pct(10);
            // The double wave's second line lies at least 2 below the first.
            DrawWavyLine(m_dc, x1, x2, y + std::max(2, pct(10)), origin, period, amplitude, pen,
                         brush);
            DrawWavyLine(m_dc, x1, x2, y, origin, period, amplitude, pen, brush);
        } else {
            DrawWavyLine(m_dc, x1, x2, t + pct(12), origin, period, amplitude, pen, brush);
        }
        return;
    }

    const TUnderlinePattern pattern = UnderlinePattern(kind, a);
    // Kinds with no pattern, ukNone among them, give period 0 and leave nothing drawn.
    if (pattern.Period <= 0)
        return; // a kind that draws nothing
    if (IsHeavyPattern(kind)) {
        // Heavy patterns sit closer to the text (8%) and are thicker.
        t += std::max(1, pct(8));
        FillPattern(pattern, x1, x2, t, std::max(2, pct(11 + 2 * bold)), brush);
    } else {
        t += std::max(1, pct(12));
        FillPattern(pattern, x1, x2, t, std::max(1, pct(7 + 2 * bold)), brush);
    }
}

void TLinePainter::FillUnderlineBar(int32_t x1, int32_t x2, int32_t top, int32_t height,
                                    int32_t color)
{
    // An empty or reversed range draws nothing.
    if (x2 > x1)
        m_dc.FillRect({ x1, top, x2, top + height }, color);
}

void TLinePainter::FillPattern(const TUnderlinePattern& pattern, int32_t x1, int32_t x2,
                               int32_t top, int32_t height, int32_t color)
{
    // On the screen the pattern is anchored to the document, so that pieces drawn apart
    // continue it and scrolling does not move it.
    const int32_t period = pattern.Period;
    // On screen, the start moves left to a period boundary in document coordinates: x1 100, scroll
    // 30 and period 75 give FloorMod(130, 75) = 55, so first is 45.
    const int32_t first =
        m_window ? x1 - FloorMod(int64_t { x1 } + m_doc.ScrollOrigin.X, period) : x1;
    for (int64_t x = first; x < x2; x += period) {
        for (int32_t i = 0; i < pattern.PieceCount; ++i) {
            // Pieces are clipped to x1 .. x2, and 64-bit sums keep the offsets from overflowing.
            const int64_t left = std::max<int64_t>(x + pattern.Pieces[2 * i], x1);
            const int64_t right =
                std::min<int64_t>(x + pattern.Pieces[2 * i] + pattern.Pieces[2 * i + 1], x2);
            if (left < right)
                FillUnderlineBar(static_cast<int32_t>(left), static_cast<int32_t>(right), top,
                                 height, color);
        }
    }
}
