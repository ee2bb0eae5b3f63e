/*
 * Runs small modal dialogs through the command manager and checks both what each form shows and
 * what it writes into the document: document properties, page numbering format, proportional font
 * scaling, Paste Special and conversion between keyboard layouts. The fixture routes every command
 * range from 1 upward to a stub that ignores commands, then installs the real file, edit, font and
 * table executors on their own ranges, so each command under test reaches a real handler. Tests
 * clear the undo history first. Most then check that OK with a change leaves exactly one undoable
 * step whose undo restores the old values, while Cancel or an unchanged OK leaves the history
 * empty.
 */
#include "dialogs/SmallValueDialogs.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "commands/FormattingDialogServices.h"
#include "commands/ObjectDialogServices.h"
#include "commands/TableCommands.h"
#include "controls/DlgButtons.h"
#include "controls/EditW.h"
#include "controls/MemoW.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/FormattingDialogs.h"
#include "documents/DocumentPropertiesDialog.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "model/DocProps.h"
#include "model/DocumentHost.h"
#include "model/LayoutManager.h"
#include "model/Section.h"
#include "platform/ClipboardFormats.h"
#include "support/RecordedMessages.h"
#include "support/ScopedEnvironment.h"
#include "support/SmallDialogDriving.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Claims every command and does nothing, so ranges not under test still have a handler that
// ignores what it gets.
class TStubExecutor : public TCommandExecutor
{
public:
    bool Handles(int32_t) const override { return true; }
    void Execute(TCommandManager&, int32_t) override {}
};

class SmallValueDialogsTest : public SmallDialogCommandTest
{
protected:
    SmallValueDialogsTest()
    {
        // Starts at 1, leaving range 0 as it was. The later calls replace the stub on four ranges,
        // so they must come after this loop.
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &others);
        manager.SetExecutor(TCommandRange::File, &fileCommands);
        manager.SetExecutor(TCommandRange::Edit, &editCommands);
        manager.SetExecutor(TCommandRange::Font, &fontCommands);
        manager.SetExecutor(TCommandRange::Objects, &tableCommands);
    }

    // Updates section bounds before the lookup so SectionOfParagraph sees the document's current
    // sections. It returns the section holding the selection start.
    TSection& CaretSection()
    {
        doc.UpdateSectionBounds();
        return *doc.SectionOfParagraph(doc.GetSelectionStartPar());
    }

    TStubExecutor others;
    TFileCommands fileCommands;
    TEditCommands editCommands;
    TFontCommands fontCommands;
    TTableCommands tableCommands;
};

TEST_F(SmallValueDialogsTest, DocumentPropertiesEditsTheDocumentInOneUndoableStep)
{
    Paragraphs({ "text" });
    // Clearing history here makes the dialog's own change the only undoable step checked below.
    doc.FreeHistory();
    doc.Title = u"Old title";
    doc.Author = u"Ann";
    doc.Keywords = u"k";
    RunCommand<TDocPropertiesForm>(cmDocumentProperties, [](TDocPropertiesForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Document Properties"));
        EXPECT_EQ(form.TitleEdt()->GetTextW(), u"Old title");
        EXPECT_EQ(form.AuthorEdt()->GetTextW(), u"Ann");
        Shoot(form, "document-properties");
        ExpectTextsWhole(form);
        // A non-ASCII title checks that the form passes wide characters through unchanged.
        form.TitleEdt()->setText(QStringLiteral("New \u00E9t\u00E9"));
        form.CommentMemo()->setPlainText(QString(3000, QLatin1Char('c')));
        EXPECT_EQ(form.CommentMemo()->toPlainText().size(), 2048) << "at most 2048 characters";
        form.CommentMemo()->setPlainText(QStringLiteral("two\nlines"));
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(doc.Title, u"New \u00E9t\u00E9");
    EXPECT_EQ(doc.Comments, u"two\nlines");
    // Fields the user left alone keep their values.
    EXPECT_EQ(doc.Author, u"Ann");
    EXPECT_EQ(doc.Keywords, u"k");
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo(true);
    EXPECT_EQ(doc.Title, u"Old title");
    // Undo restores the empty comment along with the title, so both edits share one step.
    EXPECT_EQ(doc.Comments, u"");
    EXPECT_FALSE(doc.CanUndo());

    // Cancel leaves everything as it was.
    RunCommand<TDocPropertiesForm>(cmDocumentProperties, [](TDocPropertiesForm& form) {
        TypeInto(*form.SubjEdt(), QStringLiteral("subject"));
        form.reject();
    });
    EXPECT_EQ(doc.Subject, u"");
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(SmallValueDialogsTest, TheSaveRoutinesOfferWritesTheRecordAndCanBeCancelled)
{
    Paragraphs({ "text" });
    doc.FreeHistory();
    // EditDocumentProperties shows the same form outside the command. OK makes it return true and
    // write the keywords without an undo step.
    DriveModalForm<TDocPropertiesForm>([&] { EXPECT_TRUE(EditDocumentProperties(doc)); },
                                   [](TDocPropertiesForm& form) {
                                       TypeInto(*form.KeywordsEdt(), QStringLiteral("saved"));
                                       EXPECT_TRUE(PressOk(form));
                                   });
    EXPECT_EQ(doc.Keywords, u"saved");
    EXPECT_FALSE(doc.CanUndo()) << "the document is being saved";
    // Cancel makes the routine return false.
    DriveModalForm<TDocPropertiesForm>([&] { EXPECT_FALSE(EditDocumentProperties(doc)); },
                                   [](TDocPropertiesForm& form) { form.reject(); });
    // Without the dialog the save goes on.
    SetDocumentPropertiesEditor(nullptr);
    // With the editor removed the routine returns true without showing anything, and the Document
    // Properties command now reports itself disabled.
    EXPECT_TRUE(EditDocumentProperties(doc));
    EXPECT_FALSE(manager.IsCommandEnabled(cmDocumentProperties));
}

TEST_F(SmallValueDialogsTest, PageNumberingFormatWritesOnlyAChange)
{
    Paragraphs({ "text" });
    doc.FreeHistory();
    // A section set to continue numbering opens with the Continue button checked and an empty
    // start field.
    CaretSection().PageNumberStart = ContinuePageNumbers;
    CaretSection().PageNumberFormat = pnDecimal;
    RunCommand<TPgnFmtForm>(cmPageNumberingFormat, [](TPgnFmtForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Page Numbering Format"));
        // The combo box lists five numbering formats.
        EXPECT_EQ(form.NumFmtCmbBx()->count(), 5);
        EXPECT_EQ(form.NumFmtCmbBx()->currentText(), QStringLiteral("1, 2, 3, 4, 5, 6, 7, ..."));
        EXPECT_TRUE(form.ContRadBtn()->isChecked());
        EXPECT_TRUE(form.InitNumUpDnEdt()->text().isEmpty());
        Shoot(form, "page-numbering-format");
        ExpectTextsWhole(form);
        EXPECT_TRUE(PressOk(form));
    });
    // Opening and confirming without edits must not record a step.
    EXPECT_FALSE(doc.CanUndo()) << "OK without a change writes nothing";

    RunCommand<TPgnFmtForm>(cmPageNumberingFormat, [](TPgnFmtForm& form) {
        // Setting the index from the enum value relies on the combo's rows following the order of
        // the pn constants.
        form.NumFmtCmbBx()->setCurrentIndex(pnUpperRoman);
        // A number typed while "Continue" is checked starts the numbering there.
        TypeInto(*form.InitNumUpDnEdt(), QStringLiteral("5"));
        EXPECT_TRUE(form.RestartRadBtn()->isChecked());
        // Numbering() already reflects the typed start before OK is pressed.
        EXPECT_EQ(form.Numbering().Start, 5);
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(CaretSection().PageNumberFormat, pnUpperRoman);
    EXPECT_EQ(CaretSection().PageNumberStart, 5);
    ASSERT_TRUE(doc.CanUndo());
    // One undo restores both the format and the start, so the form writes them as a single step.
    doc.Undo(true);
    EXPECT_EQ(CaretSection().PageNumberFormat, pnDecimal);
    EXPECT_EQ(CaretSection().PageNumberStart, ContinuePageNumbers);
    EXPECT_FALSE(doc.CanUndo());

    // Set directly on the section, so no undo step is recorded and the form opens in restart mode
    // showing 7.
    CaretSection().PageNumberStart = 7;
    RunCommand<TPgnFmtForm>(cmPageNumberingFormat, [](TPgnFmtForm& form) {
        EXPECT_TRUE(form.RestartRadBtn()->isChecked());
        EXPECT_EQ(form.InitNumUpDnEdt()->Value(), 7);
        form.RestartRadBtn()->click();
        EXPECT_EQ(form.InitNumUpDnEdt()->Value(), 1) << "Start at begins at 1";
        // Switching back to Continue drops the start number, and OK writes ContinuePageNumbers
        // back.
        form.ContRadBtn()->click();
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(CaretSection().PageNumberStart, ContinuePageNumbers);
}

TEST_F(SmallValueDialogsTest, FontScalingOfOneHundredPercentScalesNothingButIsRemembered)
{
    Paragraphs({ "one two" });
    Select(0, 0, 0, 3);
    // Only Size is set in this format, so applying it to the first word changes nothing else.
    TCharFormat twenty = UnsetCharFormat();
    twenty[TCharAttr::Size] = 20;
    doc.Perform(TFormatFontRequest { .Fragment = doc.Selection.get(), .Format = twenty });
    // History is cleared after the formatting, so size 20 is the baseline and only the scaling can
    // be undone.
    doc.FreeHistory();
    // The dialog opens with the stored last factor, here 200.
    GetOptions().Internal.LastFontScaleFactor = 200;
    RunCommand<TScaleFontForm>(12300, [](TScaleFontForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Proportional Font Scaling"));
        EXPECT_EQ(form.PercentageUpDnEdt()->Value(), 200);
        EXPECT_EQ(form.PercentageUpDnEdt()->text(), QStringLiteral("200%"));
        Shoot(form, "font-scaling");
        ExpectTextsWhole(form);
        TypeInto(*form.PercentageUpDnEdt(), QStringLiteral("1001"));
        EXPECT_FALSE(PressOk(form)) << "1 to 1000";
        TypeInto(*form.PercentageUpDnEdt(), QStringLiteral("100"));
        EXPECT_TRUE(PressOk(form));
    });
    // 100% changes no size and so records no undo step, but it is still stored as the last factor.
    EXPECT_EQ(GetOptions().Internal.LastFontScaleFactor, 100);
    EXPECT_FALSE(doc.CanUndo());

    RunCommand<TScaleFontForm>(12300, [](TScaleFontForm& form) {
        EXPECT_EQ(form.PercentageUpDnEdt()->Value(), 100);
        TypeInto(*form.PercentageUpDnEdt(), QStringLiteral("150"));
        EXPECT_TRUE(PressOk(form));
    });
    TCharFormat format;
    doc.GetCommonCharFormat(Range(0, 0, 0, 3), format);
    // 150% of 20 gives 30.
    EXPECT_EQ(format[TCharAttr::Size], 30);
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo(true);
    doc.GetCommonCharFormat(Range(0, 0, 0, 3), format);
    EXPECT_EQ(format[TCharAttr::Size], 20);
    EXPECT_FALSE(doc.CanUndo());
}

// Collects a list widget's row texts in order for whole-list comparisons.
std::vector<std::string> ListTexts(const QListWidget& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text().toStdString());
    return texts;
}

TEST_F(SmallValueDialogsTest, PasteSpecialFollowsTheClipboardAndPastesTheChosenFormat)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The leading space makes the pasted text read "text copied" after the existing word.
    clipboard->setText(QStringLiteral(" first"));
    Paragraphs({ "text" });
    doc.FreeHistory();
    PlaceCaret(0, 4);
    // RTF is remembered as the last format but the clipboard holds only text, so the form falls
    // back to the first row.
    GetOptions().Internal.PasteSpecialFormat = RtfClipFormat;
    RunCommand<TPasteSpecialForm>(cmPasteSpecial, [clipboard](TPasteSpecialForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Paste Special"));
        const std::vector<std::string> textFormats { "Plain Text", "Plain UNICODE Text" };
        EXPECT_EQ(ListTexts(*form.FmtLstBx()), textFormats);
        EXPECT_EQ(form.FmtLstBx()->currentRow(), 0) << "no RTF: the first row";
        // Another program empties the clipboard, then copies text, while the dialog is open.
        clipboard->clear();
        // processEvents lets the form receive the clipboard change and rebuild its list before the
        // checks.
        QApplication::processEvents();
        EXPECT_EQ(form.FmtLstBx()->count(), 0);
        // With no formats listed, OK is disabled.
        EXPECT_FALSE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
        clipboard->setText(QStringLiteral(" copied"));
        QApplication::processEvents();
        EXPECT_EQ(ListTexts(*form.FmtLstBx()), textFormats);
        EXPECT_TRUE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
        Shoot(form, "paste-special");
        ExpectTextsWhole(form);
        // Row 1 is Plain UNICODE Text. Choosing it is remembered as CF_UNICODETEXT and pastes the
        // current clipboard text.
        form.FmtLstBx()->setCurrentRow(1);
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_EQ(GetOptions().Internal.PasteSpecialFormat, CF_UNICODETEXT);
    // The caret was placed after "text", so the paste lands at the end.
    EXPECT_EQ(Text(), "text copied");
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo(true);
    EXPECT_EQ(Text(), "text");
    // Emptied so later tests do not find this text on the shared clipboard.
    clipboard->clear();
}

class KeyboardLayoutsDialogTest : public SmallValueDialogsTest
{
protected:
    // Members are built before this body runs, so the layout manager re-reads its layouts with the
    // environment overrides below in place.
    KeyboardLayoutsDialogTest() { GetLayoutManager().Refresh(); }
    ~KeyboardLayoutsDialogTest() override { GetLayoutManager().Refresh(); }

    // A nullptr value unsets the variable for the fixture's lifetime. The test expects exactly the
    // two layouts named in XKB_DEFAULT_LAYOUT.
    const TScopedEnvironment m_display { "DISPLAY", nullptr };
    const TScopedEnvironment m_layouts { "XKB_DEFAULT_LAYOUT", "us,ru" };
    const TScopedEnvironment m_variants { "XKB_DEFAULT_VARIANT", nullptr };
};

TEST_F(KeyboardLayoutsDialogTest, ChoosingTheOtherListsLayoutSwapsTheTwo)
{
    ASSERT_EQ(GetLayoutManager().Layouts().size(), 2U);
    Paragraphs({ "ghbdtn" });
    doc.FreeHistory();
    Select(0, 0, 0, 6);
    // Confirmed by the user, from the caret's layout to the one before it.
    int32_t confirmed[] { 1 };
    DriveModalForm<TChooseKeyLayoutForm>(
        [&] {
            // The request opens the layout form modally, so it runs inside DriveModalForm while
            // the second lambda answers the form.
            doc.Perform(TConvertSelectionTextRequest {
                .Source = doc.Selection.get(), .Kind = 0, .Flags = 2, .Extra = confirmed });
        },
        [](TChooseKeyLayoutForm& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Convert Between Keyboard Layouts"));
            EXPECT_EQ(form.SrcLayoutLstBx()->count(), 2);
            EXPECT_EQ(form.Source(), 0);
            EXPECT_EQ(form.Target(), 1);
            Shoot(form, "keyboard-layouts");
            ExpectTextsWhole(form);
            form.SrcLayoutLstBx()->setCurrentRow(1);
            EXPECT_EQ(form.Target(), 0) << "the target moves off the source's layout";
            form.DestLayoutLstBx()->setCurrentRow(1);
            // Putting the target on the source's layout pushes the source off it in turn, so the
            // two always differ.
            EXPECT_EQ(form.Source(), 0);
            EXPECT_TRUE(PressOk(form));
        });
    // Only the first converted character is checked. Undo below restores the whole original word.
    EXPECT_EQ(doc.WideCharAt(0, 0), u'\u043F');
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo(true);
    EXPECT_EQ(Text(), "ghbdtn");
}

} // namespace
