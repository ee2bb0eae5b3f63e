#include "commandbars/PictureMenuItem.h"

#include "foundation/MenuNode.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace {

class TPictureItem : public QWidget
{
public:
    TPictureItem(QWidgetAction& action, QSize size, TPaintMenuPicture paint, QWidget* parent)
        : QWidget(parent), m_action(action), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_Hover);
        setMinimumSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter, rect(), underMouse() && isEnabled());
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        for (QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (auto* menu = qobject_cast<QMenu*>(up)) {
                menu->close();
                break;
            }
        m_action.trigger();
    }

private:
    QWidgetAction& m_action;
    TPaintMenuPicture m_paint;
};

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
    action->setDefaultWidget(new TPictureItem(*action, size, std::move(paint), &menu));
    QObject::connect(action, &QAction::triggered, &menu, [node] {
        if (node.OnClick)
            node.OnClick(node);
    });
    menu.addAction(action);
    return action;
}
