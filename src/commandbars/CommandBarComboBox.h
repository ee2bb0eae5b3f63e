#pragma once

#include "foundation/AdvComboBox.h"

#include <cstdint>

// The value combo box of a toolbar: zoom, style, outline level, font, font size. Its Tag
// is the value command.
class TCommandBarComboBox : public TAdvComboBox
{
    Q_OBJECT

public:
    explicit TCommandBarComboBox(QWidget* owner = nullptr);

    int32_t Tag { 0 };
    int32_t ListIndex { 0 };

    void showPopup() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
};
