#pragma once

#include "foundation/DateTime.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The date and time formats offered for a language. Each language group has a fixed set
// of built-in formats, date formats first; the user may replace the text of any of them
// per language and picks a default date format, a default time format and a last used
// one. Formats 0 and 1 ("ddddd", "dddddd": the system's short and long date) are offered
// only for the user's default language.

// A format text with its index in its language's set.
struct TDateTimeFormatItem
{
    std::u16string Format;
    int32_t Index { 0 };
    bool operator==(const TDateTimeFormatItem&) const = default;
};

// Bits of the kinds FormatList is asked for.
enum : uint8_t
{
    dtkDates = 1 << 0,
    dtkTimes = 1 << 1,
};

// The formats of one language.
class TLangDateTimeFormatInfo
{
public:
    // Override lines longer than this are cut: they come from the settings.
    static constexpr size_t MaxOverrideLength = 255;

    // Validates the values: the overrides become exactly one line per format of the
    // language's set, indexes outside their kind's range take the set's defaults, and a
    // language other than the user's never gets format 0 or 1 as date or last index.
    TLangDateTimeFormatInfo(int32_t langId, int32_t dateIndex, int32_t timeIndex, int32_t lastIndex,
                            std::vector<std::u16string> overrides, int32_t userLangId);

    // The formats of the kinds (dtkDates, dtkTimes), each with its index, in order; an
    // override stands for its built-in text. With skipDuplicates, a format that renders
    // the same text as an earlier one for the current date and time is left out.
    std::vector<TDateTimeFormatItem> FormatList(uint8_t kinds, bool skipDuplicates) const;
    // The same, rendering duplicates for the given moment.
    std::vector<TDateTimeFormatItem> FormatList(uint8_t kinds, bool skipDuplicates,
                                                TDateTime now) const;

    // The text of a format: its override when set, else the built-in one; empty for an
    // index outside the set.
    std::u16string Format(int32_t index) const;
    bool IsUserLanguage() const;

    int32_t LangId { 0 };
    int32_t DateIndex { 0 };
    int32_t TimeIndex { 0 };
    int32_t LastIndex { 0 };
    // One line per format of the set; an empty line keeps the built-in format.
    std::vector<std::u16string> Overrides;
    // Read from the settings or changed by the user: only such entries are saved.
    uint8_t Stored { 0 };
    // The user's default language id, as it was when the entry was made.
    int32_t UserLangId { 0 };
};

// The date and time formats of all languages, as the options keep them.
class TDateTimeFormatInfo
{
public:
    // The entry of the language, searched from the end; made with all defaults and
    // appended when there is none.
    TLangDateTimeFormatInfo& LangInfo(int32_t langId);
    // Replaces the entries by validated copies of the other's, stored marks included.
    void Assign(const TDateTimeFormatInfo& other);
    // The user's default language: UserLangIdOverride when set, else the system's.
    int32_t UserLangId() const;

    // A deque, so that entries LangInfo handed out stay in place when others are added.
    std::deque<TLangDateTimeFormatInfo> Entries;
    uint8_t CaseFormat { 0 }; // 0..4 ("LastUsedDateTimeCaseFormat")
    uint8_t AutoUpdate { 0 }; // inserted dates update automatically ("UpdDtTm")
    // Set by tests to stand for the system's default language; 0 asks the system.
    int32_t UserLangIdOverride { 0 };
};

// The sizes of a language group's set of built-in formats (DateFormatLangGroup).
int32_t DateFormatCount(int32_t group);
int32_t DateTimeFormatCount(int32_t group);
// A built-in format of the group; empty outside the set.
std::u16string_view BuiltInDateTimeFormat(int32_t group, int32_t index);
