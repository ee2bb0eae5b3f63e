#include "formats/WinWord.h"

#include <array>
#include <cstddef>

namespace {

// --- Defaults -------------------------------------------------------------------------------
// Constant records: they exist before anything runs and cannot change afterwards.

constexpr TWordSectionProps MakeUnsetSectionProps()
{
    TWordSectionProps props;
    props.Values.fill(NotSet);
    return props;
}

constexpr TWordSectionProps MakeDefaultSectionProps()
{
    TWordSectionProps props;
    props[wsOrientation] = 1; // portrait
    props[wsPageWidth] = 12240;
    props[wsPageHeight] = 15840;
    props[wsLeftMargin] = 1800;
    props[wsRightMargin] = 1800;
    props[wsTopMargin] = 1440;
    props[wsBottomMargin] = 1440;
    props[wsHeaderDistance] = 720;
    props[wsFooterDistance] = 720;
    props[wsBreakKind] = 2; // new page
    props[wsEvenlySpaced] = 1;
    props[wsColumnSpacing] = 720;
    props[wsFirstPageNumber] = 1;
    for (TWordSectionValue note :
         { wsFootnotePosition, wsFootnoteFormat, wsFootnoteStart, wsFootnoteRestart,
           wsEndnoteFormat, wsEndnoteStart, wsEndnoteRestart })
        props[note] = NotSet;
    props[wsEndnotesHere] = 1;
    return props;
}

constexpr TWordCharExtras MakeDefaultCharExtras()
{
    TWordCharExtras extras;
    extras[wcPictureLocation] = -1;
    extras[wcEastAsianFont] = -1;
    return extras;
}

constexpr TWordCharExtras MakeUnsetCharExtras()
{
    TWordCharExtras extras;
    extras.Values.fill(NotSet);
    return extras;
}

constexpr TWordSectionProps UnsetSectionProps = MakeUnsetSectionProps();
constexpr TWordSectionProps DefaultSectionProps = MakeDefaultSectionProps();
constexpr TWordCharExtras DefaultCharExtras = MakeDefaultCharExtras();
constexpr TWordCharExtras UnsetCharExtras = MakeUnsetCharExtras();

// --- Dates ----------------------------------------------------------------------------------
// The fields of a DTTM: minutes bits 0-5, hours 6-10, day 11-15, month 16-19, years since
// 1900 bits 20-28; bits 29-31 hold the day of the week.
constexpr uint32_t DttmMinuteShift = 0;
constexpr uint32_t DttmHourShift = 6;
constexpr uint32_t DttmDayShift = 11;
constexpr uint32_t DttmMonthShift = 16;
constexpr uint32_t DttmYearShift = 20;
constexpr uint32_t DttmMinuteMask = 0x3F;
constexpr uint32_t DttmHourMask = 0x1F;
constexpr uint32_t DttmDayMask = 0x1F;
constexpr uint32_t DttmMonthMask = 0x0F;
constexpr uint32_t DttmYearMask = 0x1FF;
constexpr int32_t DttmFirstYear = 1900;
constexpr int32_t DttmLastYear = DttmFirstYear + static_cast<int32_t>(DttmYearMask);

uint32_t DttmField(uint32_t dttm, uint32_t shift, uint32_t mask)
{
    return (dttm >> shift) & mask;
}

// --- Page-number formats ----------------------------------------------------------------------
// The model's letters and roman numerals and the binary format's codes for them; the same
// pairs serve both directions.
struct TPageNumberFormatPair
{
    int32_t Model;
    int32_t Word;
};
constexpr TPageNumberFormatPair PageNumberFormats[] = {
    { 1, 4 }, // lower-case letters
    { 2, 3 }, // upper-case letters
    { 3, 2 }, // lower-case roman
    { 4, 1 }, // upper-case roman
};
constexpr int32_t ArabicPageNumbers = 0;

// --- Word 6 operand sizes ---------------------------------------------------------------------
// The operand size of every one-byte property code, from the table of property modifiers in
// "Microsoft Word 6.0 Binary File Format" (the published Word 6 and 95 file format
// description). Sizes given as "bit" or "byte" take one byte; "variable length" codes,
// those whose length byte always records a fixed size (68, 74, 105, 106, 120) among them,
// have a length byte after the code. Where the description leaves the size blank the code
// is sized by the table definitions' own rule (190, 191: a length follows) or has no
// operand (163).
//
// Two entries differ from the description: it gives sprmCHps (99) and sprmCHpsPos (101) a
// one-byte operand, but the properties they set are 16-bit values (sizes above 127.5 points
// exist) and Word 6 writes two bytes, as the Word 97 codes for the same properties take.
struct TWord6OperandSize
{
    uint8_t Code;
    uint8_t Size;
};
constexpr uint8_t Var = VariableWord6Operand;
constexpr TWord6OperandSize Word6OperandSizes[] = {
    { 2, 2 },     // sprmPIstd
    { 3, Var },   // sprmPIstdPermute
    { 4, 1 },     // sprmPIncLvl
    { 5, 1 },     // sprmPJc
    { 6, 1 },     // sprmPFSideBySide
    { 7, 1 },     // sprmPFKeep
    { 8, 1 },     // sprmPFKeepFollow
    { 9, 1 },     // sprmPFPageBreakBefore
    { 10, 1 },    // sprmPBrcl
    { 11, 1 },    // sprmPBrcp
    { 12, Var },  // sprmPAnld
    { 13, 1 },    // sprmPNLvlAnm
    { 14, 1 },    // sprmPFNoLineNumb
    { 15, Var },  // sprmPChgTabsPapx
    { 16, 2 },    // sprmPDxaRight
    { 17, 2 },    // sprmPDxaLeft
    { 18, 2 },    // sprmPNest
    { 19, 2 },    // sprmPDxaLeft1
    { 20, 4 },    // sprmPDyaLine
    { 21, 2 },    // sprmPDyaBefore
    { 22, 2 },    // sprmPDyaAfter
    { 23, Var },  // sprmPChgTabs
    { 24, 1 },    // sprmPFInTable
    { 25, 1 },    // sprmPFTtp
    { 26, 2 },    // sprmPDxaAbs
    { 27, 2 },    // sprmPDyaAbs
    { 28, 2 },    // sprmPDxaWidth
    { 29, 1 },    // sprmPPc
    { 30, 2 },    // sprmPBrcTop10
    { 31, 2 },    // sprmPBrcLeft10
    { 32, 2 },    // sprmPBrcBottom10
    { 33, 2 },    // sprmPBrcRight10
    { 34, 2 },    // sprmPBrcBetween10
    { 35, 2 },    // sprmPBrcBar10
    { 36, 2 },    // sprmPFromText10
    { 37, 1 },    // sprmPWr
    { 38, 2 },    // sprmPBrcTop
    { 39, 2 },    // sprmPBrcLeft
    { 40, 2 },    // sprmPBrcBottom
    { 41, 2 },    // sprmPBrcRight
    { 42, 2 },    // sprmPBrcBetween
    { 43, 2 },    // sprmPBrcBar
    { 44, 1 },    // sprmPFNoAutoHyph
    { 45, 2 },    // sprmPWHeightAbs
    { 46, 2 },    // sprmPDcs
    { 47, 2 },    // sprmPShd
    { 48, 2 },    // sprmPDyaFromText
    { 49, 2 },    // sprmPDxaFromText
    { 50, 1 },    // sprmPFLocked
    { 51, 1 },    // sprmPFWidowControl
    { 52, Var },  // sprmPRuler
    { 65, 1 },    // sprmCFStrikeRM
    { 66, 1 },    // sprmCFRMark
    { 67, 1 },    // sprmCFFldVanish
    { 68, Var },  // sprmCPicLocation (length byte 4)
    { 69, 2 },    // sprmCIbstRMark
    { 70, 4 },    // sprmCDttmRMark
    { 71, 1 },    // sprmCFData
    { 72, 2 },    // sprmCRMReason
    { 73, 3 },    // sprmCChse
    { 74, Var },  // sprmCSymbol (length byte 3)
    { 75, 1 },    // sprmCFOle2
    { 80, 2 },    // sprmCIstd
    { 81, Var },  // sprmCIstdPermute
    { 82, Var },  // sprmCDefault (length byte 0)
    { 83, 0 },    // sprmCPlain
    { 85, 1 },    // sprmCFBold
    { 86, 1 },    // sprmCFItalic
    { 87, 1 },    // sprmCFStrike
    { 88, 1 },    // sprmCFOutline
    { 89, 1 },    // sprmCFShadow
    { 90, 1 },    // sprmCFSmallCaps
    { 91, 1 },    // sprmCFCaps
    { 92, 1 },    // sprmCFVanish
    { 93, 2 },    // sprmCFtc
    { 94, 1 },    // sprmCKul
    { 95, 3 },    // sprmCSizePos
    { 96, 2 },    // sprmCDxaSpace
    { 97, 2 },    // sprmCLid
    { 98, 1 },    // sprmCIco
    { 99, 2 },    // sprmCHps (see above)
    { 100, 1 },   // sprmCHpsInc
    { 101, 2 },   // sprmCHpsPos (see above)
    { 102, 1 },   // sprmCHpsPosAdj
    { 103, Var }, // sprmCMajority
    { 104, 1 },   // sprmCIss
    { 105, Var }, // sprmCHpsNew50 (length byte 2)
    { 106, Var }, // sprmCHpsInc1 (length byte 2)
    { 107, 2 },   // sprmCHpsKern
    { 108, Var }, // sprmCMajority50
    { 109, 2 },   // sprmCHpsMul
    { 110, 2 },   // sprmCCondHyhen
    { 117, 1 },   // sprmCFSpec
    { 118, 1 },   // sprmCFObj
    { 119, 1 },   // sprmPicBrcl
    { 120, Var }, // sprmPicScale (length byte 12)
    { 121, 2 },   // sprmPicBrcTop
    { 122, 2 },   // sprmPicBrcLeft
    { 123, 2 },   // sprmPicBrcBottom
    { 124, 2 },   // sprmPicBrcRight
    { 131, 1 },   // sprmSScnsPgn
    { 132, 1 },   // sprmSiHeadingPgn
    { 133, Var }, // sprmSOlstAnm
    { 136, 3 },   // sprmSDxaColWidth
    { 137, 3 },   // sprmSDxaColSpacing
    { 138, 1 },   // sprmSFEvenlySpaced
    { 139, 1 },   // sprmSFProtected
    { 140, 2 },   // sprmSDmBinFirst
    { 141, 2 },   // sprmSDmBinOther
    { 142, 1 },   // sprmSBkc
    { 143, 1 },   // sprmSFTitlePage
    { 144, 2 },   // sprmSCcolumns
    { 145, 2 },   // sprmSDxaColumns
    { 146, 1 },   // sprmSFAutoPgn
    { 147, 1 },   // sprmSNfcPgn
    { 148, 2 },   // sprmSDyaPgn
    { 149, 2 },   // sprmSDxaPgn
    { 150, 1 },   // sprmSFPgnRestart
    { 151, 1 },   // sprmSFEndnote
    { 152, 1 },   // sprmSLnc
    { 153, 1 },   // sprmSGprfIhdt
    { 154, 2 },   // sprmSNLnnMod
    { 155, 2 },   // sprmSDxaLnn
    { 156, 2 },   // sprmSDyaHdrTop
    { 157, 2 },   // sprmSDyaHdrBottom
    { 158, 1 },   // sprmSLBetween
    { 159, 1 },   // sprmSVjc
    { 160, 2 },   // sprmSLnnMin
    { 161, 2 },   // sprmSPgnStart
    { 162, 1 },   // sprmSBOrientation
    { 164, 2 },   // sprmSXaPage
    { 165, 2 },   // sprmSYaPage
    { 166, 2 },   // sprmSDxaLeft
    { 167, 2 },   // sprmSDxaRight
    { 168, 2 },   // sprmSDyaTop
    { 169, 2 },   // sprmSDyaBottom
    { 170, 2 },   // sprmSDzaGutter
    { 171, 2 },   // sprmSDMPaperReq
    { 182, 2 },   // sprmTJc
    { 183, 2 },   // sprmTDxaLeft
    { 184, 2 },   // sprmTDxaGapHalf
    { 185, 1 },   // sprmTFCantSplit
    { 186, 1 },   // sprmTTableHeader
    { 187, 12 },  // sprmTTableBorders
    { 188, Var }, // sprmTDefTable10 (a 16-bit length, by rule)
    { 189, 2 },   // sprmTDyaRowHeight
    { 190, Var }, // sprmTDefTable (a 16-bit length, by rule)
    { 191, Var }, // sprmTDefTableShd
    { 192, 4 },   // sprmTTlp
    { 193, 5 },   // sprmTSetBrc
    { 194, 4 },   // sprmTInsert
    { 195, 2 },   // sprmTDelete
    { 196, 4 },   // sprmTDxaCol
    { 197, 2 },   // sprmTMerge
    { 198, 2 },   // sprmTSplit
    { 199, 5 },   // sprmTSetBrc10
    { 200, 4 },   // sprmTSetShd
};

constexpr std::array<uint8_t, 256> MakeWord6SizeTable()
{
    std::array<uint8_t, 256> table {};
    for (const TWord6OperandSize& entry : Word6OperandSizes)
        table[entry.Code] = entry.Size;
    return table;
}
constexpr std::array<uint8_t, 256> Word6SizeTable = MakeWord6SizeTable();

// --- Single-property modifiers ----------------------------------------------------------------
// The property code of each 7-bit index of a piece's single-property modifier, from the
// Prm0 table of the published Word 97-2003 binary file format documentation ([MS-DOC],
// its "Prm0" section), with the codes its list of property modifiers gives those names.
// Index 0 stands for sprmCLbcCRJ, which has no effect with an operand of 0 either.
struct TPrm0Entry
{
    uint8_t Index;
    uint16_t Code;
};
constexpr TPrm0Entry Prm0Entries[] = {
    { 0x00, 0x2879 }, // sprmCLbcCRJ
    { 0x04, 0x2602 }, // sprmPIncLvl
    { 0x05, 0x2461 }, // sprmPJc
    { 0x07, 0x2405 }, // sprmPFKeep
    { 0x08, 0x2406 }, // sprmPFKeepFollow
    { 0x09, 0x2407 }, // sprmPFPageBreakBefore
    { 0x0C, 0x260A }, // sprmPIlvl
    { 0x0D, 0x2470 }, // sprmPFMirrorIndents
    { 0x0E, 0x240C }, // sprmPFNoLineNumb
    { 0x0F, 0x2471 }, // sprmPTtwo
    { 0x18, 0x2416 }, // sprmPFInTable
    { 0x19, 0x2417 }, // sprmPFTtp
    { 0x1D, 0x261B }, // sprmPPc
    { 0x25, 0x2423 }, // sprmPWr
    { 0x2C, 0x242A }, // sprmPFNoAutoHyph
    { 0x32, 0x2430 }, // sprmPFLocked
    { 0x33, 0x2431 }, // sprmPFWidowControl
    { 0x35, 0x2433 }, // sprmPFKinsoku
    { 0x36, 0x2434 }, // sprmPFWordWrap
    { 0x37, 0x2435 }, // sprmPFOverflowPunct
    { 0x38, 0x2436 }, // sprmPFTopLinePunct
    { 0x39, 0x2437 }, // sprmPFAutoSpaceDE
    { 0x3A, 0x2438 }, // sprmPFAutoSpaceDN
    { 0x41, 0x0800 }, // sprmCFRMarkDel
    { 0x42, 0x0801 }, // sprmCFRMarkIns
    { 0x43, 0x0802 }, // sprmCFFldVanish
    { 0x47, 0x0806 }, // sprmCFData
    { 0x4B, 0x080A }, // sprmCFOle2
    { 0x4D, 0x2A0C }, // sprmCHighlight
    { 0x4E, 0x0858 }, // sprmCFEmboss
    { 0x4F, 0x2859 }, // sprmCSfxText
    { 0x50, 0x0811 }, // sprmCFWebHidden
    { 0x51, 0x0818 }, // sprmCFSpecVanish
    { 0x53, 0x2A33 }, // sprmCPlain
    { 0x55, 0x0835 }, // sprmCFBold
    { 0x56, 0x0836 }, // sprmCFItalic
    { 0x57, 0x0837 }, // sprmCFStrike
    { 0x58, 0x0838 }, // sprmCFOutline
    { 0x59, 0x0839 }, // sprmCFShadow
    { 0x5A, 0x083A }, // sprmCFSmallCaps
    { 0x5B, 0x083B }, // sprmCFCaps
    { 0x5C, 0x083C }, // sprmCFVanish
    { 0x5E, 0x2A3E }, // sprmCKul
    { 0x62, 0x2A42 }, // sprmCIco
    { 0x68, 0x2A48 }, // sprmCIss
    { 0x73, 0x2A53 }, // sprmCFDStrike
    { 0x74, 0x0854 }, // sprmCFImprint
    { 0x75, 0x0855 }, // sprmCFSpec
    { 0x76, 0x0856 }, // sprmCFObj
    { 0x78, 0x2640 }, // sprmPOutLvl
    { 0x7B, 0x2A90 }, // sprmCFSdtVanish
    { 0x7C, 0x2A86 }, // sprmCNeedFontFixup
    { 0x7E, 0x2443 }, // sprmPFNumRMIns
};
constexpr size_t Prm0IndexCount = 128;

constexpr std::array<uint16_t, Prm0IndexCount> MakePrm0Table()
{
    std::array<uint16_t, Prm0IndexCount> table {};
    for (const TPrm0Entry& entry : Prm0Entries)
        table[entry.Index] = entry.Code;
    return table;
}
constexpr std::array<uint16_t, Prm0IndexCount> Prm0Table = MakePrm0Table();

} // namespace

// --- Section properties -----------------------------------------------------------------------

TWordSectionProps UnsetWordSectionProps()
{
    return UnsetSectionProps;
}

const TWordSectionProps& DefaultWordSectionProps()
{
    return DefaultSectionProps;
}

void FillUnsetSectionValues(TWordSectionProps& props)
{
    for (size_t i = 0; i < props.Values.size(); ++i) {
        if (props.Values[i] == NotSet)
            props.Values[i] = DefaultSectionProps.Values[i];
    }
}

// --- Character extras -------------------------------------------------------------------------

const TWordCharExtras& DefaultWordCharExtras()
{
    return DefaultCharExtras;
}

TWordCharExtras UnsetWordCharExtras()
{
    return UnsetCharExtras;
}

// --- Dates and page numbers -------------------------------------------------------------------

TDateTime DttmToDateTime(uint32_t dttm)
{
    if (dttm == 0)
        return 0;
    TDateTimeParts parts;
    parts.Year = DttmFirstYear + static_cast<int32_t>(DttmField(dttm, DttmYearShift, DttmYearMask));
    parts.Month = static_cast<int32_t>(DttmField(dttm, DttmMonthShift, DttmMonthMask));
    parts.Day = static_cast<int32_t>(DttmField(dttm, DttmDayShift, DttmDayMask));
    parts.Hour = static_cast<int32_t>(DttmField(dttm, DttmHourShift, DttmHourMask));
    parts.Minute = static_cast<int32_t>(DttmField(dttm, DttmMinuteShift, DttmMinuteMask));
    parts.Second = 0;
    parts.Millisecond = 0;
    return IsRealDateTime(parts) ? EncodeDateTime(parts) : 0;
}

uint32_t DateTimeToDttm(TDateTime value)
{
    if (value == 0)
        return 0;
    const TDateTimeParts parts = DecodeDateTime(value);
    if (parts.Year < DttmFirstYear || parts.Year > DttmLastYear)
        return 0;
    return static_cast<uint32_t>(parts.Year - DttmFirstYear) << DttmYearShift |
           static_cast<uint32_t>(parts.Month) << DttmMonthShift |
           static_cast<uint32_t>(parts.Day) << DttmDayShift |
           static_cast<uint32_t>(parts.Hour) << DttmHourShift |
           static_cast<uint32_t>(parts.Minute) << DttmMinuteShift;
}

int32_t PageNumberFormatToWord(int32_t modelFormat)
{
    for (const TPageNumberFormatPair& pair : PageNumberFormats) {
        if (pair.Model == modelFormat)
            return pair.Word;
    }
    return ArabicPageNumbers;
}

int32_t PageNumberFormatFromWord(int32_t wordFormat)
{
    for (const TPageNumberFormatPair& pair : PageNumberFormats) {
        if (pair.Word == wordFormat)
            return pair.Model;
    }
    return ArabicPageNumbers;
}

// --- Property codes ---------------------------------------------------------------------------

uint8_t Word6OperandSize(uint8_t sprm)
{
    return Word6SizeTable[sprm];
}

uint16_t Prm0PropertyCode(uint8_t index)
{
    return index < Prm0IndexCount ? Prm0Table[index] : 0;
}
