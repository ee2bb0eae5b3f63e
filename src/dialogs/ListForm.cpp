/*
 * A list format dialog: it shows kind tabs, level, bullet and number panels, a preview box, an
 * optional gallery part and an optional apply-choice box, and keeps them in step with the list
 * state object m_state and the gallery controller m_gallery. User edits reach m_manager, whose
 * OnGetDataFromControls hook calls ControlChange to write into the edited level. Its
 * OnSetDataToControls hook calls RefreshControls, which refills the controls from state with
 * m_manager.Active switched off. The preview, the bullet box, the gallery entries and the
 * full-preview popups all paint through DrawListPreview. Each one's metrics sit in m_metrics: slot
 * 0 for the preview, slot i+1 for gallery entry i. After an accepted exec, TakeResult must be
 * called once to move the edited list back into the request.
 */
#include "dialogs/ListForm.h"

#include "commandbars/FullListPreview.h"
#include "commandbars/ToolbarImageStrip.h"
#include "controls/DlgButtons.h"
#include "controls/LevelTextEdit.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/FontFormatCore.h"
#include "dialogs/FontFormatDialog.h"
#include "dialogs/ListFormBoxes.h"
#include "dialogs/ListFormBullets.h"
#include "dialogs/ListFormPictureSize.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Units.h"
#include "io/ListGallery.h"
#include "model/Doc.h"
#include "model/ListSupport.h"
#include "model/Style.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Help topic of this dialog, set in the constructor.
constexpr int32_t ListFormHelpTopic = 15010;
// Help topic handed to the font dialog that EditFont opens.
constexpr int32_t FontDialogHelpTopic = 9000;
// The font dialog on a level: unset values allowed, no highlight.
constexpr uint8_t LevelFontDialogFlags = 5;
// Fixed preview size in pixels; PreviewHeight also sets the height of the level list and of the
// gallery box.
constexpr int32_t PreviewWidth = 120;
constexpr int32_t PreviewHeight = 170;
// Side of the square box that paints the edited level's bullet.
constexpr int32_t BulletBoxSide = 44;
// Shared width of the number style combo and the level text edit, so the two line up.
constexpr int32_t LevelTextWidth = 150;
// Fixed width of every up-down edit built here.
constexpr int32_t NumberEditWidth = 80;
constexpr int32_t IndentStep = 10; // 0.10 of the unit
// Top, left and right margin of the dialog; the bottom margin is computed from the button row
// instead.
constexpr int32_t DialogMargin = 10;
// Gap between the content and the button row, added to the bottom margin.
constexpr int32_t ButtonRowGap = 14;
constexpr int32_t DialogMinWidth = 720;
// Minimum height of the upper area, so it keeps at least this height as panels are hidden and
// shown.
constexpr int32_t UpperAreaHeight = 250;

// Read from the options on each call, so conversions and unit suffixes follow the current
// measurement setting.
uint8_t MeasureUnit()
{
    return GetOptions().General.Measurements;
}

// Every literal caption goes through this UTF-8 conversion.
QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// The buddy makes the label's & mnemonic move focus to the given control.
QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(Text(text), parent);
    label->setBuddy(buddy);
    return label;
}

// The three item indices are the values a level's Follow field holds: the fill methods clamp
// Follow to 2, and ControlChange stores the chosen index back.
QComboBox* FollowBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const char* item : { "Tab", "Space", "Nothing" })
        box->addItem(Text(item));
    return box;
}

// The number box's display style of a numbering type.
int32_t EditNumberStyle(int32_t type)
{
    // Types 0 through 4 and the two-digit type keep their own display style. Any other type, for
    // example 9, falls back to decimal.
    return (type >= 0 && type <= 4) || type == TNumericFormat::nsTwoDigits
               ? type
               : TNumericFormat::nsDecimal;
}

} // namespace

// --- Construction ---------------------------------------------------------------------

TListForm::TListForm(TListFormatRequest& request, TGalleryAccess& gallery, QWidget* owner)
    : TStdDlgForm(owner), m_request(request), m_galleryAccess(gallery), m_state([&] {
          // The state is built here, in the initializer list, because m_gallery receives m_state
          // by reference. m_state therefore has to be constructed first, which depends on the
          // order the members are declared in.
          TListFormState::TSetup setup;
          setup.List = request.List.get();
          // A request that carries a list is never treated as mixed.
          setup.Mixed = request.Mixed && !request.List;
          setup.Level = request.Level;
          setup.Flags = request.Flags;
          // One default list for each of the three kinds, each taken at that kind's default index
          // in the gallery.
          for (int32_t kind = 0; kind < 3; ++kind)
              setup.Defaults[static_cast<size_t>(kind)] =
                  gallery.List(kind, gallery.DefaultIndex(kind));
          setup.Document = request.Document;
          setup.Memories = GalleryLevelMemories();
          return setup;
      }()),
      m_gallery(m_state, gallery, *this, request.Document,
                request.Preview.PreviewStyle
                    ? StyleNameToUtf8(request.Preview.PreviewStyle->DisplayName)
                    : std::string())
{
    setWindowTitle(Text(request.Caption));
    SetHelpTopic(ListFormHelpTopic);
    // Starts as the document's list id; a style being edited can replace it below. It is the list
    // id used for the preview's sample styles.
    m_incomingId = request.DocumentListId;
    if (request.Document && request.Preview.PreviewStyle) {
        // When a style is being edited, the style-controlled lists are collected, and any whose id
        // equals the style's own list id becomes the associated entry.
        m_gallery.StyleLists() = CollectStyleControlledLists(*request.Document, request.Preview);
        // An own id of 0 never associates. If several lists share the id, the last one checked
        // wins, since each match overwrites the previous one.
        const int32_t own = request.Preview.PreviewStyle->ParDiffs[TParAttr::List];
        for (size_t i = 0; i < m_gallery.StyleLists().size(); ++i)
            if (own != 0 && m_gallery.StyleLists()[i].Id == own)
                m_gallery.SetAssociated(static_cast<int32_t>(i));
        // Any set own id, even 0, replaces the incoming id.
        if (own != NotSet)
            m_incomingId = own;
    }
    const TDoc* doc = request.Document;
    // Number style items are built for the first selected paragraph, or for paragraph 0 when there
    // is no document.
    m_numberStyles = NumberStyleItems(request.Document, doc ? FirstSelectedParagraph(*doc) : 0);

    // The kind tabs, with the "Add to List Gallery" bar beside them.
    m_kindTabs = new QTabBar(this);
    // m_tabKinds maps a tab index to its kind. KindTabChanged and RefreshControls both read it.
    m_tabKinds = m_state.ShownKinds();
    for (const int32_t kind : m_tabKinds)
        m_kindTabs->addTab(Text(kind == glBulleted   ? "   Simple bulleted   "
                                : kind == glNumbered ? "   Simple numbered   "
                                                     : "      Outline      "));
    m_kindTabs->setDrawBase(true);
    // Clicks, not currentChanged, drive the kind. This way the setCurrentIndex call in
    // RefreshControls never re-enters KindTabChanged.
    connect(m_kindTabs, &QTabBar::tabBarClicked, this, &TListForm::KindTabChanged);
    m_addBar = new QWidget(this);
    auto* addRow = new QHBoxLayout(m_addBar);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->addWidget(AddCommandButton(m_addBar, cmAddToGallery));
    auto* top = new QHBoxLayout;
    top->addWidget(m_kindTabs);
    top->addStretch();
    top->addWidget(m_addBar);

    // The upper area: level list, level type, the kind's panel and the preview.
    m_levelPanel = BuildLevelPanel();
    m_bulletPanel = BuildBulletPanel();
    m_numberPanel = BuildNumberPanel();
    // The notes label takes the panels' place when there is no current list (see ShowPanels).
    m_notes = new QLabel(this);
    m_notes->setAlignment(Qt::AlignCenter);
    m_notes->setWordWrap(true);
    m_styleHint = new QLabel(Text("Note: It is of paramount importance to specify which level "
                                  "of the list format is to be associated with the current "
                                  "style (use the Level box)."),
                             this);
    m_styleHint->setWordWrap(true);
    // Painted by PaintPreview through the box's OnPaint hook.
    m_preview = new TListPaintBox(palette().color(QPalette::Dark), this);
    m_preview->setFixedSize(PreviewWidth, PreviewHeight);
    m_preview->OnPaint = [this](QPainter& painter, const QRect& rect) {
        PaintPreview(painter, rect);
    };
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(new QLabel(Text("Preview:"), this));
    previewColumn->addWidget(m_preview);
    previewColumn->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_typePanel);
    middle->addWidget(m_bulletPanel);
    middle->addWidget(m_numberPanel);
    middle->addWidget(m_notes, 1);
    middle->addWidget(m_styleHint);
    middle->addStretch();
    auto* upperArea = new QWidget(this);
    upperArea->setMinimumHeight(UpperAreaHeight);
    auto* upper = new QHBoxLayout(upperArea);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->addWidget(m_levelPanel);
    upper->addLayout(middle, 1);
    upper->addLayout(previewColumn);

    // Creates m_galleryTabs and m_galleryBox, which the code below and the destructor use.
    m_galleryPart = BuildGalleryPart();
    m_applyLbl = new QLabel(Text("&Apply changes to:"), this);
    m_apply = new QComboBox(this);
    m_applyLbl->setBuddy(m_apply);
    auto* applyRow = new QHBoxLayout;
    applyRow->addWidget(m_applyLbl);
    applyRow->addWidget(m_apply);
    applyRow->addStretch();

    TDlgButtons& row = DlgButtons();
    auto* layout = new QVBoxLayout(this);
    // The bottom margin leaves room for the dialog's button row: its bottom margin and button
    // height, plus ButtonRowGap.
    layout->setContentsMargins(DialogMargin, DialogMargin, DialogMargin,
                               row.BottomMargin + row.ButtonHeight + ButtonRowGap);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addWidget(upperArea);
    layout->addSpacing(8);
    layout->addWidget(m_galleryPart);
    layout->addSpacing(6);
    layout->addLayout(applyRow);

    // Without lfGalleryPart, the gallery part and the add bar stay hidden, and RefreshControls
    // skips all gallery work.
    if ((m_state.Flags() & lfGalleryPart) == 0) {
        m_galleryPart->hide();
        m_addBar->hide();
    }
    // Tab 1, the style-controlled formats, is removed when no such list exists. Otherwise it opens
    // when a list is associated. SetStyleTab then copies the resulting tab choice into the gallery
    // controller.
    if (m_gallery.StyleLists().empty())
        m_galleryTabs->removeTab(1);
    else if (m_gallery.Associated() >= 0)
        m_galleryTabs->setCurrentIndex(1);
    m_gallery.SetStyleTab(m_galleryTabs->currentIndex() == 1);

    // The apply choice needs both the flag and a document.
    const bool applyChoice = (m_state.Flags() & lfApplyChoice) != 0 && doc;
    m_applyLbl->setVisible(applyChoice);
    m_apply->setVisible(applyChoice);
    if (applyChoice) {
        TDoc& document = *request.Document;
        const TAutoList* docList = document.ListById(request.DocumentListId);
        // Items, the chosen index and the enabled state all come from ApplyChoiceSetup. It is
        // given whether there is a selection, whether a style uses the request's list, and whether
        // the selection lies in that list.
        const TApplyChoiceSetup setup =
            ApplyChoiceSetup(document.HasSelection(), docList && document.ListUsedByStyle(*docList),
                             docList && document.SelectionInList(*docList, NotSet));
        for (const std::string& item : setup.Items)
            m_apply->addItem(Text(item));
        m_apply->setCurrentIndex(setup.Index);
        m_apply->setEnabled(setup.Enabled);
    }

    // These five edits go under the manager's validation. The level text edit is not among them;
    // it reports its changes to the manager itself.
    for (TValidationEdit* edit : std::initializer_list<TValidationEdit*> {
             m_start, m_numberPosition, m_numberText, m_bulletPosition, m_bulletText })
        m_manager.RegisterEdit(edit);
    // The sender is ignored, because every refill rebuilds all controls from state.
    m_manager.OnSetDataToControls = [this](QObject*) { RefreshControls(); };
    m_manager.OnGetDataFromControls = [this](QObject* sender) { ControlChange(sender); };
    // The first fill runs before sizing, so sizeHint sees the panels that will actually show.
    RefreshControls();
    // The size holds the widest panel, so that switching tabs does not move the window.
    setMinimumWidth(DialogMinWidth);
    resize(sizeHint());
    // Done last, once m_preview and the gallery viewport exist; the destructor unregisters the
    // same two controls.
    RegisterPreviewHosts();
}

TListForm::~TListForm()
{
    // Both hosts are unregistered while their widgets still exist.
    UnregisterListPreviewHost(m_preview);
    UnregisterListPreviewHost(m_galleryBox->viewport());
}

// The range is plus or minus ListIndentLimit converted from twips into the current unit. Values
// show two decimals with the unit's suffix, and each change goes to the manager.
TUpDownEdit* TListForm::PositionEdit(QWidget* parent)
{
    const int32_t limit = TwipsToUnits(ListIndentLimit, MeasureUnit());
    auto* edit = new TUpDownEdit(parent);
    edit->SetNrOfDigitsAfterSeparator(2);
    edit->SetMin(-limit);
    edit->SetMax(limit);
    edit->SetIncrement(IndentStep);
    const std::string_view suffix = GetUnitSuffix(MeasureUnit());
    edit->SetTailString(QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size())));
    edit->setFixedWidth(NumberEditWidth);
    ConnectChange(edit);
    return edit;
}

void TListForm::ConnectChange(QObject* control)
{
    const auto changed = [this, control] { m_manager.ControlChanged(control); };
    if (auto* edit = qobject_cast<TValidationEdit*>(control))
        connect(edit, &TValidationEdit::valueChanged, this, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::activated, this, changed);
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        connect(check, &QCheckBox::clicked, this, changed);
    else if (auto* radio = qobject_cast<QRadioButton*>(control))
        connect(radio, &QRadioButton::clicked, this, changed);
    else if (auto* levels = qobject_cast<QListWidget*>(control))
        connect(levels, &QListWidget::currentRowChanged, this, changed);
}

// Rows 1 to ListLevelCount stand for levels 0 to ListLevelCount-1, because ControlChange passes
// the row index straight to SetCurrentLevel.
QWidget* TListForm::BuildLevelPanel()
{
    auto* panel = new QWidget(this);
    m_levels = new QListWidget(panel);
    for (int32_t level = 1; level <= ListLevelCount; ++level)
        m_levels->addItem(QString::number(level));
    m_levels->setFixedWidth(40);
    m_levels->setFixedHeight(PreviewHeight);
    ConnectChange(m_levels);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 8, 0);
    column->addWidget(Caption(panel, "&Level:", m_levels));
    column->addWidget(m_levels);
    column->addStretch();

    // The type panel is parented to the dialog, not to the returned panel, because the constructor
    // places it in the middle column.
    m_typePanel = new QWidget(this);
    m_bulletType = new QRadioButton(Text("&bulleted"), m_typePanel);
    m_numberType = new QRadioButton(Text("&numbered"), m_typePanel);
    ConnectChange(m_bulletType);
    ConnectChange(m_numberType);
    auto* typeRow = new QHBoxLayout(m_typePanel);
    typeRow->setContentsMargins(0, 0, 0, 4);
    typeRow->addWidget(new QLabel(Text("Level type:"), m_typePanel));
    typeRow->addWidget(m_bulletType);
    typeRow->addWidget(m_numberType);
    typeRow->addStretch();
    return panel;
}

// Builds the bullet box, the four bullet buttons, the follow combo and the two indent edits for a
// bullet level.
QWidget* TListForm::BuildBulletPanel()
{
    auto* panel = new QWidget(this);
    m_bulletBox = new TListPaintBox(palette().color(QPalette::WindowText), panel);
    m_bulletBox->setFixedSize(BulletBoxSide, BulletBoxSide);
    m_bulletBox->OnPaint = [this](QPainter& painter, const QRect& rect) {
        PaintBullet(painter, rect);
    };
    m_symbolBtn = new QPushButton(Text("&Symbol..."), panel);
    m_bulletFontBtn = new QPushButton(Text("&Font Properties..."), panel);
    m_pictureBtn = new QPushButton(Text("&Picture..."), panel);
    m_pictureSizeBtn = new QPushButton(Text("Picture Si&ze..."), panel);
    connect(m_symbolBtn, &QPushButton::clicked, this, &TListForm::ChooseSymbol);
    connect(m_bulletFontBtn, &QPushButton::clicked, this, &TListForm::EditFont);
    connect(m_pictureBtn, &QPushButton::clicked, this, &TListForm::ChoosePicture);
    connect(m_pictureSizeBtn, &QPushButton::clicked, this, &TListForm::EditPictureSize);
    m_followBullet = FollowBox(panel);
    ConnectChange(m_followBullet);
    m_bulletPosition = PositionEdit(panel);
    m_bulletText = PositionEdit(panel);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(Text("Bullet:"), panel), 0, 0, Qt::AlignTop);
    // The box spans two rows beside the 2×2 button grid; row 2 is only a 6-pixel spacer.
    grid->addWidget(m_bulletBox, 0, 1, 2, 1, Qt::AlignTop);
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_symbolBtn, 0, 0);
    buttons->addWidget(m_bulletFontBtn, 0, 1);
    buttons->addWidget(m_pictureBtn, 1, 0);
    buttons->addWidget(m_pictureSizeBtn, 1, 1);
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->setRowMinimumHeight(2, 6);
    grid->addWidget(Caption(panel, "Follo&w bullet with:", m_followBullet), 3, 0, 1, 2);
    grid->addWidget(m_followBullet, 3, 2, Qt::AlignLeft);
    grid->addWidget(Caption(panel, "&Indent bullet at:", m_bulletPosition), 4, 0, 1, 2);
    grid->addLayout(SpinEditRow(m_bulletPosition), 4, 2);
    grid->addWidget(Caption(panel, "Indent te&xt at:", m_bulletText), 5, 0, 1, 2);
    grid->addLayout(SpinEditRow(m_bulletText), 5, 2);
    grid->setColumnStretch(2, 1);
    return panel;
}

// Builds the number panel. Its grid is kept in m_numberGrid so PlaceLevelText can move the text
// row between layouts.
QWidget* TListForm::BuildNumberPanel()
{
    auto* panel = new QWidget(this);
    // Each item carries its numbering type as data, which ControlChange reads back through
    // currentData.
    m_numberStyle = new QComboBox(panel);
    for (const TNumberStyleItem& item : m_numberStyles)
        m_numberStyle->addItem(QString::fromStdU16String(item.Text), item.Type);
    m_numberStyle->setMaxVisibleItems(10);
    m_numberStyle->setFixedWidth(LevelTextWidth);
    ConnectChange(m_numberStyle);
    m_numberFontBtn = new QPushButton(Text("&Font..."), panel);
    connect(m_numberFontBtn, &QPushButton::clicked, this, &TListForm::EditFont);
    m_start = new TUpDownEdit(panel);
    m_start->SetNrOfDigitsAfterSeparator(0);
    m_start->SetIncrement(1);
    m_start->SetMax(MaxStartNumber);
    m_start->setFixedWidth(NumberEditWidth);
    ConnectChange(m_start);
    m_levelText = new TLevelTextEdit(panel);
    m_levelText->setFixedSize(LevelTextWidth, m_numberStyle->sizeHint().height());
    // The level text edit bypasses ConnectChange and reports to the manager directly.
    m_levelText->OnTextChange = [this] { m_manager.ControlChanged(m_levelText); };
    // A level's number shows as its level's start number in its style, on its colour.
    m_levelText->OnPlaceholderInfo = [this](int32_t level) {
        // With no current list, or no record for the level, the look keeps only the colour and an
        // empty text.
        TLevelTextEdit::TPlaceholderLook look { LevelPlaceholderColor(level), {} };
        const TAutoList* list = m_state.CurrentList();
        const TListLevel* record = list ? list->Level(level) : nullptr;
        if (record) {
            TDoc& doc = PreviewDoc();
            // A bullet level formats its number with type 0 instead of its own numbering type.
            const int32_t type = list->LevelIsBullet(level) ? 0 : record->NumberingType;
            look.Text = QString::fromStdU16String(
                FormatNumberByType(doc, FirstSelectedParagraph(doc), record->StartNumber, type));
        }
        return look;
    };
    m_insertLevel = new QComboBox(panel);
    // Sized to fit the longest item text, so the combo does not resize as items change.
    m_insertLevel->setMinimumContentsLength(QStringLiteral("Level 9").size());
    m_insertLevel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Not routed through the manager: choosing a level inserts a placeholder instead of setting a
    // level field.
    connect(m_insertLevel, &QComboBox::activated, this, &TListForm::InsertLevelNumberChosen);
    m_insertLevelLbl = Caption(panel, "Insert\nlevel numb&er:", m_insertLevel);
    m_restart = new QCheckBox(Text("&Restart after higher level"), panel);
    m_legal = new QCheckBox(Text("Le&gal style numbering"), panel);
    ConnectChange(m_restart);
    ConnectChange(m_legal);
    m_followNumber = FollowBox(panel);
    ConnectChange(m_followNumber);
    m_alignment = new QComboBox(panel);
    for (const char* item :
         { "Number left-aligned at:", "Number center-aligned at:", "Number right-aligned at:" })
        m_alignment->addItem(Text(item));
    ConnectChange(m_alignment);
    m_numberPosition = PositionEdit(panel);
    m_numberText = PositionEdit(panel);

    auto* grid = new QGridLayout(panel);
    m_numberGrid = grid;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Caption(panel, "Number st&yle:", m_numberStyle), 0, 0);
    grid->addWidget(m_numberStyle, 0, 1);
    grid->addWidget(Caption(panel, "&Start at:", m_start), 1, 0);
    grid->addLayout(SpinEditRow(m_start), 1, 1);
    m_levelTextLbl = Caption(panel, "&Text:", m_levelText);
    auto* insert = new QHBoxLayout;
    insert->addWidget(m_insertLevelLbl);
    insert->addWidget(m_insertLevel);
    insert->addStretch();
    // In the outline layout, the insert row sits in columns 2 and 3 beside the level text in row
    // 2.
    grid->addLayout(insert, 2, 2, 1, 2);
    grid->addWidget(m_restart, 3, 0, 1, 2);
    grid->addWidget(m_legal, 3, 2, 1, 2);
    grid->addWidget(Caption(panel, "Follo&w text with:", m_followNumber), 4, 0);
    grid->addWidget(m_followNumber, 4, 1, Qt::AlignLeft);
    grid->addWidget(m_alignment, 5, 0);
    grid->addLayout(SpinEditRow(m_numberPosition), 5, 1);
    grid->addWidget(Caption(panel, "Indent paragraph te&xt at:", m_numberText), 6, 0);
    grid->addLayout(SpinEditRow(m_numberText), 6, 1);
    grid->setColumnStretch(3, 1);
    // Starts in the outline layout; ShowPanels places the text again on every refresh.
    PlaceLevelText(false);
    return panel;
}

// QGridLayout cannot move a widget in place, so the three widgets are removed and then added
// again. Compact puts the text at row 0, columns 2–3, with the font button below it. Outline puts
// the text at row 2, columns 0–1, with the font button at row 0.
void TListForm::PlaceLevelText(bool compact)
{
    QGridLayout& grid = *m_numberGrid;
    for (QWidget* control :
         std::initializer_list<QWidget*> { m_levelTextLbl, m_levelText, m_numberFontBtn })
        grid.removeWidget(control);
    // A simple list has no level numbers to insert: its text goes beside the number style.
    if (compact) {
        grid.addWidget(m_levelTextLbl, 0, 2);
        grid.addWidget(m_levelText, 0, 3, Qt::AlignLeft);
        grid.addWidget(m_numberFontBtn, 1, 2, 1, 2, Qt::AlignLeft);
    } else {
        grid.addWidget(m_levelTextLbl, 2, 0);
        grid.addWidget(m_levelText, 2, 1);
        grid.addWidget(m_numberFontBtn, 0, 2, 1, 2, Qt::AlignLeft);
    }
}

QToolButton* TListForm::AddCommandButton(QWidget* parent, int32_t command)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    QImage picture;
    // The icon is drawn at the widget's device pixel ratio, so it stays sharp on scaled screens.
    DrawCommandImage(command, picture, devicePixelRatioF());
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    // The one button of the upper bar says what it does beside its picture.
    if (command == cmAddToGallery) {
        button->setText(Text("Add to List Gallery"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    connect(button, &QToolButton::clicked, this, [this, command] { RunGalleryCommand(command); });
    // RefreshCommands updates each button in this map. A second button for the same command would
    // replace the first one's entry.
    m_commandButtons[command] = button;
    return button;
}

// Tab 0 is the list gallery and tab 1 the style-controlled formats, which is how StyleTab is
// derived.
QWidget* TListForm::BuildGalleryPart()
{
    auto* part = new QWidget(this);
    m_galleryTabs = new QTabBar(part);
    m_galleryTabs->addTab(Text("   List Gallery   "));
    m_galleryTabs->addTab(Text("   Style-controlled list formats  "));
    // Unlike the kind tabs, this follows currentChanged. Programmatic index changes therefore
    // reach GalleryTabChanged too, unless blocked as RunGalleryCommand does.
    connect(m_galleryTabs, &QTabBar::currentChanged, this, &TListForm::GalleryTabChanged);
    m_galleryBox = new TListGalleryBox(PreviewHeight, part);
    m_galleryBox->OnDrawItem = [this](QPainter& painter, const QRect& rect, int32_t index) {
        PaintEntry(painter, rect, index);
    };
    // A single click only selects the entry and updates the command buttons; the edited list is
    // left alone.
    connect(m_galleryBox, &TListGalleryBox::itemClicked, this, [this](int index) {
        m_gallery.Select(index);
        RefreshCommands();
    });
    // A double click selects the entry, then runs whatever command the gallery names for a double
    // click.
    connect(m_galleryBox, &TListGalleryBox::itemDoubleClicked, this, [this](int index) {
        m_gallery.Select(index);
        RunGalleryCommand(m_gallery.DoubleClickCommand());
    });

    // The gallery bar: load; then the editing commands; then restore.
    m_galleryBar = new QWidget(part);
    auto* galleryGrid = new QGridLayout(m_galleryBar);
    galleryGrid->setContentsMargins(0, 0, 0, 0);
    galleryGrid->setSpacing(1);
    galleryGrid->addWidget(AddCommandButton(m_galleryBar, cmLoadGalleryList), 0, 0);
    int32_t column = 0;
    // The comma expression places each command and then advances column. This fills a two-column
    // grid from row 1: index 0 goes to (1,0), 1 to (1,1), 2 to (2,0), and the seventh to (4,0).
    for (const int32_t command :
         { cmNewGalleryList, cmEditGalleryList, cmDeleteGalleryList, cmSetDefaultGalleryList,
           cmMoveGalleryListLeft, cmMoveGalleryListRight, cmRestoreGallery })
        galleryGrid->addWidget(AddCommandButton(m_galleryBar, command), 1 + column / 2, column % 2),
            ++column;
    // The style bar shows on the style tab in place of the gallery bar (see RefreshCommands).
    m_styleBar = new QWidget(part);
    auto* styleColumn = new QVBoxLayout(m_styleBar);
    styleColumn->setContentsMargins(0, 0, 0, 0);
    styleColumn->addWidget(AddCommandButton(m_styleBar, cmAssociateStyle));
    styleColumn->addWidget(AddCommandButton(m_styleBar, cmDissociateStyle));
    styleColumn->addStretch();

    auto* bars = new QVBoxLayout;
    bars->addWidget(m_galleryBar);
    bars->addWidget(m_styleBar);
    bars->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_galleryBox, 1);
    row->addLayout(bars);
    auto* column2 = new QVBoxLayout(part);
    column2->setContentsMargins(0, 0, 0, 0);
    column2->setSpacing(0);
    column2->addWidget(m_galleryTabs, 0, Qt::AlignLeft);
    column2->addLayout(row);
    return part;
}

// Returns null for a command that has no button.
QToolButton* TListForm::CommandButton(int32_t command) const
{
    const auto it = m_commandButtons.find(command);
    return it == m_commandButtons.end() ? nullptr : it->second;
}

// --- Filling the controls ---------------------------------------------------------------

void TListForm::RefreshControls()
{
    // The manager stays inactive for the whole refill, so setting control values does not feed
    // back as user edits. The scope guard turns it back on at every exit.
    m_manager.Active = false;
    TScopeGuard activate([this] { m_manager.Active = true; });
    ShowPanels();
    // With no edited level, the level controls keep their previous contents.
    if (TListLevel* level = m_state.EditedLevel())
        FillLevelControls(*level);
    if ((m_state.Flags() & lfGalleryPart) != 0) {
        // RunGalleryCommand sets m_keepEntries for exactly one refresh to skip the rebuild. The
        // flag is cleared on every pass.
        if (!m_keepEntries)
            FillGallery();
        m_keepEntries = false;
        RefreshCommands();
    }
    // The OK button may be absent from the row.
    if (TDlgButton* ok = DlgButtons().RowButtons()[bkOk])
        ok->setEnabled(m_state.OkEnabled());
    // If the current kind has no tab, the tab bar is left as it is.
    const auto tab = std::ranges::find(m_tabKinds, m_state.CurrentKind());
    if (tab != m_tabKinds.end())
        m_kindTabs->setCurrentIndex(static_cast<int>(tab - m_tabKinds.begin()));
    m_preview->update();
}

void TListForm::ShowPanels()
{
    const TAutoList* list = m_state.CurrentList();
    // A list is shown in outline form whenever it is not single-level. The level list, the type
    // choice, the level inserter and legal numbering show only for outlines.
    const bool outline = list && !list->SingleLevel;
    const bool bullet = m_state.EditedLevelIsBullet();
    m_levelPanel->setVisible(outline);
    m_typePanel->setVisible(outline);
    m_bulletPanel->setVisible(list && bullet);
    m_numberPanel->setVisible(list && !bullet);
    PlaceLevelText(list && !outline);
    m_insertLevelLbl->setVisible(outline);
    m_insertLevel->setVisible(outline);
    m_legal->setVisible(outline);
    // Restart is offered only for levels after the first, since level 0 has no higher level.
    m_restart->setVisible(outline && m_state.CurrentLevel() > 0);
    m_notes->setVisible(!list);
    const bool styleEdited = m_request.Preview.PreviewStyle != nullptr;
    // Carriage returns in the note become newlines for the label.
    if (!list)
        m_notes->setText(
            Text(ListFormNote(m_state.Mixed(), styleEdited, !m_gallery.StyleLists().empty()))
                .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // The hint appears for an outline edited within a style while the preview has no associated
    // list.
    m_styleHint->setVisible(outline && styleEdited && !m_request.Preview.AssociatedList);
}

void TListForm::FillLevelControls(TListLevel& level)
{
    // Assumes a current list exists whenever an edited level does.
    const TAutoList& list = *m_state.CurrentList();
    if (!list.SingleLevel) {
        m_levels->setCurrentRow(m_state.CurrentLevel());
        m_bulletType->setChecked(m_state.EditedLevelIsBullet());
        m_numberType->setChecked(!m_state.EditedLevelIsBullet());
    }
    if (m_state.EditedLevelIsBullet())
        FillBulletControls(level);
    else
        FillNumberControls(level);
}

void TListForm::FillBulletControls(TListLevel& level)
{
    m_bulletBox->update();
    // The font applies only to a character bullet, and the size only to a picture bullet.
    m_bulletFontBtn->setEnabled(!level.PictureBullet);
    m_pictureSizeBtn->setEnabled(level.PictureBullet != nullptr);
    m_followBullet->setCurrentIndex(std::min<int>(level.Follow, 2));
    const uint8_t unit = MeasureUnit();
    // The manager may hold an edit back from being overwritten; ReleaseControl lets it refill
    // again.
    if (m_manager.CanSetControl(m_bulletPosition))
        ShowNumber(*m_bulletPosition, TwipsToUnits(LabelPosition(level), unit));
    if (m_manager.CanSetControl(m_bulletText))
        ShowNumber(*m_bulletText, TwipsToUnits(TextPosition(level), unit));
}

void TListForm::FillNumberControls(TListLevel& level)
{
    const TAutoList& list = *m_state.CurrentList();
    const int32_t own = m_state.EditedLevelIndex();
    const int32_t type = level.NumberingType;
    m_numberStyle->setCurrentIndex(NumberStyleIndex(m_numberStyles, type));
    // In an outline, a level using legal numbering cannot change its style.
    m_numberStyle->setEnabled(list.SingleLevel || !level.Legal);
    if (m_manager.CanSetControl(m_start)) {
        // When the display style changes, the edit is emptied first, then given the new style and
        // minimum.
        if (m_start->NumberStyle() != EditNumberStyle(type))
            m_start->SetEmpty(true);
        m_start->SetNumberStyle(EditNumberStyle(type));
        m_start->SetMin(MinimumStartNumber(type));
        // Types 1 through 7 show at least 1, so a stored start of 0 shows as 1. Other types show
        // the stored start unchanged.
        ShowNumber(*m_start,
                   type >= 1 && type <= 7 ? std::max(level.StartNumber, 1) : level.StartNumber);
    }
    // A level with the none style has no start number to edit.
    m_start->setEnabled(type != NoneNumberStyle);
    if (m_manager.CanSetControl(m_levelText)) {
        // LevelTextCaret gives the initial caret position for the text.
        m_levelText->SetText(level.LevelText, LevelTextCaret(level, own));
        m_levelText->Relayout(0);
    }
    m_insertLevel->clear();
    // Offers levels up to one past the edited level, capped at the last level. For example, own 2
    // gives "Level 1" to "Level 4". Each item is tinted with its level's placeholder colour.
    for (int32_t k = 0; k <= std::min(own + 1, ListLevelCount - 1); ++k) {
        m_insertLevel->addItem(QStringLiteral("Level %1").arg(k + 1));
        m_insertLevel->setItemData(k, LevelPlaceholderColor(k), Qt::BackgroundRole);
    }
    // With no current item the combo shows no choice, so picking any level, even the first, fires
    // activated.
    m_insertLevel->setCurrentIndex(-1);
    m_followNumber->setCurrentIndex(std::min<int>(level.Follow, 2));
    // Restart is the inverse of Continue: checked means 0. ControlChange writes it back the same
    // way.
    m_restart->setChecked(level.Continue == 0);
    m_legal->setChecked(level.Legal != 0);
    // Clamped to the three alignment items.
    m_alignment->setCurrentIndex(std::clamp(level.NumberAlignment, 0, 2));
    const uint8_t unit = MeasureUnit();
    if (m_manager.CanSetControl(m_numberPosition))
        ShowNumber(*m_numberPosition, TwipsToUnits(LabelPosition(level), unit));
    if (m_manager.CanSetControl(m_numberText))
        ShowNumber(*m_numberText, TwipsToUnits(TextPosition(level), unit));
}

void TListForm::FillGallery()
{
    m_gallery.Rebuild();
    ShowGalleryEntries();
}

// Metrics are reset to one zeroed slot for the preview plus one per entry. This clears any
// Truncated flags left from earlier entries.
void TListForm::ShowGalleryEntries()
{
    m_galleryBox->SetCount(static_cast<int32_t>(m_gallery.Entries().size()));
    m_galleryBox->SetSelected(m_gallery.Selected());
    m_metrics.assign(m_gallery.Entries().size() + 1, TListPreviewMetrics {});
}

void TListForm::RefreshCommands()
{
    const bool galleryTab = !m_gallery.StyleTab();
    // The add bar needs the gallery part, the gallery tab and a current list.
    m_addBar->setVisible((m_state.Flags() & lfGalleryPart) != 0 && galleryTab &&
                         m_state.CurrentList());
    m_galleryBar->setVisible(galleryTab);
    m_styleBar->setVisible(!galleryTab);
    // The gallery controller supplies every button's enabled state and tooltip.
    for (const auto& [command, button] : m_commandButtons) {
        const TGalleryCommandState state = m_gallery.CommandState(command);
        button->setEnabled(state.Enabled);
        button->setToolTip(Text(state.Hint));
    }
    // Once the gallery has changed, Cancel is relabelled Close; nothing here sets it back.
    if (m_gallery.GalleryChanged())
        if (TDlgButton* cancel = DlgButtons().RowButtons()[bkCancel])
            cancel->setText(Text("Close"));
    m_galleryBox->viewport()->update();
}

// --- Changes ---------------------------------------------------------------------------

void TListForm::ControlChange(QObject* sender)
{
    // Invalid edits are collected before any field is written.
    m_manager.CollectInvalid();
    // A level change only moves the state; the manager's refill then shows the new level.
    if (sender == m_levels) {
        m_state.SetCurrentLevel(m_levels->currentRow());
        return;
    }
    // Switching between bullet and number releases all edits, so the newly shown panel's edits
    // fill from the level.
    if (sender == m_bulletType || sender == m_numberType) {
        m_state.SetLevelType(sender == m_bulletType);
        for (TValidationEdit* edit : m_manager.Edits())
            m_manager.ReleaseControl(edit);
        return;
    }
    // All remaining senders write into the edited level, so without one nothing changes.
    TListLevel* level = m_state.EditedLevel();
    if (!level)
        return;
    const int32_t own = m_state.EditedLevelIndex();
    const uint8_t unit = MeasureUnit();
    // An edit counts only when the manager has a value for it and the edit is valid. Otherwise the
    // level keeps its old value.
    const auto value = [this](TValidationEdit* edit) {
        return m_manager.HasValue(edit) && edit->IsValid() ? std::optional(edit->Value())
                                                           : std::nullopt;
    };
    if (sender == m_numberStyle) {
        // The start edit is released because the new style can change its display style and
        // minimum.
        SetNumberStyle(*level, own, m_numberStyle->currentData().toInt());
        m_manager.ReleaseControl(m_start);
    } else if (sender == m_start) {
        if (const auto v = value(m_start))
            SetStartNumber(*level, *v);
    } else if (sender == m_levelText) {
        SetLevelText(*level, own, m_levelText->Text());
    } else if (sender == m_followBullet || sender == m_followNumber) {
        // Stores the item index, 0 to 2, of whichever follow combo sent the change.
        level->Follow = static_cast<uint8_t>(qobject_cast<QComboBox*>(sender)->currentIndex());
    } else if (sender == m_bulletPosition || sender == m_numberPosition) {
        // Edits hold the current unit; levels store twips.
        if (const auto v = value(qobject_cast<TValidationEdit*>(sender)))
            SetLabelPosition(*level, UnitsToTwips(*v, unit));
    } else if (sender == m_bulletText || sender == m_numberText) {
        if (const auto v = value(qobject_cast<TValidationEdit*>(sender)))
            SetTextPosition(*level, UnitsToTwips(*v, unit));
    } else if (sender == m_restart) {
        // Checked restart stores 0 in Continue, unchecked stores 1.
        level->Continue = m_restart->isChecked() ? 0 : 1;
    } else if (sender == m_legal) {
        level->Legal = m_legal->isChecked() ? 1 : 0;
    } else if (sender == m_alignment) {
        level->NumberAlignment = m_alignment->currentIndex();
    }
}

// Clicks outside the tab range, or while a refill runs, are ignored. A kind change releases every
// edit so all of them refill from the new kind.
void TListForm::KindTabChanged(int tab)
{
    if (tab < 0 || tab >= static_cast<int>(m_tabKinds.size()) || !m_manager.Active)
        return;
    m_state.SelectKind(m_tabKinds[static_cast<size_t>(tab)]);
    for (TValidationEdit* edit : m_manager.Edits())
        m_manager.ReleaseControl(edit);
    RefreshControls();
}

// Ignored while a refill runs; tab 1 is the style-controlled tab.
void TListForm::GalleryTabChanged(int tab)
{
    if (!m_manager.Active)
        return;
    m_gallery.SetStyleTab(tab == 1);
    RefreshControls();
}

// An item below zero is ignored.
void TListForm::InsertLevelNumberChosen(int item)
{
    TListLevel* level = m_state.EditedLevel();
    if (!level || item < 0)
        return;
    // The caret is read before the insert and passed as a variable; that same variable then places
    // the caret after the refill.
    int32_t caret = m_levelText->CaretIndex();
    InsertLevelNumber(*level, m_state.EditedLevelIndex(), item, caret);
    RefreshControls();
    // The refill puts the caret before the level's own number; it belongs after the new one.
    m_levelText->SetText(level->LevelText, caret);
    // Focus returns to the text so typing can go on at the caret.
    m_levelText->setFocus();
}

// When Execute reports a change, every edit is released so it refills from the new state.
void TListForm::RunGalleryCommand(int32_t command)
{
    if (m_gallery.Execute(command))
        for (TValidationEdit* edit : m_manager.Edits())
            m_manager.ReleaseControl(edit);
    // After dissociating, the gallery tab is shown again with signals blocked, so
    // GalleryTabChanged does not run a refill of its own before this one.
    if (command == cmDissociateStyle) {
        const QSignalBlocker block(m_galleryTabs);
        m_galleryTabs->setCurrentIndex(0);
    }
    // The command left the entries as they should show (a loaded list keeps them as they
    // were, though the current kind may have changed).
    ShowGalleryEntries();
    // Makes the following RefreshControls skip FillGallery's rebuild.
    m_keepEntries = true;
    RefreshControls();
}

bool TListForm::ValidateLevelEdits()
{
    // Stops at the first invalid edit, which reports itself. Any TLevelEdit not matched earlier
    // maps to the bullet text edit.
    for (const TLevelEdit which : m_state.EditsToValidate()) {
        TValidationEdit* edit = which == TLevelEdit::Start            ? m_start
                                : which == TLevelEdit::NumberPosition ? m_numberPosition
                                : which == TLevelEdit::NumberText     ? m_numberText
                                : which == TLevelEdit::BulletPosition ? m_bulletPosition
                                                                      : m_bulletText;
        if (!edit->IsValid()) {
            edit->ReportInvalid();
            return false;
        }
    }
    return true;
}

void TListForm::TakeResult()
{
    int32_t level = 0;
    std::unique_ptr<TAutoList> result = m_state.TakeResult(level);
    m_request.Level = level;
    m_request.AssociatedListId = 0;
    // The associated id is set only when a result exists and the index lies within the style
    // lists; otherwise it stays 0.
    const int32_t associated = m_gallery.Associated();
    if (result && associated >= 0 &&
        associated < static_cast<int32_t>(m_gallery.StyleLists().size()))
        m_request.AssociatedListId = m_gallery.StyleLists()[static_cast<size_t>(associated)].Id;
    m_request.List = std::move(result);
    // The current index is floored at 0, and is 0 when the combo has no items.
    m_request.ApplyChoice = m_apply->count() > 0 ? std::max(0, m_apply->currentIndex()) : 0;
}

// --- Buttons of the level ------------------------------------------------------------------

void TListForm::ChooseSymbol()
{
    // Refreshes only when the symbol chooser reports a change.
    if (TListLevel* level = m_state.EditedLevel(); level && ChooseBulletSymbol(*level))
        RefreshControls();
}

// The picture is chosen against the preview document, which exists even when the request has none.
void TListForm::ChoosePicture()
{
    TListLevel* level = m_state.EditedLevel();
    if (level && ChooseBulletPicture(*level, PreviewDoc()))
        RefreshControls();
}

// Both font buttons come here. The level's text is built in the preview document and shown as the
// font dialog's sample while the dialog is open.
void TListForm::EditFont()
{
    TListLevel* level = m_state.EditedLevel();
    if (!level)
        return;
    std::u16string label;
    PreviewDoc().BuildListLevelText(*m_state.CurrentList(), m_state.EditedLevelIndex(), label,
                                    nullptr);
    const TFontPreviewTextScope preview(label);
    if (ShowFontFormatDialog(level->CharFormat, LevelFontDialogFlags, FontDialogHelpTopic))
        RefreshControls();
}

// Only the two painted boxes change, so they are repainted without a full refill.
void TListForm::EditPictureSize()
{
    TListLevel* level = m_state.EditedLevel();
    if (level && level->PictureBullet && ShowBulletPictureSize(*level, PreviewDoc(), this)) {
        m_preview->update();
        m_bulletBox->update();
    }
}

// --- Pictures -----------------------------------------------------------------------------

TDoc& TListForm::PreviewDoc()
{
    // The request's document when it has one. Otherwise a hidden document is created on first use
    // and kept for the form's lifetime.
    if (m_request.Document)
        return *m_request.Document;
    if (!m_ownDoc)
        m_ownDoc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    return *m_ownDoc;
}

// Starts from a copy of the request's preview options. The associated id falls back to 0 when
// nothing is associated or the index is out of range.
TGenerateListPreviewOptions TListForm::PreviewOptions(int32_t documentId, bool current) const
{
    TGenerateListPreviewOptions options = m_request.Preview;
    const int32_t associated = m_gallery.Associated();
    const int32_t associatedId =
        associated >= 0 && associated < static_cast<int32_t>(m_gallery.StyleLists().size())
            ? m_gallery.StyleLists()[static_cast<size_t>(associated)].Id
            : 0;
    if (m_request.Document) {
        // Nested forms set UseStartLevel, so their samples follow the start level instead of the
        // current level.
        const int32_t level = options.UseStartLevel ? m_state.StartLevel() : m_state.CurrentLevel();
        FillSampleStyles(*m_request.Document, documentId, current, associatedId, level, options);
    }
    return options;
}

// Paints the working list, with the current level marked in an outline.
void TListForm::PaintPreview(QPainter& painter, const QRect& rect)
{
    TDoc& doc = PreviewDoc();
    TDeviceContext dc(painter, doc.BaseResolution, doc.BaseResolution);
    // The area is inset by one pixel at the left and top edges only.
    const TPixelRect area { rect.left() + 1, rect.top() + 1, rect.right(), rect.bottom() };
    const TAutoList* list = m_state.CurrentList();
    const int32_t level = list && !list->SingleLevel ? m_state.CurrentLevel() : 0;
    // Without a gallery part, ShowGalleryEntries may never have run, so slot 0 is created here.
    if (m_metrics.empty())
        m_metrics.resize(1);
    DrawListPreview({ list, m_state.Mixed() }, level, doc, dc, area, ListPreviewAllLevels, 0,
                    PreviewOptions(m_incomingId, true), &m_metrics[0],
                    static_cast<int32_t>(QColorToColorRef(palette().color(QPalette::Base))));
}

void TListForm::PaintBullet(QPainter& painter, const QRect& rect)
{
    TDoc& doc = PreviewDoc();
    TDeviceContext dc(painter, doc.BaseResolution, doc.BaseResolution);
    // Right and bottom get 1 added, so the area ends past the box's last pixel.
    const TPixelRect area { rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1 };
    DrawListPreview({ m_state.CurrentList(), false }, m_state.EditedLevelIndex(), doc, dc, area, 1,
                    lpfBulletBox, m_request.Preview, nullptr,
                    static_cast<int32_t>(QColorToColorRef(palette().color(QPalette::Base))));
}

void TListForm::PaintEntry(QPainter& painter, const QRect& rect, int32_t index)
{
    const std::vector<TGalleryEntry>& entries = m_gallery.Entries();
    if (index < 0 || index >= static_cast<int32_t>(entries.size()))
        return;
    const TGalleryEntry& entry = entries[static_cast<size_t>(index)];
    // Entries outside the range are ignored.
    const bool styleEntry = entry.Source == TGalleryEntry::StyleControlled;
    // The list being associated shows the current working list, so that edits show at once.
    const TAutoList* list = styleEntry && entry.Index == m_gallery.Associated()
                                ? m_state.CurrentList()
                                : m_gallery.ListOf(entry);
    TGenerateListPreviewOptions options;
    if (styleEntry) {
        const int32_t id = m_gallery.StyleLists()[static_cast<size_t>(entry.Index)].Id;
        options = PreviewOptions(id, entry.Index == m_gallery.Associated());
    } else {
        // Gallery entries draw without style names or sample styles.
        options = m_request.Preview;
        options.NoStyleNames = true;
        options.SampleStyles.clear();
    }
    TDoc& doc = PreviewDoc();
    TDeviceContext dc(painter, doc.BaseResolution, doc.BaseResolution);
    const TPixelRect area { rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1 };
    // The metrics grow on demand when the entries outnumber the slots.
    if (m_metrics.size() < entries.size() + 1)
        m_metrics.resize(entries.size() + 1);
    TListPreviewMetrics& metrics = m_metrics[static_cast<size_t>(index) + 1];
    metrics.ItemIndex = index;
    DrawListPreview({ list, false }, ListPreviewNoLevel, doc, dc, area, ListPreviewAllLevels,
                    m_gallery.IsDefault(entry) ? lpfDefaultMark : 0, options, &metrics,
                    static_cast<int32_t>(QColorToColorRef(palette().color(QPalette::Base))));
}

// The preview host always answers with record 0, whatever the cursor point. The gallery host
// answers with record index+1 for the entry under the cursor. Both draw through DrawFullPreview.
void TListForm::RegisterPreviewHosts()
{
    TListPreviewHost preview;
    preview.Control = m_preview;
    preview.HitTest = [this](const QPoint&) { return FullPreviewItem(0, m_preview->rect()); };
    preview.Draw = [this](QPainter& painter, const QRect& client, const TListPreviewItem& item) {
        DrawFullPreview(painter, client, item.Value);
    };
    RegisterListPreviewHost(preview);
    TListPreviewHost entries;
    entries.Control = m_galleryBox->viewport();
    entries.HitTest = [this](const QPoint& cursor) -> std::optional<TListPreviewItem> {
        const int32_t index = m_galleryBox->ItemAt(cursor);
        if (index < 0)
            return std::nullopt;
        return FullPreviewItem(index + 1, m_galleryBox->ItemRect(index));
    };
    entries.Draw = preview.Draw;
    RegisterListPreviewHost(entries);
}

// An item exists only for a record whose last paint reported truncation. Its button sits at the
// rect's top-right corner, and its size is at least the rect's: a 120-pixel rect needing 200 gives
// a width of 200.
std::optional<TListPreviewItem> TListForm::FullPreviewItem(int32_t record, const QRect& rect) const
{
    if (record < 0 || static_cast<size_t>(record) >= m_metrics.size() ||
        !m_metrics[static_cast<size_t>(record)].Truncated)
        return std::nullopt;
    const TListPreviewMetrics& metrics = m_metrics[static_cast<size_t>(record)];
    const int32_t side = FullPreviewButtonMetrics(logicalDpiX()).ButtonSide;
    TListPreviewItem item;
    item.ButtonPoint = { rect.right() + 1 - side, rect.top() };
    item.ItemPoint = { rect.left(), rect.top() };
    item.PlacementOffset = metrics.ScrollOffset;
    item.ItemWidth = std::max(metrics.NeededWidth, rect.width());
    item.ItemHeight = std::max(metrics.NeededHeight, rect.height());
    item.Value = record;
    return item;
}

void TListForm::DrawFullPreview(QPainter& painter, const QRect& client, int32_t record)
{
    const std::vector<TGalleryEntry>& entries = m_gallery.Entries();
    const bool box = record == 0;
    // Record 0 is the preview box and record n is entry n-1. For example, record 3 needs at least
    // three entries.
    if (!box && static_cast<size_t>(record) > entries.size())
        return;
    const TGalleryEntry* entry = box ? nullptr : &entries[static_cast<size_t>(record) - 1];
    const TAutoList* list = box ? m_state.CurrentList() : m_gallery.ListOf(*entry);
    TGenerateListPreviewOptions options =
        box ? PreviewOptions(m_incomingId, true) : m_request.Preview;
    if (!box)
        options.NoStyleNames = entry->Source != TGalleryEntry::StyleControlled;
    TDoc& doc = PreviewDoc();
    TDeviceContext dc(painter, doc.BaseResolution, doc.BaseResolution);
    const TPixelRect area { client.left(), client.top(), client.right() + 1, client.bottom() + 1 };
    DrawListPreview(
        { list, box && m_state.Mixed() }, box ? m_state.CurrentLevel() : ListPreviewNoLevel, doc,
        dc, area, ListPreviewAllLevels, entry && m_gallery.IsDefault(*entry) ? lpfDefaultMark : 0,
        options, nullptr, static_cast<int32_t>(QColorToColorRef(palette().color(QPalette::Base))));
}

// --- The host of the gallery commands ------------------------------------------------------

bool TListForm::Confirm(const std::string& question)
{
    // True only for Yes.
    return MessageDialog(question, mtConfirm, ButtonSet({ mbYes, mbNo })) == mrYes;
}

void TListForm::Report(const std::string& message)
{
    ShowError(message);
}

void TListForm::Inform(const std::string& message)
{
    // Fixed id passed with each information message to MessageDialogOptional.
    constexpr int32_t AssociateStyleMessage = 35;
    MessageDialogOptional(message, mtInformation, AssociateStyleMessage);
}

// Opens a second list form on the given list. It shares this form's gallery access, document and
// preview options, but without style names and with the start level used. Returns null on cancel,
// otherwise the edited list.
std::unique_ptr<TAutoList> TListForm::RunNested(const std::string& caption,
                                                std::unique_ptr<TAutoList> list, int32_t flags)
{
    TListFormatRequest nested;
    nested.List = std::move(list);
    nested.Document = m_request.Document;
    nested.Caption = caption;
    nested.Flags = flags;
    nested.Preview = m_request.Preview;
    nested.Preview.NoStyleNames = true;
    nested.Preview.UseStartLevel = true;
    // The nested preview points at the list of the style list currently associated here.
    const int32_t associated = m_gallery.Associated();
    nested.Preview.AssociatedList =
        associated >= 0 ? m_gallery.StyleLists()[static_cast<size_t>(associated)].List.get()
                        : nullptr;
    TListForm form(nested, m_galleryAccess, this);
    if (form.exec() != QDialog::Accepted)
        return nullptr;
    form.TakeResult();
    return std::move(nested.List);
}

// --- Entry points ----------------------------------------------------------------------------

bool ShowListFormatDialog(TListFormatRequest& request)
{
    // Returns true only after an accepted dialog, once TakeResult has written the list back into
    // the request.
    TListForm form(request, ProgramGalleryAccess());
    if (form.exec() != QDialog::Accepted)
        return false;
    form.TakeResult();
    return true;
}
