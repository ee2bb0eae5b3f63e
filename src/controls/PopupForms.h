#pragma once

#include <QWidget>

// A window of its own with a drop shadow, for pop-up lists. The window system draws
// the shadow of every top-level window, so nothing needs asking for.
class TShadowedForm : public QWidget
{
    Q_OBJECT

public:
    explicit TShadowedForm(QWidget* owner = nullptr);
};

// A pop-up that stays above the other windows and frees itself as soon as it loses
// the activation or a modal window blocks it: it never outlives the moment it was
// opened for.
class TPopupStayOnTopForm : public TShadowedForm
{
    Q_OBJECT

public:
    explicit TPopupStayOnTopForm(QWidget* owner = nullptr);

protected:
    bool event(QEvent* event) override;
};
