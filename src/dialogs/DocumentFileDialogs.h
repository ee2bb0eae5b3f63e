#pragma once

#include "documents/DocumentDialogServices.h"

#include <string_view>

#include <QStringList>

class QWidget;

// The main window's open and save dialogs for documents, with the filters of the format
// tables.
// Stand-in until the composed document dialogs are built: plain file dialogs without
// previews, folder histories or the read-only box.
class TDocumentFileDialogs : public TDocumentDialogServices
{
public:
    explicit TDocumentFileDialogs(QWidget* parent) : m_parent(parent) {}

    std::optional<std::string> ShowSaveDialog(const std::string& title,
                                              const std::string& proposedName,
                                              int32_t& filterIndex) override;
    std::vector<std::string> ShowOpenDialog(int32_t& filterIndex, bool& readOnly) override;
    std::optional<std::string> ShowSavePictureDialog(const std::string& title,
                                                     const std::string& initialFolder,
                                                     const std::string& proposedName,
                                                     int32_t& typeIndex) override;

private:
    QWidget* m_parent;
};

// The dialog filters of a "name|masks|name|masks" filter string, each "name (masks)"
// with the masks separated by spaces; "*.*" matches every file, as it does on Windows.
QStringList FileDialogNameFilters(std::string_view filter);
