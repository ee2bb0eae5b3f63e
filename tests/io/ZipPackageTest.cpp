#include "formats/ZipPackage.h"

#include "ZipBuilder.h"
#include "foundation/Stream.h"
#include "support/TempDir.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

const std::string Folder = "/pkg/";

std::string MemberText(const TUnpackedZip& zip, const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!zip.ReadMember(Folder + name, bytes))
        return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(UnpackedZip, ReadsStoredAndDeflatedMembers)
{
    const std::string text(5000, 'x');
    TUnpackedZip zip(MakeZip({ { "word/document.xml", text, true },
                               { "mimetype", "application/x-test", false } }),
                     Folder);
    ASSERT_EQ(zip.MemberCount(), 2);
    EXPECT_EQ(MemberText(zip, "word/document.xml"), text);
    EXPECT_EQ(MemberText(zip, "mimetype"), "application/x-test");
    // Names are looked up without regard to case.
    EXPECT_TRUE(zip.Contains("/pkg/MIMETYPE"));
}

TEST(UnpackedZip, ListsOnlyFilesWithContentUnderSafeNames)
{
    TUnpackedZip zip(MakeZip({ { "folder/", "", false },
                               { "empty.txt", "", false },
                               { "../escape.txt", "x", false },
                               { "/absolute.txt", "x", false },
                               { "a/../../up.txt", "x", false },
                               { "win\\path.txt", "y", false },
                               { "central.txt", "z", false, "local.txt" } }),
                     Folder);
    // The local header's name is the member's name; backslashes separate folders.
    EXPECT_EQ(zip.MemberPaths(),
              (std::vector<std::string> { "/pkg/local.txt", "/pkg/win/path.txt" }));
}

TEST(UnpackedZip, ReadsAnArchiveWithAComment)
{
    TUnpackedZip zip(MakeZip({ { "a.txt", "alpha", true } }, "made by a test"), Folder);
    EXPECT_EQ(MemberText(zip, "a.txt"), "alpha");
}

TEST(UnpackedZip, RejectsDamagedDirectories)
{
    const std::vector<uint8_t> good =
        MakeZip({ { "a.txt", "alpha", true }, { "b.txt", "beta", true } });
    struct TCase
    {
        const char* Name;
        std::function<void(std::vector<uint8_t>&)> Damage;
        int32_t Members;
    };
    const TCase cases[] = {
        { "no local header first", [](auto& z) { z[0] = 'X'; }, 0 },
        { "end record cut off", [](auto& z) { z.resize(z.size() - 5); }, 0 },
        { "directory offset past the end", [](auto& z) { z[EndRecordField(z, 16) + 3] = 0x7F; },
          0 },
        { "directory size past the end record",
          [](auto& z) { z[EndRecordField(z, 12) + 2] = 0x10; }, 0 },
        { "more entries than records", [](auto& z) { z[EndRecordField(z, 10)] = 200; }, 2 },
        { "second disk", [](auto& z) { z[EndRecordField(z, 4)] = 1; }, 0 },
        { "empty archive", [](auto& z) { z.clear(); }, 0 },
    };
    for (const TCase& test : cases) {
        std::vector<uint8_t> bytes = good;
        test.Damage(bytes);
        TUnpackedZip zip(std::move(bytes), Folder);
        EXPECT_EQ(zip.MemberCount(), test.Members) << test.Name;
    }
}

TEST(UnpackedZip, StopsAtALocalHeaderOffsetOutsideTheArchive)
{
    std::vector<uint8_t> bytes =
        MakeZip({ { "a.txt", "alpha", false }, { "b.txt", "beta", false } });
    // The second central record's local-header offset (record at directory + 46 + 5).
    const size_t directory = bytes[EndRecordField(bytes, 16)] | bytes[EndRecordField(bytes, 16) + 1]
                                                                    << 8;
    bytes[directory + 46 + 5 + 42 + 3] = 0x40;
    TUnpackedZip zip(std::move(bytes), Folder);
    EXPECT_EQ(zip.MemberPaths(), std::vector<std::string> { "/pkg/a.txt" });
}

TEST(UnpackedZip, DamagedMemberDataThrows)
{
    const std::string text(4000, 'q');
    std::vector<uint8_t> bytes = MakeZip({ { "a.txt", text, true } });
    // The stated size claims more than the data inflates to.
    const size_t directory = bytes[EndRecordField(bytes, 16)] | bytes[EndRecordField(bytes, 16) + 1]
                                                                    << 8;
    bytes[directory + 24 + 1] = 0x20;
    TUnpackedZip zip(std::move(bytes), Folder);
    ASSERT_TRUE(zip.Contains("/pkg/a.txt"));
    std::vector<uint8_t> out;
    EXPECT_THROW(zip.ReadMember("/pkg/a.txt", out), std::runtime_error);

    std::vector<uint8_t> garbage = MakeZip({ { "b.txt", text, true } });
    garbage[30 + 5] ^= 0xFF;
    garbage[30 + 6] ^= 0xFF;
    TUnpackedZip broken(std::move(garbage), Folder);
    EXPECT_THROW(broken.ReadMember("/pkg/b.txt", out), std::runtime_error);
}

// A start is inflated only as far as it reaches, whatever the member claims beyond it.
TEST(UnpackedZip, ReadsTheStartOfAMember)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(i) + ' ';
    std::vector<uint8_t> bytes =
        MakeZip({ { "stored.txt", text, false }, { "deflated.txt", text, true } });
    // The deflated member claims 64 KiB more than its data holds.
    const size_t second = 46 + std::string("stored.txt").size();
    const size_t directory = bytes[EndRecordField(bytes, 16)] | bytes[EndRecordField(bytes, 16) + 1]
                                                                    << 8;
    bytes[directory + second + 24 + 2] += 1;
    TUnpackedZip zip(std::move(bytes), Folder);
    for (const char* name : { "stored.txt", "deflated.txt" }) {
        for (const uint32_t length : { 0u, 1u, 100u, static_cast<uint32_t>(text.size()) }) {
            std::vector<uint8_t> start;
            ASSERT_TRUE(zip.ReadMemberStart(Folder + name, length, start)) << name;
            EXPECT_EQ(std::string(start.begin(), start.end()), text.substr(0, length)) << name;
        }
    }
    std::vector<uint8_t> start;
    EXPECT_TRUE(zip.ReadMemberStart(Folder + "stored.txt", 1u << 30, start));
    EXPECT_EQ(start.size(), text.size());
    EXPECT_THROW(zip.ReadMemberStart(Folder + "deflated.txt", 1u << 30, start), std::runtime_error);
    EXPECT_FALSE(zip.ReadMemberStart(Folder + "missing.txt", 10, start));
}

TEST(UnpackedZip, ExtractsIntoItsFolderOnce)
{
    TempDir dir;
    const std::string folder = dir.File("out") + "/";
    const std::vector<uint8_t> bytes = MakeZip({ { "sub/deep/a.txt", "alpha", true } });
    const std::string archive = dir.File("a.zip");
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    TFileStream file(archive, TFileStream::TMode::Read);
    TUnpackedZip zip(file, folder);
    ASSERT_TRUE(zip.ExtractFile(folder + "sub/deep/a.txt"));
    std::stringstream text;
    text << std::ifstream(folder + "sub/deep/a.txt").rdbuf();
    EXPECT_EQ(text.str(), "alpha");
    EXPECT_FALSE(zip.ExtractFile(folder + "missing.txt"));
    ASSERT_TRUE(zip.ExtractFile(folder + "sub/deep/a.txt", dir.File("copy.txt")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("copy.txt")));
}
