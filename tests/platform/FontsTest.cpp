#include "platform/Fonts.h"

#include "platform/DeviceContext.h"

#include <algorithm>
#include <array>
#include <climits>

#include <gtest/gtest.h>

// Measured with the fonts the test setup installs (Liberation, DejaVu).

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
