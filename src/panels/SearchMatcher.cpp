#include "panels/SearchMatcher.h"

#include "panels/FindFormat.h"
#include "panels/SearchPattern.h"

// Stand-in until the matcher is built: nothing is ever found.
class TSearchMatcher::TImpl
{
};

TSearchMatcher::TSearchMatcher(TDoc& /*doc*/, TSearchPatterns& /*patterns*/, uint8_t /*options*/,
                               const TFindFormat& /*findFormat*/, TSearchProgress* /*progress*/)
    : m_impl(std::make_unique<TImpl>())
{}

TSearchMatcher::~TSearchMatcher() = default;

bool TSearchMatcher::SearchFrom(const TTextPosition& /*start*/, const TTextPosition& /*limit*/,
                                TSearchResult& result, int32_t /*progressBase*/,
                                bool /*showProgress*/)
{
    result.Found = false;
    return false;
}

bool TSearchMatcher::IsInSearchScope(const TTextPosition& /*position*/) const
{
    return true;
}

bool TSearchMatcher::Cancelled() const
{
    return false;
}
