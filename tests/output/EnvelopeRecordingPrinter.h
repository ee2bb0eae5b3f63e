/*
 * Gives the envelope printing tests a TPrinterDevice that prints nothing. It copies the job name,
 * each SetPaper call, each placed page and each ended job into a TEnvelopePrintRecord held by the
 * caller, where a test reads them after the print call.
 */
#pragma once

#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"

#include <string>
#include <vector>

// What an envelope job did on the recording printer; it outlives the device.
struct TEnvelopePrintRecord
{
    // One NotePagePlaced call: the page index and the rectangle it went to, in device pixels.
    struct TPlaced
    {
        int32_t Page;
        int32_t Left;
        int32_t Top;
        int32_t Width;
        int32_t Height;
    };
    // One SetPaper call, with the sizes in twips as passed.
    struct TPaper
    {
        int32_t Width;
        int32_t Height;
        bool Landscape;
    };
    std::string JobName;
    // Counts EndJob calls, so a test can check that the job is closed exactly once.
    int32_t EndedJobs { 0 };
    std::vector<TPaper> Papers;
    std::vector<TPlaced> Placed;
};

// A printer that keeps the papers set and where each page went. Its paper is US Letter at
// 300 dpi.
class TRecordingEnvelopePrinter : public TPrinterDevice
{
public:
    static constexpr int32_t Dpi = 300;
    // 8.5 by 11 inches at 300 dpi gives 2550 by 3300 pixels.
    static constexpr int32_t PaperWidth = 2550;
    static constexpr int32_t PaperHeight = 3300;

    explicit TRecordingEnvelopePrinter(TEnvelopePrintRecord& record) : m_record(record) {}

    std::string Name() const override { return "Envelope tray"; }
    std::vector<TPaperSize> SupportedPapers() const override { return {}; }
    void SetPaper(int32_t widthTwips, int32_t heightTwips, bool landscape, TDuplexMode) override
    {
        m_record.Papers.push_back({ widthTwips, heightTwips, landscape });
    }
    int32_t ResolutionX() const override { return Dpi; }
    int32_t ResolutionY() const override { return Dpi; }
    int32_t PaperWidthPixels() const override { return PaperWidth; }
    int32_t PaperHeightPixels() const override { return PaperHeight; }
    TPrinterMargins MinimumMargins() const override { return {}; }
    bool BeginJob(const std::string& documentName) override
    {
        m_record.JobName = documentName;
        // Returning Starts lets a test make the job fail to begin, after the name is already
        // recorded.
        return Starts;
    }
    void EndJob() override { ++m_record.EndedJobs; }
    bool StartPage() override { return true; }
    TDeviceContext& Page() override { return m_canvas; }
    void EndPage() override {}
    void NotePagePlaced(int32_t page, int32_t left, int32_t top, int32_t width, int32_t height,
                        bool) override
    {
        m_record.Placed.push_back({ page, left, top, width, height });
    }

    bool Starts { true };

private:
    // A reference to the caller's record, which must stay alive for as long as the printer is
    // used.
    TEnvelopePrintRecord& m_record;
    // The page surface handed out by Page(), at the same 300 dpi on both axes as the resolution
    // reported.
    TDeviceContext m_canvas { Dpi, Dpi };
};
