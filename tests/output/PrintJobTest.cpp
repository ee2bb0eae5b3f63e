#include "output/PrintJob.h"

#include <gtest/gtest.h>

// The stored answers come back as they were written; a broken pair or a digit out of range
// never shifts the other printers' answers.
TEST(TwoSidedAnswers, ReadBackAndSurviveDamage)
{
    std::vector<TTwoSidedAnswer> answers;
    StoreTwoSidedInfo(answers, "Office", { 0, 0, 1 });
    StoreTwoSidedInfo(answers, "Laser", { 1, 1, 0 });
    StoreTwoSidedInfo(answers, "office", { 0, 1, 2 }); // edited again: first once more
    const std::string stored = FormatTwoSidedAnswers(answers);
    EXPECT_EQ(stored, "office||012||Laser||110");
    EXPECT_EQ(ParseTwoSidedAnswers(stored).size(), 2u);

    struct TCase
    {
        const char* Stored;
        const char* Printer;
        bool Found;
        TTwoSidedInfo Expected;
    };
    const std::vector<TCase> cases = {
        { "Office||012||Laser||110", "Laser", true, { 1, 1, 0 } },
        { "Office||012||Laser||110", "LASER", true, { 1, 1, 0 } },
        { "Office||012||Laser", "Laser", false, {} },      // the last pair is broken
        { "Office||014||Laser||110", "Office", true, {} }, // tray 4 does not exist
        { "Office||2x1||Laser||110", "Laser", true, { 1, 1, 0 } },
        { "Office||01||Laser||110", "Office", true, {} }, // two digits
        { "", "Office", false, {} },
    };
    for (const TCase& c : cases) {
        TTwoSidedInfo info { 1, 1, 3 };
        EXPECT_EQ(FindTwoSidedInfo(ParseTwoSidedAnswers(c.Stored), c.Printer, info), c.Found)
            << c.Stored;
        if (c.Found) {
            EXPECT_EQ(info, c.Expected) << c.Stored;
        }
    }
}

TEST(PrintJob, PagesPerSheetByIndex)
{
    const std::vector<int32_t> counts = { 1, 2, 4, 6, 8, 16 };
    for (int32_t i = 0; i < PagesPerSheetCount; ++i)
        EXPECT_EQ(PagesPerSheet(i), counts[static_cast<size_t>(i)]);
    EXPECT_EQ(PagesPerSheet(-1), 1);
    EXPECT_EQ(PagesPerSheet(6), 1);
}
