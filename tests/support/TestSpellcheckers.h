#pragma once

#include "language/LanguageCollation.h"
#include "language/WordTableCodec.h"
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
