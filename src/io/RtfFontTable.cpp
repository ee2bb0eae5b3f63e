#include "foundation/PackedValues.h"
#include "io/RtfDestinationHandlers.h"
#include "io/RtfReader.h"
#include "io/RtfWords.h"
#include "model/FontManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A hostile table must not flood the process-wide font registry, which never
// forgets a font.
constexpr size_t MaxRtfFontEntries = 4096;
// Nested groups inside one font entry (their text belongs to the name).
constexpr int32_t MaxFontEntryDepth = 8;
constexpr int32_t MacCharset = 77;

struct TFontEntry
{
    int32_t Number { 0 };
    int32_t Charset { 0 };
    std::string Name;
    bool NameEnded { false }; // the ";" was read
};

int32_t CharsetFromFile(int32_t value)
{
    // Mac text is converted to the Windows set by the reader.
    if (value == MacCharset || value < 0 || value > 255)
        return 0;
    return value;
}

void TrimFontName(std::string& name)
{
    while (!name.empty()) {
        const auto c = static_cast<uint8_t>(name.back());
        if (c > 13 && c != ' ' && c != ';')
            break;
        name.pop_back();
    }
}

// Applies one word of an entry; all words but the number and character set are
// descriptions the program does not use.
void ApplyFontWord(TFontEntry& entry, const TRtfItem& item)
{
    if (item.Word == rwF)
        entry.Number = item.Parameter;
    else if (item.Word == rwFcharset)
        entry.Charset = CharsetFromFile(item.Parameter);
}

void AppendNameByte(TFontEntry& entry, uint8_t byte)
{
    if (entry.NameEnded)
        return;
    if (byte == ';') {
        entry.NameEnded = true;
        return;
    }
    entry.Name += static_cast<char>(byte);
}

// Reads the rest of a group that belongs to one entry: its words, its name and the
// names' parts in nested groups.
void ReadFontEntryGroup(TRtfReader& reader, TFontEntry& entry, int32_t depth)
{
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        switch (item.Kind) {
        case TRtfItemKind::End:
            return;
        case TRtfItemKind::Word:
            ApplyFontWord(entry, item);
            break;
        case TRtfItemKind::Text:
            AppendNameByte(entry, item.Byte);
            break;
        case TRtfItemKind::Group:
            if (item.Starred || depth >= MaxFontEntryDepth) {
                reader.SkipRtfGroup();
                break;
            }
            if (item.HasWord)
                ApplyFontWord(entry, item);
            ReadFontEntryGroup(reader, entry, depth + 1);
            break;
        case TRtfItemKind::Symbol:
            break;
        }
    }
}

// Keeps an entry that has a name; returns whether there is room for more.
bool KeepEntry(std::vector<TFontEntry>& entries, TFontEntry& entry)
{
    TrimFontName(entry.Name);
    if (!entry.Name.empty() && entries.size() < MaxRtfFontEntries)
        entries.push_back(std::move(entry));
    entry = TFontEntry {};
    return entries.size() < MaxRtfFontEntries;
}

// The first font of the file's table becomes the current font: a symbol font as it
// is, any other face in its ANSI variant, whatever set the table names.
void SetFirstFontCurrent(TRtfReader& reader, int32_t font)
{
    TFontManager& fonts = GetFontManager();
    const TRegFont* registered = fonts.RegFont(font);
    const TFontFamily* family = registered != nullptr ? fonts.FamilyOf(*registered) : nullptr;
    const bool symbolFont =
        registered != nullptr && registered->Installed && family != nullptr && family->Charset == 2;
    if (!symbolFont) {
        const std::optional<int32_t> fontId = fonts.FontIdOf(font);
        const int32_t ansi = fontId ? fonts.FindFontForCharset(*fontId, 0) : -1;
        if (ansi >= 0)
            font = ansi;
    }
    reader.SetCharAttr(reader.CharFormat, static_cast<int>(TCharAttr::Font), font);
}

} // namespace

void ReadRtfFontTable(TRtfReader& reader)
{
    std::vector<TFontEntry> entries;
    TFontEntry loose; // an entry written without a group of its own
    bool room = true;
    for (bool done = false; !done;) {
        const TRtfItem item = NextRtfItem(reader);
        switch (item.Kind) {
        case TRtfItemKind::End:
            KeepEntry(entries, loose);
            done = true;
            break;
        case TRtfItemKind::Word:
            ApplyFontWord(loose, item);
            break;
        case TRtfItemKind::Text:
            AppendNameByte(loose, item.Byte);
            if (loose.NameEnded)
                room = KeepEntry(entries, loose);
            break;
        case TRtfItemKind::Group: {
            if (item.Starred || !room) {
                reader.SkipRtfGroup();
                break;
            }
            TFontEntry entry;
            if (item.HasWord)
                ApplyFontWord(entry, item);
            ReadFontEntryGroup(reader, entry, 1);
            room = KeepEntry(entries, entry);
            break;
        }
        case TRtfItemKind::Symbol:
            break;
        }
    }

    TFontManager& fonts = GetFontManager();
    for (size_t i = 0; i < entries.size(); ++i) {
        const TFontEntry& entry = entries[i];
        const int32_t font = fonts.FindFont(entry.Name, entry.Charset, false);
        reader.Fonts.push_back(TDocFontInfo { entry.Number, entry.Name, entry.Charset, font });
        if (i == 0)
            SetFirstFontCurrent(reader, font);
    }
    std::stable_sort(
        reader.Fonts.begin(), reader.Fonts.end(),
        [](const TDocFontInfo& a, const TDocFontInfo& b) { return a.Number < b.Number; });
}

int32_t RtfFontOfNumber(const TRtfReader& reader, int32_t number)
{
    const std::vector<TDocFontInfo>& table = reader.Fonts;
    if (table.empty())
        return GetFontManager().TimesNewRomanIndex;
    const auto found =
        std::lower_bound(table.begin(), table.end(), number,
                         [](const TDocFontInfo& entry, int32_t n) { return entry.Number < n; });
    if (found != table.end() && found->Number == number)
        return found->Font;
    return table.front().Font;
}

void ReadRtfColorTable(TRtfReader& reader)
{
    // A table read again replaces the first one: colour numbers name one table only.
    reader.Colors.clear();
    int32_t rgb[3] = { 0, 0, 0 };
    bool anyWord = false;
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        switch (item.Kind) {
        case TRtfItemKind::End:
            return;
        case TRtfItemKind::Word: {
            anyWord = true;
            const int component = item.Word == rwRed     ? 0
                                  : item.Word == rwGreen ? 1
                                  : item.Word == rwBlue  ? 2
                                                         : -1;
            if (component >= 0)
                rgb[component] = std::clamp(item.Parameter, 0, 255);
            break;
        }
        case TRtfItemKind::Text:
            if (item.Byte != ';')
                break;
            reader.Colors.push_back(
                anyWord ? static_cast<int32_t>(MakeRGB(static_cast<uint8_t>(rgb[0]),
                                                       static_cast<uint8_t>(rgb[1]),
                                                       static_cast<uint8_t>(rgb[2])))
                        : ColorAuto);
            rgb[0] = rgb[1] = rgb[2] = 0;
            anyWord = false;
            break;
        case TRtfItemKind::Group:
            reader.SkipRtfGroup();
            break;
        case TRtfItemKind::Symbol:
            break;
        }
    }
}
