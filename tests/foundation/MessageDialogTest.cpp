#include "foundation/MessageDialog.h"

#include <gtest/gtest.h>

namespace {

TMsgDlgButtons g_shownButtons = 0;

int32_t Present(TMsgDlgType, const std::string&, TMsgDlgButtons buttons)
{
    g_shownButtons = buttons;
    return mrYesToAll;
}

TEST(MessageDialog, WithoutAWindowAnswersAsAClosedDialog)
{
    const struct
    {
        TMsgDlgButtons Buttons;
        int32_t Answer;
    } cases[] = {
        { ButtonSet({ mbOK }), mrOk },
        { ButtonSet({ mbYes, mbNo }), mrNo },
        { ButtonSet({ mbYes, mbNo, mbCancel }), mrCancel },
        { ButtonSet({ mbRetry, mbCancel }), mrCancel },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageDialog("Question?", mtConfirm, c.Buttons), c.Answer) << c.Buttons;
    EXPECT_EQ(ButtonSet({ mbYes, mbNo, mbCancel }), 11);
    EXPECT_EQ(ButtonSet({ mbYesToAll }), 1 << 9);
}

TEST(MessageDialog, PresenterReceivesTheButtons)
{
    SetMessagePresenter(Present);
    EXPECT_EQ(MessageDialog("Replace?", mtConfirm, ButtonSet({ mbYes, mbNoToAll })), mrYesToAll);
    EXPECT_EQ(g_shownButtons, ButtonSet({ mbYes, mbNoToAll }));
    ShowError("Failed.");
    EXPECT_EQ(g_shownButtons, ButtonSet({ mbOK }));
    SetMessagePresenter(nullptr);
}

} // namespace
