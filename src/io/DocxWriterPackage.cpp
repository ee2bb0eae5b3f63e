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

// Result codes of WriteDocx: DocxWritten when the archive closed with every part added,
// DocxZipFailed otherwise.
constexpr uint8_t DocxWritten = 0;
constexpr uint8_t DocxZipFailed = 2;

// Blocks of a streamed part are serialised in batches of this many: few enough that the
// batch's tree stays small, many enough that its arena is not remade for every paragraph.
constexpr size_t BlocksPerBatch = 64;
// Serialised text is deflated in pieces of at least this size.
constexpr size_t StreamedTextPerDeflate = 256 * 1024;

// Every part begins with this declaration and one carriage return.
constexpr std::string_view PartDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r";

// One Default entry of [Content_Types].xml: the content type given to every part with this
// extension unless an Override entry names that part.
struct TDefaultContentType
{
    std::string_view Extension;
    std::string_view ContentType;
};

// AddDefaultContentType indexes this array by TDefaultType, so the entries must stay in the order
// of that enum's values, and its size is tied to TDocxWriter::DefaultTypeCount.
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
    // For "word/document.xml" the slash is at 4, so nameStart is 5 and the result is "word/" +
    // "_rels/" + "document.xml" + ".rels"; a path with no slash gets "_rels/<path>.rels".
    const size_t slash = partPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return partPath.substr(0, nameStart) + "_rels/" + partPath.substr(nameStart) + ".rels";
}

// The caller chooses the id, so it alone must keep ids unique within the relationships part.
void AddPackageRelationship(TXML& relationships, std::string_view id, std::string_view type,
                            std::string_view target)
{
    TXML& relationship = relationships.AddChild("Relationship");
    relationship.AddAttr("Id", id);
    relationship.AddAttr("Type", type);
    relationship.AddAttr("Target", target);
}

} // namespace

// The writer holds a reference to the save state, so the TSaveState must outlive it.
TDocxWriter::TDocxWriter(TSaveState& save) : Styles(*save.Doc.Styles), m_save(save) {}

TDocxWriter::~TDocxWriter() = default;

TDoc& TDocxWriter::Doc()
{
    return m_save.Doc;
}

// markSpace is copied into the write options when the part is serialised, in FlushBlocks for a
// streamed part and in ZipInto otherwise.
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

// A part written in batches rather than as one tree: Blocks writes the opening into Text once,
// callers add blocks under Blocks' root and call EndBlock after each, FlushBlocks serialises a
// batch into Text and deflates Text into Member once it is large enough, and FinishStreamedPart
// closes the element.
struct TDocxWriter::TStreamedPart
{
    std::string Container; // "w:body", or empty when the blocks are the root's children
    TXmlTree Blocks;       // the blocks of the batch being built
    std::string Text;      // serialised and not yet deflated
    TDeflatedMember Member;
    // Set once the part's opening tag is in Text; attributes added to the root after that are not
    // written.
    bool Begun { false };
    // Whether any block was serialised; decides whether the container is closed as an empty
    // element.
    bool WroteBlock { false };
};

TDocxWriter::TPart::TPart() = default;
TDocxWriter::TPart::TPart(TPart&&) noexcept = default;
TDocxWriter::TPart::~TPart() = default;

// A media part has bytes and no tree; ZipInto stores these bytes without deflating them.
void TDocxWriter::AddMediaPart(std::string_view packagePath, std::vector<uint8_t> bytes)
{
    TPart& part = m_parts.emplace_back();
    part.Path = packagePath;
    part.Media = std::move(bytes);
    part.IsMedia = true;
}

// PartOf throws std::logic_error when root is not the root of a part in m_parts.
TDocxWriter::TPart& TDocxWriter::MutablePartOf(const TXML& root)
{
    return const_cast<TPart&>(PartOf(root));
}

// Must run before the part's first Blocks call; a second call replaces the streamed state and
// drops any text already held. A container of "body" becomes "w:body".
void TDocxWriter::StreamPart(TXML& root, std::string_view container)
{
    TPart& part = MutablePartOf(root);
    part.Streamed = std::make_unique<TStreamedPart>();
    if (!container.empty())
        part.Streamed->Container = "w:" + std::string(container);
}

TDocxWriter::TStreamedPart& TDocxWriter::StreamedPartOf(const TXML& root)
{
    TPart& part = MutablePartOf(root);
    if (!part.Streamed)
        throw std::logic_error("blocks of a part that is not streamed");
    return *part.Streamed;
}

// Example: a childless root serialises as "<w:document .../>", becomes "<w:document ...>", and
// "<w:body>" follows; the root's namespaces must therefore be added before the first call.
TXML& TDocxWriter::Blocks(const TXML& root)
{
    TStreamedPart& streamed = StreamedPartOf(root);
    if (!streamed.Begun) {
        // The root as it stands, childless, is the part's beginning: opened, not closed.
        streamed.Text = SaveXml(root, PartDeclaration);
        const std::string_view emptyEnd = "/>";
        if (streamed.Text.ends_with(emptyEnd))
            streamed.Text.replace(streamed.Text.size() - emptyEnd.size(), emptyEnd.size(), ">");
        if (!streamed.Container.empty())
            streamed.Text += "<" + streamed.Container + ">";
        // A holder whose children are the blocks; FlushBlocks writes only the children, never the
        // holder itself.
        streamed.Blocks = NewXmlTree("blocks");
        streamed.Begun = true;
    }
    return streamed.Blocks.MutableRoot();
}

// Appends each block of the batch with the part's MarkSpace, then swaps in an empty tree so the
// batch's memory goes.
void TDocxWriter::FlushBlocks(TPart& part)
{
    TStreamedPart& streamed = *part.Streamed;
    TXmlWriteOptions options;
    options.MarkSpace = part.MarkSpace;
    for (const TXML& block : streamed.Blocks.Root().Children()) {
        AppendXml(streamed.Text, block, options);
        streamed.WroteBlock = true;
    }
    streamed.Blocks = NewXmlTree("blocks");
    // Text is deflated only at 256 KiB or more: 300 KiB of text goes into Member and Text is
    // cleared, while 100 KiB waits for later batches.
    if (streamed.Text.size() >= StreamedTextPerDeflate) {
        streamed.Member.Append(streamed.Text);
        streamed.Text.clear();
    }
}

void TDocxWriter::EndBlock(const TXML& root)
{
    TStreamedPart& streamed = StreamedPartOf(root);
    // Example: 63 blocks stay in the batch; adding the 64th and ending it flushes all 64.
    if (streamed.Blocks.Root().ChildCount() >= BlocksPerBatch)
        FlushBlocks(MutablePartOf(root));
}

// Opens the text if no Blocks call did, flushes the last batch, closes the container and root,
// deflates the rest and returns Member.Finish's result; it is meant for one call per part.
bool TDocxWriter::FinishStreamedPart(TPart& part)
{
    TStreamedPart& streamed = *part.Streamed;
    const TXML& root = part.Tree.Root();
    Blocks(root); // a part without blocks still has its beginning
    FlushBlocks(part);
    std::string& text = streamed.Text;
    // With no block written, "<w:body>" at the end of the text becomes "<w:body/>"; if the opening
    // was already deflated, "</w:body>" is appended instead.
    if (!streamed.Container.empty()) {
        const std::string opened = "<" + streamed.Container + ">";
        // An empty container is written as the tree writer writes one.
        if (!streamed.WroteBlock && text.ends_with(opened))
            text.replace(text.size() - opened.size(), opened.size(),
                         "<" + streamed.Container + "/>");
        else
            text += "</" + streamed.Container + ">";
    }
    // The root's own name closes the part, e.g. "</w:document>".
    text += "</" + std::string(root.Name()) + ">";
    streamed.Member.Append(text);
    text.clear();
    return streamed.Member.Finish();
}

// Each default extension is written at most once, so saving many JPEG pictures adds one "jpeg"
// entry.
void TDocxWriter::AddDefaultContentType(TDefaultType type)
{
    if (m_defaultAdded[type])
        return;
    m_defaultAdded[type] = true;
    TXML& entry = m_contentTypes->AddChild("Default");
    entry.AddAttr("Extension", DefaultContentTypes[type].Extension);
    entry.AddAttr("ContentType", DefaultContentTypes[type].ContentType);
}

// Overrides are not de-duplicated: each call adds an entry, so each part name must be passed once.
void TDocxWriter::AddOverrideContentType(std::string_view partName, std::string_view contentType)
{
    TXML& entry = m_contentTypes->AddChild("Override");
    entry.AddAttr("PartName", partName);
    entry.AddAttr("ContentType", contentType);
}

// An empty prefix declares the default namespace ("xmlns"); "r" gives "xmlns:r".
void TDocxWriter::AddNamespaces(TXML& root, std::initializer_list<TNamespace> namespaces)
{
    for (const TNamespace& entry : namespaces)
        root.AddAttr(entry.Prefix.empty() ? std::string("xmlns")
                                          : "xmlns:" + std::string(entry.Prefix),
                     entry.Name);
}

// Must be called before the part's first Blocks call, because the opening tag is fixed then.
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

// A linear search by root address: a node inside a part, not its root, throws.
const TDocxWriter::TPart& TDocxWriter::PartOf(const TXML& root) const
{
    for (const TPart& part : m_parts) {
        if (&part.Tree.Root() == &root)
            return part;
    }
    throw std::logic_error("a relationship from a node that is no part's root");
}

// One relationships part per source, made on its first relationship and cached by the source's
// address; it is itself a part in m_parts and is zipped with the others.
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

// A target already related from the same source gets its existing id whatever the type; otherwise
// a new id comes from m_relationshipCounter, which all sources share.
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

// The value is written as a comment node named "qvx:<key>"; each byte is widened to one UTF-16
// unit, so only ASCII text keeps its meaning.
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

// Must run before anything that adds content types, because it sets m_contentTypes, which
// AddDefaultContentType and AddOverrideContentType dereference.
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

    // The document is the part streamed under "w:body"; CurrentPart starts at it, and
    // WriteDocxMediaFile uses CurrentPart as the source of picture relationships.
    AddOverrideContentType("/word/document.xml", DocxOfficeType(DocxDocumentType));
    m_document = &AddPart("word/document.xml", "w:document", true);
    StreamPart(*m_document, "body");
    CurrentPart = m_document;

    // Settings first: its relationship is the document's first.
    BuildSettingsPart();
    BuildCoreProperties();
    BuildAppProperties();
}

// In the order the parts were added, before ZipInto sorts them.
std::vector<std::string> TDocxWriter::PartPaths() const
{
    std::vector<std::string> paths;
    for (const TPart& part : m_parts)
        paths.push_back(part.Path);
    return paths;
}

// Sorts pointers stably, so parts that ZipFolderOrder ranks equal keep the order they were added
// in; streamed parts are finished here, so this should run once. Stops at the first member that
// fails but still closes the archive.
bool TDocxWriter::ZipInto(const TZipFile::TSink& sink)
{
    std::vector<TPart*> order;
    for (TPart& part : m_parts)
        order.push_back(&part);
    std::stable_sort(order.begin(), order.end(), [](const TPart* a, const TPart* b) {
        return ZipFolderOrder(a->Path, b->Path);
    });
    TZipFile zip;
    if (!zip.Open(sink))
        return false;
    bool added = true;
    for (TPart* part : order) {
        if (part->IsMedia) {
            // Pictures are compressed already: deflating them again gains nothing.
            added = zip.AddMember(part->Path, part->Media, true);
        } else if (part->Streamed) {
            added = FinishStreamedPart(*part) &&
                    zip.AddDeflatedMember(part->Path, part->Streamed->Member);
        } else {
            TXmlWriteOptions options;
            options.MarkSpace = part->MarkSpace;
            // A tree part is serialised whole; the false flag, unlike the media case, lets the
            // member be deflated.
            const std::string text = SaveXml(part->Tree.Root(), PartDeclaration, options);
            added = zip.AddMember(
                part->Path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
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

// Order matters: BeginPackage creates the content types, the document part and the fixed parts,
// and the style and numbering writers and the story then add to them.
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
    // Example: a selection ending at offset 120 of paragraph 3, which is 120 long, gets an extra
    // empty paragraph. The bounds checks keep Par from being given an index out of range.
    if (doc.Flag(dfExportingSelection) && range.End.Paragraph >= 0 &&
        range.End.Paragraph < doc.ParCount() &&
        range.End.Offset == doc.Par(range.End.Paragraph)->Length()) {
        writer.Body().AddChildW("p");
        writer.EndBodyBlock();
    }
    // After the story, so notes parts it already created are reused and only separator notes are
    // added where needed.
    writer.CreateNotesPartsForSeparators();

    // The sink passes each piece of archive bytes to the save and always reports success; the
    // count is narrowed to int32_t.
    const bool zipped = writer.ZipInto([&save](const uint8_t* data, size_t count) {
        save.WriteSaveBytes(data, static_cast<int32_t>(count));
        return true;
    });
    return zipped ? DocxWritten : DocxZipFailed;
}
