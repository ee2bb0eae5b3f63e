#pragma once

#include "commands/CommandManager.h"
#include "controls/DlgButtons.h"
#include "controls/StdDlgForm.h"
#include "dialogs/FormattingDialogs.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "model/DocumentHost.h"
#include "support/DriveModal.h"
#include "support/RecordedMessages.h"

#include <cstdlib>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Driving the small modal dialogs as a user does.

// Replaces the box's text by typing (ASCII only: QTest types no other keys).
inline void TypeInto(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}

// Presses OK; whether the dialog closed.
inline bool PressOk(TStdDlgForm& form)
{
    form.DlgButtons().RowButtons()[bkOk]->click();
    return !form.isVisible();
}

// With PELORIND_SCREENSHOT_DIR set, the dialog is saved there as name.png for a look.
inline void Shoot(QWidget& form, const char* name)
{
    const char* folder = std::getenv("PELORIND_SCREENSHOT_DIR");
    if (!folder)
        return;
    QApplication::processEvents();
    const QString file =
        QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(folder), QString::fromLatin1(name));
    EXPECT_TRUE(form.grab().save(file)) << file.toStdString();
}

// Whether every visible button's text (check boxes and radio buttons too) fits it.
inline void ExpectTextsWhole(QWidget& form)
{
    for (auto* button : form.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            EXPECT_GE(button->width(), button->minimumSizeHint().width())
                << button->text().toStdString();
        }
    }
}

// A shown document whose commands run through a command manager, with the program's
// dialogs installed as the program installs them; messages are recorded, and the
// options the dialogs remember come back afterwards. Each suite gives the manager the
// executors it needs.
class SmallDialogCommandTest : public EditingTest
{
protected:
    SmallDialogCommandTest() { SetActiveDoc(&doc); }
    ~SmallDialogCommandTest() override
    {
        SetActiveDoc(nullptr);
        GetOptions().Internal = m_saved;
    }

    // Runs the command, which must be enabled; its dialog is handed to drive.
    template <typename TForm>
    void RunCommand(int32_t command, const std::function<void(TForm&)>& drive)
    {
        ASSERT_TRUE(manager.IsCommandEnabled(command)) << command;
        DriveModalForm<TForm>([&] { manager.ExecuteCommand(command); }, drive);
    }

    const TFormattingDialogs dialogs;
    TCommandManager manager;
    TRecordedMessages messages;

private:
    const TInternalOptions m_saved { GetOptions().Internal };
};
