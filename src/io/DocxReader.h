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
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TAutoList;
class TDoc;
class TPar;
class TStyleList;
struct TListLevel;
struct TOpenState;

// Footnote or endnote settings as the settings part gives them.
struct TDocxNoteProps
{
    int32_t Placement { 0 };
    int32_t NumberFormat { 0 };
    int32_t StartNumber { 1 };
    int32_t Restart { 0 };
};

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

    // --- Styles and numbering (DocxStyles.cpp) ---------------------------------------
    void ReadDocxNumbering();
    void ReadDocxListLevel(TAutoList& list, const TXML& level);
    void ReadDocxStyles();
    int32_t FindDocxStyleIndex(const TStyleList& styles, std::string_view styleId) const;

    const TXML* m_stylesPart { nullptr };
    // --- end of styles -------------------------------------------------------------

    // --- Paragraph and run properties (DocxProperties.cpp) ---------------------------
    void ReadDocxParProps(TParFormat& format, const TXML& pPr, bool mergeList);
    void ReadDocxTabs(const TXML& tabs, TParFormat& format);
    void ReadDocxRunProps(TCharFormat& format, const TXML& rPr);
    void EmitRunFormat();

    // Set while a style's run properties are read: booleans become toggles.
    bool m_readingStyleRunProps { false };
    // --- end of properties ---------------------------------------------------------

    // --- Paragraphs, runs, text and pictures (DocxBody.cpp, DocxPictures.cpp) --------
    void ReadDocxBlock(const TXML& element, bool progress);
    void ReadDocxElement(const TXML& element);
    void ReadDocxTextBox(const TXML& content);

    // Set while a header, footer or note is read (bookmarks are not read there).
    bool m_inStory { false };
    bool m_inParagraph { false };
    // --- end of body ---------------------------------------------------------------

    // --- Fields, bookmarks, hyperlinks, notes, headers and footers (DocxFields.cpp) --
    void ReadDocxNoteReference(const TXML& reference, int noteKind);
    void ReadDocxHeaderFooter(int slot, std::string_view relId);
    bool InFieldInstruction() const;
    bool InsideTocField() const;
    // --- end of fields -------------------------------------------------------------

    // --- Tables and sections (DocxTables.cpp, DocxSections.cpp) ----------------------
    void ReadDocxTable(const TXML& table);
    void ReadDocxSectionProps(const TXML& sectPr);
    // --- end of tables -------------------------------------------------------------
};

// The open routine's DOCX step: reads the package of the reading state into its
// document; reports a damaged package as unreadable and returns false.
bool ReadDocx(TOpenState& state);
