/*
 * Widget-free helpers of the Insert Page Numbers dialog. They clamp stored options into the
 * dialog's choices and decide whether the preview shows a facing pair. They render that preview
 * into a pixel buffer and snapshot every section's numbering. The preview path runs: options are
 * checked through PageNumbersPreviewChoice, the section's params get their mirror-margins flag set
 * from PageNumbersPreviewShowsTwoPages, and PaintPageSetupPreview draws both into a TServiceBitmap
 * whose bits are copied out.
 */
#include "dialogs/PageNumbersCore.h"

#include "model/Doc.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>

TPageNumbersOptions CheckedPageNumbersOptions(TPageNumbersOptions options)
{
    // A stored Position of 7 becomes ppBottom.
    if (options.Position > TPageNumbersOptions::ppBottom)
        options.Position = TPageNumbersOptions::ppBottom;
    // An unknown alignment falls back to paRight, not to the last valid value paOutside.
    if (options.Alignment > TPageNumbersOptions::paOutside)
        options.Alignment = TPageNumbersOptions::paRight;
    // Any nonzero byte, such as 5, becomes 1.
    options.ShowOnFirstPage = options.ShowOnFirstPage != 0 ? 1 : 0;
    return options;
}

bool PageNumbersPreviewShowsTwoPages(const TPageNumbersOptions& options)
{
    return options.Alignment == TPageNumbersOptions::paInside ||
           options.Alignment == TPageNumbersOptions::paOutside;
}

TPageParams PageNumbersPreviewParams(TPageParams params, const TPageNumbersOptions& options)
{
    // The flag is set or cleared either way. A non-mirrored section still previews as a pair for
    // inside or outside, and a mirrored one previews as a single page otherwise.
    params.SetFlag(TPageParams::pfMirrorMargins, PageNumbersPreviewShowsTwoPages(options));
    return params;
}

TPageNumberChoice PageNumbersPreviewChoice(const TPageNumbersOptions& options)
{
    // Checked first, so an out-of-range byte never reaches the painter.
    const TPageNumbersOptions checked = CheckedPageNumbersOptions(options);
    return { .Position = checked.Position, .Alignment = checked.Alignment };
}

std::vector<uint32_t> PageNumbersPreviewPixels(const TPageParams& params,
                                               const TPageNumbersOptions& options, int32_t width,
                                               int32_t height, int32_t background)
{
    // A zero or negative size returns an empty vector without allocating a bitmap.
    if (width <= 0 || height <= 0)
        return {};
    TServiceBitmap bitmap;
    bitmap.Allocate(width, height);
    const TPageNumberChoice choice = PageNumbersPreviewChoice(options);
    PaintPageSetupPreview(bitmap, background, PageNumbersPreviewParams(params, options), ppmFrame,
                          0, &choice, nullptr);
    // No bits after Allocate means nothing was drawn; callers treat the empty vector as "no
    // preview".
    if (!bitmap.Bits())
        return {};
    // The product is taken in size_t, so width times height is not computed in 32-bit int.
    return { bitmap.Bits(),
             bitmap.Bits() + static_cast<size_t>(width) * static_cast<size_t>(height) };
}

std::vector<TPageNumbering> SectionNumberings(TDoc& doc)
{
    // Section bounds are refreshed before SortedSections is read, so the snapshot follows the
    // current text.
    doc.UpdateSectionBounds();
    std::vector<TPageNumbering> numberings;
    numberings.reserve(doc.SortedSections.size());
    for (const TSection* section : doc.SortedSections)
        numberings.push_back(
            { .Format = section->PageNumberFormat, .Start = section->PageNumberStart });
    return numberings;
}
