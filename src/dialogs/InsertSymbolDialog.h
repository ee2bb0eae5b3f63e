#pragma once

#include "controls/FormEx.h"
#include "dialogs/InsertSymbolCore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TCharMap;

// The "Symbols & Characters" window: a character of any installed font, or one of the
// special characters, inserted into the active document; favourite symbols of their own
// fonts. One instance serves as a stay-on-top tool window and as a modal picker.
class TInsertSymbolForm : public TFormEx
{
    Q_OBJECT

public:
    // Picker modes: the tool window, a pick with a choice of font, a pick from one font.
    static constexpr int32_t ModeTool = 0;
    static constexpr int32_t ModePickFont = 1;
    static constexpr int32_t ModePickOne = 2;

    explicit TInsertSymbolForm(QWidget* owner = nullptr);
    ~TInsertSymbolForm() override;

    // Sets the main grid's font, selects the code and shows the first page.
    void ShowCharacter(const std::string& fontName, int32_t code);
    // Inserts the character of the code box (or picks it in picker mode); what the
    // Insert button and a double-click in a grid do.
    void InsertClick();
    // Saves the character of the code box (or the chosen special character) as a clip in
    // the "Symbols" folder of the Clip Library; true when the file is there.
    bool AddToClipLibrary();
    // Copies the character of the code box (or the special character) to the clipboard.
    bool SendToClipboard();
    void AddFavourite();
    void DeleteFavourite();

    TCharMap& CharMap() const { return *m_charMap; }
    TCharMap& FavCharMap() const { return *m_favCharMap; }
    TCharMap& MapInUse() const { return *m_mapInUse; }
    QComboBox& FontBox() const { return *m_fontBox; }
    QComboBox& SubsetBox() const { return *m_subsetBox; }
    QLineEdit& CodeEdit() const { return *m_codeEdit; }
    QRadioButton& HexButton() const { return *m_hexButton; }
    QRadioButton& DecButton() const { return *m_decButton; }
    QLineEdit& HotKeyEdit() const { return *m_hotKeyEdit; }
    QPushButton& HotKeyButton() const { return *m_hotKeyButton; }
    QPushButton& InsertButton() const { return *m_insertButton; }
    QPushButton& CloseButton() const { return *m_closeButton; }
    QTabWidget& Pages() const { return *m_pages; }
    QListWidget& SpecialList() const { return *m_specialList; }
    const std::vector<TFavSymbol>& Favourites() const { return m_favourites; }

    // The modal pick: the chosen code (0 when cancelled) and its font in fontName.
    int32_t Pick(std::string& fontName, int32_t code, const std::vector<char16_t>* allowed,
                 int32_t mode);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The character Insert takes: the grid it is current in, its code and font. Nothing
    // when the code box is invalid or the font lacks the code (the user was told, and
    // perhaps another font was chosen).
    struct TResolvedChar
    {
        TCharMap* Target;
        int32_t Code;
        std::string Font;
    };
    std::optional<TResolvedChar> ResolveChar();
    bool ExportSymbol(bool toClipLibrary);
    void BuildControls();
    void SyncFontBox();
    void FillSubsets(const std::vector<int32_t>& subsets);
    void SubsetChosen();
    void FontChosen();
    void CodeTyped();
    void BaseSwitched();
    void ShowCode(char16_t code);
    void UpdateHotKey();
    // Change...: the item hot-key dialog on the symbol of the code box.
    void ChangeHotKey();
    void UpdateButtons();
    void RememberCharacter();
    void LoadFavourites();
    void ShowFavourites();
    void StoreFavourites();
    void SetMapInUse(TCharMap* map);
    bool HexCodes() const;
    // The special character page's item: its command through the command manager.
    void InsertSpecial();
    // The controls of the tool window that the picker hides.
    void ShowToolControls(bool show);

    TCharMap* m_charMap { nullptr };
    TCharMap* m_favCharMap { nullptr };
    TCharMap* m_mapInUse { nullptr };
    QTabWidget* m_pages { nullptr };
    QComboBox* m_fontBox { nullptr };
    QComboBox* m_subsetBox { nullptr };
    QLabel* m_fontLabel { nullptr };
    QLabel* m_subsetLabel { nullptr };
    QLabel* m_favLabel { nullptr };
    QToolButton* m_addFavButton { nullptr };
    QToolButton* m_delFavButton { nullptr };
    QLineEdit* m_codeEdit { nullptr };
    QRadioButton* m_decButton { nullptr };
    QRadioButton* m_hexButton { nullptr };
    QLabel* m_hotKeyLabel { nullptr };
    QLineEdit* m_hotKeyEdit { nullptr };
    QPushButton* m_hotKeyButton { nullptr };
    QListWidget* m_specialList { nullptr };
    QPushButton* m_clipButton { nullptr };
    QPushButton* m_copyButton { nullptr };
    QPushButton* m_insertButton { nullptr };
    QPushButton* m_closeButton { nullptr };
    std::vector<TFavSymbol> m_favourites;
    int32_t m_mode { ModeTool };
    bool m_reactions { false };
};

// The runners of the Insert Symbol entries of the field dialog services.
bool HasInsertSymbolDialog();
// Makes the window on first use; brings it to the front, or shows it.
void ActivateInsertSymbolDialog();
// Brings the window to the front showing a symbol of a font.
void ShowInsertSymbolForm(const std::string& fontName, int32_t symbol);
// The modal picker (mode 1: with a choice of font, 2: from the given font only; allowed
// codes replace the font's own when given): the chosen code, 0 when cancelled, and the
// chosen font in fontName.
int32_t ShowInsertSymbolDialog(std::string& fontName, int32_t code,
                               const std::vector<char16_t>* allowed, int32_t mode);
// The window when it exists.
TInsertSymbolForm* InsertSymbolFormInstance();
// Frees the window (at shut-down).
void FreeInsertSymbolForm();
