#pragma once

#include "commands/CommandManager.h"

#include <functional>

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

// Runs the command through the manager; the dialog of the type it shows modally is
// handed to drive, which closes it.
template <typename TForm>
void RunModalCommand(TCommandManager& manager, int32_t commandId,
                     const std::function<void(TForm&)>& drive)
{
    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        reached = true;
        drive(*form);
    });
    ASSERT_TRUE(manager.IsCommandEnabled(commandId));
    manager.ExecuteCommand(commandId);
    EXPECT_TRUE(reached);
}
