/*
 * Shows and runs the Sounds dialog over a TSoundsEditor, which edits the sound manager's live
 * settings. The event list is filled from the EVENTNAMES resource table, each item carrying its
 * event id under EventRole. A delegate asks the form for each item's glyph on every paint. Each
 * handler changes the editor and then calls Refresh, which repaints the list and reloads the
 * controls below it through ShowEventState. m_showing marks that reload so the checkbox and button
 * handlers ignore it. A Cancel click restores the editor's starting settings before the click
 * reaches the base class.
 */
#include "dialogs/SoundsDialog.h"

#include "commandbars/MainWindowParts.h"
#include "controls/DlgButtons.h"
#include "controls/SharedGlyphPainter.h"
#include "dialogs/OpenFileDialog.h"
#include "foundation/IndexedTexts.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Resources.h"
#include "foundation/UiScale.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicSounds = 23000;
constexpr int EventRole = Qt::UserRole;
// The gap before the glyph and between the glyph and the name, before scaling.
constexpr int32_t GlyphGap = 3;
constexpr int32_t GlyphSize = 16;
constexpr int32_t Margin = 8;
constexpr int32_t ListWidth = 330;
constexpr int32_t ListHeight = 190;

// A missing resource gives an empty list, and the dialog then shows no events.
std::vector<TIndexedText> ListedEvents()
{
    std::vector<TIndexedText> events;
    if (const auto table = LoadResourceData("EVENTNAMES", "EVENTNAMES"))
        LoadIndexedTexts(*table, events);
    return events;
}

// Returns no value when the user cancels, otherwise the chosen path. The filter is given as
// caption and pattern pairs separated by "|".
std::optional<std::string> RunOpenDialog(QWidget* owner, const char* title, const char* filter,
                                         const char* extension, const std::string& folder)
{
    TExOpenDialog dialog(owner);
    dialog.Title = title;
    dialog.Filter = filter;
    dialog.DefaultExt = extension;
    dialog.InitialDir = folder;
    dialog.ShowPreview = false;
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.FileName;
}

// The event items: the glyph of the event's sound, then its name.
class TEventItemDelegate final : public QStyledItemDelegate
{
public:
    TEventItemDelegate(const TSoundSettingsForm& form, QObject* parent)
        : QStyledItemDelegate(parent), m_form(form)
    {
    }

    // Widens the text's size hint by the glyph column and makes each row at least the scaled glyph
    // size plus 2 pixels tall.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize text = QStyledItemDelegate::sizeHint(option, index);
        return { text.width() + TextLeft(), std::max(text.height(), ScaleToUiFont(GlyphSize) + 2) };
    }

    // Paints the whole item itself instead of calling the base paint: the background, the glyph
    // after the left gap, the name from TextLeft onwards, and a dotted frame when the item has
    // focus.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette& palette = option.palette;
        const QBrush background = selected ? palette.highlight() : palette.base();
        painter->save();
        painter->fillRect(option.rect, background);
        // The glyph is looked up on every paint, so after a change Refresh only has to repaint the
        // viewport.
        const int32_t glyph = m_form.GlyphOf(index.data(EventRole).toInt());
        if (glyph != sound_glyph::None)
            DrawSharedGlyphCentred(*painter, glyph, option.rect,
                                   option.rect.left() + ScaleToUiFont(GlyphGap), background.color());
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect textRect = option.rect.adjusted(TextLeft(), 0, 0, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    // Example: where ScaleToUiFont(3) is 3, the text starts at 2 * 3 + 16 = 22 pixels.
    static int TextLeft() { return 2 * ScaleToUiFont(GlyphGap) + GlyphSize; }

    // The delegate is parented to the list inside the form, so the form it refers to contains it.
    const TSoundSettingsForm& m_form;
};

} // namespace

TSoundSettingsForm::TSoundSettingsForm(TSoundManager& manager, QWidget* owner)
    : TStdDlgForm(owner), m_editor(manager, ListedEvents())
{
    // Both choosers are filled with file dialogs here. The handlers skip their work when a chooser
    // is empty.
    ChooseScheme = [this](const std::string& folder) {
        return RunOpenDialog(this, "Choose Sound Scheme",
                             "Sound Schemes (*.ozn)|*.ozn|All Files (*.*)|*.*", "ozn", folder);
    };
    ChooseSoundFile = [this] {
        return RunOpenDialog(this, "Choose Sound File",
                             "Sound Files (*.wav)|*.wav|All Files (*.*)|*.*", "wav", {});
    };

    setWindowTitle(QStringLiteral("Sounds"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicSounds);

    const auto button = [](const QString& caption, QWidget* parent) {
        auto* made = new QPushButton(caption, parent);
        made->setAutoDefault(false);
        return made;
    };
    const auto readOnlyEdit = [](QWidget* parent) {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        return edit;
    };
    m_schemeEdt = readOnlyEdit(this);
    m_schemeBrowseBtn = button(QStringLiteral("&Browse..."), this);
    m_rmvBtn = button(QStringLiteral("&Remove"), this);
    auto* events = new QGroupBox(QStringLiteral("Events"), this);
    m_eventLstBx = new QListWidget(events);
    m_eventLstBx->setItemDelegate(new TEventItemDelegate(*this, m_eventLstBx));
    m_eventLstBx->setMinimumSize(ScaleToUiFont(ListWidth), ScaleToUiFont(ListHeight));
    m_custSndEdt = readOnlyEdit(events);
    m_custSndBrowseBtn = button(QStringLiteral("Br&owse..."), events);
    m_custSndClearBtn = button(QStringLiteral("C&lear"), events);
    m_playBtn = button(QStringLiteral("&Play"), events);
    m_enableChkBx = new QCheckBox(QStringLiteral("&Enabled"), events);
    m_enableAllBtn = button(QStringLiteral("Enable &All"), events);
    m_disableAllBtn = button(QStringLiteral("Di&sable All"), events);

    const int32_t margin = ScaleToUiFont(Margin);
    auto* layout = new QVBoxLayout(this);
    // The small bottom margin plus the spacing added after the events box leave room for the OK
    // and Cancel row.
    layout->setContentsMargins(margin, margin, margin, DlgButtons().BottomMargin);
    auto* schemeRow = new QHBoxLayout;
    auto* schemeLabel = new QLabel(QStringLiteral("Sound sche&me:"), this);
    schemeLabel->setBuddy(m_schemeEdt);
    schemeRow->addWidget(schemeLabel);
    schemeRow->addWidget(m_schemeEdt, 1);
    schemeRow->addWidget(m_schemeBrowseBtn);
    schemeRow->addWidget(m_rmvBtn);
    layout->addLayout(schemeRow);

    auto* grid = new QGridLayout(events);
    // The list spans all four columns. Column 0, which holds the custom-sound box and the
    // checkbox, takes the spare width.
    grid->addWidget(m_eventLstBx, 0, 0, 1, 4);
    auto* customLabel = new QLabel(QStringLiteral("Custom sound:"), events);
    customLabel->setBuddy(m_custSndEdt);
    grid->addWidget(customLabel, 1, 0, 1, 4);
    grid->addWidget(m_custSndEdt, 2, 0);
    grid->addWidget(m_custSndBrowseBtn, 2, 1);
    grid->addWidget(m_custSndClearBtn, 2, 2);
    grid->addWidget(m_playBtn, 2, 3);
    grid->addWidget(m_enableChkBx, 3, 0);
    grid->addWidget(m_enableAllBtn, 3, 1, 1, 1);
    grid->addWidget(m_disableAllBtn, 3, 2, 1, 2);
    grid->setColumnStretch(0, 1);
    layout->addWidget(events, 1);
    // Room for the OK and Cancel row, which the form places itself.
    layout->addSpacing(DlgButtons().ButtonHeight + margin / 2);

    for (const TIndexedText& event : m_editor.Events()) {
        auto* item = new QListWidgetItem(QString::fromStdString(event.Text), m_eventLstBx);
        item->setData(EventRole, event.Id);
    }

    connect(m_schemeBrowseBtn, &QPushButton::clicked, this, &TSoundSettingsForm::SchemeBrowseBtnClick);
    connect(m_rmvBtn, &QPushButton::clicked, this, &TSoundSettingsForm::RmvBtnClick);
    connect(m_custSndBrowseBtn, &QPushButton::clicked, this,
            &TSoundSettingsForm::CustSndBrowseBtnClick);
    connect(m_custSndClearBtn, &QPushButton::clicked, this, &TSoundSettingsForm::CustSndClearBtnClick);
    connect(m_playBtn, &QPushButton::clicked, this, &TSoundSettingsForm::PlayBtnClick);
    connect(m_eventLstBx, &QListWidget::itemDoubleClicked, this, &TSoundSettingsForm::PlayBtnClick);
    connect(m_enableChkBx, &QCheckBox::clicked, this, &TSoundSettingsForm::EnableChkBxClick);
    connect(m_enableAllBtn, &QPushButton::clicked, this, &TSoundSettingsForm::EnableAllBtnClick);
    connect(m_disableAllBtn, &QPushButton::clicked, this, &TSoundSettingsForm::DisableAllBtnClick);
    connect(m_eventLstBx, &QListWidget::currentRowChanged, this, &TSoundSettingsForm::ShowEventState);

    // Order: the scheme caption first, then row 0 selected, which raises currentRowChanged. The
    // explicit ShowEventState after it also covers an empty list, where no row change happens.
    ShowScheme();
    m_eventLstBx->setCurrentRow(0);
    ShowEventState();
    resize(sizeHint());
}

// 0 stands for no selection, and the editor is then asked about id 0.
int32_t TSoundSettingsForm::SelectedEvent() const
{
    const QListWidgetItem* item = m_eventLstBx->currentItem();
    return item ? item->data(EventRole).toInt() : 0;
}

void TSoundSettingsForm::ShowScheme()
{
    m_schemeEdt->setText(QString::fromStdString(m_editor.SchemeCaption()));
    m_rmvBtn->setEnabled(m_editor.CanRemoveScheme());
}

// With no current item, every per-event control is disabled while the checkbox still shows the
// state for id 0. m_showing is true only during these writes.
void TSoundSettingsForm::ShowEventState()
{
    m_showing = true;
    const int32_t event = SelectedEvent();
    const bool any = m_eventLstBx->currentItem() != nullptr;
    const TSoundEventState state = m_editor.StateOf(event);
    m_custSndEdt->setText(QString::fromStdString(state.CustomFile));
    m_custSndEdt->setEnabled(any && state.CanClear);
    m_custSndClearBtn->setEnabled(any && state.CanClear);
    m_custSndBrowseBtn->setEnabled(any);
    m_playBtn->setEnabled(any && state.CanPlay);
    m_enableChkBx->setEnabled(any);
    m_enableChkBx->setChecked(state.Enabled);
    m_showing = false;
}

void TSoundSettingsForm::Refresh()
{
    m_eventLstBx->viewport()->update();
    ShowEventState();
}

void TSoundSettingsForm::SchemeBrowseBtnClick()
{
    if (!ChooseScheme)
        return;
    // A cancelled choice changes nothing. SetScheme loads the chosen file at once, so the glyphs
    // and play state change with it.
    const std::optional<std::string> chosen = ChooseScheme(GetProgramFolder(4));
    if (!chosen)
        return;
    m_editor.SetScheme(*chosen);
    ShowScheme();
    Refresh();
}

void TSoundSettingsForm::RmvBtnClick()
{
    m_editor.RemoveScheme();
    ShowScheme();
    Refresh();
}

void TSoundSettingsForm::CustSndBrowseBtnClick()
{
    const int32_t event = SelectedEvent();
    // Needs both a chooser and a selected event.
    if (!ChooseSoundFile || event == 0)
        return;
    const std::optional<std::string> chosen = ChooseSoundFile();
    if (!chosen)
        return;
    m_editor.SetCustomFile(event, *chosen);
    Refresh();
}

void TSoundSettingsForm::CustSndClearBtnClick()
{
    m_editor.ClearCustomFile(SelectedEvent());
    Refresh();
}

void TSoundSettingsForm::PlayBtnClick()
{
    if (m_eventLstBx->currentItem() == nullptr)
        return;
    // Only Failed raises a message; NothingToPlay stays silent.
    if (m_editor.Play(SelectedEvent()) == TSoundsEditor::TPlayResult::Failed)
        MessageDialog("Unable to play sound.", mtWarning, ButtonSet({ mbOK }));
}

void TSoundSettingsForm::EnableChkBxClick()
{
    // Ignored while ShowEventState is filling the controls or when no event is selected. Otherwise
    // it flips the event in the disabled list.
    if (m_showing || m_eventLstBx->currentItem() == nullptr)
        return;
    m_editor.ToggleEnabled(SelectedEvent());
    Refresh();
}

void TSoundSettingsForm::EnableAllBtnClick()
{
    if (m_showing)
        return;
    m_editor.EnableAll();
    Refresh();
}

void TSoundSettingsForm::DisableAllBtnClick()
{
    if (m_showing)
        return;
    m_editor.DisableAll();
    Refresh();
}

void TSoundSettingsForm::DlgButtonClick(QObject* sender)
{
    // Cancel from the button row puts the starting settings back before the base class handles the
    // click. OK keeps the live edits as they are.
    if (qobject_cast<TDlgButton*>(sender) && DlgButtons().LastClicked() == bkCancel)
        m_editor.Cancel();
    TStdDlgForm::DlgButtonClick(sender);
}

// Does nothing without a sound manager. Changes are written live and undone by Cancel inside the
// form, so the runner does not look at exec's result.
void ShowSoundsDialog()
{
    TSoundManager* manager = GetSoundManager();
    if (!manager)
        return;
    TSoundSettingsForm form(*manager, MainWindowOwner());
    form.exec();
}
