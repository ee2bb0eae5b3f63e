#include "model/FrequencyMemList.h"

#include <array>

#include <gtest/gtest.h>

namespace {

using TRecord = std::array<int32_t, 3>;

TEST(FrequencyMemList, NamesTheHeaviestRecord)
{
    const TRecord a { 1, 2, 3 };
    const TRecord b { 1, 2, 4 };
    const TRecord c { 0, 0, 0 };
    TFrequencyMemList list(sizeof(TRecord));
    EXPECT_EQ(list.MaxIndex(), -1);
    list.Add(&a, 1);
    list.Add(&b, 5);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.MaxIndex(), 1);
    EXPECT_EQ(list.MaxWeight(), 5);
    // An equal record adds to its weight; a tie keeps the earlier record.
    list.Add(&a, 4);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Weight(0), 5);
    EXPECT_EQ(list.MaxIndex(), 1);
    list.Add(&a, 1);
    EXPECT_EQ(list.MaxIndex(), 0);
    EXPECT_EQ(list.IndexOf(&b), 1);
    EXPECT_EQ(list.IndexOf(&c), -1);
    // The list keeps a copy.
    TRecord changing = c;
    list.Add(&changing, 1);
    changing[0] = 9;
    EXPECT_EQ(list.IndexOf(&c), 2);
    EXPECT_EQ(list.IndexOf(&changing), -1);
}

TEST(FrequencyMemList, FirstRecordIsTheHeaviestWhateverItsWeight)
{
    const TRecord a { 7, 7, 7 };
    TFrequencyMemList list(sizeof(TRecord));
    list.Add(&a, 0);
    EXPECT_EQ(list.MaxIndex(), 0);
    // Weights saturate rather than wrap round to a light record.
    list.Add(&a, INT32_MAX);
    list.Add(&a, INT32_MAX);
    EXPECT_EQ(list.Weight(0), INT32_MAX);
    EXPECT_EQ(list.MaxIndex(), 0);
}

TEST(FrequencyMemList, CountsManyDistinctRecordsQuickly)
{
    // A long document's paragraphs: with a linear search per record this takes
    // minutes; the index keeps it well under a second.
    constexpr int32_t Records = 200000;
    TFrequencyMemList list(sizeof(TRecord));
    for (int32_t i = 0; i < Records; ++i) {
        const TRecord record { i, i % 7, 0 };
        list.Add(&record, i % 3 == 0 ? 2 : 1);
    }
    for (int32_t i = 0; i < Records; i += 2) {
        const TRecord record { i, i % 7, 0 };
        list.Add(&record, 1);
    }
    EXPECT_EQ(list.Count(), Records);
    EXPECT_EQ(list.MaxIndex(), 0);
    EXPECT_EQ(list.MaxWeight(), 3);
}

} // namespace
