#include "docwindow/DocContextMenu.h"

#include "docwindow/DocView.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "model/CompoundFragment.h"
#include "support/ListedSpellcheckers.h"
#include "model/Doc.h"
#include "support/ParagraphBuilder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A window of one page with a line of text, the view having the focus.
class DocContextMenuTest : public testing::Test
{
protected:
    DocContextMenuTest()
    {
        doc.BaseResolution = 96;
        TParagraphBuilder builder(*doc.Par(0));
        builder.Text("some text with a mispelt word");
        builder.End();
        doc.Par(0)->Format = DefaultParFormat();
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.ResetPagination();
        doc.PaginateAll();
        view = new TDocView(doc);
        view->setParent(&window);
        view->resize(700, 500);
        window.resize(700, 500);
        window.show();
        window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        view->setFocus();
        doc.SetCursorPos(0, 0, 0, 0);
    }
    ~DocContextMenuTest() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        SpellcheckManager().WordAtCaret = {};
        SpellcheckManager().LoadSpellcheckers();
    }

    // The spell checker holds "mispelt" as the misspelt word at the caret.
    static void HoldMisspeltWord()
    {
        TSpellcheckManager& spelling = SpellcheckManager();
        ListSpellcheckers(spelling, { 0x0409 });
        TMisspeltWordAtCaretPos& word = spelling.WordAtCaret;
        word.Span.Start = { 0, 17, 0, 0 };
        word.Span.Length = 7;
        word.Language = 0x0409;
        word.Suggestions = { u"misspelt", u"dispelt" };
    }

    // The caret's line across the screen, in screen pixels.
    QRect CaretBand()
    {
        doc.UpdateCaretCoordinates();
        const TPixelPoint client = view->FormCore()->DocToClient(doc.CaretPos);
        const QPoint top = view->mapToGlobal(QPoint(0, client.Y));
        return QRect(-100000, top.y(), 200000, std::max(1, doc.CaretHeight));
    }

    TDoc doc { TDocVisibility::WithWindow };
    QWidget window;
    TDocView* view { nullptr };
};

TEST_F(DocContextMenuTest, KeyboardMenuMovesTheCaretIntoTheSelectionAndKeepsItsLineClear)
{
    // The menu key comes as a context-menu event; Shift+F10 as a key.
    const std::vector<std::pair<const char*, std::function<void()>>> triggers = {
        { "menu key",
          [this] {
              QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                      view->mapToGlobal(QPoint(1, 1)));
              QCoreApplication::sendEvent(view, &event);
          } },
        { "Shift+F10", [this] { QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier); } },
        // The spelling indicator's click opens the same menu through the window.
        { "spell checker",
          [this] { static_cast<TDocFormServices*>(view)->PopupContextMenuAtCaret(); } },
    };
    for (const auto& [name, trigger] : triggers) {
        SCOPED_TRACE(name);
        doc.SetSelection(0, 5, 0, 9, 0); // "text"
        doc.Caret = { 0, 20, 0, 0 };
        ASSERT_FALSE(doc.PositionInSelection(doc.Caret));

        trigger();

        EXPECT_EQ(doc.Caret.Paragraph, 0);
        EXPECT_EQ(doc.Caret.Offset, 8);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->actions().isEmpty());
        EXPECT_FALSE(menu->geometry().intersects(CaretBand()));
        menu->close();
    }
}

TEST_F(DocContextMenuTest, SpellingMenuNeverCoversTheWord)
{
    HoldMisspeltWord();

    // The window at the top of the screen: the menu goes below the word; at the bottom,
    // with no room below, above it.
    const QRect screen = window.screen()->availableGeometry();
    for (const int windowTop : { screen.top(), screen.bottom() - 120 }) {
        window.move(screen.left(), windowTop);
        QCoreApplication::processEvents();
        doc.SetCursorPos(0, 17, 0, 0);
        const QRect band = CaretBand();
        QPointer<QMenu> menu = PopupSpellingMenu(*view, QPoint(10, 10));
        ASSERT_FALSE(menu.isNull());
        ASSERT_GE(menu->actions().size(), 3);
        EXPECT_EQ(menu->actions()[0]->text(), "misspelt");
        EXPECT_EQ(menu->actions()[1]->text(), "dispelt");
        const QRect shown = menu->geometry();
        EXPECT_FALSE(shown.intersects(band)) << "window top " << windowTop;
        EXPECT_EQ(shown.top() > band.top(), windowTop == screen.top())
            << "window top " << windowTop;
        menu->close();
    }
}

// The keyboard's menu point stands right of the caret; at a misspelt word's end it lies
// over the next word, which the menu's items must not act on.
TEST_F(DocContextMenuTest, TheKeyboardsSpellingMenuKeepsTheCaretAtTheWord)
{
    HoldMisspeltWord();
    doc.SetCursorPos(0, 24, 0, 0);
    doc.UpdateCaretCoordinates();
    const TPixelPoint caret = view->FormCore()->DocToClient(doc.CaretPos);
    const QPoint overNextWord(caret.X + 12, caret.Y + std::max(1, doc.CaretHeight / 2));

    QPointer<QMenu> menu = PopupSpellingMenu(*view, overNextWord, TMenuPoint::Caret);
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    EXPECT_EQ(doc.Caret.Offset, 24);
    menu->close();
}

} // namespace
