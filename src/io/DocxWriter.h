#pragma once

// The DOCX writer: every part of the package is built in memory as an XML tree, then the
// trees are serialised and zipped straight into the save routine's output. One
// TDocxWriter holds what a run of the writer shares across the parts it builds.

#include "formats/Xml.h"
#include "formats/ZipFile.h"
#include "io/SaveStyles.h"
#include "model/Formats.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TDoc;
class TDocObject;
class TField;
struct TSaveState;
struct TTextRange;

class TDocxWriter
{
public:
    // The extensions a package names in its Default content types; each is added once,
    // when first needed.
    enum TDefaultType : uint8_t
    {
        dtEmf,
        dtJpeg,
        dtPng,
        dtRels,
        dtWmf,
        dtXml,
        DefaultTypeCount
    };
    // The two kinds of notes part; the values are the separator flag bits of the kind.
    enum TNotesKind : uint8_t
    {
        nkFootnotes = 1,
        nkEndnotes = 2,
    };

    explicit TDocxWriter(TSaveState& save);
    TDocxWriter(const TDocxWriter&) = delete;
    TDocxWriter& operator=(const TDocxWriter&) = delete;
    ~TDocxWriter();

    TSaveState& Save() { return m_save; }
    TDoc& Doc();

    // --- The package -------------------------------------------------------------------
    // A new part: a tree whose root has that name, stored under the package path
    // ("word/document.xml"). Parts that hold story text mark their spaces.
    TXML& AddPart(std::string_view packagePath, std::string_view rootName, bool markSpace = false);
    TXML& ContentTypes() { return *m_contentTypes; }
    // The main document part: the source of every document-level relationship.
    TXML& Document() { return *m_document; }
    // The part that receives picture relationships while a story is written.
    TXML* CurrentPart { nullptr };

    void AddDefaultContentType(TDefaultType type);
    void AddOverrideContentType(std::string_view partName, std::string_view contentType);
    // The namespaces of a story part's root (document, header, footer, notes, numbering).
    static void AddPartNamespaces(TXML& root);
    // Declares each prefix ("o", or empty for the default namespace) with its namespace.
    struct TNamespace
    {
        std::string_view Prefix;
        std::string_view Name;
    };
    static void AddNamespaces(TXML& root, std::initializer_list<TNamespace> namespaces);
    // The id of the source part's relationship to target, added when the part has none to
    // that target yet: ids count across the whole package, so none repeats.
    std::string AddRelationship(const TXML& source, std::string_view type, std::string_view target);

    // A part that is not XML (a picture), stored as it is.
    void AddMediaPart(std::string_view packagePath, std::vector<uint8_t> bytes);

    // --- Parts written block by block ----------------------------------------------------
    // A long part (the body, the numbering, the notes) never stands in memory as a whole
    // tree: its children are built a batch at a time in a small tree of their own and
    // deflated into the package as each batch is full. StreamPart makes root such a part,
    // its blocks going into its child of that name ("body") or into the root itself; the
    // root's namespaces must be set before its first block.
    void StreamPart(TXML& root, std::string_view container = {});
    // Where the part's next block goes. Call EndBlock after each finished block; nothing
    // may look at a block after that.
    TXML& Blocks(const TXML& root);
    void EndBlock(const TXML& root);
    // The main story's container, and the end of each of its paragraphs and tables.
    TXML& Body() { return Blocks(*m_document); }
    void EndBodyBlock() { EndBlock(*m_document); }

    // The program's own value, as a comment that other programs pass over.
    static void AddExtension(TXML& parent, std::string_view key, std::string_view value);
    static void AddExtension(TXML& parent, std::string_view key, int32_t value);

    // --- Counters of the run -------------------------------------------------------------
    int32_t PictureCounter { 0 }; // incremented before use: the first picture is 1
    int32_t HeaderCounter { 1 };
    int32_t FooterCounter { 1 };

    // --- Styles of this save ---------------------------------------------------------------
    // The document's styles and this save's note-reference styles, with their ids and
    // resolved formats (filled before the numbering and styles parts are built).
    TSaveStyles Styles;
    // Set while the styles part is built: paragraph properties then never name a style,
    // and tab stops are written as a style's.
    bool StylesMode { false };
    // Indexes in Styles of the note-reference character styles; -1 when the saved range
    // holds no note of the kind.
    int32_t FootnoteReferenceStyle { -1 };
    int32_t EndnoteReferenceStyle { -1 };
    // The style linked to a list level, by list id and level: the first style in the list
    // that sets that list and level. Index in Styles.
    std::map<std::pair<int32_t, int32_t>, int32_t> LevelStyles;
    // The id of each picture bullet's "numPicBullet" in the numbering part.
    std::map<const TDocObject*, int32_t> PictureBulletIds;

    // --- The story being written -----------------------------------------------------------
    // Fields started and not yet ended, in the order they started.
    std::vector<const TField*> OpenFields;
    // Runs of a field's code are written without a font.
    bool FieldCodeRun { false };
    // The next runs carry the reference style of a footnote or endnote.
    bool FootnoteReferencePending { false };
    bool EndnoteReferencePending { false };
    // A bookmark's id in the file: its field's index in the document's field list,
    // filled at the first bookmark.
    std::map<const TField*, int32_t> BookmarkIds;

    // --- Pictures ---------------------------------------------------------------------------
    // The last drawing id given: every drawing of the package gets its own.
    int32_t DrawingCounter { 0 };

    // --- Parts of this file ---------------------------------------------------------------
    // Content types, package relationships and the document root, then the settings and
    // both properties parts: the beginning of every package.
    void BeginPackage();
    void BuildSettingsPart();
    void BuildCoreProperties();
    void BuildAppProperties();
    // The notes part of the kind with its two separator notes, made once; later calls
    // give the same part.
    TXML& CreateNotesPart(TNotesKind kind);
    // nullptr until the part is created.
    TXML* NotesPart(TNotesKind kind) const;
    // The id the next note of the kind gets; the separators take 0 and 1.
    int32_t& NextNoteId(TNotesKind kind);
    // Both notes parts unless both separators are shown: a hidden separator is an empty
    // separator note, which only a notes part can say.
    void CreateNotesPartsForSeparators();

    // Every part, serialised, as members of the archive, in the order a zipped folder of
    // them would have. False when a member or the archive failed.
    bool ZipInto(const TZipFile::TSink& sink);
    // The package paths of the parts built so far, in building order.
    std::vector<std::string> PartPaths() const;

private:
    struct TStreamedPart;
    struct TPart
    {
        TPart();
        TPart(TPart&&) noexcept;
        ~TPart();

        TXmlTree Tree;
        std::string Path;
        bool MarkSpace { false };
        // A media part's bytes, stored as they are: it has no tree.
        std::vector<uint8_t> Media;
        bool IsMedia { false };
        std::unique_ptr<TStreamedPart> Streamed;
    };
    TPart& MutablePartOf(const TXML& root);
    TStreamedPart& StreamedPartOf(const TXML& root);
    void FlushBlocks(TPart& part);
    bool FinishStreamedPart(TPart& part);
    TXML& RelationshipsOf(const TXML& source);
    const TPart& PartOf(const TXML& root) const;

    TSaveState& m_save;
    std::vector<TPart> m_parts;
    TXML* m_contentTypes { nullptr };
    TXML* m_document { nullptr };
    std::array<bool, DefaultTypeCount> m_defaultAdded {};
    std::map<const TXML*, TXML*> m_relationships; // by source root
    int32_t m_relationshipCounter { 0 };
    TXML* m_footnotes { nullptr };
    TXML* m_endnotes { nullptr };
    int32_t m_nextFootnoteId { 0 };
    int32_t m_nextEndnoteId { 0 };
};

// The name at index in one of the writer's name tables; empty outside the table.
template <size_t N>
std::string_view DocxNameAt(const std::array<std::string_view, N>& names, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? names[static_cast<size_t>(index)]
                                                        : std::string_view();
}

// A content type after the office prefix, and an office relationship type by name
// ("settings"), whole.
std::string DocxOfficeType(std::string_view suffix);
std::string DocxOfficeRelationship(std::string_view name);

// Writes the save range as a DOCX package into the save state's output; 0 written, 2 when
// the archive failed. Exceptions reach the caller.
uint8_t WriteDocx(TSaveState& save);

// --- Run and paragraph properties --------------------------------------------------------
// A child "w:" + name with "w:val" = value; an empty value gets no attribute.
TXML& AddDocxVal(TXML& parent, std::string_view name, std::string_view value);
TXML& AddDocxVal(TXML& parent, std::string_view name, int32_t value);
// As AddDocxVal, but an empty value (a code outside its name table) writes nothing.
void AddDocxNamedVal(TXML& parent, std::string_view name, std::string_view value);
// "pPr" of the set fields of format, appended to parent; nothing (nullptr) when no field
// is set.
TXML* WriteDocxParProps(TDocxWriter& writer, const TParFormat& format, TXML& parent);
// "rPr" of the set fields of format, appended to parent; nothing when no field is set.
void WriteDocxRunProps(TDocxWriter& writer, const TCharFormat& format, TXML& parent);
// The tab stops of the format's tab table into "tabs": against the paragraph style's
// resolved stops, or in styles mode against the stops of the based-on chain.
void WriteDocxTabs(TDocxWriter& writer, const TParFormat& format, TXML& tabs);

// --- Styles and numbering ----------------------------------------------------------------
// Style ids, the note-reference styles of this save and the styles linked to list levels.
void PrepareDocxStyles(TDocxWriter& writer);
// The numbering part, when a list is used; its relationship and content type.
void WriteDocxNumbering(TDocxWriter& writer);
// The styles part; fills every style's resolved formats.
void WriteDocxStyles(TDocxWriter& writer);
// The package's name of a number format code (lists and notes share the codes); every
// bullet type is "bullet"; empty for a code the package has no name for.
std::string_view DocxNumberFormatName(int32_t type);

// --- Stories -------------------------------------------------------------------------------
// Writes one story's range into container, with part receiving the relationships of its
// pictures; the main story also writes its section properties and headers and footers.
void WriteDocxStory(TDocxWriter& writer, const TTextRange& range, TXML& part, TXML& container);

// --- Pictures ------------------------------------------------------------------------------
// The picture's bytes as a media part; the id of the current part's relationship to it.
std::string WriteDocxMediaFile(TDocxWriter& writer, TDocObject& object);
// A picture bullet as a VML shape in parent.
void WriteDocxVmlPicture(TDocxWriter& writer, TDocObject& object, TXML& parent);
// A horizontal rule or an inline picture into a run.
void WriteDocxDrawing(TDocxWriter& writer, TDocObject& object, TXML& run);
