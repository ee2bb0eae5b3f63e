#pragma once

#include "foundation/ServiceTable.h"
#include "model/Formats.h"

#include <cstdint>

// The record the Tabs dialog edits: the document's default tab interval and the tab
// table of the current paragraphs (-1 when they differ).
struct TTabsDialogRecord
{
    int32_t DefaultTabInterval { 0 };
    int32_t TabTableIndex { -1 };
    // In: the caller edits a table only (a style, a paragraph dialog): the dialog neither
    // shows nor changes the default interval.
    bool DefaultHidden { false };
};

// The formatting dialogs that commands open. The user interface fills the table at
// start-up; until a dialog exists its entry answers "cancelled", and the enabling rule
// greys the commands that need it.
// Stand-in until the formatting dialogs are built: every dialog is absent and cancelled.
class TFormattingDialogServices
{
public:
    virtual ~TFormattingDialogServices() = default;

    virtual bool HasGoToDialog() const { return false; }
    // Shows the Go To dialog with the object kind selected (TGoToForm.SelectKind).
    virtual void ShowGoToDialog(uint8_t /*objectKind*/) {}

    virtual bool HasTabsDialog() const { return false; }
    // Edits the record; true on OK. positionPreset places the dialog.
    virtual bool ShowTabsDialog(int32_t /*positionPreset*/, TTabsDialogRecord& /*record*/)
    {
        return false;
    }

    virtual bool HasFontFormatDialog() const { return false; }
    // Edits the character format (unset fields are mixed or untouched); true on OK.
    // Flags bit 0 edits a partial format (every field may stay unset), bit 3 a find format.
    virtual bool ShowFontFormatDialog(TCharFormat& /*format*/, uint8_t /*flags*/,
                                      int32_t /*helpTopic*/)
    {
        return false;
    }

    virtual bool HasPasteSpecialDialog() const { return false; }
    // The "Paste Special" dialog: the clipboard format to paste; false when cancelled.
    virtual bool ChoosePasteFormat(int32_t& /*format*/) { return false; }

    virtual bool HasFontScaleDialog() const { return false; }
    // The "Proportional Font Scaling" dialog: the chosen percentage; false when cancelled
    // or 100 %.
    virtual bool AskFontScale(int32_t& /*percent*/) { return false; }
};

inline TFormattingDialogServices& GetFormattingDialogServices()
{
    return ServiceTable<TFormattingDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetFormattingDialogServices(TFormattingDialogServices* services)
{
    SetServiceTable(services);
}
