/*
 * Paints one laid-out line of a paragraph onto a device context. PaintLine takes the scratch
 * buffers for the current paint depth and runs a TLinePainter, which measures the line, computes
 * every boundary x once and paints any list label through a nested PaintLine. It then paints
 * highlights, field shading and selection, and walks the line's window of the content stream. Text
 * positions gather into a pending run (m_l, m_n) that FlushRun draws whenever a tag, special
 * character or object interrupts it, while m_m counts positions up to m_count. Bar tabs,
 * underlines and spell marks follow the walk.
 */
#include "layout/LinePainter.h"

#include "foundation/CodePages.h"
#include "foundation/CommandState.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "imaging/ColorReduction.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "layout/LinePaintState.h"
#include "layout/LineQueries.h"
#include "layout/LineZoom.h"
#include "model/CharFormatCache.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/TabManager.h"
#include "platform/DeviceContext.h"

#include <algorithm>

namespace {

// The fields of a label line that it takes from its owner's line while it is painted.
struct TLabelLineImage
{
    TBox* Box { nullptr };
    int32_t IndexInBox { 0 };
    int32_t IndexInParagraph { 0 };
    int32_t Ascent { 0 };
    int32_t Descent { 0 };
    int32_t TextAscent { 0 };
    int32_t RawAscent { 0 };
    int32_t Height { 0 };
};

// Copies the same eight fields that ApplyLabelLineImage writes back, so an image taken before a
// swap restores the label line completely.
TLabelLineImage LabelLineImage(const TLine& line)
{
    return { line.Box,     line.IndexInBox, line.IndexInParagraph, line.Ascent,
             line.Descent, line.TextAscent, line.RawAscent,        line.Height };
}

void ApplyLabelLineImage(TLine& line, const TLabelLineImage& image)
{
    line.Box = image.Box;
    line.IndexInBox = image.IndexInBox;
    line.IndexInParagraph = image.IndexInParagraph;
    line.Ascent = image.Ascent;
    line.Descent = image.Descent;
    line.TextAscent = image.TextAscent;
    line.RawAscent = image.RawAscent;
    line.Height = image.Height;
}

// Objects keep the scale line layout measured them at.
TObjectScale PaintScale(const TDocObject& object, const TPar& paragraph)
{
    // The label test comes first, so a rule or scaled object inside a list-label paragraph still
    // paints at the label's picture scale.
    if (paragraph.Flags & TPar::pfListLabel)
        return { paragraph.LabelPictureScale, paragraph.LabelPictureScale };
    if (object.IsHorizontalRule())
        return { 100, 100 };
    return object.GetScale();
}

} // namespace

void PaintLine(TLine& line, TDeviceContext& dc, int32_t x, int32_t y)
{
    // Without a paragraph and its owning document there is no layout state, scratch or format to
    // paint from.
    if (!line.Paragraph || !line.Paragraph->Owner)
        return;
    TLayoutState& layout = line.Paragraph->Owner->LayoutState();
    // PaintListLabel re-enters PaintLine, and each nesting level uses its own entry of
    // PaintScratch; a depth of MaxPaintDepth or more is refused rather than reading past that
    // array. A line paints at depth 0 and its label at depth 1.
    if (layout.PaintDepth >= MaxPaintDepth)
        return;
    TLinePaintScratch& scratch = layout.PaintScratch[static_cast<size_t>(layout.PaintDepth)];
    ++layout.PaintDepth;
    // The guard lowers the depth on every exit from Paint, including an early return or an
    // exception.
    TScopeGuard depth([&layout] { --layout.PaintDepth; });
    TLinePainter(line, dc, x, y, scratch).Paint();
}

TLinePainter::TLinePainter(TLine& line, TDeviceContext& dc, int32_t x, int32_t y,
                           TLinePaintScratch& scratch)
    : m_line(line), m_par(*line.Paragraph), m_doc(*line.Paragraph->Owner), m_dc(dc),
      m_scratch(scratch), m_x(x), m_y(y)
{
    // A line outside any box gets no inset; PrepareGeometry adds this inset to every device x.
    m_inset = line.Box ? line.Box->PixelInsets.Left : 0;
    m_paragraph = m_par.ParagraphIndex;
    m_label = (m_par.Flags & TPar::pfListLabel) != 0;
    // With direct output, update-region culling, selection, formatting marks and spell marks are
    // all skipped.
    m_window = !m_doc.Flag(dfDirectOutput);
}

void TLinePainter::Paint()
{
    // The guard clears the flag and undoes any display translation of codes on every exit,
    // including the early return for a line outside the update region.
    m_line.Flags |= lfPaintingLabel;
    TScopeGuard painting([this] {
        RestoreCodes();
        m_line.Flags &= static_cast<uint8_t>(~lfPaintingLabel);
    });
    if (OutsideUpdateRegion())
        return;

    // Print preview shows the page as it prints: no formatting marks.
    const TViewOptions& view = GetOptions().View;
    m_specialSymbols = view.Has(TViewOptions::vfSpecialSymbols) && m_doc.PrintPreview == 0;
    m_symbolTypes = view.SpecialSymbolTypes;

    m_line.Measure();
    // Positions actually painted: the line's count, cut to what the paragraph still holds from
    // FirstPosition, kept within 0..Count. With Count 10, length 25 and FirstPosition 20 this
    // gives min(10, 5) = 5; a FirstPosition past the end gives 0 and no codes pointer.
    m_count = std::clamp(std::min(m_line.Count, m_par.Length() - m_line.FirstPosition), 0,
                         std::max(0, m_line.Count));
    m_codes = m_count > 0 ? m_par.Codes.Data() + m_line.FirstPosition : nullptr;
    // Geometry must exist before the label, backgrounds and marks, which all read XAt.
    PrepareGeometry();
    m_dimmed = LineIsDimmed();
    // The label is painted before this line loads its format: it shares the paint
    // state's scratch buffers only at its own nesting level.
    if (LineShowsListLabel(m_line))
        PaintListLabel();
    m_cellBackground = FindCellBackground();
    // Follows LineIsDimmed, since a dimmed line never takes the special-symbol colour.
    PrepareColours();

    GetCachedCharFormat(m_doc, m_format, m_line.StartFormat);
    if (m_line.Flags & lfHighlight)
        PaintHighlights();
    if (FieldShadingWanted())
        PaintFieldShading();
    if (m_window) {
        PaintSelection();
        if (m_specialSymbols) {
            DrawParagraphPropertyMarker();
            TranslateMarks();
        }
    }

    // Loaded again so the walk starts from the line's start format whatever the passes above did
    // with m_format.
    GetCachedCharFormat(m_doc, m_format, m_line.StartFormat);
    m_dc.SetTextColor(RunTextColor());
    // Forces the first flush to select the run's font.
    m_fontDirty = true;
    // Underline segments are collected during the walk and drawn only after it; the wide buffer is
    // emptied so the first byte run does not flush leftover text.
    m_scratch.Segments.clear();
    m_scratch.Wide.clear();
    WalkStream();
    // Draws the run still pending when the stream window ends.
    FlushRun();

    // A negative tab-table index means the paragraph has no table of its own; labels never draw
    // bar tabs.
    if (m_par.Format[TParAttr::TabTable] >= 0 && !m_label)
        DrawBarTabs();
    if (!m_scratch.Segments.empty())
        DrawUnderlines();
    if (m_window) {
        // Translated marks are undone before spell marks are drawn; the scope guard calls
        // RestoreCodes again at exit.
        RestoreCodes();
        if (!m_label && SpellMarksWanted())
            DrawSpellMarks();
    }
}

bool TLinePainter::OutsideUpdateRegion() const
{
    // Culling applies only to window painting that has an update region.
    if (!m_window || !m_doc.UpdateRegion)
        return false;
    const int32_t width = m_line.Box ? m_line.Box->PixelRect.Width() : 0;
    // The line's box-wide rectangle is grown by 5 pixels on each side before testing it against
    // the update region.
    const TPixelRect around { m_x - 5, m_y - 5, m_x + width + 5,
                              m_y + LineHeightPixels(m_line) + 5 };
    return !m_doc.UpdateRegion->Intersects(around);
}

bool TLinePainter::LineIsDimmed() const
{
    // A line outside the edited story is always dimmed; otherwise only the spotlight dims. With a
    // focus from paragraph 3 offset 10 to paragraph 5 offset 4, a line of paragraph 3 covering
    // 0..10 ends at 10 <= 10 and is dimmed, as is a line of paragraph 5 starting at 4.
    if (m_doc.IsOutsideEditedStory(m_paragraph))
        return true;
    if (!m_doc.IsSpotlightOn())
        return false;
    if (GetCommandState().StateFlags & TCommandState::csSpotlightSuspended)
        return false;
    const TTextRange& focus = m_doc.FocusRange;
    const int32_t start = m_line.FirstPosition;
    const int32_t end = start + m_line.Count;
    return m_paragraph < focus.Start.Paragraph || m_paragraph > focus.End.Paragraph ||
           (m_paragraph == focus.Start.Paragraph && end <= focus.Start.Offset) ||
           (m_paragraph == focus.End.Paragraph && start >= focus.End.Offset);
}

int32_t TLinePainter::FindCellBackground() const
{
    if (!m_par.IsTableParagraph() || !m_line.Box)
        return ColorAuto;
    const TCellBox* cell = FindBoxAncestorCell(m_line.Box);
    if (!cell || cell->Shading == ColorAuto)
        return ColorAuto;
    // Shading of a cell outside the edited story is lightened, as its text is dimmed.
    return m_doc.IsOutsideEditedStory(m_paragraph) ? LightenColor(cell->Shading) : cell->Shading;
}

void TLinePainter::PrepareColours()
{
    TColorScheme scheme;
    scheme.SetColorsFromHex(GetOptions().ColorScheme.Colors);
    m_schemeSymbolColour = scheme.Colors[psSpecialSymbol] != TColorScheme::UseDefault;
    TColorManager& colours = GetColorManager();
    // The palette test compares identities: marks take the scheme colour only while the scheme
    // palette is the active one.
    m_specialColour =
        &colours.ActivePalette() == &colours.SchemePalette() && m_schemeSymbolColour && !m_dimmed;
}

void TLinePainter::PrepareGeometry()
{
    // Every x of the line once: the runs, marks and rectangles all read them.
    const int32_t count = std::max(0, m_line.Count);
    // Count + 1 boundaries: entry i is the left edge of position i and entry Count the line's end.
    // Device x is the zoomed layout x plus the painter's origin and the box inset.
    m_scratch.LayoutX.resize(static_cast<size_t>(count) + 1);
    m_scratch.X.resize(static_cast<size_t>(count) + 1);
    for (int32_t i = 0; i <= count; ++i) {
        const int32_t layoutX = LineCharX(m_line, i);
        m_scratch.LayoutX[static_cast<size_t>(i)] = layoutX;
        m_scratch.X[static_cast<size_t>(i)] = m_doc.ZoomScale(layoutX) + m_x + m_inset;
    }
}

// --- The walk ----------------------------------------------------------------------

void TLinePainter::WalkStream()
{
    const int32_t size = m_par.Stream.Size();
    const int32_t at = std::clamp(m_line.StreamOffset, 0, size);
    // The sum is taken in 64 bits so a large offset plus length cannot overflow; a negative length
    // counts as zero. With size 100, offset 90 and length 30 the window ends at 100.
    const int32_t end = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t { at } + std::max(0, m_line.StreamLength), at, size));
    // m_l is where the pending run starts and m_n its length, so the run covers m_l .. m_l + m_n -
    // 1.
    m_m = m_l = m_n = 0;
    for (const TStreamItem& item : TStreamItems(m_par.Stream.Data(), end, at)) {
        if (item.IsRun()) {
            ReadTextBytes(item.Bytes, item.Length);
            continue;
        }
        // Kept for the tag handlers, which may need the stream offset of the tag being read.
        m_tagOffset = item.Offset;
        ReadTag(item.Tag);
    }
}

void TLinePainter::ReadTextBytes(const uint8_t* bytes, int32_t count)
{
    // A run is either all 8-bit or all Unicode, so pending Unicode text is drawn before 8-bit
    // bytes join.
    if (!m_scratch.Wide.empty())
        FlushRun();
    // A blank in a symbol font has no glyph of its own to show, and a coloured blank
    // mark needs a run of its own.
    const bool loneSpaces = IsSymbolFont(m_format[TCharAttr::Font]) || m_specialColour;
    for (int32_t i = 0; i < count; ++i) {
        // Bytes beyond m_count are skipped but the loop still runs to the end of the item.
        if (m_m >= m_count)
            continue; // a damaged window with more text than positions
        if (bytes[i] == ' ' && loneSpaces) {
            // Drawn like the mark of a special space, which shows the same dot.
            DrawCharacterMark(ccNoBreakSpace);
            continue;
        }
        // Each byte extends the pending run by one position; m_l stays where the run began.
        ++m_n;
        ++m_m;
    }
}

void TLinePainter::ReadTag(const TParTag& tag)
{
    switch (tag.Kind) {
    case static_cast<int>(TCharAttr::Font):
        FlushRun();
        // While a SYMBOL field's font is in force, a font tag only replaces the font to return to,
        // leaving the field's character in its own font.
        if (m_symbolOverride) {
            m_symbolSavedFont = tag.Value;
        } else {
            m_format[TCharAttr::Font] = tag.Value;
            m_fontDirty = true;
        }
        return;
    case static_cast<int>(TCharAttr::Size):
    // These attributes change the font itself, so the font is reselected at the next flush; the
    // group below changes only how the run is decorated.
    case static_cast<int>(TCharAttr::Bold):
    case static_cast<int>(TCharAttr::Italic):
    case static_cast<int>(TCharAttr::SmallCaps):
    case static_cast<int>(TCharAttr::AllCaps):
    case static_cast<int>(TCharAttr::VertPosition):
    case static_cast<int>(TCharAttr::HorzScale):
        FlushRun();
        m_format[tag.Kind] = tag.Value;
        m_fontDirty = true;
        return;
    case static_cast<int>(TCharAttr::Strike):
    case static_cast<int>(TCharAttr::DoubleStrike):
    case static_cast<int>(TCharAttr::Underline):
    case static_cast<int>(TCharAttr::UnderlineColor):
    case static_cast<int>(TCharAttr::Shadow):
    case static_cast<int>(TCharAttr::Outline):
    case static_cast<int>(TCharAttr::Emboss):
    case static_cast<int>(TCharAttr::Engrave):
    case static_cast<int>(TCharAttr::VertOffset):
        FlushRun();
        m_format[tag.Kind] = tag.Value;
        return;
    case static_cast<int>(TCharAttr::Color):
        // The context's text colour follows every colour change, including the dimmed and
        // automatic rules of TextColorFor.
        FlushRun();
        m_format[tag.Kind] = tag.Value;
        m_dc.SetTextColor(RunTextColor());
        return;
    case static_cast<int>(TCharAttr::Highlight):
        // The highlight itself is painted beforehand; only dimmed text changes its
        // colour with it.
        if (m_dimmed) {
            FlushRun();
            m_format[tag.Kind] = tag.Value;
            m_dc.SetTextColor(RunTextColor());
        }
        return;
    case tkSpecialChar:
        ReadSpecialChar(tag.Value, 0);
        return;
    case tkUnicodeChar:
        // Only the low 16 bits of the tag value form the code unit.
        ReadUnicodeChar(static_cast<char16_t>(tag.Value & 0xFFFF));
        return;
    case tkSectionBreak:
        ReadSpecialChar(ccSectionBreak, tag.Value);
        return;
    case tkCellEnd:
        ReadSpecialChar(ccCellEnd, 0);
        return;
    case tkRowEnd:
        ReadSpecialChar(ccRowEnd, 0);
        return;
    case tkPicture:
    case tkOleObject:
        PaintObject(tag.Value);
        return;
    case tkFieldStart:
    case tkFieldEnd:
        ReadFieldMarker(tag.Value, tag.Kind == tkFieldStart);
        return;
    default:
        // Character style, spacing, kerning and language were applied by layout.
        return;
    }
}

void TLinePainter::ReadUnicodeChar(char16_t unit)
{
    // The reverse of ReadTextBytes: a pending 8-bit run is drawn before Unicode text starts
    // collecting.
    if (m_scratch.Wide.empty())
        FlushRun();
    if (m_m >= m_count)
        return;
    if (unit == u' ' && MarksShown(TViewOptions::stSpaces))
        unit = 183;
    m_scratch.Wide.push_back(unit);
    ++m_n;
    ++m_m;
}

void TLinePainter::ReadSpecialChar(int32_t code, int32_t value)
{
    // Special characters beyond the painted positions are ignored.
    if (m_m >= m_count)
        return;
    switch (code) {
    case ccParagraphMark:
    case ccCellEnd:
    case ccRowEnd:
        // Paragraph, cell and row ends show their mark when that mark type is on; otherwise the
        // pending run ends and the position is skipped undrawn.
        if (MarksShown(TViewOptions::stParagraphEnds)) {
            DrawParagraphEndMark(code);
        } else {
            FlushRun();
            SkipPosition();
        }
        return;
    case ccSectionBreak:
    case ccColumnBreak:
    case ccPageBreak:
        FlushRun();
        if (MarksOn()) {
            // Set before DrawBreakLabel because SectionBreakIndex reads it; page breaks use label
            // 0 and column breaks label 1.
            m_breakSection = value;
            DrawBreakLabel(code == ccPageBreak     ? 0
                           : code == ccColumnBreak ? 1
                                                   : SectionBreakIndex());
        }
        SkipPosition();
        return;
    case ccLineBreak:
        FlushRun();
        if (MarksOn())
            DrawLineBreakMark();
        SkipPosition();
        return;
    case ccTab: {
        FlushRun();
        // The look keeps the tab's alignment in the low four bits and its leader in the high four:
        // a look of 0x21 gives alignment 1 and leader 2.
        const uint8_t look = m_line.TabLook(m_m);
        DrawTab(look & 0x0F, look >> 4);
        // An underlined tab gets an underline segment of its own at its position.
        if (m_format[TCharAttr::Underline] != 0)
            AddUnderlineAt(m_m);
        SkipPosition();
        return;
    }
    case ccNoBreakSpace:
    case ccNoBreakHyphen:
    case ccEmDash:
    case ccEnDash:
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace:
        // Outside the marks view these characters are drawn as ordinary text.
        if (MarksOn())
            DrawCharacterMark(code);
        else
            DisplayAsText(code);
        return;
    case ccOptionalHyphen:
        ReadOptionalHyphen();
        return;
    case ccNoteNumber:
        FlushRun();
        DrawNoteMark();
        if (m_format[TCharAttr::Underline] != 0)
            AddUnderlineAt(m_m);
        SkipPosition();
        return;
    default:
        // Any other value holds a position without showing anything.
        FlushRun();
        SkipPosition();
        return;
    }
}

void TLinePainter::SkipPosition()
{
    // The position is consumed without drawing, and the next run starts empty just after it.
    ++m_m;
    m_l = m_m;
    m_n = 0;
}

void TLinePainter::DisplayAsText(int32_t code)
{
    // Emptying the pending run first makes the run drawn below exactly this one position.
    FlushRun();
    uint8_t shown = ' ';
    if (code == ccNoBreakHyphen)
        shown = '-';
    else if (code == ccEmDash)
        shown = 151;
    else if (code == ccEnDash)
        shown = 150;
    const uint8_t saved = CodeAt(m_m);
    // The paragraph's code is overwritten only for this flush and put back right after it.
    CodeAt(m_m) = shown;
    ++m_n;
    ++m_m;
    FlushRun();
    CodeAt(m_m - 1) = saved;
}

void TLinePainter::ReadFieldMarker(int32_t id, bool isStart)
{
    const TField* field = m_doc.FieldById(id);
    if (!field)
        return;
    const bool bookmark = field->Kind == fkBookmark;
    const bool indexEntry = field->Kind == fkField && field->TypeCode == ftIndexEntry;
    // Bookmark and index-entry marks are drawn only for the document window.
    if (m_window && (bookmark || indexEntry))
        DrawFieldMark(m_m, isStart, indexEntry, bookmark, field->Flags);
    // Only the start of a SYMBOL field changes the font; every other marker ends here.
    if (!isStart || field->Kind != fkField || field->TypeCode != ftSymbol)
        return;
    std::string fontName;
    ParseSymbolInstruction(WideToAnsi(field->Instruction, GetDefaultCodePage()), fontName);
    // A SYMBOL instruction that names no font leaves the current font in place.
    if (fontName.empty())
        return;
    // The field's character is drawn in the font it names; the next flush goes back.
    FlushRun();
    m_symbolSavedFont = m_format[TCharAttr::Font];
    m_format[TCharAttr::Font] = GetFontManager().FindFont(fontName, NotSet, false);
    m_fontDirty = true;
    m_symbolOverride = true;
}

void TLinePainter::PaintObject(int32_t id)
{
    FlushRun();
    if (m_m >= m_count)
        return;
    if (TDocObject* object = m_doc.ObjectById(id)) {
        const TObjectScale scale = PaintScale(*object, m_par);
        // Device size uses the same scale as layout measured with, so the picture fills the width
        // its position took.
        const int32_t height = m_doc.ScaledTwipsToPixelsVert(object->Format.Height, scale.Y);
        const int32_t width = m_doc.ScaledTwipsToPixelsHorz(object->Format.Width, scale.X);
        const int32_t layoutHeight =
            m_doc.ScaledTwipsToLayoutPixels(object->Format.Height, scale.Y);
        // Raised objects follow the line's ascent as it was rounded to layout pixels.
        int32_t raise = std::clamp(m_format[TCharAttr::VertOffset], -0x7FFF, 0x7FFF) * 20;
        if (raise > 0 && m_line.RawAscent > 0)
            raise = MulDiv(raise, 8 * m_line.Ascent, m_line.RawAscent);
        // The object's bottom sits on the baseline: space before plus ascent minus the object's
        // layout height, zoomed, then lifted by the raise. With space before 2, ascent 30 and
        // height 20 the top is 12 layout pixels below the line's top.
        const int32_t top =
            m_doc.ZoomScale(LineSpaceBeforePixels(m_line) + m_line.Ascent - layoutHeight) -
            m_doc.TwipsToPixelsVert(raise) + m_y;
        const int32_t left = XAt(m_m);

        TObjectPaintContext context;
        context.Dc = &m_dc;
        context.Rect = { left, top, left + width, top + height };
        context.Background = m_cellBackground;
        context.Lightened = m_dimmed;
        // The object is shown selected only when the line holds the selected object and the first
        // selection item starts at this very position; in a header or footer area only while that
        // header or footer is being edited.
        if (m_window && LineHoldsSelectedObject(m_line) &&
            m_doc.Selection->Item(0).Start.Offset == m_line.FirstPosition + m_m)
            context.Selected = AreaKindOf(m_line.Box) != siHeadersFooters || InEditedHeaderFooter();

        // A label's picture bullet takes the label's scale for the paint.
        TDocObjFormatParams& format = object->Format;
        const int32_t horzScale = format.HorzScale;
        const int32_t vertScale = format.VertScale;
        const uint8_t scaled = format.Scaled;
        // Label scale replaces the object's own scale just for this paint; the saved values are
        // written back after it.
        if (m_label) {
            format.HorzScale = format.VertScale = scale.X;
            format.Scaled = 0;
        }
        object->Paint(context);
        if (m_label) {
            format.HorzScale = horzScale;
            format.VertScale = vertScale;
            format.Scaled = scaled;
        }
        m_fontDirty = true; // the object may have drawn text of its own
    }
    // The object's position carries the run's underline and strike-through.
    ++m_n;
    ++m_m;
    m_decorationsOnly = true;
    FlushRun();
    m_decorationsOnly = false;
}

void TLinePainter::PaintListLabel()
{
    TPar* label = m_par.ListLabel.get();
    // A missing label or one without lines paints nothing.
    if (!label || label->Lines.empty())
        return;
    TLine& labelLine = *label->Lines.front();

    // The label stands in this line: it takes the line's place, metrics and format.
    const TParFormat labelFormat = label->Format;
    const TLabelLineImage image = LabelLineImage(labelLine);
    label->Format = m_par.Format;
    ApplyLabelLineImage(labelLine, LabelLineImage(m_line));
    TScopeGuard restore([&] {
        label->Format = labelFormat;
        ApplyLabelLineImage(labelLine, image);
    });

    const int32_t labelStart = LineCharX(labelLine, 0);
    const int32_t labelEnd = LineCharX(labelLine, labelLine.Count);
    // The label's origin is shifted left by the distance from its end to this line's first
    // position, so its end meets that position. With LayoutXAt(0) 100 and a label ending at 60,
    // the label starts at m_x plus the zoomed 40.
    PaintLine(labelLine, m_dc, m_x + m_doc.ZoomScale(LayoutXAt(0) - labelEnd), m_y);

    // When selections cover labels and the selection contains the paragraph's first position, a
    // rectangle the label's width ending at the first position is added.
    if (m_window && m_doc.Flag(dfSelectionCoversLabels) && m_doc.Selection &&
        FragmentContainsPosition({ m_paragraph, 0 }, *m_doc.Selection)) {
        const int32_t right = XAt(0);
        const int32_t width = m_doc.ZoomScale(labelEnd - labelStart);
        m_doc.AddSelectionRect({ right - width, m_y, right, m_y + LineHeightPixels(m_line) });
    }
}

void TLinePainter::DrawBarTabs()
{
    const TTabTable* table = GetTabManager().Table(m_par.Format[TParAttr::TabTable]);
    if (!table)
        return;
    // Each bar is 20 twips wide but never less than one pixel.
    const int32_t width = std::max(1, m_doc.TwipsToPixelsHorz(20));
    const int32_t height = LineHeightPixels(m_line);
    for (const uint32_t packed : table->Stops()) {
        const TTabStop stop = UnpackTabStop(packed);
        // Stops of any other alignment are drawn at their tab characters by DrawTab, not here.
        if (stop.Alignment != taBar)
            continue;
        const int32_t x = m_doc.TwipsToPixelsHorz(stop.Position) + m_x + m_inset;
        m_dc.InvertRect({ x, m_y, x + width, m_y + height });
    }
}
