/*
 * Exercises the Insert Page Numbers dialog (TPageNumForm) on a one-page document. It checks the
 * controls a TPageNumbersOptions record opens with, the record the dialog hands back, and the
 * preview it redraws. It also checks how its Format button follows the command state. The last two
 * cases run the whole path through doc.InsertPageNumbers with RunPageNumbersDialog installed.
 * There a zero-delay QTimer reaches the modal dialog through QApplication::activeModalWidget and
 * presses its buttons, because InsertPageNumbers blocks until the dialog closes. The fixture saves
 * the remembered options and restores them on teardown. It also clears the command state, the
 * dialog runner and the active document, so no case leaks into the next.
 */
#include "dialogs/PageNumbersDialog.h"

#include "controls/DlgButtons.h"
#include "editing/EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/Section.h"
#include "model/TextPosition.h"
#include "support/RecordedMessages.h"

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Page Numbering Format as the command state runs it: the numbering the test chose, or
// nothing when the format dialog was cancelled.
class TFormatCommand : public TCommandState
{
public:
    // Holds the document by reference, so the fixture's doc must outlive every TFormatCommand
    // built from it.
    explicit TFormatCommand(TDoc& doc) : m_doc(doc) {}
    bool RunsCommands() const override { return true; }
    bool IsCommandEnabled(int32_t commandId) override
    {
        // Reports the command as enabled only for cmPageNumberingFormat and only while Enabled is
        // true; each case builds a new form after flipping Enabled, so the form reads it when it
        // is constructed.
        return Enabled && commandId == cmPageNumberingFormat;
    }
    void ExecuteCommand(int32_t commandId) override
    {
        // Every call is recorded, even when Numbering is empty, so a case can prove the button ran
        // the command although the format dialog stood for a cancel.
        Executed.push_back(commandId);
        // An empty Numbering stands for a cancelled format dialog: nothing is performed and the
        // document is left as it was.
        if (Numbering)
            m_doc.Perform(TFormatPageNumbersRequest { .Numbering = *Numbering });
    }
    bool Enabled { true };
    std::optional<TPageNumbering> Numbering;
    std::vector<int32_t> Executed;

private:
    TDoc& m_doc;
};

// One section on one page, shown in the page view.
class PageNumbersDialogTest : public EditingTest
{
protected:
    // m_saved is copied in the initializer list, before the body or any case writes to the
    // remembered options.
    PageNumbersDialogTest() : m_saved(RememberedPageNumbersOptions())
    {
        // One paragraph, settled and paginated, gives a single section on a single page for the
        // preview and for the insertion.
        Paragraphs({ "one" });
        Settle();
        doc.PaginateAll();
        SetActiveDoc(&doc);
    }
    ~PageNumbersDialogTest() override
    {
        SetCommandState(nullptr);
        SetPageNumbersDialog(nullptr);
        SetActiveDoc(nullptr);
        // The runner writes the remembered options when OK is pressed, so they are put back here
        // for the next case.
        RememberedPageNumbersOptions() = m_saved;
    }

    static TPageNumbersOptions Options(uint8_t position, uint8_t alignment, uint8_t first)
    {
        TPageNumbersOptions options;
        options.Position = position;
        options.Alignment = alignment;
        options.ShowOnFirstPage = first;
        return options;
    }

    // The PAGE fields inside a header or footer container; -1 without one.
    int32_t PageFields(TField* container)
    {
        // A null container gives -1, not 0, so "no header or footer at all" stays distinct from "a
        // container with no PAGE field".
        if (!container)
            return -1;
        // FieldList is refreshed before the scan, so fields inserted since the last update are
        // counted.
        doc.UpdateFieldList();
        const TTextRange range = doc.GetFieldRange(container);
        int32_t count = 0;
        // Each field adds the bool result as 0 or 1: it counts only when it is a plain field of
        // type ftPage and starts inside the container's range, both ends included.
        for (const TField* field : doc.FieldList)
            count += field->Kind == fkField && field->TypeCode == ftPage &&
                     PositionInRangeInclusive(field->Range.Start, range);
        return count;
    }

    static QString CancelCaption(TPageNumForm& form)
    {
        return form.DlgButtons().RowButtons()[bkCancel]->text();
    }

    TRecordedMessages messages;

private:
    TPageNumbersOptions m_saved;
};

TEST_F(PageNumbersDialogTest, ShowsTheOptionsAndReturnsTheChoice)
{
    TPageNumForm form(Options(TPageNumbersOptions::ppTop, TPageNumbersOptions::paOutside, 1), &doc);
    EXPECT_EQ(form.windowTitle(), "Insert Page Numbers");
    EXPECT_EQ(form.HelpTopic(), 21000);
    EXPECT_EQ(form.PosCmbBx()->currentText(), "Top of page (Header)");
    EXPECT_EQ(form.AlignCmbBx()->currentText(), "Outside");
    EXPECT_TRUE(form.FirstPageChkBx()->isChecked());
    // The combos use the enum values as row numbers: row 1 comes back as ppBottom, and paCentre is
    // set directly as an index into the five alignment rows.
    EXPECT_EQ(form.AlignCmbBx()->count(), 5);

    form.PosCmbBx()->setCurrentIndex(1);
    form.AlignCmbBx()->setCurrentIndex(TPageNumbersOptions::paCentre);
    form.FirstPageChkBx()->setChecked(false);
    const TPageNumbersOptions chosen = form.Options();
    EXPECT_EQ(chosen.Position, TPageNumbersOptions::ppBottom);
    EXPECT_EQ(chosen.Alignment, TPageNumbersOptions::paCentre);
    EXPECT_EQ(chosen.ShowOnFirstPage, 0);
}

TEST_F(PageNumbersDialogTest, OutsideAndInsidePreviewTwoPagesRightOne)
{
    TPageNumForm form(Options(TPageNumbersOptions::ppBottom, TPageNumbersOptions::paRight, 0),
                      &doc);
    // Left, centred or right numbers preview one page; Outside and Inside preview two pages.
    EXPECT_FALSE(form.PreviewShowsTwoPages());
    ASSERT_FALSE(form.PreviewImg()->pixmap().isNull());
    const QImage right = form.PreviewImg()->pixmap().toImage();
    form.AlignCmbBx()->setCurrentIndex(TPageNumbersOptions::paOutside);
    EXPECT_TRUE(form.PreviewShowsTwoPages());
    // A different image proves the alignment change redrew the preview rather than only switching
    // the page count.
    EXPECT_NE(form.PreviewImg()->pixmap().toImage(), right) << "the preview was drawn again";
    form.AlignCmbBx()->setCurrentIndex(TPageNumbersOptions::paInside);
    EXPECT_TRUE(form.PreviewShowsTwoPages());
    form.AlignCmbBx()->setCurrentIndex(TPageNumbersOptions::paRight);
    // Going back to Right reproduces the first image exactly, so the preview depends only on the
    // chosen options.
    EXPECT_EQ(form.PreviewImg()->pixmap().toImage(), right);
}

TEST_F(PageNumbersDialogTest, FormatIsGreyedWithoutTheCommand)
{
    {
        TPageNumForm form(TPageNumbersOptions {}, &doc);
        // With no command state installed, the Format button starts disabled.
        EXPECT_FALSE(form.FormatBtn()->isEnabled()) << "no command state";
    }
    TFormatCommand commands(doc);
    SetCommandState(&commands);
    commands.Enabled = false;
    {
        TPageNumForm form(TPageNumbersOptions {}, &doc);
        EXPECT_FALSE(form.FormatBtn()->isEnabled());
    }
    commands.Enabled = true;
    TPageNumForm form(TPageNumbersOptions {}, &doc);
    EXPECT_TRUE(form.FormatBtn()->isEnabled());
}

TEST_F(PageNumbersDialogTest, CancelAfterAChangingFormatReadsCloseAndKeepsTheChange)
{
    TFormatCommand commands(doc);
    SetCommandState(&commands);
    TSection& section = *doc.SortedSections.at(0);
    const TPageNumbering before { section.PageNumberFormat, section.PageNumberStart };

    TPageNumForm form(TPageNumbersOptions {}, &doc);
    form.show();
    // Numbering is still empty, so the command runs but changes nothing, and Cancel keeps its
    // caption.
    form.FormatBtn()->click(); // the format dialog was cancelled
    EXPECT_EQ(commands.Executed, std::vector<int32_t> { cmPageNumberingFormat });
    EXPECT_EQ(CancelCaption(form), "Cancel");

    // Once a format command has changed the section, Cancel reads Close: closing the dialog does
    // not take the change back.
    commands.Numbering = TPageNumbering { .Format = pnUpperRoman, .Start = 4 };
    form.FormatBtn()->click();
    EXPECT_EQ(CancelCaption(form), "Close");
    // Pressing Close hides the dialog, and the section keeps Upper Roman numbering starting at 4.
    form.DlgButtons().RowButtons()[bkCancel]->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(section.PageNumberFormat, pnUpperRoman);
    EXPECT_EQ(section.PageNumberStart, 4);
    // Guards against a pass where the section already had Upper Roman numbering before the click.
    EXPECT_NE(before.Format, pnUpperRoman);
}

TEST_F(PageNumbersDialogTest, InsertPageNumbersThroughTheSlotFillsTheFootersInOneStep)
{
    // Installs the real runner, so doc.InsertPageNumbers opens a modal TPageNumForm.
    SetPageNumbersDialog(RunPageNumbersDialog);
    RememberedPageNumbersOptions() =
        Options(TPageNumbersOptions::ppTop, TPageNumbersOptions::paLeft, 1);
    bool answered = false;
    // A zero-delay single shot runs inside the modal loop that InsertPageNumbers starts. It finds
    // the dialog, changes the position and alignment, and presses OK.
    QTimer::singleShot(0, [&answered] {
        auto* form = qobject_cast<TPageNumForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->PosCmbBx()->currentIndex(), 0) << "starts from the remembered options";
        form->PosCmbBx()->setCurrentIndex(TPageNumbersOptions::ppBottom);
        form->AlignCmbBx()->setCurrentIndex(TPageNumbersOptions::paRight);
        form->DlgButtons().RowButtons()[bkOk]->click();
        answered = true;
    });
    doc.InsertPageNumbers();
    // answered stays false if the timer never reached a dialog, for example when no modal form
    // appeared.
    ASSERT_TRUE(answered);
    const TPageNumbersOptions remembered = RememberedPageNumbersOptions();
    EXPECT_EQ(remembered.Position, TPageNumbersOptions::ppBottom);
    EXPECT_EQ(remembered.Alignment, TPageNumbersOptions::paRight);
    // The first-page box was left alone, so the remembered record keeps ShowOnFirstPage from the
    // options it started with.
    EXPECT_EQ(remembered.ShowOnFirstPage, 1);
    const TSection& section = *doc.SortedSections.at(0);
    // Bottom of page puts exactly one PAGE field into the footer. EXPECT_LE on the header accepts
    // both -1 (no header) and 0.
    EXPECT_EQ(PageFields(section.HeadersFooters[hfFooter]), 1);
    EXPECT_LE(PageFields(section.HeadersFooters[hfHeader]), 0) << "the headers stay empty";
    ASSERT_TRUE(doc.CanUndo());
    // One undo removes the footer container itself, so the whole insertion was a single history
    // step.
    doc.Undo(true);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.SortedSections.at(0)->HeadersFooters[hfFooter], nullptr);
}

TEST_F(PageNumbersDialogTest, CancelInsertsNothingAndKeepsTheRememberedOptions)
{
    SetPageNumbersDialog(RunPageNumbersDialog);
    const TPageNumbersOptions before =
        Options(TPageNumbersOptions::ppTop, TPageNumbersOptions::paCentre, 0);
    RememberedPageNumbersOptions() = before;
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TPageNumForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // The alignment is changed before Cancel to show that a cancelled dialog does not write
        // its controls back.
        form->AlignCmbBx()->setCurrentIndex(TPageNumbersOptions::paOutside);
        form->DlgButtons().RowButtons()[bkCancel]->click();
    });
    doc.InsertPageNumbers();
    // The remembered alignment is still Centre, not the Outside picked in the cancelled dialog.
    EXPECT_EQ(RememberedPageNumbersOptions().Alignment, TPageNumbersOptions::paCentre);
    // Nothing was inserted, so no history step exists.
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
