#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TDoc;
class TField;

// How the section after a section break starts.
enum TSectionBreakKind : uint8_t
{
    sbContinuous = 0,
    sbNextPage = 1,
    sbEvenPage = 2,
    sbOddPage = 3,
};

inline constexpr int32_t MaxTextColumns = 64;

// One text column. In a section format only Width and Spacing carry meaning; the
// column geometry fills all five.
struct TColumnInfo
{
    int32_t Left { 0 };
    int32_t Width { 0 };
    int32_t Spacing { 0 }; // after the column
    int32_t LeftBound { 0 };
    int32_t RightBound { 0 };
    bool operator==(const TColumnInfo&) const = default;
};

struct TSectionFormat
{
    uint8_t BreakKind { sbContinuous };
    int32_t ColumnCount { 0 }; // 1..64
    // Non-zero: the columns share the text width equally, Spacing apart; 0: Columns
    // give each width.
    int32_t EqualWidths { 0 };
    int32_t Spacing { 0 };
    std::array<TColumnInfo, MaxTextColumns> Columns {};
    int32_t LineBetween { 0 };

    bool operator==(const TSectionFormat&) const = default;
};

// Page geometry of a section: 24 slots of twips, flags and derived pixel metrics.
struct TPageParams
{
    enum Slot : int
    {
        ppWidth = 0,
        ppHeight = 1,
        ppOrientation = 2, // low byte: 1 landscape, 0 portrait
        ppTextHeightPixels = 3,
        ppLeftMargin = 4,
        ppRightMargin = 5,
        ppTopMargin = 6,
        ppBottomMargin = 7,
        ppHeaderDistance = 8,
        ppFooterDistance = 9,
        ppFlags = 10, // four flag bytes, see the PageFlag values
        ppWidthPixels = 11,
        ppHeightPixels = 12,
        ppLeftMarginPixels = 13,
        ppRightMarginPixels = 14,
        ppTopMarginPixels = 15,
        ppBottomMarginPixels = 16,
        ppWidthDevice = 17,
        ppHeightDevice = 18,
        ppLeftMarginScaled = 19,
        ppRightMarginScaled = 20,
        ppTopMarginScaled = 21,
        ppBottomMarginScaled = 22,
        ppTextWidth = 23, // width minus left and right margins
    };
    static constexpr int SlotCount = 24;

    // Byte masks of the ppFlags slot.
    enum PageFlag : int32_t
    {
        pfMirrorMargins = 0x000000FF,
        pfFacingPages = 0x0000FF00,
        pfTitlePage = 0x00FF0000,
        pfNoEndnotesHere = static_cast<int32_t>(0xFF000000),
    };

    int32_t& operator[](Slot s) { return Values[static_cast<size_t>(s)]; }
    int32_t operator[](Slot s) const { return Values[static_cast<size_t>(s)]; }
    bool Flag(PageFlag f) const { return (Values[ppFlags] & f) != 0; }
    void SetFlag(PageFlag f, bool on)
    {
        Values[ppFlags] = on ? Values[ppFlags] | f : Values[ppFlags] & ~f;
    }
    bool operator==(const TPageParams&) const = default;

    std::array<int32_t, SlotCount> Values {};
};

// The largest page extents over a document's sections, for page arrangement and zoom
// fitting. Sections that continue the pages of the one before do not count.
struct TPageMaxima
{
    int32_t PageWidth { 0 };        // twips
    int32_t TextWidth { 0 };        // twips: page width minus left and right margins
    int32_t PageHeight { 0 };       // twips
    int32_t PageWidthPixels { 0 };  // layout pixels
    int32_t PageHeightPixels { 0 }; // layout pixels
    int32_t PageWidthDevice { 0 };  // horizontal device pixels
    int32_t PageHeightDevice { 0 }; // vertical device pixels
    int32_t FitTextWidth { 0 };     // twips: the sections' stored text widths, for zoom fitting

    bool operator==(const TPageMaxima&) const = default;
};

enum TNotePosition : int32_t
{
    npEndOfSection = 0,
    npPageBottom = 1,
    npBeneathText = 2,
    npEndOfDocument = 3,
};

struct TNoteSettings
{
    int32_t Position { npEndOfSection };
    int32_t NumberFormat { 0 }; // 0 decimal, 1 I, 2 i, 3 A, 4 a, else symbols
    int32_t StartNumber { 0 };
    int32_t Restart { 0 }; // low byte: 0 continuous, 1 each section, 2 each page

    bool operator==(const TNoteSettings&) const = default;
};

enum TPageNumberFormat : uint8_t
{
    pnDecimal = 0,
    pnLowerLetters = 1,
    pnUpperLetters = 2,
    pnLowerRoman = 3,
    pnUpperRoman = 4,
};

// A section's page numbering: the format (TPageNumberFormat) and the start number.
struct TPageNumbering
{
    int32_t Format { pnDecimal };
    int32_t Start { 0 };
    bool operator==(const TPageNumbering&) const = default;
};

enum THeaderFooterSlot : int
{
    hfEvenHeader = 0,
    hfHeader = 1,
    hfEvenFooter = 2,
    hfFooter = 3,
    hfFirstHeader = 4,
    hfFirstFooter = 5,
};
inline constexpr int HeaderFooterSlotCount = 6;

// One section of a document's main text: its page setup, text columns, the break
// that ends it, its header and footer containers, page numbering and note settings.
// A new section is all zero; its creator then calls SetDefaults or Assign.
class TSection
{
public:
    explicit TSection(TDoc* owner) : Owner(owner) {}

    // Copies everything but the header and footer slots.
    void Assign(const TSection& source);
    void SetDefaults();
    // Column n measured against the page of the section that governs this one.
    TColumnInfo GetColumnGeometry(int32_t n) const;

    TDoc* Owner { nullptr };
    int32_t Id { 0 };     // what section-break tags hold
    int32_t Number { 0 }; // position in document order, valid after the bounds update
    int32_t FirstParagraph { 0 };
    int32_t LastParagraph { 0 }; // ends with the section's break unless it is the last
    TSectionFormat Format;
    TPageParams PageParams;
    std::array<TField*, HeaderFooterSlotCount> HeadersFooters {}; // not owned
    uint8_t PageNumberFormat { pnDecimal };
    int32_t PageNumberStart { 0 }; // -1: continue the previous section's numbering
    TNoteSettings FootnoteSettings;
    TNoteSettings EndnoteSettings;
    int32_t PageCount { 1 };
    uint8_t BandMark { 0 };
    // The reader found the whole section in its file, page layout and all, and not a
    // piece of it.
    uint8_t FullySaved { 0 };
    int32_t LowestPage { 0 };
    int32_t HighestPage { 0 };
};

// US letter, portrait, with the usual margins.
void SetDefaultPageParams(TPageParams& params);
// Keeps sizes and margins in range so that at least 180 twips of text remain.
void ClampPageParams(TPageParams& params);
// The widest spacing equal-width columns get: together the gaps take at most 7/10 of the
// text width.
int32_t MaxEqualColumnSpacing(int32_t textWidth, int32_t columnCount);
// Column n of a format of two or more columns on a page.
TColumnInfo GetColumnGeometry(const TSectionFormat& format, const TPageParams& params, int32_t n);
// Scales explicit column widths so that widths and gaps fill the text width.
void FitColumnWidths(TSectionFormat& format, const TPageParams& params);
