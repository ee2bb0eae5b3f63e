/*
 * Checks the complete RTF writer by writing documents or ranges into memory, searching the text
 * for expected control words and reading it back to compare codes, formats, fields, lists, styles
 * and sections with the source. WriteRange mirrors the save routine: options, save state, a save
 * census, the cell flag, then WriteRtf. WriteFileBody instead runs only the body writer, with the
 * document's selection flag pushed for the call. Small helpers pull out groups, font numbers and
 * the body of the output, and trim format tags that a write does not carry over. The last test
 * writes a long document in pieces, to memory and to a file, and reads both back whole.
 */
#include "io/RtfWriter.h"

#include "DocumentIoSupport.h"
#include "RtfTestSupport.h"
#include "io/SaveDocument.h"
#include "io/SaveState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/Style.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Rtf(const std::string& body)
{
    // Declares font 0 and a 12-point default size before the body, so that read-back documents
    // have a font to compare.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 " + body + "}";
}

// Writes a range as RTF into memory, as the save routine does.
std::string WriteRange(TDoc& doc, const TTextRange& range, uint16_t flags = 0)
{
    TMemory memory;
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Range = range;
    options.Output = &memory;
    options.Flags = flags;
    TSaveState save(doc, options);
    // The census runs before the writer, which then works from what it collected.
    TakeSaveCensus(save);
    save.CellFlag = true; // a whole document reaches outside any cell
    // WriteRtf returns 0 on success; the text is copied out of memory byte for byte, with no
    // change to line ends.
    EXPECT_EQ(WriteRtf(save), 0);
    return std::string(reinterpret_cast<const char*>(memory.Data()),
                       static_cast<size_t>(memory.Size()));
}

// The text after the header: what the body wrote.
std::string Body(const std::string& out)
{
    // The body is taken from the first \alntblind onward. If that word is missing, the whole
    // output is returned, so searches still see everything.
    const size_t at = out.find("\\alntblind");
    return at == std::string::npos ? out : out.substr(at);
}

// A content stream without the format tags after its last character: a write ends a
// paragraph's part at its last character, so a reset there is not carried over.
std::string TrimmedStream(const TPar& par)
{
    std::string stream(reinterpret_cast<const char*>(par.Stream.Data()), par.Stream.Size());
    int32_t end = 0;
    for (const TStreamItem& item : TStreamItems(par)) {
        // A stream item counts as content if it is a run or a tag of a kind after the character
        // attributes. Character-attribute tags standing after the last such item are cut off
        // before comparing.
        if (item.IsRun() || item.Tag.Kind > tkLastCharAttr)
            end = item.End();
    }
    return stream.substr(0, static_cast<size_t>(end));
}

std::string WriteWhole(TDoc& doc, uint16_t flags = 0)
{
    return WriteRange(doc, doc.GetWholeRange(), flags);
}

std::vector<TField*> FieldsOfKind(const TDoc& doc, uint8_t kind)
{
    std::vector<TField*> fields;
    for (int32_t id = 1; id <= doc.FieldTable.LastId(); ++id)
        if (TField* field = doc.FieldTable.Find(id); field && field->Kind == kind)
            fields.push_back(field);
    return fields;
}

// Text, character formats and paragraph formats survive a write and a read.
TEST(RtfWriterTest, RoundTripKeepsTextAndFormats)
{
    // Each case covers one kind of text or formatting: escapes, 8-bit and Unicode characters,
    // special words, character formats, colour and size, and paragraph indents and spacing.
    const char* cases[] = {
        "plain text\\par second",
        "escapes \\\\ \\{ and \\} here",
        "8-bit \\'e9t\\'e9 and \\u8364? euro",
        "tab\\tab line\\line dash\\emdash end",
        "a {\\b bold} and {\\i\\ul italic underlined} word",
        "{\\fs36\\cf1 big}",
        "\\qc centred\\par\\pard\\li720\\fi-360 hanging\\par\\pard\\sb120\\sa240 spaced",
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        TRtfTestRead first(Rtf(std::string("{\\colortbl;\\red255\\green0\\blue0;}") + body));
        const std::string written = WriteWhole(first.Doc);
        TRtfTestRead second(written);
        // Compares the text codes first, and only then paragraph by paragraph the paragraph format
        // and the trimmed content stream.
        EXPECT_EQ(second.Codes("|"), first.Codes("|")) << written;
        ASSERT_EQ(second.Doc.ParCount(), first.Doc.ParCount());
        for (int32_t p = 0; p < first.Doc.ParCount(); ++p) {
            EXPECT_EQ(second.Doc.Par(p)->Format, first.Doc.Par(p)->Format) << written;
            EXPECT_EQ(TrimmedStream(*second.Doc.Par(p)), TrimmedStream(*first.Doc.Par(p)))
                << written;
        }
    }
}

// Formatting that opens and closes inside a paragraph goes out as a group.
TEST(RtfWriterTest, ShortFormattingIsWrittenAsGroup)
{
    TRtfTestRead doc(Rtf("a {\\b bold} word"));
    const std::string out = Body(WriteWhole(doc.Doc));
    EXPECT_TRUE(Has(out, "{\\b bold}")) << out;
    // Bold that both starts and ends inside the paragraph must not be written as a \b and \b0
    // pair.
    EXPECT_FALSE(Has(out, "\\b0")) << out;
}

TEST(RtfWriterTest, SpecialCharactersUseTheirWords)
{
    TRtfTestRead doc(Rtf("a\\u8194?b\\u8195?c\\u8197?d\\u-3?e"));
    const std::string out = WriteWhole(doc.Doc);
    for (const char* part : { "\\u8194  ", "\\u8195  ", "\\u8197  ", "\\u-3?" })
        EXPECT_TRUE(Has(out, part)) << part << "\n" << out;
}

TEST(RtfWriterTest, HeaderTables)
{
    TRtfTestRead doc(Rtf("{\\stylesheet{\\fs24 Normal;}{\\s1\\sbasedon0\\b Strong;}"
                         "{\\s2\\sbasedon0\\i Quiet;}}text"));
    // Character styles are numbered after the n paragraph styles: Default Paragraph Font takes n
    // and the next character style takes n + 1.
    const int32_t n = doc.Doc.Styles->Count();
    const std::string out = WriteWhole(doc.Doc);
    EXPECT_TRUE(Has(out, "{\\colortbl;}")) << out;
    EXPECT_TRUE(Has(out, "{\\*\\cs" + std::to_string(n) + "\\additive Default Paragraph Font;}"))
        << out;
    EXPECT_TRUE(Has(out, "{\\*\\cs" + std::to_string(n + 1) + "\\additive\\sbasedon"));
    EXPECT_TRUE(Has(out, "Footnote Reference;}"));
    EXPECT_TRUE(Has(out, "Endnote Reference;}"));
    EXPECT_TRUE(Has(out, "{\\*\\generator Pelorind Word Processor 1.4.2.1;}"));

    TRtfTestRead back(out);
    // Reading the output back gives the same style count n, so the added character styles do not
    // count among the styles compared. Each style's resolved character format must also match.
    ASSERT_EQ(back.Doc.Styles->Count(), n);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_EQ((*back.Doc.Styles)[i].Name, (*doc.Doc.Styles)[i].Name);
        TCharFormat a, b;
        ResolveStyleFormat((*doc.Doc.Styles)[i], &a, nullptr, 0);
        ResolveStyleFormat((*back.Doc.Styles)[i], &b, nullptr, 0);
        EXPECT_EQ(a, b) << i;
    }
}

TEST(RtfWriterTest, TitleWithoutUnicodeIsPlainDestination)
{
    TRtfTestRead doc(Rtf("{\\info{\\title Plain}{\\author J\\u252?rg}"
                         "{\\creatim\\yr2024\\mo3\\dy9\\hr14\\min5}}x"));
    const std::string out = WriteWhole(doc.Doc);
    EXPECT_TRUE(Has(out, "{\\title Plain}")) << out;
    EXPECT_TRUE(Has(out, "{\\upr{\\author J\\'fcrg}{\\*\\ud{\\author J\\u252?rg}}}")) << out;
    TRtfTestRead back(out);
    EXPECT_EQ(back.Doc.Title, u"Plain");
    EXPECT_EQ(back.Doc.Author, u"J\u00fcrg");
    EXPECT_EQ(back.Doc.CreationTime, doc.Doc.CreationTime);
    // The creation time must be nonzero, so that the round-trip comparison is not simply comparing
    // two empty values.
    EXPECT_NE(doc.Doc.CreationTime, 0);
}

TEST(RtfWriterTest, FieldsAndBookmarks)
{
    TRtfTestRead doc(Rtf("see {\\field{\\*\\fldinst PAGE }{\\fldrslt 7}} and "
                         "{\\*\\bkmkstart here}marked{\\*\\bkmkend here} then "
                         "{\\field{\\*\\fldinst SYMBOL 65 }{\\fldrslt A}}"));
    const std::string out = WriteWhole(doc.Doc);
    EXPECT_TRUE(Has(out, "{\\*\\bkmkstart here}")) << out;
    EXPECT_TRUE(Has(out, "{\\*\\bkmkend here}")) << out;
    EXPECT_TRUE(Has(out, "SYMBOL 65")) << out;
    EXPECT_TRUE(Has(out, "\\fldrslt")) << out;

    TRtfTestRead back(out);
    EXPECT_EQ(back.Codes("|"), doc.Codes("|"));
    // Fields are found in id order, so the first field is the PAGE field, which came first in the
    // text.
    const auto fields = FieldsOfKind(back.Doc, fkField);
    ASSERT_EQ(fields.size(), 2U);
    EXPECT_NE(std::u16string(fields[0]->Instruction).find(u"PAGE"), std::u16string::npos);
    ASSERT_EQ(FieldsOfKind(back.Doc, fkBookmark).size(), 1U);
    EXPECT_EQ(FieldsOfKind(back.Doc, fkBookmark)[0]->Instruction, u"here");
}

TEST(RtfWriterTest, HiddenBookmarkIsNotWritten)
{
    TRtfTestRead doc(Rtf("{\\*\\bkmkstart hid}x{\\*\\bkmkend hid}"));
    for (TField* field : FieldsOfKind(doc.Doc, fkBookmark))
        field->Flags |= TField::ffHiddenBookmark;
    const std::string out = WriteWhole(doc.Doc);
    EXPECT_FALSE(Has(out, "bkmkstart")) << out;
    EXPECT_FALSE(Has(out, "bkmkend")) << out;
}

TEST(RtfWriterTest, FootnoteRoundTrip)
{
    TRtfTestRead doc(Rtf("text{\\chftn{\\footnote\\pard\\plain{\\chftn} the note}} after"));
    const std::string out = WriteWhole(doc.Doc);
    EXPECT_TRUE(Has(out, "\\footnote")) << out;
    TRtfTestRead back(out);
    EXPECT_EQ(back.Codes("|"), doc.Codes("|")) << out;
    // The note is read back as exactly one note-reference field.
    EXPECT_EQ(FieldsOfKind(back.Doc, fkNoteReference).size(), 1U);
}

TEST(RtfWriterTest, TableRoundTrip)
{
    TRtfTestRead doc(Rtf("\\trowd\\trgaph108\\trleft0\\cellx2000\\cellx4000"
                         "\\pard\\intbl one\\cell two\\cell\\row\\pard after"));
    const std::string out = WriteWhole(doc.Doc);
    EXPECT_TRUE(Has(out, "\\trowd")) << out;
    EXPECT_TRUE(Has(out, "\\cellx2000")) << out;
    EXPECT_TRUE(Has(out, "\\cellx4000")) << out;
    TRtfTestRead back(out);
    EXPECT_EQ(back.Codes("|"), doc.Codes("|")) << out;
    ASSERT_GE(back.Doc.ParCount(), 2);
    // The first paragraph must still be a table paragraph, so the row did not come back as plain
    // text.
    EXPECT_TRUE(back.Doc.Par(0)->IsTableParagraph());
}

// Output only this program reads back: raw 8-bit bytes and short paragraph marks.
TEST(RtfWriterTest, CompactOutputOfInternalDocument)
{
    TRtfTestRead normal(Rtf("caf\\'e9\\par next"));
    const std::string plain = Body(WriteWhole(normal.Doc));
    // A normal document writes \'e9 as an escape and ends a paragraph with \par and CR LF.
    EXPECT_TRUE(Has(plain, "caf\\'e9\\par\r\n")) << plain;

    TRtfTestRead internal(Rtf("caf\\'e9\\par next"), dfInternalDocument);
    const std::string compact = WriteWhole(internal.Doc);
    // An internal document writes the raw byte and a backslash followed by CR alone, with no line
    // feed anywhere in the body.
    EXPECT_TRUE(Has(Body(compact), "caf\xe9\\\r")) << compact;
    EXPECT_FALSE(Has(Body(compact), "\r\n")) << compact;
    // Font names stay escaped whatever the mode.
    EXPECT_TRUE(Has(compact, "Times New Roman;}")) << compact;
    TRtfTestRead back(compact);
    EXPECT_EQ(back.Codes("|"), internal.Codes("|"));
}

TEST(RtfWriterTest, PartialRowRanges)
{
    TRtfTestRead doc(Rtf("\\trowd\\trleft0\\cellx2000\\cellx4500\\cellx6000"
                         "\\pard\\intbl one\\cell two\\cell three\\cell\\row\\pard after"));
    // The cells end at 2000, 4500 and 6000, so they are 2000, 2500 and 1500 twips wide.
    const TTextRange whole = doc.Doc.GetWholeRange();

    // From the second cell on: the cells before are left out, widths kept.
    const std::string fromSecond = WriteRange(doc.Doc, { { 1, 0 }, whole.End });
    EXPECT_TRUE(Has(fromSecond, "\\cellx2500")) << fromSecond;
    EXPECT_TRUE(Has(fromSecond, "\\cellx4000")) << fromSecond;
    EXPECT_FALSE(Has(fromSecond, "\\cellx6000")) << fromSecond;

    // Ending inside the first cell closes the row, then a paragraph mark unless asked not.
    const TTextRange firstCell { { 0, 0 }, { 0, doc.Doc.Par(0)->Length() } };
    struct
    {
        uint16_t Flags;
        const char* Expected;
        const char* Absent;
    } cases[] = {
        { 0, "\\cell\\row\\pard\\par", nullptr },
        { sfNoParAfterRow, "\\cell\\row\\pard", "\\row\\pard\\par" },
        { sfNoRowClose, "\\cell", "\\row" },
    };
    for (const auto& c : cases) {
        const std::string out = Body(WriteRange(doc.Doc, firstCell, c.Flags));
        EXPECT_TRUE(Has(out, c.Expected)) << c.Flags << "\n" << out;
        if (c.Absent) {
            EXPECT_FALSE(Has(out, c.Absent)) << c.Flags << "\n" << out;
        }
    }
}

TEST(RtfWriterTest, ListRoundTrip)
{
    TRtfTestRead doc(Rtf("{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc0\\levelstartat3"
                         "{\\leveltext \\'03\\'00\\u8226 .;}{\\levelnumbers \\'01;}\\fi-360\\li720}"
                         "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7"
                         "\\listoverridecount0\\ls1}}\\pard\\ls1 one\\par two"));
    ASSERT_NE(doc.Doc.Par(0)->Format[TParAttr::List], 0);
    const std::string out = WriteWhole(doc.Doc);
    // The level text's Unicode character is written with ? as its replacement.
    EXPECT_TRUE(Has(out, "\\u8226 ?")) << out;
    TRtfTestRead back(out);
    EXPECT_EQ(back.Codes("|"), doc.Codes("|")) << out;
    ASSERT_EQ(back.Doc.ParCount(), 2);
    for (int32_t p = 0; p < 2; ++p) {
        const int32_t id = back.Doc.Par(p)->Format[TParAttr::List];
        ASSERT_NE(id, 0) << out;
        const TAutoList* list = back.Doc.ListById(id);
        ASSERT_NE(list, nullptr);
        const TAutoList* original = doc.Doc.ListById(doc.Doc.Par(p)->Format[TParAttr::List]);
        EXPECT_EQ(list->Levels[0].LevelText, original->Levels[0].LevelText);
        EXPECT_EQ(list->Levels[0].StartNumber, 3);
        EXPECT_EQ(back.Doc.Par(p)->Format, doc.Doc.Par(p)->Format) << out;
        // Beside the paragraph format, the level's own paragraph format must survive the round
        // trip too.
        EXPECT_EQ(list->Levels[0].ParFormat, original->Levels[0].ParFormat) << out;
    }
}

// The group that opens at the first "{" + word after from; empty when there is none.
std::string GroupOf(const std::string& out, const std::string& word, size_t from = 0)
{
    const size_t start = out.find("{" + word, from);
    if (start == std::string::npos)
        return {};
    int depth = 0;
    for (size_t i = start; i < out.size(); ++i) {
        // Skips the character after a backslash, so escaped braces do not change the depth; this
        // also skips the first letter of a control word, which is never a brace.
        if (out[i] == '\\') {
            ++i;
            continue;
        }
        depth += out[i] == '{' ? 1 : out[i] == '}' ? -1 : 0;
        // The group ends where depth first falls back to 0; if it never does, the group is
        // unbalanced and an empty string is returned.
        if (depth == 0)
            return out.substr(start, i + 1 - start);
    }
    return {};
}

// The number the font table gives a font name.
std::string FontNumber(const std::string& out, const std::string& name)
{
    // Both positions are checked only after both searches, because rfind with a npos start
    // searches the whole text.
    const size_t at = out.find(" " + name + ";}");
    const size_t entry = out.rfind("{\\f", at);
    if (at == std::string::npos || entry == std::string::npos)
        return {};
    const size_t digits = entry + 3;
    // Reads the digits right after "{\f". For example, "{\f1\fcharset2 Symbol;}" gives "1".
    return out.substr(digits, out.find_first_not_of("0123456789", digits) - digits);
}

// A date or time field names the language of its date in the instruction; other
// fields leave it to the text.
TEST(RtfWriterTest, DateFieldInstructionCarriesItsLanguage)
{
    // The surrounding text is language 1033. The DATE and PAGE fields are language 1031, and TIME
    // keeps the surrounding language.
    TRtfTestRead doc(Rtf("\\lang1033 on {\\field{\\*\\fldinst {\\lang1031 DATE}}"
                         "{\\fldrslt {\\lang1031 12.03.2026}}} page {\\field{\\*\\fldinst "
                         "{\\lang1031 PAGE}}{\\fldrslt {\\lang1031 3}}} and "
                         "{\\field{\\*\\fldinst {TIME}}{\\fldrslt {9:15}}}"));
    const std::string out = WriteWhole(doc.Doc);
    // Searching from 40 characters before the keyword finds the instruction group that holds it.
    const std::string date = GroupOf(out, "\\*\\fldinst", out.find("DATE") - 40);
    EXPECT_TRUE(Has(date, "\\lang1031  DATE")) << out;
    // The date's language is also stated just before the field group opens.
    EXPECT_TRUE(Has(out, "\\lang1031{\\field{\\*\\fldinst")) << out;
    const std::string page = GroupOf(out, "\\*\\fldinst", out.find("PAGE") - 40);
    EXPECT_FALSE(Has(page, "\\lang")) << out;
    // A time in the surrounding language names none.
    const std::string time = GroupOf(out, "\\*\\fldinst", out.find("TIME") - 40);
    EXPECT_FALSE(Has(time, "\\lang")) << out;

    TRtfTestRead back(out);
    EXPECT_EQ(back.Codes("|"), doc.Codes("|")) << out;
    ASSERT_EQ(FieldsOfKind(back.Doc, fkField).size(), 3U);
}

// A hanging list paragraph carries a list tab at its left indent for other readers;
// this program's reader drops it again.
TEST(RtfWriterTest, HangingListParagraphGetsAListTab)
{
    const struct
    {
        const char* Paragraph;
        const char* Tabs; // what the body writes; nullptr: no list tab
    } cases[] = {
        { "\\fi-360\\li720", "\\jclisttab\\tx720" },
        { "\\fi-360\\li720\\tx1440", "\\jclisttab\\tx720\\tx1440" },
        { "\\fi-360\\li720\\tqc\\tx720", nullptr },
        { "\\fi0\\li720", nullptr },
        { "\\fi-360\\li0", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Paragraph);
        TRtfTestRead doc(Rtf("{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc0"
                             "{\\leveltext \\'02\\'00.;}{\\levelnumbers \\'01;}}\\listid7}}"
                             "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0"
                             "\\ls1}}\\pard\\ls1" +
                             std::string(c.Paragraph) + " one\\par\\pard plain"));
        const std::string body = Body(WriteWhole(doc.Doc));
        EXPECT_EQ(Has(body, "\\jclisttab"), c.Tabs != nullptr) << body;
        if (c.Tabs) {
            EXPECT_TRUE(Has(body, c.Tabs)) << body;
        }
        // The reader drops the list tab again, so the tab table and the following plain paragraph
        // read back equal to the source.
        TRtfTestRead back(WriteWhole(doc.Doc));
        ASSERT_GE(back.Doc.ParCount(), 2);
        EXPECT_EQ(back.Doc.Par(0)->Format[TParAttr::TabTable],
                  doc.Doc.Par(0)->Format[TParAttr::TabTable]);
        EXPECT_EQ(back.Doc.Par(1)->Format, doc.Doc.Par(1)->Format);
    }
}

// The label goes out as the label paragraph shows it: in the level's font, with the
// follow character.
TEST(RtfWriterTest, ListLabelIsWrittenAsItsParagraph)
{
    // Builds a one-level list whose label uses font 1, declared as a symbol charset, with the
    // follow character given by the caller.
    const auto list = [](const std::string& level) {
        return "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}"
               "{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc23" +
               level +
               "{\\levelnumbers ;}\\fi-360\\li720}\\listid7}}{\\*\\listoverridetable"
               "{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
               "\\f0\\fs24\\pard\\ls1 one\\par\\pard\\ls1 two\\par}";
    };
    TDoc tabbed(TDocVisibility::WithWindow);
    ASSERT_TRUE(OpenFromMemory(tabbed, list("\\levelfollow0{\\leveltext \\'01\\u-3913 ?;}\\f1")));
    std::string out = SaveToMemory(tabbed);
    // The font number is looked up in the output, since the saved font table decides which number
    // the label must use.
    const std::string symbol = FontNumber(out, "Symbol");
    ASSERT_FALSE(symbol.empty()) << out;
    std::string label = GroupOf(out, "\\listtext");
    EXPECT_TRUE(Has(label, "\\f" + symbol + "\\u-3913?")) << out;
    EXPECT_TRUE(Has(label, "\\tab}")) << out;
    // The second label group, searched from the first paragraph's text on, must end with a tab
    // too.
    EXPECT_TRUE(Has(GroupOf(out, "\\listtext", out.find("one")), "\\tab}")) << out;

    TDoc spaced(TDocVisibility::WithWindow);
    ASSERT_TRUE(OpenFromMemory(spaced, list("\\levelfollow1{\\leveltext \\'01\\u-3913 ?;}\\f1")));
    out = SaveToMemory(spaced);
    label = GroupOf(out, "\\listtext");
    // With a space to follow, the label switches back to font 0 and ends with a space instead of a
    // tab.
    EXPECT_TRUE(Has(label, "?\\f0  }")) << out;
    EXPECT_FALSE(Has(label, "\\tab")) << out;
}

// Writes the body of a file output over the range, with the document marked as saving a
// selection or not.
std::string WriteFileBody(TDoc& doc, const TTextRange& range, bool selection)
{
    // The selection flag is pushed on or off for as long as this function runs.
    TPushedFlags marked(doc, { dfExportingSelection },
                        selection ? TPushedFlags::TValue::On : TPushedFlags::TValue::Off);
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stFile;
    options.Range = range;
    TSaveState save(doc, options);
    TakeSaveCensus(save);
    // Only the body is written, and the result is taken from the writer's Out, since the file
    // target here has no output set.
    save.CellFlag = true;
    TRtfWriter writer(doc, save);
    WriteRtfBody(writer);
    return writer.Out;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length check comes first, so compare is never asked for a start before the text begins.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A saved selection is a document of its own: it carries no section of the document
// it came from, and its text ends with a paragraph mark unless a table ends it.
TEST(RtfWriterTest, SavedSelectionEndsWithAMarkAndTakesNoSection)
{
    TRtfTestRead text(Rtf("\\margl2000 one\\par two"));
    TRtfTestRead table(Rtf("\\margl2000 one\\par\\trowd\\cellx2000\\pard\\intbl a\\cell\\row"));
    const TTextRange whole = text.Doc.GetWholeRange();
    // Ends two characters into the last paragraph.
    const TTextRange partial { whole.Start, { whole.End.Paragraph, 2 } };
    const struct
    {
        const char* Name;
        TDoc& Doc;
        TTextRange Range;
        bool Selection;
        bool FinalMark;
        bool Section;
    } cases[] = {
        { "document", text.Doc, whole, false, false, true },
        { "range ending mid-paragraph", text.Doc, partial, false, true, false },
        { "selection", text.Doc, whole, true, true, false },
        { "same range as selection", text.Doc, partial, true, true, false },
        { "selection ending in a table", table.Doc, table.Doc.GetWholeRange(), true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string body = WriteFileBody(c.Doc, c.Range, c.Selection);
        EXPECT_EQ(EndsWith(body, "\r\n\\par"), c.FinalMark) << body;
        EXPECT_EQ(Has(body, "\\margl2000"), c.Section) << body;
    }
}

// Section properties written inside a field's groups end with them: after a field that
// spans a section break, the section the text goes on in is stated again.
TEST(RtfWriterTest, FieldAcrossASectionBreakRestatesTheSection)
{
    TRtfTestRead doc(Rtf("before {\\field{\\*\\fldinst SEQ x}{\\fldrslt one\\sect\\sectd"
                         "\\pgwsxn15840\\sbkodd two}} after\\par{\\field{\\*\\fldinst PAGE}"
                         "{\\fldrslt 2}} end"));
    ASSERT_EQ(doc.Doc.Sections.size(), 2u);
    // The first field holds the section break, so its result groups contain the second section's
    // properties.
    const std::string out = WriteWhole(doc.Doc);
    const size_t close = out.find("}}}}");
    ASSERT_NE(close, std::string::npos) << out;
    // The text between the first field's closing braces and "after" must state the second section
    // again, since the properties written inside the field's groups ended with them.
    const std::string after = out.substr(close, out.find("after") - close);
    EXPECT_TRUE(Has(after, "\\sectd")) << out;
    EXPECT_TRUE(Has(after, "\\pgwsxn15840")) << out;
    EXPECT_TRUE(Has(after, "\\sbkodd")) << out;
    // A field within one section restates nothing.
    const size_t second = out.find("}}}}", close + 4);
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_FALSE(Has(out.substr(second), "\\sectd")) << out;

    TRtfTestRead back(out);
    EXPECT_EQ(back.Codes("|"), doc.Codes("|")) << out;
    ASSERT_EQ(back.Doc.Sections.size(), 2u);
    EXPECT_EQ(back.Doc.Sections[1]->PageParams[TPageParams::ppWidth], 15840);
}

} // namespace

// A document whose text is many times the writer's hand-over size, notes among it, comes
// back whole and in order from memory and from a file.
TEST(RtfWriterTest, LongDocumentWrittenInPiecesReadsBackWhole)
{
    std::string body;
    // 5000 paragraphs, each with a bold number and an 8-bit character. A footnote is added at
    // every 250th, i = 0, 250, ..., 4750, which makes 20 notes.
    for (int i = 0; i < 5000; ++i) {
        body += "Paragraph " + std::to_string(i) + " {\\b bold " + std::to_string(i * 7) +
                "} and some words to fill the line\\'e9";
        if (i % 250 == 0)
            body += "{\\chftn{\\footnote\\pard\\plain{\\chftn} note " + std::to_string(i) + "}}";
        body += "\\par\n";
    }
    TRtfTestRead doc(Rtf(body));

    const std::string inMemory = WriteWhole(doc.Doc);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "pelorind_rtf_long_write.rtf";
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stFile;
    options.FileName = path.string();
    // The file save uses the main text range and the copy flag. The temporary file is read and
    // removed before any check, so a failed check does not leave it behind.
    options.Range = doc.Doc.GetMainTextRange();
    options.Flags = sfCopy;
    ASSERT_TRUE(doc.Doc.SaveToFile(options));
    std::ifstream in(path, std::ios::binary);
    const std::string inFile { std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>() };
    std::filesystem::remove(path);

    for (const std::string* out : { &inMemory, &inFile }) {
        // Each output must be over four times the minimum save buffer size, so it was handed over
        // in several pieces. It must read back to the same text, all 20 notes, and end on the
        // closing brace.
        ASSERT_GT(out->size(), static_cast<size_t>(4 * SaveBufferMinimum));
        TRtfTestRead back(*out);
        EXPECT_EQ(back.Codes("|"), doc.Codes("|"));
        EXPECT_EQ(FieldsOfKind(back.Doc, fkNoteReference).size(), 20U);
        EXPECT_EQ(out->back(), '}');
    }
}
