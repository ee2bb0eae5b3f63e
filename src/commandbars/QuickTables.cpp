/*
 * Lists the table files of the clip library's Tables folder, derives captions and how many items
 * are shown, and renders faded previews. ListQuickTableFiles gathers files for each mask,
 * recursively. It sorts the paths, drops duplicates and pairs each path with the file's
 * modification time of day in milliseconds. RenderQuickTablePreview loads a file with the document
 * previewer while the dispatcher's preview-rendering flag is set. It draws the document onto a
 * bitmap filled with the background, then copies the rows below QuickTablePreviewTop out as
 * 0x00RRGGBB pixels, fading the last rows into the background.
 */
#include "commandbars/QuickTables.h"

#include "documents/DocDispatcher.h"
#include "documents/DocPreviewer.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ScopeGuard.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr double MsPerDay = 86400000.0;
constexpr std::string_view TablesFolder = "Tables";
constexpr std::string_view TableMasks[] { "*.rtf", "*.doc", "*.docx" };

// The previewer recognises the file's format.
constexpr int32_t DetectFormat = 7;

// A pixel 0x00RRGGBB from its channels, and a channel of one.
uint32_t Rgb(int32_t red, int32_t green, int32_t blue)
{
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
           static_cast<uint32_t>(blue);
}
int32_t Channel(uint32_t pixel, int32_t shift)
{
    return static_cast<int32_t>((pixel >> shift) & 0xFF);
}

} // namespace

int32_t TimeOfDayMs(TDateTime moment)
{
    // Only the fraction of the day counts; abs handles moments before the epoch, e.g. -1.25 gives
    // 0.25, which is 21,600,000 ms. A fraction that rounds up to a whole day wraps to 0 through
    // the modulo.
    const double fraction = std::abs(moment - std::trunc(moment));
    return static_cast<int32_t>(std::lround(fraction * MsPerDay)) % static_cast<int32_t>(MsPerDay);
}

std::vector<TQuickTableFile> ListQuickTableFiles(const std::string& clipLibraryFolder)
{
    std::string folder = clipLibraryFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    folder += TablesFolder;
    std::vector<std::string> paths;
    for (const std::string_view mask : TableMasks)
        ListFilesRecursive(folder, mask, paths);
    // Sorting first lets unique drop paths that more than one mask found.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    std::vector<TQuickTableFile> files;
    for (std::string& path : paths) {
        const int32_t time = TimeOfDayMs(GetFileModifiedTime(path));
        files.push_back({ std::move(path), time });
    }
    return files;
}

std::string QuickTableCaption(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // dot > 0 keeps a name that starts with its only dot whole; e.g. "a/Grid.v2.rtf" gives
    // "Grid.v2".
    if (const size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

int32_t FadePreviewChannel(int32_t channel, int32_t background, int32_t row)
{
    // Rows from the fade start move linearly toward the background; the last row,
    // QuickTablePreviewHeight - 1, comes out as the background itself. Integer division truncates
    // toward zero.
    const int32_t fadeStart = QuickTablePreviewHeight - QuickTableFadeRows;
    if (row < fadeStart)
        return channel;
    return (channel - background) * (QuickTablePreviewHeight - row - 1) / QuickTableFadeRows +
           background;
}

size_t QuickTableItemsShown(size_t itemCount, int32_t fittingColumns, int32_t rowsPerColumn)
{
    // Both counts count as at least 1.
    const auto capacity = static_cast<size_t>(std::max(fittingColumns, 1)) *
                          static_cast<size_t>(std::max(rowsPerColumn, 1));
    if (itemCount <= capacity)
        return itemCount;
    // Example: 3 columns of 4 rows hold 12; 12 items all show, 13 items show 11.
    return capacity - 1;
}

std::vector<uint32_t> RenderQuickTablePreview(const std::string& path, int32_t background)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const bool rendering = dispatcher.Has(TDocDispatcher::ddRenderingPreview);
    // The old flag is saved and the scope guard puts it back on every way out, the early returns
    // and the caught exception included.
    dispatcher.SetFlag(TDocDispatcher::ddRenderingPreview, true);
    const TScopeGuard restore([&dispatcher, rendering] {
        dispatcher.SetFlag(TDocDispatcher::ddRenderingPreview, rendering);
    });
    TServiceBitmap bitmap;
    try {
        TDocPreviewer previewer;
        if (!previewer.LoadFile(path, DetectFormat))
            return {};
        // Taller by QuickTablePreviewTop: those top rows are drawn but never copied out.
        bitmap.Allocate(QuickTablePreviewWidth, QuickTablePreviewTop + QuickTablePreviewHeight);
        // The background fill makes undrawn areas match the colour the fade ends in.
        bitmap.FillRect({ 0, 0, bitmap.Width(), bitmap.Height() }, background);
        previewer.DrawToBitmap(bitmap, true);
    } catch (const std::exception&) {
        // A file the engine cannot read stays without a preview.
        return {};
    }
    if (bitmap.Width() != QuickTablePreviewWidth || !bitmap.Bits())
        return {};
    // The background is 0x00BBGGRR: red in the low byte.
    const int32_t backRed = background & 0xFF;
    const int32_t backGreen = (background >> 8) & 0xFF;
    const int32_t backBlue = (background >> 16) & 0xFF;
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(QuickTablePreviewWidth) * QuickTablePreviewHeight);
    for (int32_t row = 0; row < QuickTablePreviewHeight; ++row)
        for (int32_t x = 0; x < QuickTablePreviewWidth; ++x) {
            // Bitmap pixels are read with red at bit 16, green at 8 and blue at 0, the reverse of
            // the background's byte order.
            const uint32_t pixel = bitmap.Pixel(x, QuickTablePreviewTop + row);
            pixels.push_back(Rgb(FadePreviewChannel(Channel(pixel, 16), backRed, row),
                                 FadePreviewChannel(Channel(pixel, 8), backGreen, row),
                                 FadePreviewChannel(Channel(pixel, 0), backBlue, row)));
        }
    // QuickTablePreviewWidth * QuickTablePreviewHeight pixels, row by row from the top.
    return pixels;
}
