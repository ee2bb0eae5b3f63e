#include "platform/SymbolFontChars.h"

#include "platform/Fonts.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

// The bullets of the List Gallery in the symbol families this system lacks: each code,
// kept as a byte or as U+F000 + code, is drawn as the glyph of its shape's character.

namespace {

struct TBullet
{
    const char* Family;
    uint8_t Code;
    char32_t Shape;
};

constexpr TBullet GalleryBullets[] = {
    { "Symbol", 0xB7, 0x2022 },    { "Symbol", 0xB0, 0x00B0 },    { "Symbol", 0x2D, 0x2212 },
    { "Symbol", 0xA8, 0x2666 },    { "Wingdings", 0xA7, 0x25AA }, { "Wingdings", 0x71, 0x2751 },
    { "Wingdings", 0x76, 0x2756 }, { "Wingdings", 0xD8, 0x27A2 }, { "Wingdings", 0xFC, 0x2714 },
};

std::shared_ptr<TPlatformFont> SymbolFamilyFont(const std::string& family)
{
    TLogFont request;
    request.FaceName = family;
    request.Height = -16;
    request.CharSet = csSymbol;
    return CreateFontIndirect(request);
}

} // namespace

TEST(SymbolFontChars, TablesGiveTheShapesCharacter)
{
    for (const TBullet& bullet : GalleryBullets) {
        EXPECT_EQ(SymbolFamilyChar(bullet.Family, bullet.Code), bullet.Shape) << bullet.Family;
        EXPECT_EQ(SymbolFamilyChar(bullet.Family, SymbolPrivateBase + bullet.Code), bullet.Shape);
    }
    EXPECT_EQ(SymbolFamilyChar("WINGDINGS", 0xA7), 0x25AAu);
    // Codes without a shape here, other families and characters beyond the range: none.
    EXPECT_EQ(SymbolFamilyChar("Wingdings", 0x41), 0u);
    EXPECT_EQ(SymbolFamilyChar("Arial", 0xB7), 0u);
    EXPECT_EQ(SymbolFamilyChar("Symbol", 0x2022), 0u);
    EXPECT_FALSE(HasSymbolFamilyChars("Wingdings 2"));
}

TEST(SymbolFontChars, MissingFamilyDrawsTheShapesGlyph)
{
    for (const TBullet& bullet : GalleryBullets) {
        const std::shared_ptr<TPlatformFont> font = SymbolFamilyFont(bullet.Family);
        ASSERT_NE(font, nullptr);
        // A face of the family itself shows its codes as they are.
        if (font->Metrics().CharSet == csSymbol)
            continue;
        const TCharGlyph shape = font->GlyphOfChar(bullet.Shape);
        SCOPED_TRACE(std::string(bullet.Family) + " " + std::to_string(bullet.Code));
        ASSERT_NE(shape.Font, nullptr);
        EXPECT_NE(shape.Glyph, 0u);
        EXPECT_EQ(font->GlyphOfCode(bullet.Code), shape);
        EXPECT_EQ(font->GlyphOfChar(SymbolPrivateBase + bullet.Code), shape);
        EXPECT_EQ(font->GetCharWidthW(SymbolPrivateBase + bullet.Code),
                  TPlatformFont::GlyphWidth(shape));
    }
    // Another family's private characters stay as they are.
    TLogFont arial;
    arial.FaceName = "Arial";
    arial.Height = -16;
    const std::shared_ptr<TPlatformFont> plain = CreateFontIndirect(arial);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->GlyphOfChar(SymbolPrivateBase + 0xB7), plain->GlyphOfChar(0x2022));
}
