#pragma once

// The sheets of one print job: the paper and the print zoom of each page, the slots of a
// sheet side each page goes into, cut lines, and the device's jobs and pages.

#include "output/PrintImposition.h"
#include "output/PrintJob.h"
#include "platform/PrinterDevice.h"

#include <cstdint>
#include <vector>

class TDoc;
class TPage;

// How the listed pages lie on the sheets.
struct TImposition
{
    int32_t PagesPerSheet { 1 };
    TSheetGrid Grid;
    bool AllLandscape { false }; // no page needs turning on the sheet
    double Shrink { 1.0 };       // the extra factor that keeps pages inside the printable area
};

// The smallest extra shrink factor: below it the pages would vanish to specks.
inline constexpr double MinimumShrink = 0.05;

// A page's own margins measured against the printer's reach.
struct TPageMarginCheck
{
    double Factor { 1.0 }; // below 1 when the page has to shrink to print whole
};

class TSheetPrinter
{
public:
    TSheetPrinter(TDoc& doc, TPrinterDevice& device, const TPrintChoices& choices,
                  const std::vector<int32_t>& pages, const TImposition& imposition);
    TSheetPrinter(const TSheetPrinter&) = delete;
    TSheetPrinter& operator=(const TSheetPrinter&) = delete;

    const TImposition& Imposition() const { return m_imposition; }
    void SetShrink(double shrink);
    int32_t SlotCounter() const { return m_slotCounter; }
    int32_t ListCount() const { return static_cast<int32_t>(m_pages.size()); }

    // Sets the paper for the page and says how far the page must shrink so that its
    // margins keep clear of the printer's unprintable border.
    TPageMarginCheck CheckPageMargins(const TPage& page);

    // False when the device cannot start the job.
    bool StartJob();
    // Ends the open sheet side and the job, when one is open.
    void EndJob();
    bool JobOpen() const { return m_jobOpen; }
    // Prints the list position into the next slot; a position outside the list leaves
    // the slot empty.
    void PrintSlot(int32_t position);
    // Leaves the next slot empty without starting a sheet side.
    void SkipSlot() { ++m_slotCounter; }
    // One empty sheet side (for the missing back of a manual two-sided stack).
    void PrintBlankPage();
    // Whether the sheet side open now gets cut lines when it ends.
    void SetCutLinesDue(bool due) { m_cutLinesDue = due; }
    // False once the device failed to start a sheet side.
    bool DeviceFailed() const { return m_deviceFailed; }

private:
    struct TPaper
    {
        int32_t Width { 0 }; // twips, as the paper lies
        int32_t Height { 0 };
        bool Landscape { false };
        bool operator==(const TPaper&) const = default;
    };
    struct TPlacement
    {
        bool Rotated { false };
        double Scale { 1.0 }; // the page's size on the paper before the extra shrink
    };

    bool IsRotated(const TPage& page) const;
    TPaper PaperFor(const TPage& page) const;
    TDuplexMode DuplexFor(bool landscape) const;
    // Sets the device's paper for the page; returns how the page lies on it.
    TPlacement SetPaperFor(const TPage& page);
    void SetPrintZoom(double scale);
    void PrintPageInSlot(int32_t pageIndex);
    bool EnsurePageOpen();
    void EndSheet();
    void DrawCutLines();
    void DrawDottedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void ReportProgress() const;

    TDoc& m_doc;
    TPrinterDevice& m_device;
    const TPrintChoices& m_choices;
    const std::vector<int32_t>& m_pages;
    TImposition m_imposition;

    TPaper m_paper;
    bool m_paperSet { false };
    TDuplexMode m_duplex { TDuplexMode::Unchanged };
    int32_t m_vertZoom { 0 }; // the print zoom in effect; 0 before the first page
    int32_t m_horzZoom { 0 };

    int32_t m_slotCounter { 0 };
    bool m_pageOpen { false };
    bool m_jobOpen { false };
    bool m_cutLinesDue { false };
    bool m_deviceFailed { false };
    // The sheet side's imposition rectangle, device pixels.
    int32_t m_left { 0 };
    int32_t m_top { 0 };
    int32_t m_right { 0 };
    int32_t m_bottom { 0 };
};
