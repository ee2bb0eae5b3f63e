#pragma once

// Writing a document as a DOCX package in a test, and reading the package back: its
// members, its parts as trees, and whether each part is well-formed to a strict parser.

#include "DocumentIoSupport.h"
#include "formats/DocxPackage.h"
#include "formats/ZipPackage.h"
#include "io/DocxWriter.h"
#include "io/SaveState.h"

#include <cstdint>
#include <expat.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

inline const std::string DocxWriterTestPrefix = "/pkg/";

struct TDocxWriteInputs
{
    uint16_t Flags { 0 };
    bool Footnotes { false };
    bool Endnotes { false };
};

// The package the writer makes of the range (the whole main text when empty), written
// into memory after the save census.
inline std::vector<uint8_t> WriteDocxPackage(TDoc& doc, const TDocxWriteInputs& inputs = {},
                                             const TTextRange* range = nullptr)
{
    TMemory memory;
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &memory;
    options.Flags = inputs.Flags;
    options.Format = fmtOfficeOpenXml;
    options.Range = range != nullptr ? *range : doc.GetMainTextRange();
    TSaveState save(doc, options);
    TakeSaveCensus(save);
    save.Footnotes = inputs.Footnotes;
    save.Endnotes = inputs.Endnotes;
    EXPECT_EQ(WriteDocx(save), 0);
    return { memory.Data(), memory.Data() + memory.Size() };
}

// The parser's complaint about the bytes as XML, with its line; empty when well-formed.
inline std::string XmlWellFormednessError(const std::string& bytes)
{
    XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
    const bool parsed =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    std::string error;
    if (!parsed)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                std::to_string(XML_GetCurrentColumnNumber(parser));
    XML_ParserFree(parser);
    return error;
}

// One written package, unpacked, with its parts at hand.
class TWrittenDocx
{
public:
    explicit TWrittenDocx(std::vector<uint8_t> bytes)
        : Bytes(bytes), Zip(std::move(bytes), DocxWriterTestPrefix),
          Package(Zip, DocxWriterTestPrefix)
    {}

    std::string Member(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(Package.ReadPartBytes(path, bytes)) << path;
        return { bytes.begin(), bytes.end() };
    }
    bool HasMember(const std::string& path) const
    {
        for (const std::string& member : Zip.MemberPaths()) {
            if (member == DocxWriterTestPrefix + path)
                return true;
        }
        return false;
    }
    const TXML& Part(const std::string& path) { return Package.OpenPartByName(path, false); }
    // The body of the main document part.
    const TXML& Body() { return Part("word/document.xml").FindChild("w:body"); }
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const std::string& path : Zip.MemberPaths())
            paths.push_back(path.substr(DocxWriterTestPrefix.size()));
        return paths;
    }
    // Every XML member passes the strict parser; the failures name their member.
    void ExpectWellFormed()
    {
        for (const std::string& path : Paths()) {
            if (path.ends_with(".xml") || path.ends_with(".rels")) {
                EXPECT_EQ(XmlWellFormednessError(Member(path)), "") << path;
            }
        }
    }

    std::vector<uint8_t> Bytes;
    TUnpackedZip Zip;
    TDocxPackage Package;
};

inline std::vector<std::string> DocxChildNames(const TXML& element)
{
    std::vector<std::string> names;
    for (const TXML& child : element.Children())
        names.emplace_back(child.Name());
    return names;
}
