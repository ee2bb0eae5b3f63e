/*
 * Tests TWaveStream, which finds the format and data chunks in a RIFF WAVE image and then reads
 * only the data. Images are built as strings with the wave helpers, turned into bytes and wrapped
 * in a memory stream. Parse then reads back everything the stream reports. A refused image raises
 * no exception: it gives a stream of size 0 with no data, and only opening a missing file throws.
 */
#include "services/WaveStream.h"

#include "support/TempDir.h"
#include "support/WaveImages.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace wave;

// What Parse got from one image: the reported data size, the format and the bytes actually read.
struct TParsed
{
    int64_t Size;
    TWaveFormat Format;
    std::string Data;
};

TParsed Parse(const std::string& image)
{
    const std::vector<uint8_t> bytes = Bytes(image);
    TMemoryStream source(bytes);
    TWaveStream stream(source);
    // The buffer is sized from Size, so a refused image, with size 0, reads nothing.
    std::string data(static_cast<size_t>(stream.Size()), '\0');
    // A negative Read result counts as zero bytes, and the buffer is trimmed to what was read, so
    // a short read shows up as a data mismatch.
    data.resize(static_cast<size_t>(std::max(stream.Read(data.data(), static_cast<int32_t>(data.size())), 0)));
    return { stream.Size(), stream.Format(), data };
}

} // namespace

TEST(WaveStreamTest, ReadsFormatAndDataWhereverTheChunksLie)
{
    const std::string sound = Pattern(400);
    const std::string format = Chunk("fmt ", Format(2, 22050, 16));
    struct TCase
    {
        const char* Name;
        std::string Image;
    } cases[] = {
        { "format first", Riff(format + Chunk("data", sound)) },
        { "format after data", Riff(Chunk("data", sound) + format) },
        { "unknown chunks between", Riff(Chunk("LIST", "INFOabc") + format + Chunk("junk", "12") +
                                         Chunk("data", sound) + Chunk("cue ", "xyz")) },
        // The odd chunk's pad byte must be skipped, or the next header is read one byte off.
        { "odd chunk with its pad byte", Riff(Chunk("odd ", "x") + format + Chunk("data", sound)) },
        { "RIFF size 0", "RIFF" + Le32(0) + "WAVE" + format + Chunk("data", sound) },
        { "zero id ends the chunks", Riff(format + Chunk("data", sound) + std::string(8, '\0') +
                                          Chunk("data", "later")) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TParsed parsed = Parse(c.Image);
        // Every layout must give the same 400 bytes, whatever the chunk order, unknown chunks, a
        // RIFF size of 0 or a later data chunk after the zero id. Two channels of 16 bits make the
        // block align of 4.
        EXPECT_EQ(parsed.Size, 400);
        EXPECT_EQ(parsed.Data, sound);
        EXPECT_EQ(parsed.Format.Channels, 2);
        EXPECT_EQ(parsed.Format.SamplesPerSec, 22050u);
        EXPECT_EQ(parsed.Format.BlockAlign, 4);
        EXPECT_TRUE(parsed.Format.IsPcm());
    }
}

// Besides bad headers, a format record is refused when it is shorter than its fields, cut by the
// file's end, very large, or has zero block align, channels or rate. Data is refused when it is
// empty or shorter than one frame, such as 3 bytes against a 4-byte frame.
TEST(WaveStreamTest, RefusesWhatIsNoPlayableWave)
{
    const std::string format = Chunk("fmt ", Format(1, 8000, 8));
    const std::string data = Chunk("data", Pattern(100));
    struct TCase
    {
        const char* Name;
        std::string Image;
    } cases[] = {
        { "empty", "" },
        { "not RIFF", "RIFX" + Le32(100) + "WAVE" + format + data },
        { "not WAVE", "RIFF" + Le32(100) + "AVI " + format + data },
        { "header cut short", "RIFF" + Le32(100) + "WA" },
        { "no format", Riff(data) },
        { "no data", Riff(format) },
        { "empty data", Riff(format + Chunk("data", "")) },
        // A short format record would be read past its chunk.
        { "format of 14 bytes", Riff(Chunk("fmt ", Format(1, 8000, 8).substr(0, 14)) + data) },
        { "format cut by the file's end", Riff(data + Chunk("fmt ", Format(1, 8000, 8), 20, false)) },
        { "huge format", Riff(Chunk("fmt ", Format(1, 8000, 8) + std::string(5000, '\0')) + data) },
        // Block align 0 would divide by zero wherever frames are counted.
        { "block align 0", Riff(Chunk("fmt ", Format(1, 8000, 8, 1, 0)) + data) },
        { "no channels", Riff(Chunk("fmt ", Format(0, 8000, 8, 1, 1)) + data) },
        { "rate 0", Riff(Chunk("fmt ", Format(1, 0, 8)) + data) },
        { "less data than a frame", Riff(Chunk("fmt ", Format(2, 8000, 16)) + Chunk("data", "abc")) },
        // Skipping a chunk of 4 GiB must not wrap round to an earlier place.
        { "giant chunk before the format", Riff(Chunk("big ", "", 0xFFFFFFF0) + format + data) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TParsed parsed = Parse(c.Image);
        EXPECT_EQ(parsed.Size, 0);
        EXPECT_EQ(parsed.Data, "");
    }
}

TEST(WaveStreamTest, DataBeyondTheFileIsCutToWholeFramesInTheFile)
{
    const std::string sound = Pattern(1001);
    // The data chunk claims a megabyte; the file holds 1001 bytes, 250 whole frames.
    const TParsed parsed =
        Parse(Riff(Chunk("fmt ", Format(2, 8000, 16)) + Chunk("data", sound, 1 << 20, false)));
    // Two 16-bit channels make 4-byte frames, so the 1001 bytes in the file hold 250 whole frames,
    // which is 1000 bytes. The odd last byte is dropped, and the megabyte the chunk claims is
    // ignored.
    EXPECT_EQ(parsed.Size, 1000);
    EXPECT_EQ(parsed.Data, sound.substr(0, 1000));
}

TEST(WaveStreamTest, ReadsAndSeeksStayInsideTheData)
{
    const std::string sound = Pattern(64);
    const std::vector<uint8_t> bytes =
        Bytes(Riff(Chunk("fmt ", Format(1, 8000, 8)) + Chunk("data", sound) + Chunk("tail", "TAIL")));
    TMemoryStream source(bytes);
    TWaveStream stream(source);
    char buffer[100];
    stream.Seek(60);
    // From position 60 only 4 of the 64 data bytes remain, and the TAIL chunk after them is never
    // read.
    EXPECT_EQ(stream.Read(buffer, 100), 4);
    EXPECT_EQ(std::string(buffer, 4), sound.substr(60));
    EXPECT_EQ(stream.Read(buffer, 100), 0);
    // Seeks are clamped into the data: below 0 to 0, and past the end to 64.
    stream.Seek(-5);
    EXPECT_EQ(stream.Position(), 0);
    stream.Seek(1000);
    EXPECT_EQ(stream.Position(), 64);
    // A negative count reads nothing.
    EXPECT_EQ(stream.Read(buffer, -1), 0);
    // The stream is read-only, so writing throws.
    EXPECT_THROW(stream.Write(buffer, 1), std::runtime_error);
}

TEST(WaveStreamTest, ExtensibleFormatNamesItsRealSampleKind)
{
    // cbSize 22, valid bits, channel mask, then the sub-format GUID starting with the tag.
    const auto extensible = [](uint16_t subTag) {
        return Format(2, 48000, 32, TWaveFormat::ExtensibleTag) + Le16(22) + Le16(32) + Le32(3) +
               Le16(subTag) + std::string(14, '\x01');
    };
    // Sub-format tag 3 reads as float and tag 1 as PCM, though the outer tag is the extensible
    // one.
    EXPECT_TRUE(Parse(Riff(Chunk("fmt ", extensible(3)) + Chunk("data", Pattern(16)))).Format.IsFloat());
    EXPECT_TRUE(Parse(Riff(Chunk("fmt ", extensible(1)) + Chunk("data", Pattern(16)))).Format.IsPcm());
    // Cut before the sub-format: no known kind, though the data is there.
    const TParsed cut = Parse(Riff(Chunk("fmt ", extensible(1).substr(0, 18)) + Chunk("data", Pattern(16))));
    EXPECT_FALSE(cut.Format.IsPcm() || cut.Format.IsFloat());
}

TEST(WaveStreamTest, OpensFilesAndRefusesMissingOnes)
{
    TempDir folder;
    const std::string sound = Pattern(300);
    std::ofstream(folder.File("a.wav"), std::ios::binary) << Pcm(1, 8000, 16, sound);
    // OpenFile returns an owning pointer to a stream over the file, and the 16-bit mono image
    // gives back its 300 data bytes.
    const auto stream = TWaveStream::OpenFile(folder.File("a.wav"));
    std::string data(300, '\0');
    EXPECT_EQ(stream->Read(data.data(), 300), 300);
    EXPECT_EQ(data, sound);
    // Unlike a bad image in memory, a missing file throws std::runtime_error.
    EXPECT_THROW(TWaveStream::OpenFile(folder.File("missing.wav")), std::runtime_error);
}
