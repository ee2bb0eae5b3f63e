// The DOC writer's formatted disk pages and piece table, byte by byte.

#include "io/WordWriterText.h"

#include "DocumentIoSupport.h"
#include "foundation/Memory.h"
#include "io/SaveState.h"
#include "model/Doc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TPage = TWordFkpPages::TPage;

uint32_t LongAt(std::span<const uint8_t> bytes, size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The run boundaries of a page.
std::vector<uint32_t> Boundaries(const TPage& page)
{
    std::vector<uint32_t> fcs;
    for (uint32_t i = 0; i <= page[511]; ++i)
        fcs.push_back(LongAt(page, 4 * i));
    return fcs;
}

// The offset byte of each run of a page.
std::vector<uint8_t> Offsets(const TPage& page, size_t stride)
{
    std::vector<uint8_t> offsets;
    const size_t runs = page[511];
    for (size_t i = 0; i < runs; ++i)
        offsets.push_back(page[4 * (runs + 1) + stride * i]);
    return offsets;
}

// The character list a run of a character page names; empty for offset 0.
std::vector<uint8_t> CharList(const TPage& page, uint8_t offset)
{
    if (offset == 0)
        return {};
    const size_t at = 2u * offset;
    return { page.begin() + static_cast<std::ptrdiff_t>(at) + 1,
             page.begin() + static_cast<std::ptrdiff_t>(at + 1 + page[at]) };
}

const std::vector<uint8_t> Bold { 0x35, 0x08, 0x01 };
const std::vector<uint8_t> Italic { 0x36, 0x08, 0x01 };

TEST(WordFkpPages, CharacterRunsWithEqualListsShareOneEntry)
{
    TWordFkpPages pages(TWordFkpKind::Chpx);
    AddChpxRun(pages, 1536, 1540, Bold);
    AddChpxRun(pages, 1540, 1545, Italic);
    AddChpxRun(pages, 1545, 1550, Bold);
    AddChpxRun(pages, 1550, 1551, {});
    pages.Finish(1536);
    ASSERT_EQ(pages.Pages().size(), 1u);
    const TPage& page = pages.Pages()[0];
    EXPECT_EQ(page[511], 4);
    EXPECT_EQ(Boundaries(page), (std::vector<uint32_t> { 1536, 1540, 1545, 1550, 1551 }));
    const std::vector<uint8_t> offsets = Offsets(page, 1);
    EXPECT_EQ(offsets[0], offsets[2]);
    EXPECT_NE(offsets[0], offsets[1]);
    EXPECT_EQ(offsets[3], 0); // an empty list takes no entry
    EXPECT_EQ(CharList(page, offsets[0]), Bold);
    EXPECT_EQ(CharList(page, offsets[1]), Italic);
    // The first entry sits at the top of the area, below the run count, on an even byte.
    EXPECT_EQ(2 * offsets[0], 506);
    EXPECT_EQ(page[506], Bold.size());
}

TEST(WordFkpPages, ParagraphEntriesTakeTheLongFormAndThirteenBytesAtTheFront)
{
    TWordFkpPages pages(TWordFkpKind::Papx);
    const std::vector<uint8_t> odd { 0, 0, 0x03, 0x24, 0x01 }; // istd 0, centred
    AddPapxRun(pages, 1536, 1542, odd);
    AddPapxRun(pages, 1542, 1550, odd);
    pages.Finish(1536);
    const TPage& page = pages.Pages()[0];
    const std::vector<uint8_t> offsets = Offsets(page, 13);
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_EQ(offsets[0], offsets[1]);
    const size_t at = 2u * offsets[0];
    EXPECT_EQ(page[at], 0);
    EXPECT_EQ(page[at + 1], 3); // five bytes: three words
    EXPECT_TRUE(
        std::equal(odd.begin(), odd.end(), page.begin() + static_cast<std::ptrdiff_t>(at) + 2));
    // The entry ends below the byte kept free under the run count.
    EXPECT_LE(at + 2 + 6, 510u);
    for (size_t hint = 1; hint < 13; ++hint)
        EXPECT_EQ(page[4 * 3 + hint], 0) << hint;
}

// Runs with lists of their own fill pages until the next would not fit; no page's front
// reaches into its entries, and each page starts where the one before ended.
TEST(WordFkpPages, PagesAreFinishedBeforeTheyOverflow)
{
    for (const TWordFkpKind kind : { TWordFkpKind::Chpx, TWordFkpKind::Papx }) {
        SCOPED_TRACE(kind == TWordFkpKind::Chpx ? "characters" : "paragraphs");
        const size_t stride = kind == TWordFkpKind::Chpx ? 1 : 13;
        TWordFkpPages pages(kind);
        uint32_t fc = 1536;
        for (uint32_t i = 0; i < 600; ++i) {
            std::vector<uint8_t> list { 0,
                                        0,
                                        0x0F,
                                        0x84,
                                        static_cast<uint8_t>(i),
                                        static_cast<uint8_t>(i >> 8),
                                        static_cast<uint8_t>(i % 7) };
            list.resize(3 + i % 9, 0x11);
            pages.AddRun(fc, fc + 3, list);
            fc += 3;
        }
        pages.Finish(1536);
        ASSERT_GT(pages.Pages().size(), 2u);
        uint32_t expectedStart = 1536;
        size_t runs = 0;
        for (const TPage& page : pages.Pages()) {
            const std::vector<uint32_t> fcs = Boundaries(page);
            ASSERT_GE(fcs.size(), 2u);
            EXPECT_EQ(fcs.front(), expectedStart);
            expectedStart = fcs.back();
            runs += fcs.size() - 1;
            const size_t front = 4 * fcs.size() + stride * (fcs.size() - 1);
            for (const uint8_t offset : Offsets(page, stride))
                EXPECT_GE(2u * offset, front);
        }
        EXPECT_EQ(runs, 600u);
        EXPECT_EQ(expectedStart, fc);
    }
}

TEST(WordFkpPages, ATextWithoutRunsStillHasOnePage)
{
    TWordFkpPages pages(TWordFkpKind::Chpx);
    pages.Finish(1536);
    ASSERT_EQ(pages.Pages().size(), 1u);
    EXPECT_EQ(pages.Pages()[0][511], 0);
    EXPECT_EQ(LongAt(pages.Pages()[0], 0), 1536u);
}

class WordWriterTextTest : public ::testing::Test
{
protected:
    WordWriterTextTest()
    {
        m_options.Target = TDocSavingOptions::stMemory;
        m_options.Output = &m_output;
    }

    // The text of the range written by a writer of its own; the writer is left to look at.
    std::string WrittenText(const std::string& rtf, const TTextRange* range = nullptr)
    {
        EXPECT_TRUE(OpenFromMemory(m_doc, rtf));
        m_options.Range = range != nullptr ? *range : m_doc.GetMainTextRange();
        m_writer.reset();
        m_save = std::make_unique<TSaveState>(m_doc, m_options);
        TakeSaveCensus(*m_save);
        m_writer = std::make_unique<TWordDocWriter>(*m_save);
        WriteWordText(*m_writer, TWordHiddenBookmarks {});
        const std::vector<uint8_t>& main = m_writer->Main.Bytes();
        const std::span<const uint8_t> fib = m_writer->Fib.Bytes();
        return { main.begin() + LongAt(fib, 24), main.begin() + LongAt(fib, 28) };
    }

    TDoc m_doc { TDocVisibility::Hidden };
    TMemory m_output;
    TDocSavingOptions m_options;
    std::unique_ptr<TSaveState> m_save;
    std::unique_ptr<TWordDocWriter> m_writer;
};

// A section ends with a page break, whose position the section table takes; the range's
// last paragraph ends the text with a paragraph mark instead.
TEST_F(WordWriterTextTest, SectionBreaksEndTheirSectionsInTheText)
{
    const std::string rtf = "{\\rtf1\\ansi One\\sect Two\\par}";
    EXPECT_EQ(WrittenText(rtf), "One\fTwo\r");
    ASSERT_EQ(m_writer->SectionEnds.size(), 1u);
    EXPECT_EQ(m_writer->SectionEnds[0].Cp, 4u);
    EXPECT_EQ(LongAt(m_writer->Fib.Bytes(), 76), 8u); // characters of the main text

    const TTextRange firstOnly { { 0, 0 }, { 0, 4 } };
    EXPECT_EQ(WrittenText(rtf, &firstOnly), "One\r");
    EXPECT_TRUE(m_writer->SectionEnds.empty());
}

// The list cache's one page, after the text's pages, says where the text lies.
TEST_F(WordWriterTextTest, TheListCachePageFollowsThePages)
{
    WrittenText("{\\rtf1\\ansi Hello\\par}");
    const std::span<const uint8_t> fib = m_writer->Fib.Bytes();
    EXPECT_EQ(LongAt(fib, 140), 1u);
    const std::vector<uint8_t>& table = m_writer->Table.Bytes();
    const uint32_t binTable = LongAt(fib, 842);
    ASSERT_EQ(LongAt(fib, 846), 12u);
    EXPECT_EQ(LongAt(table, binTable), 1536u);
    EXPECT_EQ(LongAt(table, binTable + 4), 1542u);
    const size_t page = LongAt(table, binTable + 8) * 512u;
    const std::vector<uint8_t>& main = m_writer->Main.Bytes();
    // The section properties follow it.
    ASSERT_GT(main.size(), page + 512);
    EXPECT_EQ(LongAt(main, page), 1536u);
    EXPECT_EQ(LongAt(main, page + 4), 1542u);
    EXPECT_EQ(main[page + 8], 254);
    EXPECT_EQ(
        std::vector<uint8_t>(main.begin() + static_cast<std::ptrdiff_t>(page + 508),
                             main.begin() + static_cast<std::ptrdiff_t>(page + 512)),
        (std::vector<uint8_t> { 2, 1, 1, 1 }));
    // The character and paragraph pages come before it, one each.
    EXPECT_EQ(LongAt(fib, 116), 1u);
    EXPECT_EQ(LongAt(fib, 128), 1u);
    EXPECT_LT(LongAt(table, LongAt(fib, 250) + 8), page / 512);
}

TEST_F(WordWriterTextTest, PagesGoToBlocksOfTheMainStreamAndTheBinTableNamesThem)
{
    TSaveState save(m_doc, m_options);
    TWordDocWriter writer(save);
    writer.Main.Append(std::vector<uint8_t>(10, 'a'));
    TWordFkpPages pages(TWordFkpKind::Chpx);
    pages.AddRun(1536, 1540, Bold);
    pages.AddRun(1540, 1546, Italic);
    pages.Finish(1536);
    writer.Table.AppendLong(0xFFFFFFFF);
    WriteFkpPages(pages, writer);
    // The page takes the block after the file information block and the text.
    EXPECT_EQ(writer.Main.Position(), 5u * 512);
    const std::vector<uint8_t>& table = writer.Table.Bytes();
    ASSERT_EQ(table.size(), 4u + 12);
    EXPECT_EQ(LongAt(table, 4), 1536u);
    EXPECT_EQ(LongAt(table, 8), 1546u);
    EXPECT_EQ(LongAt(table, 12), 4u); // the page's number: its offset / 512
    const std::span<const uint8_t> fib = writer.Fib.Bytes();
    EXPECT_EQ(LongAt(fib, 250), 4u);  // PlcfBteChpx's fc
    EXPECT_EQ(LongAt(fib, 254), 12u); // and lcb
    EXPECT_EQ(LongAt(fib, 116), 1u);  // one page
}

TEST_F(WordWriterTextTest, ThePieceTableHoldsOnePiece)
{
    TSaveState save(m_doc, m_options);
    TWordDocWriter writer(save);
    writer.Piece = { 42, 1536 * 2 + 0x40000000 };
    WriteClx(writer);
    const std::vector<uint8_t> expected { 2, 16, 0, 0, 0, 0,    0, 0,    0, 42, 0,
                                          0, 0,  0, 0, 0, 0x0C, 0, 0x40, 0, 0 };
    EXPECT_EQ(writer.Table.Bytes(), expected);
    EXPECT_EQ(LongAt(writer.Fib.Bytes(), 418), 0u);
    EXPECT_EQ(LongAt(writer.Fib.Bytes(), 422), 21u);
}

} // namespace
