/*
 * Tests the CSV address import from text to addresses. ParseCsvText splits rows, and
 * IsImportableCsv and LoadCsvAddressFile decide what can be used. A TCsvChoice pairs chosen column
 * indexes with a template string that gives each column's address line. FormatCsvRow, CsvRowFilter
 * and CsvAddresses turn rows into address text through a choice. LayoutCsvTemplate, CsvDropPlace,
 * CsvInsertionMark and MoveCsvColumn cover dragging columns between lines. SixColumnSample
 * supplies a header that the known-export tests recognise.
 */
#include "output/CsvAddressImport.h"

#include "foundation/CodePages.h"
#include "support/TempDir.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

std::u16string U(std::string_view utf8)
{
    return Utf8ToWide(utf8);
}

// One header row, one full data row and one row with only a name.
const char* const SixColumnSample =
    "Name,Home Street,Home City,Home Postal Code,Home State,Home Country/Region\r\n"
    "Jane Doe,12 Main Street,Springfield,12345,,USA\r\n"
    "John Roe,,,,,\r\n";

} // namespace

// A comma and a semicolon always split fields, and the list separator passed in splits them as
// well. Quotes matter only at the start of a field, where they may enclose separators, line breaks
// and doubled quotes. Empty lines are dropped, and a short row is padded with empty fields, here
// to the header's three columns.
TEST(CsvAddressImport, SplitsFieldsAtEverySeparator)
{
    struct Case
    {
        const char* name;
        const char* text;
        char16_t listSeparator;
        std::vector<std::vector<std::u16string>> rows;
    };
    const std::vector<Case> cases {
        { "comma and semicolon whatever the locale's mark",
          "Name;Street,City",
          u'|',
          { { u"Name", u"Street", u"City" } } },
        { "the locale's list separator too",
          "a|b\r\nc|d",
          u'|',
          { { u"a", u"b" }, { u"c", u"d" } } },
        { "a quoted comma stays in the field",
          "Name,Town\r\n\"Doe, Jane\",Leeds",
          u',',
          { { u"Name", u"Town" }, { u"Doe, Jane", u"Leeds" } } },
        { "a quoted line break and doubled quotes stay in the field",
          "Name,Street\n\"Jane\",\"1 \"\"Old\"\" Road\r\nFlat 2\"\n",
          u',',
          { { u"Name", u"Street" }, { u"Jane", u"1 \"Old\" Road\r\nFlat 2" } } },
        { "quotes inside an unquoted field are kept",
          "a,b\nsay \"hi\",x",
          u',',
          { { u"a", u"b" }, { u"say \"hi\"", u"x" } } },
        { "empty lines are dropped, short rows padded",
          "a,b,c\r\n\r\n\nx\r\n",
          u',',
          { { u"a", u"b", u"c" }, { u"x", u"", u"" } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCsvText(U(c.text), c.listSeparator), c.rows) << c.name;
}

// A usable file needs a data row after the header and at least two columns. A missing file gives a
// result that tests false.
TEST(CsvAddressImport, RejectsFilesWithoutDataOrWithOneColumn)
{
    EXPECT_FALSE(IsImportableCsv(ParseCsvText(u"Name,Street\r\n", u',')));
    EXPECT_FALSE(IsImportableCsv(ParseCsvText(u"Name\r\nJane\r\n", u',')));
    EXPECT_TRUE(IsImportableCsv(ParseCsvText(u"Name,Street\r\nJane,Road\r\n", u',')));

    TempDir dir;
    EXPECT_FALSE(LoadCsvAddressFile(dir.File("missing.csv")));
}

// The first file has no mark and is read as Windows-1252. The second is written high byte first
// behind its mark. Both must decode to the same rows.
TEST(CsvAddressImport, LoadsWindows1252AndUtf16Files)
{
    TempDir dir;
    const std::string ansi = dir.File("ansi.csv");
    std::ofstream(ansi, std::ios::binary) << "Name,Stra\xDF"
                                             "e\r\nM\xFCller,Weg 1\r\n";
    const std::string wide = dir.File("wide.csv");
    {
        std::ofstream file(wide, std::ios::binary);
        file << "\xFE\xFF"; // big-endian mark
        for (const char16_t unit : std::u16string(u"Name,Stra\u00DFe\r\nM\u00FCller,Weg 1\r\n"))
            file << static_cast<char>(unit >> 8) << static_cast<char>(unit & 0xFF);
    }
    const TCsvRows expected { { u"Name", u"Stra\u00DFe" }, { u"M\u00FCller", u"Weg 1" } };
    EXPECT_EQ(LoadCsvAddressFile(ansi), expected);
    EXPECT_EQ(LoadCsvAddressFile(wide), expected);
}

TEST(CsvAddressImport, TemplatesForFreshAndRememberedChoices)
{
    EXPECT_EQ(CsvTemplateForCount(1), "0");
    EXPECT_EQ(CsvTemplateForCount(2), "01");
    EXPECT_EQ(CsvTemplateForCount(3), "012");
    EXPECT_EQ(CsvTemplateForCount(6), "011223");
    EXPECT_EQ(CsvTemplateForCount(9), "011223345");
    EXPECT_EQ(CsvTemplateForCount(12), "011223344555");

    // A stored template is kept only when its length matches the count, its digits never decrease
    // and none passes 5. Otherwise another default is returned: 0011 for four columns and 001 for
    // three.
    EXPECT_EQ(ValidCsvTemplate("0112", 4), "0112");
    EXPECT_EQ(ValidCsvTemplate("0120", 4), "0011"); // decreasing
    EXPECT_EQ(ValidCsvTemplate("016", 3), "001");   // beyond the sixth line
    EXPECT_EQ(ValidCsvTemplate("01", 3), "001");    // too short
}

// Remembered names are CRLF-separated and matched against the header without regard to case, and
// they come with their remembered template. If any name is missing, a recognised header layout
// decides instead. The French header gets the postal code before the city and no département
// column. An unknown header gives an empty choice.
TEST(CsvAddressImport, InitialChoiceFromMemoryOrKnownExport)
{
    const TCsvRows rows = ParseCsvText(U(SixColumnSample), u',');
    const std::vector<std::u16string>& header = rows.front();

    // "home city" and "NAME" map to header columns 2 and 0, kept in the remembered order.
    const TCsvChoice remembered = InitialCsvChoice(header, "home city\r\nNAME", "01");
    EXPECT_EQ(remembered, (TCsvChoice { { 2, 0 }, "01" }));
    // The names are written back with the header's own spelling.
    EXPECT_EQ(CsvChoiceNames(rows, remembered), "Home City\r\nName");

    // A remembered name the file lacks: the known export wins.
    EXPECT_EQ(InitialCsvChoice(header, "Name\r\nPhone", "01"),
              (TCsvChoice { { 0, 1, 2, 3, 4, 5 }, "011223" }));

    const std::vector<std::u16string> french { u"Nom",
                                               u"Rue (domicile)",
                                               u"Ville (domicile)",
                                               u"Code postal (domicile)",
                                               u"D\u00E9partement (domicile)",
                                               u"Pays/r\u00E9gion (domicile)" };
    EXPECT_EQ(InitialCsvChoice(french, "", ""), (TCsvChoice { { 0, 1, 3, 2, 5 }, "01223" }));
    EXPECT_EQ(InitialCsvChoice({ u"a", u"b" }, "", ""), TCsvChoice {});
}

TEST(CsvAddressImport, FormatsRowsOntoTheirLines)
{
    const TCsvRows rows = ParseCsvText(U(SixColumnSample), u',');
    const TCsvChoice choice { { 0, 1, 2, 3, 4, 5 }, "011223" };
    // The empty state leaves no gap: name; street and city; the zip code; the country.
    EXPECT_EQ(FormatCsvRow(rows[1], choice),
              u"Jane Doe\r\n12 Main Street Springfield\r\n12345\r\nUSA\r\n");
    // A line skipped on purpose stays as a blank line.
    EXPECT_EQ(FormatCsvRow(rows[1], TCsvChoice { { 0, 5 }, "02" }), u"Jane Doe\r\n \r\nUSA\r\n");
}

// With four or more chosen columns, a row whose only filled field is the first is left out. With
// three, both rows pass.
TEST(CsvAddressImport, FiltersNameOnlyRowsFromFourColumnsOn)
{
    const TCsvRows rows = ParseCsvText(U(SixColumnSample), u',');
    EXPECT_EQ(CsvRowFilter(rows, { { 0, 1, 2 }, "011" }), (std::vector<bool> { true, true }));
    EXPECT_EQ(CsvRowFilter(rows, { { 0, 1, 2, 3 }, "0112" }), (std::vector<bool> { true, false }));
    // When every row would be skipped, none is.
    const TCsvRows namesOnly = ParseCsvText(u"a,b,c,d\r\nx,,,\r\ny,,,\r\n", u',');
    EXPECT_EQ(CsvRowFilter(namesOnly, { { 0, 1, 2, 3 }, "0112" }),
              (std::vector<bool> { true, true }));
}

TEST(CsvAddressImport, AddressesAreTitledByTheirFirstLine)
{
    // Jane's row is data row 1 and York's is row 2. The last row has no filled field and gives no
    // address.
    const TCsvRows rows = ParseCsvText(u"Name,Town\r\nJane,Leeds\r\n,York\r\n,\r\n", u',');
    const std::vector<TEnvAddress> addresses = CsvAddresses(rows, { { 0, 1 }, "01" });
    const std::vector<TEnvAddress> expected { { u"Jane", u"Jane\r\nLeeds" }, { u"York", u"York" } };
    EXPECT_EQ(addresses, expected);
    // The first column on a later line than the rest leaves a blank first line.
    EXPECT_EQ(CsvAddresses(rows, { { 0, 1 }, "02" })[1],
              (TEnvAddress { u"Address 2", u" \r\nYork" }));
}

// Each box is its text width plus 4 wide and the text height plus 2 high, with 4 between boxes and
// between lines, starting at 10. For example, box 2 runs from 44 + 4 = 48 to 48 + 20 + 4 = 72. The
// content width is the widest right edge, 72, plus 10.
TEST(CsvAddressImport, LaysOutBoxesAndFindsDropPlaces)
{
    const std::string csvTemplate = "0112";
    const TCsvTemplateLayout layout = LayoutCsvTemplate(csvTemplate, { 40, 30, 20, 50 }, 14);
    ASSERT_EQ(layout.Boxes.size(), 4u);
    EXPECT_EQ(layout.BoxHeight, 16);
    EXPECT_EQ(layout.Boxes[0], (TCsvFieldBox { 10, 10, 54, 26 }));
    EXPECT_EQ(layout.Boxes[1], (TCsvFieldBox { 10, 30, 44, 46 }));
    EXPECT_EQ(layout.Boxes[2], (TCsvFieldBox { 48, 30, 72, 46 }));
    EXPECT_EQ(layout.Boxes[3], (TCsvFieldBox { 10, 50, 64, 66 }));
    EXPECT_EQ(layout.ContentWidth, 82);

    EXPECT_EQ(CsvDropPlace(layout, csvTemplate, 5, 38), (TCsvDropPlace { 1, 0 }));
    EXPECT_EQ(CsvDropPlace(layout, csvTemplate, 60, 38), (TCsvDropPlace { 1, 2 }));
    EXPECT_EQ(CsvDropPlace(layout, csvTemplate, 60, 500), (TCsvDropPlace { 5, 0 }));
    EXPECT_EQ(CsvDropPlace(layout, csvTemplate, 60, -50), (TCsvDropPlace { 0, 1 }));

    // The mark sits 2 left of the box it precedes (10 - 2 = 8) and spans 3 beyond the line's boxes
    // (30 - 3 = 27, 46 + 3 = 49). After the last box it sits 2 right of that box: 72 + 2 = 74.
    const TCsvInsertionMark first = CsvInsertionMark(layout, csvTemplate, { 1, 0 });
    EXPECT_EQ(first.Left, 8);
    EXPECT_EQ(first.Top, 27);
    EXPECT_EQ(first.Bottom, 49);
    EXPECT_EQ(CsvInsertionMark(layout, csvTemplate, { 1, 2 }).Left, 74);
}

TEST(CsvAddressImport, DroppingMovesColumnsAndKeepsTheFirstLineFilled)
{
    struct Case
    {
        const char* name;
        TCsvChoice before;
        size_t dragged;
        TCsvDropPlace place;
        TCsvChoice after;
    };
    const std::vector<Case> cases {
        { "the first column to line 2 lowers every line",
          { { 0, 1, 2, 3 }, "0112" },
          0,
          { 2, 1 },
          { { 1, 2, 3, 0 }, "0011" } },
        { "within its own line, after the next box",
          { { 0, 1, 2, 3 }, "0112" },
          1,
          { 1, 2 },
          { { 0, 2, 1, 3 }, "0112" } },
        { "onto an empty line below all others",
          { { 0, 1, 2 }, "011" },
          1,
          { 4, 0 },
          { { 0, 2, 1 }, "014" } },
        { "to the front of an earlier line",
          { { 0, 1, 2, 3 }, "0112" },
          3,
          { 0, 0 },
          { { 3, 0, 1, 2 }, "0011" } },
    };
    for (const Case& c : cases) {
        TCsvChoice choice = c.before;
        MoveCsvColumn(choice, c.dragged, c.place);
        EXPECT_EQ(choice, c.after) << c.name;
    }
}
