#include "model/FontManager.h"

#include <gtest/gtest.h>

TEST(FontManager, FontIdOnlyForRegisteredIndexes)
{
    TFontManager fonts;
    fonts.RegisteredFonts.push_back({ true, 0, 7, "Arial", 0, 0 });
    EXPECT_EQ(fonts.FontIdOf(0), 7);
    EXPECT_EQ(fonts.FontIdOf(1), std::nullopt);
    EXPECT_EQ(fonts.FontIdOf(-1), std::nullopt);
    EXPECT_EQ(&GetFontManager(), &GetFontManager());
}
