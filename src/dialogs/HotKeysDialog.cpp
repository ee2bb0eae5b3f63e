/*
 * Builds and runs the hot-key dialog: a category list on the left, the items of that category in
 * the middle, and under them the current keys, a new-key box and the original keys of the selected
 * item. Selecting a category rebuilds the item list and then calls CmdLstBxClick, which refills
 * both key lists, clears the key box and recomputes which buttons are enabled. Every change goes
 * through m_editor, and each button handler ends by calling CmdLstBxClick again so the lists show
 * the editor's new state. Two delegates draw the lists, and an event filter on the item list's
 * viewport decides its tooltips. ShowHotKeysDialog runs the form inside RunHotKeysSession and
 * refreshes menus, navigation-button hints and the main form when the session applies the changes.
 */
#include "dialogs/HotKeysDialog.h"

#include "commandbars/MainWindowParts.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"
#include "controls/DlgButtons.h"
#include "controls/HotKey.h"
#include "controls/WorkArea.h"
#include "dialogs/AssignedHotKeysDialog.h"
#include "dialogs/ChooseHotKeyDialog.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/MainFormServices.h"
#include "platform/ColorRef.h"
#include "platform/Locale.h"

#include <cassert>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Passed to SetHelpTopic in the constructor.
constexpr int32_t HelpTopicHotKeys = 21900;
// Client size in unscaled pixels; the constructor scales it and grows it to the layout's size hint
// if that is larger.
constexpr int32_t ClientWidth = 505;
constexpr int32_t ClientHeight = 395;
constexpr int32_t Margin = 10;
// The category and key lists share this width; ArrangeControls fixes it with setFixedWidth.
constexpr int32_t SideListWidth = 154;
constexpr int32_t CommandListWidth = 321;
constexpr int32_t CommandListHeight = 214;
constexpr int32_t KeyListHeight = 50;
constexpr int32_t HotKeyBoxWidth = 131;
constexpr int32_t ColumnGap = 12;

// The category list: 13 pixels a line; "All Commands" has a separator bar above its text.
constexpr int32_t CategoryItemHeight = 13;
// The "All Commands" line is this high so the separator bar fits above a normal 13-pixel text
// line.
constexpr int32_t SeparatedItemHeight = 25;
// With these values, at scale 1 the bar fills pixels 6 and 7 below the row's top, and the text
// takes the bottom 13 of its 25 pixels.
constexpr int32_t SeparatorTop = 6;
constexpr int32_t SeparatorThickness = 2;
constexpr int32_t SeparatorInset = 3;
constexpr int32_t TextLeft = 5;
const QColor SeparatorColor(0xC0, 0xC0, 0xC0);

// The command list: 30 pixels a line, black on white, selected on light blue.
constexpr int32_t CommandItemHeight = 30;
const QColor SelectedItemColor(0xA8, 0xCD, 0xF1);
constexpr int32_t PictureLeft = 4;
constexpr int32_t PictureTextGap = 7;
// Two widths are handed to ShortenItemText: the space minus PictureTextGap and the space minus
// this gap.
constexpr int32_t EllipsisFitGap = 9;
// Fonts: the name again in its own face, this many pixels high, right-aligned.
constexpr int32_t FontSamplePixels = 18;
// The sample of a font is drawn only when at least this much room is left after the name and
// TextLeft.
constexpr int32_t FontSampleGap = 50;
// Colours: the swatch left of the name.
constexpr int32_t ColorTextLeft = 38;
constexpr int32_t SwatchLeft = 4;
constexpr int32_t SwatchMargin = 2;

// Both roles are Qt::UserRole; they are used on different lists, TargetRole on the category and
// item lists and KeyRole on the key lists.
constexpr int TargetRole = Qt::UserRole;
constexpr int KeyRole = Qt::UserRole;
// The single line a key list holds when its item has no keys; it carries no KeyRole data.
const QString NoKeysText = QStringLiteral("(None)");

// Draws the category list: a plain line for each category, and for the row m_separatedRow a taller
// line with a grey bar above its text.
class TCategoryDelegate : public QStyledItemDelegate
{
public:
    // The row is held by reference, so the delegate sees the index that the form's constructor
    // sets after creating it.
    TCategoryDelegate(const int32_t& separatedRow, QObject* parent)
        : QStyledItemDelegate(parent), m_separatedRow(separatedRow)
    {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the row equal to m_separatedRow gets the taller height; while the row is -1, no row
        // is separated.
        const bool separated = index.row() == m_separatedRow;
        return { 0, ScaleToUiFont(separated ? SeparatedItemHeight : CategoryItemHeight) };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QPalette& colors = option.palette;
        const QRect rect = option.rect;
        painter->fillRect(rect, colors.color(QPalette::Base));
        QRect textRect = rect;
        if (index.row() == m_separatedRow) {
            // The text area is the bottom CategoryItemHeight pixels of the row, so the bar stays
            // in the part above the text.
            textRect.setTop(rect.bottom() + 1 - ScaleToUiFont(CategoryItemHeight));
            painter->fillRect(QRect(rect.left() + SeparatorInset, rect.top() + SeparatorTop,
                                    rect.width() - 2 * SeparatorInset, SeparatorThickness),
                              SeparatorColor);
        }
        // Only the text area is highlighted, so the separator bar keeps its own colour when "All
        // Commands" is selected.
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected)
            painter->fillRect(textRect, colors.color(QPalette::Highlight));
        painter->setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect.adjusted(TextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
    }

private:
    // Refers to THotKeysFrm::m_allCommandsIndex; the delegate is a child of the category list,
    // which is a child of the form.
    const int32_t& m_separatedRow;
};

// Draws a line of the item list in one of four styles, chosen by the category that m_category
// returns at paint time.
class TCommandItemDelegate : public QStyledItemDelegate
{
public:
    // The callback is called on every paint, so the drawing always follows the currently selected
    // category without having to reset the delegate.
    TCommandItemDelegate(std::function<int32_t()> category, QObject* parent)
        : QStyledItemDelegate(parent), m_category(std::move(category))
    {}

    // Every line has the same height, which setUniformItemSizes on the list depends on.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return { 0, ScaleToUiFont(CommandItemHeight) };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QRect rect = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->fillRect(rect, selected ? SelectedItemColor : QColor(Qt::white));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        const QString text = index.data().toString();
        // The item's number: a command for the default case, a colour for the colour categories;
        // unused for fonts and sizes.
        const int32_t value = index.data(TargetRole).toInt();
        switch (m_category()) {
        case FontsCategory:
            PaintFont(*painter, option, rect, text);
            break;
        case FontSizesCategory:
            painter->drawText(rect.adjusted(TextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              text);
            break;
        case FontColorsCategory:
            PaintColor(*painter, rect, text, value, false);
            break;
        case HighlightColorsCategory:
            PaintColor(*painter, rect, text, value, true);
            break;
        // Every category not named above, including "All Commands", shows commands with their
        // toolbar picture.
        default:
            PaintCommand(*painter, option, rect, text, value);
            break;
        }
        painter->restore();
    }

private:
    // Draws the command's toolbar picture, vertically centred in a square at the left, then the
    // text, shortened to fit the room after the picture.
    static void PaintCommand(QPainter& painter, const QStyleOptionViewItem& option,
                             const QRect& rect, const QString& text, int32_t command)
    {
        const int32_t imageSize = ToolbarImageSize();
        const QRect square(rect.left() + PictureLeft, rect.top() + (rect.height() - imageSize) / 2,
                           imageSize, imageSize);
        painter.fillRect(square, Qt::white);
        QImage picture;
        DrawCommandImage(command, picture, painter.device()->devicePixelRatioF());
        painter.drawImage(square.topLeft(), picture);
        // For a row from x 0 to 320 and a 16-pixel image, the square spans x 4 to 19 and space is
        // 301; ShortenItemText gets 294 and 292, and the text starts at x 27.
        const int32_t space = rect.right() - square.right();
        const QFontMetrics metrics(option.font);
        const std::string shown =
            ShortenItemText(text.toStdString(), space - PictureTextGap, space - EllipsisFitGap,
                            [&metrics](const std::string& part) {
                                return metrics.horizontalAdvance(QString::fromStdString(part));
                            });
        painter.drawText(QRect(square.right() + 1 + PictureTextGap, rect.top(),
                               space - PictureTextGap, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(shown));
    }

    // Draws the font name in the list's font and, if room remains, the name again right-aligned in
    // that font's own face, shortened with an ellipsis.
    static void PaintFont(QPainter& painter, const QStyleOptionViewItem& option, const QRect& rect,
                          const QString& name)
    {
        painter.drawText(rect.adjusted(TextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        const int nameRight =
            rect.left() + TextLeft + QFontMetrics(option.font).horizontalAdvance(name);
        // For a row from x 0 to 320 and a name 100 pixels wide, nameRight is 105 and room is 320 -
        // 5 - 105 - 50 = 160 pixels for the sample.
        const int room = rect.right() - TextLeft - nameRight - FontSampleGap;
        if (room <= 0)
            return;
        QFont face(name);
        face.setPixelSize(FontSamplePixels);
        const QFontMetrics faceMetrics(face);
        painter.setFont(face);
        painter.drawText(
            QRect(nameRight, rect.top(), rect.right() - TextLeft - nameRight, rect.height()),
            Qt::AlignRight | Qt::AlignVCenter, faceMetrics.elidedText(name, Qt::ElideRight, room));
    }

    // Draws a bordered colour swatch and the colour's name; ColorAuto is replaced by a colour from
    // the active palette before drawing.
    static void PaintColor(QPainter& painter, const QRect& rect, const QString& name, int32_t color,
                           bool highlight)
    {
        // The automatic font colour is the text's of the user's screen colours; no
        // highlight shows their page.
        const int32_t shown =
            color == ColorAuto ? GetColorManager().ActivePalette().Color(
                                     highlight ? psPageBackground : psAutoText)
                               : color;
        const QColor fill = ColorRefToQColor(static_cast<uint32_t>(shown));
        // The swatch runs from SwatchLeft to the row's height in x, so for a 30-pixel row at left
        // 0 and top 0 it spans (4,2) to (30,27).
        const QRect swatch(QPoint(rect.left() + SwatchLeft, rect.top() + SwatchMargin),
                           QPoint(rect.left() + rect.height(), rect.bottom() - SwatchMargin));
        painter.setPen(SeparatorColor);
        // A grey border is drawn one pixel inside the swatch rectangle, and the colour fills the
        // area within that border.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        painter.fillRect(swatch.adjusted(1, 1, -1, -1), fill);
        painter.setPen(Qt::black);
        painter.drawText(rect.adjusted(ScaleToUiFont(ColorTextLeft), 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
    }

    // Returns the selected category's number; supplied by the form as SelectedCategory.
    std::function<int32_t()> m_category;
};

// Text of a key as the hot-key manager writes it; used for both key lists.
QString KeyText(uint32_t key)
{
    return QString::fromStdString(THotKeyManager::KeyToText(key));
}

} // namespace

// Builds the editor from the global hot-key manager, the command manager and the Format Palette's
// keys; the assert requires that a command manager exists.
THotKeyEditor ProgramHotKeyEditor()
{
    // The dialogs open from the program's commands: its command manager is there.
    TCommandManager* commands = GetCommandManager();
    assert(commands != nullptr);
    return THotKeyEditor(GetHotKeyManager(), *commands, GetFormatPaletteHotKeys());
}

void ConnectHotKeyBox(THotKey& box)
{
    // Key texts come from the manager's static KeyToText, so they look the same as the texts in
    // the key lists.
    box.KeyToText = THotKeyManager::KeyToText;
    // The manager is looked up on each call, so the box tests prefixes against whatever manager is
    // current when a key is typed.
    box.IsPrefixKey = [](uint32_t key) { return GetHotKeyManager().IsPrefixKey(key); };
}

// m_editor is built in the initializer list, before any control exists; the handlers that the
// constructor sets off through setCurrentRow depend on it.
THotKeysFrm::THotKeysFrm(QWidget* owner) : TStdDlgForm(owner), m_editor(ProgramHotKeyEditor())
{
    setWindowTitle(QStringLiteral("Hot Keys"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicHotKeys);

    m_catLstBx = new QListWidget(this);
    m_cmdLstBx = new QListWidget(this);
    m_assignedLstBx = new QListWidget(this);
    m_originalLstBx = new QListWidget(this);
    m_hotKey = new THotKey(this);
    m_rmvBtn = new QPushButton(QStringLiteral("Remove"), this);
    m_chooseBtn = new QPushButton(QStringLiteral("..."), this);
    m_assignBtn = new QPushButton(QStringLiteral("Assign"), this);
    m_restoreBtn = new QPushButton(QStringLiteral("Restore Original Hot Keys"), this);
    m_restoreAllBtn = new QPushButton(QStringLiteral("Restore All..."), this);
    m_showAllBtn = new QPushButton(QStringLiteral("Show All Assigned Hot Keys..."), this);
    m_chooseBtn->setToolTip(QStringLiteral("Choose from the list of unused hot keys"));

    // The delegate receives m_allCommandsIndex while it is still -1; the loop below sets the real
    // row.
    m_catLstBx->setItemDelegate(new TCategoryDelegate(m_allCommandsIndex, m_catLstBx));
    m_cmdLstBx->setItemDelegate(
        new TCommandItemDelegate([this] { return SelectedCategory(); }, m_cmdLstBx));
    m_cmdLstBx->setUniformItemSizes(true);
    // Lines are drawn to the list's width: nothing to scroll sideways.
    for (QListWidget* list : { m_catLstBx, m_cmdLstBx })
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form filters the viewport's events to give item lines their own tooltips in eventFilter.
    m_cmdLstBx->viewport()->installEventFilter(this);
    ConnectHotKeyBox(*m_hotKey);
    // An empty EmptyText leaves the box blank when it holds no key.
    m_hotKey->EmptyText.clear();
    m_hotKey->SetHotKey(0);
    // Disabled boxes show the button face, as the key lists' "(None)" does.
    for (QWidget* box :
         { static_cast<QWidget*>(m_assignedLstBx), static_cast<QWidget*>(m_originalLstBx),
           static_cast<QWidget*>(m_hotKey) }) {
        QPalette colors = box->palette();
        // Only the Disabled group's Base colour changes; enabled boxes keep their normal
        // background.
        colors.setColor(QPalette::Disabled, QPalette::Base, colors.color(QPalette::Button));
        box->setPalette(colors);
    }
    // The original keys are only shown, never selected or edited, so this list stays disabled.
    m_originalLstBx->setEnabled(false);

    // Layout and connections come before the categories are filled, so setCurrentRow(0) below
    // emits currentRowChanged into a connected CatLstBxClick, which fills the item list and the
    // key lists.
    ArrangeControls();
    ConnectControls();

    for (const THotKeyCategory& category : HotKeyCategories()) {
        auto* item = new QListWidgetItem(QString::fromStdString(category.Name), m_catLstBx);
        // The category number stored here is what SelectedCategory reads back.
        item->setData(TargetRole, category.Object);
        if (category.Object == AllCommandsCategory)
            m_allCommandsIndex = m_catLstBx->count() - 1;
    }
    m_catLstBx->setCurrentRow(0);

    // The dialog takes whichever is larger, the scaled fixed client size or the layout's size
    // hint, in each direction.
    resize(std::max(ScaleToUiFont(ClientWidth), sizeHint().width()),
           std::max(ScaleToUiFont(ClientHeight), sizeHint().height()));
    const QRect workArea = GetWorkArea();
    // Centres the dialog on the work area that GetWorkArea returns, not on the owner.
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

// Sets fixed and minimum sizes, then places the controls in a grid: labels in row 0, lists in row
// 1, a half-margin gap in row 2, key labels in row 3, key controls in row 4, action buttons in row
// 5, a stretch in row 6 and the two bottom buttons in row 7.
void THotKeysFrm::ArrangeControls()
{
    const int32_t sideWidth = ScaleToUiFont(SideListWidth);
    const int32_t keyListHeight = ScaleToUiFont(KeyListHeight);
    m_catLstBx->setFixedWidth(sideWidth);
    m_cmdLstBx->setMinimumSize(ScaleToUiFont(CommandListWidth), ScaleToUiFont(CommandListHeight));
    m_catLstBx->setMinimumHeight(ScaleToUiFont(CommandListHeight));
    for (QListWidget* keys : { m_assignedLstBx, m_originalLstBx }) {
        keys->setFixedSize(sideWidth, keyListHeight);
    }
    m_hotKey->setFixedWidth(ScaleToUiFont(HotKeyBoxWidth));
    // The choose button is about as wide as the key box is high, which makes it nearly square.
    m_chooseBtn->setFixedWidth(m_hotKey->sizeHint().height() + 2);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    const int32_t margin = ScaleToUiFont(Margin);
    // The bottom margin comes from the dialog-button metrics rather than from Margin.
    grid->setContentsMargins(margin, margin, margin, row.BottomMargin);
    grid->setHorizontalSpacing(ScaleToUiFont(ColumnGap));
    const auto label = [this](const char* text) {
        return new QLabel(QString::fromLatin1(text), this);
    };
    grid->addWidget(label("Categories:"), 0, 0);
    // The item list and its label span columns 1 and 2, above the new-key and original-key
    // columns.
    grid->addWidget(label("Commands:"), 0, 1, 1, 2);
    grid->addWidget(m_catLstBx, 1, 0);
    grid->addWidget(m_cmdLstBx, 1, 1, 1, 2);
    grid->setRowMinimumHeight(2, margin / 2);
    grid->addWidget(label("Assigned hot keys:"), 3, 0);
    grid->addWidget(label("New hot key:"), 3, 1);
    grid->addWidget(label("Original hot keys:"), 3, 2);
    grid->addWidget(m_assignedLstBx, 4, 0, Qt::AlignTop);
    auto* keyBox = new QHBoxLayout;
    keyBox->setSpacing(2);
    keyBox->addWidget(m_hotKey);
    keyBox->addWidget(m_chooseBtn);
    keyBox->addStretch();
    grid->addLayout(keyBox, 4, 1, Qt::AlignTop);
    grid->addWidget(m_originalLstBx, 4, 2, Qt::AlignTop);
    grid->addWidget(m_rmvBtn, 5, 0);
    grid->addWidget(m_assignBtn, 5, 1, Qt::AlignLeft);
    grid->addWidget(m_restoreBtn, 5, 2);
    // Row 6 takes any extra height, keeping the key area under the lists and the bottom buttons at
    // the bottom.
    grid->setRowStretch(6, 1);
    // The two buttons stand at the bottom left, in line with OK and Cancel.
    auto* bottom = new QHBoxLayout;
    for (QPushButton* button : { m_restoreAllBtn, m_showAllBtn }) {
        // Given the dialog buttons' height so they line up with that row.
        button->setFixedHeight(row.ButtonHeight);
        bottom->addWidget(button);
    }
    bottom->addStretch();
    grid->addLayout(bottom, 7, 0, 1, 3);
    // The assign button's width matches the remove button's preferred width, so both buttons look
    // the same size.
    m_assignBtn->setFixedWidth(m_rmvBtn->sizeHint().width());
}

void THotKeysFrm::ConnectControls()
{
    connect(m_catLstBx, &QListWidget::currentRowChanged, this, &THotKeysFrm::CatLstBxClick);
    connect(m_cmdLstBx, &QListWidget::currentRowChanged, this, &THotKeysFrm::CmdLstBxClick);
    // Every text change in the key box, including the clearing by SetHotKey(0), reruns the check
    // that enables Assign.
    connect(m_hotKey, &QLineEdit::textChanged, this, &THotKeysFrm::UpdateAssignButton);
    connect(m_assignBtn, &QPushButton::clicked, this, &THotKeysFrm::AssignBtnClick);
    connect(m_rmvBtn, &QPushButton::clicked, this, &THotKeysFrm::RmvBtnClick);
    connect(m_restoreBtn, &QPushButton::clicked, this, &THotKeysFrm::RestoreBtnClick);
    connect(m_restoreAllBtn, &QPushButton::clicked, this, &THotKeysFrm::RestoreAllBtnClick);
    connect(m_chooseBtn, &QPushButton::clicked, this, &THotKeysFrm::ChooseBtnClick);
    connect(m_showAllBtn, &QPushButton::clicked, this, [this] { ShowAssignedHotKeys(this); });
    // The buttons next to the box must not become the default that Enter presses.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Only the form's own buttons lose auto-default; TDlgButton instances such as OK keep
        // theirs.
        if (!qobject_cast<TDlgButton*>(button))
            button->setAutoDefault(false);
    }
}

// Returns the selected category's stored number, or 0 when no category is selected.
int32_t THotKeysFrm::SelectedCategory() const
{
    const QListWidgetItem* item = m_catLstBx->currentItem();
    return item ? item->data(TargetRole).toInt() : 0;
}

bool THotKeysFrm::SelectedTarget(THotKeyTarget& target) const
{
    const QListWidgetItem* item = m_cmdLstBx->currentItem();
    // A disabled list means an empty category, so a stale current item in it does not count as a
    // selection.
    if (!item || !m_cmdLstBx->isEnabled())
        return false;
    // The target is built from the selected category and the item's text and stored number.
    target = HotKeyItemTarget(SelectedCategory(),
                              { item->text().toStdString(), item->data(TargetRole).toInt() });
    return true;
}

QString THotKeysFrm::SelectedItemText() const
{
    const QListWidgetItem* item = m_cmdLstBx->currentItem();
    return item ? item->text() : QString();
}

// Rebuilds the item list for the selected category from the editor's commands and from the option
// values that the font, size and colour categories list.
void THotKeysFrm::CatLstBxClick()
{
    const int32_t category = SelectedCategory();
    THotKeyValueSources sources;
    // The installed fonts are listed only for the Fonts category; the other value sources are
    // always filled because they are cheap copies of options.
    if (category == FontsCategory) {
        for (const TFontListItem& font : GetFontManager().FillFontList())
            sources.Fonts.push_back(font.Name);
    }
    sources.FontSizes = GetOptions().General.FontSizes;
    sources.PaletteColors = GetOptions().ColorScheme.PaletteColors;
    sources.DecimalSeparator = GetUserDecimalSeparator();

    // With updates off and signals blocked, clearing and refilling neither repaints line by line
    // nor calls CmdLstBxClick once per row change; it is called once at the end.
    m_cmdLstBx->setUpdatesEnabled(false);
    {
        const QSignalBlocker quiet(m_cmdLstBx);
        m_cmdLstBx->clear();
        for (THotKeyItem& entry : HotKeyCategoryItems(m_editor.Commands(), category, sources)) {
            auto* item = new QListWidgetItem(QString::fromStdString(entry.Text), m_cmdLstBx);
            item->setData(TargetRole, entry.Value);
        }
        const bool any = m_cmdLstBx->count() > 0;
        // An empty category disables the list and leaves no row current, so SelectedTarget reports
        // nothing selected.
        m_cmdLstBx->setEnabled(any);
        m_cmdLstBx->setCurrentRow(any ? 0 : -1);
    }
    m_cmdLstBx->setUpdatesEnabled(true);
    CmdLstBxClick();
}

// Shows the given keys in a list, or the single "(None)" line if there are none, and stores each
// key under KeyRole on its line.
void THotKeysFrm::FillKeyList(QListWidget& list, const std::vector<uint32_t>& keys)
{
    QStringList texts;
    for (const uint32_t key : keys)
        texts.push_back(KeyText(key));
    if (texts.isEmpty())
        texts.push_back(NoKeysText);
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        shown.push_back(list.item(i)->text());
    // The list is rebuilt only when its texts change, so an unchanged list keeps its current row,
    // for example after an assignment that leaves the other keys in place.
    if (shown != texts) {
        const QSignalBlocker quiet(&list);
        list.clear();
        list.addItems(texts);
    }
    // Only lines that stand for keys get KeyRole data; for the "(None)" line the loop runs zero
    // times.
    for (size_t i = 0; i < keys.size(); ++i)
        list.item(static_cast<int>(i))->setData(KeyRole, keys[i]);
}

// Refreshes everything that depends on the selected item: both key lists, which controls are
// enabled, and an empty key box.
void THotKeysFrm::CmdLstBxClick()
{
    THotKeyTarget target;
    const bool selected = SelectedTarget(target);
    const std::vector<uint32_t> current =
        selected ? m_editor.CurrentKeys(target) : std::vector<uint32_t> {};
    FillKeyList(*m_assignedLstBx, current);
    m_assignedLstBx->setEnabled(!current.empty());
    // Selects the first key only when no row is current, so a row kept by FillKeyList stays
    // selected.
    if (!current.empty() && m_assignedLstBx->currentRow() < 0)
        m_assignedLstBx->setCurrentRow(0);
    m_rmvBtn->setEnabled(!current.empty());
    m_hotKey->setEnabled(selected);
    m_chooseBtn->setEnabled(selected);
    FillKeyList(*m_originalLstBx,
                selected ? m_editor.DefaultKeys(target) : std::vector<uint32_t> {});
    m_restoreBtn->setEnabled(selected && m_editor.CanRestore(target));
    // Clearing the box also clears any key typed for the item selected before.
    m_hotKey->SetHotKey(0);
    UpdateAssignButton();
}

// Enables Assign only for a selected item, a finished key, and a key that the editor accepts for
// that target.
void THotKeysFrm::UpdateAssignButton()
{
    THotKeyTarget target;
    const uint32_t key = m_hotKey->HotKeyValue();
    // A first stroke waiting for its second is no key yet.
    const bool complete = !m_hotKey->WaitingForSecondKey() && !GetHotKeyManager().IsPrefixKey(key);
    m_assignBtn->setEnabled(SelectedTarget(target) && complete && m_editor.CanAssign(target, key));
}

void THotKeysFrm::AssignBtnClick()
{
    THotKeyTarget target;
    // The enabled check repeats UpdateAssignButton's test, so a call that does not come from the
    // button cannot assign a key the button would refuse.
    if (!SelectedTarget(target) || !m_assignBtn->isEnabled())
        return;
    const THotKeyAssignResult result = m_editor.Assign(target, m_hotKey->HotKeyValue());
    // On TwoStrokeRefused the lists are left as they are and the box keeps the key, so the user
    // can change it.
    if (result != THotKeyAssignResult::TwoStrokeRefused)
        CmdLstBxClick();
    m_hotKey->setFocus();
}

void THotKeysFrm::RmvBtnClick()
{
    THotKeyTarget target;
    const QListWidgetItem* line = m_assignedLstBx->currentItem();
    if (!SelectedTarget(target) || !line)
        return;
    // The key to remove is read from the KeyRole of the selected line; the remove button is
    // disabled when that line is "(None)".
    m_editor.Remove(target, line->data(KeyRole).toUInt());
    CmdLstBxClick();
}

void THotKeysFrm::RestoreBtnClick()
{
    THotKeyTarget target;
    if (!SelectedTarget(target))
        return;
    m_editor.Restore(target);
    CmdLstBxClick();
}

void THotKeysFrm::RestoreAllBtnClick()
{
    // The lists are refreshed only when RestoreAll reports that it restored the keys.
    if (m_editor.RestoreAll())
        CmdLstBxClick();
}

void THotKeysFrm::ChooseBtnClick()
{
    uint32_t key = 0;
    // The choose dialog is told whether the box accepts two-stroke keys, so it offers only keys
    // the box can hold.
    if (ChooseFreeHotKey(key, m_hotKey->SupportsComplexHotKeys(), this))
        m_hotKey->SetHotKey(key);
    m_hotKey->setFocus();
}

// For a dialog button, checks whether OK is being pressed while a valid key sits unassigned in the
// box, and lets the editor ask about it.
void THotKeysFrm::DlgButtonClick(QObject* sender)
{
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    // An enabled Assign button is the sign that the box holds a key that could still be assigned.
    if (DlgButtons().LastClicked() != bkOk || !m_assignBtn->isEnabled())
        return;
    // When the editor's question is answered against closing, the modal result is set back to 0
    // instead of OK.
    if (!m_editor.ConfirmCloseWithUnassignedKey(SelectedItemText().toStdString(),
                                                m_hotKey->HotKeyValue()))
        SetModalResult(0);
}

bool THotKeysFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Only tooltip events on the item list's viewport are handled here; the rest go to the base
    // class.
    if (watched != m_cmdLstBx->viewport() || event->type() != QEvent::ToolTip)
        return TStdDlgForm::eventFilter(watched, event);
    // Only a text the line cannot show whole is offered as a tooltip.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QListWidgetItem* item = m_cmdLstBx->itemAt(help->pos());
    const QString text = item ? item->text() : QString();
    const int32_t width = m_cmdLstBx->fontMetrics().horizontalAdvance(text);
    // ItemTextNeedsTooltip weighs the text's width together with the toolbar image size against
    // the viewport width.
    if (item && ItemTextNeedsTooltip(width, ToolbarImageSize(), m_cmdLstBx->viewport()->width()))
        // A font's name is the system's: shown as it is, never as markup.
        QToolTip::showText(
            help->globalPos(),
            QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()),
            m_cmdLstBx->viewport());
    else
        QToolTip::hideText();
    // Returning true for every tooltip event on the viewport means the list's own tooltip handling
    // never runs.
    return true;
}

void ShowHotKeysDialog(QWidget* owner)
{
    // Without an owner, the dialog is parented to MainWindowOwner; run reports true only when the
    // dialog ends with OK.
    const auto run = [owner = owner ? owner : MainWindowOwner()] {
        THotKeysFrm form(owner);
        return form.exec() == mrOk;
    };
    const auto applied = [] {
        // The menus show the keys after their captions; the browse buttons in hints.
        if (TMainWindowParts* parts = GetMainWindowParts())
            parts->PrepareMenus();
        // Each open document's form updates the hints on its navigation buttons, since they show
        // keys.
        for (const TDocPtr& doc : GetDocDispatcher().Documents) {
            if (doc->DocForm)
                doc->DocForm->UpdateNavButtonHints();
        }
        if (TMainFormServices* services = GetMainForm())
            services->RequestUpdate();
    };
    // The session gets the global manager, the Format Palette keys, how to run the dialog and what
    // to refresh once the changes are kept.
    RunHotKeysSession(GetHotKeyManager(), GetFormatPaletteHotKeys(), run, applied);
}
