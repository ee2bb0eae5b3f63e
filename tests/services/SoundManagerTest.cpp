#include "services/SoundManager.h"

#include "foundation/MessageDialog.h"
#include "platform/SoundPlayer.h"
#include "services/AudioStream.h"
#include "services/KeySounds.h"
#include "services/SoundScheme.h"

#include "SchemeWriter.h"
#include "support/FakeAudioOutput.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"
#include "support/WaveImages.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class TFakePlayer : public TSoundPlayer
{
public:
    void PlayFile(const std::string& fileName) override { Played.push_back(fileName); }
    std::vector<std::string> Played;
};

// A manager of the program's kind on a fake sound device and player, with a scheme of
// distinct one-second sounds (8 kHz, 8-bit) for COPY, PASTE, DELETE, AUTOCORRECT and the
// default key.
class SoundManagerTest : public ::testing::Test
{
protected:
    SoundManagerTest()
    {
        SetAudioOutputFactory(device.Factory());
        SetSoundPlayer(&player);
        SetSoundManager(&manager);
        for (const char* event : { "COPY", "PASTE", "DELETE", "AUTOCORRECT", "TYPE_DEFAULTKEY", "ERRORMSG" })
            m_sounds += scheme::Sound(event, Sound(event));
        manager.Settings.SchemePath = Write("scheme.ozn", scheme::File(m_sounds));
    }
    ~SoundManagerTest() override
    {
        SetKeyRepeatQuery(nullptr);
        SetSoundManager(nullptr);
        SetSoundPlayer(nullptr);
        SetAudioOutputFactory(nullptr);
    }

    // The wave of an event: a second of bytes no other event's has.
    static std::string Sound(std::string_view event, uint32_t seed = 0)
    {
        return wave::Pcm(1, 8000, 8, wave::Pattern(8000, seed + static_cast<uint32_t>(event[0] * 31 + event[1])));
    }
    // What the device's output played first, as the sound data it began with.
    static bool Began(const TFakeAudioDevice::TSound& out, const std::string& wave)
    {
        const std::string data = wave.substr(44, 100);
        return out.Heard.size() >= 100 && std::string(out.Heard.begin(), out.Heard.begin() + 100) == data;
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string file = m_folder.File(name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    size_t Started() const { return device.Sounds().size(); }

    TFakeAudioDevice device;
    TFakePlayer player;
    TSoundManager manager;
    TempDir m_folder;

private:
    std::string m_sounds;
};

} // namespace

TEST_F(SoundManagerTest, EventsPlayTheirSchemeSamplesUntilMutedOrDisabled)
{
    PlayEventSound(2320);
    ASSERT_EQ(Started(), 1u);
    device.Advance(20);
    EXPECT_TRUE(Began(device.Last(), Sound("COPY")));
    EXPECT_TRUE(manager.SchemeLoaded());

    MuteSounds();
    PlayEventSound(2340);
    EXPECT_EQ(Started(), 1u);
    UnmuteSounds();
    PlayEventSound(2340);
    EXPECT_EQ(Started(), 2u);

    // A switched-off event is silent even with a file of the user's.
    manager.Settings.DisabledEvents = { 2360 };
    manager.Settings.Overrides = { { 2360, Write("cut.wav", Sound("CUT")) } };
    PlayEventSound(2360);
    EXPECT_EQ(Started(), 2u);
    EXPECT_TRUE(IsSoundEventDisabled(2360));
    EXPECT_TRUE(player.Played.empty());
    // Events without a sound stay silent.
    PlayEventSound(9000);
    EXPECT_EQ(Started(), 2u);
}

TEST_F(SoundManagerTest, UsersFilesComeBeforeTheSchemeAndAGoneFileIsSilent)
{
    const std::string key = Write("key.wav", Sound("KEY", 5));
    manager.Settings.Overrides = { { 12000, key }, { 2320, m_folder.File("deleted.wav") } };
    // The keystroke's file sounds for every typing sound, over the scheme's default key.
    for (int32_t id : { 12000, 12105, 12450 }) {
        PlayEventSound(id);
        device.Advance(20);
        EXPECT_TRUE(Began(device.Last(), Sound("KEY", 5))) << id;
    }
    const size_t before = Started();
    PlayEventSound(2320);
    EXPECT_EQ(Started(), before);
    EXPECT_TRUE(player.Played.empty());
    EXPECT_TRUE(manager.HasSound(2320));
    EXPECT_TRUE(manager.HasSound(12107));
    EXPECT_TRUE(manager.HasSound(2340));
    EXPECT_FALSE(manager.HasSound(9000));
    manager.Settings.DisabledEvents = { 2340, 12000 };
    EXPECT_FALSE(manager.HasSound(2340));
    EXPECT_FALSE(manager.KeystrokeSoundsEnabled());
}

TEST_F(SoundManagerTest, SixSoundsAtOnceDropAllButTheExemptEvents)
{
    for (int i = 0; i < TSoundManager::MaxPlayingSounds; ++i)
        PlayEventSound(i % 2 ? 2340 : 2300);
    EXPECT_EQ(manager.PlayingCount(), 6);
    PlayEventSound(2320);
    EXPECT_EQ(Started(), 6u);
    PlayEventSound(2200);
    EXPECT_EQ(Started(), 7u);
    device.Advance(20);
    EXPECT_TRUE(Began(device.Last(), Sound("AUTOCORRECT")));
    // Once the sounds ended, the next one starts again.
    device.Advance(1200);
    EXPECT_EQ(manager.PlayingCount(), 0);
    PlayEventSound(2320);
    EXPECT_EQ(Started(), 8u);
    EXPECT_EQ(manager.PlayingCount(), 1);
}

TEST_F(SoundManagerTest, AnAutoRepeatedKeyDoesNotRestartItsSoundWhileItPlays)
{
    bool repeating = false;
    SetKeyRepeatQuery([&repeating] { return repeating; });
    PlayEventSound(2300);
    EXPECT_EQ(Started(), 1u);
    // A single press of the key starts the sound again; a repeat does not, until it ended.
    PlayEventSound(2300);
    EXPECT_EQ(Started(), 2u);
    repeating = true;
    PlayEventSound(2300);
    EXPECT_EQ(Started(), 2u);
    EXPECT_EQ(manager.CurrentSoundId, 0);
    // Another event is not held back by the mark.
    PlayEventSound(2320);
    EXPECT_EQ(Started(), 3u);
    device.Advance(1200);
    PlayEventSound(2300);
    EXPECT_EQ(Started(), 4u);
    // The document window's mark of a repeated keystroke works the same way.
    GetKeySounds().MarkPlaying(12000);
    GetKeySounds().MarkPlaying(12000);
    EXPECT_EQ(Started(), 5u);
}

TEST_F(SoundManagerTest, WithoutADeviceThePlayerPlaysEverySound)
{
    device.Refuse = true;
    const std::string own = Write("own.wav", Sound("OWN"));
    manager.Settings.Overrides = { { 2360, own } };
    PlayEventSound(2360);
    PlayEventSound(2320);
    PlayEventSound(2320);
    EXPECT_FALSE(manager.Streaming());
    ASSERT_EQ(player.Played.size(), 3u);
    EXPECT_EQ(player.Played[0], own);
    // A scheme's sample goes to the player through one file of its own, the same each time.
    EXPECT_EQ(player.Played[1], player.Played[2]);
    std::ifstream written(player.Played[1], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), Sound("COPY"));
    // They go with the scheme.
    manager.UnloadScheme();
    EXPECT_FALSE(std::filesystem::exists(player.Played[1]));
    EXPECT_FALSE(GetKeySounds().Mixes());
}

TEST_F(SoundManagerTest, AFormatTheDeviceCannotPlayGoesToThePlayerAlone)
{
    device.Refuse = true;
    device.RefuseAs = TAudioOpen::Unsupported;
    PlayEventSound(2320);
    EXPECT_EQ(player.Played.size(), 1u);
    EXPECT_TRUE(manager.Streaming());
    device.Refuse = false;
    PlayEventSound(2340);
    EXPECT_EQ(player.Played.size(), 1u);
    EXPECT_EQ(manager.PlayingCount(), 1);
    // A sample whose wave is damaged plays nowhere, and streaming goes on.
    const std::vector<uint8_t> notWave = wave::Bytes("not a wave at all");
    EXPECT_FALSE(manager.PlaySample("", notWave, 2320));
    EXPECT_EQ(player.Played.size(), 1u);
    EXPECT_TRUE(manager.Streaming());
}

TEST_F(SoundManagerTest, MessageEventsWithoutASoundGoToTheDesktop)
{
    // The error message has a sample; the warning has none, so the desktop's theme is
    // asked, which has no sound here: silence.
    PlayEventSound(1001);
    EXPECT_EQ(Started(), 1u);
    PlayEventSound(1000);
    EXPECT_EQ(Started(), 1u);
    EXPECT_TRUE(player.Played.empty());
}

TEST_F(SoundManagerTest, UnloadingTheSchemeEndsTheSoundsPlayingFromIt)
{
    PlayEventSound(2320);
    PlayEventSound(2340);
    ASSERT_EQ(manager.PlayingCount(), 2);
    manager.UnloadScheme();
    EXPECT_EQ(manager.PlayingCount(), 0);
    EXPECT_EQ(device.PlayingCount(), 0);
    // The next event loads it again.
    PlayEventSound(2320);
    EXPECT_EQ(manager.PlayingCount(), 1);
}

TEST_F(SoundManagerTest, ASchemeThatCannotBeReadAsksWhetherToKeepIt)
{
    TRecordedMessages messages;
    const std::string bad = Write("bad.ozn", "not a scheme");
    for (const int32_t answer : { mrYes, mrNo }) {
        SCOPED_TRACE(answer);
        TRecordedMessages::Clear();
        TRecordedMessages::Answer() = answer;
        manager.Settings.SchemePath = bad;
        manager.LoadScheme();
        EXPECT_TRUE(manager.SchemeLoaded());
        ASSERT_NE(manager.Scheme(), nullptr);
        EXPECT_TRUE(manager.Scheme()->Valid());
        EXPECT_TRUE(manager.Scheme()->Samples().empty());
        ASSERT_FALSE(TRecordedMessages::Texts().empty());
        EXPECT_NE(TRecordedMessages::Texts().back().find("is corrupted, or is not a valid data plugin"),
                  std::string::npos);
        EXPECT_EQ(manager.Settings.SchemePath, answer == mrYes ? bad : "");
        // The questions did not sound through the half-built scheme.
        EXPECT_EQ(Started(), 0u);
        EXPECT_FALSE(SoundsMuted());
    }
}

TEST_F(SoundManagerTest, KeySoundsAnswerThroughTheManager)
{
    TKeySounds& sounds = GetKeySounds();
    EXPECT_TRUE(sounds.HasSound(12000));
    EXPECT_TRUE(sounds.KeystrokeSoundsOn());
    EXPECT_TRUE(sounds.Mixes());
    sounds.Play(12000, TKeySounds::TInterrupt::No);
    EXPECT_EQ(Started(), 1u);
    sounds.SetMuted(true);
    sounds.Play(12000, TKeySounds::TInterrupt::Yes);
    EXPECT_EQ(Started(), 1u);
    sounds.SetMuted(false);
    manager.SlowPlay = true;
    EXPECT_TRUE(sounds.LastPlaybackBlocked());
    EXPECT_FALSE(sounds.LastPlaybackBlocked());
    sounds.DisableKeystrokeSounds();
    sounds.DisableKeystrokeSounds();
    EXPECT_EQ(manager.Settings.DisabledEvents, (std::vector<int32_t> { 12000, 2300 }));
    EXPECT_FALSE(sounds.KeystrokeSoundsOn());
    sounds.DisableAllSounds();
    // Every event of the Sounds dialog's list: 68 of them.
    EXPECT_EQ(manager.Settings.DisabledEvents.size(), 68u);
    EXPECT_TRUE(manager.Settings.IsDisabled(15000));
}
