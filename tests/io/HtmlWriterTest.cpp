/*
 * Tests the HTML writer: its small helpers for colours, escaping, URLs, points and tab fill, and
 * whole pages written from documents read from RTF. Page saves a document into memory in
 * plain-text format with the sfHtml flag, and Body cuts out the body so cases can search it with
 * Has. SavePage writes a real file instead, which is what places pictures, backgrounds and symbol
 * glyphs in files beside the page, inside a THtmlFolder of the test's own. Tests that change
 * global options, the command manager or the tick source restore them through a TScopeGuard when
 * the test ends.
 */
#include "io/HtmlWriter.h"

#include "DocumentIoSupport.h"
#include "commands/CommandManager.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "io/HtmlWriterFormat.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "platform/TickCount.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Adds a header with two fonts, font 1 in the symbol charset, and starts the body in font 0 at 24
// half-points, that is 12 pt.
std::string Rtf(const std::string& body)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}\\f0\\fs24 " +
           body + "}";
}

// The page of a document read from RTF, written into memory.
std::string Page(const std::string& body)
{
    TDoc doc;
    // EXPECT rather than ASSERT, since the helper returns a value; a failed read still yields a
    // page to inspect.
    EXPECT_TRUE(OpenFromMemory(doc, Rtf(body)));
    return SaveToMemory(doc, fmtPlainText, sfHtml);
}

// The text between <body ...> and </body>.
std::string Body(const std::string& page)
{
    // Starts after the '>' that closes the body tag, so attributes such as background or bgcolor
    // are skipped.
    const size_t start = page.find('>', page.find("<body")) + 1;
    return page.substr(start, page.find("</body>") - start);
}

std::string ReadFile(const fs::path& path)
{
    // Binary mode reads the CR LF pairs unchanged, which the expected strings rely on.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A folder of its own under the test's temporary folder, removed afterwards.
class THtmlFolder
{
public:
    THtmlFolder()
    {
        // The object's address keeps folder names apart for folders alive at once; any leftover of
        // the same name is removed first.
        Path = fs::temp_directory_path() /
               ("html-writer-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~THtmlFolder() { fs::remove_all(Path); }

    fs::path Path;
};

// Writes the document as a page file; the page's text.
std::string SavePage(TDoc& doc, const fs::path& page)
{
    // The file name decides where picture folders go and what relative links are measured from;
    // the range is the whole main text.
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stFile;
    options.FileName = page.string();
    options.Format = fmtPlainText;
    options.Flags = sfHtml;
    options.Range = doc.GetMainTextRange();
    EXPECT_TRUE(doc.SaveToFile(options));
    return ReadFile(page);
}

// A 2 x 1 RGB PNG.
const std::string PngHex =
    "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000d49444154789c63f8cf"
    "0004ff01070001ffe2239e590000000049454e44ae426082";

// Turns each pair of hex digits into one byte; a trailing odd digit is ignored.
std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

} // namespace

TEST(HtmlWriterTest, ColorNames)
{
    // Colours are stored with red in the low byte, so 0x0000FF is red; a colour with a name gets
    // the name, and any other has its bytes reversed, 0x123456 giving "#563412".
    const struct
    {
        int32_t Color;
        const char* Name;
    } cases[] = {
        { 0x0000FF, "red" },  { 0x123456, "#563412" }, { 0x000000, "black" }, { 0xFFFF00, "aqua" },
        { 0x800000, "navy" }, { 0x010203, "#030201" }, { 0xFFFFFF, "white" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlColorName(c.Color), c.Name) << std::hex << c.Color;
}

TEST(HtmlWriterTest, EscapesTextAndAttributes)
{
    // Each run of blanks ends in one plain space after the &nbsp; entities, so three blanks give
    // two entities and a space; curly quotes get named entities and other non-ASCII text is
    // written as UTF-8.
    const struct
    {
        std::u16string Text;
        std::string Html;
    } texts[] = {
        { u"a   b", "a&nbsp;&nbsp; b" },     { u"a b", "a b" },
        { u"<&>\"", "&lt;&amp;&gt;&quot;" }, { u"\u201Cq\u201D \u2019", "&ldquo;q&rdquo; &rsquo;" },
        { u"\u00E9", "\xC3\xA9" },           { u"\U0001F600", "\xF0\x9F\x98\x80" },
    };
    for (const auto& t : texts)
        EXPECT_EQ(EscapeHtmlText(t.Text), t.Html);
    // Anything that could end an attribute value or start markup inside it is escaped.
    EXPECT_EQ(EscapeHtmlAttribute(u"a\"b<c>&d"), "a&quot;b&lt;c&gt;&amp;d");
    // HtmlUrl turns backslashes into slashes and percent-encodes blanks, quotes and angle
    // brackets.
    EXPECT_EQ(HtmlUrl("C:\\My Files\\a\"b<c>.htm"), "C:/My%20Files/a%22b%3Cc%3E.htm");
}

TEST(HtmlWriterTest, NumbersAreWrittenWithAPoint)
{
    // Twips are twentieths of a point, so 192 gives 9.6 pt and -30 gives -1.5 pt; whole values are
    // written without a decimal part. HtmlDecimal likewise drops a trailing zero, 960 with 2
    // places giving 9.6.
    const struct
    {
        int32_t Twips;
        const char* Points;
    } cases[] = {
        { 240, "12pt" }, { 192, "9.6pt" }, { 1, "0.1pt" }, { 0, "0pt" }, { -30, "-1.5pt" }
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlPoints(c.Twips), c.Points);
    EXPECT_EQ(HtmlDecimal(960, 2), "9.6");
    EXPECT_EQ(HtmlDecimal(3333, 2), "33.33");
}

TEST(HtmlWriterTest, TabFillNeverDividesByZero)
{
    // 100 over 10 gives 10 and 5 over 10 is raised to 1; a zero divisor is never divided by, so
    // 100 comes back whole while 1000000 is held to 400.
    EXPECT_EQ(HtmlTabFillCount(100, 10), 10);
    EXPECT_EQ(HtmlTabFillCount(100, 0), 100);
    EXPECT_EQ(HtmlTabFillCount(5, 10), 1);
    EXPECT_EQ(HtmlTabFillCount(1000000, 0), 400);
}

TEST(HtmlWriterTest, PageShape)
{
    const std::string page = Page("Hello\\par");
    // rfind from position 0 checks that the page starts with this prefix.
    EXPECT_EQ(page.rfind("<html>\r\n\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
                         "content=\"text/html; charset=utf-8\">\r\n",
                         0),
              0u)
        << page;
    EXPECT_TRUE(Has(page, "<style>p{")) << page;
    EXPECT_TRUE(Has(page, "font-family:Times New Roman;font-size:12pt")) << page;
    EXPECT_TRUE(Has(page, "<p>Hello</p>\r\n")) << page;
    EXPECT_TRUE(page.ends_with("</body>\r\n\r\n</html>")) << page;
    // Fragment markers appear only when copying to memory.
    EXPECT_FALSE(Has(page, "StartFragment")) << page;
}

TEST(HtmlWriterTest, TextCases)
{
    // With 12 pt as the base size, superscript and subscript text is written at 9.6 pt; after a
    // line break, leading blanks become &nbsp;, and a line left empty between two breaks holds one
    // &nbsp;.
    const struct
    {
        const char* Rtf;
        const char* Html;
    } cases[] = {
        { "a   b", "<p>a&nbsp;&nbsp; b</p>" },
        { "  two", "<p>&nbsp;&nbsp;two</p>" },
        { "a\\line   b", "a<br>&nbsp;&nbsp;b" },
        { "a\\line\\line b", "a<br>&nbsp;<br>b" },
        { "a \\emdash\\endash\\~b\\_c", "a &#8212;&#8211;&nbsp;b&#8209;c" },
        { "x<y & \\ldblquote z\\rdblquote", "x&lt;y &amp; &ldquo;z&rdquo;" },
        { "plain{\\super 2}", "plain<sup><span style=\"font-size:9.6pt;\">2</span></sup>" },
        { "plain{\\sub 2}", "plain<sub><span style=\"font-size:9.6pt;\">2</span></sub>" },
        { "plain {\\b\\i bold}", "plain <b><i>bold</i></b>" },
        { "plain {\\ul u}{\\strike s}", "<u>u</u><s>s</s>" },
        { "plain {\\fs48 big}", "<span style=\"font-size:24pt;\">big</span>" },
        { "{\\colortbl;\\red255\\green0\\blue0;}plain {\\cf1 red}",
          "<span style=\"color:red;\">red</span>" },
        { "{\\colortbl;\\red86\\green52\\blue18;}plain {\\cf1 hex}",
          "<span style=\"color:#563412;\">hex</span>" },
    };
    for (const auto& c : cases) {
        const std::string page = Page(std::string(c.Rtf) + "\\par");
        EXPECT_TRUE(Has(Body(page), c.Html)) << c.Rtf << "\n" << page;
    }
}

TEST(HtmlWriterTest, TabsFillTheirLaidOutWidth)
{
    // A stop at 200 pt after "a": about 190 pt of fill, a period or a blank being some
    // 3 pt wide at 12 pt.
    const struct
    {
        const char* Rtf;
        std::string Fill;
    } cases[] = { { "\\tldot\\tx4000 a\\tab b", "." }, { "\\tx4000 a\\tab b", "&nbsp;" } };
    // A paragraph end is appended, and the fill is the text between "a" and "b" in the paragraph.
    for (const auto& c : cases) {
        const std::string body = Body(Page(std::string(c.Rtf) + "\\par"));
        const size_t from = body.find("<p>a") + 4;
        const std::string fill = body.substr(from, body.find("b</p>") - from);
        // The fill must be whole repeats of the expected string; about 190 pt over some 3 pt each
        // is near 60 repeats, and the 40 to 100 bounds leave room for font metrics.
        const size_t count = fill.size() / c.Fill.size();
        EXPECT_EQ(fill, [&] {
            std::string same;
            for (size_t i = 0; i < count; ++i)
                same += c.Fill;
            return same;
        }()) << body;
        EXPECT_GE(count, 40u) << body;
        EXPECT_LE(count, 100u) << body;
    }
}

TEST(HtmlWriterTest, ParagraphFormatsAgainstTheRule)
{
    // Paragraphs that match the page's style rule are written as bare <p>; the centred one differs
    // and gets a style, \li720 being 36 pt.
    const std::string page =
        Page("one\\par two\\par three\\par\\pard\\qc\\li720 centred\\par\\pard\\par");
    const std::string body = Body(page);
    EXPECT_TRUE(Has(body, "<p>one</p>")) << page;
    EXPECT_TRUE(Has(body, "<p style=\"margin-left:36pt;text-align:center\">centred</p>")) << page;
    // An empty paragraph still shows as a line.
    EXPECT_TRUE(Has(body, "<p>&nbsp;</p>")) << page;
}

TEST(HtmlWriterTest, Links)
{
    THtmlFolder folder;
    TDoc doc;
    // Colour 1 is the hyperlink colour of the options (blue), underlined: the link's own look.
    ASSERT_TRUE(OpenFromMemory(
        doc,
        Rtf("{\\colortbl;\\red0\\green0\\blue255;}"
            "{\\field{\\*\\fldinst HYPERLINK \"www.example.com\"}{\\fldrslt{\\cf1\\ul web}}} "
            "{\\field{\\*\\fldinst HYPERLINK \"sub\\\\\\\\my file.txt\"}{\\fldrslt local}} "
            "{\\field{\\*\\fldinst HYPERLINK \"http://a.example/?q=<b>&c\" \\\\o \"say "
            "<hi>\"}{\\fldrslt odd}} {\\*\\bkmkstart here}{\\*\\bkmkend here}"
            "{\\field{\\*\\fldinst HYPERLINK \\\\l \"here\"}{\\fldrslt jump}} "
            "{\\field{\\*\\fldinst HYPERLINK \"http://d.example\"}{\\fldrslt{\\cf1\\uldb dbl}}}"
            "{\\*\\bkmkstart q\"<x>}{\\*\\bkmkend q\"<x>}"
            "\\par")));
    // Links are made relative from the page in "pages" to the document in "docs", hence
    // "../docs/"; the target's backslash is written as a slash.
    doc.FileName = (folder.Path / "docs" / "doc.rtf").string();
    fs::create_directories(folder.Path / "pages");
    const std::string page = SavePage(doc, folder.Path / "pages" / "page.htm");
    const std::string plain = " style=\"color:black;text-decoration:none\">";
    EXPECT_TRUE(Has(page, "<a href=\"http://www.example.com\">web</a>")) << page;
    EXPECT_TRUE(Has(page, "<a href=\"../docs/sub/my%20file.txt\"" + plain + "local</a>")) << page;
    // In the href, angle brackets are percent-encoded and & becomes &amp;; the \o text becomes an
    // escaped title.
    EXPECT_TRUE(Has(page, "<a href=\"http://a.example/?q=%3Cb%3E&amp;c\" title=\"say &lt;hi&gt;\"" +
                              plain + "odd</a>"))
        << page;
    EXPECT_TRUE(Has(page, "<a id=\"here\"></a>")) << page;
    // Bookmark names are escaped like any attribute value.
    EXPECT_TRUE(Has(page, "<a id=\"q&quot;&lt;x&gt;\"></a>")) << page;
    EXPECT_TRUE(Has(page, "<a href=\"#here\"" + plain + "jump</a>")) << page;
    // Any underline without strike-through shows as an underline, not as struck text.
    EXPECT_TRUE(Has(page, "<a href=\"http://d.example\" style=\"text-decoration:underline\">"))
        << page;
}

TEST(HtmlWriterTest, TableOnTheUnionGrid)
{
    // The row edges 2000,4000 and 1000,4000 twips make the union grid 1000, 2000 and 4000, which
    // is columns of 50, 50 and 100 pt and a table 200 pt wide; cell "a" covers the first two
    // columns, hence colspan 2.
    const std::string page =
        Page("\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
             "\\trowd\\cellx1000\\cellx4000\\intbl c\\cell d\\cell\\row\\pard end\\par");
    const std::string body = Body(page);
    EXPECT_TRUE(
        Has(body, "<table style=\"border-spacing:0;border-collapse:collapse;width:200pt\">"))
        << page;
    EXPECT_TRUE(Has(body, "<td valign=\"top\" colspan=\"2\"")) << page;
    // No row has a cell for every column: a last row of height 0 gives the widths.
    EXPECT_TRUE(Has(body, "<tr style=\"height:0;border:none\">\r\n"
                          "<td style=\"width:50pt;border:none\"></td>\r\n"
                          "<td style=\"width:50pt;border:none\"></td>\r\n"
                          "<td style=\"width:100pt;border:none\"></td>\r\n</tr>\r\n</table>"))
        << page;
    EXPECT_TRUE(Has(body, "<p>end</p>")) << page;
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n') > 0, true);
}

TEST(HtmlWriterTest, MergedCellsAndNotesDoNotBreakThePage)
{
    // \clvmgf starts a vertical merge that \clvmrg continues, so cell "a" spans both rows; the
    // footnote is written after a short rule, and ids _1 and _2 link reference and note each way.
    const std::string page =
        Page("\\trowd\\clvmgf\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
             "\\trowd\\clvmrg\\cellx2000\\cellx4000\\intbl \\cell d\\cell\\row\\pard "
             "Body{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note text.}\\par");
    EXPECT_TRUE(Has(page, "rowspan=\"2\"")) << page;
    EXPECT_TRUE(Has(page, "<td style=\"width:0;height:0pt;border:none\"></td>")) << page;
    EXPECT_TRUE(Has(page, "<hr align=left size=1 width=\"33%\">")) << page;
    EXPECT_TRUE(Has(page, "Note text.")) << page;
    // The reference links to the note's text and the note's number back to the reference.
    EXPECT_TRUE(Has(page, "<p>Body<a id=\"_1\"></a><a href=\"#_2\"><sup>")) << page;
    EXPECT_TRUE(Has(page, "<p><a id=\"_2\"></a><a href=\"#_1\"><sup>")) << page;
    EXPECT_TRUE(page.ends_with("</html>"));
}

TEST(HtmlWriterTest, BackgroundPictureIsCopiedBesideThePage)
{
    // The picture name holds a blank, which stays in the copied file's name but is percent-encoded
    // in the page.
    THtmlFolder folder;
    {
        std::ofstream picture(folder.Path / "back ground.png", std::ios::binary);
        picture << FromHex(PngHex);
    }
    TSaveAsWebOptions& web = GetOptions().SaveAsWeb;
    web.BackgroundImage = (folder.Path / "back ground.png").string();
    // The option is global, so the guard clears it when the test ends.
    TScopeGuard reset([&] { web.BackgroundImage.clear(); });
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, Rtf("Text\\par")));
    const std::string page = SavePage(doc, folder.Path / "page.htm");
    EXPECT_TRUE(Has(page, "<body background=\"page_files/back%20ground.png\">\r\n")) << page;
    EXPECT_EQ(ReadFile(folder.Path / "page_files" / "back ground.png"), FromHex(PngHex));
}

TEST(HtmlWriterTest, DamagedTableRecords)
{
    // A height near the lowest int, an edge near the highest followed by a smaller one, and a
    // negative edge; the page must still hold the text and end properly.
    const std::string page =
        Page("\\trowd\\trrh-2147483647\\cellx2147483000\\cellx100\\intbl a\\cell "
             "b\\cell\\row\\trowd\\cellx-2147483000\\intbl c\\cell\\row\\pard x\\par");
    EXPECT_TRUE(Has(page, "<p>a</p>")) << page;
    EXPECT_TRUE(Has(page, "<p>c</p>")) << page;
    EXPECT_TRUE(page.ends_with("</html>"));
}

TEST(HtmlWriterTest, PageBackgroundColour)
{
    TSaveAsWebOptions& web = GetOptions().SaveAsWeb;
    // With red in the low byte, 0x800000 is navy.
    web.BackgroundColor = 0x800000;
    TScopeGuard reset([&] { web.BackgroundColor = TSaveAsWebOptions::NoBackground; });
    const std::string page = Page("Text\\par");
    EXPECT_TRUE(Has(page, "<body bgcolor=navy>\r\n")) << page;
    // Automatic text turns readable on the dark page, and the rule says so.
    EXPECT_TRUE(Has(page, ";color:")) << page;
    EXPECT_FALSE(Has(page, ";color:black")) << page;
}

TEST(HtmlWriterTest, EmptyDocument)
{
    TDoc doc;
    // A document that was never read still gets a complete page.
    const std::string page = SaveToMemory(doc, fmtPlainText, sfHtml);
    EXPECT_TRUE(Has(page, "<body>")) << page;
    EXPECT_TRUE(page.ends_with("</html>"));
}

TEST(HtmlWriterTest, ClipboardCopyMarksTheFragment)
{
    // The guard is declared after the manager, so it uninstalls the manager before the local
    // object is destroyed.
    TCommandManager commands;
    SetCommandManager(&commands);
    TScopeGuard reset([] { SetCommandManager(nullptr); });
    // Copying to memory is what makes the writer put fragment comments around the body's content.
    commands.Flags |= TCommandManager::cfCopyingToMemory;
    const std::string page = Page("Copied\\par");
    EXPECT_TRUE(Has(page, "<body>\r\n<!--StartFragment-->\r\n\r\n<p>Copied</p>")) << page;
    EXPECT_TRUE(Has(page, "</p>\r\n\r\n<!--EndFragment-->\r\n</body>")) << page;
}

TEST(HtmlWriterTest, ListLabelIsWrittenAndTheParagraphKeptAsItWas)
{
    TDoc doc;
    // The list starts at 3, so the label "3." must be written before the paragraph's text.
    ASSERT_TRUE(OpenFromMemory(
        doc, Rtf("{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc0\\levelstartat3"
                 "{\\leveltext \\'02\\'00.;}{\\levelnumbers \\'01;}\\fi-360\\li720}"
                 "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7"
                 "\\listoverridecount0\\ls1}}\\pard\\ls1 one\\par")));
    const TPar& par = *doc.Paragraphs[0];
    // Copies of the paragraph's stream and codes taken before saving, to show that writing the
    // label left the paragraph unchanged.
    const std::string stream(reinterpret_cast<const char*>(par.Stream.Data()), par.Stream.Size());
    const std::string codes(reinterpret_cast<const char*>(par.Codes.Data()), par.Codes.Size());
    const std::string page = SaveToMemory(doc, fmtPlainText, sfHtml);
    EXPECT_TRUE(Has(Body(page), "3.")) << page;
    EXPECT_TRUE(Has(Body(page), "one</p>")) << page;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(par.Stream.Data()), par.Stream.Size()),
              stream);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(par.Codes.Data()), par.Codes.Size()),
              codes);
}

TEST(HtmlWriterTest, PicturesGoBesideThePage)
{
    THtmlFolder folder;
    TDoc doc;
    // The goal size of 1440 by 720 twips is one inch by half an inch, written as 96 by 48 pixels
    // at 96 per inch.
    ASSERT_TRUE(OpenFromMemory(
        doc,
        Rtf("A{\\pict\\pngblip\\picw2\\pich1\\picwgoal1440\\pichgoal720 " + PngHex + "}\\par")));
    const std::string page = SavePage(doc, folder.Path / "my page.htm");
    // Pictures go into a folder named after the page plus "_files", the blank percent-encoded in
    // src.
    const size_t at = page.find("<img border=\"0\" src=\"my%20page_files/");
    ASSERT_NE(at, std::string::npos) << page;
    EXPECT_TRUE(Has(page, "width=\"96\" height=\"48\">")) << page;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder.Path / "my page_files"))
        files.push_back(entry.path());
    // Exactly one file is written, holding the picture's bytes unchanged.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ReadFile(files[0]), FromHex(PngHex));
}

TEST(HtmlWriterTest, SymbolGlyphsNeverOverwriteFiles)
{
    THtmlFolder folder;
    // A fixed tick count makes glyph file names predictable, and SeparateFolder 0 puts them beside
    // the page.
    SetTickCountSource([] { return int64_t(1000); });
    TScopeGuard resetClock([] { SetTickCountSource(nullptr); });
    TSaveAsWebOptions& web = GetOptions().SaveAsWeb;
    const uint8_t separate = web.SeparateFolder;
    web.SeparateFolder = 0;
    TScopeGuard resetOption([&] { web.SeparateFolder = separate; });
    {
        // A file already using the first candidate name must survive, so the writer picks the next
        // name.
        std::ofstream existing(folder.Path / "symbol1000.png");
        existing << "keep";
    }
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, Rtf("a {\\f1 a}{\\f1 a}\\par")));
    const std::string page = SavePage(doc, folder.Path / "page.htm");
    EXPECT_EQ(ReadFile(folder.Path / "symbol1000.png"), "keep");
    // The same character in the same font is drawn once.
    const std::string img = "<img border=\"0\" src=\"symbol1000_2.png\">";
    EXPECT_TRUE(Has(page, img + img)) << page;
    // The new glyph file starts with the PNG signature.
    EXPECT_TRUE(ReadFile(folder.Path / "symbol1000_2.png").starts_with("\x89PNG"));
}
