#pragma once

#include "foundation/Options.h"
#include "language/LanguageCollation.h"
#include "language/LanguageDialogServices.h"
#include "language/SpellcheckManager.h"
#include "language/WordTableCodec.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/ParSpellingState.h"
#include "platform/Files.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes a spellchecker of one language into a folder (with its trailing "/"): a word
// table of the words and a user dictionary of the given lines (CR LF separated, entries
// with blanks are phrases). Returns the description file.
inline std::string WriteTestSpellchecker(const std::string& folder, int32_t language,
                                         std::vector<std::string> words,
                                         const std::string& userList = {})
{
    const TLocaleCollator& collator = LanguageCollator(language);
    const std::string name = "test" + std::to_string(language);
    std::string description = "[General]\r\nLanguage=" + std::to_string(language) + "\r\n";
    if (!words.empty()) {
        SortForWordTable(words, collator);
        WriteFileAtomically(folder + name + ".zlx",
                            EncodeWordTable(words, language, false, collator.CaseSwitchTable()));
        description += "[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" + name + ".zlx\r\n";
    }
    WriteFileAtomically(folder + name + ".tlx", userList);
    description += "[Editable Lexicons]\r\nCount=1\r\nLexicon1=" + name + ".tlx\r\n";
    WriteFileAtomically(folder + name + ".ozc", description);
    return folder + name + ".ozc";
}

// While it lives, the program's manager lists one spellchecker of the words (written into
// the folder) in place of those it had, and the spelling option word is the one given;
// afterwards the list is empty again and the option word as it was.
class TTestSpellcheckerScope
{
public:
    TTestSpellcheckerScope(const std::string& folder, int32_t language,
                           std::vector<std::string> words, uint16_t spellOptions)
        : m_savedOptions(GetOptions().SpellCheck.Flags2)
    {
        GetOptions().SpellCheck.Flags2 = spellOptions;
        TSpellcheckManager& manager = SpellcheckManager();
        manager.UnloadSpellcheckers();
        manager.AddSpellchecker(WriteTestSpellchecker(folder, language, std::move(words)),
                                language);
        manager.ResetAll();
    }
    ~TTestSpellcheckerScope()
    {
        SpellcheckManager().UnloadSpellcheckers();
        SpellcheckManager().ResetAll();
        GetOptions().SpellCheck.Flags2 = m_savedOptions;
    }
    TTestSpellcheckerScope(const TTestSpellcheckerScope&) = delete;
    TTestSpellcheckerScope& operator=(const TTestSpellcheckerScope&) = delete;

private:
    uint16_t m_savedOptions;
};

// Every spelling mark of the manager's current generation as "paragraph:offset word", a
// mark for a language without spellchecker with " (none)" after it.
inline std::vector<std::string> CurrentSpellMarks(TDoc& doc)
{
    std::vector<std::string> marks;
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TParSpellingState* state = doc.Par(p)->Spelling.get();
        if (!state || state->Generation != SpellcheckManager().Generation)
            continue;
        for (const TSpellMark& mark : state->Marks) {
            TTextSpan span;
            span.Start.Paragraph = p;
            span.Start.Offset = mark.Start;
            span.Length = mark.End - mark.Start;
            marks.push_back(std::to_string(p) + ":" + std::to_string(mark.Start) + " " +
                            doc.GetSpanText(span) +
                            (mark.Kind == UnsupportedLanguageMark ? " (none)" : ""));
        }
    }
    return marks;
}

// What the spell check asks the dialog about "teh": five suggestions, "the" proposed.
inline TSpellcheckDialogRequest TehRequest(TSpellchecker* spellchecker, int32_t language)
{
    TSpellcheckDialogRequest request;
    request.Spellchecker = spellchecker;
    request.Language = language;
    request.Word = u"teh";
    request.Replacement = u"the";
    request.Suggestions = { u"ten", u"the", u"tea", u"tech", u"eh" };
    return request;
}
