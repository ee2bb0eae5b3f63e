/*
 * Exercises the Paragraph dialog (TParagraphFormatForm), built from a TParFormat record, page
 * parameters and flags. The left-indent box shows the leftmost start of the paragraph. The
 * first-line combo with its size box then decides how LeftIndent and FirstIndent are split. Other
 * cases cover spacing with Auto, line spacing modes, unset (NotSet) fields and a locked outline
 * level. Further cases cover range checks that follow the text width, copy and paste through
 * ParFormatClipboard, Default writing a template, and the Tabs subdialog. Layout checks and the
 * Paragraph command run through TCommandManager end the file. Both fixtures set inches and restore
 * the user's unit, and the first one clears the clipboard around each case.
 */
#include "dialogs/ParagraphFormatDialog.h"

#include "commands/CommandManager.h"
#include "commands/PanelServices.h"
#include "commands/ParagraphCommands.h"
#include "commands/ParagraphDialogServices.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/ParagraphFormatCore.h"
#include "dialogs/TabsDialog.h"
#include "documents/DocDispatcher.h"
#include "documents/Templates.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Units.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/FormatDescriptions.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"
#include "platform/Locale.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <fstream>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Letter paper with 1.25" side margins: 6" (8640 twips) of text width.
TPageParams LetterPage(int32_t sideMargin = 1800)
{
    // With the default 1800-twip margins the text width is 12240 - 2 * 1800 = 8640 twips, i.e. 6
    // inches. Larger margins make it negative.
    TPageParams page;
    page[TPageParams::ppWidth] = 12240;
    page[TPageParams::ppHeight] = 15840;
    page[TPageParams::ppLeftMargin] = sideMargin;
    page[TPageParams::ppRightMargin] = sideMargin;
    page[TPageParams::ppTextWidth] = 12240 - 2 * sideMargin;
    return page;
}

QString Sep()
{
    // The separator comes from the user's locale, so the expected texts hold under any locale.
    return QString(QChar(GetUserDecimalSeparator()));
}

// "1.25\"" in the user's decimal separator (no trailing zeros): lengths show in inches here.
QString Inches(const char* whole, const char* decimals)
{
    // Builds the text a length box shows, e.g. "0" and "25" give 0.25" with the local separator.
    return QString::fromLatin1(whole) + Sep() + QString::fromLatin1(decimals) + u'"';
}

void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Presses OK; whether the dialog closed.
bool PressOk(TParagraphFormatForm& form)
{
    form.DlgButtons().RowButtons()[bkOk]->click();
    return !form.isVisible();
}

QCheckBox* BoxOf(TParagraphFormatForm& form, TParAttr field)
{
    // Scans ParCheckBoxes for the entry with this field and returns the form's box at that
    // position. A field with no box gives nullptr.
    for (size_t i = 0; i < ParCheckBoxes.size(); ++i)
        if (ParCheckBoxes[i].Field == field)
            return form.CheckBox(i);
    return nullptr;
}

// Counts the requests to redraw the Format Palette list.
class TPaletteRedraws : public TPanelServices
{
public:
    void InvalidateFormatPaletteList() override { ++Count; }
    int32_t Count { 0 };
};

class ParagraphFormatDialogTest : public ::testing::Test
{
protected:
    ParagraphFormatDialogTest()
    {
        ParFormatClipboard() = {};
        GetOptions().General.Measurements = muInches;
    }
    ~ParagraphFormatDialogTest() override
    {
        ParFormatClipboard() = {};
        GetOptions().General.Measurements = m_savedUnit;
    }

private:
    // The default member initializer runs before the constructor body sets inches, so the user's
    // unit is saved.
    const uint8_t m_savedUnit { GetOptions().General.Measurements };
};

TEST_F(ParagraphFormatDialogTest, AHangingIndentShowsItsLeftmostStartAndReturnsUnchanged)
{
    TParFormat f = DefaultParFormat();
    // FirstIndent -360 with LeftIndent 720 starts the first line at 720 - 360 = 360 twips. The
    // left box shows that leftmost start as 0.25", the combo shows Outdent, and the size box shows
    // 0.25".
    f[TParAttr::FirstIndent] = -360;
    f[TParAttr::LeftIndent] = 720;
    f[TParAttr::SpaceBefore] = 240;
    f[TParAttr::Alignment] = 3;
    f[TParAttr::KeepWithNext] = 1;
    TParagraphFormatForm form(f, LetterPage(), 0);
    form.show();
    EXPECT_EQ(form.LIUpDnEdt()->text(), Inches("0", "25"));
    EXPECT_EQ(form.FICmbBx()->currentIndex(), flOutdent);
    EXPECT_EQ(form.FIUpDnEdt()->text(), Inches("0", "25"));
    // Spacing shows in points: 240 twips / 20 = 12 pt.
    EXPECT_EQ(form.SpaceBeforeUpDnEdt()->text(), QStringLiteral("12 pt"));
    EXPECT_EQ(form.AlignCmbBx()->currentText(), QStringLiteral("Justified"));
    EXPECT_EQ(form.OutlineLvlCmbBx()->currentText(), QStringLiteral("Body text"));
    EXPECT_EQ(form.LineSpacingCmbBx()->currentText(), QStringLiteral("Single"));
    // Single spacing needs no value, so the value box is empty.
    EXPECT_TRUE(form.LineSpacingValUpDnEdt()->text().isEmpty());
    EXPECT_EQ(BoxOf(form, TParAttr::KeepWithNext)->checkState(), Qt::Checked);
    // The form was opened without ParDlgUnsetAllowed and the field is set, so the box is
    // two-state.
    EXPECT_FALSE(BoxOf(form, TParAttr::KeepWithNext)->isTristate());
    ASSERT_TRUE(PressOk(form));
    // OK without changes returns a record equal to the input, so splitting and rejoining the
    // indents loses nothing.
    EXPECT_EQ(form.Format(), f);
}

TEST_F(ParagraphFormatDialogTest, IndentControlsKeepTheLeftmostStart)
{
    TParFormat f = DefaultParFormat();
    f[TParAttr::FirstIndent] = -360;
    f[TParAttr::LeftIndent] = 720;
    TParagraphFormatForm form(f, LetterPage(), 0);
    form.show();
    // Indent keeps the leftmost start of 360 and reuses the 0.25" size. LeftIndent becomes 360 and
    // FirstIndent +360.
    Choose(form.FICmbBx(), flIndent);
    EXPECT_EQ(form.Format()[TParAttr::LeftIndent], 360);
    EXPECT_EQ(form.Format()[TParAttr::FirstIndent], 360);
    EXPECT_EQ(form.LIUpDnEdt()->text(), Inches("0", "25"));

    // Typing an outdent size moves the left indent past it.
    Choose(form.FICmbBx(), flOutdent);
    // A 1-inch outdent: FirstIndent -1440 and LeftIndent 360 + 1440 = 1800, so the first line
    // still starts at 360 and the left box keeps 0.25".
    form.FIUpDnEdt()->setText(QStringLiteral("1"));
    EXPECT_EQ(form.Format()[TParAttr::FirstIndent], -1440);
    EXPECT_EQ(form.Format()[TParAttr::LeftIndent], 1800);
    EXPECT_EQ(form.LIUpDnEdt()->text(), Inches("0", "25"));
    // The typed text is not reformatted to 1" while the user is typing.
    EXPECT_EQ(form.FIUpDnEdt()->text(), QStringLiteral("1")) << "the typed text stays";

    // A new leftmost start keeps the outdent.
    form.LIUpDnEdt()->setText(QStringLiteral("0.5"));
    EXPECT_EQ(form.Format()[TParAttr::LeftIndent], 2160);
    EXPECT_EQ(form.Format()[TParAttr::FirstIndent], -1440);

    // Emptying the size is no first line offset, and the text stays where it starts.
    form.FIUpDnEdt()->setText(QString());
    EXPECT_EQ(form.Format()[TParAttr::FirstIndent], 0);
    EXPECT_EQ(form.Format()[TParAttr::LeftIndent], 720);
    EXPECT_EQ(form.FICmbBx()->currentIndex(), flNone);

    // "Indent" from nothing takes half an inch.
    Choose(form.FICmbBx(), flIndent);
    EXPECT_EQ(form.Format()[TParAttr::FirstIndent], 720);
    EXPECT_EQ(form.FIUpDnEdt()->text(), Inches("0", "5"));
    // A negative right indent is accepted and becomes -360 twips.
    form.RIUpDnEdt()->setText(QStringLiteral("-0.25"));
    EXPECT_EQ(form.Format()[TParAttr::RightIndent], -360);
}

TEST_F(ParagraphFormatDialogTest, SpacingAcceptsAndShowsAuto)
{
    TParagraphFormatForm form(DefaultParFormat(), LetterPage(), 0);
    form.show();
    TUpDownEdit* before = form.SpaceBeforeUpDnEdt();
    // A negative spacing value is read as Auto.
    before->setText(QStringLiteral("-0.5"));
    EXPECT_EQ(form.Format()[TParAttr::SpaceBefore], AutoSpacingTwips);
    // A bare number in a spacing box is points: 6 pt is 120 twips.
    before->setText(QStringLiteral("6"));
    EXPECT_EQ(form.Format()[TParAttr::SpaceBefore], 120);
    // "Auto" is recognised in any letter case.
    before->setText(QStringLiteral("aUTO"));
    EXPECT_EQ(form.Format()[TParAttr::SpaceBefore], AutoSpacingTwips);

    TUpDownEdit* after = form.SpaceAfterUpDnEdt();
    after->setFocus();
    // Down from 0 pt goes to Auto. Up returns to 0 and then steps by 20 twips, one point.
    QTest::keyClick(after, Qt::Key_Down); // 0 pt -> Auto
    EXPECT_EQ(after->text(), QStringLiteral("Auto"));
    EXPECT_EQ(form.Format()[TParAttr::SpaceAfter], AutoSpacingTwips);
    QTest::keyClick(after, Qt::Key_Up);
    EXPECT_EQ(form.Format()[TParAttr::SpaceAfter], 0);
    QTest::keyClick(after, Qt::Key_Up);
    EXPECT_EQ(form.Format()[TParAttr::SpaceAfter], 20);

    // Auto opens as "Auto".
    TParFormat f = DefaultParFormat();
    f[TParAttr::SpaceAfter] = AutoSpacingTwips;
    TParagraphFormatForm reopened(f, LetterPage(), 0);
    EXPECT_EQ(reopened.SpaceAfterUpDnEdt()->text(), QStringLiteral("Auto"));
}

TEST_F(ParagraphFormatDialogTest, LineSpacingModes)
{
    TParagraphFormatForm form(DefaultParFormat(), LetterPage(), 0);
    form.show();
    TUpDownEdit* value = form.LineSpacingValUpDnEdt();
    // Exactly stores a negative LineSpacing with multiple 0. It starts at 12 pt (-240), and "12"
    // without a unit reads the same.
    Choose(form.LineSpacingCmbBx(), lsExactly);
    EXPECT_EQ(form.Format()[TParAttr::LineSpacing], -240);
    EXPECT_EQ(form.Format()[TParAttr::LineSpacingMultiple], 0);
    EXPECT_EQ(value->text(), QStringLiteral("12 pt"));
    value->setText(QStringLiteral("12"));
    EXPECT_EQ(form.Format()[TParAttr::LineSpacing], -240);
    // 15 pt is 300 twips, stored as -300.
    value->setText(QStringLiteral("15 pt"));
    EXPECT_EQ(form.Format()[TParAttr::LineSpacing], -300);

    // Multiple stores LineSpacing as lines times 240 with multiple 1: 720 shows as 3 lines, and
    // typing 2 gives 480.
    Choose(form.LineSpacingCmbBx(), lsMultiple);
    EXPECT_EQ(form.Format()[TParAttr::LineSpacing], 720);
    EXPECT_EQ(form.Format()[TParAttr::LineSpacingMultiple], 1);
    EXPECT_EQ(value->text(), QStringLiteral("3")) << "lines have no unit";
    value->setText(QStringLiteral("2"));
    EXPECT_EQ(form.Format()[TParAttr::LineSpacing], 480);
    EXPECT_EQ(form.LineSpacingCmbBx()->currentIndex(), lsMultiple) << "typing keeps Multiple";

    // 1.5 lines is 360 and needs no value, so the box is emptied.
    Choose(form.LineSpacingCmbBx(), lsOneAndHalf);
    EXPECT_EQ(form.Format()[TParAttr::LineSpacing], 360);
    EXPECT_TRUE(value->text().isEmpty());
    // Typing 25 into the value box is invalid, since at most 20 lines are allowed, and OK is
    // refused.
    value->setText(QStringLiteral("25"));
    EXPECT_FALSE(value->IsValid()) << "at most 20 lines";
    EXPECT_FALSE(PressOk(form));
}

TEST_F(ParagraphFormatDialogTest, UnsetFieldsOpenEmptyAndCanBeMadeUnset)
{
    TParFormat style = UnsetParFormat();
    style[TParAttr::FirstIndent] = -360;
    style[TParAttr::LeftIndent] = 720;
    style[TParAttr::SpaceBefore] = 120;
    // With ParDlgUnsetAllowed, unset fields open empty: combos at row -1, edits blank and check
    // boxes partly checked.
    TParagraphFormatForm form(style, LetterPage(), ParDlgUnsetAllowed);
    EXPECT_EQ(form.LineSpacingCmbBx()->currentIndex(), -1);
    EXPECT_TRUE(form.LineSpacingValUpDnEdt()->text().isEmpty());
    EXPECT_EQ(form.AlignCmbBx()->currentIndex(), -1);
    EXPECT_EQ(form.OutlineLvlCmbBx()->currentIndex(), -1);
    EXPECT_TRUE(form.RIUpDnEdt()->text().isEmpty());
    EXPECT_EQ(BoxOf(form, TParAttr::WidowControl)->checkState(), Qt::PartiallyChecked);

    // Unsetting the first-line size makes FirstIndent NotSet. LeftIndent becomes the leftmost
    // start of 720 - 360 = 360.
    form.SetUndefinedState(form.FIUpDnEdt());
    EXPECT_EQ(form.Format()[TParAttr::FirstIndent], NotSet);
    EXPECT_EQ(form.Format()[TParAttr::LeftIndent], 360) << "the leftmost start stays";
    EXPECT_EQ(form.FICmbBx()->currentIndex(), -1);
    EXPECT_TRUE(form.FIUpDnEdt()->text().isEmpty());

    Choose(form.LineSpacingCmbBx(), lsDouble);
    // Unsetting line spacing clears both of its fields, not only the one the combo shows.
    form.SetUndefinedState(form.LineSpacingCmbBx());
    EXPECT_EQ(form.Format()[TParAttr::LineSpacing], NotSet);
    EXPECT_EQ(form.Format()[TParAttr::LineSpacingMultiple], NotSet);
    EXPECT_EQ(form.LineSpacingCmbBx()->currentIndex(), -1);

    // An emptied edit makes its field unset.
    form.SpaceBeforeUpDnEdt()->setText(QString());
    EXPECT_EQ(form.Format()[TParAttr::SpaceBefore], NotSet);
    // The box is clicked first, so making it undefined has a set value to undo.
    BoxOf(form, TParAttr::NoHyphenate)->click();
    form.SetUndefinedState(BoxOf(form, TParAttr::NoHyphenate));
    EXPECT_EQ(form.Format()[TParAttr::NoHyphenate], NotSet);
    ASSERT_TRUE(PressOk(form));
    // Only LeftIndent stays set. The 120 spacing was unset by emptying its edit, and the first
    // indent by SetUndefinedState.
    TParFormat expected = UnsetParFormat();
    expected[TParAttr::LeftIndent] = 360;
    EXPECT_EQ(form.Format(), expected);
}

TEST_F(ParagraphFormatDialogTest, WithoutUnsetValuesOnlyOpenedUnsetBoxesAreGrey)
{
    TParFormat mixed = DefaultParFormat();
    mixed[TParAttr::PageBreakBefore] = NotSet;
    TParagraphFormatForm form(mixed, LetterPage(), 0);
    // Without ParDlgUnsetAllowed, only a box that opened NotSet is tristate.
    EXPECT_TRUE(BoxOf(form, TParAttr::PageBreakBefore)->isTristate());
    EXPECT_FALSE(BoxOf(form, TParAttr::KeepTogether)->isTristate());
    BoxOf(form, TParAttr::KeepTogether)->click();
    // A two-state box ignores the request to become undefined, so the click's 1 is what OK
    // returns.
    form.SetUndefinedState(BoxOf(form, TParAttr::KeepTogether)); // not offered: ignored
    ASSERT_TRUE(PressOk(form));
    EXPECT_EQ(form.Format()[TParAttr::KeepTogether], 1);
    EXPECT_EQ(form.Format()[TParAttr::PageBreakBefore], NotSet);
}

TEST_F(ParagraphFormatDialogTest, ALockedOutlineLevelIsNeitherEditedNorRead)
{
    TParFormat heading = DefaultParFormat();
    heading[TParAttr::OutlineLevel] = 1;
    // A locked outline level greys out the combo. The stored value 1 is shown as "Level 2".
    TParagraphFormatForm form(heading, LetterPage(), ParDlgOutlineLocked);
    EXPECT_FALSE(form.OutlineLvlCmbBx()->isEnabled());
    EXPECT_EQ(form.OutlineLvlCmbBx()->currentText(), QStringLiteral("Level 2"));
    // A pick on the locked combo is not read back: OK still returns 1.
    Choose(form.OutlineLvlCmbBx(), 0);
    ASSERT_TRUE(PressOk(form));
    EXPECT_EQ(form.Format()[TParAttr::OutlineLevel], 1);

    TParagraphFormatForm free(heading, LetterPage(), 0);
    // Unlocked, row 0 is Body text and is stored as OutlineBodyText.
    Choose(free.OutlineLvlCmbBx(), 0);
    EXPECT_EQ(free.Format()[TParAttr::OutlineLevel], OutlineBodyText);
}

TEST_F(ParagraphFormatDialogTest, IndentRangesFollowThePage)
{
    TRecordedMessages messages;
    {
        TParagraphFormatForm form(DefaultParFormat(), LetterPage(), 0);
        form.show();
        // Indents are bounded by the 6-inch text width: 6.5 is refused with the range message.
        form.LIUpDnEdt()->setText(QStringLiteral("6.5"));
        EXPECT_FALSE(PressOk(form));
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string> { "The number must be between -6\" and 6\"." });
        // -6 inches is exactly -8640 twips and is accepted.
        form.LIUpDnEdt()->setText(QStringLiteral("-6"));
        EXPECT_TRUE(PressOk(form));
        EXPECT_EQ(form.Format()[TParAttr::LeftIndent], -8640);
    }
    // Margins wider than the page leave no text width: the page width bounds the
    // indents, so the dialog can still be confirmed.
    messages.Clear();
    // 7000-twip margins leave 12240 - 14000 < 0 of text width, so the 12240-twip page width bounds
    // the indents instead.
    TParagraphFormatForm form(DefaultParFormat(), LetterPage(7000), 0);
    form.show();
    // A leftmost start of 1 inch and an 8.5-inch first-line size give LeftIndent 1440 and
    // FirstIndent 12240, both within the page width.
    form.LIUpDnEdt()->setText(QStringLiteral("1"));
    form.FIUpDnEdt()->setText(QStringLiteral("8.5"));
    EXPECT_TRUE(PressOk(form));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(form.Format()[TParAttr::LeftIndent], 1440);
    EXPECT_EQ(form.Format()[TParAttr::FirstIndent], 12240);
}

TEST_F(ParagraphFormatDialogTest, AnOutOfRangeValueFromAFileShowsAndIsReportedOnOk)
{
    TRecordedMessages messages;
    TParFormat f = DefaultParFormat();
    // 20000 twips is shown unchanged as 13.89 inches, with no clamping when the dialog opens.
    f[TParAttr::RightIndent] = 20000; // wider than the text
    TParagraphFormatForm form(f, LetterPage(), 0);
    form.show();
    EXPECT_EQ(form.RIUpDnEdt()->text(), Inches("13", "89"));
    // Another change leaves it as it is.
    Choose(form.AlignCmbBx(), 1);
    EXPECT_EQ(form.RIUpDnEdt()->text(), Inches("13", "89"));
    // OK is pressed from the second tab. The dialog refuses, switches to the first tab and focuses
    // the right-indent box.
    form.Tabs()->setCurrentIndex(1);
    EXPECT_FALSE(PressOk(form));
    ASSERT_EQ(messages.Texts().size(), 1U);
    EXPECT_EQ(form.Tabs()->currentIndex(), 0);
    EXPECT_EQ(form.focusWidget(), form.RIUpDnEdt());
}

TEST_F(ParagraphFormatDialogTest, CopyAndPasteKeepTheParagraphsOwnFields)
{
    TParFormat source = DefaultParFormat();
    source[TParAttr::Alignment] = 2;
    source[TParAttr::SpaceAfter] = 240;
    // Style and List are set so the copy can be seen to drop Style.
    source[TParAttr::Style] = 4;
    source[TParAttr::List] = 9;
    {
        TPaletteRedraws palette;
        // The redraw counter is unset before palette goes out of scope, so nothing keeps a
        // dangling pointer to it.
        SetPanelServices(&palette);
        TParagraphFormatForm form(source, LetterPage(), 0);
        EXPECT_FALSE(form.PasteBtn()->isEnabled());
        form.CopyBtn()->click();
        // Copy asks for exactly one palette redraw.
        SetPanelServices(nullptr);
        EXPECT_EQ(palette.Count, 1) << "the palette shows the copied format";
        ASSERT_TRUE(ParFormatClipboard().Present);
        EXPECT_EQ(ParFormatClipboard().Format[TParAttr::Alignment], 2);
        // The clipboard holds Style as NotSet and an empty StyleName, so a paste does not carry
        // the style.
        EXPECT_EQ(ParFormatClipboard().Format[TParAttr::Style], NotSet);
        EXPECT_TRUE(ParFormatClipboard().StyleName.empty());
        EXPECT_TRUE(form.PasteBtn()->isEnabled());
    }
    TParFormat target = DefaultParFormat();
    target[TParAttr::Style] = 1;
    target[TParAttr::OutlineLevel] = 0;
    target[TParAttr::List] = 3;
    target[TParAttr::ListLevel] = 2;
    target[TParAttr::InTable] = 1;
    TParagraphFormatForm form(target, LetterPage(), 0);
    form.show();
    // A paste shows every field, even over an edit holding unreadable text.
    form.SpaceAfterUpDnEdt()->setText(QStringLiteral("x"));
    form.PasteBtn()->click();
    EXPECT_EQ(form.Format()[TParAttr::Alignment], 2);
    EXPECT_EQ(form.Format()[TParAttr::SpaceAfter], 240);
    EXPECT_EQ(form.SpaceAfterUpDnEdt()->text(), QStringLiteral("12 pt"));
    // The paste keeps the target's own Style, OutlineLevel, List, ListLevel and InTable fields.
    for (const TParAttr kept : { TParAttr::Style, TParAttr::OutlineLevel, TParAttr::List,
                                 TParAttr::ListLevel, TParAttr::InTable })
        EXPECT_EQ(form.Format()[kept], target[kept]);
}

TEST_F(ParagraphFormatDialogTest, CopyChecksTheNumbersFirst)
{
    TRecordedMessages messages;
    TParagraphFormatForm form(DefaultParFormat(), LetterPage(), 0);
    form.show();
    // "1.2.3" is not a number. Copy reports it and leaves the clipboard empty.
    form.SpaceBeforeUpDnEdt()->setText(QStringLiteral("1.2.3"));
    form.CopyBtn()->click();
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "The specified number is invalid." });
    EXPECT_FALSE(ParFormatClipboard().Present);
}

TEST_F(ParagraphFormatDialogTest, DefaultAsksAboutTheTemplate)
{
    TRecordedMessages messages;
    // The answer is No, so nothing is written and the dialog stays open.
    TRecordedMessages::Answer() = mrNo;
    TParagraphFormatForm form(DefaultParFormat(), LetterPage(), 0);
    form.show();
    form.DefaultBtn()->click();
    ASSERT_EQ(messages.Texts().size(), 1U);
    EXPECT_EQ(messages.Texts()[0].rfind("Do you want the current paragraph settings to become "
                                        "the default paragraph settings?",
                                        0),
              0U);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ParagraphFormatDialogTest, DefaultOnYesFormatsTheWholeTemplate)
{
    // The user folders are isolated and the folder caches cleared, so the built-in templates are
    // installed into a scratch location.
    IsolatedUserFolders users;
    ClearProgramFolderCache();
    GetDocDispatcher().TemplatesFolder.clear();
    InstallBuiltinTemplates();
    TDefDocTemplates& templates = GetOptions().General.DefDocTemplates;
    const TDefDocTemplates saved = templates;
    // The default RTF template is pointed at Paragraphs/Centred.rtf, which Default rewrites on
    // Yes.
    templates.DefaultFormat = fmtRtf;
    templates.Templates[0] = "Paragraphs/Centred.rtf";

    TRecordedMessages messages;
    TRecordedMessages::Answer() = mrYes;
    TParFormat f = DefaultParFormat();
    f[TParAttr::Style] = 0;
    f[TParAttr::Alignment] = 1;
    f[TParAttr::SpaceBefore] = 240;
    TParagraphFormatForm form(f, LetterPage(), 0);
    // Yes writes the format into that template. In RTF, \qc is centred alignment and \sb240 is 240
    // twips of space before.
    form.DefaultBtn()->click();
    std::ifstream in(GetTemplatesFolder() + "Paragraphs/Centred.rtf", std::ios::binary);
    const std::string rtf((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(rtf.find("\\qc"), std::string::npos);
    EXPECT_NE(rtf.find("\\sb240"), std::string::npos);

    // The template settings and the cached folders are put back for later cases.
    templates = saved;
    GetDocDispatcher().TemplatesFolder.clear();
    ClearProgramFolderCache();
}

TEST_F(ParagraphFormatDialogTest, TabsEditsTheTabTableOfTheRecord)
{
    TTabTable table;
    // Two left stops at 1 and 2 inches. FindOrAddTable returns the table index that the TabTable
    // field holds.
    table.Add(PackTabStop(1440, taLeft, tlNone));
    table.Add(PackTabStop(2880, taLeft, tlNone));
    const int32_t index = GetTabManager().FindOrAddTable(table);
    TParFormat f = DefaultParFormat();
    f[TParAttr::TabTable] = index;
    TParagraphFormatForm form(f, LetterPage(), 0);
    int32_t shownStops = -1;
    // The single shot reaches the Tabs dialog opened by the Tabs button. If none is active,
    // shownStops stays -1 and the expectation fails.
    QTimer::singleShot(0, [&shownStops] {
        auto* tabs = qobject_cast<TEditTabsForm*>(QApplication::activeModalWidget());
        if (!tabs)
            return;
        shownStops = tabs->TabStopLstBx()->count();
        // DeleteClick removes the selected stop, here the first one at 1440.
        tabs->DeleteClick(); // the first stop
        tabs->DlgButtons().RowButtons()[bkOk]->click();
    });
    form.TabsBtn()->click();
    EXPECT_EQ(shownStops, 2);
    // After OK the record's TabTable refers to a table holding only the 2880 stop.
    const TTabTable* edited = GetTabManager().Table(form.Format()[TParAttr::TabTable]);
    ASSERT_NE(edited, nullptr);
    ASSERT_EQ(edited->Count(), 1);
    EXPECT_EQ(UnpackTabStop((*edited)[0]).Position, 2880);
}

TEST_F(ParagraphFormatDialogTest, ButtonsAreThreeQuartersWideAndNothingIsClipped)
{
    // Long values: a hanging indent into the margin, automatic and exact spacing.
    TParFormat f = DefaultParFormat();
    // Long values — a deep hanging indent, a negative right indent, Auto and exact spacing, and a
    // low outline level — make the controls show their widest texts.
    f[TParAttr::FirstIndent] = -2880;
    f[TParAttr::LeftIndent] = 1440;
    f[TParAttr::RightIndent] = -1080;
    f[TParAttr::SpaceAfter] = AutoSpacingTwips;
    f[TParAttr::SpaceBefore] = 1230;
    f[TParAttr::LineSpacing] = -330;
    f[TParAttr::LineSpacingMultiple] = 0;
    f[TParAttr::OutlineLevel] = 8;
    TParagraphFormatForm form(f, LetterPage(), 0);
    form.show();
    TStdDlgForm standard;
    // The dialog's OK button is three quarters as wide as the button of a standard dialog.
    EXPECT_EQ(form.DlgButtons().RowButtons()[bkOk]->width(),
              standard.DlgButtons().ButtonWidth * 3 / 4);
    // Every control lies inside the form, above the OK row.
    const int rowTop = form.DlgButtons().RowButtons()[bkOk]->geometry().top();
    for (QWidget* control : std::initializer_list<QWidget*> {
             form.DefaultBtn(), form.TabsBtn(), form.CopyBtn(), form.PasteBtn(), form.Tabs() }) {
        const QRect area(control->mapTo(&form, QPoint(0, 0)), control->size());
        EXPECT_TRUE(form.rect().contains(area)) << control->metaObject()->className();
        EXPECT_LE(area.bottom(), rowTop);
    }
    // The & mnemonic marker is removed, since it is not drawn, before the button's width is
    // compared with its caption.
    for (QPushButton* button : form.findChildren<QPushButton*>())
        EXPECT_GE(button->width(),
                  button->fontMetrics().horizontalAdvance(button->text().remove(u'&')))
            << button->text().toStdString();
    // Pictures of both tabs for a look.
    if (const QByteArray folder = qgetenv("PARAGRAPH_DIALOG_SHOTS"); !folder.isEmpty()) {
        for (int tab = 0; tab < 2; ++tab) {
            form.Tabs()->setCurrentIndex(tab);
            form.grab().save(QDir(QString::fromLocal8Bit(folder))
                                 .filePath(QStringLiteral("paragraph-%1.png").arg(tab)));
        }
    }
}

// The Paragraph command on two paragraphs, through a dialog table whose entry is the
// runner.
class TRunnerParagraphDialogs : public TParagraphDialogServices
{
public:
    bool HasParagraphFormatDialog() const override { return true; }
    bool ShowParagraphFormatDialog(TParFormat& format, const TPageParams& pageParams, uint8_t flags,
                                   int32_t helpTopic) override
    {
        // The :: prefix calls the global runner, so the command opens the real modal dialog.
        return ::ShowParagraphFormatDialog(format, pageParams, flags, helpTopic);
    }
};

class ParagraphCommandThroughDialogTest : public EditingTest
{
protected:
    ParagraphCommandThroughDialogTest()
    {
        // The Normal style is created only when the document has no styles.
        if (doc.Styles->Count() == 0)
            GetStyleManager().EnsureNormalStyle(*doc.Styles);
        Paragraphs({ "one", "two", "three" });
        GetOptions().General.Measurements = muInches;
        SetActiveDoc(&doc);
        // Paragraph commands go to a real TParagraphCommands, and the dialog table above supplies
        // the runner.
        manager.SetExecutor(TCommandRange::Paragraph, &executor);
        SetParagraphDialogServices(&dialogs);
    }
    ~ParagraphCommandThroughDialogTest() override
    {
        SetParagraphDialogServices(nullptr);
        SetActiveDoc(nullptr);
        GetOptions().General.Measurements = m_savedUnit;
    }
    void SelectParagraphs(int32_t first, int32_t last)
    {
        // Selects from the start of the first paragraph to offset Length() - 1 of the last.
        Select(first, 0, last, doc.Par(last)->Length() - 1);
    }
    int32_t Field(int32_t paragraph, TParAttr attr) const
    {
        return doc.Par(paragraph)->Format[attr];
    }

    TRunnerParagraphDialogs dialogs;
    TParagraphCommands executor;
    TCommandManager manager;

private:
    const uint8_t m_savedUnit { GetOptions().General.Measurements };
};

TEST_F(ParagraphCommandThroughDialogTest, OkFormatsTheSelectionAndOneUndoTakesItBack)
{
    SelectParagraphs(0, 1);
    const TParFormat before = doc.Par(0)->Format;
    bool seen = false;
    // The single shot drives the modal dialog that command 9000 opens.
    QTimer::singleShot(0, [&seen] {
        auto* form = qobject_cast<TParagraphFormatForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        seen = true;
        Choose(form->AlignCmbBx(), 1);
        // Outdent takes the half-inch default and the leftmost start is typed as 1 inch.
        // FirstIndent is -720 and LeftIndent 1440 + 720 = 2160.
        Choose(form->FICmbBx(), flOutdent);
        form->LIUpDnEdt()->setText(QStringLiteral("1"));
        // Exactly starts at 12 pt, stored as -240 with multiple 0.
        Choose(form->LineSpacingCmbBx(), lsExactly);
        form->DlgButtons().RowButtons()[bkOk]->click();
    });
    ASSERT_TRUE(manager.IsCommandEnabled(9000));
    manager.ExecuteCommand(9000);
    ASSERT_TRUE(seen);
    for (const int32_t paragraph : { 0, 1 }) {
        EXPECT_EQ(Field(paragraph, TParAttr::Alignment), 1);
        EXPECT_EQ(Field(paragraph, TParAttr::FirstIndent), -720);
        EXPECT_EQ(Field(paragraph, TParAttr::LeftIndent), 2160);
        EXPECT_EQ(Field(paragraph, TParAttr::LineSpacing), -240);
        EXPECT_EQ(Field(paragraph, TParAttr::LineSpacingMultiple), 0);
    }
    // The third paragraph was outside the selection and keeps alignment 0.
    EXPECT_EQ(Field(2, TParAttr::Alignment), 0);

    // One Undo restores both paragraphs and empties the history, so the command made one step.
    doc.Undo(true);
    EXPECT_EQ(doc.Par(0)->Format, before);
    EXPECT_EQ(doc.Par(1)->Format, before);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ParagraphCommandThroughDialogTest, CancelChangesNothing)
{
    SelectParagraphs(0, 2);
    QTimer::singleShot(0, [] {
        if (auto* form = qobject_cast<TParagraphFormatForm*>(QApplication::activeModalWidget())) {
            // The alignment change is dropped with the Cancel click, so no paragraph changes and
            // no history step exists.
            Choose(form->AlignCmbBx(), 2);
            form->DlgButtons().RowButtons()[bkCancel]->click();
        }
    });
    manager.ExecuteCommand(9000);
    EXPECT_EQ(Field(0, TParAttr::Alignment), 0);
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
