// Styles, numbering and the paragraph and run properties of DOCX packages.

#include "DocxTestPackage.h"
#include "formats/ReaderLimits.h"
#include "formats/Xml.h"
#include "formats/ZipPackage.h"
#include "io/DocxReader.h"
#include "io/OpenState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "support/PictureFiles.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A reader over a package, for what the open routine shows only through the body:
// merging paragraph formats and writing the run format as tags.
class TDocxReaderProbe
{
public:
    // Members are built in declaration order, so Doc and m_options exist before m_state takes
    // them; the zip and the package use the same empty prefix. Numbering is read before styles so
    // that a style's numPr can find the lists already made.
    explicit TDocxReaderProbe(const std::string& package)
        : m_state(Doc, m_options),
          m_zip(std::vector<uint8_t>(package.begin(), package.end()), std::string())
    {
        // Tables the reader fills while it runs; character styles land in ReadingStyles, where
        // CharacterStyle below looks them up. The current paragraph is the document's last one,
        // and Emit writes its tags there.
        m_state.ReadingTabs = std::make_unique<TTabTable>();
        m_state.ReadingStyles = std::make_unique<TStyleList>(&Doc);
        m_state.CurrentParagraph = Doc.Paragraphs.back();
        m_package = std::make_unique<TDocxPackage>(m_zip, std::string());
        m_reader = std::make_unique<TDocxReader>(m_state, *m_package);
        m_reader->ReadDocxNumbering();
        m_reader->ReadDocxStyles();
    }

    TDocxReader& Reader() { return *m_reader; }
    // Writes the reader's own minor and major theme font names, which asciiTheme values such as
    // "minorHAnsi" and "majorHAnsi" then resolve to.
    void SetThemeFonts(const std::string& minor, const std::string& major)
    {
        m_reader->m_minorFont = minor;
        m_reader->m_majorFont = major;
    }
    // The run properties of the XML over format, as a run outside styles reads them.
    TCharFormat RunProps(const std::string& rPr, TCharFormat format = UnsetCharFormat())
    {
        const TXmlTree tree = LoadXml({ reinterpret_cast<const uint8_t*>(rPr.data()), rPr.size() });
        m_reader->ReadDocxRunProps(format, tree.Root());
        return format;
    }
    TOpenState& State() { return m_state; }
    // The reader's current run format, which Emit compares with the format in force and writes out
    // as tags.
    TCharFormat& RunFormat() { return m_reader->m_runFormat; }
    // Sets the run formats in force for a paragraph of that style index in Doc.Styles.
    void BeginParagraph(int32_t style) { m_reader->BeginParagraphRunFormats(style); }
    void Emit() { m_reader->EmitRunFormat(); }
    void Merge(TParFormat& format, const TParFormat& other) { m_reader->MergeParFormat(format, other); }
    void DropClear(TParFormat& format) { m_reader->DropClearTabs(format); }
    // Character style ids are looked up in the reader's own style list and paragraph style ids in
    // the document's; a miss gives -1.
    int32_t CharacterStyle(std::string_view id)
    {
        return m_reader->FindDocxStyleIndex(*m_state.ReadingStyles, id);
    }
    int32_t ParagraphStyle(std::string_view id)
    {
        return m_reader->FindDocxStyleIndex(*Doc.Styles, id);
    }

    // Public so tests reach the styles and lists the reader filled; declared before m_state, which
    // takes it.
    TDoc Doc;

private:
    TDocOpeningOptions m_options;
    TOpenState m_state;
    TUnpackedZip m_zip;
    std::unique_ptr<TDocxPackage> m_package;
    std::unique_ptr<TDocxReader> m_reader;
};

namespace {

// Short name for the all-unset paragraph format each merge starts from.
const TParFormat& UnsetPar()
{
    return UnsetParFormat();
}

// Describes word/styles.xml for MakeDocx with its content type and relationship id, the inner XML
// wrapped by DocxPartXml.
TDocxTestPart StylesPart(const std::string& inner)
{
    return { "word/styles.xml", "wordprocessingml.styles+xml", "styles", "rIdStyles",
             DocxPartXml("styles", inner) };
}

// The numbering part, described in the same way as the styles part.
TDocxTestPart NumberingPart(const std::string& inner)
{
    return { "word/numbering.xml", "wordprocessingml.numbering+xml", "numbering",
             "rIdNumbering", DocxPartXml("numbering", inner) };
}

// A paragraph style whose name is its id; attributes go raw into the opening tag and need their
// own leading space, as in " w:default=\"1\"".
std::string ParagraphStyle(const std::string& id, const std::string& inner,
                           const std::string& attributes = {})
{
    return "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"" + attributes +
           "><w:name w:val=\"" + id + "\"/>" + inner + "</w:style>";
}

// One empty paragraph, so each test depends only on the parts it adds.
const std::string EmptyBody = "<w:p/>";

// The document's style read under that styleId; fails the test when there is none.
const TStyle& StyleOf(const TDoc& doc, const std::string& id)
{
    // Linear scan by ImportName, the first match winning.
    for (int32_t i = 0; i < doc.Styles->Count(); ++i) {
        if ((*doc.Styles)[i].ImportName == id)
            return (*doc.Styles)[i];
    }
    // On a miss the failure is recorded and style 0 returned, so the caller's checks still run on
    // something; the document must hold at least one style.
    ADD_FAILURE() << "no style " << id;
    return (*doc.Styles)[0];
}

int32_t StyleIndexOf(const TDoc& doc, const std::string& id)
{
    // Same scan, but a miss returns -1 without failing, for checks that a style is absent.
    for (int32_t i = 0; i < doc.Styles->Count(); ++i) {
        if ((*doc.Styles)[i].ImportName == id)
            return i;
    }
    return -1;
}

// The document's lists read from "w:num" elements of that numId, in order.
std::vector<const TAutoList*> ListsOf(const TDoc& doc, int32_t numId)
{
    std::vector<const TAutoList*> lists;
    // List ids run from 1 to LastId; ListById can give null for an id with no list, which is
    // skipped. Lists keep the numId they came from as ImportId, so one numId can yield several.
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id) {
        const TAutoList* list = doc.ListById(id);
        if (list != nullptr && list->ImportId == numId)
            lists.push_back(list);
    }
    return lists;
}

using TStops = std::vector<uint32_t>;

TStops StopsOf(int32_t table)
{
    // An index with no table, as -1 is, gives no stops.
    const TTabTable* tabs = GetTabManager().Table(table);
    return tabs != nullptr ? tabs->Stops() : TStops();
}

// The character tags (kinds 0 to 22) of a paragraph's content stream, in order.
std::vector<std::pair<int, int32_t>> CharTags(const TPar& par)
{
    std::vector<std::pair<int, int32_t>> tags;
    for (const TStreamItem& item : TStreamItems(par)) {
        // Only character tags are kept, in stream order; every other stream item is skipped.
        if (item.IsTag() && item.Tag.Kind < TCharFormat::Count)
            tags.emplace_back(item.Tag.Kind, item.Tag.Value);
    }
    return tags;
}

// Tag kinds are compared as ints, so the enum is cast to build expected pairs.
constexpr int Attr(TCharAttr attr)
{
    return static_cast<int>(attr);
}

} // namespace

// --- Paragraph properties ------------------------------------------------------------

TEST(DocxParagraphProperties, ChildrenOfPPrSetTheirFields)
{
    struct TCase
    {
        const char* PPr;
        TParAttr Field;
        int32_t Expected;
    };
    // Lengths clamp to ±MaxImportLength. With both firstLine and hanging, hanging wins as a
    // negative first indent; firstLine "x" gives 0, and w:start is not read as left. Line spacing
    // 0 reads as 240 with the multiple flag on; exact gives a negative spacing with the flag off,
    // atLeast a positive one. beforeAutospacing "1" replaces 120 with -20, "0" keeps it. Outline
    // levels cap at 9.
    const TCase cases[] = {
        { "<w:ind w:left=\"99999999\"/>", TParAttr::LeftIndent, MaxImportLength },
        { "<w:ind w:left=\"-99999999\"/>", TParAttr::LeftIndent, -MaxImportLength },
        { "<w:ind w:right=\"567\"/>", TParAttr::RightIndent, 567 },
        { "<w:ind w:firstLine=\"360\" w:hanging=\"360\"/>", TParAttr::FirstIndent, -360 },
        { "<w:ind w:firstLine=\"x\"/>", TParAttr::FirstIndent, 0 },
        { "<w:ind w:start=\"720\"/>", TParAttr::LeftIndent, NotSet },
        { "<w:jc w:val=\"both\"/>", TParAttr::Alignment, 3 },
        { "<w:jc w:val=\"center\"/>", TParAttr::Alignment, 1 },
        { "<w:jc w:val=\"distribute\"/>", TParAttr::Alignment, NotSet },
        { "<w:spacing w:line=\"0\"/>", TParAttr::LineSpacing, 240 },
        { "<w:spacing w:line=\"0\"/>", TParAttr::LineSpacingMultiple, 1 },
        { "<w:spacing w:line=\"300\" w:lineRule=\"exact\"/>", TParAttr::LineSpacing, -300 },
        { "<w:spacing w:line=\"300\" w:lineRule=\"exact\"/>", TParAttr::LineSpacingMultiple, 0 },
        { "<w:spacing w:line=\"300\" w:lineRule=\"atLeast\"/>", TParAttr::LineSpacing, 300 },
        { "<w:spacing w:line=\"360\" w:lineRule=\"auto\"/>", TParAttr::LineSpacingMultiple, 1 },
        { "<w:spacing w:before=\"120\" w:beforeAutospacing=\"1\"/>", TParAttr::SpaceBefore, -20 },
        { "<w:spacing w:before=\"120\" w:beforeAutospacing=\"0\"/>", TParAttr::SpaceBefore, 120 },
        { "<w:spacing w:after=\"99999999\"/>", TParAttr::SpaceAfter, MaxImportLength },
        { "<w:keepNext/>", TParAttr::KeepWithNext, 1 },
        { "<w:keepLines w:val=\"0\"/>", TParAttr::KeepTogether, 0 },
        { "<w:widowControl w:val=\"off\"/>", TParAttr::WidowControl, 0 },
        { "<w:pageBreakBefore/>", TParAttr::PageBreakBefore, 1 },
        { "<w:suppressAutoHyphens/>", TParAttr::NoHyphenate, 1 },
        { "<w:contextualSpacing/>", TParAttr::ContextualSpacing, 1 },
        { "<w:outlineLvl w:val=\"2\"/>", TParAttr::OutlineLevel, 2 },
        { "<w:outlineLvl w:val=\"4000\"/>", TParAttr::OutlineLevel, 9 },
    };
    // One style per case, named S0, S1 and so on, so every case is read in a single open; rows
    // repeating a pPr are separate styles.
    std::string styles;
    for (size_t i = 0; i < std::size(cases); ++i)
        styles += ParagraphStyle("S" + std::to_string(i),
                                 std::string("<w:pPr>") + cases[i].PPr + "</w:pPr>");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { StylesPart(styles) })));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TStyle& style = StyleOf(doc, "S" + std::to_string(i));
        EXPECT_EQ(style.ResolvedParFormat[cases[i].Field], cases[i].Expected) << cases[i].PPr;
    }
}

TEST(DocxParagraphProperties, TabStopsCombineAlongTheBasedOnChainAndClearStopsHideInherited)
{
    // Base has two good stops, one of an unknown kind and one without a position. Derived clears
    // Base's stop at 720, adds a decimal stop past the length limit and a bar stop with a
    // middleDot leader.
    const std::string styles =
        ParagraphStyle("Base", "<w:pPr><w:tabs>"
                               "<w:tab w:val=\"left\" w:pos=\"720\" w:leader=\"dot\"/>"
                               "<w:tab w:val=\"right\" w:pos=\"9000\" w:leader=\"underscore\"/>"
                               "<w:tab w:val=\"sideways\" w:pos=\"3000\"/>"
                               "<w:tab w:val=\"center\"/>"
                               "</w:tabs></w:pPr>") +
        ParagraphStyle("Derived", "<w:basedOn w:val=\"Base\"/><w:pPr><w:tabs>"
                                  "<w:tab w:val=\"clear\" w:pos=\"720\"/>"
                                  "<w:tab w:val=\"decimal\" w:pos=\"99999999\"/>"
                                  "<w:tab w:val=\"bar\" w:pos=\"1440\" w:leader=\"middleDot\"/>"
                                  "</w:tabs></w:pPr>");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { StylesPart(styles) })));

    // Stops without a known kind or a position are not stops.
    const TStops base { PackTabStop(720, taLeft, tlDots), PackTabStop(9000, taRight, tlUnderline) };
    EXPECT_EQ(StopsOf(StyleOf(doc, "Base").ResolvedParFormat[TParAttr::TabTable]), base);
    // The style as the document keeps it: its own stops and the inherited ones, the
    // cleared one gone.
    const TStops derived { PackTabStop(1440, taBar, tlDots), PackTabStop(9000, taRight, tlUnderline),
                           PackTabStop(MaxImportLength, taDecimal, tlNone) };
    EXPECT_EQ(StopsOf(StyleOf(doc, "Derived").ParDiffs[TParAttr::TabTable]), derived);
}

TEST(DocxParagraphProperties, MergingKeepsOwnValuesAndDropsClearedStopsAfterwards)
{
    TDocxReaderProbe probe(MakeDocx(EmptyBody));
    TTabTable styleStops;
    // The style's stops, one of them at 720, where the paragraph puts a clear stop.
    styleStops.Add(PackTabStop(720, taLeft, tlNone));
    styleStops.Add(PackTabStop(2880, taCenter, tlNone));
    TTabTable ownStops;
    ownStops.Add(PackTabStop(720, 5, tlNone)); // clear
    ownStops.Add(PackTabStop(1440, taRight, tlDots));

    // The style sets both indents, the paragraph only the left one.
    TParFormat style = UnsetPar();
    style[TParAttr::TabTable] = GetTabManager().FindOrAddTable(styleStops);
    style[TParAttr::LeftIndent] = 500;
    style[TParAttr::RightIndent] = 200;
    TParFormat paragraph = UnsetPar();
    paragraph[TParAttr::TabTable] = GetTabManager().FindOrAddTable(ownStops);
    paragraph[TParAttr::LeftIndent] = 100;

    // MergeParFormat keeps the paragraph's own values, takes unset ones from the style and leaves
    // unset what both leave unset.
    probe.Merge(paragraph, style);
    EXPECT_EQ(paragraph[TParAttr::LeftIndent], 100);
    EXPECT_EQ(paragraph[TParAttr::RightIndent], 200);
    EXPECT_EQ(paragraph[TParAttr::Alignment], NotSet);
    // Dropping afterwards removes each clear stop together with the style stop at its position:
    // 720 goes, leaving 1440 and 2880 in order.
    probe.DropClear(paragraph);
    const TStops merged { PackTabStop(1440, taRight, tlDots), PackTabStop(2880, taCenter, tlNone) };
    EXPECT_EQ(StopsOf(paragraph[TParAttr::TabTable]), merged);

    // Only clear stops: no tab table at all.
    TTabTable clearOnly;
    clearOnly.Add(PackTabStop(720, 5, tlNone));
    TParFormat cleared = UnsetPar();
    cleared[TParAttr::TabTable] = GetTabManager().FindOrAddTable(clearOnly);
    probe.DropClear(cleared);
    // -1 is no tab table.
    EXPECT_EQ(cleared[TParAttr::TabTable], -1);
}

// --- Run properties ------------------------------------------------------------------

TEST(DocxRunProperties, ChildrenOfRPrSetTheirFields)
{
    struct TCase
    {
        const char* RPr;
        TCharAttr Field;
        int32_t Expected;
    };
    // Sizes of 1 and 3000 and a scale of 0 are rejected, not clamped. Position reads -3 as -1 and
    // 5 as 2, capping at MaxImportLength / 20; kerning caps at MaxImportFontSize. Colours reverse
    // their bytes and an underline's colour is read with it; an unknown underline or an empty font
    // name sets nothing. shd with a fill sets the highlight, and a comment of the form
    // qvx:hilite=N sets it to N, or to ColorAuto when N is no number.
    const TCase cases[] = {
        { "<w:sz w:val=\"28\"/>", TCharAttr::Size, 28 },
        { "<w:sz w:val=\"1\"/>", TCharAttr::Size, NotSet },
        { "<w:sz w:val=\"3000\"/>", TCharAttr::Size, NotSet },
        { "<w:w w:val=\"0\"/>", TCharAttr::HorzScale, NotSet },
        { "<w:w w:val=\"150\"/>", TCharAttr::HorzScale, 150 },
        { "<w:position w:val=\"-3\"/>", TCharAttr::VertOffset, -1 },
        { "<w:position w:val=\"5\"/>", TCharAttr::VertOffset, 2 },
        { "<w:position w:val=\"99999999\"/>", TCharAttr::VertOffset, MaxImportLength / 20 },
        { "<w:kern w:val=\"99999\"/>", TCharAttr::KerningThreshold, MaxImportFontSize },
        { "<w:spacing w:val=\"-99999999\"/>", TCharAttr::CharSpacing, -MaxImportLength },
        { "<w:lang w:val=\"de-DE\"/>", TCharAttr::Language, 1031 },
        { "<w:color w:val=\"FF8000\"/>", TCharAttr::Color, 0x0080FF },
        { "<w:color w:val=\"auto\"/>", TCharAttr::Color, ColorAuto },
        { "<w:u w:val=\"double\" w:color=\"0000FF\"/>", TCharAttr::Underline, 3 },
        { "<w:u w:val=\"double\" w:color=\"0000FF\"/>", TCharAttr::UnderlineColor, 0xFF0000 },
        { "<w:u w:val=\"squiggly\"/>", TCharAttr::Underline, NotSet },
        { "<w:highlight w:val=\"yellow\"/>", TCharAttr::Highlight, 0x00FFFF },
        { "<w:shd w:val=\"clear\" w:fill=\"00FF00\"/>", TCharAttr::Highlight, 0x00FF00 },
        { "<!-- qvx:hilite=255 -->", TCharAttr::Highlight, 255 },
        { "<!-- qvx:hilite=x -->", TCharAttr::Highlight, ColorAuto },
        { "<w:vertAlign w:val=\"superscript\"/>", TCharAttr::VertPosition, 1 },
        { "<w:vertAlign w:val=\"baseline\"/>", TCharAttr::VertPosition, 0 },
        { "<w:rFonts w:ascii=\"\"/>", TCharAttr::Font, NotSet },
        // Not "True": only "on", "1", "true" and no value are on.
        { "<w:b w:val=\"True\"/>", TCharAttr::Bold, 0 },
        { "<w:i w:val=\"0\"/>", TCharAttr::Italic, 0 },
        { "<w:caps/>", TCharAttr::AllCaps, 1 },
        // A style's "no proofing" reads as a toggle and does not count.
        { "<w:noProof/>", TCharAttr::Language, NotSet },
    };
    // One style per case again, named R0, R1 and so on, read in a single open.
    std::string styles;
    for (size_t i = 0; i < std::size(cases); ++i)
        styles += ParagraphStyle("R" + std::to_string(i),
                                 std::string("<w:rPr>") + cases[i].RPr + "</w:rPr>");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { StylesPart(styles) })));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TStyle& style = StyleOf(doc, "R" + std::to_string(i));
        EXPECT_EQ(style.ResolvedCharFormat[cases[i].Field], cases[i].Expected) << cases[i].RPr;
    }
}

TEST(DocxRunProperties, OutsideStylesOnIsOneAndNoProofingCounts)
{
    // Run properties of the document defaults, read outside any style.
    const std::string styles =
        "<w:docDefaults><w:rPrDefault><w:rPr>"
        "<w:b w:val=\"True\"/><w:i/><w:caps w:val=\"on\"/><w:noProof/>"
        "</w:rPr></w:rPrDefault></w:docDefaults>";
    TDocxReaderProbe probe(MakeDocx(EmptyBody, { StylesPart(styles) }));
    // Here on is 1 rather than StyleToggleValue, "True" is still off, and noProof does set the
    // language, to 1024.
    const TCharFormat& defaults = probe.State().DefaultCharFormat;
    EXPECT_EQ(defaults[TCharAttr::Bold], 0);
    EXPECT_EQ(defaults[TCharAttr::Italic], 1);
    EXPECT_EQ(defaults[TCharAttr::AllCaps], 1);
    EXPECT_EQ(defaults[TCharAttr::Language], 1024);
}

TEST(DocxRunProperties, FontsComeFromNamesAndTheTheme)
{
    // Named gives an ascii font; Themed gives both a font and a theme font; EastAsian gives only
    // an eastAsia font with the eastAsia hint.
    const std::string styles =
        ParagraphStyle("Named", "<w:rPr><w:rFonts w:ascii=\"Arial\"/></w:rPr>") +
        ParagraphStyle("Themed", "<w:rPr><w:rFonts w:ascii=\"Arial\" "
                                 "w:asciiTheme=\"minorHAnsi\"/></w:rPr>") +
        ParagraphStyle("EastAsian", "<w:rPr><w:rFonts w:eastAsia=\"Courier New\" "
                                    "w:hint=\"eastAsia\"/></w:rPr>");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { StylesPart(styles) })));
    TFontManager& fonts = GetFontManager();
    // Font fields hold font manager indices, so expectations look the names up the same way.
    EXPECT_EQ(StyleOf(doc, "Named").ResolvedCharFormat[TCharAttr::Font],
              fonts.FindFont("Arial", NotSet, false));
    // No theme part: the theme's font is no font and the named one stays.
    EXPECT_EQ(StyleOf(doc, "Themed").ResolvedCharFormat[TCharAttr::Font],
              fonts.FindFont("Arial", NotSet, false));
    EXPECT_EQ(StyleOf(doc, "EastAsian").ResolvedCharFormat[TCharAttr::Font],
              fonts.FindFont("Courier New", NotSet, false));
}

TEST(DocxRunProperties, ThemeFontsAndTheFirstEastAsianFontOfTheRead)
{
    TDocxReaderProbe probe(MakeDocx(EmptyBody));
    // Minor is Courier New, major Arial.
    probe.SetThemeFonts("Courier New", "Arial");
    TFontManager& fonts = GetFontManager();
    const int32_t courier = fonts.FindFont("Courier New", NotSet, false);
    const int32_t arial = fonts.FindFont("Arial", NotSet, false);
    TCharFormat named = UnsetCharFormat();
    named[TCharAttr::Font] = arial;

    EXPECT_EQ(probe.RunProps("<w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\"/></w:rPr>")
                  [TCharAttr::Font],
              courier);
    EXPECT_EQ(probe.RunProps("<w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\"/></w:rPr>")
                  [TCharAttr::Font],
              arial);
    // minorBidi resolves to no theme name here, so the Arial already in the format stays.
    EXPECT_EQ(probe.RunProps("<w:rPr><w:rFonts w:asciiTheme=\"minorBidi\"/></w:rPr>", named)
                  [TCharAttr::Font],
              arial);
    // The first East Asian font met stays the one for the whole read.
    probe.RunProps("<w:rPr><w:rFonts w:eastAsia=\"Courier New\"/></w:rPr>");
    // The hint asks for the East Asian font, which is still the Courier New of the earlier call,
    // not this run's Arial.
    EXPECT_EQ(probe.RunProps("<w:rPr><w:rFonts w:eastAsia=\"Arial\" w:hint=\"eastAsia\"/>"
                             "</w:rPr>")[TCharAttr::Font],
              courier);
}

TEST(DocxRunProperties, RunFormatBecomesTagsWhereItDiffersFromTheFormatInForce)
{
    // Body is the default paragraph style with size 30 and italic; Stronger is a character style
    // based on Strong and adds a single underline to Strong's bold and blue.
    const std::string styles =
        ParagraphStyle("Body", "<w:rPr><w:sz w:val=\"30\"/><w:i/></w:rPr>",
                       " w:default=\"1\"") +
        "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/>"
        "<w:rPr><w:b/><w:color w:val=\"0000FF\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Stronger\"><w:name w:val=\"Stronger\"/>"
        "<w:basedOn w:val=\"Strong\"/><w:rPr><w:u w:val=\"single\"/></w:rPr></w:style>";
    TDocxReaderProbe probe(MakeDocx(EmptyBody, { StylesPart(styles) }));
    TPar& par = *probe.State().CurrentParagraph;

    using TTags = std::vector<std::pair<int, int32_t>>;
    // Tags for the paragraph's style are written against the model default: italic and size, in
    // this order.
    probe.BeginParagraph(probe.ParagraphStyle("Body"));
    probe.Emit();
    // The paragraph's style over the defaults, against the model's default format.
    const TTags paragraphTags { { Attr(TCharAttr::Italic), 1 }, { Attr(TCharAttr::Size), 30 } };
    EXPECT_EQ(CharTags(par), paragraphTags);

    // A run of a character style: what the run leaves unset comes from the style and
    // its base; a toggle reads as on. Only what changes is written.
    const int32_t stronger = probe.CharacterStyle("Stronger");
    probe.RunFormat() = UnsetCharFormat();
    probe.RunFormat()[TCharAttr::CharStyle] = stronger;
    probe.RunFormat()[TCharAttr::Size] = 30;
    probe.Emit();
    TTags runTags = CharTags(par);
    // Drops the paragraph's tags, which come first, leaving only what the second Emit wrote.
    runTags.erase(runTags.begin(), runTags.begin() + static_cast<long>(paragraphTags.size()));
    // Size 30 equals the format in force and is not written; blue "0000FF" arrives as 0xFF0000 and
    // Strong's bold, a toggle, as 1. Pairs are compared in the order Emit writes them.
    const TTags expected { { Attr(TCharAttr::Color), 0xFF0000 },
                           { Attr(TCharAttr::CharStyle), stronger },
                           { Attr(TCharAttr::Underline), 1 },
                           { Attr(TCharAttr::Bold), 1 } };
    EXPECT_EQ(runTags, expected);

    // The same format again writes nothing.
    const size_t written = CharTags(par).size();
    probe.Emit();
    EXPECT_EQ(CharTags(par).size(), written);
}

// --- Styles ---------------------------------------------------------------------------

TEST(DocxStyles, StylesGoToTheirListsByTypeAndTheDefaultStyleComesFirst)
{
    // Heading1 comes before the default Normal in the file; Untyped has no type and no name; the
    // last three styles are of other types.
    const std::string styles =
        ParagraphStyle("Heading1", "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/>") +
        ParagraphStyle("Normal", "", " w:default=\"1\"") +
        "<w:style w:styleId=\"Untyped\"><w:next w:val=\"Missing\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Grid\"/></w:style>"
        "<w:style w:type=\"numbering\" w:styleId=\"Bullets\"><w:name w:val=\"Bullets\"/></w:style>";
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { StylesPart(styles) })));

    // The default style is placed first, at index 0, although the file lists it second.
    EXPECT_EQ((*doc.Styles)[0].ImportName, "Normal");
    const int32_t normal = StyleIndexOf(doc, "Normal");
    EXPECT_EQ(StyleOf(doc, "Heading1").BasedOn, normal);
    EXPECT_EQ(StyleOf(doc, "Heading1").NextStyle, normal);
    // Named after its styleId when it has no name; a next style that is missing is
    // the style itself.
    const int32_t untyped = StyleIndexOf(doc, "Untyped");
    ASSERT_GE(untyped, 0);
    EXPECT_EQ((*doc.Styles)[untyped].Name, "Untyped");
    EXPECT_EQ((*doc.Styles)[untyped].NextStyle, untyped);
    EXPECT_EQ((*doc.Styles)[untyped].BasedOn, -1);
    // Character, table and numbering styles are not in doc.Styles; StyleIndexOf gives -1 for each.
    for (const char* elsewhere : { "Strong", "Grid", "Bullets" })
        EXPECT_EQ(StyleIndexOf(doc, elsewhere), -1) << elsewhere;
}

TEST(DocxStyles, ToggledRunPropertiesResolveAlongTheBasedOnChain)
{
    // Bold turns b and i on; BoldAgain turns b on again over it, Child only inherits, Plain turns
    // b off.
    const std::string styles =
        ParagraphStyle("Bold", "<w:rPr><w:b/><w:i w:val=\"true\"/></w:rPr>") +
        ParagraphStyle("BoldAgain", "<w:basedOn w:val=\"Bold\"/><w:rPr><w:b/></w:rPr>") +
        ParagraphStyle("Child", "<w:basedOn w:val=\"BoldAgain\"/>") +
        ParagraphStyle("Plain", "<w:basedOn w:val=\"Bold\"/><w:rPr><w:b w:val=\"0\"/></w:rPr>");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { StylesPart(styles) })));
    struct TCase
    {
        const char* Id;
        int32_t Bold;
        int32_t Italic;
    };
    // An on over an inherited on toggles it off, so BoldAgain and Child come out not bold; an
    // explicit off is off. Italic, set once at the root, reaches all four.
    for (const TCase& c : { TCase { "Bold", 1, 1 }, TCase { "BoldAgain", 0, 1 },
                            TCase { "Child", 0, 1 }, TCase { "Plain", 0, 1 } }) {
        EXPECT_EQ(StyleOf(doc, c.Id).ResolvedCharFormat[TCharAttr::Bold], c.Bold) << c.Id;
        EXPECT_EQ(StyleOf(doc, c.Id).ResolvedCharFormat[TCharAttr::Italic], c.Italic) << c.Id;
    }
}

TEST(DocxStyles, BasedOnLoopsAreCutAndTheReadEnds)
{
    // Self is its own base, A and B are each other's, and FromLoop hangs off the loop.
    const std::string styles =
        ParagraphStyle("Normal", "", " w:default=\"1\"") +
        ParagraphStyle("Self", "<w:basedOn w:val=\"Self\"/><w:rPr><w:sz w:val=\"30\"/></w:rPr>") +
        ParagraphStyle("A", "<w:basedOn w:val=\"B\"/><w:rPr><w:sz w:val=\"40\"/></w:rPr>") +
        ParagraphStyle("B", "<w:basedOn w:val=\"A\"/><w:pPr><w:ind w:left=\"100\"/></w:pPr>") +
        ParagraphStyle("FromLoop", "<w:basedOn w:val=\"B\"/>");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { StylesPart(styles) })));

    // A style based on itself loses its base and keeps its own size.
    EXPECT_EQ(StyleOf(doc, "Self").BasedOn, -1);
    EXPECT_EQ(StyleOf(doc, "Self").ResolvedCharFormat[TCharAttr::Size], 30);
    // The loop's first style is based on Normal; the other keeps its base.
    EXPECT_EQ(StyleOf(doc, "A").BasedOn, 0);
    EXPECT_EQ(StyleOf(doc, "B").BasedOn, StyleIndexOf(doc, "A"));
    EXPECT_EQ(StyleOf(doc, "FromLoop").BasedOn, StyleIndexOf(doc, "B"));
    // FromLoop still inherits through the cut loop: B's left indent and A's size.
    EXPECT_EQ(StyleOf(doc, "FromLoop").ResolvedCharFormat[TCharAttr::Size], 40);
    EXPECT_EQ(StyleOf(doc, "FromLoop").ResolvedParFormat[TParAttr::LeftIndent], 100);
}

TEST(DocxStyles, LongBasedOnChainsResolveWithoutRecursion)
{
    // Each style based on the one before it, the first on the last: one loop through
    // thousands of styles.
    constexpr int count = 5000;
    // The default Normal at index 0 is where the cut ring ends up based.
    std::string styles = ParagraphStyle("Normal", "", " w:default=\"1\"");
    for (int i = 0; i < count; ++i) {
        // C0 is based on the last style, closing the ring; only C0 sets a size.
        const std::string base = "C" + std::to_string(i == 0 ? count - 1 : i - 1);
        const std::string size = i == 0 ? "<w:rPr><w:sz w:val=\"36\"/></w:rPr>" : "";
        styles += ParagraphStyle("C" + std::to_string(i),
                                 "<w:basedOn w:val=\"" + base + "\"/>" + size);
    }
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { StylesPart(styles) })));
    // The ring is cut at C0, the first one read, which is then based on Normal.
    EXPECT_EQ(StyleOf(doc, "C0").BasedOn, 0);
    // The last style reaches C0's size through 4999 bases, so a resolver nesting one call per base
    // would go that deep.
    EXPECT_EQ(StyleOf(doc, "C" + std::to_string(count - 1)).ResolvedCharFormat[TCharAttr::Size],
              36);
}

TEST(DocxStyles, TheLastStyleOfAStyleIdIsTheOneReferencesFind)
{
    // Twice is defined twice with different sizes; Orphan names a base that does not exist.
    const std::string styles =
        ParagraphStyle("Twice", "<w:rPr><w:sz w:val=\"20\"/></w:rPr>") +
        ParagraphStyle("Twice", "<w:rPr><w:sz w:val=\"40\"/></w:rPr>") +
        ParagraphStyle("Derived", "<w:basedOn w:val=\"Twice\"/>") +
        ParagraphStyle("Orphan", "<w:basedOn w:val=\"Nowhere\"/>");
    TDocxReaderProbe probe(MakeDocx(EmptyBody, { StylesPart(styles) }));
    const TStyleList& list = *probe.Doc.Styles;
    const int32_t twice = probe.ParagraphStyle("Twice");
    ASSERT_GE(twice, 0);
    // The later definition is the one found.
    EXPECT_EQ(list[twice].CharDiffs[TCharAttr::Size], 40);
    EXPECT_EQ(list[probe.ParagraphStyle("Derived")].ResolvedCharFormat[TCharAttr::Size], 40);
    // A missing base leaves no base.
    EXPECT_EQ(list[probe.ParagraphStyle("Orphan")].BasedOn, -1);
    EXPECT_EQ(probe.ParagraphStyle(""), -1);
    EXPECT_EQ(probe.ParagraphStyle("twice"), -1); // ids are compared exactly
}

TEST(DocxStyles, DocumentDefaultsAndTheProgramsOwnValues)
{
    // XML comments of the form qvx:defLang=N in docDefaults and qvx:hotKey=N in a style set the
    // document's default language and the style's hot key.
    const std::string styles =
        "<w:docDefaults><!-- qvx:defLang=1031 -->"
        "<w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
        "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:pPrDefault>"
        "</w:docDefaults>" +
        ParagraphStyle("Normal", "<!-- qvx:hotKey=1090 -->", " w:default=\"1\"") +
        ParagraphStyle("Quote", "<w:basedOn w:val=\"Normal\"/><w:rPr><w:i/></w:rPr>");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { StylesPart(styles) })));

    EXPECT_EQ(doc.DefaultCharFormat[TCharAttr::Language], 1031);
    EXPECT_EQ(StyleOf(doc, "Normal").HotKey, 1090);
    // The defaults are no part of what styles resolve to in the file's terms...
    EXPECT_EQ(StyleOf(doc, "Quote").ResolvedCharFormat[TCharAttr::Size], NotSet);
    // ...but the styles the document keeps look as the file's paragraphs do.
    TCharFormat quoteChar;
    TParFormat quotePar;
    // ResolveStyleFormat folds the document defaults in: size 22 and space after 160 from
    // docDefaults, italic from the style.
    ResolveStyleFormat(StyleOf(doc, "Quote"), &quoteChar, &quotePar, 0);
    EXPECT_EQ(quoteChar[TCharAttr::Size], 22);
    EXPECT_EQ(quoteChar[TCharAttr::Italic], 1);
    EXPECT_EQ(quotePar[TParAttr::SpaceAfter], 160);
}

TEST(DocxStyles, APackageWithoutStylesKeepsNormal)
{
    TDoc doc;
    // No styles part at all.
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody)));
    ASSERT_GE(doc.Styles->Count(), 1);
    EXPECT_EQ((*doc.Styles)[0].Name, "Normal");
}

// --- Numbering ------------------------------------------------------------------------

namespace {

// A w:lvl of that index around inner.
std::string Level(int level, const std::string& inner)
{
    return "<w:lvl w:ilvl=\"" + std::to_string(level) + "\">" + inner + "</w:lvl>";
}

// A w:abstractNum of that id around inner.
std::string AbstractNum(int id, const std::string& inner)
{
    return "<w:abstractNum w:abstractNumId=\"" + std::to_string(id) + "\">" + inner +
           "</w:abstractNum>";
}

// A w:num of numId pointing at abstractId; inner follows the abstractNumId element, for overrides.
std::string Num(int numId, int abstractId, const std::string& inner = {})
{
    return "<w:num w:numId=\"" + std::to_string(numId) + "\"><w:abstractNumId w:val=\"" +
           std::to_string(abstractId) + "\"/>" + inner + "</w:num>";
}

// Levels "1." and "1.1." of a decimal outline.
const std::string OutlineLevels =
    Level(0, "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>"
             "<w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"360\" w:hanging=\"360\"/></w:pPr>") +
    Level(1, "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
             "<w:lvlText w:val=\"%1.%2.\"/><w:pPr><w:ind w:left=\"792\" w:hanging=\"432\"/></w:pPr>");

} // namespace

TEST(DocxNumbering, LevelsOfAnOutlineList)
{
    // Level 2 names %9, an unknown format, an over-large start, a space suffix, right alignment,
    // restart 0 and legal numbering; level 3 is a bullet with a negative start and a Symbol font;
    // level 4 ends its text with a lone percent sign.
    const std::string numbering =
        AbstractNum(0, OutlineLevels +
                           Level(2, "<w:lvlText w:val=\"%9 of 100%\"/><w:numFmt "
                                    "w:val=\"decimalEnclosedCircle\"/><w:start w:val=\"99999\"/>"
                                    "<w:suff w:val=\"space\"/><w:lvlJc w:val=\"right\"/>"
                                    "<w:lvlRestart w:val=\"0\"/><w:isLgl/>") +
                           Level(3, "<w:numFmt w:val=\"bullet\"/><w:start w:val=\"-5\"/>"
                                    "<w:suff w:val=\"nothing\"/><w:rPr><w:rFonts "
                                    "w:ascii=\"Symbol\"/></w:rPr>") +
                           Level(4, "<w:numFmt w:val=\"upperRoman\"/>"
                                    "<w:lvlText w:val=\"%1%\"/>")) +
        Num(1, 0);
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { NumberingPart(numbering) })));
    const auto lists = ListsOf(doc, 1);
    ASSERT_EQ(lists.size(), 1u);
    const TAutoList& list = *lists[0];
    // Without a multiLevelType the list is not single-level.
    EXPECT_FALSE(list.SingleLevel);

    const TListLevel& first = list.Levels[0];
    // A placeholder %n becomes the code unit n - 1, so "%1." is U+0000 then '.'; the length is
    // passed because the text starts with a NUL, at which the literal alone would stop.
    EXPECT_EQ(first.LevelText, std::u16string(u"\u0000.", 2));
    EXPECT_EQ(first.NumberingType, 0);
    EXPECT_EQ(first.ParFormat[TParAttr::LeftIndent], 360);
    EXPECT_EQ(first.ParFormat[TParAttr::FirstIndent], -360);
    EXPECT_EQ(list.Levels[1].LevelText, std::u16string(u"\u0000.\u0001.", 4));

    // "%9" in the third level can show no more than the third level's number.
    const TListLevel& third = list.Levels[2];
    // %9 becomes level 2's own placeholder, and the trailing % with no digit stays literal.
    EXPECT_EQ(third.LevelText, std::u16string(u"\u0002 of 100%", 9));
    EXPECT_EQ(third.NumberingType, 0); // an unknown format keeps the type
    // 99999 caps at MaxImportListStart; right alignment reads as 2, lvlRestart 0 as Continue 1.
    EXPECT_EQ(third.StartNumber, MaxImportListStart);
    EXPECT_EQ(third.Follow, lfSpace);
    EXPECT_EQ(third.NumberAlignment, 2);
    EXPECT_EQ(third.Continue, 1);
    EXPECT_EQ(third.Legal, 1);

    const TListLevel& fourth = list.Levels[3];
    EXPECT_EQ(fourth.NumberingType, FirstBulletType);
    // A negative start reads as 0.
    EXPECT_EQ(fourth.StartNumber, 0);
    EXPECT_EQ(fourth.Follow, lfNothing);
    EXPECT_EQ(fourth.CharFormat[TCharAttr::Font],
              GetFontManager().FindFont("Symbol", NotSet, false));
    EXPECT_EQ(list.Levels[4].LevelText, std::u16string(u"\u0000%", 2));
    // upperRoman gives type 1.
    EXPECT_EQ(list.Levels[4].NumberingType, 1);
}

TEST(DocxNumbering, OverridesChangeOnlyTheirOwnCopy)
{
    // numId 1 uses the definition as it is; numId 2 overrides level 1's format and level 0's
    // start; numId 3 names a definition that does not exist.
    const std::string numbering =
        AbstractNum(0, "<w:multiLevelType w:val=\"singleLevel\"/>" + OutlineLevels) +
        Num(1, 0) +
        Num(2, 0,
            "<w:lvlOverride w:ilvl=\"1\"><w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"lowerLetter\"/>"
            "</w:lvl></w:lvlOverride>"
            "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"5\"/></w:lvlOverride>") +
        Num(3, 7); // no such definition
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { NumberingPart(numbering) })));
    const auto plain = ListsOf(doc, 1);
    const auto overridden = ListsOf(doc, 2);
    const auto undefined = ListsOf(doc, 3);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(overridden.size(), 1u);
    ASSERT_EQ(undefined.size(), 1u);

    // The single-level flag carries to both copies.
    EXPECT_TRUE(plain[0]->SingleLevel);
    EXPECT_TRUE(overridden[0]->SingleLevel);
    EXPECT_EQ(plain[0]->Levels[1].NumberingType, 0);
    EXPECT_EQ(plain[0]->Levels[0].StartNumber, 1);
    // The override changes level 1's format to type 4 but keeps the text it leaves unstated, while
    // plain's level 1 is unchanged.
    EXPECT_EQ(overridden[0]->Levels[1].NumberingType, 4);
    EXPECT_EQ(overridden[0]->Levels[1].LevelText, plain[0]->Levels[1].LevelText);
    EXPECT_EQ(overridden[0]->Levels[0].StartNumber, 5);
    // Without its definition a list keeps the levels it was made with.
    EXPECT_EQ(undefined[0]->Levels[0].StartNumber, 1);
    EXPECT_TRUE(undefined[0]->Levels[0].LevelText.empty());
}

TEST(DocxNumbering, ParagraphPropertiesFindTheLastListOfANumId)
{
    // Two w:num elements share numId 1, over different definitions.
    const std::string numbering = AbstractNum(0, OutlineLevels) +
                                  AbstractNum(1, Level(0, "<w:numFmt w:val=\"upperRoman\"/>")) +
                                  Num(1, 0) + Num(1, 1);
    // Listed asks for level 12 of numId 1; NoNumId gives a level but no numId; Unknown names a
    // numId with no lists.
    const std::string styles =
        ParagraphStyle("Listed", "<w:pPr><w:numPr><w:ilvl w:val=\"12\"/><w:numId w:val=\"1\"/>"
                                 "</w:numPr></w:pPr>") +
        ParagraphStyle("Inherits", "<w:basedOn w:val=\"Listed\"/>") +
        ParagraphStyle("NoNumId", "<w:basedOn w:val=\"Listed\"/><w:pPr><w:numPr>"
                                  "<w:ilvl w:val=\"2\"/></w:numPr></w:pPr>") +
        ParagraphStyle("Unknown", "<w:pPr><w:numPr><w:numId w:val=\"9\"/></w:numPr></w:pPr>");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { NumberingPart(numbering),
                                                    StylesPart(styles) })));
    const auto lists = ListsOf(doc, 1);
    ASSERT_EQ(lists.size(), 2u);
    // The second list of numId 1 is the upperRoman one.
    EXPECT_EQ(lists[1]->Levels[0].NumberingType, 1);

    const TStyle& listed = StyleOf(doc, "Listed");
    // A numId finds the last list made for it, and level 12 caps at MaxImportListLevel.
    EXPECT_EQ(listed.ParDiffs[TParAttr::List], lists[1]->Id);
    EXPECT_EQ(listed.ParDiffs[TParAttr::ListLevel], MaxImportListLevel);
    // A style takes the list of the style it is based on, as its own.
    EXPECT_EQ(StyleOf(doc, "Inherits").ParDiffs[TParAttr::List], lists[1]->Id);
    // A numPr without a numId means no list, whatever the base says.
    EXPECT_EQ(StyleOf(doc, "NoNumId").ResolvedParFormat[TParAttr::List], 0);
    EXPECT_EQ(StyleOf(doc, "NoNumId").ResolvedParFormat[TParAttr::ListLevel], 2);
    // A numId with no list gives list 0.
    EXPECT_EQ(StyleOf(doc, "Unknown").ParDiffs[TParAttr::List], 0);
}

TEST(DocxNumbering, ListsLinkedToANumberingStyleTakeThatStylesList)
{
    // Definition 0 links to RomanList, whose numId 2 is definition 1; definition 2 links to a
    // style naming no list, 3 to a style that is missing, and 4 to SelfList, whose numId 5 is the
    // list of definition 4 itself.
    const std::string numbering =
        AbstractNum(0, "<w:numStyleLink w:val=\"RomanList\"/>") +
        AbstractNum(1, Level(0, "<w:numFmt w:val=\"upperRoman\"/><w:lvlText w:val=\"%1)\"/>")) +
        AbstractNum(2, "<w:numStyleLink w:val=\"EmptyList\"/>" +
                           Level(0, "<w:numFmt w:val=\"lowerLetter\"/>")) +
        AbstractNum(3, "<w:numStyleLink w:val=\"Missing\"/>" +
                           Level(0, "<w:numFmt w:val=\"ordinal\"/>")) +
        AbstractNum(4, "<w:numStyleLink w:val=\"SelfList\"/>" +
                           Level(0, "<w:numFmt w:val=\"upperLetter\"/>")) +
        Num(1, 0) + Num(2, 1) + Num(3, 2) + Num(4, 3) + Num(5, 4);
    const std::string styles =
        "<w:style w:type=\"numbering\" w:styleId=\"RomanList\"><w:name w:val=\"Roman\"/>"
        "<w:pPr><w:numPr><w:numId w:val=\"2\"/></w:numPr></w:pPr></w:style>"
        "<w:style w:type=\"numbering\" w:styleId=\"EmptyList\"><w:name w:val=\"Empty\"/>"
        "</w:style>"
        "<w:style w:type=\"numbering\" w:styleId=\"SelfList\"><w:name w:val=\"Self\"/>"
        "<w:pPr><w:numPr><w:numId w:val=\"5\"/></w:numPr></w:pPr></w:style>";
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { NumberingPart(numbering),
                                                    StylesPart(styles) })));
    ASSERT_EQ(ListsOf(doc, 1).size(), 1u);
    const TListLevel& linked = ListsOf(doc, 1)[0]->Levels[0];
    // numId 1 takes definition 1's upperRoman "%1)" levels through the style.
    EXPECT_EQ(linked.NumberingType, 1);
    EXPECT_EQ(linked.LevelText, std::u16string(u"\u0000)", 2));
    // A style that names no list, or no such style, leaves the list as it is.
    EXPECT_EQ(ListsOf(doc, 3)[0]->Levels[0].NumberingType, 4);
    EXPECT_EQ(ListsOf(doc, 4)[0]->Levels[0].NumberingType, 5);
    // A style whose list is the linked list itself changes nothing.
    EXPECT_EQ(ListsOf(doc, 5)[0]->Levels[0].NumberingType, 3);
}

TEST(DocxNumbering, APictureBulletComesThroughTheNumberingPartsRelationships)
{
    // A real 12 by 12 PNG whose pixels vary with x, written out as the bullet's member.
    const std::vector<uint8_t> png =
        PngFileBytes(MakeTestBitmap(12, 12, [](int32_t x, int32_t) { return x * 20u; }));
    // Picture bullet 0 points at its image through r:id rIdBullet; level 0 uses bullet 0 and level
    // 1 bullet 7, which the part does not define.
    const std::string numbering =
        "<w:numPicBullet w:numPicBulletId=\"0\"><w:pict><v:shape style=\"width:9pt;height:9pt\">"
        "<v:imagedata r:id=\"rIdBullet\"/></v:shape></w:pict></w:numPicBullet>" +
        AbstractNum(0, Level(0, "<w:numFmt w:val=\"bullet\"/><w:lvlPicBulletId w:val=\"0\"/>") +
                           Level(1, "<w:numFmt w:val=\"bullet\"/><w:lvlPicBulletId w:val=\"7\"/>")) +
        Num(1, 0);
    // The bullet's relationship sits in the numbering part's own rels, and media/bullet.png
    // resolves from word/ to word/media/bullet.png.
    const std::string numberingRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdBullet\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/image\" Target=\"media/bullet.png\"/></Relationships>";
    TDoc doc;
    // The two extra parts are given only a path and content, with the other fields left empty.
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(EmptyBody, { NumberingPart(numbering),
                                                    { "word/_rels/numbering.xml.rels", "", "",
                                                      "", numberingRels },
                                                    { "word/media/bullet.png", "", "", "",
                                                      std::string(png.begin(), png.end()) } })));
    const auto lists = ListsOf(doc, 1);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_NE(lists[0]->Levels[0].PictureBullet, nullptr);
    // A level naming a bullet the part does not hold keeps its text bullet.
    EXPECT_EQ(lists[0]->Levels[1].PictureBullet, nullptr);
}
