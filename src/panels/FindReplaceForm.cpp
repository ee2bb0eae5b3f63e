/*
 * Runs a floating, non-modal Find and Replace window with Qt widgets, kept in step with a
 * TFindReplaceCore that holds the texts, histories, options, tab, expanded state and scope.
 * ArrangeControls copies the core's state into the controls, and PlaceControls lays them out by
 * hand from scaled constants. The change handlers write user edits back into the core, and the
 * buttons run the core's search commands on the active document through RunCommand. The
 * m_arranging flag is shared by all of these: while it is set, the handlers that check it ignore
 * the signals fired by the form's own writes. Two application-wide event filters give the window's
 * Alt mnemonics priority, and while a search runs they take input away from the widgets and turn
 * Esc into a cancel flag.
 */
#include "panels/FindReplaceForm.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "commands/ToolbarImages.h"
#include "controls/ComboBoxW.h"
#include "controls/WorkArea.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandState.h"
#include "foundation/OptionsHolder.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"

#include <algorithm>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>

namespace {

// The commands of the format bars: the find record's; the replace record's are one more.
constexpr std::array<int32_t, 4> FindFormatCommands { 12001, 9001, 9301, 12441 };
// Glyph index for the special-symbol buttons: it is added to FirstGlyphImageId for the button's
// tag and passed to GlyphImage to paint it.
constexpr int32_t SpecialSymbolGlyph = 19;
// The format bars belong to no toolbar of the band.
constexpr int32_t NoBandIndex = -1;

// The layout, in pixels for the user-interface font the hand-made layouts assume; e is 1
// while the window is expanded. The panel holds every control; the tab bar and a page
// frame around the panel make the tab control.
constexpr int32_t ExpandedExtra = 80;
// These are the collapsed heights; PlaceControls adds ExpandedExtra times e to each, so expanded
// the client is 145 + 80 = 225 units before scaling.
constexpr int32_t PanelHeight = 97;
constexpr int32_t TabControlHeight = 130;
constexpr int32_t ClientHeight = 145;
constexpr int32_t FormMargin = 7;
constexpr int32_t PageMargin = 4;
constexpr int32_t BoxLeft = 8;
constexpr int32_t BoxWidth = 260;
constexpr int32_t BoxHeight = 22;
constexpr int32_t LabelHeight = 16;
constexpr int32_t CheckHeight = 18;
constexpr int32_t FindLabelTop = 0;
constexpr int32_t FindBoxTop = 16;
constexpr int32_t FormatCheckGap = 4; // between a box and its "Format" check box
constexpr int32_t ReplaceLabelTop = 38;
constexpr int32_t ReplaceBoxTop = 54;
constexpr int32_t BoxShiftExpanded = 40; // the find format row pushes the replace row down
constexpr int32_t SymbolButtonGap = 3;
constexpr int32_t SymbolImageSize = 16;
constexpr int32_t SymbolButtonMinimum = 20;
constexpr int32_t FormatBarGap = 2;
constexpr int32_t ColumnGap = 12;
constexpr int32_t ButtonWidth = 100;
constexpr int32_t ButtonHeight = 24;
// Button row r sits at r times this step, so the rows start at 0, 28 and 56 units.
constexpr int32_t ButtonRowStep = 28;
constexpr int32_t ButtonGap = 6;
// Inside the options panel the heading sits at 0, the check boxes at 22 and 44, and the direction
// row at 66, each one row step lower.
constexpr int32_t OptionsTop = 88;
constexpr int32_t OptionRowStep = 22;
constexpr int32_t ScopeHeight = 18;
constexpr int32_t ChevronSize = 10;

// Every layout constant goes through this before use; sums such as PanelHeight + ExpandedExtra are
// scaled as a whole, not term by term.
int32_t S(int32_t pixels)
{
    return ScaleToUiFont(pixels);
}

// "More" shows chevrons pointing down (the window grows), "Less" pointing up.
QIcon DoubleChevron(bool up, const QColor& color, qreal dpr)
{
    // Rounded up to an even size so that half the size is a whole pixel: 13 becomes 14, 10 stays
    // 10.
    const int32_t size = (S(ChevronSize) + 1) / 2 * 2;
    // The pixmap is allocated in device pixels, while the painting below uses logical units
    // through the device pixel ratio.
    QPixmap pixmap(QSize(qRound(size * dpr), qRound(size * dpr)));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is an eighth of the size but never thinner than one pixel.
    QPen pen(color, std::max(1.0, size / 8.0));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const qreal half = size / 2.0;
    const qreal rise = size / 4.0;
    // Two chevrons, each a quarter of the size tall, with tops at 20% and 55%; for size 16 they
    // span 3.2–7.2 and 8.8–12.8. When up, the tip is at the top of its band, otherwise at the
    // bottom.
    for (const qreal base : { size * 0.2, size * 0.55 }) {
        QPainterPath path;
        const qreal tip = up ? base : base + rise;
        const qreal ends = up ? base + rise : base;
        path.moveTo(size * 0.1, ends);
        path.lineTo(half, tip);
        path.lineTo(size * 0.9, ends);
        painter.drawPath(path);
    }
    painter.end();
    return QIcon(pixmap);
}

// Gives the Find and Replace window's mnemonics precedence over the main window's menu
// bar while it is the active window (Qt lets a tool window's owner's shortcuts through).
class TMnemonicFilter : public QObject
{
public:
    // Parented to the form, so it is destroyed with it even though the application holds it as a
    // filter.
    explicit TMnemonicFilter(TFindReplaceForm& form) : QObject(&form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only shortcut overrides and key presses aimed at widgets inside this form's window are
        // handled; everything else passes on untouched.
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) ||
            !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &m_form)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::ShortcutOverride) {
            // Accepted, the key comes as a key press instead of running a shortcut.
            if (m_form.MnemonicTarget(*key)) {
                key->accept();
                return true;
            }
            return false;
        }
        // On the real key press the mnemonic runs; returning true stops the key here so the main
        // window never sees it.
        return m_form.RunMnemonic(*key);
    }

private:
    TFindReplaceForm& m_form;
};

// Slot 0 belongs to the find row and slot 1 to the replace row in SpecialSymbolButtons and
// FormatBars.
size_t Index(TFindReplaceBox box)
{
    return box == TFindReplaceBox::Find ? 0 : 1;
}

QString FromUtf16(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

} // namespace

// Both format records are reset and LastAction cleared before the controls exist. CreateControls
// must come before ArrangeControls, which writes into every control, and ArrangeControls(true)
// also gives the window its first fixed size.
TFindReplaceForm::TFindReplaceForm(QWidget* owner, TFindReplaceCore& core)
    : TFloatingNonModalForm(owner), m_core(core)
{
    setWindowTitle(QStringLiteral("Find / Replace"));
    SetHelpTopic(HelpTopicId);
    m_core.LastAction = TFindReplaceAction::None;
    ResetFindFormat(m_core.FindFormat);
    ResetFindFormat(m_core.ReplaceFormat);
    CreateControls();
    m_core.SetHost(this);
    QApplication::instance()->installEventFilter(new TSearchInputFilter(this));
    QApplication::instance()->installEventFilter(new TMnemonicFilter(*this));
    ArrangeControls(true);
}

// The host is cleared only if it is still this form, so a host set later is not undone. The busy
// cursor and the windows disabled for a search are restored in case the form dies during one.
TFindReplaceForm::~TFindReplaceForm()
{
    if (m_core.Host() == this)
        m_core.SetHost(nullptr);
    SetBusyCursor(false);
    EnableOtherWindows(true);
}

// Builds every control and wires its signal to the core. The positions come later from
// PlaceControls.
void TFindReplaceForm::CreateControls()
{
    Tabs = new QTabBar(this);
    Tabs->addTab(QStringLiteral("Find"));
    Tabs->addTab(QStringLiteral("Replace"));
    // The page frame below the tabs draws the page, so the tab bar's own base line is left off.
    Tabs->setDrawBase(false);
    Tabs->setFocusPolicy(Qt::TabFocus);
    connect(Tabs, &QTabBar::currentChanged, this, [this](int index) { OnTabChanged(index); });
    Page = new QFrame(this);
    Page->setFrameShape(QFrame::StyledPanel);
    Page->setFrameShadow(QFrame::Raised);
    Panel = new QWidget(Page);

    FindLabel = new QLabel(QStringLiteral("&Find what:"), Panel);
    ReplaceLabel = new QLabel(QStringLiteral("&Replace with:"), Panel);
    for (const TFindReplaceBox box : { TFindReplaceBox::Find, TFindReplaceBox::Replace }) {
        auto* combo = new TComboBoxW(Panel);
        combo->setEditable(true);
        // Enter never adds text to the list; the list is filled only from the core's history by
        // ShowBoxTexts.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(10);
        connect(combo, &QComboBox::editTextChanged, this,
                [this, box](const QString& text) { OnBoxTextChanged(box, text); });
        (box == TFindReplaceBox::Find ? FindBox : ReplaceBox) = combo;
    }
    // With buddies set, MnemonicTarget sends Alt+F and Alt+R to the boxes rather than to the
    // labels.
    FindLabel->setBuddy(FindBox);
    ReplaceLabel->setBuddy(ReplaceBox);
    FindFormatCheck = new QCheckBox(QStringLiteral("For&mat"), Panel);
    ReplaceFormatCheck = new QCheckBox(QStringLiteral("Forma&t"), Panel);
    // This handler does not check m_arranging. ArrangeControls sets these checks from the core's
    // own values, so there the core receives what it already holds.
    connect(FindFormatCheck, &QCheckBox::toggled, this, [this](bool checked) {
        m_core.SetFormatChecked(TFindReplaceBox::Find, checked);
    });
    connect(ReplaceFormatCheck, &QCheckBox::toggled, this, [this](bool checked) {
        m_core.SetFormatChecked(TFindReplaceBox::Replace, checked);
    });

    // With auto-default off, focusing a button never makes it the default, so Enter keeps running
    // Find Next.
    const auto button = [this](const char* caption) {
        auto* made = new QPushButton(QString::fromUtf8(caption), Panel);
        made->setAutoDefault(false);
        return made;
    };
    FindNextButton = button("Find &Next");
    FindNextButton->setDefault(true);
    // The doubled ampersand shows a literal "&"; S is the mnemonic.
    SelectAllButton = button("Find && &Select All");
    ReplaceButton = button("Re&place");
    ReplaceAllButton = button("Replace &All");
    MoreButton = button("More");
    CloseButton = button("Close");
    // Every search action goes through RunCommand, which skips it while the core is busy or no
    // document is active, and saves the settings afterwards.
    connect(FindNextButton, &QPushButton::clicked, this,
            [this] { RunCommand([](TFindReplaceCore& core, TDoc& doc) { core.FindNext(doc); }); });
    connect(SelectAllButton, &QPushButton::clicked, this, [this] {
        // The second argument picks the operation: 0 here for Find & Select All, 1 below for
        // Replace All.
        RunCommand([](TFindReplaceCore& core, TDoc& doc) { core.FindAllOrReplaceAll(doc, 0); });
    });
    connect(ReplaceButton, &QPushButton::clicked, this,
            [this] { RunCommand([](TFindReplaceCore& core, TDoc& doc) { core.Replace(doc); }); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] {
        RunCommand([](TFindReplaceCore& core, TDoc& doc) { core.FindAllOrReplaceAll(doc, 1); });
    });
    connect(MoreButton, &QPushButton::clicked, this, [this] {
        m_core.ToggleExpanded();
        StoreSettings();
    });
    connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });

    OptionsPanel = new QWidget(Panel);
    auto* heading = new QLabel(QStringLiteral("Options"), OptionsPanel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // The object names let PlaceControls find the heading and the direction label, which have no
    // member pointers.
    heading->setObjectName(QStringLiteral("OptionsHeading"));
    WholeWordsCheck = new QCheckBox(QStringLiteral("&Whole words"), OptionsPanel);
    ExactMatchCheck = new QCheckBox(QStringLiteral("&Exact match"), OptionsPanel);
    WildcardsCheck = new QCheckBox(QStringLiteral("&Use wildcards"), OptionsPanel);
    auto* directionLabel = new QLabel(QStringLiteral("Search &direction:"), OptionsPanel);
    directionLabel->setObjectName(QStringLiteral("DirectionLabel"));
    DirectionList = new QComboBox(OptionsPanel);
    // Index 0 means backward and 1 forward; ArrangeControls and the handler below use the same
    // mapping.
    DirectionList->addItems({ QStringLiteral("Backward"), QStringLiteral("Forward") });
    directionLabel->setBuddy(DirectionList);
    // This handler connects to clicked rather than toggled, because clicked comes only from the
    // user. The setChecked calls in ArrangeControls therefore never reach the core.
    const auto option = [this](QCheckBox* check, TSearchOption bit) {
        connect(check, &QCheckBox::clicked, this, [this, bit](bool checked) {
            m_core.SetOption(bit, checked);
            StoreSettings();
        });
    };
    option(WholeWordsCheck, soWholeWords);
    option(ExactMatchCheck, soExactMatch);
    option(WildcardsCheck, soWildcards);
    // This fires on setCurrentIndex too; index 0 sets soBackward and 1 clears it.
    connect(DirectionList, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_core.SetOption(soBackward, index == 0);
        StoreSettings();
    });

    ScopePanel = new QWidget(Panel);
    ScopeLabel = new QLabel(ScopePanel);
    ScopeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ScopeChoiceLabel = new QLabel(QStringLiteral("Search:"), ScopePanel);
    SelectionRadio = new QRadioButton(QStringLiteral("se&lection"), ScopePanel);
    WholeDocumentRadio = new QRadioButton(QStringLiteral("w&hole document"), ScopePanel);
    // The scope choice starts hidden; UpdateScopeControls shows it when the core's ScopeView asks
    // for it.
    for (QWidget* control : { static_cast<QWidget*>(ScopeChoiceLabel),
                              static_cast<QWidget*>(SelectionRadio),
                              static_cast<QWidget*>(WholeDocumentRadio) })
        control->hide();
    // These handlers are guarded because UpdateScopeControls sets the radios. ScopeChoice 1 means
    // the selection, 0 the whole document.
    connect(SelectionRadio, &QRadioButton::toggled, this, [this](bool checked) {
        if (!m_arranging && checked)
            m_core.ScopeChoice = 1;
    });
    connect(WholeDocumentRadio, &QRadioButton::toggled, this, [this](bool checked) {
        if (!m_arranging && checked)
            m_core.ScopeChoice = 0;
    });

    // Symbol buttons and format bars are made after the boxes, because PlaceControls positions
    // them from the boxes' geometry.
    CreateSymbolButton(TFindReplaceBox::Find);
    CreateSymbolButton(TFindReplaceBox::Replace);
    CreateFormatBar(TFindReplaceBox::Find);
    CreateFormatBar(TFindReplaceBox::Replace);
    setTabOrder(FindBox, ReplaceBox);
}

void TFindReplaceForm::CreateSymbolButton(TFindReplaceBox box)
{
    // The tag combines FirstGlyphImageId with the glyph index, and the paint hook draws the glyph
    // itself.
    auto* button = new TCommandBarButton(Panel);
    button->Tag = static_cast<int32_t>(FirstGlyphImageId) + SpecialSymbolGlyph;
    button->ImageWidth = S(SymbolImageSize);
    button->ImageHeight = S(SymbolImageSize);
    // The glyph is drawn at the button's image size rather than the toolbars' picture size.
    button->OnPaintImage = [](QPainter& painter, const QRect& imageRect) {
        // The glyph is fetched at the painting device's pixel ratio and smoothly scaled into the
        // image rectangle, so it stays sharp on high-density screens.
        const QImage glyph = GlyphImage(SpecialSymbolGlyph, painter.device()->devicePixelRatioF());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(imageRect), glyph);
    };
    button->setToolTip(QStringLiteral("Add special symbol"));
    // Each button opens the menu for its own box, so a chosen symbol lands in that box.
    button->OnClick = [this, box](TCommandBarButton&) { ShowSpecialSymbolMenu(box); };
    SpecialSymbolButtons[Index(box)] = button;
}

void TFindReplaceForm::CreateFormatBar(TFindReplaceBox box)
{
    // The bar's clicks go to the command manager with the button's tag as the command; if no
    // manager exists, the click does nothing.
    auto* bar = new TCommandBar(Panel);
    bar->Tag = NoBandIndex;
    bar->OnClick = [](TCommandBarButton& button) {
        if (TCommandManager* commands = GetCommandManager())
            commands->CommandClick(button.Tag, false);
    };
    // The replace bar uses each find command plus one, which is how both bars are built from a
    // single table.
    std::vector<int32_t> commands(FindFormatCommands.begin(), FindFormatCommands.end());
    if (box == TFindReplaceBox::Replace) {
        for (int32_t& command : commands)
            ++command;
    }
    // The width passed in is twice what the buttons need, 4 × (size + gap) × 2, so all four fit in
    // one row. The bar is then shrunk to its last control plus one gap.
    const int32_t width =
        static_cast<int32_t>(commands.size()) * (ToolbarButtonSize() + ToolbarButtonGap()) * 2;
    bar->Rebuild(commands, 0, width, 1, NoBandIndex, 0);
    bar->resize(bar->ControlsRight() + ToolbarButtonGap(), bar->height());
    FormatBars[Index(box)] = bar;
}

TComboBoxW* TFindReplaceForm::Box(TFindReplaceBox box) const
{
    return box == TFindReplaceBox::Find ? FindBox : ReplaceBox;
}

bool TFindReplaceForm::IsShown() const
{
    return isVisible();
}

bool TFindReplaceForm::IsActive() const
{
    return isActiveWindow();
}

// Several setters below fire change signals. m_arranging is saved and restored by the scope guard,
// so nested calls work: core.Arranged is false throughout and becomes true only when the outermost
// call (wasArranging false) ends.
void TFindReplaceForm::ArrangeControls(bool resize)
{
    // Writing the controls fires their change signals: the core ignores them meanwhile.
    const bool wasArranging = m_arranging;
    m_arranging = true;
    m_core.Arranged = false;
    const auto done = qScopeGuard([this, wasArranging] {
        m_arranging = wasArranging;
        m_core.Arranged = !wasArranging;
    });
    const bool expanded = m_core.Expanded;
    const bool replaceTab = m_core.ActiveTab == 1;
    // This fires currentChanged, which OnTabChanged ignores because m_arranging is set.
    Tabs->setCurrentIndex(m_core.ActiveTab);
    ShowBoxTexts();

    FindFormatCheck->setChecked(m_core.FindFormatChecked);
    ReplaceFormatCheck->setChecked(m_core.ReplaceFormatChecked);
    FindFormatCheck->setVisible(expanded);
    // The replace row shows only on tab 1, the format checks only while expanded, and each bar
    // only when its check is also on.
    ReplaceFormatCheck->setVisible(expanded && replaceTab);
    ReplaceLabel->setVisible(replaceTab);
    ReplaceBox->setVisible(replaceTab);
    // The find row's symbol button stays visible on both tabs.
    SpecialSymbolButtons[1]->setVisible(replaceTab);
    FormatBars[0]->setVisible(expanded && m_core.FindFormatChecked);
    FormatBars[1]->setVisible(expanded && replaceTab && m_core.ReplaceFormatChecked);
    for (TCommandBar* bar : FormatBars) {
        // isVisibleTo judges each bar as if the form were shown, so hints and states are updated
        // even before the first show.
        if (bar->isVisibleTo(this))
            bar->UpdateControls();
    }
    UpdateFormatHints();

    OptionsPanel->setVisible(expanded);
    // Whole words takes its shown state and enabling from the core, unlike the other options,
    // which read their bits directly.
    WholeWordsCheck->setChecked(m_core.WholeWordsShownChecked());
    WholeWordsCheck->setEnabled(m_core.WholeWordsEnabled());
    ExactMatchCheck->setChecked((m_core.Options & soExactMatch) != 0);
    WildcardsCheck->setChecked((m_core.Options & soWildcards) != 0);
    DirectionList->setCurrentIndex((m_core.Options & soBackward) ? 0 : 1);
    ReplaceButton->setVisible(replaceTab);
    ReplaceAllButton->setVisible(replaceTab);
    UpdateMoreButton();
    // UpdateMoreButton must run first: the "Less"/"More" caption changes the button's size hint,
    // which PlaceControls measures.
    PlaceControls(resize);
    UpdateScopeControls();
}

// The list is rebuilt only when the count or an entry differs from the history. The edit text is
// written after it, and only when it differs, so no needless change signal fires.
void TFindReplaceForm::ShowBoxTexts()
{
    for (const TFindReplaceBox box : { TFindReplaceBox::Find, TFindReplaceBox::Replace }) {
        TComboBoxW* combo = Box(box);
        const std::vector<std::u16string>& history =
            box == TFindReplaceBox::Find ? m_core.FindHistory : m_core.ReplaceHistory;
        bool same = combo->count() == static_cast<int>(history.size());
        for (int i = 0; same && i < combo->count(); ++i)
            same = combo->itemText(i) == FromUtf16(history[static_cast<size_t>(i)]);
        if (!same) {
            combo->clear();
            for (const std::u16string& entry : history)
                combo->addItem(FromUtf16(entry));
        }
        const QString text =
            FromUtf16(box == TFindReplaceBox::Find ? m_core.FindText : m_core.ReplaceText);
        if (combo->currentText() != text)
            combo->setEditText(text);
    }
}

// Tooltips come from the core's hint for each of the four buttons, by position. The replace bar's
// commands are offset by one, and its hints are set only on the Replace tab.
void TFindReplaceForm::UpdateFormatHints()
{
    if (!m_core.Expanded)
        return;
    for (const TFindReplaceBox box : { TFindReplaceBox::Find, TFindReplaceBox::Replace }) {
        if (box == TFindReplaceBox::Replace && m_core.ActiveTab != 1)
            continue;
        const TCommandBar& bar = *FormatBars[Index(box)];
        const int32_t offset = box == TFindReplaceBox::Find ? 0 : 1;
        for (size_t i = 0; i < FindFormatCommands.size(); ++i) {
            QWidget* control = bar.FindControl(FindFormatCommands[i] + offset);
            // A command the bar did not create has no control, so it gets no hint.
            if (!control)
                continue;
            control->setToolTip(QString::fromStdString(
                m_core.FormatHint(box, static_cast<TFormatButton>(i))));
        }
    }
}

// The icon is rebuilt each time from the palette's button-text colour and the current pixel ratio:
// chevrons point up when expanded, under the caption "Less".
void TFindReplaceForm::UpdateMoreButton()
{
    const bool expanded = m_core.Expanded;
    MoreButton->setText(expanded ? QStringLiteral("Less") : QStringLiteral("More"));
    MoreButton->setIcon(DoubleChevron(expanded, MoreButton->palette().color(QPalette::ButtonText),
                                      devicePixelRatioF()));
    // Uses the same even rounding as DoubleChevron, so the icon is shown at its own size without
    // rescaling.
    const int32_t iconSize = (S(ChevronSize) + 1) / 2 * 2;
    MoreButton->setIconSize(QSize(iconSize, iconSize));
}

// Lays everything out by hand in scaled units. At a scale of one and expanded, e = 1 moves the
// replace label to 38 + 40 = 78 and its box to 94.
void TFindReplaceForm::PlaceControls(bool resize)
{
    const int32_t e = m_core.Expanded ? 1 : 0;
    const int32_t boxLeft = S(BoxLeft);
    const int32_t boxWidth = S(BoxWidth);
    const int32_t boxHeight = S(BoxHeight);
    const int32_t shift = S(BoxShiftExpanded) * e;

    FindLabel->setGeometry(boxLeft, S(FindLabelTop), boxWidth, S(LabelHeight));
    FindBox->setGeometry(boxLeft, S(FindBoxTop), boxWidth, boxHeight);
    ReplaceLabel->setGeometry(boxLeft, S(ReplaceLabelTop) + shift, boxWidth, S(LabelHeight));
    ReplaceBox->setGeometry(boxLeft, S(ReplaceBoxTop) + shift, boxWidth, boxHeight);

    // Square, at least 20 pixels, and of the image's parity so that it sits centred.
    const int32_t imageSize = S(SymbolImageSize);
    // At a scale of one, the box height of 22 gives 24, and 24 − 16 = 8 is even, so it stays. Were
    // S to give 27 and 20, 29 − 20 = 9 is odd, and the size becomes 30.
    int32_t symbolSize = std::max(boxHeight + 2, S(SymbolButtonMinimum));
    if ((symbolSize - imageSize) % 2 != 0)
        ++symbolSize;
    int32_t columnLeft = 0;
    for (const TFindReplaceBox box : { TFindReplaceBox::Find, TFindReplaceBox::Replace }) {
        const TComboBoxW* combo = Box(box);
        TCommandBarButton* symbol = SpecialSymbolButtons[Index(box)];
        // The symbol button sits right of its box, centred on it vertically.
        symbol->setGeometry(combo->x() + combo->width() + S(SymbolButtonGap),
                            combo->y() + (combo->height() - symbolSize) / 2, symbolSize,
                            symbolSize);
        TCommandBar* bar = FormatBars[Index(box)];
        // The format bar is right-aligned with the symbol button, just below it.
        bar->move(symbol->x() + symbol->width() - bar->width(),
                  symbol->y() + symbol->height() + S(FormatBarGap));
        QCheckBox* check = box == TFindReplaceBox::Find ? FindFormatCheck : ReplaceFormatCheck;
        // The format check fills the space from the box's left edge to the bar; the width is
        // clamped at zero if the bar reaches further left.
        check->setGeometry(boxLeft, combo->y() + combo->height() + S(FormatCheckGap),
                           std::max(0, bar->x() - boxLeft), S(CheckHeight));
        // Both boxes share x and width, so either row gives the same column start.
        columnLeft = symbol->x() + symbol->width() + S(ColumnGap);
    }

    // Two columns of buttons, wide enough for the longest caption.
    int32_t buttonWidth = S(ButtonWidth);
    // The hidden Replace buttons are measured too, so the button width does not change between
    // tabs.
    for (const QPushButton* button : { FindNextButton, SelectAllButton, ReplaceButton,
                                       ReplaceAllButton, MoreButton, CloseButton })
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    const int32_t buttonHeight = S(ButtonHeight);
    const int32_t secondColumn = columnLeft + buttonWidth + S(ButtonGap);
    const auto place = [&](QPushButton* button, int32_t left, int32_t row) {
        button->setGeometry(left, S(ButtonRowStep) * row, buttonWidth, buttonHeight);
    };
    place(FindNextButton, columnLeft, 0);
    place(CloseButton, secondColumn, 0);
    place(SelectAllButton, columnLeft, 1);
    place(MoreButton, secondColumn, 1);
    place(ReplaceButton, columnLeft, 2);
    place(ReplaceAllButton, secondColumn, 2);
    // The panel keeps a right margin equal to the boxes' left margin.
    const int32_t panelWidth = secondColumn + buttonWidth + S(BoxLeft);

    const int32_t optionsWidth = 2 * buttonWidth + S(ButtonGap);
    // The options panel reaches from OptionsTop to the expanded panel's bottom: S(177) − S(88).
    OptionsPanel->setGeometry(columnLeft, S(OptionsTop), optionsWidth,
                              S(PanelHeight + ExpandedExtra) - S(OptionsTop));
    const int32_t row = S(OptionRowStep);
    const int32_t half = buttonWidth + S(ButtonGap);
    OptionsPanel->findChild<QLabel*>(QStringLiteral("OptionsHeading"))
        ->setGeometry(0, 0, optionsWidth, S(LabelHeight));
    WholeWordsCheck->setGeometry(0, row, buttonWidth, S(CheckHeight));
    ExactMatchCheck->setGeometry(half, row, buttonWidth, S(CheckHeight));
    WildcardsCheck->setGeometry(0, 2 * row, buttonWidth, S(CheckHeight));
    // The direction label sits two units lower so that its text lines up with the combo box beside
    // it.
    OptionsPanel->findChild<QLabel*>(QStringLiteral("DirectionLabel"))
        ->setGeometry(0, 3 * row + S(2), buttonWidth, S(LabelHeight));
    DirectionList->setGeometry(half, 3 * row, buttonWidth, boxHeight);

    // The panel is 97 units tall collapsed and 177 expanded.
    const int32_t panelHeight = S(PanelHeight + ExpandedExtra * e);
    // The scope row spans the box column, at the panel's bottom.
    const int32_t scopeWidth = columnLeft - S(ColumnGap) - boxLeft;
    ScopePanel->setGeometry(boxLeft, panelHeight - S(ScopeHeight), scopeWidth, S(ScopeHeight));
    ScopeLabel->setGeometry(0, 0, scopeWidth, S(ScopeHeight));
    const int32_t choiceLabelWidth = ScopeChoiceLabel->sizeHint().width();
    const int32_t selectionWidth = SelectionRadio->sizeHint().width();
    const int32_t wholeWidth = WholeDocumentRadio->sizeHint().width();
    const int32_t gap = S(ButtonGap);
    // The choice is right-aligned in the scope row; when too wide, it starts at 0 and runs over to
    // the right.
    int32_t left = scopeWidth - choiceLabelWidth - selectionWidth - wholeWidth - 2 * gap;
    left = std::max(0, left);
    ScopeChoiceLabel->setGeometry(left, 0, choiceLabelWidth, S(ScopeHeight));
    left += choiceLabelWidth + gap;
    SelectionRadio->setGeometry(left, 0, selectionWidth, S(ScopeHeight));
    left += selectionWidth + gap;
    WholeDocumentRadio->setGeometry(left, 0, wholeWidth, S(ScopeHeight));

    const int32_t margin = S(FormMargin);
    const int32_t pageMargin = S(PageMargin);
    const int32_t tabHeight = Tabs->sizeHint().height();
    Tabs->setGeometry(margin + pageMargin, margin, Tabs->sizeHint().width(), tabHeight);
    // The page takes the tab control's height less the tab bar, and the panel is centred
    // vertically inside it.
    const int32_t pageHeight = S(TabControlHeight + ExpandedExtra * e) - tabHeight;
    Page->setGeometry(margin, margin + tabHeight, panelWidth + 2 * pageMargin, pageHeight);
    Panel->setGeometry(pageMargin, std::max(0, (pageHeight - panelHeight) / 2), panelWidth,
                       panelHeight);
    // The tab bar is raised so it is drawn over the page frame's top edge.
    Tabs->raise();
    // Without resize, only the controls move; the window keeps its size.
    if (!resize)
        return;

    // The page width plus a margin each side; expanded at a scale of one, the height is 225.
    const QSize client(Page->width() + 2 * margin, S(ClientHeight + ExpandedExtra * e));
    if (client == size())
        return;
    // Positive when expanding, negative when collapsing.
    const int32_t grown = client.height() - height();
    const QWidget* mainForm = MainFormWidget();
    if (isVisible() && mainForm && mainForm != this) {
        const int32_t mainBottom = mainForm->frameGeometry().bottom();
        const int32_t bottom = frameGeometry().bottom();
        // Moved up only by the overshoot: a bottom of 700 against a main bottom of 750, growing by
        // 80, moves the window up by 30.
        if (grown > 0 && bottom + grown > mainBottom) {
            // Expanding: the bottom stays within the main window.
            move(x(), y() - std::min(grown, bottom + grown - mainBottom));
        } else if (grown < 0 && bottom == mainBottom) {
            // Collapsing a window that sat on the main window's bottom keeps it there.
            move(x(), y() - grown);
        }
    }
    // A fixed size also stops the user from resizing the window.
    setFixedSize(client);
}

// The window is rearranged only when hidden; it is resized only before its first show, so later
// shows keep the size it already has.
void TFindReplaceForm::ShowWithFocus(TFindReplaceBox box)
{
    if (!isVisible())
        ArrangeControls(ShowCount() == 0);
    ShowFloating();
    raise();
    activateWindow();
    TComboBoxW* combo = Box(box);
    combo->setFocus();
    combo->lineEdit()->selectAll();
}

// The core is prepared from the active document, which may be null, and the requested tab. The
// form is always rearranged, because that state may have changed.
void TFindReplaceForm::ShowFindReplace(int32_t tab)
{
    m_core.PrepareToShow(GetActiveDoc(), tab);
    ArrangeControls(ShowCount() == 0);
    ShowFloating();
    raise();
    activateWindow();
    // There is no desktop setting that moves the pointer to default buttons here.
    FindBox->setFocus();
    FindBox->lineEdit()->selectAll();
}

void TFindReplaceForm::Hide()
{
    // The settings are saved after hiding, when the window is no longer visible.
    hide();
    StoreSettings();
}

// m_arranging is set so that the radios' toggled handlers do not write ScopeChoice back. The
// radios are only set while the choice is shown.
void TFindReplaceForm::UpdateScopeControls()
{
    const TScopeView& view = m_core.ScopeView;
    const bool wasArranging = m_arranging;
    m_arranging = true;
    ScopeLabel->setText(QString::fromStdString(view.Label));
    ScopeLabel->setVisible(!view.Label.empty());
    for (QWidget* control : { static_cast<QWidget*>(ScopeChoiceLabel),
                              static_cast<QWidget*>(SelectionRadio),
                              static_cast<QWidget*>(WholeDocumentRadio) }) {
        control->setVisible(view.ChoiceShown);
        control->setEnabled(view.ChoiceEnabled);
    }
    if (view.ChoiceShown) {
        SelectionRadio->setChecked(view.SelectionChosen);
        WholeDocumentRadio->setChecked(!view.SelectionChosen);
    }
    m_arranging = wasArranging;
}

// Without an active document nothing happens. The main window is activated before the document
// window is focused.
void TFindReplaceForm::FocusDocument()
{
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (QWidget* mainForm = MainFormWidget())
        mainForm->activateWindow();
    FocusDocumentWindow(*doc);
}

void TFindReplaceForm::FocusWindow()
{
    raise();
    activateWindow();
    FindBox->setFocus();
}

// Enabling re-enables only the windows this form disabled; QPointer skips any destroyed since.
// Disabling records only visible, enabled windows, so a second call adds nothing twice.
void TFindReplaceForm::EnableOtherWindows(bool enable)
{
    if (enable) {
        for (const QPointer<QWidget>& window : m_disabledWindows) {
            if (window)
                window->setEnabled(true);
        }
        m_disabledWindows.clear();
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isWindow() || !window->isVisible() || !window->isEnabled())
            continue;
        m_disabledWindows.emplace_back(window);
        window->setEnabled(false);
    }
    // Disabling the main window disables the windows it owns, this one too: this one
    // stays usable (its buttons wait for the search), so that Esc reaches it.
    if (!isEnabled())
        setEnabled(true);
}

void TFindReplaceForm::SetBusyCursor(bool busy)
{
    // Qt's override cursors stack, so the flag keeps each set matched by exactly one restore.
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Events dispatched here pass through TSearchInputFilter, which, while a search runs, takes user
// input away from the widgets.
void TFindReplaceForm::ProcessPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The position is remembered before the core loads, and the controls are then rearranged and
// resized to the loaded state.
void TFindReplaceForm::LoadSettings(const TSavedWindowState::TFindReplace& saved)
{
    SetRememberedPosition(saved.Left, saved.Top);
    m_core.LoadSettings(saved);
    ArrangeControls(true);
}

// Once shown, the window's real position is saved; before that, the remembered one is, so an
// unshown window never stores its default place.
void TFindReplaceForm::SaveSettings(TSavedWindowState::TFindReplace& saved) const
{
    m_core.SaveSettings(saved);
    if (ShowCount() > 0) {
        saved.Left = x();
        saved.Top = y();
    } else {
        saved.Left = RememberedLeft();
        saved.Top = RememberedTop();
    }
}

// Writes into the shared options holder and flags the change; every handler that changes an option
// calls this.
void TFindReplaceForm::StoreSettings() const
{
    SaveSettings(GetOptionsHolder().Windows.FindReplace);
    NoteSettingsChanged();
}

// The previous menu, if any, is deleted and a new one built each time. It offers only the escapes
// allowed for this box, and picking one inserts "^" and its letter at the caret.
void TFindReplaceForm::ShowSpecialSymbolMenu(TFindReplaceBox box)
{
    delete SpecialSymbolMenu.data();
    SpecialSymbolMenu = new QMenu(this);
    const bool replace = box == TFindReplaceBox::Replace;
    for (const TSpecialEscape& escape : SpecialEscapes) {
        if (!EscapeAllowed(escape, replace))
            continue;
        QAction* action = SpecialSymbolMenu->addAction(QString::fromUtf8(escape.MenuCaption));
        const char16_t letter = escape.Letter;
        connect(action, &QAction::triggered, this, [this, box, letter] {
            TComboBoxW* combo = Box(box);
            combo->setFocus();
            combo->lineEdit()->insert(QStringLiteral("^") + QChar(letter));
        });
    }
    const TCommandBarButton* button = SpecialSymbolButtons[Index(box)];
    // The menu opens at the button's bottom-left corner.
    SpecialSymbolMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Only a bare Alt matches; Alt+Shift does not. Buttons answer for themselves and labels for their
// buddies, while other widgets have no text and are skipped. Alt+F matches "&Find what:" and
// returns FindBox, and the first visible, enabled match wins.
QWidget* TFindReplaceForm::MnemonicTarget(const QKeyEvent& key) const
{
    if (key.modifiers() != Qt::AltModifier)
        return nullptr;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key.key())));
    for (QWidget* control : findChildren<QWidget*>()) {
        if (!control->isVisibleTo(this) || !control->isEnabled())
            continue;
        QString text;
        QWidget* target = control;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            text = button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
            text = label->text();
            target = label->buddy();
        }
        if (target && !text.isEmpty() && QKeySequence::mnemonic(text) == pressed &&
            target->isVisibleTo(this) && target->isEnabled())
            return target;
    }
    return nullptr;
}

// Buttons without focus are clicked without taking focus. Other targets get focus, and a combo
// box's text is selected, as a label mnemonic would do.
bool TFindReplaceForm::RunMnemonic(const QKeyEvent& key)
{
    QWidget* target = MnemonicTarget(key);
    if (!target)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (!button || button->focusPolicy() != Qt::NoFocus)
        target->setFocus(Qt::ShortcutFocusReason);
    if (button)
        button->click();
    else if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    return true;
}

// The core may store a different text than was typed. When it does, the edit is rewritten, and the
// caret moves by the tabs before it: "a\tb" with the caret at 3 becomes "a^tb" with the caret at
// 4.
void TFindReplaceForm::OnBoxTextChanged(TFindReplaceBox box, const QString& text)
{
    if (m_arranging)
        return;
    const std::u16string typed = text.toStdU16String();
    m_core.SetBoxText(box, typed);
    const std::u16string& kept = box == TFindReplaceBox::Find ? m_core.FindText : m_core.ReplaceText;
    if (kept == typed)
        return;
    // A pasted tab became "^t": the caret keeps its place after what was typed.
    QLineEdit* edit = Box(box)->lineEdit();
    const int cursor = edit->cursorPosition();
    // The caret is clamped to the text length before counting, so the count never reads past the
    // end.
    const auto tabsBefore = std::count(typed.begin(), typed.begin() + std::min<qsizetype>(cursor, text.size()), u'\t');
    const bool wasArranging = m_arranging;
    m_arranging = true;
    edit->setText(FromUtf16(kept));
    edit->setCursorPosition(cursor + static_cast<int>(tabsBefore));
    m_arranging = wasArranging;
}

void TFindReplaceForm::OnTabChanged(int index)
{
    // Index −1 means the bar has no current tab.
    if (m_arranging || index < 0)
        return;
    m_core.ActiveTab = static_cast<uint8_t>(index);
    // The window keeps its size when the tab changes; only the controls move.
    ArrangeControls(false);
}

// Skipped while the core is busy or without an active document; the settings are saved after each
// command.
template <class TCommand>
void TFindReplaceForm::RunCommand(TCommand command)
{
    if (m_core.Busy)
        return;
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    command(m_core, *doc);
    StoreSettings();
}

// The base class may refuse the close. Otherwise every document's search origin is reset and the
// settings are saved.
bool TFindReplaceForm::CloseQuery()
{
    if (!TFloatingNonModalForm::CloseQuery())
        return false;
    // Where the user began searching matters no more once the window is closed.
    for (const TDocPtr& doc : GetDocDispatcher().Documents)
        doc->ResetSearchOrigin();
    StoreSettings();
    // The keys go back to the document once the window is gone.
    QMetaObject::invokeMethod(this, [this] { FocusDocument(); }, Qt::QueuedConnection);
    return true;
}

// Activation changes also refresh the scope label from the active document, but only when the
// window gains activation and no search is running.
void TFindReplaceForm::changeEvent(QEvent* event)
{
    TFloatingNonModalForm::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // The scope choice is offered only while the user works in this window.
    m_core.ScopeView.ChoiceEnabled = isActiveWindow();
    if (m_core.ScopeView.ChoiceEnabled && !m_core.Busy) {
        if (TDoc* doc = GetActiveDoc())
            m_core.UpdateScopeLabel(*doc);
    }
    UpdateScopeControls();
}

// Each move of the visible window saves its position; moves while hidden are not stored.
void TFindReplaceForm::moveEvent(QMoveEvent* event)
{
    TFloatingNonModalForm::moveEvent(event);
    if (isVisible())
        StoreSettings();
}

// Does nothing unless a search is running and the Escape hot key is registered. Esc then sets the
// cancel flag, and key, mouse, wheel, context-menu and input-method events for widgets are
// swallowed. Non-widget objects and other event types pass on.
bool TSearchInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    TCommandState& state = GetCommandState();
    if (!(state.Flags & TCommandState::cfSearching) || !GetHotKeyManager().IsEscapeKeyRegistered())
        return QObject::eventFilter(watched, event);
    // A question or report the search shows runs its own loop and needs its keys; the
    // search waits for it and cannot be cancelled meanwhile.
    if (QApplication::activeModalWidget())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            state.Flags |= TCommandState::cfCancelSearch;
        return watched->isWidgetType();
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        // The running search owns the program until it ends or is cancelled.
        return watched->isWidgetType();
    default:
        return QObject::eventFilter(watched, event);
    }
}
