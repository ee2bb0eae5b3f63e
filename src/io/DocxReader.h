#pragma once

// The DOCX reader: one object per read holds everything the read needs besides the
// open routine's shared state, so that nothing survives the read or its failure.
// Its methods live in one file per concern (DocxReader.cpp the entry and the
// document-level parts, DocxStyles.cpp, DocxProperties.cpp, DocxBody.cpp,
// DocxPictures.cpp, DocxFields.cpp, DocxTables.cpp, DocxSections.cpp).

#include "formats/DocxPackage.h"
#include "formats/Xml.h"
#include "model/Formats.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TAutoList;
class TDoc;
class TDocPicture;
class TPar;
class TStyleList;
struct TListLevel;
struct TNoteSettings;
struct TOpenState;

// Footnote or endnote settings as the settings part gives them.
struct TDocxNoteProps
{
    int32_t Placement { 0 };
    int32_t NumberFormat { 0 };
    int32_t StartNumber { 1 };
    int32_t Restart { 0 };
};

// The settings of a section and the records the settings part fills; start numbers and
// placements kept within the model's bounds.
TDocxNoteProps NotePropsOf(const TNoteSettings& settings);
TNoteSettings NoteSettingsOf(const TDocxNoteProps& props);

class TDocxReader
{
public:
    TDocxReader(TOpenState& state, TDocxPackage& package);
    ~TDocxReader();
    TDocxReader(const TDocxReader&) = delete;
    TDocxReader& operator=(const TDocxReader&) = delete;

    // Reads the whole package into the document; false when it holds no main document
    // part. Exceptions (damaged members, nesting too deep) pass to the caller.
    bool Read();

private:
    TOpenState& m_state;
    TDoc& m_doc;
    TDocxPackage& m_package;

    // --- Entry and document-level parts (DocxReader.cpp) -----------------------------
    void ReadDocxSettings();
    void ReadDocxNoteProps(const TXML& element, TDocxNoteProps& props);
    void ReadDocxTheme();
    void ReadDocxProperties();
    void ReadNoteSeparators();

    const TXML* m_mainPart { nullptr };
    const TXML* m_footnotesPart { nullptr };
    const TXML* m_endnotesPart { nullptr };
    // The part whose relationships resolve "r:id" references now.
    const TXML* m_currentPart { nullptr };
    TDocxNoteProps m_footnoteProps;
    TDocxNoteProps m_endnoteProps;
    std::string m_minorFont;
    std::string m_majorFont;
    std::string m_eastAsianFont;
    bool m_progress { false };
    // --- end of entry --------------------------------------------------------------

    // --- Paragraph primitives (DocxParagraphs.cpp), shared by every concern ----------
    TPar& CurrentParagraph() const;
    // A one-position item: a tag of that kind and value, and the code of its position.
    void AppendItem(int kind, int32_t value, uint8_t code);
    // A special character (tag kind 23) of that code.
    void AppendSpecialChar(uint8_t code);
    // A tag that takes no position: character attributes, field starts and ends.
    void AppendZeroWidthTag(int kind, int32_t value);
    // Characters of the current font's code page (each byte 32 or above).
    void AppendCharacters(std::string_view bytes);
    // Appends a new, empty current paragraph after the current one.
    void StartNewParagraph();
    // --- end of paragraph primitives -----------------------------------------------

    // --- Styles and numbering (DocxStyles.cpp) ---------------------------------------
    void ReadDocxNumbering();
    void ReadDocxListLevel(TAutoList& list, const TXML& level);
    void ReadDocxStyles();
    // The index of the style of that styleId (the last one read); -1 for an empty id or
    // none.
    int32_t FindDocxStyleIndex(const TStyleList& styles, std::string_view styleId) const;
    // The id of the document's list that paragraphs of that numId take; 0 for none.
    int32_t FindDocListById(int32_t numId) const;

    // One "w:style" into the list its type names, with its own formats.
    void ReadDocxStyle(const TXML& element, TStyleList& paragraphStyles);
    // Based-on and next indexes, loops, toggles and resolved formats of one list.
    void ResolveDocxStyles(TStyleList& styles);
    // Lists that stand for a numbering style take the levels of that style's list.
    void ApplyNumberingStyleLinks();
    // The picture of a "w:lvlPicBulletId" from the numbering part's picture bullets.
    void ReadDocxPictureBullet(TListLevel& level, const TXML& picBulletId);

    const TXML* m_stylesPart { nullptr };
    const TXML* m_numberingPart { nullptr };
    // styleId -> index in the document's styles and in the character styles (the last
    // style of an id wins).
    std::unordered_map<std::string, int32_t> m_paragraphStyleIds;
    std::unordered_map<std::string, int32_t> m_characterStyleIds;
    // Styles of type "numbering" only tie lists to lists: styleId -> the document's
    // list its paragraph properties name (0 none).
    std::unordered_map<std::string, int32_t> m_numberingStyleLists;
    // numId -> the document's list id (the last "w:num" of a numId wins).
    std::unordered_map<int32_t, int32_t> m_listIdByNumId;
    // Tests reach the merging and the run tags of a reader through it.
    friend class TDocxReaderProbe;
    // --- end of styles -------------------------------------------------------------

    // --- Paragraph and run properties (DocxProperties.cpp) ---------------------------
    // Sets the fields that the children of w:pPr name. With mergeList, a paragraph
    // that names a list and a level takes that level's indents where it has none.
    void ReadDocxParProps(TParFormat& format, const TXML& pPr, bool mergeList);
    void ReadDocxTabs(const TXML& tabs, TParFormat& format);
    // Sets the fields that the children of w:rPr name.
    void ReadDocxRunProps(TCharFormat& format, const TXML& rPr);
    // Fills the unset fields of format from other; tab stops of both combine, the
    // format's own winning at equal positions.
    void MergeParFormat(TParFormat& format, const TParFormat& other) const;
    // Removes the "clear" stops, which only hide inherited ones while formats merge.
    void DropClearTabs(TParFormat& format) const;
    // A paragraph of that style (an index of the document's styles; style 0 when
    // outside) begins: the paragraph base becomes the style's resolved character format
    // over the read's defaults, the format in force the model's default, and the run
    // format the base.
    void BeginParagraphRunFormats(int32_t styleIndex);
    // Writes the run format as character tags into the current paragraph where it
    // differs from the format in force: unset fields take the run's character style's
    // value, then the paragraph base's.
    void EmitRunFormat();
    // The text of one of the program's own extension comments as a decimal number;
    // false when it is not one.
    static bool ReadCommentNumber(const TXML& comment, int32_t& value);

    // Set while a style's run properties are read: booleans become toggles.
    bool m_readingStyleRunProps { false };
    // The paragraph style's character format over the defaults of the read.
    TCharFormat m_parBase { UnsetCharFormat() };
    // The format of the run (or paragraph mark) being read; unset fields fall back.
    TCharFormat m_runFormat { UnsetCharFormat() };
    // What the tags written into the current paragraph so far set.
    TCharFormat m_formatInForce { DefaultCharFormat() };
    // --- end of properties ---------------------------------------------------------

    // --- Paragraphs, runs, text and pictures (DocxBody.cpp, DocxPictures.cpp) --------
    void ReadDocxBlock(const TXML& element, bool progress);
    void ReadDocxElement(const TXML& element);
    void ReadDocxTextBox(const TXML& content);
    // The picture of a VML shape (w:pict, w:object), or its horizontal rule; registered
    // with the document, not yet in the text. nullptr when there is none.
    TDocPicture* ReadVmlPicture(const TXML& element);

    void ReadDocxAlternateContent(const TXML& alternate);
    void ReadDocxParagraph(const TXML& paragraph);
    // The index itself when the document has a style of that index, else style 0; -1
    // when the document has no styles.
    int32_t ParagraphStyleIndex(int32_t index) const;
    void EndDocxSection(const TXML& sectPr);
    // Page and column breaks become line breaks outside the main text and in tables.
    bool BreaksAreConfined() const;
    void ApplyTableStyleRunProps();
    void ReadDocxRun(const TXML& run);
    void ReadDocxBreak(const TXML& br);
    void ReadDocxText(const TXML& text);
    void AppendDocxText(std::u16string_view text);
    void AppendCodePageRun(std::u16string_view text, std::string_view bytes, size_t start,
                           size_t end);
    void ReadDocxSymbol(const TXML& sym);
    // Pictures (DocxPictures.cpp).
    void ReadDocxRunObject(const TXML& child);
    void ReadDocxDrawing(const TXML& drawing);
    // The picture of an a:blip or v:imagedata, extracted from the package and loaded; a
    // linked picture becomes an INCLUDEPICTURE field in the text instead (nullptr).
    TDocPicture* LoadDocxPicture(const TXML& element);
    void AppendIncludePictureField(std::string_view target);
    TDocPicture* ReadVmlHorizontalRule(const TXML& shape, std::optional<double> width,
                                       std::optional<double> height);
    void AppendDocxPicture(const TDocPicture& picture);

    // Set while a header, footer or note is read (bookmarks are not read there).
    bool m_inStory { false };
    bool m_inParagraph { false };
    // The code-page runs of the text being converted, kept for their buffers.
    std::vector<int32_t> m_textRunEnds;
    std::vector<int32_t> m_textRunCodePages;
    // --- end of body ---------------------------------------------------------------

    // --- Fields, bookmarks, hyperlinks, notes, headers and footers (DocxFields.cpp) --
    void ReadDocxNoteReference(const TXML& reference, int noteKind);
    void ReadDocxHeaderFooter(int slot, std::string_view relId);
    bool InFieldInstruction() const;
    bool InsideTocField() const;
    // Elements of runs and of the body that belong to fields, bookmarks and links.
    void ReadDocxFieldChar(const TXML& fldChar);
    void ReadDocxInstrText(const TXML& instrText);
    void ReadDocxPageNumber(const TXML& pgNum);
    void ReadDocxSimpleField(const TXML& fldSimple);
    void ReadDocxHyperlink(const TXML& hyperlink);
    void ReadDocxBookmarkStart(const TXML& bookmarkStart);
    void ReadDocxBookmarkEnd(const TXML& bookmarkEnd);
    // Ends the note-reference field of a custom note mark once its mark was read (after
    // text or a symbol), or at the end of its paragraph.
    void ClosePendingNoteReference();
    // Ends the fields and bookmarks still open when the body has been read.
    void CloseFieldsLeftOpen();

    // One complex field between its "begin" and its "end". The field is made once its
    // instruction is complete ("separate", or "end" without one); until then, and for
    // a field the instruction names no known type of, Field stays empty.
    struct TComplexField
    {
        class TField* Field { nullptr };
        TPar* StartParagraph { nullptr };
        int32_t StartOffset { 0 };
        std::u16string Instruction;
        bool InInstruction { true };
        bool Separated { false };
    };
    // A note, header or footer being read: puts the reading state of the text around
    // it aside and gives it back.
    class TStoryScope;
    struct TOpenBookmark
    {
        int32_t FileId { 0 };
        TField* Field { nullptr };
    };

    bool EnclosingFieldInInstruction() const;
    void CreateComplexField(TComplexField& entry);
    void EndComplexField();
    // Ends the field: in the current paragraph, or in the previous one when the
    // current paragraph holds no text yet and another one of the same story precedes it.
    void AppendFieldEnd(const TField& field, bool stayInCurrent);
    TPar* PreviousParagraph() const;
    bool ResultIsEmpty(const TPar* startParagraph, int32_t startOffset) const;
    void ForgetOpenField(const TField* field);
    const TXML& FindNote(int noteKind, std::string_view id);

    // Open complex fields, the innermost last; beyond MaxFieldNesting they are only counted.
    std::vector<TComplexField> m_complexFields;
    int32_t m_uncountedFields { 0 };
    // The reference of a custom note mark whose mark is still to come, and its paragraph.
    TField* m_pendingNoteReference { nullptr };
    TPar* m_pendingNoteParagraph { nullptr };
    // Where the paragraphs of the story being read start in the document's list.
    size_t m_storyStart { 0 };
    std::vector<TOpenBookmark> m_openBookmarks;
    // Bookmark names in lower case, those of the document before the read included.
    std::unordered_map<std::u16string, TField*> m_bookmarkNames;
    bool m_bookmarkNamesLoaded { false };
    // The notes of each notes part by "w:id", made on the first reference.
    std::unordered_map<std::string, const TXML*> m_notesById[2];
    bool m_notesMapped[2] { false, false };
    friend class TDocxFieldsProbe;
    // --- end of fields -------------------------------------------------------------

    // --- Tables and sections (DocxTables.cpp, DocxSections.cpp) ----------------------
    void ReadDocxTable(const TXML& table);
    void ReadDocxSectionProps(const TXML& sectPr);
    // Whether a table is open, and whether the innermost open table is of the first
    // nesting level (table styles apply there).
    bool InsideTable() const;
    bool InFirstLevelTable() const;
    // Merges the element's "w:cnfStyle" into the conditional-formatting string.
    void MergeCnfStyle(const TXML& element);
    // The elements whose w:pPr, w:rPr and w:tcPr apply to the current row, cell or
    // paragraph by the table style and the conditional-formatting string, in order:
    // callers apply them from the last to the first.
    std::vector<const TXML*> TableStyleSources() const;
    // The conditional-formatting string; paragraphs save and restore it.
    std::string m_cnfStyle;

    // A row being read, with the table-level borders and shading that its record has no
    // place for: they reach the cells when the row ends.
    struct TDocxRow;
    // The first-level table being read: grid, template row, table styles in force.
    struct TDocxTable;
    struct TDocxTableDeleter
    {
        void operator()(TDocxTable* table) const;
    };
    // Reads a table's, row's or cell's content as plain paragraphs.
    void ReadDocxTableAsText(const TXML& element);
    // The rows of a table or the cells of a row (item "w:tr" or "w:tc"), also inside
    // content controls; what else stands there is read as content.
    void ReadDocxTableItems(const TXML& element, std::string_view item);
    void ReadDocxRow(const TXML& row);
    void ReadDocxCell(const TXML& cell);
    void EndDocxRow();
    // inStyle: the properties of a table style, which name no further style.
    void ReadDocxTableProps(const TXML& tblPr, TDocxRow& row, bool inStyle);
    void ApplyDocxTableStyle(std::string_view styleId, TDocxRow& row);
    // The styles part's root, loaded here when the styles were not read.
    const TXML& DocxStylesRoot();
    const TXML* FindDocxTableStyle(std::string_view styleId);
    const TXML* DefaultDocxTableStyle();
    // Paragraphs finished after the row's last end-of-cell item join that cell: the item
    // moves to the end of them.
    void ExtendLastDocxCell(TDocxRow& row);
    // Makes the paragraph mark that ends the last finished paragraph its cell's end;
    // false when that paragraph ends otherwise.
    bool TurnLastMarkIntoCellEnd();

    std::unique_ptr<TDocxTable, TDocxTableDeleter> m_table;
    int32_t m_tableDepth { 0 };
    // The styles part's styles by id, built at the first table style looked up.
    std::unordered_map<std::string_view, const TXML*> m_stylesById;
    bool m_stylesIndexed { false };
    const TXML* m_defaultTableStyle { nullptr };
    bool m_defaultTableStyleSought { false };
    friend struct TDocxTablesTestAccess;
    // --- end of tables -------------------------------------------------------------
};

// The open routine's DOCX step: reads the package of the reading state into its
// document; reports a damaged package as unreadable and returns false.
bool ReadDocx(TOpenState& state);
