#pragma once

#include "commands/InsertCommandSteps.h"
#include "foundation/DateTime.h"
#include "foundation/DateTimeFormats.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The Date & Time dialog without its windows: a working copy of the program's date and
// time formats, the format list of a language rendered at one moment in the chosen letter
// case, what the buttons may do, and the legend of the format editor.

// The "Formatting" list: the letter cases (TDateTimeCase) in their order.
inline constexpr std::array<std::string_view, 5> DateTimeCaseItems {
    "Original case", "Uppercase", "Lowercase", "First capital", "Title case",
};

// The text in the letter case: upper and lower case by the language's rules; first
// capital raises the first character only; title case lowers everything and raises the
// first character of every run of word characters.
std::u16string ApplyDateTimeCase(std::u16string_view text, uint8_t letterCase, int32_t language);

// The system's short and long date, offered only for the user's own language.
inline constexpr int32_t SystemShortDateFormat = 0;
inline constexpr int32_t SystemLongDateFormat = 1;

// One row of the format list.
struct TDateTimeListItem
{
    std::u16string Text; // the sample
    int32_t Index { 0 }; // the format's number in its language
    bool operator==(const TDateTimeListItem&) const = default;
};

// What the pointer over a row of the list explains (x in logical pixels from the row's
// left, scaled to the interface font by the caller's scale).
std::string DateTimeListHint(const TLangDateTimeFormatInfo& info, int32_t index, int32_t x,
                             double scale);

// The Date & Time dialog's state.
class TDateTimeDialogModel
{
public:
    // A working copy of the store, its samples rendered at the moment given.
    TDateTimeDialogModel(const TDateTimeFormatInfo& store, TDateTime sampleTime);

    // The language the dialog opens on: the wanted one when listed, else the user's,
    // else the first listed.
    static int32_t InitialLanguage(const std::vector<int32_t>& listed, int32_t wanted,
                                   int32_t user);

    void SetLanguage(int32_t language);
    int32_t Language() const { return m_language; }
    void SetCase(uint8_t letterCase) { m_case = letterCase; }
    uint8_t Case() const { return m_case; }
    void SetAutoUpdate(bool on) { m_autoUpdate = on; }
    bool AutoUpdate() const { return m_autoUpdate; }

    // The rows for the language and case, dates first.
    std::vector<TDateTimeListItem> Items() const;
    // The position of the language's last used format in Items(); 0 when it is not listed.
    int32_t LastUsedPosition() const;
    const TLangDateTimeFormatInfo& LanguageFormats() const;

    bool IsTimeFormat(int32_t position) const;
    bool CanSetDefaultDate(int32_t position) const;
    bool CanSetDefaultTime(int32_t position) const;
    bool CanEdit(int32_t position) const;
    bool CanRestore() const;

    void SetDefaultDate(int32_t position);
    void SetDefaultTime(int32_t position);
    // The format text the editor starts from.
    std::u16string FormatText(int32_t position) const;
    // An edited text becomes the format's override; false when nothing changed.
    bool SetFormatText(int32_t position, const std::u16string& text);
    // Every override of the language goes.
    void RestoreFormats();
    // OK: the format becomes the language's last used one and the working copy, with the
    // case and the update choice, replaces the store.
    void Commit(int32_t position, TDateTimeFormatInfo& store);

private:
    int32_t IndexAt(int32_t position) const;
    TLangDateTimeFormatInfo& Entry();

    // Mutable: looking at a language makes its entry with the defaults.
    mutable TDateTimeFormatInfo m_copy;
    TDateTime m_sampleTime;
    int32_t m_language { 0 };
    uint8_t m_case { 0 };
    bool m_autoUpdate { false };
};

// --- Format editor --------------------------------------------------------------------------

inline constexpr int32_t MaxDateTimeFormatLength = 100;

// The preview of a format: the moment in the format for the language; empty for none.
std::u16string DateTimeFormatPreview(std::u16string_view format, int32_t language, TDateTime when);
// The legend's paragraphs: each element with a tab and what it shows; the time editor's
// only the time elements. The two notes on letter case and quoted text end both.
std::vector<std::u16string> DateTimeFormatLegend(bool timeOnly);
