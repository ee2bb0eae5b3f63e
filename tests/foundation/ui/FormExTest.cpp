/*
 * Tests the closing rules of standard dialogs and the help topics that forms open. Cancelling a
 * dialog by any route runs its button handler once with Cancel as the last clicked button. The
 * handler can keep the dialog open by setting the modal result back to 0. OK and Apply close with
 * mrOk and skip that handling. The help tests install a recording help manager for each test and
 * check which topic ids F1 and What's This send, including the page offset of a shown tab. The
 * last test runs the real help manager with a fixed tick source and link doubles to see the URL it
 * opens.
 */
#include "controls/FormEx.h"

#include "controls/DlgButtons.h"
#include "controls/StdDlgForm.h"
#include "foundation/Resources.h"
#include "platform/TickCount.h"
#include "services/HelpManager.h"
#include "support/LinkTestDoubles.h"

#include <vector>

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A dialog whose button handler counts the Cancel handling and may refuse it.
class CancellableDialog : public TStdDlgForm
{
public:
    using TStdDlgForm::TStdDlgForm;

    // Number of handler calls seen with Cancel as the last clicked button.
    int CancelRuns { 0 };
    bool RefuseCancel { false };

protected:
    // Does nothing for other buttons. For Cancel it counts the call and, when refusing, sets the
    // modal result to 0, which the cases expect to leave the dialog open.
    void DlgButtonClick(QObject* sender) override
    {
        if (DlgButtons().LastClicked() != bkCancel)
            return;
        ++CancelRuns;
        if (RefuseCancel)
            SetModalResult(0);
    }
};

enum class CloseBy
{
    CloseBox,
    Escape,
    CancelButton,
    OkButton,
    ApplyButton,
};

// Each button route clicks a row button of that kind, so the dialog's row must hold OK, Cancel and
// Apply.
void Close(CancellableDialog& dialog, CloseBy how)
{
    const auto& buttons = dialog.DlgButtons().RowButtons();
    switch (how) {
    case CloseBy::CloseBox:
        dialog.close();
        break;
    case CloseBy::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case CloseBy::CancelButton:
        QTest::mouseClick(buttons[bkCancel], Qt::LeftButton);
        break;
    case CloseBy::OkButton:
        QTest::mouseClick(buttons[bkOk], Qt::LeftButton);
        break;
    case CloseBy::ApplyButton:
        QTest::mouseClick(buttons[bkApply], Qt::LeftButton);
        break;
    }
}

TEST(StdDlgForm, EveryWayOfClosingRunsTheCancelHandlingOnceAndItMayRefuse)
{
    // The close box and Escape also report bkCancel as last clicked. OK and Apply close with mrOk
    // even with Refuse set, because the handler ignores them.
    const struct
    {
        CloseBy How;
        bool Refuse;
        int CancelRuns;
        bool StaysOpen;
        int32_t Result;
        uint8_t LastClicked;
    } cases[] = {
        { CloseBy::CloseBox, false, 1, false, mrCancel, bkCancel },
        { CloseBy::CloseBox, true, 1, true, 0, bkCancel },
        { CloseBy::Escape, false, 1, false, mrCancel, bkCancel },
        { CloseBy::Escape, true, 1, true, 0, bkCancel },
        { CloseBy::CancelButton, false, 1, false, mrCancel, bkCancel },
        { CloseBy::CancelButton, true, 1, true, 0, bkCancel },
        { CloseBy::OkButton, true, 0, false, mrOk, bkOk },
        { CloseBy::ApplyButton, true, 0, false, mrOk, bkApply },
    };
    for (const auto& c : cases) {
        CancellableDialog dialog;
        // "021" builds OK, Apply and Cancel, so every route has its button.
        dialog.DlgButtons().ButtonIndexes = "021";
        dialog.DlgButtons().Rebuild();
        dialog.RefuseCancel = c.Refuse;
        // open() shows the dialog window-modally and returns at once, so each close can be checked
        // right after.
        dialog.open();
        Close(dialog, c.How);
        const auto how = static_cast<int>(c.How);
        EXPECT_EQ(dialog.CancelRuns, c.CancelRuns) << how << " " << c.Refuse;
        EXPECT_EQ(dialog.isVisible(), c.StaysOpen) << how << " " << c.Refuse;
        EXPECT_EQ(dialog.ModalResult(), c.Result) << how << " " << c.Refuse;
        EXPECT_EQ(dialog.DlgButtons().LastClicked(), c.LastClicked) << how << " " << c.Refuse;
        if (!c.StaysOpen) {
            // QDialog's own result is checked only when the dialog really closed.
            EXPECT_EQ(dialog.result(), c.Result) << how;
        }
    }
}

TEST(StdDlgForm, ACloseAfterARefusedCancelAsksTheHandlerAgain)
{
    CancellableDialog dialog;
    dialog.RefuseCancel = true;
    dialog.open();
    QTest::mouseClick(dialog.DlgButtons().RowButtons()[bkCancel], Qt::LeftButton);
    // The refused Cancel left the dialog open. The close box must ask the handler a second time
    // and, with the refusal lifted, close.
    dialog.RefuseCancel = false;
    dialog.close();
    EXPECT_EQ(dialog.CancelRuns, 2);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(StdDlgForm, ASenderOtherThanARowButtonClosesAsOk)
{
    // A sender that is not a row button, such as a list reporting a double click, is handled as OK
    // and closes the dialog.
    class ListDialog : public TStdDlgForm
    {
    public:
        void DoubleClick(QObject* list) { DlgButtonClick(list); }
    } dialog;
    QLineEdit list(&dialog);
    dialog.open();
    dialog.DoubleClick(&list);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrOk);
}

TEST(StdDlgForm, ExecuteModalFormTellsWhetherTheFormClosedWithOk)
{
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
        // exec blocks in its own event loop, so a zero-delay timer sends the key once the modal
        // dialog is active. Return presses the default OK and Escape cancels.
        QTimer::singleShot(0, [key] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            QTest::keyClick(dialog, key);
        });
        EXPECT_EQ(ExecuteModalForm<CancellableDialog>(), key == Qt::Key_Return) << key;
    }
}

class RecordingHelp : public THelpManager
{
public:
    // Stores each requested topic id in call order.
    void ShowTopic(int32_t id) override { Topics.push_back(id); }

    std::vector<int32_t> Topics;
};

class FormHelp : public testing::Test
{
protected:
    void SetUp() override { SetHelpManager(&Help); }
    void TearDown() override { SetHelpManager(nullptr); }

    RecordingHelp Help;
};

TEST_F(FormHelp, F1OpensTheTopicOfTheShownPage)
{
    TFormEx form;
    auto* pages = new QTabWidget(&form);
    for (const char* name : { "General", "Layout", "Colours" })
        pages->addTab(new QWidget, name);
    auto* edit = new QLineEdit(&form);
    form.show();

    QTest::keyClick(&form, Qt::Key_F1); // no topic: no help
    // Setting a topic adds the context help button. Changing window flags hides a Qt widget, so
    // the form is expected to show itself again.
    form.SetHelpTopic(100);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_F1);
    pages->setCurrentIndex(2);
    QTest::keyClick(edit, Qt::Key_F1); // a control passes F1 on to its form
    // On the first page the topic is the form's own 100; on the third page, index 2, it is 100 +
    // 2.
    EXPECT_EQ(Help.Topics, (std::vector<int32_t> { 100, 102 }));
}

TEST_F(FormHelp, AWhatsThisClickOnAControlOpensTheFormsTopic)
{
    TFormEx form;
    auto* edit = new QLineEdit(&form);
    form.SetHelpTopic(300);
    form.show();
    // The event goes straight to the child with local and global positions. The child has no
    // topic, so the form's topic is expected.
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &whatsThis);
    EXPECT_EQ(Help.Topics, std::vector<int32_t> { 300 });
}

// F1 on the third page of the options (topic 24000) reaches the browser with the page of
// topic 24002, through the program's own help index; F1 again at once opens nothing more.
TEST(FormHelpPages, F1OnAPageOfADialogOpensThatPagesHelp)
{
    // Static so that the capture-less lambda can read it while the test moves it forward.
    static int64_t now = 60000;
    SetTickCountSource([] { return now; });
    TLinkTestDoubles doubles;
    // The real help manager over the HELPINDEX resource; every opened link starts with the given
    // base URL.
    THelpManager help(*LoadResourceData("HELPINDEX", "HELPINDEX"),
                      u"https://help.example.org/en/help/", false);
    help.SetEventSound(nullptr);
    SetHelpManager(&help);
    {
        TFormEx form;
        auto* pages = new QTabWidget(&form);
        for (const char* name : { "General", "View", "Edit", "Load/Save" })
            pages->addTab(new QWidget, name);
        form.SetHelpTopic(24000);
        pages->setCurrentIndex(2);
        form.show();
        QTest::keyClick(&form, Qt::Key_F1);
        // The clock moves from 60000 to only 60100 between the two presses.
        now += 100;
        QTest::keyClick(&form, Qt::Key_F1);
    }
    SetHelpManager(nullptr);
    SetTickCountSource(nullptr);
    EXPECT_EQ(doubles.Opener.Opened,
              std::vector<std::u16string> { u"https://help.example.org/en/help/_edit_settings.htm" });
}

} // namespace
