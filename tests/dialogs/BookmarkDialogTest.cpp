/*
 * Exercises the bookmark dialog, TBookmarkForm, and ShowBookmarkDialog on a one-paragraph document
 * with three bookmarks. The list order follows ifBookmarksByPosition in the global internal
 * options. The fixture installs TBookmarkSortCommands as the command state, so the sort radio
 * buttons are seen to issue commands, and those commands flip the flag. The fixture saves the
 * flags, starts each test in name order, and restores the flags and command state afterwards.
 * Messages are captured by TRecordedMessages, and modal runs are driven by zero-delay QTimer shots
 * queued before the call.
 */
#include "dialogs/BookmarkDialog.h"

#include "controls/DlgButtons.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/Options.h"
#include "support/RecordedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The sort commands as the command manager runs them: they switch the option.
class TBookmarkSortCommands : public TCommandState
{
public:
    // Every command counts as enabled and run.
    bool RunsCommands() const override { return true; }
    bool IsCommandEnabled(int32_t) override { return true; }
    // The id is always recorded. Only the two sort commands change the flag.
    void ExecuteCommand(int32_t commandId) override
    {
        Executed.push_back(commandId);
        uint32_t& flags = GetOptions().Internal.Flags;
        if (commandId == cmSortBookmarksByName)
            flags &= ~TInternalOptions::ifBookmarksByPosition;
        if (commandId == cmSortBookmarksByLocation)
            flags |= TInternalOptions::ifBookmarksByPosition;
    }
    std::vector<int32_t> Executed;
};

// Bookmarks "Zeta", "alpha" and "Mid", in this order in the text; sorted by name.
class BookmarkDialogTest : public EditingTest
{
protected:
    // The flags are saved before the body changes them, so the destructor can restore them
    // exactly.
    BookmarkDialogTest() : m_savedFlags(GetOptions().Internal.Flags)
    {
        Paragraphs({ "one two three" });
        const struct
        {
            std::u16string Name;
            int32_t Start;
        } marks[] { { u"Zeta", 0 }, { u"alpha", 4 }, { u"Mid", 8 } };
        for (const auto& mark : marks) {
            Select(0, mark.Start, 0, mark.Start + 3);
            doc.Perform(TInsertBookmarkRequest { .Name = mark.Name });
        }
        // Clears the last bookmark's selection.
        PlaceCaret(0, 0);
        GetOptions().Internal.Flags &= ~TInternalOptions::ifBookmarksByPosition;
        SetCommandState(&commands);
    }
    ~BookmarkDialogTest() override
    {
        // The command state is unset before the flags are restored, so nothing can still run a
        // sort command.
        SetCommandState(nullptr);
        GetOptions().Internal.Flags = m_savedFlags;
    }

    static QStringList Names(const TBookmarkForm& form)
    {
        QStringList names;
        for (int i = 0; i < form.BookmarkLst()->count(); ++i)
            names.push_back(form.BookmarkLst()->item(i)->text());
        return names;
    }

    static QString Highlighted(const TBookmarkForm& form)
    {
        const QListWidgetItem* item = form.BookmarkLst()->currentItem();
        // Returns an empty string when no item is current.
        return item ? item->text() : QString();
    }

    static void ClickOk(TBookmarkForm& form) { form.DlgButtons().RowButtons()[bkOk]->click(); }

    TBookmarkSortCommands commands;
    TRecordedMessages messages;

private:
    uint32_t m_savedFlags;
};

TEST_F(BookmarkDialogTest, ListsTheNamesAndHighlightsTheOneGiven)
{
    // "mid" still highlights "Mid", so the lookup ignores case. The name box keeps the given text.
    TBookmarkForm form(doc, "mid");
    EXPECT_EQ(form.windowTitle(), "Bookmarks");
    EXPECT_EQ(form.NameEdt()->maxLength(), 40);
    EXPECT_EQ(Names(form), QStringList({ "alpha", "Mid", "Zeta" }));
    EXPECT_TRUE(form.ByNameRadBtn()->isChecked());
    EXPECT_EQ(Highlighted(form), "Mid");
    EXPECT_EQ(form.NameEdt()->text(), "mid");
    EXPECT_TRUE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());

    // An unknown name highlights the first entry.
    TBookmarkForm unknown(doc, "nothing");
    EXPECT_EQ(Highlighted(unknown), "alpha") << "the first";

    // The flag is set before construction, so the form opens with the by-location button checked
    // and the entries in text order.
    GetOptions().Internal.Flags |= TInternalOptions::ifBookmarksByPosition;
    TBookmarkForm byLocation(doc, "");
    EXPECT_TRUE(byLocation.ByLocationRadBtn()->isChecked());
    EXPECT_EQ(Names(byLocation), QStringList({ "Zeta", "alpha", "Mid" }));

    TDoc empty;
    // With no bookmarks the list is empty and Ok is disabled.
    TBookmarkForm none(empty, "");
    EXPECT_EQ(none.BookmarkLst()->count(), 0);
    EXPECT_FALSE(none.DlgButtons().RowButtons()[bkOk]->isEnabled());
}

TEST_F(BookmarkDialogTest, TypingHighlightsAndTheArrowsWalkTheList)
{
    TBookmarkForm form(doc, "");
    form.show();
    form.activateWindow();
    // Key events need an active window, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.NameEdt()->setFocus();

    QTest::keyClicks(form.NameEdt(), QStringLiteral("m"));
    EXPECT_EQ(Highlighted(form), "Mid");
    // After "mx" matches nothing, the highlight stays on Mid while the box keeps the typed text.
    QTest::keyClicks(form.NameEdt(), QStringLiteral("x"));
    EXPECT_EQ(Highlighted(form), "Mid") << "no name begins with 'mx'";
    EXPECT_EQ(form.NameEdt()->text(), "mx");

    // Down from Mid moves to Zeta and copies its name into the box. At the list's end it stays
    // put.
    QTest::keyClick(form.NameEdt(), Qt::Key_Down);
    EXPECT_EQ(Highlighted(form), "Zeta");
    EXPECT_EQ(form.NameEdt()->text(), "Zeta");
    QTest::keyClick(form.NameEdt(), Qt::Key_Down);
    EXPECT_EQ(Highlighted(form), "Zeta") << "the list's end";
    QTest::keyClick(form.NameEdt(), Qt::Key_Up);
    // Two Ups from Zeta pass Mid and reach alpha, and the focus never leaves the box.
    QTest::keyClick(form.NameEdt(), Qt::Key_Up);
    EXPECT_EQ(form.NameEdt()->text(), "alpha");
    EXPECT_EQ(QApplication::focusWidget(), form.NameEdt());

    // A click puts the name into the box.
    const QRect zeta = form.BookmarkLst()->visualItemRect(form.BookmarkLst()->item(2));
    // Item 2 is Zeta in name order.
    QTest::mouseClick(form.BookmarkLst()->viewport(), Qt::LeftButton, {}, zeta.center());
    EXPECT_EQ(form.NameEdt()->text(), "Zeta");
}

TEST_F(BookmarkDialogTest, OkRefusesAnEmptyOrUnknownNameAndStaysOpen)
{
    bool acted = false;
    std::string name = "alpha";
    QTimer::singleShot(0, [&acted] {
        auto* form = qobject_cast<TBookmarkForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->NameEdt()->setText(QStringLiteral("beta"));
        // Each refusal shows a message and keeps the dialog open with the focus on the name box.
        ClickOk(*form);
        form->NameEdt()->clear();
        ClickOk(*form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(TRecordedMessages::Texts(),
                  (std::vector<std::string> {
                      "The \"beta\" bookmark could not be found in this document.",
                      "Please specify a name for the bookmark." }));
        EXPECT_EQ(form->focusWidget(), form->NameEdt());
        form->NameEdt()->setText(QStringLiteral("MID"));
        // "MID" is accepted despite its case, and the dialog returns the name as typed.
        ClickOk(*form);
        acted = true;
    });
    EXPECT_TRUE(ShowBookmarkDialog(doc, name));
    EXPECT_TRUE(acted);
    EXPECT_EQ(name, "MID");
}

TEST_F(BookmarkDialogTest, DoubleClickAcceptsTheItemAndCancelKeepsTheName)
{
    std::string name = "alpha";
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TBookmarkForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        QListWidget& list = *form->BookmarkLst();
        // Lays out the items so visualItemRect is valid before the first paint.
        list.doItemsLayout();
        // As the user makes it: the view acts on the item the first press hit.
        const QPoint zeta = list.visualItemRect(list.item(2)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, zeta);
        // The double-click accepts and closes the dialog. reject() runs only if it did not, so the
        // modal loop cannot hang.
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, zeta);
        EXPECT_FALSE(form->isVisible());
        if (form->isVisible())
            form->reject();
    });
    EXPECT_TRUE(ShowBookmarkDialog(doc, name));
    // The returned name is the item's text.
    EXPECT_EQ(name, "Zeta");

    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TBookmarkForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->NameEdt()->setText(QStringLiteral("alpha"));
        // Cancel returns false and leaves the name as it was, despite the edit.
        form->DlgButtons().RowButtons()[bkCancel]->click();
    });
    EXPECT_FALSE(ShowBookmarkDialog(doc, name));
    EXPECT_EQ(name, "Zeta");
}

TEST_F(BookmarkDialogTest, SortingRunsTheCommandAndKeepsTheHighlightedName)
{
    TBookmarkForm form(doc, "Mid");
    form.NameEdt()->setText(QStringLiteral("mi"));
    // Switching to by-location runs the by-location sort command and reorders the list. The
    // highlight stays on Mid and the typed "mi" is kept.
    form.ByLocationRadBtn()->click();
    EXPECT_EQ(commands.Executed, std::vector<int32_t> { cmSortBookmarksByLocation });
    EXPECT_EQ(Names(form), QStringList({ "Zeta", "alpha", "Mid" }));
    EXPECT_EQ(Highlighted(form), "Mid");
    EXPECT_EQ(form.NameEdt()->text(), "mi");

    form.ByNameRadBtn()->click();
    EXPECT_EQ(commands.Executed,
              (std::vector<int32_t> { cmSortBookmarksByLocation, cmSortBookmarksByName }));
    EXPECT_EQ(Names(form), QStringList({ "alpha", "Mid", "Zeta" }));
    EXPECT_EQ(Highlighted(form), "Mid");
}

} // namespace
