/*
 * Tests the parsers and builders for field instruction texts. This covers splitting into arguments
 * and switches, and reading or writing HYPERLINK, TOC, XE, INDEX, SYMBOL, PAGEREF, NOTEREF and
 * STYLEREF instructions. It also covers the date picture and number style switches. Each builder
 * is checked by feeding its output back to the matching parser, so the two must agree on quoting
 * and escaping. Instructions are UTF-16, and the Ascii helper narrows them for comparisons and
 * failure messages.
 */
#include "model/FieldInstructions.h"

#include "model/Field.h"
#include "model/Formats.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// Any character at or above 0x80 becomes '?', so only ASCII text survives narrowing exactly.
std::string Ascii(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Narrows each token so the expected tokens can be written as plain string literals.
std::vector<std::string> AsciiTokens(std::u16string_view instruction)
{
    std::vector<std::string> tokens;
    for (const std::u16string& token : SplitFieldInstruction(instruction))
        tokens.push_back(Ascii(token));
    return tokens;
}

TEST(FieldInstructions, SplitsIntoArgumentsAndSwitches)
{
    const struct
    {
        std::u16string_view Instruction;
        std::vector<std::string> Tokens;
    } cases[] = {
        { uR"(HYPERLINK "http://a b/" \o "say \"hi\"")", { "http://a b/", "\\o", "say \"hi\"" } },
        { uR"(TOC \o "1-3"\h)", { "\\o", "1-3", "\\h" } },
        { uR"(  PAGE   \* roman )", { "\\*", "roman" } },
        { uR"(INCLUDETEXT "C:\\docs\\a.rtf")", { "C:\\docs\\a.rtf" } },
        { uR"(XE "a""b")", { "a", "b" } },
        { uR"(PAGE)", {} },
        { u"", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsciiTokens(c.Instruction), c.Tokens) << Ascii(c.Instruction);
}

TEST(FieldInstructions, EscapedArgumentsSplitBackUnchanged)
{
    // The cases cover quotes, backslashes and a trailing backslash, which unescaped would take the
    // closing quote with it. All of them must come back unchanged, so EscapeFieldArgument has to
    // escape whatever the splitter unescapes.
    for (std::u16string_view text : { u"plain", u"with \"quotes\"", uR"(C:\a\b)", uR"(end\)" }) {
        const std::u16string instruction = u"XE \"" + EscapeFieldArgument(text) + u"\"";
        const std::vector<std::u16string> tokens = SplitFieldInstruction(instruction);
        ASSERT_EQ(tokens.size(), 1u) << Ascii(instruction);
        EXPECT_EQ(tokens[0], text) << Ascii(instruction);
    }
}

TEST(FieldInstructions, Hyperlinks)
{
    const struct
    {
        std::u16string_view Instruction;
        const char* Target;
        const char* Bookmark;
        const char* Tooltip;
    } cases[] = {
        { uR"(HYPERLINK "http://x.org/" \o "Tip")", "http://x.org/", "", "Tip" },
        { uR"(HYPERLINK \l "Intro")", "", "Intro", "" },
        { uR"(HYPERLINK "a.rtf" \l "b" "later")", "a.rtf", "b", "" },
        { uR"(HYPERLINK "a.rtf" \l)", "a.rtf", "", "" },
    };
    // The first plain argument is the target, \l takes the bookmark and \o the tooltip. A \l with
    // nothing after it leaves the bookmark empty, and an extra argument after the bookmark becomes
    // neither target nor tooltip.
    for (const auto& c : cases) {
        const THyperlinkParts parts = ParseHyperlinkInstruction(c.Instruction);
        EXPECT_EQ(parts.Target, c.Target) << Ascii(c.Instruction);
        EXPECT_EQ(parts.Bookmark, c.Bookmark) << Ascii(c.Instruction);
        EXPECT_EQ(Ascii(parts.Tooltip), c.Tooltip) << Ascii(c.Instruction);
    }
}

TEST(FieldInstructions, HyperlinkBuilderRoundTrips)
{
    const struct
    {
        const char* Target;
        const char* Bookmark;
        std::u16string_view Tooltip;
        std::u16string_view Instruction;
        const char* ParsedTarget;
    } cases[] = {
        { "me@x.org", "", u"", uR"(HYPERLINK "mailto:me@x.org")", "mailto:me@x.org" },
        { "http://u@x.org/", "", u"", uR"(HYPERLINK "http://u@x.org/")", "http://u@x.org/" },
        { "mailto:me@x.org", "", u"", uR"(HYPERLINK "mailto:me@x.org")", "mailto:me@x.org" },
        { "a.rtf", "Part \"2\"", u"", uR"(HYPERLINK "a.rtf" \l "Part \"2\"")", "a.rtf" },
        { "", "Intro", u"", uR"(HYPERLINK \l "Intro")", "" },
        { "C:\\a.rtf", "", u"Say \"hi\"", uR"(HYPERLINK "C:\\a.rtf" \o "Say \"hi\"")",
          "C:\\a.rtf" },
    };
    // A bare address containing @ gains mailto:, while one that already has a scheme is kept as it
    // is. Quotes and backslashes in the target, bookmark or tooltip are escaped in the instruction
    // and come back unescaped from the parser.
    for (const auto& c : cases) {
        const std::u16string instruction =
            BuildHyperlinkInstruction(c.Target, c.Bookmark, c.Tooltip);
        EXPECT_EQ(Ascii(instruction), Ascii(c.Instruction));
        const THyperlinkParts parts = ParseHyperlinkInstruction(instruction);
        EXPECT_EQ(parts.Target, c.ParsedTarget);
        EXPECT_EQ(parts.Bookmark, c.Bookmark);
        EXPECT_EQ(parts.Tooltip, c.Tooltip);
    }
}

TEST(FieldInstructions, TableOfContents)
{
    // Fresh options build an instruction with hyperlinks, levels 1 to 3, right alignment written
    // as \r2, and a title.
    TGenerateTOC_Options defaults;
    EXPECT_EQ(Ascii(BuildTocInstruction(defaults)),
              R"(TOC \h \o "1-3" \r2 \e "Table Of Contents")");
    defaults.RightAligned = 0;
    defaults.HasTitle = 0;
    // Without right alignment the builder writes \p " " instead of \r, and without a title it
    // writes no \e.
    EXPECT_EQ(Ascii(BuildTocInstruction(defaults)), R"(TOC \h \o "1-3" \p " ")");

    const struct
    {
        std::u16string_view Instruction;
        uint8_t PageNumbers;
        uint8_t RightAligned;
        uint8_t Leader;
        int32_t Levels;
        const char* Title; // nullptr: no title
    } cases[] = {
        { uR"(TOC)", 1, 0, 0, 3, nullptr },
        { uR"(TOC \o "1-4")", 1, 0, 0, 4, nullptr },
        { uR"(TOC \o "2-4")", 1, 0, 0, 3, nullptr }, // only ranges from level 1 count
        { uR"(TOC \o "1-12")", 1, 0, 0, 2, nullptr },
        { uR"(TOC \h \o "1-3" \n)", 0, 0, 0, 3, nullptr },
        { uR"(TOC \r3 \e "Contents")", 1, 1, 2, 3, "Contents" },
        { uR"(TOC \r0)", 1, 1, 255, 3, nullptr },
        { uR"(TOC \p "-" \o "1-5")", 1, 0, 0, 5, nullptr },
        { uR"(TOC \rx \e)", 1, 0, 0, 3, nullptr },
    };
    // Parsing sets the checked fields from the text alone, so a bare TOC has no right alignment
    // and no title although fresh options have both. \n turns page numbers off. \rN turns on right
    // alignment with leader N - 1, so \r3 gives 2 and \r0 wraps to 255. A switch with a missing or
    // non-numeric value leaves the field at its parsed default.
    for (const auto& c : cases) {
        TGenerateTOC_Options options;
        ParseTocInstruction(c.Instruction, options);
        EXPECT_EQ(options.PageNumbers, c.PageNumbers) << Ascii(c.Instruction);
        EXPECT_EQ(options.RightAligned, c.RightAligned) << Ascii(c.Instruction);
        EXPECT_EQ(options.Leader, c.Leader) << Ascii(c.Instruction);
        EXPECT_EQ(options.Levels, c.Levels) << Ascii(c.Instruction);
        EXPECT_EQ(options.HasTitle, c.Title ? 1 : 0) << Ascii(c.Instruction);
        EXPECT_EQ(Ascii(options.Title), c.Title ? c.Title : "") << Ascii(c.Instruction);
    }
}

TEST(FieldInstructions, TocBuilderRoundTrips)
{
    // The quoted title and the title ending in a backslash check that the TOC builder escapes what
    // the parser unescapes.
    const TGenerateTOC_Options cases[] = {
        { 1, 1, 1, 3, 1, u"Table \"Of\" Contents", "" },
        { 1, 1, 255, 9, 0, u"", "" },
        { 1, 0, 0, 1, 0, u"", "" },
        { 0, 0, 0, 5, 1, u"C:\\", "" },
    };
    // With page numbers off, right alignment comes back as 0, and the leader is compared only when
    // right alignment survives. The title comes back only when HasTitle is set.
    for (const TGenerateTOC_Options& c : cases) {
        TGenerateTOC_Options parsed;
        ParseTocInstruction(BuildTocInstruction(c), parsed);
        SCOPED_TRACE(Ascii(BuildTocInstruction(c)));
        EXPECT_EQ(parsed.PageNumbers, c.PageNumbers);
        EXPECT_EQ(parsed.RightAligned, c.PageNumbers ? c.RightAligned : 0);
        if (parsed.RightAligned) {
            EXPECT_EQ(parsed.Leader, c.Leader);
        }
        EXPECT_EQ(parsed.Levels, c.Levels);
        EXPECT_EQ(parsed.HasTitle, c.HasTitle);
        EXPECT_EQ(parsed.Title, c.HasTitle ? c.Title : u"");
    }
}

TEST(FieldInstructions, IndexEntries)
{
    // The entry text and the \r bookmark are trimmed of surrounding spaces. \t gives the
    // cross-reference, \b and \i set bold and italic, and the unknown \y with its argument is
    // skipped.
    TXEOptions entry;
    ParseIndexEntryInstruction(uR"(XE " Apple:Red " \b \t "See Fruit" \r " bm1 " \y "x" \i)",
                               entry);
    EXPECT_EQ(Ascii(entry.EntryText), "Apple:Red");
    EXPECT_EQ(Ascii(entry.CrossReference), "See Fruit");
    EXPECT_EQ(entry.Bookmark, "bm1");
    EXPECT_EQ(entry.Bold, 1);
    EXPECT_EQ(entry.Italic, 1);

    // Parsing into the same entry again clears the earlier bold and cross-reference, and of two
    // plain arguments the later one wins.
    ParseIndexEntryInstruction(uR"(XE "first" "second")", entry);
    EXPECT_EQ(Ascii(entry.EntryText), "second");
    EXPECT_EQ(entry.Bold, 0);
    EXPECT_TRUE(entry.CrossReference.empty());
}

TEST(FieldInstructions, Indexes)
{
    const int32_t defaultLanguage = DefaultCharFormat()[TCharAttr::Language];
    const struct
    {
        std::u16string_view Instruction;
        TIndexOptions Options;
    } cases[] = {
        { u"INDEX", { 0, 0, 0, 1, defaultLanguage, 0 } },
        { u"INDEX \\c \"2\" \\e \"\t\" \\h \"A\" \\r \\z \"1031\" \\y3", { 2, 1, 1, 2, 1031, 1 } },
        { u"INDEX \\c \"9\" \\e \", \"", { 4, 0, 0, 1, defaultLanguage, 0 } },
        { u"INDEX \\c \"two\" \\z \"x\"", { 0, 0, 0, 1, defaultLanguage, 0 } },
    };
    for (const auto& c : cases) {
        TIndexOptions options;
        options.Columns = 3; // parsing starts from the defaults
        // The Columns value of 3 set above comes back as 0 for a bare INDEX. \c above 4 is capped
        // at 4, as "9" shows, and a non-numeric \c or \z gives 0 columns or the default language.
        ParseIndexInstruction(c.Instruction, options);
        SCOPED_TRACE(Ascii(c.Instruction));
        EXPECT_EQ(options.Columns, c.Options.Columns);
        EXPECT_EQ(options.RunIn, c.Options.RunIn);
        EXPECT_EQ(options.TabSeparator, c.Options.TabSeparator);
        EXPECT_EQ(options.LetterHeadingLevel, c.Options.LetterHeadingLevel);
        EXPECT_EQ(options.Language, c.Options.Language);
        EXPECT_EQ(options.Headings, c.Options.Headings);
    }
}

TEST(FieldInstructions, SymbolCodeAndFont)
{
    const struct
    {
        const char* Instruction;
        int32_t Code;
        const char* Font;
    } cases[] = {
        { "SYMBOL 183 \\f \"Symbol\" \\s 10", 183, "Symbol" },
        { "SYMBOL 61607 \\f \"Wingdings\" \\u", 61607, "Wingdings" },
        { "SYMBOL 65", 65, "" },
        { "SYMBOL", '?', "" },
        { "SYMBOL x \\f \"Arial\"", 0, "Arial" },
        { "SYMBOL 66 \\f \"Unclosed", 66, "" },
        { "SYMBOL 67 \\f ", 67, "" },
        { "SYMBOL 99999999999999999999", 0x10FFFF, "" },
        { "SYMBOL 183 \\f Symbol \\s 10", 183, "Symbol" },
        { "SYMBOL 183 \\f Wingdings", 183, "Wingdings" },
        { "SYMBOL 183 \\f Symbol\\s 10", 183, "Symbol" },
    };
    // A missing code gives '?', a non-numeric one gives 0, and an oversized one is clamped to
    // 0x10FFFF. The font after \f may be quoted or bare, and a bare name ends at a space or a
    // backslash. An unclosed quote or an empty \f gives an empty font.
    for (const auto& c : cases) {
        std::string font = "left over";
        // The font starts as "left over", so each case must overwrite it even when there is no \f.
        EXPECT_EQ(ParseSymbolInstruction(c.Instruction, font), c.Code) << c.Instruction;
        EXPECT_EQ(font, c.Font) << c.Instruction;
    }
}

TEST(FieldInstructions, SymbolBuilderRoundTrips)
{
    EXPECT_EQ(BuildSymbolInstruction(183, "Symbol"), R"(SYMBOL 183 \f "Symbol")");
    EXPECT_EQ(BuildSymbolInstruction(8364, "Arial"), R"(SYMBOL 8364 \f "Arial" \u)");
    std::string font;
    EXPECT_EQ(ParseSymbolInstruction(BuildSymbolInstruction(8364, "Times New Roman"), font), 8364);
    EXPECT_EQ(font, "Times New Roman");
}

TEST(FieldInstructions, PageAndNoteReferences)
{
    // \h marks a hyperlink and \p a relative reference.
    const TReferenceParts page = ParsePageRefInstruction(uR"(PAGEREF _Toc1 \h \p)");
    EXPECT_EQ(page.Bookmark, "_Toc1");
    EXPECT_TRUE(page.Hyperlink);
    EXPECT_TRUE(page.Relative);

    // A \* switch and its argument before the bookmark are skipped, so the bookmark is found after
    // them.
    const TReferenceParts formatted = ParsePageRefInstruction(uR"(PAGEREF \* MERGEFORMAT bm)");
    EXPECT_EQ(formatted.Bookmark, "bm");
    EXPECT_FALSE(formatted.Hyperlink);

    // \f sets NoteFormat, and without \h there is no hyperlink.
    const TReferenceParts note = ParseNoteRefInstruction(R"(NOTEREF _Ref2 \f)");
    EXPECT_EQ(note.Bookmark, "_Ref2");
    EXPECT_TRUE(note.NoteFormat);
    EXPECT_FALSE(note.Hyperlink);

    const struct
    {
        uint8_t TypeCode;
        std::u16string_view Instruction;
        bool Hyperlink;
    } fields[] = {
        { 37, u"PAGEREF bm \\h", true },
        { 37, u"PAGEREF bm", false },
        { 72, u"NOTEREF bm \\h", true },
        { 3, u"REF bm \\h", false },
    };
    // The REF field with type code 3 reports false even with \h, so the type code decides as well
    // as the text.
    for (const auto& c : fields) {
        TField field;
        field.TypeCode = c.TypeCode;
        field.Instruction = c.Instruction;
        EXPECT_EQ(FieldHasHyperlinkSwitch(field), c.Hyperlink) << Ascii(c.Instruction);
    }
}

TEST(FieldInstructions, StyleReferencesResolveInTheStyleList)
{
    TStyleList styles;
    // Quote gets a different display name, so a reference can find it through Citation.
    for (const char* name : { "Normal", "Heading 1", "Quote" }) {
        auto style = std::make_unique<TStyle>();
        style->Name = name;
        style->DisplayName = std::string(name) == "Quote" ? "Citation" : name;
        styles.Add(std::move(style));
    }
    const struct
    {
        std::u16string_view Instruction;
        int32_t Index;
        const char* Name;
        bool Number;
        bool FromBottom;
    } cases[] = {
        { uR"(STYLEREF "Heading 1" \l)", 1, "Heading 1", false, true },
        { uR"(STYLEREF "heading 1,h1" \n)", 1, "Heading 1", true, false },
        { uR"(STYLEREF \* MERGEFORMAT Citation)", 2, "Quote", false, false },
        { uR"(STYLEREF "Titre 1")", 1, "Heading 1", false, false },
        { uR"(STYLEREF Missing)", -1, "Missing", false, false },
    };
    // Matching ignores case and uses only the part before a comma. A display name finds its style,
    // with StyleName giving the stored name, and "Titre 1" also resolves to Heading 1. An unknown
    // name gives index -1 and keeps the name as written. \l sets FromBottom and \n sets
    // NumberFlag.
    for (const auto& c : cases) {
        const TStyleRefParts parts = ParseStyleRefInstruction(styles, c.Instruction);
        SCOPED_TRACE(Ascii(c.Instruction));
        EXPECT_EQ(parts.StyleIndex, c.Index);
        EXPECT_EQ(parts.StyleName, c.Name);
        EXPECT_EQ(parts.NumberFlag, c.Number);
        EXPECT_EQ(parts.FromBottom, c.FromBottom);
    }
}

TEST(FieldInstructions, DatePictureAndNumberStyleSwitches)
{
    // The last \@ switch gives the picture, other switches are ignored, and a \@ with no argument
    // gives an empty picture.
    EXPECT_EQ(Ascii(FieldDatePicture(uR"(DATE \@ "d MMMM yyyy")")), "d MMMM yyyy");
    EXPECT_EQ(Ascii(FieldDatePicture(uR"(DATE \@ "d" \@ "yyyy" \* MERGEFORMAT)")), "yyyy");
    EXPECT_EQ(Ascii(FieldDatePicture(uR"(DATE \@)")), "");

    const struct
    {
        std::u16string_view Instruction;
        int32_t Default;
        int32_t Style;
    } cases[] = {
        { uR"(PAGE \* roman)", 0, 3 },
        { uR"(PAGE \* ROMAN \* MERGEFORMAT)", 0, 4 },
        { uR"(PAGE \* MERGEFORMAT \* alphabetic)", 0, 1 },
        { uR"(PAGE \* ALPHABETIC)", 0, 2 },
        { uR"(PAGE)", 255, 0 },
        { uR"(PAGE)", 4, 4 },
        // Names outside a \* switch are no switch.
        { uR"(PAGEREF Chromanet \h)", 0, 0 },
        { uR"(PAGEREF "roman numerals")", 255, 0 },
        { uR"(PAGE \* Roman)", 0, 0 },
    };
    // roman gives 3, ROMAN 4, alphabetic 1 and ALPHABETIC 2, while Roman matches none of them and
    // gives 0. MERGEFORMAT is skipped wherever it stands. With no style switch the default comes
    // back, except that a default of 255 gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(FieldNumberStyleSwitch(c.Instruction, c.Default), c.Style)
            << Ascii(c.Instruction);
}

} // namespace
