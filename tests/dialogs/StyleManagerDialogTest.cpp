/*
 * Tests the style manager (TEditStyleListForm over a TStyleListWork), the style-name picker and
 * the import-styles form on a document opened from an in-memory RTF with six styles. Editing
 * styles goes through a replaceable editor hook. RenamingEditor records the index and flags it
 * receives in TEditorLog and accepts only when TEditorLog::Rename is set, so each test chooses
 * whether the editor succeeds. The fixture saves the internal options and restores them in its
 * destructor, where it also clears the editor and import hooks, because tests flip the tree/list
 * flag and install hooks. Two tests run command 9300 through a TCommandManager whose paragraph
 * services use the real EditStyleList, drive its modal form from a zero-delay timer, and check the
 * undo history.
 */
#include "dialogs/ImportStylesDialog.h"
#include "dialogs/StyleManagerDialog.h"
#include "dialogs/StyleNameDialog.h"

#include "commands/CommandManager.h"
#include "commands/ParagraphCommands.h"
#include "commands/ParagraphDialogServices.h"
#include "controls/DlgButtons.h"
#include "dialogs/StyleManagerCore.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "editing/OperationTestSupport.h"
#include "editing/StyleListOperation.h"
#include "foundation/Options.h"
#include "model/OpenDocument.h"
#include "model/StyleList.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <functional>
#include <string>
#include <string_view>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The stylesheet bases Heading 1–3 and Body on Normal, and Quote on Body. The three paragraphs use
// Heading 1, Heading 2 and Quote, so Par(1) starts as Heading 2 and Par(2) as Quote.
constexpr std::string_view StyledRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0\\snext0\\fs22 Normal;}"
    "{\\s1\\sbasedon0\\snext0\\fs28\\b Heading 1;}{\\s2\\sbasedon0\\snext0\\fs24\\b\\i Heading 2;}"
    "{\\s3\\sbasedon0\\snext0\\fs22\\b Heading 3;}{\\s4\\sbasedon0\\snext4\\fs20 Body;}"
    "{\\s5\\sbasedon4\\snext5\\i Quote;}}"
    "\\pard\\s1\\fs28\\b One\\par\\pard\\plain\\s2\\fs24\\b\\i Two\\par"
    "\\pard\\plain\\s5\\fs20\\i Quoted\\par}";

void LoadStyled(TDoc& doc)
{
    // ASSERT_TRUE in a void helper only returns from the helper, so a failed load fails the test
    // while the caller continues.
    const auto* bytes = reinterpret_cast<const uint8_t*>(StyledRtf.data());
    ASSERT_TRUE(OpenDocumentFromMemory(doc, { bytes, StyledRtf.size() }));
}

QTreeWidgetItem* ItemOf(QTreeWidget& tree, int32_t style)
{
    // The iterator visits every item, nested ones included. The result is null when no row shows
    // the style, which lets a test prove a deleted index is gone.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (TStyleTree::StyleOf(*it) == style)
            return *it;
    }
    return nullptr;
}

// What the tree shows, one dash per level.
std::vector<std::string> Shown(QTreeWidget& tree)
{
    std::vector<std::string> rows;
    // The iterator walks the tree in pre-order, as it is displayed. Depth counts ancestors: Quote
    // under Body under Normal gets two dashes.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            ++depth;
        rows.push_back(std::string(static_cast<size_t>(depth), '-') +
                       (*it)->text(0).toStdString());
    }
    return rows;
}

// The static members let a plain function pointer record its call. They persist across tests, so
// each test that sets Rename clears it again.
struct TEditorLog
{
    static inline int32_t Index = -1;
    static inline uint8_t Flags = 0;
    static inline std::string Rename;
};

// An empty Rename makes the editor report a cancel and leave the style unchanged.
bool RenamingEditor(TStyle& style, int32_t index, uint8_t flags)
{
    TEditorLog::Index = index;
    TEditorLog::Flags = flags;
    if (TEditorLog::Rename.empty())
        return false;
    style.Name = style.DisplayName = TEditorLog::Rename;
    return true;
}


class StyleManagerDialog : public EditingTest
{
protected:
    // A copy of the internal options is taken before any test changes the flags, and the
    // destructor writes it back.
    StyleManagerDialog() : m_savedInternal(GetOptions().Internal)
    {
        LoadStyled(doc);
    }
    ~StyleManagerDialog() override
    {
        GetOptions().Internal = m_savedInternal;
        SetStyleEditorRunner(nullptr);
        SetImportStylesDialogRunner(nullptr);
    }

    // Looks names up in the document's own list, which is -1 when absent. The tests also use these
    // indexes in the work copy, which keeps the same order until a style is deleted or added.
    int32_t Index(std::string_view name) const { return doc.Styles->IndexOfName(name); }
    // What the "Description" box shows for the style (a plain-text box reads its no-break
    // spaces back as spaces).
    QString Described(std::string_view name) const
    {
        return QString::fromStdString(DescribeStyleInList(*doc.Styles, Index(name)))
            .replace(QChar(0xA0), QLatin1Char(' '));
    }

    TRecordedMessages messages;

private:
    const TInternalOptions m_savedInternal;
};

TEST_F(StyleManagerDialog, ShowsTheTreeOrTheListAndRemembersTheChoice)
{
    // With the tree flag set, the style passed to MakeStyleListWork is current and marked with
    // ">>> <<<" at its depth under Body.
    GetOptions().Internal.Flags |= TInternalOptions::ifStyleManagerTree;
    TStyleListWork work = MakeStyleListWork(*doc.Styles, Index("Quote"));
    TEditStyleListForm form(work);
    EXPECT_TRUE(form.TreeRadio()->isChecked());
    EXPECT_EQ(Shown(*form.Tree()),
              (std::vector<std::string> { "Normal", "-Body", "-->>> Quote <<<", "-Heading 1",
                                          "-Heading 2", "-Heading 3" }));
    EXPECT_EQ(form.Selected(), Index("Quote"));
    EXPECT_EQ(form.DescriptionMemo()->toPlainText(), Described("Quote"));
    // No editor, no import: nothing to make or change styles with.
    EXPECT_FALSE(form.NewBtn()->isEnabled());
    EXPECT_FALSE(form.ModifyBtn()->isEnabled());
    EXPECT_FALSE(form.ImportBtn()->isEnabled());

    // Choosing the list clears the remembered tree flag and shows all six styles flat and sorted,
    // starting with Body.
    form.ListRadio()->click();
    EXPECT_EQ(GetOptions().Internal.Flags & TInternalOptions::ifStyleManagerTree, 0u);
    EXPECT_EQ(Shown(*form.Tree()).front(), "Body");
    EXPECT_EQ(Shown(*form.Tree()).size(), 6u);
    form.Tree()->setCurrentItem(ItemOf(*form.Tree(), Index("Heading 1")));
    EXPECT_EQ(form.Selected(), Index("Heading 1"));
    EXPECT_EQ(form.DescriptionMemo()->toPlainText(), Described("Heading 1"));
}

TEST_F(StyleManagerDialog, OkAndApplyDecideTheStyleToApply)
{
    struct TCase
    {
        uint8_t Button;
        int32_t ToApply;
    };
    // OK leaves StyleToApply at -1, while Apply sets it to the current style. Both close the form
    // with mrOk.
    for (const TCase c : { TCase { bkOk, -1 }, TCase { bkApply, Index("Heading 1") } }) {
        TStyleListWork work = MakeStyleListWork(*doc.Styles, Index("Quote"));
        TEditStyleListForm form(work);
        form.show();
        form.Tree()->setCurrentItem(ItemOf(*form.Tree(), Index("Heading 1")));
        form.DlgButtons().RowButtons()[c.Button]->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.ModalResult(), mrOk);
        EXPECT_EQ(work.StyleToApply, c.ToApply);
    }
}

TEST_F(StyleManagerDialog, ADuplicateNameKeepsTheManagerOpenAndOffersTheRename)
{
    SetStyleEditorRunner(RenamingEditor);
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    (*work.Styles)[Index("Quote")].DisplayName = "body";
    TEditStyleListForm form(work);
    form.show();
    TEditorLog::Rename.clear();
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("same \"body\" name"), std::string::npos);
    // The refusal opens the editor on the clashing style with only esNameEditable, and it leaves
    // that style selected.
    EXPECT_EQ(TEditorLog::Index, Index("Quote"));
    EXPECT_EQ(TEditorLog::Flags, esNameEditable);
    EXPECT_EQ(form.Selected(), Index("Quote"));

    // Renamed, the list passes.
    TEditorLog::Rename = "Citation";
    // The OK that runs the renaming editor still leaves the form open; only the next OK, with the
    // clash gone, closes it.
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_TRUE(form.isVisible());
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ((*work.Styles)[Index("Quote")].Name, "Citation");
    TEditorLog::Rename.clear();
}

TEST_F(StyleManagerDialog, SameHotKeysAskWhetherToIgnore)
{
    for (const int32_t answer : { mrCancel, mrIgnore }) {
        TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
        (*work.Styles)[Index("Body")].HotKey = (*work.Styles)[Index("Quote")].HotKey = 0x0251;
        TEditStyleListForm form(work);
        form.show();
        messages.Answer() = answer;
        form.DlgButtons().RowButtons()[bkOk]->click();
        EXPECT_EQ(form.isVisible(), answer == mrCancel);
    }
}

TEST_F(StyleManagerDialog, DeleteAndNewGoThroughTheList)
{
    SetStyleEditorRunner(RenamingEditor);
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    TEditStyleListForm form(work);
    form.Tree()->setCurrentItem(ItemOf(*form.Tree(), Index("Heading 2")));
    messages.Answer() = mrYes;
    // Deleting Heading 2 (index 2) moves the selection to 0. With five styles left, no row may
    // still carry index 5, so the tree has been renumbered.
    form.DeleteBtn()->click();
    EXPECT_EQ(work.Styles->IndexOfName("Heading 2"), -1);
    EXPECT_EQ(form.Selected(), 0);
    EXPECT_EQ(ItemOf(*form.Tree(), work.Styles->Count()), nullptr);

    TEditorLog::Rename = "Aside";
    // New calls the editor with esNewStyle. The style it names is added to the list, shown in the
    // tree and selected.
    form.NewBtn()->click();
    const int32_t made = work.Styles->IndexOfName("Aside");
    ASSERT_GE(made, 0);
    EXPECT_EQ(form.Selected(), made);
    EXPECT_EQ(TEditorLog::Flags, esNewStyle);
    EXPECT_NE(ItemOf(*form.Tree(), made), nullptr);
    TEditorLog::Rename.clear();
}

TEST_F(StyleManagerDialog, DroppingReBasesAStyle)
{
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    GetOptions().Internal.Flags |= TInternalOptions::ifStyleManagerTree;
    TEditStyleListForm form(work);
    // Body is Quote's base, so dropping Body onto Quote would make a cycle and is refused.
    // Dropping Quote onto Heading 1 rebases it there and keeps it selected.
    EXPECT_FALSE(form.MayDrop(Index("Body"), Index("Quote")));
    ASSERT_TRUE(form.DropStyle(Index("Quote"), Index("Heading 1")));
    EXPECT_EQ(form.Selected(), Index("Quote"));
    EXPECT_EQ(Shown(*form.Tree()),
              (std::vector<std::string> { "Normal", "-Body", "-Heading 1", "--Quote",
                                          "-Heading 2", "-Heading 3" }));
}

// The Styles command through a service table whose manager is the real one.
class TManagerServices : public TParagraphDialogServices
{
public:
    // Reports a style manager and forwards to the real EditStyleList, so the command opens the
    // actual form.
    bool HasStyleManager() const override { return true; }
    bool EditStyleList(TFormatStyleListInfo& info, const TStyleList& styles,
                       int32_t preselected) override
    {
        return ::EditStyleList(info, styles, preselected);
    }
};

TEST_F(StyleManagerDialog, TheStyleCommandDeletesAStyleAsOneUndoStep)
{
    TRecordingMainForm mainForm;
    TParagraphCommands executor;
    TCommandManager manager;
    manager.SetExecutor(TCommandRange::Paragraph, &executor);
    TManagerServices services;
    SetParagraphDialogServices(&services);
    // The command works on the active document and its caret; both are set back to null once it
    // returns.
    SetActiveDoc(&doc);
    PlaceCaret(0, 0);
    const int32_t heading2 = Index("Heading 2");
    ASSERT_EQ(doc.Par(1)->Format[TParAttr::Style], heading2);

    messages.Answer() = mrYes;
    bool shown = false;
    QTimer::singleShot(0, [&shown, heading2] {
        auto* form = qobject_cast<TEditStyleListForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        shown = true;
        form->Tree()->setCurrentItem(ItemOf(*form->Tree(), heading2));
        form->DeleteBtn()->click();
        form->DlgButtons().RowButtons()[bkOk]->click();
    });
    // The command blocks in the modal form until the queued lambda deletes Heading 2 with Yes and
    // presses OK.
    manager.ExecuteCommand(9300);
    SetParagraphDialogServices(nullptr);
    SetActiveDoc(nullptr);
    ASSERT_TRUE(shown);

    EXPECT_EQ(Index("Heading 2"), -1);
    // Paragraph 1 falls back to style 0 when its style is deleted. A single undo brings back both
    // the style and the paragraph's style and leaves nothing to undo, so the change was one step.
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], 0);
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo(true);
    EXPECT_EQ(Index("Heading 2"), heading2);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], heading2);
    EXPECT_FALSE(doc.CanUndo());
}

// OK without changes changes nothing; Apply without changes only applies the style.
TEST_F(StyleManagerDialog, TheStyleCommandWithoutChanges)
{
    TRecordingMainForm mainForm;
    TParagraphCommands executor;
    TCommandManager manager;
    manager.SetExecutor(TCommandRange::Paragraph, &executor);
    TManagerServices services;
    SetParagraphDialogServices(&services);
    SetActiveDoc(&doc);
    const int32_t heading1 = Index("Heading 1");
    for (const uint8_t button : { bkOk, bkApply }) {
        // The caret sits in the Quote paragraph. OK without changes adds no undo step and keeps
        // Quote; Apply adds one step and sets Heading 1.
        PlaceCaret(2, 0);
        QTimer::singleShot(0, [button, heading1] {
            auto* form = qobject_cast<TEditStyleListForm*>(QApplication::activeModalWidget());
            if (!form)
                return;
            form->Tree()->setCurrentItem(ItemOf(*form->Tree(), heading1));
            form->DlgButtons().RowButtons()[button]->click();
        });
        manager.ExecuteCommand(9300);
        EXPECT_EQ(doc.CanUndo(), button == bkApply);
        EXPECT_EQ(doc.Par(2)->Format[TParAttr::Style],
                  button == bkApply ? heading1 : Index("Quote"));
    }
    SetParagraphDialogServices(nullptr);
    SetActiveDoc(nullptr);
}

TEST_F(StyleManagerDialog, TheStyleNameMustBeADocumentStyleOrEmpty)
{
    // The lowercase initial name still selects "Heading 1", so the match against document styles
    // ignores case.
    TStyleNameForm form(doc.Styles.get(), "heading 1");
    form.show();
    ASSERT_NE(form.StyleLst()->currentItem(), nullptr);
    EXPECT_EQ(form.StyleLst()->currentItem()->text(), "Heading 1");
    EXPECT_EQ(form.DescriptionMemo()->toPlainText(), Described("Heading 1"));

    // A name that matches no style exactly clears the selection and the description, and OK is
    // refused with a message.
    form.NameEdt()->setText("Heading");
    EXPECT_EQ(form.StyleLst()->currentItem(), nullptr);
    EXPECT_TRUE(form.DescriptionMemo()->toPlainText().isEmpty());
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("The \"Heading\" style is not present", 0), 0u);

    // A click copies the name; an empty box means no style.
    form.StyleLst()->itemClicked(form.StyleLst()->item(0));
    EXPECT_EQ(form.Name(), "Body");
    form.NameEdt()->clear();
    // An empty name is accepted as "no style" and closes the form with mrOk.
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ModalResult(), mrOk);
}

TEST_F(StyleManagerDialog, ImportOffersTemplatesAndOtherDocuments)
{
    IsolatedUserFolders users;
    // A file name beyond ASCII reads as itself: names of files are UTF-8.
    const std::string otherPath = "/home/user/Oth\xC3\xA9r.rtf";
    GetDocDispatcher().TemplatesFolder.clear();
    doc.FileName = "/home/user/Active.rtf";
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // The count is recorded before two hidden documents are added, so the resize at the end
    // removes exactly those two.
    const size_t opened = dispatcher.Documents.size();
    auto other = std::make_unique<TDoc>(TDocVisibility::Hidden);
    LoadStyled(*other);
    other->FileName = otherPath;
    TDoc& otherDoc = *other;
    dispatcher.Documents.push_back(std::move(other));
    // This second document shares the active document's file name and is left out of the sources,
    // while the other document and the templates are listed.
    auto active = std::make_unique<TDoc>(TDocVisibility::Hidden);
    active->FileName = doc.FileName;
    dispatcher.Documents.push_back(std::move(active));
    // The last used file makes the other document row 0 and the current source, and its styles
    // fill the style list.
    GetOptions().Internal.ImportStylesLastUsedFile = otherPath;

    {
        TImportStylesInfo info;
        TImportStylesForm form(*doc.Styles, info);
        form.show();
        std::vector<QString> sources;
        for (int i = 0; i < form.DocLst()->count(); ++i)
            sources.push_back(form.DocLst()->item(i)->text());
        EXPECT_EQ(sources,
                  (std::vector<QString> { QStringLiteral("Document \"Oth\u00E9r.rtf\""),
                                          "Template \"Normal.rtf\"", "Template \"Plain.rtf\"" }));
        EXPECT_EQ(form.DocLst()->currentRow(), 0);
        EXPECT_EQ(form.Source().Doc, &otherDoc);
        EXPECT_EQ(form.StyleLst()->count(), otherDoc.Styles->Count());

        // OK with no style selected is refused. Selecting Body then fills info with the other
        // document's list and Body's index.
        form.DlgButtons().RowButtons()[bkOk]->click();
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0], "Please select the styles to be imported.");

        form.StyleLst()->item(0)->setSelected(true); // Body
        form.DlgButtons().RowButtons()[bkOk]->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(info.Source, otherDoc.Styles.get());
        EXPECT_EQ(info.Requested, std::vector<int32_t> { otherDoc.Styles->IndexOfName("Body") });

        // A built-in template is loaded hidden, and freed with the form.
        form.DocLst()->setCurrentRow(2);
        EXPECT_NE(form.Source().Owned, nullptr);
    }
    // The dispatcher is shared, so the added documents are dropped and the templates folder is
    // cleared again.
    dispatcher.Documents.resize(opened);
    GetDocDispatcher().TemplatesFolder.clear();
}

} // namespace
