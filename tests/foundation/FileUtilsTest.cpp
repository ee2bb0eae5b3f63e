#include "foundation/FileUtils.h"

#include "platform/Drives.h"
#include "support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

TEST(FileNames, RemoveInvalidFileNameCharsKeepsTheRestInOrder)
{
    EXPECT_EQ(RemoveInvalidFileNameChars("Why? Because: yes"), "Why Because yes");
    EXPECT_EQ(RemoveInvalidFileNameChars("a\"b*c/d:e<f>g?h\\i|j"), "abcdefghij");
    // Tab, \x01 and the dot are kept. The length 11 also takes in the literal's terminating NUL,
    // so an embedded NUL must survive as well.
    EXPECT_EQ(RemoveInvalidFileNameChars(std::string("tab\there\x01.", 11)),
              std::string("tab\there\x01.", 11));
}

// Only a dot in the last path component counts: a dotted folder name or a name that starts with a
// dot keeps everything, and a trailing dot is removed on its own.
TEST(FileNames, RemoveFileExtCutsOnlyTheFileNamesExtension)
{
    const struct
    {
        std::string Name;
        std::string Without;
    } cases[] = {
        { "/a/Letter.rtf", "/a/Letter" },
        { "Letter.tar.gz", "Letter.tar" },
        { "/a.d/Letter", "/a.d/Letter" },
        { "/home/.profile", "/home/.profile" },
        { "name.", "name" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveFileExt(c.Name), c.Without) << c.Name;
}

class FileUtils : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_dir.File(name); }

    TempDir m_dir;
};

TEST_F(FileUtils, SameFileContentsComparesEveryByte)
{
    // The file is large enough that the comparison has to read past a first chunk; c has the same
    // length as a, so only its contents can tell them apart.
    const std::string big(200000, 'b');
    WriteFile(Path("a"), big);
    WriteFile(Path("b"), big);
    WriteFile(Path("c"), big.substr(1) + "c"); // same size, differs in the last chunk
    WriteFile(Path("d"), big + "d");
    EXPECT_TRUE(SameFileContents(Path("a"), Path("b")));
    EXPECT_FALSE(SameFileContents(Path("a"), Path("c")));
    EXPECT_FALSE(SameFileContents(Path("a"), Path("d")));
    // A missing file never matches anything, while two empty files do match.
    EXPECT_FALSE(SameFileContents(Path("a"), Path("missing")));
    WriteFile(Path("e"), "");
    WriteFile(Path("f"), "");
    EXPECT_TRUE(SameFileContents(Path("e"), Path("f")));
}

TEST_F(FileUtils, SizesAre64BitAndMinusOneWhenUnknown)
{
    EXPECT_EQ(GetFileSizeByName(Path("missing")), -1);
    EXPECT_EQ(GetFileSizeOnDisk(Path("missing")), -1);
    // A folder has no file size either, so it also gives -1.
    EXPECT_EQ(GetFileSizeByName(m_dir.Path().string()), -1);

    const int64_t fiveGiB = int64_t { 5 } << 30;
    {
        std::ofstream(Path("sparse"));
    }
    // resize_file makes a 5 GiB sparse file without writing any data, so this checks that sizes
    // above 32 bits come back intact.
    fs::resize_file(Path("sparse"), static_cast<uintmax_t>(fiveGiB));
    EXPECT_EQ(GetFileSizeByName(Path("sparse")), fiveGiB);

    const int64_t cluster = GetClusterSize(m_dir.Path().string());
    ASSERT_GT(cluster, 1);
    WriteFile(Path("small"), "x");
    EXPECT_EQ(GetFileSizeByName(Path("small")), 1);
    // A one-byte file still takes up one whole cluster on disk.
    EXPECT_EQ(GetFileSizeOnDisk(Path("small")), cluster);
}

TEST_F(FileUtils, FileTimesAreLocalToTwoSecondsOrNowWithoutAFile)
{
    WriteFile(Path("timed"), "t");
    // 2021-03-04 05:06:07 local time, whatever the time zone.
    std::tm local {};
    // tm_year counts from 1900 and tm_mon from 0, so 121 and 2 mean 2021 and March; tm_isdst -1
    // lets mktime decide whether daylight saving applies.
    local.tm_year = 121;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    const auto seconds = std::chrono::seconds(std::mktime(&local));
    fs::last_write_time(Path("timed"),
                        fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(seconds)));

    const TDateTimeParts parts = DecodeDateTime(GetFileModifiedTime(Path("timed")));
    EXPECT_EQ(parts.Year, 2021);
    EXPECT_EQ(parts.Month, 3);
    EXPECT_EQ(parts.Day, 4);
    EXPECT_EQ(parts.Hour, 5);
    EXPECT_EQ(parts.Minute, 6);
    // Second 7 reads back as 6, because the time is kept to two seconds and rounded down.
    EXPECT_EQ(parts.Second, 6);
    // The birth time cannot be set; the file was born in this test.
    EXPECT_LE(GetFileCreatedTime(Path("timed")), Now());
    EXPECT_GT(GetFileCreatedTime(Path("timed")), Now() - 1);

    const TDateTime before = Now();
    const TDateTime missing = GetFileModifiedTime(Path("missing"));
    EXPECT_GE(missing, before);
    // Without a file the result is the current time, here within five seconds; TDateTime counts in
    // days, so one second is 1/86400.
    EXPECT_LT(missing - before, 1.0 / 86400 * 5);
}

TEST(NewGuidText, IsUpperCaseWithoutBracesAndNewEachTime)
{
    const std::string first = NewGuidText();
    // The text must be 8-4-4-4-12 groups of uppercase hex digits, with no braces.
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")))
        << first;
    EXPECT_NE(NewGuidText(), first);
}

} // namespace
