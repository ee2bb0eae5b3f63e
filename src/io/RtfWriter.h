#pragma once

#include "io/RtfWords.h"
#include "model/Formats.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
struct TSaveState;

// Writes the save range of a document as RTF through the save routine's output
// operations. 0 written; 2 when anything failed (the output stays as far as it got).
uint8_t WriteRtf(TSaveState& save);

// The state of one RTF write: what the reader has in effect at the current output
// point, so that every property goes out as a difference, and the emitters.
class TRtfWriter
{
public:
    TRtfWriter(TDoc& doc, TSaveState& save);

    TDoc& Doc() { return Doc_; }
    TSaveState& Save() { return Save_; }

    // --- Emitters. Output collects in Out and reaches the save output in Flush.
    void Word(TRtfWordId id);
    void Word(TRtfWordId id, int32_t value);
    // The word, followed by "0" when the flag is off.
    void WordFlag(TRtfWordId id, bool on);
    void Literal(std::string_view text);
    void Open() { Literal("{"); }
    void Close() { Literal("}"); }
    // 8-bit text with the three special characters escaped; bytes outside 32-127 as
    // \'xx, or raw in compact output unless raw is refused.
    void Text8(std::string_view bytes, bool allowRaw = true);
    // UTF-16 text: above 127 as \uN?, tab as \tab.
    void TextWide(std::u16string_view text);
    // "{\word text}" for wide text, with the \upr/\ud pair when it needs Unicode.
    void DestinationWide(TRtfWordId id, std::u16string_view text);
    // "{\*\word text}"; nothing for empty text.
    void IgnorableDestination(TRtfWordId id, std::string_view text);
    void HexDump(const uint8_t* data, size_t size);
    // Hands the collected output to the save routine; false when that failed.
    bool Flush();

    // --- Formats as differences.
    void CharProperty(int field, int32_t value);
    // Writes every field of f that differs from CurChar and makes f current.
    void CharDifferences(const TCharFormat& f, int firstField = 0);
    void ParDifferences(const TParFormat& now, const TParFormat& against);
    // \pard + differences from the default, or just the differences from CurPar.
    void ParFormatChange(const TParFormat& now);

    int32_t ColorIndex(int32_t color) const;
    int32_t ListNumber(int32_t listId) const;

    // --- State (public: the header, body and section parts share it).
    std::string Out;
    TCharFormat CurChar {};
    TParFormat CurPar {};
    std::vector<TCharFormat> SavedChar;
    std::vector<TParFormat> SavedPar;
    bool Compact { false };
    bool NativePictures { false };
    bool WordPending { false };
    bool SuppressText { false };
    bool InStylesheet { false };
    bool InListLevel { false };
    bool InListLabel { false };
    int32_t PendingNoteField { 0 }; // id of a note reference whose note must follow
    std::vector<int32_t> OpenFields;
    // For each field group open (as SavedChar): the paragraph it started in.
    std::vector<int32_t> FieldStartParagraphs;
    int32_t StyleCount { 0 }; // n: \cs n Default Paragraph Font, n+1, n+2 references
    int32_t CurrentPar { 0 };

private:
    TDoc& Doc_;
    TSaveState& Save_;
};

// The header groups.
void WriteRtfFontTable(TRtfWriter& w);
void WriteRtfColorTable(TRtfWriter& w);
void WriteRtfStylesheet(TRtfWriter& w);
void WriteRtfListTable(TRtfWriter& w);
void WriteRtfInfo(TRtfWriter& w);
void WriteRtfDocumentProperties(TRtfWriter& w);
// The body: paragraphs of the save range with their formats, fields, notes, rows.
void WriteRtfBody(TRtfWriter& w);
