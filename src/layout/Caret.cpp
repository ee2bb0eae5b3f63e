#include "layout/Caret.h"

#include "foundation/MulDiv.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "layout/LineZoom.h"
#include "layout/ParagraphQueries.h"
#include "model/CaretBitmap.h"
#include "model/CaretGeometry.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/FontManager.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/SharedFont.h"
#include "platform/DeviceContext.h"

#include <algorithm>

namespace {

// State flags that other parts of the program set and caret placement reads or clears.

bool IsBreakCode(uint8_t code)
{
    return code >= ccParagraphMark && code <= ccPageBreak;
}

int32_t CeilDiv(int32_t value, int32_t divisor)
{
    return (value + divisor - 1) / divisor;
}

// Whether the caret stands right after a break character but not at the start of a
// line: after a paragraph's mark, or after a break that did not end the line. Typed
// text would land behind the break, so the caret goes before it.
bool StandsAfterBreak(const TDoc& doc, const TTextPosition& caret)
{
    if (caret.Paragraph < 0 || caret.Paragraph >= doc.ParCount() || caret.Offset <= 0)
        return false;
    const TPar& par = *doc.Par(caret.Paragraph);
    const int32_t before = caret.Offset - 1;
    if (before >= par.Length() || !IsBreakCode(par.CodeAt(before)))
        return false;
    if (par.Lines.empty())
        return true;
    const int32_t index = ParagraphLineOfChar(par, caret.Offset, caret.Line, TPreferPrevious::No);
    return par.Lines[static_cast<size_t>(index)]->FirstPosition != caret.Offset;
}

// The font the caret is measured with: as line painting selects it at the zoom, raised,
// lowered and small-capital text in their smaller sizes.
TSharedFont& CaretFont(TDoc& doc, const TCharFormat& format)
{
    const bool smallCaps = format[TCharAttr::SmallCaps] > 0;
    const int32_t position = format[TCharAttr::VertPosition];
    const bool shifted = position == 1 || position == 2;
    int32_t percent = 100;
    if (smallCaps && shifted)
        percent = 52;
    else if (smallCaps)
        percent = 80;
    else if (shifted)
        percent = 65;
    const int32_t size = MulDiv(format[TCharAttr::Size], percent, 100);
    return GetFontManager().SelectFont(format, doc.FontHeightZoomedPixels(size),
                                       doc.LayoutState().Measuring.Context, SelectIntoContext::No,
                                       RetryMode::No);
}

// The format the caret takes its shape from: the current one while it is whole, else
// the text's at the caret.
TCharFormat CaretShapeFormat(TDoc& doc)
{
    TCharFormat format;
    const bool fromText =
        doc.HasSelection() || (doc.Flag(dfFinishingOperation) && !doc.Flag(dfTypingFormatSet));
    if (fromText) {
        doc.GetCharFormatAt(doc.Caret, format);
        return format;
    }
    format = doc.CurrentCharFormat;
    FillUnsetCharFormat(format, DefaultCharFormat());
    if (format[TCharAttr::Size] <= 0)
        format[TCharAttr::Size] = DefaultCharFormat()[TCharAttr::Size];
    return format;
}

// s white strips of the caret's width, 4 pixels high, each one pixel further right and
// four higher than the one before: inverted on the view they show a slanted bar.
void DrawSlantedCaret(int32_t height, int32_t strips, int32_t width)
{
    TCaretBitmap& bitmap = GetCaretBitmap();
    bitmap.SetSize(strips + 1, height);
    bitmap.Fill(false);
    for (int32_t i = 0; i < strips; ++i)
        bitmap.FillRect(i, height - 4 * i - 4, width, 4, true);
}

bool SpacingIsExact(const TParFormat& format)
{
    const int32_t spacing = format[TParAttr::LineSpacing];
    return spacing != NotSet && format[TParAttr::LineSpacingMultiple] <= 0 && spacing < 0;
}

// The baseline of the line in view pixels.
int32_t LineBaselineY(const TDoc& doc, const TLine& line)
{
    const TParFormat& format = line.Paragraph->Format;
    const int32_t top = LineViewTop(line);
    const int32_t spaceBefore = LineSpaceBeforePixels(line);
    if (SpacingIsExact(format)) {
        const int32_t exact = -format[TParAttr::LineSpacing];
        return top + doc.TwipsToPixelsVert(MulDiv(exact, 80, 100)) + doc.ZoomScale(spaceBefore);
    }
    int32_t y = top + doc.ZoomScale(spaceBefore + line.Ascent);
    const int32_t spacing = format[TParAttr::LineSpacing];
    if (format[TParAttr::LineSpacingMultiple] > 0 && spacing != NotSet && spacing < 240)
        y -= doc.ZoomScale(MulDiv(line.Descent, 240 - spacing, 240));
    return y;
}

bool HasFocusedWindow(const TDoc& doc)
{
    return doc.DocForm && doc.DocForm->HasFocus();
}

// The caret moved (or may look different): the current formats, its shape, its place
// in the view and the window's caret follow.
void RefreshCaret(TDoc& doc)
{
    if (!doc.HasSelection() && doc.Caret.Paragraph >= 0 && doc.Caret.Paragraph < doc.ParCount()) {
        doc.CurrentParFormat = doc.Par(doc.Caret.Paragraph)->Format;
        if (!doc.Flag(dfTypingFormatSet))
            doc.GetCharFormatAt(doc.Caret, doc.CurrentCharFormat);
        doc.SetFlag(dfCharFormatStale, false);
    }
    const bool focused = HasFocusedWindow(doc);
    if (focused) {
        doc.DocForm->HideCaret();
        doc.DocForm->DestroyCaret();
    }
    if (!doc.Flag(dfKeepCaretShape))
        doc.UpdateCaretShape();
    if (focused)
        CreateDocumentCaret(doc);
    doc.UpdateCaretCoordinates();
    doc.ScrollCaretIntoView(doc.Flag(dfCaretByKey) ? TDoc::svHorzMargin : TDoc::svPlain);
    TPixelPoint origin = doc.ScrollOrigin;
    doc.ClampScrollPos(origin);
    if (origin.X != doc.ScrollOrigin.X)
        doc.SetScrollPos(origin);
    if (focused) {
        doc.PlaceSystemCaret();
        doc.DocForm->ShowCaret();
    }
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

} // namespace

// --- Geometry ------------------------------------------------------------------------

TLine* PlacedLineOfPosition(const TDoc& doc, const TTextPosition& position)
{
    if (position.Paragraph < 0 || position.Paragraph >= doc.ParCount())
        return nullptr;
    const TPar& par = *doc.Par(position.Paragraph);
    if (par.Lines.empty())
        return nullptr;
    const auto last = static_cast<int32_t>(par.Lines.size()) - 1;
    TLine* line = par.Lines[static_cast<size_t>(std::clamp(position.Line, 0, last))];
    return line->Box ? line : nullptr;
}

TPixelPoint LineBoxOrigin(const TLine& line)
{
    const TBox* box = line.Box;
    const TPoint origin = BoxToViewOrigin(box, {});
    return { origin.X + box->PixelInsets.Left, origin.Y + box->PixelInsets.Top };
}

int32_t LineViewX(TLine& line, int32_t i)
{
    const TDoc& doc = *line.Paragraph->Owner;
    i = std::clamp(i, 0, line.Count);
    return LineBoxOrigin(line).X + doc.ZoomScale(LineCharX(line, i));
}

int32_t LineViewTop(const TLine& line)
{
    const TDoc& doc = *line.Paragraph->Owner;
    return LineBoxOrigin(line).Y + doc.TwipsToPixelsVert(line.Top);
}

bool CaretPointAt(const TDoc& doc, const TTextPosition& position, TPixelPoint& point)
{
    TLine* line = PlacedLineOfPosition(doc, position);
    if (!line)
        return false;
    point.X = LineViewX(*line, position.Offset - line->FirstPosition) - doc.CaretXOffset;

    int32_t ascent = doc.CaretFontAscent;
    int32_t descent = doc.CaretFontDescent;
    const TCharFormat& format = doc.CaretFormat;
    if (format[TCharAttr::SmallCaps] > 0) {
        ascent = MulDiv(ascent, 100, 80);
        descent = MulDiv(descent, 100, 80);
    }
    int32_t y = LineBaselineY(doc, *line);
    switch (format[TCharAttr::VertPosition]) {
    case 1:
        y -= MulDiv(ascent, 100, 65);
        break;
    case 2:
        y += MulDiv(descent, 100, 65) - ascent - descent;
        break;
    default:
        y -= ascent;
        break;
    }
    const int32_t raise = format[TCharAttr::VertOffset];
    if (raise != NotSet)
        y -= doc.TwipsToPixelsVert(std::clamp(raise, -0x7FFF, 0x7FFF) * 20);
    point.Y = y;
    return true;
}

TPixelRect VisibleViewArea(const TDoc& doc)
{
    const TPixelPoint origin = doc.ScrollOrigin;
    return { origin.X, origin.Y, origin.X + doc.ViewRect.Width(),
             origin.Y + doc.ViewRect.Height() };
}

bool ContainsRect(const TPixelRect& outer, const TPixelRect& inner)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// --- Placing the caret -----------------------------------------------------------------

namespace {

// A selection was made, or the caret went to another paragraph or out of the word.
bool CaretLeftTrackedWord(const TDoc& doc)
{
    const TTextSpan& word = doc.TrackedWord;
    return doc.HasSelection() || doc.Caret.Paragraph != word.Start.Paragraph ||
           doc.Caret.Offset < word.Start.Offset ||
           doc.Caret.Offset > word.Start.Offset + word.Length;
}

} // namespace

void TDoc::SetCursorPos(int32_t paragraph, int32_t offset, int32_t lineHint, int32_t flags)
{
    if (ParCount() == 0)
        return;
    paragraph = std::clamp(paragraph, 0, ParCount() - 1);
    // A cell covered by a merged cell shows nothing the caret could stand in.
    while (paragraph + 1 < ParCount() && IsCellMergedAway(paragraph)) {
        ++paragraph;
        offset = 0;
    }
    TTextPosition position;
    position.Paragraph = paragraph;
    position.Offset = std::clamp(offset, 0, Par(paragraph)->Length());
    position.Line = lineHint;
    LocatePosition(position);
    SetCursor(position, flags);
}

void TDoc::SetCursor(TTextPosition position, int32_t flags)
{
    if (!Flag(dfKeepLabelSelection))
        SetFlag(dfSelectionCoversLabels, false);
    if (!Flag(dfKeepTypingAssist))
        ResetTypingAssist();
    // The lists of fields touching the selection describe the old caret.
    SetFlag(dfSelectionFieldsValid, false);

    // A caret moved by anything but a search ends the search's own scope and occurrence.
    if (!Search.KeepScope) {
        Search.Scope = TSearchState::WholeBody;
        Search.Found = false;
    }

    const TTextPosition old = Caret;
    Caret = position;
    if (!HasSelection())
        flags &= ~scRemoveSelection;
    if (flags & scRemoveSelection)
        ClearSelection(ssNoInterfaceRefresh);

    // A selection's end may stand after a break; only a lone caret is moved before it.
    if (!(flags & scKeepAfterBreak) && !HasSelection()) {
        bool moved = false;
        while (StandsAfterBreak(*this, Caret)) {
            --Caret.Offset;
            moved = true;
        }
        if (moved)
            LocatePosition(Caret);
    }

    const bool lineChanged = old.Paragraph != Caret.Paragraph || old.Line != Caret.Line;
    const bool refresh = !(flags & scLimitedRefresh) || lineChanged ||
                         (flags & scRemoveSelection) || Flag(dfCharFormatStale) ||
                         ComparePositions(old, Caret) != 0 || !IsCaretVisible();
    if (refresh)
        RefreshCaret(*this);

    if (!Flag(dfNoCaretScroll) && IsSpotlightOn()) {
        if (!RangesEqual(GetFocusRange(), FocusRange) || Flag(dfSpotlightCut))
            Repaint();
    }
    SetFlag(dfUntouched, false);

    TTextRange cell;
    if (!GetCellRange(Caret.Paragraph, cell) || cell.Start.Paragraph != CaretCellParagraph)
        CaretCellParagraph = NoParagraph;

    // The word being typed is finished once the caret leaves it. An edit under way forgets
    // the word when it ends.
    if (SpellWordTracked && !Flag(dfOperationRunning) && CaretLeftTrackedWord(*this))
        CheckTrackedWord(true);
}

// --- Shape and coordinates -------------------------------------------------------------

void TDoc::UpdateCaretShape()
{
    CaretFormat = CaretShapeFormat(*this);
    const TSharedFont& font = CaretFont(*this, CaretFormat);
    CaretFontAscent = font.Metrics.Ascent;
    CaretFontDescent = font.Metrics.Descent;
    CaretFontItalic = font.Metrics.Italic != 0;

    int32_t height = CaretFontAscent + CaretFontDescent;
    if (CaretFormat[TCharAttr::SmallCaps] > 0)
        height = MulDiv(height, 100, 80);
    height = std::max(1, height);
    const int32_t width = height < 16 ? 1 : 2;
    CaretHeight = height;
    if (!CaretFontItalic) {
        CaretWidth = width;
        CaretXOffset = 1;
        return;
    }
    const int32_t strips = CeilDiv(height, 4);
    CaretWidth = strips + 1;
    // The bar leans right; its foot, below the baseline, stands left of the edge by a
    // quarter of the descent.
    CaretXOffset = CeilDiv(std::max(0, font.Descent), 4) + 1;
    TDoc* active = GetActiveDoc();
    if (!active || active == this)
        DrawSlantedCaret(height, strips, width);
}

void TDoc::UpdateCaretCoordinates()
{
    TPixelPoint point;
    if (CaretPointAt(*this, Caret, point))
        CaretPos = point;
}

TPixelRect TDoc::GetCaretRect() const
{
    return { CaretPos.X - 14, CaretPos.Y - 2, CaretPos.X + CaretWidth + 14,
             CaretPos.Y + CaretHeight + 2 };
}

bool TDoc::IsCaretVisible() const
{
    return ContainsRect(VisibleViewArea(*this), GetCaretRect());
}

void TDoc::PlaceSystemCaret()
{
    if (DocForm)
        DocForm->SetCaretPos({ CaretPos.X - ScrollOrigin.X + ViewRect.Left,
                               CaretPos.Y - ScrollOrigin.Y + ViewRect.Top });
}

void InvertCaret(const TDoc& doc, TDeviceContext& dc)
{
    const int32_t left = doc.CaretPos.X - doc.ScrollOrigin.X + doc.ViewRect.Left;
    const int32_t top = doc.CaretPos.Y - doc.ScrollOrigin.Y + doc.ViewRect.Top;
    const TCaretBitmap& bitmap = GetCaretBitmap();
    const bool slanted = doc.CaretFontItalic && bitmap.Width() == doc.CaretWidth &&
                         bitmap.Height() == doc.CaretHeight;
    if (!slanted) {
        dc.InvertRect({ left, top, left + doc.CaretWidth, top + doc.CaretHeight });
        return;
    }
    // Inverting through the picture leaves its black pixels alone and turns the view
    // under its white ones: the same as copying it with an exclusive or.
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width();) {
            if (!bitmap.IsWhite(x, y)) {
                ++x;
                continue;
            }
            const int32_t start = x;
            while (x < bitmap.Width() && bitmap.IsWhite(x, y))
                ++x;
            dc.InvertRect({ left + start, top + y, left + x, top + y + 1 });
        }
    }
}

void CreateDocumentCaret(const TDoc& doc)
{
    if (doc.DocForm)
        doc.DocForm->CreateCaret(doc.CaretWidth, doc.CaretHeight);
}
