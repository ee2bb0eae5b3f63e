/*
 * Checks the DOCX package layer from its smallest pieces up: the name and value tables the reader
 * looks words up in, the reading of colours, on/off values, numbers and shading from single
 * elements, the resolving of relationship targets to package paths, and the finding and caching of
 * parts by content type, name and relationship id. Packages are built in memory by MakeZip or read
 * from fixture files, unpacked by TUnpackedZip under Prefix, and wrapped in a TDocxPackage given
 * that same prefix. The last tests send damaged files through TDoc::OpenDocument and OpenDocx and
 * check both the result and the messages recorded.
 */
#include "formats/DocxPackage.h"

#include "DocxTestPackage.h"
#include "ZipBuilder.h"
#include "formats/ReaderLimits.h"
#include "formats/ZipPackage.h"
#include "foundation/LongArrays.h"
#include "foundation/TempFiles.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Formats.h"
#include "model/OpenDocument.h"
#include "platform/Files.h"
#include "support/RecordedMessages.h"
#include "support/TestData.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Folder prefix that TUnpackedZip files each member under; every TDocxPackage here is built with
// the same string, and MemberPaths returns paths that begin with it.
const std::string Prefix = "/pkg/";

} // namespace

// --- Name tables ----------------------------------------------------------------------

TEST(DocxVocabulary, EveryTableNameFindsItsEntryAndNothingElseDoes)
{
    // One row per entry of DocxElements.def, built by the macro below, so every element the table
    // declares is checked and no second list has to be kept in step with it.
    struct TElement
    {
        std::string_view Name;
        TDocxElement Element;
    };
    // Each DOCX_ELEMENT(identifier, name) line of the .def file expands to a braced {name,
    // enumerator} pair; the #undef keeps the macro from reaching the value table's include.
    const TElement elements[] = {
#define DOCX_ELEMENT(identifier, name) { name, TDocxElement::identifier },
#include "formats/DocxElements.def"
#undef DOCX_ELEMENT
    };
    // Table names carry no namespace prefix, so each is looked up as "w:" plus the name; a
    // mismatch prints the bare name.
    for (const TElement& entry : elements)
        EXPECT_EQ(LookupDocxElementName("w:" + std::string(entry.Name)), entry.Element)
            << entry.Name;
    struct TValue
    {
        std::string_view Name;
        TDocxValue Value;
    };
    const TValue values[] = {
#define DOCX_VALUE(identifier, value) { value, TDocxValue::identifier },
#include "formats/DocxValues.def"
#undef DOCX_VALUE
    };
    // Values, unlike element names, are looked up exactly as the table spells them, with nothing
    // added.
    for (const TValue& entry : values)
        EXPECT_EQ(LookupDocxValueName(entry.Name), entry.Value) << entry.Name;

    // Only "w:" names longer than the prefix, exactly as written.
    for (const char* name : { "w:", "w", "b", "x:b", "w:B", "w:bb", "w:x", "w:b ", "w:zoomz", "" })
        EXPECT_EQ(LookupDocxElementName(name), TDocxElement::Unknown) << name;
    // Empty text, other casings, a trailing space and words outside the table all give Unknown.
    for (const char* value : { "", "Both", "both ", "aaa", "zzz" })
        EXPECT_EQ(LookupDocxValueName(value), TDocxValue::Unknown) << value;
}

TEST(DocxVocabulary, TableConditionsByNameAndByCnfStylePosition)
{
    // Listed in the order of the condition numbering, so the name at index i must look up to i.
    // The loop reads DocxTableConditionCount of them, which must not exceed the thirteen given.
    const char* const names[] = { "band1Horz", "band1Vert", "band2Horz", "band2Vert", "firstCol",
                                  "firstRow",  "lastCol",   "lastRow",   "neCell",    "nwCell",
                                  "seCell",    "swCell",    "wholeTable" };
    for (int i = 0; i < DocxTableConditionCount; ++i)
        EXPECT_EQ(LookupDocxTableCondition(names[i]), i) << names[i];
    // Names are case-exact: "FirstRow" misses although "firstRow" is found, and "none" is no
    // condition.
    for (const char* name : { "", "FirstRow", "none", "zzz" })
        EXPECT_EQ(LookupDocxTableCondition(name), tcNone) << name;

    // "100000000000" marks the first row, "000000000001" the south-west cell.
    const TDocxTableCondition positions[] = { tcFirstRow,  tcLastRow,   tcFirstCol,  tcLastCol,
                                              tcBand1Vert, tcBand2Vert, tcBand1Horz, tcBand2Horz,
                                              tcNeCell,    tcNwCell,    tcSeCell,    tcSwCell };
    // CnfStyleCondition takes a character position of the twelve-character cnfStyle string and
    // returns the condition that position marks, in the order of the array above; positions
    // outside 0 to 11 give tcNone.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(CnfStyleCondition(i), positions[i]) << i;
    EXPECT_EQ(CnfStyleCondition(-1), tcNone);
    EXPECT_EQ(CnfStyleCondition(12), tcNone);
}

TEST(DocxVocabulary, ColoursAreReadAsRedGreenBlueIntoTheModelsOrder)
{
    struct TCase
    {
        const char* Text;
        int32_t Colour;
    };
    // Six hex digits of either case are read as red, green, blue and stored with red in the low
    // byte: "123456" gives 0x563412 and "FF0000" gives 0x0000FF. Any other length, a sign, a
    // leading space, a non-hex digit, empty text, or "Auto" spelt with a capital gives ColorAuto,
    // as "auto" does.
    const TCase cases[] = {
        { "auto", ColorAuto },   { "FF0000", 0x0000FF },   { "00ff80", 0x80FF00 },
        { "123456", 0x563412 },  { "000000", 0x000000 },   { "FFFFFF", 0xFFFFFF },
        { "12345", ColorAuto },  { "1234567", ColorAuto }, { "GG0000", ColorAuto },
        { "-12345", ColorAuto }, { " 12345", ColorAuto },  { "", ColorAuto },
        { "Auto", ColorAuto },
    };
    for (const TCase& test : cases)
        EXPECT_EQ(ReadDocxColor(test.Text), test.Colour) << test.Text;
}

TEST(DocxVocabulary, NamedTablesGiveTheirCodes)
{
    struct TCase
    {
        const char* Table;
        const char* Name;
        int32_t Code;
    };
    // Four lookups share one table of cases. Highlight misses, "none" included, give ColorAuto
    // while underline, border and vml misses give NotSet; border "nil" and "none" give the same
    // code; vml names match in any case ("Navy", "AQUA") while the other tables are case-exact.
    const TCase cases[] = {
        { "highlight", "yellow", 0x00FFFF },
        { "highlight", "darkBlue", 0x800000 },
        { "highlight", "darkYellow", 0x008080 },
        { "highlight", "lightGray", 0xC0C0C0 },
        { "highlight", "none", ColorAuto },
        { "highlight", "Yellow", ColorAuto },
        { "highlight", "", ColorAuto },
        { "underline", "single", 1 },
        { "underline", "none", 0 },
        { "underline", "dashLongHeavy", 55 },
        { "underline", "wavyDouble", 43 },
        { "underline", "words", 2 },
        { "underline", "Single", NotSet },
        { "underline", "", NotSet },
        { "border", "single", 1 },
        { "border", "nil", 255 },
        { "border", "none", 255 },
        { "border", "thinThickThinSmallGap", 13 },
        { "border", "dashed", 7 },
        { "border", "wave", 20 },
        { "border", "waves", NotSet },
        { "vml", "red", 0x0000FF },
        { "vml", "Navy", 0x800000 },
        { "vml", "AQUA", 0xFFFF00 },
        { "vml", "silver", 0xC0C0C0 },
        { "vml", "orange", NotSet },
        { "vml", "", NotSet },
    };
    for (const TCase& test : cases) {
        const std::string table = test.Table;
        // Anything not named "highlight", "underline" or "border" falls through to VmlColorByName,
        // so a misspelt table name in a case row would be tested as a vml colour.
        const int32_t code = table == "highlight"   ? ReadDocxHighlight(test.Name)
                             : table == "underline" ? DocxUnderlineType(test.Name)
                             : table == "border"    ? DocxBorderType(test.Name)
                                                    : VmlColorByName(test.Name);
        EXPECT_EQ(code, test.Code) << test.Table << " " << test.Name;
    }
}

// --- Relationship targets -------------------------------------------------------------

TEST(DocxPackageTargets, ResolveInsideThePackageOnly)
{
    struct TCase
    {
        const char* Source;
        const char* Target;
        const char* Path;
    };
    // A target is taken from the source part's folder unless it starts with a slash, which makes
    // it root-relative; a leading slash on the source is ignored, backslashes count as slashes,
    // empty and "." segments vanish and each ".." drops one folder. From "word/sub/part.xml",
    // "../../a.png" starts in word/sub, drops both folders and gives "a.png". A target that climbs
    // above the root, or an empty target, gives the empty string.
    const TCase cases[] = {
        { "word/document.xml", "media/a.png", "word/media/a.png" },
        { "word/document.xml", "/word/media/a.png", "word/media/a.png" },
        { "word/document.xml", "../media/a.png", "media/a.png" },
        { "word/document.xml", "./media/./a.png", "word/media/a.png" },
        { "word/document.xml", "media//a.png", "word/media/a.png" },
        { "word/document.xml", "media\\a.png", "word/media/a.png" },
        { "word/document.xml", "sub/../media/a.png", "word/media/a.png" },
        { "word/sub/part.xml", "../../a.png", "a.png" },
        { "document.xml", "a.png", "a.png" },
        { "", "/word/document.xml", "word/document.xml" },
        { "", "word/document.xml", "word/document.xml" },
        { "/word/document.xml", "styles.xml", "word/styles.xml" },
        // Nothing lies above the package's root.
        { "word/document.xml", "../../x", "" },
        { "word/document.xml", "/../x", "" },
        { "word/document.xml", "sub/../../../x", "" },
        { "", "..", "" },
        { "word/document.xml", "", "" },
    };
    // ResolveTarget is static and works on the two strings alone, without any package.
    for (const TCase& test : cases)
        EXPECT_EQ(TDocxPackage::ResolveTarget(test.Source, test.Target), test.Path)
            << test.Source << " -> " << test.Target;
}

TEST(DocxPackageTargets, ResolvedTargetsFindTheirMembers)
{
    // Two members share the file name a.png in different folders, so a wrong resolution reads the
    // other member's bytes instead of failing.
    const std::vector<uint8_t> bytes = MakeZip(
        { { "word/media/a.png", "word media", false }, { "media/a.png", "root media", false } });
    TUnpackedZip zip(bytes, Prefix);
    const TDocxPackage package(zip, Prefix);
    struct TCase
    {
        const char* Target;
        const char* Bytes;
    };
    // A null Bytes marks a target whose read must fail: "../../x" leaves the root, and
    // "../../media/a.png" from word/ leaves it too even though media/a.png exists.
    const TCase cases[] = {
        { "/word/media/a.png", "word media" }, { "media/a.png", "word media" },
        { "../media/a.png", "root media" },    { "../../x", nullptr },
        { "../../media/a.png", nullptr },
    };
    for (const TCase& test : cases) {
        const std::string path = TDocxPackage::ResolveTarget("word/document.xml", test.Target);
        std::vector<uint8_t> read;
        // ASSERT, so a read that went the wrong way stops the test before the contents of a failed
        // read are compared.
        ASSERT_EQ(package.ReadPartBytes(path, read), test.Bytes != nullptr) << test.Target;
        if (test.Bytes != nullptr) {
            EXPECT_EQ(std::string(read.begin(), read.end()), test.Bytes) << test.Target;
        }
    }
    // Package paths with or without the root's slash.
    std::vector<uint8_t> read;
    // ReadPartBytes takes a path with or without the leading slash but resolves nothing itself, so
    // a raw path that climbs out is refused.
    EXPECT_TRUE(package.ReadPartBytes("/media/a.png", read));
    EXPECT_FALSE(package.ReadPartBytes("../media/a.png", read));
}

// --- Values read from elements --------------------------------------------------------

namespace {

// The root element of the XML.
struct TElement
{
    // Parses the text at once and owns the tree, so the node operator* returns lives exactly as
    // long as this wrapper; a temporary TElement's node may be used only within its own full
    // expression, as the shading test does.
    explicit TElement(std::string_view xml)
        : Tree(LoadXml({ reinterpret_cast<const uint8_t*>(xml.data()), xml.size() }))
    {}
    const TXML& operator*() const { return Tree.Root(); }
    TXmlTree Tree;
};

} // namespace

TEST(DocxValues, BooleansAreTrueOnlyWhenAbsentOrSpelledOut)
{
    struct TCase
    {
        const char* Xml;
        bool True;
    };
    // ReadDocxBoolean is on when w:val is missing or exactly "on", "1" or "true"; every other
    // value, the empty string and other casings included, is off. With the second argument true,
    // on reads as StyleToggleValue instead of 1, and off stays 0.
    const TCase cases[] = {
        { "<w:b/>", true },
        { "<w:b w:val=\"on\"/>", true },
        { "<w:b w:val=\"1\"/>", true },
        { "<w:b w:val=\"true\"/>", true },
        { "<w:b w:val=\"True\"/>", false },
        { "<w:b w:val=\"TRUE\"/>", false },
        { "<w:b w:val=\"yes\"/>", false },
        { "<w:b w:val=\"0\"/>", false },
        { "<w:b w:val=\"false\"/>", false },
        { "<w:b w:val=\"off\"/>", false },
        { "<w:b w:val=\"\"/>", false },
        // Another attribute's value counts for nothing.
        { "<w:b val=\"0\" w:other=\"false\"/>", true },
    };
    for (const TCase& test : cases) {
        const TElement element(test.Xml);
        EXPECT_EQ(ReadDocxBoolean(*element), test.True ? 1 : 0) << test.Xml;
        EXPECT_EQ(ReadDocxBoolean(*element, true), test.True ? StyleToggleValue : 0) << test.Xml;
    }
    // ReadDocxVal returns the text of w:val only; an unprefixed val counts as absent and gives the
    // empty string.
    EXPECT_EQ(ReadDocxVal(*TElement("<w:jc w:val=\"both\"/>")), "both");
    EXPECT_EQ(ReadDocxVal(*TElement("<w:jc val=\"both\"/>")), "");
}

TEST(DocxValues, OnOffAttributesChangeTheFlagOnlyWhenPresent)
{
    // One element holds every attribute; ReadDocxOnOff is given names without the prefix and finds
    // "w:on" from "on". "big" holds "True", which is off.
    const TElement element("<w:x w:on=\"1\" w:yes=\"true\" w:off=\"false\" w:big=\"True\"/>");
    struct TCase
    {
        const char* Name;
        bool Before;
        bool After;
    };
    const TCase cases[] = {
        { "on", false, true },  { "yes", false, true },   { "off", true, false },
        { "big", true, false }, { "absent", true, true }, { "absent", false, false },
    };
    for (const TCase& test : cases) {
        // The flag starts at Before, so the absent rows show that a missing attribute leaves it as
        // it was in either direction instead of resetting it.
        bool flag = test.Before;
        ReadDocxOnOff(*element, test.Name, flag);
        EXPECT_EQ(flag, test.After) << test.Name << " " << test.Before;
    }
}

TEST(DocxValues, ShadingTakesTheColourItsPatternShows)
{
    constexpr int32_t Before = 0x123456;
    struct TCase
    {
        const char* Xml;
        int32_t Colour;
    };
    // With w:val "solid" the pattern colour w:color is taken, with any other or no w:val the fill:
    // fill "0000FF" alone gives 0xFF0000. When the chosen attribute is missing the colour keeps
    // its earlier value, while "auto" is read and gives ColorAuto.
    const TCase cases[] = {
        { "<w:shd w:val=\"solid\" w:color=\"FF0000\" w:fill=\"00FF00\"/>", 0x0000FF },
        { "<w:shd w:val=\"clear\" w:color=\"FF0000\" w:fill=\"00FF00\"/>", 0x00FF00 },
        { "<w:shd w:fill=\"0000FF\"/>", 0xFF0000 },
        { "<w:shd w:val=\"clear\" w:fill=\"auto\"/>", ColorAuto },
        { "<w:shd w:val=\"solid\" w:fill=\"00FF00\"/>", Before },
        { "<w:shd w:val=\"clear\" w:color=\"00FF00\"/>", Before },
    };
    for (const TCase& test : cases) {
        int32_t colour = Before;
        ReadDocxShading(*TElement(test.Xml), colour);
        EXPECT_EQ(colour, test.Colour) << test.Xml;
    }
}

TEST(DocxValues, NumbersAreWholeSignedDecimalsOrTheFallback)
{
    // All attributes sit on one element. Only an optional sign and decimal digits inside the int32
    // range are read; a fraction, empty text, an overflow, a leading space, a hex prefix or a unit
    // suffix give the fallback. The range ends themselves are read.
    const TElement element("<w:x w:a=\"12\" w:b=\"-7\" w:c=\"+5\" w:d=\"1.5\" w:e=\"\" "
                           "w:f=\"99999999999\" w:g=\" 3\" w:h=\"0x10\" w:i=\"2147483647\" "
                           "w:j=\"-2147483648\" w:k=\"12pt\"/>");
    constexpr int32_t Fallback = -99;
    struct TCase
    {
        const char* Attribute;
        int32_t Value;
    };
    const TCase cases[] = {
        { "w:a", 12 },        { "w:b", -7 },        { "w:c", 5 },        { "w:d", Fallback },
        { "w:e", Fallback },  { "w:f", Fallback },  { "w:g", Fallback }, { "w:h", Fallback },
        { "w:i", INT32_MAX }, { "w:j", INT32_MIN }, { "w:k", Fallback },
    };
    for (const TCase& test : cases) {
        // Starts at 1, which no row expects, so a call that failed to write would show.
        int32_t value = 1;
        // ReadDocxInt returns true whenever the attribute is present, also when its text fell
        // back; DocxIntAttr returns the same value without the flag.
        EXPECT_TRUE(ReadDocxInt(*element, test.Attribute, Fallback, value)) << test.Attribute;
        EXPECT_EQ(value, test.Value) << test.Attribute;
        EXPECT_EQ(DocxIntAttr(*element, test.Attribute, Fallback), test.Value) << test.Attribute;
    }
    // An absent attribute makes ReadDocxInt return false and leave its output alone, while
    // DocxIntAttr gives the fallback.
    int32_t untouched = 1;
    EXPECT_FALSE(ReadDocxInt(*element, "w:absent", Fallback, untouched));
    EXPECT_EQ(untouched, 1);
    EXPECT_EQ(DocxIntAttr(*element, "w:absent", Fallback), Fallback);
}

// --- Parts ----------------------------------------------------------------------------

namespace {

// Wraps relationship elements in a Relationships root carrying the package relationships
// namespace.
std::string Rels(const std::string& relationships)
{
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
           "relationships\">" +
           relationships + "</Relationships>";
}

// Builds one Relationship with the fixed Type "t"; extra is pasted raw into the tag, with its own
// leading space, as TargetMode is. Id and target are not escaped, so they must be plain XML text.
std::string Relationship(const std::string& id, const std::string& target,
                         const std::string& extra = {})
{
    return "<Relationship Id=\"" + id + "\" Type=\"t\" Target=\"" + target + "\"" + extra + "/>";
}

// A package of a main part, styles, a notes part in a subfolder and a picture at the
// root, related in the ways producers write targets.
std::vector<uint8_t> PartsPackage()
{
    // Shared content type prefix. The "/../evil.xml" override names a part outside the root, so
    // looking its type up must give nothing.
    const std::string office = "application/vnd.openxmlformats-officedocument.";
    // The main part's relationships cover each way a target can be written: rId1 relative, rId2
    // from the root, rId3 climbing to the root folder, rId4 climbing above it, rId5 external, rId6
    // into a subfolder, and rId7 with no Target at all.
    return MakeZip({
        { "[Content_Types].xml",
          "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/word/document.xml\" ContentType=\"" +
              office +
              "wordprocessingml.document.main+xml\"/>"
              "<Override PartName=\"/word/styles.xml\" ContentType=\"" +
              office +
              "wordprocessingml.styles+xml\"/>"
              "<Override PartName=\"/../evil.xml\" ContentType=\"" +
              office + "evil+xml\"/></Types>" },
        { "word/document.xml", "<w:document><w:body> <w:p/> </w:body></w:document>" },
        { "word/_rels/document.xml.rels",
          Rels(Relationship("rId1", "styles.xml") + Relationship("rId2", "/word/styles.xml") +
               Relationship("rId3", "../media/a.png") + Relationship("rId4", "../../x") +
               Relationship("rId5", "http://example.com/a", " TargetMode=\"External\"") +
               Relationship("rId6", "sub/notes.xml") + "<Relationship Id=\"rId7\" Type=\"t\"/>") },
        { "word/styles.xml", "<w:styles><w:style w:styleId=\"A\"/></w:styles>" },
        { "word/sub/notes.xml", "<w:notes/>" },
        { "word/sub/_rels/notes.xml.rels", Rels(Relationship("rId1", "../../media/a.png")) },
        { "media/a.png", "picture", false },
    });
}

} // namespace

TEST(DocxPackageParts, AreFoundByTypeNameAndRelationshipAndLoadedOnce)
{
    TUnpackedZip zip(PartsPackage(), Prefix);
    TDocxPackage package(zip, Prefix);
    // ContentTypes is the parsed root of [Content_Types].xml.
    EXPECT_EQ(package.ContentTypes().Name(), "Types");

    // Found by the content type's suffix; the part comes with its relationships, all seven
    // children of document.xml.rels.
    const TXML& main = package.OpenPartByContentType("wordprocessingml.document.main+xml", true);
    ASSERT_EQ(main.Name(), "w:document");
    EXPECT_EQ(main.FileName(), "word/document.xml");
    EXPECT_EQ(main.Rels().Name(), "Relationships");
    EXPECT_EQ(main.Rels().ChildCount(), 7u);
    // Parts are cached by path: with or without the leading slash the same tree comes back, at the
    // same address, as long as the trimming flag matches.
    EXPECT_EQ(&package.OpenPartByName("/word/document.xml", true), &main);
    EXPECT_EQ(&package.OpenPartByName("word/document.xml", true), &main);
    // Another trimming is another tree of the same part.
    const TXML& untrimmed = package.OpenPartByName("word/document.xml", false);
    EXPECT_NE(&untrimmed, &main);
    EXPECT_EQ(untrimmed.Name(), "w:document");

    const TXML& styles = package.OpenPartByContentType("wordprocessingml.styles+xml", false);
    ASSERT_EQ(styles.Name(), "w:styles");
    // rId1 and rId2 write the target two ways that resolve to one path, so both give the cached
    // styles tree; a part without a rels member has the empty node as its Rels().
    EXPECT_EQ(&package.OpenPartByRelId(main, "rId1", false), &styles);
    EXPECT_EQ(&package.OpenPartByRelId(main, "rId2", false), &styles);
    EXPECT_TRUE(styles.Rels().IsEmpty());

    // A part in a subfolder resolves its own targets from there.
    const TXML& notes = package.OpenPartByRelId(main, "rId6", true);
    ASSERT_EQ(notes.Name(), "w:notes");
    EXPECT_EQ(notes.FileName(), "word/sub/notes.xml");
    // The notes part lives in word/sub, so "../../media/a.png" resolves from there to media/a.png,
    // where from word/ the same target would leave the package.
    EXPECT_EQ(package.RelTargetPath(notes, "rId1"), "media/a.png");

    struct TCase
    {
        const char* Id;
        const char* Path;
        const char* External;
    };
    // RelTargetPath gives the resolved path of internal relationships only, and ExternalTarget the
    // raw Target of external ones only. A target outside the root, a missing Target, an unknown id
    // and the empty id give the empty string from both.
    const TCase cases[] = {
        { "rId1", "word/styles.xml", "" },
        { "rId3", "media/a.png", "" },
        { "rId4", "", "" },
        { "rId5", "", "http://example.com/a" },
        { "rId7", "", "" },
        { "rId99", "", "" },
        { "", "", "" },
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(package.RelTargetPath(main, test.Id), test.Path) << test.Id;
        EXPECT_EQ(package.ExternalTarget(main, test.Id), test.External) << test.Id;
    }
    std::vector<uint8_t> picture;
    ASSERT_TRUE(package.ReadPartBytes(package.RelTargetPath(main, "rId3"), picture));
    EXPECT_EQ(std::string(picture.begin(), picture.end()), "picture");

    // What is not there, or would lie outside the package, is the empty node.
    EXPECT_TRUE(package.OpenPartByRelId(main, "rId4", true).IsEmpty());
    EXPECT_TRUE(package.OpenPartByRelId(main, "rId5", true).IsEmpty());
    // An empty node as the source part gives the empty node instead of throwing.
    EXPECT_TRUE(package.OpenPartByRelId(EmptyXmlNode(), "rId1", true).IsEmpty());
    EXPECT_TRUE(package.OpenPartByContentType("evil+xml", true).IsEmpty());
    EXPECT_TRUE(package.OpenPartByContentType("wordprocessingml.numbering+xml", true).IsEmpty());
    EXPECT_TRUE(package.OpenPartByName("word/missing.xml", true).IsEmpty());
    // A name that climbs out is refused even though word/document.xml is in the package.
    EXPECT_TRUE(package.OpenPartByName("../word/document.xml", true).IsEmpty());
    // Content types are matched whole: a suffix alone or a longer type is another type.
    EXPECT_TRUE(package.OpenPartByContentType("main+xml", true).IsEmpty());
    EXPECT_TRUE(
        package.OpenPartByContentType("wordprocessingml.document.main+xml", true, "application/")
            .IsEmpty());
}

TEST(DocxPackageParts, OversizedAndDamagedPartsThrow)
{
    // Each claims more than a part may hold, with next to no data behind the claim.
    TZipMember huge { "word/document.xml", "<w:document/>" };
    // Real deflated data, tiny, behind a PackedSize one byte over MaxXmlPartSize, so the
    // TXmlFormatError expected below can only come from the size claim.
    huge.Packed = RawDeflate("<w:document/>");
    huge.PackedSize = static_cast<uint32_t>(MaxXmlPartSize + 1);
    // The oversized member is the styles part's relationships while the styles part itself is
    // small; opening styles.xml still has to throw, so the relationships are read with the part
    // and under the same limit.
    TZipMember hugeRels { "word/_rels/styles.xml.rels", "<Relationships/>" };
    hugeRels.Packed = RawDeflate("<Relationships/>");
    hugeRels.PackedSize = static_cast<uint32_t>(MaxXmlPartSize + 1);
    // Data that inflates well but is not what its CRC-32 was taken of.
    TZipMember damaged { "word/numbering.xml", "<w:numbering/>" };
    // Data is what the member claims to hold, Packed is the deflate of other text, and the claimed
    // size is within the limit; only a check of the inflated bytes against the CRC can catch it.
    damaged.Packed = RawDeflate("<w:numbering>");
    damaged.PackedSize = static_cast<uint32_t>(damaged.Data.size());

    TUnpackedZip zip(MakeZip({ huge, hugeRels, damaged, { "word/styles.xml", "<w:styles/>" } }),
                     Prefix);
    TDocxPackage package(zip, Prefix);
    EXPECT_THROW(package.OpenPartByName("word/document.xml", true), TXmlFormatError);
    EXPECT_THROW(package.OpenPartByName("word/styles.xml", false), TXmlFormatError);
    // The handlers are tried in order, so the test passes only for a std::runtime_error that is
    // not a TXmlFormatError; no exception, or the oversize error, fails it.
    try {
        package.OpenPartByName("word/numbering.xml", false);
        ADD_FAILURE() << "a damaged part was read";
    } catch (const TXmlFormatError&) {
        ADD_FAILURE() << "a damaged part was taken for an oversized one";
    } catch (const std::runtime_error&) {
    }
}

// --- Damaged packages through the open routine ----------------------------------------

namespace {

// Expected result of opening a damaged fixture, both through the file routine and from memory.
enum class TOutcome
{
    Opens,     // the document opens, without what was damaged
    ReadError, // the reader reports the package unreadable
};

struct TDamaged
{
    const char* File;
    TOutcome Outcome;
};

// Made by tests/data/io/docx/damaged/make-damaged.py.
const TDamaged DamagedPackages[] = {
    // Cut short: the directory is gone, the first member still names a package part.
    { "truncated.docx", TOutcome::ReadError },
    { "bad-crc.docx", TOutcome::ReadError },
    { "deflate-bomb.docx", TOutcome::ReadError },
    { "deflate-bomb-understated.docx", TOutcome::Opens },
    { "dotdot-names.docx", TOutcome::Opens },
    { "deep-nesting.docx", TOutcome::ReadError },
    { "rels-outside.docx", TOutcome::Opens },
};

} // namespace

TEST(DocxDamagedPackages, FailWithTheReadErrorOrOpenWithoutWhatWasDamaged)
{
    // Each fixture is opened twice: by path with format detection, which reports failures as
    // messages, and from memory as DOCX, which must agree on the result without reporting
    // anything.
    for (const TDamaged& test : DamagedPackages) {
        const std::string path = TestDataCopy(std::string("io/docx/damaged/") + test.File);
        const std::string bytes = ReadWholeFile(path);
        // A missing or empty fixture fails here instead of passing as an expected read error.
        ASSERT_FALSE(bytes.empty()) << test.File;
        // On failure the file open records exactly one message, this text with the same path the
        // open was given.
        const std::string error = "Error opening document \"" + path + "\".";
        {
            // Messages are recorded for the life of this object; the inner block ends it before
            // the memory open starts its own.
            TRecordedMessages messages;
            TDoc doc;
            TDocOpeningOptions options;
            options.FileName = path;
            // Detection is asked for, and on success the options must come back naming
            // fmtOfficeOpenXml.
            options.Format = DetectDocumentFormatCode;
            const bool opened = doc.OpenDocument(options);
            const std::vector<std::string> texts = TRecordedMessages::Texts();
            switch (test.Outcome) {
            case TOutcome::Opens:
                EXPECT_TRUE(opened) << test.File;
                EXPECT_EQ(options.Format, fmtOfficeOpenXml) << test.File;
                EXPECT_TRUE(texts.empty()) << test.File;
                break;
            case TOutcome::ReadError:
                EXPECT_FALSE(opened) << test.File;
                EXPECT_EQ(texts, std::vector<std::string> { error }) << test.File;
                break;
            }
        }
        // From memory as DOCX: the same result, told to nobody.
        TRecordedMessages messages;
        TDoc doc;
        // Same result as the file open, and no message at all, whether it opens or not.
        EXPECT_EQ(OpenDocx(doc, bytes), test.Outcome == TOutcome::Opens) << test.File;
        EXPECT_TRUE(TRecordedMessages::Texts().empty()) << test.File;
    }
}

// A package read from memory leaves no folder behind, whether it opens or not.
TEST(DocxDamagedPackages, MemoryOpensLeaveNoFolderBehind)
{
    // Counts the directories directly inside the temp folder; the error_code overload makes an
    // unreadable folder count as none instead of throwing.
    const auto entries = [] {
        std::error_code ignored;
        int32_t folders = 0;
        for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder(), ignored))
            folders += entry.is_directory() ? 1 : 0;
        return folders;
    };
    const auto before = entries();
    // One valid package and one whose body is a thousand '<' characters; the open's result is not
    // checked, only the folder count after each open.
    for (const std::string& package : { MakeDocx("<w:p><w:r><w:t>text</w:t></w:r></w:p>"),
                                        MakeDocx(std::string(1000, '<') + "w:p>") }) {
        TDoc doc;
        OpenDocx(doc, package);
        EXPECT_EQ(entries(), before);
    }
}

// A package whose members would leave their folder lists none of them, and nothing of
// it is written outside the open's own folder.
TEST(DocxDamagedPackages, MembersNamedOutsideTheirFolderStayUnlisted)
{
    // The fixture whose members are named to leave their folder.
    const std::string bytes = ReadWholeFile(TestDataCopy("io/docx/damaged/dotdot-names.docx"));
    TUnpackedZip zip(std::vector<uint8_t>(bytes.begin(), bytes.end()), Prefix);
    // Only the five members whose names stay inside are listed, each under Prefix; the whole
    // sequence is compared, so order matters too.
    EXPECT_EQ(zip.MemberPaths(),
              (std::vector<std::string> { "/pkg/[Content_Types].xml", "/pkg/_rels/.rels",
                                          "/pkg/word/_rels/document.xml.rels",
                                          "/pkg/word/document.xml", "/pkg/word/styles.xml" }));
}
