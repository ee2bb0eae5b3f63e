#pragma once

#include "controls/FloatingForm.h"
#include "panels/FindReplaceCore.h"

#include <array>
#include <cstdint>
#include <vector>

#include <QPointer>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabBar;
class TComboBoxW;
class TCommandBar;
class TCommandBarButton;

// The one "Find / Replace" window: a floating tool window over the main window that
// shows the search core's state (texts, histories, options, formats, scope) and hands
// the user's actions to it. Made hidden at start-up; hiding keeps its state.
class TFindReplaceForm : public TFloatingNonModalForm, public TFindReplaceHost
{
    Q_OBJECT

public:
    static constexpr int32_t HelpTopicId = 6000;

    TFindReplaceForm(QWidget* owner, TFindReplaceCore& core);
    ~TFindReplaceForm() override;

    TFindReplaceCore& Core() const { return m_core; }

    // --- TFindReplaceHost ---
    bool IsShown() const override;
    bool IsActive() const override;
    void ArrangeControls(bool resize) override;
    void ShowWithFocus(TFindReplaceBox box) override;
    void ShowFindReplace(int32_t tab) override;
    void Hide() override;
    void UpdateScopeControls() override;
    void FocusDocument() override;
    void FocusWindow() override;
    void EnableOtherWindows(bool enable) override;
    void SetBusyCursor(bool busy) override;
    void ProcessPendingMessages() override;

    // The stored state: the core's, and the window's position.
    void LoadSettings(const TSavedWindowState::TFindReplace& saved);
    void SaveSettings(TSavedWindowState::TFindReplace& saved) const;

    // The control whose "&" mnemonic the key is (a label stands for its buddy); nullptr for
    // none. The main window's menu mnemonics also reach a tool window: the window's own
    // win while it is active.
    QWidget* MnemonicTarget(const QKeyEvent& key) const;
    // Does what the mnemonic of the control does; false for none.
    bool RunMnemonic(const QKeyEvent& key);

    // Puts the core's state and the window's position into the settings to be saved.
    void StoreSettings() const;

    // Rebuilds the special-symbol menu for the box and pops it up under its button.
    void ShowSpecialSymbolMenu(TFindReplaceBox box);

    // --- controls ---
    QTabBar* Tabs { nullptr };
    QFrame* Page { nullptr };
    QWidget* Panel { nullptr };
    QLabel* FindLabel { nullptr };
    TComboBoxW* FindBox { nullptr };
    QLabel* ReplaceLabel { nullptr };
    TComboBoxW* ReplaceBox { nullptr };
    QCheckBox* FindFormatCheck { nullptr };
    QCheckBox* ReplaceFormatCheck { nullptr };
    QPushButton* FindNextButton { nullptr };
    QPushButton* SelectAllButton { nullptr };
    QPushButton* ReplaceButton { nullptr };
    QPushButton* ReplaceAllButton { nullptr };
    QPushButton* MoreButton { nullptr };
    QPushButton* CloseButton { nullptr };
    QWidget* OptionsPanel { nullptr };
    QCheckBox* WholeWordsCheck { nullptr };
    QCheckBox* ExactMatchCheck { nullptr };
    QCheckBox* WildcardsCheck { nullptr };
    QComboBox* DirectionList { nullptr };
    QWidget* ScopePanel { nullptr };
    QLabel* ScopeLabel { nullptr };
    QLabel* ScopeChoiceLabel { nullptr };
    QRadioButton* SelectionRadio { nullptr };
    QRadioButton* WholeDocumentRadio { nullptr };
    // Beside the Find box and beside the Replace box; under each, its format bar.
    std::array<TCommandBarButton*, 2> SpecialSymbolButtons {};
    std::array<TCommandBar*, 2> FormatBars {};
    // Built anew at each showing; nullptr before the first.
    QPointer<QMenu> SpecialSymbolMenu;

protected:
    bool CloseQuery() override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateControls();
    void CreateSymbolButton(TFindReplaceBox box);
    void CreateFormatBar(TFindReplaceBox box);
    void PlaceControls(bool resize);
    void ShowBoxTexts();
    void UpdateFormatHints();
    void UpdateMoreButton();
    void OnBoxTextChanged(TFindReplaceBox box, const QString& text);
    void OnTabChanged(int index);
    // Runs a search command of the core on the active document, unless one runs.
    template <class TCommand>
    void RunCommand(TCommand command);
    TComboBoxW* Box(TFindReplaceBox box) const;

    TFindReplaceCore& m_core;
    // The windows this one disabled for a search, enabled again afterwards.
    std::vector<QPointer<QWidget>> m_disabledWindows;
    bool m_busyCursor { false };
    bool m_arranging { false };
};

// Lets Esc through to a running search and keeps other input away meanwhile: while the
// command state's searching flag is set and a search has registered the Esc key, Esc
// raises the cancel flag and every other key and mouse button to the program's windows
// is swallowed, except while a modal dialog (a question or report of the search) is up.
// One filter on the application, installed with the window.
class TSearchInputFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
