#pragma once

#include "foundation/DateTime.h"
#include "layout/CharFormatCache.h"
#include "model/CompoundFragment.h"
#include "model/Formats.h"
#include "model/IdTable.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/TextPosition.h"
#include "platform/Region.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TAutoList;
class TDeviceContext;
class TDocFormServices;
class TDocObject;
class TField;
class TPostActions;
class TPage;
class TStyleList;
class TTableCache;
struct TTableInfo;
struct TTableRow;
class TTableBox;

// Numbers of the document's state flags whose meaning is shared by several parts of
// the program. Other numbers are private to the code that uses them.
enum TDocFlag : int
{
    dfUnderConstruction = 0,
    dfDirectOutput = 3, // drawn for a printer or an off-screen image
    dfNoHeaderFooterLayout = 4,
    dfFlowingCell = 5,
    dfNoScrollUpdate = 7, // arranging the pages leaves the scroll origin and bars alone
    dfUserPlacedCaret = 9,
    dfWheelScroll = 10,
    dfWindowFeedback = 11, // caret and rulers follow view changes
    dfGradualScroll = 12,
    dfScrollWithoutPaint = 13,
    dfArrangingControls = 14, // the window's controls are being arranged
    dfViewWidthChanged = 15,  // the extent's width changed while they were
    dfNoRepaintAfterZoom = 16,
    dfNoPiecewiseSelectionRepaint = 17,
    dfUnclampedScroll = 18,
    dfFirstPageOnly = 19, // painting shows the first visible page only
    dfNoViewUpdate = 20,
    dfZoomFitsPages = 21,
    dfZoomKeepsScroll = 22,
    dfPaginated = 23,
    dfPageLimitReached = 24,
    dfRepaginationPending = 25,
    dfStatisticsStored = 26,
    dfStatisticsRecount = 27,
    dfSectionBoundsDirty = 28,
    dfColumnWidthsDirty = 29,
    dfKeepEditedHeaderFooter = 30,
    dfBalancingColumns = 31,
    dfNotModifying = 32,
    dfPaginationDone = 33, // cleared when pagination completes
    dfCharFormatStale = 34,
    dfTypingFormatSet = 35,
    dfKeepCaretShape = 37,
    dfNoCaretScroll = 38,
    dfCaretByKey = 39,
    dfAcrossNotes = 40,
    dfUntitled = 51,
    dfHidden = 65,
    dfHasWindow = 67,
    dfMeasuringPass = 69,
    dfManualHyphenationOffer = 71,
    dfSafeCopyOpen = 73,
    dfViewPainted = 75,
    dfPlainStreamFormat = 90,
    dfFieldListDirty = 92,
    dfNavigatingHistory = 100,
    dfPagesBeyondStart = 117,
    dfPaginationSuspended = 122,
    dfDestroyWindowOnClose = 129,
    dfSelectionCoversLabels = 131,
    dfDraftAreaValid = 152,
    dfRenumberLists = 153,
    dfCellEndAsTab = 154,
    dfTemporaryView = 157,
    dfPreviewSwitchingSymbols = 158,
    dfPreviewShown = 159,
    dfLockedSlotActive = 160, // the selection slots are exchanged (SwapSelectionSlots)
    dfSpotlightRepaint = 162,
    dfSpotlightScrollPending = 163,
    dfSpotlightCut = 164, // the Spotlight showed only the part of its range on one page
    dfMeasuringLine = 165,
};
inline constexpr int DocFlagCount = 172;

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
    bool Flag(int n) const { return Flags[static_cast<size_t>(n)] != 0; }
    void SetFlag(int n, bool on) { Flags[static_cast<size_t>(n)] = on ? 1 : 0; }
    // Set or clear flag n, remembering its value for the matching PopFlag.
    void PushFlagOn(int n);
    void PushFlagOff(int n);
    void PopFlag();
    void PopFlags(int count);

    std::array<uint8_t, DocFlagCount> Flags {};

    // --- Change state and identity ---------------------------------------------
    // Asks the main window for a refresh when the state changes.
    void SetModified(bool modified);

    uint8_t Modified { 0 };
    int32_t SerialNumber { 0 };  // program-wide counter of created documents
    int32_t ChangeCounter { 1 }; // raised by every change that affects layout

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
    // Whether the document's file lies in the templates folder.
    bool IsTemplate() const;

    std::string FileName;
    uint8_t FormatCode { 0 }; // TDocumentFormatCode
    std::u16string Author;
    std::u16string LastAuthor;
    TDateTime CreationTime { 0 };
    TDateTime ModificationTime { 0 };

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
    // Sets the zoom (fitted to the zoom mode in a window) and the device resolutions.
    void ZoomTo(int32_t percent);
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
    int32_t DraftLeftOffset { 0 };          // twips, valid while flag 152 is set
    int32_t DraftTextWidth { 0 };
    int32_t PaginatedPageCount { 0 };
    // The page from which the re-layout mark asks to re-paginate; -1 none.
    int32_t RelayoutPage { -1 };

    // --- Formats and hyphenation ---------------------------------------------------
    TCharFormat DefaultCharFormat;
    uint8_t AutoHyphenate { 0 };
    uint8_t HyphenateCaps { 1 };
    int32_t HyphenationZone { 360 };
    int32_t ConsecutiveHyphenLimit { 0 }; // 0 = none
    int32_t DefaultTabStop { 720 };
    std::unique_ptr<TStyleList> Styles; // what the formats' style attributes index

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

    TIdTable<TTableRow> TableRowTable;
    std::unique_ptr<TTableCache> TableCache;

    // --- Line layout (layout/MeasuringState.cpp, layout/ParagraphLayout.cpp) ---------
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
    // Keeps a scroll origin inside the extent; nothing while flag 18 is set.
    void ClampScrollPos(TPixelPoint& point) const;
    // Scroll the window's content: by moving the pixels when most of the view stays
    // in sight, else by painting everything again.
    void ScrollToY(int32_t y);
    void ScrollToX(int32_t x);
    // Paints the update region (the whole view when there is none) and forgets it.
    // dc is the window's paint context, a printer's or a preview image's (flag 3:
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

    // --- View state (model/ViewState.cpp) ------------------------------------------
    // Sets the scroll origin, kept inside the extent, and moves the view there.
    void SetScrollPos(TPixelPoint point);
    // The text the Spotlight keeps bright: the selection, else the caret's line or
    // paragraph.
    TTextRange GetFocusRange();
    // Has the next paint draw the Spotlight area again (and centre it).
    void InvalidateSpotlight();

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

    // --- Fields (model/Fields.cpp) ----------------------------------------------------
    bool HasFields() const;
    // Adds to list, each once, the fields of the kind (255 any) and type code (-1 any)
    // that overlap some range of the set.
    void CollectFieldsInFragment(const TCompoundFragment& set, int32_t kind,
                                 std::vector<TField*>& list, int32_t typeCode) const;
    // Gives the page-dependent fields of a header or footer container's range the
    // values of the page (model/FieldResults.cpp).
    void UpdateFieldResultsForPage(TField* container, int32_t pageIndex, TTextRange& range);

    // --- Language tools (language/SpellcheckManager.cpp) -------------------------------
    uint8_t SpellState { 0 }; // background spell checking; 1 not started yet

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
    // The second selection slot: the ranges of the locked fragments.
    TPooledFragment LockedFragments { NewFragment() };
    // The selection preview of the side panels: 0 none, 1 requested, 2 shown, 3 and 5
    // shown with enlarged selection rectangles, 4 and 6 without.
    uint8_t SelectionPreviewState { 0 };
    // Where the current search started; paragraph NoParagraph when none.
    TPooledFragment SearchOrigin;

    // --- Editing operations ----------------------------------------------------
    // The post actions in effect: the main record, or the spare one while an
    // operation runs that is not recorded for undo.
    TPostActions& GetPostActions();

    // --- Sections (DocSections.cpp) ------------------------------------------------
    // Recomputes first and last paragraphs and numbers while flag 28 is set.
    void UpdateSectionBounds();
    // The section that holds a paragraph; the final section when none does.
    TSection* SectionOfParagraph(int32_t paragraph);
    // The section whose page setup governs a paragraph: continuous breaks start no
    // new page setup.
    TSection* SectionAt(int32_t paragraph);
    TSection* SectionOfPage(int32_t page);
    std::vector<TSection*> SectionsOfRange(const TTextRange& range);
    std::vector<TSection*> SectionsOfFragment(const TCompoundFragment& set);
    // The page setup that governs the caret.
    TPageParams GetPageParams();
    // The section format of the selection; mixed values are NotSet.
    TSectionFormat GetSelectionSectionFormat();
    // Makes a section with its defaults and a new id, placed before the final one.
    TSection* NewSection();
    // The section a section-break tag names, or nullptr.
    TSection* SectionById(int32_t id) const;

    // Every section; the final one (without a section break) is always last.
    std::vector<std::unique_ptr<TSection>> Sections;
    // The same sections ordered by first paragraph.
    std::vector<TSection*> SortedSections;
    // Partial formats of footnote and endnote reference marks.
    TCharFormat FootnoteRefFormat;
    TCharFormat EndnoteRefFormat;
    uint8_t NoteSeparatorFlags { 3 };

private:
    void FitAllColumnWidths();
    TSection* SectionContaining(int32_t paragraph) const;
    TSection* SectionOfBreak(int32_t paragraph) const;

    std::vector<int32_t> m_flagStack; // (old value << 16) | flag number
    int32_t m_nextSectionId { 1 };
    std::unique_ptr<TPostActions> m_postActions;
    std::unique_ptr<TPostActions> m_sparePostActions;
};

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
