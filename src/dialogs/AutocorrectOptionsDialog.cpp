/*
 * Edits one language's AutoCorrect settings: the shared option word through check boxes, each
 * paired with its bit, the language's quote style, and the replacement pairs held by
 * TAutocorrectPairs. The list widget mirrors the pairs row for row, so the indices returned by
 * Add, Replace and Delete are list rows. Edits go straight into the options;
 * ShowAutocorrectOptions copies them before the dialog and puts them back unless it ends with OK.
 * m_updating stops the widgets' signals from feeding back while the code sets them itself.
 * TAutocorrectRulesForm edits the spacing sets and writes them only on its OK, and
 * TLangSpecificFlagsForm edits the language's flag bits.
 */
#include "dialogs/AutocorrectOptionsDialog.h"

#include "commandbars/ToolbarImageStrip.h"
#include "commands/FieldDialogServices.h"
#include "controls/DlgButtons.h"
#include "controls/EditW.h"
#include "controls/WorkArea.h"
#include "dialogs/ListChoosersCore.h"
#include "dialogs/OpenFileDialog.h"
#include "dialogs/SaveFileDialog.h"
#include "dialogs/StringListEditor.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckManager.h"
#include "model/LangManager.h"
#include "platform/Files.h"

#include <system_error>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

using TAc = TAutocorrectOptions;

constexpr int32_t HelpTopicOptions = 20150;
constexpr int32_t HelpTopicRules = 20175;
constexpr int32_t HelpTopicOrdinals = 20200;
constexpr int32_t UnaddedTextMessage = 42;
constexpr int32_t CharMapGlyph = 18;
constexpr int GlyphSize = 16;

// Design sizes in pixels: each dialog grows to its layout's size hint on any side where that is
// larger.
constexpr int OptionsWidth = 582;
constexpr int OptionsHeight = 431;
constexpr int RulesWidth = 380;
constexpr int RulesHeight = 219;
constexpr int RulesEditWidth = 330;
constexpr int FlagsListWidth = 400;
constexpr int FlagsListHeight = 70;
constexpr int Margin = 10;
constexpr int Gap = 6;
constexpr int SwitchGap = 2;
constexpr int SideButtonWidth = 100;
constexpr int KeyEditWidth = 120;
constexpr int ListRows = 8;
// The raised part of a replacement in the list: one point smaller, two pixels higher.
constexpr qreal RaisedPointsLess = 1;
constexpr int RaisedPixels = 2;
constexpr int CellInset = 2;
constexpr int RulesFontPoints = 10;

constexpr const char* WideCoverageFamily = "Arial Unicode MS";
constexpr const char* PlainFamily = "Arial";
constexpr const char* RulesFamily = "Times New Roman";
constexpr const char* ListCaption = "AutoCorrect Exceptions";
constexpr const char* FlagsCaption = "AutoCorrect - Additional Options";

// The item role holding the replacement with its markup; the item's text holds the key.
constexpr int ReplacementRole = Qt::UserRole;

bool HasWideCoverageFont()
{
    // Asked on each call. The answer sets the font of the pairs and the font the symbol chooser
    // starts in.
    return QFontDatabase::families().contains(QLatin1String(WideCoverageFamily));
}

QString Shown(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* SideButton(const char* caption, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    // With autoDefault off, focusing one of these buttons does not make Enter press it.
    button->setAutoDefault(false);
    button->setMinimumWidth(ScaleToUiFont(SideButtonWidth));
    return button;
}

QToolButton* CharMapButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(
        QIcon(QPixmap::fromImage(GlyphImage(CharMapGlyph, parent->devicePixelRatioF()))));
    button->setIconSize(QSize(GlyphSize, GlyphSize));
    button->setToolTip(QStringLiteral("Character map"));
    button->setFocusPolicy(Qt::NoFocus);
    // Disabled when the services have no symbol picker.
    button->setEnabled(GetFieldDialogServices().HasSymbolPicker());
    return button;
}

// The character the symbol chooser gives, starting from the font; nullopt when cancelled.
std::optional<std::u16string> PickCharacter(std::string fontName)
{
    TFieldDialogServices& dialogs = GetFieldDialogServices();
    int32_t code = 0;
    // A cancelled chooser and a code of zero or less both give nullopt.
    if (!dialogs.HasSymbolPicker() || !dialogs.PickSymbol(fontName, code) || code <= 0)
        return std::nullopt;
    // The code is a code point converted through UCS-4, so one above 0xFFFF becomes two UTF-16
    // units; the rules dialog refuses those.
    const auto point = static_cast<char32_t>(code);
    return QString::fromUcs4(&point, 1).toStdU16String();
}

// Refuses the characters the language's 8-bit keys cannot hold.
class TCodePageValidator : public QValidator
{
public:
    // Holds the code page the key edit's text must fit.
    TCodePageValidator(int32_t codePage, QObject* parent) : QValidator(parent), m_codePage(codePage)
    {}

    State validate(QString& input, int& /*position*/) const override
    {
        // The whole text is checked on every change. Invalid makes the line edit refuse the
        // change, so a character the code page lacks can be neither typed nor pasted.
        return FitsCodePage(input.toStdU16String(), m_codePage) ? Acceptable : Invalid;
    }

private:
    int32_t m_codePage;
};

// The list of pairs: the key at the left, the replacement from the middle with its raised
// part smaller and higher.
class TPairItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The style draws the item with its text cleared, which gives the background, focus and
        // selection; the key and replacement are then drawn over it by hand.
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString key = item.text;
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        painter->save();
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The cell loses CellInset pixels at each side and is split at its middle: the key goes in
        // the left half and the replacement starts at the middle.
        const QRect cell = option.rect.adjusted(CellInset, 0, -CellInset, 0);
        const int middle = cell.left() + cell.width() / 2;
        painter->drawText(QRect(cell.left(), cell.top(), middle - cell.left(), cell.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, key);
        const TReplacementView view =
            ViewOfReplacement(index.data(ReplacementRole).toString().toStdU16String());
        const QRect right(middle, cell.top(), cell.right() - middle, cell.height());
        const QString normal = Shown(view.Normal);
        painter->drawText(right, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, normal);
        if (!view.Raised.empty()) {
            // The raised part follows the normal part. Its x offset is the normal text's width
            // measured in the unchanged font; it is then drawn one point smaller, but at least 1
            // point, and RaisedPixels higher. For example, with a 9-point font it is drawn at 8
            // points.
            QFont raised = painter->font();
            raised.setPointSizeF(std::max<qreal>(1, raised.pointSizeF() - RaisedPointsLess));
            const int after = painter->fontMetrics().horizontalAdvance(normal);
            painter->setFont(raised);
            painter->drawText(right.adjusted(after, -RaisedPixels, 0, -RaisedPixels),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              Shown(view.Raised));
        }
        painter->restore();
    }
};

// The 8-bit list in the string-list editor, each entry shown in the language's code page;
// true on OK with the list replaced by the edited one.
bool EditLanguageList(TLangStringList& list, int32_t codePage, TStrLstEditOptions options)
{
    // Entries are turned into UTF-16 through the language's code page for the editor, and back
    // after OK.
    std::vector<std::u16string> items;
    for (const TLangStringList::TItem& item : list.Entries())
        items.push_back(AnsiToWide(item.Text, codePage));
    // An entry the code page cannot hold would come back with "?" in its place.
    TStringListValidator accepts = std::move(options.ItemValidator);
    // The caller's validator, if any, is kept and runs after the code-page check, so an entry must
    // pass both.
    options.ItemValidator = [codePage, accepts](const std::u16string& text) {
        return FitsCodePage(text, codePage) && (!accepts || accepts(text));
    };
    options.ShowLoadSave = true;
    if (!EditStringList(items, std::move(options)))
        return false;
    list.Clear();
    for (const std::u16string& item : items)
        list.Add(WideToAnsi(item, codePage));
    return true;
}

} // namespace

// --- The options dialog -------------------------------------------------------------------

TAutocorrectOptionsForm::TAutocorrectOptionsForm(int32_t language, QWidget* owner)
    : TStdDlgForm(owner), m_language(language),
      m_options(TAutocorrectManager::GetLangOptions(language)), m_pairs(m_options)
{
    setWindowTitle(QString::fromStdString(FormatMessageText(
        "AutoCorrect Options: %s", { GetLangManager().GetLanguageName(language) })));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicOptions);
    // The widgets are made first, because SwitchesLayout and PairsLayout place widgets these two
    // calls made.
    BuildSwitches();
    BuildPairs();

    const TDlgButtons& row = DlgButtons();
    auto* column = new QVBoxLayout(this);
    // The bottom margin leaves room for the OK and Cancel row, which TStdDlgForm places itself
    // using DlgButtons' measures.
    column->setContentsMargins(Margin, Margin, Margin,
                               row.BottomMargin + row.ButtonHeight + Margin);
    column->setSpacing(Gap);
    column->addLayout(SwitchesLayout());
    auto* group = new QGroupBox(this);
    group->setLayout(PairsLayout());
    column->addWidget(group, 1);

    // The list starts with no row selected; Refresh then sets the switches from the options under
    // the guard.
    FillList(-1);
    Refresh(TScroll::No);
    resize(QSize(OptionsWidth, OptionsHeight).expandedTo(sizeHint()));
    const QRect workArea = GetWorkArea();
    // Centred on the work area.
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TAutocorrectOptionsForm::BuildSwitches()
{
    // Each check box is stored with its option bit. Switch finds a box by its bit, and
    // SwitchChanged rebuilds the option word from all of them. The last two boxes are made here
    // but laid out in PairsLayout.
    const auto add = [this](const char* caption, uint16_t bit) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        m_switches.emplace_back(box, bit);
        connect(box, &QCheckBox::toggled, this, &TAutocorrectOptionsForm::SwitchChanged);
        return box;
    };
    add("Autocorrect as you &type", TAc::acAsYouType);
    add("Correct TWo INitial CApita&ls", TAc::acInitialCaps);
    add("Capitalize first letter of &sentences", TAc::acCapitalizeSentences);
    add("Correct accidental use of &cAPS LOCK key", TAc::acCapsLock);
    add("Smart space mana&gement", TAc::acRemoveSpaces);
    add("Format Internet addresses with &hyperlinks", TAc::acFormatWebAddresses);
    add("Format ordinals (&1st, 2nd, etc) with superscript", TAc::acSuperscriptOrdinals);
    add("Format fractions (1/2) with s&uperscript and subscript (\u00BD)", TAc::acFractions);
    add("Replace manual &bulleting or numbering with automatic", TAc::acAutomaticLists);
    add("Replace h&yphens with horizontal line", TAc::acHorizontalRules);
    add("R&eplace text", TAc::acReplaceText);
    add("Spellchec&ker's \"Change All\" automatically adds associated words to this list",
        TAc::acSpellCheckerAdditions);

    m_rplcQuotesChkBx = new QCheckBox(QStringLiteral("Replace \"&quotes\" with"), this);
    connect(m_rplcQuotesChkBx, &QCheckBox::toggled, this, &TAutocorrectOptionsForm::SwitchChanged);
    // A caption's index is the quote style value stored in m_options.Quotes.
    constexpr const char* QuoteCaptions[4] = { "\u201C \u201D", "\u00AB \u00BB", "\u201E \u201C",
                                               "\u00BB \u00AB" };
    for (uint8_t style = 0; style < 4; ++style) {
        m_quotesRadBtns[style] = new QRadioButton(QString::fromUtf8(QuoteCaptions[style]), this);
        connect(m_quotesRadBtns[style], &QRadioButton::toggled, this,
                &TAutocorrectOptionsForm::SwitchChanged);
    }

    m_capSentExceptBtn = SideButton("Except&ions...", this);
    m_rulesBtn = SideButton("Rules...", this);
    m_fileExtsBtn = SideButton("Supp&orted File Extensions...", this);
    m_ordinalBtn = SideButton("Ordi&nals...", this);
    m_otherExceptBtn = SideButton("Other E&xceptions...", this);
    m_moreOptBtn = SideButton("More Options...", this);
    // The Ordinals button shows only when the language's ordinals are editable. More Options shows
    // only when the language has an entry in the flags table, that is, when FlagsEntry is not
    // negative.
    m_ordinalBtn->setVisible(m_options.OrdinalsEditable);
    m_moreOptBtn->setVisible(m_options.FlagsEntry >= 0);
    connect(m_capSentExceptBtn, &QPushButton::clicked, this,
            &TAutocorrectOptionsForm::EditCapSentEx);
    connect(m_rulesBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::RulesBtnClick);
    connect(m_fileExtsBtn, &QPushButton::clicked, this,
            &TAutocorrectOptionsForm::EditFileExtensions);
    connect(m_ordinalBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::EditOrdinals);
    connect(m_otherExceptBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::EditOtherEx);
    connect(m_moreOptBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::MoreOptBtnClick);
}

void TAutocorrectOptionsForm::BuildPairs()
{
    m_rplcEdt = new TEditW(this);
    // The key edit is capped at MaxKeyLength characters and refuses characters the code page
    // cannot hold. It is filtered so the arrow and page keys move in the list.
    m_rplcEdt->setMaxLength(TAutocorrectPairs::MaxKeyLength);
    m_rplcEdt->setValidator(new TCodePageValidator(m_options.CodePage(), m_rplcEdt));
    m_rplcEdt->installEventFilter(this);
    m_withEdt = new TEditW(this);
    m_charMapBtn = CharMapButton(this);
    m_rplcLstBx = new QListWidget(this);
    m_rplcLstBx->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rplcLstBx->setItemDelegate(new TPairItemDelegate(m_rplcLstBx));
    m_rplcLstBx->setUniformItemSizes(true);
    // When the wide-coverage font is installed, the two edits and the list use it, so replacements
    // outside the plain font's range show.
    if (HasWideCoverageFont()) {
        const QFont wide(QLatin1String(WideCoverageFamily), font().pointSize());
        for (QWidget* widget :
             std::initializer_list<QWidget*> { m_rplcEdt, m_withEdt, m_rplcLstBx })
            widget->setFont(wide);
    }
    m_addBtn = SideButton("&Add", this);
    m_rplcBtn = SideButton("Re&place", this);
    m_delBtn = SideButton("&Delete", this);
    m_loadBtn = SideButton("Load Fro&m File...", this);
    m_saveBtn = SideButton("Sa&ve To File...", this);
    m_restoreBtn = SideButton("Restore De&fault...", this);

    // Each edit tells Refresh which one changed, so it can match by replacement when only the
    // replacement is being typed.
    connect(m_rplcEdt, &QLineEdit::textChanged, this, [this] { EditChanged(TEdited::Key); });
    connect(m_withEdt, &QLineEdit::textChanged, this,
            [this] { EditChanged(TEdited::Replacement); });
    connect(m_charMapBtn, &QToolButton::clicked, this, &TAutocorrectOptionsForm::CharMapBtnClick);
    // Both signals run ListClick, so a click on the row already current changes no row but still
    // fills the edits again.
    connect(m_rplcLstBx, &QListWidget::currentRowChanged, this,
            &TAutocorrectOptionsForm::ListClick);
    connect(m_rplcLstBx, &QListWidget::itemClicked, this, &TAutocorrectOptionsForm::ListClick);
    connect(m_addBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::AddBtnClick);
    connect(m_rplcBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::RplcBtnClick);
    connect(m_delBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::DelBtnClick);
    connect(m_loadBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::LoadBtnClick);
    connect(m_saveBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::SaveBtnClick);
    connect(m_restoreBtn, &QPushButton::clicked, this, &TAutocorrectOptionsForm::RestoreBtnClick);
}

QLayout* TAutocorrectOptionsForm::SwitchesLayout()
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(SwitchGap);
    grid->setHorizontalSpacing(Gap);
    int row = 0;
    // Each line puts the switch for a bit in column 0 and, when given, its button in column 1 of
    // the same row.
    const auto line = [&](uint16_t bit, QWidget* button = nullptr) {
        grid->addWidget(Switch(bit), row, 0);
        if (button)
            grid->addWidget(button, row, 1);
        ++row;
    };
    line(TAc::acAsYouType);
    line(TAc::acInitialCaps);
    line(TAc::acCapitalizeSentences, m_capSentExceptBtn);
    line(TAc::acCapsLock);
    line(TAc::acRemoveSpaces, m_rulesBtn);
    auto* quotes = new QHBoxLayout;
    quotes->addWidget(m_rplcQuotesChkBx);
    for (QRadioButton* style : m_quotesRadBtns)
        quotes->addWidget(style);
    quotes->addStretch();
    // The quotes box and its four styles take a row of their own, between the space switch and the
    // address switch.
    grid->addLayout(quotes, row++, 0);
    line(TAc::acFormatWebAddresses, m_fileExtsBtn);
    line(TAc::acSuperscriptOrdinals, m_ordinalBtn);
    line(TAc::acFractions, m_otherExceptBtn);
    line(TAc::acAutomaticLists);
    line(TAc::acHorizontalRules);
    grid->setColumnStretch(0, 1);
    return grid;
}

QLayout* TAutocorrectOptionsForm::PairsLayout()
{
    auto* rplcLbl = new QLabel(QStringLiteral("&Replace:"), this);
    rplcLbl->setBuddy(m_rplcEdt);
    auto* withLbl = new QLabel(QStringLiteral("&With:"), this);
    withLbl->setBuddy(m_withEdt);
    m_rplcEdt->setFixedWidth(ScaleToUiFont(KeyEditWidth));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(Gap);
    grid->setVerticalSpacing(SwitchGap);
    // The replace switch runs across the top, with the labels and edits below it. The list sits
    // under them across three columns, the buttons at the right beside the edits and the list, and
    // the spell-checker switch at the bottom.
    grid->addWidget(Switch(TAc::acReplaceText), 0, 0, 1, 4);
    grid->addWidget(rplcLbl, 1, 0);
    grid->addWidget(withLbl, 1, 1);
    grid->addWidget(m_rplcEdt, 2, 0);
    grid->addWidget(m_withEdt, 2, 1);
    grid->addWidget(m_charMapBtn, 2, 2);
    grid->addWidget(m_rplcLstBx, 3, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(SwitchGap);
    for (QPushButton* button : { m_addBtn, m_rplcBtn, m_delBtn })
        buttons->addWidget(button);
    buttons->addSpacing(Gap);
    for (QPushButton* button : { m_loadBtn, m_saveBtn, m_restoreBtn })
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 3, 2, 1);
    grid->addWidget(Switch(TAc::acSpellCheckerAdditions), 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    // Tall enough for ListRows lines of the dialog's font.
    m_rplcLstBx->setMinimumHeight(fontMetrics().height() * ListRows);
    return grid;
}

QCheckBox* TAutocorrectOptionsForm::Switch(uint16_t bit) const
{
    // A linear search over the stored pairs; nullptr for a bit that has no box.
    for (const auto& [box, boxBit] : m_switches)
        if (boxBit == bit)
            return box;
    return nullptr;
}

void TAutocorrectOptionsForm::StartWith(const std::u16string& word)
{
    // Used when the dialog opens on a word: the key is filled in and the focus goes to the
    // replacement edit.
    m_rplcEdt->SetTextW(word);
    m_withEdt->setFocus();
}

void TAutocorrectOptionsForm::resizeEvent(QResizeEvent* event)
{
    // The base places its buttons first. The More Options button is then moved by hand to the left
    // end of the same row, at the row's button height.
    TStdDlgForm::resizeEvent(event);
    // Left in the row of OK and Cancel.
    const TDlgButtons& row = DlgButtons();
    m_moreOptBtn->resize(m_moreOptBtn->sizeHint().width(), row.ButtonHeight);
    m_moreOptBtn->move(Margin, height() - row.BottomMargin - row.ButtonHeight);
}

void TAutocorrectOptionsForm::Refresh(TScroll scroll, TEdited edited)
{
    {
        // The widgets are set under m_updating so their toggled signals do not run SwitchChanged
        // and write back; the guard clears the flag when the block ends.
        m_updating = true;
        const TScopeGuard done([this] { m_updating = false; });
        const uint16_t flags = GetOptions().Autocorrect.Flags;
        for (const auto& [box, bit] : m_switches)
            box->setChecked((flags & bit) != 0);
        m_rplcQuotesChkBx->setChecked(m_options.AllowQuotes);
        // Masked to two bits, so the stored style picks one of the four buttons.
        m_quotesRadBtns[m_options.Quotes & 3]->setChecked(true);
    }
    // The dependent buttons follow their switches, and the quote styles follow AllowQuotes. The
    // ordinals switch is disabled while the language has no ordinals.
    m_capSentExceptBtn->setEnabled(Switch(TAc::acCapitalizeSentences)->isChecked());
    m_rulesBtn->setEnabled(Switch(TAc::acRemoveSpaces)->isChecked());
    for (QRadioButton* style : m_quotesRadBtns)
        style->setEnabled(m_options.AllowQuotes);
    Switch(TAc::acSuperscriptOrdinals)->setEnabled(!m_options.Ordinals.IsEmpty());

    const std::u16string key = m_rplcEdt->GetTextW();
    const std::u16string with = m_withEdt->GetTextW();
    m_addBtn->setEnabled(m_pairs.CanAdd(key));
    m_rplcBtn->setEnabled(m_pairs.CanReplace(key, with));
    // Only typing scrolls. When the key is empty and the replacement was just edited, the pair
    // whose replacement agrees longest is selected. Otherwise the first key starting with the text
    // typed is selected, for example the first key beginning with "te"; -1 clears the selection.
    if (scroll == TScroll::Yes) {
        const bool byReplacement = edited == TEdited::Replacement && key.empty();
        SelectRow(byReplacement ? m_pairs.MatchByReplacement(with) : m_pairs.MatchByKey(key));
    }
    // Delete follows the list's current row, which the selection above may just have changed.
    m_delBtn->setEnabled(m_rplcLstBx->currentRow() >= 0);
}

void TAutocorrectOptionsForm::SwitchChanged()
{
    // Ignored while Refresh sets the boxes itself.
    if (m_updating)
        return;
    // The shown bits are gathered from every box. WithDialogBits takes the bits inside
    // AutocorrectDialogBits from them and keeps the rest, so a set bit outside the mask, such as
    // 0x2000 against 0x17FF, survives.
    uint16_t shown = 0;
    for (const auto& [box, bit] : m_switches)
        if (box->isChecked())
            shown |= bit;
    TAutocorrectOptions& autocorrect = GetOptions().Autocorrect;
    autocorrect.Flags = WithDialogBits(autocorrect.Flags, shown);
    // The quote switch and style go into the language's options, not the option word; the checked
    // radio button gives the style.
    m_options.AllowQuotes = m_rplcQuotesChkBx->isChecked();
    for (uint8_t style = 0; style < 4; ++style)
        if (m_quotesRadBtns[style]->isChecked())
            m_options.Quotes = style;
    // Refreshed without scrolling, so the dependent buttons follow the new state.
    Refresh(TScroll::No);
}

void TAutocorrectOptionsForm::EditChanged(TEdited edited)
{
    // Text set by ListClick runs under m_updating, so it does not scroll the list away from the
    // row just picked.
    if (!m_updating)
        Refresh(TScroll::Yes, edited);
}

void TAutocorrectOptionsForm::FillList(int32_t selected)
{
    // Rebuilt from the pairs under m_updating, so the row signals do not fill the edits. Each item
    // carries the key as its text and the marked-up replacement in ReplacementRole for the
    // delegate.
    m_updating = true;
    const TScopeGuard done([this] { m_updating = false; });
    m_rplcLstBx->clear();
    for (int32_t i = 0; i < m_pairs.Count(); ++i) {
        auto* item = new QListWidgetItem(Shown(m_pairs.Key(i)));
        item->setData(ReplacementRole, Shown(m_pairs.Replacement(i)));
        m_rplcLstBx->addItem(item);
    }
    SelectRow(selected);
}

void TAutocorrectOptionsForm::SelectRow(int32_t row)
{
    // The previous flag is kept and restored, because FillList calls this with the flag already
    // set while the click handlers call it with the flag clear.
    const bool updating = m_updating;
    m_updating = true;
    const TScopeGuard done([this, updating] { m_updating = updating; });
    m_rplcLstBx->setCurrentRow(row);
    // A row of -1 also clears the selection, so no row stays highlighted.
    if (row < 0) {
        m_rplcLstBx->clearSelection();
        return;
    }
    m_rplcLstBx->scrollToItem(m_rplcLstBx->item(row));
}

void TAutocorrectOptionsForm::ListClick()
{
    if (m_updating)
        return;
    // The edits are filled under the guard so EditChanged does not scroll to another row; a row of
    // -1 clears both edits.
    const int32_t row = m_rplcLstBx->currentRow();
    {
        m_updating = true;
        const TScopeGuard done([this] { m_updating = false; });
        m_rplcEdt->SetTextW(row >= 0 ? m_pairs.Key(row) : std::u16string());
        m_withEdt->SetTextW(row >= 0 ? m_pairs.Replacement(row) : std::u16string());
    }
    // The key is focused and selected, so typing replaces it.
    if (row >= 0) {
        m_rplcEdt->setFocus();
        m_rplcEdt->selectAll();
    }
    Refresh(TScroll::No);
}

void TAutocorrectOptionsForm::AddBtnClick()
{
    const std::u16string key = m_rplcEdt->GetTextW();
    if (!m_pairs.CanAdd(key))
        return;
    // Add returns the pair's sorted index. A single item is inserted there, which keeps list rows
    // and pair indices equal without a refill.
    const int32_t index = m_pairs.Add(key, m_withEdt->GetTextW());
    auto* item = new QListWidgetItem(Shown(m_pairs.Key(index)));
    item->setData(ReplacementRole, Shown(m_pairs.Replacement(index)));
    m_rplcLstBx->insertItem(index, item);
    SelectRow(index);
    Refresh(TScroll::No);
}

void TAutocorrectOptionsForm::RplcBtnClick()
{
    const std::u16string key = m_rplcEdt->GetTextW();
    const std::u16string with = m_withEdt->GetTextW();
    if (!m_pairs.CanReplace(key, with))
        return;
    // Replace returns the new pair's index; the list is refilled and that row selected.
    FillList(m_pairs.Replace(key, with));
    Refresh(TScroll::No);
}

void TAutocorrectOptionsForm::DelBtnClick()
{
    const int32_t row = m_rplcLstBx->currentRow();
    if (row < 0)
        return;
    // The pair is deleted first so Delete can give the row to select next. For example, deleting
    // row 4 of five pairs selects the new last pair, row 3.
    const int32_t next = m_pairs.Delete(row);
    {
        m_updating = true;
        const TScopeGuard done([this] { m_updating = false; });
        // The item is taken out under the guard, so the row moving into its place does not fill
        // the edits.
        delete m_rplcLstBx->takeItem(row);
    }
    SelectRow(next);
    Refresh(TScroll::No);
}

bool TAutocorrectOptionsForm::LoadFromFile(const std::string& fileName)
{
    std::string bytes;
    // A file that cannot be read leaves the pairs as they are, and the message names the file.
    if (ReadSettingsFile(fileName, bytes) != TSettingsFileRead::Read) {
        ShowError(FormatMessageText("Cannot open file \"%s\".", { fileName }));
        return false;
    }
    // Load replaces the whole list, so the list is refilled with nothing selected.
    m_pairs.Load(bytes);
    FillList(-1);
    Refresh(TScroll::No);
    return true;
}

bool TAutocorrectOptionsForm::SaveToFile(const std::string& fileName)
{
    try {
        // The text goes through WriteFileAtomically; a std::system_error it throws becomes a
        // message and a false return.
        WriteFileAtomically(fileName, m_pairs.FileText());
    } catch (const std::system_error&) {
        ShowError(FormatMessageText("Cannot create file \"%s\".", { fileName }));
        return false;
    }
    return true;
}

void TAutocorrectOptionsForm::LoadBtnClick()
{
    TExOpenDialog dialog(this);
    dialog.Title = "Load From File";
    // Loading offers text files and all files; saving offers text files only.
    dialog.Filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
    dialog.DefaultExt = "txt";
    dialog.InitialDir = GetDocumentsFolder();
    dialog.ShowPreview = false;
    if (dialog.Execute())
        LoadFromFile(dialog.FileName);
}

void TAutocorrectOptionsForm::SaveBtnClick()
{
    TExSaveDialog dialog(this);
    dialog.Title = "Save To File";
    dialog.Filter = "Text files (*.txt)|*.txt";
    dialog.DefaultExt = "txt";
    dialog.InitialDir = GetDocumentsFolder();
    // The suggested name is made from the dialog's title, which holds the language's name.
    dialog.FileName = StringListFileName(windowTitle().toStdString());
    dialog.ShowPreview = false;
    if (dialog.Execute())
        SaveToFile(dialog.FileName);
}

void TAutocorrectOptionsForm::RestoreBtnClick()
{
    // Asked first, because the default pairs take the place of the whole list.
    if (MessageDialog("Do you want to restore the default \"Replace With\" pairs?", mtConfirm,
                      ButtonSet({ mbYes, mbNo })) != mrYes)
        return;
    m_pairs.RestoreDefault();
    FillList(-1);
    Refresh(TScroll::No);
}

void TAutocorrectOptionsForm::CharMapBtnClick()
{
    // The chooser starts in the wide-coverage font when it is installed; the character goes into
    // the replacement edit through ReplaceSelW.
    const std::optional<std::u16string> chosen =
        PickCharacter(HasWideCoverageFont() ? WideCoverageFamily : PlainFamily);
    if (!chosen)
        return;
    m_withEdt->setFocus();
    m_withEdt->ReplaceSelW(*chosen);
}

void TAutocorrectOptionsForm::RulesBtnClick()
{
    // The rules dialog writes into this language's options only on its own OK.
    EditSpacingRules(m_options, this);
}

void TAutocorrectOptionsForm::MoreOptBtnClick()
{
    // The language's flags are passed by reference and change only on OK of the flags dialog.
    EditLangSpecificFlags(FlagsCaption, m_options.FlagsEntry, m_options.Flags, this);
}

void TAutocorrectOptionsForm::EditCapSentEx()
{
    TStrLstEditOptions options;
    options.Caption = ListCaption;
    options.Label = "Do&n't capitalize after:";
    const int32_t codePage = m_options.CodePage();
    // Each entry must pass the capitalisation-exception rule for this code page; EditLanguageList
    // adds the code-page check on top.
    options.ItemValidator = [codePage](const std::u16string& text) {
        return IsCapitalizationExceptionEntry(text, codePage);
    };
    EditLanguageList(m_options.CapSentEx, codePage, std::move(options));
}

void TAutocorrectOptionsForm::EditOtherEx()
{
    TStrLstEditOptions options;
    options.Caption = ListCaption;
    options.Label = "Do&n't correct:";
    EditLanguageList(m_options.OtherEx, m_options.CodePage(), std::move(options));
}

void TAutocorrectOptionsForm::EditOrdinals()
{
    TStrLstEditOptions options;
    options.Caption = "AutoCorrect Ordinals";
    options.Label = "&Superscript ordinals terminated with:";
    options.HelpTopic = HelpTopicOrdinals;
    if (!EditLanguageList(m_options.Ordinals, m_options.CodePage(), std::move(options)))
        return;
    // After OK the list is marked unsorted, and Refresh enables the ordinals switch according to
    // whether the list is now empty.
    m_options.OrdinalsSorted = false;
    Refresh(TScroll::No);
}

void TAutocorrectOptionsForm::EditFileExtensions()
{
    std::vector<std::u16string> items;
    std::vector<std::string>& extensions = GetOptions().Autocorrect.FileExts;
    // The extensions are stored as UTF-8 and edited as UTF-16. On OK they are replaced by the list
    // lower-cased, sorted and without duplicates; Cancel leaves them as they were.
    for (const std::string& extension : extensions)
        items.push_back(Utf8ToWide(extension));
    TStrLstEditOptions options;
    options.Caption = "Supported File Extensions";
    options.Label = "File e&xtensions:";
    options.ItemValidator = [](const std::u16string& text) { return IsFileExtensionEntry(text); };
    options.ShowLoadSave = true;
    if (EditStringList(items, std::move(options)))
        extensions = FileExtensionsFromList(items);
}

bool TAutocorrectOptionsForm::KeyInReplaceEdit(int key)
{
    // When the key typed names a pair other than the current row, the first press jumps to that
    // pair instead of moving.
    const int32_t found = m_pairs.Find(m_rplcEdt->GetTextW());
    if (found >= 0 && found != m_rplcLstBx->currentRow()) {
        m_rplcLstBx->setCurrentRow(found);
        return true;
    }
    // Otherwise the keys move in the list, which puts each pair into the edits.
    QKeyEvent copy(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(m_rplcLstBx, &copy);
    // True in both cases, so the edit itself never handles these keys.
    return true;
}

bool TAutocorrectOptionsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_rplcEdt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Up, Down, Page Up and Page Down on the key edit are taken; other keys and other
        // objects go to the base.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown)
            return KeyInReplaceEdit(key);
    }
    return TStdDlgForm::eventFilter(watched, event);
}

void TAutocorrectOptionsForm::DlgButtonClick(QObject* sender)
{
    // Buttons outside the dialog's own row go to the base.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    // With Cancel, or when the key edit holds nothing Add would take, there is nothing to ask.
    if (DlgButtons().LastClicked() == bkCancel || !m_addBtn->isEnabled())
        return;
    // OK while an addable key is typed: unless the user answers Yes to the question naming that
    // text, the modal result is set back to 0.
    if (MessageDialogOptional(UnaddedTextQuestion(m_rplcEdt->GetTextW()), mtConfirm,
                              UnaddedTextMessage) != mrYes)
        SetModalResult(0);
}

bool ShowAutocorrectOptions(int32_t language, const std::u16string& word, QWidget* owner)
{
    // The language's options, the option word and the extensions are copied before the dialog
    // opens, because the dialog writes into them as the user works.
    TAutocorrectLangOptions& options = TAutocorrectManager::GetLangOptions(language);
    const TAutocorrectLangOptions saved(options);
    TAutocorrectOptions& autocorrect = GetOptions().Autocorrect;
    const uint16_t flags = autocorrect.Flags;
    const std::vector<std::string> extensions = autocorrect.FileExts;

    TAutocorrectOptionsForm form(language, owner);
    if (!word.empty())
        form.StartWith(word);
    // On OK the edits made in the dialog stay.
    if (form.exec() == mrOk) {
        // The spell checkers' lexicons hold the AutoCorrect words.
        if (TSpellcheckManager* spelling = ExistingSpellcheckManager())
            spelling->ReloadAll();
        return true;
    }
    // Any other result puts all three back as they were.
    options.Assign(saved);
    autocorrect.Flags = flags;
    autocorrect.FileExts = extensions;
    return false;
}

// --- Smart Space Management ---------------------------------------------------------------

TAutocorrectRulesForm::TAutocorrectRulesForm(TAutocorrectLangOptions& options, QWidget* owner)
    : TStdDlgForm(owner), m_options(options), m_codePage(options.CodePage())
{
    setWindowTitle(QStringLiteral("Smart Space Management"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicRules);

    const QFont signs(QLatin1String(RulesFamily), RulesFontPoints);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(Gap);
    grid->setVerticalSpacing(SwitchGap);
    // Each entry binds a caption, a reference to the member pointer the loop fills, and the set
    // the edit starts from: the first edit shows SepR and the second SepL.
    const struct
    {
        const char* Caption;
        TEditW*& Edit;
        const std::array<bool, 256>& Set;
    } edits[] = {
        { "Space &BEFORE the following punctuation signs:", m_rightAdjEdt, options.SepR },
        { "Space &AFTER the following punctuation signs:", m_leftAdjEdt, options.SepL },
    };
    int row = 0;
    for (int32_t i = 0; i < 2; ++i) {
        TEditW* edit = new TEditW(this);
        edit->setFont(signs);
        edit->setMinimumWidth(ScaleToUiFont(RulesEditWidth));
        // The edit starts with its set's text from SpacingEditText.
        edit->SetTextW(SpacingEditText(edits[i].Set, m_codePage));
        edits[i].Edit = edit;
        auto* label = new QLabel(QString::fromUtf8(edits[i].Caption), this);
        label->setBuddy(edit);
        m_charMapBtns[i] = CharMapButton(this);
        // Each chooser button appends to its own edit.
        connect(m_charMapBtns[i], &QToolButton::clicked, this,
                [this, edit] { CharMapBtnClick(*edit); });
        // A spacer row of Gap pixels separates the second group from the first; each group is a
        // label row, then the edit with its button.
        if (row > 0)
            grid->setRowMinimumHeight(row++, Gap);
        grid->addWidget(label, row++, 0, 1, 2);
        grid->addWidget(edit, row, 0);
        grid->addWidget(m_charMapBtns[i], row++, 1);
    }
    m_twoSpacesChkBx = new QCheckBox(QStringLiteral("Allow double &space between sentences"), this);
    // Both boxes start from the options; they are written back only on OK.
    m_twoSpacesChkBx->setChecked(options.TwoSentSpcs);
    m_nonbrSpcsChkBx = new QCheckBox(QStringLiteral("Use &nonbreaking spaces when required"), this);
    m_nonbrSpcsChkBx->setChecked(options.NonbrSpcs);
    grid->setRowMinimumHeight(row++, Gap);
    grid->addWidget(m_twoSpacesChkBx, row++, 0, 1, 2);
    grid->addWidget(m_nonbrSpcsChkBx, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);

    const TDlgButtons& buttons = DlgButtons();
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(Margin, Margin, Margin,
                             buttons.BottomMargin + buttons.ButtonHeight + Margin);
    body->addLayout(grid);
    resize(QSize(RulesWidth, RulesHeight).expandedTo(sizeHint()));
}

void TAutocorrectRulesForm::CharMapBtnClick(TEditW& edit)
{
    const std::optional<std::u16string> chosen = PickCharacter(RulesFamily);
    // Refused: a cancelled chooser, a character that takes two UTF-16 units, and one the code page
    // cannot hold, since each set has 256 places.
    if (!chosen || chosen->size() != 1 || !FitsCodePage(*chosen, m_codePage))
        return;
    std::u16string text = edit.GetTextW();
    // AppendSpacingChar gives -1 for a control character or one already present, leaving the edit
    // as it was. Otherwise the new character is selected, so it shows where it went.
    const int32_t at = AppendSpacingChar(text, chosen->front());
    if (at < 0)
        return;
    edit.SetTextW(text);
    edit.setFocus();
    edit.setSelection(at, 1);
}

void TAutocorrectRulesForm::DlgButtonClick(QObject* sender)
{
    // The base handles the click first. The options change only when the dialog's OK was clicked,
    // so Cancel leaves both sets and both switches as they were.
    TStdDlgForm::DlgButtonClick(sender);
    if (!qobject_cast<TDlgButton*>(sender) || DlgButtons().LastClicked() != bkOk)
        return;
    // Both sets are rewritten from their edits through the language's code page.
    ApplySpacingEditText(m_rightAdjEdt->GetTextW(), m_codePage, m_options.SepR);
    ApplySpacingEditText(m_leftAdjEdt->GetTextW(), m_codePage, m_options.SepL);
    m_options.TwoSentSpcs = m_twoSpacesChkBx->isChecked();
    m_options.NonbrSpcs = m_nonbrSpcsChkBx->isChecked();
}

bool EditSpacingRules(TAutocorrectLangOptions& options, QWidget* owner)
{
    TAutocorrectRulesForm form(options, owner);
    // True only when the dialog ends with OK.
    return form.exec() == mrOk;
}

// --- The language's own switches ---------------------------------------------------------

TLangSpecificFlagsForm::TLangSpecificFlagsForm(const std::string& caption, int32_t row,
                                               uint32_t flags, QWidget* owner)
    : TStdDlgForm(owner), m_flags(flags)
{
    setWindowTitle(QString::fromStdString(caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_flagsLstBx = new QListWidget(this);
    m_flagsLstBx->setFont(QFont(QLatin1String(PlainFamily), font().pointSize()));
    m_flagsLstBx->setMinimumWidth(ScaleToUiFont(FlagsListWidth));
    m_flagsLstBx->setFixedHeight(ScaleToUiFont(FlagsListHeight));
    // A row outside the table gives an empty list, and Flags then returns the flags unchanged.
    if (row >= 0 && row < AutocorrectLangFlagsCount) {
        const TLangSpecificFlags& entry = AutocorrectLangFlags[static_cast<size_t>(row)];
        for (int32_t i = 0; i < entry.Count; ++i) {
            auto* item = new QListWidgetItem(
                QString::fromUtf8(entry.Captions[static_cast<size_t>(i)]), m_flagsLstBx);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Item i shows bit i of the flags: for flags 0b101, items 0 and 2 start checked.
            item->setCheckState((flags >> i) & 1 ? Qt::Checked : Qt::Unchecked);
        }
    }
    const TDlgButtons& buttons = DlgButtons();
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(Margin, Margin, Margin,
                             buttons.BottomMargin + buttons.ButtonHeight + Margin);
    body->addWidget(m_flagsLstBx);
    // Sized to its layout, around a list of fixed height.
    resize(sizeHint());
}

uint32_t TLangSpecificFlagsForm::Flags() const
{
    // The checks go in item order, which is bit order, so WithLanguageFlags sets bits 0 to count -
    // 1 and keeps the higher ones.
    std::vector<bool> checks;
    for (int i = 0; i < m_flagsLstBx->count(); ++i)
        checks.push_back(m_flagsLstBx->item(i)->checkState() == Qt::Checked);
    return WithLanguageFlags(m_flags, checks);
}

bool EditLangSpecificFlags(const std::string& caption, int32_t row, uint32_t& flags, QWidget* owner)
{
    TLangSpecificFlagsForm form(caption, row, flags, owner);
    if (form.exec() != mrOk)
        return false;
    // The caller's flags change only on OK.
    flags = form.Flags();
    return true;
}
