/*
 * Drives the DOCX writer's paragraph and run property writers directly on hand-built formats and
 * compares the XML they produce. A fixture opens a two-style document, builds a save state and a
 * writer over it, and gives style 1 the file id "Heading1" so style references show in the output.
 * Par and Run start from fully unset formats, apply one lambda, write into a throwaway root and
 * serialize its children. Each case therefore shows exactly which set fields produce which
 * elements and in what order. Tab stops are registered with the shared tab manager and checked
 * against the stops a paragraph's style already gives.
 */
#include "DocxWriterSupport.h"
#include "foundation/LongArrays.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <functional>

namespace {

// A writer over a small document whose style 1 is known as "Heading1" in the file.
class DocxWriterFormats : public ::testing::Test
{
protected:
    // The writer is built over the save state, and the save state over the document and options.
    // The members are declared in that order, so destruction runs writer first, then save state,
    // then options, memory and document. The ASSERT guards the index 1 used on the next line.
    void SetUp() override
    {
        ASSERT_TRUE(OpenFromMemory(m_doc, "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}"
                                          "{\\s1\\sbasedon0 heading 1;}}Text\\par}"));
        m_options.Target = TDocSavingOptions::stMemory;
        m_options.Output = &m_memory;
        m_save = std::make_unique<TSaveState>(m_doc, m_options);
        m_writer = std::make_unique<TDocxWriter>(*m_save);
        ASSERT_GE(m_writer->Styles.Count(), 2);
        m_writer->Styles[1].Id = "Heading1";
    }

    // An unset format writes nothing, so Par returns "" when the lambda sets no field. A written
    // but empty element shows as "<w:pPr/>".
    std::string Par(const std::function<void(TParFormat&)>& set)
    {
        TParFormat format = UnsetParFormat();
        set(format);
        TXmlTree tree = NewXmlTree("x");
        WriteDocxParProps(*m_writer, format, tree.MutableRoot());
        return Inner(tree);
    }
    std::string Run(const std::function<void(TCharFormat&)>& set)
    {
        TCharFormat format = UnsetCharFormat();
        set(format);
        TXmlTree tree = NewXmlTree("x");
        WriteDocxRunProps(*m_writer, format, tree.MutableRoot());
        return Inner(tree);
    }
    // Serializes only the root's children, so the dummy "x" root never appears in expected
    // strings.
    static std::string Inner(const TXmlTree& tree)
    {
        std::string out;
        for (const TXML& child : tree.Root().Children())
            AppendXml(out, child);
        return out;
    }

    TDoc m_doc;
    TMemory m_memory;
    TDocSavingOptions m_options;
    std::unique_ptr<TSaveState> m_save;
    std::unique_ptr<TDocxWriter> m_writer;
};

// Packs each stop and returns the tab manager's index for the table, which is the value a format's
// TabTable field holds.
int32_t TabTable(std::initializer_list<TTabStop> stops)
{
    TTabTable table;
    for (const TTabStop& stop : stops)
        table.Add(PackTabStop(stop.Position, stop.Alignment, stop.Leader));
    return GetTabManager().FindOrAddTable(table);
}

} // namespace

TEST_F(DocxWriterFormats, ParagraphPropertiesAreWrittenOnlyForSetFieldsInSchemaOrder)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TParFormat&)> Set;
        std::string Expected;
    };
    // Setting only style 0 still writes the element, but empty. A negative SpaceBefore (-20)
    // becomes automatic spacing with w:before="280". A set SpaceAfter also writes
    // afterAutospacing="0".
    const std::vector<TCase> cases = {
        { "nothing set", [](TParFormat&) {}, "" },
        { "the default style only", [](TParFormat& f) { f[TParAttr::Style] = 0; }, "<w:pPr/>" },
        { "automatic space before", [](TParFormat& f) { f[TParAttr::SpaceBefore] = -20; },
          "<w:pPr><w:spacing w:before=\"280\" w:beforeAutospacing=\"1\"/></w:pPr>" },
        { "exact line spacing",
          [](TParFormat& f) {
              // LineSpacing -300 with multiple 0 gives the exact rule at 300. 360 with multiple 1
              // gives the auto rule.
              f[TParAttr::LineSpacing] = -300;
              f[TParAttr::LineSpacingMultiple] = 0;
          },
          "<w:pPr><w:spacing w:line=\"300\" w:lineRule=\"exact\"/></w:pPr>" },
        { "multiple line spacing and space after",
          [](TParFormat& f) {
              f[TParAttr::LineSpacing] = 360;
              f[TParAttr::LineSpacingMultiple] = 1;
              f[TParAttr::SpaceAfter] = 120;
          },
          "<w:pPr><w:spacing w:after=\"120\" w:afterAutospacing=\"0\" w:line=\"360\" "
          "w:lineRule=\"auto\"/></w:pPr>" },
        { "hanging indent",
          [](TParFormat& f) {
              // FirstIndent -360 is written as w:hanging="360" beside the left indent.
              f[TParAttr::FirstIndent] = -360;
              f[TParAttr::LeftIndent] = 720;
          },
          "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>" },
        { "no list, and an alignment outside the table",
          [](TParFormat& f) {
              // List 0 writes numId 0. Alignment 7 writes no w:jc at all.
              f[TParAttr::List] = 0;
              f[TParAttr::Alignment] = 7;
          },
          "<w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr></w:pPr>" },
        { "schema order",
          [](TParFormat& f) {
              // The fields are set roughly in reverse of where they appear, so the output order
              // comes from the writer, not from the lambda. Alignment 3 is written as "both", and
              // style 1 as its id "Heading1".
              f[TParAttr::OutlineLevel] = 0;
              f[TParAttr::Alignment] = 3;
              f[TParAttr::ContextualSpacing] = 1;
              f[TParAttr::RightIndent] = 10;
              f[TParAttr::SpaceBefore] = 0;
              f[TParAttr::NoHyphenate] = 1;
              f[TParAttr::ListLevel] = 2;
              f[TParAttr::WidowControl] = 0;
              f[TParAttr::KeepWithNext] = 1;
              f[TParAttr::Style] = 1;
          },
          "<w:pPr><w:pStyle w:val=\"Heading1\"/><w:keepNext/><w:widowControl w:val=\"0\"/>"
          "<w:numPr><w:ilvl w:val=\"2\"/></w:numPr><w:suppressAutoHyphens/>"
          "<w:spacing w:before=\"0\" w:beforeAutospacing=\"0\"/><w:ind w:right=\"10\"/>"
          "<w:contextualSpacing/><w:jc w:val=\"both\"/><w:outlineLvl w:val=\"0\"/></w:pPr>" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Par(c.Set), c.Expected) << c.Name;

    // A style's own paragraph properties never name the style.
    m_writer->StylesMode = true;
    EXPECT_EQ(Par([](TParFormat& f) { f[TParAttr::Style] = 1; }), "<w:pPr/>");
}

TEST_F(DocxWriterFormats, RunPropertiesAreWrittenOnlyForSetFieldsInSchemaOrder)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TCharFormat&)> Set;
        std::string Expected;
    };
    // Bold 0 writes w:val="0", while bold on writes a bare element. Highlight 0x00FFFF maps to
    // "yellow" and ColorAuto to "none". Any other colour becomes shading with its bytes reversed:
    // 0x563412 gives fill "123456". VertOffset 3 is doubled to position 6. Language 1024 writes
    // noProof instead of a tag. An underline colour alone writes w:u with only w:color. CharStyle
    // -1 leaves an empty rPr.
    const std::vector<TCase> cases = {
        { "nothing set", [](TCharFormat&) {}, "" },
        { "bold off", [](TCharFormat& f) { f[TCharAttr::Bold] = 0; },
          "<w:rPr><w:b w:val=\"0\"/></w:rPr>" },
        { "bold on", [](TCharFormat& f) { f[TCharAttr::Bold] = 1; }, "<w:rPr><w:b/></w:rPr>" },
        { "a highlight colour", [](TCharFormat& f) { f[TCharAttr::Highlight] = 0x00FFFF; },
          "<w:rPr><w:highlight w:val=\"yellow\"/></w:rPr>" },
        { "no highlight", [](TCharFormat& f) { f[TCharAttr::Highlight] = ColorAuto; },
          "<w:rPr><w:highlight w:val=\"none\"/></w:rPr>" },
        { "another colour is shading", [](TCharFormat& f) { f[TCharAttr::Highlight] = 0x563412; },
          "<w:rPr><w:shd w:fill=\"123456\"/></w:rPr>" },
        { "a raised run", [](TCharFormat& f) { f[TCharAttr::VertOffset] = 3; },
          "<w:rPr><w:position w:val=\"6\"/></w:rPr>" },
        { "no proofing", [](TCharFormat& f) { f[TCharAttr::Language] = 1024; },
          "<w:rPr><w:noProof w:val=\"1\"/></w:rPr>" },
        { "a language", [](TCharFormat& f) { f[TCharAttr::Language] = 1033; },
          "<w:rPr><w:lang w:val=\"en-US\"/></w:rPr>" },
        { "an underline colour without a kind",
          [](TCharFormat& f) { f[TCharAttr::UnderlineColor] = 0x0000FF; },
          "<w:rPr><w:u w:color=\"FF0000\"/></w:rPr>" },
        { "no character style", [](TCharFormat& f) { f[TCharAttr::CharStyle] = -1; }, "<w:rPr/>" },
        { "schema order",
          [](TCharFormat& f) {
              // Fifteen fields set out of order come back as fifteen elements in the writer's
              // fixed order. Underline 3 becomes "double", VertPosition 1 becomes "superscript",
              // and Engrave becomes w:imprint.
              f[TCharAttr::Language] = 1031;
              f[TCharAttr::VertPosition] = 1;
              f[TCharAttr::Highlight] = 0x563412;
              f[TCharAttr::Underline] = 3;
              f[TCharAttr::Size] = 24;
              f[TCharAttr::KerningThreshold] = 16;
              f[TCharAttr::HorzScale] = 150;
              f[TCharAttr::CharSpacing] = -20;
              f[TCharAttr::Color] = ColorAuto;
              f[TCharAttr::Engrave] = 1;
              f[TCharAttr::DoubleStrike] = 1;
              f[TCharAttr::SmallCaps] = 1;
              f[TCharAttr::AllCaps] = 0;
              f[TCharAttr::Italic] = 1;
              f[TCharAttr::CharStyle] = 1;
          },
          "<w:rPr><w:rStyle w:val=\"Heading1\"/><w:i/><w:caps w:val=\"0\"/><w:smallCaps/>"
          "<w:dstrike/><w:imprint/><w:color w:val=\"auto\"/><w:spacing w:val=\"-20\"/>"
          "<w:w w:val=\"150\"/><w:kern w:val=\"16\"/><w:sz w:val=\"24\"/>"
          "<w:u w:val=\"double\"/><w:shd w:fill=\"123456\"/><w:vertAlign w:val=\"superscript\"/>"
          "<w:lang w:val=\"de-DE\"/></w:rPr>" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Run(c.Set), c.Expected) << c.Name;
}

TEST_F(DocxWriterFormats, TabStopsAreWrittenAgainstTheStyleOrItsBasedOnChain)
{
    // The style's stops are left at 720 and right with dots at 1440.
    const int32_t styleTabs = TabTable({ { 720, taLeft, tlNone }, { 1440, taRight, tlDots } });
    m_writer->Styles[1].ResolvedPar[TParAttr::TabTable] = styleTabs;
    const auto withTabs = [](int32_t style, int32_t tabs) {
        return [style, tabs](TParFormat& f) {
            f[TParAttr::Style] = style;
            f[TParAttr::TabTable] = tabs;
        };
    };

    // A paragraph whose tabs equal its style's writes no w:tabs.
    EXPECT_EQ(Par(withTabs(1, styleTabs)), "<w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>");
    // The stop at 1440 changes kind: it is set, not cleared; the one at 720 goes.
    const int32_t own = TabTable({ { 1440, taCenter, tlNone }, { 2880, 6, tlHyphens } });
    // Stop kind 6 is written as "num" and the hyphens leader as "hyphen". The 720 stop is cleared
    // because the paragraph's table no longer has it.
    EXPECT_EQ(Par(withTabs(1, own)),
              "<w:pPr><w:pStyle w:val=\"Heading1\"/><w:tabs>"
              "<w:tab w:val=\"clear\" w:pos=\"720\"/>"
              "<w:tab w:val=\"center\" w:pos=\"1440\" w:leader=\"none\"/>"
              "<w:tab w:val=\"num\" w:pos=\"2880\" w:leader=\"hyphen\"/></w:tabs></w:pPr>");

    // A style clears what its based-on chain sets, then sets its own.
    (*m_doc.Styles)[0].ParDiffs[TParAttr::TabTable] = styleTabs;
    m_writer->StylesMode = true;
    EXPECT_EQ(Par(withTabs(1, TabTable({ { 720, taDecimal, tlUnderline } }))),
              "<w:pPr><w:tabs><w:tab w:val=\"clear\" w:pos=\"1440\"/>"
              "<w:tab w:val=\"decimal\" w:pos=\"720\" w:leader=\"underscore\"/></w:tabs></w:pPr>");
}
