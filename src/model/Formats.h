#pragma once

#include "foundation/LongArrays.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Colour values are 0x00BBGGRR; the top byte marks these special values.
inline constexpr int32_t ColorAuto = static_cast<int32_t>(0xFF000000);
inline constexpr int32_t ColorAny = static_cast<int32_t>(0xFE000000);

// Attributes of a character format. The number of an attribute is also the kind of
// the content-stream tag that sets it.
enum class TCharAttr : uint8_t
{
    Font, // index of a registered font
    Size, // half points
    Bold,
    Italic,
    Strike,
    DoubleStrike,
    Underline,      // 0 none, else an underline kind
    UnderlineColor, // ColorAuto = the text colour
    CharStyle,      // index into the document's styles; -1 none
    SmallCaps,
    AllCaps,
    Shadow,
    Outline,
    Emboss,
    Engrave,
    Color,            // ColorAuto = automatic
    Highlight,        // ColorAuto = none; ColorAny only in search-by-format records
    VertPosition,     // 0 normal, 1 superscript, 2 subscript
    HorzScale,        // percent
    CharSpacing,      // twips added to each character
    VertOffset,       // points; positive raises
    KerningThreshold, // half points; 0 = no kerning
    Language,         // Windows language identifier; 1024 = no proofing
};

struct TCharFormat
{
    static constexpr int Count = 23;

    int32_t& operator[](TCharAttr a) { return Values[static_cast<size_t>(a)]; }
    int32_t operator[](TCharAttr a) const { return Values[static_cast<size_t>(a)]; }
    int32_t& operator[](int n) { return Values[static_cast<size_t>(n)]; }
    int32_t operator[](int n) const { return Values[static_cast<size_t>(n)]; }
    // Exact equality of every value; CharFormatsEqual also matches fonts of one face.
    bool operator==(const TCharFormat&) const = default;

    std::array<int32_t, Count> Values {};
};

// Attributes of a paragraph format, in record order.
enum class TParAttr : uint8_t
{
    FirstIndent, // twips relative to the left indent; negative = hanging
    LeftIndent,  // twips
    LineSpacing, // 240ths of a line when multiple, else twips (<= 0 exactly, > 0 at least)
    LineSpacingMultiple,
    RightIndent, // twips
    Alignment,   // 0 left, 1 centred, 2 right, 3 justified
    KeepWithNext,
    KeepTogether,
    PageBreakBefore,
    WidowControl,
    NoHyphenate,
    SpaceBefore, // twips; -20 = automatic
    SpaceAfter,  // twips; -20 = automatic
    ContextualSpacing,
    Style,        // index into the document's styles
    OutlineLevel, // 0..8 = levels 1..9; 9 = body text
    TabTable,     // index of a shared tab table; -1 none
    List,         // id of a list of the document; 0 none
    ListLevel,    // 0..8
    InTable,      // > 0 for a table paragraph
};

struct TParFormat
{
    static constexpr int Count = 20;

    int32_t& operator[](TParAttr a) { return Values[static_cast<size_t>(a)]; }
    int32_t operator[](TParAttr a) const { return Values[static_cast<size_t>(a)]; }
    int32_t& operator[](int n) { return Values[static_cast<size_t>(n)]; }
    int32_t operator[](int n) const { return Values[static_cast<size_t>(n)]; }
    bool operator==(const TParFormat&) const = default;

    std::array<int32_t, Count> Values {};
};

// --- Standard records ---------------------------------------------------------
// Built on first use. The references stay valid for the life of the program; the
// records that hold a font or the default language change in place when those are
// set at start-up.

// Font "Times New Roman", 12 pt, automatic colours, no character style, unscaled,
// the program's default language; everything else off.
const TCharFormat& DefaultCharFormat();
// Every attribute NotSet: the base that expresses no difference.
const TCharFormat& UnsetCharFormat();
// The default character format without font and size; style definitions are
// written as differences from it.
const TCharFormat& WritersCharBaseline();
// The default character format in "Arial", for the labels the page painter draws.
const TCharFormat& LabelCharFormat();
// The label format in bold, for the text drawn in object frames.
const TCharFormat& LabelBoldCharFormat();

// Single line spacing, body text, no tab table; everything else 0.
const TParFormat& DefaultParFormat();
const TParFormat& UnsetParFormat();
// The default paragraph format with indents and alignment not set; style
// definitions are written as differences from it. The two writers differ only in
// widow/orphan control (off for RTF, on for the binary writer).
const TParFormat& RtfWritersParBaseline();
const TParFormat& WordWritersParBaseline();
// The default paragraph format inside a table.
const TParFormat& DefaultTableParFormat();

// The registered indexes of "Times New Roman" (the default font) and "Arial" (the
// label font). Making the font manager sets them, and the records above that name a
// font make the manager first, so no copy of them names another font.
void SetStandardFormatFonts(int32_t defaultFont, int32_t labelFont);
// The program's default language (a Windows language identifier); 1033 until set.
void SetStandardFormatLanguage(int32_t language);
// Reads it without making the font manager.
int32_t ProgramDefaultLanguage();

// --- Operations ---------------------------------------------------------------
// Character formats treat two set font attributes as equal when they name
// registered fonts of one face (the same font id), such as one face registered
// for two character sets.

bool CharFormatsEqual(const TCharFormat& a, const TCharFormat& b);
// Leaves in a what it shares with b; every other attribute becomes NotSet.
void IntersectCharFormats(TCharFormat& a, const TCharFormat& b);
// Resolves a partial format: copies what a lacks and base has.
void FillUnsetCharFormat(TCharFormat& a, const TCharFormat& base);
// Turns a into its difference from base: what equals base becomes NotSet.
void StripEqualCharFormat(TCharFormat& a, const TCharFormat& base);

void IntersectParFormats(TParFormat& a, const TParFormat& b);
void FillUnsetParFormat(TParFormat& a, const TParFormat& base);
// As for characters, except that the two indents and the two line-spacing values
// only go together: an indent pair is stripped when both equal base's (a first-line
// indent of 0 in both also alone), a line-spacing pair only when both equal.
void StripEqualParFormat(TParFormat& a, const TParFormat& base);
