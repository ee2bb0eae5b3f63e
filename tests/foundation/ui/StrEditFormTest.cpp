/*
 * Tests TStrEditForm and ShowStringPrompt. A validator can refuse the text on Return and keep the
 * prompt open, while Cancel closes it without asking the validator. The edit box sits above the
 * button row. The prompt tests schedule their typing with a zero-delay timer, which runs inside
 * the modal dialog's own event loop.
 */
#include "controls/StrEditForm.h"

#include "controls/DlgButtons.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(StrEditForm, ARefusedTextKeepsThePromptOpenWithTheText)
{
    TStrEditForm form;
    std::vector<std::string> asked;
    // The validator records every text it is asked about and refuses only "Taken".
    form.SetValidator([&](const std::string& text) {
        asked.push_back(text);
        return text != "Taken";
    });
    form.open();
    QTest::keyClicks(form.StrEdt(), QStringLiteral("Taken"));
    QTest::keyClick(form.StrEdt(), Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.StrEdt()->text(), QStringLiteral("Taken"));
    // A refused Return leaves the form without a modal result.
    EXPECT_EQ(form.ModalResult(), 0);

    QTest::mouseClick(form.DlgButtons().RowButtons()[bkCancel], Qt::LeftButton);
    EXPECT_FALSE(form.isVisible()); // Cancel asks nobody
    EXPECT_EQ(asked, std::vector<std::string> { "Taken" });
}

TEST(StrEditForm, TheEditBoxSitsAboveTheButtons)
{
    TStrEditForm form;
    form.show();
    const QRect edit = form.StrEdt()->geometry();
    const QRect ok = form.DlgButtons().RowButtons()[bkOk]->geometry();
    EXPECT_LT(edit.bottom(), ok.top());
    EXPECT_TRUE(form.rect().contains(ok));
}

// Enters the text into the prompt that is about to open, then presses the key.
void AnswerPrompt(const QString& typed, Qt::Key key)
{
    // A zero-delay timer fires only once an event loop runs. Here that loop is the modal one
    // ShowStringPrompt starts, so the active modal widget is then the prompt.
    QTimer::singleShot(0, [typed, key] {
        auto* form = qobject_cast<TStrEditForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->StrEdt()->setText(typed);
        QTest::keyClick(form->StrEdt(), key);
    });
}

TEST(ShowStringPrompt, OkReplacesTheTextAndCancelKeepsIt)
{
    std::string text = "Heading";
    AnswerPrompt(QStringLiteral("Summary"), Qt::Key_Escape);
    EXPECT_FALSE(ShowStringPrompt(text, "Rename Bookmark"));
    EXPECT_EQ(text, "Heading");

    AnswerPrompt(QStringLiteral("Zusammenfassung über"), Qt::Key_Return);
    // With 10 as the last argument, the accepted text is cut to its first ten characters:
    // "Zusammenfassung über" becomes "Zusammenfa".
    EXPECT_TRUE(ShowStringPrompt(text, "Rename Bookmark", {}, 10));
    EXPECT_EQ(text, "Zusammenfa");

    AnswerPrompt(QStringLiteral("Grüße"), Qt::Key_Return);
    EXPECT_TRUE(ShowStringPrompt(text, "New Bookmark"));
    // Non-ASCII text comes back through the std::string unchanged.
    EXPECT_EQ(text, "Grüße");
}

} // namespace
