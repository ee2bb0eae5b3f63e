#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>
#include <vector>

// The language lists ask the spell checkers which languages they serve (a first run puts
// them among the recent languages). The program's spell-check manager answers from when it
// is made; until then no language has a spell checker.
class TSpellcheckerLanguageSource
{
public:
    virtual ~TSpellcheckerLanguageSource() = default;

    // The languages with a spell checker, in the spell checkers' list order.
    virtual const std::vector<int32_t>& ServedLanguages() const
    {
        static const std::vector<int32_t> none;
        return none;
    }
};

inline const TSpellcheckerLanguageSource& GetSpellcheckerLanguageSource()
{
    return ServiceTable<TSpellcheckerLanguageSource>();
}

// nullptr puts back the source without spell checkers.
inline void SetSpellcheckerLanguageSource(TSpellcheckerLanguageSource* source)
{
    SetServiceTable(source);
}
