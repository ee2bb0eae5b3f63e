/*
 * Tests the free functions behind the insert-symbol dialog. They cover the code box text in
 * decimal or hex, the favourites setting held as "font<tab>code" lines, and the select-after-add
 * and select-after-delete rules. They also cover clip file names and paths kept inside the Symbols
 * folder, the special-characters table, the span of a Unicode subset in a character list, and the
 * hot-key setting lines.
 */
#include "dialogs/InsertSymbolCore.h"

#include "dialogs/CharMapCore.h"
#include "model/FontDescriptions.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(InsertSymbolCore, CodeBoxTextsInEitherBase)
{
    struct TCase
    {
        const char* Text;
        bool Hex;
        std::optional<int32_t> Code;
    };
    for (const TCase& c : {
             // Valid codes run from 32 to 65535. Hex accepts any letter case, but no prefix, sign
             // or leading space is allowed, while leading zeros are. Hex "10000" is 65536, one
             // past the range.
             TCase { "171", false, 171 }, TCase { "AB", true, 171 }, TCase { "ab", true, 171 },
             TCase { "aB", true, 171 }, TCase { "ab", false, std::nullopt },
             TCase { "32", false, 32 }, TCase { "31", false, std::nullopt }, // below the range
             TCase { "0", false, std::nullopt }, TCase { "65535", false, 65535 },
             TCase { "ffff", true, 65535 }, TCase { "65536", false, std::nullopt },
             TCase { "70000", false, std::nullopt }, TCase { "10000", true, std::nullopt },
             // digits far past 32 bits: refused, not wrapped round to a small code
             TCase { "4294967328", false, std::nullopt },
             TCase { "100000000000000000041", false, std::nullopt },
             TCase { "", false, std::nullopt }, TCase { " 65", false, std::nullopt },
             TCase { "-65", false, std::nullopt }, TCase { "0x41", true, std::nullopt },
             TCase { "0041", false, 41 } }) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseSymbolCode(c.Text, c.Hex), c.Code);
    }
    EXPECT_EQ(FormatSymbolCode(171, false), "171");
    // Hex output is lowercase.
    EXPECT_EQ(FormatSymbolCode(171, true), "ab");
    EXPECT_EQ(FormatSymbolCode(65535, true), "ffff");
}

TEST(InsertSymbolCore, SwitchingTheBaseRewritesOnlyValidCodes)
{
    // Text is rewritten only if it parses in the old base. Decimal 20 is below 32, so it stays as
    // typed.
    EXPECT_EQ(RebaseSymbolCodeText("AB", true, false), "171");
    EXPECT_EQ(RebaseSymbolCodeText("171", false, true), "ab");
    EXPECT_EQ(RebaseSymbolCodeText("20", false, true), "20"); // below 32: kept
    EXPECT_EQ(RebaseSymbolCodeText("xyz", false, true), "xyz");
    EXPECT_EQ(RebaseSymbolCodeText("70000", false, true), "70000");
    EXPECT_EQ(RebaseSymbolCodeText("", true, false), "");
}

TEST(InsertSymbolCore, FavouritesSetting)
{
    // Lines are dropped for an empty font, codes 20 or 70000 out of range, a missing tab or a
    // non-numeric code. CRLF endings are accepted.
    const std::vector<TFavSymbol> favourites =
        ParseFavSymbols("Symbol\t97\n\t65\nDejaVu Sans\t20\nDejaVu Sans\t70000\nno tab\n"
                        "DejaVu Sans\tx\r\nDejaVu Serif\t169\r\n");
    EXPECT_EQ(favourites,
              (std::vector<TFavSymbol> { { "Symbol", 97 }, { "DejaVu Serif", 169 } }));
    // Formatting joins entries with \n and adds no trailing newline, and the result parses back to
    // the same list.
    EXPECT_EQ(FormatFavSymbols(favourites), "Symbol\t97\nDejaVu Serif\t169");
    EXPECT_EQ(ParseFavSymbols(FormatFavSymbols(favourites)), favourites);
    EXPECT_TRUE(ParseFavSymbols("").empty());
}

TEST(InsertSymbolCore, AddingAndDeletingFavourites)
{
    std::vector<TFavSymbol> favourites { { "Symbol", 97 }, { "Sans", 169 } };
    // Present in the same font: only selected.
    EXPECT_EQ(AddFavSymbol(favourites, { "Sans", 169 }), 1);
    EXPECT_EQ(favourites.size(), 2u);
    // The same code in another font is a new favourite.
    EXPECT_EQ(AddFavSymbol(favourites, { "Symbol", 169 }), 2);
    EXPECT_EQ(favourites.size(), 3u);

    // Deleting selects the same position, or the new last cell.
    EXPECT_EQ(DeleteFavSymbol(favourites, 1), 1);
    EXPECT_EQ(favourites[1], (TFavSymbol { "Symbol", 169 }));
    EXPECT_EQ(DeleteFavSymbol(favourites, 1), 0);
    // An index past the end deletes nothing and returns -1; the size check below shows it.
    EXPECT_EQ(DeleteFavSymbol(favourites, 5), -1);
    EXPECT_EQ(favourites.size(), 1u);
    EXPECT_EQ(DeleteFavSymbol(favourites, 0), -1);
    EXPECT_TRUE(favourites.empty());
}

TEST(InsertSymbolCore, ClipFileNamesStayInTheSymbolsFolder)
{
    // The code is zero-padded to five digits.
    EXPECT_EQ(SymbolClipFileName("DejaVu Sans", 169), "DejaVu Sans (#00169).rtf");
    EXPECT_EQ(SymbolClipFileName("Symbol", 65535), "Symbol (#65535).rtf");
    // Characters a file name cannot hold are cleaned away; no separator survives.
    for (const char* font : { "../../etc/x", "A/B", "Bad:Name*?", "..", "/", "a\\b" }) {
        SCOPED_TRACE(font);
        const std::string name = SymbolClipFileName(font, 97);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find('\\'), std::string::npos);
        const std::string path = SymbolClipPath("/clips", name);
        const std::filesystem::path file(path);
        // Whatever the font name holds, the file's parent is the base folder's Symbols subfolder.
        EXPECT_EQ(file.parent_path(), "/clips/Symbols") << path;
        EXPECT_NE(file.filename(), "..");
    }
    // A slash in a symbol name becomes a space. In a special character's name it becomes an
    // underscore.
    EXPECT_EQ(SymbolClipFileName("A/B", 97), "A B (#00097).rtf");
    EXPECT_EQ(SpecialSymbolClipFileName("1/4 Em Space"), "1_4 Em Space.rtf");
    // Whatever the name holds, the path keeps to the folder.
    EXPECT_EQ(SymbolClipPath("/clips", "../x.rtf"), "/clips/Symbols/x.rtf");
    // Directory parts of the name are stripped. A name that is only ".." falls back to
    // "Symbol.rtf".
    EXPECT_EQ(SymbolClipPath("/clips", ".."), "/clips/Symbols/Symbol.rtf");
}

TEST(InsertSymbolCore, SpecialCharactersTable)
{
    EXPECT_EQ(SpecSymbols.front().Name, "Long Dash");
    EXPECT_EQ(SpecSymbols[7].Name, "1/4 Em Space");
    EXPECT_EQ(SpecSymbols.back().Command, 3021);
    // Every command in the table lies between 3001 and 3029.
    for (const TSpecSymbol& symbol : SpecSymbols)
        EXPECT_TRUE(symbol.Command > 3000 && symbol.Command < 3030) << symbol.Name;
}

TEST(InsertSymbolCore, SubsetSpans)
{
    const std::vector<char16_t> codes { 0x41, 0x42, 0x3B1, 0xFFF0, 0x3B2, 0x43 };
    // The span runs from the first to the last index whose code is in the range, so the codes
    // between need not belong to it. No match gives (-1, -1).
    EXPECT_EQ(SubsetSpan(codes, FindUnicodeRange(0x41)), std::make_pair(0, 5));
    EXPECT_EQ(SubsetSpan(codes, FindUnicodeRange(0x3B1)), std::make_pair(2, 4));
    EXPECT_EQ(SubsetSpan(codes, CharMapSpecials), std::make_pair(3, 3));
    EXPECT_EQ(SubsetSpan(codes, FindUnicodeRange(0x4E00)), std::make_pair(-1, -1));
}

TEST(InsertSymbolCore, SymbolHotKeyLines)
{
    std::vector<std::string> lines { "Symbol\t97\t100", "Sans\t169\t200" };
    // The index selects the line to replace, and -1 appends a new "font<tab>code<tab>key" line.
    SetSymbolHotKeyLine(lines, 1, "Sans", 169, 300); // a new key replaces the line
    SetSymbolHotKeyLine(lines, -1, "Serif", 174, 400); // a symbol without one gets a line
    EXPECT_EQ(lines, (std::vector<std::string> { "Symbol\t97\t100", "Sans\t169\t300",
                                                 "Serif\t174\t400" }));
    // A key of 0 removes the line at the index. With -1 or an index past the end it does nothing.
    SetSymbolHotKeyLine(lines, 0, "Symbol", 97, 0); // no key: the line goes
    SetSymbolHotKeyLine(lines, -1, "Mono", 65, 0); // nothing to delete
    SetSymbolHotKeyLine(lines, 7, "Mono", 66, 0);
    EXPECT_EQ(lines, (std::vector<std::string> { "Sans\t169\t300", "Serif\t174\t400" }));
}
