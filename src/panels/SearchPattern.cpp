#include "panels/SearchPattern.h"

#include "panels/FindFormat.h"

void TToken::Reset()
{
    Count = Min > 0 ? 0 : -1;
    Cap = Unbounded;
    Exhausted = false;
}

// Stand-in until the pattern compiler is built: every text is refused.
bool TToken::Compile(std::u16string_view /*text*/, int32_t& /*position*/, int32_t /*depth*/,
                     TPatternMode /*mode*/, bool /*wildcards*/)
{
    return false;
}

TCompileResult TSearchPatterns::CompileFind(std::u16string_view /*text*/, bool /*wildcards*/,
                                            bool /*wholeWords*/, const TFindFormat& /*format*/)
{
    return {};
}

TCompileResult TSearchPatterns::CompileReplace(std::u16string_view /*text*/, bool /*wildcards*/)
{
    return {};
}

TSearchPatterns& SearchPatterns()
{
    static TSearchPatterns patterns;
    return patterns;
}
