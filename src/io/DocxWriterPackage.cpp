// The DOCX writer's package: the parts, their content types and relationships, and the
// archive they are zipped into.

#include "formats/DocxPackage.h"
#include "io/DocxWriter.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/StyleList.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace {

constexpr uint8_t DocxWritten = 0;
constexpr uint8_t DocxZipFailed = 2;

// Body children are turned into bytes in batches of this many: few enough that the
// batch's tree stays small, many enough that its arena is not remade for every paragraph.
constexpr size_t BodyBlocksPerBatch = 64;

// Every part begins with this declaration and one carriage return.
constexpr std::string_view PartDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r";

struct TDefaultContentType
{
    std::string_view Extension;
    std::string_view ContentType;
};

constexpr std::array<TDefaultContentType, TDocxWriter::DefaultTypeCount> DefaultContentTypes = { {
    { "emf", "image/x-emf" },
    { "jpeg", "image/jpeg" },
    { "png", "image/png" },
    { "rels", "application/vnd.openxmlformats-package.relationships+xml" },
    { "wmf", "image/x-wmf" },
    { "xml", "application/xml" },
} };

// A package path's relationships part: "word/_rels/document.xml.rels" for
// "word/document.xml".
std::string RelationshipsPath(const std::string& partPath)
{
    const size_t slash = partPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return partPath.substr(0, nameStart) + "_rels/" + partPath.substr(nameStart) + ".rels";
}

void AddPackageRelationship(TXML& relationships, std::string_view id, std::string_view type,
                            std::string_view target)
{
    TXML& relationship = relationships.AddChild("Relationship");
    relationship.AddAttr("Id", id);
    relationship.AddAttr("Type", type);
    relationship.AddAttr("Target", target);
}

} // namespace

TDocxWriter::TDocxWriter(TSaveState& save) : Styles(*save.Doc.Styles), m_save(save) {}

TDocxWriter::~TDocxWriter() = default;

TDoc& TDocxWriter::Doc()
{
    return m_save.Doc;
}

TXML& TDocxWriter::AddPart(std::string_view packagePath, std::string_view rootName, bool markSpace)
{
    TPart& part = m_parts.emplace_back();
    part.Tree = NewXmlTree(rootName);
    part.Path = packagePath;
    part.MarkSpace = markSpace;
    TXML& root = part.Tree.MutableRoot();
    root.SetFileName(packagePath);
    return root;
}

void TDocxWriter::AddMediaPart(std::string_view packagePath, std::vector<uint8_t> bytes)
{
    TPart& part = m_parts.emplace_back();
    part.Path = packagePath;
    part.Bytes.assign(bytes.begin(), bytes.end());
    part.Raw = true;
}

TDocxWriter::TPart& TDocxWriter::DocumentPart()
{
    return const_cast<TPart&>(PartOf(*m_document));
}

TXML& TDocxWriter::Body()
{
    if (!m_bodyBegun)
        BeginBodyBytes();
    return m_bodyBlocks.MutableRoot();
}

void TDocxWriter::BeginBodyBytes()
{
    std::string& bytes = DocumentPart().Bytes;
    bytes = SaveXml(*m_document, PartDeclaration);
    // The childless root was written as an empty element; it is opened instead.
    const std::string_view emptyEnd = "/>";
    if (bytes.ends_with(emptyEnd))
        bytes.replace(bytes.size() - emptyEnd.size(), emptyEnd.size(), ">");
    bytes += "<w:body>";
    m_bodyBlocks = NewXmlTree("w:body");
    m_bodyBegun = true;
}

void TDocxWriter::FlushBodyBlocks()
{
    std::string& bytes = DocumentPart().Bytes;
    TXmlWriteOptions options;
    options.MarkSpace = true;
    for (const TXML& block : m_bodyBlocks.Root().Children())
        AppendXml(bytes, block, options);
    m_bodyBlocks = NewXmlTree("w:body");
}

void TDocxWriter::EndBodyBlock()
{
    if (m_bodyBlocks.Root().ChildCount() >= BodyBlocksPerBatch)
        FlushBodyBlocks();
}

void TDocxWriter::FinishBodyBytes()
{
    if (!m_bodyBegun)
        return;
    FlushBodyBlocks();
    std::string& bytes = DocumentPart().Bytes;
    const std::string_view bodyStart = "<w:body>";
    if (bytes.ends_with(bodyStart))
        bytes.replace(bytes.size() - bodyStart.size(), bodyStart.size(), "<w:body/>");
    else
        bytes += "</w:body>";
    bytes += "</w:document>";
    m_bodyBegun = false;
}

void TDocxWriter::AddDefaultContentType(TDefaultType type)
{
    if (m_defaultAdded[type])
        return;
    m_defaultAdded[type] = true;
    TXML& entry = m_contentTypes->AddChild("Default");
    entry.AddAttr("Extension", DefaultContentTypes[type].Extension);
    entry.AddAttr("ContentType", DefaultContentTypes[type].ContentType);
}

void TDocxWriter::AddOverrideContentType(std::string_view partName, std::string_view contentType)
{
    TXML& entry = m_contentTypes->AddChild("Override");
    entry.AddAttr("PartName", partName);
    entry.AddAttr("ContentType", contentType);
}

void TDocxWriter::AddNamespaces(TXML& root, std::initializer_list<TNamespace> namespaces)
{
    for (const TNamespace& entry : namespaces)
        root.AddAttr(entry.Prefix.empty() ? std::string("xmlns")
                                          : "xmlns:" + std::string(entry.Prefix),
                     entry.Name);
}

void TDocxWriter::AddPartNamespaces(TXML& root)
{
    AddNamespaces(root, { { "ve", MarkupCompatibilityNamespace },
                          { "o", OfficeVmlNamespace },
                          { "r", OfficeRelationshipsNamespace },
                          { "m", OfficeMathNamespace },
                          { "v", VmlNamespace },
                          { "wp", DrawingNamespace },
                          { "w10", WordVmlNamespace },
                          { "w", WordMainNamespace },
                          { "wne", WordMlNamespace } });
}

const TDocxWriter::TPart& TDocxWriter::PartOf(const TXML& root) const
{
    for (const TPart& part : m_parts) {
        if (&part.Tree.Root() == &root)
            return part;
    }
    throw std::logic_error("a relationship from a node that is no part's root");
}

TXML& TDocxWriter::RelationshipsOf(const TXML& source)
{
    if (const auto found = m_relationships.find(&source); found != m_relationships.end())
        return *found->second;
    const std::string path = RelationshipsPath(PartOf(source).Path);
    TXML& relationships = AddPart(path, "Relationships");
    AddNamespaces(relationships, { { {}, PackageRelationshipsNamespace } });
    m_relationships.emplace(&source, &relationships);
    return relationships;
}

std::string TDocxWriter::AddRelationship(const TXML& source, std::string_view type,
                                         std::string_view target)
{
    TXML& relationships = RelationshipsOf(source);
    // The latest relationship to a target is the likeliest to be asked for again.
    const TXML* found = nullptr;
    for (const TXML& relationship : relationships.Children()) {
        if (relationship.Attr("Target") == target)
            found = &relationship;
    }
    if (found != nullptr)
        return std::string(found->Attr("Id"));
    const std::string id = "rId" + std::to_string(m_relationshipCounter++);
    AddPackageRelationship(relationships, id, type, target);
    return id;
}

void TDocxWriter::AddExtension(TXML& parent, std::string_view key, std::string_view value)
{
    TXML& comment = parent.AddChild("qvx:" + std::string(key));
    comment.SetText(std::u16string(value.begin(), value.end()));
    comment.SetIsComment(true);
}

void TDocxWriter::AddExtension(TXML& parent, std::string_view key, int32_t value)
{
    AddExtension(parent, key, std::to_string(value));
}

void TDocxWriter::BeginPackage()
{
    m_contentTypes = &AddPart("[Content_Types].xml", "Types");
    AddNamespaces(*m_contentTypes, { { {}, ContentTypesNamespace } });
    AddDefaultContentType(dtRels);
    AddDefaultContentType(dtXml);

    // The package's own relationships have fixed ids, outside the count of the parts'.
    TXML& packageRelationships = AddPart("_rels/.rels", "Relationships");
    AddNamespaces(packageRelationships, { { {}, PackageRelationshipsNamespace } });
    AddPackageRelationship(packageRelationships, "rId1", DocxOfficeRelationship("officeDocument"),
                           "word/document.xml");
    AddPackageRelationship(packageRelationships, "rId2", CorePropertiesRelationship,
                           "docProps/core.xml");
    AddPackageRelationship(packageRelationships, "rId3",
                           DocxOfficeRelationship("extended-properties"), "docProps/app.xml");

    AddOverrideContentType("/word/document.xml", DocxOfficeType(DocxDocumentType));
    m_document = &AddPart("word/document.xml", "w:document", true);
    CurrentPart = m_document;

    // Settings first: its relationship is the document's first.
    BuildSettingsPart();
    BuildCoreProperties();
    BuildAppProperties();
}

std::vector<std::string> TDocxWriter::PartPaths() const
{
    std::vector<std::string> paths;
    for (const TPart& part : m_parts)
        paths.push_back(part.Path);
    return paths;
}

bool TDocxWriter::ZipInto(const TZipFile::TSink& sink)
{
    FinishBodyBytes();
    std::vector<const TPart*> order;
    for (const TPart& part : m_parts)
        order.push_back(&part);
    std::stable_sort(order.begin(), order.end(), [](const TPart* a, const TPart* b) {
        return ZipFolderOrder(a->Path, b->Path);
    });
    TZipFile zip;
    if (!zip.Open(sink))
        return false;
    bool added = true;
    const auto asBytes = [](const std::string& text) {
        return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    for (const TPart* part : order) {
        if (part->Raw || !part->Bytes.empty()) {
            // Pictures are compressed already: deflating them again gains nothing.
            added = zip.AddMember(part->Path, asBytes(part->Bytes), part->Raw);
        } else {
            TXmlWriteOptions options;
            options.MarkSpace = part->MarkSpace;
            added = zip.AddMember(part->Path,
                                  asBytes(SaveXml(part->Tree.Root(), PartDeclaration, options)),
                                  false);
        }
        if (!added)
            break;
    }
    return zip.Close() && added;
}

std::string DocxOfficeType(std::string_view suffix)
{
    return std::string(OfficeTypePrefix) + std::string(suffix);
}

std::string DocxOfficeRelationship(std::string_view name)
{
    return std::string(OfficeRelationshipPrefix) + std::string(name);
}

uint8_t WriteDocx(TSaveState& save)
{
    TDocxWriter writer(save);
    writer.BeginPackage();
    PrepareDocxStyles(writer);
    WriteDocxNumbering(writer);
    WriteDocxStyles(writer);

    TXML& document = writer.Document();
    TDocxWriter::AddPartNamespaces(document);
    TXML& body = writer.Body();
    const TTextRange& range = save.Options.Range;
    WriteDocxStory(writer, range, document, body);
    // A selection saved as a document of its own ends with its last paragraph's mark:
    // the file needs a final paragraph of its own after it.
    TDoc& doc = save.Doc;
    if (doc.Flag(dfExportingSelection) && range.End.Paragraph >= 0 &&
        range.End.Paragraph < doc.ParCount() &&
        range.End.Offset == doc.Par(range.End.Paragraph)->Length()) {
        writer.Body().AddChildW("p");
        writer.EndBodyBlock();
    }
    writer.CreateNotesPartsForSeparators();

    const bool zipped = writer.ZipInto([&save](const uint8_t* data, size_t count) {
        save.WriteSaveBytes(data, static_cast<int32_t>(count));
        return true;
    });
    return zipped ? DocxWritten : DocxZipFailed;
}
