/*
 * Holds the logic behind the autocorrect options dialog and the list editors it opens, kept apart
 * from the widgets. TAutocorrectBlink counts timer ticks to hide and show a correction for a short
 * time. TAutocorrectPairs edits the language's replacement list RplcTxt, whose entries are the key
 * in the language code page, a tab, then a prefix and the replacement as hex. Each change to that
 * list rebuilds the options' index before the next lookup. The free functions check list entries
 * and convert between the spacing sets and the text of their edit boxes.
 */
#include "dialogs/AutocorrectCore.h"

#include "dialogs/ListChoosersCore.h"
#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/HexText.h"
#include "language/AutocorrectLangOptions.h"
#include "language/FrontCoding.h"
#include "language/LanguageCollation.h"
#include "platform/LocaleCollator.h"

#include <algorithm>
#include <set>

namespace {

// Marks inside stored replacements: the no-break space mark is shown as a degree sign, and the
// superscript mark starts the raised part.
constexpr std::u16string_view NoBreakSpaceMark = u"^s^";
constexpr std::u16string_view SuperscriptMark = u"^^";
constexpr char16_t DegreeSign = u'\u00B0';

// The first visible sign: the positions below it cannot be typed into the spacing edits.
constexpr int FirstSign = 33;

// Without a tab the whole entry is taken as the key, because find returns npos and substr keeps
// everything.
std::string_view KeyOf(std::string_view entry)
{
    return entry.substr(0, entry.find('\t'));
}

bool IsSeparatorCode(uint8_t code)
{
    return CharClassTable(TCharClass::WordSeparators)[code] != 0;
}

} // namespace

// --- The confirmation window --------------------------------------------------------------

void TAutocorrectBlink::Start()
{
    m_counter = 0;
    m_undone = false;
}

TAutocorrectBlink::TStep TAutocorrectBlink::Tick()
{
    // One cycle lasts Period ticks: reaching HiddenTick asks for an Undo that hides the
    // correction, and wrapping back to 0 asks for the Redo that shows it again.
    m_counter = (m_counter + 1) % Period;
    if (m_counter == 0 && m_undone) {
        m_undone = false;
        return TStep::Redo;
    }
    if (m_counter == HiddenTick && !m_undone) {
        m_undone = true;
        return TStep::Undo;
    }
    return TStep::None;
}

TAutocorrectBlink::TStep TAutocorrectBlink::Finish()
{
    // When the blink stops while the correction is hidden, Redo puts it back; either way the
    // counter starts over.
    const bool undone = m_undone;
    Start();
    return undone ? TStep::Redo : TStep::None;
}

// --- The options dialog -------------------------------------------------------------------

uint16_t WithDialogBits(uint16_t word, uint16_t shown)
{
    // Bits inside AutocorrectDialogBits come from shown, and all other bits keep their value in
    // word.
    return static_cast<uint16_t>((word & ~AutocorrectDialogBits) | (shown & AutocorrectDialogBits));
}

bool FitsCodePage(std::u16string_view text, int32_t codePage)
{
    // A character the code page lacks changes on the round trip, so any such character makes the
    // text fail this test.
    return AnsiToWide(WideToAnsi(text, codePage), codePage) == text;
}

TReplacementView ViewOfReplacement(std::u16string_view with)
{
    TReplacementView view;
    // Characters go to Normal until the first superscript mark and to Raised after it. For
    // example, "m^^2" gives Normal "m" and Raised "2", and "a^s^b" gives "a°b"; a later "^^"
    // inside Raised is copied as it is.
    std::u16string* part = &view.Normal;
    size_t at = 0;
    while (at < with.size()) {
        const std::u16string_view rest = with.substr(at);
        if (rest.starts_with(NoBreakSpaceMark)) {
            *part += DegreeSign;
            at += NoBreakSpaceMark.size();
        } else if (part == &view.Normal && rest.starts_with(SuperscriptMark)) {
            part = &view.Raised;
            at += SuperscriptMark.size();
        } else {
            *part += with[at];
            ++at;
        }
    }
    return view;
}

// The code page is read once here; every key conversion in this object uses it.
TAutocorrectPairs::TAutocorrectPairs(TAutocorrectLangOptions& options)
    : m_options(options), m_codePage(options.CodePage())
{}

int32_t TAutocorrectPairs::Count() const
{
    return m_options.RplcTxt.Count();
}

std::u16string TAutocorrectPairs::Key(int32_t index) const
{
    return Shown(KeyOf(m_options.RplcTxt[index]));
}

std::u16string TAutocorrectPairs::Replacement(int32_t index) const
{
    return m_options.GetReplacePair(index).With;
}

int32_t TAutocorrectPairs::Find(std::u16string_view key) const
{
    // An empty key is never looked up and always counts as not found.
    return key.empty() ? -1 : m_options.FindReplacement(KeyBytes(key));
}

bool TAutocorrectPairs::CanAdd(std::u16string_view key) const
{
    return !key.empty() && Find(key) < 0;
}

bool TAutocorrectPairs::CanReplace(std::u16string_view key, std::u16string_view with) const
{
    if (Find(key) < 0)
        return false;
    const std::string entry = EntryOf(key, with);
    const std::vector<TLangStringList::TItem>& entries = m_options.RplcTxt.Entries();
    // The key must exist and the new entry must differ from every stored one, so replacing a pair
    // with the same text is refused.
    return std::none_of(entries.begin(), entries.end(),
                        [&](const TLangStringList::TItem& item) { return item.Text == entry; });
}

int32_t TAutocorrectPairs::Add(std::u16string_view key, std::u16string_view with)
{
    return Insert(EntryOf(key, with));
}

int32_t TAutocorrectPairs::Replace(std::u16string_view key, std::u16string_view with)
{
    const int32_t found = Find(key);
    // The old entry is removed first, so the key is held only once after the insert.
    if (found >= 0)
        m_options.RplcTxt.Delete(found);
    return Insert(EntryOf(key, with));
}

int32_t TAutocorrectPairs::Delete(int32_t index)
{
    if (index < 0 || index >= Count())
        return -1;
    m_options.RplcTxt.Delete(index);
    m_options.RebuildIndex();
    // Returns the row to select next: the same row, or the new last one. Deleting row 4 of 5 gives
    // 3, and deleting the only pair gives -1.
    return std::min(index, Count() - 1);
}

int32_t TAutocorrectPairs::MatchByReplacement(std::u16string_view with) const
{
    if (with.empty())
        return -1;
    int32_t best = -1;
    size_t bestLength = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const std::u16string replacement = Replacement(i);
        const size_t shorter = std::min(replacement.size(), with.size());
        // Both texts are compared over the shorter length, so one must be a prefix of the other.
        // Typing "thr" against "th" scores 2 and against "three" scores 3, so "three" wins; on
        // equal scores the earlier pair is kept.
        if (shorter <= bestLength || replacement.compare(0, shorter, with, 0, shorter) != 0)
            continue;
        best = i;
        bestLength = shorter;
    }
    return best;
}

int32_t TAutocorrectPairs::MatchByKey(std::u16string_view key) const
{
    if (key.empty())
        return -1;
    const std::string typed = KeyBytes(key);
    const std::vector<TLangStringList::TItem>& entries = m_options.RplcTxt.Entries();
    const auto startsWith = [&](auto&& same) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& item) {
            const std::string_view entryKey = KeyOf(item.Text);
            return entryKey.size() >= typed.size() && same(entryKey.substr(0, typed.size()));
        });
        return found == entries.end() ? -1 : static_cast<int32_t>(found - entries.begin());
    };
    // An exact byte-prefix match wins over a match that ignores case, and in each pass the first
    // matching entry in list order is returned.
    const int32_t exact = startsWith([&](std::string_view prefix) { return prefix == typed; });
    if (exact >= 0)
        return exact;
    const TLocaleCollator& collator = LanguageCollator(m_options.CollationLanguage());
    return startsWith(
        [&](std::string_view prefix) { return collator.CompareIgnoreCase(prefix, typed) == 0; });
}

int32_t TAutocorrectPairs::Load(std::string_view bytes)
{
    const std::vector<std::u16string> lines = StringListFromFile(bytes, [](const auto& line) {
        const size_t tab = line.find(u'\t');
        // Only lines with a tab after at least one character are kept, so lines without a key are
        // dropped.
        return tab != std::u16string::npos && tab > 0;
    });
    m_options.RplcTxt.Clear();
    std::set<std::string> keys;
    for (const std::u16string& line : lines) {
        const size_t tab = line.find(u'\t');
        const std::u16string_view key = std::u16string_view(line).substr(0, tab);
        // Keys are compared in code-page bytes, and the first line wins, so a later line whose key
        // gives the same bytes is skipped.
        if (keys.insert(KeyBytes(key)).second)
            m_options.RplcTxt.Add(EntryOf(key, std::u16string_view(line).substr(tab + 1)));
    }
    m_options.RebuildIndex();
    return Count();
}

std::string TAutocorrectPairs::FileText() const
{
    std::string text;
    for (int32_t i = 0; i < Count(); ++i) {
        // Lines are joined by CR LF with none after the last; each line is UTF-8 text of the form
        // key, tab, replacement.
        if (i > 0)
            text += "\r\n";
        text += WideToUtf8(Key(i) + u'\t' + Replacement(i));
    }
    return text;
}

void TAutocorrectPairs::RestoreDefault()
{
    std::vector<std::string> lines;
    // The language's own resource is tried first, then the default list when it is missing.
    if (!LoadTextResourceLines(lines, "RplcTxt_" + std::to_string(m_options.Language)))
        LoadTextResourceLines(lines, "RplcTxt_Def");
    m_options.RplcTxt.Clear();
    // Resource lines are front-coded and are expanded before they are encoded; empty lines are
    // skipped.
    for (const std::string& line : ExpandFrontCodedPairs(lines))
        if (!line.empty())
            m_options.RplcTxt.Add(EncodeReplaceEntry(line, m_codePage));
    m_options.RebuildIndex();
}

std::string TAutocorrectPairs::EntryOf(std::u16string_view key, std::u16string_view with) const
{
    // The replacement is stored as hex after ReplacementPrefix, so it can hold characters the code
    // page lacks, while the key stays in code-page bytes.
    return KeyBytes(key) + '\t' + std::string(ReplacementPrefix) + WideStringToHex(with);
}

std::string TAutocorrectPairs::KeyBytes(std::u16string_view key) const
{
    return WideToAnsi(key, m_codePage);
}

std::u16string TAutocorrectPairs::Shown(std::string_view bytes) const
{
    return AnsiToWide(bytes, m_codePage);
}

int32_t TAutocorrectPairs::Insert(const std::string& entry)
{
    // The index is rebuilt after each insert, because Find and Replace look entries up through it.
    const int32_t index = m_options.RplcTxt.Add(entry);
    m_options.RebuildIndex();
    return index;
}

// --- The list editors the options dialog opens --------------------------------------------

bool IsCapitalizationExceptionEntry(std::u16string_view text, int32_t codePage)
{
    if (text.size() < 2 || !FitsCodePage(text, codePage))
        return false;
    const std::string bytes = WideToAnsi(text, codePage);
    // The entry must end in '.', '!' or '?', and no character before the last may be a separator
    // except '-' and '.'; "e.g." keeps its inner dot this way.
    if (std::string_view(".!?").find(bytes.back()) == std::string_view::npos)
        return false;
    return std::none_of(bytes.begin(), bytes.end() - 1, [](char c) {
        return c != '-' && c != '.' && IsSeparatorCode(static_cast<uint8_t>(c));
    });
}

bool IsFileExtensionEntry(std::u16string_view text)
{
    // The extension is entered without its leading dot.
    return !text.empty() && text.front() != u'.';
}

std::vector<std::string> FileExtensionsFromList(const std::vector<std::u16string>& items)
{
    std::vector<std::string> extensions;
    for (const std::u16string& item : items) {
        std::string extension = WideToUtf8(item);
        // Lowercasing is ASCII-only and byte by byte, then sorting and unique drop repeats:
        // {"TXT", "txt", "Doc"} gives {"doc", "txt"}.
        std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
            return static_cast<char>(LowerCaseAscii(static_cast<uint8_t>(c)));
        });
        extensions.push_back(std::move(extension));
    }
    std::sort(extensions.begin(), extensions.end());
    extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
    return extensions;
}

// --- Smart Space Management ---------------------------------------------------------------

std::u16string SpacingEditText(const std::array<bool, 256>& set, int32_t codePage)
{
    std::u16string text;
    // The edit lists the separator characters from 33 up that the set leaves false, one per
    // character and spaced apart; positions below FirstSign never appear.
    for (int c = FirstSign; c < 256; ++c) {
        const uint8_t code = CharToSeparatorCode(static_cast<uint8_t>(c));
        if (!IsSeparatorCode(code) || set[code])
            continue;
        if (!text.empty())
            text += u' ';
        text += AnsiToWide(std::string(1, static_cast<char>(c)), codePage);
    }
    return text;
}

void ApplySpacingEditText(std::u16string_view text, int32_t codePage, std::array<bool, 256>& set)
{
    // Indexed by raw code-page byte, while the set is indexed by separator code; the loop below
    // maps one to the other.
    std::array<bool, 256> listed {};
    for (const char16_t c : text) {
        const std::u16string_view one(&c, 1);
        // A sign the code page lacks would come back as "?" and take that sign's place.
        if (FitsCodePage(one, codePage))
            listed[static_cast<uint8_t>(WideToAnsi(one, codePage)[0])] = true;
    }
    for (int c = FirstSign; c < 256; ++c) {
        const uint8_t code = CharToSeparatorCode(static_cast<uint8_t>(c));
        // A separator typed into the edit is set false and every other separator true; a character
        // that is not a separator is always false, and positions below FirstSign are left as they
        // were.
        set[code] = IsSeparatorCode(code) && !listed[static_cast<size_t>(c)];
    }
}

int32_t AppendSpacingChar(std::u16string& text, char16_t c)
{
    // Returns the position of the character in the text, or -1 for a character below FirstSign,
    // which is not added.
    if (c < FirstSign)
        return -1;
    const size_t held = text.find(c);
    // A character already present is not added twice; its current position is returned.
    if (held != std::u16string::npos)
        return static_cast<int32_t>(held);
    // Adds a space only when the text does not already end in one. For example, "! ?" plus ','
    // gives "! ? ," and returns 4.
    if (!text.empty() && text.back() != u' ')
        text += u' ';
    text += c;
    return static_cast<int32_t>(text.size()) - 1;
}

// --- The language's own switches ---------------------------------------------------------

uint32_t WithLanguageFlags(uint32_t flags, const std::vector<bool>& checks)
{
    for (size_t i = 0; i < checks.size(); ++i) {
        // checks[i] sets or clears bit i; bits past the end of checks keep their value. For
        // example, flags 0b1010 with checks {true, false} gives 0b1001.
        const uint32_t bit = uint32_t { 1 } << i;
        flags = checks[i] ? (flags | bit) : (flags & ~bit);
    }
    return flags;
}
