#include "foundation/HexText.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/SettingsStorage.h"
#include "foundation/UserAccount.h"
#include "platform/Locale.h"

#include <algorithm>

namespace {

using G = TGeneralOptions;

constexpr TLegacyFlag GeneralLegacyFlags[] = {
    { G::gfNewDocAtStartUp, "NewDocAtStartUp", true },
    { G::gfAlwaysShowTemplateWindow, "AlwaysShowTemplWnd", false },
    { G::gfNewDocsNumberedOn, "NewDocsContNum", true },
    { G::gfFullPaths, "FullPaths", false },
    { G::gfFavouriteFonts, "FavFonts", false },
    { G::gfUpdateFields, "UpdFlds", true },
};

// 8 to 72 points.
const std::vector<int32_t> DefaultFontSizes { 16, 18, 20, 22, 24, 28, 32, 36,
                                              40, 44, 48, 52, 56, 72, 96, 144 };

// Each size is the 32-bit value's bytes, low byte first, as hexadecimal pairs.
std::vector<int32_t> DecodeFontSizes(const std::string& text)
{
    const std::vector<uint8_t> bytes = HexToBytes(text);
    std::vector<int32_t> sizes;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        const uint32_t value = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                               static_cast<uint32_t>(bytes[at + 3]) << 24;
        sizes.push_back(static_cast<int32_t>(value));
    }
    return sizes;
}

std::string EncodeFontSizes(const std::vector<int32_t>& sizes)
{
    std::vector<uint8_t> bytes;
    for (int32_t size : sizes) {
        const auto value = static_cast<uint32_t>(size);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    return BytesToHex(bytes);
}

// Sorted, within 1 to 1000 points, without repeats; the default list when nothing is left.
std::vector<int32_t> CleanFontSizes(std::vector<int32_t> sizes)
{
    std::erase_if(sizes, [](int32_t size) { return size < 2 || size > 2000; });
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes.empty() ? DefaultFontSizes : sizes;
}

} // namespace

void LoadGeneralSection(TSettingsStorage& store, TOptions& options)
{
    TGeneralOptions& general = options.General;
    store.OpenSection("General");
    general.Flags = static_cast<uint8_t>(ReadFlagWord(store, 37, GeneralLegacyFlags));
    general.NewDocIndex =
        general.Flags & G::gfNewDocsNumberedOn ? store.ReadInteger("NewDoc_Index", 1, 99, 1) : 1;
    general.DocsToKeep = store.ReadInteger("DocsToKeep", 0, 30, 10);
    general.Measurements = static_cast<uint8_t>(
        store.ReadInteger("Measurements", 0, 4, LocaleUsesMetricSystem() ? 0 : 1));
    general.UserName = store.ReadString("UsrName", GetUserNameText());
    general.FontSizes = CleanFontSizes(DecodeFontSizes(store.ReadString("FontSizes", "")));
}

void SaveGeneralSection(TSettingsStorage& store, const TOptions& options)
{
    const TGeneralOptions& general = options.General;
    store.OpenSection("General");
    store.WriteInteger("Flags", general.Flags);
    store.WriteInteger("NewDoc_Index", general.NewDocIndex);
    store.WriteInteger("DocsToKeep", general.DocsToKeep);
    store.WriteInteger("Measurements", general.Measurements);
    store.WriteString("UsrName", general.UserName);
    store.WriteString("FontSizes", general.FontSizes == DefaultFontSizes
                                       ? std::string()
                                       : EncodeFontSizes(general.FontSizes));
}
