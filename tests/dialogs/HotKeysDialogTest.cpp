/*
 * Tests the hot-key dialogs. These are the main Hot Keys form (category, command, assigned and
 * original lists, key box and buttons), the single-item Hot Key form, the Choose Hot Key list and
 * the Assigned Hot Keys list. The fixture snapshots the global hot-key manager before each test
 * and restores it afterwards, because the forms change the manager's keys while they are still
 * open. It also installs a command manager for command texts and records message boxes, answering
 * each with whatever Answer() holds. Modal dialogs opened by ShowHotKeysDialog are driven from a
 * zero-delay timer that fires once their event loop runs.
 */
#include "dialogs/HotKeysDialog.h"

#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarSettings.h"
#include "commands/CommandManager.h"
#include "controls/DlgButtons.h"
#include "controls/HotKey.h"
#include "dialogs/AssignedHotKeysDialog.h"
#include "dialogs/ChooseHotKeyDialog.h"
#include "dialogs/HotKeyItemDialog.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocView.h"
#include "foundation/CommandNumbers.h"
#include "foundation/HotKeyText.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "platform/Locale.h"
#include "support/FakeClipboard.h"
#include "support/RecordedMessages.h"
#include "support/TestPictures.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Command number whose default key, Ctrl+PgUp, appears in the first navigation button's tooltip in
// the browse-hint test.
constexpr int32_t PreviousBrowseObject = 4225;
// Packed key values in the form the manager returns, for comparing with FindCommandByKey,
// GetCommandKeys and HotKeyValue.
const uint32_t CtrlB = MakeHotKey(hkCtrl, 'B');
const uint32_t CtrlI = MakeHotKey(hkCtrl, 'I');
const uint32_t CtrlShiftB = MakeHotKey(hkCtrl | hkShift, 'B');

// Collects the row texts from top to bottom, so a whole list can be compared against one
// QStringList.
QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text());
    return texts;
}

// The program's command manager gives the dialogs their command texts. Every test leaves
// the program's keys as it found them.
class HotKeysDialogTest : public testing::Test
{
protected:
    // The snapshot is taken in the initializer list, before any test code can change keys.
    HotKeysDialogTest() : m_saved(GetHotKeyManager().TakeSnapshot())
    {
        SetCommandManager(&commands);
        LoadToolbarImages(0, bsNormal);
    }
    ~HotKeysDialogTest() override
    {
        // Restoring the snapshot undoes every key the test assigned, removed or restored,
        // including changes made before a failed assertion.
        GetHotKeyManager().RestoreSnapshot(m_saved);
        SetCommandManager(nullptr);
    }

    static void Choose(QListWidget& list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
        // Streams the missing text into the failure message. The ASSERT leaves only this helper.
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list.setCurrentItem(found.front());
    }

    static void Press(THotKey& box, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // The key box needs focus to capture the simulated key combination.
        box.setFocus();
        QTest::keyClick(&box, key, modifiers);
    }

    // Clicks OK in the standard button row, so the form's own closing checks run.
    static void ClickOk(TStdDlgForm& form) { form.DlgButtons().RowButtons()[bkOk]->click(); }

    TCommandManager commands;
    TRecordedMessages messages;

private:
    THotKeyManager::TSnapshot m_saved;
};

TEST_F(HotKeysDialogTest, ChooseBoldTypeAKeyAssignAndOk)
{
    THotKeysFrm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Hot Keys");
    EXPECT_EQ(form.HelpTopic(), 21900);
    // The form opens on File, the first of 31 categories.
    EXPECT_EQ(form.CatLstBx()->currentItem()->text(), "File");
    EXPECT_EQ(form.CatLstBx()->count(), 31);
    Choose(*form.CatLstBx(), "Font");
    Choose(*form.CmdLstBx(), "Bold");
    EXPECT_EQ(Texts(*form.AssignedLstBx()), QStringList { "Ctrl+B" });
    EXPECT_EQ(Texts(*form.OriginalLstBx()), QStringList { "Ctrl+B" });
    // Original keys are shown only, in a disabled list. With nothing changed, Restore and Assign
    // stay off.
    EXPECT_FALSE(form.OriginalLstBx()->isEnabled());
    EXPECT_FALSE(form.RestoreBtn()->isEnabled());
    EXPECT_FALSE(form.AssignBtn()->isEnabled());
    SaveTestPicture(form, "hotkeys", "hot-keys-font.png");

    // Bold has Ctrl+B already; Ctrl+Shift+B belongs to Bullets.
    Press(*form.HotKey(), Qt::Key_B, Qt::ControlModifier);
    // Pressing Bold's own Ctrl+B leaves Assign off, since Bold already has that key.
    EXPECT_EQ(form.HotKey()->text(), "Ctrl+B");
    EXPECT_FALSE(form.AssignBtn()->isEnabled());
    Press(*form.HotKey(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.HotKey()->HotKeyValue(), CtrlShiftB);
    ASSERT_TRUE(form.AssignBtn()->isEnabled());
    // Ctrl+Shift+B is Bullets' key, so Assign asks first. The Yes answer moves the key: Bold ends
    // with both keys and Bullets with none, Restore turns on, and the key box empties.
    messages.Answer() = mrYes;
    form.AssignBtn()->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("\"Bullets\""), std::string::npos);
    EXPECT_EQ(Texts(*form.AssignedLstBx()), (QStringList { "Ctrl+B", "Ctrl+Shift+B" }));
    EXPECT_TRUE(form.RestoreBtn()->isEnabled());
    EXPECT_TRUE(form.HotKey()->text().isEmpty());
    EXPECT_FALSE(form.AssignBtn()->isEnabled());
    EXPECT_EQ(GetHotKeyManager().FindCommandByKey(CtrlShiftB), cmBold);
    EXPECT_TRUE(GetHotKeyManager().GetCommandKeys(cmBullets).empty());

    // OK asks nothing more, so the message count stays at one, because no key is pending in the
    // box.
    ClickOk(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(HotKeysDialogTest, RemoveAndRestoreFollowTheSelectedKey)
{
    THotKeysFrm form;
    form.show();
    Choose(*form.CatLstBx(), "Font");
    Choose(*form.CmdLstBx(), "Italic");
    form.RmvBtn()->click();
    EXPECT_EQ(Texts(*form.AssignedLstBx()), QStringList { "(None)" });
    EXPECT_FALSE(form.AssignedLstBx()->isEnabled());
    EXPECT_FALSE(form.RmvBtn()->isEnabled());
    EXPECT_TRUE(GetHotKeyManager().GetCommandKeys(cmItalic).empty());
    form.RestoreBtn()->click();
    EXPECT_EQ(Texts(*form.AssignedLstBx()), QStringList { "Ctrl+I" });
    EXPECT_EQ(GetHotKeyManager().GetCommandKeys(cmItalic), std::vector<uint32_t> { CtrlI });
}

TEST_F(HotKeysDialogTest, OnlyATextTooWideForItsLineIsATooltip)
{
    THotKeysFrm form;
    form.show();
    QWidget* viewport = form.CmdLstBx()->viewport();
    // Hides any earlier tooltip, then sends a ToolTip help event at the row's centre, so the
    // result reflects only this row.
    const auto tooltipAt = [&](int row) {
        QToolTip::hideText();
        const QPoint point = form.CmdLstBx()->visualItemRect(form.CmdLstBx()->item(row)).center();
        QHelpEvent help(QEvent::ToolTip, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The first row fits its line and gets no tooltip.
    EXPECT_TRUE(tooltipAt(0).isEmpty());
    // Two hundred "w" characters make the row far wider than the list. The tooltip shows "<b>"
    // escaped, so the text is never read as markup.
    form.CmdLstBx()->item(1)->setText(QString(200, QChar(u'w')) + "<b>");
    EXPECT_TRUE(tooltipAt(1).contains("&lt;b&gt;"));
    // Hidden at the end so the tooltip does not stay up after the test.
    QToolTip::hideText();
}

TEST_F(HotKeysDialogTest, OkWithAKeyNotAssignedAsksFirst)
{
    THotKeysFrm form;
    form.show();
    Choose(*form.CatLstBx(), "Font");
    Choose(*form.CmdLstBx(), "Bold");
    // Ctrl+Alt+Q is typed into the box but never assigned.
    Press(*form.HotKey(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(form.AssignBtn()->isEnabled());

    // No keeps the form open after the question. Yes closes it without assigning, so Bold still
    // has only Ctrl+B.
    messages.Answer() = mrNo;
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "Are you sure that you want to close this dialog without assigning the "
              "\"Ctrl+Alt+Q\" hot key to the \"Bold\" command?");
    messages.Answer() = mrYes;
    ClickOk(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(GetHotKeyManager().GetCommandKeys(cmBold), std::vector<uint32_t> { CtrlB });
}

TEST_F(HotKeysDialogTest, ValueCategoriesShowTheirItems)
{
    // The scope guards put back the size list and the screen palette even when an ASSERT ends the
    // test early.
    const std::vector<int32_t> savedSizes = GetOptions().General.FontSizes;
    const TScopeGuard restoreSizes([&savedSizes] { GetOptions().General.FontSizes = savedSizes; });
    // The first two sizes show as "8 pt" and "10<separator>5 pt", half of 16 and of 21.
    GetOptions().General.FontSizes = { 16, 21, 24 };
    // The user's screen colours, unlike any the toolkit would give: the "Auto" and
    // "(None)" swatches show them.
    TColorPalette& screen = GetColorManager().SchemePalette();
    const TColorPalette savedScreen = screen;
    const TScopeGuard restoreScreen([&] { screen = savedScreen; });
    screen.Colors[psAutoText].Color = 0x2080E0;
    screen.Colors[psPageBackground].Color = 0x30C040;
    // Built with the user's decimal separator, so the expectation holds in any locale.
    const QString halfSize =
        QStringLiteral("10") + QChar(GetUserDecimalSeparator()) + QStringLiteral("5 pt");
    THotKeysFrm form;
    form.show();
    const struct
    {
        const char* Category;
        const char* FirstItem;
        const char* Picture;
        // The swatch of the first item, 0x00BBGGRR; -1 for none.
        int32_t Swatch;
    } cases[] = {
        { "Fonts", nullptr, "hot-keys-fonts.png", -1 },
        { "Font Sizes", "8 pt", "hot-keys-sizes.png", -1 },
        { "Font Colors", "Auto", "hot-keys-font-colors.png", 0x2080E0 },
        { "Highlight Colors", "(None)", "hot-keys-highlight-colors.png", 0x30C040 },
    };
    for (const auto& c : cases) {
        // Each category must select its first row on arrival.
        Choose(*form.CatLstBx(), c.Category);
        ASSERT_GT(form.CmdLstBx()->count(), 0) << c.Category;
        EXPECT_EQ(form.CmdLstBx()->currentRow(), 0);
        if (c.FirstItem) {
            EXPECT_EQ(form.CmdLstBx()->item(0)->text(), c.FirstItem);
        }
        // The swatch is checked by grabbing the viewport and reading one pixel inside the first
        // row, near its left edge.
        if (c.Swatch >= 0) {
            QListWidget& list = *form.CmdLstBx();
            const QRect row = list.visualItemRect(list.item(0));
            const QImage image = list.viewport()->grab().toImage();
            const QPoint middle(row.left() + row.height() / 2 + 2, row.center().y());
            // Unpacks 0x00BBGGRR: 0x2080E0 gives red 0xE0, green 0x80 and blue 0x20.
            const QColor expected(c.Swatch & 0xFF, (c.Swatch >> 8) & 0xFF, c.Swatch >> 16);
            // The grab is in device pixels, so the logical point is scaled by the image's ratio.
            EXPECT_EQ(image.pixelColor(middle * image.devicePixelRatio()), expected) << c.Category;
        }
        // A value has no original key to restore.
        EXPECT_EQ(Texts(*form.OriginalLstBx()), QStringList { "(None)" }) << c.Category;
        SaveTestPicture(form, "hotkeys", c.Picture);
    }
    Choose(*form.CatLstBx(), "Font Sizes");
    EXPECT_EQ(form.CmdLstBx()->item(1)->text(), halfSize);
    Choose(*form.CatLstBx(), "All Commands");
    SaveTestPicture(form, "hotkeys", "hot-keys-all.png");
}

TEST_F(HotKeysDialogTest, CancelPutsTheKeysBack)
{
    // The override buffer before the dialog opens, compared byte for byte after Cancel.
    const std::vector<uint8_t> before = GetHotKeyManager().OverrideBuffer();
    // ShowHotKeysDialog runs modally, so the test acts from a timer that fires inside the dialog's
    // event loop.
    QTimer::singleShot(0, [this] {
        auto* form = qobject_cast<THotKeysFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // Restore All asks first. The Yes answer lets it go through before Bold's key is removed.
        messages.Answer() = mrYes;
        form->RestoreAllBtn()->click();
        Choose(*form->CatLstBx(), "Font");
        Choose(*form->CmdLstBx(), "Bold");
        form->RmvBtn()->click();
        EXPECT_TRUE(GetHotKeyManager().GetCommandKeys(cmBold).empty());
        form->DlgButtons().RowButtons()[bkCancel]->click();
    });
    // Returns once Cancel closes the form. The buffer and Bold's Ctrl+B must then be as before,
    // even though the manager changed while the form was open.
    ShowHotKeysDialog();
    EXPECT_EQ(GetHotKeyManager().OverrideBuffer(), before);
    EXPECT_EQ(GetHotKeyManager().GetCommandKeys(cmBold), std::vector<uint32_t> { CtrlB });
}

TEST_F(HotKeysDialogTest, OkShowsTheNewKeysInTheBrowseButtonHints)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // A document with a window and a view on it supplies the navigation buttons whose hints are
    // checked.
    TDoc& doc = *dispatcher.Documents.emplace_back(TDocPtr(new TDoc(TDocVisibility::WithWindow)));
    auto view = std::make_unique<TDocView>(doc);
    // The view is destroyed before the document it was built on is removed from the dispatcher's
    // list.
    const TScopeGuard closeDocument([&] {
        view.reset();
        std::erase_if(dispatcher.Documents,
                      [&doc](const TDocPtr& open) { return open.get() == &doc; });
    });
    view->UpdateNavButtonHints();
    ASSERT_TRUE(view->NavButton(0)->toolTip().contains("Ctrl+PgUp"));

    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<THotKeysFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // Clears the command's keys directly in the manager. OK must then refresh the hint so that
        // Ctrl+PgUp disappears.
        GetHotKeyManager().SetCommandKeys(PreviousBrowseObject, {});
        form->DlgButtons().RowButtons()[bkOk]->click();
    });
    ShowHotKeysDialog();
    EXPECT_FALSE(view->NavButton(0)->toolTip().contains("Ctrl+PgUp"));
    EXPECT_TRUE(GetHotKeyManager().GetCommandKeys(PreviousBrowseObject).empty());
}

TEST_F(HotKeysDialogTest, TheItemDialogClosesOnAnUnchangedKeyWithoutChecks)
{
    // Ctrl+B is Bold's, yet it is the key the item had.
    THotKeyForm form(CtrlB, "Format Palette item (Red)", false);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Hot Key");
    EXPECT_EQ(form.HotKey()->text(), "Ctrl+B");
    // With false as the last argument, the key box reports no complex hot keys.
    EXPECT_FALSE(form.HotKey()->SupportsComplexHotKeys());
    SaveTestPicture(form, "hotkeys", "hot-key.png");
    // OK with the key the form was given closes it at once, with no conflict check and no message.
    ClickOk(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(HotKeysDialogTest, TheItemDialogTakesAChangedKeyOnlyAfterYes)
{
    THotKeyForm form(0, "Format Palette item (Red)", true);
    form.show();
    EXPECT_EQ(form.HotKey()->text(), "(None)");
    Press(*form.HotKey(), Qt::Key_I, Qt::ControlModifier);
    messages.Answer() = mrNo;
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(GetHotKeyManager().GetCommandKeys(cmItalic), std::vector<uint32_t> { CtrlI });
    messages.Answer() = mrYes;
    ClickOk(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(GetHotKeyManager().GetCommandKeys(cmItalic).empty());
    EXPECT_EQ(form.HotKey()->HotKeyValue(), CtrlI);

    // Clear sets the value to 0, the same no-key value the box showed as "(None)" at the start.
    form.ClearBtn()->click();
    EXPECT_EQ(form.HotKey()->HotKeyValue(), 0u);
}

TEST_F(HotKeysDialogTest, TheChooseListOffersOnlyFreeKeys)
{
    TChooseHotKeyFrm form(false);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Choose Hot Key");
    // The list matches ListFreeKeys(false) in order and count, with the first key selected. The
    // form built with true lists more keys.
    const std::vector<uint32_t> free = GetHotKeyManager().ListFreeKeys(false);
    ASSERT_EQ(form.LstBx()->count(), static_cast<int>(free.size()));
    EXPECT_EQ(form.SelectedKey(), free.front());
    EXPECT_EQ(form.LstBx()->item(0)->text().toStdString(), THotKeyManager::KeyToText(free[0]));
    SaveTestPicture(form, "hotkeys", "choose-hot-key.png");
    EXPECT_GT(TChooseHotKeyFrm(true).LstBx()->count(), form.LstBx()->count());

    // A double click picks the line as OK does.
    QListWidgetItem* third = form.LstBx()->item(2);
    form.LstBx()->setCurrentItem(third);
    const QRect line = form.LstBx()->visualItemRect(third);
    // A single click followed by a double click on the third row closes the form with mrOk and
    // selects that row's key.
    QTest::mouseClick(form.LstBx()->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(form.LstBx()->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.SelectedKey(), free[2]);
}

TEST_F(HotKeysDialogTest, TheAssignedListMarksUserKeysAndCopiesAsText)
{
    // A key added by the user is marked true, both in its line and in the item's UserRole data.
    GetHotKeyManager().AddCommandKey(cmBold, MakeHotKey(hkCtrl | hkAlt, 'Q'));
    TFakeSystemClipboard clipboard;
    TAssignedHotKeysForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Assigned Hot Keys");
    ASSERT_EQ(form.LstBx()->count(), static_cast<int>(form.Lines().size()));
    const auto bold = std::find(form.Lines().begin(), form.Lines().end(),
                                TAssignedHotKeyLine { "Ctrl+Alt+Q", "Bold", true });
    ASSERT_NE(bold, form.Lines().end());
    // Rows follow Lines() one to one, so a line's index is its row.
    QListWidgetItem* boldItem = form.LstBx()->item(static_cast<int>(bold - form.Lines().begin()));
    EXPECT_TRUE(boldItem->data(Qt::UserRole).toBool());
    form.LstBx()->scrollToItem(boldItem);
    SaveTestPicture(form, "hotkeys", "assigned-hot-keys.png");

    // Copy writes each line to the fake clipboard as key, tab, command and CRLF, inside a
    // text/plain item.
    form.CopyBtn()->click();
    ASSERT_FALSE(clipboard.Items.empty());
    const auto text =
        std::find_if(clipboard.Items.begin(), clipboard.Items.end(),
                     [](const TMimeItem& item) { return item.Type.starts_with("text/plain"); });
    ASSERT_NE(text, clipboard.Items.end());
    EXPECT_NE(text->Bytes.find("Ctrl+Alt+Q\tBold\r\n"), std::string::npos);
    form.CloseBtn()->click();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
