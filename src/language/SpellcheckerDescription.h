#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a spellchecker's description file (".ozc", an INI file in the spellcheck folder)
// says: the language it serves, its engine and its lexicons. Every lexicon lives in the
// spellcheck folder, so the file keeps bare file names and the lists here hold full paths.
struct TSpellcheckerDescription
{
    int32_t Language { 0 };
    // The description names the Hunspell engine; its one fixed lexicon is the ".dic".
    bool UsesHunspell { false };
    bool RoduzIdodCollectsWords { true };
    // Full paths (spellcheck folder + file name).
    std::vector<std::string> FixedLexicons;
    std::vector<std::string> EditableLexicons;
};

// The file name of a lexicon value: the part after the last "/", "\" or ":".
std::string_view LexiconFileName(std::string_view value);

// The fixed lexicons that a language uses whenever all of them are present, whatever its
// description lists: the program's own word tables of English and French. Empty for other
// languages.
std::vector<std::string> DefaultLexiconNames(int32_t language);

// Reads a description. folder is the spellcheck folder with its trailing "/". File names
// are read as UTF-8; a name that is not valid UTF-8 was written in the language's code
// page and is converted from it. None when the file does not exist or is no INI file.
std::optional<TSpellcheckerDescription> ReadSpellcheckerDescription(const std::string& fileName,
                                                                    const std::string& folder);

// Writes a description, replacing the file atomically; lexicons by their bare file names
// in UTF-8, "Engine" only for a Hunspell spellchecker. Throws std::system_error naming the
// file on failure.
void WriteSpellcheckerDescription(const std::string& fileName,
                                  const TSpellcheckerDescription& description);

// The first "My Dictionary N.tlx" (N = 1, 2, ...) of the folder that does not exist yet.
std::string NewUserDictionaryName(const std::string& folder);

// The spellcheck folder that comes with the program, with its trailing "/": "Spellcheck/" in
// the program's folder (a build, or a copy run from its folder), else
// "share/pelorind/Spellcheck/" beside the folder it is installed in; empty when neither
// exists. programFolder ends with "/".
std::string ShippedSpellcheckFolder(const std::string& programFolder);
