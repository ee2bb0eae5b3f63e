#include "io/FormatDetection.h"

#include "ZipBuilder.h"
#include "formats/CompoundFile.h"
#include "formats/WinWord.h"
#include "formats/ZipPackage.h"
#include "foundation/Stream.h"
#include "foundation/TempFiles.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "support/IsolatedUserFolders.h"

#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

namespace {

const std::string DocxTypes =
    "<Types><Override PartName=\"/word/document.xml\" ContentType=\""
    "application/vnd.openxmlformats-officedocument.wordprocessingml.%s.main+xml\"/></Types>";

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string DocxContentTypes(const char* kind)
{
    std::string text = DocxTypes;
    text.replace(text.find("%s"), 2, kind);
    return text;
}

std::vector<uint8_t> WriteFile(uint16_t ident, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    bytes[0] = static_cast<uint8_t>(ident);
    bytes[1] = static_cast<uint8_t>(ident >> 8);
    bytes[5] = 0xAB;
    bytes[0x60] = 1;
    return bytes;
}

// The process's peak resident memory in KiB, from the kernel's own count.
int64_t PeakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::stringstream text;
    text << status.rdbuf();
    std::smatch match;
    const std::string all = text.str();
    if (!std::regex_search(all, match, std::regex(R"(VmHWM:\s+(\d+))")))
        return -1;
    return std::stoll(match[1]);
}

// Lets the peak start again from the memory in use now, where the kernel allows it.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

class FormatDetection : public ::testing::Test
{
protected:
    FormatDetection() { ClearTempFolderCache(); }
    ~FormatDetection() override { ClearTempFolderCache(); }

    // Detects the format of a file holding the bytes, as the open routine's first
    // buffer sees it.
    int32_t Detect(const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_folders.Root().File("probe");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        TDoc doc;
        TDocOpeningOptions options;
        options.FileName = path;
        TOpenState state(doc, options);
        state.File = std::make_unique<TFileStream>(path, TFileStream::TMode::Read);
        state.OpenedName = path;
        state.FileSize = state.File->Size();
        state.UseOwnBuffer(ReadBufferSize);
        state.RawMode = true;
        state.FillReadBuffer();
        // Where the kernel does not let the peak start again, the growth counted is what
        // the detection took beyond the highest peak so far: never more than it took.
        ResetPeakResident();
        const int64_t peakBefore = PeakResidentKiB();
        const int32_t format = DetectDocumentFormat(state);
        m_peakGrowthKiB = peakBefore >= 0 ? PeakResidentKiB() - peakBefore : -1;
        m_extractedFolder = state.ZipFolder;
        return format;
    }

    IsolatedUserFolders m_folders;
    std::string m_extractedFolder;
    // How much the last detection's peak memory grew (-1 when the system lets no peak be
    // measured).
    int64_t m_peakGrowthKiB { -1 };
};

} // namespace

TEST_F(FormatDetection, TellsFormatsApartInTheirOrder)
{
    const std::vector<uint8_t> encrypted59 = [] {
        std::vector<uint8_t> bytes = Bytes("987D Ttcad");
        bytes.resize(59, 'k');
        return bytes;
    }();
    std::vector<uint8_t> encrypted58 = encrypted59;
    encrypted58.pop_back();
    std::vector<uint8_t> compound = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    compound.resize(512, 0);

    struct TCase
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        int32_t Format;
    };
    const TCase cases[] = {
        { "RTF", Bytes("{\\rtf1\\ansi hello}"), fmtRtf },
        { "RTF in capitals", Bytes("{\\RTF1 x}"), fmtRtf },
        { "RTF header of 5 bytes", Bytes("{\\rtf"), fmtPlainText },
        { "not rtf", Bytes("{\\rtx1 x}"), fmtPlainText },
        { "DOCX", MakeZip({ { "[Content_Types].xml", DocxContentTypes("document"), true } }),
          fmtOfficeOpenXml },
        { "DOCX template",
          MakeZip({ { "[Content_Types].xml", DocxContentTypes("template"), true } }),
          fmtOfficeOpenXml },
        { "DOCX as a streaming writer writes it (ZIP64)",
          MakeZip64({ { "[Content_Types].xml", DocxContentTypes("document"), true } }, {}),
          fmtOfficeOpenXml },
        { "ODT", MakeZip({ { "mimetype", "application/vnd.oasis.opendocument.text", false } }),
          fmtOpenDocument },
        { "ODT mimetype with a line break",
          MakeZip({ { "mimetype", "application/vnd.oasis.opendocument.text\n", false } }),
          fmtPlainText },
        { "ZIP of neither", MakeZip({ { "a.txt", "text", true } }), fmtPlainText },
        { "encrypted, 59 bytes", encrypted59, fmtEncrypted },
        { "encrypted, 58 bytes", encrypted58, fmtPlainText },
        { "Write", WriteFile(0xBE31, 256), fmtWindowsWrite },
        { "Write, second identifier", WriteFile(0xBE32, 128), fmtWindowsWrite },
        { "Write length not a multiple of 128", WriteFile(0xBE31, 257), fmtPlainText },
        { "compound file", compound, fmtPlainText },
        { "plain text", Bytes("Hello, world"), fmtPlainText },
    };
    for (const TCase& test : cases)
        EXPECT_EQ(Detect(test.Bytes), test.Format) << test.Name;
}

TEST_F(FormatDetection, LeavesThePackageOpenForTheReader)
{
    EXPECT_EQ(Detect(MakeZip({ { "[Content_Types].xml", DocxContentTypes("document"), true } })),
              fmtOfficeOpenXml);
    EXPECT_FALSE(m_extractedFolder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(m_extractedFolder));
}

// A package handed over in memory (pastes, tests, fuzzing) is read as a file is: its
// members are listed and read from the block.
TEST_F(FormatDetection, OpensAPackageInMemory)
{
    const std::vector<uint8_t> zip =
        MakeZip({ { "[Content_Types].xml", DocxContentTypes("document"), true },
                  { "word/document.xml", "<w:document/>", true } });
    struct TCase
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool Opens;
    };
    const TCase cases[] = {
        { "package", zip, true },
        { "text", Bytes("PK but no package"), false },
        { "empty", {}, false },
    };
    for (const TCase& test : cases) {
        TDoc doc;
        TDocOpeningOptions options;
        options.Source = TDocOpeningOptions::osMemory;
        TOpenState state(doc, options);
        state.UseMemoryBlock(test.Bytes.data(), test.Bytes.size());
        EXPECT_EQ(OpenZipPackage(state), test.Opens) << test.Name;
        if (!test.Opens)
            continue;
        ASSERT_TRUE(state.Zip) << test.Name;
        std::vector<uint8_t> member;
        ASSERT_TRUE(state.Zip->ReadMember(state.ZipFolder + "word/document.xml", member));
        EXPECT_EQ(std::string(member.begin(), member.end()), "<w:document/>");
        EXPECT_TRUE(IsDocxPackage(state));
        std::filesystem::remove_all(state.ZipFolder);
    }
}

// Members that claim a gigabyte and inflate to it from a megabyte: the tests look at
// their starts only, so telling the package's format costs next to nothing, and a
// package whose types stand at the start of such a member is still known.
TEST_F(FormatDetection, ZipBombsCostOnlyWhatTheTestsLookAt)
{
    // Up to the largest member the package reader lists: one gibibyte.
    const auto bomb = [](const char* name, const std::string& head) {
        const uint32_t mebibytes = head.empty() ? 1024 : 1023;
        TZipMember member { name, {} };
        member.Packed = DeflateHeadAndZeros(head, mebibytes);
        member.PackedSize = static_cast<uint32_t>(head.size()) + (mebibytes << 20);
        return member;
    };
    struct TCase
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        int32_t Format;
    };
    const TCase cases[] = {
        { "content types of zeros", MakeZip({ bomb("[Content_Types].xml", "") }), fmtPlainText },
        { "mimetype of zeros", MakeZip({ bomb("mimetype", "") }), fmtPlainText },
        { "mimetype followed by zeros",
          MakeZip({ bomb("mimetype", "application/vnd.oasis.opendocument.text") }), fmtPlainText },
        { "content types followed by zeros",
          MakeZip({ bomb("[Content_Types].xml", DocxContentTypes("document")) }),
          fmtOfficeOpenXml },
    };
    // Inflating a whole member would take its gibibyte of memory.
    for (const TCase& test : cases) {
        EXPECT_LT(test.Bytes.size(), 2u << 20) << test.Name;
        EXPECT_EQ(Detect(test.Bytes), test.Format) << test.Name;
        if (m_peakGrowthKiB >= 0) {
            EXPECT_LT(m_peakGrowthKiB, 50 * 1024) << test.Name;
        }
    }
}

TEST(FormatDetectionBytes, BinaryBytesAreControlsThatTextNeverHolds)
{
    const std::pair<uint8_t, bool> cases[] = { { 0, true },   { 8, true },   { 9, false },
                                               { 13, false }, { 16, false }, { 17, true },
                                               { 30, true },  { 31, false }, { 200, false } };
    for (const auto& [byte, binary] : cases)
        EXPECT_EQ(HasBinaryBytes(&byte, 1), binary) << int(byte);
}

// Text with a UTF-16 byte-order mark is tested unit by unit: its zero high bytes are no
// controls, a control unit still is.
TEST(FormatDetectionBytes, BinaryTextIsJudgedInTheEncodingItsMarkNames)
{
    // The units after a byte-order mark of the given byte order.
    const auto marked = [](std::u16string_view units, bool littleEndian) {
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t unit : units) {
            const char low = static_cast<char>(unit & 0xFF);
            const char high = static_cast<char>(unit >> 8);
            bytes += littleEndian ? std::string { low, high } : std::string { high, low };
        }
        return bytes;
    };
    const struct
    {
        std::string Bytes;
        bool Binary;
    } cases[] = {
        { marked(u"a\r\n\u0416", true), false },
        { marked(u"a\t\u0416", false), false },
        { marked(u"a\u0001", true), true },
        { marked(u"a\u001E", false), true },
        { std::string("\xFF\xFE\0\0a\0\0\0", 8), true }, // UTF-32: zero units
        { std::string("a\0b\0", 4), true },              // no mark: bytes
        { "\xEF\xBB\xBFtext", false },
        { "\xEF\xBB\xBF\x02", true },
    };
    for (const auto& c : cases) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.Bytes.data());
        EXPECT_EQ(HasBinaryText(data, static_cast<int32_t>(c.Bytes.size())), c.Binary)
            << testing::PrintToString(c.Bytes);
    }
}

namespace {

// A compound file whose "WordDocument" starts with the identifier and version given.
std::vector<uint8_t> CompoundFileWithFib(uint16_t ident, uint16_t version, size_t size = 2000)
{
    std::vector<uint8_t> fib(size, 0x11);
    if (size >= 4) {
        fib[0] = static_cast<uint8_t>(ident);
        fib[1] = static_cast<uint8_t>(ident >> 8);
        fib[2] = static_cast<uint8_t>(version);
        fib[3] = static_cast<uint8_t>(version >> 8);
    }
    TCompoundFileWriter writer;
    writer.AddStream(WordMainStreamName, std::move(fib));
    writer.AddStream(WordTable1StreamName, std::vector<uint8_t>(10));
    return writer.Finish();
}

} // namespace

// A DOC is a compound file whose "WordDocument" starts with the FIB of Word 6 or later;
// the test leaves the storage open for the reader, with the FIB's first 1,536 bytes. Files
// and memory blocks are told apart alike.
TEST_F(FormatDetection, WordFilesAreCompoundFilesWithAWordFib)
{
    std::vector<uint8_t> damaged = CompoundFileWithFib(WordIdentWord97, 193);
    damaged[48] = 0x77; // the directory beyond the file
    TCompoundFileWriter other;
    other.AddStream(u"Workbook", std::vector<uint8_t>(5000, 1));
    struct TCase
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool Word;
        size_t FibSize;
    };
    const TCase cases[] = {
        { "Word 97", CompoundFileWithFib(WordIdentWord97, 193), true, 1536 },
        { "Word 6", CompoundFileWithFib(WordIdentWord6, 101), true, 1536 },
        { "short main stream", CompoundFileWithFib(WordIdentWord97, 193, 600), true, 600 },
        { "version 100", CompoundFileWithFib(WordIdentWord6, 100), false, 0 },
        { "other identifier", CompoundFileWithFib(0xA5EB, 193), false, 0 },
        { "main stream of 3 bytes", CompoundFileWithFib(WordIdentWord97, 193, 3), false, 0 },
        { "no main stream", other.Finish(), false, 0 },
        { "damaged storage", damaged, false, 0 },
    };
    for (const TCase& test : cases) {
        for (const bool fromMemory : { false, true }) {
            SCOPED_TRACE(std::string(test.Name) + (fromMemory ? " in memory" : " in a file"));
            const std::string path = m_folders.Root().File("probe.doc");
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(test.Bytes.data()),
                       static_cast<std::streamsize>(test.Bytes.size()));
            TDoc doc;
            TDocOpeningOptions options;
            TOpenState state(doc, options);
            if (fromMemory) {
                state.UseMemoryBlock(test.Bytes.data(), test.Bytes.size());
            } else {
                state.File = std::make_unique<TFileStream>(path, TFileStream::TMode::Read);
                state.FileSize = state.File->Size();
                state.UseOwnBuffer(ReadBufferSize);
                state.RawMode = true;
                state.FillReadBuffer();
            }
            EXPECT_EQ(DetectDocumentFormat(state), test.Word ? fmtWordBinary : fmtPlainText);
            EXPECT_EQ(state.CompoundFileState, test.Word ? 1 : 2);
            EXPECT_EQ(state.CompoundFile != nullptr, test.Word);
            EXPECT_EQ(state.Fib.size(), test.FibSize);
            if (test.Word) {
                EXPECT_TRUE(state.CompoundFile->HasStream(WordTable1StreamName));
            }
        }
    }
}
