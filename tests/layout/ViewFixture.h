#pragma once

#include "PaginationFixture.h"
#include "foundation/Options.h"
#include "model/Colors.h"
#include "model/CompoundFragment.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"
#include "support/QuietDocWindow.h"
#include "support/TableBuilder.h"

#include <string>
#include <vector>

// A document window that records what the document asks of it; its client area is a
// bitmap of its own, so that what the document copies to the window can be read.
class TFakeDocForm : public TQuietDocWindow
{
public:
    struct TScroll
    {
        int32_t Dx { 0 };
        int32_t Dy { 0 };
        bool operator==(const TScroll&) const = default;
    };
    struct TRange
    {
        int32_t Maximum { 0 };
        int32_t LargeChange { 0 };
    };

    TFakeDocForm(TDoc& doc, int32_t width, int32_t height) : m_doc(doc) { Resize(width, height); }

    void Resize(int32_t width, int32_t height)
    {
        Client = { 0, 0, width, height };
        Screen.Allocate(width, height);
    }

    TPixelRect ClientRect() const override { return Client; }
    void ArrangeControls(const TPixelRect&) override { ++Arrangements; }
    void SetViewRect(const TPixelRect& clientRect) override { m_doc.ViewRect = clientRect; }
    void SetScrollBarRange(TScrollBarKind kind, int32_t maximum, int32_t largeChange) override
    {
        (kind == TScrollBarKind::Horizontal ? Horizontal : Vertical) = { maximum, largeChange };
    }
    void UpdateScrollBars() override { ++ScrollBarUpdates; }
    void RefreshRulers() override { ++RulerRefreshes; }
    void RefreshHorizontalRuler() override { ++HorizontalRulerRefreshes; }
    void ScrollWindow(int32_t dx, int32_t dy) override { Scrolls.push_back({ dx, dy }); }
    void UpdateWindow() override { ++WindowUpdates; }
    void PaintNow(const TRegion& clip, const std::function<void(TDeviceContext&)>& paint) override
    {
        ++Paints;
        TDeviceContext dc(Screen);
        dc.SetClipRegion(clip);
        paint(dc);
        dc.Flush();
    }
    bool IsMinimized() const override { return Minimized; }
    bool IsMaximized() const override { return Maximized; }
    void Restore() override { Minimized = false; }
    void Maximize() override { Maximized = true; }
    void BringToFront() override { ++BroughtToFront; }

    TPixelRect Client;
    TServiceBitmap Screen;
    TRange Horizontal;
    TRange Vertical;
    std::vector<TScroll> Scrolls;
    int Arrangements { 0 };
    int ScrollBarUpdates { 0 };
    int RulerRefreshes { 0 };
    int HorizontalRulerRefreshes { 0 };
    int WindowUpdates { 0 };
    int Paints { 0 };
    int BroughtToFront { 0 };
    bool Minimized { false };
    bool Maximized { false };

private:
    TDoc& m_doc;
};

class TCountingMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    void UpdateUI() override { ++Refreshes; }
    void RequestRefreshAllViews() override { ++ViewRefreshRequests; }
    void RequestDocumentBarUpdate() override { ++DocumentBarUpdates; }

    int Refreshes { 0 };
    int ViewRefreshRequests { 0 };
    int DocumentBarUpdates { 0 };
};

// Screen colours that differ from each other, so that a pixel tells which was painted.
inline constexpr int32_t SelectionColor = 0x00FFC080; // 0x00BBGGRR
inline constexpr int32_t PaperColor = 0x00FFFFFF;
inline constexpr int32_t InterpageColor = 0x00806040;
inline constexpr int32_t PageBorderColor = 0x00102030;
inline constexpr int32_t PreviewFrameColor = 0x000000FF;

// 0x00BBGGRR as the bitmap's pixels read: 0x00RRGGBB.
inline uint32_t AsPixel(int32_t color)
{
    const auto value = static_cast<uint32_t>(color);
    return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}

// A document shown in a window of 1000 x 600 pixels, with pages of its own size.
class ViewTest : public PaginationTest
{
protected:
    ViewTest() : form(doc, 1000, 600)
    {
        m_savedView = GetOptions().View;
        m_savedPalette = GetColorManager().SchemePalette();
        // Margin borders would draw into the paper that the tests read.
        GetOptions().View.Flags &= static_cast<uint16_t>(~TViewOptions::vfMarginBorders);
        TColorPalette& palette = GetColorManager().SchemePalette();
        palette.Colors[psSelection].Color = SelectionColor;
        palette.Colors[psPageBackground].Color = PaperColor;
        palette.Colors[psInterpageSpace].Color = InterpageColor;
        palette.Colors[psPageBorder].Color = PageBorderColor;
        palette.Colors[psRulerNewTabPosition].Color = PreviewFrameColor;
        GetColorManager().UseSchemePalette();
        doc.SetFlag(dfHidden, false);
        doc.DocForm = &form;
    }
    ~ViewTest() override
    {
        doc.DocForm = nullptr;
        GetOptions().View = m_savedView;
        GetColorManager().SchemePalette() = m_savedPalette;
    }

    // Pages of the given size in pixels at 100 % with half-inch margins, and text that
    // fills count pages: one short paragraph on each.
    void MakePages(int32_t widthPixels, int32_t heightPixels, int32_t count)
    {
        SetPageSize(widthPixels, heightPixels);
        TParagraphBuilder builder(Add());
        for (int32_t i = 0; i < count; ++i) {
            builder.Text("page " + std::to_string(i));
            if (i + 1 < count)
                builder.Special(ccPageBreak);
        }
        builder.End();
        doc.ResetPagination();
    }

    // Pages of the given size in pixels at 100 % with half-inch margins.
    void SetPageSize(int32_t widthPixels, int32_t heightPixels)
    {
        Params()[TPageParams::ppWidth] = widthPixels * 15;
        Params()[TPageParams::ppHeight] = heightPixels * 15;
        for (auto margin : { TPageParams::ppLeftMargin, TPageParams::ppRightMargin,
                             TPageParams::ppTopMargin, TPageParams::ppBottomMargin })
            Params()[margin] = 720;
    }

    // A paragraph, a table of two rows of two cells 96 pixels wide, and a paragraph:
    // before, a1, b1, row end, a2, b2, row end, after. The rows stand rowLeft twips in.
    void AddTableBetweenParagraphs(int32_t rowLeft = 0)
    {
        AddText("before");
        TTableBuilder table(doc);
        table.Row({ { "a1" }, { "b1" } }, 1440).Left = rowLeft;
        table.Row({ { "a2" }, { "b2" } }, 1440).Left = rowLeft;
        table.Text("after");
        doc.SetFlag(dfSectionBoundsDirty, true);
    }

    TPixelRect PageRect(int32_t page) const { return doc.GetPageRect(page); }
    // "paragraph:offset" of the caret, and of the first selected range's ends.
    std::string CaretText() const
    {
        return std::to_string(doc.Caret.Paragraph) + ":" + std::to_string(doc.Caret.Offset);
    }
    std::string SelectionText() const
    {
        if (!doc.HasSelection())
            return "none";
        const TTextRange& r = doc.Selection->Item(0);
        return std::to_string(r.Start.Paragraph) + ":" + std::to_string(r.Start.Offset) + "-" +
               std::to_string(r.End.Paragraph) + ":" + std::to_string(r.End.Offset);
    }

    TFakeDocForm form;

private:
    TViewOptions m_savedView;
    TColorPalette m_savedPalette;
};
