#pragma once

#include <string>

// Where the system's Hunspell dictionaries are installed.
inline constexpr const char* SystemHunspellFolder = "/usr/share/hunspell/";

// Fills a spellcheck folder the program has just made. Every description file of the shipped
// folder is copied, so that the user may change it, and every other file there (the word
// tables and their notice) is linked, so that a newer program's tables are used. Then every
// dictionary of the Hunspell folder whose language is known, has an ANSI code page and has no
// spellchecker yet gets one: its ".aff" and ".dic" linked in and a description written. A
// dictionary that is a link to one already taken is passed by. Folders end with "/"; either
// source may be empty or missing. What cannot be made is left out.
void SeedSpellcheckFolder(const std::string& folder, const std::string& shippedFolder,
                          const std::string& hunspellFolder);
