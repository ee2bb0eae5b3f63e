#pragma once

// A printer that keeps what a print job did to it: its jobs, the papers set, the sheet
// sides with the pages placed on each. Low resolution, so that painting costs little; the
// pages are painted on a measuring context unless a test asks for real pixels.

#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"
#include "platform/ServiceBitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TRecordingPrinter : public TPrinterDevice
{
public:
    struct TPaper
    {
        int32_t Width { 0 };
        int32_t Height { 0 };
        bool Landscape { false };
        TDuplexMode Duplex { TDuplexMode::Unchanged };
        bool operator==(const TPaper&) const = default;
    };
    struct TPlacement
    {
        int32_t Page { -1 }; // 0-based page index
        int32_t Left { 0 };
        int32_t Top { 0 };
        int32_t Width { 0 };
        int32_t Height { 0 };
        bool Rotated { false };
    };
    struct TSheetSide
    {
        int32_t Job { 0 }; // 0-based
        TPaper Paper;
        std::vector<TPlacement> Pages;
        // The side's pixels, when PaintPixels was set: 0x??RRGGBB.
        std::shared_ptr<TServiceBitmap> Pixels;
    };

    explicit TRecordingPrinter(int32_t resolution = 72) : m_resolution(resolution) {}

    // Settings of the fake.
    std::string PrinterName { "Recorder" };
    TPrinterMargins Margins; // the unprintable border, twips
    bool FailBeginJob { false };
    bool PaintPixels { false };

    // What happened.
    std::vector<std::string> Jobs; // the document name of each job
    std::vector<TPaper> Papers;    // every SetPaper call
    std::vector<TSheetSide> Sides;
    bool JobOpen { false };

    // The page numbers (1-based, 0 for an empty side) of each side, in order.
    std::vector<std::vector<int32_t>> PageNumbersBySide() const
    {
        std::vector<std::vector<int32_t>> sides;
        for (const TSheetSide& side : Sides) {
            std::vector<int32_t> numbers;
            for (const TPlacement& placement : side.Pages)
                numbers.push_back(placement.Page + 1);
            sides.push_back(numbers);
        }
        return sides;
    }

    std::string Name() const override { return PrinterName; }
    std::vector<TPaperSize> SupportedPapers() const override { return {}; }
    void SetPaper(int32_t widthTwips, int32_t heightTwips, bool landscape,
                  TDuplexMode duplex) override
    {
        m_paper = { widthTwips, heightTwips, landscape, duplex };
        Papers.push_back(m_paper);
    }
    int32_t ResolutionX() const override { return m_resolution; }
    int32_t ResolutionY() const override { return m_resolution; }
    int32_t PaperWidthPixels() const override { return ToPixels(m_paper.Width); }
    int32_t PaperHeightPixels() const override { return ToPixels(m_paper.Height); }
    TPrinterMargins MinimumMargins() const override { return Margins; }

    bool BeginJob(const std::string& documentName) override
    {
        if (FailBeginJob)
            return false;
        Jobs.push_back(documentName);
        JobOpen = true;
        return true;
    }
    void EndJob() override { JobOpen = false; }
    bool StartPage() override
    {
        TSheetSide side;
        side.Job = static_cast<int32_t>(Jobs.size()) - 1;
        side.Paper = m_paper;
        if (PaintPixels) {
            side.Pixels = std::make_shared<TServiceBitmap>();
            side.Pixels->Allocate(PaperWidthPixels(), PaperHeightPixels());
            side.Pixels->FillRect({ 0, 0, PaperWidthPixels(), PaperHeightPixels() }, 0xFFFFFF);
            m_canvas = std::make_unique<TDeviceContext>(*side.Pixels, m_resolution);
        } else {
            m_canvas = std::make_unique<TDeviceContext>(m_resolution, m_resolution);
        }
        Sides.push_back(std::move(side));
        return true;
    }
    TDeviceContext& Page() override { return *m_canvas; }
    void EndPage() override
    {
        if (m_canvas)
            m_canvas->Flush();
        m_canvas.reset();
    }
    void NotePagePlaced(int32_t pageIndex, int32_t left, int32_t top, int32_t width, int32_t height,
                        bool rotated) override
    {
        Sides.back().Pages.push_back({ pageIndex, left, top, width, height, rotated });
    }

private:
    int32_t ToPixels(int32_t twips) const
    {
        return static_cast<int32_t>(int64_t { twips } * m_resolution / 1440);
    }

    int32_t m_resolution;
    TPaper m_paper;
    std::unique_ptr<TDeviceContext> m_canvas;
};
