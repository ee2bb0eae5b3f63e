#pragma once

#include <functional>
#include <string_view>

// The single objects that the document engine and the windows share: the font, colour,
// kerning, style, tab and keyboard-layout managers, the off-screen bitmap and the caret
// bitmap. Their accessors (GetFontManager, GetColorManager, ...) make an object on first
// use where nothing created it yet, so the engine also works without the start-up
// sequence (tests, tools); the program makes them all here, in a fixed order, before
// any document or window exists.

// Makes the shared objects in their fixed order. Runs after the QApplication is made
// and before the main window.
void CreateSharedManagers();
// Frees them again. Runs before the QApplication goes, since some hold fonts and
// images. Nothing may use them afterwards.
void ReleaseSharedManagers();

// Called with an object's name ("FontManager", "LangManager", ...) whenever one is made,
// so that a test can see the order of start-up; none by default.
using TSharedObjectHook = std::function<void(std::string_view name)>;
void SetSharedObjectHook(TSharedObjectHook hook);
