#pragma once

#include "EditingTestSupport.h"
#include "foundation/MessageDialog.h"

#include <string>

#include <gtest/gtest.h>

// An editing test whose messages answer at once, with a check that an operation is one
// step that undo and redo take back and forth exactly.
class UndoCheckingTest : public EditingTest
{
protected:
    UndoCheckingTest() : m_suppressed(SetMessagesSuppressed(true)) {}
    ~UndoCheckingTest() override { SetMessagesSuppressed(m_suppressed); }

    // Runs the action as one operation and checks that undo and redo bring back the
    // document before and after it; returns whether a step was recorded.
    template <typename TAction>
    bool RunAndUndo(TAction action)
    {
        const std::string before = Streams();
        action();
        const bool recorded = doc.Flag(dfStepRecorded);
        const std::string after = Streams();
        if (recorded) {
            doc.Undo(true);
            EXPECT_EQ(Streams(), before);
            doc.Redo();
            EXPECT_EQ(Streams(), after);
        } else {
            EXPECT_EQ(after, before);
        }
        doc.FreeHistory();
        return recorded;
    }

private:
    bool m_suppressed { false };
};
