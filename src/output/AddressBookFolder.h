#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The folder of the address books and the books in it. Every "*.txt" file of the folder
// tree is a book; a book is known by its path, since subfolders may hold books of the
// same name, and shown by its name.

// The user data folder's "Address Books" folder, without a trailing "/"; empty when there
// is no user data folder. Not created here.
std::string AddressBookFolder();

// The books of the folder tree, sorted by name (letter case aside), books of the same
// name by path.
std::vector<std::string> ListAddressBooks(const std::string& folder);

// The book's name: its file name without folder and extension.
std::string AddressBookName(std::string_view path);

// The index of the book in the list, compared by path; -1 when absent.
int32_t FindAddressBook(const std::vector<std::string>& books, std::string_view path);
// The index of the first book of that name; -1 when none has it.
int32_t FindAddressBookByName(const std::vector<std::string>& books, std::string_view name);

// The first "My Address Book N.txt" (N = 1, 2, ...) not taken in the folder, as a path.
std::string FirstFreeAddressBookPath(const std::string& folder);

// Whether the chosen folder is the folder itself (trailing "/" and "." aside).
bool IsSameFolder(const std::string& chosen, const std::string& folder);

// The row to select after a row was removed from a list that now has count rows: the
// same row, or the new last one; -1 when the list is empty.
int32_t RowAfterRemoval(int32_t removedRow, int32_t count);

// Whether any book of the folder holds the address (letter case aside). Books that cannot
// be read count as holding nothing.
bool AnyAddressBookHolds(const std::string& folder, std::u16string_view address);
