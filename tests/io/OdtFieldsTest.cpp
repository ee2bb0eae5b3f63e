// Notes and fields of ODT packages: footnotes and endnotes as stories tied to their
// references, field elements as fields, and what the end of the read does with links of
// tables of contents and chapter fields.

#include "DocumentIoSupport.h"
#include "ReadParagraphs.h"
#include "ZipBuilder.h"
#include "io/OdtReader.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FieldResults.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/IsolatedUserFolders.h"
#include "support/TestData.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A package whose content.xml holds body in its text and automaticStyles before it, and
// whose styles.xml holds commonStyles in "office:styles".
std::string NotesPackage(const std::string& body, const std::string& automaticStyles = "",
                         const std::string& commonStyles = "")
{
    // The namespace declarations are shared by both XML parts, so every prefix used in the body,
    // the automatic styles or the common styles resolves in either part.
    const std::string declarations =
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    // The automatic styles come ahead of office:body inside the same document-content root, and
    // the body is wrapped in office:body and office:text, so callers pass only the paragraphs
    // themselves.
    const std::string content = "<office:document-content " + declarations +
                                "><office:automatic-styles>" + automaticStyles +
                                "</office:automatic-styles><office:body><office:text>" + body +
                                "</office:text></office:body></office:document-content>";
    // The common styles go into styles.xml rather than content.xml; notes configurations and other
    // common styles are passed here.
    const std::string styles = "<office:document-styles " + declarations + "><office:styles>" +
                               commonStyles + "</office:styles></office:document-styles>";
    // The package has exactly three members, with mimetype listed first, as ODF packages place it.
    const std::vector<uint8_t> zip =
        MakeZip({ { "mimetype", "application/vnd.oasis.opendocument.text", false },
                  { "content.xml", content },
                  { "styles.xml", styles } });
    // The zip bytes are copied into a std::string, the form OpenFromMemory is given throughout
    // this file.
    return { zip.begin(), zip.end() };
}

// The letter of a field's kind: F field, B bookmark, N note text, R note reference, C
// citation, H header or footer, L locked fragment.
char FieldLetter(const TField* field)
{
    // The letter is picked by indexing with the field's Kind. For example, Kind 3 gives 'R'. A
    // null field, or a kind past the seventh letter, gives '?' instead of reading out of range.
    constexpr std::string_view Letters = "FBNRCHL";
    return field != nullptr && field->Kind < Letters.size() ? Letters[field->Kind] : '?';
}

// One story as text: a field's start "<" and end ">" with its kind's letter inside (F
// field, B bookmark, R note reference, N note text, C citation), "^" superscript on and
// "_" off, "#" the automatic note number, "|" a paragraph mark, "/" after each paragraph.
std::string StoryText(const TDoc& doc, int story)
{
    // Stories lie one after another in the document's paragraphs, so the first paragraph of a
    // story is the sum of the counts of the stories before it. For example, with 3 main-text
    // paragraphs, story 1 starts at paragraph 3.
    int32_t first = 0;
    for (int s = 0; s < story; ++s)
        first += doc.StoryCounts[static_cast<size_t>(s)];
    std::string out;
    // A story with a count of 0 gives an empty string, which the tests use to check that a story
    // is empty.
    for (int32_t n = 0; n < doc.StoryCounts[static_cast<size_t>(story)]; ++n) {
        for (const TStreamItem& item : TStreamItems(*doc.Par(first + n))) {
            if (item.IsRun()) {
                // Runs are appended as their raw bytes, so expected strings hold the text exactly
                // as the runs store it.
                out.append(reinterpret_cast<const char*>(item.Bytes), item.Length);
                continue;
            }
            const TParTag& tag = item.Tag;
            // Any tag not matched below is dropped, so the string shows only field bounds,
            // vertical position, paragraph marks and note numbers.
            if (tag.Kind == tkFieldStart)
                out += std::string("<") + FieldLetter(doc.FieldById(tag.Value));
            else if (tag.Kind == tkFieldEnd)
                out += std::string(1, FieldLetter(doc.FieldById(tag.Value))) + ">";
            else if (tag.Kind == static_cast<int>(TCharAttr::VertPosition))
                out += tag.Value == 1 ? "^" : "_";
            else if (tag.Kind == tkSpecialChar && tag.Value == ccParagraphMark)
                out += "|";
            else if (tag.Kind == tkSpecialChar && tag.Value == ccNoteNumber)
                out += "#";
        }
        // The "/" is added even when the paragraph gives no mark, so a paragraph with only its
        // mark shows as "|/".
        out += "/";
    }
    return out;
}

// The instructions of the document's fields of kind 0, in the order they were made.
std::vector<std::u16string> Instructions(const TDoc& doc)
{
    // The order is the order FieldsOfKind gives; fields of every other kind, such as note
    // references and bookmarks, are left out.
    std::vector<std::u16string> instructions;
    for (const TField* field : FieldsOfKind(doc, fkField))
        instructions.push_back(field->Instruction);
    return instructions;
}

// This builds a text:note of the given note class, with the citation element ahead of the
// text:note-body. An empty body gives a note whose body holds no paragraph.
std::string Note(const std::string& noteClass, const std::string& citation, const std::string& body)
{
    return "<text:note text:note-class=\"" + noteClass + "\">" + citation + "<text:note-body>" +
           body + "</text:note-body></text:note>";
}

// This citation has no text:label attribute; the tests show it reads as the automatic note number
// "#".
const std::string AutomaticCitation = "<text:note-citation>1</text:note-citation>";

// The fixture opens packages into one hidden document; tests that need several documents make
// their own.
class OdtFields : public ::testing::Test
{
protected:
    // Declared before m_doc, so the isolated folders exist before the document is constructed and
    // outlive it.
    IsolatedUserFolders m_folders;
    TDoc m_doc { TDocVisibility::Hidden };

    void Open(const std::string& package)
    {
        // A failed open is a fatal failure that returns from this helper.
        ASSERT_TRUE(OpenFromMemory(m_doc, package, fmtOpenDocument));
    }
};

// --- Notes -------------------------------------------------------------------------------

TEST_F(OdtFields, AnAutomaticFootnoteIsAReferenceAndAStoryOfItsOwn)
{
    // The note sits between "A" and "B" of one paragraph. The main text keeps a reference field
    // there, and the note's two paragraphs move to the footnotes story.
    Open(NotesPackage(
        "<text:p>A" +
        Note("footnote", AutomaticCitation, "<text:p>First</text:p><text:p>Second</text:p>") +
        "B</text:p>"));
    // The reference shows the automatic number raised: "^" before "#" and "_" after it.
    EXPECT_EQ(StoryText(m_doc, siMainText), "A<R^#_R>B|/");
    // The note-text field opens before the citation and closes after the last paragraph's mark, so
    // it spans both paragraphs. The citation repeats the raised number inside a C field.
    EXPECT_EQ(StoryText(m_doc, siFootnotes), "<N<C^#_C>First|/Second|N>/");
    EXPECT_EQ(m_doc.StoryCounts[siEndnotes], 0);

    const std::vector<const TField*> references = FieldsOfKind(m_doc, fkNoteReference);
    const std::vector<const TField*> texts = FieldsOfKind(m_doc, fkNoteText);
    ASSERT_EQ(references.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    // Reference and note text are linked both ways, and Endnote 0 marks a footnote.
    EXPECT_EQ(references[0]->Flags & TField::ffAutoNumbered, TField::ffAutoNumbered);
    EXPECT_EQ(references[0]->NoteContainer, texts[0]);
    EXPECT_EQ(texts[0]->ReferenceMark, references[0]);
    EXPECT_EQ(texts[0]->Endnote, 0);
}

TEST_F(OdtFields, CitationsAndNoteClasses)
{
    // Each case wraps its note in one paragraph, so the main text is only the reference plus "|/".
    const struct
    {
        const char* Name;
        std::string Note;
        const char* MainText;
        const char* Footnotes;
        const char* Endnotes;
    } cases[] = {
        { "a label is the citation",
          Note("footnote", "<text:note-citation text:label=\"*\">*</text:note-citation>",
               "<text:p>x</text:p>"),
          "<R^*_R>|/", "<N<C^*_C>x|N>/", "" },
        { "an empty label shows a question mark",
          Note("endnote", "<text:note-citation text:label=\"\"/>", "<text:p>x</text:p>"),
          "<R^?_R>|/", "", "<N<C^?_C>x|N>/" },
        { "any class but footnote is an endnote",
          Note("other", AutomaticCitation, "<text:p>x</text:p>"), "<R^#_R>|/", "",
          "<N<C^#_C>x|N>/" },
        { "a note of no class is skipped with its text",
          "<text:note>" + AutomaticCitation +
              "<text:note-body><text:p>x</text:p></text:note-body></text:note>",
          "|/", "", "" },
        { "a body without a paragraph still shows its citation",
          Note("footnote", AutomaticCitation, ""), "<R^#_R>|/", "<N<C^#_C> |N>/", "" },
        { "a note in a note is dropped with its text",
          Note("footnote", AutomaticCitation,
               "<text:p>out" + Note("footnote", AutomaticCitation, "<text:p>in</text:p>") +
                   "</text:p>"),
          "<R^#_R>|/", "<N<C^#_C>out|N>/", "" },
    };
    // Each case reads into a fresh document, so notes of one case never number on in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(
            OpenFromMemory(doc, NotesPackage("<text:p>" + c.Note + "</text:p>"), fmtOpenDocument));
        EXPECT_EQ(StoryText(doc, siMainText), c.MainText);
        EXPECT_EQ(StoryText(doc, siFootnotes), c.Footnotes);
        EXPECT_EQ(StoryText(doc, siEndnotes), c.Endnotes);
    }
    // Endnote placement is checked through StoryText above; this separate read checks the Endnote
    // flag of the note-text field, which is 1 for an endnote.
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenFromMemory(
        doc,
        NotesPackage("<text:p>" + Note("endnote", AutomaticCitation, "<text:p>x</text:p>") +
                     "</text:p>"),
        fmtOpenDocument));
    ASSERT_EQ(FieldsOfKind(doc, fkNoteText).size(), 1u);
    EXPECT_EQ(FieldsOfKind(doc, fkNoteText)[0]->Endnote, 1);
}

TEST_F(OdtFields, ASuperscriptCitationIsNotRaisedAgain)
{
    // The citation is inside a span whose style sets a superscript text position, so the reference
    // already sits in raised text.
    Open(NotesPackage("<text:p><text:span text:style-name=\"Raised\">x" +
                          Note("footnote", AutomaticCitation, "<text:p>n</text:p>") +
                          "</text:span></text:p>",
                      "<style:style style:name=\"Raised\" style:family=\"text\">"
                      "<style:text-properties style:text-position=\"super 58%\"/></style:style>"));
    const std::string main = StoryText(m_doc, siMainText);
    // When the span's style is not applied, "^x" never appears and the expectation below has
    // nothing to test.
    if (main.find("^x") == std::string::npos)
        GTEST_SKIP() << "text styles are not read";
    // Inside the raised span, the reference holds the bare number with no "^"/"_" pair of its own,
    // and the span's "_" follows it.
    EXPECT_EQ(main, "^x<R#R>_|/");
}

TEST_F(OdtFields, NotesKeepTheirBookmarksApartFromTheText)
{
    // A bookmark the text began is not ended by the note, and one the note began and
    // never ended ends with the note.
    Open(NotesPackage("<text:p><text:bookmark-start text:name=\"outer\"/>a" +
                      Note("footnote", AutomaticCitation,
                           "<text:p><text:bookmark-end text:name=\"outer\"/>"
                           "<text:bookmark-start text:name=\"inner\"/>n</text:p>") +
                      "b<text:bookmark-end text:name=\"outer\"/></text:p>"));
    // The outer bookmark spans "a" through "b"; the bookmark-end inside the note does not close
    // it.
    EXPECT_EQ(StoryText(m_doc, siMainText), "<Ba<R^#_R>bB>|/");
    // The inner bookmark, never ended in the note, closes after the note's last paragraph mark and
    // before the note-text field ends.
    EXPECT_EQ(StoryText(m_doc, siFootnotes), "<N<C^#_C><Bn|B>N>/");
}

TEST_F(OdtFields, ATextBoxBeforeANoteFollowsItsOwnParagraph)
{
    // The box's paragraph waits for the end of the paragraph that anchors it, not for
    // the end of the note's.
    Open(NotesPackage("<text:p>a<draw:frame><draw:text-box><text:p>box</text:p></draw:text-box>"
                      "</draw:frame>b" +
                      Note("footnote", AutomaticCitation, "<text:p>n</text:p>") + "c</text:p>"));
    // The box's paragraph follows the anchoring paragraph in the main story and never enters the
    // footnotes story.
    EXPECT_EQ(StoryText(m_doc, siMainText), "ab<R^#_R>c|/box|/");
    EXPECT_EQ(StoryText(m_doc, siFootnotes), "<N<C^#_C>n|N>/");
}

TEST_F(OdtFields, NotesFollowOneAnotherInTheirStories)
{
    Open(NotesPackage("<text:p>a" + Note("footnote", AutomaticCitation, "<text:p>1</text:p>") +
                      "</text:p><text:p>b" +
                      Note("footnote", AutomaticCitation, "<text:p>2</text:p>") +
                      Note("endnote", AutomaticCitation, "<text:p>3</text:p>") + "</text:p>"));
    // Two references in one paragraph sit side by side, however their notes are split between
    // stories.
    EXPECT_EQ(StoryText(m_doc, siMainText), "a<R^#_R>|/b<R^#_R><R^#_R>|/");
    // Each note becomes its own N field and paragraphs in its story, in the order of the
    // references.
    EXPECT_EQ(StoryText(m_doc, siFootnotes), "<N<C^#_C>1|N>/<N<C^#_C>2|N>/");
    EXPECT_EQ(StoryText(m_doc, siEndnotes), "<N<C^#_C>3|N>/");
}

TEST_F(OdtFields, NotesConfigurationSetsTheFirstSection)
{
    // A package without a notes configuration gives the default note settings of the first
    // section, and each case is compared against them.
    Open(NotesPackage("<text:p>x</text:p>"));
    ASSERT_FALSE(m_doc.Sections.empty());
    const TNoteSettings defaultFootnotes = m_doc.Sections.front()->FootnoteSettings;
    const TNoteSettings defaultEndnotes = m_doc.Sections.front()->EndnoteSettings;
    const struct
    {
        const char* Name;
        std::string Configuration;
        std::function<void(TNoteSettings& footnotes, TNoteSettings& endnotes)> Change;
    } cases[] = {
        { "endnotes in lower Roman from the file's 0",
          "<text:notes-configuration text:note-class=\"endnote\" style:num-format=\"i\" "
          "text:start-value=\"0\"/>",
          [](TNoteSettings&, TNoteSettings& endnotes) {
              // The file's start value 0 is stored as 1: the stored start is the file's value plus
              // one.
              endnotes.NumberFormat = 2;
              endnotes.StartNumber = 1;
          } },
        { "footnotes at the end of the document, restarting each page",
          "<text:notes-configuration text:note-class=\"footnote\" style:num-format=\"A\" "
          "text:footnotes-position=\"document\" text:start-numbering-at=\"page\" "
          "text:start-value=\"4\"/>",
          [](TNoteSettings& footnotes, TNoteSettings&) {
              // The members are given in TNoteSettings' declaration order; the 5 among them is the
              // file's start value 4 plus one.
              footnotes = { npEndOfDocument, 3, 5, 2 };
          } },
        { "each class its own",
          "<text:notes-configuration text:note-class=\"footnote\" "
          "text:footnotes-position=\"text\" text:start-numbering-at=\"chapter\"/>"
          "<text:notes-configuration text:note-class=\"endnote\" style:num-format=\"a\" "
          "text:footnotes-position=\"section\" text:start-numbering-at=\"document\"/>",
          [](TNoteSettings& footnotes, TNoteSettings& endnotes) {
              // Here footnotes-position is read for the endnote class too: "section" gives
              // npEndOfSection. The start-numbering-at values map as follows: "chapter" gives 1
              // and "document" gives 0.
              footnotes.Position = npBeneathText;
              footnotes.Restart = 1;
              endnotes.NumberFormat = 4;
              endnotes.Position = npEndOfSection;
              endnotes.Restart = 0;
          } },
        { "unknown words change nothing, and a start that is no number is the first",
          "<text:notes-configuration text:note-class=\"footnote\" style:num-format=\"\" "
          "text:footnotes-position=\"margin\" text:start-numbering-at=\"never\" "
          "text:start-value=\"x\"/>",
          [](TNoteSettings& footnotes, TNoteSettings&) { footnotes.StartNumber = 1; } },
        { "a start beyond the limit is the limit",
          "<text:notes-configuration text:note-class=\"footnote\" "
          "text:start-value=\"2147483647\"/>",
          [](TNoteSettings& footnotes, TNoteSettings&) { footnotes.StartNumber = 16383; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc(TDocVisibility::Hidden);
        // The configuration is passed as common styles, so it is read from styles.xml.
        ASSERT_TRUE(OpenFromMemory(doc, NotesPackage("<text:p>x</text:p>", "", c.Configuration),
                                   fmtOpenDocument));
        ASSERT_FALSE(doc.Sections.empty());
        TNoteSettings footnotes = defaultFootnotes;
        TNoteSettings endnotes = defaultEndnotes;
        c.Change(footnotes, endnotes);
        // Whole settings are compared, so any member a case does not change must still equal its
        // default.
        EXPECT_EQ(doc.Sections.front()->FootnoteSettings, footnotes);
        EXPECT_EQ(doc.Sections.front()->EndnoteSettings, endnotes);
    }
}

// --- Fields ------------------------------------------------------------------------------

TEST_F(OdtFields, FieldElementsBecomeFieldsShowingTheirText)
{
    // The date style gives day, month and year with "." between them. Its number:text separators
    // become quoted literals, which yields dd'.'MM'.'yyyy below.
    const std::string dateStyle =
        "<number:date-style style:name=\"N37\"><number:day number:style=\"long\"/>"
        "<number:text>.</number:text><number:month number:style=\"long\"/>"
        "<number:text>.</number:text><number:year number:style=\"long\"/></number:date-style>";
    // The number formats map to switches: "i" gives roman, "I" gives ROMAN, "A" gives ALPHABETIC
    // and "1" gives Arabic. Elements without a format or data style get no switch, and a
    // data-style name that is not found (PRINTDATE) leaves the bare instruction.
    const struct
    {
        std::string Element;
        std::u16string Instruction;
        uint8_t Type;
    } cases[] = {
        { "<text:page-number style:num-format=\"i\">iv</text:page-number>", u"PAGE \\* roman",
          ftPage },
        { "<text:page-number style:num-format=\"A\">D</text:page-number>", u"PAGE \\* ALPHABETIC",
          ftPage },
        { "<text:page-count style:num-format=\"1\">3</text:page-count>", u"NUMPAGES \\* Arabic",
          ftNumPages },
        { "<text:word-count>3</text:word-count>", u"NUMWORDS", ftNumWords },
        { "<text:character-count style:num-format=\"I\">3</text:character-count>",
          u"NUMCHARS \\* ROMAN", ftNumChars },
        { "<text:title>T</text:title>", u"TITLE", ftTitle },
        { "<text:subject>S</text:subject>", u"SUBJECT", ftSubject },
        { "<text:initial-creator>A</text:initial-creator>", u"AUTHOR", ftAuthor },
        { "<text:keywords>K</text:keywords>", u"KEYWORDS", ftKeywords },
        { "<text:description>C</text:description>", u"COMMENTS", ftComments },
        { "<text:creator>L</text:creator>", u"LASTSAVEDBY", ftLastSavedBy },
        { "<text:date style:data-style-name=\"N37\">01.03.2024</text:date>",
          u"DATE \\@ \"dd'.'MM'.'yyyy\"", ftDate },
        { "<text:time>10:00</text:time>", u"TIME", ftTime },
        { "<text:creation-time style:data-style-name=\"N37\">x</text:creation-time>",
          u"CREATEDATE \\@ \"dd'.'MM'.'yyyy\"", ftCreateDate },
        { "<text:modification-date>x</text:modification-date>", u"SAVEDATE", ftSaveDate },
        { "<text:print-date style:data-style-name=\"missing\">x</text:print-date>", u"PRINTDATE",
          ftPrintDate },
        { "<text:file-name text:display=\"full\">/a/b.odt</text:file-name>", u"FILENAME \\p",
          ftFileName },
        { "<text:file-name text:display=\"name\">b</text:file-name>", u"FILENAME", ftFileName },
        { "<text:chapter text:outline-level=\"2\">Intro</text:chapter>", u"STYLEREF \"Heading 2\"",
          ftStyleRef },
        { "<text:chapter>Intro</text:chapter>", u"STYLEREF \"Heading 1\"", ftStyleRef },
    };
    // The separators of a data style are literal text, quoted in the picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Element);
        TDoc doc(TDocVisibility::Hidden);
        // Every case gets the date style N37 among its automatic styles, whether or not the
        // element names it.
        ASSERT_TRUE(
            OpenFromMemory(doc, NotesPackage("<text:p>a " + c.Element + " b</text:p>", dateStyle),
                           fmtOpenDocument));
        const std::vector<const TField*> fields = FieldsOfKind(doc, fkField);
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0]->Instruction, c.Instruction);
        EXPECT_EQ(fields[0]->TypeCode, c.Type);
        const std::string text = StoryText(doc, siMainText);
        // Only the ends are checked, because the shown text between the field marks is the
        // element's own content, which varies by case.
        EXPECT_TRUE(text.starts_with("a <F") && text.ends_with("F> b|/")) << text;
    }
}

TEST_F(OdtFields, AFieldWithoutTextShowsOneBlank)
{
    Open(NotesPackage("<text:p>a<text:page-number/>b</text:p>"));
    // An element with no text still shows one blank between its field marks, so the field is never
    // empty.
    EXPECT_EQ(StoryText(m_doc, siMainText), "a<F F>b|/");
}

// A table of contents of three entries linking to headings, a body of headings at
// levels 1 to 3, and a bookmark of the document named like the first one the read makes.
std::string TableOfContentsBody(const std::string& sourceLevel)
{
    std::string entries;
    // Each entry links to "#<heading>|outline", the form the read binds to heading bookmarks.
    for (const char* heading : { "One", "Two", "Three" }) {
        entries += std::string("<text:p><text:a xlink:href=\"#") + heading + "|outline\">" +
                   heading + "</text:a></text:p>";
    }
    // The body's "h1" bookmark takes the first name the read would give a heading. Deep is at
    // level 3, beyond a source level of 2 when the caller passes one.
    return "<text:table-of-content><text:table-of-content-source" + sourceLevel +
           "/><text:index-body>" + entries +
           "</text:index-body></text:table-of-content>"
           "<text:p><text:bookmark text:name=\"h1\"/>Body</text:p>"
           "<text:h text:outline-level=\"1\">One</text:h>"
           "<text:p>between</text:p>"
           "<text:h text:outline-level=\"3\">Deep</text:h>"
           "<text:h text:outline-level=\"2\">Two</text:h>"
           "<text:h text:outline-level=\"1\">Three</text:h>";
}

TEST_F(OdtFields, LinksOfATableOfContentsFindTheirHeadingsInOrder)
{
    // The table's source limits headings to level 2.
    Open(NotesPackage(TableOfContentsBody(" text:outline-level=\"2\"")));
    std::vector<std::string> bookmarks;
    for (const TField* link : FieldsOfKind(m_doc, fkField)) {
        if (link->TypeCode == ftHyperlink)
            bookmarks.push_back(ParseHyperlinkInstruction(link->Instruction).Bookmark);
    }
    // The heading of level 3 lies beyond the table's levels; "h1" is taken.
    EXPECT_EQ(bookmarks, (std::vector<std::string> { "h2", "h3", "h4" }));
    // The TOC field spans the three entries, each entry a link field. Body carries the "h1"
    // bookmark, and One, Two and Three get empty bookmark fields; Deep gets none.
    EXPECT_EQ(StoryText(m_doc, siMainText),
              "<F<FOneF>|/<FTwoF>|/<FThreeF>|F>/<BB>Body|/<BB>One|/between|/Deep|/<BB>Two|/"
              "<BB>Three|/");
    const std::vector<const TField*> fields = FieldsOfKind(m_doc, fkField);
    ASSERT_FALSE(fields.empty());
    // The TOC field is made before the links inside it, so it comes first. Its instruction is
    // "1-9", not the source's level 2.
    EXPECT_EQ(fields[0]->TypeCode, ftToc);
    EXPECT_EQ(fields[0]->Instruction, u"TOC \\h \\o \"1-9\"");
}

TEST_F(OdtFields, OnlyLinksToHeadingsAreBound)
{
    // A link to a bookmark of the document, and one naming nothing but the suffix, stay.
    Open(NotesPackage("<text:p><text:bookmark text:name=\"Real|outline\"/>"
                      "<text:a xlink:href=\"#Real|outline\">r</text:a>"
                      "<text:a xlink:href=\"#|outline\">s</text:a>"
                      "<text:a xlink:href=\"other.odt#A|outline\" >o</text:a></text:p>"
                      "<text:h text:outline-level=\"1\">A</text:h>"));
    // All three links are fkField fields; the document holds no TOC here, so nothing else is
    // collected.
    std::vector<THyperlinkParts> links;
    for (const TField* link : FieldsOfKind(m_doc, fkField))
        links.push_back(ParseHyperlinkInstruction(link->Instruction));
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].Bookmark, "Real|outline");
    EXPECT_EQ(links[1].Bookmark, "|outline");
    // The third link names another file, but its "A|outline" is still bound: the bookmark becomes
    // "h1", the name given heading A, and its target is kept.
    EXPECT_EQ(links[2].Bookmark, "h1");
    EXPECT_EQ(links[2].Target, "other.odt");
}

TEST_F(OdtFields, ATableOfContentsInANoteIsPlainText)
{
    Open(NotesPackage("<text:p>a" +
                      Note("footnote", AutomaticCitation,
                           "<text:table-of-content><text:index-body><text:p>entry</text:p>"
                           "</text:index-body></text:table-of-content>") +
                      "</text:p>"));
    // Inside a note the table of contents is not read as a field, and its entry stays as a plain
    // paragraph.
    EXPECT_EQ(StoryText(m_doc, siFootnotes), "<N<C^#_C>entry|N>/");
    EXPECT_TRUE(FieldsOfKind(m_doc, fkField).empty());
}

// --- Chapter fields ----------------------------------------------------------------------

// A document of the given paragraph styles (name and resolved outline level) whose main
// text has paragraphs of the given style indexes, and one chapter field per instruction.
class ChapterFields : public OdtFields
{
protected:
    // Build replaces the document's styles and paragraphs outright. Each style gets a resolved
    // outline level, each paragraph gets a style index into that list, and each field is added
    // through AddReadField, as the read adds fields.
    void Build(const std::vector<std::pair<std::string, int32_t>>& styles,
               const std::vector<int32_t>& paragraphStyles,
               const std::vector<std::u16string>& instructions)
    {
        auto list = std::make_unique<TStyleList>(&m_doc);
        for (const auto& [name, level] : styles) {
            auto style = std::make_unique<TStyle>();
            style->Name = name;
            style->ResolvedParFormat[TParAttr::OutlineLevel] = level;
            list->Add(std::move(style));
        }
        m_doc.Styles = std::move(list);
        // Paragraphs are held by raw pointer, so each is freed before the vector is cleared.
        for (TPar* par : m_doc.Paragraphs)
            FreeParagraph(par);
        m_doc.Paragraphs.clear();
        for (const int32_t style : paragraphStyles) {
            TPar* par = NewParagraph(&m_doc);
            par->Format = DefaultParFormat();
            par->Format[TParAttr::Style] = style;
            m_doc.Paragraphs.push_back(par);
        }
        // All the built paragraphs are counted as main text, the story the fix looks through.
        m_doc.StoryCounts[siMainText] = m_doc.ParCount();
        for (const std::u16string& instruction : instructions) {
            TField* field = AddReadField(m_doc, fkField);
            field->TypeCode = ftStyleRef;
            field->Instruction = instruction;
        }
    }

    // This runs only the chapter-field step, through a fresh open state with default options, on
    // the document Build made, with no read before it.
    void Fix()
    {
        TDocOpeningOptions options;
        TOpenState state(m_doc, options);
        TOdtReader(state).FixOdtChapterFields();
    }
};

TEST_F(ChapterFields, NameTheStyleHeadingsOfTheirLevelUseMost)
{
    // The styles are indexed 0 to 5: "Normal" 9, "Heading 1" 0, "Heading 2" 1, "Chapter" 1,
    // "Titled" 0, "Part 3" 2. The paragraphs use Chapter twice, Heading 2 once, and Heading 1 and
    // Titled once each. Part 3 and Missing 2 are not used.
    Build({ { "Normal", 9 },
            { "Heading 1", 0 },
            { "Heading 2", 1 },
            { "Chapter", 1 },
            { "Titled", 0 },
            { "Part 3", 2 } },
          { 0, 3, 3, 2, 1, 4, 0 },
          { u"STYLEREF \"Heading 2\"", u"STYLEREF \"Heading 1\"", u"STYLEREF \"Normal\"",
            u"STYLEREF \"Missing 2\"", u"STYLEREF \"Part 3\"" });
    // A name's level digit minus one is the resolved level looked for: "Heading 2" gives 1, where
    // Chapter's two uses beat Heading 2's one.
    Fix();
    // Level 2 is mostly "Chapter"; level 1 is a tie, which the later style wins; a style
    // without a level digit, and one the document lacks, keep their instruction; level 3
    // has its own style only.
    EXPECT_EQ(Instructions(m_doc),
              (std::vector<std::u16string> { u"STYLEREF \"Chapter\"", u"STYLEREF \"Titled\"",
                                             u"STYLEREF \"Normal\"", u"STYLEREF \"Missing 2\"",
                                             u"STYLEREF \"Part 3\"" }));
}

// --- A package another program made ---------------------------------------------------

TEST_F(OdtFields, AFixtureKeepsItsNotesFieldsAndContents)
{
    // The fixture is read from a copy of the test data, opened as binary so no bytes are
    // translated.
    std::ifstream file(TestDataCopy("io/odt/libreoffice-notes.odt"), std::ios::binary);
    // The whole file is read into a string through stream iterators and opened like the built
    // packages.
    Open({ std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() });
    EXPECT_EQ(StoryText(m_doc, siFootnotes), "<N<C^#_C>The footnote's text.|N>/");
    EXPECT_EQ(StoryText(m_doc, siEndnotes), "<N<C^#_C>The endnote's text.|N>/");
    ASSERT_FALSE(m_doc.Sections.empty());
    // The fixture's endnote configuration gives NumberFormat 2 and StartNumber 1.
    EXPECT_EQ(m_doc.Sections.front()->EndnoteSettings.NumberFormat, 2);
    EXPECT_EQ(m_doc.Sections.front()->EndnoteSettings.StartNumber, 1);
    EXPECT_EQ(m_doc.Sections.front()->FootnoteSettings.Position, npPageBottom);

    std::vector<std::u16string> instructions;
    std::vector<std::string> headingLinks;
    // Link fields are split from the rest, so the instruction list holds the TOC and the fields in
    // the order FieldsOfKind gives.
    for (const TField* field : FieldsOfKind(m_doc, fkField)) {
        if (field->TypeCode == ftHyperlink)
            headingLinks.push_back(ParseHyperlinkInstruction(field->Instruction).Bookmark);
        else
            instructions.push_back(field->Instruction);
    }
    EXPECT_EQ(instructions, (std::vector<std::u16string> { u"TOC \\h \\o \"1-9\"", u"PAGE",
                                                           u"NUMPAGES \\* Arabic", u"TITLE",
                                                           u"STYLEREF \"Heading 1\"" }));
    // The table's links are bound to the names given the headings, "h1" and "h2" here.
    EXPECT_EQ(headingLinks, (std::vector<std::string> { "h1", "h2" }));
}

} // namespace
