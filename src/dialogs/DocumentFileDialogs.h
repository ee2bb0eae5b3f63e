#pragma once

#include "documents/DocumentDialogServices.h"

#include <string_view>

#include <QPointer>
#include <QStringList>

class QWidget;
class TExOpenDialog;
class TExSaveDialog;
class TOpenPictureDialog;
class TSavePictureDialog;

// The main window's document file dialogs, one object of each kind for the whole run,
// each with its title, filters, preview and the dispatcher's folder history of its kind.
// They are made on first use.
class TDocumentFileDialogs : public TDocumentDialogServices
{
public:
    explicit TDocumentFileDialogs(QWidget* parent);
    ~TDocumentFileDialogs() override;
    TDocumentFileDialogs(const TDocumentFileDialogs&) = delete;
    TDocumentFileDialogs& operator=(const TDocumentFileDialogs&) = delete;

    bool HasPictureOpenDialog() const override { return true; }
    std::vector<std::string> ShowPictureOpenDialog(const std::string& initialFolder) override;
    std::optional<std::string> ShowSaveDialog(const std::string& title,
                                              const std::string& proposedName,
                                              int32_t& filterIndex) override;
    std::optional<std::string> ShowSavePictureDialog(const std::string& title,
                                                     const std::string& initialFolder,
                                                     const std::string& proposedName,
                                                     int32_t& typeIndex) override;
    std::vector<std::string> ShowOpenDialog(int32_t& filterIndex, bool& readOnly) override;
    bool OpenDialogMultiSelect() const override;
    void SetOpenDialogMultiSelect(bool on) override;
    std::vector<std::string> ShowOpenDialogTitled(const std::string& title) override;
    bool ChooseTemplateFile(std::string& name, const std::string& title) override;
    std::optional<std::string> ShowOpenProjectDialog() override;
    std::optional<std::string> ShowSaveProjectDialog(const std::string& proposedName) override;
    std::optional<std::string> ShowSaveZipDialog(const std::string& proposedName) override;
    std::optional<std::string> ShowSaveWebPageDialog(const std::string& proposedName) override;

    TExOpenDialog& OpenDocDlg();
    TOpenPictureDialog& OpenPicDlg();
    TExSaveDialog& SaveAsDlg();
    TSavePictureDialog& SavePictDlg();
    TExSaveDialog& SaveAsZipDlg();
    TExSaveDialog& SaveAsWebDlg();
    TExOpenDialog& OpenDocProjectDlg();
    TExSaveDialog& SaveDocProjectDlg();

private:
    QWidget* m_parent;
    // The owner may go first and take its children along.
    QPointer<TExOpenDialog> m_openDocDlg;
    QPointer<TOpenPictureDialog> m_openPicDlg;
    QPointer<TExSaveDialog> m_saveAsDlg;
    QPointer<TSavePictureDialog> m_savePictDlg;
    QPointer<TExSaveDialog> m_saveAsZipDlg;
    QPointer<TExSaveDialog> m_saveAsWebDlg;
    QPointer<TExOpenDialog> m_openDocProjectDlg;
    QPointer<TExSaveDialog> m_saveDocProjectDlg;
};

// The dialog filters of a "name|masks|name|masks" filter string, each "name (masks)"
// with the masks separated by spaces; "*.*" matches every file, as it does on Windows.
QStringList FileDialogNameFilters(std::string_view filter);
// The extension the first mask of a dialog filter gives a name: "rtf" of
// "Rich Text (*.rtf *.txt)"; none for "*".
QString FirstMaskExtension(const QString& filter);

// The filters of the picture dialogs: every picture type the program reads, all of
// them, and all files.
const char* OpenPictureFilter();
