#pragma once

#include "commandbars/FullListPreviewLayout.h"
#include "controls/StdDlgForm.h"
#include "dialogs/DlgFormManager.h"
#include "dialogs/ListFormCore.h"
#include "layout/ListPreview.h"
#include "model/ListFormatDialog.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;
class TLevelTextEdit;
class TListGalleryBox;
class TListPaintBox;
class TUpDownEdit;
class TValidationEdit;

// The list format dialog: edits one list definition level by level on private working
// copies (one per kind), starting, when asked, from the List Gallery or from a list that
// other styles use. The caller applies the result.
class TListForm : public TStdDlgForm, private TListFormHost
{
    Q_OBJECT

public:
    TListForm(TListFormatRequest& request, TGalleryAccess& gallery, QWidget* owner = nullptr);
    ~TListForm() override;

    TListFormState& State() { return m_state; }
    TListFormGallery& Gallery() { return m_gallery; }

    // Fills every control from the working list (after every structural change).
    void RefreshControls();
    // The number boxes of the edited level; the first invalid one is reported.
    bool ValidateLevelEdits();
    // Runs a command of the gallery bars.
    void RunGalleryCommand(int32_t command);
    // Hands the result to the request (after OK).
    void TakeResult();

    QTabBar* TabCtrl1() const { return m_kindTabs; }
    QTabBar* TabCtrl2() const { return m_galleryTabs; }
    QWidget* LevelPanel() const { return m_levelPanel; }
    QWidget* BulletPanel() const { return m_bulletPanel; }
    QWidget* NumberPanel() const { return m_numberPanel; }
    QLabel* NotesLbl() const { return m_notes; }
    QListWidget* LvlLstBx() const { return m_levels; }
    QRadioButton* BulLvlRadBtn() const { return m_bulletType; }
    QRadioButton* NumLvlRadBtn() const { return m_numberType; }
    QPushButton* SymbolBtn() const { return m_symbolBtn; }
    QPushButton* BulFntBtn() const { return m_bulletFontBtn; }
    QPushButton* PictureBtn() const { return m_pictureBtn; }
    QPushButton* BulPicSizeBtn() const { return m_pictureSizeBtn; }
    QPushButton* NumFntBtn() const { return m_numberFontBtn; }
    QComboBox* NumStyleCmbBx() const { return m_numberStyle; }
    TUpDownEdit* StartAtUpDnEdt() const { return m_start; }
    TUpDownEdit* IndentBulUpDnEdt() const { return m_bulletPosition; }
    TLevelTextEdit* LevelTextEdit() const { return m_levelText; }
    QComboBox* PrevLvlNumCmbBx() const { return m_insertLevel; }
    QCheckBox* RestartChkBx() const { return m_restart; }
    QCheckBox* LegalNumChkBx() const { return m_legal; }
    QComboBox* ApplyCmbBx() const { return m_apply; }
    TListGalleryBox* LstBx() const { return m_galleryBox; }
    TListPaintBox* PreviewPntBx() const { return m_preview; }
    // The button of a gallery command; nullptr when the dialog has none.
    QToolButton* CommandButton(int32_t command) const;

protected:
    bool ValidateOnOk() override { return ValidateLevelEdits(); }

private:
    // TListFormHost
    bool ValidateEdits() override { return ValidateLevelEdits(); }
    bool Confirm(const std::string& question) override;
    void Report(const std::string& message) override;
    void Inform(const std::string& message) override;
    std::unique_ptr<TAutoList> RunNested(const std::string& caption,
                                         std::unique_ptr<TAutoList> list, int32_t flags) override;

    QWidget* BuildLevelPanel();
    QWidget* BuildBulletPanel();
    QWidget* BuildNumberPanel();
    // The level text beside the number style (simple lists) or on its own row.
    void PlaceLevelText(bool compact);
    QWidget* BuildGalleryPart();
    QToolButton* AddCommandButton(QWidget* parent, int32_t command);
    TUpDownEdit* PositionEdit(QWidget* parent);
    void ConnectChange(QObject* control);

    void ControlChange(QObject* sender);
    void FillLevelControls(TListLevel& level);
    void FillBulletControls(TListLevel& level);
    void FillNumberControls(TListLevel& level);
    void ShowPanels();
    void FillGallery();
    void ShowGalleryEntries();
    void RefreshCommands();
    void KindTabChanged(int tab);
    void GalleryTabChanged(int tab);
    void InsertLevelNumberChosen(int item);
    void LevelTextChanged();
    void ChooseSymbol();
    void ChoosePicture();
    void EditFont();
    void EditPictureSize();

    void PaintPreview(QPainter& painter, const QRect& rect);
    void PaintBullet(QPainter& painter, const QRect& rect);
    void PaintEntry(QPainter& painter, const QRect& rect, int32_t index);
    // The options for a preview of the list with the document id (0 none).
    TGenerateListPreviewOptions PreviewOptions(int32_t documentId, bool current) const;
    // The hover previews: record 0 is the preview box, record i + 1 gallery entry i.
    void RegisterPreviewHosts();
    std::optional<TListPreviewItem> FullPreviewItem(int32_t record, const QRect& rect) const;
    void DrawFullPreview(QPainter& painter, const QRect& client, int32_t record);
    TDoc& PreviewDoc();

    TListFormatRequest& m_request;
    TGalleryAccess& m_galleryAccess;
    TListFormState m_state;
    TListFormGallery m_gallery;
    TDlgFormManager m_manager;
    std::unique_ptr<TDoc> m_ownDoc;
    std::vector<TNumberStyleItem> m_numberStyles;
    std::vector<TListPreviewMetrics> m_metrics;
    // The document id of the list the dialog opened on (0 none).
    int32_t m_incomingId { 0 };
    // The next refill leaves the gallery entries as a gallery command left them.
    bool m_keepEntries { false };

    QTabBar* m_kindTabs {};
    std::vector<int32_t> m_tabKinds;
    QWidget* m_levelPanel {};
    QListWidget* m_levels {};
    QWidget* m_typePanel {};
    QRadioButton* m_bulletType {};
    QRadioButton* m_numberType {};
    QWidget* m_bulletPanel {};
    TListPaintBox* m_bulletBox {};
    QPushButton* m_symbolBtn {};
    QPushButton* m_bulletFontBtn {};
    QPushButton* m_pictureBtn {};
    QPushButton* m_pictureSizeBtn {};
    QComboBox* m_followBullet {};
    TUpDownEdit* m_bulletPosition {};
    TUpDownEdit* m_bulletText {};
    QWidget* m_numberPanel {};
    QComboBox* m_numberStyle {};
    QPushButton* m_numberFontBtn {};
    TUpDownEdit* m_start {};
    QGridLayout* m_numberGrid {};
    QLabel* m_levelTextLbl {};
    TLevelTextEdit* m_levelText {};
    QLabel* m_insertLevelLbl {};
    QComboBox* m_insertLevel {};
    QCheckBox* m_restart {};
    QCheckBox* m_legal {};
    QComboBox* m_followNumber {};
    QComboBox* m_alignment {};
    TUpDownEdit* m_numberPosition {};
    TUpDownEdit* m_numberText {};
    QLabel* m_notes {};
    TListPaintBox* m_preview {};
    QLabel* m_styleHint {};
    QWidget* m_galleryPart {};
    QTabBar* m_galleryTabs {};
    TListGalleryBox* m_galleryBox {};
    QWidget* m_galleryBar {};
    QWidget* m_styleBar {};
    QWidget* m_addBar {};
    std::map<int32_t, QToolButton*> m_commandButtons;
    QLabel* m_applyLbl {};
    QComboBox* m_apply {};
};

// Runs the dialog on the request; true on OK. What EditListFormat runs.
bool ShowListFormatDialog(TListFormatRequest& request);
