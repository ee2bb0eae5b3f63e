#include "SearchTestSupport.h"

#include "documents/ClipboardManager.h"
#include "editing/OwnedOperation.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/StyleList.h"
#include "model/UndoNames.h"
#include "panels/SearchMatcher.h"
#include "platform/ClipboardFormats.h"
#include "support/FakeClipboard.h"

#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

TTextPosition P(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    return position;
}

// One token of a find pattern's found part and the text it matched.
struct TMatched
{
    TTextPosition Start;
    TTextPosition End;
    bool Group { false };
};

// One token of a replacement.
struct TReplaceItem
{
    enum TKind
    {
        Text,
        Code,
        Reference, // a group by number; 0 for "^&"
        Clipboard,
    };
    TKind Kind;
    std::u16string Characters;
    int32_t Value { 0 };
};

TReplaceItem Lit(std::u16string text)
{
    return { TReplaceItem::Text, std::move(text), 0 };
}
TReplaceItem Code(uint16_t code)
{
    return { TReplaceItem::Code, {}, code };
}
TReplaceItem Ref(int32_t group)
{
    return { TReplaceItem::Reference, {}, group };
}
TReplaceItem Whole()
{
    return Ref(0);
}
TReplaceItem Clip()
{
    return { TReplaceItem::Clipboard, {}, 0 };
}

class SearchReplaceTest : public ::testing::Test
{
protected:
    SearchReplaceTest()
    {
        // Moved words must not be spaced apart by the program's own paste option.
        GetOptions().Edit.Flags |= TEditOptions::efWiseCutAndPaste;
        ResetFindFormat(core.ReplaceFormat);
    }
    ~SearchReplaceTest() override { GetOptions().Edit.Flags = m_savedEditFlags; }

    // The find pattern as the matcher leaves it after a match: one top-level token per
    // matched part, groups numbered in order. Returns the found range.
    TSearchResult Matched(std::initializer_list<TMatched> tokens)
    {
        TToken& root = patterns.FindRoot;
        root.Children.clear();
        root.Groups.clear();
        for (const TMatched& matched : tokens) {
            auto token = std::make_unique<TToken>(matched.Group ? TTokenKind::Sequence
                                                                : TTokenKind::Character);
            token->Start = matched.Start;
            token->End = matched.End;
            if (matched.Group)
                root.Groups.push_back(token.get());
            root.Children.push_back(std::move(token));
        }
        TSearchResult found;
        found.Found = true;
        found.Start = tokens.begin()->Start;
        found.End = (tokens.end() - 1)->End;
        return found;
    }

    // The found range as one plain token (a literal find text).
    TSearchResult MatchedText(TTextPosition start, TTextPosition end)
    {
        return Matched({ { start, end, false } });
    }

    void Replacement(const std::vector<TReplaceItem>& items)
    {
        TToken& root = patterns.ReplaceRoot;
        root.Children.clear();
        for (const TReplaceItem& item : items) {
            const auto add = [&root](TTokenKind kind) -> TToken& {
                root.Children.push_back(std::make_unique<TToken>(kind));
                return *root.Children.back();
            };
            switch (item.Kind) {
            case TReplaceItem::Text:
                for (char16_t c : item.Characters)
                    add(TTokenKind::Character).Code = c;
                break;
            case TReplaceItem::Code:
                add(TTokenKind::Character).Code = static_cast<uint16_t>(item.Value);
                break;
            case TReplaceItem::Reference:
                add(TTokenKind::BackReference).GroupIndex = item.Value - 1;
                break;
            case TReplaceItem::Clipboard:
                add(TTokenKind::Character).Code = SearchCode::ClipboardContents;
                break;
            }
        }
    }

    // Compiles both texts and finds the first occurrence from the start of the document.
    TSearchResult FindFirst(std::string_view find, std::string_view replace, uint8_t options)
    {
        const bool wildcards = (options & soWildcards) != 0;
        EXPECT_TRUE(patterns
                        .CompileFind(U16(find), wildcards, (options & soWholeWords) != 0,
                                     core.FindFormat)
                        .Ok)
            << find;
        EXPECT_TRUE(patterns.CompileReplace(U16(replace), wildcards).Ok) << replace;
        TSearchMatcher matcher(Doc(), patterns, options, core.FindFormat, nullptr);
        TSearchResult found;
        EXPECT_TRUE(matcher.SearchFrom(P(0, 0), P(0, 0), found, 0, false)) << find;
        return found;
    }

    // Replaces in a "Find/Replace" step of its own, as the commands do, and checks that
    // one undo and one redo take the document back and forth exactly.
    void Replace(const TSearchResult& found)
    {
        const std::string before = SaveToMemory(Doc());
        const size_t steps = Doc().History.size();
        {
            TOwnedOperation operation(Doc(), unFindReplace);
            core.ReplaceFound(Doc(), found);
            operation.Finish();
        }
        EXPECT_EQ(SensitiveOperationDepth(), 0);
        ASSERT_EQ(Doc().History.size(), steps + 1) << "one undo step";
        const std::string after = SaveToMemory(Doc());
        const std::string text = Text();
        Doc().Undo(true);
        EXPECT_EQ(SaveToMemory(Doc()), before) << "undo";
        Doc().Redo();
        EXPECT_EQ(SaveToMemory(Doc()), after) << "redo";
        EXPECT_EQ(Text(), text);
    }

    std::string Text() { return MainTextWithEscapes(Doc()); }

    // The attribute of the character at the offset.
    int32_t CharAttr(int32_t paragraph, int32_t offset, TCharAttr attribute)
    {
        TCharFormat format;
        Doc().GetCharFormatInPar(paragraph, offset + 1, format);
        return format[attribute];
    }

    // Whether every character of the span is bold (1) or none is (0); -1 mixed.
    int32_t BoldOf(int32_t paragraph, int32_t offset, int32_t length)
    {
        int32_t seen = -2;
        for (int32_t i = offset; i < offset + length; ++i) {
            const int32_t bold = CharAttr(paragraph, i, TCharAttr::Bold) ? 1 : 0;
            seen = seen == -2 || seen == bold ? bold : -1;
        }
        return seen;
    }

    // Each case opens a document of its own.
    void Open(std::string_view body)
    {
        m_doc = std::make_unique<TDoc>();
        OpenRtfBody(*m_doc, body);
    }
    TDoc& Doc() { return *m_doc; }

    TSearchPatterns patterns;
    TFindReplaceCore core { patterns };

private:
    std::unique_ptr<TDoc> m_doc { std::make_unique<TDoc>() };
    uint16_t m_savedEditFlags { GetOptions().Edit.Flags };
};

TEST_F(SearchReplaceTest, SwappedGroupsKeepTheirOwnFormatting)
{
    Open("Smith {\\b John}\\par next");
    // '(<[A-Z]@>) (<[A-Z]@>)' over 'Smith John', replaced by '\2 \1'.
    const TSearchResult found = Matched({ { P(0, 0), P(0, 5), true },
                                          { P(0, 5), P(0, 6), false },
                                          { P(0, 6), P(0, 10), true } });
    Replacement({ Ref(2), Lit(u" "), Ref(1) });
    Replace(found);
    EXPECT_EQ(Text(), "John Smith^pnext");
    EXPECT_EQ(BoldOf(0, 0, 4), 1) << "John moved with its formatting";
    EXPECT_EQ(BoldOf(0, 5, 5), 0) << "Smith stayed as it was";
    EXPECT_EQ(Doc().Caret.Offset, 10);
    EXPECT_EQ(Doc().Caret.Paragraph, 0);
}

// The groups of 'one two six' in every order the replacement may ask for them: the
// pieces not yet placed must follow each move, insertion and deletion before them.
TEST_F(SearchReplaceTest, PiecesFollowEveryEditBeforeThem)
{
    struct TCase
    {
        const char* Name;
        std::vector<TReplaceItem> Items;
        const char* Result;
    };
    const TCase cases[] = {
        { "reversed", { Ref(3), Lit(u" "), Ref(2), Lit(u" "), Ref(1) }, "six two one|" },
        { "first only", { Ref(1) }, "one|" },
        { "last only", { Ref(3) }, "six|" },
        { "middle twice in brackets", { Lit(u"["), Ref(2), Ref(2), Lit(u"]") }, "[twotwo]|" },
        { "first around the last", { Ref(1), Ref(3), Ref(1) }, "onesixone|" },
        { "literal between kept groups", { Ref(1), Lit(u"+"), Ref(2) }, "one+two|" },
        { "last before first, middle dropped", { Ref(3), Lit(u"-"), Ref(1) }, "six-one|" },
        { "literals only", { Lit(u"x") }, "x|" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open("<one two six>");
        const TSearchResult found = Matched({ { P(0, 1), P(0, 4), true },
                                              { P(0, 4), P(0, 5), false },
                                              { P(0, 5), P(0, 8), true },
                                              { P(0, 8), P(0, 9), false },
                                              { P(0, 9), P(0, 12), true } });
        Replacement(c.Items);
        Replace(found);
        std::string expected = std::string("<") + c.Result;
        expected.replace(expected.find('|'), 1, ">");
        EXPECT_EQ(Text(), expected);
    }
}

// The context parts of the find pattern must match but stay as they are, and a group that
// matched nothing gives nothing: 'abc|(d)(x*)ef|ghi' replaced by '\2[\1]'.
TEST_F(SearchReplaceTest, OnlyTheFoundPartBetweenTheContextsIsReplaced)
{
    Open("abcdefghi");
    TSearchResult found = Matched({ { P(0, 0), P(0, 3), false },
                                    { P(0, 3), P(0, 4), true },
                                    { P(0, 4), P(0, 4), true },
                                    { P(0, 4), P(0, 6), false },
                                    { P(0, 6), P(0, 9), false } });
    patterns.FindRoot.FirstSplit = 1;
    patterns.FindRoot.SecondSplit = 4;
    found.Start = P(0, 3);
    found.End = P(0, 6);
    Replacement({ Ref(2), Lit(u"["), Ref(1), Lit(u"]") });
    Replace(found);
    EXPECT_EQ(Text(), "abc[d]ghi");
}

// Random replacements of the three groups of 'one two six' (each group any number of
// times, in any order, between literals that may break the paragraph) give the text a
// plain concatenation gives.
TEST_F(SearchReplaceTest, RandomReferencesGiveTheConcatenatedText)
{
    const std::string groups[] = { "one", "two", "six" };
    // Literal runs, a paragraph mark among them, and how the text shows them.
    const std::pair<TReplaceItem, const char*> literals[] = {
        { Lit(u"x"), "x" },
        { Lit(u"yz"), "yz" },
        { Code(SearchCode::ParagraphMark), "^p" },
    };
    std::mt19937 random(17);
    for (int round = 0; round < 600; ++round) {
        std::vector<TReplaceItem> items;
        std::string expected = "<";
        const int count = static_cast<int>(random() % 7);
        for (int i = 0; i < count; ++i) {
            if (random() % 3 == 0) {
                const auto& [item, shown] = literals[random() % 3];
                items.push_back(item);
                expected += shown;
            } else {
                const int group = static_cast<int>(random() % 3);
                items.push_back(Ref(group + 1));
                expected += groups[group];
            }
        }
        expected += ">";
        SCOPED_TRACE(expected);
        // The groups with blanks between them, or side by side.
        const bool spaced = round % 2 == 0;
        Open(spaced ? "<one two six>" : "<onetwosix>");
        const TSearchResult found =
            spaced ? Matched({ { P(0, 1), P(0, 4), true },
                               { P(0, 4), P(0, 5), false },
                               { P(0, 5), P(0, 8), true },
                               { P(0, 8), P(0, 9), false },
                               { P(0, 9), P(0, 12), true } })
                   : Matched({ { P(0, 1), P(0, 4), true },
                               { P(0, 4), P(0, 7), true },
                               { P(0, 7), P(0, 10), true } });
        Replacement(items);
        Replace(found);
        ASSERT_EQ(Text(), expected);
    }
}

TEST_F(SearchReplaceTest, NewTextTakesWhatTheFoundTextHadInCommon)
{
    struct TCase
    {
        const char* Name;
        const char* Body;
        int32_t Bold; // of the new 'dog'
    };
    const TCase cases[] = {
        { "wholly bold", "a {\\b cat} sat", 1 },
        { "wholly plain", "a cat sat", 0 },
        // Bold is not common to the found text; the replaced text's start gives 'dog'
        // its look.
        { "partly bold", "a ca{\\b t} sat", 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.Body);
        const TSearchResult found = MatchedText(P(0, 2), P(0, 5));
        Replacement({ Lit(u"dog") });
        Replace(found);
        EXPECT_EQ(Text(), "a dog sat");
        EXPECT_EQ(BoldOf(0, 2, 3), c.Bold);
        EXPECT_EQ(BoldOf(0, 5, 4), 0) << "the text after it is untouched";
    }
}

TEST_F(SearchReplaceTest, FoundTextTwiceKeepsTheFirstAndCopiesTheSecond)
{
    Open("a {\\i cat} sat");
    const TSearchResult found = MatchedText(P(0, 2), P(0, 5));
    Replacement({ Whole(), Whole() });
    Replace(found);
    EXPECT_EQ(Text(), "a catcat sat");
    for (int32_t i = 2; i < 8; ++i)
        EXPECT_NE(CharAttr(0, i, TCharAttr::Italic), 0) << i;
    EXPECT_EQ(CharAttr(0, 8, TCharAttr::Italic), 0);
}

TEST_F(SearchReplaceTest, FoundTextBetweenLiterals)
{
    Open("a cat sat");
    const TSearchResult found = MatchedText(P(0, 2), P(0, 5));
    Replacement({ Lit(u"<"), Whole(), Lit(u">") });
    Replace(found);
    EXPECT_EQ(Text(), "a <cat> sat");
}

TEST_F(SearchReplaceTest, EmptyReplacementDeletesOrOnlyFormats)
{
    Open("a cat sat");
    Replacement({});
    Replace(MatchedText(P(0, 2), P(0, 5)));
    EXPECT_EQ(Text(), "a  sat");

    Open("a cat sat");
    ResetFindFormat(core.ReplaceFormat);
    core.ReplaceFormat.Char[TCharAttr::Bold] = 1;
    Replace(MatchedText(P(0, 2), P(0, 5)));
    EXPECT_EQ(Text(), "a cat sat");
    EXPECT_EQ(BoldOf(0, 2, 3), 1);
    EXPECT_EQ(BoldOf(0, 5, 4), 0);
    EXPECT_EQ(Doc().Caret.Offset, 5) << "the caret at the end of the formatted text";
}

TEST_F(SearchReplaceTest, ReplacementFormatGoesOverTheNewText)
{
    Open("a cat sat");
    ResetFindFormat(core.ReplaceFormat);
    core.ReplaceFormat.Char[TCharAttr::Italic] = 1;
    Replacement({ Lit(u"mouse") });
    Replace(MatchedText(P(0, 2), P(0, 5)));
    EXPECT_EQ(Text(), "a mouse sat");
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(CharAttr(0, i, TCharAttr::Italic) != 0, i >= 2 && i < 7) << i;
}

// The replacement format's style, when the document has it, goes over the new text's
// paragraphs, and its paragraph format after it.
TEST_F(SearchReplaceTest, ReplacementStyleAndParagraphFormat)
{
    Open("{\\stylesheet{\\s0 Normal;}{\\s1\\qc Centred;}}\\pard a cat sat\\par next");
    ASSERT_TRUE(Doc().Styles);
    const int32_t centred = Doc().Styles->IndexOfDisplayName("Centred");
    ASSERT_GE(centred, 0);
    core.ReplaceFormat.StyleName = "Centred";
    core.ReplaceFormat.Par[TParAttr::RightIndent] = 720;
    Replacement({ Lit(u"dog") });
    Replace(MatchedText(P(0, 2), P(0, 5)));
    EXPECT_EQ(Text(), "a dog sat^pnext");
    EXPECT_EQ(Doc().Par(0)->Format[TParAttr::Style], centred);
    EXPECT_EQ(Doc().Par(0)->Format[TParAttr::RightIndent], 720);
    EXPECT_NE(Doc().Par(1)->Format[TParAttr::Style], centred);
}

TEST_F(SearchReplaceTest, TrailingParagraphMarkSplitsAndKeepsItsOwnFormat)
{
    Open("a {\\b cat} sat\\par next");
    // The scope runs to the end of the first paragraph; the origin lies after the found
    // text. Both must keep covering the same text.
    Doc().Search.ScopeFragment->SetRange(0, 0, 0, 10);
    Doc().SearchOrigin.reset(NewFragment());
    Doc().SearchOrigin->SetRange(0, 7, 0, 7);
    Replacement({ Lit(u"dog"), Code(SearchCode::ParagraphMark) });
    Replace(MatchedText(P(0, 2), P(0, 5)));
    EXPECT_EQ(Text(), "a dog^p sat^pnext");
    EXPECT_EQ(BoldOf(0, 2, 3), 1);
    EXPECT_EQ(BoldOf(1, 0, 4), 0);
    EXPECT_EQ(Doc().Caret.Paragraph, 1);
    EXPECT_EQ(Doc().Caret.Offset, 0);
    const TTextRange& scope = Doc().Search.ScopeFragment->Item(0);
    EXPECT_EQ(scope.End.Paragraph, 1);
    EXPECT_EQ(scope.End.Offset, 5);
    EXPECT_EQ(Doc().SearchOrigin->Item(0).Start.Paragraph, 1);
    EXPECT_EQ(Doc().SearchOrigin->Item(0).Start.Offset, 2);
}

TEST_F(SearchReplaceTest, FoundTextAcrossParagraphs)
{
    struct TCase
    {
        const char* Name;
        TTextPosition Start;
        TTextPosition End;
        const char* Result;
    };
    const TCase cases[] = {
        { "end^pStart", P(0, 3), P(1, 5), "thex^pnext" },
        // An end after a paragraph's mark is the start of the next paragraph.
        { "a whole paragraph, end past its mark", P(0, 0), P(0, 7), "xStart^pnext" },
        { "a whole paragraph, end at the next start", P(0, 0), P(1, 0), "xStart^pnext" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open("theend\\par Start\\par next");
        Replacement({ Lit(u"x") });
        Replace(MatchedText(c.Start, c.End));
        EXPECT_EQ(Text(), c.Result);
    }
}

TEST_F(SearchReplaceTest, UnchangedTextStillMakesAStep)
{
    Open("a cat sat");
    ResetFindFormat(core.ReplaceFormat);
    core.ReplaceFormat.StyleName = "No such style";
    Replacement({});
    const size_t steps = Doc().History.size();
    {
        TOwnedOperation operation(Doc(), unFindReplace);
        core.ReplaceFound(Doc(), MatchedText(P(0, 2), P(0, 5)));
        EXPECT_EQ(operation.Step().SubOperations.size(), 1u);
        operation.Finish();
    }
    EXPECT_EQ(Doc().History.size(), steps + 1);
    EXPECT_EQ(Text(), "a cat sat");
}

// A result that is no occurrence of this document changes nothing and records nothing.
TEST_F(SearchReplaceTest, NoOccurrenceNoChange)
{
    struct TCase
    {
        const char* Name;
        bool Found;
        TTextPosition Start;
        TTextPosition End;
    };
    const TCase cases[] = {
        { "not found", false, P(0, 2), P(0, 5) },
        { "ends before it starts", true, P(0, 5), P(0, 2) },
        { "a paragraph beyond the document", true, P(0, 2), P(7, 1) },
        { "an offset beyond the paragraph", true, P(0, 2), P(0, 99) },
        { "a negative offset", true, P(0, -1), P(0, 2) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open("a cat sat");
        Replacement({ Lit(u"dog") });
        TSearchResult result;
        result.Found = c.Found;
        result.Start = c.Start;
        result.End = c.End;
        const std::string before = SaveToMemory(Doc());
        TOwnedOperation operation(Doc(), unFindReplace);
        core.ReplaceFound(Doc(), result);
        EXPECT_TRUE(operation.Step().SubOperations.empty());
        operation.Discard();
        EXPECT_EQ(SaveToMemory(Doc()), before);
    }
}

TEST_F(SearchReplaceTest, ClipboardContentsGoInAtTheirPlace)
{
    TFakeSystemClipboard clipboard;
    TClipboardManager manager;
    SetClipboardManager(&manager);
    clipboard.Offer({ { CF_UNICODETEXT, std::string("X\0Y\0", 4) } });
    const bool reads = manager.Open(0) && manager.HasFormat(CF_UNICODETEXT);
    manager.Close();
    if (reads) {
        Open("a cat sat");
        Replacement({ Lit(u"<"), Clip(), Whole(), Lit(u">") });
        Replace(MatchedText(P(0, 2), P(0, 5)));
        EXPECT_EQ(Text(), "a <XYcat> sat");
        EXPECT_EQ(Doc().Search.PastingInReplace, 0);
    }
    SetClipboardManager(nullptr);
    if (!reads)
        GTEST_SKIP() << "the clipboard manager does not read the clipboard";
}

// The whole path: the texts compiled, the occurrence found by the matcher, replaced.
TEST_F(SearchReplaceTest, CompiledPatternsReplaceWhatTheMatcherFound)
{
    struct TCase
    {
        const char* Name;
        const char* Body;
        const char* Find;
        const char* Replace;
        uint8_t Options;
        const char* Result;
    };
    const TCase cases[] = {
        { "names swapped", "Smith {\\b John} said", "(<[A-Z]@>) (<[A-Z]@>)", "\\2 \\1",
          soWildcards, "John Smith said" },
        { "groups reversed around a literal", "xabcx", "(a)(b)(c)", "\\3-\\1", soWildcards,
          "xc-ax" },
        // After the moved middle group and the first one, the last is next in place.
        { "middle moved first", "xabcx", "(a)(b)(c)", "\\2\\1\\3y", soWildcards, "xbacyx" },
        { "found text doubled", "a cat.", "cat", "^&^&", 0, "a catcat." },
        { "found text in a caret", "a cat.", "cat", "^^^&^^", 0, "a ^cat^." },
        { "across a paragraph end", "the end\\par Start here", "end^pStart", "x", 0,
          "the x here" },
        { "a paragraph mark at the end", "a cat sat", "cat", "dog^p", 0, "a dog^p sat" },
        { "a paragraph mark found", "a cat\\par next", "cat^p", "dog", 0, "a dognext" },
        { "a paragraph mark found and kept", "a cat\\par next", "(cat)(^13)", "\\2\\1",
          soWildcards, "a ^pcatnext" },
        { "deleted", "a cat sat", "cat ", "", 0, "a sat" },
        { "whole words only", "cats cat.", "cat", "dog", soWholeWords, "cats dog." },
        // Last, for the check of its codes below: no-break spaces and hyphens read as
        // blanks and hyphens in the text.
        { "special characters", "a cat.", "cat", "1^t2^s3^+4^=5^~6^l7", 0,
          "a 1^t2 3^+4^=5-6^l7." },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.Body);
        Replace(FindFirst(c.Find, c.Replace, c.Options));
        EXPECT_EQ(Text(), c.Result);
    }
    // The special characters went in as the document's own codes.
    EXPECT_EQ(Doc().Par(0)->CodeAt(5), ccNoBreakSpace);
    EXPECT_EQ(Doc().Par(0)->CodeAt(11), ccNoBreakHyphen);
    // The moved name kept its own formatting.
    Open("Smith {\\b John} said");
    Replace(FindFirst("(<[A-Z]@>) (<[A-Z]@>)", "\\2 \\1", soWildcards));
    EXPECT_EQ(BoldOf(0, 0, 4), 1);
    EXPECT_EQ(BoldOf(0, 5, 5), 0);
}

} // namespace
