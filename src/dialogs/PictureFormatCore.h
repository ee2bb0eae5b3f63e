#pragma once

#include "model/DocObject.h"
#include "model/DocObjectImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The models behind the "Picture" and "Horizontal Line" dialogs: they work on copies of
// the objects' format parameters, and the forms only show them.

// --- Picture -------------------------------------------------------------------------------

// A scale or check value in which the pictures differ.
inline constexpr int32_t MixedPictureValue = static_cast<int32_t>(0x80000000);
// Scales in thousandths of a percent: 100 % is this much.
inline constexpr int32_t ScaleUnitsPerPercent = 1000;
inline constexpr int32_t MinPictureScalePercent = 5;
inline constexpr int32_t MaxPictureScalePercent = 1000;

// What the info lines tell of one picture.
struct TPictureFacts
{
    uint8_t Kind { pkPng }; // TPictureKind
    int64_t FileSize { 0 };
    // Pixels of a PNG or JPEG picture; 0 when not known (a metafile, an unreadable file).
    int32_t PixelWidth { 0 };
    int32_t PixelHeight { 0 };
};

// The file, kind and pixel size of an object's picture. A PNG or JPEG picture is loaded
// to read its size and unloaded again when the pictures of the open documents take more
// memory than they may.
TPictureFacts ReadPictureFacts(TDocObject& object);

// The info lines of the dialog.
struct TPictureInfoTexts
{
    std::string Caption;    // "Picture" or "Pictures (%d)"
    std::string Format;     // "Graphic format: PNG" or "Graphic formats: JPEG (1), PNG (2)"
    std::string FileSize;   // "Graphic file size: 1 234 bytes", "Total graphic ..." for several
    std::string PixelSize;  // "Original size in pixels: 640 x 480"
    bool PixelSizeShown { false };
};
TPictureInfoTexts PictureInfoTexts(const std::vector<TPictureFacts>& pictures);

// The dialog's working state for one or more pictures.
class TPictureFormatState
{
public:
    explicit TPictureFormatState(const std::vector<TDocObjFormatParams>& formats);

    // Thousandths of a percent, or MixedPictureValue.
    int32_t HorzScale() const { return m_horzScale; }
    int32_t VertScale() const { return m_vertScale; }
    bool Lock() const { return m_lock; }
    // 0, 1 or MixedPictureValue.
    int32_t FitPage() const { return m_fitPage; }
    bool FitPageMixed() const { return m_fitPage == MixedPictureValue; }
    // Every picture has the first one's natural size, and that size is not 0.
    bool SizesAgree() const { return m_sizesAgree; }
    int32_t NaturalWidth() const { return m_naturalWidth; }
    int32_t NaturalHeight() const { return m_naturalHeight; }

    void SetLock(bool lock) { m_lock = lock; }
    void SetFitPage(int32_t value) { m_fitPage = value; }
    // A size typed in twips sets its scale; with the lock on, the other scale follows.
    void SetWidth(int32_t twips);
    void SetHeight(int32_t twips);
    // A scale typed in whole percent.
    void SetHorzScalePercent(int32_t percent);
    void SetVertScalePercent(int32_t percent);

    // The size the size edits show, in twips; nothing (an empty edit) when the scale is
    // mixed or the natural sizes differ.
    std::optional<int32_t> ShownWidth() const;
    std::optional<int32_t> ShownHeight() const;
    // The scale edits show whole percent; nothing when mixed.
    std::optional<int32_t> ShownHorzScale() const;
    std::optional<int32_t> ShownVertScale() const;
    bool SizeEditsEnabled() const;
    // The scale edits and the lock box, while the pictures are not fitted to the page.
    bool ScaleEditsEnabled() const;
    // The range of the size edits: 5 % to 1000 % of the first natural size, in twips.
    int32_t MinWidth() const;
    int32_t MaxWidth() const;
    int32_t MinHeight() const;
    int32_t MaxHeight() const;

    // Writes the edited values into every set: the scales and the fit flag unless mixed,
    // the lock flag always.
    void ApplyTo(std::vector<TDocObjFormatParams>& formats) const;

private:
    void SetHorz(int32_t scale);
    void SetVert(int32_t scale);

    int32_t m_horzScale { 100 * ScaleUnitsPerPercent };
    int32_t m_vertScale { 100 * ScaleUnitsPerPercent };
    bool m_lock { true };
    int32_t m_fitPage { 0 };
    bool m_sizesAgree { true };
    int32_t m_naturalWidth { 0 };
    int32_t m_naturalHeight { 0 };
};

// --- Horizontal line -----------------------------------------------------------------------

inline constexpr int32_t MinRulePerMille = 10;
inline constexpr int32_t MaxRulePerMille = 1000;
inline constexpr int32_t MinRuleTwips = 2;
inline constexpr int32_t MaxRuleTwips = 31680;
inline constexpr int32_t MinAbsoluteRuleWidth = 316;
inline constexpr int32_t DefaultRuleHeight = 30;

// What the width edit of the dialog shows: percent in hundredths ("%" tail) or a length
// in hundredths of the user's unit.
struct TRuleWidthEdit
{
    bool Percent { true };
    int32_t Value { 0 };
    int32_t Min { 0 };
    int32_t Max { 0 };
    int32_t Increment { 0 };
};

// The dialog's view of a line's parameters, edited in place, for a text width.
class THorizontalLineState
{
public:
    // A width that is neither a valid percentage nor a valid absolute width becomes
    // 100 %; an available width of 0 counts as 1 twip.
    THorizontalLineState(TDocObjFormatParams& params, int32_t availableWidth);

    bool Percent() const;
    TRuleWidthEdit WidthEdit() const;
    // A valid value of the width edit in its present mode.
    void SetWidthValue(int32_t value);
    // The "Measure in:" list: percent, or the user's unit.
    void SwitchToUnit();
    void SwitchToPercent();
    // Hundredths of a point.
    int32_t HeightEditValue() const;
    void SetHeightEditValue(int32_t hundredthsPoint);
    int32_t Color() const;
    void SetColor(int32_t color);
    // 0 left, 1 centre, 2 right; another stored value checks no button.
    int32_t Alignment() const;
    void SetAlignment(int32_t alignment);

    int32_t AvailableWidth() const { return m_available; }
    const TDocObjFormatParams& Params() const { return m_params; }

private:
    void Normalise();

    TDocObjFormatParams& m_params;
    int32_t m_available { 1 };
};

// The parameters "&Default..." keeps: the colour and the width, alignment and height,
// as RTF shape-property groups.
std::string HorizontalLineDefaultsRtf(const TDocObjFormatParams& params);
