#pragma once

#include "language/HyphenationPatterns.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSettingsStorage;

// What one language knows of hyphenation: its patterns and exception words from
// "Hyphenation.dat", and the user's own hyphenated words, kept in the settings.
struct TLangHyphData
{
    // An exception word with the breaks stored for it (bit k: a break after k characters).
    struct TException
    {
        std::string Word;
        uint32_t Mask { 0 };
    };

    int32_t Language { 0 }; // the primary language id, 0 to 1023
    THyphenationPatterns Patterns;
    // Sorted by word (case-insensitively).
    std::vector<TException> Exceptions;
    // The user's words without their "-", sorted; UserForms[i] is UserKeys[i] written with
    // a "-" at each break ("com-bi-na-tion").
    std::vector<std::string> UserKeys;
    std::vector<std::string> UserForms;
    bool HasData { false };  // the file gave the language a section
    bool Modified { false }; // the user's words changed and are to be saved

    // Writes the user's words into the store.
    // Stand-in until the data file is read: writes nothing.
    void SaveUserList(TSettingsStorage& storage) const;
};

// The one keeper of hyphenation data: reads the data file's directory at start and a
// language's section the first time the language is asked for; holds no open file.
// Stand-in until the data file is read: every language has its user list only (empty).
class THyphManager
{
public:
    THyphManager();
    ~THyphManager();
    THyphManager(const THyphManager&) = delete;
    THyphManager& operator=(const THyphManager&) = delete;

    // The data of the language's primary id (language & 0x3FF), loaded on first request;
    // never null.
    TLangHyphData& GetLangData(int32_t language);
    // Writes the changed user lists (every stored one when saving into a new file).
    void SaveSettings(TSettingsStorage& storage);

private:
    std::vector<std::unique_ptr<TLangHyphData>> m_languages;
};

THyphManager& GetHyphManager();
