#pragma once

#include "dialogs/FontFormatCore.h"
#include "model/Formats.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TPageParams;

// The rules of the Paragraph Format dialog on the paragraph format it edits. NotSet in a
// field means unset (a style, a copied or find format) or mixed (a selection) and shows
// as an empty or grey control.

// Flags of the dialog, given by its caller.
inline constexpr uint8_t ParDlgUnsetAllowed = 1;  // every field may be (made) unset
inline constexpr uint8_t ParDlgOutlineLocked = 2; // the outline level is neither shown nor read

// --- Ranges -------------------------------------------------------------------------------

// The largest page extent the program accepts, used when the page says nothing useful.
inline constexpr int32_t LargestPageExtent = 31680;

// The indents may lie this far either side of the margins: the text width of the page,
// or its page width when the margins leave no text width (a file may say so), so that
// some indent is always valid.
int32_t IndentLimitTwips(const TPageParams& page);
// Spacing may reach the page height.
int32_t SpacingLimitTwips(const TPageParams& page);

// --- Indents ------------------------------------------------------------------------------

// The left indent the dialog shows: where the leftmost line starts, which is the first
// line's start for an outdent. NotSet when the left indent is.
int32_t LeftmostStart(const TParFormat& format);
// The left indent read from the shown leftmost start.
void SetLeftmostStart(TParFormat& format, int32_t twips);

// The choices of the first-line box, in list order; -1 shows no choice (unset).
enum TFirstLineKind : int32_t
{
    flNone = 0,
    flIndent = 1,
    flOutdent = 2,
};
inline constexpr std::array<const char*, 3> FirstLineKindNames { "(none)", "Indent", "Outdent" };
int32_t FirstLineKindOf(const TParFormat& format);
// The first-line edit shows the size of the offset; empty for 0 or unset.
inline constexpr int32_t DefaultFirstLineOffset = 720;

// A choice in the first-line box: the leftmost start stays where it was; a new indent or
// outdent keeps the size the edit shows (editHasValue), else takes half an inch.
void ChooseFirstLineKind(TParFormat& format, int32_t kind, bool editHasValue);
// A size typed into the first-line edit, with the box showing kind; the leftmost start
// stays where it was.
void SetFirstLineOffset(TParFormat& format, int32_t kind, int32_t twips);
// The first-line edit emptied: no first-line offset, the leftmost start kept.
void ClearFirstLineOffset(TParFormat& format);

// --- Spacing ------------------------------------------------------------------------------

// Spacing is edited in hundredths of a point and stored in twips; -20 twips (-1.00 pt)
// is the automatic spacing, shown and typed as "Auto".
inline constexpr int32_t AutoSpacingTwips = -20;
inline constexpr int32_t AutoSpacingEditValue = -100;
inline constexpr std::u16string_view AutoSpacingText = u"Auto";
// Reading truncates to whole twips; anything between -1 and -19 twips is automatic. The
// edits show twips with TwipsToSpacingEdit.
int32_t ParSpacingEditToTwips(int32_t hundredthsPoint);
// The parse hook of the spacing edits: "Auto" in any case, blanks around it allowed.
bool ParseAutoSpacing(std::u16string_view text, int32_t& value);
// The format hook of the spacing edits.
bool FormatAutoSpacing(int32_t value, std::u16string& text);

// --- Line spacing -------------------------------------------------------------------------

enum TLineSpacingKind : int32_t
{
    lsSingle = 0,
    lsOneAndHalf = 1,
    lsDouble = 2,
    lsAtLeast = 3,
    lsExactly = 4,
    lsMultiple = 5,
};
inline constexpr std::array<const char*, 6> LineSpacingKindNames { "Single",  "1.5 lines",
                                                                   "Double",  "At least",
                                                                   "Exactly", "Multiple" };
// The value edit's range in lines mode, hundredths of a line, and its least value in
// points mode, hundredths of a point.
inline constexpr int32_t MinLineSpacingEdit = 10;
inline constexpr int32_t MaxLinesSpacingEdit = 2000;

// A choice in the line spacing box sets both fields.
void ChooseLineSpacingKind(TParFormat& format, int32_t kind);

// What the line spacing controls show.
struct TLineSpacingView
{
    int32_t Kind { -1 };     // -1: no choice
    bool LinesMode { true }; // the edit holds lines (no tail), else points
    bool EditEmpty { true };
    int32_t EditValue { 0 }; // hundredths of a line or of a point
};
// shownKind is what the box shows now: a Multiple of exactly one, one and a half or two
// lines stays Multiple while the user types it.
TLineSpacingView LineSpacingView(const TParFormat& format, int32_t shownKind);
// A value typed into the edit (hundredths of a line or of a point, by linesMode), with
// the box showing shownKind.
void ReadLineSpacing(TParFormat& format, bool linesMode, int32_t shownKind, int32_t editValue);

// --- Outline level ------------------------------------------------------------------------

// The outline box lists "Body text" (level 9), then "Level 1" to "Level 9" (0 to 8).
inline constexpr int32_t OutlineBodyText = 9;
int32_t OutlineLevelIndex(int32_t level);
int32_t OutlineLevelOfIndex(int32_t index);

// --- Whole record -------------------------------------------------------------------------

// The check boxes of the "Line & Page Breaks" tab and the one of the first tab.
struct TParCheckBox
{
    const char* Caption;
    TParAttr Field;
};
inline constexpr std::array<TParCheckBox, 6> ParCheckBoxes { {
    { "Don't add space between paragraphs of the same st&yle", TParAttr::ContextualSpacing },
    { "Keep with &next paragraph", TParAttr::KeepWithNext },
    { "Keep lines &together", TParAttr::KeepTogether },
    { "Page &break before", TParAttr::PageBreakBefore },
    { "&Widow/Orphan control", TParAttr::WidowControl },
    { "Do not &hyphenate", TParAttr::NoHyphenate },
} };

// "Set Undefined State" on the control of the field: the first-line offset leaves the
// leftmost start where it was; the line spacing box clears both of its fields.
void SetParFieldUndefined(TParFormat& format, TParAttr field);
void SetLineSpacingUndefined(TParFormat& format);

// Paste: the copied format, but the dialog keeps its style, outline level, list, list
// level and table flag.
void PasteParFormat(TParFormat& format, const TParFormat& copied);

// What "Default..." applies to the default template's text: the settings only, never
// the style, list or table membership of the paragraphs the dialog came from (their
// numbers mean nothing in another document).
TParFormat DefaultTemplateParFormat(const TParFormat& format);
