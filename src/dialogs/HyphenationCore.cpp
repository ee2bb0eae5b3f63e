/*
 * Holds the widget-free logic behind the three hyphenation dialogs. It turns option flags and
 * twips into what the options dialog shows and back. It keeps the user's hyphenated words as two
 * parallel vectors, keys and forms, sorted by HyphKeyLess. It maps clicks on the manual dialog's
 * word to break gaps. Each mutator of TCustomizeHyphCore ends in UpdateButtons, which recomputes
 * the selection, the Add/Replace state and the scroll hint from the edit text, so a form only has
 * to read results back. THyphBoxCore builds its gap offsets once from character widths and clamps
 * every chosen break into the gaps the limits leave open.
 */
#include "dialogs/HyphenationCore.h"

#include "foundation/NumericText.h"
#include "foundation/Units.h"
#include "language/HyphenationPatterns.h"
#include "model/HyphenationOptions.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <system_error>

namespace {

// Masks for the two check boxes: any set bit inside a mask counts as checked, so
// ApplyHyphOptionsView clears each whole mask before setting the single named flag.
constexpr int32_t AutomaticByte = 0xFF;
constexpr int32_t CapitalsByte = 0xFF00;
constexpr char Hyphen = '-';

char AsciiLower(char c)
{
    // Lowers ASCII letters only; every other byte of a code page passes through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // An entry shorter than the prefix never matches; otherwise only its first prefix.size() bytes
    // are compared, through HyphKeysEqual.
    return text.size() >= prefix.size() && HyphKeysEqual(text.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// --- The options dialog ------------------------------------------------------------------

THyphOptionsView HyphOptionsViewOf(const THyphenationOptions& options)
{
    THyphOptionsView view;
    view.Automatic = (options.Flags & AutomaticByte) != 0;
    view.Capitals = (options.Flags & CapitalsByte) != 0;
    // The options store the zone in twips; the dialog gets hundredths of the user's unit, and the
    // fixed twip bounds are converted the same way.
    view.Zone = TwipsToUnits(options.Zone);
    view.ZoneMin = TwipsToUnits(MinHyphenationZone);
    view.ZoneMax = TwipsToUnits(MaxHyphenationZone);
    view.Limit = options.ConsecutiveLimit;
    return view;
}

void ApplyHyphOptionsView(const THyphOptionsView& view, THyphenationOptions& options)
{
    // Starts from the stored flags with both masks cleared, so every other flag bit survives the
    // round trip.
    int32_t flags = options.Flags & ~(AutomaticByte | CapitalsByte);
    if (view.Automatic)
        flags |= THyphenationOptions::hoAutomatic;
    if (view.Capitals)
        flags |= THyphenationOptions::hoCapitals;
    options.Flags = flags;
    options.Zone = UnitsToTwips(view.Zone);
    options.ConsecutiveLimit = view.Limit;
}

bool ParseNoLimit(std::u16string_view text, int32_t& value)
{
    if (!IsSpecialWordText(text, NoLimitText))
        return false;
    // The words stand for 0, the value the limit uses for no limit.
    value = 0;
    return true;
}

bool FormatNoLimit(int32_t value, std::u16string& text)
{
    // Only 0 has a text form of its own.
    if (value != 0)
        return false;
    text = NoLimitText;
    return true;
}

// --- The user's hyphenated words ---------------------------------------------------------

std::string NormalizeHyphPattern(std::string_view text)
{
    std::string pattern;
    // Blanks are skipped before the hyphen test, so "a - -b" keeps the first "-" after "a", drops
    // the second because the kept text already ends in "-", and yields "a-b".
    for (const char c : text) {
        if (IsBlank(c))
            continue;
        if (c == Hyphen && (pattern.empty() || pattern.back() == Hyphen))
            continue;
        pattern += c;
    }
    // Runs are already collapsed, so at most one trailing hyphen can remain.
    if (!pattern.empty() && pattern.back() == Hyphen)
        pattern.pop_back();
    return pattern;
}

std::string HyphPatternKey(std::string_view pattern)
{
    std::string key;
    // "com-bi-na-tion" gives the key "combination".
    std::ranges::copy_if(pattern, std::back_inserter(key), [](char c) { return c != Hyphen; });
    return key;
}

bool HyphKeyLess(std::string_view a, std::string_view b)
{
    const std::string keyA = HyphenationKey(a);
    const std::string keyB = HyphenationKey(b);
    // Ties fall back to the raw bytes, so two different strings never compare as equivalent, which
    // sorting and upper_bound rely on.
    return keyA != keyB ? keyA < keyB : a < b;
}

bool HyphKeysEqual(std::string_view a, std::string_view b)
{
    return HyphenationKey(a) == HyphenationKey(b);
}

TCustomizeHyphCore::TCustomizeHyphCore(std::vector<std::string> keys,
                                       std::vector<std::string> forms)
    : m_keys(std::move(keys)), m_forms(std::move(forms))
{
    // Lists that do not pair up (a damaged setting) are rebuilt from the forms.
    if (m_keys.size() != m_forms.size())
        Load(m_forms);
    // Sets the selection and button state for the empty edit before the form first reads them.
    UpdateButtons(false);
}

void TCustomizeHyphCore::SetText(std::string text)
{
    m_text = std::move(text);
    UpdateButtons(false);
}

void TCustomizeHyphCore::ClickEntry(int32_t index)
{
    // An index of -1 (no current row) or one past the list is ignored.
    if (index < 0 || index >= static_cast<int32_t>(m_forms.size()))
        return;
    m_selected = index;
    m_text = m_forms[static_cast<size_t>(index)];
    // The entry came from the list itself, so the form is told not to scroll it.
    UpdateButtons(true);
}

void TCustomizeHyphCore::UpdateButtons(bool fromListClick)
{
    m_fromListClick = fromListClick;
    const std::string pattern = Pattern();
    const std::string key = HyphPatternKey(pattern);
    // Keys are sorted, so the first entry whose start matches the typed key is chosen. An empty
    // pattern gives an empty key, which matches the first entry of a non-empty list.
    const auto match = std::ranges::find_if(
        m_keys, [&](const std::string& entry) { return StartsWithIgnoringCase(entry, key); });
    // A pattern that no word begins with leaves nothing selected: Delete must not act on
    // an entry that has nothing to do with what was typed.
    m_selected = match == m_keys.end() ? -1 : static_cast<int32_t>(match - m_keys.begin());
    // Add is offered only for a non-empty pattern whose exact form is not yet in the list.
    m_addEnabled = !pattern.empty() && std::ranges::find(m_forms, pattern) == m_forms.end();
    // Replace needs the whole selected key to equal the typed one, not just a matching prefix.
    m_replaces = m_selected >= 0 && HyphKeysEqual(m_keys[static_cast<size_t>(m_selected)], key);
}

void TCustomizeHyphCore::Add()
{
    const std::string pattern = Pattern();
    if (pattern.empty())
        return;
    std::string key = HyphPatternKey(pattern);
    // Replacing keeps the entry's index; the key equals the old one under HyphKeysEqual.
    if (m_replaces && m_selected >= 0) {
        const auto index = static_cast<size_t>(m_selected);
        m_keys[index] = std::move(key);
        m_forms[index] = pattern;
    } else {
        // upper_bound puts a new entry after any equal ones, and the same index in m_forms keeps
        // both vectors parallel.
        const auto place = std::ranges::upper_bound(m_keys, key, HyphKeyLess);
        const auto index = place - m_keys.begin();
        m_keys.insert(place, std::move(key));
        m_forms.insert(m_forms.begin() + index, pattern);
    }
    // The edit still holds the pattern, so the refresh selects the entry just stored and disables
    // Add, because its form is now present.
    UpdateButtons(false);
}

void TCustomizeHyphCore::Delete()
{
    if (m_selected < 0 || m_selected >= static_cast<int32_t>(m_forms.size()))
        return;
    const auto index = static_cast<size_t>(m_selected);
    m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(index));
    m_forms.erase(m_forms.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_forms.empty()) {
        m_text.clear();
        UpdateButtons(false);
        return;
    }
    // The next entry slides into the deleted index. Deleting index 2 of three entries leaves two,
    // and min(2, 1) selects the last one; deleting index 0 selects the new index 0.
    const size_t next = std::min(index, m_forms.size() - 1);
    m_text = m_forms[next];
    UpdateButtons(false);
}

void TCustomizeHyphCore::Load(const std::vector<std::string>& lines)
{
    // Sorts a permutation of indices so each key and its line move together; a stable sort keeps
    // lines with equal keys in file order.
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), size_t { 0 });
    std::vector<std::string> keys;
    keys.reserve(lines.size());
    for (const std::string& line : lines)
        keys.push_back(HyphPatternKey(line));
    std::ranges::stable_sort(order,
                             [&](size_t a, size_t b) { return HyphKeyLess(keys[a], keys[b]); });
    // Built aside: the lines may be this list's own forms.
    std::vector<std::string> sortedKeys;
    std::vector<std::string> sortedForms;
    for (const size_t i : order) {
        sortedKeys.push_back(std::move(keys[i]));
        sortedForms.push_back(lines[i]);
    }
    m_keys = std::move(sortedKeys);
    m_forms = std::move(sortedForms);
    // The edit empties, so the refresh selects the first entry if there is one (the empty pattern
    // matches it).
    m_text.clear();
    UpdateButtons(false);
}

std::vector<std::string> SplitPatternLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        // find returns npos for the last line without "\n"; min turns that into the text's size.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Strips the CR of a CR LF ending.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.emplace_back(line);
        // Skips past the "\n" as well, or to the end. "a\r\n\r\nb" yields "a" and "b", with the
        // empty middle line dropped.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::string JoinPatternLines(const std::vector<std::string>& forms)
{
    std::string text;
    // Every entry gets CR LF, the last one too; SplitPatternLines reads the result back as the
    // same list.
    for (const std::string& form : forms)
        text += form + "\r\n";
    return text;
}

std::string ProposedPatternFileName(const std::string& folder)
{
    // Counts up until a free name turns up; there is no upper bound.
    for (int32_t number = 1;; ++number) {
        const std::filesystem::path path =
            std::filesystem::path(folder) /
            ("Hyphenation Patterns " + std::to_string(number) + ".txt");
        std::error_code error;
        // exists with an error_code reports false when it cannot check, so an unreadable path is
        // proposed as if free.
        if (!std::filesystem::exists(path, error))
            return path.string();
    }
}

// --- The manual hyphenation word ----------------------------------------------------------

THyphBoxCore::THyphBoxCore(const std::vector<int32_t>& charWidths, std::vector<int32_t> breaks,
                           int32_t rightLimit, int32_t leftLimit)
    : m_breaks(std::move(breaks)), m_rightLimit(std::max(0, rightLimit)),
      m_leftLimit(std::max(0, leftLimit))
{
    // A one-pixel gap follows every character.
    m_offsets.push_back(0);
    // Widths {5, 7, 3} give offsets {0, 6, 14, 18} and Length() 3.
    for (const int32_t width : charWidths)
        m_offsets.push_back(m_offsets.back() + width + 1);
}

bool THyphBoxCore::IsSuggested(int32_t k) const
{
    return std::ranges::find(m_breaks, k) != m_breaks.end();
}

bool THyphBoxCore::SetBreak(int32_t k)
{
    // Length() 6 with leftLimit 1 and rightLimit 2 allows gaps 2 to 4, so SetBreak(5) chooses 4. A
    // left limit 3 and right limit 3 leave first 4 > last 3, and NoBreak results.
    if (k != NoBreak) {
        // With every gap taken by the limits there is nothing to choose.
        if (FirstAllowed() > LastAllowed())
            k = NoBreak;
        else
            k = std::clamp(k, FirstAllowed(), LastAllowed());
    }
    // m_chosen starts as NotChosenYet, so the first call always reports a change.
    if (k == m_chosen)
        return false;
    m_chosen = k;
    return true;
}

bool THyphBoxCore::ChooseSuggested()
{
    int32_t chosen = NoBreak;
    // Of the suggestions that fit, the last one in the list's order wins.
    for (const int32_t k : m_breaks)
        if (k >= FirstAllowed() && k <= LastAllowed())
            chosen = k;
    return SetBreak(chosen);
}

int32_t THyphBoxCore::GapAt(int32_t x) const
{
    int32_t gap = NotChosenYet;
    // Takes the rightmost gap whose text position lies at or left of x, then the nearer of it and
    // the next gap. With offsets {0, 6, 14, 18}, x = 12 passes gaps 0 (4) and 1 (10); toLeft 2
    // beats toRight 6 (18 - 12), giving gap 1.
    for (int32_t k = 0; k <= Length() - 2; ++k)
        if (Offset(k) + TextInset <= x)
            gap = k;
    if (gap == NotChosenYet)
        return NotChosenYet;
    const int32_t toLeft = x - (Offset(gap) + TextInset);
    const int32_t toRight = Offset(gap + 1) + TextInset - x;
    // A tie goes to the left gap.
    return toRight < toLeft ? gap + 1 : gap;
}

std::string PatternOfBreaks(std::string_view word, const std::vector<int32_t>& breaks)
{
    std::string pattern;
    for (size_t i = 0; i < word.size(); ++i) {
        pattern += AsciiLower(word[i]);
        // Break value i + 1 puts a "-" after the first i + 1 characters: "Word" with breaks {2}
        // gives "wo-rd". A break of 0 never matches, and a break at the word's end leaves a
        // trailing "-" that normalization drops.
        if (std::ranges::find(breaks, static_cast<int32_t>(i + 1)) != breaks.end())
            pattern += Hyphen;
    }
    return NormalizeHyphPattern(pattern);
}
