#include "docwindow/DocView.h"

#include "commands/HotKeys.h"
#include "documents/DocDispatcher.h"
#include "foundation/HotKeyText.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "platform/Keyboard.h"
#include "support/ParagraphBuilder.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A view that keeps what the input method committed instead of handing it on, since
// characters beyond ASCII do not reach the document yet.
class TRecordingView : public TDocView
{
public:
    using TDocView::TDocView;

    std::u32string Committed;
    bool Throws { false };

protected:
    void CommitCharacter(char32_t character) override
    {
        if (Throws)
            throw std::runtime_error("commit failed");
        Committed.push_back(character);
    }
};

std::vector<std::string> g_errors;

// Calls back on each event of the type that reaches the widget.
class TEventSpy : public QObject
{
public:
    TEventSpy(QWidget& widget, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

// The paragraph's text without its mark.
std::string TextOf(TDoc& doc)
{
    std::string text = StreamText(*doc.Par(0));
    const size_t mark = text.rfind('<');
    return mark == std::string::npos ? text : text.substr(0, mark);
}

int32_t RecordMessage(TMsgDlgType /*type*/, const std::string& text, TMsgDlgButtons /*buttons*/)
{
    g_errors.push_back(text);
    return 0;
}

// One page of text in a window with a line edit below it, the view having the focus.
class DocViewInputTest : public testing::Test
{
protected:
    DocViewInputTest()
    {
        doc.BaseResolution = 96;
        TParagraphBuilder builder(*doc.Par(0));
        builder.Text("text");
        builder.End();
        doc.Par(0)->Format = DefaultParFormat();
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.ResetPagination();
        doc.PaginateAll();

        auto* layout = new QVBoxLayout(&window);
        view = new TRecordingView(doc);
        edit = new QLineEdit(&window);
        layout->addWidget(view);
        layout->addWidget(edit);
        view->setFocusPolicy(Qt::StrongFocus);
        window.resize(700, 500);
        window.show();
        window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        view->setFocus();
        doc.SetCursorPos(0, 0, 0, 0);
        g_errors.clear();
        SetMessagePresenter(RecordMessage);
    }
    ~DocViewInputTest() override
    {
        SetMessagePresenter(nullptr);
        SetActiveDoc(nullptr);
    }

    void SendInputMethod(const QString& preedit, const QString& commit)
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(view, &event);
    }

    bool OverrideAccepted(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {})
    {
        QKeyEvent event(QEvent::ShortcutOverride, key, modifiers, text);
        event.ignore();
        QCoreApplication::sendEvent(view, &event);
        return event.isAccepted();
    }

    TDoc doc { TDocVisibility::WithWindow };
    QWidget window;
    TRecordingView* view { nullptr };
    QLineEdit* edit { nullptr };
};

TEST_F(DocViewInputTest, KeyTextTypesAndCommandStrokesDoNot)
{
    QTest::keyClicks(view, QStringLiteral("Hello"));
    EXPECT_EQ(TextOf(doc), "Hellotext");
    // Alt with a letter nothing uses is a menu's, never typing.
    ASSERT_EQ(GetHotKeyManager().FindCommandByKey(MakeHotKey(hkAlt, 'J')), -1);
    QTest::keyClick(view, Qt::Key_J, Qt::AltModifier);
    EXPECT_EQ(TextOf(doc), "Hellotext");
    // Control characters in the key text are not typed either.
    QKeyEvent control(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                      QStringLiteral("\x01\x7f"));
    QCoreApplication::sendEvent(view, &control);
    EXPECT_EQ(TextOf(doc), "Hellotext");
}

TEST_F(DocViewInputTest, ShiftLeftSelects)
{
    doc.SetCursorPos(0, 3, 0, 0);
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(doc.HasSelection());
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_FALSE(doc.HasSelection());
}

TEST_F(DocViewInputTest, CommitsGoByCodePointWithSurrogatePairsWhole)
{
    struct TCase
    {
        QString Commit;
        std::u32string Expected;
    };
    const TCase cases[] = {
        { QStringLiteral("é"), U"é" },
        { QString::fromUcs4(U"\U0001F600"), U"\U0001F600" },
        { QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), U"ab" }, // stray half
        { QStringLiteral("日本"), U"日本" },
    };
    for (const TCase& test : cases) {
        view->Committed.clear();
        SendInputMethod({}, test.Commit);
        EXPECT_EQ(view->Committed, test.Expected) << test.Commit.toStdString();
    }
    EXPECT_EQ(TextOf(doc), "text");
}

TEST_F(DocViewInputTest, KeyTextWithASurrogatePairReachesTheWindowAsOneCharacter)
{
    // The key's character goes to the logic whole: typing refuses what it cannot hold,
    // but never types half of it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                    QString::fromUcs4(U"\U0001F600"));
    QCoreApplication::sendEvent(view, &press);
    EXPECT_EQ(TextOf(doc), "text");
}

TEST_F(DocViewInputTest, PreeditShowsAtTheCaretButStaysOutOfTheDocument)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage before = view->grab().toImage();
    SendInputMethod(QStringLiteral("ka"), {});
    const QImage during = view->grab().toImage();
    EXPECT_NE(before, during);
    EXPECT_EQ(TextOf(doc), "text");
    EXPECT_TRUE(view->Committed.empty());

    // The preedit stands where the caret is.
    const QRect caret =
        static_cast<QWidget*>(view)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    int changedLeft = before.width();
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != during.pixel(x, y))
                changedLeft = std::min(changedLeft, x);
        }
    }
    EXPECT_NEAR(changedLeft, caret.left(), 2);

    SendInputMethod({}, {});
    EXPECT_EQ(view->grab().toImage(), before);
}

TEST_F(DocViewInputTest, TheCaretRectangleIsInClientPixels)
{
    doc.CaretPos = { 120, 340 };
    doc.CaretWidth = 2;
    doc.CaretHeight = 18;
    doc.ScrollOrigin = { 10, 300 };
    const TPixelRect viewRect = doc.ViewRect;
    QInputMethodQueryEvent query(Qt::ImCursorRectangle | Qt::ImEnabled);
    QCoreApplication::sendEvent(view, &query);
    EXPECT_EQ(query.value(Qt::ImCursorRectangle).toRect(),
              QRect(120 - 10 + viewRect.Left, 340 - 300 + viewRect.Top, 2, 18));
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
    EXPECT_TRUE(view->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(DocViewInputTest, TheCaretGoesWithTheTextToAnotherZoomAndViewMode)
{
    // Where the window's caret belongs: the caret's place in the text as laid out now,
    // in client pixels.
    const auto atTheText = [this] {
        doc.UpdateCaretCoordinates();
        return QPoint(doc.CaretPos.X - doc.ScrollOrigin.X + doc.ViewRect.Left,
                      doc.CaretPos.Y - doc.ScrollOrigin.Y + doc.ViewRect.Top);
    };
    // As in a window the user works in.
    doc.SetFlag(dfWindowFeedback, true);
    view->RecreateCaret();
    const QPoint before = view->CaretRect().topLeft();
    ASSERT_FALSE(view->CaretRect().isEmpty());

    doc.ZoomTo(200, nullptr);
    EXPECT_NE(atTheText(), before);
    EXPECT_EQ(view->CaretRect().topLeft(), atTheText());

    const QPoint zoomed = view->CaretRect().topLeft();
    doc.SwitchViewMode(1);
    EXPECT_NE(atTheText(), zoomed);
    EXPECT_EQ(view->CaretRect().topLeft(), atTheText());
}

TEST_F(DocViewInputTest, TabStaysInTheDocument)
{
    ASSERT_TRUE(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_FALSE(edit->hasFocus());
}

TEST_F(DocViewInputTest, ShortcutOverrideTakesTheKeysTheWindowOrItsHotKeysUse)
{
    ASSERT_TRUE(GetHotKeyManager().WouldUseKey(hkCtrl, 'B'));
    ASSERT_FALSE(GetHotKeyManager().WouldUseKey(hkAlt, 'J'));
    struct TCase
    {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
        bool Accepted;
    };
    const TCase cases[] = {
        { Qt::Key_B, Qt::ControlModifier, {}, true },
        { Qt::Key_J, Qt::AltModifier, QStringLiteral("j"), false }, // a menu's mnemonic
        { Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true },   // typing
        { Qt::Key_Tab, Qt::NoModifier, {}, true },
        { Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, {}, true },
        { Qt::Key_1, Qt::AltModifier | Qt::KeypadModifier, {}, true },    // Alt+numpad entry
        { Qt::Key_B, Qt::ControlModifier | Qt::MetaModifier, {}, false }, // the desktop's
    };
    for (const TCase& test : cases)
        EXPECT_EQ(OverrideAccepted(test.Key, test.Modifiers, test.Text), test.Accepted)
            << QKeySequence(test.Key | test.Modifiers).toString().toStdString();
}

// Alt+X starts a hexadecimal code only with Num Lock on, which the keypad's keys show.
TEST_F(DocViewInputTest, NumLockIsReadFromTheKeysTheKeypadGives)
{
    ASSERT_FALSE(GetHotKeyManager().WouldUseKey(hkAlt, 'X'));
    const auto altX = [this] { return OverrideAccepted(Qt::Key_X, Qt::AltModifier); };
    EXPECT_TRUE(altX()); // on until a key shows otherwise
    QTest::keyClick(view, Qt::Key_Home, Qt::KeypadModifier);
    EXPECT_FALSE(altX());
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier); // the same either way
    EXPECT_FALSE(altX());
    QTest::keyClick(view, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_TRUE(altX());
    QTest::keyClick(view, Qt::Key_NumLock);
    EXPECT_FALSE(altX());
}

// AltGr types and is never a hot key; the view forgets it held when the focus leaves.
TEST_F(DocViewInputTest, WhileAltGrIsHeldNoHotKeyIsTaken)
{
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_AltGr, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &altGr);
    EXPECT_FALSE(OverrideAccepted(Qt::Key_B, Qt::ControlModifier));
    EXPECT_TRUE(OverrideAccepted(Qt::Key_At, Qt::NoModifier, QStringLiteral("@")));
    edit->setFocus();
    view->setFocus();
    EXPECT_TRUE(OverrideAccepted(Qt::Key_B, Qt::ControlModifier));
}

TEST_F(DocViewInputTest, KeysHeldDownAreTracked)
{
    QTest::keyPress(view, Qt::Key_F7);
    EXPECT_TRUE(IsTrackedKeyDown(118));
    QTest::keyRelease(view, Qt::Key_F7);
    EXPECT_FALSE(IsTrackedKeyDown(118));
}

TEST_F(DocViewInputTest, ReleasingAltEndsTheAltNumpadEntry)
{
    SetActiveDoc(&doc);
    THotKeyManager& hotKeys = GetHotKeyManager();
    for (const int32_t key : { 96 + 6, 96 + 5 }) { // keypad 6, 5
        THotKeyMessage message;
        message.VirtualKey = key;
        message.ShiftState = hkAlt;
        message.NumLock = true;
        hotKeys.WMSysKeyDown(message);
    }
    ASSERT_TRUE(hotKeys.IsAltNumpadEntryActive());

    QTest::keyRelease(view, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_FALSE(hotKeys.IsAltNumpadEntryActive());
    EXPECT_FALSE(hotKeys.AltNumpadKey());

    // The release inserts the character of the code (65 of the OEM code page, "A"), and
    // the next typed character is not swallowed.
    QTest::keyClicks(view, QStringLiteral("x"));
    EXPECT_EQ(TextOf(doc), "Axtext");
}

TEST_F(DocViewInputTest, KeysQueuedTogetherPaintOnceAndALoneKeyPaintsAtOnce)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->FreezeCaretBlink(true);
    QCoreApplication::processEvents();
    int paints = 0;
    TEventSpy spy(*view, QEvent::Paint, [&paints] { ++paints; });

    // A lone key shows before the program waits for the next one.
    QTest::keyClick(view, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_GE(paints, 1);
    EXPECT_EQ(TextOf(doc), "atext");

    // Keys that arrive together are typed one by one and painted once.
    paints = 0;
    constexpr int Burst = 40;
    for (int i = 0; i < Burst; ++i) {
        const QString b = QStringLiteral("b");
        QCoreApplication::postEvent(view,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, b));
        QCoreApplication::postEvent(
            view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, b));
    }
    // The keys, then what they posted behind them.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(TextOf(doc), "a" + std::string(Burst, 'b') + "text");
    EXPECT_EQ(paints, 1);

    // What the window shows is what a paint of the whole document gives.
    const QRect area(view->mapTo(&window, QPoint(0, 0)), view->size());
    const QImage shown = view->screen()->grabWindow(window.winId()).toImage().copy(area);
    const QImage fresh = view->grab().toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              fresh.convertToFormat(QImage::Format_RGB32));
}

TEST_F(DocViewInputTest, AnExceptionInAHandlerIsReportedAndStaysInside)
{
    view->Throws = true;
    SendInputMethod({}, QStringLiteral("a"));
    EXPECT_EQ(g_errors, std::vector<std::string> { "commit failed" });
}

} // namespace
