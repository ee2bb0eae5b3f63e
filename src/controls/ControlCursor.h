#pragma once

class QCursor;
class QWidget;

// Gives the control the cursor and shows it at once when the mouse is over the control,
// without waiting for the next mouse move.
void SetControlCursor(QWidget* control, const QCursor& cursor);
