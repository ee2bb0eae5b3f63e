/*
 * Checks how menus are built and combined. LoadMenuFromResource fills a menu bar from a named
 * resource, and AppendMenuItems turns a TMenuNode tree into actions. MergeMenus builds a new menu
 * out of copies of several source menus. Walk visits every action depth first, and Texts lists a
 * menu's captions with "-" for separators. TagOf reads a TMenuItem's tag, or -1 for any other
 * action.
 */
#include "controls/MenuWidgets.h"

#include "controls/MenuItem.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MenuResources.h"

#include <functional>
#include <vector>

#include <QMenu>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Every action of the menu and its submenus, depth first.
void Walk(const QMenu& menu, const std::function<void(const QAction&)>& visit)
{
    for (const QAction* action : menu.actions()) {
        visit(*action);
        if (const QMenu* submenu = action->menu())
            Walk(*submenu, visit);
    }
}

QStringList Texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

int32_t TagOf(const QAction* action)
{
    const auto* item = qobject_cast<const TMenuItem*>(action);
    return item ? item->Tag() : -1;
}

TEST(MenuWidgets, MainMenuIsBuiltFromItsResource)
{
    QMenu bar;
    LoadMenuFromResource(bar, "MAIN");
    EXPECT_EQ(Texts(bar), (QStringList { "&File", "&Edit", "F&ormat", "&Insert", "&View",
                                         "&Tools", "&Help" }));
    int items = 0;
    // Every action, submenus included, must be a TMenuItem and carry no Qt shortcut. A key text
    // may stand after a tab in the caption, but it is never turned into a shortcut.
    Walk(bar, [&](const QAction& action) {
        ++items;
        EXPECT_NE(qobject_cast<const TMenuItem*>(&action), nullptr) << action.text().toStdString();
        EXPECT_TRUE(action.shortcut().isEmpty()) << action.text().toStdString();
    });
    EXPECT_GT(items, 200);

    QMenu* file = bar.actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Texts(*file).mid(0, 4),
              (QStringList { "&New", "-", "&Open...", "Recent &Documents" }));
    // The third File action, after New and a separator, has tag 120; the last action has tag 360.
    EXPECT_EQ(TagOf(file->actions()[2]), 120);
    EXPECT_EQ(TagOf(file->actions().last()), 360);

    QMenu* edit = bar.actions()[1]->menu();
    ASSERT_NE(edit, nullptr);
    const QAction* pasteOptions = nullptr;
    // Paste Options is found by its tag rather than its position, and must open a submenu of six
    // actions.
    for (const QAction* action : edit->actions()) {
        if (TagOf(action) == cmPasteOptions)
            pasteOptions = action;
    }
    ASSERT_NE(pasteOptions, nullptr);
    EXPECT_EQ(pasteOptions->text(), "Pa&ste Options");
    ASSERT_NE(pasteOptions->menu(), nullptr);
    EXPECT_EQ(pasteOptions->menu()->actions().size(), 6);

    // A look at the File menu as a user sees it, with a key text and a default item.
    auto* save = qobject_cast<TMenuItem*>(file->actions()[7]);
    ASSERT_NE(save, nullptr);
    save->setText(save->text() + "\tCtrl+S");
    file->setDefaultAction(file->actions()[2]);
    file->popup(QPoint(0, 0));
    file->grab().save("/tmp/pelorind-file-menu.png");
    file->hide();
}

TEST(MenuWidgets, SeparatorsSubmenusAndTheDefaultItem)
{
    // The tree holds a default Open node with a tab key text, a separator node with its own tag,
    // and a submenu holding a copy of Open.
    TMenuNode root;
    TMenuNode open;
    open.Caption = "&Open\tCtrl+O";
    open.Tag = 120;
    open.Default = true;
    TMenuNode separator;
    separator.Caption = "-";
    separator.Tag = 151200;
    TMenuNode more;
    more.Caption = "&More";
    more.Children.push_back(open);
    // Children holds a copy, so clearing Default here leaves the top-level Open as the menu's
    // default while the submenu gets none.
    more.Children.back().Default = false;
    root.Children = { open, separator, more };

    QMenu menu;
    AppendMenuItems(menu, root);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.defaultAction(), menu.actions()[0]);
    // The "\tCtrl+O" in the caption does not become a shortcut.
    EXPECT_TRUE(menu.actions()[0]->shortcut().isEmpty());
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_EQ(TagOf(menu.actions()[1]), 151200);
    ASSERT_NE(menu.actions()[2]->menu(), nullptr);
    EXPECT_EQ(menu.actions()[2]->menu()->defaultAction(), nullptr);
    EXPECT_EQ(TagOf(menu.actions()[2]->menu()->actions()[0]), 120);
}

TEST(MenuWidgets, MergedMenusGiveCopiesWithASeparatorBetween)
{
    // The merge copies each source item's text, tag, click handler, enabled state, default flag
    // and submenu. The sources keep their own items.
    QMenu a;
    auto* a1 = new TMenuItem(&a);
    a1->setText("a1");
    a1->SetTag(11);
    int clicks = 0;
    a1->OnClick = [&](TMenuItem& item) { clicks += item.Tag(); };
    a.addAction(a1);
    // The pop-up signal prepares the menu before it is copied.
    QObject::connect(&a, &QMenu::aboutToShow, &a, [&] { a1->setText("a1 ready"); });

    QMenu b;
    auto* b1 = new TMenuItem(&b);
    b1->setText("b1");
    b1->SetTag(22);
    b1->SetDefault(true);
    b1->setEnabled(false);
    auto* bSub = new QMenu(&b);
    int plainTriggers = 0;
    QAction* plain = bSub->addAction("plain");
    QObject::connect(plain, &QAction::triggered, [&] { ++plainTriggers; });
    b1->setMenu(bSub);
    b.addAction(b1);
    b.setDefaultAction(b1);

    QWidget owner;
    // Null entries are skipped, so two real menus give exactly one separator, with none at either
    // end.
    const std::vector<QMenu*> menus { &a, nullptr, &b, nullptr };
    QMenu* merged = MergeMenus(&owner, menus);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(Texts(*merged), (QStringList { "a1 ready", "-", "b1" }));

    const QList<QAction*> copies = merged->actions();
    EXPECT_EQ(TagOf(copies[0]), 11);
    // Triggering the copy runs the source's OnClick; the item it receives has tag 11.
    copies[0]->trigger();
    EXPECT_EQ(clicks, 11);
    EXPECT_EQ(merged->defaultAction(), copies[2]);
    EXPECT_FALSE(copies[2]->isEnabled());
    ASSERT_NE(copies[2]->menu(), nullptr);
    ASSERT_EQ(copies[2]->menu()->actions().size(), 1);
    // The copied submenu's action still reaches the original action's triggered handler.
    copies[2]->menu()->actions()[0]->trigger();
    EXPECT_EQ(plainTriggers, 1);
    // The sources keep their own items.
    EXPECT_EQ(a.actions().size(), 1);
    EXPECT_EQ(b.actions().size(), 1);
}

} // namespace
