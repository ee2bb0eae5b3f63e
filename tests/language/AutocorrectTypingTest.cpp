#include "AutocorrectTestSupport.h"
#include "model/DocObject.h"
#include "model/Field.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace actest;

struct TTypedCase
{
    const char* Before; // already in the paragraph
    const char* Typed;
    std::u16string After;
};

class AutocorrectTypingTest : public AutocorrectDocTest
{
protected:
    void Check(const std::vector<TTypedCase>& cases, int32_t language)
    {
        for (const TTypedCase& c : cases) {
            SCOPED_TRACE(std::string(c.Before) + "|" + c.Typed);
            Write(c.Before, language);
            Type(c.Typed);
            EXPECT_EQ(TextOf(), c.After);
        }
    }
};

TEST_F(AutocorrectTypingTest, ReplacementsTakeTheCaseTheyWereTypedIn)
{
    Check(
        {
            { "so ", "teh ", u"so the " },
            { "so ", "Teh ", u"so The " },
            { "so ", "TEH ", u"so THE " },
            { "so ", "adn,", u"so and," },
            { "", "(c) ", u"\u00A9 " },
            // A pair that only changes case applies to its key typed exactly so.
            { "so ", "i ", u"so I " },
            { "so ", "THe ", u"so The " },
            { "so ", "tHe ", u"so tHe " },
            // Of keys that differ only in case, the one typed exactly wins.
            { "so ", "wich ", u"so which " },
            { "so ", "Wich ", u"so Wich Ltd " },
            { "so ", "WICH ", u"so WICH-1 " },
            // The key must be the whole word, and the word must be finished.
            { "so ", "eteh ", u"so eteh " },
            { "so ", "teh", u"so teh" },
            // Apostrophes typed in the key and the replacement's own become curly.
            { "it ", "wo'nt ", u"it won\u2019t " },
        },
        English);
}

TEST_F(AutocorrectTypingTest, NothingChangesWithAutocorrectAsYouTypeOff)
{
    GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
    Write("", English);
    EXPECT_EQ(Type("teh "), 0);
    EXPECT_EQ(TextOf(), u"teh ");
}

TEST_F(AutocorrectTypingTest, ACorrectionIsOneStepThatUndoesAlone)
{
    Write("so ", English);
    EXPECT_EQ(Type("teh "), 1);
    EXPECT_EQ(TextOf(), u"so the ");
    EXPECT_EQ(doc.Caret.Offset, 7);
    doc.Undo(true);
    EXPECT_EQ(TextOf(), u"so teh ");
    doc.Undo(true);
    EXPECT_EQ(TextOf(), u"so teh");

    // At the start of a paragraph the replacement and the capital are one step too.
    Write("", English);
    EXPECT_EQ(Type("teh "), 1);
    EXPECT_EQ(TextOf(), u"The ");
    doc.Undo(true);
    EXPECT_EQ(TextOf(), u"teh ");
}

TEST_F(AutocorrectTypingTest, ASuperscriptPartOfAReplacementIsRaised)
{
    Write("", English);
    Type("5 cm3 ");
    EXPECT_EQ(TextOf(), u"5 cm3 ");
    EXPECT_EQ(AttributeOf(TCharAttr::VertPosition), "000010");

    // The French first: a superscript "er" and a no-break space in place of the blank.
    Write("le ", French);
    Type("1er ");
    EXPECT_EQ(TextOf(), u"le 1er\u00A0");
    EXPECT_EQ(AttributeOf(TCharAttr::VertPosition), "0000110");
}

TEST_F(AutocorrectTypingTest, FractionsAreReplacedOrFormattedByTheirWholeNumber)
{
    // The pair 1/2 applies to "1/2" alone; "11/2" keeps its digits and is formatted.
    Check({ { "", "1/2 ", u"\u00BD " }, { "", "11/2 ", u"11/2 " } }, English);
    EXPECT_EQ(AttributeOf(TCharAttr::VertPosition), "11020");
    EXPECT_EQ(AttributeOf(TCharAttr::Italic), "00100");

    Check({ { "", "3/4 ", u"3/4 " } }, English);
    EXPECT_EQ(AttributeOf(TCharAttr::VertPosition), "1020");
    for (const char* plain : { "0/5 ", "3/4x ", "a3/4 " }) {
        SCOPED_TRACE(plain);
        Write("", English);
        Type(plain);
        EXPECT_EQ(AttributeOf(TCharAttr::VertPosition).find_first_not_of('0'), std::string::npos);
    }
}

TEST_F(AutocorrectTypingTest, OrdinalSuffixesAreRaised)
{
    const struct
    {
        const char* Typed;
        int32_t Language;
        std::string Raised;
    } cases[] = {
        { "1st ", English, "0110" },     { "21st ", English, "00110" },
        { "111th ", English, "000110" }, { "111st ", English, "000000" },
        { "2e ", French, "010" },        { "2nd ", French, "0000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Write("", c.Language);
        Type(c.Typed);
        EXPECT_EQ(AttributeOf(TCharAttr::VertPosition), c.Raised);
    }
}

TEST_F(AutocorrectTypingTest, SentencesStartWithACapital)
{
    Check(
        {
            { "", "hello world ", u"Hello world " },
            { "It works. ", "so ", u"It works. So " },
            { "Ask again? ", "yes ", u"Ask again? Yes " },
            // After an abbreviation of the list the sentence goes on.
            { "See Dr. ", "smith ", u"See Dr. smith " },
            // Not after "@", nor in a web address being typed.
            { "Write to me. ", "x@y.org ", u"Write to me. x@y.org " },
            { "Go. ", "www.example.org ", u"Go. www.example.org " },
            // Words that are exceptions stay.
            { "Fast. ", "eBook ", u"Fast. eBook " },
        },
        English);
}

TEST_F(AutocorrectTypingTest, TwoInitialCapitalsLoseTheSecond)
{
    Check(
        {
            { "", "WHat ", u"What " },
            { "so ", "HEllo ", u"so Hello " },
            { "so ", "GHz ", u"so GHz " },   // an exception
            { "so ", "HE ", u"so HE " },     // too short
            { "so ", "ABCd ", u"so ABCd " }, // a third capital
            { "so ", "MP3s ", u"so MP3s " }, // a digit
        },
        English);
}

TEST_F(AutocorrectTypingTest, CapsLockIsCorrectedOnlyWhenTheKeyboardSaysItIsOn)
{
    Write("so ", English);
    TTestCapsLock::State = TCapsLockState::On;
    Type("cAPS ");
    EXPECT_EQ(TextOf(), u"so Caps ");
    EXPECT_EQ(TTestCapsLock::SwitchedOff, 1);
    EXPECT_EQ(TTestCapsLock::State, TCapsLockState::Off);

    // Lock off, or a session that cannot tell: the word is left to a pass.
    for (const TCapsLockState state : { TCapsLockState::Off, TCapsLockState::Unknown }) {
        Write("so ", English);
        TTestCapsLock::State = state;
        Type("cAPS ");
        EXPECT_EQ(TextOf(), u"so cAPS ");
    }
    EXPECT_EQ(TTestCapsLock::SwitchedOff, 1);
}

TEST_F(AutocorrectTypingTest, StraightQuotesBecomeTheLanguagesMarks)
{
    Check(
        {
            { "he said ", "\"yes\" ", u"he said \u201Cyes\u201D " },
            { "So (", "\"a\" ", u"So (\u201Ca\u201D " },
            { "it ", "don't ", u"it don\u2019t " },
            { "in ", "'90 ", u"in \u201990 " },
            { "", "'tis ", u"\u2018Tis " },
        },
        English);
    // French guillemets keep a no-break space inside.
    Check({ { "il dit ", "\"oui\" ", u"il dit \u00AB\u00A0oui\u00A0\u00BB " } }, French);
    // German marks; without smart spacing no space is added.
    Check({ { "er sagt ", "\"ja\" ", u"er sagt \u201Eja\u201C " } }, German);
}

TEST_F(AutocorrectTypingTest, LanguagesApplyTheirOwnConventions)
{
    Check({ { "el ", "1o ", u"el 1\u00BA " },
            { "la ", "2a ", u"la 2\u00AA " },
            { "el ", "1e ", u"el 1e " } },
          Spanish);
    // French thousands are a switch of their own, off unless the user turns it on.
    Check({ { "", "12345 ", u"12345 " } }, French);
    TAutocorrectManager::GetLangOptions(French).Flags |= 0x0002;
    Check(
        {
            { "une ", "oeuvre ", u"une \u0153uvre " },
            { "la ", "moelle ", u"la moelle " },
            { "", "12345 ", u"12\u00A0345 " },
            { "", "1234567 ", u"1\u00A0234\u00A0567 " },
            { "en ", "2024 ", u"en 2024 " },
        },
        French);
    // English has no such switches.
    Check({ { "", "12345 ", u"12345 " }, { "the ", "oeuvre ", u"the oeuvre " } }, English);
}

class AutocorrectLinkTest : public AutocorrectTypingTest
{
protected:
    // The instruction of the link that holds offset 6 of the first paragraph; empty when
    // none does.
    std::u16string LinkAfterSee()
    {
        TTextPosition inside;
        MakePosition(0, 6, inside);
        const TField* link = doc.FindFieldAt(inside, nullptr, ftHyperlink, fkField);
        return link ? link->Instruction : std::u16string();
    }
};

TEST_F(AutocorrectLinkTest, AWebAddressEndedByABlankBecomesALinkWithAScheme)
{
    Write("see ", English);
    Type("www.example.org ");
    EXPECT_NE(LinkAfterSee().find(u"\"http://www.example.org\""), std::u16string::npos)
        << LinkAfterSee().size();
    EXPECT_EQ(TextOf(), u"see www.example.org ");
}

TEST_F(AutocorrectLinkTest, AMailAddressBecomesAMailLink)
{
    Write("see ", English);
    Type("me@example.org ");
    EXPECT_NE(LinkAfterSee().find(u"mailto:me@example.org"), std::u16string::npos);
    EXPECT_EQ(LinkAfterSee().find(u"http"), std::u16string::npos);
}

TEST_F(AutocorrectLinkTest, AnAddressEndedInsideASentenceIsNoLinkYet)
{
    Write("see ", English);
    Type("www.example.org,");
    EXPECT_EQ(LinkAfterSee(), u"");
}

TEST_F(AutocorrectTypingTest, SwitchedOffRulesLeaveTheirText)
{
    const struct
    {
        uint16_t Switch;
        const char* Typed;
        std::u16string After;
    } cases[] = {
        { TAutocorrectOptions::acReplaceText, "teh ", u"Teh " },
        { TAutocorrectOptions::acCapitalizeSentences, "teh ", u"the " },
        { TAutocorrectOptions::acInitialCaps, "so WHat ", u"So WHat " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        GetOptions().Autocorrect.Flags = static_cast<uint16_t>(EveryAutocorrectSwitch & ~c.Switch);
        Write("", English);
        Type(c.Typed);
        EXPECT_EQ(TextOf(), c.After);
    }
}

TEST_F(AutocorrectTypingTest, EnterCorrectsTheWordItEnds)
{
    Write("so ", English);
    Type("teh");
    PressEnter();
    ASSERT_EQ(doc.ParCount() >= 2, true);
    EXPECT_EQ(TextOf(0), u"so the");
    // The caret stays at the start of the new paragraph.
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 0);
}

TEST_F(AutocorrectTypingTest, ALineOfDashesEndedByEnterBecomesAHorizontalLine)
{
    const struct
    {
        const char* Typed;
        int32_t Language;
        bool Line;
    } cases[] = {
        { "---", English, true },
        // German has the common pair "--": a dash, then one more hyphen alone.
        { "---", German, true },
        { "--- x", English, true },
        { "***", English, false },
        { "a---", English, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Write("", c.Language);
        Type(c.Typed);
        PressEnter();
        const TDocObject* object = nullptr;
        for (int32_t i = 0; i < doc.Par(0)->Length() && !object; ++i) {
            TTextPosition at;
            MakePosition(0, i, at);
            object = doc.GetObjectAt(at);
        }
        EXPECT_EQ(object && object->IsHorizontalRule(), c.Line);
        EXPECT_EQ(doc.ParCount() >= 2, true);
    }
    // Typed with a space instead of Enter, the dashes stay.
    Write("", English);
    Type("--- ");
    EXPECT_EQ(TextOf(), u"--- ");
    // What German turns the hyphens into before Enter.
    Write("", German);
    Type("---");
    EXPECT_EQ(TextOf(), u"\u2013-");
}

} // namespace
