/*
 * Paints what lies behind a line's text: highlight runs, field shading and selection rectangles.
 * RangeRect turns a span of line positions into a pixel rectangle that respects line spacing and
 * space before or after. Highlights and shading fill through FillShape, which writes into a
 * window's bitmap when one exists. Selection is gathered as rectangles handed to the document,
 * once more with swapped slots when there are locked fragments.
 */
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "imaging/ColorReduction.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/LineBuilder.h"
#include "layout/LineGeometry.h"
#include "layout/LinePaintState.h"
#include "layout/LineQueries.h"
#include "layout/Page.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Field.h"
#include "model/PushedFlags.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t FieldShadingGrey = 0xC0C0C0;

// A paragraph, cell, row or section end, or a break: highlighting stops before it.
bool EndsHighlighting(const TParTag& tag)
{
    // Special characters from the paragraph mark up to the page break all count, by value range.
    if (tag.Kind == tkSpecialChar)
        return tag.Value >= ccParagraphMark && tag.Value <= ccPageBreak;
    return tag.Kind == tkSectionBreak || tag.Kind == tkCellEnd || tag.Kind == tkRowEnd;
}

} // namespace

void TLinePainter::FillShape(const TPixelRect& rect, int32_t color)
{
    TServiceBitmap* bitmap = m_dc.Bitmap();
    // Without a window or a bitmap, the fill goes through the device context.
    if (!m_window || !bitmap) {
        m_dc.FillRect(rect, color);
        return;
    }
    // Written straight into the pixels: what the context queued goes first.
    m_dc.Flush();
    bitmap->FillRect(rect, color);
}

// --- Highlight ------------------------------------------------------------------------

void TLinePainter::PaintHighlights()
{
    // List labels get no highlight.
    if (m_label)
        return;
    const uint8_t* data = m_par.Stream.Data();
    const int32_t size = m_par.Stream.Size();
    int32_t at = std::clamp(m_line.StreamOffset, 0, size);
    // The stream window is clamped into the stream, with the sum taken in 64 bits so a large
    // length cannot overflow.
    const int32_t end = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t { at } + std::max(0, m_line.StreamLength), at, size));
    // The run starts with the highlight of the format in effect at the line's start.
    int32_t color = m_format[TCharAttr::Highlight];
    int32_t from = 0;
    int32_t position = 0;
    for (const TStreamItem& item : TStreamItems(data, end, at)) {
        position = item.Position;
        // A highlight tag closes the run so far and starts a new one. Example: yellow at 3 and
        // auto at 7 over a start colour of auto fill only 3 to 7.
        if (item.IsTag() && item.Tag.Kind == static_cast<int>(TCharAttr::Highlight)) {
            if (color != ColorAuto && position > from)
                FillHighlight(from, position, color);
            color = item.Tag.Value;
            from = position;
        } else if (item.IsTag() && EndsHighlighting(item.Tag)) {
            break;
        }
        position += item.Positions();
    }
    // The last run reaches the position after the last item read, or the ending tag.
    if (color != ColorAuto && position > from)
        FillHighlight(from, position, color);
}

void TLinePainter::FillHighlight(int32_t from, int32_t to, int32_t color)
{
    // ColorAny is never painted.
    if (color == ColorAny)
        return;
    // On an automatic cell background the colour is adapted to the automatic background.
    if (m_cellBackground == ColorAuto)
        color = AdaptColorToBackground(color, ColorAuto);
    if (m_dimmed)
        color = LightenColor(color);
    FillShape(RangeRect(from, to), color);
}

TPixelRect TLinePainter::RangeRect(int32_t from, int32_t to) const
{
    const TParFormat& format = m_par.Format;
    const int32_t left = m_doc.ZoomScaleHorz(LayoutXAt(from)) + m_x + m_inset;
    const int32_t right = m_doc.ZoomScaleHorz(LayoutXAt(to)) + m_x + m_inset;
    const int32_t height = LineHeightPixels(m_line);
    const int32_t spaceBefore = LineSpaceBeforePixels(m_line);
    const int32_t spacing = format[TParAttr::LineSpacing];
    // Multiple spacing means the spacing is unset or flagged as a multiple.
    const bool multiple = spacing == NotSet || format[TParAttr::LineSpacingMultiple] > 0;

    int32_t top = m_y;
    // A negative exact spacing moves the top down by however much its height exceeds the zoomed
    // text ascent and descent.
    if (!multiple && CheckedTwips(spacing) < 0) {
        const int32_t shift = m_doc.TwipsToPixelsVert(-CheckedTwips(spacing)) -
                              m_doc.ZoomScale(m_line.TextAscent + m_line.Descent);
        if (shift > 0)
            top += shift;
    }
    const bool single = multiple && (spacing == NotSet || spacing == 240);
    const bool lastLine = m_line.IndexInParagraph + 1 >= static_cast<int32_t>(m_par.Lines.size());
    const bool spacedAbove = spaceBefore > 0;
    const bool spacedBelow = lastLine && m_par.SpaceAfterApplied > 0;
    // A single-spaced line with no space before or after fills its whole height.
    if (single && !spacedAbove && !spacedBelow)
        return { left, top, right, top + height };
    const int32_t above = m_doc.ZoomScale(spaceBefore);
    // Otherwise the rectangle skips the space before and ends below ascent and descent, never past
    // the line height.
    const int32_t bottom =
        std::min(m_doc.ZoomScale(spaceBefore + m_line.Ascent + m_line.Descent), height);
    return { left, top + above, right, top + bottom };
}

// --- Field shading --------------------------------------------------------------------------

bool TLinePainter::FieldShadingWanted() const
{
    if (m_label || !(m_window || m_doc.Flag(dfFieldShadingOnOutput)) || !m_doc.HasFields())
        return false;
    if (!(m_line.Flags & lfPaintState) && m_line.Reserved == m_doc.FieldGeneration)
        return false; // no field met the line at this generation
    const uint8_t mode = GetOptions().View.FieldShading;
    return (mode == TViewOptions::fsAlways && m_doc.PrintPreview == 0) ||
           (mode == TViewOptions::fsWithSpecialSymbols && m_specialSymbols);
}

void TLinePainter::PaintFieldShading()
{
    // The flag is set again only when some field is filled; together with the Reserved stamp it
    // lets FieldShadingWanted skip unshaded lines until FieldGeneration changes.
    m_line.Flags &= static_cast<uint8_t>(~lfPaintState);
    TPooledFragment paragraph(NewFragment());
    paragraph->SetRange(m_paragraph, 0, m_paragraph, m_par.Length());
    std::vector<TField*> fields;
    m_doc.CollectFieldsInFragment(*paragraph, fkField, fields, -1);

    int32_t color = m_dimmed ? LightenColor(FieldShadingGrey) : FieldShadingGrey;
    color = AdaptColorToBackground(color, m_cellBackground);
    const int32_t lineStart = m_line.FirstPosition;
    for (const TField* field : fields) {
        // Symbol and hyperlink fields are never shaded.
        if (field->TypeCode == ftSymbol || field->TypeCode == ftHyperlink)
            continue;
        const TTextRange& range = field->Range;
        // A field from an earlier paragraph starts at 0; one ending in a later paragraph runs to
        // Count. Example: field 5 to 12, line start 8, Count 10 gives -3 to 4, clamped to 0 to 4.
        const int32_t from =
            range.Start.Paragraph == m_paragraph ? range.Start.Offset - lineStart : 0;
        const int32_t to =
            range.End.Paragraph == m_paragraph ? range.End.Offset - lineStart : m_line.Count;
        const int32_t a = std::clamp(from, 0, m_line.Count);
        const int32_t b = std::clamp(to, 0, m_line.Count);
        if (a >= b)
            continue;
        FillShape(RangeRect(a, b), color);
        m_line.Flags |= lfPaintState;
    }
    m_line.Reserved = m_doc.FieldGeneration;
}

// --- Selection ----------------------------------------------------------------------------

void TLinePainter::PaintSelection()
{
    // The locked fragments are painted as a second selection through the swapped slots.
    const int passes = m_doc.HasLockedFragments() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool second = pass == 1;
        if (second)
            m_doc.SwapSelectionSlots();
        // The guard swaps the slots back however the pass ends, so the second selection never
        // stays in the first slot.
        TScopeGuard swapBack([this, second] {
            if (second)
                m_doc.SwapSelectionSlots();
        });
        if (SelectionPassApplies(second)) {
            TPushedFlags plainFormat(m_doc, { dfPlainStreamFormat });
            AddSelectionRects();
        }
    }
}

bool TLinePainter::SelectionPassApplies(bool secondPass) const
{
    // With dfSelectionCoversLabels set only the second pass paints.
    if (m_label || (m_doc.Flag(dfSelectionCoversLabels) && !secondPass) || !m_doc.HasSelection())
        return false;
    if (!secondPass && LineHoldsSelectedObject(m_line))
        return false; // the object shows its own selection
    if (AreaKindOf(m_line.Box) == siHeadersFooters && !InEditedHeaderFooter())
        return false;
    return !m_line.Box || !IsBoxCellSelected(m_line.Box);
}

bool TLinePainter::InEditedHeaderFooter() const
{
    if (!m_doc.EditedHeaderFooter || !m_line.Box || !m_line.Box->Page ||
        m_line.Box->Page->PageIndex != m_doc.EditedPage)
        return false;
    const TTextRange range = m_doc.GetHeaderFooterRange();
    return m_paragraph >= range.Start.Paragraph && m_paragraph <= range.End.Paragraph;
}

TTextRange TLinePainter::LineRange() const
{
    TTextRange range;
    MakeRange(m_paragraph, m_line.FirstPosition, m_paragraph, m_line.FirstPosition + m_line.Count,
              range);
    return range;
}

bool TLinePainter::FindSelectionRanges(int32_t& first, int32_t& last) const
{
    const TCompoundFragment& selection = *m_doc.Selection;
    int32_t low = 0;
    int32_t high = selection.Count() - 1;
    int32_t found = -1;
    // The binary search relies on the ranges being in paragraph order; it finds any range touching
    // this paragraph, and the loops below widen to all its neighbours that touch it.
    while (low <= high && found < 0) {
        const int32_t middle = low + (high - low) / 2;
        const TTextRange& range = selection.Item(middle);
        if (range.End.Paragraph < m_paragraph)
            low = middle + 1;
        else if (range.Start.Paragraph > m_paragraph)
            high = middle - 1;
        else
            found = middle;
    }
    if (found < 0)
        return false;
    first = last = found;
    while (first > 0 && selection.Item(first - 1).End.Paragraph >= m_paragraph)
        --first;
    while (last + 1 < selection.Count() && selection.Item(last + 1).Start.Paragraph <= m_paragraph)
        ++last;
    return true;
}

void TLinePainter::AddSelectionRects()
{
    int32_t first = 0;
    int32_t last = -1;
    if (!FindSelectionRanges(first, last))
        return;
    const TCompoundFragment& selection = *m_doc.Selection;
    const TTextRange line = LineRange();
    const int32_t bottom = m_y + LineHeightPixels(m_line);
    // Each range is cut to the line's own range; ranges that miss the line are skipped.
    for (int32_t i = first; i <= last; ++i) {
        TTextRange part;
        if (!IntersectRanges(&part, selection.Item(i), line))
            continue;
        // A piece without width still shows as a thin bar.
        const int32_t left = XAt(part.Start.Offset - m_line.FirstPosition);
        const int32_t right = std::max(left + 2, XAt(part.End.Offset - m_line.FirstPosition));
        m_doc.AddSelectionRect({ left, m_y, right, bottom });
    }
}
