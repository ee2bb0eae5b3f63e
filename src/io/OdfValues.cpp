// The names and values of OpenDocument text packages: the keyword list, measures in
// their units, colours, number formats and the pictures of date and time data styles.

#include "io/OdfValues.h"

#include "formats/ReaderLimits.h"
#include "formats/Xml.h"
#include "foundation/HexText.h"
#include "foundation/MulDiv.h"
#include "foundation/PackedValues.h"
#include "model/Formats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// Maps OpenDocument names and attribute values to enum values and back, and turns the text of
// attributes into numbers: integers, measures with units, twips, colours and number formats.
// OdfKeywordIndex and OdfKeywordName translate between a name and its position in the sorted
// OdfKeywords array, and that position is the TOdfKeyword value; the array's size is
// OdfKeywordCount, so a new keyword needs both an enum entry and its name at the same sorted
// position. OdfLengthToTwips chains ParseOdfMeasure, the per-unit ratio and rounding.
// OdfDataStyleToFormat looks a data style up in two XML roots and builds a picture string from its
// children, in document order.
constexpr std::array<std::string_view, OdfKeywordCount> OdfKeywords = {
    "",
    "always",
    "center",
    "chapter",
    "char",
    "content:qvx",
    "dash",
    "dc:creator",
    "dc:date",
    "dc:description",
    "dc:subject",
    "dc:title",
    "document",
    "dot-dash",
    "dot-dot-dash",
    "dotted",
    "double",
    "draw:a",
    "draw:frame",
    "draw:g",
    "embossed",
    "end",
    "engraved",
    "fo:background-color",
    "fo:break-before",
    "fo:color",
    "fo:font-size",
    "fo:font-style",
    "fo:font-variant",
    "fo:font-weight",
    "fo:hyphenate",
    "fo:keep-together",
    "fo:keep-with-next",
    "fo:language",
    "fo:letter-spacing",
    "fo:line-height",
    "fo:margin-bottom",
    "fo:margin-left",
    "fo:margin-right",
    "fo:margin-top",
    "fo:orphans",
    "fo:page-height",
    "fo:page-width",
    "fo:text-align",
    "fo:text-indent",
    "fo:text-shadow",
    "fo:text-transform",
    "fo:widows",
    "justify",
    "long-dash",
    "meta:creation-date",
    "meta:initial-creator",
    "meta:keyword",
    "meta:print-date",
    "none",
    "normal",
    "nothing",
    "number:am-pm",
    "number:day",
    "number:day-of-week",
    "number:hours",
    "number:minutes",
    "number:month",
    "number:seconds",
    "number:text",
    "number:year",
    "page",
    "portrait",
    "right",
    "section",
    "small-caps",
    "solid",
    "space",
    "style:column",
    "style:column-sep",
    "style:columns",
    "style:default-style",
    "style:font-name",
    "style:font-relief",
    "style:letter-kerning",
    "style:line-height-at-least",
    "style:line-spacing",
    "style:num-format",
    "style:print-orientation",
    "style:style",
    "style:tab-stop",
    "style:tab-stop-distance",
    "style:tab-stops",
    "style:text-line-through-style",
    "style:text-line-through-type",
    "style:text-outline",
    "style:text-position",
    "style:text-scale",
    "style:text-underline-color",
    "style:text-underline-style",
    "style:use-window-font-color",
    "table:table",
    "table:table-cell",
    "table:table-column",
    "table:table-header-rows",
    "table:table-row",
    "text",
    "text:a",
    "text:author-initials",
    "text:author-name",
    "text:bibliography-mark",
    "text:bookmark",
    "text:bookmark-end",
    "text:bookmark-ref",
    "text:bookmark-start",
    "text:chapter",
    "text:character-count",
    "text:conditional-text",
    "text:creation-date",
    "text:creation-time",
    "text:creator",
    "text:date",
    "text:description",
    "text:drop-down",
    "text:editing-cycles",
    "text:editing-duration",
    "text:file-name",
    "text:footnotes-position",
    "text:h",
    "text:image-count",
    "text:index-body",
    "text:index-title",
    "text:initial-creator",
    "text:keywords",
    "text:line-break",
    "text:list",
    "text:list-header",
    "text:list-item",
    "text:list-level-style-bullet",
    "text:list-level-style-image",
    "text:list-level-style-number",
    "text:modification-date",
    "text:modification-time",
    "text:note",
    "text:note-ref",
    "text:numbered-paragraph",
    "text:object-count",
    "text:outline-level-style",
    "text:p",
    "text:page-continuation",
    "text:page-count",
    "text:page-number",
    "text:paragraph-count",
    "text:print-date",
    "text:print-time",
    "text:printed-by",
    "text:reference-ref",
    "text:s",
    "text:section",
    "text:sender-city",
    "text:sender-company",
    "text:sender-country",
    "text:sender-email",
    "text:sender-fax",
    "text:sender-firstname",
    "text:sender-initials",
    "text:sender-lastname",
    "text:sender-phone-private",
    "text:sender-phone-work",
    "text:sender-position",
    "text:sender-postal-code",
    "text:sender-state-or-province",
    "text:sender-street",
    "text:sender-title",
    "text:sequence",
    "text:sequence-ref",
    "text:span",
    "text:start-numbering-at",
    "text:start-value",
    "text:subject",
    "text:tab",
    "text:table-count",
    "text:table-index",
    "text:table-of-content",
    "text:template-name",
    "text:text-input",
    "text:time",
    "text:title",
    "text:user-defined",
    "text:user-field-get",
    "text:word-count",
    "true",
    "uppercase",
    "wave",
    "zxx",
};

// A name left out leaves empty entries at the end of the array, and a wrong position breaks byte
// order, so this check catches both at compile time.
static_assert(std::is_sorted(OdfKeywords.begin(), OdfKeywords.end()),
              "the keyword list is searched by halving");

// One spelling of a unit suffix; the suffix must match exactly.
struct TOdfUnitName
{
    std::string_view Name;
    TOdfUnit Unit;
};

// The empty suffix maps to None, so a bare number such as "240" parses as unit None with its value
// intact.
constexpr TOdfUnitName OdfUnitNames[] = {
    { "", TOdfUnit::None },         { "pt", TOdfUnit::Point },  { "in", TOdfUnit::Inch },
    { "cm", TOdfUnit::Centimetre }, { "%", TOdfUnit::Percent }, { "mm", TOdfUnit::Millimetre },
    { "pc", TOdfUnit::Pica },       { "px", TOdfUnit::Pixel },
};

// Twips per unit as a fraction: the value is taken in hundredths and multiplied by
// Numerator / Denominator.
struct TOdfTwipsRatio
{
    int32_t Numerator;
    int32_t Denominator;
};

// Returns a fraction that is applied to the value in hundredths. For example, "12pt" gives 1200 *
// 20 / 100 = 240, and "2in" gives 200 * 1440 / 100 = 2880. Percent and None give {0, 0}, which the
// caller reads as "no ratio".
TOdfTwipsRatio TwipsPerHundredth(TOdfUnit unit)
{
    switch (unit) {
    case TOdfUnit::Point:
        return { 20, 100 };
    case TOdfUnit::Inch:
        return { 1440, 100 };
    case TOdfUnit::Centimetre:
        return { 1440, 254 };
    case TOdfUnit::Millimetre:
        return { 1440, 2540 };
    case TOdfUnit::Pica:
        return { 240, 100 };
    case TOdfUnit::Pixel:
        return { 15, 100 };
    default:
        return { 0, 0 };
    }
}

// Rounds half to even (the default rounding mode) and keeps the result where a
// 32-bit multiplication cannot overflow: far beyond any length the limits let through.
int32_t RoundToInt(double value)
{
    // The clamp keeps the cast to int32_t within range. The value is always finite here, because
    // ParseOdfMeasure turns non-finite numbers into 0.
    constexpr double Bound = 1.0e8;
    return static_cast<int32_t>(std::nearbyint(std::clamp(value, -Bound, Bound)));
}

// Only the characters a plain decimal may hold; there is no '+' and no exponent, so "1e5pt" reads
// as the number 1 with the unknown unit "e5pt".
bool IsMeasureNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

// Looks the name up with a binary search in byte order. The index it finds is the enum value,
// because the enum and the array list the same names in the same order.
TOdfKeyword OdfKeywordIndex(std::string_view name)
{
    if (name.empty())
        return TOdfKeyword::Unknown;
    const auto it = std::lower_bound(OdfKeywords.begin(), OdfKeywords.end(), name);
    if (it == OdfKeywords.end() || *it != name)
        return TOdfKeyword::Unknown;
    return static_cast<TOdfKeyword>(it - OdfKeywords.begin());
}

// Index 0 is the empty string, so Unknown gives an empty name, and so does a value cast from
// outside the range.
std::string_view OdfKeywordName(TOdfKeyword keyword)
{
    const auto index = static_cast<size_t>(keyword);
    return index < OdfKeywords.size() ? OdfKeywords[index] : std::string_view();
}

// std::from_chars accepts no leading '+', so one '+' is removed first. It is kept before a '-', so
// "+-3" still fails rather than reading as -3. A lone "+", "++3", " 7", "7x" and any value out of
// int32 range all give the fallback.
int32_t OdfIntegerOr(std::string_view text, int32_t fallback)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() ? value : fallback;
}

TOdfUnit ParseOdfMeasure(std::string_view text, double& value)
{
    size_t numberLength = 0;
    // Takes the longest prefix of digits, '-' and '.'; everything after it is the unit, compared
    // as it stands.
    while (numberLength < text.size() && IsMeasureNumberChar(text[numberLength]))
        ++numberLength;
    const char* begin = text.data();
    const char* end = begin + numberLength;
    double number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    // The whole prefix must parse: for "1.2.3", from_chars stops at the second point, and for "-"
    // it fails, so both give 0. The value is set even when the unit turns out unknown.
    value = error == std::errc() && stop == end && std::isfinite(number) ? number : 0.0;

    const std::string_view unit = text.substr(numberLength);
    for (const TOdfUnitName& known : OdfUnitNames) {
        if (unit == known.Name)
            return known.Unit;
    }
    return TOdfUnit::None;
}

// "1.5cm" gives 150 hundredths * 1440 / 254, about 850 twips. "50%" has no ratio, so it rounds to
// 50 and is taken as twips. Every result passes through ClampImportLength.
int32_t OdfLengthToTwips(std::string_view text)
{
    double value = 0;
    const TOdfUnit unit = ParseOdfMeasure(text, value);
    const TOdfTwipsRatio ratio = TwipsPerHundredth(unit);
    // Multiplying by 100 before rounding keeps two decimal places of the measure; MulDiv then
    // applies the ratio in one step.
    const int32_t twips = ratio.Denominator == 0
                              ? RoundToInt(value)
                              : MulDiv(RoundToInt(value * 100), ratio.Numerator, ratio.Denominator);
    return ClampImportLength(twips);
}

// The first character is skipped whatever it is. A value of one character or less, or digits that
// ParseHexNumber rejects, give ColorAuto.
int32_t ParseOdfColor(std::string_view text)
{
    // The "#" in front of the digits is taken as read.
    const int32_t number = text.size() > 1 ? ParseHexNumber(text.substr(1)) : NotSet;
    if (number == NotSet)
        return ColorAuto;
    // Only the low 24 bits are used. For "#FF8000", red is 0xFF, green 0x80 and blue 0x00 before
    // MakeRGB combines them.
    const auto red = static_cast<uint8_t>(number >> 16);
    const auto green = static_cast<uint8_t>(number >> 8);
    const auto blue = static_cast<uint8_t>(number);
    return static_cast<int32_t>(MakeRGB(red, green, blue));
}

// Only the first character counts, so "i" and "iv" are the same. An empty value, "1" and anything
// else give Arabic.
TOdfNumFormat OdfNumFormatKind(std::string_view text)
{
    switch (text.empty() ? '\0' : text.front()) {
    case 'a':
        return TOdfNumFormat::LowerLetter;
    case 'A':
        return TOdfNumFormat::UpperLetter;
    case 'i':
        return TOdfNumFormat::LowerRoman;
    case 'I':
        return TOdfNumFormat::UpperRoman;
    default:
        return TOdfNumFormat::Arabic;
    }
}

// --- Date and time data styles -----------------------------------------------------------

namespace {

// Searches only office:automatic-styles of the given root. The returned reference lets the caller
// keep a pointer to the node.
const TXML& FindDataStyle(const TXML& root, std::u16string_view name)
{
    const TXML& styles = root.FindChild("office:automatic-styles");
    // A date style of the name wins over a time style of the same name.
    for (std::string_view kind : { "number:date-style", "number:time-style" }) {
        const TXML& style = styles.FindChildWithAttr(kind, "style:name", name);
        if (!style.IsEmpty())
            return style;
    }
    return EmptyXmlNode();
}

// Literal text in apostrophes, an apostrophe of the text doubled: the picture reader
// takes it as it stands.
void AppendQuotedLiteral(std::u16string& picture, std::u16string_view literal)
{
    // An empty literal adds nothing, not "''". For example, "it's" becomes 'it''s'.
    if (literal.empty())
        return;
    picture += u'\'';
    for (char16_t c : literal) {
        if (c == u'\'')
            picture += u'\'';
        picture += c;
    }
    picture += u'\'';
}

// A short part gets the shorter code; any other value of number:style, or none, gets the long one.
// A textual month uses month names ("MMM", "MMMM").
const char16_t* DatePartCode(TOdfKeyword part, bool isShort, bool textual, bool twelveHours)
{
    switch (part) {
    case TOdfKeyword::NumberDay:
        return isShort ? u"d" : u"dd";
    case TOdfKeyword::NumberDayOfWeek:
        return isShort ? u"ddd" : u"dddd";
    case TOdfKeyword::NumberMonth:
        if (textual)
            return isShort ? u"MMM" : u"MMMM";
        return isShort ? u"M" : u"MM";
    case TOdfKeyword::NumberYear:
        return isShort ? u"yy" : u"yyyy";
    case TOdfKeyword::NumberHours:
        if (twelveHours)
            return isShort ? u"h" : u"hh";
        return isShort ? u"H" : u"HH";
    case TOdfKeyword::NumberMinutes:
        return isShort ? u"m" : u"mm";
    case TOdfKeyword::NumberSeconds:
        return isShort ? u"s" : u"ss";
    case TOdfKeyword::NumberAmPm:
        return u"tt";
    default:
        return u""; // eras, quarters, weeks and fractions of seconds have no code
    }
}

} // namespace

// For example, children day (long), text ". ", month (textual, long), text " " and year (long)
// give "dd'. 'MMMM' 'yyyy".
std::u16string OdfDataStyleToFormat(std::u16string_view styleName, const TXML& contentRoot,
                                    const TXML& stylesRoot)
{
    // content.xml is searched first, so an automatic style there hides one of the same name in
    // styles.xml.
    const TXML* style = &FindDataStyle(contentRoot, styleName);
    if (style->IsEmpty())
        style = &FindDataStyle(stylesRoot, styleName);
    // Decided once, before the loop, because number:am-pm may come after number:hours; any am-pm
    // child switches every hour part to 12-hour codes.
    const bool twelveHours = !style->FindChild("number:am-pm").IsEmpty();
    std::u16string picture;
    // Children are taken in document order, and each adds its code or quoted text. Children with
    // no code add nothing.
    for (const TXML& child : style->Children()) {
        const TOdfKeyword part = OdfKeywordIndex(child.Name());
        if (part == TOdfKeyword::NumberText) {
            AppendQuotedLiteral(picture, child.FindChild("content:qvx").Text());
            continue;
        }
        // A missing number:style counts as long, and a missing number:textual counts as numeric.
        const bool isShort = child.Attr("number:style") == "short";
        const bool textual = child.Attr("number:textual") == "true";
        picture += DatePartCode(part, isShort, textual, twelveHours);
    }
    return picture;
}
