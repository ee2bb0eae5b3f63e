/*
 * Loads and saves the DateTime settings: a case format, an auto-update switch, and per-language
 * format entries kept in numbered subsections "DateTime\0", "DateTime\1" and so on. Each
 * subsection holds a language, date, time and last-used index, plus override lines. Loading
 * rebuilds Entries from scratch and marks each entry it reads as Stored. Saving writes only the
 * Stored entries, renumbered from 0.
 */
#include "foundation/CodePages.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/SettingsStorage.h"

#include <string>

namespace {

// More languages than the system knows; a damaged "Count" stops here, and after a run
// of missing subsections.
constexpr int32_t MaxLanguageEntries = 1024;
constexpr int32_t MaxMissingInARow = 16;

std::string SubsectionName(size_t index)
{
    return "DateTime\\" + std::to_string(index);
}

} // namespace

void LoadDateTimeSection(TSettingsStorage& store, TOptions& options)
{
    TDateTimeFormatInfo& formats = options.DateTimeFormats;
    store.OpenSection("DateTime");
    formats.CaseFormat =
        static_cast<uint8_t>(store.ReadInteger("LastUsedDateTimeCaseFormat", 0, 4, 0));
    formats.AutoUpdate = store.ReadBool("UpdDtTm", false);
    const int32_t count = store.ReadInteger("Count", 0, 65535, 0);
    formats.Entries.clear();
    // This is computed once and passed to every entry built below.
    const int32_t userLangId = formats.UserLangId();
    int32_t missingInARow = 0;
    // Count is clamped to 65535, but the loop also ends after MaxMissingInARow absent subsections
    // in a row, or at MaxLanguageEntries entries.
    for (int32_t i = 0; i < count && missingInARow < MaxMissingInARow &&
                        formats.Entries.size() < static_cast<size_t>(MaxLanguageEntries);
         ++i) {
        // The index is the stored subsection number, so with gaps it can run ahead of
        // Entries.size().
        const std::string section = SubsectionName(static_cast<size_t>(i));
        if (!store.SectionExists(section)) {
            ++missingInARow;
            continue;
        }
        missingInARow = 0;
        store.OpenSection(section);
        std::vector<std::u16string> overrides;
        // Each line is cut to MaxOverrideLength * 3 bytes. Three UTF-8 bytes are enough for any
        // character of the basic multilingual plane, so the cut leaves room for MaxOverrideLength
        // such characters.
        for (const std::string& line : SplitSettingLines(store.ReadString("Overrides", ""))) {
            // Cut before converting: the entry allows no more, and the text is untrusted.
            overrides.push_back(Utf8ToWide(
                std::string_view(line).substr(0, TLangDateTimeFormatInfo::MaxOverrideLength * 3)));
            // The check comes after the push, so reading stops once the list holds more than
            // DateTimeFormatCount(2) lines.
            if (overrides.size() > static_cast<size_t>(DateTimeFormatCount(2)))
                break;
        }
        TLangDateTimeFormatInfo& entry = formats.Entries.emplace_back(
            store.ReadInteger("Lang", 0, INT32_MAX, 0),
            store.ReadInteger("DefDateFmt", 0, INT32_MAX, -1),
            store.ReadInteger("DefTimeFmt", 0, INT32_MAX, -1),
            store.ReadInteger("LastDateFmt", 0, INT32_MAX, -1), std::move(overrides), userLangId);
        // Only Stored entries are written back by SaveDateTimeSection.
        entry.Stored = 1;
    }
}

void SaveDateTimeSection(TSettingsStorage& store, const TOptions& options)
{
    const TDateTimeFormatInfo& formats = options.DateTimeFormats;
    store.OpenSection("DateTime");
    store.WriteInteger("LastUsedDateTimeCaseFormat", formats.CaseFormat);
    store.WriteBool("UpdDtTm", formats.AutoUpdate != 0);
    int32_t stored = 0;
    for (const TLangDateTimeFormatInfo& entry : formats.Entries)
        stored += entry.Stored ? 1 : 0;
    // Count is the number of Stored entries, matching the subsections written below, not
    // Entries.size().
    store.WriteInteger("Count", stored);
    size_t index = 0;
    for (const TLangDateTimeFormatInfo& entry : formats.Entries) {
        if (!entry.Stored)
            continue;
        // The index advances only for written entries. So an entry read from "DateTime\5" may be
        // saved as "DateTime\2".
        store.OpenSection(SubsectionName(index++));
        store.WriteInteger("Lang", entry.LangId);
        store.WriteInteger("DefDateFmt", entry.DateIndex);
        store.WriteInteger("DefTimeFmt", entry.TimeIndex);
        store.WriteInteger("LastDateFmt", entry.LastIndex);
        std::vector<std::string> lines;
        for (const std::u16string& line : entry.Overrides)
            lines.push_back(WideToUtf8(line));
        store.WriteString("Overrides", JoinSettingLines(lines));
    }
}
