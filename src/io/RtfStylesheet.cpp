/*
 * Reads an RTF stylesheet group into a new style list that replaces the document's own.
 * ReadRtfStylesheet first switches the reader into stylesheet mode, with text skipped and anything
 * added to the current paragraph cut back on exit. It then reads each subgroup as one entry
 * through ReadStyleEntry. Each entry starts from the document defaults and takes its words, nested
 * groups and name bytes. StoreEntry then sends it to the separate character style list, into slot
 * 0 as Normal, or into the list as a paragraph style. Based-on values stay source numbers until
 * every entry is stored, after which unnamed styles get names and the numbers are resolved.
 */
#include "foundation/ScopeGuard.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActions.h"
#include "io/RtfDestinationHandlers.h"
#include "io/RtfReader.h"
#include "io/RtfWords.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"

#include <memory>
#include <string>

namespace {

// Style numbers and the list size are bounded so that a hostile stylesheet cannot make
// the number resolution, which compares every style with every other, run for ever.
constexpr int32_t MaxRtfStyleNumber = 65535;
// Caps the count of each list, the paragraph styles and the character styles alike; StoreEntry
// drops any entry past it without notice.
constexpr int32_t MaxRtfStyles = 4096;
// Name bytes past this length are dropped, but a later ';' still ends the name.
constexpr size_t MaxStyleNameLength = 255;
// The based-on number that means "based on no style".
constexpr int32_t NoBasedOnNumber = 222;

// Modifier bits fill the low byte of TStyleEntry::HotKey and the key code sits above them. For
// example, Ctrl+Shift with the letter a gives 4|1 = 5 and key 65, so HotKey = 5 | 65 << 8 = 16645.
enum THotKeyShift : int32_t
{
    hkShift = 1,
    hkAlt = 2,
    hkCtrl = 4,
};
// Virtual key of F1 minus one: "fn N" is function key N.
constexpr int32_t FunctionKeyBase = 111;

// Collects one stylesheet entry while its group is read. StoreEntry decides from CharStyleNumber,
// the name and ParStyleNumber, in that order, which list the entry goes to, if any.
struct TStyleEntry
{
    TCharFormat CharFormat;
    TParFormat ParFormat;
    // Set only by a valid \cs; once set, the entry is a character style whatever else it holds.
    int32_t CharStyleNumber { NotSet };
    // Stays NotSet without a valid \s, and StoreEntry then discards the entry unless it is named
    // Normal.
    int32_t ParStyleNumber { NotSet };
    int32_t BasedOnNumber { NoBasedOnNumber };
    // -1 means no \snext was given; StoreEntry leaves Normal's NextStyle alone in that case.
    int32_t NextNumber { -1 };
    int32_t HotKey { 0 };
    bool Dropped { false };
    std::string Name;
    // Set by the first ';', after which every further name byte is ignored.
    bool NameEnded { false };
};

// Out-of-range numbers are ignored by the callers, except \sbasedon, which falls back to "based on
// no style".
bool ValidStyleNumber(int32_t n)
{
    return n >= 0 && n <= MaxRtfStyleNumber;
}

// Compares with "normal", ignoring ASCII case only: "NORMAL" matches, and "Normal 2" fails on
// length alone.
bool IsNormalName(const std::string& name)
{
    static constexpr std::string_view normal = "normal";
    if (name.size() != normal.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != normal[i])
            return false;
    }
    return true;
}

// For example, the bytes of "Heading;junk" leave the name "Heading".
void AppendStyleNameByte(TStyleEntry& entry, uint8_t byte)
{
    if (entry.NameEnded)
        return;
    if (byte == ';') {
        entry.NameEnded = true;
        return;
    }
    if (entry.Name.size() < MaxStyleNameLength)
        entry.Name += static_cast<char>(byte);
}

// A name that follows a group, as in "{\s1{\*\stloverrides\fs24} envelope address;}",
// starts with the space that closed the group; spaces around a name are no part of it.
void TrimStyleName(std::string& name)
{
    // Only spaces are trimmed. A name of spaces alone becomes empty and is later named by
    // NameUnnamedStyles.
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
        name.clear();
        return;
    }
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// An attribute that a word set to the same value as the start format also becomes NotSet, because
// only the values are compared.
void KeepOnlyChangedAttrs(TCharFormat& format, const TCharFormat& start)
{
    for (int attr = 0; attr < TCharFormat::Count; ++attr)
        if (format[attr] == start[attr])
            format[attr] = NotSet;
}

// Applies a word of an entry; words that insert text or break the paragraph have no
// place in a style and are ignored.
void ApplyEntryWord(TRtfReader& reader, TStyleEntry& entry, const TRtfItem& item)
{
    // Every case returns without touching the entry except the numbering, flag and name cases and
    // the default, which hands the word to the general dispatcher.
    switch (item.Word) {
    case rwNone:
    case rwPar:
    case rwSect:
    case rwCell:
    case rwRow:
    case rwKeycode:
    case rwStloverrides:
        return;
    // The reduction to differences runs only at the first \cs. Words read before it survive only
    // where they differ from the defaults, and words after it land on the reduced format.
    case rwCs:
        if (!ValidStyleNumber(item.Parameter))
            return;
        // A character style adds what its words set to the text's format: the
        // document defaults the entry started from are no part of it.
        if (entry.CharStyleNumber == NotSet)
            KeepOnlyChangedAttrs(entry.CharFormat, reader.Open.DefaultCharFormat);
        entry.CharStyleNumber = item.Parameter;
        return;
    // The number is also written into ParFormat so that ReadStyleOverrides can keep it when it
    // discards the formats.
    case rwS:
        if (ValidStyleNumber(item.Parameter)) {
            entry.ParStyleNumber = item.Parameter;
            entry.ParFormat[TParAttr::Style] = item.Parameter;
        }
        return;
    case rwSbasedon:
        entry.BasedOnNumber = ValidStyleNumber(item.Parameter) ? item.Parameter : NoBasedOnNumber;
        return;
    case rwSnext:
        if (ValidStyleNumber(item.Parameter))
            entry.NextNumber = item.Parameter;
        return;
    case rwDs:
        entry.Dropped = true; // section styles are not kept
        return;
    // Only the value returned is kept, cut to one byte and added to the name; the code page and
    // wide character it fills are local and discarded.
    case rwU: {
        int32_t codePage = 0;
        char16_t wide = 0;
        AppendStyleNameByte(entry, reader.ReadRtfUnicodeChar(reader.LastScan, codePage, wide));
        return;
    }
    // Other words go to the general dispatcher, which writes into the entry's own formats.
    default:
        DispatchRtfControlWord(reader, item.Word, reader.LastScan, entry.CharFormat,
                               entry.ParFormat);
        return;
    }
}

// Only lower-case letters change; digits and other characters keep their codes.
int32_t KeyOfCharacter(uint8_t c)
{
    // Virtual keys of letters are their capitals.
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// Reads a \keycode group up to its end. Modifier words accumulate, and the last key wins, whether
// it comes from a printable character or from \fn N with N between 1 and 24 (\fn 5 gives 116).
// Nested groups are skipped whole. An \fn outside that range, or a space or control byte, sets no
// key.
void ReadKeyCode(TRtfReader& reader, TStyleEntry& entry)
{
    int32_t shift = 0;
    int32_t key = 0;
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        switch (item.Kind) {
        case TRtfItemKind::End:
            // HotKey is written only when a key was seen; modifiers alone leave it unchanged.
            if (key != 0)
                entry.HotKey = shift | (key << 8);
            return;
        case TRtfItemKind::Word:
            if (item.Word == rwShift)
                shift |= hkShift;
            else if (item.Word == rwAlt)
                shift |= hkAlt;
            else if (item.Word == rwCtrl)
                shift |= hkCtrl;
            else if (item.Word == rwFn && item.Parameter >= 1 && item.Parameter <= 24)
                key = FunctionKeyBase + item.Parameter;
            break;
        case TRtfItemKind::Text:
            if (item.Byte > ' ')
                key = KeyOfCharacter(item.Byte);
            break;
        case TRtfItemKind::Group:
            reader.SkipRtfGroup();
            break;
        case TRtfItemKind::Symbol:
            break;
        }
    }
}

// The style's formats as read so far give way to the differences the group holds.
void ReadStyleOverrides(TRtfReader& reader, TStyleEntry& entry)
{
    // Keeps only the style number, so the words read before the group are lost. Only the words
    // inside the group then fill the formats, and nested groups here are skipped rather than read.
    const int32_t number = entry.ParFormat[TParAttr::Style];
    entry.CharFormat = UnsetCharFormat();
    entry.ParFormat = UnsetParFormat();
    entry.ParFormat[TParAttr::Style] = number;
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::End)
            break;
        if (item.Kind == TRtfItemKind::Word)
            ApplyEntryWord(reader, entry, item);
        else if (item.Kind == TRtfItemKind::Group)
            reader.SkipRtfGroup();
    }
    // Tells the rest of the reader that this stylesheet held override groups; ReadRtfStylesheet
    // clears the flag at its start.
    reader.Open.StyleDifferences = true;
}

// Only \keycode, \pn and \stloverrides groups are read; every other group, whatever its word, is
// skipped whole.
void ReadEntryGroup(TRtfReader& reader, TStyleEntry& entry, int32_t word)
{
    switch (word) {
    case rwKeycode:
        ReadKeyCode(reader, entry);
        return;
    case rwPn:
        ReadRtfParagraphNumbering(reader, entry.ParFormat);
        return;
    case rwStloverrides:
        ReadStyleOverrides(reader, entry);
        return;
    default:
        reader.SkipRtfGroup();
        return;
    }
}

// The opening item is the entry's group, and any word right after its brace, such as "\s1", is
// applied before the rest.
TStyleEntry ReadStyleEntry(TRtfReader& reader, const TRtfItem& opening)
{
    TStyleEntry entry;
    entry.CharFormat = reader.Open.DefaultCharFormat;
    entry.ParFormat = reader.Open.DefaultParFormat;
    // Clears the pending tab stops so that the tabs of this entry alone become its tab table.
    if (reader.Open.ReadingTabs)
        reader.Open.ReadingTabs->Clear();
    // These pointers aim at the local entry, so they are reset before it is returned by value.
    reader.StyleCharFormat = &entry.CharFormat;
    reader.StyleParFormat = &entry.ParFormat;
    if (opening.HasWord)
        ApplyEntryWord(reader, entry, opening);
    for (bool done = false; !done;) {
        const TRtfItem item = NextRtfItem(reader);
        switch (item.Kind) {
        case TRtfItemKind::End:
            done = true;
            break;
        case TRtfItemKind::Word:
            ApplyEntryWord(reader, entry, item);
            break;
        case TRtfItemKind::Text:
            AppendStyleNameByte(entry, item.Byte);
            break;
        case TRtfItemKind::Group:
            if (item.HasWord)
                ReadEntryGroup(reader, entry, item.Word);
            else
                reader.SkipRtfGroup();
            break;
        // Control symbols add nothing to the name.
        case TRtfItemKind::Symbol:
            break;
        }
    }
    reader.StyleCharFormat = nullptr;
    reader.StyleParFormat = nullptr;
    return entry;
}

// The tab stops the entry's words collected become its tab table.
int32_t TakePendingTabs(TOpenState& open)
{
    // Returns NotSet when no stops were collected. Stops are sorted before the lookup, so the same
    // stops given in another order find the same table.
    if (!open.ReadingTabs || open.ReadingTabs->Count() == 0)
        return NotSet;
    open.ReadingTabs->Sort();
    const int32_t table = GetTabManager().FindOrAddTable(*open.ReadingTabs);
    open.ReadingTabs->Clear();
    return table;
}

void StoreEntry(TRtfReader& reader, TStyleList& styles, TStyleEntry& entry)
{
    // Tabs are taken before the Dropped check, so even a dropped entry leaves the pending stops
    // empty.
    const int32_t tabs = TakePendingTabs(reader.Open);
    if (tabs != NotSet)
        entry.ParFormat[TParAttr::TabTable] = tabs;
    TrimStyleName(entry.Name);
    if (entry.Dropped)
        return;

    // This test comes before the Normal name test, so a \cs entry named Normal goes to the
    // character list.
    if (entry.CharStyleNumber != NotSet) {
        // Character styles serve only to recognise text marked with them.
        if (!reader.Open.ReadingStyles)
            reader.Open.ReadingStyles = std::make_unique<TStyleList>();
        TStyleList& characterStyles = *reader.Open.ReadingStyles;
        if (characterStyles.Count() >= MaxRtfStyles)
            return;
        auto style = std::make_unique<TStyle>(&characterStyles);
        style->SourceNumber = entry.CharStyleNumber;
        style->Name = entry.Name;
        style->CharDiffs = entry.CharFormat;
        style->ParDiffs = entry.ParFormat;
        characterStyles.Add(std::move(style));
        return;
    }

    // A Normal entry overwrites slot 0 in place whatever its \s number, and a later Normal entry
    // overwrites it again.
    if (IsNormalName(entry.Name)) {
        TStyle& normal = styles[0];
        normal.CharDiffs = entry.CharFormat;
        normal.ParDiffs = entry.ParFormat;
        normal.ParDiffs[TParAttr::Style] = 0;
        normal.SourceNumber = 0;
        normal.BasedOn = -1;
        if (entry.NextNumber >= 0)
            normal.NextStyle = entry.NextNumber;
        return;
    }
    if (entry.ParStyleNumber == NotSet || styles.Count() >= MaxRtfStyles)
        return;
    // Empty names are not compared, so several unnamed styles can be kept.
    if (!entry.Name.empty() && styles.IndexOfName(entry.Name) >= 0)
        return; // the first style of a name wins

    auto style = std::make_unique<TStyle>(&styles);
    style->SourceNumber = entry.ParStyleNumber;
    style->Name = entry.Name;
    style->CharDiffs = entry.CharFormat;
    style->ParDiffs = entry.ParFormat;
    style->BasedOn = entry.BasedOnNumber; // a number until all styles are read
    style->NextStyle = entry.NextNumber;
    style->HotKey = entry.HotKey;
    // Built-in styles are known by their names; features such as envelopes find them by type.
    style->BuiltInType = FindBuiltInStyleType(style->Name);
    styles.Add(std::move(style));
}

// One counter serves every unnamed style, and names already in use are skipped. For example, if
// "Style 1" exists, the first unnamed style becomes "Style 2" and the next "Style 3".
void NameUnnamedStyles(TStyleList& styles)
{
    int32_t next = 1;
    for (int32_t index = 0; index < styles.Count(); ++index) {
        if (!styles[index].Name.empty())
            continue;
        std::string name;
        do {
            name = "Style " + std::to_string(next++);
        } while (styles.IndexOfName(name) >= 0);
        styles[index].Name = name;
    }
}

void ResolveBasedOnNumbers(TStyleList& styles)
{
    // Starts at 1 because slot 0 is Normal, whose BasedOn is already -1.
    for (int32_t index = 1; index < styles.Count(); ++index) {
        TStyle& style = styles[index];
        style.BasedOn =
            style.BasedOn == NoBasedOnNumber ? -1 : FindStyleByNumber(styles, style.BasedOn);
    }
}

// Copies the built-in Normal style when the style manager has one, or else starts from an empty
// style. Its name and numbers are set either way, and it is always index 0, as StoreEntry relies
// on.
std::unique_ptr<TStyleList> NewStyleListWithNormal(TDoc& doc)
{
    auto styles = std::make_unique<TStyleList>(&doc);
    const TStyleList& builtIn = GetStyleManager().BuiltInStyles();
    const int32_t normalIndex = builtIn.IndexOfName("Normal");
    auto normal = normalIndex >= 0 ? std::make_unique<TStyle>(styles.get(), builtIn[normalIndex])
                                   : std::make_unique<TStyle>(styles.get());
    normal->Name = "Normal";
    normal->SourceNumber = 0;
    normal->BasedOn = -1;
    normal->NextStyle = 0;
    styles->Add(std::move(normal));
    return styles;
}

// Switches the reader into its stylesheet modes; the returned guard restores them when
// the stylesheet ends, also by an abort.
[[nodiscard]] auto EnterStylesheetMode(TRtfReader& reader)
{
    // Records the current paragraph's stream and code sizes, so that anything the stylesheet adds
    // to that paragraph can be cut off again.
    TPar* const paragraph = reader.Open.CurrentParagraph;
    const int32_t streamSize = paragraph != nullptr ? paragraph->Stream.Size() : 0;
    const int32_t codesSize = paragraph != nullptr ? paragraph->Codes.Size() : 0;
    const bool skipText = reader.SkipText;
    reader.StylesheetMode = true;
    // Nothing inside the stylesheet belongs to the text.
    reader.SkipText = true;
    // The guard holds the reader by reference, so it must not outlive the reader. SkipText gets
    // back its earlier value, while StylesheetMode is simply cleared.
    return TScopeGuard([&reader, paragraph, streamSize, codesSize, skipText] {
        // Cuts the paragraph back only if it is still the current one; a paragraph that replaced
        // it is not touched.
        if (paragraph != nullptr && reader.Open.CurrentParagraph == paragraph) {
            if (paragraph->Stream.Size() > streamSize)
                paragraph->Stream.SetSize(streamSize);
            if (paragraph->Codes.Size() > codesSize)
                paragraph->Codes.SetSize(codesSize);
        }
        reader.StyleCharFormat = nullptr;
        reader.StyleParFormat = nullptr;
        reader.SkipText = skipText;
        reader.StylesheetMode = false;
    });
}

} // namespace

void ReadRtfStylesheet(TRtfReader& reader)
{
    // Entered first, so that the exit guard restores the reader however the function leaves.
    const auto mode = EnterStylesheetMode(reader);
    reader.Open.StyleDifferences = false;
    reader.CurrentStyle = nullptr;
    // The document's previous style list is replaced outright.
    reader.Doc.Styles = NewStyleListWithNormal(reader.Doc);
    TStyleList& styles = *reader.Doc.Styles;

    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::End)
            break;
        // Only groups are entries; words and text at the top level of the stylesheet are ignored.
        if (item.Kind != TRtfItemKind::Group)
            continue;
        TStyleEntry entry = ReadStyleEntry(reader, item);
        StoreEntry(reader, styles, entry);
    }

    NameUnnamedStyles(styles);
    // Runs only after every entry is stored, because based-on and next numbers may refer to styles
    // that come later in the stylesheet.
    ResolveReadStyleNumbers(styles);
    ResolveBasedOnNumbers(styles);
    FixStyleBasedOnChains(styles, reader.Open.DefaultCharFormat);
}
