#pragma once

// Makes the running program follow the current toolbar settings: the pictures are drawn
// again for the button size and spacing, and the main window builds its bars and the
// Document Bar again and refreshes at once. The customization dialog runs it after every
// change; the toolbar style commands and the personalization wizard run it too.
void ApplyToolbarSettings();
