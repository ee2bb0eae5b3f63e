#pragma once

#include <cstdint>

class QKeyEvent;
class QMenu;
class QWidget;
class TCommandBarButton;
class TCommandBarComboBox;
struct TMenuNode;

// Drops the menu of a button (its TToolbarMenu) under it, filled by the toolbar manager.
void PopupToolbarMenu(TCommandBarButton& button);
// A key in a toolbar combo: Enter applies the typed value, Escape gives the focus back to
// the document; both are swallowed (true), other keys pass.
bool ComboKeyPress(TCommandBarComboBox& combo, const QKeyEvent& key);
// Applies the combo's value (a picked item or its text) through the toolbar manager,
// then gives the focus back to the active document's window. A picked item's value is
// its item data (an integer) while the text still is the item's.
void ApplyComboValue(TCommandBarComboBox& combo);
// Gives the style, font and font-size combo a live preview of the highlighted item
// beside its dropped list; the combo owns it.
void AttachComboPreview(TCommandBarComboBox& combo);

// The menu of the command as it drops: the items of the filled tree, each running its
// own click or else the command manager's. The tree must outlive the menu's showing.
QMenu* MakeToolbarMenu(const TMenuNode& root, int32_t command, QWidget* parent);
// Gives the keyboard focus to the active document's window, when there is one.
void FocusActiveDocumentWindow();
