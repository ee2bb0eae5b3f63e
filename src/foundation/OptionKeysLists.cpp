#include "foundation/CommandLine.h"
#include "foundation/OptionKeys.h"
#include "foundation/OptionLists.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SettingsStorage.h"

#include <algorithm>
#include <filesystem>

namespace {

using W = TOverusedWordsOptions;

constexpr TLegacyFlag OverusedWordsLegacyFlags[] = {
    { W::owReportInflected, "ReportInflected", true },
    { W::owReportHomophones, "ReportHomophones", true },
    { W::owAlphabeticalOrder, "AlphaSort", false },
    { W::owUnwantedFirst, "BringUnwantedToTop", true },
    { W::owGroupInflected, "GroupInflected", true },
    { W::owReportNumerals, "ReportNumerals", false },
    { W::owReportPhrases, "ReportPhrases", true },
};

constexpr int32_t WritingDataMaxAgeDays = 180;

// The value below the key prefix extended by the section, as the binary values of a
// section are kept; the prefix comes back afterwards.
template <typename Action>
void WithPrefixExtended(TSettingsStorage& store, std::string_view section, Action action)
{
    const std::string prefix = store.KeyPrefix;
    store.KeyPrefix += section;
    store.KeyPrefix += '\\';
    action();
    store.KeyPrefix = prefix;
}

// Whether a document's entry is kept: its file exists, or it lies where it is not
// looked for. Outside portable mode only the program's own drive is checked, since
// another drive may just be away.
bool DocumentStillThere(const std::string& fileName)
{
    if (!PortableMode() && ExtractFileDrive(fileName) != GetProgramPaths().Drive)
        return true;
    std::error_code error;
    return std::filesystem::exists(fileName, error);
}

// The entries that are still wanted, sorted by name, with their names in stored form.
template <typename Entry, typename Keep>
std::vector<Entry> EntriesToSave(const std::vector<Entry>& entries, Keep keep)
{
    std::vector<Entry> kept;
    for (const Entry& entry : entries) {
        if (DocumentStillThere(entry.FileName) && keep(entry))
            kept.push_back(entry);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Entry& a, const Entry& b) { return a.FileName < b.FileName; });
    for (Entry& entry : kept)
        entry.FileName = EncodeStoredPath(entry.FileName);
    return kept;
}

template <typename Entry>
void ExpandNames(std::vector<Entry>& entries)
{
    for (Entry& entry : entries)
        entry.FileName = ExpandStoredPath(entry.FileName);
}

} // namespace

std::string ListGallerySetting(std::string_view rtf)
{
    std::string text;
    text.reserve(rtf.size());
    for (size_t at = 0; at < rtf.size(); ++at) {
        const char next = at + 1 < rtf.size() ? rtf[at + 1] : '\0';
        if (rtf[at] != '\\' || next == '\0') {
            text += rtf[at];
        } else if (next == '\r' || next == '\n') {
            text += "\\par ";
            at += next == '\r' && at + 2 < rtf.size() && rtf[at + 2] == '\n' ? 2 : 1;
        } else {
            // An escaped backslash before a line break is text, not a paragraph mark.
            text += rtf.substr(at, 2);
            ++at;
        }
    }
    return text;
}

void SaveListGallerySection(TSettingsStorage& store, const TOptions& options,
                            TOptionsHolder& holder)
{
    if (!options.ListGalleryRtf.empty()) {
        store.WriteLongString("ListGallery", ListGallerySetting(options.ListGalleryRtf));
        return;
    }
    if (!(holder.StateFlags & TOptionsHolder::osSavingToIni) && !HasCommandLineOption(clShutDown))
        return;
    const std::string stored = holder.Storage().ReadLongString("ListGallery", "");
    if (!stored.empty())
        store.WriteLongString("ListGallery", stored);
}

void LoadOverusedWordsSection(TSettingsStorage& store, TOptions& options)
{
    TOverusedWordsOptions& words = options.OverusedWords;
    store.OpenSection("OverusedWords");
    words.Flags = static_cast<uint8_t>(ReadFlagWord(store, 91, OverusedWordsLegacyFlags));
    words.X = store.ReadInteger("x", 0, INT32_MAX, W::NoPosition);
    words.Y = store.ReadInteger("y", 0, INT32_MAX, W::NoPosition);
    words.MinDistance = store.ReadInteger("MinDistance", 1, 500, 15);
    words.SentenceSize = store.ReadInteger("SentSize", 2, 500, 25);
    words.LangData.clear();
    words.LangDataDecoded = false;
    WithPrefixExtended(store, "OverusedWords",
                       [&] { words.RawLangCustomData = store.ReadBinary("LangCustomData"); });
}

void SaveOverusedWordsSection(TSettingsStorage& store, const TOptions& options)
{
    const TOverusedWordsOptions& words = options.OverusedWords;
    store.OpenSection("OverusedWords");
    store.WriteInteger("Flags", words.Flags);
    // The window writes its place into X and Y once shown; until then the read values
    // stand, and no place is written when none was read.
    if (words.X != W::NoPosition) {
        store.WriteInteger("x", words.X);
        store.WriteInteger("y", words.Y);
    }
    store.WriteInteger("MinDistance", words.MinDistance);
    store.WriteInteger("SentSize", words.SentenceSize);
    WithPrefixExtended(store, "OverusedWords", [&] {
        if (!words.LangDataDecoded) {
            if (!words.RawLangCustomData.empty())
                store.WriteBinary("LangCustomData", words.RawLangCustomData);
            return;
        }
        // Written even when empty: a registry keeps a value a save leaves out, and
        // lists the user emptied must not come back.
        store.WriteBinary("LangCustomData", WriteLangCustomData(words.LangData));
    });
}

void DecodeLangCustomData(TOverusedWordsOptions& options)
{
    if (options.LangDataDecoded)
        return;
    options.LangData = ReadLangCustomData(options.RawLangCustomData);
    options.RawLangCustomData.clear();
    options.LangDataDecoded = true;
}

void LoadWritingDataSection(TSettingsStorage& store, TOptions& options)
{
    options.WritingData = ReadWritingData(store.ReadBinary("WritingData"));
    ExpandNames(options.WritingData);
}

void SaveWritingDataSection(TSettingsStorage& store, const TOptions& options)
{
    const int32_t today = WritingDataDay(Now());
    const std::vector<TWritingDataEntry> entries =
        EntriesToSave(options.WritingData, [today](const TWritingDataEntry& entry) {
            return int64_t { today } - entry.Values[2] <= WritingDataMaxAgeDays;
        });
    store.WriteBinary("WritingData",
                      entries.empty() ? std::vector<uint8_t> {} : WriteWritingData(entries));
}

void LoadEbookMetaSection(TSettingsStorage& store, TOptions& options)
{
    options.EbookMeta = ReadEbookMeta(store.ReadBinary("EbookMeta"));
    ExpandNames(options.EbookMeta);
}

void SaveEbookMetaSection(TSettingsStorage& store, const TOptions& options)
{
    const std::vector<TEbookMetaEntry> entries =
        EntriesToSave(options.EbookMeta, [](const TEbookMetaEntry&) { return true; });
    store.WriteBinary("EbookMeta",
                      entries.empty() ? std::vector<uint8_t> {} : WriteEbookMeta(entries));
}
