#include "formats/ZipPackage.h"

#include "ZipBuilder.h"
#include "foundation/Stream.h"
#include "support/TempDir.h"

#include <filesystem>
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

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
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
    TUnpackedZip zip(std::make_unique<TFileStream>(archive, TFileStream::TMode::Read), folder);
    ASSERT_TRUE(zip.ExtractFile(folder + "sub/deep/a.txt"));
    std::stringstream text;
    text << std::ifstream(folder + "sub/deep/a.txt").rdbuf();
    EXPECT_EQ(text.str(), "alpha");
    EXPECT_FALSE(zip.ExtractFile(folder + "missing.txt"));
    ASSERT_TRUE(zip.ExtractFile(folder + "sub/deep/a.txt", dir.File("copy.txt")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("copy.txt")));
}

TEST(UnpackedZip, ReadsZip64Archives)
{
    const std::vector<TZipMember> members = { { "[Content_Types].xml", "<Types/>", true },
                                              { "word/document.xml", std::string(3000, 'd'), true },
                                              { "mimetype", "application/x-test", false } };
    struct TCase
    {
        const char* Name;
        TZip64Shape Shape;
        bool Reads;
    };
    const TCase cases[] = {
        { "every field in the extra field", {}, true },
        { "only the offset", { false, false, true }, true },
        { "only the sizes", { true, true, false }, true },
        { "classic end record with true numbers", { true, true, true, false }, true },
        { "no extra field for the markers", { true, true, true, true, true }, false },
        { "locator past its own place", { true, true, true, true, false, 1 << 20 }, false },
        { "locator at the directory", { true, true, true, true, false, 0 }, false },
        // The classic numbers are still good: the broken ZIP64 record is not needed.
        { "locator broken, classic end good", { false, false, false, false, false, 0 }, true },
    };
    for (const TCase& test : cases) {
        TUnpackedZip zip(MakeZip64(members, test.Shape), Folder);
        if (!test.Reads) {
            EXPECT_EQ(zip.MemberCount(), 0) << test.Name;
            continue;
        }
        ASSERT_EQ(zip.MemberCount(), 3) << test.Name;
        EXPECT_EQ(MemberText(zip, "[Content_Types].xml"), "<Types/>") << test.Name;
        EXPECT_EQ(MemberText(zip, "word/document.xml"), std::string(3000, 'd')) << test.Name;
        EXPECT_EQ(MemberText(zip, "mimetype"), "application/x-test") << test.Name;
    }
}

// A byte changed inside deflated data often still inflates to the right length; only
// the recorded CRC-32 tells. Each byte of the stream is flipped in turn: every read
// either throws or gives the original text, never other text.
TEST(UnpackedZip, ChangedMemberDataNeverPassesAsGood)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "<w:t>" + std::to_string(i * 7919 % 1000) + "</w:t>";
    const std::vector<uint8_t> good =
        MakeZip({ { "a.xml", text, true }, { "b.txt", "stored", false } });
    const size_t dataStart = 30 + std::string("a.xml").size();
    const size_t packedSize = RawDeflate(text).size();
    int32_t thrown = 0;
    for (size_t at = dataStart; at < dataStart + packedSize; ++at) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= 0x10;
        TUnpackedZip zip(std::move(bytes), Folder);
        std::vector<uint8_t> out;
        try {
            ASSERT_TRUE(zip.ReadMember(Folder + "a.xml", out));
            EXPECT_EQ(std::string(out.begin(), out.end()), text) << "byte " << at;
        } catch (const std::runtime_error&) {
            ++thrown;
        }
    }
    EXPECT_GT(thrown, 0);

    // A stored member has nothing but its CRC to tell.
    std::vector<uint8_t> bytes = good;
    const size_t stored = dataStart + packedSize + 30 + std::string("b.txt").size();
    ASSERT_EQ(bytes[stored], 's');
    bytes[stored] = 'S';
    TUnpackedZip zip(std::move(bytes), Folder);
    std::vector<uint8_t> out;
    EXPECT_THROW(zip.ReadMember(Folder + "b.txt", out), std::runtime_error);
    // Extracting it writes nothing.
    TempDir dir;
    EXPECT_THROW(zip.ExtractFile(Folder + "b.txt", dir.File("b.txt")), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.txt")));
    // A start leaves the rest unread, and so unchecked.
    EXPECT_TRUE(zip.ReadMemberStart(Folder + "b.txt", 3, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "Sto");
}

// Every byte an archive object hands out counts against its budget: members that each
// fit the cap on a member still cannot take more together.
TEST(UnpackedZip, BudgetBoundsWhatAllReadsProduce)
{
    const std::string text(1000, 'b');
    TUnpackedZip zip(
        MakeZip({ { "a.txt", text, true }, { "b.txt", text, false }, { "c.txt", text, true } }),
        Folder, 2500);
    std::vector<uint8_t> out;
    EXPECT_TRUE(zip.ReadMember(Folder + "a.txt", out));
    EXPECT_TRUE(zip.ReadMember(Folder + "b.txt", out));
    // 2,000 spent: the third whole member no longer fits, but its start does.
    EXPECT_THROW(zip.ReadMember(Folder + "c.txt", out), std::runtime_error);
    // A refused read spends what was left, so nothing more comes out.
    EXPECT_THROW(zip.ReadMemberStart(Folder + "a.txt", 1, out), std::runtime_error);
    EXPECT_FALSE(zip.ReadMember(Folder + "missing.txt", out));

    // Rereading one member counts each time.
    TUnpackedZip again(MakeZip({ { "a.txt", text, true } }), Folder, 2500);
    EXPECT_TRUE(again.ReadMember(Folder + "a.txt", out));
    EXPECT_TRUE(again.ReadMember(Folder + "a.txt", out));
    EXPECT_THROW(again.ReadMember(Folder + "a.txt", out), std::runtime_error);
}

// A member that claims more than its deflated bytes could ever inflate to is damaged,
// found before any memory is taken for it.
TEST(UnpackedZip, ClaimsBeyondWhatDeflateCanHoldAreDamage)
{
    TZipMember member { "huge.xml", {} };
    member.Packed = RawDeflate(std::string(1000, 'z'));
    member.PackedSize = 900u << 20;
    TUnpackedZip zip(MakeZip({ member }), Folder);
    ASSERT_TRUE(zip.Contains(Folder + "huge.xml"));
    EXPECT_EQ(zip.MemberSize(Folder + "huge.xml"), int64_t { 900 } << 20);
    EXPECT_EQ(zip.MemberSize(Folder + "missing.xml"), -1);
    std::vector<uint8_t> out;
    EXPECT_THROW(zip.ReadMember(Folder + "huge.xml", out), std::runtime_error);
    EXPECT_LT(out.capacity(), 1u << 20);
}

// An archive in a file is read from the file when a member is asked for: also members
// larger than the pieces it reads at once, and again after the file was read elsewhere.
TEST(UnpackedZip, ReadsMembersFromItsFile)
{
    TempDir dir;
    std::string big;
    for (int i = 0; big.size() < 300000; ++i)
        big += std::to_string(i * 2654435761u) + ' ';
    const std::vector<TZipMember> members = { { "big.txt", big, true },
                                              { "raw.bin", big.substr(0, 100000), false } };
    struct TCase
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
    };
    const TCase cases[] = {
        { "classic", MakeZip(members) },
        { "ZIP64", MakeZip64(members, {}) },
    };
    for (const TCase& test : cases) {
        const std::string path = dir.File("a.zip");
        WriteBytes(path, test.Bytes);
        TUnpackedZip zip(std::make_unique<TFileStream>(path, TFileStream::TMode::Read), Folder);
        ASSERT_EQ(zip.MemberCount(), 2) << test.Name;
        EXPECT_EQ(MemberText(zip, "raw.bin"), big.substr(0, 100000)) << test.Name;
        EXPECT_EQ(MemberText(zip, "big.txt"), big) << test.Name;
        std::vector<uint8_t> start;
        ASSERT_TRUE(zip.ReadMemberStart(Folder + "big.txt", 10, start));
        EXPECT_EQ(std::string(start.begin(), start.end()), big.substr(0, 10)) << test.Name;
    }

    // The archive begins where the stream stands.
    std::vector<uint8_t> bytes(100, 'x');
    const std::vector<uint8_t> zipBytes = MakeZip({ { "a.txt", "alpha", true } });
    bytes.insert(bytes.end(), zipBytes.begin(), zipBytes.end());
    const std::string path = dir.File("b.bin");
    WriteBytes(path, bytes);
    auto stream = std::make_unique<TFileStream>(path, TFileStream::TMode::Read);
    stream->Seek(100);
    TUnpackedZip zip(std::move(stream), Folder);
    EXPECT_EQ(MemberText(zip, "a.txt"), "alpha");

    // A file cut short after it was listed gives damage, not a short member.
    const std::string cut = dir.File("c.zip");
    WriteBytes(cut, MakeZip(members));
    TUnpackedZip truncated(std::make_unique<TFileStream>(cut, TFileStream::TMode::Read), Folder);
    ASSERT_EQ(truncated.MemberCount(), 2);
    std::filesystem::resize_file(cut, 1000);
    std::vector<uint8_t> out;
    EXPECT_THROW(truncated.ReadMember(Folder + "big.txt", out), std::runtime_error);
}
