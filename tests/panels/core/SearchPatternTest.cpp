/*
 * Tests the compiler that turns find and replace texts into token trees by printing each compiled
 * tree in a compact text form and comparing it with an expected string. Describe and
 * DescribeChildren walk a TToken tree recursively and print it. Find and Replace run CompileFind
 * or CompileReplace, check that the returned refusal equals LastRefusal, and return the rendering
 * of FindRoot or ReplaceRoot, or the refusal. Table tests feed their cases through these helpers,
 * while other tests inspect the tree directly for group order, split indices, referenced marks and
 * the FormatOnly and SkipOptionalHyphens flags. Replacement tests compile a find text first, and
 * layout tests restore the layouts through a scope guard.
 */
#include "SearchTestSupport.h"
#include "foundation/ScopeGuard.h"
#include "model/LayoutManager.h"
#include "panels/FindFormat.h"
#include "platform/Locale.h"

#include <string>
#include <vector>

namespace {

// A compiled tree as text: tokens separated by spaces; a character as itself (codes up
// to 32 as "#code"), "=" after one from a caret escape; sets in brackets with their
// elements separated by commas; groups in parentheses; "\n" a back reference ("\&" the
// found text); "<", ">" and "<<" the anchors; "|" the context splits; repeats as
// "{min,max}" (no max: unbounded) followed by "g" when greedy.
std::string Code(uint16_t code)
{
    // Codes up to 32 print as "#n" so that control codes, internal codes and the space stay
    // visible: 9 prints "#9", 32 prints "#32", and 65 goes on to the next line and prints "A".
    if (code <= 32)
        return "#" + std::to_string(code);
    // Above 32 the UTF-16 unit is shown as its own character in UTF-8, so 0xE9 prints as é.
    return WideToUtf8(std::u16string(1, static_cast<char16_t>(code)));
}

// Declared ahead because Describe and DescribeChildren call each other whenever a group holds
// children.
std::string Describe(const TToken& token);

// The loop runs one past the last child so that a split index equal to the child count still
// prints. For "a|" the root has one child and a split at 1, which gives "a |".
std::string DescribeChildren(const TToken& sequence)
{
    std::string text;
    // The separator goes only between parts, so the result has no leading or trailing space.
    const auto add = [&](const std::string& part) {
        if (!text.empty())
            text += ' ';
        text += part;
    };
    for (size_t i = 0; i <= sequence.Children.size(); ++i) {
        const int32_t at = static_cast<int32_t>(i);
        // A split index marks the gap before the child with that index. For "ab|c(d)|e" the splits
        // 2 and 4 print "|" before "c" and before "e".
        if (at == sequence.FirstSplit || at == sequence.SecondSplit)
            add("|");
        if (i < sequence.Children.size())
            add(Describe(*sequence.Children[i]));
    }
    return text;
}

// Renders the token's own kind first and then appends the repeat suffix, which applies to every
// kind, groups and sets included.
std::string Describe(const TToken& token)
{
    std::string text;
    switch (token.Kind) {
    case TTokenKind::Sequence:
        text = "(" + DescribeChildren(token) + ")";
        break;
    case TTokenKind::Character:
        // "=" marks Exact. The cases show it on caret escapes and numbers, and show its absence on
        // typed characters, which compare loosely.
        text = Code(token.Code) + (token.Exact ? "=" : "");
        break;
    case TTokenKind::Set:
    case TTokenKind::NegatedSet:
        text = token.Kind == TTokenKind::Set ? "[" : "[!";
        for (size_t i = 0; i < token.Ranges.size(); ++i) {
            // Each range packs its first code in the low 16 bits and its last code in the high 16
            // bits. The high half is shifted as unsigned so that it cannot sign-extend.
            const auto first = static_cast<uint16_t>(token.Ranges[i] & 0xFFFF);
            const auto last = static_cast<uint16_t>(static_cast<uint32_t>(token.Ranges[i]) >> 16);
            // A single character has equal ends and prints without "-": a range 'a'..'z' prints
            // "a-z", and a lone 'x' prints "x".
            text += (i > 0 ? "," : "") + Code(first) + (first != last ? "-" + Code(last) : "") +
                    (token.RangeExact[i] ? "=" : "");
        }
        text += "]";
        break;
    case TTokenKind::BackReference:
        // GroupIndex counts from zero and prints counting from one, so index 0 prints "\1". A
        // negative index means the whole found text and prints "\&".
        text = token.GroupIndex < 0 ? "\\&" : "\\" + std::to_string(token.GroupIndex + 1);
        break;
    case TTokenKind::WordStart:
        text = "<";
        break;
    case TTokenKind::WordEnd:
        text = ">";
        break;
    case TTokenKind::ParagraphStart:
        text = "<<";
        break;
    }
    // The suffix appears only when the count is not exactly one or the token is greedy: Min 1, Max
    // Unbounded and greedy give "{1,}g", while a plain single occurrence prints nothing.
    if (token.Min != 1 || token.Max != 1 || token.Greedy) {
        text += "{" + std::to_string(token.Min) + "," +
                (token.Max == TToken::Unbounded ? "" : std::to_string(token.Max)) + "}";
        if (token.Greedy)
            text += "g";
    }
    return text;
}

// A cleared format means the compile carries no formatting condition. This matters because an
// empty text with a real format compiles to a search by format instead of being refused.
TFindFormat NoFormat()
{
    TFindFormat format;
    ResetFindFormat(format);
    return format;
}

// The compiled find text, or "refused: " and the refusal.
std::string Find(TSearchPatterns& patterns, std::u16string_view text, bool wildcards,
                 bool wholeWords = false)
{
    // The returned refusal and LastRefusal must agree on both success and failure.
    const TCompileResult result = patterns.CompileFind(text, wildcards, wholeWords, NoFormat());
    EXPECT_EQ(result.Refusal, patterns.LastRefusal);
    if (!result.Ok)
        return "refused: " + result.Refusal;
    EXPECT_TRUE(result.Refusal.empty());
    // Only the children are printed, so the root's own parentheses never appear in the expected
    // strings.
    return DescribeChildren(patterns.FindRoot);
}

// Back references in a replacement are checked against the groups of the last find compilation on
// the same patterns. Tests that use them therefore compile a find text first.
std::string Replace(TSearchPatterns& patterns, std::u16string_view text, bool wildcards)
{
    const TCompileResult result = patterns.CompileReplace(text, wildcards);
    EXPECT_EQ(result.Refusal, patterns.LastRefusal);
    if (!result.Ok)
        return "refused: " + result.Refusal;
    return DescribeChildren(patterns.ReplaceRoot);
}

// One table row: the input as UTF-8, the wildcards option, and the expected rendering.
struct TPatternCase
{
    const char* Text; // UTF-8
    bool Wildcards;
    const char* Expected;
};

} // namespace

TEST(SearchPattern, PlainTextsCompileCharacterByCharacter)
{
    // Rows go through the rendering above. "a{2}@" expects "a{2,}", so the "@" opens the count to
    // unbounded and drops the greedy mark. "?{2,}" stays non-greedy while "?{2,3}" is greedy.
    const TPatternCase cases[] = {
        // Without wildcards the operators are ordinary characters.
        { "colou@r", false, "c o l o u @ r" },
        { "(a)*?[b]{2}|<>\\1", false, "( a ) * ? [ b ] { 2 } | < > \\ 1" },
        { "^p^t^?^#^$^U^L^^", false, "#2= #9= #22= #23= #24= #25= #26= ^=" },
        { "^f^e^g^b^n^l^m^s^~^-^+^=", false,
          "#28= #29= #10= #3= #6= #7= #8= #12= #13= #16= #14= #15=" },
        { "^w", false, "[#9=,#12=,#19=,#20=,#21=,#32=]{1,}g" },
        // Typed special characters become their internal codes, compared loosely.
        { "a\tb\u2013c\u00a0d\u2014", false, "a #9 b #15 c #12 d #14" },
        { "a b", false, "a #32 b" },
        // Numbers: below 32 the special characters, above 255 UTF-16 codes, with "u"
        // UTF-16 codes from the start.
        { "^13^9^11^12^14^1^2", false, "#2= #9= #7= #8= #6= #10= #17=" },
        { "^u233^u8212^u00065^u94", false, "\u00e9= #14= A= ^=" },
        { "^256^8211^65535", false, "\u0100= #15= \uffff=" },
        { "^9a", false, "#9= a" }, // the digits end at the first non-digit
        // Wildcards.
        { "colou@r", true, "c o l o u{1,} r" },
        { "?*", true, "#22 #22{0,}" },
        { "^?", true, "#22=" },
        { "a{2,4}", true, "a{2,4}g" },
        { "a{2-4}", true, "a{2,4}g" },
        { "a{2:4}", true, "a{2,4}g" },
        { "a{2;4}", true, "a{2,4}g" },
        { "a{ 2 , 4 }", true, "a{2,4}g" },
        { "a{3}", true, "a{3,3}g" },
        { "a{0,}", true, "a{0,}g" },
        { "a{0,1}", true, "a{0,1}g" },
        { "a{2147483646}", true, "a{2147483646,2147483646}g" },
        { "?{2,}", true, "#22{2,}" }, // an unbounded any-character stays the fewest
        { "?{2,3}", true, "#22{2,3}g" },
        { "*{2}", true, "#22{2,2}g" },
        { "a@{2}", true, "a{2,2}g" },
        { "a{2}@", true, "a{2,}" },
        { "^w@", true, "[#9=,#12=,#19=,#20=,#21=,#32=]{1,}" },
        { "(ab){2}", true, "(a b){2,2}g" },
        { "(?*){2}", true, "(#22 #22{0,}){2,2}" },
        { "(<a)@", true, "(< a){1,}" },
        { "(<a){2}", true, "(< a){2,2}g" },
        // Anchors take no count.
        { "<{3}a", true, "< a" },
        { "<@a", true, "< a" },
        { "<<a", true, "<< a" },
        { "<<<a", true, "<< < a" },
        { "<a>", true, "< a >" },
        { "a<|<b", true, "a < | < b" },
        { "<<a|<<b", true, "<< a | << b" },
        { "<<|<<a", true, "<< | << a" },
        { "[a-z]", true, "[a-z,\u00e6,\u0153]" },
        { "[A-Z]", true, "[A-Z,\u00c6,\u0152]" },
        { "[0-9a]", true, "[0-9,a]" },
        { "[!^p^b]", true, "[!#2=,#3=]" },
        { "[a^w]", true, "[a,#9=,#12=,#19=,#20=,#21=,#32=]" },
        { "[\\]\\-x]", true, "[],-,x]" },
        { "[^0224-^u255a]", true, "[\u00e0-\u00ff=,a]" },
        { "[[(]", true, "[[,(]" },
        { "(ab)\\1", true, "(a b) \\1" },
        { "(a)(b)\\2\\1", true, "(a) (b) \\2 \\1" },
        { "(a)(\\1b)", true, "(a) (\\1 b)" },
        { "abc|def|ghi", true, "a b c | d e f | g h i" },
        { "|a", true, "| a" },
        { "a|", true, "a |" },
        { "\\(\\*\\\\\\a", true, "( * \\ a" },
    };
    for (const TPatternCase& c : cases) {
        // Each case gets a fresh object, so no groups or refusal carry over, and a failure names
        // both the text and the mode.
        TSearchPatterns patterns;
        EXPECT_EQ(Find(patterns, U16(c.Text), c.Wildcards), c.Expected)
            << c.Text << (c.Wildcards ? " (wildcards)" : "");
    }
}

TEST(SearchPattern, RefusalsNameWhatIsWrong)
{
    // The reported fragment is normalised rather than copied, so "a{ 0 ; 0 }" reports "{0,0}".
    const TPatternCase cases[] = {
        // Caret escapes: letters compare with case; some belong to one mode only.
        { "^P", false, "\"^P\" is not allowed." },
        { "a^&", false, "\"^&\" is not allowed." },
        { "^c", true, "\"^c\" is not allowed." },
        { "^q", false, "\"^q\" is not allowed." },
        { "^\u00e9", false, "\"^\u00e9\" is not allowed." },
        { "^\U0001F600x", false, "\"^\U0001F600\" is not allowed." },
        { "a^", false, "\"^\" must be followed by a character to form a valid special character." },
        // Numbers that name nothing, or more than 16 bits.
        { "^5", false, "\"^5\" is not allowed." },
        { "^0", false, "\"^0\" is not allowed." },
        { "^u", false, "\"^u\" is not allowed." },
        { "^ux", false, "\"^u\" is not allowed." },
        { "^u31", false, "\"^u31\" is not allowed." },
        { "^u70000", false, "\"^u70000\" is not allowed." },
        { "^65536", false, "\"^65536\" is not allowed." },
        { "^99999999999999999999", false, "\"^99999999999999999999\" is not allowed." },
        { "^u4294967298", false, "\"^u4294967298\" is not allowed." },
        // Repetition.
        { "@a", true, "\"@\" must be preceded by a character." },
        { "(@a)", true, "\"@\" must be preceded by a character." },
        { "a|@", true, "\"|@\" is not allowed." },
        { "|@", true, "\"|@\" is not allowed." },
        { "{2}", true, "\"{\" must be preceded by a character." },
        { "a|{2}", true, "\"|{\" is not allowed." },
        { "a{0}", true, "\"{0}\" is not allowed." },
        { "a{0,0}", true, "\"{0,0}\" is not allowed." },
        { "a{ 0 ; 0 }", true, "\"{0,0}\" is not allowed." },
        { "a{3,2}", true, "\"{3,2}\" is not allowed." },
        { "a{,2}", true, "\"{,2}\" is not allowed." },
        { "a{}", true, "\"{}\" is not allowed." },
        { "a{2x}", true, "\"{2x}\" is not allowed." },
        { "a{2,3x}", true, "\"{2,3x}\" is not allowed." },
        { "a{2 3}", true, "\"{2 3}\" is not allowed." },
        { "a{2", true, "Missing closing bracket \"}\"." },
        { "a{2147483647}", true, "\"{2147483647}\" is not allowed." },
        { "a{1,2147483647}", true, "\"{1,2147483647}\" is not allowed." },
        { "a{99999999999999999999,}", true, "\"{99999999999999999999,}\" is not allowed." },
        { "a{4294967298}", true, "\"{4294967298}\" is not allowed." },
        // Groups and back references.
        { "((a))", true, "\"(...(...)...)\" is not allowed." },
        { "(a", true, "Missing closing bracket \")\"." },
        { "a)", true, "Closing bracket \")\" with no opening bracket." },
        { "a]", true, "Closing bracket \"]\" with no opening bracket." },
        { "a}", true, "Closing bracket \"}\" with no opening bracket." },
        { "\\1(ab)", true, "\"\\1\" is not a valid group number." },
        { "(a\\1)", true, "\"\\1\" is not a valid group number." },
        { "(a)\\0", true, "\"\\0\" is not a valid group number." },
        { "a\\", true, "\"\\\" must be followed by a character." },
        // Anchors.
        { "<<<<a", true, "\"<<<<\" is not allowed." },
        { "a><", true, "\"><\" is not allowed." },
        { "a<>", true, "\"<>\" is not allowed." },
        { "a>>", true, "\"<>\" is not allowed." },
        { "<<>", true, "\"<>\" is not allowed." },
        // Context splits.
        { "a||b", true, "\"||\" is not allowed." },
        { "a|b|c|d", true, "\"...|...|...|...\" is not allowed." },
        { "(a|b)", true, "\"(...|...)\" is not allowed." },
        // Sets.
        { "[-a]", true, "\"[-\" is not allowed." },
        { "[!-a]", true, "\"[-\" is not allowed." },
        { "[a--z]", true, "\"[...--\" is not allowed." },
        { "[a-z-y]", true, "\"[...--\" is not allowed." },
        { "[^t-z]", true, "\"[^...-\" is not allowed." },
        { "[\t-z]", true, "\"[^...-\" is not allowed." },
        { "[^w-z]", true, "\"[^...-\" is not allowed." },
        { "[a-^t]", true, "\"[...-^...\" is not allowed." },
        { "[a-^w]", true, "\"[...-^...\" is not allowed." },
        { "[z-a]", true, "\"[...z-a...\" is not allowed." },
        { "[a^?]", true, "\"[...^?...]\" is not allowed." },
        { "[a-]", true, "\"...-]\" is not allowed." },
        { "[]", true, "\"[]\" is not allowed." },
        { "[!]", true, "\"[]\" is not allowed." },
        { "[abc", true, "Missing closing bracket \"]\"." },
        { "[a\\]", true, "Missing closing bracket \"]\"." },
        { "[a\\", true, "\"\\\" must be followed by a character." },
        { "[^P]", true, "\"^P\" is not allowed." },
        { "[a^", true, "\"^\" must be followed by a character to form a valid special character." },
    };
    for (const TPatternCase& c : cases) {
        TSearchPatterns patterns;
        // The expected text gets the same "refused: " prefix that Find puts before a refusal.
        EXPECT_EQ(Find(patterns, U16(c.Text), c.Wildcards), "refused: " + std::string(c.Expected))
            << c.Text << (c.Wildcards ? " (wildcards)" : "");
    }
}

// Some refusals have nothing to show: a pattern of anchors only, an empty group, and
// control characters, which would otherwise read as internal codes (a line feed as "any
// picture", 22 as "any character").
TEST(SearchPattern, RefusalsWithoutText)
{
    // UTF-16 literals are used here so that control codes can be placed in the text one unit at a
    // time.
    const struct
    {
        std::u16string Text;
        bool Wildcards;
    } cases[] = {
        { u"<", true },
        { u"<<", true },
        { u"<|>", true },
        { u"()", true },
        { u"(<)", true },
        { u"a\nb", false },
        { u"a\rb", true },
        { std::u16string(u"a") + char16_t { 22 }, false },
        { std::u16string(u"\\") + char16_t { 1 }, true },
        { std::u16string(u"[\\") + char16_t { 2 } + u"]", true },
        { std::u16string(u"[") + char16_t { 30 } + u"]", true },
    };
    for (const auto& c : cases) {
        TSearchPatterns patterns;
        // "refused: " alone means the compile failed with an empty refusal text.
        EXPECT_EQ(Find(patterns, c.Text, c.Wildcards), "refused: ") << WideToUtf8(c.Text);
        EXPECT_TRUE(patterns.FindRoot.Children.empty()) << "a refused pattern leaves no tree";
    }
    TSearchPatterns patterns;
    // An empty text with a cleared format is refused and FormatOnly stays false, unlike the same
    // empty text with a real format further below.
    EXPECT_EQ(Find(patterns, u"", true), "refused: ") << "no text and no format";
    EXPECT_FALSE(patterns.FormatOnly);
    // A replacement holding code 30 is refused the same way, with empty text, after the refused
    // find above.
    EXPECT_EQ(Replace(patterns, std::u16string(u"a") + char16_t { 30 }, false), "refused: ");
}

// "^0nnn" reads a byte of the keyboard layout's code page, "^nnn" one of the OEM code
// page, and "^unnn" a UTF-16 code.
TEST(SearchPattern, NumbersReadThroughTheirCodePages)
{
    // On leaving the test, even through a failed ASSERT, the guard refreshes the layout manager
    // with no arguments, which puts back the system layouts that the cases replace.
    const TScopeGuard systemLayouts([] { GetLayoutManager().Refresh(); });
    // The expectation for OEM 233 depends on the machine's OEM code page, so it is picked at run
    // time from the two renderings the test knows.
    const std::string oem233 = GetOemCodePage() == 850 ? "\u00da=" : "\u0398=";
    const struct
    {
        const char* Layout;
        const char* Text;
        std::string Expected;
    } cases[] = {
        { "us", "^0233", "\u00e9=" },
        { "ru", "^0233", "\u0439=" },
        { "us", "^233", oem233 },
        { "ru", "^233", oem233 },
        { "ru", "^u233", "\u00e9=" },
        { "us", "^00233", "\u00e9=" },                 // every leading zero picks the keyboard
        { "us", "^0150^0160^0173", "#15= #12= #13=" }, // then the special characters
        { "us", "^065^32", "A= #32=" },
        { "us", "^0255^255", "\u00ff= #12=" }, // OEM 255 is the no-break space
    };
    for (const auto& c : cases) {
        // Each case installs its named layout, so "^0" numbers in that case read through that
        // layout's code page.
        GetLayoutManager().Refresh({ { { c.Layout, "" } }, 0 });
        TSearchPatterns patterns;
        EXPECT_EQ(Find(patterns, U16(c.Text), false), c.Expected) << c.Layout << " " << c.Text;
    }
    GetLayoutManager().Refresh({ { { "ru", "" } }, 0 });
    TSearchPatterns patterns;
    // Under the ru layout the keyboard form and the OEM form of the same number give different
    // characters, which shows that they read through different code pages.
    EXPECT_NE(Find(patterns, u"^0233", false), Find(patterns, u"^233", false));
    // A byte the code page leaves empty names nothing.
    GetLayoutManager().Refresh({ { { "jp", "" } }, 0 });
    // An ASSERT stops the test if the layout switch did not take effect, because the refusal below
    // depends on that code page.
    ASSERT_EQ(ActiveKeyboardLayoutCodePage(), 932);
    EXPECT_EQ(Find(patterns, u"^0129", false), "refused: \"^0129\" is not allowed.");
}

TEST(SearchPattern, ReplacementsAgainstTheFindPattern)
{
    const struct
    {
        const char* FindText;
        const char* Text;
        bool Wildcards;
        const char* Expected;
    } cases[] = {
        { "a", "", true, "" },
        { "a", "x^p^t^^^c^&", false, "x #2= #9= ^= #31= \\&" },
        { "a", "^13^9^11^12^14", false, "#2= #9= #7= #8= #6=" },
        { "a", "^&^&", true, "\\& \\&" },
        // Only the caret and, with wildcards, the backslash are special here.
        { "a", "(x)*?@[y]{2}|<>", true, "( x ) * ? @ [ y ] { 2 } | < >" },
        { "(a)", "x\\1", false, "x \\ 1" },
        { "(a)(b)", "\\2-\\1\\x", true, "\\2 - \\1 x" },
        { "(a)|(b)|(c)", "\\2", true, "\\2" },
        // Refusals.
        { "a", "^1", false, "refused: \"^1\" is not allowed." },
        { "a", "^2", false, "refused: \"^2\" is not allowed." },
        { "a", "^u2", false, "refused: \"^u2\" is not allowed." },
        { "a", "^5", false, "refused: \"^5\" is not allowed." },
        { "a", "^?", false, "refused: \"^?\" is not allowed." },
        { "a", "^w", false, "refused: \"^w\" is not allowed." },
        { "a", "^b", false, "refused: \"^b\" is not allowed." },
        { "a", "^g", false, "refused: \"^g\" is not allowed." },
        { "a", "^U", false, "refused: \"^U\" is not allowed." },
        { "a", "x^", false,
          "refused: \"^\" must be followed by a character to form a valid special character." },
        { "a", "\\1", true, "refused: \"\\1\" is not a valid group number." },
        { "(a)", "\\0", true, "refused: \"\\0\" is not a valid group number." },
        { "(a)", "\\2", true, "refused: \"\\2\" is not a valid group number." },
        { "(a)", "x\\", true, "refused: \"\\\" must be followed by a character." },
        { "(a)|(b)|(c)", "\\1", true, "refused: \"\\1\" is not allowed." },
        { "(a)|(b)|(c)", "\\3", true, "refused: \"\\3\" is not allowed." },
        { "(a)", "^&\\1", true, "refused: \"^&...\\n\" is not allowed." },
        { "(a)", "\\1x^&", true, "refused: \"^&...\\n\" is not allowed." },
    };
    for (const auto& c : cases) {
        TSearchPatterns patterns;
        // The find text is compiled with wildcards so that its parentheses form groups. The
        // replacement's own option then decides whether its backslashes are read.
        ASSERT_TRUE(patterns.CompileFind(U16(c.FindText), true, false, NoFormat()).Ok)
            << c.FindText;
        EXPECT_EQ(Replace(patterns, U16(c.Text), c.Wildcards), c.Expected) << c.Text;
    }
}

// The replace routine keeps the found pieces a replacement names; the marks follow the
// replacement compiled last.
TEST(SearchPattern, ReplacementMarksTheGroupsItNames)
{
    TSearchPatterns patterns;
    ASSERT_TRUE(patterns.CompileFind(u"(a)(b)(c)", true, false, NoFormat()).Ok);
    ASSERT_EQ(patterns.FindRoot.Groups.size(), 3u);
    // Prints the root's mark and then each group's mark in order. It also fails if any token
    // nested inside a group is marked, so marks may land only on the root or on groups.
    const auto marks = [&] {
        std::string text = patterns.FindRoot.Referenced ? "root" : "-";
        for (const TToken* group : patterns.FindRoot.Groups)
            text += group->Referenced ? " g" : " -";
        for (const auto& child : patterns.FindRoot.Children)
            for (const auto& inner : child->Children)
                EXPECT_FALSE(inner->Referenced);
        return text;
    };
    // "\3x\1" names groups 3 and 1, so the root stays unmarked and the groups read "g - g".
    ASSERT_TRUE(patterns.CompileReplace(u"\\3x\\1", true).Ok);
    EXPECT_EQ(marks(), "- g - g");
    // Each replace compilation clears the earlier marks: "^&" marks only the root, and the groups
    // from the previous step lose theirs.
    ASSERT_TRUE(patterns.CompileReplace(u"^&", true).Ok);
    EXPECT_EQ(marks(), "root - - -");
    ASSERT_TRUE(patterns.CompileReplace(u"\\2", true).Ok);
    EXPECT_EQ(marks(), "- - g -");
    ASSERT_TRUE(patterns.CompileReplace(u"plain", true).Ok);
    EXPECT_EQ(marks(), "- - - -");
    // A refused replacement leaves no tree to walk.
    EXPECT_FALSE(patterns.CompileReplace(u"\\9", true).Ok);
    // After the refusal of "\9", which names a group the find text lacks, the replace root has no
    // children.
    EXPECT_TRUE(patterns.ReplaceRoot.Children.empty());
}

TEST(SearchPattern, GroupsAreNumberedAsTheyClose)
{
    TSearchPatterns patterns;
    ASSERT_TRUE(patterns.CompileFind(u"x(a)y(b)", true, false, NoFormat()).Ok);
    const TToken& root = patterns.FindRoot;
    ASSERT_EQ(root.Groups.size(), 2u);
    // Groups holds non-owning pointers into Children, so the test compares them with get() and not
    // with copies. "(a)" is child 1 and "(b)" is child 3.
    EXPECT_EQ(root.Groups[0], root.Children[1].get());
    EXPECT_EQ(root.Groups[1], root.Children[3].get());
    EXPECT_EQ(root.FirstSplit, TToken::NoSplit);
    EXPECT_EQ(root.SecondSplit, TToken::NoSplit);

    // Recompiling on the same object rebuilds the root. The children are a, b, c, (d), e at
    // indices 0 to 4, so the splits fall at 2 and 4 and the only group is child 3.
    ASSERT_TRUE(patterns.CompileFind(u"ab|c(d)|e", true, false, NoFormat()).Ok);
    EXPECT_EQ(patterns.FindRoot.FirstSplit, 2);
    EXPECT_EQ(patterns.FindRoot.SecondSplit, 4);
    ASSERT_EQ(patterns.FindRoot.Groups.size(), 1u) << "the earlier compilation's groups are gone";
    EXPECT_EQ(patterns.FindRoot.Groups[0], patterns.FindRoot.Children[3].get());
}

// Whole words put anchors at the ends that are word characters, and only without
// wildcards.
TEST(SearchPattern, WholeWordsAnchorWordCharacters)
{
    // An end gets an anchor only when its character is a word character: " cat" loses the start
    // anchor to the space, "cat." loses the end anchor, and "^w" gets neither.
    const TPatternCase cases[] = {
        { "cat", false, "< c a t >" },
        { " cat", false, "#32 c a t >" },
        { "cat.", false, "< c a t ." },
        { "\u00e9t\u00e9", false, "< \u00e9 t \u00e9 >" },
        { "4^#", false, "< 4 #23= >" },
        { "^?^$^U^L", false, "< #22= #24= #25= #26= >" },
        { "^w", false, "[#9=,#12=,#19=,#20=,#21=,#32=]{1,}g" },
        { "a^p", false, "< a #2=" },
        { "cat", true, "c a t" },
    };
    for (const TPatternCase& c : cases) {
        TSearchPatterns patterns;
        EXPECT_EQ(Find(patterns, U16(c.Text), c.Wildcards, true), c.Expected) << c.Text;
    }
}

// An empty find text with a format searches by the format alone, with wildcards whatever
// the option says; its repetitions all take the most.
TEST(SearchPattern, EmptyTextWithFormatSearchesByFormat)
{
    TFindFormat charFormat = NoFormat();
    charFormat.Char[TCharAttr::Bold] = 1;
    TFindFormat styleFormat = NoFormat();
    styleFormat.StyleName = "Heading 1";
    const struct
    {
        const TFindFormat* Format;
        bool WholeWords;
        const char* Expected;
    } cases[] = {
        { &charFormat, false, "#22{1,}g" },
        { &charFormat, true, "< #22{1,}g >" },
        { &styleFormat, false, "[!#2=,#3=]{0,}g [#2=,#3=]{0,1}g" },
        { &styleFormat, true, "< [!#2=,#3=]{0,}g [#2=,#3=]{0,1}g >" },
    };
    for (const auto& c : cases) {
        TSearchPatterns patterns;
        // The text is empty and wildcards are off, yet the expected trees contain repeats, because
        // the format alone drives the compile.
        const TCompileResult result = patterns.CompileFind(u"", false, c.WholeWords, *c.Format);
        ASSERT_TRUE(result.Ok) << c.Expected;
        EXPECT_EQ(DescribeChildren(patterns.FindRoot), c.Expected);
        EXPECT_TRUE(patterns.FormatOnly);
        EXPECT_TRUE(patterns.SkipOptionalHyphens);
        // A text again: no longer by format.
        ASSERT_TRUE(patterns.CompileFind(u"?{1,}", true, false, *c.Format).Ok);
        EXPECT_FALSE(patterns.FormatOnly);
        EXPECT_EQ(DescribeChildren(patterns.FindRoot), "#22{1,}");
    }
}

TEST(SearchPattern, OptionalHyphensAreSkippedUnlessTheFindTextNamesThem)
{
    const struct
    {
        const char* Text;
        bool Wildcards;
        bool Skip;
    } cases[] = {
        { "ab", false, true },    { "a^-b", false, false }, { "a^-b", true, false },
        { "[^-x]", true, false }, { "a-b", true, true },    { "^~", false, true },
    };
    for (const auto& c : cases) {
        TSearchPatterns patterns;
        // The flag starts as the opposite of the expected value, so the test shows that
        // CompileFind sets it in both directions.
        patterns.SkipOptionalHyphens = !c.Skip;
        ASSERT_TRUE(patterns.CompileFind(U16(c.Text), c.Wildcards, false, NoFormat()).Ok) << c.Text;
        EXPECT_EQ(patterns.SkipOptionalHyphens, c.Skip) << c.Text;
    }
    // The replacement does not decide it.
    TSearchPatterns patterns;
    ASSERT_TRUE(patterns.CompileFind(u"a", false, false, NoFormat()).Ok);
    // "^-" in the replacement leaves the flag as the find text set it.
    ASSERT_TRUE(patterns.CompileReplace(u"^-", false).Ok);
    EXPECT_TRUE(patterns.SkipOptionalHyphens);
}

// Each compilation starts from a clean slate: the last refusal is cleared, the root is
// rebuilt, and a refused text leaves no tree for the matcher.
TEST(SearchPattern, EachCompilationStartsAfresh)
{
    TSearchPatterns patterns;
    // After a refused compile the find tree is empty. The next successful compile rebuilds it and
    // clears the refusal.
    EXPECT_EQ(Find(patterns, u"[z-a]", true), "refused: \"[...z-a...\" is not allowed.");
    EXPECT_TRUE(patterns.FindRoot.Children.empty());
    EXPECT_EQ(Find(patterns, u"ab", true), "a b");
    EXPECT_TRUE(patterns.LastRefusal.empty());
    EXPECT_EQ(Find(patterns, u"(a)b{", true), "refused: Missing closing bracket \"}\".");
    // "(a)b{" fails after its group has already been read, and Groups is still empty, so a refusal
    // discards partly built groups too.
    EXPECT_TRUE(patterns.FindRoot.Groups.empty());
    ASSERT_TRUE(patterns.CompileReplace(u"x", false).Ok);
    EXPECT_TRUE(patterns.LastRefusal.empty());
    EXPECT_EQ(Replace(patterns, u"^?", false), "refused: \"^?\" is not allowed.");
    EXPECT_EQ(Find(patterns, u"b", false), "b");
    // A refusal from a replacement is cleared by a later find compilation, since both share
    // LastRefusal.
    EXPECT_TRUE(patterns.LastRefusal.empty()) << "a find compilation clears a replace refusal";
}

// The reading step itself: it appends to the token it is given and leaves the position
// after what it read, inside a group after the closing bracket.
TEST(SearchPattern, CompileAdvancesThePosition)
{
    TToken group;
    // Positions count from one. Position 2 is the "a" just after "(", and after reading up to the
    // ")" at 4 the position moves to 5, the "c". The group's children are only "a b".
    int32_t position = 2;
    ASSERT_TRUE(group.Compile(u"(ab)c", position, 1, TPatternMode::Find, true));
    EXPECT_EQ(position, 5);
    EXPECT_EQ(DescribeChildren(group), "a b");

    TToken root;
    position = 1;
    // Starting at 1, the "x", the whole text "x(ab)" of length 5 is read, so the position ends at
    // 6, one past the end. The group is recorded as child 1.
    ASSERT_TRUE(root.Compile(u"x(ab)", position, 0, TPatternMode::Find, true));
    EXPECT_EQ(position, 6);
    ASSERT_EQ(root.Groups.size(), 1u);
    EXPECT_EQ(root.Groups[0], root.Children[1].get());
}

// The locale's own list mark separates repeat counts besides the four fixed ones.
TEST(SearchPattern, RepeatCountTakesTheLocaleListSeparator)
{
    // Builds "a{2", then the user's list separator, then "4}", and expects the same greedy 2-to-4
    // count as the fixed separators give.
    const std::u16string text = u"a{2" + std::u16string(1, GetUserListSeparator()) + u"4}";
    TSearchPatterns patterns;
    EXPECT_EQ(Find(patterns, text, true), "a{2,4}g");
}
