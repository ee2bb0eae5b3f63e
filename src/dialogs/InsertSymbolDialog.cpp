/*
 * Builds one shared symbol window and runs it in two roles: a stay-on-top tool that inserts a
 * character of any listed font, or a special character, into the active document, and a modal
 * picker that returns a chosen code and font. Two character grids, the main one and the
 * favourites, feed one code box. m_mapInUse names the grid the box follows, and Insert, hot keys
 * and export all parse the box's text back and check it against that grid. m_reactions is cleared
 * around each programmatic change to the controls so their handlers ignore it, and it first turns
 * true at the end of construction. Pick reconfigures the window, runs it modally and then puts
 * back everything it changed.
 */
#include "dialogs/InsertSymbolDialog.h"

#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "documents/ClipLibrary.h"
#include "documents/CommandTarget.h"
#include "foundation/CommandNumbers.h"
#include "controls/ScrollBar95.h"
#include "dialogs/CharMap.h"
#include "dialogs/HotKeyItemDialog.h"
#include "editing/OperationRequests.h"
#include "foundation/HotKeyText.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "io/SaveDocument.h"
#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/FontDescriptions.h"
#include "model/FontManager.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <memory>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Help topic registered through SetHelpTopic in the constructor.
constexpr int32_t InsertSymbolHelpTopic = 7000;
// Font the main grid opens with when the options hold no font name, and the entry SyncFontBox
// falls back to when the grid's font name is empty.
constexpr const char* DefaultSymbolFont = "Symbol";
// The character set the inserted symbol is asked in: the font's own.
constexpr uint8_t SymbolCharset = 2;

// The single form, created lazily by EnsureInstance and destroyed only by FreeInsertSymbolForm;
// every public entry point at the end of this file shares it.
std::unique_ptr<TInsertSymbolForm>& Instance()
{
    static std::unique_ptr<TInsertSymbolForm> form;
    return form;
}

// Creates the form on first use, so its controls, favourites and saved character are loaded from
// the options at that moment.
TInsertSymbolForm& EnsureInstance()
{
    if (!Instance())
        Instance() = std::make_unique<TInsertSymbolForm>();
    return *Instance();
}

// The special characters' list: the character in a serif face centred in the first
// column, the name, and the command's first hot key.
constexpr int SpecialCharRole = Qt::UserRole;
// Item data roles: each list item keeps its character and its hot-key text beside the display
// name.
constexpr int SpecialHotKeyRole = Qt::UserRole + 1;
// Pixel offsets within a row: the character is centred in the first 50 pixels, the name starts at
// 50 and the hot key at 280. The header label is sized from the hot-key offset so the headers line
// up with these columns.
constexpr int32_t SpecialNameColumn = 50;
constexpr int32_t SpecialHotKeyColumn = 280;

// Paints each special-character row in three fixed columns from the item's data roles.
class TSpecSymbolDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Fills the background and sets the pen from the selection state first, so all three texts
    // share one colour. The character is drawn between save and restore, so the name and hot key
    // go back to the painter's previous font.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight
                                                                     : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText
                                                      : QPalette::Text));
        QFont serif(QStringLiteral("Times New Roman"));
        serif.setPixelSize(option.fontMetrics.height());
        painter->save();
        painter->setFont(serif);
        painter->drawText(QRect(option.rect.left(), option.rect.top(), SpecialNameColumn,
                                option.rect.height()),
                          Qt::AlignCenter, index.data(SpecialCharRole).toString());
        painter->restore();
        const QRect text = option.rect.adjusted(SpecialNameColumn, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->drawText(option.rect.adjusted(SpecialHotKeyColumn, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(SpecialHotKeyRole).toString());
    }

    // Keeps every row at least 16 pixels tall, whatever height the style's own hint gives.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), 16));
        return size;
    }
};

} // namespace

// Order matters here. Controls are built and wired while m_reactions is still false, so the radio
// buttons and ShowCharacter below do not trigger the handlers that write the options. Reactions
// are switched on only after that.
TInsertSymbolForm::TInsertSymbolForm(QWidget* owner)
    : TFormEx(owner)
{
    setWindowTitle(QStringLiteral("Symbols & Characters"));
    // Tool window that stays on top; Pick swaps these flags for a plain dialog during a pick and
    // then restores them.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint
                   | Qt::WindowTitleHint);
    SetHelpTopic(InsertSymbolHelpTopic);
    BuildControls();
    LoadFavourites();
    // BaseSwitched returns early while m_reactions is false, so this toggle leaves the hex flag in
    // the options as it is.
    m_hexButton->setChecked(HexCodes());
    m_decButton->setChecked(!HexCodes());
    const TInsertSymbolFormState& state = GetOptions().Internal.InsertSymbol;
    // Set before ShowCharacter so that ShowCode sees the main grid as in use and syncs the subset
    // box; SetMapInUse inside ShowCharacter then returns at once.
    m_mapInUse = m_charMap;
    ShowCharacter(state.FontName.empty() ? DefaultSymbolFont : state.FontName, state.Symbol);
    // From here on, signal handlers act on the user's edits.
    m_reactions = true;
    UpdateButtons();
}

TInsertSymbolForm::~TInsertSymbolForm() = default;

// Called only from the main grid's change callback in tool mode, so each move of the tool window's
// main selection goes straight into the options.
void TInsertSymbolForm::RememberCharacter()
{
    // The settings keep the main grid's font and character; a pick leaves them alone.
    TInsertSymbolFormState& state = GetOptions().Internal.InsertSymbol;
    state.FontName = m_charMap->FontName();
    state.Symbol = m_charMap->CurrentCode();
}

// Reads the options flag on every call rather than caching it, so every caller sees a base change
// made by BaseSwitched at once.
bool TInsertSymbolForm::HexCodes() const
{
    return (GetOptions().Internal.Flags & TInternalOptions::ifSymbolCodesHex) != 0;
}

// Lays out both pages and the button row, then installs the grid callbacks and signal connections.
// The font box is filled last; addItem does not emit activated, so filling it never runs
// FontChosen.
void TInsertSymbolForm::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    outer->addWidget(m_pages);

    auto* mapPage = new QWidget(m_pages);
    auto* map = new QGridLayout(mapPage);
    m_fontLabel = new QLabel(QStringLiteral("&Font:"), mapPage);
    m_fontBox = new QComboBox(mapPage);
    m_fontBox->setMinimumContentsLength(20);
    m_fontLabel->setBuddy(m_fontBox);
    m_subsetLabel = new QLabel(QStringLiteral("&Subset:"), mapPage);
    m_subsetBox = new QComboBox(mapPage);
    m_subsetBox->setMinimumContentsLength(20);
    m_subsetLabel->setBuddy(m_subsetBox);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_fontLabel);
    boxes->addWidget(m_fontBox, 1);
    boxes->addSpacing(12);
    boxes->addWidget(m_subsetLabel);
    boxes->addWidget(m_subsetBox, 1);
    map->addLayout(boxes, 0, 0, 1, 2);

    m_charMap = new TCharMap(5, mapPage);
    map->addWidget(m_charMap, 1, 0, 1, 2);

    m_favLabel = new QLabel(QStringLiteral("Fa&vorite symbols:"), mapPage);
    m_addFavButton = new QToolButton(mapPage);
    m_addFavButton->setText(QStringLiteral("+"));
    m_addFavButton->setToolTip(QStringLiteral("Add to Favorite symbols"));
    m_delFavButton = new QToolButton(mapPage);
    m_delFavButton->setText(QStringLiteral("\u2212"));
    m_delFavButton->setToolTip(QStringLiteral("Delete Favorite symbol"));
    auto* favRow = new QHBoxLayout;
    favRow->addWidget(m_favLabel);
    favRow->addStretch(1);
    favRow->addWidget(m_addFavButton);
    favRow->addWidget(m_delFavButton);
    map->addLayout(favRow, 2, 0, 1, 2);
    m_favCharMap = new TCharMap(1, mapPage);
    m_favLabel->setBuddy(m_favCharMap);
    map->addWidget(m_favCharMap, 3, 0, 1, 2);

    auto* codeLabel = new QLabel(QStringLiteral("Symbol &code:"), mapPage);
    m_codeEdit = new QLineEdit(mapPage);
    // The box accepts up to ten characters but is sized to show nine digits.
    m_codeEdit->setMaxLength(10);
    m_codeEdit->setFixedWidth(m_codeEdit->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    codeLabel->setBuddy(m_codeEdit);
    m_decButton = new QRadioButton(QStringLiteral("&decimal"), mapPage);
    m_hexButton = new QRadioButton(QStringLiteral("&hexadecimal"), mapPage);
    m_hotKeyLabel = new QLabel(QStringLiteral("Hot key:"), mapPage);
    m_hotKeyEdit = new QLineEdit(mapPage);
    // Display only; the hot key is changed through the Change... button.
    m_hotKeyEdit->setReadOnly(true);
    m_hotKeyEdit->setFocusPolicy(Qt::NoFocus);
    m_hotKeyEdit->setBackgroundRole(QPalette::Button);
    m_hotKeyLabel->setBuddy(m_hotKeyEdit);
    m_hotKeyButton = new QPushButton(QStringLiteral("Cha&nge..."), mapPage);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(codeLabel);
    codeRow->addWidget(m_codeEdit);
    codeRow->addWidget(m_decButton);
    codeRow->addWidget(m_hexButton);
    codeRow->addSpacing(12);
    codeRow->addWidget(m_hotKeyLabel);
    codeRow->addWidget(m_hotKeyEdit, 1);
    codeRow->addWidget(m_hotKeyButton);
    map->addLayout(codeRow, 4, 0, 1, 2);
    m_pages->addTab(mapPage, QStringLiteral("Character Map"));

    auto* specialPage = new QWidget(m_pages);
    auto* special = new QGridLayout(specialPage);
    // The headers stand over their columns (the list's frame is a pixel wide).
    auto* headers = new QHBoxLayout;
    headers->setSpacing(0);
    auto* characterHeader = new QLabel(QStringLiteral("Character:"), specialPage);
    // The extra pixel covers the list's frame, so the header's right edge meets the hot-key column
    // drawn at offset 280 inside the list.
    characterHeader->setFixedWidth(SpecialHotKeyColumn + 1);
    headers->addWidget(characterHeader);
    headers->addWidget(new QLabel(QStringLiteral("Hot key:"), specialPage), 1);
    special->addLayout(headers, 0, 0, 1, 2);
    m_specialList = new QListWidget(specialPage);
    m_specialList->setItemDelegate(new TSpecSymbolDelegate(m_specialList));
    // For each special symbol: its name as display text, its single-byte Char read as code page
    // 1252 to get the shown character, and the first key bound to its command, or an empty string
    // when it has none.
    for (const TSpecSymbol& symbol : SpecSymbols) {
        auto* item = new QListWidgetItem(QString::fromUtf8(symbol.Name.data(),
                                                           static_cast<qsizetype>(symbol.Name.size())),
                                         m_specialList);
        item->setData(SpecialCharRole,
                      QString::fromStdU16String(
                          AnsiToWide(std::string(1, static_cast<char>(symbol.Char)), 1252)));
        const std::vector<uint32_t> keys = GetHotKeyManager().GetCommandKeys(symbol.Command);
        item->setData(SpecialHotKeyRole,
                      keys.empty() ? QString() : QString::fromStdString(DefaultHotKeyText(keys.front())));
    }
    // Starts with a current row, so Insert and export on this page have a row to act on.
    m_specialList->setCurrentRow(0);
    special->addWidget(m_specialList, 1, 0, 1, 2);
    m_pages->addTab(specialPage, QStringLiteral("Special Characters"));

    m_clipButton = new QPushButton(QStringLiteral("Add to Clip Li&brary"), this);
    m_copyButton = new QPushButton(QStringLiteral("S&end to Clipboard"), this);
    m_insertButton = new QPushButton(QStringLiteral("Insert"), this);
    m_closeButton = new QPushButton(QStringLiteral("Close"), this);
    m_insertButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_clipButton);
    buttons->addWidget(m_copyButton);
    buttons->addStretch(1);
    buttons->addWidget(m_insertButton);
    buttons->addWidget(m_closeButton);
    outer->addLayout(buttons);

    // Both grids get the same callbacks; each lambda captures its grid so the handler knows which
    // grid fired.
    for (TCharMap* grid : { m_charMap, m_favCharMap }) {
        // True only for the grid in use whose current code equals the parsed box text. For
        // example, with box "65" in decimal and current code 65 it is true; once the user edits
        // the box to "6", it turns false until a match is selected.
        grid->IsHighlighted = [this, grid] {
            return m_mapInUse == grid
                   && ParseSymbolCode(m_codeEdit->text().toStdString(), HexCodes())
                          == std::optional<int32_t>(grid->CurrentCode());
        };
        // Activating a grid makes it the one the code box follows, which rewrites the box with
        // that grid's code.
        grid->OnActivated = [this, grid] { SetMapInUse(grid); };
        // Remembers the main grid's character in tool mode only, so a pick leaves the saved one
        // alone. The box is rewritten only for the grid in use, and the hot key is refreshed for
        // either grid.
        grid->OnCurrentChanged = [this, grid](char16_t code, const std::string&) {
            if (grid == m_charMap && m_mode == ModeTool)
                RememberCharacter();
            if (grid == m_mapInUse)
                ShowCode(code);
            UpdateHotKey();
        };
        // An empty grid ignores double-clicks; otherwise this takes the same path as the Insert
        // button on the first page.
        grid->OnDblClick = [this, grid] {
            if (grid->Model().Count() > 0)
                InsertClick();
        };
    }
    // Rebuilds the subset box each time the main grid reports its list of subsets.
    m_charMap->OnSubsetsChanged = [this](const std::vector<int32_t>& subsets) {
        FillSubsets(subsets);
    };

    connect(m_fontBox, &QComboBox::activated, this, [this] { FontChosen(); });
    connect(m_subsetBox, &QComboBox::activated, this, [this] { SubsetChosen(); });
    connect(m_codeEdit, &QLineEdit::textEdited, this, [this] { CodeTyped(); });
    connect(m_hexButton, &QRadioButton::toggled, this, [this] { BaseSwitched(); });
    connect(m_addFavButton, &QToolButton::clicked, this, [this] { AddFavourite(); });
    connect(m_delFavButton, &QToolButton::clicked, this, [this] { DeleteFavourite(); });
    // The first page inserts the character in the code box; the second runs the current special
    // character's command.
    connect(m_insertButton, &QPushButton::clicked, this, [this] {
        if (m_pages->currentIndex() == 0)
            InsertClick();
        else
            InsertSpecial();
    });
    // mrCancel is set before closing, so a running Pick sees a cancel and returns 0.
    connect(m_closeButton, &QPushButton::clicked, this, [this] {
        SetModalResult(mrCancel);
        CloseWithModalResult();
    });
    connect(m_hotKeyButton, &QPushButton::clicked, this, [this] { ChangeHotKey(); });
    connect(m_clipButton, &QPushButton::clicked, this, [this] { AddToClipLibrary(); });
    connect(m_copyButton, &QPushButton::clicked, this, [this] { SendToClipboard(); });
    connect(m_specialList, &QListWidget::itemDoubleClicked, this, [this] { InsertSpecial(); });

    for (const TFontListItem& item : GetFontManager().FillFontList())
        m_fontBox->addItem(QString::fromStdString(item.Name));
}

// Clamps the code to 0..MaxSymbolCode, so a negative code selects 0. The earlier m_reactions value
// is restored rather than forced to true, so a call made while reactions are off, as in the
// constructor, leaves them off. The hot key is refreshed after that restore.
void TInsertSymbolForm::ShowCharacter(const std::string& fontName, int32_t code)
{
    const bool reactions = std::exchange(m_reactions, false);
    m_charMap->SetFontName(fontName);
    m_charMap->SelectChar(static_cast<char16_t>(std::clamp(code, 0, MaxSymbolCode)), fontName,
                          -1, false);
    // If the main grid is already in use this does nothing, which is why ShowCode is called on the
    // next line anyway.
    SetMapInUse(m_charMap);
    ShowCode(m_charMap->CurrentCode());
    SyncFontBox();
    m_pages->setCurrentIndex(0);
    m_reactions = reactions;
    UpdateHotKey();
}

// Makes the font box name the main grid's font, adding a missing name as a new entry. The font
// controls are shown in every mode except ModePickOne.
void TInsertSymbolForm::SyncFontBox()
{
    const QString name = QString::fromStdString(m_charMap->FontName());
    if (m_fontBox->currentText() != name) {
        int index = m_fontBox->findText(name);
        if (index < 0 && !name.isEmpty()) {
            // A name no installed family carries ("Symbol"): the grid shows the face that
            // stands in for it, and the box names the font as asked.
            m_fontBox->addItem(name);
            index = m_fontBox->count() - 1;
        }
        // Reached only for an empty name. If the default font is not listed either, the index
        // stays -1, which leaves the box with no selection.
        if (index < 0)
            index = m_fontBox->findText(QString::fromLatin1(DefaultSymbolFont));
        m_fontBox->setCurrentIndex(index);
    }
    m_fontLabel->setVisible(m_mode != ModePickOne);
    m_fontBox->setVisible(m_mode != ModePickOne);
}

// Rebuilds the subset box with each subset number as item data. CharMapSpecials is named
// "Specials"; any other number indexes UnicodeRanges.
void TInsertSymbolForm::FillSubsets(const std::vector<int32_t>& subsets)
{
    const bool reactions = std::exchange(m_reactions, false);
    m_subsetBox->clear();
    const auto ranges = UnicodeRanges();
    for (const int32_t subset : subsets) {
        const QString name = subset == CharMapSpecials
                                 ? QStringLiteral("Specials")
                                 : QString::fromUtf8(ranges[static_cast<size_t>(subset)].Name.data(),
                                                     static_cast<qsizetype>(ranges[static_cast<size_t>(subset)].Name.size()));
        m_subsetBox->addItem(name, subset);
    }
    // The box is hidden when the grid has a single subset or no Unicode map, since there is
    // nothing to choose.
    const bool show = m_subsetBox->count() > 1 && m_charMap->HasUnicodeMap();
    m_subsetLabel->setVisible(show);
    m_subsetBox->setVisible(show);
    m_reactions = reactions;
}

// Jumps the main grid to the codes of the chosen subset. SubsetSpan gives its first and last
// positions in the grid's code list, and a negative first means the subset has no codes there, so
// nothing moves. Focus then goes to the grid so the keyboard keeps working in it.
void TInsertSymbolForm::SubsetChosen()
{
    if (!m_reactions || m_subsetBox->currentIndex() < 0)
        return;
    const int32_t subset = m_subsetBox->currentData().toInt();
    const auto [first, last] = SubsetSpan(m_charMap->Model().Codes(), subset);
    if (first < 0)
        return;
    m_charMap->SelectIndex(first, last, false);
    m_charMap->setFocus();
}

// Applies the box's font to the main grid and repaints both grids. ResolveChar also calls this
// after setting the index itself, because a programmatic index change does not emit activated.
void TInsertSymbolForm::FontChosen()
{
    if (!m_reactions || m_fontBox->currentIndex() < 0)
        return;
    m_charMap->SetFontName(m_fontBox->currentText().toStdString());
    m_charMap->update();
    m_favCharMap->update();
    UpdateButtons();
}

// Writes the code in the current base with reactions off. When the main grid is in use, it also
// selects the subset holding the code, or the Specials entry for a code in no range. If that entry
// is not in the box, the box is left as it is. Both grids are repainted so their highlight follows
// the box.
void TInsertSymbolForm::ShowCode(char16_t code)
{
    const bool reactions = std::exchange(m_reactions, false);
    m_codeEdit->setText(QString::fromStdString(FormatSymbolCode(code, HexCodes())));
    m_reactions = reactions;
    // The subset box follows the main grid's character.
    if (m_mapInUse == m_charMap) {
        const int32_t range = FindUnicodeRange(code);
        const int index =
            m_subsetBox->findData(range == NoUnicodeRange ? CharMapSpecials : range);
        if (index >= 0) {
            m_reactions = false;
            m_subsetBox->setCurrentIndex(index);
            m_reactions = reactions;
        }
    }
    m_charMap->update();
    m_favCharMap->update();
}

// A typed code always makes the main grid the one in use. The grid selection changes only when the
// parsed code is in its code list; an invalid or absent code just repaints the grid, which turns
// off the highlight.
void TInsertSymbolForm::CodeTyped()
{
    if (!m_reactions)
        return;
    SetMapInUse(m_charMap);
    const std::optional<int32_t> code =
        ParseSymbolCode(m_codeEdit->text().toStdString(), HexCodes());
    const auto& codes = m_charMap->Model().Codes();
    if (code && std::ranges::find(codes, static_cast<char16_t>(*code)) != codes.end()) {
        const bool reactions = std::exchange(m_reactions, false);
        const QString typed = m_codeEdit->text();
        m_charMap->SelectChar(static_cast<char16_t>(*code), m_charMap->FontName(), -1, false);
        // Selecting can rewrite the box through the grid's change callback and ShowCode, so the
        // typed text is put back to keep what the user wrote.
        m_codeEdit->setText(typed); // the user's text stays as typed
        m_reactions = reactions;
    }
    m_charMap->update();
    UpdateHotKey();
}

// Handles both directions from one signal, because the hex button's toggled fires on checking and
// on unchecking. The hex flag in the options and both grids are updated, then the box text is
// converted from the old base to the new one.
void TInsertSymbolForm::BaseSwitched()
{
    if (!m_reactions)
        return;
    // Must be read before the flag is written, because HexCodes reads that flag.
    const bool oldHex = HexCodes();
    const bool newHex = m_hexButton->isChecked();
    uint32_t& flags = GetOptions().Internal.Flags;
    flags = newHex ? (flags | TInternalOptions::ifSymbolCodesHex)
                   : (flags & ~TInternalOptions::ifSymbolCodesHex);
    m_charMap->SetHexCodes(newHex);
    m_favCharMap->SetHexCodes(newHex);
    const bool reactions = std::exchange(m_reactions, false);
    m_codeEdit->setText(QString::fromStdString(
        RebaseSymbolCodeText(m_codeEdit->text().toStdString(), oldHex, newHex)));
    m_reactions = reactions;
}

// Does nothing when the grid is already in use, so clicking the same grid again does not overwrite
// text the user typed.
void TInsertSymbolForm::SetMapInUse(TCharMap* map)
{
    if (m_mapInUse == map)
        return;
    m_mapInUse = map;
    ShowCode(map->CurrentCode());
    UpdateHotKey();
}

// The hot key is looked up by font and code. The favourites grid keeps a font for each entry, so
// its current font is used when it is in use; otherwise the main grid's font is used. A key of 0
// shows "(None)", and an unparsable box clears the field and disables Change....
void TInsertSymbolForm::UpdateHotKey()
{
    const std::optional<int32_t> code =
        ParseSymbolCode(m_codeEdit->text().toStdString(), HexCodes());
    m_hotKeyButton->setEnabled(code.has_value());
    if (!code) {
        m_hotKeyEdit->clear();
        return;
    }
    const std::string font =
        m_mapInUse == m_favCharMap ? m_favCharMap->CurrentFont() : m_charMap->FontName();
    int32_t line = -1;
    const uint32_t key = GetHotKeyManager().FindSymbolKey(font, *code, line);
    m_hotKeyEdit->setText(key != 0 ? QString::fromStdString(DefaultHotKeyText(key))
                                   : QStringLiteral("(None)"));
}

// Uses the same lookup as UpdateHotKey and passes the line that FindSymbolKey reports to
// SetSymbolHotKeyLine with the edited key. The caption shows the code in decimal whatever the
// base: hex box "41" gives "#65". A cancelled dialog changes nothing.
void TInsertSymbolForm::ChangeHotKey()
{
    const std::optional<int32_t> code =
        ParseSymbolCode(m_codeEdit->text().toStdString(), HexCodes());
    if (!code)
        return;
    const std::string font =
        m_mapInUse == m_favCharMap ? m_favCharMap->CurrentFont() : m_charMap->FontName();
    THotKeyManager& hotKeys = GetHotKeyManager();
    int32_t line = -1;
    uint32_t key = hotKeys.FindSymbolKey(font, *code, line);
    const std::string caption =
        FormatMessageText("'%s' symbol #%s", { font, std::to_string(*code) });
    if (!ShowItemHotKeyDialog(key, caption, true, this))
        return;
    SetSymbolHotKeyLine(hotKeys.SymbolKeys(), line, font, *code, key);
    UpdateHotKey();
}

// Add needs a character in the main grid; Delete needs at least one favourite.
void TInsertSymbolForm::UpdateButtons()
{
    m_addFavButton->setEnabled(m_charMap->Model().Count() > 0);
    m_delFavButton->setEnabled(!m_favourites.empty());
}

// Favourites come from the options holder's string and are shown at once in the favourites grid.
void TInsertSymbolForm::LoadFavourites()
{
    m_favourites = ParseFavSymbols(GetOptionsHolder().FavoriteSymbols);
    ShowFavourites();
}

// Splits the favourites into parallel code and font lists for the grid, narrowing each code to
// char16_t.
void TInsertSymbolForm::ShowFavourites()
{
    std::vector<char16_t> codes;
    std::vector<std::string> fonts;
    for (const TFavSymbol& favourite : m_favourites) {
        codes.push_back(static_cast<char16_t>(favourite.Code));
        fonts.push_back(favourite.Font);
    }
    m_favCharMap->SetFavourites(std::move(codes), std::move(fonts));
}

// Writes the favourites back as a string and notes the change on the options holder.
void TInsertSymbolForm::StoreFavourites()
{
    GetOptionsHolder().FavoriteSymbols = FormatFavSymbols(m_favourites);
    GetOptionsHolder().NoteChange();
}

// AddFavSymbol returns the list position of the symbol. The grid is refilled before that position
// is selected, so the position exists in the grid. The list is then stored.
void TInsertSymbolForm::AddFavourite()
{
    if (m_charMap->Model().Count() == 0)
        return;
    const TFavSymbol symbol { m_charMap->FontName(), m_charMap->CurrentCode() };
    const int32_t index = AddFavSymbol(m_favourites, symbol);
    ShowFavourites();
    m_favCharMap->SelectIndex(index, index, false);
    StoreFavourites();
    UpdateButtons();
}

// The position DeleteFavSymbol returns is selected; when it is negative, focus goes back to the
// main grid.
void TInsertSymbolForm::DeleteFavourite()
{
    const int32_t next = DeleteFavSymbol(m_favourites, m_favCharMap->Model().CurrentIndex());
    ShowFavourites();
    if (next >= 0)
        m_favCharMap->SelectIndex(next, next, false);
    else
        m_charMap->setFocus();
    StoreFavourites();
    UpdateButtons();
}

// Decides which character Insert and export act on. The favourites grid is used only when it is in
// use, not empty, and its current code equals the parsed box; otherwise the main grid is used. An
// empty target gives nothing, without a message. A box that matches the target's current code
// resolves. Any other case either shows a message or offers a search through the installed fonts.
std::optional<TInsertSymbolForm::TResolvedChar> TInsertSymbolForm::ResolveChar()
{
    const QString text = m_codeEdit->text();
    const std::optional<int32_t> code = ParseSymbolCode(text.toStdString(), HexCodes());
    TCharMap* target = m_charMap;
    if (m_mapInUse == m_favCharMap && m_favCharMap->Model().Count() > 0 && code
        && m_favCharMap->CurrentCode() == *code)
        target = m_favCharMap;
    if (target->Model().Count() == 0)
        return std::nullopt;
    if (code && target->CurrentCode() == *code)
        return TResolvedChar { target, *code, target->CurrentFont() };
    if (!code) {
        ShowError("The specified number is invalid.");
        m_codeEdit->setFocus();
        return std::nullopt;
    }
    const std::string shown = text.toStdString();
    // In ModePickOne the font cannot change, so no search is offered.
    if (m_mode == ModePickOne) {
        ShowError(FormatMessageText("Sorry but the selected font has no character with code %s.",
                                    { shown }));
        return std::nullopt;
    }
    if (MessageDialog(FormatMessageText("Sorry but the selected font has no character with "
                                        "code %s.\rWould you like Pelorind to search for a "
                                        "character with same code in your installed fonts?",
                                        { shown }),
                      mtConfirm, ButtonSet({ mbYes, mbNo }))
        != mrYes)
        return std::nullopt;
    // With no active document, found stays empty, and the path ends in the no-font message below.
    std::string found;
    if (TDoc* doc = GetActiveDoc()) {
        // The search starts from the font the character would be typed in.
        doc->PrepareTypingFormatFor(doc->Caret);
        // The caret's typing format is prepared first so the search starts from the format a typed
        // character would get.
        doc->FindFontForChar(static_cast<char16_t>(*code), doc->CaretFormat, found);
    }
    // A document's font name may stand for an installed face of another name.
    int index = found.empty() ? -1 : m_fontBox->findText(QString::fromStdString(found));
    if (index < 0 && !found.empty()) {
        found = CharMapFaceName(found);
        index = m_fontBox->findText(QString::fromStdString(found));
    }
    if (index < 0) {
        ShowInformation(FormatMessageText("Sorry but no font on your system has a character "
                                          "with code %s.",
                                          { shown }));
        return std::nullopt;
    }
    // Switches the box and runs FontChosen directly, since setCurrentIndex does not emit
    // activated.
    m_fontBox->setCurrentIndex(index);
    FontChosen();
    m_charMap->SelectChar(static_cast<char16_t>(*code), found, -1, false);
    // Nothing is returned even when a font was found: the character is now shown, and the user
    // confirms with another Insert.
    return std::nullopt;
}

// In the picker modes, the resolved grid is made the one in use and the form closes with mrOk,
// because Pick reads the result from m_mapInUse. In tool mode, the character is inserted into the
// active document, or nothing happens when there is none.
void TInsertSymbolForm::InsertClick()
{
    const std::optional<TResolvedChar> chosen = ResolveChar();
    if (!chosen)
        return;
    if (m_mode != ModeTool) {
        SetMapInUse(chosen->Target);
        SetModalResult(mrOk);
        CloseWithModalResult();
        return;
    }
    if (TDoc* doc = GetActiveDoc()) {
        const std::u16string font = Utf8ToWide(chosen->Font);
        doc->Perform(TInsertSymbolRequest { chosen->Code, font, SymbolCharset });
    }
}

// Saves to the Clip Library; see ExportSymbol.
bool TInsertSymbolForm::AddToClipLibrary()
{
    return ExportSymbol(true);
}

// Copies through the edit copy command; see ExportSymbol.
bool TInsertSymbolForm::SendToClipboard()
{
    return ExportSymbol(false);
}

// Builds the symbol in a hidden document. On the second page it runs the special command with that
// document as the command target; otherwise it inserts the resolved character. It then saves the
// document as RTF into the Clip Library, or copies it. It returns false for no row, no command
// manager, an unresolved character or a file missing after saving.
bool TInsertSymbolForm::ExportSymbol(bool toClipLibrary)
{
    TCommandManager* commands = GetCommandManager();
    // The symbol is made in a document of its own, freed on every way out.
    TDoc symbol(TDocVisibility::Hidden);
    std::string fileName;
    if (m_pages->currentIndex() == 1) {
        const int row = m_specialList->currentRow();
        if (row < 0 || row >= static_cast<int>(SpecSymbols.size()) || !commands)
            return false;
        const TSpecSymbol& special = SpecSymbols[static_cast<size_t>(row)];
        {
            // The braces make the hidden document the command target only while the special
            // command runs.
            TCommandTargetScope target(&symbol);
            commands->ExecuteCommand(special.Command);
        }
        fileName = SpecialSymbolClipFileName(special.Name);
    } else {
        const std::optional<TResolvedChar> chosen = ResolveChar();
        if (!chosen)
            return false;
        const std::u16string font = Utf8ToWide(chosen->Font);
        symbol.Perform(TInsertSymbolRequest { chosen->Code, font, SymbolCharset });
        fileName = SymbolClipFileName(chosen->Font, chosen->Code);
    }
    if (toClipLibrary) {
        const std::string path = SymbolClipPath(GetClipLibraryFolder(), fileName);
        std::error_code error;
        // Uses the error_code overload so a failure does not throw; success is judged further down
        // by the file existing.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        TDocSavingOptions options;
        options.Target = TDocSavingOptions::stFile;
        options.FileName = path;
        options.Format = fmtRtf;
        options.Range = symbol.GetMainTextRange();
        symbol.SaveToFile(options);
        // Success is judged by the file being there after saving, not by a result from SaveToFile.
        if (!std::filesystem::exists(path, error))
            return false;
        MarkClipLibraryChanged();
        return true;
    }
    if (!commands)
        return false;
    symbol.SetCursorPos(0, 1, 0, 0);
    symbol.SetSelection(0, 0, 0, 1, 0);
    // The scope lasts until return, so the copy command runs against the hidden document.
    TCommandTargetScope target(&symbol);
    commands->ExecuteCommand(cmEditCopy);
    return true;
}

// Does nothing for an out-of-range row or when there is no command manager.
void TInsertSymbolForm::InsertSpecial()
{
    const int row = m_specialList->currentRow();
    if (row < 0 || row >= static_cast<int>(SpecSymbols.size()))
        return;
    if (TCommandManager* commands = GetCommandManager())
        commands->ExecuteCommand(SpecSymbols[static_cast<size_t>(row)].Command);
}

// Shows or hides the favourites, the hot-key controls and the two export buttons together.
void TInsertSymbolForm::ShowToolControls(bool show)
{
    for (QWidget* control : { static_cast<QWidget*>(m_favLabel), static_cast<QWidget*>(m_addFavButton),
                              static_cast<QWidget*>(m_delFavButton), static_cast<QWidget*>(m_favCharMap),
                              static_cast<QWidget*>(m_hotKeyLabel), static_cast<QWidget*>(m_hotKeyEdit),
                              static_cast<QWidget*>(m_hotKeyButton),
                              static_cast<QWidget*>(m_clipButton), static_cast<QWidget*>(m_copyButton) })
        control->setVisible(show);
}

// Saves the main grid's font, code and scroll row, the visibility and the window flags. The form
// is hidden before the flags change, and a font missing from the box is added for the pick. m_mode
// is set before ShowCharacter so that SyncFontBox hides the font controls in ModePickOne and the
// main grid's changes are not remembered. It returns 0 on cancel.
int32_t TInsertSymbolForm::Pick(std::string& fontName, int32_t code,
                                const std::vector<char16_t>* allowed, int32_t mode)
{
    // Everything the pick changes is put back afterwards, whatever way it ends.
    const std::string oldFont = m_charMap->FontName();
    const char16_t oldCode = m_charMap->CurrentCode();
    const int32_t oldTop = m_charMap->Model().TopRow();
    const bool wasVisible = isVisible();
    const Qt::WindowFlags oldFlags = windowFlags();
    hide();
    setWindowFlags((oldFlags & ~(Qt::WindowStaysOnTopHint | Qt::Tool)) | Qt::Dialog);
    m_mode = mode;
    // Position of a temporarily added font entry, or -1 when the name was already listed.
    const int addedFont = m_fontBox->findText(QString::fromStdString(fontName)) < 0
                              ? (m_fontBox->addItem(QString::fromStdString(fontName)),
                                 m_fontBox->count() - 1)
                              : -1;
    m_insertButton->setText(QStringLiteral("OK"));
    m_closeButton->setText(QStringLiteral("Cancel"));
    m_pages->setTabVisible(1, false);
    ShowToolControls(false);
    m_charMap->SetAllowedCodes(allowed ? *allowed : std::vector<char16_t>());
    ShowCharacter(fontName, code);
    m_subsetLabel->setVisible(m_subsetLabel->isVisible() && !allowed);
    m_subsetBox->setVisible(m_subsetBox->isVisible() && !allowed);
    adjustSize();

    // Clears any earlier result so the value exec returns comes from this run.
    SetModalResult(0);
    const bool ok = exec() == mrOk;
    int32_t chosen = 0;
    if (ok) {
        chosen = m_mapInUse->CurrentCode();
        fontName = m_mapInUse->CurrentFont();
    }

    // Restores tool mode before ShowCharacter, so the main grid's change callback remembers the
    // restored font and code again.
    m_mode = ModeTool;
    m_insertButton->setText(QStringLiteral("Insert"));
    m_closeButton->setText(QStringLiteral("Close"));
    m_pages->setTabVisible(1, true);
    ShowToolControls(true);
    m_charMap->SetAllowedCodes({});
    // The temporary entry is removed before ShowCharacter, so SyncFontBox matches the old font
    // against the box's own entries.
    if (addedFont >= 0)
        m_fontBox->removeItem(addedFont);
    ShowCharacter(oldFont, oldCode);
    // Restored after ShowCharacter, because selecting the old code may scroll the grid.
    m_charMap->ScrollBar().SetPosition(oldTop);
    setWindowFlags(oldFlags);
    if (wasVisible)
        show();
    return chosen;
}

// Repositions the enlarged character of whichever grid has focus after the window moves.
void TInsertSymbolForm::moveEvent(QMoveEvent* event)
{
    TFormEx::moveEvent(event);
    // The enlarged character follows its cell.
    for (TCharMap* grid : { m_charMap, m_favCharMap })
        if (grid->hasFocus())
            grid->PlacePreview();
}

void TInsertSymbolForm::resizeEvent(QResizeEvent* event)
{
    TFormEx::resizeEvent(event);
    for (TCharMap* grid : { m_charMap, m_favCharMap })
        if (grid->hasFocus())
            grid->PlacePreview();
}

// Always reports that the dialog is available.
bool HasInsertSymbolDialog()
{
    return true;
}

// Creates the form when needed, then shows it, raises it and activates it.
void ActivateInsertSymbolDialog()
{
    TInsertSymbolForm& form = EnsureInstance();
    form.show();
    form.raise();
    form.activateWindow();
}

// Sets the character before showing the form, so it appears already on the first page with that
// symbol.
void ShowInsertSymbolForm(const std::string& fontName, int32_t symbol)
{
    TInsertSymbolForm& form = EnsureInstance();
    form.ShowCharacter(fontName, symbol);
    ActivateInsertSymbolDialog();
}

// Runs a modal pick on the shared form; fontName is changed only when the pick is confirmed.
int32_t ShowInsertSymbolDialog(std::string& fontName, int32_t code,
                               const std::vector<char16_t>* allowed, int32_t mode)
{
    return EnsureInstance().Pick(fontName, code, allowed, mode);
}

// Null before the first use and after FreeInsertSymbolForm.
TInsertSymbolForm* InsertSymbolFormInstance()
{
    return Instance().get();
}

// Destroys the form; the next entry point builds a new one, loaded again from the options.
void FreeInsertSymbolForm()
{
    Instance().reset();
}
