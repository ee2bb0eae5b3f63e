#pragma once

class QKeyEvent;
class TCommandBarButton;
class TCommandBarComboBox;

// Drops the menu of a button (its TToolbarMenu) under it, filled by the toolbar manager.
void PopupToolbarMenu(TCommandBarButton& button);
// A key in a toolbar combo: Enter applies the typed value, Escape gives the focus back to
// the document; both are swallowed (true), other keys pass.
bool ComboKeyPress(TCommandBarComboBox& combo, const QKeyEvent& key);
// Applies the combo's value (a picked item or its text) through the toolbar manager.
void ApplyComboValue(TCommandBarComboBox& combo);
