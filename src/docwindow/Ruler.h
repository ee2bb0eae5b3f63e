#pragma once

#include "docwindow/MouseInput.h"
#include "docwindow/RulerState.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDeviceContext;
class TDoc;
class TDocFormCore;
class TServiceBitmap;
struct TRulerTabStop;

// The mouse cursors a ruler shows.
enum class TRulerCursor : uint8_t
{
    Arrow,
    SizeHorizontal,
    SizeVertical,
};

// What a ruler asks of its widget: the screen, the mouse and the windows around it.
class TRulerHost
{
public:
    virtual ~TRulerHost() = default;

    // --- Painting ------------------------------------------------------------------
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Puts the rendered ruler (the bitmap's top-left Width x Height pixels) on the screen.
    virtual void Present(const TServiceBitmap& bitmap) = 0;
    // Has the widget painted again at its next paint.
    virtual void Invalidate() = 0;
    // The ruler's top-left corner in the document window's coordinates, which the
    // window's view and page rectangles are given in.
    virtual TPixelPoint OriginInWindow() const { return {}; }

    // --- Dragging, hints and the mouse -----------------------------------------------
    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}
    virtual bool HasMouseCapture() const { return false; }
    virtual void SetCursor(TRulerCursor /*cursor*/) {}
    // The ruler's top-left corner in screen pixels.
    virtual TPixelPoint ScreenOrigin() const { return {}; }
    // The hint window that shows a dragged value: shown with its top-left (or, centred,
    // its top middle) at the screen point; hidden; freed at the end of the drag.
    virtual void ShowDragHint(const std::u16string& /*text*/, TPixelPoint /*screenPoint*/,
                              bool /*centred*/) {}
    virtual void HideDragHint() {}
    // Inverts a dotted guide line across the document window at the ruler coordinate:
    // a vertical line for the horizontal ruler, a horizontal one for the vertical ruler.
    // Inverting the same line again takes it away.
    virtual void InvertGuideLine(int32_t /*coordinate*/, bool /*thin*/) {}
};

// A ruler of a document window: the horizontal one above the view or the vertical one
// left of it. It owns no document data: it keeps a snapshot of what it shows (State),
// draws it into the shared off-screen bitmap and hands the picture to its widget
// (RulerLayout.cpp, RulerPainting.cpp). Dragging its markers changes the snapshot in
// place and commits one document operation at the release (RulerHitTest.cpp,
// RulerDrag.cpp, RulerCommit.cpp).
class TRuler
{
public:
    TRuler(TDocFormCore& window, TRulerHost& host, bool vertical);

    TDocFormCore& Window() const { return m_window; }
    TDoc& Document() const;
    TRulerHost& Host() const { return m_host; }

    // --- The snapshot and its picture ---------------------------------------------
    // Takes a fresh snapshot from the document and draws it when it differs.
    void UpdateFromDocument();
    // Shows the snapshot: copied into State, laid out, drawn and presented.
    void Render(const TRulerState& state);
    // The widget's paint: the first one takes a snapshot, later ones draw State again.
    void Paint();
    // The snapshots differ on nothing the ruler of that orientation displays.
    static bool StatesEqual(bool vertical, const TRulerState& a, const TRulerState& b);
    // The caret column's left edge in pixels, the pixels from its right edge to the text
    // width, and its width in twips; 0, 0 and the text width outside columns.
    void GetColumnOffsets(int32_t& leftPx, int32_t& rightPx, int32_t& widthTwips) const;
    // Column n of the shown section (or of the format) on the shown page, and the width
    // between the margins. Painting, hit testing, dragging and hints all place columns so.
    TColumnInfo ColumnGeometry(int32_t column) const;
    TColumnInfo ColumnGeometry(const TSectionFormat& format, int32_t column) const;
    // The gap right of column n over the band, ruler pixels: from the column's right edge
    // to the next column's left edge.
    TPixelRect ColumnGapRect(int32_t column) const;
    int32_t TextWidth() const;
    // Twips to pixels along the ruler at the document's zoom, and back.
    int32_t RulerPixels(int32_t twips) const;
    int32_t RulerTwips(int32_t pixels) const;
    // Where the horizontal ruler's marker positions count from: the text area's left
    // plus the caret column's left edge.
    int32_t MarkerOrigin() const;
    // Twips from the page's top to where the vertical scale counts from: the top margin,
    // or the edited header's or footer's edge of the text.
    int32_t VerticalScaleTop() const;

    // --- The mouse ----------------------------------------------------------------------
    TRulerHit HitTest(TPixelPoint point) const;
    void MouseMove(const TMouseInput& input);
    void LeftButtonDown(const TMouseInput& input);
    void LeftButtonUp(const TMouseInput& input);
    void LeftButtonDoubleClick(const TMouseInput& input);
    // The pop-up menu follows in the widget.
    void RightButtonDown();
    // Ends a drag without commit (the document's values come back) and any preview.
    void CancelMode();
    // The tooltip at the point; empty for none. reshowMs: when to ask again.
    std::u16string HintText(TPixelPoint point, int32_t& reshowMs) const;
    // The pointer moved over the ruler without a button: the add-tab preview follows it.
    void TrackAddTabPreview(const TMouseInput& input);
    void MouseEnter();
    void MouseLeave();
    // Shows the value hint and the guide line for the marker at ruler coordinate c.
    void ShowDragHint(int32_t coordinate);
    // Takes the value hint away when it shows.
    void HideDragHint();
    void EraseGuideLines();
    bool IsDragging() const { return ModeInfo.Mode != rmNone; }

    // --- What the ruler shows and where -------------------------------------------------
    bool Painted { false };
    // Left x, top y, right x, bottom y of the caret page's band, ruler pixels.
    TPixelRect PageBand;
    TPixelRect LeftMarginArea;
    TPixelRect RightMarginArea;
    TPixelRect TextArea;
    TPixelRect OverTextArea;
    // A dragged tab stop that leaves it is removed.
    TPixelRect TabDragArea;
    int32_t ScaleStep { 0 };
    int32_t ScaleStepPx { 0 };
    int32_t Subdivisions { 0 };
    int32_t SubdivisionPx { 0 };
    // 0-63 the cell-border markers (RulerNoValue in all four fields without a border);
    // 64 and 65 the vertical ruler's top and bottom margin areas.
    static constexpr int32_t TopMarginRect = 64;
    static constexpr int32_t BottomMarginRect = 65;
    std::array<TPixelRect, 66> MarkerRects {};
    TRulerState State;
    // Bit 0: a drag's commit is under way: no reset or update from the document meanwhile.
    static constexpr uint8_t CommitRunning = 0x01;
    uint8_t Flags { 0 };
    const bool Vertical;
    TRulerModeInfo ModeInfo;
    bool MouseInside { false };
    bool AddTabPreview { false };
    int32_t AddTabPreviewPos { 0 };

private:
    // The snapshot fields the document gives (RulerUpdate.cpp).
    void FillFromDocument(TRulerState& state) const;
    // The rectangles and the scale of State (RulerLayout.cpp).
    void LayOut();
    void LayOutHorizontal();
    void LayOutVertical();
    void ChooseScale();
    // A footer, not a header, is being edited on the caret's page.
    bool EditingFooter() const;
    // The whole ruler into the context (RulerPainting.cpp).
    void Draw(TDeviceContext& dc);

    TDocFormCore& m_window;
    TRulerHost& m_host;

    // --- Dragging the markers (RulerHitTest.cpp, RulerDrag.cpp, RulerCommit.cpp) -------
    bool IsPageView() const;
    // 0 none, 1 a header, 2 a footer is edited.
    uint8_t EditedHeaderFooterKind() const;
    // The format whose first-line and left (or right) indent markers show.
    const TParFormat& LeftIndentFormat() const;
    const TParFormat& RightIndentFormat() const;
    // Ruler x of a twip position measured from the caret column's (and cell's) origin,
    // and of the right indent marker.
    int32_t MarkerX(int32_t twips) const;
    int32_t RightMarkerX(int32_t rightIndent) const;
    // Twips from the column's (and cell's) origin to ruler x.
    int32_t ColumnPosition(int32_t x) const;
    int32_t ColumnWidthTwips() const;
    // A dragged value snapped to the grid, the candidate preferred; Alt held: as it is.
    static int32_t Snap(int32_t value, int32_t candidate, uint8_t keys);

    void HitHorizontal(TPixelPoint point, TRulerHit& hit) const;
    void HitVertical(TPixelPoint point, TRulerHit& hit) const;
    bool HitColumnGaps(TPixelPoint point, TRulerHit& hit) const;
    bool HitIndentMarkers(TPixelPoint point, TRulerHit& hit) const;
    bool HitTabStops(TPixelPoint point, TRulerHit& hit) const;

    // Button down on the text area: a stop of the selector's alignment at the point.
    void AddTabStopAt(int32_t x);
    void StartMarginDrag(TRulerHitCode code);
    void StartIndentDrag(TRulerIndentKind kind);
    void StartTabDrag(int32_t tab);
    void StartColumnDrag(TRulerHitCode code, int32_t column);
    void BeginDrag(TRulerMode mode);
    // The page parameter the margin marker of the kind edits, an edited header or footer
    // taken into account, and its value in State.
    TPageParams::Slot MarginSlot(TRulerMarginKind kind) const;
    int32_t& MarginValue(TRulerMarginKind kind);
    int32_t MarginValue(TRulerMarginKind kind) const;
    // The pixels from the marker's page edge that it is drawn at.
    int32_t MarginMarkerPixels(TRulerMarginKind kind) const;
    // Ruler coordinate of the margin marker of the kind as State shows it.
    int32_t MarginMarkerCoordinate(TRulerMarginKind kind) const;
    void DragMargin(TPixelPoint point, uint8_t keys);
    void DragIndent(int32_t x, uint8_t keys);
    void DragTab(TPixelPoint point, uint8_t keys);
    void DragColumnEdge(int32_t x, uint8_t keys);
    void DragColumnGap(int32_t x, uint8_t keys);
    // The common spacing of equal-width columns whose dragged edge lies nearest to t.
    void FitEqualColumnSpacing(int32_t t);

    void CommitMargin();
    void CommitIndent();
    void CommitTab();
    void CommitColumns();
    // Gives the paragraphs a shared table of the stops, with the stop sound.
    void ApplyTabStops(const std::vector<TRulerTabStop>& stops);
    // Ends the window's mouse mode with the commit flag up, so that State keeps the
    // dragged values until the operation's own refresh.
    void EndDragForCommit();
    std::u16string DragHintText() const;
    void ClearAddTabPreview();
    // The corner's click: the next alignment for every ruler.
    void CycleTabSelector();
};

// The drawing sizes of the rulers, in screen pixels (ScaleRulerMetrics).
struct TRulerMetrics
{
    struct TTabGlyph
    {
        int32_t Width;
        int32_t Height;
        int32_t HotSpot;
    };
    // Left, centre, right, decimal, bar.
    std::array<TTabGlyph, 5> TabGlyphs { { { 6, 6, 0 }, { 8, 6, 3 }, { 6, 6, 4 }, { 8, 6, 3 },
                                           { 2, 6, 0 } } };
    int32_t LongTick { 5 };
    int32_t ShortTick { 2 };
    int32_t DefaultTabMarkWidth { 1 };
    int32_t DefaultTabMarkHeight { 3 };
    // Default tab marks show only when the interval is at least this wide.
    int32_t DefaultTabMinPixels { 10 };
    int32_t BandOffset { 5 };
    int32_t BandHeight { 13 };         // horizontal ruler
    int32_t VerticalBandWidth { 14 };  // vertical ruler
    int32_t MarginBorderStrip { 3 };
    int32_t ColumnEdgeStrip { 2 };
    int32_t ColumnGapGrip { 7 };
    int32_t IndentMarkerWidth { 9 };
    int32_t IndentTriangleHeight { 8 };
    int32_t FirstLineMarkerTop { 2 };
    int32_t LeftIndentBoxHeight { 6 };
    // The narrowest mark: one pixel at 96 dots per inch.
    int32_t OnePixel { 1 };
};

const TRulerMetrics& RulerMetrics();
// Twips that the vertical ruler's page and scale stop short of the page's bottom while
// white space between pages is hidden.
inline constexpr int32_t HiddenWhiteSpaceShortening = 200;
// The corner square of the horizontal ruler that holds the tab selector, interface-scaled.
int32_t RulerCornerSize();

// How a measurement unit is marked on the rulers (and the grid that drags snap to:
// half a subdivision of the base step).
struct TRulerUnitScale
{
    // Between numbers, hundredths of the unit.
    int32_t BaseStep;
    // Numbers closer than this are spread to a doubled step.
    int32_t MinNumberPixels;
    int32_t Subdivisions;
    // Ticks closer than this are thinned out.
    int32_t MinTickPixels;
};
// Of the measurement unit (TMeasurementUnit); any other value counts as millimetres.
const TRulerUnitScale& RulerUnitScale(uint8_t unit);
// Scales the metrics to the screen once, at start-up.
void ScaleRulerMetrics(int32_t screenPixelsPerInch);

// The alignment that tab stops added by clicking get; one for all rulers.
TTabSelectorAlignment& TabSelector();
// Repaints the horizontal ruler of every open document and plays the selector's sound.
void RepaintAllRulers();
