/*
 * Checks the settings store that keeps registry-style keys in a text file. The fixture points
 * XDG_CONFIG_HOME at a temporary folder for the span of each test and restores or removes it
 * afterwards, so every store opened in a test reads and writes the same file there. Values are
 * written under a section opened below the key prefix; one store writes and flushes, and a second
 * store opened later must read the same values back.
 */
#include "foundation/RegistryEx.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

constexpr const char* Prefix = "\\Software\\Pelorind Word Processor\\";

// The registry of these tests lives in their own folder: the store takes its place
// from XDG_CONFIG_HOME.
class RegistryExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old value is kept only if it was set, so TearDown knows whether to restore or unset
        // it.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_oldConfigHome = old;
        ::setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_oldConfigHome)
            ::setenv("XDG_CONFIG_HOME", m_oldConfigHome->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    std::string FileText() const
    {
        // The store's file lies in the program's subfolder of the config folder set up in SetUp.
        std::ifstream file(m_dir.File("Pelorind/Registry.txt"), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempDir m_dir;
    std::optional<std::string> m_oldConfigHome;
};

} // namespace

TEST_F(RegistryExTest, SectionsAreKeysBelowThePrefix)
{
    {
        TRegistryEx store;
        store.KeyPrefix = Prefix;
        // A section does not exist until it is opened, and opening it creates it.
        EXPECT_FALSE(store.SectionExists("Internal\\TOC"));
        store.OpenSection("Internal\\TOC");
        EXPECT_TRUE(store.SectionExists("Internal\\TOC"));
        store.WriteInteger("Levels", 3);
        store.WriteBool("Links", true);
        store.WriteString("Caption", "Contents\r\nof \"this\"");
        store.WriteString("Gone", "x");
        // Deleting succeeds only once; a second delete of the same name reports false.
        EXPECT_TRUE(store.DeleteValue("Gone"));
        EXPECT_FALSE(store.DeleteValue("Gone"));
        store.Flush();
    }
    // The section header leaves out the prefix's leading backslash, values come sorted by name
    // rather than in written order, strings escape CR, LF and quotes, and integers are written as
    // eight hex digits.
    EXPECT_NE(FileText().find("[Software\\Pelorind Word Processor\\Internal\\TOC]\n"
                              "\"Caption\"=\"Contents\\r\\nof \\\"this\\\"\"\n"
                              "\"Levels\"=dword:00000003\n"
                              "\"Links\"=dword:00000001\n"),
              std::string::npos)
        << FileText();

    TRegistryEx store;
    store.KeyPrefix = Prefix;
    // Section names compare ignoring case.
    EXPECT_TRUE(store.SectionExists("internal\\toc"));
    store.OpenSection("Internal\\TOC");
    EXPECT_EQ(store.ReadInteger("Levels", 1, 9, 5), 3);
    EXPECT_TRUE(store.ReadBool("Links", false));
    EXPECT_EQ(store.ReadString("Caption", ""), "Contents\r\nof \"this\"");
    // The deleted value is gone from the file, so the default comes back.
    EXPECT_EQ(store.ReadString("Gone", "deleted"), "deleted");
}

// Stored values are clamped to [min, max], but the default is returned as given even when it lies
// outside, as 1000 and -1 show.
TEST_F(RegistryExTest, StoredIntegersAreClampedButNotTheDefault)
{
    TRegistryEx store;
    store.OpenSection("Numbers");
    store.WriteInteger("High", 500);
    store.WriteInteger("Low", 5);
    store.WriteInteger("Zero", 0);
    store.WriteString("Text", "250");
    store.WriteString("Word", "abc");
    struct Case
    {
        const char* name;
        int32_t min;
        int32_t max;
        int32_t defaultValue;
        int32_t expected;
        // Nonzero numbers read as true and zero as false; text that is not a number, and absent
        // values, give the default.
        std::optional<bool> storedBool; // none: ReadBool gives its default
    };
    const Case cases[] = {
        { "High", 10, 400, 100, 400, true },
        { "Low", 10, 400, 100, 10, true },
        { "Zero", 0, 400, 100, 0, false },
        { "Text", 10, 200, 100, 200, true },           // a decimal text reads as its number
        { "Word", 10, 400, 1000, 1000, std::nullopt }, // any other text as the default
        { "Absent", 10, 400, 1000, 1000, std::nullopt },
        { "Absent", 10, 400, -1, -1, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.ReadInteger(c.name, c.min, c.max, c.defaultValue), c.expected) << c.name;
        for (bool defaultValue : { false, true })
            EXPECT_EQ(store.ReadBool(c.name, defaultValue), c.storedBool.value_or(defaultValue))
                << c.name;
    }
}

TEST_F(RegistryExTest, FailedOpenLeavesNoSectionCurrent)
{
    TRegistryEx store;
    store.OpenSection("Good");
    store.WriteString("Value", "kept");
    std::string tooDeep;
    // 600 nested levels make opening fail; after that no section is current, so reads give the
    // default and the write is dropped.
    for (int i = 0; i < 600; ++i)
        tooDeep += "k\\";
    store.OpenSection(tooDeep);
    EXPECT_EQ(store.ReadString("Value", "default"), "default");
    store.WriteString("Value", "lost");
    // Reopening the good section shows its value untouched by the write made while no section was
    // open.
    store.OpenSection("Good");
    EXPECT_EQ(store.ReadString("Value", "default"), "kept");
}

TEST_F(RegistryExTest, LongStringsAndBinaryRoundTrip)
{
    // Builds a text of well over a thousand characters with tabs and commas, well beyond a short
    // value.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "word" + std::to_string(i) + (i % 7 ? " " : ",\t");
    // The bytes cover the edges of the signed and unsigned ranges.
    const std::vector<uint8_t> bytes { 0x00, 0x7F, 0x80, 0xFF };
    {
        TRegistryEx store;
        // No section is opened, so the values live directly at the longer prefix.
        store.KeyPrefix = std::string(Prefix) + "Internal\\Envelopes\\";
        store.WriteLongString("AddrFont", text);
        store.WriteBinary("Data", bytes);
    }
    TRegistryEx store;
    store.KeyPrefix = std::string(Prefix) + "Internal\\Envelopes\\";
    EXPECT_EQ(store.ReadLongString("AddrFont", "default"), text);
    EXPECT_EQ(store.ReadBinary("Data"), bytes);
    // A missing long string falls back to its default.
    EXPECT_EQ(store.ReadLongString("Absent", "default"), "default");
}
