#pragma once

#include "foundation/DateTime.h"
#include "model/AutoList.h"
#include "model/CharFormatCache.h"
#include "model/CompoundFragment.h"
#include "model/DocFlags.h"
#include "model/DocProps.h"
#include "model/Formats.h"
#include "model/IdTable.h"
#include "model/NormalizerItem.h"
#include "model/Notes.h"
#include "model/PanelViewState.h"
#include "model/Par.h"
#include "model/RevealedFormatting.h"
#include "model/SearchState.h"
#include "model/Section.h"
#include "model/SectionChains.h"
#include "model/SectionSettings.h"
#include "model/TableInsertionRequest.h"
#include "model/TextPosition.h"
#include "model/UndoNames.h"
#include "model/ZoomAnchor.h"
#include "platform/DocumentLock.h"
#include "platform/Files.h"
#include "platform/Region.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TAutoList;
class TAutocorrectLangOptions;
struct TAutocorrectCall;
class TDeviceContext;
class TDocFormServices;
class TDocObject;
class TDocPicture;
struct TDocStatistics;
enum class TCleanChars;
enum class TStatisticsMode : uint8_t;
enum class TStatisticsProgress : uint8_t;
class TDocObjFormatParams;
class TMemory;
class TSubOperation;
class TField;
class TPostActions;
class TOperation;
class TDuvaveZidu;
struct TPasteData;
struct TFormatStyleListInfo;
struct TScopeListEntry;
struct TDocOpeningOptions;
struct TDocSavingOptions;
struct THtmlPageInputs;
struct TGenerateTOC_Options;
struct TLayoutState;
// A set of field type codes (0..95).
using TFieldTypeSet = std::bitset<96>;
// A bookmark's name (8-bit) with its field.
struct TBookmarkName
{
    std::string Name;
    TField* Field { nullptr };
};
// An index-entry field with the page index of its start.
struct TIndexEntryPage
{
    TField* Entry { nullptr };
    int32_t Page { 0 };
    bool operator==(const TIndexEntryPage&) const = default;
};
// The argument record of the tabs operation.
struct TTabsRequest
{
    int32_t DefaultTabInterval { 0 };
    int32_t TabTableIndex { static_cast<int32_t>(0x80000000) }; // 0x80000000: no tab table
};
// The field types whose results headers and footers keep in their undo snapshots.
TFieldTypeSet AutoUpdatedFieldTypes();
// Whether a style-sheet change brings a new style list.
bool CarriesNewStyleList(const TFormatStyleListInfo& info);
class TPage;
class TStyleList;
class TTableCache;
struct TTableInfo;
struct TTableRow;
class TTableBox;
struct TRowMeasure;
struct TCellMergeCheck;
struct TRowFormatRequest;
struct TNewTableRow;
struct THyphenationOptions;

// The amount of text the user means to add to the document; the status bar counts
// towards it.
struct TWritingTarget
{
    enum TKind : uint8_t
    {
        wtCharsWithoutSpaces = 0,
        wtCharsWithSpaces = 1,
        wtWords = 2,
    };
    static constexpr int32_t Reached = INT32_MAX;
    uint8_t Kind { wtWords };
    int32_t Amount { 0 };     // to add; 0 (or Reached) means no target
    int32_t StartCount { 0 }; // the count the amount is measured from
    int32_t Progress { 0 };   // Reached once the amount was added
    bool IsSet() const { return Amount > 0 && Amount != Reached; }
    // The number a target of the kind counts among the counts.
    static int32_t CountOfKind(const TTextCounts& counts, uint8_t kind);
};

// What zoom fitting needs to know of the document's window.
struct TZoomView
{
    int32_t Width { 0 }; // the document view rectangle, pixels
    int32_t Height { 0 };
    // Kept free beside the text in the wrapped draft view: the ruler marker size plus
    // 48, in interface pixels.
    int32_t DraftMargin { 0 };
};

enum class TDocVisibility
{
    WithWindow,
    Hidden, // templates, the default-table file, clipboard conversion: no window
};

// One open document. The class is large by design; its members are grouped by the
// part of the program that owns them, and each part implements its own methods in
// its own source file (Doc.cpp: creation, flags and names; DocSections.cpp: sections).
class TDoc
{
public:
    explicit TDoc(TDocVisibility visibility = TDocVisibility::Hidden);
    TDoc(const TDoc&) = delete;
    TDoc& operator=(const TDoc&) = delete;
    ~TDoc();

    // Turns a freshly created document into a new empty one.
    void InitNew();

    // --- State flags -----------------------------------------------------------
    bool Flag(TDocFlag flag) const { return Flags[static_cast<size_t>(flag)] != 0; }
    void SetFlag(TDocFlag flag, bool on) { Flags[static_cast<size_t>(flag)] = on ? 1 : 0; }
    // Set or clear the flag, remembering its value for the matching PopFlag.
    void PushFlagOn(TDocFlag flag);
    void PushFlagOff(TDocFlag flag);
    void PopFlag();
    void PopFlags(int count);
    // How many pushed flags wait for their pop; PopFlags(FlagDepth() - depth) takes the
    // stack back to an earlier depth.
    int32_t FlagDepth() const { return static_cast<int32_t>(m_flagStack.size()); }

    std::array<uint8_t, DocFlagCount> Flags {};

    // --- Change state and identity ---------------------------------------------
    // Asks the main window for a refresh when the state changes.
    void SetModified(bool modified);

    uint8_t Modified { 0 };
    int32_t SerialNumber { 0 };  // program-wide counter of created documents
    int32_t ChangeCounter { 1 }; // raised by every change that affects layout (MarkChanged)

    // --- Paragraphs and stories --------------------------------------------------
    int32_t ParCount() const { return static_cast<int32_t>(Paragraphs.size()); }
    TPar* Par(int32_t index) const { return Paragraphs[static_cast<size_t>(index)]; }

    // The story that holds a paragraph; an index past the end counts as story 3.
    int32_t StoryOfParagraph(int32_t paragraph) const;
    int32_t StoryFirst(int32_t story) const;
    // An empty story yields StoryFirst - 1.
    int32_t StoryLast(int32_t story) const;

    // The four stories one after another; owned, from the paragraph pool.
    std::vector<TPar*> Paragraphs;
    // Paragraph count of each story; their sum is the length of Paragraphs.
    std::array<int32_t, StoryCount> StoryCounts { 0, 0, 0, 0 };

    // --- File and properties -----------------------------------------------------
    // A file name for a new document: "Doc" + two digits in the documents folder,
    // one that no open document has.
    std::string DefaultName() const;
    // A file name proposed from the first sentence of the main text (its end marks cut,
    // characters a file name may not hold made blanks, at most 100 characters, with the
    // default name's extension), or the default name when the text offers none. With
    // controls-only, just the cleaned text, for a title.
    std::string NameFromFirstLine(const std::string& defaultName, TCleanChars which);
    // Whether the document's file lies in the templates folder.
    bool IsTemplate() const;

    std::string FileName;
    uint8_t FormatCode { 0 }; // TDocumentFormatCode
    std::u16string Author;
    std::u16string LastAuthor;
    TDateTime CreationTime { 0 };
    TDateTime ModificationTime { 0 };
    TWritingTarget WritingTarget;
    // The language that typed and pasted text takes whatever the keyboard says (a language
    // id, "deflangcoding"), 0 for none; the document's own language is DefaultCharFormat's.
    int32_t ChosenDefaultLanguage { 0 };
    // The table-selection kind of the selection this document was copied from (0 plain
    // cells, 1 whole columns, 2 whole rows, 3 the whole table); 255 none.
    int32_t TableSelectionType { 255 };

    // Whether saving the range (nullptr: the whole document) in the format must not go
    // ahead: the format is never written, or the user would rather choose another one
    // than lose formatting (io/FormatLoss.cpp).
    bool ConfirmFormatLoss(const TTextRange* range, int32_t format);

    // --- View --------------------------------------------------------------------
    uint8_t ViewMode { 0 }; // 0 print layout, 1 draft, 2 draft wrapped to the window
    // The draft views show the text as one continuous page.
    bool IsDraftView() const { return ViewMode != 0; }
    int32_t DraftPageHeight { 126720 }; // virtual page of the draft views, twips
    // The Spotlight dims the text outside its focus range; never in print preview.
    bool IsSpotlightOn() const { return SpotlightOn != 0 && PrintPreview == 0; }

    // --- Device scaling (layout/DeviceScaling.cpp) ---------------------------------
    // Twips, layout pixels (the base resolution at 100 %), layout units (eighths of a
    // layout pixel) and device pixels at the zoom convert only through these.
    int32_t TwipsToPixelsVert(int32_t twips) const;
    int32_t TwipsToPixelsHorz(int32_t twips) const;
    int32_t TwipsToLayoutPixels(int32_t twips) const;
    // The same for a length scaled by percent.
    int32_t ScaledTwipsToPixelsVert(int32_t twips, int32_t percent) const;
    int32_t ScaledTwipsToPixelsHorz(int32_t twips, int32_t percent) const;
    int32_t ScaledTwipsToLayoutPixels(int32_t twips, int32_t percent) const;
    int32_t LayoutPixelsToTwips(int32_t pixels) const;
    int32_t PixelsToTwipsHorz(int32_t pixels) const;
    int32_t PixelsToTwipsVert(int32_t pixels) const;
    // A size in 96-dpi interface pixels.
    int32_t ScreenPixelsToTwips(int32_t pixels) const;
    int32_t ZoomScale(int32_t value) const;
    int32_t ZoomScaleHorz(int32_t value) const;
    // Font heights of a size in half points, negative as font requests take them.
    int32_t FontHeightPixels(int32_t halfPoints) const;
    int32_t FontHeightZoomedPixels(int32_t halfPoints) const;

    int32_t VertZoom { 100 };      // the zoom the user sees, 10..500 in a window
    int32_t HorzZoom { 100 };      // equal to VertZoom but when printing
    int32_t VertResolution { 96 }; // device pixels per inch at the zoom
    int32_t HorzResolution { 96 };
    int32_t BaseResolution { 96 }; // the layout resolution: the screen's pixels per inch
    uint8_t ZoomMode { 0 }; // 0 percent, 1 page width, 2 text width, 3 whole pages, 4 two pages

    // --- Zoom (layout/Zoom.cpp) ------------------------------------------------------
    // The zoom the zoom mode asks for, 10..500; without a window the current one.
    int32_t FitZoom();
    // The fitting itself, for a document view of the given size.
    int32_t FitZoomToView(const TZoomView& view);
    // Sets the zoom (fitted to the zoom mode in a window) and the device resolutions,
    // then arranges the view again, keeping the anchor's point in place or else the
    // part of the document the view showed.
    void ZoomTo(int32_t percent, const TZoomAnchor* anchor = nullptr);
    void SetZoom(int32_t percent) { ZoomTo(percent); }
    void SetZoomMode(uint8_t mode);
    // Recomputes the pixel slots of every section's page parameters and the pixel
    // extents of the page maxima; needed after every change of zoom or device.
    void UpdateSectionPixels();
    void UpdatePageMaxima();
    // The page maxima with the section bounds brought up to date.
    TPageMaxima GetDocRect();
    void ResetPagination();

    TPageMaxima PageMaxima;

    // --- Pages and pagination (layout/Pagination*.cpp, layout/Locate.cpp) -----------
    // Drops the pages from index from on and builds pages while there are no more than
    // limit, stopping when the text is all placed.
    void Paginate(int32_t from, int32_t limit);
    void PaginateAll();
    // One slice of background pagination; returns whether pagination is complete.
    bool PaginateInBackground();
    void ClearPages();
    int32_t PageCount() const { return static_cast<int32_t>(Pages.size()); }
    bool PaginationComplete();
    // The draft views' text area: left offset and text width, twips.
    void GetDraftTextArea(int32_t& left, int32_t& width);
    // Fills the page and line of the position, paginating as far as needed. The
    // position's line is the hint for a position at a wrapped line's start.
    void LocatePosition(TTextPosition& position);
    void EnsureParagraphLaidOut(int32_t paragraph);
    // Local re-layout after an edit of the paragraph: the pages stay when its lines
    // keep their heights; otherwise the re-layout mark says where to re-paginate.
    void RelayoutParagraph(int32_t paragraph);
    // Lowers the re-layout mark to the paragraph (NoParagraph: from the start).
    void MarkChanged(int32_t paragraph);
    // Re-paginates from the page of the re-layout mark and clears the mark.
    void RepaginateFromMark();
    // The page that holds the paragraph's first placed line, or -1.
    int32_t PageOfParagraph(int32_t paragraph) const;
    // Lowest and highest page index of the given section's text (all when nullptr).
    void UpdateSectionPageRanges(TSection* section);

    std::vector<TPage*> Pages;              // owned; released to the page pool
    TTableBox* CurrentTableBox { nullptr }; // the table box under the mouse
    TField* EditedHeaderFooter { nullptr }; // the header or footer being edited
    int32_t DraftLeftOffset { 0 };          // twips, valid while dfDraftAreaValid is set
    int32_t DraftTextWidth { 0 };
    int32_t PaginatedPageCount { 0 };

    // --- Formats and hyphenation ---------------------------------------------------
    TCharFormat DefaultCharFormat;
    uint8_t AutoHyphenate { 0 };
    uint8_t HyphenateCaps { 1 };
    int32_t HyphenationZone { 360 };
    int32_t ConsecutiveHyphenLimit { 0 }; // 0 = none
    int32_t DefaultTabStop { 720 };
    std::unique_ptr<TStyleList> Styles; // what the formats' style attributes index
    // The formatting index: character attributes, paragraph attributes, special characters.
    std::array<TRevealedFormatting, 3> FormatIndex;

    // --- Fields, objects and lists by id ------------------------------------------
    // Content-stream tags and paragraph formats name them by id; an id that names
    // nothing gives nullptr. The document owns them here.
    TField* FieldById(int32_t id) const { return FieldTable.Find(id); }
    TDocObject* ObjectById(int32_t id) const { return ObjectTable.Find(id); }
    TAutoList* ListById(int32_t id) const { return ListTable.Find(id); }

    TIdTable<TField> FieldTable;
    TIdTable<TDocObject> ObjectTable;
    TIdTable<TAutoList> ListTable;

    // --- Tables (editing/TableQueries.cpp) --------------------------------------------
    // Row-end tags (kind 27) name their row records by id.
    TTableRow* TableRowById(int32_t id) const { return TableRowTable.Find(id); }
    // The table, cell and row that hold a paragraph, as paragraph ranges (first
    // paragraph, 0 .. last paragraph, its length). Each returns false, leaving the range
    // as it was, for a paragraph outside tables.
    bool GetTableRange(int32_t paragraph, TTextRange& range);
    bool GetCellRange(int32_t paragraph, TTextRange& range);
    bool GetRowRange(int32_t paragraph, TTextRange& range);
    // The record of the row that holds the paragraph; nullptr outside tables. A row
    // whose record is missing or damaged gets a stand-in (see TTableCache).
    TTableRow* GetTableRow(int32_t paragraph);
    // The table's range, and rows filled with its row records in order (empty outside
    // tables).
    TTextRange GetTableRowsOf(int32_t paragraph, std::vector<TTableRow*>& rows);
    // The table as rows of cells, for layout; nullptr outside tables.
    std::shared_ptr<const TTableInfo> GetTableInfo(int32_t paragraph);
    // The index of the paragraph's cell in its row (a row end counts past the last
    // cell); -1 outside tables.
    int32_t GetCellIndex(int32_t paragraph);
    // The twips edges of the paragraph's cell; both 0x3FFFFFFF past the last cell.
    // Returns false outside tables.
    bool GetCellBounds(int32_t paragraph, int32_t& left, int32_t& right);
    // Whether the paragraph is a row end: one position, the end-of-row mark.
    bool IsRowMarkPar(int32_t paragraph) const;
    // Whether the paragraph's cell is covered by a vertically merged cell above.
    bool IsCellMergedAway(int32_t paragraph);
    // The first paragraph of the cell that covers the paragraph's merged cell; the
    // paragraph itself when its cell is not merged away.
    int32_t GetMergeOrigin(int32_t paragraph);
    // Forgets the tables found so far; a change of the paragraph list does it too.
    void ClearTableCache();
    bool TableCacheHoldsTables() const;
    // The range of the n-th cell counted from the paragraph's own (0), a row end
    // counting as a cell; false when the table ends before it.
    bool GetNthCellRange(int32_t paragraph, int32_t n, TTextRange& range);
    // GetTableRowsOf for the start of the first selected range, or the caret.
    TTextRange GetCurrentTableRows(std::vector<TTableRow*>& rows);
    // The distinct column boundaries (twips) of the table, ascending, from the rows
    // given or the table's own. merge: boundaries less than 4 twips apart become the one
    // more rows share.
    std::vector<int32_t> GetColumnPositions(int32_t paragraph, const std::vector<TTableRow*>* rows,
                                            bool merge);

    // --- Table row formatting and fix-up (editing/TableFixUp.cpp,
    //     editing/TableRowFormatting.cpp) ---------------------------------------------
    // Brings the table holding the paragraph back to a consistent state after a change;
    // true when it deleted rows. Does nothing while dfDeleting suspends it.
    bool FixUpTable(int32_t paragraph);
    // Gives rows of one table new contents, snapped to the table's columns, as one
    // recorded change (nothing when no row changes); with an alignment the cells'
    // paragraphs take it; dfFixUpAfterFormatRows repairs the table afterwards.
    void FormatRows(TRowFormatRequest& request);
    // Records new contents for one row (a request of that row alone, no alignment).
    void SetRowFormat(TTableRow& row, int32_t firstParagraph, const TTableRow& contents);
    // The rows of the selection, or every row of the caret's table, take one height: the
    // average of their laid-out heights, or their tallest content when that is more.
    void DistributeRows();
    // The cells of the selected block, or of every row, share their row's width equally;
    // the table is repaired afterwards.
    void DistributeColumns();
    // What the pages show of the rows of the table that box is a part of, one entry per
    // row (editing/TableRowFormatting.h).
    std::vector<TRowMeasure> MeasureTableRows(const TTableBox& box,
                                              const std::vector<TTableRow*>& rows);

    // --- Table selections (editing/TableSelection.cpp) -----------------------------------
    // One range per cell of rows firstRow..lastRow (indexes within the table; firstRow
    // NotSet: all rows) that lies in the column left..right (twips), allowing for
    // boundaries a few twips off. A column of 0x3FFFFFFF takes the row ends.
    TPooledFragment SelectColumn(const TTextRange& tableRange, int32_t firstRow, int32_t left,
                                 int32_t right, int32_t lastRow);
    // A copy of the set with the end-of-row marks cut out: a range that crosses rows is
    // split at them. A set of row marks only comes back caret-only.
    TPooledFragment SplitAtRowMarks(const TCompoundFragment& set);
    // Turns the table ranges of the set (already split at row marks) into one range per
    // whole cell they touch; ranges that start in one cell become that one cell.
    void MergeCellFragments(TCompoundFragment& set);
    // What the selection takes of its table: 0 cells (or a caret without a table
    // selection), 1 columns, 2 rows, 3 the whole table; 0 outside one table.
    uint8_t GetTableSelectionKind();
    // The first paragraphs of the selected cells, ascending, each once; the caret's cell
    // without a selection.
    std::vector<int32_t> GetSelectedCells();
    // The selected block of whole cells, one range per row (with the cells that merged
    // cells of the block cover), and the table's range in tableRange; a caret-only set
    // when the selection is no such block.
    TPooledFragment GetSelectedCellBlock(TTextRange& tableRange);

    TIdTable<TTableRow> TableRowTable;
    std::unique_ptr<TTableCache> TableCache;

    // --- Line layout (layout/MeasuringState.cpp, layout/ParagraphLayout.cpp) ---------
    // The measuring state and the reused buffers that this document's layout and line
    // painting work with (layout/LayoutState.h).
    TLayoutState& LayoutState() { return *m_layoutState; }
    // The buffer that normalising this document's paragraph streams reuses, so that it
    // allocates nothing once grown (model/ParagraphStream.cpp).
    std::vector<TNormalizerItem> NormalizerItems;
    // Selects the font of a format into the measuring context; flags are TRunFontFlag
    // values. The measuring state then holds the font, its run ascent and descent and
    // its kerning pairs.
    void SelectRunFont(const TCharFormat& format, int32_t flags);
    // Drops the lines of every paragraph, the last first: each is laid out again when
    // next needed.
    void InvalidateAllLayouts();
    // The same at teardown, each paragraph shielded from a failure in another.
    void FreeLineLayouts();
    // Writes the paragraph index of every paragraph from max(from, the first footnote
    // paragraph) on, and of its label; box layout writes the main text's.
    void RenumberParagraphs(int32_t from);

    // The character formats that lines start with.
    TCharFormatCache CharFormatCache;

    // --- View arrangement and painting (layout/ViewArrangement.cpp, VisiblePages.cpp,
    //     ViewPaint.cpp, SelectionTint.cpp, Spotlight.cpp) -------------------------------
    // Places the page frames in the view and sets the document's extent and the
    // window's scroll bars. Nothing for a hidden document.
    void ArrangePages();
    // Keeps a scroll origin inside the extent; nothing while dfUnclampedScroll is set.
    void ClampScrollPos(TPixelPoint& point) const;
    // Scroll the window's content: by moving the pixels when most of the view stays
    // in sight, else by painting everything again.
    void ScrollToY(int32_t y);
    void ScrollToX(int32_t x);
    // Paints the update region (the whole view when there is none) and forgets it.
    // dc is the window's paint context, a printer's or a preview image's (dfDirectOutput:
    // drawn straight onto it), or nullptr to paint the window now. With a fragment,
    // only the lines of its ranges are painted again and copied to the window.
    void Paint(TDeviceContext* dc, const TCompoundFragment* fragment);
    // Paints the whole view now and refreshes the rulers.
    void Repaint();
    // Drops every line layout and page, lays the text out again around the caret and
    // repaints.
    void ReformatAll();
    // Collects a selection rectangle (view pixels) of the paint in progress.
    void AddSelectionRect(const TPixelRect& rect);
    // Brings the document's window to the front of the document windows.
    void ActivateWindow();
    // Modified, new and never saved, or a template: saving has something to do.
    bool NeedsSaving() const;

    // The pages on the rows in view. The last may lie beyond the laid-out pages while
    // pagination is incomplete.
    int32_t FirstVisiblePage() const;
    int32_t LastVisiblePage() const;
    // The visible page that the view shows best.
    int32_t MostVisiblePage() const;
    // Document pixels; a page not laid out yet has the placeholder that arranging the
    // pages gave it.
    TPixelRect GetPageRect(int32_t page) const;

    TDocFormServices* DocForm { nullptr }; // the window; nullptr while there is none
    TPixelRect ViewRect;                   // where the window shows the document
    TPixelPoint ScrollOrigin;              // the view's top-left corner in document pixels
    // Window area still to be painted; none when nothing waits.
    std::optional<TRegion> UpdateRegion;
    // The selection and locked-fragment rectangles of one paint; the rectangles
    // repainted by a fragment paint.
    TRegion SelectionRegion;
    TRegion LockedFragmentRegion;
    TRegion FragmentRegion;
    TTextRange FocusRange; // the Spotlight's range at the last paint
    uint8_t PrintPreview { 0 };
    uint8_t SpotlightOn { 0 };
    int32_t PagesPerRow { 1 };
    int32_t DocWidth { 0 }; // the scrollable extent, pixels
    int32_t DocHeight { 0 };
    std::vector<int32_t> RowTops; // document pixels, one per row of pages
    // Where pages not laid out yet will stand, from page FirstVirtualPage on.
    std::vector<TPixelRect> VirtualPageRects;
    int32_t FirstVirtualPage { 0 };

    // --- View state (model/ViewState.cpp, PrintPreview.cpp, TemporaryView.cpp) ------
    // Sets the scroll origin, kept inside the extent, and moves the view there. The
    // scroll bars are shown the origin even when it stays; a side-by-side partner
    // follows.
    void SetScrollPos(TPixelPoint point);
    void SetScrollY(int32_t y) { SetScrollPos({ ScrollOrigin.X, y }); }
    // Stores the zoom percent and mode and nothing else.
    void SetZoomState(int32_t percent, uint8_t mode);
    // Keeps the zoom for the return from print preview and takes the preview's own.
    void ApplyPresetZoom();
    void RestoreSavedZoom();
    // Another view mode, also for new windows; the text is laid out again.
    void SwitchViewMode(uint8_t mode);
    // Leaving print preview gives back the zoom, view mode and scroll origin of before.
    void SetPrintPreview(bool on);
    // Brackets an operation that needs another view mode; the window sees nothing of
    // it. Pairs may nest.
    void BeginTemporaryView(uint8_t mode);
    void EndTemporaryView();
    // The text the Spotlight keeps bright: the selection, else the caret's line or
    // paragraph.
    TTextRange GetFocusRange();
    // Has the next paint draw the Spotlight area again (and centre it).
    void InvalidateSpotlight();
    // The window tracks the mouse for a drag, or a ruler is dragged; the narrow test
    // leaves some tracking modes out.
    bool IsWindowTracking() const;
    bool IsWindowTrackingNarrow() const;
    // From the main window's idle time (now: TickCount): a Spotlight scroll that has
    // waited long enough is made by a repaint that centres the Spotlight.
    void CheckSpotlightScroll(int64_t now);

    // What leaving print preview restores.
    uint8_t PreviewSavedViewMode { 0 };
    TPixelPoint PreviewSavedScrollOrigin;
    int32_t PreviewSavedZoom { 100 };
    uint8_t PreviewSavedZoomMode { 0 };
    struct TTemporaryViewSave
    {
        uint8_t ViewMode { 0 };
        TPixelPoint ScrollOrigin;
    };
    // One per temporary view in force, the innermost last; dfTemporaryView while any is.
    std::vector<TTemporaryViewSave> TemporaryViewSaves;
    // When a Spotlight scroll was last asked for (TickCount).
    int64_t SpotlightTick { 0 };
    // Added to this document's y when its side-by-side partner follows its scrolling.
    int32_t SideBySideOffset { 0 };

    // --- Line painting services (layout/LinePainter*.cpp and the owners named there)
    // Raised whenever fields come, go or move: a line that found no field to shade at
    // the current generation is not searched again when it is painted.
    int32_t FieldGeneration { 1 };

    // --- Box painting services (layout/BoxPainter*.cpp and the owners named there)
    // Table-resize feedback that the document window's mouse handlers keep for page
    // painting (the table box under the mouse is CurrentTableBox).
    enum : uint8_t
    {
        tdNone = 0,
        tdColumnBorder = 1,
        tdRowBorder = 2,
    };
    uint8_t TableDragKind { tdNone };
    TPixelRect TableDragGuide; // document pixels

    // --- Headers and footers (model/HeaderFooters.cpp) -----------------------------
    // Whether the paragraph lies in the story that is not being edited: a header or
    // footer while none is edited, any other text while one is. Never when drawing for
    // a printer or a preview image, nor in print preview.
    bool IsOutsideEditedStory(int32_t paragraph) const;
    // The range of the header or footer being edited; an empty range when none is.
    TTextRange GetHeaderFooterRange() const;

    int32_t EditedPage { -1 }; // the page whose header or footer is edited

    // --- Fields (model/FieldList.cpp, model/FieldQueries.cpp) -----------------------
    // Every field of the document in the order of its start marker (paragraph by
    // paragraph, stream order within one). The fields are owned by FieldTable.
    std::vector<TField*> FieldList;
    // Paragraphs whose markers UpdateFieldList re-reads: FieldListAllParagraphs for all
    // (a full refresh, which also renews nesting and the derived lists); a last of
    // INT32_MAX reaches the last paragraph. A partial refresh only renews ranges.
    static constexpr int32_t FieldListAllParagraphs = static_cast<int32_t>(0x80000000);
    int32_t FieldListDirtyFirst { FieldListAllParagraphs };
    int32_t FieldListDirtyLast { INT32_MAX };
    // A field whose both markers were just put into, or taken out of, the stream; the
    // list is brought back into marker order by the next UpdateFieldList.
    void AddToFieldList(TField* field);
    void RemoveFromFieldList(TField* field);
    // Has the next refresh read the paragraphs' markers again; a full refresh already
    // asked for stays full.
    void MarkFieldListParagraphs(int32_t first, int32_t last);
    // Renews the fields' ranges from their markers while dfFieldListDirty is set.
    void UpdateFieldList();
    // Refreshes the list, then gives the field's range.
    TTextRange GetFieldRange(TField* field);
    // The fields whose ranges overlap the range or come near it, with the fields
    // that enclose them; callers test the exact overlap.
    void GetFieldsInRange(const TTextRange& range, std::vector<TField*>& list);
    // The names of the bookmarks that are not hidden, in field-list order, and sorted
    // without regard to case.
    std::vector<TBookmarkName> BookmarkNames;
    std::vector<TBookmarkName> SortedBookmarkNames;
    // The bookmark of the name (case ignored), or nullptr.
    TField* FindBookmark(const std::u16string& name);
    // The locked fragments in field-list order and their ranges; the normalised copy
    // of the ranges is the selection slot LockedFragments.
    std::vector<TField*> LockedFields;
    TCompoundFragment LockedRanges;
    // The index entries (XE fields); UpdateIndexEntryList renews them unless
    // dfIndexEntriesValid is set, sorted by text when IndexEntriesByText is set.
    std::vector<TField*> IndexEntries;
    bool IndexEntriesByText { false };
    void UpdateIndexEntryList();
    // Fields touching the selection, renewed by CollectSelectionFields unless
    // dfSelectionFieldsValid is set (a type other than 255 always renews them).
    std::vector<TField*> SelectedHyperlinks;
    std::vector<TField*> SelectedFootnotes;
    std::vector<TField*> SelectedEndnotes;
    std::vector<TField*> SelectedNotes; // footnotes, then endnotes, by reference position
    std::vector<TField*> SelectedTocFields;
    std::vector<TField*> SelectedIndexFields;
    std::vector<TField*> SelectedFieldsOfType;
    void CollectSelectionFields(int32_t typeCode);
    // FindFieldAt at the caret, or at the start of the first selected range when the
    // caret lies outside the selection.
    TField* FieldAtSelection(int32_t kind, int32_t typeCode);
    // A field of one of the types lies wholly in the header and footer story.
    bool HeaderFooterHasFieldTypes(const TFieldTypeSet& types);
    // Lift the markers of fields that an edit at or inside the range would split, and
    // put them back afterwards (model/FieldMarkers.cpp). The counter is above 0 while
    // markers are lifted.
    void SaveFieldMarkersInRange(const TTextPosition& start, const TTextPosition& end,
                                 bool atPoint);
    void RestoreFieldMarkers(const TTextPosition& start, const TTextPosition& end);
    int32_t LiftedFieldMarkers { 0 };
    // A lifted marker: its field, whether it is the end marker, and where it stood.
    struct TSavedFieldMarker
    {
        TField* Field { nullptr };
        bool IsEnd { false };
        int32_t Paragraph { 0 };
        int32_t Position { 0 };
    };
    // One list per open lifting bracket, the innermost last.
    std::vector<std::vector<TSavedFieldMarker>> SavedFieldMarkers;
    // One recorded step for one marker (which: 0 start, 1 end): present = true takes it
    // out, false puts it in after count of the field markers at the position.
    void SetFieldMarker(TField* field, int32_t paragraph, int32_t count, bool present,
                        int32_t which, int32_t position);
    // Puts both markers of a field of FieldTable in as one recorded step: the start in
    // front of the markers at its position, the end behind those at its.
    void AddFieldMarkers(TField* field, int32_t startParagraph, int32_t startPosition,
                         int32_t endParagraph, int32_t endPosition);
    bool HasFields() const;
    // Adds to list, each once, the fields of the kind (255 any) and type code (-1 any)
    // that overlap some range of the set.
    void CollectFieldsInFragment(const TCompoundFragment& set, int32_t kind,
                                 std::vector<TField*>& list, int32_t typeCode);
    // Gives the page-dependent fields of a header or footer container's range the
    // values of the page (model/FieldResults.cpp).
    void UpdateFieldResultsForPage(TField* container, int32_t pageIndex, TTextRange& range);
    // The innermost field around the position of the type code and kind (255: any
    // type; any ordinary kind: a field, a note reference or a note number), with its
    // range when one is asked for; nullptr when none holds it. Types of the excluded
    // set are passed over. The end position counts while dfFieldEndInclusive is set.
    TField* FindFieldAt(const TTextPosition& position, TTextRange* range, int32_t typeCode,
                        int32_t kind, const TFieldTypeSet* excluded = nullptr);
    // Brings the computable fields of the set's ranges, or of the range, up to date.
    void UpdateFields(const TCompoundFragment* set, const TTextRange* range);
    // The counts that statistics fields in headers and footers show, after pagination.
    void UpdateStatisticsFields();

    // --- Field results (model/FieldResults*.cpp) ---------------------------------------
    // Page-dependent results of a header or footer take these while it is updated for
    // a page; nullptr and 0 otherwise (the field's own section and page).
    TSection* FieldContextSection { nullptr };
    int32_t FieldContextPageNumber { 0 };
    // The counts headers and footers show until the deferred recount renews them.
    int32_t StoredPageCount { 1 };
    int32_t StoredWordCount { 1 };
    int32_t StoredCharCount { 1 };
    std::u16string Title;
    std::u16string Subject;
    std::u16string Keywords;
    std::u16string Comments;
    TDateTime PrintTime { 0 };
    int64_t FileSize { 0 };
    // The file as this document last read or wrote it: a save in place first checks that
    // no one else changed it since. Not recorded for a document opened from a copy.
    TFileStamp FileStamp;
    // The claim on the file while the document is open for writing (io/OpenDocument.cpp).
    TDocumentLock FileLock;
    // The password of an encrypted document in its protected form
    // (TEncryptionManager::EncryptString); empty when it has none.
    std::string Password;

    // --- Text units (model/TextUnits*.cpp, model/Sentences.cpp) --------------------------
    // Bits of the flags of GetSpanTextW and the range texts built on it; where several
    // are set, display names win over find escapes, and those over blanks.
    enum : int32_t
    {
        stBlanks = 1,           // breaks, tabs, ends and objects become blanks
        stFindEscapes = 2,      // as the search patterns write them ("^p", "^t")
        stKeepNoBreakSpace = 4, // U+00A0 instead of a blank
        stDisplayNames = 8,     // "<tab character>", "<picture>"
    };
    // The UTF-16 character of a position: a byte in the code page of its font's
    // character set (a symbol font's as 1252), a Unicode character as it is.
    char16_t WideCharAt(int32_t paragraph, int32_t offset);
    // Word-wise caret movement within the caret movement range; from a paragraph's
    // start or end to the neighbouring paragraph (cells hidden by merging are skipped).
    TTextPosition WordLeft(const TTextPosition& position);
    TTextPosition WordRight(const TTextPosition& position);
    // The word around the position (the apostrophe of "don't" belongs to it); with the
    // "TreatURLsAsWords" setting a web address there is the word.
    TTextSpan WordAt(const TTextPosition& position);
    // A web or mail address, a file path, either, or else the word around the position;
    // length 0 when there is none.
    TTextSpan UrlAt(const TTextPosition& position);
    TTextSpan FilePathAt(const TTextPosition& position);
    TTextSpan LinkAt(const TTextPosition& position);
    TTextSpan WordOrLinkAt(const TTextPosition& position);
    // A paragraph's or line's first word that reads as a list number: a letter, a number
    // or a roman numeral followed by ")" or ".".
    bool IsListNumberWord(const TTextSpan& span, std::u16string_view text);
    bool IsSentenceStart(const TTextPosition& position);
    // The sentence around the position, within its paragraph, without the blanks after it.
    TTextRange SentenceAt(const TTextPosition& position);
    // The plain text of a span: ANSI (special characters as blanks, dashes as 0x96 and
    // 0x97), or UTF-16 as the flags ask. With flag 154 a table row reads as its cells
    // separated by tabs.
    std::string GetSpanText(const TTextSpan& span);
    std::u16string GetSpanTextW(const TTextSpan& span, int32_t flags);
    // The text of the range's part in its first paragraph.
    std::string GetRangeHeadText(const TTextRange& range);
    std::u16string GetRangeHeadTextW(const TTextRange& range, int32_t flags);
    std::u16string GetRangeFullTextW(const TTextRange& range, int32_t flags);
    // A paragraph as lists and panels show it: its list label, then its text on one
    // line, upper case where the whole paragraph is in capitals.
    std::u16string GetParagraphTextW(int32_t paragraph);

    // --- Language tools (language/SpellcheckManager.cpp, language/TypingAssist.cpp) ----
    // --- Live spell checking (language/LiveSpelling.cpp) --------------------------------
    // Where the background spell check of the document stands; the status bar shows it.
    enum class TSpellState : uint8_t
    {
        NotStarted = 1,      // never checked: no marks until the first change or request
        Clean = 2,           // checked to the end, nothing to report
        UnsupportedSeen = 3, // checked; some words have no spellchecker for their language
        MisspellingsSeen = 4,
        Checking = 5,        // the background check is on its way through the body
    };
    TSpellState SpellState { TSpellState::NotStarted };
    // How far the background check has come.
    TTextPosition SpellBackgroundPosition;
    // Set by background checking when it marked a misspelling, or met a word in no
    // language or in one without a spellchecker.
    bool SpellMisspellingsFound { false };
    bool SpellUnsupportedFound { false };
    // The word being typed at the caret, which no check judges before it is finished, and
    // the tick when it was last noted.
    bool SpellWordTracked { false };
    TTextSpan TrackedWord;
    int64_t TrackedWordTime { 0 };
    // Set while the tracked word is being found, and while it is being checked.
    bool DeterminingTrackedWord { false };
    bool CheckingTrackedWord { false };
    // The document left state NotStarted: the background step repaints its marks.
    bool SpellRepaintPending { false };
    // Never checked (documents opened by a batch conversion).
    bool NoSpellState { false };
    // A document spell check works on the document.
    bool SpellCheckRunning { false };
    // Restarts the background spell check of the document.
    void InvalidateSpellState();
    // Repaints the visible pages so that the marks are drawn again (not in NotStarted).
    void RepaintSpellMarks();
    // Notes the word at the caret as the word being typed.
    void TrackWordAtCaret(bool repaint);
    // Checks and marks the tracked word now, as the caret leaving it does.
    void CheckTrackedWord(bool repaint);
    // The offsets that laid-out line `line` of the paragraph shows: from its first one to
    // one past its last (layout/SpellMarks.cpp). False when the paragraph has no such line.
    bool LaidOutLineSpan(int32_t paragraph, int32_t line, int32_t& from, int32_t& to) const;

    // Forgets the word being typed that word completion and spell checking as you type
    // keep for the document: the caret or the selection moved away from it.
    // Stand-in until word completion is built: nothing is tracked, so there is nothing to forget.
    void ResetTypingAssist();

    // --- Operations and undo (editing/OperationDispatcher.cpp, OperationDecoding.cpp,
    //     editing/Operation.cpp, editing/UndoHistory.cpp, editing/FinishOperation.cpp) --
    // Runs the editing method of an operation as one undoable step, re-lays out the
    // document and records the step. The request is the operation's record from
    // editing/OperationRequests.h, which names its code.
    template <class TRequest>
    void Perform(const TRequest& request);
    // The same for the command system and stored macros: the operation by its code, each
    // argument a pointer at the value or object the code's record takes. A missing one
    // throws std::invalid_argument; a code outside the list records nothing.
    void PerformOperation(uint8_t code, std::span<void* const> arguments);
    // Records a change in the open operation; freed at once when none is open or the
    // open one does not record.
    void AddSubOperation(std::unique_ptr<TSubOperation> subOperation);
    // The open-operation stack: sub-operations go to its top; a nullptr entry records
    // nothing.
    void BeginOperation(TOperation* operation);
    void EndOperation();
    // What undoing the open operation selects and where it puts the caret, instead of
    // what the operation started with.
    void SetOpenStepSelectionBefore(const TTextRange& range, const TTextPosition& caret);
    // Appends a finished step to the history, dropping the redo tail; an empty step is
    // freed.
    void PushOperation(std::unique_ptr<TOperation> operation);
    // The last step of the history; nullptr when empty. After a Perform that set
    // dfStepRecorded it is the step that call recorded.
    TOperation* LastStep() const;
    bool IsCurrentUndoStep(const TOperation& step) const;
    bool IsCurrentRedoStep(const TOperation& step) const;
    // Serial numbers of the last step and of the step redo would replay; 0 for none.
    int32_t GetUndoStamp() const;
    int32_t GetRedoStamp() const;
    bool CanUndo() const;
    bool CanRedo() const;
    // Undo and redo take a run of steps: typing and deletion steps grouped (option
    // "GroupUndo") and steps joined to the one before them.
    void Undo(bool finish);
    void Redo();
    void UndoAll();
    void RedoAll();
    // ClearUndo drops the steps up to the undo position (after saving), ClearRedo the
    // redo tail.
    void ClearUndo();
    void ClearRedo();
    // Frees the whole history, the newest step first.
    void FreeHistory();
    // The caret goes back to where the last change happened.
    void GoToLastEdit();
    // Re-lays out the document from the post actions' page mark and places caret and
    // selection, after an operation, an undo or a redo.
    void FinishOperation();

    // A marker value: no step.
    static constexpr int32_t NoMarker = static_cast<int32_t>(0x80000000);
    std::vector<std::unique_ptr<TOperation>> History; // oldest first
    int32_t UndoPosition { -1 };                      // the step undo reverts; -1 none
    int32_t SaveMarker { NoMarker };
    int32_t SafeCopyMarker { NoMarker };
    int32_t BackupMarker { NoMarker };
    TOperation* OpenOperation { nullptr };
    std::vector<TOperation*> OpenOperations;
    // The undo-name index the next dispatched step gets, or NoUndoNameOverride.
    uint8_t UndoNameOverride { NoUndoNameOverride };

private:
    void FinishHistoryRun(const TOperation* last, bool updateNow);

public:
    // --- Formatting operations (editing/FormattingOperations.cpp) ---------------------
    // A nullptr range works on the fragment; format fields of 0x80000000 stay.
    void ChangePageSettings(const TPageParams& params, const TTextRange& range);
    void FormatParagraphs(TCompoundFragment* fragment, const TTextRange* range,
                          const TParFormat& format);
    void FormatFont(TCompoundFragment* fragment, const TTextRange* range, const TCharFormat& format,
                    uint8_t flags);
    // Steps a character attribute (size: +-2000 to the next predefined size, beyond that
    // step - 2000 percent); mixed values step run by run.
    void StepCharAttribute(TCompoundFragment* fragment, const TTextRange* range, int32_t attribute,
                           int32_t step);
    // The brush's picked style, else its character and paragraph formats and the picked
    // table rows' properties, over the selection.
    void ApplyFormatBrush();
    // 0: the document cannot lose a page (and is left as it was).
    uint8_t ShrinkPageCount();
    // A tab table index of NotSet leaves the paragraphs' tab tables alone.
    void FormatTabs(int32_t defaultTabInterval, int32_t tabTableIndex);
    // With `character` the characters, else the paragraphs, take their style's format.
    void ResetToStyle(TCompoundFragment* fragment, const TTextRange* range, uint8_t character);
    // Kinds: 0 left indent, 1 hanging indent, 2/3 less/more space before, 4/5 after,
    // 6/7 list level up/down.
    void StepParagraphFormat(TCompoundFragment* fragment, const TTextRange* range, uint8_t kind,
                             int32_t step);

    // --- Style operations (editing/StyleOperations.cpp) ---------------------------------
    void ApplyStyle(TCompoundFragment* fragment, const TTextRange* range, int32_t style,
                    uint8_t withFormatting, const TCharFormat* charFormat,
                    const TParFormat* parFormat);
    void FormatStyleList(TCompoundFragment* fragment, const TTextRange* range,
                         TFormatStyleListInfo& info);
    // Redefines the style (-1: the current paragraph's) from the selection's formats and
    // applies it again; a selection of mixed styles is refused with a message.
    void UpdateStyleFromSelection(int32_t style);
    // Gives the paragraphs first..last outline level `level` (0-8, 9 body text) as
    // changes of the open operation: a heading paragraph moves to the heading style of
    // the level, a paragraph of a numbered style to its sibling of the level, body text
    // goes back to Normal when its style is an outline level; otherwise only the
    // paragraph's own level changes. Out-of-range levels and paragraphs are ignored.
    // Stand-in until document templates are built: missing headings come from the built-in set.
    void SetOutlineLevel(int32_t firstParagraph, int32_t lastParagraph, int32_t level);

    // --- Paste (editing/Paste.cpp, editing/PasteOperations.cpp) ------------------------
    // Pastes the clipboard (or a drop), a clipboard-history item, a file, a memory block
    // or a symbol in the mode the data's command and the place choose (editing/PasteSteps.h).
    void Paste(TPasteData& data);
    // Inserts one character at the caret, over the selection: with charset 1 an 8-bit code
    // of the keyboard's code page, else a UTF-16 code; in the named font (empty: the
    // current one) in the character set of the character's code page; a private-use
    // character of a named font as a SYMBOL field. Control codes and surrogates insert nothing.
    // Inserts one character at the caret in the format there, directly rather than through
    // a paste document: in the named font (the current one when empty) in the character
    // set of the character's code page, as that code page's byte or else as a Unicode
    // character, in the language pasted text takes; a private-use character of a named
    // font goes in as a SYMBOL field. A charset of 1 reads the code as an 8-bit character
    // of the keyboard's code page.
    void InsertSymbol(int32_t character, const std::u16string& fontName, uint8_t charset);

    // --- Paragraph operations (editing/ParagraphOperations.cpp) ---------------------------
    // Joins the single line breaks of each paragraph (with a selection) and then every
    // boundary between two non-blank paragraphs of first..last.
    void JoinParagraphs(int32_t first, int32_t last);
    // Ends a paragraph at every displayed line end of first..last.
    void SplitParagraphsAtLines(int32_t first, int32_t last);
    // Sorts first..last (order 1 descending) in runs that stop at tables and cells.
    // 1: a sorted run holds paragraphs with identical text.
    uint8_t SortParagraphs(int32_t first, int32_t last, uint8_t order);
    // Moves the selected paragraphs, or table rows, past the previous (direction < 0)
    // or next (> 0) paragraph or row.
    void MoveParagraphs(int32_t direction);
    // Records and performs the move of paragraphs first..last before paragraph target;
    // with keepFieldMarkers the field markers around the block are lifted and put back.
    void RecordMoveParagraphs(int32_t first, int32_t last, bool keepFieldMarkers, int32_t target);
    // Records and performs turning the one-position item at the place (paragraph mark,
    // column, line or page break, end of cell) into the given code.
    void RecordItemCodeChange(int32_t paragraph, int32_t offset, uint8_t code);

    // --- Text conversions (editing/TextConversions.cpp) -----------------------------------
    // Rewrites the characters of the fragment's ranges (a TCompoundFragment, or nullptr)
    // or of the range (a TTextRange, or nullptr) in place: kind 1 upper, 2 lower, 3 invert,
    // 4 sentence and 5 heading case; kind 0 retypes on another keyboard layout and kind 6
    // changes the font character set, extra pointing at their int32_t parameters. Flag 2
    // selects the selection as it was before again afterwards.
    void ConvertSelectionText(void* source, void* target, uint8_t kind, uint16_t flags,
                              void* extra);
    // Sets the document's default language (0 none) as a step of the open operation.
    void ChangeDefaultLanguage(int32_t language);

    // --- Table operations (editing/TableInsertion.cpp, TableRowFormatting.cpp,
    //     TableCellOperations.cpp, TableConversions.cpp) -----------------------------------
    // Whether the selected cells form a block that merges into one cell; check receives
    // the block's edges and rows, or the reason why not (49, 8 or 50).
    bool CheckMergeCells(TCellMergeCheck& check);
    // Inserts a table of rows x columns at the end of the selection (or the caret), from
    // the given rows or else the defaults. separate 0 keeps a table just before the point
    // apart with an empty paragraph. More than MaxTableCells columns are refused with the
    // column-limit message.
    void InsertTable(int32_t rows, int32_t columns, const std::vector<TNewTableRow>* rowContents,
                     uint8_t separate);
    // Tab: to the next cell (its text selected); after the table's last cell a new row.
    void GoToNextCell();
    // Shift+Tab: to the previous cell; nothing in the table's first cell. Not recorded.
    void GoToPreviousCell(int32_t paragraph);
    // Typing never goes into a row mark: the caret moves to the next cell that can take it.
    void MoveCaretOffRowMark();
    // Inserts what TableInsertion describes.
    void InsertRowOrColumnAt();
    void InsertRows(uint8_t above);
    // Columns left or right of the selection, or of the fragment's one row; checkOnly only
    // tests the cell limit (quietly). False when a row would exceed MaxTableCells.
    bool InsertColumns(uint8_t left, TCompoundFragment* rowFragment = nullptr,
                       bool checkOnly = false);
    void InsertCells(uint8_t down);
    // False, after the column-limit message, when a row of the table at the paragraph
    // already has MaxTableCells cells.
    bool CanInsertColumn(int32_t paragraph);
    TTableInsertionRequest TableInsertion;
    // A vertical merge passed by cell movement: the origin the caret was put in and the
    // merged-away paragraph that stands for where the movement really is; -1 none.
    int32_t CellMoveOrigin { -1 };
    int32_t CellMoveMergedAway { -1 };
    // Merging, splitting and deleting cells (TableMerging.cpp, TableSplitting.cpp,
    // TableDeletion.cpp); conversions between tables and text (TableConversions.cpp,
    // TextToTable.cpp).
    void MergeCells();
    void SplitCells();
    void SplitTable();
    void DeleteTablePart(uint8_t kind);
    void JoinWithPrecedingTable(int32_t paragraph);
    // The cell index, one per following row, of the cells that continue the vertical
    // merge the paragraph's cell starts; empty when that cell starts none.
    std::vector<int32_t> GetMergedCellsBelow(int32_t paragraph);
    void TableToText();
    void TextToTable(int32_t columns, int32_t rows, int32_t separator);

    // --- Table of contents and index (editing/TocBuilder.cpp, editing/IndexBuilder.cpp) --
    // The number of paragraphs made; 0 when no heading was found.
    int32_t GenerateTOC(TGenerateTOC_Options& options);
    // Each entry comes with the page its start lay on before the build.
    void GenerateIndex(const std::u16string& instruction,
                       const std::vector<TIndexEntryPage>& entries);

    // --- Expression calculator (editing/ExpressionCalculator.cpp) ------------------------
    // Calculate: sums the arithmetic of the selected lines onto the clipboard, or offers
    // to find an expression around the caret.
    void CalculateExpression();
    // Selects the longest expression around the caret; false when there is none.
    bool DetectExpressionAtCaret();

    // --- Formatting index (editing/FormatIndex.cpp) -------------------------------------
    // Indexes the formatting of the set's text, unless it is the set indexed last.
    void BuildFormatIndex(const TCompoundFragment& set);
    // Selects every fragment formatted like the selection, by its font formatting, its
    // paragraph formatting or both.
    void FindSimilarFormatting(bool byFont, bool byParagraph);

    // --- Formatting index state (editing/FormatIndex.cpp, editing/FormatIndexBuild.cpp) --
    // Empties the index and forgets the set it was built for, so that the next build
    // starts afresh. Every operation, undo and redo calls it: the index cannot follow a
    // change of the text or its formatting, and its field list would name deleted fields.
    void ClearFormatIndex();
    // The set the index was built for; a build for an equal set keeps the index.
    TPooledFragment IndexedFragment { NewFragment() };
    // The ranges of the whole tables that the indexed text touches.
    TPooledFragment IndexedTables { NewFragment() };
    // The fields of any kind that overlap the indexed text.
    std::vector<TField*> IndexedFields;

    // --- Document statistics (editing/DocumentStatistics.cpp) ---------------------------
    // The counts of the selection, else of the main text with the notes (headers and
    // footers only when selected). Fields and quick counts leave out what the mode says.
    void GetStatistics(TStatisticsMode mode, TStatisticsProgress progress,
                       TDocStatistics& statistics);
    // Counts with progress and shows the counts, the file's size and format and the
    // document's dates in a message whose caption says what was counted.
    void ShowStatisticsReport();
    // Remembers the editing time and the keystrokes under the file name in the options'
    // "WritingData", dated today; a save calls it after writing.
    void StoreEditingTime();
    int32_t Keystrokes { 0 }; // characters typed in the document window

    // The background count behind the status bar's counts and the writing target: a pass
    // counts the paragraphs of the main text and the notes from the last one down, in
    // slices, each paragraph from its cache when its text has not changed since.
    static constexpr int32_t NewCountPass = INT32_MAX;
    // The next paragraph to count; NewCountPass starts a pass, below 0 it is complete.
    int32_t CountCursor { NewCountPass };
    // The counts of the last complete pass: of the selection's parts when something was
    // selected, else of the main text and the notes.
    TTextCounts Counts;
    // How far the running pass got inside a paragraph, so that one long paragraph is
    // counted over many slices.
    struct TParagraphCountProgress
    {
        int32_t Paragraph { -1 };
        int32_t Offset { 0 };         // words and characters are counted up to here
        int32_t LastWordStart { -1 }; // of the word counted last
        int32_t ChangeCounter { 0 };  // the text it was counted in
        TTextCounts Counts;
    };
    TParagraphCountProgress CountProgress;
    // What the running or last pass started from: a later change starts another one.
    int32_t CountedChangeCounter { 0 };
    TPooledFragment CountedSelection { NewFragment() };
    // Starts a new pass when the text or the selection changed since the last one began.
    void RestartCountWhenChanged();
    // Counts until the budget (milliseconds) is spent; true when the pass completed and
    // Counts (and the writing target's progress) are new.
    bool CountSlice(int64_t budgetMs);
    // The counts of a paragraph's text from..to, the whole paragraph from its cache.
    TTextCounts CountParagraphText(int32_t paragraph, int32_t from, int32_t to);

    // --- Field and object operations (model/DocumentOperations.cpp) ---------------------
    void DeleteField(TField* field);
    void EditFieldCode(TField& field, const std::u16string& code);
    void RemoveTocField();
    void InsertFieldAtCaret(TField& field);
    TField* InsertFieldOfType(uint8_t typeCode, const std::u16string& instruction);
    // Recomputes the results of the fields of the types in the fragment's ranges (or
    // the range), each change a recorded step.
    void UpdateFieldResults(TCompoundFragment* fragment, TTextRange& range, TFieldTypeSet& types);
    void ChangeFieldFormats(const std::vector<TField*>* fields, uint8_t kind,
                            const std::vector<std::u16string>* switches);
    void ToggleSelectionLock(const std::vector<TField*>* unlock);

    // --- Objects and pictures (model/DocObject*.cpp, model/Pictures.cpp) ---------------
    // Registers an object with the document (it becomes the owner); a loaded picture
    // counts against the memory budget.
    TDocObject* AddObject(std::unique_ptr<TDocObject> object);
    // A copy of the object registered in this document (unloaded, with a copy of the
    // picture file).
    TDocObject* CopyObject(const TDocObject& object);
    void RemoveObject(TDocObject* object);
    // The loaded object with the smallest use count, other than except; nullptr when none.
    TDocObject* GetOldestObject(const TDocObject* except) const;
    // A picture of the document from a file (format index as PictureTypeOfFile, 10 or 11
    // when unknown); nullptr on failure (reported unless flag bit 0, quiet, is set).
    TDocPicture* LoadPictureFile(const std::string& path, int32_t formatIndex, int32_t flags);
    // Inserts a picture file at the caret as a paste (editing/PasteOperations.cpp); the
    // format option goes to the open routine when the file is no picture after all.
    void InsertPictureFile(const std::string& path, int32_t formatOption);
    // The room a picture has at the caret, twips.
    void GetRoomAtCaret(int32_t& width, int32_t& height);
    // Code 23: each object (the selected ones when objects is nullptr) takes the format
    // of the same index.
    void FormatObjects(const std::vector<TDocObjFormatParams>& newFormats,
                       std::vector<TDocObject*>* objects);
    // Code 57: the selected pictures reduced to 2^(depth+1) colours.
    void ProcessImages(uint8_t colorDepth);

    // --- Bookmarks and index entries (model/Bookmarks.cpp) ----------------------------
    // Code 29: a bookmark over each selected range (the caret without a selection); the
    // first takes the name, the others the next free name + "_2", "_3"... Returns the
    // first.
    TField* InsertBookmark(const std::u16string& name);
    // The name is a bookmark's, or one of the extra names (case ignored).
    bool BookmarkExists(const std::string& name, const std::vector<std::string>* extra);
    // A free bookmark name of at most 40 characters from the range's text (the sentence
    // at the caret for an empty range).
    std::string SuggestBookmarkName(const TTextRange& range);
    void GoToBookmark(const std::string& name, bool select, TField* via);
    void GoToPreviousBookmark();
    void GoToNextBookmark();
    // Code 31: an empty XE field with the instruction at each selected range's start.
    void InsertIndexEntries(const std::u16string& instruction);
    // Code 32: the first whole-word match of each word in each main-text paragraph gets
    // an XE field with the word's entry instruction.
    void AutoMarkIndexEntries(const std::vector<std::u16string>& words,
                              const std::vector<std::u16string>& entries);

    // The bookmark the last GoToBookmark went to.
    TField* LastBookmark { nullptr };
    // The bookmark the bookmark page and the view highlight, and its highlight counter:
    // positive while the highlight shows, negative while it is switched off.
    TField* HighlightedBookmark { nullptr };
    int32_t BookmarkHighlightCount { 0 };

    // --- Hyperlinks and link navigation (model/Hyperlinks.cpp, model/LinkNavigation.cpp)
    void InsertHyperlink(const std::u16string& instruction, const std::u16string& displayText);
    void RemoveHyperlink(TField* link);
    void DeactivateHyperlinks();
    void ConvertHyperlinksToText();
    // Asks to select the hyperlinks whose bookmark no longer exists.
    void CheckBrokenHyperlinks();
    void FollowHyperlink(TField* link);
    void PushNavigationPoint(TField* field);
    void NavigateBack();
    void NavigateForward();
    // Whether the navigation history refers to the field (it then outlives its steps).
    bool NavigationHistoryHolds(const TField* field) const;

    // The followed fields, oldest first, and the current entry (-1 when empty).
    std::vector<TField*> NavigationHistory;
    int32_t NavigationIndex { -1 };

    // --- Headers and footers (model/HeaderFooters.cpp, model/PageNumbers.cpp) ---------
    // The container of the slot that a section uses: its own, else that of the nearest
    // earlier section that has one (Same as Previous); nullptr when none has.
    TField* ResolveHeaderFooter(const TSection* section, int slot);
    // Leaves header/footer editing, or enters it (creating the first section's missing
    // containers as one undoable step). A caret paragraph of 0x80000000 keeps the saved
    // main-text caret.
    void ToggleHeaderFooterEdit(TField* container, int32_t pageIndex, const TTextPosition& caret);
    // Edits the container (nullptr: the header of the caret's page) on the page.
    void BeginHeaderFooterEdit(TField* container, int32_t pageIndex);
    void ScrollToHeaderFooter();
    // After re-pagination: ends editing when the page no longer shows the container,
    // else refreshes its page fields and layout.
    void RefreshHeaderFooterEdit();
    // Code 45.
    void HeadersFootersSameAsPrevious();
    // Records the exchange of a section's six header/footer slots.
    void ChangeSectionHeaders(TSection& section,
                              const std::array<TField*, HeaderFooterSlotCount>& slots);
    // Runs the page-number dialog and puts PAGE fields into the headers or footers.
    void InsertPageNumbers();
    // Code 48: the page-number format and start of the sections concerned.
    void FormatPageNumbers(const TPageNumbering& numbering);

    // The main-text caret that leaving header/footer editing restores.
    TTextPosition SavedMainCaret;

    // --- Footnotes and endnotes (model/Notes.cpp) -------------------------------------
    // Code 60.
    void InsertNote(const TInsertNote_Options& options);
    // Code 61: footnote containers become endnotes and endnote containers footnotes.
    void ConvertNotes(std::vector<TField*>& containers);
    // The note settings of the range's sections and the document's mark formats
    // (footnotes first); records nothing when nothing changes.
    void FormatNotes(const TTextRange& range, const TNoteSettings& footnotes,
                     const std::array<TCharFormat, 2>& markFormats, const TNoteSettings& endnotes);
    // Code 83.
    void SetNoteSeparator(uint8_t separator);

    // --- Section settings and document properties (model/SectionOperations.cpp,
    //     model/SectionScopes.cpp) ------------------------------------------------------
    // Fills the list with the "Apply to" scopes that make sense for the selection and
    // fixes the choice (NoApplyToScope: none yet).
    void ListApplyToScopes(int32_t kind, std::vector<TScopeListEntry>& list, int32_t& chosen);
    // Applies page setup (kind 0), a section format (1) or note settings (2) to a scope,
    // inserting section breaks where it starts or ends inside a section. True when the
    // document changed.
    bool ApplySectionSettings(int32_t scope, const TTextRange* range,
                              const TSectionSettings& settings, int32_t kind);
    // Code 28.
    void ChangeSectionFormat(const TTextRange& range, const TSectionFormat& request);
    // Code 44: the break that ends the paragraph gets the kind.
    void ChangeSectionBreak(int32_t paragraph, uint8_t kind);
    // Code 46: the target takes the source's settings and the break between them goes.
    void AssignSectionFormat(TSection& target, TSection& source);
    // Code 80.
    void ChangeDocumentProperties(const TDocProps& properties);

    // --- Lists (model/ListNumbering.cpp, model/ListOperations.cpp, model/ListQueries.cpp)
    // The label of a level as the list dialog previews it; levelTexts (when given) gets
    // each number's text with the level it stands for.
    void BuildListLevelText(const TAutoList& list, int32_t value, std::u16string& text,
                            std::vector<std::pair<std::u16string, int32_t>>* levelTexts);
    // Numbers every list paragraph and renews its label paragraph.
    void RenumberLists();
    // Codes 52-56, 58, 59.
    void ApplyListToSelection(TAutoList& list);
    void RemoveListFromSelection();
    void DeleteList(TAutoList& list);
    void ApplyListCopy(TAutoList& list);
    void ConvertToManualList(TAutoList& list);
    void StepListNumberSize(bool grow, bool& possible, bool apply);
    void ChangeListFormat(TAutoList& list, const TAutoList& definition);
    // The list of a style through the list format dialog (code 10).
    void EditStyleListFormat(int32_t style);
    // Scopes of ParagraphsOfList.
    enum : int32_t
    {
        plBody = 0,           // every paragraph before the header/footer story
        plHeadersFooters = 3, // headers and footers only
        plAll = 255,
    };
    // One whole-paragraph range per paragraph of the list, in paragraph order.
    TPooledFragment ParagraphsOfList(const TAutoList& list, int32_t scope);
    bool ListUsedByStyle(const TAutoList& list) const;
    // Every paragraph of the list (at the level, unless 0x80000000) lies in a selected
    // paragraph range.
    bool SelectionInList(const TAutoList& list, int32_t level);
    void GetListLevelFormats(const TAutoList& list,
                             std::array<TParFormat, ListLevelCount>& parFormats,
                             std::array<TCharFormat, ListLevelCount>& charFormats);
    // False (after offering the style's list dialog) when the current paragraphs' style
    // controls their list.
    bool CheckStyleControlledList();
    // An equal list of a nearby paragraph that the paragraphs (the selection when the set
    // is empty) should continue; nullptr when none.
    TAutoList* FindNeighbourList(const TAutoList& list, const TCompoundFragment& set);
    // After an insertion: paragraphs of added lists continue an equal neighbouring list.
    void JoinInsertedLists();

    // The lists an insertion added to the document, for JoinInsertedLists.
    std::vector<TAutoList*> AddedLists;

    // --- Language tools operations (language/AutocorrectOperations.cpp,
    //     language/AutocorrectEngine.cpp, language/AutocorrectTextRules.cpp,
    //     language/AutocorrectFormatRules.cpp) ------------------------------------------
    // Code 26: AutoCorrect after a typed character (its code): the rules of typing at the
    // position (after a typed character the caret, after a break the break's position).
    void AutocorrectTypedWord(uint8_t typed, const TTextPosition& position);
    // Code 27: one AutoCorrect rule at the position in the language of the text there, as
    // a pass runs it; the caret goes where the rule left the position.
    void AutocorrectRangeRule(const TTextPosition& position, uint8_t rule);
    // Runs the rules of the call's mask at its position as changes of the open operation
    // and leaves what they did in the call.
    void AutocorrectAt(TAutocorrectCall& call);
    // Where code 27 leaves a copy of its call (what the rule changed and why), for a pass
    // that must describe or undo the change; nullptr when nobody asks.
    TAutocorrectCall* AutocorrectRuleResult { nullptr };
    // --- AutoCorrect passes (editing/AutocorrectPass.cpp) ---------------------------------
    // Runs the rules of the mask over the range's paragraph inside the caller's operation:
    // every change undoes together with it. Sets dfAutocorrectChanged when anything changed.
    void AutocorrectRange(const TTextRange& range, uint32_t ruleMask);
    // The AutoCorrect command: the rules over the selection, or over the whole body from
    // the caret's paragraph round to it, asking about every change through the language
    // dialog services. The kept changes undo in one step.
    void RunAutocorrect();
    // The paragraph's text gives way to a horizontal line in the options' look, as a change
    // of the open operation (editing/AutocorrectStructures.cpp).
    void ReplaceTextByHorizontalRule(int32_t paragraph);
    // The paragraph's text gives way to a one-row table whose cells end at the given right
    // edges (twips, ascending) from the left edge, in the look of the default table, as a
    // change of the open operation; the table takes the paragraph's place. Nothing for a
    // paragraph in a table (editing/AutocorrectStructures.cpp).
    void ReplaceTextByTableRow(int32_t paragraph, int32_t left, std::span<const int32_t> rights);
    // Puts in the three hyphenation settings as a step of the open operation; every line
    // is broken again.
    void SetHyphenationOptions(const THyphenationOptions& options);

    // --- Envelopes (output/Envelope.cpp) ---------------------------------------------------
    // Code 49: an envelope section at the caret (the caller puts it at the end of the main
    // text) with the return address (empty: none) and the delivery address, lines separated
    // by CR LF. With flags non-zero a caret alone in an empty first section takes it.
    void AppendEnvelope(const std::u16string& address, const std::u16string& returnAddress,
                        uint8_t flags);

    // --- Insertion primitives (editing/InsertMemory.cpp, editing/InsertText.cpp) --------
    // Inserts an insert memory holding paragraphEnds paragraph ends at a position as one
    // recorded step; the caret ends after the inserted content.
    void InsertMemory(const TMemory& memory, const TTextPosition& position, int32_t paragraphEnds,
                      int32_t story, uint16_t flags);
    // Converts 8-bit (or, with flag 0x800, UTF-16) text into an insert memory in the
    // typing format and inserts it.
    void InsertTextMemory(const TMemory& text, const TTextPosition& position, uint16_t flags);
    // Appends the first wholeParagraphs paragraphs of the source's main text as blocks
    // and the content of the next one as the tail, and brings over what they refer to.
    // The source is consumed: free it afterwards and use it no more.
    void ConvertDocToMemory(TDoc& source, int32_t wholeParagraphs, TMemory& memory);
    // A font that has the character, in fallback order; empty when none has it.
    void FindFontForChar(char16_t character, const TCharFormat& format, std::string& fontName);
    // Smart spacing: what AdjustSpacingAt removed around a position and inserted there.
    struct TSpacingResult
    {
        int32_t RemovedBefore { 0 };
        int32_t RemovedAfter { 0 };
        int32_t Inserted { 0 };
    };
    void AdjustSpacingAt(const TTextPosition& position, TSpacingResult& result);
    // Puts a space between the words that meet at the position; both keep their looks.
    void InsertSpaceBetweenWords(const TTextPosition& position);
    // Five bytes on the characters around a position: class before, class after (0 space,
    // 1 opening, 2 closing, 3 other), next is opening, next is closing or the end, next
    // is neither.
    void ClassifySpacingContext(int32_t paragraph, int32_t offset,
                                const TAutocorrectLangOptions& options,
                                std::array<uint8_t, 5>& classes);
    // Puts the footnote and endnote containers in the order of their references.
    void ReorderNoteStories();

    // --- Document open routine (io/OpenDocument.cpp) ------------------------------------
    // Reads a file or a memory block into the document; false when the text cannot be
    // read.
    bool OpenDocument(const TDocOpeningOptions& options);

    // --- Document save routine (io/SaveDocument.cpp) ------------------------------------
    // Writes the document, or a range of it, to its file or into memory in the format
    // the options name; false when nothing could be written.
    bool SaveToFile(const TDocSavingOptions& options);
    // Writes the ranges of the fragment (the whole document when nullptr) into memory
    // as RTF; false when nothing could be written.
    bool SaveToFile(TMemory& memory, const TCompoundFragment* fragment, uint16_t flags);

    // --- Save commands (io/SaveCommands.cpp) ----------------------------------------------
    // What the File menu's saves answer; failures and cancellations have been reported.
    enum class TSaveResult : uint8_t
    {
        Saved = 0,
        Cancelled = 1,
        Failed = 2,
    };
    // Saves into the document's file, or through Save As where that file cannot take it
    // (never saved, read-only, a copy of a file in use, a temporary folder, a format the
    // user would rather change).
    TSaveResult Save();
    // Without the dialog: into that file in the document's format. With it: the user
    // chooses name and format, starting from the name (in folder when one is given).
    TSaveResult SaveAs(const std::string& fileName, bool showDialog,
                       const std::string& folder = {});
    // Writes a copy under a chosen name; the document keeps its own name and format.
    TSaveResult SaveCopyAs();
    // Writes a copy into the templates folder (or below it).
    TSaveResult SaveAsTemplate();
    // Writes the selection into a file of its own, chosen in the save dialog.
    void SaveSelectionAs();
    // Writes the whole document as a copy into the file (as HTML for a web page); the
    // document's name and state stay, except that the Duvave Zidu saved into its own file
    // counts as saved. A web page takes its picture folder and names from page when given.
    TSaveResult SaveToNamedFile(const std::string& fileName, bool asWebPage,
                                const THtmlPageInputs* page = nullptr);
    // With the "OfferDocProp" option, runs the Document Properties dialog once per new
    // document (or always with force); false when the user cancelled it.
    bool OfferDocumentProperties(bool force);
    // Writes the selection into the file in the format; false when nothing was written.
    bool SaveSelectionToFile(const std::string& fileName, int32_t format);
    // Whether the file lies in the cache or the temporary folder, where a saved document
    // would soon be lost.
    static bool IsFileInTempFolder(const std::string& fileName);
    // Files a copy of the source file, as it is on disk, among the backups of the document
    // of that name, keeping the backup folder within its limits; false when the save that
    // asked for it is to be cancelled (a backup that is merely too recent is not made and
    // the save proceeds).
    bool MakeBackupCopy(const std::string& documentName, const std::string& sourceFile);
    // Writes the document as it is now, in its own format, and files that among its
    // backups (with onDemand even when automatic backups are off or one is recent); false
    // when nothing was filed.
    bool SaveToBackups(bool onDemand);
    TDateTime LastBackupTime { 0 };
    // Writes or refreshes the Safe Copy of a changed document, from the main window's
    // timer.
    void SaveSafeCopy();
    // Closes and deletes the Safe Copy: the document was saved or is going.
    void DiscardSafeCopy();
    // The document's Safe Copy; empty when it has none.
    std::string SafeCopyFileName;
    // ChangeCounter when the Safe Copy was written: typing that grows the last undo step
    // changes the text without a new step.
    int32_t SafeCopyChangeCounter { 0 };

    // --- Saving pictures and clips (io/SavePictures.cpp, io/ClipLibrary.cpp) -----------
    // Writes the selected pictures to files: the first through the save-picture dialog,
    // the others without it under the names that continue the first one's numbering.
    void SavePictures();
    // Writes the picture into a file chosen in the save-picture dialog, or without the
    // dialog under the next generated name that no file has; false when cancelled or
    // nothing was written.
    bool SavePictureAs(TDocObject& picture, bool withDialog);
    // Saves the selection as a document clip, or a single selected picture as a picture
    // clip, into the clip library folder or one of its subfolders.
    void AddToClipLibrary();
    // SaveSelectionToFile for an encrypted file (format 4): the password in its protected
    // form.
    bool SaveSelectionToFile(const std::string& fileName, int32_t format,
                             const std::string& protectedPassword);

    // --- Typing, deletion and replacement (editing/Typing.cpp, editing/Deletion.cpp,
    //     editing/Replacement.cpp, editing/MoveCopy.cpp, editing/MultiSelectionOvertype.cpp)
    // Deletes every range of the fragment, or start .. end when it is nullptr.
    void DeleteRange(TCompoundFragment* fragment, const TTextPosition& start,
                     const TTextPosition& end, uint16_t flags);
    // Deletes the range and inserts the text in the replaced text's format.
    void ReplaceRange(const TTextPosition& start, const TTextPosition& end, const TMemory& text,
                      uint16_t flags);
    // Deletes the range and inserts an insert memory in the replaced text's format.
    void ReplaceRangeWithMemory(const TTextPosition& start, const TTextPosition& end,
                                const TMemory& memory, int32_t paragraphEnds, uint16_t flags);
    // Types 8-bit (or UTF-16, insertion flag 0x800) text at the caret, over the selection.
    void InsertAtCaret(const TMemory& text, uint16_t flags);
    // Inserts an insert memory at the caret, over the selection.
    void InsertMemoryAtCaret(const TMemory& memory, int32_t paragraphEnds, uint16_t flags);
    // Moves (flag 0x2000) or copies the fragment, or sourceStart .. sourceEnd when it is
    // nullptr, to the target.
    void MoveOrCopyFragment(TCompoundFragment* fragment, const TTextPosition& sourceStart,
                            const TTextPosition& sourceEnd, const TTextPosition& target,
                            uint16_t flags);
    // Puts a marker at the start of every selected range and deletes the ranges, so that
    // typing can go on at all of them.
    void OvertypeMultipleSelection();
    void EndMultiSelectionOvertype();
    // Adds the time since the previous user command (now: TickCount) to EditingTime:
    // gaps of up to 30,000 ms count in full, longer ones and the first command 1,000 ms.
    void AccountEditingTime(int64_t now);
    void AccountEditingTime();
    int64_t EditingTime { 0 };     // milliseconds the user spent editing
    int64_t LastEditingTick { 0 }; // TickCount of the previous command; 0 none yet
    // Shortens or drops a selection that typed text could not replace as it stands.
    void PrepareSelectionForTyping();
    int32_t GetTypingLanguage();
    // The language and font for typed text in the given font.
    void GetKeyboardTypingFormat(int32_t font, int32_t& language, int32_t& outFont);

    // --- Selection setting and queries (model/Selection*.cpp, model/StoryRanges.cpp) -----
    // Bits of the flags of SetSelection and ClearSelection.
    enum : int32_t
    {
        ssNoInterfaceRefresh = 1, // the main window is not asked to refresh
        ssNoRepaintOfOld = 2,     // the old selection is not kept for repainting (ignores 4)
        ssAddRange = 4,           // the range joins the base set (a multiple selection)
        ssNoFormatRefresh = 8,    // the current formats stay as they are
    };
    // Selects from one end to the other (in either order), fitted to tables; the
    // anchor follows the new start unless it already lies within the range.
    void SetSelection(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                      int32_t endOffset, int32_t flags);
    // Selects nothing; the caret stays where it is.
    void ClearSelection(int32_t flags);
    // Orders and clamps two range ends and moves them off paragraph boundaries.
    void OrderRangeEnds(int32_t& startParagraph, int32_t& startOffset, int32_t& endOffset,
                        int32_t& endParagraph) const;
    // Fits the selection's ranges to the tables they touch: whole cells, blocks of cells
    // between two cells of one table, whole rows where a range leaves its table.
    void AdjustSelectionToTables();
    // Whole cells for ranges that end a cell's last paragraph, sorted and merged ranges,
    // and neighbours joined across paragraph boundaries where the tables allow it.
    void NormalizeSelection(TCompoundFragment& set);
    bool SameSelection(const TCompoundFragment& a, const TCompoundFragment& b);
    // The base set := the selection cut at cell boundaries, before a range is added.
    void SaveSelection();
    // Cuts every range that crosses table cells into one piece per cell.
    void SplitRangesAtCells(TCompoundFragment& set);
    // Moves an anchor that lies inside a selected range to that range's nearer end.
    void AdjustAnchorToSelection();
    void SelectStory();
    // Selects what was not selected in the story.
    void InvertSelection();
    // The set becomes the parts of the range that its ranges leave out.
    void InvertFragments(TCompoundFragment& set, const TTextRange& range) const;
    // Ends the selection with the caret at its start.
    void CollapseSelectionToStart();
    // The selection, or without one the empty range at the start of the caret paragraph.
    TPooledFragment CopySelection() const;
    // Repaints the parts that differ between the range and the selection's bounds.
    void RepaintSelectionChange(const TTextRange& range);

    bool PositionInSelection(const TTextPosition& position) const;
    // Repaints the text of the ranges (the whole view where tables or the Spotlight
    // need it); nothing for a caret-only set.
    void RepaintRanges(const TCompoundFragment& set);
    void RepaintRange(const TTextRange& range);

    // What the selection is; the commands decide by these.
    bool HasSingleSelection() const;
    bool IsSingleRangeSelection();
    bool IsWithinOneTable();
    bool IsWholeCellsSelection(const TCompoundFragment& set);
    bool SelectionHasOnlyRowMarks();
    bool IsOnRowMarksOnly();
    // The range takes part of a table row without lying inside one cell.
    bool RangeCutsTableRow(const TTextRange& range);
    // Exactly one position that holds a picture or an OLE object.
    bool IsObjectRange(const TTextRange& range) const;
    bool IsObjectSelected() const;
    TDocObject* GetObjectAt(const TTextPosition& position) const;
    // Kinds of objects CollectSelectionObjects collects.
    enum : int32_t
    {
        coPictures = 1, // pictures and OLE objects that are not horizontal rules
        coHorzRules = 2,
    };
    // Appends the selected objects of the kinds to list (with their paragraphs) and
    // their one-position ranges to set; returns how many.
    int32_t CollectSelectionObjects(std::vector<TDocObject*>& list, TCompoundFragment& set,
                                    int32_t kinds);
    // The story of the caret or of every selected range; 255 when they differ.
    int32_t GetSelectionStory() const;
    bool IsInNotes() const;
    // The position is the end mark of a note's last paragraph, which keeps the note.
    bool IsNoteEndMark(const TTextPosition& position) const;
    bool RangeHasNoteEndMark(const TTextRange& range) const;
    bool SelectionHasNoteEndMark() const;
    // The note text containers of a note story in their order.
    void CollectStoryFields(std::vector<TField*>& list, int32_t story) const;
    bool FragmentHasHeading(const TCompoundFragment& set) const;
    bool SelectionHasHeading() const;
    // A field over several paragraphs starts or ends among the range's paragraphs.
    bool RangeCutsField(const TTextRange& range) const;
    bool IsWholeWordsRange(const TTextRange& range) const;
    bool IsWholeWordsSelection(const TCompoundFragment& set) const;
    bool RangeHasControlCodes(const TTextRange& range) const;
    // No selected range shows on a visible page (the whole text is paginated first).
    bool IsSelectionOffScreen();
    int32_t GetSelectionStartPar() const;

    // The ranges that bound whole-story selections and caret movement.
    TTextRange GetWholeRange() const;
    TTextRange GetMainTextRange() const;
    TTextRange GetStoryRange() const;
    TTextRange GetBodyRange() const;
    TTextRange GetCaretMoveRange() const;
    // One range per story that searches and checks go through.
    void GetBodyRanges(TCompoundFragment& set) const;

    // The selection preview: side panels show where an item lies by selecting it for a
    // moment, and take the user's own selection back afterwards.
    enum class TNeedsSymbols : uint8_t
    {
        No,
        Yes, // the item can only be seen with the special symbols shown
    };
    void PreviewSelection(const TCompoundFragment& set, TNeedsSymbols symbols);
    void PreviewSelection(const TTextRange& range, TNeedsSymbols symbols);
    // One step of the preview, from the main window's idle time.
    void ShowPreviewedSelection();
    void RestorePreviewedSelection();
    enum class TCollapse : uint8_t
    {
        No,
        Yes,
    };
    void AcceptPreviewedSelection(TCollapse collapse);

    // Where a search started, so that it can tell when it has come round.
    void ResetSearchOrigin();
    void MarkSearchOrigin();

    // The base set of a multiple selection: the ranges selected before the last one.
    TPooledFragment BaseSelection { NewFragment() };

    // --- Current and typing formats (model/CurrentFormats.cpp, model/TypingFormat.cpp) -
    // The character format in effect at an offset: that of the character before it (of
    // the first character at offset 0), with a field's own attributes inside its result.
    void GetCharFormatInPar(int32_t paragraph, int32_t offset, TCharFormat& format);
    void GetCharFormatAt(const TTextPosition& position, TCharFormat& format);
    int32_t GetLanguageAt(int32_t paragraph, int32_t offset);
    // What the paragraphs (the characters) of the ranges have in common; mixed attributes
    // are NotSet. Row ends take no part, nor do empty paragraphs in the character format.
    void GetCommonParFormat(const TCompoundFragment& set, TParFormat& format);
    void GetCommonParFormat(const TTextRange& range, TParFormat& format);
    void GetCommonCharFormat(const TCompoundFragment& set, TCharFormat& format);
    void GetCommonCharFormat(const TTextRange& range, TCharFormat& format);
    // Refreshes the current formats from the selection or the caret.
    void UpdateCurrentFormat();
    // Fills the typing records for text inserted at the position. With TForceTyping::Yes
    // the position is treated as any place, not as the caret with its current format.
    enum class TForceTyping
    {
        No,
        Yes,
    };
    void PrepareTypingFormat(const TTextPosition& position, TForceTyping force);
    // Prepares the typing records for text inserted at the position unless they were
    // prepared for it: text put in away from the caret takes the formats of where it
    // goes, not those last prepared for typing.
    void PrepareTypingFormatFor(const TTextPosition& position);
    // Keeps the plain formats at the two seams of a range for redoing its change.
    void SaveSeamFormats(const TTextRange& range);

    // The formats the toolbars and dialogs show; mixed attributes are NotSet.
    TParFormat CurrentParFormat;
    TCharFormat CurrentCharFormat;
    // The typing records: the formats of the text before and after the insertion point,
    // and the format the typed text gets.
    TCharFormat TypingBefore;
    TCharFormat TypingAfter;
    TCharFormat TypingFormat;
    // The position the typing records were last prepared for.
    TTextPosition TypingFormatPosition { NoParagraph, 0 };
    // The plain formats of the first character of a changed range and of the one after.
    TCharFormat SeamStartFormat;
    TCharFormat SeamEndFormat;

    // --- Caret placement and scrolling (model/Caret*.cpp) --------------------------------
    // Bits of the flags of SetCursor and SetCursorPos.
    enum : int32_t
    {
        scLimitedRefresh = 1, // refresh only when something relevant changed
        scKeepAfterBreak = 2, // a caret after a break code stays there
        scRemoveSelection = 4,
    };
    // Puts the caret at a paragraph and offset: clamped, located and applied.
    void SetCursorPos(int32_t paragraph, int32_t offset, int32_t lineHint, int32_t flags);
    // Applies a located position as the caret.
    void SetCursor(TTextPosition position, int32_t flags);
    // Scrolls so that the caret can be seen; the modes give the margins kept around it.
    void ScrollCaretIntoView(int32_t mode);
    // Some line of the range shows its inner part on a visible page.
    bool IsRangeVisible(const TTextRange& range);
    // Modes of ScrollCaretIntoView: the room kept around the caret.
    enum : int32_t
    {
        svPlain = 0,      // up to 3: a little room below the caret
        svCentre = 1,     // the caret in the middle of the window
        svNearTop = 2,    // the caret near the window's top
        svHorzMargin = 3, // sideways with a fifth of the window beside the caret
        svTwoLines = 4,   // two caret heights above and below
        svRoomAbove = 5,  // up to six caret heights above
        svRoomBelow = 6,  // up to six caret heights below
        svBottom = 7,     // the caret at the window's bottom edge
    };
    // The scroll origin that brings a rectangle (document view pixels) into view in a
    // mode; keepClear keeps it from under the floating command bar.
    void ComputeScrollForCaret(const TPixelRect& rect, int32_t mode, TPixelPoint& result,
                               bool keepClear);
    // Modes of MoveCursorByKey.
    enum : int32_t
    {
        mkExtend = 0, // the selection grows or shrinks from the anchor
        mkMove = 1,   // the selection ends
        mkKeep = 2,   // the selection stays as it is
    };
    // Moves the caret to the target of a navigation key (a virtual key code).
    void MoveCursorByKey(TTextPosition position, int32_t mode, int32_t key);
    // The caret with 14 pixels of room at each side and 2 above and below.
    TPixelRect GetCaretRect() const;
    bool IsCaretVisible() const;
    // Scrolls the selected ranges into view; the caret stays where it is.
    void ScrollSelectionIntoView();
    void UpdateCaretCoordinates();
    // The caret format, its font's metrics and the caret's size and slant.
    void UpdateCaretShape();
    // Tells the window where the caret stands in its client area.
    void PlaceSystemCaret();

    TPixelPoint CaretPos; // the caret's top left, document view pixels
    int32_t CaretWidth { 1 };
    int32_t CaretHeight { 1 };
    int32_t CaretXOffset { 1 }; // how far left of the character's edge it is drawn
    TCharFormat CaretFormat;
    // The metrics of the caret format's font at the zoom.
    int32_t CaretFontAscent { 0 };
    int32_t CaretFontDescent { 0 };
    bool CaretFontItalic { false };
    // The first paragraph of the table cell the caret stands in; NoParagraph outside.
    int32_t CaretCellParagraph { NoParagraph };

    // --- Caret and selection -----------------------------------------------------
    // Something is selected: the selection is more than a caret.
    bool HasSelection() const;
    // The locked fragments are to be shown: there are some, and the output is the
    // document window outside print preview.
    bool HasLockedFragments() const;
    // Exchanges the selection and its paint region with the locked fragments and
    // theirs, so that selection painting can run over the locked fragments; a second
    // call exchanges them back.
    void SwapSelectionSlots();

    TTextPosition Caret;
    TTextPosition Anchor;
    TPooledFragment Selection;
    // Of a block selection: the lines of the block that hold no selected text, each as the
    // index of the range that follows it (an index once for each such line).
    std::vector<int32_t> BlankBlockLines;
    // The second selection slot: the ranges of the locked fragments.
    TPooledFragment LockedFragments { NewFragment() };
    // The selection preview of the side panels: 0 none, 1 requested, 2 shown, 3 and 5
    // shown with enlarged selection rectangles, 4 and 6 without.
    uint8_t SelectionPreviewState { 0 };
    TPooledFragment PreviewSet { NewFragment() };
    // What the preview replaced, for taking it back.
    TPooledFragment PreviewSavedSelection { NewFragment() };
    TTextPosition PreviewSavedCaret;
    TPixelPoint PreviewSavedScroll;
    uint8_t PreviewSavedSymbols { 0 }; // the special symbols were shown before
    uint8_t PreviewNeedsSymbols { 0 };
    int64_t PreviewTick { 0 }; // TickCount of the last preview step
    // Where the current search started; paragraph NoParagraph when none.
    TPooledFragment SearchOrigin;
    // The scope, found flag and last match of the search commands.
    TSearchState Search;
    // What the Control Board's pages remember of the document.
    TPanelViewState Panels;

    // --- Editing operations ----------------------------------------------------
    // The post actions in effect: the main record, or the spare one while an
    // operation runs that is not recorded for undo.
    TPostActions& GetPostActions();

    // --- Sections (DocSections.cpp) ------------------------------------------------
    // Recomputes first and last paragraphs and numbers while dfSectionBoundsDirty is set.
    void UpdateSectionBounds();
    // The section that holds a paragraph; the final section when none does.
    TSection* SectionOfParagraph(int32_t paragraph);
    // The section whose page setup governs a paragraph: continuous breaks start no
    // new page setup.
    TSection* SectionAt(int32_t paragraph);
    // The section it inherits headers and footers from; nullptr for the first one.
    TSection* SectionBefore(const TSection& section);
    // The section after this one in the order of first paragraphs; nullptr for the last.
    TSection* SectionAfter(const TSection& section);
    // Remembered answers of walks over earlier sections; see TSectionPass.
    TSectionChains& SectionChains() { return m_sectionChains; }
    TSection* SectionOfPage(int32_t page);
    std::vector<TSection*> SectionsOfRange(const TTextRange& range);
    std::vector<TSection*> SectionsOfFragment(const TCompoundFragment& set);
    // The page setup that governs the caret.
    TPageParams GetPageParams();
    // The section format of the selection; mixed values are NotSet.
    TSectionFormat GetSelectionSectionFormat();
    // Makes a section with its defaults and a new id, placed before the final one.
    TSection* NewSection();
    // Places a section that left the document (undo) before the final one again.
    TSection* PutBackSection(std::unique_ptr<TSection> section);
    // Takes the sections with these ids out of the document, in one pass, appending them
    // to `removed` in document order. The final section never leaves.
    void TakeOutSections(const std::unordered_set<int32_t>& ids,
                         std::vector<std::unique_ptr<TSection>>& removed);
    // The section a section-break tag names, or nullptr.
    TSection* SectionById(int32_t id) const;

    // Every section; the final one (without a section break) is always last. Sections
    // enter and leave through NewSection, PutBackSection and TakeOutSections only, which
    // keep the index by id.
    std::vector<std::unique_ptr<TSection>> Sections;
    // The same sections ordered by first paragraph.
    std::vector<TSection*> SortedSections;
    // Partial formats of footnote and endnote reference marks.
    TCharFormat FootnoteRefFormat;
    TCharFormat EndnoteRefFormat;
    uint8_t NoteSeparatorFlags { 3 };

private:
    // The destructor's first step: the document stops being the active one and the one
    // at risk.
    void ForgetProgramReferences();
    void FitAllColumnWidths();
    TSection* SectionContaining(int32_t paragraph) const;
    TSection* SectionOfBreak(int32_t paragraph) const;

    std::vector<int32_t> m_flagStack; // (old value << 16) | flag number
    int32_t m_nextSectionId { 1 };
    // Section-break tags name sections by id; looking them up must not scan the list.
    std::unordered_map<int32_t, TSection*> m_sectionsById;
    TSectionChains m_sectionChains;
    std::unique_ptr<TPostActions> m_postActions;
    std::unique_ptr<TPostActions> m_sparePostActions;
    std::unique_ptr<TLayoutState> m_layoutState;
};

// Characters that may not stand in a file name, besides the control characters: the
// reserved punctuation and the typographic quotation marks of the 8-bit text.
bool IsFileNameInvalidChar(uint8_t c);

// Turns characters that may not stand in a file name into blanks (with controls-only,
// just the control characters), then trims blanks at both ends.
enum class TCleanChars
{
    All,
    ControlsOnly,
};
std::string CleanFileNameChars(const std::string& text, TCleanChars which);

// Long operations are bracketed so that an unexpected error in between makes the
// main window offer an emergency save and close the document at risk.
void BeginSensitiveOperation(TDoc* doc);
void EndSensitiveOperation();
TDoc* SensitiveDocument();
int32_t SensitiveOperationDepth();
// After the emergency handling: nothing is at risk any more.
void ResetSensitiveOperations();

// Whether a range ends after the section's last paragraph or takes in its break.
bool SectionEndsInRange(const TSection& section, const TTextRange& range);
