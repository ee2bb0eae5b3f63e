#include "SpellcheckProbe.h"

#include "SpellProbe.h"
#include "foundation/CodePages.h"
#include "language/DocumentSpellCheck.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/ParSpellingState.h"

#include <iostream>
#include <string>

int PrintSpellcheckMarks(TDoc& doc)
{
    TSpellcheckManager& manager = SpellcheckManager();
    if (const std::string folder = ProgramSpellcheckFolder(); !folder.empty())
        manager.LoadSpellcheckers(folder);
    // A tool asks nothing: a dictionary that cannot be loaded is kept for another attempt.
    for (const auto& spellchecker : manager.Spellcheckers())
        spellchecker->Prompts = {};
    manager.ResetAll();
    // Each call is one slice of the background check; every slice moves on, so the
    // number of calls is bounded by the document's size.
    const int64_t limit = 4 + 2 * static_cast<int64_t>(doc.ParCount()) * 1024;
    for (int64_t i = 0; i < limit && !BackgroundSpellCheckDone(doc); ++i)
        manager.RunCheck(doc, TSpellcheckManager::ckBackground, EmptyRange);
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TParSpellingState* state = doc.Par(p)->Spelling.get();
        if (!state || state->Generation != manager.Generation)
            continue;
        for (const TSpellMark& mark : state->Marks) {
            TTextSpan span;
            MakePosition(p, mark.Start, span.Start);
            span.Length = mark.End - mark.Start;
            std::cout << p << ':' << mark.Start << ' ' << WideToUtf8(doc.GetSpanTextW(span, 0))
                      << (mark.Kind == UnsupportedLanguageMark ? " (none)" : "") << '\n';
        }
    }
    return 0;
}
