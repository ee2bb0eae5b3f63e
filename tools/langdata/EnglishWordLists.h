#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TLocaleCollator;

// The English word tables made from the raw SCOWL lists ("<category>-<kind>.<size>", one
// UTF-8 word a line): the words both spellings share, and the words only American or only
// British usage writes.
struct TEnglishWordTables
{
    std::vector<std::string> Common;
    std::vector<std::string> American;
    std::vector<std::string> British;
    // Words left out because code page 1252 cannot hold them.
    size_t Unconvertible { 0 };
};

// The text in the collator's code page; none when a character has no byte there or the
// text is not UTF-8.
std::optional<std::string> ToCodePage(std::string_view utf8, const TLocaleCollator& collator);

// Reads every list of the folder up to maxSize. A word both American and British lists
// hold is common; possessives ("cat's") are left out, as the checker strips them before
// it looks a word up, but contractions ("it's") stay. Each table is deduplicated and in
// word-table order. Throws std::runtime_error when the folder holds no English word list.
TEnglishWordTables BuildEnglishWordTables(const std::filesystem::path& folder, int maxSize,
                                          const TLocaleCollator& collator);

// The description file of a spellchecker on the common table and one regional table.
std::string SpellcheckerDescription(int32_t language, std::string_view regionalTable);

// The English words the checker prefers among its suggestions: the month and day names
// given, then the all-capital abbreviations of the common abbreviation lists up to size 40
// (smaller sizes first), then the common words of sizes 10 and 20 without apostrophes
// (smaller sizes and shorter words first), each word once, cut at count and sorted by
// bytes. Throws std::runtime_error when the lists hold fewer than count words.
std::vector<std::string> EnglishPriorityWords(const std::filesystem::path& folder,
                                              const std::vector<std::string>& names, size_t count,
                                              const TLocaleCollator& collator);

// The month and day names of US English ("January" ... "Sunday").
std::vector<std::string> EnglishMonthAndDayNames();
