/*
 * Converts between paragraph format records and the values the paragraph dialog shows, with NotSet
 * marking an undefined attribute. A hanging first line is stored as a left indent plus a negative
 * first-line offset, and the indent helpers first move the left indent to the leftmost start and
 * then re-apply the new offset. Line spacing is a pair of spacing and multiple: 240ths of a line
 * when the multiple is nonzero, or fixed twips otherwise, where a value of 0 or less means
 * exactly. The file also maps outline levels to list indices, limits indents and spacing by the
 * page, and filters records for paste and the default template.
 */
#include "dialogs/ParagraphFormatCore.h"

#include "foundation/NumericText.h"
#include "model/Section.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsSet(int32_t value)
{
    return value != NotSet;
}

// A positive extent of the page, kept within what the program accepts; 0 when none.
int32_t UsableExtent(int32_t twips)
{
    // Zero or negative gives 0 so callers fall through to the next candidate. Larger values are
    // capped at LargestPageExtent.
    return twips > 0 ? std::min(twips, LargestPageExtent) : 0;
}

// Hanging indents are stored as a left indent with a negative first-line offset; the
// dialog's arithmetic works on the leftmost start instead. Moves the left indent there.
void MoveLeftToLeftmostStart(TParFormat& f)
{
    // Example: left 1440 and first -360 become left 1080. first is left for the caller to replace.
    int32_t& first = f[TParAttr::FirstIndent];
    int32_t& left = f[TParAttr::LeftIndent];
    if (IsSet(first) && IsSet(left) && first < 0)
        left += first;
}

struct TLineSpacingChoice
{
    int32_t Spacing;
    int32_t Multiple;
};
// The table is indexed by kind. Rows with multiple 1 hold 240ths of a line (240 single, 360 one
// and a half, 480 double, 720 triple). Rows with multiple 0 hold twips: 240 at least, and -240
// exactly.
constexpr std::array<TLineSpacingChoice, 6> LineSpacingChoices { {
    { 240, 1 },
    { 360, 1 },
    { 480, 1 },
    { 240, 0 },
    { -240, 0 },
    { 720, 1 },
} };

int32_t PointsEditToTwips(int32_t hundredthsPoint)
{
    // Example: 1200 hundredths (12 pt) gives 240 twips. The int64 avoids overflow, and division
    // truncates toward zero, so -50 gives -10.
    return static_cast<int32_t>(int64_t { hundredthsPoint } * 20 / 100);
}

} // namespace

// Prefers the text width, then the page width, then LargestPageExtent.
int32_t IndentLimitTwips(const TPageParams& page)
{
    if (const int32_t text = UsableExtent(page[TPageParams::ppTextWidth]))
        return text;
    if (const int32_t width = UsableExtent(page[TPageParams::ppWidth]))
        return width;
    return LargestPageExtent;
}

int32_t SpacingLimitTwips(const TPageParams& page)
{
    if (const int32_t height = UsableExtent(page[TPageParams::ppHeight]))
        return height;
    return LargestPageExtent;
}

// Example: left 1440 with first -360 gives 1080. An undefined left gives NotSet.
int32_t LeftmostStart(const TParFormat& format)
{
    const int32_t first = format[TParAttr::FirstIndent];
    const int32_t left = format[TParAttr::LeftIndent];
    if (!IsSet(left))
        return NotSet;
    return IsSet(first) && first < 0 ? left + first : left;
}

// The inverse of LeftmostStart: with first -360, a start of 1080 stores left 1440.
void SetLeftmostStart(TParFormat& format, int32_t twips)
{
    const int32_t first = format[TParAttr::FirstIndent];
    format[TParAttr::LeftIndent] = IsSet(first) && first < 0 ? twips - first : twips;
}

int32_t FirstLineKindOf(const TParFormat& format)
{
    const int32_t first = format[TParAttr::FirstIndent];
    if (!IsSet(first))
        return -1;
    // Returns -1 when the offset is undefined.
    return first == 0 ? flNone : first > 0 ? flIndent : flOutdent;
}

void ChooseFirstLineKind(TParFormat& format, int32_t kind, bool editHasValue)
{
    MoveLeftToLeftmostStart(format);
    int32_t& first = format[TParAttr::FirstIndent];
    int32_t& left = format[TParAttr::LeftIndent];
    // The current size is kept only when the edit holds a value; otherwise DefaultFirstLineOffset
    // is used. Example: left 1440 with first -360, switched to indent, gives left 1080 and first
    // 360. Switching back to outdent gives first -360 and left 1440.
    const bool keepSize = editHasValue && IsSet(first);
    switch (kind) {
    case flNone:
        first = 0;
        break;
    case flIndent:
        first = keepSize ? std::abs(first) : DefaultFirstLineOffset;
        break;
    case flOutdent:
        first = keepSize ? -std::abs(first) : -DefaultFirstLineOffset;
        if (IsSet(left))
            left -= first;
        break;
    default:
        break;
    }
}

void SetFirstLineOffset(TParFormat& format, int32_t kind, int32_t twips)
{
    MoveLeftToLeftmostStart(format);
    int32_t& left = format[TParAttr::LeftIndent];
    // twips is the size as shown. An outdent stores it negated and moves the left indent right by
    // it, so the leftmost start stays put.
    if (kind == flOutdent) {
        format[TParAttr::FirstIndent] = -twips;
        if (IsSet(left))
            left += twips;
    } else {
        format[TParAttr::FirstIndent] = twips;
    }
}

void ClearFirstLineOffset(TParFormat& format)
{
    // The paragraph's leftmost position survives when the offset is dropped.
    MoveLeftToLeftmostStart(format);
    format[TParAttr::FirstIndent] = 0;
}

int32_t ParSpacingEditToTwips(int32_t hundredthsPoint)
{
    const int32_t twips = PointsEditToTwips(hundredthsPoint);
    // Edit values from -5 to -99 hundredths truncate to -1..-19 twips and mean auto spacing. For
    // example, -50 gives -10 twips, which becomes AutoSpacingTwips.
    return twips >= -19 && twips <= -1 ? AutoSpacingTwips : twips;
}

// The auto word and AutoSpacingEditValue convert into each other, so the edit can hold auto as a
// number.
bool ParseAutoSpacing(std::u16string_view text, int32_t& value)
{
    if (!IsSpecialWordText(text, AutoSpacingText))
        return false;
    value = AutoSpacingEditValue;
    return true;
}

bool FormatAutoSpacing(int32_t value, std::u16string& text)
{
    if (value != AutoSpacingEditValue)
        return false;
    text = AutoSpacingText;
    return true;
}

void ChooseLineSpacingKind(TParFormat& format, int32_t kind)
{
    // A kind outside the table leaves the format unchanged.
    if (kind < 0 || kind >= static_cast<int32_t>(LineSpacingChoices.size()))
        return;
    const TLineSpacingChoice& choice = LineSpacingChoices[static_cast<size_t>(kind)];
    format[TParAttr::LineSpacing] = choice.Spacing;
    format[TParAttr::LineSpacingMultiple] = choice.Multiple;
}

TLineSpacingView LineSpacingView(const TParFormat& format, int32_t shownKind)
{
    const int32_t spacing = format[TParAttr::LineSpacing];
    const int32_t multiple = format[TParAttr::LineSpacingMultiple];
    TLineSpacingView view;
    // If either half is undefined, the view keeps its defaults.
    if (!IsSet(spacing) || !IsSet(multiple))
        return view;
    if (multiple != 0) {
        // A matching single, one-and-a-half or double value is shown as that kind, unless Multiple
        // is already shown, so typing 2.00 there does not jump to Double.
        if (shownKind != lsMultiple) {
            for (const int32_t kind : { lsSingle, lsOneAndHalf, lsDouble }) {
                if (LineSpacingChoices[static_cast<size_t>(kind)].Spacing == spacing) {
                    view.Kind = kind;
                    return view;
                }
            }
        }
        view.Kind = lsMultiple;
        view.EditEmpty = false;
        // Hundredths of a line: a spacing of 360 shows 150, that is 1.50 lines.
        view.EditValue = static_cast<int32_t>(int64_t { spacing } * 100 / 240);
        return view;
    }
    view.LinesMode = false;
    view.Kind = spacing <= 0 ? lsExactly : lsAtLeast;
    view.EditEmpty = false;
    view.EditValue = TwipsToSpacingEdit(spacing < 0 ? -spacing : spacing);
    return view;
}

void ReadLineSpacing(TParFormat& format, bool linesMode, int32_t shownKind, int32_t editValue)
{
    if (linesMode) {
        format[TParAttr::LineSpacingMultiple] = 1;
        // The inverse of the view: 150 hundredths of a line stores 360.
        format[TParAttr::LineSpacing] = static_cast<int32_t>(int64_t { editValue } * 240 / 100);
        return;
    }
    const int32_t twips = PointsEditToTwips(editValue);
    format[TParAttr::LineSpacingMultiple] = 0;
    // 1200 hundredths gives 240 twips. At least stores 240, and any other kind stores -240, which
    // means exactly.
    format[TParAttr::LineSpacing] = shownKind == lsAtLeast ? twips : -twips;
}

int32_t OutlineLevelIndex(int32_t level)
{
    // Body text takes index 0 and level n takes n+1. Anything else gives -1, and its inverse gives
    // NotSet.
    if (level == OutlineBodyText)
        return 0;
    return level >= 0 && level < OutlineBodyText ? level + 1 : -1;
}

int32_t OutlineLevelOfIndex(int32_t index)
{
    if (index == 0)
        return OutlineBodyText;
    return index >= 1 && index <= OutlineBodyText ? index - 1 : NotSet;
}

void SetParFieldUndefined(TParFormat& format, TParAttr field)
{
    // The left indent is moved to the leftmost start first, so it keeps its meaning once the
    // offset is undefined.
    if (field == TParAttr::FirstIndent)
        MoveLeftToLeftmostStart(format);
    format[field] = NotSet;
}

void SetLineSpacingUndefined(TParFormat& format)
{
    format[TParAttr::LineSpacing] = NotSet;
    format[TParAttr::LineSpacingMultiple] = NotSet;
}

void PasteParFormat(TParFormat& format, const TParFormat& copied)
{
    TParFormat pasted = copied;
    // Every attribute comes from the copied record except these five, which keep the target
    // paragraph's values.
    for (const TParAttr kept : { TParAttr::Style, TParAttr::OutlineLevel, TParAttr::List,
                                 TParAttr::ListLevel, TParAttr::InTable })
        pasted[kept] = format[kept];
    format = pasted;
}

TParFormat DefaultTemplateParFormat(const TParFormat& format)
{
    TParFormat result = format;
    // Style, list, list level and table membership become undefined in the template record, while
    // the outline level is kept.
    for (const TParAttr dropped :
         { TParAttr::Style, TParAttr::List, TParAttr::ListLevel, TParAttr::InTable })
        result[dropped] = NotSet;
    return result;
}
