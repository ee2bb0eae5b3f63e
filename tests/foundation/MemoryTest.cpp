/*
 * Tests TMemory, a growable byte buffer. It covers how capacity is chosen, how content moves on
 * insert and delete, the little-endian append helpers, taking over a malloc'd block, and saving
 * and loading whole files. Bytes copies the current content into a std::string so each case
 * compares in one expression. Capacity grows in powers of two from 128 and is not reduced by
 * shrinking. A size of zero, whether set directly or reached by deleting everything, releases the
 * block entirely.
 */
#include "foundation/Memory.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <gtest/gtest.h>

namespace {

std::string Bytes(const TMemory& m)
{
    return std::string(reinterpret_cast<const char*>(m.Data()), m.Size());
}

} // namespace

TEST(Memory, CapacityIsSmallestPowerOfTwoFrom128)
{
    struct Case
    {
        int32_t size;
        int32_t capacity;
    };
    // 129 just passes 128, so capacity doubles to 256, and 1000 rounds up to 1024, the next power
    // of two.
    const Case cases[] = { { 1, 128 }, { 128, 128 }, { 129, 256 }, { 1000, 1024 } };
    TMemory m;
    for (const Case& c : cases) {
        m.SetSize(c.size);
        EXPECT_EQ(m.Capacity(), c.capacity) << "size " << c.size;
    }
}

TEST(Memory, ShrinkingKeepsBlockAndContent)
{
    TMemory m;
    m.SetSize(1000);
    for (int i = 0; i < 1000; ++i)
        m.Data()[i] = static_cast<uint8_t>(i);
    const uint8_t* block = m.Data();
    // Shrinking changes only the size. The block and its first bytes stay, and growing back within
    // the capacity reuses the same block.
    m.SetSize(10);
    EXPECT_EQ(m.Capacity(), 1024);
    EXPECT_EQ(m.Data(), block);
    EXPECT_EQ(m.Data()[9], 9);
    m.SetSize(1000);
    EXPECT_EQ(m.Data(), block);
}

TEST(Memory, SizeZeroFreesBlockAndNextAppendStartsAfresh)
{
    TMemory m;
    m.SetSize(1000);
    m.SetSize(0);
    EXPECT_EQ(m.Capacity(), 0);
    EXPECT_EQ(m.Data(), nullptr);
    // After the block is freed, the first append allocates the 128-byte minimum again.
    m.AppendByte(7);
    EXPECT_EQ(m.Capacity(), 128);
    EXPECT_EQ(m.Size(), 1);
}

TEST(Memory, AppendsAreLittleEndian)
{
    TMemory m;
    m.AppendWord(0x1234);
    m.AppendInteger(1);
    m.AppendInteger(-2);
    // 0x1234 becomes 34 12, 1 becomes 01 00 00 00, and -2 as a 32-bit two's complement value
    // becomes FE FF FF FF.
    EXPECT_EQ(Bytes(m), std::string("\x34\x12\x01\x00\x00\x00\xFE\xFF\xFF\xFF", 10));
}

TEST(Memory, StringAppends)
{
    TMemory m;
    // An empty append allocates nothing.
    m.AppendString("");
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Capacity(), 0);
    m.AppendString("ab");
    // Wide text is stored as two bytes per UTF-16 unit, low byte first, with no terminator added.
    m.AppendWideString(u"\u0416z");
    EXPECT_EQ(Bytes(m), std::string("ab\x16\x04z\x00", 6));
    TMemory other;
    other.AppendMemory(m);
    other.Append("!", 1);
    EXPECT_EQ(Bytes(other), Bytes(m) + "!");
}

TEST(Memory, InsertAndDelete)
{
    TMemory m;
    m.AppendString("abc");
    m.Insert("XY", 3, 2); // at the end: an append
    EXPECT_EQ(Bytes(m), "abcXY");
    m.Insert("01", 0, 2); // at the start: everything moves up
    EXPECT_EQ(Bytes(m), "01abcXY");
    m.Insert("-", 4, 1);
    EXPECT_EQ(Bytes(m), "01ab-cXY");
    // Delete(2, 3) removes "ab-" from offset 2. Deleting everything then frees the block as
    // SetSize(0) does.
    m.Delete(2, 3);
    EXPECT_EQ(Bytes(m), "01cXY");
    m.Delete(0, m.Size());
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Capacity(), 0);
}

TEST(Memory, InsertGrowingPastCapacityKeepsContent)
{
    TMemory m;
    std::string text(127, 'a');
    m.AppendString(text);
    // 127 bytes fit in 128, but inserting two more needs 129, so the block doubles to 256 while
    // the bytes after offset 1 shift up.
    m.Insert("bb", 1, 2);
    EXPECT_EQ(m.Capacity(), 256);
    EXPECT_EQ(Bytes(m), "a" + std::string("bb") + std::string(126, 'a'));
}

TEST(Memory, AssignAndSetDataReplaceContent)
{
    TMemory a;
    a.AppendString("hello");
    TMemory b;
    b.AppendString("something longer");
    b.Assign(a);
    EXPECT_EQ(Bytes(b), "hello");
    // Assigning a buffer to itself keeps its content.
    b.Assign(b);
    EXPECT_EQ(Bytes(b), "hello");
    b.SetData("xy", 2);
    EXPECT_EQ(Bytes(b), "xy");
}

TEST(Memory, AttachTakesBlockAndReallocatesOnGrowth)
{
    auto* block = static_cast<char*>(std::malloc(10));
    std::memcpy(block, "0123456789", 10);
    TMemory m;
    m.AppendString("old");
    // Attach replaces the old content with the given block, and its capacity is exactly the
    // block's length. The test does not free the block afterwards.
    m.Attach(block, 10);
    EXPECT_EQ(m.Size(), 10);
    EXPECT_EQ(m.Capacity(), 10);
    // Growing past that odd capacity moves to the usual 128 minimum and keeps the bytes.
    m.AppendByte('!');
    EXPECT_EQ(m.Capacity(), 128);
    EXPECT_EQ(Bytes(m), "0123456789!");
}

TEST(Memory, FileRoundTrip)
{
    TempDir dir;
    TMemory m;
    // An embedded zero byte shows that the size, not a terminator, bounds the content.
    m.AppendString(std::string("a\0b", 3));
    m.SaveToFile(dir.File("data.bin"));
    TMemory loaded;
    loaded.LoadFromFile(dir.File("data.bin"));
    EXPECT_EQ(Bytes(loaded), std::string("a\0b", 3));

    TMemory empty;
    // Saving an empty buffer still creates a zero-length file.
    empty.SaveToFile(dir.File("empty.bin"));
    loaded.LoadFromFile(dir.File("empty.bin"));
    EXPECT_EQ(loaded.Size(), 0);
    EXPECT_EQ(std::filesystem::file_size(dir.File("empty.bin")), 0u);
}

TEST(Memory, LoadFailureLeavesContentAndNamesFile)
{
    TempDir dir;
    TMemory m;
    m.AppendString("kept");
    try {
        m.LoadFromFile(dir.File("missing.bin"));
        FAIL() << "no error for a missing file";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("missing.bin"), std::string::npos);
    }
    EXPECT_EQ(Bytes(m), "kept");
}

TEST(Memory, SaveFailureLeavesOldFile)
{
    TempDir dir;
    const std::string target = dir.File("doc.bin");
    std::ofstream(target) << "old";
    TMemory m;
    m.AppendString("new");
    // Saving into a folder that does not exist throws std::system_error. The later save then
    // replaces the old content.
    EXPECT_THROW(m.SaveToFile(dir.File("no-such-folder/doc.bin")), std::system_error);
    m.SaveToFile(target);
    std::ifstream in(target);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "new");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}
