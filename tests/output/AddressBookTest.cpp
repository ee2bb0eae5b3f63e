/*
 * Tests the address book end to end: parsing text into title and address records, cutting and
 * deduplicating them, writing and reading book files in several encodings, keeping the old file
 * when a write fails, and the folder helpers that list, name, find and number books. Parsed runs
 * ParseAddressBook and then DeduplicateAddresses, so its results are already sorted by title and
 * numbered. Each test that touches files makes its own TempDir, so paths never collide between
 * tests.
 */
#include "output/AddressBook.h"

#include "foundation/CodePages.h"
#include "output/AddressBookFolder.h"
#include "support/TempDir.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <system_error>

#include <gtest/gtest.h>

namespace {

// Lets tests write UTF-16 expectations as UTF-8 literals, including the non-ASCII bytes used in
// the encoding cases.
std::u16string U(std::string_view utf8)
{
    return Utf8ToWide(utf8);
}

// Writes the bytes in binary mode, so no newline translation touches them and each encoding case
// reaches the reader exactly; the temporary stream closes at the end of the statement.
void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the whole file as raw bytes, so written output can be compared exactly, CRLF line ends
// included.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The records come back after deduplication, which also sorts them by title, as the sorting case
// further down shows.
std::vector<TEnvAddress> Parsed(std::string_view utf8)
{
    std::vector<TEnvAddress> list;
    ParseAddressBook(U(utf8), list);
    DeduplicateAddresses(list);
    return list;
}

// Puts the two-byte little-endian mark first, then writes each UTF-16 unit low byte first, so u'M'
// becomes 'M' followed by a zero byte.
std::string Utf16LittleEndianWithMark(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

} // namespace

// Empty lines split records, and a record needs a title line plus at least one address line, so
// Orphan is dropped while the line of blanks stays inside Office. A lone LF and a lone CR both
// count as breaks and come back as CRLF, and sorting puts Home before Office.
TEST(AddressBook, ReadsRecordsSeparatedByEmptyLines)
{
    // Leading empty lines, a line of blanks as an address line, a title without an address
    // and a file without a final line break.
    const auto list = Parsed("\r\n\r\nOffice\r\n1 Park Road\r\n   \r\nLeeds\r\n\r\n"
                             "Orphan\r\n\r\nHome\n12 Main Street\rSpringfield");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (TEnvAddress { U("Home"), U("12 Main Street\r\nSpringfield") }));
    EXPECT_EQ(list[1], (TEnvAddress { U("Office"), U("1 Park Road\r\n   \r\nLeeds") }));
}

TEST(AddressBook, CutsTitlesAndAddressesInUtf16Units)
{
    // Both lengths are cut down to the limits, whatever the input length.
    const std::string longTitle(200, 'T');
    const std::string longLine(600, 'a');
    const auto list = Parsed(longTitle + "\r\n" + longLine + "\r\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Title.size(), MaxAddressTitleLength);
    EXPECT_EQ(list[0].Address.size(), MaxAddressLength);

    // A character beyond the BMP at the cut goes whole, never half.
    const std::u16string title = std::u16string(127, u'x') + u"\U0001F600";
    // 127 x's plus a surrogate pair is 129 units. When the limit falls between the two units of
    // the pair, both units are dropped rather than one.
    EXPECT_EQ(CutText(title, MaxAddressTitleLength), std::u16string(127, u'x'));
    // Text shorter than the limit comes back unchanged; ß is a single UTF-16 unit.
    EXPECT_EQ(CutText(u"Stra\u00DFe", 10), u"Stra\u00DFe");
}

// Titles and texts compare without regard to case. A twin with equal text is dropped, and a twin
// with other text is numbered. An existing "Shop (2)" counts under its base Shop, so arriving
// after two numbered Shops it becomes Shop (4). A(1) has no space before its bracket, so it is its
// own base.
TEST(AddressBook, DeduplicationKeepsFirstAndNumbersOthers)
{
    struct Case
    {
        const char* name;
        std::vector<TEnvAddress> in;
        std::vector<TEnvAddress> out;
    };
    const std::vector<Case> cases {
        { "same title and text up to case keeps the first",
          { { u"A", u"x" }, { u"a", u"X" } },
          { { u"A", u"x" } } },
        { "a later Shop (2) takes its base name's next number",
          { { u"Shop", u"1" }, { u"Shop", u"2" }, { u"Shop", u"3" }, { u"Shop (2)", u"4" } },
          { { u"Shop", u"1" },
            { u"Shop (2)", u"2" },
            { u"Shop (3)", u"3" },
            { u"Shop (4)", u"4" } } },
        { "short titles ending in a digit and bracket are their own base",
          { { u"A(1)", u"1" }, { u"A(1)", u"2" } },
          { { u"A(1)", u"1" }, { u"A(1) (2)", u"2" } } },
        { "the list comes back sorted by title",
          { { u"b", u"1" }, { u"A", u"2" }, { u"c", u"3" } },
          { { u"A", u"2" }, { u"b", u"1" }, { u"c", u"3" } } },
    };
    for (const Case& c : cases) {
        std::vector<TEnvAddress> list = c.in;
        DeduplicateAddresses(list);
        EXPECT_EQ(list, c.out) << c.name;
    }
}

// Appending " (2)" to a title already at the limit would overflow it, so the title is shortened to
// make room. Either entry may sort first, so the check accepts the number on either one.
TEST(AddressBook, NumberedLongTitleStillFits)
{
    const std::u16string title(MaxAddressTitleLength, u'N');
    std::vector<TEnvAddress> list { { title, u"1" }, { title, u"2" } };
    DeduplicateAddresses(list);
    ASSERT_EQ(list.size(), 2u);
    for (const TEnvAddress& address : list)
        EXPECT_LE(address.Title.size(), MaxAddressTitleLength);
    EXPECT_TRUE(list[1].Title.ends_with(u" (2)") || list[0].Title.ends_with(u" (2)"));
}

// BlankEmptyAddressLines turns each empty line into one space and drops the trailing break, so an
// inner empty line no longer reads as a record separator in the file. IsEmptyAddress counts only
// breaks as empty: a single space makes the address real.
TEST(AddressBook, EmptyInnerLinesBecomeBlanksAndSurviveTheFile)
{
    EXPECT_EQ(BlankEmptyAddressLines(u"Name\r\n\r\nTown\r\n"), u"Name\r\n \r\nTown");
    EXPECT_EQ(BlankEmptyAddressLines(u"\nName"), u" \r\nName");
    EXPECT_TRUE(IsEmptyAddress(u"\r\n\r\n"));
    EXPECT_FALSE(IsEmptyAddress(u"\r\n \r\n"));

    TempDir dir;
    const std::string path = dir.File("Book.txt");
    const std::vector<TEnvAddress> written {
        { u"Home", BlankEmptyAddressLines(u"Name\r\n\r\nTown") }, { u"Shop", u"Market Square 3" }
    };
    WriteAddressBook(path, written);
    // Each record is written as its title line, its address lines and an empty line, all with
    // CRLF, including after the last record.
    EXPECT_EQ(ReadBytes(path), "Home\r\nName\r\n \r\nTown\r\n\r\nShop\r\nMarket Square 3\r\n");
    std::vector<TEnvAddress> read;
    // The records read back unchanged because the empty line inside Home is now a space, not a
    // separator.
    ReadAddressBook(path, read);
    EXPECT_EQ(read, written);
}

// Every case holds the same record in a different encoding. The reader has to tell them apart and
// decode each to the same UTF-16 text. The same path is overwritten on each round.
TEST(AddressBook, ReadsUtf8Windows1252AndUtf16Files)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases {
        { "UTF-8 with a mark", "\xEF\xBB\xBFM\xC3\xBCller\r\nStra\xC3\x9F"
                               "e 1\r\n" },
        { "UTF-8 without a mark", "M\xC3\xBCller\r\nStra\xC3\x9F"
                                  "e 1\r\n" },
        { "windows-1252", "M\xFCller\r\nStra\xDF"
                          "e 1\r\n" },
        { "UTF-16 with a mark", Utf16LittleEndianWithMark(u"M\u00FCller\r\nStra\u00DFe 1") },
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("Book.txt");
        WriteBytes(path, c.bytes);
        std::vector<TEnvAddress> list;
        ReadAddressBook(path, list);
        ASSERT_EQ(list.size(), 1u) << c.name;
        EXPECT_EQ(list[0], (TEnvAddress { u"M\u00FCller", u"Stra\u00DFe 1" })) << c.name;
    }
    // A missing file leaves the list empty and throws nothing.
    std::vector<TEnvAddress> none;
    ReadAddressBook(dir.File("Missing.txt"), none);
    EXPECT_TRUE(none.empty());
}

TEST(AddressBook, FailedWriteLeavesTheOldBook)
{
    TempDir dir;
    const std::string path = dir.File("Book.txt");
    WriteAddressBook(path, { { u"Home", u"12 Main Street" } });
    const std::string old = ReadBytes(path);

    std::vector<TEnvAddress> large;
    for (int i = 0; i < 50; ++i)
        large.push_back({ u"Title " + U(std::to_string(i)), std::u16string(400, u'a') });
    // RLIMIT_FSIZE caps any file this process writes at 400 bytes, far below 50 records of 400
    // characters. SIGXFSZ is ignored so the write fails with an error instead of the signal ending
    // the process. The limit and the handler are both restored before the old file is checked.
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 400;
    setrlimit(RLIMIT_FSIZE, &small);
    // A full disk, as far as the book is concerned.
    EXPECT_THROW(WriteAddressBook(path, large), std::system_error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // The old book survives byte for byte, so the failed write must not have replaced it.
    EXPECT_EQ(ReadBytes(path), old);
}

// Books are found in subfolders too, and the .doc file is left out. Both Friends books sort before
// shop, but their order against each other is not fixed, hence the conditional index.
// FindAddressBookByName matches case-sensitively and returns -1 when no name matches.
TEST(AddressBookFolder, ListsBooksByNameAndKeepsThemApartByPath)
{
    TempDir dir;
    const std::string folder = dir.Path().string();
    std::filesystem::create_directories(folder + "/Work");
    WriteBytes(folder + "/shop.txt", "");
    WriteBytes(folder + "/Work/Friends.txt", "");
    WriteBytes(folder + "/Friends.txt", "");
    WriteBytes(folder + "/notes.doc", "");
    const std::vector<std::string> books = ListAddressBooks(folder);
    ASSERT_EQ(books.size(), 3u);
    EXPECT_EQ(AddressBookName(books[0]), "Friends");
    EXPECT_EQ(AddressBookName(books[1]), "Friends");
    EXPECT_EQ(AddressBookName(books[2]), "shop");
    EXPECT_NE(books[0], books[1]);
    EXPECT_EQ(FindAddressBook(books, folder + "/Work/Friends.txt"),
              books[0] == folder + "/Work/Friends.txt" ? 0 : 1);
    EXPECT_EQ(FindAddressBookByName(books, "shop"), 2);
    EXPECT_EQ(FindAddressBookByName(books, "Shop"), -1);
}

// FirstFreeAddressBookPath counts up from 1 and takes the first number with no file, so the gap at
// 2 is filled before 4 is used. IsSameFolder ignores a trailing slash and a trailing "/.".
TEST(AddressBookFolder, NewBookTakesTheFirstFreeNumber)
{
    TempDir dir;
    const std::string folder = dir.Path().string();
    EXPECT_EQ(FirstFreeAddressBookPath(folder), folder + "/My Address Book 1.txt");
    WriteBytes(folder + "/My Address Book 1.txt", "");
    WriteBytes(folder + "/My Address Book 3.txt", "");
    EXPECT_EQ(FirstFreeAddressBookPath(folder), folder + "/My Address Book 2.txt");
    EXPECT_TRUE(IsSameFolder(folder + "/", folder));
    EXPECT_TRUE(IsSameFolder(folder + "/./", folder));
    EXPECT_FALSE(IsSameFolder(folder + "/Work", folder));
}

// The row stays while it is still below the count, and otherwise moves to count - 1, which is -1
// for an empty list.
TEST(AddressBookFolder, RowAfterRemovalStaysOrTakesTheNewLast)
{
    EXPECT_EQ(RowAfterRemoval(1, 3), 1);
    EXPECT_EQ(RowAfterRemoval(3, 3), 2); // the last one went: the new last
    EXPECT_EQ(RowAfterRemoval(0, 0), -1);
}

// Every book in the folder is searched, and the whole address text must match, line breaks
// included, without regard to case.
TEST(AddressBookFolder, FindsAnAddressInAnyBook)
{
    TempDir dir;
    const std::string folder = dir.Path().string();
    WriteAddressBook(folder + "/A.txt", { { u"Home", u"12 Main Street\r\nSpringfield" } });
    WriteAddressBook(folder + "/B.txt", { { u"Shop", u"Market Square 3" } });
    EXPECT_TRUE(AnyAddressBookHolds(folder, u"12 MAIN STREET\r\nspringfield"));
    EXPECT_TRUE(AnyAddressBookHolds(folder, u"Market Square 3"));
    EXPECT_FALSE(AnyAddressBookHolds(folder, u"1 Park Road"));
}

// PlaceAddress puts an entry at the given index (the list size appends) and returns the index the
// entry ends up at after deduplication and sorting.
TEST(AddressBook, PlacedAddressIsFoundUnderItsFinalTitle)
{
    std::vector<TEnvAddress> list { { u"Home", u"1" }, { u"Shop", u"2" } };
    // A new twin of Home with another text is numbered.
    EXPECT_EQ(list[PlaceAddress(list, list.size(), { u"home", u"3" })].Title, u"home (2)");
    // An exact twin is dropped and stands for the entry it repeats.
    EXPECT_EQ(list[PlaceAddress(list, list.size(), { u"SHOP", u"2" })].Title, u"Shop");
    EXPECT_EQ(list.size(), 3u);
    // A modified entry keeps its place in the order that decides the titles: renamed to an
    // earlier entry's title, it is the one numbered.
    const size_t shop = 2;
    ASSERT_EQ(list[shop].Title, u"Shop");
    // After sorting, the list is Home, home (2), Shop. Renaming Shop to Home makes a third Home,
    // and because it comes after index 0 in the order it gets (3).
    const size_t placed = PlaceAddress(list, shop, { u"Home", u"4" });
    EXPECT_EQ(list[placed], (TEnvAddress { u"Home (3)", u"4" }));
    EXPECT_EQ(list.size(), 3u);
}
