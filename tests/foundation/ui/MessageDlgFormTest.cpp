/*
 * Runs the real message dialog form modally and checks the result each call returns and what a
 * ticked do-not-show box stores in the options. It also checks the text and icon shown, the
 * explanation viewer that folds open, and the order and default of the buttons. Each dialog call
 * blocks in its own event loop, so WhenShown queues its checks beforehand on a zero timer. The
 * timer fires inside that loop, finds the form as the active modal widget, runs the action and
 * closes the form if it is still visible. The fixture installs the dialog and zeroes the stored
 * answers, and clears both again afterwards.
 */
#include "controls/MessageDlgForm.h"

#include "controls/RichViewer.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Entries of the optional messages, used as indices into OptionalMessageAnswers. Entry 6 offers
// Yes, No and Cancel, and entry 52 only OK, as the last fold test shows.
constexpr int32_t YesNoEntry = 0;
constexpr int32_t SaveChangesEntry = 6; // Yes, No, Cancel
constexpr int32_t OkOnlyEntry = 52;

// Matches the caption exactly, ampersand included; returns null if no button has it.
QPushButton* ButtonNamed(QWidget& form, const QString& caption)
{
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

// Runs the real dialog: the action gets the form once it is shown, and must close it.
class MessageDlgForm : public ::testing::Test
{
protected:
    MessageDlgForm()
    {
        InstallMessageDialog();
        // A zero entry means nothing is remembered; the vector must be long enough to index every
        // entry used here.
        GetOptions().Internal.OptionalMessageAnswers.assign(54, 0);
    }
    ~MessageDlgForm() override
    {
        SetMessageDialogRunner(nullptr);
        GetOptions().Internal.OptionalMessageAnswers.clear();
    }

    static void WhenShown(std::function<void(TMessageDlgForm&)> action)
    {
        // The action is captured by value because the timer runs it after WhenShown has returned.
        QTimer::singleShot(0, [action] {
            auto* form = qobject_cast<TMessageDlgForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            action(*form);
            if (form->isVisible())
                form->close(); // a failed check must not leave the test waiting
        });
    }

    static uint8_t Answer(int32_t entry)
    {
        return GetOptions().Internal.OptionalMessageAnswers[static_cast<size_t>(entry)];
    }
};

TEST_F(MessageDlgForm, EscAndTheCloseBoxAnswerByTheButtonsOffered)
{
    const auto pressEsc = [](TMessageDlgForm& form) { QTest::keyClick(&form, Qt::Key_Escape); };
    const auto closeBox = [](TMessageDlgForm& form) { form.close(); };
    // Esc and the close box give the same answer: OK when only OK is offered, No for Yes/No, and
    // Cancel once Cancel is offered.
    const struct
    {
        const char* Case;
        TMsgDlgButtons Buttons;
        std::function<void(TMessageDlgForm&)> Action;
        int32_t Result;
    } cases[] = {
        { "Esc on OK", ButtonSet({ mbOK }), pressEsc, mrOk },
        { "close box on OK", ButtonSet({ mbOK }), closeBox, mrOk },
        { "Esc on Yes/No", ButtonSet({ mbYes, mbNo }), pressEsc, mrNo },
        { "close box on Yes/No", ButtonSet({ mbYes, mbNo }), closeBox, mrNo },
        { "Esc on Yes/No/Cancel", ButtonSet({ mbYes, mbNo, mbCancel }), pressEsc, mrCancel },
        { "close box on Yes/No/Cancel", ButtonSet({ mbYes, mbNo, mbCancel }), closeBox, mrCancel },
    };
    for (const auto& c : cases) {
        WhenShown(c.Action);
        EXPECT_EQ(MessageDialog("Question?", mtConfirm, c.Buttons), c.Result) << c.Case;
    }

    // Esc presses No, but a key press is no deliberate answer to remember.
    WhenShown([](TMessageDlgForm& form) {
        form.findChild<QCheckBox*>()->click();
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(MessageDialogOptional("Make a copy?", mtConfirm, YesNoEntry), mrNo);
    EXPECT_EQ(Answer(YesNoEntry), 0);
}

TEST_F(MessageDlgForm, TickedBoxRemembersTheClickedButton)
{
    WhenShown([](TMessageDlgForm& form) {
        form.findChild<QCheckBox*>()->click();
        QTest::mouseClick(ButtonNamed(form, "&No"), Qt::LeftButton);
    });
    EXPECT_EQ(MessageDialogOptional("Make a copy?", mtConfirm, YesNoEntry), mrNo);
    // With the box ticked, clicking No stores a nonzero answer, compared here as a whole value.
    EXPECT_EQ(Answer(YesNoEntry), 0x81);

    // Remembered: no dialog any more (none is answered here).
    EXPECT_EQ(MessageDialogOptional("Make a copy?", mtConfirm, YesNoEntry), mrNo);
}

TEST_F(MessageDlgForm, ShowsTheTextAsItStands)
{
    QString shown;
    bool hasIcon = false;
    WhenShown([&](TMessageDlgForm& form) {
        shown = form.findChild<QLabel*>(QStringLiteral("MessageText"))->text();
        const QList<QLabel*> labels = form.findChildren<QLabel*>();
        hasIcon = std::any_of(labels.begin(), labels.end(),
                              [](const QLabel* label) { return !label->pixmap().isNull(); });
        form.close();
    });
    // The lone \r reaches the label as \n and the ampersand is kept as written; an error also
    // shows some label with a pixmap as its icon.
    ShowError("Save & Close failed.\rTry again.");
    EXPECT_EQ(shown, QStringLiteral("Save & Close failed.\nTry again."));
    EXPECT_TRUE(hasIcon);

    WhenShown([&](TMessageDlgForm& form) {
        const QList<QLabel*> labels = form.findChildren<QLabel*>();
        hasIcon = std::any_of(labels.begin(), labels.end(),
                              [](const QLabel* label) { return !label->pixmap().isNull(); });
        form.close();
    });
    MessageDialog("Statistics.", mtCustom, ButtonSet({ mbOK }));
    EXPECT_FALSE(hasIcon) << "a custom message has no icon";
}

TEST_F(MessageDlgForm, TheBoxUnfoldsAndFoldsTheExplanation)
{
    int32_t folded = 0;
    int32_t unfolded = 0;
    int32_t refolded = 0;
    int32_t viewerHeight = 0;
    std::string explanation;
    WhenShown([&](TMessageDlgForm& form) {
        auto* viewer = form.findChild<TRichViewer*>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_FALSE(viewer->isVisible());
        folded = form.height();
        form.findChild<QCheckBox*>()->click();
        // Events are processed after each tick so the form has resized before its height is read.
        // Showing the viewer must grow the form by at least the viewer's height, and hiding it
        // must restore the exact folded height.
        QApplication::processEvents();
        unfolded = form.height();
        viewerHeight = viewer->height();
        EXPECT_TRUE(viewer->isVisible());
        // The explanation runs to more than five lines, and its coded text holds the Yes/No phrase
        // with its ^b and ^d markers.
        EXPECT_GT(viewer->MessageLines().size(), 5u);
        explanation = viewer->CodedText();
        form.findChild<QCheckBox*>()->click();
        QApplication::processEvents();
        refolded = form.height();
        QTest::mouseClick(ButtonNamed(form, "Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(MessageDialogOptional("Save changes?", mtConfirm, SaveChangesEntry), mrCancel);
    EXPECT_GE(unfolded, folded + viewerHeight);
    EXPECT_EQ(refolded, folded);
    EXPECT_NE(explanation.find("(^bYes^d or ^bNo^d)"), std::string::npos) << explanation;
    EXPECT_EQ(Answer(SaveChangesEntry), 0) << "Cancel is never remembered";

    // An OK-only notice has nothing to explain.
    bool hasViewer = true;
    QString boxCaption;
    WhenShown([&](TMessageDlgForm& form) {
        // An OK-only entry gets the box but no viewer, and the box carries the plain do-not-show
        // caption.
        hasViewer = form.findChild<TRichViewer*>() != nullptr;
        boxCaption = form.findChild<QCheckBox*>()->text();
        form.close();
    });
    MessageDialogOptional("Unavailable.", mtInformation, OkOnlyEntry);
    EXPECT_FALSE(hasViewer);
    EXPECT_EQ(boxCaption, QStringLiteral("Do not &show this message again"));
}

TEST_F(MessageDlgForm, LastAndDefaultButtonsAsTheCallerAsks)
{
    QStringList order;
    QString defaultCaption;
    WhenShown([&](TMessageDlgForm& form) {
        QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
        // Sorting by x lists the buttons left to right, as the user sees them.
        std::sort(buttons.begin(), buttons.end(),
                  [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
        for (const QPushButton* button : buttons) {
            order << button->text();
            if (button->isDefault())
                defaultCaption = button->text();
        }
        form.close();
    });
    {
        // The scope's settings apply to dialogs opened while it lives. No moves to the last place
        // and becomes the default, and Yes to All takes the given caption, so the order reads Yes,
        // Yes to All, No.
        TMessageDlgScope scope;
        scope.SetLastButton(mbNo);
        scope.SetDefaultButton(mbNo);
        scope.SetButtonCaption(mbYesToAll, "Yes to &All of them");
        MessageDialog("Replace?", mtConfirm, ButtonSet({ mbYes, mbNo, mbYesToAll }));
    }
    EXPECT_EQ(order, (QStringList { "&Yes", "Yes to &All of them", "&No" }));
    EXPECT_EQ(defaultCaption, QStringLiteral("&No"));
}

} // namespace
