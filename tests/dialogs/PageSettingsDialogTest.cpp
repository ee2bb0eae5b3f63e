/*
 * Exercises the Page Settings dialog (TPageFormatForm), which edits a TPageParams record of
 * lengths in twips. The cases cover matching paper sizes and adding or removing the extra custom
 * row, and orientation swaps. They also cover margin values and their checks, mirror-margin labels
 * and the question about printer minimum margins. Further cases cover copy and paste through
 * PageSettingsClipboard, the Default button and the Apply To scope. Two cases go through the
 * EditPageSettings runner and the cmPageSettings command routed by TCommandManager. The fixture
 * sets the unit to inches, so boxes hold hundredths of an inch (1440 twips = 100). It restores the
 * unit and command state flags afterwards. WithDialog drives modal runs from a zero-delay timer.
 */
#include "dialogs/PageSettingsDialog.h"

#include "commands/CommandManager.h"
#include "commands/FileCommands.h"
#include "commands/ObjectDialogServices.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/PageSettingsCore.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/DocumentHost.h"
#include "model/Section.h"
#include "support/RecordedMessages.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using P = TPageParams;

// A4 in twips (portrait width and height). A4Row is the paper combo row that the cases choose to
// get A4, as the resulting A4Height confirms.
constexpr int32_t A4Width = 11905;
constexpr int32_t A4Height = 16838;
constexpr int32_t A4Row = 9;

// US Letter in twips: 8.5 x 11 inches is 12240 x 15840. Landscape swaps the two and sets
// ppOrientation to 1. Margins are 1 inch and header and footer distances are half an inch.
TPageParams LetterPage(bool landscape = false)
{
    TPageParams page;
    page[P::ppWidth] = landscape ? 15840 : 12240;
    page[P::ppHeight] = landscape ? 12240 : 15840;
    page[P::ppOrientation] = landscape ? 1 : 0;
    page[P::ppLeftMargin] = page[P::ppRightMargin] = 1440;
    page[P::ppTopMargin] = page[P::ppBottomMargin] = 1440;
    page[P::ppHeaderDistance] = page[P::ppFooterDistance] = 720;
    return page;
}

// Presses OK; whether the dialog closed.
bool PressOk(TPageFormatForm& form)
{
    form.DlgButtons().RowButtons()[bkOk]->click();
    // A refused OK leaves the dialog shown, so visibility tells whether the entries were accepted.
    return !form.isVisible();
}

// Picks a row of a combo box as the user does.
void Choose(QComboBox* combo, int row)
{
    combo->setCurrentIndex(row);
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
    // picks. Emitting it here reaches handlers that listen only to activated.
    emit combo->activated(row);
}

// Claims every command and does nothing. It fills each command range the case does not care about.
class TStubExecutor : public TCommandExecutor
{
public:
    bool Handles(int32_t) const override { return true; }
    void Execute(TCommandManager&, int32_t) override {}
};

// The program's Page Settings dialog behind the object dialog table.
class TPageSettingsTable : public TObjectDialogServices
{
public:
    // Registers itself as the object dialog services for its lifetime and unregisters in the
    // destructor. Copying would register or unregister twice, so copies are deleted.
    TPageSettingsTable() { SetObjectDialogServices(this); }
    ~TPageSettingsTable() override { SetObjectDialogServices(nullptr); }
    TPageSettingsTable(const TPageSettingsTable&) = delete;
    TPageSettingsTable& operator=(const TPageSettingsTable&) = delete;

    bool HasPageSettingsDialog() const override { return true; }
    bool EditPageSettings(TDoc& doc, TPageParams& params, int32_t& scope,
                          TTextRange& range) override
    {
        // The :: prefix calls the global runner, not this override, so the command reaches the
        // real modal dialog.
        return ::EditPageSettings(doc, params, scope, range);
    }
};

class PageSettingsDialogTest : public EditingTest
{
protected:
    PageSettingsDialogTest()
        : m_savedUnit(GetOptions().General.Measurements),
          m_savedFlags(GetCommandState().StateFlags)
    {
        GetOptions().General.Measurements = muInches;
        // An empty clipboard makes Paste start disabled. A zero tab makes the runner open on the
        // first tab.
        PageSettingsClipboard() = {};
        RememberedPageSettingsTab() = 0;
        SetActiveDoc(&doc);
        Paragraphs({ "text" });
    }
    ~PageSettingsDialogTest() override
    {
        SetActiveDoc(nullptr);
        SetPrinterMinMarginsSource(nullptr);
        PageSettingsClipboard() = {};
        RememberedPageSettingsTab() = 0;
        GetOptions().General.Measurements = m_savedUnit;
        GetCommandState().StateFlags = m_savedFlags;
    }

    // Runs open; the Page Settings dialog it shows modally is handed to drive.
    static void WithDialog(const std::function<void()>& open,
                           const std::function<void(TPageFormatForm&)>& drive)
    {
        bool reached = false;
        QTimer timer;
        timer.setSingleShot(true);
        // The callback takes reached and drive by reference. That holds because the timer lives on
        // this stack frame until open() returns.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* form = qobject_cast<TPageFormatForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            reached = true;
            drive(*form);
            // If drive leaves the dialog open, reject() ends the modal loop so open() returns
            // instead of blocking the run.
            if (form->isVisible())
                form->reject();
        });
        timer.start(0);
        open();
        // reached is false when open() never showed a Page Settings dialog as the active modal
        // widget.
        EXPECT_TRUE(reached);
    }

private:
    uint8_t m_savedUnit;
    uint8_t m_savedFlags;
};

TEST_F(PageSettingsDialogTest, A4LandscapeIsShownAsA4WithTheLandscapePicture)
{
    TPageParams page = LetterPage(true);
    // Landscape Letter with A4's dimensions swapped in: the paper combo still names A4, so
    // matching ignores orientation.
    page[P::ppWidth] = A4Height;
    page[P::ppHeight] = A4Width;
    TPageFormatForm form(&doc, page);
    form.show();
    EXPECT_EQ(form.PaperFormatCmbBx()->currentText(), QStringLiteral("A4 Sheet, 210 x 297 mm"));
    // When the page matches a listed size, the combo holds 35 rows and no custom row.
    EXPECT_EQ(form.PaperFormatCmbBx()->count(), 35);
    EXPECT_TRUE(form.LandscapeRadBtn()->isChecked());
    EXPECT_FALSE(form.PortraitRadBtn()->isChecked());
    form.Tabs()->setCurrentIndex(TPageFormatForm::tabPageFormat);
    EXPECT_TRUE(form.LandscapeImg()->isVisible());
    EXPECT_FALSE(form.PortraitImg()->isVisible());
    // Lengths in the user's unit with its suffix and two decimals.
    EXPECT_EQ(form.LeftMarginUpDnEdt()->text(), form.LeftMarginUpDnEdt()->FormatValue(100));
    // 1440 twips is 1 inch: value 100, shown as 1" because trailing zeros are dropped.
    EXPECT_EQ(form.LeftMarginUpDnEdt()->text(), QStringLiteral("1\""));
    // Each arrow step moves by the increment of 10, i.e. 0.10 inch. The record updates at once to
    // the twips for 110.
    form.LeftMarginUpDnEdt()->SpinButton()->upClicked();
    EXPECT_EQ(form.LeftMarginUpDnEdt()->Value(), 110);
    EXPECT_EQ(form.Params()[P::ppLeftMargin], UnitsToTwips(110, muInches));
    form.LeftMarginUpDnEdt()->SpinButton()->downClicked();
    EXPECT_EQ(form.LeftMarginUpDnEdt()->Increment(), 10);

    // Nothing touched: the record comes back to the twip.
    EXPECT_TRUE(PressOk(form));
    EXPECT_EQ(form.Params(), page);
}

TEST_F(PageSettingsDialogTest, AWidthMatchingNothingAddsCustomAndLetterRemovesIt)
{
    TPageFormatForm form(&doc, LetterPage());
    form.show();
    // Typing 9.00 sets the width to 9 * 1440 = 12960 twips, at once and without OK.
    form.PageWidthUpDnEdt()->setText(QStringLiteral("9.00"));
    EXPECT_EQ(form.Params()[P::ppWidth], 9 * 1440);
    QComboBox* paper = form.PaperFormatCmbBx();
    // No listed size matches 9 inches, so a 36th row, "custom", is appended and selected.
    ASSERT_EQ(paper->count(), 36);
    EXPECT_EQ(paper->currentIndex(), 35);
    EXPECT_EQ(paper->currentText(), QStringLiteral("custom"));
    // The margin maxima follow the new width.
    EXPECT_EQ(form.LeftMarginUpDnEdt()->Max(), TwipsToUnits(9 * 1440 - 180, muInches));

    // Picking Letter removes the custom row again and rewrites the width box as 850, i.e. 8.50
    // inches.
    Choose(paper, 0);
    EXPECT_EQ(paper->count(), 35);
    EXPECT_EQ(paper->currentIndex(), 0);
    EXPECT_EQ(form.Params()[P::ppWidth], 12240);
    EXPECT_EQ(form.PageWidthUpDnEdt()->text(), form.PageWidthUpDnEdt()->FormatValue(850));
}

TEST_F(PageSettingsDialogTest, ChoosingASizeRewritesASizeBoxHoldingUnreadableText)
{
    TRecordedMessages messages;
    TPageFormatForm form(&doc, LetterPage());
    form.show();
    form.Tabs()->setCurrentIndex(TPageFormatForm::tabPageFormat);
    form.PageHeightUpDnEdt()->setText(QStringLiteral("x"));
    // A change elsewhere leaves the text being corrected alone...
    form.MirrorMarginChkBx()->click();
    EXPECT_EQ(form.PageHeightUpDnEdt()->text(), QStringLiteral("x"));
    // OK refuses the unreadable height and reports it in a message.
    EXPECT_FALSE(PressOk(form));
    EXPECT_FALSE(messages.Texts().empty());
    // ...while choosing a paper size takes both sides.
    Choose(form.PaperFormatCmbBx(), A4Row);
    EXPECT_EQ(form.Params()[P::ppHeight], A4Height);
    EXPECT_EQ(form.PageHeightUpDnEdt()->Value(), TwipsToUnits(A4Height, muInches));
}

TEST_F(PageSettingsDialogTest, OrientationSwapsOnlyAPageOfTheOtherShape)
{
    // A landscape-shaped page still marked portrait.
    TPageParams wide = LetterPage(true);
    // The page is wider than tall but still flagged portrait.
    wide[P::ppOrientation] = 0;
    TPageFormatForm form(&doc, wide);
    form.show();
    // The page is already landscape-shaped, so Landscape only sets the flag; the width stays 15840
    // and is not swapped.
    form.LandscapeRadBtn()->click();
    EXPECT_EQ(form.Params()[P::ppWidth], 15840);
    EXPECT_TRUE(IsLandscape(form.Params()));

    // Portrait swaps the sides, because the page has the other shape: 15840 x 12240 becomes 12240
    // x 15840, shown as 850.
    form.PortraitRadBtn()->click();
    EXPECT_EQ(form.Params()[P::ppWidth], 12240);
    EXPECT_EQ(form.Params()[P::ppHeight], 15840);
    EXPECT_EQ(form.PageWidthUpDnEdt()->Value(), 850);
    EXPECT_FALSE(IsLandscape(form.Params()));
}

TEST_F(PageSettingsDialogTest, MirrorMarginsNameTheSidesInsideAndOutside)
{
    TPageFormatForm form(&doc, LetterPage());
    form.show();
    // The & marks the keyboard mnemonic letter in each caption.
    EXPECT_EQ(form.LeftMarginLbl()->text(), QStringLiteral("&Left:"));
    form.MirrorMarginChkBx()->click();
    EXPECT_EQ(form.LeftMarginLbl()->text(), QStringLiteral("I&nside:"));
    EXPECT_EQ(form.RightMarginLbl()->text(), QStringLiteral("&Outside:"));
    form.DifferHeadFootChkBx()->click();
    form.SuppressEndnotesChkBx()->click();
    EXPECT_TRUE(PressOk(form));
    // The three boxes checked here — mirror margins, different headers and footers, and suppressed
    // endnotes — together give this flags value.
    EXPECT_EQ(form.Params()[P::ppFlags], 0x01000101);
}

TEST_F(PageSettingsDialogTest, OkRefusesMarginsWiderThanThePage)
{
    TRecordedMessages messages;
    TPageFormatForm form(&doc, LetterPage());
    form.show();
    // The margins total 4 + 4.5 = 8.5 inches, the full page width, so OK refuses them.
    form.LeftMarginUpDnEdt()->setText(QStringLiteral("4.00"));
    form.RightMarginUpDnEdt()->setText(QStringLiteral("4.50"));
    EXPECT_FALSE(PressOk(form));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string> { "The left/right margins are too large for the page width." });
    // 4 + 4.25 = 8.25 inches leaves room for text, so OK is accepted.
    form.RightMarginUpDnEdt()->setText(QStringLiteral("4.25"));
    EXPECT_TRUE(PressOk(form));
}

TEST_F(PageSettingsDialogTest, PrinterQuestionNoClosesWithTheMarginsAsTyped)
{
    // The printer reports a minimum of 360 twips (0.25 inch) on every side.
    SetPrinterMinMarginsSource([](int32_t, int32_t, bool) {
        return TPrinterMargins { .Left = 360, .Top = 360, .Right = 360, .Bottom = 360 };
    });
    TRecordedMessages messages;
    TPageFormatForm form(&doc, LetterPage());
    form.show();
    form.Tabs()->setCurrentIndex(TPageFormatForm::tabLayout);
    // 0.10 inch is 144 twips, below the printer's 360.
    form.LeftMarginUpDnEdt()->setText(QStringLiteral("0.10"));

    // Answering Yes keeps the dialog open, switches to the Margins tab and raises the left margin
    // to 360 twips, shown as 25.
    TRecordedMessages::Answer() = mrYes;
    EXPECT_FALSE(PressOk(form));
    EXPECT_EQ(form.Tabs()->currentIndex(), TPageFormatForm::tabMargins);
    EXPECT_EQ(form.Params()[P::ppLeftMargin], 360);
    EXPECT_EQ(form.LeftMarginUpDnEdt()->Value(), 25);

    form.LeftMarginUpDnEdt()->setText(QStringLiteral("0.10"));
    // Answering No closes the dialog with the 144 twips as typed. Each OK asked once, so two
    // messages are recorded.
    TRecordedMessages::Answer() = mrNo;
    EXPECT_TRUE(PressOk(form));
    EXPECT_EQ(form.Params()[P::ppLeftMargin], 144);
    EXPECT_EQ(messages.Texts().size(), 2U);
}

TEST_F(PageSettingsDialogTest, CopyAndPasteCarryAWholeRecord)
{
    TPageFormatForm first(&doc, LetterPage());
    first.show();
    EXPECT_FALSE(first.PasteBtn()->isEnabled());
    first.TopMarginUpDnEdt()->setText(QStringLiteral("2.00"));
    // Copy stores the whole record, including the 2-inch top margin, and enables Paste.
    first.CopyBtn()->click();
    EXPECT_TRUE(first.PasteBtn()->isEnabled());
    ASSERT_TRUE(PageSettingsClipboard().Present);

    TPageFormatForm second(&doc, LetterPage(true));
    second.show();
    // The second dialog holds a landscape page and bad text in its width box before the paste.
    second.PageWidthUpDnEdt()->setText(QStringLiteral("x"));
    second.PasteBtn()->click();
    // Paste replaces the whole record and rewrites every box. The width box shows 850 again and
    // the orientation turns portrait.
    EXPECT_EQ(second.Params(), PageSettingsClipboard().Params);
    EXPECT_EQ(second.TopMarginUpDnEdt()->Value(), 200);
    // Paste shows the whole record, the box that held bad text included.
    EXPECT_EQ(second.PageWidthUpDnEdt()->Value(), 850);
    EXPECT_TRUE(second.PortraitRadBtn()->isChecked());
}

TEST_F(PageSettingsDialogTest, DefaultChecksTheNumbersThenAsksAboutTheTemplate)
{
    TRecordedMessages messages;
    TRecordedMessages::Answer() = mrNo;
    TPageFormatForm form(&doc, LetterPage());
    form.show();
    form.TopMarginUpDnEdt()->setText(QStringLiteral("99.00"));
    // Default first checks the boxes. The out-of-range 99 inches produces only the range message,
    // with no template question.
    form.DefaultBtn()->click();
    ASSERT_EQ(messages.Texts().size(), 1U);
    EXPECT_EQ(messages.Texts()[0].rfind("The number must be between", 0), 0U);

    messages.Clear();
    form.TopMarginUpDnEdt()->setText(QStringLiteral("1.50"));
    // With a valid value, Default asks about the template. The answer is No, so the dialog stays
    // open.
    form.DefaultBtn()->click();
    ASSERT_EQ(messages.Texts().size(), 1U);
    EXPECT_EQ(messages.Texts()[0].rfind("Do you want the current page settings to become the "
                                        "default page settings?",
                                        0),
              0U);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PageSettingsDialogTest, TheSectionsPageOffersOnlyThisSection)
{
    BuildSections({ { "a", sbNextPage }, { "b", LastSection } });
    // With csSectionDialogFromPanel set, Apply To offers only "This section", greyed out, and the
    // scope is atThisSection.
    GetCommandState().StateFlags |= TCommandState::csSectionDialogFromPanel;
    TPageFormatForm form(&doc, LetterPage());
    ASSERT_EQ(form.ApplyToCmbBx()->count(), 1);
    EXPECT_EQ(form.ApplyToCmbBx()->currentText(), QStringLiteral("This section"));
    EXPECT_FALSE(form.ApplyToCmbBx()->isEnabled());
    EXPECT_EQ(form.Scope(), atThisSection);

    // StateFlags is a uint8_t, so the inverted mask is cast back before it is ANDed.
    GetCommandState().StateFlags &= static_cast<uint8_t>(~TCommandState::csSectionDialogFromPanel);
    // With text selected and the flag cleared, the list is enabled, offers "Selected text", and
    // starts at the whole document.
    Select(0, 0, 0, 1);
    TPageFormatForm selected(&doc, LetterPage());
    EXPECT_TRUE(selected.ApplyToCmbBx()->isEnabled());
    EXPECT_EQ(selected.Scope(), atWholeDocument);
    EXPECT_NE(selected.ApplyToCmbBx()->findText(QStringLiteral("Selected text")), -1);
}

TEST_F(PageSettingsDialogTest, TheRunnerRemembersTheTabAndReturnsNothingOnCancel)
{
    RememberedPageSettingsTab() = TPageFormatForm::tabLayout;
    TPageParams page = LetterPage();
    // 77 is a sentinel: a cancelled run must leave scope untouched.
    int32_t scope = 77;
    TTextRange range {};
    bool answer = true;
    // The runner opens on the remembered Layout tab. Cancel returns false and leaves page and
    // scope alone. The tab shown last is remembered even though the dialog was cancelled.
    WithDialog([&] { answer = EditPageSettings(doc, page, scope, range); },
               [](TPageFormatForm& form) {
                   EXPECT_EQ(form.Tabs()->currentIndex(), TPageFormatForm::tabLayout);
                   form.Tabs()->setCurrentIndex(TPageFormatForm::tabPageFormat);
                   form.TopMarginUpDnEdt()->setText(QStringLiteral("2.00"));
                   form.DlgButtons().RowButtons()[bkCancel]->click();
               });
    EXPECT_FALSE(answer);
    EXPECT_EQ(page, LetterPage());
    EXPECT_EQ(scope, 77);
    EXPECT_EQ(RememberedPageSettingsTab(), TPageFormatForm::tabPageFormat);
}

TEST_F(PageSettingsDialogTest, PageSettingsCommandTurnsTheDocumentIntoA4LandscapeInOneStep)
{
    // Installing the table lets cmPageSettings reach the real dialog through ::EditPageSettings.
    TPageSettingsTable table;
    TStubExecutor others;
    TFileCommands fileCommands;
    TCommandManager manager;
    // Every range from 1 upward gets the do-nothing executor. File is then replaced by
    // TFileCommands, which handles cmPageSettings.
    for (int range = 1; range < CommandRangeCount; ++range)
        manager.SetExecutor(static_cast<TCommandRange>(range), &others);
    manager.SetExecutor(TCommandRange::File, &fileCommands);
    BuildSections({ { "a", sbNextPage }, { "b", LastSection } });
    // History is emptied after building the sections, so the later Undo can only undo the command
    // itself.
    doc.FreeHistory();
    doc.UpdateSectionBounds();
    // Both sections start as Letter portrait, so a change to either one is visible.
    for (TSection* section : doc.SortedSections)
        section->PageParams = LetterPage();
    PlaceCaret(0, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(cmPageSettings));

    WithDialog([&] { manager.ExecuteCommand(cmPageSettings); },
               [](TPageFormatForm& form) {
                   form.Tabs()->setCurrentIndex(TPageFormatForm::tabPageFormat);
                   Choose(form.PaperFormatCmbBx(), A4Row);
                   form.LandscapeRadBtn()->click();
                   // "Whole document" is chosen so both sections change, not only the one holding
                   // the caret.
                   Choose(form.ApplyToCmbBx(),
                          form.ApplyToCmbBx()->findText(QStringLiteral("Whole document")));
                   EXPECT_TRUE(PressOk(form));
               });
    // Section bounds are refreshed before the check reads each section's PageParams.
    doc.UpdateSectionBounds();
    for (const TSection* section : doc.SortedSections) {
        const TPageParams& page = section->PageParams;
        EXPECT_EQ(page[P::ppWidth], A4Height);
        EXPECT_EQ(page[P::ppHeight], A4Width);
        EXPECT_TRUE(IsLandscape(page));
        EXPECT_EQ(page[P::ppLeftMargin], 1440) << "the margins pass through";
    }
    // One Undo restores the Letter width in both sections, so the command was one history step.
    doc.Undo(true);
    doc.UpdateSectionBounds();
    for (const TSection* section : doc.SortedSections)
        EXPECT_EQ(section->PageParams[P::ppWidth], 12240);
}

// Checks that no label or button of any tab is narrower than its text needs; with
// PELORIND_SCREENSHOT_DIR set, each tab is also saved there for a look.
TEST_F(PageSettingsDialogTest, EveryTabShowsItsTextsWhole)
{
    TPageFormatForm form(&doc, LetterPage());
    form.show();
    // The variable is optional; without it only the width checks run.
    const char* folder = std::getenv("PELORIND_SCREENSHOT_DIR");
    for (int tab = 0; tab < form.Tabs()->count(); ++tab) {
        form.Tabs()->setCurrentIndex(tab);
        // Pending events are processed so the newly shown tab is laid out before widths are read.
        QApplication::processEvents();
        if (folder) {
            // The file name holds the tab index and the device pixel ratio times 100, so shots
            // taken at different scalings do not overwrite each other.
            const QString file = QStringLiteral("%1/page-settings-%2-%3.png")
                                     .arg(QString::fromLocal8Bit(folder))
                                     .arg(tab)
                                     .arg(qRound(form.devicePixelRatioF() * 100));
            EXPECT_TRUE(form.grab().save(file)) << file.toStdString();
        }
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            // Labels that show a picture carry no text to fit, so they are skipped.
            if (auto* label = qobject_cast<QLabel*>(widget); label && !label->pixmap().isNull())
                continue;
            if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                qobject_cast<QRadioButton*>(widget) || qobject_cast<QPushButton*>(widget)) {
                // Each visible text label, check box, radio button and push button must be at
                // least as wide as its minimum size hint.
                EXPECT_GE(widget->width(), widget->minimumSizeHint().width())
                    << widget->metaObject()->className() << " on tab " << tab;
            }
        }
    }
}

} // namespace
