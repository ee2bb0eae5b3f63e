#include "language/AutocorrectManager.h"

namespace {

TAutocorrectLangOptions MakeDefaultOptions()
{
    TAutocorrectLangOptions options;
    for (uint8_t c : { '(', '[', '{', '\x84', '\x91', '\x93', '\xAB' })
        options.LeftSet[c] = 1;
    for (uint8_t c : { ')', ']', '}', '.', ',', ';', ':', '!', '?', '\x92', '\x94', '\xBB' })
        options.RightSet[c] = 1;
    return options;
}

} // namespace

const TAutocorrectLangOptions& TAutocorrectManager::GetLangOptions(int32_t /*language*/)
{
    static const TAutocorrectLangOptions options = MakeDefaultOptions();
    return options;
}

bool IsLeftSeparatorChar(const TAutocorrectLangOptions& options, uint8_t character)
{
    if (character == 132)
        return true;
    if (character == 147)
        return options.QuoteStyle != 2;
    return character == (options.QuoteStyle == 3 ? 187 : 171);
}
