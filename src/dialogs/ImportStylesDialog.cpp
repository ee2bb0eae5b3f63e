/*
 * Lets the user pick a source document or template and the styles to import from it. The
 * constructor lists every path from ListTemplatesAndDocs except the destination's own file, sorted
 * by the shown text. Each item keeps its index into m_paths, because sorting reorders the rows.
 * Choosing a row (DocChanged) opens that source into m_source and lists its styles with their
 * indexes. On OK the sorted indexes and the source's style list go into the caller's info, and
 * ShowImportStylesDialog hands m_source to the caller.
 */
#include "dialogs/ImportStylesDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "dialogs/StyleManagerCore.h"
#include "dialogs/StyleNameText.h"
#include "documents/Templates.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "model/Doc.h"
#include "model/StyleList.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace {

constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;

// The path must be strictly longer than the folder and begin with it. An empty folder setting
// matches nothing. With folder "/t/", "/t/x" matches, but "/t/" itself does not.
bool InTemplatesFolder(const std::string& path)
{
    const std::string folder = GetTemplatesFolder();
    return !folder.empty() && path.size() > folder.size() && path.starts_with(folder);
}

} // namespace

TImportStylesForm::TImportStylesForm(const TStyleList& destination, TImportStylesInfo& info,
                                     QWidget* owner)
    : TStdDlgForm(owner), m_info(info)
{
    setWindowTitle(QStringLiteral("Import Styles"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* noteLbl = new QLabel(
        QStringLiteral("Please choose from the list below the document or template\nwhose "
                       "styles you want to import to the active document.\nSelect the styles "
                       "to import, then click OK."),
        this);
    m_docLst = new QListWidget(this);
    auto* docLbl = new QLabel(QStringLiteral("&Documents && templates:"), this);
    docLbl->setBuddy(m_docLst);
    m_styleLst = new QListWidget(this);
    m_styleLst->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* styleLbl = new QLabel(QStringLiteral("&Styles to import:"), this);
    styleLbl->setBuddy(m_styleLst);

    const std::string own = destination.Owner ? destination.Owner->FileName : std::string();
    const std::string folder = GetTemplatesFolder();
    for (const std::string& path : ListTemplatesAndDocs()) {
        if (path == own)
            continue;
        const bool isTemplate = InTemplatesFolder(path);
        // Templates are labelled by their path relative to the templates folder, documents by
        // their bare file name.
        const std::string text =
            FormatMessageText(isTemplate ? "Template \"%s\"" : "Document \"%s\"",
                              { isTemplate ? path.substr(folder.size()) : ExtractFileName(path) });
        // File names are UTF-8, not style names of the code page.
        auto* item = new QListWidgetItem(QString::fromStdString(text));
        // Stored before push_back, so the value equals this path's position in m_paths and stays
        // valid after sortItems.
        item->setData(Qt::UserRole, static_cast<int>(m_paths.size()));
        m_docLst->addItem(item);
        m_paths.push_back(path);
    }
    m_docLst->sortItems();

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin keeps room for the DlgButtons row plus a gap.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(noteLbl, 0, 0, 1, 2);
    grid->addWidget(docLbl, 1, 0);
    grid->addWidget(styleLbl, 1, 1);
    grid->addWidget(m_docLst, 2, 0);
    grid->addWidget(m_styleLst, 2, 1);
    grid->setRowStretch(2, 1);

    const std::string& remembered = GetOptions().Internal.ImportStylesLastUsedFile;
    int current = 0;
    // Selects the row whose path matches the last used file. If none matches, row 0 is selected;
    // if several match, the last one wins.
    for (int i = 0; i < m_docLst->count(); ++i) {
        const size_t index = static_cast<size_t>(m_docLst->item(i)->data(Qt::UserRole).toInt());
        if (m_paths[index] == remembered)
            current = i;
    }
    // Connected before setCurrentRow, so the initial selection already triggers DocChanged and
    // fills the style list.
    connect(m_docLst, &QListWidget::currentRowChanged, this, &TImportStylesForm::DocChanged);
    if (m_docLst->count() > 0)
        m_docLst->setCurrentRow(current);

    resize(std::max(480, sizeHint().width()), std::max(360, sizeHint().height()));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TImportStylesForm::DocChanged()
{
    m_styleLst->clear();
    // Cleared first, so a failed open leaves no source and OK asks the user to select styles.
    m_source = {};
    const QListWidgetItem* item = m_docLst->currentItem();
    if (!item)
        return;
    const std::string& path = m_paths[static_cast<size_t>(item->data(Qt::UserRole).toInt())];
    const std::string folder = GetTemplatesFolder();
    // A template that is not already open as a document is opened by its name relative to the
    // templates folder; anything else is opened by its full path.
    m_source = GetDocumentHost().OpenTemplate(InTemplatesFolder(path) && !GetDocumentHost().FindDoc(path)
                                                  ? path.substr(folder.size())
                                                  : path);
    if (!m_source.Doc || !m_source.Doc->Styles)
        return;
    const TStyleList& styles = *m_source.Doc->Styles;
    for (int32_t style : StylesByDisplayName(styles)) {
        auto* styleItem = new QListWidgetItem(StyleNameText(StyleViewText(styles[style], false)));
        // Stores the style's index in the source list, since the rows follow display-name order.
        styleItem->setData(Qt::UserRole, style);
        m_styleLst->addItem(styleItem);
    }
}

void TImportStylesForm::DlgButtonClick(QObject* sender)
{
    // Only OK is handled; any other button returns without effect.
    if (DlgButtons().LastClicked() != bkOk)
        return;
    const QList<QListWidgetItem*> chosen = m_styleLst->selectedItems();
    if (chosen.isEmpty() || !m_source.Doc) {
        // Resets the modal result, so exec does not end with mrOk while nothing usable is chosen.
        SetModalResult(0);
        ShowInformation("Please select the styles to be imported.");
        m_styleLst->setFocus();
        return;
    }
    m_info.Source = m_source.Doc->Styles.get();
    m_info.Requested.clear();
    for (const QListWidgetItem* item : chosen)
        m_info.Requested.push_back(item->data(Qt::UserRole).toInt());
    // Sorted, so the requested styles follow the source list's order and not the order they were
    // selected in.
    std::sort(m_info.Requested.begin(), m_info.Requested.end());
    // currentItem is not null here, because m_source.Doc exists only after a current row was
    // loaded.
    GetOptions().Internal.ImportStylesLastUsedFile =
        m_paths[static_cast<size_t>(m_docLst->currentItem()->data(Qt::UserRole).toInt())];
    (void)sender;
}

bool ShowImportStylesDialog(const TStyleList& destination, TImportStylesInfo& info,
                            TTemplateDoc& source)
{
    TImportStylesForm form(destination, info);
    if (form.exec() != mrOk)
        return false;
    // The source is moved out before the form is destroyed; on cancel the form keeps it.
    source = std::move(form.Source());
    return true;
}
