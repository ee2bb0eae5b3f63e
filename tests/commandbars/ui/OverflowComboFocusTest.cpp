#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CommandBarLayout.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "foundation/CommandNumbers.h"
#include "support/TestPictures.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Numbers that stand for plain buttons: no command of the program, no drop-down part.
constexpr int32_t PlainCommand = 110;

// Normal buttons with normal spacing at 96 dpi.
const TToolbarMetrics NormalMetrics { 24, 32, 4, 11, 9 };

// A main window with a bar too short for its list: the font name and size combos go to
// the overflow window. A line edit stands for the document that has the focus.
class OverflowComboFocusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = ToolbarMetrics();
        SetToolbarMetrics(NormalMetrics);
        SetToolbarManager(&m_manager);
        m_manager.RunValueCommand = [this](int32_t command, const TVarCommand_Param& param) {
            Applied.push_back({ command, param.Text, param.Value });
        };
        m_window.resize(400, 200);
        document = new QLineEdit(&m_window);
        document->setGeometry(0, 100, 200, 24);
        bar = new TCommandBar(&m_window);
        bar->CanExpand = true;
        bar->Rebuild(List, 0, BarWidth, 1, 0, 0);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        document->setFocus();
        bar->Expand();
        ASSERT_NE(bar->OverflowBar(), nullptr);
        overflow = bar->OverflowBar()->window();
        ASSERT_TRUE(overflow->isVisible());
    }
    void TearDown() override
    {
        m_window.close();
        SetToolbarManager(nullptr);
        SetToolbarMetrics(m_saved);
    }

    TCommandBarComboBox& OverflowCombo(int32_t command) const
    {
        auto* combo = qobject_cast<TCommandBarComboBox*>(bar->OverflowBar()->FindControl(command));
        EXPECT_NE(combo, nullptr);
        return *combo;
    }

    // The combo's edit has the keyboard: its window is the active one. Activation
    // arrives through the window system, a moment later.
    static bool Typeable(const TCommandBarComboBox& combo)
    {
        return QTest::qWaitFor([&] {
            return combo.lineEdit()->hasFocus() && QApplication::activeWindow() == combo.window();
        });
    }
    static bool Active(const QWidget& window)
    {
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; });
    }
    // Whether the window took an activation asked of it.
    static bool TakesActivation(QWidget& window)
    {
        window.activateWindow();
        QTest::qWait(ActivationWait);
        return QApplication::activeWindow() == &window;
    }
    static constexpr int ActivationWait = 50; // ms

    // What the user types reaches the focused widget of the active window.
    static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    struct TApplied
    {
        int32_t Command;
        std::string Text;
        int32_t Value;
    };
    std::vector<TApplied> Applied;
    QLineEdit* document { nullptr };
    TCommandBar* bar { nullptr };
    QWidget* overflow { nullptr };

    static constexpr int32_t BarWidth = 60;
    const std::vector<int32_t> List { PlainCommand, cmSave, vcFontName, vcFontSize };

private:
    TToolbarMetrics m_saved;
    TToolbarManager m_manager;
    QWidget m_window;
};

} // namespace

TEST_F(OverflowComboFocusTest, AClickedComboTakesTypingAndEnterAppliesIt)
{
    TCommandBarComboBox& size = OverflowCombo(vcFontSize);
    ASSERT_TRUE(size.isEditable());
    QTest::mouseClick(size.lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(Typeable(size));
    size.lineEdit()->clear();
    Type("14");
    EXPECT_EQ(size.currentText(), "14");
    // For a look at the window with the caret in the combo.
    SaveTestPicture(*overflow, "font", "overflow-combo.png");

    Press(Qt::Key_Return);
    ASSERT_EQ(Applied.size(), 1u);
    EXPECT_EQ(Applied[0].Command, vcFontSize);
    EXPECT_EQ(Applied[0].Value, 28); // half points
    // The keyboard goes back to the main window and its document.
    EXPECT_TRUE(Active(*bar->window()));
    EXPECT_TRUE(document->hasFocus());
}

TEST_F(OverflowComboFocusTest, EscapeLeavesTheComboWithoutApplying)
{
    // Escape applies nothing, even a text that names an item of the list.
    TCommandBarComboBox& font = OverflowCombo(vcFontName);
    font.addItem("Serif");
    QTest::mouseClick(font.lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(Typeable(font));
    font.lineEdit()->clear();
    Type("Serif");
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Applied.empty());
    EXPECT_TRUE(Active(*bar->window()));
    EXPECT_TRUE(document->hasFocus());

    // Once the typing ended the window refuses activation again.
    EXPECT_FALSE(TakesActivation(*overflow));
}

TEST_F(OverflowComboFocusTest, DroppingTheListFocusesTheEditForTyping)
{
    TCommandBarComboBox& font = OverflowCombo(vcFontName);
    font.addItem("Serif");
    font.showPopup();
    EXPECT_TRUE(font.IsDropped());
    font.hidePopup();
    ASSERT_TRUE(Typeable(font));
    font.lineEdit()->clear();
    Type("Serif");
    Press(Qt::Key_Enter);
    ASSERT_EQ(Applied.size(), 1u);
    EXPECT_EQ(Applied[0].Command, vcFontName);
    EXPECT_EQ(Applied[0].Text, "Serif");
    ASSERT_TRUE(Active(*bar->window()));
    EXPECT_EQ(Applied.size(), 1u) << "applied once, not again as the focus leaves";

    // A pick closes the list and applies; the overflow window keeps out of the way.
    font.showPopup();
    font.setCurrentIndex(font.count() - 1);
    font.hidePopup();
    emit font.activated(font.count() - 1);
    QTest::qWait(ActivationWait);
    EXPECT_EQ(Applied.size(), 2u);
    EXPECT_NE(QApplication::activeWindow(), overflow);
    EXPECT_FALSE(TakesActivation(*overflow));
}
