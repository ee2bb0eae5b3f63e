/*
 * Checks the document's text units: caret moves by word, the word, address, file path or link
 * under a position, sentence starts and sentence ranges, list-number words, and the text that
 * spans, ranges and paragraphs turn into under each flag. A fixture holds one TDoc, appends
 * main-text paragraphs on demand and sets the global character-class tables and edit options,
 * which its destructor puts back so no test sees another's settings. Most tests rewrite paragraph
 * 0 with TParagraphBuilder for each table row and compare offsets or text, and table tests lay out
 * paragraphs as the comment above each of them shows.
 */
#include "model/TextUnits.h"

#include "RangeText.h"
#include "foundation/CharClasses.h"
#include "foundation/Options.h"
#include "model/AbbreviationLists.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/TableRow.h"
#include "model/TextScan.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Language ids handed to BuildCharClassTables and to the Language character attribute.
constexpr int32_t EnglishUnitedStates = 1033;
constexpr int32_t SpanishModern = 3082;

// A document whose main-text paragraphs a test writes (the first one added is the
// document's own first paragraph), with the word tables of an English user, web
// addresses taken as words and no abbreviations listed.
class TextUnitsTest : public testing::Test
{
protected:
    // Both settings are global, not per document: the word tables for English and addresses taken
    // as words.
    TextUnitsTest()
    {
        BuildCharClassTables(EnglishUnitedStates);
        GetOptions().Edit.Flags |= TEditOptions::efTreatURLsAsWords;
    }
    // Puts the global state back in full, since tests switch the tables to Spanish, clear the
    // address flag or install an abbreviation query.
    ~TextUnitsTest() override
    {
        GetOptions().Edit = TEditOptions();
        SetAbbreviationQuery(nullptr);
        BuildCharClassTables(EnglishUnitedStates);
    }

    // The first call reuses paragraph 0; each later call inserts a new paragraph with the default
    // format at the end of the main-text story, just before any paragraphs of other stories, and
    // grows that story's count.
    TParagraphBuilder Add()
    {
        TPar* par = doc.Par(0);
        if (m_firstUsed) {
            par = NewParagraph(&doc);
            par->Format = DefaultParFormat();
            doc.Paragraphs.insert(doc.Paragraphs.begin() + doc.StoryCounts[siMainText], par);
            ++doc.StoryCounts[siMainText];
        }
        m_firstUsed = true;
        return TParagraphBuilder(*par);
    }
    // A paragraph of plain text; returns its index.
    int32_t AddText(std::string_view text)
    {
        Add().Text(text).End();
        // Add put the paragraph at the end of the main-text story, so its index is the story's
        // count less one.
        return doc.StoryCounts[siMainText] - 1;
    }

    std::string Text(const TTextSpan& span) { return doc.GetSpanText(span); }
    // A range gives its head text, which stops at the end of its first paragraph (see
    // TableRowsAsTabSeparatedText).
    std::string Text(const TTextRange& range) { return doc.GetRangeHeadText(range); }
    // A position as "paragraph:offset".
    static std::string At(const TTextPosition& position)
    {
        return std::to_string(position.Paragraph) + ":" + std::to_string(position.Offset);
    }

    static void UrlsAreWords(bool on)
    {
        if (on)
            GetOptions().Edit.Flags |= TEditOptions::efTreatURLsAsWords;
        else
            GetOptions().Edit.Flags &= ~TEditOptions::efTreatURLsAsWords;
    }

    TDoc doc;

private:
    // Tells Add whether paragraph 0 has been handed out yet.
    bool m_firstUsed { false };
};

} // namespace

// --- Words ---------------------------------------------------------------------------

TEST_F(TextUnitsTest, WordMovementWithinAParagraph)
{
    struct Case
    {
        std::string_view Text;
        int32_t From;
        int32_t Left;  // WordLeft from From
        int32_t Right; // WordRight from From
    };
    // Offsets are into the single paragraph; the text's length is the offset of its end mark, so
    // "don't stop" moving right from 6 stops at 10.
    const Case cases[] = {
        // The caret stops after the apostrophe, which is no letter...
        { "don't stop", 6, 4, 10 },
        { "don't stop", 0, 0, 4 },
        { "don't stop", 4, 0, 6 },
        // ...and at a run of periods as a whole.
        { "end... Next", 7, 3, 11 },
        { "end... Next", 3, 0, 7 },
        { "end... Next", 0, 0, 3 },
        // Brackets and commas are stops of their own.
        { "x (abc", 6, 3, 7 }, // from the last mark of the story to its length
        { "a, b", 3, 1, 4 },
        { "a, b", 1, 0, 3 },
        { "well-known", 10, 5, 11 },
        { "  lead", 6, 2, 7 },
        { "  lead", 0, 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " from " + std::to_string(c.From));
        // Each row rebuilds paragraph 0, so the offsets of one row do not depend on the text of
        // another.
        TParagraphBuilder(*doc.Par(0)).Text(c.Text).End();
        EXPECT_EQ(doc.WordLeft(Pos(0, c.From)).Offset, c.Left);
        EXPECT_EQ(doc.WordRight(Pos(0, c.From)).Offset, c.Right);
    }
}

TEST_F(TextUnitsTest, WordMovementCrossesParagraphsButNotTheStoryEnds)
{
    // The first call fills paragraph 0 with "one", the second adds paragraph 1 with "two".
    AddText("one");
    AddText("two");
    struct Case
    {
        TTextPosition From;
        TTextPosition Left;
        TTextPosition Right;
    };
    // Paragraph 1 has length 4 with its mark, so WordRight stops at 1:4 and goes no further, and
    // WordLeft from 0:0 stays put.
    const Case cases[] = {
        { Pos(0, 0), Pos(0, 0), Pos(0, 3) },
        { Pos(0, 3), Pos(0, 0), Pos(1, 0) }, // from the end mark to the next paragraph
        { Pos(1, 0), Pos(0, 3), Pos(1, 3) }, // back to the end mark before
        { Pos(1, 3), Pos(1, 0), Pos(1, 4) }, // the story's last mark: to its length
        { Pos(1, 4), Pos(1, 3), Pos(1, 4) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(At(c.From));
        EXPECT_EQ(At(doc.WordLeft(c.From)), At(c.Left));
        EXPECT_EQ(At(doc.WordRight(c.From)), At(c.Right));
    }
}

// Before(0) | a(1) | b(2) | row end(3) | c(4, merged away) | d(5) | row end(6)
TEST_F(TextUnitsTest, WordMovementSkipsCellsHiddenByMerging)
{
    TParagraphBuilder(*doc.Par(0)).Text("Before").End();
    TTableBuilder table(doc);
    TTableRow& first = table.Row({ { "a" }, { "b" } });
    TTableRow& second = table.Row({ { "c" }, { "d" } });
    // Marking the first column of the first row as a merge start and of the second row as its
    // continuation hides cell c, paragraph 4.
    first.Cells[0].MergeStart = 1;
    second.Cells[0].MergeContinuation = 1;

    // From row end 3:0 the move lands on d at 5:0 and back, never on the hidden paragraph 4.
    EXPECT_EQ(At(doc.WordRight(Pos(3, 0))), "5:0");
    EXPECT_EQ(At(doc.WordLeft(Pos(5, 0))), "3:0");
}

// One scanner asked about every offset in turn, by tables of its own and for addresses,
// answers as a new scanner for each question does: what it remembers of a run it walked
// serves only the same test and the offsets of that run.
TEST_F(TextUnitsTest, AScannerAskedAgainAnswersAsANewOne)
{
    // The text mixes hyphens, dots, an address, an apostrophe, a byte above 0x7F, a doubled
    // hyphen, brackets and numbers, so runs of many kinds are walked.
    const int32_t p = AddText("a-b.c www.x.com/p-q.r d'e\xFC"
                              "f--g (h.i) 1.2. end");
    // A copy of the separator table with '-' and '.' cleared lets those marks join words, so the
    // same scanner is also asked with a different table.
    TByteTable joined = CharClassTable(TCharClass::WordSeparators);
    joined['-'] = 0;
    joined['.'] = 0;
    const TByteTable* tables[] = { &CharClassTable(TCharClass::WordSeparators), &joined };
    // One scanner is reused for every offset, table and kind of question; each answer is compared
    // with that of a fresh TParScan, on Start and End only.
    const TParScan shared(doc, p);
    const auto same = [](const TScanSpan& a, const TScanSpan& b) {
        return a.Start == b.Start && a.End == b.End;
    };
    // Offsets run up to and including Last().
    for (int32_t o = 0; o <= shared.Last(); ++o) {
        SCOPED_TRACE(o);
        for (const TByteTable* table : tables)
            EXPECT_TRUE(
                same(WordSpanIn(shared, o, *table), WordSpanIn(TParScan(doc, p), o, *table)));
        EXPECT_TRUE(same(UrlSpanIn(shared, o), UrlSpanIn(TParScan(doc, p), o)));
        EXPECT_TRUE(same(WordOrUrlSpanIn(shared, o), WordOrUrlSpanIn(TParScan(doc, p), o)));
    }
}

TEST_F(TextUnitsTest, WordAtTakesTheApostropheAndDropsLeadingMarks)
{
    struct Case
    {
        std::string_view Text;
        int32_t At;
        std::string_view Word;
    };
    // At 5, right after "don't", the word before is still found; at 2 in "a, b" the blank between
    // marks yields an empty span.
    const Case cases[] = {
        { "don't stop", 1, "don't" },
        { "don't stop", 4, "don't" },
        { "don't stop", 5, "don't" }, // right after the word
        { "don't stop", 8, "stop" },
        { "a, b", 2, "" },
        { "say \xABhello\xBB", 6, "hello" },
        { "\xA1Hola!", 2, "Hola" }, // the inverted mark is dropped even where it is no separator
        { "\xA1Hola!", 0, "" },
        { "caf\xE9 au", 1, "caf\xE9" }, // a letter of the code page belongs to the word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " at " + std::to_string(c.At));
        TParagraphBuilder(*doc.Par(0)).Text(c.Text).End();
        EXPECT_EQ(Text(doc.WordAt(Pos(0, c.At))), c.Word);
    }
}

TEST_F(TextUnitsTest, SpanishUsersSplitAtInvertedMarks)
{
    TParagraphBuilder(*doc.Par(0)).Text("dijo\xA1Hola!").End();
    // With English tables the inverted mark joins the two words into one.
    EXPECT_EQ(Text(doc.WordAt(Pos(0, 1))), "dijo\xA1Hola");

    // Rebuilding the tables for Spanish makes the mark a separator: the word at 1 shrinks to
    // "dijo", WordRight from 0 stops at the mark (4) and WordLeft from the end mark (10) stops at
    // the '!' (9).
    BuildCharClassTables(SpanishModern);
    EXPECT_EQ(Text(doc.WordAt(Pos(0, 1))), "dijo");
    EXPECT_EQ(Text(doc.WordAt(Pos(0, 6))), "Hola");
    EXPECT_EQ(doc.WordRight(Pos(0, 0)).Offset, 4);
    EXPECT_EQ(doc.WordLeft(Pos(0, 10)).Offset, 9);
}

TEST_F(TextUnitsTest, UnicodeLettersAndFormatTagsStayInsideWords)
{
    // "na" U+00EF "ve" in bold from its "v", then " x": the Unicode letter and the tag are
    // parts of the word.
    TParagraphBuilder(*doc.Par(0))
        .Text("na")
        .Tag(tkUnicodeChar, 0x0151)
        .Attr(TCharAttr::Bold, 1)
        .Text("ve x")
        .End();
    // The Unicode tag takes offset 2 and WordRight from 0 reaches "x" at 6, so the bold change
    // adds no offset and the word runs over both.
    EXPECT_EQ(doc.WideCharAt(0, 2), u'\u0151');
    EXPECT_EQ(doc.GetSpanTextW(doc.WordAt(Pos(0, 4)), 0), u"na\u0151ve");
    EXPECT_EQ(doc.WordLeft(Pos(0, 5)).Offset, 0);
    EXPECT_EQ(doc.WordRight(Pos(0, 0)).Offset, 6);
}

TEST_F(TextUnitsTest, UnicodeSymbolsMoveAsOneGroup)
{
    // "a " U+2192 U+2192 " b"
    TParagraphBuilder(*doc.Par(0))
        .Text("a ")
        .Tag(tkUnicodeChar, 0x2192)
        .Tag(tkUnicodeChar, 0x2192)
        .Text(" b")
        .End();
    // The two arrows sit at 2 and 3 and the blank at 4, so WordRight from 2 passes the whole group
    // and the blank to "b" at 5.
    EXPECT_EQ(doc.WordRight(Pos(0, 2)).Offset, 5);
    EXPECT_EQ(doc.WordLeft(Pos(0, 5)).Offset, 2);
}

TEST_F(TextUnitsTest, WideCharactersFollowTheCodePageOfTheFont)
{
    TParagraphBuilder(*doc.Par(0)).Text("\x80\xE9").Special(ccTab).Tag(tkUnicodeChar, 0x263A).End();
    EXPECT_EQ(doc.WideCharAt(0, 0), u'\u20AC');
    EXPECT_EQ(doc.WideCharAt(0, 1), u'\u00E9');
    EXPECT_EQ(doc.WideCharAt(0, 2), u'\t');
    EXPECT_EQ(doc.WideCharAt(0, 3), u'\u263A');
    // An offset past the paragraph or a paragraph that does not exist gives 0.
    EXPECT_EQ(doc.WideCharAt(0, 99), 0);
    EXPECT_EQ(doc.WideCharAt(7, 0), 0);
}

TEST_F(TextUnitsTest, PositionsOutsideTheTextStayInBounds)
{
    // A paragraph without even its end mark, and paragraphs that do not exist.
    ASSERT_EQ(doc.Par(0)->Length(), 0);
    for (const TTextPosition& position : { Pos(0, 0), Pos(0, 5), Pos(3, 0), Pos(-1, 0) }) {
        SCOPED_TRACE(At(position));
        EXPECT_EQ(doc.WordLeft(position).Offset, position.Offset);
        EXPECT_EQ(doc.WordAt(position).Length, 0);
        EXPECT_EQ(doc.WordOrLinkAt(position).Length, 0);
        const TTextRange sentence = doc.SentenceAt(position);
        EXPECT_LE(ComparePositions(sentence.Start, sentence.End), 0);
        EXPECT_TRUE(doc.GetSpanTextW({ position, 3 }, 0).empty());
    }
    EXPECT_TRUE(doc.GetParagraphTextW(0).empty());

    TParagraphBuilder(*doc.Par(0)).Text("ab").End();
    // From offset 9, past "ab", WordLeft goes to the end mark at 2.
    EXPECT_EQ(doc.WordLeft(Pos(0, 9)).Offset, 2); // from beyond the end: to the end mark
    EXPECT_EQ(Text(doc.WordAt(Pos(0, 9))), "ab");
    EXPECT_EQ(Text(doc.SentenceAt(Pos(0, 9))), "ab");
}

// --- Links ----------------------------------------------------------------------------

TEST_F(TextUnitsTest, AddressesLeaveTheirPunctuationOut)
{
    struct Case
    {
        std::string_view Text;
        int32_t At;
        std::string_view Url;
    };
    // At 19, the comma, the address before it is still found; at 17 in "is" there is none, and
    // "Hello.World" is not taken as an address.
    const Case cases[] = {
        { "See www.example.com, then", 8, "www.example.com" },
        { "See www.example.com, then", 19, "www.example.com" }, // at the comma: the end
        { "(see http://example.org/a)", 12, "http://example.org/a" },
        { "Go to example.com.", 9, "example.com" },
        { "mail \"someone@example.de\" now", 9, "someone@example.de" },
        { "www.example.com is", 17, "" },
        { "Hello.World again", 3, "" },
        { "no address", 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " at " + std::to_string(c.At));
        TParagraphBuilder(*doc.Par(0)).Text(c.Text).End();
        const TTextSpan url = doc.UrlAt(Pos(0, c.At));
        // A zero length means no address, compared as empty text.
        EXPECT_EQ(url.Length > 0 ? Text(url) : "", c.Url);
    }
}

TEST_F(TextUnitsTest, AddressesAreWordsOnlyWithTheSetting)
{
    TParagraphBuilder(*doc.Par(0)).Text("See www.example.com, then").End();
    // As one word the address spans 4 to 19, so WordLeft from the comma goes to 4 and WordRight
    // from 4 goes to 19.
    EXPECT_EQ(Text(doc.WordAt(Pos(0, 10))), "www.example.com");
    EXPECT_EQ(doc.WordLeft(Pos(0, 19)).Offset, 4);
    EXPECT_EQ(doc.WordRight(Pos(0, 4)).Offset, 19);

    UrlsAreWords(false);
    // Without the setting the dots split it: the word at 10 is "example", WordRight from 4 stops
    // at the dot at 7 and WordLeft from 19 at "com", 16.
    EXPECT_EQ(Text(doc.WordAt(Pos(0, 10))), "example");
    EXPECT_EQ(doc.WordLeft(Pos(0, 19)).Offset, 16);
    EXPECT_EQ(doc.WordRight(Pos(0, 4)).Offset, 7);
}

TEST_F(TextUnitsTest, FilePathsNeedAPrefixOrAKnownExtension)
{
    struct Case
    {
        std::string_view Text;
        int32_t At;
        std::string_view Path;
    };
    // A drive or server prefix makes any extension acceptable (data.xyz), without one only a known
    // extension counts, in any case (notes.TXT); a position inside the drive, 5, still finds the
    // path.
    const Case cases[] = {
        { "Open C:\\Docs\\report.txt now", 16, "C:\\Docs\\report.txt" },
        { "Open C:\\Docs\\report.txt now", 5, "C:\\Docs\\report.txt" },
        { "Open C:\\Docs\\data.xyz now", 14, "C:\\Docs\\data.xyz" },
        { "See notes.TXT, here", 6, "notes.TXT" },
        { "See notes.xyz here", 6, "" },
        { "(report.pdf)", 3, "report.pdf" },
        { "on \\\\server\\share today", 6, "\\\\server\\share" },
        { "just words", 2, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " at " + std::to_string(c.At));
        TParagraphBuilder(*doc.Par(0)).Text(c.Text).End();
        const TTextSpan path = doc.FilePathAt(Pos(0, c.At));
        EXPECT_EQ(path.Length > 0 ? Text(path) : "", c.Path);
    }
}

TEST_F(TextUnitsTest, FilePathText)
{
    // Checked on UTF-16 text: the known extension must end the text ("dir.txt\\file" fails), a
    // drive needs a separator after the colon, and a digit is no drive letter.
    const std::pair<std::u16string_view, bool> cases[] = {
        { u"C:\\", true },  { u"d:/x", true },        { u"\\\\server", true },
        { u"a.doc", true }, { u"dir\\a.HTML", true }, { u"a.docx", true },
        { u"a.", false },   { u"a.xyz", false },      { u"dir.txt\\file", false },
        { u"C:", false },   { u"", false },           { u"1:\\", false },
    };
    for (const auto& [text, path] : cases)
        EXPECT_EQ(IsFilePathText(text), path) << std::string(text.begin(), text.end());
}

TEST_F(TextUnitsTest, LinksComeBeforeWords)
{
    TParagraphBuilder(*doc.Par(0)).Text("www.example.com or C:\\a.txt or plain").End();
    // LinkAt finds either an address or a file path and gives a zero length on a plain word, where
    // WordOrLinkAt falls back to the word.
    EXPECT_EQ(Text(doc.LinkAt(Pos(0, 2))), "www.example.com");
    EXPECT_EQ(Text(doc.LinkAt(Pos(0, 21))), "C:\\a.txt");
    EXPECT_EQ(doc.LinkAt(Pos(0, 32)).Length, 0);
    EXPECT_EQ(Text(doc.WordOrLinkAt(Pos(0, 21))), "C:\\a.txt");
    EXPECT_EQ(Text(doc.WordOrLinkAt(Pos(0, 32))), "plain");
}

// --- Sentences ----------------------------------------------------------------------------

TEST_F(TextUnitsTest, SentenceStarts)
{
    struct Case
    {
        std::string_view Text;
        int32_t At;
        bool Start;
    };
    // At is the offset of the first character after the gap, or of the quote that opens the next
    // sentence.
    const Case cases[] = {
        { "One. Two", 5, true },
        { "One two", 4, false },
        { "One! Two", 5, true },
        { "One? \"Two", 6, true },        // the opening quote belongs to the new sentence
        { "Go.\x07Two", 4, true },        // a line break is a gap too
        { "end... Next", 7, false },      // an ellipsis does not end a sentence
        { "wait . . . Then", 11, false }, // nor a spaced one in English
        { "The U.S. Army", 9, false },    // an initialism
        { "see e.g. this", 9, false },
        { "pi is 3.14. Next", 12, true },
        { "He said \"Go.\" Then", 14, true },
        { "She asked \"Why?\" then", 17, false }, // a quoted "?" goes on
        { "1. First", 3, true },                  // after a list number
        { "a) item", 3, true },
        { "(a) item", 4, false },
        { "* Point", 2, true }, // a hand-made bullet
        { "Words (here.) Then", 13, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " at " + std::to_string(c.At));
        TParagraphBuilder(*doc.Par(0)).Text(c.Text).End();
        EXPECT_EQ(doc.IsSentenceStart(Pos(0, c.At)), c.Start);
    }
    // Offset 0 of the last text written counts as a start.
    EXPECT_TRUE(doc.IsSentenceStart(Pos(0, 0)));
}

TEST_F(TextUnitsTest, ListedAbbreviationsDoNotEndSentences)
{
    TParagraphBuilder(*doc.Par(0)).Text("Dr. Smith went home. Then he slept.").End();
    // With no abbreviation query "Dr." ends a sentence, so "Smith" at 4 starts one.
    EXPECT_TRUE(doc.IsSentenceStart(Pos(0, 4)));
    EXPECT_EQ(Text(doc.SentenceAt(Pos(0, 6))), "Smith went home.");

    // English (any country) lists "Dr.".
    SetAbbreviationQuery([](int32_t language, std::u16string_view word) {
        return (language & 0x3FF) == (EnglishUnitedStates & 0x3FF) && word == u"Dr.";
    });
    EXPECT_FALSE(doc.IsSentenceStart(Pos(0, 4)));
    EXPECT_TRUE(doc.IsSentenceStart(Pos(0, 21)));
    EXPECT_EQ(Text(doc.SentenceAt(Pos(0, 6))), "Dr. Smith went home.");
    EXPECT_EQ(Text(doc.SentenceAt(Pos(0, 26))), "Then he slept.");

    // The list is the language's: the same text in German ends a sentence after "Dr.".
    TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Language, 1031).Text("Dr. Schmidt").End();
    EXPECT_TRUE(doc.IsSentenceStart(Pos(0, 4)));
}

TEST_F(TextUnitsTest, SentenceRanges)
{
    struct Case
    {
        std::string_view Text;
        int32_t At;
        std::string_view Sentence;
    };
    // A position on the blank after a sentence (8) belongs to the sentence before it; trailing
    // blanks stay out of the range.
    const Case cases[] = {
        { "One two. Three four.", 1, "One two." },
        { "One two. Three four.", 8, "One two." }, // on the gap
        { "One two. Three four.", 12, "Three four." },
        { "One. \"Two three.\" Four", 7, "\"Two three.\"" },
        { "Go. \"Then", 4, "\"Then" },         // on the opening quote
        { "Last one   ", 2, "Last one" },      // trailing blanks stay out
        { "1. First point. Second", 0, "1." }, // a list number stands alone
        { "1. First point. Second", 5, "First point." },
        { "Why? Because.", 6, "Because." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " at " + std::to_string(c.At));
        TParagraphBuilder(*doc.Par(0)).Text(c.Text).End();
        const TTextRange sentence = doc.SentenceAt(Pos(0, c.At));
        EXPECT_EQ(sentence.Start.Paragraph, 0);
        EXPECT_EQ(sentence.End.Paragraph, 0);
        EXPECT_EQ(Text(sentence), c.Sentence);
    }
}

TEST_F(TextUnitsTest, SpanishSentencesKeepTheirInvertedMarks)
{
    TParagraphBuilder(*doc.Par(0))
        .Attr(TCharAttr::Language, SpanishModern)
        .Text("\xA1Hola! \xBFQu\xE9 tal?")
        .End();
    // The starts are reported after the inverted marks (1 and 8), yet SentenceAt includes each
    // mark in its sentence.
    EXPECT_TRUE(doc.IsSentenceStart(Pos(0, 1)));
    EXPECT_TRUE(doc.IsSentenceStart(Pos(0, 8)));
    EXPECT_EQ(Text(doc.SentenceAt(Pos(0, 2))), "\xA1Hola!");
    EXPECT_EQ(Text(doc.SentenceAt(Pos(0, 9))), "\xBFQu\xE9 tal?");
}

TEST_F(TextUnitsTest, SentencesOverUnicodeAndFormatTags)
{
    // "Za" U+0142 "\xF3" "g. " bold "Next" U+2019 "s turn."
    TParagraphBuilder(*doc.Par(0))
        .Text("Za")
        .Tag(tkUnicodeChar, 0x0142)
        .Text("\xF3g. ")
        .Attr(TCharAttr::Bold, 1)
        .Text("Next")
        .Tag(tkUnicodeChar, 0x2019)
        .Text("s turn.")
        .End();
    // As with words, the Unicode tag takes one offset and the bold change none, so "Next" starts
    // at 7.
    EXPECT_TRUE(doc.IsSentenceStart(Pos(0, 7)));
    EXPECT_EQ(doc.GetRangeHeadTextW(doc.SentenceAt(Pos(0, 1)), 0), u"Za\u0142\u00F3g.");
    EXPECT_EQ(doc.GetRangeHeadTextW(doc.SentenceAt(Pos(0, 9)), 0), u"Next\u2019s turn.");
}

TEST_F(TextUnitsTest, ListNumberWords)
{
    struct Case
    {
        std::string_view Text;
        int32_t Start;
        int32_t Length;
        bool Number;
    };
    // Start and Length pick the candidate word; only a paragraph's first word, followed by ")" or
    // ".", counts, and roman numerals need one case throughout ("Xii" fails, "mix" passes, "iiii"
    // fails).
    const Case cases[] = {
        { "12) x", 0, 2, true },    { "b. x", 0, 1, true },    { "iv. x", 0, 2, true },
        { "XII) x", 0, 3, true },   { "mix. x", 0, 3, true },  { "civil. x", 0, 5, false },
        { "iiii. x", 0, 4, false }, { "Xii. x", 0, 3, false }, { "ab. x", 0, 2, false },
        { "12: x", 0, 2, false },   { "12", 0, 2, false },     { "(a) x", 1, 1, false },
        { "x 3. y", 2, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TParagraphBuilder(*doc.Par(0)).Text(c.Text).End();
        const TTextSpan span { Pos(0, c.Start), c.Length };
        // The call takes the span and its text together; the text here comes from the span with
        // flags 0.
        EXPECT_EQ(doc.IsListNumberWord(span, doc.GetSpanTextW(span, 0)), c.Number);
    }
    // After a line break a number starts a list item again.
    TParagraphBuilder(*doc.Par(0)).Text("x").Special(ccLineBreak).Text("2. y").End();
    // The line break at 1 puts "2" at offset 2, and a number after it counts as a first word
    // again.
    EXPECT_TRUE(doc.IsListNumberWord({ Pos(0, 2), 1 }, u"2"));
}

// --- Plain text -------------------------------------------------------------------------

TEST_F(TextUnitsTest, SpanTextByFlags)
{
    // a <tab> b <line break> c <no-break space> d <em dash> U+263A <picture> <mark>
    TParagraphBuilder(*doc.Par(0))
        .Text("a")
        .Tab()
        .Text("b")
        .Special(ccLineBreak)
        .Text("c")
        .Special(ccNoBreakSpace)
        .Attr(TCharAttr::Bold, 1)
        .Text("d")
        .Special(ccEmDash)
        .Tag(tkUnicodeChar, 0x263A)
        .Tag(tkPicture, 0)
        .End();
    // The span covers the whole paragraph, its end mark included.
    const TTextSpan all { Pos(0, 0), doc.Par(0)->Length() };
    // With flags 0 the tab stays, the line break and mark become CRLF, the no-break space and the
    // picture plain blanks; stBlanks makes each of them one blank; stFindEscapes writes caret
    // codes; stDisplayNames writes names and drops the mark, and wins over the escapes for the
    // named characters when combined.
    const std::pair<int32_t, std::u16string_view> cases[] = {
        { 0, u"a\tb\r\nc d\u2014\u263A \r\n" },
        { TDoc::stBlanks, u"a b c d\u2014\u263A  " },
        { TDoc::stFindEscapes, u"a^tb^lc d^+\u263A^g^p" },
        { TDoc::stKeepNoBreakSpace, u"a\tb\r\nc\u00A0d\u2014\u263A \r\n" },
        { TDoc::stDisplayNames, u"a<tab character>b<line break>c d\u2014\u263A<picture>" },
        { TDoc::stDisplayNames | TDoc::stFindEscapes | TDoc::stBlanks,
          u"a<tab character>b<line break>c d^+\u263A<picture>" },
    };
    for (const auto& [flags, text] : cases)
        EXPECT_EQ(doc.GetSpanTextW(all, flags), text) << flags;

    // The narrow text turns the tab and line break into blanks and leaves out the Unicode
    // character, the picture and the mark.
    EXPECT_EQ(doc.GetSpanText(all), "a b c d\x97");
    // Three offsets from 2 take "b", the line break (two units) and "c".
    EXPECT_EQ(doc.GetSpanTextW({ Pos(0, 2), 3 }, 0), u"b\r\nc");
}

TEST_F(TextUnitsTest, AnEmptyParagraphNamesItsMark)
{
    TParagraphBuilder(*doc.Par(0)).End();
    // A one-character span over just the mark of an empty paragraph.
    const TTextSpan mark { Pos(0, 0), 1 };
    EXPECT_EQ(doc.GetSpanTextW(mark, TDoc::stDisplayNames), u"<paragraph end mark>");
    EXPECT_EQ(doc.GetSpanTextW(mark, 0), u"\r\n");
    EXPECT_EQ(doc.GetSpanText(mark), "");
}

TEST_F(TextUnitsTest, SpecialCharactersInAnsiText)
{
    TParagraphBuilder(*doc.Par(0))
        .Text("a")
        .Special(ccNoBreakHyphen)
        .Special(ccEnDash)
        .Special(ccOptionalHyphen)
        .Special(ccEnSpace)
        .Special(ccNoteNumber)
        .Special(ccPageBreak)
        .End();
    // Both forms drop the optional hyphen and the note number; the narrow text also has no form
    // feed or mark, only blanks for the en space and page break.
    EXPECT_EQ(doc.GetSpanText({ Pos(0, 0), doc.Par(0)->Length() }), "a-\x96  ");
    EXPECT_EQ(doc.GetSpanTextW({ Pos(0, 0), doc.Par(0)->Length() }, 0), u"a-\u2013\u2002\f\r\n");
}

// Before(0) | a(1) | b1(2) b2(3) | row end(4) | After(5)
TEST_F(TextUnitsTest, TableRowsAsTabSeparatedText)
{
    TParagraphBuilder(*doc.Par(0)).Text("Before").End();
    TTableBuilder table(doc);
    table.Row({ { "a" }, { "b1", "b2" } });
    table.Text("After");
    TTextRange row;
    // From 1:0 to 4:1, that is through the one character of the row end paragraph.
    MakeRange(1, 0, 4, 1, row);

    // By default every cell paragraph and the row end add a CRLF.
    EXPECT_EQ(doc.GetRangeFullTextW(row, 0), u"a\r\nb1\r\nb2\r\n\r\n");
    doc.SetFlag(dfCellEndAsTab, true);
    // With the flag a cell end becomes a tab between cells, while the mark inside cell b stays
    // CRLF and the last cell's end and the row end add nothing.
    EXPECT_EQ(doc.GetRangeFullTextW(row, 0), u"a\tb1\r\nb2");
    EXPECT_EQ(doc.GetRangeFullTextW(row, TDoc::stBlanks), u"a b1 b2  ");

    TTextRange across;
    MakeRange(0, 2, 1, 1, across);
    EXPECT_EQ(doc.GetRangeFullTextW(across, 0), u"fore\r\na");
    // Head text stops after the first paragraph's end, so "a" is left out; the narrow form drops
    // the mark too.
    EXPECT_EQ(doc.GetRangeHeadTextW(across, 0), u"fore\r\n");
    EXPECT_EQ(doc.GetRangeHeadText(across), "fore");
}

TEST_F(TextUnitsTest, ParagraphDisplayText)
{
    TParagraphBuilder(*doc.Par(0))
        .Text("  Hello")
        .Tab()
        .Text("hy")
        .Special(ccOptionalHyphen)
        .Text("phen")
        .Special(ccEmDash)
        .Tag(tkUnicodeChar, 0x263A)
        .Text("  ")
        .End();
    // Leading and trailing blanks are trimmed, the tab becomes a blank, the optional hyphen
    // disappears and the em dash becomes a hyphen.
    EXPECT_EQ(doc.GetParagraphTextW(0), u"Hello hyphen-\u263A");

    // Capitals over the whole paragraph show as upper case, over a part not.
    TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::AllCaps, 1).Text("caps \xE9t\xE9").End();
    // The letters outside ASCII are raised to upper case as well.
    EXPECT_EQ(doc.GetParagraphTextW(0), u"CAPS \u00C9T\u00C9");
    TParagraphBuilder(*doc.Par(0)).Text("some ").Attr(TCharAttr::SmallCaps, 1).Text("caps").End();
    EXPECT_EQ(doc.GetParagraphTextW(0), u"some caps");
    // The list label goes in front as it is.
    auto list = std::make_unique<TAutoList>();
    list->Levels[0].Follow = lfTab;
    TPar& par = *doc.Par(0);
    par.Format[TParAttr::List] = doc.ListTable.Add(std::move(list));
    par.Format[TParAttr::ListLevel] = 0;
    par.ListLabel.reset(NewParagraph(&doc));
    par.ListLabel->Flags = TPar::pfListLabel;
    TParagraphBuilder(*par.ListLabel).Text("b.").Tab().End(0);
    TParagraphBuilder(par).Attr(TCharAttr::AllCaps, 1).Text("item").End();
    // The label's tab shows as a blank in front of the text, which is raised to upper case because
    // capitals cover the whole paragraph.
    EXPECT_EQ(doc.GetParagraphTextW(0), u"b. ITEM");
}
