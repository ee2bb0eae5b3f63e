/*
 * Drives the Font format dialog as a user would, by clicking check boxes, picking combo entries,
 * typing into edits and pressing OK, and compares the resulting character format record. The
 * expectations show the units: Size is in half-points while the size and kerning edits show tenths
 * of points (Size 32 shows 160), and spacing is stored in twips while its edit shows hundredths of
 * points. The fixture clears the shared format clipboard and installs a fixed list of font sizes
 * around each test, restoring the sizes after. The last tests run the Font command through a
 * dialog-services table that opens the real dialog, answered from a zero timer.
 */
#include "dialogs/FontFormatDialog.h"

#include "commands/CommandManager.h"
#include "commands/FontCommands.h"
#include "commands/FormattingDialogServices.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/FontFormatCore.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/Options.h"
#include "foundation/TextHelpers.h"
#include "model/FontManager.h"
#include "model/FormatDescriptions.h"
#include "support/RecordedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The colour that turning emboss on forces, as a 24-bit value.
constexpr int32_t White = 0xFFFFFF;

// Looks up the box by its table entry, a field plus the value it sets when checked, since
// VertPosition has one box per value; the entry's index in FontCheckBoxes is also the form's
// CheckBox index. Gives nullptr when no entry matches.
QCheckBox* BoxOf(TFontFormatForm& form, TCharAttr field, int32_t onValue = 1)
{
    for (size_t i = 0; i < FontCheckBoxes.size(); ++i)
        if (FontCheckBoxes[i].Field == field && FontCheckBoxes[i].OnValue == onValue)
            return form.CheckBox(i);
    return nullptr;
}

TCharFormat PlainFormat()
{
    TCharFormat f = DefaultCharFormat();
    // 24 half-points, a 12 pt starting size.
    f[TCharAttr::Size] = 24;
    return f;
}

// Picks a combo box entry as the user does.
void Choose(QComboBox* combo, int index)
{
    // setCurrentIndex alone does not emit activated, which is the user-pick signal, so it is
    // emitted by hand.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Presses OK; whether the dialog closed.
bool PressOk(TFontFormatForm& form)
{
    // The click runs the OK handler at once; when a check fails, the form stays visible and this
    // returns false.
    form.DlgButtons().RowButtons()[bkOk]->click();
    return !form.isVisible();
}

class FontFormatDialogTest : public ::testing::Test
{
protected:
    FontFormatDialogTest()
    {
        // The clipboard is shared by all forms, so it is cleared to make Paste start disabled and
        // to keep one test's copy out of the next.
        FontFormatClipboard() = {};
        GetOptions().General.FontSizes = { 16, 20, 24, 32, 40 };
    }
    ~FontFormatDialogTest() override
    {
        FontFormatClipboard() = {};
        GetOptions().General.FontSizes = m_savedSizes;
    }

private:
    // Member initialisers run before the constructor body, so this captures the sizes before they
    // are replaced.
    const std::vector<int32_t> m_savedSizes { GetOptions().General.FontSizes };
};

TEST_F(FontFormatDialogTest, AMixedSelectionOpensEmptyAndGreyAndReturnsUnset)
{
    TCharFormat mixed = PlainFormat();
    // Italic is not in this list, so it opens set and its box has no grey state.
    for (TCharAttr a : { TCharAttr::Font, TCharAttr::Size, TCharAttr::Bold, TCharAttr::Underline,
                         TCharAttr::CharSpacing, TCharAttr::KerningThreshold, TCharAttr::HorzScale,
                         TCharAttr::Color })
        mixed[a] = NotSet;
    TFontFormatForm form(mixed, 0);
    form.show();
    EXPECT_TRUE(form.FontEdt()->text().isEmpty());
    EXPECT_EQ(form.FontLstBx()->currentItem(), nullptr);
    EXPECT_TRUE(form.FontSizeEdt()->text().isEmpty());
    EXPECT_TRUE(form.CharScaleUpDnEdt()->text().isEmpty());
    EXPECT_EQ(form.UStyleCmbBx()->currentIndex(), -1);
    EXPECT_EQ(form.IntervalTypeCmbBx()->currentIndex(), -1);
    EXPECT_EQ(BoxOf(form, TCharAttr::Bold)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(form.KernChkBx()->checkState(), Qt::PartiallyChecked);
    // Only the boxes that opened unset may be grey.
    EXPECT_TRUE(BoxOf(form, TCharAttr::Bold)->isTristate());
    EXPECT_FALSE(BoxOf(form, TCharAttr::Italic)->isTristate());

    // Italic changes; the unset fields stay unset.
    BoxOf(form, TCharAttr::Italic)->click();
    ASSERT_TRUE(PressOk(form));
    // Only Italic differs from the mixed input; every unset field comes back unset.
    TCharFormat expected = mixed;
    expected[TCharAttr::Italic] = 1;
    EXPECT_EQ(form.Format(), expected);
}

TEST_F(FontFormatDialogTest, CheckBoxRulesReachTheRecord)
{
    TCharFormat f = PlainFormat();
    // An automatic colour, so the test can see emboss force white and then restore it.
    f[TCharAttr::Color] = ColorAuto;
    TFontFormatForm form(f, 0);
    // The two VertPosition boxes exclude each other: checking the second unchecks the first and
    // stores 2.
    BoxOf(form, TCharAttr::VertPosition, 1)->click();
    BoxOf(form, TCharAttr::VertPosition, 2)->click();
    EXPECT_EQ(form.Format()[TCharAttr::VertPosition], 2);
    EXPECT_EQ(BoxOf(form, TCharAttr::VertPosition, 1)->checkState(), Qt::Unchecked);

    // Checking emboss sets the colour to white in both the record and the palette; unchecking it
    // returns the earlier automatic colour.
    BoxOf(form, TCharAttr::Emboss)->click();
    EXPECT_EQ(form.Format()[TCharAttr::Color], White);
    EXPECT_EQ(form.ColorCmbBx()->ColorPal()->SelectedColor, static_cast<uint32_t>(White));
    BoxOf(form, TCharAttr::Emboss)->click();
    EXPECT_EQ(form.Format()[TCharAttr::Color], ColorAuto);

    // Double strike clears single strike.
    BoxOf(form, TCharAttr::Strike)->click();
    BoxOf(form, TCharAttr::DoubleStrike)->click();
    EXPECT_EQ(BoxOf(form, TCharAttr::Strike)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.Format()[TCharAttr::Strike], 0);
}

TEST_F(FontFormatDialogTest, SpacingPositionAndKerning)
{
    TCharFormat f = PlainFormat();
    // 32 half-points is 16 pt, which the kerning box takes as its starting threshold below.
    f[TCharAttr::Size] = 32;
    TFontFormatForm form(f, 0);
    // Normal spacing leaves the spacing value box empty.
    EXPECT_TRUE(form.IntervalValUpDnEdt()->text().isEmpty());
    // Entry 1 stores 20 twips, which is 1 pt, and the box shows it as 100 hundredths; entry 2
    // stores the same amount negated.
    Choose(form.IntervalTypeCmbBx(), 1);
    EXPECT_EQ(form.Format()[TCharAttr::CharSpacing], 20);
    EXPECT_EQ(form.IntervalValUpDnEdt()->Value(), 100); // 1.00 pt
    Choose(form.IntervalTypeCmbBx(), 2);
    EXPECT_EQ(form.Format()[TCharAttr::CharSpacing], -20);
    // Typing in the box sets twips: -2.5 pt.
    form.IntervalValUpDnEdt()->setText(QStringLiteral("-2.50"));
    EXPECT_EQ(form.Format()[TCharAttr::CharSpacing], -50);
    EXPECT_EQ(form.IntervalTypeCmbBx()->currentIndex(), 2);

    // Position entry 2 gives a VertOffset of -3; entry 0 resets it to 0 and empties the value box.
    Choose(form.LocatTypeCmbBx(), 2);
    EXPECT_EQ(form.Format()[TCharAttr::VertOffset], -3);
    Choose(form.LocatTypeCmbBx(), 0);
    EXPECT_EQ(form.Format()[TCharAttr::VertOffset], 0);
    EXPECT_TRUE(form.LocatValUpDnEdt()->text().isEmpty());

    // Turning kerning on starts the threshold at the font size, 32 half-points, shown as 160
    // tenths; turning it off stores 0 and empties the box.
    form.KernChkBx()->click();
    EXPECT_EQ(form.Format()[TCharAttr::KerningThreshold], 32);
    EXPECT_EQ(form.KernEdt()->Value(), 160); // 16.0 pt, the font size
    form.KernChkBx()->click();
    EXPECT_EQ(form.Format()[TCharAttr::KerningThreshold], 0);
    EXPECT_TRUE(form.KernEdt()->text().isEmpty());
}

TEST_F(FontFormatDialogTest, AnInvalidSizeKeepsTheDialogOpenUntilTheListRewritesIt)
{
    TRecordedMessages messages;
    TFontFormatForm form(PlainFormat(), 0);
    form.show();
    // The second tab is current, so the test can see the failed OK bring back the first tab, where
    // the bad size field is.
    form.Tabs()->setCurrentIndex(1);
    form.FontSizeEdt()->setText(QStringLiteral("abc"));
    // Another change does not reread the bad text, so Size keeps its last good value of 24.
    BoxOf(form, TCharAttr::Bold)->click();
    EXPECT_EQ(form.FontSizeEdt()->text(), QStringLiteral("abc")) << "another change keeps it";
    EXPECT_EQ(form.Format()[TCharAttr::Size], 24);
    EXPECT_FALSE(PressOk(form));
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "The specified number is invalid." });
    EXPECT_EQ(form.Tabs()->currentIndex(), 0);
    EXPECT_EQ(form.focusWidget(), form.FontSizeEdt());

    // Picking the list entry 16 stores Size 32 and rewrites the edit as 160, which lets OK
    // succeed.
    const QList<QListWidgetItem*> items =
        form.FontSizeLstBx()->findItems(QStringLiteral("16"), Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty());
    form.FontSizeLstBx()->setCurrentItem(items.front());
    EXPECT_EQ(form.Format()[TCharAttr::Size], 32);
    EXPECT_EQ(form.FontSizeEdt()->Value(), 160);
    EXPECT_TRUE(PressOk(form));
}

TEST_F(FontFormatDialogTest, FontListAndTypedNames)
{
    TRecordedMessages messages;
    TFontFormatForm form(PlainFormat(), 0);
    form.show();
    ASSERT_GT(form.FontLstBx()->count(), 1);
    const QString second = form.FontLstBx()->item(1)->text();
    // Picking a row copies its name into the edit and its font reference into the record.
    form.FontLstBx()->setCurrentRow(1);
    EXPECT_EQ(form.FontEdt()->text(), second);
    EXPECT_EQ(QString::fromStdString(GetFontManager().GetFontRefName(form.Format()[TCharAttr::Font])),
              second);

    // Typing selects the first entry that begins so, without rewriting the typed text.
    const QString prefix = second.left(2).toLower();
    form.FontEdt()->setText(QString());
    QTest::keyClicks(form.FontEdt(), prefix);
    EXPECT_EQ(form.FontEdt()->text(), prefix);
    ASSERT_NE(form.FontLstBx()->currentItem(), nullptr);
    EXPECT_TRUE(form.FontLstBx()->currentItem()->text().startsWith(prefix, Qt::CaseInsensitive));

    // A blank name is refused while the format has a font.
    form.FontEdt()->selectAll();
    QTest::keyClick(form.FontEdt(), Qt::Key_Space);
    EXPECT_FALSE(PressOk(form));
    EXPECT_EQ(messages.Texts().back(), "Font name cannot be blank.");
}

TEST_F(FontFormatDialogTest, CopyPasteAndUndefinedState)
{
    TCharFormat bold = PlainFormat();
    bold[TCharAttr::Bold] = 1;
    bold[TCharAttr::Size] = 40;
    {
        // A scoped first form, destroyed before the second; the copied format persists in the
        // shared clipboard.
        TFontFormatForm form(bold, 0);
        EXPECT_FALSE(form.PasteBtn()->isEnabled());
        form.CopyBtn()->click();
        EXPECT_TRUE(FontFormatClipboard().Present);
        EXPECT_EQ(FontFormatClipboard().Format, bold);
        EXPECT_TRUE(form.PasteBtn()->isEnabled());
    }
    // FontDlgUnsetAllowed lets fields become unset.
    TFontFormatForm form(PlainFormat(), FontDlgUnsetAllowed);
    // A paste shows every field, even over a box holding unreadable text.
    form.FontSizeEdt()->setText(QStringLiteral("x"));
    form.PasteBtn()->click();
    EXPECT_EQ(form.Format(), bold);
    // Size 40 half-points is 20 pt, shown as 200 tenths.
    EXPECT_EQ(form.FontSizeEdt()->Value(), 200);
    EXPECT_EQ(BoxOf(form, TCharAttr::Bold)->checkState(), Qt::Checked);

    // Each call clears one control and makes its field unset, leaving a check box grey.
    form.SetUndefinedState(form.FontSizeEdt());
    form.SetUndefinedState(BoxOf(form, TCharAttr::Bold));
    form.SetUndefinedState(form.FontEdt());
    EXPECT_EQ(form.Format()[TCharAttr::Size], NotSet);
    EXPECT_EQ(form.Format()[TCharAttr::Bold], NotSet);
    EXPECT_EQ(form.Format()[TCharAttr::Font], NotSet);
    EXPECT_TRUE(form.FontSizeEdt()->text().isEmpty());
    EXPECT_TRUE(form.FontEdt()->text().isEmpty());
    EXPECT_EQ(BoxOf(form, TCharAttr::Bold)->checkState(), Qt::PartiallyChecked);
    // With unset values allowed an emptied box makes its field unset.
    form.CharScaleUpDnEdt()->setText(QString());
    EXPECT_EQ(form.Format()[TCharAttr::HorzScale], NotSet);
    EXPECT_TRUE(PressOk(form)) << "an empty name is fine when the font is unset";
}

TEST_F(FontFormatDialogTest, DefaultChecksTheNumbersThenAsksAboutTheTemplate)
{
    TRecordedMessages messages;
    // The template question is answered No, so the default template is not changed.
    TRecordedMessages::Answer() = mrNo;
    TFontFormatForm form(PlainFormat(), 0);
    form.show();
    // 700 is above the 600% limit, so the range check fails before any question is asked.
    form.CharScaleUpDnEdt()->setText(QStringLiteral("700"));
    form.DefaultBtn()->click();
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "The number must be between 1% and 600%." });

    messages.Clear();
    form.CharScaleUpDnEdt()->setText(QStringLiteral("90"));
    form.DefaultBtn()->click();
    ASSERT_EQ(messages.Texts().size(), 1U);
    // rfind with position 0 returns 0 only when the message starts with this text, so it acts as a
    // prefix check.
    EXPECT_EQ(messages.Texts()[0].rfind("Do you want the current font settings to become the "
                                        "default font settings?\r\rThis change will affect all "
                                        "new documents created from the \"",
                                        0),
              0U);
    // The question was asked and answered, yet the form stays open and keeps the typed scale of
    // 90.
    EXPECT_TRUE(form.isVisible()) << "Default... does not close the dialog";
    EXPECT_EQ(form.Format()[TCharAttr::HorzScale], 90);
}

TEST_F(FontFormatDialogTest, HighlightFlags)
{
    TFontFormatForm none(PlainFormat(), FontDlgUnsetAllowed | FontDlgNoHighlight);
    // FontDlgNoHighlight disables the highlight combo, and only FontDlgAnyHighlight turns on the
    // palette's extra entry.
    EXPECT_FALSE(none.HiliteCmbBx()->isEnabled());
    TFontFormatForm any(PlainFormat(), FontDlgUnsetAllowed | FontDlgAnyHighlight);
    EXPECT_TRUE(any.HiliteCmbBx()->ColorPal()->ShowSpecial2);
    EXPECT_FALSE(TFontFormatForm(PlainFormat(), 0).HiliteCmbBx()->ColorPal()->ShowSpecial2);
}

// The share of the image's pixels that differ from its top-left inner pixel.
double InkShare(const QImage& image)
{
    // Pixel (2, 2) is taken as the background; the loops skip the outer one-pixel ring, yet the
    // count is divided by the full area.
    const QRgb background = image.pixel(2, 2);
    int ink = 0;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            ink += image.pixel(x, y) != background ? 1 : 0;
    return static_cast<double>(ink) / (image.width() * image.height());
}

TEST_F(FontFormatDialogTest, PreviewDrawsTheSampleAtTheDevicePixelRatio)
{
    TCharFormat f = PlainFormat();
    // The sample object lives for the whole test.
    const TFontPreviewTextScope sample(u"Sample text with blanks that stays one line");
    TFontFormatForm form(f, 0);
    // At ratio 1.0 the image is exactly PreviewWidth by PreviewHeight; at 2.0 it has twice the
    // pixels with a device pixel ratio of 2, so its logical size stays the same.
    const QImage image = form.RenderPreview(1.0);
    EXPECT_EQ(image.size(), QSize(TFontFormatForm::PreviewWidth, TFontFormatForm::PreviewHeight));
    EXPECT_GT(InkShare(image), 0.01);
    const QImage doubled = form.RenderPreview(2.0);
    EXPECT_EQ(doubled.size(), image.size() * 2);
    EXPECT_DOUBLE_EQ(doubled.devicePixelRatio(), 2.0);
    EXPECT_GT(InkShare(doubled), 0.01);
    // Bigger text draws more ink.
    BoxOf(form, TCharAttr::Bold)->click();
    EXPECT_GT(InkShare(form.RenderPreview(1.0)), InkShare(image));
}

TEST_F(FontFormatDialogTest, PreviewDocumentHasOneLineAndUnformattedFrames)
{
    // All fields start unset; only Bold and a highlight of ColorAny are set.
    TCharFormat f = UnsetCharFormat();
    f[TCharAttr::Bold] = 1;
    f[TCharAttr::Highlight] = ColorAny;
    std::u16string sample;
    for (int i = 0; i < 10; ++i)
        sample += u"word ";
    // Ten words, with the outer blanks trimmed, made into the preview line.
    const std::u16string line = PreviewLineText(TrimBlanks(sample));
    const std::unique_ptr<TDoc> doc = MakeFontPreviewDocument(f, line, 100, 380, 66);
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->ParCount(), 1);
    // The preview paints the first line only: the whole sample must be on it.
    EXPECT_EQ(doc->Par(0)->Lines.size(), 1U);
    const auto length = static_cast<int32_t>(line.size());
    TCharFormat frame;
    // A span of PreviewFrameLength characters at the start is expected to carry no bold.
    doc->GetCommonCharFormat(TTextRange { { 0, 0 }, { 0, PreviewFrameLength } }, frame);
    EXPECT_EQ(frame[TCharAttr::Bold], 0);
    TCharFormat middle;
    // The middle lies between the two frames, one PreviewFrameLength from each end of the line.
    doc->GetCommonCharFormat(
        TTextRange { { 0, PreviewFrameLength }, { 0, length - PreviewFrameLength } }, middle);
    EXPECT_EQ(middle[TCharAttr::Bold], 1);
    EXPECT_EQ(middle[TCharAttr::Highlight], ColorAuto) << "(Any) is drawn as no highlight";
}

// The Font command on a selection, through a dialog table whose entry is the runner.
class TRunnerDialogs : public TFormattingDialogServices
{
public:
    bool HasFontFormatDialog() const override { return true; }
    bool ShowFontFormatDialog(TCharFormat& format, uint8_t flags, int32_t helpTopic) override
    {
        // Forwards to the global function, so the command opens the real modal dialog.
        return ::ShowFontFormatDialog(format, flags, helpTopic);
    }
};

class FontCommandThroughDialogTest : public EditingTest
{
protected:
    FontCommandThroughDialogTest()
    {
        // One paragraph; the range 0,4 to 0,7 is the word "two".
        Paragraphs({ "one two three" });
        SetActiveDoc(&doc);
        // Font-range commands go to this executor, and the services table lets it find the dialog.
        manager.SetExecutor(TCommandRange::Font, &executor);
        SetFormattingDialogServices(&dialogs);
    }
    ~FontCommandThroughDialogTest() override
    {
        // Both global hooks are cleared, so no later test reaches this fixture's objects.
        SetFormattingDialogServices(nullptr);
        SetActiveDoc(nullptr);
    }
    int32_t Common(TCharAttr attr)
    {
        TCharFormat format;
        doc.GetCommonCharFormat(Range(0, 4, 0, 7), format);
        return format[attr];
    }

    TRunnerDialogs dialogs;
    TFontCommands executor;
    TCommandManager manager;
};

TEST_F(FontCommandThroughDialogTest, OkChangesTheSelectionAndOneUndoTakesItBack)
{
    Select(0, 4, 0, 7);
    bool seen = false;
    // The timer fires inside the dialog's modal loop, changes three fields and presses OK.
    QTimer::singleShot(0, [&seen] {
        auto* form = qobject_cast<TFontFormatForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        seen = true;
        BoxOf(*form, TCharAttr::Bold)->click();
        BoxOf(*form, TCharAttr::Shadow)->click();
        // 16 pt is stored as Size 32.
        form->FontSizeEdt()->setText(QStringLiteral("16"));
        form->DlgButtons().RowButtons()[bkOk]->click();
    });
    // The command must be enabled with the selection in place before it runs.
    ASSERT_TRUE(manager.IsCommandEnabled(12000));
    manager.ExecuteCommand(12000);
    ASSERT_TRUE(seen);
    EXPECT_EQ(Common(TCharAttr::Bold), 1);
    EXPECT_EQ(Common(TCharAttr::Shadow), 1);
    EXPECT_EQ(Common(TCharAttr::Size), 32);
    TCharFormat outside;
    // The word "one", outside the selection, keeps its formatting.
    doc.GetCommonCharFormat(Range(0, 0, 0, 3), outside);
    EXPECT_EQ(outside[TCharAttr::Bold], 0);

    // One undo restores all three fields and leaves nothing more to undo, so the whole change was
    // a single step.
    doc.Undo(true);
    EXPECT_EQ(Common(TCharAttr::Bold), 0);
    EXPECT_EQ(Common(TCharAttr::Shadow), 0);
    EXPECT_EQ(Common(TCharAttr::Size), 24);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(FontCommandThroughDialogTest, CancelChangesNothing)
{
    Select(0, 4, 0, 7);
    QTimer::singleShot(0, [] {
        if (auto* form = qobject_cast<TFontFormatForm*>(QApplication::activeModalWidget())) {
            // A change is made and then cancelled; neither the text nor the undo list may change.
            BoxOf(*form, TCharAttr::Bold)->click();
            form->DlgButtons().RowButtons()[bkCancel]->click();
        }
    });
    manager.ExecuteCommand(12000);
    EXPECT_EQ(Common(TCharAttr::Bold), 0);
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
