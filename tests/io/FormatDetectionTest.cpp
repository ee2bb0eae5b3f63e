#include "io/FormatDetection.h"

#include "ZipBuilder.h"
#include "formats/ZipPackage.h"
#include "foundation/Stream.h"
#include "foundation/TempFiles.h"
#include "io/DocumentFormat.h"
#include "io/OpenDocument.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "support/IsolatedUserFolders.h"

#include <fstream>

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
        state.FileSize = state.File->Size();
        state.UseOwnBuffer(ReadBufferSize);
        state.RawMode = true;
        state.FillReadBuffer();
        const int32_t format = DetectDocumentFormat(state);
        m_extractedFolder = state.ZipFolder;
        return format;
    }

    IsolatedUserFolders m_folders;
    std::string m_extractedFolder;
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

TEST(FormatDetectionBytes, BinaryBytesAreControlsThatTextNeverHolds)
{
    const std::pair<uint8_t, bool> cases[] = { { 0, true },   { 8, true },   { 9, false },
                                               { 13, false }, { 16, false }, { 17, true },
                                               { 30, true },  { 31, false }, { 200, false } };
    for (const auto& [byte, binary] : cases)
        EXPECT_EQ(HasBinaryBytes(&byte, 1), binary) << int(byte);
}
