#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/SoundsCore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TSoundManager;

// "Sounds": the sound scheme, the user's own wave file per event and the events switched
// off. Changes take effect at once on the sound manager's settings; Cancel puts back
// what they were when the form opened.
class TSoundSettingsForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TSoundSettingsForm(TSoundManager& manager, QWidget* owner = nullptr);

    // "Choose Sound Scheme", starting in the folder; none when cancelled.
    std::function<std::optional<std::string>(const std::string& folder)> ChooseScheme;
    // "Choose Sound File"; none when cancelled.
    std::function<std::optional<std::string>()> ChooseSoundFile;

    QLineEdit* SchemeEdt() const { return m_schemeEdt; }
    QPushButton* SchemeBrowseBtn() const { return m_schemeBrowseBtn; }
    QPushButton* RmvBtn() const { return m_rmvBtn; }
    QListWidget* EventLstBx() const { return m_eventLstBx; }
    QLineEdit* CustSndEdt() const { return m_custSndEdt; }
    QPushButton* CustSndBrowseBtn() const { return m_custSndBrowseBtn; }
    QPushButton* CustSndClearBtn() const { return m_custSndClearBtn; }
    QPushButton* PlayBtn() const { return m_playBtn; }
    QCheckBox* EnableChkBx() const { return m_enableChkBx; }
    QPushButton* EnableAllBtn() const { return m_enableAllBtn; }
    QPushButton* DisableAllBtn() const { return m_disableAllBtn; }

    // The event of the selected item; 0 without one.
    int32_t SelectedEvent() const;
    // The glyph the item of the event shows (sound_glyph).
    int32_t GlyphOf(int32_t eventId) const { return m_editor.GlyphOf(eventId); }

protected:
    // Cancel puts the settings back; every other way of closing without OK presses it.
    void DlgButtonClick(QObject* sender) override;

private:
    void ShowScheme();
    void ShowEventState();
    // The list's glyphs and the selected event's controls after a change.
    void Refresh();
    void SchemeBrowseBtnClick();
    void RmvBtnClick();
    void CustSndBrowseBtnClick();
    void CustSndClearBtnClick();
    void PlayBtnClick();
    void EnableChkBxClick();
    void EnableAllBtnClick();
    void DisableAllBtnClick();

    TSoundsEditor m_editor;
    // Set while the controls show the state: their signals are not the user's.
    bool m_showing { false };
    QLineEdit* m_schemeEdt { nullptr };
    QPushButton* m_schemeBrowseBtn { nullptr };
    QPushButton* m_rmvBtn { nullptr };
    QListWidget* m_eventLstBx { nullptr };
    QLineEdit* m_custSndEdt { nullptr };
    QPushButton* m_custSndBrowseBtn { nullptr };
    QPushButton* m_custSndClearBtn { nullptr };
    QPushButton* m_playBtn { nullptr };
    QCheckBox* m_enableChkBx { nullptr };
    QPushButton* m_enableAllBtn { nullptr };
    QPushButton* m_disableAllBtn { nullptr };
};

// Runs the form on the program's sound manager (nothing without one).
void ShowSoundsDialog();
