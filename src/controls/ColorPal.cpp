/*
 * Builds the colour grid from the options' palette and the owner's public settings. Rebuild asks
 * LayOutColorPal for rectangles, deletes the old buttons and creates special, palette and extra
 * buttons; each of them calls SelectColor when clicked. SelectColor and UpdateButtons keep the
 * checked states in step with SelectedColor. The add, More Colors and Customize actions change the
 * options' palette or the selection and then rebuild. The last two first hide a pop-up window so
 * that their modal dialogs can run. RunCustomizeColors edits the palette behind its first entry.
 */
#include "controls/ColorPal.h"

#include "controls/ColorDialogSeam.h"
#include "controls/EditColPalFrm.h"
#include "foundation/ColorPalLayout.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "model/Colors.h"
#include "platform/ColorRef.h"
#include "platform/PixelRectQt.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

TColorPal::THotKeyTextProvider& HotKeyProvider()
{
    static TColorPal::THotKeyTextProvider provider;
    return provider;
}

// The options' palette without its first entry, which RunCustomizeColors fills with the automatic
// value. An empty palette gives an empty span, since subspan(1) needs at least one entry.
std::span<const uint32_t> UserPalette()
{
    const std::vector<uint32_t>& palette = GetOptions().ColorScheme.PaletteColors;
    if (palette.empty())
        return {};
    return std::span(palette).subspan(1);
}

// A transparent pixmap of size logical pixels holding size times ratio device pixels, e.g. 7 by 9
// at ratio 2 is 14 by 18; painting then uses logical coordinates.
QPixmap MakeGlyph(QSize size, qreal ratio)
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The add button's arrow: a black upward triangle on white, 7 by 9.
QPixmap AddGlyph(qreal ratio)
{
    QPixmap pixmap = MakeGlyph(QSize(7, 9), ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // Row 3 is one pixel at x 3, and each row below grows by one pixel on each side, so row 6
    // spans x 0 to 6 and the tip points up.
    for (int row = 3; row <= 6; ++row) {
        const int half = row - 3;
        painter.fillRect(QRect(3 - half, row, 2 * half + 1, 1), Qt::black);
    }
    return pixmap;
}

} // namespace

// The custom-colour row's separator, label and add button are made once and start hidden. Rebuild
// shows and places them only while a colour outside the palette is selected. The 7 by 9 icon size
// matches AddGlyph.
TColorPal::TColorPal(QWidget* parent) : QWidget(parent)
{
    m_customSeparator = new QFrame(this);
    m_customSeparator->setFrameShape(QFrame::HLine);
    m_customSeparator->setFrameShadow(QFrame::Sunken);
    m_customLabel = new QLabel(QStringLiteral("Custom color:"), this);
    m_addButton = new QToolButton(this);
    m_addButton->setAutoRaise(true);
    m_addButton->setToolTip(
        QStringLiteral("Permanently add the custom color to the color palette for later use"));
    m_addButton->setIcon(AddGlyph(devicePixelRatioF()));
    m_addButton->setIconSize(QSize(7, 9));
    connect(m_addButton, &QToolButton::clicked, this, &TColorPal::AddCustomColor);
    m_moreButton = new QPushButton(QStringLiteral("More Colors..."), this);
    connect(m_moreButton, &QPushButton::clicked, this, &TColorPal::MoreColors);
    m_customizeButton = new QPushButton(QStringLiteral("Customize..."), this);
    connect(m_customizeButton, &QPushButton::clicked, this, &TColorPal::Customize);
    for (QWidget* child : std::initializer_list<QWidget*> { m_customSeparator, m_customLabel,
                                                            m_addButton })
        child->hide();
}

void TColorPal::SetHotKeyTextProvider(THotKeyTextProvider provider)
{
    HotKeyProvider() = std::move(provider);
}

QToolButton* TColorPal::SpecialButton(int index) const
{
    // An index outside 0..1 gives null, and so does a slot Rebuild left empty because fewer
    // specials are shown.
    return index >= 0 && index < 2 ? m_specialButtons[static_cast<size_t>(index)] : nullptr;
}

// Both flags true give 2, ShowSpecial1 alone gives 1, and ShowSpecial2 alone gives 0.
int32_t TColorPal::SpecialCount() const
{
    // The second special button exists only beside the first.
    return ShowSpecial1 ? 1 + (ShowSpecial2 ? 1 : 0) : 0;
}

// True only for a set colour that is neither a shown special value nor in the user palette, such
// as a colour picked in More Colors that the palette lacks.
bool TColorPal::HasExtra() const
{
    if (SelectedColor == UnsetColorValue)
        return false;
    if (ShowSpecial1 && SelectedColor == SpecialValue[0])
        return false;
    if (ShowSpecial2 && SelectedColor == SpecialValue[1])
        return false;
    const std::span<const uint32_t> palette = UserPalette();
    return std::find(palette.begin(), palette.end(), SelectedColor) == palette.end();
}

// Only the highlight and font colour commands ask for a key. Any other command, or no installed
// provider, gives an empty string and a tooltip without a key.
QString TColorPal::HotKeyText(uint32_t color) const
{
    if (CommandId != HighlightColorCommand && CommandId != FontColorCommand)
        return {};
    if (!HotKeyProvider())
        return {};
    return QString::fromStdString(HotKeyProvider()(CommandId, color));
}

// The face of a special button at the icon size: an outline inset by one pixel, then a sample
// square from the UI-scaled cell unless the sample is AnyColorValue, then the caption. An
// automatic sample paints in the window text colour.
QPixmap TColorPal::SpecialGlyph(int index, QSize size) const
{
    const int32_t cell = ScaleToUiFont(21);
    QPixmap pixmap = MakeGlyph(size, devicePixelRatioF());
    QPainter painter(&pixmap);
    const QColor shadow = palette().color(QPalette::Dark);
    painter.setPen(shadow);
    painter.drawRect(QRect(QPoint(1, 1), size - QSize(3, 3)));
    const uint32_t sample = SpecialSample[static_cast<size_t>(index)];
    if (sample != AnyColorValue) {
        painter.drawRect(QRect(4, 3, cell - 7, cell - 7));
        const QColor fill = sample == AutomaticColorValue
                                ? palette().color(QPalette::WindowText)
                                : ColorRefToQColor(sample);
        painter.fillRect(QRect(5, 4, cell - 8, cell - 8), fill);
    }
    const QString caption = SpecialCaption[static_cast<size_t>(index)];
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    const int textWidth = painter.fontMetrics().horizontalAdvance(caption);
    // The caption is centred in the width less 14 pixels; e.g. a width of 100 and text 40 wide
    // start the text at x 23.
    painter.drawText(QRect((size.width() - 14 - textWidth) / 2, 0, textWidth + 1, size.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, caption);
    return pixmap;
}

// A square of cell minus 2 with a dark outline from (2, 2) and the colour inside it; e.g. cell 21
// gives a 19-pixel glyph with a 13 by 13 fill at (3, 3).
QPixmap TColorPal::ColorGlyph(uint32_t color, int cell) const
{
    const QSize size(cell - 2, cell - 2);
    QPixmap pixmap = MakeGlyph(size, devicePixelRatioF());
    QPainter painter(&pixmap);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(QRect(QPoint(2, 2), size - QSize(5, 5)));
    painter.fillRect(QRect(QPoint(3, 3), size - QSize(6, 6)), ColorRefToQColor(color));
    return pixmap;
}

// The button keeps its colour in the "color" property, which UpdateButtons compares with
// SelectedColor and AddCustomColor reads back. The tooltip is the colour name, followed by the key
// in parentheses when there is one.
QToolButton* TColorPal::MakeColorButton(uint32_t color, const QRect& bounds)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setGeometry(bounds);
    button->setIcon(ColorGlyph(color, bounds.width()));
    button->setIconSize(bounds.size() - QSize(2, 2));
    QString hint = QString::fromStdString(GetColorName(static_cast<int32_t>(color)));
    if (const QString key = HotKeyText(color); !key.isEmpty())
        hint = QStringLiteral("%1 (%2)").arg(hint, key);
    button->setToolTip(hint);
    button->setProperty("color", color);
    connect(button, &QToolButton::clicked, this, [this, color] { SelectColor(color); });
    button->show();
    return button;
}

// Each call deletes every special, palette and extra button and makes new ones, so pointers from
// SpecialButton, ColorButtons or ExtraButton do not outlive a Rebuild. The layout is worked out
// first, from the special count, the palette size, whether an extra row is needed and the label's
// size.
void TColorPal::Rebuild()
{
    const std::vector<uint32_t> palette(UserPalette().begin(), UserPalette().end());
    const int32_t specials = SpecialCount();
    const bool extra = HasExtra();
    const QSize labelSize = m_customLabel->sizeHint();
    const TColorPalLayout layout =
        LayOutColorPal(ScaleToUiFont(21), specials, static_cast<int32_t>(palette.size()), extra,
                       labelSize.width(), labelSize.height());
    resize(layout.Width, layout.Height);

    for (QToolButton*& button : m_specialButtons) {
        delete button;
        button = nullptr;
    }
    qDeleteAll(m_colorButtons);
    m_colorButtons.clear();
    delete m_extraButton;
    m_extraButton = nullptr;

    for (int32_t i = 0; i < specials; ++i) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setGeometry(ToQRect(layout.SpecialButtons[static_cast<size_t>(i)]));
        button->setIconSize(button->size() - QSize(4, 4));
        button->setIcon(SpecialGlyph(i, button->iconSize()));
        const uint32_t value = SpecialValue[static_cast<size_t>(i)];
        // Only the first special button gets a tooltip, and it holds just the hot-key text.
        if (i == 0)
            button->setToolTip(HotKeyText(value));
        connect(button, &QToolButton::clicked, this, [this, value] { SelectColor(value); });
        button->show();
        m_specialButtons[static_cast<size_t>(i)] = button;
    }
    // LayOutColorPal was given palette.size(), and its ColorButtons rectangles are taken in the
    // same order as the palette.
    for (size_t i = 0; i < palette.size(); ++i)
        m_colorButtons.push_back(MakeColorButton(palette[i], ToQRect(layout.ColorButtons[i])));

    m_customSeparator->setVisible(extra);
    m_customLabel->setVisible(extra);
    m_addButton->setVisible(extra);
    // The extra button shows SelectedColor itself; UpdateButtons keeps it checked.
    if (extra) {
        m_extraButton = MakeColorButton(SelectedColor, ToQRect(layout.ExtraButton));
        m_customSeparator->setGeometry(ToQRect(layout.Separator));
        m_customLabel->setGeometry(ToQRect(layout.Label));
        m_addButton->setGeometry(ToQRect(layout.AddButton));
    }
    m_moreButton->setGeometry(ToQRect(layout.MoreButton));
    m_customizeButton->setGeometry(ToQRect(layout.CustomizeButton));
    // The check marks are set once every button exists, and gridResized is emitted last so that
    // listeners see the final size.
    UpdateButtons();
    emit gridResized();
}

// Special slots compare with SpecialValue by position and empty slots are skipped. The extra
// button exists only while the selection is outside the palette, so it is always the checked one.
void TColorPal::UpdateButtons()
{
    for (size_t i = 0; i < m_specialButtons.size(); ++i)
        if (m_specialButtons[i])
            m_specialButtons[i]->setChecked(SpecialValue[i] == SelectedColor);
    for (QToolButton* button : m_colorButtons)
        button->setChecked(button->property("color").toUInt() == SelectedColor);
    if (m_extraButton)
        m_extraButton->setChecked(true);
}

// Nothing is rebuilt, so a click moves only the check mark; colorSelected then tells owners to
// read SelectedColor.
void TColorPal::SelectColor(uint32_t color)
{
    SelectedColor = color;
    UpdateButtons();
    emit colorSelected();
}

// Without an extra row there is nothing to add. After the push, the selected colour is in the
// palette, so the Rebuild drops the extra row.
void TColorPal::AddCustomColor()
{
    if (!m_extraButton)
        return;
    GetOptions().ColorScheme.PaletteColors.push_back(m_extraButton->property("color").toUInt());
    Rebuild();
    emit paletteChanged();
}

// When the grid is its own window, or sits in a window that is not a pop-up, that window is
// returned. A pop-up is hidden, and null is returned so that the dialog has no parent.
QWidget* TColorPal::HidePopupWindow()
{
    if (window() == this || !window()->windowFlags().testFlag(Qt::Popup))
        return window();
    window()->hide();
    return nullptr;
}

// Cancelling only emits paletteClosed. On OK, the remembered colour keeps the low 24 bits while
// SelectedColor takes the whole value. paletteClosed is emitted before the Rebuild and
// colorSelected.
void TColorPal::MoreColors()
{
    QWidget* dialogParent = HidePopupWindow();
    int32_t& remembered = GetOptions().ColorScheme.MoreColorsColor;
    uint32_t color = static_cast<uint32_t>(remembered);
    if (!RunColorDialog(color, dialogParent)) {
        emit paletteClosed();
        return;
    }
    remembered = static_cast<int32_t>(color & 0xFFFFFF);
    emit paletteClosed();
    SelectedColor = color;
    Rebuild();
    emit colorSelected();
}

// The grid is rebuilt and both signals are emitted whether the dialog was accepted or not.
void TColorPal::Customize()
{
    RunCustomizeColors(HidePopupWindow());
    Rebuild();
    emit paletteClosed();
    emit paletteChanged();
}

// Only the background and the one-pixel frame are painted here; the buttons draw themselves.
void TColorPal::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The dialog edits the palette without its first entry. On OK the palette becomes the automatic
// value followed by the dialog's list, which keeps UserPalette's skip of the first entry valid. On
// cancel the palette is untouched.
bool RunCustomizeColors(QWidget* parent)
{
    std::vector<uint32_t>& palette = GetOptions().ColorScheme.PaletteColors;
    TEditColPalFrm form(parent);
    form.SetColors(palette.empty() ? std::vector<uint32_t> {}
                                   : std::vector<uint32_t>(palette.begin() + 1, palette.end()));
    if (form.exec() != mrOk)
        return false;
    palette.assign(1, AutomaticColorValue);
    const std::vector<uint32_t> chosen = form.Colors();
    palette.insert(palette.end(), chosen.begin(), chosen.end());
    return true;
}
