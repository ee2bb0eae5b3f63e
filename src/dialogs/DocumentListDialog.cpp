/*
 * Shows a modal list of the open documents, except one that may be left out, and returns the one
 * the user picks. The constructor walks the dispatcher's documents once, keeping each listed
 * document in m_docs and its caption in a parallel list, so item row N always carries m_docs[N].
 * It sizes the list from the widest caption and the number of rows, within screen-based limits,
 * and shortens captions that still don't fit. SelectedDoc maps the current row back through
 * m_docs. ChooseDocumentWindow runs the form and returns that document only when the dialog ends
 * with OK.
 */
#include "dialogs/DocumentListDialog.h"

#include "controls/DlgButtons.h"
#include "documents/DocDispatcher.h"
#include "foundation/DisplayText.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Design sizes, passed through ScaleToUiFont before use.
constexpr int32_t Margin = 10;
constexpr int32_t MinListWidth = 300;
constexpr int32_t MinListHeight = 250;
// Below the list: the button row.
constexpr int32_t ButtonRowHeight = 50;

// The free area of the primary screen; a fixed size is used when there is no primary screen, so
// the size limits below always have a value.
QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

} // namespace

TDocListForm::TDocListForm(const std::string& title, const TDoc* leftOut, int32_t helpTopic,
                           QWidget* owner)
    : TStdDlgForm(owner)
{
    setWindowTitle(QString::fromStdString(title));
    SetHelpTopic(helpTopic);
    m_wndLstBx = new QListWidget(this);
    m_wndLstBx->setObjectName(QStringLiteral("WndLstBx"));
    m_wndLstBx->setUniformItemSizes(true);

    const QFontMetrics metrics(m_wndLstBx->font());
    // Caption width in pixels for the list's own font; the lambda holds a reference to metrics, so
    // it is used only inside this constructor.
    const TTextMeasurer measure = [&metrics](std::string_view text) {
        return static_cast<int32_t>(metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
    };
    // Room around the text inside the list: a scaled margin plus the vertical scroll bar, which
    // appears once the rows outgrow the height limit.
    const int32_t margin = ScaleToUiFont(Margin) +
                           m_wndLstBx->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize screen = ScreenSize();
    std::vector<std::string> captions;
    int32_t width = ScaleToUiFont(MinListWidth);
    // Each caption can widen the list. For example, a caption of 400 px with a margin of 26 px
    // asks for 426 px, which beats the 300 px minimum.
    for (const auto& doc : GetDocDispatcher().Documents) {
        if (doc.get() == leftOut)
            continue;
        m_docs.push_back(doc.get());
        captions.push_back(DocumentCaptionText(*doc));
        width = std::max(width, measure(captions.back()) + margin);
    }
    // No wider than four fifths of the screen; captions measured wider than this are shortened in
    // the next loop.
    width = std::min(width, screen.width() * 4 / 5);

    int32_t activeRow = 0;
    // Rows are added in m_docs order, which keeps the row-to-document mapping that SelectedDoc
    // relies on. If the active document was left out or is not listed, row 0 stays the current
    // row.
    for (size_t row = 0; row < m_docs.size(); ++row) {
        m_wndLstBx->addItem(QString::fromStdString(
            FitPathToWidth(captions[row], measure, width - margin, true)));
        if (m_docs[row] == GetActiveDoc())
            activeRow = static_cast<int32_t>(row);
    }
    // With no documents, no row is set, so SelectedDoc gives nullptr.
    if (!m_docs.empty())
        m_wndLstBx->setCurrentRow(activeRow);

    // On an empty list the row size hint is not positive; the floor of 1 keeps the height
    // arithmetic sane.
    const int32_t itemHeight = std::max(1, m_wndLstBx->sizeHintForRow(0));
    // Rows times row height plus a margin, clamped between the minimum list height and two thirds
    // of the screen. For example, 3 rows of 20 px give 70 px, which rises to the 250 px minimum.
    const int32_t height =
        std::clamp(static_cast<int32_t>(m_docs.size()) * itemHeight + ScaleToUiFont(Margin),
                   ScaleToUiFont(MinListHeight), std::max(1, screen.height() * 2 / 3));
    const int32_t gap = ScaleToUiFont(Margin);
    auto* layout = new QVBoxLayout(this);
    // The bottom margin leaves the button-row height below the list free for the dialog buttons,
    // which are not in this layout.
    layout->setContentsMargins(gap, gap, gap, ScaleToUiFont(ButtonRowHeight) - gap);
    layout->addWidget(m_wndLstBx);
    m_wndLstBx->setMinimumSize(width, height);
    resize(width + 2 * gap, height + ScaleToUiFont(ButtonRowHeight));
    DlgButtons().Rebuild();

    // A double click acts as if the dialog's buttons had been clicked, with the list passed as the
    // sender.
    connect(m_wndLstBx, &QListWidget::itemDoubleClicked, this,
            [this] { DlgButtonClick(m_wndLstBx); });
    m_wndLstBx->setFocus();
}

TDoc* TDocListForm::SelectedDoc() const
{
    // currentRow is -1 when nothing is selected; that case and any out-of-range row give nullptr.
    const int row = m_wndLstBx->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= m_docs.size())
        return nullptr;
    return m_docs[static_cast<size_t>(row)];
}

TDoc* ChooseDocumentWindow(const std::string& title, const TDoc* leftOut, int32_t helpTopic)
{
    // The form lives on the stack, so a returned pointer refers to a document from the dispatcher
    // and not to anything the form owns.
    TDocListForm form(title, leftOut, helpTopic);
    // Anything other than OK, such as Cancel or closing the window, yields nullptr. OK on an empty
    // list yields nullptr too.
    if (form.exec() != mrOk)
        return nullptr;
    return form.SelectedDoc();
}
