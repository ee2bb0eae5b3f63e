/*
 * Builds the batch conversion dialog from saved choices: a checkbox per source type, a source
 * folder with a subfolder option, a destination format and a destination folder. Choices reads the
 * controls back into a fresh choices object. On OK, AcceptBatchChoices checks that object and
 * fills the file list, and the dialog stays open while it fails. ShowBatchConversionDialog hands
 * back the edited choices even on cancel and the files only on OK; the services class exposes it
 * and the Save as Web dialog to publishing code.
 */
#include "dialogs/BatchConversionDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "dialogs/SaveAsWebDialog.h"
#include "documents/PublishingDialogServices.h"

#include <algorithm>
#include <initializer_list>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int32_t HelpTopicBatchConversion = 37620;
constexpr int32_t ClientWidth = 460;

// Gives nullopt on cancel, since the Qt dialog then returns an empty string; the caption becomes
// the dialog's title.
std::optional<std::string> BrowseWithFileDialog(QWidget* owner, const std::string& caption,
                                                const std::string& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, QString::fromStdString(caption), QString::fromStdString(start));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

// One service object for both publishing dialogs; each Show call forwards to the free function of
// the same name.
class TPublishingServices final : public TPublishingDialogServices
{
public:
    bool HasBatchConversionDialog() const override { return true; }
    bool ShowBatchConversionDialog(TBatchConversionChoices& choices,
                                   std::vector<std::string>& files) override
    {
        return ::ShowBatchConversionDialog(choices, files);
    }
    bool HasSaveAsWebDialog() const override { return true; }
    bool ShowSaveAsWebDialog(TDoc& doc, TWebPageTexts& page) override
    {
        return ::ShowSaveAsWebDialog(doc, page);
    }
};

} // namespace

TBatConvForm::TBatConvForm(const TBatchConversionChoices& choices, QWidget* owner)
    : TStdDlgForm(owner)
{
    BrowseForFolder = [this](const std::string& caption, const std::string& start) {
        return BrowseWithFileDialog(this, caption, start);
    };
    setWindowTitle(QStringLiteral("Batch Conversion"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicBatchConversion);

    const auto button = [this](const QString& caption) {
        auto* made = new QPushButton(caption, this);
        made->setAutoDefault(false);
        return made;
    };
    auto* types = new QHBoxLayout;
    // Tags start at 1, so tag - 1 indexes Types and m_typeChkBxs; e.g. tag 1 uses slot 0. The tag
    // is also kept as a Qt property on each box.
    for (int32_t tag = 1; tag <= BatchSourceTypeCount; ++tag) {
        auto* box = new QCheckBox(QString::fromUtf8(BatchSourceTypeName(tag).data(),
                                                    int(BatchSourceTypeName(tag).size())),
                                  this);
        box->setProperty("tag", tag);
        box->setChecked(choices.Types[static_cast<size_t>(tag - 1)]);
        m_typeChkBxs[static_cast<size_t>(tag - 1)] = box;
        types->addWidget(box);
    }
    types->addStretch();
    m_srcPathEdt = new QLineEdit(QString::fromStdString(choices.SourceFolder), this);
    m_srcBrowseBtn = button(QStringLiteral("Browse..."));
    m_subFoldChkBx = new QCheckBox(QStringLiteral("include subfolders"), this);
    m_subFoldChkBx->setChecked(choices.IncludeSubfolders);
    m_destFmtCmbBx = new QComboBox(this);
    for (const TBatchDestinationFormat& format : BatchDestinationFormats())
        m_destFmtCmbBx->addItem(QString::fromLatin1(format.Name));
    // A saved index outside the list picks its nearest end entry.
    m_destFmtCmbBx->setCurrentIndex(
        std::clamp(choices.DestinationIndex, 0, m_destFmtCmbBx->count() - 1));
    m_destPathEdt = new QLineEdit(QString::fromStdString(choices.DestinationFolder), this);
    m_destBrowseBtn = button(QStringLiteral("Browse..."));

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    grid->setContentsMargins(10, 10, 10, row.BottomMargin + row.ButtonHeight + 14);
    grid->setVerticalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("Convert all documents of the following types:"),
                               this),
                    0, 0, 1, 3);
    grid->addLayout(types, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("from folder:"), this), 2, 0);
    grid->addWidget(m_srcPathEdt, 2, 1);
    grid->addWidget(m_srcBrowseBtn, 2, 2);
    grid->addWidget(m_subFoldChkBx, 3, 1, 1, 2);
    auto* format = new QHBoxLayout;
    format->addWidget(new QLabel(QStringLiteral("to the"), this));
    format->addWidget(m_destFmtCmbBx);
    format->addWidget(new QLabel(QStringLiteral("format, and put converted files"), this));
    format->addStretch();
    grid->addLayout(format, 4, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("to folder:"), this), 5, 0);
    grid->addWidget(m_destPathEdt, 5, 1);
    grid->addWidget(m_destBrowseBtn, 5, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);

    connect(m_srcBrowseBtn, &QPushButton::clicked, this, [this] {
        Browse(m_srcPathEdt, "Choose a folder with documents to convert:");
    });
    connect(m_destBrowseBtn, &QPushButton::clicked, this, [this] {
        Browse(m_destPathEdt, "Choose a folder to save converted documents to:");
    });

    // The button row was made first by the base: the keyboard goes through the form's own
    // controls in reading order, starting at the first type.
    QWidget* previous = m_typeChkBxs.front();
    for (QWidget* next : std::initializer_list<QWidget*> {
             m_typeChkBxs[1], m_typeChkBxs[2], m_typeChkBxs[3], m_typeChkBxs[4], m_typeChkBxs[5],
             m_srcPathEdt, m_srcBrowseBtn, m_subFoldChkBx, m_destFmtCmbBx, m_destPathEdt,
             m_destBrowseBtn, DlgButtons().RowButtons()[bkOk],
             DlgButtons().RowButtons()[bkCancel] }) {
        // A null entry, such as an absent row button, is skipped; the chain continues from the
        // last widget placed.
        if (next == nullptr)
            continue;
        setTabOrder(previous, next);
        previous = next;
    }
    m_typeChkBxs.front()->setFocus();

    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

QCheckBox* TBatConvForm::TypeChkBx(int32_t tag) const
{
    // Out-of-range tags give nullptr rather than reading past the array.
    return tag >= 1 && tag <= BatchSourceTypeCount ? m_typeChkBxs[static_cast<size_t>(tag - 1)]
                                                   : nullptr;
}

TBatchConversionChoices TBatConvForm::Choices() const
{
    // Initialised marks the choices as filled by the dialog. Folders lose surrounding spaces, and
    // no selection (-1) becomes format 0.
    TBatchConversionChoices choices;
    choices.Initialised = true;
    for (int32_t tag = 1; tag <= BatchSourceTypeCount; ++tag)
        choices.Types[static_cast<size_t>(tag - 1)] = TypeChkBx(tag)->isChecked();
    choices.SourceFolder = m_srcPathEdt->text().trimmed().toStdString();
    choices.IncludeSubfolders = m_subFoldChkBx->isChecked();
    choices.DestinationIndex = std::max(0, m_destFmtCmbBx->currentIndex());
    choices.DestinationFolder = m_destPathEdt->text().trimmed().toStdString();
    return choices;
}

void TBatConvForm::Browse(QLineEdit* edit, const char* caption)
{
    if (!BrowseForFolder)
        return;
    // Browsing starts at the folder typed in the box; a cancelled browse leaves the box unchanged.
    const std::optional<std::string> chosen =
        BrowseForFolder(caption, edit->text().trimmed().toStdString());
    if (chosen)
        edit->setText(QString::fromStdString(*chosen));
}

void TBatConvForm::DlgButtonClick(QObject* sender)
{
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    // Other row buttons pass through without a check.
    if (DlgButtons().LastClicked() != bkOk)
        return;
    // The dialog stays open until the choices name files to convert.
    if (!AcceptBatchChoices(Choices(), m_files))
        SetModalResult(0);
}

bool ShowBatchConversionDialog(TBatchConversionChoices& choices, std::vector<std::string>& files)
{
    TBatConvForm form(choices);
    const bool ok = form.exec() == mrOk;
    // The caller gets the edited choices even on cancel; files are written only on OK.
    choices = form.Choices();
    if (ok)
        files = form.Files();
    return ok;
}

TPublishingDialogServices& PublishingDialogServices()
{
    // A single instance, made on the first call.
    static TPublishingServices services;
    return services;
}
