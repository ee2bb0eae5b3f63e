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

// --- The package ----------------------------------------------------------------------
inline constexpr std::string_view OfficeTypePrefix =
    "application/vnd.openxmlformats-officedocument.";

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
