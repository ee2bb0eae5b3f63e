#include "EditingTestSupport.h"
#include "documents/ClipboardManager.h"
#include "editing/ExpressionEvaluator.h"
#include "platform/ClipboardFormats.h"
#include "platform/Locale.h"
#include "support/FakeClipboard.h"
#include "support/RecordedMessages.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The expression's result as the command writes it, with "." as the decimal separator;
// the error message instead when it has no value.
std::u16string Calculate(std::string_view expression)
{
    long double value = 0;
    TCalculationTally tally;
    TCalculationError error;
    if (!TryEvaluateExpression(expression, value, tally, error))
        return u"error: " + std::u16string(error.Message.begin(), error.Message.end());
    return FormatCalculationResult(value, tally, u'.');
}

TEST(ExpressionEvaluator, EvaluatesTheArithmeticOfText)
{
    struct TCase
    {
        const char* Expression;
        std::u16string Result;
    };
    const TCase cases[] = {
        // Implicit products: brackets side by side, numbers before or after brackets.
        { "2(3+4)", u"14" },
        { "(1+2)(3+4)", u"21" },
        { "(2)3", u"6" },
        { "2 (3)", u"6" },
        { "((2))", u"2" },
        // Numbers: exponents, either decimal separator, blanks around.
        { "1.5E+3 + 1", u"1501" },
        { "2e3-1", u"1999" },
        { "1,5 + 1,5", u"3" },
        { "1.5 + 1.5", u"3" },
        { ".5 + 5.", u"5.5" },
        { "  7  ", u"7" },
        // Signs and the operators of products.
        { "-5 + 2", u"-3" },
        { "8:2", u"4" },
        { "3\2674", u"12" }, // the middle dot
        { "/4", u"0.25" },
        { "*4", u"4" },
        { "1/3", u"0.333333" },
        { "2+3*4", u"14" },
        // A percentage is of what came before it, in sums and products alike.
        { "200+10%", u"220" },
        { "200-10%", u"180" },
        { "200*10%", u"4000" },
        { "200/10%", u"10" },
        { "10%+5", u"15" },
        { "(200)10%", u"4000" },
        // Two decimals stay when a number had two; otherwise no trailing zeros.
        { "12.50 + 7.25", u"19.75" },
        { "12.5 + 7.5", u"20" },
        { "12.50 + 7.50", u"20.00" },
        { "0.10 * 3", u"0.30" },
        // Currencies decorate the result; the words count as nothing in a product.
        { "10 euro + 5 euro", u"15 \u20AC" },
        { "usd 10 * 3", u"USD30" },
        { "10usd", u"USD10" },
        { "10 Dollars + 5", u"$15" },
        { "$2 * 3", u"$6" },
        { "20 EUR", u"20 EUR" },
        { "3 euros", u"3 \u20AC" },
        { "\x80 5", u"5 \u20AC" },
        { "\2435", u"\u00A35" }, // the pound sign
        { "5\xA5", u"5\u00A5" },
        // From 1e10 on the result is scientific; just below it, still fixed.
        { "1e10", u"1.000000E+010" },
        { "-12345678901", u"-1.234568E+010" },
        { "9999999999", u"9999999999" },
        { "9999999999.5", u"9999999999.5" },
        { "1e-5000", u"0" },
        { "-0.0000001", u"0" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expression);
        EXPECT_EQ(Calculate(c.Expression), c.Result);
    }
}

TEST(ExpressionEvaluator, NamesTheFaultAndWhereItLies)
{
    struct TCase
    {
        std::string Expression;
        std::string Message;
        int32_t Offset;
        int32_t Length;
    };
    const std::string longWord(70, 'x');
    const TCase cases[] = {
        // Just after the divisor, also for a leading "/0" and a divisor with blanks after it.
        { "1/0", "division by zero", 3, 0 },
        { "/0", "division by zero", 2, 0 },
        { "1/0  + 2", "division by zero", 3, 0 },
        { "5/(2-2)", "division by zero", 7, 0 },
        { "(2+3", "closing bracket \")\" expected", 4, 0 },
        { "2+", "expression expected", 2, 0 },
        { "2*", "expression expected", 2, 0 },
        { "()", "expression expected", 1, 0 },
        { "%", "expression expected", 0, 0 },
        { "", "expression expected", 0, 0 },
        { "abc", "invalid number \"abc\"", 0, 3 },
        { "2 + 1.2.3", "invalid number \"1.2.3\"", 4, 5 },
        { "2e", "invalid number \"e\"", 1, 1 },
        { longWord, "invalid number \"" + std::string(64, 'x') + "...\"", 0, 70 },
        // Too large for any value: the whole expression.
        { "1e4000*1e4000", "overflow", 0, 13 },
        { "1e5000", "overflow", 0, 6 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expression);
        long double value = 0;
        TCalculationTally tally;
        TCalculationError error;
        ASSERT_FALSE(TryEvaluateExpression(c.Expression, value, tally, error));
        EXPECT_EQ(error.Message, c.Message);
        EXPECT_EQ(error.Offset, c.Offset);
        EXPECT_EQ(error.Length, c.Length);
    }
}

// Every percent sign and every bracket nests the evaluation; tens of thousands of them,
// deeper than any stack, are refused, while ordinary nesting still works.
TEST(ExpressionEvaluator, RefusesNestingBeyondTheCap)
{
    constexpr size_t Deep = 20'000;
    const std::string percents = "5" + std::string(Deep, '%');
    const std::string brackets = std::string(Deep, '(') + "1" + std::string(Deep, ')');
    const std::string sums = [] {
        std::string text;
        for (int32_t i = 0; i < 2000; ++i)
            text += "1+(";
        return text + "1" + std::string(2000, ')');
    }();
    for (const std::string& deep : { percents, brackets, sums }) {
        long double value = 0;
        TCalculationTally tally;
        TCalculationError error;
        EXPECT_FALSE(TryEvaluateExpression(deep, value, tally, error));
        EXPECT_EQ(error.Message, "expression too complex");
    }
    const std::string nested = std::string(100, '(') + "1+1" + std::string(100, ')');
    EXPECT_EQ(Calculate(nested), u"2");
    EXPECT_EQ(Calculate("200+10%%"), u"220");
}

TEST(ExpressionEvaluator, WritesTheResultWithTheDecimalSeparatorGiven)
{
    TCalculationTally tally;
    EXPECT_EQ(FormatCalculationResult(19.75L, tally, u','), u"19,75");
    EXPECT_EQ(FormatCalculationResult(123456789012.0L, tally, u','), u"1,234568E+011");
    tally.TwoDecimals = true;
    EXPECT_EQ(FormatCalculationResult(20.0L, tally, u','), u"20,00");
}

// The command on a document: the selected lines are summed onto the clipboard; errors
// select what is wrong.
class ExpressionCalculatorTest : public EditingTest
{
protected:
    // The result reaches the clipboard through the program's clipboard manager, which
    // start-up makes.
    ExpressionCalculatorTest() { GetClipboardManager(); }

    std::optional<std::u16string> ClipboardText() const
    {
        const std::optional<std::string> bytes = m_clipboard.Read(CF_UNICODETEXT);
        if (!bytes)
            return std::nullopt;
        return ClipboardUnicodeText(*bytes);
    }

    bool ClipboardHas(int32_t format) const
    {
        const std::vector<int32_t> formats = m_clipboard.Formats();
        return std::find(formats.begin(), formats.end(), format) != formats.end();
    }

    TTextRange Selected() const
    {
        return doc.HasSelection() ? doc.Selection->Item(0) : TTextRange {};
    }

    TFakeSystemClipboard m_clipboard;
    TRecordedMessages m_messages;
};

TEST_F(ExpressionCalculatorTest, SumsTheSelectedLinesOntoTheClipboard)
{
    Paragraphs({ "1", "2", "3" });
    Select(0, 0, 2, 1);
    doc.CalculateExpression();
    EXPECT_EQ(ClipboardText(), u"6");
    // Pasted next to a word, the result is not set apart as a word of its own.
    EXPECT_TRUE(ClipboardHas(NonWholeWordsClipFormat));
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    EXPECT_EQ(Text(), "1|2|3");
    EXPECT_FALSE(GetClipboardManager().IsOpen);

    // A reader that has the clipboard open keeps it open, and sees the new content.
    m_clipboard.Clear();
    TClipboardManager& manager = GetClipboardManager();
    manager.Open(0);
    doc.CalculateExpression();
    EXPECT_TRUE(manager.IsOpen);
    EXPECT_TRUE(manager.HasFormat(CF_UNICODETEXT));
    manager.Close();
}

TEST_F(ExpressionCalculatorTest, EvaluatesOnlyTheSelectedPartOfALine)
{
    Paragraphs({ "the total is 125 * 4 units", "10 euro", "5 euro", "12.50 + 7.25" });
    Select(0, 13, 0, 20);
    doc.CalculateExpression();
    EXPECT_EQ(ClipboardText(), u"500");

    Select(3, 0, 3, 12);
    doc.CalculateExpression();
    EXPECT_EQ(ClipboardText(), u"19" + std::u16string(1, GetUserDecimalSeparator()) + u"75");

    Select(1, 0, 2, 6);
    doc.CalculateExpression();
    EXPECT_EQ(ClipboardText(), u"15 \u20AC");
}

TEST_F(ExpressionCalculatorTest, AFaultyLineIsSelectedAndNothingReachesTheClipboard)
{
    struct TCase
    {
        const char* Name;
        const char* Line;
        std::string Message;
        TTextRange Selection; // empty: the caret alone at its start
    };
    const TCase cases[] = {
        { "division by zero", "2/0", "Calculation error: division by zero.", Range(1, 3, 1, 3) },
        { "invalid number", "2 + abc", "Calculation error: invalid number \"abc\".",
          Range(1, 4, 1, 7) },
        { "missing bracket", "(2+3", "Calculation error: closing bracket \")\" expected.",
          Range(1, 4, 1, 4) },
        // The message quotes the text of the document's code page.
        { "quoted text", "5 \xE9t\xE9",
          "Calculation error: invalid number \"5 \xC3\xA9t\xC3\xA9\".", Range(1, 0, 1, 5) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_clipboard.Offer({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"kept") } });
        TRecordedMessages::Clear();
        Paragraphs({ "1", c.Line, "3" });
        Select(0, 0, 2, 1);
        doc.CalculateExpression();
        EXPECT_EQ(ClipboardText(), u"kept");
        EXPECT_EQ(TRecordedMessages::Texts(), std::vector<std::string> { c.Message });
        EXPECT_EQ(doc.Caret.Paragraph, c.Selection.Start.Paragraph);
        EXPECT_EQ(doc.Caret.Offset, c.Selection.Start.Offset);
        const TTextRange selected = Selected();
        EXPECT_EQ(selected.Start.Offset, IsEmptyRange(c.Selection) ? 0 : c.Selection.Start.Offset);
        EXPECT_EQ(selected.End.Offset, IsEmptyRange(c.Selection) ? 0 : c.Selection.End.Offset);
    }
}

// Two selected ranges with a fault each: both are named, the later one stays selected.
TEST_F(ExpressionCalculatorTest, EveryFaultyRangeIsNamed)
{
    Paragraphs({ "1/0", "4", "x" });
    Select(0, 0, 0, 3);
    doc.SaveSelection();
    doc.SetSelection(2, 0, 2, 1, TDoc::ssAddRange);
    ASSERT_EQ(doc.Selection->Count(), 2);
    doc.CalculateExpression();
    EXPECT_EQ(TRecordedMessages::Texts(),
              (std::vector<std::string> { "Calculation error: division by zero.",
                                          "Calculation error: invalid number \"x\"." }));
    EXPECT_TRUE(RangesEqual(Selected(), Range(2, 0, 2, 1)));
    EXPECT_EQ(ClipboardText(), std::nullopt);
}

// Each line holds a value, but their sum does not: the line that overflows it is named.
TEST_F(ExpressionCalculatorTest, ASumTooLargeIsAnOverflow)
{
    Paragraphs({ "1e4932", "1e4932" });
    Select(0, 0, 1, 6);
    doc.CalculateExpression();
    EXPECT_EQ(TRecordedMessages::Texts(),
              std::vector<std::string> { "Calculation error: overflow." });
    EXPECT_TRUE(RangesEqual(Selected(), Range(1, 0, 1, 6)));
    EXPECT_EQ(ClipboardText(), std::nullopt);
}

TEST_F(ExpressionCalculatorTest, DetectsTheLongestExpressionAroundTheCaret)
{
    Paragraphs({ "the total is 125 * 4 units", "" });
    TRecordedMessages::Answer() = mrYes;
    for (const int32_t caret : { 13, 17, 20 }) {
        SCOPED_TRACE(caret);
        PlaceCaret(0, caret);
        EXPECT_TRUE(doc.DetectExpressionAtCaret());
        EXPECT_TRUE(RangesEqual(Selected(), Range(0, 13, 0, 20)));
    }

    // Through the command: asked first, then it only selects.
    TRecordedMessages::Clear();
    PlaceCaret(0, 15);
    doc.CalculateExpression();
    EXPECT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_TRUE(RangesEqual(Selected(), Range(0, 13, 0, 20)));
    EXPECT_EQ(ClipboardText(), std::nullopt);

    // An empty paragraph has nothing to detect.
    TRecordedMessages::Clear();
    PlaceCaret(1, 0);
    EXPECT_FALSE(doc.DetectExpressionAtCaret());
    doc.CalculateExpression();
    ASSERT_EQ(TRecordedMessages::Texts().size(), 2u);
    EXPECT_EQ(TRecordedMessages::Texts()[1],
              "Pelorind could not detect any calculable expression in this document.\rPlease, "
              "select the desired expression manually and try again.");
}

TEST_F(ExpressionCalculatorTest, WithoutDetectionAsksForASelection)
{
    Paragraphs({ "2 + 2" });
    PlaceCaret(0, 1);
    TRecordedMessages::Answer() = mrNo;
    doc.CalculateExpression();
    ASSERT_EQ(TRecordedMessages::Texts().size(), 2u);
    EXPECT_EQ(TRecordedMessages::Texts()[1],
              "The \"calculate expression\" operation can only be applied to a selection of "
              "text.\rMake a selection and try again.");
    EXPECT_FALSE(doc.HasSelection());
}

} // namespace
