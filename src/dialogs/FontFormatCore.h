#pragma once

#include "model/Formats.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The rules of the Font Format dialog on the character format it edits. NotSet in a
// field means unset (a style, a find format) or mixed (a selection) and shows as an
// empty or grey control.

// Flags of the dialog, given by its caller.
inline constexpr uint8_t FontDlgUnsetAllowed = 1; // every field may be (made) unset
inline constexpr uint8_t FontDlgNoHighlight = 4;  // list level formats have no highlight
inline constexpr uint8_t FontDlgAnyHighlight = 8; // find formats may ask for any highlight

enum class TCheckState : uint8_t { Unchecked, Checked, Grayed };

// The twelve check boxes, in the order the dialog shows them.
struct TFontCheckBox
{
    const char* Caption;
    TCharAttr Field;
    int32_t OnValue;
};
inline constexpr std::array<TFontCheckBox, 12> FontCheckBoxes { {
    { "&Bold", TCharAttr::Bold, 1 },
    { "&Italic", TCharAttr::Italic, 1 },
    { "St&rikeout", TCharAttr::Strike, 1 },
    { "Db&l. strikeout", TCharAttr::DoubleStrike, 1 },
    { "Su&perscript", TCharAttr::VertPosition, 1 },
    { "Subscrip&t", TCharAttr::VertPosition, 2 },
    { "&Small caps", TCharAttr::SmallCaps, 1 },
    { "&All caps", TCharAttr::AllCaps, 1 },
    { "Shado&w", TCharAttr::Shadow, 1 },
    { "&Outline", TCharAttr::Outline, 1 },
    { "&Emboss", TCharAttr::Emboss, 1 },
    { "En&grave", TCharAttr::Engrave, 1 },
} };

TCheckState CharCheckState(int32_t value, int32_t onValue);
// Checked gives the on-value, unchecked 0, grey NotSet.
int32_t CharCheckValue(TCheckState state, int32_t onValue);

// Sets the field of a check box and follows its rules: strikeout and double strikeout
// exclude each other, superscript and subscript share one field, small caps and all
// caps exclude each other, and shadow or outline exclude emboss and engrave (an embossed
// or engraved text is white when its colour is automatic, and automatic again after).
void SetCharCheck(TCharFormat& format, const TFontCheckBox& box, TCheckState state, uint8_t flags);

// The underline kinds of the underline style list, in list order.
struct TUnderlineListEntry
{
    int32_t Value;
    const char* Name;
};
inline constexpr std::array<TUnderlineListEntry, 18> UnderlineKindList { {
    { 0, "None" },          { 2, "Words" },
    { 1, "Single" },        { 3, "Double" },
    { 6, "Thick" },         { 4, "Dotted" },
    { 20, "Thick dotted" }, { 7, "Dash" },
    { 23, "Thick dash" },   { 39, "Long dash" },
    { 55, "Thick long dash" }, { 9, "Dash-dot" },
    { 25, "Thick dash-dot" }, { 10, "Dash-dot-dot" },
    { 26, "Thick dash-dot-dot" }, { 11, "Wave" },
    { 27, "Heavy wave" },   { 43, "Double wave" },
} };
// The list index of an underline value; -1 for NotSet or a value the list lacks.
int32_t UnderlineKindIndex(int32_t value);

// The three choices of the spacing and position boxes: normal, expanded (upper),
// compressed (lower). -1 (no choice) for NotSet.
int32_t SignedKindOf(int32_t value);
// The value a choice gives: 0, the magnitude of the current value, or its negative;
// a current value of 0 or NotSet takes defaultMagnitude.
int32_t SignedKindValue(int32_t current, int32_t kind, int32_t defaultMagnitude);
// Expanded or compressed from nothing: 1 pt (20 twips); raised or lowered: 3 pt.
inline constexpr int32_t DefaultCharSpacingTwips = 20;
inline constexpr int32_t DefaultVertOffsetPoints = 3;

// Size and kerning boxes show points with one decimal: half points x 5. Reading back
// rounds to the nearest half point.
inline constexpr int32_t HalfPointsToSizeEdit(int32_t halfPoints) { return halfPoints * 5; }
int32_t SizeEditToHalfPoints(int32_t editValue);
// The spacing box shows points with two decimals; the field holds twips.
inline constexpr int32_t TwipsToSpacingEdit(int32_t twips) { return twips * 5; }
int32_t SpacingEditToTwips(int32_t editValue);
// Kerning switched on starts at the font size, 10 pt when the size is unset.
int32_t KerningOnValue(const TCharFormat& format);

// What OK returns: the dialog never changes the language.
void FinishFontDialogRecord(TCharFormat& format);

// The text the preview shows: the caller's sample, else the selected text (up to the end
// of its first paragraph), else the font name, else "Preview"; blanks trimmed.
std::u16string PreviewSampleText(std::u16string_view callerSample,
                                 std::u16string_view selectedText, std::u16string_view fontName);
// The preview line: the sample between underscore runs, every blank a no-break space
// so that it stays on one line.
std::u16string PreviewLineText(std::u16string_view sample);
// The underscore run and blanks each side of the sample keep the default format.
inline constexpr int32_t PreviewFrameLength = 10;

// The sample a caller chooses for the next Font Format dialog (a note mark, a list
// number); empty for the normal sample. Set it through TFontPreviewTextScope.
std::u16string& FontPreviewText();

class TFontPreviewTextScope
{
public:
    explicit TFontPreviewTextScope(std::u16string text) { FontPreviewText() = std::move(text); }
    TFontPreviewTextScope(const TFontPreviewTextScope&) = delete;
    TFontPreviewTextScope& operator=(const TFontPreviewTextScope&) = delete;
    ~TFontPreviewTextScope() { FontPreviewText().clear(); }
};
