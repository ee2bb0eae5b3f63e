#pragma once

#include <cstdint>

struct TVarCommand_Param;

// The program-wide command state the document engine reads and raises around its own
// work, and the way it runs a command. The command manager, high above the engine,
// implements it and is installed at start-up; until then, and in code run without it, a
// stand-in serves that runs no command and whose state words nobody else reads.
class TCommandState
{
public:
    TCommandState() = default;
    TCommandState(const TCommandState&) = delete;
    TCommandState& operator=(const TCommandState&) = delete;
    virtual ~TCommandState() = default;

    // Whether commands run at all: false for the stand-in. Work that only makes sense for
    // a command to come takes another way, or none, when it is false.
    virtual bool RunsCommands() const { return false; }
    // Runs a plain command when it is enabled; never raises on an unknown or disabled one.
    virtual void ExecuteCommand(int32_t /*commandId*/) {}
    // Runs a value command (200000-217999) with its parameter when it is enabled.
    virtual void ExecuteVarCommand(int32_t /*commandId*/, const TVarCommand_Param& /*param*/) {}
    // Whether the command may run now.
    virtual bool IsCommandEnabled(int32_t /*commandId*/) { return false; }

    // Bits of StateFlags, which the engine reads.
    enum : uint8_t
    {
        csDragAndDrop = 0x02,        // text is dropped: what is pasted ends up selected
        csSpotlightSuspended = 0x08, // the Spotlight neither dims text nor paints its overlay
        // The Sections page of the Control Board runs a section dialog for one section:
        // the dialog offers only "This section"...
        csSectionDialogFromPanel = 0x10,
        // ...and leaves runs of continuous sections alone (the page asked already).
        csSectionDialogNoContinuousCheck = 0x20,
    };
    uint8_t StateFlags { 0 };

    // Bits of Flags. Some are owned by other parts of the program, which raise them
    // around work of their own; the state only stores them.
    enum : uint32_t
    {
        cfClipboardChanged = 0x01,
        cfMovingFragment = 0x02,
        cfBrowsing = 0x04,
        cfPlainCopy = 0x08,
        cfOneWordSpellcheck = 0x10,
        cfFavoritesChanged = 0x20,
        cfRecentDocumentsChanged = 0x40,
        cfWindowListChanged = 0x80,
        cfFromPopupMenu = 0x100,
        cfApplyingListGallery = 0x200,
        cfCopyingToMemory = 0x2000,
        cfSavingToMemory = 0x4000,
        cfSearching = 0x8000,
        cfCancelSearch = 0x10000,
        cfApplyingPaletteEntry = 0x20000,
    };
    uint32_t Flags { cfClipboardChanged | cfFavoritesChanged | cfRecentDocumentsChanged |
                     cfWindowListChanged };

    // The clipboard held something pasteable at the last clipboard check.
    bool PasteAvailable { false };
    // Table selection kinds (0 cells, 1 columns, 2 rows, 3 whole table); 255 for none.
    static constexpr uint8_t NoTableSelection = 255;
    uint8_t ClipboardTableKind { NoTableSelection };
    uint8_t CopyTableKind { NoTableSelection };
};

// The installed command state, or the stand-in while none is installed.
TCommandState& GetCommandState();
// Installs the command state (the command manager does); nullptr puts the stand-in back.
// Not owned.
void SetCommandState(TCommandState* state);
// Runs the command through the installed command state; nothing runs without one.
void ExecuteCommand(int32_t commandId);
