/*
 * Adds menu items that are drawn as pictures to a QMenu. A single item is a QWidgetAction whose
 * widget, when clicked, triggers the action, and the action's triggered signal runs the node's
 * click. A column block puts one TPictureItem per node in a grid inside one QWidgetAction, and
 * each item there calls its node's click directly. Each item repaints on enter and leave so that
 * its painter can draw the highlight. A left-button release inside the item closes the nearest
 * enclosing menu before the click runs.
 */
#include "commandbars/PictureMenuItem.h"

#include "foundation/MenuNode.h"

#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace {

class TPictureItem : public QWidget
{
public:
    TPictureItem(std::function<void()> onClick, QSize size, TPaintMenuPicture paint,
                 QWidget* parent)
        : QWidget(parent), m_onClick(std::move(onClick)), m_paint(std::move(paint))
    {
        // Needed for the enter and leave events that switch the highlight.
        setAttribute(Qt::WA_Hover);
        setMinimumSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A disabled item is never drawn highlighted.
        m_paint(painter, rect(), underMouse() && isEnabled());
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press dragged off the item before release does nothing, as with a button.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        // Walks up the parents, since in a column block the item's parent is the grid block, not
        // the menu.
        for (QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (auto* menu = qobject_cast<QMenu*>(up)) {
                menu->close();
                break;
            }
        m_onClick();
    }

private:
    std::function<void()> m_onClick;
    TPaintMenuPicture m_paint;
};

std::function<void()> ClickOf(const TMenuNode& node)
{
    // The node is captured by value, so the click still works after the caller's node list is
    // gone.
    return [node] {
        if (node.OnClick)
            node.OnClick(node);
    };
}

} // namespace

QWidgetAction* AddPictureMenuItem(QMenu& menu, const TMenuNode& node, QSize size,
                                  TPaintMenuPicture paint)
{
    auto* action = new QWidgetAction(&menu);
    action->setCheckable(node.Checked);
    action->setChecked(node.Checked);
    action->setEnabled(node.Enabled);
    action->setData(node.Tag);
    action->setText(QString::fromStdString(node.Caption));
    // Clicking the widget triggers the action, so the triggered connection below runs the node's
    // click.
    action->setDefaultWidget(
        new TPictureItem([action] { action->trigger(); }, size, std::move(paint), &menu));
    // The menu is the connection's context, so the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, &menu, ClickOf(node));
    menu.addAction(action);
    return action;
}

void AddPictureMenuColumns(QMenu& menu, std::span<const TMenuNode> items, QSize size,
                           const std::function<TPaintMenuPicture(const TMenuNode&)>& painterOf)
{
    if (items.empty())
        return;
    auto* block = new QWidget(&menu);
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    int column = 0;
    int row = 0;
    for (const TMenuNode& node : items) {
        // A break on the first item is ignored, so no column starts empty; e.g. A, B (break), C
        // gives A in column 0 and B and C in column 1.
        if (node.BreakColumn && row > 0) {
            ++column;
            row = 0;
        }
        // Inside the block each item runs its node's click itself; the block's one action carries
        // no node data.
        auto* item = new TPictureItem(ClickOf(node), size, painterOf(node), block);
        item->setEnabled(node.Enabled);
        grid->addWidget(item, row++, column, Qt::AlignTop);
    }
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(block);
    menu.addAction(action);
}
