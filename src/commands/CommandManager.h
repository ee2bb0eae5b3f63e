#pragma once

#include <cstdint>

// The clipboard requests a command window receives from outside the document view.
enum class TClipboardMessage
{
    Cut,
    Copy,
    Paste,
    Clear,
};

// The Edit commands the clipboard requests run.
inline constexpr int32_t cmEditCut = 3420;
inline constexpr int32_t cmEditCopy = 3340;
inline constexpr int32_t cmEditPaste = 3360;
inline constexpr int32_t cmEditClear = 3200;
// Shows or hides the special symbols (paragraph ends, tabs, spaces and other marks).
inline constexpr int32_t cmSpecialSymbols = 6000;
// View commands that header and footer editing runs.
inline constexpr int32_t cmPrintPreview = 290;
inline constexpr int32_t cmHeaderFooter = 7200;
inline constexpr int32_t cmSameAsPrevious = 7340;
inline constexpr int32_t cmSwitchHeaderFooter = 7350;
inline constexpr int32_t cmHideShowWhiteSpace = 8110;

// The command manager: runs the program's commands by their ids.
// Stand-in until the command system is built: holds only what the windows rely on so far.
class TCommandManager
{
public:
    virtual ~TCommandManager() = default;

    // Bits of StateFlags.
    enum : uint8_t
    {
        csDragAndDrop = 0x02,        // text is dropped: what is pasted ends up selected
        csSpotlightSuspended = 0x08, // the Spotlight neither dims text nor paints its overlay
    };

    // Runs the command when it is enabled.
    virtual void ExecuteCommand(int32_t commandId) = 0;

    // Runs the Edit command of a clipboard request; while that command is disabled
    // the request is swallowed all the same.
    void HandleClipboardMessage(TClipboardMessage message);

    uint8_t StateFlags { 0 };
};

int32_t ClipboardCommand(TClipboardMessage message);

// The command manager, or nullptr before it exists and after it is gone.
TCommandManager* GetCommandManager();
void SetCommandManager(TCommandManager* commandManager);
