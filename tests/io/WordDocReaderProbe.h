#pragma once

// Tests reach the private parts of the DOC reader through this friend. Each concern keeps
// its accessors in its own section.

#include "io/OpenState.h"
#include "io/WordDocReader.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"

class TWordDocReaderProbe
{
public:
    explicit TWordDocReaderProbe(TWordDocReader& reader) : m_reader(reader) {}

    // --- property lists ------------------------------------------------------------------
    void SetWord97(bool word97) { m_reader.m_word97 = word97; }
    // The bytes must outlive the reader's use of them.
    void SetDataStream(const std::vector<uint8_t>& data) { m_reader.m_data = TCheckedBytes(data); }
    void SetApplyingPieceSprms(bool on) { m_reader.m_applyingPieceSprms = on; }
    void SetParStyleChars(const TCharFormat& format) { m_reader.m_parStyleChars = format; }

    TWordParProps BuildParagraphProps(const std::vector<uint8_t>& papx)
    {
        return m_reader.BuildParagraphProps(papx);
    }
    TParFormat BuildStyleParFormat(const std::vector<uint8_t>& list, int32_t basedOn)
    {
        return m_reader.BuildStyleParFormat(list, basedOn);
    }
    TParFormat BuildListLevelParFormat(const std::vector<uint8_t>& list)
    {
        return m_reader.BuildListLevelParFormat(list);
    }
    TWordCharProps BuildCharProps(const std::vector<uint8_t>& list)
    {
        return m_reader.BuildCharProps(list);
    }
    TWordSectionProps BuildSectionProps(const std::vector<uint8_t>& list)
    {
        return m_reader.BuildSectionProps(list);
    }
    void ApplyParSprms(TWordParProps& props, const std::vector<uint8_t>& list,
                       TWordSprmTarget target)
    {
        m_reader.ApplyParSprms(props, list, target);
    }
    void ApplyCharSprms(TWordCharProps& props, const std::vector<uint8_t>& list)
    {
        m_reader.ApplyCharSprms(props, list);
    }
    TWordPictureScale BuildPictureScale(const std::vector<uint8_t>& list)
    {
        TWordPictureScale scale = DefaultPictureScale;
        m_reader.ApplyPictureSprms(scale, list);
        return scale;
    }
    static void LayOverWithToggles(TCharFormat& current, const TCharFormat& over,
                                   const TCharFormat& parStyle)
    {
        TWordDocReader::LayOverWithToggles(current, over, parStyle);
    }
    static int32_t WordIndexColor(int32_t index) { return TWordDocReader::WordIndexColor(index); }
    // --- end of property lists -----------------------------------------------------------

    // --- fonts, styles and lists ---------------------------------------------------------
    // Reads from one stream (a Word 6 file's table stream is its main stream) with the FIB
    // the test fills.
    void UseTableStream(const std::vector<uint8_t>& table, bool word97)
    {
        m_reader.m_word97 = word97;
        m_reader.m_fib.Ident = word97 ? WordIdentWord97 : WordIdentWord6;
        m_reader.m_table = TCheckedBytes(table);
        m_reader.m_main = m_reader.m_table;
    }
    TWordFib& Fib() { return m_reader.m_fib; }
    void ReadFonts() { m_reader.ReadFonts(); }
    void ReadStyles() { m_reader.ReadStyles(); }
    void ReadLists() { m_reader.ReadLists(); }
    int32_t FontOfIndex(int32_t index) const { return m_reader.FontOfIndex(index); }
    bool IsFontIndex(int32_t index) const { return m_reader.IsFontIndex(index); }
    size_t FontCount() const { return m_reader.m_fonts.size(); }
    // --- end of fonts, styles and lists --------------------------------------------------

    // --- stories and characters ----------------------------------------------------------
    // The piece's own property list that a piece modifier gives.
    std::vector<uint8_t> PieceSprmsOf(uint16_t prm)
    {
        m_reader.SetPieceModifiers(prm);
        const TCheckedBytes& list = m_reader.m_pieceSprms;
        return std::vector<uint8_t>(list.Data(), list.Data() + list.Size());
    }
    void SetStory(TWordStory story) { m_reader.m_story = story; }
    TWordParProps& Paragraph() { return m_reader.m_par; }
    TWordCharProps& Characters() { return m_reader.m_char; }
    // Walks 8-bit text at CP 0 as the story walk walks a piece.
    void Walk(std::string_view text)
    {
        TWordPieceText piece;
        piece.Bytes = text;
        piece.RunEnds = { static_cast<int32_t>(text.size()) };
        piece.RunCodePages = { 1252 };
        m_reader.m_piece = &piece;
        m_reader.WalkPiece(piece);
        m_reader.m_piece = nullptr;
    }
    void CloseTable() { m_reader.CloseTable(); }
    // The page of the character run found last, and whether the pages were searched
    // past the bin table.
    int32_t CharacterRunPage() const { return m_reader.m_charRuns.Page; }
    bool CharacterRunFallback() const { return m_reader.m_charRuns.Fallback; }
    // --- end of stories and characters ---------------------------------------------------

    // --- fields and pictures -------------------------------------------------------------
    // --- end of fields and pictures ------------------------------------------------------

    // --- entry ---------------------------------------------------------------------------
    // --- end of entry --------------------------------------------------------------------

private:
    TWordDocReader& m_reader;
};

// A DOC reader of a new, empty document with the probe on it: a base for fixtures that hand
// the reader property lists or table-stream blocks directly.
struct TWordReaderUnderTest
{
    TDoc Doc;
    TDocOpeningOptions Options;
    TOpenState State { Doc, Options };
    TWordStreams Streams;
    TWordDocReader Reader { State, Streams };
    TWordDocReaderProbe Probe { Reader };
};
