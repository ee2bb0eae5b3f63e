/*
 * Tests how the DOCX reader turns a package's body into paragraphs, items, tags, pictures, fields
 * and paragraph formats. Each test builds WordprocessingML text with small string helpers, wraps
 * it into a package with MakeDocx, opens it into a fresh TDoc with OpenDocx, then checks item
 * codes, tags or format values. Pictures are found by walking every paragraph's picture tags, and
 * the expected picture scales are worked out from a natural size read once from a zero-extent
 * inline picture. EMU lengths are turned into twips by dividing by 635, since an inch is 914400
 * EMU and 1440 twips.
 */
#include "DocxTestPackage.h"
#include "ReadParagraphs.h"
#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "support/IsolatedUserFolders.h"
#include "support/PictureFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for every test, so the isolated folders live exactly as long as one
// test and are not shared between tests.
class DocxBody : public ::testing::Test
{
protected:
    IsolatedUserFolders m_folders;
};

// Wraps run markup into a bare paragraph element with no paragraph properties, so the paragraph
// takes the package's defaults.
std::string WPara(const std::string& runs)
{
    return "<w:p>" + runs + "</w:p>";
}

std::string WRun(const std::string& content)
{
    return "<w:r>" + content + "</w:r>";
}

// The pictures standing in the document's paragraphs, in order.
std::vector<TDocObject*> PicturesOf(const TDoc& doc)
{
    // Each picture tag's value is an object id, and the vector keeps document order, so index 0 is
    // the first picture in the text.
    std::vector<TDocObject*> pictures;
    // Scans all paragraphs rather than one story, so pictures from any paragraph are counted.
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
        for (const TParTag& tag : TagsOf(*doc.Par(i), tkPicture))
            pictures.push_back(doc.ObjectById(tag.Value));
    }
    return pictures;
}

std::string PngBytesOf(int32_t width, int32_t height)
{
    // The pixel value depends only on x, which yields a plain but valid PNG of the requested size.
    const std::vector<uint8_t> bytes =
        PngFileBytes(MakeTestBitmap(width, height, [](int32_t x, int32_t) { return x * 2u; }));
    return { bytes.begin(), bytes.end() };
}

// A package whose main part relates "rIdPic" to a PNG picture of that many pixels.
std::string DocxWithPng(const std::string& body, int32_t width = 96, int32_t height = 48)
{
    // "rIdPic" is the id that the picture markup of InlinePicture and the VML image data refer to.
    return MakeDocx(
        body, { { "word/media/image1.png", "", "image", "rIdPic", PngBytesOf(width, height) } });
}

std::string InlinePicture(int64_t cx, int64_t cy)
{
    // cx and cy are EMU, and the blip embeds the package picture through "rIdPic".
    return "<w:drawing><wp:inline><wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" +
           std::to_string(cy) +
           "\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rIdPic\"/>"
           "</pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

// The natural size (twips) of the test picture, as the document reads it.
TDocObjFormatParams NaturalPicture(int32_t width = 96, int32_t height = 48)
{
    // A zero extent keeps the picture at its natural size, which is what this helper reads back.
    TDoc doc;
    EXPECT_TRUE(OpenDocx(doc, DocxWithPng(WPara(WRun(InlinePicture(0, 0))), width, height)));
    const std::vector<TDocObject*> pictures = PicturesOf(doc);
    EXPECT_EQ(pictures.size(), 1u);
    // Returns default format values when no picture, or a null object, came back, so callers that
    // assert a positive width fail cleanly instead of dereferencing null.
    return pictures.empty() || !pictures[0] ? TDocObjFormatParams {} : pictures[0]->Format;
}

int32_t ExpectedScale(double emu, int32_t twips)
{
    // Scale in percent is emu over the picture's natural EMU (twips times 635), rounded and
    // clamped to 1..1000. For example 914400 EMU against 1440 twips gives 914400*100/(635*1440) =
    // 100; twice that width gives 200.
    return std::clamp(static_cast<int32_t>(std::lround(emu * 100.0 / (635.0 * twips))), 1, 1000);
}

} // namespace

TEST_F(DocxBody, TextKeepsEveryScript)
{
    // The cases cover Latin, Greek, Cyrillic, CJK and Hebrew text plus an emoji outside the Basic
    // Multilingual Plane, which a UTF-16 string holds as a surrogate pair and which must survive
    // the UTF-8 round trip intact.
    const std::u16string cases[] = {
        u"Plain text",
        u"Alpha \u03b1\u03b2\u03b3 and \u0416\u0451 back",
        u"\u4e2d\u6587 and \u05e9\u05dc\u05d5\u05dd",
        u"emoji \U0001F600 in the middle",
    };
    for (const std::u16string& text : cases) {
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, MakeDocx(WPara(WRun("<w:t>" + WideToUtf8(text) + "</w:t>")))));
        // The failing case is printed back as UTF-8 so the message shows which script broke.
        EXPECT_EQ(WideOf(*doc.Par(0)), text) << WideToUtf8(text);
    }
}

TEST_F(DocxBody, ItemsOfTextAndRuns)
{
    const struct
    {
        std::string runContent;
        std::string codes;
    } cases[] = {
        // A tab inside the text is the tab item; other control characters drop out.
        { "<w:t>a\tb</w:t>", "a\tb" },
        { "<w:t xml:space=\"preserve\">a&#10;b&#13;c</w:t>", "abc" },
        { "<w:t>a\xc2\xa0"
          "b</w:t>",
          "a\x0c"
          "b" },
        { "<w:t>a\xe2\x80\x94"
          "b\xe2\x80\x93"
          "c</w:t>",
          "a\x0e"
          "b\x0f"
          "c" },
        { "<w:t>a</w:t><w:br/><w:t>b</w:t>", "a\x07"
                                             "b" },
        { "<w:br w:type=\"page\"/><w:br w:type=\"column\"/><w:br w:type=\"textWrapping\"/>",
          "\x08\x06\x07" },
        { "<w:tab/><w:ptab/><w:noBreakHyphen/><w:softHyphen/>", "\x09\x09\x0d\x10" },
        { "<w:t>a</w:t><w:cr/><w:lastRenderedPageBreak/><w:commentReference/><w:t>b</w:t>", "ab" },
    };
    // Each case is read on its own document, so one case's items cannot leak into another's
    // paragraph.
    for (const auto& c : cases) {
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, MakeDocx(WPara(WRun(c.runContent)))));
        EXPECT_EQ(CodesOf(*doc.Par(0)), c.codes) << c.runContent;
    }
}

TEST_F(DocxBody, SymbolSwitchesToItsFontAndBack)
{
    TDoc doc;
    ASSERT_TRUE(OpenDocx(
        doc, MakeDocx(WPara(WRun("<w:t>a</w:t><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/>"
                                 "<w:sym w:char=\"F04B\"/><w:t>b</w:t>")))));
    // The first symbol names Wingdings and becomes a single item carrying a Unicode-char tag; the
    // second names no font and adds no item, which is why only one item stands between "a" and
    // "b".
    const TPar& par = *doc.Par(0);
    EXPECT_EQ(CodesOf(par), std::string("a\x12"
                                        "b"));
    const std::vector<TParTag> unicode = TagsOf(par, tkUnicodeChar);
    ASSERT_EQ(unicode.size(), 1u);
    EXPECT_EQ(unicode[0].Value, 0xF04A);
    const std::vector<TParTag> fonts = TagsOf(par, static_cast<int>(TCharAttr::Font));
    ASSERT_GE(fonts.size(), 2u);
    // The font must be known to the font manager after opening, so a negative index means the
    // symbol's font was never registered.
    const int32_t wingdings = GetFontManager().IndexOfFont("Wingdings");
    ASSERT_GE(wingdings, 0);
    // The symbol's font, then the text's font again before "b".
    EXPECT_EQ(fonts[fonts.size() - 2].Value, wingdings);
    EXPECT_NE(fonts.back().Value, wingdings);
}

TEST_F(DocxBody, RevisionsWrappersAndNestedParagraphs)
{
    // Inserted runs, structured-document content and smart-tag content stay in the text; deleted
    // text drops out; and a text-box paragraph nested inside a run's drawing is dropped so the
    // outer paragraph does not split.
    const std::string body =
        WPara(WRun("<w:t>A</w:t>") + "<w:ins>" + WRun("<w:t>B</w:t>") + "</w:ins>" + "<w:del>" +
              WRun("<w:delText>gone</w:delText>") + "</w:del>" + "<w:sdt><w:sdtContent>" +
              WRun("<w:t>C</w:t>") + "</w:sdtContent></w:sdt>" + "<w:smartTag>" +
              WRun("<w:t>D</w:t>") + "</w:smartTag>" +
              // A paragraph inside a paragraph has no place in the text.
              WRun("<mc:AlternateContent><mc:Choice><w:drawing><wps:txbx><w:txbxContent>" +
                   WPara(WRun("<w:t>nested</w:t>")) +
                   "</w:txbxContent></wps:txbx></w:drawing></mc:Choice></mc:AlternateContent>") +
              WRun("<w:t>E</w:t>"));
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(body + WPara(WRun("<w:t>next</w:t>")))));
    // Exactly two paragraphs show that the nested paragraph neither became its own paragraph nor
    // merged into the following one.
    ASSERT_EQ(doc.ParCount(), 2);
    EXPECT_EQ(CodesOf(*doc.Par(0)), "ABCDE");
    EXPECT_EQ(CodesOf(*doc.Par(1)), "next");
}

TEST_F(DocxBody, SectionEndingParagraphEndsWithTheBreak)
{
    TDoc doc;
    // A section properties element inside the first paragraph's properties closes a section there,
    // and the body's final section properties element describes the last section, giving two
    // sections.
    ASSERT_TRUE(OpenDocx(doc, MakeDocx("<w:p><w:pPr><w:sectPr/></w:pPr>" + WRun("<w:t>One</w:t>") +
                                       "</w:p>" + WPara(WRun("<w:t>Two</w:t>")) + "<w:sectPr/>")));
    ASSERT_GE(doc.ParCount(), 2);
    const TPar& first = *doc.Par(0);
    EXPECT_EQ(first.CodeAt(first.Length() - 1), ccSectionBreak);
    EXPECT_EQ(doc.Sections.size(), 2u);
    const std::vector<TParTag> breaks = TagsOf(first, tkSectionBreak);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_NE(doc.SectionById(breaks[0].Value), nullptr);
    // The break tag must point at an existing section, and at the one closed by the first
    // paragraph, not the final body section.
    EXPECT_NE(doc.SectionById(breaks[0].Value), doc.Sections.back().get());
}

TEST_F(DocxBody, DrawingPictureTakesItsExtentAsScale)
{
    const TDocObjFormatParams natural = NaturalPicture();
    ASSERT_GT(natural.Width, 0);
    ASSERT_GT(natural.Height, 0);
    // Natural size times 635 is the picture's extent in EMU at 100 percent, so halving it must
    // give 50.
    const double widthEmu = natural.Width * 635.0;
    const double heightEmu = natural.Height * 635.0;
    // In the last case width times 20 would be 2000 percent and height over 1000 would be 0.1
    // percent; both clamp, to 1000 and 1.
    const struct
    {
        double cx;
        double cy;
        int32_t horizontal;
        int32_t vertical;
    } cases[] = {
        { widthEmu / 2, heightEmu / 2, 50, 50 },
        // No extent keeps the natural size; scales stay within 1 to 1000 percent.
        { 0, 0, 100, 100 },
        { widthEmu * 20, heightEmu / 1000, 1000, 1 },
    };
    for (const auto& c : cases) {
        TDoc doc;
        ASSERT_TRUE(OpenDocx(
            doc, DocxWithPng(WPara(WRun("<w:t>a</w:t>" +
                                        InlinePicture(std::llround(c.cx), std::llround(c.cy)) +
                                        "<w:t>b</w:t>")))));
        const std::vector<TDocObject*> pictures = PicturesOf(doc);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->Format.HorzScale, c.horizontal) << c.cx;
        EXPECT_EQ(pictures[0]->Format.VertScale, c.vertical) << c.cy;
        // The picture sits as one item between "a" and "b", so the run's text around the drawing
        // is kept in order.
        EXPECT_EQ(CodesOf(*doc.Par(0)), "a\x0a"
                                        "b");
    }
}

TEST_F(DocxBody, ExtractedPictureFileGoesWithItsPicture)
{
    std::string path;
    {
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, DocxWithPng(WPara(WRun(InlinePicture(0, 0))))));
        const std::vector<TDocObject*> pictures = PicturesOf(doc);
        ASSERT_EQ(pictures.size(), 1u);
        const TDocObjectImage& image = *pictures[0]->Image;
        path = image.FilePath;
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(std::filesystem::exists(path));
        // rfind with position 0 checks that the file name starts with the prefix rather than
        // merely containing it.
        EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("~Kyv", 0), 0u);
        EXPECT_EQ(std::filesystem::path(path).extension(), ".png");
        EXPECT_TRUE(image.OwnsFile());
    }
    // The image owned its extracted file, so destroying the document removed it from disk.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DocxBody, MissingOrDamagedPictureLeavesTheText)
{
    // The damaged case relates real package bytes that are not a PNG; the missing case relates no
    // part at all under "rIdPic".
    const std::string damaged =
        MakeDocx(WPara(WRun("<w:t>a</w:t>" + InlinePicture(0, 0) + "<w:t>b</w:t>")),
                 { { "word/media/image1.png", "", "image", "rIdPic", "not a picture" } });
    const std::string missing =
        MakeDocx(WPara(WRun("<w:t>a</w:t>" + InlinePicture(0, 0) + "<w:t>b</w:t>")));
    // In both cases opening still succeeds, and the picture item drops out while the text around
    // it stays.
    for (const std::string& package : { damaged, missing }) {
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, package));
        EXPECT_EQ(CodesOf(*doc.Par(0)), "ab");
        EXPECT_TRUE(PicturesOf(doc).empty());
    }
}

TEST_F(DocxBody, LinkedPictureBecomesAnIncludePictureField)
{
    // The relationship points outside the package (its id carries the target mode).
    const std::string package = MakeDocx(
        WPara(WRun("<w:t>a</w:t><w:drawing><wp:inline><wp:extent cx=\"0\" cy=\"0\"/>"
                   "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:link=\"rIdLink\"/>"
                   "</pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>"
                   "<w:t>b</w:t>")),
        { { "word/pictures/linked%20name.png", "", "image", "rIdLink\" TargetMode=\"External",
            "" } });
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, package));
    const TPar& par = *doc.Par(0);
    // The expected codes hold a single item between "a" and "b" where the field stands, with one
    // start and one end tag.
    EXPECT_EQ(CodesOf(par), "a b");
    const std::vector<TParTag> starts = TagsOf(par, tkFieldStart);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(TagsOf(par, tkFieldEnd).size(), 1u);
    const TField* field = doc.FieldById(starts[0].Value);
    ASSERT_NE(field, nullptr);
    // The package path under "word/" becomes a path relative to the main part, and the "%20"
    // escape is turned back into a space in the field instruction.
    EXPECT_EQ(field->Instruction, u"INCLUDEPICTURE \"pictures/linked name.png\"");
    // A linked picture yields only the field, not a picture object.
    EXPECT_TRUE(PicturesOf(doc).empty());
}

TEST_F(DocxBody, VmlLengthsInEveryUnit)
{
    const TDocObjFormatParams natural = NaturalPicture();
    ASSERT_GT(natural.Width, 0);
    // One inch in EMU; each case is expressed in inches so units can be compared.
    const double inch = 914400.0;
    const struct
    {
        std::string style;
        double width;
        double height;
    } cases[] = {
        { "width:2.54cm;height:72pt", inch, inch },
        { "position:absolute; width: 96px ; height:25.4mm", inch, inch },
        { "width:6pc;height:0.5in", inch, inch / 2 },
        // Without a height the picture keeps its proportions.
        { "width:1in", inch, -1 },
        // A unit nobody knows counts as points.
        { "width:144zz;height:36", 2 * inch, inch / 2 },
    };
    for (const auto& c : cases) {
        TDoc doc;
        ASSERT_TRUE(OpenDocx(
            doc, DocxWithPng(WPara(WRun("<w:pict><v:shape style=\"" + c.style +
                                        "\"><v:imagedata r:id=\"rIdPic\"/></v:shape></w:pict>")))));
        const std::vector<TDocObject*> pictures = PicturesOf(doc);
        ASSERT_EQ(pictures.size(), 1u) << c.style;
        // A negative height means the style gave none, so the vertical scale is expected to equal
        // the horizontal one.
        const int32_t horizontal = ExpectedScale(c.width, natural.Width);
        EXPECT_EQ(pictures[0]->Format.HorzScale, horizontal) << c.style;
        EXPECT_EQ(pictures[0]->Format.VertScale,
                  c.height < 0 ? horizontal : ExpectedScale(c.height, natural.Height))
            << c.style;
    }
}

TEST_F(DocxBody, VmlShapesDoNotShareTheirHeight)
{
    const TDocObjFormatParams natural = NaturalPicture();
    ASSERT_GT(natural.Width, 0);
    // The first shape gives a 3in height and the second gives only a width; the second must keep
    // its own proportions and not reuse the height parsed for the first shape.
    const std::string shapes =
        "<w:pict><v:shape style=\"width:1in;height:3in\"><v:imagedata r:id=\"rIdPic\"/></v:shape>"
        "</w:pict><w:pict><v:shape style=\"width:2in\"><v:imagedata r:id=\"rIdPic\"/></v:shape>"
        "</w:pict>";
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, DocxWithPng(WPara(WRun(shapes)))));
    const std::vector<TDocObject*> pictures = PicturesOf(doc);
    ASSERT_EQ(pictures.size(), 2u);
    // Two inches of width against the natural width; with no height given, the vertical scale
    // follows it.
    const int32_t second = ExpectedScale(2 * 914400.0, natural.Width);
    EXPECT_EQ(pictures[1]->Format.HorzScale, second);
    EXPECT_EQ(pictures[1]->Format.VertScale, second);
}

TEST_F(DocxBody, VmlHorizontalRule)
{
    const struct
    {
        std::string attributes;
        int32_t align;
        int32_t perMille;
        int32_t height;
        int32_t colour;
    } cases[] = {
        { "style=\"width:0;height:1.5pt\" o:hralign=\"center\" o:hrpct=\"500\" "
          "fillcolor=\"#a0b0c0\" stroked=\"f\"",
          1, 500, 30, 0xC0B0A0 },
        // A standard rule that names no colour still shows: grey over the whole width.
        { "style=\"width:0;height:0.1in\" o:hralign=\"right\" o:hrstd=\"t\"", 2, 1000, 144,
          0xA0A0A0 },
        { "style=\"height:2pt\" fillcolor=\"red\" o:hrpct=\"x\"", 0, NotSet, 40, 0x0000FF },
    };
    for (const auto& c : cases) {
        TDoc doc;
        // These rules relate no picture part, so the expected object comes from the VML rectangle
        // alone.
        ASSERT_TRUE(OpenDocx(doc, MakeDocx(WPara(WRun("<w:pict><v:rect o:hr=\"t\" " + c.attributes +
                                                      "/></w:pict>")))));
        const std::vector<TDocObject*> pictures = PicturesOf(doc);
        ASSERT_EQ(pictures.size(), 1u) << c.attributes;
        const TDocObjFormatParams& rule = pictures[0]->Format;
        EXPECT_TRUE(pictures[0]->IsHorizontalRule());
        EXPECT_EQ(rule.GetProp(spAlignHR), c.align) << c.attributes;
        EXPECT_EQ(rule.GetProp(spPctHR), c.perMille) << c.attributes;
        EXPECT_EQ(rule.GetProp(spHeightHR), c.height) << c.attributes;
        EXPECT_EQ(rule.GetProp(spFillColor), c.colour) << c.attributes;
    }
}

TEST_F(DocxBody, TextBoxJoinsTheTextFlowWhereItIsAnchored)
{
    // The Choice branch holds an empty drawing, so the text must come from the VML text box in the
    // Fallback branch.
    const std::string box =
        "<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing/></mc:Choice><mc:Fallback>"
        "<w:pict><v:rect style=\"width:144pt\"><v:textbox><w:txbxContent>" +
        WPara(WRun("<w:t>1</w:t>")) + WPara(WRun("<w:t>2</w:t>")) + WPara(WRun("<w:t>3</w:t>")) +
        "</w:txbxContent></v:textbox></v:rect></w:pict></mc:Fallback></mc:AlternateContent>";
    TDoc doc;
    ASSERT_TRUE(
        OpenDocx(doc, MakeDocx(WPara(WRun("<w:t>A</w:t>") + WRun(box) + WRun("<w:t>B</w:t>")))));
    std::vector<std::string> texts;
    for (int32_t i = 0; i < doc.ParCount(); ++i)
        texts.push_back(CodesOf(*doc.Par(i)));
    // The box's first paragraph joins the text before the anchor and its last joins the text after
    // it, giving four paragraphs rather than a separate block.
    EXPECT_EQ(texts, (std::vector<std::string> { "A1", "2", "3", "B" }));
}

TEST_F(DocxBody, TextBoxWithoutParagraphMarksKeepsItsText)
{
    const auto box = [](const std::string& content) {
        return "<mc:AlternateContent><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" +
               content +
               "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>"
               "</mc:AlternateContent>";
    };
    const struct
    {
        std::string content;
        std::vector<std::string> texts;
    } cases[] = {
        { WRun("<w:t>loose</w:t>"), { "AlooseB" } },
        { WPara(WRun("<w:t>1</w:t>")) + WRun("<w:t>tail</w:t>"), { "A1", "tailB" } },
        { "", { "AB" } },
    };
    for (const auto& c : cases) {
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, MakeDocx(WPara(WRun("<w:t>A</w:t>") + WRun(box(c.content)) +
                                                 WRun("<w:t>B</w:t>")))));
        std::vector<std::string> texts;
        for (int32_t i = 0; i < doc.ParCount(); ++i)
            texts.push_back(CodesOf(*doc.Par(i)));
        EXPECT_EQ(texts, c.texts) << c.content;
    }
}

TEST_F(DocxBody, NestingUpToTheDepthCapIsRead)
{
    std::string deep = WRun("<w:t>deep</w:t>");
    // Wraps the run in 100 nested structured-document elements, a depth that must still be read
    // fully.
    for (int i = 0; i < 100; ++i)
        deep = "<w:sdt><w:sdtContent>" + deep + "</w:sdtContent></w:sdt>";
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(WPara(deep))));
    EXPECT_EQ(CodesOf(*doc.Par(0)), "deep");
}

// How far a page's text reaches rests on each paragraph's spacing and keeps: a paragraph
// takes what it says itself, then what its style chain says, then the document defaults,
// as the producers of long documents write them.
TEST_F(DocxBody, ParagraphSpacingAndKeepsComeFromParagraphStyleChainAndDefaults)
{
    // Builds a named paragraph style whose id and display name are the same string.
    const auto style = [](const std::string& id, const std::string& inner) {
        return "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"" + id +
               "\"/>" + inner + "</w:style>";
    };
    // Chain: Normal is empty, BodyText is based on Normal, FirstParagraph and Compact are based on
    // BodyText, and Heading1 and Spaced are based on Normal. Defaults give 200 twips after.
    const std::string styles =
        "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault>"
        "<w:pPrDefault><w:pPr><w:spacing w:after=\"200\"/></w:pPr></w:pPrDefault>"
        "</w:docDefaults>" +
        style("Normal", "") +
        style("BodyText", "<w:basedOn w:val=\"Normal\"/>"
                          "<w:pPr><w:spacing w:before=\"180\" w:after=\"180\"/></w:pPr>") +
        style("FirstParagraph", "<w:basedOn w:val=\"BodyText\"/>") +
        style("Compact", "<w:basedOn w:val=\"BodyText\"/>"
                         "<w:pPr><w:spacing w:before=\"36\" w:after=\"36\"/></w:pPr>") +
        style("Heading1", "<w:basedOn w:val=\"Normal\"/><w:pPr><w:keepNext/><w:keepLines/>"
                          "<w:spacing w:before=\"480\" w:after=\"0\"/></w:pPr>") +
        style("Spaced", "<w:basedOn w:val=\"Normal\"/>"
                        "<w:pPr><w:spacing w:line=\"276\" w:lineRule=\"auto\"/></w:pPr>");
    const struct
    {
        std::string pPr;
        int32_t before, after, line, keepNext, keepTogether;
    } cases[] = {
        { "<w:pStyle w:val=\"Heading1\"/>", 480, 0, 240, 1, 1 },
        { "<w:pStyle w:val=\"FirstParagraph\"/>", 180, 180, 240, 0, 0 },
        { "", 0, 200, 240, 0, 0 },
        { "<w:pStyle w:val=\"Compact\"/><w:spacing w:after=\"0\"/>", 36, 0, 240, 0, 0 },
        { "<w:pStyle w:val=\"Spaced\"/>", 0, 200, 276, 0, 0 },
        { "<w:pStyle w:val=\"Missing\"/><w:keepNext w:val=\"0\"/>", 0, 200, 240, 0, 0 },
    };
    std::string body;
    for (const auto& c : cases)
        body += "<w:p><w:pPr>" + c.pPr + "</w:pPr>" + WRun("<w:t>text</w:t>") + "</w:p>";
    TDoc doc;
    // The styles part is related from the main part, so the reader must follow that relationship
    // to apply the chain.
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(body, { { "word/styles.xml", "wordprocessingml.styles+xml",
                                                 "styles", "rIdStyles",
                                                 DocxPartXml("styles", styles) } })));
    // Paragraph i is matched with case i, so at least as many paragraphs as cases must exist.
    ASSERT_GE(doc.ParCount(), static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TParFormat& format = doc.Par(static_cast<int32_t>(i))->Format;
        const auto& c = cases[i];
        EXPECT_EQ(format[TParAttr::SpaceBefore], c.before) << c.pPr;
        EXPECT_EQ(format[TParAttr::SpaceAfter], c.after) << c.pPr;
        EXPECT_EQ(format[TParAttr::LineSpacing], c.line) << c.pPr;
        // Every case, including the auto rule, is expected to report a line spacing multiple of 1.
        EXPECT_EQ(format[TParAttr::LineSpacingMultiple], 1) << c.pPr;
        EXPECT_EQ(format[TParAttr::KeepWithNext], c.keepNext) << c.pPr;
        EXPECT_EQ(format[TParAttr::KeepTogether], c.keepTogether) << c.pPr;
    }
}
