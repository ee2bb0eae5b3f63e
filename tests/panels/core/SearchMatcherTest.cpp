/*
 * Tests the search matcher in two ways. The first half builds token trees by hand, so comparison,
 * repetition, groups, anchors, scope, format conditions and progress are checked apart from the
 * pattern compiler. The second half compiles patterns as a user types them, with and without
 * wildcards and whole words. Each test loads an RTF body into a TDoc, prepares TSearchPatterns and
 * drives a TSearchMatcher through SearchFrom, either once from a chosen start and limit or
 * repeatedly through FindAll, which restarts each search where the last found part ended.
 * RangeText turns every result back into text that names special characters by their caret
 * escapes, and TFakeProgress records message steps, cancellation and reported positions.
 */
#include "panels/SearchMatcher.h"

#include "SearchTestSupport.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "language/ParagraphSpelling.h"
#include "model/Par.h"
#include "model/SearchState.h"
#include "panels/FindFormat.h"
#include "support/PictureFiles.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// --- Token trees built by hand: the matcher's own behaviour, apart from the compiler --

std::unique_ptr<TToken> Char(char16_t code, bool exact = false)
{
    // Builds one Character token. With exact set the matcher compares the code strictly instead of
    // loosely: EscapedCodesCompareExactly shows an exact no-break space finding only itself where
    // a plain space would find several kinds.
    auto token = std::make_unique<TToken>(TTokenKind::Character);
    token->Code = code;
    token->Exact = exact;
    return token;
}

// Sets the repetition bounds on a token that already exists and hands it back, so one call wraps
// any token, a group included. max may be TToken::Unbounded. greedy chooses between taking as many
// and as few as the bounds allow.
std::unique_ptr<TToken> Repeat(std::unique_ptr<TToken> token, int32_t min, int32_t max, bool greedy)
{
    token->Min = min;
    token->Max = max;
    token->Greedy = greedy;
    return token;
}

std::unique_ptr<TToken> Set(std::vector<std::pair<char16_t, char16_t>> ranges, bool negated = false,
                            bool exact = false)
{
    // negated picks NegatedSet, which matches a character that none of the ranges admits.
    auto token = std::make_unique<TToken>(negated ? TTokenKind::NegatedSet : TTokenKind::Set);
    for (const auto& [first, last] : ranges) {
        // Each range packs into one int32_t, with the first character in the low 16 bits and the
        // last in the high 16. So { 'a', 'e' } becomes 0x61 | 0x65 << 16 = 0x00650061. Ranges and
        // RangeExact stay parallel, one exactness flag per range.
        token->Ranges.push_back(static_cast<int32_t>(first | (static_cast<uint32_t>(last) << 16)));
        token->RangeExact.push_back(exact);
    }
    return token;
}

std::unique_ptr<TToken> Anchor(TTokenKind kind)
{
    // An anchor carries nothing but its kind; the Anchors test shows it adds no characters to what
    // is found.
    return std::make_unique<TToken>(kind);
}

std::unique_ptr<TToken> BackReference(int32_t group)
{
    auto token = std::make_unique<TToken>(TTokenKind::BackReference);
    // GroupIndex counts from 0 in the order THandPattern::Group registered the groups in
    // FindRoot.Groups.
    token->GroupIndex = group;
    return token;
}

// A pattern made of tokens; literal text becomes one token per character.
class THandPattern
{
public:
    // Appends one Character token per UTF-16 unit, so a character outside the basic plane becomes
    // two tokens, one per surrogate half.
    THandPattern& Text(std::u16string_view text)
    {
        for (char16_t c : text)
            Patterns.FindRoot.Children.push_back(Char(c));
        return *this;
    }
    THandPattern& Add(std::unique_ptr<TToken> token)
    {
        Patterns.FindRoot.Children.push_back(std::move(token));
        return *this;
    }
    // A group of the tokens; back references count groups from 0 in this order.
    THandPattern& Group(std::vector<std::unique_ptr<TToken>> tokens, int32_t min = 1,
                        int32_t max = 1, bool greedy = false)
    {
        // A group is a Sequence token that carries its own repetition bounds; by default it
        // matches exactly once, lazily.
        auto group = std::make_unique<TToken>(TTokenKind::Sequence);
        group->Children = std::move(tokens);
        group->Min = min;
        group->Max = max;
        group->Greedy = greedy;
        // The raw pointer stays valid after the unique_ptr moves into Children, because moving a
        // unique_ptr leaves the owned token where it is. Groups gives back references their
        // numbering.
        Patterns.FindRoot.Groups.push_back(group.get());
        return Add(std::move(group));
    }
    THandPattern& Splits(int32_t first, int32_t second)
    {
        // The splits divide the root's children by index into leading context, found part and
        // trailing context. Splits(3, 6) over the nine tokens of "abcdefghi" reports only "def".
        Patterns.FindRoot.FirstSplit = first;
        Patterns.FindRoot.SecondSplit = second;
        return *this;
    }

    // Public so tests can set flags such as SkipOptionalHyphens directly and hand the patterns to
    // FindAll or TSearchMatcher.
    TSearchPatterns Patterns;
};

// Group contents for THandPattern::Group: one Character token per unit of the text.
std::vector<std::unique_ptr<TToken>> Tokens(std::u16string_view text)
{
    std::vector<std::unique_ptr<TToken>> tokens;
    for (char16_t c : text)
        tokens.push_back(Char(c));
    return tokens;
}

// A progress hook that counts the message steps and asks to cancel after some.
class TFakeProgress : public TSearchProgress
{
public:
    int64_t Interval() const override { return 0; }
    void ProcessPendingMessages() override { ++Steps; }
    // Cancels once Steps reaches CancelAfter; the default of -1 never cancels. With CancelAfter 3,
    // the third ProcessPendingMessages call makes this true, which is why
    // ProgressCancelsALongSearch expects Steps to end at 3.
    bool CancelRequested() const override { return CancelAfter >= 0 && Steps >= CancelAfter; }
    // Keeps every reported position in call order for ProgressPositionCountsParagraphs.
    void SetPosition(int32_t position) override { Positions.push_back(position); }

    // Counts ProcessPendingMessages calls made by the matcher.
    int32_t Steps { 0 };
    int32_t CancelAfter { -1 };
    std::vector<int32_t> Positions;
};

const TFindFormat& NoFormat()
{
    // Built once on first use and returned by reference, so every matcher given NoFormat shares
    // one format reset by ResetFindFormat. Tests pass it where they want no format condition.
    static const TFindFormat none = [] {
        TFindFormat format;
        ResetFindFormat(format);
        return format;
    }();
    return none;
}

TTextPosition At(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    position.Paragraph = paragraph;
    position.Offset = offset;
    return position;
}

// The text of a range as a test reads it best: special characters as their caret escapes,
// codes without one as "<n>".
std::string RangeText(TDoc& doc, const TTextPosition& start, const TTextPosition& end)
{
    std::u16string text;
    // Walks from start to end one offset at a time. An offset at or past the paragraph's length
    // moves to offset 0 of the next paragraph and adds no text, so only codes stored inside a
    // paragraph's length are written.
    for (TTextPosition at = start; ComparePositions(at, end) < 0;) {
        const TPar& par = *doc.Par(at.Paragraph);
        if (at.Offset >= par.Length()) {
            at = At(at.Paragraph + 1, 0);
            continue;
        }
        const uint8_t code = par.CodeAt(at.Offset);
        // Codes below 32, except ccUnicodeChar, are written as their caret escape when
        // SpecialEscapes lists one, and otherwise as their decimal number in angle brackets. All
        // other codes take the document's wide character.
        if (code < 32 && code != ccUnicodeChar) {
            const auto escape =
                std::find_if(SpecialEscapes.begin(), SpecialEscapes.end(),
                             [&](const TSpecialEscape& e) { return e.Code == code; });
            if (escape != SpecialEscapes.end())
                text += std::u16string { u'^', escape->Letter };
            else
                text += U16("<" + std::to_string(code) + ">");
        } else {
            text += doc.WideCharAt(at.Paragraph, at.Offset);
        }
        ++at.Offset;
    }
    return WideToUtf8(text);
}

// The found parts of every forward match from the document's start, each search going on
// where the last one ended.
std::vector<std::string> FindAll(TDoc& doc, TSearchPatterns& patterns, uint8_t options = 0,
                                 const TFindFormat* format = nullptr)
{
    // A null format falls back to the shared NoFormat. No progress hook is given, so nothing is
    // reported or cancelled.
    TSearchMatcher matcher(doc, patterns, options, format ? *format : NoFormat(), nullptr);
    std::vector<std::string> found;
    TTextPosition from = At(0, 0);
    TSearchResult result;
    // Each search starts, and has its limit, at the end of the previous found part. The cap of 100
    // ends a pattern that keeps matching. The 0 and false are the values
    // ProgressPositionCountsParagraphs changes to 10 and true to get positions reported.
    while (found.size() < 100 && matcher.SearchFrom(from, from, result, 0, false)) {
        found.push_back(RangeText(doc, result.Start, result.End));
        from = result.End;
    }
    return found;
}

// The first match searched in the direction of the options from start.
std::string FindFrom(TDoc& doc, TSearchPatterns& patterns, uint8_t options,
                     const TTextPosition& start, const TTextPosition& limit)
{
    // Start and limit are separate here. A backward search whose limit lies after its start may
    // take a match that ends at the limit, as BackwardSearchesEndBeforeTheirStart shows with 16
    // and 17.
    TSearchMatcher matcher(doc, patterns, options, NoFormat(), nullptr);
    TSearchResult result;
    if (!matcher.SearchFrom(start, limit, result, 0, false))
        return "<none>";
    return RangeText(doc, result.Start, result.End);
}

using TFound = std::vector<std::string>;

// Without options characters compare loosely; soExactMatch makes every comparison strict.
TEST(SearchMatcherTree, LooseAndExactComparisonOfSingleCharacters)
{
    // Each case is an RTF body, a pattern, options and every found part in document order.
    const struct
    {
        std::string_view Body;
        std::u16string_view Pattern;
        uint8_t Options;
        TFound Found;
    } cases[] = {
        { "Caf\\'e9 cafe CAFE", u"cafe", 0, { "Caf\xC3\xA9", "cafe", "CAFE" } },
        { "Caf\\'e9 cafe CAFE", u"cafe", soExactMatch, { "cafe" } },
        // Spaces: a plain space finds a no-break space, an en and an em space.
        { "a b a\\~b a\\u8194?b a\\u8195?b a\\tab b",
          u"a b",
          0,
          { "a b", "a^sb", "a<19>b", "a<20>b" } },
        { "a b a\\~b", u"a b", soExactMatch, { "a b" } },
        // Dashes: a hyphen-minus finds the dashes and hyphens of every kind.
        { "1-2 1\\endash 2 1\\emdash 2 1\\_2 1\\u8208?2 1.2",
          u"1-2",
          0,
          { "1-2", "1^=2", "1^+2", "1^~2",
            "1\xE2\x80\x90"
            "2" } },
        { "1-2 1\\endash 2", u"1-2", soExactMatch, { "1-2" } },
        // Quotes: straight ones find typographic ones, single and double apart.
        { "\"x\" \\ldblquote x\\rdblquote  'x'",
          u"\"x\"",
          0,
          { "\"x\"", "\xE2\x80\x9Cx\xE2\x80\x9D" } },
        { "'x' \\lquote x\\rquote  \"x\"", u"'x'", 0, { "'x'", "\xE2\x80\x98x\xE2\x80\x99" } },
        // Letters that only look alike stay apart; a ligature is not its letters.
        { "\\'e6 ae", u"a", 0, { "a" } },
    };
    // A fresh document per case keeps search state such as doc.Search from carrying over between
    // cases.
    for (const auto& c : cases) {
        TDoc doc;
        OpenRtfBody(doc, c.Body);
        THandPattern pattern;
        pattern.Text(c.Pattern);
        EXPECT_EQ(FindAll(doc, pattern.Patterns, c.Options), c.Found)
            << c.Body << " / " << WideToUtf8(c.Pattern) << " / " << int(c.Options);
    }
}

TEST(SearchMatcherTree, EscapedCodesCompareExactly)
{
    TDoc doc;
    OpenRtfBody(doc, "a b a\\~b a\\u8194?b");
    THandPattern pattern;
    // Only the middle token is exact; "a" and "b" still compare loosely.
    pattern.Text(u"a").Add(Char(SearchCode::NonbreakingSpace, true)).Text(u"b");
    EXPECT_EQ(FindAll(doc, pattern.Patterns), (TFound { "a^sb" }));
}

TEST(SearchMatcherTree, SurrogateHalvesAndIgnorableCharactersAreNotLooselyEqual)
{
    // The halves of surrogate pairs and characters the collation ignores (joiners,
    // zero-width spaces) have no weight of their own at its first level; each must still
    // find only itself.
    TDoc doc;
    // The first surrogate pair is the character the smile pattern names; the second differs from
    // it only in its low half.
    OpenRtfBody(doc, "\\u55357?\\u56832? \\u55357?\\u56833? a\\u8203?b a\\u8205?b");
    THandPattern smile;
    smile.Text(u"\U0001F600");
    // The pattern is two tokens, one per surrogate half, so the low half must find only itself for
    // the second pair to be rejected.
    EXPECT_EQ(FindAll(doc, smile.Patterns), (TFound { "\xF0\x9F\x98\x80" }));
    THandPattern joiner;
    joiner.Text(u"a\u200Db");
    // The zero-width space between "a" and "b" must not be taken for the joiner.
    EXPECT_EQ(FindAll(doc, joiner.Patterns), (TFound { "a\xE2\x80\x8D"
                                                       "b" }));
}

TEST(SearchMatcherTree, CharacterClassCodes)
{
    const struct
    {
        uint16_t Code;
        TFound Found;
    } cases[] = {
        { SearchCode::AnyDigit, { "7" } },
        { SearchCode::AnyLetter, { "a", "B", "\xC3\xA9", "\xC3\x89" } },
        { SearchCode::AnyUpperCase, { "B", "\xC3\x89" } },
        { SearchCode::AnyLowerCase, { "a", "\xC3\xA9" } },
    };
    for (const auto& c : cases) {
        TDoc doc;
        // One body serves every class: a hyphen, a space and a digit lie among lower-case and
        // upper-case letters, some of them accented.
        OpenRtfBody(doc, "a-B 7 \\'e9\\'c9");
        THandPattern pattern;
        pattern.Add(Char(c.Code, true));
        EXPECT_EQ(FindAll(doc, pattern.Patterns), c.Found) << c.Code;
    }
}

TEST(SearchMatcherTree, SetsAndRanges)
{
    TDoc doc;
    // Ends in a paragraph mark, so the negated sets that admit it report ^p.
    OpenRtfBody(doc, "a\\'e9z Q 5-\\par ");
    const struct
    {
        std::vector<std::pair<char16_t, char16_t>> Ranges;
        bool Negated;
        uint8_t Options;
        TFound Found;
    } cases[] = {
        { { { u'a', u'e' } }, false, soExactMatch, { "a" } },
        // Without exact match every member of a range finds what it would alone.
        { { { u'a', u'e' } }, false, 0, { "a", "\xC3\xA9" } },
        { { { u'A', u'Z' } }, false, 0, { "a", "\xC3\xA9", "z", "Q" } },
        { { { u'0', u'9' }, { u'-', u'-' } }, false, 0, { "5", "-" } },
        // A wide range is one class test per character.
        { { { u' ', 0xFDE8 } },
          false,
          soExactMatch,
          { "a", "\xC3\xA9", "z", " ", "Q", " ", "5", "-" } },
        { { { u'a', u'z' }, { u' ', u' ' } },
          true,
          soExactMatch,
          { "\xC3\xA9", "Q", "5", "-", "^p" } },
        // A negated range excludes what any member finds: "e" finds "\xC3\xA9" loosely.
        { { { u' ', u'~' } }, true, 0, { "^p" } },
        { { { u' ', u'~' } }, true, soExactMatch, { "\xC3\xA9", "^p" } },
    };
    for (const auto& c : cases) {
        THandPattern pattern;
        // Set's exact flag is left false, so any strictness in these cases comes from the options
        // alone.
        pattern.Add(Set(c.Ranges, c.Negated));
        EXPECT_EQ(FindAll(doc, pattern.Patterns, c.Options), c.Found);
    }
}

TEST(SearchMatcherTree, RepetitionTakesAsManyOrAsFewAsAllowed)
{
    TDoc doc;
    OpenRtfBody(doc, "xaaaay");
    {
        THandPattern greedy;
        // Greedy with a maximum of three: four a's are present, so the match stops after three.
        greedy.Text(u"x").Add(Repeat(Char(u'a'), 1, 3, true));
        EXPECT_EQ(FindAll(doc, greedy.Patterns), (TFound { "xaaa" }));
    }
    {
        THandPattern lazy;
        // Lazy with no upper bound stops at its minimum of one, since nothing follows in the
        // pattern.
        lazy.Text(u"x").Add(Repeat(Char(u'a'), 1, TToken::Unbounded, false));
        EXPECT_EQ(FindAll(doc, lazy.Patterns), (TFound { "xa" }));
    }
    {
        // Greedy repetition gives back what the rest needs.
        THandPattern giveBack;
        // The greedy run takes all four a's, then gives one back so that "ay" can match.
        giveBack.Text(u"x").Add(Repeat(Char(u'a'), 0, TToken::Unbounded, true)).Text(u"ay");
        EXPECT_EQ(FindAll(doc, giveBack.Patterns), (TFound { "xaaaay" }));
    }
    {
        THandPattern tooMany;
        // Five is more than the four a's present, so the pattern matches nowhere.
        tooMany.Text(u"x").Add(Repeat(Char(u'a'), 5, 6, true));
        EXPECT_TRUE(FindAll(doc, tooMany.Patterns).empty());
    }
}

TEST(SearchMatcherTree, LeadingWildcardIsHeldToItsMinimum)
{
    TDoc doc;
    OpenRtfBody(doc, "aaab aaxc");
    THandPattern star;
    star.Add(Repeat(Char(SearchCode::AnyCharacter), 0, TToken::Unbounded, false)).Text(u"b");
    // A lazy leading star over "aaab" does not reach back to the first a; the found part is "ab",
    // not the whole "aaab".
    EXPECT_EQ(FindAll(doc, star.Patterns), (TFound { "ab" }));
    // A leading wildcard that needs three characters still gets them.
    THandPattern three;
    three.Add(Repeat(Char(SearchCode::AnyCharacter), 3, TToken::Unbounded, false)).Text(u"c");
    // The first "aaab" cannot match because it has no c; "aaxc" gives the three characters the
    // wildcard needs.
    EXPECT_EQ(FindAll(doc, three.Patterns), (TFound { "aaxc" }));
}

TEST(SearchMatcherTree, LongRunsUseNoMachineStack)
{
    // 100,000 characters in one paragraph: a lazy and a greedy run over all of them.
    TDoc doc;
    // One paragraph of 100,001 characters. The test passes only if both runs cover all of it,
    // whatever the run length.
    OpenRtfBody(doc, std::string(100000, 'a') + "b");
    THandPattern lazy;
    lazy.Text(u"a")
        .Add(Repeat(Char(SearchCode::AnyCharacter), 1, TToken::Unbounded, false))
        .Text(u"b");
    TFound found = FindAll(doc, lazy.Patterns);
    ASSERT_EQ(found.size(), 1u);
    // The size is in UTF-8 bytes, which equals the character count here because all the text is
    // ASCII: 100,000 a's plus the b.
    EXPECT_EQ(found[0].size(), 100001u);
    THandPattern greedy;
    greedy.Text(u"a").Add(Repeat(Set({ { u'a', u'z' } }), 1, TToken::Unbounded, true));
    found = FindAll(doc, greedy.Patterns);
    ASSERT_EQ(found.size(), 1u);
    // The set a-z also admits the final b, so the greedy run takes the whole paragraph and the
    // length is again 100,001.
    EXPECT_EQ(found[0].size(), 100001u);
}

TEST(SearchMatcherTree, NestedRepetitionDoesNotTryEverySplit)
{
    // "(a@)@b" over a run of "a" without "b": the ways of splitting the run into
    // repetitions grow as 2^n; a split that ends where another ended fails alike.
    TDoc doc;
    // Sixty a's end in c, so every way of splitting them must fail before the later "aab" can be
    // found; trying each of the 2^60 splits would never finish.
    OpenRtfBody(doc, std::string(60, 'a') + "c aab");
    for (const bool greedy : { false, true }) {
        THandPattern pattern;
        std::vector<std::unique_ptr<TToken>> inner;
        inner.push_back(Repeat(Char(u'a'), 1, TToken::Unbounded, greedy));
        pattern.Group(std::move(inner), 1, TToken::Unbounded, greedy).Text(u"b");
        // The lazy nesting and the greedy one must give the same single match.
        EXPECT_EQ(FindAll(doc, pattern.Patterns), (TFound { "aab" })) << greedy;
    }
}

TEST(SearchMatcherTree, GroupsAndBackReferences)
{
    TDoc doc;
    OpenRtfBody(doc, "abAB abab xyzxyz");
    THandPattern twice;
    // Group 0 is "ab". Without exact match the back reference compares loosely, so "AB" repeats
    // it.
    twice.Group(Tokens(u"ab")).Add(BackReference(0));
    EXPECT_EQ(FindAll(doc, twice.Patterns), (TFound { "abAB", "abab" }));
    // With soExactMatch the case must repeat too, leaving only "abab".
    EXPECT_EQ(FindAll(doc, twice.Patterns, soExactMatch), (TFound { "abab" }));

    // A repeated group: the reference repeats what the whole group took.
    THandPattern repeated;
    std::vector<std::unique_ptr<TToken>> letter;
    letter.push_back(Set({ { u'x', u'z' } }));
    // The one-letter group repeats up to three times, greedily, taking "xyz". The reference must
    // then repeat all three letters, not only the last one taken.
    repeated.Group(std::move(letter), 1, 3, true).Add(BackReference(0));
    EXPECT_EQ(FindAll(doc, repeated.Patterns), (TFound { "xyzxyz" }));
}

TEST(SearchMatcherTree, BackReferenceAcrossParagraphs)
{
    TDoc doc;
    // Four paragraphs: "x12", "34x12", "34x" and "35".
    OpenRtfBody(doc, "x12\\par 34x12\\par 34x\\par 35");
    THandPattern pattern;
    std::vector<std::unique_ptr<TToken>> inner;
    inner.push_back(Char(u'1'));
    inner.push_back(Char(u'2'));
    inner.push_back(Char(SearchCode::ParagraphMark, true));
    inner.push_back(Char(u'3'));
    // The match spans three paragraphs. After it, the only x left is followed by a paragraph mark,
    // not by "12", so no second match exists.
    pattern.Text(u"x").Group(std::move(inner)).Text(u"4x").Add(BackReference(0));
    EXPECT_EQ(FindAll(doc, pattern.Patterns), (TFound { "x12^p34x12^p3" }));
}

TEST(SearchMatcherTree, EmptyGroupRepetitionsEnd)
{
    // A group that can match nothing, repeated without bound, must not loop.
    TDoc doc;
    OpenRtfBody(doc, "bbb");
    THandPattern pattern;
    std::vector<std::unique_ptr<TToken>> inner;
    inner.push_back(Repeat(Char(u'a'), 0, 1, true));
    // The body has no a, so each repetition of the group takes nothing. The matcher must stop
    // repeating the empty group and let "b" match, once per b.
    pattern.Group(std::move(inner), 1, TToken::Unbounded, true).Text(u"b");
    EXPECT_EQ(FindAll(doc, pattern.Patterns), (TFound { "b", "b", "b" }));
}

TEST(SearchMatcherTree, Anchors)
{
    TDoc doc;
    OpenRtfBody(doc, "cat concat cats\\par cat");
    THandPattern start;
    start.Add(Anchor(TTokenKind::WordStart)).Text(u"cat");
    // WordStart rejects the cat inside "concat" but keeps "cats" and the cat of the second
    // paragraph.
    EXPECT_EQ(FindAll(doc, start.Patterns), (TFound { "cat", "cat", "cat" }));
    THandPattern whole;
    whole.Add(Anchor(TTokenKind::WordStart)).Text(u"cat").Add(Anchor(TTokenKind::WordEnd));
    // With both anchors "cats" drops out as well, leaving two.
    EXPECT_EQ(FindAll(doc, whole.Patterns).size(), 2u);
    THandPattern paragraph;
    paragraph.Add(Anchor(TTokenKind::ParagraphStart)).Text(u"cat");
    TSearchMatcher paragraphs(doc, paragraph.Patterns, 0, NoFormat(), nullptr);
    TSearchResult result;
    // Starting at offset 1 passes the first paragraph's leading cat, so the next cat at a
    // paragraph start is in paragraph 1.
    ASSERT_TRUE(paragraphs.SearchFrom(At(0, 1), At(0, 1), result, 0, false));
    EXPECT_EQ(result.Start.Paragraph, 1);
    EXPECT_EQ(result.Start.Offset, 0);
}

TEST(SearchMatcherTree, ElisionApostropheSeparatesWordsInFrenchOnly)
{
    const struct
    {
        std::string_view Body;
        size_t Found;
    } cases[] = {
        { "{\\lang1036 l'eau}", 1 },
        { "{\\lang1040 dell'eau}", 1 },
        { "{\\lang1033 l'eau}", 0 },
    };
    // The first two language ids make the apostrophe end a word, so "eau" starts one; the third
    // does not.
    for (const auto& c : cases) {
        TDoc doc;
        OpenRtfBody(doc, c.Body);
        THandPattern pattern;
        pattern.Add(Anchor(TTokenKind::WordStart)).Text(u"eau");
        EXPECT_EQ(FindAll(doc, pattern.Patterns).size(), c.Found) << c.Body;
    }
}

TEST(SearchMatcherTree, WordSeparatorsFollowTheLanguageOfApostrophes)
{
    const struct
    {
        std::string_view Body; // the apostrophe-like character at offset 1
        bool Separator;
    } cases[] = {
        { "{\\lang1036 l'eau}", true },
        { "{\\lang1036 l\\'92eau}", true },
        { "{\\lang1036 l`eau}", true },
        { "{\\lang1036 l\\'b4eau}", true },
        { "{\\lang1040 l'eau}", true },
        { "{\\lang1033 l'eau}", false },
        { "{\\lang1033 l\\'92eau}", false },
        { "{\\lang1049 l\\'b4eau}", false }, // Cyrillic has a letter at 180
        { "{\\lang1036 l-eau}", true },      // a separator in every language
    };
    for (const auto& c : cases) {
        TDoc doc;
        OpenRtfBody(doc, c.Body);
        // IsWordSeparatorAt gets the paragraph, the code and its offset, so it can take the
        // language in force at that offset into account.
        EXPECT_EQ(IsWordSeparatorAt(doc, 0, doc.Par(0)->CodeAt(1), 1), c.Separator) << c.Body;
        // Offset 0 is the letter l in every body, which must never separate words.
        EXPECT_FALSE(IsWordSeparatorAt(doc, 0, doc.Par(0)->CodeAt(0), 0)) << c.Body;
    }
}

TEST(SearchMatcherTree, ParagraphEndsStoriesAndTables)
{
    TDoc doc;
    // In order: two paragraphs of main text, a table row of two cells, a paragraph with a footnote
    // reference whose note begins "Start of note.", and a last paragraph.
    OpenRtfBody(doc, "the end\\par Start x\\par "
                     "\\trowd\\cellx2000\\cellx4000 \\intbl y1\\cell y2\\cell\\row "
                     "\\pard after{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} "
                     "Start of note.}\\par last");
    THandPattern across;
    across.Text(u"end").Add(Char(SearchCode::ParagraphMark, true)).Text(u"Start");
    // A paragraph mark may be matched between two plain paragraphs of the main text.
    EXPECT_EQ(FindAll(doc, across.Patterns), (TFound { "end^pStart" }));
    // Not from before a table into its first cell, not over a cell's end.
    THandPattern intoTable;
    intoTable.Text(u"x").Add(Char(SearchCode::ParagraphMark, true)).Text(u"y");
    // x^py would run from the paragraph before the table into its first cell.
    EXPECT_TRUE(FindAll(doc, intoTable.Patterns).empty());
    THandPattern overCell;
    overCell.Text(u"1").Add(Char(SearchCode::AnyCharacter)).Text(u"y");
    // 1?y would run from "y1" over its cell's end into "y2".
    EXPECT_TRUE(FindAll(doc, overCell.Patterns).empty());
    THandPattern inCell;
    inCell.Text(u"y2");
    // Text wholly inside one cell is found as usual.
    EXPECT_EQ(FindAll(doc, inCell.Patterns), (TFound { "y2" }));
    // Not from the main text into the notes; the note's own text is found.
    THandPattern intoNotes;
    intoNotes.Text(u"last")
        .Add(Char(SearchCode::ParagraphMark, true))
        .Add(Char(SearchCode::AnyCharacter));
    EXPECT_TRUE(FindAll(doc, intoNotes.Patterns).empty());
    THandPattern note;
    note.Text(u"Start of");
    EXPECT_EQ(FindAll(doc, note.Patterns), (TFound { "Start of" }));
    THandPattern mark;
    mark.Add(Char(SearchCode::FootnoteMark, true));
    EXPECT_EQ(FindAll(doc, mark.Patterns).size(), 2u); // the reference and the note's number
    THandPattern endnote;
    endnote.Add(Char(SearchCode::EndnoteMark, true));
    // Without \ftnalt the note is a footnote, so there is no endnote mark to find.
    EXPECT_TRUE(FindAll(doc, endnote.Patterns).empty());
}

TEST(SearchMatcherTree, ContextPartsAreMatchedButNotFound)
{
    TDoc doc;
    OpenRtfBody(doc, "abcdef xdefghi abcdefghi");
    THandPattern pattern;
    // Only the last of the three occurrences has both contexts, so the reported part is its "def".
    pattern.Text(u"abcdefghi").Splits(3, 6);
    EXPECT_EQ(FindAll(doc, pattern.Patterns), (TFound { "def" }));
    TSearchMatcher matcher(doc, pattern.Patterns, 0, NoFormat(), nullptr);
    TSearchResult result;
    ASSERT_TRUE(matcher.SearchFrom(At(0, 0), At(0, 0), result, 0, false));
    // The found part begins at 18, three past the whole match at 15.
    EXPECT_EQ(result.Start.Offset, 18);
    EXPECT_EQ(doc.Search.LastMatch.Start.Offset, 15); // the whole match, contexts included
    EXPECT_EQ(doc.Search.LastMatch.End.Offset, 24);
}

TEST(SearchMatcherTree, OptionalHyphensArePassedOverAndTrimmed)
{
    TDoc doc;
    // Optional hyphens lie inside "hyphen", before "word" and after it.
    OpenRtfBody(doc, "hy\\-phen \\-word\\-");
    THandPattern hyphen;
    hyphen.Text(u"hyphen");
    // With SkipOptionalHyphens left as it is, the text matches across the hidden hyphen, and the
    // found part keeps that hyphen.
    EXPECT_EQ(FindAll(doc, hyphen.Patterns), (TFound { "hy^-phen" }));
    THandPattern word;
    word.Add(Repeat(Set({ { u'a', u'z' } }), 1, TToken::Unbounded, true));
    // The letter run passes over the inner hyphen, but the hyphens before and after "word" are
    // trimmed from the found part.
    EXPECT_EQ(FindAll(doc, word.Patterns), (TFound { "hy^-phen", "word" }));
    // A search for optional hyphens sees them.
    THandPattern visible;
    visible.Patterns.SkipOptionalHyphens = false;
    visible.Text(u"hyphen");
    // With optional hyphens visible, "hyphen" no longer matches "hy^-phen".
    EXPECT_TRUE(FindAll(doc, visible.Patterns).empty());
}

TEST(SearchMatcherTree, BackwardSearchesEndBeforeTheirStart)
{
    TDoc doc;
    OpenRtfBody(doc, "one word two word three");
    THandPattern pattern;
    pattern.Text(u"word");
    // From right after the second occurrence: that one.
    EXPECT_EQ(FindFrom(doc, pattern.Patterns, soBackward, At(0, 17), At(0, 17)), "word");
    TSearchMatcher matcher(doc, pattern.Patterns, soBackward, NoFormat(), nullptr);
    TSearchResult result;
    // Start 16 lies inside the second "word", but the limit of 17 admits a match ending there, so
    // the occurrence at 13 is found.
    ASSERT_TRUE(matcher.SearchFrom(At(0, 16), At(0, 17), result, 0, false));
    EXPECT_EQ(result.Start.Offset, 13);
    // From inside the second: the first.
    ASSERT_TRUE(matcher.SearchFrom(At(0, 15), At(0, 15), result, 0, false));
    EXPECT_EQ(result.Start.Offset, 4);
    // The first "word" spans 4 to 8, so nothing ends at or before 6.
    EXPECT_FALSE(matcher.SearchFrom(At(0, 6), At(0, 6), result, 0, false));
    // Backward across paragraphs.
    TDoc two;
    OpenRtfBody(two, "word\\par none");
    TSearchMatcher back(two, pattern.Patterns, soBackward, NoFormat(), nullptr);
    // Starting from the end of "none" in paragraph 1, the search crosses back into paragraph 0.
    ASSERT_TRUE(back.SearchFrom(At(1, 4), At(1, 4), result, 0, false));
    EXPECT_EQ(result.Start.Paragraph, 0);
}

TEST(SearchMatcherTree, EmptyDocumentsAndParagraphs)
{
    THandPattern pattern;
    pattern.Text(u"b");
    // Both directions run over the same bodies.
    for (const uint8_t options : { uint8_t { 0 }, uint8_t { soBackward } }) {
        TDoc empty;
        OpenRtfBody(empty, "");
        EXPECT_EQ(FindFrom(empty, pattern.Patterns, options, At(0, 0), At(0, 0)), "<none>");
        TDoc gaps;
        // Empty paragraphs on both sides of "b" must be stepped over in either direction.
        OpenRtfBody(gaps, "\\par \\par b\\par \\par ");
        const TTextPosition end = At(gaps.ParCount() - 1, gaps.Par(gaps.ParCount() - 1)->Length());
        // options is 0 or soBackward, so a nonzero value means backward, starting at the
        // document's end.
        const TTextPosition start = options ? end : At(0, 0);
        EXPECT_EQ(FindFrom(gaps, pattern.Patterns, options, start, start), "b") << int(options);
    }
}

// Random trees over random short documents: every search ends, and every found part is a
// non-empty range of the document that the whole match holds.
TEST(SearchMatcherTree, RandomPatternsGiveWellFormedResults)
{
    // A fixed seed draws the same 300 cases on every run, so a failure can be reproduced.
    std::mt19937 random(20261215);
    const auto pick = [&](int32_t n) {
        return static_cast<int32_t>(random() % static_cast<uint32_t>(n));
    };
    // RTF pieces: letters, a space, a tab, a paragraph mark, an optional hyphen, an apostrophe and
    // a no-break space.
    const char* pieces[] = { "a", "b", "A", " ", "\\tab ", "\\par ", "\\-", "'", "\\~" };
    const auto leaf = [&]() -> std::unique_ptr<TToken> {
        // Seven leaf kinds with equal odds; the default case is the letter class.
        switch (pick(7)) {
        case 0:
            return Char(u"abA "[pick(4)]);
        case 1:
            return Char(SearchCode::AnyCharacter);
        case 2:
            return Char(SearchCode::ParagraphMark, true);
        case 3:
            return Set({ { u'a', u'b' } }, pick(2) == 0);
        case 4:
            return Anchor(pick(2) ? TTokenKind::WordStart : TTokenKind::WordEnd);
        case 5:
            return Anchor(TTokenKind::ParagraphStart);
        default:
            return Char(SearchCode::AnyLetter);
        }
    };
    const auto repeat = [&](std::unique_ptr<TToken> token) {
        // Kinds at or after WordStart, and half of all other tokens, come back unrepeated.
        if (token->Kind >= TTokenKind::WordStart || pick(2))
            return token;
        const int32_t min = pick(3);
        return Repeat(std::move(token), min,
                      pick(3) ? min + pick(3) + (min == 0) : TToken::Unbounded, pick(2) == 0);
    };
    for (int round = 0; round < 300; ++round) {
        std::string body;
        // pick(25) gives 0 to 24 and the loop runs down to 0 inclusive, so a body has 1 to 25
        // pieces.
        for (int i = pick(25); i >= 0; --i)
            body += pieces[pick(9)];
        TDoc doc;
        OpenRtfBody(doc, body);
        THandPattern pattern;
        // By the same counting, 1 to 4 top-level items, and 1 to 3 tokens per group.
        for (int i = pick(4); i >= 0; --i) {
            if (pick(4) == 0) {
                std::vector<std::unique_ptr<TToken>> inner;
                for (int j = pick(3); j >= 0; --j)
                    inner.push_back(repeat(leaf()));
                // A group's minimum is 0 or 1 and its maximum 2 or Unbounded, so groups may be
                // optional.
                pattern.Group(std::move(inner), pick(2), pick(2) ? 2 : TToken::Unbounded,
                              pick(2) == 0);
            } else if (!pattern.Patterns.FindRoot.Groups.empty() && pick(4) == 0) {
                pattern.Add(BackReference(
                    pick(static_cast<int32_t>(pattern.Patterns.FindRoot.Groups.size()))));
            } else {
                pattern.Add(repeat(leaf()));
            }
        }
        pattern.Patterns.SkipOptionalHyphens = pick(2) == 0;
        const TTextRange whole = doc.GetWholeRange();
        for (const uint8_t options :
             { uint8_t { 0 }, uint8_t { soBackward }, uint8_t { soExactMatch } }) {
            TSearchMatcher matcher(doc, pattern.Patterns, options, NoFormat(), nullptr);
            // Backward searches begin at the document's end; the others begin at its start.
            TTextPosition from = options == soBackward ? whole.End : whole.Start;
            TSearchResult result;
            // At most 50 matches per search keeps each round bounded even when the pattern keeps
            // matching.
            for (int found = 0; found < 50 && matcher.SearchFrom(from, from, result, 0, false);
                 ++found) {
                // Each found part must be non-empty, lie inside the whole match recorded in
                // doc.Search.LastMatch, and not pass the document's end.
                ASSERT_LT(ComparePositions(result.Start, result.End), 0) << body << " " << round;
                ASSERT_LE(ComparePositions(doc.Search.LastMatch.Start, result.Start), 0);
                ASSERT_LE(ComparePositions(result.End, doc.Search.LastMatch.End), 0);
                ASSERT_LE(ComparePositions(result.End, whole.End), 0);
                if (options == soBackward) {
                    // A backward match must end no later than the position its search started
                    // from.
                    ASSERT_LE(ComparePositions(doc.Search.LastMatch.End, from), 0)
                        << body << " " << round;
                    from = result.Start;
                    // Stepping one position before the last found start makes the next backward
                    // search progress; the round ends when no earlier position exists.
                    if (!StepPositionBack(doc, from))
                        break;
                } else {
                    from = result.End;
                }
            }
        }
    }
}

TEST(SearchMatcherTree, ScopeBoundsMatches)
{
    TDoc doc;
    OpenRtfBody(doc, "cat cat cat cat");
    // InSelection makes the search consult ScopeFragment's ranges.
    doc.Search.Scope = TSearchState::InSelection;
    TCompoundFragment& scope = *doc.Search.ScopeFragment;
    // Unsorted and touching on purpose: the matcher orders them itself.
    scope.SetRange(0, 12, 0, 15);
    scope.Insert(1, TTextRange { At(0, 4), At(0, 6) });
    scope.Insert(2, TTextRange { At(0, 6), At(0, 7) });
    THandPattern pattern;
    pattern.Text(u"cat");
    TSearchMatcher matcher(doc, pattern.Patterns, 0, NoFormat(), nullptr);
    // The touching ranges join into 4 to 7. The ends 7 and 15 count as inside, 8 and 0 do not.
    EXPECT_TRUE(matcher.IsInSearchScope(At(0, 4)));
    EXPECT_TRUE(matcher.IsInSearchScope(At(0, 7)));
    EXPECT_FALSE(matcher.IsInSearchScope(At(0, 8)));
    EXPECT_FALSE(matcher.IsInSearchScope(At(0, 0)));
    EXPECT_TRUE(matcher.IsInSearchScope(At(0, 15)));
    // Only the cats at 4 and 12 lie wholly inside the scope.
    EXPECT_EQ(FindAll(doc, pattern.Patterns), (TFound { "cat", "cat" }));
    // A match may not run out of the scope.
    scope.SetRange(0, 0, 0, 2);
    // A scope of 0 to 2 is shorter than "cat", so no match fits.
    EXPECT_TRUE(FindAll(doc, pattern.Patterns).empty());
}

TEST(SearchMatcherTree, FormatConditions)
{
    TDoc doc;
    OpenRtfBody(doc,
                "{\\colortbl;\\red255\\green255\\blue0;\\red255\\green0\\blue0;}"
                "cat {\\b cat} {\\highlight1 c{\\cf2 at}}\\par \\li1008 cat\\par \\li1010 cat\\par "
                "\\pard\\li1100 cat");
    THandPattern pattern;
    pattern.Text(u"cat");
    TFindFormat bold;
    ResetFindFormat(bold);
    bold.Char[TCharAttr::Bold] = 1;
    // Only the second cat is bold.
    EXPECT_EQ(FindAll(doc, pattern.Patterns, 0, &bold).size(), 1u);
    TFindFormat highlighted;
    ResetFindFormat(highlighted);
    highlighted.Char[TCharAttr::Highlight] = ColorAny;
    // ColorAny accepts any highlight colour, which matches the third cat.
    EXPECT_EQ(FindAll(doc, pattern.Patterns, 0, &highlighted).size(), 1u);
    // A condition on what fields show through takes the character's full format.
    TFindFormat red;
    ResetFindFormat(red);
    red.Char[TCharAttr::Color] = 0x0000FF;
    // Only "at" of the third cat has colour 2, so no whole "cat" meets the condition, while "at"
    // alone does.
    EXPECT_EQ(FindAll(doc, pattern.Patterns, 0, &red).size(), 0u);
    THandPattern at;
    at.Text(u"at");
    EXPECT_EQ(FindAll(doc, at.Patterns, 0, &red).size(), 1u);
    // Indents that differ by less than a hundredth of the unit count equal (1008 and
    // 1010 twips are 0.70 inch or 1.78 cm, 1100 twips 0.76 inch or 1.94 cm).
    for (const uint8_t unit : { muInches, muCentimetres }) {
        // Measurements is a global option, saved and restored so later tests see the same unit.
        const uint8_t saved = GetOptions().General.Measurements;
        GetOptions().General.Measurements = unit;
        TFindFormat indent;
        ResetFindFormat(indent);
        indent.Par[TParAttr::LeftIndent] = 1008;
        // Paragraphs 1 and 2 match in both units; paragraph 0 has no indent and paragraph 3 is too
        // far off.
        EXPECT_EQ(FindAll(doc, pattern.Patterns, 0, &indent).size(), 2u) << int(unit);
        GetOptions().General.Measurements = saved;
    }
    TFindFormat indent;
    ResetFindFormat(indent);
    indent.Par[TParAttr::LeftIndent] = 1100;
    // Only the last paragraph is at 1100 twips.
    EXPECT_EQ(FindAll(doc, pattern.Patterns, 0, &indent).size(), 1u);
    TFindFormat style;
    ResetFindFormat(style);
    style.StyleName = "No such style";
    // A style name that does not exist matches nothing.
    EXPECT_TRUE(FindAll(doc, pattern.Patterns, 0, &style).empty());
    style.StyleName = "Normal";
    // Every cat is in Normal: three in the first paragraph and one in each of the other three.
    EXPECT_EQ(FindAll(doc, pattern.Patterns, 0, &style).size(), 6u);
}

TEST(SearchMatcherTree, ProgressCancelsALongSearch)
{
    TDoc doc;
    OpenRtfBody(doc, std::string(20000, 'a'));
    THandPattern pattern;
    std::vector<std::unique_ptr<TToken>> inner;
    inner.push_back(Repeat(Char(SearchCode::AnyCharacter), 1, TToken::Unbounded, false));
    // A lazy nested group followed by an x that never occurs gives a search long enough to reach
    // three message steps.
    pattern.Group(std::move(inner), 1, TToken::Unbounded, false).Text(u"x");
    TFakeProgress progress;
    progress.CancelAfter = 3;
    TSearchMatcher matcher(doc, pattern.Patterns, 0, NoFormat(), &progress);
    TSearchResult result;
    EXPECT_FALSE(matcher.SearchFrom(At(0, 0), At(0, 0), result, 0, false));
    // Cancelled tells a stopped search apart from one that simply found nothing.
    EXPECT_TRUE(matcher.Cancelled());
    EXPECT_EQ(progress.Steps, 3);

    // A scan that never gets past the first character of a text steps messages too.
    TDoc longer;
    // The x comes only after 50,000 a's, and cancelling after one step must end the scan before it
    // gets there.
    OpenRtfBody(longer, std::string(50000, 'a') + "x");
    THandPattern absent;
    absent.Text(u"x");
    TFakeProgress scan;
    scan.CancelAfter = 1;
    TSearchMatcher scanning(longer, absent.Patterns, 0, NoFormat(), &scan);
    EXPECT_FALSE(scanning.SearchFrom(At(0, 0), At(0, 0), result, 0, false));
    EXPECT_TRUE(scanning.Cancelled());
}

TEST(SearchMatcherTree, ProgressPositionCountsParagraphs)
{
    TDoc doc;
    // Four paragraphs, with d in the last.
    OpenRtfBody(doc, "a\\par b\\par c\\par d");
    THandPattern pattern;
    pattern.Text(u"d");
    TFakeProgress progress;
    TSearchMatcher matcher(doc, pattern.Patterns, 0, NoFormat(), &progress);
    TSearchResult result;
    // Base 10 with reporting on gives 11, 12 and 13: the base plus the index of each paragraph the
    // search enters after the first.
    ASSERT_TRUE(matcher.SearchFrom(At(0, 0), At(0, 0), result, 10, true));
    EXPECT_EQ(progress.Positions, (std::vector<int32_t> { 11, 12, 13 }));
    EXPECT_FALSE(matcher.Cancelled());
}

} // namespace

namespace {

// --- Patterns as the user types them ---------------------------------------------------

struct TCompiledCase
{
    std::string_view Body;
    std::u16string_view Pattern;
    uint8_t Options; // soWildcards compiles with wildcards, soWholeWords with whole words
    TFound Found;
};

// Compiles with wildcards and whole words taken from the option bits, and fails with the
// compiler's Refusal text when the pattern is refused. The same options then reach the matcher, so
// soExactMatch still applies.
void ExpectFinds(const TCompiledCase& c)
{
    TDoc doc;
    OpenRtfBody(doc, c.Body);
    TSearchPatterns patterns;
    const TCompileResult compiled = patterns.CompileFind(
        c.Pattern, (c.Options & soWildcards) != 0, (c.Options & soWholeWords) != 0, NoFormat());
    ASSERT_TRUE(compiled.Ok) << WideToUtf8(c.Pattern) << ": " << compiled.Refusal;
    EXPECT_EQ(FindAll(doc, patterns, c.Options), c.Found)
        << c.Body << " / " << WideToUtf8(c.Pattern) << " / " << int(c.Options);
}

TEST(SearchMatcher, PlainTextAndCaretEscapes)
{
    // As the expected parts show, ^s, ^=, ^+ and ^~ name special spaces, dashes and hyphens. ^w
    // takes a run of white space. ^$, ^#, ^U, ^L and ^? take classes of one character. ^u233 names
    // a code by its decimal number.
    const TCompiledCase cases[] = {
        { "Caf\\'e9 cafe CAFE", u"cafe", 0, { "Caf\xC3\xA9", "cafe", "CAFE" } },
        { "Caf\\'e9 cafe CAFE", u"cafe", soExactMatch, { "cafe" } },
        { "a b a\\~b a\\u8194?b", u"a b", 0, { "a b", "a^sb", "a<19>b" } },
        { "a b a\\~b a\\u8194?b", u"a b", soExactMatch, { "a b" } },
        { "a b a\\~b a\\u8194?b", u"a^sb", 0, { "a^sb" } },
        { "1-2 1\\endash 2", u"1-2", 0, { "1-2", "1^=2" } },
        { "1-2 1\\endash 2 1\\emdash 2", u"1^=2", 0, { "1^=2" } },
        { "1-2 1\\endash 2 1\\emdash 2", u"1^+2", 0, { "1^+2" } },
        { "1-2 1\\_2", u"1^~2", 0, { "1^~2" } },
        { "\"x\" \\ldblquote x\\rdblquote", u"\"x\"", 0, { "\"x\"", "\xE2\x80\x9Cx\xE2\x80\x9D" } },
        { "a\\tab b a b", u"a^tb", 0, { "a^tb" } },
        { "a\\line b", u"a^lb", 0, { "a^lb" } },
        { "a\\par b", u"a^pb", 0, { "a^pb" } },
        { "a^b a\\u94?b", u"a^^b", 0, { "a^b", "a^b" } },
        { "a \\tab  b ab", u"a^wb", 0, { "a ^t b" } },
        { "x1 y2 zz", u"^$^#", 0, { "x1", "y2" } },
        { "Ab aB ab", u"^U^L", 0, { "Ab" } },
        { "Ab aB ab", u"^?^U", 0, { "aB" } },
        { "caf\\'e9 cafe", u"caf^u233", 0, { "caf\xC3\xA9" } },
        { "hy\\-phen hyphen", u"hy^-phen", 0, { "hy^-phen" } },
        // Brackets and wildcard characters are plain text without wildcards.
        { "colour colou@r", u"colou@r", 0, { "colou@r" } },
        { "a*b axb", u"a*b", 0, { "a*b" } },
    };
    for (const TCompiledCase& c : cases)
        ExpectFinds(c);
}

TEST(SearchMatcher, WholeWords)
{
    // Whole words reject the cat in "concat" and in "cats", but keep "cat." because the full stop
    // does not belong to the word.
    const TCompiledCase cases[] = {
        { "cat concat cats cat.", u"cat", soWholeWords, { "cat", "cat" } },
        { "cat concat cats cat.", u"cat", 0, { "cat", "cat", "cat", "cat" } },
        // Anchors go only beside word characters: ".x" may follow a letter.
        { "a.x b .x", u".x", soWholeWords, { ".x", ".x" } },
    };
    for (const TCompiledCase& c : cases)
        ExpectFinds(c);
}

TEST(SearchMatcher, Wildcards)
{
    constexpr uint8_t w = soWildcards;
    // Many patterns here are the wildcard form of hand-built tests above: "*b" of
    // LeadingWildcardIsHeldToItsMinimum, "(ab)\1" of GroupsAndBackReferences, "abc|def|ghi" of
    // ContextPartsAreMatchedButNotFound. {2-3} behaves like {2,3}, and "<<" anchors at a
    // paragraph's start.
    const TCompiledCase cases[] = {
        { "colr colour colouur", u"colou@r", w, { "colour", "colouur" } },
        { "cat cot cut ct", u"c?t", w, { "cat", "cot", "cut" } },
        { "aaab", u"*b", w, { "ab" } },
        { "abxxb", u"a*b", w, { "ab" } },
        { "xaaaay", u"xa{2}", w, { "xaa" } },
        { "xaaaay", u"xa{2,}", w, { "xaaaa" } },
        { "xaaaay", u"xa{1,3}", w, { "xaaa" } },
        { "xay xaay", u"xa{2-3}y", w, { "xaay" } },
        { "bat cat rat", u"[bc]at", w, { "bat", "cat" } },
        { "bat cat rat", u"[!bc]at", w, { "rat" } },
        { "a1 b22 c333", u"[a-z][0-9]{2,}", w, { "b22", "c333" } },
        { "Smith John", u"(<[A-Z]@>) (<[A-Z]@>)", w, { "Smith John" } },
        { "abAB abab", u"(ab)\\1", w, { "abAB", "abab" } },
        { "abAB abab", u"(ab)\\1", w | soExactMatch, { "abab" } },
        { "cat concat cats", u"<cat>", w, { "cat" } },
        { "cat concat\\par cat", u"<<cat", w, { "cat", "cat" } },
        { "x cat\\par cat", u"<<cat", w, { "cat" } },
        { "abcdef xdefghi abcdefghi", u"abc|def|ghi", w, { "def" } },
        { "a*b axb", u"a\\*b", w, { "a*b" } },
        { "end\\par Start", u"end^pStart", w, { "end^pStart" } },
        // "*" takes paragraph marks as any other character.
        { "a x\\par y b", u"a*b", w, { "a x^py b" } },
        // A leading wildcard that needs several characters still gets them.
        { "abxc", u"?{3,}c", w, { "abxc" } },
        // "@" after a group is as few repetitions as possible, a count as many.
        { "ababab", u"(ab)@", w, { "ab", "ab", "ab" } },
        { "ababab", u"(ab){2,}", w, { "ababab" } },
        { "a\\par ba\\par b", u"(a^pb)\\1", w, { "a^pba^pb" } },
        // The letters of a range bring their ligatures along.
        { "\\'e6 \\'9c \\'c6", u"[a-z]", w | soExactMatch, { "\xC3\xA6", "\xC5\x93" } },
        { "abcdef abcxyz", u"abc|def", w, { "def" } },
        { "x\\u8194?y", u"x[ ]y", w, { "x<19>y" } },
        { "x\\u8194?y", u"x[ ]y", w | soExactMatch, {} },
    };
    for (const TCompiledCase& c : cases)
        ExpectFinds(c);
}

TEST(SearchMatcher, BreaksAndNoteMarks)
{
    // ^m, ^n and ^b find what \page, \column and \sect write. ^f finds both the footnote reference
    // and the number in its note. ^e finds them only when \ftnalt makes the note an endnote. ^2
    // finds the footnote marks too.
    const TCompiledCase cases[] = {
        { "a\\page b", u"a^m", 0, { "a^m" } },
        { "a\\column b", u"a^n", 0, { "a^n" } },
        { "a\\sect b", u"a^b", 0, { "a^b" } },
        { "a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note.}",
          u"^f",
          0,
          { "<17>", "<17>" } },
        { "a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note.}", u"^e", 0, {} },
        { "a{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} End.}",
          u"^e",
          0,
          { "<17>", "<17>" } },
        { "a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note.}",
          u"^2",
          0,
          { "<17>", "<17>" } },
    };
    for (const TCompiledCase& c : cases)
        ExpectFinds(c);
}

TEST(SearchMatcher, Pictures)
{
    // A one-pixel bitmap wrapped as an RTF picture, placed between "a" and "b".
    const std::string picture =
        RtfPngPicture(MakeTestBitmap(1, 1, [](int32_t, int32_t) { return 0u; }), 200, 200);
    const std::string body = "a" + picture + "b axb a b";
    // Both ^g and ^1 find the picture, with and without wildcards, and RangeText writes it as ^g.
    for (const std::u16string_view pattern : { u"a^gb", u"a^1b" }) {
        ExpectFinds({ body, pattern, 0, { "a^gb" } });
        ExpectFinds({ body, pattern, soWildcards, { "a^gb" } });
    }
}

TEST(SearchMatcher, WholeWordsFollowTheLanguageOfApostrophes)
{
    // Whether the apostrophe in "cat's" ends the word depends on the paragraph's language, as in
    // WordSeparatorsFollowTheLanguageOfApostrophes.
    const TCompiledCase cases[] = {
        { "{\\lang1036 l'eau}", u"eau", soWholeWords, { "eau" } },
        { "{\\lang1033 cat's}", u"cat", soWholeWords, {} },
        { "{\\lang1036 cat's}", u"cat", soWholeWords, { "cat" } },
    };
    for (const TCompiledCase& c : cases)
        ExpectFinds(c);
}

TEST(SearchMatcher, FormatOnlySearch)
{
    TDoc doc;
    OpenRtfBody(doc, "cat {\\b big dog} x {\\b y}");
    TSearchPatterns patterns;
    TFindFormat bold;
    ResetFindFormat(bold);
    bold.Char[TCharAttr::Bold] = 1;
    // An empty pattern with a format condition compiles to a format-only search.
    ASSERT_TRUE(patterns.CompileFind(u"", false, false, bold).Ok);
    EXPECT_TRUE(patterns.FormatOnly);
    // Each found part is a whole run of bold text, spaces included, not split at words.
    EXPECT_EQ(FindAll(doc, patterns, 0, &bold), (TFound { "big dog", "y" }));

    // A paragraph condition finds whole paragraphs, marks included.
    TDoc paragraphs;
    OpenRtfBody(paragraphs, "one\\par \\li1008 two\\par \\pard three\\par \\li1008 four");
    TFindFormat indent;
    ResetFindFormat(indent);
    indent.Par[TParAttr::LeftIndent] = 1008;
    ASSERT_TRUE(patterns.CompileFind(u"", false, false, indent).Ok);
    // The last indented paragraph has no mark to include, so "four" comes without ^p.
    EXPECT_EQ(FindAll(paragraphs, patterns, 0, &indent), (TFound { "two^p", "four" }));
}

TEST(SearchMatcher, BackwardFromAfterAndFromInsideAnOccurrence)
{
    TDoc doc;
    OpenRtfBody(doc, "one word two word three");
    TSearchPatterns patterns;
    ASSERT_TRUE(patterns.CompileFind(u"word", false, false, NoFormat()).Ok);
    // The compiled pattern must behave like the hand-built one in
    // BackwardSearchesEndBeforeTheirStart.
    EXPECT_EQ(FindFrom(doc, patterns, soBackward, At(0, 16), At(0, 17)), "word");
    TSearchMatcher matcher(doc, patterns, soBackward, NoFormat(), nullptr);
    TSearchResult result;
    // From inside the second word, with a limit of 15 that no match can end at, the search finds
    // the first word at 4.
    ASSERT_TRUE(matcher.SearchFrom(At(0, 14), At(0, 15), result, 0, false));
    EXPECT_EQ(result.Start.Offset, 4);
}

} // namespace
