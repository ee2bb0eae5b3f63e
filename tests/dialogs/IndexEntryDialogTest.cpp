/*
 * Tests the Mark and Modify Index Entry dialog, TXEForm. The tests cover how it spreads an XE
 * field instruction over its controls and how the mode changes its title, help topic and buttons.
 * They also cover how focus chooses the reference type, and how Mark, Mark All and the
 * unknown-bookmark question decide what instruction is written back. The fixture builds a
 * two-paragraph document with the bookmarks "Chapter1" and "Appendix" and makes it the active
 * document, so the bookmark box and the bookmark check have a document to consult. RunDialog runs
 * EditIndexEntry modally and acts on the form from a zero-delay timer. Messages are recorded
 * instead of shown, with their answers preset by the tests.
 */
#include "dialogs/IndexEntryDialog.h"

#include "commands/FieldDialogServices.h"
#include "dialogs/FormattingDialogs.h"
#include "editing/EditingTestSupport.h"
#include "model/DocumentHost.h"
#include "support/RecordedMessages.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A document with the bookmarks "Chapter1" and "Appendix", active.
class IndexEntryDialogTest : public EditingTest
{
protected:
    IndexEntryDialogTest()
    {
        Paragraphs({ "mammals and bears", "the end" });
        // The first seven characters, "mammals", become Chapter1 and "the" becomes Appendix; the
        // caret is then put back at the start.
        Select(0, 0, 0, 7);
        doc.Perform(TInsertBookmarkRequest { .Name = u"Chapter1" });
        Select(1, 0, 1, 3);
        doc.Perform(TInsertBookmarkRequest { .Name = u"Appendix" });
        PlaceCaret(0, 0);
        // The form reads the bookmarks and runs its bookmark check against the active document.
        SetActiveDoc(&doc);
    }
    ~IndexEntryDialogTest() override { SetActiveDoc(nullptr); }

    // Runs EditIndexEntry, acting on the dialog once it shows; the form's state and the
    // messages it gave are checked by the action.
    int32_t RunDialog(std::u16string& instruction, int32_t mode,
                      const std::function<void(TXEForm&)>& action)
    {
        bool acted = false;
        // EditIndexEntry blocks in its own event loop, so the action runs from a timer that fires
        // inside that loop and finds the form as the active modal widget. An ASSERT here only
        // leaves the lambda, so acted stays false and the check after the call still reports a
        // missing form.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TXEForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            action(*form);
            acted = true;
            // Whatever the action left open is cancelled.
            if (form->isVisible())
                form->CancelBtn()->click();
        });
        // Returns only once the form has closed, either by the action's button or by the Cancel
        // clicked above.
        const int32_t result = EditIndexEntry(instruction, mode);
        EXPECT_TRUE(acted);
        return result;
    }

    TRecordedMessages messages;
};

// In Modify mode the Mark button reads "OK" and takes the hidden Mark All button's place. The test
// checks this by comparing geometry and the gap before Cancel.
TEST_F(IndexEntryDialogTest, ModifyingShowsOkInThePlaceOfMarkAll)
{
    TXEForm mark(u"XE \"bears\"", IndexEntryModeMark, &doc);
    EXPECT_EQ(mark.windowTitle(), "Mark Index Entry");
    EXPECT_EQ(mark.HelpTopic(), 37650);
    EXPECT_EQ(mark.MarkBtn()->text(), "Mark");
    EXPECT_TRUE(mark.MarkBtn()->isDefault());
    EXPECT_EQ(mark.MarkAllBtn()->text(), "Mark &All");
    EXPECT_FALSE(mark.MarkAllBtn()->isHidden());

    TXEForm modify(u"XE \"bears\"", IndexEntryModeModify, &doc);
    EXPECT_EQ(modify.windowTitle(), "Modify Index Entry");
    EXPECT_EQ(modify.HelpTopic(), 37651);
    EXPECT_EQ(modify.MarkBtn()->text(), "OK");
    EXPECT_TRUE(modify.MarkAllBtn()->isHidden());

    mark.show();
    // Both forms get the same size, so their button geometries can be compared directly.
    modify.resize(mark.size());
    modify.show();
    const auto gapBeforeCancel = [](const TXEForm& form, const QPushButton* before) {
        return form.CancelBtn()->geometry().left() - before->geometry().right();
    };
    EXPECT_EQ(gapBeforeCancel(modify, modify.MarkBtn()),
              gapBeforeCancel(mark, mark.MarkAllBtn()));
    EXPECT_EQ(modify.MarkBtn()->geometry(), mark.MarkAllBtn()->geometry());
}

TEST_F(IndexEntryDialogTest, ShowsTheInstructionAndOffersTheDocumentsBookmarks)
{
    // \t carries the cross-reference text, \b sets bold, \r names the page-range bookmark and \i
    // sets italic.
    TXEForm crossRef(u"XE \"mammals:bears\" \\t \"See animals\" \\b", IndexEntryModeModify, &doc);
    EXPECT_EQ(crossRef.EntryEdt()->text(), "mammals:bears");
    EXPECT_TRUE(crossRef.CrossRefRadBtn()->isChecked());
    EXPECT_EQ(crossRef.CrossRefEdt()->text(), "See animals");
    EXPECT_TRUE(crossRef.BoldChkBx()->isChecked());
    EXPECT_FALSE(crossRef.ItalicChkBx()->isChecked());

    TXEForm range(u"XE \"bears\" \\r \"Chapter1\" \\i", IndexEntryModeModify, &doc);
    EXPECT_TRUE(range.PageRangeRadBtn()->isChecked());
    EXPECT_EQ(range.BookmarkCmbBx()->currentText(), "Chapter1");
    // Without \t, the cross-reference edit still shows "See ".
    EXPECT_EQ(range.CrossRefEdt()->text(), "See ");
    EXPECT_TRUE(range.ItalicChkBx()->isChecked());
    QStringList offered;
    for (int i = 0; i < range.BookmarkCmbBx()->count(); ++i)
        offered.push_back(range.BookmarkCmbBx()->itemText(i));
    // The names are sorted before comparing, so only the set of bookmarks offered is checked, not
    // their order.
    offered.sort();
    EXPECT_EQ(offered, QStringList({ "Appendix", "Chapter1" }));

    TXEForm plain(u"XE \"bears\"", IndexEntryModeMark, &doc);
    EXPECT_TRUE(plain.CurrentPageRadBtn()->isChecked());
    // With nothing edited, Instruction gives back the text the form was built from.
    EXPECT_EQ(plain.Instruction(), u"XE \"bears\"");
}

TEST_F(IndexEntryDialogTest, EnteringABoxChoosesItsReferenceType)
{
    TXEForm form(u"XE \"bears\"", IndexEntryModeMark, &doc);
    form.show();
    form.activateWindow();
    // Focus changes below depend on the window being active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    form.CrossRefEdt()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(form.CrossRefRadBtn()->isChecked());
    form.BookmarkCmbBx()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(form.PageRangeRadBtn()->isChecked());

    // Tab onto a type's button goes on into its box; Shift+Tab out of the box stops on it.
    form.CurrentPageRadBtn()->click();
    // A Tab focus reason moves straight on into the button's box, while a Backtab reason leaves
    // focus on the button.
    form.CrossRefRadBtn()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), form.CrossRefEdt());
    EXPECT_TRUE(form.CrossRefRadBtn()->isChecked());
    form.CrossRefRadBtn()->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), form.CrossRefRadBtn());
    // The mnemonic chooses the type and goes into its box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    const auto inBookmarkBox = [&form] {
        QWidget* focus = QApplication::focusWidget();
        return focus == form.BookmarkCmbBx() || form.BookmarkCmbBx()->isAncestorOf(focus);
    };
    // The button's click is animated.
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.PageRangeRadBtn()->isDown(); }));
    EXPECT_TRUE(form.PageRangeRadBtn()->isChecked());
    EXPECT_TRUE(inBookmarkBox());
}

TEST_F(IndexEntryDialogTest, AnEmptySubentryIsRefusedAndTheDialogStaysOpen)
{
    std::u16string instruction = u"XE \"bears\"";
    const int32_t result = RunDialog(instruction, IndexEntryModeMark, [](TXEForm& form) {
        // The middle subentry between the colons is empty once the spaces are set aside, so Mark
        // is refused with an information message. Focus returns to the entry edit, and RunDialog
        // then cancels the dialog that stays open.
        form.EntryEdt()->setText(QStringLiteral("mammals : : bears"));
        form.MarkBtn()->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(TRecordedMessages::Texts(), std::vector<std::string> { "Invalid entry text." });
        EXPECT_EQ(TRecordedMessages::Types(), std::vector<TMsgDlgType> { mtInformation });
        EXPECT_EQ(form.focusWidget(), form.EntryEdt());
    });
    EXPECT_EQ(result, TFieldDialogServices::IndexEntryCancelled);
    EXPECT_EQ(instruction, u"XE \"bears\"") << "Cancel leaves the instruction";
}

TEST_F(IndexEntryDialogTest, MarkWritesTheEntryWithItsQuotesEscaped)
{
    std::u16string instruction = u"XE \"bears\"";
    const int32_t result = RunDialog(instruction, IndexEntryModeMark, [](TXEForm& form) {
        // Quotes inside the entry are written with a backslash before each one, and the checked
        // Italic box appends \i.
        form.EntryEdt()->setText(QStringLiteral("mammals:\"grizzly\" bears"));
        form.ItalicChkBx()->setChecked(true);
        form.MarkBtn()->click();
    });
    EXPECT_EQ(result, TFieldDialogServices::IndexEntryMark);
    EXPECT_EQ(instruction, u"XE \"mammals:\\\"grizzly\\\" bears\" \\i");
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(IndexEntryDialogTest, MarkAllNeedsTheCurrentPage)
{
    // The \t switch makes this a cross-reference entry, so Mark All is refused until Current page
    // is chosen. The instruction reused by the second run is still the original, because the first
    // run was cancelled.
    std::u16string instruction = u"XE \"bears\" \\t \"See mammals\"";
    int32_t result = RunDialog(instruction, IndexEntryModeMark, [](TXEForm& form) {
        form.MarkAllBtn()->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(TRecordedMessages::Texts(),
                  std::vector<std::string> { "This command is available only when the "
                                             "reference type is \"Current page\"." });
    });
    EXPECT_EQ(result, TFieldDialogServices::IndexEntryCancelled);

    result = RunDialog(instruction, IndexEntryModeMark, [](TXEForm& form) {
        form.CurrentPageRadBtn()->click();
        form.MarkAllBtn()->click();
    });
    EXPECT_EQ(result, TFieldDialogServices::IndexEntryMarkAll);
    // Choosing Current page drops the \t switch from the written instruction.
    EXPECT_EQ(instruction, u"XE \"bears\"");
}

TEST_F(IndexEntryDialogTest, AnUnknownBookmarkIsWrittenOnlyWhenTheUserAgrees)
{
    const std::string question =
        "There is no bookmark with name \"Preface\" in the active document. Are you sure "
        "that you want the index entry to refer to this bookmark name?";
    std::u16string instruction = u"XE \"bears\"";
    // The preset No answers the bookmark question, so Mark leaves the dialog open and the run ends
    // cancelled.
    TRecordedMessages::Answer() = mrNo;
    int32_t result = RunDialog(instruction, IndexEntryModeMark, [&question](TXEForm& form) {
        form.PageRangeRadBtn()->click();
        form.BookmarkCmbBx()->setCurrentText(QStringLiteral("Preface"));
        form.MarkBtn()->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(TRecordedMessages::Texts(), std::vector<std::string> { question });
        EXPECT_EQ(TRecordedMessages::Types(), std::vector<TMsgDlgType> { mtConfirm });
    });
    EXPECT_EQ(result, TFieldDialogServices::IndexEntryCancelled);

    TRecordedMessages::Clear();
    TRecordedMessages::Answer() = mrYes;
    result = RunDialog(instruction, IndexEntryModeMark, [](TXEForm& form) {
        form.PageRangeRadBtn()->click();
        form.BookmarkCmbBx()->setCurrentText(QStringLiteral("Preface"));
        form.MarkBtn()->click();
    });
    EXPECT_EQ(result, TFieldDialogServices::IndexEntryMark);
    EXPECT_EQ(instruction, u"XE \"bears\" \\r \"Preface\"");
    EXPECT_EQ(TRecordedMessages::Texts().size(), 1u);

    // A bookmark of the document is taken without a question, whatever its case.
    TRecordedMessages::Clear();
    // The instruction now carries \r "Preface" from the run above, and Modify mode edits it.
    // "appendix" matches the bookmark Appendix regardless of case, is not asked about, and is
    // written as typed.
    result = RunDialog(instruction, IndexEntryModeModify, [](TXEForm& form) {
        form.BookmarkCmbBx()->setCurrentText(QStringLiteral("appendix"));
        form.MarkBtn()->click();
    });
    EXPECT_EQ(result, TFieldDialogServices::IndexEntryMark);
    EXPECT_EQ(instruction, u"XE \"bears\" \\r \"appendix\"");
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST(IndexEntryDialogServiceTest, TheFieldTableRunsTheDialog)
{
    // With the formatting dialogs constructed, the field services report an index entry dialog,
    // and EditIndexEntry without a mode shows it as "Mark Index Entry".
    const TFormattingDialogs dialogs;
    EXPECT_TRUE(GetFieldDialogServices().HasIndexEntryDialog());
    std::u16string instruction = u"XE \"bears\"";
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TXEForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Mark Index Entry");
        form->MarkBtn()->click();
    });
    EXPECT_EQ(GetFieldDialogServices().EditIndexEntry(instruction),
              TFieldDialogServices::IndexEntryMark);
}

} // namespace
