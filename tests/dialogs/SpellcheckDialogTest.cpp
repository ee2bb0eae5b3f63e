/*
 * Drives the spellcheck dialog and the word-case dialog with Qt Test key and mouse events, then
 * checks what they show and what they answer. The fixture writes a spellchecker description for
 * EnglishUS into a temporary folder, with one empty editable lexicon, and registers it with a
 * TSpellcheckManager. It keeps the spellchecker the manager returns, and each form is built from a
 * request for "teh" inside a sentence. Modal runs are driven from a zero-delay QTimer: the lambda
 * finds the active modal widget once the dialog's event loop is running, because the running call
 * only returns after that widget closes.
 */
#include "dialogs/SpellcheckDialog.h"

#include "controls/DlgButtons.h"
#include "controls/EditW.h"
#include "dialogs/LanguageDialogs.h"
#include "dialogs/StringListEditor.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "platform/Files.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"
#include "support/TestPictures.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishUS = 1033;

// Every spellcheck test gets its own folder, manager and spellchecker, so a dictionary edit in one
// test cannot reach another.
class SpellcheckDialogTest : public ::testing::Test
{
protected:
    // The lexicon file is written empty before the description names it as the editable lexicon,
    // so the spellchecker starts with an existing user dictionary that holds no words.
    SpellcheckDialogTest()
    {
        TSpellcheckerDescription description;
        description.Language = EnglishUS;
        WriteFileAtomically(Dir.File("Mine.tlx"), "");
        description.EditableLexicons = { Dir.File("Mine.tlx") };
        WriteSpellcheckerDescription(Dir.File("english.ozc"), description);
        Manager.AddSpellchecker(Dir.File("english.ozc"), EnglishUS);
        // The result can be null; only the first test asserts it before use.
        Spellchecker = Manager.FindSpellchecker(EnglishUS, true);
    }
    // The base request comes from TehRequest, and the context sentence is added so the form has
    // the misspelling in place.
    TSpellcheckDialogRequest Teh() const
    {
        TSpellcheckDialogRequest request = TehRequest(Spellchecker, EnglishUS);
        request.Context = u"Put teh kettle on.";
        return request;
    }

    // Members are destroyed in reverse order, so the temporary folder outlives the manager whose
    // spellchecker reads files from it.
    TempDir Dir;
    TSpellcheckManager Manager;
    // The fixture never deletes this pointer; it is only the value FindSpellchecker returned.
    TSpellchecker* Spellchecker { nullptr };
    TRecordedMessages Messages;
};

TEST_F(SpellcheckDialogTest, TheReplacementFieldSteersTheSuggestions)
{
    ASSERT_NE(Spellchecker, nullptr);
    TSpellcheckForm form(Manager, Teh());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Spellcheck - English (United States)"));
    EXPECT_EQ(form.MisspeltWordEdt()->text(), QStringLiteral("teh"));
    EXPECT_TRUE(form.MisspeltWordEdt()->isReadOnly());
    // On opening, row 1 is current and its text fills the focused replacement edit fully selected,
    // so typing overwrites it at once.
    EXPECT_EQ(form.SuggestLstBx()->currentRow(), 1);
    EXPECT_TRUE(form.RplcWithEdt()->hasFocus());
    EXPECT_EQ(form.RplcWithEdt()->selectedText(), QStringLiteral("the"));
    SaveTestPicture(form.grab().toImage(), "spellcheck", QStringLiteral("teh.png"));

    // Navigation keys pressed in the replacement edit move the suggestion list and copy the new
    // current item. Down gives row 2 "tea", End the last item "eh", and Home the first item "ten".
    // The list therefore reads ten, the, tea, tech, … eh.
    QTest::keyClick(form.RplcWithEdt(), Qt::Key_Down);
    EXPECT_EQ(form.SuggestLstBx()->currentRow(), 2);
    EXPECT_EQ(form.RplcWithEdt()->text(), QStringLiteral("tea"));
    QTest::keyClick(form.RplcWithEdt(), Qt::Key_End);
    EXPECT_EQ(form.RplcWithEdt()->text(), QStringLiteral("eh"));
    QTest::keyClick(form.RplcWithEdt(), Qt::Key_Home);
    EXPECT_EQ(form.RplcWithEdt()->text(), QStringLiteral("ten"));

    // Typing changes the replacement and the hints; a click in the list takes an item.
    form.RplcWithEdt()->selectAll();
    // Both tooltips quote the misspelt word and the typed text, so they must follow every edit and
    // not only list picks.
    QTest::keyClicks(form.RplcWithEdt(), "then");
    EXPECT_EQ(form.Button(TSpellcheckFormCore::btChange)->toolTip(),
              QStringLiteral("Replace current document occurrence of \"teh\" with \"then\""));
    EXPECT_EQ(form.Button(TSpellcheckFormCore::btAddReplacement)->toolTip(),
              QStringLiteral("Suggested replacement \"then\"\nis added to the current user "
                             "dictionary\nand substitutes for the document word"));
    QListWidget* list = form.SuggestLstBx();
    // A single click on row 3 copies "tech" into the edit. The lexicon box shows "Mine", the base
    // name of Mine.tlx, and Edit Dictionary is enabled because an editable lexicon exists.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(form.RplcWithEdt()->text(), QStringLiteral("tech"));
    EXPECT_EQ(form.LexCmbBx()->currentText(), QStringLiteral("Mine"));
    EXPECT_TRUE(form.Button(TSpellcheckFormCore::btEditDictionary)->isEnabled());

    // A double click changes the word to the item.
    const QPoint third = list->visualItemRect(list->item(2)).center();
    // The press and release make row 2 current, as a real first click would; the double click then
    // closes the form with sdReplace and the row's text as Replacement.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Answer(), sdReplace);
    EXPECT_EQ(form.Core().Replacement, u"tea");
}

TEST_F(SpellcheckDialogTest, ANewWordWithoutSuggestionsInTheOneWordCheck)
{
    // Removing dictionary 0 leaves the spellchecker with no editable lexicon, which is why the
    // lexicon box and Edit Dictionary start disabled below.
    Spellchecker->RemoveDictionary(0, true);
    TSpellcheckDialogRequest request = Teh();
    request.Word = u"qzxv";
    request.Replacement.clear();
    request.Suggestions.clear();
    request.OneWord = true;
    TSpellcheckForm form(Manager, request);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QListWidget* list = form.SuggestLstBx();
    // An empty suggestion list shows one disabled placeholder row instead of nothing, and the
    // replacement edit stays empty.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("(no suggestions)"));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(form.RplcWithEdt()->text().isEmpty());
    EXPECT_FALSE(form.Button(TSpellcheckFormCore::btIgnore)->isEnabled());
    EXPECT_FALSE(form.LexCmbBx()->isEnabled());
    EXPECT_FALSE(form.Button(TSpellcheckFormCore::btEditDictionary)->isEnabled());
    SaveTestPicture(form.grab().toImage(), "spellcheck", QStringLiteral("no-suggestions.png"));

    // Adding the word makes the dictionary the user accepts, and offers it from then on.
    TRecordedMessages::Answer() = mrYes;
    // Adding a word with no user dictionary asks a question; the mrYes set above accepts it. The
    // form then closes with sdLeave, not sdReplace, because the document word is kept.
    form.Button(TSpellcheckFormCore::btAddWord)->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Answer(), sdLeave);
    EXPECT_EQ(form.LexCmbBx()->currentText(), QStringLiteral("My Dictionary 1"));
    EXPECT_TRUE(form.LexCmbBx()->isEnabled());
}

TEST_F(SpellcheckDialogTest, EscapeCancelsTheCheck)
{
    TSpellcheckForm form(Manager, Teh());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Escape pressed in the replacement edit closes the form as a cancel of the whole check, not
    // as a skip of this word.
    QTest::keyClick(form.RplcWithEdt(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Answer(), sdCancel);
}

TEST_F(SpellcheckDialogTest, RunningTheDialogGivesTheAnswerAndTheReplacement)
{
    bool seen = false;
    // RunSpellcheckForm blocks in the modal loop, so the scripted input is queued first and runs
    // once that loop starts. Down picks "tea" and Return confirms it. Setting seen shows the
    // lambda really found the form.
    QTimer::singleShot(0, [&seen] {
        auto* form = qobject_cast<TSpellcheckForm*>(QApplication::activeModalWidget());
        seen = form != nullptr;
        if (!form)
            return;
        QTest::keyClick(form->RplcWithEdt(), Qt::Key_Down);
        QTest::keyClick(form->RplcWithEdt(), Qt::Key_Return);
    });
    std::u16string replacement;
    EXPECT_EQ(RunSpellcheckForm(Manager, Teh(), replacement), sdReplace);
    EXPECT_TRUE(seen);
    EXPECT_EQ(replacement, u"tea");
}

TEST_F(SpellcheckDialogTest, TheDictionaryIsEditedInTheWordListEditorWithTheWordGiven)
{
    // The real language dialogs are installed so EditDictionary opens the word-list editor. They
    // are set back to null afterwards so later tests start without them.
    SetLanguageDialogServices(&LanguageDialogs());
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* editor = qobject_cast<TStrLstEditForm*>(QApplication::activeModalWidget());
        seen = editor != nullptr;
        if (!editor)
            return;
        // The editor's title quotes the lexicon file name and its entry field holds the word
        // passed to EditDictionary. Add followed by OK stores that word.
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Dictionary \"Mine.tlx\""));
        EXPECT_EQ(editor->StrEdt()->text(), QStringLiteral("teh"));
        editor->AddBtn()->click();
        editor->DlgButtons().RowButtons()[bkOk]->click();
    });
    EXPECT_TRUE(Manager.EditDictionary(*Spellchecker, 0, u"teh"));
    SetLanguageDialogServices(nullptr);
    EXPECT_TRUE(seen);
    // After OK the lexicon holds exactly "teh", and the spellchecker now reports it correct.
    EXPECT_EQ(Spellchecker->EditableLexicons[0].Lexicon->Words.Text(), "teh");
    EXPECT_EQ(Spellchecker->CheckWord("teh", nullptr, EnglishUS), TSpellchecker::crCorrect);
}

// Needs no fixture: the word-case question is filled in by hand.
TEST(AdjustWordCaseDialogTest, ProposesAPatternAndTakesTheOneClicked)
{
    TWordCaseQuestion question;
    question.Language = EnglishUS;
    question.Lower = u"jean-luc";
    question.Capitalized = u"Jean-Luc";
    question.Upper = u"JEAN-LUC";
    question.Choice = TWordCaseQuestion::wcCapitalized;
    TAdjustWordCaseFrm form(question);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Add Word To Dictionary"));
    EXPECT_TRUE(form.RadBtn(TWordCaseQuestion::wcCapitalized)->isChecked());
    // Each pattern label lists the forms that pattern accepts. Lower accepts all three spellings,
    // Capitalized accepts the capitalized and upper forms, and Upper accepts only "JEAN-LUC".
    EXPECT_EQ(form.PatternLbl(TWordCaseQuestion::wcLower)->text(),
              QStringLiteral("jean-luc\nJean-Luc\nJEAN-LUC"));
    EXPECT_EQ(form.PatternLbl(TWordCaseQuestion::wcCapitalized)->text(),
              QStringLiteral("Jean-Luc\nJEAN-LUC"));
    EXPECT_EQ(form.PatternLbl(TWordCaseQuestion::wcUpper)->text(), QStringLiteral("JEAN-LUC"));
    SaveTestPicture(form.grab().toImage(), "spellcheck", QStringLiteral("word-case.png"));

    // A click on a pattern chooses it; a double click chooses and closes.
    QTest::mouseClick(form.PatternLbl(TWordCaseQuestion::wcUpper), Qt::LeftButton);
    // A single click only changes the choice. The double click that follows both selects Lower and
    // closes with mrOk.
    EXPECT_EQ(form.Choice(), TWordCaseQuestion::wcUpper);
    QTest::mouseDClick(form.PatternLbl(TWordCaseQuestion::wcLower), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Choice(), TWordCaseQuestion::wcLower);
}

} // namespace
