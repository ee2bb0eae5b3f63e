#pragma once

#include "language/HyphenationExceptions.h"
#include "language/HyphenationFile.h"
#include "language/HyphenationPatterns.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TSettingsStorage;

// Where the user's hyphenated words of each language are kept: this section prefix, then
// the language's primary id in decimal.
inline constexpr char HyphenationSettingsPrefix[] =
    "\\Software\\Pelorind Word Processor\\Hyphenation\\";
inline constexpr char HyphenationFileName[] = "Hyphenation.dat";

// What one language knows of hyphenation: its patterns and exception words from
// "Hyphenation.dat", and the user's own hyphenated words, kept in the settings.
struct TLangHyphData
{
    int32_t Language { 0 }; // the primary language id, 0 to 1023
    THyphenationPatterns Patterns;
    THyphenationExceptions Exceptions;
    // The user's words without their "-", sorted (CompareHyphenationWords, stable: two
    // forms with one key both stay, in stored order); UserForms[i] is UserKeys[i] written
    // with a "-" at each break ("com-bi-na-tion").
    std::vector<std::string> UserKeys;
    std::vector<std::string> UserForms;
    bool HasData { false };  // the file gave the language a section
    bool Modified { false }; // the user's words changed and are to be saved

    // Takes the patterns and exceptions of a section from its compressed bytes; false, and
    // nothing taken, when the section is damaged.
    bool LoadSection(std::string_view compressed);
    // Reads the user's words stored for the language (none when nothing is stored).
    void LoadUserList(TSettingsStorage& storage);
    // Writes the user's words into the store, leaving its section prefix as it was.
    void SaveUserList(TSettingsStorage& storage) const;
};

// The one keeper of hyphenation data: reads the data file's directory at start and a
// language's section the first time the language is asked for, opening the file anew each
// time; holds no open file. A damaged file or section leaves the languages concerned
// with their user lists only.
class THyphManager
{
public:
    // The store the user lists are read from (the options' load store in the program).
    using TStoreSource = std::function<TSettingsStorage&()>;

    // The program's data file and the options' load store.
    THyphManager();
    // For tests: the given file and store.
    THyphManager(std::string dataPath, TStoreSource userStore);
    ~THyphManager();
    THyphManager(const THyphManager&) = delete;
    THyphManager& operator=(const THyphManager&) = delete;

    // The data of the language's primary id (language & 0x3FF), loaded on first request;
    // never null.
    TLangHyphData& GetLangData(int32_t language);
    // Writes the changed user lists (every stored one when saving into a new file).
    void SaveSettings(TSettingsStorage& storage);

    // The file carried the signature and a directory that fits in it.
    bool FileValid() const { return m_fileValid; }

private:
    void ReadDirectory();
    // The section's bytes read from the file anew; none when it cannot be read or the file
    // changed since its directory was read.
    std::optional<std::string> ReadSection(const THyphenationDirectoryEntry& entry) const;
    std::unique_ptr<TLangHyphData> LoadLanguage(int32_t language);
    void ReportUnsupported(int32_t language) const;

    std::string m_dataPath;
    TStoreSource m_userStore;
    std::vector<std::unique_ptr<TLangHyphData>> m_languages;
    std::vector<THyphenationDirectoryEntry> m_directory;
    uint64_t m_fileSize { 0 };
    uint32_t m_directorySize { 0 };
    bool m_fileValid { false };
};

THyphManager& GetHyphManager();
// Hooks the user lists into the options' save: installed as the program starts, so that
// a save into a new settings file writes every stored list even before any is used.
void InstallHyphenationSettingsHook();
void RemoveHyphenationSettingsHook();
