#include "platform/Fonts.h"

#include "platform/DeviceContext.h"
#include "support/FallbackFonts.h"

#include <algorithm>
#include <array>
#include <climits>

#include <gtest/gtest.h>

// Measured with the fonts the test setup installs (Liberation, DejaVu, Caladea).

namespace {

std::shared_ptr<TPlatformFont> Make(const std::string& face, int32_t height, int32_t weight = 400,
                                    uint8_t italic = 0, uint8_t charSet = csAnsi)
{
    TLogFont logFont;
    logFont.FaceName = face;
    logFont.Height = height;
    logFont.Weight = weight;
    logFont.Italic = italic;
    logFont.CharSet = charSet;
    auto font = CreateFontIndirect(logFont);
    if (!font)
        throw std::runtime_error("no font for " + face);
    return font;
}

int32_t Width(const TPlatformFont& font, uint8_t code)
{
    std::array<int32_t, 1> width {};
    EXPECT_TRUE(font.GetCharWidths(code, code, width));
    return width[0];
}

int32_t TextWidth(const TPlatformFont& font, std::string_view text)
{
    std::array<int32_t, 256> widths {};
    EXPECT_TRUE(font.GetCharWidths(0, 255, widths));
    int32_t sum = 0;
    for (char c : text)
        sum += widths[static_cast<uint8_t>(c)];
    return sum;
}

const TFontFamilyEntry* FindEntry(const std::vector<TFontFamilyEntry>& entries,
                                  const std::string& face)
{
    const auto found =
        std::find_if(entries.begin(), entries.end(),
                     [&face](const TFontFamilyEntry& e) { return e.FaceName == face; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

TEST(Fonts, EnumerationListsEachFamilyPerCharacterSet)
{
    const std::vector<TFontFamilyEntry> entries = EnumFontFamilies();
    const TFontFamilyEntry* sans = FindEntry(entries, "Liberation Sans");
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(sans->CharSet, csAnsi); // a family's first entry is its Western one
    EXPECT_TRUE(sans->PitchAndFamily & tmpfVector);
    EXPECT_TRUE(sans->PitchAndFamily & tmpfFixedPitch); // set means variable pitch
    EXPECT_EQ(sans->PitchAndFamily & 0xF0, ffSwiss);
    const bool cyrillic =
        std::any_of(entries.begin(), entries.end(), [](const TFontFamilyEntry& e) {
            return e.FaceName == "Liberation Sans" && e.CharSet == csRussian;
        });
    EXPECT_TRUE(cyrillic);

    const TFontFamilyEntry* mono = FindEntry(entries, "Liberation Mono");
    ASSERT_NE(mono, nullptr);
    EXPECT_FALSE(mono->PitchAndFamily & tmpfFixedPitch);
    EXPECT_EQ(mono->PitchAndFamily & 0xF0, ffModern);
    EXPECT_EQ(FindEntry(entries, "Liberation Serif")->PitchAndFamily & 0xF0, ffRoman);
}

TEST(Fonts, WindowsNamesResolveToMetricCompatibleFaces)
{
    struct TCase
    {
        const char* Requested;
        const char* Obtained;
    };
    for (const TCase& c :
         { TCase { "Arial", "Liberation Sans" }, TCase { "Times New Roman", "Liberation Serif" },
           TCase { "Courier New", "Liberation Mono" },
           TCase { "liberation sans", "Liberation Sans" } }) {
        SCOPED_TRACE(c.Requested);
        EXPECT_EQ(Make(c.Requested, -16)->FaceName(), c.Obtained);
    }
    // An unknown face still gives a font, under the name of what was matched.
    const auto unknown = Make("No Such Face Anywhere", -16);
    EXPECT_NE(unknown->FaceName(), "No Such Face Anywhere");
    EXPECT_FALSE(unknown->FaceName().empty());
}

TEST(Fonts, SizeWeightAndSlantChangeTheFont)
{
    const auto small = Make("Liberation Sans", -16);
    const auto large = Make("Liberation Sans", -32);
    const auto bold = Make("Liberation Sans", -32, 700);
    const auto italic = Make("Liberation Sans", -32, 400, 1);

    EXPECT_GT(large->Metrics().Height, small->Metrics().Height);
    EXPECT_GT(TextWidth(*large, "Wide text"), TextWidth(*small, "Wide text"));
    EXPECT_GT(TextWidth(*bold, "Wide text"), TextWidth(*large, "Wide text"));
    EXPECT_EQ(bold->Metrics().Weight, 700);
    EXPECT_EQ(italic->Metrics().Italic, 1);
    // Bold and italic come from their own files, which the painter must draw with.
    EXPECT_NE(bold->File(), large->File());
    EXPECT_NE(italic->File(), large->File());
    EXPECT_FALSE(bold->SyntheticBold());

    for (const auto& font : { small, large, bold, italic }) {
        const TTextMetric& m = font->Metrics();
        EXPECT_EQ(m.Height, m.Ascent + m.Descent);
        EXPECT_EQ(m.InternalLeading, m.Height - font->PixelSize());
        EXPECT_GT(m.AveCharWidth, 0);
        EXPECT_GE(m.MaxCharWidth, m.AveCharWidth);
    }
    // A positive height is the cell height.
    EXPECT_NEAR(Make("Liberation Sans", 40)->Metrics().Height, 40, 1);
    EXPECT_EQ(Make("Liberation Sans", -40)->PixelSize(), 40);
}

// At 1,000 pixels an em, metrics read the font units. Liberation Serif spaces lines by its
// "win" box (1,825 + 443 of 2,048) with the header's line gap (87) as external leading;
// Caladea asks for its typographic values (900 + 250, no gap): its "win" box (1,050 + 250)
// would space lines 13 % wider than those of the face it stands in for.
TEST(Fonts, LinesAreSpacedByTheMetricsTheFaceAsksFor)
{
    struct Case
    {
        const char* Face;
        int32_t Ascent, Descent, ExternalLeading;
    };
    for (const Case& c :
         { Case { "Liberation Serif", 891, 216, 42 }, Case { "Caladea", 900, 250, 0 } }) {
        SCOPED_TRACE(c.Face);
        const TTextMetric m = Make(c.Face, -1000)->Metrics();
        EXPECT_EQ(m.Ascent, c.Ascent);
        EXPECT_EQ(m.Descent, c.Descent);
        EXPECT_EQ(m.ExternalLeading, c.ExternalLeading);
    }
}

TEST(Fonts, WidthScalesTheFontHorizontally)
{
    const auto natural = Make("Liberation Serif", -40);
    TLogFont wide;
    wide.FaceName = "Liberation Serif";
    wide.Height = -40;
    wide.Width = natural->Metrics().AveCharWidth * 2;
    const auto scaled = CreateFontIndirect(wide);
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(scaled->Metrics().AveCharWidth, wide.Width, 1);
    EXPECT_NEAR(scaled->HorizontalScale(), 2.0, 0.05);
    EXPECT_EQ(scaled->Metrics().Height, natural->Metrics().Height);
    const double ratio =
        double(TextWidth(*scaled, "Scaled text")) / TextWidth(*natural, "Scaled text");
    EXPECT_NEAR(ratio, 2.0, 0.15);
}

// A damaged picture may ask for a tiny font a thousand times as wide as high: the face is
// stretched no further than any document needs, and its text still draws.
TEST(Fonts, ExtremeWidthsAreBoundedToAFiniteStretch)
{
    for (const int32_t width : { 29696, 1 }) {
        SCOPED_TRACE(width);
        TLogFont extreme;
        extreme.FaceName = "Liberation Sans";
        extreme.Height = width == 1 ? -2000 : -1;
        extreme.Width = width;
        const auto font = CreateFontIndirect(extreme);
        ASSERT_TRUE(font);
        EXPECT_LE(font->HorizontalScale(), 64.0);
        EXPECT_GT(font->HorizontalScale(), 1.0 / 65); // whole pixels round the bound down
        EXPECT_GT(TextWidth(*font, "Wide"), 0);
    }
}

TEST(Fonts, EightBitCodesFollowTheCharacterSet)
{
    const auto western = Make("Liberation Sans", -30, 400, 0, csAnsi);
    const auto cyrillic = Make("Liberation Sans", -30, 400, 0, csRussian);
    EXPECT_EQ(cyrillic->Metrics().CharSet, csRussian);
    EXPECT_EQ(western->Metrics().CharSet, csAnsi);
    EXPECT_EQ(Width(*western, 0xC0), western->GetCharWidthW(U'\u00C0'));   // À in 1252
    EXPECT_EQ(Width(*western, 0x80), western->GetCharWidthW(U'\u20AC'));   // € in 1252
    EXPECT_EQ(Width(*cyrillic, 0xC6), cyrillic->GetCharWidthW(U'\u0416')); // Ж in 1251
    EXPECT_NE(Width(*cyrillic, 0xC6), Width(*western, 0xC6));
    // "Any" character set takes the system's when the face has it.
    EXPECT_EQ(Make("Liberation Sans", -30, 400, 0, csDefault)->Metrics().CharSet, csAnsi);

    std::array<int32_t, 4> few {};
    EXPECT_FALSE(western->GetCharWidths(10, 20, few));
    EXPECT_FALSE(western->GetCharWidths(20, 10, few));
}

// Measured with the faces the setup installs for other scripts: Noto CJK, Noto Color
// Emoji, DejaVu for symbols. Nothing installed has U+E000 or U+10FFFD.
TEST(Fonts, CharactersTheFaceLacksComeFromAFaceThatHasThem)
{
    if (const std::string missing = MissingFallbackFonts(); !missing.empty())
        GTEST_SKIP() << missing;
    const auto serif = Make("Liberation Serif", -20);
    const int32_t missingWidth = serif->GetCharWidthW(U'\U0010FFFD');
    EXPECT_GT(missingWidth, 0);
    enum class TFrom
    {
        Itself,
        OtherFace,
        ColorFace,
        Nowhere, // the font's missing glyph
        Invisible,
    };
    const struct
    {
        char32_t Char;
        TFrom From;
        int32_t Width; // 0: not fixed
    } cases[] = {
        { U'A', TFrom::Itself, 0 },
        { U'\u00E9', TFrom::Itself, 0 },
        { U'\u4E2D', TFrom::OtherFace, 20 }, // an ideograph is an em wide
        { U'\u3042', TFrom::OtherFace, 20 },
        { U'\uAC00', TFrom::OtherFace, 0 },
        { U'\u2605', TFrom::OtherFace, 0 },
        { U'\U0001F600', TFrom::ColorFace, 0 },
        { U'\uE000', TFrom::Nowhere, 0 },
        { U'\U0010FFFD', TFrom::Nowhere, 0 },
        { char32_t { 0xDE00 }, TFrom::Nowhere, 0 }, // half a surrogate pair
        { U'\uFE0F', TFrom::Invisible, 0 },         // a variation selector that DejaVu has
        { U'\u0007', TFrom::Invisible, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<uint32_t>(c.Char));
        const TCharGlyph glyph = serif->GlyphOfChar(c.Char);
        const int32_t width = serif->GetCharWidthW(c.Char);
        EXPECT_EQ(width, TPlatformFont::GlyphWidth(glyph));
        switch (c.From) {
        case TFrom::Itself:
            EXPECT_EQ(glyph.Font, serif.get());
            EXPECT_NE(glyph.Glyph, 0u);
            break;
        case TFrom::OtherFace:
        case TFrom::ColorFace:
            ASSERT_NE(glyph.Font, nullptr);
            EXPECT_NE(glyph.Font, serif.get());
            EXPECT_NE(glyph.Font->File(), serif->File());
            EXPECT_NE(glyph.Glyph, 0u);
            EXPECT_EQ(glyph.Font->PixelSize(), serif->PixelSize());
            EXPECT_EQ(glyph.Font->HasColorGlyphs(), c.From == TFrom::ColorFace);
            EXPECT_GT(width, 0);
            EXPECT_NE(width, missingWidth);
            break;
        case TFrom::Nowhere:
            EXPECT_EQ(glyph, (TCharGlyph { serif.get(), 0 }));
            EXPECT_EQ(width, missingWidth);
            break;
        case TFrom::Invisible:
            EXPECT_EQ(glyph.Font, nullptr);
            EXPECT_EQ(width, 0);
            break;
        }
        if (c.Width != 0) {
            EXPECT_EQ(width, c.Width);
        }
    }
    // The serif's own missing glyph is empty: painting draws a box for it.
    EXPECT_TRUE(serif->BlankMissingGlyph());
    EXPECT_FALSE(Make("DejaVu Sans", -20)->BlankMissingGlyph());
}

TEST(Fonts, AFallbackFaceIsTheSameAtEverySizeAndFollowsTheStyle)
{
    if (const std::string missing = MissingFallbackFonts(); !missing.empty())
        GTEST_SKIP() << missing;
    const auto small = Make("Liberation Serif", -13);
    const auto large = Make("Liberation Serif", -40);
    const TCharGlyph fromSmall = small->GlyphOfChar(U'\u4E2D');
    const TCharGlyph fromLarge = large->GlyphOfChar(U'\u4E2D');
    ASSERT_NE(fromSmall.Font, nullptr);
    ASSERT_NE(fromLarge.Font, nullptr);
    EXPECT_EQ(fromSmall.Font->File(), fromLarge.Font->File());
    EXPECT_EQ(fromSmall.Glyph, fromLarge.Glyph);
    EXPECT_EQ(large->GetCharWidthW(U'\u4E2D'), 40);
    // The same font asked again reuses what it found.
    EXPECT_EQ(small->GlyphOfChar(U'\u4E2D'), fromSmall);

    // Bold text takes a bold face, or one made bold.
    const auto boldFont = Make("Liberation Serif", -40, 700);
    const TCharGlyph bold = boldFont->GlyphOfChar(U'\u4E2D');
    ASSERT_NE(bold.Font, nullptr);
    EXPECT_TRUE(bold.Font->Metrics().Weight >= 600 || bold.Font->SyntheticBold());

    // Codes of the font's character set fall back as their characters do.
    EXPECT_EQ(small->GlyphOfCode('A'), small->GlyphOfChar(U'A'));
    EXPECT_EQ(Width(*small, 0x80), small->GetCharWidthW(U'\u20AC'));
}

// Whatever a file holds: unassigned characters, private ones, halves of surrogate pairs,
// non-characters, numbers beyond Unicode. None is shown by any installed face: each is
// measured and drawn as the font's missing glyph, never as nothing.
TEST(Fonts, CharactersNoFaceHasAreTheMissingGlyph)
{
    const auto serif = Make("Liberation Serif", -20);
    const TCharGlyph missing { serif.get(), 0 };
    const int32_t missingWidth = TPlatformFont::GlyphWidth(missing);
    ASSERT_GT(missingWidth, 0);
    for (const char32_t c :
         { 0x0378u, 0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu, 0xE000u, 0xFDD0u, 0xFFFEu, 0xFFFFu,
           0x2FFFDu, 0xF0000u, 0x10FFFFu, 0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu }) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<uint32_t>(c));
        EXPECT_EQ(serif->GlyphOfChar(c), missing);
        EXPECT_EQ(serif->GetCharWidthW(c), missingWidth);
    }
}

// A font remembers a bounded number of blocks of characters and then starts afresh: what
// it answers is the same before and after, for its own characters beyond Latin-1 (here
// Cyrillic, also reached as codes of its Cyrillic character set) and for borrowed ones.
TEST(Fonts, RememberedCharactersSurviveATextOfManyBlocks)
{
    if (const std::string missing = MissingFallbackFonts(); !missing.empty())
        GTEST_SKIP() << missing;
    const auto cyrillic = Make("Liberation Serif", -20, 400, 0, csRussian);
    const char32_t ownChar = U'\u0416';
    const uint8_t ownCode = 0xC6; // the same letter in code page 1251
    const TCharGlyph own = cyrillic->GlyphOfChar(ownChar);
    EXPECT_EQ(own.Font, cyrillic.get());
    EXPECT_NE(own.Glyph, 0u);
    EXPECT_EQ(cyrillic->GlyphOfCode(ownCode), own);
    const int32_t ownWidth = cyrillic->GetCharWidthW(ownChar);
    EXPECT_EQ(Width(*cyrillic, ownCode), ownWidth);
    const TCharGlyph ideograph = cyrillic->GlyphOfChar(U'\u4E2D');
    ASSERT_NE(ideograph.Font, nullptr);
    EXPECT_NE(ideograph.Font, cyrillic.get());

    // One character of each of more blocks than a font keeps, all of the planes' blocks.
    for (char32_t c = 0x100; c < 0x110000; c += 0x100 + 0x11)
        EXPECT_EQ(cyrillic->GetCharWidthW(c), TPlatformFont::GlyphWidth(cyrillic->GlyphOfChar(c)))
            << std::hex << static_cast<uint32_t>(c);
    EXPECT_EQ(cyrillic->GlyphOfChar(ownChar), own);
    EXPECT_EQ(cyrillic->GetCharWidthW(ownChar), ownWidth);
    EXPECT_EQ(Width(*cyrillic, ownCode), ownWidth);
    EXPECT_EQ(cyrillic->GlyphOfChar(U'\u4E2D'), ideograph);
}

TEST(Fonts, KerningPairsComeFromTheKernTable)
{
    const auto sans = Make("Liberation Sans", -100);
    const std::vector<TKerningPair> pairs = sans->GetKerningPairs();
    ASSERT_FALSE(pairs.empty());
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return a.First != b.First ? a.First < b.First : a.Second < b.Second;
    }));
    const auto av = std::find_if(pairs.begin(), pairs.end(), [](const TKerningPair& p) {
        return p.First == 'A' && p.Second == 'V';
    });
    ASSERT_NE(av, pairs.end());
    EXPECT_LT(av->Amount, 0);
    EXPECT_TRUE(
        std::none_of(pairs.begin(), pairs.end(), [](const auto& p) { return p.Amount == 0; }));
    // The monospaced face has no kerning table.
    EXPECT_TRUE(Make("Liberation Mono", -100)->GetKerningPairs().empty());
}

TEST(Fonts, FontFilesAreOpenedOnceAndTablesRead)
{
    Make("DejaVu Serif", -12);
    const uint64_t opened = FontFileOpenCount();
    const uint64_t created = FontCreationCount();
    for (int32_t height : { -13, -14, 30, -90 })
        Make("DejaVu Serif", height);
    EXPECT_EQ(FontFileOpenCount(), opened);
    EXPECT_EQ(FontCreationCount(), created + 4);

    const auto font = Make("DejaVu Serif", -12);
    const std::vector<uint8_t> cmap = font->GetFontData(FontTableTag('c', 'm', 'a', 'p'));
    ASSERT_GE(cmap.size(), 4u);
    EXPECT_EQ(cmap[0] << 8 | cmap[1], 0); // version
    EXPECT_TRUE(font->GetFontData(FontTableTag('z', 'z', 'z', 'z')).empty());
}

TEST(Fonts, OutOfRangeRequestsStillMakeAFont)
{
    struct TCase
    {
        int32_t Height;
        int32_t Width;
        int32_t Weight;
    };
    for (const TCase& c :
         { TCase { 0, 0, 400 }, TCase { INT32_MIN, 0, 400 }, TCase { INT32_MAX, INT32_MIN, 0 },
           TCase { -16, INT32_MAX, -5 }, TCase { 1, 1, 5000 } }) {
        SCOPED_TRACE(testing::Message() << c.Height << " " << c.Width << " " << c.Weight);
        TLogFont logFont;
        logFont.FaceName = "Liberation Sans";
        logFont.Height = c.Height;
        logFont.Width = c.Width;
        logFont.Weight = c.Weight;
        const auto font = CreateFontIndirect(logFont);
        ASSERT_TRUE(font);
        EXPECT_GT(font->PixelSize(), 0);
        EXPECT_GE(font->Metrics().Height, 0);
    }
}

TEST(Fonts, SymbolFontsTakeTheSymbolCharacterSet)
{
    const std::vector<TFontFamilyEntry> entries = EnumFontFamilies();
    const auto symbol = std::find_if(entries.begin(), entries.end(), [](const TFontFamilyEntry& e) {
        return e.CharSet == csSymbol;
    });
    if (symbol == entries.end())
        GTEST_SKIP() << "no symbol font installed";
    const auto font = Make(symbol->FaceName, -20, 400, 0, csSymbol);
    EXPECT_EQ(font->Metrics().CharSet, csSymbol);
    EXPECT_GT(Width(*font, 'a'), 0);
}

TEST(DeviceContext, KeepsTheSelectedFont)
{
    TDeviceContext dc;
    EXPECT_EQ(dc.XResolution(), 96);
    EXPECT_EQ(dc.YResolution(), 96);
    EXPECT_EQ(dc.Font(), nullptr);
    auto first = Make("Liberation Sans", -10);
    auto second = Make("Liberation Serif", -10);
    EXPECT_EQ(dc.SelectFont(first), nullptr);
    EXPECT_EQ(dc.SelectFont(second), first);
    EXPECT_EQ(dc.Font(), second.get());
    // The context keeps the font alive while it is selected.
    const TPlatformFont* held = second.get();
    second.reset();
    EXPECT_EQ(dc.Font(), held);
    EXPECT_EQ(dc.Font()->FaceName(), "Liberation Serif");
    EXPECT_EQ(TDeviceContext(300, 0).YResolution(), 96);
}
