#pragma once

#include "model/Doc.h"
#include "platform/Files.h"
#include "platform/Region.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class TDeviceContext;


// The flags a preview sets on its hidden document before opening it: no question about a
// file in use, a wrong format or a binary file (dfQuietOpen), the zoom not taken from the
// options (dfKeepZoom), only the document information where a reader can skip the body
// (dfNoContent), a binary file read as plain text (dfNoPlainTextWarning).
inline constexpr std::array<TDocFlag, 1> PreviewerOpenFlags = { dfQuietOpen };
inline constexpr std::array<TDocFlag, 2> PanelOpenFlags = { dfQuietOpen, dfKeepZoom };
inline constexpr std::array<TDocFlag, 2> FullPreviewOpenFlags = { dfQuietOpen,
                                                                  dfNoPlainTextWarning };

// Opens the file into a new hidden document with the flags set, the status text kept
// around the open. On success the file name and the document's password become the
// dispatcher's reopen pair, so that opening the same file next does not ask for the
// password again. nullptr when the file cannot be read; a damaged file never gets
// further than that.
std::unique_ptr<TDoc> OpenPreviewDocument(const std::string& fileName, int32_t format,
                                          std::span<const TDocFlag> flags,
                                          bool propertiesOnly = false);

// Every section of a preview's hidden document one page of the size (twips), with margin
// on every side but the right, which has rightMargin.
void SetPreviewPages(TDoc& doc, int32_t width, int32_t height, int32_t margin, int32_t rightMargin);

// The readable preview: every section one endless page pageWidth pixels wide without
// margins, objects scaled down to that width, laid out at 100 % for a view of the size.
void PrepareReadablePreview(TDoc& doc, int32_t pageWidth, int32_t viewWidth, int32_t viewHeight);
// The page layout preview: whole pages fitted to a view of the size, laid out.
void PreparePageLayoutPreview(TDoc& doc, int32_t width, int32_t height);
// Places the laid-out pages in a view of the size, although the document has no window.
void ArrangePreviewPages(TDoc& doc, int32_t width, int32_t height);
// Lays the document out at the zoom (and zoom mode) for a view of the size.
void LayOutPreview(TDoc& doc, uint8_t zoomMode, int32_t zoom, int32_t width, int32_t height);
// A hidden document holding the text as one paragraph on a page without margins, wide
// enough that no sample line wraps; not laid out. nullptr when it cannot be made.
std::unique_ptr<TDoc> MakeOneLineDocument(std::u16string_view text);

// A sheet of the document's information (title, subject, author, keywords, comment,
// dates and last author), one labelled line each, on a page pageWidth pixels wide in the
// font, laid out for a view of the size; an empty value reads "(None)".
std::unique_ptr<TDoc> MakePropertiesSheet(const TDoc& source, int32_t pageWidth, int32_t viewWidth,
                                          int32_t viewHeight, const std::string& fontName);
// The sheet's text as RTF (exposed for tests).
std::string PropertiesSheetRtf(const TDoc& source, int32_t widthTwips, int32_t marginTwips,
                               const std::string& fontName);

// How the laid-out pages of a preview are painted into a view of Width x Height pixels
// whose top-left corner shows document pixel (ScrollX, ScrollY).
struct TPreviewPaintView
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    int32_t ScrollX { 0 };
    int32_t ScrollY { 0 };
    // Moves the pages left by this many pixels (the readable previews' left gap).
    int32_t ShiftLeft { 0 };
    // Pages are taken as this much taller above and below when tested against the view.
    int32_t Reach { 0 };
    // Fill every page with the page colour and frame it one pixel outside.
    bool FramePages { false };
    int32_t PageColor { 0x00FFFFFF };
    int32_t FrameColor { 0 };
    // Only the first page.
    bool FirstPageOnly { false };
};
// Paints the pages that meet the view; stops at the first page below it.
void PaintPreviewPages(TDoc& doc, TDeviceContext& dc, const TPreviewPaintView& view);
// Total document height in pixels after the preparation above.
int32_t PreviewDocHeight(const TDoc& doc);
int32_t PreviewDocWidth(const TDoc& doc);
