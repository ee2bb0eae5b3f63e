/*
 * Manages the life cycle of one language's spell checker: reading and writing its description,
 * loading and releasing its lexicons, and building the fixed word tables the check reads.
 * LoadDescription sets the language and the lexicon lists, builds the priority words, letters and
 * determiners, and starts the background load of the typed-word cache. Initialize reads the
 * description if needed, starts the Hunspell engine when it is used, and acquires each listed
 * lexicon from the shared registry. Lexicons from the registry go back to it, while in-memory ones
 * live in OwnedLexicons, and LexiconsInUse holds both. The background load must be waited for
 * before its lists are saved or the checker is torn down.
 */
#include "language/Spellchecker.h"

#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/ProcessFlags.h"
#include "language/AutocorrectManager.h"
#include "language/FrontCoding.h"
#include "language/SpellcheckerDescription.h"
#include "platform/Files.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace {

// The cap NotePhraseLength puts on MaxPhraseSpaces, unless that value already stands higher.
constexpr int32_t MostPhraseSpaces = 11;

// Keeps the low ten bits of a language id: 0x409 gives 9 and 0x40C gives 12, the values the
// language tests below compare with.
int32_t PrimaryLanguage(int32_t language)
{
    return language & 0x3FF;
}

// The determiner lists are written here in UTF-8 and kept in the language's code page.
void FillList(TLangStringList& list, int32_t codePage, std::initializer_list<std::string_view> words)
{
    // The list is emptied first, so each call replaces its contents; words are added unsorted and
    // sorted once at the end.
    list.Clear();
    for (const std::string_view word : words)
        list.Add(WideToAnsi(Utf8ToWide(word), codePage));
    list.Sort();
}

// Each file name becomes an entry with no lexicon; Initialize attaches lexicons later.
std::vector<TSpellchecker::TLexiconEntry> EntriesOf(const std::vector<std::string>& fileNames)
{
    std::vector<TSpellchecker::TLexiconEntry> entries;
    for (const std::string& fileName : fileNames)
        entries.push_back({ fileName, nullptr });
    return entries;
}

// The file names in list order, without the lexicon pointers, for writing the description.
std::vector<std::string> NamesOf(const std::vector<TSpellchecker::TLexiconEntry>& entries)
{
    std::vector<std::string> names;
    for (const TSpellchecker::TLexiconEntry& entry : entries)
        names.push_back(entry.FileName);
    return names;
}

} // namespace

// The AutoCorrect-key and Change-All lexicons are made here with language 0 and last as long as
// the object, unlike the lexicons Initialize makes.
TSpellchecker::TSpellchecker(std::string descriptionFile, std::string folder,
                             TLexiconRegistry& registry, int32_t generation)
    : DescriptionFile(std::move(descriptionFile))
    , AutocorrectReplaceLexicon(std::make_unique<TSpellcheckLexicon>(0))
    , ChangeAllLexicon(std::make_unique<TSpellcheckLexicon>(0))
    , CacheGeneration(generation)
    , Folder(std::move(folder))
    , Registry(registry)
{
    // The word caches compare by case and in ordinal byte order, the byte order noted for
    // GoodWordCaches.
    for (TLangStringList& cache : GoodWordCaches) {
        cache.SetCaseSensitive(true);
        cache.SetOrdinal(true);
        cache.SetSorted(true);
    }
    for (TLangStringList* list : { &CompoundGoodCache, &CompoundBadCache }) {
        list->SetCaseSensitive(true);
        list->SetSorted(true);
    }
    Letters.SetSorted(true);
    DictionaryCaseCache.SetSorted(true);
    ChangeAllLexicon->Words.SetCaseSensitive(true);
}

TSpellchecker::~TSpellchecker()
{
    // The background load fills RoduzIdodWords and RoduzIdodStatistics, so it must end before
    // anything is released or saved.
    WaitForRoduzIdodLoad();
    Uninitialize();
    // A description that could not be read is never replaced by what little is known, and
    // nothing is written to a program drive that has gone.
    if (DescriptionChanged && Described && !GetProcessFlags().ProgramDriveRemoved) {
        // A failed write is reported, never thrown out of the destructor; without ReportWriteError
        // it goes unnoticed.
        try {
            SaveDescription();
        } catch (const std::exception&) {
            if (Prompts.ReportWriteError)
                Prompts.ReportWriteError(DescriptionFile);
        }
    }
}

void TSpellchecker::LoadDescription()
{
    const std::optional<TSpellcheckerDescription> description =
        ReadSpellcheckerDescription(DescriptionFile, Folder);
    // An unreadable description leaves every other field as it was and only clears Described, so
    // Initialize then returns false.
    if (!description) {
        Described = false;
        return;
    }
    // Language is set first because the list setup, FillLetters and FillDeterminers below all read
    // it.
    Language = description->Language;
    UsesHunspell = description->UsesHunspell;
    RoduzIdodCollectsWords = description->RoduzIdodCollectsWords;
    FixedLexicons = EntriesOf(description->FixedLexicons);
    EditableLexicons = EntriesOf(description->EditableLexicons);

    // The words preferred among suggestions are built in for English only.
    PriorityWords.Clear();
    // Unsorted while filling, sorted once after. The resource name carries the primary language,
    // so Language 0x409 asks for PRIORITYWORDS_9; without such a resource the list stays empty.
    PriorityWords.SetSorted(false);
    PriorityWords.SetLanguage(Language);
    std::vector<std::string> priorityLines;
    if (LoadTextResourceLines(priorityLines, "PRIORITYWORDS_" + std::to_string(PrimaryLanguage(Language))))
        for (const std::string& word : ExpandFrontCodedPairs(priorityLines))
            PriorityWords.Add(word);
    PriorityWords.SetSorted(true);
    FillLetters();

    for (TLangStringList* list : { &RoduzIdodWords, &RoduzIdodStatistics }) {
        list->SetLanguage(Language);
        list->SetSorted(true);
    }
    // The cache file name derives from the description file, and its load starts now in the
    // background.
    RoduzIdodCacheFile = RoduzIdodCacheFileName(DescriptionFile);
    StartRoduzIdodLoad();

    FillDeterminers();
    // Set last, with DescriptionChanged cleared, so the state just read is not written back by the
    // destructor.
    Described = true;
    DescriptionChanged = false;
}

void TSpellchecker::SaveDescription()
{
    TSpellcheckerDescription description;
    description.Language = Language;
    description.UsesHunspell = UsesHunspell;
    description.RoduzIdodCollectsWords = RoduzIdodCollectsWords;
    description.FixedLexicons = NamesOf(FixedLexicons);
    description.EditableLexicons = NamesOf(EditableLexicons);
    // Written before the cache: if this throws, DescriptionChanged stays set and the cache is not
    // saved either.
    WriteSpellcheckerDescription(DescriptionFile, description);
    WaitForRoduzIdodLoad();
    // The cache is written only once the background load has finished and only when both its lists
    // hold something.
    if (!RoduzIdodWords.IsEmpty() && !RoduzIdodStatistics.IsEmpty())
        SaveRoduzIdodCache();
    DescriptionChanged = false;
}

bool TSpellchecker::Initialize()
{
    // Starting from a clean state lets Initialize run again without acquiring any lexicon twice.
    Uninitialize();
    if (!Described)
        LoadDescription();
    if (!Described)
        return false;
    // When the engine cannot start, Initialize fails with Initialized still false and no lexicon
    // loaded.
    if (UsesHunspell && !StartEngine())
        return false;
    Initialized = true;

    NoSplitSecondWords.Clear();
    // The suffix list is built only for primary language 9 and stays empty for the others.
    if (PrimaryLanguage(Language) == 9) {
        FillList(NoSplitSecondWords, 1252,
                 { "able", "hood", "ion", "ling", "mania", "ness", "ology", "phobia", "ship", "some",
                   "tropism" });
        NoSplitSecondWords.SetSorted(true);
    }

    // Walked from the end because LoadLexicon may erase the entry at index, which shifts only
    // entries already visited.
    for (int32_t i = static_cast<int32_t>(FixedLexicons.size()) - 1; i >= 0; --i)
        LoadLexicon(FixedLexicons, i, false);
    for (int32_t i = static_cast<int32_t>(EditableLexicons.size()) - 1; i >= 0; --i)
        LoadLexicon(EditableLexicons, i, true);

    // Made after the file lexicons and placed after them in LexiconsInUse; being owned here, they
    // are destroyed on Uninitialize.
    IgnoreAllLexicon = MakeMemoryLexicon();
    AutocorrectWordsLexicon = MakeMemoryLexicon();
    FillAutocorrectWords();
    return true;
}

void TSpellchecker::Uninitialize()
{
    // Before a successful Initialize this does nothing, so repeated calls are harmless.
    if (!Initialized)
        return;
    WaitForRoduzIdodLoad();
    // ReleaseLexicon erases its argument from LexiconsInUse, so the vector shrinks each turn and
    // the loop ends.
    while (!LexiconsInUse.empty())
        ReleaseLexicon(LexiconsInUse.back());
    // Clears any entry pointer no release reached, leaving each entry a bare file name.
    for (auto* list : { &FixedLexicons, &EditableLexicons })
        for (TLexiconEntry& entry : *list)
            entry.Lexicon = nullptr;
    IgnoreAllLexicon = nullptr;
    AutocorrectWordsLexicon = nullptr;
    ClearCaches();
    if (HunspellHandle)
        StopEngine();
    Initialized = false;
}

bool TSpellchecker::Reload()
{
    if (!Initialized)
        return false;
    // The ignored words outlive the reload: the list leaves the lexicons in use, so that
    // releasing them passes it by, and takes the place of the new, empty one.
    std::unique_ptr<TSpellcheckLexicon> ignored;
    if (IgnoreAllLexicon) {
        // Taking it out of LexiconsInUse and its unique_ptr out of OwnedLexicons hides it from the
        // Uninitialize that Initialize runs first.
        std::erase(LexiconsInUse, IgnoreAllLexicon);
        // IgnoreAllLexicon is made by MakeMemoryLexicon in Initialize, which is why it is looked
        // up in OwnedLexicons.
        const auto owned = std::ranges::find_if(OwnedLexicons, [&](const auto& lexicon) {
            return lexicon.get() == IgnoreAllLexicon;
        });
        ignored = std::move(*owned);
        OwnedLexicons.erase(owned);
        IgnoreAllLexicon = nullptr;
    }
    const bool initialized = Initialize();
    if (initialized && ignored) {
        // Initialize made a new, empty Ignore All lexicon; that one is released and the kept one
        // is put back as both in use and owned.
        ReleaseLexicon(IgnoreAllLexicon);
        IgnoreAllLexicon = ignored.get();
        LexiconsInUse.push_back(IgnoreAllLexicon);
        OwnedLexicons.push_back(std::move(ignored));
    }
    return initialized;
}

// A path already in either list is ignored; otherwise it is appended, loaded at once when
// initialised, and DescriptionChanged is set.
void TSpellchecker::AddDictionary(const std::string& fileName, TDictionaryKind kind)
{
    // File names on this system differ by case, so a listed name must match exactly.
    const std::string path = Folder + std::string(LexiconFileName(fileName));
    for (const auto* list : { &FixedLexicons, &EditableLexicons })
        if (std::ranges::any_of(*list, [&](const TLexiconEntry& entry) { return entry.FileName == path; }))
            return;
    // Only dkEditableCreated writes an empty file, and only when none exists, so an existing
    // dictionary is not overwritten.
    if (kind == dkEditableCreated && !ReadFileStamp(path).Exists)
        WriteFileAtomically(path, "");
    std::vector<TLexiconEntry>& list = kind == dkFixed ? FixedLexicons : EditableLexicons;
    list.push_back({ path, nullptr });
    // The new entry is last; LoadLexicon may still erase it if loading fails and the user declines
    // to keep it.
    if (Initialized)
        LoadLexicon(list, static_cast<int32_t>(list.size()) - 1, kind != dkFixed);
    DescriptionChanged = true;
}

void TSpellchecker::RemoveDictionary(int32_t index, bool editable)
{
    std::vector<TLexiconEntry>& list = editable ? EditableLexicons : FixedLexicons;
    // An index outside the list is ignored and leaves DescriptionChanged as it was.
    if (index < 0 || index >= static_cast<int32_t>(list.size()))
        return;
    // An entry whose load failed has no lexicon and is only erased.
    if (list[index].Lexicon)
        ReleaseLexicon(list[index].Lexicon);
    list.erase(list.begin() + index);
    DescriptionChanged = true;
}

void TSpellchecker::ClearCaches()
{
    for (TLangStringList& cache : GoodWordCaches)
        cache.Clear();
    CompoundGoodCache.Clear();
    CompoundBadCache.Clear();
    // Only the contents go; the case and sort settings from the constructor stay.
    MisspeltWordCache.clear();
}

void TSpellchecker::NotePhraseLength(std::string_view entry)
{
    const auto spaces = static_cast<int32_t>(std::ranges::count(entry, ' '));
    // Only ever raises the value, capped at MostPhraseSpaces: from 3, an entry with 5 spaces gives
    // 5, one with 20 gives 11 and one with 1 leaves 3; a value already above 11 is kept.
    MaxPhraseSpaces = std::clamp(spaces, MaxPhraseSpaces, std::max(MaxPhraseSpaces, MostPhraseSpaces));
}

void TSpellchecker::LoadLexicon(std::vector<TLexiconEntry>& list, int32_t index, bool editable)
{
    TLexiconRequest request;
    request.FileName = list[index].FileName;
    request.Language = Language;
    request.Editable = editable;
    // Only fixed lexicons go to the engine, and only when the language uses Hunspell.
    request.EngineDictionary = UsesHunspell && !editable;
    TSpellcheckLexicon* lexicon = Registry.Acquire(request);
    if (!lexicon) {
        // With no RetainFailedLexicon prompt a failed lexicon is kept; when the user declines, its
        // entry is erased and the description marked changed.
        const bool retain = !Prompts.RetainFailedLexicon || Prompts.RetainFailedLexicon(request.FileName);
        if (!retain) {
            list.erase(list.begin() + index);
            DescriptionChanged = true;
            return;
        }
        // A kept fixed lexicon stays listed with no lexicon and is tried again on the next
        // Initialize.
        if (!editable)
            return;
        // An empty list stands in for the dictionary, and having no file name it is never
        // written over the file that could not be read.
        lexicon = MakeMemoryLexicon();
    } else {
        LexiconsInUse.push_back(lexicon);
        // Word-list entries may hold several words, which raise MaxPhraseSpaces.
        if (lexicon->Kind == TLexiconKind::WordList)
            for (const TLangStringList::TItem& item : lexicon->Words.Entries())
                NotePhraseLength(item.Text);
    }
    list[index].Lexicon = lexicon;
}

void TSpellchecker::ReleaseLexicon(TSpellcheckLexicon* lexicon)
{
    std::erase(LexiconsInUse, lexicon);
    const auto owned = std::ranges::find_if(OwnedLexicons, [&](const auto& held) { return held.get() == lexicon; });
    // A lexicon owned here is destroyed by erasing it; any other returns to the registry, and a
    // false result from Release is reported with its file name.
    if (owned != OwnedLexicons.end()) {
        OwnedLexicons.erase(owned);
    } else if (!Registry.Release(lexicon) && Prompts.ReportWriteError) {
        Prompts.ReportWriteError(lexicon ? lexicon->FileName : std::string());
    }
    // Entries pointing at it are cleared so none keeps a dangling pointer.
    for (auto* list : { &FixedLexicons, &EditableLexicons })
        for (TLexiconEntry& entry : *list)
            if (entry.Lexicon == lexicon)
                entry.Lexicon = nullptr;
}

TSpellcheckLexicon* TSpellchecker::MakeMemoryLexicon()
{
    // Owned and in use at once; ReleaseLexicon later finds it in OwnedLexicons and destroys it.
    OwnedLexicons.push_back(std::make_unique<TSpellcheckLexicon>(Language));
    LexiconsInUse.push_back(OwnedLexicons.back().get());
    return OwnedLexicons.back().get();
}

void TSpellchecker::FillLetters()
{
    const int32_t codePage = GetLanguageCodePage(Language);
    const auto in = [](int c, int first, int last) { return c >= first && c <= last; };
    Letters.Clear();
    Letters.SetLanguage(Language);
    // Every byte from space to 255 is tested; the base set is space, apostrophe, hyphen, period,
    // digits, both ASCII letter cases and underscore.
    for (int c = 32; c <= 255; ++c) {
        bool letter = c == 0x20 || c == 0x27 || in(c, 0x2D, 0x2E) || in(c, 0x30, 0x39) || in(c, 0x41, 0x5A)
                      || c == 0x5F || in(c, 0x61, 0x7A);
        // Code pages 1252, 1250 and 1257 add only chosen upper-half ranges, 0xDF counting in 1252
        // only for primary language 7; any other code page takes every byte from 0x80.
        if (codePage == 1252)
            letter = letter || in(c, 0xC0, 0xDD) || in(c, 0xE0, 0xF6) || in(c, 0xF8, 0xFD) || c == 0xFF
                     || (c == 0xDF && PrimaryLanguage(Language) == 7);
        else if (codePage == 1250 || codePage == 1257)
            letter = letter || in(c, 0xC0, 0xDE) || in(c, 0xE0, 0xF6) || in(c, 0xF8, 0xFE);
        else
            letter = letter || c >= 0x80;
        if (letter)
            Letters.Add(std::string(1, static_cast<char>(c)));
    }
}

void TSpellchecker::FillDeterminers()
{
    // Both lists are emptied and set up each time, so a language with no words below keeps them
    // empty.
    for (TLangStringList* list : { &SingularDeterminers, &PluralDeterminers }) {
        list->Clear();
        list->SetLanguage(Language);
        list->SetSorted(true);
    }
    if (PrimaryLanguage(Language) == 9) {
        FillList(SingularDeterminers, 1252,
                 { "a", "an", "eighth", "every", "everybody", "everyone", "fifth", "first", "fourth",
                   "little", "much", "ninth", "one", "second", "seventh", "sixth", "tenth", "that",
                   "there is", "third", "this" });
        FillList(PluralDeterminers, 1252,
                 { "eight", "few", "fewer", "five", "four", "many", "nine", "one of the", "seven", "six",
                   "ten", "there are", "these", "those", "three", "twenty", "two" });
    } else if (PrimaryLanguage(Language) == 12) {
        FillList(SingularDeterminers, 1252,
                 { "au", "aucun", "aucune", "autre", "beau", "bel", "belle", "bon", "bonne", "bref",
                   "brève", "ce", "centième", "certain", "certaine", "cette", "chaque", "cinquième",
                   "court", "courte", "de la", "dernier", "dernière", "deuxième", "dixième",
                   "douzième", "du", "énième", "gentil", "gentille", "grand", "grande", "haut",
                   "haute", "huitième", "jeune", "joli", "jolie", "laquelle", "l", "lequel", "leur",
                   "long", "longue", "ma", "maint", "mainte", "mauvaise", "méchant", "méchante",
                   "meilleur", "meilleure", "même", "millième", "mon", "neuvième", "notre",
                   "nouveau", "nouvel", "nouvelle", "nul", "nulle", "onzième", "petit", "petite",
                   "premier", "première", "quatorzième", "quatrième", "quel", "quelconque",
                   "quelle", "quinzième", "sa", "seizième", "septième", "seul", "seule",
                   "sixième", "son", "ta", "tel", "telle", "ton", "treizième", "troisième", "un",
                   "une", "unique", "vieil", "vieille", "vingtième", "votre", "vrai", "vraie" });
        // Each entry stands alone: neighbours run together ("cent-unemille") would match
        // no text.
        FillList(PluralDeterminers, 1252,
                 { "autres", "aux", "billion de", "billions de", "centaine de", "centaines de",
                   "cents", "cent-un", "cent-une", "mille", "ces", "cinq", "cinquantaine de",
                   "cinquantaines de", "cinquante", "des", "ès", "deux", "dix", "dix-huit",
                   "dix-neuf", "dix-sept", "dizaines de", "douzaine de", "douzaines de", "douze",
                   "huit", "les", "leurs", "maintes", "maints", "mêmes", "mes", "milles",
                   "milliard de", "milliards de", "millier de", "milliers de", "million de",
                   "millions de", "neuf", "nos", "onze", "plusieurs", "quarantaine de",
                   "quarantaines de", "quarante", "quatorze", "quatre", "quelles", "quelques",
                   "quels", "quinze", "seize", "sept", "ses", "six", "soixantaine de",
                   "soixantaines de", "soixante", "cent", "telles", "tels", "tes", "tous",
                   "toutes", "un", "treize", "trentaine de", "trentaines de", "trillion de",
                   "trillions de", "dizaine de", "trois", "vingt", "vingt-et-un", "vingt-et-une",
                   "trente", "vos" });
    }
}

bool TSpellchecker::StartEngine()
{
    // The engine runs over exactly one fixed lexicon; with none or several it is not started.
    if (FixedLexicons.size() != 1)
        return false;
    const std::string& dictionary = FixedLexicons.front().FileName;
    // The affix file sits beside the dictionary with its extension replaced: "/sp/en.dic" gives
    // "/sp/en.aff".
    const std::string affixes = std::filesystem::path(dictionary).replace_extension(".aff").string();
    auto engine = std::make_unique<THunspellDictionary>();
    // Any result but Opened discards the engine, leaving HunspellHandle empty.
    if (engine->Create(affixes, dictionary, GetLanguageCodePage(Language)) !=
        THunspellDictionary::TOpenResult::Opened)
        return false;
    HunspellHandle = std::move(engine);
    return true;
}

void TSpellchecker::StopEngine()
{
    HunspellHandle.reset();
}

void TSpellchecker::StartRoduzIdodLoad()
{
    // Fills the two typed-word lists from the cache file while the caller goes on;
    // WaitForRoduzIdodLoad joins it.
    RoduzIdodLoad.Start(RoduzIdodCacheFile, RoduzIdodWords, RoduzIdodStatistics);
}

void TSpellchecker::WaitForRoduzIdodLoad()
{
    RoduzIdodLoad.Wait();
}

void TSpellchecker::SaveRoduzIdodCache()
{
    // Only std::system_error is caught; the failure is reported by file name when a reporter is
    // set.
    try {
        ::SaveRoduzIdodCache(RoduzIdodCacheFile, RoduzIdodWords, RoduzIdodStatistics);
    } catch (const std::system_error&) {
        if (Prompts.ReportWriteError)
            Prompts.ReportWriteError(RoduzIdodCacheFile);
    }
}

void TSpellchecker::FillAutocorrectWords()
{
    if (!AutocorrectWordsLexicon)
        return;
    // Abbreviations ("etc.") and hyphenated words pass; entries that hold spaces or other
    // punctuation could never be met as one word.
    const auto isWord = [](std::string_view entry) {
        return !entry.empty() && std::none_of(entry.begin(), entry.end(), [](char c) {
            const auto code = static_cast<uint8_t>(c);
            // A character fails only when it is a word separator other than '.' or '-', so "etc."
            // and "co-op" pass.
            return code != '.' && code != '-' && IsWordSeparator(code);
        });
    };
    const TAutocorrectLangOptions& options = TAutocorrectManager::GetLangOptions(Language);
    // Both exception lists go into the empty lexicon Initialize made, so each Initialize rebuilds
    // it.
    for (const TLangStringList* list : { &options.CapSentEx, &options.OtherEx })
        for (const TLangStringList::TItem& item : list->Entries())
            if (isWord(item.Text))
                AutocorrectWordsLexicon->Words.Add(item.Text);
}

void TSpellchecker::RefreshAutocorrectKeys()
{
    TAutocorrectLangOptions& options = TAutocorrectManager::GetLangOptions(Language);
    // Rebuilt only when the replacement version differs from the one last read, which starts at 0.
    if (options.ReplacementsVersion == AutocorrectKeysVersion)
        return;
    AutocorrectKeysVersion = options.ReplacementsVersion;
    options.ReplacementsChanged = false;
    TLangStringList& keys = AutocorrectReplaceLexicon->Words;
    keys.Clear();
    keys.SetLanguage(Language);
    // Appended, then sorted once: a sorted insertion moves the list for every key. The sort
    // is stable, so equal keys stay in the order they came, as sorted insertion leaves them.
    keys.SetSorted(false);
    const int32_t codePage = GetLanguageCodePage(Language);
    // Replacements that the code page cannot hold, or that carry formatting ("^"), are no
    // words a suggestion could offer.
    for (int32_t i = options.RplcTxt.Count() - 1; i >= 0; --i) {
        const TReplaceText_Pair pair = options.GetReplacePair(i);
        if (WideToAnsi(pair.With, codePage).empty() || pair.With.find(u'^') != std::u16string::npos)
            continue;
        keys.Add(pair.What, i);
    }
    keys.SetSorted(true);
}

std::string TSpellchecker::ToAnsi(std::u16string_view text) const
{
    // Converts through the language's default code page, the same one FillLetters and
    // RefreshAutocorrectKeys use.
    return WideToAnsi(text, GetLanguageCodePage(Language));
}

std::u16string TSpellchecker::ToWide(std::string_view text) const
{
    return AnsiToWide(text, GetLanguageCodePage(Language));
}
