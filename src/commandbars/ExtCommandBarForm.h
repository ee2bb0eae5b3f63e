#pragma once

#include <QWidget>

class TCommandBar;

// The borderless overflow window of a bar: what the bar's rows do not hold. It never
// takes activation; the focus stays in the document.
class TExtCommandBarForm : public QWidget
{
    Q_OBJECT

public:
    // Made for the owner bar; its Bar copies the owner's Customizable, Tag and click.
    explicit TExtCommandBarForm(TCommandBar& owner);

    TCommandBar& Bar() const { return *m_bar; }

protected:
    bool event(QEvent* event) override;

private:
    TCommandBar* m_bar { nullptr }; // a child
    TCommandBar* m_owner { nullptr };
};
