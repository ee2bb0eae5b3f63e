/*
 * Holds the date/time dialog's non-widget logic: letter-case rules, list hints, a working model of
 * the format store, and the format editor's preview and legend. TDateTimeDialogModel copies the
 * store on construction and reads positions against the format list, dates and times, of the
 * language last set. It maps each position to a format index and marks the language's entry Stored
 * whenever a default or override changes. Commit records the last used format and writes the copy,
 * case and auto-update back to the store.
 */
#include "dialogs/DateTimeCore.h"

#include "foundation/CharClasses.h"
#include "foundation/DateFormatting.h"
#include "foundation/StartupTables.h"
#include "platform/Locale.h"

#include <algorithm>

namespace {

// Where the parts of a row lie, in pixels at the standard interface font.
constexpr int32_t MarkColumnEnd = 13;
// Past the mark column and below this x lies the glyph column, which gets hints only for system
// formats.
constexpr int32_t GlyphColumnEnd = 24;

// Truncates to the low byte; callers pass only characters below 0x100, so nothing is lost.
constexpr uint8_t CodeOf(char16_t c)
{
    return static_cast<uint8_t>(c);
}

// Characters of the 8-bit range follow the document's word-character table; beyond it
// letters and digits make words.
bool IsWordCharacter(char16_t c)
{
    if (c < 0x100)
        return !IsWordSeparator(CodeOf(c));
    return IsAlphaNumericW(c);
}

// One legend row: the element, its meaning and, unless empty, examples shown in parentheses.
struct TLegendElement
{
    std::u16string_view Element;
    std::u16string_view Text;
    std::u16string_view Examples; // empty: the text gives its own
};

// Date elements come first and time elements after, so the time editor's legend can start at a
// fixed index.
constexpr std::array<TLegendElement, 21> LegendElements { {
    { u"d", u"Day of month as digits with no leading zero for single-digit days",
      u"\"2\", \"27\"" },
    { u"dd", u"Day of month as digits with leading zero for single-digit days", u"\"02\", \"27\"" },
    { u"ddd", u"Day of week as a three-letter abbreviation", u"\"Tue\", \"Sat\"" },
    { u"dddd", u"Day of week as its full name", u"\"Tuesday\", \"Saturday\"" },
    { u"M", u"Month as digits with no leading zero for single-digit months", u"\"2\", \"11\"" },
    { u"MM", u"Month as digits with leading zero for single-digit months", u"\"02\", \"11\"" },
    { u"MMM", u"Month as a three-letter abbreviation", u"\"Feb\", \"Nov\"" },
    { u"MMMM", u"Month as its full name", u"\"February\", \"November\"" },
    { u"y", u"Year as last two digits, but with no leading zero for years less than 10",
      u"\"4\", \"17\"" },
    { u"yy", u"Year as last two digits, but with leading zero for years less than 10",
      u"\"04\", \"17\"" },
    { u"yyyy", u"Year represented by full four digits", u"\"2008\", \"2017\"" },
    { u"h", u"Hours with no leading zero for single-digit hours; 12-hour clock", u"\"2\", \"11\"" },
    { u"hh", u"Hours with leading zero for single-digit hours; 12-hour clock", u"\"02\", \"11\"" },
    { u"H", u"Hours with no leading zero for single-digit hours; 24-hour clock", u"\"2\", \"23\"" },
    { u"HH", u"Hours with leading zero for single-digit hours; 24-hour clock", u"\"02\", \"23\"" },
    { u"m", u"Minutes with no leading zero for single-digit minutes", u"\"7\", \"42\"" },
    { u"mm", u"Minutes with leading zero for single-digit minutes", u"\"07\", \"42\"" },
    { u"s", u"Seconds with no leading zero for single-digit seconds", u"\"5\", \"35\"" },
    { u"ss", u"Seconds with leading zero for single-digit seconds", u"\"05\", \"35\"" },
    { u"t", u"One character time marker, such as A or P.", u"" },
    { u"tt", u"Multicharacter time marker, such as AM or PM.", u"" },
} };
// The time editor's legend starts at "h".
constexpr size_t FirstTimeElement = 11;

constexpr std::u16string_view LegendCaseNote =
    u"Note that the elements must be in uppercase or lowercase as shown.";
constexpr std::u16string_view LegendQuoteNote =
    u"Characters that are enclosed in single quotation marks will appear in the same location "
    u"and unchanged in the final date/time string.";

} // namespace

// dcFirstCap uppercases only the first code unit and leaves the rest alone. dcCaps lowercases
// everything, then uppercases each character that starts a run of word characters; if space is a
// separator, "JUNE day" becomes "June Day". Unknown cases return the text unchanged.
std::u16string ApplyDateTimeCase(std::u16string_view text, uint8_t letterCase, int32_t language)
{
    switch (letterCase) {
    case dcUpper:
        return ToUpperLocale(text, language);
    case dcLower:
        return ToLowerLocale(text, language);
    case dcFirstCap:
        if (text.empty())
            return {};
        return ToUpperLocale(text.substr(0, 1), language) + std::u16string(text.substr(1));
    case dcCaps: {
        const std::u16string lower = ToLowerLocale(text, language);
        std::u16string title;
        bool inWord = false;
        for (const char16_t c : lower) {
            const bool word = IsWordCharacter(c);
            if (word && !inWord)
                title += ToUpperLocale(std::u16string_view(&c, 1), language);
            else
                title += c;
            inWord = word;
        }
        return title;
    }
    default:
        return std::u16string(text);
    }
}

std::string DateTimeListHint(const TLangDateTimeFormatInfo& info, int32_t index, int32_t x,
                             double scale)
{
    // Column bounds scale with the interface: at scale 1.5, the mark column ends at 19.5 and the
    // glyph column at 36.
    if (x < MarkColumnEnd * scale) {
        if (index == info.DateIndex)
            return "Default date format for the selected language";
        if (index == info.TimeIndex)
            return "Default time format for the selected language";
        return {};
    }
    if (x < GlyphColumnEnd * scale) {
        if (index == SystemShortDateFormat)
            return "\"Short Date\" format from the system's regional settings";
        if (index == SystemLongDateFormat)
            return "\"Long Date\" format from the system's regional settings";
    }
    return {};
}

// --- The dialog's state -------------------------------------------------------------------

TDateTimeDialogModel::TDateTimeDialogModel(const TDateTimeFormatInfo& store, TDateTime sampleTime)
    : m_sampleTime(sampleTime), m_case(store.CaseFormat), m_autoUpdate(store.AutoUpdate != 0)
{
    // The model also keeps its own case and auto-update values; Commit writes those back, not the
    // copy's fields.
    m_copy.UserLangIdOverride = store.UserLangIdOverride;
    m_copy.Assign(store);
    m_copy.CaseFormat = store.CaseFormat;
    m_copy.AutoUpdate = store.AutoUpdate;
}

int32_t TDateTimeDialogModel::InitialLanguage(const std::vector<int32_t>& listed, int32_t wanted,
                                              int32_t user)
{
    // Prefers the wanted language, then the user's, if listed; otherwise the first listed; an
    // empty list falls back to the user's.
    for (const int32_t language : { wanted, user }) {
        if (std::ranges::find(listed, language) != listed.end())
            return language;
    }
    return listed.empty() ? user : listed.front();
}

void TDateTimeDialogModel::SetLanguage(int32_t language)
{
    // Entry's result is discarded; only its lookup on the language's entry in the copy runs.
    m_language = language;
    Entry();
}

TLangDateTimeFormatInfo& TDateTimeDialogModel::Entry()
{
    return m_copy.LangInfo(m_language);
}

const TLangDateTimeFormatInfo& TDateTimeDialogModel::LanguageFormats() const
{
    return m_copy.LangInfo(m_language);
}

std::vector<TDateTimeListItem> TDateTimeDialogModel::Items() const
{
    const TLangDateTimeFormatInfo& info = LanguageFormats();
    std::vector<TDateTimeListItem> items;
    // Each sample is formatted at the fixed sample time, then cased, and keeps its format index so
    // positions map back.
    for (const TDateTimeFormatItem& format : info.FormatList(dtkDates | dtkTimes, false)) {
        const std::u16string sample =
            FormatDateTimeForLanguage(format.Format, m_language, m_sampleTime, info.UserLangId);
        items.push_back({ ApplyDateTimeCase(sample, m_case, m_language), format.Index });
    }
    return items;
}

int32_t TDateTimeDialogModel::LastUsedPosition() const
{
    const std::vector<TDateTimeFormatItem> list =
        LanguageFormats().FormatList(dtkDates | dtkTimes, false);
    const auto found =
        std::ranges::find(list, LanguageFormats().LastIndex, &TDateTimeFormatItem::Index);
    // A last index missing from the list selects position 0.
    return found == list.end() ? 0 : static_cast<int32_t>(found - list.begin());
}

int32_t TDateTimeDialogModel::IndexAt(int32_t position) const
{
    const std::vector<TDateTimeFormatItem> list =
        LanguageFormats().FormatList(dtkDates | dtkTimes, false);
    // Positions outside the list yield -1, which the Can methods reject.
    if (position < 0 || position >= static_cast<int32_t>(list.size()))
        return -1;
    return list[static_cast<size_t>(position)].Index;
}

bool TDateTimeDialogModel::IsTimeFormat(int32_t position) const
{
    const int32_t index = IndexAt(position);
    // Indexes at or past the language group's date count are times; -1 counts as a date.
    return index >= DateFormatCount(DateFormatLangGroup(m_language));
}

bool TDateTimeDialogModel::CanSetDefaultDate(int32_t position) const
{
    return IndexAt(position) >= 0 && !IsTimeFormat(position);
}

bool TDateTimeDialogModel::CanSetDefaultTime(int32_t position) const
{
    return IndexAt(position) >= 0 && IsTimeFormat(position);
}

bool TDateTimeDialogModel::CanEdit(int32_t position) const
{
    // Only indexes past SystemLongDateFormat can be edited, so the system formats and invalid
    // positions cannot.
    return IndexAt(position) > SystemLongDateFormat;
}

bool TDateTimeDialogModel::CanRestore() const
{
    const std::vector<std::u16string>& overrides = LanguageFormats().Overrides;
    // Restore is offered once any format of the language has a non-empty override.
    return std::ranges::any_of(overrides, [](const std::u16string& line) { return !line.empty(); });
}

void TDateTimeDialogModel::SetDefaultDate(int32_t position)
{
    if (!CanSetDefaultDate(position))
        return;
    Entry().DateIndex = IndexAt(position);
    Entry().Stored = 1;
}

void TDateTimeDialogModel::SetDefaultTime(int32_t position)
{
    if (!CanSetDefaultTime(position))
        return;
    Entry().TimeIndex = IndexAt(position);
    Entry().Stored = 1;
}

std::u16string TDateTimeDialogModel::FormatText(int32_t position) const
{
    return LanguageFormats().Format(IndexAt(position));
}

bool TDateTimeDialogModel::SetFormatText(int32_t position, const std::u16string& text)
{
    // Returns false and changes nothing when the format cannot be edited or the text is empty or
    // unchanged.
    if (!CanEdit(position) || text.empty() || text == FormatText(position))
        return false;
    TLangDateTimeFormatInfo& entry = Entry();
    std::u16string& line = entry.Overrides[static_cast<size_t>(IndexAt(position))];
    // The override occupies the slot of the format index and is cut to MaxOverrideLength.
    line = text.substr(0, TLangDateTimeFormatInfo::MaxOverrideLength);
    entry.Stored = 1;
    return true;
}

void TDateTimeDialogModel::RestoreFormats()
{
    TLangDateTimeFormatInfo& entry = Entry();
    for (std::u16string& line : entry.Overrides)
        line.clear();
    entry.Stored = 1;
}

void TDateTimeDialogModel::Commit(int32_t position, TDateTimeFormatInfo& store)
{
    // The last used index is kept only for a valid position; the whole copy then replaces the
    // store's formats.
    if (const int32_t index = IndexAt(position); index >= 0) {
        Entry().LastIndex = index;
        Entry().Stored = 1;
    }
    store.Assign(m_copy);
    store.CaseFormat = m_case;
    store.AutoUpdate = m_autoUpdate ? 1 : 0;
}

// --- Format editor --------------------------------------------------------------------------

std::u16string DateTimeFormatPreview(std::u16string_view format, int32_t language, TDateTime when)
{
    // An empty format gives an empty preview instead of being formatted.
    if (format.empty())
        return {};
    return FormatDateTimeForLanguage(format, language, when);
}

std::vector<std::u16string> DateTimeFormatLegend(bool timeOnly)
{
    std::vector<std::u16string> lines;
    // The time legend starts at "h", index 11, and leaves out the date elements.
    for (size_t i = timeOnly ? FirstTimeElement : 0; i < LegendElements.size(); ++i) {
        const TLegendElement& element = LegendElements[i];
        std::u16string line =
            std::u16string(element.Element) + u"\t" + std::u16string(element.Text);
        if (!element.Examples.empty())
            line += u" (" + std::u16string(element.Examples) + u")";
        lines.push_back(std::move(line));
    }
    // Both notes close every legend, date or time.
    lines.emplace_back(LegendCaseNote);
    lines.emplace_back(LegendQuoteNote);
    return lines;
}
