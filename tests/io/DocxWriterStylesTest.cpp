/*
 * Tests for the DOCX writer's styles and numbering parts, built from small RTF documents opened in
 * memory. Some tests construct a TStylesRun, which runs the writer only as far as the styles part
 * so that its style table, note-reference styles and picture-bullet ids can be checked directly.
 * Others write a whole package with WriteDocxPackage and inspect the XML of "word/styles.xml" and
 * "word/numbering.xml" through TWrittenDocx and the lookup helpers in the anonymous namespace. The
 * last test reads the written bytes back with the DOCX reader and compares styles and list levels
 * with the source document.
 */
#include "DocxWriterSupport.h"
#include "foundation/TextHelpers.h"
#include "model/AutoList.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/PictureFiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The RTF of a document with the stylesheet's entries (each "{\s1 ...;}") and the body.
std::string Rtf(const std::string& stylesheet, const std::string& body,
                const std::string& lists = {})
{
    // Style 0 is always "Normal", so the stylesheet entries passed in start at \s1, and the list
    // tables go between the stylesheet and the body.
    return "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}" + stylesheet + "}" + lists + body + "}";
}

// One list level: its number type and its text, whose length byte is added here.
std::string RtfLevel(int type, const std::string& text, int textLength)
{
    // Holds "\'" plus two hex digits and the terminator, which is enough for any length from 0 to
    // 255; RTF reads this byte as the level text's length.
    char length[8];
    std::snprintf(length, sizeof length, "\\'%02x", textLength);
    return "{\\listlevel\\levelnfc" + std::to_string(type) + "\\levelstartat1{\\leveltext " +
           length + text + ";}}";
}

// A nine-level list 1 whose first three levels are "1.", "a)" and "(i)", and a simple
// list 2 whose one level is the given one.
std::string RtfLists(const std::string& simpleLevel)
{
    // Number types 0, 4 and 2 come out as decimal, lowerLetter and lowerRoman in the numbering
    // tests. The lengths count the placeholder byte as one character, so "\'00." is 2 and "(\'02)"
    // is 3.
    std::string rtf = "{\\*\\listtable{\\list" + RtfLevel(0, "\\'00.", 2) +
                      RtfLevel(4, "\\'01)", 2) + RtfLevel(2, "(\\'02)", 3);
    // Each remaining level is decimal, with its own level index as the placeholder byte. "\'0"
    // followed by one digit stays a valid hex escape for levels 3 to 8.
    for (int level = 3; level < ListLevelCount; ++level)
        rtf += RtfLevel(0, "\\'0" + std::to_string(level) + ".", 2);
    // The RTF ids 1 and 2 name the lists, and the override table maps \ls1 and \ls2 onto them; the
    // body's paragraphs refer to the \ls numbers.
    rtf += "\\listid1}{\\list\\listsimple" + simpleLevel + "\\listid2}}";
    rtf += "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
           "{\\listoverride\\listid2\\listoverridecount0\\ls2}}";
    return rtf;
}

// The writer run as far as the styles part, with the save state it works on.
class TStylesRun
{
public:
    // The members are built in declaration order: m_memory first, then m_save, which needs it
    // through Options, then Writer, which needs m_save. Reordering the declarations would hand a
    // not-yet-built object to a constructor.
    explicit TStylesRun(TDoc& doc, bool footnotes = false, bool endnotes = false)
        : m_save(doc, Options(doc, m_memory)), Writer(m_save)
    {
        // The note flags are assigned after the census, so the values the test passes are the ones
        // the writer sees.
        TakeSaveCensus(m_save);
        m_save.Footnotes = footnotes;
        m_save.Endnotes = endnotes;
        // The run stops after the styles part and writes no document body. The tests read Writer's
        // state at that point, for example that CurrentPart is back on the document part.
        Writer.BeginPackage();
        PrepareDocxStyles(Writer);
        WriteDocxNumbering(Writer);
        WriteDocxStyles(Writer);
    }

    // The ids in the writer's style-table order. Index 0 is Normal, and note-reference styles,
    // when present, come after the document's own styles.
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < Writer.Styles.Count(); ++i)
            ids.push_back(Writer.Styles[i].Id);
        return ids;
    }

private:
    // A memory target keeps the run off the file system, and the range is the whole main text.
    static TDocSavingOptions Options(TDoc& doc, TMemory& memory)
    {
        TDocSavingOptions options;
        options.Target = TDocSavingOptions::stMemory;
        options.Output = &memory;
        options.Format = fmtOfficeOpenXml;
        options.Range = doc.GetMainTextRange();
        return options;
    }

    TMemory m_memory;
    TSaveState m_save;

public:
    TDocxWriter Writer;
};

// The "w:style" of the package whose "w:styleId" is id.
const TXML& StyleElement(TWrittenDocx& written, const std::string& id)
{
    // Each byte of id is widened to one UTF-16 unit, so this only matches ASCII ids. When no style
    // matches, the tests treat the result as an empty element.
    return written.Part("word/styles.xml")
        .FindChildWithAttr("w:style", "w:styleId", std::u16string(id.begin(), id.end()));
}

// Finds the w:abstractNum whose w:abstractNumId is number written in decimal.
const TXML& AbstractList(TWrittenDocx& written, int number)
{
    const std::string id = std::to_string(number);
    return written.Part("word/numbering.xml")
        .FindChildWithAttr("w:abstractNum", "w:abstractNumId",
                           std::u16string(id.begin(), id.end()));
}

// Finds the w:lvl with the zero-based w:ilvl. A missing level gives an element whose IsEmpty is
// true, as the single-level list test checks.
const TXML& Level(const TXML& abstractList, int level)
{
    const std::string id = std::to_string(level);
    return abstractList.FindChildWithAttr("w:lvl", "w:ilvl", std::u16string(id.begin(), id.end()));
}

std::string Val(const TXML& element)
{
    // The w:val attribute as a narrow string, for comparing with plain literals.
    return std::string(ReadDocxVal(element));
}

std::string WideVal(const TXML& element)
{
    // Each UTF-16 unit is narrowed to one char, which is enough for the ASCII values compared
    // here, such as "%2)".
    std::u16string value;
    element.FindWAttrW("val", value);
    return std::string(value.begin(), value.end());
}

int32_t StyleIndex(const TDoc& doc, const std::string& name)
{
    // The round-trip test treats a negative result as a style that did not come back.
    return doc.Styles->IndexOfName(name);
}

} // namespace

// --- Style ids ----------------------------------------------------------------------------

TEST(DocxWriterStyleIds, LaterStylesKeepTheirLettersAndDigitsAndTheCounterSkipsGivenIds)
{
    // Each case lists the expected ids in style order, Normal first. For example, "My-Style" and
    // "MyStyle" both reduce to MyStyle, so the later style keeps it and the earlier one falls back
    // to the counter id Style0.
    const struct
    {
        std::string Stylesheet;
        std::vector<std::string> Ids;
    } cases[] = {
        // Names that differ in punctuation only: the later one keeps the id.
        { "{\\s1\\sbasedon0 My-Style;}{\\s2\\sbasedon0 MyStyle;}",
          { "Normal", "Style0", "MyStyle" } },
        // Ids compare without regard to case.
        { "{\\s1\\sbasedon0 My-Style;}{\\s2\\sbasedon0 my style;}",
          { "Normal", "Style0", "mystyle" } },
        // A name of no letter or digit.
        { "{\\s1\\sbasedon0 !!!;}", { "Normal", "Style0" } },
        // A style named "Style0" after one that needs a counter id: the counter moves on.
        { "{\\s1\\sbasedon0 !!!;}{\\s2\\sbasedon0 Style0;}", { "Normal", "Style1", "Style0" } },
        // ... and before it: its own id is then taken, and the counter moves on again.
        { "{\\s1\\sbasedon0 style0;}{\\s2\\sbasedon0 ++;}{\\s3\\sbasedon0 --;}",
          { "Normal", "Style2", "Style1", "Style0" } },
    };
    for (const auto& test : cases) {
        TDoc doc;
        ASSERT_TRUE(OpenFromMemory(doc, Rtf(test.Stylesheet, "Text\\par")));
        TStylesRun run(doc);
        EXPECT_EQ(run.Ids(), test.Ids) << test.Stylesheet;
        // Lower-casing every id and collecting them in a set catches two ids that differ only in
        // case: the set would then be smaller than the id list.
        std::set<std::string> lower;
        for (const std::string& id : run.Ids())
            lower.insert(AsciiLower(id));
        EXPECT_EQ(lower.size(), run.Ids().size()) << test.Stylesheet;
    }
}

// --- Note-reference styles ------------------------------------------------------------------

TEST(DocxWriterNoteStyles, OnlyASaveWithNotesWritesThemAndTheDocumentKeepsItsStyles)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, Rtf("{\\s1\\sbasedon0 Body;}", "Text\\par")));
    // The document's own style count. The note styles must be added after it, and the document's
    // list must stay at this size.
    const int32_t styleCount = doc.Styles->Count();
    {
        // Without notes, the writer's table mirrors the document's styles, and -1 marks both
        // reference styles as absent.
        TStylesRun run(doc);
        EXPECT_EQ(run.Writer.Styles.Count(), styleCount);
        EXPECT_EQ(run.Writer.FootnoteReferenceStyle, -1);
        EXPECT_EQ(run.Writer.EndnoteReferenceStyle, -1);
    }
    TWrittenDocx plain(WriteDocxPackage(doc));
    // The document has only paragraph styles, so no character style may appear in the plain
    // package.
    for (const TXML& style : plain.Part("word/styles.xml").Children())
        EXPECT_NE(style.Attr("w:type"), "character");

    // VertPosition 1 is expected to come out as superscript. CharStyle 4 must not appear as a
    // w:rStyle in the written style, as checked further down.
    doc.FootnoteRefFormat = UnsetCharFormat();
    doc.FootnoteRefFormat[TCharAttr::VertPosition] = 1;
    doc.FootnoteRefFormat[TCharAttr::CharStyle] = 4;
    doc.EndnoteRefFormat = UnsetCharFormat();
    doc.EndnoteRefFormat[TCharAttr::Italic] = 1;
    {
        TStylesRun run(doc, true, true);
        // The two reference styles are appended after the document's styles, footnote first and
        // endnote second.
        ASSERT_EQ(run.Writer.Styles.Count(), styleCount + 2);
        EXPECT_EQ(run.Writer.FootnoteReferenceStyle, styleCount);
        EXPECT_EQ(run.Writer.EndnoteReferenceStyle, styleCount + 1);
        const TStyle& footnote = *run.Writer.Styles[styleCount].Style;
        EXPECT_EQ(footnote.BuiltInType, 38);
        EXPECT_EQ(footnote.Name, "Footnote Reference");
        // The next style of the footnote reference style is its own index, which is why no w:next
        // is written for it below.
        EXPECT_EQ(footnote.NextStyle, styleCount);
        EXPECT_EQ(run.Writer.Styles[styleCount + 1].Style->Name, "Endnote Reference");
    }
    // The appended styles exist only in the writer, so the document's style list keeps its count.
    EXPECT_EQ(doc.Styles->Count(), styleCount);

    TWrittenDocx written(WriteDocxPackage(doc, { 0, true, true }));
    written.ExpectWellFormed();
    EXPECT_EQ(doc.Styles->Count(), styleCount);
    const TXML& footnote = StyleElement(written, "FootnoteReference");
    EXPECT_EQ(footnote.Attr("w:type"), "character");
    EXPECT_FALSE(footnote.HasAttr("w:default"));
    // The model's name is "Footnote Reference", while the package's w:name is in lower case.
    EXPECT_EQ(Val(footnote.FindChild("w:name")), "footnote reference");
    EXPECT_TRUE(footnote.FindChild("w:next").IsEmpty()); // its next style is itself
    EXPECT_EQ(DocxChildNames(footnote), (std::vector<std::string> { "w:name", "w:rPr" }));
    EXPECT_EQ(Val(footnote.FindChild("w:rPr").FindChild("w:vertAlign")), "superscript");
    EXPECT_TRUE(footnote.FindChild("w:rPr").FindChild("w:rStyle").IsEmpty());
    const TXML& endnote = StyleElement(written, "EndnoteReference");
    EXPECT_EQ(Val(endnote.FindChild("w:name")), "endnote reference");
    EXPECT_FALSE(endnote.FindChild("w:rPr").FindChild("w:i").IsEmpty());
}

// --- Styles part ------------------------------------------------------------------------------

TEST(DocxWriterStylesPart, StylesAreDifferencesInTheSchemasOrderOverCompleteDefaults)
{
    TDoc doc;
    ASSERT_TRUE(
        OpenFromMemory(doc, Rtf("{\\s1\\sbasedon0\\snext0 heading 1;}{\\s2\\sbasedon1 Strong;}"
                                "{\\s3\\sbasedon2\\snext3 Stronger;}",
                                "Text\\par")));
    // Styles 1 to 3 form a chain: Stronger is based on Strong, which is based on heading 1.
    // Stronger's \snext3 names itself.
    ASSERT_EQ(doc.Styles->Count(), 4);
    TStyle& strong = (*doc.Styles)[2];
    strong.CharDiffs[TCharAttr::Bold] = 1;
    strong.ParDiffs[TParAttr::Alignment] = 1;
    TStyle& stronger = (*doc.Styles)[3];
    stronger.CharDiffs[TCharAttr::Bold] = 1;   // inherited: not written again
    stronger.CharDiffs[TCharAttr::Italic] = 1; // its own
    stronger.ParDiffs[TParAttr::Alignment] = 2;
    // 0x0451 is 1105 in decimal, which is the text expected in qvx:hotKey.
    stronger.HotKey = 0x0451;

    {
        TStylesRun run(doc);
        // Every attribute of every resolved style must be set. This is what "complete defaults"
        // means: nothing is left NotSet for the differences to be measured against.
        for (int32_t i = 0; i < run.Writer.Styles.Count(); ++i) {
            for (int f = 0; f < TCharFormat::Count; ++f)
                EXPECT_NE(run.Writer.Styles[i].ResolvedChar[f], NotSet) << i << " char " << f;
            for (int f = 0; f < TParFormat::Count; ++f)
                EXPECT_NE(run.Writer.Styles[i].ResolvedPar[f], NotSet) << i << " par " << f;
        }
        // The default size 20 resolved here is also the w:sz written under w:rPrDefault.
        EXPECT_EQ(run.Writer.Styles[0].ResolvedChar[TCharAttr::Size], 20);
        EXPECT_EQ(run.Writer.Styles[3].ResolvedChar[TCharAttr::Bold], 1);
        EXPECT_FALSE(run.Writer.StylesMode);
    }

    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    const TXML& root = written.Part("word/styles.xml");
    const TXML& defaults = root.FindChild("w:docDefaults");
    EXPECT_EQ(DocxChildNames(defaults)[0], "w:rPrDefault");
    EXPECT_EQ(Val(defaults.FindChild("w:rPrDefault").FindChild("w:rPr").FindChild("w:sz")), "20");
    const TXML& spacing =
        defaults.FindChild("w:pPrDefault").FindChild("w:pPr").FindChild("w:spacing");
    // With lineRule "auto", a w:line of 240 is single spacing.
    EXPECT_EQ(spacing.Attr("w:line"), "240");
    EXPECT_EQ(spacing.Attr("w:lineRule"), "auto");

    const TXML& normal = StyleElement(written, "Normal");
    EXPECT_EQ(normal.Attr("w:default"), "1");
    EXPECT_EQ(normal.Attr("w:type"), "paragraph");
    // The id drops the space of "heading 1", while w:name keeps the name as it is.
    const TXML& heading = StyleElement(written, "Heading1");
    EXPECT_EQ(Val(heading.FindChild("w:name")), "heading 1");
    EXPECT_FALSE(heading.HasAttr("w:default"));
    // \snext0 points at Normal, so a w:next naming it is written here. Stronger, whose next is
    // itself, gets none.
    EXPECT_EQ(Val(heading.FindChild("w:next")), "Normal");

    EXPECT_FALSE(StyleElement(written, "Strong").FindChild("w:rPr").FindChild("w:b").IsEmpty());
    const TXML& element = StyleElement(written, "Stronger");
    EXPECT_EQ(Val(element.FindChild("w:basedOn")), "Strong");
    EXPECT_TRUE(element.FindChild("w:next").IsEmpty());
    EXPECT_TRUE(element.FindChild("w:rPr").FindChild("w:b").IsEmpty());
    EXPECT_FALSE(element.FindChild("w:rPr").FindChild("w:i").IsEmpty());
    // Stronger's alignment value 2 is written as "right". Strong's alignment 1 differs from it, so
    // the value counts as Stronger's own.
    EXPECT_EQ(Val(element.FindChild("w:pPr").FindChild("w:jc")), "right");
    // Comments are not elements of the tree; the order of the elements is the schema's.
    const std::vector<std::string> order = { "w:name", "w:basedOn", "w:pPr", "w:rPr",
                                             "qvx:hotKey" };
    EXPECT_EQ(DocxChildNames(element), order);
    EXPECT_EQ(element.FindChild("qvx:hotKey").Text(), u"1105");
}

// --- Numbering part ---------------------------------------------------------------------------

TEST(DocxWriterNumbering, NoListInUseWritesNoNumberingPart)
{
    TDoc doc;
    // The list exists but no paragraph or style uses it.
    ASSERT_TRUE(OpenFromMemory(doc, Rtf("", "Text\\par", RtfLists(RtfLevel(23, "\\u8226 ?", 1)))));
    TWrittenDocx written(WriteDocxPackage(doc));
    EXPECT_FALSE(written.HasMember("word/numbering.xml"));
    const std::string relationships = written.Member("word/_rels/document.xml.rels");
    EXPECT_FALSE(Has(relationships, "numbering")) << relationships;
    const std::string types = written.Member("[Content_Types].xml");
    EXPECT_FALSE(Has(types, "numbering")) << types;
}

TEST(DocxWriterNumbering, LevelsInTheSchemasOrderWithTheirFormatsTextAndLinkedStyle)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, Rtf("{\\s1\\sbasedon0 Numbered;}",
                                        "\\pard\\ls1\\ilvl0 one\\par\\pard\\ls2 two\\par",
                                        RtfLists(RtfLevel(9, "(\\'00)", 3)))));
    // The paragraph's List attribute holds the list id that the model assigned, which is not
    // necessarily the RTF \ls number.
    const int32_t nineLevels = doc.Par(0)->Format[TParAttr::List];
    const int32_t simple = doc.Par(1)->Format[TParAttr::List];
    ASSERT_NE(nineLevels, simple);
    // Styles link the level they set; the first such style wins.
    TStyle& numbered = (*doc.Styles)[1];
    numbered.ParDiffs[TParAttr::List] = nineLevels;
    numbered.ParDiffs[TParAttr::ListLevel] = 1;
    // A second style links the same list and level, so w:pStyle must name the first one, Numbered,
    // and not Later.
    auto later = std::make_unique<TStyle>(doc.Styles.get());
    later->Name = "Later";
    later->BasedOn = 0;
    later->ParDiffs[TParAttr::List] = nineLevels;
    later->ParDiffs[TParAttr::ListLevel] = 1;
    const int32_t laterIndex = doc.Styles->Add(std::move(later));
    // Adding a style to the list sets its Style attribute to its own index.
    ASSERT_EQ((*doc.Styles)[laterIndex].ParDiffs[TParAttr::Style], laterIndex);
    TAutoList& list = *doc.ListById(nineLevels);
    // Level 1's settings map as follows: Continue gives w:lvlRestart 0, Legal gives w:isLgl,
    // alignment 2 gives w:lvlJc right, lfSpace gives w:suff space, and the indent and bold give
    // w:pPr and w:rPr.
    list.Levels[1].Continue = 1;
    list.Levels[1].Legal = 1;
    list.Levels[1].NumberAlignment = 2;
    list.Levels[1].Follow = lfSpace;
    list.Levels[1].ParFormat[TParAttr::LeftIndent] = 720;
    list.Levels[1].CharFormat[TCharAttr::Bold] = 1;

    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    const std::string relationships = written.Member("word/_rels/document.xml.rels");
    EXPECT_TRUE(Has(relationships, "Target=\"numbering.xml\"")) << relationships;
    const TXML& root = written.Part("word/numbering.xml");
    EXPECT_EQ(root.Attr("xmlns:wne"), WordMlNamespace);
    // The last list first, then the numbers that name them.
    EXPECT_EQ(DocxChildNames(root),
              (std::vector<std::string> { "w:abstractNum", "w:abstractNum", "w:num", "w:num" }));
    // Abstract lists are written from the last list to the first, so the first child is abstract
    // list 2.
    EXPECT_EQ(root.Children().begin()->Attr("w:abstractNumId"), "2");
    const TXML& num = root.FindChildWithAttr("w:num", "w:numId", u"1");
    // Number 1 refers to abstract list 1, the nine-level list.
    EXPECT_EQ(Val(num.FindChild("w:abstractNumId")), "1");

    const TXML& multi = AbstractList(written, 1);
    EXPECT_EQ(Val(multi.FindChild("w:multiLevelType")), "multilevel");
    EXPECT_EQ(std::count_if(multi.Children().begin(), multi.Children().end(),
                            [](const TXML& child) { return child.Name() == "w:lvl"; }),
              ListLevelCount);
    const TXML& second = Level(multi, 1);
    EXPECT_EQ(
        DocxChildNames(second),
        (std::vector<std::string> { "w:start", "w:numFmt", "w:lvlRestart", "w:pStyle", "w:isLgl",
                                    "w:suff", "w:lvlText", "w:lvlJc", "w:pPr", "w:rPr" }));
    EXPECT_EQ(Val(second.FindChild("w:numFmt")), "lowerLetter");
    EXPECT_EQ(Val(second.FindChild("w:lvlRestart")), "0");
    EXPECT_EQ(Val(second.FindChild("w:pStyle")), "Numbered");
    EXPECT_EQ(Val(second.FindChild("w:suff")), "space");
    // The placeholder byte \'01 names level index 1, and it is written one-based as %2.
    EXPECT_EQ(WideVal(second.FindChild("w:lvlText")), "%2)");
    EXPECT_EQ(Val(second.FindChild("w:lvlJc")), "right");
    // Only level 1 is linked by a style, so level 0 has no w:pStyle.
    EXPECT_EQ(Level(multi, 0).FindChild("w:pStyle").IsEmpty(), true);
    EXPECT_EQ(Val(Level(multi, 2).FindChild("w:numFmt")), "lowerRoman");

    const TXML& single = AbstractList(written, 2);
    EXPECT_EQ(Val(single.FindChild("w:multiLevelType")), "singleLevel");
    const TXML& only = Level(single, 0);
    // Number type 9 has no name in the package: no numFmt at all.
    EXPECT_TRUE(only.FindChild("w:numFmt").IsEmpty());
    EXPECT_EQ(WideVal(only.FindChild("w:lvlText")), "(%1)");
    // A single-level list writes only level 0.
    EXPECT_TRUE(Level(single, 1).IsEmpty());
}

TEST(DocxWriterNumbering, BulletAndNoneTypesAreNamed)
{
    const struct
    {
        int Type;
        const char* Name;
    } cases[] = { { 23, "bullet" },
                  { 255, "none" },
                  { 22, "decimalZero" },
                  { 6, "cardinalText" },
                  // Every type the model counts as a bullet is one in the package too.
                  { 30, "bullet" } };
    for (const auto& test : cases) {
        TDoc doc;
        // Only the simple list is used by a paragraph, and it is checked as the package's abstract
        // list 1.
        ASSERT_TRUE(OpenFromMemory(
            doc, Rtf("", "\\pard\\ls2 two\\par", RtfLists(RtfLevel(test.Type, "x", 1)))));
        TWrittenDocx written(WriteDocxPackage(doc));
        EXPECT_EQ(Val(Level(AbstractList(written, 1), 0).FindChild("w:numFmt")), test.Name)
            << test.Type;
    }
}

TEST(DocxWriterNumbering, PictureBulletsComeFirstNumberedInTheNumberingPart)
{
    // List 1 (simple) shows picture 0; list 2's first two levels show pictures 1 and 2.
    const TBitmap dot = MakeTestBitmap(2, 2, [](int32_t, int32_t) { return 0u; });
    std::string rtf = "{\\*\\listtable{\\*\\listpicture";
    for (int i = 0; i < 3; ++i)
        rtf += "{\\*\\shppict" + RtfPngPicture(dot, 200, 200) + "}";
    // A negative picture gives a bullet level without \levelpicture.
    auto level = [](int picture) {
        return "{\\listlevel\\levelnfc23" +
               (picture < 0 ? std::string() : "\\levelpicture" + std::to_string(picture)) +
               "{\\leveltext \\'01\\u8226 ?;}}";
    };
    rtf += "}{\\list\\listsimple" + level(0) + "\\listid5}{\\list";
    // Levels 0 and 1 of the second list show pictures 1 and 2, and its other levels show none.
    for (int k = 0; k < ListLevelCount; ++k)
        rtf += level(k < 2 ? k + 1 : -1);
    rtf += "\\listid6}}{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}"
           "{\\listoverride\\listid6\\listoverridecount0\\ls2}}";
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, Rtf("", "\\pard\\ls1 one\\par\\pard\\ls2 two\\par", rtf)));
    {
        TStylesRun run(doc);
        // After the run the writer is back on the document part, with one picture-bullet id for
        // each of the three levels that show a picture.
        EXPECT_EQ(run.Writer.CurrentPart, &run.Writer.Document());
        EXPECT_EQ(run.Writer.PictureBulletIds.size(), 3u);
    }

    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    const TXML& root = written.Part("word/numbering.xml");
    const std::vector<std::string> names = DocxChildNames(root);
    // The slice below takes the first three names, so this check stops the test if fewer children
    // were written.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string> { "w:numPicBullet", "w:numPicBullet", "w:numPicBullet" }));
    // Lists go from the last to the first: list 2's levels take ids 0 and 1.
    const TXML& nine = AbstractList(written, 2);
    // The ids follow the writing order, not the RTF picture numbers. The later list is written
    // first and takes ids 0 and 1, and the first list's picture 0 gets id 2.
    EXPECT_EQ(Val(Level(nine, 0).FindChild("w:lvlPicBulletId")), "0");
    EXPECT_EQ(Val(Level(nine, 1).FindChild("w:lvlPicBulletId")), "1");
    EXPECT_TRUE(Level(nine, 2).FindChild("w:lvlPicBulletId").IsEmpty());
    const TXML& simple = Level(AbstractList(written, 1), 0);
    EXPECT_EQ(Val(simple.FindChild("w:lvlPicBulletId")), "2");
    // w:lvlPicBulletId comes between w:lvlText and w:lvlJc. No w:rPr is written because this level
    // sets no character format.
    EXPECT_EQ(DocxChildNames(simple),
              (std::vector<std::string> { "w:start", "w:numFmt", "w:suff", "w:lvlText",
                                          "w:lvlPicBulletId", "w:lvlJc", "w:pPr" }));
}

// --- Round trip -------------------------------------------------------------------------------

TEST(DocxWriterStylesRoundTrip, StyleNamesBasedOnLinksAndListLevelsComeBack)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(
        doc, Rtf("{\\s1\\sbasedon0\\snext0 heading 1;}{\\s2\\sbasedon1\\snext0 Chapter-Title;}"
                 "{\\s3\\sbasedon0 Quote;}",
                 "\\pard\\ls1\\ilvl1 one\\par", RtfLists(RtfLevel(0, "\\'00", 1)))));
    (*doc.Styles)[2].CharDiffs[TCharAttr::Italic] = 1;
    (*doc.Styles)[3].ParDiffs[TParAttr::LeftIndent] = 567;
    const std::vector<uint8_t> bytes = WriteDocxPackage(doc);

    TDoc back;
    // The bytes are read back with the program's own DOCX reader.
    ASSERT_TRUE(OpenFromMemory(back, std::string(bytes.begin(), bytes.end()), fmtOfficeOpenXml));
    // "heading 1" is looked up as "Heading 1" in the document read back.
    for (const char* name : { "Normal", "Heading 1", "Chapter-Title", "Quote" })
        EXPECT_GE(StyleIndex(back, name), 0) << name;
    const TStyleList& styles = *back.Styles;
    EXPECT_EQ(StyleIndex(back, "Normal"), 0);
    // The BasedOn and NextStyle links must point at the same named styles after the round trip,
    // even if their indices have changed.
    EXPECT_EQ(styles[StyleIndex(back, "Chapter-Title")].BasedOn, StyleIndex(back, "Heading 1"));
    EXPECT_EQ(styles[StyleIndex(back, "Heading 1")].BasedOn, 0);
    EXPECT_EQ(styles[StyleIndex(back, "Chapter-Title")].NextStyle, 0);
    EXPECT_EQ(styles[StyleIndex(back, "Chapter-Title")].CharDiffs[TCharAttr::Italic], 1);
    EXPECT_EQ(styles[StyleIndex(back, "Quote")].ParDiffs[TParAttr::LeftIndent], 567);

    // The list the paragraph uses comes back with its nine levels.
    const TAutoList* list = nullptr;
    // Scans list ids from 1 to the last one and skips ids with no list, taking the first list that
    // is not single-level.
    for (int32_t id = 1; id <= back.ListTable.LastId() && list == nullptr; ++id) {
        const TAutoList* candidate = back.ListById(id);
        if (candidate != nullptr && candidate->SingleLevel == 0)
            list = candidate;
    }
    ASSERT_NE(list, nullptr);
    // The source document's list is found through the paragraph's List attribute.
    const TAutoList& original = *doc.ListById(doc.Par(0)->Format[TParAttr::List]);
    for (int level = 0; level < ListLevelCount; ++level) {
        // The level arrays are indexed by size_t, so the int loop counter is converted once per
        // level.
        const size_t at = static_cast<size_t>(level);
        EXPECT_EQ(list->Levels[at].NumberingType, original.Levels[at].NumberingType) << level;
        EXPECT_EQ(list->Levels[at].StartNumber, original.Levels[at].StartNumber) << level;
        EXPECT_EQ(list->Levels[at].LevelText, original.Levels[at].LevelText) << level;
    }
}
