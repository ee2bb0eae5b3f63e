/*
 * Tests how styles turn into formats and how the style list is kept. Format differences are
 * applied over a format while the visible indent edge is kept, and a style's based-on chain is
 * resolved over the document defaults. Other tests cover textual descriptions, code-page
 * conversion of names, relinking on delete, chain and derived lookups, copying, importing with
 * user questions, and the built-in style table. ExpectIndexesMatchPositions checks the rule that
 * each style's Style paragraph attribute equals its index in the list. The import tests replace
 * the message presenter with a queue of answers.
 */
#include "model/Style.h"

#include "foundation/CodePages.h"
#include "foundation/HotKeyText.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "support/StyleBuilder.h"

#include <gtest/gtest.h>

namespace {

// Collects the names in list order, so a whole list can be compared at once.
std::vector<std::string> Names(const TStyleList& list)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.Count(); ++i)
        names.push_back(list[i].Name);
    return names;
}

// Delete, Import and Assign must keep each style's stored index equal to its position.
void ExpectIndexesMatchPositions(const TStyleList& list)
{
    for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list[i].ParDiffs[TParAttr::Style], i) << list[i].Name;
}

// --- Format differences ------------------------------------------------------------

TEST(ApplyParFormatDiffs, IndentsKeepTheVisibleLeftEdge)
{
    // Short alias so that unset fields line up in the table.
    constexpr int32_t U = NotSet;
    // When only the left indent is set over a hanging indent, the new value becomes the leftmost
    // visible edge: -360 with 1440 gives left 1800, so the first line starts at 1440. When only
    // the first indent is set, left moves so that the leftmost of left and left plus first stays
    // put: -360 and 720 have their edge at 360, and a new first of -200 gives 560. An unset first
    // counts as 0.
    const struct
    {
        int32_t First, Left;         // the format
        int32_t DiffFirst, DiffLeft; // what the style sets
        int32_t WantFirst, WantLeft;
    } cases[] = {
        { -360, 720, U, 1440, -360, 1800 }, // hanging: the body edge goes to 1440
        { 360, 720, U, 1440, 360, 1440 },
        { -360, U, U, 1440, -360, 1800 },
        { -360, 720, -200, U, -200, 560 }, // edge stays at 360
        { 0, 720, -200, U, -200, 920 },    // edge stays at 720
        { -360, 720, 200, U, 200, 360 },
        { U, 720, -200, U, -200, 920 },
        { 100, 200, -50, 300, -50, 300 }, // both set: taken as they are
        { U, U, U, 500, U, 500 },         // nothing to keep
        { 100, 200, U, U, 100, 200 },
        { INT32_MIN + 1, 0, U, INT32_MAX, INT32_MIN + 1, INT32_MAX }, // damaged: saturates
    };
    for (const auto& c : cases) {
        TParFormat format = DefaultParFormat();
        format[TParAttr::FirstIndent] = c.First;
        format[TParAttr::LeftIndent] = c.Left;
        TParFormat diffs = UnsetParFormat();
        diffs[TParAttr::FirstIndent] = c.DiffFirst;
        diffs[TParAttr::LeftIndent] = c.DiffLeft;
        ApplyParFormatDiffs(format, diffs);
        EXPECT_EQ(format[TParAttr::FirstIndent], c.WantFirst) << c.First << " " << c.Left;
        EXPECT_EQ(format[TParAttr::LeftIndent], c.WantLeft) << c.First << " " << c.Left;
    }

    // Other attributes are copied when set, and an unset difference leaves the default, as
    // LineSpacing 240 shows.
    TParFormat format = DefaultParFormat();
    TParFormat diffs = UnsetParFormat();
    diffs[TParAttr::SpaceAfter] = 120;
    diffs[TParAttr::InTable] = 1;
    ApplyParFormatDiffs(format, diffs);
    EXPECT_EQ(format[TParAttr::SpaceAfter], 120);
    EXPECT_EQ(format[TParAttr::InTable], 1);
    EXPECT_EQ(format[TParAttr::LineSpacing], 240);
}

// Base (0): bold, German, space after, hanging indent, heading level.
// Quote (1), based on Base: italic, left indent 1440.
class ResolveStyleTest : public testing::Test
{
protected:
    // Size 30 goes into the document's default character format, which resolution starts from.
    // Quote is index 1 and is based on index 0.
    void SetUp() override
    {
        m_doc.DefaultCharFormat[TCharAttr::Size] = 30;
        TStyle& base = AddStyle(*m_doc.Styles, "Base");
        base.CharDiffs[TCharAttr::Bold] = 1;
        base.CharDiffs[TCharAttr::Language] = 1031;
        base.ParDiffs[TParAttr::SpaceAfter] = 120;
        base.ParDiffs[TParAttr::FirstIndent] = -360;
        base.ParDiffs[TParAttr::LeftIndent] = 720;
        base.ParDiffs[TParAttr::OutlineLevel] = 0;
        TStyle& quote = AddStyle(*m_doc.Styles, "Quote", 0);
        quote.CharDiffs[TCharAttr::Italic] = 1;
        quote.ParDiffs[TParAttr::LeftIndent] = 1440;
    }

    TStyle& Quote() { return (*m_doc.Styles)[1]; }

    TDoc m_doc;
};

// Quote resolves as Base, then Quote. Quote's left indent of 1440 over Base's hanging -360 gives
// 1800 by the indent rule. Language stays NotSet unless rsKeepLanguage is passed, and Style is the
// resolved style's index.
TEST_F(ResolveStyleTest, ChainOverTheDocumentDefaults)
{
    TCharFormat character;
    TParFormat paragraph;
    ResolveStyleFormat(Quote(), &character, &paragraph, 0);
    EXPECT_EQ(character[TCharAttr::Size], 30);
    EXPECT_EQ(character[TCharAttr::Bold], 1);
    EXPECT_EQ(character[TCharAttr::Italic], 1);
    EXPECT_EQ(character[TCharAttr::Language], NotSet);
    EXPECT_EQ(paragraph[TParAttr::FirstIndent], -360);
    EXPECT_EQ(paragraph[TParAttr::LeftIndent], 1800);
    EXPECT_EQ(paragraph[TParAttr::SpaceAfter], 120);
    EXPECT_EQ(paragraph[TParAttr::WidowControl], 0);
    EXPECT_EQ(paragraph[TParAttr::InTable], NotSet);
    EXPECT_EQ(paragraph[TParAttr::Style], 1);
    // The base's outline level is its own: an unset one means body text.
    EXPECT_EQ(paragraph[TParAttr::OutlineLevel], 9);
    EXPECT_EQ(paragraph[TParAttr::List], 0);
    EXPECT_EQ(paragraph[TParAttr::ListLevel], 0);

    // Only the character format is wanted here, so the paragraph pointer is null.
    ResolveStyleFormat(Quote(), &character, nullptr, rsKeepLanguage);
    EXPECT_EQ(character[TCharAttr::Language], 1031);
}

// rsUnsetBase starts from an unset format instead of the defaults, so Size, LineSpacing and
// OutlineLevel stay NotSet. A list level without a list is dropped. Once List is set, the level 3
// survives even without the flag.
TEST_F(ResolveStyleTest, UnsetBaseKeepsWhatNoStyleSets)
{
    Quote().ParDiffs[TParAttr::ListLevel] = 3;
    TCharFormat character;
    TParFormat paragraph;
    ResolveStyleFormat(Quote(), &character, &paragraph, rsUnsetBase);
    EXPECT_EQ(character[TCharAttr::Size], NotSet);
    EXPECT_EQ(character[TCharAttr::Bold], 1);
    EXPECT_EQ(paragraph[TParAttr::LineSpacing], NotSet);
    EXPECT_EQ(paragraph[TParAttr::OutlineLevel], NotSet);
    EXPECT_EQ(paragraph[TParAttr::ListLevel], NotSet); // no list

    Quote().ParDiffs[TParAttr::List] = 5;
    ResolveStyleFormat(Quote(), nullptr, &paragraph, 0);
    EXPECT_EQ(paragraph[TParAttr::List], 5);
    EXPECT_EQ(paragraph[TParAttr::ListLevel], 3);
}

// Because each style is applied once, Quote still gives 1800. Base alone gives 720: its first and
// left indents are both set, so they are taken as they are.
TEST_F(ResolveStyleTest, LoopingChainAppliesEachStyleOnce)
{
    (*m_doc.Styles)[0].BasedOn = 1; // damaged file: Base and Quote based on each other
    TParFormat paragraph;
    ResolveStyleFormat(Quote(), nullptr, &paragraph, 0);
    EXPECT_EQ(paragraph[TParAttr::LeftIndent], 1800);
    ResolveStyleFormat((*m_doc.Styles)[0], nullptr, &paragraph, 0);
    EXPECT_EQ(paragraph[TParAttr::LeftIndent], 720);

    // A style with no owner list cannot follow BasedOn, so it gives the defaults with InTable
    // unset, since loose has no differences of its own.
    TStyle loose; // in no list: only its own differences
    loose.BasedOn = 0;
    ResolveStyleFormat(loose, nullptr, &paragraph, 0);
    EXPECT_EQ(paragraph, [] {
        TParFormat format = DefaultParFormat();
        format[TParAttr::InTable] = NotSet;
        return format;
    }());
}

// With WithBasedOn, the based-on name comes first, followed by " + " only if the style has
// differences of its own. The hot key line follows a "\r\n" only when another line comes before
// it.
TEST(DescribeStyle, BasedOnNameDifferencesAndHotKey)
{
    TDoc doc;
    TStyleList& list = *doc.Styles;
    AddStyle(list, "Base").CharDiffs[TCharAttr::Bold] = 1;
    TStyle& quote = AddStyle(list, "Quote", 0);
    quote.CharDiffs[TCharAttr::Italic] = 1;
    TStyle& plain = AddStyle(list, "Plain", 0);
    TStyle& root = AddStyle(list, "Root");
    const std::string key = "Hot key: Ctrl+Shift+Q";
    const int32_t ctrlShiftQ = static_cast<int32_t>(MakeHotKey(hkCtrl | hkShift, 'Q'));

    const struct
    {
        TStyle* Style;
        bool WithBasedOn;
        int32_t HotKey;
        std::string Text;
    } cases[] = {
        { &quote, true, 0, "Base + italic" },
        { &quote, false, 0, "italic" },
        { &plain, true, 0, "Base" }, // nothing of its own: the based-on name alone
        { &plain, false, 0, "" },
        { &root, false, ctrlShiftQ, key }, // no line break before the only line
        { &plain, true, ctrlShiftQ, "Base\r\n" + key },
        { &quote, false, ctrlShiftQ, "italic\r\n" + key },
    };
    // The hot key is cleared after each row because the same styles serve several rows.
    for (const auto& c : cases) {
        c.Style->HotKey = c.HotKey;
        EXPECT_EQ(DescribeStyle(*c.Style, c.WithBasedOn), c.Text) << c.Style->Name;
        c.Style->HotKey = 0;
    }

    // A root style described with its based-on prefix names the default font and size.
    const std::string rootText = DescribeStyle(list[0], true);
    EXPECT_NE(rootText.find("font size"), std::string::npos) << rootText;
    // The root's own differences follow its default font and size after "; ".
    EXPECT_EQ(rootText.substr(rootText.size() - 6), "; bold");
    EXPECT_EQ(DescribeStyle(list[0], false), "bold");

    // A style in no list, based on an index, describes only itself.
    TStyle loose;
    loose.BasedOn = 0;
    loose.CharDiffs[TCharAttr::Italic] = 1;
    EXPECT_EQ(DescribeStyle(loose, false), "italic");
}

// Names are code-page bytes; what the user reads and types is Unicode.
TEST(StyleNames, ConvertThroughTheDefaultCodePage)
{
    // The default code page is global, so it is restored at the end.
    const int32_t saved = GetDefaultCodePage();
    const struct
    {
        int32_t CodePage;
        std::string Stored;
        std::u16string Shown;
        std::string Utf8;
    } cases[] = {
        { 1252, "Caf\xE9", u"Caf\u00E9", "Caf\xC3\xA9" },
        { 1252, "Plain", u"Plain", "Plain" },
        { 1251, "\xCF\xF0\xEE", u"\u041F\u0440\u043E", "\xD0\x9F\xD1\x80\xD0\xBE" },
        { 1252, "", u"", "" },
    };
    // Each row checks conversion to wide and to UTF-8, and the way back from wide to the stored
    // bytes.
    for (const auto& c : cases) {
        SetDefaultCodePage(c.CodePage);
        EXPECT_EQ(StyleNameToWide(c.Stored), c.Shown) << c.Stored;
        EXPECT_EQ(StyleNameToUtf8(c.Stored), c.Utf8) << c.Stored;
        EXPECT_EQ(StyleNameFromWide(c.Shown), c.Stored) << c.Stored;
    }
    // A letter the code page lacks cannot be kept as itself.
    SetDefaultCodePage(1252);
    // A letter the code page cannot hold is stored as '?'.
    EXPECT_EQ(StyleNameFromWide(u"A\u041F"), "A?");
    SetDefaultCodePage(saved);
}

TEST(DescribeStyle, TheBasedOnNameIsUtf8LikeTheRestOfTheText)
{
    const int32_t saved = GetDefaultCodePage();
    SetDefaultCodePage(1252);
    TDoc doc;
    TStyleList& list = *doc.Styles;
    AddStyle(list, "Citaci\xF3n");
    TStyle& quote = AddStyle(list, "Quote", 0);
    quote.CharDiffs[TCharAttr::Italic] = 1;
    // The based-on name is converted to UTF-8 before it is joined to the differences.
    EXPECT_EQ(DescribeStyle(quote, true), "Citaci\xC3\xB3n + italic");
    SetDefaultCodePage(saved);
}

TEST(StyleTypes, HeadingsAndLowerCaseRtfNames)
{
    const struct
    {
        int32_t Type;
        bool Heading;
        bool LowerCase;
    } cases[] = {
        { -1, false, false }, { 0, false, false },  { 1, true, true },    { 9, true, true },
        { 10, false, true },  { 28, false, false }, { 29, false, true },  { 45, false, false },
        { 46, false, true },  { 47, false, false }, { 91, false, false },
    };
    // Each BuiltInType is checked on a fresh style; -1 and types past the table answer false to
    // both.
    for (const auto& c : cases) {
        TStyle style;
        style.BuiltInType = c.Type;
        EXPECT_EQ(IsHeadingStyleType(style), c.Heading) << c.Type;
        EXPECT_EQ(UsesLowerCaseRtfName(style), c.LowerCase) << c.Type;
    }
}

// --- The list ------------------------------------------------------------------------

TEST(StyleList, DeleteRelinksBasedOnAndNextStyles)
{
    // AddStyle takes a name, a based-on index and a next-style index, in that order.
    TStyleList list;
    AddStyle(list, "Normal", -1, 0);
    AddStyle(list, "A", 0);
    AddStyle(list, "B", 0, 3);
    AddStyle(list, "C", 1, 2);
    AddStyle(list, "D", -1, 5);
    AddStyle(list, "E", 3, 3);

    // Deleting C at index 3 (based on A, next B): E, based on C, takes A as its base. Next-style
    // links to C, from B and E, go to Normal at 0, and D's next of 5 becomes 4 because E moved
    // down.
    list.Delete(3);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "Normal", "A", "B", "D", "E" }));
    EXPECT_EQ(list[4].BasedOn, 1);   // E took C's base
    EXPECT_EQ(list[4].NextStyle, 0); // links to C go to Normal
    EXPECT_EQ(list[2].NextStyle, 0);
    EXPECT_EQ(list[3].NextStyle, 4); // E moved down
    ExpectIndexesMatchPositions(list);

    // With Normal gone, A loses its base. Links that pointed at Normal now point at the style
    // itself: E at 3 and B at 1.
    list.Delete(0);
    EXPECT_EQ(list[0].BasedOn, -1);
    EXPECT_EQ(list[3].NextStyle, 3); // next was Normal: now the style itself
    EXPECT_EQ(list[1].NextStyle, 1);
    ExpectIndexesMatchPositions(list);

    // A style based on itself is dropped like any other, and F ends with no base. Indexes outside
    // the list are ignored by Delete.
    list[0].BasedOn = 0; // damaged: based on itself
    AddStyle(list, "F", 0);
    list.Delete(0);
    EXPECT_EQ(list[list.Count() - 1].BasedOn, -1);
    list.Delete(99);
    list.Delete(-1);
}

// The chain lists bases nearest first, without the style itself, and a base outside the list ends
// it, so Orphan's chain is empty.
TEST(StyleList, ChainsStopAtTheFirstRepeatedStyle)
{
    TStyleList list;
    AddStyle(list, "Root");       // 0
    AddStyle(list, "Child", 0);   // 1
    AddStyle(list, "Grand", 1);   // 2
    AddStyle(list, "Second", 0);  // 3
    AddStyle(list, "Grand2", 3);  // 4
    AddStyle(list, "Orphan", 99); // 5

    std::vector<int32_t> chain;
    list.GetBasedOnChain(2, chain);
    EXPECT_EQ(chain, (std::vector<int32_t> { 1, 0 }));
    chain.clear();
    list.GetBasedOnChain(5, chain);
    EXPECT_TRUE(chain.empty());

    // Recursive collection goes depth first, and non-recursive collection gives only direct
    // children.
    std::vector<int32_t> derived;
    list.CollectDerived(0, derived, TRecursive::Yes);
    EXPECT_EQ(derived, (std::vector<int32_t> { 1, 2, 3, 4 }));
    derived.clear();
    list.CollectDerived(0, derived, TRecursive::No);
    EXPECT_EQ(derived, (std::vector<int32_t> { 1, 3 }));

    // With the loop, the chain from Root stops at Root itself. Derived styles of Child go 2, then
    // 0, then Root's children 3 and 4, and Child itself never comes back.
    list[0].BasedOn = 2; // a loop Root -> Grand -> Child -> Root
    chain.clear();
    list.GetBasedOnChain(0, chain);
    EXPECT_EQ(chain, (std::vector<int32_t> { 2, 1 }));
    derived.clear();
    list.CollectDerived(1, derived, TRecursive::Yes);
    EXPECT_EQ(derived, (std::vector<int32_t> { 2, 0, 3, 4 }));
}

TEST(StyleList, LookupsFindTheLastMatch)
{
    TStyleList list;
    AddStyle(list, "Body");
    TStyle& quote = AddStyle(list, "Quote");
    quote.DisplayName = "Citation";
    quote.HotKey = 0x4051;
    quote.ParDiffs[TParAttr::List] = 7;
    quote.ParDiffs[TParAttr::ListLevel] = 1;
    TStyle& body = AddStyle(list, "BODY");
    body.BuiltInType = 66;
    // Accented names match across case by the locale's rules; 0xC9/0xE9 are É/é in 1252.
    AddStyle(list, "R\xC9SUM\xC9");

    // "Body" and "BODY" both match "body", and the later index wins. Name lookup ignores display
    // names.
    EXPECT_EQ(list.IndexOfName("body"), 2);
    EXPECT_EQ(list.IndexOfName("r\xE9sum\xE9"), 3);
    EXPECT_EQ(list.IndexOfName("resume"), -1);
    EXPECT_EQ(list.IndexOfName("Citation"), -1);
    EXPECT_EQ(list.IndexOfDisplayName("CITATION"), 1);
    EXPECT_EQ(list.IndexOfType(66), 2);
    EXPECT_EQ(list.IndexOfType(0), -1);
    EXPECT_EQ(list.IndexOfHotKey(0x4051), 1);
    EXPECT_TRUE(list.HotKeyUsed(0x4051));
    // Zero means no hot key, so it is never reported as used.
    EXPECT_FALSE(list.HotKeyUsed(0)); // every other style has none
    // A list style must match both the list and the level.
    EXPECT_EQ(list.IndexOfListStyle(7, 1), 1);
    EXPECT_EQ(list.IndexOfListStyle(7, 0), -1);

    // One entry per style, pairing the display name with the style's index.
    const std::vector<TStyleName> names = list.GetDisplayNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1].Name, "Citation");
    EXPECT_EQ(names[1].Index, 1);
}

TEST(StyleList, AssignCopiesAllButOwnerAndSourceNumber)
{
    TStyleList source;
    TStyle& style = AddStyle(source, "Quote", -1, 0);
    style.SourceNumber = 12;
    style.HotKey = 5;
    style.CharDiffs[TCharAttr::Bold] = 1;

    TStyleList copy;
    AddStyle(copy, "Old");
    AddStyle(copy, "Older");
    // Assign replaces the earlier contents of the list instead of adding to them.
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy[0].Owner, &copy);
    // The owner points at the new list, and the source number is reset to -1; every other field
    // checked is copied.
    EXPECT_EQ(copy[0].SourceNumber, -1);
    EXPECT_EQ(copy[0].HotKey, 5);
    EXPECT_EQ(copy[0].NextStyle, 0);
    EXPECT_EQ(copy[0].CharDiffs[TCharAttr::Bold], 1);
    EXPECT_EQ(copy[0].ParDiffs[TParAttr::List], 0);
}

// --- Import --------------------------------------------------------------------------

std::vector<std::string> g_questions;
// Answers are used from the front. When the queue is empty, the presenter answers mrCancel.
std::vector<int32_t> g_answers;
TMsgDlgButtons g_buttons = 0;

// Records every question and the last button set, so tests can check both what was asked and how
// often.
int32_t AnswerFromQueue(TMsgDlgType, const std::string& text, TMsgDlgButtons buttons)
{
    g_questions.push_back(text);
    g_buttons = buttons;
    if (g_answers.empty())
        return mrCancel;
    const int32_t answer = g_answers.front();
    g_answers.erase(g_answers.begin());
    return answer;
}

// Destination: Normal, A (bold), B (bold). Source: Normal, A (italic) based on B
// (italic), C (new) with next style A.
class StyleImportTest : public testing::Test
{
protected:
    // The fake presenter is installed for each test and removed in TearDown, so other tests never
    // see it.
    void SetUp() override
    {
        SetMessagePresenter(AnswerFromQueue);
        Reset();
    }
    void TearDown() override { SetMessagePresenter(nullptr); }

    // Assigning an empty list clears both lists. A in the destination gets source number 40, so
    // the replace test can check that it is kept.
    void Reset()
    {
        g_questions.clear();
        g_answers.clear();
        m_dest.Assign(TStyleList());
        m_source.Assign(TStyleList());
        AddStyle(m_dest, "Normal", -1, 0);
        AddStyle(m_dest, "A", 0).CharDiffs[TCharAttr::Bold] = 1;
        AddStyle(m_dest, "B", 0).CharDiffs[TCharAttr::Bold] = 1;
        m_dest[1].SourceNumber = 40;

        AddStyle(m_source, "Normal", -1, 0);
        AddStyle(m_source, "A", 2).CharDiffs[TCharAttr::Italic] = 1;
        AddStyle(m_source, "B").CharDiffs[TCharAttr::Italic] = 1;
        AddStyle(m_source, "C", -1, 1);
    }

    TImportStylesInfo Request(uint8_t mode, std::vector<int32_t> requested)
    {
        TImportStylesInfo info;
        info.Mode = mode;
        info.Source = &m_source;
        info.Requested = std::move(requested);
        return info;
    }

    // Source styles are italic and destination styles are bold, so italic marks a replaced style.
    bool Replaced(int32_t index) const { return m_dest[index].CharDiffs[TCharAttr::Italic] == 1; }

    TStyleList m_dest;
    TStyleList m_source;
};

// Importing A into a list that lacks B also adds B, because A is based on it. A's base is remapped
// to B's new index 2, Added holds destination indexes, and imAddMissing asks nothing.
TEST_F(StyleImportTest, MissingBasedOnStyleFollowsTheRequestedOne)
{
    TStyleList dest;
    AddStyle(dest, "Normal", -1, 0);
    TImportStylesInfo info = Request(imAddMissing, { 1 });
    ASSERT_TRUE(dest.Import(info, TAskUser::Yes));
    EXPECT_EQ(Names(dest), (std::vector<std::string> { "Normal", "A", "B" }));
    EXPECT_EQ(dest[1].BasedOn, 2);
    EXPECT_EQ(dest[2].BasedOn, -1);
    EXPECT_EQ(info.Added, (std::vector<int32_t> { 1, 2 }));
    EXPECT_TRUE(info.Replaced.empty());
    EXPECT_EQ(dest[1].Owner, &dest);
    ExpectIndexesMatchPositions(dest);
    EXPECT_TRUE(g_questions.empty());
}

// A and B exist already, so only C is added, and its next style is mapped to the existing A at 1.
TEST_F(StyleImportTest, AddOnlyNeverChangesOrAsks)
{
    TImportStylesInfo info = Request(imAddMissing, { 1, 2, 3 });
    ASSERT_TRUE(m_dest.Import(info, TAskUser::Yes));
    EXPECT_EQ(Names(m_dest), (std::vector<std::string> { "Normal", "A", "B", "C" }));
    EXPECT_FALSE(Replaced(1));
    EXPECT_FALSE(Replaced(2));
    EXPECT_EQ(m_dest[3].NextStyle, 1); // linked to the existing A
    EXPECT_EQ(info.Added, std::vector<int32_t> { 3 });
    EXPECT_TRUE(g_questions.empty());
}

TEST_F(StyleImportTest, AnswersDecideWhatIsReplaced)
{
    // Requested {3, 1}: C is added without a question. Then A is asked about; a yes leads to a
    // second question about B, A's base, and a no skips B as well. Either "to all" answer is given
    // once and covers B. Cancel makes Import return false.
    const struct
    {
        const char* Label;
        std::vector<int32_t> Answers;
        bool Result;
        bool ReplacedA, ReplacedB;
        size_t Questions;
    } cases[] = {
        { "yes, no", { mrYes, mrNo }, true, true, false, 2 },
        { "no", { mrNo }, true, false, false, 1 }, // a skipped style pulls in no base
        { "yes to all", { mrYesToAll }, true, true, true, 1 },
        { "no to all", { mrNoToAll }, true, false, false, 1 },
        { "yes, cancel", { mrYes, mrCancel }, false, false, false, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        Reset();
        g_answers = c.Answers;
        // C first: appended to the working list before any question.
        TImportStylesInfo info = Request(imReplace, { 3, 1 });
        EXPECT_EQ(m_dest.Import(info, TAskUser::Yes), c.Result);
        EXPECT_EQ(Replaced(1), c.ReplacedA);
        EXPECT_EQ(Replaced(2), c.ReplacedB);
        EXPECT_EQ(g_questions.size(), c.Questions);
        // On success C makes a fourth style. After a cancel the list keeps its three styles and
        // Added stays empty.
        EXPECT_EQ(m_dest.Count(), c.Result ? 4 : 3);
        if (!c.Result) {
            EXPECT_TRUE(info.Added.empty());
        }
    }
    EXPECT_EQ(g_questions.front(), "Replace style \"A\" in destination style list with "
                                   "corresponding style from source style list?");
    EXPECT_EQ(g_buttons, ButtonSet({ mbYes, mbNo, mbYesToAll, mbNoToAll, mbCancel }));
}

// Without asking, A is replaced in place and keeps index 1 and source number 40. Its bold becomes
// NotSet because the source's differences replace the old ones whole, and B is replaced too as A's
// base.
TEST_F(StyleImportTest, ReplacingKeepsIndexAndSourceNumber)
{
    TImportStylesInfo info = Request(imReplace, { 1 });
    ASSERT_TRUE(m_dest.Import(info, TAskUser::No));
    EXPECT_TRUE(g_questions.empty());
    EXPECT_TRUE(Replaced(1));
    EXPECT_TRUE(Replaced(2)); // pulled in as A's base
    EXPECT_EQ(m_dest[1].BasedOn, 2);
    EXPECT_EQ(m_dest[1].SourceNumber, 40);
    EXPECT_EQ(m_dest[1].CharDiffs[TCharAttr::Bold], NotSet);
    EXPECT_EQ(info.Replaced, (std::vector<int32_t> { 1, 2 }));
    ExpectIndexesMatchPositions(m_dest);

    Reset();
    info = Request(imReplace, { 1 });
    // With ReplaceRequestedOnly set, the base is not pulled in.
    info.ReplaceRequestedOnly = 1;
    ASSERT_TRUE(m_dest.Import(info, TAskUser::No));
    EXPECT_TRUE(Replaced(1));
    EXPECT_FALSE(Replaced(2));
    EXPECT_EQ(info.Replaced, std::vector<int32_t> { 1 });
}

// X is based on Y and has a next style outside the list; Y is based on X. The requested indexes 5
// and -1 are skipped. Both styles are added, the loop is remapped to indexes 3 and 4, the
// out-of-range next style becomes -1, and Y's next style of 1 becomes its own index 4.
TEST_F(StyleImportTest, DamagedSourceLinksEndTheImportCleanly)
{
    TStyleList source;
    AddStyle(source, "X", 1, 7); // next style outside the list
    AddStyle(source, "Y", 0, 1); // based on X: a loop
    TImportStylesInfo info;
    info.Mode = imReplace;
    info.Source = &source;
    info.Requested = { 0, 5, -1 };
    ASSERT_TRUE(m_dest.Import(info, TAskUser::No));
    EXPECT_EQ(Names(m_dest), (std::vector<std::string> { "Normal", "A", "B", "X", "Y" }));
    EXPECT_EQ(m_dest[3].BasedOn, 4);
    EXPECT_EQ(m_dest[3].NextStyle, -1);
    EXPECT_EQ(m_dest[4].BasedOn, 3);
    EXPECT_EQ(m_dest[4].NextStyle, 4);

    // With no source list, Import returns false.
    TImportStylesInfo noSource;
    EXPECT_FALSE(m_dest.Import(noSource, TAskUser::No));
}

// --- Built-in styles -----------------------------------------------------------------

TEST(BuiltInStyles, IdentifiedByNameIgnoringAsciiCase)
{
    TStyleList list;
    AddStyle(list, "heading 2");
    AddStyle(list, "TOC TITLE");
    TStyle& mine = AddStyle(list, "My Style");
    mine.DisplayName = "stale";
    mine.BuiltInType = 4;
    AddStyle(list, "Heading 10");

    // Names are matched without regard to ASCII case and rewritten to the standard spelling in
    // Name and DisplayName. Headings also get outline level type minus one, so Heading 2 gets 1.
    // Unmatched names, "Heading 10" among them, get -1, and their display name resets to the name.
    GetStyleManager().IdentifyBuiltInStyles(list);
    EXPECT_EQ(list[0].BuiltInType, 2);
    EXPECT_EQ(list[0].Name, "Heading 2");
    EXPECT_EQ(list[0].DisplayName, "Heading 2");
    EXPECT_EQ(list[0].ParDiffs[TParAttr::OutlineLevel], 1);
    EXPECT_EQ(list[1].BuiltInType, 91);
    EXPECT_EQ(list[1].Name, "TOC Title");
    EXPECT_EQ(list[1].ParDiffs[TParAttr::OutlineLevel], NotSet);
    EXPECT_EQ(list[2].BuiltInType, -1);
    EXPECT_EQ(list[2].DisplayName, "My Style");
    EXPECT_EQ(list[3].BuiltInType, -1);

    TStyleList later;
    AddStyle(later, "normal");
    // The style manager is shared, so the suspension is lifted again at once; while it is set,
    // nothing is identified.
    GetStyleManager().SuspendIdentification = 1;
    GetStyleManager().IdentifyBuiltInStyles(later);
    GetStyleManager().SuspendIdentification = 0;
    EXPECT_EQ(later[0].BuiltInType, -1);
    EXPECT_EQ(later[0].Name, "normal");
}

TEST(BuiltInStyles, TableHasTheStandardNames)
{
    const struct
    {
        int32_t Type;
        const char* Name;
    } cases[] = {
        { 0, "Normal" },
        { 9, "Heading 9" },
        { 18, "Index 9" },
        { 19, "TOC 1" },
        { 28, "Normal Indent" },
        { 46, "TOA Heading" },
        { 51, "List 5" },
        { 65, "Default Paragraph Font" },
        { 72, "List Continue 5" },
        { 90, "Plain Text" },
        { 91, "TOC Title" },
        { 92, "" },
        { -1, "" },
    };
    // Types past the table, or negative, have an empty name, and every named type maps back to
    // itself.
    for (const auto& c : cases) {
        EXPECT_EQ(BuiltInStyleName(c.Type), c.Name) << c.Type;
        if (*c.Name) {
            EXPECT_EQ(FindBuiltInStyleType(c.Name), c.Type);
        }
    }
}

TEST(BuiltInStyles, TheSetForNewDocuments)
{
    const TStyleList& set = GetStyleManager().BuiltInStyles();
    // A new document's built-in set has 34 styles.
    ASSERT_EQ(set.Count(), 34);
    const struct
    {
        int32_t Index;
        const char* Name;
        int32_t Type, BasedOn, NextStyle;
    } cases[] = {
        { 0, "Normal", 0, -1, 0 },          { 1, "Heading 1", 1, 0, 0 },
        { 9, "Heading 9", 9, 0, 0 },        { 10, "Header", 31, 0, 10 },
        { 11, "Footer", 32, 0, 11 },        { 12, "TOC Title", 91, -1, -1 },
        { 13, "TOC 1", 19, -1, -1 },        { 21, "TOC 9", 27, -1, -1 },
        { 22, "Index 1", 10, 0, 22 },       { 31, "Index Heading", 33, 0, 31 },
        { 32, "Footnote Text", 29, 0, 32 }, { 33, "Endnote Text", 43, 0, 33 },
    };
    for (const auto& c : cases) {
        const TStyle& style = set[c.Index];
        EXPECT_EQ(style.Name, c.Name);
        EXPECT_EQ(style.BuiltInType, c.Type) << c.Name;
        EXPECT_EQ(style.BasedOn, c.BasedOn) << c.Name;
        EXPECT_EQ(style.NextStyle, c.NextStyle) << c.Name;
    }
    ExpectIndexesMatchPositions(set);

    // Normal's font is Arial, looked up through the font manager for the default charset.
    EXPECT_EQ(set[0].CharDiffs[TCharAttr::Font],
              GetFontManager().FindFont("Arial", GetDefaultCharset(), false));
    EXPECT_EQ(set[0].CharDiffs[TCharAttr::Size], 20);
    EXPECT_EQ(set[3].ParDiffs[TParAttr::OutlineLevel], 2);
    EXPECT_EQ(set[3].ParDiffs[TParAttr::ListLevel], 2);
    EXPECT_EQ(set[13].ParDiffs[TParAttr::LeftIndent], 0);
    EXPECT_EQ(set[14].ParDiffs[TParAttr::LeftIndent], 240);
    EXPECT_EQ(set[22].ParDiffs[TParAttr::LeftIndent], 480);
    EXPECT_EQ(set[22].ParDiffs[TParAttr::FirstIndent], -240);
    EXPECT_EQ(set[22].ParDiffs[TParAttr::WidowControl], 1);
    EXPECT_EQ(set[12].CharDiffs[TCharAttr::Size], 24);
    EXPECT_EQ(set[31].ParDiffs[TParAttr::SpaceAfter], 72);
}

TEST(BuiltInStyles, EnsureNormalStyleAddsItOnce)
{
    TStyleList list;
    AddStyle(list, "Quote");
    // Normal is appended when missing, and its next style is its own index 1.
    GetStyleManager().EnsureNormalStyle(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1].Name, "Normal");
    EXPECT_EQ(list[1].BuiltInType, 0);
    EXPECT_EQ(list[1].NextStyle, 1);
    EXPECT_EQ(list[1].CharDiffs[TCharAttr::Size], 20);

    TStyleList has;
    AddStyle(has, "NORMAL");
    // "NORMAL" counts as Normal already there, so nothing is added and its size stays unset.
    GetStyleManager().EnsureNormalStyle(has);
    EXPECT_EQ(has.Count(), 1);
    EXPECT_EQ(has[0].CharDiffs[TCharAttr::Size], NotSet);

    TDoc doc;
    // A new document starts with Normal alone, and the document owns the list.
    doc.InitNew();
    ASSERT_EQ(doc.Styles->Count(), 1);
    EXPECT_EQ((*doc.Styles)[0].Name, "Normal");
    EXPECT_EQ(doc.Styles->Owner, &doc);
}

} // namespace
