/*
 * Tests the About dialog: its title and text, its single OK button, the three ways it closes, how
 * it paints its picture, and that the help command opens it modally. Each test builds its own
 * form. The painting test grabs the shown form and samples pixels at logical points scaled by the
 * device pixel ratio. The command test posts a zero-delay timer that fires inside the modal loop,
 * finds the active modal widget and presses Return so the command can return.
 */
#include "dialogs/AboutDialog.h"

#include "commands/CommandManager.h"
#include "commands/HelpCommands.h"
#include "controls/DlgButtons.h"
#include "foundation/UiScale.h"
#include "support/TestPictures.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(AboutForm, ShowsTheNameVersionCipherAndTheLibrariesWithTheirLicences)
{
    TAboutForm form;
    EXPECT_EQ(form.windowTitle(), "About Pelorind Word Processor");
    const QString text = form.Lbl()->text();
    // The name-and-version line and the cipher line come first, each ending in a newline, with the
    // credits after them.
    EXPECT_TRUE(text.startsWith("Pelorind Word Processor (version 1.4.2.1)\n"
                                "Cipher strength: 256-bit\n"))
        << text.toStdString();
    // Each credit is checked on its own, so a failure names the missing one.
    for (const char* credit : { "Qt 6", "LGPL version 3", "ICU", "FreeType", "Fontconfig", "zlib",
                                "libjpeg-turbo", "Independent JPEG Group", "libxkbcommon",
                                "Breeze" })
        EXPECT_TRUE(text.contains(QLatin1String(credit))) << credit;
    // One button, both the default and the way out with Esc.
    const std::vector<TDlgButton*>& buttons = form.DlgButtons().Buttons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->ButtonKind(), bkOk);
    EXPECT_EQ(buttons[0]->text(), "OK");
    EXPECT_TRUE(buttons[0]->isDefault());
}

TEST(AboutForm, EnterEscAndOkCloseIt)
{
    // Key_unknown marks the mouse case: instead of a key press, the loop clicks the OK button.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape, Qt::Key_unknown }) {
        TAboutForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        if (key == Qt::Key_unknown)
            QTest::mouseClick(form.DlgButtons().RowButtons()[bkOk], Qt::LeftButton);
        else
            QTest::keyClick(&form, key);
        EXPECT_FALSE(form.isVisible()) << key;
        // Escape gives mrCancel; Return and the click both give mrOk.
        EXPECT_EQ(form.result(), key == Qt::Key_Escape ? mrCancel : mrOk) << key;
    }
}

// The picture sits at (10, 10) in its frame, light above and left, dark below and right,
// on the window colour.
TEST(AboutForm, DrawsThePictureInItsFrameOnTheWindowColour)
{
    TAboutForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    SaveTestPicture(shot, "about", QStringLiteral("about.png"));
    const QRect picture = TAboutForm::PictureRect();
    // The picture rectangle is 10, 10, 120, 120 in unscaled units, each passed through
    // ScaleToUiFont.
    EXPECT_EQ(picture, QRect(ScaleToUiFont(10), ScaleToUiFont(10), ScaleToUiFont(120),
                             ScaleToUiFont(120)));
    // The frame lies one pixel outside the picture on every side.
    const QRect frame = picture.adjusted(-1, -1, 1, 1);
    const qreal ratio = shot.devicePixelRatio();
    // Logical points are multiplied by the ratio, so at ratio 2 point (15, 11) samples pixel (30,
    // 22); masking drops alpha.
    const auto pixel = [&](QPoint at) {
        return shot.pixel(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio))) & 0xFFFFFF;
    };
    // Samples are taken five pixels along each edge from the corner, away from where the light and
    // dark edges meet.
    EXPECT_EQ(pixel(frame.topLeft() + QPoint(5, 0)), 0xC0C0C0u);
    EXPECT_EQ(pixel(frame.topLeft() + QPoint(0, 5)), 0xC0C0C0u);
    EXPECT_EQ(pixel(frame.bottomRight() - QPoint(5, 0)), 0x404040u);
    EXPECT_EQ(pixel(frame.bottomRight() - QPoint(0, 5)), 0x404040u);
    const QRgb window = form.palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    // Points three pixels from the left edge lie left of the frame, which starts at
    // ScaleToUiFont(10) minus one.
    EXPECT_EQ(pixel(QPoint(3, 3)), window);
    EXPECT_EQ(pixel(QPoint(3, form.height() - 3)), window);
    // The picture itself is drawn: its sky is not the window colour.
    EXPECT_NE(pixel(picture.topLeft() + QPoint(3, 3)), window);
    // The text stands right of the picture, never over it.
    EXPECT_GT(form.Lbl()->geometry().left(), frame.right());
    EXPECT_GE(form.height(), frame.bottom());
}

// Help | About runs the box modally through the dialog services the program installs.
TEST(AboutForm, TheAboutCommandRunsTheBoxModally)
{
    THelpCommands commands;
    TCommandManager manager;
    manager.SetExecutor(TCommandRange::Help, &commands);
    SetHelpDialogServices(&AboutDialogServices());
    bool seen = false;
    // ExecuteCommand blocks in the modal loop, so the check and the Return press must come from a
    // timer that fires inside it.
    QTimer::singleShot(0, [&seen] {
        auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
        seen = about != nullptr;
        if (about)
            QTest::keyClick(about, Qt::Key_Return);
    });
    EXPECT_TRUE(manager.IsCommandEnabled(101220));
    manager.ExecuteCommand(101220);
    EXPECT_TRUE(seen);
    // The services and executor are removed so later tests do not see them.
    SetHelpDialogServices(nullptr);
    manager.SetExecutor(TCommandRange::Help, nullptr);
}

} // namespace
