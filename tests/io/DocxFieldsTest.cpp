/*
 * Tests how the DOCX reader turns complex and simple fields, hyperlinks, bookmarks, notes, headers
 * and footers, settings, theme fonts and document properties into the document model. Each test
 * builds a package with MakeDocx from the small XML helpers below. It opens the package with
 * OpenDocx or, for headers and footers, with TDocxFieldsProbe. It then checks the result mostly as
 * flat text from ParagraphsText, where a field's start and end show as "<K" and "K>" around its
 * content. After most openings FieldMarkersPair confirms that every field start has exactly one
 * later end in the same story.
 */
#include "DocxTestPackage.h"
#include "formats/DocxPackage.h"
#include "formats/ReaderLimits.h"
#include "formats/ZipPackage.h"
#include "foundation/DateTime.h"
#include "io/DocxReader.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A reader over a package whose main part is read up to the body, for reading the
// header and footer parts that section properties name.
class TDocxFieldsProbe
{
public:
    // Sets up the reader state by hand instead of opening the document: a tab table, a style list
    // tied to Doc, the current paragraph, and the main part found by its content type and made the
    // current part. After this, ReadHeaderFooter can be called without reading the body first.
    explicit TDocxFieldsProbe(const std::string& package)
        : m_state(Doc, m_options),
          m_zip(std::vector<uint8_t>(package.begin(), package.end()), std::string()),
          m_package(m_zip, std::string())
    {
        m_state.ReadingTabs = std::make_unique<TTabTable>();
        m_state.ReadingStyles = std::make_unique<TStyleList>(&Doc);
        // Points at the document's last paragraph; the header test checks afterwards that reading
        // headers and footers leaves this pointer where it was.
        m_state.CurrentParagraph = Doc.Paragraphs.back();
        m_reader = std::make_unique<TDocxReader>(m_state, m_package);
        // The main part must be set before any header or footer is read, because the slot's
        // relationship id is looked up from it.
        m_reader->m_mainPart =
            &m_package.OpenPartByContentType("wordprocessingml.document.main+xml", true);
        m_reader->m_currentPart = m_reader->m_mainPart;
    }

    // Takes a section slot and a relationship id of the main part. The header test shows that an
    // id with no relationship, or a part with no paragraphs, leaves the slot untouched, and that
    // reading the same id again makes a new story.
    void ReadHeaderFooter(int slot, std::string_view relId)
    {
        m_reader->ReadDocxHeaderFooter(slot, relId);
    }
    TOpenState& State() { return m_state; }

    // Must stay declared before the private members. Members are built in declaration order, so
    // Doc and m_options already exist when m_state is constructed from them.
    TDoc Doc;

private:
    TDocOpeningOptions m_options;
    TOpenState m_state;
    // Declared before m_package, which is built on this unpacked zip in the initializer list;
    // swapping the two would hand m_package an unbuilt zip.
    TUnpackedZip m_zip;
    TDocxPackage m_package;
    // Created in the constructor body only after the state has its tabs, styles and current
    // paragraph.
    std::unique_ptr<TDocxReader> m_reader;
};

namespace {

std::string Para(const std::string& inner)
{
    return "<w:p>" + inner + "</w:p>";
}

std::string WordRun(const std::string& inner)
{
    return "<w:r>" + inner + "</w:r>";
}

std::string Text(const std::string& text)
{
    // xml:space="preserve" keeps leading and trailing spaces, as in the note text " Foot text".
    return WordRun("<w:t xml:space=\"preserve\">" + text + "</w:t>");
}

std::string FieldChar(const std::string& type)
{
    // type is begin, separate or end; Field strings the three together around an instruction and a
    // result.
    return WordRun("<w:fldChar w:fldCharType=\"" + type + "\"/>");
}

std::string Instruction(const std::string& text)
{
    return WordRun("<w:instrText xml:space=\"preserve\">" + text + "</w:instrText>");
}

// A whole complex field: begin, instruction, separate, result runs, end.
std::string Field(const std::string& instruction, const std::string& result)
{
    return FieldChar("begin") + Instruction(instruction) + FieldChar("separate") + result +
           FieldChar("end");
}

char KindLetter(const TField* field)
{
    // A null field (an id with no entry) and any kind outside the five cases both give '?', so a
    // bad id shows in the text instead of failing.
    if (field == nullptr)
        return '?';
    switch (field->Kind) {
    case fkField:
        return 'F';
    case fkBookmark:
        return 'B';
    case fkNoteText:
        return 'N';
    case fkNoteReference:
        return 'R';
    case fkHeaderFooter:
        return 'H';
    default:
        return '?';
    }
}

// Paragraphs as text: characters as they are, a field's start "<" and end ">" with
// the letter of its kind inside (F field, B bookmark, R note reference, N note text, H
// header or footer), note numbers "#", paragraph marks "|", other special characters
// "{code}", each paragraph followed by "/"; formatting is left out.
std::string ParagraphsText(const TDoc& doc, const std::vector<TPar*>& pars)
{
    std::string out;
    for (const TPar* par : pars) {
        // Runs and tags come in stream order; runs are raw bytes appended as they are, so expected
        // strings are compared byte for byte.
        for (const TStreamItem& item : TStreamItems(*par)) {
            if (item.IsRun()) {
                out.append(reinterpret_cast<const char*>(item.Bytes), item.Length);
                continue;
            }
            const TParTag& tag = item.Tag;
            // The kind letter is looked up only for field markers; for other tags it stays a space
            // and is never written.
            const char kind = tag.Kind == tkFieldStart || tag.Kind == tkFieldEnd
                                  ? KindLetter(doc.FieldById(tag.Value))
                                  : ' ';
            if (tag.Kind == tkFieldStart)
                out += std::string("<") + kind;
            else if (tag.Kind == tkFieldEnd)
                out += std::string(1, kind) + ">";
            else if (tag.Kind == tkSpecialChar && tag.Value == ccParagraphMark)
                out += "|";
            else if (tag.Kind == tkSpecialChar && tag.Value == ccNoteNumber)
                out += "#";
            else if (tag.Kind == tkSpecialChar || tag.Kind == tkUnicodeChar)
                out += "{" + std::to_string(tag.Value) + "}";
        }
        out += "/";
    }
    return out;
}

// The paragraphs of one story of an opened document as text.
std::string StoryText(const TDoc& doc, int story)
{
    // Paragraphs are stored story after story, so a story begins after the counts of all earlier
    // ones: with counts 3 and 2 for stories 0 and 1, story 2 begins at paragraph 5.
    int32_t first = 0;
    for (int s = 0; s < story; ++s)
        first += doc.StoryCounts[static_cast<size_t>(s)];
    const auto begin = doc.Paragraphs.begin() + first;
    return ParagraphsText(
        doc, std::vector<TPar*>(begin, begin + doc.StoryCounts[static_cast<size_t>(story)]));
}

// The document's fields of kind 0, in the order they were made.
std::vector<const TField*> PlainFields(const TDoc& doc)
{
    std::vector<const TField*> fields;
    // Ids run from 1 to LastId inclusive, and FieldById can give null for an id with no field,
    // which is skipped; the result is in id order.
    for (int32_t id = 1; id <= doc.FieldTable.LastId(); ++id) {
        const TField* field = doc.FieldById(id);
        if (field != nullptr && field->Kind == fkField)
            fields.push_back(field);
    }
    return fields;
}

// Whether every field's start stands before exactly one end of it, in one
// story.
bool FieldMarkersPair(const TDoc& doc)
{
    // One entry per field id, index 0 unused: 0 means not yet started, 1 started, 2 ended.
    std::vector<int> state(static_cast<size_t>(doc.FieldTable.LastId()) + 1);
    // p counts paragraphs across all stories, since they lie one story after another.
    int32_t p = 0;
    for (int story = 0; story < StoryCount; ++story) {
        for (int32_t n = 0; n < doc.StoryCounts[static_cast<size_t>(story)]; ++n, ++p) {
            for (const TStreamItem& item : TStreamItems(*doc.Par(p))) {
                if (!item.IsTag() || (item.Tag.Kind != tkFieldStart && item.Tag.Kind != tkFieldEnd))
                    continue;
                // at() throws for an id above LastId, so a marker naming a field the table does
                // not know ends the test rather than passing.
                int& s = state.at(static_cast<size_t>(item.Tag.Value));
                // A start is accepted only from state 0 and an end only from state 1, so a second
                // start, a second end or an end before its start all return false.
                const int expected = item.Tag.Kind == tkFieldStart ? 0 : 1;
                if (s != expected)
                    return false;
                s = expected + 1;
            }
        }
        // After each story no field may be left in state 1. The vector is not cleared between
        // stories, so a field that ended in an earlier story stays at 2 and cannot start again.
        for (int& s : state) {
            if (s == 1)
                return false;
        }
    }
    return true;
}

TDocxTestPart SettingsPart(const std::string& inner)
{
    // The settings part at its usual path with its content type, root name and relationship id;
    // the inner XML goes through DocxPartXml with the root name.
    return { "word/settings.xml", "wordprocessingml.settings+xml", "settings", "rIdSettings",
             DocxPartXml("settings", inner) };
}

TDocxTestPart NotesPart(bool endnotes, const std::string& inner)
{
    // One builder serves both note parts: the kind name gives the path, content type, root and
    // relationship id, for example word/endnotes.xml with rIdendnotes.
    const std::string kind = endnotes ? "endnotes" : "footnotes";
    return { "word/" + kind + ".xml", "wordprocessingml." + kind + "+xml", kind, "rId" + kind,
             DocxPartXml(kind, inner) };
}

TDocxTestPart HeaderPart(const std::string& name, const std::string& root, const std::string& id,
                         const std::string& inner)
{
    // root names the content type and relationship type. The XML root element is hdr for a header
    // and ftr for anything else.
    return { "word/" + name + ".xml", "wordprocessingml." + root + "+xml", root, id,
             DocxPartXml(root == "header" ? "hdr" : "ftr", inner) };
}

std::string Note(bool endnote, const std::string& id, const std::string& inner,
                 const std::string& type = {})
{
    const std::string name = endnote ? "w:endnote" : "w:footnote";
    // The w:type attribute is written only when type is given, so ordinary notes carry just their
    // id.
    return "<" + name + (type.empty() ? "" : " w:type=\"" + type + "\"") + " w:id=\"" + id + "\">" +
           inner + "</" + name + ">";
}

std::string NoteReference(bool endnote, const std::string& id, bool customMark = false)
{
    // customMark adds w:customMarkFollows; the custom mark tests show the runs after such a
    // reference becoming its mark.
    return WordRun(std::string(endnote ? "<w:endnoteReference" : "<w:footnoteReference") +
                   (customMark ? " w:customMarkFollows=\"1\"" : "") + " w:id=\"" + id + "\"/>");
}

std::string StandardSeparators(bool endnotes)
{
    // The separator note has id -1 and the continuation separator id 0, each holding its matching
    // mark run.
    return Note(endnotes, "-1", Para(WordRun("<w:separator/>")), "separator") +
           Note(endnotes, "0", Para(WordRun("<w:continuationSeparator/>")),
                "continuationSeparator");
}

} // namespace

TEST(DocxFieldsTest, FieldsMakeFieldsWithTheirResults)
{
    const std::string begin = FieldChar("begin");
    const std::string separate = FieldChar("separate");
    const std::string end = FieldChar("end");
    // 70 begins, one PAGE instruction, then 70 ends. Each inner field lies in the instruction of
    // the one around it, so the whole chain joins into a single PAGE field.
    std::string deepInstruction;
    for (int n = 0; n < 70; ++n)
        deepInstruction += begin;
    deepInstruction += Instruction("PAGE");
    for (int n = 0; n < 70; ++n)
        deepInstruction += end;
    struct TCase
    {
        const char* Name;
        std::string Body;
        std::string Text;
        int Type;                      // of the only field; -1 for none
        std::u16string Instruction {}; // empty: not compared
    };
    // Text is the main story as ParagraphsText writes it: "<F3F>|/" is field start, result 3,
    // field end, paragraph mark, end of paragraph. An end at the start of the next paragraph lands
    // after the previous paragraph's mark ("<FEntry|F>/"). A field inside an instruction adds its
    // instruction to the outer one. Without separate there is no result, while an empty result
    // shows one space.
    const TCase cases[] = {
        { "result", Para(Text("p") + Field(" PAGE ", Text("3"))), "p<F3F>|/", ftPage, u"PAGE" },
        { "no separate", Para(begin + Instruction("PAGE") + end), "<FF>|/", ftPage, u"PAGE" },
        { "empty result", Para(begin + Instruction("PAGE") + separate + end), "<F F>|/", ftPage },
        { "ends where a paragraph begins",
          Para(begin + Instruction("TOC \\o \"1-3\" \\h") + separate + Text("Entry")) + Para(end) +
              Para(Text("After")),
          "<FEntry|F>/|/After|/", ftToc },
        { "a field inside an instruction joins it",
          Para(begin + Instruction("IF ") + begin + Instruction("PAGE") + end +
               Instruction(" = 1 \"one\" \"other\"") + separate + Text("other") + end),
          "<FotherF>|/", 7, u"IF PAGE = 1 \"one\" \"other\"" },
        { "70 fields inside instructions", Para(deepInstruction), "<FF>|/", ftPage, u"PAGE" },
        { "unknown field name", Para(Field("NOSUCHFIELD x", Text("kept"))), "kept|/", -1 },
        { "simple field", Para("<w:fldSimple w:instr=\" PAGE \">" + Text("4") + "</w:fldSimple>"),
          "<F4F>|/", ftPage, u"PAGE" },
        { "simple field without result", Para("<w:fldSimple w:instr=\"PAGE\"/>"), "<F F>|/",
          ftPage },
        { "page number", Para(WordRun("<w:pgNum/>")), "<F1F>|/", ftPage, u"PAGE" },
        { "hyperlink to a bookmark",
          Para("<w:hyperlink w:anchor=\"Intro\" w:tooltip=\"Tip\">" + Text("go") +
               "</w:hyperlink>"),
          "<FgoF>|/", ftHyperlink, BuildHyperlinkInstruction({}, "Intro", u"Tip") },
        { "empty hyperlink", Para("<w:hyperlink w:anchor=\"Intro\"/>"), "<F F>|/", ftHyperlink,
          BuildHyperlinkInstruction({}, "Intro", {}) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, MakeDocx(c.Body)));
        EXPECT_EQ(StoryText(doc, siMainText), c.Text);
        const std::vector<const TField*> fields = PlainFields(doc);
        // A field name the reader does not know makes no field, and its result stays as plain
        // text; every other case makes exactly one field.
        ASSERT_EQ(fields.size(), c.Type < 0 ? 0u : 1u);
        if (c.Type >= 0) {
            EXPECT_EQ(fields[0]->TypeCode, c.Type);
            // Cases with an empty expected instruction check only the type code.
            if (!c.Instruction.empty()) {
                EXPECT_EQ(fields[0]->Instruction, c.Instruction);
            }
        }
        EXPECT_TRUE(FieldMarkersPair(doc));
    }
}

TEST(DocxFieldsTest, DeepNestingKeepsTextAndLaterFields)
{
    // Seventy fields, each in the result of the one before: the innermost only
    // counted.
    std::string body;
    for (int n = 0; n < 70; ++n)
        body += FieldChar("begin") + Instruction("PAGE") + FieldChar("separate");
    body += Text("x");
    for (int n = 0; n < 70; ++n)
        body += FieldChar("end");
    body = Para(body) + Para(Field("PAGE", Text("9")));
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(body)));
    const std::string text = StoryText(doc, siMainText);
    // The innermost text must survive even though most of the enclosing fields are not made.
    EXPECT_NE(text.find('x'), std::string::npos);
    EXPECT_NE(text.find("<F9F>|/"), std::string::npos) << text;
    // Only MaxFieldNesting of the seventy nested fields become fields; the extra one is the PAGE
    // field in the second paragraph, which must still be read after the deep chain.
    EXPECT_EQ(PlainFields(doc).size(), static_cast<size_t>(MaxFieldNesting) + 1);
    EXPECT_TRUE(FieldMarkersPair(doc));
}

TEST(DocxFieldsTest, WhatIsStillOpenAtTheEndIsClosed)
{
    const std::string body =
        Para(FieldChar("begin") + Instruction("PAGE") + FieldChar("separate") + Text("3")) +
        Para("<w:bookmarkStart w:id=\"4\" w:name=\"Open\"/>" + Text("more"));
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(body)));
    const std::string text = StoryText(doc, siMainText);
    // Neither the field begun in the first paragraph nor the bookmark begun in the second has an
    // end in the body. The prefix shows their starts, and the next two checks show both ends still
    // get written.
    EXPECT_EQ(text.find("<F3|/<Bmore|"), 0u) << text;
    EXPECT_NE(text.find("F>"), std::string::npos) << text;
    EXPECT_NE(text.find("B>"), std::string::npos) << text;
    EXPECT_TRUE(FieldMarkersPair(doc));
}

TEST(DocxFieldsTest, BookmarksPairByIdAndRepeatedNamesAreDropped)
{
    const std::string body = Para("<w:bookmarkStart w:id=\"0\" w:name=\"Intro\"/>" + Text("Hello") +
                                  "<w:bookmarkEnd w:id=\"0\"/>") +
                             // The same name in other letters: neither it nor its end is read.
                             Para("<w:bookmarkStart w:id=\"1\" w:name=\"INTRO\"/>" + Text("dup") +
                                  "<w:bookmarkEnd w:id=\"1\"/>") +
                             // Ends where the next paragraph begins: with the paragraph before.
                             Para("<w:bookmarkStart w:id=\"2\" w:name=\"Span\"/>" + Text("a")) +
                             Para("<w:bookmarkEnd w:id=\"2\"/>" + Text("b")) +
                             // Begins and ends where a paragraph begins: stays there.
                             Para("<w:bookmarkStart w:id=\"3\" w:name=\"Spot\"/><w:bookmarkEnd "
                                  "w:id=\"3\"/>" +
                                  Text("c")) +
                             Para("<w:bookmarkEnd w:id=\"99\"/>" + Text("d"));
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(body)));
    // Traced: Intro wraps Hello; the INTRO pair adds nothing; Span's end at the next paragraph's
    // start lands after "a|"; Spot's start and end stay together before "c"; the end with id 99,
    // which has no start, is dropped.
    EXPECT_EQ(StoryText(doc, siMainText), "<BHelloB>|/dup|/<Ba|B>/b|/<BB>c|/d|/");
    std::vector<std::u16string> names;
    // A bookmark field's Instruction holds its name, read here in id order.
    for (int32_t id = 1; id <= doc.FieldTable.LastId(); ++id) {
        if (const TField* field = doc.FieldById(id); field != nullptr && field->Kind == fkBookmark)
            names.push_back(field->Instruction);
    }
    EXPECT_EQ(names, (std::vector<std::u16string> { u"Intro", u"Span", u"Spot" }));
}

TEST(DocxFieldsTest, FootnotesAndEndnotesCarryTheirText)
{
    const std::string footnotes =
        StandardSeparators(false) +
        Note(false, "1",
             Para(WordRun("<w:footnoteRef/>") + Text(" Foot text")) + Para(Text("Second")));
    const std::string endnotes =
        StandardSeparators(true) + Note(true, "1", Para(WordRun("<w:endnoteRef/>") + Text(" End")));
    // A note missing from its part is one empty paragraph; so is a note that another
    // reference has taken already.
    const std::string body =
        Para(Text("A") + NoteReference(false, "1") + Text("B") + NoteReference(true, "1") +
             NoteReference(false, "7") + NoteReference(false, "1"));
    TDoc doc;
    ASSERT_TRUE(
        OpenDocx(doc, MakeDocx(body, { NotesPart(false, footnotes), NotesPart(true, endnotes) })));
    // Every reference shows as "<R#R>", including the missing id 7 and the second use of id 1.
    EXPECT_EQ(StoryText(doc, siMainText), "A<R#R>B<R#R><R#R><R#R>|/");
    // Footnote 1's two paragraphs come first, with its footnoteRef run shown as the note number
    // "#". They are followed by one empty note paragraph each for id 7 and the repeated id 1.
    EXPECT_EQ(StoryText(doc, siFootnotes), "<N# Foot text|/Second|N>/<N |N>/<N |N>/");
    EXPECT_EQ(StoryText(doc, siEndnotes), "<N# End|N>/");
    // Both note parts carry the standard separator notes here, and the flags come out as 3.
    EXPECT_EQ(doc.NoteSeparatorFlags, 3);

    std::vector<const TField*> references;
    // Ids follow reading order, so references come out as footnote 1, endnote 1, footnote 7 and
    // footnote 1 again, matching the endnote array below.
    for (int32_t id = 1; id <= doc.FieldTable.LastId(); ++id) {
        if (const TField* field = doc.FieldById(id);
            field != nullptr && field->Kind == fkNoteReference)
            references.push_back(field);
    }
    ASSERT_EQ(references.size(), 4u);
    const uint8_t endnote[] = { 0, 1, 0, 0 };
    for (size_t n = 0; n < references.size(); ++n) {
        SCOPED_TRACE(n);
        const TField* text = references[n]->NoteContainer;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Kind, fkNoteText);
        // Each note text links back to its own reference, including the empty ones made for the
        // missing and repeated ids.
        EXPECT_EQ(text->ReferenceMark, references[n]);
        EXPECT_EQ(text->Endnote, endnote[n]);
        EXPECT_TRUE(references[n]->Flags & TField::ffAutoNumbered);
    }
    EXPECT_TRUE(FieldMarkersPair(doc));
}

TEST(DocxFieldsTest, ANoteInATableCellBuildsItsOwnTables)
{
    const std::string table = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>";
    const std::string footnotes = Note(
        false, "1", Para(Text("note")) + table + Para(Text("inner")) + "</w:tc></w:tr></w:tbl>");
    const std::string body = table + Para(Text("c") + NoteReference(false, "1")) +
                             "</w:tc></w:tr></w:tbl>" + Para(Text("after"));
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(body, { NotesPart(false, footnotes) })));
    // Neither the cell's paragraph nor the row end's paragraph shows a "|" mark, and the note's
    // own table stays out of the main story.
    EXPECT_EQ(StoryText(doc, siMainText), "c<R#R>//after|/");
    // Footnote paragraphs are taken to begin right after the main text's, so notes indexes the
    // first one. Of the four footnote paragraphs, the second closes the note's inner cell and the
    // third starts with the row end.
    const int32_t notes = doc.StoryCounts[siMainText];
    ASSERT_EQ(doc.StoryCounts[siFootnotes], 4);
    EXPECT_EQ(doc.Par(notes + 1)->CodeAt(doc.Par(notes + 1)->Length() - 1), ccCellEnd);
    EXPECT_EQ(doc.Par(notes + 2)->CodeAt(0), ccRowEnd);
    EXPECT_TRUE(FieldMarkersPair(doc));
}

TEST(DocxFieldsTest, CustomNoteMarksEndAfterTheirMark)
{
    const std::string footnotes = Note(false, "1", Para(Text("note")));
    struct TCase
    {
        const char* Name;
        std::string Body;
        std::string Text;
    };
    // A custom mark takes the text runs right after its reference as its content and shows no "#".
    // The content stops at the paragraph end, leaving it empty, or at the next reference, which
    // then gets its own number.
    const TCase cases[] = {
        { "mark text", Para(NoteReference(false, "1", true) + Text("*") + Text("after")),
          "<R*R>after|/" },
        { "paragraph end", Para(Text("A") + NoteReference(false, "1", true)) + Para(Text("next")),
          "A<RR>|/next|/" },
        { "another reference",
          Para(NoteReference(false, "1", true) + NoteReference(false, "1") + Text("z")),
          "<RR><R#R>z|/" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, MakeDocx(c.Body, { NotesPart(false, footnotes) })));
        EXPECT_EQ(StoryText(doc, siMainText), c.Text);
        // The note text is read in every case, whatever the mark looks like.
        EXPECT_NE(StoryText(doc, siFootnotes).find("<Nnote|N>/"), std::string::npos);
        EXPECT_TRUE(FieldMarkersPair(doc));
    }
}

TEST(DocxFieldsTest, TextAfterANoteKeepsItsOwnFormat)
{
    // The note's text is read between the raised reference and the plain text after it.
    const std::string footnotes = Note(false, "1", Para(Text("note")));
    const std::string body = Para(Text("A") +
                                  WordRun("<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>"
                                          "<w:footnoteReference w:id=\"1\"/>") +
                                  Text("after"));
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(body, { NotesPart(false, footnotes) })));
    // raised follows the last vertical position tag, and runs are collected only while it is 0;
    // "after" still raised, or note text in this paragraph, would change plainText.
    int32_t raised = 0;
    std::string plainText;
    for (const TStreamItem& item : TStreamItems(*doc.Par(0))) {
        if (item.IsTag() && item.Tag.Kind == static_cast<int>(TCharAttr::VertPosition))
            raised = item.Tag.Value;
        else if (item.IsRun() && raised == 0)
            plainText.append(reinterpret_cast<const char*>(item.Bytes), item.Length);
    }
    EXPECT_EQ(plainText, "Aafter");
}

TEST(DocxFieldsTest, NoteSeparatorsWithoutTheirMarkTurnTheLineOff)
{
    // A separator note whose paragraph holds text instead of the separator mark.
    const std::string bare = Note(false, "-1", Para(Text("--")), "separator");
    TDoc doc;
    ASSERT_TRUE(OpenDocx(
        doc, MakeDocx(Para(Text("a")), { NotesPart(false, bare),
                                         NotesPart(true, Note(true, "1", Para(Text("e")))) })));
    // Footnotes lose the line; endnotes without any separator note keep theirs.
    EXPECT_EQ(doc.NoteSeparatorFlags, 2);
}

TEST(DocxFieldsTest, HeadersAndFootersFillTheirSlots)
{
    // The header's own relationships part, giving the hyperlink's external target under id rIdL.
    const std::string headerRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdL\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/>"
        "</Relationships>";
    const std::vector<TDocxTestPart> parts {
        // Bookmarks are not read in headers; the link resolves through the header's own
        // relationships.
        HeaderPart("header1", "header", "rIdH",
                   Para("<w:bookmarkStart w:id=\"0\" w:name=\"InHeader\"/>" + Text("Head ") +
                        "<w:hyperlink r:id=\"rIdL\">" + Text("site") + "</w:hyperlink>" +
                        "<w:bookmarkEnd w:id=\"0\"/>")),
        { "word/_rels/header1.xml.rels", "", "", "", headerRels },
        // A table of contents is not made in a footer; its result stays as text.
        HeaderPart("footer1", "footer", "rIdF",
                   Para(WordRun("<w:pgNum/>") + Field("TOC \\o", Text(" toc")))),
        HeaderPart("header2", "header", "rIdE", ""),
    };
    TDocxFieldsProbe probe(MakeDocx(Para(Text("Body")), parts));
    TDoc& doc = probe.Doc;
    probe.ReadHeaderFooter(hfHeader, "rIdH");
    // Kept from the first read of rIdH, to show that the second read replaces the slot with a new
    // field.
    TField* first = doc.Sections.back()->HeadersFooters[hfHeader];
    probe.ReadHeaderFooter(hfFirstFooter, "rIdF");
    probe.ReadHeaderFooter(hfEvenHeader, "rIdE");
    // rIdMissing names no relationship.
    probe.ReadHeaderFooter(hfEvenFooter, "rIdMissing");
    // A second reference to a part reads it again into a story of its own.
    probe.ReadHeaderFooter(hfHeader, "rIdH");

    // HeaderFooterParagraphs lists paragraphs read into header and footer stories in reading
    // order: header1 twice and footer1 once, while the empty header2 adds none. The footer's pgNum
    // makes a PAGE field with result 1, while the TOC leaves only its result text.
    EXPECT_EQ(ParagraphsText(doc, probe.State().HeaderFooterParagraphs),
              "<HHead <FsiteF>|H>/<H<F1F> toc|H>/<HHead <FsiteF>|H>/");
    const auto& slots = doc.Sections.back()->HeadersFooters;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(slots[hfHeader], nullptr);
    EXPECT_NE(slots[hfHeader], first);
    EXPECT_EQ(slots[hfHeader]->Kind, fkHeaderFooter);
    ASSERT_NE(slots[hfFirstFooter], nullptr);
    EXPECT_EQ(slots[hfFirstFooter]->Kind, fkHeaderFooter);
    // An empty part and a missing one leave their slots as they were.
    EXPECT_EQ(slots[hfEvenHeader], nullptr);
    EXPECT_EQ(slots[hfEvenFooter], nullptr);
    // The main text is where it was.
    EXPECT_EQ(doc.ParCount(), 1);
    EXPECT_EQ(probe.State().CurrentParagraph, doc.Paragraphs.back());
    const std::vector<const TField*> fields = PlainFields(doc);
    ASSERT_FALSE(fields.empty());
    // The hyperlink is the first plain field made, and its instruction carries the external target
    // with no anchor and no tooltip.
    EXPECT_EQ(fields[0]->Instruction, BuildHyperlinkInstruction("http://example.com/", {}, {}));
    EXPECT_TRUE(doc.BookmarkNames.empty());
}

TEST(DocxFieldsTest, EachSectionReadsItsHeadersAgain)
{
    const std::string refs = "<w:headerReference w:type=\"default\" r:id=\"rIdH\"/>"
                             "<w:footerReference w:type=\"first\" r:id=\"rIdF\"/>";
    // The first sectPr sits in the first paragraph's properties and closes the first section; the
    // one after the body belongs to the second. Both name the same header and footer.
    const std::string body =
        Para("<w:pPr><w:sectPr>" + refs + "</w:sectPr></w:pPr>" + Text("One")) + Para(Text("Two")) +
        "<w:sectPr>" + refs + "</w:sectPr>";
    TDoc doc;
    ASSERT_TRUE(OpenDocx(
        doc,
        MakeDocx(body, { HeaderPart("header1", "header", "rIdH", Para(Text("Head"))),
                         HeaderPart("footer1", "footer", "rIdF", Para(WordRun("<w:pgNum/>"))) })));
    // Each section reads both parts into stories of its own, so the headers and footers story
    // holds four of them.
    EXPECT_EQ(StoryText(doc, siHeadersFooters), "<HHead|H>/<H<F1F>|H>/<HHead|H>/<H<F1F>|H>/");
    ASSERT_EQ(doc.Sections.size(), 2u);
    EXPECT_NE(doc.Sections[0]->HeadersFooters[hfHeader], nullptr);
    EXPECT_NE(doc.Sections[1]->HeadersFooters[hfHeader], nullptr);
    EXPECT_NE(doc.Sections[0]->HeadersFooters[hfHeader], doc.Sections[1]->HeadersFooters[hfHeader]);
    EXPECT_NE(doc.Sections[1]->HeadersFooters[hfFirstFooter], nullptr);
    EXPECT_TRUE(FieldMarkersPair(doc));
}

TEST(DocxFieldsTest, SettingsAreReadWithinBounds)
{
    struct TCase
    {
        std::string Settings;
        int32_t TabStop;
        int32_t Zoom;
        uint8_t ZoomMode;
        int32_t HyphenationZone;
    };
    // Without settings: tab stop 720, zoom 100, mode 0, zone 360. Values below a bound rise to it
    // (tab stop 5 to 15, zoom 5 to MinImportZoom, zone -5 to 0), values above it fall to it, and
    // text that is no number keeps the default. Zoom modes traced: none 0, bestFit 1, textFit 2,
    // fullPage 3.
    const TCase cases[] = {
        { "", 720, 100, 0, 360 },
        { "<w:defaultTabStop w:val=\"5\"/><w:zoom w:percent=\"5\"/>"
          "<w:hyphenationZone w:val=\"-5\"/>",
          15, MinImportZoom, 0, 0 },
        { "<w:defaultTabStop w:val=\"40000\"/><w:zoom w:val=\"bestFit\" "
          "w:percent=\"900\"/>"
          "<w:hyphenationZone w:val=\"99999\"/>",
          MaxImportLength, MaxImportZoom, 1, MaxImportLength },
        { "<w:defaultTabStop w:val=\"x\"/><w:zoom w:val=\"fullPage\" "
          "w:percent=\"x\"/>"
          "<w:hyphenationZone w:val=\"x\"/>",
          720, 100, 3, 360 },
        { "<w:defaultTabStop w:val=\"1000\"/><w:zoom w:val=\"textFit\" "
          "w:percent=\"150\"/>"
          "<w:hyphenationZone w:val=\"200\"/>",
          1000, 150, 2, 200 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Settings);
        TDoc doc;
        ASSERT_TRUE(OpenDocx(doc, MakeDocx(Para(Text("a")), { SettingsPart(c.Settings) })));
        EXPECT_EQ(doc.DefaultTabStop, c.TabStop);
        EXPECT_EQ(doc.VertZoom, c.Zoom);
        EXPECT_EQ(doc.ZoomMode, c.ZoomMode);
        EXPECT_EQ(doc.HyphenationZone, c.HyphenationZone);
    }
}

TEST(DocxFieldsTest, SettingsSwitchesAndNoteSettings)
{
    // Switches given bare, as 1 or as true are on. doNotHyphenateCaps on clears HyphenateCaps, and
    // evenAndOddHeaders sets the facing pages flag.
    const std::string settings =
        "<w:autoHyphenation/><w:doNotHyphenateCaps "
        "w:val=\"1\"/><w:evenAndOddHeaders/>"
        "<w:mirrorMargins w:val=\"true\"/>"
        "<w:footnotePr><w:pos w:val=\"beneathText\"/><w:numFmt "
        "w:val=\"lowerRoman\"/>"
        "<w:numStart w:val=\"5\"/><w:numRestart "
        "w:val=\"eachPage\"/></w:footnotePr>"
        "<w:endnotePr><w:pos w:val=\"sectEnd\"/><w:numFmt w:val=\"chicago\"/>"
        "<w:numStart w:val=\"999999\"/><w:numRestart "
        "w:val=\"eachSect\"/></w:endnotePr>";
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(Para(Text("a")), { SettingsPart(settings) })));
    EXPECT_EQ(doc.AutoHyphenate, 1);
    EXPECT_EQ(doc.HyphenateCaps, 0);
    ASSERT_FALSE(doc.Sections.empty());
    const TSection& section = *doc.Sections.front();
    EXPECT_TRUE(section.PageParams.Flag(TPageParams::pfFacingPages));
    EXPECT_TRUE(section.PageParams.Flag(TPageParams::pfMirrorMargins));
    // Footnote settings come through within range. The endnote numStart of 999999 is capped at
    // MaxImportNoteStart.
    EXPECT_EQ(section.FootnoteSettings, (TNoteSettings { npBeneathText, 2, 5, 2 }));
    EXPECT_EQ(section.EndnoteSettings,
              (TNoteSettings { npEndOfSection, 9, MaxImportNoteStart, 1 }));

    // "off" and "0" turn the switches off. HyphenateCaps is 1 when its element is absent.
    TDoc off;
    ASSERT_TRUE(OpenDocx(
        off, MakeDocx(Para(Text("a")), { SettingsPart("<w:autoHyphenation w:val=\"off\"/>"
                                                      "<w:evenAndOddHeaders w:val=\"0\"/>") })));
    EXPECT_EQ(off.AutoHyphenate, 0);
    EXPECT_EQ(off.HyphenateCaps, 1);
    EXPECT_FALSE(off.Sections.front()->PageParams.Flag(TPageParams::pfFacingPages));
}

TEST(DocxFieldsTest, ThemeFontsServeRunsThatNameThem)
{
    const std::string theme =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a:theme "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
        "<a:fontScheme><a:majorFont><a:latin typeface=\"Major Theme Face\"/></a:majorFont>"
        "<a:minorFont><a:latin typeface=\"Minor Theme Face\"/></a:minorFont></a:fontScheme>"
        "</a:themeElements></a:theme>";
    // Each run names only a theme font through asciiTheme, so its face must come from the theme
    // part's major or minor font.
    const std::string body =
        Para(WordRun("<w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\"/></w:rPr><w:t>M</w:t>") +
             WordRun("<w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\"/></w:rPr><w:t>m</w:t>"));
    TDoc doc;
    ASSERT_TRUE(OpenDocx(doc, MakeDocx(body, { { "word/theme/theme1.xml", "theme+xml", "theme",
                                                 "rIdTheme", theme } })));
    // font holds the name set by the last font tag, so each run is paired with the font in force
    // before it.
    std::string font;
    std::string fontsOfText;
    for (const TStreamItem& item : TStreamItems(*doc.Par(0))) {
        if (item.IsTag() && item.Tag.Kind == static_cast<int>(TCharAttr::Font)) {
            // RegFont may give null for an index it does not know, which shows as "?".
            const TRegFont* registered = GetFontManager().RegFont(item.Tag.Value);
            font = registered != nullptr ? registered->Name : "?";
        } else if (item.IsRun()) {
            fontsOfText += std::string(reinterpret_cast<const char*>(item.Bytes), item.Length) +
                           ":" + font + ";";
        }
    }
    EXPECT_EQ(fontsOfText, "M:Major Theme Face;m:Minor Theme Face;");
}

TEST(DocxFieldsTest, DocumentPropertiesAndTheProgramsOwnValues)
{
    const std::string core =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
        "core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:dcterms=\"http://purl.org/dc/terms/\">"
        "<dc:title>T\xC3\xADtulo</dc:title><dc:subject>Subject</dc:subject>"
        "<dc:creator>Ann</dc:creator><cp:lastModifiedBy>Bob</cp:lastModifiedBy>"
        "<cp:keywords>k1 k2</cp:keywords><dc:description>About</dc:description>"
        "<dcterms:created>2021-03-04T05:06:07Z</dcterms:created>"
        "<dcterms:modified>not a date</dcterms:modified></cp:coreProperties>";
    // The extended properties carry the writing target and the table selection type in XML
    // comments after Application.
    const std::string app = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Properties "
                            "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "extended-properties\">"
                            "<Application>x</Application><!-- qvx:wrtTargType=2 --><!-- "
                            "qvx:wrtTarg=500 -->"
                            "<!-- qvx:wrtTargRelTo=40 --><!-- qvx:tblSelType=1 --></Properties>";
    TDoc doc;
    ASSERT_TRUE(OpenDocx(
        doc,
        MakeDocx(Para(Text("a")),
                 { { "docProps/core.xml",
                     "application/vnd.openxmlformats-package.core-properties+xml", "", "", core },
                   { "docProps/app.xml", "extended-properties+xml", "", "", app } })));
    EXPECT_EQ(doc.Title, u"T\u00EDtulo");
    EXPECT_EQ(doc.Subject, u"Subject");
    EXPECT_EQ(doc.Author, u"Ann");
    EXPECT_EQ(doc.LastAuthor, u"Bob");
    EXPECT_EQ(doc.Keywords, u"k1 k2");
    EXPECT_EQ(doc.Comments, u"About");
    // The expected time comes from the same string parsed by ParseISODateTime rather than from a
    // fixed number; the unparsable modified value is not checked.
    TDateTime created = 0;
    ASSERT_TRUE(ParseISODateTime("2021-03-04T05:06:07Z", created));
    EXPECT_EQ(doc.CreationTime, created);
    // Traced from the comments: type 2 gives wtWords, wrtTarg gives Amount 500, and wrtTargRelTo
    // gives StartCount 40.
    EXPECT_EQ(doc.WritingTarget.Kind, TWritingTarget::wtWords);
    EXPECT_EQ(doc.WritingTarget.Amount, 500);
    EXPECT_EQ(doc.WritingTarget.StartCount, 40);
    EXPECT_EQ(doc.TableSelectionType, 1);

    // Values that are no numbers: no writing target, no table selection.
    const std::string odd = "<?xml version=\"1.0\"?><Properties><!-- "
                            "qvx:wrtTarg=lots --><!-- qvx:tblSelType=x -->"
                            "</Properties>";
    // This part has no namespace, and both of its values are text that is no number.
    TDoc plain;
    ASSERT_TRUE(OpenDocx(
        plain, MakeDocx(Para(Text("a")),
                        { { "docProps/app.xml", "extended-properties+xml", "", "", odd } })));
    EXPECT_FALSE(plain.WritingTarget.IsSet());
    // With no valid value read, TableSelectionType holds 255.
    EXPECT_EQ(plain.TableSelectionType, 255);
}
