#pragma once

#include "model/Formats.h"
#include "platform/DeviceContext.h"

#include <cstdint>

class TKerningPairs;
class TSharedFont;

// Flags of TDoc::SelectRunFont.
enum TRunFontFlag : int32_t
{
    rfZoomed = 1,             // the device height at the zoom instead of the layout height
    rfKerning = 2,            // make the run's kerning pairs current
    rfVertPosition = 4,       // superscript and subscript in their smaller size
    rfSmallCaps = 8,          // small capitals at 80 %
    rfSelectIntoContext = 16, // the font manager selects the font into the context itself
};
// What line layout measures with.
inline constexpr int32_t rfMeasuring = rfKerning | rfVertPosition | rfSmallCaps;

// What line layout measures with. A document builds one line at a time, so each has one
// of these in its layout state (TLayoutState::Measuring).
struct TMeasuringState
{
    // The format in effect, its size and kerning threshold in layout units.
    TCharFormat Format;
    TDeviceContext Context;
    // The font the last SelectRunFont made current, and its kerning pairs when the run
    // kerns (nullptr otherwise).
    TSharedFont* Font { nullptr };
    TKerningPairs* Kerning { nullptr };
    // The ascent and descent of the run at its full size: raised and lowered text does
    // not change a line's metrics through its smaller font.
    int32_t RunAscent { 0 };
    int32_t RunDescent { 0 };
    // The font's text bytes are measured through their UTF-16 characters, converted
    // with this code page.
    bool WideMeasure { false };
    int32_t WideCodePage { 1252 };
    // The format changed since the font was selected.
    bool Reselect { false };
    // A SYMBOL field named a font for its one character: the font to go back to after it.
    bool SymbolOverride { false };
    int32_t SymbolRestoreFont { 0 };
};

// Whether text bytes of a registered font must be measured per UTF-16 character: the
// font's character set is neither ANSI nor symbol, or it is a Far-East one.
bool FontNeedsWideMeasure(int32_t fontIndex);
// The code page that text bytes under a registered font are read in (1252 for an
// index outside the list).
int32_t FontStreamCodePage(int32_t fontIndex);
