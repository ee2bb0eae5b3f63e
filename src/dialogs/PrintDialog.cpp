/*
 * Builds and runs the Print dialog. The constructor lays out five groups of controls and wires
 * their signals. It then lets TPrintDialogRules decide which layout options are checked and
 * enabled. ShowRules copies that state into the controls under m_showingRules, so the signals this
 * raises do not feed back into the rules. On OK, DlgButtonClick runs HasOutput,
 * EnsureTwoSidedInfo, ReadRanges, AskActualPaperSize and AskOutputFileName in turn; the first that
 * fails keeps the dialog open, and when all pass StoreChoices fills m_choices and writes them into
 * the stored print options.
 */
#include "dialogs/PrintDialog.h"

#include "controls/DlgButtons.h"
#include "dialogs/SaveFileDialog.h"
#include "dialogs/TwoSidedDialogs.h"
#include "foundation/CommandLine.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/UiScale.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "model/Section.h"
#include "output/PageRanges.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicPrint = 4100;
constexpr int32_t Margin = 10;
constexpr int32_t GroupGap = 8;
constexpr int32_t InfoWidth = 260;
constexpr int32_t HintWidth = 230;
constexpr int32_t CopiesWidth = 70;
constexpr int32_t CollatePictureWidth = 80;
constexpr int32_t CollatePictureHeight = 36;
// The optional message's number, used both to fetch its text and as the key passed to
// MessageDialogOptional.
constexpr int32_t PaperQuestion = 8;
// The order matches the Subset value that StoreChoices saves: 0 for all pages, 1 for odd, 2 for
// even.
constexpr const char* SubsetTexts[] { "All pages in range", "Odd pages only", "Even pages only" };

QString Qs(const std::string& text)
{
    // QString::fromStdString reads the bytes as UTF-8, and Std converts back the same way.
    return QString::fromStdString(text);
}

std::string Std(const QString& text)
{
    return text.toStdString();
}

// Two sets of three pages, as the copies come out of the printer.
QPixmap DrawCollatePicture(bool collate, qreal ratio)
{
    // Drawing uses fixed design units of 80 by 36 that are scaled to the UI font. The pixmap is
    // then made ratio times larger in device pixels, so it stays sharp on high-density screens.
    const int32_t width = ScaleToUiFont(CollatePictureWidth);
    const int32_t height = ScaleToUiFont(CollatePictureHeight);
    QPixmap pixmap(qRound(width * ratio), qRound(height * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(static_cast<qreal>(width) / CollatePictureWidth,
                  static_cast<qreal>(height) / CollatePictureHeight);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    constexpr int32_t Pages = 3;
    for (int32_t set = 0; set < 2; ++set) {
        // Pages are drawn from back to front, so the one at i = 0 lands on top. For example, set 1
        // with i = 2 fills x 60..78 and y 12..36, which fits inside the 80 by 36 design area.
        for (int32_t i = Pages - 1; i >= 0; --i) {
            const QRectF page(4 + set * 40 + i * 8, 2 + i * 5, 18, 24);
            // Collated sets each hold every page; uncollated stacks repeat one page.
            const int32_t number = collate ? i + 1 : set + 1;
            painter.setPen(QColor(0x40, 0x40, 0x40));
            painter.setBrush(Qt::white);
            painter.drawRect(page);
            painter.drawText(page, Qt::AlignCenter, QString::number(number));
        }
    }
    return pixmap;
}

QLabel* ValueLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Lets the user select and copy printer details. The minimum width keeps long values from
    // squeezing the group.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(ScaleToUiFont(InfoWidth));
    return label;
}

} // namespace

// The rules count only printable pages: PageCount minus EnvelopePages, and never below 1, so 5
// pages with 5 envelopes still gives 1. The two-sided and collate starting states come from the
// stored flags, not from the request.
TPrintForm::TPrintForm(const TPrintDialogRequest& request, std::vector<TPrinterInfo> printers,
                       TPrintOptions& stored, QWidget* owner)
    : TStdDlgForm(owner), m_request(request), m_printers(std::move(printers)), m_stored(stored),
      m_answers(ParseTwoSidedAnswers(stored.DuplexInfo)),
      m_rules(std::max(1, request.PageCount - request.EnvelopePages),
              (stored.Flags & TPrintOptions::pfTwoSided) != 0,
              (stored.Flags & TPrintOptions::pfCollate) != 0),
      m_choices(request.Choices)
{
    setWindowTitle(QStringLiteral("Print"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicPrint);
    // This is the default two-sided editor. Tests may replace it after construction, because it is
    // only called once the user acts.
    EditTwoSided = RunTwoSidedWizard;

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The extra bottom margin leaves room for the dialog's own button row below the groups.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + Margin);
    grid->setHorizontalSpacing(GroupGap);
    grid->setVerticalSpacing(GroupGap);
    grid->addWidget(MakePrinterGroup(), 0, 0, 1, 2);
    grid->addWidget(MakeRangeGroup(), 1, 0);
    grid->addWidget(MakeCopiesGroup(), 1, 1);
    grid->addWidget(MakeLayoutGroup(), 2, 0);
    grid->addWidget(MakeZoomGroup(), 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    DlgButtons().RowButtons()[bkOk]->setDefault(true);
    // Signals are connected only after every group exists. ShowRules then runs last, so the
    // initial rule state reaches the controls with the guard in place.
    Connect();
    ShowRules();
    resize(sizeHint());
}

QWidget* TPrintForm::MakePrinterGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Printer"), this);
    auto* nameLbl = new QLabel(QStringLiteral("&Name:"), group);
    m_printer = new QComboBox(group);
    for (const TPrinterInfo& printer : m_printers)
        m_printer->addItem(Qs(printer.Name));
    nameLbl->setBuddy(m_printer);
    m_properties = new QPushButton(QStringLiteral("&Properties..."), group);
    m_status = ValueLabel(group);
    m_type = ValueLabel(group);
    m_where = ValueLabel(group);
    m_comment = ValueLabel(group);
    m_printToFile = new QCheckBox(QStringLiteral("Print to fi&le"), group);

    auto* grid = new QGridLayout(group);
    grid->addWidget(nameLbl, 0, 0);
    grid->addWidget(m_printer, 0, 1, 1, 2);
    grid->addWidget(m_properties, 0, 3);
    const std::pair<const char*, QLabel*> infos[] { { "Status:", m_status },
                                                    { "Type:", m_type },
                                                    { "Where:", m_where },
                                                    { "Comment:", m_comment } };
    int32_t line = 1;
    for (const auto& [caption, value] : infos) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), group), line, 0);
        grid->addWidget(value, line, 1, 1, 2);
        ++line;
    }
    // Print to file sits at the right end of the last info row, the Comment row.
    grid->addWidget(m_printToFile, line - 1, 3, Qt::AlignRight);
    grid->setColumnStretch(2, 1);

    // A printer whose name matches the request wins at once. Otherwise the last default printer
    // seen is used, or else the first. For example, [A default, B] with "B" requested gives 1, and
    // with "C" requested gives 0.
    int index = 0;
    for (size_t i = 0; i < m_printers.size(); ++i) {
        if (m_printers[i].Name == m_request.Choices.PrinterName) {
            index = static_cast<int>(i);
            break;
        }
        if (m_printers[i].IsDefault)
            index = static_cast<int>(i);
    }
    // With no printers the index is -1, which leaves the combo empty.
    m_printer->setCurrentIndex(m_printers.empty() ? -1 : index);
    // This is called directly because the currentIndexChanged connection does not exist yet when
    // the index is set above.
    ShowPrinter(m_printer->currentIndex());
    return group;
}

QWidget* TPrintForm::MakeRangeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Print range"), this);
    const int32_t printable = std::max(1, m_request.PageCount - m_request.EnvelopePages);
    m_all = new QRadioButton(
        Qs(FillPlaceholder("&All pages (%d)", "%d", std::to_string(printable))), group);
    m_current = new QRadioButton(
        Qs(FillPlaceholder("Curr&ent page (%d)", "%d", std::to_string(m_request.CurrentPage + 1))),
        group);
    // Printing the current page alone is not offered when that page is an envelope.
    m_current->setEnabled(!m_request.CurrentPageIsEnvelope);
    m_selection = new QRadioButton(QStringLiteral("&Selection"), group);
    m_selection->setEnabled(m_request.HasSelection);
    m_pages = new QRadioButton(QStringLiteral("Pa&ges:"), group);
    m_range = new QLineEdit(group);
    m_range->setMaxLength(static_cast<int>(MaxPageRangeTextLength));
    auto* hint = new QLabel(QStringLiteral("Enter page numbers and/or page ranges separated by "
                                           "commas. For example, 1,3,7-14"),
                            group);
    hint->setWordWrap(true);
    hint->setMinimumWidth(ScaleToUiFont(HintWidth));
    m_reverse = new QCheckBox(QStringLiteral("Re&verse page order (... 3, 2, 1)"), group);
    auto* subsetLbl = new QLabel(QStringLiteral("Pr&int:"), group);
    m_subset = new QComboBox(group);
    for (const char* text : SubsetTexts)
        m_subset->addItem(QString::fromLatin1(text));
    subsetLbl->setBuddy(m_subset);
    // All pages is the starting choice. The range text and radio buttons are not restored from
    // earlier runs.
    m_all->setChecked(true);

    auto* grid = new QGridLayout(group);
    grid->addWidget(m_all, 0, 0, 1, 2);
    grid->addWidget(m_current, 1, 0, 1, 2);
    grid->addWidget(m_selection, 2, 0, 1, 2);
    grid->addWidget(m_pages, 3, 0);
    grid->addWidget(m_range, 3, 1);
    grid->addWidget(hint, 4, 0, 1, 2);
    grid->addWidget(m_reverse, 5, 0, 1, 2);
    grid->addWidget(subsetLbl, 6, 0);
    grid->addWidget(m_subset, 6, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(7, 1);
    return group;
}

QWidget* TPrintForm::MakeLayoutGroup()
{
    auto* group = new QGroupBox(this);
    m_twoSided = new QCheckBox(QStringLiteral("T&wo-sided printing"), group);
    m_options = new QPushButton(QStringLiteral("Op&tions..."), group);
    m_booklet = new QCheckBox(QStringLiteral("Print &booklets:"), group);
    m_bookletSize = new QComboBox(group);
    for (int32_t entry = 0; entry < BookletSizeEntryCount; ++entry)
        m_bookletSize->addItem(Qs(BookletSizeText(entry)));
    // Booklet size starts from the stored option, mapped to its combo entry. It and Cut lines stay
    // disabled until ShowRules enables them for booklet printing.
    m_bookletSize->setCurrentIndex(BookletSizeEntry(m_stored.BookletSize));
    m_bookletSize->setEnabled(false);
    auto* sizeLbl = new QLabel(QStringLiteral("pages per boo&klet"), group);
    sizeLbl->setBuddy(m_bookletSize);
    m_cutLines = new QCheckBox(QStringLiteral("Print c&ut lines"), group);
    m_cutLines->setChecked((m_stored.Flags & TPrintOptions::pfCutGrid) != 0);
    m_cutLines->setEnabled(false);

    auto* grid = new QGridLayout(group);
    grid->addWidget(m_twoSided, 0, 0);
    grid->addWidget(m_options, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_booklet, 1, 0);
    grid->addWidget(m_bookletSize, 1, 1);
    grid->addWidget(sizeLbl, 1, 2);
    grid->addWidget(m_cutLines, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return group;
}

QWidget* TPrintForm::MakeCopiesGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Copies"), this);
    auto* copiesLbl = new QLabel(QStringLiteral("Number of &copies:"), group);
    m_copies = new QSpinBox(group);
    m_copies->setRange(1, MaxPrintCopies);
    // Copies always start at 1, within 1..MaxPrintCopies.
    m_copies->setValue(1);
    m_copies->setMinimumWidth(ScaleToUiFont(CopiesWidth));
    m_copies->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    copiesLbl->setBuddy(m_copies);
    m_collatePicture = new QLabel(group);
    m_collate = new QCheckBox(QStringLiteral("C&ollate"), group);

    auto* grid = new QGridLayout(group);
    grid->addWidget(copiesLbl, 0, 0);
    grid->addWidget(m_copies, 0, 1, Qt::AlignLeft);
    grid->addWidget(m_collatePicture, 1, 0);
    grid->addWidget(m_collate, 1, 1);
    grid->setRowStretch(2, 1);
    return group;
}

QWidget* TPrintForm::MakeZoomGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Zoom"), this);
    m_pagesPerSheetLbl = new QLabel(group);
    m_pagesPerSheet = new QComboBox(group);
    m_pagesPerSheetLbl->setBuddy(m_pagesPerSheet);
    auto* paperLbl = new QLabel(QStringLiteral("Actual paper si&ze:"), group);
    m_paper = new QComboBox(group);
    // Entry 0 means no separate paper. Entry n greater than 0 is page size n - 1, and
    // AskActualPaperSize only asks when entry 0 is chosen.
    m_paper->addItem(QStringLiteral("Same as document page size"));
    for (int32_t size = 0; size < CustomPageSize; ++size)
        m_paper->addItem(Qs(GetPageSizeText(size, false)));
    paperLbl->setBuddy(m_paper);

    auto* grid = new QGridLayout(group);
    grid->addWidget(m_pagesPerSheetLbl, 0, 0);
    grid->addWidget(m_pagesPerSheet, 0, 1);
    grid->addWidget(paperLbl, 1, 0);
    grid->addWidget(m_paper, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    return group;
}

void TPrintForm::Connect()
{
    connect(m_printer, &QComboBox::currentIndexChanged, this, &TPrintForm::ShowPrinter);
    connect(m_properties, &QPushButton::clicked, this,
            [this] { EditPrinterProperties(PrinterName()); });
    connect(m_options, &QPushButton::clicked, this, &TPrintForm::OptionsClick);
    // textEdited fires only on user typing, not on setText, so only the user's own edits select
    // the Pages choice.
    connect(m_range, &QLineEdit::textEdited, this, [this] { m_pages->setChecked(true); });
    connect(m_pages, &QRadioButton::clicked, this, [this] { m_range->setFocus(); });
    connect(m_twoSided, &QCheckBox::toggled, this, [this](bool on) {
        // ShowRules sets these boxes itself. Without the guard, each change would reach the rules
        // again and re-enter ShowRules.
        if (m_showingRules)
            return;
        m_rules.SetTwoSided(on);
        ShowRules();
    });
    connect(m_booklet, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showingRules)
            return;
        m_rules.SetBooklet(on);
        ShowRules();
        // Keeps keyboard focus on the booklet box after ShowRules has enabled or disabled the
        // controls around it.
        m_booklet->setFocus();
    });
    connect(m_collate, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showingRules)
            return;
        m_rules.SetCollate(on);
        // Collate changes nothing else in the rules, so only the picture is redrawn.
        UpdateCollatePicture();
    });
    connect(m_pagesPerSheet, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showingRules)
            return;
        // Item data holds the pages-per-sheet index itself, not the row, because FillPagesPerSheet
        // can rebuild the list with different entries.
        m_rules.SelectPagesPerSheet(m_pagesPerSheet->currentData().toInt());
        ShowRules();
    });
    // Going into the range edit chooses the page range.
    m_range->installEventFilter(this);
}

bool TPrintForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still passed on, so the edit gets focus normally.
    if (watched == m_range && event->type() == QEvent::FocusIn)
        m_pages->setChecked(true);
    return TStdDlgForm::eventFilter(watched, event);
}

void TPrintForm::ShowPrinter(int index)
{
    // An index of -1 or one out of range shows empty details from a default TPrinterInfo and
    // disables Properties.
    const bool known = index >= 0 && static_cast<size_t>(index) < m_printers.size();
    const TPrinterInfo none;
    const TPrinterInfo& printer = known ? m_printers[static_cast<size_t>(index)] : none;
    m_status->setText(Qs(printer.Status));
    m_type->setText(Qs(printer.Type));
    m_where->setText(Qs(printer.Location));
    m_comment->setText(Qs(printer.Comment));
    m_properties->setEnabled(known);
}

std::string TPrintForm::PrinterName() const
{
    // An empty printer list gives an empty name.
    return Std(m_printer->currentText());
}

void TPrintForm::OptionsClick()
{
    const std::string printer = PrinterName();
    TTwoSidedInfo info;
    // Answers are looked up by printer name. An accepted edit goes only into m_answers; it reaches
    // the stored options through StorePrintChoices when OK succeeds.
    FindTwoSidedInfo(m_answers, printer, info);
    if (EditTwoSided && EditTwoSided(printer, info))
        StoreTwoSidedInfo(m_answers, printer, info);
}

void TPrintForm::ShowRules()
{
    // While this flag is set, the toggled and currentIndexChanged handlers ignore the signals that
    // the setters below raise.
    m_showingRules = true;
    m_booklet->setChecked(m_rules.Booklet());
    m_bookletSize->setEnabled(m_rules.Booklet());
    m_cutLines->setEnabled(m_rules.Booklet());
    m_twoSided->setChecked(m_rules.TwoSided());
    m_twoSided->setEnabled(m_rules.TwoSidedEnabled());
    m_collate->setChecked(m_rules.Collate());
    m_collate->setEnabled(m_rules.CollateEnabled());
    m_pagesPerSheetLbl->setText(Qs(m_rules.Label()));
    FillPagesPerSheet();
    UpdateCollatePicture();
    m_showingRules = false;
}

void TPrintForm::FillPagesPerSheet()
{
    const std::vector<int32_t> entries = m_rules.PagesPerSheetChoices();
    // The list is rebuilt only when its item data differs from the rules' entries. This avoids
    // clearing and refilling the same list on every rule change.
    bool same = m_pagesPerSheet->count() == static_cast<int>(entries.size());
    for (size_t i = 0; same && i < entries.size(); ++i)
        same = m_pagesPerSheet->itemData(static_cast<int>(i)).toInt() == entries[i];
    if (!same) {
        m_pagesPerSheet->clear();
        for (int32_t index : entries)
            m_pagesPerSheet->addItem(Qs(PagesPerSheetText(index)), index);
    }
    // findData returns -1 if the rules' index is not listed, which leaves the combo with no
    // selection.
    m_pagesPerSheet->setCurrentIndex(m_pagesPerSheet->findData(m_rules.PagesPerSheetIndex()));
}

void TPrintForm::UpdateCollatePicture()
{
    // The current device pixel ratio is passed so the pixmap matches the screen the dialog is on.
    m_collatePicture->setPixmap(DrawCollatePicture(m_rules.Collate(), devicePixelRatioF()));
}

void TPrintForm::DlgButtonClick(QObject* sender)
{
    const bool rowButton = qobject_cast<TDlgButton*>(sender) != nullptr;
    // Row buttons other than OK get no checks here.
    if (rowButton && DlgButtons().LastClicked() != bkOk)
        return;
    // The checks ask their questions in this order, and short-circuiting means a failed step stops
    // every later one. A result of 0 keeps the dialog open.
    if (!HasOutput() || !EnsureTwoSidedInfo() || !ReadRanges() || !AskActualPaperSize() ||
        !AskOutputFileName()) {
        SetModalResult(0);
        return;
    }
    StoreChoices();
    // Only a sender outside the button row is handed on to the base class, after the choices are
    // stored.
    if (!rowButton)
        TStdDlgForm::DlgButtonClick(sender);
}

bool TPrintForm::HasOutput()
{
    // Printing to a file needs no printer. With no printers and no file, OK reports the error and
    // stays open.
    if (!m_printers.empty() || m_printToFile->isChecked())
        return true;
    ShowError("Cannot initialize printer.");
    return false;
}

bool TPrintForm::EnsureTwoSidedInfo()
{
    if (!m_twoSided->isChecked())
        return true;
    const std::string printer = PrinterName();
    TTwoSidedInfo info;
    // If the printer has no stored answers, the user is told and the editor opens. Cancelling it
    // keeps the dialog open, and accepting stores the answers before they are copied into the
    // choices.
    if (!FindTwoSidedInfo(m_answers, printer, info)) {
        ShowInformation(MissingTwoSidedInfoText(printer));
        if (!EditTwoSided || !EditTwoSided(printer, info))
            return false;
        StoreTwoSidedInfo(m_answers, printer, info);
    }
    m_choices.TwoSidedInfo = info;
    return true;
}

bool TPrintForm::ReadRanges()
{
    // Ranges stay empty for All pages and Selection, and SelectionOnly marks the latter.
    m_choices.Ranges.clear();
    m_choices.SelectionOnly = m_selection->isChecked();
    if (m_current->isChecked()) {
        // Stores a single range covering the current page, using the request's zero-based index.
        m_choices.Ranges.emplace_back(m_request.CurrentPage, m_request.CurrentPage);
        return true;
    }
    if (!m_pages->isChecked())
        return true;
    // Parsing checks against the full PageCount, including envelope pages. A failed parse may have
    // added partial ranges, so they are cleared before warning.
    if (ParsePageRanges(Std(m_range->text()), m_request.PageCount, m_choices.Ranges))
        return true;
    m_choices.Ranges.clear();
    ShowWarning("Page range is invalid.");
    m_range->setFocus();
    return false;
}

bool TPrintForm::AskActualPaperSize()
{
    // Asks only for two-sided printing on paper the same as the document page, when there is a
    // document with sections. Only the first sorted section's page size is tested.
    if (!m_twoSided->isChecked() || m_paper->currentIndex() != 0 || !m_request.Doc ||
        m_request.Doc->SortedSections.empty())
        return true;
    const TPageParams& page = m_request.Doc->SortedSections.front()->PageParams;
    if (!PageSizeNeedsPaperQuestion(page[TPageParams::ppWidth], page[TPageParams::ppHeight]))
        return true;
    const TOptionalMessage& question = OptionalMessage(PaperQuestion);
    // Any answer other than No goes ahead. No opens the paper list so the user can pick the loaded
    // paper.
    if (MessageDialogOptional(question.Text, mtWarning, PaperQuestion) != mrNo)
        return true;
    m_paper->setFocus();
    m_paper->showPopup();
    return false;
}

bool TPrintForm::AskOutputFileName()
{
    m_choices.PrintToFile = m_printToFile->isChecked();
    // The file name is cleared first, so printing to a printer never carries a stale name.
    m_choices.OutputFileName.clear();
    if (!m_choices.PrintToFile)
        return true;
    std::string proposed;
    // Proposes the document's name with a .pdf extension. An unsaved document gets an empty
    // proposal.
    if (m_request.Doc && !m_request.Doc->FileName.empty())
        proposed = ChangeFileExt(m_request.Doc->FileName, ".pdf");
    const std::optional<std::string> chosen =
        AskOutputFile ? AskOutputFile(proposed) : AskPrintFileName(this, proposed);
    // A cancelled dialog or an empty name keeps the Print dialog open without a message.
    if (!chosen || chosen->empty())
        return false;
    m_choices.OutputFileName = *chosen;
    return true;
}

void TPrintForm::StoreChoices()
{
    m_choices.PrinterName = PrinterName();
    // Index -1 from an empty combo is clamped to 0, and copies are bounded again before saving.
    m_choices.Subset = static_cast<uint8_t>(std::max(0, m_subset->currentIndex()));
    m_choices.Reverse = m_reverse->isChecked();
    m_choices.TwoSided = m_twoSided->isChecked();
    m_choices.Booklet = m_booklet->isChecked();
    m_choices.BookletSize = BookletSizeOfEntry(m_bookletSize->currentIndex());
    m_choices.CutLines = m_cutLines->isChecked();
    m_choices.Copies = BoundedCopies(m_copies->value());
    m_choices.Collate = m_collate->isChecked();
    // The rules' index is used rather than the combo, which may have no current item.
    m_choices.PagesPerSheetIndex = m_rules.PagesPerSheetIndex();
    m_choices.PaperIndex = std::max(0, m_paper->currentIndex());
    // Writes the choices and the two-sided answers into the stored print options, so the next
    // dialog starts from them.
    StorePrintChoices(m_choices, m_answers, m_stored);
}

bool RunPrintDialog(TPrintDialogRequest& request)
{
    // The stored options passed here are the program's print options, which StoreChoices updates.
    TPrintForm form(request, AvailablePrinters(), GetOptions().Print);
    // Documents printed from the command line without the dialog: it is accepted as it
    // opens, with its checks, so that a missing printer still says so.
    if (HasCommandLineOption(clPrint) && HasCommandLineOption(clNoPrintDialog))
        QTimer::singleShot(0, &form, [&form] { form.DlgButtons().RowButtons()[bkOk]->click(); });
    if (form.exec() != mrOk)
        return false;
    // The request's choices are replaced only on OK.
    request.Choices = form.Choices();
    return true;
}

std::optional<std::string> AskPrintFileName(QWidget* owner, const std::string& proposed)
{
    TExSaveDialog dialog(owner);
    dialog.Title = "Print to File";
    dialog.Filter = "PDF Files (*.pdf)|*.pdf";
    dialog.DefaultExt = "pdf";
    // Output files are PDF only, and the preview is turned off.
    dialog.ShowPreview = false;
    dialog.FileName = proposed;
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.FileName;
}
