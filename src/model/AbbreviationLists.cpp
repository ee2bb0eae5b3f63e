/*
 * Keeps one process-wide abbreviation query in a function-local static and answers
 * IsListedAbbreviation through it, returning false while no query is installed.
 */
#include "model/AbbreviationLists.h"

#include <utility>

namespace {

TAbbreviationQuery& Query()
{
    static TAbbreviationQuery query;
    return query;
}

} // namespace

bool IsListedAbbreviation(int32_t language, std::u16string_view word)
{
    const TAbbreviationQuery& query = Query();
    return query && query(language, word);
}

void SetAbbreviationQuery(TAbbreviationQuery query)
{
    Query() = std::move(query);
}
