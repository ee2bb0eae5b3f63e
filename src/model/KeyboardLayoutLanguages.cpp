/*
 * Maps between XKB layout/variant names and the stored language identifiers through one fixed
 * table. A lookup by name tries the exact layout and variant, then the layout with an empty
 * variant. A lookup by language tries the exact identifier, then the first entry sharing the
 * primary-language bits, and ends at "us".
 */
#include "model/KeyboardLayoutLanguages.h"

#include <array>
#include <string_view>

namespace {

// One table row. An empty Variant stands for the layout's base form.
struct TLayoutLanguage
{
    std::string_view Layout;
    std::string_view Variant;
    int32_t Language { 0 };
};

// The low ten bits of a language identifier, the primary language. The second pass of
// XkbLayoutOfLanguage compares on these bits.
constexpr int32_t PrimaryLanguageMask = 0x3FF;

// The layouts of xkb-data's base rules that type one language; where several layouts
// type a language, the first one listed is the one a language asks for.
constexpr std::array<TLayoutLanguage, 66> LayoutLanguages { {
    { "us", "", 0x0409 },      { "gb", "", 0x0809 },    { "ie", "", 0x1809 },
    { "au", "", 0x0C09 },      { "ca", "eng", 0x1009 }, { "za", "", 0x1C09 },
    { "in", "eng", 0x4009 },   { "de", "", 0x0407 },    { "ch", "", 0x0807 },
    { "ch", "fr", 0x100C },    { "at", "", 0x0C07 },    { "fr", "", 0x040C },
    { "be", "", 0x080C },      { "ca", "", 0x0C0C },    { "es", "", 0x0C0A },
    { "es", "cat", 0x0403 },   { "latam", "", 0x080A }, { "it", "", 0x0410 },
    { "pt", "", 0x0816 },      { "br", "", 0x0416 },    { "nl", "", 0x0413 },
    { "dk", "", 0x0406 },      { "no", "", 0x0414 },    { "se", "", 0x041D },
    { "fi", "", 0x040B },      { "is", "", 0x040F },    { "ee", "", 0x0425 },
    { "lv", "", 0x0426 },      { "lt", "", 0x0427 },    { "pl", "", 0x0415 },
    { "cz", "", 0x0405 },      { "sk", "", 0x041B },    { "hu", "", 0x040E },
    { "si", "", 0x0424 },      { "hr", "", 0x041A },    { "rs", "", 0x281A },
    { "rs", "latin", 0x241A }, { "ba", "", 0x141A },    { "me", "", 0x2C1A },
    { "mk", "", 0x042F },      { "bg", "", 0x0402 },    { "ro", "", 0x0418 },
    { "al", "", 0x041C },      { "gr", "", 0x0408 },    { "tr", "", 0x041F },
    { "ru", "", 0x0419 },      { "ua", "", 0x0422 },    { "by", "", 0x0423 },
    { "kz", "", 0x043F },      { "uz", "", 0x0843 },    { "az", "", 0x042C },
    { "ge", "", 0x0437 },      { "am", "", 0x042B },    { "mn", "", 0x0450 },
    { "il", "", 0x040D },      { "ara", "", 0x0401 },   { "ir", "", 0x0429 },
    { "pk", "", 0x0420 },      { "in", "", 0x0439 },    { "th", "", 0x041E },
    { "vn", "", 0x042A },      { "cn", "", 0x0804 },    { "tw", "", 0x0404 },
    { "jp", "", 0x0411 },      { "kr", "", 0x0412 },    { "mt", "", 0x043A },
} };

// Linear search that returns the first matching row, so the table's order decides between rows.
const TLayoutLanguage* Find(std::string_view layout, std::string_view variant)
{
    for (const TLayoutLanguage& entry : LayoutLanguages)
        if (entry.Layout == layout && entry.Variant == variant)
            return &entry;
    return nullptr;
}

} // namespace

int32_t XkbLayoutLanguage(const TXkbLayoutName& name)
{
    const TLayoutLanguage* entry = Find(name.Layout, name.Variant);
    // A variant the table lacks falls back to the base row; for example "ca" with an unlisted
    // variant takes the row {"ca", ""}. For a name whose variant is already empty, this repeats
    // the same search.
    if (!entry)
        entry = Find(name.Layout, {});
    return entry ? entry->Language : 0;
}

TXkbLayoutName XkbLayoutOfLanguage(int32_t langId)
{
    const auto toName = [](const TLayoutLanguage& entry) {
        return TXkbLayoutName { std::string(entry.Layout), std::string(entry.Variant) };
    };
    // First pass, exact identifier. Where a language appears in several rows, the earliest one is
    // returned.
    for (const TLayoutLanguage& entry : LayoutLanguages)
        if (entry.Language == langId)
            return toName(entry);
    // Second pass, primary language only. For example, 0x1409 is in no row, but 0x1409 & 0x3FF is
    // 0x009, the same as 0x0409 & 0x3FF, so the first such row ("us") is returned.
    for (const TLayoutLanguage& entry : LayoutLanguages)
        if ((entry.Language & PrimaryLanguageMask) == (langId & PrimaryLanguageMask))
            return toName(entry);
    // Neither pass matched.
    return { "us", "" };
}
