#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The Hunspell engine, loaded at run time from the system's library path. Its absence
// is a normal state: languages it would serve simply have no spellchecker.

// One loaded engine library. The library is loaded by the first dictionary opened with
// it and stays loaded until the program ends; a failed load is tried again next time.
class THunspellLibrary
{
public:
    // The library the program uses.
    static THunspellLibrary& Shared();

    explicit THunspellLibrary(std::string fileName);
    ~THunspellLibrary();
    THunspellLibrary(const THunspellLibrary&) = delete;
    THunspellLibrary& operator=(const THunspellLibrary&) = delete;

    // Loads the library and finds its entry points; false when either fails.
    bool EnsureLoaded();
    bool IsLoaded() const { return m_library != nullptr; }

    // How many times the library was loaded, and how many dictionaries are open with it.
    int32_t LoadCount() const { return m_loadCount; }
    int32_t OpenDictionaries() const { return m_openDictionaries; }

private:
    friend class THunspellDictionary;
    struct TEntryPoints;

    std::string m_fileName;
    void* m_library = nullptr;
    TEntryPoints* m_entries = nullptr;
    int32_t m_loadCount = 0;
    int32_t m_openDictionaries = 0;
};

// One Hunspell dictionary (an .aff and .dic pair) opened for a language whose words are
// 8-bit text in a code page; the words travel to the engine in the dictionary's own
// character set.
class THunspellDictionary
{
public:
    enum class TOpenResult { Opened, NoEngine, BadDictionary };

    explicit THunspellDictionary(THunspellLibrary& library = THunspellLibrary::Shared());
    ~THunspellDictionary();
    THunspellDictionary(const THunspellDictionary&) = delete;
    THunspellDictionary& operator=(const THunspellDictionary&) = delete;

    // Opens the dictionary; an open one is released first. A missing, unreadable or empty
    // file, or a character set that cannot be converted, is BadDictionary.
    TOpenResult Create(const std::string& affPath, const std::string& dicPath, int32_t codePage);
    void Release();
    bool IsOpen() const { return m_handle != nullptr; }

    // The dictionary's character set as it names it ("UTF-8", "ISO8859-1"); empty when
    // released.
    const std::string& Charset() const { return m_charset; }

    // False when released, and for a word that the dictionary's character set cannot hold.
    bool Spell(std::string_view word) const;

    // Appends the engine's suggestions in its order. A suggestion that the code page
    // cannot hold is left out: offered with a substitute character it would write a
    // wrong word into the text.
    void Suggest(std::string_view word, std::vector<std::string>& suggestions) const;

private:
    bool ToEngine(std::string_view word, std::string& converted) const;

    THunspellLibrary& m_library;
    void* m_handle = nullptr;
    std::string m_charset;
    int32_t m_codePage = 0;
};
