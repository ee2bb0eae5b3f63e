/*
 * Checks the table of optional messages. Chosen indexes must keep their text and their button
 * sets. Every index in range must have both text and buttons, except three that have neither.
 * Indexes outside the range must give an entry with no buttons. The one-line display form must
 * show its placeholders as runs of '#'.
 */
#include "foundation/OptionalMessages.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(OptionalMessages, EntriesKeepTheirIndexesAndButtons)
{
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the phrase.
    EXPECT_EQ(std::string(OptionalMessage(3).Text)
                  .rfind("Document \"%s\" has been edited by "
                         "another application.",
                         0),
              0u);
    EXPECT_EQ(OptionalMessage(3).Buttons, ButtonSet({ mbYes, mbNo, mbCancel }));
    EXPECT_EQ(OptionalMessage(8).Buttons, ButtonSet({ mbNo, mbIgnore }));
    EXPECT_EQ(OptionalMessage(46).Buttons, ButtonSet({ mbYes, mbNo, mbYesToAll }));
    EXPECT_EQ(std::string(OptionalMessage(52).Text),
              "The \"%s\" command is currently unavailable because %s.");
    EXPECT_EQ(OptionalMessage(52).Buttons, ButtonSet({ mbOK }));
    EXPECT_EQ(std::string(OptionalMessage(12).Text).rfind("The clipboard contains", 0), 0u);
    // find searches the whole text, so the phrase may sit anywhere after the line breaks.
    EXPECT_NE(std::string(OptionalMessage(53).Text)
                  .find("\r\rWould you like Pelorind to "
                        "download & install KindleGen now?"),
              std::string::npos);
}

TEST(OptionalMessages, EveryEntryButTheRetiredOnesHasTextAndButtons)
{
    for (int32_t index = 0; index < OptionalMessageCount; ++index) {
        const TOptionalMessage& entry = OptionalMessage(index);
        // Indexes 11, 17 and 47 must be empty in both text and buttons, and every other index must
        // have both; the index is printed with any failure.
        const bool retired = index == 11 || index == 17 || index == 47;
        EXPECT_EQ(std::string(entry.Text).empty(), retired) << index;
        EXPECT_EQ(entry.Buttons == 0, retired) << index;
    }
    // One below the range and one past its end both give an entry with no buttons.
    EXPECT_EQ(OptionalMessage(-1).Buttons, 0);
    EXPECT_EQ(OptionalMessage(OptionalMessageCount).Buttons, 0);
}

TEST(OptionalMessages, ListedOnOneLineWithPlaceholdersShown)
{
    EXPECT_EQ(OptionalMessageDisplayText(0),
              "File \"###\" is used by another program. Make a copy?");
    EXPECT_EQ(OptionalMessageDisplayText(4),
              "Pelorind has found Safe Copies (#). Restore documents?");
    EXPECT_EQ(OptionalMessageDisplayText(48), "Spellchecking complete. # change(s) made.###");
    // An empty entry displays as an empty string.
    EXPECT_EQ(OptionalMessageDisplayText(11), "");
}

} // namespace
