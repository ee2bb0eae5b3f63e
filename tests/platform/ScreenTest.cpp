#include "platform/Screen.h"

#include "platform/Keyboard.h"

#include <gtest/gtest.h>

namespace {

// Tests and the command-line tools run without a GUI: layout gets the usual screen.
TEST(Screen, WithoutAGuiTheScreenHas96PixelsPerInchAndNoKeyIsDown)
{
    EXPECT_EQ(ScreenPixelsPerInch(), 96);
    for (const TModifierKey key : { TModifierKey::Shift, TModifierKey::Control, TModifierKey::Alt })
        EXPECT_FALSE(IsModifierKeyDown(key));
}

} // namespace
