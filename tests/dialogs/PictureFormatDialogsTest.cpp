/*
 * Drives the Picture and Horizontal Line format dialogs end to end, both through commands on a
 * small document and by building the forms directly. The fixture installs the real dialog
 * functions as the field and object dialog services, switches measurements to inches, and makes
 * every confirmation answer Yes while recording its text. RunCommand checks that a command is
 * enabled, then lets DriveModalForm run it and hand the opened form to a callback that types,
 * clicks and presses OK. Each command test then checks the changed object format and that a single
 * Undo reverts it.
 */
#include "dialogs/HorizontalLineDialog.h"
#include "dialogs/PictureFormatDialog.h"

#include "support/DriveModal.h"
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "commands/ObjectDialogServices.h"
#include "commands/TableCommands.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/DocObject.h"
#include "model/DocumentHost.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The Picture and Horizontal Line dialogs installed as the program installs them.
class TPictureDialogTables : public TFieldDialogServices, public TObjectDialogServices
{
public:
    // Registering in the constructor makes the dialog functions reachable by commands for the
    // fixture's life. The destructor clears both, so no later test reaches a destroyed object. A
    // copy would register nothing yet clear both on destruction, so copying is deleted.
    TPictureDialogTables()
    {
        SetFieldDialogServices(this);
        SetObjectDialogServices(this);
    }
    ~TPictureDialogTables() override
    {
        SetFieldDialogServices(nullptr);
        SetObjectDialogServices(nullptr);
    }
    TPictureDialogTables(const TPictureDialogTables&) = delete;
    TPictureDialogTables& operator=(const TPictureDialogTables&) = delete;

    bool HasEditHorizontalLine() const override { return true; }
    bool EditHorizontalLine(TDocObjFormatParams& params, int32_t width) override
    {
        return ::EditHorizontalLine(params, width);
    }
    bool HasPictureFormatDialog() const override { return true; }
    bool EditPictureFormat(const std::vector<TDocObject*>& objects,
                           std::vector<TDocObjFormatParams>& formats) override
    {
        return ::EditPictureFormat(objects, formats);
    }
};

// A function-local static gives the capture-free function AnswerYes somewhere to record each
// message; the fixture clears it for every test.
std::vector<std::string>& ShownMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

// Records the message text and answers Yes, so questions such as making the line formatting the
// default go ahead.
int32_t AnswerYes(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    ShownMessages().push_back(text);
    return mrYes;
}

// Select-all followed by Backspace empties the edit. keyClicks then sends real key events, so the
// typed text replaces the old value and the edit's handlers react as they do to typing.
void TypeInto(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}

// "x", a picture 1 x 0.5 inch, "y", a horizontal line, "z"; the lengths in inches.
class PictureFormatDialogsTest : public EditingTest
{
protected:
    // Saves the measurement unit and internal options because the tests change them: inches here,
    // and the default line properties and omit flag later. The destructor restores both after
    // detaching the document and the message presenter.
    PictureFormatDialogsTest()
        : m_savedUnit(GetOptions().General.Measurements), m_savedInternal(GetOptions().Internal)
    {
        // With inches, 1440 shows as 1" and 720 as 0.5", which the expected texts rely on.
        GetOptions().General.Measurements = muInches;
        SetMessagePresenter(AnswerYes);
        ShownMessages().clear();
        // Routes the object and edit command ranges to executors, so manager.ExecuteCommand
        // reaches the picture and line commands.
        manager.SetExecutor(TCommandRange::Objects, &objects);
        manager.SetExecutor(TCommandRange::Edit, &edits);
        SetActiveDoc(&doc);
    }
    ~PictureFormatDialogsTest() override
    {
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
        GetOptions().Internal = m_savedInternal;
        GetOptions().General.Measurements = m_savedUnit;
    }

    // Afterwards paragraph 0 holds x at 0, the picture at 1, y at 2, the line at 3 and z at 4. So
    // Select(0, 1, 0, 2) covers the picture and Select(0, 3, 0, 4) covers the line.
    void BuildObjects()
    {
        Paragraphs({ "" });
        auto picture = std::make_unique<TDocPicture>(&doc);
        picture->Format.Width = 1440;
        picture->Format.Height = 720;
        pictureObject = picture.get();
        // The raw pointers taken before the move let the tests read the formats of the objects the
        // table now keeps.
        const int32_t pictureId = doc.ObjectTable.Add(std::move(picture));
        auto rule = std::make_unique<TDocObject>(&doc);
        // The width set before the defaults survives them: the line format test expects 1440,
        // shown as 1".
        rule->Format.SetProp(spWidthHR, 1440);
        SetHorizontalLineDefaults(rule->Format);
        ruleObject = rule.get();
        const int32_t ruleId = doc.ObjectTable.Add(std::move(rule));
        TParagraphBuilder(*doc.Par(0))
            .Text("x")
            .Tag(tkPicture, pictureId)
            .Text("y")
            .Tag(tkOleObject, ruleId)
            .Text("z")
            .End();
        doc.Par(0)->Flags |= TPar::pfHasObject | TPar::pfHasHorzRule;
        Settle();
    }

    // ASSERT_TRUE inside this void helper returns only from RunCommand, so a disabled command
    // skips the form without stopping the test body.
    template <typename TForm>
    void RunCommand(int32_t commandId, const std::function<void(TForm&)>& drive)
    {
        ASSERT_TRUE(manager.IsCommandEnabled(commandId));
        DriveModalForm<TForm>([&] { manager.ExecuteCommand(commandId); }, drive);
    }

    static void ClickOk(TStdDlgForm& form) { form.DlgButtons().RowButtons()[bkOk]->click(); }

    // The width between the margins, which a percentage line width is taken of.
    int32_t TextWidth()
    {
        const TPageParams page = doc.GetPageParams();
        return page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
               page[TPageParams::ppRightMargin];
    }

    TPictureDialogTables dialogs;
    TTableCommands objects;
    TEditCommands edits;
    TCommandManager manager;
    TDocObject* pictureObject { nullptr };
    TDocObject* ruleObject { nullptr };

private:
    uint8_t m_savedUnit;
    TInternalOptions m_savedInternal;
};

TEST_F(PictureFormatDialogsTest, LockedScaleSetsBothAxesOfThePictureAsOneUndoStep)
{
    BuildObjects();
    Select(0, 1, 0, 2);
    RunCommand<TObjectFormatForm>(15000, [](TObjectFormatForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Picture"));
        EXPECT_EQ(form.WidthEdt()->text(), QStringLiteral("1\""));
        ASSERT_TRUE(form.LockAspectChkBx()->isChecked());
        // With the aspect locked, typing 150 into the width scale also sets the height scale, and
        // both sizes follow: 1" × 150% = 1.5" and 0.5" × 150% = 0.75".
        TypeInto(*form.ZoomWidthEdt(), "150");
        EXPECT_EQ(form.ZoomHeightEdt()->text(), QStringLiteral("150%"));
        EXPECT_EQ(form.WidthEdt()->text(), QStringLiteral("1.5\""));
        EXPECT_EQ(form.HeightEdt()->text(), QStringLiteral("0.75\""));
        // Fitting to the page leaves nothing to type.
        form.FitPageChkBx()->click();
        EXPECT_FALSE(form.WidthEdt()->isEnabled());
        EXPECT_FALSE(form.ZoomWidthEdt()->isEnabled());
        EXPECT_FALSE(form.LockAspectChkBx()->isEnabled());
        // A second click unticks the box again, so OK applies the typed scale.
        form.FitPageChkBx()->click();
        ClickOk(form);
    });
    EXPECT_EQ(pictureObject->Format.HorzScale, 150);
    EXPECT_EQ(pictureObject->Format.VertScale, 150);
    // One Undo returns both scales to 100, so the two axes were applied as a single undo step.
    doc.Undo(true);
    EXPECT_EQ(pictureObject->Format.HorzScale, 100);
    EXPECT_EQ(pictureObject->Format.VertScale, 100);
}

TEST_F(PictureFormatDialogsTest, PicturesOfDifferentSizesShowNoSize)
{
    BuildObjects();
    // A second picture, 2000 wide beside the 1440-wide one, is never added to the object table and
    // stays owned by the test.
    auto other = std::make_unique<TDocPicture>(&doc);
    other->Format.Width = 2000;
    other->Format.Height = 720;
    std::vector<TDocObject*> objects { pictureObject, other.get() };
    std::vector<TDocObjFormatParams> formats { pictureObject->Format, other->Format };
    // The sizes differ, so the form shows no width and disables both size edits while still
    // allowing scaling.
    TObjectFormatForm form(objects, formats);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pictures (2)"));
    EXPECT_TRUE(form.WidthEdt()->text().isEmpty());
    EXPECT_FALSE(form.WidthEdt()->isEnabled());
    EXPECT_FALSE(form.HeightEdt()->isEnabled());
    EXPECT_TRUE(form.ZoomWidthEdt()->isEnabled());
    EXPECT_TRUE(form.FileSizeLbl()->text().startsWith(QStringLiteral("Total graphic file size: ")));
    EXPECT_TRUE(form.OrigSizeLbl()->isHidden());
}

TEST_F(PictureFormatDialogsTest, NewLineTakesTheDialogsWidthAlignmentAndOneUndoRemovesIt)
{
    Paragraphs({ "abcdef" });
    PlaceCaret(0, 3);
    // The layout before the command is kept so one Undo can be shown to restore it exactly.
    const std::string before = Layout();
    RunCommand<THRForm>(3590, [](THRForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Horizontal Line"));
        EXPECT_EQ(form.WEdt()->text(), QStringLiteral("100%"));
        EXPECT_TRUE(form.AlignBtn(1)->isChecked());
        EXPECT_EQ(form.HEdt()->text(), QStringLiteral("1.5 pt"));
        TypeInto(*form.WEdt(), "50");
        // Switching the unit list to Inches turns the typed 50% into an absolute width with an
        // inch sign. activated is emitted by hand because setCurrentIndex does not emit it. The
        // stored line therefore has spPctHR 0 and spWidthHR = MulDiv(TextWidth(), 500, 1000), half
        // the text width.
        form.WCmbBx()->setCurrentIndex(1);
        emit form.WCmbBx()->activated(1);
        EXPECT_EQ(form.WCmbBx()->currentText(), QStringLiteral("Inches"));
        EXPECT_TRUE(form.WEdt()->text().endsWith(QLatin1Char('"'))) << form.WEdt()->text().toStdString();
        form.AlignBtn(0)->click();
        ClickOk(form);
    });
    doc.UpdateFieldList();
    TDocObject* line = nullptr;
    // Scans every id up to LastId and keeps the last live object. Here that is the one new line,
    // since "abcdef" held no objects.
    for (int32_t id = 1; id <= doc.ObjectTable.LastId(); ++id)
        if (TDocObject* object = doc.ObjectTable.Find(id); object && !object->IsDeleted())
            line = object;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsHorizontalRule());
    EXPECT_EQ(line->Format.GetProp(spPctHR), 0);
    EXPECT_EQ(line->Format.GetProp(spWidthHR), MulDiv(TextWidth(), 500, 1000));
    EXPECT_EQ(line->Format.GetProp(spAlignHR), 0);
    // The default height, shown as 1.5 pt, is stored as 30.
    EXPECT_EQ(line->Format.GetProp(spHeightHR), 30);
    EXPECT_EQ(line->Format.GetProp(spFillColor), 8421504);
    doc.Undo(true);
    EXPECT_EQ(Layout(), before);
}

TEST_F(PictureFormatDialogsTest, LineFormatChangesTheSelectedLine)
{
    BuildObjects();
    Select(0, 3, 0, 4);
    RunCommand<THRForm>(15110, [](THRForm& form) {
        // The line's absolute width shows in inches.
        EXPECT_EQ(form.WCmbBx()->currentIndex(), 1);
        EXPECT_EQ(form.WEdt()->text(), QStringLiteral("1\""));
        form.AlignBtn(2)->click();
        ClickOk(form);
    });
    // Only the alignment changes; the width stays 1440, and one Undo puts the alignment back to 0.
    EXPECT_EQ(ruleObject->Format.GetProp(spAlignHR), 2);
    EXPECT_EQ(ruleObject->Format.GetProp(spWidthHR), 1440);
    doc.Undo(true);
    EXPECT_EQ(ruleObject->Format.GetProp(spAlignHR), 0);
}

TEST_F(PictureFormatDialogsTest, DefaultKeepsOnlyColourAndSizeAndTheOmitBoxSetsTheFlag)
{
    TDocObjFormatParams params;
    params.SetProp(spPctHR, 250);
    params.SetProp(spAlignHR, 2);
    // The pctHR and alignHR set before the defaults remain, as the default string written below
    // shows.
    SetHorizontalLineDefaults(params);
    // Built directly over params, so each change below is checked on params itself.
    THRForm form(params, 8640);
    TColorPal& pal = *form.ColorBox()->ColorPal();
    // Setting the palette colour and emitting changed by hand makes the form copy it into params
    // at once, before any OK.
    pal.SelectedColor = 0x0000FF;
    emit form.ColorBox()->changed();
    EXPECT_EQ(params.GetProp(spFillColor), 0x0000FF);

    // AnswerYes accepts the confirmation, so the default string is written. It holds fill colour
    // 0x0000FF as 255, followed by pctHR 250, alignHR 2 and dxHeightHR 30, in that order.
    form.DefBtn()->click();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages().back(),
              "Do you want the current horizontal line formatting to become default?");
    EXPECT_EQ(GetOptions().Internal.HorizontalRuleProperties,
              "{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn pctHR}{\\sv 250}}"
              "{\\sp{\\sn alignHR}{\\sv 2}}{\\sp{\\sn dxHeightHR}{\\sv 30}}");

    // The flag is cleared first, so the first click always turns it on whatever the saved options
    // held. Turning it on shows one more message, also answered Yes.
    GetOptions().Internal.Flags &= ~static_cast<uint32_t>(TInternalOptions::ifOmitHRDialog);
    form.OmitBox()->click();
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifOmitHRDialog, 0u);
    EXPECT_EQ(ShownMessages().size(), 2u);
    form.OmitBox()->click();
    EXPECT_EQ(GetOptions().Internal.Flags & TInternalOptions::ifOmitHRDialog, 0u);
}

} // namespace
