/*
 * Drives the contents and index dialogs through the program's own commands and checks what they
 * leave behind: the field inserted, the remembered options, the layout, and that one undo restores
 * the text. The fixture registers the real dialogs as field dialog services, suppresses messages
 * and routes edit commands to an executor. It restores everything it changed when destroyed. Each
 * test fills paragraphs, styles headings or adds index entries, then runs a command whose modal
 * form a lambda drives. A derived fixture adds a templates folder of its own for the template
 * choice.
 */
#include "dialogs/IndexDialog.h"
#include "dialogs/TocDialog.h"

#include "support/DriveModal.h"
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "editing/BuiltinStyles.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/DocumentHost.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"
#include "model/Style.h"
#include "documents/DocDispatcher.h"
#include "support/IsolatedUserFolders.h"
#include "model/StyleList.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The contents and index dialogs installed as the program installs them.
class TTocIndexDialogTable : public TFieldDialogServices
{
public:
    // Registering here and clearing in the destructor ties the services to the object's lifetime;
    // copying is deleted so a copy could not clear a registration on its own destruction.
    TTocIndexDialogTable() { SetFieldDialogServices(this); }
    ~TTocIndexDialogTable() override { SetFieldDialogServices(nullptr); }
    TTocIndexDialogTable(const TTocIndexDialogTable&) = delete;
    TTocIndexDialogTable& operator=(const TTocIndexDialogTable&) = delete;

    bool HasTocDialog() const override { return true; }
    bool ShowTOCDialog(TGenerateTOC_Options& options) override { return ::ShowTOCDialog(options); }
    bool HasIndexFieldDialog() const override { return true; }
    bool EditIndexField(std::u16string& instruction, bool inTable) override
    {
        // The flag is inverted on the way through: the columns test below builds TIndexForm with
        // false for a table, where columns are disabled, and true outside one.
        return ::EditIndexField(instruction, !inTable);
    }
};

// The number of pixels of the image that differ from its top-left corner's colour: a
// preview that shows text has many.
int CountInkPixels(const QPixmap& pixmap)
{
    // A null image counts as no ink. The corner pixel is taken as background, so a preview whose
    // only differing pixels are 300 of text yields 300.
    const QImage image = pixmap.toImage();
    if (image.isNull())
        return 0;
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != background ? 1 : 0;
    return ink;
}

class TocIndexDialogsTest : public EditingTest
{
protected:
    // Saves the remembered contents options, the index instruction and the previous message
    // suppression; the destructor writes all three back after detaching doc.
    TocIndexDialogsTest()
        : m_savedToc(GetOptions().Internal.Toc),
          m_savedIndex(GetOptions().Internal.IndexInstruction),
          m_suppressed(SetMessagesSuppressed(true))
    {
        manager.SetExecutor(TCommandRange::Edit, &executor);
        SetActiveDoc(&doc);
    }
    ~TocIndexDialogsTest() override
    {
        SetActiveDoc(nullptr);
        SetMessagesSuppressed(m_suppressed);
        GetOptions().Internal.Toc = m_savedToc;
        GetOptions().Internal.IndexInstruction = m_savedIndex;
    }

    // Runs the command; the dialog it shows modally is handed to drive.
    template <typename TForm>
    void RunCommand(int32_t commandId, const std::function<void(TForm&)>& drive)
    {
        // ASSERT_TRUE returns from this void helper on failure, so a disabled command never opens
        // a dialog and drive is never called.
        ASSERT_TRUE(manager.IsCommandEnabled(commandId));
        DriveModalForm<TForm>([&] { manager.ExecuteCommand(commandId); }, drive);
    }

    static void ClickOk(TStdDlgForm& form) { form.DlgButtons().RowButtons()[bkOk]->click(); }

    // Paragraphs refer to the first style: Normal must be it before headings come.
    void StyleParagraph(int32_t paragraph, int32_t level)
    {
        // Normal must land at index 0 before any heading style is added; the level's style may
        // land at any index and is found by type when applying.
        ASSERT_EQ(EnsureBuiltinStyle(doc, 0), 0);
        ASSERT_GE(EnsureBuiltinStyle(doc, level), 0);
        PlaceCaret(paragraph, 0);
        doc.Perform(TApplyStyleRequest { .Style = doc.Styles->IndexOfType(level), .WithFormatting = 1 });
    }

    std::string StyleTypes()
    {
        // Built-in type of each main-text paragraph's style, each followed by a space: Normal then
        // headings 1 to 3 give "0 1 2 3 ".
        std::string types;
        for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p)
            types += std::to_string((*doc.Styles)[doc.Par(p)->Format[TParAttr::Style]].BuiltInType) + " ";
        return types;
    }

    std::vector<TField*> Fields(int32_t typeCode)
    {
        // The list is refreshed first so fields just inserted or undone are seen; only entries of
        // kind fkField with the given type code are kept.
        doc.UpdateFieldList();
        std::vector<TField*> fields;
        for (TField* field : doc.FieldList)
            if (field->Kind == fkField && field->TypeCode == typeCode)
                fields.push_back(field);
        return fields;
    }

    // Declared before executor and manager, so the dialogs are registered before either is built
    // and unregistered only after both are destroyed.
    TTocIndexDialogTable dialogs;
    TEditCommands executor;
    TCommandManager manager;

private:
    TGenerateTOC_Options m_savedToc;
    std::u16string m_savedIndex;
    bool m_suppressed { false };
};

TEST_F(TocIndexDialogsTest, ContentsDialogInsertsTheTableItShowsAndOneUndoTakesItAway)
{
    Paragraphs({ "Intro", "Chapter", "Section", "Deeper" });
    StyleParagraph(1, 1);
    StyleParagraph(2, 2);
    StyleParagraph(3, 3);
    ASSERT_EQ(StyleTypes(), "0 1 2 3 ");
    // Default options, so the dialog opens with page numbers on, right alignment and leader index
    // 1, as the checks inside expect.
    GetOptions().Internal.Toc = TGenerateTOC_Options {};
    const std::string before = Layout();
    PlaceCaret(0, 0);

    RunCommand<TTOCForm>(4600, [](TTOCForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Table Of Contents"));
        // More than 200 differing pixels shows the preview actually drew sample entries.
        EXPECT_GT(CountInkPixels(form.PreviewImg()->pixmap()), 200);
        // Page numbers off: alignment and leader cannot be used, and keep their values.
        form.PageNumChkBx()->click();
        EXPECT_FALSE(form.RightAlignChkBx()->isEnabled());
        EXPECT_FALSE(form.LeaderCmbBx()->isEnabled());
        EXPECT_EQ(form.Options().RightAligned, 1);
        EXPECT_EQ(form.LeaderCmbBx()->currentIndex(), 1);
        form.PageNumChkBx()->click();
        EXPECT_TRUE(form.LeaderCmbBx()->isEnabled());
        // No title, two levels.
        form.ShowTitleChkBx()->click();
        EXPECT_FALSE(form.TitleEdt()->isEnabled());
        form.LevelUpDnEdt()->setFocus();
        form.LevelUpDnEdt()->selectAll();
        QTest::keyClicks(form.LevelUpDnEdt(), "2");
        EXPECT_EQ(form.Options().Levels, 2);
        ClickOk(form);
    });

    EXPECT_EQ(GetOptions().Internal.Toc.Levels, 2);
    EXPECT_EQ(GetOptions().Internal.Toc.HasTitle, 0);
    const std::vector<TField*> tocs = Fields(ftToc);
    ASSERT_EQ(tocs.size(), 1u);
    TGenerateTOC_Options read;
    ParseTocInstruction(tocs.front()->Instruction, read);
    EXPECT_EQ(read.Levels, 2);
    // With two levels "Deeper" is left out, and with no title the text starts at "Chapter", a tab
    // and page 1, before the body's "Intro".
    EXPECT_EQ(Layout().rfind("Chapter\t1|Section\t1||Intro", 0), 0u) << Layout();

    // One undo step removes the whole table and its field together.
    doc.Undo(true);
    EXPECT_EQ(Layout(), before);
    EXPECT_TRUE(Fields(ftToc).empty());
}

// A templates folder of its own holding "Contents.rtf", whose contents styles have no tab
// stops.
class TocTemplateDialogTest : public TocIndexDialogsTest
{
protected:
    // The users member is built before this body runs, so the cleared caches make the templates
    // folder resolve inside it; the RTF written there defines Normal and two contents styles only.
    TocTemplateDialogTest()
    {
        ClearProgramFolderCache();
        GetDocDispatcher().TemplatesFolder.clear();
        const std::string folder = GetTemplatesFolder();
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "Contents.rtf")
            << "{\\rtf1\\ansi{\\stylesheet{Normal;}{\\s1 toc 1;}{\\s2 toc 2;}}\\pard x\\par}";
    }
    ~TocTemplateDialogTest() override
    {
        GetDocDispatcher().TemplatesFolder.clear();
        ClearProgramFolderCache();
    }

    IsolatedUserFolders users;
};

TEST_F(TocTemplateDialogTest, ModifyingATableShowsItsOptionsAndKeepsOnlyTheChosenTemplate)
{
    Paragraphs({ "Intro", "Chapter", "Section" });
    StyleParagraph(1, 1);
    StyleParagraph(2, 2);
    GetOptions().Internal.Toc = TGenerateTOC_Options {};
    // Remembered levels differ from the table's two, so the dialog can be seen to show the table's
    // own options.
    GetOptions().Internal.Toc.Levels = 1;
    PlaceCaret(0, 0);
    TGenerateTOC_Options built;
    built.Levels = 2;
    doc.Perform(TGenerateTocRequest { .Options = built });
    PlaceCaret(1, 1);
    // Marking selection fields stale and collecting them finds the contents field at the caret,
    // which the modify command acts on.
    doc.SetFlag(dfSelectionFieldsValid, false);
    doc.CollectSelectionFields(255);
    ASSERT_EQ(doc.SelectedTocFields.size(), 1u);

    RunCommand<TTOCForm>(4601, [](TTOCForm& form) {
        EXPECT_EQ(form.LevelUpDnEdt()->text(), QStringLiteral("2"));
        ASSERT_EQ(form.Templates(), std::vector<std::string> { "Contents.rtf" });
        ASSERT_EQ(form.FormatCmbBx()->count(), 2);
        // The template's contents styles have no tab stops: no right alignment.
        ASSERT_TRUE(form.RightAlignChkBx()->isChecked());
        form.FormatCmbBx()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, the signal a user's pick sends, so it is
        // emitted by hand.
        emit form.FormatCmbBx()->activated(1);
        EXPECT_FALSE(form.RightAlignChkBx()->isChecked());
        EXPECT_FALSE(form.LeaderCmbBx()->isEnabled());
        EXPECT_EQ(form.Options().TemplateName, "Contents.rtf");
        form.DlgButtons().RowButtons()[bkOk]->click();
    });

    // The remembered options come back, but for the template.
    EXPECT_EQ(GetOptions().Internal.Toc.Levels, 1);
    // Levels stay at the remembered 1 while the chosen template is stored; RightAligned stays 1
    // though the dialog unchecked it for the template.
    EXPECT_EQ(GetOptions().Internal.Toc.RightAligned, 1);
    EXPECT_EQ(GetOptions().Internal.Toc.TemplateName, "Contents.rtf");
    const std::vector<TField*> tocs = Fields(ftToc);
    ASSERT_EQ(tocs.size(), 1u);
    EXPECT_EQ(Layout().rfind("Table Of Contents|Chapter 1|Section 1|", 0), 0u) << Layout();
}

TEST_F(TocIndexDialogsTest, ContentsDialogCancelledKeepsTheRememberedOptions)
{
    Paragraphs({ "Chapter" });
    StyleParagraph(0, 1);
    GetOptions().Internal.Toc = TGenerateTOC_Options {};
    const std::string before = Layout();
    RunCommand<TTOCForm>(4600, [](TTOCForm& form) {
        form.PageNumChkBx()->click();
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
    // Cancel keeps the remembered PageNumbers at its default of 1 although the box was clicked
    // off, and leaves the document unchanged.
    EXPECT_EQ(GetOptions().Internal.Toc.PageNumbers, 1);
    EXPECT_EQ(Layout(), before);
}

TEST_F(TocIndexDialogsTest, IndexDialogBuildsARunInIndexAndOneUndoTakesItAway)
{
    Paragraphs({ "apples and pears", "" });
    // Offset 6 is just after "apples" and 16 the end of the 16-character paragraph; each request
    // inserts one XE entry at the caret.
    for (const auto& [offset, entry] : { std::pair { 6, u"XE \"Apples\"" },
                                         std::pair { 16, u"XE \"Pears\"" } }) {
        PlaceCaret(0, offset);
        doc.Perform(TInsertIndexEntriesRequest { .Instruction = entry });
    }
    GetOptions().Internal.IndexInstruction = u"INDEX \\e \"\t\" \\y2 \\z \"1033\"";
    PlaceCaret(1, 0);
    const std::string before = Layout();

    RunCommand<TIndexForm>(5295, [](TIndexForm& form) {
        EXPECT_TRUE(form.AlignNumChkBx()->isChecked());
        EXPECT_TRUE(form.TabLeaderCmbBx()->isEnabled());
        EXPECT_EQ(form.TabLeaderCmbBx()->currentText(), QStringLiteral(".........."));
        EXPECT_EQ(form.ColUpDnEdt()->text(), QStringLiteral("Auto"));
        EXPECT_GT(CountInkPixels(form.PreviewImg()->pixmap()), 200);
        form.RunInBtn()->click();
        EXPECT_FALSE(form.AlignNumChkBx()->isEnabled());
        EXPECT_FALSE(form.TabLeaderCmbBx()->isEnabled());
        ClickOk(form);
    });

    const std::vector<TField*> indexes = Fields(ftIndex);
    ASSERT_EQ(indexes.size(), 1u);
    // Run-in drops the \e and \y switches and adds \r, keeping \z; that instruction also becomes
    // the remembered one.
    EXPECT_EQ(indexes.front()->Instruction, u"INDEX \\r \\z \"1033\"");
    EXPECT_NE(Layout().find("Apples"), std::string::npos) << Layout();
    EXPECT_EQ(GetOptions().Internal.IndexInstruction, u"INDEX \\r \\z \"1033\"");

    doc.Undo(true);
    EXPECT_EQ(Layout(), before);
    EXPECT_TRUE(Fields(ftIndex).empty());
}

TEST_F(TocIndexDialogsTest, IndexColumnsAreOfferedOnlyOutsideTables)
{
    // Forms are built directly, neither shown nor run from a command; with false the \c "3" switch
    // is dropped from the rebuilt instruction.
    TIndexForm inTable(u"INDEX \\c \"3\" \\z \"1033\"", false, &doc);
    EXPECT_FALSE(inTable.ColUpDnEdt()->isEnabled());
    EXPECT_EQ(inTable.ColUpDnEdt()->text(), QStringLiteral("Auto"));
    EXPECT_EQ(inTable.BuildInstruction(), u"INDEX \\z \"1033\"");

    TIndexForm outside(u"INDEX \\z \"1033\"", true, &doc);
    TUpDownEdit& columns = *outside.ColUpDnEdt();
    columns.setFocus();
    columns.selectAll();
    QTest::keyClicks(&columns, "2");
    EXPECT_EQ(outside.BuildInstruction(), u"INDEX \\c \"2\" \\z \"1033\"");
    columns.selectAll();
    QTest::keyClicks(&columns, "auto");
    EXPECT_EQ(outside.BuildInstruction(), u"INDEX \\z \"1033\"");
    // A count beyond four is refused on OK.
    columns.selectAll();
    QTest::keyClicks(&columns, "7");
    // OK with 7 leaves the result other than mrOk, so the form is not accepted.
    outside.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_NE(outside.result(), mrOk);
}

} // namespace
