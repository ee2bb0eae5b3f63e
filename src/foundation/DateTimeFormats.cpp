#include "foundation/DateTimeFormats.h"

#include "foundation/DateFormatting.h"
#include "foundation/StartupTables.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr std::u16string_view Group0Formats[] = {
    u"ddddd",
    u"dddddd",
    u"dd MMMM yyyy",
    u"dd/MM/yy",
    u"yyyy-MM-dd",
    u"dd-MMM-yy",
    u"dd.MM.yyyy",
    u"dd MMM. yy",
    u"MMMM yy",
    u"MMM-yy",
    u"dd/MM/yyyy HH:mm",
    u"dd/MM/yyyy HH:mm:ss",
    u"dd/MM/yyyy HH:mm tt",
    u"dd/MM/yyyy HH:mm:ss tt",
    u"dddd, dd MMMM yyyy, HH:mm",
    u"dddd, dd MMMM yyyy, hh:mm tt",
    u"dddd, dd MMMM yyyy, HH:mm:ss",
    u"dddd, dd MMMM yyyy, hh:mm:ss tt",
    u"HH:mm",
    u"HH:mm:ss",
    u"h:mm tt",
    u"h:mm:ss tt",
};

constexpr std::u16string_view Group1Formats[] = {
    u"ddddd",
    u"dddddd",
    u"MMMM dd, yyyy",
    u"dd MMMM yyyy",
    u"M/dd/yy",
    u"yyyy-MM-dd",
    u"dd-MMM-yy",
    u"M.dd.yyyy",
    u"MMM. dd, yy",
    u"MMMM yy",
    u"M/dd/yyyy HH:mm",
    u"M/dd/yyyy HH:mm:ss",
    u"M/dd/yyyy HH:mm tt",
    u"M/dd/yyyy HH:mm:ss tt",
    u"dddd, MMMM dd, yyyy, HH:mm",
    u"dddd, MMMM dd, yyyy, hh:mm tt",
    u"dddd, MMMM dd, yyyy, HH:mm:ss",
    u"dddd, MMMM dd, yyyy, hh:mm:ss tt",
    u"HH:mm",
    u"HH:mm:ss",
    u"h:mm tt",
    u"h:mm:ss tt",
};

constexpr std::u16string_view Group2Formats[] = {
    u"ddddd",
    u"dddddd",
    u"dd/MM/yy",
    u"'le' dd/MM/yy",
    u"dd/MM/yyyy",
    u"'le' dd/MM/yyyy",
    u"dd.MM.yyyy",
    u"dd.MM.yy",
    u"yy-MM-dd",
    u"dddd d MMMM yyyy",
    u"'le' d MMMM yyyy",
    u"dddd, 'le' d MMMM yyyy",
    u"'le' dddd d MMMM yyyy",
    u"d MMMM, yyyy",
    u"dd-MMM-yyyy",
    u"dd-MMM-yy",
    u"MMMM yyyy",
    u"dd/MM/yyyy HH:mm:ss",
    u"dddd, d MMMM yyyy HH:mm:ss",
    u"dddd, d MMMM yyyy HH:mm",
    u"dddd, hh:mm",
    u"d MMMM yyyy, hh:mm",
    u"dd-MMM-yy, hh:mm",
    u"dddd, dd-MMM-yy hh:mm",
    u"dd-MMM-yy, HH:mm",
    u"dd-MMM-yy, HH:mm:ss",
    u"dddd d MMMM yyyy, hh:mm",
    u"dddd d MMMM yyyy, hh:mm:ss",
    u"HH:mm",
    u"HH:mm:ss",
    u"hh 'h' mm",
};

struct TFormatSet
{
    const std::u16string_view* Formats;
    int32_t DateCount;
    int32_t Count;
};

const TFormatSet FormatSets[] = {
    { Group0Formats, 18, static_cast<int32_t>(std::size(Group0Formats)) },
    { Group1Formats, 18, static_cast<int32_t>(std::size(Group1Formats)) },
    { Group2Formats, 28, static_cast<int32_t>(std::size(Group2Formats)) },
};

const TFormatSet& FormatSet(int32_t group)
{
    return group >= 1 && group <= 2 ? FormatSets[group] : FormatSets[0];
}

// The first formats are the system's short and long date, offered only in the user's
// default language.
constexpr int32_t SystemFormatCount = 2;

} // namespace

int32_t DateFormatCount(int32_t group)
{
    return FormatSet(group).DateCount;
}

int32_t DateTimeFormatCount(int32_t group)
{
    return FormatSet(group).Count;
}

std::u16string_view BuiltInDateTimeFormat(int32_t group, int32_t index)
{
    const TFormatSet& set = FormatSet(group);
    if (index < 0 || index >= set.Count)
        return {};
    return set.Formats[index];
}

TLangDateTimeFormatInfo::TLangDateTimeFormatInfo(int32_t langId, int32_t dateIndex,
                                                 int32_t timeIndex, int32_t lastIndex,
                                                 std::vector<std::u16string> overrides,
                                                 int32_t userLangId)
    : LangId(langId), Overrides(std::move(overrides)), UserLangId(userLangId)
{
    const TFormatSet& set = FormatSet(DateFormatLangGroup(langId));
    Overrides.resize(static_cast<size_t>(set.Count));
    for (std::u16string& line : Overrides) {
        if (line.size() > MaxOverrideLength)
            line.resize(MaxOverrideLength);
    }
    // Both default indexes of every set are its first date and its first time format.
    DateIndex = dateIndex >= 0 && dateIndex < set.DateCount ? dateIndex : 0;
    TimeIndex = timeIndex >= set.DateCount && timeIndex < set.Count ? timeIndex : set.DateCount;
    LastIndex = lastIndex >= 0 && lastIndex < set.Count ? lastIndex : DateIndex;
    if (!IsUserLanguage()) {
        DateIndex = std::max(DateIndex, SystemFormatCount);
        LastIndex = std::max(LastIndex, SystemFormatCount);
    }
}

bool TLangDateTimeFormatInfo::IsUserLanguage() const
{
    return LangId == UserLangId || LangId == LangUserDefault;
}

std::u16string TLangDateTimeFormatInfo::Format(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= Overrides.size())
        return {};
    const std::u16string& line = Overrides[static_cast<size_t>(index)];
    if (!line.empty())
        return line;
    return std::u16string(BuiltInDateTimeFormat(DateFormatLangGroup(LangId), index));
}

std::vector<TDateTimeFormatItem> TLangDateTimeFormatInfo::FormatList(uint8_t kinds,
                                                                     bool skipDuplicates) const
{
    return FormatList(kinds, skipDuplicates, Now());
}

std::vector<TDateTimeFormatItem>
TLangDateTimeFormatInfo::FormatList(uint8_t kinds, bool skipDuplicates, TDateTime now) const
{
    const TFormatSet& set = FormatSet(DateFormatLangGroup(LangId));
    std::vector<TDateTimeFormatItem> list;
    for (int32_t index = IsUserLanguage() ? 0 : SystemFormatCount; index < set.Count; ++index) {
        const uint8_t kind = index < set.DateCount ? dtkDates : dtkTimes;
        if (kinds & kind)
            list.push_back({ Format(index), index });
    }
    if (!skipDuplicates)
        return list;
    std::vector<std::u16string> rendered;
    rendered.reserve(list.size());
    for (const TDateTimeFormatItem& item : list)
        rendered.push_back(FormatDateTimeForLanguage(item.Format, LangId, now, UserLangId));
    std::vector<TDateTimeFormatItem> unique;
    std::vector<const std::u16string*> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        bool repeated = false;
        for (const std::u16string* text : seen)
            repeated = repeated || *text == rendered[i];
        if (repeated)
            continue;
        seen.push_back(&rendered[i]);
        unique.push_back(std::move(list[i]));
    }
    return unique;
}

int32_t TDateTimeFormatInfo::UserLangId() const
{
    return UserLangIdOverride != 0 ? UserLangIdOverride : GetUserDefaultLangId();
}

TLangDateTimeFormatInfo& TDateTimeFormatInfo::LangInfo(int32_t langId)
{
    for (auto entry = Entries.rbegin(); entry != Entries.rend(); ++entry) {
        if (entry->LangId == langId)
            return *entry;
    }
    return Entries.emplace_back(langId, -1, -1, -1, std::vector<std::u16string> {}, UserLangId());
}

void TDateTimeFormatInfo::Assign(const TDateTimeFormatInfo& other)
{
    if (&other == this)
        return;
    Entries.clear();
    for (const TLangDateTimeFormatInfo& entry : other.Entries) {
        TLangDateTimeFormatInfo& copy =
            Entries.emplace_back(entry.LangId, entry.DateIndex, entry.TimeIndex, entry.LastIndex,
                                 entry.Overrides, UserLangId());
        copy.Stored = entry.Stored;
    }
}
