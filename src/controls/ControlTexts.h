#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Small helpers for the text of the program's controls.

// Shows the edit's whole text as its hint when the text is wider than the edit, so a
// clipped path can still be read; clears the hint otherwise.
void UpdateClippedTextHint(QLineEdit& edit);

// Gives a custom-drawn control the font family; its child controls, from the last to the
// first, get "Arial", except custom-drawn ones, which get the family in turn.
void SetCustomControlFont(QWidget& control, const QString& family);
