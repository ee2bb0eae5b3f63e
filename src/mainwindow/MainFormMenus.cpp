// The main window's menu bar as the keyboard reaches it, and the hints of greyed menu items
// and buttons in the status bar.

#include "mainwindow/MainForm.h"

#include "commands/CommandMenus.h"
#include "mainwindow/StatusBarWidget.h"

#include <QAction>
#include <QMenuBar>

bool TMainForm::OpenMainMenuByAccelerator(char letter)
{
    QMenuBar* bar = menuBar();
    if (!bar->isVisible() || !isEnabled())
        return false;
    const int32_t index = FindMenuItemByAccelerator(m_mainMenu.Root(), letter);
    const QList<QAction*> items = bar->actions();
    if (index < 0 || index >= items.size())
        return false;
    // Shows the item's menu as a click on it would.
    bar->setActiveAction(items[index]);
    return true;
}

void TMainForm::ShowCommandHint(const std::string& text)
{
    m_statusBar->ShowCommandHint(text);
}
