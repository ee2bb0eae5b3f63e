#include "foundation/DisplayText.h"

#include "foundation/CodePages.h"

#include <gtest/gtest.h>

namespace {

// Ten pixels per character, whatever its UTF-8 length.
int32_t FixedWidth(std::string_view text)
{
    int32_t characters = 0;
    for (const char c : text)
        if ((static_cast<uint8_t>(c) & 0xC0) != 0x80)
            ++characters;
    return characters * 10;
}

TEST(DisplayText, PathsFitTheWidth)
{
    const struct
    {
        const char* Path;
        bool FullPaths;
        int32_t Width;
        const char* Shown;
    } cases[] = {
        { "/home/user/documents/report.txt", false, 200, "report.txt" },
        { "/home/user/documents/report.txt", true, 400, "/home/user/documents/report.txt" },
        { "/home/user/", false, 200, "/home/user/" }, // a folder shows whole
        // Two of four folders left out; the first folder and the last stay.
        { "/alpha/beta/gamma/delta/name.txt", true, 260, "/alpha/.../delta/name.txt" },
        // Down to the file name, with "..." in front of it.
        { "/alpha/beta/gamma/delta/name.txt", true, 130, "/.../name.txt" },
        // Ten characters are never cut; thirty are, in the middle.
        { "/x/abcdefghij", false, 50, "abcdefghij" },
        { "/x/abcdefghijklmnopqrstuvwxyz1234", false, 200, "abcdefgh...vwxyz1234" },
        // Characters, not bytes, are removed; ten are always left.
        { "/x/Übersicht-für-März-2026-Größen.txt", false, 150, "Übers...ßen.txt" },
        { "/x/\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605\U0001F606\U0001F607"
          "\U0001F608\U0001F609\U0001F60A\U0001F60B",
          false, 100,
          "\U0001F600\U0001F601\U0001F602\U0001F603...\U0001F606\U0001F607\U0001F608\U0001F609"
          "\U0001F60A\U0001F60B" },
    };
    for (const auto& c : cases) {
        const std::string shown = FitPathToWidth(c.Path, FixedWidth, c.Width, c.FullPaths);
        EXPECT_EQ(shown, c.Shown) << c.Path << " in " << c.Width;
        EXPECT_EQ(WideToUtf8(Utf8ToWide(shown)), shown) << "broken UTF-8 from " << c.Path;
    }
}

TEST(DisplayText, FileSizes)
{
    const struct
    {
        int64_t Bytes;
        const char* Text;
    } cases[] = {
        { -1, "-1 bytes" },
        { 65'534, "65 534 bytes" },
        { 65'535, "64 KB" },
        { 1'048'576, "1 MB" },
        { 1'048'577, "1 024 KB" },
        { 16'777'214, "16 384 KB" },
        { 16'777'215, "16,00 MB" },
        { 16'777'216, "16,00 MB" },
        { 1'073'741'824'000, "1 024 000,00 MB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFileSize(c.Bytes, u','), c.Text) << c.Bytes;
    EXPECT_EQ(FormatFileSize(16'777'216, u'.'), "16.00 MB");
}

TEST(DisplayText, DecimalSeparatorsLocalized)
{
    EXPECT_EQ(LocalizeDecimalSeparator("1.5, 2,5 and 3", u','), "1,5, 2,5 and 3");
    EXPECT_EQ(LocalizeDecimalSeparator("1.5,2", u'\u066B'), "1\u066B"
                                                            "5\u066B"
                                                            "2");
}

} // namespace
