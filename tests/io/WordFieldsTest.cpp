// Fields, bookmarks, notes, headers and footers and text boxes of DOC files: what the
// structures beside the text become in the paragraphs, and how damaged ones are taken.

#include "WordFieldsSupport.h"
#include "formats/ReaderLimits.h"
#include "foundation/CodePages.h"
#include "model/FieldInstructions.h"
#include "model/Section.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An extended string table of UTF-16 names.
TWordBytes NameTable(const std::vector<std::u16string>& names)
{
    TWordBytes out =
        Join({ LittleEndian(0xFFFF, 2), LittleEndian(static_cast<uint32_t>(names.size()), 2),
               LittleEndian(0, 2) });
    for (const std::u16string& name : names) {
        out = Join({ out, LittleEndian(static_cast<uint32_t>(name.size()), 2) });
        for (char16_t c : name)
            out = Join({ out, LittleEndian(c, 2) });
    }
    return out;
}

// Bookmarks by their start and end CPs; ends are listed in the order given.
struct TBookmarkSpan
{
    std::u16string Name;
    int32_t Start { 0 };
    int32_t End { 0 };
    uint16_t EndIndex { 0 };
};
void AddBookmarks(TWordDocBuilder& builder, const std::vector<TBookmarkSpan>& bookmarks,
                  int32_t lastCp)
{
    std::vector<std::u16string> names;
    std::vector<int32_t> starts;
    std::vector<TWordBytes> descriptors;
    std::vector<int32_t> ends(bookmarks.size());
    for (const TBookmarkSpan& bookmark : bookmarks) {
        names.push_back(bookmark.Name);
        starts.push_back(bookmark.Start);
        descriptors.push_back(Join({ LittleEndian(bookmark.EndIndex, 2), LittleEndian(0, 2) }));
        if (bookmark.EndIndex < ends.size())
            ends[bookmark.EndIndex] = bookmark.End;
    }
    starts.push_back(lastCp);
    ends.push_back(lastCp);
    builder.SetBlock(fpSttbfBkmk, NameTable(names));
    builder.SetBlock(fpPlcfBkf, TWordDocBuilder::Plex(starts, descriptors));
    builder.SetBlock(fpPlcfBkl, CpPlex(ends));
}

std::vector<const TField*> BookmarksOf(const TDoc& doc)
{
    return FieldsOfKind(doc, fkBookmark);
}

} // namespace

// --- Fields ----------------------------------------------------------------------------

TEST(WordFieldsTest, FieldMarksMakeFieldsWithTheirResults)
{
    struct TCase
    {
        const char* Name;
        std::u16string Text;
        std::vector<TFieldMarks> Plex;
        std::string Expected;
        uint8_t Type;
    };
    const TCase cases[] = {
        { "separated",
          u"A\x13 PAGE \x14"
          u"7\x15 B\r",
          { { 1, 33, 8, 10 } },
          "A<F7F> B|/",
          ftPage },
        { "empty result gets a space",
          u"\x13 PAGE \x14\x15\r",
          { { 0, 33, 7, 8 } },
          "<F F>|/",
          ftPage },
        // Without a separator the instruction's first word names the type.
        { "no separator", u"\x13 PAGE \x15\r", { { 0, 0, -1, 7 } }, "<F F>|/", ftPage },
        { "unknown name", u"\x13 NOSUCHFIELD \x14x\x15\r", { { 0, 255, 14, 16 } }, "x|/", 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWordDocBuilder builder = MainDocument(c.Text);
        builder.SetBlock(fpPlcfFldMom, FieldPlex(c.Plex));
        TWordRead read(builder);
        ASSERT_TRUE(read.Read);
        EXPECT_EQ(WordStoryText(read.Doc, siMainText), c.Expected);
        const std::vector<const TField*> fields = FieldsOfKind(read.Doc, fkField);
        if (c.Type == 0) {
            EXPECT_TRUE(fields.empty());
            continue;
        }
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0]->TypeCode, c.Type);
        EXPECT_EQ(fields[0]->Instruction, u"PAGE");
    }
}

TEST(WordFieldsTest, SymbolFieldWithoutResultShowsItsCharacterInItsFont)
{
    const std::u16string text = u"\x13 SYMBOL 8364 \\f \"Arial\" \x15\r";
    TWordDocBuilder builder = MainDocument(text);
    const auto end = static_cast<int32_t>(text.find(u'\x15'));
    builder.SetBlock(fpPlcfFldMom, FieldPlex({ { 0, ftSymbol, -1, end } }));
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_NE(WordStoryText(read.Doc, siMainText, true).find("<F~f{u+8364}~fF>"), std::string::npos)
        << WordStoryText(read.Doc, siMainText, true);
}

TEST(WordFieldsTest, SymbolCharactersBecomeSymbolFields)
{
    // The symbol property names font 0 and the character 0xF0B7.
    TWordDocBuilder builder = MainDocument(u"a(b\r");
    builder.AddCharRun(1, 2, Join({ WordSprm(0x6A09, { 0, 0, 0xB7, 0xF0 }) }));
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "a<F{u+61623}F>b|/");
    const std::vector<const TField*> fields = FieldsOfKind(read.Doc, fkField);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->TypeCode, ftSymbol);
    std::string font;
    EXPECT_EQ(ParseSymbolInstruction(WideToAnsi(fields[0]->Instruction, 1252), font), 0xF0B7);
}

TEST(WordFieldsTest, FieldsNestedBeyondTheLimitAreOnlyCounted)
{
    constexpr int depth = 200;
    const std::u16string text =
        std::u16string(depth, u'\x13') + u" PAGE " + std::u16string(depth, u'\x15') + u"after\r";
    TWordDocBuilder builder = MainDocument(text);
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    // The fields nested in an instruction are part of it: one field results.
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "<F F>after|/");
    EXPECT_EQ(FieldsOfKind(read.Doc, fkField).size(), 1u);
    static_assert(depth > MaxFieldNesting);
}

TEST(WordFieldsTest, FieldLeftOpenEndsWithItsStory)
{
    TWordDocBuilder builder = MainDocument(u"\x13 PAGE \x14"
                                           u"3\r");
    builder.SetBlock(fpPlcfFldMom, FieldPlex({ { 0, 33, 7, 9 } }));
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "<F3|F>/");
}

// --- Bookmarks -------------------------------------------------------------------------

TEST(WordFieldsTest, BookmarkEndingWhereAParagraphStartsEndsTheParagraphBefore)
{
    TWordDocBuilder builder = MainDocument(u"One\rTwo\r");
    AddBookmarks(builder, { { u"Alpha", 0, 4, 0 }, { u"Beta", 4, 7, 1 } }, 9);
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "<BOne|B>/<BTwoB>|/");
    const std::vector<const TField*> bookmarks = BookmarksOf(read.Doc);
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(bookmarks[0]->Instruction, u"Alpha");
    EXPECT_EQ(bookmarks[1]->Instruction, u"Beta");
}

TEST(WordFieldsTest, BookmarkEndIndexBeyondTheListLeavesItWithoutEnd)
{
    TWordDocBuilder builder = MainDocument(u"One\rTwo\r");
    AddBookmarks(builder, { { u"Alpha", 0, 4, 0 }, { u"Beta", 4, 7, 9 } }, 9);
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "<BOne|B>/<BTwo|/");
}

// --- Notes -----------------------------------------------------------------------------

namespace {

// A footnote and an endnote; each note story ends with its extra paragraph mark.
TWordDocBuilder NotesDocument(bool deleteFootnoteReference = false)
{
    TWordDocBuilder builder =
        StoriesDocument({ u"A\x02 B\x02\r", u"\x02 Foot.\r\r", u"", u"\x02 End.\r\r" });
    builder.SetBlock(fpPlcffndRef, TWordDocBuilder::Plex({ 1, 6 }, { LittleEndian(1, 2) }));
    builder.SetBlock(fpPlcffndTxt, CpPlex({ 0, 8, 10 }));
    builder.SetBlock(fpPlcfendRef, TWordDocBuilder::Plex({ 4, 6 }, { LittleEndian(1, 2) }));
    builder.SetBlock(fpPlcfendTxt, CpPlex({ 0, 7, 9 }));
    if (deleteFootnoteReference)
        builder.AddCharRun(1, 2, Join({ SpecialSprm(), WordSprm(0x0800, { 1 }) }));
    return builder;
}

} // namespace

TEST(WordFieldsTest, NotesTieTheirReferencesToTheirTexts)
{
    TWordDocBuilder builder = NotesDocument();
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "A<R#R> B<R#R>|/");
    EXPECT_EQ(WordStoryText(read.Doc, siFootnotes), "<N# Foot.|N>/");
    EXPECT_EQ(WordStoryText(read.Doc, siEndnotes), "<N# End.|N>/");
    const std::vector<const TField*> references = FieldsOfKind(read.Doc, fkNoteReference);
    ASSERT_EQ(references.size(), 2u);
    for (const TField* reference : references) {
        ASSERT_NE(reference->NoteContainer, nullptr);
        EXPECT_EQ(reference->NoteContainer->ReferenceMark, reference);
        EXPECT_TRUE(reference->Flags & TField::ffAutoNumbered);
    }
    EXPECT_EQ(references[0]->NoteContainer->Endnote, 0);
    EXPECT_EQ(references[1]->NoteContainer->Endnote, 1);
}

TEST(WordFieldsTest, TextOfADeletedReferenceGoesWithIt)
{
    TWordDocBuilder builder = NotesDocument(true);
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "A B<R#R>|/");
    EXPECT_EQ(WordStoryText(read.Doc, siFootnotes), "");
    EXPECT_EQ(FieldsOfKind(read.Doc, fkNoteText).size(), 1u);
}

TEST(WordFieldsTest, NoteTextWithoutReferenceIsTheReadError)
{
    TWordDocBuilder builder = NotesDocument();
    // Two footnote texts, one reference.
    builder.SetBlock(fpPlcffndTxt, CpPlex({ 0, 4, 8, 10 }));
    TWordRead read(builder);
    EXPECT_FALSE(read.Read);
}

// --- Headers and footers ---------------------------------------------------------------

namespace {

// One section; its header "Head" (with a bookmark, which headers do not keep) and its
// footer "Foot" with a table of contents, each story ending in its guard mark. Further
// entries name a second section the document does not have.
TWordDocBuilder HeadersDocument(bool hiddenSeparator)
{
    const std::u16string separator = hiddenSeparator ? u"\r\r" : u"";
    const auto sep = static_cast<int32_t>(separator.size());
    const std::u16string head = u"Head\r\r";
    const std::u16string foot = u"\x13 TOC \x14"
                                u"Foot\x15\r\r";
    const std::u16string other = u"Lost\r\r";
    const std::u16string headers = separator + head + foot + other + u"\r";
    TWordDocBuilder builder = StoriesDocument({ u"Body\r", u"", headers });
    const int32_t h = sep;
    const auto f = h + static_cast<int32_t>(head.size());
    const auto o = f + static_cast<int32_t>(foot.size());
    const auto end = o + static_cast<int32_t>(other.size());
    builder.SetBlock(fpPlcfHdd, CpPlex({ 0,   sep,    sep, sep, sep, sep, // note separators
                                         h,   h,      f,   f,   o,   o,   // the section
                                         o,   o,      end, end, end, end, // a second section
                                         end, end + 2 }));
    // Header story CPs: the TOC field of the footer.
    builder.SetBlock(fpPlcfFldHdr, FieldPlex({ { f, ftToc, f + 6, f + 11 } }));
    const int32_t headersStart = 5;
    AddBookmarks(builder, { { u"InHeader", headersStart + h, headersStart + h + 4, 0 } },
                 headersStart + end);
    return builder;
}

} // namespace

TEST(WordFieldsTest, HeaderStoriesFillTheirSections)
{
    TWordDocBuilder builder = HeadersDocument(false);
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    // The table of contents keeps its text without a field; the bookmark is dropped.
    EXPECT_EQ(WordStoryText(read.Doc, siHeadersFooters), "<HHead|H>/<HFoot|H>/Lost|/|/");
    ASSERT_EQ(read.Doc.Sections.size(), 1u);
    const TSection& section = *read.Doc.Sections.front();
    ASSERT_NE(section.HeadersFooters[hfHeader], nullptr);
    ASSERT_NE(section.HeadersFooters[hfFooter], nullptr);
    EXPECT_EQ(section.HeadersFooters[hfEvenHeader], nullptr);
    EXPECT_TRUE(BookmarksOf(read.Doc).empty());
    EXPECT_TRUE(FieldsOfKind(read.Doc, fkField).empty());
    EXPECT_EQ(read.Doc.NoteSeparatorFlags, 3);
}

TEST(WordFieldsTest, SeparatorOfTwoMarksHidesTheSeparatorLine)
{
    TWordDocBuilder builder = HeadersDocument(true);
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(read.Doc.NoteSeparatorFlags, 2);
    EXPECT_EQ(WordStoryText(read.Doc, siHeadersFooters).substr(0, 10), "<HHead|H>/");
}

TEST(WordFieldsTest, Word6HeaderStoriesAreWidenedByTheirBits)
{
    struct TCase
    {
        const char* Name;
        uint8_t SeparatorBits; // the document properties' second byte
        std::string Headers;
        std::vector<int32_t> Cps;
        uint8_t SeparatorFlags;
    };
    const TCase cases[] = {
        { "no separators", 0, "Head\r\r\r", { 0, 6, 8 }, 3 },
        // The footnote separator is stored: two marks, the program's hidden separator.
        { "footnote separator", 0x20, "\r\rHead\r\r\r", { 0, 2, 8, 10 }, 2 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWordDocBuilder builder(TWordDocBuilder::TFormat::Word6);
        builder.AddPiece("Body\r" + c.Headers);
        builder.SetStoryLength(wsMain, 5);
        builder.SetStoryLength(wsHeaders, static_cast<int32_t>(c.Headers.size()));
        builder.UseMinimalStyleSheet();
        builder.SetBlock(fpDop, { 0, c.SeparatorBits });
        // The section stores its odd header only.
        builder.AddSection(5, TWordBytes { 153, 0x02 });
        builder.SetBlock(fpPlcfHdd, CpPlex(c.Cps));
        TWordRead read(builder);
        ASSERT_TRUE(read.Read);
        EXPECT_EQ(WordStoryText(read.Doc, siHeadersFooters), "<HHead|H>/");
        ASSERT_FALSE(read.Doc.Sections.empty());
        EXPECT_NE(read.Doc.Sections.front()->HeadersFooters[hfHeader], nullptr);
        EXPECT_EQ(read.Doc.NoteSeparatorFlags, c.SeparatorFlags);
    }
}

// --- Text boxes ------------------------------------------------------------------------

TEST(WordFieldsTest, TextBoxesTakeTheirPlaceAtTheirAnchors)
{
    // Two anchors in one paragraph; the text-box story holds two boxes and its closing
    // mark after them.
    TWordDocBuilder builder = StoriesDocument({ u"A\x08"
                                                u"B\x08"
                                                u"C\r",
                                                u"", u"", u"", u"One\rTwo\r\r" });
    builder.SetBlock(fpPlcftxbxTxt,
                     TWordDocBuilder::Plex({ 0, 4, 8, 9 }, { TWordBytes(22, 0), TWordBytes(22, 0),
                                                             TWordBytes(22, 0) }));
    builder.SetBlock(fpPlcSpaMom,
                     TWordDocBuilder::Plex({ 1, 3, 6 }, { Anchor(1026), Anchor(1027) }));
    builder.SetBlock(fpDggInfo,
                     DrawingData({}, { ShapeContainerRecord(1026, { { 128, 0x10000 } }),
                                       ShapeContainerRecord(1027, { { 128, 0x20000 } }) }));
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "AOne|/BTwo|/C|/");
}

// --- Files of another word processor ---------------------------------------------------

TEST(WordFieldsTest, OfficeSuiteFilesKeepTheirFieldsNotesHeadersAndBoxes)
{
    {
        const TOpenedWordFixture notes("libreoffice-notes.doc");
        ASSERT_TRUE(notes.Opened);
        EXPECT_EQ(WordStoryText(notes.Doc, siMainText),
                  "A footnote here<R#R> and an endnote there<R#R>.|/A second footnote<R#R>.|/"
                  "The end.|/");
        // The open routine puts each note's number in a field of its own.
        EXPECT_EQ(WordStoryText(notes.Doc, siFootnotes),
                  "<N<###>{9}The first footnote.|N>/"
                  "<N<###>{9}The second footnote, a little longer.|N>/");
        EXPECT_EQ(WordStoryText(notes.Doc, siEndnotes), "<N<###>{9}The first endnote.|N>/");
    }
    {
        const TOpenedWordFixture sections("libreoffice-sections.doc");
        ASSERT_TRUE(sections.Opened);
        ASSERT_EQ(sections.Doc.Sections.size(), 2u);
        for (const auto& section : sections.Doc.Sections) {
            EXPECT_NE(section->HeadersFooters[hfHeader], nullptr);
            EXPECT_NE(section->HeadersFooters[hfFooter], nullptr);
        }
        const std::string headers = WordStoryText(sections.Doc, siHeadersFooters);
        EXPECT_TRUE(headers.starts_with("<HPortrait header|H>/<HPortrait footer, page <F2F>|H>/"))
            << headers;
        EXPECT_NE(headers.find("<HLandscape footer|H>/"), std::string::npos);
    }
    {
        const TOpenedWordFixture box("libreoffice-textbox.doc");
        ASSERT_TRUE(box.Opened);
        const std::string main = WordStoryText(box.Doc, siMainText);
        EXPECT_TRUE(
            main.starts_with("A paragraph that anchors a text box.|/Text inside the box.|/"))
            << main;
        EXPECT_NE(main.find("The paragraph after the box.|/"), std::string::npos);
    }
    {
        const TOpenedWordFixture fields("libreoffice-fields.doc");
        ASSERT_TRUE(fields.Opened);
        std::vector<int> types;
        for (const TField* field : FieldsOfKind(fields.Doc, fkField))
            types.push_back(field->TypeCode);
        EXPECT_EQ(types, (std::vector<int> { ftToc, ftPage, 26, ftHyperlink, 31, ftPage }));
        EXPECT_NE(WordStoryText(fields.Doc, siMainText).find("See <Fthe manualF>."),
                  std::string::npos);
    }
}
