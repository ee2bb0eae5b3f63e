/*
 * Drives TAudioStream through a fake audio device whose clock the tests advance by hand, so each
 * refill of the stream's ring runs at a known device time. Wave images are built in memory from
 * byte patterns and loaded into a stream made on the device's output. What the output heard is
 * then compared byte for byte with the pattern. The tests cover short and long waves, silence,
 * underruns, seeking, rejected images or devices, files, a failing device and destruction.
 */
#include "services/AudioStream.h"

#include "support/FakeAudioOutput.h"
#include "support/TempDir.h"
#include "support/WaveImages.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace wave;

class AudioStreamTest : public ::testing::Test
{
protected:
    std::unique_ptr<TAudioStream> Stream(const std::vector<uint8_t>& image)
    {
        auto stream = std::make_unique<TAudioStream>(device.Factory()());
        // Loading happens here, before the caller checks HasBuffer or calls Play.
        stream->LoadFromMemory(image);
        return stream;
    }

    // Slices from..from+count out of what the output heard, with no bounds check, so callers
    // assert that Heard is long enough before comparing.
    static std::string Heard(const TFakeAudioDevice::TSound& sound, size_t from, size_t count)
    {
        return { sound.Heard.begin() + static_cast<ptrdiff_t>(from),
                 sound.Heard.begin() + static_cast<ptrdiff_t>(from + count) };
    }

    TFakeAudioDevice device;
};

} // namespace

TEST_F(AudioStreamTest, ShortWavePlaysOnceThenSilenceAndStops)
{
    // 8 kHz, 8-bit mono: 1 byte a millisecond-eighth; 0.3 s of sound in an 8.192 s ring.
    const std::string sound = Pattern(2400);
    const std::vector<uint8_t> image = Bytes(Pcm(1, 8000, 8, sound));
    const auto stream = Stream(image);
    ASSERT_TRUE(stream->HasBuffer());
    // The sound and a second of silence: no 8 seconds of ring for 0.3 s of sound.
    EXPECT_EQ(stream->BufferSize(), 2400 + 8000);
    stream->Play();
    ASSERT_TRUE(stream->Playing());
    const TFakeAudioDevice::TSound& out = device.Last();
    // The first fill writes the whole ring: the sound, then 8-bit silence.
    EXPECT_EQ(out.BytesWritten, stream->BufferSize());
    device.Advance(1000);
    EXPECT_FALSE(stream->Playing());
    EXPECT_FALSE(out.Playing);
    // It stopped within a refill of the sound's end.
    EXPECT_GE(out.Heard.size(), sound.size());
    // At 8 kHz, 8-bit mono a millisecond is 8 bytes, so at most one refill interval of silence may
    // follow the sound: 8 × 50 = 400 bytes.
    EXPECT_LE(out.Heard.size(), sound.size() + 8 * TAudioStream::RefillIntervalMs);
    EXPECT_EQ(Heard(out, 0, sound.size()), sound);
    // 128 is the midpoint of unsigned 8-bit samples, the silence written after the sound.
    for (size_t i = sound.size(); i < out.Heard.size(); ++i)
        ASSERT_EQ(out.Heard[i], 128) << i;
    // Refills ran every 50 ms of the device's clock.
    ASSERT_GE(out.TickTimes.size(), 2u);
    for (size_t i = 1; i < out.TickTimes.size(); ++i)
        EXPECT_EQ(out.TickTimes[i] - out.TickTimes[i - 1], TAudioStream::RefillIntervalMs);
    EXPECT_EQ(stream->Underruns(), 0);
}

TEST_F(AudioStreamTest, SilenceIsZeroBeyondEightBits)
{
    const std::vector<uint8_t> image = Bytes(Pcm(2, 8000, 16, Pattern(4000)));
    const auto stream = Stream(image);
    stream->Play();
    device.Advance(1000);
    const TFakeAudioDevice::TSound& out = device.Last();
    ASSERT_GT(out.Heard.size(), 4000u);
    // Stereo 16-bit samples are signed, so silence is 0; the 4000 bytes of sound last 4000 / 32000
    // = 0.125 s, well inside the second advanced.
    for (size_t i = 4000; i < out.Heard.size(); ++i)
        ASSERT_EQ(out.Heard[i], 0) << i;
    // The ring's tail behind the sound is silence too, not the sound again.
    for (size_t i = 4000; i < out.Ring.size(); ++i)
        ASSERT_EQ(out.Ring[i], 0) << i;
}

TEST_F(AudioStreamTest, LongWaveStreamsToItsEndWithoutGaps)
{
    // 20 s of 8 kHz 16-bit mono: 320,000 bytes through a ring of 131,072.
    const std::string sound = Pattern(320000, 7);
    const std::vector<uint8_t> image = Bytes(Pcm(1, 8000, 16, sound));
    const auto stream = Stream(image);
    // 16000 bytes a second (8 kHz × 2 bytes) times the ring's length: 8192 ms gives the 131,072
    // bytes above.
    EXPECT_EQ(stream->BufferSize(), 16000 * TAudioStream::BufferLengthMs / 1000);
    stream->Play();
    // The 20 s of sound plus slack for the last refill to notice its end.
    device.Advance(20000 + 200);
    const TFakeAudioDevice::TSound& out = device.Last();
    EXPECT_FALSE(stream->Playing());
    ASSERT_GE(out.Heard.size(), sound.size());
    EXPECT_TRUE(Heard(out, 0, sound.size()) == sound);
    EXPECT_EQ(stream->Underruns(), 0);
    // TotalPlayed counts every byte the output played, the trailing silence included.
    EXPECT_EQ(stream->TotalPlayed(), static_cast<int64_t>(out.Heard.size()));
}

TEST_F(AudioStreamTest, RefillsTooRareReplayOldSoundAndAreCounted)
{
    const std::vector<uint8_t> image = Bytes(Pcm(1, 8000, 8, Pattern(200000)));
    const auto stream = Stream(image);
    stream->Play();
    // The GUI thread stalls for more than a round of the ring (8.192 s).
    device.Sounds().back()->IntervalMs = 9000;
    device.Advance(9000);
    EXPECT_EQ(stream->Underruns(), 1);
    EXPECT_TRUE(stream->Playing());
}

TEST_F(AudioStreamTest, SeekRestartsFromAWholeFrame)
{
    const std::string sound = Pattern(8000);
    const std::vector<uint8_t> image = Bytes(Pcm(2, 8000, 16, sound));
    const auto stream = Stream(image);
    stream->Play();
    // A frame of stereo 16-bit audio is 4 bytes, so 4003 falls back to byte 4000; the output is
    // stopped and played again, hence two plays.
    stream->Seek(4003);
    const TFakeAudioDevice::TSound& out = device.Last();
    EXPECT_EQ(out.Plays, 2);
    // 100 ms at 32000 bytes a second is 3200 bytes heard, of which the first 400 are checked.
    device.Advance(100);
    EXPECT_EQ(Heard(out, 0, 400), sound.substr(4000, 400));
    // Seeking stopped and restarted the output; the end is heard after the rest only.
    device.Advance(200);
    // The 4000 bytes after the seek last 125 ms, so after 300 ms in all the stream has ended.
    EXPECT_FALSE(stream->Playing());
}

TEST_F(AudioStreamTest, NothingPlaysWithoutAWaveOrADevice)
{
    // The header reads RIFX, not RIFF, so the image is not taken as a wave.
    const std::vector<uint8_t> notWave = Bytes("RIFX0000WAVEfmt ");
    const std::vector<uint8_t> adpcm = Bytes(
        Riff(Chunk("fmt ", Format(1, 8000, 4, 2, 256)) + Chunk("data", Pattern(1024))));
    const std::vector<uint8_t> good = Bytes(Pcm(1, 8000, 8, Pattern(100)));
    for (const auto* image : { &notWave, &adpcm }) {
        const auto stream = Stream(*image);
        EXPECT_FALSE(stream->HasBuffer());
        stream->Play();
        EXPECT_FALSE(stream->Playing());
    }
    // A refused device leaves the parsed data (100 bytes) in place but no buffer, so Play does
    // nothing.
    device.Refuse = true;
    const auto refused = Stream(good);
    EXPECT_EQ(refused->DataSize(), 100);
    EXPECT_FALSE(refused->HasBuffer());
    refused->Play();
    EXPECT_FALSE(refused->Playing());
}

TEST_F(AudioStreamTest, FilesPlayAndMissingFilesGiveNoData)
{
    TempDir folder;
    const std::string sound = Pattern(800);
    std::ofstream(folder.File("a.wav"), std::ios::binary) << Pcm(1, 8000, 8, sound);
    TAudioStream stream(device.Factory()());
    ASSERT_TRUE(stream.LoadFromFile(folder.File("a.wav")));
    stream.Play();
    device.Advance(200);
    EXPECT_EQ(Heard(device.Last(), 0, 800), sound);
    // A failed load drops the wave loaded before, leaving no data and no buffer.
    EXPECT_FALSE(stream.LoadFromFile(folder.File("missing.wav")));
    EXPECT_EQ(stream.DataSize(), 0);
    EXPECT_FALSE(stream.HasBuffer());
}

TEST_F(AudioStreamTest, AFailedDeviceEndsTheSoundAtTheNextRefill)
{
    const std::vector<uint8_t> image = Bytes(Pcm(1, 8000, 8, Pattern(80000)));
    const auto stream = Stream(image);
    stream->Play();
    device.Advance(100);
    // The output now reports a failure; the refill 50 ms later sees it and stops both the stream
    // and its output.
    device.Sounds().back()->Failed = true;
    device.Advance(50);
    EXPECT_FALSE(stream->Playing());
    EXPECT_EQ(device.PlayingCount(), 0);
}

TEST_F(AudioStreamTest, DestroyingAPlayingStreamStopsItsOutput)
{
    const std::vector<uint8_t> image = Bytes(Pcm(1, 8000, 8, Pattern(80000)));
    auto stream = Stream(image);
    stream->Play();
    const std::shared_ptr<TFakeAudioDevice::TSound> out = device.Sounds().back();
    // Destroying the stream stops and destroys its output, and no refill tick runs on the device
    // afterwards.
    stream.reset();
    EXPECT_FALSE(out->Playing);
    EXPECT_TRUE(out->Destroyed);
    device.Advance(100);
    EXPECT_TRUE(out->TickTimes.empty());
}
