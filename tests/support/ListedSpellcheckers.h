#pragma once

#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"

#include <cstdint>
#include <string>
#include <vector>

// Puts spellcheckers of the languages in the manager's list in place of what it had, as if
// their descriptions had been read; no file lies behind them, so they never initialise.
inline void ListSpellcheckers(TSpellcheckManager& manager, const std::vector<int32_t>& languages)
{
    manager.UnloadSpellcheckers();
    for (const int32_t language : languages)
        manager.AddSpellchecker("/nonexistent/" + std::to_string(language) + ".ozc", language)
            .Described = true;
}
