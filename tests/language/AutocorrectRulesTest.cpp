#include "language/AutocorrectRules.h"

#include "AutocorrectTestSupport.h"
#include "language/AutocorrectEngine.h"
#include "language/AutocorrectLangOptions.h"
#include "language/LanguageCollation.h"
#include "model/FontManager.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace actest;

TEST(AutocorrectExceptionCase, AnEntryMatchesTheCasesItAllows)
{
    const TLocaleCollator& english = LanguageCollator(English);
    const struct
    {
        const char* Text;
        const char* Entry;
        bool Matches;
    } cases[] = {
        { "GHz", "GHz", true },                                // as listed
        { "ghz", "GHz", false },                               // the entry's capitals matter
        { "GHZ", "GHz", false },                               // no capitalised part in either
        { "etc.", "etc.", true },    { "Etc.", "etc.", true }, // a lower-case entry takes any case
        { "ETC.", "etc.", true },    { "Paris", "Paris", true },
        { "PARIS", "Paris", true }, // all capitals for a capitalised entry
        { "paris", "Paris", false }, { "etc", "etc.", false }, // lengths differ
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " / " + c.Entry);
        EXPECT_EQ(MatchesExceptionCase(english, c.Text, c.Entry, false), c.Matches);
    }
    // French capitals may leave their accents out when the language allows it.
    const TLocaleCollator& french = LanguageCollator(French);
    EXPECT_FALSE(MatchesExceptionCase(french, "EDITION",
                                      "\xC9"
                                      "dition",
                                      false));
    EXPECT_TRUE(MatchesExceptionCase(french, "EDITION",
                                     "\xC9"
                                     "dition",
                                     true));
    EXPECT_TRUE(MatchesExceptionCase(french,
                                     "\xC9"
                                     "DITION",
                                     "\xC9"
                                     "dition",
                                     true));
}

class AutocorrectRulesTest : public AutocorrectDocTest
{
protected:
    // Runs one rule as a pass does, with the position after the text before "|".
    void Pass(const std::string& text, uint8_t rule, int32_t language)
    {
        const size_t bar = text.find('|');
        Write(text.substr(0, bar) + text.substr(bar + 1), language);
        TTextPosition at;
        MakePosition(0, static_cast<int32_t>(bar), at);
        doc.Perform(TAutocorrectRangeRuleRequest { .Position = at, .Rule = rule });
    }
};

TEST_F(AutocorrectRulesTest, PassesTidyTheSpacesAroundSigns)
{
    const struct
    {
        const char* Text;
        uint8_t Rule;
        int32_t Language;
        std::u16string After;
    } cases[] = {
        // Spare blanks: before a closing sign, after an opening one, and doubled.
        { "word |!", arSpareSpaces, English, u"word!" },
        { "( |word)", arSpareSpaces, English, u"(word)" },
        { "one  |two", arSpareSpaces, English, u"one two" },
        { "End.  |Next", arSpareSpaces, English, u"End.  Next" },
        { "trailing   |", arSpareSpaces, English, u"trailing" },
        // A missing blank after a sign that closes a word.
        { "one,|two", arMissingSpaces, English, u"one, two" },
        { "1,|000", arMissingSpaces, English, u"1,000" },
        { "3.|14", arMissingSpaces, English, u"3.14" },
        // French puts a no-break space before its high signs.
        { "mot!|", arMissingSpaces, French, u"mot\u00A0!" },
        { "mot !|", arNoBreakSpace, French, u"mot !" },
        { "mot |!", arNoBreakSpace, French, u"mot\u00A0!" },
        { "( |a", arNoBreakSpace, English, u"(\u00A0a" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Pass(c.Text, c.Rule, c.Language);
        EXPECT_EQ(TextOf(), c.After);
    }
}

TEST_F(AutocorrectRulesTest, APassCorrectsCapsLockWithoutTheKeyboard)
{
    TTestCapsLock::State = TCapsLockState::Unknown;
    Pass("so cAPS| more", arCapsLock, English);
    EXPECT_EQ(TextOf(), u"so Caps more");
    EXPECT_EQ(TTestCapsLock::SwitchedOff, 0);
}

// A pass shows each change selected; rejecting it undoes the step, which selects the
// text the question was about.
TEST_F(AutocorrectRulesTest, UndoingAPassChangeSelectsTheTextItReplaced)
{
    Pass("so teh| end", arReplaceText, English);
    ASSERT_EQ(TextOf(), u"so the end");
    doc.Undo(true);
    EXPECT_EQ(TextOf(), u"so teh end");
    ASSERT_TRUE(doc.HasSelection());
    const TTextRange selected = doc.Selection->Item(0);
    EXPECT_EQ(selected.Start.Offset, 3);
    EXPECT_EQ(selected.End.Offset, 6);
}

TEST_F(AutocorrectRulesTest, AReplacementNeverReachesBeforeTheParagraph)
{
    // Tabs, breaks and objects are passed over when the key's length is counted back:
    // a key as long as the paragraph's text stops at its start.
    KeepOnlyFirstMainParagraph(doc);
    TParagraphBuilder(*doc.Par(0))
        .Attr(TCharAttr::Language, English)
        .Tab()
        .Tab()
        .Text("teh")
        .Special(ccLineBreak)
        .Text(" ")
        .End();
    doc.ResetPagination();
    TTextPosition at;
    MakePosition(0, 7, at);
    doc.Perform(TAutocorrectRangeRuleRequest { .Position = at, .Rule = arReplaceText });
    TTextSpan whole;
    MakePosition(0, 0, whole.Start);
    whole.Length = 7;
    EXPECT_EQ(doc.GetSpanText(whole), "  the  ");
    EXPECT_EQ(doc.Par(0)->CodeAt(0), ccTab);
    EXPECT_EQ(doc.Par(0)->CodeAt(5), ccLineBreak);
}

TEST_F(AutocorrectRulesTest, TextInASymbolFontOrAFieldStaysAsTyped)
{
    // Letters of a symbol font are pictures, not words.
    const int32_t symbol = GetFontManager().FindFont("Wingdings", csSymbol, false);
    ASSERT_TRUE(IsSymbolFont(symbol));
    KeepOnlyFirstMainParagraph(doc);
    TParagraphBuilder(*doc.Par(0))
        .Attr(TCharAttr::Language, English)
        .Text("so ")
        .Attr(TCharAttr::Font, symbol)
        .Text("teh WHat")
        .Attr(TCharAttr::Font, 0)
        .Text(" ")
        .End();
    doc.ResetPagination();
    TTextPosition end;
    MakePosition(0, 12, end);
    for (const uint8_t rule : { arReplaceText, arInitialCaps }) {
        doc.Perform(TAutocorrectRangeRuleRequest { .Position = end, .Rule = rule });
        EXPECT_EQ(TextOf(), u"so teh WHat ");
    }
    TTextPosition afterTeh;
    MakePosition(0, 7, afterTeh);
    doc.Perform(TAutocorrectRangeRuleRequest { .Position = afterTeh, .Rule = arReplaceText });
    EXPECT_EQ(TextOf(), u"so teh WHat ");

    // A field around the word: its result is not the user's text to correct.
    Write("so WHat more", English);
    TTextPosition from;
    MakePosition(0, 3, from);
    doc.SetSelection(0, 3, 0, 7, 0);
    doc.Perform(TInsertHyperlinkRequest { .Instruction = u"HYPERLINK \"x\"", .DisplayText = {} });
    TTextPosition at;
    MakePosition(0, 8, at);
    doc.Perform(TAutocorrectRangeRuleRequest { .Position = at, .Rule = arInitialCaps });
    EXPECT_NE(TextOf().find(u"WHat"), std::u16string::npos);
}

} // namespace
