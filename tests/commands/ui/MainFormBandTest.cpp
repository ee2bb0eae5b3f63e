#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarBand.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarSettings.h"
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/TableCommands.h"
#include "documents/ClipLibrary.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "foundation/MenuNode.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/StatusBarWidget.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "support/DocumentSelection.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"
#include "support/TableBuilder.h"
#include "support/TestPictures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t TableBar = 1u << 19;

class MainFormBandTest : public testing::Test
{
protected:
    MainFormBandTest()
    {
        SetCommandManager(&manager);
        SetToolbarManager(&toolbars);
        // "Normal" buttons with normal spacing: 32-pixel buttons and 4-pixel gaps.
        TToolbarSettings& settings = toolbars.CurrentSettings();
        settings.CompactSpacing = false;
        settings.ButtonSize = bsNormal;
        settings.CommandRows = 3;
        LoadToolbarImages(0, bsNormal);
        form.LoadMenus();
        form.resize(900, 650);
        form.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&form);
    }
    ~MainFormBandTest() override
    {
        for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
            delete window;
        GetDocDispatcher().Documents.clear();
        SetActiveDoc(nullptr);
        GetOptions().View = savedView;
        GetProcessFlags().StartingUp = savedStartingUp;
        SetToolbarManager(nullptr);
        SetCommandManager(nullptr);
    }

    void Refresh()
    {
        form.UpdateUI();
        QTest::qWait(20);
    }

    // The button of the command on the band's bars or in their overflow windows.
    TCommandBarButton* BandButton(int32_t command)
    {
        for (TCommandBar* bar : form.ToolbarBand().Bars) {
            for (const TCommandBar* holder : { static_cast<const TCommandBar*>(bar),
                                               static_cast<const TCommandBar*>(
                                                   bar ? bar->OverflowBar() : nullptr) }) {
                if (holder)
                    if (auto* button =
                            qobject_cast<TCommandBarButton*>(holder->FindControl(command)))
                        return button;
            }
        }
        return nullptr;
    }

    const TViewOptions savedView = GetOptions().View;
    const bool savedStartingUp = GetProcessFlags().StartingUp;
    TCommandManager manager;
    TToolbarManager toolbars;
    TMainForm form;
};

} // namespace

TEST_F(MainFormBandTest, TheBandHoldsThirtyBarsAboveTheDocumentsAtItsRowsHeight)
{
    Refresh();
    TCommandBarBand& band = form.ToolbarBand();
    ASSERT_TRUE(band.isVisible());
    for (size_t index = 0; index < ToolbarCount; ++index) {
        const TCommandBar* bar = band.Bars[index];
        ASSERT_NE(bar, nullptr) << index;
        EXPECT_EQ(bar->parentWidget(), &band);
        EXPECT_EQ(bar->Tag, static_cast<int32_t>(index));
        EXPECT_EQ(bar->CanExpand, index != tbHelp) << index;
        EXPECT_EQ(bar->AccentEdge, index >= tbFirstContext && index <= tbLastContext) << index;
    }
    // Three rows of 32-pixel buttons with 4-pixel gaps, a gap and the frame.
    EXPECT_EQ(band.height(), 3 * 36 + 4 + 2);
    EXPECT_EQ(band.geometry().top(), 0);
    EXPECT_EQ(band.width(), form.centralWidget()->width());
    EXPECT_EQ(form.DocumentArea().geometry().top(), band.geometry().bottom() + 1);

    // A second refresh with nothing changed makes no new bars.
    const TCommandBar* first = band.Bars[0];
    Refresh();
    EXPECT_EQ(band.Bars[0], first);
}

TEST_F(MainFormBandTest, TheTableBarFollowsTheCaret)
{
    ASSERT_TRUE(GetDocDispatcher().NewDocument({}, fmtRtf, false));
    TDoc& doc = *GetDocDispatcher().Documents.back();
    QTest::qWait(20);
    ASSERT_EQ(GetActiveDoc(), &doc);
    KeepOnlyFirstMainParagraph(doc);
    doc.ClearTableCache();
    TParagraphBuilder(*doc.Par(0)).Text("before").End();
    TTableBuilder builder(doc);
    builder.Row({ { "a" }, { "b" } });
    doc.ResetPagination();

    PlaceCaret(doc, 0, 1);
    Refresh();
    TCommandBarBand& band = form.ToolbarBand();
    EXPECT_EQ(band.VisibleBars & TableBar, 0u);
    band.ScrollFirst = 0;

    PlaceCaret(doc, 1, 0);
    Refresh();
    EXPECT_NE(band.VisibleBars & TableBar, 0u);
    // The new context bar comes into view: a band that must scroll scrolls to its end,
    // showing as many bars before it as fit.
    EXPECT_TRUE(band.Bars[19]->isVisible());
    if (band.Scrolling) {
        EXPECT_GT(band.ScrollFirst, 0);
    }

    PlaceCaret(doc, 0, 1);
    Refresh();
    EXPECT_EQ(band.VisibleBars & TableBar, 0u);
}

TEST_F(MainFormBandTest, ToolbarsOptionHidesOrFloatsTheBand)
{
    Refresh();
    TCommandBarBand& band = form.ToolbarBand();
    ASSERT_TRUE(band.isVisible());
    const int areaWithBand = form.GetDocumentArea().height();

    GetOptions().View.Toolbars = 0;
    Refresh();
    EXPECT_FALSE(band.isVisible());
    EXPECT_EQ(form.GetDocumentArea().height(), areaWithBand + band.height());

    // Hiding by itself, the band leaves the documents their room and floats over them;
    // during start-up nothing holds it.
    GetOptions().View.Toolbars = 2;
    GetProcessFlags().StartingUp = true;
    Refresh();
    EXPECT_TRUE(form.ToolbarsAutoHidden());
    EXPECT_FALSE(band.isVisible());
    EXPECT_EQ(form.GetDocumentArea().height(), areaWithBand + band.height());
}

TEST_F(MainFormBandTest, ToolbarsAtTheLeftStandBesideTheDocuments)
{
    GetOptions().View.ToolbarAlign = 1;
    Refresh();
    TCommandBarBand& band = form.ToolbarBand();
    ASSERT_TRUE(band.isVisible());
    EXPECT_EQ(band.width(), GetVerticalToolbarBandWidth());
    EXPECT_EQ(band.geometry().left(), 0);
    EXPECT_EQ(form.DocumentArea().geometry().left(), band.geometry().right() + 1);
    // The status bar keeps the window's whole width below both.
    EXPECT_EQ(band.height(), form.DocumentArea().height());
}

// Hiding by itself, the band comes while the cursor is at the window's top edge and goes
// once the cursor is away from the edge and the band.
TEST_F(MainFormBandTest, AnAutoHiddenBandFollowsTheCursor)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        GTEST_SKIP() << "the platform does not activate windows";
    GetOptions().View.Toolbars = 2;
    GetProcessFlags().StartingUp = false;
    TCommandBarBand& band = form.ToolbarBand();
    QWidget& frame = *form.centralWidget();

    QCursor::setPos(frame.mapToGlobal(QPoint(300, 1)));
    Refresh();
    ASSERT_TRUE(band.isVisible());
    EXPECT_EQ(band.geometry().top(), 0);
    // Floating over the documents, it takes none of their room.
    EXPECT_EQ(form.DocumentArea().geometry().top(), 0);

    QCursor::setPos(frame.mapToGlobal(QPoint(300, band.height() + 5)));
    Refresh();
    EXPECT_TRUE(band.isVisible()) << "within 10 pixels of the band";

    QCursor::setPos(frame.mapToGlobal(QPoint(300, band.height() + 40)));
    Refresh();
    EXPECT_FALSE(band.isVisible());
}

TEST_F(MainFormBandTest, InvalidatingTheBandPlacesItAtOnce)
{
    Refresh();
    TCommandBarBand& band = form.ToolbarBand();
    ASSERT_TRUE(band.isVisible());
    // No refresh runs in between: the band follows the option at the call itself.
    GetOptions().View.Toolbars = 0;
    form.InvalidateToolbarBand();
    EXPECT_FALSE(band.isVisible());
    GetOptions().View.Toolbars = 1;
    form.InvalidateToolbarBand();
    EXPECT_TRUE(band.isVisible());
    EXPECT_EQ(form.GetDocumentArea().height() + band.height() + form.StatusBar().height(),
              form.centralWidget()->height());
}

// A greyed button says why it is greyed: in its tooltip, and in the status bar while the
// pointer rests on it.
TEST_F(MainFormBandTest, AGreyedButtonSaysWhy)
{
    Refresh();
    const auto buttonOf = [this](int32_t command) -> TCommandBarButton* {
        for (TCommandBar* bar : form.ToolbarBand().Bars)
            if (auto* button = bar ? qobject_cast<TCommandBarButton*>(bar->FindControl(command))
                                   : nullptr)
                return button;
        return nullptr;
    };
    TCommandBarButton* copy = buttonOf(3340);
    TCommandBarButton* unbuilt = buttonOf(640); // Options
    ASSERT_TRUE(copy && unbuilt);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(copy->TooltipText().startsWith(copy->toolTip() + "\n"));
    EXPECT_TRUE(copy->TooltipText().endsWith(
        "\nThis command is currently unavailable because there is no active document."));
    EXPECT_TRUE(unbuilt->TooltipText().endsWith("\nThis command is not available yet."));

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), unbuilt->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(unbuilt, &enter);
    EXPECT_EQ(form.StatusBar().MessageText(), "This command is not available yet.");
    // The pictures of what the user sees: the window with the status bar's hint, and the
    // tooltip the button shows.
    SaveTestPicture(form, "greyed-commands", "button-status-bar.png");
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), unbuilt->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(unbuilt, &help);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            SaveTestPicture(*window, "greyed-commands", "button-tooltip.png");
    QToolTip::hideText();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(unbuilt, &leave);
    EXPECT_EQ(form.StatusBar().MessageKind(), TStatusMessageKind::None);
}

// The Insert table button's drop-down holds the Quick Tables of the clip library: it opens
// and inserts them even while the table dialog of its main part is not there, and stays
// closed where no table may go.
TEST_F(MainFormBandTest, QuickTablesInsertTheLibrarysTablesWhereATableMayGo)
{
    constexpr int32_t InsertTable = 15900;
    constexpr int32_t EditQuickTables = 5260;
    const IsolatedUserFolders folders;
    const TRecordedMessages messages;
    const std::filesystem::path tables = std::filesystem::path(GetClipLibraryFolder()) / "Tables";
    std::filesystem::create_directories(tables);
    std::ofstream(tables / "Prices.rtf")
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}"
           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Tea\\cell 3\\cell\\row\\pard\\par}";
    TEditCommands edits;
    TTableCommands tableCommands;
    manager.SetExecutor(TCommandRange::Edit, &edits);
    manager.SetExecutor(TCommandRange::Objects, &tableCommands);
    ASSERT_TRUE(GetDocDispatcher().NewDocument({}, fmtRtf, false));
    TDoc& doc = *GetDocDispatcher().Documents.back();
    QTest::qWait(20);
    ASSERT_EQ(GetActiveDoc(), &doc);
    Refresh();

    TCommandBarButton* button = BandButton(InsertTable);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->Partner, nullptr);
    EXPECT_FALSE(button->isEnabled()) << "no table dialog in this test";
    EXPECT_TRUE(button->Partner->isEnabled());

    const std::string recentClip = GetOptions().ClipLibrary.RecentClip;
    TMenuNode menu;
    toolbars.FillCommandMenu(InsertTable, menu);
    const auto prices = std::find_if(menu.Children.begin(), menu.Children.end(),
                                     [](const TMenuNode& item) { return item.Caption == "Prices"; });
    ASSERT_NE(prices, menu.Children.end());
    prices->OnClick(*prices);
    int32_t tableParagraph = -1;
    for (int32_t p = 0; p < doc.ParCount() && tableParagraph < 0; ++p)
        if (doc.Par(p)->IsTableParagraph())
            tableParagraph = p;
    ASSERT_GE(tableParagraph, 0) << "the quick table was inserted";
    EXPECT_EQ(GetOptions().ClipLibrary.RecentClip, recentClip) << "the clip choice is put back";

    // No table goes into a table.
    PlaceCaret(doc, tableParagraph, 0);
    Refresh();
    EXPECT_FALSE(button->Partner->isEnabled());
    // The menu tells why a table may not go here, not that the dialog is missing.
    EXPECT_TRUE(button->Partner->TooltipText().contains(
        "\nThis command is currently unavailable because "))
        << button->Partner->TooltipText().toStdString();

    // Editing the Quick Tables needs the Control Board's clip library page.
    ASSERT_EQ(menu.Children.back().Tag, EditQuickTables);
    manager.ExecuteCommand(EditQuickTables);
    ASSERT_FALSE(TRecordedMessages::Texts().empty());
    EXPECT_EQ(TRecordedMessages::Texts().back(), "This command is not available yet.");
    manager.SetExecutor(TCommandRange::Objects, nullptr);
    manager.SetExecutor(TCommandRange::Edit, nullptr);
}
