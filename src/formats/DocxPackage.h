#pragma once

// The parts of a DOCX package and the WordprocessingML vocabulary that its reader and
// writer share: finding and loading parts, resolving relationships inside the package,
// the name tables, and the reading of booleans, colours and numbers.

#include "formats/Xml.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TUnpackedZip;

// --- Name tables ----------------------------------------------------------------------
// WordprocessingML elements ("w:" + name) the readers switch on; Unknown for any other.
enum class TDocxElement : uint8_t {
    Unknown,
#define DOCX_ELEMENT(identifier, name) identifier,
#include "formats/DocxElements.def"
#undef DOCX_ELEMENT
};
// Attribute values the readers switch on; Unknown for any other and for an empty value.
enum class TDocxValue : uint8_t {
    Unknown,
#define DOCX_VALUE(identifier, value) identifier,
#include "formats/DocxValues.def"
#undef DOCX_VALUE
};

// The element's table entry; names must be longer than "w:" and begin with it.
TDocxElement LookupDocxElementName(std::string_view name);
TDocxValue LookupDocxValueName(std::string_view value);

// Table-style conditions (w:tblStylePr "w:type"), numbered as the file names them.
enum TDocxTableCondition : uint8_t {
    tcBand1Horz, tcBand1Vert, tcBand2Horz, tcBand2Vert, tcFirstCol, tcFirstRow, tcLastCol,
    tcLastRow, tcNeCell, tcNwCell, tcSeCell, tcSwCell, tcWholeTable, tcNone
};
inline constexpr int DocxTableConditionCount = tcWholeTable + 1;
TDocxTableCondition LookupDocxTableCondition(std::string_view name);
// The condition of each of the twelve characters of a w:cnfStyle value (position 0 for
// the first character); tcNone outside 0 to 11.
TDocxTableCondition CnfStyleCondition(int position);

// --- Values ---------------------------------------------------------------------------
// "w:val" (UTF-8), empty when absent.
std::string_view ReadDocxVal(const TXML& element);
// No "w:val", "on", "1" and "true" are true; anything else ("True", "yes") false. A
// style's run properties read toggles: true is then StyleToggleValue.
inline constexpr int32_t StyleToggleValue = 129;
int32_t ReadDocxBoolean(const TXML& element, bool styleToggle = false);
// When the attribute "w:" + name is present, flag becomes whether it is "on", "1" or
// "true"; when absent, flag keeps its value.
void ReadDocxOnOff(const TXML& element, std::string_view name, bool& flag);
// "auto" and text that is not hexadecimal RRGGBB give the automatic colour; otherwise
// 0x00BBGGRR.
int32_t ReadDocxColor(std::string_view text);
int32_t ReadDocxHighlight(std::string_view name);
// "solid" takes "w:color", anything else "w:fill"; an absent attribute leaves colour.
void ReadDocxShading(const TXML& element, int32_t& colour);
// The attribute as a signed decimal integer: fallback when it is not a number; value
// untouched (false) when the attribute is absent.
bool ReadDocxInt(const TXML& element, std::string_view attribute, int32_t fallback,
                 int32_t& value);
// The attribute as a number, or fallback when absent or not a number.
int32_t DocxIntAttr(const TXML& element, std::string_view attribute, int32_t fallback);
// Underline (character format field 6), border types, VML colour names; NotSet when
// the name is not in the table.
int32_t DocxUnderlineType(std::string_view name);
int32_t DocxBorderType(std::string_view name);
int32_t VmlColorByName(std::string_view name);
// The writers' side of the tables: the name of a code or colour, empty when the table
// has none. A code with two names gets the first in name order ("nil" for 255).
std::string_view DocxHighlightName(int32_t colour);
std::string_view DocxUnderlineName(int32_t code);
std::string_view DocxBorderName(int32_t code);
// "auto" for the automatic colour, else RRGGBB in upper-case hexadecimal.
std::string DocxColorHex(int32_t colour);

// --- The package ----------------------------------------------------------------------
inline constexpr std::string_view OfficeTypePrefix =
    "application/vnd.openxmlformats-officedocument.";
inline constexpr std::string_view PackageTypePrefix = "application/vnd.openxmlformats-package.";

// Content types after OfficeTypePrefix (or PackageTypePrefix where named so).
inline constexpr std::string_view DocxDocumentType = "wordprocessingml.document.main+xml";
inline constexpr std::string_view DocxTemplateType = "wordprocessingml.template.main+xml";
inline constexpr std::string_view DocxSettingsType = "wordprocessingml.settings+xml";
inline constexpr std::string_view DocxStylesType = "wordprocessingml.styles+xml";
inline constexpr std::string_view DocxNumberingType = "wordprocessingml.numbering+xml";
inline constexpr std::string_view DocxFootnotesType = "wordprocessingml.footnotes+xml";
inline constexpr std::string_view DocxEndnotesType = "wordprocessingml.endnotes+xml";
inline constexpr std::string_view DocxHeaderType = "wordprocessingml.header+xml";
inline constexpr std::string_view DocxFooterType = "wordprocessingml.footer+xml";
inline constexpr std::string_view ExtendedPropertiesType = "extended-properties+xml";
inline constexpr std::string_view CorePropertiesType = "core-properties+xml"; // package prefix

// Relationship types: the office ones are OfficeRelationshipPrefix + name ("settings",
// "styles", "numbering", "footnotes", "endnotes", "header", "footer", "image",
// "officeDocument", "extended-properties"); the core properties have their own.
inline constexpr std::string_view OfficeRelationshipPrefix =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr std::string_view CorePropertiesRelationship =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

// Namespaces.
inline constexpr std::string_view ContentTypesNamespace =
    "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr std::string_view PackageRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view MarkupCompatibilityNamespace =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr std::string_view OfficeVmlNamespace = "urn:schemas-microsoft-com:office:office";
inline constexpr std::string_view OfficeRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view OfficeMathNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/math";
inline constexpr std::string_view VmlNamespace = "urn:schemas-microsoft-com:vml";
inline constexpr std::string_view DrawingNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr std::string_view WordVmlNamespace = "urn:schemas-microsoft-com:office:word";
inline constexpr std::string_view WordMainNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view WordMlNamespace =
    "http://schemas.microsoft.com/office/word/2006/wordml";
inline constexpr std::string_view SchemaLibraryNamespace =
    "http://schemas.openxmlformats.org/schemaLibrary/2006/main";
inline constexpr std::string_view CorePropertiesNamespace =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr std::string_view DublinCoreNamespace = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view DublinCoreTermsNamespace = "http://purl.org/dc/terms/";
inline constexpr std::string_view DublinCoreTypesNamespace = "http://purl.org/dc/dcmitype/";
inline constexpr std::string_view SchemaInstanceNamespace =
    "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view ExtendedPropertiesNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr std::string_view PropertyTypesNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";

// The parts of one package, each loaded on first use (with its relationships) and kept
// until the package object dies, so that trees found through it stay valid. Every
// lookup that finds nothing gives EmptyXmlNode(). Damaged members throw
// std::runtime_error; parts larger than MaxXmlPartSize throw TXmlFormatError.
class TDocxPackage
{
public:
    // memberPrefix is what the archive puts before member names (its target folder).
    TDocxPackage(const TUnpackedZip& zip, std::string memberPrefix);
    TDocxPackage(const TDocxPackage&) = delete;
    TDocxPackage& operator=(const TDocxPackage&) = delete;
    ~TDocxPackage();

    const TXML& ContentTypes();
    // The part of the "Override" whose "ContentType" is prefix + suffix.
    const TXML& OpenPartByContentType(std::string_view suffix, bool trim,
                                      std::string_view prefix = OfficeTypePrefix);
    // The part of that name ("/word/document.xml" or "word/document.xml").
    const TXML& OpenPartByName(std::string_view partName, bool trim);
    // The part that a relationship of the source part targets.
    const TXML& OpenPartByRelId(const TXML& source, std::string_view relId, bool trim);
    // The package path ("word/media/image1.png") that a relationship of the source part
    // targets; empty when there is no such relationship, it is external, or it would
    // leave the package.
    std::string RelTargetPath(const TXML& source, std::string_view relId) const;
    // The external target of a relationship (TargetMode="External"), as written; empty
    // otherwise.
    std::string ExternalTarget(const TXML& source, std::string_view relId) const;
    // The bytes of a member by package path; false when it is not in the package.
    bool ReadPartBytes(std::string_view partPath, std::vector<uint8_t>& bytes) const;

    // A relationship target resolved by the package rules: "/x" from the package root,
    // anything else from the source part's folder, "." and ".." resolved lexically.
    // Empty when the target would climb above the root.
    static std::string ResolveTarget(std::string_view sourcePart, std::string_view target);

private:
    // The part at that package path, loaded once per path and trimming, with its
    // relationships attached; EmptyXmlNode() when the package has no such member.
    const TXML& LoadPart(const std::string& partPath, bool trim);
    // The relationships tree of a part ("word/_rels/document.xml.rels" for
    // "word/document.xml"), loaded once.
    const TXML& LoadRels(const std::string& partPath);

    const TUnpackedZip& m_zip;
    std::string m_memberPrefix;
    std::map<std::string, TXmlTree> m_trees; // by package path and trimming
    std::map<std::string, TXmlTree> m_rels;  // by package path of the source part
};
