/*
 * Drives the string-list editor, the pop-up string chooser, the language chooser and the Roduz
 * Idod word-list editor through real Qt widgets under GoogleTest. DriveModal reaches a modal
 * dialog by queuing a zero-delay timer before the call that opens it, so the test body runs inside
 * the dialog's own event loop. The pop-up is found as the active popup widget instead.
 * ChooserMessages routes message boxes to a recorder whose answer each test sets, and the fixtures
 * save and restore the global options, language history and services they change. Several tests go
 * through TCommandManager, so the dialogs are opened from the command the way the program opens
 * them.
 */
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "commands/RoduzIdodCommands.h"
#include "commands/PreferencesDialogServices.h"
#include "controls/DlgButtons.h"
#include "controls/LanguageItemDelegate.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/LanguageChooser.h"
#include "dialogs/StringListEditor.h"
#include "dialogs/StringListPopup.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "language/LanguageDialogServices.h"
#include "language/SpellcheckManager.h"
#include "model/LangManager.h"
#include "support/TestPictures.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Texts of every message shown while a ChooserMessages is alive, in order; tests check its size to
// tell whether a question was asked.
std::vector<std::string> g_chooserMessages;
// The answer every recorded message gets; it starts as mrNo, so a question refuses unless a test
// sets mrYes.
int32_t g_chooserAnswer = mrNo;

// Message presenter installed by ChooserMessages: records the text and returns the preset answer
// without showing anything, so dialogs that ask never block the test.
int32_t ChooserRecordMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_chooserMessages.push_back(text);
    return g_chooserAnswer;
}

// Messages are recorded and answered with g_chooserAnswer.
class ChooserMessages
{
public:
    // Clears the record and resets the answer before installing, so messages from an earlier scope
    // can't leak into the counts.
    ChooserMessages()
    {
        g_chooserMessages.clear();
        g_chooserAnswer = mrNo;
        SetMessagePresenter(ChooserRecordMessage);
    }
    // Removes the presenter so later code shows messages normally again.
    ~ChooserMessages() { SetMessagePresenter(nullptr); }
    // Copying is deleted because a copy's destructor would uninstall the presenter while the
    // original still expects it to be installed.
    ChooserMessages(const ChooserMessages&) = delete;
    ChooserMessages& operator=(const ChooserMessages&) = delete;
};

// Runs drive on the modal dialog of the type once run has shown it.
template <typename TForm>
void DriveModal(const std::function<void()>& run, const std::function<void(TForm&)>& drive)
{
    // Set inside the timer; if run returns without ever showing a modal, it stays false and the
    // final check fails.
    bool reached = false;
    // The zero-delay timer is queued before run so that it fires from inside the modal event loop
    // that run starts; drive must close the dialog, or run never returns.
    QTimer::singleShot(0, [&] {
        // qobject_cast yields null when no modal is up or when it is another type, and the ASSERT
        // then leaves only this lambda.
        auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        reached = true;
        drive(*form);
    });
    run();
    EXPECT_TRUE(reached);
}

// Returns the texts of all rows in display order, e.g. a list showing alpha and Charlie gives
// {u"alpha", u"Charlie"}.
std::vector<std::u16string> ListTexts(const QListWidget& list)
{
    std::vector<std::u16string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text().toStdU16String());
    return texts;
}

// Gives empty text when nothing is current, so tests can compare without a null check.
std::u16string CurrentText(const QListWidget& list)
{
    return list.currentItem() ? list.currentItem()->text().toStdU16String() : u"";
}

// Replaces the edit's text through real key events, so the widget reacts as it does to typing:
// select all plus Backspace empties it, then each character is clicked in turn.
void TypeText(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}

// Presses the dialog's OK button through its bkOk slot in the button row, taking the same path as
// a user click.
void ClickOk(TStdDlgForm& form)
{
    form.DlgButtons().RowButtons()[bkOk]->click();
}

// A main window that keeps the tick method the pop-up hands it.
class TChooserMainForm : public TRecordingMainForm
{
public:
    // Keeps whatever the pop-up passes; an empty function means the pop-up has handed the tick
    // back, which a test checks through operator bool.
    void SetTickSubscriber(std::function<void()> subscriber) override
    {
        Subscriber = std::move(subscriber);
    }
    // Tests call it directly to deliver one tick at a time.
    std::function<void()> Subscriber;
};

// Null when no pop-up is open, which is how a test sees that an empty list showed nothing.
TBrowseStrListForm* OpenPopup()
{
    return qobject_cast<TBrowseStrListForm*>(QApplication::activePopupWidget());
}

// Makes count sorted names numbered from 100, e.g. 3 gives bookmark_100, bookmark_101,
// bookmark_102; index i always ends in 100 + i, which the typing test relies on.
std::vector<std::string> PopupNames(int32_t count)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i)
        names.push_back("bookmark_" + std::to_string(100 + i));
    return names;
}

// Integer middle of a rectangle, e.g. X 10, Y 20, Width 30, Height 11 gives (25, 25), so a click
// there lands inside the button.
QPoint Centre(const TListRect& r)
{
    return { r.X + r.Width / 2, r.Y + r.Height / 2 };
}

} // namespace

// --- String-list editor -----------------------------------------------------------------

TEST(StringListEditorTest, TypingAddingAndDeletingKeepTheListSortedAndTheButtonsRight)
{
    TStrLstEditOptions options;
    options.Caption = "Words";
    options.Label = "&Words:";
    // Rejects only the exact text banned, so the test can show the Add button following the
    // validator.
    options.ItemValidator = [](const std::u16string& text) { return text != u"banned"; };
    {
        // The text a caller leaves for the next editor shows in its box once.
        StringListEditorInitialText() = u"del";
        // The initial text selects the first item starting with it, here delta; since del itself
        // isn't listed, Add is enabled.
        TStrLstEditForm withText({ u"alpha", u"delta" }, options);
        EXPECT_EQ(withText.StrEdt()->text(), QStringLiteral("del"));
        EXPECT_EQ(CurrentText(*withText.StrLstBx()), u"delta");
        EXPECT_TRUE(withText.AddBtn()->isEnabled());
        EXPECT_TRUE(StringListEditorInitialText().empty());
    }
    // The constructor sorts ignoring case and drops the second delta, giving alpha, Charlie, delta
    // with no row current.
    TStrLstEditForm form({ u"delta", u"alpha", u"delta", u"Charlie" }, options);
    QListWidget& list = *form.StrLstBx();
    EXPECT_EQ(ListTexts(list), (std::vector<std::u16string> { u"alpha", u"Charlie", u"delta" }));
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_TRUE(form.StrEdt()->text().isEmpty());
    EXPECT_FALSE(form.AddBtn()->isEnabled());
    EXPECT_TRUE(form.DelAllBtn()->isEnabled());
    // Without Predefined or ShowLoadSave, the combo box and the load button stay hidden.
    EXPECT_TRUE(form.PredefCmbBx()->isHidden());
    EXPECT_TRUE(form.LoadBtn()->isHidden());

    // Typing selects the first item that begins with the text.
    TypeText(*form.StrEdt(), QStringLiteral("ch"));
    EXPECT_EQ(CurrentText(list), u"Charlie");
    // ch is not an item itself, so it can be added but nothing can be deleted.
    EXPECT_TRUE(form.AddBtn()->isEnabled());
    EXPECT_FALSE(form.DelBtn()->isEnabled());
    TypeText(*form.StrEdt(), QStringLiteral("banned"));
    EXPECT_FALSE(form.AddBtn()->isEnabled());

    TypeText(*form.StrEdt(), QStringLiteral("bravo"));
    // bravo goes into its sorted place and becomes current; once listed, it can't be added again
    // but can be deleted.
    form.AddBtn()->click();
    EXPECT_EQ(ListTexts(list),
              (std::vector<std::u16string> { u"alpha", u"bravo", u"Charlie", u"delta" }));
    EXPECT_EQ(CurrentText(list), u"bravo");
    SaveTestPicture(form, "choosers", "string-list-editor.png");
    EXPECT_FALSE(form.AddBtn()->isEnabled());
    EXPECT_TRUE(form.DelBtn()->isEnabled());

    // The arrow keys of the edit box move in the list and bring the item into the box.
    QTest::keyClick(form.StrEdt(), Qt::Key_Down);
    // Down from bravo moves to Charlie and fills the box with the whole text selected, so the next
    // typing replaces it.
    EXPECT_EQ(form.StrEdt()->text(), QStringLiteral("Charlie"));
    EXPECT_EQ(form.StrEdt()->selectedText(), QStringLiteral("Charlie"));

    // Deleting the last item selects the new last one.
    TypeText(*form.StrEdt(), QStringLiteral("delta"));
    // delta is the last row; after it goes, Charlie at row 2 is both current and in the box.
    form.DelBtn()->click();
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(CurrentText(list), u"Charlie");
    EXPECT_EQ(form.StrEdt()->text(), QStringLiteral("Charlie"));

    // From here messages are recorded; the first Delete all gets the default mrNo and leaves the
    // list alone.
    ChooserMessages messages;
    form.DelAllBtn()->click();
    ASSERT_EQ(g_chooserMessages.size(), 1u);
    EXPECT_EQ(g_chooserMessages[0], "Are you sure that you want to delete all items in this list?");
    EXPECT_EQ(list.count(), 3);
    // The same question answered mrYes empties the list, after which Delete all has nothing left
    // to act on.
    g_chooserAnswer = mrYes;
    form.DelAllBtn()->click();
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(form.DelAllBtn()->isEnabled());
}

TEST(StringListEditorTest, PredefinedItemsArePickedFromTheList)
{
    TStrLstEditOptions options;
    // With a predefined list the combo box replaces the edit box, so items can come only from
    // these three.
    options.Predefined = std::vector<std::u16string> { u"Arial", u"Courier", u"Times" };
    TStrLstEditForm form({ u"Times" }, options);
    EXPECT_TRUE(form.StrEdt()->isHidden());
    EXPECT_FALSE(form.AddBtn()->isEnabled());
    // Index 2 is Times, which is already listed: Add stays off, and the existing row becomes
    // current, so Del is on.
    form.PredefCmbBx()->setCurrentIndex(2);
    EXPECT_FALSE(form.AddBtn()->isEnabled()); // listed already
    EXPECT_EQ(CurrentText(*form.StrLstBx()), u"Times");
    EXPECT_TRUE(form.DelBtn()->isEnabled());
    // Arial isn't listed, so it can be added; it sorts before Times and stays current, which is
    // why the next Del removes it.
    form.PredefCmbBx()->setCurrentIndex(0);
    ASSERT_TRUE(form.AddBtn()->isEnabled());
    form.AddBtn()->click();
    EXPECT_EQ(form.Items(), (std::vector<std::u16string> { u"Arial", u"Times" }));
    form.DelBtn()->click(); // the selected item, Arial
    EXPECT_EQ(form.Items(), (std::vector<std::u16string> { u"Times" }));
}

TEST(StringListEditorTest, OkWithAnUnaddedTextAsksAndNoKeepsTheDialogOpen)
{
    ChooserMessages messages;
    int32_t okChecks = 0;
    std::vector<std::u16string> items { u"one" };
    TStrLstEditOptions options;
    // Refuses the first call and accepts later ones, so the test sees that a refused check keeps
    // the dialog open.
    options.OkCheck = [&](TStrLstEditForm&) { return ++okChecks > 1; };
    bool result = true;
    DriveModal<TStrLstEditForm>([&] { result = EditStringList(items, options); },
                                [&](TStrLstEditForm& form) {
                                    // two is typed but never added, which makes OK ask first.
                                    TypeText(*form.StrEdt(), QStringLiteral("two"));
                                    ClickOk(form);
                                    ASSERT_EQ(g_chooserMessages.size(), 1u);
                                    EXPECT_EQ(g_chooserMessages[0],
                                              "Are you sure that you want close this dialog "
                                              "without adding \"two\" to the list?");
                                    EXPECT_TRUE(form.isVisible());
                                    EXPECT_EQ(form.StrEdt()->text(), QStringLiteral("two"));
                                    // The mrNo answer stops before the caller's check is reached.
                                    EXPECT_EQ(okChecks, 0);
                                    // Yes goes on to the caller's check, which refuses once.
                                    g_chooserAnswer = mrYes;
                                    ClickOk(form);
                                    EXPECT_TRUE(form.isVisible());
                                    EXPECT_EQ(okChecks, 1);
                                    // The answer is still mrYes and the check's second call
                                    // returns true, so this OK closes the dialog.
                                    ClickOk(form);
                                });
    EXPECT_TRUE(result);
    // two was never added, so the caller's items come back as they went in.
    EXPECT_EQ(items, (std::vector<std::u16string> { u"one" }));
    EXPECT_EQ(okChecks, 2);
}

TEST(StringListEditorTest, FilesLoadFilteredAndSaveOnePerLine)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "pelorind-list-editor-test";
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "in.txt").string();
    // Mixes CRLF and LF endings, a blank line, a one-letter line and a duplicate pear.
    std::ofstream(input, std::ios::binary) << "pear\r\n\r\nx\napple\npear\n";

    TStrLstEditOptions options;
    options.ShowLoadSave = true;
    // Drops any line of one character or less, so the blank line and x are left out.
    options.ItemValidator = [](const std::u16string& text) { return text.size() > 1; };
    TStrLstEditForm form({ u"old" }, options);
    EXPECT_FALSE(form.LoadBtn()->isHidden());
    // Loading replaces old with the file's valid lines, sorted and without the duplicate: apple,
    // pear.
    ASSERT_TRUE(form.LoadFromFile(input));
    EXPECT_EQ(ListTexts(*form.StrLstBx()), (std::vector<std::u16string> { u"apple", u"pear" }));

    const std::string output = (folder / "out.txt").string();
    ASSERT_TRUE(form.SaveToFile(output));
    std::ifstream saved(output, std::ios::binary);
    // Each item is written with a bare LF, whatever endings the input had.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "apple\npear\n");

    ChooserMessages messages;
    // A missing file returns false with one message and leaves the two loaded items in place.
    EXPECT_FALSE(form.LoadFromFile((folder / "missing.txt").string()));
    EXPECT_EQ(g_chooserMessages.size(), 1u);
    EXPECT_EQ(form.Items().size(), 2u);
    // Removes the scratch folder so reruns start from the same files.
    std::filesystem::remove_all(folder);
}

TEST(StringListEditorTest, TheServiceEntryKeepsNumbersAndCancelChangesNothing)
{
    // Each entry carries a Number beside its text; the test checks which numbers survive an edit.
    std::vector<TStringListEntry> list { { u"kept", 4 }, { u"dropped", 9 } };
    TStringListEdit edit { .Caption = "Roduz Idod - English",
                           .Label = "Typed &words and phrases:",
                           .HelpTopic = 20010,
                           .WithRoduzIdodControls = false,
                           .List = &list };
    bool result = true;
    DriveModal<TStrLstEditForm>([&] { result = EditStringList(edit); },
                                [](TStrLstEditForm& form) {
                                    EXPECT_EQ(form.windowTitle(),
                                              QStringLiteral("Roduz Idod - English"));
                                    // Cancel makes the call return false, and the caller's vector
                                    // keeps both entries.
                                    form.reject();
                                });
    EXPECT_FALSE(result);
    EXPECT_EQ(list.size(), 2u);

    DriveModal<TStrLstEditForm>([&] { result = EditStringList(edit); },
                                [](TStrLstEditForm& form) {
                                    // Typing an exact item's text makes that item current, so Del
                                    // removes dropped.
                                    TypeText(*form.StrEdt(), QStringLiteral("dropped"));
                                    form.DelBtn()->click();
                                    TypeText(*form.StrEdt(), QStringLiteral("added"));
                                    form.AddBtn()->click();
                                    ClickOk(form);
                                });
    EXPECT_TRUE(result);
    // The list is written back sorted; the new entry gets Number 0 and kept keeps its 4.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Text, u"added");
    EXPECT_EQ(list[0].Number, 0);
    EXPECT_EQ(list[1].Text, u"kept");
    EXPECT_EQ(list[1].Number, 4);
}

// --- Pop-up string chooser ---------------------------------------------------------------

class StringListPopupTest : public EditingTest
{
protected:
    // The chooser remembers its position between pop-ups in Memory; resetting it here and after
    // each test keeps the tests independent.
    StringListPopupTest() { TBrowseStrListForm::Memory() = {}; }
    ~StringListPopupTest() override
    {
        // Deletes a pop-up a test left open so it doesn't outlive the fixture's main form.
        if (TBrowseStrListForm* popup = OpenPopup())
            delete popup;
        TBrowseStrListForm::Memory() = {};
    }

    // Shows names at the given point and records each chosen index in Chosen; returns null when
    // nothing opened.
    TBrowseStrListForm* Show(const std::vector<std::string>& names, QPoint at = { 20, 20 })
    {
        ShowStringListPopup(names, at, [this](int32_t index) { Chosen.push_back(index); });
        return OpenPopup();
    }

    // The main window the pop-up hands its tick subscriber to while it is open.
    TChooserMainForm mainForm;
    std::vector<int32_t> Chosen;
};

TEST_F(StringListPopupTest, KeysAndTypingChooseAndTheNextPopupComesBackThere)
{
    const std::vector<std::string> names = PopupNames(60);
    EXPECT_EQ(Show({}), nullptr); // an empty list shows nothing
    QPointer<TBrowseStrListForm> popup = Show(names);
    ASSERT_NE(popup, nullptr);
    // Sixty names are more than fit, so the layout scrolls and VisibleRows is less than the count.
    ASSERT_TRUE(popup->Layout().Scrolling);
    const int32_t visible = popup->State().VisibleRows();
    EXPECT_EQ(popup->State().Selected(), 0);

    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_PageDown);
    // Down moves to row 1 and PageDown moves on by visible - 1 rows; e.g. with 10 visible rows the
    // selection ends at row 10.
    EXPECT_EQ(popup->State().Selected(), 1 + visible - 1);
    QTest::keyClick(popup, Qt::Key_End);
    EXPECT_EQ(popup->State().Selected(), 59);
    // End selects the last of the 60 rows and scrolls so that it is the bottom row: top is 60
    // minus the visible rows.
    EXPECT_EQ(popup->State().Top(), 60 - visible);

    // Typing selects the first item that begins with the typed text, ignoring case; the
    // caret stands after the typed part.
    QTest::keyClicks(popup, "BOOKMARK_12");
    // The first name beginning with bookmark_12 is bookmark_120, at index 120 - 100 = 20.
    EXPECT_EQ(popup->State().Selected(), 20);
    EXPECT_EQ(popup->TypedPrefix(), "BOOKMARK_12");
    const QRect caret = popup->CaretRect();
    // The caret's x is List.X plus 17 plus the width of the item's own lowercase text for the
    // typed length, not of the typed capitals.
    EXPECT_EQ(caret.x(), popup->Layout().List.X + 17 +
                             popup->fontMetrics().horizontalAdvance(QStringLiteral("bookmark_12")));
    QTest::keyClick(popup, Qt::Key_5);
    // Adding 5 makes bookmark_125, index 25.
    EXPECT_EQ(popup->State().Selected(), 25);
    // Nothing begins with it: the prefix goes, the selection stays.
    QTest::keyClick(popup, Qt::Key_X);
    EXPECT_EQ(popup->TypedPrefix(), "");
    EXPECT_EQ(popup->State().Selected(), 25);
    // Kept to check that the next pop-up reopens at the same scroll position.
    const int32_t top = popup->State().Top();
    SaveTestPicture(*popup, "choosers", "string-list-popup.png");

    QTest::keyClick(popup, Qt::Key_Return);
    // Return reports the selected index and closes the pop-up, which is deleted later; flushing
    // deferred deletes lets the QPointer turn null.
    EXPECT_EQ(Chosen, (std::vector<int32_t> { 25 }));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
    EXPECT_FALSE(mainForm.Subscriber); // the tick is handed back

    popup = Show(names);
    ASSERT_NE(popup, nullptr);
    // The new pop-up reopens on the choice and scroll position remembered from the last one.
    EXPECT_EQ(popup->State().Selected(), 25);
    EXPECT_EQ(popup->State().Top(), top);
    QTest::keyClick(popup, Qt::Key_Escape);
    // Escape closes without calling the chooser back.
    EXPECT_EQ(Chosen.size(), 1u);
}

TEST_F(StringListPopupTest, ScrollButtonsRepeatOnTheMainWindowTick)
{
    QPointer<TBrowseStrListForm> popup = Show(PopupNames(80));
    ASSERT_NE(popup, nullptr);
    // An open pop-up holds the main window's tick, which the test calls by hand to step the
    // repeat.
    ASSERT_TRUE(mainForm.Subscriber);
    const TPopupLayout& layout = popup->Layout();
    const int32_t visible = popup->State().VisibleRows();

    // A click on a button runs it once.
    QTest::mouseClick(popup, Qt::LeftButton, {}, Centre(layout.Buttons[pbPageDown]));
    // The page-down button moves the top by visible - 1 rows, the same step as the PageDown key.
    EXPECT_EQ(popup->State().Top(), visible - 1);
    QTest::mouseClick(popup, Qt::LeftButton, {}, Centre(layout.Buttons[pbFirst]));
    EXPECT_EQ(popup->State().Top(), 0);

    // Held down, a line button waits one tick and then moves on every tick; its release
    // adds nothing after that.
    QTest::mousePress(popup, Qt::LeftButton, {}, Centre(layout.Buttons[pbLineDown]));
    EXPECT_EQ(popup->PressedButton(), pbLineDown);
    // The first tick after the press is the wait and moves nothing; the next two move one line
    // each, so top ends at 2.
    mainForm.Subscriber();
    EXPECT_EQ(popup->State().Top(), 0);
    mainForm.Subscriber();
    mainForm.Subscriber();
    EXPECT_EQ(popup->State().Top(), 2);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, Centre(layout.Buttons[pbLineDown]));
    EXPECT_EQ(popup->State().Top(), 2);
    EXPECT_EQ(popup->PressedButton(), pbNone);
    // Ticks without a pressed button do nothing.
    mainForm.Subscriber();
    EXPECT_EQ(popup->State().Top(), 2);

    // A press that leaves the button neither repeats nor runs on release.
    QTest::mousePress(popup, Qt::LeftButton, {}, Centre(layout.Buttons[pbLast]));
    // Moving onto another button while pressed doesn't switch to it: neither Last nor First runs,
    // and top stays 2.
    QTest::mouseMove(popup, Centre(layout.Buttons[pbFirst]));
    mainForm.Subscriber();
    mainForm.Subscriber();
    QTest::mouseRelease(popup, Qt::LeftButton, {}, Centre(layout.Buttons[pbFirst]));
    EXPECT_EQ(popup->State().Top(), 2);
    // The buttons only scroll; none of them chooses an item.
    EXPECT_TRUE(Chosen.empty());
}

TEST_F(StringListPopupTest, TheMouseSelectsTheRowUnderItAndAReleaseChooses)
{
    QPointer<TBrowseStrListForm> popup = Show(PopupNames(5));
    ASSERT_NE(popup, nullptr);
    const TPopupLayout& layout = popup->Layout();
    // Five names fit, so there are no scroll buttons.
    EXPECT_FALSE(layout.Scrolling);
    SaveTestPicture(*popup, "choosers", "string-list-popup-short.png");
    // Two item heights down plus 2 pixels lands inside the third row, index 2.
    const QPoint third(layout.List.X + 10, layout.List.Y + layout.ItemHeight * 2 + 2);
    QTest::mouseMove(popup, third);
    EXPECT_EQ(popup->State().Selected(), 2);
    QTest::mouseClick(popup, Qt::LeftButton, {}, third);
    EXPECT_EQ(Chosen, (std::vector<int32_t> { 2 }));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());

    // A click outside closes it without a choice.
    popup = Show(PopupNames(5));
    ASSERT_NE(popup, nullptr);
    // This point is left of and below the pop-up, so the click is outside it; Chosen keeps only
    // the earlier 2.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-5, popup->height() + 5));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(Chosen.size(), 1u);
}

TEST_F(StringListPopupTest, ShowBookmarksPopsTheNamesUpAndGoesToTheChosenOne)
{
    // The pop-up installed as the program installs it.
    class TPopupTable : public TFieldDialogServices
    {
    public:
        // Reports a pop-up as available, which is what enables the command.
        bool HasStringListPopup() const override { return true; }
        // Keeps the names shown so the test can check their order, then shows the real pop-up and
        // returns the chosen index.
        int32_t ShowStringListPopup(const std::vector<std::string>& items) override
        {
            Shown = items;
            return ::ShowStringListPopup(items);
        }
        std::vector<std::string> Shown;
    };

    // Bookmarks first over one and last over three give the pop-up two names.
    Paragraphs({ "one two three" });
    Select(0, 0, 0, 3);
    doc.Perform(TInsertBookmarkRequest { .Name = u"first" });
    Select(0, 8, 0, 13);
    doc.Perform(TInsertBookmarkRequest { .Name = u"last" });
    doc.UpdateFieldList();
    // The caret sits in two, outside both bookmarks.
    PlaceCaret(0, 4);
    SetActiveDoc(&doc);

    TEditCommands executor;
    TCommandManager manager;
    manager.SetExecutor(TCommandRange::Edit, &executor);
    EXPECT_FALSE(manager.IsCommandEnabled(4538)); // no pop-up installed
    TPopupTable table;
    SetFieldDialogServices(&table);
    // With the table installed, the same command is enabled.
    ASSERT_TRUE(manager.IsCommandEnabled(4538));

    bool reached = false;
    // Queued before the command so it runs once the pop-up is open; End and Return choose the last
    // name.
    QTimer::singleShot(0, [&] {
        TBrowseStrListForm* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        reached = true;
        QTest::keyClick(popup, Qt::Key_End);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    manager.ExecuteCommand(4538);
    EXPECT_TRUE(reached);
    ASSERT_EQ(table.Shown.size(), 2u);
    EXPECT_EQ(table.Shown, (std::vector<std::string> { "first", "last" }));
    ASSERT_NE(doc.FindBookmark(u"last"), nullptr);
    // Choosing last makes it the document's LastBookmark.
    EXPECT_EQ(doc.LastBookmark, doc.FindBookmark(u"last"));

    // Services and the active document are globals, so they are cleared before the document goes
    // away.
    SetFieldDialogServices(nullptr);
    SetActiveDoc(nullptr);
}

// --- Language chooser --------------------------------------------------------------------

class LanguageChooserTest : public EditingTest
{
protected:
    // Saves the global history first, then loads three names for the known ids and leaves 1036 as
    // the only recent language.
    LanguageChooserTest() : m_history(GetLangManager().History())
    {
        // Any other id gets an empty name.
        GetLangManager().LoadLanguages([](int32_t id) -> std::string {
            switch (id) {
            case 1031:
                return "German";
            case 1033:
                return "English (United States)";
            case 1036:
                return "French";
            default:
                return {};
            }
        });
        GetLangManager().ClearHistory();
        GetLangManager().AddToHistory(1036);
    }
    ~LanguageChooserTest() override
    {
        // Reloads the default names and replays the saved history from its last entry to its
        // first, so the first saved id is added last and ends at the front.
        GetLangManager().LoadLanguages();
        GetLangManager().ClearHistory();
        for (auto id = m_history.rbegin(); id != m_history.rend(); ++id)
            GetLangManager().AddToHistory(*id);
    }

    // Returns the id stored in each row's UserRole, in list order, including the recent rows at
    // the top.
    static std::vector<int32_t> ListedIds(const TChooseLangForm& form)
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < form.LangLstBx()->count(); ++i)
            ids.push_back(form.LangLstBx()->item(i)->data(Qt::UserRole).toInt());
        return ids;
    }

private:
    std::vector<int32_t> m_history;
};

TEST_F(LanguageChooserTest, OkWithoutAChangeCountsOnlyWithFlag2)
{
    // clOfferNone adds the entry listed as 1024 after the recent list.
    int32_t language = 1033;
    bool result = true;
    DriveModal<TChooseLangForm>([&] { result = ChooseLanguage(language, clOfferNone, "Language", 0); },
                                [](TChooseLangForm& form) {
                                    // The recent language with a separator, "<none>",
                                    // then every language by name.
                                    const std::vector<int32_t> ids = ListedIds(form);
                                    ASSERT_GE(ids.size(), 5u);
                                    // Recent 1036 with its separator, then 1024, then English,
                                    // French and German by name; 1036 appears both as recent and
                                    // in the full list.
                                    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + 5),
                                              (std::vector<int32_t> { 1036, 1024, 1033, 1036,
                                                                      1031 }));
                                    EXPECT_TRUE(form.LangLstBx()
                                                    ->item(0)
                                                    ->data(TLanguageItemDelegate::SeparatorBelowRole)
                                                    .toBool());
                                    // Row 2 is 1033, the language passed in.
                                    EXPECT_EQ(form.LangLstBx()->currentRow(), 2);
                                    SaveTestPicture(form, "choosers", "language-chooser.png");
                                    ClickOk(form);
                                });
    // Without clAcceptUnchanged, OK on the unchanged language returns false, and language stays
    // 1033.
    EXPECT_FALSE(result);
    EXPECT_EQ(language, 1033);

    DriveModal<TChooseLangForm>(
        [&] { result = ChooseLanguage(language, clAcceptUnchanged, "Language", 0); },
        [](TChooseLangForm& form) { ClickOk(form); });
    EXPECT_TRUE(result);
    EXPECT_EQ(language, 1033);
    // An accepted choice, even an unchanged one, goes to the front of the history.
    EXPECT_EQ(GetLangManager().History().front(), 1033);

    // A double click takes the language at once.
    DriveModal<TChooseLangForm>([&] { result = ChooseLanguage(language, 0, "Language", 0); },
                                [](TChooseLangForm& form) {
                                    QListWidget& list = *form.LangLstBx();
                                    // The last row is a language other than 1033, so a taken
                                    // choice shows up as a changed language.
                                    const int row = static_cast<int>(ListedIds(form).size()) - 1;
                                    list.scrollToItem(list.item(row));
                                    // Lets the scroll finish before the row's rectangle is read,
                                    // so the clicks land on the row.
                                    QApplication::processEvents();
                                    const QRect cell = list.visualItemRect(list.item(row));
                                    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                                                      cell.center());
                                    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                                                       cell.center());
                                    // If the dialog is still open, the failure is recorded and
                                    // reject closes it, so run returns and the test can't hang.
                                    if (form.isVisible()) {
                                        ADD_FAILURE() << "the double click did not close it";
                                        form.reject();
                                    }
                                });
    EXPECT_TRUE(result);
    EXPECT_NE(language, 1033);
    EXPECT_EQ(GetLangManager().History().front(), language);
}

TEST_F(LanguageChooserTest, TheTextsLanguageCommandRunsThroughTheChooser)
{
    class TChooserTable : public TLanguageDialogServices
    {
    public:
        // Reports a chooser as available and passes calls to the real dialog.
        bool HasChooseLanguageDialog() const override { return true; }
        bool ChooseLanguage(int32_t& language, uint8_t flags, const std::string& caption,
                            int32_t helpTopic) override
        {
            return ::ChooseLanguage(language, flags, caption, helpTopic);
        }
    };

    Paragraphs({ "one two" });
    Select(0, 0, 0, 3);
    SetActiveDoc(&doc);
    TFontCommands executor;
    TCommandManager manager;
    manager.SetExecutor(TCommandRange::Font, &executor);
    TChooserTable table;
    SetLanguageDialogServices(&table);
    // The command is enabled once a chooser is installed and text is selected.
    ASSERT_TRUE(manager.IsCommandEnabled(12440));

    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TChooseLangForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        reached = true;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Language"));
        const std::vector<int32_t> ids = ListedIds(*form);
        // Picks 1031 from the full list; the search starts after row 0 so that a recent entry
        // isn't taken instead.
        form->LangLstBx()->setCurrentRow(
            static_cast<int>(std::find(ids.begin() + 1, ids.end(), 1031) - ids.begin()));
        ClickOk(*form);
    });
    manager.ExecuteCommand(12440);
    EXPECT_TRUE(reached);
    TCharFormat format;
    doc.GetCommonCharFormat(Range(0, 0, 0, 3), format);
    // OK sets the selection's language to 1031 and leaves an undo step.
    EXPECT_EQ(format[TCharAttr::Language], 1031);
    EXPECT_TRUE(doc.CanUndo());

    SetLanguageDialogServices(nullptr);
    SetActiveDoc(nullptr);
}

// --- Roduz Idod's word list (863) ---------------------------------------------------------

namespace {

// A spell checker whose Roduz Idod list the test reads.
class TChooserSpellchecker : public TRoduzIdodSpellchecker, public TSpellcheckerServices
{
public:
    // Returns the List member, so the editor reads and writes the test's vector directly.
    std::vector<TStringListEntry>& RoduzIdodList() override { return List; }
    void MarkRoduzIdodListChanged() override { Changed = true; }
    // Accepts every word, so spelling never gets in the way.
    bool CheckWord(const std::u16string&, std::vector<std::u16string>&) override { return true; }
    // Returns this checker for any language id.
    TRoduzIdodSpellchecker* FindSpellchecker(int32_t) override { return this; }

    std::vector<TStringListEntry> List;
    // Set when the editor reports the list changed; a cancel must leave it false.
    bool Changed { false };
};

// The string-list editor installed as the program installs it.
class TEditorTable : public TPreferencesDialogServices
{
public:
    bool HasStringListEditor() const override { return true; }
    // Passes through to the real editor, so the command opens a TStrLstEditForm.
    bool EditStringList(TStringListEdit& edit) override { return ::EditStringList(edit); }
};

// Finds a check box by its exact text, mnemonic ampersand included; returns null when none
// matches.
QCheckBox* CheckBoxNamed(QWidget& form, const QString& text)
{
    for (QCheckBox* box : form.findChildren<QCheckBox*>()) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

} // namespace

class RoduzIdodEditorTest : public EditingTest
{
protected:
    // Saves the edit options and the collecting flag, then turns on check-as-you-type, word
    // completion, a suggestion length of 2 and word collecting, which the word-list controls start
    // from.
    RoduzIdodEditorTest() : m_saved(GetOptions().Edit), m_collecting(SpellcheckManager().CollectsTypedWords)
    {
        SetActiveDoc(&doc);
        // The checker, the table and the file command executor route command 863 to the test's
        // list and the real editor.
        SetSpellcheckerServices(&checker);
        SetPreferencesDialogServices(&table);
        manager.SetExecutor(TCommandRange::File, &files);
        GetOptions().SpellCheck.Flags2 |= TSpellCheckOptions::scCheckAsYouType;
        GetOptions().Edit.Flags |= TEditOptions::efWordCompletion;
        GetOptions().Edit.SuggestionAddedLength = 2;
        SpellcheckManager().CollectsTypedWords = true;
    }
    ~RoduzIdodEditorTest() override
    {
        SetPreferencesDialogServices(nullptr);
        SetSpellcheckerServices(nullptr);
        SetActiveDoc(nullptr);
        // Puts back the options saved before the constructor changed them.
        GetOptions().Edit = m_saved;
        GetOptions().SpellCheck.Flags2 = m_savedSpelling;
        SpellcheckManager().CollectsTypedWords = m_collecting;
    }

    // Opens the editor by running command 863 and drives it while it is modal.
    void Run(const std::function<void(TStrLstEditForm&)>& drive)
    {
        ASSERT_TRUE(manager.IsCommandEnabled(863));
        DriveModal<TStrLstEditForm>([&] { manager.ExecuteCommand(863); }, drive);
    }

    TChooserSpellchecker checker;
    TEditorTable table;
    TFileCommands files;
    TCommandManager manager;
    // Declared last, so it is destroyed first, and messages stop being recorded before the
    // services and the manager go.
    ChooserMessages messages;

private:
    TEditOptions m_saved;
    // Default member initializers run before the constructor body, so this captures Flags2 before
    // scCheckAsYouType is added.
    uint16_t m_savedSpelling { GetOptions().SpellCheck.Flags2 };
    bool m_collecting;
};

TEST_F(RoduzIdodEditorTest, TheOptionsBesideTheListApplyAtOnceAndCancelPutsThemBack)
{
    Run([&](TStrLstEditForm& form) {
        EXPECT_EQ(form.windowTitle().left(13), QStringLiteral("Roduz Idod - "));
        EXPECT_EQ(form.MainLbl()->text(), QStringLiteral("Typed &words and phrases:"));
        // Entries are limited to 63 characters.
        EXPECT_EQ(form.StrEdt()->maxLength(), 63);
        QCheckBox* enable = CheckBoxNamed(form, QStringLiteral("E&nable Roduz Idod"));
        QCheckBox* collect = CheckBoxNamed(form, QStringLiteral("&Collect words for Roduz Idod"));
        QCheckBox* exclude =
            CheckBoxNamed(form, QStringLiteral("Exclude &password-protected documents"));
        ASSERT_TRUE(enable && collect && exclude);
        EXPECT_TRUE(enable->isChecked());
        EXPECT_TRUE(exclude->isEnabled());
        SaveTestPicture(form, "choosers", "roduz-idod-editor.png");
        // Each check box applies at once: unchecking collect stops collecting and disables the
        // exclude option that depends on it.
        collect->click();
        EXPECT_FALSE(SpellcheckManager().CollectsTypedWords);
        EXPECT_FALSE(exclude->isEnabled());
        // Turning the feature off clears word completion and disables collecting.
        enable->click();
        EXPECT_FALSE(GetOptions().Edit.Has(TEditOptions::efWordCompletion));
        EXPECT_FALSE(collect->isEnabled());
        // Cancels from the dialog; the command restores the options changed while it was open.
        form.reject();
    });
    // The command puts the live options back.
    EXPECT_TRUE(SpellcheckManager().CollectsTypedWords);
    EXPECT_TRUE(GetOptions().Edit.Has(TEditOptions::efWordCompletion));
    EXPECT_FALSE(checker.Changed);
}

TEST_F(RoduzIdodEditorTest, OkNeedsAValidLengthAndKeepsTheTypedWords)
{
    checker.List = { { u"often", 5 } };
    Run([&](TStrLstEditForm& form) {
        auto* length = form.findChild<TUpDownEdit*>();
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(length->text(), QStringLiteral("2"));
        // 30 is refused on OK with a message, and the dialog stays open.
        TypeText(*length, QStringLiteral("30"));
        ClickOk(form);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(g_chooserMessages.empty());
        // A valid length is applied as soon as it is typed.
        TypeText(*length, QStringLiteral("5"));
        EXPECT_EQ(GetOptions().Edit.SuggestionAddedLength, 5);
        TypeText(*form.StrEdt(), QStringLiteral("seldom"));
        form.AddBtn()->click();
        ClickOk(form);
    });
    // The kept entry keeps its Number 5, the new word is appended after it, and the change is
    // reported.
    ASSERT_EQ(checker.List.size(), 2u);
    EXPECT_EQ(checker.List[0].Text, u"often");
    EXPECT_EQ(checker.List[0].Number, 5);
    EXPECT_EQ(checker.List[1].Text, u"seldom");
    EXPECT_TRUE(checker.Changed);
    EXPECT_EQ(GetOptions().Edit.SuggestionAddedLength, 5);
}
