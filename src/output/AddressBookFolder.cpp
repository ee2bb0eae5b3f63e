/*
 * Finds, orders and searches the address-book text files of a folder tree. ListAddressBooks
 * collects every file matching the mask at any depth and sorts them by book name. The indexes that
 * FindAddressBook and FindAddressBookByName return refer to that sorted list, so they only hold
 * against the same list. AnyAddressBookHolds reads the listed books one by one, while
 * FirstFreeAddressBookPath and RowAfterRemoval serve adding and removing books.
 */
#include "output/AddressBookFolder.h"

#include "foundation/CodePages.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramFolders.h"
#include "output/AddressBook.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::string_view AddressBookMask = "*.txt";
constexpr std::string_view NewBookNameFormat = "My Address Book %d.txt";

// Normalises lexically without touching the disk, then drops trailing slashes but keeps a lone
// "/": "a/./b/" becomes "a/b/" and then "a/b".
std::string NormalFolder(const std::string& folder)
{
    std::string normal = std::filesystem::path(folder).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

} // namespace

std::string AddressBookFolder()
{
    const std::string userData = GetProgramFolder(4);
    if (userData.empty())
        return {};
    return userData + "Address Books";
}

std::vector<std::string> ListAddressBooks(const std::string& folder)
{
    std::vector<std::string> books;
    if (folder.empty())
        return books;
    ListFilesRecursive(folder, AddressBookMask, books);
    std::sort(books.begin(), books.end(), [](const std::string& a, const std::string& b) {
        const int32_t order = CompareTextLocale(
            Utf8ToWide(AddressBookName(a)), Utf8ToWide(AddressBookName(b)), TLetterCase::Ignore);
        // Names equal apart from letter case compare as 0, so the full paths decide by byte order,
        // which keeps same-named books of different subfolders in a fixed order.
        return order != 0 ? order < 0 : a < b;
    });
    return books;
}

std::string AddressBookName(std::string_view path)
{
    // Only "/" counts as a separator: "dir/Work.txt" gives the file name "Work.txt" before
    // RemoveFileExt.
    const size_t slash = path.rfind('/');
    const std::string fileName(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return RemoveFileExt(fileName);
}

int32_t FindAddressBook(const std::vector<std::string>& books, std::string_view path)
{
    for (size_t i = 0; i < books.size(); ++i) {
        if (SamePath(books[i], path))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FindAddressBookByName(const std::vector<std::string>& books, std::string_view name)
{
    for (size_t i = 0; i < books.size(); ++i) {
        // Names compare exactly here, letter case included; among same-named books the first in
        // list order wins.
        if (AddressBookName(books[i]) == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::string FirstFreeAddressBookPath(const std::string& folder)
{
    // Tries 1, 2, 3 and so on without bound; an error from exists leaves it false, so that path is
    // taken as free.
    for (int number = 1;; ++number) {
        const std::string path =
            folder + "/" +
            FillPlaceholder(std::string(NewBookNameFormat), "%d", std::to_string(number));
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            return path;
    }
}

bool IsSameFolder(const std::string& chosen, const std::string& folder)
{
    return SamePath(NormalFolder(chosen), NormalFolder(folder));
}

int32_t RowAfterRemoval(int32_t removedRow, int32_t count)
{
    if (count <= 0)
        return -1;
    // removedRow 3 with count 3 gives 2, the new last row; removedRow 1 with count 3 stays 1.
    return std::clamp(removedRow, 0, count - 1);
}

bool AnyAddressBookHolds(const std::string& folder, std::u16string_view address)
{
    const std::vector<std::string> books = ListAddressBooks(folder);
    // Reads from the last book in sorted order back to the first and stops at the first that holds
    // the address; a book whose read throws std::system_error is skipped.
    for (auto book = books.rbegin(); book != books.rend(); ++book) {
        std::vector<TEnvAddress> addresses;
        try {
            ReadAddressBook(*book, addresses);
        } catch (const std::system_error&) {
            continue;
        }
        const bool holds =
            std::any_of(addresses.begin(), addresses.end(), [address](const TEnvAddress& entry) {
                return SameAddressText(entry.Address, address);
            });
        if (holds)
            return true;
    }
    return false;
}
