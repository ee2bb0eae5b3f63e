/*
 * Loads the Hunspell shared library on demand and wraps its C interface for checking words and
 * getting suggestions. THunspellLibrary resolves the six entry points once and counts the
 * dictionaries open on it. Each THunspellDictionary holds one engine handle, made by Create and
 * destroyed by Release, which keep that count balanced. Words arrive as bytes in the dictionary's
 * code page and pass through UTF-16 into the engine's own character set. Suggestions take the
 * reverse path and are kept only when they survive it unchanged.
 */
#include "language/HunspellBridge.h"

#include "platform/CodePageConverter.h"
#include "platform/Files.h"
#include "platform/DynamicLibrary.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace {

// Declared and never defined: only pointers to it pass to and from the engine.
struct THunhandle;

// The prototypes of the engine's C interface.
using TCreate = THunhandle* (*)(const char* affPath, const char* dicPath);
using TDestroy = void (*)(THunhandle* handle);
using TSpell = int (*)(THunhandle* handle, const char* word);
using TSuggest = int (*)(THunhandle* handle, char*** list, const char* word);
using TFreeList = void (*)(THunhandle* handle, char*** list, int count);
using TGetDicEncoding = char* (*)(THunhandle* handle);

// Turns the stored opaque handle back into the engine's handle type.
THunhandle* AsHandle(void* handle)
{
    return static_cast<THunhandle*>(handle);
}

} // namespace

// The engine's functions; all stay null until EnsureLoaded resolves every one of them.
struct THunspellLibrary::TEntryPoints
{
    TCreate Create = nullptr;
    TDestroy Destroy = nullptr;
    TSpell Spell = nullptr;
    TSuggest Suggest = nullptr;
    TFreeList FreeList = nullptr;
    TGetDicEncoding GetDicEncoding = nullptr;
};

THunspellLibrary& THunspellLibrary::Shared()
{
    // Never destroyed: spellcheckers held by other objects of static lifetime release
    // their dictionaries through it while the program ends, in whatever order those go.
    static THunspellLibrary& library = *new THunspellLibrary("libhunspell-1.7.so.0");
    return library;
}

THunspellLibrary::THunspellLibrary(std::string fileName) : m_fileName(std::move(fileName)) {}

THunspellLibrary::~THunspellLibrary()
{
    // Dictionaries still open with the library keep it loaded; the process is ending.
    if (m_openDictionaries == 0)
        UnloadDynamicLibrary(m_library);
    delete m_entries;
}

bool THunspellLibrary::EnsureLoaded()
{
    // Once loaded, the library stays loaded; a failed attempt leaves m_library null, so a later
    // call tries again.
    if (m_library)
        return true;
    void* library = LoadDynamicLibrary(m_fileName);
    if (!library)
        return false;
    auto entries = std::make_unique<TEntryPoints>();
    // Casts each symbol to the type of the pointer it fills; the && chain below stops at the first
    // missing name.
    auto find = [library]<typename T>(T& entry, const char* name) {
        entry = reinterpret_cast<T>(FindLibrarySymbol(library, name));
        return entry != nullptr;
    };
    const bool complete = find(entries->Create, "Hunspell_create") &&
                          find(entries->Destroy, "Hunspell_destroy") &&
                          find(entries->Spell, "Hunspell_spell") &&
                          find(entries->Suggest, "Hunspell_suggest") &&
                          find(entries->FreeList, "Hunspell_free_list") &&
                          find(entries->GetDicEncoding, "Hunspell_get_dic_encoding");
    // A partial interface is not kept: the library is unloaded and nothing is stored.
    if (!complete) {
        UnloadDynamicLibrary(library);
        return false;
    }
    m_library = library;
    m_entries = entries.release();
    ++m_loadCount;
    return true;
}

THunspellDictionary::THunspellDictionary(THunspellLibrary& library) : m_library(library) {}

THunspellDictionary::~THunspellDictionary()
{
    Release();
}

THunspellDictionary::TOpenResult THunspellDictionary::Create(const std::string& affPath,
                                                             const std::string& dicPath,
                                                             int32_t codePage)
{
    // Opening again releases the previous handle first, so each object holds at most one.
    Release();
    if (!m_library.EnsureLoaded())
        return TOpenResult::NoEngine;
    // The engine accepts any path and starts with an empty dictionary when a file cannot
    // be read, so the files are checked beforehand.
    if (!IsReadableNonEmptyFile(affPath) || !IsReadableNonEmptyFile(dicPath))
        return TOpenResult::BadDictionary;
    const THunspellLibrary::TEntryPoints& engine = *m_library.m_entries;
    THunhandle* handle = engine.Create(affPath.c_str(), dicPath.c_str());
    if (!handle)
        return TOpenResult::BadDictionary;
    // The engine names its own character set; a null name becomes empty.
    const char* charset = engine.GetDicEncoding(handle);
    std::string name = charset ? charset : "";
    // Words must reach the engine in its character set; one that cannot be converted
    // would misjudge every word outside ASCII.
    if (!WideToCharset(name, u"a")) {
        engine.Destroy(handle);
        return TOpenResult::BadDictionary;
    }
    // Only a handle that passed every check is stored and counted; Release undoes the count, which
    // the library's destructor reads.
    m_handle = handle;
    m_charset = std::move(name);
    m_codePage = codePage;
    ++m_library.m_openDictionaries;
    return TOpenResult::Opened;
}

void THunspellDictionary::Release()
{
    // Without a handle this does nothing, so the destructor and Create may always call it.
    if (!m_handle)
        return;
    m_library.m_entries->Destroy(AsHandle(m_handle));
    m_handle = nullptr;
    m_charset.clear();
    --m_library.m_openDictionaries;
}

bool THunspellDictionary::ToEngine(std::string_view word, std::string& converted) const
{
    const std::u16string text = MultiByteToWide(m_codePage, word);
    // Bytes the code page does not define come back as U+FFFD, which no dictionary holds.
    if (text.empty() || text.find(u'\uFFFD') != std::u16string::npos)
        return false;
    std::optional<std::string> bytes = WideToCharset(m_charset, text);
    // A NUL byte would cut the word short when it is passed as a C string.
    if (!bytes || bytes->find('\0') != std::string::npos)
        return false;
    converted = std::move(*bytes);
    return true;
}

bool THunspellDictionary::Spell(std::string_view word) const
{
    std::string converted;
    // Without a dictionary, or for a word that cannot reach the engine, the word is reported as
    // misspelled.
    if (!m_handle || !ToEngine(word, converted))
        return false;
    // The engine returns nonzero for a correctly spelled word.
    return m_library.m_entries->Spell(AsHandle(m_handle), converted.c_str()) != 0;
}

// Suggestions are appended to the vector, which is not cleared first.
void THunspellDictionary::Suggest(std::string_view word, std::vector<std::string>& suggestions) const
{
    std::string converted;
    if (!m_handle || !ToEngine(word, converted))
        return;
    const THunspellLibrary::TEntryPoints& engine = *m_library.m_entries;
    char** list = nullptr;
    const int count = engine.Suggest(AsHandle(m_handle), &list, converted.c_str());
    // A null list ends the loop whatever count the engine returned.
    for (int i = 0; i < count && list; ++i) {
        if (!list[i])
            continue;
        std::optional<std::u16string> text = CharsetToWide(m_charset, list[i]);
        if (!text || text->empty())
            continue;
        std::string bytes = WideToMultiByte(m_codePage, *text);
        // A suggestion is kept only if converting it into the code page and back gives the same
        // text, so none holding characters the code page lacks is offered.
        if (MultiByteToWide(m_codePage, bytes) == *text)
            suggestions.push_back(std::move(bytes));
    }
    // The list is freed through the engine that allocated it, with the count it returned.
    if (list)
        engine.FreeList(AsHandle(m_handle), &list, count);
}
