#include "controls/CommandMenuWidgets.h"

#include "commands/CommandMenus.h"
#include "controls/MenuItem.h"
#include "controls/MenuWidgets.h"
#include "model/LayoutManager.h"
#include "model/MainFormServices.h"
#include "platform/Keyboard.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace {

// Whether the action was made for the item as it stands: same command, same kind of
// entry. Otherwise the container is built again.
bool Matches(const QAction* action, const TMenuNode& node)
{
    const auto* item = qobject_cast<const TMenuItem*>(action);
    return item && item->Tag() == node.Tag && item->isSeparator() == node.IsSeparator() &&
           (item->menu() != nullptr) == !node.Children.empty();
}

void ApplyStates(TMenuItem& item, const TMenuNode& node, QWidget& container)
{
    ApplyMenuNodeStates(item, node);
    if (node.IsSeparator())
        return;
    QFont font = item.font();
    font.setBold(node.Default);
    item.setFont(font);
    if (auto* menu = qobject_cast<QMenu*>(&container)) {
        if (node.Default)
            menu->setDefaultAction(&item);
        else if (menu->defaultAction() == &item)
            menu->setDefaultAction(nullptr);
    }
    QString tooltip;
    TCommandManager* manager = GetCommandManager();
    if (!node.Enabled && node.Tag != cmNone && manager)
        tooltip = QString::fromStdString(DisabledCommandHint(*manager, node.Tag));
    item.setToolTip(tooltip);
    // The status bar shows the same while the pointer rests on the item.
    item.setStatusTip(tooltip);
}

// The Latin letter of a letter key of another script: the letter the key has on the US
// layout, by the key's position or, when the window system does not tell it, through the
// active keyboard layout. 0 for other keys.
char LatinLetterOf(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.size() != 1 || text[0].unicode() < 128 || !text[0].isLetter())
        return 0;
    int32_t virtualKey = VirtualKeyOfNativeScanCode(key.nativeScanCode());
    if (virtualKey == 0)
        virtualKey = GetLayoutManager().VirtualKeyOfChar(text[0].unicode());
    return virtualKey >= 'A' && virtualKey <= 'Z' ? static_cast<char>(virtualKey) : 0;
}

} // namespace

TCommandMenu::TCommandMenu(TMenuKind kind, QObject* parent) : QObject(parent), m_kind(kind) {}

TCommandMenu::~TCommandMenu()
{
    ShowHint({});
}

void TCommandMenu::ShowHint(const QString& text)
{
    if (text == m_shownHint)
        return;
    m_shownHint = text;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->ShowCommandHint(text.toStdString());
}

bool TCommandMenu::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            const QAction* action =
                menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            ShowHint(action && !action->isEnabled() ? action->statusTip() : QString());
        }
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        ShowHint({});
        break;
    case QEvent::KeyPress: {
        // Menu letters are Latin: a key of a Cyrillic or Greek layout chooses by the Latin
        // letter its key has, as the menu's Alt+letter does.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        const char letter = LatinLetterOf(*key);
        if (letter == 0)
            break;
        QKeyEvent latin(QEvent::KeyPress, Qt::Key_A + (letter - 'A'), key->modifiers(),
                        key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(),
                        QString(QChar(letter).toLower()), key->isAutoRepeat());
        QCoreApplication::sendEvent(watched, &latin);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TCommandMenu::BuildInto(QMenuBar& bar)
{
    m_container = &bar;
    Build(bar, m_root, {});
    Update();
}

void TCommandMenu::BuildInto(QMenu& menu)
{
    m_container = &menu;
    menu.setToolTipsVisible(true);
    connect(&menu, &QMenu::aboutToShow, this, [this] { Update(); });
    Build(menu, m_root, {});
    Update();
}

void TCommandMenu::Update()
{
    if (TCommandManager* manager = GetCommandManager()) {
        // The main menu's lists (favourites, recent documents, open windows) are made
        // again when they changed, before the update gives their items their states.
        if (m_kind == TMenuKind::Main)
            manager->RebuildDynamicMenus(m_root);
        manager->UpdateMenu(m_root, m_kind);
    }
    if (m_container)
        Sync(*m_container, m_root, {});
}

void TCommandMenu::Build(QWidget& container, const TMenuNode& node, const TPath& path)
{
    container.installEventFilter(this);
    // Later: the old submenu may be the one whose showing asked for this rebuild.
    for (QAction* old : container.actions()) {
        container.removeAction(old);
        if (QMenu* submenu = old->menu())
            submenu->deleteLater();
        old->deleteLater();
    }
    for (size_t i = 0; i < node.Children.size(); ++i) {
        const TMenuNode& child = node.Children[i];
        TPath childPath = path;
        childPath.push_back(i);
        auto* item = new TMenuItem(&container);
        item->SetTag(child.Tag);
        if (child.IsSeparator()) {
            item->setSeparator(true);
        } else if (!child.Children.empty()) {
            auto* submenu = new QMenu(&container);
            submenu->setToolTipsVisible(true);
            connect(submenu, &QMenu::aboutToShow, this, [this] { Update(); });
            Build(*submenu, child, childPath);
            item->setMenu(submenu);
        } else {
            const int32_t tag = child.Tag;
            item->OnClick = [this, childPath, tag](TMenuItem&) { Click(childPath, tag); };
        }
        container.addAction(item);
        ApplyStates(*item, child, container);
    }
}

void TCommandMenu::Sync(QWidget& container, const TMenuNode& node, const TPath& path)
{
    const QList<QAction*> actions = container.actions();
    bool same = actions.size() == static_cast<qsizetype>(node.Children.size());
    for (qsizetype i = 0; same && i < actions.size(); ++i)
        same = Matches(actions[i], node.Children[static_cast<size_t>(i)]);
    if (!same) {
        Build(container, node, path);
        return;
    }
    for (size_t i = 0; i < node.Children.size(); ++i) {
        const TMenuNode& child = node.Children[i];
        auto* item = static_cast<TMenuItem*>(actions[static_cast<qsizetype>(i)]);
        ApplyStates(*item, child, container);
        if (QMenu* submenu = item->menu()) {
            TPath childPath = path;
            childPath.push_back(i);
            Sync(*submenu, child, childPath);
        }
    }
}

const TMenuNode* TCommandMenu::NodeAt(const TPath& path) const
{
    const TMenuNode* node = &m_root;
    for (size_t index : path) {
        if (index >= node->Children.size())
            return nullptr;
        node = &node->Children[index];
    }
    return node;
}

void TCommandMenu::Click(const TPath& path, int32_t tag)
{
    const TMenuNode* node = NodeAt(path);
    if (node && node->Tag == tag && node->OnClick) {
        node->OnClick(*node);
        return;
    }
    if (TCommandManager* manager = GetCommandManager())
        manager->CommandClick(tag, m_kind == TMenuKind::Other);
}
