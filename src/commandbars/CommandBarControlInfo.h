#pragma once

#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"

#include <cstdint>

// What the hover and drag behaviour read of a bar's control, whether a button or a combo.

// The control's command (its tag); 0 for any other widget.
inline int32_t CommandBarControlTag(const QWidget* control)
{
    if (const auto* button = qobject_cast<const TCommandBarButton*>(control))
        return button->Tag;
    if (const auto* combo = qobject_cast<const TCommandBarComboBox*>(control))
        return combo->Tag;
    return 0;
}

// The index of the control's entry in its bar's command list; -1 for any other widget.
inline int32_t CommandBarControlListIndex(const QWidget* control)
{
    if (const auto* button = qobject_cast<const TCommandBarButton*>(control))
        return button->ListIndex;
    if (const auto* combo = qobject_cast<const TCommandBarComboBox*>(control))
        return combo->ListIndex;
    return -1;
}
