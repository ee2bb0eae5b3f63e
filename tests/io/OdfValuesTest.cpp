/*
 * Tests the conversions of ODF attribute text: keyword lookup, integers, measures with units,
 * lengths in twips, colours, number formats and date or time data styles turned into date
 * pictures. Each conversion takes a string and returns a value, or a fallback for text it cannot
 * read. The data-style test parses a small XML document and looks styles up by name in a content
 * part and a styles part.
 */
#include "io/OdfValues.h"

#include "formats/Xml.h"
#include "model/Formats.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(OdfValues, KeywordsAreFoundExactly)
{
    EXPECT_EQ(OdfKeywordIndex("text:p"), TOdfKeyword::TextP);
    EXPECT_EQ(OdfKeywordIndex("style:style"), TOdfKeyword::StyleStyle);
    EXPECT_EQ(OdfKeywordIndex("always"), TOdfKeyword::Always);
    EXPECT_EQ(OdfKeywordIndex("zxx"), TOdfKeyword::Zxx);
    EXPECT_EQ(OdfKeywordIndex("content:qvx"), TOdfKeyword::ContentQvx);
    // The lookup is case-sensitive and exact; a prefix or an empty name gives Unknown.
    for (const char* unknown : { "", "Text:p", "text:P", "office:annotation", "text:", "zzz", "a" })
        EXPECT_EQ(OdfKeywordIndex(unknown), TOdfKeyword::Unknown) << unknown;
    // Every name of the list finds itself.
    for (int i = 1; i < OdfKeywordCount; ++i) {
        const auto keyword = static_cast<TOdfKeyword>(i);
        EXPECT_EQ(OdfKeywordIndex(OdfKeywordName(keyword)), keyword) << i;
    }
}

TEST(OdfValues, IntegersAreWholeDecimalNumbers)
{
    const struct
    {
        const char* Text;
        int32_t Expected;
    } cases[] = {
        { "12", 12 },          { "-3", -3 },  { "+7", 7 },  { "", -1 },
        { "1.5", -1 },         { "12a", -1 }, { " 4", -1 }, { "+-2", -1 },
        { "99999999999", -1 }, { "-", -1 },
    };
    // Any text that is not a whole decimal number in int32 range gives the fallback -1, including
    // surrounding space, two signs and 99999999999.
    for (const auto& test : cases)
        EXPECT_EQ(OdfIntegerOr(test.Text, -1), test.Expected) << test.Text;
}

TEST(OdfValues, MeasuresSplitIntoNumberAndUnit)
{
    const struct
    {
        const char* Text;
        TOdfUnit Unit;
        double Value;
    } cases[] = {
        { "12pt", TOdfUnit::Point, 12 },
        { "0.5in", TOdfUnit::Inch, 0.5 },
        { "2.54cm", TOdfUnit::Centimetre, 2.54 },
        { "50%", TOdfUnit::Percent, 50 },
        { "5mm", TOdfUnit::Millimetre, 5 },
        { "2pc", TOdfUnit::Pica, 2 },
        { "96px", TOdfUnit::Pixel, 96 },
        { "-0.25in", TOdfUnit::Inch, -0.25 },
        { "3", TOdfUnit::None, 3 },
        { "1.27 cm", TOdfUnit::None, 1.27 },
        { "12PT", TOdfUnit::None, 12 },
        { "2em", TOdfUnit::None, 2 },
        // A prefix that is no number reads as 0.
        { "abc", TOdfUnit::None, 0 },
        { "-pt", TOdfUnit::Point, 0 },
        { "1.2.3cm", TOdfUnit::Centimetre, 0 },
        { "", TOdfUnit::None, 0 },
    };
    // The value is preset to -99 so each case proves that the parser writes it, even when no unit
    // is found.
    for (const auto& test : cases) {
        double value = -99;
        EXPECT_EQ(ParseOdfMeasure(test.Text, value), test.Unit) << test.Text;
        EXPECT_DOUBLE_EQ(value, test.Value) << test.Text;
    }
}

// 1cm is 1440 / 2.54 = 566.9, so 567; 0.1cm is 56.7, so 57; 5mm is 283.5 rounded to 283.
TEST(OdfValues, LengthsBecomeTwips)
{
    const struct
    {
        const char* Text;
        int32_t Twips;
    } cases[] = {
        { "12pt", 240 },
        { "1in", 1440 },
        { "2.54cm", 1440 },
        { "1cm", 567 },
        { "0.1cm", 57 },
        { "0.5in", 720 },
        { "-0.25in", -360 },
        // Millimetres, picas and pixels read as what they are.
        { "5mm", 283 },
        { "25.4mm", 1440 },
        { "1pc", 240 },
        { "96px", 1440 },
        // Without a unit the number is twips, rounded half to even.
        { "2.5", 2 },
        { "3.5", 4 },
        { "50%", 50 },
        { "1.27 cm", 1 },
        { "abc", 0 },
        { "", 0 },
        // Lengths stay within the import limits.
        { "100in", 31680 },
        { "-100in", -31680 },
        { "1e308", 1 },
        { "99999999999999999999999cm", 31680 },
    };
    // 100in is 144000 twips, which is held to 31680; -100in is held to -31680.
    for (const auto& test : cases)
        EXPECT_EQ(OdfLengthToTwips(test.Text), test.Twips) << test.Text;
}

TEST(OdfValues, ColoursAreHexadecimalTriples)
{
    const struct
    {
        const char* Text;
        int32_t Color;
    } cases[] = {
        { "#0000FF", 0xFF0000 },     { "#0000ff", 0xFF0000 },    { "#FF0000", 0x0000FF },
        { "#123456", 0x563412 },     { "#000000", 0 },           { "transparent", ColorAuto },
        { "font-color", ColorAuto }, { "#", ColorAuto },         { "", ColorAuto },
        { "#12345G", ColorAuto },    { "#FFFFFFFF", ColorAuto },
    };
    // The first pair of digits lands in the low byte: #123456 gives 0x563412. Anything but # with
    // six hex digits is automatic colour.
    for (const auto& test : cases)
        EXPECT_EQ(ParseOdfColor(test.Text), test.Color) << test.Text;
}

TEST(OdfValues, NumberFormatsGoByTheirFirstCharacter)
{
    EXPECT_EQ(OdfNumFormatKind("a"), TOdfNumFormat::LowerLetter);
    EXPECT_EQ(OdfNumFormatKind("A"), TOdfNumFormat::UpperLetter);
    EXPECT_EQ(OdfNumFormatKind("i"), TOdfNumFormat::LowerRoman);
    EXPECT_EQ(OdfNumFormatKind("I"), TOdfNumFormat::UpperRoman);
    for (const char* other : { "1", "", "x", "\xE2\x91\xA0" })
        EXPECT_EQ(OdfNumFormatKind(other), TOdfNumFormat::Arabic) << other;
}

// --- Date and time data styles -------------------------------------------------------------

TXmlTree LoadOdfPart(const std::string& inner)
{
    // Wraps the given XML in a content root that declares the office, number and style prefixes.
    const std::string xml =
        "<office:document-content xmlns:office=\"o\" xmlns:number=\"n\" xmlns:style=\"s\">" +
        inner + "</office:document-content>";
    TXmlParseOptions options;
    // Mixed content and ODF whitespace are turned on so text with spaces, such as ", " and " de ",
    // is kept.
    options.MixedContent = true;
    options.OdfWhitespace = true;
    return LoadXml({ reinterpret_cast<const uint8_t*>(xml.data()), xml.size() }, options);
}

std::string AutomaticStyles(const std::string& styles)
{
    return "<office:automatic-styles>" + styles + "</office:automatic-styles>";
}

TEST(OdfValues, DataStylesBecomeDatePictures)
{
    const TXmlTree content = LoadOdfPart(AutomaticStyles(
        "<number:date-style style:name=\"N1\"><number:day number:style=\"long\"/>"
        "<number:text>.</number:text><number:month/><number:text>.</number:text>"
        "<number:year number:style=\"long\"/></number:date-style>"
        "<number:time-style style:name=\"N2\"><number:hours number:style=\"short\"/>"
        "<number:text>:</number:text><number:minutes number:style=\"long\"/>"
        "<number:am-pm/></number:time-style>"
        "<number:time-style style:name=\"N3\"><number:hours/><number:text>:</number:text>"
        "<number:minutes number:style=\"short\"/><number:text>:</number:text>"
        "<number:seconds/></number:time-style>"
        "<number:date-style style:name=\"N4\"><number:day-of-week/><number:text>, "
        "</number:text><number:day number:style=\"short\"/><number:text> de </number:text>"
        "<number:month number:textual=\"true\"/><number:text> de </number:text>"
        "<number:year/><number:era/></number:date-style>"
        "<number:date-style style:name=\"N5\"><number:month number:textual=\"true\" "
        "number:style=\"short\"/><number:text>'</number:text><number:year "
        "number:style=\"short\"/><number:quarter/><number:week-of-year/></number:date-style>"));
    const TXmlTree styles =
        LoadOdfPart(AutomaticStyles("<number:date-style style:name=\"S1\"><number:day-of-week "
                                    "number:style=\"short\"/></number:date-style>") +
                    "<office:styles><number:date-style style:name=\"C1\"><number:day/>"
                    "</number:date-style></office:styles>");
    const struct
    {
        const char16_t* Name;
        const char16_t* Picture;
    } cases[] = {
        { u"N1", u"dd'.'MM'.'yyyy" },
        { u"N2", u"h':'mmtt" },
        { u"N3", u"HH':'m':'ss" },
        // Literal words stay words, not date codes.
        { u"N4", u"dddd', 'd' de 'MMMM' de 'yyyy" },
        { u"N5", u"MMM''''yy" },
        // The automatic styles of styles.xml are looked at second.
        { u"S1", u"ddd" },
        // A style among the common styles is not found.
        { u"C1", u"" },
        { u"missing", u"" },
    };
    for (const auto& test : cases)
        EXPECT_EQ(OdfDataStyleToFormat(test.Name, content.Root(), styles.Root()), test.Picture)
            << std::string(test.Name, test.Name + std::char_traits<char16_t>::length(test.Name));
}

} // namespace
