/*
 * Tests PlaySystemSound and PlayEventSound against a sound theme built in temporary folders. The
 * fixture points XDG_DATA_HOME and XDG_DATA_DIRS at two temporary folders and installs a fake
 * player that records each path it is asked to play; TearDown removes the player and restores or
 * unsets both variables. AddSound writes a stub file under sounds/freedesktop/stereo in either
 * folder, so each test decides exactly which theme files exist.
 */
#include "foundation/SystemSounds.h"

#include "platform/SoundPlayer.h"
#include "services/SoundManager.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class FakePlayer : public TSoundPlayer
{
public:
    // Only records the path; nothing is opened or played.
    void PlayFile(const std::string& fileName) override { Played.push_back(fileName); }
    std::vector<std::string> Played;
};

// A sound theme folder of its own as the only data folder, and a fake player, for one
// test.
class SystemSounds : public testing::Test
{
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < 2; ++i) {
            // A variable that was not set leaves its optional empty, so TearDown unsets it again
            // instead of leaving the test's value behind.
            if (const char* value = std::getenv(Variables[i]))
                m_saved[i] = value;
        }
        ::setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
        ::setenv("XDG_DATA_DIRS", m_system.Path().c_str(), 1);
        // Installed after the variables are set, so every sound the test asks for goes to the
        // fake.
        SetSoundPlayer(&Player);
    }
    void TearDown() override
    {
        SetSoundPlayer(nullptr);
        for (size_t i = 0; i < 2; ++i) {
            if (m_saved[i])
                ::setenv(Variables[i], m_saved[i]->c_str(), 1);
            else
                ::unsetenv(Variables[i]);
        }
    }

    // Puts a sound file into the theme; returns its path.
    std::string AddSound(const std::string& file, bool userFolder = false)
    {
        const auto folder = (userFolder ? m_home : m_system).Path() / "sounds/freedesktop/stereo";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / file).string();
        // Only the file's presence matters; the fake player never opens it.
        std::ofstream(path) << "RIFF";
        return path;
    }

    FakePlayer Player;

private:
    static constexpr const char* Variables[2] = { "XDG_DATA_HOME", "XDG_DATA_DIRS" };
    TempDir m_home;
    TempDir m_system;
    std::optional<std::string> m_saved[2];
};

TEST_F(SystemSounds, EachTypePlaysItsThemeSound)
{
    const struct
    {
        uint32_t Type;
        const char* File;
    } cases[] = {
        { 48, "dialog-warning.oga" },  { 16, "dialog-error.ogg" }, { 64, "dialog-information.wav" },
        { 32, "dialog-question.oga" }, { 0, "bell.oga" },          { 0xFFFFFFFF, "bell.oga" },
    };
    for (const auto& c : cases)
        AddSound(c.File);
    for (const auto& c : cases) {
        Player.Played.clear();
        PlaySystemSound(c.Type);
        ASSERT_EQ(Player.Played.size(), 1u) << c.Type;
        EXPECT_EQ(std::filesystem::path(Player.Played[0]).filename(), c.File);
    }
}

TEST_F(SystemSounds, AMissingQuestionSoundFallsBackToTheExclamationOnly)
{
    // With an empty theme no type plays anything, not even a fallback.
    for (const uint32_t type : { 32u, 48u, 16u, 64u, 7u }) {
        PlaySystemSound(type);
        EXPECT_TRUE(Player.Played.empty()) << "nothing in the theme, type " << type;
    }
    AddSound("dialog-error.oga");
    AddSound("dialog-information.oga");
    PlaySystemSound(32);
    // With only the error and information sounds present, a question still plays nothing; its one
    // fallback is the warning sound.
    EXPECT_TRUE(Player.Played.empty());
    const std::string warning = AddSound("dialog-warning.oga");
    PlaySystemSound(32);
    EXPECT_EQ(Player.Played, std::vector<std::string> { warning });
}

TEST_F(SystemSounds, TheUsersThemeComesFirstAndOggBeforeWave)
{
    AddSound("dialog-error.wav");
    AddSound("dialog-error.oga");
    // With both present in the system folder, .oga is chosen over .wav.
    PlaySystemSound(16);
    ASSERT_EQ(Player.Played.size(), 1u);
    EXPECT_EQ(std::filesystem::path(Player.Played[0]).filename(), "dialog-error.oga");
    const std::string own = AddSound("dialog-error.wav", true);
    PlaySystemSound(16);
    // A .wav in the user's folder beats the .oga in the system folder, because the folder is
    // searched before the extension.
    EXPECT_EQ(Player.Played.back(), own);
}

TEST_F(SystemSounds, MessageEventsSoundBeforeTheSoundManagerExists)
{
    const std::string warning = AddSound("dialog-warning.oga");
    const std::string error = AddSound("dialog-error.oga");
    const std::string information = AddSound("dialog-information.oga");
    AddSound("bell.oga");
    for (const int32_t event : { 1000, 1001, 1002, 1003, 200, 999, 1004, 12000 })
        PlayEventSound(event);
    // Events 1000 to 1003 play the warning, error, information and warning sounds in that order;
    // 200, 999, 1004 and 12000 play nothing, even though a bell exists.
    EXPECT_EQ(Player.Played, (std::vector<std::string> { warning, error, information, warning }));
}

} // namespace
