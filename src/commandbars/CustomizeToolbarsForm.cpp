/*
 * Runs the non-modal Customize Toolbars dialog over the live toolbar band. User edits pass through
 * ControlChange to the TCustomizeToolbars model, whose bool result says whether the dialog must
 * refresh. Refresh pulls a TCustomizeView from the model and writes it into every control, the
 * palette and the red borders, while m_updating drops the signals this causes. Clicks on real
 * toolbars and deferred changes gather in the shared ToolbarCustomization state; a zero-delay
 * single-shot timer handles them in SelectPendingBar. EndCustomization is reached from finished or
 * the destructor and runs once: it tears the mode down and restores the main window's state.
 */
#include "commandbars/CustomizeToolbarsForm.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarBand.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CustomizeToolbarsApply.h"
#include "commandbars/CustomizeToolbarsBorder.h"
#include "commandbars/MainWindowParts.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "controls/DlgButtons.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "platform/ColorRef.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicCustomizeToolbars = 223000;
constexpr int32_t DialogWidth = 620;
constexpr int32_t DialogHeight = 497;
// The palette of available commands.
constexpr int32_t PaletteWidth = 402;
constexpr int32_t PaletteHeight = 223;
// The toolbar list's column, left of the options and the palette.
constexpr int32_t ListWidth = 190;
// Between the dialog's bottom edge and the bottom of the monitor, so that the toolbars
// at the top and the documents stay in sight.
constexpr int32_t ScreenBottomGap = 50;
constexpr int32_t Margin = 8;
// Between the controls and the OK and Cancel row.
constexpr int32_t RowGap = 8;
constexpr QSize ColorSwatchSize(40, 12);
// The options and the hints are packed closely, so that the palette keeps its room.
constexpr int32_t GroupMargin = 6;
constexpr int32_t TightSpacing = 1;

// The open dialog, if any. The constructor sets it and EndCustomization clears it, so
// ShowToolbarCustomization can raise it instead of opening a second one.
TCustomizeToolbarsForm* g_current = nullptr;

// The owner-drawn look of a colour item: the colour inside a black frame.
QIcon ColorSwatch(uint32_t color)
{
    QPixmap swatch(ColorSwatchSize);
    swatch.fill(Qt::black);
    QPainter painter(&swatch);
    // Example: the 40 by 12 pixmap keeps a one-pixel black frame around a 38 by 10 colour area at
    // (1,1).
    painter.fillRect(QRect(QPoint(1, 1), ColorSwatchSize - QSize(2, 2)), ColorRefToQColor(color));
    return QIcon(swatch);
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A hint label without a buddy: "&&" in the caption is one ampersand.
QLabel* HintLabel(QString text, QWidget* parent)
{
    auto* label = new QLabel(text.replace(QStringLiteral("&&"), QStringLiteral("&")), parent);
    label->setWordWrap(true);
    return label;
}

QRadioButton* BoldRadio(const QString& text, QWidget* parent)
{
    auto* radio = new QRadioButton(text, parent);
    QFont font = radio->font();
    font.setBold(true);
    radio->setFont(font);
    return radio;
}

// Null when the main window parts are unavailable; every caller in this file checks for that.
TCommandBarBand* Band()
{
    TMainWindowParts* parts = GetMainWindowParts();
    return parts ? &parts->ToolbarBand() : nullptr;
}

TCommandBar* FormBarOf(QObject* object)
{
    // Walks up the widget parents from the clicked object, so a click on a button or combo inside
    // a toolbar still finds its TCommandBar. A non-widget object gives null.
    for (auto* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget()) {
        if (auto* bar = qobject_cast<TCommandBar*>(widget))
            return bar;
    }
    return nullptr;
}

TCustomizeToolbars::THooks BandHooks(std::function<void()> apply)
{
    TCustomizeToolbars::THooks hooks;
    hooks.Apply = std::move(apply);
    // VisibleBars is a bit mask of shown toolbars, tested bit by toolbar index in PlaceBorders.
    // Without a band it is 0, as if none were shown.
    hooks.ShownToolbars = [] {
        const TCommandBarBand* band = Band();
        return band ? band->VisibleBars : 0u;
    };
    hooks.BringIntoView = [](size_t toolbar) {
        TCommandBarBand* band = Band();
        // Only a bar that exists and is not visible is scrolled to. ScrollFirst makes it the first
        // bar and Arrange lays the band out again.
        if (!band || toolbar >= band->Bars.size() || !band->Bars[toolbar] ||
            band->Bars[toolbar]->isVisible())
            return;
        band->ScrollFirst = static_cast<int32_t>(toolbar);
        band->Arrange(false);
    };
    return hooks;
}

} // namespace

TCustomizeToolbarsForm::TCustomizeToolbarsForm(QWidget* owner) : TStdDlgForm(owner)
{
    // Set first, so Current finds the form even while the rest of construction runs.
    g_current = this;
    setWindowTitle(QStringLiteral("Customize Toolbars"));
    // It stays beside the toolbars it edits, which keep working under the mouse.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    SetHelpTopic(HelpTopicCustomizeToolbars);

    // The toolbars get the whole width of the screen while they are edited.
    m_mainWindow = owner ? owner->window() : nullptr;
    if (m_mainWindow) {
        // The state before maximizing is kept so EndCustomization can put it back.
        m_mainWindowState = m_mainWindow->windowState();
        m_mainWindow->setWindowState(m_mainWindowState | Qt::WindowMaximized);
    }

    // Needs a toolbar manager; ShowToolbarCustomization opens the form only when GetToolbarManager
    // returns one. The model's Apply hook goes through ApplySettings, so every apply also queues
    // new borders.
    m_customization = std::make_unique<TCustomizeToolbars>(
        *GetToolbarManager(), GetOptions().View, BandHooks([this] { ApplySettings(); }));
    // A zero-interval single-shot timer runs SelectPendingBar once the event loop is idle. Calls
    // to RequestIdle made before it fires restart it, so they merge into one run.
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(0);
    connect(m_idle, &QTimer::timeout, this, &TCustomizeToolbarsForm::SelectPendingBar);

    // CreateControls must come before the shared state below, which stores m_palette, and before
    // ConnectControls, which wires the controls it creates.
    CreateControls();
    ConnectControls();

    TToolbarCustomization& customization = ToolbarCustomization();
    // The shared customization state is reset before it is filled, so nothing from an earlier
    // session survives.
    customization = {};
    customization.Active = true;
    customization.Palette = m_palette;
    // OnBarNoted only queues the idle pass, where SelectPendingBar reads PendingBar. OnChanged
    // also marks a reapply, which that pass runs.
    customization.OnBarNoted = [this] { RequestIdle(); };
    customization.OnChanged = [this] {
        m_customization->MarkReapplyPending();
        RequestIdle();
    };
    // Row changes made on a toolbar reach the model by the bar's Tag, used as its toolbar index,
    // and the dialog refreshes at once.
    customization.SetBarRows = [this](TCommandBar& bar, int32_t rows) {
        m_customization->SetBarRows(static_cast<size_t>(bar.Tag), rows);
        Refresh();
    };
    customization.ResetBarRows = [this](TCommandBar& bar) {
        m_customization->ResetBarRows(static_cast<size_t>(bar.Tag));
        Refresh();
    };
    // A click on a toolbar selects it, whatever control of the toolbar takes the click.
    qApp->installEventFilter(this);
    // Closing by any button or the close box ends customization with m_accepted, which only a
    // valid OK sets. deleteLater lets the finished signal complete before the form goes.
    connect(this, &QDialog::finished, this, [this] {
        EndCustomization(m_accepted);
        deleteLater();
    });

    // The controls are filled before the size is computed, since which hints and controls are
    // visible changes the size hint.
    Refresh();
    // The wrapped hints need less height at the dialog's width than their own hint says.
    const int width = std::max(DialogWidth, sizeHint().width());
    const int height = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    resize(width, std::max(DialogHeight, height));
    // Placement uses the final frame size, so it follows resize.
    PlaceOnScreen();
    // Called with customization already active, so the bars are rebuilt for customize mode and the
    // first borders are queued for the idle pass.
    ApplySettings();
}

void TCustomizeToolbarsForm::ApplySettings()
{
    ApplyToolbarSettings();
    // The combos the borders stood on were made again.
    if (!m_ended) {
        // Borders are placed on the idle pass, after the main form's rebuild requests.
        // m_bordersPending makes SelectPendingBar place them even when no reapply is pending.
        m_bordersPending = true;
        RequestIdle();
    }
}

TCustomizeToolbarsForm::~TCustomizeToolbarsForm()
{
    // Has no effect when finished already ended customization, since EndCustomization runs only
    // once.
    EndCustomization(m_accepted);
}

TCustomizeToolbarsForm* TCustomizeToolbarsForm::Current()
{
    return g_current;
}

void TCustomizeToolbarsForm::CreateControls()
{
    auto* styleLbl = new QLabel(QStringLiteral("Toolbar style:"), this);
    m_bandBtn = BoldRadio(QStringLiteral("Tool b&ands"), this);
    m_classicBtn = BoldRadio(QStringLiteral("C&lassic toolbars"), this);
    m_enabledListBox = new QListWidget(this);
    m_enabledListBox->setFixedWidth(ListWidth);
    auto* enabledLbl = BuddyLabel(QStringLiteral("&Enabled toolbars:"), m_enabledListBox, this);
    m_customizeContextChkBx = new QCheckBox(QStringLiteral("customize conte&xt toolbars"), this);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    m_btnSizeCmbBx = new QComboBox(options);
    m_btnSizeCmbBx->addItems({ QStringLiteral("Small"), QStringLiteral("Normal"),
                               QStringLiteral("Large") });
    m_compactChkBx = new QCheckBox(QStringLiteral("Compact button &spacing"), options);
    m_catNamesChkBx = new QCheckBox(QStringLiteral("Toolbar &banners"), options);
    m_extHintsChkBx = new QCheckBox(QStringLiteral("Advanced &tooltips"), options);
    m_rowEdt = new QSpinBox(options);
    // This range is the one the OK check in DlgButtonClick reports when the box holds an
    // unacceptable value.
    m_rowEdt->setRange(MinCommandRows, MaxCommandRows);
    m_rowLbl = BuddyLabel(QStringLiteral("Command &rows:"), m_rowEdt, options);
    m_brightnessTrackBar = new QSlider(Qt::Horizontal, options);
    m_brightnessTrackBar->setRange(0, MaxIconBrightness);
    m_brightnessTrackBar->setPageStep(1);
    m_brightnessTrackBar->setTickPosition(QSlider::TicksBelow);
    m_colorCmbBx = new QComboBox(options);
    m_colorCmbBx->setIconSize(ColorSwatchSize);
    // The combo's item index is the index into CustomizeBackgroundColors: Refresh selects it by
    // view.ColorIndex, and SetBackgroundColor receives the activated index.
    for (const uint32_t color : CustomizeBackgroundColors)
        m_colorCmbBx->addItem(ColorSwatch(color), QString());

    // Two label and control pairs per row go in columns 2 and 3; the three check boxes span
    // columns 0 and 1 below the button size.
    auto* optionGrid = new QGridLayout(options);
    optionGrid->setContentsMargins(GroupMargin, GroupMargin, GroupMargin, GroupMargin);
    optionGrid->setVerticalSpacing(TightSpacing);
    optionGrid->addWidget(BuddyLabel(QStringLiteral("Button &size:"), m_btnSizeCmbBx, options), 0, 0);
    optionGrid->addWidget(m_btnSizeCmbBx, 0, 1);
    optionGrid->addWidget(m_compactChkBx, 1, 0, 1, 2);
    optionGrid->addWidget(m_catNamesChkBx, 2, 0, 1, 2);
    optionGrid->addWidget(m_extHintsChkBx, 3, 0, 1, 2);
    optionGrid->addWidget(m_rowLbl, 0, 2);
    optionGrid->addWidget(m_rowEdt, 0, 3);
    optionGrid->addWidget(BuddyLabel(QStringLiteral("Icon &brightness:"), m_brightnessTrackBar, options),
                          1, 2);
    optionGrid->addWidget(m_brightnessTrackBar, 1, 3);
    optionGrid->addWidget(BuddyLabel(QStringLiteral("Back&ground color:"), m_colorCmbBx, options), 2, 2);
    optionGrid->addWidget(m_colorCmbBx, 2, 3);
    optionGrid->setColumnStretch(1, 1);
    optionGrid->setColumnStretch(3, 1);

    auto* clickLbl = HintLabel(
        QStringLiteral("Click actual toolbar (or enabled toolbar name on the left) to customize it."),
        this);
    // Refresh ties the first hint to ResizeHintShown and all later ones to DragHintsShown, so the
    // resize hint must stay first.
    m_infoLbls = {
        HintLabel(QStringLiteral("To resize the toolbar, grab && drag its red border."), this),
        HintLabel(QStringLiteral("Use drag && drop to reorder icons on the toolbar."), this),
        HintLabel(QStringLiteral("Drag icon off the toolbar to remove command from the toolbar."), this),
        HintLabel(QStringLiteral("Use the list of available commands to grab and drag icons onto "
                                 "the toolbar."),
                  this),
    };

    m_catCmbBx = new QComboBox(this);
    // Each item carries its toolbar number as data, while SetCategory receives the activated
    // index.
    for (const uint8_t toolbar : CustomizeCategoryToolbars())
        m_catCmbBx->addItem(QString::fromStdString(ToolbarListName(toolbar)), toolbar);
    m_catCmbBx->setCurrentIndex(0);
    m_catLbl = BuddyLabel(QStringLiteral("Command &category:"), m_catCmbBx, this);
    m_cmdLbl = new QLabel(QStringLiteral("Available commands:"), this);
    m_paletteArea = new QScrollArea(this);
    m_paletteArea->setMinimumSize(PaletteWidth, PaletteHeight);
    m_paletteArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The palette is itself a command bar; the scroll area owns it once it is set as the area's
    // widget.
    m_palette = new TCommandBar;
    m_palette->CustomizePlacement = true;
    m_paletteArea->setWidget(m_palette);
    // The viewport's resizes reach eventFilter, which lays the palette out again for the new
    // width.
    m_paletteArea->viewport()->installEventFilter(this);
    m_defBtn = new QPushButton(QStringLiteral("Restore &Default"), this);
    // Not auto-default, so pressing Enter does not restore the defaults.
    m_defBtn->setAutoDefault(false);

    auto* hints = new QVBoxLayout;
    hints->setSpacing(TightSpacing);
    hints->addWidget(clickLbl);
    for (QLabel* hint : m_infoLbls)
        hints->addWidget(hint);
    auto* right = new QVBoxLayout;
    right->addWidget(options);
    right->addLayout(hints);
    right->addStretch(1);
    auto* paletteHeading = new QHBoxLayout;
    paletteHeading->addWidget(m_cmdLbl);
    paletteHeading->addStretch(1);
    paletteHeading->addWidget(m_catLbl);
    paletteHeading->addWidget(m_catCmbBx);
    right->addLayout(paletteHeading);
    right->addWidget(m_paletteArea, 2);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the OK and Cancel row plus RowGap. resizeEvent places
    // Restore Default in that row.
    grid->setContentsMargins(Margin, Margin, row.RightMargin,
                             row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(styleLbl, 0, 0);
    grid->addWidget(m_bandBtn, 1, 0);
    grid->addWidget(m_classicBtn, 2, 0);
    grid->addWidget(enabledLbl, 3, 0);
    grid->addWidget(m_enabledListBox, 4, 0);
    grid->addWidget(m_customizeContextChkBx, 5, 0);
    grid->addLayout(right, 0, 1, 6, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
}

void TCustomizeToolbarsForm::ConnectControls()
{
    // Each control's signal of user changes hands its value to its setter.
    const auto bind = [this](auto* control, auto signal, auto setter) {
        connect(control, signal, this, [this, setter](auto value) {
            // The lambda gets the signal's value (a check state, an index or a number) and calls
            // the member setter on the model. The setter's bool result tells ControlChange whether
            // to refresh.
            ControlChange([&] { return (m_customization.get()->*setter)(value); });
        });
    };
    // The style radios are one group: each click picks its style by the button's id.
    auto* style = new QButtonGroup(this);
    // The button ids are the style values SetToolbarStyle receives.
    style->addButton(m_bandBtn, lkToolBands);
    style->addButton(m_classicBtn, lkClassic);
    connect(style, &QButtonGroup::idClicked, this, [this](int id) {
        ControlChange([&] { return m_customization->SetToolbarStyle(static_cast<uint8_t>(id)); });
    });
    // A check change and a selection change both send the whole check list and the current row to
    // the model.
    connect(m_enabledListBox, &QListWidget::itemChanged, this, [this] { EnabledListChange(); });
    connect(m_enabledListBox, &QListWidget::currentRowChanged, this, [this] { EnabledListChange(); });
    bind(m_customizeContextChkBx, &QCheckBox::clicked, &TCustomizeToolbars::SetCustomizeContextBars);
    bind(m_btnSizeCmbBx, &QComboBox::activated, &TCustomizeToolbars::SetButtonSize);
    bind(m_catCmbBx, &QComboBox::activated, &TCustomizeToolbars::SetCategory);
    bind(m_compactChkBx, &QCheckBox::clicked, &TCustomizeToolbars::SetCompactSpacing);
    bind(m_catNamesChkBx, &QCheckBox::clicked, &TCustomizeToolbars::SetShowBanners);
    bind(m_extHintsChkBx, &QCheckBox::clicked, &TCustomizeToolbars::SetAdvancedTooltips);
    // valueChanged also fires when Refresh sets these values; ControlChange drops those calls
    // while m_updating is set.
    bind(m_rowEdt, &QSpinBox::valueChanged, &TCustomizeToolbars::SetCommandRows);
    bind(m_brightnessTrackBar, &QSlider::valueChanged, &TCustomizeToolbars::SetIconBrightness);
    bind(m_colorCmbBx, &QComboBox::activated, &TCustomizeToolbars::SetBackgroundColor);
    connect(m_defBtn, &QPushButton::clicked, this,
            [this] { ControlChange([&] { return m_customization->RestoreDefaults(); }); });
}

template <typename TChange>
void TCustomizeToolbarsForm::ControlChange(TChange change)
{
    // Signals sent while Refresh writes the controls, or after the end, are dropped, so values set
    // by the code are never sent back to the model.
    if (m_updating || m_ended)
        return;
    const bool refresh = change();
    // Restore Default follows the model's Customized flag, even when no refresh follows.
    m_defBtn->setEnabled(m_customization->Settings().Customized);
    if (refresh) {
        Refresh();
        return;
    }
    // Brightness and colour show on the palette too.
    m_palette->update();
    m_paletteArea->viewport()->update();
}

void TCustomizeToolbarsForm::EnabledListChange()
{
    ControlChange([this] {
        // One bool per row, true only for fully checked rows, so a grayed (partially checked) row
        // counts as unchecked.
        std::vector<bool> checks;
        for (int row = 0; row < m_enabledListBox->count(); ++row)
            checks.push_back(m_enabledListBox->item(row)->checkState() == Qt::Checked);
        return m_customization->ChangeBarChecks(checks, m_enabledListBox->currentRow());
    });
}

void TCustomizeToolbarsForm::Refresh()
{
    if (m_ended)
        return;
    // m_updating stays true until the guard resets it on return, so the control signals caused by
    // the setters below do nothing.
    m_updating = true;
    const TScopeGuard updated([this] { m_updating = false; });
    // The model's Refresh computes the view that every step below reads.
    const TCustomizeView& view = m_customization->Refresh();
    m_bandBtn->setChecked(view.ToolbarStyle == lkToolBands);
    m_classicBtn->setChecked(view.ToolbarStyle == lkClassic);
    FillEnabledList(view);
    // Shared with the toolbars, so only the chosen bar is treated as the one being edited.
    ToolbarCustomization().SelectedBar = view.SelectedToolbar;
    // The bar chosen opens whatever the mouse does; the others close.
    StartCommandBarTicks();

    m_infoLbls[0]->setVisible(view.ResizeHintShown);
    for (size_t hint = 1; hint < m_infoLbls.size(); ++hint)
        m_infoLbls[hint]->setVisible(view.DragHintsShown);
    m_catLbl->setVisible(view.CategoryShown);
    m_catCmbBx->setVisible(view.CategoryShown);
    m_cmdLbl->setVisible(view.PaletteShown);
    m_paletteArea->setVisible(view.PaletteShown);
    FillPalette(view);

    m_customizeContextChkBx->setChecked(view.CustomizeContextBars);
    // ButtonSize is used directly as the combo index of Small, Normal and Large.
    m_btnSizeCmbBx->setCurrentIndex(view.ButtonSize);
    m_compactChkBx->setChecked(view.CompactSpacing);
    m_catNamesChkBx->setChecked(view.ShowBanners);
    m_extHintsChkBx->setChecked(view.AdvancedTooltips);
    m_rowEdt->setValue(view.CommandRows);
    m_rowLbl->setVisible(view.RowsShown);
    m_rowEdt->setVisible(view.RowsShown);
    m_brightnessTrackBar->setValue(view.IconBrightness);
    m_colorCmbBx->setCurrentIndex(view.ColorIndex);
    m_defBtn->setEnabled(view.RestoreDefaultEnabled);
    // The edited toolbar wears its frame, and only its buttons can be dragged.
    if (TCommandBarBand* band = Band())
        band->UpdateAllBars();
    // Borders come last, after the bars were updated, because they take their places from the
    // bars' geometry and visibility.
    PlaceBorders(view);
}

void TCustomizeToolbarsForm::RemoveBorders()
{
    // A border may be removed from its own mouse handler: it goes once that is over.
    for (QPointer<TCustomizeBorderGrip>& border : m_borders) {
        if (border) {
            border->hide();
            border->deleteLater();
        }
    }
    // Clearing drops every pointer at once; a border already deleted shows as a null QPointer and
    // is skipped above.
    m_borders.clear();
}

std::vector<TCustomizeBorderGrip*> TCustomizeToolbarsForm::Borders() const
{
    std::vector<TCustomizeBorderGrip*> borders;
    // Borders already deleted are left out, so callers get only live widgets.
    for (const QPointer<TCustomizeBorderGrip>& border : m_borders) {
        if (border)
            borders.push_back(border.data());
    }
    return borders;
}

void TCustomizeToolbarsForm::PlaceBorders(const TCustomizeView& view)
{
    // Old borders go in every case, so each early return below leaves no border at all.
    RemoveBorders();
    m_bordersPending = false;
    TCommandBarBand* band = Band();
    const int32_t selected = view.SelectedToolbar;
    // No border without a band, when the view hides the resize hint, or when the selected toolbar
    // is out of range, missing or hidden.
    if (!band || !view.ResizeHintShown || selected < 0 || selected >= static_cast<int32_t>(band->Bars.size()))
        return;
    TCommandBar* bar = band->Bars[static_cast<size_t>(selected)];
    if (!bar || !bar->isVisible())
        return;
    const auto toolbar = static_cast<size_t>(selected);
    const QScreen* screen = band->screen();
    const int32_t screenWidth = screen ? screen->geometry().width() : QWIDGETSIZE_MAX;
    // A view that offers the rows setting is treated as a horizontal band.
    const bool horizontal = view.RowsShown;
    const bool rightBand = GetOptions().View.GetToolbarAlign() == 2;
    const bool gripOnLeft = horizontal ? bar->GripOnLeft : rightBand;
    // The bar is both parent and target, so the strip moves and resizes with the bar itself.
    auto* border = new TCustomizeBorderGrip(
        *bar, *bar, gripOnLeft ? TCustomizeBorderGrip::TEdge::Left : TCustomizeBorderGrip::TEdge::Right);
    if (horizontal) {
        border->Minimum = GetToolbarMinWidth(toolbar);
        border->Maximum = screenWidth;
        // The range runs from the toolbar's minimum width to the screen's width, or
        // QWIDGETSIZE_MAX when the band has no screen.
        border->CurrentSize = [toolbar] { return GetToolbarWidth(toolbar); };
    } else {
        // At the side every shown toolbar shares the band's width.
        int32_t widest = 0;
        for (size_t index = 0; index < ToolbarCount; ++index) {
            if (band->VisibleBars & (1u << index))
                widest = std::max(widest, GetToolbarMinWidth(index));
        }
        // Example: shown toolbars with minimum widths 60 and 90 make 90 the least band width. The
        // most is a third of the main window, so a 1200-pixel window gives 400.
        border->Minimum = widest;
        border->Maximum = m_mainWindow ? m_mainWindow->width() / 3 : screenWidth;
        border->CurrentSize = [] { return GetVerticalToolbarBandWidth(); };
    }
    // The size reaches the model by toolbar index. A true result means the view changed, and the
    // refresh also places fresh borders.
    border->OnResizeDone = [this, toolbar](int32_t size) {
        if (m_customization->ToolbarResized(toolbar, size))
            Refresh();
    };
    border->OnDoubleClick = [this, toolbar] {
        if (m_customization->ToolbarBorderDoubleClicked(toolbar))
            Refresh();
    };
    m_borders.emplace_back(border);

    // Every shown combo on the bar gets its own right-edge border on the bar, keyed by the combo's
    // Tag as its command.
    for (QWidget* control : bar->Controls()) {
        auto* combo = qobject_cast<TCommandBarComboBox*>(control);
        if (!combo || combo->isHidden())
            continue;
        const int32_t command = combo->Tag;
        auto* comboBorder = new TCustomizeBorderGrip(*bar, *combo, TCustomizeBorderGrip::TEdge::Right);
        // Combos range from twice the system scroll bar width to a quarter of the screen.
        comboBorder->Minimum = 2 * SystemScrollBarWidth();
        comboBorder->Maximum = screenWidth / 4;
        comboBorder->CurrentSize = [this, toolbar, command] {
            return GetToolbarControlWidth(m_customization->Settings(), toolbar, command);
        };
        comboBorder->OnResizeDone = [this, toolbar, command](int32_t width) {
            // A combo resize only queues the idle pass, so any refresh or border placement that
            // follows runs after this border's mouse handler has returned. The double click below
            // sends width 0 the same way.
            if (m_customization->ControlResized(toolbar, command, width))
                RequestIdle();
        };
        comboBorder->OnDoubleClick = [this, toolbar, command] {
            if (m_customization->ControlResized(toolbar, command, 0))
                RequestIdle();
        };
        m_borders.emplace_back(comboBorder);
    }
}

void TCustomizeToolbarsForm::FillEnabledList(const TCustomizeView& view)
{
    // The list is rebuilt only when the items differ from those last listed, and its scroll
    // position survives the rebuild. Otherwise only the current row is set.
    if (view.Items != m_listedItems) {
        const int scroll = m_enabledListBox->verticalScrollBar()->value();
        m_enabledListBox->clear();
        for (const TCustomizeBarItem& item : view.Items) {
            auto* row = new QListWidgetItem(QString::fromStdString(item.Caption), m_enabledListBox);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // A grayed toolbar shows as partially checked and cannot be toggled by the user.
            if (item.Check != TBarCheck::Grayed)
                flags |= Qt::ItemIsUserCheckable;
            row->setFlags(flags);
            row->setCheckState(item.Check == TBarCheck::Grayed    ? Qt::PartiallyChecked
                               : item.Check == TBarCheck::Checked ? Qt::Checked
                                                                  : Qt::Unchecked);
        }
        m_listedItems = view.Items;
        m_enabledListBox->verticalScrollBar()->setValue(scroll);
    }
    // Called inside Refresh, so the currentRowChanged this emits is dropped by ControlChange.
    m_enabledListBox->setCurrentRow(view.SelectedItem);
}

void TCustomizeToolbarsForm::FillPalette(const TCustomizeView& view)
{
    // The viewport takes the toolbar background colour even when the palette is hidden.
    QPalette background = m_paletteArea->viewport()->palette();
    background.setColor(QPalette::Window, ColorRefToQColor(ToolbarBackColor()));
    m_paletteArea->viewport()->setPalette(background);
    m_paletteArea->viewport()->setAutoFillBackground(true);
    if (!view.PaletteShown)
        return;
    m_palette->Tag = view.PaletteCategory;
    m_palette->RichTooltips = view.PaletteRichTooltips;
    // Never narrower than PaletteWidth less a vertical scroll bar. Example: a 20-pixel scroll bar
    // gives at least 382.
    const int width = std::max(m_paletteArea->viewport()->width(),
                               PaletteWidth - m_paletteArea->verticalScrollBar()->sizeHint().width());
    // Rows are unlimited and the horizontal scroll bar is off, so the commands wrap at this width
    // and scroll only vertically.
    m_palette->Rebuild(view.PaletteCommands, 0, width, UnlimitedRows, view.PaletteCategory,
                       rbPaletteMode);
    m_palette->UpdateControls();
}

void TCustomizeToolbarsForm::PlaceOnScreen()
{
    const QScreen* screen = m_mainWindow ? m_mainWindow->screen() : this->screen();
    if (!screen)
        return;
    const QRect monitor = screen->geometry();
    // expandedTo makes sure the size is at least the client size, so the placement holds before
    // the window has a frame.
    const QSize frame = frameGeometry().size().expandedTo(size());
    // Example: a 1920 by 1080 monitor at (0,0) and a 640 by 530 frame give x 640 and y 500.
    move(monitor.left() + (monitor.width() - frame.width()) / 2,
         monitor.top() + monitor.height() - ScreenBottomGap - frame.height());
}

void TCustomizeToolbarsForm::RequestIdle()
{
    // Nothing is scheduled after the end, so SelectPendingBar does not run against torn-down
    // state.
    if (!m_ended)
        m_idle->start();
}

void TCustomizeToolbarsForm::SelectPendingBar()
{
    if (m_ended)
        return;
    // The pending bar is taken and reset to -1 in one step, so each noted click is handled once.
    const int32_t pending = std::exchange(ToolbarCustomization().PendingBar, -1);
    const TCustomizeView& view = m_customization->View();
    // A bar already selected is not selected again, and one without a list item is ignored.
    if (pending >= 0 && pending != view.SelectedToolbar) {
        const auto item = std::find_if(view.Items.begin(), view.Items.end(),
                                       [pending](const TCustomizeBarItem& i) { return i.Toolbar == pending; });
        if (item != view.Items.end()) {
            {
                // The row is set with signals ignored. EnabledListChange then sends the checks and
                // the new row once m_updating is clear, because ControlChange would drop them
                // otherwise.
                m_updating = true;
                const TScopeGuard updated([this] { m_updating = false; });
                m_enabledListBox->setCurrentRow(static_cast<int>(item - view.Items.begin()));
            }
            EnabledListChange();
        }
    }
    // A pending reapply comes first, and its Refresh also places the borders. Otherwise, borders
    // queued by ApplySettings are placed on their own.
    if (m_customization->RunPendingApply())
        Refresh();
    else if (m_bordersPending)
        PlaceBorders(m_customization->View());
}

void TCustomizeToolbarsForm::DlgButtonClick(QObject* sender)
{
    TStdDlgForm::DlgButtonClick(sender);
    // Only OK goes on to the check; any other button leaves m_accepted false.
    if (DlgButtons().LastClicked() != bkOk)
        return;
    // For an unacceptable value in the rows box, the error is shown, the modal result is set back
    // to 0, focus returns to the box, and m_accepted stays false.
    if (!m_rowEdt->hasAcceptableInput()) {
        const std::string lowest = std::to_string(MinCommandRows);
        const std::string highest = std::to_string(MaxCommandRows);
        ShowError(FormatMessageText("Enter a number of command rows from %s to %s.", { lowest, highest }));
        SetModalResult(0);
        m_rowEdt->setFocus();
        return;
    }
    m_accepted = true;
}

void TCustomizeToolbarsForm::resizeEvent(QResizeEvent* event)
{
    TStdDlgForm::resizeEvent(event);
    // "Restore Default" stands at the left end of the OK and Cancel row.
    const TDlgButtons& row = DlgButtons();
    // At least as wide as the row's buttons, wider if its caption needs it.
    const int width = std::max(row.ButtonWidth, m_defBtn->sizeHint().width());
    // Shares the row's top with OK and Cancel: BottomMargin plus ButtonHeight above the dialog's
    // bottom.
    m_defBtn->setGeometry(Margin, height() - row.BottomMargin - row.ButtonHeight, width,
                          row.ButtonHeight);
}

bool TCustomizeToolbarsForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The filter covers the whole application, so a press anywhere inside a toolbar notes that
        // toolbar. The event is still passed on.
        if (const TCommandBar* bar = FormBarOf(watched))
            ToolbarCustomization().NoteCommandBar(*bar);
        break;
    case QEvent::Resize:
        // The palette's rows follow its width.
        if (watched == m_paletteArea->viewport() && !m_ended && m_palette->width() != m_paletteArea->viewport()->width())
            FillPalette(m_customization->View());
        break;
    default:
        break;
    }
    return TStdDlgForm::eventFilter(watched, event);
}

void TCustomizeToolbarsForm::EndCustomization(bool accepted)
{
    // Runs once; finished and the destructor both call it.
    if (m_ended)
        return;
    m_ended = true;
    // The timer and the application-wide filter stop first, so no idle pass or noted click reaches
    // the closing dialog.
    m_idle->stop();
    qApp->removeEventFilter(this);
    if (g_current == this)
        g_current = nullptr;
    // The bars leave customize mode before they are built again for the result.
    RemoveBorders();
    ToolbarCustomization() = {};
    // accepted comes from m_accepted, true only after OK passed the rows check.
    m_customization->Close(accepted);
    if (m_mainWindow)
        m_mainWindow->setWindowState(m_mainWindowState);
}

bool TCustomizeToolbarsServices::HasToolbarCustomization() const
{
    // Customization is offered whenever a toolbar manager exists.
    return GetToolbarManager() != nullptr;
}

void TCustomizeToolbarsServices::ShowToolbarCustomization()
{
    // A second request brings the open dialog to the front instead of opening another.
    if (TCustomizeToolbarsForm* open = TCustomizeToolbarsForm::Current()) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (!GetToolbarManager())
        return;
    // The form deletes itself after finishing, through the deleteLater its constructor connects.
    auto* form = new TCustomizeToolbarsForm(MainWindowOwner());
    form->show();
}

TCustomizeToolbarsServices& CustomizeToolbarsServices()
{
    // A function-local static, built on the first call and shared by every later one.
    static TCustomizeToolbarsServices services;
    return services;
}
