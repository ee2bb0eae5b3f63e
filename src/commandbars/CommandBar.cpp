/*
 * Builds and runs one toolbar. TCommandBar turns a list of command numbers into buttons, drop-down
 * parts and value combos at the places LayOutCommandBar computes. It refreshes their enabled,
 * checked and shown values from the command manager and the active document, and paints the
 * background, borders, accent edge, customization frame and Format Brush frames. The controls the
 * bar made are tracked through QPointer in m_controls, so those already deleted are skipped. An
 * expandable bar owns an overflow form whose own TCommandBar holds the entries that did not fit:
 * Rebuild fills it and UpdateControls refreshes it in turn.
 */
#include "commandbars/CommandBar.h"

#include "commandbars/CommandBarBanner.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CommandBarHintWindows.h"
#include "commandbars/CommandBarLayout.h"
#include "commandbars/ExtCommandBarForm.h"
#include "commandbars/ToolbarColorPalette.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMenus.h"
#include "commandbars/ToolbarMetrics.h"
#include "commandbars/ToolbarPopupMenus.h"
#include "commands/CommandManager.h"
#include "commands/CommandMenus.h"
#include "commands/FormatBrush.h"
#include "commands/ToolbarImages.h"
#include "documents/DocDispatcher.h"
#include "editing/Operation.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/ColorRef.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTimerEvent>

namespace {

constexpr int32_t ComboNameExtra = 10; // beside the name of a closed palette combo
constexpr int32_t ComboMaxVisibleItems = 25;
constexpr int32_t BannerTextMargin = 30; // beside the banner text of an overflow window
// A row-break button keeps this many pixels clear of the bar's right edge.
constexpr int32_t RowBreakEdge = 3;
constexpr int32_t AccentLines = 4;
// The width of each strip of the customization frame.
constexpr int32_t FrameStrip = 2;
// The Format Brush frame reaches this far beyond a combo on each side and is drawn with a pen this
// wide.
constexpr int32_t FormatBrushComboFrame = 2;
constexpr uint32_t StripBlue = 0xFF0000;
constexpr uint32_t StripRed = 0x0000FF;
const QColor BorderGrey(128, 128, 128);

// The Quick Tables menu of the Insert table button inserts clips of the library: it opens
// wherever a table may go, whether or not the table dialog of the main part is there.
bool QuickTablesMenuEnabled()
{
    TCommandManager* manager = GetCommandManager();
    // Without a command manager the menu counts as disabled.
    return manager && manager->IsCommandRuleMet(cmToolbarQuickTables);
}

// The commands whose whole button drops the shared command menu.
constexpr int32_t MenuCommands[] { 4040,  9235,  12150, 15049, 15640, 15670,
                                   15810, 15940, 15950, 16170, 16180 };

// Zoom list: the percentages, then the fitting modes in the upper 16 bits.
constexpr int32_t ZoomPercents[] { 500, 250, 200, 150, 100, 75, 50, 25, 10 };
// Fitting modes are stored as mode shifted into the upper 16 bits, matching PackZoomValue's kind
// byte: Text Width is 2 << 16 = 131072.
constexpr int32_t ZoomModeShift = 16;
constexpr int32_t ZoomTextWidth = 2;
constexpr int32_t PrintLayoutView = 0;
constexpr int32_t DraftView = 1;
constexpr int32_t BodyTextLevel = 9;
constexpr int32_t OutlineLevels = 9;

bool Customizing()
{
    return ToolbarCustomization().Active;
}

bool VerticalBand()
{
    // Any non-zero alignment is a vertical band; the paint code treats 1 as the left side and 2 as
    // the right side.
    return GetOptions().View.GetToolbarAlign() != 0;
}

TToolbarSettings& Settings()
{
    if (TToolbarManager* manager = GetToolbarManager())
        return manager->CurrentSettings();
    // Without a manager, one default settings object is reset once and shared by every later call.
    static TToolbarSettings defaults = [] {
        TToolbarSettings settings;
        settings.Reset();
        return settings;
    }();
    return defaults;
}

// Why the command is greyed, in the words of its menu item; empty while it is enabled and
// during customization, when every command is greyed for the dialog's sake.
std::string DisabledReasonOf(int32_t command)
{
    TCommandManager* manager = GetCommandManager();
    if (!manager || Customizing())
        return {};
    return DisabledCommandHint(*manager, command);
}

// Why the Quick Tables menu is greyed: where it stands no table may go.
std::string QuickTablesDisabledReason()
{
    TCommandManager* manager = GetCommandManager();
    // The reason is empty also when the menu's rule is met, that is, when the menu is enabled.
    if (!manager || Customizing() || manager->IsCommandRuleMet(cmToolbarQuickTables))
        return {};
    return manager->GetDisabledSentence();
}

std::string CommandHint(int32_t command, bool withHotKey)
{
    TCommandManager* manager = GetCommandManager();
    return manager ? manager->GetCommandHint(command, withHotKey, false, true) : std::string();
}

int32_t ImageIndexOf(int32_t command)
{
    // A negative image index falls back to image 0.
    return std::max(0, ToolbarImageIndexOfCommand(command));
}

TToolbarMenu DropDownPartMenu(int32_t command)
{
    // Five commands open their own menu from the drop-down part; every other part opens the shared
    // menu.
    switch (command) {
    case 702:
        return TToolbarMenu::FormatPalette;
    case 12160:
        return TToolbarMenu::Underline;
    case 12440:
        return TToolbarMenu::Language;
    case 15600:
        return TToolbarMenu::Columns;
    case 15900:
        return TToolbarMenu::QuickTables;
    default:
        return TToolbarMenu::Shared;
    }
}

bool ShowsBanners(int32_t barIndex)
{
    const TToolbarSettings& settings = Settings();
    // A negative bar index never shows a banner.
    return barIndex >= 0 && CanShowBanner(settings.ShowBanners, settings.LayoutKind == lkClassic,
                                          static_cast<size_t>(barIndex));
}

// The zoom list for a view mode: the percentages, and the fitting modes print layout
// offers (draft only fits the text width).
void FillZoomItems(QComboBox& combo, int32_t viewMode)
{
    combo.clear();
    // Each percentage item carries the percentage itself as its data.
    for (const int32_t percent : ZoomPercents)
        combo.addItem(QString::number(percent) + '%', percent);
    if (viewMode == PrintLayoutView) {
        const char* names[] { "Page Width", "Text Width", "Whole Pages", "Two Pages" };
        // The modes are added as 1 to 4 in the order of the names.
        for (int32_t mode = 1; mode <= 4; ++mode)
            combo.addItem(names[mode - 1], mode << ZoomModeShift);
    } else if (viewMode == DraftView) {
        combo.addItem("Text Width", ZoomTextWidth << ZoomModeShift);
    }
}

int32_t ZoomItemCount(int32_t viewMode)
{
    // This must match what FillZoomItems adds, because UpdateControls refills only when the count
    // differs: 9 items, 10 in draft view and 13 in print layout.
    return static_cast<int32_t>(std::size(ZoomPercents)) + (viewMode == DraftView ? 1 : 0) +
           (viewMode == PrintLayoutView ? 4 : 0);
}

void SetComboText(TCommandBarComboBox& combo, const QString& text)
{
    if (combo.isEditable()) {
        // The text is set only when it differs, so each refresh does not move the cursor of a box
        // being read.
        if (combo.currentText() != text) {
            combo.setEditText(text);
            // A name longer than the box shows its beginning, not its end.
            if (QLineEdit* edit = combo.lineEdit())
                edit->setCursorPosition(0);
        }
    } else {
        // A text not in the list gives index −1, which clears the selection.
        combo.setCurrentIndex(combo.findText(text));
    }
}

// The box shows the names as the user reads them; ApplyComboValue takes the chosen or
// typed text back into the list's code page.
void FillStyleItems(QComboBox& combo, const TDoc* doc)
{
    if (!doc || !doc->Styles) {
        combo.clear();
        return;
    }
    std::vector<TStyleName> names = doc->Styles->GetDisplayNames();
    // The names are sorted by their list names before they are shown.
    std::sort(names.begin(), names.end(),
              [](const TStyleName& a, const TStyleName& b) { return a.Name < b.Name; });
    std::vector<QString> texts;
    texts.reserve(names.size());
    for (const TStyleName& name : names)
        texts.push_back(QString::fromStdU16String(StyleNameToWide(name.Name)));
    // When both text and data match item by item, the box is left as it is, so a refresh that
    // finds nothing new keeps its current item.
    bool same = combo.count() == static_cast<int>(names.size());
    for (size_t i = 0; same && i < names.size(); ++i)
        same = combo.itemText(static_cast<int>(i)) == texts[i] &&
               combo.itemData(static_cast<int>(i)).toInt() == names[i].Index;
    if (same)
        return;
    combo.clear();
    for (size_t i = 0; i < names.size(); ++i)
        combo.addItem(texts[i], names[i].Index);
}

// A size in half points as the user reads it: 21 → "10.5".
QString FontSizeText(int32_t halfPoints)
{
    // An odd count adds ".5": 21 gives "10" plus ".5".
    return QString::number(halfPoints / 2) +
           (halfPoints % 2 != 0 ? QStringLiteral(".5") : QString());
}

// The hint of Undo or Redo names the step it would take back or replay.
QString UndoHint(int32_t command, const std::string& hint, bool enabled)
{
    QString text = QString::fromStdString(hint);
    const TDoc* doc = GetActiveDoc();
    // A disabled button, customization or the lack of a document keeps the plain hint.
    if (!enabled || Customizing() || !doc)
        return text;
    // The first history step the document reports as current for this direction names the hint;
    // null steps are skipped.
    for (const std::unique_ptr<TOperation>& step : doc->History) {
        if (!step)
            continue;
        const bool current =
            command == cmUndo ? doc->IsCurrentUndoStep(*step) : doc->IsCurrentRedoStep(*step);
        if (current)
            return text + ' ' + UndoName(step->UndoName);
    }
    return text;
}

void FillStaticItems(TCommandBarComboBox& combo)
{
    if (combo.Tag == vcFontName) {
        // Font names carry no data, size items carry half points, and outline items carry level −
        // 1, with Body text carrying 9.
        for (const TFontListItem& item : GetFontManager().FillFontList())
            combo.addItem(QString::fromStdString(item.Name));
    } else if (combo.Tag == vcFontSize) {
        for (const int32_t size : GetOptions().General.FontSizes)
            combo.addItem(FontSizeText(size), size);
    } else if (combo.Tag == vcOutlineLevel) {
        combo.addItem("Body text", BodyTextLevel);
        for (int32_t level = 1; level <= OutlineLevels; ++level)
            combo.addItem(QString("Level %1").arg(level), level - 1);
    } else if (combo.Tag == vcStyle) {
        FillStyleItems(combo, GetActiveDoc());
    }
}

} // namespace

TCommandBar::TCommandBar(QWidget* owner) : QWidget(owner)
{
    // paintEvent fills the whole rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCommandBar::~TCommandBar() = default;

std::vector<QWidget*> TCommandBar::Controls() const
{
    std::vector<QWidget*> out;
    // Entries whose widget is already gone are null and are left out.
    for (const QPointer<QWidget>& control : m_controls)
        if (control)
            out.push_back(control);
    return out;
}

QWidget* TCommandBar::FindControl(int32_t command) const
{
    for (QWidget* control : Controls()) {
        if (auto* button = qobject_cast<TCommandBarButton*>(control);
            button && button->Tag == command)
            return button->IsDropDownPart ? button->Partner : button;
        if (auto* combo = qobject_cast<TCommandBarComboBox*>(control);
            combo && combo->Tag == command)
            return combo;
    }
    return nullptr;
}

int32_t TCommandBar::ControlsRight() const
{
    int32_t right = 0;
    for (QWidget* control : Controls())
        right = std::max(right, control->x() + control->width());
    return right;
}

void TCommandBar::ClearControls()
{
    // Only what the bar made goes; children others put on the bar stay theirs. A rebuild
    // can run from a control's own click or pick, so the controls go once that is over.
    for (QPointer<QWidget>& control : m_controls)
        if (control) {
            // Hiding at once removes the old controls from sight before the delayed deletion.
            control->hide();
            control->deleteLater();
        }
    m_controls.clear();
}

void TCommandBar::PrepareOverflowForm()
{
    if (!m_overflowForm) {
        // The form is made once and reused by every later rebuild.
        m_overflowForm = new TExtCommandBarForm(*this);
        // Empty until the bar's rows overflow: expanding then shows only the banner.
        m_overflowForm->Bar().resize(width(), 0);
    }
    TCommandBar& bar = m_overflowForm->Bar();
    // The Borders bits are those paintEvent reads: 1 left, 2 right, 4 top, 8 bottom. A vertical
    // band's overflow gets left, right and top, and a horizontal one gets left and right; the
    // bottom is added when banners are off.
    bar.Borders = VerticalBand() ? 7 : 3;
    if (!ShowsBanners(Tag))
        bar.Borders |= 8;
    bar.RichTooltips = RichTooltips;
    bar.Customizable = Customizable;
    bar.Tag = Tag;
    // These are copied on each prepare, so changes to the main bar reach the overflow bar.
    bar.OnClick = OnClick;
}

void TCommandBar::RebuildOverflow(size_t startIndex, int32_t width, int32_t barIndex)
{
    TCommandBar& bar = m_overflowForm->Bar();
    const bool vertical = VerticalBand();
    if (vertical)
        width = DefaultToolbarLength(static_cast<size_t>(std::clamp(barIndex, 0, 29)),
                                     Settings().SizeColumn());
    // The overflow takes every remaining entry in as many rows as needed, and with flags 0 it sets
    // its own geometry.
    bar.Rebuild(m_list, startIndex, width, UnlimitedRows, barIndex, 0);
    if (vertical) {
        // The overflow is narrowed to its controls' right edge plus a gap and one pixel, but never
        // widened beyond what it was built with.
        int32_t narrowed = bar.ControlsRight() + ToolbarButtonGap() + 1;
        // The banner under the overflow window keeps room for its text.
        if (ShowsBanners(barIndex))
            narrowed = std::max(narrowed, BannerTextWidth(*this) + BannerTextMargin);
        bar.resize(std::min(bar.width(), narrowed), bar.height());
    }
    // The form takes the bar's final size.
    m_overflowForm->resize(bar.size());
}

void TCommandBar::Rebuild(std::span<const int32_t> list, size_t startIndex, int32_t width,
                          int32_t maximumRows, int32_t barIndex, uint32_t flags)
{
    CancelHover();
    std::vector<int32_t> entries(list.begin(), list.end()); // the list may be our own
    m_list = std::move(entries);
    ClearControls();
    const bool paletteMode = (flags & rbPaletteMode) != 0;
    const bool customizing = Customizing();
    const bool vertical = VerticalBand();
    // The overflow form must exist before the layout's overflow result is handled below.
    if (CanExpand)
        PrepareOverflowForm();

    TBarLayoutInput in;
    in.List = m_list;
    in.Start = startIndex;
    in.Width = width;
    in.MaximumRows = maximumRows;
    in.PaletteMode = paletteMode;
    in.CanExpand = CanExpand;
    in.IsOverflowBar = IsOverflowBar;
    in.Customizable = Customizable;
    in.Vertical = vertical;
    in.Metrics = ToolbarMetrics();
    const QFontMetrics metrics(font());
    const size_t toolbar = static_cast<size_t>(std::clamp(barIndex, 0, 29));
    // A palette combo is as wide as its name plus a scroll bar and 10 pixels; any other combo uses
    // the width stored in the settings for this bar.
    in.ComboWidth = [&](int32_t command) {
        if (paletteMode)
            return metrics.horizontalAdvance(QString::fromStdString(CommandHint(command, false))) +
                   SystemScrollBarWidth() + ComboNameExtra;
        return GetToolbarControlWidth(Settings(), toolbar, command);
    };
    in.HasDropDownPart = [](int32_t command) { return HasDropDownPart(command); };
    const TBarLayout layout = LayOutCommandBar(in);

    for (const TPlacedControl& placed : layout.Controls) {
        if (placed.Kind == TBarControlKind::ValueCombo) {
            CreateCombo(placed.Command, placed.ListIndex, placed.Left, placed.Top, placed.Width,
                        paletteMode || (customizing && Customizable));
            continue;
        }
        TCommandBarButton* button =
            CreateButton(placed.Command, placed.ListIndex, placed.Left, placed.Top);
        if (placed.Kind == TBarControlKind::RowBreak)
            button->setVisible(customizing);
        if (placed.DropDownPart)
            CreateDropDownPart(*button);
    }

    // Leftover entries go to the overflow. When the layout reached the end but the overflow still
    // holds controls, rebuilding it from the list's end empties it; the Document Bar is left out
    // of this.
    if (layout.OverflowStart && m_overflowForm)
        RebuildOverflow(*layout.OverflowStart, width, barIndex);
    else if (layout.ReachedEnd && HasOverflowControls() && barIndex != tbDocumentBar)
        RebuildOverflow(m_list.size(), width, barIndex);
    RowCount = layout.RowCount;
    // With rbKeepBounds the bar keeps its current geometry.
    if ((flags & rbKeepBounds) == 0)
        setGeometry(x(), y(), width,
                    CommandBarHeight(in.Metrics, IsOverflowBar, vertical, maximumRows, RowCount));
}

TCommandBarButton* TCommandBar::CreateButton(int32_t command, size_t listIndex, int32_t left,
                                             int32_t top)
{
    auto* button = new TCommandBarButton(this);
    m_controls.emplace_back(button);
    const int32_t size = ToolbarButtonSize();
    button->HomeLeft = left;
    if (command == cmToolbarSeparator) {
        // A separator is as wide as a drop-down part and draws an arrow-wide image.
        button->setGeometry(left, top, ToolbarDropDownWidth(), size);
        button->ImageWidth = ToolbarArrowWidth();
    } else {
        button->setGeometry(left, top, size, size);
    }
    button->Tag = command;
    button->ListIndex = static_cast<int32_t>(listIndex);
    button->ImageIndex = command == EntryEmptyPlace ? 0 : ImageIndexOf(command);
    if (std::find(std::begin(MenuCommands), std::end(MenuCommands), command) !=
        std::end(MenuCommands))
        button->DropDownMenu = TToolbarMenu::Shared;
    // A separator gets a tooltip only while customizing; with rich tooltips the plain tooltip
    // leaves out the hot key.
    if (command != cmToolbarSeparator || Customizing())
        button->setToolTip(QString::fromStdString(CommandHint(command, !RichTooltips)));
    // The reason is computed when it is asked for, so it follows the command's state at that
    // moment.
    button->DisabledHint = [command] { return DisabledReasonOf(command); };
    // The bar's OnClick is read at click time, so a later change to it takes effect on buttons
    // already built.
    button->OnClick = [this](TCommandBarButton& clicked) {
        if (OnClick)
            OnClick(clicked);
    };
    InstallDragHandlers(*button);
    button->show();
    return button;
}

void TCommandBar::CreateDropDownPart(TCommandBarButton& main)
{
    auto* part = new TCommandBarButton(this);
    m_controls.emplace_back(part);
    // The part sits just right of its main button, which is ToolbarButtonSize wide.
    part->setGeometry(main.x() + ToolbarButtonSize(), main.y(), ToolbarDropDownWidth(),
                      ToolbarButtonSize());
    part->HomeLeft = part->x();
    part->Tag = main.Tag;
    part->ListIndex = main.ListIndex;
    part->ImageIndex = ImageIndexOf(cmDropDownArrow);
    part->ImageWidth = ToolbarArrowWidth();
    part->IsDropDownPart = true;
    // The two buttons point at each other; FindControl goes through the part's Partner.
    part->Partner = &main;
    part->DropDownMenu = DropDownPartMenu(main.Tag);
    part->setToolTip(main.toolTip());
    part->DisabledHint =
        main.Tag == cmToolbarQuickTables ? QuickTablesDisabledReason : main.DisabledHint;
    main.Partner = part;
    main.HasDropDown = true;
    InstallDragHandlers(*part);
    part->show();
}

void TCommandBar::CreateCombo(int32_t command, size_t listIndex, int32_t left, int32_t top,
                              int32_t width, bool paletteMode)
{
    auto* combo = new TCommandBarComboBox(this);
    m_controls.emplace_back(combo);
    combo->Tag = command;
    combo->ListIndex = static_cast<int32_t>(listIndex);
    combo->setToolTip(QString::fromStdString(CommandHint(command, !RichTooltips)));
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base, ColorRefToQColor(ToolbarBackColor()));
    palette.setColor(QPalette::Button, ColorRefToQColor(ToolbarBackColor()));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    combo->setPalette(palette);
    combo->setEditable(!paletteMode && command != vcOutlineLevel);
    // The combo filters its edit's events, so it sees what is typed into the box.
    if (QLineEdit* edit = combo->lineEdit())
        edit->installEventFilter(combo);
    const int32_t height = combo->sizeHint().height();
    // The combo is centred on the button height: a 24-pixel button and a 20-pixel combo give top +
    // 2.
    combo->setGeometry(left, top + (ToolbarButtonSize() - height) / 2, width, height);
    if (paletteMode) {
        // A palette combo holds its command's name as its only item.
        combo->addItem(QString::fromStdString(CommandHint(command, false)));
        combo->setCurrentIndex(0);
    } else {
        combo->setMaxVisibleItems(ComboMaxVisibleItems);
        combo->OnApply = [](TCommandBarComboBox& picked) { ApplyComboValue(picked); };
        combo->OnKey = [](TCommandBarComboBox& typed, const QKeyEvent& key) {
            return ComboKeyPress(typed, key);
        };
        FillStaticItems(*combo);
        // Only the style, font and size combos get the live preview.
        if (command == vcStyle || command == vcFontName || command == vcFontSize)
            AttachComboPreview(*combo);
    }
    InstallDragHandlers(*combo);
    combo->show();
}

void TCommandBar::UpdateButton(TCommandBarButton& button, bool enabled)
{
    uint8_t state = button.State;
    if (Customizing()) {
        // During customization every button shows the up state.
        state = 0;
    } else if (button.IsDropDownPart) {
        // The Add to Favorites part is always enabled, and the Quick Tables part follows its own
        // rule; other parts keep the state they are given.
        if (button.Tag == cmAddToFavorites)
            enabled = true;
        else if (button.Tag == cmToolbarQuickTables)
            enabled = QuickTablesMenuEnabled();
    } else if (TCommandManager* manager = GetCommandManager()) {
        const uint8_t check = manager->GetCommandCheckState(button.Tag);
        // The check state maps to the State values TButtonTint reads: checked gives 1, mixed gives
        // 2, and anything else gives 0.
        state = check == csChecked ? 1 : check == csMixed ? 2 : 0;
    }
    // The button repaints only when something changed.
    if (button.isEnabled() != enabled || button.State != state) {
        button.setEnabled(enabled);
        button.State = state;
        button.update();
    }
    if ((button.Tag == cmUndo || button.Tag == cmRedo) && !button.IsDropDownPart)
        button.setToolTip(UndoHint(button.Tag, CommandHint(button.Tag, !RichTooltips), enabled));
    if (button.Tag == cmToolbarRowBreak) {
        button.setVisible(Customizing());
        // The width is at most one button, shrinking near the right edge and never below 0: on a
        // 100-pixel bar with x = 90 it is 7.
        button.resize(
            std::max(0, std::min(ToolbarButtonSize(), width() - button.x() - RowBreakEdge)),
            button.height());
    }
}

void TCommandBar::UpdateControls()
{
    TCommandManager* manager = GetCommandManager();
    const bool customizing = Customizing();
    TDoc* doc = GetActiveDoc();
    for (QWidget* control : Controls()) {
        int32_t tag = 0;
        if (auto* button = qobject_cast<TCommandBarButton*>(control))
            tag = button->Tag;
        else if (auto* combo = qobject_cast<TCommandBarComboBox*>(control))
            tag = combo->Tag;
        // During customization every control is enabled; without a manager, none is.
        const bool enabled = customizing || (manager && manager->IsCommandEnabled(tag));
        if (auto* button = qobject_cast<TCommandBarButton*>(control)) {
            UpdateButton(*button, enabled);
            continue;
        }
        auto* combo = qobject_cast<TCommandBarComboBox*>(control);
        // A combo that is focused, being typed into, or dropped is left untouched, so a refresh
        // does not overwrite what the user is doing.
        if (!combo || combo->hasFocus() || (combo->lineEdit() && combo->lineEdit()->hasFocus()) ||
            combo->IsDropped())
            continue;
        combo->setEnabled(enabled);
        if (customizing || !combo->OnApply)
            continue; // a palette combo shows its name only
        if (combo->Tag == vcZoom) {
            // Without a document the print layout list is kept and the text is cleared.
            const int32_t viewMode = doc ? doc->ViewMode : PrintLayoutView;
            if (combo->count() != ZoomItemCount(viewMode))
                FillZoomItems(*combo, viewMode);
            // The box shows the document's vertical zoom.
            SetComboText(*combo, doc ? QString::number(doc->VertZoom) + '%' : QString());
        } else if (combo->Tag == vcStyle) {
            FillStyleItems(*combo, doc);
            const int32_t style = doc ? doc->CurrentParFormat[TParAttr::Style] : NotSet;
            SetComboText(*combo,
                         style == NotSet ? QString() : combo->itemText(combo->findData(style)));
        } else if (combo->Tag == vcOutlineLevel) {
            const int32_t level = doc ? doc->CurrentParFormat[TParAttr::OutlineLevel] : NotSet;
            // An unset or unknown level gives −1, which clears the selection.
            combo->setCurrentIndex(level == NotSet ? -1 : combo->findData(level));
        } else if (combo->Tag == vcFontName) {
            const int32_t font = doc ? doc->CurrentCharFormat[TCharAttr::Font] : NotSet;
            SetComboText(*combo, font == NotSet ? QString()
                                                : QString::fromStdString(
                                                      GetFontManager().GetFontRefName(font)));
        } else if (combo->Tag == vcFontSize) {
            const int32_t size = doc ? doc->CurrentCharFormat[TCharAttr::Size] : NotSet;
            SetComboText(*combo, size == NotSet ? QString() : FontSizeText(size));
        }
    }
    // The repaint redraws frames, such as the Format Brush frames, that depend on the state just
    // read.
    update();
    if (TCommandBar* overflow = OverflowBar())
        overflow->UpdateControls();
}

TCommandBar* TCommandBar::OverflowBar() const
{
    return m_overflowForm ? &m_overflowForm->Bar() : nullptr;
}

bool TCommandBar::HasOverflowControls() const
{
    const TCommandBar* overflow = OverflowBar();
    return overflow && !overflow->Controls().empty();
}

void TCommandBar::PaintCustomizationFrame(QPainter& painter, bool vertical)
{
    const QColor blue = ColorRefToQColor(StripBlue);
    const QColor red = ColorRefToQColor(StripRed);
    const int32_t w = width();
    const int32_t h = height();
    const bool rightBand = GetOptions().View.GetToolbarAlign() == 2;
    // An overflow bar in a vertical band gets a blue frame along all four edges.
    if (vertical && IsOverflowBar) {
        painter.fillRect(0, 0, w, FrameStrip, blue);
        painter.fillRect(0, h - FrameStrip, w, FrameStrip, blue);
        painter.fillRect(0, 0, FrameStrip, h, blue);
        painter.fillRect(w - FrameStrip, 0, FrameStrip, h, blue);
        return;
    }
    // In a vertical band the bottom strip is red, and the red and blue sides swap for a band at
    // the right edge.
    if (vertical) {
        painter.fillRect(1, 1, w - 2, FrameStrip, blue);
        painter.fillRect(1, h - 1 - FrameStrip, w - 2, FrameStrip, red);
        painter.fillRect(1, 1, FrameStrip, h - 2, rightBand ? red : blue);
        painter.fillRect(w - 1 - FrameStrip, 1, FrameStrip, h - 2, rightBand ? blue : red);
        return;
    }
    // In a horizontal band, the left strip is red when the grip is on the left. The right strip is
    // blue then, and also on bar 28.
    if (Borders & 1)
        painter.fillRect(1, 1, FrameStrip, h - 2, GripOnLeft ? red : blue);
    if (Borders & 2)
        painter.fillRect(w - 1 - FrameStrip, 1, FrameStrip, h - 2,
                         GripOnLeft || Tag == 28 ? blue : red);
    if (Borders & 4)
        painter.fillRect(1, 1, w - 2, FrameStrip, blue);
    // The bottom strip is left off while the bar is expanded with overflow controls.
    if (!(Expanded && HasOverflowControls()))
        painter.fillRect(1, h - 1 - FrameStrip, w - 2, FrameStrip, blue);
}

void TCommandBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int32_t w = width();
    const int32_t h = height();
    const bool customizing = Customizing();
    const bool vertical = VerticalBand();
    painter.fillRect(rect(), ColorRefToQColor(ToolbarBackColor()));

    const bool accent = AccentEdge && !customizing;
    // The bottom border is left off in a horizontal band while expanded with overflow controls or
    // a banner below.
    const bool bottomOpen = Expanded && !vertical && (HasOverflowControls() || ShowsBanners(Tag));
    if (Borders & 1)
        painter.fillRect(0, 0, 1, h, BorderGrey);
    if (Borders & 2)
        painter.fillRect(w - 1, 0, 1, h, BorderGrey);
    if ((Borders & 8) && !bottomOpen)
        painter.fillRect(0, h - 1, w, 1, BorderGrey);
    // In a horizontal band the accent replaces the top border.
    if ((Borders & 4) && !(accent && !vertical))
        painter.fillRect(0, 0, w, 1, BorderGrey);
    if (accent) {
        // Rose at the outer edge, fading towards white.
        for (int32_t c = AccentLines - 1; c >= 0; --c) {
            const QColor color(255, 128 + (127 * c * 5) / 16, 144 + (111 * c * 5) / 16);
            if (!vertical)
                painter.fillRect(1, c, w - 2, 1, color);
            else if (GetOptions().View.GetToolbarAlign() == 1)
                painter.fillRect(c, 1, 1, h - 2, color);
            else
                painter.fillRect(w - 1 - c, 1, 1, h - 2, color);
        }
    }
    const TToolbarCustomization& custom = ToolbarCustomization();
    // The frame marks only the selected bar, and only a customizable one.
    if (customizing && Customizable && custom.SelectedBar == Tag)
        PaintCustomizationFrame(painter, vertical);

    // Each combo whose command the brush carries gets a red frame.
    if (IsFormatBrushOn() && !customizing) {
        for (QWidget* control : Controls())
            if (auto* combo = qobject_cast<TCommandBarComboBox*>(control);
                combo && IsFormatBrushCommand(combo->Tag)) {
                const QRect r =
                    combo->geometry().adjusted(-FormatBrushComboFrame, -FormatBrushComboFrame,
                                               FormatBrushComboFrame, FormatBrushComboFrame);
                painter.setPen(QPen(ColorRefToQColor(StripRed), FormatBrushComboFrame));
                // The rectangle is inset by one pixel because the 2-pixel pen is centred on its
                // edges.
                painter.drawRect(r.adjusted(1, 1, -1, -1));
            }
    }
}

void TCommandBar::showEvent(QShowEvent*)
{
    // The timer runs only while the bar is visible.
    StartTicking();
}

void TCommandBar::hideEvent(QHideEvent*)
{
    StopTicking();
}

bool IsMenuActive()
{
    // An open popup or the colour palette counts as an active menu, and so does a focused menu
    // bar.
    if (QApplication::activePopupWidget() || IsColorPaletteShown())
        return true;
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (qobject_cast<QMenuBar*>(focus))
        return true;
    // The nearest toolbar combo around the focus decides, by whether it is dropped.
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (auto* combo = qobject_cast<TCommandBarComboBox*>(w))
            return combo->IsDropped();
    return false;
}
