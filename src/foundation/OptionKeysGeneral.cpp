/*
 * Reads and writes the General and DefDocTemplates sections, and hands the recent-file sections to
 * the document settings. Flags come from ReadFlagWord with a table of older per-flag keys. Font
 * sizes travel as hex text of 32-bit values and are cleaned after reading. Stored template names
 * pass through CurrentTemplateName, so a setting naming the renamed plain template still resolves
 * to a template.
 */
#include "foundation/CharClasses.h"
#include "foundation/DocumentSettings.h"
#include "foundation/FormatNames.h"
#include "foundation/HexText.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/SettingsStorage.h"
#include "foundation/UserAccount.h"
#include "platform/Locale.h"

#include <algorithm>
#include <filesystem>

namespace {

using G = TGeneralOptions;

// Each entry pairs a bit of TGeneralOptions::Flags with a key name and a boolean, for
// ReadFlagWord.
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
    // Each size is four bytes, low byte first. A trailing group shorter than four bytes is
    // ignored. Example: bytes 10 00 00 00 give 16.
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
    // Values outside 2 to 2000 are removed before sorting. Example: 144, 16, 16, 5000 becomes 16,
    // 144.
    std::erase_if(sizes, [](int32_t size) { return size < 2 || size > 2000; });
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    // An empty result, such as when every value was out of range, gives the full default list.
    return sizes.empty() ? DefaultFontSizes : sizes;
}

} // namespace

void LoadGeneralSection(TSettingsStorage& store, TOptions& options)
{
    TGeneralOptions& general = options.General;
    store.OpenSection("General");
    general.Flags = static_cast<uint8_t>(ReadFlagWord(store, 37, GeneralLegacyFlags));
    // Without numbering across runs, documents and saved pictures count from 1 again.
    if (general.Flags & G::gfNewDocsNumberedOn) {
        general.NewDocIndex = store.ReadInteger("NewDoc_Index", 1, 99, 1);
    } else {
        // NewDoc_Index is not read in this case, so any stored value is ignored.
        general.NewDocIndex = 1;
        options.Internal.SavePictureIndex = 1;
    }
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
    // The default list is stored as empty text rather than hex, so a later change to
    // DefaultFontSizes also reaches users who kept the defaults.
    store.WriteString("FontSizes", general.FontSizes == DefaultFontSizes
                                       ? std::string()
                                       : EncodeFontSizes(general.FontSizes));
}

namespace {

// The formats that have a template value, in the order of TDefDocTemplates::Templates.
constexpr const char* TemplateFormats[] = { "RTF", "DOC", "DOCX", "COD", "TXT" };
constexpr char OldPlainTemplate[] = "Brouillon.rtf";

bool SameAsciiTextIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator form of std::equal also compares lengths, so texts of different lengths
    // never match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return LowerCaseAscii(static_cast<uint8_t>(x)) == LowerCaseAscii(static_cast<uint8_t>(y));
    });
}

// The plain template had another name once; a setting still naming it takes the new one
// unless the user keeps a template of the old name.
std::string CurrentTemplateName(std::string name)
{
    if (!SameAsciiTextIgnoringCase(name, OldPlainTemplate))
        return name;
    // The error_code overload keeps is_regular_file from throwing. On error it returns false, and
    // the new name is used.
    std::error_code error;
    const std::string folder = GetDocumentSettings().TemplatesFolder();
    // Folder and name are joined directly, so TemplatesFolder must end in a separator for the
    // check to find the file.
    if (!folder.empty() && std::filesystem::is_regular_file(folder + name, error))
        return name;
    return "Plain.rtf";
}

} // namespace

void LoadDefDocTemplatesSection(TSettingsStorage& store, TOptions& options)
{
    TDefDocTemplates& templates = options.General.DefDocTemplates;
    // Default-constructed templates supply the value for each key that is missing.
    const TDefDocTemplates defaults;
    store.OpenSection("DefDocTemplates");
    // An unknown or unsavable format name gives index 0.
    templates.DefaultFormat = SavableFormatIndex(store.ReadString("DefDocFmt", ""));
    // Templates and TemplateFormats are indexed together, so they must keep the same length and
    // order.
    for (size_t i = 0; i < templates.Templates.size(); ++i) {
        const std::string name = std::string("Template_") + TemplateFormats[i];
        templates.Templates[i] = CurrentTemplateName(store.ReadString(name, defaults.Templates[i]));
    }
}

void SaveDefDocTemplatesSection(TSettingsStorage& store, const TOptions& options)
{
    const TDefDocTemplates& templates = options.General.DefDocTemplates;
    store.OpenSection("DefDocTemplates");
    store.WriteString("DefDocFmt", std::string(FormatShortName(templates.DefaultFormat)));
    for (size_t i = 0; i < templates.Templates.size(); ++i)
        store.WriteString(std::string("Template_") + TemplateFormats[i], templates.Templates[i]);
}

void LoadRecentFileSections(TSettingsStorage& store)
{
    // Recent files are kept by the document settings, which read their own sections from the same
    // store.
    GetDocumentSettings().LoadRecentFiles(store);
}

void SaveRecentFileSections(TSettingsStorage& store)
{
    GetDocumentSettings().SaveRecentFiles(store);
}
