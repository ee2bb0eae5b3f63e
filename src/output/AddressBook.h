#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// An address book is a text file of records: a title line, the address's lines, and one
// empty line between two records. An address can hold no empty line, so the editors turn
// empty inner lines into a single blank.

// One address of a book: the name shown in lists and the address text, its lines
// separated by CR LF, without a trailing line break.
struct TEnvAddress
{
    std::u16string Title;
    std::u16string Address;

    bool operator==(const TEnvAddress&) const = default;
};

inline constexpr size_t MaxAddressTitleLength = 128;
inline constexpr size_t MaxAddressLength = 512;

// The text at most that many UTF-16 units long; a surrogate pair is never cut in half.
std::u16string CutText(std::u16string_view text, size_t maxUnits);

// The text of an address file: UTF-8 when it starts with a byte-order mark or is valid
// UTF-8, UTF-16 when it starts with that byte-order mark, else windows-1252. The mark is
// not part of the text.
std::u16string DecodeAddressFileText(std::string_view bytes);

// The lines of the text; a line ends at CR, LF or CR LF.
std::vector<std::u16string> SplitTextLines(std::u16string_view text);

// Appends the records of a book's text to the list (no de-duplication).
void ParseAddressBook(std::u16string_view text, std::vector<TEnvAddress>& list);
// Appends the book's addresses to the list (nothing when the file does not exist), then
// de-duplicates the list. Throws std::system_error when the file exists but cannot be read.
void ReadAddressBook(const std::string& path, std::vector<TEnvAddress>& list);

// Leaves one address of each title, compared without case: a later address with the same
// title and the same text (again without case) is dropped, one with another text gets the
// title's base name with the first free number (" (2)", " (3)"...). The earlier entry of
// the list keeps its title. The list comes back sorted by title.
void DeduplicateAddresses(std::vector<TEnvAddress>& list);

// Puts the entry at the index of the list (appends it when the index is the list's size,
// else replaces the entry there), de-duplicates the list and returns where the entry ended
// up: under its final title, or the entry it duplicated when it was dropped.
size_t PlaceAddress(std::vector<TEnvAddress>& list, size_t index, TEnvAddress entry);

// The book's bytes: UTF-8, every line ending in CR LF, one empty line between records.
std::string FormatAddressBook(const std::vector<TEnvAddress>& list);
// Writes the book atomically: a failed write leaves the old file as it was. Throws
// std::system_error naming the file on failure.
void WriteAddressBook(const std::string& path, const std::vector<TEnvAddress>& list);

// The address as the editors store it: every empty line but the last becomes a single
// blank, so that the record stays whole in the file.
std::u16string BlankEmptyAddressLines(std::u16string_view address);
// Whether nothing is left of the address once its line breaks are removed.
bool IsEmptyAddress(std::u16string_view address);

// Whether the two address texts are the same, letter case aside.
bool SameAddressText(std::u16string_view a, std::u16string_view b);
