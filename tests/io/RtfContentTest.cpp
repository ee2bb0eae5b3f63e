/*
 * Tests that reading RTF text builds the right document content: fields and their results,
 * bookmarks, notes, headers and footers, pictures, embedded objects, index entries, Unicode
 * alternatives, shapes and damaged groups. Each test reads a body wrapped by Rtf() through
 * TRtfTestRead, or opens it into a hidden TDoc. It then compares paragraph streams, flattened by
 * Describe, and the objects that Objects collects against expected strings and values. Several
 * tests also check the reader's state, such as the open field list and the note and header
 * paragraph lists that stay outside the main paragraphs. Some tests save and reopen the document
 * to check that content survives the round trip.
 */
#include "DocumentIoSupport.h"
#include "RtfTestSupport.h"
#include "foundation/HexText.h"
#include "foundation/Stream.h"
#include "imaging/JpegImage.h"
#include "imaging/PngImage.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfContentHandlers.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/Section.h"
#include "support/PictureFiles.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A paragraph's stream in a readable form: text as it is, field starts and ends as
// "<id" and "id>", pictures "[P]", objects "[O]", note numbers "#", paragraph marks
// "|", other special characters "{code}"; formatting tags are left out.
std::string Describe(const TPar& par)
{
    std::string out;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsRun()) {
            // Runs are copied byte for byte. Any tag kind not tested below, such as formatting,
            // adds nothing to the output.
            out.append(reinterpret_cast<const char*>(item.Bytes), item.Length);
            continue;
        }
        const TParTag& tag = item.Tag;
        // The paragraph mark and note number branches must come before the general special
        // character branch, or they would print as "{code}".
        if (tag.Kind == tkFieldStart)
            out += "<" + std::to_string(tag.Value);
        else if (tag.Kind == tkFieldEnd)
            out += std::to_string(tag.Value) + ">";
        else if (tag.Kind == tkPicture)
            out += "[P]";
        else if (tag.Kind == tkOleObject)
            out += "[O]";
        else if (tag.Kind == tkSpecialChar && tag.Value == ccParagraphMark)
            out += "|";
        else if (tag.Kind == tkSpecialChar && tag.Value == ccNoteNumber)
            out += "#";
        else if (tag.Kind == tkSpecialChar || tag.Kind == tkUnicodeChar)
            out += "{" + std::to_string(tag.Value) + "}";
    }
    return out;
}

// Each paragraph is followed by "/", so paragraphs "a|" and "b|" give "a|/b|/", and an empty list
// gives "".
std::string Describe(const std::vector<TPar*>& pars)
{
    std::string out;
    for (const TPar* par : pars)
        out += Describe(*par) + "/";
    return out;
}

// Every pixel is 0. Tests compare stored picture bytes with a second call for the same size, so
// equal sizes must encode to equal bytes.
std::vector<uint8_t> PngBytes(int32_t width, int32_t height)
{
    return PngFileBytes(MakeTestBitmap(width, height, [](int32_t, int32_t) { return 0u; }));
}

// The bitmap is sized but never drawn on. The JPEG encoding goes through a memory stream and is
// copied out as plain bytes.
std::vector<uint8_t> JpegBytes(int32_t width, int32_t height)
{
    TBitmap bitmap;
    bitmap.SetSize(width, height, TPixelFormat::pf24bit);
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return { stream.Bytes().begin(), stream.Bytes().end() };
}

// The space after \ansi ends the control word, so it is not text: body "x" gives "{\rtf1\ansi x}".
std::string Rtf(const std::string& body)
{
    return "{\\rtf1\\ansi " + body + "}";
}

// Ids run from 1 to LastId, and ids that Find does not resolve are skipped, so the result holds
// only live objects in id order.
std::vector<const TDocObject*> Objects(const TDoc& doc)
{
    std::vector<const TDocObject*> objects;
    for (int32_t id = 1; id <= doc.ObjectTable.LastId(); ++id) {
        if (const TDocObject* object = doc.ObjectTable.Find(id))
            objects.push_back(object);
    }
    return objects;
}

TEST(RtfContentTest, FieldsAndTheirResults)
{
    struct TCase
    {
        const char* body;
        const char* stream;
        const char* instruction; // of field 1; nullptr when none may remain
    };
    // Expected streams join paragraphs with "/" and no trailing slash. "a<171>b" reads as "a", the
    // start of field 1, result "7", the end of field 1, then "b".
    const TCase cases[] = {
        { "a{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}b", "a<171>b", "PAGE" },
        // The nested field's end comes before the outer one's.
        { "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt go "
          "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}}",
          "<1go <232>1>", "HYPERLINK \"x\"" },
        // Empty results get their stand-ins.
        { "{\\field{\\*\\fldinst PAGE}{\\fldrslt }}", "<1?1>", "PAGE" },
        { "{\\field{\\*\\fldinst SYMBOL 65}{\\fldrslt }}", "<1A1>", "SYMBOL 65" },
        { "{\\field{\\*\\fldinst PRIVATE x}{\\fldrslt }}x", "x", nullptr },
        { "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt }}y", "y", nullptr },
        // A result ending with a paragraph mark leaves the end tag to that paragraph.
        { "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1\\par}}z", "<11|1>/z", "PAGE" },
        // An instruction outside a field starts nothing.
        { "{\\*\\fldinst PAGE}q", "q", nullptr },
    };
    for (const TCase& c : cases) {
        TRtfTestRead read(Rtf(c.body));
        std::string stream;
        // The separator goes only between paragraphs, unlike Describe on a vector, which puts one
        // after each.
        for (size_t i = 0; i < read.Doc.Paragraphs.size(); ++i)
            stream += (i > 0 ? "/" : "") + Describe(*read.Doc.Paragraphs[i]);
        EXPECT_EQ(stream, c.stream) << c.body;
        // A field that is dropped may still be found by id. For the nullptr cases, the test only
        // demands that field 1 is either missing or absent from FieldList.
        const TField* field = read.Doc.FieldById(1);
        const bool listed = std::find(read.Doc.FieldList.begin(), read.Doc.FieldList.end(),
                                      field) != read.Doc.FieldList.end();
        if (c.instruction == nullptr) {
            EXPECT_FALSE(field != nullptr && listed) << c.body;
        } else {
            ASSERT_NE(field, nullptr) << c.body;
            EXPECT_EQ(std::string(field->Instruction.begin(), field->Instruction.end()),
                      c.instruction)
                << c.body;
        }
        // Every field opened while reading must be closed by the end, including fields whose
        // result was dropped or never started.
        EXPECT_TRUE(read.State->OpenFields.empty()) << c.body;
    }
}

TEST(RtfContentTest, EmptyResultsThatHoldPictures)
{
    // An empty INCLUDEPICTURE result gets a picture object of its own, so the stream shows "[P]"
    // inside field 1 even though the RTF held no picture data.
    TRtfTestRead read(Rtf("{\\field{\\*\\fldinst INCLUDEPICTURE \"a.png\"}{\\fldrslt }}"));
    EXPECT_EQ(Describe(*read.Doc.Paragraphs[0]), "<1[P]1>");
    const auto objects = Objects(read.Doc);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->Format.Width, 1440);
    EXPECT_EQ(objects[0]->Image->Kind, pkPng);

    // An empty hyperlink right behind a picture takes it as its result.
    TRtfTestRead linked(Rtf("a{\\pict\\pngblip " + Hex(PngBytes(1, 1)) +
                            "}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt }}b"));
    // The picture read just before the field ends up inside it: "a[P]" followed by the field
    // becomes "a<1[P]1>b".
    EXPECT_EQ(Describe(*linked.Doc.Paragraphs[0]), "a<1[P]1>b");
}

TEST(RtfContentTest, DeepFieldNestingIsBounded)
{
    // The three depths are checked against MaxRtfFieldNesting. Whichever side of the limit each
    // count falls on, FieldList holds at most that many fields.
    for (int levels : { 3, 40, 200 }) {
        std::string body;
        for (int i = 0; i < levels; ++i)
            body += "{\\field{\\*\\fldinst PAGE}{\\fldrslt ";
        body += "x";
        for (int i = 0; i < levels; ++i)
            body += "}}";
        TRtfTestRead read(Rtf(body + "end"));
        EXPECT_EQ(read.Doc.FieldList.size(),
                  static_cast<size_t>(std::min(levels, MaxRtfFieldNesting)))
            << levels;
        // Within the limit the innermost "x" survives. Beyond it, the expected text replaces "x"
        // with "?".
        EXPECT_EQ(read.Codes(), levels <= MaxRtfFieldNesting ? "xend" : "?end") << levels;
        EXPECT_TRUE(read.State->OpenFields.empty()) << levels;
    }
}

TEST(RtfContentTest, BookmarksPairUpAndDuplicatesAreDropped)
{
    // "ONE" repeats "one" in other letter case, so the second pair is dropped. Only its tags go;
    // its text "d" stays in the stream.
    TRtfTestRead read(Rtf("a{\\*\\bkmkstart one}b{\\*\\bkmkend one}c"
                          "{\\*\\bkmkstart ONE}d{\\*\\bkmkend ONE}"));
    EXPECT_EQ(Describe(*read.Doc.Paragraphs[0]), "a<1b1>cd");
    ASSERT_EQ(read.Doc.BookmarkNames.size(), 1u);
    EXPECT_EQ(read.Doc.BookmarkNames[0].Name, "one");
    EXPECT_EQ(read.Doc.FieldById(1)->Kind, fkBookmark);
}

TEST(RtfContentTest, BookmarksOfAnOpenedDocumentAreFoundByName)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(
        doc, Rtf("a{\\*\\bkmkstart two}b{\\*\\bkmkend two}{\\*\\bkmkstart one}c{\\*\\bkmkend one}")));
    // The lookup ignores case, as "TWO" finding "two" shows. Bookmark "one" is expected to start
    // at offset 2, just after the text "ab".
    TField* one = doc.FindBookmark(u"one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(doc.GetFieldRange(one).Start.Offset, 2);
    EXPECT_NE(doc.FindBookmark(u"TWO"), nullptr);
    EXPECT_TRUE(doc.BookmarkExists("two", nullptr));
}

TEST(RtfContentTest, FootnoteAndEndnoteWithTheirMarks)
{
    // Field ids are given in reading order: 1 and 2 are the footnote's reference and text, and 3
    // and 4 are the endnote's, which \ftnalt marks.
    TRtfTestRead read(Rtf("a\\chftn{\\footnote \\chftn foot}b{\\footnote\\ftnalt end}c"));
    // The first note has the file's automatic number; without one the character
    // before the note is its own mark.
    EXPECT_EQ(Describe(*read.Doc.Paragraphs[0]), "a<1#1><3b3>c");
    // Note text goes to the reader's note lists, not to the document's paragraphs, which is why
    // ParCount stays 1.
    EXPECT_EQ(Describe(read.State->FootnoteParagraphs), "<2#foot|2>/");
    EXPECT_EQ(Describe(read.State->EndnoteParagraphs), "<4end|4>/");
    const TField* reference = read.Doc.FieldById(1);
    const TField* text = read.Doc.FieldById(2);
    EXPECT_EQ(reference->Kind, fkNoteReference);
    EXPECT_TRUE(reference->Flags & TField::ffAutoNumbered);
    EXPECT_FALSE(read.Doc.FieldById(3)->Flags & TField::ffAutoNumbered);
    EXPECT_EQ(reference->NoteContainer, text);
    EXPECT_EQ(text->ReferenceMark, reference);
    EXPECT_EQ(text->Endnote, 0);
    EXPECT_EQ(read.Doc.FieldById(4)->Endnote, 1);
    EXPECT_EQ(read.Doc.ParCount(), 1);
}

TEST(RtfContentTest, NoteSeparatorsClearTheStandardFlag)
{
    // Standard separator characters leave the flags at 3. A separator with its own text leaves 2,
    // and that text never reaches the main stream.
    TRtfTestRead standard(Rtf("{\\*\\ftnsep \\chftnsep\\par}{\\*\\aftnsep \\chftnsepc}x"));
    EXPECT_EQ(standard.Doc.NoteSeparatorFlags, 3);
    TRtfTestRead own(Rtf("{\\*\\ftnsep {\\b --}\\par}x"));
    EXPECT_EQ(own.Doc.NoteSeparatorFlags, 2);
    EXPECT_EQ(own.Codes(), "x");
}

TEST(RtfContentTest, HeaderAndFirstPageFooter)
{
    // The bookmark inside the first-page footer is expected to produce no bookmark name. Header
    // paragraphs stay in the reader's HeaderFooterParagraphs list.
    TRtfTestRead read(Rtf("{\\header head\\par}{\\footerf {\\*\\bkmkstart b}foot}body"));
    EXPECT_EQ(read.Codes(), "body");
    EXPECT_EQ(Describe(read.State->HeaderFooterParagraphs), "<1head|1>/<2foot|2>/");
    const TSection& section = *read.Doc.Sections.back();
    EXPECT_EQ(section.HeadersFooters[hfHeader], read.Doc.FieldById(1));
    // The \footerf container is expected in slot 5 of the section's header and footer table.
    EXPECT_EQ(section.HeadersFooters[5], read.Doc.FieldById(2));
    EXPECT_EQ(read.Doc.FieldById(1)->Kind, fkHeaderFooter);
    EXPECT_TRUE(read.Doc.BookmarkNames.empty()); // bookmarks are skipped in headers

    // When inserting into a table, the header group is dropped and no header paragraphs are
    // collected.
    TRtfTestRead intoTable(Rtf("{\\header head\\par}body"), dfInsertIntoTable);
    EXPECT_TRUE(intoTable.State->HeaderFooterParagraphs.empty());
    EXPECT_EQ(intoTable.Codes(), "body");
}

TEST(RtfContentTest, Pictures)
{
    const std::string png = Hex(PngBytes(3, 2));
    const std::string jpeg = Hex(JpegBytes(4, 5));
    {
        TRtfTestRead read(
            Rtf("a{\\pict\\pngblip\\picwgoal600\\pichgoal300\\picscalex5000 " + png + "}b"));
        EXPECT_EQ(Describe(*read.Doc.Paragraphs[0]), "a[P]b");
        const auto objects = Objects(read.Doc);
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0]->Image->Kind, pkPng);
        EXPECT_EQ(objects[0]->Format.Width, 600);
        EXPECT_EQ(objects[0]->Format.HorzScale, 1000);
        EXPECT_EQ(objects[0]->Image->ReadFileBytes(), PngBytes(3, 2));
    }
    {
        // The program's own JPEG data wins over the hexadecimal data; without a goal
        // size the picture's pixels give it.
        TRtfTestRead read(Rtf("{\\pict\\jpegblip{\\*\\jpegdata " + jpeg + "}" + png + "}"));
        const auto objects = Objects(read.Doc);
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0]->Image->Kind, pkJpeg);
        EXPECT_EQ(objects[0]->Image->ReadFileBytes(), JpegBytes(4, 5));
        EXPECT_EQ(objects[0]->Format.Width, read.Doc.ScreenPixelsToTwips(4));
        EXPECT_EQ(objects[0]->Format.Height, read.Doc.ScreenPixelsToTwips(5));
    }
    {
        // Both properties are stored, the unknown one included, so the list holds 2 entries. The
        // known shapeType can also be read back through GetProp.
        TRtfTestRead read(Rtf("{\\pict{\\*\\picprop{\\sp{\\sn shapeType}{\\sv 75}}"
                              "{\\sp{\\sn Unknown}{\\sv 9}}}\\pngblip " +
                              png + "}"));
        const auto objects = Objects(read.Doc);
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0]->Format.GetProp(spShapeType), 75);
        EXPECT_EQ(objects[0]->Format.ShapeProperties.size(), 2u);
    }
    // Device-independent bitmaps, pictures without data and unknown kinds are dropped.
    for (const char* body :
         { "x{\\pict\\dibitmap0 0102}y", "x{\\pict\\pngblip }y", "x{\\pict\\macpict 0102}y" }) {
        TRtfTestRead read(Rtf(body));
        EXPECT_EQ(read.Codes(), "xy") << body;
        EXPECT_TRUE(Objects(read.Doc).empty()) << body;
    }
}

TEST(RtfContentTest, ObjectWithResultPicture)
{
    const std::string png = Hex(PngBytes(2, 2));
    // The second \object has a result picture but no object data, and the stream "a[O]bc" shows it
    // leaves nothing behind.
    TRtfTestRead read(Rtf("a{\\object\\objlink{\\*\\objclass Paint}{\\*\\objname Sketch}"
                          "{\\*\\objdata 0102ff}"
                          "{\\result{\\pict\\pngblip\\picwgoal200\\pichgoal100 " +
                          png + "}}}b{\\object{\\result{\\pict\\pngblip " + png + "}}}c"));
    EXPECT_EQ(Describe(*read.Doc.Paragraphs[0]), "a[O]bc");
    const auto objects = Objects(read.Doc);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_TRUE(objects[0]->IsOleObject());
    EXPECT_EQ(static_cast<const TDocOLEObject*>(objects[0])->NativeData,
              (std::vector<uint8_t> { 1, 2, 0xFF }));
    // Width comes from the result picture's \picwgoal200, and the picture bytes are its PNG data.
    EXPECT_EQ(objects[0]->Format.Width, 200);
    EXPECT_EQ(objects[0]->Image->ReadFileBytes(), PngBytes(2, 2));

    // Its kind and names go out with it and come back.
    TRtfTestRead again(SaveToMemory(read.Doc));
    const auto copies = Objects(again.Doc);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_TRUE(copies[0]->IsOleObject());
    const auto& copy = *static_cast<const TDocOLEObject*>(copies[0]);
    EXPECT_EQ(copy.LinkKind, TDocOLEObject::lkLink);
    EXPECT_EQ(copy.ClassName, "Paint");
    EXPECT_EQ(copy.ObjectName, "Sketch");
    EXPECT_EQ(copy.NativeData, (std::vector<uint8_t> { 1, 2, 0xFF }));
}

TEST(RtfContentTest, IndexEntries)
{
    TRtfTestRead read(
        Rtf("a{\\xe\\bxe Ma\\:in{\\v skipped}{\\txe see \"B\"}{\\rxe mark}}b{\\xe }c"));
    EXPECT_EQ(Describe(*read.Doc.Paragraphs[0]), "a<11>bc");
    const TField* field = read.Doc.FieldById(1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->TypeCode, ftIndexEntry);
    EXPECT_EQ(field->Instruction, u"XE \"Ma:in\" \\r \"mark\" \\t \"see \\\"B\\\"\" \\b");

    TRtfTestRead inHeader(Rtf("{\\header {\\xe x}h}b"));
    // An index entry inside a header adds no field, so FieldList holds only the header's
    // container.
    EXPECT_EQ(inHeader.Doc.FieldList.size(), 1u); // the header's container alone
}

TEST(RtfContentTest, UnicodeAlternativeTakesTheUnicodeText)
{
    // The ANSI copy, the fallback and plain text in the Unicode group are all left out.
    TRtfTestRead read(Rtf("a{\\upr{ansi}{\\*\\ud\\uc1\\u8364?x}}c"));
    // The literal is split because "\x80c" would be read as a single hexadecimal escape. The "x"
    // after the fallback "?" is also dropped.
    EXPECT_EQ(read.Codes(), "a\x80"
                            "c");
}

TEST(RtfContentTest, GroupsPassedOverWholeWhenANestedGroupFollowsTheWord)
{
    // Skipping must not stop at the end of the first nested group: the rest of the
    // destination would be read as text.
    for (const char* body : { "x{\\*\\do{\\sp{\\sn a}{\\sv b}}text}y", "x{\\footnote{\\b a}b}y",
                              "x{\\xe{\\v a}b}y" }) {
        // Each body puts a nested group right after the destination word, and all of it must be
        // passed over so only "x" and "y" remain.
        TRtfTestRead read(Rtf(body), dfInsertOutsideMainText);
        EXPECT_EQ(read.Codes(), "xy") << body;
    }
}

TEST(RtfContentTest, DamagedGroupsAreSkipped)
{
    // None of these bodies is balanced, so the header is written out by hand: Rtf() would add a
    // closing brace.
    const char* bodies[] = {
        "x{\\footnote{\\field{\\*\\fldinst PAGE}{\\fldrslt",       // nothing closes
        "x{\\pict\\pngblip 89504e47",                              // data cut off
        "x{\\object{\\*\\objdata 01}{\\object{\\*\\objdata 02}}}", // nested object
        "x{\\header {\\field{\\*\\fldinst PAGE}}",
    };
    for (const char* body : bodies) {
        TRtfTestRead read(std::string("{\\rtf1\\ansi ") + body);
        EXPECT_EQ(read.Codes().substr(0, 1), "x") << body;
        // No paragraph of a note or header may be left counted outside the main text, even when
        // the group is cut off.
        EXPECT_EQ(read.Doc.StoryCounts[siMainText], read.Doc.ParCount()) << body;
    }
}

} // namespace

// The text of a shape stands where the shape does; its shape properties are not text,
// and a table inside a shape in a cell does not end the cell.
TEST(RtfContentTest, ShapeTextIsReadInPlace)
{
    // Shape text holds two paragraphs, and the shapeType property around it must not appear as
    // text.
    const std::string shape = "{\\shp{\\*\\shpinst\\shpleft0\\shpright2000"
                              "{\\sp{\\sn shapeType}{\\sv 202}}"
                              "{\\shptxt\\pard\\plain Box one\\par Box two\\par}}}";
    struct TCase
    {
        const char* Name;
        std::string Body;
        std::string Paragraphs;
        std::vector<int32_t> InTable;
    };
    const TCase cases[] = {
        { "in text",
          "Before " + shape + "after\\par",
          "Before Box one|/Box two|/after|/",
          { 0, 0, 0 } },
        { "in a cell",
          "\\trowd\\cellx2000\\pard\\intbl A " + shape + "B\\cell\\row",
          "A Box one|/Box two|/B/",
          { 1, 1, 1 } },
        { "holding a table",
          "x{\\shp{\\*\\shpinst{\\shptxt\\trowd\\cellx900\\pard\\intbl c\\cell\\row}}}y\\par",
          "xc|/y|/",
          { 0, 0 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRtfTestRead read(Rtf(c.Body));
        const auto& pars = read.Doc.Paragraphs;
        std::string described;
        // Only the first InTable.size() paragraphs are compared, so any paragraphs after them are
        // not checked.
        for (size_t i = 0; i < pars.size() && i < c.InTable.size(); ++i)
            described += Describe(*pars[i]) + "/";
        EXPECT_EQ(described, c.Paragraphs);
        for (size_t i = 0; i < pars.size() && i < c.InTable.size(); ++i)
            EXPECT_EQ(pars[i]->Format[TParAttr::InTable] > 0, c.InTable[i] > 0) << i;
    }
}

// Sections break only the main text: a section or page break inside a header, footer
// or note ends a paragraph there, and the document saves and opens again (a section
// break in a footer once made the writer write the footer into itself without end).
TEST(RtfContentTest, BreaksInsideOtherStoriesEndParagraphs)
{
    // Each body places a \sect or \page inside a footer, header or footnote. The second body also
    // nests a footer inside a header.
    const char* bodies[] = {
        "{\\footer a\\sect b\\par}Main\\par",
        "{\\header a\\page b{\\footer c\\sect d}\\par}Main\\sect Two\\par",
        "Main{\\footnote\\chftn  a\\sect b}\\par",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(OpenFromMemory(doc, Rtf(body)));
        // Paragraphs from StoryCounts[siMainText] up to ParCount belong to the other stories, and
        // none of them may keep a section or page break code.
        for (int32_t p = doc.StoryCounts[siMainText]; p < doc.ParCount(); ++p) {
            const TPar& par = *doc.Par(p);
            for (int32_t i = 0; i < par.Length(); ++i) {
                EXPECT_NE(par.CodeAt(i), ccSectionBreak) << p;
                EXPECT_NE(par.CodeAt(i), ccPageBreak) << p;
            }
        }
        TDoc again(TDocVisibility::Hidden);
        // Opening the saved output again must succeed for every body.
        EXPECT_TRUE(OpenFromMemory(again, SaveToMemory(doc)));
    }
}
