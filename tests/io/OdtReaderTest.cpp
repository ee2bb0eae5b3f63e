/*
 * Tests for reading ODT packages into a document. Each test builds a zip package in memory with
 * MakeOdt or PackageOf, from a content.xml body and any extra members, or loads a fixture. It
 * opens the package with OpenOdt into a hidden TDoc and checks the main text paragraphs, paragraph
 * formats, stream tags, fields, picture objects and document properties. MainTexts and
 * ExpectFieldsClosed read only the main text story, the first StoryCounts[siMainText] paragraphs.
 * Table-driven tests open a fresh TDoc for each case and attach the case name to every failure.
 */
#include "DocumentIoSupport.h"
#include "OdtTestPackage.h"
#include "ReadParagraphs.h"
#include "ZipBuilder.h"
#include "foundation/CodePages.h"
#include "foundation/DateTime.h"
#include "foundation/MulDiv.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"
#include "support/IsolatedUserFolders.h"
#include "support/PictureFiles.h"
#include "support/TestData.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The main text's paragraphs as UTF-8, one string each.
std::vector<std::string> MainTexts(TDoc& doc)
{
    std::vector<std::string> texts;
    // Only paragraphs 0 to StoryCounts[siMainText]-1 are read, and each is converted from wide
    // text to UTF-8; doc.ParCount(), used in the fixture test, counts every paragraph.
    for (int32_t i = 0; i < doc.StoryCounts[siMainText]; ++i)
        texts.push_back(WideToUtf8(WideOf(*doc.Par(i))));
    return texts;
}

// Every field's start tag has its end tag in the main text, after it.
void ExpectFieldsClosed(const TDoc& doc)
{
    // Holds the Value of each start tag not yet matched. A vector rather than a set means two
    // starts with the same value each need their own end.
    std::vector<int32_t> open;
    for (int32_t i = 0; i < doc.StoryCounts[siMainText]; ++i) {
        for (const TStreamItem& item : TStreamItems(*doc.Par(i))) {
            if (!item.IsTag())
                continue;
            if (item.Tag.Kind == tkFieldStart)
                open.push_back(item.Tag.Value);
            else if (item.Tag.Kind == tkFieldEnd) {
                // Takes the first open start with the same value, so an end that comes before its
                // start fails here rather than matching later.
                const auto it = std::find(open.begin(), open.end(), item.Tag.Value);
                // An ASSERT inside a void helper returns only from the helper, so the calling test
                // goes on after this failure.
                ASSERT_NE(it, open.end()) << "an end without its start: field " << item.Tag.Value;
                open.erase(it);
            }
        }
    }
    // Values still left after the last paragraph are starts that were never closed.
    EXPECT_TRUE(open.empty()) << open.size() << " field(s) never end";
}

class OdtReader : public ::testing::Test
{
protected:
    // A member of the fixture, so it is constructed before each test body runs and destroyed after
    // it.
    IsolatedUserFolders m_folders;
};

// --- The entry: members, settings and properties -------------------------------------------

std::string SettingsXml(const std::string& zoomType, const std::string& zoomFactor)
{
    // An empty argument leaves that config-item out, which lets cases drop ZoomType or ZoomFactor
    // entirely.
    std::string items;
    if (!zoomType.empty())
        items += "<config:config-item config:name=\"ZoomType\" config:type=\"short\">" + zoomType +
                 "</config:config-item>";
    if (!zoomFactor.empty())
        items += "<config:config-item config:name=\"ZoomFactor\" config:type=\"short\">" +
                 zoomFactor + "</config:config-item>";
    // Both items go into the single entry of the Views map inside ooo:view-settings.
    return OdfPart("document-settings",
                   "<office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
                   "<config:config-item-map-indexed config:name=\"Views\">"
                   "<config:config-item-map-entry>" +
                       items +
                       "</config:config-item-map-entry></config:config-item-map-indexed>"
                       "</config:config-item-set></office:settings>");
}

TEST_F(OdtReader, ViewSettingsGiveTheZoom)
{
    // Types 3, 1 and 2 map to modes 1, 2 and 3, and type 0 maps to mode 0. An unknown type falls
    // back to mode 0, and a missing or non-numeric factor falls back to 100. Factors are clamped
    // into the range 10 to 500, so 9000 gives 500 and 1 gives 10.
    const struct
    {
        const char* Name;
        std::string ZoomType;
        std::string ZoomFactor;
        uint8_t Mode;
        int32_t Percent;
    } cases[] = {
        { "page width at 140 %", "3", "140", 1, 140 },
        { "text width", "1", "100", 2, 100 },
        { "whole pages", "2", "75", 3, 75 },
        { "a percentage", "0", "120", 0, 120 },
        { "an unknown type", "9", "", 0, 100 },
        { "a zoom that is not a number", "", "big", 0, 100 },
        { "a zoom beyond the largest", "0", "9000", 0, 500 },
        { "a zoom below the smallest", "0", "1", 0, 10 },
    };
    // A new document for each case keeps one case's zoom from carrying into the next.
    for (const auto& test : cases) {
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(OpenOdt(
            doc, MakeOdt("<text:p>x</text:p>",
                         { { "settings.xml", SettingsXml(test.ZoomType, test.ZoomFactor) } })))
            << test.Name;
        EXPECT_EQ(doc.ZoomMode, test.Mode) << test.Name;
        EXPECT_EQ(doc.VertZoom, test.Percent) << test.Name;
    }
}

// With no settings.xml at all, the result matches the fallback values of the cases above.
TEST_F(OdtReader, WithoutSettingsTheZoomIsAHundredPercent)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(doc, MakeOdt("<text:p>x</text:p>")));
    EXPECT_EQ(doc.ZoomMode, 0);
    EXPECT_EQ(doc.VertZoom, 100);
}

TEST_F(OdtReader, MetaGivesTheDocumentProperties)
{
    // The two keywords are expected joined with ", ". initial-creator becomes Author and creator
    // becomes LastAuthor. The unparsable dc:date must leave ModificationTime at 0, and generator
    // maps to no property that is checked.
    const std::string meta = OdfPart(
        "document-meta", "<office:meta><dc:title>The title</dc:title><dc:subject>A subject"
                         "</dc:subject><dc:description>Some words</dc:description>"
                         "<meta:keyword>first</meta:keyword><meta:keyword>second</meta:keyword>"
                         "<meta:initial-creator>Ann Author</meta:initial-creator>"
                         "<dc:creator>Bob Later</dc:creator>"
                         "<meta:creation-date>2024-03-05T10:20:30</meta:creation-date>"
                         "<dc:date>not a date</dc:date><meta:generator>Some program"
                         "</meta:generator></office:meta>");
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(doc, MakeOdt("<text:p>x</text:p>", { { "meta.xml", meta } })));
    EXPECT_EQ(doc.Title, u"The title");
    EXPECT_EQ(doc.Subject, u"A subject");
    EXPECT_EQ(doc.Comments, u"Some words");
    EXPECT_EQ(doc.Keywords, u"first, second");
    EXPECT_EQ(doc.Author, u"Ann Author");
    EXPECT_EQ(doc.LastAuthor, u"Bob Later");
    TDateTime created = 0;
    // The expected creation time comes from the same ISO parser rather than a literal, so the test
    // does not depend on how TDateTime encodes a date.
    ASSERT_TRUE(ParseISODateTime("2024-03-05T10:20:30", created));
    EXPECT_EQ(doc.CreationTime, created);
    EXPECT_EQ(doc.ModificationTime, 0);

    // A package without meta.xml leaves the properties empty.
    TDoc bare(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(bare, MakeOdt("<text:p>x</text:p>")));
    EXPECT_TRUE(bare.Title.empty());
    EXPECT_TRUE(bare.Keywords.empty());
    EXPECT_TRUE(bare.Author.empty());
}

TEST_F(OdtReader, PackagesThatCannotBeReadFail)
{
    const std::string content = ContentXml("<text:p>Some text</text:p>");
    std::string deepBody;
    // 300 span openings inside one paragraph form the nesting case.
    for (int i = 0; i < 300; ++i)
        deepBody += "<text:span>";
    TZipMember damaged { "content.xml", content };
    // The packed data is the first 20 bytes of a real deflate stream followed by 40 bytes of 0x7F,
    // while PackedSize is set to the unpacked length of content.xml.
    damaged.Packed = RawDeflate(content).substr(0, 20) + std::string(40, '\x7F');
    damaged.PackedSize = static_cast<uint32_t>(content.size());
    const struct
    {
        const char* Name;
        std::string Package;
    } cases[] = {
        { "no content.xml", PackageOf({ { "styles.xml", OdfPart("document-styles", "") } }) },
        { "bad deflate data in content.xml", MakeOdt("", { damaged }) },
        { "nesting too deep", MakeOdt("<text:p>" + deepBody + "x</text:p>") },
        { "an archive cut short", MakeOdt("<text:p>x</text:p>").substr(0, 60) },
    };
    for (const auto& test : cases) {
        TDoc doc(TDocVisibility::Hidden);
        // Each case must make OpenOdt report failure rather than return a partial document.
        EXPECT_FALSE(OpenOdt(doc, test.Package)) << test.Name;
    }
}

// --- Paragraphs and headings ---------------------------------------------------------------

TEST_F(OdtReader, HeadingsAndParagraphsGetTheirOutlineLevels)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(doc, MakeOdt("<text:p>body</text:p>"
                                     "<text:h>no level</text:h>"
                                     "<text:h text:outline-level=\"2\">second</text:h>"
                                     "<text:h text:outline-level=\"x\">not a number</text:h>"
                                     "<text:h text:outline-level=\"0\">zero</text:h>"
                                     "<text:h text:outline-level=\"12\">twelve</text:h>"
                                     "<text:p text:outline-level=\"3\">outlined body</text:p>")));
    // Body paragraphs are expected at 9. A heading with no level or with level 0 is expected at 0,
    // and level n becomes n-1, so 2 gives 1 and 3 gives 2. A level of "x" or 12 is expected at 9,
    // the same as body text, and outline-level on a text:p applies too.
    const std::vector<int32_t> levels { 9, 0, 1, 9, 0, 9, 2 };
    ASSERT_EQ(doc.StoryCounts[siMainText], static_cast<int32_t>(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(doc.Par(static_cast<int32_t>(i))->Format[TParAttr::OutlineLevel], levels[i]) << i;
    EXPECT_EQ(MainTexts(doc),
              (std::vector<std::string> { "body", "no level", "second", "not a number", "zero",
                                          "twelve", "outlined body" }));
}

TEST_F(OdtReader, TextKeepsItsCharactersAndCollapsesWhiteSpace)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(
        doc, MakeOdt("<text:p>  Leading blanks go,\n   runs   of\tblanks\r\nshrink.</text:p>"
                     "<text:p>A <text:span>span</text:span> and <text:span "
                     "text:style-name=\"Missing\">another</text:span> stay plain.</text:p>"
                     "<text:p>Control\x01 characters\x1F vanish.</text:p>"
                     "<text:p>Tab<text:tab/>and<text:line-break/>break.</text:p>"
                     "<text:p>a <text:span> b</text:span></text:p>")));
    // The second paragraph's span with an unknown style name must still give plain text.
    const std::vector<std::string> texts = MainTexts(doc);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "Leading blanks go, runs of blanks shrink.");
    EXPECT_EQ(texts[1], "A span and another stay plain.");
    EXPECT_EQ(texts[2], "Control characters vanish.");
    // The literal is split because "\x07b" would read as one hex escape, 0x7B. The tab element
    // becomes '\t' and the line break becomes code 0x07.
    EXPECT_EQ(CodesOf(*doc.Par(3)), std::string("Tab\tand\x07") + "break.");
    // White space collapses across the elements it stands in.
    EXPECT_EQ(texts[4], "a b");
}

TEST_F(OdtReader, RepeatedSpaces)
{
    const struct
    {
        const char* Name;
        std::string Element;
        size_t Spaces;
    } cases[] = {
        { "three", "<text:s text:c=\"3\"/>", 3 },
        { "one without a count", "<text:s/>", 1 },
        { "a count of 0", "<text:s text:c=\"0\"/>", 0 },
        { "a count beyond 65535", "<text:s text:c=\"70000\"/>", 0 },
        { "a count that is no number", "<text:s text:c=\"many\"/>", 0 },
        { "a negative count", "<text:s text:c=\"-4\"/>", 0 },
    };
    for (const auto& test : cases) {
        TDoc doc(TDocVisibility::Hidden);
        // "a" and "b" around the element show exactly how many spaces it produced.
        ASSERT_TRUE(OpenOdt(doc, MakeOdt("<text:p>a" + test.Element + "b</text:p>"))) << test.Name;
        EXPECT_EQ(MainTexts(doc).at(0), "a" + std::string(test.Spaces, ' ') + "b") << test.Name;
    }
}

TEST_F(OdtReader, RepeatedSpacesHaveABudgetPerParagraph)
{
    std::string many;
    // 20 × 65535 = 1,310,700 requested spaces, more than the paragraph's budget.
    for (int i = 0; i < 20; ++i)
        many += "<text:s text:c=\"65535\"/>";
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(doc, MakeOdt("<text:p>" + many +
                                     "end</text:p><text:p>next<text:s "
                                     "text:c=\"5\"/>paragraph</text:p>")));
    ASSERT_EQ(doc.StoryCounts[siMainText], 2);
    // Spaces stop at 1,000,000, and then come the 3 letters of "end" and 1 more that Length
    // counts, the same 1 that the next test subtracts with Length() - 1.
    EXPECT_EQ(doc.Par(0)->Length(), 1000000 + 3 + 1);
    // The next paragraph has a budget of its own.
    EXPECT_EQ(MainTexts(doc)[1], "next     paragraph");
}

TEST_F(OdtReader, RepeatedSpacesCannotMakeTheTextManyTimesTheFile)
{
    std::string paragraph = "<text:p>";
    // 30 paragraphs, each asking for 1,310,700 spaces.
    for (int i = 0; i < 20; ++i)
        paragraph += "<text:s text:c=\"65535\"/>";
    paragraph += "</text:p>";
    std::string body;
    for (int i = 0; i < 30; ++i)
        body += paragraph;
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(doc, MakeOdt(body)));
    int64_t spaces = 0;
    for (int32_t i = 0; i < doc.StoryCounts[siMainText]; ++i)
        spaces += std::max(doc.Par(i)->Length() - 1, 0);
    // One paragraph's worth, and then as many as content.xml has bytes.
    EXPECT_EQ(spaces, 1000000 + static_cast<int64_t>(ContentXml(body).size()));
}

TEST_F(OdtReader, CharactersWithoutCodePageBecomeItems)
{
    TDoc doc(TDocVisibility::Hidden);
    // The literals are split before "b", "c" and "d" because those letters are hex digits and
    // would otherwise extend the preceding \x escape.
    ASSERT_TRUE(OpenOdt(doc, MakeOdt("<text:p>a\xE2\x80\x94"
                                     "b\xC2\xA0"
                                     "c\xC2\xAD"
                                     "d\xE4\xB8\xAD"
                                     "\xE2\x80\x93</text:p>")));
    // Em dash, no-break space, soft hyphen and en dash map to their own codes, while U+4E2D, which
    // has no such code, becomes a ccUnicodeChar item.
    EXPECT_EQ(CodesOf(*doc.Par(0)), std::string("a") + char(ccEmDash) + "b" + char(ccNoBreakSpace) +
                                        "c" + char(ccOptionalHyphen) + "d" + char(ccUnicodeChar) +
                                        char(ccEnDash));
    // The ccUnicodeChar item carries its code point as the tag value.
    const std::vector<TParTag> unicode = TagsOf(*doc.Par(0), tkUnicodeChar);
    ASSERT_EQ(unicode.size(), 1u);
    EXPECT_EQ(unicode[0].Value, 0x4E2D);
}

TEST_F(OdtReader, ElementsOutsideTheTextAreSkippedAndValuesShownStay)
{
    TDoc doc(TDocVisibility::Hidden);
    // Sequence declarations, tracked-change text, annotations and soft page breaks add nothing,
    // while sequence and page-number keep the text they show.
    ASSERT_TRUE(OpenOdt(
        doc, MakeOdt("<text:sequence-decls><text:sequence-decl text:name=\"Table\"/>"
                     "</text:sequence-decls>"
                     "<text:tracked-changes><text:changed-region><text:deletion><text:p>deleted"
                     "</text:p></text:deletion></text:changed-region></text:tracked-changes>"
                     "<text:p>Kept<office:annotation><text:p>a comment</text:p>"
                     "</office:annotation><text:soft-page-break/> text, <text:sequence "
                     "text:name=\"Table\">1</text:sequence> shown, <text:page-number>7"
                     "</text:page-number> page.</text:p>")));
    EXPECT_EQ(MainTexts(doc), std::vector<std::string> { "Kept text, 1 shown, 7 page." });
}

// --- Tables and frames -----------------------------------------------------------------------

TEST_F(OdtReader, TablesGiveTheirCellsParagraphs)
{
    TDoc doc(TDocVisibility::Hidden);
    // Column declarations give no text. Header-row cells and body cells give their paragraphs in
    // order, and the covered cell gives none.
    ASSERT_TRUE(OpenOdt(
        doc, MakeOdt("<table:table><table:table-column table:number-columns-repeated=\"2\"/>"
                     "<table:table-header-rows><table:table-row><table:table-cell><text:p>h1"
                     "</text:p></table:table-cell><table:table-cell><text:p>h2</text:p>"
                     "</table:table-cell></table:table-row></table:table-header-rows>"
                     "<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell>"
                     "<table:covered-table-cell/><table:table-cell><text:p>b</text:p>"
                     "</table:table-cell></table:table-row></table:table>"
                     "<text:p>after</text:p>")));
    EXPECT_EQ(MainTexts(doc), (std::vector<std::string> { "h1", "h2", "a", "b", "after" }));
}

TEST_F(OdtReader, FramesGiveTheirPictureAndThenTheirTextBox)
{
    TDoc doc(TDocVisibility::Hidden);
    // The first image names a member that is absent, so the second, whose href starts with "./",
    // supplies the picture. Text-box paragraphs follow the anchor paragraph, and a box nested
    // inside a box comes after all of the outer box's paragraphs.
    ASSERT_TRUE(
        OpenOdt(doc, MakeOdt("<text:p>Anchor <draw:frame svg:width=\"2in\" svg:height=\"0.5in\">"
                             "<draw:image xlink:href=\"Pictures/missing.png\"/>"
                             "<draw:image xlink:href=\"./Pictures/dot.png\"/></draw:frame> and "
                             "<draw:frame svg:width=\"1in\" svg:height=\"1in\"><draw:text-box>"
                             "<text:p>box one<draw:frame svg:width=\"1in\"><draw:text-box><text:p>"
                             "inner box</text:p></draw:text-box></draw:frame></text:p>"
                             "<text:p>box two</text:p></draw:text-box></draw:frame>end.</text:p>"
                             "<text:p>Next.</text:p>"
                             "<text:p><draw:frame svg:width=\"1in\"><draw:image "
                             "xlink:href=\"Pictures/dot.png\"/></draw:frame>no height</text:p>",
                             { { "Pictures/dot.png", PngMember(96, 48) } })));
    const std::vector<std::string> texts = MainTexts(doc);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[1], "box one");
    EXPECT_EQ(texts[2], "box two");
    EXPECT_EQ(texts[3], "inner box");
    EXPECT_EQ(texts[4], "Next.");
    EXPECT_EQ(texts[5], "no height");

    // Only the first frame shows a picture in paragraph 0; the text-box frame adds no picture.
    const std::vector<TParTag> pictures = TagsOf(*doc.Par(0), tkPicture);
    ASSERT_EQ(pictures.size(), 1u);
    const TDocObject* picture = doc.ObjectById(pictures[0].Value);
    ASSERT_NE(picture, nullptr);
    ASSERT_GT(picture->Format.Width, 0);
    // At 1440 per inch, the 2in by 0.5in frame is 2880 by 720. The scale is that size as a
    // percentage of the picture's Width and Height.
    EXPECT_EQ(picture->Format.HorzScale, MulDiv(2880, 100, picture->Format.Width));
    EXPECT_EQ(picture->Format.VertScale, MulDiv(720, 100, picture->Format.Height));
    // The text-box frame leaves no mark in its anchor paragraph; only the picture leaves a
    // ccPicture code.
    EXPECT_EQ(CodesOf(*doc.Par(0)), std::string("Anchor ") + char(ccPicture) + " and end.");
    // A frame without both sizes shows no picture.
    EXPECT_TRUE(TagsOf(*doc.Par(5), tkPicture).empty());
}

// --- Hyperlinks and bookmarks ----------------------------------------------------------------

TEST_F(OdtReader, HyperlinksBecomeFields)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(
        doc, MakeOdt("<text:p><text:a xlink:href=\"https://example.com/a#part\">outside</text:a>"
                     " <text:a xlink:href=\"#mark\">inside</text:a>"
                     " <text:a xlink:href=\"https://example.com/\"></text:a>"
                     " <text:a>no reference</text:a></text:p>")));
    // Three fields for four links: the text:a without an href gives text but no field.
    const std::vector<const TField*> links = FieldsOfKind(doc, fkField);
    ASSERT_EQ(links.size(), 3u);
    const struct
    {
        const char* Target;
        const char* Bookmark;
    } expected[] = { { "https://example.com/a", "part" },
                     { "", "mark" },
                     { "https://example.com/", "" } };
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i]->TypeCode, ftHyperlink);
        const THyperlinkParts parts = ParseHyperlinkInstruction(links[i]->Instruction);
        EXPECT_EQ(parts.Target, expected[i].Target) << i;
        EXPECT_EQ(parts.Bookmark, expected[i].Bookmark) << i;
    }
    // A link without text shows one blank to be clicked.
    EXPECT_EQ(MainTexts(doc).at(0), "outside inside   no reference");
    ExpectFieldsClosed(doc);
}

TEST_F(OdtReader, Bookmarks)
{
    TDoc doc(TDocVisibility::Hidden);
    // The end with no start is ignored, and the second "point" adds no new bookmark. The start
    // without a name is ignored, and "open" has no end.
    ASSERT_TRUE(
        OpenOdt(doc, MakeOdt("<text:p><text:bookmark-end text:name=\"never started\"/>First "
                             "<text:bookmark text:name=\"point\"/>paragraph "
                             "<text:bookmark-start text:name=\"span\"/>marked</text:p>"
                             "<text:p><text:bookmark-end text:name=\"span\"/>Second "
                             "<text:bookmark text:name=\"point\"/><text:bookmark-start/>"
                             "<text:bookmark-start text:name=\"open\"/>to the end</text:p>")));
    const std::vector<const TField*> bookmarks = FieldsOfKind(doc, fkBookmark);
    // Only three bookmarks, in the order their starts appear.
    ASSERT_EQ(bookmarks.size(), 3u);
    EXPECT_EQ(bookmarks[0]->Instruction, u"point");
    EXPECT_EQ(bookmarks[1]->Instruction, u"span");
    EXPECT_EQ(bookmarks[2]->Instruction, u"open");
    // The end at the start of the second paragraph ends the first.
    const std::vector<TParTag> firstEnds = TagsOf(*doc.Par(0), tkFieldEnd);
    // The first end in paragraph 0 belongs to the point bookmark, and the second to "span", whose
    // end tag opens paragraph 2.
    ASSERT_EQ(firstEnds.size(), 2u);
    EXPECT_EQ(firstEnds[1].Value, bookmarks[1]->Id);
    // A bookmark never ended ends with the text.
    ExpectFieldsClosed(doc);
    EXPECT_EQ(MainTexts(doc),
              (std::vector<std::string> { "First paragraph marked", "Second to the end" }));
}

TEST_F(OdtReader, ABookmarkEndingBeforeAnyParagraphEndsWhereItStands)
{
    TDoc doc(TDocVisibility::Hidden);
    // The bookmark starts and ends before any text:p, yet its tags must still land in the main
    // text as a matched pair.
    ASSERT_TRUE(OpenOdt(doc, MakeOdt("<text:bookmark-start text:name=\"m\"/>"
                                     "<text:bookmark-end text:name=\"m\"/><text:p>text</text:p>")));
    ExpectFieldsClosed(doc);
    EXPECT_EQ(MainTexts(doc), std::vector<std::string> { "text" });
}

// --- Fixtures of other programs --------------------------------------------------------------

TEST_F(OdtReader, FixturesKeepTheirBookmarksLinksAndPictures)
{
    {
        TDoc doc(TDocVisibility::Hidden);
        // Fixture packages are loaded by name from the test data.
        ASSERT_TRUE(OpenOdt(doc, FixtureBytes("libreoffice-bookmarks")));
        std::vector<std::u16string> names;
        for (const TField* field : FieldsOfKind(doc, fkBookmark))
            names.push_back(field->Instruction);
        EXPECT_EQ(names, (std::vector<std::u16string> { u"start", u"point" }));
        ExpectFieldsClosed(doc);
    }
    {
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(OpenOdt(doc, FixtureBytes("libreoffice-frames")));
        EXPECT_EQ(doc.Title, u"Frames and marks");
        EXPECT_EQ(doc.Keywords, u"frames, bookmarks");
        // Paragraph 2 is the first line of the fixture's text box, which follows its anchor
        // paragraph.
        EXPECT_EQ(MainTexts(doc).at(2), "First line of the box.");
        const std::vector<const TField*> links = FieldsOfKind(doc, fkField);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(ParseHyperlinkInstruction(links[0]->Instruction).Bookmark, "across");
        int32_t pictures = 0;
        // ParCount covers every paragraph, not just the main text, so a picture anywhere is
        // counted.
        for (int32_t i = 0; i < doc.ParCount(); ++i)
            pictures += static_cast<int32_t>(TagsOf(*doc.Par(i), tkPicture).size());
        EXPECT_EQ(pictures, 1);
        ExpectFieldsClosed(doc);
    }
    {
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(OpenOdt(doc, FixtureBytes("pandoc-text")));
        // Its two links; the page number of its footer is a field too.
        const std::vector<const TField*> fields = FieldsOfKind(doc, fkField);
        // Only hyperlinks are counted, because the footer's page number adds a field of another
        // type.
        EXPECT_EQ(std::count_if(fields.begin(), fields.end(),
                                [](const TField* field) { return field->TypeCode == ftHyperlink; }),
                  2);
        // The fixture's first paragraph is expected at level 0 and its third at level 1.
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::OutlineLevel], 0);
        EXPECT_EQ(doc.Par(2)->Format[TParAttr::OutlineLevel], 1);
    }
}

} // namespace
