#pragma once

#include "foundation/ServiceTable.h"
#include "io/ListGallery.h"

#include <cstdint>
#include <string>

class TAutoList;
class TDoc;
class TStyleList;
struct TFormatStyleListInfo;
struct TListLevel;
struct TPageParams;
struct TParFormat;

// The dialogs, the List Gallery and the Control Board pages that the paragraph and list
// commands use. The user interface fills the table at start-up; until a part exists its
// entry answers "absent" or "cancelled", and the command that needs it is not handled.
// The program installs its List Gallery (TListGalleryServices). Stand-in until the
// paragraph, style and list dialogs and the Lists and Styles pages are built: they are
// absent.
class TParagraphDialogServices
{
public:
    virtual ~TParagraphDialogServices() = default;

    // --- Dialogs -------------------------------------------------------------------
    // The "Paragraph Format" dialog: edits the record with the page settings of the
    // caret's section; flags bit 0 lets fields stay unset (mixed). True on OK.
    virtual bool HasParagraphFormatDialog() const { return false; }
    virtual bool ShowParagraphFormatDialog(TParFormat& /*format*/,
                                           const TPageParams& /*pageParams*/, uint8_t /*flags*/,
                                           int32_t /*helpTopic*/)
    {
        return false;
    }
    // The style name dialog, listing the document's styles; true on OK.
    virtual bool HasStyleNameDialog() const { return false; }
    virtual bool AskStyleName(std::string& /*name*/) { return false; }
    // The style manager on a copy of the style list; true on OK, the info then carrying
    // the new list when something changed, and the style to apply (Apply). preselected is
    // a style index, -1 for none.
    virtual bool HasStyleManager() const { return false; }
    virtual bool EditStyleList(TFormatStyleListInfo& /*info*/, const TStyleList& /*styles*/,
                               int32_t /*preselected*/)
    {
        return false;
    }
    // The bullet symbol and bullet picture choosers: edit the level; true when chosen.
    virtual bool HasBulletSymbolDialog() const { return false; }
    virtual bool ChooseBulletSymbol(TListLevel& /*level*/) { return false; }
    virtual bool HasBulletPictureDialog() const { return false; }
    virtual bool ChooseBulletPicture(TListLevel& /*level*/, TDoc& /*doc*/) { return false; }

    // --- List Gallery ----------------------------------------------------------------
    // Kinds of the gallery's collections, as TAutoList::Kind answers them.
    enum : int32_t
    {
        lgBullets = glBulleted,
        lgNumbered = glNumbered,
        lgOutline = glOutline,
    };
    virtual bool HasListGallery() const { return false; }
    // Loads the gallery once.
    virtual void LoadListGallery() {}
    // The collection of a kind: its size and its lists (nullptr outside it).
    virtual int32_t GalleryListCount(int32_t /*kind*/) const { return 0; }
    virtual const TAutoList* GalleryList(int32_t /*kind*/, int32_t /*index*/) const
    {
        return nullptr;
    }

    // --- Lists page ------------------------------------------------------------------
    // Selects every paragraph of the highlighted list, or reports that it has none.
    virtual void SelectListInDocument() {}
    // The list box loses its selection and the document's remembered choice is cleared.
    virtual void ForgetListSelection(TDoc& /*doc*/) {}

    // --- Styles page -----------------------------------------------------------------
    virtual bool HasStylesPage() const { return false; }
    // 9600 new, 9601 modify, 9625 import: runs on a copy of the style list and applies
    // the result as one document operation.
    virtual void ExecuteStylePanelCommand(int32_t /*commandId*/) {}
    // Deletes the highlighted style after confirmation.
    virtual void DeleteSelectedStyle() {}
    // Selects every paragraph of the highlighted style.
    virtual void SelectStyleParagraphs() {}
    // The highlighted style was updated from the selection: the page remembers it as the
    // document's last updated style.
    virtual void NoteUpdatedStyle(TDoc& /*doc*/, int32_t /*style*/) {}
};

inline TParagraphDialogServices& GetParagraphDialogServices()
{
    return ServiceTable<TParagraphDialogServices>();
}

// nullptr puts back the absent parts.
inline void SetParagraphDialogServices(TParagraphDialogServices* services)
{
    SetServiceTable(services);
}
