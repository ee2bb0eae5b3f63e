/*
 * Drives a shown, focused TLevelTextEdit with real key, mouse and clipboard events. It checks the
 * text, caret, scroll position, beeps and change notifications. Low control characters in the text
 * stand for level numbers, and the Look callback sets each one's colour and the string that gives
 * its width. The fixture counts OnBeep and OnTextChange calls, and Start sets text and caret
 * before zeroing both counters, so each case counts only what its own input caused. Pasting goes
 * through a clipboard manager over a fake system clipboard, installed for that test and removed at
 * its end.
 */
#include "controls/LevelTextEdit.h"

#include "documents/ClipboardManager.h"
#include "foundation/DrawingHelpers.h"
#include "platform/ClipboardFormats.h"
#include "platform/ColorRef.h"
#include "support/FakeClipboard.h"

#include <string>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// Placeholders show "1" for level 1 and "a" for level 2; level 3's number has no text.
TLevelTextEdit::TPlaceholderLook Look(int32_t level)
{
    // Indexed by the zero-based level passed in: 0 gives "1", 1 gives "a", and 2 an empty string,
    // which gives that placeholder no width. Higher levels show level + 1 in digits.
    static const QString texts[] = { QStringLiteral("1"), QStringLiteral("a"), QString() };
    return { LevelPlaceholderColor(level), level < 3 ? texts[level] : QString::number(level + 1) };
}

// An editor of a dialog's size, shown and focused, counting its beeps and changes.
class LevelTextEditTest : public testing::Test
{
protected:
    LevelTextEditTest()
    {
        edit.OnPlaceholderInfo = Look;
        edit.OnBeep = [this] { ++beeps; };
        edit.OnTextChange = [this] { ++changes; };
        // Only the width is fixed; the height is the editor's own size hint.
        edit.resize(200, edit.sizeHint().height());
        edit.show();
        edit.activateWindow();
        // Waiting lets key events reach the active window; the result itself is not checked.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&edit);
        edit.setFocus();
    }

    void Start(const std::u16string& text, int32_t caret)
    {
        edit.SetText(text, caret);
        beeps = changes = 0;
    }

    TLevelTextEdit edit;
    int beeps { 0 };
    int changes { 0 };
};

TEST_F(LevelTextEditTest, BackspaceAndDeleteEditAroundTheCaretAndBeepAtTheEnds)
{
    // Texts holding the zero character need the s suffix, because a plain literal converts to
    // std::u16string only up to that character. Each placeholder counts as one character for the
    // caret: in "(\x00)" with the caret at 1, Delete removes the placeholder and leaves "()".
    const struct
    {
        const char* Name;
        std::u16string Text;
        int32_t Caret;
        Qt::Key Key;
        std::u16string After;
        int32_t CaretAfter;
        int Beeps;
    } cases[] = {
        { "Backspace at the start", u"ab", 0, Qt::Key_Backspace, u"ab", 0, 1 },
        { "Backspace of a placeholder", u"\x01).", 2, Qt::Key_Backspace, u"\x01.", 1, 0 },
        { "Backspace in an empty text", u"", 0, Qt::Key_Backspace, u"", 0, 1 },
        { "Delete at the end", u"ab", 2, Qt::Key_Delete, u"ab", 2, 1 },
        { "Delete of a placeholder", u"(\x00)"s, 1, Qt::Key_Delete, u"()", 1, 0 },
        { "Delete in an empty text", u"", 0, Qt::Key_Delete, u"", 0, 1 },
    };
    for (const auto& c : cases) {
        Start(c.Text, c.Caret);
        QTest::keyClick(&edit, c.Key);
        EXPECT_EQ(edit.Text(), c.After) << c.Name;
        EXPECT_EQ(edit.CaretIndex(), c.CaretAfter) << c.Name;
        EXPECT_EQ(beeps, c.Beeps) << c.Name;
        // A beep changes nothing; an edit says so once.
        EXPECT_EQ(changes, 1 - c.Beeps) << c.Name;
    }
}

TEST_F(LevelTextEditTest, TypingInsertsAtTheCaretUpToTheLimitAndControlCharactersAreIgnored)
{
    Start(u"\x00."s, 0);
    QTest::keyClicks(&edit, "(");
    EXPECT_EQ(edit.Text(), u"(\x00."s);
    EXPECT_EQ(edit.CaretIndex(), 1);
    EXPECT_EQ(changes, 1);
    // Tab would type a control character, which must leave the three characters as they are.
    QTest::keyClick(&edit, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(edit.Text().size(), 3u);

    // The 255th character goes in, the 256th beeps.
    Start(std::u16string(254, u'x'), 254);
    QTest::keyClicks(&edit, "yz");
    // 254 + 1 makes 255, the limit, so "z" is refused with one beep and the single change comes
    // from "y".
    EXPECT_EQ(edit.Text(), std::u16string(254, u'x') + u"y");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(LevelTextEditTest, PastingStopsAtALineBreakAndAtTheLimit)
{
    TFakeSystemClipboard clipboard;
    TClipboardManager manager;
    SetClipboardManager(&manager);
    // Every case pastes at caret 0. "ab\r\ncd" stops at the line break and gives "ab", and a tab
    // ends the paste after "a". 300 characters are cut to 253, so together with the two existing
    // characters the text reaches 255. A cut paste still neither beeps nor reports more than one
    // change.
    const struct
    {
        const char* Name;
        std::u16string Clip;
        std::u16string Before;
        std::u16string After;
    } cases[] = {
        { "a line break", u"ab\r\ncd", u"\x00."s, u"ab\x00."s },
        { "a tab", u"a\tb", u"", u"a" },
        { "more than fits", std::u16string(300, u'q'), u"\x00."s,
          std::u16string(253, u'q') + u"\x00."s },
    };
    for (const auto& c : cases) {
        clipboard.Offer({ { CF_UNICODETEXT, ClipboardUnicodeBytes(c.Clip) } });
        Start(c.Before, 0);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.Text(), c.After) << c.Name;
        EXPECT_EQ(beeps, 0) << c.Name;
        EXPECT_EQ(changes, 1) << c.Name;
    }
    // Shift+Insert pastes as well.
    clipboard.Offer({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"z") } });
    Start(u"", 0);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit.Text(), u"z");
    // Resets the global manager so nothing later reaches this local object after it is destroyed.
    SetClipboardManager(nullptr);
}

TEST_F(LevelTextEditTest, PlaceholdersTakeTheWidthOfTheirNumberAndShowOnTheirLevelsColour)
{
    Start(u"\x00.\x01.\x02"s, 0);
    const QFontMetrics metrics = edit.fontMetrics();
    EXPECT_EQ(edit.CharWidth(0), metrics.horizontalAdvance(QStringLiteral("1")));
    EXPECT_EQ(edit.CharWidth(2), metrics.horizontalAdvance(QStringLiteral("a")));
    // A number without text takes no room.
    EXPECT_EQ(edit.CharWidth(4), 0);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_End);
    // The three-pixel left margin, then "1", ".", "a", "." and the zero-width third placeholder:
    // End puts the caret after all five.
    EXPECT_EQ(edit.CaretX(), 3 + edit.CharWidth(0) + 2 * edit.CharWidth(1) + edit.CharWidth(2));

    // Level 2's "a" on yellow, as readable on the window colour.
    const QImage shot = edit.grab().toImage();
    const int x = 3 + edit.CharWidth(0) + edit.CharWidth(1);
    const QColor window = edit.palette().color(QPalette::Base);
    // The expected colour is the level's yellow passed through ContrastColor against the base
    // colour, converted to and from the 32-bit colour value.
    const QColor expected = ColorRefToQColor(static_cast<uint32_t>(
        ContrastColor(static_cast<int32_t>(QColorToColorRef(LevelPlaceholderColor(1))),
                      static_cast<int32_t>(QColorToColorRef(window)))));
    // The image is in device pixels, so the logical x (after the margin, "1" and ".") and y = 4
    // are scaled by its pixel ratio.
    EXPECT_EQ(shot.pixelColor(x * shot.devicePixelRatio(), 4 * shot.devicePixelRatio()), expected);
    EXPECT_EQ(LevelPlaceholderColor(1), QColor(255, 255, 0));
}

TEST_F(LevelTextEditTest, TheCaretScrollsTheTextAndAClickPlacesIt)
{
    // At 60 pixels the 20 characters cannot all show, so End must scroll until the visible part
    // ends exactly at the text's end.
    edit.resize(60, edit.height());
    Start(u"0123456789abcdefghij", 0);
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_GT(edit.FirstVisible(), 0);
    EXPECT_EQ(edit.FirstVisible() + edit.VisibleCount(), 20);
    EXPECT_LE(edit.CaretX(), edit.width() - 3);
    // Back one step at a time: the caret stays in view.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(&edit, Qt::Key_Left);
        EXPECT_GE(edit.CaretIndex(), edit.FirstVisible());
    }
    EXPECT_EQ(edit.FirstVisible(), 0);
    EXPECT_EQ(changes, 0);

    // A click right of a character's middle goes after it; past the text, to the end of
    // what shows.
    const int first = edit.CharWidth(0);
    // x = 3 + first - first / 4 lies three quarters into the first character, right of its middle.
    // For example, with first = 8, x = 9 and the caret goes to 1.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(3 + first - first / 4, edit.height() / 2));
    EXPECT_EQ(edit.CaretIndex(), 1);
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 1, edit.height() / 2));
    EXPECT_EQ(edit.CaretIndex(), edit.FirstVisible() + edit.VisibleCount());
}

} // namespace
