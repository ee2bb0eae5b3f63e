/*
 * Exercises the find-and-replace window on screen: More/Less sizing, controls that depend on the
 * tab, special-symbol menus, option boxes, format bars, Esc during a search, disabling other
 * windows, panel services, saved settings, closing and mnemonics. Each test gets fresh search
 * patterns, a core built over them and a form shown over that core, so clicks on the form can be
 * checked directly against the core's fields. Teardown destroys the form, then clears the global
 * searching and cancel flags and unregisters Esc, since several tests set them and they would
 * otherwise reach later tests.
 */
#include "panels/FindReplaceForm.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commands/HotKeys.h"
#include "commands/PanelServices.h"
#include "commands/ParagraphDialogServices.h"
#include "controls/ComboBoxW.h"
#include "documents/DocDispatcher.h"
#include "model/Doc.h"
#include "foundation/CommandState.h"
#include "foundation/UiScale.h"
#include "panels/BoardServices.h"

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window of its own over a core of its own, shown as the user sees it.
class FindReplaceFormTest : public testing::Test
{
protected:
    FindReplaceFormTest()
    {
        m_form = std::make_unique<TFindReplaceForm>(nullptr, m_core);
        m_form->show();
        // Lets showing and the first layout finish before any test reads geometry or visibility.
        QApplication::processEvents();
    }
    ~FindReplaceFormTest() override
    {
        // Reset here, while m_core and m_patterns are still alive, because the form was built over
        // the core.
        m_form.reset();
        GetCommandState().Flags &= ~(TCommandState::cfSearching | TCommandState::cfCancelSearch);
        GetHotKeyManager().UnregisterEscapeKey();
    }

    // Every shown control of the panel lies inside it and overlaps no other shown control
    // (the format bars may cover nothing either).
    void ExpectTidyPanel(const char* state)
    {
        SCOPED_TRACE(state);
        const QWidget& panel = *m_form->Panel;
        std::vector<QWidget*> shown;
        // Direct children only, since controls nested inside a child are placed by that child;
        // isVisibleTo counts a control as shown relative to the panel even if the panel itself is
        // hidden.
        for (QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(&panel))
                shown.push_back(child);
        }
        for (QWidget* control : shown) {
            EXPECT_TRUE(panel.rect().contains(control->geometry()))
                << control->metaObject()->className() << " " << control->objectName().toStdString();
            for (QWidget* other : shown) {
                if (other == control)
                    continue;
                // Each pair is tested from both sides, so one overlap reports two failures.
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << control->metaObject()->className() << " meets "
                    << other->metaObject()->className();
            }
        }
        // The panel, mapped into the form's coordinates, must lie inside Page, and Page inside the
        // form.
        EXPECT_TRUE(m_form->Page->geometry().contains(
            QRect(m_form->Panel->mapTo(m_form.get(), QPoint(0, 0)), panel.size())));
        EXPECT_TRUE(m_form->rect().contains(m_form->Page->geometry()));
    }

    // A check box takes clicks on its box and caption, not on the rest of its width.
    static void Click(QCheckBox* check)
    {
        // x = 4 lands on the box itself; a click at the middle of a wide check box could miss it.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
    }

    static std::vector<std::string> MenuTexts(const QMenu& menu)
    {
        std::vector<std::string> texts;
        // Action texts keep their & mnemonics, so they are compared with the captions as the table
        // writes them.
        for (const QAction* action : menu.actions())
            texts.push_back(action->text().toStdString());
        return texts;
    }

    TSearchPatterns m_patterns;
    TFindReplaceCore m_core { m_patterns };
    std::unique_ptr<TFindReplaceForm> m_form;
};

} // namespace

TEST_F(FindReplaceFormTest, MoreGrowsTheWindowByEightyPixels)
{
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Find / Replace"));
    EXPECT_EQ(m_form->HelpTopic(), 6000);
    // Heights go through ScaleToUiFont, so 145 and the 80 extra pixels are unscaled values that
    // hold at any UI font size.
    const int collapsed = m_form->height();
    EXPECT_EQ(collapsed, ScaleToUiFont(145));
    EXPECT_FALSE(m_form->OptionsPanel->isVisible());
    EXPECT_EQ(m_form->MoreButton->text(), QStringLiteral("More"));
    EXPECT_FALSE(m_form->MoreButton->icon().isNull());

    QTest::mouseClick(m_form->MoreButton, Qt::LeftButton);
    EXPECT_TRUE(m_core.Expanded);
    EXPECT_EQ(m_form->height(), ScaleToUiFont(145 + 80));
    EXPECT_TRUE(m_form->OptionsPanel->isVisible());
    EXPECT_TRUE(m_form->FindFormatCheck->isVisible());
    EXPECT_EQ(m_form->MoreButton->text(), QStringLiteral("Less"));

    // Checking "For&mat" shows the find format bar under the special-symbol button.
    Click(m_form->FindFormatCheck);
    EXPECT_TRUE(m_core.FindFormatChecked);
    EXPECT_TRUE(m_form->FormatBars[0]->isVisible());
    // bottom() is the last pixel row inside the button, so the bar starts one row past it plus a
    // scaled gap of 2.
    EXPECT_EQ(m_form->FormatBars[0]->y(),
              m_form->SpecialSymbolButtons[0]->geometry().bottom() + 1 + ScaleToUiFont(2));
    ExpectTidyPanel("expanded, find tab");

    // Collapsing also clears the find format flag in the core and hides its bar.
    QTest::mouseClick(m_form->MoreButton, Qt::LeftButton);
    EXPECT_EQ(m_form->height(), collapsed);
    EXPECT_FALSE(m_core.FindFormatChecked);
    EXPECT_FALSE(m_form->FormatBars[0]->isVisible());
    ExpectTidyPanel("collapsed, find tab");
}

TEST_F(FindReplaceFormTest, ReplaceTabShowsBothBoxes)
{
    EXPECT_FALSE(m_form->ReplaceBox->isVisible());
    EXPECT_FALSE(m_form->ReplaceAllButton->isVisible());
    // Changing the tab index in code, not by a click, still reaches the core's ActiveTab.
    m_form->Tabs->setCurrentIndex(1);
    EXPECT_EQ(m_core.ActiveTab, 1);
    for (QWidget* control :
         { static_cast<QWidget*>(m_form->FindBox), static_cast<QWidget*>(m_form->ReplaceBox),
           static_cast<QWidget*>(m_form->ReplaceLabel), static_cast<QWidget*>(m_form->ReplaceButton),
           static_cast<QWidget*>(m_form->ReplaceAllButton),
           static_cast<QWidget*>(m_form->SpecialSymbolButtons[1]) })
        EXPECT_TRUE(control->isVisible()) << control->metaObject()->className();
    // The replace box sits wholly below the find box.
    EXPECT_GT(m_form->ReplaceBox->y(), m_form->FindBox->geometry().bottom());
    ExpectTidyPanel("collapsed, replace tab");

    QTest::mouseClick(m_form->MoreButton, Qt::LeftButton);
    // With both format boxes checked, the replace tab shows its format bar as well, and the tidy
    // check proves no bar covers another control.
    Click(m_form->ReplaceFormatCheck);
    Click(m_form->FindFormatCheck);
    EXPECT_TRUE(m_form->FormatBars[1]->isVisible());
    ExpectTidyPanel("expanded, replace tab, both formats");

    // Back on the find tab, every replace-only control hides, the replace format bar and check
    // included.
    m_form->Tabs->setCurrentIndex(0);
    EXPECT_FALSE(m_form->ReplaceBox->isVisible());
    EXPECT_FALSE(m_form->FormatBars[1]->isVisible());
    EXPECT_FALSE(m_form->ReplaceFormatCheck->isVisible());
}

// The menus list the escapes each box allows, in table order; a choice types the escape
// at the box's caret.
TEST_F(FindReplaceFormTest, SpecialSymbolMenusInsertEscapes)
{
    m_form->Tabs->setCurrentIndex(1);
    for (const TFindReplaceBox box : { TFindReplaceBox::Find, TFindReplaceBox::Replace }) {
        const bool replace = box == TFindReplaceBox::Replace;
        m_form->ShowSpecialSymbolMenu(box);
        ASSERT_TRUE(m_form->SpecialSymbolMenu);
        std::vector<std::string> expected;
        // The expected list comes from the same escape table through EscapeAllowed, so the menu
        // must keep table order and filtering; the size check pins the counts at 13 for Replace
        // and 21 for Find.
        for (const TSpecialEscape& escape : SpecialEscapes) {
            if (EscapeAllowed(escape, replace))
                expected.push_back(escape.MenuCaption);
        }
        EXPECT_EQ(MenuTexts(*m_form->SpecialSymbolMenu), expected);
        EXPECT_EQ(expected.size(), replace ? 13u : 21u);
        // Hidden so that the next call opens a fresh menu.
        m_form->SpecialSymbolMenu->hide();
    }
    EXPECT_EQ(m_form->SpecialSymbolButtons[0]->toolTip(), QStringLiteral("Add special symbol"));

    m_form->FindBox->lineEdit()->setText(QStringLiteral("ab"));
    // Caret between 'a' and 'b', where the escape goes in.
    m_form->FindBox->lineEdit()->setCursorPosition(1);
    m_form->ShowSpecialSymbolMenu(TFindReplaceBox::Find);
    // Index 5 of the find menu writes ^t at the caret, turning ab into a^tb in the core.
    m_form->SpecialSymbolMenu->actions().at(5)->trigger(); // "&Tab"
    EXPECT_EQ(m_core.FindText, u"a^tb");
    m_form->ShowSpecialSymbolMenu(TFindReplaceBox::Replace);
    // Index 11 of the replace menu, typed into the empty replace box, gives ^&, which reaches both
    // the core and the box's text.
    m_form->SpecialSymbolMenu->actions().at(11)->trigger(); // "Find What Text"
    EXPECT_EQ(m_core.ReplaceText, u"^&");
    EXPECT_EQ(m_form->ReplaceBox->currentText(), QStringLiteral("^&"));
}

TEST_F(FindReplaceFormTest, PastedTabBecomesCaretEscape)
{
    QLineEdit* edit = m_form->FindBox->lineEdit();
    edit->setText(QStringLiteral("xy"));
    edit->setCursorPosition(1);
    // insert acts as a paste: each tab becomes ^t, so two tabs add four characters and the caret
    // ends at 1 + 4 = 5.
    edit->insert(QStringLiteral("\t\t"));
    EXPECT_EQ(edit->text(), QStringLiteral("x^t^ty"));
    EXPECT_EQ(edit->cursorPosition(), 5);
    EXPECT_EQ(m_core.FindText, u"x^t^ty");
}

TEST_F(FindReplaceFormTest, OptionControlsShowAndSetTheBits)
{
    QTest::mouseClick(m_form->MoreButton, Qt::LeftButton);
    Click(m_form->WholeWordsCheck);
    Click(m_form->ExactMatchCheck);
    EXPECT_EQ(m_core.Options, soWholeWords | soExactMatch);
    // Wildcards unchecks and greys Whole words on screen, yet soWholeWords stays in the core's
    // Options, as the next check of Options shows.
    Click(m_form->WildcardsCheck);
    EXPECT_FALSE(m_form->WholeWordsCheck->isChecked());
    EXPECT_FALSE(m_form->WholeWordsCheck->isEnabled());
    EXPECT_EQ(m_form->DirectionList->currentText(), QStringLiteral("Forward"));
    // Index 0 of the direction list adds soBackward, while Forward was the current choice.
    m_form->DirectionList->setCurrentIndex(0);
    EXPECT_EQ(m_core.Options, soWholeWords | soExactMatch | soWildcards | soBackward);
    // Turning wildcards off shows Whole words checked and enabled again, from the bit the core
    // kept.
    Click(m_form->WildcardsCheck);
    EXPECT_TRUE(m_form->WholeWordsCheck->isChecked());
    EXPECT_TRUE(m_form->WholeWordsCheck->isEnabled());
}

// Without the Font, Paragraph, style and language dialogs the format buttons are greyed;
// their hints describe the records.
TEST_F(FindReplaceFormTest, FormatBarsShowTheRecordsInTheirHints)
{
    QTest::mouseClick(m_form->MoreButton, Qt::LeftButton);
    Click(m_form->FindFormatCheck);
    const std::vector<QWidget*> controls = m_form->FormatBars[0]->Controls();
    ASSERT_EQ(controls.size(), 4u);
    // Command numbers the four buttons must carry, in this order.
    const int expectedCommands[] = { 12001, 9001, 9301, 12441 };
    for (size_t i = 0; i < controls.size(); ++i) {
        auto* button = qobject_cast<TCommandBarButton*>(controls[i]);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Tag, expectedCommands[i]);
        EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_EQ(controls[0]->toolTip(), QStringLiteral("No font format specified to search for"));
    m_core.FindFormat.StyleName = "Heading 2";
    // ArrangeControls runs after the record changes; the style button's hint then names the style.
    m_form->ArrangeControls(false);
    EXPECT_EQ(controls[2]->toolTip(), QStringLiteral("Search for \"Heading 2\" style"));
}

// While a search runs with Esc registered, Esc asks it to stop and nothing else gets in.
TEST_F(FindReplaceFormTest, EscCancelsARunningSearchAndOtherKeysWait)
{
    QLineEdit* edit = m_form->FindBox->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));

    TCommandState& state = GetCommandState();
    // Sets the global flag by hand to stand for a running search; teardown clears it even when a
    // check fails first.
    state.Flags |= TCommandState::cfSearching;
    // The flag alone does not take the keys: only a search that registered Esc does.
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("abx"));
    // Once Esc is registered, typed keys and the More click are swallowed: the text stays abx, the
    // window stays collapsed and no cancel is asked yet.
    GetHotKeyManager().RegisterEscapeKey();
    QTest::keyClicks(edit, QStringLiteral("cd"));
    QTest::mouseClick(m_form->MoreButton, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("abx"));
    EXPECT_FALSE(m_core.Expanded);
    EXPECT_FALSE(state.Flags & TCommandState::cfCancelSearch);
    // A question or report of the search takes its keys, Esc included.
    {
        // A modal dialog shown during the search still gets typing, and Esc closes it without
        // asking the search to cancel.
        QDialog question;
        question.setModal(true);
        auto* answer = new QLineEdit(&question);
        question.show();
        answer->setFocus();
        QTest::keyClicks(answer, QStringLiteral("y"));
        QTest::keyClick(answer, Qt::Key_Escape);
        EXPECT_EQ(answer->text(), QStringLiteral("y"));
        EXPECT_FALSE(question.isVisible());
        EXPECT_FALSE(state.Flags & TCommandState::cfCancelSearch);
    }
    // Esc in the form's own box sets cfCancelSearch but leaves the window open.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(state.Flags & TCommandState::cfCancelSearch);
    EXPECT_TRUE(m_form->isVisible()); // Esc did not close the window meanwhile

    // Once both flags clear, typing reaches the box again.
    state.Flags &= ~(TCommandState::cfSearching | TCommandState::cfCancelSearch);
    QTest::keyClicks(edit, QStringLiteral("e"));
    EXPECT_EQ(edit->text(), QStringLiteral("abxe"));
}

TEST_F(FindReplaceFormTest, OtherWindowsWaitForTheSearch)
{
    QWidget other;
    other.show();
    QWidget alreadyDisabled;
    alreadyDisabled.setEnabled(false);
    // A window disabled beforehand stays disabled after the form re-enables the others, while the
    // form itself stays enabled throughout.
    alreadyDisabled.show();
    m_form->EnableOtherWindows(false);
    EXPECT_FALSE(other.isEnabled());
    EXPECT_TRUE(m_form->isEnabled());
    m_form->EnableOtherWindows(true);
    EXPECT_TRUE(other.isEnabled());
    EXPECT_FALSE(alreadyDisabled.isEnabled());

    m_form->SetBusyCursor(true);
    // Two calls with true and one with false leave no override cursor, so repeated true calls do
    // not pile up.
    m_form->SetBusyCursor(true);
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    m_form->SetBusyCursor(false);
    EXPECT_FALSE(QApplication::overrideCursor());
}

// The window answers the find entries of the panel services while it is there.
TEST_F(FindReplaceFormTest, ServicesAnswerForTheWindow)
{
    {
        // For the scope of services the form answers the panel services: true picks the replace
        // format's fields, false the find format's, and with nullptr as the second argument there
        // is no clip library page.
        const TBoardServices services(&*m_form, nullptr);
        EXPECT_TRUE(GetPanelServices().HasFindReplace());
        EXPECT_EQ(GetPanelServices().FindReplaceCharFormat(true), &m_core.ReplaceFormat.Char);
        EXPECT_EQ(GetPanelServices().FindReplaceParFormat(false), &m_core.FindFormat.Par);
        EXPECT_EQ(GetPanelServices().FindReplaceStyleName(true), &m_core.ReplaceFormat.StyleName);
        EXPECT_FALSE(GetPanelServices().HasClipLibraryPage());
    }
    EXPECT_FALSE(GetPanelServices().HasFindReplace());
}

TEST_F(FindReplaceFormTest, SettingsKeepThePositionOnlyOnceShown)
{
    TSavedWindowState::TFindReplace saved;
    saved.Left = 120;
    saved.Top = 80;
    // Size 1 loads the expanded window, 145 + 80 scaled pixels high.
    saved.Size = 1;
    saved.FindHistory = { u"two", u"one" };
    // Never shown, yet SaveSettings must hand back the loaded position and size.
    TFindReplaceForm hidden(nullptr, m_core);
    hidden.LoadSettings(saved);
    EXPECT_EQ(hidden.height(), ScaleToUiFont(145 + 80));
    EXPECT_EQ(hidden.FindBox->count(), 2);
    EXPECT_EQ(hidden.FindBox->itemText(0), QStringLiteral("two"));
    // The history fills the list but leaves the edit text empty.
    EXPECT_TRUE(hidden.FindBox->currentText().isEmpty());
    TSavedWindowState::TFindReplace written;
    hidden.SaveSettings(written);
    EXPECT_EQ(written.Left, 120);
    EXPECT_EQ(written.Top, 80);
    EXPECT_EQ(written.Size, 1);
    EXPECT_EQ(written.FindHistory, saved.FindHistory);
}

// Closing the window ends the searches: each open document forgets where the user began;
// hiding it (as Replace All does) does not.
TEST_F(FindReplaceFormTest, ClosingForgetsEverySearchOrigin)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    std::vector<TDoc*> docs;
    for (int i = 0; i < 2; ++i) {
        // The documents belong to the global dispatcher; the guard below empties that list at the
        // end of the test.
        TDoc& doc = *dispatcher.Documents.emplace_back(std::make_unique<TDoc>());
        doc.MarkSearchOrigin();
        ASSERT_NE(doc.SearchOrigin->Item(0).Start.Paragraph, NoParagraph);
        docs.push_back(&doc);
    }
    const auto cleanup = qScopeGuard([&] { dispatcher.Documents.clear(); });
    // Hiding keeps every search origin; clicking Close sets each document's origin back to
    // NoParagraph.
    m_form->Hide();
    for (TDoc* doc : docs)
        EXPECT_NE(doc->SearchOrigin->Item(0).Start.Paragraph, NoParagraph);
    m_form->show();
    QTest::mouseClick(m_form->CloseButton, Qt::LeftButton);
    EXPECT_FALSE(m_form->isVisible());
    for (TDoc* doc : docs)
        EXPECT_EQ(doc->SearchOrigin->Item(0).Start.Paragraph, NoParagraph);
}

// Enter in either box runs "Find Next", the default button.
TEST_F(FindReplaceFormTest, EnterInABoxRunsFindNext)
{
    m_form->Tabs->setCurrentIndex(1);
    for (TComboBoxW* box : { m_form->FindBox, m_form->ReplaceBox }) {
        // A fresh spy for each box counts only that box's Return.
        QSignalSpy clicks(m_form->FindNextButton, &QPushButton::clicked);
        box->lineEdit()->setFocus();
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_TRUE(m_form->isVisible());
        EXPECT_EQ(box->count(), 0); // the box itself adds nothing to its list
    }
}

// The main window's menu mnemonics reach its tool windows too; in this window its own
// controls win ("For&mat" against "&Format", "&Find what:" against "&File").
TEST_F(FindReplaceFormTest, OwnMnemonicsWinOverTheMainMenu)
{
    QMainWindow main;
    int menusOpened = 0;
    // Each menu counts its openings, so any mnemonic that reaches the main menu bar shows up in
    // menusOpened.
    for (const char* title : { "&File", "F&ormat", "&Tools", "&Help" }) {
        QMenu* menu = main.menuBar()->addMenu(QString::fromUtf8(title));
        menu->addAction(QStringLiteral("item"));
        QObject::connect(menu, &QMenu::aboutToShow, [&menusOpened] { ++menusOpened; });
    }
    main.show();
    TSearchPatterns patterns;
    TFindReplaceCore core(patterns);
    TFindReplaceForm form(&main, core);
    // Replace tab and expanded state are set on the core before showing, so the replace format
    // check is present and visible.
    core.ActiveTab = 1;
    core.ToggleExpanded();
    form.show();
    form.activateWindow();
    // Mnemonics only work in the active window, so the test stops if the form never becomes
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.ReplaceBox->setFocus();

    // Alt+T checks the replace format box and focuses it, Alt+F moves focus into the find box, and
    // no main menu opens.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(core.ReplaceFormatChecked);
    EXPECT_EQ(QApplication::focusWidget(), form.ReplaceFormatCheck);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(form.FindBox->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(menusOpened, 0);
}
