#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the settings keep of windows and dialogs that are not options: where the main
// window and the Find and Replace window were, and the last choices of file dialogs. The
// options holder reads them at start-up and writes them back at shut-down; a window that
// exists takes its values from here when it opens and puts them back before a save, so a
// window never shown in a run keeps what was read.
struct TSavedWindowState
{
    // Main window placement ("Internal\MainWnd") in screen pixels.
    struct TMainWindow
    {
        int32_t State { 2 }; // 0 normal, 1 minimized, 2 maximized
        int32_t Left { 0 };
        int32_t Top { 0 };
        int32_t Width { 0 }; // 0 = nothing read yet: the screen's default placement
        int32_t Height { 0 };
    };

    // The Find and Replace window ("Internal\FindReplace").
    struct TFindReplace
    {
        static constexpr int32_t NoPosition = INT32_MIN;

        int32_t Left { NoPosition };
        int32_t Top { NoPosition };
        uint8_t Size { 0 };      // 0 compact, 1 full
        uint8_t TextFlags { 0 }; // the search options
        // Most recent first.
        std::vector<std::u16string> FindHistory;
        std::vector<std::u16string> ReplaceHistory;
    };

    TMainWindow MainWindow;
    TFindReplace FindReplace;
    // Filter indexes and the list view mode of the file dialogs.
    int32_t OpenDocDialogFilter { 8 };
    int32_t OpenPictureDialogFilter { 11 };
    int32_t SavePictureDialogFilter { 1 };
    int32_t FileDialogViewMode { 28715 };
};
