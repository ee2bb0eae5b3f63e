#pragma once

#include "controls/FormEx.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QStringList>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QTimer;
class TFileList;
class TFilePreviewPanel;

// The program's open dialog: Qt's own file dialog (never the desktop's, which could not
// take our controls) with the preview panel at its right and, under the file name box,
// the "&Folders:" row with the folder history of this kind of dialog and the optional
// "Open as read-only" box. One object serves every run; callers set the public fields
// before Execute and read them afterwards.
class TExOpenDialog : public TFormEx
{
    Q_OBJECT

public:
    explicit TExOpenDialog(QWidget* owner = nullptr);
    ~TExOpenDialog() override;

    // Runs the dialog; whether the user confirmed. Afterwards InitialDir is cleared and the
    // preview forgets its last file.
    virtual bool Execute();

    std::string Title;
    // "name|masks|name|masks", as the format tables write filters.
    std::string Filter;
    // The extension a name typed without one gets, in the save dialogs.
    std::string DefaultExt;
    // 1-based; in: the filter shown first; out: the one chosen.
    int32_t FilterIndex { 1 };
    // Where the dialog starts; when empty, in the folder of FileName, else the current one.
    std::string InitialDir;
    // In: the name proposed; out: the first file chosen.
    std::string FileName;
    // The files chosen, in their order.
    std::vector<std::string> Files;
    bool MultiSelect { false };
    bool ShowPreview { true };
    // In: offer the read-only box; out: whether it was offered and checked.
    bool OpenReadOnly { false };
    // The folders of confirmed choices go there; not owned.
    TFileList* FolderHistory { nullptr };
    // Runs when the user picks another filter, before the preview is refreshed.
    std::function<void()> OnTypeChange;
    // The width of the monitor that shows the main window; tests give their own.
    std::function<int32_t()> MonitorWidth;

    // The preview's width in dialog units: the narrow panel on monitors below 1024 pixels.
    static int32_t PreviewWidthUnits(int32_t monitorWidth);

    TFilePreviewPanel* PreviewPanel() const { return m_previewPanel; }
    QFileDialog* FileDialog() const { return m_fileDialog; }
    QComboBox* FolderCombo() const { return m_folderCombo; }
    QCheckBox* ReadOnlyCheck() const { return m_readOnlyCheck; }
    // The filter chosen in the running dialog, 1-based.
    int32_t CurrentFilterIndex() const;
    QLineEdit* FileNameEdit() const;

protected:
    enum class TAcceptMode
    {
        Open,
        Save,
    };
    // Runs the composed dialog and, on confirmation, takes over the chosen files and
    // adds their folders to the history.
    bool Run(TAcceptMode mode, bool withPreview);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Called whenever the dialog has been shown or resized.
    void DoShow();
    void DoSelectionChange();
    void DoFolderChange();
    void DoTypeChange();
    void FillFolderCombo();
    void FolderComboClick(int index);
    // Selects the history entry of the folder the dialog shows, none when absent.
    void SelectCurrentFolder();
    void MakeFileDialog();
    std::string CurrentFolder() const;

    QFileDialog* m_fileDialog { nullptr };
    // The standard dialog has run once: the next run makes a new one.
    bool m_fileDialogUsed { false };
    TFilePreviewPanel* m_previewPanel { nullptr };
    QLabel* m_folderLabel { nullptr };
    QComboBox* m_folderCombo { nullptr };
    QCheckBox* m_readOnlyCheck { nullptr };
    // The selection notice comes late, so that moving through a list does not load
    // every file on the way.
    QTimer* m_selectionTimer { nullptr };
    QStringList m_filters;
    // The controls of this run have been set up.
    bool m_initialized { false };
    // The file name box's text, saved before a jump to a history folder.
    bool m_fileNameSaved { false };
    std::string m_savedFileName;
    // The file the list has selected, empty for a folder or nothing.
    std::string m_selectedFile;
};
