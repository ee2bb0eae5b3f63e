#pragma once

#include "commands/ToolsDialogServices.h"
#include "controls/FormEx.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QFont>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class TPersonalizeWizard;

// "Quick Personalization": the pages of the wizard beside a side panel with the step
// count and under a heading with the page's title. Every choice goes into the running
// program at once, through the wizard; the form only shows it.
class TPersonalizeForm : public TFormEx
{
    Q_OBJECT

public:
    TPersonalizeForm(TPersonalizeWizard& wizard, QWidget* owner = nullptr);
    ~TPersonalizeForm() override;

    QPushButton* BackBtn() const { return m_backBtn; }
    QPushButton* NextBtn() const { return m_nextBtn; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }
    QPushButton* InfoBtn() const { return m_infoBtn; }
    QWidget* SidePanel() const { return m_sidePanel; }
    QWidget* HeadingPanel() const { return m_headingPanel; }
    QWidget* ColorBoxes() const { return m_colorBoxes; }
    QListWidget* SchemeList() const { return m_schemeList; }
    QTimer* Timer() const { return m_timer; }
    TPersonalizeWizard& Wizard() const { return m_wizard; }

    // Shows the current page with the program's settings of the moment.
    void ShowPage();
    // The "Step" heading font: 16 points bold.
    const QFont& HeadingFont() const { return m_headingFont; }

protected:
    bool CloseQuery() override;

private:
    QWidget* MakeToolbarStylePage();
    QWidget* MakeButtonsPage();
    QWidget* MakeColorPage();
    QWidget* MakeDocBarPage();
    QWidget* MakeAutoHidePage();
    QWidget* MakeControlBoardPage();
    QWidget* MakeRulersPage();
    QWidget* MakeSchemePage();
    QWidget* MakeSoundsPage();
    QWidget* MakeBackupPage();
    QCheckBox* AddCheckBox(const char* caption, QLayout* layout, QWidget* parent,
                           void (TPersonalizeWizard::*set)(bool));
    QButtonGroup* AddGroup(QWidget* parent, void (TPersonalizeWizard::*set)(uint8_t));
    // A panel under the choice it belongs to, indented.
    QWidget* AddIndentedPanel(QVBoxLayout* layout, QWidget* page, QVBoxLayout*& inner);
    void FillSchemes();
    void ShowPageControls();
    // A control's event, unless the form is filling its controls.
    template <typename TCall>
    void OnControl(TCall call);
    void NextClick();
    void BackClick();

    TPersonalizeWizard& m_wizard;
    QFont m_headingFont;
    // Control events count only while it is set: filling the controls is not a choice.
    bool m_updating { true };
    bool m_cancelConfirmed { false };

    QWidget* m_sidePanel { nullptr };
    QWidget* m_headingPanel { nullptr };
    QStackedWidget* m_pages { nullptr };
    QPushButton* m_backBtn { nullptr };
    QPushButton* m_nextBtn { nullptr };
    QPushButton* m_cancelBtn { nullptr };
    QPushButton* m_infoBtn { nullptr };
    QTimer* m_timer { nullptr };

    QRadioButton* m_toolBandsRb { nullptr };
    QRadioButton* m_classicRb { nullptr };
    QButtonGroup* m_sizeGroup { nullptr };
    QButtonGroup* m_spacingGroup { nullptr };
    QWidget* m_colorBoxes { nullptr };
    QCheckBox* m_docBarCb { nullptr };
    QWidget* m_docBarPositions { nullptr };
    QButtonGroup* m_docBarAlignGroup { nullptr };
    QCheckBox* m_docBarHideCb { nullptr };
    QCheckBox* m_autoHideCb { nullptr };
    QCheckBox* m_controlBoardCb { nullptr };
    QWidget* m_controlBoardSides { nullptr };
    QButtonGroup* m_controlBoardGroup { nullptr };
    QCheckBox* m_rulersCb { nullptr };
    QListWidget* m_schemeList { nullptr };
    QCheckBox* m_soundsCb { nullptr };
    QCheckBox* m_backupCb { nullptr };
    QPushButton* m_customizeBtn { nullptr };
};

// Runs the whole wizard modally; a first run ends with a notice either way.
void ShowQuickPersonalization(bool firstRun);

// The first start of the program offers the wizard (the run count is 0, or the user asked
// for it through the settings).
void OfferQuickPersonalization();

// The Tools commands' dialogs: the toolbar customisation dialog's and the wizard.
class TPersonalizeToolsServices : public TToolsDialogServices
{
public:
    bool HasToolbarCustomization() const override;
    void ShowToolbarCustomization() override;
    bool HasQuickPersonalization() const override { return true; }
    void ShowQuickPersonalization() override { ::ShowQuickPersonalization(false); }
    bool HasEnvelopes() const override { return true; }
    void ShowEnvelopes() override;
};
TPersonalizeToolsServices& PersonalizeToolsServices();
