#pragma once

#include "foundation/DateTime.h"
#include "foundation/LongArrays.h"

#include <array>
#include <cstddef>
#include <cstdint>

// What the DOC reader and the DOC writer share: the names of the compound-file streams,
// packed dates, page-number formats, the records of default values both copy before they
// apply or compare properties, and the two tables the binary format needs to turn codes
// into operand lengths and piece modifiers into property codes.

// --- Streams of the compound file ---------------------------------------------------------
inline constexpr char16_t WordMainStreamName[] = u"WordDocument";
inline constexpr char16_t WordTable0StreamName[] = u"0Table";
inline constexpr char16_t WordTable1StreamName[] = u"1Table";
inline constexpr char16_t WordDataStreamName[] = u"Data";

// The FIB's identifier of each format generation.
inline constexpr uint16_t WordIdentWord6 = 0xA5DC;
inline constexpr uint16_t WordIdentWord97 = 0xA5EC;
inline constexpr uint16_t MinWordFibVersion = 101;
// The bytes of "WordDocument" that the detection copies: the largest FIB.
inline constexpr int32_t WordFibCopySize = 1536;

// Markers of the blocks of the piece table (CLX).
inline constexpr uint8_t ClxPropertyBlockMarker = 1;
inline constexpr uint8_t ClxPieceTableMarker = 2;
// A piece's file offset with this bit set names 8-bit text at half the rest.
inline constexpr uint32_t WordCompressedPieceFlag = 0x40000000;

// Formatted disk pages: blocks of the main stream whose last byte counts their runs.
inline constexpr uint32_t WordFkpSize = 512;
inline constexpr size_t WordFkpRunCountAt = WordFkpSize - 1;

// --- Document properties (DOP) -----------------------------------------------------------
// The byte offsets and bits of the document properties that the program reads and writes;
// the rest of the block stays 0.
inline constexpr size_t DopSize = 500;
inline constexpr size_t DopFlags0 = 0x00;
inline constexpr uint8_t DopFacingPages = 0x01;
inline constexpr unsigned DopFootnotePositionShift = 5; // two bits
inline constexpr size_t DopFootnoteNumbering = 0x02;    // restart in bits 0-1, start x 4
inline constexpr size_t DopHyphenationFlags = 0x05;
inline constexpr uint8_t DopHyphenateCaps = 0x08;
inline constexpr uint8_t DopAutoHyphenate = 0x10;
inline constexpr size_t DopFlags6 = 0x06;
inline constexpr uint8_t DopMirrorMargins = 0x20;
inline constexpr size_t DopDefaultTab = 0x0A;
inline constexpr size_t DopHyphenationZone = 0x0E;
inline constexpr size_t DopHyphenLimit = 0x10;
// A word the binary format leaves spare: the program keeps the document's default
// language there.
inline constexpr size_t DopDefaultLanguage = 0x12;
inline constexpr size_t DopCreated = 0x14; // packed dates (DTTM)
inline constexpr size_t DopRevised = 0x18;
inline constexpr size_t DopPrinted = 0x1C;
inline constexpr size_t DopEndnoteNumbering = 0x34; // restart in bits 0-1, start x 4
inline constexpr size_t DopEndnoteFlags = 0x36;     // position in bits 0-1
inline constexpr size_t DopZoom = 0x52;             // percent x 8, the kind in bits 12-13
inline constexpr unsigned DopZoomPercentShift = 3;
inline constexpr uint16_t DopZoomPercentMask = 0x1FF;
inline constexpr unsigned DopZoomKindShift = 12;
inline constexpr uint16_t DopZoomKindMask = 0x03;
// The zoom kinds of the file (none, whole page, page width, text width) as the model's
// zoom modes.
inline constexpr uint8_t DopZoomKindModes[] = { 0, 3, 1, 2 };
inline constexpr size_t Dop97FootnoteFormat = 0x1EC;
inline constexpr size_t Dop97EndnoteFormat = 0x1EE;
// The notes' restart rule and position take two bits, the start number the other 14.
inline constexpr uint16_t DopNoteBitsMask = 0x03;
inline constexpr unsigned DopNoteStartShift = 2;

// --- Font table (SttbfFfn) ------------------------------------------------------------------
// A font record: its size less one, ..., the character set at byte 4, ..., the name (Word
// 97: UTF-16 after 40 bytes of fixed fields).
inline constexpr size_t WordFontCharsetOffset = 4;
inline constexpr size_t Word97FontNameOffset = 40;

// A string table (STTB) whose first word is this holds UTF-16 strings with a length word.
inline constexpr uint16_t WordStringTableExtended = 0xFFFF;

// --- Section properties -------------------------------------------------------------------
enum TWordSectionValue : int
{
    wsOrientation,    // 1 portrait, 2 landscape
    wsPageWidth,      // twips
    wsPageHeight,     // twips
    wsLeftMargin,     // twips
    wsRightMargin,    // twips
    wsTopMargin,      // twips
    wsBottomMargin,   // twips
    wsHeaderDistance, // from the top edge, twips
    wsFooterDistance, // from the bottom edge, twips
    wsTitlePage,      // different first page
    wsHeaderStories,  // Word 6: one bit per header or footer story that exists
    wsColumnCount,
    wsBreakKind, // 0 continuous, 1 new column, 2 new page, 3 even page, 4 odd page
    wsEvenlySpaced,
    wsColumnSpacing, // twips
    wsLineBetween,
    wsPageNumberFormat, // the binary format's numbering code
    wsFirstPageNumber,
    wsRestartNumbering,
    wsFootnotePosition,
    wsFootnoteFormat,
    wsFootnoteStart,
    wsFootnoteRestart,
    wsEndnoteFormat,
    wsEndnoteStart,
    wsEndnoteRestart,
    wsEndnotesHere, // endnotes printed at the end of this section
    WordSectionValueCount
};

inline constexpr int WordSectionColumnCount = 64;

// A column as the section properties give it; the other values are kept as they are.
struct TWordColumn
{
    int32_t Reserved0 { 0 };
    int32_t Width { 0 };
    int32_t SpaceAfter { 0 };
    int32_t Reserved3 { 0 };
    int32_t Reserved4 { 0 };
};

struct TWordSectionProps
{
    std::array<int32_t, WordSectionValueCount> Values {};
    std::array<TWordColumn, WordSectionColumnCount> Columns {};

    constexpr int32_t& operator[](TWordSectionValue v) { return Values[v]; }
    constexpr int32_t operator[](TWordSectionValue v) const { return Values[v]; }
};

// Every value not set and zeroed columns: what a reader starts a section from.
TWordSectionProps UnsetWordSectionProps();
// The values a section has that its properties do not set (zeroed columns).
const TWordSectionProps& DefaultWordSectionProps();
// Replaces every value still not set by its default.
void FillUnsetSectionValues(TWordSectionProps& props);

// --- Character extras ---------------------------------------------------------------------
// What the reader keeps beside a character format while it reads character properties.
enum TWordCharExtra : int
{
    wcSpecial, // a field mark, picture, note reference or symbol
    wcSymbol,  // font index in the low 16 bits, character in the high 16
    wcEmbedded,
    wcFormFieldData,
    wcOle,
    wcPictureLocation, // offset in the data stream; -1 none
    wcObjectLocation,
    wcUnused,
    wcDeleted,       // revision-marked deleted text
    wcEastAsianFont, // a registered font (the reader's font list resolved); -1 none
    wcFontHint,      // 1 = East Asian
    WordCharExtraCount
};

struct TWordCharExtras
{
    std::array<int32_t, WordCharExtraCount> Values {};

    constexpr int32_t& operator[](TWordCharExtra v) { return Values[v]; }
    constexpr int32_t operator[](TWordCharExtra v) const { return Values[v]; }
};

// Picture location and East Asian font -1, the rest 0.
const TWordCharExtras& DefaultWordCharExtras();
// Every value not set: what a reader starts a character record from.
TWordCharExtras UnsetWordCharExtras();

// Horizontal and vertical picture scale in tenths of a percent; 0 = not given.
struct TWordPictureScale
{
    int32_t Horizontal { 0 };
    int32_t Vertical { 0 };
};
inline constexpr TWordPictureScale DefaultPictureScale {};

// --- Dates and page numbers ---------------------------------------------------------------
// The packed date of the binary format (minutes, hours, day, month, years since 1900;
// the day of the week in the top bits is ignored). 0 and every combination that names no
// real date and time give 0, no date: a damaged file must not get today's date.
TDateTime DttmToDateTime(uint32_t dttm);
// 0 for 0; seconds are dropped. A year the packed form cannot hold (before 1900 or after
// 2411) gives 0 too.
uint32_t DateTimeToDttm(TDateTime value);

// Page-number formats: the model's 1-4 (lower and upper letters, lower and upper roman)
// and the binary format's 4, 3, 2, 1; every other value is arabic (0) both ways.
int32_t PageNumberFormatToWord(int32_t modelFormat);
int32_t PageNumberFormatFromWord(int32_t wordFormat);

// --- Property codes -----------------------------------------------------------------------
// The operand size of a one-byte Word 6 property code: bytes; VariableWord6Operand when a
// length byte follows the code; 0 for a code without an entry.
inline constexpr uint8_t VariableWord6Operand = 255;
uint8_t Word6OperandSize(uint8_t sprm);
// The two-byte property code that the 7-bit index of a piece's single-property modifier
// stands for; 0 for an index without one.
uint16_t Prm0PropertyCode(uint8_t index);

// The offset and length pairs of the FIB by their index in the Word 97 order (the Word 6
// FIB keeps the same order from 0x58 up to fcSttbfAtnbkmk and moves the rest). The reader
// and the writer share them.
enum TWordFibPair : int
{
    fpStshf = 1,
    fpPlcffndRef = 2,
    fpPlcffndTxt = 3,
    fpPlcfSed = 6,
    fpPlcfHdd = 11,
    fpPlcfBteChpx = 12,
    fpPlcfBtePapx = 13,
    fpSttbfFfn = 15,
    fpPlcfFldMom = 16,
    fpPlcfFldHdr = 17,
    fpPlcfFldFtn = 18,
    fpSttbfBkmk = 21,
    fpPlcfBkf = 22,
    fpPlcfBkl = 23,
    fpDop = 31,
    fpSttbfAssoc = 32,
    fpClx = 33,
    fpPlcSpaMom = 40,
    fpPlcSpaHdr = 41,
    fpPlcfendRef = 46,
    fpPlcfendTxt = 47,
    fpPlcfFldEdn = 48,
    fpDggInfo = 50,
    fpPlcftxbxTxt = 56,
    fpPlcfFldTxbx = 57,
    fpPlcfHdrtxbxTxt = 58,
    fpPlcffldHdrTxbx = 59,
    fpPlfLst = 73,
    fpPlfLfo = 74,
    fpPlcfBteLvc = 86,
    fpSttbListNames = 91,
};
