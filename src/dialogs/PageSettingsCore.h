#pragma once

#include "model/EngineUtils.h"
#include "model/Section.h"
#include "model/TextPosition.h"
#include "platform/PrinterSetup.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TDoc;

// The rules of the Page Settings dialog, apart from its widgets.

inline constexpr int32_t MinPageSide = 1440;   // 1 inch
inline constexpr int32_t MaxPageSide = 31680;  // 22 inches
inline constexpr int32_t MinTextExtent = 180;  // what the margins must leave of the page

// --- Program-run memories ------------------------------------------------------------

// Copy and Paste of a whole page record.
struct TPageSettingsClipboard
{
    bool Present { false };
    TPageParams Params;
};
TPageSettingsClipboard& PageSettingsClipboard();
// The tab the dialog showed when it last closed; it reopens on it.
int32_t& RememberedPageSettingsTab();

// --- The page record ---------------------------------------------------------------------

bool IsLandscape(const TPageParams& params);
// A flag byte of ppFlags as 0 or 1.
void SetPageFlagByte(TPageParams& params, TPageParams::PageFlag flag, bool on);

// The entries of the paper format list: the predefined sizes in table order, shown
// without their marks, then "custom" only while the size matches none of them.
struct TPaperFormatEntry
{
    int32_t Size { 0 }; // index into the page size table; CustomPageSize for "custom"
    std::string Text;
};
std::vector<TPaperFormatEntry> PaperFormatList(const TPageParams& params);
// The list row the record's size stands on.
int32_t PaperFormatRow(const TPageParams& params);
// Takes a predefined size, its sides swapped in landscape; false (nothing changed) for
// "custom" or an index outside the table.
bool ChoosePaperFormat(TPageParams& params, int32_t size);
// Turns the page: when the orientation changes, the sides swap only if the page has the
// shape of the orientation it leaves. False when the orientation was that already.
bool SetPageOrientation(TPageParams& params, bool landscape);

// The largest margin each pair may have on the page; never below 0.
int32_t MaxSideMargin(const TPageParams& params);
int32_t MaxTopBottomMargin(const TPageParams& params);

// A length edit's reading: the record keeps its exact twips while the edit shows what it
// would show for them, so that opening and closing the dialog never rounds a size.
int32_t ReadLengthEdit(int32_t currentTwips, int32_t editUnits, uint8_t unit);

// --- The checks of OK --------------------------------------------------------------------

// The refusal when the margins leave less than MinTextExtent of the page; none when they fit.
std::optional<std::string> PageSizeProblem(const TPageParams& params);

// Where the printer's minimum margins come from; nullptr puts back the printer's.
using TPrinterMinMarginsSource = std::function<TPrinterMargins(int32_t width, int32_t height,
                                                              bool landscape)>;
void SetPrinterMinMarginsSource(TPrinterMinMarginsSource source);
TPrinterMargins PrinterMinMargins(const TPageParams& params);

// Whether some page of the document has a header or a footer: a section uses one of its
// own or one it inherits.
bool DocumentHasHeadersOrFooters(TDoc& doc);
// Whether a margin lies outside the printable area; the header and footer distances count
// only when the document has headers or footers.
bool MarginsOutsidePrinter(const TPageParams& params, const TPrinterMargins& minimum,
                           bool headersFooters);
// Raises every offending value to its minimum.
void RaiseToPrinterMinimum(TPageParams& params, const TPrinterMargins& minimum,
                           bool headersFooters);

// The sections the scope names, widened over neighbours joined by continuous breaks.
struct TContinuousSections
{
    bool Grown { false };
    TTextRange Range;          // the widened paragraph range
    int32_t SectionCount { 0 }; // sections in it
};
// Only "This section" and "Selected sections" are checked; other scopes never grow.
TContinuousSections FindContinuousSections(TDoc& doc, int32_t scope);

// What OK decided after the numbers were found valid.
struct TPageSettingsOkResult
{
    bool Close { false };
    bool Refill { false }; // the record changed (Yes raised margins)
    TTextRange Range;      // Start.Paragraph NotSet: no range
};
// The checks of OK in order: the page size, the printer's printable area (showMargins
// runs before that question), continuous section runs. doc may be null (no printer
// header check, no section check). The state flags are those of the command state.
TPageSettingsOkResult CheckPageSettingsOk(TDoc* doc, TPageParams& params, int32_t scope,
                                          uint8_t stateFlags,
                                          const std::function<void()>& showMargins);

// --- Scopes ----------------------------------------------------------------------------------

// The "Apply to" choices: those of the document with "Selected text" proposed as "Whole
// document"; from the Sections page only "This section".
void ListPageSettingsScopes(TDoc* doc, uint8_t stateFlags, std::vector<TScopeListEntry>& list,
                            int32_t& chosen);

// Makes the record the page setup of the whole document (the Default button's change).
void ApplyPageSettingsToWholeDocument(TDoc& doc, const TPageParams& params);

// The preview of the record, the part the scope changes marked, as width x height pixels
// (0x00RRGGBB rows); empty when nothing can be drawn.
std::vector<uint32_t> PageSettingsPreviewPixels(const TPageParams& params, int32_t scope,
                                                int32_t width, int32_t height,
                                                int32_t background);
// A small page of US Letter in the orientation, for the orientation pictures.
TPageParams OrientationPicturePage(bool landscape);
