#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The rules of the small value dialogs (Page Numbering Format, Paste Special, Convert
// Between Keyboard Layouts) without their widgets.

// Page Numbering Format: the five number formats (TPageNumberFormat order), each shown
// as "1, 2, 3, 4, 5, 6, 7, ..." in its style.
std::vector<std::string> PageNumberFormatItems();
// The start numbers the dialog takes: a page number field holds up to 32766.
inline constexpr int32_t MaxPageNumberStart = 32766;
inline constexpr int32_t ContinuePageNumbers = -1;

// Paste Special: one offered clipboard format with its name in the list.
struct TPasteFormatItem
{
    int32_t Format { 0 };
    std::string Name;
};
// The formats the list offers, in its order, that the clipboard holds (offered tells).
std::vector<TPasteFormatItem> PasteSpecialItems(const std::function<bool(int32_t)>& offered);
// The row chosen at first: the remembered format when listed, else the first; -1 for an
// empty list.
int32_t PreselectedPasteItem(const std::vector<TPasteFormatItem>& items, int32_t remembered);

// Proportional Font Scaling: the percentages the dialog takes, and the one that scales
// nothing.
inline constexpr int32_t MinFontScale = 1;
inline constexpr int32_t MaxFontScale = 1000;
inline constexpr int32_t UnscaledFont = 100;

// Convert Between Keyboard Layouts: after a list chose the layout at chosen, where the
// other list (at other) goes: it stays unless it shows the same layout, then it moves to
// the first layout of the list that differs; with a single layout there is none, and
// it stays.
int32_t OtherLayoutAfterChoice(int32_t count, int32_t chosen, int32_t other);
