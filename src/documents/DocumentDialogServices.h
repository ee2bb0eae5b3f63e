#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The document file dialogs that commands open. The user interface fills the table at
// start-up; until a dialog exists its entry answers "cancelled", and the enabling rule
// greys the commands that need it.
class TDocumentDialogServices
{
public:
    virtual ~TDocumentDialogServices() = default;

    virtual bool HasPictureOpenDialog() const { return false; }
    // The main window's picture-open dialog: the chosen files in their order, none when
    // cancelled. With an initial folder the dialog starts there with its file name
    // cleared; without one and without a remembered file name, in the pictures folder.
    virtual std::vector<std::string> ShowPictureOpenDialog(const std::string& /*initialFolder*/)
    {
        return {};
    }

    // The save-document dialog: the chosen file name, none when cancelled. It starts with
    // the proposed name and filter (1-based, SaveDocumentFilter) and leaves the chosen
    // filter in filterIndex.
    virtual std::optional<std::string> ShowSaveDialog(const std::string& /*title*/,
                                                      const std::string& /*proposedName*/,
                                                      int32_t& /*filterIndex*/)
    {
        return std::nullopt;
    }

    // The save-picture dialog: the chosen file name, none when cancelled. It starts in the
    // folder with the proposed file name and the picture type (0 bitmap .. 6 TIFF, as
    // TPictureFileType), and leaves the chosen type in typeIndex.
    virtual std::optional<std::string> ShowSavePictureDialog(const std::string& /*title*/,
                                                             const std::string& /*initialFolder*/,
                                                             const std::string& /*proposedName*/,
                                                             int32_t& /*typeIndex*/)
    {
        return std::nullopt;
    }

    // The open-document dialog with its read-only box offered and unchecked: the chosen
    // files in their order, none when cancelled. Leaves the chosen filter (1-based,
    // OpenDocumentFilter) in filterIndex and the box in readOnly.
    virtual std::vector<std::string> ShowOpenDialog(int32_t& /*filterIndex*/, bool& /*readOnly*/)
    {
        return {};
    }

    // Whether the open-document dialog lets several files be chosen; switched off while
    // one file must be chosen.
    virtual bool OpenDialogMultiSelect() const { return true; }
    virtual void SetOpenDialogMultiSelect(bool /*on*/) {}

    // The open-document dialog under another title, with an empty file name and no
    // read-only box: the chosen files in their order, none when cancelled.
    virtual std::vector<std::string> ShowOpenDialogTitled(const std::string& /*title*/)
    {
        return {};
    }

    // The template chooser: starts at the template name (relative to the templates
    // folder, may be empty) and leaves the chosen one there; false when cancelled.
    virtual bool ChooseTemplateFile(std::string& /*name*/, const std::string& /*title*/)
    {
        return false;
    }

    // "Open Document Project": the chosen project file, none when cancelled.
    virtual std::optional<std::string> ShowOpenProjectDialog() { return std::nullopt; }
    // "Save Document Project As...", preset with the proposed path.
    virtual std::optional<std::string> ShowSaveProjectDialog(const std::string& /*proposedName*/)
    {
        return std::nullopt;
    }
    // "Save Document(s) As Zip...", preset with the proposed file name.
    virtual std::optional<std::string> ShowSaveZipDialog(const std::string& /*proposedName*/)
    {
        return std::nullopt;
    }
    // "Save Document As Web Page...", preset with the proposed path.
    virtual std::optional<std::string> ShowSaveWebPageDialog(const std::string& /*proposedName*/)
    {
        return std::nullopt;
    }
};

inline TDocumentDialogServices& GetDocumentDialogServices()
{
    return ServiceTable<TDocumentDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetDocumentDialogServices(TDocumentDialogServices* services)
{
    SetServiceTable(services);
}
