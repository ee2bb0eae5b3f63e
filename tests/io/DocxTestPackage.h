#pragma once

// Small DOCX packages for tests: a main document part around the body XML a test gives,
// and whatever other parts it adds, each named in [Content_Types].xml and related from
// the main part as a real package does.

#include "ZipBuilder.h"
#include "DocumentIoSupport.h"

#include <string>
#include <vector>

// One further part: its package name ("word/styles.xml"), its content type after the
// office prefix ("wordprocessingml.styles+xml"; whole when it starts with "application/";
// empty for a part that no Override names, such as a picture), the relationship type
// after the office relationships prefix ("styles"; empty for no relationship from the
// main part), its relationship id, and its bytes.
struct TDocxTestPart
{
    std::string Name;
    std::string ContentType;
    std::string RelationshipType;
    std::string RelationshipId;
    std::string Data;
};

inline constexpr const char* DocxMainNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

// A part whose root element is "w:" + root with the usual namespaces around the inner XML.
inline std::string DocxPartXml(const std::string& root, const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:" + root + " " +
           DocxMainNamespaces + ">" + inner + "</w:" + root + ">";
}

// The package of a document whose w:body holds bodyXml, with the further parts.
inline std::string MakeDocx(const std::string& bodyXml,
                            const std::vector<TDocxTestPart>& parts = {})
{
    const std::string office = "application/vnd.openxmlformats-officedocument.";
    const std::string relPrefix =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"" +
        office + "wordprocessingml.document.main+xml\"/>";
    std::string rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                       "<Relationships "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const TDocxTestPart& part : parts) {
        if (!part.ContentType.empty())
            types += "<Override PartName=\"/" + part.Name + "\" ContentType=\"" +
                     (part.ContentType.rfind("application/", 0) == 0 ? "" : office) +
                     part.ContentType + "\"/>";
        if (!part.RelationshipType.empty()) {
            // Targets are relative to the main part's folder, as producers write them.
            const std::string target =
                part.Name.rfind("word/", 0) == 0 ? part.Name.substr(5) : "../" + part.Name;
            rels += "<Relationship Id=\"" + part.RelationshipId + "\" Type=\"" + relPrefix +
                    part.RelationshipType + "\" Target=\"" + target + "\"/>";
        }
    }
    types += "</Types>";
    rels += "</Relationships>";

    std::vector<TZipMember> members {
        { "[Content_Types].xml", types },
        { "_rels/.rels",
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"" +
              relPrefix + "officeDocument\" Target=\"word/document.xml\"/></Relationships>" },
        { "word/document.xml", DocxPartXml("document", "<w:body>" + bodyXml + "</w:body>") },
        { "word/_rels/document.xml.rels", rels },
    };
    for (const TDocxTestPart& part : parts)
        members.push_back({ part.Name, part.Data });
    const std::vector<uint8_t> zip = MakeZip(members);
    return { zip.begin(), zip.end() };
}

// Opens a package from memory through the program's open routine.
inline bool OpenDocx(TDoc& doc, const std::string& package)
{
    return OpenFromMemory(doc, package, fmtOfficeOpenXml);
}
