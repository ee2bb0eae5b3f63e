// Opens arbitrary bytes as an ODT package from memory into a hidden document, which must
// come out sound; then saves it as RTF and opens what was written, which must be sound
// too. Bytes that are no ZIP archive are taken as the text of content.xml and packed here
// with a sound directory and checksums, so that mutations of the XML reach the reader
// instead of stopping at the archive's checks. scripts/fuzz starts the corpus with the
// ODT fixtures and their content.xml members.
#include "DocumentFuzz.h"
#include "formats/ZipFile.h"
#include "model/DocumentFormat.h"

#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view OdtMediaType = "application/vnd.oasis.opendocument.text";
// Room for the archive's headers and directory around the content within the input
// size the document targets read.
constexpr size_t PackageOverhead = 512;

std::vector<uint8_t> PackContent(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> package;
    TZipFile zip;
    zip.Open([&package](const uint8_t* bytes, size_t count) {
        package.insert(package.end(), bytes, bytes + count);
        return true;
    });
    zip.AddMember("mimetype",
                  { reinterpret_cast<const uint8_t*>(OdtMediaType.data()), OdtMediaType.size() },
                  true);
    zip.AddMember("content.xml", { data, std::min(size, MaxDocumentInput - PackageOverhead) },
                  true);
    zip.Close();
    return package;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool isArchive = size >= 4 && std::memcmp(data, "PK\x03\x04", 4) == 0;
    if (isArchive) {
        CheckOpenSaveAsOpen(data, size, fmtOpenDocument, fmtRtf, 0, [](TDoc&) {});
        return 0;
    }
    const std::vector<uint8_t> package = PackContent(data, size);
    CheckOpenSaveAsOpen(package.data(), package.size(), fmtOpenDocument, fmtRtf, 0, [](TDoc&) {});
    return 0;
}
