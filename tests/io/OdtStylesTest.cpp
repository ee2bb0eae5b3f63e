/*
 * Builds small ODT packages in memory, opens them through the document's open routine and checks
 * the character formats, paragraph formats, tab stops and document styles that result. A
 * TStyledPackage holds the XML fragments. PackageBytes wraps them with Member and the element
 * helpers into content.xml, styles.xml and settings.xml and zips them. The OdtStyles fixture opens
 * the bytes into m_doc. CharsOf, ParsOf, StyleNamed and TabsOf then read results from m_doc, so
 * each test must call Open first. A few tests open into a local TDoc instead, one per case, so
 * that every case starts from an empty document.
 */
#include "DocumentIoSupport.h"
#include "ZipBuilder.h"
#include "io/OdfValues.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "support/IsolatedUserFolders.h"
#include "support/TestData.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Styles and formatting properties of ODT packages, read through the open routine: a
// package is made of a styles member and a content member, and the test looks at the
// styles and at the formats the paragraphs took from them.

namespace {

// Every member's root element declares all six prefixes, so fragments elsewhere in the file can
// use office, style, text, fo, svg or config without declaring them.
constexpr const char* Namespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"";

// What goes into the package, member by member: the children of "office:styles" and of
// the two "office:automatic-styles", font face declarations, the body's paragraphs, and
// whether tab stops count from the indent.
struct TStyledPackage
{
    // Placed inside "office:styles" of styles.xml; default-style and named-style elements go here.
    std::string CommonStyles;
    // Placed inside the "office:automatic-styles" of styles.xml, apart from the content member's
    // automatic styles.
    std::string StylesAutomatic;
    // Placed inside the "office:automatic-styles" of content.xml, before the body.
    std::string ContentAutomatic;
    // Written only into styles.xml, inside "office:font-face-decls"; content.xml gets no font face
    // declarations.
    std::string FontFaces;
    // Placed inside "office:text", so it holds "text:p" elements directly.
    std::string Body;
    // Written to settings.xml as the "TabsRelativeToIndent" boolean config item, as "true" or
    // "false".
    bool TabsRelativeToIndent { true };
};

// Prefixes the XML declaration and wraps inner in "office:" + root with the namespaces; for
// example, root "document-styles" gives an office:document-styles element around inner.
std::string Member(const std::string& root, const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:" + root + " " + Namespaces + ">" +
           inner + "</office:" + root + ">";
}

// The package always has all four members, even when a field is empty; empty fields leave empty
// container elements.
std::string PackageBytes(const TStyledPackage& p)
{
    // Font faces come before "office:styles", which is where ODF puts office:font-face-decls in
    // styles.xml.
    const std::string fontFaces =
        "<office:font-face-decls>" + p.FontFaces + "</office:font-face-decls>";
    const std::string content =
        Member("document-content", "<office:automatic-styles>" + p.ContentAutomatic +
                                       "</office:automatic-styles><office:body><office:text>" +
                                       p.Body + "</office:text></office:body>");
    const std::string styles =
        Member("document-styles", fontFaces + "<office:styles>" + p.CommonStyles +
                                      "</office:styles><office:automatic-styles>" +
                                      p.StylesAutomatic + "</office:automatic-styles>");
    // The settings item holds the flag's text, so false tests the non-relative case of tab
    // positions.
    const std::string settings = Member(
        "document-settings",
        "<office:settings><config:config-item-set config:name=\"ooo:configuration-settings\">"
        "<config:config-item config:name=\"TabsRelativeToIndent\" config:type=\"boolean\">" +
            std::string(p.TabsRelativeToIndent ? "true" : "false") +
            "</config:config-item></config:config-item-set></office:settings>");
    // The mimetype member is listed first, as ODF packages require.
    const std::vector<uint8_t> zip =
        MakeZip({ { "mimetype", "application/vnd.oasis.opendocument.text", false },
                  { "content.xml", content },
                  { "styles.xml", styles },
                  { "settings.xml", settings } });
    // Copies the zip bytes into a std::string, the form OpenFromMemory takes.
    return { zip.begin(), zip.end() };
}

// extraAttributes is inserted raw after the family attribute, such as a parent or display name;
// empty properties still give an open and a close tag.
std::string ParagraphStyle(const std::string& name, const std::string& properties,
                           const std::string& extraAttributes = {})
{
    return "<style:style style:name=\"" + name + "\" style:family=\"paragraph\" " +
           extraAttributes + ">" + properties + "</style:style>";
}

std::string TextProperties(const std::string& attributes)
{
    return "<style:text-properties " + attributes + "/>";
}

// children is placed inside the element, which is how tab-stops elements reach a paragraph style.
std::string ParProperties(const std::string& attributes, const std::string& children = {})
{
    return "<style:paragraph-properties " + attributes + ">" + children +
           "</style:paragraph-properties>";
}

// The default text "x" gives each paragraph one character, which CharsOf reads at its default
// offset.
std::string Paragraph(const std::string& style, const std::string& text = "x")
{
    return "<text:p text:style-name=\"" + style + "\">" + text + "</text:p>";
}

class OdtStyles : public ::testing::Test
{
protected:
    // A failing ASSERT_TRUE here returns only from Open; the calling test body carries on.
    void Open(const TStyledPackage& package)
    {
        ASSERT_TRUE(OpenFromMemory(m_doc, PackageBytes(package), fmtOpenDocument));
    }

    // Starts from DefaultCharFormat so that any field GetCharFormatInPar does not write still
    // holds the program default rather than an uninitialised value.
    TCharFormat CharsOf(int32_t paragraph, int32_t offset = 0)
    {
        TCharFormat format = DefaultCharFormat();
        m_doc.GetCharFormatInPar(paragraph, offset, format);
        return format;
    }

    // Returns a reference to the format stored in the paragraph rather than a copy.
    const TParFormat& ParsOf(int32_t paragraph) { return m_doc.Par(paragraph)->Format; }

    // Matches on Name, which for ODF styles holds the display name ("Heading 1", not
    // "Heading_20_1"). The first match wins. On a miss it records a non-fatal failure and returns
    // style 0 so the caller can go on, which requires the document to have at least one style.
    const TStyle& StyleNamed(const std::string& name)
    {
        for (int32_t i = 0; i < m_doc.Styles->Count(); ++i) {
            if ((*m_doc.Styles)[i].Name == name)
                return (*m_doc.Styles)[i];
        }
        ADD_FAILURE() << "no style " << name;
        return (*m_doc.Styles)[0];
    }

    // When the tab manager yields no table for the index, the list stays empty. Each stored stop
    // is a packed uint32 that UnpackTabStop expands.
    std::vector<TTabStop> TabsOf(int32_t tabTable)
    {
        std::vector<TTabStop> stops;
        if (const TTabTable* table = GetTabManager().Table(tabTable)) {
            for (const uint32_t packed : table->Stops())
                stops.push_back(UnpackTabStop(packed));
        }
        return stops;
    }

    IsolatedUserFolders m_folders;
    TDoc m_doc;
};

// A root style whose values every case's automatic style may leave as they are.
const std::string BaseStyle = ParagraphStyle(
    "Base",
    TextProperties("fo:font-size=\"12pt\" fo:font-weight=\"bold\" style:text-scale=\"90%\" "
                   "style:text-underline-style=\"dotted\" style:text-position=\"sub 58%\"") +
        ParProperties("fo:line-height=\"100%\""));

// A paragraph for each property element, each in an automatic style based on BaseStyle.
TStyledPackage ParagraphPerProperties(const std::vector<std::string>& properties)
{
    // Only BaseStyle is a common style; the per-case styles are automatic ones in content.xml.
    TStyledPackage package;
    package.CommonStyles = BaseStyle;
    for (size_t i = 0; i < properties.size(); ++i) {
        // Names run P0, P1, …, so paragraph i uses style Pi, and the index of a case equals the
        // index of its paragraph.
        const std::string name = "P" + std::to_string(i);
        package.ContentAutomatic +=
            ParagraphStyle(name, properties[i], "style:parent-style-name=\"Base\"");
        package.Body += Paragraph(name);
    }
    return package;
}

// --- Character properties ---------------------------------------------------------------

TEST_F(OdtStyles, TextPropertiesSetCharacterFields)
{
    // One attribute string, the character field it should change, and the value expected in that
    // field.
    struct TCase
    {
        const char* Attributes;
        TCharAttr Field;
        int32_t Expected;
    };
    // Sizes are in half points: 11pt gives 22 and 10.5pt gives 21, while BaseStyle's 12pt gives
    // the 24 that the unchanged cases keep. BaseStyle's bold is 1, so only weights below 600 clear
    // it. BaseStyle's 90% scale stays when a scale is out of range. Red "#ff0000" is stored with
    // red in the low byte, 0x0000FF. 0.1 cm is about 56.7 twips, rounded to 57. The zigzag case
    // keeps the 4 that BaseStyle's dotted underline gives. With both caps attributes, in either
    // order, the checked field is 0.
    const TCase cases[] = {
        { "fo:font-size=\"11pt\"", TCharAttr::Size, 22 },
        { "fo:font-size=\"10.5pt\"", TCharAttr::Size, 21 },
        { "fo:font-size=\"1in\"", TCharAttr::Size, 24 },    // other units change nothing
        { "fo:font-size=\"5000pt\"", TCharAttr::Size, 24 }, // beyond the largest size
        { "fo:font-size=\"0%\"", TCharAttr::Size, 24 },     // no size at all
        { "fo:font-weight=\"normal\"", TCharAttr::Bold, 0 },
        { "fo:font-weight=\"700\"", TCharAttr::Bold, 1 },
        { "fo:font-weight=\"600\"", TCharAttr::Bold, 1 },
        { "fo:font-weight=\"400\"", TCharAttr::Bold, 0 },
        { "fo:font-weight=\"500\"", TCharAttr::Bold, 0 },
        { "fo:font-weight=\"lighter\"", TCharAttr::Bold, 0 },
        { "fo:font-style=\"italic\"", TCharAttr::Italic, 1 },
        { "fo:font-variant=\"small-caps\" fo:text-transform=\"uppercase\"", TCharAttr::SmallCaps,
          0 },
        { "fo:text-transform=\"uppercase\" fo:font-variant=\"small-caps\"", TCharAttr::AllCaps, 0 },
        { "fo:text-shadow=\"1pt 1pt\" style:text-outline=\"true\"", TCharAttr::Shadow, 0 },
        { "style:font-relief=\"engraved\"", TCharAttr::Engrave, 1 },
        { "style:text-line-through-style=\"solid\"", TCharAttr::Strike, 1 },
        { "style:text-line-through-style=\"solid\" style:text-line-through-type=\"double\"",
          TCharAttr::DoubleStrike, 1 },
        { "style:text-position=\"super 58%\"", TCharAttr::VertPosition, 1 },
        { "style:text-position=\"-33% 58%\"", TCharAttr::VertPosition, 0 },
        { "style:text-scale=\"150%\"", TCharAttr::HorzScale, 150 },
        { "style:text-scale=\"700%\"", TCharAttr::HorzScale, 90 }, // beyond the widest
        { "style:text-scale=\"0%\"", TCharAttr::HorzScale, 90 },
        { "fo:letter-spacing=\"0.1cm\"", TCharAttr::CharSpacing, 57 },
        { "style:letter-kerning=\"true\"", TCharAttr::KerningThreshold, 20 },
        { "fo:color=\"#ff0000\"", TCharAttr::Color, 0x0000FF },
        { "fo:color=\"#ff0000\" style:use-window-font-color=\"true\"", TCharAttr::Color,
          ColorAuto },
        { "fo:background-color=\"transparent\"", TCharAttr::Highlight, ColorAuto },
        { "fo:language=\"zxx\"", TCharAttr::Language, 1024 },
        { "fo:language=\"de\" fo:country=\"DE\"", TCharAttr::Language, 0x0407 },
        { "style:text-underline-style=\"none\"", TCharAttr::Underline, 0 },
        { "style:text-underline-style=\"solid\"", TCharAttr::Underline, 1 },
        { "style:text-underline-style=\"solid\" style:text-underline-width=\"bold\"",
          TCharAttr::Underline, 6 },
        { "style:text-underline-style=\"solid\" style:text-underline-width=\"bold\" "
          "style:text-underline-type=\"double\"",
          TCharAttr::Underline, 3 },
        { "style:text-underline-style=\"solid\" style:text-underline-width=\"bold\" "
          "style:text-line-through-mode=\"skip-white-space\"",
          TCharAttr::Underline, 2 },
        { "style:text-underline-style=\"wave\" style:text-underline-type=\"double\"",
          TCharAttr::Underline, 43 },
        { "style:text-underline-style=\"long-dash\" style:text-underline-width=\"bold\"",
          TCharAttr::Underline, 55 },
        { "style:text-underline-style=\"zigzag\"", TCharAttr::Underline, 4 }, // unchanged
        { "style:text-underline-color=\"font-color\"", TCharAttr::UnderlineColor, ColorAuto },
    };
    // Every case is built into one package and opened once, rather than one open per case.
    std::vector<std::string> properties;
    for (const TCase& c : cases)
        properties.push_back(TextProperties(c.Attributes));
    Open(ParagraphPerProperties(properties));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Streaming the attributes names the failing case in the test output.
        EXPECT_EQ(CharsOf(static_cast<int32_t>(i))[cases[i].Field], cases[i].Expected)
            << cases[i].Attributes;
    }
}

TEST_F(OdtStyles, ALanguageWithoutCountryChangesNothing)
{
    // The child's language "de" has no country, so the expected value is the French LCID that
    // BaseStyle's "fr" and "FR" give.
    TStyledPackage package;
    package.CommonStyles =
        ParagraphStyle("Base", TextProperties("fo:language=\"fr\" fo:country=\"FR\""));
    package.ContentAutomatic = ParagraphStyle("P1", TextProperties("fo:language=\"de\""),
                                              "style:parent-style-name=\"Base\"");
    package.Body = Paragraph("P1");
    Open(package);
    EXPECT_EQ(CharsOf(0)[TCharAttr::Language], 0x040C);
}

TEST_F(OdtStyles, FontNamesGoThroughTheirFaceDeclarations)
{
    // Mono1's family list starts with a quoted name; Bare declares an empty family; "Serif Odt
    // Test" has no declaration at all.
    TStyledPackage package;
    package.FontFaces =
        "<style:font-face style:name=\"Mono1\" svg:font-family=\"'Courier Odt Test', monospace\"/>"
        "<style:font-face style:name=\"Bare\" svg:font-family=\"''\"/>";
    package.CommonStyles =
        ParagraphStyle("Quoted", TextProperties("style:font-name=\"Mono1\"")) +
        ParagraphStyle("Undeclared", TextProperties("style:font-name=\"Serif Odt Test\"")) +
        ParagraphStyle("EmptyFamily", TextProperties("style:font-name=\"Bare\""));
    package.Body = Paragraph("Quoted") + Paragraph("Undeclared") + Paragraph("EmptyFamily");
    Open(package);
    const TFontManager& fonts = GetFontManager();
    // Only the first family of the list is used, without its quotes.
    EXPECT_EQ(CharsOf(0)[TCharAttr::Font], fonts.IndexOfFont("Courier Odt Test"));
    // A font name with no face declaration is used as the family itself.
    EXPECT_EQ(CharsOf(1)[TCharAttr::Font], fonts.IndexOfFont("Serif Odt Test"));
    // An empty family falls back to the face's own name.
    EXPECT_EQ(CharsOf(2)[TCharAttr::Font], fonts.IndexOfFont("Bare"));
    // The equality checks alone would pass if both sides were -1, so this confirms the font was
    // actually registered.
    EXPECT_GE(CharsOf(0)[TCharAttr::Font], 0);
}

// --- Paragraph properties ---------------------------------------------------------------

TEST_F(OdtStyles, ParagraphPropertiesSetParagraphFields)
{
    // Values are in twips unless noted; line spacing is in units where 240 is single spacing.
    struct TCase
    {
        const char* Attributes;
        TParAttr Field;
        int32_t Expected;
    };
    // 150% gives 360, which is 1.5 times 240, with the multiple flag set. An exact 0.5 cm (about
    // 283 twips) is stored negative, while "at least" stays positive. "line-spacing" 0.1 cm gives
    // 297, which is BaseStyle's 240 plus the 57 twips of 0.1 cm. Points are 20 twips each, so 6pt
    // gives 120. Alignment runs 0 for start, 1 for center, 2 for end and 3 for justify. A column
    // break is not a page break.
    const TCase cases[] = {
        { "fo:line-height=\"150%\"", TParAttr::LineSpacing, 360 },
        { "fo:line-height=\"150%\"", TParAttr::LineSpacingMultiple, 1 },
        { "fo:line-height=\"0.5cm\"", TParAttr::LineSpacing, -283 },
        { "fo:line-height=\"0.5cm\"", TParAttr::LineSpacingMultiple, 0 },
        { "style:line-spacing=\"0.1cm\"", TParAttr::LineSpacing, 297 },
        { "style:line-height-at-least=\"0.5cm\"", TParAttr::LineSpacing, 283 },
        { "fo:margin-left=\"1in\"", TParAttr::LeftIndent, 1440 },
        { "fo:text-indent=\"-0.5in\"", TParAttr::FirstIndent, -720 },
        { "fo:margin-top=\"6pt\"", TParAttr::SpaceBefore, 120 },
        { "fo:text-align=\"end\"", TParAttr::Alignment, 2 },
        { "fo:text-align=\"justify\"", TParAttr::Alignment, 3 },
        { "fo:text-align=\"start\"", TParAttr::Alignment, 0 },
        { "fo:break-before=\"page\"", TParAttr::PageBreakBefore, 1 },
        { "fo:break-before=\"column\"", TParAttr::PageBreakBefore, 0 },
        { "fo:keep-with-next=\"always\"", TParAttr::KeepWithNext, 1 },
        { "fo:orphans=\"2\" fo:widows=\"0\"", TParAttr::WidowControl, 0 },
        { "fo:hyphenate=\"true\"", TParAttr::NoHyphenate, 0 },
        // The attribute decides the field, whatever the element.
        { "fo:text-align=\"center\" fo:font-size=\"9pt\"", TParAttr::Alignment, 1 },
    };
    std::vector<std::string> properties;
    for (const TCase& c : cases)
        properties.push_back(ParProperties(c.Attributes));
    // Paragraph-properties elements go through the same builder, so each case again has its own
    // paragraph.
    Open(ParagraphPerProperties(properties));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ParsOf(static_cast<int32_t>(i))[cases[i].Field], cases[i].Expected)
            << cases[i].Attributes;
    }
    // The last case put fo:font-size inside paragraph-properties; 9pt still reaches the characters
    // as 18 half points.
    EXPECT_EQ(CharsOf(static_cast<int32_t>(std::size(cases)) - 1)[TCharAttr::Size], 18);
}

TEST_F(OdtStyles, TheTabStopDistanceIsTheDefaultTabStopWithinBounds)
{
    // 1.5 cm is about 850 twips. 100 inches (144000 twips) is clamped to 31680, and 0 cm is raised
    // to 15.
    const std::pair<const char*, int32_t> cases[] = {
        { "1.5cm", 850 },
        { "100in", 31680 },
        { "0cm", 15 },
    };
    for (const auto& [distance, expected] : cases) {
        // A fresh document per case, since the default tab stop belongs to the document and m_doc
        // could hold only one value.
        TDoc doc;
        TStyledPackage package;
        package.CommonStyles =
            "<style:default-style style:family=\"paragraph\">" +
            ParProperties(std::string("style:tab-stop-distance=\"") + distance + "\"") +
            "</style:default-style>";
        package.Body = "<text:p>x</text:p>";
        ASSERT_TRUE(OpenFromMemory(doc, PackageBytes(package), fmtOpenDocument));
        EXPECT_EQ(doc.DefaultTabStop, expected) << distance;
    }
}

// --- Tab stops ----------------------------------------------------------------------------

const std::string TwoStops =
    "<style:tab-stops>"
    "<style:tab-stop style:position=\"2cm\" style:type=\"right\" style:leader-text=\".\"/>"
    "<style:tab-stop style:position=\"0cm\"/>"
    "</style:tab-stops>";

// The 0 cm stop is dropped, and the 2 cm stop becomes 1134 twips (1133.9 rounded), right aligned
// with dot leaders.
TEST_F(OdtStyles, TabStopsAtOrLeftOfZeroAreSkipped)
{
    TStyledPackage package;
    package.CommonStyles = ParagraphStyle("Tabbed", ParProperties("", TwoStops)) +
                           ParagraphStyle("NoTabs", ParProperties("", "<style:tab-stops/>"));
    package.Body = Paragraph("Tabbed") + Paragraph("NoTabs");
    Open(package);
    const std::vector<TTabStop> stops = TabsOf(ParsOf(0)[TParAttr::TabTable]);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].Position, 1134);
    EXPECT_EQ(stops[0].Alignment, taRight);
    EXPECT_EQ(stops[0].Leader, tlDots);
    // An empty tab-stops element gives no table at all, shown as -1.
    EXPECT_EQ(ParsOf(1)[TParAttr::TabTable], -1);
}

TEST_F(OdtStyles, TabStopsCountFromTheIndentWhenTheDocumentSaysSo)
{
    // Whether the settings make tabs relative, the left indent applied, and the expected position
    // of the 2 cm stop.
    struct TCase
    {
        bool Relative;
        const char* LeftIndent;
        int32_t Expected;
    };
    // Relative with a 0.5 in indent adds 720 twips to 1134, giving 1854. Non-relative, or a zero
    // indent, leaves 1134.
    const TCase cases[] = {
        { true, "0.5in", 1854 },
        { false, "0.5in", 1134 },
        { true, "0in", 1134 },
    };
    for (const TCase& c : cases) {
        TDoc doc;
        TStyledPackage package;
        package.TabsRelativeToIndent = c.Relative;
        package.CommonStyles = ParagraphStyle(
            "Tabbed",
            ParProperties(std::string("fo:margin-left=\"") + c.LeftIndent + "\"", TwoStops));
        package.ContentAutomatic = ParagraphStyle(
            "P1", ParProperties(std::string("fo:margin-left=\"") + c.LeftIndent + "\"", TwoStops));
        package.Body = Paragraph("Tabbed") + Paragraph("P1");
        // The same stops sit in a common style (paragraph 0) and an automatic style (paragraph 1),
        // and both must shift alike.
        ASSERT_TRUE(OpenFromMemory(doc, PackageBytes(package), fmtOpenDocument));
        for (int32_t i = 0; i < 2; ++i) {
            const std::vector<TTabStop> stops = TabsOf(doc.Par(i)->Format[TParAttr::TabTable]);
            ASSERT_EQ(stops.size(), 1u);
            EXPECT_EQ(stops[0].Position, c.Expected)
                << "relative " << c.Relative << ", indent " << c.LeftIndent << ", paragraph " << i;
        }
    }
}

// --- Styles -------------------------------------------------------------------------------

TEST_F(OdtStyles, CommonParagraphStylesBecomeTheDocumentsStyles)
{
    // The text-family, graphic-family and nameless paragraph styles are all dropped, leaving
    // Standard, Heading, Heading_20_1 and Odd at indices 0 to 3.
    TStyledPackage package;
    package.CommonStyles =
        "<style:style style:name=\"Text\" style:family=\"text\"/>" +
        ParagraphStyle("Standard", "") +
        ParagraphStyle("Heading", TextProperties("fo:font-size=\"14pt\" fo:font-weight=\"bold\""),
                       "style:parent-style-name=\"Standard\" style:next-style-name=\"Missing\"") +
        ParagraphStyle("Heading_20_1", TextProperties("fo:font-size=\"115%\""),
                       "style:display-name=\"Heading 1\" style:parent-style-name=\"Heading\" "
                       "style:next-style-name=\"Standard\" style:default-outline-level=\"1\"") +
        ParagraphStyle("Odd", "", "style:default-outline-level=\"\"") +
        "<style:style style:family=\"paragraph\"/>" +
        "<style:style style:name=\"Frame\" style:family=\"graphic\"/>";
    package.Body = Paragraph("Heading_20_1");
    Open(package);

    // The four named paragraph styles, in their order, and the Normal the open routine
    // adds after them.
    ASSERT_EQ(m_doc.Styles->Count(), 5);
    EXPECT_EQ((*m_doc.Styles)[0].Name, "Standard");
    EXPECT_EQ((*m_doc.Styles)[3].Name, "Odd");
    const TStyle& heading = StyleNamed("Heading");
    const TStyle& heading1 = StyleNamed("Heading 1");
    // The display name becomes Name, and the name as written in the file is kept in ImportName.
    EXPECT_EQ(heading1.ImportName, "Heading_20_1");
    // BasedOn is an index into the style list: 1 is Heading.
    EXPECT_EQ(heading1.BasedOn, 1);
    EXPECT_EQ(heading1.NextStyle, 0);
    EXPECT_EQ(heading.NextStyle, 0); // a next style that does not exist
    // The file's outline level 1 is stored counting from zero; an empty level gives the 9 that Odd
    // shows.
    EXPECT_EQ(heading1.ParDiffs[TParAttr::OutlineLevel], 0);
    EXPECT_EQ(StyleNamed("Odd").ParDiffs[TParAttr::OutlineLevel], 9);
    // A style's resolved paragraph format records its own index, 2.
    EXPECT_EQ(heading1.ResolvedParFormat[TParAttr::Style], 2);
    // 115 % of 14 pt is 32.2 half points; the percentage becomes the size itself.
    EXPECT_EQ(heading1.ResolvedCharFormat[TCharAttr::Size], 32);
    // CharDiffs holds the resolved 32 too, so no raw percentage is left in the style.
    EXPECT_EQ(heading1.CharDiffs[TCharAttr::Size], 32);
    EXPECT_EQ(heading1.ResolvedCharFormat[TCharAttr::Bold], 1);
    EXPECT_EQ(CharsOf(0)[TCharAttr::Size], 32);
    EXPECT_EQ(CharsOf(0)[TCharAttr::Bold], 1);
    EXPECT_EQ(ParsOf(0)[TParAttr::Style], 2);
}

// Grand is 10pt, or 20 half points.
TEST_F(OdtStyles, PercentagesOfPercentagesResolveAgainstTheFirstSize)
{
    TStyledPackage package;
    package.CommonStyles = ParagraphStyle("Grand", TextProperties("fo:font-size=\"10pt\"")) +
                           ParagraphStyle("Parent", TextProperties("fo:font-size=\"80%\""),
                                          "style:parent-style-name=\"Grand\"") +
                           ParagraphStyle("Child", TextProperties("fo:font-size=\"120%\""),
                                          "style:parent-style-name=\"Parent\"") +
                           ParagraphStyle("Orphan", TextProperties("fo:font-size=\"50%\""));
    package.ContentAutomatic = ParagraphStyle("P1", TextProperties("fo:font-size=\"200%\""),
                                              "style:parent-style-name=\"Child\"");
    package.Body = Paragraph("Child") + Paragraph("Orphan") + Paragraph("P1");
    Open(package);
    // 120% of Parent's 16 is 19.2, kept as 19.
    EXPECT_EQ(StyleNamed("Child").ResolvedCharFormat[TCharAttr::Size], 19);
    // 80% of Grand's 20 is 16.
    EXPECT_EQ(StyleNamed("Parent").ResolvedCharFormat[TCharAttr::Size], 16);
    EXPECT_EQ(CharsOf(0)[TCharAttr::Size], 19);
    // A root style's percentage is of the default size (12 pt unless the file says).
    EXPECT_EQ(CharsOf(1)[TCharAttr::Size], 12);
    // 200% of Child's 19 gives 38 for the automatic style.
    EXPECT_EQ(CharsOf(2)[TCharAttr::Size], 38);
    // Every style's size difference must be a positive size, not a percentage or a negative
    // marker.
    for (int32_t i = 0; i < m_doc.Styles->Count(); ++i)
        EXPECT_GT((*m_doc.Styles)[i].CharDiffs[TCharAttr::Size], 0) << (*m_doc.Styles)[i].Name;
}

TEST_F(OdtStyles, TheDefaultStyleGivesWhatNoStyleSets)
{
    // The table-family default sets 30pt, which would be 60, and must not reach paragraphs.
    TStyledPackage package;
    package.CommonStyles = "<style:default-style style:family=\"paragraph\">" +
                           ParProperties("fo:margin-bottom=\"0.25cm\"") +
                           TextProperties("fo:font-size=\"11pt\" fo:font-style=\"italic\"") +
                           "</style:default-style>"
                           "<style:default-style style:family=\"table\">" +
                           TextProperties("fo:font-size=\"30pt\"") + "</style:default-style>" +
                           ParagraphStyle("Standard", "") +
                           ParagraphStyle("Big", TextProperties("fo:font-size=\"20pt\""),
                                          "style:parent-style-name=\"Standard\"");
    package.Body = Paragraph("Standard") + Paragraph("Big");
    Open(package);
    // 11pt from the paragraph default style gives 22 half points.
    EXPECT_EQ(CharsOf(0)[TCharAttr::Size], 22);
    EXPECT_EQ(CharsOf(0)[TCharAttr::Italic], 1);
    // 0.25 cm is about 141.7 twips, kept as 142.
    EXPECT_EQ(ParsOf(0)[TParAttr::SpaceAfter], 142);
    // Big's own 20pt, as 40, overrides the default's size.
    EXPECT_EQ(CharsOf(1)[TCharAttr::Size], 40);
    // A root style carries the file's defaults, so that applying it later gives them.
    TCharFormat applied;
    // applied starts as a default-constructed format and receives the style's resolved character
    // format.
    ResolveStyleFormat(StyleNamed("Standard"), &applied, nullptr, 0);
    EXPECT_EQ(applied[TCharAttr::Size], 22);
    EXPECT_EQ(applied[TCharAttr::Italic], 1);
}

TEST_F(OdtStyles, APercentageInTheDefaultStyleIsOfTheProgramsSize)
{
    TStyledPackage package;
    package.CommonStyles = "<style:default-style style:family=\"paragraph\">" +
                           TextProperties("fo:font-size=\"150%\"") + "</style:default-style>" +
                           ParagraphStyle("Standard", "");
    package.Body = Paragraph("Standard");
    Open(package);
    // Integer arithmetic: three halves of the program's default size, rounded down.
    EXPECT_EQ(CharsOf(0)[TCharAttr::Size], DefaultCharFormat()[TCharAttr::Size] * 3 / 2);
}

TEST_F(OdtStyles, WithoutCommonParagraphStylesTheDocumentHasNormal)
{
    // The only common style is of the text family, so the file gives no paragraph style to keep.
    TStyledPackage package;
    package.CommonStyles = "<style:style style:name=\"Emphasis\" style:family=\"text\"/>";
    package.ContentAutomatic = ParagraphStyle("P1", TextProperties("fo:font-size=\"16pt\""));
    package.Body = Paragraph("P1") + "<text:p>y</text:p>";
    Open(package);
    ASSERT_EQ(m_doc.Styles->Count(), 1);
    // The single style is the added Normal, with built-in type 0.
    EXPECT_EQ((*m_doc.Styles)[0].BuiltInType, 0);
    // The automatic style's 16pt still applies without any common style behind it.
    EXPECT_EQ(CharsOf(0)[TCharAttr::Size], 32);
    // A paragraph without a style name takes the program's default size.
    EXPECT_EQ(CharsOf(1)[TCharAttr::Size], DefaultCharFormat()[TCharAttr::Size]);
}

TEST_F(OdtStyles, AutomaticStylesOfBothMembersAreKeptApart)
{
    TStyledPackage package;
    package.CommonStyles = ParagraphStyle("Standard", TextProperties("fo:font-size=\"10pt\""));
    package.ContentAutomatic = ParagraphStyle("P1", TextProperties("fo:font-weight=\"bold\""),
                                              "style:parent-style-name=\"Standard\"");
    package.StylesAutomatic = ParagraphStyle("P1", TextProperties("fo:font-style=\"italic\""));
    // The styles member's P1 answers only to its prefixed name.
    package.Body = Paragraph("P1") + Paragraph("_qvx_P1");
    // Paragraph 0 uses the content member's P1, and paragraph 1 uses the styles member's P1.
    Open(package);
    EXPECT_EQ(CharsOf(0)[TCharAttr::Bold], 1);
    EXPECT_EQ(CharsOf(0)[TCharAttr::Italic], 0);
    // Standard's 10pt reaches P1 through its parent, giving 20 half points.
    EXPECT_EQ(CharsOf(0)[TCharAttr::Size], 20);
    EXPECT_EQ(CharsOf(1)[TCharAttr::Italic], 1);
    EXPECT_EQ(CharsOf(1)[TCharAttr::Bold], 0);
    // Automatic styles are no document styles.
    for (int32_t i = 0; i < m_doc.Styles->Count(); ++i)
        EXPECT_EQ((*m_doc.Styles)[i].Name.find("P1"), std::string::npos);
}

TEST_F(OdtStyles, LoopingParentsEndAndTheStylesStillResolve)
{
    TStyledPackage package;
    package.CommonStyles = ParagraphStyle("A", TextProperties("fo:font-size=\"120%\""),
                                          "style:parent-style-name=\"B\"") +
                           ParagraphStyle("B", TextProperties("fo:font-size=\"80%\""),
                                          "style:parent-style-name=\"A\"") +
                           ParagraphStyle("Self", TextProperties("fo:font-weight=\"bold\""),
                                          "style:parent-style-name=\"Self\"");
    package.Body = Paragraph("A") + Paragraph("B") + Paragraph("Self");
    // A loop of parents must end, with the sizes resolved within the bounds checked below.
    Open(package);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t size = CharsOf(i)[TCharAttr::Size];
        EXPECT_GE(size, 2) << i;
        EXPECT_LE(size, 2000) << i;
    }
    // A style naming itself as parent ends up with no parent, -1.
    EXPECT_EQ(StyleNamed("Self").BasedOn, -1);
    EXPECT_EQ(CharsOf(2)[TCharAttr::Bold], 1);
}

// --- Spans ----------------------------------------------------------------------------------

TEST_F(OdtStyles, SpansTakeTheirTextStylesWithPercentagesOfTheTextAround)
{
    // The paragraph text is "abcd": a plain, b in T1, c in Small nested in T1, d plain again.
    TStyledPackage package;
    package.CommonStyles = ParagraphStyle("Standard", TextProperties("fo:font-size=\"12pt\"")) +
                           "<style:style style:name=\"Small\" style:family=\"text\">" +
                           TextProperties("fo:font-size=\"50%\" fo:font-style=\"italic\"") +
                           "</style:style>";
    package.ContentAutomatic = "<style:style style:name=\"T1\" style:family=\"text\">" +
                               TextProperties("fo:font-size=\"80%\" fo:font-weight=\"bold\"") +
                               "</style:style>";
    package.Body = Paragraph("Standard", "a<text:span text:style-name=\"T1\">b<text:span "
                                         "text:style-name=\"Small\">c</text:span></text:span>d");
    Open(package);
    // Offsets 1 to 4 read the characters a, b, c and d in turn.
    EXPECT_EQ(CharsOf(0, 1)[TCharAttr::Size], 24);
    const TCharFormat b = CharsOf(0, 2);
    // 9.6pt is 19.2 half points, kept as 19.
    EXPECT_EQ(b[TCharAttr::Size], 19); // 80 % of 12 pt is 9.6 pt
    EXPECT_EQ(b[TCharAttr::Bold], 1);
    const TCharFormat c = CharsOf(0, 3);
    EXPECT_EQ(c[TCharAttr::Size], 10); // half of the span's 19
    EXPECT_EQ(c[TCharAttr::Italic], 1);
    // The nested span keeps the outer span's bold and adds its own italic.
    EXPECT_EQ(c[TCharAttr::Bold], 1);
    EXPECT_EQ(CharsOf(0, 4)[TCharAttr::Size], 24);
    // After both spans close, d returns to the paragraph's 24 and is no longer bold.
    EXPECT_EQ(CharsOf(0, 4)[TCharAttr::Bold], 0);
}

TEST_F(OdtStyles, ATextStyleTakenAsItIsHasASizeOfTheDefaultSize)
{
    // The note reference format is the reference style's own format: its percentage must
    // not reach it as a negative size.
    TStyledPackage package;
    package.CommonStyles =
        "<style:default-style style:family=\"paragraph\">" +
        TextProperties("fo:font-size=\"10pt\"") + "</style:default-style>" +
        ParagraphStyle("Standard", "") +
        "<style:style style:name=\"Footnote_20_anchor\" style:display-name=\"footnote "
        "reference\" style:family=\"text\">" +
        TextProperties("fo:font-size=\"80%\" style:text-position=\"super 58%\"") + "</style:style>";
    package.Body = Paragraph("Standard");
    Open(package);
    // The paragraph default is 10pt, so 80% of 20 half points gives 16.
    EXPECT_EQ(m_doc.FootnoteRefFormat[TCharAttr::Size], 16);
    // The reference style's superscript position is kept as well.
    EXPECT_EQ(m_doc.FootnoteRefFormat[TCharAttr::VertPosition], 1);
}

// --- A file of the office suite ---------------------------------------------------------

TEST_F(OdtStyles, AnOfficeSuiteFileKeepsItsStylesAndTheirFormats)
{
    // The fixture is read through TestDataCopy; an unreadable file gives empty bytes, and the open
    // then fails the assertion.
    std::ifstream file(TestDataCopy("io/odt/libreoffice-styles.odt"), std::ios::binary);
    const std::string bytes { std::istreambuf_iterator<char>(file), {} };
    ASSERT_TRUE(OpenFromMemory(m_doc, bytes, fmtOpenDocument));
    const TStyle& heading = StyleNamed("Heading 1");
    // BasedOn is an index, turned back into a style by Find.
    EXPECT_EQ(m_doc.Styles->Find(heading.BasedOn)->Name, "Standard");
    EXPECT_EQ(StyleNamed("Tabbed").BasedOn, m_doc.Styles->IndexOf(StyleNamed("Text body")));
    EXPECT_EQ(ParsOf(0)[TParAttr::Style], m_doc.Styles->IndexOf(heading));

    const TCharFormat title = CharsOf(0);
    // Sizes are in half points: 32 is 16pt, 18 is 9pt and 22 is 11pt.
    EXPECT_EQ(title[TCharAttr::Size], 32);
    EXPECT_EQ(title[TCharAttr::Bold], 1);
    EXPECT_EQ(ParsOf(0)[TParAttr::KeepWithNext], 1);
    const TCharFormat aside = CharsOf(1, 16); // in "a smaller aside"
    EXPECT_EQ(aside[TCharAttr::Size], 18);
    EXPECT_EQ(aside[TCharAttr::Italic], 1);
    // Offset 2 lies in the paragraph's ordinary text, before the aside.
    EXPECT_EQ(CharsOf(1, 2)[TCharAttr::Size], 22);
    EXPECT_EQ(ParsOf(2)[TParAttr::Alignment], 1);

    // The right tab with dots; the file's tabs do not count from the indent (it came
    // from a format whose tabs never do).
    const TParFormat& tabbed = ParsOf(3);
    const std::vector<TTabStop> stops = TabsOf(tabbed[TParAttr::TabTable]);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].Alignment, taRight);
    EXPECT_EQ(stops[0].Leader, tlDots);
    // Expected lengths go through OdfLengthToTwips, so the test follows that conversion's
    // rounding.
    EXPECT_EQ(tabbed[TParAttr::LeftIndent], OdfLengthToTwips("0.3937in"));
    // The stop keeps its position from the file, with the indent not added.
    EXPECT_EQ(stops[0].Position, OdfLengthToTwips("2.3626in"));
}

} // namespace
