#pragma once

#include "foundation/CommandState.h"
#include "io/DocumentIoSupport.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "support/RecordedMessages.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// The commands a page runs, recorded instead of run.
class TRecordedCommands : public TCommandState
{
public:
    TRecordedCommands() { SetCommandState(this); }
    ~TRecordedCommands() override { SetCommandState(nullptr); }
    void ExecuteCommand(int32_t commandId) override { Ran.push_back(commandId); }
    std::vector<int32_t> Ran;
};

// A page of the Bookmarks or Index kind on a board of a side panel's size, shown and
// active, listing the active document; messages and commands recorded.
template <class TPage>
class TListPageTest : public testing::Test
{
protected:
    TListPageTest()
    {
        board.resize(BoardWidth, BoardHeight);
        page = new TPage(&board);
        page->setGeometry(0, 0, BoardWidth, BoardHeight);
        board.show();
        board.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&board));
        SetActiveDoc(&doc);
    }
    ~TListPageTest() override { SetActiveDoc(nullptr); }

    void Open(std::string_view body)
    {
        const std::string rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}" +
            std::string(body) + "}";
        ASSERT_TRUE(OpenFromMemory(doc, rtf));
    }

    std::vector<std::string> Items() const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < page->count(); ++row)
            texts.push_back(page->item(row)->text().toStdString());
        return texts;
    }

    // With PELORIND_SCREENSHOT_DIR set, the board and what stands over it (the hint) are
    // saved there as NAME.png for a look.
    void SaveScreenshot(const char* name)
    {
        const char* folder = std::getenv("PELORIND_SCREENSHOT_DIR");
        if (!folder)
            return;
        board.repaint();
        QApplication::processEvents();
        QRect area = board.frameGeometry();
        for (const QWidget* child : page->template findChildren<QWidget*>()) {
            if (child->isWindow() && child->isVisible())
                area = area.united(child->geometry());
        }
        const QPixmap shot =
            board.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const QString file = QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(folder), name);
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
    }

    static constexpr int BoardWidth = 220;
    static constexpr int BoardHeight = 360;

    TRecordedMessages messages;
    TRecordedCommands commands;
    TDoc doc { TDocVisibility::WithWindow };
    QWidget board;
    TPage* page { nullptr };
};
