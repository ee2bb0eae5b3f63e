/*
 * Keeps the spellcheckers built from the description files of the spellcheck folder and picks one
 * for a language id. A lookup tries the exact id, then a fallback variety, then any variety of the
 * same primary language. A spellchecker that cannot be described or initialised is reported once
 * and removed, after Forget clears the manager's pointers to it. Dictionary actions are forwarded
 * to a spellchecker and followed by ResetAll, which bumps Generation, invalidates open documents'
 * checks and empties the caches. One manager is made lazily and stays registered as the language
 * source until it is freed.
 */
#include "language/SpellcheckManager.h"

#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "language/ParagraphSpelling.h"
#include "language/SpellcheckFolderSeeding.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"

#include <algorithm>
#include <exception>
#include <optional>

// Named apart: the file is compiled together with other language sources.
namespace SpellcheckerChoice {

// A language id holds the primary language in its low ten bits and the sublanguage above them:
// 1050 is 1 × 1024 + 26, and 3098 is 3 × 1024 + 26.
constexpr int32_t English = 9;
constexpr int32_t Norwegian = 20;
constexpr int32_t SerboCroatian = 26;
constexpr int32_t Croatian = 1050;
constexpr int32_t SerbianCyrillic = 3098;

int32_t PrimaryLanguage(int32_t language)
{
    // For example, 2057 & 0x3FF is 9 (2057 is 2048 + 9).
    return language & 0x3FF;
}

int32_t Sublanguage(int32_t language)
{
    // For example, 2057 >> 10 is 2.
    return language >> 10;
}

// The variety a language falls back to when nothing serves it exactly.
std::optional<int32_t> FallbackLanguage(int32_t language)
{
    const int32_t sublanguage = Sublanguage(language);
    switch (PrimaryLanguage(language)) {
    case English:
        // Sublanguages 1 and 2 are the two fallback targets themselves, so returning none here
        // stops the chain.
        if (sublanguage == 1 || sublanguage == 2)
            return std::nullopt;
        // English (Philippines) writes as in the United States; every other variety as in
        // the United Kingdom.
        return sublanguage == 13 ? 1033 : 2057;
    case SerboCroatian:
        if (sublanguage == 1 || sublanguage == 3)
            return std::nullopt;
        // Sublanguages 2 and 4 to 6 go to the Latin id; any other sublanguage except 1 and 3 goes
        // to the Cyrillic one. Both targets (sublanguages 1 and 3) return none, so each chain has
        // at most one step.
        return sublanguage == 2 || (sublanguage >= 4 && sublanguage <= 6) ? Croatian
                                                                          : SerbianCyrillic;
    default:
        return std::nullopt;
    }
}

// Whether a Serbo-Croatian spellchecker serves the sublanguage: the Latin one the Latin
// varieties, the Cyrillic one the Cyrillic varieties.
bool ServesSerboCroatian(int32_t spellcheckerLanguage, int32_t sublanguage)
{
    if (spellcheckerLanguage == Croatian)
        return sublanguage == 1 || sublanguage == 2 || (sublanguage >= 4 && sublanguage <= 6);
    if (spellcheckerLanguage == SerbianCyrillic)
        return sublanguage == 3 || sublanguage == 7 || sublanguage == 8;
    return false;
}

} // namespace SpellcheckerChoice

TSpellcheckManager::TSpellcheckManager()
{
    // Generation starts at 1 here, so it differs from the member's initial 0.
    ++Generation;
}

TSpellcheckManager::~TSpellcheckManager()
{
    // Spellcheckers release their lexicons into the registry, which must outlive them.
    WaitForRoduzIdodLoads();
    m_spellcheckers.clear();
}

void TSpellcheckManager::LoadSpellcheckers()
{
    const std::string folder = GetProgramFolder(5);
    // Without a folder, nothing is unloaded or listed, and the current list stays.
    if (folder.empty())
        return;
    // A folder made just now starts with what the program ships and what the system has;
    // from then on its contents are the user's.
    if (TakeNewProgramFolder(5) && !PortableMode())
        SeedSpellcheckFolder(folder, ShippedSpellcheckFolder(GetProgramPaths().Folder),
                             SystemHunspellFolder);
    LoadSpellcheckers(folder);
}

void TSpellcheckManager::LoadSpellcheckers(const std::string& folder)
{
    // Unloading first clears every pointer the manager keeps to the old spellcheckers.
    UnloadSpellcheckers();
    std::vector<std::string> files;
    // Symbolically linked subfolders are not entered, so a link loop cannot hold the scan.
    ListFilesRecursive(folder, "*.ozc", files);
    for (const std::string& file : files) {
        try {
            // Each description is read with its own folder as the base; an exception from one file
            // skips only that file.
            const std::optional<TSpellcheckerDescription> description =
                ReadSpellcheckerDescription(file, ExtractFilePath(file));
            if (description && description->Language != 0)
                AddSpellchecker(file, description->Language);
        } catch (const std::exception&) {
            // A description that cannot be read lists nothing.
        }
    }
}

void TSpellcheckManager::UnloadSpellcheckers()
{
    WaitForRoduzIdodLoads();
    for (const std::unique_ptr<TSpellchecker>& spellchecker : m_spellcheckers)
        Forget(spellchecker.get());
    m_spellcheckers.clear();
}

TSpellchecker& TSpellcheckManager::AddSpellchecker(const std::string& descriptionFile,
                                                   int32_t language)
{
    auto spellchecker = std::make_unique<TSpellchecker>(
        descriptionFile, ExtractFilePath(descriptionFile), Lexicons, Generation);
    spellchecker->Language = language;
    // True only when the user answers Yes.
    spellchecker->Prompts.RetainFailedLexicon = [](const std::string& fileName) {
        return MessageDialog(FormatMessageText("Error loading spellcheck dictionary \"%s\".\r\rDo "
                                               "you wish to retain this dictionary and make "
                                               "another attempt later?",
                                               { fileName }),
                             mtWarning, ButtonSet({ mbYes, mbNo })) == mrYes;
    };
    spellchecker->Prompts.ReportWriteError = [](const std::string& fileName) {
        ShowError(FormatMessageText("Error writing file \"%s\".", { fileName }));
    };
    m_spellcheckers.push_back(std::move(spellchecker));
    return *m_spellcheckers.back();
}

bool TSpellcheckManager::HasSpellchecker(int32_t language) const
{
    const int32_t primary = SpellcheckerChoice::PrimaryLanguage(language);
    // Walks from the last listed entry, as FindExact does. The method is const, but reading a
    // description changes the pointed-to spellchecker, which constness of the vector does not
    // reach.
    for (auto it = m_spellcheckers.rbegin(); it != m_spellcheckers.rend(); ++it) {
        TSpellchecker& spellchecker = **it;
        if (!spellchecker.Described)
            spellchecker.LoadDescription();
        if (!spellchecker.Described ||
            SpellcheckerChoice::PrimaryLanguage(spellchecker.Language) != primary)
            continue;
        // Nynorsk and Bokmål are different languages.
        if (primary == SpellcheckerChoice::Norwegian && spellchecker.Language != language)
            continue;
        // Outside Norwegian and Serbo-Croatian, any variety of the primary language counts: 2057
        // is served by a 1033 spellchecker, since both have primary 9.
        if (primary != SpellcheckerChoice::SerboCroatian ||
            SpellcheckerChoice::ServesSerboCroatian(spellchecker.Language,
                                                    SpellcheckerChoice::Sublanguage(language)))
            return true;
    }
    return false;
}

TSpellchecker* TSpellcheckManager::FindSpellchecker(int32_t language, bool initialize)
{
    int32_t id = language;
    for (;;) {
        // Example: 13321 (sublanguage 13 of primary 9) is tried, then 1033, whose fallback is
        // none, so the loop breaks.
        if (TSpellchecker* found = FindExact(id, initialize))
            return found;
        const std::optional<int32_t> fallback = SpellcheckerChoice::FallbackLanguage(id);
        if (!fallback)
            break;
        id = *fallback;
    }
    // Any variety of the language rather than none, except where varieties are languages
    // of their own or are written in another alphabet.
    const int32_t primary = SpellcheckerChoice::PrimaryLanguage(id);
    if (primary == SpellcheckerChoice::Norwegian || primary == SpellcheckerChoice::SerboCroatian)
        return nullptr;
    // By index, because StartOrDrop may erase the current element. Every description was read by
    // FindExact's full walk, and with initialize the ones that failed were already dropped.
    for (size_t i = 0; i < m_spellcheckers.size();) {
        TSpellchecker& spellchecker = *m_spellcheckers[i];
        if (!spellchecker.Described ||
            SpellcheckerChoice::PrimaryLanguage(spellchecker.Language) != primary) {
            ++i;
            continue;
        }
        if (!initialize || StartOrDrop(spellchecker))
            return &spellchecker;
        // Dropped: the next one has moved to this place.
    }
    // No language is listed for a download: none is offered on this system.
    return nullptr;
}

TSpellchecker* TSpellcheckManager::FindExact(int32_t language, bool initialize)
{
    // Backwards, so that dropping element i shifts only elements already visited; the one listed
    // last wins.
    for (size_t i = m_spellcheckers.size(); i-- > 0;) {
        TSpellchecker& spellchecker = *m_spellcheckers[i];
        if (!spellchecker.Described)
            spellchecker.LoadDescription();
        if (!spellchecker.Described) {
            // Without initialize, an entry that cannot be described stays listed and is not
            // reported.
            if (initialize)
                Drop(spellchecker);
            continue;
        }
        if (spellchecker.Language != language)
            continue;
        if (!initialize || StartOrDrop(spellchecker))
            return &spellchecker;
    }
    return nullptr;
}

bool TSpellcheckManager::StartOrDrop(TSpellchecker& spellchecker)
{
    if (!spellchecker.Initialized)
        spellchecker.Initialize();
    if (spellchecker.Initialized)
        return true;
    Drop(spellchecker);
    return false;
}

void TSpellcheckManager::Drop(TSpellchecker& spellchecker)
{
    // The file stays as it is: what failed now (a dictionary package being reinstalled, a
    // drive not mounted) may work next time, so the spellchecker is left out of this run
    // only, and reported once in it.
    const std::string file = spellchecker.DescriptionFile;
    // insert's second is false when this file was already reported, so each file is shown at most
    // once.
    if (m_reported.insert(file).second) {
        const std::string text =
            FormatMessageText("Error initializing the \"%s\" spellchecker.", { file });
        if (ReportError)
            ReportError(text);
        else
            ShowError(text);
    }
    // Forget runs before the erase, so no manager field still points at the freed spellchecker.
    Forget(&spellchecker);
    std::erase_if(m_spellcheckers, [&](const std::unique_ptr<TSpellchecker>& held) {
        return held.get() == &spellchecker;
    });
}

void TSpellcheckManager::Forget(const TSpellchecker* spellchecker)
{
    if (WordAtCaret.Spellchecker == spellchecker)
        WordAtCaret.Spellchecker = nullptr;
    if (ForcedSpellchecker == spellchecker)
        ForcedSpellchecker = nullptr;
    if (RoduzIdodSpellchecker == spellchecker) {
        RoduzIdodSpellchecker = nullptr;
        // The candidates come from that spellchecker's lists, so they go with it.
        RoduzIdodCandidates.Clear();
    }
}

void TSpellcheckManager::ResetAll()
{
    // Raised before the documents are invalidated and the caches are emptied.
    ++Generation;
    // A document whose check has not started yet has nothing to restart.
    for (TDoc* doc : GetDocumentHost().OpenDocuments())
        if (doc && doc->SpellState != TDoc::TSpellState::NotStarted)
            doc->InvalidateSpellState();
    for (const std::unique_ptr<TSpellchecker>& spellchecker : m_spellcheckers)
        spellchecker->ClearCaches();
}

void TSpellcheckManager::ReloadAll()
{
    for (const std::unique_ptr<TSpellchecker>& spellchecker : m_spellcheckers)
        spellchecker->Reload();
    ResetAll();
    RepaintActiveMarks();
}

void TSpellcheckManager::WaitForRoduzIdodLoads()
{
    for (const std::unique_ptr<TSpellchecker>& spellchecker : m_spellcheckers)
        spellchecker->WaitForRoduzIdodLoad();
}

const std::vector<int32_t>& TSpellcheckManager::ServedLanguages() const
{
    // Rebuilt on every call into the mutable member; the returned reference is valid until the
    // next call.
    m_served.clear();
    for (const std::unique_ptr<TSpellchecker>& spellchecker : m_spellcheckers)
        m_served.push_back(spellchecker->Language);
    return m_served;
}

std::vector<std::string> TSpellcheckManager::UserDictionaryFiles() const
{
    std::vector<std::string> files;
    // Empty when the word at the caret has no spellchecker.
    if (const TSpellchecker* spellchecker = WordAtCaret.Spellchecker)
        for (const TSpellchecker::TLexiconEntry& entry : spellchecker->EditableLexicons)
            files.push_back(entry.FileName);
    return files;
}

void TSpellcheckManager::IgnoreAll(TSpellchecker& spellchecker, const std::u16string& text)
{
    // The text is converted to the spellchecker's ANSI form first; since IgnoreAll reports no
    // result, the reset always follows.
    spellchecker.IgnoreAll(spellchecker.ToAnsi(text));
    ResetAll();
    RepaintActiveMarks();
}

int32_t TSpellcheckManager::NewUserDictionary(TSpellchecker& spellchecker)
{
    return spellchecker.NewUserDictionary();
}

bool TSpellcheckManager::AddWordToDictionary(TSpellchecker& spellchecker,
                                             const std::u16string& text, int32_t dictionary)
{
    // On failure, nothing is reset or repainted.
    if (!spellchecker.AddWordToDictionary(spellchecker.ToAnsi(text), dictionary))
        return false;
    ResetAll();
    RepaintActiveMarks();
    return true;
}

bool TSpellcheckManager::EditDictionary(TSpellchecker& spellchecker, int32_t dictionary,
                                        const std::u16string& initialWord)
{
    // Stored before the attempt, so the request is kept even when editing fails.
    EditedDictionary = dictionary;
    EditorInitialWord = initialWord;
    if (!spellchecker.EditDictionary(dictionary, initialWord))
        return false;
    ResetAll();
    RepaintActiveMarks();
    return true;
}

int32_t TSpellcheckManager::NewUserDictionary()
{
    TSpellchecker* spellchecker = WordAtCaret.Spellchecker;
    // -1 when the caret's word has no spellchecker.
    return spellchecker ? NewUserDictionary(*spellchecker) : -1;
}

bool TSpellcheckManager::AddWordToDictionary(const std::u16string& text, int32_t dictionary)
{
    TSpellchecker* spellchecker = WordAtCaret.Spellchecker;
    return spellchecker && AddWordToDictionary(*spellchecker, text, dictionary);
}

void TSpellcheckManager::IgnoreAll(const std::u16string& text)
{
    if (TSpellchecker* spellchecker = WordAtCaret.Spellchecker)
        IgnoreAll(*spellchecker, text);
}

void TSpellcheckManager::EditDictionary(int32_t dictionary, const std::u16string& initialWord)
{
    EditedDictionary = dictionary;
    // Stored even without a spellchecker; the overload called below stores the same values again.
    EditorInitialWord = initialWord;
    if (TSpellchecker* spellchecker = WordAtCaret.Spellchecker)
        EditDictionary(*spellchecker, dictionary, initialWord);
}

void TSpellcheckManager::RepaintActiveMarks()
{
    if (TDoc* doc = GetActiveDoc())
        doc->RepaintSpellMarks();
}

bool TSpellcheckManager::HasIgnoredWords() const
{
    return std::ranges::any_of(m_spellcheckers,
                               [](const std::unique_ptr<TSpellchecker>& spellchecker) {
                                   // A spellchecker without an Ignore-All lexicon counts as
                                   // holding none.
                                   return spellchecker->IgnoreAllLexicon &&
                                          !spellchecker->IgnoreAllLexicon->Words.IsEmpty();
                               });
}

void TSpellcheckManager::ClearIgnoredWords()
{
    for (const std::unique_ptr<TSpellchecker>& spellchecker : m_spellcheckers)
        if (spellchecker->IgnoreAllLexicon)
            spellchecker->IgnoreAllLexicon->Words.Clear();
    // Unlike IgnoreAll, this resets without repainting the active document's marks.
    ResetAll();
}

namespace {

// The manager lives from its first use until FreeSpellcheckGlobals, or the end of the
// program; while it lives, the language lists ask it.
struct TSpellcheckGlobals
{
    std::unique_ptr<TSpellcheckManager> Manager;

    TSpellcheckGlobals() = default;
    TSpellcheckGlobals(const TSpellcheckGlobals&) = delete;
    TSpellcheckGlobals& operator=(const TSpellcheckGlobals&) = delete;
    ~TSpellcheckGlobals() { Free(); }

    void Free()
    {
        // A second Free, or one before any manager exists, does nothing.
        if (!Manager)
            return;
        // Unset before the reset, so the language lists never reach a freed manager.
        SetSpellcheckerLanguageSource(nullptr);
        Manager.reset();
    }
};

TSpellcheckGlobals& Globals()
{
    // A function-local static, made on the first call; its destructor frees a manager still alive
    // at the end of the program.
    static TSpellcheckGlobals globals;
    return globals;
}

} // namespace

TSpellcheckManager& SpellcheckManager()
{
    TSpellcheckGlobals& globals = Globals();
    if (!globals.Manager) {
        globals.Manager = std::make_unique<TSpellcheckManager>();
        // The manager is stored and registered before its spellcheckers are listed, so a call back
        // into SpellcheckManager during loading gets this same manager.
        SetSpellcheckerLanguageSource(globals.Manager.get());
        globals.Manager->LoadSpellcheckers();
    }
    return *globals.Manager;
}

TSpellcheckManager* ExistingSpellcheckManager()
{
    // Null until the first SpellcheckManager call, and again after FreeSpellcheckGlobals.
    return Globals().Manager.get();
}

void FreeSpellcheckGlobals()
{
    Globals().Free();
}
