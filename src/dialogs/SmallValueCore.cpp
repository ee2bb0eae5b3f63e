/*
 * Builds the item lists for several small dialogs and picks their defaults. It makes page-number
 * format samples, filters the paste-special formats through a caller's predicate, chooses which
 * paste item to preselect, and picks an alternative layout index that differs from the one just
 * chosen.
 */
#include "dialogs/SmallValueCore.h"

#include "foundation/NumberTexts.h"
#include "model/Section.h"
#include "platform/ClipboardFormats.h"

#include <array>

namespace {

constexpr int32_t SampleNumbers = 7;
constexpr std::array PageNumberStyles { pnDecimal, pnLowerLetters, pnUpperLetters, pnLowerRoman,
                                        pnUpperRoman };

struct TPasteListEntry
{
    int32_t Format;
    const char* Name;
};
constexpr std::array PasteList {
    TPasteListEntry { CF_TEXT, "Plain Text" },
    TPasteListEntry { CF_UNICODETEXT, "Plain UNICODE Text" },
    TPasteListEntry { RtfClipFormat, "Rich Text Format" },
    TPasteListEntry { CF_ENHMETAFILE, "Metafile" },
    TPasteListEntry { CF_BITMAP, "Bitmap" },
    TPasteListEntry { CF_HDROP, "Files" },
};

} // namespace

std::vector<std::string> PageNumberFormatItems()
{
    std::vector<std::string> items;
    // Each item lists the first seven numbers in one style; for decimal this is "1, 2, 3, 4, 5, 6,
    // 7, ...".
    for (const uint8_t style : PageNumberStyles) {
        std::string item;
        for (int32_t n = 1; n <= SampleNumbers; ++n)
            item += FormatNumberInStyle(n, style) + ", ";
        items.push_back(item + "...");
    }
    return items;
}

std::vector<TPasteFormatItem> PasteSpecialItems(const std::function<bool(int32_t)>& offered)
{
    std::vector<TPasteFormatItem> items;
    for (const TPasteListEntry& entry : PasteList) {
        // Items keep PasteList's order; the predicate only decides which formats appear.
        if (offered(entry.Format))
            items.push_back({ entry.Format, entry.Name });
    }
    return items;
}

// Returns the remembered format's position, otherwise 0 for the first item, or -1 when the list is
// empty.
int32_t PreselectedPasteItem(const std::vector<TPasteFormatItem>& items, int32_t remembered)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Format == remembered)
            return static_cast<int32_t>(i);
    }
    return items.empty() ? -1 : 0;
}

// Returns other unchanged unless it equals chosen, and then the lowest index that differs. For
// example, count 3 with chosen 0 and other 0 gives 1. A count of 1 or less returns other as it is.
int32_t OtherLayoutAfterChoice(int32_t count, int32_t chosen, int32_t other)
{
    if (chosen != other)
        return other;
    for (int32_t i = 0; i < count; ++i) {
        if (i != chosen)
            return i;
    }
    return other;
}
