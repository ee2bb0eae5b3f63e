/*
 * Tests the thesaurus form on meanings read from MyThes fixture files in the test data folder, for
 * US English. Construction alone fills the heading, the meaning and synonym lists and the
 * replacement edit. After show, mouse clicks and typing drive the form as a user would. RunWindow
 * goes through ThesaurusWindow's ShowThesaurusWindow, which runs the form modally, so the actions
 * are posted on a zero-delay timer that finds the active modal form. The call's result says
 * whether the word is replaced, and the replacement comes back through the reference.
 */
#include "dialogs/ThesaurusDialog.h"

#include "controls/DlgButtons.h"
#include "language/MythesThesaurus.h"
#include "support/TestData.h"

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishUS = 0x409;

std::vector<TThesaurusMeaning> FixtureMeanings(const std::u16string& word)
{
    // A missing thesaurus for the language yields no meanings rather than a failure, which leads
    // the form to its no-meanings heading.
    TMythesThesaurusProvider provider(TestDataFolder() + "/language/thesaurus/");
    const TMythesThesaurus* thesaurus = provider.ThesaurusFor(EnglishUS);
    return thesaurus ? thesaurus->Lookup(word, EnglishUS) : std::vector<TThesaurusMeaning> {};
}

QPushButton* ReplaceBtn(TThesaurusForm& form)
{
    // Replace is the dialog's OK button, relabelled.
    return form.DlgButtons().RowButtons()[bkOk];
}

// Shows the window through the provider's service, lets act work in it once it runs, and
// returns whether it replaced, with the replacement.
bool RunWindow(const std::u16string& word, const std::function<void(TThesaurusForm&)>& act,
               std::u16string& replacement)
{
    bool acted = false;
    // If no modal form is active the callback does nothing, and acted stays false so the
    // expectation below fails.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TThesaurusForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        acted = true;
        act(*form);
    });
    const bool replaced =
        ThesaurusWindow().ShowThesaurusWindow(word, FixtureMeanings(word), replacement);
    EXPECT_TRUE(acted);
    return replaced;
}

} // namespace

TEST(ThesaurusFormTest, ShowsTheMeaningsAndTheSynonymsOfTheSelectedOne)
{
    // Construction selects the first meaning and puts its first synonym into the replacement.
    TThesaurusForm form(TThesaurusChoice(u"happy", FixtureMeanings(u"happy")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Thesaurus"));
    EXPECT_EQ(ReplaceBtn(form)->text(), QStringLiteral("&Replace"));
    EXPECT_EQ(form.HeadingLbl()->text(), QStringLiteral("&Meanings of \u201Chappy\u201D:"));
    ASSERT_EQ(form.MeaningsLstBx()->count(), 3);
    EXPECT_EQ(form.MeaningsLstBx()->item(0)->text(), QStringLiteral("(adj) blessed"));
    EXPECT_EQ(form.MeaningsLstBx()->currentRow(), 0);
    // Notes such as "(antonym)" are part of the list text.
    ASSERT_EQ(form.SynonymsLstBx()->count(), 3);
    EXPECT_EQ(form.SynonymsLstBx()->item(2)->text(), QStringLiteral("unhappy (antonym)"));
    EXPECT_EQ(form.ReplacementEdt()->text(), QStringLiteral("blessed"));

    form.show();
    // Shown and processed so the list items have geometry for the visualItemRect clicks.
    QApplication::processEvents();
    // Another meaning shows its own synonyms and offers the first.
    QListWidget* meanings = form.MeaningsLstBx();
    QTest::mouseClick(meanings->viewport(), Qt::LeftButton, {},
                      meanings->visualItemRect(meanings->item(1)).center());
    EXPECT_EQ(form.SynonymsLstBx()->count(), 2);
    EXPECT_EQ(form.SynonymsLstBx()->item(1)->text(), QStringLiteral("fortunate (similar term)"));
    EXPECT_EQ(form.ReplacementEdt()->text(), QStringLiteral("felicitous"));
    // Picking a synonym puts it, without its note, into the replacement.
    QListWidget* synonyms = form.SynonymsLstBx();
    QTest::mouseClick(synonyms->viewport(), Qt::LeftButton, {},
                      synonyms->visualItemRect(synonyms->item(1)).center());
    EXPECT_EQ(form.ReplacementEdt()->text(), QStringLiteral("fortunate"));
    // Blanks are no replacement.
    form.ReplacementEdt()->clear();
    QTest::keyClicks(form.ReplacementEdt(), QStringLiteral("  "));
    // Only spaces disable Replace and appended letters enable it. The choice keeps the leading
    // spaces, so the replacement is not trimmed.
    EXPECT_FALSE(ReplaceBtn(form)->isEnabled());
    QTest::keyClicks(form.ReplacementEdt(), QStringLiteral("merry"));
    EXPECT_TRUE(ReplaceBtn(form)->isEnabled());
    EXPECT_EQ(form.Choice().Replacement(), u"  merry");

    // Writes a picture of the window to a file; no expectation reads it.
    form.grab().save(QStringLiteral("/tmp/thesaurus-window.png"));
}

TEST(ThesaurusFormTest, ReplacesWithTheChoiceOrCancels)
{
    std::u16string replacement;
    // A double click on a synonym replaces with it.
    EXPECT_TRUE(RunWindow(
        u"happy",
        [](TThesaurusForm& form) {
            QListWidget* synonyms = form.SynonymsLstBx();
            const QPoint at = synonyms->visualItemRect(synonyms->item(1)).center();
            // The single click selects item 1 before the double click on the same point takes it.
            QTest::mouseClick(synonyms->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(synonyms->viewport(), Qt::LeftButton, {}, at);
        },
        replacement));
    EXPECT_EQ(replacement, u"glad");

    // A typed replacement, taken with the Replace button.
    EXPECT_TRUE(RunWindow(
        u"happy",
        [](TThesaurusForm& form) {
            // Selecting all first makes the typed text replace the offered synonym.
            form.ReplacementEdt()->selectAll();
            QTest::keyClicks(form.ReplacementEdt(), QStringLiteral("jolly"));
            ReplaceBtn(form)->click();
        },
        replacement));
    EXPECT_EQ(replacement, u"jolly");

    // Esc leaves the word as it is.
    replacement.clear();
    // replacement is cleared first, so the check below shows that Esc wrote nothing.
    EXPECT_FALSE(RunWindow(
        u"happy", [](TThesaurusForm& form) { QTest::keyClick(&form, Qt::Key_Escape); },
        replacement));
    EXPECT_TRUE(replacement.empty());

    // A word the thesaurus lacks says so, with the word in the replacement to edit.
    EXPECT_FALSE(RunWindow(
        u"zzz",
        [](TThesaurusForm& form) {
            // An unknown word gets no meanings and appears in the focused replacement edit; Cancel
            // makes the call return false.
            EXPECT_EQ(form.HeadingLbl()->text(),
                      QStringLiteral("No meanings were found for \u201Czzz\u201D."));
            EXPECT_EQ(form.MeaningsLstBx()->count(), 0);
            EXPECT_EQ(form.ReplacementEdt()->text(), QStringLiteral("zzz"));
            EXPECT_EQ(form.focusWidget(), form.ReplacementEdt());
            form.DlgButtons().RowButtons()[bkCancel]->click();
        },
        replacement));
}
