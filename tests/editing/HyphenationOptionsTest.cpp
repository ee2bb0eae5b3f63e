/*
 * Sets automatic hyphenation, the hyphenation zone and the consecutive-hyphen limit through one
 * request, then checks each document field. It then checks that one undo brings back the earlier
 * options and one redo the wanted ones.
 */
#include "model/HyphenationOptions.h"

#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"

#include <gtest/gtest.h>

namespace {

using HyphenationOptionsTest = EditingTest;

TEST_F(HyphenationOptionsTest, AllThreeSettingsChangeAsOneUndoableStep)
{
    Paragraphs({ "text" });
    const THyphenationOptions before = GetHyphenationOptions(doc);
    const THyphenationOptions wanted { .Flags = THyphenationOptions::hoAutomatic,
                                       .Zone = 720,
                                       .ConsecutiveLimit = 2 };
    doc.Perform(TSetHyphenationOptionsRequest { .Options = wanted });
    EXPECT_TRUE(doc.Flag(dfStepRecorded));
    EXPECT_EQ(doc.AutoHyphenate, 1);
    // Flags hold only hoAutomatic, so the caps setting reads 0 while automatic hyphenation reads
    // 1.
    EXPECT_EQ(doc.HyphenateCaps, 0);
    EXPECT_EQ(doc.HyphenationZone, 720);
    EXPECT_EQ(doc.ConsecutiveHyphenLimit, 2);

    doc.Undo(true);
    EXPECT_EQ(GetHyphenationOptions(doc), before);
    doc.Redo();
    EXPECT_EQ(GetHyphenationOptions(doc), wanted);
}

} // namespace
