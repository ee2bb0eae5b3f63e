#include "platform/Fonts.h"

#include "platform/CodePageConverter.h"
#include "platform/FontMatching.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ft2build.h>
#include <map>
#include <unordered_map>
#include <utility>
#include FT_FREETYPE_H
#include FT_SIZES_H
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

FT_Face OpenFaceFile(const TFontFileRef& file)
{
    if (!Library())
        return nullptr;
    ++g_fileOpens;
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), file.Path.c_str(), file.FaceIndex, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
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

FT_CharMap FindCharMap(FT_Face face, FT_Encoding encoding)
{
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == encoding)
            return face->charmaps[i];
    }
    return nullptr;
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

TFaceInfo ReadFaceInfo(FT_Face face)
{
    TFaceInfo info;
    info.Usable = true;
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
    mutable std::unordered_map<FT_UInt, int32_t> Advances;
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
    const char byte = static_cast<char>(code);
    const std::u16string text = MultiByteToWide(CodePage, std::string_view(&byte, 1));
    if (text.size() != 1 || text[0] == u'\xFFFD')
        return 0;
    return GlyphOfChar(text[0]);
}

int32_t TPlatformFont::TImpl::Advance(FT_UInt glyph) const
{
    const auto known = Advances.find(glyph);
    if (known != Advances.end())
        return known->second;
    int32_t advance = 0;
    if (FT_Activate_Size(Size) == 0 && FT_Load_Glyph(Face, glyph, FT_LOAD_DEFAULT) == 0) {
        advance = Round(Face->glyph->advance.x / 64.0);
        // Emboldening thickens every stroke by about a pixel, as the system's does.
        if (SyntheticBold)
            ++advance;
    }
    Advances.emplace(glyph, advance);
    return advance;
}

namespace {

struct TFaceBox
{
    int32_t Ascent { 0 };
    int32_t Descent { 0 };
    int32_t AverageWidth { 0 };
};

// The face's ascent and descent as the system measures lines (the OS/2 "win" values,
// else the horizontal header's) and its average width, all in font units and never
// such that a division by them fails.
TFaceBox FaceBox(FT_Face face, const TT_OS2* os2, const TT_HoriHeader* hhea)
{
    TFaceBox box;
    const int32_t unitsPerEm = face->units_per_EM;
    if (os2) {
        box.Ascent = os2->usWinAscent;
        box.Descent = os2->usWinDescent;
        box.AverageWidth = os2->xAvgCharWidth;
    }
    if (box.Ascent + box.Descent <= 0) {
        box.Ascent = std::max<int32_t>(0, hhea ? hhea->Ascender : face->ascender);
        box.Descent = std::max<int32_t>(0, hhea ? -hhea->Descender : -face->descender);
    }
    if (box.Ascent + box.Descent <= 0) {
        box.Ascent = unitsPerEm * 4 / 5;
        box.Descent = unitsPerEm - box.Ascent;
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
    const int32_t boxHeight = box.Ascent + box.Descent;
    const int32_t lineHeight = hhea ? hhea->Ascender - hhea->Descender : boxHeight;
    const int32_t lineGap = hhea ? hhea->Line_Gap : 0;
    m.ExternalLeading = std::max(0, Round((lineGap - (boxHeight - lineHeight)) * scaleY));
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

std::unique_ptr<TPlatformFont::TImpl> MakeFont(const TLogFont& logFont, const TFontMatch& match)
{
    FT_Face face = CachedFace(match.File);
    if (!face)
        return nullptr;
    const TFaceInfo& info = QueryFaceInfo(match.File);
    if (!info.Usable)
        return nullptr;

    auto font = std::make_unique<TPlatformFont::TImpl>();
    font->Face = face;
    if (FT_New_Size(face, &font->Size) != 0) {
        font->Size = nullptr;
        return nullptr;
    }
    const TT_OS2* os2 = Os2Table(face);
    const TFaceBox box = FaceBox(face, os2, HheaTable(face));
    const int64_t unitsPerEm = face->units_per_EM;

    int64_t height = logFont.Height == 0 ? -DefaultPixelHeight : logFont.Height;
    height = std::clamp<int64_t>(height, -MaxPixelSize, MaxPixelSize);
    font->PixelHeight = ClampPixels(
        height < 0 ? -height
                   : std::llround(double(height) * unitsPerEm / (box.Ascent + box.Descent)));
    const int64_t width = std::min<int64_t>(std::llabs(logFont.Width), MaxPixelSize);
    font->PixelWidth =
        width == 0 ? font->PixelHeight
                   : ClampPixels(std::llround(double(width) * unitsPerEm / box.AverageWidth));
    font->PixelWidth = ClampPixels(std::clamp<int64_t>(font->PixelWidth,
                                                       font->PixelHeight / MaxStretch,
                                                       font->PixelHeight * MaxStretch));
    if (FT_Activate_Size(font->Size) != 0 ||
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(font->PixelWidth),
                           static_cast<FT_UInt>(font->PixelHeight)) != 0)
        return nullptr;

    font->File = match.File;
    font->FaceName = FaceObtained(logFont.FaceName, match);
    font->SyntheticBold = match.Embolden;
    font->SyntheticItalic = match.Oblique;
    font->UnicodeMap = FindCharMap(face, FT_ENCODING_UNICODE);
    font->SymbolMap = FindCharMap(face, FT_ENCODING_MS_SYMBOL);
    const uint8_t charSet = ResolveCharset(logFont.CharSet, info);
    font->CodePage = CodePageOfFontCharset(charSet);
    ComputeMetrics(*font, box, info, charSet);
    for (int code = 0; code < 256; ++code)
        font->CodeGlyphs[static_cast<size_t>(code)] = font->GlyphOfCode(static_cast<uint8_t>(code));
    return font;
}

} // namespace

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
            m_impl->Advance(m_impl->CodeGlyphs[static_cast<size_t>(code)]);
    return true;
}

int32_t TPlatformFont::GetCharWidthW(char32_t c) const
{
    return m_impl->Advance(m_impl->GlyphOfChar(c));
}

uint32_t TPlatformFont::GlyphOfCode(uint8_t code) const
{
    return m_impl->CodeGlyphs[code];
}

uint32_t TPlatformFont::GlyphOfChar(char32_t c) const
{
    return m_impl->GlyphOfChar(c);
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
