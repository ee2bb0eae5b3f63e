/*
 * Turns a character format and a paragraph format into one readable line of parts such as "font
 * size: 12 pt", joined by a separator the caller gives. It also keeps the copied-format clipboards
 * and the highlight colour palette. DescribeFormat feeds both formats through one TDescriber,
 * characters first, which collects the parts and applies the flags. fdUseDefaults fills in an
 * unset font and size, fdNegatives adds a few "not" and "no" parts that are otherwise left out,
 * fdNonBreaking keeps measures together and fdColorValues puts the colour value before colour
 * names. Apart from that default filling, an attribute that is NotSet adds nothing.
 */
#include "model/FormatDescriptions.h"

#include "foundation/CodePages.h"
#include "foundation/DisplayText.h"
#include "foundation/MulDiv.h"
#include "foundation/StartupTables.h"
#include "foundation/TextHelpers.h"
#include "foundation/Units.h"
#include "model/AutoList.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"
#include "platform/Locale.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace {

// Palette positions 1 to HighlightColorCount map to entries 0 onward; position 0, like any
// position out of range, maps to ColorAuto.
constexpr std::array<int32_t, HighlightColorCount> HighlightColors {
    0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF, 0x800000,
    0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0, 0x000008,
};

constexpr std::string_view NoBreakSpace = "\xC2\xA0";
// Wraps the colour value that the hyperlink box draws as a swatch.
constexpr char ColorValueMark = '\x12';

template <typename Format>
bool AllUnset(const Format& format)
{
    // A single set value, even 0, makes the format count as not unset.
    for (const int32_t value : format.Values)
        if (value != NotSet)
            return false;
    return true;
}

std::string WithNoBreakSpaces(std::string_view text)
{
    // Each ASCII space becomes NoBreakSpace, which is two bytes long, so the reserve is only a
    // lower bound.
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == ' ')
            result += NoBreakSpace;
        else
            result += c;
    }
    return result;
}

// The shortest general form, as "%g" writes it, with the user's decimal separator.
std::string GeneralNumber(double value)
{
    return FormatGeneralNumber(value, GetUserDecimalSeparator());
}

// Collects the parts of one description in order, with the separator between parts and none before
// the first. The separator is held as a view, so its text must outlive the describer.
class TDescriber
{
public:
    TDescriber(std::string_view separator, uint32_t flags) : m_separator(separator), m_flags(flags)
    {}

    bool Has(uint32_t flag) const { return (m_flags & flag) != 0; }

    void Add(std::string_view part)
    {
        if (!m_text.empty())
            m_text += m_separator;
        m_text += part;
    }
    void Add(std::string_view label, std::string_view value)
    {
        Add(std::string(label) + std::string(value));
    }

    // A unit or measure, kept together when asked.
    std::string Spaced(std::string_view text) const
    {
        return Has(fdNonBreaking) ? WithNoBreakSpaces(text) : std::string(text);
    }
    // Example: 10.5 gives "10.5 pt", and under fdNonBreaking the unit stays joined to the number.
    std::string Points(double value) const { return GeneralNumber(value) + Spaced(" pt"); }

    // A colour's name in lower case, after its value when swatches are wanted.
    std::string ColorText(int32_t color) const
    {
        // With fdColorValues the result is the mark, the value in decimal, the mark again, and
        // then the name with its spaces made non-breaking.
        std::string name = AsciiLower(GetColorName(color));
        if (!Has(fdColorValues))
            return name;
        return ColorValueMark + std::to_string(color) + ColorValueMark + WithNoBreakSpaces(name);
    }

    // Moves the text out, so it is meant to be called once, at the end.
    std::string Text() { return std::move(m_text); }

private:
    std::string_view m_separator;
    uint32_t m_flags { 0 };
    std::string m_text;
};

void AddOnOff(TDescriber& d, int32_t value, std::string_view on, std::string_view off)
{
    // NotSet adds nothing; any value other than 0 counts as on.
    if (value != NotSet)
        d.Add(value != 0 ? on : off);
}

void DescribeChars(TDescriber& d, const TCharFormat& f)
{
    int32_t font = f[TCharAttr::Font];
    int32_t size = f[TCharAttr::Size];
    // Only font and size are filled in from the default character format; other unset attributes
    // still add nothing.
    if (d.Has(fdUseDefaults)) {
        if (font == NotSet)
            font = DefaultCharFormat()[TCharAttr::Font];
        if (size == NotSet)
            size = DefaultCharFormat()[TCharAttr::Size];
    }
    // A document's font name must not carry markup commands into the description.
    if (font != NotSet)
        d.Add("font: ", d.Spaced(RemoveControlBytes(GetFontManager().GetFontRefName(font))));
    // Size is stored in half points, so 21 is described as "10.5 pt".
    if (size != NotSet)
        d.Add("font size: ", d.Points(size / 2.0));
    AddOnOff(d, f[TCharAttr::Bold], "bold", "not bold");
    AddOnOff(d, f[TCharAttr::Italic], "italic", "not italic");

    const int32_t strike = f[TCharAttr::Strike];
    const int32_t doubleStrike = f[TCharAttr::DoubleStrike];
    // "not strike" is left out when double strike is on or unset, unless negatives are asked for.
    // So strike 0 with double strike 1 is described only as "double strike".
    if (strike == 1)
        d.Add("strike");
    else if (strike != NotSet && (doubleStrike == 0 || d.Has(fdNegatives)))
        d.Add("not strike");
    if (doubleStrike == 1)
        d.Add("double strike");
    else if (doubleStrike != NotSet && d.Has(fdNegatives))
        d.Add("not double strike");

    if (const int32_t underline = f[TCharAttr::Underline]; underline != NotSet) {
        // An underline value that matches no known kind adds nothing.
        if (const int32_t index = IndexOfUnderlineType(underline); index >= 0)
            d.Add(UnderlineKinds()[static_cast<size_t>(index)].Name);
    }
    if (const int32_t color = f[TCharAttr::UnderlineColor]; color != NotSet)
        d.Add("underline color: ", d.ColorText(color));

    AddOnOff(d, f[TCharAttr::SmallCaps], "small caps", "no small caps");
    AddOnOff(d, f[TCharAttr::AllCaps], "all caps", "no all caps");
    AddOnOff(d, f[TCharAttr::Shadow], "shadow", "no shadow");
    AddOnOff(d, f[TCharAttr::Outline], "outline", "no outline");
    AddOnOff(d, f[TCharAttr::Emboss], "emboss", "no emboss");
    AddOnOff(d, f[TCharAttr::Engrave], "engrave", "no engrave");

    if (const int32_t color = f[TCharAttr::Color]; color != NotSet)
        d.Add("font color: ", d.ColorText(color));
    if (const int32_t highlight = f[TCharAttr::Highlight]; highlight != NotSet) {
        // ColorAny and ColorAuto get fixed words in place of a colour name.
        if (highlight == ColorAny)
            d.Add("highlight color: (Any)");
        else if (highlight == ColorAuto)
            d.Add("highlight color: (None)");
        else
            d.Add("highlight color: ", d.ColorText(highlight));
    }

    // Only 0, 1 and 2 are described; NotSet and any other value add nothing.
    switch (f[TCharAttr::VertPosition]) {
    case 0:
        d.Add("no scripts");
        break;
    case 1:
        d.Add("superscript");
        break;
    case 2:
        d.Add("subscript");
        break;
    default:
        break;
    }
    // 100 means no scaling, and 150 reads "character scale: 150%".
    if (const int32_t scale = f[TCharAttr::HorzScale]; scale != NotSet)
        d.Add(scale == 100 ? "no character scaling"
                           : "character scale: " + std::to_string(scale) + "%");
    // Spacing is stored in twips and converted through hundredths of a point, so fractions of a
    // point survive the division.
    if (const int32_t spacing = f[TCharAttr::CharSpacing]; spacing != NotSet) {
        if (spacing == 0)
            d.Add("normal character spacing");
        else
            d.Add("character spacing: ", d.Points(TwipsToHundredthsPoint(spacing) / 100.0));
    }
    if (const int32_t offset = f[TCharAttr::VertOffset]; offset != NotSet) {
        // The sign picks the direction, and the magnitude is printed as stored, without
        // conversion. Widening to 64 bits lets the most negative int32 be negated.
        const std::string points = std::to_string(std::abs(int64_t { offset })) + d.Spaced(" pt");
        if (offset == 0)
            d.Add("no vertical offset");
        else
            d.Add(offset < 0 ? "vertical offset down: " : "vertical offset up: ", points);
    }
    // The threshold is halved with integer division, so 24 and 25 both read "12 pt and greater".
    if (const int32_t kerning = f[TCharAttr::KerningThreshold]; kerning != NotSet) {
        if (kerning == 0)
            d.Add("no kerning");
        else
            d.Add("kerning: ", std::to_string(kerning / 2) + d.Spaced(" pt") + " and greater");
    }
}

std::string_view TabPatternEnd(int32_t alignment)
{
    // Left stops and unknown alignments add no word, so a left stop shows only its position.
    switch (alignment) {
    case taCenter:
        return " centered";
    case taRight:
        return " right";
    case taDecimal:
        return " decimal";
    case taBar:
        return " bar";
    default:
        return "";
    }
}

void DescribeParagraph(TDescriber& d, const TParFormat& f, const TDoc* doc)
{
    const int32_t first = f[TParAttr::FirstIndent];
    // The magnitude is shown, and the sign chooses between indent and outdent.
    if (first != NotSet) {
        const std::string measure =
            d.Spaced(FormatMeasurement(static_cast<int32_t>(std::abs(int64_t { first }))));
        if (first == 0)
            d.Add("no first line indent/outdent");
        else
            d.Add(first < 0 ? "first line outdent: " : "first line indent: ", measure);
    }
    if (const int32_t left = f[TParAttr::LeftIndent]; left != NotSet) {
        // With a first-line outdent the left indent is shown as left plus the outdent: left 720
        // with first -360 shows 360. The sum is worked out in 64 bits and clamped to int32.
        const int32_t shown =
            first != NotSet && first < 0 ? ClampToInt32(int64_t { first } + left) : left;
        d.Add("left indent: ", FormatMeasurement(shown));
    }
    const int32_t spacing = f[TParAttr::LineSpacing];
    const int32_t multiple = f[TParAttr::LineSpacingMultiple];
    // Both values are needed. A nonzero multiple flag reads spacing as lines times 240, so 300
    // gives "single line spacing multiple: 1.25". Otherwise spacing is in twentieths of a point,
    // and 0 or below means exactly: -280 gives "line spacing exactly: 14 pt", and 280 gives "line
    // spacing at least: 14 pt".
    if (spacing != NotSet && multiple != NotSet) {
        if (multiple != 0) {
            switch (spacing) {
            case 240:
                d.Add("single line spacing");
                break;
            case 360:
                d.Add("1.5 lines spacing");
                break;
            case 480:
                d.Add("double line spacing");
                break;
            default:
                d.Add("single line spacing multiple: ", GeneralNumber(spacing / 240.0));
                break;
            }
        } else {
            const std::string points = d.Points(std::abs(int64_t { spacing }) / 20.0);
            d.Add(spacing <= 0 ? "line spacing exactly: " : "line spacing at least: ", points);
        }
    }
    if (const int32_t right = f[TParAttr::RightIndent]; right != NotSet)
        d.Add("right indent: ", d.Spaced(FormatMeasurement(right)));
    // Any value other than NotSet, 0, 1 and 2 reads as justified.
    switch (f[TParAttr::Alignment]) {
    case NotSet:
        break;
    case 0:
        d.Add("left alignment");
        break;
    case 1:
        d.Add("centered alignment");
        break;
    case 2:
        d.Add("right alignment");
        break;
    default:
        d.Add("justified alignment");
        break;
    }
    AddOnOff(d, f[TParAttr::KeepWithNext], "keep with next paragraph",
             "do not keep with next paragraph");
    AddOnOff(d, f[TParAttr::KeepTogether], "keep paragraph lines together",
             "do not keep paragraph lines together");
    AddOnOff(d, f[TParAttr::PageBreakBefore], "page break before", "no page break before");
    AddOnOff(d, f[TParAttr::WidowControl], "widow/orphan control", "no widow/orphan control");
    AddOnOff(d, f[TParAttr::NoHyphenate], "do not hyphenate", "\"do not hyphenate\" turned off");
    for (const auto& [attr, label] : { std::pair { TParAttr::SpaceBefore, "spacing before: " },
                                       std::pair { TParAttr::SpaceAfter, "spacing after: " } }) {
        const int32_t space = f[attr];
        // -20 marks automatic spacing; other values are twentieths of a point, so 120 reads "6
        // pt".
        if (space != NotSet)
            d.Add(label, space == -20 ? std::string("Auto") : d.Points(space / 20.0));
    }
    AddOnOff(d, f[TParAttr::ContextualSpacing],
             "don't add space between paragraphs of the same style",
             "\"don't add space between paragraphs of the same style\" turned off");
    // Levels are stored from 0 and shown from 1; 9 reads as body text.
    if (const int32_t level = f[TParAttr::OutlineLevel]; level != NotSet)
        d.Add("outline level: ",
              level == 9 ? std::string("body text") : std::to_string(int64_t { level } + 1));

    const int32_t tabs = f[TParAttr::TabTable];
    // -1 is described as "no tab stops", and only under fdNegatives.
    if (tabs == -1) {
        if (d.Has(fdNegatives))
            d.Add("no tab stops");
    } else if (tabs != NotSet) {
        // A table index the tab manager does not know adds nothing. Each stop shows its position
        // and, except for left stops, its alignment word.
        if (const TTabTable* table = GetTabManager().Table(tabs)) {
            std::string stops;
            for (const uint32_t packed : table->Stops()) {
                const TTabStop stop = UnpackTabStop(packed);
                if (!stops.empty())
                    stops += ", ";
                stops += d.Spaced(FormatMeasurement(stop.Position));
                stops += TabPatternEnd(stop.Alignment);
            }
            d.Add("tab stops: ", stops);
        }
    }

    const int32_t listId = f[TParAttr::List];
    // List id 0 means no list, and without a document the id cannot be resolved, so in either case
    // nothing is added.
    if (listId != NotSet && listId != 0 && doc) {
        if (const TAutoList* list = doc->ListById(listId)) {
            switch (list->Kind()) {
            case 0:
                d.Add("simple bulleted list");
                break;
            case 1:
                d.Add("simple numbered list");
                break;
            default: {
                const int32_t level = f[TParAttr::ListLevel];
                // Outline levels are shown from 1, and an unset level is shown as level 1.
                const int64_t shown = level == NotSet ? 1 : int64_t { level } + 1;
                d.Add("outline list (level " + std::to_string(shown) + ")");
                break;
            }
            }
        }
    }
}

} // namespace

bool IsFontFormatUnset(const TCharFormat& format)
{
    return AllUnset(format);
}

bool HasUnsetFontField(const TCharFormat& format)
{
    // True as soon as one value is NotSet, the opposite test from IsFontFormatUnset.
    for (const int32_t value : format.Values)
        if (value == NotSet)
            return true;
    return false;
}

bool IsParaFormatUnset(const TParFormat& format)
{
    return AllUnset(format);
}

bool SameParaFormat(const TParFormat& a, const TParFormat& b)
{
    return a == b;
}

TFontFormatClipboard& FontFormatClipboard()
{
    static TFontFormatClipboard clipboard;
    return clipboard;
}

TParFormatClipboard& ParFormatClipboard()
{
    static TParFormatClipboard clipboard;
    return clipboard;
}

void StoreCopiedFontFormat(const TCharFormat& format)
{
    TFontFormatClipboard& clipboard = FontFormatClipboard();
    clipboard.Format = format;
    clipboard.Present = true;
}

void StoreCopiedParaFormat(const TParFormat& format, std::string_view styleName)
{
    TParFormatClipboard& clipboard = ParFormatClipboard();
    clipboard.Format = format;
    // The copy drops style, outline level, list, list level and table membership; the style
    // travels by name in StyleName instead.
    for (const TParAttr attr : { TParAttr::Style, TParAttr::OutlineLevel, TParAttr::List,
                                 TParAttr::ListLevel, TParAttr::InTable })
        clipboard.Format[attr] = NotSet;
    clipboard.StyleName = styleName;
    // The list-data buffer is made on first use and emptied on every copy, so no list data from an
    // earlier copy remains.
    if (!clipboard.ListData)
        clipboard.ListData = std::make_unique<TMemory>();
    clipboard.ListData->Clear();
    clipboard.Present = true;
}

int32_t HighlightColor(int32_t index)
{
    // Positions outside 1 to HighlightColorCount, including 0, give ColorAuto, the colour for
    // which FindNearestHighlightColor returns 0.
    if (index < 1 || index > HighlightColorCount)
        return ColorAuto;
    return HighlightColors[static_cast<size_t>(index - 1)];
}

int32_t FindNearestHighlightColor(int32_t color, int32_t excluded)
{
    if (color == ColorAuto)
        return 0;
    // The distance is the sum of absolute differences of the three low bytes. The excluded colour
    // is skipped unless it is exactly the colour asked for, so a palette colour always finds a
    // position holding it. Ties keep the lower position, and any candidate beats the starting
    // distance, so the result is 0 only for ColorAuto.
    auto channel = [](int32_t c, int shift) { return (c >> shift) & 0xFF; };
    int32_t best = 0;
    int32_t bestDistance = std::numeric_limits<int32_t>::max();
    for (int32_t index = 1; index <= HighlightColorCount; ++index) {
        const int32_t candidate = HighlightColor(index);
        if (candidate == excluded && candidate != color)
            continue;
        int32_t distance = 0;
        for (const int shift : { 0, 8, 16 })
            distance += std::abs(channel(candidate, shift) - channel(color, shift));
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

bool IsNotHighlightColor(int32_t color)
{
    const int32_t index = FindNearestHighlightColor(color, NotSet);
    // True for a colour the palette does not hold exactly; ColorAuto gives position 0 and so gives
    // false.
    return index != 0 && HighlightColor(index) != color;
}

std::string EnglishStyleNameOf(std::string_view name)
{
    // Looks the name up with FindFrenchBuiltInStyleType and returns the matching BuiltInStyleName
    // entry, or an empty string when the name is not one of those styles.
    const int32_t type = FindFrenchBuiltInStyleType(Utf8ToWide(name));
    return type < 0 ? std::string() : std::string(BuiltInStyleName(type));
}

std::string DescribeFormat(const TCharFormat& charFormat, const TParFormat& parFormat,
                           std::string_view separator, uint32_t flags, const TDoc* doc)
{
    // Character parts come first, then paragraph parts, all in one list with one separator.
    TDescriber describer(separator, flags);
    DescribeChars(describer, charFormat);
    DescribeParagraph(describer, parFormat, doc);
    return describer.Text();
}
