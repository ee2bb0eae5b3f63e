#pragma once

#include "model/Section.h"

#include <cstdint>

class TBox;
class TDoc;
class TLine;
class TPage;
class TPar;

// Background pagination waits for this pause in the user's input, milliseconds, and then
// runs to the document's end in slices of at most SliceMs, so that a key pressed during a
// slice waits no longer than that.
inline constexpr int64_t BackgroundPaginationPauseMs = 300;
inline constexpr int64_t BackgroundPaginationSliceMs = 20;
// The draft views' virtual page shrinks in steps of one page height, down to one.
inline constexpr int32_t DraftPageStep = 15840;

// How long ago the user last typed or clicked, in milliseconds. The main window
// installs its own source; without one there has been no input for a long time.
using TInputIdleSource = int64_t (*)();
void SetInputIdleSource(TInputIdleSource source);
int64_t MillisecondsSinceInput();

// The width the lines of "Draft View (wrap to window)" wrap at, twips: the window's
// view width less the draft text area's left offset on both sides. Wider tables and
// objects widen the text area, not the lines.
int32_t DraftWrapWidth(TDoc& doc);

// The side margins of a page: exchanged on odd page indexes with mirror margins.
struct TSideMargins
{
    int32_t Left { 0 };
    int32_t Right { 0 };
};
TSideMargins GetPageSideMargins(const TPageParams& params, int32_t pageIndex);

// The paragraph's last line is placed and ends at the paragraph's end.
bool ParagraphFullyPlaced(const TPar& paragraph);

// The last main-text line placed on the pages, and where the text goes on after it.
struct TLastMainText
{
    TLine* Line { nullptr };
    TPage* Page { nullptr }; // the page that holds it
    // The paragraph the next page starts with.
    int32_t NextParagraph { 0 };
};
TLastMainText FindLastMainText(TDoc& doc);

// Builds the bands of a page; returns whether a continuous section break lets the
// next section go on on the same page.
bool FillPageBand(TPage* page);
// Places the page's carried notes of the kind (siFootnotes, siEndnotes) in the column.
uint8_t PlaceNotes(TBox* column, int32_t kind);
// Lays out the header and footer of a page in print layout.
void LayoutPageHeadersFooters(TPage* page, int32_t firstParagraph, const TPageParams& params);
