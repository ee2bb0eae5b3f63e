/*
 * Builds, lays out and paints hidden documents used as previews. Documents come either from a file
 * (OpenPreviewDocument) or from RTF generated in memory (the one-line sample and the properties
 * sheet). The prepare functions give every section its preview pages and then call LayOutPreview,
 * which repaginates at the zoom and arranges the pages for a view of the given size.
 * PaintPreviewPages draws the result, so page setup and object fitting must come before layout,
 * and layout before painting.
 */
#include "documents/DocPreviews.h"

#include "documents/DocDispatcher.h"
#include "foundation/DateFormatting.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "layout/BoxPainter.h"
#include "layout/Page.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace {

// The endless page of the readable previews and the properties sheet, twips.
constexpr int32_t EndlessPageHeight = 31680;
// The hanging indent of the properties sheet's lines, twips.
constexpr int32_t SheetLabelIndent = 1728;
constexpr int32_t SheetMarginPixels = 7;
// The widest page there is: no one-line sample wraps on it.
constexpr int32_t OneLinePageWidthTwips = 31680;
constexpr int32_t SheetFontHalfPoints = 18;

// Section pixel sizes are refreshed for the new zoom before the old pages are cleared and
// everything is paginated again.
void SetZoomAndPaginate(TDoc& doc, uint8_t mode, int32_t percent)
{
    doc.SetZoomState(percent, mode);
    doc.SetZoom(percent);
    doc.UpdateSectionPixels();
    doc.ClearPages();
    doc.ResetPagination();
    doc.PaginateAll();
}

// One endless page, width twips wide with the same margin on every side, for every section.
void SetEndlessPages(TDoc& doc, int32_t widthTwips, int32_t marginTwips)
{
    SetPreviewPages(doc, widthTwips, EndlessPageHeight, marginTwips, marginTwips);
}

// Objects wider than the width shrink to it, keeping their proportions.
void FitObjectsToWidth(TDoc& doc, int32_t width)
{
    // Ids run from 1 to LastId and may have gaps, so missing ids are skipped.
    for (int32_t id = 1; id <= doc.ObjectTable.LastId(); ++id) {
        TDocObject* object = doc.ObjectTable.Find(id);
        if (!object)
            continue;
        const int32_t natural = std::max(1, object->GetPixelSize().Width);
        // This is the largest scale percentage that keeps the object within the width: width 400
        // and natural width 800 give 50. The 64-bit product avoids overflow, and the max(1) guards
        // keep both the divisor and the result above zero.
        const int32_t limit = std::max(1, static_cast<int32_t>(int64_t { width } * 100 / natural));
        TDocObjFormatParams& format = object->Format;
        // Uniformly scaled objects only have their single scale capped.
        if (format.Scaled) {
            format.UniformScale = std::min(format.UniformScale, limit);
            continue;
        }
        if (format.HorzScale <= limit)
            continue;
        // The vertical scale shrinks by the same ratio as the horizontal: HorzScale 100, VertScale
        // 80 and limit 50 give VertScale 40 and HorzScale 50.
        format.VertScale =
            std::max<int32_t>(1, static_cast<int32_t>(int64_t { format.VertScale } * limit /
                                                      std::max(1, format.HorzScale)));
        format.HorzScale = limit;
    }
}

void AppendRtfText(std::string& rtf, std::u16string_view text)
{
    for (const char16_t unit : text) {
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            rtf += '\\';
            rtf += static_cast<char>(unit);
        } else if (unit == u'\r' || unit == u'\n' || unit == u'\v') {
            rtf += "\\line ";
        } else if (unit < 0x20) {
            rtf += ' ';
        } else if (unit < 0x80) {
            rtf += static_cast<char>(unit);
        } else {
            rtf += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
        }
    }
}

std::u16string DateText(TDateTime value)
{
    // A zero time gives empty text, which the properties sheet shows as "(None)".
    return value == 0 ? std::u16string() : FormatShortDateTime(value);
}

} // namespace

void SetPreviewPages(TDoc& doc, int32_t width, int32_t height, int32_t margin, int32_t rightMargin)
{
    for (auto& section : doc.Sections) {
        // Each section starts from default page parameters, so only size and margins differ, and
        // ClampPageParams sees the values before they are stored.
        TPageParams params;
        SetDefaultPageParams(params);
        params[TPageParams::ppWidth] = width;
        params[TPageParams::ppHeight] = height;
        params[TPageParams::ppLeftMargin] = margin;
        params[TPageParams::ppRightMargin] = rightMargin;
        params[TPageParams::ppTopMargin] = margin;
        params[TPageParams::ppBottomMargin] = margin;
        ClampPageParams(params);
        section->PageParams = params;
    }
}

void ArrangePreviewPages(TDoc& doc, int32_t width, int32_t height)
{
    doc.ViewRect = { 0, 0, std::max(1, width), std::max(1, height) };
    doc.ScrollOrigin = { 0, 0 };
    // The arrangement skips hidden documents, and a preview's document is one.
    TPushedFlags shown(doc, { dfHidden }, TPushedFlags::TValue::Off);
    TPushedFlags noScroll(doc, { dfNoScrollUpdate });
    doc.ArrangePages();
}

std::unique_ptr<TDoc> OpenPreviewDocument(const std::string& fileName, int32_t format,
                                          std::span<const TDocFlag> flags, bool propertiesOnly)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    for (TDocFlag flag : flags)
        doc->SetFlag(flag, true);
    if (propertiesOnly)
        doc->SetFlag(dfNoContent, true);
    TDocOpeningOptions options;
    options.FileName = fileName;
    options.Format = format;
    TMainFormServices* mainForm = GetMainForm();
    if (mainForm)
        mainForm->PushStatusText();
    // The status text pushed above is popped on every way out, including a failed open and a
    // caught exception.
    TScopeGuard popStatus([mainForm] {
        if (mainForm)
            mainForm->PopStatusText();
    });
    try {
        if (!doc->OpenDocument(options))
            return nullptr;
    } catch (const std::exception&) {
        // A damaged file a reader gives up on is a preview that shows nothing.
        return nullptr;
    }
    TDocDispatcher& dispatcher = GetDocDispatcher();
    dispatcher.ReopenFileName = fileName;
    dispatcher.ReopenPassword = doc->Password;
    return doc;
}

void PrepareReadablePreview(TDoc& doc, int32_t pageWidth, int32_t viewWidth, int32_t viewHeight)
{
    // Objects are fitted in pixels first; the same width in twips then becomes the margin-less
    // endless page. Both must come before the layout at 100 %.
    const int32_t width = std::max(1, pageWidth);
    doc.ViewMode = 1;
    FitObjectsToWidth(doc, width);
    SetEndlessPages(doc, doc.LayoutPixelsToTwips(width), 0);
    LayOutPreview(doc, 0, 100, viewWidth, viewHeight);
}

void PreparePageLayoutPreview(TDoc& doc, int32_t width, int32_t height)
{
    doc.ViewMode = 0;
    // This first arrangement sets the view rectangle before FitZoomToView computes the zoom.
    // LayOutPreview arranges again after paginating at that zoom.
    ArrangePreviewPages(doc, width, height);
    doc.SetZoomState(doc.VertZoom, 3);
    LayOutPreview(doc, 3, doc.FitZoomToView({ width, height, 0 }), width, height);
}

std::unique_ptr<TDoc> MakeOneLineDocument(std::u16string_view text)
{
    std::string rtf = "{\\rtf1\\ansi\\paperw" + std::to_string(OneLinePageWidthTwips) +
                      "\\margl0\\margr0\\margt0\\margb0\\pard ";
    // Every character as its code, so that no name can break the markup.
    for (const char16_t unit : text)
        rtf += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
    rtf += "\\par}";
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    doc->SetFlag(dfQuietOpen, true);
    doc->SetFlag(dfKeepZoom, true);
    if (!OpenDocumentFromMemory(*doc,
                                { reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() }) ||
        doc->ParCount() == 0)
        return nullptr;
    doc->ViewMode = 0;
    return doc;
}

void LayOutPreview(TDoc& doc, uint8_t zoomMode, int32_t zoom, int32_t width, int32_t height)
{
    SetZoomAndPaginate(doc, zoomMode, zoom);
    ArrangePreviewPages(doc, width, height);
}

std::string PropertiesSheetRtf(const TDoc& source, int32_t widthTwips, int32_t marginTwips,
                               const std::string& fontName)
{
    // Colour 1 is navy for the labels and colour 2 silver for "(None)". The leading ';' keeps
    // entry 0 as the default colour.
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 ";
    AppendRtfText(rtf, std::u16string(fontName.begin(), fontName.end()));
    rtf += ";}}{\\colortbl;\\red0\\green0\\blue128;\\red192\\green192\\blue192;}";
    const std::string margin = std::to_string(marginTwips);
    rtf += "\\paperw" + std::to_string(widthTwips) + "\\paperh" +
           std::to_string(EndlessPageHeight) + "\\margl" + margin + "\\margr" + margin + "\\margt" +
           margin + "\\margb" + margin + "\n";
    auto line = [&rtf](const char* label, const std::u16string& value) {
        // The hanging indent puts the label at the margin; the tab jumps to SheetLabelIndent,
        // where wrapped value lines stay. \fs counts half points, so 18 is 9 points. The two \par
        // leave an empty line between entries.
        rtf += "\\pard\\li" + std::to_string(SheetLabelIndent) + "\\fi-" +
               std::to_string(SheetLabelIndent) + "\\f0\\fs" + std::to_string(SheetFontHalfPoints) +
               "{\\b\\cf1 " + label + "\\tab}";
        if (value.empty()) {
            rtf += "{\\b\\cf2 (None)}";
        } else {
            rtf += "{";
            AppendRtfText(rtf, value);
            rtf += "}";
        }
        rtf += "\\par\\par\n";
    };
    line("Title:", source.Title);
    line("Subject:", source.Subject);
    line("Author:", source.Author);
    line("Keywords:", source.Keywords);
    line("Comment:", source.Comments);
    line("Created on:", DateText(source.CreationTime));
    // The modification lines appear only when that time is set and differs from creation; the last
    // author appears only with them.
    if (source.ModificationTime != 0 && source.ModificationTime != source.CreationTime) {
        line("Last modified on:", DateText(source.ModificationTime));
        if (!source.LastAuthor.empty())
            line("Last modified by:", source.LastAuthor);
    }
    rtf += "}";
    return rtf;
}

std::unique_ptr<TDoc> MakePropertiesSheet(const TDoc& source, int32_t width, int32_t viewWidth,
                                          int32_t viewHeight, const std::string& fontName)
{
    auto sheet = std::make_unique<TDoc>(TDocVisibility::Hidden);
    const int32_t pageWidth = std::max(1, width);
    // Pixels are converted with the new sheet's own conversion, before any RTF is loaded into it.
    const std::string rtf =
        PropertiesSheetRtf(source, sheet->LayoutPixelsToTwips(pageWidth),
                           sheet->LayoutPixelsToTwips(SheetMarginPixels), fontName);
    sheet->SetFlag(dfQuietOpen, true);
    sheet->SetFlag(dfKeepZoom, true);
    if (!OpenDocumentFromMemory(*sheet,
                                { reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() }))
        return nullptr;
    sheet->ViewMode = 1;
    LayOutPreview(*sheet, 0, 100, viewWidth, viewHeight);
    return sheet;
}

void PaintPreviewPages(TDoc& doc, TDeviceContext& dc, const TPreviewPaintView& view)
{
    TPushedFlags direct(doc, { dfDirectOutput });
    for (int32_t i = 0; i < doc.PageCount(); ++i) {
        TPage& page = *doc.Pages[static_cast<size_t>(i)];
        const TPixelRect placed = doc.GetPageRect(i);
        // Pages are taken as ordered top to bottom. The first page whose top, less Reach, lies
        // below ScrollY + Height ends the loop: with ScrollY 500, Height 300 and Reach 0, a page
        // at top 900 stops it.
        if (placed.Top - view.Reach > view.ScrollY + view.Height)
            break;
        // A page ending above the view, widened by Reach, is skipped without stopping the loop.
        if (placed.Bottom + view.Reach >= view.ScrollY) {
            const TPixelRect rect = placed.Offset(-view.ScrollX - view.ShiftLeft, -view.ScrollY);
            if (view.FramePages) {
                dc.FillRect(rect, view.PageColor);
                dc.FrameRect({ rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1 },
                             view.FrameColor);
            }
            PaintBoxTree(&page, dc, rect.Left, rect.Top, nullptr);
        }
        // With FirstPageOnly the loop ends after the first page, whether or not that page met the
        // view.
        if (view.FirstPageOnly)
            break;
    }
}

int32_t PreviewDocHeight(const TDoc& doc)
{
    return doc.DocHeight;
}

int32_t PreviewDocWidth(const TDoc& doc)
{
    return doc.DocWidth;
}
