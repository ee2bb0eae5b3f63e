#include "model/SharedFont.h"

#include "foundation/FontNames.h"
#include "foundation/MulDiv.h"
#include "model/FontDescriptions.h"
#include "model/FontManager.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <span>

namespace {

// Beyond these a scale only makes unreadable text; 0 or less would make no font.
constexpr int32_t MinHorzScale = 1;
constexpr int32_t MaxHorzScale = 1000;

bool IsFarEastCharset(int32_t charset)
{
    return charset == csShiftJis || charset == csGb2312 || charset == csChineseBig5;
}

} // namespace

TSharedFont::TSharedFont(TFontManager& fonts, const TCharFormat& format, RetryMode retry,
                         TDeviceContext& dc, int32_t deviceHeight)
    : Key(format)
{
    Key[TCharAttr::Size] = deviceHeight;
    const TRegFont* registered = fonts.RegFont(Key[TCharAttr::Font]);
    if (!registered)
        registered = fonts.RegFont(fonts.TimesNewRomanIndex);
    const TFontFamily* family = registered ? fonts.FamilyOf(*registered) : nullptr;

    // Whether the face asked for is one the font list knows, directly or through an
    // installed equivalent.
    std::string requested;
    bool found = false;
    if (family) {
        requested = family->Name;
        found = true;
    } else if (registered) {
        requested = registered->Name;
        found = !fonts.GetSubstituteName(registered->Name, true).empty();
    }

    TLogFont logFont = MakeLogFont(Key, fonts);
    // Far-East faces deliver their own character set only when asked for any.
    if (family && IsFarEastCharset(family->Charset))
        logFont.CharSet = csDefault;
    // The painter draws these lines itself.
    logFont.Underline = 0;
    logFont.StrikeOut = 0;
    Recreate(dc, logFont);

    const int32_t scale = Key[TCharAttr::HorzScale];
    if (scale != 100) {
        const int32_t checked = std::clamp(scale, MinHorzScale, MaxHorzScale);
        logFont.Width = std::max(1, MulDiv(Metrics.AveCharWidth, checked, 100));
        Recreate(dc, logFont);
    }

    const std::string logFontFace = FontNameFromPlatform(logFont.FaceName);
    std::string obtained = Font ? FontNameFromPlatform(Font->FaceName()) : std::string();
    if (SameFontName(obtained, requested)) {
        // The font layer knows a face that the family list does not: show it in a face
        // that surely covers the text instead.
        if (!found) {
            logFont.FaceName =
                fonts.IndexOfFamily("Arial Unicode MS") >= 0 ? "Arial Unicode MS" : "Arial";
            Recreate(dc, logFont);
        }
    } else {
        const int32_t charset = logFont.CharSet;
        const bool symbolFamily = family && family->Charset == csSymbol;
        const bool retryDue = (charset != csAnsi && charset != csDefault && !found) ||
                              (charset == csAnsi && family && !symbolFamily);
        if (retryDue) {
            logFont.CharSet = csDefault;
            Recreate(dc, logFont);
            obtained = Font ? FontNameFromPlatform(Font->FaceName()) : std::string();
        }
        if (retry == RetryMode::No && !SameFontName(obtained, logFontFace)) {
            fonts.SubstitutionRequested.push_back(logFontFace);
            fonts.SubstitutionObtained.push_back(obtained);
        }
    }

    const int32_t leading = Metrics.ExternalLeading;
    Ascent = Metrics.Ascent + leading / 2;
    Descent = Metrics.Descent + (leading - leading / 2);
    ReadWidths();
}

void TSharedFont::Recreate(TDeviceContext& dc, const TLogFont& logFont)
{
    Font = CreateFontIndirect(logFont);
    dc.SelectFont(Font);
    Metrics = Font ? Font->Metrics() : TTextMetric {};
}

void TSharedFont::ReadWidths()
{
    Widths.fill(0);
    if (!Font || Font->GetCharWidths(0, 255, Widths))
        return;
    for (int code = 255; code >= 0; --code) {
        const auto c = static_cast<uint8_t>(code);
        if (!Font->GetCharWidths(c, c, std::span<int32_t>(&Widths[c], 1)))
            Widths[c] = 0;
    }
}

int32_t TSharedFont::TextWidth(std::string_view text) const
{
    int32_t width = 0;
    for (char c : text)
        width += Widths[static_cast<uint8_t>(c)];
    return width;
}
