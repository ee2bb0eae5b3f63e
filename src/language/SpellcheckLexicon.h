#pragma once

#include "language/LangStringList.h"
#include "language/WordTableCodec.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// One word source of a spellchecker: a compressed word table (".zlx", or the empty
// placeholder of an engine's own dictionary), a word list file (user dictionaries), or one
// of a spellchecker's in-memory lists (no file name).
enum class TLexiconKind : uint8_t
{
    WordTable = 0,
    WordList = 1,
};

class TSpellcheckLexicon
{
public:
    // An empty word list of the language, kept in memory.
    explicit TSpellcheckLexicon(int32_t langId);

    std::string FileName;
    TLexiconKind Kind { TLexiconKind::WordList };
    // Word tables: the decoded words.
    TWordTable Table;
    int32_t LexiconLanguage { 0 };
    // Word tables: every byte 32 to 255 that occurs in a word, one string each, sorted.
    TLangStringList LexiconLetters;
    // Word lists: the entries, sorted ignoring case under the lexicon's language.
    TLangStringList Words;
    // The corrections of the Change-All list.
    TLangStringList Replacements;
    // The word list differs from its file.
    bool Changed { false };
    // How many spellchecker entries hold the lexicon.
    int32_t RefCount { 0 };

    int32_t WordCount() const;
    // The entry's text (the misspelling of a table entry with corrections).
    std::string_view WordAt(int32_t index) const;
    // Every entry equal to the word ignoring case: "Apple" and "apple" both stand in a
    // table and a search must see each, whichever a bisection meets first. Tables search
    // only the range of the word's first byte.
    TLangStringList::TRun FindEqualRun(std::string_view word) const;
    // Adds a word to a word list in its sorted place and marks the list changed.
    void AddWord(std::string_view word);
};

// What the spellchecker asks for one entry of its description.
struct TLexiconRequest
{
    std::string FileName;
    // The spellchecker's language: word lists compare in it.
    int32_t Language { 0 };
    // A user dictionary, created empty when its file does not exist.
    bool Editable { false };
    // A fixed entry of a spellchecker whose engine reads the file itself.
    bool EngineDictionary { false };
};

// Reads a lexicon file: a word table when it has the table's header, the engine's empty
// placeholder for an engine dictionary without it, otherwise a word list (empty lines and
// lines beginning with "#" or ";" dropped, which marks the list changed). None when the
// file cannot be read or a table cannot be decoded, except that a missing editable file
// is created empty. Files beyond the size cap of word tables count as unreadable.
std::unique_ptr<TSpellcheckLexicon> LoadLexicon(const TLexiconRequest& request);

// Fills a word list from the bytes of its file: one entry per line, empty lines and lines
// beginning with "#" or ";" dropped (which marks the list changed).
void ReadWordList(TSpellcheckLexicon& lexicon, std::string_view bytes);

// Writes a word list to its file atomically (CR LF between entries), so that a failed
// write leaves the old file. Throws std::system_error naming the file.
void SaveWordList(const TSpellcheckLexicon& lexicon);

// The lexicons in use, by file name: spellcheckers naming the same file share one, and it
// lives until the last of them releases it.
class TLexiconRegistry
{
public:
    TLexiconRegistry() = default;
    TLexiconRegistry(const TLexiconRegistry&) = delete;
    TLexiconRegistry& operator=(const TLexiconRegistry&) = delete;

    TSpellcheckLexicon* Find(const std::string& fileName) const;
    // The registered lexicon of the file, or a newly loaded one registered; with one more
    // reference either way. None when loading fails (nothing is registered then).
    TSpellcheckLexicon* Acquire(const TLexiconRequest& request);
    // Drops one reference. The last one frees the lexicon, first writing a changed word
    // list back when writeBack is set; answers false when that write failed (the lexicon
    // is freed all the same).
    bool Release(TSpellcheckLexicon* lexicon, bool writeBack = true);
    int32_t Count() const { return static_cast<int32_t>(Lexicons.size()); }

private:
    std::map<std::string, std::unique_ptr<TSpellcheckLexicon>> Lexicons;
};
