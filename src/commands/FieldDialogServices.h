#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>
#include <string>
#include <vector>

class TDoc;
class TDocObjFormatParams;
struct TGenerateTOC_Options;
struct TInsertNote_Options;
struct TNoteSettings;

// The dialogs that the field, note, index and insert commands open. The user interface
// fills the table at start-up; until a dialog exists its entry answers "cancelled", and
// the enabling rule greys the commands that need it.
// Stand-in until the field, note, index and insert dialogs are built: every dialog is
// absent and cancelled.
class TFieldDialogServices
{
public:
    virtual ~TFieldDialogServices() = default;

    virtual bool HasEditFieldDialog() const { return false; }
    // The Field dialog on a document: edits the field type (-1: none preset) and the
    // instructions of the fields it was opened for (keyword first; one empty instruction
    // for a new field); true on OK, each instruction then holding what follows the
    // chosen type's keyword.
    virtual bool EditFieldDialog(TDoc& /*doc*/, int32_t& /*fieldType*/,
                                 std::vector<std::u16string>& /*instructions*/)
    {
        return false;
    }

    // --- Dialogs of the bookmark, hyperlink, note, table-of-contents and index commands
    //     (commands/FieldCommands.cpp, LinkCommands.cpp, NoteCommands.cpp,
    //     IndexCommands.cpp) ------------------------------------------------------------
    // Stand-ins until these dialogs are built: each is absent and answers "cancelled".

    // The hyperlink dialog in a mode (the command that opens it: insert or edit), modal.
    virtual bool HasHyperlinkForm() const { return false; }
    virtual void ShowHyperlinkForm(int32_t /*mode*/) {}
    // The table-of-contents dialog: edits the options; true on OK.
    virtual bool HasTocDialog() const { return false; }
    virtual bool ShowTOCDialog(TGenerateTOC_Options& /*options*/) { return false; }
    // The note options dialog in mode 0 (with an Insert button), 1 (options only) or 2 (a
    // page of the Control Board: no Insert, Convert, custom mark or scope): edits
    // the numbering records of both note kinds, the insertion options and the scope they
    // apply to. Answers NoteDialogInsert, NoteDialogCancel or NoteDialogApply.
    static constexpr int32_t NoteDialogInsert = 0;
    static constexpr int32_t NoteDialogCancel = 1;
    static constexpr int32_t NoteDialogApply = 2;
    virtual bool HasNoteOptionsDialog() const { return false; }
    virtual int32_t EditNoteOptions(int32_t /*mode*/, TNoteSettings& /*footnotes*/,
                                    TNoteSettings& /*endnotes*/,
                                    TInsertNote_Options& /*options*/, int32_t& /*scope*/)
    {
        return NoteDialogCancel;
    }
    // The index dialog: edits an INDEX instruction, told whether the caret's paragraph is
    // in a table; true on OK.
    virtual bool HasIndexFieldDialog() const { return false; }
    virtual bool EditIndexField(std::u16string& /*instruction*/, bool /*inTable*/)
    {
        return false;
    }
    // The index entry dialog: edits an XE instruction. Answers IndexEntryCancelled,
    // IndexEntryMark (this place) or IndexEntryMarkAll (every occurrence of the text).
    static constexpr int32_t IndexEntryCancelled = 0;
    static constexpr int32_t IndexEntryMark = 1;
    static constexpr int32_t IndexEntryMarkAll = 8;
    virtual bool HasIndexEntryDialog() const { return false; }
    virtual int32_t EditIndexEntry(std::u16string& /*instruction*/) { return IndexEntryCancelled; }
    // The pop-up string chooser at the caret: the index of the chosen item, -1 for none.
    virtual bool HasStringListPopup() const { return false; }
    virtual int32_t ShowStringListPopup(const std::vector<std::string>& /*items*/) { return -1; }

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
    virtual bool EditHorizontalLine(TDocObjFormatParams& /*params*/, int32_t /*width*/)
    {
        return false;
    }
    // The modeless Insert Symbol dialog: made on first use, brought to the front; or
    // brought to the front showing a symbol of a font.
    virtual bool HasInsertSymbolDialog() const { return false; }
    virtual void ActivateInsertSymbolDialog() {}
    virtual void ShowInsertSymbolForm(const std::string& /*fontName*/, int32_t /*symbol*/) {}
    // The modal symbol picker, opened on a font and a character code; on OK both hold the
    // chosen symbol and the answer is true.
    virtual bool HasSymbolPicker() const { return false; }
    virtual bool PickSymbol(std::string& /*fontName*/, int32_t& /*symbol*/) { return false; }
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
