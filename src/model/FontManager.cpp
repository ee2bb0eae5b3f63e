#include "model/FontManager.h"

std::optional<int32_t> TFontManager::FontIdOf(int32_t fontIndex) const
{
    if (fontIndex < 0 || static_cast<size_t>(fontIndex) >= RegisteredFonts.size())
        return std::nullopt;
    return RegisteredFonts[static_cast<size_t>(fontIndex)].FontId;
}

TFontManager& GetFontManager()
{
    // Made on first use until the start-up sequence creates the shared managers.
    static TFontManager manager;
    return manager;
}
