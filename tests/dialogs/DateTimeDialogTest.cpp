/*
 * Tests the date and time insertion dialog from the command through to the document. The fixture
 * saves the global date/time format settings, sets the user language override to the document's
 * typing language, and installs a message runner that records each text and answers with Answer.
 * It also registers a field-dialog services object so the dialog can reach the format chooser.
 * Each test executes the command through DriveModalForm, which hands the modal TDateTimeForm to a
 * callback, and then checks the fields, the paragraph text, undo and the saved settings. The
 * destructor puts back every setting the constructor changed.
 */
#include "dialogs/DateTimeDialog.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "commands/InsertCommandSteps.h"
#include "controls/DlgButtons.h"
#include "support/DriveModal.h"
#include "dialogs/FieldTestTexts.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/UndoNames.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Command number that RunCommand both checks for enablement and executes through the manager.
constexpr int32_t DateTimeCommand = 3520;

// Registers itself as the global field-dialog services while it lives and unregisters on
// destruction, so copying is deleted to keep exactly one registration per object.
class TDateTimeDialogTable : public TFieldDialogServices
{
public:
    TDateTimeDialogTable() { SetFieldDialogServices(this); }
    ~TDateTimeDialogTable() override { SetFieldDialogServices(nullptr); }
    TDateTimeDialogTable(const TDateTimeDialogTable&) = delete;
    TDateTimeDialogTable& operator=(const TDateTimeDialogTable&) = delete;

    bool HasChooseDateTimeFormat() const override { return true; }
    bool ChooseDateTimeFormat(int32_t& language) override
    {
        // The leading :: selects the free function; calling the unqualified name here would
        // resolve to this override and recurse.
        return ::ChooseDateTimeFormat(language);
    }
};

// The row of the list that shows the format with that number.
int RowOfFormat(const TDateTimeForm& form, int32_t index)
{
    // Linear search by the item's Index, not its position, because the list order can differ from
    // the format numbers; -1 means the format is absent, which callers catch with ASSERT_GE.
    const std::vector<TDateTimeListItem> items = form.Model().Items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Index == index)
            return static_cast<int>(i);
    }
    return -1;
}

class DateTimeDialogTest : public EditingTest
{
protected:
    DateTimeDialogTest()
    {
        TDateTimeFormatInfo& store = GetOptions().DateTimeFormats;
        // The format table is copied with Assign, and the three scalar settings are saved beside
        // it, because the constructor changes them and the destructor restores each one
        // separately.
        m_saved.Assign(store);
        m_savedCase = store.CaseFormat;
        m_savedAutoUpdate = store.AutoUpdate;
        m_savedOverride = store.UserLangIdOverride;
        // The edit executor must be registered before the command runs, or IsCommandEnabled in
        // RunCommand fails.
        manager.SetExecutor(TCommandRange::Edit, &executor);
        SetActiveDoc(&doc);
        Paragraphs({ "Today: " });
        // "Today: " is 7 characters, so the caret at (0, 7) sits at the paragraph end, and
        // anything inserted follows the text.
        PlaceCaret(0, 7);
        // The document's language is the user's: it has the system's formats.
        store.UserLangIdOverride = doc.GetTypingLanguage();
        // Neutral case and auto update off give a known starting point, so a test can see the
        // dialog write dcCaps and 1 back into the store.
        store.CaseFormat = dcNone;
        store.AutoUpdate = 0;
        // Every message box is answered with Answer, mrYes by default, so a confirmation such as
        // the restore question goes ahead without a real dialog.
        SetMessageDialogRunner([this](const TMessageDlgRequest& request) {
            Messages.push_back(request.Info.Text);
            return std::optional<TMessageDlgOutcome>(TMessageDlgOutcome { Answer, NoDlgButton });
        });
    }
    ~DateTimeDialogTest() override
    {
        // The runner and the active document are cleared before the settings are restored, so
        // nothing left installed by the fixture sees the restored settings.
        SetMessageDialogRunner(nullptr);
        SetActiveDoc(nullptr);
        TDateTimeFormatInfo& store = GetOptions().DateTimeFormats;
        store.UserLangIdOverride = m_savedOverride;
        store.Assign(m_saved);
        store.CaseFormat = m_savedCase;
        store.AutoUpdate = m_savedAutoUpdate;
    }

    void RunCommand(const std::function<void(TDateTimeForm&)>& drive)
    {
        // A failed ASSERT returns from this function, so drive never runs when the command is
        // disabled.
        ASSERT_TRUE(manager.IsCommandEnabled(DateTimeCommand));
        DriveModalForm<TDateTimeForm>([this] { manager.ExecuteCommand(DateTimeCommand); }, drive);
    }

    std::vector<TField*> Fields() { return TypedFields(doc); }

    // Clicks the OK row button as a user would, so the form's own checks run instead of being
    // bypassed.
    static void ClickOk(TStdDlgForm& form) { form.DlgButtons().RowButtons()[bkOk]->click(); }

    TDateTimeDialogTable table;
    TEditCommands executor;
    TCommandManager manager;
    std::vector<std::string> Messages;
    int32_t Answer { mrYes };

private:
    TDateTimeFormatInfo m_saved;
    uint8_t m_savedCase { 0 };
    uint8_t m_savedAutoUpdate { 0 };
    int32_t m_savedOverride { 0 };
};

} // namespace

// With auto update checked, the insertion becomes a single DATE field that carries the picture and
// a case switch, and one undo removes it.
TEST_F(DateTimeDialogTest, UpdatableDateInTitleCaseIsOneUndoableField)
{
    const int32_t language = doc.GetTypingLanguage();
    // Format 2 is a date format in every language group.
    constexpr int32_t ChosenFormat = 2;
    RunCommand([&](TDateTimeForm& form) {
        EXPECT_EQ(form.LangCmbBx()->currentData().toInt(), language);
        const int row = RowOfFormat(form, ChosenFormat);
        ASSERT_GE(row, 0);
        form.FmtLstBx()->setCurrentRow(row);
        // Format 2 is a date, so only the default-date button is offered; the default-time button
        // stays disabled.
        EXPECT_TRUE(form.DefDateFmtBtn()->isEnabled());
        EXPECT_FALSE(form.DefTimeFmtBtn()->isEnabled());
        // The case list row is chosen by the case constant itself, and the store is expected to
        // receive that same constant back.
        form.CaseLstBx()->setCurrentRow(dcCaps);
        form.AutoUpdateChkBx()->setChecked(true);
        ClickOk(form);
    });
    const std::vector<TField*> fields = Fields();
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->TypeCode, 31);
    // The expected instruction is built from the stored format rather than a literal string,
    // because the format text depends on the system's language.
    const std::u16string format =
        GetOptions().DateTimeFormats.LangInfo(language).Format(ChosenFormat);
    EXPECT_EQ(Narrow(fields[0]->Instruction),
              Narrow(u"DATE \\@ \"" + FieldDateTimePicture(format) + u"\" \\* Caps"));
    const TDateTimeFormatInfo& store = GetOptions().DateTimeFormats;
    EXPECT_EQ(store.CaseFormat, dcCaps);
    EXPECT_EQ(store.AutoUpdate, 1);
    // LastIndex records the chosen format for the next opening of the dialog.
    EXPECT_EQ(GetOptions().DateTimeFormats.LangInfo(language).LastIndex, ChosenFormat);

    doc.Undo(true);
    EXPECT_TRUE(Fields().empty());
    EXPECT_EQ(Narrow(ParagraphText(doc, 0)), "Today: ");
}

// Auto update stays off from the fixture, so the dialog inserts plain text, which must match the
// list's sample exactly.
TEST_F(DateTimeDialogTest, TypedDateIsWhatTheListShows)
{
    QString shown;
    RunCommand([&](TDateTimeForm& form) {
        // A date without a time: the list's sample and the insertion agree.
        const int row = RowOfFormat(form, 2);
        ASSERT_GE(row, 0);
        form.FmtLstBx()->setCurrentRow(row);
        form.CaseLstBx()->setCurrentRow(dcUpper);
        // The sample is read after the case is chosen, so it already shows the upper-case form
        // that gets inserted.
        shown = form.FmtLstBx()->item(row)->text();
        // A double click in the list confirms.
        QListWidget& list = *form.FmtLstBx();
        // The item is scrolled into view first; otherwise its rectangle could lie outside the
        // viewport and the clicks would miss it.
        list.scrollToItem(list.item(row));
        const QPoint at = list.visualItemRect(list.item(row)).center();
        // A single click comes before the double click, matching the event sequence of a real
        // double click.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_TRUE(Fields().empty());
    EXPECT_EQ(QString::fromStdU16String(ParagraphText(doc, 0)), QStringLiteral("Today: ") + shown);
    doc.Undo(true);
    EXPECT_EQ(Narrow(ParagraphText(doc, 0)), "Today: ");
}

TEST_F(DateTimeDialogTest, EditRestoreAndCancelLeaveTheStore)
{
    const int32_t language = doc.GetTypingLanguage();
    // Format 3's text is captured beforehand so the end of the test can show that cancelling
    // discarded every edit.
    const std::u16string before = GetOptions().DateTimeFormats.LangInfo(language).Format(3);
    RunCommand([&](TDateTimeForm& form) {
        const int row = RowOfFormat(form, 3);
        ASSERT_GE(row, 0);
        form.FmtLstBx()->setCurrentRow(row);
        // Format 3 is a user format: it can be edited, and Restore stays disabled while nothing
        // has been changed.
        EXPECT_TRUE(form.EditBtn()->isEnabled());
        EXPECT_FALSE(form.RestoreBtn()->isEnabled());
        // The system's formats cannot be edited.
        form.FmtLstBx()->setCurrentRow(0);
        EXPECT_FALSE(form.EditBtn()->isEnabled());
        form.FmtLstBx()->setCurrentRow(row);

        // The editor is a second modal form, driven from inside the first form's callback.
        DriveModalForm<TEditDateFmtForm>(
            [&] { form.EditBtn()->click(); },
            [&](TEditDateFmtForm& editor) {
                EXPECT_EQ(editor.FormatEdt()->text().toStdU16String(), before);
                EXPECT_FALSE(editor.PreviewEdt()->text().isEmpty());
                editor.FormatEdt()->clear();
                // An empty format gives an empty preview rather than an error.
                EXPECT_TRUE(editor.PreviewEdt()->text().isEmpty());
                ClickOk(editor);
                // A blank format is refused and the editor stays.
                EXPECT_EQ(Messages,
                          (std::vector<std::string> { "Please specify a non-blank format." }));
                EXPECT_TRUE(editor.isVisible());
                // The quoted word is copied literally and yyyy gives the four-digit year, so the
                // preview starts with "Year 20".
                QTest::keyClicks(editor.FormatEdt(), QStringLiteral("'Year' yyyy"));
                EXPECT_TRUE(editor.PreviewEdt()->text().startsWith(QStringLiteral("Year 20")));
                ClickOk(editor);
            });
        EXPECT_TRUE(form.FmtLstBx()->item(row)->text().startsWith(QStringLiteral("Year 20")));
        EXPECT_TRUE(form.RestoreBtn()->isEnabled());

        // The earlier message is cleared so that only the restore confirmation is compared; Answer
        // of mrYes accepts it.
        Messages.clear();
        form.RestoreBtn()->click();
        EXPECT_EQ(Messages, (std::vector<std::string> {
                                "Do you want to restore the original date/time formats for the "
                                "selected language?" }));
        EXPECT_FALSE(form.RestoreBtn()->isEnabled());
        EXPECT_FALSE(form.FmtLstBx()->item(row)->text().startsWith(QStringLiteral("Year")));

        // Edited again, then cancelled.
        DriveModalForm<TEditDateFmtForm>([&] { form.EditBtn()->click(); },
                                         [&](TEditDateFmtForm& editor) {
                                             editor.FormatEdt()->setText(QStringLiteral("yyyy"));
                                             ClickOk(editor);
                                         });
        // A default-format choice is also made before Cancel, so the DateIndex check below covers
        // it as well as the edit.
        form.DefDateFmtBtn()->click();
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
    const TLangDateTimeFormatInfo& info = GetOptions().DateTimeFormats.LangInfo(language);
    EXPECT_EQ(info.Format(3), before);
    EXPECT_NE(info.DateIndex, 3);
    EXPECT_EQ(Narrow(ParagraphText(doc, 0)), "Today: ");
}

TEST_F(DateTimeDialogTest, HintsOverTheMarksAndGlyphs)
{
    // The form is built directly, without the command, so hints can be probed at exact points.
    TDateTimeForm form(doc.GetTypingLanguage(), GetOptions().DateTimeFormats);
    form.show();
    QApplication::processEvents();
    QListWidget& list = *form.FmtLstBx();
    const QRect first = list.visualItemRect(list.item(0));
    const int middle = first.center().y();
    // Offsets of 17 and 5 pixels from the row's left edge hit the two marks drawn at the start of
    // row 0; 60 pixels in lands on the text, where HintAt returns an empty string.
    EXPECT_EQ(form.HintAt({ first.left() + 17, middle }),
              QStringLiteral("\"Short Date\" format from the system's regional settings"));
    EXPECT_EQ(form.HintAt({ first.left() + 5, middle }),
              QStringLiteral("Default date format for the selected language"));
    EXPECT_EQ(form.HintAt({ first.left() + 60, middle }), QString());

    // Screenshots are saved only when the environment variable names a folder; otherwise this part
    // is skipped.
    const char* folder = std::getenv("PELORIND_SCREENSHOT_DIR");
    if (folder) {
        EXPECT_TRUE(form.grab().save(QString::fromLocal8Bit(folder) + "/datetime.png"));
    }
    TEditDateFmtForm editor(u"dddd, MMMM dd, yyyy", false, doc.GetTypingLanguage());
    editor.show();
    QApplication::processEvents();
    if (folder) {
        EXPECT_TRUE(editor.grab().save(QString::fromLocal8Bit(folder) + "/datetime-editor.png"));
    }
    EXPECT_TRUE(editor.LegendMemo()->toPlainText().startsWith(QStringLiteral("d\tDay of month")));
    // Every visible label, check box and button must be at least as wide as its minimum size hint,
    // so no caption is clipped; the class name is printed on failure.
    for (QWidget* shown : { static_cast<QWidget*>(&form), static_cast<QWidget*>(&editor) }) {
        for (QWidget* widget : shown->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                qobject_cast<QPushButton*>(widget)) {
                EXPECT_GE(widget->width(), widget->minimumSizeHint().width())
                    << widget->metaObject()->className();
            }
        }
    }
}
