#include "formats/Xml.h"

#include "formats/ReaderLimits.h"
#include "foundation/CodePages.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

TXmlTree Parse(std::string_view text, const TXmlParseOptions& options = {})
{
    return LoadXml({ reinterpret_cast<const uint8_t*>(text.data()), text.size() }, options);
}

// A tree in one line: name, attributes as name='value', ":" and the text in quotes,
// the children in brackets. Texts and values are shown in UTF-8.
std::string Describe(const TXML& node)
{
    if (node.IsEmpty())
        return "(empty)";
    std::string line(node.Name());
    for (const TXmlAttr& attr : node.Attributes())
        line += " " + std::string(attr.Name) + "='" + std::string(attr.Value) + "'";
    if (!node.Text().empty())
        line += ":\"" + WideToUtf8(node.Text()) + "\"";
    if (node.ChildCount() > 0) {
        line += "[";
        bool first = true;
        for (const TXML& child : node.Children()) {
            if (!first)
                line += ",";
            first = false;
            line += Describe(child);
        }
        line += "]";
    }
    return line;
}

std::string ParseAndDescribe(std::string_view text, const TXmlParseOptions& options = {})
{
    return Describe(Parse(text, options).Root());
}

struct TCase
{
    std::string_view Input;
    std::string_view Tree;
};

void ExpectTrees(const std::vector<TCase>& cases, const TXmlParseOptions& options = {})
{
    for (const TCase& c : cases)
        EXPECT_EQ(ParseAndDescribe(c.Input, options), c.Tree) << "input: " << c.Input;
}

constexpr TXmlParseOptions Trimmed { .TrimText = true };
constexpr TXmlParseOptions Mixed { .MixedContent = true };
constexpr TXmlParseOptions Odf { .OdfWhitespace = true };

const std::vector<TCase> StructureCases = {
    { "<a>x<b/>y</a>", "a:\"xy\"[b]" },
    { "<w:p><w:r><w:t>Hi</w:t></w:r><w:r/></w:p>", "w:p[w:r[w:t:\"Hi\"],w:r]" },
    { "<a x=\"1\" y=\"two\"><b z=\"\"/></a>", "a x='1' y='two'[b z='']" },
    // Blanks around the equals sign; apostrophes as quotes; a value holding the
    // other quote.
    { "<a x = \"1\" y='2' z='say \"hi\"'/>", "a x='1' y='2' z='say \"hi\"'" },
    // An unquoted value is dropped, and so is its text, read as a bare name.
    { "<a x=1 y=\"2\" flag/>", "a y='2'" },
    // Any end tag closes the open element; a root left open ends with the input.
    { "<a><b></c>x</a>", "a:\"x\"[b]" },
    { "<a><b>x<c>", "a[b:\"x\"[c]]" },
    { "<a/><b/>", "a" },
    { "<a b=\"x\"/ junk>after", "a b='x'" },
    // Declaration, document type with an internal subset, processing instruction,
    // byte-order mark and stray text before the root.
    { "\xEF\xBB\xBFjunk<?xml version=\"1.0\"?>\r\n<!DOCTYPE a [<!ENTITY e \"x\"><!ELEMENT a "
      "ANY>]>"
      "<?pi x?><a>&e;</a>",
      "a" },
    // A zero byte in markup separates like a blank.
    { std::string_view("<a\0b x=\"1\"\0/>", 14), "a x='1'" },
    // Duplicate attributes are both kept, and lookups find the first.
    { "<a x=\"1\" x=\"2\"/>", "a x='1' x='2'" },
};

TEST(XmlParser, ReadsElementsAttributesAndText)
{
    ExpectTrees(StructureCases);
}

TEST(XmlParser, InputWithoutElementGivesEmptyTree)
{
    for (const std::string_view input :
         { "", "   ", "text only", "<?xml version=\"1.0\"?>", "<!-- qvx:a=1 -->", "</a>",
           "<!DOCTYPE a [<!ENTITY e \"<\">]>" }) {
        const TXmlTree tree = Parse(input);
        EXPECT_FALSE(tree.HasRoot()) << input;
        EXPECT_TRUE(tree.Root().IsEmpty()) << input;
    }
}

const std::vector<TCase> TextCases = {
    // Line breaks in character data vanish; a tab stays, raw or referenced.
    { "<a>a\r\nb</a>", "a:\"ab\"" },
    { "<a>a\tb&#9;c</a>", "a:\"a\tb\tc\"" },
    // References: hexadecimal, decimal, predefined, unknown, line feed, above the
    // first plane's end; then the other predefined ones.
    { "<a>&#x41;&#65;&amp;&nbsp;&#10;&#x110000;|&lt;&gt;&apos;&quot;</a>", "a:\"AA&|<>'\"\"" },
    // Broken references give nothing; an "&" without ";" stands for itself.
    { "<a>&#;&#x;&#12a;&#0;&#1;x</a>", "a:\"x\"" },
    { "<a>AT&T and R&D</a>", "a:\"AT&T and R&D\"" },
    // Characters beyond U+FFFF: four bytes, a reference, a referenced pair, and the
    // two three-byte halves that older files hold.
    { "<a>\xF0\x9F\x98\x80|&#x1F600;|&#xD83D;&#xDE00;|\xED\xA0\xBD\xED\xB8\x80</a>",
      "a:\"\xF0\x9F\x98\x80|\xF0\x9F\x98\x80|\xF0\x9F\x98\x80|\xF0\x9F\x98\x80\"" },
    // A stray byte is skipped alone; a lone surrogate half becomes U+FFFD; an
    // overlong form is not a character.
    { "<a>a\x80"
      "bc\xFF"
      "d\xC3</a>",
      "a:\"abcd\"" },
    { "<a>x\xED\xA0\xBDy&#xDC00;z</a>", "a:\"x\xEF\xBF\xBDy\xEF\xBF\xBDz\"" },
    { "<a>\xC0\xBCx\xE0\x80\xBC</a>", "a:\"x\"" },
    // Other raw control characters vanish, a zero byte among them.
    { std::string_view("<a>a\x01\x1F\0b</a>", 12), "a:\"ab\"" },
    // U+FFFE and U+FFFF are no XML characters.
    { "<a>x\xEF\xBF\xBE&#xFFFF;y</a>", "a:\"xy\"" },
    // CDATA sections are character data as they stand.
    { "<a>x<![CDATA[<b>&amp;]]>y</a>", "a:\"x<b>&amp;y\"" },
    { "<a>x<![CDATA[open", "a:\"xopen\"" },
    // Non-ASCII text in two and three bytes.
    { "<a>\xC3\xA9\xE2\x82\xAC</a>", "a:\"\xC3\xA9\xE2\x82\xAC\"" },
};

TEST(XmlParser, DecodesCharacterData)
{
    ExpectTrees(TextCases);
}

const std::vector<TCase> AttributeCases = {
    { "<a v=\"&lt;&amp;&#x41;&#9;&#10;&#13;&quot;&apos;\"/>", "a v='<&A\t\n\r\"''" },
    // Raw line breaks vanish from values too; emoji stay whole.
    { "<a v=\"a\r\nb\" w=\"\xF0\x9F\x98\x80&#x1F600;\"/>",
      "a v='ab' w='\xF0\x9F\x98\x80\xF0\x9F\x98\x80'" },
    { "<a v=\"\xED\xA0\xBD\xED\xB8\x80|x\x80y|&#xD800;\"/>",
      "a v='\xF0\x9F\x98\x80|xy|\xEF\xBF\xBD'" },
    { "<a v=\"R&D\"/>", "a v='R&D'" },
};

TEST(XmlParser, DecodesAttributeValues)
{
    ExpectTrees(AttributeCases);
}

const std::vector<TCase> CommentCases = {
    { "<a><!-- qvx:caretPosPar=12 --><b/></a>", "a[qvx:caretPosPar:\"12\",b]" },
    // Without the blanks, or without "=", an extension comment leaves nothing.
    { "<a><!--qvx:caretPosPar=12--></a>", "a" },
    { "<a><!-- qvx:caretPosPar --></a>", "a" },
    // The key must do as an element name; the value loses what character data loses.
    { "<a><!-- qvx:a b=1 --><!-- qvx:c/d=1 --></a>", "a" },
    { "<a><!-- qvx:k=1\r\n\t2 --></a>", "a[qvx:k:\"1\t2\"]" },
    // The value may hold "=" itself.
    { "<a><!-- qvx:k=a=b --></a>", "a[qvx:k:\"a=b\"]" },
    // Every comment ends at "-->", whatever ">" it holds.
    { "<a>x<!--y>z-->w</a>", "a:\"xw\"" },
    { "<a>x<!-- unclosed > <b/>", "a:\"x\"" },
    { "<!-- qvx:outside=1 --><a/>", "a" },
};

TEST(XmlParser, CommentsAndExtensionComments)
{
    ExpectTrees(CommentCases);
}

TEST(XmlParser, TrimsTextUnlessSpaceIsPreserved)
{
    ExpectTrees(
        {
            { "<w:t> a </w:t>", "w:t:\"a\"" },
            { "<w:t xml:space=\"preserve\"> a </w:t>", "w:t xml:space='preserve':\" a \"" },
            // xml:space holds for the children, until "default" turns trimming back on.
            { "<r xml:space=\"preserve\"><t> a </t><d xml:space=\"default\"><t> b </t></d></r>",
              "r xml:space='preserve'[t:\" a \",d xml:space='default'[t:\"b\"]]" },
            // Each run is trimmed on its own; only blanks are trimmed.
            { "<a> x <b/> y </a>", "a:\"xy\"[b]" },
            { "<a>\t x \xC2\xA0</a>", "a:\"\t x \xC2\xA0\"" },
            // Line breaks vanish before trimming, so indentation leaves nothing.
            { "<w:p>\r\n  <w:r/>\r\n</w:p>", "w:p[w:r]" },
            // A CDATA section belongs to the run around it.
            { "<a> x<![CDATA[ ]]>y </a>", "a:\"x y\"" },
        },
        Trimmed);
    // Without trimming every blank stays.
    ExpectTrees({ { "<a> x <b/> y </a>", "a:\" x  y \"[b]" } });
}

TEST(XmlParser, MixedContentKeepsRunsInOrder)
{
    ExpectTrees(
        {
            { "<a>x<b/>y</a>", "a[content:qvx:\"x\",b,content:qvx:\"y\"]" },
            // A run that decodes to nothing is still a node.
            { "<a>\r\n<b>t</b>\r\n</a>", "a[content:qvx,b[content:qvx:\"t\"],content:qvx]" },
            { "<a>x<!-- qvx:k=v -->y</a>", "a[content:qvx:\"x\",qvx:k:\"v\",content:qvx:\"y\"]" },
        },
        Mixed);
}

TEST(XmlParser, OdfTrimmingFollowsElementNames)
{
    ExpectTrees(
        {
            { "<office:text> a <text:p> b </text:p><text:h> c </text:h></office:text>",
              "office:text:\"a\"[text:p:\" b \",text:h:\" c \"]" },
            { "<x><text:span> a </text:span><text:a> b </text:a><text:list-item> c "
              "</text:list-item></x>",
              "x[text:span:\" a \",text:a:\" b \",text:list-item:\"c\"]" },
            { "<x><text:bookmark> a </text:bookmark><text:bookmark-start> b </text:bookmark-start>"
              "<text:bookmark-ref> c </text:bookmark-ref><text:ref-point> d </text:ref-point>"
              "<text:ref-poin> e </text:ref-poin></x>",
              "x[text:bookmark:\" a \",text:bookmark-start:\" b \",text:bookmark-ref:\"c\","
              "text:ref-point:\" d \",text:ref-poin:\"e\"]" },
            { "<x><number:text> a </number:text><text:> b </text:></x>",
              "x[number:text:\" a \",text::\"b\"]" },
            // xml:space means nothing here.
            { "<text:list xml:space=\"preserve\"> a </text:list>",
              "text:list xml:space='preserve':\"a\"" },
            // A line break is a blank: words around it stay apart, and it is trimmed
            // where blanks are.
            { "<x><text:p>a\nb\r\nc</text:p><text:list>\n  d\n</text:list></x>",
              "x[text:p:\"a b  c\",text:list:\"d\"]" },
        },
        Odf);
}

std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

TEST(XmlParser, NestingIsCapped)
{
    const TXmlTree deepest = Parse(Nested(MaxXmlDepth));
    const TXML* node = &deepest.Root();
    int depth = 1;
    while (node->ChildCount() > 0) {
        node = &*node->Children().begin();
        ++depth;
    }
    EXPECT_EQ(depth, MaxXmlDepth);
    EXPECT_EQ(WideToUtf8(node->Text()), "x");

    EXPECT_THROW(Parse(Nested(MaxXmlDepth + 1)), TXmlFormatError);
    EXPECT_THROW(Parse(Nested(300)), TXmlFormatError);
    // An empty element counts as deep as an open one, in unclosed elements too.
    std::string unclosed;
    for (int i = 0; i < MaxXmlDepth; ++i)
        unclosed += "<e>";
    EXPECT_NO_THROW(Parse(unclosed));
    EXPECT_THROW(Parse(unclosed + "<leaf/>"), TXmlFormatError);
    // Runs of mixed content and extension comments are nodes as deep as elements.
    EXPECT_NO_THROW(Parse(Nested(MaxXmlDepth - 1), Mixed));
    EXPECT_THROW(Parse(Nested(MaxXmlDepth), Mixed), TXmlFormatError);
    EXPECT_THROW(Parse(unclosed + "<!-- qvx:k=v -->"), TXmlFormatError);
    // Many siblings are no nesting.
    std::string wide = "<r>";
    for (int i = 0; i < 10000; ++i)
        wide += "<e/>";
    EXPECT_EQ(Parse(wide + "</r>").Root().ChildCount(), 10000u);
}

std::string Utf16(std::u16string_view text, bool bigEndian, bool mark)
{
    std::string bytes;
    const std::u16string all = mark ? u"\xFEFF" + std::u16string(text) : std::u16string(text);
    for (const char16_t c : all) {
        const char high = char(c >> 8);
        const char low = char(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(XmlParser, ReadsUtf16Parts)
{
    const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><w:t "
                                u"a=\"\U0001F600\">x\U0001D11E\xD800y</w:t>";
    const std::string expected = "w:t a='\xF0\x9F\x98\x80':\"x\xF0\x9D\x84\x9E\xEF\xBF\xBDy\"";
    for (const bool bigEndian : { false, true }) {
        for (const bool mark : { false, true })
            EXPECT_EQ(ParseAndDescribe(Utf16(text, bigEndian, mark)), expected)
                << "big endian " << bigEndian << ", mark " << mark;
    }
}

TEST(XmlTree, LookupsChainThroughTheEmptyNode)
{
    const TXmlTree tree = Parse("<r x=\"1\" w:val=\"v\xC3\xA9\" w:b=\"\"><c n=\"a\"/><c "
                                "n=\"\xF0\x9F\x98\x80\" k=\"2\"><d/></c></r>");
    const TXML& root = tree.Root();
    EXPECT_TRUE(root.FindChild("missing").FindChild("d").IsEmpty());
    EXPECT_TRUE(root.FindChild("missing").Rels().IsEmpty());
    EXPECT_EQ(root.FindChild("c").Attr("n"), "a");
    EXPECT_EQ(root.FindChildWithAttr("c", "n", u"\U0001F600").Attr("k"), "2");
    EXPECT_TRUE(root.FindChildWithAttr("c", "n", u"b").IsEmpty());
    EXPECT_EQ(root.Attr("absent"), "");
    EXPECT_TRUE(root.HasAttr("x"));
    EXPECT_FALSE(root.HasAttr("y"));

    std::u16string wide = u"kept";
    EXPECT_FALSE(root.FindAttrW("y", wide));
    EXPECT_EQ(wide, u"kept");
    EXPECT_TRUE(root.FindAttrW("w:val", wide));
    EXPECT_EQ(wide, u"v\u00E9");

    std::string narrow = "old";
    EXPECT_TRUE(root.FindWAttr("val", narrow));
    EXPECT_EQ(narrow, "v\xC3\xA9");
    EXPECT_TRUE(root.FindWAttr("b", narrow));
    EXPECT_EQ(narrow, "");
    narrow = "old";
    EXPECT_FALSE(root.FindWAttr("x", narrow));
    EXPECT_EQ(narrow, "");
    wide = u"old";
    EXPECT_FALSE(root.FindWAttrW("missing", wide));
    EXPECT_EQ(wide, u"");
    EXPECT_TRUE(root.FindWAttrW("val", wide));
    EXPECT_EQ(wide, u"v\u00E9");
}

TEST(XmlTree, MovingKeepsNodesInPlace)
{
    TXmlTree tree = Parse("<r><c>t</c></r>");
    const TXML* child = &tree.Root().FindChild("c");
    TXmlTree moved = std::move(tree);
    EXPECT_EQ(&moved.Root().FindChild("c"), child);
    EXPECT_EQ(WideToUtf8(child->Text()), "t");
    EXPECT_FALSE(tree.HasRoot()); // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_TRUE(tree.Root().IsEmpty());
    TXmlTree other = Parse("<o/>");
    other = std::move(moved);
    EXPECT_EQ(&other.Root().FindChild("c"), child);
}

// --- Writer ----------------------------------------------------------------------

std::string Save(const TXML& root, const TXmlWriteOptions& options = {})
{
    return SaveXml(root, "", options);
}

TEST(XmlWriter, EscapesTextAndAttributeValues)
{
    struct TEscapeCase
    {
        std::u16string_view Value;
        std::string_view Text;
        std::string_view Attribute;
    };
    const TEscapeCase cases[] = {
        { u"\"'<>&", "\"'&lt;&gt;&amp;", "&quot;&apos;&lt;&gt;&amp;" },
        // Tab, LF and CR survive in values as references; other control characters
        // are not XML and are dropped.
        { u"a\tb\nc\rd\x01"
          u"e\x1F"
          u"f",
          "a\tb\nc\rdef", "a&#9;b&#10;c&#13;def" },
        { u"\U0001F600\U0001D11E", "\xF0\x9F\x98\x80\xF0\x9D\x84\x9E",
          "\xF0\x9F\x98\x80\xF0\x9D\x84\x9E" },
        // A lone surrogate half becomes U+FFFD; U+FFFE and U+FFFF are not XML.
        { u"\xD800x\xDC00", "\xEF\xBF\xBDx\xEF\xBF\xBD", "\xEF\xBF\xBDx\xEF\xBF\xBD" },
        { u"a\xFFFE\xFFFF"
          u"b\xE9",
          "ab\xC3\xA9", "ab\xC3\xA9" },
    };
    for (const TEscapeCase& c : cases) {
        TXmlTree tree = NewXmlTree("r");
        tree.MutableRoot().SetText(c.Value);
        EXPECT_EQ(Save(tree.Root()), "<r>" + std::string(c.Text) + "</r>");
        TXmlTree withValue = NewXmlTree("r");
        withValue.MutableRoot().AddAttrW("v", c.Value);
        EXPECT_EQ(Save(withValue.Root()), "<r v=\"" + std::string(c.Attribute) + "\"/>");
    }
}

// A small document as a writer builds it.
TXmlTree BuildDocument()
{
    TXmlTree tree = NewXmlTree("w:document");
    TXML& root = tree.MutableRoot();
    root.AddAttr("xmlns:w", "urn:w");
    TXML& paragraph = root.AddChildW("body").AddChildW("p");
    TXML& properties = paragraph.AddChildW("pPr");
    properties.AddChildW("jc").AddWAttr("val", "center");
    TXML& run = paragraph.AddChildW("r");
    run.AddChildW("t").SetText(u" lead and trail ");
    run.AddChildW("t").SetText(u"plain");
    TXML& comment = paragraph.AddChild("qvx:caretPosPar");
    comment.SetText(u"12");
    comment.SetIsComment(true);
    return tree;
}

TEST(XmlWriter, WritesElementsCommentsAndOptions)
{
    const TXmlTree tree = BuildDocument();
    EXPECT_EQ(SaveXml(tree.Root(), "<?xml version=\"1.0\"?>\r"),
              "<?xml version=\"1.0\"?>\r<w:document xmlns:w=\"urn:w\"><w:body><w:p><w:pPr><w:jc "
              "w:val=\"center\"/></w:pPr><w:r><w:t> lead and trail </w:t><w:t>plain</w:t></w:r>"
              "<!-- qvx:caretPosPar=12 --></w:p></w:body></w:document>");
    EXPECT_EQ(Save(tree.Root(), { .MarkSpace = true }),
              "<w:document xmlns:w=\"urn:w\"><w:body><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
              "<w:r><w:t xml:space=\"preserve\"> lead and trail </w:t><w:t>plain</w:t></w:r>"
              "<!-- qvx:caretPosPar=12 --></w:p></w:body></w:document>");

    TXmlTree small = NewXmlTree("html");
    small.MutableRoot().AddChild("p").SetText(u"x");
    small.MutableRoot().AddChild("br");
    EXPECT_EQ(Save(small.Root(), { .LineBreaks = true }),
              "\r\n<html>\r\n<p>x</p>\r\n<br/>\r\n</html>");

    EXPECT_EQ(SaveXml(EmptyXmlNode(), "prolog"), "prolog");
}

TEST(XmlWriter, MarksSpaceOnlyWhereNoMarkIsThere)
{
    const TXmlTree tree =
        Parse("<r><t xml:space=\"preserve\"> a </t><t>b </t><t> </t><t>c</t></r>");
    EXPECT_EQ(Save(tree.Root(), { .MarkSpace = true }),
              "<r><t xml:space=\"preserve\"> a </t><t xml:space=\"preserve\">b </t><t "
              "xml:space=\"preserve\"> </t><t>c</t></r>");
}

TEST(XmlWriter, CommentValuesGoThroughTheAnsiCodePage)
{
    const int32_t saved = GetDefaultCodePage();
    SetDefaultCodePage(1252);
    TXmlTree tree = NewXmlTree("r");
    TXML& comment = tree.MutableRoot().AddChild("qvx:styleHotKey");
    comment.SetText(u"Caf\u00E9 \u0416");
    comment.SetIsComment(true);
    const std::string written = Save(tree.Root());
    const std::string_view start = "<r><!-- qvx:styleHotKey=Caf\xE9 ";
    EXPECT_EQ(written.substr(0, start.size()), start);
    // Characters outside the code page do not come back.
    const std::string reread =
        WideToUtf8(Parse(written).Root().FindChild("qvx:styleHotKey").Text());
    EXPECT_EQ(reread.substr(0, 6), "Caf\xC3\xA9 ");
    EXPECT_EQ(reread.find("\xD0\x96"), std::string::npos);
    SetDefaultCodePage(saved);
}

TEST(XmlTree, BuildersKeepNamesValuesAndLinks)
{
    TXmlTree rels = NewXmlTree("Relationships");
    TXmlTree tree = NewXmlTree("w:document");
    TXML& root = tree.MutableRoot();
    root.SetFileName("word/document.xml");
    root.SetRels(rels.Root());
    std::string name = "w:x";
    std::string value = "v\xF0\x9F\x98\x80";
    root.AddAttr(name, value);
    for (int i = 0; i < 20; ++i)
        root.AddAttr("a" + std::to_string(i), std::to_string(i));
    // Invalid UTF-8 and zero bytes from a builder are left out.
    root.AddAttr("bad", std::string_view("a\xFF\0b\xC3", 5));
    name.assign("overwritten");
    value.assign("overwritten");
    EXPECT_EQ(root.FileName(), "word/document.xml");
    EXPECT_EQ(&root.Rels(), &rels.Root());
    EXPECT_EQ(root.Attr("w:x"), "v\xF0\x9F\x98\x80");
    EXPECT_EQ(root.Attr("a19"), "19");
    EXPECT_EQ(root.Attr("bad"), "ab");
    EXPECT_EQ(root.Attributes().size(), 22u);
    const std::string_view start = "w:document w:x='v\xF0\x9F\x98\x80' a0='0'";
    EXPECT_EQ(Describe(root).substr(0, start.size()), start);
}

// Whatever the parser reads, the writer writes so that the parser reads it again the
// same: every default-mode case above, and trees built with awkward content.
TEST(XmlWriter, OutputReadsBackToTheSameTree)
{
    for (const std::vector<TCase>* cases :
         { &StructureCases, &TextCases, &AttributeCases, &CommentCases }) {
        for (const TCase& c : *cases) {
            const TXmlTree tree = Parse(c.Input);
            const std::string written = SaveXml(tree.Root(), "<?xml version=\"1.0\"?>\r");
            EXPECT_EQ(ParseAndDescribe(written), Describe(tree.Root())) << "input: " << c.Input;
        }
    }

    TXmlTree built = NewXmlTree("r");
    TXML& root = built.MutableRoot();
    const std::u16string awkward = u"\U0001F600 <&>\"' \t\u00E9\u20AC\U0001D11E";
    root.AddAttrW("v", awkward + u"\n\r");
    root.AddChild("t").SetText(awkward);
    root.AddChild("t").SetText(u"  ");
    TXML& comment = root.AddChild("qvx:k");
    comment.SetText(u"1=2");
    comment.SetIsComment(true);
    const std::string text = WideToUtf8(awkward);
    EXPECT_EQ(ParseAndDescribe(Save(root)),
              "r v='" + text + "\n\r'[t:\"" + text + "\",t:\"  \",qvx:k:\"1=2\"]");

    // With the spaces marked, a trimming reader keeps them.
    const TXmlTree document = BuildDocument();
    EXPECT_EQ(Parse(Save(document.Root(), { .MarkSpace = true }), Trimmed)
                  .Root()
                  .FindChild("w:body")
                  .FindChild("w:p")
                  .FindChild("w:r")
                  .FindChild("w:t")
                  .Text(),
              u" lead and trail ");
}

} // namespace
