#pragma once

#include "controls/DlgButtons.h"

#include <functional>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// Runs drive on the modal form of the type once open has shown it; a form that drive left
// open is closed by leave, so that a failed step never blocks the suite.
template <typename TForm>
void DriveModal(const std::function<void()>& open, const std::function<void(TForm&)>& drive,
                const std::function<void(TForm&)>& leave)
{
    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        reached = true;
        QApplication::processEvents();
        drive(*form);
        if (form->isVisible())
            leave(*form);
    });
    open();
    EXPECT_TRUE(reached);
}

// A standard dialog left open is cancelled with its Cancel button.
template <typename TForm>
void DriveModalForm(const std::function<void()>& open, const std::function<void(TForm&)>& drive)
{
    DriveModal<TForm>(open, drive,
                      [](TForm& form) { form.DlgButtons().RowButtons()[bkCancel]->click(); });
}

// A form without the standard button row left open is cancelled as Esc would.
template <typename TForm>
void DriveModalWindow(const std::function<void()>& open, const std::function<void(TForm&)>& drive)
{
    DriveModal<TForm>(open, drive, [](TForm& form) { form.reject(); });
}
