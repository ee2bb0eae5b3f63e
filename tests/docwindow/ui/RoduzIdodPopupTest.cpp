/*
 * Checks the word-completion pop-up of a document view: when it appears, which candidates it lists
 * and in what order, where it stands against the caret, and how keys typed into the view drive it.
 * The fixture turns word completion on and autocorrect-as-you-type off, teaches the English
 * spellchecker three words with counts, and builds a window holding one paragraph "Our ". Open
 * must run before any typing: it shows and activates the window, puts the caret after "Our " and
 * installs the pop-up. The destructor uninstalls the pop-up, drops the temporary spellchecker
 * scope, reloads the spellcheckers and restores the saved options.
 */
#include "docwindow/RoduzIdodPopup.h"

#include "documents/DocDispatcher.h"
#include "docwindow/DocView.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"
#include "support/TestSpellcheckers.h"

#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr int32_t English = 1033;

// A document window typed into with completion on, over a spellchecker that learnt a few
// words.
class RoduzIdodPopupTest : public testing::Test
{
protected:
    RoduzIdodPopupTest()
    {
        // Word completion makes the pop-up appear; group undo is also switched on for the typing.
        GetOptions().Edit.Flags |= TEditOptions::efWordCompletion | TEditOptions::efGroupUndo;
        // The complement is cast back to the flags' 16-bit width; with autocorrect off, typed
        // letters stay as typed and the text checks are exact.
        GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
        TSpellchecker& checker = *SpellcheckManager().FindSpellchecker(English, true);
        // The counts set the order: below the caret the list runs computer (9), company (5),
        // comfortable (2), best first, as the first test expects.
        checker.RoduzIdodWords.Add("computer", 9);
        checker.RoduzIdodWords.Add("company", 5);
        checker.RoduzIdodWords.Add("comfortable", 2);
        doc.BaseResolution = 96;
        // The text carries the English language attribute, the language the spellchecker above was
        // taught in.
        TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Language, English).Text("Our ").End();
        doc.Par(0)->Format = DefaultParFormat();
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.ResetPagination();
        doc.PaginateAll();

        // The layout belongs to the window, and adding the view to it makes the window the view's
        // parent, so the view is destroyed with the window.
        auto* layout = new QVBoxLayout(&window);
        view = new TDocView(doc);
        layout->addWidget(view);
        view->setFocusPolicy(Qt::StrongFocus);
        window.resize(640, 420);
    }
    ~RoduzIdodPopupTest() override
    {
        // The pop-up is uninstalled before the window and document members are destroyed.
        UninstallRoduzIdodPopup();
        SetActiveDoc(nullptr);
        // The other windows' tests find the spellcheckers of the user's folder again.
        m_spelling.reset();
        SpellcheckManager().LoadSpellcheckers();
        GetOptions().Edit = m_savedEdit;
        GetOptions().Autocorrect.Flags = m_savedAutocorrect;
    }

    void Open(const QPoint& at)
    {
        window.move(at);
        window.show();
        window.activateWindow();
        // The result is ignored: the tests go on even if the window system did not make the window
        // active.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        view->setFocus();
        view->FreezeCaretBlink(true);
        // Offset 4 in paragraph 0 is just after "Our ", so typed letters start a new word.
        doc.SetCursorPos(0, 4, 0, 0);
        InstallRoduzIdodPopup(&window);
    }
    bool PopupShown() const
    {
        const TRoduzIdodForm* form = RoduzIdodPopupForm();
        // The form can be null before any pop-up has been made, and a hidden one counts as not
        // shown.
        return form && form->isVisible();
    }
    std::vector<std::string> ListTexts() const
    {
        std::vector<std::string> texts;
        const QListWidget* list = RoduzIdodPopupForm()->LstBx();
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }
    std::string Text() const
    {
        const TPar& par = *doc.Par(0);
        std::string text;
        // Leaves out the paragraph's last code and turns each code into one char, which is enough
        // for the ASCII text these tests type.
        for (int32_t i = 0; i + 1 < par.Length(); ++i)
            text.push_back(static_cast<char>(par.CodeAt(i)));
        return text;
    }

    // The document window with the pop-up drawn where it stands on the screen.
    void SavePicture(const QString& name)
    {
        // Pictures are saved only when the test-pictures environment variable is set.
        if (qEnvironmentVariableIsEmpty(TestPicturesVariable))
            return;
        SaveTestPicture(WindowWithPopup(window, *RoduzIdodPopupForm()), "completion", name);
    }

    // Members are initialized before the constructor body runs, so these hold the options as they
    // were before the fixture changed them.
    TEditOptions m_savedEdit { GetOptions().Edit };
    uint16_t m_savedAutocorrect { GetOptions().Autocorrect.Flags };
    TempDir m_dir;
    // Held in an optional so the destructor can end the scope before reloading the user's
    // spellcheckers; the scope's checker knows "our", "computer" and "company" and checks as you
    // type.
    std::optional<TTestSpellcheckerScope> m_spelling {
        std::in_place, m_dir.Path().string() + "/", English,
        std::vector<std::string> { "our", "computer", "company" },
        static_cast<uint16_t>(GetOptions().SpellCheck.Flags2 | TSpellCheckOptions::scCheckAsYouType)
    };
    TDoc doc { TDocVisibility::WithWindow };
    QWidget window;
    TDocView* view { nullptr };
};

TEST_F(RoduzIdodPopupTest, TheCandidatesShowUnderTheCaretInItsFontWithoutTakingTheFocus)
{
    Open({ 20, 20 });
    QTest::keyClicks(view, QStringLiteral("co"));
    // Two letters show nothing; the third letter brings up the list.
    EXPECT_FALSE(PopupShown()) << "two characters are too few";
    QTest::keyClicks(view, QStringLiteral("m"));
    ASSERT_TRUE(PopupShown());
    TRoduzIdodForm& form = *RoduzIdodPopupForm();
    EXPECT_EQ(ListTexts(), (std::vector<std::string> { "computer", "company", "comfortable" }));
    // The best candidate is highlighted first, and the keyboard focus stays in the view because
    // the pop-up window does not accept focus.
    EXPECT_EQ(form.LstBx()->currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    const QRect caret = view->CaretRect();
    // The pop-up's top is at or below the caret's bottom, both in global coordinates.
    EXPECT_GE(form.y(), view->mapToGlobal(caret.bottomLeft()).y());
    // The caret's text is small at 100 %: the list's font is no smaller than 8 points.
    const int dpi = qRound(form.screen()->logicalDotsPerInchY());
    // The list font is at least RoduzIdodFontPixels(0, dpi) pixels at the screen's vertical dpi,
    // however small the caret's text is.
    EXPECT_GE(form.LstBx()->font().pixelSize(), RoduzIdodFontPixels(0, dpi));
    EXPECT_GE(form.LstBx()->sizeHintForRow(0), 1);
    SavePicture("below.png");

    // Typing on keeps the pop-up and narrows it; Down moves the highlight, Enter takes it.
    QTest::keyClicks(view, QStringLiteral("p"));
    ASSERT_TRUE(PopupShown());
    // "comp" no longer matches "comfortable", so only two candidates remain.
    EXPECT_EQ(ListTexts(), (std::vector<std::string> { "computer", "company" }));
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(form.LstBx()->currentRow(), 1);
    // Down highlighted "company"; Enter replaces "comp" with it and must not also split the
    // paragraph.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(Text(), "Our company");
    EXPECT_EQ(doc.ParCount(), 1) << "Enter took the candidate instead of breaking the paragraph";
    // Lets the pop-up's hiding take effect before it is checked.
    QApplication::processEvents();
    EXPECT_FALSE(PopupShown());
}

TEST_F(RoduzIdodPopupTest, NearTheScreenBottomTheBestCandidateStandsAtTheBottomAboveTheLine)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window stands 140 pixels above the bottom of the available screen area, too low for the
    // list to fit under the caret.
    Open({ 20, screen.bottom() - 140 });
    QTest::keyClicks(view, QStringLiteral("com"));
    ASSERT_TRUE(PopupShown());
    TRoduzIdodForm& form = *RoduzIdodPopupForm();
    const QRect caret = view->CaretRect();
    EXPECT_LE(form.geometry().bottom(), view->mapToGlobal(caret.topLeft()).y());
    // Above the caret the order is reversed so the best candidate, highlighted in row 2, sits next
    // to the line.
    EXPECT_EQ(ListTexts(), (std::vector<std::string> { "comfortable", "company", "computer" }));
    EXPECT_EQ(form.LstBx()->currentRow(), 2);
    SavePicture("above.png");
    QTest::keyClick(view, Qt::Key_Return);
    // Enter takes the highlighted "computer", the best candidate, even though it is drawn last.
    EXPECT_EQ(Text(), "Our computer");
}

TEST_F(RoduzIdodPopupTest, MovingTheCaretOrEscapeHidesIt)
{
    Open({ 20, 20 });
    QTest::keyClicks(view, QStringLiteral("com"));
    ASSERT_TRUE(PopupShown());
    // Moving the caret with Left hides the list; Right and another letter bring it back for
    // "comp".
    QTest::keyClick(view, Qt::Key_Left);
    QApplication::processEvents();
    EXPECT_FALSE(PopupShown());
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClicks(view, QStringLiteral("p"));
    ASSERT_TRUE(PopupShown());
    QTest::keyClick(view, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(PopupShown());
    // Escape only hides the list: the typed "comp" stays and nothing is completed.
    EXPECT_EQ(Text(), "Our comp");
}

} // namespace
