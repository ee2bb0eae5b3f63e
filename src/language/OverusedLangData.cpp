/*
 * Keeps, per primary language, the word data behind the overused-words feature. Inflected-form and
 * homophone groups come from built-in text resources, and the inflected groups are cached in a
 * zlib file stamped with the resource's checksum. The user's own groups, ignore pairs and unwanted
 * words come from the settings. The first request for any language decodes every stored language
 * into a process-wide registry and hooks the settings save, so StoreOverusedLangData later writes
 * them back. Group lists hold comma-separated lines, and sorted indexes map each word to its line
 * number, which GroupsOf, ShareGroup and AddInflectedForms look up.
 */
#include "language/OverusedLangData.h"

#include "foundation/OptionKeys.h"
#include "foundation/OptionLists.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Resources.h"
#include "language/FrontCoding.h"
#include "platform/Files.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <zlib.h>

namespace {

// Masking maps every variety of a language to one registry entry.
constexpr int32_t PrimaryLanguageMask = 0x3FF;
constexpr int32_t English = 9;
// The inflated cache is far below this; a larger one is damaged.
constexpr size_t MaxInflatedCache = 16u << 20;
constexpr int CacheCompressionLevel = 6;

// The index of a list of group lines: every word under its line's number, sorted.
void IndexGroups(TLangStringList& index, const TLangStringList& groups)
{
    // Sorting is off while entries are appended and on again once all are in, as ReadCache also
    // does.
    index.SetSorted(false);
    index.Clear();
    for (int32_t line = 0; line < groups.Count(); ++line) {
        const std::string_view text = groups[line];
        size_t start = 0;
        while (start <= text.size()) {
            const size_t comma = std::min(text.find(',', start), text.size());
            if (comma > start)
                index.Insert(index.Count(), text.substr(start, comma - start), line);
            start = comma + 1;
        }
    }
    index.SetSorted(true);
}

// Splits the same way as IndexGroups but returns views into line, which must outlive them.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t comma = std::min(line.find(',', start), line.size());
        if (comma > start)
            words.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return words;
}

// --- The inflected-forms cache ------------------------------------------------------------
// A zlib stream of, little-endian: the checksum of the resource it was made from (never
// 0), the number of group lines G, G times a 16-bit length and the line, the number of
// index entries W, W times an 8-bit length, the word and its 32-bit group number.

uint32_t ResourceChecksum(std::string_view text)
{
    // zlib's CRC-32 of the resource text.
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    // 0 is what caches made before the checksum hold: they are made again once.
    return crc == 0 ? 1 : crc;
}

// Writes the low width bytes, lowest first: 0x01020304 at width 4 gives 04 03 02 01, and at width
// 2 only 04 03.
void AppendNumber(std::string& out, uint32_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads the cache into groups and index; false, and both empty, unless every length fits
// the data, every group number names a line and the checksum is the resource's.
bool ReadCache(const std::string& file, uint32_t checksum, TLangStringList& groups,
               TLangStringList& index)
{
    std::string packed;
    try {
        // A failed read throws and is taken as having no cache.
        packed = ReadWholeFile(file);
    } catch (const std::exception&) {
        return false;
    }
    const std::optional<std::vector<uint8_t>> data =
        InflateOptionList(std::span(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()),
                          MaxInflatedCache);
    if (!data)
        return false;
    TByteReader in(*data);
    const auto text = [&in](size_t length) -> std::optional<std::string_view> {
        const std::optional<std::span<const uint8_t>> bytes = in.Bytes(length);
        if (!bytes)
            return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    };
    const auto fail = [&] {
        groups.Clear();
        index.Clear();
        return false;
    };
    // Fields are read in the order WriteCache writes them.
    const std::optional<uint32_t> made = in.Number(4);
    const std::optional<uint32_t> lineCount = in.Number(4);
    // A checksum that differs from the current resource's means the resource changed, and the
    // cache is made again.
    if (!made || *made != checksum || !lineCount)
        return fail();
    for (uint32_t i = 0; i < *lineCount; ++i) {
        const std::optional<uint32_t> length = in.Number(2);
        const std::optional<std::string_view> line = length ? text(*length) : std::nullopt;
        if (!line)
            return fail();
        groups.Insert(groups.Count(), *line);
    }
    const std::optional<uint32_t> wordCount = in.Number(4);
    if (!wordCount)
        return fail();
    // Stored in order, but sorted again: a list out of order would hide words from the
    // bisection.
    index.SetSorted(false);
    for (uint32_t i = 0; i < *wordCount; ++i) {
        const std::optional<uint32_t> length = in.Number(1);
        const std::optional<std::string_view> word = length ? text(*length) : std::nullopt;
        const std::optional<uint32_t> group = word ? in.Number(4) : std::nullopt;
        // A word whose group number is at or past the line count rejects the whole cache.
        if (!group || *group >= *lineCount)
            return fail();
        index.Insert(index.Count(), *word, static_cast<int32_t>(*group));
    }
    // Trailing bytes, or an empty index, reject the cache; LoadWordGroups never writes one with an
    // empty index.
    if (!in.AtEnd() || index.IsEmpty())
        return fail();
    index.SetSorted(true);
    return true;
}

// Written whole or not at all: two running programs may write it at once.
void WriteCache(const std::string& file, uint32_t checksum, const TLangStringList& groups,
                const TLangStringList& index)
{
    std::string data;
    // Same field order as ReadCache.
    AppendNumber(data, checksum, 4);
    AppendNumber(data, static_cast<uint32_t>(groups.Count()), 4);
    for (const TLangStringList::TItem& line : groups.Entries()) {
        // A line too long for its length field cannot be cached; the resource stays.
        if (line.Text.size() > UINT16_MAX)
            return;
        AppendNumber(data, static_cast<uint32_t>(line.Text.size()), 2);
        data += line.Text;
    }
    AppendNumber(data, static_cast<uint32_t>(index.Count()), 4);
    for (const TLangStringList::TItem& entry : index.Entries()) {
        // The word's length field is one byte, so a word over 255 bytes abandons the whole write.
        if (entry.Text.size() > UINT8_MAX)
            return;
        AppendNumber(data, static_cast<uint32_t>(entry.Text.size()), 1);
        data += entry.Text;
        AppendNumber(data, static_cast<uint32_t>(entry.Object), 4);
    }
    // compressBound gives the worst-case size; compress2 sets size to the real length, and the
    // buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  CacheCompressionLevel) != Z_OK)
        return;
    packed.resize(size);
    try {
        WriteFileAtomically(file, packed);
    } catch (const std::exception&) {
        // The next run makes it again.
    }
}

// The resource's text up to its first NUL; empty when there is none.
std::string_view ResourceText(std::string_view name)
{
    // Resources of type "TXT" only; a missing one gives empty text.
    const auto data = LoadResourceData(name, "TXT");
    if (!data)
        return {};
    const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    // With no NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

// --- The registry -------------------------------------------------------------------------

std::vector<std::unique_ptr<TOverusedWords_LangData>>& Registry()
{
    // Created on first use and owns every language's data.
    static std::vector<std::unique_ptr<TOverusedWords_LangData>> registry;
    return registry;
}

void LoadOverusedLangData(TOverusedWords_LangData& data)
{
    // LangId 9 gives the resources "INFLECTEDFORMS_9" and "HOMOPHONES_9" and the cache
    // "infl9.tmp".
    const std::string id = std::to_string(data.LangId);
    data.InflectedGroups =
        LoadWordGroups(data.InflectedIndex, "INFLECTEDFORMS_" + id, "infl" + id + ".tmp");
    // No cache name is passed, so the homophone resource is parsed on every load.
    LoadWordGroups(data.HomophoneIndex, "HOMOPHONES_" + id, {});
    // Needs the user lists filled already: Register is called only after DecodeStoredLanguages or
    // GetOverusedLangData has set them.
    data.BuildGroupIndex();
}

// The user's lists as the settings keep them: each line followed by CR LF.
std::string StoredText(const TLangStringList& list)
{
    std::string text;
    // Every line gets its own CR LF, and an empty list gives an empty string.
    for (const TLangStringList::TItem& item : list.Entries())
        text += item.Text + "\r\n";
    return text;
}

TOverusedWords_LangData& Register(std::unique_ptr<TOverusedWords_LangData> data)
{
    LoadOverusedLangData(*data);
    Registry().push_back(std::move(data));
    // The reference stays valid when the vector grows, because only the owning pointers move;
    // ResetOverusedLangData destroys it.
    return *Registry().back();
}

void SetDefaultIgnorePairs(TOverusedWords_LangData& data)
{
    // Only English has default ignore pairs; any other language keeps an empty default.
    if (data.LangId == English)
        data.DefaultIgnoreText = EnglishDefaultIgnorePairs;
}

bool& StoredLanguagesLoaded()
{
    static bool loaded = false;
    return loaded;
}

// The stored lists of every language, the first time any language is asked for.
void DecodeStoredLanguages()
{
    if (StoredLanguagesLoaded())
        return;
    // Set before decoding, so the stored lists are decoded once until ResetOverusedLangData clears
    // the flag.
    StoredLanguagesLoaded() = true;
    TOverusedWordsOptions& options = GetOptions().OverusedWords;
    DecodeLangCustomData(options);
    for (const TLangCustomData& record : options.LangData) {
        // Two stored records with the same primary language are both registered, and
        // GetOverusedLangData's search from the back finds the later one.
        auto data = std::make_unique<TOverusedWords_LangData>(record.LangId & PrimaryLanguageMask);
        data->UserInflectedGroups.SetText(record.Lists[0]);
        data->UserHomophoneGroups.SetText(record.Lists[1]);
        data->IgnorePairs.SetText(record.Lists[2]);
        data->UnwantedWords.SetText(record.Lists[3]);
        // Only the default is set here; the stored ignore pairs stay, and HasUserData compares
        // them with it.
        SetDefaultIgnorePairs(*data);
        Register(std::move(data));
    }
    // The save gathers the lists from here on.
    GetOptionsHolder().SetHook(
        TSettingsHook::OverusedWords,
        { {}, [](TSettingsStorage&) { StoreOverusedLangData(GetOptions().OverusedWords); } });
}

} // namespace

std::vector<int32_t> GroupsOf(std::string_view word, const TLangStringList& index)
{
    std::vector<int32_t> groups;
    // The run spans every equal entry, so a word listed in several groups yields each group's
    // number.
    const TLangStringList::TRun run = index.FindEqualRun(word);
    for (int32_t i = run.First; i < run.End; ++i)
        groups.push_back(index.Object(i));
    return groups;
}

TOverusedWords_LangData::TOverusedWords_LangData(int32_t langId)
    : LangId(langId), InflectedGroups(langId), InflectedIndex(langId), HomophoneIndex(langId),
      UserInflectedGroups(langId), UserHomophoneGroups(langId), UserInflectedIndex(langId),
      UserHomophoneIndex(langId), IgnorePairs(langId), UnwantedWords(langId), RelationCache(langId)
{
    InflectedIndex.SetSorted(true);
    HomophoneIndex.SetSorted(true);
    UserInflectedIndex.SetSorted(true);
    UserHomophoneIndex.SetSorted(true);
    IgnorePairs.SetSorted(true);
    UnwantedWords.SetSorted(true);
    RelationCache.SetCaseSensitive(true);
    RelationCache.SetSorted(true);
}

bool TOverusedWords_LangData::SameWord(std::string_view w1, std::string_view w2) const
{
    return InflectedIndex.CompareStrings(w1, w2) == 0;
}

bool TOverusedWords_LangData::ShareGroup(std::string_view w1, std::string_view w2,
                                         const TLangStringList& index) const
{
    const std::vector<int32_t> first = GroupsOf(w1, index);
    // Returns early without looking up the second word when the first has no group.
    if (first.empty())
        return false;
    const std::vector<int32_t> second = GroupsOf(w2, index);
    return std::any_of(second.begin(), second.end(), [&](int32_t group) {
        return std::find(first.begin(), first.end(), group) != first.end();
    });
}

void TOverusedWords_LangData::AddInflectedForms(std::string_view word, int32_t tag,
                                                TLangStringList& out, const TLangStringList& index,
                                                const TLangStringList& groups) const
{
    for (const int32_t group : GroupsOf(word, index)) {
        // Group numbers outside the list are skipped.
        if (group < 0 || group >= groups.Count())
            continue;
        for (const std::string_view form : SplitWords(groups[group]))
            out.Add(form, tag);
    }
}

void TOverusedWords_LangData::BuildGroupIndex()
{
    UserInflectedIndex.SetSorted(true);
    UserInflectedIndex.Clear();
    for (int32_t line = 0; line < UserInflectedGroups.Count();) {
        // Copied rather than viewed, because the Delete and Insert below change the list while the
        // split words are still in use.
        const std::string text = UserInflectedGroups[line];
        const std::vector<std::string_view> words = SplitWords(text);
        int32_t target = line;
        int32_t at = 0;
        for (const std::string_view word : words)
            if (UserInflectedIndex.Find(word, at)) {
                target = UserInflectedIndex.Object(at);
                break;
            }
        for (const std::string_view word : words)
            if (!UserInflectedIndex.Find(word, at))
                UserInflectedIndex.Add(word, target);
        // A line with no word from earlier lines stays where it is. Otherwise the loop index does
        // not advance, because the next line moves up into its place.
        if (target == line) {
            ++line;
            continue;
        }
        // Joined to the group it shares a word with; the lines after it move up, and the
        // index numbers only earlier lines, which stay where they are.
        UserInflectedGroups.Delete(line);
        UserInflectedGroups.Insert(target, UserInflectedGroups[target] + "," + text);
        UserInflectedGroups.Delete(target + 1);
    }
    // Homophone groups are indexed as they stand, without merging.
    IndexGroups(UserHomophoneIndex, UserHomophoneGroups);
}

bool TOverusedWords_LangData::HasUserData() const
{
    // Ignore pairs count as user data only when their stored text differs from the default.
    return !UserInflectedGroups.IsEmpty() || !UserHomophoneGroups.IsEmpty() ||
           !UnwantedWords.IsEmpty() || StoredText(IgnorePairs) != DefaultIgnoreText;
}

TLangStringList LoadWordGroups(TLangStringList& index, std::string_view resourceName,
                               std::string_view cacheFileName)
{
    TLangStringList groups(index.Language());
    groups.SetOrdinal(true);
    // Cleared first, so a missing resource leaves both the groups and the index empty.
    index.Clear();
    const std::string_view resource = ResourceText(resourceName);
    if (resource.empty())
        return groups;
    const uint32_t checksum = ResourceChecksum(resource);
    std::string cacheFile;
    if (!cacheFileName.empty()) {
        const std::string folder = GetProgramFolder(0);
        // No program folder means no cache, and the resource is parsed.
        if (!folder.empty())
            cacheFile = folder + std::string(cacheFileName);
    }
    if (!cacheFile.empty() && IsReadableNonEmptyFile(cacheFile) &&
        ReadCache(cacheFile, checksum, groups, index))
        return groups;
    std::vector<std::string> lines;
    // Splitting with "<=" keeps a final piece, so "a\nb" gives "a", "b" and "a\n" gives "a" and an
    // empty line.
    for (size_t start = 0; start <= resource.size();) {
        const size_t end = std::min(resource.find('\n', start), resource.size());
        lines.emplace_back(resource.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : ExpandFrontCodedCommaLists(lines))
        groups.Insert(groups.Count(), line);
    IndexGroups(index, groups);
    // Written only with a non-empty index, since ReadCache rejects an empty one.
    if (!cacheFile.empty() && !index.IsEmpty())
        WriteCache(cacheFile, checksum, groups, index);
    return groups;
}

TOverusedWords_LangData& GetOverusedLangData(int32_t language)
{
    const int32_t id = language & PrimaryLanguageMask;
    DecodeStoredLanguages();
    std::vector<std::unique_ptr<TOverusedWords_LangData>>& registry = Registry();
    // Searched from the back, so the entry registered last for an id is found.
    for (auto at = registry.rbegin(); at != registry.rend(); ++at)
        if ((*at)->LangId == id)
            return **at;
    auto data = std::make_unique<TOverusedWords_LangData>(id);
    SetDefaultIgnorePairs(*data);
    // A new language starts with the default pairs as its text, so HasUserData stays false until
    // the user changes them.
    data->IgnorePairs.SetText(data->DefaultIgnoreText);
    return Register(std::move(data));
}

bool OverusedLangDataLoaded()
{
    return GetOptions().OverusedWords.LangDataDecoded;
}

void StoreOverusedLangData(TOverusedWordsOptions& options)
{
    // While LangDataDecoded is false, LangData is left as it is.
    if (!options.LangDataDecoded)
        return;
    // Rebuilt from the registry; languages without user data are dropped.
    options.LangData.clear();
    for (const std::unique_ptr<TOverusedWords_LangData>& data : Registry()) {
        if (!data->HasUserData())
            continue;
        options.LangData.push_back(
            { data->LangId,
              { StoredText(data->UserInflectedGroups), StoredText(data->UserHomophoneGroups),
                StoredText(data->IgnorePairs), StoredText(data->UnwantedWords) } });
    }
}

void ResetOverusedLangData()
{
    // References handed out earlier no longer point at live data. The next request decodes the
    // stored lists and hooks the save again.
    Registry().clear();
    StoredLanguagesLoaded() = false;
    GetOptionsHolder().SetHook(TSettingsHook::OverusedWords, {});
}
