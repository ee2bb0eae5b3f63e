/*
 * Tests TMemoryStream and TFileStream: reads that stop at the end, Seek clamped to the data,
 * ReadExact throwing EAbort when too few bytes remain or the count is negative, memory writes that
 * overwrite and grow, views over borrowed bytes that refuse writes, and a file written, reopened
 * and read back.
 */
#include "foundation/Stream.h"

#include "foundation/Abort.h"
#include "support/TempDir.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

TEST(MemoryStream, ReadsStopAtTheEnd)
{
    const std::vector<uint8_t> bytes { 1, 2, 3, 4, 5 };
    TMemoryStream stream(bytes);
    uint8_t buffer[8] {};
    EXPECT_EQ(stream.Read(buffer, 3), 3);
    // Only two bytes remain, so 2 is returned and the buffer starts with 4, 5.
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(buffer[1], 5);
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    EXPECT_EQ(stream.Read(buffer, -1), 0);
    // Seek clamps to the range 0..Size: -7 gives 0 and 99 gives 5.
    stream.Seek(-7);
    EXPECT_EQ(stream.Position(), 0);
    stream.Seek(99);
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(MemoryStream, ReadExactThrowsAbortWhenShort)
{
    const std::vector<uint8_t> bytes { 1, 2, 3 };
    TMemoryStream stream(bytes);
    uint8_t buffer[4] {};
    EXPECT_NO_THROW(stream.ReadExact(buffer, 2));
    EXPECT_THROW(stream.ReadExact(buffer, 2), EAbort);
    stream.Seek(0);
    EXPECT_THROW(stream.ReadExact(buffer, -1), EAbort);
    EXPECT_NO_THROW(stream.ReadExact(buffer, 0));
}

TEST(MemoryStream, WritesGrowOwnBufferAndViewsRefuse)
{
    TMemoryStream stream;
    stream.Write("abcd", 4);
    stream.Seek(2);
    // Writing three bytes at position 2 overwrites "cd" and adds one byte, making the size 5.
    stream.Write("XYZ", 3);
    EXPECT_EQ(stream.Size(), 5);
    EXPECT_EQ(stream.TakeBytes(), (std::vector<uint8_t> { 'a', 'b', 'X', 'Y', 'Z' }));
    // TakeBytes hands over the buffer and leaves the stream empty at position 0.
    EXPECT_EQ(stream.Position(), 0);

    const std::vector<uint8_t> bytes { 1 };
    TMemoryStream view(bytes);
    EXPECT_THROW(view.Write("a", 1), std::runtime_error);
    EXPECT_EQ(view.TakeBytes(), bytes);
}

TEST(FileStream, WritesAndReadsBack)
{
    TempDir dir;
    {
        TFileStream out(dir.File("f.bin"), TFileStream::TMode::Create);
        out.Write("hello", 5);
        out.Flush();
        EXPECT_EQ(out.Size(), 5);
    }
    TFileStream in(dir.File("f.bin"), TFileStream::TMode::Read);
    in.Seek(1);
    char buffer[8] {};
    // Only four bytes follow position 1, so asking for five throws.
    EXPECT_THROW(in.ReadExact(buffer, 5), EAbort);
    in.Seek(1);
    in.ReadExact(buffer, 4);
    EXPECT_EQ(std::string(buffer), "ello");
    EXPECT_THROW(TFileStream(dir.File("missing"), TFileStream::TMode::Read), std::runtime_error);
}

} // namespace
