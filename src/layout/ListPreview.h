#pragma once

#include "foundation/LongArrays.h"
#include "model/Formats.h"
#include "platform/Region.h"

#include <cstdint>
#include <optional>

class TAutoList;
class TDeviceContext;
class TDoc;
class TDocObject;
struct TGenerateListPreviewOptions;

// The miniature of a list format that every list picture of the program shows: per level
// its bullet, picture or number at the level's indents, then grey bars for the text lines.

// What a preview found out about the room it had.
struct TListPreviewMetrics
{
    // The preview does not show everything: levels cut off, or too narrow.
    bool Truncated { false };
    // The size that would show every label, style name and bar start, and every level.
    int32_t NeededWidth { 0 };
    int32_t NeededHeight { 0 };
    // Where the first shown level sits within the full preview.
    int32_t ScrollOffset { 0 };
    // The list-box item these metrics belong to.
    int32_t ItemIndex { 0 };
};

// The list to draw: a list, no list ("(No list)") or several lists ("(None)").
struct TPreviewedList
{
    const TAutoList* List { nullptr };
    bool Mixed { false };
};

// Bits of the preview's flags.
enum : int32_t
{
    lpfDefaultMark = 1, // the "D" of the kind's default list
    lpfBulletBox = 2,   // only one level's label, centred, no bars
};

// The level count that shows as many levels as fit, and the current level of none.
inline constexpr int32_t ListPreviewAllLevels = NotSet;
inline constexpr int32_t ListPreviewNoLevel = NotSet;

// Draws the list into the rectangle of the canvas (in one step, from a bitmap of the
// rectangle's size) on the background (0x00BBGGRR). The document gives the units and the
// sample formats; metrics, when given, are filled.
void DrawListPreview(TPreviewedList list, int32_t currentLevel, TDoc& doc, TDeviceContext& dc,
                     const TPixelRect& rect, int32_t levelCount, int32_t flags,
                     const TGenerateListPreviewOptions& options, TListPreviewMetrics* metrics,
                     int32_t background);

// --- The pieces of the picture ------------------------------------------------------------
// The character format the labels of a level take from the document: from the first
// paragraph of the options' list on that level (or from the selection without one), then
// from a sample style associated with the level; a level of a nine-level list that gets
// nothing takes the first level's that got something. Unset fields stay unset.
TCharFormat GetLevelSampleFormat(TDoc& doc, const TAutoList& list, int32_t level,
                                 const TGenerateListPreviewOptions& options);
// The level's own label format, completed from the sample: a bullet stays plain (no bold,
// italic, strike, caps, raising, spacing or kerning) unless the level says otherwise. A
// font or size that neither gives is the default format's.
TCharFormat GetLevelDisplayFormat(const TAutoList& list, int32_t level, const TCharFormat& sample);

struct TPictureBulletSize
{
    int32_t Width { 0 };
    int32_t Height { 0 };
};
// The size a picture bullet is drawn at beside labels of the size (half points): 85 % of
// the font's height, in the picture's proportions, shrunk to fit 60 x 60 pixels (90 % of
// the rectangle in the bullet box). None for a picture without height.
std::optional<TPictureBulletSize> FitPictureBullet(const TDoc& doc, const TDocObject& picture,
                                                   int32_t halfPoints, bool bulletBox,
                                                   const TPixelRect& rect);
