#pragma once

#include <cstdint>
#include <functional>

#include <QAction>

// An item of the program's menus: its command identifier (Tag), its own click handler and
// whether it is its menu's default item (drawn bold). It never carries a QAction shortcut:
// the hot-key manager owns every key, and the key text stands after a tab in the caption.
class TMenuItem : public QAction
{
    Q_OBJECT

public:
    explicit TMenuItem(QObject* parent);

    int32_t Tag() const { return m_tag; }
    void SetTag(int32_t tag) { m_tag = tag; }

    bool IsDefault() const { return m_default; }
    // Also makes the item its menu's default action once it is added to a menu.
    void SetDefault(bool isDefault) { m_default = isDefault; }

    // Run when the item is triggered; empty for none.
    std::function<void(TMenuItem&)> OnClick;

private:
    int32_t m_tag { 0 };
    bool m_default { false };
};
