/*
 * Loads the word sources of spellcheckers from files and shares each by file name. LoadLexicon
 * reads the bytes once and chooses among a decoded word table, an empty placeholder for an engine
 * dictionary and a line-based word list; WordCount, WordAt and FindEqualRun then switch on Kind.
 * The registry holds one instance per file name with a reference count. Acquire loads a lexicon on
 * its first request, and Release, on the last reference, writes a changed word list back and then
 * frees it.
 */
#include "language/SpellcheckLexicon.h"

#include "language/LanguageCollation.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace {

bool IsCommentOrEmpty(std::string_view line)
{
    return line.empty() || line[0] == '#' || line[0] == ';';
}

// The file's bytes; none when it cannot be read or is larger than any lexicon may be.
std::optional<std::string> ReadLexiconFile(const std::string& fileName)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(fileName, error);
    // The size is checked before reading, so an oversized file is never read into memory; a
    // file_size error, such as a missing file, also gives none.
    if (error || size > WordTableHeaderSize + static_cast<uintmax_t>(WordTableSizeCap))
        return std::nullopt;
    try {
        return ReadWholeFile(fileName);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

void FillLetters(TSpellcheckLexicon& lexicon)
{
    std::array<bool, 256> present {};
    const TWordTable& table = lexicon.Table;
    // The code takes the last entry of WordStarts as the end of the word bytes in Data; an empty
    // table scans nothing and so lists no letters.
    const size_t end = table.WordStarts.empty() ? 0 : table.WordStarts.back();
    for (size_t i = 0; i < end; ++i)
        present[static_cast<uint8_t>(table.Data[i])] = true;
    // Assigning a fresh list drops any earlier letters and uses the lexicon's language, which for
    // a table comes from its header.
    lexicon.LexiconLetters = TLangStringList(lexicon.LexiconLanguage);
    lexicon.LexiconLetters.SetSorted(true);
    // Bytes below 32 are skipped even when present, so control bytes never become letters.
    for (int32_t byte = 32; byte < 256; ++byte)
        if (present[byte])
            lexicon.LexiconLetters.Add(std::string(1, static_cast<char>(byte)));
}

} // namespace

TSpellcheckLexicon::TSpellcheckLexicon(int32_t langId)
    : LexiconLanguage(langId)
    , LexiconLetters(langId)
    , Words(langId)
    , Replacements(langId)
{
    Words.SetSorted(true);
}

int32_t TSpellcheckLexicon::WordCount() const
{
    return Kind == TLexiconKind::WordTable ? Table.WordCount() : Words.Count();
}

std::string_view TSpellcheckLexicon::WordAt(int32_t index) const
{
    return Kind == TLexiconKind::WordTable ? Table.Word(index) : std::string_view(Words[index]);
}

TLangStringList::TRun TSpellcheckLexicon::FindEqualRun(std::string_view word) const
{
    if (Kind == TLexiconKind::WordList)
        return Words.FindEqualRun(word);
    // An empty word or an empty table gives the empty run at once, before any first byte is
    // indexed.
    if (word.empty() || Table.WordCount() == 0)
        return {};
    const auto first = static_cast<uint8_t>(word[0]);
    // No entry begins with that byte, so nothing in the table can equal the word.
    if (Table.FirstIndex[first] == NoWordIndex)
        return {};
    const TLocaleCollator& collator = LanguageCollator(LexiconLanguage);
    auto below = [&](int32_t index) { return collator.CompareIgnoreCase(Table.Word(index), word) < 0; };
    // Bisection inside the range of the first byte for the first entry not below the word;
    // the entries equal to it follow (a word's few spellings of case), so a walk finds the
    // end of the run sooner than a second bisection.
    int32_t low = Table.FirstIndex[first];
    // Lower-bound bisection over the half-open range [FirstIndex, LastIndex + 1); for example,
    // first 10 and last 14 start with high 15 and middle 12.
    int32_t high = Table.LastIndex[first] + 1;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (below(middle))
            low = middle + 1;
        else
            high = middle;
    }
    const int32_t runFirst = low;
    const int32_t rangeEnd = Table.LastIndex[first] + 1;
    // The run is half-open: when no entry equals the word, runFirst equals low and the run is
    // empty.
    while (low < rangeEnd && collator.CompareIgnoreCase(Table.Word(low), word) == 0)
        ++low;
    return { runFirst, low };
}

void TSpellcheckLexicon::AddWord(std::string_view word)
{
    Words.Add(word);
    // Release writes a word list back only when this flag is set.
    Changed = true;
}

std::unique_ptr<TSpellcheckLexicon> LoadLexicon(const TLexiconRequest& request)
{
    std::error_code error;
    // A missing editable file is created and served as an empty word list of the requested
    // language without being read; when exists itself fails, the code falls through to reading,
    // which then decides.
    if (request.Editable && !std::filesystem::exists(request.FileName, error) && !error) {
        // Only Failed aborts; any other result still yields the empty list.
        if (CreateNewFile(request.FileName) == TCreateResult::Failed)
            return nullptr;
        auto lexicon = std::make_unique<TSpellcheckLexicon>(request.Language);
        lexicon->FileName = request.FileName;
        return lexicon;
    }
    const std::optional<std::string> bytes = ReadLexiconFile(request.FileName);
    if (!bytes)
        return nullptr;

    if (const std::optional<TWordTableHeader> header = ReadWordTableHeader(*bytes)) {
        // A table takes its language from its header, not from the request.
        auto lexicon = std::make_unique<TSpellcheckLexicon>(header->Language);
        lexicon->FileName = request.FileName;
        lexicon->Kind = TLexiconKind::WordTable;
        const TCaseSwitchTable& caseSwitch =
            LanguageCollator(header->Language).CaseSwitchTable();
        // On a decode failure, returning frees the half-built lexicon.
        if (DecodeWordTable(*bytes, caseSwitch, lexicon->Table) != TWordTableRead::Decoded)
            return nullptr;
        FillLetters(*lexicon);
        return lexicon;
    }

    auto lexicon = std::make_unique<TSpellcheckLexicon>(request.Language);
    lexicon->FileName = request.FileName;
    if (request.EngineDictionary) {
        // The placeholder keeps an empty Table, so WordCount and WordAt read the table side.
        lexicon->Kind = TLexiconKind::WordTable;
        return lexicon;
    }
    ReadWordList(*lexicon, *bytes);
    return lexicon;
}

void ReadWordList(TSpellcheckLexicon& lexicon, std::string_view bytes)
{
    TLangStringList lines(lexicon.LexiconLanguage);
    lines.SetText(bytes);
    // Cleared first, so a reread replaces the entries and does not add to them.
    lexicon.Words.Clear();
    for (const TLangStringList::TItem& line : lines.Entries()) {
        if (IsCommentOrEmpty(line.Text))
            lexicon.Changed = true;
        else
            lexicon.Words.Add(line.Text);
    }
}

void SaveWordList(const TSpellcheckLexicon& lexicon)
{
    WriteFileAtomically(lexicon.FileName, lexicon.Words.Text());
}

TSpellcheckLexicon* TLexiconRegistry::Find(const std::string& fileName) const
{
    const auto found = Lexicons.find(fileName);
    return found == Lexicons.end() ? nullptr : found->second.get();
}

TSpellcheckLexicon* TLexiconRegistry::Acquire(const TLexiconRequest& request)
{
    TSpellcheckLexicon* lexicon = Find(request.FileName);
    if (!lexicon) {
        std::unique_ptr<TSpellcheckLexicon> loaded = LoadLexicon(request);
        if (!loaded)
            return nullptr;
        lexicon = loaded.get();
        // Keyed by the same name LoadLexicon stored in FileName, so Release's Find by
        // lexicon->FileName meets this entry.
        Lexicons[request.FileName] = std::move(loaded);
    }
    // A newly loaded lexicon starts at 0, so its first holder brings the count to 1.
    ++lexicon->RefCount;
    return lexicon;
}

bool TLexiconRegistry::Release(TSpellcheckLexicon* lexicon, bool writeBack)
{
    // A null pointer, a lexicon not registered under its name, or one still held elsewhere ends
    // the call with success and nothing written.
    if (!lexicon || Find(lexicon->FileName) != lexicon || --lexicon->RefCount > 0)
        return true;
    bool written = true;
    // Word tables are never written; a word list is written only when writeBack is set and it has
    // changed.
    if (writeBack && lexicon->Kind == TLexiconKind::WordList && lexicon->Changed) {
        try {
            SaveWordList(*lexicon);
        } catch (const std::system_error&) {
            written = false;
        }
    }
    // Erasing destroys the lexicon, so the caller's pointer is dangling after this returns.
    Lexicons.erase(lexicon->FileName);
    return written;
}
