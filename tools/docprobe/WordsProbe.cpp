/*
 * Prints each unit that the spell check's word finder returns, probing every offset of each
 * paragraph with GetWordAt and printing a unit once however many offsets fall within it.
 */
#include "WordsProbe.h"

#include "SpellProbe.h"
#include "foundation/CodePages.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <iostream>
#include <string>

int PrintWordUnits(TDoc& doc)
{
    // Without the shipped spellcheckers the units are the plain words.
    TSpellcheckManager manager;
    if (const std::string folder = ProgramSpellcheckFolder(); !folder.empty())
        manager.LoadSpellcheckers(folder);
    // A tool asks nothing: a dictionary that cannot be loaded is kept for another attempt.
    for (const auto& spellchecker : manager.Spellcheckers())
        spellchecker->Prompts = {};
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const int32_t length = doc.Par(p)->Length();
        TWordSpan last;
        last.Length = 0;
        // The paragraph's last position is never probed.
        for (int32_t o = 0; o < length - 1;) {
            TTextPosition position;
            MakePosition(p, o, position);
            int32_t language = 0;
            const TWordSpan unit = manager.GetWordAt(doc, position, language);
            const int32_t end = unit.Start.Offset + unit.Length;
            // Offsets inside one unit return that same unit, so a unit is printed only when it
            // differs from the last one printed.
            if (unit.Length > 0 &&
                (unit.Start.Offset != last.Start.Offset || unit.Length != last.Length)) {
                std::cout << p << ':' << unit.Start.Offset << ' '
                          << WideToUtf8(doc.GetSpanTextW(unit, 0))
                          << (unit.NotToBeChecked ? " (address)" : "") << '\n';
                last = unit;
            }
            // The probe jumps to the unit's end, but moves on by one when the unit is empty or
            // ends at or before o, so the loop always advances.
            o = unit.Length > 0 && end > o ? end : o + 1;
        }
    }
    return 0;
}
