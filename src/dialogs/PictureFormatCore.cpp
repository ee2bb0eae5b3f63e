/*
 * Builds the picture dialog's info lines from each picture's kind, file size and pixel size, and
 * keeps the scale state that the dialog edits. TPictureFormatState starts from copies of the
 * format parameters. Any value in which the pictures disagree becomes MixedPictureValue, and typed
 * sizes are turned into scales against the first picture's natural size. ApplyTo writes back only
 * the values that are not mixed. THorizontalLineState edits one line's parameters in place. Its
 * width is either per mille of the available width (spPctHR nonzero) or an absolute width in twips
 * (spPctHR 0), and switching the mode converts one into the other.
 */
#include "dialogs/PictureFormatCore.h"

#include "foundation/MulDiv.h"
#include "foundation/TextHelpers.h"
#include "foundation/Units.h"
#include "imaging/JpegImage.h"
#include "imaging/PngImage.h"
#include "model/DocObjectImage.h"
#include "model/DocumentHost.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

// 100 % in scale units, 100000; a scale equal to this leaves the natural size unchanged.
constexpr int32_t FullScale = 100 * ScaleUnitsPerPercent;

// Every kind other than metafile and JPEG is named PNG.
const char* KindName(uint8_t kind)
{
    switch (kind) {
    case pkMetafile:
        return "metafile";
    case pkJpeg:
        return "JPEG";
    default:
        return "PNG";
    }
}

// Prefers the size of the file on disk. When the path is empty or the file cannot be measured, it
// falls back to the length of the bytes the image reads.
int64_t PictureFileSize(const TDocObjectImage& image)
{
    if (!image.FilePath.empty()) {
        std::error_code error;
        const auto size = std::filesystem::file_size(image.FilePath, error);
        if (!error)
            return static_cast<int64_t>(size);
    }
    return static_cast<int64_t>(image.ReadFileBytes().size());
}

// A scale in thousandths of a percent stored as whole percent.
int32_t StoredPercent(int32_t scale)
{
    // Goes back from thousandths to whole percent through MulDiv, so 150000 becomes 150.
    return MulDiv(scale, 1, ScaleUnitsPerPercent);
}

} // namespace

TPictureFacts ReadPictureFacts(TDocObject& object)
{
    // The object must carry an image; the pointer is dereferenced without a check.
    TDocObjectImage& image = *object.Image;
    TPictureFacts facts;
    facts.Kind = image.Kind;
    facts.FileSize = PictureFileSize(image);
    // A metafile keeps pixel width and height 0, and that later hides the pixel-size line.
    if (image.Kind == pkMetafile)
        return facts;
    // An unloaded picture is loaded for the moment to read its decoded size. It is unloaded again
    // only if it was unloaded before and the memory budget is exceeded; otherwise it stays loaded.
    const bool wasUnloaded = image.Unloaded();
    if (wasUnloaded)
        image.SetUnloaded(false);
    // Without a decoder object (an unreadable file) the pixel size stays 0.
    if (image.Kind == pkPng && image.Png) {
        facts.PixelWidth = image.Png->Width();
        facts.PixelHeight = image.Png->Height();
    } else if (image.Kind == pkJpeg && image.Jpeg) {
        facts.PixelWidth = image.Jpeg->Width();
        facts.PixelHeight = image.Jpeg->Height();
    }
    if (wasUnloaded && GetDocumentHost().MemoryBudgetExceeded())
        image.SetUnloaded(true);
    return facts;
}

TPictureInfoTexts PictureInfoTexts(const std::vector<TPictureFacts>& pictures)
{
    TPictureInfoTexts texts;
    const auto count = static_cast<int32_t>(pictures.size());
    // No picture or one picture gives "Picture"; three give "Pictures (3)".
    texts.Caption = count > 1 ? "Pictures (" + std::to_string(count) + ")" : "Picture";
    if (pictures.empty())
        return texts;

    // Counts per kind index. A kind value past the last slot is counted in that last slot by the
    // min.
    std::array<int32_t, 3> kinds {};
    int64_t total = 0;
    for (const TPictureFacts& picture : pictures) {
        ++kinds[std::min<size_t>(picture.Kind, kinds.size() - 1)];
        total += picture.FileSize;
    }
    const auto present = std::count_if(kinds.begin(), kinds.end(), [](int32_t n) { return n > 0; });
    // One kind present means every picture shares the first one's kind. Otherwise the kinds are
    // listed in the fixed order JPEG, PNG, metafile, each with its count and only if present.
    if (present == 1) {
        texts.Format = std::string("Graphic format: ") + KindName(pictures.front().Kind);
    } else {
        std::string list;
        for (const uint8_t kind : { pkJpeg, pkPng, pkMetafile }) {
            if (kinds[kind] == 0)
                continue;
            if (!list.empty())
                list += ", ";
            list += std::string(KindName(kind)) + " (" + std::to_string(kinds[kind]) + ")";
        }
        texts.Format = "Graphic formats: " + list;
    }
    texts.FileSize = std::string(count > 1 ? "Total graphic file size: " : "Graphic file size: ") +
                     GroupThousands(total) + " bytes";

    const TPictureFacts& first = pictures.front();
    // The pixel line shows only when the first picture has a known size and every picture is a
    // non-metafile of exactly that size. One difference or one unknown size hides it.
    texts.PixelSizeShown =
        first.PixelWidth > 0 && first.PixelHeight > 0 &&
        std::all_of(pictures.begin(), pictures.end(), [&first](const TPictureFacts& p) {
            return p.Kind != pkMetafile && p.PixelWidth == first.PixelWidth &&
                   p.PixelHeight == first.PixelHeight;
        });
    if (texts.PixelSizeShown)
        texts.PixelSize = "Original size in pixels: " + GroupThousands(first.PixelWidth) + " x " +
                          GroupThousands(first.PixelHeight);
    return texts;
}

// --- Picture state -------------------------------------------------------------------------

TPictureFormatState::TPictureFormatState(const std::vector<TDocObjFormatParams>& formats)
{
    // With no formats the member defaults stay: scales of 100 %, lock on, not fitted.
    if (formats.empty())
        return;
    const TDocObjFormatParams& first = formats.front();
    // Stored scales are whole percent; here they become thousandths (50 becomes 50000). This lets
    // scales derived from typed sizes keep fractions of a percent until ApplyTo rounds them.
    m_horzScale = first.HorzScale * ScaleUnitsPerPercent;
    m_vertScale = first.VertScale * ScaleUnitsPerPercent;
    m_fitPage = first.Scaled ? 1 : 0;
    // The lock is taken from the first picture only and is never marked mixed.
    m_lock = first.GetProp(spLockAspectRatio) != 0;
    m_naturalWidth = first.Width;
    m_naturalHeight = first.Height;
    // The loop includes the first set, which always agrees with itself. Once a value is
    // MixedPictureValue it stays mixed, because no real scale or flag equals the sentinel.
    for (const TDocObjFormatParams& format : formats) {
        if (format.HorzScale * ScaleUnitsPerPercent != m_horzScale)
            m_horzScale = MixedPictureValue;
        if (format.VertScale * ScaleUnitsPerPercent != m_vertScale)
            m_vertScale = MixedPictureValue;
        if ((format.Scaled ? 1 : 0) != m_fitPage)
            m_fitPage = MixedPictureValue;
        if (format.Width != m_naturalWidth || format.Height != m_naturalHeight)
            m_sizesAgree = false;
    }
    // A broken picture has no size to scale from.
    if (m_naturalWidth <= 0 || m_naturalHeight <= 0)
        m_sizesAgree = false;
}

void TPictureFormatState::SetHorz(int32_t scale)
{
    // With the lock on, both scales take the same value; the old ratio is not kept. Horizontal 50
    // % and vertical 80 %, locked, with horizontal set to 60 %, gives 60 % for both.
    m_horzScale = scale;
    if (m_lock)
        m_vertScale = scale;
}

void TPictureFormatState::SetVert(int32_t scale)
{
    m_vertScale = scale;
    if (m_lock)
        m_horzScale = scale;
}

void TPictureFormatState::SetWidth(int32_t twips)
{
    // The scale is twips × 100000 / natural width: a natural width of 2880 with 1440 typed gives
    // 50000 (50 %). A natural width of 0 ignores the input.
    if (m_naturalWidth > 0)
        SetHorz(MulDiv(twips, FullScale, m_naturalWidth));
}

void TPictureFormatState::SetHeight(int32_t twips)
{
    if (m_naturalHeight > 0)
        SetVert(MulDiv(twips, FullScale, m_naturalHeight));
}

void TPictureFormatState::SetHorzScalePercent(int32_t percent)
{
    SetHorz(percent * ScaleUnitsPerPercent);
}

void TPictureFormatState::SetVertScalePercent(int32_t percent)
{
    SetVert(percent * ScaleUnitsPerPercent);
}

std::optional<int32_t> TPictureFormatState::ShownWidth() const
{
    // The shown width is natural width × scale / 100000, so 2880 at 75000 gives 2160. It is empty
    // when the natural sizes differ, because one number cannot describe every picture.
    if (!m_sizesAgree || m_horzScale == MixedPictureValue)
        return std::nullopt;
    return MulDiv(m_naturalWidth, m_horzScale, FullScale);
}

std::optional<int32_t> TPictureFormatState::ShownHeight() const
{
    if (!m_sizesAgree || m_vertScale == MixedPictureValue)
        return std::nullopt;
    return MulDiv(m_naturalHeight, m_vertScale, FullScale);
}

std::optional<int32_t> TPictureFormatState::ShownHorzScale() const
{
    if (m_horzScale == MixedPictureValue)
        return std::nullopt;
    // Shows the same whole percent that ApplyTo would store.
    return StoredPercent(m_horzScale);
}

std::optional<int32_t> TPictureFormatState::ShownVertScale() const
{
    if (m_vertScale == MixedPictureValue)
        return std::nullopt;
    return StoredPercent(m_vertScale);
}

bool TPictureFormatState::SizeEditsEnabled() const
{
    // A mixed fit flag is not 0, so it disables the size edits just as a fitted picture does.
    return m_sizesAgree && m_fitPage == 0;
}

bool TPictureFormatState::ScaleEditsEnabled() const
{
    return m_fitPage == 0;
}

int32_t TPictureFormatState::MinWidth() const
{
    // Always uses the first picture's natural width; when the sizes disagree the size edits are
    // disabled anyway.
    return PercentOf(m_naturalWidth, MinPictureScalePercent);
}

int32_t TPictureFormatState::MaxWidth() const
{
    return PercentOf(m_naturalWidth, MaxPictureScalePercent);
}

int32_t TPictureFormatState::MinHeight() const
{
    return PercentOf(m_naturalHeight, MinPictureScalePercent);
}

int32_t TPictureFormatState::MaxHeight() const
{
    return PercentOf(m_naturalHeight, MaxPictureScalePercent);
}

void TPictureFormatState::ApplyTo(std::vector<TDocObjFormatParams>& formats) const
{
    for (TDocObjFormatParams& format : formats) {
        // A mixed scale leaves each picture's own value; a set scale is rounded to whole percent
        // here.
        if (m_horzScale != MixedPictureValue)
            format.HorzScale = StoredPercent(m_horzScale);
        if (m_vertScale != MixedPictureValue)
            format.VertScale = StoredPercent(m_vertScale);
        // The lock flag is written to every picture, mixed or not.
        format.SetProp(spLockAspectRatio, m_lock ? 1 : 0);
        if (m_fitPage != MixedPictureValue)
            format.Scaled = static_cast<uint8_t>(m_fitPage);
    }
}

// --- Horizontal line -------------------------------------------------------------------------

THorizontalLineState::THorizontalLineState(TDocObjFormatParams& params, int32_t availableWidth)
    : m_params(params), m_available(std::max(1, availableWidth))
{
    // Runs before any getter, so that Percent() always reflects a valid width mode.
    Normalise();
}

void THorizontalLineState::Normalise()
{
    // A per mille of 10 to 1000 is kept as it is. Otherwise an absolute width of 1 to 31680 twips
    // selects unit mode (spPctHR 0), and anything else falls back to 1000 per mille. For example,
    // per mille 5 with width 0 becomes 1000.
    const int32_t perMille = m_params.GetProp(spPctHR);
    if (perMille >= MinRulePerMille && perMille <= MaxRulePerMille)
        return;
    const int32_t width = m_params.GetProp(spWidthHR);
    if (width >= 1 && width <= MaxRuleTwips)
        m_params.SetProp(spPctHR, 0);
    else
        m_params.SetProp(spPctHR, MaxRulePerMille);
}

bool THorizontalLineState::Percent() const
{
    // Percent mode is marked only by a nonzero spPctHR; 0 means the absolute width applies.
    return m_params.GetProp(spPctHR) != 0;
}

TRuleWidthEdit THorizontalLineState::WidthEdit() const
{
    TRuleWidthEdit edit;
    edit.Percent = Percent();
    if (edit.Percent) {
        // Hundredths of a percent: 500 per mille shows as 5000, that is 50.00 %; an increment of
        // 100 steps one percent.
        edit.Value = m_params.GetProp(spPctHR) * 10;
        edit.Min = MinRulePerMille * 10;
        edit.Max = MaxRulePerMille * 10;
        edit.Increment = 100;
        return edit;
    }
    // The absolute width is shown capped at the available width. Its range runs from 316 twips up
    // to the available width, or up to 316 when the text is narrower.
    edit.Value = TwipsToUnits(std::min(m_params.GetProp(spWidthHR), m_available));
    edit.Min = TwipsToUnits(MinAbsoluteRuleWidth);
    edit.Max = TwipsToUnits(std::max(m_available, MinAbsoluteRuleWidth));
    edit.Increment = 10;
    return edit;
}

void THorizontalLineState::SetWidthValue(int32_t value)
{
    // value / 10 drops the last digit on the way back to per mille: 5055 becomes 505.
    if (Percent())
        m_params.SetProp(spPctHR, std::clamp(value / 10, MinRulePerMille, MaxRulePerMille));
    else
        m_params.SetProp(spWidthHR, std::clamp(UnitsToTwips(value), 1, MaxRuleTwips));
}

void THorizontalLineState::SwitchToUnit()
{
    if (!Percent())
        return;
    // The width must be computed before spPctHR is cleared, because it is derived from it. An
    // available width of 9000 at 500 per mille gives 4500 twips.
    m_params.SetProp(spWidthHR, std::clamp(MulDiv(m_available, m_params.GetProp(spPctHR),
                                                  MaxRulePerMille),
                                           1, MaxRuleTwips));
    m_params.SetProp(spPctHR, 0);
}

void THorizontalLineState::SwitchToPercent()
{
    if (Percent())
        return;
    // A width of 4500 twips out of 9000 available gives 500 per mille.
    const int32_t width = std::min(m_params.GetProp(spWidthHR), m_available);
    // Below a tenth of a percent the width would count as no percentage at all.
    m_params.SetProp(spPctHR, std::clamp(MulDiv(width, MaxRulePerMille, m_available),
                                         MinRulePerMille, MaxRulePerMille));
}

int32_t THorizontalLineState::HeightEditValue() const
{
    // A height outside 2 to 31680 twips shows the 30-twip default; the stored value stays until it
    // is set.
    int32_t height = m_params.GetProp(spHeightHR);
    if (height < MinRuleTwips || height > MaxRuleTwips)
        height = DefaultRuleHeight;
    return TwipsToHundredthsPoint(height);
}

void THorizontalLineState::SetHeightEditValue(int32_t hundredthsPoint)
{
    // Typed heights are clamped to the valid twip range, so any value the edit accepts is stored.
    m_params.SetProp(spHeightHR,
                     std::clamp(HundredthsPointToTwips(hundredthsPoint), MinRuleTwips, MaxRuleTwips));
}

int32_t THorizontalLineState::Color() const
{
    return m_params.GetProp(spFillColor);
}

void THorizontalLineState::SetColor(int32_t color)
{
    m_params.SetProp(spFillColor, color);
}

int32_t THorizontalLineState::Alignment() const
{
    return m_params.GetProp(spAlignHR);
}

void THorizontalLineState::SetAlignment(int32_t alignment)
{
    // Stored without a range check; a value other than 0, 1 or 2 checks no button.
    m_params.SetProp(spAlignHR, alignment);
}

std::string HorizontalLineDefaultsRtf(const TDocObjFormatParams& params)
{
    // A fresh parameter set is used, so only these five properties appear in the RTF.
    TDocObjFormatParams kept;
    for (const int32_t id : { spFillColor, spPctHR, spAlignHR, spHeightHR, spWidthHR })
        kept.SetProp(id, params.GetProp(id));
    return kept.GetShapePropsRtf();
}
