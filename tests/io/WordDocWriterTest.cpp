#include "io/WordDocWriter.h"

#include "formats/CompoundFile.h"
#include "formats/WinWord.h"
#include "foundation/Memory.h"
#include "io/SaveState.h"
#include "model/Doc.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

uint32_t LongAt(std::span<const uint8_t> bytes, size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

uint16_t WordAt(std::span<const uint8_t> bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

class WordDocWriterTest : public ::testing::Test
{
protected:
    WordDocWriterTest()
    {
        m_options.Target = TDocSavingOptions::stMemory;
        m_options.Output = &m_output;
    }

    // The file the writer makes of its streams as they stand.
    TCompoundFile Written(TWordDocWriter& writer)
    {
        writer.FinishMainStream();
        return TCompoundFile(writer.TakeContainer());
    }

    TDoc m_doc { TDocVisibility::Hidden };
    TMemory m_output;
    TDocSavingOptions m_options;
};

TEST_F(WordDocWriterTest, TheBlockHoldsTheValuesEveryFileHas)
{
    const TWordFib fib;
    const std::span<const uint8_t> bytes = fib.Bytes();
    ASSERT_EQ(bytes.size(), 1536u);
    const struct
    {
        size_t Offset;
        uint16_t Value;
    } words[] = {
        { 0, 0xA5EC },  // the file's identifier
        { 2, 193 },     // the block's version
        { 6, 1033 },    // US English
        { 10, 0x1200 }, // table stream "1Table", extended characters; no pictures
        { 12, 101 },    // the oldest version that reads the file
        { 32, 14 },     // short values
        { 62, 22 },     // long values
        { 152, 164 },   // fc/lcb pairs
        { 1466, 2 },    // newer counts, where a block of 164 pairs keeps them
        { 1468, 0x010C },
    };
    for (const auto& word : words)
        EXPECT_EQ(WordAt(bytes, word.Offset), word.Value) << "offset " << word.Offset;
    // Where a block of 108 pairs would keep the newer counts.
    EXPECT_EQ(bytes[1018], 2);
    EXPECT_EQ(bytes[1020], 0xD9);
    EXPECT_EQ(LongAt(bytes, 24), 1536u); // the text starts after the block
}

TEST_F(WordDocWriterTest, PairsAndPicturesGoWhereReadersLookForThem)
{
    TWordFib fib;
    TWordStream table;
    table.Append(std::vector<uint8_t>(10, 7));
    const uint32_t fc = table.Position();
    table.Append(std::vector<uint8_t>(22, 1));
    fib.MarkPair(TWordFibPair::Dop, fc, table);
    fib.SetHasPictures();
    EXPECT_EQ(LongAt(fib.Bytes(), 402), 10u);
    EXPECT_EQ(LongAt(fib.Bytes(), 406), 22u);
    EXPECT_EQ(WordAt(fib.Bytes(), 10), 0x1208);
}

TEST_F(WordDocWriterTest, TheFileHoldsTheMainAndTableStreamsAndDataOnlyWhenUsed)
{
    TSaveState save(m_doc, m_options);
    for (const bool withData : { false, true }) {
        SCOPED_TRACE(withData ? "with data" : "without data");
        TWordDocWriter writer(save);
        writer.Main.Append(std::vector<uint8_t>(100, 'x'));
        writer.Table.AppendLong(0x12345678);
        if (withData)
            writer.Data.AppendWord(4);
        const TCompoundFile file = Written(writer);
        const std::vector<uint8_t> main = *file.ReadStream(WordMainStreamName);
        ASSERT_EQ(main.size(), 1636u);
        EXPECT_EQ(WordAt(main, 0), 0xA5EC);
        EXPECT_EQ(LongAt(main, 64), 1636u); // cbMac: the stream's size
        EXPECT_EQ(main[1536], 'x');
        EXPECT_EQ(*file.ReadStream(WordTable1StreamName),
                  (std::vector<uint8_t> { 0x78, 0x56, 0x34, 0x12 }));
        EXPECT_FALSE(file.HasStream(WordTable0StreamName));
        EXPECT_EQ(file.HasStream(WordDataStreamName), withData);
    }
}

TEST(WordStream, PaddingReachesTheNextMultiple)
{
    TWordStream stream;
    stream.PadTo(512);
    EXPECT_EQ(stream.Position(), 0u);
    stream.AppendByte(1);
    stream.PadTo(512);
    EXPECT_EQ(stream.Position(), 512u);
    stream.AppendWord(0x0201);
    stream.PadTo(2);
    EXPECT_EQ(stream.Position(), 514u);
    EXPECT_EQ(stream.Bytes()[512], 1);
    EXPECT_EQ(stream.Bytes()[513], 2);
}

} // namespace
