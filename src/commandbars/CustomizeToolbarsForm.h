#pragma once

#include "commandbars/CustomizeToolbars.h"
#include "commands/ToolsDialogServices.h"
#include "controls/StdDlgForm.h"

#include <memory>
#include <vector>

#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTimer;
class TCommandBar;
class TCustomizeBorderGrip;

// "Customize Toolbars": a stay-on-top window beside the real toolbars, which change live
// while it is open. Every control hands its change to TCustomizeToolbars and shows what
// that computes; OK keeps the result, Cancel or closing the window puts everything back.
// While it is open the program is in customize mode (ToolbarCustomization().Active). The
// form frees itself when it closes.
class TCustomizeToolbarsForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TCustomizeToolbarsForm(QWidget* owner = nullptr);
    ~TCustomizeToolbarsForm() override;

    // The open dialog, or nullptr.
    static TCustomizeToolbarsForm* Current();

    // Fills every control from the current settings.
    void Refresh();
    // Selects a toolbar clicked on the band meanwhile, and runs what the toolbars left
    // pending (borders to place, settings to apply after a drag).
    void SelectPendingBar();

    QRadioButton* BandBtn() const { return m_bandBtn; }
    QRadioButton* ClassicBtn() const { return m_classicBtn; }
    QListWidget* EnabledListBox() const { return m_enabledListBox; }
    QCheckBox* CustomizeContextChkBx() const { return m_customizeContextChkBx; }
    QComboBox* BtnSizeCmbBx() const { return m_btnSizeCmbBx; }
    QCheckBox* CompactChkBx() const { return m_compactChkBx; }
    QCheckBox* CatNamesChkBx() const { return m_catNamesChkBx; }
    QCheckBox* ExtHintsChkBx() const { return m_extHintsChkBx; }
    QSpinBox* RowEdt() const { return m_rowEdt; }
    QSlider* BrightnessTrackBar() const { return m_brightnessTrackBar; }
    QComboBox* ColorCmbBx() const { return m_colorCmbBx; }
    QComboBox* CatCmbBx() const { return m_catCmbBx; }
    QPushButton* DefBtn() const { return m_defBtn; }
    TCommandBar* Palette() const { return m_palette; }
    const TCustomizeToolbars& Customization() const { return *m_customization; }
    // The resize borders shown now: the toolbar's first, then its combos'.
    std::vector<TCustomizeBorderGrip*> Borders() const;

protected:
    void DlgButtonClick(QObject* sender) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void PlaceOnScreen();
    // ApplyToolbarSettings, and the borders placed again on the rebuilt toolbars.
    void ApplySettings();
    // The common change handler: runs the change unless the controls are being filled,
    // then enables "Restore Default" and refreshes when the change asks for it.
    template <typename TChange>
    void ControlChange(TChange change);
    void EnabledListChange();
    void FillEnabledList(const TCustomizeView& view);
    void FillPalette(const TCustomizeView& view);
    // The red borders of the edited toolbar and of its value combos; the old ones go.
    void PlaceBorders(const TCustomizeView& view);
    void RemoveBorders();
    void RequestIdle();
    // Ends customize mode and hands the result over; once.
    void EndCustomization(bool accepted);

    std::unique_ptr<TCustomizeToolbars> m_customization;
    QRadioButton* m_bandBtn { nullptr };
    QRadioButton* m_classicBtn { nullptr };
    QListWidget* m_enabledListBox { nullptr };
    QCheckBox* m_customizeContextChkBx { nullptr };
    QComboBox* m_btnSizeCmbBx { nullptr };
    QCheckBox* m_compactChkBx { nullptr };
    QCheckBox* m_catNamesChkBx { nullptr };
    QCheckBox* m_extHintsChkBx { nullptr };
    QLabel* m_rowLbl { nullptr };
    QSpinBox* m_rowEdt { nullptr };
    QSlider* m_brightnessTrackBar { nullptr };
    QComboBox* m_colorCmbBx { nullptr };
    std::vector<QLabel*> m_infoLbls; // InfoLbl2 to InfoLbl5
    QLabel* m_catLbl { nullptr };
    QComboBox* m_catCmbBx { nullptr };
    QLabel* m_cmdLbl { nullptr };
    QScrollArea* m_paletteArea { nullptr };
    TCommandBar* m_palette { nullptr };
    QPushButton* m_defBtn { nullptr };
    QTimer* m_idle { nullptr };
    std::vector<QPointer<TCustomizeBorderGrip>> m_borders;
    // What the list shows, so that it is rebuilt only when that changes.
    std::vector<TCustomizeBarItem> m_listedItems;
    QPointer<QWidget> m_mainWindow;
    Qt::WindowStates m_mainWindowState;
    bool m_updating { false };
    bool m_bordersPending { false };
    bool m_accepted { false };
    bool m_ended { false };
};

// The dialog as the Tools commands open it: one at a time, shown without waiting.
class TCustomizeToolbarsServices : public TToolsDialogServices
{
public:
    bool HasToolbarCustomization() const override;
    void ShowToolbarCustomization() override;
};

TCustomizeToolbarsServices& CustomizeToolbarsServices();
