/*
 * Finishes a measured line and places it. FinishLine aligns the line's boundaries (centred, right
 * or justified, with a rule taking its own alignment) and converts its metrics from layout units
 * into pixels. It then shares those metrics with a list label shown on the same line and sets the
 * height from the paragraph's line spacing and its space before and after. LineStartX gives the x
 * of the line's first boundary from the indents and any shown list label; Build calls it before
 * measuring, and FinishLine runs once measuring is done.
 */
#include "foundation/MulDiv.h"
#include "layout/DeviceScaling.h"
#include "layout/Line.h"
#include "layout/LineBuilder.h"
#include "layout/LineGeometry.h"
#include "layout/LineLayout.h"
#include "layout/LineQueries.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Par.h"

namespace {

// Values of the paragraph's alignment property and of a rule's spAlignHR; a rule accepts only the
// first three.
enum TAlignment : int32_t
{
    alLeft = 0,
    alCentre = 1,
    alRight = 2,
    alJustify = 3,
};

// n * r / d rounded half to even; d > 0.
int64_t RoundedShare(int64_t n, int64_t r, int64_t d)
{
    // Example: n 2, r 10, d 3 give product 20, quotient 6 and twice the remainder 4, which is
    // above 3, so the result is 7. With n 1, r 5, d 2 the remainder is exactly half, and the even
    // quotient 2 stays.
    const int64_t product = n * r;
    int64_t quotient = product / d;
    const int64_t twice = 2 * (product % d);
    if (twice > d || (twice == d && (quotient & 1)))
        ++quotient;
    return quotient;
}

// Ordinary lines take the paragraph's alignment. A rule's line reads the first picture or OLE
// object tag in its part of the stream, and falls back to left when the object is missing or its
// value lies outside left to right.
int32_t LineAlignment(const TLine& line)
{
    const TPar& paragraph = *line.Paragraph;
    if (!(line.Flags & lfHorzRule))
        return paragraph.Format[TParAttr::Alignment];
    // A rule stands alone on its line and is aligned by its own property.
    const int32_t end = std::min(line.StreamOffset + line.StreamLength, paragraph.Stream.Size());
    for (const TStreamItem& item : TStreamItems(paragraph.Stream.Data(), end, line.StreamOffset)) {
        if (!item.IsTag() || (item.Tag.Kind != tkPicture && item.Tag.Kind != tkOleObject))
            continue;
        const TDocObject* rule = paragraph.Owner->ObjectById(item.Tag.Value);
        const int32_t alignment = rule ? rule->Format.GetProp(spAlignHR) : alLeft;
        return alignment >= alLeft && alignment <= alRight ? alignment : alLeft;
    }
    return alLeft;
}

// Spreads room over the blanks between start and end. Each boundary after the k-th counted blank
// moves by RoundedShare(k, room, blanks), so the shifts grow in rounded steps and reach exactly
// room. Example: room 10 and 3 blanks give shifts 3, 7 and 10. Leading blanks and everything up to
// the last tab keep their places.
void Justify(TLine& line, int32_t end, int32_t room)
{
    int32_t* boundaries = line.Boundaries.get();
    const int32_t count = line.Count;
    int32_t start = 0;
    while (start < end && LineCode(line, start) == ' ')
        ++start;
    // Blanks before the last tab belong to tabbed columns and keep their width.
    for (int32_t i = end - 1; i >= start; --i) {
        if (LineCode(line, i) == ccTab) {
            start = i + 1;
            break;
        }
    }
    int32_t blanks = 0;
    for (int32_t i = start; i <= end - 2; ++i) {
        if (LineCode(line, i) == ' ')
            ++blanks;
    }
    if (blanks == 0)
        return;
    // The last position's width is taken before the loop, because boundaries[count] is left out of
    // it and is rebuilt from the shifted boundary before it.
    const int32_t lastWidth = boundaries[count] - boundaries[count - 1];
    int32_t stretched = 0;
    int32_t shift = 0;
    for (int32_t l = start + 1; l < count; ++l) {
        // The stretched < blanks cap keeps blanks after end (the trimmed trailing ones) from
        // adding more than room.
        if (LineCode(line, l - 1) == ' ' && stretched < blanks) {
            ++stretched;
            shift = static_cast<int32_t>(RoundedShare(stretched, room, blanks));
        }
        boundaries[l] += shift;
    }
    boundaries[count] = boundaries[count - 1] + lastWidth;
}

// Works on the boundaries as measured, before FinishLine converts the metrics. A closing mark or
// break and the blanks before it are left out of the width being aligned, so they may hang past
// the available width.
void Align(TLine& line, const TDoc& doc)
{
    const int32_t alignment = LineAlignment(line);
    if (alignment == alLeft || line.Count == 0)
        return;
    int32_t end = line.Count;
    const uint8_t last = LineCode(line, end - 1);
    if (last >= ccParagraphMark && last <= ccPageBreak)
        --end;
    while (end > 0 && LineCode(line, end - 1) == ' ')
        --end;
    int32_t available = line.AvailableWidth;
    // While a line is measured at the zoom, the width is divided by 8 to match the units the
    // boundaries are in during that pass.
    if (doc.Flag(dfMeasuringLine))
        available /= 8;
    // When there is no room, or the text is wider than the line, the boundaries stay where they
    // are.
    const int32_t room = std::max(0, available - line.Boundaries[end]);
    int32_t* boundaries = line.Boundaries.get();
    switch (alignment) {
    case alCentre:
        // Every boundary moves by the same amount, including the first one at the start x and the
        // last; with room 9, each moves by 4.
        for (int32_t i = 0; i <= line.Count; ++i)
            boundaries[i] += room / 2;
        break;
    case alRight:
        for (int32_t i = 0; i <= line.Count; ++i)
            boundaries[i] += room;
        break;
    case alJustify:
        // The paragraph's last line is never justified and keeps its boundaries as measured.
        if (line.IndexInParagraph + 1 < static_cast<int32_t>(line.Paragraph->Lines.size()))
            Justify(line, end, room);
        break;
    default:
        break;
    }
}

// A list label's own lines copy their converted metrics into the Label fields. A line that shows
// the label then raises its own Label fields and those of the label's first line to the larger
// value of each, so both hold the same values; this is skipped in the measuring pass.
void ShareLabelMetrics(TLine& line, const TDoc& doc)
{
    const TPar& paragraph = *line.Paragraph;
    if (paragraph.Flags & TPar::pfListLabel) {
        line.LabelAscent = line.Ascent;
        line.LabelTextAscent = line.TextAscent;
        line.LabelRawAscent = line.RawAscent;
    }
    if (doc.Flag(dfMeasuringPass) || !LineShowsListLabel(line) ||
        paragraph.ListLabel->Lines.empty())
        return;
    // The label stands on this line: both take the larger metrics.
    TLine& label = *paragraph.ListLabel->Lines.front();
    const int32_t ascent = std::max(line.Ascent, label.LabelAscent);
    const int32_t textAscent = std::max(line.TextAscent, label.LabelTextAscent);
    const int32_t rawAscent = std::max(line.RawAscent, label.LabelRawAscent);
    for (TLine* target : { &line, &label }) {
        target->LabelAscent = ascent;
        target->LabelTextAscent = textAscent;
        target->LabelRawAscent = rawAscent;
    }
}

// Without a line spacing the height is ascent plus descent. A multiple adds the text height's
// share beyond 240: with text ascent 20, descent 4 and spacing 360, the extra is 24 × 120 / 240 =
// 12. A negative value in twips is an exact height, a positive one a minimum.
int32_t SpacedHeight(const TLine& line, const TDoc& doc)
{
    const TParFormat& format = line.Paragraph->Format;
    const int32_t spacing = format[TParAttr::LineSpacing];
    int32_t height = line.Ascent + line.Descent;
    if (spacing == NotSet)
        return height;
    if (format[TParAttr::LineSpacingMultiple] > 0) {
        const int32_t extra = MulDiv(line.TextAscent + line.Descent, spacing - 240, 240);
        // A spacing below 240 makes extra negative, so the height is kept at 1 or more.
        return std::max(1, height + extra);
    }
    const int32_t twips = CheckedTwips(spacing);
    if (twips < 0)
        return doc.TwipsToLayoutPixels(-twips);
    return std::max(height, doc.TwipsToLayoutPixels(twips));
}

} // namespace

void FinishLine(TLine& line)
{
    TPar& paragraph = *line.Paragraph;
    const TDoc& doc = *paragraph.Owner;
    Align(line, doc);

    // RawAscent keeps the ascent in layout units before the conversion below.
    line.RawAscent = line.Ascent;
    const int32_t ascent = FromLayoutUnitsV(line.Ascent, &doc);
    // A text ascent equal to the ascent reuses the converted value instead of converting a second
    // time.
    line.TextAscent =
        line.TextAscent == line.Ascent ? ascent : FromLayoutUnitsV(line.TextAscent, &doc);
    line.Ascent = ascent;
    line.Descent = FromLayoutUnitsV(line.Descent, &doc);
    // Runs after the conversion, so the label fields hold pixels like the metrics they are
    // compared with.
    ShareLabelMetrics(line, doc);

    // The paragraph's applied space after is added only to its last line.
    line.Height = SpacedHeight(line, doc) + LineSpaceBeforePixels(line);
    if (line.IndexInParagraph + 1 == static_cast<int32_t>(paragraph.Lines.size()))
        line.Height += doc.TwipsToLayoutPixels(paragraph.SpaceAfterApplied);
}

// The first line, or one that follows only breaks, starts at the first-line indent plus the left
// indent. When a list label is shown, it moves right by the label's width less LabelShift; other
// lines start at the left indent. Example in a draft view with left indent 0 and first indent -360
// twips: the first line comes to 0, and the other lines move right by the 360 twips' worth.
int32_t LineStartX(const TLine& line)
{
    const TPar& paragraph = *line.Paragraph;
    const TDoc& doc = *paragraph.Owner;
    const TParFormat& format = paragraph.Format;
    const int32_t leftIndent = CheckedTwips(format[TParAttr::LeftIndent]);
    const int32_t firstIndent = CheckedTwips(format[TParAttr::FirstIndent]);
    const auto units = [&](int32_t twips) {
        return doc.TwipsToLayoutPixels(ToLayoutUnitsH(twips, &doc));
    };

    int32_t x = 0;
    if (line.IndexInParagraph == 0 || LineFollowsOnlyBreaks(line)) {
        x = units(firstIndent + leftIndent);
        if (LineShowsListLabel(line)) {
            const TPar& label = *paragraph.ListLabel;
            int32_t labelWidth = 0;
            if (!label.Lines.empty()) {
                const TLine& first = *label.Lines.front();
                // A label line without boundaries counts as zero width.
                if (first.Boundaries)
                    labelWidth = first.LastBoundary() - first.Boundary(0);
            }
            // The label's lines hold layout units, the zoom pass works in device pixels.
            if (doc.Flag(dfMeasuringLine))
                labelWidth = LayoutUnitsToPixels(labelWidth);
            x += labelWidth - label.LabelShift;
        }
    } else {
        x = units(leftIndent);
    }
    // View modes 1 and 2 count as draft here; a label's own paragraph stays where its indents put
    // it.
    const bool draft = doc.ViewMode == 1 || doc.ViewMode == 2;
    if (draft && !(paragraph.Flags & TPar::pfListLabel)) {
        // No line starts left of the text area in the draft views.
        const int32_t leftmost = std::min(leftIndent, leftIndent + firstIndent);
        if (leftmost < 0)
            x -= units(leftmost);
    }
    return x;
}
