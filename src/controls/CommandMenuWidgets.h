#pragma once

#include "commands/CommandManager.h"
#include "foundation/MenuNode.h"

#include <cstddef>
#include <vector>

#include <QObject>
#include <QString>

class QMenu;
class QMenuBar;
class QWidget;

// A command menu on screen: owns the menu tree that the command manager prepares and
// updates, and mirrors it into a QMenuBar or QMenu. Every submenu runs the command
// manager's update over the tree when it is about to show and takes over the result:
// captions (the key text after a tab; no QAction carries a shortcut), enabled, checked,
// visible, the default item in bold, and for a disabled item the reason as its tooltip.
// A click runs the item's own handler, else the command manager's common click. While
// the pointer rests on a greyed item the status bar says why it is greyed; letters typed
// with a Cyrillic or Greek layout choose items by the Latin letter of their key.
// Column breaks and toolbar pictures are not shown yet: the items stay in one column
// without pictures.
class TCommandMenu : public QObject
{
public:
    // Items of a menu other than the main menu count as pop-up menu items for the
    // commands they run.
    explicit TCommandMenu(TMenuKind kind, QObject* parent = nullptr);
    ~TCommandMenu() override;

    // The tree to fill (LoadMenuFromResource) and prepare (PrepareMenu) before building.
    TMenuNode& Root() { return m_root; }
    TMenuKind Kind() const { return m_kind; }

    // Puts the root's children into the bar or menu, replacing what they had, and
    // updates them.
    void BuildInto(QMenuBar& bar);
    void BuildInto(QMenu& menu);

    // Runs the command manager's update over the tree (when there is a manager) and
    // mirrors the tree into the widgets.
    void Update();

protected:
    // The hints of greyed items in the status bar, and menu letters typed with a
    // keyboard layout of another script.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using TPath = std::vector<size_t>;

    // What the status bar shows for the item under the pointer; empty for nothing.
    void ShowHint(const QString& text);

    void Build(QWidget& container, const TMenuNode& node, const TPath& path);
    void Sync(QWidget& container, const TMenuNode& node, const TPath& path);
    const TMenuNode* NodeAt(const TPath& path) const;
    void Click(const TPath& path, int32_t tag);

    TMenuNode m_root;
    TMenuKind m_kind { TMenuKind::Other };
    QWidget* m_container { nullptr };
    QString m_shownHint;
};
