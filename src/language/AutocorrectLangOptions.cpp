/*
 * Loads, copies and saves one language's AutoCorrect options, and provides the lookups the rules
 * make in them. Each of the three word lists is built from built-in resource lines, then merged
 * with the user's stored additions and removals, so only differences from the built-in list are
 * ever written back. The replacement list keeps its values hex-encoded behind ReplacementPrefix.
 * RebuildIndex must run after any change to that list, to refresh the per-letter index, the
 * longest key and the version number. Ordinal suffixes, quotation marks, word separators and
 * French ligatures have free helpers; the ordinal, quote and ligature ones take the options
 * object.
 */
#include "language/AutocorrectLangOptions.h"

#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/HexText.h"
#include "foundation/NumberTexts.h"
#include "foundation/OptionKeys.h"
#include "foundation/OptionsHolder.h"
#include "foundation/Resources.h"
#include "foundation/SettingsStorage.h"
#include "language/FrontCoding.h"
#include "language/LanguageCollation.h"
#include "platform/Locale.h"

#include <algorithm>
#include <utility>

// Per-language extra switches: each entry gives a language number, how many labelled flags it has,
// and the labels. Bit n of that language's Flags is the n-th label, and the rules arLanguageFlag0
// to arLanguageFlag2 test those bits.
const std::array<TLangSpecificFlags, AutocorrectLangFlagsCount> AutocorrectLangFlags { {
    { 12,
      3,
      { "Replace \"ae\" with \"æ\", \"oe\" with \"œ\"", "Separate thousands with spaces",
        "Accept unaccented UPPERCASE characters (EDITION)" } },
    { 10,
      1,
      { "Replace \"a\" and \"o\" in ordinals with \"ª\" and \"º\" (\"1o\" >> \"1º\")", nullptr,
        nullptr } },
} };

namespace {

// Counts RebuildIndex calls across all option objects, so each rebuild gets a ReplacementsVersion
// no earlier rebuild had.
uint32_t LastReplacementsVersion = 0;

constexpr int32_t German = 7;
constexpr int32_t English = 9;
constexpr int32_t French = 12;
constexpr int32_t FrenchCanada = 0x0C0C;
constexpr int32_t FallbackCodePage = 1252;

// Within a separator set the two dashes occupy these low slots; on save they are written as the
// dash characters below, and on load they are mapped back.
constexpr uint8_t LongDashCode = 14;
constexpr uint8_t ShortDashCode = 15;
constexpr uint8_t LongDashChar = 151;
constexpr uint8_t ShortDashChar = 150;

constexpr uint8_t LowerAe = 230;
constexpr uint8_t UpperAe = 198;
constexpr uint8_t LowerOe = 156;
constexpr uint8_t UpperOe = 140;

// What the store returns for a separator set that was never written: a stored text
// cannot hold the NUL character.
const std::string& NotStored()
{
    static const std::string marker(1, '\0');
    return marker;
}

std::string IdText(int32_t language)
{
    return std::to_string(language);
}

// Reuses TLangStringList's line splitting and returns the lines in the list's entry order.
std::vector<std::string> SplitLines(std::string_view text)
{
    TLangStringList list;
    list.SetOrdinal(true);
    list.SetText(text);
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(list.Count()));
    for (const TLangStringList::TItem& item : list.Entries())
        lines.push_back(item.Text);
    return lines;
}

// The key is the text before the first tab; a line with no tab is all key.
std::string_view KeyOf(std::string_view entry)
{
    const size_t tab = entry.find('\t');
    return tab == std::string_view::npos ? entry : entry.substr(0, tab);
}

bool StartsEncoded(std::string_view text)
{
    return text.size() >= ReplacementPrefix.size() && text.starts_with(ReplacementPrefix);
}

// A list of the options: the language's collation, sorted.
TLangStringList MakeList(int32_t collation, bool caseSensitive, std::vector<std::string> lines)
{
    TLangStringList list(collation);
    list.SetCaseSensitive(caseSensitive);
    for (std::string& line : lines)
        list.Add(line);
    list.SetSorted(true);
    return list;
}

struct TListSource
{
    // For example, a source named "OtherEx" stores its user additions under "OtherEx" and its
    // removals under "OtherEx_Rmv".
    const char* Name; // the stored value; its removals are Name + "_Rmv"
    // Replacement lines are encoded by EncodeReplaceEntry on every load.
    bool Replacements;
    bool CaseSensitive;
};

constexpr TListSource CapSentExSource { "CapSentEx", false, false };
constexpr TListSource OtherExSource { "OtherEx", false, false };
// Only the replacement list is case-sensitive, so "teh" and "Teh" can be separate entries.
constexpr TListSource RplcTxtSource { "RplcTxt", true, true };

std::vector<std::string> PreparedLines(std::vector<std::string> lines, const TListSource& source,
                                       int32_t codePage)
{
    // An empty line is no entry: encoded it would become a replacement with no key.
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    // Replacement lines are brought to the stored form of key, tab, ReplacementPrefix and hex, so
    // built-in, stored and edited entries compare alike.
    if (source.Replacements)
        for (std::string& line : lines)
            line = EncodeReplaceEntry(line, codePage);
    return lines;
}

std::string ResourceName(const TListSource& source, int32_t language)
{
    // OtherEx for language 12, for example, is the resource "OtherEx_12".
    return std::string(source.Name) + "_" + IdText(language);
}

// The built-in entries of a list, expanded and encoded, sorted as the list is.
TLangStringList BuiltInList(const TListSource& source, int32_t language, int32_t collation,
                            int32_t codePage)
{
    std::vector<std::string> lines;
    // A language without its own replacement resource falls back to RplcTxt_Def; a missing
    // exception resource leaves that list empty, since the loader clears the lines first.
    if (!LoadTextResourceLines(lines, ResourceName(source, language)) && source.Replacements)
        LoadTextResourceLines(lines, "RplcTxt_Def");
    return MakeList(collation, source.CaseSensitive,
                    PreparedLines(ExpandFrontCodedPairs(lines), source, codePage));
}

TLangStringList StoredList(TSettingsStorage& store, const std::string& name,
                           const TListSource& source, int32_t collation, int32_t codePage)
{
    // The stored value goes through BarsToLineBreaks before it is split into lines; a missing
    // value reads as empty and gives an empty list.
    const std::string text = BarsToLineBreaks(store.ReadLongString(name, ""));
    return MakeList(collation, source.CaseSensitive,
                    PreparedLines(SplitLines(text), source, codePage));
}

// The user's entries, and every built-in one that the user neither has already nor
// deleted.
TLangStringList MergedList(TSettingsStorage& store, const TListSource& source,
                           const TLangStringList& builtIn, int32_t collation, int32_t codePage)
{
    TLangStringList user = StoredList(store, source.Name, source, collation, codePage);
    const TLangStringList removed =
        StoredList(store, std::string(source.Name) + "_Rmv", source, collation, codePage);
    std::vector<std::string> lines;
    for (const TLangStringList::TItem& item : user.Entries())
        lines.push_back(item.Text);
    int32_t at = 0;
    // A built-in entry joins only if it is neither in the removed list nor already among the
    // user's lines. So no entry appears twice, and one the user deleted stays deleted after the
    // resources load again.
    for (const TLangStringList::TItem& item : builtIn.Entries())
        if (!removed.Find(item.Text, at) && !user.Find(item.Text, at))
            lines.push_back(item.Text);
    return MakeList(collation, source.CaseSensitive, std::move(lines));
}

// Writes the list as its difference from the built-in one: entries that are not built in go to
// Name, and built-in entries the list lacks go to Name_Rmv. MergedList reverses this on the next
// Load. A list equal to the built-in one writes two empty values.
void SaveList(TSettingsStorage& store, const TLangStringList& list, const TLangStringList& builtIn,
              const TListSource& source)
{
    std::vector<std::string> own;
    std::vector<std::string> removed;
    int32_t at = 0;
    for (const TLangStringList::TItem& item : list.Entries())
        if (!builtIn.Find(item.Text, at))
            own.push_back(item.Text);
    for (const TLangStringList::TItem& item : builtIn.Entries())
        if (!list.Find(item.Text, at))
            removed.push_back(item.Text);
    store.WriteLongString(source.Name, JoinSettingLines(own));
    store.WriteLongString(std::string(source.Name) + "_Rmv", JoinSettingLines(removed));
}

bool UsesFrenchSeparators(int32_t language)
{
    // French separators apply to French, except when the user's default language is FrenchCanada.
    return language == French && GetUserDefaultLangId() != FrenchCanada;
}

std::array<bool, 256> DefaultSeparators(int32_t language, bool left)
{
    const bool french = UsesFrenchSeparators(language);
    // The default sets come from four character-class tables, chosen by side and by
    // UsesFrenchSeparators.
    const TCharClass table = left ? (french ? TCharClass::Set7 : TCharClass::Set5)
                                  : (french ? TCharClass::Set8 : TCharClass::Set6);
    std::array<bool, 256> set {};
    const TByteTable& members = CharClassTable(table);
    for (size_t i = 0; i < set.size(); ++i)
        set[i] = members[i] != 0;
    return set;
}

std::array<bool, 256> ReadSeparatorSet(const TSettingsStorage& store, std::string_view name,
                                       int32_t language, bool left)
{
    const std::array<bool, 256> defaults = DefaultSeparators(language, left);
    // A missing value comes back as NotStored's single NUL byte, which no stored text can equal.
    // So an empty stored string still means a set with nothing above the space.
    const std::string stored = store.ReadString(name, NotStored());
    if (stored == NotStored())
        return defaults;
    // The codes up to the space cannot be written, so they always come from the defaults;
    // taking only those below the space would drop the space from a set at each save.
    std::array<bool, 256> set {};
    for (size_t i = 0; i <= ' '; ++i)
        set[i] = defaults[i];
    const TByteTable& separators = CharClassTable(TCharClass::WordSeparators);
    // Each stored character is mapped back to its code and kept only if the word-separator table
    // allows it; any other character is dropped.
    for (const char c : stored) {
        const uint8_t code = CharToSeparatorCode(static_cast<uint8_t>(c));
        if (separators[code])
            set[code] = true;
    }
    return set;
}

// Codes at or below the space map to 0 and are not written, except the two dash slots, which
// SeparatorCodeToChar turns into the dash characters. ReadSeparatorSet restores the low codes from
// the defaults.
std::string SeparatorSetText(const std::array<bool, 256>& set)
{
    std::string text;
    for (size_t i = 0; i < set.size(); ++i) {
        if (!set[i])
            continue;
        const uint8_t c = SeparatorCodeToChar(static_cast<uint8_t>(i));
        if (c != 0)
            text += static_cast<char>(c);
    }
    return text;
}

// Returns the index of the language's entry in AutocorrectLangFlags, or -1 when there is none or
// it has no flags; with the table above, 12 gives 0 and 10 gives 1.
int32_t FlagsEntryOf(int32_t language)
{
    for (int32_t i = 0; i < AutocorrectLangFlagsCount; ++i)
        if (AutocorrectLangFlags[i].Language == language && AutocorrectLangFlags[i].Count > 0)
            return i;
    return -1;
}

std::string SectionName(int32_t language)
{
    // Language 12's settings, for example, live in the section "Autocorrect\12".
    return "Autocorrect\\" + IdText(language);
}

} // namespace

// --- Creating, copying, saving ---------------------------------------------------------

TAutocorrectLangOptions::TAutocorrectLangOptions(int32_t language)
    : TAutocorrectLangOptions(language, GetOptionsHolder().Storage())
{}

TAutocorrectLangOptions::TAutocorrectLangOptions(int32_t language, TSettingsStorage& store)
    : Language(language)
{
    Load(store);
}

void TAutocorrectLangOptions::Load(TSettingsStorage& store)
{
    // The section and its plain values are read under SettingsKeyPrefix.
    const TKeyPrefixScope root(store, SettingsKeyPrefix);
    FlagsEntry = FlagsEntryOf(Language);
    store.OpenSection(SectionName(Language));
    // Flags is read within 0 to 0x7FFFFFFF. French defaults to every bit but bit 1, so of its
    // three labelled flags thousands separation starts off, while the first and third start on;
    // other languages start with every bit on.
    Flags = static_cast<uint32_t>(
        store.ReadInteger("Flags", 0, 0x7FFFFFFF, Language == French ? 0x7FFFFFFD : 0x7FFFFFFF));
    AllowQuotes = store.ReadBool("AllowQuotes", true);
    // Quotes picks a row of TypographicQuote's table: German defaults to 2, French to 1 and others
    // to 0, and stored values are kept within 0 to 3.
    const int32_t defaultQuotes = Language == German ? 2 : Language == French ? 1 : 0;
    Quotes = static_cast<uint8_t>(store.ReadInteger("Quotes", 0, 3, defaultQuotes));
    SepL = ReadSeparatorSet(store, "SepL", Language, true);
    SepR = ReadSeparatorSet(store, "SepR", Language, false);
    TwoSentSpcs = store.ReadBool("TwoSentSpcs", true);
    NonbrSpcs = store.ReadBool("NonbrSpcs", true);

    // The lists are read with the key prefix set below the language's section, where SaveSettings
    // writes them, so each list and its _Rmv value have their own keys there.
    store.KeyPrefix = std::string(SettingsKeyPrefix) + SectionName(Language) + "\\";
    const int32_t collation = CollationLanguage();
    const int32_t codePage = CodePage();
    // The built-in lists load first because the merged lists are built from them, and they are
    // kept so SaveList can store only the difference.
    BuiltInCapSentEx = BuiltInList(CapSentExSource, Language, collation, codePage);
    BuiltInOtherEx = BuiltInList(OtherExSource, Language, collation, codePage);
    BuiltInRplcTxt = BuiltInList(RplcTxtSource, Language, collation, codePage);
    CapSentEx = MergedList(store, CapSentExSource, BuiltInCapSentEx, collation, codePage);
    OtherEx = MergedList(store, OtherExSource, BuiltInOtherEx, collation, codePage);
    RplcTxt = MergedList(store, RplcTxtSource, BuiltInRplcTxt, collation, codePage);
    // RebuildIndex must follow any change to RplcTxt; it also gives this object a new
    // ReplacementsVersion.
    RebuildIndex();

    std::vector<std::string> ordinals;
    // A language with an Ordinals resource uses it and cannot edit it; only the other languages
    // read a stored list and save it.
    OrdinalsEditable = !LoadTextResourceLines(ordinals, "Ordinals_" + IdText(Language));
    if (OrdinalsEditable)
        ordinals = SplitLines(BarsToLineBreaks(store.ReadLongString("Ordinals", "")));
    std::erase_if(ordinals, [](const std::string& line) { return line.empty(); });
    Ordinals = TLangStringList(collation);
    for (const std::string& line : ordinals)
        Ordinals.Add(line);
    // The ordinals are left unsorted here; FindOrdinalSuffix sorts them on first use.
    OrdinalsSorted = false;

    // Session answers start empty on every load, sorted and case-sensitive.
    SessionAnswers = TLangStringList(collation);
    SessionAnswers.SetCaseSensitive(true);
    SessionAnswers.SetSorted(true);
}

// Copies every option without reading storage. The per-letter index is rebuilt rather than copied,
// which also gives this object a new ReplacementsVersion.
void TAutocorrectLangOptions::Assign(const TAutocorrectLangOptions& source)
{
    OrdinalsSorted = source.OrdinalsSorted;
    Language = source.Language;
    CapSentEx = source.CapSentEx;
    OtherEx = source.OtherEx;
    RplcTxt = source.RplcTxt;
    SessionAnswers = source.SessionAnswers;
    Ordinals = source.Ordinals;
    OrdinalsEditable = source.OrdinalsEditable;
    FlagsEntry = source.FlagsEntry;
    Flags = source.Flags;
    AllowQuotes = source.AllowQuotes;
    Quotes = source.Quotes;
    SepL = source.SepL;
    SepR = source.SepR;
    TwoSentSpcs = source.TwoSentSpcs;
    NonbrSpcs = source.NonbrSpcs;
    BuiltInCapSentEx = source.BuiltInCapSentEx;
    BuiltInOtherEx = source.BuiltInOtherEx;
    BuiltInRplcTxt = source.BuiltInRplcTxt;
    RebuildIndex();
}

void TAutocorrectLangOptions::SaveSettings(TSettingsStorage& store) const
{
    store.OpenSection(SectionName(Language));
    // Flags is stored masked to 31 bits, the range Load accepts.
    store.WriteInteger("Flags", static_cast<int32_t>(Flags & 0x7FFFFFFF));
    store.WriteBool("AllowQuotes", AllowQuotes);
    store.WriteInteger("Quotes", Quotes);
    store.WriteString("SepL", SeparatorSetText(SepL));
    store.WriteString("SepR", SeparatorSetText(SepR));
    store.WriteBool("TwoSentSpcs", TwoSentSpcs);
    store.WriteBool("NonbrSpcs", NonbrSpcs);

    // The lists go below the language's section, one key per list and one per removal list.
    const TKeyPrefixScope below(store, store.KeyPrefix + SectionName(Language) + "\\");
    SaveList(store, CapSentEx, BuiltInCapSentEx, CapSentExSource);
    SaveList(store, OtherEx, BuiltInOtherEx, OtherExSource);
    SaveList(store, RplcTxt, BuiltInRplcTxt, RplcTxtSource);
    // Ordinals that come from a resource are never saved.
    if (OrdinalsEditable) {
        std::vector<std::string> lines;
        for (const TLangStringList::TItem& item : Ordinals.Entries())
            lines.push_back(item.Text);
        store.WriteLongString("Ordinals", JoinSettingLines(lines));
    }
}

int32_t TAutocorrectLangOptions::CodePage() const
{
    const int32_t codePage = GetLanguageCodePage(CollationLanguage());
    // A collation language with no known code page falls back to 1252.
    return codePage != 0 ? codePage : FallbackCodePage;
}

// --- Replacements ----------------------------------------------------------------------

void TAutocorrectLangOptions::RebuildIndex()
{
    const TLocaleCollator& collator = LanguageCollator(CollationLanguage());
    FirstIndex.fill(NoReplacementIndex);
    LastIndex.fill(NoReplacementIndex);
    MaxKeyLength = 0;
    // Walking backwards, FirstIndex[c] ends at the lowest index whose key starts with c after
    // ToLower, and LastIndex[c] is set once, at the highest; letters with no entry keep
    // NoReplacementIndex. With "abc", "axe" and "bad" at indices 0 to 2, FirstIndex['a'] is 0,
    // LastIndex['a'] is 1, and both of 'b' are 2.
    for (int32_t i = RplcTxt.Count() - 1; i >= 0; --i) {
        const std::string& entry = RplcTxt[i];
        if (entry.empty())
            continue;
        const uint8_t c = collator.ToLower(static_cast<uint8_t>(entry[0]));
        if (FirstIndex[c] == NoReplacementIndex)
            LastIndex[c] = i;
        FirstIndex[c] = i;
        // MaxKeyLength is the longest key in bytes, with the tab and value excluded.
        MaxKeyLength = std::max(MaxKeyLength, static_cast<int32_t>(KeyOf(entry).size()));
    }
    ReplacementsChanged = true;
    ReplacementsVersion = ++LastReplacementsVersion;
}

int32_t TAutocorrectLangOptions::FindReplacement(std::string_view what) const
{
    const TLocaleCollator& collator = LanguageCollator(CollationLanguage());
    // Both sides end in a tab, so a key compares as the whole entries were sorted, with the tab
    // marking the end of the key.
    const std::string target = std::string(what) + '\t';
    // The entries are sorted whole, with case; the keys that differ from the text only
    // in case or accents lie together, so that block is found on base letters and then
    // walked: with "teh", "Teh" and "TEH" all listed, each finds its own entry.
    const auto primaryOrder = [&](const TLangStringList::TItem& item) {
        return collator.ComparePrimary(std::string(KeyOf(item.Text)) + '\t', target);
    };
    const std::vector<TLangStringList::TItem>& entries = RplcTxt.Entries();
    const auto first = std::partition_point(
        entries.begin(), entries.end(), [&](const auto& item) { return primaryOrder(item) < 0; });
    int32_t caseless = -1;
    for (auto it = first; it != entries.end() && primaryOrder(*it) == 0; ++it) {
        const std::string_view key = KeyOf(it->Text);
        const auto index = static_cast<int32_t>(it - entries.begin());
        // An exact match with case returns at once. Otherwise the first entry equal when case is
        // ignored is returned, and -1 when the block holds neither.
        if (key == what)
            return index;
        if (caseless < 0 && collator.CompareIgnoreCase(key, what) == 0)
            caseless = index;
    }
    return caseless;
}

TReplaceText_Pair TAutocorrectLangOptions::GetReplacePair(int32_t index) const
{
    TReplaceText_Pair pair;
    // An index out of range gives an empty pair.
    if (index < 0 || index >= RplcTxt.Count())
        return pair;
    const std::string& entry = RplcTxt[index];
    const size_t tab = entry.find('\t');
    pair.What = entry.substr(0, tab);
    if (tab != std::string::npos)
        pair.RawWith = entry.substr(tab + 1);
    // With drops ReplacementPrefix and decodes the hex that follows it; a value shorter than the
    // prefix decodes as empty.
    pair.With =
        HexToWideString(std::string_view(pair.RawWith)
                            .substr(std::min(pair.RawWith.size(), ReplacementPrefix.size())));
    return pair;
}

void TAutocorrectLangOptions::SetReplacePair(std::string_view what, std::string_view with)
{
    // Text in the language's code page is widened first.
    SetReplacePair(what, AnsiToWide(with, CodePage()));
}

void TAutocorrectLangOptions::SetReplacePair(std::string_view what, std::u16string_view with)
{
    const int32_t found = FindReplacement(what);
    // Only an entry with exactly this key is replaced. A caseless match found by FindReplacement
    // stays, so "Teh" can be added beside "teh".
    if (found >= 0 && KeyOf(RplcTxt[found]) == what)
        RplcTxt.Delete(found);
    RplcTxt.Add(std::string(what) + '\t' + std::string(ReplacementPrefix) + WideStringToHex(with));
    RebuildIndex();
}

std::string EncodeReplaceEntry(std::string_view line, int32_t codePage)
{
    // Lines already encoded come back unchanged, so encoding twice changes nothing. Otherwise the
    // value after the first tab is widened through the code page and hex-encoded: "teh" tab "the"
    // becomes "teh", a tab, ReplacementPrefix and the hex of u"the". A line with no tab is treated
    // wholly as a value.
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        if (StartsEncoded(line))
            return std::string(line);
        return std::string(ReplacementPrefix) + WideStringToHex(AnsiToWide(line, codePage));
    }
    const std::string_view with = line.substr(tab + 1);
    if (StartsEncoded(with))
        return std::string(line);
    return std::string(line.substr(0, tab + 1)) + std::string(ReplacementPrefix) +
           WideStringToHex(AnsiToWide(with, codePage));
}

// --- Ordinals --------------------------------------------------------------------------

TSplitOrdinal SplitOrdinal(std::string_view text, bool allowRoman)
{
    // Splits a leading number from its suffix, and Ok needs both parts; "21st" gives "21" and
    // "st". With allowRoman and a first letter among the Roman letters, that whole run is read by
    // RomanToInt, Number holds its decimal value, and a value of 0 leaves Number empty so Ok is
    // false.
    TSplitOrdinal split;
    if (text.empty())
        return split;
    constexpr std::string_view RomanLetters = "CDILMVX";
    size_t end = 0;
    if (allowRoman && RomanLetters.find(text[0]) != std::string_view::npos) {
        while (end < text.size() && RomanLetters.find(text[end]) != std::string_view::npos)
            ++end;
        const int32_t value = RomanToInt(text.substr(0, end), 0);
        if (value > 0)
            split.Number = std::to_string(value);
        split.Roman = true;
    } else {
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        split.Number = std::string(text.substr(0, end));
    }
    split.Suffix = std::string(text.substr(end));
    split.Ok = !split.Number.empty() && !split.Suffix.empty();
    return split;
}

void TAutocorrectLangOptions::SortOrdinals()
{
    std::vector<TLangStringList::TItem> items = Ordinals.Entries();
    // Entries with longer numbers come first, and ties go by the list's own comparison;
    // FindOrdinalSuffix relies on this order to stop early. Each comparison splits both entries
    // again.
    std::stable_sort(items.begin(), items.end(), [this](const auto& a, const auto& b) {
        const size_t lengthA = SplitOrdinal(a.Text, true).Number.size();
        const size_t lengthB = SplitOrdinal(b.Text, true).Number.size();
        if (lengthA != lengthB)
            return lengthA > lengthB;
        return Ordinals.CompareStrings(a.Text, b.Text) < 0;
    });
    // The list is refilled in the new order, keeping each entry's object.
    Ordinals.Clear();
    for (const TLangStringList::TItem& item : items)
        Ordinals.Add(item.Text, item.Object);
    OrdinalsSorted = true;
}

TOrdinalSuffix FindOrdinalSuffix(TAutocorrectLangOptions& options, std::string_view word,
                                 int32_t wordStart)
{
    TOrdinalSuffix none { wordStart, 0 };
    // An empty list finds nothing and is never sorted.
    if (options.Ordinals.IsEmpty())
        return none;
    if (!options.OrdinalsSorted)
        options.SortOrdinals();
    // Roman numerals count only when Language is exactly English or French.
    const bool romanAllowed = options.Language == English || options.Language == French;
    const TSplitOrdinal split = SplitOrdinal(word, romanAllowed);
    if (!split.Ok)
        return none;
    const TLocaleCollator& collator = LanguageCollator(options.CollationLanguage());
    if (split.Roman) {
        const bool upperInSuffix =
            std::any_of(split.Suffix.begin(), split.Suffix.end(),
                        [&](char c) { return collator.IsUpper(static_cast<uint8_t>(c)); });
        // A Roman ordinal needs a suffix without capitals and a value of at most 30; the size test
        // keeps stoi away from long numbers.
        if (upperInSuffix || split.Number.size() > 2 || std::stoi(split.Number) > 30)
            return none;
    }
    // Entries are walked longest number first, and an entry whose number ends the typed number is
    // a candidate. Once a candidate's suffix has failed, shorter candidates are not tried. With
    // "11th" and "1st" listed, "11st" stops at "11th" and stays unformatted, while "21st" skips
    // "11th" and matches "1st".
    size_t longestMismatch = 0;
    for (const TLangStringList::TItem& item : options.Ordinals.Entries()) {
        const TSplitOrdinal entry = SplitOrdinal(item.Text, true);
        if (!entry.Ok || !split.Number.ends_with(entry.Number))
            continue;
        if (entry.Number.size() < longestMismatch)
            break;
        // French suffixes must match case exactly; other languages ignore case.
        const bool same = options.Language == French
                              ? entry.Suffix == split.Suffix
                              : collator.CompareIgnoreCase(entry.Suffix, split.Suffix) == 0;
        if (same) {
            if (options.OtherEx.IndexOf(word) >= 0)
                return none;
            const auto length = static_cast<int32_t>(split.Suffix.size());
            // The suffix is the word's last Suffix.size() bytes: "21st" starting at offset 10
            // gives start 12 and length 2.
            return { wordStart + static_cast<int32_t>(word.size()) - length, length };
        }
        longestMismatch = entry.Number.size();
    }
    return none;
}

// --- Quotation marks and separators ----------------------------------------------------

bool IsOpeningQuoteChar(const TAutocorrectLangOptions& options, uint8_t c)
{
    // Whether a mark opens depends on the Quotes style, because some styles open with a mark that
    // others close with.
    switch (c) {
    case 132:
        return true;
    case 147:
        return options.Quotes != 2;
    case 171:
        return options.Quotes != 3;
    case 187:
        return options.Quotes == 3;
    default:
        return false;
    }
}

bool IsClosingQuoteChar(const TAutocorrectLangOptions& options, uint8_t c)
{
    switch (c) {
    case 148:
        return true;
    case 147:
        return options.Quotes == 2;
    case 171:
        return options.Quotes == 3;
    case 187:
        return options.Quotes != 3;
    default:
        return false;
    }
}

bool IsOpeningDelimiter(const TAutocorrectLangOptions& options, uint8_t c)
{
    return c == '(' || c == '[' || c == '{' || IsOpeningQuoteChar(options, c);
}

bool IsClosingDelimiter(const TAutocorrectLangOptions& options, uint8_t c)
{
    return c == ')' || c == ']' || c == '}' || IsClosingQuoteChar(options, c);
}

uint8_t TypographicQuote(uint8_t style, bool isDouble, bool opening)
{
    // Single marks have one pair for every style; double marks come from the style's row, and any
    // style above 3 uses row 3.
    if (!isDouble)
        return opening ? 145 : 146;
    static constexpr uint8_t Marks[4][2] = {
        { 147, 148 }, { 171, 187 }, { 132, 147 }, { 187, 171 }
    };
    return Marks[std::min<uint8_t>(style, 3)][opening ? 0 : 1];
}

uint8_t SeparatorCodeToChar(uint8_t code)
{
    if (code == LongDashCode)
        return LongDashChar;
    if (code == ShortDashCode)
        return ShortDashChar;
    // Other codes at or below the space have no written form and give 0.
    return code <= ' ' ? 0 : code;
}

uint8_t CharToSeparatorCode(uint8_t c)
{
    // This reverses SeparatorCodeToChar for the two dashes; every other character is its own code.
    if (c == ShortDashChar)
        return ShortDashCode;
    if (c == LongDashChar)
        return LongDashCode;
    return c;
}

// --- Ligatures -------------------------------------------------------------------------

namespace {

// French words written with a separate "ae" or "oe", and two family names.
constexpr const char* LigatureExceptionWords[] = {
    "autoextinguibilité",
    "autoextinguibilités",
    "autoextinguible",
    "autoextinguibles",
    "boer",
    "boers",
    "caen",
    "coempereur",
    "coempereurs",
    "coemption",
    "coemptions",
    "coentreprise",
    "coentreprises",
    "coenzyme",
    "coenzymes",
    "coercibilité",
    "coercibilités",
    "coercible",
    "coercibles",
    "coercitif",
    "coercitifs",
    "coercition",
    "coercitions",
    "coercitive",
    "coercitives",
    "coexista",
    "coexistai",
    "coexistaient",
    "coexistais",
    "coexistait",
    "coexistâmes",
    "coexistant",
    "coexistante",
    "coexistantes",
    "coexistants",
    "coexistas",
    "coexistasse",
    "coexistassent",
    "coexistasses",
    "coexistassiez",
    "coexistassions",
    "coexistât",
    "coexistâtes",
    "coexiste",
    "coexisté",
    "coexistence",
    "coexistences",
    "coexistent",
    "coexister",
    "coexistera",
    "coexisterai",
    "coexisteraient",
    "coexisterais",
    "coexisterait",
    "coexisteras",
    "coexistèrent",
    "coexisterez",
    "coexisteriez",
    "coexisterions",
    "coexisterons",
    "coexisteront",
    "coexistes",
    "coexistez",
    "coexistiez",
    "coexistions",
    "coexistons",
    "électroencéphalogramme",
    "électroencéphalogrammes",
    "électroencéphalographie",
    "électroencéphalographies",
    "foehn",
    "foehns",
    "gastroentérite",
    "gastroentérites",
    "gastroentéropathie",
    "gastroentéropathies",
    "groenland",
    "groenlandais",
    "groenlandaise",
    "groenlandaises",
    "hypoesthésie",
    "hypoesthésies",
    "hypoeutectique",
    "hypoeutectiques",
    "incoercibilité",
    "incoercibilités",
    "incoercible",
    "incoercibles",
    "incoercitif",
    "incoercitifs",
    "incoercition",
    "incoercitions",
    "incoercitive",
    "incoercitives",
    "maelström",
    "maerl",
    "maestoso",
    "maestria",
    "maestro",
    "maestros",
    "minoens",
    "neuroendocrinologie",
    "neuroendocrinologies",
    "paella",
    "paellas",
    "paléoethnologiste",
    "paléoethnologistes",
    "reggae",
    "roentgen",
    "roentgens",
    "laennec",
    "maeterlinck",
};

const TLangStringList& LigatureExceptions()
{
    // Built once: the UTF-8 words are converted to code page 1252 to match the single-byte words
    // the rule checks, then sorted without regard to case.
    static const TLangStringList list = [] {
        std::vector<std::string> words;
        for (const char* word : LigatureExceptionWords)
            words.push_back(WideToAnsi(Utf8ToWide(word), FallbackCodePage));
        return MakeList(French | 0x400, false, std::move(words));
    }();
    return list;
}

bool IsLoess(const TLocaleCollator& collator, std::string_view word)
{
    return collator.CompareIgnoreCase(word, "loess") == 0 ||
           collator.CompareIgnoreCase(word, "loessique") == 0;
}

char LowerAscii(char c)
{
    return static_cast<char>(LowerCaseAscii(static_cast<uint8_t>(c)));
}

std::string LigateWord(const TAutocorrectLangOptions& options, std::string word)
{
    const TLocaleCollator& collator = LanguageCollator(options.CollationLanguage());
    int32_t at = 0;
    // Listed words keep their letters, and the list is consulted only for French.
    if (options.Language == French && LigatureExceptions().Find(word, at))
        return word;
    const bool loess = IsLoess(collator, word);
    // Scans right to left, so erasing a letter does not shift the positions still to visit. Each e
    // or E after an a or o is joined with it, and a capital first letter chooses the capital
    // ligature.
    for (size_t i = word.size(); i-- > 1;) {
        if (word[i] != 'e' && word[i] != 'E')
            continue;
        const char before = word[i - 1];
        if (before == 'a' || before == 'A') {
            word[i - 1] = static_cast<char>(before == 'A' ? UpperAe : LowerAe);
            word.erase(i, 1);
        } else if (before == 'o' || before == 'O') {
            // "moelle" and "coefficient" keep their letters apart.
            if (!loess && i + 2 < word.size() &&
                LowerAscii(word[i + 1]) == LowerAscii(word[i + 2]) &&
                std::string_view("lftsnm").find(LowerAscii(word[i + 1])) != std::string_view::npos)
                continue;
            word[i - 1] = static_cast<char>(before == 'O' ? UpperOe : LowerOe);
            word.erase(i, 1);
        }
    }
    return word;
}

} // namespace

std::string ApplyLigatures(const TAutocorrectLangOptions& options, std::string_view text)
{
    // French with the ligature flag off gets the text back unchanged; any other language always
    // gets ligatures applied.
    if (options.Language == French && (options.Flags & FrenchLigatureFlag) == 0)
        return std::string(text);
    // Words are the runs between control characters and spaces, so that a phrase has
    // each of its words weighed on its own.
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        const bool gap = static_cast<uint8_t>(text[i]) <= ' ';
        // Runs alternate between control-or-space bytes and other bytes; the gaps are copied
        // unchanged.
        while (end < text.size() && (static_cast<uint8_t>(text[end]) <= ' ') == gap)
            ++end;
        const std::string_view run = text.substr(i, end - i);
        result += gap ? std::string(run) : LigateWord(options, std::string(run));
        i = end;
    }
    return result;
}

bool RemoveLigatures(const TAutocorrectLangOptions& options, std::string& word)
{
    const TLocaleCollator& collator = LanguageCollator(options.CollationLanguage());
    bool changed = false;
    // Replaces ligatures right to left. Lowercase ones become "oe" or "ae". A capital one becomes
    // "Oe" or "Ae" only when it starts the word and everything after it is lowercase, otherwise
    // "OE" or "AE". Returns whether any was replaced.
    for (size_t i = word.size(); i-- > 0;) {
        const auto c = static_cast<uint8_t>(word[i]);
        std::string pair;
        if (c == LowerOe)
            pair = "oe";
        else if (c == LowerAe)
            pair = "ae";
        else if (c == UpperOe || c == UpperAe) {
            const bool capitalOnly =
                i == 0 && IsAllLowerCase(collator, std::string_view(word).substr(1));
            pair = c == UpperOe ? (capitalOnly ? "Oe" : "OE") : (capitalOnly ? "Ae" : "AE");
        } else
            continue;
        word.replace(i, 1, pair);
        changed = true;
    }
    return changed;
}

// --- Built-in text ---------------------------------------------------------------------

bool LoadTextResourceLines(std::vector<std::string>& lines, std::string_view resourceName)
{
    // Lines are cleared first, so a missing or empty resource leaves them empty and returns false.
    lines.clear();
    const auto data = LoadResourceData(resourceName, "TXT");
    if (!data || data->empty())
        return false;
    std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    // Text after the first NUL byte is ignored.
    text = text.substr(0, text.find('\0'));
    lines = SplitLines(text);
    return true;
}
