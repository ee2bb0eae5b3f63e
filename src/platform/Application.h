#pragma once

// The program runs with a user interface, or without one (tests, command-line tools).

// Whether the program has its user interface: a GUI application made by the program
// itself, not the off-screen one that drawing makes for itself in a program without one.
bool HasUserInterface();

// Drawing text needs a GUI application; a program without one gets an off-screen one
// that HasUserInterface does not count, so that drawing changes nothing else.
// Returns whether text can be drawn.
bool EnsureDrawingApplication();

// Lets windows repaint and timers run during a long step on the GUI thread, while the
// user's keys and clicks wait for its end. Nothing without a user interface.
void ProcessEventsWithoutInput();
