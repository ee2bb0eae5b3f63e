/*
 * Exercises the list-format dialog, TListForm, against a small in-memory gallery. Each test fills
 * the fixture's TListFormatRequest through Open, which builds and shows the form. The test then
 * drives the form's combo boxes, tabs, buttons and edits, and checks the visible controls, the
 * edited state and the gallery contents. The gallery starts with one list per kind and grows only
 * through Insert, so counts and selections after Add to Gallery can be predicted. The last test
 * installs a list-format editor that runs the dialog modally and presses OK from a zero-delay
 * timer, then checks what the List command did to the document.
 */
#include "dialogs/ListForm.h"

#include "commands/ParagraphCommandsTestSupport.h"
#include "controls/DlgButtons.h"
#include "controls/LevelTextEdit.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/ListFormBoxes.h"
#include "io/ListGallery.h"
#include "model/DocObject.h"
#include "model/ListFormatDialog.h"
#include "support/ListKinds.h"
#include "support/RecordedMessages.h"

#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// One list of each kind; nothing the dialog asks changes it but Insert.
class TListFormTestGallery : public TGalleryAccess
{
public:
    // Fills the three kind slots, indices 0 to 2, with one list each; ListOfKind is given 5, which
    // the loading test later reads back as the first level's start number.
    TListFormTestGallery()
    {
        for (int32_t kind = 0; kind < 3; ++kind)
            Lists[static_cast<size_t>(kind)].push_back(ListOfKind(kind, 5));
    }
    int32_t Count(int32_t kind) const override
    {
        return static_cast<int32_t>(Lists[static_cast<size_t>(kind)].size());
    }
    const TAutoList* List(int32_t kind, int32_t index) const override
    {
        // Any index outside 0..Count-1 gives null, so the dialog can probe past the end of a kind.
        return index >= 0 && index < Count(kind)
                   ? Lists[static_cast<size_t>(kind)][static_cast<size_t>(index)].get()
                   : nullptr;
    }
    int32_t DefaultIndex(int32_t) const override { return 0; }
    // Never matches, so no list is ever recognised as already being in the gallery.
    int32_t Find(const TAutoList&) const override { return -1; }
    // Appends a copy made by Assign to the list's own kind and returns its index, Count-1. For
    // example, the first Insert of a numbered list returns 1.
    int32_t Insert(const TAutoList& list) override
    {
        auto copy = std::make_unique<TAutoList>();
        copy->Assign(list);
        Lists[static_cast<size_t>(list.Kind())].push_back(std::move(copy));
        return Count(list.Kind()) - 1;
    }
    // The remaining edits do nothing, and Modified always answers false.
    void Replace(int32_t, int32_t, const TAutoList&) override {}
    bool Remove(int32_t, int32_t) override { return false; }
    bool Move(int32_t, int32_t, int32_t) override { return false; }
    void SetDefault(int32_t, int32_t) override {}
    void Restore() override {}
    bool Modified() const override { return false; }

    // One vector of owned lists per kind, indexed by the kind value.
    std::array<std::vector<std::unique_ptr<TAutoList>>, 3> Lists;
};

// Selects the entry by its visible text and emits activated as a user choice would, because
// setCurrentIndex alone does not emit that signal. If the text is missing, ASSERT_GE returns from
// this helper before anything is selected.
void PickItem(QComboBox& box, const QString& text)
{
    const int index = box.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box.setCurrentIndex(index);
    emit box.activated(index);
}

TDlgButton& RowButton(TListForm& form, uint8_t kind)
{
    return *form.DlgButtons().RowButtons()[kind];
}

class ListFormTest : public ParagraphCommandsFixture
{
protected:
    // Three paragraphs for the document that each request points at.
    ListFormTest() { Paragraphs({ "one", "two", "three" }); }

    // A null list opens the dialog with no list; showing the form makes isVisible checks reflect
    // the dialog's layout.
    std::unique_ptr<TListForm> Open(std::unique_ptr<TAutoList> list, int32_t flags)
    {
        request.List = std::move(list);
        request.Document = &doc;
        request.Caption = "List";
        request.Flags = flags;
        auto form = std::make_unique<TListForm>(request, gallery);
        form->show();
        return form;
    }

    TListFormTestGallery gallery;
    TListFormatRequest request;
};

// A numbered list shows only the number panel; clicking the outline tab brings in the level
// controls and loads the gallery's outline list at index 0.
TEST_F(ListFormTest, ANumberedListShowsItsControlsAndTheOutlineTabTheOutlineList)
{
    const auto form = Open(ListOfKind(glNumbered), lfGalleryPart);
    EXPECT_TRUE(form->NumberPanel()->isVisible());
    EXPECT_FALSE(form->BulletPanel()->isVisible());
    EXPECT_FALSE(form->LevelPanel()->isVisible());
    EXPECT_FALSE(form->PrevLvlNumCmbBx()->isVisible());
    EXPECT_EQ(form->TabCtrl1()->count(), 3);
    EXPECT_EQ(form->TabCtrl1()->currentIndex(), glNumbered);

    emit form->TabCtrl1()->tabBarClicked(glOutline);
    EXPECT_TRUE(form->LevelPanel()->isVisible());
    EXPECT_TRUE(form->PrevLvlNumCmbBx()->isVisible());
    ASSERT_NE(form->State().CurrentList(), nullptr);
    EXPECT_TRUE(AutoListsEqual(*form->State().CurrentList(), *gallery.List(glOutline, 0), 0));
    EXPECT_EQ(form->TabCtrl1()->currentIndex(), glOutline);
}

// "(None)" leaves only the "." in the level text and disables Start at. A letter style puts the
// level's code 0 back in front of the dot and re-enables Start at with 1. Typing text without that
// code switches the style back to "(None)".
TEST_F(ListFormTest, NoneTakesTheNumberOutAndTypingItAwayDisablesTheStart)
{
    const auto form = Open(ListOfKind(glNumbered, 0), lfGalleryPart);
    QComboBox& styles = *form->NumStyleCmbBx();
    PickItem(styles, "(None)");
    EXPECT_EQ(form->LevelTextEdit()->Text(), u".");
    EXPECT_FALSE(form->StartAtUpDnEdt()->isEnabled());
    PickItem(styles, "A, B, C, ...");
    EXPECT_EQ(form->LevelTextEdit()->Text(), u"\x00."s);
    EXPECT_TRUE(form->StartAtUpDnEdt()->isEnabled());
    EXPECT_EQ(form->State().EditedLevel()->StartNumber, 1);

    form->LevelTextEdit()->SetText(u"-", 1);
    form->LevelTextEdit()->OnTextChange();
    EXPECT_EQ(styles.currentText(), "(None)");
    EXPECT_FALSE(form->StartAtUpDnEdt()->isEnabled());
    EXPECT_EQ(form->State().EditedLevel()->LevelText, u"-");
}

// With current level index 1, the level combo lists three entries; picking "Level 1" inserts code
// 0 at caret 0, in front of the level's own code 1, giving "\x00\x01.". The combo then returns to
// no selection.
TEST_F(ListFormTest, InsertLevelNumberPutsTheChosenLevelsNumberAtTheCaret)
{
    const auto form = Open(ListOfKind(glOutline), lfGalleryPart);
    form->State().SetCurrentLevel(1);
    form->RefreshControls();
    QComboBox& levels = *form->PrevLvlNumCmbBx();
    ASSERT_EQ(levels.count(), 3); // levels 1 to 3
    EXPECT_EQ(levels.itemText(2), "Level 3");
    EXPECT_EQ(levels.itemData(0, Qt::BackgroundRole).value<QColor>(), LevelPlaceholderColor(0));
    // The caret starts before the level's own number.
    ASSERT_EQ(form->LevelTextEdit()->CaretIndex(), 0);
    PickItem(levels, "Level 1");
    EXPECT_EQ(form->State().EditedLevel()->LevelText, u"\x00\x01."s);
    EXPECT_EQ(form->LevelTextEdit()->Text(), u"\x00\x01."s);
    EXPECT_EQ(levels.currentIndex(), -1);
}

// Each case pairs a list presence and flags with the expected tab count and Ok state; the notes
// label shows only without a list, and the gallery box only with lfGalleryPart.
TEST_F(ListFormTest, KindTabsAndOkFollowTheFlags)
{
    struct Case
    {
        bool HasList;
        int32_t Flags;
        int Tabs;
        bool Ok;
    };
    for (const Case& c :
         { Case { true, lfGalleryPart | lfKeepKind, 1, true }, Case { false, 0, 3, false },
           Case { false, lfKeepKind, 3, true }, Case { false, lfGalleryPart, 3, true } }) {
        const auto form = Open(c.HasList ? ListOfKind(glBulleted) : nullptr, c.Flags);
        EXPECT_EQ(form->TabCtrl1()->count(), c.Tabs) << c.Flags;
        EXPECT_EQ(RowButton(*form, bkOk).isEnabled(), c.Ok) << c.HasList << " " << c.Flags;
        EXPECT_EQ(form->NotesLbl()->isVisible(), !c.HasList);
        EXPECT_EQ(form->LstBx()->isVisible(), (c.Flags & lfGalleryPart) != 0);
        EXPECT_EQ(form->CommandButton(cmAddToGallery)->isVisible(),
                  c.HasList && (c.Flags & lfGalleryPart) != 0);
    }
}

// A level whose bullet is a picture enables the picture-size button and disables the font button;
// a plain bullet does the reverse.
TEST_F(ListFormTest, APictureBulletTakesTheSizeButtonInsteadOfTheFontButton)
{
    auto list = ListOfKind(glBulleted);
    list->Levels[0].PictureBullet = doc.AddObject(std::make_unique<TDocPicture>(&doc));
    const auto form = Open(std::move(list), lfGalleryPart);
    EXPECT_FALSE(form->BulFntBtn()->isEnabled());
    EXPECT_TRUE(form->BulPicSizeBtn()->isEnabled());

    const auto plain = Open(ListOfKind(glBulleted), lfGalleryPart);
    EXPECT_TRUE(plain->BulFntBtn()->isEnabled());
    EXPECT_FALSE(plain->BulPicSizeBtn()->isEnabled());
}

// The list box starts with the no-list entry and the gallery's one numbered list. Adding grows the
// gallery to 2 numbered lists and the box to 3 entries, selects the new entry and renames Cancel
// to Close. Double-clicking entry 1 then loads the gallery list with start 5 without any message.
TEST_F(ListFormTest, AddingToTheGalleryRenamesCancelAndLoadingTakesTheEntry)
{
    TRecordedMessages messages;
    const auto form = Open(ListOfKind(glNumbered, 3), lfGalleryPart | lfNoListEntry);
    ASSERT_NE(form->CommandButton(cmAddToGallery), nullptr);
    EXPECT_TRUE(form->CommandButton(cmAddToGallery)->isVisible());
    EXPECT_EQ(form->LstBx()->Count(), 2); // the no-list entry and the numbered list
    QTest::mouseClick(form->CommandButton(cmAddToGallery), Qt::LeftButton);
    EXPECT_EQ(gallery.Count(glNumbered), 2);
    EXPECT_EQ(RowButton(*form, bkCancel).text(), "Close");
    EXPECT_EQ(form->LstBx()->Count(), 3);
    EXPECT_EQ(form->LstBx()->Selected(), 2);

    // A double click on the gallery's first numbered list loads it.
    const QPoint first = form->LstBx()->ItemRect(1).center();
    QTest::mouseDClick(form->LstBx()->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(form->State().CurrentList()->Levels[0].StartNumber, 5);
    EXPECT_TRUE(messages.Texts().empty());
}

// Indent 9999 is rejected on OK with one "between" message; the dialog stays visible with result
// 0.
TEST_F(ListFormTest, AnIndentOutOfRangeIsReportedAndKeepsTheDialogOpen)
{
    TRecordedMessages messages;
    const auto form = Open(ListOfKind(glBulleted), lfGalleryPart);
    TUpDownEdit& edit = *form->IndentBulUpDnEdt();
    edit.selectAll();
    QTest::keyClicks(&edit, "9999");
    QTest::mouseClick(&RowButton(*form, bkOk), Qt::LeftButton);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("The number must be between ", 0), 0u)
        << messages.Texts()[0];
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), 0);
}

// The List command runs the dialog; OK with another number style changes the whole list.
bool ChooseUpperLetters(TListFormatRequest& request)
{
    // Static, so the gallery outlives the dialog across calls.
    static TListFormTestGallery gallery;
    TListForm form(request, gallery);
    // The timer fires inside exec's event loop, after the dialog has opened.
    QTimer::singleShot(0, &form, [&form] {
        PickItem(*form.NumStyleCmbBx(), "A, B, C, ...");
        QTest::mouseClick(&RowButton(form, bkOk), Qt::LeftButton);
    });
    // TakeResult runs only after OK.
    if (form.exec() != QDialog::Accepted)
        return false;
    form.TakeResult();
    return true;
}

// All three paragraphs share one list. The List command runs through the installed editor, which
// is cleared afterwards so later tests get the normal one. The shared list object itself gets the
// new numbering type, paragraph 0 keeps its id, and the change can be undone.
TEST_F(ListFormTest, OkOnTheListCommandAppliesTheEditedList)
{
    TAutoList& list = NewList(0);
    for (int32_t p = 0; p < 3; ++p)
        SetList(p, list);
    PlaceCaret(1, 0);
    SetListFormatEditor(ChooseUpperLetters);
    Run(9315);
    SetListFormatEditor(nullptr);
    EXPECT_EQ(list.Levels[0].NumberingType, 3);
    EXPECT_EQ(ListOf(0), list.Id);
    EXPECT_TRUE(doc.CanUndo());
}

} // namespace
