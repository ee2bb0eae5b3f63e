#pragma once

#include <cstdint>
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
    std::vector<TMenuNode> Children;
};
