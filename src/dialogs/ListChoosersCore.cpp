/*
 * Holds the window-free rules behind three choosers. The string-list part sorts, loads, saves and
 * names list files, works out button states and maps an edited list back to numbered entries. The
 * pop-up part computes geometry with PopupLayout and PopupPosition, while TPopupListState keeps
 * one pop-up's top row and selection consistent across Select, Scroll, key and mouse targets, and
 * remembers them between showings by index and text. Typed prefixes match case-folded item
 * beginnings. The language part orders the chooser's items and decides when a choice is reported.
 */
#include "dialogs/ListChoosersCore.h"

#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "platform/Locale.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Case folding for prefix matches: the root rules, whatever the text's language.
constexpr int32_t RootLanguage = 0;
// The optional message that asks before OK drops a text not added.
constexpr int32_t UnaddedTextMessage = 42;
// The frame around the list, and the item's padding, pixels.
constexpr int32_t PopupFrame = 3;
constexpr int32_t PopupItemPadding = 6;
// Room right of the text: the text starts 17 pixels in, and 17 stay free on its right.
constexpr int32_t PopupTextRoom = 34;
// Caps the recent languages taken from the history.
constexpr size_t MaxRecentLanguages = 8;

// Returns false at once when the raw item is shorter than the folded prefix; otherwise the whole
// item is folded and its head compared, so "Apple" matches "ap".
bool StartsWithFolded(std::u16string_view item, std::u16string_view foldedPrefix)
{
    if (item.size() < foldedPrefix.size())
        return false;
    // Folding may change a text's length (rarely): compare the whole folded item's head.
    const std::u16string folded = ToLowerLocale(item, RootLanguage);
    return folded.compare(0, foldedPrefix.size(), foldedPrefix) == 0;
}

} // namespace

// --- String-list editor -----------------------------------------------------------------

bool StringListLess(const std::u16string& a, const std::u16string& b)
{
    // Ties under case-insensitive comparison, such as "apple" and "Apple", are broken by code
    // units, so both stay and always sort in the same order.
    const int32_t order = CompareTextLocale(a, b, TLetterCase::Ignore);
    if (order != 0)
        return order < 0;
    return a < b;
}

void SortStringList(std::vector<std::u16string>& items)
{
    std::ranges::sort(items, StringListLess);
    // Exact repeats end up adjacent after the sort, since equal texts tie both ways, so unique
    // keeps one; texts differing only in case remain.
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

std::vector<std::u16string> StringListFromFile(std::string_view bytes,
                                               const TStringListValidator& validator)
{
    // Skips a UTF-8 byte-order mark.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        // Utf8ToWide stops at a zero byte; a line holding one keeps what came before it.
        std::u16string line = Utf8ToWide(bytes.substr(start, end - start));
        // Empty lines and lines the validator rejects are dropped here; repeats are dropped by the
        // final sort.
        if (!line.empty() && (!validator || validator(line)))
            lines.push_back(std::move(line));
        start = end;
        // Consumes exactly one line break, where CR LF counts once. For example "a\r\n\nb" gives
        // a, an empty line that is dropped, and b.
        if (start < bytes.size() && bytes[start] == '\r')
            ++start;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
    SortStringList(lines);
    return lines;
}

std::string StringListFileText(const std::vector<std::u16string>& items)
{
    std::string text;
    for (const std::u16string& item : items) {
        // Every item, the last too, ends with LF; an empty list gives an empty text.
        text += WideToUtf8(item);
        text += '\n';
    }
    return text;
}

std::string StringListFileName(std::string_view caption)
{
    std::string name;
    for (const char c : caption) {
        // Drops control bytes and the characters barred in file names; bytes from 128 up, as in
        // UTF-8 text, are kept. Example: "Words: A/B" becomes "Words AB.txt".
        if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) !=
                                                      std::string_view::npos)
            continue;
        name += c;
    }
    // A name of dots and blanks alone names no file.
    if (name.find_first_not_of(". ") == std::string::npos)
        name = "List";
    return name + ".txt";
}

int32_t FirstItemStartingWith(const std::vector<std::u16string>& items, std::u16string_view text)
{
    if (text.empty())
        return -1;
    // The text is folded once and each item inside StartsWithFolded. The first match in list order
    // wins.
    const std::u16string folded = ToLowerLocale(text, RootLanguage);
    for (size_t i = 0; i < items.size(); ++i) {
        if (StartsWithFolded(items[i], folded))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FirstItemStartingWith(const std::vector<std::string>& items, std::string_view text)
{
    if (text.empty())
        return -1;
    // UTF-8 items are widened and folded one by one on every call.
    const std::u16string folded = ToLowerLocale(Utf8ToWide(text), RootLanguage);
    for (size_t i = 0; i < items.size(); ++i) {
        if (StartsWithFolded(Utf8ToWide(items[i]), folded))
            return static_cast<int32_t>(i);
    }
    return -1;
}

TStringListButtons FreeTextButtons(const std::vector<std::u16string>& items,
                                   const std::u16string& text,
                                   const TStringListValidator& validator)
{
    // Listing is exact: with "Apple" listed, "apple" can still be added and cannot be deleted.
    const bool listed = std::ranges::find(items, text) != items.end();
    return { .Add = !text.empty() && !listed && (!validator || validator(text)),
             .Delete = !text.empty() && listed,
             .DeleteAll = !items.empty() };
}

TStringListButtons PredefinedButtons(const std::vector<std::u16string>& items,
                                     const std::optional<std::u16string>& chosen,
                                     bool itemSelected)
{
    // Add is off with nothing chosen or when the chosen item is listed already; Delete follows the
    // list's selection, not the chosen text.
    return { .Add = chosen && std::ranges::find(items, *chosen) == items.end(),
             .Delete = itemSelected,
             .DeleteAll = !items.empty() };
}

int32_t IndexAfterDelete(int32_t index, int32_t count)
{
    if (count <= 0)
        return -1;
    // Example: deleting the last of five items leaves count 4, and index 4 clamps to 3; a negative
    // index clamps to 0.
    return std::clamp(index, 0, count - 1);
}

std::string UnaddedTextQuestion(const std::u16string& text)
{
    // Fills the %s of optional message 42 with the text in UTF-8.
    return FillPlaceholder(OptionalMessage(UnaddedTextMessage).Text, "%s", WideToUtf8(text));
}

std::vector<TStringListEntry> EditedStringList(const std::vector<TStringListEntry>& before,
                                               const std::vector<std::u16string>& texts)
{
    std::unordered_map<std::u16string, int32_t> numbers;
    // emplace keeps the first number when a text appears twice in before.
    for (const TStringListEntry& entry : before)
        numbers.emplace(entry.Text, entry.Number);
    std::vector<TStringListEntry> edited;
    edited.reserve(texts.size());
    for (const std::u16string& text : texts) {
        const auto known = numbers.find(text);
        // Texts are found by exact match only, so a text whose case changed gets 0 like a new one.
        edited.push_back({ text, known == numbers.end() ? 0 : known->second });
    }
    return edited;
}

// --- Pop-up string chooser ---------------------------------------------------------------

TPopupLayout PopupLayout(int32_t count, int32_t textWidth, int32_t textHeight,
                         int32_t screenWidth, int32_t screenHeight)
{
    TPopupLayout layout;
    // Example: textHeight 14 gives item height 20; with screen height 800 the limit is 600, so 40
    // items (806 pixels with the frame) scroll.
    const int32_t ih = std::max(1, textHeight) + PopupItemPadding;
    layout.ItemHeight = ih;
    // The text width is held between 0 and two thirds of the screen width, e.g. 600 on a 900-pixel
    // screen.
    int32_t e = std::clamp(textWidth, 0, std::max(0, screenWidth * 2 / 3));
    const int32_t maxHeight = screenHeight * 3 / 4;
    count = std::max(0, count);
    // The product is taken in 64 bits so a huge count cannot overflow.
    layout.Scrolling = static_cast<int64_t>(count) * ih + 2 * PopupFrame > maxHeight;
    if (layout.Scrolling) {
        // Two rows hold the buttons; a tiny screen or a huge font still shows one item.
        const int32_t rows = std::max(0, maxHeight - 2 * PopupFrame) / ih;
        layout.VisibleRows = std::max(1, rows - 2);
        layout.Height = (layout.VisibleRows + 2) * ih + 2 * PopupFrame;
        // The line buttons are never narrower than the square ones, so that no button
        // gets a negative width beside a short text.
        e = std::max(e, 3 * ih - PopupTextRoom);
        const int32_t bottom = layout.Height - ih - PopupFrame;
        layout.Buttons[pbFirst] = { PopupFrame, PopupFrame, ih, ih };
        layout.Buttons[pbPageUp] = { PopupFrame + ih, PopupFrame, ih, ih };
        const int32_t lineUpX = PopupFrame + 2 * ih;
        // LineUp stretches from after the two squares to the right frame at Width - 3.
        layout.Buttons[pbLineUp] = { lineUpX, PopupFrame, e + PopupTextRoom + PopupFrame - lineUpX,
                                     ih };
        const int32_t lineDownWidth = e - 2 * ih + PopupTextRoom;
        layout.Buttons[pbLineDown] = { PopupFrame, bottom, lineDownWidth, ih };
        layout.Buttons[pbPageDown] = { PopupFrame + lineDownWidth, bottom, ih, ih };
        layout.Buttons[pbLast] = { PopupFrame + lineDownWidth + ih, bottom, ih, ih };
        // The list sits between the top and bottom button rows.
        layout.List = { PopupFrame, ih + PopupFrame, e + PopupTextRoom, ih * layout.VisibleRows };
    } else {
        layout.VisibleRows = count;
        // Without scrolling every item shows: 10 items of 20 pixels give 206; zero items give just
        // the frame.
        layout.Height = count * ih + 2 * PopupFrame;
        layout.List = { PopupFrame, PopupFrame, e + PopupTextRoom, ih * count };
    }
    // Both modes share this width: the text, its room, and the frame on both sides.
    layout.Width = e + PopupTextRoom + 2 * PopupFrame;
    return layout;
}

TPoint PopupPosition(TPoint at, int32_t width, int32_t height, const TListRect& workArea)
{
    TPoint p = at;
    const int32_t right = workArea.X + workArea.Width;
    const int32_t bottom = workArea.Y + workArea.Height;
    // Example: work area 1000 x 800 at the origin, a 200 x 300 pop-up asked at (950, 700): x moves
    // to 800, and since 700 + 300 passes 800 it opens upward at y 400.
    if (p.X + width > right)
        p.X = right - width;
    p.X = std::max(p.X, workArea.X);
    if (p.Y + height > bottom)
        p.Y = at.Y - height >= workArea.Y ? at.Y - height : bottom - height;
    // Applied last, so the top edge wins when the pop-up is taller than the work area.
    p.Y = std::max(p.Y, workArea.Y);
    return p;
}

// A negative count is taken as 0 and fewer than one visible row as one.
TPopupListState::TPopupListState(int32_t count, int32_t visibleRows)
    : m_count(std::max(0, count)), m_visible(std::max(1, visibleRows))
{}

void TPopupListState::ClampTop()
{
    // Keeps the top between 0 and the last full page, e.g. 0 to 30 for 40 items and 10 rows.
    m_top = std::clamp(m_top, 0, std::max(0, m_count - m_visible));
}

void TPopupListState::Restore(const TPopupMemory& memory, const std::vector<std::string>& items)
{
    const auto holds = [&](int32_t index, const std::string& text) {
        return index >= 0 && index < static_cast<int32_t>(items.size()) &&
               items[static_cast<size_t>(index)] == text;
    };
    // A remembered top is taken only when a full page still fits below it and its item text is
    // unchanged; otherwise the current top stays.
    if (memory.Top >= 0 && memory.Top + m_visible <= m_count && holds(memory.Top, memory.TopText))
        m_top = memory.Top;
    // Reset first so that Select never skips the restored index as already selected.
    m_selected = -1;
    // The remembered selection is taken only while its index still holds its text; otherwise the
    // top item is selected, unless the list is empty.
    if (holds(memory.Selected, memory.SelectedText))
        Select(memory.Selected);
    else if (m_count > 0)
        Select(m_top);
}

TPopupMemory TPopupListState::Remember(const std::vector<std::string>& items) const
{
    TPopupMemory memory;
    // Out-of-range indexes, such as -1 for no selection, store an empty text.
    const auto text = [&](int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(items.size())
                   ? items[static_cast<size_t>(index)]
                   : std::string();
    };
    memory.Top = m_top;
    memory.TopText = text(m_top);
    memory.Selected = m_selected;
    memory.SelectedText = text(m_selected);
    return memory;
}

bool TPopupListState::Select(int32_t index)
{
    if (m_count == 0)
        return false;
    // Out-of-range indexes clamp to the nearest item.
    index = std::clamp(index, 0, m_count - 1);
    if (index == m_selected)
        return false;
    m_selected = index;
    // Scrolls only as far as needed: with top 0 and 10 rows, selecting 15 sets the top to 6.
    if (index < m_top)
        m_top = index;
    else if (index >= m_top + m_visible)
        m_top = index - m_visible + 1;
    ClampTop();
    return true;
}

int32_t TPopupListState::PageStep() const
{
    // A page keeps one row of the last page in view, but always moves.
    return std::max(1, m_visible - 1);
}

bool TPopupListState::Scroll(int32_t button)
{
    const int32_t before = m_top;
    // The top of the last full page; 0 when everything fits.
    const int32_t lastTop = std::max(0, m_count - m_visible);
    switch (button) {
    case pbFirst:
        m_top = 0;
        break;
    case pbPageUp:
        m_top = std::max(0, m_top - PageStep());
        break;
    case pbLineUp:
        m_top = std::max(0, m_top - 1);
        break;
    case pbLineDown:
        m_top = std::min(lastTop, m_top + 1);
        break;
    case pbPageDown:
        m_top = std::min(lastTop, m_top + PageStep());
        break;
    case pbLast:
        m_top = lastTop;
        break;
    default:
        break;
    }
    // Unknown buttons, pbNone among them, leave the top and report false.
    return m_top != before;
}

bool TPopupListState::ButtonEnabled(int32_t button) const
{
    // Matches Scroll: the first three buttons only move up, the last three only down.
    if (button >= pbFirst && button <= pbLineUp)
        return m_top > 0;
    if (button >= pbLineDown && button <= pbLast)
        return m_top + m_visible < m_count;
    return false;
}

int32_t TPopupListState::KeyTarget(TKey key) const
{
    const int32_t last = std::max(0, m_count - 1);
    // With nothing selected, keys start from item 0, so Down then targets item 1; on an empty list
    // every key gives 0.
    const int32_t current = std::max(0, m_selected);
    switch (key) {
    case TKey::PageUp:
        return std::max(0, current - PageStep());
    case TKey::PageDown:
        return std::min(last, current + PageStep());
    case TKey::Home:
        return 0;
    case TKey::End:
        return last;
    case TKey::Up:
        return std::max(0, current - 1);
    case TKey::Down:
        return std::min(last, current + 1);
    }
    return current;
}

int32_t TPopupListState::RowAt(int32_t y, int32_t itemHeight) const
{
    // Negative y gives the top row, and rows past the last shown item clamp to it. Example: top 5,
    // 10 rows, 12 items, y 200 at height 20 gives row 10, item 15, clamped to 11; an empty list
    // gives the top.
    const int32_t row = y < 0 ? 0 : y / std::max(1, itemHeight);
    const int32_t lastShown = std::min(m_top + m_visible, m_count) - 1;
    return std::clamp(m_top + row, m_top, std::max(m_top, lastShown));
}

TPrefixStep TypePrefixCharacter(const std::vector<std::string>& items, int32_t selected,
                                const std::string& prefix, const std::string& character)
{
    TPrefixStep step;
    step.Prefix = prefix + character;
    // The whole new prefix is matched from the start of the list.
    const int32_t first = FirstItemStartingWith(items, step.Prefix);
    // Nothing starts with the new prefix: it is cleared and a beep is asked for.
    if (first < 0) {
        step.Prefix.clear();
        step.Beep = true;
        return step;
    }
    // While the selected item still begins with the longer prefix the selection stays; otherwise
    // the first match is selected. Example: with "Apricot" selected, typing "r" after "ap" keeps
    // it.
    if (PrefixForSelection(items, selected, step.Prefix).empty())
        step.Select = first;
    return step;
}

std::string PrefixForSelection(const std::vector<std::string>& items, int32_t selected,
                               const std::string& prefix)
{
    if (prefix.empty() || selected < 0 || selected >= static_cast<int32_t>(items.size()))
        return {};
    // Reuses the list matcher on a one-item list so that the same folding applies.
    const std::vector<std::string> one { items[static_cast<size_t>(selected)] };
    return FirstItemStartingWith(one, prefix) == 0 ? prefix : std::string();
}

// --- Language chooser --------------------------------------------------------------------

std::vector<TLanguageChoice> LanguageChoices(const std::vector<int32_t>& history,
                                             const std::vector<int32_t>& known, uint8_t flags,
                                             int32_t current)
{
    std::vector<TLanguageChoice> choices;
    // Takes the history in its order, at most eight entries.
    for (size_t i = 0; i < history.size() && i < MaxRecentLanguages; ++i)
        choices.push_back({ history[i], false });
    // The separator goes under the last recent language, and only when there is one.
    if (!choices.empty())
        choices.back().SeparatorBelow = true;
    if (flags & clOfferNone)
        choices.push_back({ NoProofingLanguage, false });
    // The known languages follow in full, so a recent language appears twice.
    for (const int32_t id : known)
        choices.push_back({ id, false });
    // Example: a current id found neither in the history nor among the known languages is appended
    // last; NoLanguageChosen is never added.
    if (current != NoLanguageChosen &&
        std::ranges::none_of(choices, [&](const TLanguageChoice& c) { return c.Id == current; }))
        choices.push_back({ current, false });
    return choices;
}

bool LanguageChoiceReported(bool ok, int32_t before, int32_t chosen, uint8_t flags)
{
    // Cancel never reports. OK reports a changed language, or any result with clAcceptUnchanged,
    // NoLanguageChosen included.
    return ok && (chosen != before || (flags & clAcceptUnchanged) != 0);
}
