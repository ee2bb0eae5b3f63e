/*
 * Exercises inserting text and insert memories into a document. It covers how line ends and
 * control bytes become paragraphs and codes, and which paragraph and character formats the
 * inserted text and the text after it end up with. It also covers how UTF-16 text is split over
 * character sets, and how a document is converted to plain-text memory. The fixture gives each
 * test a one-paragraph document "ab" in default formats, plus helpers that read paragraphs back as
 * text and read one attribute from the stream. TInsertMemoryReader is also checked on its own as
 * it walks the paragraph blocks and the tail of a memory.
 */
#include "editing/InsertMemoryFormat.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "support/ParagraphBuilder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// TCharFormat is indexed by int, so the attribute enum values are turned into indexes once here.
constexpr int Bold = static_cast<int>(TCharAttr::Bold);
constexpr int FontAttr = static_cast<int>(TCharAttr::Font);

class InsertMemoryTest : public testing::Test
{
protected:
    // Every test starts from "ab" in default paragraph and character formats, with both typing
    // formats plain, so no attribute comes from anywhere but the test itself.
    InsertMemoryTest()
    {
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("ab").End();
        doc.TypingFormat = DefaultCharFormat();
        doc.TypingAfter = DefaultCharFormat();
    }

    // MakePosition fills an out parameter; wrapping it lets a position be written inline as an
    // argument.
    static TTextPosition At(int32_t paragraph, int32_t offset)
    {
        TTextPosition position;
        MakePosition(paragraph, offset, position);
        return position;
    }

    // The paragraphs' characters, "|" between paragraphs, without the marks.
    std::string Text()
    {
        std::string text;
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            if (p > 0)
                text += "|";
            const TPar& par = *doc.Par(p);
            // Length() counts the closing mark, so one code is dropped; std::max keeps an empty
            // paragraph from giving a negative size. Codes are read as raw bytes, so a special
            // character shows up as its code byte.
            text.append(reinterpret_cast<const char*>(par.Codes.Data()),
                        static_cast<size_t>(std::max(0, par.Length() - 1)));
        }
        return text;
    }

    // With the default flags of 0 the memory goes in as plain text.
    void InsertText(const std::string& text, const TTextPosition& at, uint16_t flags = 0)
    {
        TMemory memory;
        memory.AppendString(text);
        doc.InsertTextMemory(memory, at, flags);
    }

    // Pushing dfPlainStreamFormat reads the format stored in the stream itself; the flag is
    // restored when plainFormat goes out of scope. Callers pass the offset just after the
    // character they mean, e.g. 2 for the character at index 1.
    int32_t PlainAttr(int32_t paragraph, int32_t offset, int attr)
    {
        TPushedFlags plainFormat(doc, { dfPlainStreamFormat });
        TCharFormat format;
        doc.GetCharFormatInPar(paragraph, offset, format);
        return format[attr];
    }

    TDoc doc;
};

} // namespace

// A pair of different line-end characters makes one break, and a repeated one makes two with an
// empty paragraph between. The tab stays, the vertical tab is stored as code 0x07, and byte 0x01
// is dropped. Each case inserts at offset 1 of "ab", so "x\r\ny" gives "ax|yb".
TEST_F(InsertMemoryTest, LineEndPairsCountAsOneBreak)
{
    const struct
    {
        const char* text;
        const char* result;
    } cases[] = {
        { "x\r\ny", "ax|yb" },  { "x\n\ry", "ax|yb" },          { "x\r\ry", "ax||yb" },
        { "x\n\ny", "ax||yb" }, { "x\ty\x0Bz", "ax\ty\x07zb" }, { "x\x01y", "axyb" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case needs its own document because an insert splits the paragraph; these lines
        // repeat the fixture constructor.
        TDoc fresh;
        fresh.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*fresh.Par(0)).Text("ab").End();
        fresh.TypingFormat = DefaultCharFormat();
        fresh.TypingAfter = DefaultCharFormat();
        TMemory memory;
        memory.AppendString(c.text);
        fresh.InsertTextMemory(memory, At(0, 1), 0);
        std::string text;
        for (int32_t p = 0; p < fresh.ParCount(); ++p) {
            if (p > 0)
                text += "|";
            const TPar& par = *fresh.Par(p);
            text.append(reinterpret_cast<const char*>(par.Codes.Data()),
                        static_cast<size_t>(std::max(0, par.Length() - 1)));
        }
        EXPECT_EQ(text, c.result);
        // The main story's paragraph count has to keep step with the paragraphs the insert added.
        EXPECT_EQ(fresh.StoryCounts[siMainText], fresh.ParCount());
    }
}

TEST_F(InsertMemoryTest, ParagraphFormatsOfInsertedBlocks)
{
    doc.Par(0)->Format[TParAttr::LeftIndent] = 720;
    TMemory none;
    none.AppendString("x");
    // Text without a paragraph end merges into the paragraph, which keeps its 720 left indent.
    doc.InsertMemory(none, At(0, 1), 0, siMainText, imNoRestoringTags);
    EXPECT_EQ(doc.ParCount(), 1);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::LeftIndent], 720);

    // Two paragraph ends without format records: both new paragraphs keep the format
    // of the paragraph they were inserted into.
    TMemory two;
    // Each block ends with a paragraph-mark object and the imParagraphEnd byte, with no format
    // record between them.
    for (const char* text : { "p", "q" }) {
        two.AppendString(text);
        AppendObjectItem(two, tkSpecialChar, ccParagraphMark);
        two.AppendByte(imParagraphEnd);
    }
    doc.InsertMemory(two, At(0, 1), 2, siMainText, imNoRestoringTags);
    ASSERT_EQ(doc.ParCount(), 3);
    // Inserted at offset 1 of "axb": "p" joins "a", "q" forms a paragraph of its own, and "xb"
    // follows in a third.
    EXPECT_EQ(Text(), "ap|q|xb");
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(doc.Par(p)->Format[TParAttr::LeftIndent], 720) << p;
    // The caret lands after the last inserted paragraph end, at the start of what was the rest of
    // the first paragraph.
    EXPECT_EQ(ComparePositions(doc.Caret, At(2, 0)), 0);
}

TEST_F(InsertMemoryTest, TypedTextTakesTheTypingFormatAndTheTextAfterKeepsItsOwn)
{
    // Rebuilds the paragraph as plain "a" followed by bold "b".
    TParagraphBuilder(*doc.Par(0)).Text("a").Attr(TCharAttr::Bold, 1).Text("b").End();
    // TypingAfter is made bold to show that it does not reach the inserted text.
    doc.TypingAfter[Bold] = 1;
    InsertText("xy", At(0, 1));
    EXPECT_EQ(Text(), "axyb");
    // Offsets 2 and 3 read "x" and "y", and offset 4 reads "b".
    EXPECT_EQ(PlainAttr(0, 2, Bold), 0);
    EXPECT_EQ(PlainAttr(0, 3, Bold), 0);
    EXPECT_EQ(PlainAttr(0, 4, Bold), 1) << StreamText(*doc.Par(0));
    // The caret stands right after "xy".
    EXPECT_EQ(ComparePositions(doc.Caret, At(0, 3)), 0);
}

TEST_F(InsertMemoryTest, GreekRunsSwitchTheCharsetAndUnheldCharactersBecomeUnicodeTags)
{
    TFontManager& fonts = GetFontManager();
    doc.TypingFormat[FontAttr] = fonts.FindFont("DejaVu Sans", 0, false);
    doc.TypingAfter = doc.TypingFormat;
    const std::u16string text = u"a\u03B2\u0915";
    TMemory memory;
    memory.AppendWideString(text);
    // imUtf16 makes the insert read the memory as UTF-16 code units.
    doc.InsertTextMemory(memory, At(0, 1), imUtf16);

    const TPar& par = *doc.Par(0);
    // The six codes are "a", the inserted "a", the Greek letter, one tag for the character the
    // font lacks, "b" and the mark; the tag takes a single code.
    ASSERT_EQ(par.Length(), 6);
    EXPECT_EQ(par.CodeAt(1), 'a');
    EXPECT_EQ(par.CodeAt(3), ccUnicodeChar);
    TCharFormat greek;
    {
        TPushedFlags plain(doc, { dfPlainStreamFormat });
        doc.GetCharFormatInPar(0, 3, greek);
    }
    // Offset 3 reads the Greek letter at index 2; its registered font records the character set it
    // was switched to.
    const TRegFont* font = fonts.RegFont(greek[FontAttr]);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Charset, 161) << "the Greek letter is written in the Greek character set";
    // The stream text writes the character's code in decimal inside its tag.
    EXPECT_NE(StreamText(par).find("<24:" + std::to_string(0x0915) + ">"), std::string::npos);
    EXPECT_EQ(PlainAttr(0, 5, FontAttr), doc.TypingAfter[FontAttr])
        << "the text after keeps its font";
}

TEST_F(InsertMemoryTest, SmartSpacingPutsOneSpaceOnEachSide)
{
    TMemory word;
    word.AppendString("word");
    doc.InsertTextMemory(word, At(0, 1), imSmartSpacing);
    // One space goes on each side of "word" because "a" and "b" touch the insertion point. Caret
    // offset 7 lies after the trailing space, just before "b".
    EXPECT_EQ(Text(), "a word b");
    EXPECT_EQ(ComparePositions(doc.Caret, At(0, 7)), 0);
}

TEST_F(InsertMemoryTest, PlainTextDocumentsConvertToTextMemory)
{
    auto source = std::make_unique<TDoc>();
    source->FormatCode = 6;
    source->Par(0)->Format = DefaultParFormat();
    TParagraphBuilder(*source->Par(0))
        .Text("a")
        .Tab()
        .Text("b")
        .Special(ccNoBreakSpace)
        .Text("c")
        .End();
    TPar* second = NewParagraph(source.get());
    second->Format = DefaultParFormat();
    TParagraphBuilder(*second).Text("d").Special(ccEmSpace).Text("e").End();
    // A paragraph made by NewParagraph must be added to Paragraphs and to the main story count by
    // hand.
    source->Paragraphs.push_back(second);
    ++source->StoryCounts[siMainText];

    TMemory memory;
    doc.ConvertDocToMemory(*source, 1, memory);
    const std::string bytes(reinterpret_cast<const char*>(memory.Data()),
                            static_cast<size_t>(memory.Size()));
    // The tab stays, the no-break space becomes byte 0xA0, the em space becomes a plain space, and
    // the paragraph break becomes CR LF. No line end follows the last paragraph.
    EXPECT_EQ(bytes, "a\tb\xA0"
                     "c\r\nd e");
}

TEST_F(InsertMemoryTest, ReaderWalksBlocksAndTail)
{
    TMemory memory;
    // previous starts unset, so the first paragraph writes its format; the same variable carries
    // that format to the second call, which then has nothing new to record.
    TParFormat previous = UnsetParFormat();
    AppendParagraphToMemory(memory, *doc.Par(0), previous);
    AppendParagraphToMemory(memory, *doc.Par(0), previous);
    AppendObjectItem(memory, tkSpecialChar, 29); // a tag whose bytes hold 29 is no end
    memory.AppendString("t");
    // Only the two paragraph-end markers count.
    EXPECT_EQ(CountParagraphEnds(memory), 2);

    TInsertMemoryReader reader(memory);
    TInsertBlock block;
    ASSERT_TRUE(reader.Next(block));
    EXPECT_TRUE(block.HasFormat) << "the first block always carries its format";
    ASSERT_TRUE(reader.Next(block));
    EXPECT_FALSE(block.HasFormat) << "an unchanged format is not repeated";
    ASSERT_TRUE(reader.Next(block));
    EXPECT_FALSE(block.Ended);
    // The tail holds the tag and "t" and has no end, so its size is one tag plus one byte.
    EXPECT_EQ(block.Size, ParTagSize + 1);
    // Once the tail has been read, the reader reports no further block.
    EXPECT_FALSE(reader.Next(block));
}

// Text put in where the caret is not (a drop, a pasted piece of a column block, a link's
// text) continues the text at its place, whatever formats were last prepared for typing
// at the caret; and wherever text goes in, typed or not, the text after it keeps its own
// look.
TEST(InsertAwayFromTheCaret, TakesTheFormatsOfWhereItGoes)
{
    constexpr int Italic = static_cast<int>(TCharAttr::Italic);
    enum class TPrepared
    {
        AtTheCaret,
        ForcedAtTheTarget,
        TypedAtTheTarget, // the caret is there: typing
    };
    const struct
    {
        const char* Name;
        TPrepared Prepared;
        bool Memory; // an insert memory with restoring tags instead of text
        // Offset 1 falls inside plain "ab", 2 where bold "CD" starts, and 3 inside "CD".
        int32_t Offset;
        int32_t Bold; // of the inserted character
    } cases[] = {
        { "text inside a plain run", TPrepared::AtTheCaret, false, 1, 0 },
        { "text inside a bold run", TPrepared::AtTheCaret, false, 3, 1 },
        { "text where bold starts", TPrepared::AtTheCaret, false, 2, 0 },
        { "text where bold starts, prepared there", TPrepared::ForcedAtTheTarget, false, 2, 0 },
        { "a memory where bold starts", TPrepared::AtTheCaret, true, 2, 1 },
        { "a memory where bold starts, prepared there", TPrepared::ForcedAtTheTarget, true, 2, 1 },
        { "typed where bold starts", TPrepared::TypedAtTheTarget, false, 2, 0 },
        { "typed inside a bold run", TPrepared::TypedAtTheTarget, false, 3, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // "ab" plain, "CD" bold; the caret in an italic paragraph below.
        TDoc doc;
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("ab").Attr(TCharAttr::Bold, 1).Text("CD").End();
        TPar* second = NewParagraph(&doc);
        second->Format = DefaultParFormat();
        TParagraphBuilder(*second).Attr(TCharAttr::Italic, 1).Text("ef").End();
        doc.Paragraphs.push_back(second);
        ++doc.StoryCounts[siMainText];
        // The caret sits in the italic paragraph, so the prepared typing format is italic unless
        // it is moved; the assert confirms that start.
        MakePosition(1, 1, doc.Caret);
        doc.UpdateCurrentFormat();
        ASSERT_EQ(doc.CurrentCharFormat[Italic], 1);
        TTextPosition target;
        MakePosition(0, c.Offset, target);
        if (c.Prepared == TPrepared::TypedAtTheTarget) {
            doc.Caret = target;
            doc.UpdateCurrentFormat();
        }
        // Forced preparation builds the typing format for the target; the other cases prepare it
        // at the caret.
        if (c.Prepared == TPrepared::ForcedAtTheTarget)
            doc.PrepareTypingFormat(target, TDoc::TForceTyping::Yes);
        else
            doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::No);

        TMemory memory;
        memory.AppendString("x");
        // At offset 2, plain text continues the plain "b" before it, while a memory with restoring
        // tags comes out bold like the "C" after it.
        if (c.Memory)
            doc.InsertMemory(memory, target, 0, siMainText, 0);
        else
            doc.InsertTextMemory(memory, target, 0);

        TCharFormat inserted;
        TCharFormat after;
        {
            TPushedFlags plainFormat(doc, { dfPlainStreamFormat });
            // Offset+1 reads the inserted "x", and offset+2 reads the character that followed the
            // target.
            doc.GetCharFormatInPar(0, c.Offset + 1, inserted);
            doc.GetCharFormatInPar(0, c.Offset + 2, after);
        }
        ASSERT_EQ(PlainText(*doc.Par(0)).substr(static_cast<size_t>(c.Offset), 1), "x");
        EXPECT_EQ(inserted[Bold], c.Bold);
        EXPECT_EQ(inserted[Italic], 0) << "the caret's format stays at the caret";
        // That following character is plain "b" for offset 1 and bold "C" or "D" otherwise.
        EXPECT_EQ(after[Bold], c.Offset >= 2 ? 1 : 0) << "the text after keeps its look";
        EXPECT_EQ(after[Italic], 0);
    }
}
