/*
 * Drives the Field dialog through the edit commands. Each test builds a document, runs the insert
 * or properties command through the command manager, and a callback operates the modal TFieldForm
 * that the command shows. TFieldDialogTable registers itself as the field dialog services for the
 * fixture's lifetime, so the command reaches ::EditFieldDialog. The fixture routes edit commands
 * to TEditCommands and makes the document active. It also saves and restores RememberedFieldKind,
 * a global that decides which kind a new field starts on. After the dialog closes, the tests read
 * back the fields' instructions, their shown text, the bookmarks and the undo history.
 */
#include "dialogs/FieldDialog.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "controls/DlgButtons.h"
#include "support/DriveModal.h"
#include "dialogs/FieldTestTexts.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/Notes.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/UndoNames.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Command ids handed to the manager: the first opens the dialog for a new field at the caret, the
// second opens it for the selected fields.
constexpr int32_t FieldCommand = 3630;
constexpr int32_t FieldPropertiesCommand = 4930;

// The Field dialog installed as the program installs it.
class TFieldDialogTable : public TFieldDialogServices
{
public:
    // Registration is tied to the object's lifetime, and copying is deleted because a copy's
    // destructor would unregister the services while the original still expects to be installed.
    TFieldDialogTable() { SetFieldDialogServices(this); }
    ~TFieldDialogTable() override { SetFieldDialogServices(nullptr); }
    TFieldDialogTable(const TFieldDialogTable&) = delete;
    TFieldDialogTable& operator=(const TFieldDialogTable&) = delete;

    bool HasEditFieldDialog() const override { return true; }
    bool EditFieldDialog(TDoc& doc, int32_t& type,
                         std::vector<std::u16string>& instructions) override
    {
        // Forwards to the free function, so the command shows the same dialog the program does.
        return ::EditFieldDialog(doc, type, instructions);
    }
};

void ChooseKind(TFieldForm& form, const QString& name)
{
    // The kind is matched by its exact list text. An ASSERT inside a void helper returns only from
    // the helper, so the caller's callback carries on and its own checks fail instead.
    const QList<QListWidgetItem*> found = form.FieldLstBx()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    form.FieldLstBx()->setCurrentItem(found.front());
}

void ClickRow(QListWidget& list, int row)
{
    QListWidgetItem* item = list.item(row);
    ASSERT_NE(item, nullptr);
    // Clicks the centre of the row in the viewport so the selection goes through the list's mouse
    // handling, as a user's click would, instead of through setCurrentRow.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

void ClickOk(TFieldForm& form)
{
    form.DlgButtons().RowButtons()[bkOk]->click();
}

class FieldDialogTest : public EditingTest
{
protected:
    // The saved kind is read in the initializer, before the body resets it to 0.
    FieldDialogTest() : m_savedKind(RememberedFieldKind())
    {
        manager.SetExecutor(TCommandRange::Edit, &executor);
        SetActiveDoc(&doc);
        // With 0 remembered, a new field opens on row 0; the first test checks this together with
        // that row's description.
        RememberedFieldKind() = 0;
    }
    ~FieldDialogTest() override
    {
        SetActiveDoc(nullptr);
        RememberedFieldKind() = m_savedKind;
    }

    // Runs the command; the dialog it shows modally is handed to drive.
    void RunCommand(int32_t command, const std::function<void(TFieldForm&)>& drive)
    {
        // A failed ASSERT here leaves only RunCommand, so drive never runs and the test's later
        // expectations about the fields fail as well.
        ASSERT_TRUE(manager.IsCommandEnabled(command));
        DriveModalForm<TFieldForm>([this, command] { manager.ExecuteCommand(command); }, drive);
    }

    std::vector<TField*> Fields() { return TypedFields(doc); }

    std::vector<std::u16string> BookmarkNames()
    {
        // The field list is refreshed first so that bookmarks added or undone since the last read
        // are counted; a bookmark's name is held in its Instruction.
        doc.UpdateFieldList();
        std::vector<std::u16string> names;
        for (TField* field : doc.FieldList) {
            if (field->Kind == fkBookmark)
                names.push_back(field->Instruction);
        }
        return names;
    }

    std::string FieldText(TField& field)
    {
        // Gives the text the field's range holds, narrowed so that a result such as "I" compares
        // as a std::string.
        const TTextRange range = doc.GetFieldRange(&field);
        return Narrow(doc.GetRangeFullTextW(range, TDoc::stBlanks));
    }

    void AddStyle(const std::string& name)
    {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = style->DisplayName = name;
        // Every style added here is based on style 0.
        style->BasedOn = 0;
        doc.Styles->Add(std::move(style));
    }

    TField* InsertField(uint8_t type, const std::u16string& tail)
    {
        // Inserts without the dialog. The returned field is the new one only because each
        // insertion lands after the fields already there, and Fields lists them in document order.
        doc.Perform(TInsertFieldOfTypeRequest { .TypeCode = type, .Instruction = tail });
        return Fields().back();
    }

    TFieldDialogTable table;
    TEditCommands executor;
    TCommandManager manager;

private:
    int32_t m_savedKind;
};

} // namespace

TEST_F(FieldDialogTest, PageCountInRomanUppercaseIsOneUndoableField)
{
    Paragraphs({ "Pages: " });
    // Offset 7 is the end of "Pages: ", so the field follows the text.
    PlaceCaret(0, 7);
    RunCommand(FieldCommand, [](TFieldForm& form) {
        // A new field starts on the remembered kind with its description.
        EXPECT_EQ(form.FieldLstBx()->currentRow(), 0);
        EXPECT_TRUE(form.Desc2Lbl()->text().startsWith(QStringLiteral("The document title")));
        ChooseKind(form, QStringLiteral("Page Count"));
        EXPECT_FALSE(form.NumFmtLstBx()->isHidden());
        EXPECT_TRUE(form.DateFmtLstBx()->isHidden());
        EXPECT_TRUE(form.BookmarkLstBx()->isHidden());
        EXPECT_EQ(form.NumFmtLstBx()->count(), 5);
        // Row 3 of the five number formats and row 1 of the case list produce the roman and Upper
        // switches in the instruction below; with one page, the field then reads "I".
        ClickRow(*form.NumFmtLstBx(), 3);
        ClickRow(*form.CaseLstBx(), 1);
        ClickOk(form);
    });
    const std::vector<TField*> fields = Fields();
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(Narrow(fields[0]->Instruction), "NUMPAGES \\* Upper \\* roman \\* MERGEFORMAT");
    EXPECT_EQ(FieldText(*fields[0]), "I");
    ASSERT_NE(doc.LastStep(), nullptr);
    // The whole insertion is a single step named unInsertField, so one Undo removes the field and
    // leaves the paragraph as typed.
    EXPECT_EQ(doc.LastStep()->UndoName, unInsertField);

    doc.Undo(true);
    EXPECT_TRUE(Fields().empty());
    EXPECT_EQ(Narrow(ParagraphText(doc, 0)), "Pages: ");
}

TEST_F(FieldDialogTest, CancelInsertsNothing)
{
    Paragraphs({ "text" });
    RunCommand(FieldCommand, [](TFieldForm& form) {
        ChooseKind(form, QStringLiteral("Word Count"));
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
    EXPECT_TRUE(Fields().empty());
    // Cancel adds no step to the undo history.
    EXPECT_FALSE(doc.CanUndo());
    // Only a kind confirmed with OK is remembered.
    EXPECT_EQ(RememberedFieldKind(), 0);
}

TEST_F(FieldDialogTest, NoteReferenceMarksItsNoteAndUndoesAsOne)
{
    Paragraphs({ "Body text here" });
    PlaceCaret(0, 4);
    TInsertNote_Options note;
    note.Kind = 1;
    doc.Perform(TInsertNoteRequest { .Options = note });
    Type("The note");
    // The caret goes to the last position of paragraph 0, past the note just inserted.
    PlaceCaret(0, doc.Par(0)->Length() - 1);
    // Pagination gives the note its page, which the footnote list shows as "(page 1)".
    doc.Paginate(0, INT32_MAX - 1);
    // Bookmarks that exist before the dialog runs are kept so the test can show that exactly one
    // was added.
    const std::vector<std::u16string> bookmarksBefore = BookmarkNames();

    RunCommand(FieldCommand, [](TFieldForm& form) {
        ChooseKind(form, QStringLiteral("Note Reference"));
        EXPECT_TRUE(form.CaseLstBx()->isHidden());
        EXPECT_FALSE(form.FootnoteLstBx()->isHidden());
        EXPECT_TRUE(form.EndnoteLstBx()->isHidden());
        EXPECT_EQ(form.NoteLbl()->text(), QStringLiteral("Select foot&note:"));
        // No note chosen yet: OK waits.
        EXPECT_FALSE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
        ASSERT_EQ(form.FootnoteLstBx()->count(), 1);
        EXPECT_EQ(form.FootnoteLstBx()->item(0)->text(), QStringLiteral("The note (page 1)"));
        // Index 1 switches the dialog to endnotes and relabels it. Switching back to index 0
        // before choosing keeps the footnote list in use.
        form.NoteRefCmbBx()->setCurrentIndex(1);
        EXPECT_EQ(form.NoteLbl()->text(), QStringLiteral("Select end&note:"));
        EXPECT_FALSE(form.EndnoteLstBx()->isHidden());
        form.NoteRefCmbBx()->setCurrentIndex(0);
        ClickRow(*form.FootnoteLstBx(), 0);
        EXPECT_TRUE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
        ClickOk(form);
    });
    const std::vector<TField*> fields = Fields();
    ASSERT_EQ(fields.size(), 1u);
    // The reference names "_Ref1", a bookmark the dialog creates on the note; the expected list is
    // the earlier bookmarks plus that one.
    EXPECT_EQ(Narrow(fields[0]->Instruction), "NOTEREF \"_Ref1\" \\f \\* MERGEFORMAT");
    std::vector<std::u16string> expected = bookmarksBefore;
    expected.push_back(u"_Ref1");
    EXPECT_EQ(BookmarkNames(), expected);

    // One Undo takes back the field and the bookmark made for it.
    doc.Undo(true);
    EXPECT_TRUE(Fields().empty());
    EXPECT_EQ(BookmarkNames(), bookmarksBefore);
}

TEST_F(FieldDialogTest, ModifyingStyleReferencesKeepsEachStyle)
{
    AddStyle("Quote");
    AddStyle("Heading 1");
    // A name with quotes checks that the escaping survives being rewritten.
    AddStyle("A \"B\"");
    Paragraphs({ "" });
    // Three quoting forms: quoted with escaped inner quotes, bare with the \l switch, and quoted
    // because of a space.
    InsertField(10, u"\"A \\\"B\\\"\"");
    InsertField(10, u"Quote \\l");
    InsertField(10, u"\"Heading 1\"");
    // Selecting the whole paragraph puts all three fields in the selection, so one dialog modifies
    // all of them.
    Select(0, 0, 0, doc.Par(0)->Length() - 1);

    RunCommand(FieldPropertiesCommand, [](TFieldForm& form) {
        EXPECT_EQ(form.FieldLstBx()->currentItem()->text(),
                  QStringLiteral("Style Reference (without numbering)"));
        // No style row is selected for this mixed selection, yet after OK each field keeps its own
        // style name.
        EXPECT_EQ(form.StyleLstBx()->currentRow(), -1);
        EXPECT_FALSE(form.StyleLstBx()->isHidden());
        // Several fields at once: the first one's switches show.
        EXPECT_FALSE(form.SearchFromBottomRadBtn()->isChecked());
        // Case row 2 yields "\* Lower" in every field.
        ClickRow(*form.CaseLstBx(), 2);
        ClickOk(form);
    });
    const std::vector<TField*> fields = Fields();
    ASSERT_EQ(fields.size(), 3u);
    // Each instruction is rebuilt: the style name is always quoted with its escapes kept, "\l" is
    // dropped, and the case switch and MERGEFORMAT are appended.
    EXPECT_EQ(Narrow(fields[0]->Instruction), "STYLEREF \"A \\\"B\\\"\" \\* Lower \\* MERGEFORMAT");
    EXPECT_EQ(Narrow(fields[1]->Instruction), "STYLEREF \"Quote\" \\* Lower \\* MERGEFORMAT");
    EXPECT_EQ(Narrow(fields[2]->Instruction), "STYLEREF \"Heading 1\" \\* Lower \\* MERGEFORMAT");

    // One Undo restores all three fields; for example, Quote gets back its bare name and \l.
    doc.Undo(true);
    const std::vector<TField*> back = Fields();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(Narrow(back[1]->Instruction), "STYLEREF Quote \\l");
}

TEST_F(FieldDialogTest, FileNameWithPathOpensOnItsKindAndChangesToAnother)
{
    Paragraphs({ "" });
    // The existing "\* Upper" switch makes the dialog open with case row 1 selected.
    InsertField(29, u"\\p \\* Upper");
    Select(0, 0, 0, doc.Par(0)->Length() - 1);
    RunCommand(FieldPropertiesCommand, [](TFieldForm& form) {
        EXPECT_EQ(form.FieldLstBx()->currentItem()->text(),
                  QStringLiteral("Document Filename (including path)"));
        EXPECT_EQ(form.CaseLstBx()->currentRow(), 1);
        ChooseKind(form, QStringLiteral("Current Page Number"));
        // Page numbers offer their own numbering and choose it.
        EXPECT_EQ(form.NumFmtLstBx()->count(), 6);
        EXPECT_EQ(form.NumFmtLstBx()->currentRow(), 5);
        // A double click in a list confirms.
        QListWidget& list = *form.FieldLstBx();
        list.scrollToItem(list.currentItem());
        const QPoint at = list.visualItemRect(list.currentItem()).center();
        // The single click makes sure the row under the pointer is the current one, so the double
        // click that follows confirms the dialog on that kind.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    });
    const std::vector<TField*> fields = Fields();
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->TypeCode, 33);
    // The field takes the new type code, and its Upper case switch carries over into the PAGE
    // instruction.
    EXPECT_EQ(Narrow(fields[0]->Instruction), "PAGE \\* Upper \\* MERGEFORMAT");
}

TEST_F(FieldDialogTest, ControlsShowWholeTexts)
{
    Paragraphs({ "" });
    // When the screenshot folder variable is set, each form is also saved as an image; without it,
    // only the width checks run.
    const char* folder = std::getenv("PELORIND_SCREENSHOT_DIR");
    for (const QString& kind :
         { QStringLiteral("Current Date"), QStringLiteral("Page Reference"),
           QStringLiteral("Style Reference (numbering only)"), QStringLiteral("Note Reference") }) {
        // The form is built directly, with no command, so each kind can be laid out in turn.
        TFieldForm form(doc, -1, { u"" });
        ChooseKind(form, kind);
        form.show();
        // Processing events lets the layout settle before widths are read.
        QApplication::processEvents();
        if (folder) {
            const QString file = QStringLiteral("%1/field-%2.png")
                                     .arg(QString::fromLocal8Bit(folder), kind.left(12));
            EXPECT_TRUE(form.grab().save(file)) << file.toStdString();
        }
        // Every visible one-line label, check box and radio button must be at least as wide as its
        // minimum size hint, so no text is cut. Word-wrapping labels are skipped because they can
        // grow in height instead.
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            auto* label = qobject_cast<QLabel*>(widget);
            const bool oneLineLabel = label && !label->wordWrap();
            if (oneLineLabel || qobject_cast<QCheckBox*>(widget) ||
                qobject_cast<QRadioButton*>(widget)) {
                EXPECT_GE(widget->width(), widget->minimumSizeHint().width())
                    << widget->metaObject()->className();
            }
        }
        form.hide();
    }
}
