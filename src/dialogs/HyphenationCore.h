#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct THyphenationOptions;

// --- The options dialog ------------------------------------------------------------------

// What the hyphenation options dialog shows: the two check boxes, the zone in hundredths
// of the user's unit with its range, and the consecutive-hyphen limit (0: no limit).
struct THyphOptionsView
{
    bool Automatic { false };
    bool Capitals { false };
    int32_t Zone { 0 };
    int32_t ZoneMin { 0 };
    int32_t ZoneMax { 0 };
    int32_t Limit { 0 };
};

inline constexpr int32_t MinHyphenationZone = 144;   // twips (0.1 inch)
inline constexpr int32_t MaxHyphenationZone = 31680; // twips (22 inches)
inline constexpr int32_t MaxConsecutiveHyphens = 32767;

THyphOptionsView HyphOptionsViewOf(const THyphenationOptions& options);
// Writes what the dialog shows into the options; flag bits beyond the two boxes stay.
void ApplyHyphOptionsView(const THyphOptionsView& view, THyphenationOptions& options);

// The limit box shows 0 as "No limit" and reads those words back, in any case.
inline constexpr std::u16string_view NoLimitText = u"No limit";
bool ParseNoLimit(std::u16string_view text, int32_t& value);
bool FormatNoLimit(int32_t value, std::u16string& text);

// --- The user's hyphenated words ---------------------------------------------------------

// The typed pattern as it is stored: blanks removed, each run of "-" made one, no "-" at
// either end ("com - bi--na-tion-" is "com-bi-na-tion").
std::string NormalizeHyphPattern(std::string_view text);
// The word a pattern hyphenates: the pattern without its "-".
std::string HyphPatternKey(std::string_view pattern);
// The order of the user's words, which lookups bisect: by their hyphenation keys (ties by
// bytes, so the order is total).
bool HyphKeyLess(std::string_view a, std::string_view b);
bool HyphKeysEqual(std::string_view a, std::string_view b);

// The "Customize Hyphenation" dialog's list: sorted keys and the forms shown for them,
// parallel, with the edit's pattern and what the buttons offer.
class TCustomizeHyphCore
{
public:
    TCustomizeHyphCore(std::vector<std::string> keys, std::vector<std::string> forms);

    const std::vector<std::string>& Keys() const { return m_keys; }
    const std::vector<std::string>& Forms() const { return m_forms; }
    // The edit's text as typed.
    const std::string& Text() const { return m_text; }
    // The entry selected, -1 for none.
    int32_t Selected() const { return m_selected; }
    bool AddEnabled() const { return m_addEnabled; }
    // The add button replaces the selected entry ("&Replace") instead of adding one.
    bool Replaces() const { return m_replaces; }
    const char* AddCaption() const { return m_replaces ? "&Replace" : "&Add"; }
    bool DeleteEnabled() const { return m_selected >= 0; }
    // The last update came from a click in the list, which must not scroll it.
    bool FromListClick() const { return m_fromListClick; }

    // The edit's text changed.
    void SetText(std::string text);
    // The user picked an entry in the list: it goes into the edit.
    void ClickEntry(int32_t index);
    // Adds the pattern at its sorted place, or replaces the selected entry with the same key.
    void Add();
    // Deletes the selected entry and selects the one that took its place (or the one before
    // it at the end), copying it into the edit.
    void Delete();
    // A pattern file replaces the whole list, its lines taken as they stand; the edit empties.
    void Load(const std::vector<std::string>& lines);

    // The pattern of the edit as it would be stored.
    std::string Pattern() const { return NormalizeHyphPattern(m_text); }

private:
    void UpdateButtons(bool fromListClick);

    std::vector<std::string> m_keys;
    std::vector<std::string> m_forms;
    std::string m_text;
    int32_t m_selected { -1 };
    bool m_addEnabled { false };
    bool m_replaces { false };
    bool m_fromListClick { false };
};

// A pattern file's lines: CR LF or LF endings, empty lines skipped.
std::vector<std::string> SplitPatternLines(std::string_view text);
// The list as a pattern file: one entry per line, CR LF endings.
std::string JoinPatternLines(const std::vector<std::string>& forms);
// The name the save dialog proposes in the folder: "Hyphenation Patterns N.txt" with the
// smallest N from 1 for which no file exists.
std::string ProposedPatternFileName(const std::string& folder);

// --- The manual hyphenation word ----------------------------------------------------------

// The word of the manual hyphenation dialog: its gaps' x offsets, the breaks suggested, the
// characters that must stay where they are, and the break the user chose.
class THyphBoxCore
{
public:
    static constexpr int32_t NoBreak = -1;
    static constexpr int32_t NotChosenYet = INT32_MIN;
    // Characters stand this many pixels right of their gap's offset.
    static constexpr int32_t TextInset = 4;

    // charWidths: the pixel width of each character of the word.
    THyphBoxCore(const std::vector<int32_t>& charWidths, std::vector<int32_t> breaks,
                 int32_t rightLimit, int32_t leftLimit);

    int32_t Length() const { return static_cast<int32_t>(m_offsets.size()) - 1; }
    // Offset of gap k, 0 <= k <= Length(): left of character k + 1.
    int32_t Offset(int32_t k) const { return m_offsets[static_cast<size_t>(k)]; }
    const std::vector<int32_t>& Breaks() const { return m_breaks; }
    void SetBreaks(std::vector<int32_t> breaks) { m_breaks = std::move(breaks); }
    int32_t LeftLimit() const { return m_leftLimit; }
    int32_t RightLimit() const { return m_rightLimit; }
    int32_t Chosen() const { return m_chosen; }
    bool IsSuggested(int32_t k) const;
    // The first and last gap a break may take.
    int32_t FirstAllowed() const { return m_leftLimit + 1; }
    int32_t LastAllowed() const { return Length() - m_rightLimit; }

    // Chooses a break (NoBreak allowed; others are kept within the allowed gaps); whether
    // the choice changed.
    bool SetBreak(int32_t k);
    // Chooses the rightmost suggested break that fits, else NoBreak; whether it changed.
    bool ChooseSuggested();
    // The gap a left click at x chooses, or nothing (NotChosenYet) left of the first
    // character.
    int32_t GapAt(int32_t x) const;

private:
    std::vector<int32_t> m_offsets;
    std::vector<int32_t> m_breaks;
    int32_t m_rightLimit { 0 };
    int32_t m_leftLimit { 0 };
    int32_t m_chosen { NotChosenYet };
};

// The pattern "Customize..." of the manual dialog starts from: the word in lower case with a
// "-" after each suggested break.
std::string PatternOfBreaks(std::string_view word, const std::vector<int32_t>& breaks);
