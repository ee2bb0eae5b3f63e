#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

// The arithmetic of the Calculate command, free of any document: an expression is 8-bit
// text in the document's code page ("12.50 + 7.25", "200 + 10%", "10 euro * 3") and
// gives an extended-precision value or an error with the part of the text at fault.

// The currency words and signs a number may carry, in the order they are searched.
enum TCurrencyWord : uint8_t
{
    cwDollars = 0,
    cwDollar = 1,
    cwEuros = 2,
    cwEuro = 3,
    cwUsd = 4,
    cwEur = 5,
    cwDollarSign = 6,
    cwEuroSign = 7,
    cwPoundSign = 8,
    cwYenSign = 9,
};
inline constexpr int32_t CurrencyWordCount = 10;

// What the numbers of every evaluated expression had in common; it decides how the
// result is written.
struct TCalculationTally
{
    // Some number had exactly two digits after its decimal separator.
    bool TwoDecimals { false };
    // The currency words met, by TCurrencyWord.
    std::bitset<CurrencyWordCount> Currencies;
};

// Why an expression gave no value; the offset and length are those of the faulty part of
// the text (an empty range where something is missing).
struct TCalculationError
{
    std::string Message;
    int32_t Offset { 0 };
    int32_t Length { 0 };
};

// Brackets, percent signs and sub-expressions all nest the evaluation one level deeper;
// deeper expressions are refused as "expression too complex" instead of exhausting the
// stack.
inline constexpr int32_t MaxExpressionDepth = 256;

// The silent abort of the grammar: EvaluateExpression raises it, TryEvaluateExpression
// turns it into its error.
struct TCalculationAbort
{
    TCalculationError Error;
};

// Whether the character is one of the blanks trimmed from expressions and their parts:
// spaces and control codes.
bool IsExpressionBlank(char c);

// Evaluates the text, which starts at baseOffset of the whole expression (error offsets
// are offsets into the whole expression), at the nesting depth. empty tells that the text
// held nothing but currency words (such a factor counts as 1, such a term adds nothing);
// percent that it was a term ending with "%". Raises TCalculationAbort.
long double EvaluateExpression(std::string_view text, int32_t baseOffset, int32_t depth,
                               bool& empty, bool& percent, TCalculationTally& tally);

// Evaluates a whole expression; false with the error when it has no value, which includes
// a value too large to hold ("overflow").
bool TryEvaluateExpression(std::string_view text, long double& value, TCalculationTally& tally,
                           TCalculationError& error);

// The value as the command puts it on the clipboard: below 1e10 in fixed notation without
// trailing zeros (keeping two decimals when the tally says so), else in scientific
// notation ("1.234568E+010"), with the decimal separator given and the currency of the
// tally. The value must be finite.
std::u16string FormatCalculationResult(long double value, const TCalculationTally& tally,
                                       char16_t decimalSeparator);
