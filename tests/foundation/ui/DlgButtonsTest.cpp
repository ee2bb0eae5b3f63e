/*
 * Tests the row of standard buttons on a dialog. ButtonIndexes holds one digit per button: 0 is
 * OK, 1 is Cancel and 2 is Apply. Rebuild creates the buttons in digit order and right-aligns them
 * along the bottom edge. The row is laid out again when the dialog is resized. The fixture sets
 * fixed metrics so expected rectangles can be written as plain numbers; the last test instead
 * checks the scaled metrics of a dialog built normally.
 */
#include "controls/DlgButtons.h"

#include "controls/StdDlgForm.h"
#include "foundation/UiScale.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A standard dialog of client size 400 x 300 whose row keeps the unscaled metrics.
class DlgButtonsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Dialog.resize(400, 300);
        TDlgButtons& row = Dialog.DlgButtons();
        // With these metrics on a 400 x 300 dialog, the last button's left edge is 400 - 8 - 74 =
        // 318 and its top is 300 - 8 - 22 = 270. Each earlier button sits 74 + 6 = 80 pixels
        // further left.
        row.ButtonWidth = 74;
        row.ButtonHeight = 22;
        row.RightMargin = 8;
        row.BottomMargin = 8;
        row.ButtonGap = 6;
    }

    // Geometry of every built button, in the order Buttons() keeps, which follows the digits.
    std::vector<QRect> ButtonRects() const
    {
        std::vector<QRect> rects;
        for (const TDlgButton* button : Dialog.DlgButtons().Buttons())
            rects.push_back(button->geometry());
        return rects;
    }

    TStdDlgForm Dialog;
};

TEST_F(DlgButtonsTest, RebuildMakesTheButtonsOfTheDigitsAtTheBottomRight)
{
    // Rebuild returns the kind of the last digit: bkCancel for "01" and "021", bkApply for "2",
    // and 0 with no buttons for an empty string.
    const struct
    {
        const char* Indexes;
        uint8_t LastKind;
        std::vector<QRect> Rects;
    } cases[] = {
        { "01", bkCancel, { { 238, 270, 74, 22 }, { 318, 270, 74, 22 } } },
        { "021", bkCancel, { { 158, 270, 74, 22 }, { 238, 270, 74, 22 }, { 318, 270, 74, 22 } } },
        { "2", bkApply, { { 318, 270, 74, 22 } } },
        { "", 0, {} },
    };
    for (const auto& c : cases) {
        Dialog.DlgButtons().ButtonIndexes = c.Indexes;
        EXPECT_EQ(Dialog.DlgButtons().Rebuild(), c.LastKind) << c.Indexes;
        EXPECT_EQ(ButtonRects(), c.Rects) << c.Indexes;
    }
}

TEST_F(DlgButtonsTest, EachKindHasItsCaptionAndARepeatedDigitKeepsTheLaterButton)
{
    TDlgButtons& row = Dialog.DlgButtons();
    // "0120" builds four buttons. The second 0 replaces the first in RowButtons, so the first OK
    // stays only in Buttons() and is not the default.
    row.ButtonIndexes = "0120";
    row.Rebuild();
    ASSERT_EQ(row.Buttons().size(), 4u);
    EXPECT_EQ(row.RowButtons()[bkOk], row.Buttons()[3]);
    EXPECT_EQ(row.RowButtons()[bkCancel]->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(row.RowButtons()[bkApply]->text(), QStringLiteral("Apply"));
    EXPECT_EQ(row.Buttons()[0]->text(), QStringLiteral("OK"));
    EXPECT_TRUE(row.RowButtons()[bkOk]->isDefault()); // Enter presses the one kept
    EXPECT_FALSE(row.Buttons()[0]->isDefault());
}

TEST_F(DlgButtonsTest, TheRowFollowsTheDialogsSize)
{
    // Uses the dialog's own ButtonIndexes, which the expected rectangles show as two buttons.
    Dialog.DlgButtons().Rebuild();
    Dialog.show();
    Dialog.resize(500, 200);
    QCoreApplication::processEvents();
    // At 500 x 200 the last button moves to 500 - 8 - 74 = 418, 200 - 8 - 22 = 170.
    EXPECT_EQ(ButtonRects(), (std::vector<QRect> { { 338, 170, 74, 22 }, { 418, 170, 74, 22 } }));
}

TEST(DlgButtons, MetricsAreScaledOnlyOnce)
{
    TStdDlgForm dialog; // scales its row
    // A second scaling call must not scale again. The field and the built button both stay at one
    // scaling of 74.
    dialog.DlgButtons().ScaleMetrics();
    EXPECT_EQ(dialog.DlgButtons().ButtonWidth, ScaleToUiFont(74));
    EXPECT_EQ(dialog.DlgButtons().Buttons()[1]->width(), ScaleToUiFont(74));
}

} // namespace
