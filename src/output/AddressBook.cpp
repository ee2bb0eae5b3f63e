/*
 * Reads, cleans and writes address books. File bytes are decoded by byte-order mark, then by UTF-8
 * validity, then as windows-1252; the text is split into lines and grouped into title and address
 * records cut to the maximum lengths. Deduplicate moves every entry into a map keyed by title
 * without case, drops or renumbers clashes, and rebuilds the list in title order while reporting
 * where each input entry went; PlaceAddress relies on that report to find an edited entry.
 * FormatAddressBook writes the records back as UTF-8 with CR LF.
 */
#include "output/AddressBook.h"

#include "foundation/CodePages.h"
#include "io/FormatDetection.h"
#include "platform/CodePageConverter.h"
#include "platform/Files.h"
#include "platform/TextCollation.h"
#include "platform/Utf8Sequence.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <system_error>

namespace {

// Address files that are neither UTF-8 nor marked UTF-16 come from the older program
// versions, which wrote the Western code page.
constexpr int32_t LegacyAddressCodePage = 1252;
constexpr std::u16string_view LineBreak = u"\r\n";

// A length of 0 marks an invalid sequence; empty input counts as valid.
bool IsValidUtf8(std::string_view bytes)
{
    for (size_t position = 0; position < bytes.size();) {
        const size_t length = Utf8SequenceLength(bytes, position);
        if (length == 0)
            return false;
        position += length;
    }
    return true;
}

// An odd trailing byte is dropped: 5 bytes give 2 units.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<uint8_t>(bytes[i]);
        const auto second = static_cast<uint8_t>(bytes[i + 1]);
        text.push_back(
            static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return text;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// The title without a trailing number in brackets: "Shop (2)" and "Shop2)" are both "Shop".
std::u16string TitleBaseName(const std::u16string& title)
{
    // Titles of 4 units or fewer stay as they are, so "A(2)" is its own base name.
    constexpr size_t ShortestNumbered = 4;
    if (title.size() <= ShortestNumbered || title.back() != u')' ||
        !IsDigit(title[title.size() - 2]))
        return title;
    size_t end = title.size() - 1;
    // Steps back over all trailing digits: for "A (12)" end goes 5, 4, 3, giving "A (" and then
    // "A".
    while (end > 0 && IsDigit(title[end - 1]))
        --end;
    std::u16string base = title.substr(0, end);
    if (base.ends_with(u" ("))
        base.resize(base.size() - 2);
    return base;
}

// The suffix is ASCII, so each char converts to one unit. A 128-unit base with number 2 is cut to
// 124 units so that " (2)" still fits.
std::u16string NumberedTitle(const std::u16string& base, int number)
{
    const std::string suffix = " (" + std::to_string(number) + ")";
    // The numbered title must still fit, or the next reading would cut it back to a
    // title that is taken.
    std::u16string title = CutText(base, MaxAddressTitleLength - suffix.size());
    for (const char c : suffix)
        title.push_back(static_cast<char16_t>(c));
    return title;
}

struct TitleOrder
{
    bool operator()(const std::u16string& a, const std::u16string& b) const
    {
        return CompareTextLocale(a, b, TLetterCase::Ignore) < 0;
    }
};

} // namespace

std::u16string CutText(std::u16string_view text, size_t maxUnits)
{
    if (text.size() <= maxUnits)
        return std::u16string(text);
    size_t length = maxUnits;
    // maxUnits 5 with a high surrogate at index 4 gives 4 units, keeping the pair out whole.
    if (length > 0 && IsHighSurrogate(text[length - 1]))
        --length;
    return std::u16string(text.substr(0, length));
}

std::u16string DecodeAddressFileText(std::string_view bytes)
{
    int32_t markLength = 0;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The length is capped only to fit the mark detector's int32_t size.
    const auto size = static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX));
    switch (TextEncodingOfMark(data, size, markLength)) {
    case TTextEncoding::Utf8:
        return Utf8ToWide(bytes.substr(static_cast<size_t>(markLength)));
    case TTextEncoding::Utf16LittleEndian:
        return DecodeUtf16(bytes.substr(static_cast<size_t>(markLength)), false);
    case TTextEncoding::Utf16BigEndian:
        return DecodeUtf16(bytes.substr(static_cast<size_t>(markLength)), true);
    // No mark found; the validity test below decides.
    case TTextEncoding::Ansi:
        break;
    }
    // Pure ASCII is valid UTF-8 and decodes the same either way.
    if (IsValidUtf8(bytes))
        return Utf8ToWide(bytes);
    return MultiByteToWide(LegacyAddressCodePage, bytes);
}

std::vector<std::u16string> SplitTextLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    size_t start = 0;
    // Stopping when start reaches the end means a trailing break adds no empty line; "a\r\n\r\nb"
    // gives "a", "", "b", and empty text gives no lines.
    while (start < text.size()) {
        const size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF is one break; LF CR counts as two.
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
    }
    return lines;
}

void ParseAddressBook(std::u16string_view text, std::vector<TEnvAddress>& list)
{
    const std::vector<std::u16string> lines = SplitTextLines(text);
    size_t index = 0;
    while (index < lines.size()) {
        // Any run of empty lines separates records.
        while (index < lines.size() && lines[index].empty())
            ++index;
        if (index >= lines.size())
            break;
        TEnvAddress record;
        record.Title = CutText(lines[index++], MaxAddressTitleLength);
        std::u16string address;
        for (; index < lines.size() && !lines[index].empty(); ++index) {
            if (!address.empty())
                address += LineBreak;
            address += lines[index];
        }
        // A title without a line after it is no record. Lines that hold only blanks are
        // address lines.
        if (!address.empty()) {
            record.Address = CutText(address, MaxAddressLength);
            list.push_back(std::move(record));
        }
    }
}

void ReadAddressBook(const std::string& path, std::vector<TEnvAddress>& list)
{
    std::error_code error;
    // This overload of exists reports a failed check as false, so such a file is treated as
    // absent; the list is de-duplicated either way.
    if (std::filesystem::exists(path, error))
        ParseAddressBook(DecodeAddressFileText(ReadWholeFile(path)), list);
    DeduplicateAddresses(list);
}

namespace {

// SIZE_MAX cannot be a real index of the list.
constexpr size_t DroppedAddress = SIZE_MAX;

// De-duplicates the list and returns, for each entry of the input, its index in the result
// (DroppedAddress when it was dropped as a duplicate).
std::vector<size_t> Deduplicate(std::vector<TEnvAddress>& list)
{
    // TitleOrder makes titles that differ only in case one key; each value holds the moved entry
    // and its input index, and iteration yields the list sorted by title.
    std::map<std::u16string, std::pair<TEnvAddress, size_t>, TitleOrder> index;
    std::vector<bool> dropped(list.size(), false);
    for (size_t origin = 0; origin < list.size(); ++origin) {
        TEnvAddress& address = list[origin];
        const auto found = index.find(address.Title);
        if (found == index.end()) {
            // The key needs its own copy, as the entry's title is moved into the value.
            std::u16string title = address.Title;
            index.emplace(std::move(title), std::pair { std::move(address), origin });
            continue;
        }
        // The first entry under a title always stays; a later twin is only marked dropped.
        if (SameAddressText(found->second.first.Address, address.Address)) {
            dropped[origin] = true;
            continue;
        }
        const std::u16string base = TitleBaseName(address.Title);
        std::u16string title;
        // Numbers start at 2 and rise until no key matches without case.
        for (int number = 2;; ++number) {
            title = NumberedTitle(base, number);
            if (!index.contains(title))
                break;
        }
        address.Title = title;
        index.emplace(std::move(title), std::pair { std::move(address), origin });
    }
    // Maps each input index to its place in the rebuilt list; dropped entries keep DroppedAddress.
    std::vector<size_t> placed(list.size(), DroppedAddress);
    // The entries were moved into the map, so the list is rebuilt from it.
    list.clear();
    list.reserve(index.size());
    for (auto& entry : index) {
        placed[entry.second.second] = list.size();
        list.push_back(std::move(entry.second.first));
    }
    return placed;
}

} // namespace

void DeduplicateAddresses(std::vector<TEnvAddress>& list)
{
    Deduplicate(list);
}

size_t PlaceAddress(std::vector<TEnvAddress>& list, size_t index, TEnvAddress entry)
{
    // The title is copied before the entry is moved, for the search when it is dropped.
    const std::u16string title = entry.Title;
    // Any index past the end appends.
    const size_t origin = std::min(index, list.size());
    if (origin < list.size())
        list[origin] = std::move(entry);
    else
        list.push_back(std::move(entry));
    const size_t placed = Deduplicate(list)[origin];
    if (placed != DroppedAddress)
        return placed;
    // Dropped as the twin of an entry with the same title and text: that entry stands for it.
    for (size_t i = 0; i < list.size(); ++i) {
        // Two titles equal under TitleOrder when neither orders before the other.
        if (!TitleOrder()(list[i].Title, title) && !TitleOrder()(title, list[i].Title))
            return i;
    }
    return 0;
}

std::string FormatAddressBook(const std::vector<TEnvAddress>& list)
{
    std::u16string text;
    // The extra CR LF before each record after the first gives the empty separator line.
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += LineBreak;
        text += list[i].Title;
        text += LineBreak;
        // An empty inner line here would end the record on the next reading.
        for (const std::u16string& line : SplitTextLines(list[i].Address)) {
            text += line;
            text += LineBreak;
        }
    }
    return WideToUtf8(text);
}

void WriteAddressBook(const std::string& path, const std::vector<TEnvAddress>& list)
{
    WriteFileAtomically(path, FormatAddressBook(list));
}

std::u16string BlankEmptyAddressLines(std::u16string_view address)
{
    std::vector<std::u16string> lines = SplitTextLines(address);
    // Empty lines at the end carry nothing; those inside would end the record in the file.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (std::u16string& line : lines) {
        if (line.empty())
            line.push_back(u' ');
    }
    std::u16string result;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            result += LineBreak;
        result += lines[i];
    }
    return result;
}

bool IsEmptyAddress(std::u16string_view address)
{
    // Blanks count as content; only CR and LF are ignored, and an empty text is empty.
    return address.find_first_not_of(u"\r\n") == std::u16string_view::npos;
}

bool SameAddressText(std::u16string_view a, std::u16string_view b)
{
    // Exact equality is tested first, before the locale comparison.
    return a == b || SameTextLocale(a, b);
}
