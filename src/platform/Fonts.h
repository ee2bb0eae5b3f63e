#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Fonts in place of GDI's: installed families, font creation from a description,
// text metrics, character widths and kerning pairs of a font at a pixel size. Faces
// come from the system's font configuration (scalable fonts only, whose names for
// Windows faces resolve to metric-compatible ones) and are measured with hinted
// advances at the pixel size. A character the face lacks is measured and drawn with
// another installed face that has it, as the configuration prefers for the font's
// family, weight and slant (colour emoji included); one that no face has shows the
// font's missing glyph. Names and paths are UTF-8. User-interface thread only.

// Font character sets, as font descriptions and text metrics carry them.
enum TFontCharset : uint8_t
{
    csAnsi = 0,
    csDefault = 1, // in a request: whatever the face offers, preferring the system's
    csSymbol = 2,
    csShiftJis = 128,
    csHangul = 129,
    csGb2312 = 134,
    csChineseBig5 = 136,
    csGreek = 161,
    csTurkish = 162,
    csVietnamese = 163,
    csHebrew = 177,
    csArabic = 178,
    csBaltic = 186,
    csRussian = 204,
    csThai = 222,
    csEastEurope = 238,
    csOem = 255,
};

// Bits of the pitch-and-family byte. As on Windows, tmpfFixedPitch set means a
// variable pitch; the high nibble holds the family kind (ffRoman...).
enum : uint8_t
{
    tmpfFixedPitch = 0x01,
    tmpfVector = 0x02,
    tmpfTrueType = 0x04,
    ffRoman = 0x10,
    ffSwiss = 0x20,
    ffModern = 0x30,
    ffScript = 0x40,
    ffDecorative = 0x50,
};

// A font request.
struct TLogFont
{
    // Device pixels: negative for the character (em) height, positive for the cell
    // height (ascent + descent), 0 for a default size.
    int32_t Height { 0 };
    // The wanted average character width in device pixels; 0 keeps the face's
    // proportions, anything else scales the font horizontally.
    int32_t Width { 0 };
    int32_t Weight { 400 };
    uint8_t Italic { 0 };
    uint8_t Underline { 0 };
    uint8_t StrikeOut { 0 };
    uint8_t CharSet { csDefault };
    std::string FaceName;
};

// The text metrics of a created font, in device pixels.
struct TTextMetric
{
    int32_t Height { 0 }; // Ascent + Descent
    int32_t Ascent { 0 };
    int32_t Descent { 0 };
    int32_t InternalLeading { 0 }; // Height less the character height
    int32_t ExternalLeading { 0 }; // extra line gap the face asks for
    int32_t AveCharWidth { 0 };
    int32_t MaxCharWidth { 0 };
    int32_t Weight { 0 };
    uint8_t Italic { 0 };
    uint8_t PitchAndFamily { 0 };
    uint8_t CharSet { 0 };
};

// Characters are 8-bit codes of the font's character set; amounts in device pixels.
struct TKerningPair
{
    uint16_t First { 0 };
    uint16_t Second { 0 };
    int32_t Amount { 0 };
};

// The file a font's glyphs come from: the painter draws with the same file.
struct TFontFileRef
{
    std::string Path;
    int32_t FaceIndex { 0 }; // face in a collection, named instance in the high 16 bits
    bool operator==(const TFontFileRef&) const = default;
};

// One installed family in one character set that it supports.
struct TFontFamilyEntry
{
    std::string FaceName;
    uint8_t CharSet { csAnsi };
    uint8_t PitchAndFamily { 0 };
};

class TPlatformFont;

// A character as drawn: the font whose face has it (the font itself, or a face standing
// in for it at the same size, which lives as long as the font) and the glyph there. Glyph 0 is the font's missing glyph,
// for a character no installed face has. No font: a character that steers or controls
// the text, which no face has, takes no room and shows nothing.
struct TCharGlyph
{
    const TPlatformFont* Font { nullptr };
    uint32_t Glyph { 0 };
    bool operator==(const TCharGlyph&) const = default;
};

// The picture of a colour glyph at the face's own size: premultiplied 0xAARRGGBB pixels
// row by row, its top-left corner Left right of and Top above the glyph's origin; drawn
// scaled by ScaleX and ScaleY to the font's size.
struct TColorGlyph
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    int32_t Left { 0 };
    int32_t Top { 0 };
    double ScaleX { 1.0 };
    double ScaleY { 1.0 };
    std::vector<uint32_t> Pixels;
};

class TPlatformFont
{
public:
    struct TImpl;
    explicit TPlatformFont(std::unique_ptr<TImpl> impl);
    TPlatformFont(const TPlatformFont&) = delete;
    TPlatformFont& operator=(const TPlatformFont&) = delete;
    ~TPlatformFont();

    const TTextMetric& Metrics() const;
    // The family actually obtained: the requested name when the matched face carries
    // it, else the matched face's family (a substitution).
    const std::string& FaceName() const;
    const TFontFileRef& File() const;
    // The em size in pixels and the horizontal scale the face is set to, for drawing
    // with the same glyphs.
    int32_t PixelSize() const;
    double HorizontalScale() const;
    // The face lacks the weight or slant asked for, so they are synthesized.
    bool SyntheticBold() const;
    bool SyntheticItalic() const;

    // The advance widths of the 8-bit codes first..last of the font's character set
    // into widths (last - first + 1 values), each as its character is drawn (see
    // GlyphOfCode). Returns false when the range does not fit the span.
    bool GetCharWidths(uint8_t first, uint8_t last, std::span<int32_t> widths) const;
    int32_t GetCharWidthW(char32_t c) const;
    static int32_t GlyphWidth(const TCharGlyph& glyph);
    // How an 8-bit code of the font's character set, or a character, is drawn. A symbol
    // font's codes the face lacks get its missing glyph.
    TCharGlyph GlyphOfCode(uint8_t code) const;
    TCharGlyph GlyphOfChar(char32_t c) const;
    // The face's glyphs are colour pictures (see GetColorGlyph), not outlines.
    bool HasColorGlyphs() const;
    // The face's missing glyph is empty: a box is drawn in its place.
    bool BlankMissingGlyph() const;
    // Returns false when the glyph has no colour picture.
    bool GetColorGlyph(uint32_t glyph, TColorGlyph& picture) const;
    // The pairs of the face's kerning table between 8-bit codes of its character set,
    // ordered by first then second character; pairs of amount 0 are left out.
    std::vector<TKerningPair> GetKerningPairs() const;
    // A whole table of the font file ("cmap", "OS/2"...); empty when it has none.
    std::vector<uint8_t> GetFontData(uint32_t tableTag) const;

private:
    std::unique_ptr<TImpl> m_impl;
};

// Never fails while any scalable font is installed: an unknown face gets the
// configuration's choice. Returns nullptr only when no font can be opened at all.
std::shared_ptr<TPlatformFont> CreateFontIndirect(const TLogFont& logFont);

// Every installed scalable family, one entry per character set it supports, the
// entries of one family together with its first character set first.
std::vector<TFontFamilyEntry> EnumFontFamilies();
// The files of the installed scalable fonts, each once, sorted.
std::vector<std::string> ListInstalledFontFiles();

// Fonts only this process sees (the portable program's own). Returns whether the
// file was taken.
bool AddPrivateFontFile(const std::string& path);
void RemovePrivateFontFiles();

// Counters for tests and benchmarks: font files opened (each is opened once and
// kept), and fonts created.
uint64_t FontFileOpenCount();
uint64_t FontCreationCount();

// A table tag from its four characters.
constexpr uint32_t FontTableTag(char a, char b, char c, char d)
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(d));
}
