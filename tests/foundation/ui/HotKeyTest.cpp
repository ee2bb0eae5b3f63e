/*
 * Tests the hot-key box, a read-only line edit that records a key stroke instead of text. Key
 * events go straight to the box, and after each one the test compares the stored value and the
 * shown text. Plain or shifted typing keys and lock keys leave the box empty. Keys with Ctrl or
 * Alt, function keys and a few named keys are stored. Held modifiers are shown as a prefix. A
 * prefix stroke waits for a second stroke when two-stroke keys are supported. A second line edit
 * on the form lets the tests move the focus away.
 */
#include "controls/HotKey.h"

#include "foundation/HotKeyText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The prefix key's value, passed as the middle argument of three-argument MakeHotKey.
constexpr int32_t VkK = 'K';

class HotKeyTest : public ::testing::Test
{
protected:
    HotKeyTest()
    {
        // Box and Other are declared after Form. They are destroyed first and leave their parent,
        // so Form never deletes them.
        auto* layout = new QVBoxLayout(&Form);
        layout->addWidget(&Box);
        layout->addWidget(&Other);
    }

    void SetUp() override
    {
        Form.show();
        Form.activateWindow();
        // Focus works only in an active window, and the focus tests rely on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        Box.setFocus();
    }

    // Sends the event straight to the box, past shortcut handling and the focus chain. text is
    // what the key would type, and it is part of each case.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&Box, &press);
    }
    void Release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(&Box, &release);
    }

    QWidget Form;
    THotKey Box;
    QLineEdit Other;
};

TEST_F(HotKeyTest, StartsEmptyAndReadOnly)
{
    EXPECT_TRUE(Box.isReadOnly());
    EXPECT_EQ(Box.text(), "(None)");
    EXPECT_EQ(Box.HotKeyValue(), 0u);
}

TEST_F(HotKeyTest, TakesHotKeysButNotTyping)
{
    // Shift alone, Esc and the lock keys store nothing. Keypad 5 with Num Lock off arrives as
    // Key_Clear with KeypadModifier. It is stored as 0x65 with no modifier or with Ctrl, but as
    // 0x0C with Alt, while the text shows "5 (NumPad)" each time.
    const struct
    {
        const char* What;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Text;
        uint32_t Value;
        const char* Shown;
    } cases[] = {
        { "A", Qt::Key_A, Qt::NoModifier, "a", 0, "(None)" },
        { "Shift+A", Qt::Key_A, Qt::ShiftModifier, "A", 0, "(None)" },
        { "Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, "!", 0, "(None)" },
        { "Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", MakeHotKey(hkCtrl, 'A'), "Ctrl+A" },
        { "Alt+A", Qt::Key_A, Qt::AltModifier, "a", MakeHotKey(hkAlt, 'A'), "Alt+A" },
        { "F5", Qt::Key_F5, Qt::NoModifier, "", MakeHotKey(0, 0x74), "F5" },
        { "Ctrl+Shift+Alt+F5", Qt::Key_F5,
          Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, "",
          MakeHotKey(hkCtrl | hkShift | hkAlt, 0x74), "Ctrl+Shift+Alt+F5" },
        { "Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, " ", MakeHotKey(hkCtrl, 0x20),
          "Ctrl+Space" },
        { "Ctrl+Shift+Space", Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " ",
          MakeHotKey(hkCtrl | hkShift, 0x20), "Ctrl+Shift+Space" },
        { "Enter", Qt::Key_Return, Qt::NoModifier, "\r", MakeHotKey(0, 0x0D), "Enter" },
        { "Tab", Qt::Key_Tab, Qt::NoModifier, "\t", MakeHotKey(0, 0x09), "Tab" },
        { "Ctrl+1", Qt::Key_1, Qt::ControlModifier, "1", MakeHotKey(hkCtrl, '1'), "Ctrl+1" },
        { "Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b", 0, "(None)" },
        { "Caps Lock", Qt::Key_CapsLock, Qt::NoModifier, "", 0, "(None)" },
        { "Num Lock", Qt::Key_NumLock, Qt::NoModifier, "", 0, "(None)" },
        { "Scroll Lock", Qt::Key_ScrollLock, Qt::NoModifier, "", 0, "(None)" },
        { "keypad 5, Num Lock off", Qt::Key_Clear, Qt::KeypadModifier, "", MakeHotKey(0, 0x65),
          "5 (NumPad)" },
        { "Ctrl+keypad 5, Num Lock off", Qt::Key_Clear, Qt::KeypadModifier | Qt::ControlModifier,
          "", MakeHotKey(hkCtrl, 0x65), "Ctrl+5 (NumPad)" },
        { "Alt+keypad 5, Num Lock off", Qt::Key_Clear, Qt::KeypadModifier | Qt::AltModifier, "",
          MakeHotKey(hkAlt, 0x0C), "Alt+5 (NumPad)" },
        { "Ctrl+keypad /", Qt::Key_Slash, Qt::KeypadModifier | Qt::ControlModifier, "/",
          MakeHotKey(hkCtrl, 0x6F), "Ctrl+/ (NumPad)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears the box first, so a refused stroke reads as 0 and "(None)" rather than the
        // previous case's key.
        Box.SetHotKey(0);
        Press(c.Key, c.Modifiers, QString::fromLatin1(c.Text));
        EXPECT_EQ(Box.HotKeyValue(), c.Value);
        EXPECT_EQ(Box.text(), c.Shown);
        // After every stroke the cursor sits at the end of the shown text.
        EXPECT_EQ(Box.cursorPosition(), Box.text().size());
    }
    Press(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    // Saves a picture of the form with Ctrl+Shift+F5 in the box to a temporary file.
    Form.grab().save(QStringLiteral("/tmp/pelorind-hotkey.png"));
}

TEST_F(HotKeyTest, ShowsTheModifiersWhileTheyAreHeld)
{
    // A modifier alone stores no value. The modifiers argument is the state before the key, so
    // Shift is pressed while Ctrl is already held.
    Press(Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(Box.text(), "Ctrl+");
    Press(Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_EQ(Box.text(), "Ctrl+Shift+");
    // Releasing Ctrl drops it from the shown prefix and keeps Shift.
    Release(Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Box.text(), "Shift+");
    Release(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(Box.text(), "(None)");
    EXPECT_EQ(Box.HotKeyValue(), 0u);

    // Releasing the modifiers of a key that was taken keeps the key.
    Press(Qt::Key_Control);
    Press(Qt::Key_B, Qt::ControlModifier, "\x02");
    Release(Qt::Key_Control, Qt::ControlModifier);
    // Once a key has been stored, releasing its modifiers must leave it shown.
    EXPECT_EQ(Box.text(), "Ctrl+B");
}

TEST_F(HotKeyTest, APrefixWaitsForASecondStroke)
{
    // Each case presses Ctrl+K, then the key. The value keeps the prefix's modifiers and key plus
    // the second key alone.
    const struct
    {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Text;
        uint32_t Value;
        const char* Shown;
    } cases[] = {
        { Qt::Key_X, Qt::NoModifier, "x", MakeHotKey(hkCtrl, VkK, 'X'), "Ctrl+K, X" },
        // The second stroke's own modifiers are not kept.
        { Qt::Key_T, Qt::ShiftModifier, "T", MakeHotKey(hkCtrl, VkK, 'T'), "Ctrl+K, T" },
        { Qt::Key_Tab, Qt::NoModifier, "\t", MakeHotKey(hkCtrl, VkK, 0x09), "Ctrl+K, Tab" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        Box.SetHotKey(0);
        Press(Qt::Key_K, Qt::ControlModifier, "\x0b");
        EXPECT_TRUE(Box.WaitingForSecondKey());
        EXPECT_EQ(Box.text(), "Ctrl+K, ");
        Press(Qt::Key_Shift, Qt::NoModifier); // modifiers alone keep waiting
        EXPECT_TRUE(Box.WaitingForSecondKey());
        Press(c.Key, c.Modifiers, QString::fromLatin1(c.Text));
        EXPECT_FALSE(Box.WaitingForSecondKey());
        EXPECT_EQ(Box.HotKeyValue(), c.Value);
        EXPECT_EQ(Box.text(), c.Shown);
    }
    EXPECT_TRUE(Box.hasFocus()); // Tab did not move the focus
}

TEST_F(HotKeyTest, LeavingAfterAPrefixDropsIt)
{
    // Shift+Alt+K also counts as a prefix and shows "Shift+Alt+K, " while it waits.
    Press(Qt::Key_K, Qt::ShiftModifier | Qt::AltModifier, "K");
    EXPECT_EQ(Box.text(), "Shift+Alt+K, ");
    // Losing focus while waiting discards the prefix instead of storing it as a one-stroke key.
    Other.setFocus();
    EXPECT_FALSE(Box.hasFocus());
    EXPECT_EQ(Box.HotKeyValue(), 0u);
    EXPECT_EQ(Box.text(), "(None)");
}

TEST_F(HotKeyTest, WithoutTwoStrokeKeysAPrefixIsNoKey)
{
    // With two-stroke keys off, a prefix is neither waited on nor stored as a single stroke.
    Box.SetSupportsComplexHotKeys(false);
    Press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, "\x0b");
    EXPECT_FALSE(Box.WaitingForSecondKey());
    EXPECT_EQ(Box.HotKeyValue(), 0u);
    EXPECT_EQ(Box.text(), "(None)");
}

TEST_F(HotKeyTest, OwnsShortcutKeysBeforeTheWindowDoes)
{
    for (const Qt::KeyboardModifiers modifiers :
         { Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier) }) {
        // A ShortcutOverride that the box accepts makes Qt deliver the key to the box instead of
        // firing a window shortcut. It starts ignored, so the check shows that the box accepted
        // it.
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F, modifiers);
        override.ignore();
        QApplication::sendEvent(&Box, &override);
        EXPECT_TRUE(override.isAccepted());
    }
    // Through the real focus chain, Tab reaches the box instead of moving the focus.
    QTest::keyClick(&Box, Qt::Key_Tab);
    EXPECT_TRUE(Box.hasFocus());
    EXPECT_EQ(Box.text(), "Tab");
}

} // namespace
