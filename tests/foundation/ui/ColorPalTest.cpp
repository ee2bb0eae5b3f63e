/*
 * Tests the colour palette grid, its Customize dialog and the combo box that drops the grid down.
 * All three work on the palette held in the options. The fixture saves the colour scheme, resets
 * it to the default palette, and restores it afterwards. The colour dialog is replaced through its
 * seam by a runner that answers a fixed colour or cancels, and modal dialogs are driven from a
 * zero-delay timer. The checks cover layout sizes, a single checked button, the custom row from
 * More Colors, adding to and emptying the palette, the edit buttons' enabling, and the popup's
 * placement and painting.
 */
#include "controls/ColorDialogSeam.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/ColorPalForm.h"
#include "controls/DlgButtons.h"
#include "controls/EditColPalFrm.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The low byte holds red, as the check on button 43 and the combo's painted field below confirm.
constexpr uint32_t Red = 0x0000FF;
constexpr uint32_t OddBlue = 0x123456; // in no palette

// Every test starts from the default palette and puts the user's colours back after.
class ColorPalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = GetOptions().ColorScheme;
        // The default list holds the automatic entry plus the 72 grid colours, so it has 73
        // entries.
        GetOptions().ColorScheme.PaletteColors = DefaultPaletteColorsWithAutomatic();
    }
    void TearDown() override
    {
        // The runner is cleared so that a later test never gets this test's answer.
        SetColorDialogRunner(nullptr);
        GetOptions().ColorScheme = m_saved;
    }

    // The colour dialog answers with the colour, or is cancelled without one.
    static void AnswerColorDialog(std::optional<uint32_t> answer)
    {
        // The runner gets the colour by reference, writes it only when answering, and returns
        // whether the dialog was accepted.
        SetColorDialogRunner([answer](uint32_t& color) {
            if (answer)
                color = *answer;
            return answer.has_value();
        });
    }

    static void WhenModal(std::function<void(TEditColPalFrm&)> action)
    {
        // The timer fires once the modal loop started by the following click is running, so the
        // dialog is then the active modal widget. A failed ASSERT only leaves this lambda.
        QTimer::singleShot(0, [action] {
            auto* form = qobject_cast<TEditColPalFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            action(*form);
        });
    }

    static std::vector<uint32_t> Palette() { return GetOptions().ColorScheme.PaletteColors; }

private:
    TColorSchemeOptions m_saved;
};

TEST_F(ColorPalTest, TheGridHoldsThePaletteAndMarksTheSelectedColour)
{
    TColorPal pal;
    pal.SpecialCaption[0] = QStringLiteral("Automatic");
    pal.ShowSpecial2 = true;
    pal.SpecialCaption[1] = QStringLiteral("(None)");
    pal.SelectedColor = Red;
    QSignalSpy resized(&pal, &TColorPal::gridResized);
    pal.Rebuild();

    // The cell size follows the UI font; it is 21 at the default factor.
    const int cell = ScaleToUiFont(21);
    ASSERT_EQ(pal.ColorButtons().size(), 72u);
    // The width is 8 columns plus a 14-pixel margin. The height is two special rows of cell + 4,
    // nine colour rows (72 / 8), one more row of cell + 4, and the margin.
    EXPECT_EQ(pal.size(), QSize(8 * cell + 14, 2 * (cell + 4) + 9 * cell + (cell + 4) + 14));
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(pal.ExtraButton(), nullptr);
    EXPECT_FALSE(pal.CustomLabel()->isVisibleTo(&pal));
    // Button 8 opens the second colour row: the 7-pixel margin, then the two special rows, then
    // one cell.
    EXPECT_EQ(pal.ColorButtons()[8]->geometry().topLeft(), QPoint(7, 7 + 2 * (cell + 4) + cell));
    int checked = 0;
    for (QToolButton* button : pal.ColorButtons())
        checked += button->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(pal.ColorButtons()[43]->isChecked()); // 0000FF in the table is pure red
    EXPECT_FALSE(pal.SpecialButton(0)->isChecked());

    QSignalSpy selected(&pal, &TColorPal::colorSelected);
    QTest::mouseClick(pal.SpecialButton(1), Qt::LeftButton);
    // The second special button sets UnsetColorValue and unchecks the red cell, so only one button
    // stays checked.
    EXPECT_EQ(pal.SelectedColor, UnsetColorValue);
    EXPECT_TRUE(pal.SpecialButton(1)->isChecked());
    EXPECT_FALSE(pal.ColorButtons()[43]->isChecked());
    QTest::mouseClick(pal.ColorButtons()[0], Qt::LeftButton);
    EXPECT_EQ(pal.SelectedColor, 0u);
    EXPECT_EQ(selected.count(), 2);
}

TEST_F(ColorPalTest, AColourFromMoreColorsGetsTheCustomRowAndCanBeAdded)
{
    TColorPal pal;
    pal.Rebuild();
    const int plainHeight = pal.height();
    QSignalSpy selected(&pal, &TColorPal::colorSelected);
    QSignalSpy closed(&pal, &TColorPal::paletteClosed);
    QSignalSpy changed(&pal, &TColorPal::paletteChanged);

    // A cancelled dialog still closes the palette but selects nothing.
    AnswerColorDialog(std::nullopt);
    pal.MoreButton()->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(selected.count(), 0);

    AnswerColorDialog(OddBlue);
    pal.MoreButton()->click();
    EXPECT_EQ(pal.SelectedColor, OddBlue);
    // The picked colour is also stored in the options as MoreColorsColor.
    EXPECT_EQ(GetOptions().ColorScheme.MoreColorsColor, static_cast<int32_t>(OddBlue));
    EXPECT_EQ(selected.count(), 1);
    ASSERT_NE(pal.ExtraButton(), nullptr);
    EXPECT_TRUE(pal.ExtraButton()->isChecked());
    EXPECT_TRUE(pal.AddButton()->isVisibleTo(&pal));
    EXPECT_TRUE(pal.CustomLabel()->isVisibleTo(&pal));
    const int cell = ScaleToUiFont(21);
    // The custom row adds cell + 2 * cell / 3, which is 21 + 14 = 35 at cell 21.
    EXPECT_EQ(pal.height(), plainHeight + cell + 2 * cell / 3);

    QTest::mouseClick(pal.AddButton(), Qt::LeftButton);
    // The 73 default entries plus the added colour make 74.
    EXPECT_EQ(Palette().size(), 74u);
    EXPECT_EQ(Palette().back(), OddBlue);
    EXPECT_EQ(changed.count(), 1);
    // Once added, the colour is the last grid button and is checked, so the custom row goes.
    EXPECT_EQ(pal.ExtraButton(), nullptr);
    EXPECT_FALSE(pal.AddButton()->isVisibleTo(&pal));
    EXPECT_TRUE(pal.ColorButtons().back()->isChecked());
}

TEST_F(ColorPalTest, SpecialAndUnsetValuesNeverGetACustomRow)
{
    TColorPal pal;
    for (const uint32_t color : { UnsetColorValue, AutomaticColorValue }) {
        pal.SelectedColor = color;
        pal.Rebuild();
        EXPECT_EQ(pal.ExtraButton(), nullptr) << color;
    }
    // With the first special button hidden, the automatic value no longer has a button of its own
    // and gets the custom row.
    pal.ShowSpecial1 = false; // the automatic colour is then a colour like others
    pal.Rebuild();
    EXPECT_NE(pal.ExtraButton(), nullptr);
}

TEST_F(ColorPalTest, DeletingEveryColourInCustomizeLeavesAnEmptyGrid)
{
    TColorPal pal;
    pal.Rebuild();
    QSignalSpy changed(&pal, &TColorPal::paletteChanged);
    WhenModal([](TEditColPalFrm& form) {
        EXPECT_EQ(form.LstBx()->count(), 72);
        EXPECT_EQ(form.LstBx()->currentRow(), 0);
        while (form.LstBx()->count() > 0)
            form.DelBtn()->click();
        QTest::mouseClick(form.DlgButtons().RowButtons()[bkOk], Qt::LeftButton);
    });
    pal.CustomizeButton()->click();
    // Only the automatic entry stays in the options, so the grid is empty while the special and
    // More buttons remain.
    EXPECT_EQ(Palette(), std::vector<uint32_t> { AutomaticColorValue });
    EXPECT_TRUE(pal.ColorButtons().empty());
    EXPECT_NE(pal.SpecialButton(0), nullptr);
    EXPECT_TRUE(pal.MoreButton()->isVisibleTo(&pal));
    EXPECT_EQ(changed.count(), 1);

    WhenModal([](TEditColPalFrm& form) {
        // An empty list has no current row. Restore is then discarded by Cancel, leaving the
        // palette unchanged.
        EXPECT_EQ(form.LstBx()->currentRow(), -1);
        form.RestoreBtn()->click();
        QTest::mouseClick(form.DlgButtons().RowButtons()[bkCancel], Qt::LeftButton);
    });
    pal.CustomizeButton()->click();
    EXPECT_EQ(Palette().size(), 1u); // cancelled
}

TEST_F(ColorPalTest, CustomizeColorsEditsTheListAndKeepsItsButtonsHonest)
{
    TEditColPalFrm form;
    form.SetColors({ 0x000000, Red, 0x00FF00 });
    QListWidget& list = *form.LstBx();
    auto state = [&] {
        return std::vector<bool> { form.EditBtn()->isEnabled(), form.DelBtn()->isEnabled(),
                                   form.UpBtn()->isEnabled(), form.DownBtn()->isEnabled() };
    };
    // Row 0 is selected at first, so Up is the only disabled button.
    EXPECT_EQ(state(), (std::vector<bool> { true, true, false, true }));

    form.DownBtn()->click();
    EXPECT_EQ(form.Colors(), (std::vector<uint32_t> { Red, 0x000000, 0x00FF00 }));
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(state(), (std::vector<bool> { true, true, true, true }));
    form.UpBtn()->click();
    EXPECT_EQ(list.currentRow(), 0);

    AnswerColorDialog(0x00FF00); // already listed: selected, not added
    form.NewBtn()->click();
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(state(), (std::vector<bool> { true, true, true, false }));

    AnswerColorDialog(OddBlue);
    form.EditBtn()->click();
    EXPECT_EQ(form.Colors().back(), OddBlue);
    // The text reads the colour low byte first: 0x123456 gives R 0x56 = 86, G 0x34 = 52 and B 0x12
    // = 18.
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("RGB(86,52,18)"));

    form.DelBtn()->click(); // the last goes: the one before it is selected
    EXPECT_EQ(list.currentRow(), 1);
    form.UpBtn()->click();
    form.DelBtn()->click(); // the first goes: the next moves into its place
    EXPECT_EQ(list.currentRow(), 0);
    form.DelBtn()->click();
    // With the list empty, Edit, Delete, Up and Down are all disabled.
    EXPECT_EQ(state(), (std::vector<bool> { false, false, false, false }));

    form.RestoreBtn()->click();
    EXPECT_EQ(list.count(), 72);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(form.Colors()[18], form.Colors()[24]); // the default list repeats one colour
}

TEST_F(ColorPalTest, TheComboDropsTheGridBelowItselfAndShowsThePick)
{
    QWidget dialog;
    dialog.resize(300, 200);
    TColorPalComboBox combo(&dialog);
    combo.setGeometry(20, 20, 150, 24);
    TColorPal& pal = *combo.ColorPal();
    pal.SpecialCaption[0] = QStringLiteral("Automatic");
    dialog.show();
    QSignalSpy changed(&combo, &TColorPalComboBox::changed);

    combo.showPopup();
    TColorPalForm& popup = *combo.PopupForm();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.size(), pal.size());
    // The popup is the grid's size and is placed directly below the combo, in global coordinates.
    EXPECT_EQ(popup.pos(), combo.mapToGlobal(QPoint(0, combo.height())));
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());

    combo.showPopup();
    // Button 43 is red, and choosing it closes the popup and emits changed once.
    QTest::mouseClick(pal.ColorButtons()[43], Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(pal.SelectedColor, Red);

    const QPoint inField(combo.width() / 2, combo.height() / 2);
    // The field is painted with the selected colour; after unsetting it, a new grab no longer
    // shows red.
    EXPECT_EQ(combo.grab().toImage().pixelColor(inField), QColor(Qt::red));
    pal.SelectedColor = UnsetColorValue;
    EXPECT_NE(combo.grab().toImage().pixelColor(inField), QColor(Qt::red));
}

} // namespace
