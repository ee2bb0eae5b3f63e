#pragma once

// The DOC reader (Word 97-2003, and Word 6 and 95): one object per read holds everything
// the read needs besides the open routine's shared state, so that nothing survives the
// read or its failure. Its methods live in one file per concern: WordDocReader.cpp the
// entry, the file header and the document properties; WordSprms.cpp the property lists;
// WordStyles.cpp fonts, styles and lists; WordText.cpp stories, pieces and property runs;
// WordCharacters.cpp characters, paragraphs, table rows and sections; WordFields.cpp
// fields, bookmarks, notes, headers, footers and text boxes; WordPictures.cpp pictures and
// drawn objects.
//
// Every block of the file is read through TCheckedBytes: a count, length or offset that
// points outside what was read throws EFormatError, which the entry turns into the read
// error.

#include "formats/CheckedBytes.h"
#include "formats/ReaderLimits.h"
#include "formats/WinWord.h"
#include "model/Formats.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAutoList;
class TCompoundFile;
class TDoc;
class TDocPicture;
class TField;
class TPar;
class TSection;
class TStyleList;
struct TListLevel;
struct TOpenState;
struct TTableRow;

// --- Records the property lists fill ---------------------------------------------------------

// A border as the table properties give it; every value NotSet until given.
struct TWordBorder
{
    int32_t Width { NotSet }; // twips
    int32_t Style { NotSet }; // the binary format's border type; 0 none, 255 all bits set
    int32_t Color { NotSet }; // 0x00BBGGRR, ColorAuto automatic
};

enum TWordSide : int
{
    wbTop,
    wbLeft,
    wbBottom,
    wbRight,
    wbInsideHorizontal, // table borders only
    wbInsideVertical,
};

// Cell margins are kept in this order.
enum TWordMarginSide : int
{
    wmLeft,
    wmTop,
    wmRight,
    wmBottom,
};

struct TWordCellProps
{
    int32_t VertMerge { NotSet };
    int32_t MergeFirst { NotSet };
    int32_t VertAlign { NotSet };
    std::array<TWordBorder, 4> Borders {}; // by TWordSide top, left, bottom, right
    int32_t RelativeWidth { NotSet };
    int32_t Shading { NotSet };
    std::array<int32_t, 4> Margins { NotSet, NotSet, NotSet, NotSet }; // by TWordMarginSide
};

// A paragraph's properties, and the table values that the paragraph ending a row carries.
struct TWordParProps
{
    TParFormat Format { UnsetParFormat() };
    int32_t RowEnd { NotSet };
    int32_t RowAlignment { NotSet };
    int32_t GapHalf { NotSet };
    int32_t RowHeight { NotSet };
    int32_t CantSplit { NotSet };
    int32_t HeaderRow { NotSet };
    int32_t TableShading { NotSet };
    int32_t CellCount { NotSet }; // at most MaxImportCells
    std::array<int32_t, MaxImportCells + 1> Boundaries {};
    std::array<TWordCellProps, MaxImportCells> Cells {};
    std::array<TWordBorder, 6> TableBorders {}; // by TWordSide
    std::array<int32_t, 4> DefaultMargins { NotSet, NotSet, NotSet, NotSet };
    int32_t PreferredWidth { NotSet };

    TWordParProps();
    // Every table value NotSet, the paragraph format kept.
    void ClearTableValues();
};

// A character format with the values the reader keeps beside it.
struct TWordCharProps
{
    TCharFormat Format { UnsetCharFormat() };
    TWordCharExtras Extras { UnsetWordCharExtras() };
    // The picture bullet of a list level (bit 0 of the flags) and its index; NotSet when
    // the list does not give them.
    int32_t PictureBulletFlags { NotSet };
    int32_t PictureBulletIndex { NotSet };
};

// Who a paragraph property list is applied for: what a style code and the tab changes
// start from depend on it.
enum class TWordSprmTarget
{
    Paragraph, // the paragraph properties of the text (PAPX)
    Style,     // the paragraph part of a style definition
    ListLevel, // the paragraph part of a list level
    Piece,     // a piece's own property modifiers
};

// The text of one piece, clipped to its story, as the story walk hands it over: one byte
// per position (8-bit text in the code page of its run) and, for UTF-16 pieces, the units.
struct TWordPieceText
{
    int32_t CpStart { 0 };             // CP of position 0
    int32_t FcStart { 0 };             // file offset of position 0
    bool Wide { false };               // UTF-16 in the file: 2 bytes per position
    std::string Bytes;                 // one byte per position
    std::u16string Units;              // the UTF-16 units of a wide piece, one per position
    std::vector<int32_t> RunEnds;      // code-page runs: end positions and code pages
    std::vector<int32_t> RunCodePages; // NoCodePage: characters that fit no code page
    int32_t Run { 0 };                 // the run of Position
    int32_t Position { 0 };            // the position being handled

    int32_t Count() const { return static_cast<int32_t>(Bytes.size()); }
    int32_t Cp() const { return CpStart + Position; }
    int32_t Fc() const { return FcStart + Position * (Wide ? 2 : 1); }
    // The code page of the run of Position; NoCodePage for characters kept as UTF-16.
    int32_t CodePage() const;
};

// The streams of a document: "WordDocument", the table stream and "Data" (the main stream
// for both in Word 6 files).
struct TWordStreams
{
    std::vector<uint8_t> Main;
    std::vector<uint8_t> Table;
    std::vector<uint8_t> Data;
    bool HasData { false };
    // The compound file for the summary information; nullptr when there is none.
    const TCompoundFile* File { nullptr };
};

// Story kinds in CP order.
enum TWordStory : int
{
    wsMain,
    wsFootnotes,
    wsHeaders,
    wsAnnotations,
    wsEndnotes,
    wsTextBoxes,
    wsHeaderTextBoxes,
    WordStoryCount
};

// The last pair the Word 6 FIB keeps in the Word 97 order (fcSttbfAtnbkmk).
inline constexpr int LastSharedWord6Pair = 37;

// The FIB fields the reader uses, read at their position in the FIB of the file's version.
struct TWordFib
{
    uint16_t Ident { 0 };
    uint16_t Version { 0 }; // nFib
    uint16_t Language { 0 };
    bool Complex { false };
    bool Encrypted { false };
    bool TableStream1 { false };
    int32_t FcMin { 0 };
    std::array<int32_t, WordStoryCount> StoryLengths {}; // by TWordStory
    // File offset and length of each block the reader reads; every offset and length is
    // checked against its stream when the block is read.
    struct TBlock
    {
        int64_t Fc { 0 };
        int64_t Lcb { 0 };
    };
    TBlock Stshf, SttbfFfn, PlfLst, PlfLfo, PlcfBteChpx, PlcfBtePapx, Clx, PlcfSed;
    std::array<TBlock, WordStoryCount> PlcfFld {}; // by story; annotations unused
    TBlock SttbfBkmk, PlcfBkf, PlcfBkl;
    TBlock PlcffndRef, PlcffndTxt, PlcfendRef, PlcfendTxt, PlcfHdd, PlcftxbxTxt, PlcfHdrtxbxTxt;
    TBlock PlcSpaMom, PlcSpaHdr, DggInfo, Dop, SttbfAssoc;
};

// Reads the FIB of a "WordDocument" stream; false when the stream is too short for the
// FIB of its version or names no Word document.
bool ReadWordFib(const TCheckedBytes& main, TWordFib& fib);

class TWordDocReader
{
public:
    TWordDocReader(TOpenState& state, TWordStreams& streams);
    ~TWordDocReader();
    TWordDocReader(const TWordDocReader&) = delete;
    TWordDocReader& operator=(const TWordDocReader&) = delete;

    // Reads the document; false when it was refused (encrypted). A damaged file throws
    // (EFormatError and the other std::exception types); the caller reports it.
    bool Read();

private:
    TOpenState& m_state;
    TDoc& m_doc;
    TWordStreams& m_streams;

    // --- Entry, file header and document properties (WordDocReader.cpp) ---------------------
    // The block of the FIB's offset and length in a stream, checked; empty for a length of
    // 0 or less.
    TCheckedBytes ReadBlock(const TCheckedBytes& stream, const TWordFib::TBlock& block) const;
    // From fcPlfLst up to fcPlfLfo (the list block with its level records).
    TCheckedBytes ReadListBlock() const;
    void ReadDop();
    void ReadPlexes();
    void ReadSummaryTexts();
    void ReadSummaryInformation();
    // A string table (STTB): Word 97 extended with UTF-16 strings or 8-bit strings with a
    // length byte; Word 6 8-bit strings after a 16-bit total size. 8-bit strings converted
    // with the system code page.
    std::vector<std::u16string> ReadStringTable(const TCheckedBytes& block) const;

    TWordFib m_fib;
    bool m_word97 { false };
    TCheckedBytes m_main;
    TCheckedBytes m_table;
    TCheckedBytes m_data; // empty when there is no "Data" stream (m_streams.HasData)
    std::array<uint8_t, 500> m_dop {};
    // The plexes read whole before the text.
    TCheckedBytes m_plcBkf, m_plcBkl, m_plcFndRef, m_plcFndTxt, m_plcEndRef, m_plcEndTxt, m_plcHdd,
        m_plcTxbxTxt, m_plcHdrTxbxTxt;
    // The total of the stories' characters: the progress bar's end.
    int32_t m_progressTotal { 0 };
    bool m_progress { false };
    // --- end of entry ------------------------------------------------------------------------

    // --- Property lists (WordSprms.cpp) -----------------------------------------------------
public:
    // The length of the property at pos of a list (code and operand); 0 when the list
    // ends inside it. Exposed for the tests of the walker.
    static size_t SprmLength(bool word97, const TCheckedBytes& list, size_t pos);

private:
    // Builders: each starts its record from its defaults and applies a list in order.
    // The paragraph of the text: a PAPX (style number, then the properties).
    TWordParProps BuildParagraphProps(const TCheckedBytes& papx);
    // The paragraph part of a style: its properties after the style number (basedOn: the
    // based-on style's index in the document's styles, -1 for none).
    TParFormat BuildStyleParFormat(const TCheckedBytes& list, int32_t basedOn);
    // The paragraph part of a list level.
    TParFormat BuildListLevelParFormat(const TCheckedBytes& list);
    // The character part of a run, a style or a list level.
    TWordCharProps BuildCharProps(const TCheckedBytes& list);
    // A section: every value the list leaves not set takes its default.
    TWordSectionProps BuildSectionProps(const TCheckedBytes& list);

    // The interpreters.
    void ApplyParSprms(TWordParProps& props, const TCheckedBytes& list, TWordSprmTarget target);
    void ApplyCharSprms(TWordCharProps& props, const TCheckedBytes& list);
    void ApplySectionSprms(TWordSectionProps& props, const TCheckedBytes& list);
    void ApplyPictureSprms(TWordPictureScale& scale, const TCheckedBytes& list);

    // Lays a character record over the current format with the toggle rule: 128 takes the
    // paragraph style's value, 129 the current value inverted; other set values replace.
    static void LayOverWithToggles(TCharFormat& current, const TCharFormat& over,
                                   const TCharFormat& parStyle);
    // A colour of the 17-entry colour index table; ColorAuto above 16.
    static int32_t WordIndexColor(int32_t index);

    // The paragraph properties that need the reader's state.
    // A style code: in a style definition the number as read, elsewhere the style's index;
    // in a paragraph of the text the style's character values also lead its tags.
    void ApplyParagraphStyle(TWordParProps& props, int32_t number, TWordSprmTarget target);
    // Replaces the character tags (all but the language) of the current paragraph, while it
    // holds no text yet, by the resolved character values of the style.
    void PlaceStyleCharTags(int32_t styleIndex);
    enum class TTabDeletion
    {
        AtPosition,
        WithinTolerance, // each deleted position comes with a tolerance
    };
    // A tab change through the working tab table; the result becomes the format's table.
    void ChangeTabs(TWordParProps& props, const TCheckedBytes& operand, TWordSprmTarget target,
                    TTabDeletion deletion);
    // The list of a list-format override number (1-based; 0 is none): the level's
    // paragraph values join the paragraph's.
    void ApplyListOverride(TWordParProps& props, int32_t number);
    // A Word 6 list definition: a list of its own for the paragraph.
    void ApplyWord6List(TWordParProps& props, const TCheckedBytes& anld);
    // A property list kept in the data stream at offset; EFormatError when the stream does
    // not hold it.
    void ApplyHugePapx(TWordParProps& props, uint32_t offset, TWordSprmTarget target);
    // A character style of the reading character-style list; field 8 takes its index there.
    void ApplyCharacterStyle(TWordCharProps& props, int32_t number);

    // Set while a piece's property modifiers are applied: a style code then leaves the
    // paragraph's character tags alone and a character style sees the paragraph style.
    bool m_applyingPieceSprms { false };
    // Set while a Word 6 list level value of 12 says to ignore list definitions.
    bool m_ignoreWord6Lists { false };
    // Set while a sprmPHugePapx list is applied: one inside it is not followed again.
    bool m_inHugePapx { false };
    // --- end of property lists ---------------------------------------------------------------

    // --- Fonts, styles and lists (WordStyles.cpp) -------------------------------------------
    void ReadFonts();
    void ReadStyles();
    void ReadLists();
    // The registered font of an index of the file's font list; the document's default
    // font for an index beyond it.
    int32_t FontOfIndex(int32_t index) const;
    // Whether the index names a font of the file's font list.
    bool IsFontIndex(int32_t index) const;

public:
    // A style description and a list level as the file holds them; the parsing in
    // WordStyles.cpp fills them.
    struct TStyleRecord;
    struct TLevelRecord;

private:
    // What a level record sets: a list's own level takes all of it, a formatting override
    // keeps the level's values where the record leaves its blocks or its text empty.
    enum class TLevelUse
    {
        Template,
        Override,
    };
    // The styles of one kind (paragraph or character), in file order, into that list.
    void ReadStylesOfKind(const std::vector<TStyleRecord>& records, uint16_t kind,
                          TStyleList& styles);
    void ReadListTemplates(const TCheckedBytes& block);
    void ReadListOverrides(const TCheckedBytes& block);
    void ApplyLevelRecord(TListLevel& level, const TLevelRecord& record, TLevelUse use);

    // One registered font per font record of the file, in file order.
    std::vector<int32_t> m_fonts;
    // --- end of fonts, styles and lists -----------------------------------------------------

    // --- Stories, pieces and property runs (WordText.cpp) -----------------------------------
    void ReadBinTables();
    // Reads every story in its order, then finishes the fields.
    void ReadStories();
    void ReadStory(TWordStory story);
    void ReadPiece(TWordStory story, int32_t cpStart, int32_t cpEnd, int32_t fc, bool wide);
    // The properties at a file offset: the cached run, else the page that holds it. True
    // when the record changed.
    bool LookUpParagraphProps(int32_t fc);
    bool LookUpCharProps(int32_t fc);
    // The state reset groups: a paragraph change resets the paragraph and the character
    // state, a character change the character state; each then applies the piece's
    // modifiers of what it reset.
    void ResetParagraphState();
    void ResetCharState();
    void ApplyPieceModifiers(bool paragraph, bool character);
    // Writes the character values that differ from the last ones written as tags (all 23
    // with everything); adjusts the font to the code page of the piece's current run.
    void WriteCharValues(bool everything);
    // The CP at which a story starts.
    int32_t StoryStart(TWordStory story) const;

    // One piece of the piece table.
    struct TWordPiece
    {
        int32_t CpStart { 0 };
        int32_t CpEnd { 0 };
        int32_t Fc { 0 };
        bool Wide { false };
        uint16_t Prm { 0 };
    };
    // The property runs of one kind (characters or paragraphs): the bin table, the page
    // held, the run found last in it and the page and offset of the record parsed last.
    struct TWordRunCache
    {
        TCheckedBytes BinTable;
        TCheckedBytes PageBytes;
        int32_t Page { -1 };
        int32_t FcStart { 0 }; // the run found last: FcStart to FcEnd - 1
        int32_t FcEnd { 0 };
        int32_t Offset { 0 }; // its property offset in the page
        int32_t ParsedPage { -1 };
        int32_t ParsedOffset { -1 };
        // Set once a run was sought past the bin table, in the pages after the one held.
        bool Fallback { false };
    };
    void ReadPieceTable();
    // The piece's own property list from its modifier.
    void SetPieceModifiers(uint16_t prm);
    void ResetStateGroups(bool paragraph, bool character, bool picture);
    // An East Asian font hint takes the run's East Asian font, or the first such font of
    // the file when the font in force is none.
    void ApplyFontHint();
    int32_t FirstEastAsianFont();
    // The font of the same face for the code page of the piece's current run.
    int32_t FontForCodePage(int32_t font, int32_t codePage);
    void WalkPiece(TWordPieceText& piece);
    // The end of the part of a piece that is walked from cp on.
    int64_t PiecePartEnd(int64_t cp, int64_t end, int64_t fc, bool wide) const;
    // The characters cpStart to cpEnd - 1 of a piece, whose first lies at fc.
    void LoadPieceText(TWordPieceText& piece, int64_t cpStart, int64_t cpEnd, int64_t fc,
                       bool wide) const;
    // Finds the run that holds fc; true when its record is to be parsed (a run of
    // another page or property offset than the record parsed last).
    bool FindChangedRun(TWordRunCache& cache, int32_t fc, bool paragraphs);
    // Finds the run that holds fc; false when none does.
    bool FindRun(TWordRunCache& cache, int32_t fc, bool paragraphs);
    bool SearchPage(TWordRunCache& cache, int32_t page, int32_t fc, bool paragraphs);
    int32_t BinTablePage(const TWordRunCache& cache, int32_t fc) const;
    // The property lists of the run found last; empty (characters) or style 0 alone
    // (paragraphs) for a run without properties or with an offset outside the page's
    // property area.
    TCheckedBytes CharacterRunList(const TWordRunCache& cache) const;
    TCheckedBytes ParagraphRunList(const TWordRunCache& cache) const;
    void EndMainText();
    // The story's CPs a piece may give it: the extra mark that ends notes and headers and
    // the note separators before the first header are not read.
    void StoryRange(TWordStory story, int32_t& start, int32_t& end) const;

    // The story being read and the piece text being walked (nullptr between pieces); its
    // buffers serve every piece.
    TWordStory m_story { wsMain };
    TWordPieceText* m_piece { nullptr };
    TWordPieceText m_pieceText;
    // The piece's own property list (CLX block or the made Prm0 list); empty for none.
    TCheckedBytes m_pieceSprms;
    std::vector<uint8_t> m_prm0List;
    std::vector<TWordPiece> m_pieces;
    std::vector<TCheckedBytes> m_propertyBlocks;
    TWordRunCache m_charRuns;
    TWordRunCache m_parRuns;
    // The records parsed from the runs found last.
    TWordParProps m_runPar;
    TWordCharProps m_runChar;
    // Records parsed before, by the bytes of their property list: files give few lists to
    // many runs. A character list is parsed again inside a table of contents, which
    // leaves out the hyperlink style.
    struct TWordCachedPar
    {
        uint64_t Hash { 0 };
        std::vector<uint8_t> List;
        TWordParProps Props;
    };
    struct TWordCachedChar
    {
        uint64_t Hash { 0 };
        std::vector<uint8_t> List;
        bool InToc { false };
        TWordCharProps Props;
    };
    std::vector<TWordCachedPar> m_cachedPars;
    std::vector<TWordCachedChar> m_cachedChars;
    size_t m_nextCachedPar { 0 };
    size_t m_nextCachedChar { 0 };
    // The records of the runs found last from their property lists.
    void LoadRunParagraphProps(const TCheckedBytes& papx);
    void LoadRunCharProps(const TCheckedBytes& chpx);
    // The current records.
    TWordParProps m_par;
    TWordCharProps m_char;
    TWordPictureScale m_pictureScale {};
    // The paragraph style's resolved character format, vertical position cleared.
    TCharFormat m_parStyleChars { UnsetCharFormat() };
    // The values last written as tags into the current paragraph.
    TCharFormat m_lastWritten { DefaultCharFormat() };
    // The section descriptors (PlcfSed), read whole.
    TCheckedBytes m_plcfSed;
    // The first registered font of the file with an East Asian character set; -1 none,
    // -2 not looked for yet.
    int32_t m_eastAsianFont { -2 };
    // The last font adjusted to a code page, and the result.
    int32_t m_adjustedFrom { -1 };
    int32_t m_adjustedCodePage { 0 };
    int32_t m_adjustedFont { -1 };
    // --- end of stories ----------------------------------------------------------------------

    // --- Characters, paragraphs, table rows and sections (WordCharacters.cpp) --------------
    // Hands the character at the piece's position to its handling. The story walk then
    // moves on by one position: a handling that consumes more (a run of plain text, a
    // hidden field code) leaves the position at the last one it consumed.
    void HandleCharacter(TWordPieceText& piece);
    // Ends the current paragraph (with a mark when mark is set) and starts the next one.
    void StartNewParagraph(bool mark);
    void EndCellOrRow();
    void BreakSection();
    // Whether a section starts at the next CP.
    bool IsSectionBoundary(int32_t cp) const;
    // The section format of the descriptor of the range that holds cp (the last
    // descriptor with last).
    void ApplySectionDescriptor(TSection& section, int32_t cp, bool last);
    // Makes the row record of the row-end paragraph, table borders and shading folded
    // into its cells, and adds it to the document; returns its id.
    int32_t MakeTableRow();
    // Page and column breaks become line breaks in fragments, pasted tables, tables and
    // the stories beside the main text.
    bool BreaksAreConfined() const;
    // Items of the current paragraph.
    TPar& CurrentParagraph() const;
    void AppendItem(int kind, int32_t value, uint8_t code);
    void AppendSpecialChar(uint8_t code);
    void AppendWideChar(char16_t unit);
    void AppendZeroWidthTag(int kind, int32_t value);
    void AppendCharacters(std::string_view bytes);

    void HandleByte(TWordPieceText& piece, uint8_t byte);
    void AppendPlainText(TWordPieceText& piece);
    // A field begin that is not marked special: the field code up to its separator or
    // end is not shown.
    void SkipFieldCode(TWordPieceText& piece);
    // The new current paragraph takes the paragraph properties of the next position,
    // its format and the character values.
    void BeginParagraph();
    void EndCell();
    void EndRow();
    // A table ends: its last row's cells take the table's bottom border.
    void CloseTable();
    // A row end that makes no row: its paragraph goes on, or ends with a mark when it
    // holds text.
    void EndEmptyRow();
    int32_t SectionDescriptorCount() const;
    int32_t SectionDescriptorIndex(int32_t cp) const;
    TWordSectionProps SectionDescriptorProps(int32_t index);
    void SetSectionBreakKind(TSection& section, int32_t nextDescriptor);
    // A main text that ends with a section break does not end with an empty section.
    void DropTrailingSectionBreak();

    // The CPs of the section descriptors.
    std::vector<int32_t> m_sectionCps;
    // The paragraphs that end the cells of the row being read.
    std::vector<int32_t> m_cellEnds;
    // The last row of the table being read (0 none): what its cells gave themselves, and
    // the table's bottom border, which its cells take when the table ends there.
    int32_t m_lastRowId { 0 };
    std::array<uint8_t, MaxImportCells> m_lastRowOwn {};
    TWordBorder m_lastRowBottom {};
    // --- end of characters ---------------------------------------------------------------

    // --- Fields, bookmarks, notes, headers and footers, text boxes (WordFields.cpp) --------
    void ReadBookmarkNames();
    // The field-type plex of a story. A story whose end was not announced (EndStoryFields)
    // is ended here first.
    void ReadFieldPlex(TWordStory story);
    // Whether a field instruction is being collected (characters go to it).
    bool IsCollectingInstruction() const;
    void CollectInstructionChar(const TWordPieceText& piece);
    // A special character (the run's extras mark it); pictures and drawn objects go on
    // to WordPictures.cpp.
    void HandleSpecialChar(TWordPieceText& piece);
    // The events (bookmarks, notes, headers, text boxes) at the piece's CP, and those of
    // earlier CPs still due.
    void HandleEvents(const TWordPieceText& piece);
    // The next CP at which an event is due; NoWordEvent when none.
    int32_t NextEventCp() const { return m_nextEvent; }
    void ComputeNextEvent(int32_t cp);
    // Header story: the plex widened for Word 6, note separators taken off.
    void PrepareHeaderPlex();
    // The CP at which the header and footer stories begin, after the note separators;
    // the header story's start when the plex names none.
    int32_t HeaderStoriesCp() const;
    // Whether a TOC field is open (a hyperlink character style is not applied inside).
    bool IsTocFieldOpen() const;
    // After a piece of a note story: once the story's text is read, its last note ends
    // and an empty paragraph left behind it goes.
    void EndNotePiece();
    // At the end of a story, before its paragraphs are counted: the events due where its
    // text ends (the last note, header or text box ends there, and bookmarks that end
    // with the text), and the fields the story left open end with it.
    void EndStoryFields();
    // After all stories.
    void FinishFields();

    static constexpr int32_t NoWordEvent = 0x1FFFFFFF;

    // A PLC: Count() + 1 CPs, then Count() entries of DataSize bytes. Only whole entries
    // count: a block too short for what it claims holds fewer.
    struct TWordPlex
    {
        TCheckedBytes Bytes;
        size_t DataSize { 0 };

        size_t Count() const;
        int32_t Cp(size_t i) const; // i from 0 to Count()
        TCheckedBytes Data(size_t i) const;
    };

    // The plexes whose CPs are events, in the order they are handled at one CP.
    enum TWordEventKind : int
    {
        ekBookmarkStart,
        ekBookmarkEnd,
        ekFootnoteReference,
        ekFootnoteText,
        ekEndnoteReference,
        ekEndnoteText,
        ekHeader,
        ekTextBox,
        ekHeaderTextBox,
        WordEventKindCount
    };
    struct TWordEvent
    {
        int32_t Cp { 0 };    // in the document's CP space
        int32_t Index { 0 }; // of the entry in its plex
        bool Done { false };
    };
    // One open field level: the field once it is made, what its instruction collects and
    // where its result begins.
    struct TWordFieldLevel
    {
        TField* Field { nullptr };
        int32_t BeginCp { 0 };
        bool Collecting { true };
        bool Separated { false };
        std::u16string Instruction;
        const TPar* ResultParagraph { nullptr };
        int32_t ResultStart { 0 };
    };
    // A note reference as its event found it: Field nullptr for deleted text.
    struct TWordNoteReference
    {
        TField* Field { nullptr };
        bool Met { false };
    };
    // The note whose text is being read: its plex index, its container (nullptr for the
    // text of a deleted reference, which is dropped) and its first paragraph.
    struct TWordOpenNote
    {
        int32_t Index { -1 };
        TField* Container { nullptr };
        int32_t FirstParagraph { 0 };
    };
    enum TWordNoteKind : int
    {
        wnFootnote,
        wnEndnote,
    };
    // The paragraph lists cut out of the text-box stories, waiting for their anchors; the
    // lists never placed are freed with the reader.
    class TWordTextBoxes
    {
    public:
        TWordTextBoxes() = default;
        TWordTextBoxes(const TWordTextBoxes&) = delete;
        TWordTextBoxes& operator=(const TWordTextBoxes&) = delete;
        ~TWordTextBoxes();
        void Free();

        std::vector<std::vector<TPar*>> Lists;
    };

    TWordPlex TablePlex(const TWordFib::TBlock& block, size_t dataSize) const;
    void BuildEvents();
    void AddEvents(TWordEventKind kind, const TWordPlex& plex, TWordStory story, bool lastCp);
    bool EventKindActive(TWordEventKind kind) const;
    // Handles the events of the kinds in the mask due up to cp; true when a note
    // reference ended the scan (what else is due waits for the next CP).
    bool HandleEventsThrough(int32_t cp, uint32_t kinds);
    bool HandleEvent(TWordEventKind kind, int32_t index, int32_t cp);
    void HandleHeaderEvents(int32_t cp);
    void EndPendingNoteReference();
    void StartBookmark(int32_t index);
    void EndBookmark(int32_t index);
    void DropBookmark(int32_t index);
    void StartNoteReference(TWordNoteKind kind, int32_t index, int32_t cp);
    size_t NoteTextCpCount(TWordNoteKind kind) const;
    void StartNoteText(TWordNoteKind kind, int32_t index);
    void EndNoteText(TWordNoteKind kind);
    void StartHeaderStory(int32_t entry, bool removeGuard);
    void CutOutTextBox();
    // The paragraph before the current one; the current one when it is the first.
    TPar& PreviousParagraph() const;
    // A marker that ends something begun before the current paragraph: in the current
    // paragraph when it holds text (or stayInCurrent), else at the end of the one before.
    void AppendEndTag(const TField& field, bool stayInCurrent);
    void AppendTagAtEnd(TPar& par, int kind, int32_t value);
    void RemoveParagraphs(int32_t first, int32_t last);
    void ForgetOpenField(const TField* field);
    // Fields.
    uint8_t FieldTypeAt(int32_t cp) const;
    void BeginWordField(int32_t cp);
    void SeparateWordField();
    void EndWordField(const TWordPieceText& piece);
    void MakeWordField(TWordFieldLevel& level, uint8_t type);
    void InsertSymbolOfField(const TField& field);
    void EndWordFieldResult(TWordFieldLevel& level);
    void CloseFieldsOfStory();
    void AppendSymbol(const TWordPieceText& piece, char16_t c);
    void AppendSymbolCharacter(int32_t code);
    // Word 6: the six header stories of each section and the note separators, with an
    // empty entry for each story the file does not store.
    std::vector<int32_t> WidenWord6HeaderPlex(const std::vector<int32_t>& cps);
    int32_t Word6HeaderBits(size_t section);

    int32_t m_nextEvent { NoWordEvent };
    // The story whose fields and events are being read, and the paragraph it began in.
    TWordStory m_fieldStory { wsMain };
    bool m_storyOpen { false };
    int32_t m_storyFirstParagraph { 0 };
    int32_t m_storyStartCp { 0 };
    int32_t m_storyEndCp { 0 };
    // Set while a story is ended after its paragraphs were counted: paragraphs taken out
    // then are taken off its count too.
    bool m_storyCounted { false };
    // The begin marks of the story's field plex: CP in the story and field type, by CP.
    std::vector<std::pair<int32_t, uint8_t>> m_fieldTypes;
    std::vector<TWordFieldLevel> m_fieldStack;
    // Begin marks nested deeper than MaxFieldNesting: only counted.
    int32_t m_fieldsBeyondNesting { 0 };
    std::array<std::vector<TWordEvent>, WordEventKindCount> m_events;
    // Per kind the first event of the story not yet passed.
    std::array<size_t, WordEventKindCount> m_eventCursors {};
    bool m_eventsBuilt { false };
    // Bookmarks by index (nullptr once dropped), whether each began, and the bookmark of
    // each end index (-1 none).
    std::vector<TField*> m_bookmarks;
    std::vector<uint8_t> m_bookmarkStarted;
    std::vector<int32_t> m_bookmarkOfEnd;
    std::array<std::vector<TWordNoteReference>, 2> m_noteReferences;
    std::array<TWordOpenNote, 2> m_openNotes;
    // A note reference whose end tag is due at m_pendingNoteEnd.
    TField* m_pendingNote { nullptr };
    int32_t m_pendingNoteEnd { 0 };
    // The header plex as prepared: story starts relative to the header story.
    std::vector<int32_t> m_headerCps;
    TField* m_openHeader { nullptr };
    int32_t m_openHeaderParagraph { 0 };
    // Set once the header story reached its first header or footer.
    bool m_headerStoriesBegun { false };
    // The paragraph lists of the text boxes, by story (main, header), in plex order.
    TWordTextBoxes m_textBoxes;
    TWordTextBoxes m_headerTextBoxes;
    // --- end of fields -------------------------------------------------------------------

    // --- Pictures and drawn objects (WordPictures.cpp) --------------------------------------
    void ReadInlinePicture();
    void ReadDrawnObject();

    // What a picture takes from its header (PICF), or from the anchor of a drawn object.
    struct TWordPictureHeader
    {
        int32_t MappingMode { 0 };
        int32_t XExtent { 0 };
        int32_t YExtent { 0 };
        int32_t GoalWidth { 0 };  // twips
        int32_t GoalHeight { 0 }; // twips
        int32_t ScaleX { 0 };     // tenths of a percent
        int32_t ScaleY { 0 };
        uint8_t Flags { 0 }; // low four bits 1: zoomed to fit the page
    };
    // A shape of the drawing data: its BLIP store entry (from 1; 0 none) and its text box
    // (-1 none).
    struct TWordShape
    {
        uint32_t Id { 0 };
        int32_t Blip { 0 };
        int32_t TextBox { -1 };
    };

    // The picture block at a data-stream offset: its header, and whether the block is
    // whole (a picture with a header but no whole block gets no image).
    bool ReadPictureBlock(int32_t location, TWordPictureHeader& header, TCheckedBytes& block);
    void StoreInlineImage(TDocPicture& picture, const TWordPictureHeader& header,
                          const TCheckedBytes& block);
    void ReadPictureRecords(TDocPicture& picture, const TWordPictureHeader& header,
                            const TCheckedBytes& records);
    // A BLIP store entry (its record body): the BLIP after it, or at its offset in the
    // main stream for a drawn object.
    bool StoreBlipStoreEntry(TDocPicture& picture, const TCheckedBytes& entry,
                             const TWordPictureHeader& header, bool drawn);
    bool StoreBlip(TDocPicture& picture, const TCheckedBytes& blip,
                   const TWordPictureHeader& header);
    bool StoreMetafile(TDocPicture& picture, const TCheckedBytes& data,
                       const TWordPictureHeader& header);
    bool StoreBitmap(TDocPicture& picture, const TCheckedBytes& dib);
    bool StoreImageBytes(TDocPicture& picture, uint8_t kind, std::span<const uint8_t> bytes);
    // Sizes, scales and the zoom flag; registers the picture and puts it in the text.
    void AppendPicture(std::unique_ptr<TDocPicture> picture, const TWordPictureHeader& header);
    // The drawing data, read and indexed once per document.
    void IndexDrawingData();
    void IndexDrawingGroup(const TCheckedBytes& group);
    void IndexShapes(const TCheckedBytes& container, int32_t depth);
    void IndexShape(const TCheckedBytes& shape);
    const TWordShape* FindShape(uint32_t id) const;
    // The anchor (FSPA) of a drawn object at a CP of its story; empty when none.
    TCheckedBytes FindShapeAnchor(bool header, int32_t cp);
    // The picture or text box of a shape at the anchor; true when a picture was made.
    bool PlaceShape(uint32_t id, const TCheckedBytes& anchor);
    void PlaceTextBox(std::vector<TPar*>& list);

    bool m_drawingIndexed { false };
    std::vector<TWordShape> m_shapes; // by id
    std::vector<TCheckedBytes> m_blipStore;
    // The anchors of the main text and of the headers: CP in the story and FSPA, by CP.
    std::array<std::vector<std::pair<int32_t, TCheckedBytes>>, 2> m_anchors;
    std::array<bool, 2> m_anchorsRead { false, false };
    // --- end of pictures -------------------------------------------------------------------

    friend class TWordDocReaderProbe;
};

// The open routine's DOC reader: reads the compound file of the reading state (the file
// or the memory block) and fills the document; false, with the read error reported, when
// it cannot.
bool ReadWordDoc(TOpenState& state);
// The same from streams already taken out of their compound file (tests, fuzzing).
bool ReadWordStreams(TOpenState& state, TWordStreams& streams);
