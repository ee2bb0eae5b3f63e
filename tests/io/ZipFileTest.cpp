#include "formats/ZipFile.h"

#include "formats/ZipPackage.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

const std::string Folder = "/pkg/";

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::string MemberText(const TUnpackedZip& zip, const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!zip.ReadMember(Folder + name, bytes))
        return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

uint32_t Read16(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes.at(at) | bytes.at(at + 1) << 8;
}

} // namespace

TEST(ZipFile, WritesMembersThatTheReaderReadsBack)
{
    TRecordedMessages messages;
    TempDir dir;
    const std::string text = "{\\rtf1 " + std::string(20000, 'q') + "}";
    WriteFile(dir.File("a.rtf"), text);
    WriteFile(dir.File("other.rtf"), "second");
    WriteFile(dir.File("README"), "plain");
    for (const bool storeOnly : { false, true }) {
        SCOPED_TRACE(storeOnly ? "stored" : "deflated");
        const std::string archive = dir.File(storeOnly ? "stored.zip" : "deflated.zip");
        TZipFile zip;
        zip.StoreOnly = storeOnly;
        ASSERT_TRUE(zip.Open(archive));
        // The same name again, also in other letter case, is numbered from 2.
        EXPECT_TRUE(zip.AddFile(dir.File("a.rtf"), "a.rtf"));
        EXPECT_TRUE(zip.AddFile(dir.File("other.rtf"), "a.rtf"));
        EXPECT_TRUE(zip.AddFile(dir.File("other.rtf"), "A.RTF"));
        EXPECT_TRUE(zip.AddFile(dir.File("README"), "README"));
        EXPECT_TRUE(zip.AddFile(dir.File("README"), "readme"));
        EXPECT_TRUE(zip.Close());

        const std::vector<uint8_t> bytes = ReadBytes(archive);
        EXPECT_EQ(Read16(bytes, 6), storeOnly ? 0u : 2u); // flags
        EXPECT_EQ(Read16(bytes, 8), storeOnly ? 0u : 8u); // method
        if (!storeOnly) {
            EXPECT_LT(bytes.size(), text.size() / 4);
        }
        TUnpackedZip read(bytes, Folder);
        EXPECT_EQ(read.MemberPaths(),
                  (std::vector<std::string> { "/pkg/a (2).rtf", "/pkg/A (3).RTF", "/pkg/a.rtf",
                                              "/pkg/README", "/pkg/readme (2)" }));
        EXPECT_EQ(MemberText(read, "a.rtf"), text);
        EXPECT_EQ(MemberText(read, "a (2).rtf"), "second");
        EXPECT_EQ(MemberText(read, "readme (2)"), "plain");
    }
    EXPECT_TRUE(messages.Texts().empty());
    // Nothing is left beside the archives.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 5);
}

TEST(ZipFile, AMissingSourceLeavesNoArchiveAndKeepsAnOldOne)
{
    TRecordedMessages messages;
    TempDir dir;
    WriteFile(dir.File("a.rtf"), "content");
    const std::string missing = dir.File("gone.rtf");
    for (const bool oldArchive : { false, true }) {
        SCOPED_TRACE(oldArchive ? "over an old archive" : "new archive");
        const std::string archive = dir.File("out.zip");
        if (oldArchive)
            WriteFile(archive, "old archive");
        TZipFile zip;
        ASSERT_TRUE(zip.Open(archive));
        EXPECT_TRUE(zip.AddFile(dir.File("a.rtf"), "a.rtf"));
        EXPECT_FALSE(zip.AddFile(missing, "gone.rtf"));
        EXPECT_TRUE(zip.Failed);
        zip.Close();
        if (oldArchive) {
            EXPECT_EQ(ReadBytes(archive).size(), std::string("old archive").size());
        } else {
            EXPECT_FALSE(std::filesystem::exists(archive));
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
                  oldArchive ? 2 : 1);
    }
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[0], "Cannot open file \"" + missing + "\".");
}

TEST(ZipFile, AnArchiveThatIsNeverClosedIsNotLeftBehind)
{
    TempDir dir;
    WriteFile(dir.File("a.rtf"), "content");
    {
        TZipFile zip;
        ASSERT_TRUE(zip.Open(dir.File("out.zip")));
        EXPECT_TRUE(zip.AddFile(dir.File("a.rtf"), "a.rtf"));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    TZipFile zip;
    EXPECT_FALSE(zip.Open(dir.File("no such folder/out.zip")));
    EXPECT_FALSE(zip.AddFile(dir.File("a.rtf"), "a.rtf"));
}

TEST(ZipFile, AnEmptyFileIsAMemberOfSizeZero)
{
    TempDir dir;
    WriteFile(dir.File("empty.txt"), "");
    TZipFile zip;
    ASSERT_TRUE(zip.Open(dir.File("out.zip")));
    EXPECT_TRUE(zip.AddFile(dir.File("empty.txt"), "empty.txt"));
    ASSERT_TRUE(zip.Close());
    const std::vector<uint8_t> bytes = ReadBytes(dir.File("out.zip"));
    // CRC and uncompressed size zero; the end record counts the member.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 14, bytes.begin() + 18),
              std::vector<uint8_t>(4, 0));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 22, bytes.begin() + 26),
              std::vector<uint8_t>(4, 0));
    EXPECT_EQ(Read16(bytes, bytes.size() - 12), 1u);
}
