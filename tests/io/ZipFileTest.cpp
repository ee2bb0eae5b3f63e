/*
 * Tests a ZIP writer, a folder zipper and a member deflated in pieces by writing archives into a
 * temporary folder or into a sink lambda that collects the bytes. The tests then read the archives
 * back with TUnpackedZip or check their raw fields. The small readers below take little-endian
 * fields, and CheckedDirectory walks the end record, each central record and its local header to
 * prove that they agree. The progress test swaps the global progress services and the static
 * TZipFile::ShowProgress, and it restores both at its end.
 */
#include "formats/ZipFile.h"

#include "formats/ZipPackage.h"
#include "foundation/Progress.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <zlib.h>

#include <gtest/gtest.h>

namespace {

// TUnpackedZip is given this prefix, and member paths are both reported and looked up under it, as
// "/pkg/a.rtf".
const std::string Folder = "/pkg/";

void WriteFile(const std::string& path, const std::string& text)
{
    // The temporary stream is destroyed at the end of the full expression, which flushes and
    // closes the file before the next statement reads or zips it.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Returns "<missing>" when the read fails, so that an absent member shows as a mismatch in the
// failure message and is told apart from a member that is present but empty.
std::string MemberText(const TUnpackedZip& zip, const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!zip.ReadMember(Folder + name, bytes))
        return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

uint32_t Read16(const std::vector<uint8_t>& bytes, size_t at)
{
    // Fields are little-endian, low byte first: bytes 0x50 0x4B give 0x4B50. at() throws
    // std::out_of_range past the end, so a truncated archive fails the test instead of reading
    // beyond the buffer.
    return bytes.at(at) | bytes.at(at + 1) << 8;
}

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at)
{
    // Joins two 16-bit halves, low half first: bytes 50 4B 03 04 give 0x04034B50.
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

std::span<const uint8_t> Bytes(const std::string& text)
{
    // The span points into the string's own buffer and must not outlive it; temporaries passed
    // below last until the end of the full expression that uses them.
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// One member as the central directory lists it.
struct TListedMember
{
    std::string Name;
    // 0 for stored and 8 for deflated, as the central record gives it.
    uint32_t Method { 0 };
    // The general-purpose bit flags; bit 3 would mean a data descriptor follows the data.
    uint32_t Flags { 0 };
    uint32_t LocalOffset { 0 };
};

// Checks what an archive tester checks without inflating: the end record closes the
// archive and counts the records; each record leads to a local header that agrees with
// it on flags, method, CRC, sizes and name; the members lie one after the other from
// offset 0 up to the directory, with no data descriptors. Gives the members in order.
std::vector<TListedMember> CheckedDirectory(const std::vector<uint8_t>& bytes)
{
    std::vector<TListedMember> members;
    // The classic end record is 22 bytes long when there is no archive comment, so this assumes
    // that the writer adds none.
    const size_t end = bytes.size() - 22;
    EXPECT_EQ(Read32(bytes, end), 0x06054B50u);
    // The total count of records sits at +10, and the count on this disk at +8 must equal it.
    const uint32_t entries = Read16(bytes, end + 10);
    EXPECT_EQ(Read16(bytes, end + 8), entries);
    const size_t directorySize = Read32(bytes, end + 12);
    size_t record = Read32(bytes, end + 16);
    // The directory must end exactly where the end record starts: an offset of 100 and a size of
    // 60 put the end record at 160.
    EXPECT_EQ(record + directorySize, end);
    // Where the next local header must begin, so that a gap or an overlap between members is
    // caught.
    size_t expectedLocal = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        EXPECT_EQ(Read32(bytes, record), 0x02014B50u);
        // The name length is at +28 and the name starts at 46; the method is at +10, the flags at
        // +8 and the local header offset at +42.
        const size_t nameLength = Read16(bytes, record + 28);
        TListedMember member {
            std::string(bytes.begin() + static_cast<ptrdiff_t>(record + 46),
                        bytes.begin() + static_cast<ptrdiff_t>(record + 46 + nameLength)),
            Read16(bytes, record + 10), Read16(bytes, record + 8), Read32(bytes, record + 42)
        };
        const size_t local = member.LocalOffset;
        EXPECT_EQ(local, expectedLocal) << member.Name;
        EXPECT_EQ(Read32(bytes, local), 0x04034B50u);
        // With bit 3 clear, the local header carries the real CRC and sizes, which the loops below
        // compare.
        EXPECT_EQ(member.Flags & 0x8, 0u) << "data descriptor";
        // From the version needed on, a local header field lies 2 bytes before its
        // counterpart in the central record.
        for (const size_t field : { 4, 6, 8, 10, 12, 26 })
            EXPECT_EQ(Read16(bytes, local + field), Read16(bytes, record + field + 2))
                << member.Name << " at " << field;
        // CRC at 14 and compressed and uncompressed sizes at 18 and 22, against 16, 20 and 24 in
        // the central record.
        for (const size_t field : { 14, 18, 22 })
            EXPECT_EQ(Read32(bytes, local + field), Read32(bytes, record + field + 2))
                << member.Name << " at " << field;
        // The local header is 30 bytes, then the name, the local extra field (its length at +28)
        // and the compressed data (its size at +20 in the central record). A 5-byte name, no extra
        // and 40 bytes of data put the next header at local + 75.
        expectedLocal =
            local + 30 + nameLength + Read16(bytes, local + 28) + Read32(bytes, record + 20);
        // 46 fixed bytes, then the name, the extra field (length at +30) and the comment (length
        // at +32).
        record += 46 + nameLength + Read16(bytes, record + 30) + Read16(bytes, record + 32);
        members.push_back(member);
    }
    // The last member's data must run up to the directory offset; with no entries both values are
    // 0.
    EXPECT_EQ(expectedLocal, Read32(bytes, end + 16));
    return members;
}

std::vector<std::string> MemberNames(const std::vector<TListedMember>& members)
{
    std::vector<std::string> names;
    for (const TListedMember& member : members)
        names.push_back(member.Name);
    return names;
}

} // namespace

TEST(ZipFile, WritesMembersThatTheReaderReadsBack)
{
    TRecordedMessages messages;
    TempDir dir;
    // 20,002 bytes that compress well, so a deflated archive must come to less than a quarter of
    // them, 5,000 bytes.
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
        EXPECT_EQ(Read16(bytes, 6), 0u); // flags: normal compression
        EXPECT_EQ(Read16(bytes, 8), storeOnly ? 0u : 8u); // method
        if (!storeOnly) {
            EXPECT_LT(bytes.size(), text.size() / 4);
        }
        // The expected list is in case-insensitive order of the paths, not in the order they were
        // added: ' ' sorts before '.', so "a (2).rtf" precedes "a.rtf", and "README" precedes
        // "readme (2)".
        TUnpackedZip read(bytes, Folder);
        EXPECT_EQ(read.MemberPaths(),
                  (std::vector<std::string> { "/pkg/a (2).rtf", "/pkg/A (3).RTF", "/pkg/a.rtf",
                                              "/pkg/README", "/pkg/readme (2)" }));
        EXPECT_EQ(MemberText(read, "a.rtf"), text);
        EXPECT_EQ(MemberText(read, "a (2).rtf"), "second");
        EXPECT_EQ(MemberText(read, "readme (2)"), "plain");
    }
    // Neither pass reports any message.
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
        // An 11-byte file that is not a ZIP and must survive the failed write unchanged.
        if (oldArchive)
            WriteFile(archive, "old archive");
        TZipFile zip;
        ASSERT_TRUE(zip.Open(archive));
        EXPECT_TRUE(zip.AddFile(dir.File("a.rtf"), "a.rtf"));
        // The missing source fails the add and marks the whole archive as failed, and Close then
        // reports failure.
        EXPECT_FALSE(zip.AddFile(missing, "gone.rtf"));
        EXPECT_TRUE(zip.Failed);
        EXPECT_FALSE(zip.Close());
        if (oldArchive) {
            EXPECT_EQ(ReadBytes(archive).size(), std::string("old archive").size());
        } else {
            EXPECT_FALSE(std::filesystem::exists(archive));
        }
        // Only a.rtf stays, plus the old archive in the second pass; no temporary file is left
        // behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
                  oldArchive ? 2 : 1);
    }
    // One message for each pass, each naming the missing source.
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
    // Open fails when the target folder does not exist, and a later AddFile on that writer also
    // returns false.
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
    // bytes.size() - 12 is the end record's offset +10 (22 - 12), which holds the total count of
    // records.
    EXPECT_EQ(Read16(bytes, bytes.size() - 12), 1u);
}

// Members from memory and from files, stored and deflated, written to a file or handed
// to a sink: the headers agree with the directory and every member reads back with its
// CRC-32 checked.
TEST(ZipFile, MembersFromMemoryAndFilesGoToAFileOrASink)
{
    TRecordedMessages messages;
    TempDir dir;
    std::string text;
    // 3,000 tags whose numbers repeat within 0 to 999, so the text compresses well.
    for (int i = 0; i < 3000; ++i)
        text += "<w:t>" + std::to_string(i * 7919 % 1000) + "</w:t>";
    WriteFile(dir.File("part.xml"), text);
    WriteFile(dir.File("empty.txt"), "");
    for (const bool toSink : { false, true }) {
        SCOPED_TRACE(toSink ? "sink" : "file");
        std::vector<uint8_t> sunk;
        TZipFile zip;
        if (toSink) {
            ASSERT_TRUE(zip.Open([&sunk](const uint8_t* data, size_t count) {
                sunk.insert(sunk.end(), data, data + count);
                return true;
            }));
        } else {
            ASSERT_TRUE(zip.Open(dir.File("out.zip")));
        }
        // The third argument picks storing: false deflates (method 8) and true stores (method 0),
        // as the methods list below shows.
        EXPECT_TRUE(zip.AddMember("[Content_Types].xml", Bytes(text), false));
        EXPECT_TRUE(zip.AddMember("word/stored.xml", Bytes("stored text"), true));
        EXPECT_TRUE(zip.AddFile(dir.File("part.xml"), "word/document.xml"));
        // StoreOnly applies to the files added after it, which are stored, while the AddMember
        // calls after it still deflate when told to.
        zip.StoreOnly = true;
        EXPECT_TRUE(zip.AddFile(dir.File("part.xml"), "word/plain.xml"));
        EXPECT_TRUE(zip.AddFile(dir.File("empty.txt"), "empty.txt"));
        // Differs from "word/stored.xml" only in letter case, so it is numbered (2) before its
        // extension.
        EXPECT_TRUE(zip.AddMember("WORD/STORED.XML", Bytes("again"), false));
        EXPECT_TRUE(zip.AddMember("nothing", {}, false));
        ASSERT_TRUE(zip.Close());

        const std::vector<uint8_t> bytes = toSink ? sunk : ReadBytes(dir.File("out.zip"));
        const std::vector<TListedMember> members = CheckedDirectory(bytes);
        EXPECT_EQ(MemberNames(members),
                  (std::vector<std::string> { "[Content_Types].xml", "word/stored.xml",
                                              "word/document.xml", "word/plain.xml", "empty.txt",
                                              "WORD/STORED (2).XML", "nothing" }));
        const std::vector<uint32_t> methods { 8, 0, 8, 0, 0, 8, 8 };
        for (size_t i = 0; i < members.size() && i < methods.size(); ++i)
            EXPECT_EQ(members[i].Method, methods[i]) << members[i].Name;
        // The first local header's CRC at 14 matches zlib's crc32 over the text, and its
        // compressed size at 18 is under a quarter of the text.
        EXPECT_EQ(Read32(bytes, 14), crc32(0, Bytes(text).data(), static_cast<uInt>(text.size())));
        EXPECT_LT(Read32(bytes, 18), text.size() / 4);

        TUnpackedZip read(bytes, Folder);
        // The directory lists seven records, but the reader leaves out empty.txt and "nothing",
        // which have no data.
        EXPECT_EQ(read.MemberCount(), 5); // the empty members are not listed
        EXPECT_EQ(MemberText(read, "[Content_Types].xml"), text);
        EXPECT_EQ(MemberText(read, "word/stored.xml"), "stored text");
        EXPECT_EQ(MemberText(read, "word/document.xml"), text);
        EXPECT_EQ(MemberText(read, "word/plain.xml"), text);
        EXPECT_EQ(MemberText(read, "WORD/STORED (2).XML"), "again");
        if (!toSink) {
            // part.xml, empty.txt and out.zip remain.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
        }
    }
    EXPECT_TRUE(messages.Texts().empty());
}

// A member deflated piece by piece as its text is made reads back whole; one that was
// never finished fails the archive.
TEST(ZipFile, AMemberDeflatedInPiecesReadsBackWhole)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "<w:p>" + std::to_string(i * 7919 % 10007) + "</w:p>";
    TDeflatedMember member;
    size_t at = 0;
    // Includes an empty piece and a one-byte piece; the rest of the text goes in a single call
    // after the loop.
    for (const size_t piece : { size_t { 0 }, size_t { 1 }, size_t { 7 }, size_t { 40000 } }) {
        EXPECT_TRUE(member.Append(std::string_view(text).substr(at, piece)));
        at += piece;
    }
    EXPECT_TRUE(member.Append(std::string_view(text).substr(at)));
    ASSERT_TRUE(member.Finish());
    // A finished member takes no more text.
    EXPECT_FALSE(member.Append(std::string_view("late")));
    // Size counts the uncompressed bytes appended.
    EXPECT_EQ(member.Size(), text.size());
    EXPECT_LT(member.Packed().size(), text.size() / 4);

    std::vector<uint8_t> sunk;
    const auto sink = [&sunk](const uint8_t* data, size_t count) {
        sunk.insert(sunk.end(), data, data + count);
        return true;
    };
    TZipFile zip;
    ASSERT_TRUE(zip.Open(sink));
    EXPECT_TRUE(zip.AddMember("first.txt", Bytes("first"), true));
    EXPECT_TRUE(zip.AddDeflatedMember("word/document.xml", member));
    ASSERT_TRUE(zip.Close());
    EXPECT_EQ(MemberNames(CheckedDirectory(sunk)),
              (std::vector<std::string> { "first.txt", "word/document.xml" }));
    TUnpackedZip read(sunk, Folder);
    EXPECT_EQ(MemberText(read, "word/document.xml"), text);

    TDeflatedMember unfinished;
    unfinished.Append(std::string_view("never finished"));
    TZipFile refusing;
    ASSERT_TRUE(refusing.Open(sink));
    // A member that was never finished is refused, and the refusal fails the archive at Close.
    EXPECT_FALSE(refusing.AddDeflatedMember("a.xml", unfinished));
    EXPECT_FALSE(refusing.Close());
}

// A sink that stops taking bytes fails the member (or the closing), and the archive
// then reports failure: the save that owns the sink keeps its old file.
TEST(ZipFile, ASinkThatFailsFailsTheArchive)
{
    const std::string text(5000, 'x');
    for (const size_t room : { size_t { 10 }, size_t { 100 }, size_t { 5100 } }) {
        SCOPED_TRACE(room);
        size_t taken = 0;
        TZipFile zip;
        // The sink accepts bytes until the running total passes room and refuses them from then
        // on.
        ASSERT_TRUE(zip.Open([&taken, room](const uint8_t*, size_t count) {
            taken += count;
            return taken <= room;
        }));
        // 5,100 bytes hold both members (40 and 5,035 bytes) but not the directory.
        const bool first = zip.AddMember("a.txt", Bytes("first"), true);
        const bool second = zip.AddMember("b.txt", Bytes(text), true);
        // With room 10 the first member's 40 bytes already overflow; with room 100 the first fits
        // and the 5,035-byte second does not; only room 5100 takes both.
        EXPECT_EQ(first && second, room == 5100);
        // Failed is set exactly when one of the adds failed.
        EXPECT_EQ(zip.Failed, !(first && second));
        // Close fails in all three cases: even 5,100 bytes leave no room for the directory.
        EXPECT_FALSE(zip.Close());
    }
}

// The folder's files in the order of their paths compared without regard to case,
// "/" between folders, and the mimetype first, stored, its data at offset 38.
TEST(ZipFolder, ZipsATreeWithTheMimetypeFirst)
{
    TRecordedMessages messages;
    TempDir source;
    std::filesystem::create_directories(source.File("OEBPS/Images"));
    std::filesystem::create_directories(source.File("META-INF"));
    std::filesystem::create_directories(source.File("oebps2"));
    WriteFile(source.File("OEBPS/Images/cover.png"), "png");
    WriteFile(source.File("OEBPS/content.opf"), "opf");
    WriteFile(source.File("oebps2/x.html"), "x");
    WriteFile(source.File("META-INF/container.xml"), "container");
    WriteFile(source.File("b.txt"), "b");
    WriteFile(source.File("A.txt"), "a");
    TempDir target;
    const std::string archive = target.File("book.zip");
    // The source path ends in "/" and a mimetype is given, so a stored "mimetype" member comes
    // first.
    ASSERT_TRUE(ZipFolder(source.Path().string() + "/", archive, "application/epub+zip"));

    const std::vector<uint8_t> bytes = ReadBytes(archive);
    const std::vector<TListedMember> members = CheckedDirectory(bytes);
    // After the mimetype the paths follow in case-insensitive order: "content.opf" comes before
    // "Images/", and "OEBPS/" comes before "oebps2/" because '/' sorts before '2'.
    EXPECT_EQ(MemberNames(members),
              (std::vector<std::string> { "mimetype", "A.txt", "b.txt", "META-INF/container.xml",
                                          "OEBPS/content.opf", "OEBPS/Images/cover.png",
                                          "oebps2/x.html" }));
    ASSERT_FALSE(members.empty());
    EXPECT_EQ(members[0].Method, 0u);
    EXPECT_EQ(members[0].Flags, 0u);
    EXPECT_EQ(members[0].LocalOffset, 0u);
    // 38 is the 30-byte local header plus the 8 bytes of "mimetype" with no extra field, so the 20
    // bytes of "application/epub+zip" fill 38 to 58.
    EXPECT_EQ(std::string(bytes.begin() + 38, bytes.begin() + 58), "application/epub+zip");
    TUnpackedZip read(bytes, Folder);
    EXPECT_EQ(MemberText(read, "OEBPS/Images/cover.png"), "png");

    // Without a mimetype the folder's files alone, under a folder named without a
    // separator at its end.
    ASSERT_TRUE(ZipFolder(source.File("OEBPS"), archive));
    EXPECT_EQ(MemberNames(CheckedDirectory(ReadBytes(archive))),
              (std::vector<std::string> { "content.opf", "Images/cover.png" }));
    EXPECT_TRUE(messages.Texts().empty());
}

// A member that cannot be added fails the whole folder and leaves no archive; so does a
// folder that cannot be listed.
TEST(ZipFolder, AFailedMemberLeavesNoArchive)
{
    TempDir source;
    WriteFile(source.File("a.txt"), "a");
    // A path beyond what a member name may hold.
    std::string deep = source.Path().string();
    // Five levels of 100 characters give a relative path of more than 500 bytes for z.txt.
    for (int i = 0; i < 5; ++i)
        deep += "/" + std::string(100, static_cast<char>('c' + i));
    std::filesystem::create_directories(deep);
    WriteFile(deep + "/z.txt", "z");
    TempDir target;
    const std::string archive = target.File("out.zip");
    // The deep file fails the folder with a mimetype, a missing source folder fails it, and so
    // does a missing target folder.
    EXPECT_FALSE(ZipFolder(source.Path().string(), archive, "application/epub+zip"));
    EXPECT_FALSE(ZipFolder(source.File("no such folder"), archive));
    EXPECT_FALSE(ZipFolder(source.Path().string(), target.File("no such folder/out.zip")));
    // None of the three failures leaves anything in the target folder.
    EXPECT_TRUE(std::filesystem::is_empty(target.Path()));
}

namespace {

// Records the progress calls that the writer makes through the global progress services.
struct TRecordedProgress : TProgressServices
{
    void BeginProgress(int32_t maximum, const std::string& text) override
    {
        // Each begin is kept as its text and maximum, such as "... / 40000".
        Texts.push_back(text + " / " + std::to_string(maximum));
    }
    void SetProgressPosition(int32_t position) override { LastPosition = position; }
    void EndProgress() override { ++Ended; }
    std::vector<std::string> Texts;
    int32_t LastPosition { 0 };
    int32_t Ended { 0 };
};

} // namespace

// Each file added shows its progress, to an archive file or a sink alike, unless the
// display is switched off.
TEST(ZipFile, ShowsProgressWhileAddingAFile)
{
    TempDir dir;
    WriteFile(dir.File("big.xml"), std::string(40000, 'p'));
    TRecordedProgress recorded;
    // The global services are swapped for the recorder here and put back at the end of the test.
    TProgressServices* const previous = GetProgress();
    SetProgress(&recorded);
    for (const bool toSink : { false, true }) {
        for (const bool show : { true, false }) {
            SCOPED_TRACE(std::string(toSink ? "sink" : "file") + (show ? ", shown" : ""));
            // Starts each pass with an empty record.
            recorded = TRecordedProgress();
            // ShowProgress is static, so it affects every writer; it is set back to true after the
            // loops.
            TZipFile::ShowProgress = show;
            TZipFile zip;
            if (toSink) {
                ASSERT_TRUE(zip.Open([](const uint8_t*, size_t) { return true; }));
            } else {
                ASSERT_TRUE(zip.Open(dir.File("out.zip")));
            }
            EXPECT_TRUE(zip.AddFile(dir.File("big.xml"), "word/big.xml"));
            EXPECT_TRUE(zip.AddMember("small.xml", Bytes("small"), false));
            EXPECT_TRUE(zip.Close());
            if (show) {
                // Only the added file shows progress, with its size of 40,000 bytes as the
                // maximum, and the position reaches that size; the in-memory member shows none.
                EXPECT_EQ(recorded.Texts,
                          std::vector<std::string> { "Zipping file \"word/big.xml\" ... / 40000" });
                EXPECT_EQ(recorded.LastPosition, 40000);
                EXPECT_EQ(recorded.Ended, 1);
            } else {
                // With the display off, nothing begins and the position is never set.
                EXPECT_TRUE(recorded.Texts.empty());
                EXPECT_EQ(recorded.LastPosition, 0);
            }
        }
    }
    TZipFile::ShowProgress = true;
    SetProgress(previous);
}
