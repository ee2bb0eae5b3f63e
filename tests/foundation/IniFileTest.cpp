/*
 * Tests the INI file wrapper. In Read mode it loads the file and answers lookups by section and
 * name; in Write mode it only collects lines and writes them on Flush or in the destructor.
 * OpenSection picks the section that later reads or writes use, and KeyPrefix goes in front of
 * every section name, whether reading or writing. The fixture gives each test a temporary
 * directory and a file that can be written and read back as raw bytes.
 */
#include "foundation/IniFile.h"

#include "support/Hex.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Binary mode keeps the CR and LF bytes exactly as the tests give them.
    void WriteFile(std::string_view text) const { std::ofstream(m_file, std::ios::binary) << text; }
    std::string FileText() const
    {
        std::ifstream file(m_file, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempDir m_dir;
    // Must stay declared after m_dir, since it is initialised from it.
    const std::string m_file { m_dir.File("Pelorind.ini") };
};

} // namespace

TEST_F(IniFileTest, ReadsNamesAndValuesAsTheyStand)
{
    WriteFile("lost=before any header\r\n"
              "[General]\r\n"
              "Name=Value\r"
              "ab=\n"
              "a=\r\n"
              "Pair=x=y\r\n"
              " Spaced = both \r\n"
              "NoEquals\r\n"
              "=empty name\r\n"
              "[=open\r\n"
              "\\=back\r\n"
              "]=close\r\n"
              "Dup=first\r\n"
              "DUP=second\r\n"
              "[Other]\r\n"
              "Name=other\r\n"
              "[GENERAL]\r\n"
              "Later=merged\r\n"
              "[Unclosed\r\n"
              "Key=v\r\n"
              "[x]\n"
              "xy=1");
    // The text mixes CR LF, lone CR and lone LF endings, repeats sections in another case, and has
    // lines before any header, which are lost.
    TIniFile ini(m_file, IniFileMode::Read);
    struct Case
    {
        std::string_view section;
        std::string_view name;
        std::string_view expected;
    };
    const Case cases[] = {
        { "General", "Name", "Value" },
        { "general", "NAME", "Value" },
        { "General", "ab", "" },
        { "General", "a", "(default)" }, // "a=" is too short to be a line
        { "General", "Pair", "x=y" },
        { "General", " Spaced ", " both " },
        { "General", "Spaced", "(default)" },
        { "General", "NoEquals", "(default)" },
        { "General", "", "empty name" },
        { "General", "[", "open" },
        { "General", "\\", "back" },
        { "General", "]", "close" },
        { "General", "Dup", "first" },
        { "General", "Later", "merged" },
        { "General", "lost", "(default)" },
        { "Other", "Name", "other" },
        { "Unclose", "Key", "v" },
        { "x", "xy", "1" },
        { "Missing", "Name", "(default)" },
    };
    // Sections and names match regardless of case, and the first of two names that differ only in
    // case wins. Spaces around names and values are kept, and a repeated section merges with the
    // first.
    for (const Case& c : cases) {
        ini.OpenSection(c.section);
        EXPECT_EQ(ini.ReadString(c.name, "(default)"), c.expected) << c.section << "/" << c.name;
    }
    // The header without ] lost its last character and became Unclose. With KeyPrefix "Gen",
    // looking up "eral" finds "General".
    EXPECT_TRUE(ini.SectionExists("UNCLOSE"));
    EXPECT_FALSE(ini.SectionExists("Unclosed"));
    ini.KeyPrefix = "Gen";
    EXPECT_TRUE(ini.SectionExists("eral"));
}

TEST_F(IniFileTest, IntegersAndBooleans)
{
    WriteFile("[Values]\r\n"
              "Big=500\r\nSmall=5\r\nNegative=-3\r\nEqual=1000\r\nWord=abc\r\n"
              "Blank= 5\r\nEmpty=\r\nHuge=2147483648\r\n"
              "One=1\r\nZero=0\r\nTrue=true\r\nTwo=2\r\n");
    TIniFile ini(m_file, IniFileMode::Read);
    ini.OpenSection("Values");
    struct IntegerCase
    {
        const char* name;
        int32_t min;
        int32_t max;
        int32_t defaultValue;
        int32_t expected;
    };
    const IntegerCase integers[] = {
        { "Big", 10, 400, 100, 400 },
        { "Small", 10, 400, 100, 10 },
        { "Negative", -5, 5, 0, -3 },
        { "Equal", 10, 400, 1000, 1000 }, // equal to the default: not clamped
        { "Equal", 10, 400, 999, 400 },
        { "Word", 10, 400, 77, 77 },
        { "Blank", 0, 10, 7, 7 },
        { "Empty", 0, 10, 7, 7 },
        { "Huge", 0, 10, 7, 7 },
        { "Absent", 0, 10, -5, -5 },
    };
    // Values outside the range clamp to min or max, unless the value equals the default, which is
    // returned as it is. For example, Equal=1000 returns 1000 with default 1000 but 400 with
    // default 999. Words, a leading space, empty text and values beyond int32 give the default.
    for (const IntegerCase& c : integers)
        EXPECT_EQ(ini.ReadInteger(c.name, c.min, c.max, c.defaultValue), c.expected) << c.name;

    struct BoolCase
    {
        const char* name;
        bool defaultValue;
        bool expected;
    };
    const BoolCase booleans[] = {
        { "One", false, true }, { "Zero", true, false },  { "True", true, false },
        { "Two", true, false }, { "Absent", true, true }, { "Absent", false, false },
    };
    // Of the values tried, only 1 reads true; 0, 2 and "true" read false, and an absent name gives
    // the default.
    for (const BoolCase& c : booleans)
        EXPECT_EQ(ini.ReadBool(c.name, c.defaultValue), c.expected) << c.name;
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty)
{
    TIniFile ini(m_dir.File("absent.ini"), IniFileMode::Read);
    EXPECT_FALSE(ini.SectionExists("General"));
    ini.OpenSection("General");
    EXPECT_EQ(ini.ReadString("Name", "default"), "default");
    // A missing file reads as empty and is not created by reading.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("absent.ini")));
}

TEST_F(IniFileTest, WritesOneLinePerValue)
{
    WriteFile("[Old]\r\nOld=content\r\n");
    // Write mode replaces the old file without reading it, so the [Old] section is gone.
    TIniFile ini(m_file, IniFileMode::Write);
    ini.KeyPrefix = "\\Software\\Pelorind Word Processor\\";
    ini.OpenSection("General");
    ini.WriteInteger("Number", -12);
    ini.WriteBool("On", true);
    ini.WriteBool("Off", false);
    ini.WriteString("Text", "a\r\nb\rc\nd\r\n\r\n");
    ini.WriteString("Line\nName", "x");
    ini.OpenSection("Empty");
    ini.OpenSection("General");
    ini.WriteString("Again", "");
    // Write mode never reads.
    EXPECT_FALSE(ini.SectionExists("General"));
    EXPECT_EQ(ini.ReadString("Again", "default"), "default");
    ini.Flush();
    // Each header carries the prefix. CR LF, lone CR and lone LF each become "||". An empty
    // section is still written. Reopening General starts a new block instead of joining the first
    // one, and a blank line comes before each header after the first.
    EXPECT_EQ(FileText(), "[\\Software\\Pelorind Word Processor\\General]\r\n"
                          "Number=-12\r\n"
                          "On=1\r\n"
                          "Off=0\r\n"
                          "Text=a||b||c||d||||\r\n"
                          "Line||Name=x\r\n"
                          "\r\n"
                          "[\\Software\\Pelorind Word Processor\\Empty]\r\n"
                          "\r\n"
                          "[\\Software\\Pelorind Word Processor\\General]\r\n"
                          "Again=\r\n");
}

TEST_F(IniFileTest, DestructorWritesWhatWasNotFlushed)
{
    {
        TIniFile ini(m_file, IniFileMode::Write);
    }
    // Even with nothing written, the destructor creates an empty file.
    EXPECT_TRUE(std::filesystem::exists(m_file));
    EXPECT_EQ(FileText(), "");
    {
        TIniFile ini(m_file, IniFileMode::Write);
        ini.OpenSection("A");
        ini.Flush();
        ini.WriteInteger("Late", 1);
    }
    // The file ends up holding both the flushed header and the line written after the Flush.
    EXPECT_EQ(FileText(), "[A]\r\nLate=1\r\n");
    {
        TIniFile ini(m_file, IniFileMode::Write);
        ini.OpenSection("B");
        ini.Flush();
        WriteFile("changed since");
    }
    // With nothing added since the Flush, the destructor leaves the file alone, so the outside
    // change stays.
    EXPECT_EQ(FileText(), "changed since"); // nothing new to write
}

TEST_F(IniFileTest, FlushFailureNamesTheFile)
{
    const std::string file = m_dir.File("missing folder/Pelorind.ini");
    EXPECT_NO_THROW({
        TIniFile ini(file, IniFileMode::Write);
        ini.OpenSection("General");
        try {
            // Flushing into a folder that does not exist throws std::system_error naming the path.
            // The outer EXPECT_NO_THROW also checks that the destructor does not throw afterwards.
            ini.Flush();
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& error) {
            EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
        }
    });
}

TEST_F(IniFileTest, WrittenFileReadsBack)
{
    std::string longText;
    // Three hundred entries of at least seven bytes each give a text over 2000 bytes.
    for (int i = 0; i < 300; ++i)
        longText += "entry" + std::to_string(i) + " ";
    // Zero, LF, CR and 255 must all survive the binary round trip.
    const std::vector<uint8_t> bytes { 0x00, 0x0A, 0x0D, 0xFF };
    const std::string prefix = "\\Software\\Pelorind Word Processor\\";
    {
        TIniFile ini(m_file, IniFileMode::Write);
        ini.KeyPrefix = prefix;
        ini.OpenSection("General");
        ini.WriteInteger("Docs", 10);
        ini.WriteWideString("UserName", u"Jürgen \U0001F600");
        ini.WriteString("Blank", "");
        // From here on, values go to sections under the longer prefix, so reading them back needs
        // the same prefix.
        ini.KeyPrefix = prefix + "OverusedWords\\";
        ini.WriteLongString("Words", longText);
        ini.WriteBinary("Data", bytes);
        ini.KeyPrefix = prefix;
        // Reopening General adds a second block, which merges with the first when the file is
        // read.
        ini.OpenSection("General");
        ini.WriteBool("Later", true);
    }
    TIniFile ini(m_file, IniFileMode::Read);
    ini.KeyPrefix = prefix;
    EXPECT_TRUE(ini.SectionExists("General"));
    ini.OpenSection("General");
    EXPECT_EQ(ini.ReadInteger("Docs", 0, 99, 5), 10);
    EXPECT_EQ(ini.ReadWideString("UserName", u""), u"Jürgen \U0001F600");
    EXPECT_EQ(ini.ReadWideString("Blank", u"default"), u"");
    EXPECT_TRUE(ini.ReadBool("Later", false));
    ini.KeyPrefix = prefix + "OverusedWords\\";
    EXPECT_EQ(ini.ReadLongString("Words", ""), longText);
    EXPECT_EQ(ini.ReadBinary("Data"), bytes);
    // An absent long string gives the default.
    EXPECT_EQ(ini.ReadLongString("Absent", "default"), "default");
}
