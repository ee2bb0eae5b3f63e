/*
 * Tests the DOCX writer at package level: member order and XML declarations, content types and
 * relationships, settings, the footnote and endnote parts, and the core and app property parts.
 * Most tests make a one-paragraph document, set fields on it, write it whole through
 * WriteDocxPackage and inspect the unpacked members. The others drive a TDocxWriter directly,
 * always calling BeginPackage first, to check relationship ids, default content types and notes
 * parts. Several tests read the written bytes back with OpenDocx to check that values survive the
 * round trip.
 */
#include "io/DocxWriter.h"

#include "DocumentIoSupport.h"
#include "DocxTestPackage.h"
#include "DocxWriterSupport.h"
#include "formats/DocxPackage.h"
#include "formats/ZipPackage.h"
#include "foundation/DateTime.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "io/SaveState.h"
#include "model/Section.h"
#include "support/OptionFlag.h"
#include "support/ScopedEnvironment.h"

#include <cstring>
#include <ctime>
#include <regex>
#include <set>

#include <gtest/gtest.h>

namespace {

// A document of one paragraph, as the open routine makes it.
void MakeDocument(TDoc& doc)
{
    // ASSERT_TRUE in a void helper only returns from the helper, so a failed open still lets the
    // calling test go on.
    ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi Text\\par}"));
}

// The member names in the order the archive holds them, from the local headers.
std::vector<std::string> ArchiveOrder(const std::vector<uint8_t>& archive)
{
    // Reads a little-endian 16-bit value at the given offset.
    auto word = [&](size_t at) { return uint32_t(archive[at]) | uint32_t(archive[at + 1]) << 8; };
    std::vector<std::string> names;
    size_t at = 0;
    // Walks ZIP local file headers, which begin with the signature bytes "PK" followed by 3 and 4;
    // it stops at the first other record, such as the central directory, or when fewer than the
    // header's 30 bytes remain.
    while (at + 30 <= archive.size() && word(at) == 0x4B50 && word(at + 2) == 0x0403) {
        // The compressed size is the 32-bit field at offsets 18 to 21 of the header.
        const uint32_t packed = word(at + 18) | word(at + 20) << 16;
        const uint32_t nameLength = word(at + 26);
        const uint32_t extraLength = word(at + 28);
        names.emplace_back(reinterpret_cast<const char*>(&archive[at + 30]), nameLength);
        // The next header follows the 30-byte fixed header, the name, the extra field and the
        // compressed data.
        at += 30 + nameLength + extraLength + packed;
    }
    return names;
}

// The declaration ends in a lone carriage return; the test checks that no line feed follows it.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r";

} // namespace

// --- The package ----------------------------------------------------------------------

TEST(DocxWriterPackage, AnEmptyDocumentHasItsPartsInFolderOrderEachWithTheDeclaration)
{
    TDoc doc;
    MakeDocument(doc);
    // With the value 3 the expected members include no notes parts, whereas the notes test below
    // gets both parts for 0, 1 and 2.
    doc.NoteSeparatorFlags = 3;
    TWrittenDocx written(WriteDocxPackage(doc));

    const std::vector<std::string> expected = {
        "[Content_Types].xml",
        "_rels/.rels",
        "docProps/app.xml",
        "docProps/core.xml",
        "word/_rels/document.xml.rels",
        "word/document.xml",
        "word/settings.xml",
        "word/styles.xml",
    };
    EXPECT_EQ(ArchiveOrder(written.Bytes), expected);

    for (const std::string& path : expected) {
        const std::string bytes = written.Member(path);
        // ASSERT here ends the whole test on the first member that lacks the declaration, since
        // the later byte checks would be meaningless.
        ASSERT_EQ(bytes.compare(0, Declaration.size(), Declaration), 0) << path;
        EXPECT_NE(bytes[Declaration.size()], '\n') << path;
        // What the parser reads is all there is: writing it again gives the same bytes,
        // but for the extension comments, which it reads as elements.
        const TXmlTree tree =
            LoadXml(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(tree.HasRoot()) << path;
        // An extension comment such as "<!-- qvx:name=value -->" is rewritten as
        // "<qvx:name>value</qvx:name>", the form SaveXml gives the element the loader makes of it.
        // The value may not contain spaces.
        const std::regex comment("<!-- (qvx:[A-Za-z]+)=([^ ]*) -->");
        EXPECT_EQ(SaveXml(tree.Root(), Declaration),
                  std::regex_replace(bytes, comment, "<$1>$2</$1>"))
            << path;
    }

    const TXML& types = written.Package.ContentTypes();
    EXPECT_EQ(types.Attr("xmlns"), ContentTypesNamespace);
    std::vector<std::string> overrides;
    std::vector<std::string> defaults;
    // Default entries are recorded by extension and Override entries by part name, each list in
    // document order.
    for (const TXML& entry : types.Children())
        (entry.Name() == "Default" ? defaults : overrides)
            .emplace_back(entry.Name() == "Default" ? entry.Attr("Extension")
                                                    : entry.Attr("PartName"));
    EXPECT_EQ(defaults, (std::vector<std::string> { "rels", "xml" }));
    EXPECT_EQ(overrides, (std::vector<std::string> { "/word/document.xml", "/word/settings.xml",
                                                     "/docProps/core.xml", "/docProps/app.xml",
                                                     "/word/styles.xml" }));

    const TXML& rels = written.Part("_rels/.rels");
    // Exactly three package relationships: the main document, the core properties and the app
    // properties.
    ASSERT_EQ(rels.ChildCount(), 3u);
    EXPECT_EQ(rels.FindChildWithAttr("Relationship", "Id", u"rId1").Attr("Target"),
              "word/document.xml");
    EXPECT_EQ(rels.FindChildWithAttr("Relationship", "Id", u"rId2").Attr("Type"),
              CorePropertiesRelationship);
    EXPECT_EQ(rels.FindChildWithAttr("Relationship", "Id", u"rId3").Attr("Target"),
              "docProps/app.xml");

    const TXML& document = written.Part("word/document.xml");
    EXPECT_EQ(document.Attributes().size(), 9u);
    EXPECT_EQ(document.Attr("xmlns:w"), WordMainNamespace);
    EXPECT_EQ(DocxChildNames(document), (std::vector<std::string> { "w:body" }));
}

// Relationship ids are numbered across the whole package, not per part: settings gets rId0 and
// styles rId1 from the document, then the header's image gets rId2. A repeated target from the
// same part gets its earlier id back, but the comparison is case-sensitive, so the upper-case name
// is new and gets rId3.
TEST(DocxWriterPackage, RelationshipIdsCountAcrossThePackageAndRepeatedTargetsKeepTheirs)
{
    TDoc doc;
    MakeDocument(doc);
    TMemory memory;
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &memory;
    TSaveState save(doc, options);
    TDocxWriter writer(save);
    writer.BeginPackage();

    EXPECT_EQ(writer.AddRelationship(writer.Document(), DocxOfficeRelationship("settings"),
                                     "settings.xml"),
              "rId0");
    TXML& header = writer.AddPart("word/header1.xml", "w:hdr", true);
    const std::string styles =
        writer.AddRelationship(writer.Document(), DocxOfficeRelationship("styles"), "styles.xml");
    const std::string picture =
        writer.AddRelationship(header, DocxOfficeRelationship("image"), "media/image1.png");
    const std::string samePicture =
        writer.AddRelationship(header, DocxOfficeRelationship("image"), "media/image1.png");
    const std::string otherCase =
        writer.AddRelationship(header, DocxOfficeRelationship("image"), "media/IMAGE1.png");
    EXPECT_EQ(styles, "rId1");
    EXPECT_EQ(picture, "rId2");
    EXPECT_EQ(samePicture, picture);
    EXPECT_EQ(otherCase, "rId3");

    // Each part with relationships gets exactly one .rels part under _rels beside it.
    std::vector<std::string> paths = writer.PartPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "word/_rels/header1.xml.rels"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "word/_rels/document.xml.rels"), 1);

    // Written out, no id appears twice in the package's part relationships.
    writer.CreateNotesPart(TDocxWriter::nkFootnotes);
    writer.CreateNotesPart(TDocxWriter::nkEndnotes);
    std::vector<uint8_t> bytes;
    // The sink receives the archive in pieces and returns true each time.
    ASSERT_TRUE(writer.ZipInto([&bytes](const uint8_t* data, size_t count) {
        bytes.insert(bytes.end(), data, data + count);
        return true;
    }));
    TWrittenDocx written(std::move(bytes));
    std::multiset<std::string> ids;
    for (const char* path : { "word/_rels/document.xml.rels", "word/_rels/header1.xml.rels" }) {
        for (const TXML& relationship : written.Part(path).Children())
            ids.emplace(relationship.Attr("Id"));
    }
    // The two notes parts add relationships to the document, which take rId4 and rId5, so the six
    // ids across both rels parts are all distinct.
    EXPECT_EQ(ids, (std::multiset<std::string> { "rId0", "rId1", "rId2", "rId3", "rId4", "rId5" }));
}

TEST(DocxWriterPackage, DefaultContentTypesAreAddedOnce)
{
    TDoc doc;
    MakeDocument(doc);
    TMemory memory;
    TDocSavingOptions options;
    TSaveState save(doc, options);
    TDocxWriter writer(save);
    // The writer here has no memory target, since the test only inspects the content types tree
    // and never zips.
    writer.BeginPackage();
    writer.AddDefaultContentType(TDocxWriter::dtPng);
    writer.AddDefaultContentType(TDocxWriter::dtPng);
    writer.AddDefaultContentType(TDocxWriter::dtXml);
    std::vector<std::string> defaults;
    for (const TXML& entry : writer.ContentTypes().Children()) {
        if (entry.Name() == "Default")
            defaults.emplace_back(entry.Attr("ContentType"));
    }
    // xml is expected before png though added after it, so the rels and xml defaults already exist
    // after BeginPackage and adding xml again adds nothing; png, added twice, appears once.
    EXPECT_EQ(defaults, (std::vector<std::string> {
                            "application/vnd.openxmlformats-package.relationships+xml",
                            "application/xml", "image/png" }));
}

// --- Settings -------------------------------------------------------------------------

TEST(DocxWriterSettings, ChildrenFollowTheSchemaOrderAndZoomKindsHaveTheirNames)
{
    TDoc doc;
    MakeDocument(doc);
    doc.AutoHyphenate = 1;
    doc.HyphenateCaps = 0;
    doc.HyphenationZone = 425;
    doc.DefaultTabStop = 708;
    TPageParams& page = doc.Sections.front()->PageParams;
    page.SetFlag(TPageParams::pfMirrorMargins, true);
    page.SetFlag(TPageParams::pfFacingPages, true);
    // Each setting turned on here adds its element; together with the notes options they account
    // for the six elements that the plain loop below expects to be gone.
    doc.VertZoom = 75;
    doc.ZoomMode = 4;
    TWrittenDocx written(WriteDocxPackage(doc, { .Footnotes = true, .Endnotes = true }));

    const TXML& settings = written.Part("word/settings.xml");
    EXPECT_EQ(DocxChildNames(settings),
              (std::vector<std::string> { "w:zoom", "w:mirrorMargins", "w:defaultTabStop",
                                          "w:autoHyphenation", "w:hyphenationZone",
                                          "w:doNotHyphenateCaps", "w:evenAndOddHeaders",
                                          "w:footnotePr", "w:endnotePr" }));
    // Zoom mode 4 is expected as fullPage, the same name the loop below expects for mode 3.
    EXPECT_EQ(settings.FindChild("w:zoom").Attr("w:val"), "fullPage");
    EXPECT_EQ(settings.FindChild("w:zoom").Attr("w:percent"), "75");
    EXPECT_EQ(settings.FindChild("w:hyphenationZone").Attr("w:val"), "425");
    const TXML& footnotePr = settings.FindChild("w:footnotePr");
    // The footnote properties list the two separator notes, with ids 0 and 1.
    ASSERT_EQ(footnotePr.ChildCount(), 2u);
    EXPECT_FALSE(footnotePr.FindChildWithAttr("w:footnote", "w:id", u"1").IsEmpty());
    EXPECT_EQ(written.Part("word/document.xml")
                  .Rels()
                  .FindChildWithAttr("Relationship", "Id", u"rId0")
                  .Attr("Target"),
              "settings.xml");

    const struct
    {
        uint8_t Mode;
        const char* Name;
    } zooms[] = { { 0, "none" }, { 1, "bestFit" }, { 2, "textFit" }, { 3, "fullPage" } };
    for (const auto& zoom : zooms) {
        doc.ZoomMode = zoom.Mode;
        doc.AutoHyphenate = 0;
        doc.HyphenateCaps = 1;
        page.SetFlag(TPageParams::pfMirrorMargins, false);
        page.SetFlag(TPageParams::pfFacingPages, false);
        TWrittenDocx plain(WriteDocxPackage(doc));
        const TXML& plainSettings = plain.Part("word/settings.xml");
        EXPECT_EQ(plainSettings.FindChild("w:zoom").Attr("w:val"), zoom.Name);
        EXPECT_EQ(DocxChildNames(plainSettings),
                  (std::vector<std::string> { "w:zoom", "w:defaultTabStop", "w:hyphenationZone" }));
    }
}

// --- Notes parts ----------------------------------------------------------------------

TEST(DocxWriterNotes, HiddenSeparatorsGiveBothPartsWithEmptySeparatorParagraphs)
{
    const struct
    {
        uint8_t Flags;
        bool FootnoteMark;
        bool EndnoteMark;
    } cases[] = { { 0, false, false }, { 1, true, false }, { 2, false, true } };
    for (const auto& c : cases) {
        TDoc doc;
        MakeDocument(doc);
        doc.NoteSeparatorFlags = c.Flags;
        TWrittenDocx written(WriteDocxPackage(doc));
        const struct
        {
            const char* Path;
            const char* Note;
            bool Mark;
        } kinds[] = { { "word/footnotes.xml", "w:footnote", c.FootnoteMark },
                      { "word/endnotes.xml", "w:endnote", c.EndnoteMark } };
        for (const auto& kind : kinds) {
            const TXML& part = written.Part(kind.Path);
            ASSERT_EQ(part.ChildCount(), 2u) << kind.Path << int(c.Flags);
            EXPECT_EQ(part.Attributes().size(), 9u);
            int id = 0;
            // The separator gets id 0 and the continuation separator id 1, each in one paragraph
            // with single line spacing of 240.
            for (const char* type : { "separator", "continuationSeparator" }) {
                const TXML& note = part.FindChildWithAttr(
                    kind.Note, "w:type", std::u16string(type, type + strlen(type)));
                EXPECT_EQ(note.Attr("w:id"), std::to_string(id++));
                const TXML& paragraph = note.FindChild("w:p");
                EXPECT_EQ(paragraph.FindChild("w:pPr").FindChild("w:spacing").Attr("w:line"),
                          "240");
                EXPECT_EQ(paragraph.FindChild("w:r").FindChild(std::string("w:") + type).IsEmpty(),
                          !kind.Mark)
                    << kind.Path << type << int(c.Flags);
            }
        }
        // Read back, the hidden separators stay hidden.
        TDoc reread;
        ASSERT_TRUE(OpenDocx(reread, std::string(written.Bytes.begin(), written.Bytes.end())));
        // Reading the package back must recover the same flags value from the separator runs.
        EXPECT_EQ(reread.NoteSeparatorFlags, c.Flags);
    }
}

TEST(DocxWriterNotes, APartIsMadeOnceAndNotesAfterTheSeparatorsCountFromTwo)
{
    TDoc doc;
    MakeDocument(doc);
    TDocSavingOptions options;
    TSaveState save(doc, options);
    TDocxWriter writer(save);
    writer.BeginPackage();
    // No notes part exists until one is created; creating it again returns the same tree and adds
    // no second part path.
    EXPECT_EQ(writer.NotesPart(TDocxWriter::nkEndnotes), nullptr);
    TXML& endnotes = writer.CreateNotesPart(TDocxWriter::nkEndnotes);
    EXPECT_EQ(&writer.CreateNotesPart(TDocxWriter::nkEndnotes), &endnotes);
    // Ids 0 and 1 go to the two separators, so the first real note gets id 2.
    EXPECT_EQ(writer.NextNoteId(TDocxWriter::nkEndnotes), 2);
    EXPECT_EQ(writer.NotesPart(TDocxWriter::nkFootnotes), nullptr);
    const std::vector<std::string> paths = writer.PartPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "word/endnotes.xml"), 1);
}

// --- Properties -----------------------------------------------------------------------

TEST(DocxWriterProperties, CorePropertiesLeaveOutWhatRepeatsOrIsUnset)
{
    const TDateTime created = EncodeDateTime({ 2010, 5, 6, 7, 8, 9 });
    const TDateTime modified = EncodeDateTime({ 2011, 1, 2, 3, 4, 5 });
    // Last-modified-by, modified and last-printed are left out when they match the author and
    // creation time or are unset (an empty name or a zero time); they are written only when they
    // differ, as in the second case. Title is always written, and the cleared subject, keywords
    // and comments never are.
    const struct
    {
        std::u16string LastAuthor;
        TDateTime Modified;
        TDateTime Printed;
        std::vector<std::string> Names;
    } cases[] = {
        { u"Ann", created, 0, { "dc:creator", "dcterms:created", "dc:title" } },
        { u"Bob",
          modified,
          modified,
          { "dc:creator", "dcterms:created", "cp:lastModifiedBy", "dcterms:modified",
            "cp:lastPrinted", "dc:title" } },
        { u"", 0, 0, { "dc:creator", "dcterms:created", "dc:title" } },
    };
    for (const auto& c : cases) {
        TDoc doc;
        MakeDocument(doc);
        doc.Author = u"Ann";
        doc.LastAuthor = c.LastAuthor;
        doc.Title = u"A < B & \u00E9";
        doc.Subject.clear();
        doc.Keywords.clear();
        doc.Comments.clear();
        doc.CreationTime = created;
        doc.ModificationTime = c.Modified;
        doc.PrintTime = c.Printed;
        TWrittenDocx written(WriteDocxPackage(doc));
        const TXML& core = written.Part("docProps/core.xml");
        EXPECT_EQ(DocxChildNames(core), c.Names);
        // Only the created time carries the W3CDTF type attribute.
        EXPECT_EQ(core.FindChild("dcterms:created").Attr("xsi:type"), "dcterms:W3CDTF");
        EXPECT_FALSE(core.FindChild("cp:lastPrinted").HasAttr("xsi:type"));
        // The title's markup characters and its non-ASCII letter must come back as text, not as
        // markup.
        EXPECT_EQ(core.FindChild("dc:title").Text(), u"A < B & \u00E9");
    }
}

TEST(DocxWriterProperties, TimesAreWrittenInUniversalTimeAndReadBackAsTheSameLocalTimes)
{
    // A zone an hour ahead of universal time in winter and two hours in summer.
    const TScopeGuard zoneBack([] { ::tzset(); });
    // In the POSIX form "CET-1" means one hour ahead of universal time. The guard is declared
    // first so it runs last: the variable is restored before tzset reads it again.
    const TScopedEnvironment zone("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    ::tzset();
    TDoc doc;
    MakeDocument(doc);
    doc.Author = u"Ann Author";
    doc.LastAuthor = u"Bob Editor";
    doc.Title = u"Title \u00E9";
    doc.Subject = u"Subject";
    doc.Keywords = u"one two";
    doc.Comments = u"Comments";
    doc.CreationTime = EncodeDateTime({ 2010, 1, 6, 7, 8, 9 });
    doc.ModificationTime = EncodeDateTime({ 2010, 7, 6, 23, 30, 0 });
    doc.PrintTime = EncodeDateTime({ 2011, 2, 3, 0, 15, 0 });
    const std::vector<uint8_t> bytes = WriteDocxPackage(doc);
    TWrittenDocx written(bytes);
    const TXML& core = written.Part("docProps/core.xml");
    // Local 07:08:09 in winter is one hour ahead, so 06:08:09 universal; 23:30 in summer is two
    // hours ahead, so 21:30; and 00:15 in winter falls back to 23:15 on the previous day.
    EXPECT_EQ(core.FindChild("dcterms:created").Text(), u"2010-01-06T06:08:09Z");
    EXPECT_EQ(core.FindChild("dcterms:modified").Text(), u"2010-07-06T21:30:00Z");
    EXPECT_EQ(core.FindChild("cp:lastPrinted").Text(), u"2011-02-02T23:15:00Z");

    TDoc reread;
    ASSERT_TRUE(OpenDocx(reread, std::string(bytes.begin(), bytes.end())));
    EXPECT_EQ(reread.Author, doc.Author);
    EXPECT_EQ(reread.LastAuthor, doc.LastAuthor);
    EXPECT_EQ(reread.Title, doc.Title);
    EXPECT_EQ(reread.Subject, doc.Subject);
    EXPECT_EQ(reread.Keywords, doc.Keywords);
    EXPECT_EQ(reread.Comments, doc.Comments);
    // Times are compared in whole seconds after the reread converts them back to local time.
    EXPECT_EQ(DateTimeToSeconds(reread.CreationTime), DateTimeToSeconds(doc.CreationTime));
    EXPECT_EQ(DateTimeToSeconds(reread.ModificationTime), DateTimeToSeconds(doc.ModificationTime));
    EXPECT_EQ(DateTimeToSeconds(reread.PrintTime), DateTimeToSeconds(doc.PrintTime));
}

TEST(DocxWriterProperties, AppPropertiesCarryTheProgramsOwnValuesOnlyWhereTheyApply)
{
    // Turns on the caret-saving option for the rest of the test.
    const TOptionFlag caretOption(TLoadSaveOptions::lsSaveCaretPosition, true);
    const struct
    {
        TTextPosition Caret;
        uint16_t Flags;
        bool Backup;
        int32_t TableKind;
        std::vector<std::string> Names;
    } cases[] = {
        { { 0, 0 },
          0,
          false,
          255,
          { "Application", "qvx:appVersion", "qvx:wrtTargType", "qvx:wrtTarg",
            "qvx:wrtTargRelTo" } },
        { { 0, 2 },
          0,
          false,
          1,
          { "Application", "qvx:appVersion", "qvx:caretPosChar", "qvx:wrtTargType", "qvx:wrtTarg",
            "qvx:wrtTargRelTo", "qvx:tblSelType" } },
        // A copy carries no caret, and a target only when it is the document's backup.
        { { 0, 2 }, sfCopy, false, 255, { "Application", "qvx:appVersion" } },
        { { 0, 2 },
          sfCopy,
          true,
          255,
          { "Application", "qvx:appVersion", "qvx:wrtTargType", "qvx:wrtTarg",
            "qvx:wrtTargRelTo" } },
    };
    for (const auto& c : cases) {
        TDoc doc;
        MakeDocument(doc);
        doc.Caret = c.Caret;
        doc.SetFlag(dfWritingBackup, c.Backup);
        doc.TableSelectionType = c.TableKind;
        doc.WritingTarget.Kind = TWritingTarget::wtCharsWithSpaces;
        doc.WritingTarget.Amount = 500;
        doc.WritingTarget.StartCount = 20;
        TWrittenDocx written(WriteDocxPackage(doc, { .Flags = c.Flags }));
        const TXML& app = written.Part("docProps/app.xml");
        EXPECT_EQ(DocxChildNames(app), c.Names) << int(c.Flags);
        EXPECT_EQ(app.FindChild("Application").Text(), u"Pelorind Word Processor");
        EXPECT_EQ(app.FindChild("qvx:appVersion").Text(), u"1.4.2.1");
        // The raw part must hold the version as an extension comment, not only as the element the
        // loader makes of it.
        EXPECT_NE(written.Member("docProps/app.xml").find("<!-- qvx:appVersion=1.4.2.1 -->"),
                  std::string::npos);
    }

    // Read back, the values come home.
    TDoc doc;
    MakeDocument(doc);
    doc.Caret = { 0, 3 };
    doc.WritingTarget.Kind = TWritingTarget::wtCharsWithSpaces;
    doc.WritingTarget.Amount = 500;
    doc.WritingTarget.StartCount = 20;
    doc.TableSelectionType = 2;
    // The caret is not checked after the reread; the writing target and table selection kind are.
    const std::vector<uint8_t> bytes = WriteDocxPackage(doc);
    TDoc reread;
    ASSERT_TRUE(OpenDocx(reread, std::string(bytes.begin(), bytes.end())));
    EXPECT_EQ(reread.WritingTarget.Kind, TWritingTarget::wtCharsWithSpaces);
    EXPECT_EQ(reread.WritingTarget.Amount, 500);
    EXPECT_EQ(reread.WritingTarget.StartCount, 20);
    EXPECT_EQ(reread.TableSelectionType, 2);
}

// Notes are written a batch at a time, as the body is: many of them keep their order, ids
// and texts.
TEST(DocxWriterNotes, ManyNotesKeepTheirOrderAcrossBatches)
{
    // 150 notes are used so that the notes part holds many entries.
    constexpr int Notes = 150;
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < Notes; ++i)
        rtf += "Text " + std::to_string(i) + "{\\footnote Note " + std::to_string(i) + "}.\\par ";
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, rtf + "}"));
    TWrittenDocx written(WriteDocxPackage(doc, { .Footnotes = true }));
    written.ExpectWellFormed();

    const TXML& footnotes = written.Part("word/footnotes.xml");
    // The two separator notes come first and are skipped below by their w:type attribute.
    ASSERT_EQ(footnotes.ChildCount(), static_cast<size_t>(Notes + 2)); // and the separators
    int expected = 0;
    for (const TXML& note : footnotes.Children()) {
        if (note.HasAttr("w:type"))
            continue;
        // Real notes are numbered from 2 in document order, after the separators' ids 0 and 1.
        EXPECT_EQ(note.Attr("w:id"), std::to_string(expected + 2));
        std::u16string text;
        // A note's text may be split over several runs, so the w:t texts of all runs in all
        // paragraphs are joined before comparing.
        for (const TXML& paragraph : note.Children())
            for (const TXML& run : paragraph.Children())
                text += run.FindChild("w:t").Text();
        const std::string number = std::to_string(expected);
        EXPECT_EQ(text, u"Note " + std::u16string(number.begin(), number.end()));
        ++expected;
    }
    EXPECT_EQ(expected, Notes);
}
