#pragma once

#include "controls/DlgButtons.h"

#include <functional>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// Runs drive on the modal standard dialog of the type once open has shown it; a dialog
// that drive left open is cancelled, so that a failed step never blocks the suite.
template <typename TForm>
void DriveModalForm(const std::function<void()>& open, const std::function<void(TForm&)>& drive)
{
    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        reached = true;
        QApplication::processEvents();
        drive(*form);
        if (form->isVisible())
            form->DlgButtons().RowButtons()[bkCancel]->click();
    });
    open();
    EXPECT_TRUE(reached);
}
