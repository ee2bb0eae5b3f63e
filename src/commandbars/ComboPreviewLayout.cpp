#include "commandbars/ComboPreviewLayout.h"

#include <algorithm>

namespace {

constexpr std::string_view Ellipsis = "...";

// The start of the UTF-8 character that ends at the text's end.
size_t LastCharacterStart(std::string_view text)
{
    size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

} // namespace

int32_t FontPreviewSize(int32_t currentSize)
{
    return currentSize >= MinFontPreviewSize ? currentSize : SmallFontPreviewSize;
}

int32_t SizePreviewSize(int32_t entrySize)
{
    return std::min(entrySize, MaxSizePreviewSize);
}

std::string WithHotKey(std::string_view text, std::string_view hotKey)
{
    std::string result(text);
    if (!hotKey.empty())
        result.append(" (").append(hotKey).append(")");
    return result;
}

std::string FitPreviewText(std::string_view text, int32_t maxWidth,
                           const std::function<int32_t(std::string_view)>& width)
{
    if (width(text) <= maxWidth)
        return std::string(text);
    // No screen holds more than this many characters of a line; a long selection is cut
    // to it first, or measuring it character by character would take minutes.
    constexpr size_t MostShownBytes = 1024;
    std::string shortened(text.substr(0, MostShownBytes));
    while (!shortened.empty()) {
        shortened.erase(LastCharacterStart(shortened));
        const std::string candidate = shortened + std::string(Ellipsis);
        if (width(candidate) <= maxWidth)
            return candidate;
    }
    return std::string(Ellipsis);
}

int32_t PreviewLeft(int32_t left, int32_t width, int32_t comboLeft, int32_t comboWidth,
                    int32_t screenLeft, int32_t screenWidth)
{
    const int32_t screenRight = screenLeft + screenWidth;
    const int32_t comboCentre = comboLeft + comboWidth / 2;
    if (left + width > screenRight && comboCentre > screenLeft + screenWidth / 2)
        left = comboLeft - width;
    if (left < comboLeft)
        left = std::min(left, comboLeft - width);
    return left;
}
