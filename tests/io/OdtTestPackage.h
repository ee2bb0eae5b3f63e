#pragma once

// ODT packages made in memory for reader tests: parts with the format's namespaces, and a
// package of them that the open routine reads.

#include "DocumentIoSupport.h"
#include "ZipBuilder.h"
#include "support/PictureFiles.h"
#include "support/TestData.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline constexpr const char* OdfNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
    "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
    "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"";

inline std::string OdfPart(const std::string& root, const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:" + root + " " + OdfNamespaces +
           ">" + inner + "</office:" + root + ">";
}

inline std::string ContentXml(const std::string& body)
{
    return OdfPart("document-content",
                   "<office:body><office:text>" + body + "</office:text></office:body>");
}

// A package of exactly these members after its mimetype.
inline std::string PackageOf(const std::vector<TZipMember>& members)
{
    std::vector<TZipMember> all { { "mimetype", "application/vnd.oasis.opendocument.text",
                                    false } };
    all.insert(all.end(), members.begin(), members.end());
    const std::vector<uint8_t> zip = MakeZip(all);
    return { zip.begin(), zip.end() };
}

// A package whose content.xml holds body in "office:text", with further members. A
// member named "content.xml" takes the place of the one made from body.
inline std::string MakeOdt(const std::string& body, std::vector<TZipMember> members = {})
{
    const bool ownContent = std::any_of(members.begin(), members.end(), [](const TZipMember& m) {
        return m.Name == "content.xml";
    });
    if (!ownContent)
        members.insert(members.begin(), { "content.xml", ContentXml(body) });
    return PackageOf(members);
}

inline bool OpenOdt(TDoc& doc, const std::string& package)
{
    return OpenFromMemory(doc, package, fmtOpenDocument);
}

// A PNG picture of that size as a package member's bytes.
inline std::string PngMember(int32_t width, int32_t height)
{
    const std::vector<uint8_t> bytes =
        PngFileBytes(MakeTestBitmap(width, height, [](int32_t x, int32_t) { return x * 2u; }));
    return { bytes.begin(), bytes.end() };
}

// A file's bytes; empty for a file that cannot be read.
inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes of an ODT fixture of tests/data/io/odt.
inline std::string FixtureBytes(const std::string& name)
{
    return ReadTextFile(TestDataCopy("io/odt/" + name + ".odt"));
}
