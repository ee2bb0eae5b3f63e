#pragma once

#include "commands/PreferencesDialogServices.h"
#include "foundation/Geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the string-list editor, the pop-up string chooser and the language chooser,
// without their windows.

// --- String-list editor -----------------------------------------------------------------

// Decides whether a text may join the list; an empty function accepts every text.
using TStringListValidator = std::function<bool(const std::u16string& text)>;

// The list box's order: case-insensitive in the user's locale, texts equal that way by
// their code units, so that the order is total and the same texts always sort alike.
bool StringListLess(const std::u16string& a, const std::u16string& b);
// Sorts the texts in that order and drops exact repeats.
void SortStringList(std::vector<std::u16string>& items);

// A loaded list file: its lines, sorted, without empty lines, without the lines the
// validator rejects and without exact repeats. The bytes are UTF-8 (a byte-order mark is
// skipped); lines end with LF, CR LF or CR.
std::vector<std::u16string> StringListFromFile(std::string_view bytes,
                                               const TStringListValidator& validator);
// The items one per line, UTF-8, each line ended by LF.
std::string StringListFileText(const std::vector<std::u16string>& items);
// The file name the save dialog proposes: the caption without the characters that file
// names cannot hold on any common system (control characters and \ / : * ? " < > |), and
// ".txt"; "List.txt" when nothing is left.
std::string StringListFileName(std::string_view caption);

// The index of the first item that begins with the text, ignoring case; -1 for none or
// for an empty text.
int32_t FirstItemStartingWith(const std::vector<std::u16string>& items, std::u16string_view text);
int32_t FirstItemStartingWith(const std::vector<std::string>& items, std::string_view text);

// Which of the editor's buttons are enabled.
struct TStringListButtons
{
    bool Add { false };
    bool Delete { false };
    bool DeleteAll { false };
};
// Free-text mode: Add takes a text that is not empty, not in the list (exactly) and that the
// validator accepts; Delete needs the text in the list.
TStringListButtons FreeTextButtons(const std::vector<std::u16string>& items,
                                   const std::u16string& text,
                                   const TStringListValidator& validator);
// Predefined mode: Add takes a chosen item (none: nullopt) that the list does not hold;
// Delete needs a selected list item.
TStringListButtons PredefinedButtons(const std::vector<std::u16string>& items,
                                     const std::optional<std::u16string>& chosen,
                                     bool itemSelected);

// The item selected after the one at index was deleted from a list now count long: the one
// now at that index, else the last; -1 when the list is empty.
int32_t IndexAfterDelete(int32_t index, int32_t count);

// The question OK asks while a typed or chosen text has not been added.
std::string UnaddedTextQuestion(const std::u16string& text);

// The caller's list after the edit: the texts in list order; a text that was there before
// keeps its number, a new one has 0.
std::vector<TStringListEntry> EditedStringList(const std::vector<TStringListEntry>& before,
                                               const std::vector<std::u16string>& texts);

// --- Pop-up string chooser ---------------------------------------------------------------

struct TListRect
{
    int32_t X { 0 };
    int32_t Y { 0 };
    int32_t Width { 0 };
    int32_t Height { 0 };

    bool Contains(TPoint p) const
    {
        return p.X >= X && p.X < X + Width && p.Y >= Y && p.Y < Y + Height;
    }
    bool operator==(const TListRect&) const = default;
};

// The scroll buttons, left to right on the top row and then on the bottom row.
enum TPopupButton : int32_t
{
    pbFirst = 0,
    pbPageUp = 1,
    pbLineUp = 2,
    pbLineDown = 3,
    pbPageDown = 4,
    pbLast = 5,
    pbNone = 6,
};

// Where the pop-up's parts lie, in its own pixels.
struct TPopupLayout
{
    int32_t ItemHeight { 0 };
    bool Scrolling { false };
    // Rows shown at once, at least 1.
    int32_t VisibleRows { 0 };
    int32_t Width { 0 };
    int32_t Height { 0 };
    TListRect List;
    // Empty without scrolling.
    std::array<TListRect, 6> Buttons {};
};
// count items whose widest text is textWidth and tallest textHeight pixels, on a screen
// (work area) of screenWidth x screenHeight. The list scrolls once the items and the frame
// pass 3/4 of the screen's height; it then always shows at least one row, however small
// the screen or large the font.
TPopupLayout PopupLayout(int32_t count, int32_t textWidth, int32_t textHeight,
                         int32_t screenWidth, int32_t screenHeight);

// Where the pop-up opens: at the point, kept inside the work area: moved left so as not to
// pass its right edge (but not beyond its left edge); when it would pass the bottom it opens
// upward above the point if it fits there, else it is moved up to the bottom edge; never
// above the top.
TPoint PopupPosition(TPoint at, int32_t width, int32_t height, const TListRect& workArea);

// What the pop-up remembers between two showings: the first shown item and the selected
// item, each with its text.
struct TPopupMemory
{
    int32_t Top { -1 };
    std::string TopText;
    int32_t Selected { -1 };
    std::string SelectedText;
};

// The scroll position and selection of one pop-up.
class TPopupListState
{
public:
    TPopupListState(int32_t count, int32_t visibleRows);

    int32_t Count() const { return m_count; }
    int32_t VisibleRows() const { return m_visible; }
    int32_t Top() const { return m_top; }
    int32_t Selected() const { return m_selected; }

    // Takes the remembered position back where the items at those indexes still have the
    // remembered texts; else the first item is selected.
    void Restore(const TPopupMemory& memory, const std::vector<std::string>& items);
    TPopupMemory Remember(const std::vector<std::string>& items) const;

    // Selects the item and scrolls it into view; false when it was selected already.
    bool Select(int32_t index);
    // Runs a scroll button's action; false when the list did not move.
    bool Scroll(int32_t button);
    // Buttons 0-2 while the list can move up, 3-5 while it can move down.
    bool ButtonEnabled(int32_t button) const;
    // The item a navigation key selects (Qt key codes are not known here: the keys are
    // named), or the current one.
    enum class TKey
    {
        PageUp,
        PageDown,
        Home,
        End,
        Up,
        Down
    };
    int32_t KeyTarget(TKey key) const;
    // The item of the row at y (list coordinates from the list's top), clamped into the
    // visible items.
    int32_t RowAt(int32_t y, int32_t itemHeight) const;

private:
    void ClampTop();
    int32_t PageStep() const;

    int32_t m_count { 0 };
    int32_t m_visible { 1 };
    int32_t m_top { 0 };
    int32_t m_selected { -1 };
};

// What a typed character does to the typed prefix.
struct TPrefixStep
{
    std::string Prefix;  // the prefix after the character
    int32_t Select { -1 }; // an item to select, -1 to keep the selection
    bool Beep { false };   // nothing begins with it: the prefix is cleared
};
TPrefixStep TypePrefixCharacter(const std::vector<std::string>& items, int32_t selected,
                                const std::string& prefix, const std::string& character);
// The typed prefix that still applies to the selected item: cleared when that item does
// not begin with it.
std::string PrefixForSelection(const std::vector<std::string>& items, int32_t selected,
                               const std::string& prefix);

// --- Language chooser --------------------------------------------------------------------

inline constexpr int32_t NoProofingLanguage = 1024;
inline constexpr int32_t NoLanguageChosen = static_cast<int32_t>(0x80000000);
// The flags of ChooseLanguage.
inline constexpr uint8_t clOfferNone = 0x01;
inline constexpr uint8_t clAcceptUnchanged = 0x02;

struct TLanguageChoice
{
    int32_t Id { 0 };
    bool SeparatorBelow { false };
};
// The chooser's items: the recent languages (at most 8, most recent first, the last with a
// separator below), "<none>" with flag 0x01, every known language, and the current one at
// the end when it is set and listed nowhere else.
std::vector<TLanguageChoice> LanguageChoices(const std::vector<int32_t>& history,
                                             const std::vector<int32_t>& known, uint8_t flags,
                                             int32_t current);
// Whether ChooseLanguage reports the choice: OK with a changed language, or OK with flag
// 0x02 whatever was chosen.
bool LanguageChoiceReported(bool ok, int32_t before, int32_t chosen, uint8_t flags);
