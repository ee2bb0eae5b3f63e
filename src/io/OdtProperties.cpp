// Formatting properties of an ODT package: the attributes of one property element
// ("style:text-properties", "style:paragraph-properties", a list level's) turned into
// changes of a paragraph format and a character format, and tab stops made relative to
// the left indent.

#include "io/OdtReader.h"

#include "foundation/CodePages.h"
#include "foundation/LanguageCodes.h"
#include "foundation/MulDiv.h"
#include "formats/ReaderLimits.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/TabManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Turns the attributes of one ODF property element into settings of a TParFormat and a
// TCharFormat, and its style:tab-stops child into a tab table. ReadOdfProperties offers each
// attribute to ReadOdfCharProperty first, and to ReadOdfParProperty only when the character switch
// does not know the name. A percentage font size is stored negated and must later go through
// ResolveOdfFontSize against the inherited size. Tab tables are built in the shared scratch table
// m_state.ReadingTabs and stored through the tab manager. ShiftTabsByIndent stores them again,
// moved by the left indent, when the settings make tabs count from the indent.
constexpr int32_t AutomaticColor = ColorAuto;
constexpr int32_t NoProofingLanguage = 1024;
constexpr int32_t KerningOnThreshold = 20; // half points
// Percent lines of one line, as "fo:line-height" percentages count them.
constexpr int32_t SingleLineSpacing = 240;
// Numeric font weights from this one up are bold; below it (100 to 500) regular.
constexpr int32_t FirstBoldWeight = 600;
// A percentage font size beyond this is taken as this: a size 100 times its base is
// beyond the largest size anyway, and the bound keeps the arithmetic in range.
constexpr int32_t MaxFontSizePercent = 10000;
// Lower bound for the default tab distance, in the units OdfLengthToTwips returns, so a zero or
// negative style:tab-stop-distance cannot set it.
constexpr int32_t MinTabStopDistance = 15;

// The model's underline kinds.
constexpr int32_t UnderlineNone = 0;
constexpr int32_t UnderlineSingle = 1;
constexpr int32_t UnderlineWords = 2;
constexpr int32_t UnderlineDouble = 3;
constexpr int32_t UnderlineDotted = 4;
constexpr int32_t UnderlineThick = 6;
constexpr int32_t UnderlineDash = 7;
constexpr int32_t UnderlineDotDash = 9;
constexpr int32_t UnderlineDotDotDash = 10;
constexpr int32_t UnderlineWave = 11;
constexpr int32_t UnderlineThickDotted = 20;
constexpr int32_t UnderlineThickDash = 23;
constexpr int32_t UnderlineThickDotDash = 25;
constexpr int32_t UnderlineThickDotDotDash = 26;
constexpr int32_t UnderlineThickWave = 27;
constexpr int32_t UnderlineLongDash = 39;
constexpr int32_t UnderlineDoubleWave = 43;
constexpr int32_t UnderlineThickLongDash = 55;

// The model's flag attributes hold 1 and 0, not bool.
int32_t OnWhen(bool condition)
{
    return condition ? 1 : 0;
}

// Maps fo:font-weight to the bold flag. "normal" and "lighter" give 0. A number gives 1 only from
// FirstBoldWeight up, so "600" gives 1 and "500" gives 0. Any other word, such as "bold" or
// "bolder", gives 1.
int32_t BoldOfWeight(std::string_view value)
{
    const TOdfKeyword keyword = OdfKeywordIndex(value);
    if (keyword == TOdfKeyword::Normal || value == "lighter")
        return 0;
    // OdfIntegerOr hands back this fallback for a value that is not an integer, which separates
    // keyword weights from numeric ones.
    constexpr int32_t NotANumber = -1;
    const int32_t weight = OdfIntegerOr(value, NotANumber);
    if (weight != NotANumber)
        return OnWhen(weight >= FirstBoldWeight);
    return 1; // "bold", "bolder"
}

// "fo:font-size": half points for points, minus the percentage for a percentage (resolved
// against the inherited size later); false when the value sets nothing usable.
bool FontSizeOf(std::string_view value, int32_t& size)
{
    double number = 0;
    switch (ParseOdfMeasure(value, number)) {
    case TOdfUnit::Point: {
        // Rounded to the nearest half point: 10.25pt is 20.5 half points, which std::round makes
        // 21.
        const double halfPoints = std::round(number * 2);
        // An out-of-range size is rejected, not clamped, so the caller's size stays as it was.
        if (halfPoints < MinImportFontSize || halfPoints > MaxImportFontSize)
            return false;
        size = static_cast<int32_t>(halfPoints);
        return true;
    }
    case TOdfUnit::Percent: {
        // A size of no percent or less would be no size at all.
        if (number < 1)
            return false;
        // Truncated, capped and negated: "150%" gives -150, and "250000%" gives -10000.
        size = -static_cast<int32_t>(std::min(std::trunc(number), double { MaxFontSizePercent }));
        return true;
    }
    default:
        return false;
    }
}

// Only the prefix of style:text-position is checked. "super 58%" gives 1 and "sub" gives 2. A
// plain percentage such as "0%" or "33% 58%" gives 0, which resets to the baseline.
int32_t VertPositionOf(std::string_view value)
{
    if (value.starts_with("super"))
        return 1;
    if (value.starts_with("sub"))
        return 2;
    return 0;
}

// The underline kind of "style:text-underline-style" with the width, type and mode of the
// same element; -1 for a style that leaves the kind unchanged.
int32_t UnderlineKindOf(const TXML& element, std::string_view style)
{
    // Width and type come from other attributes of the same element, so the result does not depend
    // on the order of the attributes.
    const bool bold = element.Attr("style:text-underline-width") == "bold";
    const bool twoLines = element.Attr("style:text-underline-type") == "double";
    switch (OdfKeywordIndex(style)) {
    case TOdfKeyword::None:
        return UnderlineNone;
    case TOdfKeyword::Solid:
        // Word-only underlining takes precedence over double and bold for a solid line.
        if (element.Attr("style:text-line-through-mode") == "skip-white-space")
            return UnderlineWords;
        // Double takes precedence over bold, so a bold double line gives UnderlineDouble.
        return twoLines ? UnderlineDouble : bold ? UnderlineThick : UnderlineSingle;
    case TOdfKeyword::Dotted:
        return bold ? UnderlineThickDotted : UnderlineDotted;
    case TOdfKeyword::Dash:
        return bold ? UnderlineThickDash : UnderlineDash;
    case TOdfKeyword::LongDash:
        return bold ? UnderlineThickLongDash : UnderlineLongDash;
    case TOdfKeyword::DotDash:
        return bold ? UnderlineThickDotDash : UnderlineDotDash;
    case TOdfKeyword::DotDotDash:
        return bold ? UnderlineThickDotDotDash : UnderlineDotDotDash;
    case TOdfKeyword::Wave:
        return twoLines ? UnderlineDoubleWave : bold ? UnderlineThickWave : UnderlineWave;
    default:
        return -1;
    }
}

// "char" becomes a decimal tab. "left" and any other value fall to taLeft.
int32_t TabAlignmentOf(std::string_view type)
{
    switch (OdfKeywordIndex(type)) {
    case TOdfKeyword::Center:
        return taCenter;
    case TOdfKeyword::Right:
        return taRight;
    case TOdfKeyword::Char:
        return taDecimal;
    default:
        return taLeft;
    }
}

// Only the first character of style:leader-text picks the leader: ". . ." gives dots. A space, an
// empty text or any other character gives tlNone.
int32_t TabLeaderOf(std::string_view text)
{
    // An empty view is mapped to NUL first, because front() on an empty view is undefined.
    switch (text.empty() ? '\0' : text.front()) {
    case '.':
        return tlDots;
    case '-':
        return tlHyphens;
    case '_':
        return tlUnderline;
    default:
        return tlNone;
    }
}

// The first family of an "svg:font-family" list, apostrophes removed; empty for none.
std::string FirstFontFamily(std::string_view families)
{
    // With no comma, find gives npos and substr keeps the whole list. "'My Font', serif" gives
    // "'My Font'".
    std::string first(families.substr(0, families.find(',')));
    // Apostrophes are removed everywhere, not only at the ends. Blanks are then trimmed from both
    // ends, giving "My Font".
    std::erase(first, '\'');
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!first.empty() && blank(first.back()))
        first.pop_back();
    const auto start = std::find_if_not(first.begin(), first.end(), blank);
    first.erase(first.begin(), start);
    return first;
}

} // namespace

// Each attribute name sets at most one of the two formats, because the paragraph table sees only
// names the character switch rejected. A style:tab-stops child is read after all the attributes.
void TOdtReader::ReadOdfProperties(const TXML& element, TParFormat& parFormat,
                                   TCharFormat& charFormat)
{
    for (const TXmlAttr& attribute : element.Attributes()) {
        if (!ReadOdfCharProperty(element, attribute, charFormat))
            ReadOdfParProperty(attribute, parFormat);
    }
    for (const TXML& child : element.Children()) {
        if (OdfKeywordIndex(child.Name()) == TOdfKeyword::StyleTabStops)
            ReadOdfTabStops(child, parFormat);
    }
}

// Returns true whenever the name is a character property, even when the value was unusable and
// nothing was set. ReadOdfProperties relies on this to skip the paragraph table. The element is
// passed so that underline and language can read their companion attributes.
bool TOdtReader::ReadOdfCharProperty(const TXML& element, const TXmlAttr& attribute,
                                     TCharFormat& format)
{
    const std::string_view value = attribute.Value;
    // The value is looked up as a keyword once, for the cases that compare it with keywords.
    const TOdfKeyword keyword = OdfKeywordIndex(value);
    switch (OdfKeywordIndex(attribute.Name)) {
    case TOdfKeyword::FoColor:
        format[TCharAttr::Color] = ParseOdfColor(value);
        break;
    case TOdfKeyword::StyleUseWindowFontColor:
        // Only "true" acts; "false" leaves the color as it is. An fo:color later in the element
        // overwrites the automatic color.
        if (keyword == TOdfKeyword::True)
            format[TCharAttr::Color] = AutomaticColor;
        break;
    case TOdfKeyword::FoBackgroundColor:
        format[TCharAttr::Highlight] = ParseOdfColor(value);
        break;
    case TOdfKeyword::FoFontSize:
        // FontSizeOf writes only on success, so an unusable size keeps the inherited one. A
        // percentage is stored negative, to be resolved by ResolveOdfFontSize.
        FontSizeOf(value, format[TCharAttr::Size]);
        break;
    case TOdfKeyword::FoFontWeight:
        format[TCharAttr::Bold] = BoldOfWeight(value);
        break;
    case TOdfKeyword::FoFontStyle:
        // "italic", "oblique" and anything else but "normal" turn italic on.
        format[TCharAttr::Italic] = OnWhen(keyword != TOdfKeyword::Normal);
        break;
    case TOdfKeyword::FoFontVariant:
        // Small caps and all caps exclude each other: turning one on clears the other, while
        // turning it off leaves the other alone. Shadow and outline below follow the same rule.
        format[TCharAttr::SmallCaps] = OnWhen(keyword == TOdfKeyword::SmallCaps);
        if (keyword == TOdfKeyword::SmallCaps)
            format[TCharAttr::AllCaps] = 0;
        break;
    case TOdfKeyword::FoTextTransform:
        format[TCharAttr::AllCaps] = OnWhen(keyword == TOdfKeyword::Uppercase);
        if (keyword == TOdfKeyword::Uppercase)
            format[TCharAttr::SmallCaps] = 0;
        break;
    case TOdfKeyword::FoTextShadow:
        format[TCharAttr::Shadow] = OnWhen(keyword != TOdfKeyword::None);
        if (keyword != TOdfKeyword::None)
            format[TCharAttr::Outline] = 0;
        break;
    case TOdfKeyword::StyleTextOutline:
        format[TCharAttr::Outline] = OnWhen(keyword == TOdfKeyword::True);
        if (keyword == TOdfKeyword::True)
            format[TCharAttr::Shadow] = 0;
        break;
    case TOdfKeyword::StyleFontRelief:
        // One relief attribute sets both flags, so "none" clears emboss and engrave together.
        format[TCharAttr::Emboss] = OnWhen(keyword == TOdfKeyword::Embossed);
        format[TCharAttr::Engrave] = OnWhen(keyword == TOdfKeyword::Engraved);
        break;
    case TOdfKeyword::StyleTextLineThroughStyle:
        // Any style but "none" turns single strike on. Only "none" also clears double strike, so a
        // type attribute read later can still pick double.
        format[TCharAttr::Strike] = OnWhen(keyword != TOdfKeyword::None);
        if (keyword == TOdfKeyword::None)
            format[TCharAttr::DoubleStrike] = 0;
        break;
    case TOdfKeyword::StyleTextLineThroughType:
        // "double" gives double strike only, "none" clears both, and any other type gives single
        // strike.
        format[TCharAttr::Strike] =
            OnWhen(keyword != TOdfKeyword::Double && keyword != TOdfKeyword::None);
        format[TCharAttr::DoubleStrike] = OnWhen(keyword == TOdfKeyword::Double);
        break;
    case TOdfKeyword::StyleTextPosition:
        format[TCharAttr::VertPosition] = VertPositionOf(value);
        break;
    case TOdfKeyword::StyleTextScale: {
        double number = 0;
        // The unit is ignored, so "80%" and "80" both give 80. A rounded scale outside the import
        // limits leaves the scale unchanged.
        ParseOdfMeasure(value, number);
        const double scale = std::round(number);
        if (scale >= MinImportCharScale && scale <= MaxImportCharScale)
            format[TCharAttr::HorzScale] = static_cast<int32_t>(scale);
        break;
    }
    case TOdfKeyword::FoLetterSpacing:
        format[TCharAttr::CharSpacing] =
            keyword == TOdfKeyword::Normal ? 0 : OdfLengthToTwips(value);
        break;
    case TOdfKeyword::StyleLetterKerning:
        // Kerning is stored as a threshold, not a flag. "true" kerns from KerningOnThreshold half
        // points, which is 10 pt, upward; any other value stores 0.
        format[TCharAttr::KerningThreshold] = keyword == TOdfKeyword::True ? KerningOnThreshold : 0;
        break;
    case TOdfKeyword::FoLanguage:
        // The element is passed because the language id needs fo:country from the same element.
        ReadOdfLanguage(element, value, format);
        break;
    case TOdfKeyword::StyleTextUnderlineColor:
        format[TCharAttr::UnderlineColor] =
            value == "font-color" ? AutomaticColor : ParseOdfColor(value);
        break;
    case TOdfKeyword::StyleTextUnderlineStyle: {
        const int32_t kind = UnderlineKindOf(element, value);
        if (kind >= 0)
            format[TCharAttr::Underline] = kind;
        break;
    }
    case TOdfKeyword::StyleFontName:
        // An empty name is skipped, so the inherited font stays.
        if (!value.empty())
            format[TCharAttr::Font] = OdfFontOf(value);
        break;
    default:
        // Unknown names return false, so ReadOdfProperties hands them on to ReadOdfParProperty.
        return false;
    }
    return true;
}

// Builds the tag "language-country": "en" with "GB" gives "en-GB". "zxx" maps to
// NoProofingLanguage whatever the country. Without fo:country, or when LanguageTagToLangId gives 0
// or less, the language stays unchanged.
void TOdtReader::ReadOdfLanguage(const TXML& element, std::string_view language,
                                 TCharFormat& format) const
{
    if (OdfKeywordIndex(language) == TOdfKeyword::Zxx) {
        format[TCharAttr::Language] = NoProofingLanguage;
        return;
    }
    if (!element.HasAttr("fo:country"))
        return;
    const int32_t id =
        LanguageTagToLangId(std::string(language) + "-" + std::string(element.Attr("fo:country")));
    if (id > 0)
        format[TCharAttr::Language] = id;
}

// Resolves a style:font-name through the font-face declaration of that name, looked up in
// content.xml's declarations first and then in styles.xml's. The face name is the first
// svg:font-family, or the style name itself when the declaration or family is missing. The font
// manager is then asked for it with the default charset.
int32_t TOdtReader::OdfFontOf(std::string_view fontName)
{
    const TXML* face = &FindOdtNamedChild(m_contentRoot->FindChild("office:font-face-decls"),
                                          "style:font-face", fontName);
    // A missing name comes back as the empty node, so IsEmpty marks a miss in content.xml.
    if (face->IsEmpty())
        face = &FindOdtNamedChild(m_stylesRoot->FindChild("office:font-face-decls"),
                                  "style:font-face", fontName);
    std::string faceName = FirstFontFamily(face->Attr("svg:font-family"));
    if (faceName.empty())
        faceName = fontName;
    return GetFontManager().FindFont(faceName, GetDefaultCharset(), false);
}

void TOdtReader::ReadOdfParProperty(const TXmlAttr& attribute, TParFormat& format)
{
    const std::string_view value = attribute.Value;
    const TOdfKeyword keyword = OdfKeywordIndex(value);
    switch (OdfKeywordIndex(attribute.Name)) {
    case TOdfKeyword::FoTextIndent:
        format[TParAttr::FirstIndent] = OdfLengthToTwips(value);
        break;
    case TOdfKeyword::FoMarginLeft:
        format[TParAttr::LeftIndent] = OdfLengthToTwips(value);
        break;
    case TOdfKeyword::FoMarginRight:
        format[TParAttr::RightIndent] = OdfLengthToTwips(value);
        break;
    case TOdfKeyword::FoMarginTop:
        format[TParAttr::SpaceBefore] = OdfLengthToTwips(value);
        break;
    case TOdfKeyword::FoMarginBottom:
        format[TParAttr::SpaceAfter] = OdfLengthToTwips(value);
        break;
    case TOdfKeyword::FoTextAlign:
        // "center" gives 1, "end" or "right" gives 2, "justify" gives 3. "start", "left" and
        // anything else give 0.
        format[TParAttr::Alignment] = keyword == TOdfKeyword::Center ? 1
                                      : keyword == TOdfKeyword::End || keyword == TOdfKeyword::Right
                                          ? 2
                                      : keyword == TOdfKeyword::Justify ? 3
                                                                        : 0;
        break;
    case TOdfKeyword::FoLineHeight: {
        double number = 0;
        // A percentage becomes a multiple of a single line: "150%" gives PercentOf(240, 150), 360,
        // with the multiple flag set.
        if (ParseOdfMeasure(value, number) == TOdfUnit::Percent) {
            // Rounded and clamped before the int cast, so a huge or negative percentage stays in
            // range.
            const double percent = std::clamp(std::round(number), 0.0, double { MaxImportLength });
            format[TParAttr::LineSpacing] =
                PercentOf(SingleLineSpacing, static_cast<int32_t>(percent));
            format[TParAttr::LineSpacingMultiple] = 1;
        } else {
            // Any other value is an exact height, told apart from an at-least height by its
            // negative sign.
            format[TParAttr::LineSpacing] = -OdfLengthToTwips(value);
            format[TParAttr::LineSpacingMultiple] = 0;
        }
        break;
    }
    case TOdfKeyword::StyleLineHeightAtLeast:
        // An at-least height is stored positive, with the multiple flag off.
        format[TParAttr::LineSpacing] = OdfLengthToTwips(value);
        format[TParAttr::LineSpacingMultiple] = 0;
        break;
    case TOdfKeyword::StyleLineSpacing:
        // style:line-spacing is leading added to one line. A leading of 144 twips gives 384.
        format[TParAttr::LineSpacing] = OdfLengthToTwips(value) + SingleLineSpacing;
        format[TParAttr::LineSpacingMultiple] = 0;
        break;
    case TOdfKeyword::FoBreakBefore:
        // Only "page" sets the break; "column", "auto" and the rest clear it.
        format[TParAttr::PageBreakBefore] = OnWhen(keyword == TOdfKeyword::Page);
        break;
    case TOdfKeyword::FoKeepTogether:
        format[TParAttr::KeepTogether] = OnWhen(keyword == TOdfKeyword::Always);
        break;
    case TOdfKeyword::FoKeepWithNext:
        format[TParAttr::KeepWithNext] = OnWhen(keyword == TOdfKeyword::Always);
        break;
    case TOdfKeyword::FoOrphans:
    case TOdfKeyword::FoWidows:
        // Orphans and widows share one flag. A non-zero count turns it on, while "0" or a
        // non-number turns it off, and the later attribute wins.
        format[TParAttr::WidowControl] = OnWhen(OdfIntegerOr(value, 0) != 0);
        break;
    case TOdfKeyword::FoHyphenate:
        // The model stores the inverse, so hyphenation is off unless the value is "true".
        format[TParAttr::NoHyphenate] = OnWhen(keyword != TOdfKeyword::True);
        break;
    case TOdfKeyword::StyleTabStopDistance:
        // The default tab distance is a document setting, so it goes to m_doc, not to the format.
        m_doc.DefaultTabStop =
            std::clamp(OdfLengthToTwips(value), MinTabStopDistance, MaxImportLength);
        break;
    default:
        break;
    }
}

// Collects the stops in the reader's scratch table, created on first use, then stores the sorted
// table through the tab manager and puts its index in the format. The scratch table is cleared
// before and after, so it holds nothing between calls.
void TOdtReader::ReadOdfTabStops(const TXML& tabStops, TParFormat& format)
{
    if (!m_state.ReadingTabs)
        m_state.ReadingTabs = std::make_unique<TTabTable>();
    TTabTable& table = *m_state.ReadingTabs;
    table.Clear();
    for (const TXML& stop : tabStops.Children()) {
        // Other children, and stops without a position, are skipped.
        if (OdfKeywordIndex(stop.Name()) != TOdfKeyword::StyleTabStop ||
            !stop.HasAttr("style:position"))
            continue;
        const int32_t position = OdfLengthToTwips(stop.Attr("style:position"));
        // Stops at or left of zero are dropped.
        if (position <= 0)
            continue;
        table.Add(PackTabStop(position, TabAlignmentOf(stop.Attr("style:type")),
                              TabLeaderOf(stop.Attr("style:leader-text"))));
    }
    if (table.Count() == 0) {
        // -1 records that the element was present but gave no stops.
        format[TParAttr::TabTable] = -1;
        return;
    }
    // Sorted before the lookup, so the same stops in any order find the same table.
    table.Sort();
    format[TParAttr::TabTable] = GetTabManager().FindOrAddTable(table);
    table.Clear();
}

// Moves every stop of the format's table by the left indent when the settings make tabs count from
// the indent, then points the format at the resulting table. Stops at 720 and 1440 with an indent
// of 360 become 1080 and 1800. No table, no indent, a zero indent or an unknown index leaves the
// format alone.
void TOdtReader::ShiftTabsByIndent(TParFormat& format)
{
    const int32_t indent = format[TParAttr::LeftIndent];
    if (!m_tabsRelativeToIndent || format[TParAttr::TabTable] < 0 || indent == NotSet ||
        indent == 0)
        return;
    TTabManager& tabs = GetTabManager();
    const TTabTable* source = tabs.Table(format[TParAttr::TabTable]);
    if (source == nullptr)
        return;
    if (!m_state.ReadingTabs)
        m_state.ReadingTabs = std::make_unique<TTabTable>();
    TTabTable& shifted = *m_state.ReadingTabs;
    shifted.Clear();
    for (const uint32_t packed : source->Stops()) {
        const TTabStop stop = UnpackTabStop(packed);
        // A negative indent moves stops left. The clamp keeps positions between 0 and
        // MaxImportLength, and adding one indent keeps the order, so no new sort is needed.
        const int32_t position = std::clamp(stop.Position + indent, 0, MaxImportLength);
        shifted.Add(PackTabStop(position, stop.Alignment, stop.Leader));
    }
    format[TParAttr::TabTable] = tabs.FindOrAddTable(shifted);
    shifted.Clear();
}

// A size that is not set, or is already in half points, passes through. A negative size is a
// percentage from FontSizeOf, taken of the inherited size or, when that is not positive, of the
// default character size, then clamped. -150 over an inherited 24 gives MulDiv(150, 24, 100) = 36.
int32_t TOdtReader::ResolveOdfFontSize(int32_t size, int32_t inheritedSize)
{
    if (size == NotSet || size >= 0)
        return size;
    const int32_t base = inheritedSize > 0 ? inheritedSize : DefaultCharFormat()[TCharAttr::Size];
    return std::clamp(MulDiv(-size, base, 100), MinImportFontSize, MaxImportFontSize);
}
