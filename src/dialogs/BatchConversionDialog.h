#pragma once

#include "controls/StdDlgForm.h"
#include "documents/BatchConversion.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TPublishingDialogServices;

// The Batch Conversion dialog: the source types, the source folder with or without its
// subfolders, the destination format and folder. OK is accepted only once the choices
// name files to convert.
class TBatConvForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TBatConvForm(const TBatchConversionChoices& choices, QWidget* owner = nullptr);

    // The choices as the controls show them.
    TBatchConversionChoices Choices() const;
    // The files OK collected.
    const std::vector<std::string>& Files() const { return m_files; }

    // Asks for a folder under the caption, starting at the one given; none when cancelled.
    std::function<std::optional<std::string>(const std::string& caption, const std::string& start)>
        BrowseForFolder;

    QCheckBox* TypeChkBx(int32_t tag) const; // tag 1 RTFChkBx .. 6 TXTChkBx
    QLineEdit* SrcPathEdt() const { return m_srcPathEdt; }
    QPushButton* SrcBrowseBtn() const { return m_srcBrowseBtn; }
    QCheckBox* SubFoldChkBx() const { return m_subFoldChkBx; }
    QComboBox* DestFmtCmbBx() const { return m_destFmtCmbBx; }
    QLineEdit* DestPathEdt() const { return m_destPathEdt; }
    QPushButton* DestBrowseBtn() const { return m_destBrowseBtn; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void Browse(QLineEdit* edit, const char* caption);

    std::array<QCheckBox*, BatchSourceTypeCount> m_typeChkBxs {};
    QLineEdit* m_srcPathEdt { nullptr };
    QPushButton* m_srcBrowseBtn { nullptr };
    QCheckBox* m_subFoldChkBx { nullptr };
    QComboBox* m_destFmtCmbBx { nullptr };
    QLineEdit* m_destPathEdt { nullptr };
    QPushButton* m_destBrowseBtn { nullptr };
    std::vector<std::string> m_files;
};

// Runs the dialog on the choices, which keep what the user left in it even on Cancel;
// true on OK with the files to convert.
bool ShowBatchConversionDialog(TBatchConversionChoices& choices, std::vector<std::string>& files);

// The Batch Conversion and Save As Web Page dialogs as the services the File commands reach.
TPublishingDialogServices& PublishingDialogServices();
