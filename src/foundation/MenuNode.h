#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One item of a menu as the menu resources describe it, independent of any widget
// library: the menu widgets are built from a tree of these. The root of a tree stands for
// the menu itself and carries only its children.
struct TMenuNode
{
    bool IsSeparator() const { return Caption == "-"; }

    // UTF-8; "-" is a separator, "&" marks the accelerator, a tab starts the key text.
    std::string Caption;
    // The command identifier; 0 means no command.
    int32_t Tag { 0 };
    bool Default { false };
    bool Checked { false };
    bool Enabled { true };
    bool Visible { true };
    // Starts a new column of its menu.
    bool BreakColumn { false };
    // The picture of the toolbar image strip the item shows; -1 for none.
    int32_t ImageIndex { -1 };
    // Run when the item is chosen; empty means the command manager's common click.
    std::function<void(const TMenuNode&)> OnClick;
    std::vector<TMenuNode> Children;
};
