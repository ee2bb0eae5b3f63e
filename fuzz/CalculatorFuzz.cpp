// Feeds arbitrary text to the calculator's evaluator: any expression gives a finite value
// that writes as a result, or an error whose range lies inside the text; deep nesting is
// refused rather than exhausting the stack.
#include "FuzzCheck.h"
#include "editing/ExpressionEvaluator.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    long double value = 0;
    TCalculationTally tally;
    TCalculationError error;
    if (TryEvaluateExpression(text, value, tally, error)) {
        Check(std::isfinite(value));
        const std::u16string result = FormatCalculationResult(value, tally, u',');
        Check(!result.empty());
        Check(result.find(u'.') == std::u16string::npos);
        return 0;
    }
    const int64_t length = static_cast<int64_t>(size);
    Check(!error.Message.empty());
    Check(error.Offset >= 0 && error.Length >= 0);
    Check(error.Offset + static_cast<int64_t>(error.Length) <= length);
    return 0;
}
