#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>
#include <string>
#include <vector>

// The dialogs that the field, note, index and insert commands open. The user interface
// fills the table at start-up; until a dialog exists its entry answers "cancelled", and
// the enabling rule greys the commands that need it.
// Stand-in until these dialogs are built: every dialog is absent and cancelled.
class TFieldDialogServices
{
public:
    virtual ~TFieldDialogServices() = default;

    virtual bool HasEditFieldDialog() const { return false; }
    // The Field dialog: edits the field type (-1: none preset) and the instructions of
    // the fields it was opened for (one empty instruction for a new field); true on OK.
    virtual bool EditFieldDialog(int32_t& /*fieldType*/,
                                 std::vector<std::u16string>& /*instructions*/)
    {
        return false;
    }

    // --- Date and time, horizontal line, symbol (commands/DateTimeInsertion.cpp,
    //     commands/InsertCommands.cpp) ---------------------------------------------------
    // Stand-ins until the Date and Time, Horizontal Line and Insert Symbol dialogs are
    // built: absent and cancelled.
    virtual bool HasChooseDateTimeFormat() const { return false; }
    // The Date and Time dialog on a language (a language id it may change): on OK the
    // chosen format is the language's last used one in the options; true on OK.
    virtual bool ChooseDateTimeFormat(int32_t& /*language*/) { return false; }
    virtual bool HasEditHorizontalLine() const { return false; }
    // The Horizontal Line dialog on the line's parameters for a text width (twips);
    // true on OK.
    virtual bool EditHorizontalLine(class TDocObjFormatParams& /*params*/, int32_t /*width*/)
    {
        return false;
    }
    // Gives parameters read from stored shape properties what every horizontal line has.
    // The stored text already marks the rule, so without the dialog nothing is added.
    virtual void SetHorizontalLineDefaults(class TDocObjFormatParams& /*params*/) {}
    // The modeless Insert Symbol dialog: made on first use, brought to the front.
    virtual bool HasInsertSymbolDialog() const { return false; }
    virtual void ActivateInsertSymbolDialog() {}
};

inline TFieldDialogServices& GetFieldDialogServices()
{
    return ServiceTable<TFieldDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetFieldDialogServices(TFieldDialogServices* services)
{
    SetServiceTable(services);
}
