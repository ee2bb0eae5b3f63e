#include "platform/Fonts.h"

#include "platform/CodePageConverter.h"
#include "platform/FontMatching.h"
#include "platform/Locale.h"
#include "platform/SymbolFontChars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ft2build.h>
#include <map>
#include <unordered_map>
#include <utility>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SIZES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

namespace {

// Far beyond any text size, small enough that hinting and 26.6 arithmetic stay sane.
constexpr int64_t MaxPixelSize = 16384;
// How far a face may be stretched or squeezed: far beyond any character scaling a document
// asks for, while glyphs stretched a thousandfold make FreeType's rendering fail.
constexpr int64_t MaxStretch = 64;
// A request without a height gets about 12 points at 96 pixels per inch.
constexpr int64_t DefaultPixelHeight = 16;
// Font tables are small; anything larger is a damaged file.
constexpr FT_ULong MaxTableSize = 64 * 1024 * 1024;
// Beyond every character: a code that stands for none.
constexpr char32_t NoChar = 0xFFFFFFFF;
// A font remembers how it draws and measures each character beyond Latin-1, and each one
// of Latin-1 that its face lacks, in blocks of 256: the face that shows it is looked for
// once, found or not. Past this many blocks it starts afresh, so that a file full of
// distinct characters cannot make it grow without bound.
constexpr int CharBlockShift = 8;
constexpr size_t MaxCharBlocks = 256;
// Characters below this are looked up in the face directly: nearly every Latin text.
constexpr char32_t FirstCachedChar = 0x100;

uint64_t g_fileOpens = 0;
uint64_t g_creations = 0;

struct TCharsetCodePage
{
    uint8_t CharSet;
    int32_t CodePage;
};

constexpr std::array<TCharsetCodePage, 15> CharsetCodePages { {
    { csAnsi, 1252 },
    { csEastEurope, 1250 },
    { csRussian, 1251 },
    { csGreek, 1253 },
    { csTurkish, 1254 },
    { csHebrew, 1255 },
    { csArabic, 1256 },
    { csBaltic, 1257 },
    { csVietnamese, 1258 },
    { csThai, 874 },
    { csShiftJis, 932 },
    { csGb2312, 936 },
    { csHangul, 949 },
    { csChineseBig5, 950 },
    { csSymbol, 42 },
} };

// The code-page bits of the OS/2 table and the character sets they stand for, in the
// order families list their character sets.
struct TCodePageBit
{
    int Bit;
    uint8_t CharSet;
};

constexpr std::array<TCodePageBit, 15> CodePageBits { {
    { 0, csAnsi },
    { 1, csEastEurope },
    { 2, csRussian },
    { 3, csGreek },
    { 4, csTurkish },
    { 5, csHebrew },
    { 6, csArabic },
    { 7, csBaltic },
    { 8, csVietnamese },
    { 16, csThai },
    { 17, csShiftJis },
    { 18, csGb2312 },
    { 19, csHangul },
    { 20, csChineseBig5 },
    { 31, csSymbol },
} };

uint8_t CharsetOfCodePage(int32_t codePage)
{
    for (const TCharsetCodePage& entry : CharsetCodePages) {
        if (entry.CodePage == codePage)
            return entry.CharSet;
    }
    return csAnsi;
}

FT_Library Library()
{
    // Kept to the end of the process: faces and sizes may outlive any owner.
    static FT_Library const library = [] {
        FT_Library opened = nullptr;
        return FT_Init_FreeType(&opened) == 0 ? opened : nullptr;
    }();
    return library;
}

using TFaceKey = std::pair<std::string, int32_t>;

// A face of colour pictures in fixed sizes (emoji): it can only stand in for characters
// that the font's own face lacks, scaled from its nearest size.
bool IsColorBitmapFace(FT_Face face)
{
    return !FT_IS_SCALABLE(face) && FT_HAS_COLOR(face) && face->num_fixed_sizes > 0;
}

FT_Face OpenFaceFile(const TFontFileRef& file)
{
    if (!Library())
        return nullptr;
    ++g_fileOpens;
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), file.Path.c_str(), file.FaceIndex, &face) != 0)
        return nullptr;
    const bool scalable = FT_IS_SCALABLE(face) && face->units_per_EM != 0;
    if (!scalable && !IsColorBitmapFace(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

// Every face a font was made from stays open for the rest of the run, so fonts made
// later from the same file cost no file access. A file that cannot be opened is
// remembered as such.
std::map<TFaceKey, FT_Face>& FaceCache()
{
    static std::map<TFaceKey, FT_Face> faces;
    return faces;
}

FT_Face CachedFace(const TFontFileRef& file)
{
    auto [entry, added] = FaceCache().try_emplace(TFaceKey { file.Path, file.FaceIndex }, nullptr);
    if (added)
        entry->second = OpenFaceFile(file);
    return entry->second;
}

const TT_OS2* Os2Table(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 && os2->version != 0xFFFF ? os2 : nullptr;
}

const TT_HoriHeader* HheaTable(FT_Face face)
{
    return static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
}

// A face may carry several maps of one encoding; for Unicode the one that reaches beyond
// the first plane (emoji, rarer ideographs) is taken, as the others stop at U+FFFF.
FT_CharMap FindCharMap(FT_Face face, FT_Encoding encoding)
{
    FT_CharMap found = nullptr;
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if (map->encoding != encoding)
            continue;
        const bool fullUnicode =
            (map->platform_id == TT_PLATFORM_MICROSOFT && map->encoding_id == TT_MS_ID_UCS_4) ||
            (map->platform_id == TT_PLATFORM_APPLE_UNICODE &&
             (map->encoding_id == TT_APPLE_ID_UNICODE_32 ||
              map->encoding_id == TT_APPLE_ID_FULL_UNICODE));
        if (encoding == FT_ENCODING_UNICODE && fullUnicode)
            return map;
        if (!found)
            found = map;
    }
    return found;
}

uint8_t FamilyKind(FT_Face face, const TT_OS2* os2)
{
    const bool fixed = FT_IS_FIXED_WIDTH(face);
    if (!os2)
        return fixed ? ffModern : 0;
    // PANOSE: family type, serif style, weight, proportion...
    switch (os2->panose[0]) {
    case 2: // Latin text
        if (fixed || os2->panose[3] == 9)
            return ffModern;
        return os2->panose[1] >= 11 && os2->panose[1] <= 13 ? ffSwiss : ffRoman;
    case 3:
        return ffScript;
    case 4:
    case 5:
        return ffDecorative;
    default:
        return fixed ? ffModern : 0;
    }
}

// Whether the face's missing glyph is an empty outline, as in faces that draw nothing for
// a character they lack.
bool HasBlankMissingGlyph(FT_Face face)
{
    if (!FT_IS_SCALABLE(face))
        return false;
    if (FT_Load_Glyph(face, 0, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
        return true;
    return face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0;
}

TFaceInfo ReadFaceInfo(FT_Face face)
{
    TFaceInfo info;
    info.Usable = true;
    info.BlankMissingGlyph = HasBlankMissingGlyph(face);
    const TT_OS2* os2 = Os2Table(face);
    if (os2 && os2->version >= 1) {
        for (const TCodePageBit& bit : CodePageBits) {
            if (os2->ulCodePageRange1 & (1UL << bit.Bit))
                info.CharSets.push_back(bit.CharSet);
        }
    }
    // A face with only a symbol map is a symbol font, whatever its code-page bits say.
    if (FindCharMap(face, FT_ENCODING_MS_SYMBOL) && !FindCharMap(face, FT_ENCODING_UNICODE))
        info.CharSets.assign(1, csSymbol);
    if (info.CharSets.empty())
        info.CharSets.push_back(csAnsi);

    info.PitchAndFamily = tmpfVector | FamilyKind(face, os2);
    if (!FT_IS_FIXED_WIDTH(face))
        info.PitchAndFamily |= tmpfFixedPitch;
    if (FT_IS_SFNT(face))
        info.PitchAndFamily |= tmpfTrueType;
    return info;
}

int32_t Round(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

int32_t ClampPixels(int64_t pixels)
{
    return static_cast<int32_t>(std::clamp<int64_t>(pixels, 1, MaxPixelSize));
}

// The character set a font reports: the one asked for when the face has it; for "any",
// the system's when the face has that, else the face's first.
uint8_t ResolveCharset(uint8_t requested, const TFaceInfo& info)
{
    if (requested != csDefault && info.Supports(requested))
        return requested;
    if (requested == csDefault) {
        const uint8_t system = CharsetOfCodePage(GetSystemAnsiCodePage());
        if (info.Supports(system))
            return system;
    }
    return info.CharSets.front();
}

// Whether a face that lacks the requested character set gives way to one that has it.
bool CharsetChoosesFace(uint8_t charSet)
{
    return charSet != csDefault && charSet != csSymbol && charSet != csOem;
}

bool SameAsciiNoCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string FaceObtained(const std::string& requested, const TFontMatch& match)
{
    for (const std::string& family : match.Families) {
        if (SameAsciiNoCase(family, requested))
            return family;
    }
    return match.Families.empty() ? std::string() : match.Families.front();
}

} // namespace

bool TFaceInfo::Supports(uint8_t charSet) const
{
    return std::find(CharSets.begin(), CharSets.end(), charSet) != CharSets.end();
}

const TFaceInfo& QueryFaceInfo(const TFontFileRef& file)
{
    static std::map<TFaceKey, TFaceInfo> infos;
    const TFaceKey key { file.Path, file.FaceIndex };
    auto found = infos.find(key);
    if (found != infos.end())
        return found->second;

    TFaceInfo info;
    const auto cached = FaceCache().find(key);
    if (cached != FaceCache().end()) {
        if (cached->second)
            info = ReadFaceInfo(cached->second);
    } else if (FT_Face face = OpenFaceFile(file)) {
        // Listing families reads every family's face once; only faces that fonts are
        // made from stay open.
        info = ReadFaceInfo(face);
        FT_Done_Face(face);
    }
    return infos.emplace(key, std::move(info)).first->second;
}

bool FaceHasChar(const TFontFileRef& file, char32_t c)
{
    FT_Face face = CachedFace(file);
    const FT_CharMap map = face ? FindCharMap(face, FT_ENCODING_UNICODE) : nullptr;
    return map && FT_Set_Charmap(face, map) == 0 && FT_Get_Char_Index(face, c) != 0;
}

int32_t CodePageOfFontCharset(uint8_t charSet)
{
    for (const TCharsetCodePage& entry : CharsetCodePages) {
        if (entry.CharSet == charSet)
            return entry.CodePage;
    }
    return 1252;
}

struct TPlatformFont::TImpl
{
    TImpl() = default;
    TImpl(const TImpl&) = delete;
    TImpl& operator=(const TImpl&) = delete;
    ~TImpl()
    {
        if (Size)
            FT_Done_Size(Size);
    }

    // Selects this font's size and the map on the shared face before each query.
    FT_UInt LookUp(FT_CharMap map, FT_ULong code) const
    {
        if (!map || FT_Set_Charmap(Face, map) != 0)
            return 0;
        return FT_Get_Char_Index(Face, code);
    }
    FT_UInt GlyphOfChar(char32_t c) const;
    FT_UInt GlyphOfCode(uint8_t code) const;
    int32_t Advance(FT_UInt glyph) const;
    // How a character is drawn and measured: from this face, from the face chosen to show
    // it, as the missing glyph, or not at all.
    struct TCharEntry
    {
        TCharGlyph Glyph;
        int32_t Width { 0 };
        bool Known { false };
    };
    using TCharBlock = std::array<TCharEntry, size_t { 1 } << CharBlockShift>;
    const TCharEntry& CharEntry(const TPlatformFont& self, char32_t c) const;
    TCharGlyph ResolveGlyph(const TPlatformFont& self, char32_t c) const;
    const TPlatformFont* FallbackFont(int32_t index) const;

    FT_Face Face { nullptr };
    FT_Size Size { nullptr };
    FT_CharMap UnicodeMap { nullptr };
    FT_CharMap SymbolMap { nullptr };
    TFontFileRef File;
    std::string FaceName;
    TTextMetric Metrics;
    int32_t PixelHeight { 0 };
    int32_t PixelWidth { 0 };
    bool SyntheticBold { false };
    bool SyntheticItalic { false };
    int32_t CodePage { 1252 };
    std::array<FT_UInt, 256> CodeGlyphs {};
    // The character each code stands for in the code page, NoChar for none.
    std::array<char32_t, 256> CodeChars {};
    // The symbol family asked for, whose codes this face lacks and shows as the characters
    // of their shapes; empty for none.
    std::string SymbolFamily;
    // A symbol family's code kept as U+F000 + code becomes the character that shows it.
    char32_t ShownChar(char32_t c) const
    {
        if (SymbolFamily.empty() || c < SymbolPrivateBase || c > SymbolPrivateBase + 0xFF)
            return c;
        const char32_t shown = SymbolFamilyChar(SymbolFamily, c);
        return shown ? shown : c;
    }
    mutable std::unordered_map<FT_UInt, int32_t> Advances;

    // A face of colour pictures in fixed sizes, scaled so that its size's height is the
    // em: the size taken and its height.
    bool Color { false };
    int32_t StrikeHeight { 1 };
    // The size's pixels per em and the face's design units per em, to measure advances.
    double StrikePpem { 0 };
    int32_t StrikeUnitsPerEm { 0 };

    // The family, weight and slant the font was asked for, which choose the faces that
    // show the characters this one lacks; a font that is itself such a face has none.
    bool FindsFallbacks { false };
    TFontQuery Style;
    mutable std::vector<std::pair<int32_t, std::unique_ptr<TPlatformFont>>> Fallbacks;
    // A text uses few blocks, mostly one after another: the last one is at hand.
    mutable std::vector<std::pair<char32_t, std::unique_ptr<TCharBlock>>> CharBlocks;
    mutable char32_t LastBlock { NoChar };
    mutable TCharBlock* LastBlockEntries { nullptr };
};

FT_UInt TPlatformFont::TImpl::GlyphOfChar(char32_t c) const
{
    FT_UInt glyph = LookUp(UnicodeMap, c);
    // Symbol fonts place their glyphs at U+F000 + code.
    if (glyph == 0 && SymbolMap)
        glyph = LookUp(SymbolMap, c < 0x100 ? 0xF000 + c : c);
    return glyph;
}

FT_UInt TPlatformFont::TImpl::GlyphOfCode(uint8_t code) const
{
    if (Metrics.CharSet == csSymbol && SymbolMap) {
        const FT_UInt glyph = LookUp(SymbolMap, 0xF000 + code);
        return glyph ? glyph : LookUp(SymbolMap, code);
    }
    const char32_t c = CodeChars[code];
    return c == NoChar ? 0 : GlyphOfChar(c);
}

int32_t TPlatformFont::TImpl::Advance(FT_UInt glyph) const
{
    const auto known = Advances.find(glyph);
    if (known != Advances.end())
        return known->second;
    int32_t advance = 0;
    FT_Fixed units = 0;
    if (Color) {
        // From the face's metrics: the picture is decoded only when it is drawn.
        if (StrikeUnitsPerEm > 0 && FT_Get_Advance(Face, glyph, FT_LOAD_NO_SCALE, &units) == 0) {
            const int32_t strikeAdvance = Round(double(units) * StrikePpem / StrikeUnitsPerEm);
            advance = Round(double(strikeAdvance) * PixelWidth / StrikeHeight);
        } else if (FT_Activate_Size(Size) == 0 && FT_Load_Glyph(Face, glyph, FT_LOAD_COLOR) == 0) {
            advance = Round(Face->glyph->advance.x / 64.0 * PixelWidth / StrikeHeight);
        }
    } else if (!FindsFallbacks) {
        // A face standing in for another is measured without loading its glyphs: a text
        // may hold thousands of distinct ideographs, whose widths hinting does not change.
        if (FT_Activate_Size(Size) == 0 &&
            FT_Get_Advance(Face, glyph, FT_LOAD_NO_HINTING, &units) == 0)
            advance = Round(units / 65536.0) + (SyntheticBold ? 1 : 0);
    } else if (FT_Activate_Size(Size) == 0 && FT_Load_Glyph(Face, glyph, FT_LOAD_DEFAULT) == 0) {
        advance = Round(Face->glyph->advance.x / 64.0);
        // Emboldening thickens every stroke by about a pixel, as the system's does.
        if (SyntheticBold)
            ++advance;
    }
    Advances.emplace(glyph, advance);
    return advance;
}

namespace {

// Characters that only steer other characters (joiners, direction marks, variation
// selectors, tags) or control the text: where no face has a glyph for one, it takes no
// room and shows nothing rather than a box.
bool IsInvisibleFormatChar(char32_t c)
{
    struct TRange
    {
        char32_t First;
        char32_t Last;
    };
    // In ascending order.
    static constexpr std::array<TRange, 19> Ranges { {
        { 0x0000, 0x001F },   { 0x007F, 0x009F },   { 0x00AD, 0x00AD },   { 0x034F, 0x034F },
        { 0x061C, 0x061C },   { 0x115F, 0x1160 },   { 0x17B4, 0x17B5 },   { 0x180B, 0x180F },
        { 0x200B, 0x200F },   { 0x202A, 0x202E },   { 0x2060, 0x206F },   { 0x3164, 0x3164 },
        { 0xFE00, 0xFE0F },   { 0xFEFF, 0xFEFF },   { 0xFFA0, 0xFFA0 },   { 0xFFF0, 0xFFF8 },
        { 0x1BCA0, 0x1BCA3 }, { 0x1D173, 0x1D17A }, { 0xE0000, 0xE0FFF },
    } };
    for (const TRange& range : Ranges) {
        if (c < range.First)
            return false;
        if (c <= range.Last)
            return true;
    }
    return false;
}

} // namespace

const TPlatformFont::TImpl::TCharEntry& TPlatformFont::TImpl::CharEntry(const TPlatformFont& self,
                                                                        char32_t c) const
{
    const char32_t block = c >> CharBlockShift;
    if (block != LastBlock) {
        TCharBlock* entries = nullptr;
        for (const auto& [known, blockEntries] : CharBlocks) {
            if (known == block) {
                entries = blockEntries.get();
                break;
            }
        }
        if (!entries) {
            if (CharBlocks.size() >= MaxCharBlocks)
                CharBlocks.clear();
            CharBlocks.emplace_back(block, std::make_unique<TCharBlock>());
            entries = CharBlocks.back().second.get();
        }
        LastBlock = block;
        LastBlockEntries = entries;
    }
    TCharEntry& entry = (*LastBlockEntries)[c & ((char32_t { 1 } << CharBlockShift) - 1)];
    if (!entry.Known) {
        entry.Glyph = ResolveGlyph(self, c);
        entry.Width = GlyphWidth(entry.Glyph);
        entry.Known = true;
    }
    return entry;
}

TCharGlyph TPlatformFont::TImpl::ResolveGlyph(const TPlatformFont& self, char32_t c) const
{
    if (const FT_UInt glyph = GlyphOfChar(c))
        return { &self, glyph };
    if (IsInvisibleFormatChar(c))
        return {};
    // Nothing installed has it: the missing glyph of this face shows that something is there.
    TCharGlyph glyph { &self, 0 };
    if (!FindsFallbacks)
        return glyph;
    const int32_t index = ChooseFallbackFace(File, Style, c);
    if (const TPlatformFont* font = index >= 0 ? FallbackFont(index) : nullptr) {
        if (const FT_UInt found = font->m_impl->GlyphOfChar(c))
            glyph = { font, found };
    }
    return glyph;
}

namespace {

struct TFaceBox
{
    int32_t Ascent { 0 };
    int32_t Descent { 0 };
    int32_t LineGap { 0 }; // extra space between lines beyond ascent and descent
    int32_t AverageWidth { 0 };
};

// The OS/2 selection flag by which a face asks for its typographic ascent, descent and line
// gap to space lines (metric-compatible faces set it where their "win" values are only a
// clipping box, far taller than the lines of the face they stand in for).
constexpr FT_UShort UseTypoMetrics = 1U << 7;

// The face's ascent, descent and line gap as lines are spaced (the typographic values where
// the face asks for them, else the OS/2 "win" values, else the horizontal header's) and its
// average width, all in font units and never such that a division by them fails.
TFaceBox FaceBox(FT_Face face, const TT_OS2* os2, const TT_HoriHeader* hhea)
{
    TFaceBox box;
    const int32_t unitsPerEm = face->units_per_EM;
    const bool typographic = os2 && (os2->fsSelection & UseTypoMetrics) &&
                             os2->sTypoAscender - os2->sTypoDescender > 0;
    if (typographic) {
        box.Ascent = std::max<int32_t>(0, os2->sTypoAscender);
        box.Descent = std::max<int32_t>(0, -os2->sTypoDescender);
        box.LineGap = std::max<int32_t>(0, os2->sTypoLineGap);
    } else if (os2) {
        box.Ascent = os2->usWinAscent;
        box.Descent = os2->usWinDescent;
    }
    if (os2)
        box.AverageWidth = os2->xAvgCharWidth;
    if (box.Ascent + box.Descent <= 0) {
        box.Ascent = std::max<int32_t>(0, hhea ? hhea->Ascender : face->ascender);
        box.Descent = std::max<int32_t>(0, hhea ? -hhea->Descender : -face->descender);
    }
    if (box.Ascent + box.Descent <= 0) {
        box.Ascent = unitsPerEm * 4 / 5;
        box.Descent = unitsPerEm - box.Ascent;
    }
    // The header's line gap counts beyond where its own line box ends, as the system's
    // external leading does.
    if (!typographic && hhea) {
        const int32_t headerHeight = hhea->Ascender - hhea->Descender;
        box.LineGap = std::max(0, hhea->Line_Gap - (box.Ascent + box.Descent - headerHeight));
    }
    if (box.AverageWidth <= 0)
        box.AverageWidth = std::max(1, unitsPerEm / 2);
    return box;
}

void ComputeMetrics(TPlatformFont::TImpl& font, const TFaceBox& box, const TFaceInfo& info,
                    uint8_t charSet)
{
    FT_Face face = font.Face;
    const TT_OS2* os2 = Os2Table(face);
    const TT_HoriHeader* hhea = HheaTable(face);
    const double unitsPerEm = face->units_per_EM;
    const double scaleY = font.PixelHeight / unitsPerEm;
    const double scaleX = font.PixelWidth / unitsPerEm;

    TTextMetric& m = font.Metrics;
    m.Ascent = Round(box.Ascent * scaleY);
    m.Descent = Round(box.Descent * scaleY);
    m.Height = m.Ascent + m.Descent;
    m.InternalLeading = std::max(0, m.Height - font.PixelHeight);
    m.ExternalLeading = Round(box.LineGap * scaleY);
    m.AveCharWidth = Round(box.AverageWidth * scaleX);
    m.MaxCharWidth = Round((hhea ? hhea->advance_Width_Max : face->max_advance_width) * scaleX);
    const bool faceBold = face->style_flags & FT_STYLE_FLAG_BOLD;
    m.Weight = os2 && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000
                   ? os2->usWeightClass
                   : (faceBold ? 700 : 400);
    if (font.SyntheticBold)
        m.Weight = 700;
    m.Italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) || font.SyntheticItalic ? 1 : 0;
    m.PitchAndFamily = info.PitchAndFamily;
    m.CharSet = charSet;
}

// The size of a colour face that scales best to the pixel height: the smallest at least
// as tall, else the tallest.
int BestStrike(FT_Face face, int32_t pixelHeight)
{
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const int32_t height = face->available_sizes[i].height;
        const int32_t bestHeight = face->available_sizes[best].height;
        const bool fits = height >= pixelHeight;
        const bool bestFits = bestHeight >= pixelHeight;
        if ((fits && (!bestFits || height < bestHeight)) ||
            (!fits && !bestFits && height > bestHeight))
            best = i;
    }
    return best;
}

// A font of the matched face at the pixel sizes, its size object set up, the rest empty.
std::unique_ptr<TPlatformFont::TImpl> SizedFont(const TFontMatch& match, int32_t pixelHeight,
                                                int32_t pixelWidth)
{
    FT_Face face = CachedFace(match.File);
    if (!face)
        return nullptr;
    auto font = std::make_unique<TPlatformFont::TImpl>();
    font->Face = face;
    if (FT_New_Size(face, &font->Size) != 0) {
        font->Size = nullptr;
        return nullptr;
    }
    font->PixelHeight = pixelHeight;
    font->PixelWidth = pixelWidth;
    font->CodeChars.fill(NoChar);
    if (FT_Activate_Size(font->Size) != 0)
        return nullptr;
    if (FT_IS_SCALABLE(face)) {
        if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixelWidth),
                               static_cast<FT_UInt>(pixelHeight)) != 0)
            return nullptr;
        font->SyntheticBold = match.Embolden;
        font->SyntheticItalic = match.Oblique;
    } else {
        const int strike = BestStrike(face, pixelHeight);
        if (FT_Select_Size(face, strike) != 0)
            return nullptr;
        font->Color = true;
        font->StrikeHeight = std::max<int32_t>(1, face->available_sizes[strike].height);
        font->StrikePpem = face->available_sizes[strike].x_ppem / 64.0;
        if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD)))
            font->StrikeUnitsPerEm = head->Units_Per_EM;
    }
    font->File = match.File;
    font->UnicodeMap = FindCharMap(face, FT_ENCODING_UNICODE);
    font->SymbolMap = FindCharMap(face, FT_ENCODING_MS_SYMBOL);
    return font;
}

std::unique_ptr<TPlatformFont::TImpl> MakeFont(const TLogFont& logFont, const TFontMatch& match)
{
    FT_Face face = CachedFace(match.File);
    // Colour pictures only stand in for characters that a font's face lacks.
    if (!face || !FT_IS_SCALABLE(face))
        return nullptr;
    const TFaceInfo& info = QueryFaceInfo(match.File);
    if (!info.Usable)
        return nullptr;

    const TT_OS2* os2 = Os2Table(face);
    const TFaceBox box = FaceBox(face, os2, HheaTable(face));
    const int64_t unitsPerEm = face->units_per_EM;
    int64_t height = logFont.Height == 0 ? -DefaultPixelHeight : logFont.Height;
    height = std::clamp<int64_t>(height, -MaxPixelSize, MaxPixelSize);
    const int32_t pixelHeight = ClampPixels(
        height < 0 ? -height
                   : std::llround(double(height) * unitsPerEm / (box.Ascent + box.Descent)));
    const int64_t width = std::min<int64_t>(std::llabs(logFont.Width), MaxPixelSize);
    int32_t pixelWidth =
        width == 0 ? pixelHeight
                   : ClampPixels(std::llround(double(width) * unitsPerEm / box.AverageWidth));
    pixelWidth = ClampPixels(
        std::clamp<int64_t>(pixelWidth, pixelHeight / MaxStretch, pixelHeight * MaxStretch));

    auto font = SizedFont(match, pixelHeight, pixelWidth);
    if (!font)
        return nullptr;
    font->FaceName = FaceObtained(logFont.FaceName, match);
    const uint8_t charSet = ResolveCharset(logFont.CharSet, info);
    font->CodePage = CodePageOfFontCharset(charSet);
    ComputeMetrics(*font, box, info, charSet);
    for (int code = 0; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        const std::u16string text = MultiByteToWide(font->CodePage, std::string_view(&byte, 1));
        if (text.size() == 1 && text[0] != u'\xFFFD')
            font->CodeChars[static_cast<size_t>(code)] = text[0];
    }
    // A symbol family drawn by a face without its codes (the family is not installed).
    if (charSet != csSymbol && HasSymbolFamilyChars(logFont.FaceName)) {
        font->SymbolFamily = logFont.FaceName;
        for (int code = 0; code < 256; ++code) {
            if (const char32_t shown =
                    SymbolFamilyChar(logFont.FaceName, static_cast<char32_t>(code)))
                font->CodeChars[static_cast<size_t>(code)] = shown;
        }
    }
    for (int code = 0; code < 256; ++code)
        font->CodeGlyphs[static_cast<size_t>(code)] = font->GlyphOfCode(static_cast<uint8_t>(code));
    font->FindsFallbacks = true;
    font->Style.Family = match.Families.empty() ? logFont.FaceName : match.Families.front();
    font->Style.Weight = logFont.Weight > 0 ? logFont.Weight : 400;
    font->Style.Italic = logFont.Italic != 0;
    return font;
}

// The font of a face that stands in for the base font's missing characters, at its size.
std::unique_ptr<TPlatformFont> MakeFallbackFont(const TPlatformFont::TImpl& base,
                                                const TFontMatch& match)
{
    auto font = SizedFont(match, base.PixelHeight, base.PixelWidth);
    if (!font)
        return nullptr;
    font->FaceName = match.Families.empty() ? std::string() : match.Families.front();
    // Its glyphs stand on the base font's baseline; its own extent is what it is drawn in.
    TTextMetric& m = font->Metrics;
    if (font->Color) {
        const FT_Size_Metrics& size = font->Face->size->metrics;
        const double scale = double(font->PixelHeight) / font->StrikeHeight;
        m.Ascent = Round(size.ascender / 64.0 * scale);
        m.Descent = Round(-size.descender / 64.0 * scale);
        m.Height = m.Ascent + m.Descent;
        m.AveCharWidth = m.MaxCharWidth = Round(size.max_advance / 64.0 * scale);
        m.Weight = 400;
    } else {
        const TFaceInfo& info = QueryFaceInfo(match.File);
        const TFaceBox box = FaceBox(font->Face, Os2Table(font->Face), HheaTable(font->Face));
        ComputeMetrics(*font, box, info,
                       info.CharSets.empty() ? uint8_t { csAnsi } : info.CharSets.front());
    }
    return std::make_unique<TPlatformFont>(std::move(font));
}

} // namespace

const TPlatformFont* TPlatformFont::TImpl::FallbackFont(int32_t index) const
{
    for (const auto& [known, font] : Fallbacks) {
        if (known == index)
            return font.get();
    }
    std::unique_ptr<TPlatformFont> font = MakeFallbackFont(*this, FallbackFace(index));
    // Remembered even when it cannot be made, so that it is tried once.
    Fallbacks.emplace_back(index, std::move(font));
    return Fallbacks.back().second.get();
}

TPlatformFont::TPlatformFont(std::unique_ptr<TImpl> impl) : m_impl(std::move(impl)) {}

TPlatformFont::~TPlatformFont() = default;

const TTextMetric& TPlatformFont::Metrics() const
{
    return m_impl->Metrics;
}

const std::string& TPlatformFont::FaceName() const
{
    return m_impl->FaceName;
}

const TFontFileRef& TPlatformFont::File() const
{
    return m_impl->File;
}

int32_t TPlatformFont::PixelSize() const
{
    return m_impl->PixelHeight;
}

double TPlatformFont::HorizontalScale() const
{
    return double(m_impl->PixelWidth) / m_impl->PixelHeight;
}

bool TPlatformFont::SyntheticBold() const
{
    return m_impl->SyntheticBold;
}

bool TPlatformFont::SyntheticItalic() const
{
    return m_impl->SyntheticItalic;
}

bool TPlatformFont::GetCharWidths(uint8_t first, uint8_t last, std::span<int32_t> widths) const
{
    if (last < first || widths.size() < static_cast<size_t>(last - first + 1))
        return false;
    for (int code = first; code <= last; ++code)
        widths[static_cast<size_t>(code - first)] =
            GlyphWidth(GlyphOfCode(static_cast<uint8_t>(code)));
    return true;
}

int32_t TPlatformFont::GetCharWidthW(char32_t c) const
{
    c = m_impl->ShownChar(c);
    if (c < FirstCachedChar) {
        if (const FT_UInt glyph = m_impl->GlyphOfChar(c))
            return m_impl->Advance(glyph);
    }
    return m_impl->CharEntry(*this, c).Width;
}

int32_t TPlatformFont::GlyphWidth(const TCharGlyph& glyph)
{
    return glyph.Font ? glyph.Font->m_impl->Advance(glyph.Glyph) : 0;
}

TCharGlyph TPlatformFont::GlyphOfCode(uint8_t code) const
{
    if (const FT_UInt glyph = m_impl->CodeGlyphs[code])
        return { this, glyph };
    const char32_t c = m_impl->CodeChars[code];
    // A symbol font's codes are its own pictures, which no other face shows.
    if (c == NoChar || m_impl->Metrics.CharSet == csSymbol)
        return { this, 0 };
    return m_impl->CharEntry(*this, c).Glyph;
}

TCharGlyph TPlatformFont::GlyphOfChar(char32_t c) const
{
    c = m_impl->ShownChar(c);
    if (c < FirstCachedChar) {
        if (const FT_UInt glyph = m_impl->GlyphOfChar(c))
            return { this, glyph };
    }
    return m_impl->CharEntry(*this, c).Glyph;
}

bool TPlatformFont::HasColorGlyphs() const
{
    return m_impl->Color;
}

bool TPlatformFont::BlankMissingGlyph() const
{
    return !m_impl->Color && QueryFaceInfo(m_impl->File).BlankMissingGlyph;
}

bool TPlatformFont::GetColorGlyph(uint32_t glyph, TColorGlyph& picture) const
{
    TImpl& font = *m_impl;
    if (!font.Color || FT_Activate_Size(font.Size) != 0 ||
        FT_Load_Glyph(font.Face, glyph, FT_LOAD_COLOR) != 0)
        return false;
    const FT_GlyphSlot slot = font.Face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP || bitmap.pixel_mode != FT_PIXEL_MODE_BGRA ||
        bitmap.width == 0 || bitmap.rows == 0 || bitmap.pitch < 0 || !bitmap.buffer)
        return false;
    picture.Width = static_cast<int32_t>(bitmap.width);
    picture.Height = static_cast<int32_t>(bitmap.rows);
    picture.Left = slot->bitmap_left;
    picture.Top = slot->bitmap_top;
    picture.ScaleX = double(font.PixelWidth) / font.StrikeHeight;
    picture.ScaleY = double(font.PixelHeight) / font.StrikeHeight;
    picture.Pixels.resize(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height));
    for (int32_t y = 0; y < picture.Height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        // Blue, green, red, alpha bytes: premultiplied 0xAARRGGBB words.
        for (int32_t x = 0; x < picture.Width; ++x) {
            const unsigned char* p = row + static_cast<ptrdiff_t>(x) * 4;
            picture.Pixels[static_cast<size_t>(y * picture.Width + x)] =
                static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
                static_cast<uint32_t>(p[1]) << 8 | p[0];
        }
    }
    return true;
}

std::vector<TKerningPair> TPlatformFont::GetKerningPairs() const
{
    std::vector<TKerningPair> pairs;
    FT_Face face = m_impl->Face;
    if (!FT_HAS_KERNING(face) || FT_Activate_Size(m_impl->Size) != 0)
        return pairs;
    std::vector<std::pair<uint16_t, FT_UInt>> codes;
    for (int code = 0; code < 256; ++code) {
        if (const FT_UInt glyph = m_impl->CodeGlyphs[static_cast<size_t>(code)])
            codes.emplace_back(static_cast<uint16_t>(code), glyph);
    }
    for (const auto& [first, firstGlyph] : codes) {
        for (const auto& [second, secondGlyph] : codes) {
            FT_Vector kerning {};
            if (FT_Get_Kerning(face, firstGlyph, secondGlyph, FT_KERNING_DEFAULT, &kerning) != 0)
                continue;
            const int32_t amount = Round(kerning.x / 64.0);
            if (amount != 0)
                pairs.push_back({ first, second, amount });
        }
    }
    return pairs;
}

std::vector<uint8_t> TPlatformFont::GetFontData(uint32_t tableTag) const
{
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(m_impl->Face, tableTag, 0, nullptr, &length) != 0 || length == 0 ||
        length > MaxTableSize)
        return {};
    std::vector<uint8_t> data(length);
    if (FT_Load_Sfnt_Table(m_impl->Face, tableTag, 0, data.data(), &length) != 0)
        return {};
    data.resize(length);
    return data;
}

std::shared_ptr<TPlatformFont> CreateFontIndirect(const TLogFont& logFont)
{
    ++g_creations;
    TFontQuery query;
    query.Family = logFont.FaceName;
    query.Weight = logFont.Weight > 0 ? logFont.Weight : 400;
    query.Italic = logFont.Italic != 0;
    std::vector<TFontMatch> matches = MatchFonts(query, MatchScope::Best);

    // As the system does, a face without the requested character set gives way to one
    // that has it.
    if (!matches.empty() && CharsetChoosesFace(logFont.CharSet) && CachedFace(matches[0].File) &&
        !QueryFaceInfo(matches[0].File).Supports(logFont.CharSet)) {
        TFontQuery byCharset = query;
        byCharset.Family.clear();
        byCharset.CharSet = logFont.CharSet;
        std::vector<TFontMatch> covering = MatchFonts(byCharset, MatchScope::Best);
        if (!covering.empty() && CachedFace(covering[0].File) &&
            QueryFaceInfo(covering[0].File).Supports(logFont.CharSet))
            matches = std::move(covering);
    }

    for (const TFontMatch& match : matches) {
        if (auto font = MakeFont(logFont, match))
            return std::make_shared<TPlatformFont>(std::move(font));
    }
    for (const TFontMatch& match : MatchFonts(query, MatchScope::AllCandidates)) {
        if (auto font = MakeFont(logFont, match))
            return std::make_shared<TPlatformFont>(std::move(font));
    }
    return nullptr;
}

uint64_t FontFileOpenCount()
{
    return g_fileOpens;
}

uint64_t FontCreationCount()
{
    return g_creations;
}
