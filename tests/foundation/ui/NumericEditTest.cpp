/*
 * Checks the numeric edit boxes. TValidationEdit holds an integer value, shown as a decimal with a
 * set number of digits after the user's decimal separator and an optional tail string. TUpDownEdit
 * adds spinning by keys and a TSpinButton that it keeps beside itself. The tests set values or
 * text and read back Value, IsValid, the text and counts of the valueChanged and spun signals.
 * TCapturedMessages replaces the message dialog runner while it lives, records each text and
 * answers OK, so ReportInvalid is checked without a window; its destructor clears the runner
 * again.
 */
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/ValidationEdit.h"
#include "foundation/MessageDialog.h"
#include "platform/Locale.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QString Sep()
{
    // The separator comes from the user's locale, so expected texts are built with it rather than
    // a fixed point or comma.
    return QString(QChar(GetUserDecimalSeparator()));
}

// Captures the texts of message dialogs instead of showing them.
class TCapturedMessages
{
public:
    TCapturedMessages()
    {
        SetMessageDialogRunner([this](const TMessageDlgRequest& request) {
            Texts.push_back(request.Info.Text);
            return std::optional<TMessageDlgOutcome>(TMessageDlgOutcome { mrOk, mbOK });
        });
    }
    ~TCapturedMessages() { SetMessageDialogRunner(nullptr); }

    std::vector<std::string> Texts;
};

TEST(ValidationEdit, SetValueKeepsToTheRangeAndReportsOnce)
{
    QWidget form;
    TValidationEdit box(&form);
    box.SetNrOfDigitsAfterSeparator(0);
    QSignalSpy changes(&box, &TValidationEdit::valueChanged);

    // 101 is refused, leaving the value at 0 and signalling nothing.
    box.SetValue(101);
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(changes.count(), 0);

    box.SetValue(42);
    EXPECT_EQ(box.text(), QStringLiteral("42"));
    EXPECT_EQ(changes.count(), 1);

    box.SetValue(42); // the text already reads so
    EXPECT_EQ(changes.count(), 1);

    // With range checking off, a negative value is shown as set, and setting values leaves the box
    // at its default width.
    box.SetRangeCheck(false);
    box.SetValue(-7);
    EXPECT_EQ(box.text(), QStringLiteral("-7"));
    EXPECT_EQ(box.width(), TValidationEdit::DefaultWidth);
}

TEST(ValidationEdit, TypedTextIsReadIntoTheValue)
{
    QWidget form;
    TValidationEdit box(&form);
    box.SetMax(100000);
    QSignalSpy changes(&box, &TValidationEdit::valueChanged);

    // With the default two digits after the separator, the value is the number times 100: "3"
    // reads 300. Further digits are dropped, not rounded, so 3, separator, 456 gives 345. "12,5"
    // reads as 12.5 here. "2000" would be 200000, above the maximum of 100000.
    const struct
    {
        QString Typed;
        int32_t Value;
        bool Valid;
    } cases[] {
        { QStringLiteral("3"), 300, true },
        { QStringLiteral("3") + Sep() + QStringLiteral("456"), 345, true },
        { QStringLiteral("12,5"), 1250, true },
        { QStringLiteral("abc"), 1250, false }, // invalid text leaves the value alone
        { QStringLiteral("2000"), 1250, false }, // out of range too
    };
    // Typing over a selection goes through the same reading: "7" gives 700.
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("7"));
    EXPECT_EQ(box.Value(), 700);
    for (const auto& c : cases) {
        box.setText(c.Typed);
        EXPECT_EQ(box.Value(), c.Value) << c.Typed.toStdString();
        EXPECT_EQ(box.IsValid(), c.Valid) << c.Typed.toStdString();
        EXPECT_EQ(box.text(), c.Typed); // the user's text stays until corrected
    }
    EXPECT_GT(changes.count(), 0);
    // Setting a value writes the text without trailing zeros: 300 shows "3".
    box.SetValue(300);
    EXPECT_EQ(box.text(), QStringLiteral("3"));
}

TEST(ValidationEdit, AnEmptyBoxKeepsItsValueAndReadingClearsEmpty)
{
    QWidget form;
    TValidationEdit box(&form);
    box.SetTailString(QStringLiteral(" pt"));
    box.SetValue(50);
    QSignalSpy changes(&box, &TValidationEdit::valueChanged);
    // SetEmpty(true) blanks the text without touching the value or signalling. A text that is
    // blank, or holds only the tail, is invalid; ReadValue then ends the empty state but keeps 50.
    // Clearing the flag shows 50 again as 0, separator, 5 with the tail.
    box.SetEmpty(true);
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_EQ(box.Value(), 50);
    EXPECT_EQ(changes.count(), 0);

    for (const QString& text : { QString(), QStringLiteral(" pt") }) {
        box.SetEmpty(true);
        box.setText(text);
        EXPECT_FALSE(box.IsValid());
        box.ReadValue();
        EXPECT_FALSE(box.Empty());
        EXPECT_EQ(box.Value(), 50);
    }
    box.SetEmpty(false);
    EXPECT_EQ(box.text(), QStringLiteral("0") + Sep() + QStringLiteral("5 pt"));
}

TEST(ValidationEdit, ReportInvalidExplainsInTheBoxsOwnTermsAndShowsItsPage)
{
    TCapturedMessages messages;
    QTabWidget tabs;
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs.addTab(first, QStringLiteral("One"));
    tabs.addTab(second, QStringLiteral("Two"));
    auto* box = new TValidationEdit(second);
    box->SetNrOfDigitsAfterSeparator(1);
    box->SetTailString(QStringLiteral(" pt"));
    box->SetMax(15840);
    tabs.show();

    // With one digit after the separator, the maximum 15840 shows as "1584 pt", and the minimum 0
    // shows as "0 pt". Reporting also makes the box's tab page current.
    box->setText(QStringLiteral("99999"));
    box->ReportInvalid();
    EXPECT_EQ(tabs.currentIndex(), 1);
    box->setText(QStringLiteral("twelve"));
    box->ReportInvalid();
    EXPECT_EQ(messages.Texts, (std::vector<std::string> {
                                  "The number must be between 0 pt and 1584 pt.",
                                  "The specified number is invalid." }));
}

TEST(UpDownEdit, KeysAndArrowsSpinToMultiples)
{
    QWidget form;
    TUpDownEdit box(&form);
    box.SetNrOfDigitsAfterSeparator(1);
    box.SetMax(1000);
    box.SetValue(123);
    QSignalSpy spins(&box, &TUpDownEdit::spun);

    // With one digit, the step here is 10 value units, or 1.0 as shown. Up from 123 goes to the
    // next multiple, 130, and Down to the previous one, 120, not 113. PageUp and PageDown move by
    // the same step here. Each of the six keys emits spun once.
    const struct
    {
        Qt::Key Key;
        int32_t Value;
    } steps[] {
        { Qt::Key_Up, 130 },   { Qt::Key_Down, 120 },      { Qt::Key_Down, 110 },
        { Qt::Key_PageUp, 120 }, { Qt::Key_PageDown, 110 }, { Qt::Key_PageDown, 100 },
    };
    for (const auto& step : steps) {
        QTest::keyClick(&box, step.Key);
        EXPECT_EQ(box.Value(), step.Value);
    }
    EXPECT_EQ(spins.count(), 6);

    box.SetValue(5);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.Value(), 0); // raised to Min
    // At the minimum, a further Down stays at 0.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.Value(), 0);

    box.SetIncrement(0); // a zero step does nothing rather than divide by zero
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.Value(), 0);
}

TEST(UpDownEdit, AWordForASpecialValueIsShownReadAndSpunThrough)
{
    QWidget form;
    TUpDownEdit box(&form);
    box.SetMin(-100);
    box.SetMax(1000);
    box.SetIncrement(100);
    box.SetTailString(QStringLiteral(" pt"));
    box.SetValue(50);
    // The hooks map the word "none" to -100, the minimum, both ways; other texts and values fall
    // through to the normal number handling.
    box.SetOnParseText([](std::u16string_view text, int32_t& value) {
        if (text != u"none")
            return false;
        value = -100;
        return true;
    });
    box.SetOnFormatValue([](int32_t value, std::u16string& text) {
        if (value != -100)
            return false;
        text = u"none";
        return true;
    });
    QSignalSpy changes(&box, &TValidationEdit::valueChanged);
    EXPECT_EQ(box.text(), QStringLiteral("0") + Sep() + QStringLiteral("5 pt"));
    EXPECT_EQ(changes.count(), 0) << "setting the hook is no change";

    QTest::keyClick(&box, Qt::Key_Down); // 0.50 -> 0.00
    // With step 100, the next Down goes from 0 to -100, which the format hook shows as "none"; Up
    // from -100 goes back to 0.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.Value(), -100);
    EXPECT_EQ(box.text(), QStringLiteral("none")) << "a spin shows the word too";
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.Value(), 0);

    box.setText(QStringLiteral("none"));
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box.Value(), -100);

    TCapturedMessages messages;
    // "20" reads as 2000, above the maximum of 1000 (10 pt), and the minimum in the message is
    // formatted through the hook as "none".
    box.setText(QStringLiteral("20"));
    box.ReportInvalid();
    ASSERT_EQ(messages.Texts.size(), 1U);
    EXPECT_EQ(messages.Texts[0], "The number must be between none and 10 pt.");

    QWidget other;
    TValidationEdit empty(&other);
    // The format hook would give "x" for any value, yet the empty box is not filled in.
    empty.SetEmpty(true);
    empty.SetOnFormatValue([](int32_t, std::u16string& text) {
        text = u"x";
        return true;
    });
    EXPECT_TRUE(empty.text().isEmpty()) << "an empty box stays empty";
}

TEST(UpDownEdit, AnExplicitPlusSurvivesSpinning)
{
    QWidget form;
    TUpDownEdit box(&form);
    box.SetNrOfDigitsAfterSeparator(0);
    box.SetIncrement(1);
    box.selectAll();
    // A plus typed by the user stays in the text when spinning rewrites it.
    QTest::keyClicks(&box, QStringLiteral("+5"));
    EXPECT_EQ(box.Value(), 5);
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.text(), QStringLiteral("+6"));
    EXPECT_EQ(box.Value(), 6);
}

TEST(UpDownEdit, TheSpinButtonSitsBesideTheBoxAndFollowsIt)
{
    QWidget form;
    form.resize(200, 100);
    TUpDownEdit box(&form);
    box.move(10, 20);
    form.show();
    TSpinButton* button = box.SpinButton();
    // The spin button belongs to the box's parent. It sits two pixels right of the box's right
    // edge, with the box's top and height, and follows the box's enabled state and visibility.
    EXPECT_EQ(button->parentWidget(), &form);
    EXPECT_EQ(button->geometry(), QRect(box.geometry().right() + 2, 20,
                                        TSpinButton::DefaultWidth, box.height()));
    EXPECT_TRUE(button->isVisible());
    box.setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    box.setEnabled(true);
    box.hide();
    EXPECT_FALSE(button->isVisible());
    box.show();
    EXPECT_TRUE(button->isVisible());
}

TEST(UpDownEdit, HoldingAnArrowRepeatsUntilReleased)
{
    QWidget form;
    form.resize(200, 100);
    TUpDownEdit box(&form);
    box.SetNrOfDigitsAfterSeparator(0);
    box.SetIncrement(1);
    box.SetMax(1000);
    form.show();
    TSpinButton* button = box.SpinButton();
    const QPoint upper(button->width() / 2, 2);
    const QPoint lower(button->width() / 2, button->height() - 2);

    // A click near the bottom spins down, which stays at the minimum 0; a click near the top spins
    // up by one.
    QTest::mouseClick(button, Qt::LeftButton, {}, lower);
    EXPECT_EQ(box.Value(), 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, upper);
    EXPECT_EQ(box.Value(), 1);

    // Held, the button repeats: on a busy machine the repeats may come later, not fewer.
    QTest::mousePress(button, Qt::LeftButton, {}, upper);
    EXPECT_TRUE(QTest::qWaitFor([&box] { return box.Value() > 3; }));
    QTest::mouseRelease(button, Qt::LeftButton, {}, upper);
    const int32_t held = box.Value();
    EXPECT_GT(held, 3);
    // After the release, three repeat intervals must pass with no further step.
    QTest::qWait(3 * TSpinButton::RepeatIntervalMs);
    EXPECT_EQ(box.Value(), held);
}

} // namespace
