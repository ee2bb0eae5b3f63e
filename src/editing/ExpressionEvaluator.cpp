#include "editing/ExpressionEvaluator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr char MiddleDot = '\xB7'; // a multiplication sign in the 8-bit code pages
constexpr long double PercentFactor = 0.01L;
// Results from here on are written in scientific notation.
constexpr long double ScientificThreshold = 1e10L;
constexpr int32_t ResultDecimals = 6;
// Two decimals stay when the numbers had two: amounts of money keep their cents.
constexpr int32_t KeptDecimals = 2;
constexpr int32_t MinExponentDigits = 3;
// How much of a faulty number the error message quotes.
constexpr size_t QuotedNumberLength = 64;

// By TCurrencyWord; searched without regard to case, in this order, so that "dollars"
// goes before "dollar" takes its first letters. The signs are Windows-1252 codes.
constexpr std::array<std::string_view, CurrencyWordCount> CurrencyWords {
    "dollars", "dollar", "euros", "euro", "usd", "eur", "$", "\x80", "\xA3", "\xA5",
};

// A value beyond the range of long double.
struct TOverflow
{};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSign(char c)
{
    return c == '+' || c == '-';
}

bool IsDecimalSeparator(char c)
{
    return c == '.' || c == ',';
}

bool IsMultiplicationSign(char c)
{
    return c == '*' || c == MiddleDot;
}

bool IsDivisionSign(char c)
{
    return c == '/' || c == ':';
}

char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A part of the expression and where it starts in the whole, for error offsets.
struct TPart
{
    std::string_view Text;
    int32_t Offset { 0 };

    int32_t End() const { return Offset + static_cast<int32_t>(Text.size()); }
    TPart Sub(size_t begin, size_t end) const
    {
        return { Text.substr(begin, end - begin), Offset + static_cast<int32_t>(begin) };
    }
};

TPart Trimmed(TPart part)
{
    size_t begin = 0;
    size_t end = part.Text.size();
    while (begin < end && IsExpressionBlank(part.Text[begin]))
        ++begin;
    while (end > begin && IsExpressionBlank(part.Text[end - 1]))
        --end;
    return part.Sub(begin, end);
}

[[noreturn]] void Abort(std::string message, int32_t offset, int32_t length)
{
    throw TCalculationAbort { TCalculationError { std::move(message), offset, length } };
}

long double Checked(long double value)
{
    if (!std::isfinite(value))
        throw TOverflow {};
    return value;
}

// --- Sums --------------------------------------------------------------------------------

// The "+" or "-" belongs to a number's exponent, as in 1.5E+3.
bool IsExponentSign(std::string_view text, size_t i)
{
    return i >= 2 && (text[i - 1] == 'E' || text[i - 1] == 'e') && IsDigit(text[i - 2]) &&
           i + 1 < text.size() && IsDigit(text[i + 1]);
}

// The positions of the "+" and "-" outside brackets that end a term: neither a leading
// sign nor the sign of an exponent. The text is trimmed.
std::vector<size_t> FindAdditiveSplit(std::string_view text)
{
    std::vector<size_t> operators;
    int32_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (i > 0 && depth == 0 && IsSign(c) && !IsExponentSign(text, i))
            operators.push_back(i);
    }
    return operators;
}

// --- Products ----------------------------------------------------------------------------

enum class TFactorJoin : uint8_t
{
    Multiply,
    Divide,
    Implicit, // written side by side: 2(3+4), 10 usd
};

// Where a factor after the first begins: at an operator (the factor follows it) or, for an
// implicit product, at the factor's first character.
struct TFactorBreak
{
    size_t Position { 0 };
    TFactorJoin Join { TFactorJoin::Multiply };
};

// The "E" or "e" after a digit starts an exponent, as in 2e5 or 1.5E+3, not a word.
bool IsExponentMark(std::string_view text, size_t i)
{
    return (text[i] == 'E' || text[i] == 'e') && i + 1 < text.size() &&
           (IsSign(text[i + 1]) || IsDigit(text[i + 1]));
}

// Whether a factor begins at i without an operator before it: "(" after ")" or a digit
// or a letter, a letter or digit after ")", a letter after a digit (not an exponent), and
// after blanks a letter or "(" following a digit, or a letter or digit following a letter.
// lastNonBlank is the last character before i that is not a blank.
bool StartsImplicitFactor(std::string_view text, size_t i, char lastNonBlank)
{
    const char c = text[i];
    const char before = text[i - 1];
    const bool afterBlank = IsExpressionBlank(before);
    if (c == '(')
        return before == ')' || IsDigit(before) || IsLetter(before) ||
               (afterBlank && IsDigit(lastNonBlank));
    if (!IsLetter(c) && !IsDigit(c))
        return false;
    if (before == ')' || (afterBlank && IsLetter(lastNonBlank)))
        return true;
    if (!IsLetter(c))
        return false;
    return (IsDigit(before) && !IsExponentMark(text, i)) || (afterBlank && IsDigit(lastNonBlank));
}

// The breaks between the factors outside brackets; a leading operator is not one. The
// text is trimmed.
std::vector<TFactorBreak> FindMultiplicativeSplit(std::string_view text)
{
    std::vector<TFactorBreak> breaks;
    int32_t depth = 0;
    char lastNonBlank = text.empty() ? ' ' : text[0];
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i > 0 && depth == 0) {
            if (IsMultiplicationSign(c))
                breaks.push_back({ i, TFactorJoin::Multiply });
            else if (IsDivisionSign(c))
                breaks.push_back({ i, TFactorJoin::Divide });
            else if (StartsImplicitFactor(text, i, lastNonBlank))
                breaks.push_back({ i, TFactorJoin::Implicit });
        }
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (!IsExpressionBlank(c))
            lastNonBlank = c;
    }
    return breaks;
}

// --- Numbers -----------------------------------------------------------------------------

// The text without the currency words, each occurrence taken out in one pass per word;
// the words met are tallied.
std::string RemoveCurrencyWords(std::string_view text, TCalculationTally& tally)
{
    std::string rest(text);
    for (int32_t word = 0; word < CurrencyWordCount; ++word) {
        const std::string_view currency = CurrencyWords[static_cast<size_t>(word)];
        std::string kept;
        kept.reserve(rest.size());
        size_t i = 0;
        while (i < rest.size()) {
            const bool match = rest.size() - i >= currency.size() &&
                               std::equal(currency.begin(), currency.end(),
                                          rest.begin() + static_cast<ptrdiff_t>(i),
                                          [](char a, char b) { return a == ToLowerAscii(b); });
            if (match) {
                tally.Currencies.set(static_cast<size_t>(word));
                i += currency.size();
            } else {
                kept += rest[i++];
            }
        }
        rest = std::move(kept);
    }
    return rest;
}

enum class TNumberParse : uint8_t
{
    Valid,
    Invalid,
    Overflow,
};

// Counts the digits from i on and moves i past them.
size_t SkipDigits(std::string_view text, size_t& i)
{
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i - start;
}

// Whether a well-formed number the conversion could not hold is too large (rather than
// too small, which makes it 0): the power of ten of its first significant digit.
bool IsBeyondRange(std::string_view integer, std::string_view fraction, std::string_view exponent)
{
    constexpr int64_t ExponentCap = 1'000'000'000;
    int64_t power = 0;
    const size_t significant = integer.find_first_not_of('0');
    if (significant != std::string_view::npos) {
        power = static_cast<int64_t>(integer.size() - significant) - 1;
    } else {
        const size_t first = fraction.find_first_not_of('0');
        if (first == std::string_view::npos)
            return false;
        power = -static_cast<int64_t>(first) - 1;
    }
    int64_t shift = 0;
    const bool negative = !exponent.empty() && exponent[0] == '-';
    for (const char c : exponent)
        if (IsDigit(c))
            shift = std::min(ExponentCap, shift * 10 + (c - '0'));
    return power + (negative ? -shift : shift) > 0;
}

// A number: an optional sign, digits with at most one decimal separator ("," or "."),
// then an optional exponent "E" with an optional sign. The conversion does not depend on
// any locale.
TNumberParse ParseNumber(std::string_view text, long double& value)
{
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && IsSign(text[i]))
        ++i;
    const size_t integerStart = i;
    const size_t integerDigits = SkipDigits(text, i);
    size_t fractionStart = i;
    size_t fractionDigits = 0;
    if (i < text.size() && IsDecimalSeparator(text[i])) {
        fractionStart = ++i;
        fractionDigits = SkipDigits(text, i);
    }
    if (integerDigits + fractionDigits == 0)
        return TNumberParse::Invalid;
    std::string_view exponent;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        const size_t exponentStart = ++i;
        if (i < text.size() && IsSign(text[i]))
            ++i;
        if (SkipDigits(text, i) == 0)
            return TNumberParse::Invalid;
        exponent = text.substr(exponentStart, i - exponentStart);
    }
    if (i != text.size())
        return TNumberParse::Invalid;

    const std::string_view integer = text.substr(integerStart, integerDigits);
    const std::string_view fraction = text.substr(fractionStart, fractionDigits);
    // Digits on both sides of the point, whatever the text left out ("5,", ".5").
    std::string canonical(integer.empty() ? "0" : integer);
    canonical += '.';
    canonical += fraction.empty() ? "0" : fraction;
    if (!exponent.empty()) {
        canonical += 'e';
        canonical += exponent;
    }
    long double magnitude = 0;
    const auto [end, error] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), magnitude);
    if (error == std::errc::result_out_of_range) {
        if (IsBeyondRange(integer, fraction, exponent))
            return TNumberParse::Overflow;
        magnitude = 0;
    } else if (error != std::errc() || end != canonical.data() + canonical.size()) {
        return TNumberParse::Invalid;
    }
    value = negative ? -magnitude : magnitude;
    return TNumberParse::Valid;
}

std::string InvalidNumberMessage(std::string_view term)
{
    std::string quoted(term.substr(0, QuotedNumberLength));
    if (term.size() > QuotedNumberLength)
        quoted += "...";
    return "invalid number \"" + quoted + "\"";
}

// A term without operators or brackets: a number, with currency words anywhere in it.
long double EvaluateNumber(const TPart& term, bool& empty, TCalculationTally& tally)
{
    const std::string rest = RemoveCurrencyWords(term.Text, tally);
    const std::string_view number = Trimmed({ rest, 0 }).Text;
    if (number.empty()) {
        empty = true;
        return 0;
    }
    long double value = 0;
    switch (ParseNumber(number, value)) {
    case TNumberParse::Invalid:
        Abort(InvalidNumberMessage(term.Text), term.Offset, static_cast<int32_t>(term.Text.size()));
    case TNumberParse::Overflow:
        throw TOverflow {};
    case TNumberParse::Valid:
        break;
    }
    constexpr size_t DecimalsCounted = KeptDecimals + 1;
    if (number.size() > DecimalsCounted &&
        IsDecimalSeparator(number[number.size() - DecimalsCounted]))
        tally.TwoDecimals = true;
    return value;
}

// --- The grammar -------------------------------------------------------------------------

long double EvaluatePart(const TPart& part, int32_t depth, bool& empty, bool& percent,
                         TCalculationTally& tally)
{
    return EvaluateExpression(part.Text, part.Offset, depth, empty, percent, tally);
}

// A percentage of what came before: 200 + 10% adds 20, 200 * 10% multiplies by 20.
long double PercentOf(long double accumulated, long double value)
{
    return Checked(accumulated * value * PercentFactor);
}

long double EvaluateSum(const TPart& part, const std::vector<size_t>& operators, int32_t depth,
                        TCalculationTally& tally)
{
    const std::string_view text = part.Text;
    const size_t firstStart = IsSign(text[0]) ? 1 : 0;
    const size_t firstEnd = operators.empty() ? text.size() : operators.front();
    bool empty = false;
    bool percent = false;
    // The first term has nothing before it to take a percentage of.
    long double sum =
        EvaluatePart(part.Sub(firstStart, firstEnd), depth + 1, empty, percent, tally);
    if (text[0] == '-')
        sum = -sum;
    for (size_t k = 0; k < operators.size(); ++k) {
        const size_t end = k + 1 < operators.size() ? operators[k + 1] : text.size();
        long double term =
            EvaluatePart(part.Sub(operators[k] + 1, end), depth + 1, empty, percent, tally);
        if (percent)
            term = PercentOf(sum, term);
        sum = Checked(text[operators[k]] == '+' ? sum + term : sum - term);
    }
    return sum;
}

long double EvaluateProduct(const TPart& part, const std::vector<TFactorBreak>& breaks,
                            int32_t depth, TCalculationTally& tally)
{
    const std::string_view text = part.Text;
    // A leading "/" or ":" makes the first factor a divisor of 1; a leading "*" is nothing.
    const bool leadingOperator = IsMultiplicationSign(text[0]) || IsDivisionSign(text[0]);
    size_t start = leadingOperator ? 1 : 0;
    TFactorJoin join = IsDivisionSign(text[0]) ? TFactorJoin::Divide : TFactorJoin::Multiply;
    long double product = 1;
    for (size_t k = 0; k <= breaks.size(); ++k) {
        const size_t end = k < breaks.size() ? breaks[k].Position : text.size();
        const TPart factorPart = part.Sub(start, end);
        bool empty = false;
        bool percent = false;
        long double factor = EvaluatePart(factorPart, depth + 1, empty, percent, tally);
        if (empty)
            factor = 1;
        // The first factor has nothing before it to take a percentage of.
        if (percent && k > 0)
            factor = PercentOf(product, factor);
        if (join == TFactorJoin::Divide) {
            if (factor == 0)
                Abort("division by zero", Trimmed(factorPart).End(), 0);
            product = Checked(product / factor);
        } else {
            product = Checked(product * factor);
        }
        if (k < breaks.size()) {
            join = breaks[k].Join;
            start = join == TFactorJoin::Implicit ? breaks[k].Position : breaks[k].Position + 1;
        }
    }
    return product;
}

// A text with no operator outside brackets: a percentage, a bracketed expression or a
// number.
long double EvaluateTerm(const TPart& term, int32_t depth, bool& empty, bool& percent,
                         TCalculationTally& tally)
{
    const std::string_view text = term.Text;
    bool innerEmpty = false;
    bool innerPercent = false;
    if (text.back() == '%') {
        percent = true;
        return EvaluatePart(term.Sub(0, text.size() - 1), depth + 1, innerEmpty, innerPercent,
                            tally);
    }
    if (text.front() == '(') {
        if (text.back() != ')')
            Abort("closing bracket \")\" expected", term.End(), 0);
        return EvaluatePart(term.Sub(1, text.size() - 1), depth + 1, innerEmpty, innerPercent,
                            tally);
    }
    return EvaluateNumber(term, empty, tally);
}

// --- Writing the result ------------------------------------------------------------------

// "%.6f" without the zeros that say nothing: at most four go when two decimals are kept.
std::string FixedText(long double value, bool twoDecimals)
{
    std::array<char, 64> buffer {};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, ResultDecimals);
    std::string text(buffer.data(), result.ptr);
    int32_t removable = twoDecimals ? ResultDecimals - KeptDecimals : ResultDecimals;
    while (removable > 0 && !text.empty() && text.back() == '0') {
        text.pop_back();
        --removable;
    }
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A value that rounds to nothing is 0, not -0.
    if (text.find_first_of("123456789") == std::string::npos && !text.empty() && text[0] == '-')
        text.erase(0, 1);
    return text;
}

// "%.6e" with an upper-case "E", a signed exponent and at least three exponent digits:
// 1.234568E+010.
std::string ScientificText(long double value)
{
    std::array<char, 64> buffer {};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, ResultDecimals);
    const std::string_view written(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    const size_t mark = written.find('e');
    if (mark == std::string_view::npos)
        return std::string(written);
    std::string text(written.substr(0, mark));
    text += 'E';
    std::string_view exponent = written.substr(mark + 1);
    if (!exponent.empty() && IsSign(exponent[0])) {
        text += exponent[0];
        exponent.remove_prefix(1);
    } else {
        text += '+';
    }
    for (size_t digits = exponent.size(); digits < MinExponentDigits; ++digits)
        text += '0';
    text += exponent;
    return text;
}

std::u16string WithCurrency(std::u16string number, const std::bitset<CurrencyWordCount>& met)
{
    if (met[cwDollars] || met[cwDollar] || met[cwDollarSign])
        return u"$" + number;
    if (met[cwUsd])
        return u"USD" + number;
    if (met[cwEur])
        return number + u" EUR";
    if (met[cwEuros] || met[cwEuro] || met[cwEuroSign])
        return number + u" \u20AC";
    if (met[cwPoundSign])
        return u"\u00A3" + number;
    if (met[cwYenSign])
        return number + u"\u00A5";
    return number;
}

} // namespace

bool IsExpressionBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

long double EvaluateExpression(std::string_view text, int32_t baseOffset, int32_t depth,
                               bool& empty, bool& percent, TCalculationTally& tally)
{
    empty = false;
    percent = false;
    const TPart part = Trimmed({ text, baseOffset });
    if (part.Text.empty())
        Abort("expression expected", baseOffset + static_cast<int32_t>(text.size()), 0);
    if (depth > MaxExpressionDepth)
        Abort("expression too complex", part.Offset, static_cast<int32_t>(part.Text.size()));

    const std::vector<size_t> terms = FindAdditiveSplit(part.Text);
    if (IsSign(part.Text[0]) || !terms.empty())
        return EvaluateSum(part, terms, depth, tally);
    const std::vector<TFactorBreak> factors = FindMultiplicativeSplit(part.Text);
    if (IsMultiplicationSign(part.Text[0]) || IsDivisionSign(part.Text[0]) || !factors.empty())
        return EvaluateProduct(part, factors, depth, tally);
    return EvaluateTerm(part, depth, empty, percent, tally);
}

bool TryEvaluateExpression(std::string_view text, long double& value, TCalculationTally& tally,
                           TCalculationError& error)
{
    const int32_t length = static_cast<int32_t>(text.size());
    try {
        bool empty = false;
        bool percent = false;
        value = EvaluateExpression(text, 0, 0, empty, percent, tally);
        return true;
    } catch (const TCalculationAbort& abort) {
        error = abort.Error;
    } catch (const TOverflow&) {
        error = { "overflow", 0, length };
    } catch (const std::exception&) {
        error = { "unknown error", 0, length };
    }
    return false;
}

std::u16string FormatCalculationResult(long double value, const TCalculationTally& tally,
                                       char16_t decimalSeparator)
{
    const std::string number = std::fabs(value) < ScientificThreshold
                                   ? FixedText(value, tally.TwoDecimals)
                                   : ScientificText(value);
    std::u16string text;
    for (const char c : number)
        text += c == '.' ? decimalSeparator : static_cast<char16_t>(c);
    return WithCurrency(std::move(text), tally.Currencies);
}
