#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Marks an attribute of a format record as not set (in a partial format such as a
// style's) or mixed (in the common format of a selection).
inline constexpr int32_t NotSet = INT32_MIN;

// Colour values are 0x00BBGGRR; the top byte marks these special values.
inline constexpr int32_t ColorAuto = static_cast<int32_t>(0xFF000000);
inline constexpr int32_t ColorAny = static_cast<int32_t>(0xFE000000);

// Attributes of a character format. The number of an attribute is also the kind of
// the content-stream tag that sets it.
enum class TCharAttr : uint8_t {
    Font,            // index of a registered font
    Size,            // half points
    Bold,
    Italic,
    Strike,
    DoubleStrike,
    Underline,       // 0 none, else an underline kind
    UnderlineColor,  // ColorAuto = the text colour
    CharStyle,       // index into the document's styles; -1 none
    SmallCaps,
    AllCaps,
    Shadow,
    Outline,
    Emboss,
    Engrave,
    Color,           // ColorAuto = automatic
    Highlight,       // ColorAuto = none; ColorAny only in search-by-format records
    VertPosition,    // 0 normal, 1 superscript, 2 subscript
    HorzScale,       // percent
    CharSpacing,     // twips added to each character
    VertOffset,      // points; positive raises
    KerningThreshold,// half points; 0 = no kerning
    Language,        // Windows language identifier; 1024 = no proofing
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
enum class TParAttr : uint8_t {
    FirstIndent,       // twips relative to the left indent; negative = hanging
    LeftIndent,        // twips
    LineSpacing,       // 240ths of a line when multiple, else twips (<= 0 exactly, > 0 at least)
    LineSpacingMultiple,
    RightIndent,       // twips
    Alignment,         // 0 left, 1 centred, 2 right, 3 justified
    KeepWithNext,
    KeepTogether,
    PageBreakBefore,
    WidowControl,
    NoHyphenate,
    SpaceBefore,       // twips; -20 = automatic
    SpaceAfter,        // twips; -20 = automatic
    ContextualSpacing,
    Style,             // index into the document's styles
    OutlineLevel,      // 0..8 = levels 1..9; 9 = body text
    TabTable,          // index of a shared tab table; -1 none
    List,              // id of a list of the document; 0 none
    ListLevel,         // 0..8
    InTable,           // > 0 for a table paragraph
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
