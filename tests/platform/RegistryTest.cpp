/*
 * Exercises TRegistry, a session over one registry text file. OpenKey picks a current key,
 * optionally creating it with its parents, and value reads, writes and deletes act on that key
 * only. Changes stay in memory until Flush or the destructor writes them. A flush merges with what
 * other sessions wrote to the same file, so concurrent sessions keep each other's values and the
 * later flush wins on a conflict. Further tests cover failed flushes, a damaged file being set
 * aside, and the default file under XDG_CONFIG_HOME.
 */
#include "platform/Registry.h"

#include "support/Hex.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Reads in binary so line ends and bytes compare exactly.
std::string FileText(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class RegistryTest : public ::testing::Test
{
protected:
    TempDir m_dir;
    // The file sits two folders below the temporary folder, and neither folder exists until a
    // flush creates it.
    const std::string m_file { m_dir.File("config/Pelorind/Registry.txt") };
};

} // namespace

TEST_F(RegistryTest, KeysAreCreatedWithTheirParentsAndFoundInAnyCase)
{
    {
        TRegistry registry(m_file);
        // With KeyCreation::No a missing key is not created, the call fails, and no key is
        // current.
        EXPECT_FALSE(registry.OpenKey("\\Software\\Pelorind\\Internal\\TOC", KeyCreation::No));
        EXPECT_FALSE(registry.HasCurrentKey());
        // Creation makes every missing parent too, so the shorter path below exists.
        EXPECT_TRUE(registry.OpenKey("\\Software\\Pelorind\\Internal\\TOC", KeyCreation::Yes));
        EXPECT_TRUE(registry.KeyExists("software\\PELORIND"));
        EXPECT_FALSE(registry.KeyExists("Software\\Pelorind\\TOC"));
        EXPECT_TRUE(registry.OpenKey("SOFTWARE\\pelorind\\internal\\toc", KeyCreation::No));
        EXPECT_TRUE(registry.WriteInteger("Flags", 31));
        // FLAGS names the same value as Flags: the number is replaced, but the file keeps the
        // first spelling, as the expected text shows.
        EXPECT_TRUE(registry.WriteInteger("FLAGS", 32));
        // A key created with no values is still written as a header.
        EXPECT_TRUE(registry.OpenKey("Software\\Pelorind\\Empty", KeyCreation::Yes));
    }
    // The file is written when the block's session ends: a comment line, then for each key a blank
    // line and its header. Empty precedes Internal although it was created later, and the parent
    // keys above them, with no values, get no header of their own.
    EXPECT_EQ(FileText(m_file), "; Pelorind settings of the current user\n"
                                "\n[Software\\Pelorind\\Empty]\n"
                                "\n[Software\\Pelorind\\Internal\\TOC]\n"
                                "\"Flags\"=dword:00000020\n");

    TRegistry registry(m_file);
    EXPECT_TRUE(registry.KeyExists("Software\\Pelorind\\Empty"));
    ASSERT_TRUE(registry.OpenKey("software\\pelorind\\internal\\toc", KeyCreation::No));
    EXPECT_EQ(registry.ReadInteger("flags"), 32);
}

TEST_F(RegistryTest, ValueOperationsNeedACurrentKey)
{
    TRegistry registry(m_file);
    ASSERT_TRUE(registry.OpenKey("Software", KeyCreation::Yes));
    ASSERT_TRUE(registry.WriteString("Name", "x"));
    // A failed open leaves no key current, as does closing.
    EXPECT_FALSE(registry.OpenKey("Missing", KeyCreation::No));
    // With no current key every value call fails, even for a name the Software key holds.
    EXPECT_FALSE(registry.ValueExists("Name"));
    EXPECT_EQ(registry.ReadString("Name"), std::nullopt);
    EXPECT_FALSE(registry.WriteInteger("Name", 1));
    EXPECT_FALSE(registry.DeleteValue("Name"));
    ASSERT_TRUE(registry.OpenKey("Software", KeyCreation::No));
    registry.CloseKey();
    EXPECT_FALSE(registry.ValueExists("Name"));
    EXPECT_FALSE(registry.WriteString("Other", "y"));

    ASSERT_TRUE(registry.OpenKey("Software", KeyCreation::No));
    // Deleting matches without regard to case and reports whether a value was there, so the second
    // delete fails.
    EXPECT_TRUE(registry.DeleteValue("NAME"));
    EXPECT_FALSE(registry.ValueExists("Name"));
    EXPECT_FALSE(registry.DeleteValue("Name"));
}

TEST_F(RegistryTest, ValuesReadAcrossTypes)
{
    // A set written field goes through WriteInteger, otherwise writtenText goes through
    // WriteString; integer and text are what ReadInteger and ReadString must return.
    struct Case
    {
        std::optional<int32_t> written;
        std::string_view writtenText;
        std::optional<int32_t> integer;
        std::optional<std::string> text;
    };
    using namespace std::string_view_literals;
    // A text reads as an integer only when it is a whole signed decimal in int32 range. A trailing
    // blank, letters, empty text and 2147483648 (one above INT32_MAX) give nullopt, and integers
    // read as text give their decimal form.
    const Case cases[] = {
        { 42, {}, 42, "42" },
        { -1, {}, -1, "-1" },
        { INT32_MIN, {}, INT32_MIN, "-2147483648" },
        { {}, "17", 17, "17" },
        { {}, "-7", -7, "-7" },
        { {}, "abc", std::nullopt, "abc" },
        { {}, "12 ", std::nullopt, "12 " },
        { {}, "2147483648", std::nullopt, "2147483648" },
        { {}, "", std::nullopt, "" },
        { {}, "5\0tail"sv, 5, "5" }, // texts end at their first NUL
    };
    {
        TRegistry registry(m_file);
        ASSERT_TRUE(registry.OpenKey("Types", KeyCreation::Yes));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::string name = "v" + std::to_string(i);
            if (cases[i].written)
                registry.WriteInteger(name, *cases[i].written);
            else
                registry.WriteString(name, cases[i].writtenText);
        }
    }
    // A new session reads the file, so every value has gone through a write and a parse.
    TRegistry registry(m_file);
    ASSERT_TRUE(registry.OpenKey("Types", KeyCreation::No));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "v" + std::to_string(i);
        EXPECT_EQ(registry.ReadInteger(name), cases[i].integer) << name;
        EXPECT_EQ(registry.ReadString(name), cases[i].text) << name;
    }
    EXPECT_EQ(registry.ReadInteger("absent"), std::nullopt);
}

TEST_F(RegistryTest, ChangesReachTheFileWhenTheSessionEnds)
{
    {
        TRegistry reader(m_file);
        // A failed open on a file that does not exist yet.
        EXPECT_FALSE(reader.OpenKey("Software", KeyCreation::No));
    }
    // Reading alone writes nothing, not even the folder.
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "config"));

    // Held in a unique_ptr so the session can be ended at a chosen point while other sessions live
    // on.
    auto writer = std::make_unique<TRegistry>(m_file);
    ASSERT_TRUE(writer->OpenKey("Software", KeyCreation::Yes));
    writer->WriteString("Text", "line one\r\nline \"two\"\t\xE9");
    // Opened before the writer ends, this session sees no Software key, so the write has not
    // reached the file yet.
    TRegistry early(m_file);
    EXPECT_FALSE(early.KeyExists("Software"));
    // Ending the writer flushes it, and the text with CRLF, quotes, a tab and a byte above 0x7F
    // must come back unchanged.
    writer.reset();

    TRegistry later(m_file);
    ASSERT_TRUE(later.OpenKey("Software", KeyCreation::No));
    EXPECT_EQ(later.ReadString("Text"), "line one\r\nline \"two\"\t\xE9");
}

TEST_F(RegistryTest, SessionsMergeTheirChanges)
{
    {
        TRegistry setup(m_file);
        setup.OpenKey("Shared", KeyCreation::Yes);
        setup.WriteString("Old", "to be deleted");
        setup.WriteInteger("Kept", 1);
    }
    // Both sessions load the file as setup left it, then change it independently.
    TRegistry first(m_file);
    TRegistry second(m_file);
    first.OpenKey("Shared", KeyCreation::No);
    // Second loaded Old and flushes later, yet Old stays deleted, so a flush applies the session's
    // own changes rather than writing its whole copy.
    first.DeleteValue("Old");
    first.WriteInteger("Both", 1);
    first.WriteInteger("First", 1);
    second.OpenKey("Shared", KeyCreation::No);
    second.WriteInteger("Both", 2);
    second.OpenKey("Second\\Key", KeyCreation::Yes);
    second.WriteInteger("Second", 2);
    // First flushes before second, so on Both second's 2 must win.
    first.Flush();
    second.Flush();

    // The later flush wins where both wrote; nothing else of either is lost.
    TRegistry result(m_file);
    ASSERT_TRUE(result.OpenKey("Shared", KeyCreation::No));
    EXPECT_FALSE(result.ValueExists("Old"));
    EXPECT_EQ(result.ReadInteger("Kept"), 1);
    EXPECT_EQ(result.ReadInteger("Both"), 2);
    EXPECT_EQ(result.ReadInteger("First"), 1);
    ASSERT_TRUE(result.OpenKey("Second\\Key", KeyCreation::No));
    EXPECT_EQ(result.ReadInteger("Second"), 2);

    // A flushing session sees what the others wrote.
    second.OpenKey("Shared", KeyCreation::No);
    // First was written only by first, so second's flush also took in the file's current content.
    EXPECT_EQ(second.ReadInteger("First"), 1);
}

TEST_F(RegistryTest, ConcurrentSessionsLoseNoValue)
{
    // Six threads each run ten sessions, and each session writes one value with a distinct name,
    // 60 values in all.
    constexpr int Threads = 6;
    constexpr int Rounds = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([this, t] {
            for (int round = 0; round < Rounds; ++round) {
                // Each round opens a fresh session that flushes in its destructor, so sessions
                // overlap across threads; a value lost between one session's read and another's
                // write fails the check below.
                TRegistry registry(m_file);
                registry.OpenKey("Race", KeyCreation::Yes);
                registry.WriteInteger("t" + std::to_string(t) + "r" + std::to_string(round), round);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    TRegistry registry(m_file);
    ASSERT_TRUE(registry.OpenKey("Race", KeyCreation::No));
    for (int t = 0; t < Threads; ++t)
        for (int round = 0; round < Rounds; ++round)
            EXPECT_EQ(registry.ReadInteger("t" + std::to_string(t) + "r" + std::to_string(round)),
                      round);
}

TEST_F(RegistryTest, FailedFlushNamesTheFileAndKeepsTheChanges)
{
    // A plain file named config stands where the registry file's folder must go, so creating the
    // folders fails.
    const std::filesystem::path blocker = m_dir.Path() / "config";
    std::ofstream(blocker) << "a file where the folder should be";
    TRegistry registry(m_file);
    registry.OpenKey("Software", KeyCreation::Yes);
    registry.WriteInteger("Value", 7);
    try {
        registry.Flush();
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        // The error text must contain the registry file's path.
        EXPECT_NE(std::string(error.what()).find(m_file), std::string::npos) << error.what();
    }

    // With the blocker gone, a second Flush succeeds and writes 7, so the failed flush kept the
    // change.
    std::filesystem::remove(blocker);
    registry.Flush();
    TRegistry reread(m_file);
    ASSERT_TRUE(reread.OpenKey("Software", KeyCreation::No));
    EXPECT_EQ(reread.ReadInteger("Value"), 7);
}

TEST_F(RegistryTest, DestructorSwallowsAFailedFlush)
{
    // The session ends inside EXPECT_NO_THROW, so the destructor's flush meets the same blocker
    // and must not throw.
    std::ofstream(m_dir.Path() / "config") << "blocks the folder";
    EXPECT_NO_THROW({
        TRegistry registry(m_file);
        registry.OpenKey("Software", KeyCreation::Yes);
    });
}

// Lines no save writes mean the file is damaged: rather than dropping them at the next
// write, the file is kept aside whole and the store starts from nothing. A file with only
// good lines stays where it is.
TEST_F(RegistryTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    // The folders are made first so the damaged text can be written straight to the file.
    std::filesystem::create_directories(m_dir.Path() / "config/Pelorind");
    // Each text breaks one rule a save keeps: a short dword, bytes that cannot be read, an
    // unterminated string, a NUL inside a string. The good lines before the damage are dropped
    // with the rest.
    const std::string damaged[] = {
        "[Software]\n\"Good\"=dword:00000005\n\"Bad\"=dword:5\n",
        "[Software]\n\"Good\"=dword:00000005\n\xFF\xFE garbage\n",
        "[Software]\n\"Good\"=dword:00000005\n\"Cut\"=\"no end",
        std::string("[Software]\n\"Good\"=\"a") + '\0' + "b\"\n",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(::testing::PrintToString(text));
        std::filesystem::remove(m_file);
        std::ofstream(m_file, std::ios::binary) << text;
        std::string keptAs;
        {
            TRegistry registry(m_file);
            // The set-aside name must start with the file's path and ".corrupt-"; the rest of it
            // is not checked.
            keptAs = registry.SetAsideFileName();
            EXPECT_TRUE(keptAs.starts_with(m_file + ".corrupt-")) << keptAs;
            // The store starts empty, so even the Software key of the good lines is gone.
            EXPECT_FALSE(registry.OpenKey("Software", KeyCreation::No));
            ASSERT_TRUE(registry.OpenKey("Software", KeyCreation::Yes));
            registry.WriteInteger("New", 6);
        }
        // The set-aside file keeps the damaged text byte for byte.
        EXPECT_EQ(FileText(keptAs), text);
        EXPECT_EQ(FileText(m_file), "; Pelorind settings of the current user\n"
                                    "\n[Software]\n"
                                    "\"New\"=dword:00000006\n");
        std::filesystem::remove(keptAs);
    }
    // Comment and blank lines count as good lines, so this file is read in place and nothing is
    // set aside.
    std::ofstream(m_file, std::ios::binary | std::ios::trunc)
        << "; a comment\n\n[Software]\n\"Good\"=dword:00000005\n";
    TRegistry registry(m_file);
    EXPECT_TRUE(registry.SetAsideFileName().empty());
    ASSERT_TRUE(registry.OpenKey("Software", KeyCreation::No));
    EXPECT_EQ(registry.ReadInteger("Good"), 5);
}

TEST(Registry, CurrentUserFileFollowsXdgConfigHome)
{
    // Saves the variable so it can be restored at the end, since setenv changes the environment
    // for the tests that follow.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    TempDir first;
    TempDir second;
    ::setenv("XDG_CONFIG_HOME", first.Path().c_str(), 1);
    // The variable is read at each call, so changing it moves the file.
    EXPECT_EQ(CurrentUserRegistryFile(), first.File("Pelorind/Registry.txt"));
    ::setenv("XDG_CONFIG_HOME", second.Path().c_str(), 1);
    {
        // A session built without a file name takes the current user file as it stands at
        // construction.
        TRegistry registry;
        EXPECT_EQ(registry.FileName(), second.File("Pelorind/Registry.txt"));
        registry.OpenKey("Software", KeyCreation::Yes);
    }
    // Creating a key and ending the session writes the file, folders included, under the second
    // folder.
    EXPECT_TRUE(std::filesystem::exists(second.File("Pelorind/Registry.txt")));
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}
