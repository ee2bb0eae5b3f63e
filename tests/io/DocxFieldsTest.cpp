#include "DocxTestPackage.h"
#include "formats/ReaderLimits.h"
#include "foundation/DateTime.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"
#include "model/Section.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Para(const std::string& inner)
{
    return "<w:p>" + inner + "</w:p>";
}

std::string WordRun(const std::string& inner)
{
    return "<w:r>" + inner + "</w:r>";
}

std::string Text(const std::string& text)
{
    return WordRun("<w:t xml:space=\"preserve\">" + text + "</w:t>");
}

TDocxTestPart SettingsPart(const std::string& inner)
{
    return { "word/settings.xml", "wordprocessingml.settings+xml", "settings", "rIdSettings",
             DocxPartXml("settings", inner) };
}

TDocxTestPart NotesPart(bool endnotes, const std::string& inner)
{
    const std::string kind = endnotes ? "endnotes" : "footnotes";
    return { "word/" + kind + ".xml", "wordprocessingml." + kind + "+xml", kind, "rId" + kind,
             DocxPartXml(kind, inner) };
}

std::string Note(bool endnote, const std::string& id, const std::string& inner,
                 const std::string& type = {})
{
    const std::string name = endnote ? "w:endnote" : "w:footnote";
    return "<" + name + (type.empty() ? "" : " w:type=\"" + type + "\"") + " w:id=\"" + id + "\">" +
           inner + "</" + name + ">";
}

} // namespace

TEST(DocxFieldsTest, NoteSeparatorsWithoutTheirMarkTurnTheLineOff)
{
    const std::string bare = Note(false, "-1", Para(Text("--")), "separator");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(
        doc, MakeDocx(Para(Text("a")), { NotesPart(false, bare),
                                         NotesPart(true, Note(true, "1", Para(Text("e")))) })));
    // Footnotes lose the line; endnotes without any separator note keep theirs.
    EXPECT_EQ(doc.NoteSeparatorFlags, 2);
}

TEST(DocxFieldsTest, SettingsAreReadWithinBounds)
{
    struct TCase
    {
        std::string Settings;
        int32_t TabStop;
        int32_t Zoom;
        uint8_t ZoomMode;
        int32_t HyphenationZone;
    };
    const TCase cases[] = {
        { "", 720, 100, 0, 360 },
        { "<w:defaultTabStop w:val=\"5\"/><w:zoom w:percent=\"5\"/>"
          "<w:hyphenationZone w:val=\"-5\"/>",
          15, MinImportZoom, 0, 0 },
        { "<w:defaultTabStop w:val=\"40000\"/><w:zoom w:val=\"bestFit\" w:percent=\"900\"/>"
          "<w:hyphenationZone w:val=\"99999\"/>",
          MaxImportLength, MaxImportZoom, 1, MaxImportLength },
        { "<w:defaultTabStop w:val=\"x\"/><w:zoom w:val=\"fullPage\" w:percent=\"x\"/>"
          "<w:hyphenationZone w:val=\"x\"/>",
          720, 100, 3, 360 },
        { "<w:defaultTabStop w:val=\"1000\"/><w:zoom w:val=\"textFit\" w:percent=\"150\"/>"
          "<w:hyphenationZone w:val=\"200\"/>",
          1000, 150, 2, 200 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Settings);
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, MakeDocx(Para(Text("a")), { SettingsPart(c.Settings) })));
        EXPECT_EQ(doc.DefaultTabStop, c.TabStop);
        EXPECT_EQ(doc.VertZoom, c.Zoom);
        EXPECT_EQ(doc.ZoomMode, c.ZoomMode);
        EXPECT_EQ(doc.HyphenationZone, c.HyphenationZone);
    }
}

TEST(DocxFieldsTest, SettingsSwitchesAndNoteSettings)
{
    const std::string settings =
        "<w:autoHyphenation/><w:doNotHyphenateCaps w:val=\"1\"/><w:evenAndOddHeaders/>"
        "<w:mirrorMargins w:val=\"true\"/>"
        "<w:footnotePr><w:pos w:val=\"beneathText\"/><w:numFmt w:val=\"lowerRoman\"/>"
        "<w:numStart w:val=\"5\"/><w:numRestart w:val=\"eachPage\"/></w:footnotePr>"
        "<w:endnotePr><w:pos w:val=\"sectEnd\"/><w:numFmt w:val=\"chicago\"/>"
        "<w:numStart w:val=\"999999\"/><w:numRestart w:val=\"eachSect\"/></w:endnotePr>";
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(Para(Text("a")), { SettingsPart(settings) })));
    EXPECT_EQ(doc.AutoHyphenate, 1);
    EXPECT_EQ(doc.HyphenateCaps, 0);
    ASSERT_FALSE(doc.Sections.empty());
    const TSection& section = *doc.Sections.front();
    EXPECT_TRUE(section.PageParams.Flag(TPageParams::pfFacingPages));
    EXPECT_TRUE(section.PageParams.Flag(TPageParams::pfMirrorMargins));
    EXPECT_EQ(section.FootnoteSettings, (TNoteSettings { npBeneathText, 2, 5, 2 }));
    EXPECT_EQ(section.EndnoteSettings,
              (TNoteSettings { npEndOfSection, 9, MaxImportNoteStart, 1 }));

    TDoc off;
    ASSERT_TRUE(OpenDocx(
        off, MakeDocx(Para(Text("a")), { SettingsPart("<w:autoHyphenation w:val=\"off\"/>"
                                                      "<w:evenAndOddHeaders w:val=\"0\"/>") })));
    EXPECT_EQ(off.AutoHyphenate, 0);
    EXPECT_EQ(off.HyphenateCaps, 1);
    EXPECT_FALSE(off.Sections.front()->PageParams.Flag(TPageParams::pfFacingPages));
}

TEST(DocxFieldsTest, DocumentPropertiesAndTheProgramsOwnValues)
{
    const std::string core =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\">"
        "<dc:title>T\xC3\xADtulo</dc:title><dc:subject>Subject</dc:subject>"
        "<dc:creator>Ann</dc:creator><cp:lastModifiedBy>Bob</cp:lastModifiedBy>"
        "<cp:keywords>k1 k2</cp:keywords><dc:description>About</dc:description>"
        "<dcterms:created>2021-03-04T05:06:07Z</dcterms:created>"
        "<dcterms:modified>not a date</dcterms:modified></cp:coreProperties>";
    const std::string app =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Properties "
        "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
        "<Application>x</Application><!-- qvx:wrtTargType=2 --><!-- qvx:wrtTarg=500 -->"
        "<!-- qvx:wrtTargRelTo=40 --><!-- qvx:tblSelType=1 --></Properties>";
    TDoc doc;
    ASSERT_TRUE(OpenDocx(
        doc,
        MakeDocx(Para(Text("a")),
                 { { "docProps/core.xml",
                     "application/vnd.openxmlformats-package.core-properties+xml", "", "", core },
                   { "docProps/app.xml", "extended-properties+xml", "", "", app } })));
    EXPECT_EQ(doc.Title, u"T\u00EDtulo");
    EXPECT_EQ(doc.Subject, u"Subject");
    EXPECT_EQ(doc.Author, u"Ann");
    EXPECT_EQ(doc.LastAuthor, u"Bob");
    EXPECT_EQ(doc.Keywords, u"k1 k2");
    EXPECT_EQ(doc.Comments, u"About");
    TDateTime created = 0;
    ASSERT_TRUE(ParseISODateTime("2021-03-04T05:06:07Z", created));
    EXPECT_EQ(doc.CreationTime, created);
    EXPECT_EQ(doc.WritingTarget.Kind, TWritingTarget::wtWords);
    EXPECT_EQ(doc.WritingTarget.Amount, 500);
    EXPECT_EQ(doc.WritingTarget.StartCount, 40);
    EXPECT_EQ(doc.TableSelectionType, 1);

    // Values that are no numbers: no writing target, no table selection.
    const std::string odd =
        "<?xml version=\"1.0\"?><Properties><!-- qvx:wrtTarg=lots --><!-- qvx:tblSelType=x -->"
        "</Properties>";
    TDoc plain;
    ASSERT_TRUE(OpenDocx(
        plain, MakeDocx(Para(Text("a")),
                        { { "docProps/app.xml", "extended-properties+xml", "", "", odd } })));
    EXPECT_FALSE(plain.WritingTarget.IsSet());
    EXPECT_EQ(plain.TableSelectionType, 255);
}
