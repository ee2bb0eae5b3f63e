#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>
#include <string>
#include <vector>

class TDoc;
class TDocObject;
class TDocObjFormatParams;
struct TPageNumbering;
struct TPageParams;
struct TRowFormatRequest;
struct TTextRange;

// How text is cut into cells, or cells are joined into text.
enum TCellSeparatorKind : uint8_t
{
    csParagraphs = 0,
    csTabs = 1,
    csCommas = 2,
    csOther = 3, // the first character of the "Other" box
};

// What the Insert Table dialog edits. Mode 0 inserts a new table, mode 1 turns the
// selected text into one (the row count is then greyed).
struct TInsertTableChoice
{
    enum : uint8_t
    {
        imInsert = 0,
        imConvert = 1,
    };
    uint8_t Mode { imInsert };
    std::string Caption; // the dialog's caption: what the mode does
    int32_t Columns { 0 };
    int32_t Rows { 0 };
    int32_t MaxColumns { 0 };
    int32_t MaxRows { 0 };
    uint8_t Separator { csTabs }; // how the text to convert is cut into cells
    std::u16string Other;
    // What is converted: per selected paragraph, the character codes (TParCharCode or a
    // code-page byte) of its selected part, from which the dialog proposes a separator
    // and the table's size.
    std::vector<std::string> SelectedParts;
    // The "Default Properties" button and its "Restore" item.
    bool DefaultsEnabled { true };
    bool RestoreEnabled { false };
    // Set when "Edit" of "Default Properties" was chosen, whatever the dialog's result.
    bool EditDefaults { false };
};

// How the Convert Table to Text dialog separates the cells.
struct TTableToTextChoice
{
    uint8_t Separator { csTabs };
    std::u16string Other;
};

// The dialogs of the object, section, page and table commands. The user interface fills
// the table at start-up; until a dialog exists its entry answers "absent", and the
// command that needs it stays unhandled, so disabled.
// Stand-in until the object, section, page and table dialogs are built: every one is absent
// and cancelled.
class TObjectDialogServices
{
public:
    virtual ~TObjectDialogServices() = default;

    // Picture Format: edits the copies of the objects' formats, one per object; true on
    // OK.
    virtual bool HasPictureFormatDialog() const { return false; }
    virtual bool EditPictureFormat(const std::vector<TDocObject*>& /*objects*/,
                                   std::vector<TDocObjFormatParams>& /*formats*/)
    {
        return false;
    }

    // The Columns dialog, which applies what it edits itself.
    virtual bool HasColumnsDialog() const { return false; }
    virtual void ShowColumnsDialog(TDoc& /*doc*/) {}

    // Page Settings: edits the page record of the caret's section; on OK answers true with
    // the chosen "Apply to" scope and the paragraph range to apply it to (its start
    // paragraph NotSet when the scope alone says where).
    virtual bool HasPageSettingsDialog() const { return false; }
    virtual bool EditPageSettings(TDoc& /*doc*/, TPageParams& /*params*/, int32_t& /*scope*/,
                                  TTextRange& /*range*/)
    {
        return false;
    }

    // Page Numbering Format: edits a section's format and start number; true on OK.
    virtual bool HasPageNumberFormatDialog() const { return false; }
    virtual bool EditPageNumberFormat(TPageNumbering& /*numbering*/) { return false; }

    // The "Apply Document Template" dialog, modal; it applies what it chooses itself.
    virtual bool HasApplyTemplateDialog() const { return false; }
    virtual void ShowApplyTemplateDialog() {}

    // Insert Table / Convert Text to Table; true on OK.
    virtual bool HasInsertTableDialog() const { return false; }
    virtual bool EditInsertTable(TInsertTableChoice& /*choice*/) { return false; }

    // The four small table questions below start from the answer last given.
    // Stand-in until the table dialogs are built: that answer is taken as given, so that the
    // commands keep working.

    // Insert Cells: down (true) or right; true on OK.
    virtual bool AskInsertCells(bool& /*down*/) { return true; }

    // Delete Cells: left (true) or up; true on OK.
    virtual bool AskDeleteCells(bool& /*left*/) { return true; }

    // Split Cells of the document's selected cells: the column and row counts, each
    // limited to the given maximum; true on OK.
    virtual bool AskSplitCells(TDoc& /*doc*/, int32_t& /*columns*/, int32_t& /*rows*/,
                               int32_t /*maximum*/)
    {
        return true;
    }

    // Convert Table to Text; true on OK.
    virtual bool AskTableToText(TTableToTextChoice& /*choice*/) { return true; }

    // Table Properties on copies of the current table's rows (the request's contents,
    // one per row id), which it reads the selection into and edits; true on OK.
    virtual bool HasTablePropertiesDialog() const { return false; }
    virtual bool EditTableProperties(TDoc& /*doc*/, TRowFormatRequest& /*request*/)
    {
        return false;
    }
};

inline TObjectDialogServices& GetObjectDialogServices()
{
    return ServiceTable<TObjectDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetObjectDialogServices(TObjectDialogServices* services)
{
    SetServiceTable(services);
}

// The Control Board as the section commands use it: its Sections page (whose list
// items are the document's sections in order) and the focus of the document window.
// Stand-in until the Control Board is built: absent, nothing shown.
class TSectionsPageServices
{
public:
    virtual ~TSectionsPageServices() = default;

    virtual bool HasSectionsPage() const { return false; }
    // Whether the Control Board shows, and with the Sections page in front.
    virtual bool IsControlBoardShown() const { return false; }
    virtual bool IsSectionsPageCurrent() const { return false; }
    virtual void ShowSectionsPage() {}
    // The document's remembered section: the one the Sections page shows (an index into
    // the document's sections).
    virtual void RememberSection(TDoc& /*doc*/, int32_t /*section*/) {}
};

inline TSectionsPageServices& GetSectionsPageServices()
{
    return ServiceTable<TSectionsPageServices>();
}

// nullptr puts back the absent page.
inline void SetSectionsPageServices(TSectionsPageServices* services)
{
    SetServiceTable(services);
}
