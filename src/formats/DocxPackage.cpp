#include "formats/DocxPackage.h"

#include "formats/ReaderLimits.h"
#include "formats/ZipPackage.h"
#include "foundation/LongArrays.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {

// The model's automatic colour, and "no highlight" (formats rank below the model).
constexpr int32_t DocxAutomaticColor = static_cast<int32_t>(0xFF000000);

template <typename T>
struct TDocxNamed
{
    std::string_view Name;
    T Value;
};

template <typename T, size_t N>
constexpr bool DocxTableSorted(const std::array<TDocxNamed<T>, N>& table)
{
    return std::is_sorted(
        table.begin(), table.end(),
        [](const TDocxNamed<T>& a, const TDocxNamed<T>& b) { return a.Name < b.Name; });
}

// The entry of that name in a table sorted byte-wise, by halving.
template <typename T, size_t N>
const TDocxNamed<T>* FindDocxNamed(const std::array<TDocxNamed<T>, N>& table, std::string_view name)
{
    const auto found = std::lower_bound(
        table.begin(), table.end(), name,
        [](const TDocxNamed<T>& entry, std::string_view key) { return entry.Name < key; });
    return found != table.end() && found->Name == name ? &*found : nullptr;
}

constexpr std::array DocxElementNames = {
#define DOCX_ELEMENT(identifier, name) TDocxNamed<TDocxElement> { name, TDocxElement::identifier },
#include "formats/DocxElements.def"
#undef DOCX_ELEMENT
};
static_assert(DocxTableSorted(DocxElementNames), "DocxElements.def must be in byte order");

constexpr std::array DocxValueNames = {
#define DOCX_VALUE(identifier, value) TDocxNamed<TDocxValue> { value, TDocxValue::identifier },
#include "formats/DocxValues.def"
#undef DOCX_VALUE
};
static_assert(DocxTableSorted(DocxValueNames), "DocxValues.def must be in byte order");

constexpr std::array<TDocxNamed<TDocxTableCondition>, DocxTableConditionCount>
    DocxTableConditions = { {
        { "band1Horz", tcBand1Horz },
        { "band1Vert", tcBand1Vert },
        { "band2Horz", tcBand2Horz },
        { "band2Vert", tcBand2Vert },
        { "firstCol", tcFirstCol },
        { "firstRow", tcFirstRow },
        { "lastCol", tcLastCol },
        { "lastRow", tcLastRow },
        { "neCell", tcNeCell },
        { "nwCell", tcNwCell },
        { "seCell", tcSeCell },
        { "swCell", tcSwCell },
        { "wholeTable", tcWholeTable },
    } };
static_assert(DocxTableSorted(DocxTableConditions));

constexpr std::array<TDocxTableCondition, 12> DocxCnfStyleConditions = {
    tcFirstRow,  tcLastRow,   tcFirstCol, tcLastCol, tcBand1Vert, tcBand2Vert,
    tcBand1Horz, tcBand2Horz, tcNeCell,   tcNwCell,  tcSeCell,    tcSwCell,
};

// Colours as 0x00BBGGRR.
constexpr std::array<TDocxNamed<int32_t>, 17> DocxHighlightColors = { {
    { "black", 0x000000 },
    { "blue", 0xFF0000 },
    { "cyan", 0xFFFF00 },
    { "darkBlue", 0x800000 },
    { "darkCyan", 0x808000 },
    { "darkGray", 0x808080 },
    { "darkGreen", 0x008000 },
    { "darkMagenta", 0x800080 },
    { "darkRed", 0x000080 },
    { "darkYellow", 0x008080 },
    { "green", 0x00FF00 },
    { "lightGray", 0xC0C0C0 },
    { "magenta", 0xFF00FF },
    { "none", DocxAutomaticColor },
    { "red", 0x0000FF },
    { "white", 0xFFFFFF },
    { "yellow", 0x00FFFF },
} };
static_assert(DocxTableSorted(DocxHighlightColors));

// The underline numbering of character formats.
constexpr std::array<TDocxNamed<int32_t>, 18> DocxUnderlineTypes = { {
    { "dash", 7 },
    { "dashDotDotHeavy", 26 },
    { "dashDotHeavy", 25 },
    { "dashLong", 39 },
    { "dashLongHeavy", 55 },
    { "dashedHeavy", 23 },
    { "dotDash", 9 },
    { "dotDotDash", 10 },
    { "dotted", 4 },
    { "dottedHeavy", 20 },
    { "double", 3 },
    { "none", 0 },
    { "single", 1 },
    { "thick", 6 },
    { "wave", 11 },
    { "wavyDouble", 43 },
    { "wavyHeavy", 27 },
    { "words", 2 },
} };
static_assert(DocxTableSorted(DocxUnderlineTypes));

// The border types of paragraph and cell formats; 255 is no border.
constexpr std::array<TDocxNamed<int32_t>, 27> DocxBorderTypes = { {
    { "dashDotStroked", 23 },
    { "dashSmallGap", 22 },
    { "dashed", 7 },
    { "dotDash", 8 },
    { "dotDotDash", 9 },
    { "dotted", 6 },
    { "double", 3 },
    { "doubleWave", 21 },
    { "inset", 27 },
    { "nil", 255 },
    { "none", 255 },
    { "outset", 26 },
    { "single", 1 },
    { "thick", 2 },
    { "thickThinLargeGap", 18 },
    { "thickThinMediumGap", 15 },
    { "thickThinSmallGap", 12 },
    { "thinThickLargeGap", 17 },
    { "thinThickMediumGap", 14 },
    { "thinThickSmallGap", 11 },
    { "thinThickThinLargeGap", 19 },
    { "thinThickThinMediumGap", 16 },
    { "thinThickThinSmallGap", 13 },
    { "threeDEmboss", 24 },
    { "threeDEngrave", 25 },
    { "triple", 10 },
    { "wave", 20 },
} };
static_assert(DocxTableSorted(DocxBorderTypes));

// The sixteen colour names of VML, in lower case.
constexpr std::array<TDocxNamed<int32_t>, 16> DocxVmlColors = { {
    { "aqua", 0xFFFF00 },
    { "black", 0x000000 },
    { "blue", 0xFF0000 },
    { "fuchsia", 0xFF00FF },
    { "gray", 0x808080 },
    { "green", 0x008000 },
    { "lime", 0x00FF00 },
    { "maroon", 0x000080 },
    { "navy", 0x800000 },
    { "olive", 0x008080 },
    { "purple", 0x800080 },
    { "red", 0x0000FF },
    { "silver", 0xC0C0C0 },
    { "teal", 0x808000 },
    { "white", 0xFFFFFF },
    { "yellow", 0x00FFFF },
} };
static_assert(DocxTableSorted(DocxVmlColors));

template <size_t N>
int32_t DocxCodeOrNotSet(const std::array<TDocxNamed<int32_t>, N>& table, std::string_view name)
{
    const TDocxNamed<int32_t>* found = FindDocxNamed(table, name);
    return found != nullptr ? found->Value : NotSet;
}

bool IsDocxTrueText(std::string_view value)
{
    return value == "on" || value == "1" || value == "true";
}

// A signed decimal integer that fills the whole text and fits 32 bits.
bool ParseDocxDecimal(std::string_view text, int32_t& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The relationship of that id among the children of a relationships root.
const TXML& FindDocxRelationship(const TXML& rels, std::string_view relId)
{
    if (relId.empty())
        return EmptyXmlNode();
    for (const TXML& child : rels.Children()) {
        if (child.Name() == "Relationship" && child.Attr("Id") == relId)
            return child;
    }
    return EmptyXmlNode();
}

bool IsExternalRelationship(const TXML& relationship)
{
    return relationship.Attr("TargetMode") == "External";
}

// "word/_rels/document.xml.rels" for "word/document.xml".
std::string DocxRelsPathOf(const std::string& partPath)
{
    const size_t slash = partPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return partPath.substr(0, nameStart) + "_rels/" + partPath.substr(nameStart) + ".rels";
}

} // namespace

TDocxElement LookupDocxElementName(std::string_view name)
{
    if (name.size() <= 2 || !name.starts_with("w:"))
        return TDocxElement::Unknown;
    const auto* found = FindDocxNamed(DocxElementNames, name.substr(2));
    return found != nullptr ? found->Value : TDocxElement::Unknown;
}

TDocxValue LookupDocxValueName(std::string_view value)
{
    const auto* found = FindDocxNamed(DocxValueNames, value);
    return found != nullptr ? found->Value : TDocxValue::Unknown;
}

TDocxTableCondition LookupDocxTableCondition(std::string_view name)
{
    const auto* found = FindDocxNamed(DocxTableConditions, name);
    return found != nullptr ? found->Value : tcNone;
}

TDocxTableCondition CnfStyleCondition(int position)
{
    return position >= 0 && position < static_cast<int>(DocxCnfStyleConditions.size())
               ? DocxCnfStyleConditions[static_cast<size_t>(position)]
               : tcNone;
}

std::string_view ReadDocxVal(const TXML& element)
{
    return element.Attr("w:val");
}

int32_t ReadDocxBoolean(const TXML& element, bool styleToggle)
{
    const bool on = !element.HasAttr("w:val") || IsDocxTrueText(element.Attr("w:val"));
    if (!on)
        return 0;
    return styleToggle ? StyleToggleValue : 1;
}

void ReadDocxOnOff(const TXML& element, std::string_view name, bool& flag)
{
    std::string attribute = "w:";
    attribute += name;
    if (element.HasAttr(attribute))
        flag = IsDocxTrueText(element.Attr(attribute));
}

int32_t ReadDocxColor(std::string_view text)
{
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return DocxAutomaticColor;
    uint32_t rgb = 0;
    std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    return static_cast<int32_t>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

int32_t ReadDocxHighlight(std::string_view name)
{
    const auto* found = FindDocxNamed(DocxHighlightColors, name);
    return found != nullptr ? found->Value : DocxAutomaticColor;
}

void ReadDocxShading(const TXML& element, int32_t& colour)
{
    const std::string_view attribute = ReadDocxVal(element) == "solid" ? "w:color" : "w:fill";
    if (element.HasAttr(attribute))
        colour = ReadDocxColor(element.Attr(attribute));
}

bool ReadDocxInt(const TXML& element, std::string_view attribute, int32_t fallback, int32_t& value)
{
    if (!element.HasAttr(attribute))
        return false;
    if (!ParseDocxDecimal(element.Attr(attribute), value))
        value = fallback;
    return true;
}

int32_t DocxIntAttr(const TXML& element, std::string_view attribute, int32_t fallback)
{
    int32_t value = fallback;
    ReadDocxInt(element, attribute, fallback, value);
    return value;
}

int32_t DocxUnderlineType(std::string_view name)
{
    return DocxCodeOrNotSet(DocxUnderlineTypes, name);
}

int32_t DocxBorderType(std::string_view name)
{
    return DocxCodeOrNotSet(DocxBorderTypes, name);
}

namespace {

template <size_t N>
std::string_view DocxNameOf(const std::array<TDocxNamed<int32_t>, N>& table, int32_t value)
{
    for (const auto& entry : table) {
        if (entry.Value == value)
            return entry.Name;
    }
    return {};
}

} // namespace

std::string_view DocxHighlightName(int32_t colour)
{
    return DocxNameOf(DocxHighlightColors, colour);
}

std::string_view DocxUnderlineName(int32_t code)
{
    return DocxNameOf(DocxUnderlineTypes, code);
}

std::string_view DocxBorderName(int32_t code)
{
    return DocxNameOf(DocxBorderTypes, code);
}

std::string DocxColorHex(int32_t colour)
{
    if (colour == DocxAutomaticColor)
        return "auto";
    const auto value = static_cast<uint32_t>(colour);
    std::array<char, 7> text {};
    std::snprintf(text.data(), text.size(), "%02X%02X%02X", value & 0xFF, value >> 8 & 0xFF,
                  value >> 16 & 0xFF);
    return text.data();
}

int32_t VmlColorByName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return DocxCodeOrNotSet(DocxVmlColors, lower);
}

// --- The package ----------------------------------------------------------------------

TDocxPackage::TDocxPackage(const TUnpackedZip& zip, std::string memberPrefix)
    : m_zip(zip), m_memberPrefix(std::move(memberPrefix))
{}

TDocxPackage::~TDocxPackage() = default;

std::string TDocxPackage::ResolveTarget(std::string_view sourcePart, std::string_view target)
{
    if (target.empty())
        return {};
    std::string path;
    if (target.front() != '/' && target.front() != '\\') {
        // The source part's folder.
        const size_t slash = sourcePart.find_last_of("/\\");
        if (slash != std::string_view::npos)
            path.assign(sourcePart.substr(0, slash + 1));
    }
    path.append(target);
    std::replace(path.begin(), path.end(), '\\', '/');

    std::vector<std::string_view> segments;
    const std::string_view all(path);
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find('/', start), all.size());
        const std::string_view segment = all.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            // Above the root lies nothing of the package.
            if (segments.empty())
                return {};
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string resolved;
    for (const std::string_view segment : segments) {
        if (!resolved.empty())
            resolved += '/';
        resolved += segment;
    }
    return resolved;
}

const TXML& TDocxPackage::LoadPart(const std::string& partPath, bool trim)
{
    if (partPath.empty())
        return EmptyXmlNode();
    const std::string key = (trim ? "t:" : "n:") + partPath;
    if (const auto found = m_trees.find(key); found != m_trees.end())
        return found->second.Root();

    const std::string member = m_memberPrefix + partPath;
    const int64_t size = m_zip.MemberSize(member);
    if (size < 0)
        return EmptyXmlNode();
    // Checked before anything is inflated: a part this large is no document of ours.
    if (size > MaxXmlPartSize)
        throw TXmlFormatError("package part too large: " + partPath);
    std::vector<uint8_t> bytes;
    m_zip.ReadMember(member, bytes);
    TXmlParseOptions options;
    options.TrimText = trim;
    TXmlTree& tree = m_trees.emplace(key, LoadXml(bytes, options)).first->second;
    if (!tree.HasRoot())
        return EmptyXmlNode();
    TXML& root = tree.MutableRoot();
    root.SetFileName(partPath);
    if (partPath != "[Content_Types].xml")
        root.SetRels(LoadRels(partPath));
    return tree.Root();
}

const TXML& TDocxPackage::LoadRels(const std::string& partPath)
{
    if (const auto found = m_rels.find(partPath); found != m_rels.end())
        return found->second.Root();
    const std::string relsPath = DocxRelsPathOf(partPath);
    const std::string member = m_memberPrefix + relsPath;
    const int64_t size = m_zip.MemberSize(member);
    TXmlTree tree;
    if (size > MaxXmlPartSize)
        throw TXmlFormatError("package part too large: " + relsPath);
    if (size > 0) {
        std::vector<uint8_t> bytes;
        m_zip.ReadMember(member, bytes);
        tree = LoadXml(bytes);
        if (tree.HasRoot())
            tree.MutableRoot().SetFileName(relsPath);
    }
    return m_rels.emplace(partPath, std::move(tree)).first->second.Root();
}

const TXML& TDocxPackage::ContentTypes()
{
    return LoadPart("[Content_Types].xml", false);
}

const TXML& TDocxPackage::OpenPartByContentType(std::string_view suffix, bool trim,
                                                std::string_view prefix)
{
    const TXML& types = ContentTypes();
    for (const TXML& child : types.Children()) {
        if (child.Name() != "Override")
            continue;
        const std::string_view type = child.Attr("ContentType");
        if (type.size() == prefix.size() + suffix.size() && type.starts_with(prefix) &&
            type.ends_with(suffix))
            return OpenPartByName(child.Attr("PartName"), trim);
    }
    return EmptyXmlNode();
}

const TXML& TDocxPackage::OpenPartByName(std::string_view partName, bool trim)
{
    return LoadPart(ResolveTarget({}, partName), trim);
}

const TXML& TDocxPackage::OpenPartByRelId(const TXML& source, std::string_view relId, bool trim)
{
    return LoadPart(RelTargetPath(source, relId), trim);
}

std::string TDocxPackage::RelTargetPath(const TXML& source, std::string_view relId) const
{
    const TXML& relationship = FindDocxRelationship(source.Rels(), relId);
    if (relationship.IsEmpty() || IsExternalRelationship(relationship))
        return {};
    return ResolveTarget(source.FileName(), relationship.Attr("Target"));
}

std::string TDocxPackage::ExternalTarget(const TXML& source, std::string_view relId) const
{
    const TXML& relationship = FindDocxRelationship(source.Rels(), relId);
    if (!IsExternalRelationship(relationship))
        return {};
    return std::string(relationship.Attr("Target"));
}

bool TDocxPackage::ReadPartBytes(std::string_view partPath, std::vector<uint8_t>& bytes) const
{
    const std::string path = ResolveTarget({}, partPath);
    if (path.empty())
        return false;
    return m_zip.ReadMember(m_memberPrefix + path, bytes);
}
