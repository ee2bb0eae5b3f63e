#include "dialogs/StyleNameDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "dialogs/StyleManagerCore.h"
#include "dialogs/StyleNameText.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/StyleList.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;

} // namespace

TStyleNameForm::TStyleNameForm(const TStyleList* styles, const std::string& name, QWidget* owner)
    : TStdDlgForm(owner), m_styles(styles)
{
    setWindowTitle(QStringLiteral("Style"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    m_nameEdt = new QLineEdit(this);
    auto* nameLbl = new QLabel(QStringLiteral("&Style:"), this);
    nameLbl->setBuddy(m_nameEdt);
    m_styleLst = new QListWidget(this);
    m_description = new QPlainTextEdit(this);
    m_description->setReadOnly(true);
    // Descriptions wrap at the box's width.
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setFixedHeight(fontMetrics().lineSpacing() * 4 + 10);
    auto* descriptionLbl = new QLabel(QStringLiteral("&Description:"), this);
    descriptionLbl->setBuddy(m_description);
    // With no style list the list box stays empty.
    if (m_styles) {
        for (int32_t style : StylesByDisplayName(*m_styles)) {
            auto* item =
                new QListWidgetItem(StyleNameText(StyleViewText((*m_styles)[style], false)), m_styleLst);
            item->setData(Qt::UserRole, style);
        }
    }

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(nameLbl, 0, 0);
    grid->addWidget(m_nameEdt, 1, 0);
    grid->addWidget(m_styleLst, 2, 0);
    grid->addWidget(descriptionLbl, 3, 0);
    grid->addWidget(m_description, 4, 0);
    grid->setRowStretch(2, 1);

    // The text is set before textChanged is connected, so NameChanged is called once directly to
    // show the starting selection and description.
    m_nameEdt->setText(StyleNameText(name));
    NameChanged();
    connect(m_nameEdt, &QLineEdit::textChanged, this, &TStyleNameForm::NameChanged);
    // Setting the edit's text fires textChanged, so a click selects through NameChanged like
    // typing does.
    connect(m_styleLst, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_nameEdt->setText(item->text()); });
    connect(m_styleLst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_nameEdt->setText(item->text());
        // The list is not a TDlgButton, so a double click goes through the OK check.
        DlgButtonClick(m_styleLst);
    });

    resize(std::max(300, sizeHint().width()), std::max(360, sizeHint().height()));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

std::string TStyleNameForm::Name() const
{
    return StyleNameFromText(m_nameEdt->text());
}

void TStyleNameForm::NameChanged()
{
    // m_reactions blocks a second NameChanged from starting while one is running.
    if (!m_reactions)
        return;
    m_reactions = false;
    // The typed name is looked up among display names; without a style list there is no match.
    const int32_t style = m_styles ? m_styles->IndexOfDisplayName(Name()) : -1;
    QListWidgetItem* found = nullptr;
    // The scan runs only when a style matched, and it finds the list item that carries that index.
    for (int i = 0; i < m_styleLst->count() && style >= 0; ++i) {
        if (m_styleLst->item(i)->data(Qt::UserRole).toInt() == style)
            found = m_styleLst->item(i);
    }
    // An empty name or a name of no style clears the list's selection and the description.
    if (Name().empty() || !found) {
        m_styleLst->setCurrentItem(nullptr);
        m_styleLst->clearSelection();
        m_description->clear();
    } else {
        m_styleLst->setCurrentItem(found);
        m_styleLst->scrollToItem(found);
        // Descriptions are UTF-8 (their units are joined by no-break spaces).
        m_description->setPlainText(QString::fromStdString(DescribeStyleInList(*m_styles, style)));
    }
    m_reactions = true;
}

void TStyleNameForm::DlgButtonClick(QObject* sender)
{
    const bool fromRow = qobject_cast<TDlgButton*>(sender) != nullptr;
    // Row buttons other than OK close or act without the name check; senders outside the row, such
    // as a double click, count as OK.
    if (fromRow && DlgButtons().LastClicked() != bkOk)
        return;
    // Stands in for the style list when there is no document, so the check still runs against a
    // list.
    static const TStyleList NoStyles;
    const std::string refusal = CheckStyleNameChoice(m_styles ? *m_styles : NoStyles, Name());
    if (!refusal.empty()) {
        // A modal result of 0 keeps the dialog open; focus returns to the name for correction.
        SetModalResult(0);
        ShowWarning(refusal);
        m_nameEdt->setFocus();
        return;
    }
    if (!fromRow)
        TStdDlgForm::DlgButtonClick(sender);
}

bool AskStyleName(std::string& name)
{
    const TDoc* doc = GetActiveDoc();
    TStyleNameForm form(doc ? doc->Styles.get() : nullptr, name);
    // On cancel the name passed in is left unchanged.
    if (form.exec() != mrOk)
        return false;
    name = form.Name();
    return true;
}
