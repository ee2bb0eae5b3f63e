#pragma once

#include "controls/FormEx.h"
#include "documents/SaveAsWebPage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TColorPalComboBox;
class TDoc;

// The Save As Web Page form: the page's file, title, keywords and author, whether pictures
// go into a folder of their own, and the background colour or picture with a preview.
// It changes the "SaveAsWeb" options as the user works; whoever runs it puts them back
// on Cancel.
class TSaveAsWebForm : public TFormEx
{
    Q_OBJECT

public:
    TSaveAsWebForm(TDoc& doc, const TWebPageTexts& page, QWidget* owner = nullptr);

    // The file and texts as the fields show them.
    TWebPageTexts Page() const;

    // The web-page save dialog, preset with the name; none when cancelled.
    std::function<std::optional<std::string>(const std::string& proposed)> ChoosePageFile;
    // The open-picture dialog starting in the folder (empty: the pictures folder); the
    // chosen files, none when cancelled.
    std::function<std::vector<std::string>(const std::string& folder)> ChoosePicture;
    // Writes the page for the browser.
    std::function<void(TDoc& doc, const TWebPageTexts& page)> PreviewInBrowser;

    QLineEdit* HTMLFileNameEdt() const { return m_htmlFileNameEdt; }
    QPushButton* FileNameBtn() const { return m_fileNameBtn; }
    QLineEdit* TitleEdt() const { return m_titleEdt; }
    QLineEdit* KeywordsEdt() const { return m_keywordsEdt; }
    QLineEdit* AuthorEdt() const { return m_authorEdt; }
    QCheckBox* SepFldrChkBx() const { return m_sepFldrChkBx; }
    TColorPalComboBox* BkColorCmbBx() const { return m_bkColorCmbBx; }
    QLineEdit* PictEdit() const { return m_pictEdit; }
    QPushButton* BrowseBtn() const { return m_browseBtn; }
    QPushButton* ClearPictBtn() const { return m_clearPictBtn; }
    QLabel* BkPreviewImage() const { return m_bkPreviewImage; }
    QPushButton* PreviewBtn() const { return m_previewBtn; }
    QPushButton* SaveBtn() const { return m_saveBtn; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }

    // The background preview as it is drawn into BkPreviewImage.
    QImage RenderPreview(QSize size) const;

private:
    // Stores the fields; false (with the warning given) when the background picture is
    // set but missing.
    bool StoreForm();
    void ShowPicture();
    void UpdatePreview();
    void FileNameBtnClick();
    void BrowseBtnClick();
    void PreviewBtnClick();
    void SaveBtnClick();

    TDoc& m_doc;
    // Set while the controls are being filled: their change signals are not the user's.
    bool m_initialised { false };
    QLineEdit* m_htmlFileNameEdt { nullptr };
    QPushButton* m_fileNameBtn { nullptr };
    QLineEdit* m_titleEdt { nullptr };
    QLineEdit* m_keywordsEdt { nullptr };
    QLineEdit* m_authorEdt { nullptr };
    QCheckBox* m_sepFldrChkBx { nullptr };
    TColorPalComboBox* m_bkColorCmbBx { nullptr };
    QLineEdit* m_pictEdit { nullptr };
    QPushButton* m_browseBtn { nullptr };
    QPushButton* m_clearPictBtn { nullptr };
    QLabel* m_bkPreviewImage { nullptr };
    QPushButton* m_previewBtn { nullptr };
    QPushButton* m_saveBtn { nullptr };
    QPushButton* m_cancelBtn { nullptr };
};

// Runs the form; true on Save with the file and texts left in page.
bool ShowSaveAsWebDialog(TDoc& doc, TWebPageTexts& page);
