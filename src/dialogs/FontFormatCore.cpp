/*
 * Pure helpers for the Font Format dialog, which translate between control states and character
 * format fields; NotSet stands for unset or mixed. SetCharCheck stores a check box's value and
 * then clears the fields that choice excludes. It also switches the colour between white and
 * automatic for relief effects. Other helpers map underline values to list rows, signed spacing
 * and position values to a three-way choice, and edit box units to half points or twips with
 * rounding. The preview helpers pick and pad the sample, and FontPreviewText holds one shared
 * sample that TFontPreviewTextScope sets and clears.
 */
#include "dialogs/FontFormatCore.h"

#include "foundation/TextHelpers.h"

#include <cstdlib>

namespace {

constexpr int32_t White = 0x00FFFFFF;

bool IsSet(int32_t value)
{
    return value != NotSet;
}

// The quotient rounded to the nearest whole number, halves away from zero.
int32_t DivideRounded(int32_t value, int32_t divisor)
{
    const int32_t half = divisor / 2;
    // For example, with divisor 5 (half is 2), 12 gives 14/5 = 2, 13 gives 15/5 = 3, and -13 gives
    // -3.
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

} // namespace

TCheckState CharCheckState(int32_t value, int32_t onValue)
{
    if (!IsSet(value))
        return TCheckState::Grayed;
    return value == onValue ? TCheckState::Checked : TCheckState::Unchecked;
}

int32_t CharCheckValue(TCheckState state, int32_t onValue)
{
    switch (state) {
    case TCheckState::Checked:
        return onValue;
    case TCheckState::Grayed:
        return NotSet;
    case TCheckState::Unchecked:
        break;
    }
    // Unchecked always gives 0, so unchecking subscript also clears a superscript held in the
    // shared VertPosition field.
    return 0;
}

void SetCharCheck(TCharFormat& format, const TFontCheckBox& box, TCheckState state, uint8_t flags)
{
    const bool unsetAllowed = (flags & FontDlgUnsetAllowed) != 0;
    const int32_t value = CharCheckValue(state, box.OnValue);
    // Superscript and subscript both write VertPosition, as 1 or 2, so checking one replaces the
    // other.
    format[box.Field] = value;
    switch (box.Field) {
    case TCharAttr::Strike:
    case TCharAttr::DoubleStrike: {
        const TCharAttr other =
            box.Field == TCharAttr::Strike ? TCharAttr::DoubleStrike : TCharAttr::Strike;
        // Only checking turns the other strikeout off; unchecking or greying leaves it as it is.
        if (value == 1 && format[other] == 1)
            format[other] = 0;
        break;
    }
    case TCharAttr::SmallCaps:
    case TCharAttr::AllCaps: {
        const TCharAttr other =
            box.Field == TCharAttr::SmallCaps ? TCharAttr::AllCaps : TCharAttr::SmallCaps;
        // When unset is not allowed, unchecking or greying leaves the other caps field alone. When
        // it is allowed, unchecking clears it and grey makes it NotSet too.
        if (state == TCheckState::Checked || (state == TCheckState::Unchecked && unsetAllowed))
            format[other] = 0;
        else if (state == TCheckState::Grayed && unsetAllowed)
            format[other] = NotSet;
        break;
    }
    case TCharAttr::Shadow:
    case TCharAttr::Outline:
        // A grey shadow or outline changes no other field.
        if (!IsSet(value))
            break;
        format[TCharAttr::Emboss] = 0;
        format[TCharAttr::Engrave] = 0;
        // Only a checked shadow or outline takes white text back to automatic.
        if (value == 1 && format[TCharAttr::Color] == White)
            format[TCharAttr::Color] = ColorAuto;
        break;
    case TCharAttr::Emboss:
    case TCharAttr::Engrave: {
        if (IsSet(value)) {
            format[TCharAttr::Shadow] = 0;
            format[TCharAttr::Outline] = 0;
            format[box.Field == TCharAttr::Emboss ? TCharAttr::Engrave : TCharAttr::Emboss] = 0;
        }
        // Relief shows as light text on the page; automatic text would be black.
        if (value == 1 && format[TCharAttr::Color] == ColorAuto)
            format[TCharAttr::Color] = White;
        else if (value != 1 && format[TCharAttr::Color] == White)
            format[TCharAttr::Color] = ColorAuto;
        break;
    }
    default:
        break;
    }
}

int32_t UnderlineKindIndex(int32_t value)
{
    // The search is linear, and the first entry with the value wins.
    for (size_t i = 0; i < UnderlineKindList.size(); ++i)
        if (UnderlineKindList[i].Value == value)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t SignedKindOf(int32_t value)
{
    if (!IsSet(value))
        return -1;
    // For example, 20 gives 1 (expanded), -20 gives 2 (compressed) and 0 gives 0 (normal).
    return value == 0 ? 0 : value > 0 ? 1 : 2;
}

int32_t SignedKindValue(int32_t current, int32_t kind, int32_t defaultMagnitude)
{
    // Any kind other than 1 or 2, including -1, means normal and gives 0.
    if (kind != 1 && kind != 2)
        return 0;
    // NotSet has no magnitude (and negating it would overflow).
    const int32_t magnitude =
        !IsSet(current) || current == 0 ? defaultMagnitude : std::abs(current);
    // For example, current -40 with kind 1 gives 40, and current 0 with kind 2 and default 20
    // gives -20.
    return kind == 1 ? magnitude : -magnitude;
}

int32_t SizeEditToHalfPoints(int32_t editValue)
{
    return DivideRounded(editValue, 5);
}

int32_t SpacingEditToTwips(int32_t editValue)
{
    return DivideRounded(editValue, 5);
}

int32_t KerningOnValue(const TCharFormat& format)
{
    const int32_t size = format[TCharAttr::Size];
    // A size of zero or less also falls back to 20 half points.
    return IsSet(size) && size > 0 ? size : 20;
}

void FinishFontDialogRecord(TCharFormat& format)
{
    // A NotSet language leaves the text's language unchanged.
    format[TCharAttr::Language] = NotSet;
}

std::u16string PreviewSampleText(std::u16string_view callerSample,
                                 std::u16string_view selectedText, std::u16string_view fontName)
{
    // The selection counts up to the end of its first paragraph.
    const std::u16string_view firstParagraph =
        selectedText.substr(0, selectedText.find_first_of(u"\r\n\u2029"));
    for (std::u16string_view text : { callerSample, firstParagraph, fontName }) {
        std::u16string trimmed = TrimBlanks(text);
        // A source that holds only blanks is skipped, just like an empty one.
        if (!trimmed.empty())
            return trimmed;
    }
    return u"Preview";
}

std::u16string PreviewLineText(std::u16string_view sample)
{
    // Seven underscores and three blanks make the 10 characters of PreviewFrameLength on each
    // side.
    std::u16string line = u"_______   ";
    line += sample;
    line += u"   _______";
    for (char16_t& c : line)
        if (c == u' ' || c == u'\t')
            c = 0x00A0;
    return line;
}

std::u16string& FontPreviewText()
{
    static std::u16string text;
    return text;
}
