/*
 * Tests the style editor form (TEditStyleForm over TStyleEditorCore) on a document with five
 * styles chained by their base. The tests check enabled states, the base-style and next-style
 * boxes, the description label, name checks, code-page names and hot-key clashes. Each test edits
 * a separate TStyle made by Copy and checks that object, not the list entry. Optional font and
 * list services are installed through setters and reset to null before the test ends.
 * TRecordedMessages records message texts and answers questions with the value set in Answer(),
 * and Pick makes combo choices as a user would.
 */
#include "dialogs/StyleEditorDialog.h"

#include "commands/CommandManager.h"
#include "commands/FormattingDialogServices.h"
#include "commands/HotKeys.h"
#include "controls/DlgButtons.h"
#include "controls/HotKey.h"
#include "dialogs/StyleEditorCore.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/HotKeyText.h"
#include "model/Doc.h"
#include "model/ListFormatDialog.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/RecordedMessages.h"
#include "support/StyleBuilder.h"

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Collects all entry texts in order, so a whole box can be compared in one expectation.
QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// The user picks an entry of a box.
void Pick(QComboBox& box, const QString& text)
{
    // ASSERT_GE in a void helper only returns from the helper, so a missing entry fails the test
    // while the caller goes on running.
    const int index = box.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box.setCurrentIndex(index);
    // QComboBox emits activated only on user interaction, not on setCurrentIndex. The helper emits
    // it itself so the form's handler for user picks runs.
    emit box.activated(index);
}

// Reports that a font dialog exists, and "shows" it by setting Italic and accepting without
// opening a window, so the Font button's path runs without user input.
class TItalicFontDialog : public TFormattingDialogServices
{
public:
    bool HasFontFormatDialog() const override { return true; }
    bool ShowFontFormatDialog(TCharFormat& format, uint8_t, int32_t) override
    {
        format[TCharAttr::Italic] = 1;
        return true;
    }
};

// A list editor that always cancels. Only its presence matters: it enables the List button.
bool NoList(TListFormatRequest&)
{
    return false;
}

// Normal; Heading 1 on Normal; Base on Normal; Child on Base; Grandchild on Child.
class StyleEditorDialogTest : public testing::Test
{
protected:
    // BuiltInType 1 marks Heading 1 as built-in, which greys its name field unless
    // esBuiltInNameEditable is passed. Base carries bold, which its descendants' descriptions
    // inherit.
    StyleEditorDialogTest()
    {
        AddStyle(Styles(), "Normal");
        AddStyle(Styles(), "Heading 1", 0).BuiltInType = 1;
        AddStyle(Styles(), "Base", 0).CharDiffs[TCharAttr::Bold] = 1;
        AddStyle(Styles(), "Child", 2);
        AddStyle(Styles(), "Grandchild", 3);
    }

    TStyleList& Styles() { return *doc.Styles; }

    // Binds a new TStyle to the list with the entry at index, so the core edits this object and
    // the tests can compare it with the list entry.
    std::unique_ptr<TStyle> Copy(int32_t index)
    {
        return std::make_unique<TStyle>(&Styles(), Styles()[index]);
    }

    THotKeyEditor Editor() { return THotKeyEditor(hotKeys, commands, palette); }

    // Presses OK as the user would, so the form's own checks run and may keep it open.
    static void ClickOk(TStdDlgForm& form) { form.DlgButtons().RowButtons()[bkOk]->click(); }

    TDoc doc;
    TRecordedMessages messages;
    THotKeyManager hotKeys;
    TCommandManager commands;
    TFormatPaletteHotKeys palette;
};

TEST_F(StyleEditorDialogTest, OpensOnTheStyleWithWhatItMayChange)
{
    const struct
    {
        int32_t Index;
        int32_t Flags;
        const char* Caption;
        bool NameEnabled;
        bool BasedOnEnabled;
    } cases[] = {
        { 2, 0, "Edit Style", true, true },
        { 0, 0, "Edit Style", true, false },
        { 1, 0, "Edit Style", false, true },
        { 1, esBuiltInNameEditable, "Edit Style", true, true },
        { 2, esNewStyle, "New Style", true, true },
    };
    // The cases show the rules. Normal, a root style, cannot take a base. The built-in Heading 1
    // has its name fixed unless esBuiltInNameEditable is set. esNewStyle only changes the caption.
    for (const auto& c : cases) {
        auto style = Copy(c.Index);
        TStyleEditorCore core(*style, Styles(), c.Index, c.Flags);
        TEditStyleForm form(core, Editor());
        EXPECT_EQ(form.windowTitle(), c.Caption);
        EXPECT_EQ(form.HelpTopic(), 13000);
        EXPECT_EQ(form.StyleNameEdt()->isEnabled(), c.NameEnabled) << c.Index;
        EXPECT_EQ(form.BasedOnCmbBx()->isEnabled(), c.BasedOnEnabled) << c.Index;
        EXPECT_EQ(form.StyleNameEdt()->text().toStdString(), Styles()[c.Index].DisplayName);
    }

    auto child = Copy(3);
    TStyleEditorCore core(*child, Styles(), 3, 0);
    TEditStyleForm form(core, Editor());
    // The base box starts with "(None)", then lists the other styles sorted and leaves out Child
    // itself. Because Child adds nothing to Base, its description is just the base's name.
    EXPECT_EQ(Items(*form.BasedOnCmbBx()),
              (QStringList { "(None)", "Base", "Grandchild", "Heading 1", "Normal" }));
    EXPECT_EQ(form.BasedOnCmbBx()->currentText(), "Base");
    EXPECT_EQ(form.NextStyleCmbBx()->currentIndex(), -1);
    EXPECT_EQ(form.DescStrLbl()->text(), "Base");
    // Without their dialogs the format buttons are grey.
    for (QPushButton* button :
         { form.FontBtn(), form.ParagraphBtn(), form.TabsBtn(), form.ListBtn() })
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
}

TEST_F(StyleEditorDialogTest, ButtonsComeAliveWithTheirDialogsAndRefillTheDescription)
{
    TItalicFontDialog fontDialog;
    SetFormattingDialogServices(&fontDialog);
    SetListFormatEditor(NoList);
    auto child = Copy(3);
    TStyleEditorCore core(*child, Styles(), 3, 0);
    TEditStyleForm form(core, Editor());
    // Only the installed services enable their buttons; Tabs stays grey because no service for it
    // was given.
    EXPECT_TRUE(form.FontBtn()->isEnabled());
    EXPECT_TRUE(form.ListBtn()->isEnabled());
    EXPECT_FALSE(form.TabsBtn()->isEnabled());
    form.FontBtn()->click();
    EXPECT_EQ(form.DescStrLbl()->text(), "Base + italic");
    EXPECT_EQ(child->CharDiffs[TCharAttr::Italic], 1);
    // Both hooks are cleared so later tests see the grey buttons again.
    SetListFormatEditor(nullptr);
    SetFormattingDialogServices(nullptr);
}

TEST_F(StyleEditorDialogTest, BasingOnAGrandchildIsRefusedAndTheBoxGoesBack)
{
    auto base = Copy(2);
    TStyleEditorCore core(*base, Styles(), 2, 0);
    TEditStyleForm form(core, Editor());
    form.show();
    // Grandchild derives from Child, which derives from Base, so basing Base on it would make a
    // cycle. The form refuses with one message, puts the box back on Normal and leaves BasedOn at
    // 0.
    Pick(*form.BasedOnCmbBx(), "Grandchild");
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "Style \"Grandchild\" is derived from style \"Base\" and cannot be specified as "
              "base style for style \"Base\".");
    EXPECT_EQ(form.BasedOnCmbBx()->currentText(), "Normal");
    EXPECT_EQ(base->BasedOn, 0);

    // "(None)" maps to BasedOn -1, which makes Base a root style.
    Pick(*form.BasedOnCmbBx(), "(None)");
    EXPECT_EQ(base->BasedOn, -1);
    // A root style's description names the default font and size before its own.
    EXPECT_TRUE(form.DescStrLbl()->text().endsWith("; bold"));
    EXPECT_NE(form.DescStrLbl()->text(), "bold");
}

TEST_F(StyleEditorDialogTest, TypedNameRenamesTheOwnNextStyleEntryAndOkChecksIt)
{
    auto base = Copy(2);
    TStyleEditorCore core(*base, Styles(), 2, 0);
    TEditStyleForm form(core, Editor());
    form.show();
    form.StyleNameEdt()->selectAll();
    // Each keystroke renames the copy at once and renames the style's own entry, the last one in
    // the next-style box. Picking that entry makes the style its own next style, index 2.
    QTest::keyClicks(form.StyleNameEdt(), "Zebra");
    EXPECT_EQ(base->Name, "Zebra");
    EXPECT_EQ(form.NextStyleCmbBx()->itemText(form.NextStyleCmbBx()->count() - 1), "Zebra");
    Pick(*form.NextStyleCmbBx(), "Zebra");
    EXPECT_EQ(base->NextStyle, 2);

    // setText does not emit textEdited, so the test emits it to run the form's edit handler. A
    // 256-character name is refused on OK; one Backspace leaves 255, the limit, and OK then
    // closes.
    form.StyleNameEdt()->setText(QString(256, QLatin1Char('n')));
    emit form.StyleNameEdt()->textEdited(form.StyleNameEdt()->text());
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string> { "Style name cannot be longer than 255 characters." });

    QTest::keyClick(form.StyleNameEdt(), Qt::Key_Backspace);
    ClickOk(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(base->Name, std::string(255, 'n'));
}

// Names are code-page bytes in the list: every box, the description and the messages show
// them as the user reads them, and a typed name goes back into the code page.
TEST_F(StyleEditorDialogTest, NamesBeyondAsciiReadTheSameEverywhere)
{
    // The default code page is global, so the test saves it here and restores it at the end.
    const int32_t saved = GetDefaultCodePage();
    SetDefaultCodePage(1252);
    // The list keeps the name as code-page bytes. Every box and the description must show it as
    // the QString cafe defined next.
    Styles()[2].Name = Styles()[2].DisplayName = "Caf\xE9";
    const QString cafe = QStringLiteral("Caf\u00E9");
    auto child = Copy(3);
    TStyleEditorCore core(*child, Styles(), 3, 0);
    TEditStyleForm form(core, Editor());
    form.show();
    EXPECT_EQ(form.BasedOnCmbBx()->currentText(), cafe);
    EXPECT_TRUE(Items(*form.NextStyleCmbBx()).contains(cafe));
    EXPECT_EQ(form.DescStrLbl()->text(), cafe);

    const QString signal = QStringLiteral("Se\u00F1al");
    form.StyleNameEdt()->setText(signal);
    emit form.StyleNameEdt()->textEdited(signal);
    // A typed name goes back into the list as code-page bytes, while the edit and the next-style
    // box keep showing the typed text.
    EXPECT_EQ(child->Name, std::string("Se\xF1") + "al");
    EXPECT_EQ(form.StyleNameEdt()->text(), signal);
    EXPECT_TRUE(Items(*form.NextStyleCmbBx()).contains(signal));

    form.StyleNameEdt()->setText(cafe);
    emit form.StyleNameEdt()->textEdited(cafe);
    // Taking the name of Styles()[2] duplicates an existing style, so OK keeps the form open with
    // one message.
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string> {
                  "Style \"Caf\xC3\xA9\" is already present in the style list being edited." });
    // A screenshot is saved only when the environment variable names a folder.
    if (const char* folder = std::getenv("PELORIND_SHOT_DIR"))
        form.grab().save(QString::fromLocal8Bit(folder) + "/style-editor.png");
    SetDefaultCodePage(saved);
}

TEST_F(StyleEditorDialogTest, ACommandsHotKeyMovesOnYesAndNoRestoresTheOldKey)
{
    const uint32_t opened = MakeHotKey(hkCtrl | hkAlt, 'B');
    const uint32_t ctrlI = MakeHotKey(hkCtrl, 'I');
    auto base = Copy(2);
    base->HotKey = static_cast<int32_t>(opened);
    TStyleEditorCore core(*base, Styles(), 2, 0);
    TEditStyleForm form(core, Editor());
    form.show();
    form.HotKey()->setFocus();
    QTest::keyClick(form.HotKey(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(form.HotKey()->HotKeyValue(), ctrlI);
    // Leaving the box gives the style the key and shows it in the description.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form.HotKey(), &focusOut);
    EXPECT_EQ(static_cast<uint32_t>(base->HotKey), ctrlI);
    EXPECT_EQ(form.DescStrLbl()->text(), "Normal + bold\nHot key: Ctrl+I");

    // On OK the clash raises a confirmation. Answering No keeps the form open and restores
    // Ctrl+Alt+B to both the editor and the style, and italic keeps Ctrl+I.
    messages.Answer() = mrNo;
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Types()[0], mtConfirm);
    EXPECT_EQ(form.HotKey()->HotKeyValue(), opened);
    EXPECT_EQ(static_cast<uint32_t>(base->HotKey), opened);
    EXPECT_EQ(hotKeys.FindCommandByKey(ctrlI), cmItalic);

    form.HotKey()->setFocus();
    QTest::keyClick(form.HotKey(), Qt::Key_I, Qt::ControlModifier);
    // Answering Yes moves the key: the form closes, the style keeps Ctrl+I, and no command is
    // bound to it any more (-1).
    messages.Answer() = mrYes;
    ClickOk(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(static_cast<uint32_t>(base->HotKey), ctrlI);
    EXPECT_EQ(hotKeys.FindCommandByKey(ctrlI), -1);
}

TEST_F(StyleEditorDialogTest, EditStyleChangesTheCallersCopyOnlyOnOk)
{
    // EditStyle takes no command manager argument, so one is installed for the loop and removed
    // after it.
    SetCommandManager(&commands);
    for (const uint8_t button : { bkCancel, bkOk }) {
        auto child = Copy(3);
        // The editor is modal: the user types a name and presses the button once it shows.
        QTimer::singleShot(0, [button] {
            auto* form = qobject_cast<TEditStyleForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), "New Style");
            form->StyleNameEdt()->selectAll();
            QTest::keyClicks(form->StyleNameEdt(), "Aside");
            form->DlgButtons().RowButtons()[button]->click();
        });
        // True only for OK. The copy is renamed only then, and the list entry keeps "Child" in
        // both cases.
        EXPECT_EQ(EditStyle(*child, 3, esNewStyle), button == bkOk);
        EXPECT_EQ(child->Name, button == bkOk ? "Aside" : "Child");
        EXPECT_EQ(Styles()[3].Name, "Child");
    }
    SetCommandManager(nullptr);

    TStyle loose;
    // No timer is queued, so this call only returns if no modal form runs for a style that is not
    // in a list.
    EXPECT_FALSE(EditStyle(loose, 0, 0));
}

} // namespace
