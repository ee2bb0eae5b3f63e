/*
 * Sets up the measuring record in the layout state for a text run, and decides how the bytes of
 * the run's font are measured. SelectRunFont first selects the font at the run's full size, and
 * that font's ascent and descent become the run's metrics. For raised or lowered text it then
 * selects a smaller font. When the run's size reaches the format's threshold, it loads kerning
 * pairs for the selected font. Finally it sets the wide-measure flag and code page from the
 * character set of the format's font. FontNeedsWideMeasure and FontStreamCodePage look up the
 * registered font through the font manager and fall back to byte measuring and code page 1252 for
 * an index with no font.
 */
#include "layout/MeasuringState.h"

#include "foundation/MulDiv.h"
#include "layout/CharTables.h"
#include "layout/LayoutState.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Kerning.h"
#include "platform/Fonts.h"

namespace {

// The character set that decides how a registered font's bytes are read: its installed
// family's, else its own.
int32_t EffectiveCharset(const TFontManager& fonts, const TRegFont& font)
{
    // An installed family's character set overrides the font's own character set.
    if (const TFontFamily* family = fonts.FamilyOf(font))
        return family->Charset;
    return font.Charset;
}

void UpdateWideMeasure(TMeasuringState& state, int32_t fontIndex)
{
    // This is called last in SelectRunFont, so both values follow the format's font index,
    // whatever size was selected.
    state.WideMeasure = FontNeedsWideMeasure(fontIndex);
    state.WideCodePage = FontStreamCodePage(fontIndex);
}

} // namespace

bool FontNeedsWideMeasure(int32_t fontIndex)
{
    const TFontManager& fonts = GetFontManager();
    const TRegFont* font = fonts.RegFont(fontIndex);
    // An index with no registered font is measured by byte.
    if (!font)
        return false;
    // The font's own character set is tested first, so these three Far-East sets force wide
    // measuring even when the installed family reports another set.
    if (font->Charset == csShiftJis || font->Charset == csGb2312 || font->Charset == csChineseBig5)
        return true;
    // No double-byte system code page here, so ANSI text is always measured by byte.
    const int32_t charset = EffectiveCharset(fonts, *font);
    // For example, a font whose family reports csSymbol is measured by byte, and a family with any
    // set other than ANSI or symbol is measured wide.
    return charset != csAnsi && charset != csSymbol;
}

int32_t FontStreamCodePage(int32_t fontIndex)
{
    const TFontManager& fonts = GetFontManager();
    const TRegFont* font = fonts.RegFont(fontIndex);
    return font ? StreamCodePage(EffectiveCharset(fonts, *font)) : 1252;
}

void TDoc::SelectRunFont(const TCharFormat& format, int32_t flags)
{
    TMeasuringState& state = LayoutState().Measuring;
    TFontManager& fonts = GetFontManager();
    // Small capitals need both the flag and a positive SmallCaps attribute in the format.
    const bool smallCaps = (flags & rfSmallCaps) && format[TCharAttr::SmallCaps] > 0;
    const auto height = [&](int32_t size) {
        return (flags & rfZoomed) ? FontHeightZoomedPixels(size) : FontHeightPixels(size);
    };
    const SelectIntoContext into =
        (flags & rfSelectIntoContext) ? SelectIntoContext::Yes : SelectIntoContext::No;

    const int32_t size = format[TCharAttr::Size];
    // The first selection is the run's full size, which is 80 % for small capitals (size 240 gives
    // 192).
    TSharedFont* font = &fonts.SelectFont(format, height(smallCaps ? MulDiv(size, 80, 100) : size),
                                          state.Context, into, RetryMode::No);
    // These are taken before the superscript or subscript swap, so a raised or lowered run keeps
    // full-size line metrics.
    state.RunAscent = font->Ascent;
    state.RunDescent = font->Descent;

    const int32_t position = format[TCharAttr::VertPosition];
    // Only positions 1 and 2 shrink the font. For example, size 240 becomes 156 at 65 %, or about
    // 125 at 52 % when small capitals are also set.
    if ((flags & rfVertPosition) && (position == 1 || position == 2)) {
        const int32_t smaller = smallCaps ? MulDiv(size, 5200, 10000) : MulDiv(size, 65, 100);
        font = &fonts.SelectFont(format, height(smaller), state.Context, into, RetryMode::No);
    }
    state.Font = font;

    // This is cleared first so that a run that does not kern never keeps the previous run's pairs.
    state.Kerning = nullptr;
    const int32_t threshold = format[TCharAttr::KerningThreshold];
    // For example, with threshold 280 a size-240 run gets no pairs.
    if ((flags & rfKerning) && threshold > 0 && size >= threshold) {
        TDeviceContext& dc = state.Context;
        // The pairs are keyed by the selected font's own size, which for a raised or lowered run
        // is the smaller one.
        const int32_t deviceHeight = font->Key[TCharAttr::Size];
        if (dc.Font() == font->Font.get()) {
            state.Kerning = &GetKerningManager().SelectPairs(format, deviceHeight, dc);
        } else {
            // The pairs are read from the context, which must hold the font meanwhile.
            std::shared_ptr<TPlatformFont> previous = dc.SelectFont(font->Font);
            state.Kerning = &GetKerningManager().SelectPairs(format, deviceHeight, dc);
            dc.SelectFont(std::move(previous));
            // Putting the previous font back makes the font manager's record of the context's
            // selection stale, so that record is dropped.
            fonts.ForgetSelectedContext();
        }
    }
    UpdateWideMeasure(state, format[TCharAttr::Font]);
}
